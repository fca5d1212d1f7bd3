#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "clubs/month_club_orders.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"

namespace quorvane::testing {

/// One data-set row: its table and its fields.
using MonthClubRow = std::pair<std::string, std::vector<std::pair<std::string, platform::Value>>>;

/// The day the month's batches are processed, and the month's cut-off.
inline const platform::Date kProcessDay(2024, 3, 5);
inline const platform::Date kCutoff(2024, 3, 15);
inline constexpr int64_t kMonth = 7;
inline constexpr int64_t kClub = 3;

/// The club month as the club-month screen hands it to the processing screen.
inline clubs::ClubMonth teaClubMonth() {
    return clubs::ClubMonth{.ocordernum = kMonth,
                            .orvlnum = kClub,
                            .orvlname = "Tea Club",
                            .ocmonth = "March",
                            .ocyear = 2024,
                            .cutoff = kCutoff};
}

/// Club 3 "Tea Club" with month 7 (March 2024, cut-off 03/15/2024, ship method 2) of three
/// lines: TEA 1 × 4.50 taxed, MUG 2 × 2.25 untaxed, CAP 1 × 7.00 taxed (16.00, 11.50 taxed).
/// Eight customers and nine memberships:
///   1 Ann Able, NY, card: in force.
///   2 Bob Best, NY: on hold 03/10-03/20, which holds the cut-off: left out.
///   3 Cal Cole, CA: on hold 04/01-04/30, outside the cut-off: in.
///   4 Dee Dunn, NY: ended 02/29/2024: left out.
///   5 Eve Eads, NY: pays by check, with a card on file.
///   6 Fay Ford, NY: two memberships of the club (16 and 17): two orders.
///   7 Gus Gray, NV: card expired 05/23: renewed to 05/24.
///   8 Hal Hunt, ships to FL: already has an unpaid order of the month (batch 1, order 5001),
///     so a new batch only reprocesses it.
inline std::vector<MonthClubRow> monthClubRows(bool zeroValue = false) {
    using platform::Date;
    using platform::Decimal;
    using platform::Value;
    const auto num = [](int64_t n) { return Value(n); };
    const auto money = [](const char* text) { return Value(Decimal::parseOrThrow(text)); };
    std::vector<MonthClubRow> rows = {
        {"salestax", {{"txstate", Value("CA")}, {"txrate", money("8.250")}}},
        {"salestax", {{"txstate", Value("FL")}, {"txrate", money("6.000")}}},
        {"salestax", {{"txstate", Value("NY")}, {"txrate", money("4.000")}}},
        {"orvello",
         {{"orvlnum", num(kClub)},
          {"orvlname", Value("Tea Club")},
          {"nummonths", num(12)},
          {"active", Value(true)}}},
        {"ocords",
         {{"ocordernum", num(kMonth)},
          {"orvlnum", num(kClub)},
          {"orvlname", Value("Tea Club")},
          {"ocmonth", Value("March")},
          {"ocmonthno", num(3)},
          {"ocyear", num(2024)},
          {"oclastdate", Value(kCutoff)},
          {"ocbatchcnt", num(0)},
          {"shipvia", num(2)},
          {"crzeroval", Value(zeroValue)}}},
        {"ocitems",
         {{"ocordernum", num(kMonth)},
          {"ocitemnum", num(1)},
          {"item", Value("TEA")},
          {"quanto", num(1)},
          {"it_unlist", money("4.50")},
          {"taxable", Value(true)}}},
        {"ocitems",
         {{"ocordernum", num(kMonth)},
          {"ocitemnum", num(2)},
          {"item", Value("MUG")},
          {"quanto", num(2)},
          {"it_unlist", money("2.25")},
          {"taxable", Value(false)}}},
        {"ocitems",
         {{"ocordernum", num(kMonth)},
          {"ocitemnum", num(3)},
          {"item", Value("CAP")},
          {"quanto", num(1)},
          {"it_unlist", money("7.00")},
          {"taxable", Value(true)}}},
    };
    for (const char* item : {"TEA", "MUG", "CAP"}) {
        rows.push_back({"skus",
                        {{"item", Value(item)},
                         {"sku", Value(item)},
                         {"desc", Value(std::string(item) + " of the month")},
                         {"active", Value(true)}}});
    }
    struct Customer {
        int64_t custnum;
        const char* first;
        const char* last;
        const char* state;
        const char* exp;
    };
    const Customer customers[] = {{1, "Ann", "Able", "NY", "12/30"}, {2, "Bob", "Best", "NY", ""},
                                  {3, "Cal", "Cole", "CA", ""},      {4, "Dee", "Dunn", "NY", ""},
                                  {5, "Eve", "Eads", "NY", "11/29"}, {6, "Fay", "Ford", "NY", ""},
                                  {7, "Gus", "Gray", "NV", "05/23"}, {8, "Hal", "Hunt", "FL", ""}};
    for (const Customer& c : customers) {
        rows.push_back({"cust",
                        {{"custnum", num(c.custnum)},
                         {"firstname", Value(c.first)},
                         {"lastname", Value(c.last)},
                         {"addr", Value(std::to_string(c.custnum) + " Main St")},
                         {"city", Value("Springfield")},
                         {"state", Value(c.state)},
                         {"zipcode", Value("1000" + std::to_string(c.custnum))},
                         {"phone", Value("555-010" + std::to_string(c.custnum))},
                         {"cardtype", Value("V")},
                         {"exp", Value(c.exp)}}});
    }
    struct Membership {
        int64_t ocnum;
        int64_t custnum;
        const char* mop;
        const char* shipst;
        Date holdStart;
        Date holdEnd;
        Date end;
    };
    const Membership memberships[] = {
        {11, 1, "R", "NY", {}, {}, {}},
        {12, 2, "R", "NY", Date(2024, 3, 10), Date(2024, 3, 20), {}},
        {13, 3, "R", "CA", Date(2024, 4, 1), Date(2024, 4, 30), {}},
        {14, 4, "R", "NY", {}, {}, Date(2024, 2, 29)},
        {15, 5, "C", "NY", {}, {}, {}},
        {16, 6, "R", "NY", {}, {}, {}},
        {17, 6, "R", "NY", {}, {}, {}},
        {18, 7, "R", "NV", {}, {}, {}},
        {19, 8, "R", "FL", {}, {}, {}},
    };
    for (const Membership& m : memberships) {
        rows.push_back({"orvlcust",
                        {{"ocnum", num(m.ocnum)},
                         {"custnum", num(m.custnum)},
                         {"orvlnum", num(kClub)},
                         {"oc_start", Value(Date(2023, 6, 1))},
                         {"oc_end", Value(m.end)},
                         {"ocodr_st", Value("A")},
                         {"ocmop", Value(m.mop)},
                         {"ocshipst", Value(m.shipst)},
                         {"onhold", Value(!m.holdStart.isEmpty())},
                         {"ochold_st", Value(m.holdStart)},
                         {"ochold_end", Value(m.holdEnd)}}});
    }
    // Member 8's unpaid order of batch 1, its lines and its payment.
    rows.push_back({"orders",
                    {{"ordernum", num(5001)},
                     {"custnum", num(8)},
                     {"odr_date", Value(Date(2024, 3, 1))},
                     {"odr_status", Value("A")},
                     {"odr_type", Value(zeroValue ? "Z" : "S")},
                     {"ocordernum", num(kMonth)},
                     {"ocbatchnum", num(1)},
                     {"conclubnum", num(19)},
                     {"taxstate", Value("FL")},
                     {"mop", Value("C")},
                     {"advert", Value("CLUB")},
                     {"paynum", num(7001)}}});
    rows.push_back({"items",
                    {{"itemnum", num(9001)},
                     {"ordernum", num(5001)},
                     {"item", Value("TEA")},
                     {"quanto", num(2)},
                     {"it_unlist", money("4.50")},
                     {"taxable", Value(true)}}});
    rows.push_back({"payments", {{"paynum", num(7001)}, {"paymop", Value("C")}}});
    return rows;
}

}  // namespace quorvane::testing
