/*
 * Drives the screen that edits the months of one club: item lines, ship method, zero-value flag
 * and batches. The constructor takes the club from the kOrvlTmpArea work area, lists its months
 * and loads the last one, holding the month as a copy in m_month and its lines in m_lines. Edits
 * stay in memory until SaveRec writes them under the numbering lock. Moving to another month or
 * running a batch saves first and stops if that fails, then reads the month again. Free functions
 * here also look up an item's SKU data and bring the end dates of secondary memberships into line.
 */
#include "clubs/club_month_items.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "clubs/club_member_list.h"
#include "clubs/club_months.h"
#include "clubs/month_club_membership_rules.h"
#include "core/numbering_lock.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "inventory/sku_lookup.h"
#include "inventory/sku_work_tables.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::clubs {

using platform::Date;
using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

// Column widths used by lineText, which both cuts and pads to them so that the columns after them
// line up.
constexpr size_t kItemWidth = 12;
constexpr size_t kDescWidth = 20;

// A value that is not a date reads as an empty Date, which the callers treat as no date set.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

std::string trimmed(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

// Throws rather than returning null, so callers can use the table without a check. Each call gives
// the caller its own table object to own and position.
std::unique_ptr<Table> apart(core::Session& session, std::string_view name,
                             std::string_view tag = {}) {
    std::unique_ptr<Table> table = core::openDataSetApart(session, name, "_oc", tag);
    if (!table) {
        throw std::runtime_error("the table " + std::string(name) + " cannot be opened");
    }
    return table;
}

// On success the table stands on the found row, which callers then read or change. It also leaves
// the table ordered by `tag`. False means either that the order could not be set or that the key
// is absent.
bool seekExact(Table& table, std::string_view tag, const Value& key) {
    return table.setOrder(tag) && table.seek(key, platform::SeekMode::Exact);
}

/// An amount in three places with a floating currency sign and two decimals ("$4.50",
/// " $0.00"); asterisks when it does not fit.
std::string floatingCurrency(Decimal amount) {
    // Rounds before the sign test, so an amount that rounds to zero is not shown as negative.
    const Decimal cents = amount.round(2);
    const bool negative = cents < Decimal();
    const std::string text = (negative ? -cents : cents).toString(2);
    const size_t dot = text.find('.');
    std::string whole = text.substr(0, dot);
    const std::string decimals = dot == std::string::npos ? "00" : text.substr(dot + 1, 2);
    std::string sign = negative ? "-$" : "$";
    std::string places;
    // The sign is kept while it fits in three places: 4.5 gives " $4.50" and -4.5 gives "-$4.50".
    // 100 has no room for the sign and prints as "100.00", while -12 and 1000 become asterisks,
    // since dropping a minus or a digit would show a wrong amount.
    if (whole.size() + sign.size() <= 3) {
        places = platform::padLeft(sign + whole, 3);
    } else if (whole.size() <= 3 && !negative) {
        places = whole;
    } else {
        return "***.**";
    }
    return places + "." + decimals;
}

/// A count right-aligned in `width` places; asterisks when it does not fit.
std::string rightAligned(int64_t number, size_t width) {
    const std::string digits = std::to_string(number);
    return digits.size() > width ? std::string(width, '*') : platform::padLeft(digits, width);
}

// The end date itself is no longer in force: a membership ending today fails the test, one ending
// tomorrow passes, and an empty end date never expires.
bool inForceToday(const platform::Record& row, Date today) {
    const Date start = dateOf(row.get("oc_start"));
    const Date end = dateOf(row.get("oc_end"));
    return start <= today && (end.isEmpty() || end > today);
}

}  // namespace

