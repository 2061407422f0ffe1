// host_registration.cpp - on hosts where qxwin provides load-time linking, the library
// announces its entry point when it is loaded; the attach itself runs later, from the loader.

#include "qxhost.h"
#include "qxshare.h"

#if !QX_HOST_LOADER_ATTACHES
#include <qxwin_loader.h>

namespace {
const HINSTANCE registeredInstance = QxRegisterLibrary("QXSHARE", DllMain);
}
#endif
