/*
 * record_practice.cpp - the error book's practice started in the drill, and the export.
 */

#include "record_practice.h"

#include "learner_export.h"
#include "learner_figures.h"
#include "qxhost.h"
#include "qxshare.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kCaption[] = "學 習 記 錄";
constexpr int kRepeat = 3;         // each book character, so many times
constexpr UINT kKnownBytes = 4096; // the start of the known text, where its common ones are
constexpr size_t kKnownCharacters = 60;

// Common characters of the known text that are not in the book: lead bytes A4 to C6 hold the
// frequent block; punctuation and the full-width space lie below it.
std::string KnownCharacters(LPCSTR knownFile, const std::vector<LearnerBookEntry> &book) {
    std::string bytes(kKnownBytes, '\0');
    const HFILE file = knownFile[0] != '\0' ? _lopen(knownFile, OF_READ) : HFILE_ERROR;
    if (file == HFILE_ERROR)
        return {};
    const UINT read = _lread(file, bytes.data(), kKnownBytes);
    _lclose(file);
    bytes.resize(read == static_cast<UINT>(HFILE_ERROR) ? 0 : read);
    std::string known;
    size_t count = 0;
    for (const std::string &character : LearnerCharacters(bytes)) {
        const auto lead = static_cast<BYTE>(character[0]);
        if (character.size() != 2 || lead < 0xA4 || lead > 0xC6)
            continue;
        const bool inBook = std::any_of(book.begin(), book.end(), [&](const LearnerBookEntry &e) {
            return e.character == character;
        });
        if (inBook || known.find(character) != std::string::npos)
            continue;
        known += character;
        if (++count == kKnownCharacters)
            break;
    }
    return known;
}

} // namespace

std::string BookTextPath() {
    const std::string folder = LearnerDataFolder();
    return folder.empty() ? folder : folder + QX_PATH_SEPARATOR_TEXT "錯字練習.TXT";
}

BOOL StartBookPractice(HWND owner, const std::vector<LearnerBookEntry> &book, LPCSTR knownFile,
                       LPCSTR handBack, HANDLE *started) {
    if (book.empty()) {
        MessageBoxA(owner, "錯字本裡還沒有字：在快手訓練中打錯的字會記在這裡，練對三次後就會移出。",
                    kCaption, MB_ICONINFORMATION | MB_OK);
        return FALSE;
    }
    const std::string path = BookTextPath();
    if (path.empty() || !LearnerMakeDataFolder() ||
        !LearnerWriteBookText(path, book, KnownCharacters(knownFile, book), kRepeat)) {
        MessageBoxA(owner, "無法寫入錯字練習的練習檔。", kCaption, MB_ICONEXCLAMATION | MB_OK);
        return FALSE;
    }
    std::string command = "drill" + std::string(handBack) + " " + path;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION drill{};
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &drill)) {
        CloseHandle(drill.hThread);
        if (started != nullptr)
            *started = drill.hProcess;
        else
            CloseHandle(drill.hProcess);
        return TRUE;
    }
    MessageBoxA(owner, "無法啟動快手訓練。", kCaption, MB_ICONEXCLAMATION | MB_OK);
    return FALSE;
}

void ExportHistory(HWND owner, int offset) {
    // Offered in the learner's documents folder: the folder the program runs in may be a
    // read-only pack.
    static const char name[] = "學習記錄.csv";
    char path[MAX_PATH];
    std::strcpy(path, name);
    const std::string documents = LearnerDocumentsFolder();
    if (!documents.empty() && documents.size() + sizeof name + 1 <= sizeof path)
        std::snprintf(path, sizeof path, "%s%c%s", documents.c_str(), QX_PATH_SEPARATOR, name);
    static const char filter[] = "CSV 試算表 (*.csv)\0*.csv\0所有檔案 (*.*)\0*.*\0";
    if (!PopFileSaveDlg(owner, path, "匯出學習記錄", filter))
        return;
    // The whole history is held only while it is written out.
    const LearnerHistory history = LearnerRead(LearnerHistoryPath());
    if (!history.readFailed && LearnerWriteCsv(path, history, offset))
        MessageBoxA(owner, "學習記錄已匯出，可用試算表軟體開啟（UTF-8 編碼）。", kCaption,
                    MB_ICONINFORMATION | MB_OK);
    else
        MessageBoxA(owner, "無法寫入這個檔案，請換一個資料夾或檔名。", kCaption,
                    MB_ICONEXCLAMATION | MB_OK);
}
