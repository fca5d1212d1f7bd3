#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/record.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::clubs {

/// The statuses of a month-club membership (`orvlcust.ocodr_st`).
inline constexpr char kMembershipActive = 'A';
inline constexpr char kMembershipOnHold = 'H';
inline constexpr char kMembershipCancelled = 'D';
inline constexpr char kMembershipTransferred = 'T';

/// A calendar month: month 1 to 12 of a year.
struct MonthYear {
    int64_t month = 0;
    int64_t year = 0;
    friend bool operator==(const MonthYear&, const MonthYear&) = default;
};

/// The first day of a month; empty for a month outside 1 to 12 or a year outside 1 to 9999.
[[nodiscard]] platform::Date firstDayOf(MonthYear month);
/// The last day of a month (28 or 29 February by the year); empty as firstDayOf.
[[nodiscard]] platform::Date lastDayOf(MonthYear month);
/// The month a date lies in; 0/0 for an empty date.
[[nodiscard]] MonthYear monthOf(platform::Date date);
/// The month `months` after `month` (negative: before), across years.
[[nodiscard]] MonthYear monthsAfter(MonthYear month, int64_t months);
/// The end month a club of `nummonths` months gives a membership started in `start`:
/// start + nummonths - 1; 0/0 for an open-ended club (`nummonths` 0 or less).
[[nodiscard]] MonthYear endMonthFor(MonthYear start, int64_t nummonths);
/// `oc_end` of a membership started on `start` in a club of `nummonths` months: the last day
/// of its end month; empty for an open-ended club, an empty start, or an end past year 9999.
[[nodiscard]] platform::Date proposedEnd(platform::Date start, int64_t nummonths);

/// The fields of one `orvlcust` row that the membership rules read.
struct MembershipDates {
    char status = ' ';
    bool secondary = false;
    platform::Date start;  // `oc_start`; empty counts as before every date
    platform::Date end;    // `oc_end`; empty = open ended
    bool onhold = false;
    platform::Date holdStart;
    platform::Date holdEnd;

    /// The rule fields of an `orvlcust` record (a row or a screen's memory copy).
    static MembershipDates of(const platform::Record& row);
};

/// In force on `day`: status "A", started on or before the day, and not ended before it
/// (an empty end never ends). "H" is not in force: club months take "A" only.
[[nodiscard]] bool inForceOn(const MembershipDates& membership, platform::Date day);
[[nodiscard]] bool inForceOn(const platform::Record& row, platform::Date day);

/// Held on `day`: `onhold` set and the day from the hold start to the hold end, both
/// included. The hold dates count for nothing while `onhold` is clear; an empty hold end
/// holds no day (no day lies on or before it).
[[nodiscard]] bool heldOn(const MembershipDates& membership, platform::Date day);
[[nodiscard]] bool heldOn(const platform::Record& row, platform::Date day);

/// The end rule of the membership screen: status "A" with an end of `today` or earlier is
/// shown, and then stored, as cancelled ("D").
[[nodiscard]] bool endRuleApplies(const MembershipDates& membership, platform::Date today);

/// A current primary membership on `today`: status "A", not secondary, started on or before
/// today, and open ended or ending after today (a membership ending today is not current).
[[nodiscard]] bool isCurrentPrimary(const MembershipDates& membership, platform::Date today);

/// What a secondary membership takes from the customer's current primary memberships.
struct SecondaryEnd {
    /// How many current primary memberships the customer holds; 0 refuses a secondary club.
    int64_t primaries = 0;
    /// Empty when any current primary membership is open ended (or there is none), else the
    /// latest `oc_end` among them.
    platform::Date end;
};

/// The secondary end from one customer's memberships (of any status and kind).
[[nodiscard]] SecondaryEnd secondaryEndFrom(const std::vector<MembershipDates>& memberships,
                                            platform::Date today);

/// The secondary end of customer `custnum` from the data set's `orvlcust`, read apart from
/// the session's work areas.
[[nodiscard]] SecondaryEnd secondaryEndOf(core::Session& session, int64_t custnum,
                                          platform::Date today);

/// Every `orvlcust` row of customer `custnum`, in membership-number order, read apart from
/// the session's work areas.
[[nodiscard]] std::vector<platform::Record> membershipsOf(core::Session& session, int64_t custnum);

}  // namespace quorvane::clubs
