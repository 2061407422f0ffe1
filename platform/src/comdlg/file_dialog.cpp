// file_dialog.cpp - GetOpenFileNameA and GetSaveFileNameA: our own modal dialog with a file
// name field, the files of the current folder matching the chosen type, the folders to move
// through ("[..]" for the parent), and the types of the filter. OK takes the name typed or
// chosen: a pattern filters the list, a folder is entered, a name without an extension gets
// the default one, and the flags decide what must exist or be confirmed. The chosen full path
// is written to the caller's buffer only when it fits.

#include "dialog/dialog_private.h"
#include "dialog/modal_answers.h"
#include "kernel/codepage.h"
#include "kernel/host_paths.h"
#include "kernel/event_log.h"
#include "user/user_private.h"

#include <commdlg.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <cstring>
#include <string>
#include <vector>

namespace qx::comdlg {
namespace {

constexpr int id_name_label = 1090;
constexpr int id_name = 1152;    // edt1
constexpr int id_files = 1120;   // lst1
constexpr int id_folders = 1121; // lst2
constexpr int id_folder = 1088;  // stc1: the current folder
constexpr int id_folder_label = 1089;
constexpr int id_types_label = 1089 + 2;
constexpr int id_types = 1136;     // the file types
constexpr int id_read_only = 1040; // chx1

DWORD &last_error() {
    static DWORD e = 0;
    return e;
}

struct Filter {
    std::string description; // Big5
    std::string patterns;    // Big5, ';'-separated
};

struct Session {
    OPENFILENAMEA *ofn = nullptr;
    bool save = false;
    std::vector<Filter> filters;
    size_t filter = 0;
    std::string folder;       // host path, absolute
    std::string initial_name; // Big5
    std::string chosen;       // host path, once OK accepted a file
    std::string caption;      // Big5
};

std::string big5(const std::string &host) {
    return kernel::host_path_to_big5(host);
}
std::string host(const std::string &b5) {
    return kernel::host_path_from_big5(b5);
}

bool is_directory(const std::string &path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string absolute(const std::string &path) {
    char real[PATH_MAX] = {};
    if (realpath(path.c_str(), real) != nullptr)
        return real;
    return path;
}

std::string current_directory() {
    char cwd[PATH_MAX] = {};
    return getcwd(cwd, sizeof cwd) != nullptr ? cwd : "/";
}

std::string join(const std::string &folder, const std::string &name) {
    if (folder.empty() || folder == "/")
        return "/" + name;
    return folder + "/" + name;
}

bool has_wildcard(const std::string &s) {
    return s.find_first_of("*?") != std::string::npos;
}

std::vector<Filter> parse_filter(LPCSTR filter) {
    std::vector<Filter> out;
    if (filter == nullptr)
        return out;
    // Pairs of strings, the list ended by an empty string; a bound keeps a malformed list
    // from being read forever.
    const char *p = filter;
    for (int pairs = 0; *p != '\0' && pairs < 256; ++pairs) {
        Filter f;
        f.description = p;
        p += f.description.size() + 1;
        if (*p == '\0')
            break;
        f.patterns = p;
        p += f.patterns.size() + 1;
        out.push_back(std::move(f));
    }
    return out;
}

std::vector<std::string> split_patterns(const std::string &patterns) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos)
            end = patterns.size();
        std::string p = patterns.substr(start, end - start);
        while (!p.empty() && p.front() == ' ')
            p.erase(p.begin());
        if (!p.empty())
            out.push_back(p);
        start = end + 1;
    }
    if (out.empty())
        out.push_back("*.*");
    return out;
}

std::string current_patterns(const Session &s) {
    return s.filters.empty() ? "*.*" : s.filters[s.filter].patterns;
}

// How wide a Big5 text is in a control's font.
int text_width(HWND control, const std::string &text) {
    const HDC dc = GetDC(control);
    const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
    const HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    SIZE size{};
    GetTextExtentPointA(dc, text.data(), static_cast<int>(text.size()), &size);
    if (old != nullptr)
        SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size.cx;
}

