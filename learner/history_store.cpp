// history_store.cpp - the history file: entries as tab-separated UTF-8 lines after a version
// line, appended in one write per call and read back line by line, skipping what is damaged.

#include "learner.h"
#include "learner_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>

namespace {

constexpr std::string_view kVersionTag = "qxtut-record";

// What ends a line a write left cut short: a field holding an escape the writer never makes, so
// the line is damaged however it was cut.
constexpr std::string_view kCutMark = "\t\\cut";

// ---- writing ----

// A field as the file holds it: UTF-8, with tab, line ends and the backslash escaped so that
// a field never splits a line.
void PutField(std::string &line, std::string_view big5) {
    line += '\t';
    for (const char c : LearnerBig5ToUtf8(big5)) {
        switch (c) {
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        case '\\':
            line += "\\\\";
            break;
        default:
            line += c;
        }
    }
}

void PutNumber(std::string &line, long long value) {
    line += '\t';
    line += std::to_string(value);
}

void PutHead(std::string &line, std::string_view kind, std::int64_t when,
             const std::string &program) {
    line += kind;
    line += '\t';
    line += LearnerFormatTime(when);
    PutField(line, program);
}

void PutSpeed(std::string &line, double speed) {
    char text[32];
    std::snprintf(text, sizeof text, "\t%.1f", speed);
    line += text;
}

// ---- reading ----

// The tab-separated fields of a line. A field without escapes is a view into the line; an
// unescaped one lives in scratch, whose strings never move once made (a deque grows without
// relocating), so the views stay valid.
using Fields = std::vector<std::string_view>;

bool Unescape(std::string_view raw, std::string &field) {
    field.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            field += raw[i];
            continue;
        }
        if (++i == raw.size())
            return false;
        switch (raw[i]) {
        case 't':
            field += '\t';
            break;
        case 'n':
            field += '\n';
            break;
        case 'r':
            field += '\r';
            break;
        case '\\':
            field += '\\';
            break;
        default:
            return false;
        }
    }
    return true;
}

// Eight bytes of text as a number whose lowest byte is the first, loaded in one step; a
// shorter rest of a text is padded with zeros (no tab, no backslash), built byte by byte in a
// register (a copy through memory would stall the load that follows it).
std::uint64_t Word(const char *at, size_t available) {
    std::uint64_t word = 0;
    if (available < 8) {
        for (size_t i = available; i-- > 0;)
            word = word << 8 | static_cast<unsigned char>(at[i]);
        return word;
    }
    std::memcpy(&word, at, 8);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// The bytes of word equal to c, each marked by its high bit. Exact: unlike the shorter test
// for a zero byte, no byte is marked for its neighbour's match.
std::uint64_t BytesEqual(std::uint64_t word, char c) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t x = word ^ (0x0101010101010101ULL * static_cast<unsigned char>(c));
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The first `most` fields of a line without escapes, as views; the rest of the line is only
// looked through for escapes (a newer version's further fields are ignored). False when the
// line holds an escape anywhere: the caller then unescapes and checks every field. Fields are a
// few bytes each, so the line is looked at eight bytes at a time, not a search per field.
bool SplitPlain(std::string_view line, size_t most, Fields &fields) {
    fields.clear();
    const char *const begin = line.data();
    size_t start = 0; // of the field being read
    for (size_t at = 0; at < line.size(); at += 8) {
        const std::uint64_t word = Word(begin + at, line.size() - at);
        if (BytesEqual(word, '\\') != 0)
            return false;
        for (std::uint64_t tabs = BytesEqual(word, '\t'); tabs != 0 && fields.size() < most;
             tabs &= tabs - 1) {
            const size_t tab = at + static_cast<size_t>(std::countr_zero(tabs)) / 8;
            fields.emplace_back(begin + start, tab - start);
            start = tab + 1;
        }
    }
    if (fields.size() < most)
        fields.emplace_back(begin + start, line.size() - start);
    return true;
}

// Every field of a line with escapes, unescaped; false for an escape the writer never makes,
// in any field, so that such a line is damaged whichever fields its kind reads.
bool SplitEscaped(std::string_view line, Fields &fields, std::deque<std::string> &scratch) {
    fields.clear();
    size_t escaped = 0;
    while (true) {
        const size_t tab = line.find('\t');
        const std::string_view raw = line.substr(0, tab);
        if (raw.find('\\') == std::string_view::npos) {
            fields.push_back(raw);
        } else {
            if (escaped == scratch.size())
                scratch.emplace_back();
            std::string &field = scratch[escaped++];
            if (!Unescape(raw, field))
                return false;
            fields.push_back(field);
        }
        if (tab == std::string_view::npos)
            return true;
        line.remove_prefix(tab + 1);
    }
}

// A number of up to nine digits (every count and duration a lesson writes), read without the
// general parse: it cannot overflow an int.
bool ToSmallNumber(std::string_view text, int *value) {
    constexpr size_t kMostDigits = 9;
    if (text.empty() || text.size() > kMostDigits)
        return false;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    *value = n;
    return true;
}

bool ToInt(std::string_view text, int *value) {
    if (ToSmallNumber(text, value))
        return true;
    const char *end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, *value);
    return error == std::errc{} && at == end && !text.empty();
}

