/*
 * Builds the list of customers for a club order in the work table `kOccstTmpArea`, counts how many
 * are on hold at a cutoff date, and shows and prints that list. `occusts` creates the screen,
 * whose constructor reads the club's name, numbers and cutoff from session memory variables, has
 * `buildMemberList` fill the work table, and then turns the rows into display lines with `load`.
 * The work table is the shared state: the screen and the report both read it, so it has to stay
 * open until the screen is done. Changing its order calls for another `load`, since the display
 * lines are copies.
 */
#include "clubs/club_member_list.h"

#include <memory>
#include <utility>

#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::clubs {

using platform::Date;
using platform::Table;
using platform::Value;

namespace {

// Widths in characters of the list text's columns; an empty date is blanked to the same width, so
// the columns after it stay aligned.
constexpr size_t kDateWidth = 10;
constexpr size_t kNameWidth = 20;
constexpr std::string_view kHeld = "Yes";
// The trailing space makes this as long as "Yes", three characters.
constexpr std::string_view kNotHeld = "No ";

// A value that is not a date yields the empty date, so callers need no type check of their own.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

std::string dateText(Date date) {
    return date.isEmpty() ? std::string(kDateWidth, ' ') : date.toMdy();
}

const Value* memvar(const core::Session& session, std::string_view name) {
    return session.memvar(name);
}

// A variable that is not set counts as 0.
int64_t memNumber(const core::Session& session, std::string_view name) {
    const Value* value = memvar(session, name);
    return value == nullptr ? 0 : platform::integerOf(*value);
}

/// `HighlightClub`: the list text of the work table's current row.
std::string HighlightClub(const Table& list) {
    const std::string digits = std::to_string(platform::integerOf(list.get("custnum")));
    const std::string name = platform::alltrim(platform::textOf(list.get("firstname"))) + " " +
                             platform::alltrim(platform::textOf(list.get("lastname")));
    // The name is first cut and then padded, so it takes exactly 20 columns whether it is short or
    // long, and the dates and hold mark after it line up from row to row.
    return platform::padLeft(digits, 6) + "  " +
           platform::padRight(platform::cutToWidth(name, kNameWidth), kNameWidth) + "  " +
           dateText(dateOf(list.get("oc_start"))) + "    " + dateText(dateOf(list.get("oc_end"))) +
           "   " + platform::padRight(platform::textOf(list.get("crnthold")), 3);
}

}  // namespace

// Batch 0 lists the club's active memberships that have no live order yet for `ocordernum`;
// another batch number lists the customers of the live orders already made in that batch. The
// previous work table is closed first, and the new one is left open at its top, in
// `crntholdlastname` order, for the caller to read and close.
MemberCounts buildMemberList(core::Session& session, int64_t orvlnum, int64_t ocordernum,
                             Date cutoff, int64_t batch) {
    (void)session.closeArea(kOccstTmpArea);
    Table& cust = core::storedTable(session, "cust");
    Table& orders = core::storedTable(session, "orders");
    std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kOccstTmpArea);
    // Values are bound in the order their question marks appear in the statement. Column
    // placeholders come before those of the WHERE clause, so their values are pushed while the
    // columns are built and the WHERE values are appended last.
    std::vector<Value> params;
    std::string columns;
    const auto add = [&columns](const std::string& column) {
        columns += (columns.empty() ? "" : ", ") + column;
    };
    std::string select;
    if (batch == 0) {
        Table& orvlcust = core::storedTable(session, "orvlcust");
        // Each layout field adds exactly one column, in layout order. A field found in both tables
        // is taken from the membership, except `custnum`, which comes from the customer.
        for (const platform::FieldDef& field : layout->fields()) {
            if (field.name == "crnthold") {
                params.push_back(Value(std::string(kNotHeld)));
                add("?");
            } else if (cust.schema().field(field.name) != nullptr &&
                       (field.name == "custnum" ||
                        orvlcust.schema().field(field.name) == nullptr)) {
                add(core::columnOf(cust, "c", field.name));
            } else {
                add(core::columnOf(orvlcust, "m", field.name));
            }
        }
        // The membership must have started by the cutoff and end on or after it, or have an empty
        // end date, which counts as open-ended. The NOT EXISTS part drops customers who already
        // have an order for `ocordernum`; an order with status "D" does not count, so such a
        // customer is still listed.
        select = "SELECT " + columns + " FROM " + core::sqlSource(orvlcust) + " m JOIN " +
                 core::sqlSource(cust) + " c ON " + core::columnOf(cust, "c", "custnum") + " = " +
                 core::columnOf(orvlcust, "m", "custnum") + " WHERE " +
                 core::columnOf(orvlcust, "m", "orvlnum") + " = ? AND " +
                 core::columnOf(orvlcust, "m", "ocodr_st") + " = ? AND " +
                 core::columnOf(orvlcust, "m", "oc_start") + " <= ? AND (" +
                 core::columnOf(orvlcust, "m", "oc_end") + " >= ? OR " +
                 core::columnOf(orvlcust, "m", "oc_end") + " = ?) AND NOT EXISTS (SELECT 1 FROM " +
                 core::sqlSource(orders) + " o WHERE " + core::columnOf(orders, "o", "custnum") +
                 " = " + core::columnOf(cust, "c", "custnum") + " AND " +
                 core::columnOf(orders, "o", "ocordernum") + " = ? AND " +
                 core::columnOf(orders, "o", "odr_status") + " <> ?) ORDER BY " +
                 core::columnOf(cust, "c", "lastname") + ", m._recno";
        params.insert(params.end(), {Value(orvlnum), Value("A"), Value(cutoff), Value(cutoff),
                                     Value(Date()), Value(ocordernum), Value("D")});
    } else {
        // There is no membership row in this case: `oc_su` carries the order's ship date, and a
        // field the customer table lacks is filled with a blank, whose value goes into `params`
        // too.
        for (const platform::FieldDef& field : layout->fields()) {
            if (field.name == "crnthold") {
                params.push_back(Value(std::string(kNotHeld)));
                add("?");
            } else if (field.name == "oc_su") {
                add(core::columnOf(orders, "o", "ship_date"));
            } else if (field.name == "ochold_res") {
                params.push_back(Value(std::string("  ")));
                add("?");
            } else if (cust.schema().field(field.name) != nullptr) {
                add(core::columnOf(cust, "c", field.name));
            } else {
                add(core::blankColumnSql(field, params));
            }
        }
        select = "SELECT " + columns + " FROM " + core::sqlSource(orders) + " o JOIN " +
                 core::sqlSource(cust) + " c ON " + core::columnOf(cust, "c", "custnum") + " = " +
                 core::columnOf(orders, "o", "custnum") + " WHERE " +
                 core::columnOf(orders, "o", "ocordernum") + " = ? AND " +
                 core::columnOf(orders, "o", "ocbatchnum") + " = ? AND " +
                 core::columnOf(orders, "o", "odr_status") + " <> ? ORDER BY " +
                 core::columnOf(cust, "c", "lastname") + ", " +
                 core::columnOf(orders, "o", "ordernum");
        params.insert(params.end(), {Value(ocordernum), Value(batch), Value("D")});
    }
    Table& list = core::selectIntoWorkTable(session, std::move(layout), select, params, "");
    MemberCounts counts;
    std::vector<int64_t> held;
    for (list.goTop(); !list.eof(); list.skip()) {
        ++counts.totcnt;
        const Date from = dateOf(list.get("ochold_st"));
        const Date to = dateOf(list.get("ochold_end"));
        // Both ends of the hold are inclusive: with a hold from March 1 to March 31, a cutoff of
        // March 31 is held and one of April 1 is not.
        if (platform::logicalOf(list.get("onhold")) && from <= cutoff && cutoff <= to) {
            held.push_back(list.recno());
        }
    }
    if (!held.empty()) {
        // The rows start as "No " and are marked here in one go, after the scan has finished, so
        // the table is not changed while it is being walked.
        list.replaceRows(held, {{"crnthold", Value(std::string(kHeld))}});
    }
    counts.holdcnt = static_cast<int64_t>(held.size());
    // With 12 rows of which 2 are held, this gives 10.
    counts.activecnt = counts.totcnt - counts.holdcnt;
    (void)list.setOrder("crntholdlastname");
    list.goTop();
    return counts;
}

