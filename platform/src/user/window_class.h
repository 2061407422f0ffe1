// window_class.h - lookup of registered window classes.
#pragma once

#include "user/user_private.h"

namespace qx::user {

// The class registered under name (ASCII case-insensitive) or atom; null when there is none.
std::shared_ptr<WindowClass> class_find(LPCSTR name);

} // namespace qx::user
