// package_check.cpp - the checks of qxcheck, format by format.

#include "package_check.h"

#include "course_format.h"
#include "glyph_sheet.h"
#include "help_text.h"
#include "image.h"
#include "keyboard_text.h"
#include "menu_text.h"
#include "picture_text.h"
#include "root_tables.h"
#include "rules_text.h"

#include "kernel/codepage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

namespace qxtool {
namespace {

namespace fs = std::filesystem;

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 442;
constexpr int kMaxPictureNesting = 8;

// A lesson's coordinate as it reads one (atoi's way), within 0 to limit.
bool lesson_coordinate(const char *text, char **end, long limit) {
    const long n = std::strtol(text, end, 10);
    return n >= 0 && n <= limit;
}

bool lesson_position_fits(const std::string &text) {
    const size_t comma = text.find(',');
    if (text.empty() || comma == std::string::npos || comma + 1 == text.size())
        return false;
    char *end = nullptr;
    return lesson_coordinate(text.c_str(), &end, kWindowWidth) &&
           lesson_coordinate(text.c_str() + comma + 1, &end, kWindowHeight);
}

bool lesson_box_fits(const std::string &text) {
    long edges[4] = {};
    const char *at = text.c_str();
    for (int i = 0; i < 4; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(*at)) && *at != '-' && *at != '+')
            return false;
        char *end = nullptr;
        if (!lesson_coordinate(at, &end, i % 2 == 0 ? kWindowWidth : kWindowHeight) ||
            *end != (i < 3 ? ',' : '\0'))
            return false;
        edges[i] = std::strtol(at, nullptr, 10);
        at = end + (i < 3 ? 1 : 0);
    }
    return edges[2] > edges[0] && edges[3] > edges[1];
}

// INI file as the profile-string reader sees it: sections and keys matched without case.
using Section = std::map<std::string, std::string>;
std::map<std::string, Section> parse_ini(const Bytes &bytes) {
    std::map<std::string, Section> ini;
    std::string section;
    std::string text(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == ';')
            continue;
        line = line.substr(first);
        if (line[0] == '[') {
            const size_t close = line.find(']');
            section = qx::kernel::ascii_upper(
                line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            ini[section];
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos || section.empty())
            continue;
        std::string key = line.substr(0, eq);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
            key.pop_back();
        std::string value = line.substr(eq + 1);
        const size_t v = value.find_first_not_of(" \t");
        value = v == std::string::npos ? std::string() : value.substr(v);
        ini[section].emplace(qx::kernel::ascii_upper(key), value);
    }
    return ini;
}

class Checker {
  public:
    explicit Checker(const std::string &folder) : folder_(folder) {}

    std::vector<FileReport> run() {
        const std::optional<Bytes> ini_bytes = load("QXTUT.INI", true);
        std::map<std::string, Section> ini;
        if (ini_bytes) {
            ini = parse_ini(*ini_bytes);
            report("QXTUT.INI");
            if (ini.count("MAIN") == 0)
                error("QXTUT.INI", "has no [MAIN] section");
            if (ini.count("QXDRL") == 0)
                error("QXTUT.INI", "has no [QXDRL] section");
        }
        check_resident();
        if (ini.count("MAIN") != 0)
            check_main(ini["MAIN"]);
        if (ini.count("QXDRL") != 0)
            check_drill(ini["QXDRL"]);
        if (ini.count("GUIDE") != 0)
            check_guide(ini);
        if (ini.count("KEYS") != 0)
            check_keys(ini["KEYS"]);
        check_lesson_places(ini);
        if (ini.count("MAIN") != 0 && !ini["MAIN"]["COURSEFILE"].empty())
            check_course(ini["MAIN"]["COURSEFILE"], ini);
        check_practice_texts();
        check_setup();
        return reports_;
    }

  private:
    FileReport &report(const std::string &file) {
        for (FileReport &r : reports_)
            if (r.file == file)
                return r;
        reports_.push_back({file, {}, {}});
        return reports_.back();
    }
    void error(const std::string &file, const std::string &message) {
        report(file).errors.push_back(message);
    }
    void warn(const std::string &file, const std::string &message) {
        report(file).warnings.push_back(message);
    }

