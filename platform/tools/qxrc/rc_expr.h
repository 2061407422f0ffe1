// rc_expr.h - integer expressions over tokens, as resource scripts and #if lines write them:
// numbers, parentheses, unary - + ~ !, and the binary C operators from * down to ||. Values
// wrap in 64 bits; the caller narrows them to the field they fill.
#pragma once

#include "rc_source.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qxrc {

class ExprParser {
  public:
    // logical: #if rules (the comparison and logical operators are allowed).
    ExprParser(const std::vector<Token> &tokens, size_t &position, bool logical)
        : tokens_(tokens), pos_(position), logical_(logical) {}

    // Parses an expression whose binary operators bind at least as tightly as min_level
    // (0 takes every operator; level_above_or takes none of | and weaker).
    int64_t parse(int min_level = 0);

    static constexpr int level_above_or = 4;

  private:
    int64_t unary();
    int binary_level(const Token &token) const;
    const Token &peek() const;
    [[noreturn]] void fail(const std::string &message) const;

    const std::vector<Token> &tokens_;
    size_t &pos_;
    bool logical_;
    int depth_ = 0;
};

} // namespace qxrc