// Looks up one item by joining `skus` to `skumast` on the sku, and leaves the result in the
// kSkuSqlArea work table as well as returning it. An item without a matching `skumast` row gives
// nullopt, just like an unknown item. Inactive items are returned too, so callers must test
// `active` themselves.
std::optional<SkuSqlRow> CreateSkuSQL(core::Session& session, std::string_view item) {
    (void)session.closeArea(kSkuSqlArea);
    Table& skus = core::storedTable(session, "skus");
    Table& skumast = core::storedTable(session, "skumast");
    std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kSkuSqlArea);
    std::vector<Value> params;
    std::string columns;
    // Builds the column list in the order of the layout's fields, so that the selected columns
    // match the work table one for one. Item, description and active flag come from `skus`, other
    // fields from `skumast` where it has them, and the rest are filled with blanks.
    for (const platform::FieldDef& field : layout->fields()) {
        columns += columns.empty() ? "" : ", ";
        const bool fromItem =
            field.name == "item" || field.name == "desc" || field.name == "active";
        if (fromItem) {
            columns += core::columnOf(skus, "s", field.name);
        } else if (skumast.schema().field(field.name) != nullptr) {
            columns += core::columnOf(skumast, "m", field.name);
        } else {
            columns += core::blankColumnSql(field, params);
        }
    }
    // Placeholders are filled by position. The item's stands in the WHERE clause, behind the
    // column list, so it is pushed after whatever the blank columns added.
    params.push_back(Value(std::string(item)));
    Table& found = core::selectIntoWorkTable(
        session, std::move(layout),
        "SELECT " + columns + " FROM " + core::sqlSource(skus) + " s JOIN " +
            core::sqlSource(skumast) + " m ON " + core::columnOf(skumast, "m", "sku") + " = " +
            core::columnOf(skus, "s", "sku") + " WHERE " + core::columnOf(skus, "s", "item") +
            " = ? ORDER BY s._recno",
        params, "");
    // Should several rows match, the one with the lowest record number is used, because of the
    // ORDER BY.
    found.goTop();
    if (found.eof()) {
        return std::nullopt;
    }
    return SkuSqlRow{.desc = platform::rtrim(platform::textOf(found.get("desc"))),
                     .active = platform::logicalOf(found.get("active")),
                     .unlist = platform::decimalOf(found.get("unlist")),
                     .taxable = platform::logicalOf(found.get("taxable")),
                     .defaultqty = platform::integerOf(found.get("defaultqty"))};
}

// Numbers the batches from 1: a count of 3 gives 1, 2, 3. With no batches the list holds a single
// 0, so it is never empty, and currentBatch reads that 0 as "no batch yet".
std::vector<int64_t> BuildBatchList(int64_t ocbatchcnt) {
    std::vector<int64_t> list;
    for (int64_t n = 1; n <= ocbatchcnt; ++n) {
        list.push_back(n);
    }
    if (list.empty()) {
        list.push_back(0);
    }
    return list;
}

// Gives the earlier of today and the date FindLastDay returns for the month, so the cut-off is
// never later than today.
Date UpdateDate(Date today, int64_t month, int64_t year) {
    const Date end = FindLastDay(month, year);
    return today < end ? today : end;
}

