// manifest.h - the record of what an install wrote ("setup.lst" in the install folder): one
// installed file a line, with a digest of its bytes, so that a later install or the removal can
// tell setup's own files from files the user has changed since.
#pragma once

#include <map>
#include <string>
#include <vector>

#define SETUP_MANIFEST "setup.lst"

// The files an install's manifest in folder lists, relative and in Big5, each with its digest
// as written (empty for a line without one); none without a manifest. A line naming anything
// outside the folder (absolute, or with "." or ".." parts) is left out, so a changed manifest
// cannot reach outside it.
using Manifest = std::map<std::string, std::string>;
Manifest ReadManifest(const std::string &folder);

// The manifest's text for the files installed in folder: one name a line, in the host's
// encoding, a tab and the digest of the file as it is now.
std::string ManifestText(const std::string &folder, const std::vector<std::string> &files);

// The digest of a file's bytes as the manifest writes it; empty when it cannot be read.
std::string FileDigest(const std::string &path);

// Whether the file at path is the one the manifest's entry recorded: the same digest, or an
// entry without one (written before digests were kept).
bool UnchangedSinceInstall(const std::string &path, const std::string &digest);
