// shell_guard.h - keeps C++ exceptions (in practice std::bad_alloc) inside libqxwin: an export
// of the shell area runs its body through shell_guard and reports failure instead.
#pragma once

#include <utility>

namespace qx::shell {

template <typename Result, typename Body>
Result shell_guard(Result on_failure, Body &&body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return on_failure;
    }
}

} // namespace qx::shell