// --- the screen -----------------------------------------------------------------------------

ClubMemberList::ClubMemberList(core::Session& session, int64_t batch) : m_session(session) {
    const Value* name = memvar(session, "orvlname");
    m_orvlname = name == nullptr ? std::string() : platform::rtrim(platform::textOf(*name));
    const Value* cutoff = memvar(session, "oclastdate");
    m_counts =
        buildMemberList(session, memNumber(session, "orvlnum"), memNumber(session, "ocordernum"),
                        cutoff == nullptr ? Date() : dateOf(*cutoff), batch);
    load();
}

// Puts a comma before the last three digits and pads on the left to seven characters: 1234 becomes
// "1,234" with two leading spaces. The sign is added after the comma, so it does not shift the
// grouping.
std::string ClubMemberList::countText(int64_t count) {
    std::string digits = std::to_string(count < 0 ? -count : count);
    if (digits.size() > 3) {
        digits.insert(digits.size() - 3, ",");
    }
    return platform::padLeft((count < 0 ? "-" : "") + digits, 7);
}

// Refills `m_rows` and `m_custnums` together in the table's current order, so the same index means
// the same customer in both. With the work table closed, both are left empty.
void ClubMemberList::load() {
    m_rows.clear();
    m_custnums.clear();
    Table* list = m_session.area(kOccstTmpArea);
    if (list == nullptr) {
        return;
    }
    const platform::KeptPlace kept(*list);
    for (list->goTop(); !list->eof(); list->skip()) {
        m_rows.push_back(HighlightClub(*list));
        m_custnums.push_back(platform::integerOf(list->get("custnum")));
    }
    // A reload may give fewer rows, so a selection past the end goes back to the first row.
    if (m_current >= static_cast<int>(m_rows.size())) {
        m_current = 0;
    }
}

// A row outside the list is ignored and the selection stays as it was.
void ClubMemberList::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

void ClubMemberList::print() {
    guarded([this] {
        Table* list = m_session.area(kOccstTmpArea);
        if (list == nullptr) {
            return;
        }
        m_session.setMemvar("clubname", Value(m_orvlname));
        // The customer-number order stays after the print, on the screen too.
        (void)list->setOrder("custnum");
        // Without a report service nothing is printed, but the list is still reordered and
        // reloaded below.
        platform::ReportService* reports = m_session.context().reports();
        if (reports != nullptr) {
            platform::ReportRequest request;
            request.layout = std::string(kClubMembLayout);
            request.rows = list;
            request.values["clubname"] = Value(m_orvlname);
            request.output = platform::ReportRequest::Output::PrintDefault;
            (void)reports->run(request);
        }
        // The display lines still hold the old order at this point, so they are read again.
        list->goTop();
        load();
    });
}

int occusts(core::Session& session, int64_t batch) {
    // Declared before the screen and so destroyed after it: the work table is closed once the
    // screen is gone, also when building or showing it throws.
    struct Cleanup {
        core::Session& session;
        ~Cleanup() { (void)session.closeArea(kOccstTmpArea); }
    } cleanup{session};
    ClubMemberList screen(session, batch);
    session.screens().show(screen);
    return 0;
}

}  // namespace quorvane::clubs