// A count or a duration: never below zero.
bool ToCount(std::string_view text, int *value) {
    return ToInt(text, value) && *value >= 0;
}

// A number as the writer puts a speed, digits, a point and one digit ("24.0"), without the
// general parse: the digits make an integer of tenths, exact in a double, and that over ten
// rounds as the decimal itself does, so the value is the one from_chars gives.
bool ToTenths(std::string_view text, double *value) {
    constexpr size_t kMostDigits = 15; // below 2^53: every such integer is exact
    if (text.size() < 3 || text.size() > kMostDigits + 1 || text[text.size() - 2] != '.')
        return false;
    long long tenths = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == text.size() - 2)
            continue;
        if (text[i] < '0' || text[i] > '9')
            return false;
        tenths = tenths * 10 + (text[i] - '0');
    }
    *value = static_cast<double>(tenths) / 10.0;
    return true;
}

// A speed as a run can have one: a finite number from 0 to kLearnerFastest; "inf", "nan" and
// absurd values would break every figure drawn from it.
bool ToSpeed(std::string_view text, double *value) {
    if (!ToTenths(text, value)) {
        const char *end = text.data() + text.size();
        const auto [at, error] = std::from_chars(text.data(), end, *value);
        if (error != std::errc{} || at != end || text.empty())
            return false;
    }
    return std::isfinite(*value) && *value >= 0 && *value <= kLearnerFastest;
}

// Two short texts alike, compared in place: a history's kinds and times are a few bytes, where
// a library call would cost more than the comparison.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = a.size(); i-- > 0;) // times differ in their last digits first
        if (a[i] != b[i])
            return false;
    return true;
}

// The time of day of a time "....-..-..THH:MM:SSZ", in seconds since its midnight (86400 for a
// leap second's 23:59:60); false when it is not one.
bool ReadTimeOfDay(std::string_view text, int *seconds) {
    const auto digit = [&](size_t at) { return text[at] >= '0' && text[at] <= '9'; };
    if (text.size() != 20 || text[13] != ':' || text[16] != ':' || text[19] != 'Z' || !digit(11) ||
        !digit(12) || !digit(14) || !digit(15) || !digit(17) || !digit(18))
        return false;
    const int hour = (text[11] - '0') * 10 + (text[12] - '0');
    const int minute = (text[14] - '0') * 10 + (text[15] - '0');
    const int second = (text[17] - '0') * 10 + (text[18] - '0');
    if (hour > 23 || minute > 59 || second > 60)
        return false;
    *seconds = hour * 3600 + minute * 60 + second;
    return true;
}