    // The file's path in the folder, its name matched without ASCII case as the package's file
    // layer does; empty when there is none.
    std::string find(const std::string &name) const {
        const fs::path exact = fs::path(folder_) / name;
        std::error_code ec;
        if (fs::is_regular_file(exact, ec))
            return exact.string();
        const fs::path parent = exact.parent_path();
        const std::string wanted = qx::kernel::ascii_upper(exact.filename().string());
        for (const auto &entry : fs::directory_iterator(parent, ec))
            if (qx::kernel::ascii_upper(entry.path().filename().string()) == wanted &&
                entry.is_regular_file(ec))
                return entry.path().string();
        return {};
    }

    std::optional<Bytes> load(const std::string &name, bool required) {
        const std::string path = find(name);
        if (path.empty()) {
            if (required)
                error(name, "is missing");
            return std::nullopt;
        }
        try {
            return read_file(path);
        } catch (const InputError &e) {
            error(name, e.what());
            return std::nullopt;
        }
    }

    template <typename F> bool attempt(const std::string &file, F &&action) {
        try {
            action();
            return true;
        } catch (const InputError &e) {
            error(file, e.what());
        } catch (const std::exception &e) {
            error(file, e.what());
        }
        return false;
    }

    void check_resident() {
        if (const auto bytes = load("Comment", true)) {
            report("Comment");
            for (const std::string &problem : check_comment(*bytes))
                error("Comment", problem);
        }
        std::optional<RootTable> table;
        if (const auto bytes = load("qx.tab", true)) {
            report("qx.tab");
            attempt("qx.tab", [&] { table = read_root_table("qx.tab", *bytes); });
        }
        if (table)
            check_rules(*table);
        std::optional<GlyphSheet> sheet;
        if (const auto bytes = load("qxglyf.dat", true)) {
            report("qxglyf.dat");
            attempt("qxglyf.dat", [&] { sheet = decode_sheet("qxglyf.dat", *bytes); });
        }
        std::optional<Keyboard> keyboard;
        if (const auto bytes = load("KeyBoard.dat", true)) {
            report("KeyBoard.dat");
            attempt("KeyBoard.dat", [&] { keyboard = decode_keyboard("KeyBoard.dat", *bytes); });
        }
        if (const auto bytes = load("Hand.dat", false)) {
            report("Hand.dat");
            std::optional<Hands> hands;
            attempt("Hand.dat", [&] { hands = decode_hands("Hand.dat", *bytes); });
            if (hands && keyboard && hands->keys != keyboard->keys.size())
                error("Hand.dat", "has entries for " + std::to_string(hands->keys) +
                                      " keys, the keyboard has " +
                                      std::to_string(keyboard->keys.size()));
            if (hands && keyboard && hands->keys == keyboard->keys.size())
                check_key_areas(*keyboard, *hands);
        } else {
            warn("Hand.dat", "is missing: the keyboard shows no hands");
        }
        if (keyboard) {
            for (size_t i = 0; i < keyboard->keys.size(); ++i) {
                const KeyRecord &k = keyboard->keys[i];
                if (k.x < 0 || k.y < 0 || k.x + k.w > static_cast<int>(keyboard->width) ||
                    k.y + k.h > static_cast<int>(keyboard->height))
                    error("KeyBoard.dat", "key " + std::to_string(i) + " lies outside the " +
                                              std::to_string(keyboard->width) + " x " +
                                              std::to_string(keyboard->height) + " picture");
            }
        }
        if (table) {
            std::set<unsigned> labels;
            if (keyboard)
                for (const KeyRecord &k : keyboard->keys)
                    labels.insert(k.label);
            for (size_t r = 0; r < table->roots.size(); ++r) {
                const Root &root = table->roots[r];
                const std::string id = "root " + std::to_string(r + 1);
                if (key_number(root.key_name) == 0)
                    error("qx.tab", id + ": key name '" + root.key_name +
                                        "' is none of 1^ ... 0v or the keys' letters");
                const auto key_char = static_cast<unsigned char>(root.key_char);
                if (key_char < 0x20 || key_char >= 0x7F)
                    error("qx.tab", id + ": key character 0x" + std::to_string(key_char) +
                                        " is not printable");
                else if (keyboard && labels.count(key_char) == 0 &&
                         labels.count(static_cast<unsigned>(std::tolower(key_char))) == 0)
                    warn("qx.tab", id + ": no key of the keyboard carries its key character '" +
                                       std::string(1, root.key_char) + "'");
            }
            if (sheet) {
                const unsigned cells = static_cast<unsigned>(sheet->width) / sheet->cell_width *
                                       (static_cast<unsigned>(sheet->height) / sheet->cell_height);
                if (cells < table->roots.size() + 1)
                    error("qxglyf.dat",
                          "holds " + std::to_string(cells) + " cells, too few for cell " +
                              std::to_string(table->roots.size()) + " of the last root");
            }
            roots_ = table->roots.size();
        }
    }

