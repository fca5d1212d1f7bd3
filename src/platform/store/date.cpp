/*
 * Converts calendar dates to a running day number and back, and reads and writes them as text. A
 * Date holds just that number, so day arithmetic works on one integer while year, month and day
 * are worked out again on request. Number 0 is the empty date, and day 1 is folded into it both by
 * the constructor and by fromDayNumber. The parsers check the shape of the text, leave the
 * calendar check to the constructor and turn its exception into nullopt. DateTime adds the seconds
 * since midnight.
 */
#include "platform/store/date.h"

#include <cstdio>
#include <stdexcept>

namespace quorvane::platform {
namespace {

// Days from civil, after H. Hinnant's algorithm, shifted so 0001-01-01 is day 1.
int64_t civilToDays(int y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end, where it shifts no later month.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days since 1 March: five months from March take 153 days, and the +2 makes the division fall
    // on the true month starts. 0001-03-01 gives doy 0 and doe 365, hence day 365 - 306 + 1 = 60.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306 + 1;  // 0000-03-01 is era start; 0001-01-01 -> 1
}

// Undoes civilToDays step by step: day 60 gives z = 365, yoe = 1, doy = 0, mp = 0 and so
// 0001-03-01.
void daysToCivil(int64_t days, int& y, int& m, int& d) {
    int64_t z = days - 1 + 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out the leap days so that 365 divides evenly. The last term matters on
    // day 146096 alone, the leap day that closes an era, which would otherwise count as year 400
    // instead of 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool allDigits(std::string_view s) {
    for (char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    // Empty text is refused here, so a missing part such as the day in "1//2024" fails to parse
    // instead of reading as 0.
    return !s.empty();
}

// Expects text that allDigits has accepted; it checks nothing itself.
int toInt(std::string_view s) {
    int v = 0;
    for (char c : s) {
        v = v * 10 + (c - '0');
    }
    return v;
}

bool blank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

// The month must be 1 to 12, since it indexes the table. 1900 has 28 days in February, 2000 has
// 29.
int Date::daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[month - 1];
}

Date::Date(int year, int month, int day) {
    // The month is tested before daysInMonth is called, which relies on it being in range.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month)) {
        throw std::invalid_argument("no such date");
    }
    m_days = civilToDays(year, month, day);
    if (m_days == 1) {
        // 0001-01-01 is the stored form of the empty date; it cannot be a real date.
        m_days = 0;
    }
}

// A number of 1 or less gives the empty date, so arithmetic that runs back past the calendar's
// start ends up empty and does not throw.
Date Date::fromDayNumber(int64_t days) {
    Date d;
    d.m_days = days <= 1 ? 0 : days;
    return d;
}

std::optional<Date> Date::parseIso(std::string_view text) {
    if (blank(text)) {
        return Date();
    }
    // Just the first ten characters are read; whatever follows them, such as a time, is ignored.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    auto y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
    if (!allDigits(y) || !allDigits(m) || !allDigits(d)) {
        return std::nullopt;
    }
    try {
        return Date(toInt(y), toInt(m), toInt(d));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::optional<Date> Date::parseDtos(std::string_view text) {
    if (blank(text)) {
        return Date();
    }
    if (text.size() != 8 || !allDigits(text)) {
        return std::nullopt;
    }
    try {
        return Date(toInt(text.substr(0, 4)), toInt(text.substr(4, 2)), toInt(text.substr(6, 2)));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::optional<Date> Date::parseMdy(std::string_view text) {
    if (blank(text) || text == "  /  /    " || text == "  /  /  ") {
        return Date();
    }
    size_t s1 = text.find('/');
    size_t s2 = s1 == std::string_view::npos ? s1 : text.find('/', s1 + 1);
    if (s2 == std::string_view::npos) {
        return std::nullopt;
    }
    // Month and day may have one digit or two, so "1/5/24" is read as 2024-01-05. A third slash
    // lands in the year part and fails the digit test.
    auto m = text.substr(0, s1), d = text.substr(s1 + 1, s2 - s1 - 1), y = text.substr(s2 + 1);
    if (!allDigits(m) || !allDigits(d) || !allDigits(y) || (y.size() != 2 && y.size() != 4)) {
        return std::nullopt;
    }
    int year = toInt(y);
    if (y.size() == 2) {
        // 49 becomes 2049 and 50 becomes 1950.
        year += year < 50 ? 2000 : 1900;
    }
    try {
        return Date(year, toInt(m), toInt(d));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

int Date::year() const {
    int y, m, d;
    daysToCivil(m_days, y, m, d);
    return isEmpty() ? 0 : y;
}

int Date::month() const {
    int y, m, d;
    daysToCivil(m_days, y, m, d);
    return isEmpty() ? 0 : m;
}

int Date::day() const {
    int y, m, d;
    daysToCivil(m_days, y, m, d);
    return isEmpty() ? 0 : d;
}

int Date::dayOfWeek() const {
    if (isEmpty()) {
        return 0;
    }
    // 0001-01-01 (day 1) was a Monday.
    return static_cast<int>((m_days % 7 + 7) % 7) + 1;
}

// An empty date stays empty whatever is added; without the test, 0 + n would turn into a real
// date.
Date Date::addDays(int64_t n) const {
    if (isEmpty()) {
        return *this;
    }
    return fromDayNumber(m_days + n);
}

Date Date::addMonths(int n) const {
    if (isEmpty()) {
        return *this;
    }
    // Months are counted from 0 here so that division and remainder split year and month:
    // 2024-01-31 plus 1 gives 24289, which is year 2024, month 2, and the day is then cut to 29. A
    // result past year 9999 throws from the constructor.
    int total = year() * 12 + (month() - 1) + n;
    int y = total / 12, m = total % 12 + 1;
    int d = day();
    if (d > daysInMonth(y, m)) {
        d = daysInMonth(y, m);
    }
    return Date(y, m, d);
}

std::string Date::toIso() const {
    if (isEmpty()) {
        return "0001-01-01";
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year(), month(), day());
    return buf;
}

std::string Date::toDtos() const {
    if (isEmpty()) {
        return "        ";
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", year(), month(), day());
    return buf;
}

std::string Date::toMdy() const {
    if (isEmpty()) {
        return "  /  /    ";
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", month(), day(), year());
    return buf;
}

DateTime::DateTime(Date date, int hour, int minute, int second) : m_date(date) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw std::invalid_argument("no such time");
    }
    // The time is range-checked even for an empty date, but then dropped, so empty values compare
    // equal.
    m_seconds = date.isEmpty() ? 0 : hour * 3600 + minute * 60 + second;
}

std::optional<DateTime> DateTime::parseIso(std::string_view text) {
    if (blank(text)) {
        return DateTime();
    }
    auto date = Date::parseIso(text.substr(0, std::min<size_t>(10, text.size())));
    if (!date) {
        return std::nullopt;
    }
    if (text.size() == 10) {
        return DateTime(*date, 0, 0, 0);
    }
    // A date followed by an incomplete time is refused, while text after the seconds, such as a
    // fraction, is ignored.
    if (text.size() < 19 || (text[10] != ' ' && text[10] != 'T') || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    auto h = text.substr(11, 2), mi = text.substr(14, 2), s = text.substr(17, 2);
    if (!allDigits(h) || !allDigits(mi) || !allDigits(s)) {
        return std::nullopt;
    }
    try {
        return DateTime(*date, toInt(h), toInt(mi), toInt(s));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

DateTime DateTime::addSeconds(int64_t n) const {
    if (isEmpty()) {
        return *this;
    }
    // The whole day number goes into the total, so the quotient is the new day number: 23:59:30
    // plus 45 seconds gives 86415 within the day, which is the next day at 00:00:15.
    int64_t total = m_date.dayNumber() * 86400 + m_seconds + n;
    DateTime r;
    r.m_date = Date::fromDayNumber(total / 86400);
    r.m_seconds = static_cast<int>(total % 86400);
    return r;
}

std::string DateTime::timeText() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour(), minute(), second());
    return buf;
}

std::string DateTime::toIso() const {
    if (isEmpty()) {
        return "0001-01-01 00:00:00";
    }
    return m_date.toIso() + " " + timeText();
}

// An empty value keeps the blank date picture, followed by 00:00:00.
std::string DateTime::toMdy() const {
    return m_date.toMdy() + " " + timeText();
}

}  // namespace quorvane::platform
