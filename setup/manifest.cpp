/*
 * manifest.cpp - reading and writing the list of the files an install wrote, with the digest
 * of each.
 */

#include "manifest.h"

#include "host_files.h"
#include "qxhost.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

std::string ReadWhole(const std::string &path) {
    std::string bytes;
    const HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR)
        return bytes;
    char block[4096];
    for (UINT n;
         (n = _lread(file, block, sizeof block)) > 0 && n != static_cast<UINT>(HFILE_ERROR);)
        bytes.append(block, n);
    _lclose(file);
    return bytes;
}

bool InsideFolder(const std::string &name) {
    if (name.empty() || name[0] == QX_PATH_SEPARATOR || name.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find(QX_PATH_SEPARATOR, start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

std::string FileDigest(const std::string &path) {
    const HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR)
        return {};
    // FNV-1a over the bytes: it tells an edited file from the installed one, which is all the
    // manifest asks (it guards against mistakes, not against someone forging a file).
    uint64_t hash = 0xcbf29ce484222325ull;
    static char block[65536];
    UINT n;
    while ((n = _lread(file, block, sizeof block)) > 0 && n != static_cast<UINT>(HFILE_ERROR))
        for (UINT i = 0; i < n; ++i)
            hash = (hash ^ static_cast<unsigned char>(block[i])) * 0x100000001b3ull;
    _lclose(file);
    if (n == static_cast<UINT>(HFILE_ERROR))
        return {};
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool UnchangedSinceInstall(const std::string &path, const std::string &digest) {
    return digest.empty() || FileDigest(path) == digest;
}

Manifest ReadManifest(const std::string &folder) {
    Manifest files;
    const std::string text = ReadWhole(folder + QX_PATH_SEPARATOR_TEXT SETUP_MANIFEST);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string digest;
        if (const size_t tab = line.rfind('\t'); tab != std::string::npos) {
            digest = line.substr(tab + 1);
            line.resize(tab);
        }
        const std::string name = Big5Name(line);
        if (InsideFolder(name))
            files[name] = digest;
    }
    return files;
}

std::string ManifestText(const std::string &folder, const std::vector<std::string> &files) {
    std::string text;
    for (const std::string &file : files)
        text += HostName(file) + "\t" + FileDigest(folder + QX_PATH_SEPARATOR_TEXT + file) + "\n";
    return text;
}