// What the reader keeps from line to line: the time and the program of the last entry read.
// The entries of a run share its time, most lines fall on the day of the line before and name
// the same lesson: so a time is mostly compared, else only its time of day is read, and a
// program is converted once.
class HeadCache {
  public:
    bool Time(std::string_view text, std::int64_t *when) {
        if (haveDay_ && text.size() == kTimeLength &&
            std::memcmp(text.data(), last_, kTimeLength) == 0) { // the entries of one run
            *when = lastWhen_;
            return true;
        }
        int seconds = 0;
        if (haveDay_ && text.size() == kTimeLength &&
            std::memcmp(text.data(), last_, kDateLength) == 0 && ReadTimeOfDay(text, &seconds)) {
            *when = dayStart_ + seconds;
        } else {
            if (!LearnerParseTime(text, when) || !ReadTimeOfDay(text, &seconds))
                return false;
            // The day's start from the date itself: a leap second's 23:59:60 is the next day's
            // midnight, and must not carry the lines after it into that day.
            dayStart_ = *when - seconds;
            haveDay_ = true;
        }
        std::memcpy(last_, text.data(), kTimeLength);
        lastWhen_ = *when;
        return true;
    }

    void Program(std::string_view utf8, std::string *program) {
        if (!SameText(utf8, lastProgramUtf8_)) {
            lastProgramUtf8_.assign(utf8);
            lastProgram_ = LearnerUtf8ToBig5(utf8);
        }
        *program = lastProgram_;
    }

    // A run's text and pack, which repeat from run to run: converted once for a stretch of runs.
    void RunNames(std::string_view textUtf8, std::string_view packUtf8, LearnerRun &run) {
        if (textUtf8 != lastTextUtf8_) {
            lastTextUtf8_.assign(textUtf8);
            lastText_ = LearnerUtf8ToBig5(textUtf8);
        }
        if (packUtf8 != lastPackUtf8_) {
            lastPackUtf8_.assign(packUtf8);
            lastPack_ = LearnerUtf8ToBig5(packUtf8);
        }
        run.text = lastText_;
        run.pack = lastPack_;
    }

  private:
    static constexpr size_t kTimeLength = 20; // "2025-03-01T06:05:09Z"
    static constexpr size_t kDateLength = 11; // "2025-03-01T"
    bool haveDay_ = false;
    char last_[kTimeLength] = {}; // the last time read; its date is the day's
    std::int64_t lastWhen_ = 0;
    std::int64_t dayStart_ = 0;
    std::string lastProgramUtf8_, lastProgram_;
    std::string lastTextUtf8_, lastText_, lastPackUtf8_, lastPack_;
};

// The fields every entry starts with: kind, when, program (not read when program is null).
bool ReadHead(const Fields &f, HeadCache &cache, std::int64_t *when, std::string *program) {
    if (!cache.Time(f[1], when))
        return false;
    if (program != nullptr)
        cache.Program(f[2], program);
    return true;
}

bool ReadRun(const Fields &f, HeadCache &cache, const LearnerSink &sink) {
    LearnerRun run;
    if (f.size() < 9 || !ReadHead(f, cache, &run.when, &run.program) ||
        !ToCount(f[4], &run.seconds) || !ToCount(f[5], &run.right) || !ToCount(f[6], &run.misses) ||
        !ToSpeed(f[7], &run.speed))
        return false;
    if (!sink.figuresOnly)
        cache.RunNames(f[3], f[8], run);
    sink.run(std::move(run));
    return true;
}

bool ReadMiss(const Fields &f, HeadCache &cache, const LearnerSink &sink) {
    LearnerMiss miss;
    std::string *program = sink.figuresOnly ? nullptr : &miss.program;
    if (f.size() < 6 || !ReadHead(f, cache, &miss.when, program) || !ToInt(f[5], &miss.ms) ||
        f[3].empty())
        return false;
    miss.due = LearnerUtf8ToBig5(f[3]);
    if (!sink.figuresOnly)
        miss.typed = LearnerUtf8ToBig5(f[4]);
    sink.miss(std::move(miss));
    return true;
}

