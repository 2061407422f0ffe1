// progman_service.cpp - the program manager's commands carried out on the application menu.

#include "shell/progman_service.h"
#include "kernel/codepage.h"
#include "kernel/command_line.h"
#include "kernel/exec.h"
#include "kernel/host_paths.h"
#include "shell/desktop_menu.h"
#include "shell/progman_commands.h"
#include "shell/registry_file.h"

#include <winresource.h>

#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <optional>

namespace qx::shell {
namespace {

std::mutex service_mutex;
std::optional<std::string> selected_group; // Big5, as named by CreateGroup or ShowGroup

bool has_control_character(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

std::string absolute(const std::string &host) {
    if (!host.empty() && host.front() == '/')
        return host;
    char buffer[4096];
    if (::getcwd(buffer, sizeof buffer) == nullptr)
        return host;
    return std::string(buffer) + '/' + host;
}

bool is_file(const std::string &path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The host path of a program named in Big5, found as WinExec finds it: the name as a Windows
// file system matches it, and a name ending in ".exe" also without the extension (as written,
// then in lower case).
std::optional<std::string> find_program(std::string_view big5) {
    const std::string host = absolute(kernel::host_path_from_big5(big5));
    for (const auto &candidate : kernel::program_name_candidates(host)) {
        const auto resolved = kernel::host_path_resolve(candidate);
        if (resolved.status == kernel::PathStatus::found && is_file(resolved.path))
            return resolved.path;
    }
    return std::nullopt;
}

struct ProgramAndTail {
    std::string program; // host path
    std::string tail;    // Big5
};

// Splits an item's command line. A quoted program runs to its closing quote. An unquoted one
// may hold blanks, as Windows allows: the shortest prefix ending before a blank that names an
// existing program is it; when none does, the first word.
ProgramAndTail split_command(std::string_view command) {
    if (!command.empty() && command.front() == '"') {
        const auto parts = kernel::command_line_program(command);
        return {find_program(parts.program)
                    .value_or(absolute(kernel::host_path_from_big5(parts.program))),
                parts.tail};
    }
    for (size_t i = 0; i <= command.size();
         i += i < command.size() ? kernel::cp950_char_length(command, i) : 1) {
        if (i < command.size() && command[i] != ' ')
            continue;
        if (auto found = find_program(command.substr(0, i))) {
            size_t rest = i;
            while (rest < command.size() && command[rest] == ' ')
                ++rest;
            return {*found, std::string(command.substr(rest))};
        }
    }
    const auto parts = kernel::command_line_program(command);
    return {absolute(kernel::host_path_from_big5(parts.program)), parts.tail};
}

std::string file_stem(const std::string &path) {
    std::string name = path.substr(path.rfind('/') + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

bool add_item(const std::vector<std::string> &arguments) {
    if (!selected_group || !desktop_group_exists(*selected_group))
        return false;
    const auto argument = [&](size_t i) {
        return i < arguments.size() ? arguments[i] : std::string();
    };
    const std::string command = argument(0);
    const std::string icon = argument(2);
    const std::string folder = argument(6);
    if (command.empty() || has_control_character(command) || has_control_character(icon) ||
        has_control_character(folder))
        return false;

    const ProgramAndTail split = split_command(command);
    DesktopLauncher launcher;
    if (access(split.program.c_str(), X_OK) != 0 && is_file(split.program) &&
        kernel::ascii_lower(split.program).ends_with(".sh")) {
        launcher.command.push_back("/bin/sh");
    } else if (split.program.find('%') != std::string::npos) {
        // GLib looks for the program named by Exec before it expands "%%", so a program path
        // with '%' is started through a shell that takes it as data, never as code.
        launcher.command.insert(launcher.command.end(), {"/bin/sh", "-c", "exec \"$0\" \"$@\""});
    }
    launcher.command.push_back(split.program);
    for (const auto &word : kernel::command_line_split(split.tail))
        launcher.command.push_back(kernel::cp950_to_utf8(word));
    launcher.folder = folder.empty()
                          ? split.program.substr(0, std::max<size_t>(split.program.rfind('/'), 1))
                          : absolute(kernel::host_path_from_big5(folder));
    // The icon, comment and window class come from the resources of the icon file named, else
    // of the program, as a Windows shell takes an item's icon from its executable.
    const std::string icon_file =
        icon.empty() ? split.program : absolute(kernel::host_path_from_big5(icon));
    if (auto resources = resource::ProgramFileResources::read(icon_file)) {
        launcher.icon_program =
            std::make_shared<const resource::ProgramFileResources>(std::move(*resources));
    } else if (!icon.empty()) {
        launcher.icon = icon_file;
    }
    if (auto program = launcher.icon_program && icon.empty()
                           ? std::optional(*launcher.icon_program)
                           : resource::ProgramFileResources::read(split.program)) {
        launcher.comment =
            resource::utf16_to_utf8(program->string(QXIDS_PROGRAM_COMMENT).value_or(u""));
        launcher.window_class =
            resource::utf16_to_utf8(program->string(QXIDS_PROGRAM_CLASS).value_or(u""));
    } else if (launcher.icon_program) {
        // A program without resources (a script) is described by the icon file it shows.
        launcher.comment = resource::utf16_to_utf8(
            launcher.icon_program->string(QXIDS_PROGRAM_COMMENT).value_or(u""));
    }

    std::string item = argument(1);
    if (item.empty())
        item = kernel::host_path_to_big5(file_stem(split.program));
    launcher.name = kernel::cp950_to_utf8(item);
    return desktop_add_launcher(*selected_group, item, launcher) == 0;
}

std::optional<int> show_command(const std::string &text) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '8')
        return std::nullopt;
    return text[0] - '0';
}

bool run(const ProgmanCommand &command) {
    const auto is = [&](std::string_view name, size_t least, size_t most) {
        return registry_names_equal(command.name, name) && command.arguments.size() >= least &&
               command.arguments.size() <= most;
    };
    const std::string first = command.arguments.empty() ? std::string() : command.arguments[0];
    if (is("CreateGroup", 1, 2)) {
        if (first.empty() || has_control_character(first) || desktop_create_group(first) != 0)
            return false;
        selected_group = first;
        return true;
    }
    if (is("ShowGroup", 2, 3)) {
        const auto show = show_command(command.arguments[1]);
        if (!show || first.empty() || !desktop_group_exists(first))
            return false;
        if (*show == 1 || *show == 2 || *show == 3 || *show == 5)
            selected_group = first;
        return true;
    }
    if (is("AddItem", 1, 10))
        return add_item(command.arguments);
    if (is("DeleteItem", 1, 1) || is("ReplaceItem", 1, 1))
        return selected_group && !first.empty() && desktop_delete_launcher(*selected_group, first);
    if (is("DeleteGroup", 1, 2)) {
        if (first.empty())
            return false;
        if (selected_group && registry_names_equal(*selected_group, first))
            selected_group.reset();
        return desktop_delete_group(first);
    }
    return false;
}

} // namespace

bool progman_execute(std::string_view text) {
    const auto commands = progman_parse(text);
    if (!commands)
        return false;
    std::lock_guard guard(service_mutex);
    for (const auto &command : *commands)
        if (!run(command))
            return false;
    return true;
}

} // namespace qx::shell
