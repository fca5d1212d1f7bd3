/*
 * Builds work tables of club memberships with a single SQL select each, then finishes the rows in
 * memory. Both selection builds take the same path: the tables are opened, a select list gathers
 * column expressions with their bound values, `selectInto` replaces the shared area, and
 * `completeRows` fills in what the select left as placeholders. The pended list shares the
 * conditions of a due membership but needs no finishing, and the earliest due date is a plain
 * query without a work table. Throughout, columns must be added in the layout's field order, and
 * values in the order of their question marks.
 */
#include "clubs/club_selection.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::clubs {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kRedoSelectionLayout = "club_srchtemp_redo";
constexpr std::string_view kIndexingText = "Indexing Temp table...";

// Both selections add these nine columns in this order, so both layouts must hold them side by
// side in the same order. `ocnum` has to stay first: `clubmktpRedo` stops taking order fields when
// it meets that name.
constexpr std::string_view kMembershipFields[] = {"ocnum",      "oc_start",   "oc_end",
                                                  "freq_weeks", "nextduedat", "ocmop",
                                                  "forcecc",    "ocshiptoct", "giftmember"};

/// The tables a selection reads, opened once per build.
struct Sources {
    Table& cust;
    Table& clubs;
    Table& clubitem;
    explicit Sources(core::Session& session)
        : cust(core::storedTable(session, "cust")),
          clubs(core::storedTable(session, "clubs")),
          clubitem(core::storedTable(session, "clubitem")) {}
};

/// A select list and its bound values, built in the order of a work table's fields.
struct SelectList {
    std::string text;
    std::vector<Value> params;
    // Adds only the text. A column with a question mark needs its value pushed to `params` before
    // the next such column is added.
    void add(const std::string& column) { text += (text.empty() ? "" : ", ") + column; }
};

// The name works only in a query that gives the memberships table the alias `m`, as every select
// here does.
std::string m(const Sources& s, std::string_view field) {
    return core::columnOf(s.clubs, "m", field);
}

/// `itemcnt` or the line total of the membership's lines that are not deleted, looked up
/// per membership through the lines' `ocnum` index (a join to the grouped lines leaves the
/// engine free to rescan them for every membership).
std::string lineColumn(const Sources& s, bool total) {
    const auto i = [&](std::string_view field) { return core::columnOf(s.clubitem, "i", field); };
    // The subquery refers to the outer row's `m` columns, so it cannot run alone. When a REDO row
    // has lost its membership, `ocnum` is NULL there, no line matches and the count is 0.
    const std::string from =
        " FROM " + core::sqlSource(s.clubitem) + " i WHERE " + i("ocnum") + " = " + m(s, "ocnum");
    // SUM over no rows is NULL, so a membership without lines needs COALESCE to get 0; COUNT gives
    // 0 by itself.
    return total ? "COALESCE((SELECT SUM(" + i("price") + " * " + i("qty") + ")" + from + "), 0)"
                 : "(SELECT COUNT(*)" + from + ")";
}

/// `date_type` and `last_date` by the membership's basis. `present` is the SQL that tells a
/// membership is there (REDO rows may have lost theirs).
void addBasisColumns(const Sources& s, SelectList& list, const std::string& present) {
    // The test for both flags must come before the single ones, because CASE takes the first match
    // and a membership with both set would otherwise pass as a print one.
    const std::string both = m(s, "use_prtdt") + " = ? AND " + m(s, "use_shipdt") + " = ?";
    const std::string print = m(s, "use_prtdt") + " = ?";
    const std::string ship = m(s, "use_shipdt") + " = ?";
    list.add("CASE WHEN NOT (" + present + ") THEN ? WHEN " + both + " THEN ? WHEN " + print +
             " THEN " + m(s, "lastprtdt") + " WHEN " + ship + " THEN " + m(s, "lastshipdt") +
             " ELSE " + m(s, "lastodrdt") + " END");
    // One value per question mark of the CASE above: the empty date for a missing membership, two
    // flags and the empty date for both, then one flag each for print and ship. The remaining
    // results are columns and bind nothing.
    for (Value v :
         {Value(Date()), Value(true), Value(true), Value(Date()), Value(true), Value(true)}) {
        list.params.push_back(std::move(v));
    }
    // Holds the place of `num_days`, which `completeRows` works out from the last date.
    list.add("0");
    list.add("CASE WHEN NOT (" + present + ") THEN ? WHEN " + both + " THEN ? WHEN " + print +
             " THEN ? WHEN " + ship + " THEN ? ELSE ? END");
    // Here the results are bound too, which makes nine values. With only `use_shipdt` set the row
    // gets `lastshipdt` and "Ship"; with neither flag it gets `lastodrdt` and "Order"; with both,
    // an empty date and "None".
    for (Value v : {Value("None"), Value(true), Value(true), Value("None"), Value(true),
                    Value("Print"), Value(true), Value("Ship"), Value("Order")}) {
        list.params.push_back(std::move(v));
    }
}