    // The area a key pair shows (the key, its reaching hand and that hand at rest) must fit the
    // 301 x 151 bitmaps of the pair, or its right and bottom are cut off.
    void check_key_areas(const Keyboard &keyboard, const Hands &hands) {
        const size_t k = keyboard.keys.size();
        const HandEntry &left_rest = hands.entries[k];
        const HandEntry &right_rest = hands.entries[k + 1];
        if (left_rest.picture.width == 0 || right_rest.picture.width == 0)
            return;
        for (size_t i = 0; i < k; ++i) {
            const HandEntry &reach = hands.entries[i];
            if (reach.picture.width == 0)
                continue;
            const KeyRecord &key = keyboard.keys[i];
            const HandEntry &rest =
                reach.x < static_cast<int>(keyboard.width) / 3 ? left_rest : right_rest;
            const int gx = key.x + key.w / 2 - 2;
            const int gy = key.y + key.h / 2 - 2;
            const int left = std::min({gx, key.x, reach.x, rest.x});
            const int top = std::min({gy, key.y - 2, reach.y, rest.y});
            const int right = std::max(
                {key.x + key.w, gx, reach.x + reach.picture.width, rest.x + rest.picture.width});
            const int bottom = std::max(
                {key.y + key.h, gy, reach.y + reach.picture.height, rest.y + rest.picture.height});
            if (right - left > 301 || bottom - top > 151)
                warn("Hand.dat", "key " + std::to_string(i) + " ('" +
                                     std::string(1, static_cast<char>(key.label)) +
                                     "'): its hands need " + std::to_string(right - left) + " x " +
                                     std::to_string(bottom - top) +
                                     " pixels; a key pair holds 301 x 151 and cuts the rest off");
        }
    }

    void check_picture(const std::string &name, int depth, std::vector<std::string> &stack) {
        if (std::find(stack.begin(), stack.end(), qx::kernel::ascii_upper(name)) != stack.end()) {
            error(stack.front(), "names itself through " + name);
            return;
        }
        if (depth > kMaxPictureNesting) {
            error(stack.front(),
                  "picture files nest deeper than " + std::to_string(kMaxPictureNesting));
            return;
        }
        const bool seen = checked_.count(qx::kernel::ascii_upper(name)) != 0;
        const auto bytes = load(name, true);
        if (!bytes)
            return;
        report(name);
        std::optional<PictureDisassembly> dis;
        attempt(name, [&] { dis = disassemble_picture(name, *bytes, ""); });
        if (!dis || seen)
            return;
        checked_.insert(qx::kernel::ascii_upper(name));
        for (const std::string &bmp : dis->bitmap_files) {
            if (const auto b = load(bmp, true)) {
                report(bmp);
                const std::string problem = check_bmp_file(*b);
                if (!problem.empty())
                    error(bmp, problem);
            }
        }
        stack.push_back(qx::kernel::ascii_upper(name));
        for (const std::string &sub : dis->picture_files)
            check_picture(sub, depth + 1, stack);
        stack.pop_back();
    }

    void picture_key(const std::string &section, Section &values, const std::string &key) {
        const std::string name = values[qx::kernel::ascii_upper(key)];
        if (name.empty()) {
            error("QXTUT.INI", "[" + section + "] " + key + " is missing");
            return;
        }
        std::vector<std::string> stack;
        check_picture(name, 0, stack);
    }

