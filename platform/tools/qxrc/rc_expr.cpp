// rc_expr.cpp - precedence climbing over the C operator levels; arithmetic in unsigned 64 bits
// so that no input can overflow, division guarded against zero and INT64_MIN / -1.

#include "rc_expr.h"

#include <array>
#include <limits>
#include <string_view>

namespace qxrc {
namespace {

struct BinaryOperator {
    std::string_view spelling;
    int level; // 1 || ... 10 * / %
    bool logical_only;
};

constexpr std::array<BinaryOperator, 18> binary_operators{{
    {"||", 1, true},
    {"&&", 2, true},
    {"|", 3, false},
    {"^", 4, false},
    {"&", 5, false},
    {"==", 6, true},
    {"!=", 6, true},
    {"<", 7, true},
    {">", 7, true},
    {"<=", 7, true},
    {">=", 7, true},
    {"<<", 8, false},
    {">>", 8, false},
    {"+", 9, false},
    {"-", 9, false},
    {"*", 10, false},
    {"/", 10, false},
    {"%", 10, false},
}};

constexpr int max_nesting = 200;

int64_t apply(std::string_view op, int64_t a, int64_t b,
              const std::function<void(const char *)> &fail) {
    const auto ua = static_cast<uint64_t>(a);
    const auto ub = static_cast<uint64_t>(b);
    if (op == "||")
        return (a != 0 || b != 0) ? 1 : 0;
    if (op == "&&")
        return (a != 0 && b != 0) ? 1 : 0;
    if (op == "|")
        return static_cast<int64_t>(ua | ub);
    if (op == "^")
        return static_cast<int64_t>(ua ^ ub);
    if (op == "&")
        return static_cast<int64_t>(ua & ub);
    if (op == "==")
        return a == b ? 1 : 0;
    if (op == "!=")
        return a != b ? 1 : 0;
    if (op == "<")
        return a < b ? 1 : 0;
    if (op == ">")
        return a > b ? 1 : 0;
    if (op == "<=")
        return a <= b ? 1 : 0;
    if (op == ">=")
        return a >= b ? 1 : 0;
    if (op == "<<")
        return static_cast<int64_t>(ua << (ub & 63));
    if (op == ">>")
        return static_cast<int64_t>(ua >> (ub & 63));
    if (op == "+")
        return static_cast<int64_t>(ua + ub);
    if (op == "-")
        return static_cast<int64_t>(ua - ub);
    if (op == "*")
        return static_cast<int64_t>(ua * ub);
    if (b == 0)
        fail("division by zero");
    if (a == std::numeric_limits<int64_t>::min() && b == -1)
        return op == "/" ? a : 0;
    return op == "/" ? a / b : a % b;
}

} // namespace

const Token &ExprParser::peek() const {
    return tokens_[pos_];
}

void ExprParser::fail(const std::string &message) const {
    throw RcError(peek().where, message);
}

int ExprParser::binary_level(const Token &token) const {
    if (token.kind != TokenKind::punct)
        return 0;
    for (const auto &op : binary_operators) {
        if (op.spelling == token.text)
            return (op.logical_only && !logical_) ? 0 : op.level;
    }
    return 0;
}

int64_t ExprParser::unary() {
    if (++depth_ > max_nesting)
        fail("expression nested too deeply");
    const Token &token = peek();
    int64_t value = 0;
    if (token.kind == TokenKind::number) {
        ++pos_;
        value = token.value;
    } else if (token.kind == TokenKind::punct && token.text == "(") {
        ++pos_;
        value = parse(0);
        if (peek().kind != TokenKind::punct || peek().text != ")")
            fail("')' expected");
        ++pos_;
    } else if (token.kind == TokenKind::punct &&
               (token.text == "-" || token.text == "+" || token.text == "~" ||
                (token.text == "!" && logical_))) {
        ++pos_;
        const int64_t operand = unary();
        const auto u = static_cast<uint64_t>(operand);
        if (token.text == "-")
            value = static_cast<int64_t>(0 - u);
        else if (token.text == "+")
            value = operand;
        else if (token.text == "~")
            value = static_cast<int64_t>(~u);
        else
            value = operand == 0 ? 1 : 0;
    } else if (token.kind == TokenKind::identifier) {
        fail("undefined symbol '" + token.text + "'");
    } else if (token.kind == TokenKind::end) {
        fail("number expected at end of input");
    } else {
        fail("number expected before '" +
             (token.kind == TokenKind::string ? std::string("\"") : token.text) + "'");
    }
    --depth_;
    return value;
}

int64_t ExprParser::parse(int min_level) {
    int64_t left = unary();
    for (;;) {
        const Token &op = peek();
        const int level = binary_level(op);
        if (level == 0 || level < min_level)
            return left;
        ++pos_;
        const int64_t right = parse(level + 1);
        left = apply(op.text, left, right, [this](const char *message) { fail(message); });
    }
}

} // namespace qxrc