/// The conditions of rules 1 to 3 and 5 of a due membership (the member's `cust` row is
/// joined), with `pending` as asked.
std::string dueConditions(const Sources& s, const ClubRunRange& range, bool pending,
                          std::vector<Value>& params) {
    // These are appended to the select list's values, since WHERE stands after the list in the
    // statement. The order is that of the five question marks below.
    params.emplace_back(range.begdate);
    params.emplace_back(range.enddate);
    params.emplace_back(std::string("A"));
    params.emplace_back(Date());
    params.emplace_back(pending);
    // An empty `oc_end` means no end. A filled one must lie after the due date: a membership due
    // on the 10th and ending on the 10th is left out, one ending on the 11th is taken.
    return " WHERE " + m(s, "nextduedat") + " >= ? AND " + m(s, "nextduedat") + " <= ? AND " +
           m(s, "ocodr_st") + " = ? AND (" + m(s, "oc_end") + " = ? OR " + m(s, "oc_end") + " > " +
           m(s, "nextduedat") + ") AND " + m(s, "pending") + " = ?";
}

// This is an inner join, so a membership or order whose customer has no `cust` row drops out of
// the result.
std::string custJoin(const Sources& s, std::string_view on) {
    return " JOIN " + core::sqlSource(s.cust) + " c ON " + core::columnOf(s.cust, "c", "custnum") +
           " = " + std::string(on);
}

/// The first `n` characters of a text.
std::string leftOf(std::string_view text, size_t n) {
    return std::string(text.substr(0, std::min(n, text.size())));
}

/// A field's text padded to its width, as the list lines lay fields side by side.
std::string fieldText(const Record& row, std::string_view field) {
    const platform::FieldDef* def = row.schema().field(field);
    const std::string text = platform::rtrim(platform::textOf(row.get(field)));
    return def == nullptr ? text : platform::padRight(text, static_cast<size_t>(def->width));
}

std::string rightNumber(int64_t value, size_t width) {
    return platform::padLeft(std::to_string(value), width);
}

/// Whole dollars in the floating picture "$$$,$$$": the sign before the figure, grouped by
/// thousands, right-aligned in 7; a figure too wide for the sign alone drops it, one too
/// wide altogether is stars.
std::string wholeDollars(Decimal value) {
    // Rounding comes first, so the width is judged on the final digits: 1234.60 becomes 1235 and
    // is shown as " $1,235".
    const std::string plain = value.round(0).toString(0);
    const bool negative = !plain.empty() && plain[0] == '-';
    const std::string whole = negative ? plain.substr(1) : plain;
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: for 1235 that
        // is before the 2.
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            grouped.push_back(',');
        }
        grouped.push_back(whole[i]);
    }
    constexpr size_t kWidth = 7;
    std::string shown = (negative ? "-$" : "$") + grouped;
    // Only the dollar sign is given up, never the minus. 123456 would need 8 places as "$123,456"
    // and is shown as "123,456"; -12345 becomes "-12,345"; 1234567 still needs 9 and ends as
    // stars.
    if (shown.size() > kWidth) {
        shown = (negative ? "-" : "") + grouped;
    }
    if (shown.size() > kWidth) {
        return std::string(kWidth, '*');
    }
    return platform::padLeft(shown, kWidth);
}

// A value that is not a date, NULL included, counts as the empty date.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