// Brings the active memberships of a secondary club into line with the primary memberships of the
// same customers. Returns 0 when all rows were handled, or -1 at the first row that cannot be
// found again or locked. Rows changed before such a stop are not put back here. `beforeRefind`, if
// given, runs for each row in force just before it is looked up again.
int UpdateSecondaryEndDates(core::Session& session, int64_t orvlnum,
                            const std::function<void(int64_t ocnum)>& beforeRefind) {
    platform::Ui& ui = session.ui();
    ui.showWait(std::string(kSecondaryWaitText));
    const Date today = session.clock().today();
    std::unique_ptr<Table> memberships = apart(session, "orvlcust");
    std::unique_ptr<Table> refind = apart(session, "orvlcust", "ocnum");
    // All matching rows are copied out before the first write, so changing end dates and statuses
    // below cannot disturb the loop.
    const std::vector<platform::Record> rows =
        memberships->readAll({{"orvlnum", platform::Comparison::Equal, Value(orvlnum)},
                              {"ocodr_st", platform::Comparison::Equal, Value("A")}});
    for (const platform::Record& row : rows) {
        if (!inForceToday(row, today)) {
            continue;
        }
        const int64_t ocnum = platform::integerOf(row.get("ocnum"));
        const SecondaryEnd primaries =
            secondaryEndOf(session, platform::integerOf(row.get("custnum")), today);
        const int64_t count = primaries.primaries;
        if (beforeRefind) {
            beforeRefind(ocnum);
        }
        // The row is looked up again because the copy may be stale by now; a membership that has
        // gone ends the whole update with a message.
        if (!seekExact(*refind, "ocnum", Value(ocnum))) {
            ui.clearWait();
            ui.message(std::string(count > 0 ? kRelocate322Text : kRelocate323Text));
            return -1;
        }
        std::vector<std::pair<std::string, Value>> change;
        // With primaries left, the end date is only ever brought forward. If they end on May 31,
        // an open end or June 30 becomes May 31, while April 30 stays. An empty primary end
        // changes nothing.
        if (count > 0) {
            const Date newEnd = primaries.end;
            const Date ownEnd = dateOf(refind->get("oc_end"));
            if (!newEnd.isEmpty() && (ownEnd.isEmpty() || ownEnd > newEnd)) {
                change = {{"oc_end", Value(newEnd)},
                          {"occanceldt", Value(today)},
                          {"occancelby", Value(session.login.lastid)}};
            }
        } else {
            // No primary membership is left, so this one ends today and its status becomes D,
            // which takes it out of the status A selection above.
            change = {
                {"oc_end", Value(today)}, {"occanceldt", Value(today)}, {"ocodr_st", Value("D")}};
        }
        // Rows that need no change are skipped before locking, so a membership open elsewhere
        // stops the update only if it would be written.
        if (change.empty()) {
            continue;
        }
        // A membership open on another workstation's screen is not written behind its back:
        // the update stops there, as it does for a membership gone.
        if (!core::LockRec(session, *refind)) {
            ui.clearWait();
            return -1;
        }
        // The lock is held just for this write and released before the next row.
        refind->replace(change);
        refind->unlock();
    }
    ui.clearWait();
    return 0;
}

// Copies the month's fields into memory variables of the same names, for the screens opened from
// here.
void publishMonthMemvars(core::Session& session, const platform::Record& month, Date cutoff) {
    for (const platform::FieldDef& field : month.schema().fields()) {
        session.setMemvar(field.name, month.get(field.name));
    }
    // Set after the loop, because the month has an `oclastdate` field of its own and the cut-off
    // has to replace that stored value.
    session.setMemvar("oclastdate", Value(cutoff));
    (void)publishClubMemvars(session);
}

// --- the screen -----------------------------------------------------------------------------

ClubMonthItems::ClubMonthItems(core::Session& session, std::string_view mode)
    : m_session(session), m_mode(platform::upper(mode)) {
    if (Table* list = session.area(kOrvlTmpArea); list != nullptr && !list->eof()) {
        m_orvlnum = platform::integerOf(list->get("orvlnum"));
        m_orvlname = platform::rtrim(platform::textOf(list->get("orvlname")));
    }
    m_ocords = apart(session, "ocords", "ocordernum");
    for (const platform::Record& row :
         m_ocords->readAll({{"orvlnum", platform::Comparison::Equal, Value(m_orvlnum)}})) {
        m_months.push_back(platform::integerOf(row.get("ocordernum")));
    }
    // Puts a blank record in place first, so that m_month has a value even for a club without
    // months; the accessors read it unchecked.
    m_month.emplace(m_ocords->schema());
    if (!m_months.empty()) {
        // The screen opens on the last month of the list.
        m_at = m_months.size() - 1;
        loadMonth(m_at);
    }
    // On opening, the cut-off is the date stored with the month; move() works it out from today's
    // date instead.
    m_cutoff = dateOf(m_month->get("oclastdate"));

    std::unique_ptr<Table> orvello = apart(session, "orvello");
    // A missing club is reported but does not stop the screen from opening: it then has no lines
    // loaded, and its secondary flag is not read.
    if (seekExact(*orvello, "orvlnum", Value(m_orvlnum))) {
        m_clubFound = true;
        m_secondary = platform::logicalOf(orvello->get("secondary"));
    } else {
        session.ui().message(std::string(kClubMissingText));
    }
    if (m_clubFound) {
        CreateLoadItems();
        refreshBatchList();
        if (m_mode == "ADD" && m_secondary) {
            (void)UpdateSecondaryEndDates(session, m_orvlnum);
        }
    }
    m_subtotal = Decimal();
    {
        // The braces end the notice's lifetime before the checks below can show messages, and the
        // requeries run before those checks look for the items.
        const platform::WaitNotice wait(session.ui(), std::string(kRefreshSkusWaitText));
        (void)inventory::RequeryRemoteCursor(session, {Value("SKUMAST")});
        (void)inventory::RequeryRemoteCursor(session, {Value("SKUS")});
    }
    std::unique_ptr<Table> skus = apart(session, "skus");
    // An empty field counts as not used. Each filled one that is missing from `skus` gives its own
    // message, and the screen opens all the same.
    for (std::string_view field : {"ocinstsku", "ocoutstsku", "ocshipsku"}) {
        const std::string item = trimmed(m_month->get(field));
        if (!item.empty() && !seekExact(*skus, "item", Value(item))) {
            session.ui().message(std::string(kSkuNotFoundText));
        }
    }
    UpdateTotals();
    // Turns the stored ship code into a position in `shiparr`, whose rows hold the name first and
    // the code second. It stays -1 when no row has the code.
    m_shipPosition = -1;
    const int64_t via = platform::integerOf(m_month->get("shipvia"));
    const auto& methods = session.arrays.shiparr;
    for (size_t i = 0; i < methods.size(); ++i) {
        if (methods[i].size() > 1 && platform::integerOf(methods[i][1]) == via) {
            m_shipPosition = static_cast<int>(i);
            break;
        }
    }
}

