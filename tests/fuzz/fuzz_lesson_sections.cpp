// Fuzz target: any bytes as QXTUT.INI, its [KEYS], [SPLIT] and [RECORD] sections read as each
// lesson reads them, in the default pack's folder (for the pictures they name). What a lesson
// accepts lies on the screen.

#include "keys_config.h"
#include "lesson_settings.h"
#include "record_config.h"
#include "split_config.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace {

void CheckPoints(std::initializer_list<POINT> points) {
    for (const POINT &p : points)
        if (p.x < 0 || p.x > kLessonFarthest || p.y < 0 || p.y > kLessonFarthest)
            std::abort();
}

void CheckBoxes(std::initializer_list<RECT> boxes) {
    for (const RECT &b : boxes)
        if (b.left < 0 || b.top < 0 || b.right > kLessonFarthest || b.bottom > kLessonFarthest ||
            b.right <= b.left || b.bottom <= b.top)
            std::abort();
}

// Each lesson's reading of its section; what it accepts lies on the screen.
void ReadSections(const std::string &path) {
    RecordConfig record{};
    if (ReadRecordConfig(path.c_str(), &record) == nullptr) {
        CheckBoxes({record.chartBox, record.missBox, record.exportBox, record.practiceBox});
        CheckPoints({record.weekPos, record.keyboardPos});
        if (record.lessonPos.x != -1 || record.lessonPos.y != -1)
            CheckPoints({record.lessonPos});
        if (record.fontSize < 8 || record.fontSize > 64)
            std::abort();
    }
    FreeRecordConfig(&record);

    SplitConfig split{};
    if (ReadSplitConfig(path.c_str(), &split) == nullptr)
        CheckPoints({split.charPos, split.slotPos, split.helpPos, split.countPos, split.learnedPos,
                     split.messagePos, split.summaryPos, split.missPos});
    FreeSplitConfig(&split);

    KeysConfig keys{};
    if (ReadKeysConfig(path.c_str(), 24, &keys) == nullptr)
        CheckPoints({keys.keyboardPos, keys.rootPos, keys.namePos, keys.groupPos, keys.countPos,
                     keys.messagePos, keys.speedPos, keys.accuracyPos, keys.slowPos});
    FreeKeysConfig(&keys);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Every message box is answered at once on the headless backend with its log.
    static const std::string path = [] {
        setenv("QX_BACKEND", "headless", 1);
        setenv("QX_MSGBOX_LOG", "/dev/null", 1);
        return (std::filesystem::temp_directory_path() / "qxfuzz-sections.ini").string();
    }();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    // In the pack's folder for the call only: the fuzzer names its corpus relative to its own.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(QX_PACKAGE_DIR);
    ReadSections(path);
    std::filesystem::current_path(previous);
    return 0;
}