// The folder (a host path) as its label can show it on one line, in Big5: when it is too wide,
// the folders after the root give way to "..." one by one, as Windows' own dialogs shorten a
// path, and the last folder stays whole.
std::string fitted_folder(HWND label, const std::string &folder) {
    RECT client{};
    GetClientRect(label, &client);
    std::string shown = big5(folder);
    if (text_width(label, shown) <= client.right)
        return shown;
    const size_t root = folder.find('/', 1);
    for (size_t cut = root; cut != std::string::npos && cut + 1 < folder.size();
         cut = folder.find('/', cut + 1)) {
        const size_t rest = folder.find('/', cut + 1);
        if (rest == std::string::npos)
            break;
        shown = big5(folder.substr(0, root) + "/..." + folder.substr(rest));
        if (text_width(label, shown) <= client.right)
            return shown;
    }
    const size_t last = folder.find_last_of('/');
    return big5(last == std::string::npos ? folder : "..." + folder.substr(last));
}

void fill_lists(HWND d, Session &s, const std::string &patterns) {
    HWND files = GetDlgItem(d, id_files);
    HWND folders = GetDlgItem(d, id_folders);
    SendMessageA(files, LB_RESETCONTENT, 0, 0);
    SendMessageA(folders, LB_RESETCONTENT, 0, 0);
    for (const std::string &p : split_patterns(patterns)) {
        const std::string spec = big5(join(s.folder, host(p)));
        SendMessageA(files, LB_DIR, DDL_READWRITE | DDL_READONLY,
                     reinterpret_cast<LPARAM>(spec.c_str()));
    }
    const std::string all = big5(join(s.folder, "*.*"));
    SendMessageA(folders, LB_DIR, DDL_EXCLUSIVE | DDL_DIRECTORY,
                 reinterpret_cast<LPARAM>(all.c_str()));
    SetDlgItemTextA(d, id_folder, fitted_folder(GetDlgItem(d, id_folder), s.folder).c_str());
}

void tell(HWND d, const Session &s, const std::string &text_utf8) {
    MessageBoxA(d, kernel::utf8_to_cp950(text_utf8).c_str(), s.caption.c_str(),
                MB_OK | MB_ICONEXCLAMATION);
}

void refocus_name(HWND d) {
    HWND name = GetDlgItem(d, id_name);
    SetFocus(name);
    SendMessageA(name, EM_SETSEL, 0, -1);
}

void enter_folder(HWND d, Session &s, const std::string &path) {
    s.folder = absolute(path);
    fill_lists(d, s, current_patterns(s));
}