int64_t ClubMonthItems::ocordernum() const {
    return platform::integerOf(m_month->get("ocordernum"));
}

int64_t ClubMonthItems::ocbatchcnt() const {
    return platform::integerOf(m_month->get("ocbatchcnt"));
}

std::string ClubMonthItems::heading() const {
    return m_orvlname + "  " + platform::rtrim(platform::textOf(m_month->get("ocmonth"))) + "  " +
           std::to_string(platform::integerOf(m_month->get("ocyear")));
}

// Reads the month afresh from the table and takes its zero-value flag with it, so an unsaved
// change of that flag is lost. If the position or the row does not exist, the month shown before
// stays.
void ClubMonthItems::loadMonth(size_t at) {
    if (at >= m_months.size() || !seekExact(*m_ocords, "ocordernum", Value(m_months[at]))) {
        return;
    }
    m_month.emplace(m_ocords->record());
    m_zeroValue = platform::logicalOf(m_month->get("crzeroval"));
}

// Replaces the lines with the stored ones of the current month, so loadMonth has to run first.
// Unsaved lines and remembered deletions are dropped, which is why move() saves beforehand. No
// line is current until UpdateTotals picks the first.
void ClubMonthItems::CreateLoadItems() {
    m_lines.clear();
    m_removed.clear();
    m_current = -1;
    std::unique_ptr<Table> ocitems = apart(m_session, "ocitems", "ocitemnum");
    std::unique_ptr<Table> skus = apart(m_session, "skus");
    for (const platform::Record& row :
         ocitems->readAll({{"ocordernum", platform::Comparison::Equal, Value(ocordernum())}})) {
        const std::string item = trimmed(row.get("item"));
        // A line whose item left the item table is not shown, and so never written back.
        if (!seekExact(*skus, "item", Value(item))) {
            continue;
        }
        // The description comes from the item table, whereas price and taxable flag are the ones
        // stored with the line and can differ from the item's present values.
        m_lines.push_back(
            ClubMonthLine{.ocitemnum = platform::integerOf(row.get("ocitemnum")),
                          .item = item,
                          .desc = platform::rtrim(platform::textOf(skus->get("desc"))),
                          .quanto = platform::integerOf(row.get("quanto")),
                          .it_unlist = platform::decimalOf(row.get("it_unlist")),
                          .taxable = platform::logicalOf(row.get("taxable"))});
    }
}

// Selects the newest batch: a count of 3 puts the position at 2, which is batch 3. A count of 0
// puts it on the single entry 0.
void ClubMonthItems::refreshBatchList() {
    m_batchList = BuildBatchList(ocbatchcnt());
    m_batchPosition = static_cast<int>(m_batchList.size()) - 1;
}