bool ReadAnswer(const Fields &f, HeadCache &cache, const LearnerSink &sink) {
    LearnerAnswer answer;
    if (f.size() < 9 || !ReadHead(f, cache, &answer.when, &answer.program) ||
        (f[6] != "right" && f[6] != "wrong") || !ToInt(f[7], &answer.ms) ||
        !ToInt(f[8], &answer.hints))
        return false;
    answer.item = LearnerUtf8ToBig5(f[3]);
    answer.expected = LearnerUtf8ToBig5(f[4]);
    answer.given = LearnerUtf8ToBig5(f[5]);
    answer.right = f[6] == "right";
    sink.answer(std::move(answer));
    return true;
}

bool ReadClean(const Fields &f, HeadCache &cache, const LearnerSink &sink) {
    LearnerClean clean;
    if (f.size() < 4 || !ReadHead(f, cache, &clean.when, &clean.program))
        return false;
    clean.characters = LearnerUtf8ToBig5(f[3]);
    sink.clean(std::move(clean));
    return true;
}

bool ReadState(const Fields &f, HeadCache &cache, const LearnerSink &sink) {
    LearnerState state;
    if (f.size() < 5 || !ReadHead(f, cache, &state.when, &state.program))
        return false;
    state.name = LearnerUtf8ToBig5(f[3]);
    state.value = LearnerUtf8ToBig5(f[4]);
    sink.state(std::move(state));
    return true;
}

bool ReadVersion(const Fields &f, LearnerHistory &h) {
    int version = 0;
    if (f.size() < 2 || !ToInt(f[1], &version) || version < 1)
        return false;
    h.version = std::max(h.version, version);
    return true;
}

struct Kind {
    std::string_view name;
    size_t fields; // the fields its entry reads; further ones are a newer version's
    bool (*read)(const Fields &, HeadCache &, const LearnerSink &);
    bool (*wanted)(const LearnerSink &);
};

constexpr Kind kKinds[] = {
    {"run", 9, ReadRun, [](const LearnerSink &s) { return static_cast<bool>(s.run); }},
    {"miss", 6, ReadMiss, [](const LearnerSink &s) { return static_cast<bool>(s.miss); }},
    {"answer", 9, ReadAnswer, [](const LearnerSink &s) { return static_cast<bool>(s.answer); }},
    {"clean", 4, ReadClean, [](const LearnerSink &s) { return static_cast<bool>(s.clean); }},
    {"state", 5, ReadState, [](const LearnerSink &s) { return static_cast<bool>(s.state); }},
};

// The kind a line starts with, its name followed by a tab or alone; nullptr for one this
// version does not know (or the version line).
const Kind *KindOf(std::string_view line) {
    for (const Kind &k : kKinds)
        if (line.size() >= k.name.size() &&
            (line.size() == k.name.size() || line[k.name.size()] == '\t') &&
            SameText(line.substr(0, k.name.size()), k.name))
            return &k;
    return nullptr;
}

// Reads lines into a sink and counts what it cannot read. One reader serves a whole scan: its
// fields and scratch are reused from line to line, so a line costs no allocation.
class LineReader {
  public:
    LineReader(const LearnerSink &sink, LearnerHistory &history) : sink_(sink), history_(history) {}

    // One line, without its line end.
    void Read(std::string_view line) {
        if (!line.empty() && line.back() == '\r') // a file saved by a Windows editor
            line.remove_suffix(1);
        // The mark alone on its line: the writer saw another's block while it was being written
        // and ended a line that was whole.
        if (line.empty() || line == kCutMark)
            return;
        const Kind *known = KindOf(line);
        // A kind the reader does not ask for is passed over unsplit.
        if (known != nullptr && !known->wanted(sink_))
            return;
        if (!Split(line, known != nullptr ? known->fields : 2)) {
            ++history_.damaged;
            return;
        }
        if (known != nullptr) {
            if (fields_.size() < 3 || !known->read(fields_, cache_, sink_))
                ++history_.damaged;
            return;
        }
        if (fields_[0] == kVersionTag) {
            if (!ReadVersion(fields_, history_))
                ++history_.damaged;
            return;
        }
        // A kind this version does not know: a newer program's, or damage.
        if (history_.version > kLearnerVersion)
            ++history_.notUnderstood;
        else
            ++history_.damaged;
    }

