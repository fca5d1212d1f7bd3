#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::platform {

/// A calendar date with an empty value, as an xBase date: empty sorts below every date.
class Date {
public:
    constexpr Date() = default;  // empty
    /// Throws std::invalid_argument for a day that does not exist.
    Date(int year, int month, int day);

    static Date fromDayNumber(int64_t days);  // days since 0001-01-01 (day 1)
    /// "YYYY-MM-DD"; "" and "0001-01-01" give the empty date; nullopt on bad text.
    static std::optional<Date> parseIso(std::string_view text);
    /// "YYYYMMDD" as dtos() writes it; eight blanks or "" give the empty date.
    static std::optional<Date> parseDtos(std::string_view text);
    /// "MM/DD/YYYY" (a two-digit year is read in the century window below 50 = 20yy).
    static std::optional<Date> parseMdy(std::string_view text);

    bool isEmpty() const { return m_days == 0; }
    int year() const;
    int month() const;
    int day() const;
    /// 1 = Sunday ... 7 = Saturday, as xBase dow().
    int dayOfWeek() const;
    int64_t dayNumber() const { return m_days; }

    Date addDays(int64_t n) const;
    /// Same day n months on, cut to the month's last day (xBase gomonth()).
    Date addMonths(int n) const;
    static int daysInMonth(int year, int month);

    /// "YYYY-MM-DD"; the empty date as "0001-01-01" (the stored form).
    std::string toIso() const;
    /// "YYYYMMDD"; the empty date as eight blanks.
    std::string toDtos() const;
    /// "MM/DD/YYYY"; the empty date as "  /  /    ".
    std::string toMdy() const;

    friend constexpr auto operator<=>(Date a, Date b) = default;
    friend constexpr bool operator==(Date a, Date b) = default;

private:
    int64_t m_days = 0;
};

/// A date and a time of day to the second, with an empty value.
class DateTime {
public:
    constexpr DateTime() = default;  // empty
    DateTime(Date date, int hour, int minute, int second);

    /// "YYYY-MM-DD HH:MM:SS" or with 'T'; "" and the year-1 empty form give empty.
    static std::optional<DateTime> parseIso(std::string_view text);

    bool isEmpty() const { return m_date.isEmpty(); }
    Date date() const { return m_date; }
    int hour() const { return m_seconds / 3600; }
    int minute() const { return m_seconds / 60 % 60; }
    int second() const { return m_seconds % 60; }
    int secondsOfDay() const { return m_seconds; }

    DateTime addSeconds(int64_t n) const;

    /// "YYYY-MM-DD HH:MM:SS"; empty as "0001-01-01 00:00:00" (the stored form).
    std::string toIso() const;
    /// "MM/DD/YYYY HH:MM:SS" (24-hour).
    std::string toMdy() const;
    /// "HH:MM:SS".
    std::string timeText() const;

    friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) = default;
    friend constexpr bool operator==(const DateTime& a, const DateTime& b) = default;

private:
    Date m_date;
    int m_seconds = 0;
};

}  // namespace quorvane::platform
