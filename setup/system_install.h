// system_install.h - setup started from the copy a system package installed: it says so, offers
// only a copy of the lessons of the user's own, and never installs into the system's folders.
#pragma once

#include <windows.h>

// Whether setup runs on a system-wide install: the package folder carries the marker a system
// package writes (SYSTEM.INS), or it lies under /usr.
BOOL IsSystemInstall(LPCSTR packageFolder);

// Asks, on a system-wide install, whether to make a copy of the user's own to edit as a
// teacher; FALSE when setup should end. TRUE at once elsewhere.
BOOL OfferTeacherCopy();

// Why installPath is refused on a system-wide install (it lies in the system's folders), or
// nullptr.
LPCSTR RefuseSystemFolder(LPCSTR installPath);