// The entry of the folder list, "[name]", as a host path.
std::string folder_entry(HWND d, const Session &s) {
    HWND folders = GetDlgItem(d, id_folders);
    const auto i = static_cast<int>(SendMessageA(folders, LB_GETCURSEL, 0, 0));
    if (i < 0)
        return {};
    char text[1024] = {};
    if (SendMessageA(folders, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) >= 1023)
        return {};
    SendMessageA(folders, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    std::string name = text;
    if (name.size() < 2 || name.front() != '[' || name.back() != ']')
        return {};
    name = name.substr(1, name.size() - 2);
    if (name == "..") {
        const size_t slash = s.folder.rfind('/');
        return slash == 0 || slash == std::string::npos ? "/" : s.folder.substr(0, slash);
    }
    return join(s.folder, host(name));
}

// OK with the text of the name field: true when a file was accepted.
bool accept(HWND d, Session &s) {
    char text[1024] = {};
    GetDlgItemTextA(d, id_name, text, sizeof text);
    std::string typed = text;
    while (!typed.empty() && typed.back() == ' ')
        typed.pop_back();
    while (!typed.empty() && typed.front() == ' ')
        typed.erase(typed.begin());
    if (typed.empty()) {
        MessageBeep(0);
        return false;
    }
    if (has_wildcard(typed)) {
        fill_lists(d, s, typed);
        return false;
    }
    std::string path = host(typed);
    if (path.front() != '/')
        path = join(s.folder, path);
    if (is_directory(path)) {
        enter_folder(d, s, path);
        SetDlgItemTextA(d, id_name, "");
        refocus_name(d);
        return false;
    }
    const OPENFILENAMEA &ofn = *s.ofn;
    const size_t slash = path.rfind('/');
    const std::string name = path.substr(slash + 1);
    if (ofn.lpstrDefExt != nullptr && ofn.lpstrDefExt[0] != '\0' &&
        name.find('.') == std::string::npos)
        path += "." + host(ofn.lpstrDefExt);
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    const kernel::ResolvedPath resolved = kernel::host_path_resolve(path);
    if (resolved.status == kernel::PathStatus::path_missing || !is_directory(folder)) {
        if ((ofn.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) != 0 || !s.save) {
            tell(d, s,
                 kernel::cp950_to_utf8(big5(path)) + "\n路徑不存在。\n請確認輸入的路徑是否正確。");
            refocus_name(d);
            return false;
        }
    }
    const bool found = resolved.status == kernel::PathStatus::found;
    if (found && is_directory(resolved.path)) {
        enter_folder(d, s, resolved.path);
        return false;
    }
    if (!found && (ofn.Flags & OFN_FILEMUSTEXIST) != 0) {
        tell(d, s,
             kernel::cp950_to_utf8(big5(path)) +
                 "\n找不到這個檔案。\n請確認輸入的檔案名稱是否正確。");
        refocus_name(d);
        return false;
    }
    if (found && s.save && (ofn.Flags & OFN_OVERWRITEPROMPT) != 0) {
        const std::string ask = kernel::cp950_to_utf8(big5(path)) + " 已經存在。\n要取代它嗎？";
        if (MessageBoxA(d, kernel::utf8_to_cp950(ask).c_str(), s.caption.c_str(),
                        MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            refocus_name(d);
            return false;
        }
    }
    s.chosen = resolved.path.empty() ? path : resolved.path;
    return true;
}

INT_PTR CALLBACK file_dialog_proc(HWND d, UINT m, WPARAM wp, LPARAM lp) {
    static std::map<HWND, Session *> sessions;
    switch (m) {
    case WM_INITDIALOG: {
        Session *s = reinterpret_cast<Session *>(lp);
        sessions[d] = s;
        HWND types = GetDlgItem(d, id_types);
        for (const Filter &f : s->filters)
            SendMessageA(types, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
        SendMessageA(types, LB_SETCURSEL, static_cast<WPARAM>(s->filter), 0);
        if ((s->ofn->Flags & OFN_HIDEREADONLY) != 0)
            ShowWindow(GetDlgItem(d, id_read_only), SW_HIDE);
        else
            CheckDlgButton(d, id_read_only, (s->ofn->Flags & OFN_READONLY) != 0);
        fill_lists(d, *s, current_patterns(*s));
        SetDlgItemTextA(d, id_name,
                        s->initial_name.empty() ? current_patterns(*s).c_str()
                                                : s->initial_name.c_str());
        refocus_name(d);
        return FALSE;
    }
    case WM_COMMAND: {
        const auto it = sessions.find(d);
        if (it == sessions.end())
            return FALSE;
        Session &s = *it->second;
        const int id = user::low_word(wp);
        const int code = user::high_word(wp);
        if (id == IDOK) {
            // Enter in the folder list opens the folder chosen there.
            if (GetFocus() == GetDlgItem(d, id_folders)) {
                const std::string f = folder_entry(d, s);
                if (!f.empty()) {
                    enter_folder(d, s, f);
                    return TRUE;
                }
            }
            if (accept(d, s)) {
                if ((s.ofn->Flags & OFN_HIDEREADONLY) == 0) {
                    if (IsDlgButtonChecked(d, id_read_only) == BST_CHECKED)
                        s.ofn->Flags |= OFN_READONLY;
                    else
                        s.ofn->Flags &= ~static_cast<DWORD>(OFN_READONLY);
                }
                EndDialog(d, IDOK);
            }
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(d, IDCANCEL);
            return TRUE;
        }
        if (id == id_files && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
            HWND files = GetDlgItem(d, id_files);
            const auto i = static_cast<int>(SendMessageA(files, LB_GETCURSEL, 0, 0));
            char text[1024] = {};
            if (i >= 0 && SendMessageA(files, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) < 1023) {
                SendMessageA(files, LB_GETTEXT, static_cast<WPARAM>(i),
                             reinterpret_cast<LPARAM>(text));
                SetDlgItemTextA(d, id_name, text);
                if (code == LBN_DBLCLK && accept(d, s))
                    EndDialog(d, IDOK);
            }
            return TRUE;
        }
        if (id == id_folders && code == LBN_DBLCLK) {
            const std::string f = folder_entry(d, s);
            if (!f.empty())
                enter_folder(d, s, f);
            return TRUE;
        }
        if (id == id_types && code == LBN_SELCHANGE) {
            const auto i = static_cast<int>(SendDlgItemMessageA(d, id_types, LB_GETCURSEL, 0, 0));
            if (i >= 0 && static_cast<size_t>(i) < s.filters.size()) {
                s.filter = static_cast<size_t>(i);
                fill_lists(d, s, current_patterns(s));
                char text[1024] = {};
                GetDlgItemTextA(d, id_name, text, sizeof text);
                if (text[0] == '\0' || has_wildcard(text))
                    SetDlgItemTextA(d, id_name, current_patterns(s).c_str());
            }
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        sessions.erase(d);
        return FALSE;
    default:
        return FALSE;
    }
}

resource::DialogItemTemplate item(uint16_t cls, int id, const char *text_utf8, DWORD style, int x,
                                  int y, int cx, int cy) {
    resource::DialogItemTemplate i;
    i.window_class = resource::NameOrOrdinal{true, cls, {}};
    i.id = static_cast<uint32_t>(id & 0xFFFF);
    i.text.cp950 = kernel::utf8_to_cp950(text_utf8);
    i.style = WS_CHILD | WS_VISIBLE | style;
    i.x = static_cast<int16_t>(x);
    i.y = static_cast<int16_t>(y);
    i.cx = static_cast<int16_t>(cx);
    i.cy = static_cast<int16_t>(cy);
    return i;
}

resource::DialogTemplate file_template(const Session &s) {
    constexpr uint16_t button = 0x80, edit = 0x81, label = 0x82, list = 0x83;
    resource::DialogTemplate t;
    t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER;
    t.cx = 268;
    t.cy = 140;
    t.caption.cp950 = s.caption;
    const DWORD list_style =
        LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    t.items = {
        item(label, id_name_label, "檔案名稱(&N):", SS_LEFT, 6, 6, 90, 9),
        item(edit, id_name, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 6, 16, 90, 12),
        item(list, id_files, "", list_style, 6, 32, 90, 68),
        item(label, id_folder_label, "資料夾(&D):", SS_LEFT | WS_GROUP, 104, 6, 92, 9),
        item(label, id_folder, "", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 104, 16, 92, 9),
        item(list, id_folders, "", list_style, 104, 32, 92, 68),
        item(label, id_types_label, "檔案類型(&T):", SS_LEFT | WS_GROUP, 6, 104, 90, 9),
        item(list, id_types, "",
             LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 114, 90,
             20),
        item(button, id_read_only, "唯讀(&R)", BS_AUTOCHECKBOX | WS_TABSTOP, 104, 114, 92, 12),
        item(button, IDOK, s.save ? "儲存" : "開啟", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 206,
             6, 56, 14),
        item(button, IDCANCEL, "取消", BS_PUSHBUTTON | WS_TABSTOP, 206, 24, 56, 14),
    };
    return t;
}

// Writes the chosen path into the caller's structure; false when it does not fit.
bool hand_back(Session &s) {
    OPENFILENAMEA &ofn = *s.ofn;
    const std::string path = big5(s.chosen);
    if (path.size() + 1 > ofn.nMaxFile) {
        last_error() = FNERR_BUFFERTOOSMALL;
        if (ofn.nMaxFile >= 2) {
            const size_t need = std::min<size_t>(path.size() + 1, 0xFFFF);
            ofn.lpstrFile[0] = static_cast<char>(need & 0xFF);
            ofn.lpstrFile[1] = static_cast<char>(need >> 8);
        }
        return false;
    }
    std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
    // The name starts after the last separator; a Big5 trail byte is never taken for one.
    size_t name_at = 0;
    for (size_t i = 0; i < path.size(); i += kernel::cp950_char_length(path, i))
        if (path[i] == '/')
            name_at = i + 1;
    size_t ext_at = 0;
    for (size_t i = name_at; i < path.size(); i += kernel::cp950_char_length(path, i))
        if (path[i] == '.')
            ext_at = i + 1;
    ofn.nFileOffset = static_cast<WORD>(std::min<size_t>(name_at, 0xFFFF));
    ofn.nFileExtension =
        static_cast<WORD>(std::min<size_t>(ext_at != 0 ? ext_at : path.size(), 0xFFFF));
    if (ofn.lpstrFileTitle != nullptr && ofn.nMaxFileTitle > 0) {
        const std::string title = path.substr(name_at);
        const size_t n = kernel::cp950_prefix_length(title, ofn.nMaxFileTitle - 1);
        std::memcpy(ofn.lpstrFileTitle, title.data(), n);
        ofn.lpstrFileTitle[n] = '\0';
    }
    return true;
}

BOOL run(LPOPENFILENAMEA ofn, bool save) {
    last_error() = 0;
    if (ofn == nullptr || ofn->lStructSize != sizeof(OPENFILENAMEA)) {
        last_error() = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) {
        last_error() = CDERR_INITIALIZATION;
        return FALSE;
    }
    Session s;
    s.ofn = ofn;
    s.save = save;
    s.filters = parse_filter(ofn->lpstrFilter);
    if (ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= s.filters.size())
        s.filter = ofn->nFilterIndex - 1;
    s.caption = ofn->lpstrTitle != nullptr ? std::string(ofn->lpstrTitle)
                                           : kernel::utf8_to_cp950(save ? "另存新檔" : "開啟舊檔");
    // The starting name: the buffer's text (read within nMaxFile); a path in it gives the
    // folder too, else the initial folder, else the current one.
    const std::string start(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
    std::string folder;
    std::string name = host(start);
    if (const size_t slash = name.rfind('/'); slash != std::string::npos) {
        folder = slash == 0 ? "/" : name.substr(0, slash);
        name = name.substr(slash + 1);
    }
    if (folder.empty() && ofn->lpstrInitialDir != nullptr && ofn->lpstrInitialDir[0] != '\0')
        folder = host(ofn->lpstrInitialDir);
    if (!folder.empty()) {
        const kernel::ResolvedPath r = kernel::host_path_resolve(folder);
        folder = r.status == kernel::PathStatus::found && is_directory(r.path) ? r.path : "";
    }
    s.folder = absolute(folder.empty() ? current_directory() : folder);
    s.initial_name = big5(name);

    HWND owner = ofn->hwndOwner != nullptr && IsWindow(ofn->hwndOwner) ? ofn->hwndOwner : nullptr;
    HWND d = dialog::dialog_create(file_template(s), nullptr, owner, file_dialog_proc,
                                   reinterpret_cast<LPARAM>(&s));
    if (d == nullptr) {
        last_error() = CDERR_INITIALIZATION;
        return FALSE;
    }
    // An answer given beforehand: the dialog stays hidden and takes the name as if typed and
    // confirmed.
    bool cancel = false;
    std::string answer;
    if (dialog::modal_answers_file_dialog(cancel, answer)) {
        kernel::event_log("filedialog",
                          kernel::cp950_to_utf8(s.caption) + "\t" +
                              (cancel ? std::string("cancel") : kernel::cp950_to_utf8(answer)));
        bool accepted = false;
        if (!cancel) {
            SetDlgItemTextA(d, id_name, answer.c_str());
            accepted = accept(d, s);
        }
        DestroyWindow(d);
        return accepted && hand_back(s) ? TRUE : FALSE;
    }
    const INT_PTR result = dialog::dialog_run_modal(d, owner, IDCANCEL);
    if (result != IDOK)
        return FALSE;
    return hand_back(s) ? TRUE : FALSE;
}

} // namespace
} // namespace qx::comdlg

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn) {
    return qx::comdlg::run(ofn, false);
}

BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn) {
    return qx::comdlg::run(ofn, true);
}

DWORD WINAPI CommDlgExtendedError(void) {
    return qx::comdlg::last_error();
}
