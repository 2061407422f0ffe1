// Fuzz target: any bytes as the registry store file. A file that parses must write back to text
// that parses to the same tree and writes the same text again; nothing may read outside the
// input or recurse without bound.

#include "shell/registry_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace qx::shell;
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const RegistryParseResult first = registry_parse(text);
    if (first.error) {
        if (!first.root.subkeys.empty() || first.error->line == 0) {
            std::fprintf(stderr, "a failed parse kept keys or lost its line\n");
            std::abort();
        }
        return 0;
    }
    const std::string written = registry_serialize(first.root);
    const RegistryParseResult second = registry_parse(written);
    if (second.error || !(second.root == first.root) ||
        registry_serialize(second.root) != written) {
        std::fprintf(stderr, "the store does not round-trip:\n%s\n", written.c_str());
        std::abort();
    }
    return 0;
}