// Has to run after any change to the lines or the zero-value flag. A zero-value month has a
// subtotal of 0 whatever its lines come to, though the line totals still show. It also makes the
// first line current when none is.
void ClubMonthItems::UpdateTotals() {
    m_subtotal = Decimal();
    if (!m_zeroValue) {
        for (size_t i = 0; i < m_lines.size(); ++i) {
            m_subtotal = m_subtotal + lineTotal(static_cast<int>(i));
        }
    }
    if (m_current < 0 && !m_lines.empty()) {
        m_current = 0;
    }
}

// A row outside the list counts as zero rather than failing.
Decimal ClubMonthItems::lineTotal(int row) const {
    if (row < 0 || row >= static_cast<int>(m_lines.size())) {
        return Decimal();
    }
    const ClubMonthLine& line = m_lines[static_cast<size_t>(row)];
    return (line.it_unlist * Decimal(line.quanto)).round(2);
}

std::string ClubMonthItems::lineTotalText(int row) const {
    const Decimal total = lineTotal(row);
    const bool negative = total < Decimal();
    std::string text = (negative ? -total : total).toString(2);
    // Seven or more characters mean at least four whole digits, so a comma goes in ahead of the
    // last three: 1234.5 becomes "1,234.50" and just fills the eight places. 12345 or -1234.5
    // would need nine and show as asterisks.
    if (text.size() > 6) {
        text.insert(text.size() - 6, ",");
    }
    text = (negative ? "-" : "") + text;
    return text.size() > 8 ? std::string("*,***.**") : platform::padLeft(text, 8);
}

std::string ClubMonthItems::lineText(int row) const {
    if (row < 0 || row >= static_cast<int>(m_lines.size())) {
        return {};
    }
    const ClubMonthLine& line = m_lines[static_cast<size_t>(row)];
    // Every column has a fixed width, because the overflowing numbers turn into asterisks instead
    // of growing.
    return platform::padRight(platform::cutToWidth(line.item, kItemWidth), kItemWidth) + " " +
           platform::padRight(platform::cutToWidth(line.desc, kDescWidth), kDescWidth) + " " +
           rightAligned(line.quanto, 4) + std::string(9, ' ') + floatingCurrency(lineTotal(row));
}

std::vector<std::string> ClubMonthItems::shipMethods() const {
    std::vector<std::string> names;
    for (const auto& method : m_session.arrays.shiparr) {
        // A row without a name still yields an empty entry, so that positions here match those in
        // `shiparr`, which m_shipPosition relies on.
        names.push_back(method.empty() ? std::string()
                                       : platform::rtrim(platform::textOf(method[0])));
    }
    return names;
}

// --- lines ---

void ClubMonthItems::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_lines.size())) {
        m_current = row;
        m_focus = "item";
    }
}

// Takes over description, price and taxable flag from the item, with the price rounded to cents;
// the item code and quantity are left to the caller.
void ClubMonthItems::takeItem(ClubMonthLine& line, const SkuSqlRow& sku) {
    line.desc = sku.desc;
    line.it_unlist = sku.unlist.round(2);
    line.taxable = sku.taxable;
}

void ClubMonthItems::leaveItem(std::string_view typed) {
    guarded([&] {
        if (m_current < 0 || m_current >= static_cast<int>(m_lines.size())) {
            return;
        }
        ClubMonthLine& line = m_lines[static_cast<size_t>(m_current)];
        line.item = platform::upper(platform::alltrim(typed));
        // Clearing the code resets the fields that came from the item and sets the line to
        // taxable, but keeps the quantity.
        if (line.item.empty()) {
            line.desc.clear();
            line.it_unlist = Decimal();
            line.taxable = true;
        } else {
            const std::optional<SkuSqlRow> sku = CreateSkuSQL(m_session, line.item);
            if (sku && sku->active) {
                takeItem(line, *sku);
            } else {
                // An unknown or inactive item keeps its typed code along with the previous
                // description and price, and the cursor returns to the item field.
                m_session.ui().message(std::string(kItemNotFoundText));
                m_focus = "item";
            }
        }
        UpdateTotals();
    });
}