    void check_program(const std::string &file, const std::string &command) {
        std::string program = command.substr(0, command.find(' '));
        if (program.empty())
            return;
        std::string bare = program;
        if (qx::kernel::ascii_upper(bare).size() > 4 &&
            qx::kernel::ascii_upper(bare).substr(bare.size() - 4) == ".EXE")
            bare = bare.substr(0, bare.size() - 4);
        if (find(program).empty() && find(bare).empty())
            warn(file, "the program '" + program + "' is not in the folder");
    }

    void check_main(Section &main) {
        if (!main["HLPFILE"].empty())
            check_program("QXTUT.INI", main["HLPFILE"]);
        picture_key("MAIN", main, "DRWfile");
        picture_key("MAIN", main, "WaitFile");
        const std::string menu = main["DATFILE"];
        if (menu.empty()) {
            error("QXTUT.INI", "[MAIN] DATfile is missing");
            return;
        }
        const auto bytes = load(menu, true);
        if (!bytes)
            return;
        report(menu);
        std::string text;
        if (!attempt(menu, [&] { text = disassemble_menu(menu, *bytes); }))
            return;
        for (const Line &line : parse_lines(menu, text)) {
            const std::string &word = line.tokens[0].text;
            if (line.tokens.size() == 5 && (word == "list" || word == "title" || word == "entry")) {
                const int right = std::atoi(line.tokens[3].text.c_str());
                const int bottom = std::atoi(line.tokens[4].text.c_str());
                if (right > kWindowWidth || bottom > kWindowHeight)
                    error(menu, word + " box reaches beyond the 640 x 442 window");
            } else if (word == "item" && line.tokens.size() == 3) {
                check_program(menu, line.tokens[2].text);
            }
        }
    }

    // The course: a file that reads, every step's program and its goal's program in the folder,
    // the practice texts its speed rules name among the pack's, and the units of a reach rule over
    // the root-key lesson the groups of [KEYS], in their order.
    void check_course(const std::string &name, std::map<std::string, Section> &ini) {
        const auto bytes = load(name, true);
        if (!bytes)
            return;
        report(name);
        std::string why;
        const std::optional<course_format::Course> course = course_format::ParseCourse(
            std::string_view(reinterpret_cast<const char *>(bytes->data()), bytes->size()), &why);
        if (!course) {
            error(name, why);
            return;
        }
        for (const course_format::Step &step : course->steps) {
            const std::string id = "step " + step.name + ": ";
            check_program(name, step.command);
            if (course_format::CommandProgram(step.command) != step.goal.program)
                check_program(name, step.goal.program);
            // A speed step's text is the pack's; the error book's text is the learner's own.
            const bool packText =
                step.goal.kind == course_format::GoalKind::speed && !step.goal.text.empty();
            if (packText && find(step.goal.text).empty())
                error(name, id + "the practice text " + step.goal.text + " is not in the folder");
            if (step.goal.kind != course_format::GoalKind::reach || step.goal.program != "keys" ||
                ini.count("KEYS") == 0)
                continue;
            Section &keys = ini["KEYS"];
            const int groups = std::atoi(keys["GROUPS"].c_str());
            bool same = groups == static_cast<int>(step.goal.units.size());
            for (int g = 0; same && g < groups; ++g) {
                const std::string group = keys["GROUP" + std::to_string(g + 1)];
                same = group.substr(0, group.find(',')) == step.goal.units[static_cast<size_t>(g)];
            }
            if (!same)
                error(name, id + "its units are not the groups of [KEYS] in their order");
        }
    }

