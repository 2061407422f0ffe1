// qxkbd - the keyboard picture KeyBoard.dat and the hand pictures Hand.dat from text and images,
// and back.

#include "keyboard_text.h"

#include <filesystem>

using namespace qxtool;

namespace {

const char *const kUsage = R"(usage:
  qxkbd build LAYOUT.txt -o KeyBoard.dat        keyboard from a key layout and key images
  qxkbd dump KeyBoard.dat -o LAYOUT.txt         back; key images beside it as LAYOUT-imgN.bmp
  qxkbd hands HANDS.txt -o Hand.dat             hand pictures from hand images
  qxkbd dump-hands Hand.dat -o HANDS.txt        back; images beside it as HANDS-*.bmp
  qxkbd to-image KeyBoard.dat [--hands Hand.dat [--reach KEY]] -o PICTURE.png|bmp
                                                the composed keyboard (labels left out), with the
                                                hands at rest when given, or with the hand that
                                                reaches for key KEY (0-based) and the other at rest

Layout text: size W H / colours RRGGBB x4 (pixel values 0-3) / image NAME FILE /
             key X Y W H LABEL IMAGE / pool P (optional)
Hands text:  keys K / reach INDEX X Y FILE / rest left|right X Y FILE  (ink on white)
)";

ImageLoader folder_loader(const std::string &text_file) {
    const std::filesystem::path folder = std::filesystem::path(text_file).parent_path();
    return [folder](const std::string &name, const std::string &file, int line) {
        try {
            return read_file((folder / name).string());
        } catch (const InputError &error) {
            fail(file, line, error.describe());
        }
    };
}

void write_beside(const std::string &out,
                  const std::vector<std::pair<std::string, Bytes>> &images) {
    const std::filesystem::path folder = std::filesystem::path(out).parent_path();
    for (const auto &[name, bytes] : images)
        write_file((folder / name).string(), bytes);
}

std::string prefix_for(const std::string &out) {
    return std::filesystem::path(out).stem().string() + "-";
}

// The keyboard as the library composes it, with both hands at rest, or with the hand reaching
// for key `reach` and the other hand at rest.
Image compose(const Keyboard &keyboard, const Hands *hands, long reach) {
    Image picture(static_cast<int>(keyboard.width), static_cast<int>(keyboard.height), 0xC0C0C0);
    auto plot = [&](int x, int y, uint32_t colour) {
        if (x >= 0 && y >= 0 && x < picture.width && y < picture.height)
            picture.at(x, y) = colour;
    };
    for (const KeyRecord &key : keyboard.keys)
        for (int y = 0; y < key.h; ++y)
            for (int x = 0; x < key.w; ++x)
                plot(key.x + x, key.y + y,
                     keyboard
                         .colours[keyboard.images[key.image][static_cast<size_t>(y) * key.w + x]]);
    if (hands != nullptr) {
        std::vector<size_t> shown{hands->keys, hands->keys + 1};
        if (reach >= 0) {
            const bool left =
                hands->entries[static_cast<size_t>(reach)].x < static_cast<int>(keyboard.width) / 3;
            shown = std::vector<size_t>{static_cast<size_t>(reach),
                                        left ? hands->keys + 1 : hands->keys};
        }
        for (const size_t i : shown) {
            const HandEntry &entry = hands->entries[i];
            for (int y = 0; y < entry.picture.height; ++y)
                for (int x = 0; x < entry.picture.width; ++x)
                    if (entry.picture.at(x, y) == 0)
                        plot(entry.x + x, entry.y + y, 0xFF8040);
        }
    }
    return picture;
}

void run(std::vector<std::string> args) {
    const std::string command = args[0];
    args.erase(args.begin());
    const std::string hands_file = take_option(args, "--hands");
    const std::string reach = take_option(args, "--reach");
    const std::string out = take_option(args, "-o");
    if (args.size() != 1 || out.empty())
        fail("", 0, command + " needs one input and -o OUTPUT (see qxkbd --help)");
    const std::string &input = args[0];
    std::vector<std::pair<std::string, Bytes>> images;
    if (command == "build") {
        write_file(out,
                   encode_keyboard(parse_keyboard(input, read_text(input), folder_loader(input))));
    } else if (command == "dump") {
        const std::string text =
            format_keyboard(decode_keyboard(input, read_file(input)), prefix_for(out), images);
        write_beside(out, images);
        write_text(out, text);
    } else if (command == "hands") {
        write_file(out, encode_hands(parse_hands(input, read_text(input), folder_loader(input))));
    } else if (command == "dump-hands") {
        const std::string text =
            format_hands(decode_hands(input, read_file(input)), prefix_for(out), images);
        write_beside(out, images);
        write_text(out, text);
    } else if (command == "to-image") {
        const Keyboard keyboard = decode_keyboard(input, read_file(input));
        if (hands_file.empty()) {
            write_image(out, compose(keyboard, nullptr, -1));
        } else {
            const Hands hands = decode_hands(hands_file, read_file(hands_file));
            if (hands.keys != keyboard.keys.size())
                fail(hands_file, 0,
                     "has hands for " + std::to_string(hands.keys) + " keys, the keyboard " +
                         std::to_string(keyboard.keys.size()));
            const long key = reach.empty()
                                 ? -1
                                 : parse_number("", 0, reach, 0, static_cast<long>(hands.keys) - 1);
            write_image(out, compose(keyboard, &hands, key));
        }
    } else {
        fail("", 0, "unknown command '" + command + "' (see qxkbd --help)");
    }
}

} // namespace

int main(int argc, char **argv) {
    return run_tool("qxkbd", kUsage, argc, argv,
                    [](const std::vector<std::string> &args) { run(args); });
}
