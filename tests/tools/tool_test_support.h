// tool_test_support.h - what the tools' tests share.
#pragma once

#include "tool.h"

#include <functional>
#include <string>

namespace qxtool {

// The message of the InputError that the action throws, or "no error".
inline std::string error_of(const std::function<void()> &action) {
    try {
        action();
    } catch (const InputError &error) {
        return error.describe();
    }
    return "no error";
}

} // namespace qxtool
