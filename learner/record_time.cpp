// record_time.cpp - the record's clock and its ISO 8601 times in UTC.

#include "learner.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace {

// Days since 1970-01-01 of a civil date, and back (the proleptic Gregorian calendar, by eras
// of 400 years, after Howard Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t *y, int *m, int *d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = yoe + era * 400 + (*m <= 2 ? 1 : 0);
}

// The decimal digits at text[at] .. text[at + digits - 1] (at most 4, so no overflow); false
// when one is not a digit.
bool Number(std::string_view text, size_t at, size_t digits, int *value) {
    if (at + digits > text.size())
        return false;
    int n = 0;
    for (size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        n = n * 10 + (text[i] - '0');
    }
    *value = n;
    return true;
}

} // namespace

std::string LearnerFormatTime(std::int64_t when) {
    std::int64_t days = when / 86400;
    std::int64_t rest = when % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    CivilFromDays(days, &year, &month, &day);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ",
                  static_cast<long long>(year), month, day, static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return text;
}

std::string LearnerShortDate(std::int64_t when, int offset) {
    const std::int64_t local = when + offset;
    const std::int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    CivilFromDays(days, &year, &month, &day);
    char text[16];
    std::snprintf(text, sizeof text, "%d/%d", month, day);
    return text;
}

bool LearnerParseTime(std::string_view text, std::int64_t *when) {
    // Exactly "YYYY-MM-DDTHH:MM:SSZ".
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return false;
    if (!Number(text, 0, 4, &year) || !Number(text, 5, 2, &month) || !Number(text, 8, 2, &day) ||
        !Number(text, 11, 2, &hour) || !Number(text, 14, 2, &minute) ||
        !Number(text, 17, 2, &second))
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0)) // 31 April and the like
        return false;
    const std::int64_t days = DaysFromCivil(year, month, day);
    *when = days * 86400 + hour * 3600 + minute * 60 + second;
    return true;
}

std::int64_t LearnerNow() {
    return static_cast<std::int64_t>(std::time(nullptr));
}