/// `num_days`, `odr_total` rounded and the row's texts, for every row; the rows are written
/// back whole, in the customer-number order handed on.
Table& completeRows(core::Session& session, Table& table, bool redo) {
    platform::WaitNotice wait(session.ui(), std::string(kIndexingText));
    // Read once, so that all rows count their days to the same date.
    const Date today = session.clock().today();
    std::vector<Record> rows = table.readAll();
    for (Record& row : rows) {
        const Date last = dateOf(row.get("last_date"));
        // A last date ten days back gives 10, one in the future a negative number, and an empty
        // one 0 rather than a count from the calendar's start.
        row.set("num_days",
                Value(last.isEmpty() ? int64_t{0} : today.dayNumber() - last.dayNumber()));
        row.set("odr_total", Value(platform::decimalOf(row.get("odr_total")).round(2)));
        // Both names keep their padding, so the first names and the phone numbers after them line
        // up from row to row.
        const std::string name =
            leftOf(fieldText(row, "lastname"), 17) + ", " + fieldText(row, "firstname");
        std::string line;
        if (redo) {
            const Date ordered = dateOf(row.get("odr_date"));
            // An empty order date is replaced by ten blanks, so the total and the phone stay in
            // their columns. The name is cut to 17 characters here, comma and first name included.
            line = rightNumber(platform::integerOf(row.get("ordernum")), 7) + "  " +
                   rightNumber(platform::integerOf(row.get("custnum")), 7) + "   " +
                   platform::padRight(leftOf(name, 17), 17) + " " +
                   (ordered.isEmpty() ? std::string(10, ' ') : ordered.toMdy()) + "  " +
                   wholeDollars(platform::decimalOf(row.get("odr_total"))) + "    " +
                   fieldText(row, "phone") + " ";
        } else {
            // The NEW select leaves this field as an empty text; the REDO branch does not set it.
            row.set("custname",
                    Value(platform::alltrim(platform::textOf(row.get("firstname"))) + " " +
                          platform::alltrim(platform::textOf(row.get("lastname")))));
            line = rightNumber(platform::integerOf(row.get("custnum")), 7) + "  " + name + "    " +
                   fieldText(row, "phone") + " ";
        }
        row.set("descline", Value(line));
    }
    // The rows read above are appended again whole, so the work table is emptied first; otherwise
    // each row would be there twice, once unfinished.
    auto* work = dynamic_cast<platform::WorkTable*>(&table);
    if (work != nullptr) {
        work->zap();
    }
    table.appendAll(rows);
    (void)table.setOrder("custnum");
    // Comes after the order is set, so the table is handed on at the first row in that order.
    table.goTop();
    return table;
}

// The old area is closed first, because NEW and REDO selections use the same area name with
// different layouts.
Table& selectInto(core::Session& session, std::string_view layout, const std::string& select,
                  const std::vector<Value>& params) {
    (void)session.closeArea(kClubSelectionArea);
    platform::Store& store = session.store();
    return session.addArea(platform::WorkTable::fromQuery(store.work(),
                                                          store.registry().layout(layout), select,
                                                          params, std::string(kClubSelectionArea)));
}

}  // namespace

// The dates are checked before the area is touched, so after a -1 an earlier selection is still in
// place. A result of 0 means that the select ran and found nothing.
int64_t clubmktpNew(core::Session& session, const ClubRunRange& range) {
    if (range.begdate.isEmpty()) {
        session.ui().message(std::string(kNoBeginDateText));
        return -1;
    }
    if (range.enddate.isEmpty()) {
        session.ui().message(std::string(kNoEndDateText));
        return -1;
    }
    const Sources s(session);
    const auto c = [&](std::string_view field) { return core::columnOf(s.cust, "c", field); };
    SelectList list;
    for (std::string_view field : {"custnum", "cardtype", "cardnum", "exp", "lastname", "firstname",
                                   "company", "phone", "city", "state"}) {
        list.add(c(field));
    }
    list.add("''");  // custname, made with the row's texts
    for (std::string_view field : kMembershipFields) {
        list.add(m(s, field));
    }
    list.add(lineColumn(s, false));
    list.add("0");
    list.add(lineColumn(s, true));
    // The value is pushed at once, ahead of those `addBasisColumns` binds, because this question
    // mark comes before theirs.
    list.add("?");
    list.params.emplace_back(std::string(kSelected));
    // The select starts from the memberships themselves, so the test for a missing one is made
    // always true.
    addBasisColumns(s, list, "1 = 1");
    list.add("''");
    std::vector<Value> params = list.params;
    const std::string select = "SELECT " + list.text + " FROM " + core::sqlSource(s.clubs) + " m" +
                               custJoin(s, m(s, "custnum")) +
                               dueConditions(s, range, false, params);
    Table& table = selectInto(session, kClubSelectionLayout, select, params);
    return completeRows(session, table, false).count();
}