  private:
    // The line's first `most` fields, or all of them when the line holds an escape (rare): then
    // every field is checked, and a bad escape anywhere damages the line.
    bool Split(std::string_view line, size_t most) {
        return SplitPlain(line, most, fields_) || SplitEscaped(line, fields_, scratch_);
    }

    const LearnerSink &sink_;
    LearnerHistory &history_;
    HeadCache cache_;
    Fields fields_;
    std::deque<std::string> scratch_;
};

// The sink that keeps every entry.
LearnerSink KeepAll(LearnerEntries &h) {
    LearnerSink sink;
    sink.run = [&h](LearnerRun &&run) { h.runs.push_back(std::move(run)); };
    sink.miss = [&h](LearnerMiss &&miss) { h.misses.push_back(std::move(miss)); };
    sink.answer = [&h](LearnerAnswer &&answer) { h.answers.push_back(std::move(answer)); };
    sink.clean = [&h](LearnerClean &&clean) { h.cleans.push_back(std::move(clean)); };
    sink.state = [&h](LearnerState &&state) { h.states.push_back(std::move(state)); };
    return sink;
}

// An open file handle, closed when it goes out of scope.
class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (valid())
            CloseHandle(handle_);
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

// Whether the file's last byte ends a line; a file cut by a kill does not, and the next entry
// must then start on a line of its own.
bool EndsWithLineEnd(const std::string &path) {
    const HFILE file = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR)
        return true;
    char last = '\n';
    if (_llseek(file, -1, FILE_END) != HFILE_ERROR && _lread(file, &last, 1) != 1)
        last = '\n';
    _lclose(file);
    return last == '\n';
}

// Takes the part of a block a failed write left at the end of the file away again, so that a
// full disk leaves the file as it was. The append handle cannot cut the file: a second handle
// opened for writing does.
void CutWrittenPart(const std::string &path, HANDLE appended, DWORD written) {
    DWORD high = 0;
    const DWORD low = GetFileSize(appended, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return;
    const long long end = static_cast<long long>(static_cast<unsigned long long>(high) << 32 | low);
    const long long start = end - written;
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid() || start < 0)
        return;
    LONG startHigh = static_cast<LONG>(start >> 32);
    if (SetFilePointer(file.get(), static_cast<LONG>(start & 0xFFFFFFFF), &startHigh, FILE_BEGIN) ==
            INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        return;
    SetEndOfFile(file.get());
}

} // namespace

std::string LearnerFormatEntries(const LearnerEntries &e) {
    std::string out;
    for (const LearnerRun &r : e.runs) {
        PutHead(out, "run", r.when, r.program);
        PutField(out, r.text);
        PutNumber(out, r.seconds);
        PutNumber(out, r.right);
        PutNumber(out, r.misses);
        PutSpeed(out, r.speed);
        PutField(out, r.pack);
        out += '\n';
    }
    for (const LearnerMiss &m : e.misses) {
        PutHead(out, "miss", m.when, m.program);
        PutField(out, m.due);
        PutField(out, m.typed);
        PutNumber(out, m.ms);
        out += '\n';
    }
    for (const LearnerAnswer &a : e.answers) {
        PutHead(out, "answer", a.when, a.program);
        PutField(out, a.item);
        PutField(out, a.expected);
        PutField(out, a.given);
        PutField(out, a.right ? "right" : "wrong");
        PutNumber(out, a.ms);
        PutNumber(out, a.hints);
        out += '\n';
    }
    for (const LearnerClean &c : e.cleans) {
        PutHead(out, "clean", c.when, c.program);
        PutField(out, c.characters);
        out += '\n';
    }
    for (const LearnerState &s : e.states) {
        PutHead(out, "state", s.when, s.program);
        PutField(out, s.name);
        PutField(out, s.value);
        out += '\n';
    }
    return out;
}

