// rc_error.h - the one error of the resource compiler: a place in a script and what is wrong
// there. main() prints it as "file:line: message" and exits with status 1.
#pragma once

#include <stdexcept>
#include <string>

namespace qxrc {

struct Location {
    std::string file;
    int line = 0;
};

class RcError : public std::runtime_error {
  public:
    RcError(Location where, const std::string &message)
        : std::runtime_error(message), where_(std::move(where)) {}
    const Location &where() const { return where_; }
    std::string describe() const {
        return where_.file + ":" + std::to_string(where_.line) + ": " + what();
    }

  private:
    Location where_;
};

} // namespace qxrc