void ClubMonthItems::leaveQuantity(int64_t quanto) {
    if (m_current >= 0 && m_current < static_cast<int>(m_lines.size())) {
        m_lines[static_cast<size_t>(m_current)].quanto = quanto;
    }
    UpdateTotals();
}

void ClubMonthItems::addLine() {
    m_lines.push_back(ClubMonthLine{});
    m_current = static_cast<int>(m_lines.size()) - 1;
    m_focus = "item";
    UpdateTotals();
}

void ClubMonthItems::deleteLine() {
    if (m_current < 0 || m_current >= static_cast<int>(m_lines.size())) {
        return;
    }
    const auto at = static_cast<size_t>(m_current);
    // Only a stored line has a row to delete, so only its number is remembered for SaveRec; an
    // unsaved line simply vanishes.
    if (m_lines[at].ocitemnum > 0) {
        m_removed.push_back(m_lines[at].ocitemnum);
    }
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(at));
    // The line that moves up into the gap becomes current. Deleting the second of three lines
    // therefore selects the former third, while deleting the last one goes back to the first.
    if (m_lines.empty()) {
        m_current = -1;
    } else if (at >= m_lines.size()) {
        m_current = 0;
    }
    m_focus = "item";
    UpdateTotals();
}

void ClubMonthItems::itemLookup(bool withDefaultQuantity) {
    guarded([&] {
        const std::string chosen = inventory::lookupChoice(m_session, "skulkup");
        if (!chosen.empty()) {
            // The choice needs a line to go into: an empty list gets a new one, and without a
            // valid current line the first is used.
            if (m_lines.empty()) {
                m_lines.push_back(ClubMonthLine{});
                m_current = 0;
            } else if (m_current < 0 || m_current >= static_cast<int>(m_lines.size())) {
                m_current = 0;
            }
            ClubMonthLine& line = m_lines[static_cast<size_t>(m_current)];
            line.item = platform::upper(chosen);
            const std::optional<SkuSqlRow> sku = CreateSkuSQL(m_session, line.item);
            if (sku && sku->active) {
                takeItem(line, *sku);
                // The item's default quantity fills in only a zero, so a quantity already entered
                // is kept.
                if (withDefaultQuantity && line.quanto == 0) {
                    line.quanto = sku->defaultqty;
                }
            } else {
                m_session.ui().message(
                    std::string(withDefaultQuantity ? kLookupNotFoundText : kSelItemNotFoundText));
            }
            UpdateTotals();
        }
        // The cursor goes to the quantity even when nothing was chosen or the item was refused.
        m_focus = "quanto";
    });
}

void ClubMonthItems::SelItem() {
    itemLookup(false);
}

void ClubMonthItems::LookupItem() {
    itemLookup(true);
}

void ClubMonthItems::setZeroValue(bool on) {
    m_zeroValue = on;
    UpdateTotals();
}

void ClubMonthItems::setBatchPosition(int position) {
    if (position >= 0 && position < static_cast<int>(m_batchList.size())) {
        m_batchPosition = position;
    }
}

int64_t ClubMonthItems::chosenBatch() const {
    if (m_batchPosition < 0 || m_batchPosition >= static_cast<int>(m_batchList.size())) {
        return 0;
    }
    return m_batchList[static_cast<size_t>(m_batchPosition)];
}

// --- saving ---

