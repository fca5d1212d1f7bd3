/*
 * Works out month-club membership dates: month arithmetic, the end that a club's length gives, and
 * whether a membership is in force, held, ended or current. These tests work on MembershipDates,
 * filled from an orvlcust record, and take the day as an argument instead of reading a clock. Only
 * the last two functions read the store: one customer's rows are fetched, reduced to their rule
 * fields and folded into a SecondaryEnd. Empty dates carry meaning throughout, as they sort before
 * every real date and an empty end means open ended.
 */
#include "clubs/month_club_membership_rules.h"

#include <algorithm>
#include <memory>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/store/value.h"

namespace quorvane::clubs {

using platform::Date;
using platform::Value;

namespace {

// Bounds for building a Date, wider than the 1900 to 2099 that the membership screen's constants
// of the same names allow.
constexpr int64_t kFirstYear = 1;
constexpr int64_t kLastYear = 9999;

bool valid(MonthYear month) {
    return month.month >= 1 && month.month <= 12 && month.year >= kFirstYear &&
           month.year <= kLastYear;
}

Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

}  // namespace

Date firstDayOf(MonthYear month) {
    // Tested before the casts to int, so an out-of-range month or year never reaches them or Date.
    if (!valid(month)) {
        return Date();
    }
    return Date(static_cast<int>(month.year), static_cast<int>(month.month), 1);
}

Date lastDayOf(MonthYear month) {
    if (!valid(month)) {
        return Date();
    }
    const int year = static_cast<int>(month.year);
    const int m = static_cast<int>(month.month);
    return Date(year, m, Date::daysInMonth(year, m));
}

MonthYear monthOf(Date date) {
    if (date.isEmpty()) {
        return {};
    }
    return {date.month(), date.year()};
}

MonthYear monthsAfter(MonthYear month, int64_t months) {
    // Months counted from January of year 0, so that a sum below zero still splits right.
    const int64_t total = month.year * 12 + (month.month - 1) + months;
    // Integer division truncates toward zero, so a negative total is shifted by 11 to round down.
    // One month before 1/2024 gives total 24287, year 2023 and month 24287 - 24276 + 1 = 12; a
    // total of -1 gives month 12 of year -1.
    const int64_t year = total >= 0 ? total / 12 : (total - 11) / 12;
    return {total - year * 12 + 1, year};
}

MonthYear endMonthFor(MonthYear start, int64_t nummonths) {
    if (nummonths <= 0) {
        return {};
    }
    // The start month counts as the first one: 3/2024 with 12 months ends in 2/2025.
    return monthsAfter(start, nummonths - 1);
}

Date proposedEnd(Date start, int64_t nummonths) {
    if (start.isEmpty() || nummonths <= 0) {
        return Date();
    }
    // The day of the start plays no part: 15 March 2024 with 12 months ends on 28 February 2025.
    return lastDayOf(endMonthFor(monthOf(start), nummonths));
}

MembershipDates MembershipDates::of(const platform::Record& row) {
    MembershipDates dates;
    const std::string status = platform::alltrim(platform::textOf(row.get("ocodr_st")));
    // front() needs a non-empty string; a blank status stays ' ', which equals none of the status
    // constants.
    dates.status = status.empty() ? ' ' : status.front();
    dates.secondary = platform::logicalOf(row.get("secondary"));
    dates.start = dateOf(row.get("oc_start"));
    dates.end = dateOf(row.get("oc_end"));
    dates.onhold = platform::logicalOf(row.get("onhold"));
    dates.holdStart = dateOf(row.get("ochold_st"));
    dates.holdEnd = dateOf(row.get("ochold_end"));
    return dates;
}

bool inForceOn(const MembershipDates& membership, Date day) {
    return membership.status == kMembershipActive && membership.start <= day &&
           (membership.end.isEmpty() || membership.end >= day);
}

bool inForceOn(const platform::Record& row, Date day) {
    return inForceOn(MembershipDates::of(row), day);
}

bool heldOn(const MembershipDates& membership, Date day) {
    // An empty hold start sorts before every day, so the hold then covers each day up to its end.
    return membership.onhold && membership.holdStart <= day && day <= membership.holdEnd;
}

bool heldOn(const platform::Record& row, Date day) {
    return heldOn(MembershipDates::of(row), day);
}

bool endRuleApplies(const MembershipDates& membership, Date today) {
    // On its end date a membership meets this test and inForceOn alike, while isCurrentPrimary
    // already rejects it.
    return membership.status == kMembershipActive && !membership.end.isEmpty() &&
           membership.end <= today;
}

bool isCurrentPrimary(const MembershipDates& membership, Date today) {
    return membership.status == kMembershipActive && !membership.secondary &&
           membership.start <= today && (membership.end.isEmpty() || membership.end > today);
}

SecondaryEnd secondaryEndFrom(const std::vector<MembershipDates>& memberships, Date today) {
    SecondaryEnd result;
    bool openEnded = false;
    for (const MembershipDates& membership : memberships) {
        if (!isCurrentPrimary(membership, today)) {
            continue;
        }
        ++result.primaries;
        if (membership.end.isEmpty()) {
            openEnded = true;
        } else {
            // The end starts out empty, so the first dated membership replaces it and later ones
            // only move it forward.
            result.end = std::max(result.end, membership.end);
        }
    }
    // Applied after the loop, so one open-ended primary outweighs dated ones in whatever order
    // they came.
    if (openEnded) {
        result.end = Date();
    }
    return result;
}

std::vector<platform::Record> membershipsOf(core::Session& session, int64_t custnum) {
    std::vector<platform::Record> rows;
    std::unique_ptr<platform::Table> table =
        core::openDataSetApart(session, "orvlcust", "_rules", "ocnum");
    // A table that does not open gives the same empty list as a customer without memberships;
    // secondaryEndOf then counts 0 primaries.
    if (!table) {
        return rows;
    }
    table->setFilter(
        platform::TableFilter{{{"custnum", platform::Comparison::Equal, Value(custnum)}}});
    for (table->goTop(); !table->eof(); table->skip()) {
        rows.push_back(table->record());
    }
    // Callers rely on this order: the membership viewer takes the last row as the newest.
    std::stable_sort(
        rows.begin(), rows.end(), [](const platform::Record& a, const platform::Record& b) {
            return platform::integerOf(a.get("ocnum")) < platform::integerOf(b.get("ocnum"));
        });
    return rows;
}

SecondaryEnd secondaryEndOf(core::Session& session, int64_t custnum, Date today) {
    std::vector<MembershipDates> dates;
    for (const platform::Record& row : membershipsOf(session, custnum)) {
        dates.push_back(MembershipDates::of(row));
    }
    return secondaryEndFrom(dates, today);
}

}  // namespace quorvane::clubs