void LearnerReadLine(std::string_view line, LearnerHistory &h) {
    const LearnerSink sink = KeepAll(h);
    LineReader(sink, h).Read(line);
}

BOOL LearnerAppend(const std::string &path, const LearnerEntries &entries) {
    const std::string lines = LearnerFormatEntries(entries);
    if (lines.empty())
        return TRUE;
    // FILE_APPEND_DATA alone: every write lands at the end of the file in one step.
    const FileHandle file(CreateFileA(path.c_str(), FILE_APPEND_DATA,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK)
        return FALSE;
    const DWORD size = GetFileSize(file.get(), nullptr);
    std::string block;
    if (size == 0) {
        // Two programs starting the file at once both write this line; it is read again harmlessly.
        block.append(kVersionTag).append("\t").append(std::to_string(kLearnerVersion)).append("\n");
    } else if (size != INVALID_FILE_SIZE && !EndsWithLineEnd(path)) {
        // A line cut short is ended with a mark no writer makes, so it reads as damaged
        // however much of it was left.
        block.append(kCutMark).push_back('\n');
    }
    block += lines;
    DWORD written = 0;
    if (WriteFile(file.get(), block.data(), static_cast<DWORD>(block.size()), &written, nullptr) &&
        written == block.size())
        return TRUE;
    if (written > 0)
        CutWrittenPart(path, file.get(), written);
    return FALSE;
}

LearnerHistory LearnerScan(const std::string &path, const LearnerSink &sink) {
    LearnerHistory history;
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        history.readFailed = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
        return history;
    }
    // A device or a pipe at the history's name (a link to /dev/zero, a FIFO) is no history.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        history.readFailed = TRUE;
        return history;
    }
    // Read in blocks: a line stays in the buffer until its line end has come, and a line longer
    // than kLearnerLongestLine is passed over to its end and counted, never kept. The buffer
    // starts small and grows, while a line needs it, to one longest line and a block.
    constexpr size_t kBlock = 1 << 16;
    std::string buffer(kBlock, '\0');
    size_t start = 0, end = 0;
    bool passingOver = false; // inside a line too long for the buffer
    LineReader reader(sink, history);
    while (true) {
        if (start > 0) {
            std::memmove(buffer.data(), buffer.data() + start, end - start);
            end -= start;
            start = 0;
        }
        if (end == buffer.size() && buffer.size() < kLearnerLongestLine + kBlock) {
            buffer.resize(std::min(buffer.size() * 2, kLearnerLongestLine + kBlock));
        } else if (end == buffer.size()) { // one line fills the whole buffer
            if (!passingOver)
                ++history.damaged;
            passingOver = true;
            end = 0;
        }
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer.data() + end, static_cast<DWORD>(buffer.size() - end),
                      &got, nullptr)) {
            history = LearnerHistory{};
            history.readFailed = TRUE;
            return history;
        }
        if (got == 0)
            break;
        const size_t scanned = end;
        end += got;
        for (size_t from = scanned;;) {
            const void *found = std::memchr(buffer.data() + from, '\n', end - from);
            if (found == nullptr)
                break;
            const size_t lineEnd =
                static_cast<size_t>(static_cast<const char *>(found) - buffer.data());
            const std::string_view line(buffer.data() + start, lineEnd - start);
            if (passingOver)
                passingOver = false;
            else if (line.size() > kLearnerLongestLine)
                ++history.damaged;
            else
                reader.Read(line);
            start = from = lineEnd + 1;
        }
    }
    // A last line without its line end is one a kill cut short: never trusted.
    if (!passingOver && end > start)
        ++history.damaged;
    history.found = true;
    return history;
}

LearnerHistory LearnerRead(const std::string &path) {
    LearnerEntries entries;
    LearnerHistory history = LearnerScan(path, KeepAll(entries));
    if (!history.readFailed)
        static_cast<LearnerEntries &>(history) = std::move(entries);
    return history;
}