    void check_drill(Section &drill) {
        if (!drill["HLPFILE"].empty())
            check_program("QXTUT.INI", drill["HLPFILE"]);
        for (const char *key : {"MainFile", "MsgFile", "StartFile", "Prompt0", "Prompt1", "Prompt2",
                                "Prompt3", "Prompt4", "Prompt5"})
            picture_key("QXDRL", drill, key);
        const std::string positions = drill["POSFILE"];
        if (positions.empty()) {
            error("QXTUT.INI", "[QXDRL] PosFile is missing");
        } else if (const auto bytes = load(positions, true)) {
            report(positions);
            if (bytes->size() % 8 != 0)
                warn(positions, std::to_string(bytes->size() % 8) +
                                    " bytes after the last whole 8-byte record");
        }
        const std::pair<const char *, size_t> numbers[] = {
            {"DlgBox", 4},     {"GinnenBox", 4},  {"ScoreBox", 4}, {"Root1Pos", 2},
            {"Root2Pos", 2},   {"SetTimePos", 2}, {"TimerPos", 2}, {"PlayWordPos", 2},
            {"AvgWordPos", 2}, {"MsgBox", 4},
        };
        std::map<std::string, std::vector<int>> parsed;
        for (const auto &[key, count] : numbers) {
            std::vector<int> values;
            if (!parse_drill_numbers(drill[qx::kernel::ascii_upper(key)], count, values))
                error("QXTUT.INI", std::string("[QXDRL] ") + key + " is missing or not " +
                                       (count == 2 ? "x,y" : "left,top,right,bottom"));
            else
                parsed[key] = values;
        }
        for (const char *key : {"MsgSize", "FontSize"}) {
            const auto found = drill.find(qx::kernel::ascii_upper(key));
            if (found != drill.end() && std::atoi(found->second.c_str()) == 0)
                error("QXTUT.INI", std::string("[QXDRL] ") + key + " is 0");
        }
        if (parsed.count("DlgBox") != 0) {
            const auto &box = parsed["DlgBox"];
            if (box[2] <= box[0] || box[3] <= box[1] || box[2] > kWindowWidth ||
                box[3] > kWindowHeight)
                error("QXTUT.INI",
                      "[QXDRL] DlgBox is empty or reaches beyond the 640 x 442 window");
        }
        if (const auto bytes = load("QXDRL.TAB", false)) {
            report("QXDRL.TAB");
            std::optional<HintTable> hints;
            attempt("QXDRL.TAB", [&] { hints = read_hint_table("QXDRL.TAB", *bytes); });
            if (hints) {
                for (const auto &[number, record] : hints->records) {
                    const std::string id = "record " + std::to_string(number);
                    if (record.hint_class >> 4 > 5)
                        error("QXDRL.TAB", id + ": class 0x" + std::to_string(record.hint_class) +
                                               " has no prompt picture");
                    if (record.hint_class != 64 && roots_ != 0)
                        for (const unsigned item : record.items)
                            if (item > roots_)
                                error("QXDRL.TAB", id + ": root " + std::to_string(item) + " of " +
                                                       std::to_string(roots_));
                    if (record.items[2] != 0 && record.hint_class != 0)
                        warn("QXDRL.TAB",
                             id + ": three items and a class: the class is drawn as a glyph");
                }
            }
        }
        if (const auto bytes = load("QXDRL.REC", false)) {
            report("QXDRL.REC");
            if (bytes->size() != 84)
                error("QXDRL.REC", "is " + std::to_string(bytes->size()) + " bytes, not 84");
            else if (std::find(bytes->begin(), bytes->begin() + 80, 0) == bytes->begin() + 80)
                error("QXDRL.REC", "the practice file name has no end mark within 80 bytes");
        } else if (find("W2000.TXT").empty()) {
            warn("QXTUT.INI",
                 "without QXDRL.REC the drill proposes W2000.TXT, which is not in the folder");
        }
    }

    // The help program's section, and the pages that the help commands name.
    void check_guide(std::map<std::string, Section> &ini) {
        Section &guide = ini["GUIDE"];
        picture_key("GUIDE", guide, "MainFile");
        const std::string pages = guide["PAGEFILE"];
        std::vector<std::string> names;
        if (pages.empty()) {
            error("QXTUT.INI", "[GUIDE] PageFile is missing");
        } else if (const auto bytes = load(pages, true)) {
            report(pages);
            attempt(pages, [&] { names = help_page_names(pages, *bytes); });
        }
        const std::string rank = guide["RANKFILE"];
        if (!rank.empty() && find(rank).empty())
            error("QXTUT.INI", "[GUIDE] RankFile names '" + rank + "', which is not in the folder");
        for (const char *section : {"MAIN", "QXDRL"}) {
            const std::string help = ini.count(section) != 0 ? ini[section]["HLPFILE"] : "";
            if (help.rfind("guide", 0) != 0 || names.empty())
                continue;
            const size_t blank = help.find(' ');
            const std::string page = blank == std::string::npos ? "" : help.substr(blank + 1);
            if (!page.empty() && std::find(names.begin(), names.end(), page) == names.end())
                warn("QXTUT.INI", std::string("[") + section + "] HLPfile names the page '" + page +
                                      "', which " + pages + " lacks: the first page opens");
        }
    }