bool ClubMonthItems::SaveRec() {
    // Without a month there is nothing to attach lines to; this counts as success so that callers
    // can carry on.
    if (m_months.empty()) {
        return true;
    }
    const auto& methods = m_session.arrays.shiparr;
    // With no ship method selected, 0 is written as the code.
    int64_t via = 0;
    if (m_shipPosition >= 0 && static_cast<size_t>(m_shipPosition) < methods.size() &&
        methods[static_cast<size_t>(m_shipPosition)].size() > 1) {
        via = platform::integerOf(methods[static_cast<size_t>(m_shipPosition)][1]);
    }
    std::unique_ptr<Table> ocitems = apart(m_session, "ocitems");
    // Lines flagged deleted keep their numbers: the search for a line's row sees them too.
    ocitems->setShowDeleted(true);
    // New numbers are collected here rather than put into m_lines at once, so that lines still
    // count as new if the save does not go through.
    std::vector<int64_t> numbers(m_lines.size(), 0);
    const int64_t month = ocordernum();
    const bool done = core::underNumberingLock(
        m_session, *ocitems, "ocitemnum", core::CountDeleted::Yes, kItemsBusyText,
        [&](int64_t highest) {
            if (seekExact(*m_ocords, "ocordernum", Value(month))) {
                m_ocords->replace({{"crzeroval", Value(m_zeroValue)}, {"shipvia", Value(via)}});
            }
            for (int64_t removed : m_removed) {
                // Deleted rows are visible to this search, so a line that someone else has already
                // deleted must be passed over.
                if (seekExact(*ocitems, "ocitemnum", Value(removed)) && !ocitems->deleted()) {
                    ocitems->deleteRecord();
                }
            }
            for (size_t i = 0; i < m_lines.size(); ++i) {
                const ClubMonthLine& line = m_lines[i];
                const std::vector<std::pair<std::string, Value>> fields = {
                    {"ocordernum", Value(month)},
                    {"item", Value(line.item)},
                    {"quanto", Value(line.quanto)},
                    {"it_unlist", Value(line.it_unlist)},
                    {"taxable", Value(line.taxable)}};
                // A stored line is updated in place and keeps its number. A new line, or one whose
                // row is not found, falls through to be appended.
                if (line.ocitemnum > 0 && seekExact(*ocitems, "ocitemnum", Value(line.ocitemnum))) {
                    ocitems->replace(fields);
                    numbers[i] = line.ocitemnum;
                    continue;
                }
                // Counts on from the highest number in the table: after 120, two new lines get 121
                // and 122. This depends on the lock being held, or another workstation could take
                // the same numbers.
                numbers[i] = ++highest;
                platform::Record row(ocitems->schema());
                row.set("ocitemnum", Value(numbers[i]));
                for (const auto& [field, value] : fields) {
                    row.set(field, value);
                }
                (void)ocitems->append(row);
            }
        });
    if (!done) {
        return false;
    }
    for (size_t i = 0; i < m_lines.size(); ++i) {
        m_lines[i].ocitemnum = numbers[i];
    }
    // The remembered deletions are now in the table, so they are forgotten only at this point,
    // after a successful save.
    m_removed.clear();
    loadMonth(m_at);
    return true;
}

void ClubMonthItems::save() {
    guarded([this] {
        if (SaveRec()) {
            close();
        }
    });
}

void ClubMonthItems::cancel() {
    guarded([this] {
        if (m_session.ui().yesno(std::string(kCancelChangesQuestion))) {
            close();
        }
    });
}

// --- moves ---

