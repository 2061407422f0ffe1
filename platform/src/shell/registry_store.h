// registry_store.h - the per-user registry store file, $XDG_CONFIG_HOME/qxwin/registry. Every
// registry call works on the file itself under an exclusive lock (registry.lock beside it):
// read, change, write back by rename. So processes see each other's changes at once and never
// lose one.
#pragma once

#include "shell/registry_file.h"

#include <windef.h>

#include <functional>
#include <string>

namespace qx::shell {

// The store file's path; empty when the user has no configuration folder.
std::string registry_store_path();

// Runs one registry operation on the whole tree. The operation returns a Win32 result and sets
// changed when it altered the tree; the tree is then written back, and a failure to write
// becomes the result. The tree always holds the roots HKEY_LOCAL_MACHINE (with SOFTWARE\Classes,
// SYSTEM and HARDWARE) and HKEY_CURRENT_USER (with Software), as every Windows registry does.
//
// A store file that cannot be parsed is reported once on standard error, renamed to
// registry.bad (so it is neither lost nor reported again) and the registry starts empty.
LONG registry_store_run(const std::function<LONG(RegistryKey &root, bool &changed)> &operation);

} // namespace qx::shell