    // The root groups: every number a root of qx.tab, and one naming character per root.
    void check_keys(Section &keys) {
        const int groups = std::atoi(keys["GROUPS"].c_str());
        if (groups < 1 || groups > 16) {
            error("QXTUT.INI", "[KEYS] Groups is not 1 to 16");
            return;
        }
        std::set<long> taught; // a root in two groups is refused by the lessons
        for (int g = 1; g <= groups; ++g) {
            const std::string key = "Group" + std::to_string(g);
            const std::string value = keys[qx::kernel::ascii_upper(key)];
            const size_t comma = value.find(',');
            bool sound = comma != std::string::npos && comma > 0;
            size_t roots = 0;
            long again = 0;
            for (size_t at = comma + 1; sound && at < value.size();) {
                while (at < value.size() && value[at] == ' ')
                    ++at;
                if (at == value.size())
                    break;
                char *end = nullptr;
                const long first = std::strtol(value.c_str() + at, &end, 10);
                long last = first;
                if (*end == '-')
                    last = std::strtol(end + 1, &end, 10);
                sound = first >= 1 && last >= first &&
                        (roots_ == 0 || last <= static_cast<long>(roots_)) &&
                        (*end == '\0' || *end == ' ');
                roots += static_cast<size_t>(last - first + 1);
                for (long r = first; sound && r <= last && r - first < 128; ++r)
                    if (!taught.insert(r).second)
                        again = r;
                at = static_cast<size_t>(end - value.c_str());
            }
            if (!sound || roots == 0 || roots > 128)
                error("QXTUT.INI",
                      "[KEYS] " + key +
                          " is not a name, a comma and 1 to 128 root numbers of qx.tab");
            else if (again != 0)
                error("QXTUT.INI", "[KEYS] " + key + " holds root " + std::to_string(again) +
                                       ", which an earlier group holds");
        }
        const std::string names = keys["ROOTNAMES"];
        if (!names.empty() && roots_ != 0 && names.size() != 2 * roots_)
            error("QXTUT.INI", "[KEYS] RootNames names " + std::to_string(names.size() / 2) +
                                   " roots, qx.tab has " + std::to_string(roots_));
    }

    // The positions and boxes of the lessons' sections, read as the lessons read them, each on
    // their 640 x 442 window: a value off it (or near int's ends, where drawing overflows) is
    // refused by the lesson, so it is an error here.
    void check_lesson_places(std::map<std::string, Section> &ini) {
        struct Places {
            const char *section;
            std::initializer_list<const char *> positions, boxes;
        };
        const Places lessons[] = {
            {"KEYS",
             {"KeyboardPos", "RootPos", "NamePos", "GroupPos", "CountPos", "MsgPos", "SpeedPos",
              "AccuracyPos", "SlowPos"},
             {}},
            {"SPLIT",
             {"CharPos", "SlotPos", "HelpPos", "CountPos", "LearnedPos", "MsgPos", "SummaryPos",
              "MissPos"},
             {}},
            {"RULES",
             {"TitlePos", "PagePos", "WorkedPos", "CharPos", "TypedPos", "PartsPos", "CountPos",
              "MsgPos"},
             {}},
            {"RECORD",
             {"WeekPos", "KeyboardPos", "LessonPos"},
             {"ChartBox", "MissBox", "ExportBox", "PracticeBox"}},
        };
        for (const Places &lesson : lessons) {
            if (ini.count(lesson.section) == 0)
                continue;
            Section &values = ini[lesson.section];
            const std::string where = std::string("[") + lesson.section + "] ";
            for (const char *key : lesson.positions) {
                const auto found = values.find(qx::kernel::ascii_upper(key));
                const bool optional = std::string_view(key) == "LessonPos";
                if (found == values.end() ? !optional : !lesson_position_fits(found->second))
                    error("QXTUT.INI", where + key + " is not x,y on the 640 x 442 window");
            }
            for (const char *key : lesson.boxes) {
                const auto found = values.find(qx::kernel::ascii_upper(key));
                if (found == values.end() || !lesson_box_fits(found->second))
                    error("QXTUT.INI", where + key +
                                           " is not left,top,right,bottom of a box on the "
                                           "640 x 442 window");
            }
        }
    }

