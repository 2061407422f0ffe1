/*
 * qxwin_resource.h - how a module's compiled resources reach qxwin on POSIX hosts.
 *
 * On Windows the resources live in the executable image. Here qxrc turns a program's .rc
 * script into a .res image and a C++ source that embeds it and registers it from a static
 * initialiser, before WinMain runs; FindResourceA and the dialog and icon loaders then read it.
 */
#ifndef QXWIN_RESOURCE_H
#define QXWIN_RESOURCE_H

#include <windef.h>

/* Registers the resources of a module from a .res image of size bytes (copied). Null module
 * is the program's own. FALSE, with a message on standard error, when the image is malformed;
 * nothing of it is registered then. */
WINBASEAPI BOOL WINAPI QxRegisterResources(HINSTANCE module, const void *res, size_t size);

#endif