void ClubMonthItems::move(int direction) {
    guarded([this, direction] {
        // Saves first because the lines in memory are replaced below; if that fails, the screen
        // stays on its month.
        if (!SaveRec()) {
            return;
        }
        const int64_t shown = ocordernum();
        // The list is read again since months may have been added or removed in the meantime. The
        // month shown is then found by its number, as its old position may no longer be right, and
        // the first month stands in if it has gone.
        m_months.clear();
        for (const platform::Record& row :
             m_ocords->readAll({{"orvlnum", platform::Comparison::Equal, Value(m_orvlnum)}})) {
            m_months.push_back(platform::integerOf(row.get("ocordernum")));
        }
        if (m_months.empty()) {
            return;
        }
        const auto found = std::find(m_months.begin(), m_months.end(), shown);
        size_t at = found == m_months.end() ? 0 : static_cast<size_t>(found - m_months.begin());
        switch (direction) {
            case -2:  // first
                at = 0;
                m_firstEnabled = m_previousEnabled = false;
                m_nextEnabled = m_lastEnabled = true;
                break;
            case -1: {  // previous
                // The buttons go off only when a step runs into the end. From the second month,
                // Previous shows the first one and stays enabled; pressing it again stays there
                // and disables First and Previous. The First command disables them straight away.
                const bool pastStart = at == 0;
                at = pastStart ? 0 : at - 1;
                m_firstEnabled = m_previousEnabled = !pastStart;
                m_nextEnabled = m_lastEnabled = true;
                break;
            }
            case 1: {  // next
                // Mirrors the previous case: reaching the last month leaves Next enabled, and the
                // press after that disables Next and Last.
                const bool pastEnd = at + 1 >= m_months.size();
                at = pastEnd ? m_months.size() - 1 : at + 1;
                m_nextEnabled = m_lastEnabled = !pastEnd;
                m_firstEnabled = m_previousEnabled = true;
                break;
            }
            default:  // last
                at = m_months.size() - 1;
                m_nextEnabled = m_lastEnabled = false;
                m_firstEnabled = m_previousEnabled = true;
                break;
        }
        m_at = at;
        // The order matters: the lines and the batch list are both built from the month that
        // loadMonth has just read.
        loadMonth(m_at);
        CreateLoadItems();
        refreshBatchList();
        m_shipPosition = -1;
        const int64_t via = platform::integerOf(m_month->get("shipvia"));
        const auto& methods = m_session.arrays.shiparr;
        for (size_t i = 0; i < methods.size(); ++i) {
            if (methods[i].size() > 1 && platform::integerOf(methods[i][1]) == via) {
                m_shipPosition = static_cast<int>(i);
                break;
            }
        }
        m_mode = "EDIT";
        m_cutoff =
            UpdateDate(m_session.clock().today(), platform::integerOf(m_month->get("ocmonthno")),
                       platform::integerOf(m_month->get("ocyear")));
        // Comes last because it needs the new lines and the new month's zero-value flag, and it
        // selects the first line.
        UpdateTotals();
    });
}

void ClubMonthItems::first() {
    move(-2);
}

void ClubMonthItems::previous() {
    move(-1);
}

void ClubMonthItems::next() {
    move(1);
}

void ClubMonthItems::last() {
    move(2);
}

// --- batches and members ---

void ClubMonthItems::runProcessing(int64_t batch) {
    publishMonthMemvars(m_session, *m_month, m_cutoff);
    // The processing screen is handed the month shown and its cut-off: without them it has
    // no month to open.
    (void)m_session.modules.run(m_session, "ocpross",
                                {Value(batch), Value(ocordernum()), Value(m_cutoff)});
    // The processing screen raises the batch count and sets the step dates in the table.
    loadMonth(m_at);
}

void ClubMonthItems::currentBatch() {
    guarded([this] {
        if (!SaveRec()) {
            return;
        }
        const int64_t batch = chosenBatch();
        // Entry 0 stands for a month without batches, so the first batch is started and the list
        // rebuilt to show it. Running an existing batch leaves the list and the chosen position
        // alone.
        if (batch == 0) {
            runProcessing(1);
            refreshBatchList();
        } else {
            runProcessing(batch);
        }
        m_current = m_lines.empty() ? -1 : 0;
    });
}

void ClubMonthItems::newBatch() {
    guarded([this] {
        if (!SaveRec()) {
            return;
        }
        // SaveRec has just read the month again, so the count is the table's: with 2 batches,
        // number 3 is started. The list is rebuilt from the count read back after processing, not
        // from the number asked for.
        runProcessing(ocbatchcnt() + 1);
        refreshBatchList();
        m_current = m_lines.empty() ? -1 : 0;
    });
}

// Publishes the month first, like the processing step, but does not save, so unsaved lines stay in
// memory only.
void ClubMonthItems::openMembers(int64_t batch) {
    guarded([this, batch] {
        publishMonthMemvars(m_session, *m_month, m_cutoff);
        (void)occusts(m_session, batch);
    });
}

void ClubMonthItems::members() {
    // In a month without batches the chosen batch is 0, which opens the same list as newMembers().
    openMembers(chosenBatch());
}

void ClubMonthItems::newMembers() {
    openMembers(0);
}

// Returns 0 however the screen was left, so the result does not tell whether anything was saved.
int orvlcr(core::Session& session, std::string_view mode) {
    ClubMonthItems screen(session, mode);
    session.screens().show(screen);
    return 0;
}

}  // namespace quorvane::clubs