    void check_practice_texts() {
        std::error_code ec;
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(folder_, ec)) {
            const std::string name = entry.path().filename().string();
            if (qx::kernel::ascii_upper(name).size() > 4 &&
                qx::kernel::ascii_upper(name).substr(name.size() - 4) == ".TXT")
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        for (const std::string &name : names) {
            const auto bytes = load(name, true);
            if (!bytes)
                continue;
            report(name);
            std::vector<std::string> warnings;
            for (const std::string &problem : check_practice_text(*bytes, warnings))
                error(name, problem);
            for (const std::string &w : warnings)
                warn(name, w);
        }
    }

    // The rules lesson's file, when the pack has one: every example sound and its code the
    // root table's.
    void check_rules(const RootTable &table) {
        const auto bytes = load("RULES.DAT", false);
        if (!bytes)
            return;
        report("RULES.DAT");
        qxrules::RulesFile rules;
        std::string problem;
        if (!qxrules::ParseRules(std::string(bytes->begin(), bytes->end()), &rules, &problem)) {
            error("RULES.DAT", problem);
            return;
        }
        std::string keys;
        for (const std::string &p : check_rules_against(rules, table_codes(table, &keys)))
            error("RULES.DAT", p);
    }

    void check_setup() {
        const auto bytes = load("setup.dat", true);
        if (!bytes)
            return;
        report("setup.dat");
        long total = 0;
        for (const std::string &problem : check_setup_script(*bytes, total))
            error("setup.dat", problem);
        uintmax_t actual = 0;
        std::error_code ec;
        for (const auto &entry : fs::recursive_directory_iterator(folder_, ec))
            if (entry.is_regular_file(ec))
                actual += entry.file_size(ec);
        if (total <= 0)
            error("setup.dat", "TOTALSIZE is missing or not positive");
        else if (static_cast<uintmax_t>(total) != actual)
            warn("setup.dat", "TOTALSIZE is " + std::to_string(total) + ", the folder holds " +
                                  std::to_string(actual) + " bytes");
    }

    std::string folder_;
    std::vector<FileReport> reports_;
    std::set<std::string> checked_;
    size_t roots_ = 0;
};

} // namespace

std::vector<std::string> check_comment(const Bytes &bytes) {
    std::vector<std::string> problems;
    if (bytes.size() > 65535) {
        problems.push_back("is " + std::to_string(bytes.size()) +
                           " bytes; only the first 65535 modulo 65536 are read");
        return problems;
    }
    size_t line = 0;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = bytes[i];
        if (b == '\n') {
            problems.push_back("line " + std::to_string(line) +
                               ": a line feed without a carriage return");
            continue;
        }
        if (b >= 0x81 && b <= 0xFE) {
            if (i + 1 >= bytes.size() ||
                (bytes[i + 1] < 0x40 || (bytes[i + 1] > 0x7E && bytes[i + 1] < 0xA1) ||
                 bytes[i + 1] == 0xFF))
                problems.push_back("line " + std::to_string(line) +
                                   ": a Big5 lead byte without its trail byte");
            ++i;
            continue;
        }
        if (b != '\r')
            continue;
        if (i + 1 >= bytes.size() || bytes[i + 1] != '\n')
            problems.push_back("line " + std::to_string(line) +
                               ": a carriage return without a line feed");
        if (line <= 201 && i - start > 79)
            problems.push_back("line " + std::to_string(line) + ": " + std::to_string(i - start) +
                               " bytes, more than the 79 a remark holds");
        ++line;
        ++i;
        start = i + 1;
    }
    if (start < bytes.size()) {
        if (line <= 201 && bytes.size() - start > 79)
            problems.push_back("line " + std::to_string(line) + ": more than 79 bytes");
        ++line;
    }
    if (line < 101)
        problems.push_back("has " + std::to_string(line) +
                           " lines; lines 1 to 100 are the remarks of the five speed groups, and a "
                           "missing line shows line 0");
    return problems;
}

