// icons.h - the pictures behind loaded icon and cursor handles, for the backends.
#pragma once

#include "resource/icon_image.h"

#include <windows.h>

namespace qx::user {

// The decoded image of an icon or cursor loaded from a module's resources; null for stock
// handles and anything else.
const resource::IconImage *icon_image(HICON icon);

} // namespace qx::user