int64_t clubmktpRedo(core::Session& session, int64_t runNumber) {
    const Sources s(session);
    Table& orders = core::storedTable(session, "orders");
    const platform::TableSchema& layout = *session.store().registry().layout(kRedoSelectionLayout);
    const auto o = [&](std::string_view field) { return core::columnOf(orders, "o", field); };
    SelectList list;
    // Every customer field of the layout, then the order's, then the membership's (blank
    // when the membership is gone).
    size_t next = 0;
    const std::vector<platform::FieldDef>& fields = layout.fields();
    // Takes layout fields from `cust` until the first name `cust` does not have. With a layout
    // starting `custnum`, `lastname`, `ordernum`, the first two come from the customer and the
    // order's fields begin at the third. A layout change must keep the customer fields together at
    // the front.
    for (; next < fields.size() && s.cust.schema().field(fields[next].name) != nullptr; ++next) {
        list.add(core::columnOf(s.cust, "c", fields[next].name));
    }
    for (; next < fields.size() && fields[next].name != "ocnum"; ++next) {
        list.add(o(fields[next].name));
    }
    for (std::string_view field : kMembershipFields) {
        // The left join returns NULL for every membership column when none matches, and the blank
        // of the field's own type takes its place. The blank's value goes into the same list,
        // which keeps it in step with its question mark.
        list.add("COALESCE(" + m(s, field) + ", " +
                 core::blankColumnSql(core::fieldOf(s.clubs, field), list.params) + ")");
    }
    // In this layout the selected mark stands before the line count, while the NEW layout has it
    // after the line total.
    list.add("?");
    list.params.emplace_back(std::string(kSelected));
    list.add(lineColumn(s, false));
    addBasisColumns(s, list, m(s, "ocnum") + " IS NOT NULL");
    list.add("''");
    std::vector<Value> params = list.params;
    // Pushed last, as its question mark stands in the WHERE clause behind all those of the select
    // list.
    params.emplace_back(runNumber);
    const std::string select = "SELECT " + list.text + " FROM " + core::sqlSource(orders) + " o" +
                               custJoin(s, o("custnum")) + " LEFT JOIN " +
                               core::sqlSource(s.clubs) + " m ON " + m(s, "ocnum") + " = " +
                               o("rpclubnum") + " WHERE " + o("rpordernum") + " = ? ORDER BY " +
                               o("ordernum");
    Table& table = selectInto(session, kRedoSelectionLayout, select, params);
    return completeRows(session, table, true).count();
}

int64_t buildPendedClubs(core::Session& session, const ClubRunRange& range) {
    (void)session.closeArea(kPendedArea);
    const Sources s(session);
    platform::Store& store = session.store();
    const std::shared_ptr<const platform::TableSchema> layout =
        store.registry().layout(kPendedArea);
    SelectList list;
    // The columns are found by name, so the layout alone decides what the list holds. A name known
    // to both tables is taken from `cust`; one that is not in `cust` must exist in the memberships
    // table.
    for (const platform::FieldDef& field : layout->fields()) {
        // The card's ciphertext and keyed hash are not for a printed list.
        if (field.name == "cardnum_enc" || field.name == "cardnum_hmac") {
            list.add(core::blankColumnSql(field, list.params));
        } else if (s.cust.schema().field(field.name) != nullptr) {
            list.add(core::columnOf(s.cust, "c", field.name));
        } else {
            list.add(m(s, field.name));
        }
    }
    std::vector<Value> params = list.params;
    std::string select = "SELECT " + list.text + " FROM " + core::sqlSource(s.clubs) + " m" +
                         custJoin(s, m(s, "custnum"));
    // No message is shown here, unlike in `clubmktpNew`. This branch binds no further values,
    // which matches its condition without question marks.
    if (range.begdate.isEmpty() || range.enddate.isEmpty()) {
        // An open end counts nothing rather than everything.
        select += " WHERE 1 = 0";
    } else {
        select += dueConditions(s, range, true, params);
    }
    Table& table = session.addArea(platform::WorkTable::fromQuery(
        store.work(), layout, select, params, std::string(kPendedArea)));
    (void)table.setOrder("holdname");
    table.goTop();
    return table.count();
}

Date earliestDueDate(core::Session& session) {
    const Sources s(session);
    // The first empty date is the lower bound that shuts out memberships with no due date; the
    // second is the test for no end date.
    std::vector<Value> params = {Value(Date()), Value(std::string("A")), Value(Date()),
                                 Value(false)};
    const std::string sql = "SELECT " + m(s, "nextduedat") + " FROM " + core::sqlSource(s.clubs) +
                            " m WHERE " + m(s, "nextduedat") + " > ? AND " + m(s, "ocodr_st") +
                            " = ? AND (" + m(s, "oc_end") + " = ? OR " + m(s, "oc_end") + " > " +
                            m(s, "nextduedat") + ") AND " + m(s, "pending") + " = ? ORDER BY " +
                            m(s, "nextduedat") + " LIMIT 1";
    std::unique_ptr<platform::Statement> statement = s.clubs.database().connection().prepare(sql);
    statement->bindAll(params);
    // Sorted by due date and limited to one row, the query gives the earliest date in its first
    // step; no row means that no membership qualifies.
    if (!statement->step()) {
        return Date();
    }
    const Value first = statement->column(0, platform::ValueKind::Date);
    return dateOf(first);
}

}  // namespace quorvane::clubs