std::vector<std::string> check_practice_text(const Bytes &bytes,
                                             std::vector<std::string> &warnings) {
    std::vector<std::string> problems;
    size_t characters = 0;
    size_t line = 1;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t lead = bytes[i];
        if (lead == '\n')
            ++line;
        if (lead < 0xA1)
            continue;
        if (i + 1 >= bytes.size()) {
            problems.push_back("line " + std::to_string(line) +
                               ": ends with a lone lead byte (the drill calls it no text file)");
            break;
        }
        const uint8_t trail = bytes[++i];
        const bool valid = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE);
        if (!valid || (lead == 0xA3 && trail > 0xBF)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%02X%02X", lead, trail);
            problems.push_back("line " + std::to_string(line) + ": the pair " + hex +
                               " is no Big5 character (the drill calls it no text file)");
            break;
        }
        if (!(lead == 0xA1 && trail == 0x40))
            ++characters;
    }
    if (problems.empty() && characters == 0)
        problems.push_back("holds no Chinese character to practise");
    if (characters > 64001)
        warnings.push_back(std::to_string(characters) +
                           " characters; a practice list holds the first 64001");
    return problems;
}

std::vector<std::string> check_setup_script(const Bytes &bytes, long &total_size) {
    std::vector<std::string> problems;
    total_size = 0;
    std::string text(bytes.begin(), bytes.end());
    size_t start = 0;
    int number = 0;
    bool have_total = false;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (line.size() + (last ? 0 : 1) > 299)
            problems.push_back(where +
                               "longer than 298 characters; the rest is read as another line");
        if (!line.empty() && line.back() == '\r')
            line.pop_back(); // text mode on the installer's host
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) {
            problems.push_back(where + "an empty line makes the whole script unreadable");
            continue;
        }
        if (line[first] == ';')
            continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            problems.push_back(where + "no '='");
            continue;
        }
        const std::string key = qx::kernel::ascii_upper(line.substr(first, eq - first));
        std::string value = line.substr(eq + 1);
        const char *keywords[] = {"TOTALSIZE", "GROUPNAME", "ITEM", "INSTALLPATH", "TITLE"};
        const char *match = nullptr;
        for (const char *k : keywords)
            if (key.rfind(k, 0) == 0) {
                match = k;
                break;
            }
        if (match == nullptr) {
            problems.push_back(where + "'" + line.substr(first, eq - first) +
                               "' is none of TOTALSIZE GROUPNAME ITEM INSTALLPATH TITLE");
            continue;
        }
        const std::string kw = match;
        if (kw == "TOTALSIZE") {
            total_size = std::strtol(value.c_str(), nullptr, 10);
            have_total = true;
            continue;
        }
        const size_t v = value.find_first_not_of(' ');
        value = v == std::string::npos ? std::string() : value.substr(v);
        if (kw == "TITLE" && value.size() > 51)
            problems.push_back(where + "the title has " + std::to_string(value.size()) +
                               " bytes, more than 51");
        if ((kw == "GROUPNAME" || kw == "INSTALLPATH") && value.size() > 255)
            problems.push_back(where + "more than 255 bytes");
        if (kw == "ITEM") {
            const size_t comma = value.find(',');
            std::string name = value.substr(0, comma);
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            std::string command =
                comma == std::string::npos ? std::string() : value.substr(comma + 1);
            const size_t c = command.find_first_not_of(' ');
            command = c == std::string::npos ? std::string() : command.substr(c);
            if (name.empty() || command.empty())
                problems.push_back(where + "an item needs a name, a comma and a command");
        }
    }
    if (!have_total)
        total_size = 0;
    return problems;
}

bool parse_drill_numbers(const std::string &text, size_t numbers, std::vector<int> &out) {
    out.clear();
    if (text.empty())
        return false;
    size_t field = 0;
    for (size_t i = 0; i < numbers; ++i) {
        if (i > 0) {
            const size_t comma = text.find(',', field);
            if (comma == std::string::npos || comma + 1 >= text.size())
                return false;
            field = comma + 1;
        }
        out.push_back(std::atoi(text.c_str() + field));
    }
    return true;
}

std::vector<FileReport> check_package(const std::string &folder) {
    return Checker(folder).run();
}

} // namespace qxtool
