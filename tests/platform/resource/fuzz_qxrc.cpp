// fuzz_qxrc.cpp - libFuzzer target for the resource compiler and the resource readers.
//
// An input is compiled as a script (with one header, one icon and <windows.h> at hand); what
// qxrc accepts must read back whole through res_parse, the dialog template reader and the
// icon group reader. The same bytes are then given to each binary reader directly. A fault
// shows as a sanitizer report or a trap.

#include "rc_fixture.h"

#include "resource/dialog_template.h"
#include "resource/icon_image.h"
#include "resource/resource_store.h"

#include <cstdint>
#include <fstream>
#include <sstream>

namespace {

const std::string &windows_header() {
    static const std::string text = [] {
        std::ifstream in(std::string(QX_INCLUDE_DIR) + "/winresource.h", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }();
    return text;
}

void check_compiled(const qxrc::Compiled &compiled) {
    using namespace qx::resource;
    const std::vector<uint8_t> res = qxrc::write_res(compiled.resources);
    const auto entries = res_parse(res);
    if (!entries || entries->size() != compiled.resources.size())
        __builtin_trap();
    for (const ResEntry &entry : *entries) {
        if (!entry.type.is_ordinal)
            continue;
        if (entry.type.ordinal == type_dialog && !dialog_template_parse(entry.data))
            __builtin_trap();
        if (entry.type.ordinal == type_group_icon && !icon_group_parse(entry.data, false))
            __builtin_trap();
        if (entry.type.ordinal == type_group_cursor && !icon_group_parse(entry.data, true))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string script(reinterpret_cast<const char *>(data), size);
    static const std::string icon = rc_fixture::sample_icon();
    static const std::string cursor = rc_fixture::sample_cursor();
    qxrc::SourceOptions options;
    options.system_include_dir = "sys";
    options.reader = [&](const std::string &path) -> std::optional<std::string> {
        if (path == "f.rc")
            return script;
        if (path == "f.h")
            return std::string("#define IDC_A 100\n#define TEXT \"text\"\n");
        if (path == "a.ico")
            return icon;
        if (path == "a.cur")
            return cursor;
        if (path == "sys/winresource.h")
            return windows_header();
        return std::nullopt;
    };
    try {
        check_compiled(qxrc::compile_script("f.rc", options));
    } catch (const qxrc::RcError &) {
        // A rejected script: the message is all there is to check.
    }

    const std::span<const uint8_t> bytes(data, size);
    (void)qx::resource::res_parse(bytes);
    (void)qx::resource::dialog_template_parse(bytes);
    (void)qx::resource::icon_group_parse(bytes, false);
    (void)qx::resource::icon_group_parse(bytes, true);
    (void)qx::resource::icon_image_decode(bytes, false);
    (void)qx::resource::icon_image_decode(bytes, true);
    return 0;
}
