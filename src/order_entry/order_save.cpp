/*
 * Saves the order held in memory, together with its lines in `ItemTemp`, to the stored tables and
 * to the order's row in `COrdsTmp`. The work has two phases: SaveRec first checks the order and
 * asks the operator everything, gathering the answers in a SavePlan, and then runWrite carries out
 * writeOrder in one transaction without asking anything. writeOrder numbers the order, stores
 * lines, totals and order rows, and may call splitBackOrder, which calls writeOrder once more for
 * the back order. Both phases share the session's SaveWriteState, which holds the line numbers
 * drawn and the log lines that must wait for the commit. A save that fails gives the memory copy
 * and the lines back as they stood before it began.
 */
#include "order_entry/order_save.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <set>

#include "clubs/club_dates.h"
#include "config/settings.h"
#include "core/audit_log.h"
#include "core/error_handler.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/discount_sources.h"
#include "order_entry/order_counters.h"
#include "order_entry/order_numbers.h"
#include "order_entry/order_services.h"
#include "order_entry/order_state.h"
#include "order_entry/order_totals.h"
#include "order_entry/refund_comments.h"
#include "payments/payment_helpers.h"
#include "platform/context.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/deferred_ui.h"
#include "platform/ui/ui.h"
#include "printing/order_procedures.h"

namespace quorvane::order_entry {

using core::Session;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kProgram = "order_save";
constexpr std::string_view kBackOrderQuestion =
    "Create a Backorder record for items that are out-of-stock?";
constexpr std::string_view kSetNoPayQuestion =
    "Add payment record and mark this back order as authorized and settled?";

bool isBlank(std::string_view text) {
    return platform::alltrim(text).empty();
}

// Strips trailing blanks only, so a leading blank counts in comparisons; isBlank trims both ends
// for tests of emptiness.
std::string textField(const Table& table, std::string_view field) {
    return platform::rtrim(platform::textOf(table.get(field)));
}

int64_t wholeField(const Table& table, std::string_view field) {
    return platform::integerOf(table.get(field));
}

bool flagField(const Table& table, std::string_view field) {
    return platform::logicalOf(table.get(field));
}

// Accepts exactly one character after trimming and upper-casing: " b " gives 'B', while "BO" and
// an empty text give '\0', which the entry points refuse through validKind.
char kindOf(std::string_view kind) {
    const std::string k = platform::upper(platform::alltrim(kind));
    return k.size() == 1 ? k.front() : '\0';
}

bool validKind(char kind) {
    return kind == kStandardOrder || kind == kZeroValueOrder || kind == kRefundOrder ||
           kind == kBackOrder || kind == kEmptyParent || kind == kQuote;
}

/// "ADD", "EDIT", or "" for anything else.
std::string modeOf(std::string_view mode) {
    // Case and outer blanks are forgiven, so " edit " counts as "EDIT". Callers test the result
    // for empty and refuse the call.
    const std::string m = platform::upper(platform::alltrim(mode));
    return m == "ADD" || m == "EDIT" ? m : std::string();
}

void invalidParameters(Session& session, std::string_view procedure) {
    session.ui().message("Invalid parameters.  " + std::string(procedure));
}

/// A data-set table open under its name on `tag`; nullptr when it cannot be opened.
Table* dataTable(Session& session, std::string_view name, std::string_view tag) {
    return core::openedTable(session, name, session.dataSet.datadir, core::ModeClause::Default, tag,
                             kProgram, core::OpenOrder::OnTag);
}

/// As dataTable, for the write: a table that cannot be opened ends the write.
Table& writeTable(Session& session, std::string_view name, std::string_view tag) {
    // Used inside the transaction, where the exception is what makes runWrite roll back. Code that
    // can carry on without the table uses dataTable and tests for nullptr instead.
    Table* table = dataTable(session, name, tag);
    if (table == nullptr) {
        throw OrderWriteError("");
    }
    return *table;
}

// Moves the table to the row it finds, and callers go on to read or change that current row. The
// key is matched against the tag in force, so the table must have been opened on the right one.
bool seekExact(Table& table, const Value& key) {
    return table.seek(key, platform::SeekMode::Exact);
}

bool settingLogical(Session& session, std::string_view alias, std::string_view field) {
    return config::rowLogical(session, alias, field);
}

// One state per session, reached by every step of the write: runWrite resets it, auditLine and
// errorLogRow queue into it, and numberNewLines hands its numbers to AddUpdateItems through it.
SaveWriteState& writeState(Session& session) {
    return session.part<SaveWriteState>();
}

// Sets the blank value of the field's own type. A name the order's schema lacks is skipped, so a
// caller may list fields that not every order copy has.
void clearField(OrderState& order, std::string_view field) {
    const int index = order.vars.schema().fieldIndex(field);
    if (index >= 0) {
        order.set(field,
                  Value::blank(order.vars.schema().fields()[static_cast<size_t>(index)].kind()));
    }
}

/// An audit line of the current row of the kind's table: kept for after the commit inside
/// a save, written at once outside one.
void auditLine(Session& session, std::string_view kind) {
    // The text is built now, while the row is current, even when it is queued. Queued lines reach
    // the log only from runWrite after the commit, so an attempt that is rolled back leaves no
    // trace in it.
    SaveWriteState& state = writeState(session);
    if (state.writing) {
        state.auditLines.emplace_back(std::string(kind), core::auditLogLine(session, kind));
    } else {
        core::WriteToLog(session, kind);
    }
}

// Follows the same rule as auditLine: inside a save the text waits in the state until the commit,
// outside one it is logged at once.
void errorLogRow(Session& session, const std::string& text, std::string_view procedure) {
    SaveWriteState& state = writeState(session);
    if (state.writing) {
        state.errorRows.emplace_back(text, std::string(procedure));
    } else {
        core::AddRecordToErrorLogDBF(session, 0, text, "", procedure, 0, kProgram, false);
    }
}

/// One line of `ItemTemp` as the decision reads it.
struct LineFacts {
    bool backorderd = false;
    std::string status;
};

// Walks the table to its end and leaves it there; the caller must go back to the top itself.
std::vector<LineFacts> lineFacts(Table& lines) {
    std::vector<LineFacts> facts;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        facts.push_back({flagField(lines, "backorderd"), textField(lines, "it_status")});
    }
    return facts;
}

// Adds two independent choices: 1 for at least one line in stock or 2 for none, plus 4 for at
// least one back-ordered line or 8 for none. Mixed lines give 1 + 4 = 5, in-stock lines alone 9,
// back-ordered lines alone 6, and no lines at all 10.
int mixCodeOf(const std::vector<LineFacts>& lines, bool& inactive) {
    bool inStock = false;
    bool backOrdered = false;
    bool everyInStockInactive = true;
    for (const LineFacts& line : lines) {
        if (line.backorderd) {
            backOrdered = true;
        } else {
            inStock = true;
            if (isActiveLine(line.status)) {
                everyInStockInactive = false;
            }
        }
    }
    // Requires at least one in-stock line, so an order with only back-ordered lines, or with none,
    // is not reported as inactive.
    inactive = inStock && everyInStockInactive;
    return (inStock ? 1 : 2) + (backOrdered ? 4 : 8);
}

/// Every row of a work table, to put back when a save does not go through.
struct WorkRows {
    std::vector<Record> rows;
};

// Copies the rows rather than their positions, so they survive emptying the table. The table is
// left on its first row.
WorkRows takeRows(Table& table) {
    WorkRows kept;
    for (table.goTop(); !table.eof(); table.skip()) {
        kept.rows.push_back(table.record());
    }
    table.goTop();
    return kept;
}

// Only a WorkTable is emptied first. The rows are then appended in the order in which they were
// taken, so the list reads as before.
void putRows(Table& table, const WorkRows& kept) {
    if (auto* work = dynamic_cast<platform::WorkTable*>(&table)) {
        work->zap();
    }
    for (const Record& row : kept.rows) {
        (void)table.append(row);
    }
    table.goTop();
}

/// Keeps the rows of a work table that `keep` accepts, in their order.
void keepRows(Table& table, const std::function<bool(const Table&)>& keep) {
    // The table is rebuilt only when a row was really dropped; otherwise its rows are left
    // untouched.
    std::vector<Record> kept;
    bool dropped = false;
    for (table.goTop(); !table.eof(); table.skip()) {
        if (keep(table)) {
            kept.push_back(table.record());
        } else {
            dropped = true;
        }
    }
    if (dropped) {
        putRows(table, WorkRows{std::move(kept)});
    }
    table.goTop();
}

/// The memory copy and the lines as they stood before a save. `COrdsTmp` is written only
/// inside the write's transaction, whose rollback puts it back.
struct SavedState {
    // Must be made before the save changes anything. Reading the lines also leaves `ItemTemp` on
    // its first row.
    SavedState(Session& session, const OrderState& order)
        : copy(order), lines(takeRows(lineTable(session))) {}

    // Copies out of the kept state without using it up, so the same SavedState can serve both a
    // refusal before the write and a failure during it.
    void restore(Session& session, OrderState& order) const {
        order = copy;
        putRows(lineTable(session), lines);
    }

    OrderState copy;
    WorkRows lines;
};

/// The quantity rule of a save: 0, or below 0 outside a refund, becomes 1 after its
/// message.
void mendQuantities(Session& session, const OrderState& order) {
    // A quantity of -2 stays in a refund but becomes 1 in a standard order; 0 is mended in both.
    // Lines without an item are passed over. It shows a message for each line mended, which is why
    // SaveRec runs it before the write.
    Table& lines = lineTable(session);
    const bool refund = order.code("odr_type") == kRefundOrder;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        const int64_t quantity = wholeField(lines, "quanto");
        if (isBlank(textField(lines, "item")) || (quantity > 0) || (quantity < 0 && refund)) {
            continue;
        }
        session.ui().message(" Items cannot have a quantity of " + std::to_string(quantity) +
                             ". \r Item: " + textField(lines, "item") +
                             " Quantity will be set to 1 ");
        lines.replace("quanto", Value(int64_t{1}));
    }
}

/// What the questions before the write decided.
struct SavePlan {
    // Filled by SaveRec, or by splitBackOrder for the back order, and read by the write without
    // being changed. An answer that is not recorded here is not available to the write, which
    // cannot ask for it.
    char kind = kStandardOrder;
    bool newOrder = true;
    int64_t parent = 0;
    bool fromSaveButton = false;
    SaveRecFlags flags;
    bool backOrder = false;
    // Set when the order has no customer yet; the write then creates one before it numbers the
    // order.
    bool quoteCustomer = false;
    bool setNoPay = false;
    // Empty when the customer was not asked about or the operator declined, and the order's
    // discount is then left as it is.
    std::optional<Decimal> club1Percent;
    std::optional<bool> club2Discount;  // client 53: the club-2 discount question's answer
    // The zero-value reason the back order to be carries (it is asked before the write).
    std::optional<std::pair<Value, Value>> backOrderReason;
};

/// The first (and only) row of a data-set settings table.
bool settingsLogical(Session& session, std::string_view table, std::string_view field) {
    // Gives false when the table cannot be opened, lacks the field or has no row, so a data set
    // without the setting behaves as if it were switched off.
    Table* settings = dataTable(session, table, {});
    if (settings == nullptr || settings->schema().fieldIndex(field) < 0) {
        return false;
    }
    settings->goTop();
    return !settings->eof() && flagField(*settings, field);
}

/// Client 53's club-1 offer (asked before the write, applied in it).
std::optional<Decimal> clubOneOffer(Session& session, const OrderState& order) {
    // Cancelled orders, empty parents and refunds get no offer, nor does any client but 53.
    if (session.startup.versioncode != 53 || order.code("odr_status") == kCancelled ||
        order.code("odr_type") == kEmptyParent || order.code("odr_type") == kRefundOrder) {
        return std::nullopt;
    }
    Table* types = dataTable(session, "customer_purchase_types", {});
    Table* cust = dataTable(session, "cust", "custnum");
    // The seek leaves `cust` on the order's customer, and the type and expiry below are read from
    // that row. A customer not on file gets no offer.
    if (types == nullptr || cust == nullptr || !seekExact(*cust, Value(order.whole("custnum"))) ||
        cust->schema().fieldIndex("cp_type_no") < 0 || types->schema().fieldIndex("club1") < 0) {
        return std::nullopt;
    }
    const int64_t type = wholeField(*cust, "cp_type_no");
    for (types->goTop(); !types->eof(); types->skip()) {
        if (wholeField(*types, "type_num") != type || !flagField(*types, "club1")) {
            continue;
        }
        const Value& expiry = cust->get("cp_expires");
        // An empty expiry date counts as a membership that does not end, and a membership that
        // expires today is still good, since only dates before today are refused.
        const platform::Date expires = expiry.isDate() ? expiry.date() : platform::Date();
        if (!expires.isEmpty() && expires < session.clock().today()) {
            return std::nullopt;
        }
        const Decimal percent = platform::decimalOf(types->get("club1prcnt"));
        // The order already carries this percentage, so asking again at each later save is
        // avoided.
        if (percent == order.number("odr_prdisc")) {
            return std::nullopt;
        }
        if (session.ui().yesno("This customer is a " + textField(*types, "purch_type") +
                               " member.  Apply discount? ")) {
            return percent;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// ----------------------------------------------------------------------------------------
// The write phase.

/// A new `COrdsTmp` row goes last in its tab.
int64_t nextRecnum(Table& tab) {
    // The tab is switched to its `recnum` order so that its last row holds the highest number, and
    // its former order is put back afterwards. With 41 as the highest the result is 42; an empty
    // tab gives 1. The current row is moved.
    const std::string order = tab.order();
    (void)tab.setOrder("recnum");
    tab.goBottom();
    const int64_t highest = tab.eof() ? 0 : wholeField(tab, "recnum");
    (void)tab.setOrder(order);
    return highest + 1;
}

/// The record number of the order's row of `COrdsTmp`, 0 when it has none.
int64_t workRowOf(Session& session, int64_t ordernum) {
    // Read past the tab's list: the order screen limits `COrdsTmp` to one tab's orders, and
    // a save writes the row of any order, a back order split off a new order among them.
    Table& tab = orderWorkTable(session, kOrdersWorkTable);
    const platform::FieldDef* field = tab.schema().field("ordernum");
    if (field == nullptr) {
        return 0;
    }
    // Asks the database directly and leaves the tab's current row where it was. If an order number
    // occurs more than once, the row with the highest record number wins. The result is meant for
    // the tab's go().
    auto statement = tab.database().connection().prepare(
        "SELECT _recno FROM " + tab.database().qualified(tab.physicalName()) + " WHERE " +
        field->column() + " = ? ORDER BY _recno DESC LIMIT 1");
    statement->bind(1, Value(ordernum));
    return statement->step() ? statement->columnInt(0) : 0;
}

// Runs before the order is numbered and stored, so that the new customer number is already in the
// copy when its rows are appended.
void writeCustomerForQuote(Session& session, OrderState& order) {
    const int64_t custnum = core::GetRecNo(session, "CUST", "CUSTNUM");
    if (custnum < 1) {
        throw OrderWriteError("");
    }
    Table& cust = writeTable(session, "cust", "custnum");
    Record row(cust.schema());
    // The order's values go in first and the fixed ones below overwrite them; in the other order
    // the copy could replace the customer number and the marks.
    order.writeTo(row);
    row.set("custnum", Value(custnum));
    row.set("company", Value("."));
    row.set("custtype", Value("O"));
    row.set("comments", Value(" Quote generated customer record "));
    row.set("active", Value(true));
    row.set("entdate", Value(session.clock().today()));
    row.set("sales_id", Value(session.login.lastid));
    (void)cust.append(row);
    order.set("custnum", Value(custnum));
    order.set("odr_type", Value(std::string(1, kStandardOrder)));
    // Cleared so that a later save of the same order does not create a second customer.
    order.set("no_cust_quote", Value(false));
}

/// Appends the order's rows to `COrdsTmp` and `orders` under its number.
void appendOrderRows(Session& session, OrderState& order) {
    // The order must have its final number before this is called, because the list fields
    // `odrtype` and `origodr` are both worked out from it. The rows are stored early so that the
    // later steps can find them; writeOrderRows fills in the final totals.
    Table& tab = orderWorkTable(session, kOrdersWorkTable);
    const int64_t ordernum = order.whole("ordernum");
    order.set("recnum", Value(nextRecnum(tab)));
    const char kind = kindOfOrderNumber(ordernum);
    order.set("odrtype", Value(kind == '\0' ? std::string() : std::string(1, kind)));
    // Seven digits with leading zeros, as CreateOdrTempFile writes them: the tab lists
    // match on the text.
    std::string origodr = std::to_string(mainOrderOf(ordernum));
    // Pads on the left up to seven characters: 12345 has five digits, so two zeros are added and
    // "0012345" is stored. A number of seven digits or more is left alone.
    origodr.insert(0, origodr.size() < 7 ? 7 - origodr.size() : 0, '0');
    order.set("origodr", Value(origodr));
    Record workRow(tab.schema());
    order.writeTo(workRow);
    (void)tab.append(workRow);
    Table& orders = writeTable(session, "orders", "ordernum");
    Record row(orders.schema());
    order.writeTo(row);
    (void)orders.append(row);
}

/// A refund without an order first gets an empty parent; the refund then numbers from it.
void makeEmptyParent(Session& session, OrderState& refund) {
    // The parent begins as a full copy of the refund, so it has the same customer and addresses,
    // and is then stripped of its money. The refund's lines are not touched and stay with the
    // refund.
    OrderState parent = refund;
    if (GetOrdernum(session, parent) < 1) {
        throw OrderWriteError("");
    }
    parent.set("odr_type", Value(std::string(1, kEmptyParent)));
    parent.set("odr_status", Value(std::string(1, kEmptyStatus)));
    parent.set("ordertype", Value("BLANKORDER"));
    parent.set("backodrnum", Value(int64_t{0}));
    // The amounts belong to the refund; left in the copy, they would be stored a second time on
    // the parent.
    for (std::string_view money :
         {"subtotal", "tax", "shipping", "odr_total", "gftwrapchg", "odr_disc", "odr_prdisc"}) {
        parent.set(money, Value(Decimal()));
    }
    parent.set("couponcode", Value(std::string()));
    appendOrderRows(session, parent);
    // appendOrderRows has just set `odrtype` from the number's kind. The parent's list row must be
    // blank there, so it is overwritten while that row is still the current one.
    orderWorkTable(session, kOrdersWorkTable).replace("odrtype", Value(std::string()));
    refund.set("odr_type", Value(std::string(1, kRefundOrder)));
    refund.set("odr_status", Value(std::string(1, kActive)));
    refund.set("ordertype", Value("RETURN"));
    // This is how the parent's number gets back to writeOrder, which reads `backodrnum` and draws
    // the refund's own number under it.
    refund.set("backodrnum", Value(parent.whole("ordernum")));
    refund.set("custnum", Value(parent.whole("custnum")));
}

/// The replenishment club of a refunded order is cancelled.
void cancelClubForRefund(Session& session, const OrderState& order, int64_t mainOrder) {
    // An order without a club, or a data set without a usable `clubs` table, is no error: the
    // refund is saved and nothing is cancelled.
    const int64_t clubnum = order.has("rpclubnum") ? order.whole("rpclubnum") : 0;
    if (clubnum < 1) {
        return;
    }
    Table* clubs = dataTable(session, "clubs", {});
    if (clubs == nullptr || clubs->schema().fieldIndex("ocnum") < 0) {
        return;
    }
    // Walks the table from the top, as it is opened without a tag, and stops after the first club
    // with this number.
    for (clubs->goTop(); !clubs->eof(); clubs->skip()) {
        if (wholeField(*clubs, "ocnum") != clubnum) {
            continue;
        }
        const platform::Date today = session.clock().today();
        std::string comments = platform::rtrim(platform::textOf(clubs->get("club_cmts")));
        // The note is added on a line of its own below existing comments, and without a leading
        // line break when there are none.
        if (!comments.empty()) {
            comments += "\r\n";
        }
        comments += "This club was cancelled because a refund was issued for order no.  " +
                    std::to_string(mainOrder);
        clubs->replace({{"oc_end", Value(today)},
                        {"ocodr_st", Value("D")},
                        {"occanceldt", Value(today)},
                        {"occancelby", Value(session.login.lastid)},
                        {"club_cmts", Value(comments)}});
        const std::string text = "Replenishment club # " + std::to_string(clubnum) +
                                 " was cancelled because order # " + std::to_string(mainOrder) +
                                 " was refunded.";
        // Failure to add the customer comment ends the write, so the transaction also takes back
        // the cancellation just stored and no club is closed without its note.
        if (AddCustomerComment(session, wholeField(*clubs, "custnum"),
                               "Replenishment club cancelled", text, true, false) < 0) {
            throw OrderWriteError("");
        }
        return;
    }
}

/// The order's `fdxtknos` rows become those of the working tracking list, but its own first
/// tracking number.
void replaceTrackingRows(Session& session, const OrderState& order) {
    // Without a working list there is nothing to compare with, so the stored rows stay. An open
    // but empty list, by contrast, removes them all.
    Table* list = session.area("fdxtemp");
    if (list == nullptr) {
        return;
    }
    const int64_t ordernum = order.whole("ordernum");
    Table& stored = writeTable(session, "fdxtknos", "fd_orderno");
    // Seeks again after each deletion, until no row of this order is found, instead of stepping on
    // from a deleted row.
    while (seekExact(stored, Value(ordernum))) {
        stored.deleteRecord();
    }
    const std::string own = order.text("shiptrack");
    for (list->goTop(); !list->eof(); list->skip()) {
        // The number in the order's `shiptrack` lives on the order itself. With "A1" there and
        // "A1", "A2" in the list, only "A2" gets a row.
        const std::string number = textField(*list, "fd_trackno");
        if (isBlank(number) || platform::alltrim(number) == platform::alltrim(own)) {
            continue;
        }
        Record row(stored.schema());
        row.set("fd_orderno", Value(ordernum));
        row.set("fd_trackno", Value(number));
        row.set("fd_weight", list->get("fd_weight"));
        row.set("fd_shpcost", list->get("fd_shpcost"));
        row.set("fd_packer", list->get("fd_packer"));
        // The working list may have been built without a ship date; the new row then keeps a blank
        // one.
        if (list->schema().fieldIndex("fd_shipdt") >= 0) {
            row.set("fd_shipdt", list->get("fd_shipdt"));
        }
        (void)stored.append(row);
    }
}

/// The `src_num` of row `srcptr` (from 1) of the order-source list; 0 outside the list.
int64_t orderSourceAt(const Session& session, int64_t srcptr) {
    // `srcptr` counts from 1 while the array counts from 0, so 3 reads sources[2] and takes its
    // second column. Zero, a number past the end and a row with fewer than two columns give 0.
    const Session::LookupArrays::Rows& sources = session.arrays.srcarr;
    if (srcptr < 1 || srcptr > static_cast<int64_t>(sources.size())) {
        return 0;
    }
    const std::vector<Value>& row = sources[static_cast<size_t>(srcptr - 1)];
    return row.size() < 2 ? 0 : platform::integerOf(row[1]);
}

/// Writes the memory copy into the order's `COrdsTmp` and `orders` rows, with `completed`
/// by the data set's rule.
void writeOrderRows(Session& session, OrderState& order) {
    // Both rows must exist already; appendOrderRows makes them for a new order. The sequence
    // matters: `orders` is written first, completion is judged on that stored row, and only then
    // is `COrdsTmp` written, so it carries the final `completed` value.
    const int64_t ordernum = order.whole("ordernum");
    Table& orders = writeTable(session, "orders", "ordernum");
    if (!seekExact(orders, Value(ordernum))) {
        throw OrderWriteError("SaveRec() could not find an existing order for ordernum: " +
                              std::to_string(ordernum));
    }
    // Starts from the stored row, so fields that the memory copy does not have keep their values.
    Record row = orders.record();
    order.writeTo(row);
    orders.gather(row);
    // Without a completion criterion Is_Order_Completed opens the criteria form: no form
    // inside the write, so such an order is not completed.
    const int64_t criterion =
        platform::integerOf(config::rowValue(session, "datacfg", "comp_crit"));
    bool completed = false;
    if (criterion >= 1 && criterion <= 5) {
        // Is_Order_Completed works on the selected work area, hence the switch to `orders`. The
        // caller's selection is put back because other steps may depend on it.
        const std::string selected = session.selected();
        session.select("orders");
        completed = Is_Order_Completed(session);
        session.select(selected);
    }
    if (completed != flagField(orders, "completed")) {
        orders.replace("completed", Value(completed));
    }
    order.set("completed", Value(completed));
    Table& tab = orderWorkTable(session, kOrdersWorkTable);
    const int64_t workRow = workRowOf(session, ordernum);
    // Throwing here also undoes the `orders` row written above, so the two tables cannot end up
    // with different versions of the order.
    if (workRow == 0) {
        throw OrderWriteError("SaveRec() could not find an existing order for ordernum: " +
                              std::to_string(ordernum));
    }
    (void)tab.go(workRow);
    Record work = tab.record();
    order.writeTo(work);
    tab.gather(work);
}

/// Client 64: the refund letter row follows the order's request.
void refundLetter(Session& session, OrderState& order) {
    if (session.startup.versioncode != 64) {
        return;
    }
    Table* letters = dataTable(session, "Requested_Refund_Letters", "ordernum");
    if (letters == nullptr) {
        return;
    }
    const int64_t ordernum = order.whole("ordernum");
    const bool requested = order.flag("ll_refund_letter_requested");
    const bool held = seekExact(*letters, Value(ordernum));
    // Acts only on a change: a request without a row adds one, and a row without a request is
    // deleted. When both agree, saving again adds no further lines to the history.
    if (requested == held) {
        return;
    }
    const std::string date = session.clock().today().toMdy();
    std::string words;
    if (requested) {
        Record row(letters->schema());
        row.set("ordernum", Value(ordernum));
        row.set("custnum", Value(order.whole("custnum")));
        row.set("requestdte", Value(session.clock().today()));
        (void)letters->append(row);
        words = "Refund letter was requested on " + date;
    } else {
        letters->deleteRecord();
        words = "Refund letter was cancelled on " + date;
    }
    // The history line is added after the order's rows were written, so they must be written again
    // for it to be stored.
    std::string history = order.text("odrstatus");
    order.set("odrstatus", Value(history + (history.empty() ? "" : "\r\n") + words));
    writeOrderRows(session, order);
    Table& cust = writeTable(session, "cust", "custnum");
    if (seekExact(cust, Value(order.whole("custnum")))) {
        std::string comments = textField(cust, "comments");
        cust.replace("comments", Value(comments + (comments.empty() ? "" : "\r\n") + words +
                                       " for order #" + std::to_string(ordernum)));
    }
}

/// Line numbers for every line still without one, drawn in one step.
void numberNewLines(Session& session) {
    // Counts first and draws a single block of consecutive numbers. With three new lines and a
    // block that starts at 501, they get 501, 502 and 503 in list order. Both loops use the same
    // test, so exactly as many numbers are handed out as were drawn.
    Table& lines = lineTable(session);
    int64_t wanted = 0;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        if (!isBlank(textField(lines, "item")) && wholeField(lines, "itemnum") <= 0) {
            ++wanted;
        }
    }
    if (wanted == 0) {
        return;
    }
    int64_t next = GetItemnums(session, wanted);
    if (next < 1) {
        throw OrderWriteError("");
    }
    // AddUpdateItems writes the numbers into the lines with the order's number.
    SaveWriteState& state = writeState(session);
    // The map is keyed by record number in `ItemTemp`. A split empties and refills that table, so
    // entries from the first round must not be matched with the back order's lines.
    state.drawnLines.clear();
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        if (!isBlank(textField(lines, "item")) && wholeField(lines, "itemnum") <= 0) {
            // `freshLines` keeps growing through both orders of a save, so AddUpdateItems can tell
            // a number drawn in this save from one that should already have a stored row.
            state.freshLines.insert(next);
            state.drawnLines[lines.recno()] = next++;
        }
    }
}

/// The active line totals of `ItemTemp`: not back-ordered, back-ordered.
std::pair<Decimal, Decimal> splitTotals(Session& session) {
    // Inactive lines count on neither side, so they do not influence how the order discount is
    // shared out.
    Decimal mainTotal;
    Decimal splitTotal;
    Table& lines = lineTable(session);
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        if (!isActiveLine(textField(lines, "it_status"))) {
            continue;
        }
        const Decimal total = platform::decimalOf(lines.get("itemtotal"));
        (flagField(lines, "backorderd") ? splitTotal : mainTotal) += total;
    }
    return {mainTotal, splitTotal};
}

// The plan is held by pointer and must outlive the call. It belongs to the caller; for a split
// that is splitBackOrder's own `backPlan`.
struct WriteArgs {
    // Meaningful for an edited order only. A new order gets its number during the write, whatever
    // is passed here.
    int64_t ordernum = -1;
    int64_t parent = 0;
    char kind = kStandardOrder;
    bool newOrder = true;
    const SavePlan* plan = nullptr;
    Decimal movingShipping;       // remembered by the order that made this back order
    bool madeBySameSave = false;  // this is the back order of the save's own order
};

// Declared ahead because the two functions call each other: writeOrder calls splitBackOrder, which
// calls writeOrder for the back order. It goes one level deep, since the plan made for the back
// order does not ask for another split.
void writeOrder(Session& session, OrderState& order, const WriteArgs& args);

/// The back order of the order just written (inside the same transaction).
void splitBackOrder(Session& session, OrderState& order, int64_t mainOrder, const SavePlan& plan,
                    Decimal movingShipping) {
    // Both totals and the discount are read before anything moves; further down the lines are
    // split and `odr_disc` is overwritten.
    const auto [mainTotal, splitTotal] = splitTotals(session);
    const Decimal discount = order.number("odr_disc");
    const bool emptyParent = order.code("odr_type") == kEmptyParent;

    // The back order starts as a copy, so customer, addresses and terms carry over. What follows
    // gives it its own identity, and -1 marks it as not yet numbered.
    OrderState back = order;
    const int64_t custnum = order.whole("custnum");
    back.set("ordernum", Value(int64_t{-1}));
    back.set("backodrnum", Value(mainOrder));
    back.set("odr_status", Value(std::string(1, kActive)));
    back.set("odr_type", Value(std::string(1, kBackOrder)));
    back.set("sales_id", Value(session.login.lastid));
    back.set("createdate", Value(session.clock().today()));
    back.set("released", Value(false));
    back.set("custnum", Value(custnum));
    back.set("aemode", Value("ADD"));
    // Shipping, printing, payment, batch and invoice values describe the first order. Left in the
    // copy, they would make the new order look already shipped, printed or paid.
    static constexpr std::string_view kCleared[] = {
        "ship_date",  "historical", "processed",  "printed",    "ocordernum", "ocbatchnum",
        "ccbatchnum", "holduntil",  "holdcode",   "holdreason", "senttopos",  "print_dt",
        "print_tm",   "paynum",     "approval",   "fxshipdate", "shipcost",   "shiptrack",
        "subtotal",   "tax",        "shipping",   "psprtdate",  "psprttime",  "validcc",
        "reas_type",  "rorzvreasn", "zerocmtnum", "posprog",    "posexpnum",  "settled",
        "icvsettled", "settapprov", "psbatchnum", "psgroup",    "psbatchseq", "bonotice",
        "boetadate",  "completed",  "invoice_no"};
    for (std::string_view field : kCleared) {
        clearField(back, field);
    }
    // An emptied parent hands over the whole order, so its overnight choice goes along; a true
    // split starts without it.
    if (!emptyParent) {
        back.set("overnight", Value(false));
    }
    if (plan.backOrderReason) {
        back.set("reas_type", plan.backOrderReason->first);
        back.set("rorzvreasn", plan.backOrderReason->second);
    }
    // The order discount is shared by the active line totals; one share is rounded and the
    // other takes the remainder, so the two always sum to the order's discount.
    Decimal backShare;
    // With a discount of 10.00, 20.00 staying and 10.00 moving, the back order gets 10 * 10 / 30 =
    // 3.33 and the order keeps 6.67. When the active totals add up to zero, the division is
    // skipped and the order keeps the whole discount.
    const Decimal both = mainTotal + splitTotal;
    if (both != Decimal()) {
        backShare = (discount * splitTotal / both).round(2);
    }
    const Decimal mainShare = emptyParent ? Decimal() : discount - backShare;
    // An empty parent has no lines left to discount, so the full amount goes to the back order and
    // the parent's is set to zero below.
    back.set("odr_disc", Value(emptyParent ? discount : backShare));

    // The lines split in two: the order keeps its own in `ItemTemp` while its totals are
    // written again; the back-ordered ones are numbered anew in the back order, their stored
    // rows deleted now that the whole save is one transaction.
    Table& lines = lineTable(session);
    std::vector<Record> moving;
    std::vector<Record> staying;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        (flagField(lines, "backorderd") ? moving : staying).push_back(lines.record());
    }
    Table& items = writeTable(session, "items", "itemnum");
    for (const Record& line : moving) {
        const int64_t itemnum = platform::integerOf(line.get("itemnum"));
        // These lines come back under new numbers in the back order. If their old rows stayed, the
        // same goods would be on file in both orders.
        if (itemnum > 0 && seekExact(items, Value(itemnum))) {
            items.deleteRecord();
        }
    }
    auto* work = dynamic_cast<platform::WorkTable*>(&lines);
    if (work != nullptr) {
        work->zap();
    }
    for (const Record& line : staying) {
        (void)lines.append(line);
    }
    // From here until the second emptying, `ItemTemp` holds the staying lines only, so that the
    // totals and rows written are those of the reduced order. An empty parent has no totals to
    // refigure and only loses its discount.
    if (!emptyParent) {
        order.set("odr_disc", Value(mainShare));
        ReCalcTotals(session, order);
    } else {
        order.set("odr_disc", Value(Decimal()));
    }
    writeOrderRows(session, order);

    if (work != nullptr) {
        work->zap();
    }
    for (Record line : moving) {
        // A number of zero or less is what makes numberNewLines draw a new one; the old number
        // belongs to a row that was just deleted.
        line.set("itemnum", Value(int64_t{-1}));
        line.set("ordernum", Value(int64_t{0}));
        (void)lines.append(line);
    }
    ReCalcTotals(session, back);
    // Leaves `backOrder` false and the discount answers empty, so the nested write neither splits
    // again nor applies the club discounts a second time.
    SavePlan backPlan;
    backPlan.kind = kBackOrder;
    backPlan.newOrder = true;
    backPlan.parent = mainOrder;
    backPlan.fromSaveButton = plan.fromSaveButton;
    WriteArgs args;
    args.ordernum = -1;
    args.parent = mainOrder;
    args.kind = kBackOrder;
    args.newOrder = true;
    args.plan = &backPlan;
    args.movingShipping = movingShipping;
    args.madeBySameSave = true;
    writeOrder(session, back, args);

    // Needs the back order's stored row and number, so it comes after the nested write. If no
    // payment record can be made, the whole save is given up, the first order included.
    if (plan.setNoPay) {
        if (!payments::Auto_Create_Payment_Record(session, "U", true, true,
                                                  back.whole("ordernum"))) {
            throw OrderWriteError("");
        }
        Table& orders = writeTable(session, "orders", "ordernum");
        if (seekExact(orders, Value(back.whole("ordernum")))) {
            // The payment step works on the stored order, so the memory copy is read again from
            // there and then carried into the `COrdsTmp` row, keeping all three alike.
            back.readFrom(orders.record());
            const int64_t workRow = workRowOf(session, back.whole("ordernum"));
            if (workRow != 0) {
                Table& tab = orderWorkTable(session, kOrdersWorkTable);
                (void)tab.go(workRow);
                Record row = tab.record();
                back.writeTo(row);
                tab.gather(row);
            }
        }
    }

    // The screen shows the back order when the Save button made it or the order is now an
    // empty parent; otherwise the order with its own lines again.
    if (plan.fromSaveButton || emptyParent) {
        // `ItemTemp` still holds the back order's lines at this point, so copying its header is
        // enough to show it whole.
        order = back;
        return;
    }
    // The back order may have taken the order's shipping: the copy follows the stored row.
    Table& orders = writeTable(session, "orders", "ordernum");
    if (seekExact(orders, Value(order.whole("ordernum")))) {
        order.readFrom(orders.record());
    }
    if (work != nullptr) {
        work->zap();
    }
    // The lines return with the numbers they were stored under, so the next save updates their
    // rows instead of adding new ones.
    for (const Record& line : staying) {
        (void)lines.append(line);
    }
    lines.goTop();
}

/// The moving shipping of an emptied or inactive parent goes to its new back order.
void moveShipping(Session& session, OrderState& back, Decimal moving) {
    // Called from the back order's own write, after its rows are stored. Both rows of the parent
    // are located before anything is changed; if one is missing, that is logged, the shipping
    // stays where it was and the save goes on.
    const int64_t mainOrder = back.whole("backodrnum");
    Table& orders = writeTable(session, "orders", "ordernum");
    if (!seekExact(orders, Value(mainOrder))) {
        errorLogRow(session,
                    "Unable to find order # " + std::to_string(mainOrder) +
                        " in the ORDERS table.  The shipping was not cleared from the order.",
                    "SaveRec");
        return;
    }
    const int64_t workRow = workRowOf(session, mainOrder);
    if (workRow == 0) {
        errorLogRow(session,
                    "Unable to find order # " + std::to_string(mainOrder) +
                        " in the CORDSTMP table.  The shipping was not cleared from the order.",
                    "SaveRec");
        return;
    }
    // Read from the stored parent, which splitBackOrder has already written with its new type and
    // status.
    const bool emptied =
        textField(orders, "odr_type") == "E" || textField(orders, "odr_status") == "E";
    bool inactiveLine = false;
    Table& items = writeTable(session, "items", "ordernum");
    // Relies on `items` being in `ordernum` order, where an order's lines stand together. The
    // moved lines are already deleted, so only those that stayed with the parent are examined.
    for (bool more = seekExact(items, Value(mainOrder));
         more && !items.eof() && wholeField(items, "ordernum") == mainOrder; items.skip()) {
        if (!isActiveLine(textField(items, "it_status"))) {
            inactiveLine = true;
        }
    }
    // A parent that still has nothing but active lines ships on its own and therefore keeps its
    // shipping charge.
    if (!emptied && !inactiveLine) {
        return;
    }
    back.set("shipping", Value(moving));
    CalcTax(session, back);
    const bool noShipping = back.flag("noshpcost");
    // Set only while the total is worked out; the back order's own choice is put back right after.
    back.set("noshpcost", Value(true));
    CalcOdrTotal(session, back);
    back.set("noshpcost", Value(noShipping));
    // The parent gives up its shipping along with its tax and total, in both tables. `orders` is
    // sought again first, because the calculations in between may have moved it to another row.
    const std::vector<std::pair<std::string, Value>> cleared = {{"shipping", Value(Decimal())},
                                                                {"tax", Value(Decimal())},
                                                                {"odr_total", Value(Decimal())},
                                                                {"noshpcost", Value(true)}};
    (void)seekExact(orders, Value(mainOrder));
    orders.replace(cleared);
    Table& tab = orderWorkTable(session, kOrdersWorkTable);
    (void)tab.go(workRow);
    tab.replace(cleared);
}

// The sequence carries the logic: customer, type changes, number, rows, lines, discount, totals,
// order rows, club dates and, last, the split. Each step reads what earlier ones stored, and each
// failure is thrown so that runWrite undoes the lot.
void writeOrder(Session& session, OrderState& order, const WriteArgs& args) {
    const SavePlan& plan = *args.plan;
    if (plan.quoteCustomer) {
        writeCustomerForQuote(session, order);
    }
    Decimal movingShipping;
    if (plan.flags.becomesEmpty && plan.backOrder) {
        // Every line is back-ordered, so the order stays behind as an empty parent. Its shipping
        // is remembered here because the back order may take it over.
        order.set("odr_status", Value(std::string(1, kEmptyStatus)));
        order.set("odr_type", Value(std::string(1, kEmptyParent)));
        order.set("pending", Value(false));
        movingShipping = order.number("shipping");
    } else if (plan.flags.becomesEmpty && args.kind != kBackOrder && !args.newOrder) {
        // An existing order from which all lines were removed becomes an empty parent as well, but
        // with no back order to receive anything.
        order.set("odr_status", Value(std::string(1, kEmptyStatus)));
        order.set("odr_type", Value(std::string(1, kEmptyParent)));
        order.set("pending", Value(false));
    }
    if (plan.flags.inactive) {
        // All in-stock lines are inactive. The amount is used only if a back order is split off
        // below.
        movingShipping = order.number("shipping");
    }
    order.set("sendtoweb", Value(session.clock().now()));

    // Read from the order and not from `args`, since the steps above may just have turned it into
    // an empty parent, which is numbered as a main order.
    char kind = order.code("odr_type");
    int64_t parent = args.parent;
    int64_t ordernum = args.ordernum;
    if (args.newOrder) {
        // The new parent makes `parent` positive, so the refund then falls into the branch below
        // and is numbered under it.
        if (kind == kRefundOrder && parent <= 0) {
            makeEmptyParent(session, order);
            parent = order.whole("backodrnum");
        }
        if (kind == kBackOrder || (kind == kRefundOrder && parent > 0)) {
            order.set("backodrnum", Value(parent));
            if (GetSubOdrNum(session, order, SubOrderCaller::OrderSave) < 1) {
                throw OrderWriteError("");
            }
            if (kind == kBackOrder && config::rowText(session, "switches", "exp_sd_pro") == "E") {
                order.set("shpcmplt", Value(true));
            }
        } else if (GetOrdernum(session, order) < 1) {
            throw OrderWriteError("");
        }
        ordernum = order.whole("ordernum");
        if (kind == kRefundOrder &&
            settingsLogical(session, "settings_replenishment_clubs", "canx_4_ref")) {
            cancelClubForRefund(session, order, mainOrderOf(ordernum));
        }
        appendOrderRows(session, order);
    } else {
        order.set("ordernum", Value(ordernum));
        Table& lines = lineTable(session);
        if (kind == kBackOrder && plan.backOrder) {
            order.set("released", Value(true));
        } else if (kind == kBackOrder) {
            // An edited back order that is not being split stays a back order, so its already
            // numbered lines are marked as back-ordered again.
            for (lines.goTop(); !lines.eof(); lines.skip()) {
                if (wholeField(lines, "itemnum") > 0 && !flagField(lines, "backorderd")) {
                    lines.replace("backorderd", Value(true));
                }
            }
        }
    }

    Table& lines = lineTable(session);
    lines.goTop();
    const bool hasLines = !lines.eof();
    if (hasLines) {
        // Runs before DelItems and AddUpdateItems, while `items` still holds the rows of the
        // previous save.
        if (UpdateCatgSKUCounts(session, order, args.newOrder ? "ADD" : "EDIT") < 0) {
            throw OrderWriteError("");
        }
    }
    const int64_t workRow = workRowOf(session, ordernum);
    // The flag in the `COrdsTmp` row takes precedence over the one in memory, which may be out of
    // date; memory counts only when there is no such row.
    bool settledByProcessor = order.flag("icvsettled");
    if (workRow != 0) {
        Table& tab = orderWorkTable(session, kOrdersWorkTable);
        (void)tab.go(workRow);
        settledByProcessor = flagField(tab, "icvsettled");
    }
    // Once settled, the order's stored lines are left as they are: nothing is deleted, renumbered
    // or rewritten. Otherwise removed lines go first, new ones are numbered, and then all are
    // stored, since AddUpdateItems looks up the drawn numbers.
    if (!settledByProcessor) {
        (void)DelItems(session, order);
        if (plan.club2Discount) {
            CheckClubDiscounts(session, order, plan.club2Discount);
        }
        numberNewLines(session);
        if (AddUpdateItems(session, order, ordernum) < 0) {
            throw OrderWriteError("");
        }
    }
    replaceTrackingRows(session, order);
    order.set("odr_source", Value(orderSourceAt(session, order.whole("srcptr"))));
    if (plan.club1Percent) {
        order.set("odr_prdisc", Value(*plan.club1Percent));
        // The discount is added back to the subtotal to get the amount before discount. With a
        // subtotal of 90.00, a discount of 10.00 and 15 percent, the new discount is 100.00 * 15 /
        // 100 = 15.00; it replaces the old one and is not added to it.
        order.set("odr_disc", Value(((order.number("subtotal") + order.number("odr_disc")) *
                                     *plan.club1Percent / Decimal(100))
                                        .round(2)));
    }
    if (hasLines) {
        (void)SaveRefandZVCmts(session, order);
    }
    // Must follow the discount and the line changes and precede writeOrderRows, or the stored
    // totals would be those from before them.
    ReCalcTotals(session, order);
    writeOrderRows(session, order);
    if (clubs::Update_Last_Dates_And_Next_Due_Date(session, ordernum,
                                                   order.flag("vl_clear_next_due_date"),
                                                   order.flag("vl_set_next_due_date")) < 0) {
        throw OrderWriteError("");
    }
    // Applies to the back order made in this same save. Its rows are written a second time because
    // moveShipping changes its shipping, tax and total.
    if (args.madeBySameSave && args.movingShipping > Decimal()) {
        moveShipping(session, order, args.movingShipping);
        writeOrderRows(session, order);
    }
    refundLetter(session, order);
    if (args.newOrder) {
        // The audit line is built from the current row of `orders`, and the steps above may have
        // moved it, so the new order is found again first.
        Table& orders = writeTable(session, "orders", "ordernum");
        (void)seekExact(orders, Value(ordernum));
        auditLine(session, "O");
    }
    if (plan.backOrder) {
        // A main order is the parent of its own back order. An order that is itself a back order
        // passes on its parent's number, so the new one hangs on the same main order and not on
        // another back order.
        const int64_t mainOrder =
            (kind == kStandardOrder || kind == kRefundOrder || kind == kEmptyParent ||
             kind == kZeroValueOrder || order.code("odr_type") == kEmptyParent)
                ? ordernum
                : parent;
        if (mainOrder <= 0) {
            throw OrderWriteError(
                "SaveRec() tried to save a backorder without a valid parent order.  "
                "lnParentOrderNum: " +
                std::to_string(mainOrder));
        }
        splitBackOrder(session, order, mainOrder, plan, movingShipping);
    }
    // Set after the split, so it applies to the order that will be shown, which may now be the
    // back order.
    order.set("aemode", Value("EDIT"));
    order.set("dirtydata", Value(false));
}

/// Whether a store failure is one that a second try may get past.
bool retryable(const platform::StoreError& error) {
    // Only a locked record or a table in use can clear up by itself; any other store error would
    // come back on the next attempt.
    return error.code() == platform::StoreErrorCode::RecordLocked ||
           error.code() == platform::StoreErrorCode::InUse;
}

/// Runs the write in one transaction under deferred messages; on failure everything
/// returns to `before`. Returns 0 or -1.
int runWrite(Session& session, OrderState& order, const SavedState& before,
             const std::function<void(OrderState&)>& write) {
    // `orders` is opened before the transaction begins, because the connection is taken from its
    // database.
    Table* orders = dataTable(session, "orders", "ordernum");
    if (orders == nullptr) {
        before.restore(session, order);
        return -1;
    }
    platform::Connection& connection = orders->database().connection();
    // Two states are kept: `prepared`, with the operator's answers applied, is where a retry
    // starts from, while `before` is what the operator gets back when the save is given up.
    const OrderState prepared = order;
    std::string failure;
    for (int attempt = 1; attempt <= kSaveWriteAttempts; ++attempt) {
        SaveWriteState& state = writeState(session);
        // Each attempt starts empty; line numbers and queued log lines of a rolled-back attempt
        // would not match the new one.
        state = SaveWriteState{};
        state.writing = true;
        // Messages raised during the write are held back, so no dialog waits for the operator
        // while the transaction keeps records locked.
        platform::DeferredMessages deferred(session.context());
        bool committed = false;
        bool again = false;
        try {
            platform::Transaction transaction(connection);
            write(order);
            transaction.commit();
            committed = true;
        } catch (const OrderWriteError& error) {
            // The write itself decided to stop, so there is no second try: `again` stays false and
            // the loop is left after the messages are shown.
            failure = error.what();
        } catch (const platform::StoreError& error) {
            if (!retryable(error)) {
                // Cleared before anything else on this path; if it stayed set, later audit and
                // error lines would be queued and not written. The caller receives the exception
                // with the order already restored.
                state.writing = false;
                deferred.replay();
                before.restore(session, order);
                throw;
            }
            failure =
                "The order could not be saved: a record it needs is in use by another "
                "user.  Please try again.";
            again = attempt < kSaveWriteAttempts;
            if (again) {
                // Dropped because the next attempt will raise the same messages again; the
                // operator would otherwise read them twice.
                deferred.ui().discard();
            }
        } catch (...) {
            state.writing = false;
            deferred.replay();
            before.restore(session, order);
            throw;
        }
        state.writing = false;
        if (committed) {
            deferred.replay();
            // The loops below run over a copy, so calls that touch the session's state cannot
            // disturb them.
            const SaveWriteState done = state;
            for (const auto& [text, procedure] : done.errorRows) {
                core::AddRecordToErrorLogDBF(session, 0, text, "", procedure, 0, kProgram, false);
            }
            // One append per log file: the lines of a kind go in one write.
            std::vector<std::pair<std::string, std::string>> byKind;
            for (const auto& [kind, line] : done.auditLines) {
                // Joins the lines of one kind in the order they were queued: two "I" lines and one
                // "O" line make two appends, not three.
                auto it = std::find_if(byKind.begin(), byKind.end(),
                                       [&](const auto& entry) { return entry.first == kind; });
                if (it == byKind.end()) {
                    byKind.emplace_back(kind, line);
                } else {
                    it->second += line;
                }
            }
            for (const auto& [kind, lines] : byKind) {
                core::appendAuditLine(session, kind, lines);
            }
            return 0;
        }
        if (again) {
            // The rollback put the working tables back as the questions left them.
            order = prepared;
            lineTable(session).goTop();
            continue;
        }
        deferred.replay();
        break;
    }
    before.restore(session, order);
    // The text may be empty when the failing step raised its own message, which the replay has
    // then already shown.
    if (!failure.empty()) {
        session.ui().message(failure);
    }
    return -1;
}

}  // namespace

// A pure table of rules without session or dialogs: it says what the mix of lines calls for, and
// SaveRec does the asking. A standard order with in-stock lines only sets no flag and is simply
// saved.
SaveDecision decideSave(char kind, int mixCode, bool newOrder) {
    SaveDecision d;
    switch (kind) {
        case kStandardOrder:
        case kZeroValueOrder:
        case kQuote:
            if (mixCode == kMixBoth) {
                // Some lines can go now and some cannot, so the order keeps the first and the rest
                // move to a back order.
                d.ask = d.backOrder = true;
            } else if (mixCode == kMixOnlyBackOrdered) {
                // Nothing can go now: all lines move, and the order remains as an empty parent.
                d.ask = d.backOrder = d.becomesEmpty = true;
            } else if (mixCode == kMixNoLines) {
                // A new order without lines is refused, but an existing one is saved and becomes
                // an empty parent, since its number is already in use.
                d.refuse = newOrder;
                d.becomesEmpty = !newOrder;
            }
            break;
        case kBackOrder:
            if (mixCode == kMixBoth) {
                // A back order is split only when part of it has come in stock. The edited one is
                // then released and the rest goes to a further back order.
                d.ask = d.backOrder = d.releaseEdited = true;
            }
            break;
        case kRefundOrder:
            break;
        case kEmptyParent:
            d.refuse = mixCode != kMixNoLines;
            break;
        default:
            d.refuse = true;
            break;
    }
    return d;
}

bool OrderIsOkToSave(Session& session, OrderState& order, int64_t ordernum,
                     std::string_view kindText, std::string_view modeText) {
    // Not just a test: it can change the order and its lines, because the daily specials dialog
    // may run and `skipds` gets set.
    const char kind = kindOf(kindText);
    const std::string mode = modeOf(modeText);
    if (!validKind(kind) || mode.empty()) {
        invalidParameters(session, "OrderIsOkToSave");
        return false;
    }
    if (mode == "EDIT") {
        Table* orders = dataTable(session, "orders", "ordernum");
        // An edited order must have both its `orders` and its `COrdsTmp` row, as the write updates
        // the pair and fails when either is missing.
        const bool stored = orders != nullptr && seekExact(*orders, Value(ordernum));
        if (!stored || workRowOf(session, ordernum) == 0) {
            session.ui().message("ERROR: Order record " + std::to_string(ordernum) + " not found!");
            return false;
        }
    }
    // These orders are refused without a message; the caller sees only false.
    if (order.flag("archived") || order.code("odr_status") == kEmptyStatus ||
        order.code("odr_type") == kEmptyParent || kind == kEmptyParent ||
        (mode == "EDIT" && order.flag("completed"))) {
        return false;
    }
    if (mode == "ADD" && kind == kStandardOrder &&
        settingLogical(session, "datacfg", "frceadvert") && isBlank(order.text("advert"))) {
        session.ui().message("An order must have a Source Key designated.");
        return false;
    }
    if (order.code("odr_status") != kCancelled) {
        bool anyLine = false;
        // A line in either work table is enough, so an order that has only linked lines passes.
        // Cancelled orders skip this test.
        for (std::string_view alias : {kLinesWorkTable, kLinkedLinesWorkTable}) {
            Table& lines = orderWorkTable(session, alias);
            for (lines.goTop(); !lines.eof() && !anyLine; lines.skip()) {
                anyLine = !isBlank(textField(lines, "item"));
            }
        }
        if (!anyLine) {
            session.ui().message("An order must contain at least one item.");
            return false;
        }
    }
    if (mode == "ADD" && !order.flag("skipds")) {
        // Marked before the dialog opens, so it comes up once per order. If something was added,
        // this save stops for the operator to look at it, and the next one passes straight
        // through.
        order.set("skipds", Value(true));
        if (orderDialogs(session).dailySpecials(session, order)) {
            ReCalcTotals(session, order);
            return false;
        }
    }
    return true;
}

bool SetSaveRecFlags(Session& session, OrderState& order, int64_t ordernum,
                     std::string_view kindText, std::string_view modeText, SaveRecFlags& flags) {
    const char kind = kindOf(kindText);
    const std::string mode = modeOf(modeText);
    if (!validKind(kind) || mode.empty()) {
        invalidParameters(session, "SetSaveRecFlags");
        return false;
    }
    // Reset first, so a refusal below leaves default flags and not those of an earlier call.
    flags = SaveRecFlags{};
    if (!OrderIsOkToSave(session, order, ordernum, kindText, modeText)) {
        return false;
    }
    flags.isParent = kind == kStandardOrder || kind == kRefundOrder || kind == kEmptyParent ||
                     kind == kZeroValueOrder || kind == kQuote;
    flags.isNewParent = flags.isParent && mode == "ADD";
    Table& lines = lineTable(session);
    // Lines without an item are removed for good, not merely skipped: not being marked as
    // back-ordered, they would count as in stock and spoil the mix code.
    keepRows(lines, [](const Table& line) { return !isBlank(textField(line, "item")); });
    flags.mixCode = mixCodeOf(lineFacts(lines), flags.inactive);
    lines.goTop();
    const SaveDecision d = decideSave(kind, flags.mixCode, mode == "ADD");
    // A refusal by the rules still returns true, so the caller must check `refuseSave` as well as
    // the result.
    flags.refuseSave = d.refuse;
    flags.maySave = !d.refuse;
    flags.askBackOrder = d.ask;
    flags.createBackOrder = d.backOrder;
    flags.becomesEmpty = d.becomesEmpty;
    flags.releaseEdited = d.releaseEdited;
    return true;
}

// Stores each line as a row of `items`, new or updated. It returns -1 at the first failure with
// earlier lines already written, so it depends on the surrounding transaction to take those back.
int AddUpdateItems(Session& session, OrderState& order, int64_t ordernum) {
    Table& lines = lineTable(session);
    Table* items = dataTable(session, "items", "itemnum");
    if (items == nullptr) {
        return -1;
    }
    Table* certificates = nullptr;
    const bool refund = order.code("odr_type") == kRefundOrder;
    const Decimal wrapCharge = order.number("gftwrapchg");
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        const std::string item = textField(lines, "item");
        if (isBlank(item)) {
            continue;
        }
        const int64_t quantity = wholeField(lines, "quanto");
        // The same rule as mendQuantities, repeated because this function can be called without
        // SaveRec having run it.
        if (quantity == 0 || (quantity < 0 && !refund)) {
            session.ui().message(" Items cannot have a quantity of " + std::to_string(quantity) +
                                 ". \r Item: " + item + " Quantity will be set to 1 ");
            lines.replace("quanto", Value(int64_t{1}));
        }
        int64_t itemnum = wholeField(lines, "itemnum");
        bool fresh = false;
        // A line without a number takes the one numberNewLines reserved for its record; if none
        // was reserved, one is drawn singly.
        const auto drawn = writeState(session).drawnLines.find(lines.recno());
        if (itemnum <= 0 && drawn != writeState(session).drawnLines.end()) {
            itemnum = drawn->second;
            fresh = true;
        } else if (itemnum <= 0) {
            itemnum = GetItemnum(session, order);
            if (itemnum < 1) {
                return -1;
            }
            fresh = true;
        } else if (!seekExact(*items, Value(itemnum))) {
            fresh = true;
            // A line numbered by this save has no row yet; any other numbered line must.
            if (!writeState(session).freshLines.contains(itemnum)) {
                session.ui().message(
                    " Error 567!  One of the items listed was not found in the items table!  "
                    "Item #: " +
                    std::to_string(itemnum) + " Item not saved.");
                return -1;
            }
        }
        // An existing row is the starting point for an update, so stored fields the line does not
        // have are kept. A new line starts from a blank record.
        Record row = fresh ? Record(items->schema()) : items->record();
        const Record& line = lines.record();
        for (const platform::FieldDef& field : items->schema().fields()) {
            // Copies the fields both tables share by name. The order number is left out, since the
            // line may still carry an old one, and is set from the argument instead.
            if (field.name != "ordernum" && line.has(field.name)) {
                row.set(field.name, line.get(field.name));
            }
        }
        row.set("itemnum", Value(itemnum));
        row.set("ordernum", Value(ordernum));
        // The order has one wrap charge, and it is stored only on lines marked for it; the others
        // get zero.
        row.set("gftwrapchg", Value(flagField(lines, "gwcharge") ? wrapCharge : Decimal()));
        row.set("it_total", lines.get("itemtotal"));
        if (fresh) {
            (void)items->append(row);
        } else {
            items->gather(row);
        }
        // Item audit lines are written only for orders not yet in "EDIT" mode. The selected work
        // area is put back afterwards in case the audit step changed it.
        if (platform::upper(order.text("aemode")) != "EDIT") {
            const std::string selected = session.selected();
            auditLine(session, "I");
            session.select(selected);
        }
        // Gives the line its number in the work table, so a later save finds the stored row and
        // updates it.
        lines.replace({{"ordernum", Value(ordernum)}, {"itemnum", Value(itemnum)}});
        const std::string certificate = textField(lines, "it_gcnum");
        if (!isBlank(certificate)) {
            if (certificates == nullptr) {
                certificates = dataTable(session, "giftcert", "gc_itemnum");
                if (certificates == nullptr) {
                    return -1;
                }
            }
            // Keyed by the line's number, so saving again changes the certificate already recorded
            // instead of adding a second one. The table is opened only when the first line with a
            // certificate turns up.
            if (seekExact(*certificates, Value(itemnum))) {
                certificates->replace("gc_gcnum", lines.get("it_gcnum"));
            } else {
                Record gc(certificates->schema());
                gc.set("gc_itemnum", Value(itemnum));
                gc.set("gc_gcnum", lines.get("it_gcnum"));
                (void)certificates->append(gc);
            }
        }
    }
    lines.goTop();
    return 0;
}

int DelItems(Session& session, OrderState& order) {
    const int64_t ordernum = order.whole("ordernum");
    if (ordernum <= 0) {
        return 0;
    }
    // Holds the numbers still shown. Unnumbered lines add 0 or -1, which matches no stored line
    // with a real number.
    std::set<int64_t> kept;
    Table& lines = lineTable(session);
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        kept.insert(wholeField(lines, "itemnum"));
    }
    lines.goTop();
    Table* items = dataTable(session, "items", "ordernum");
    if (items == nullptr) {
        return 0;
    }
    // The record numbers are collected first and the rows deleted afterwards, so the walk along
    // the order's rows is not upset by deletions under it.
    std::vector<int64_t> gone;
    if (seekExact(*items, Value(ordernum))) {
        for (; !items->eof() && wholeField(*items, "ordernum") == ordernum; items->skip()) {
            if (!kept.contains(wholeField(*items, "itemnum"))) {
                gone.push_back(items->recno());
            }
        }
    }
    for (int64_t recno : gone) {
        if (items->go(recno)) {
            items->deleteRecord();
        }
    }
    return 0;
}

// Makes a back order without the questions of SaveRec. The plan carries no zero-value reason and
// no payment, and a moving shipping of zero leaves the shipping with the main order.
int CreateBkOrdRec(Session& session, OrderState& order, int64_t mainOrder, bool fromSaveButton,
                   std::string_view mode) {
    if (modeOf(mode).empty()) {
        invalidParameters(session, "CreateBkOrdRec");
        return -1;
    }
    if (mainOrder <= 0) {
        session.ui().message(
            "SaveRec() tried to save a backorder without a valid parent order.  "
            "lnParentOrderNum: " +
            std::to_string(mainOrder));
        return -1;
    }
    SavePlan plan;
    plan.fromSaveButton = fromSaveButton;
    plan.backOrder = true;
    const SavedState before(session, order);
    // Within a running save the split joins the transaction already open, and a failure travels up
    // to its runWrite. Otherwise it gets a transaction of its own here.
    if (writeState(session).writing) {
        splitBackOrder(session, order, mainOrder, plan, Decimal());
        return 0;
    }
    return runWrite(session, order, before,
                    [&](OrderState& o) { splitBackOrder(session, o, mainOrder, plan, Decimal()); });
}

// Everything that may ask or refuse comes before runWrite, and each such exit but one goes through
// `refuse`. On success `order` may no longer be the one passed in, since the Save button shows a
// new back order instead. Returns 0 or -1, though store errors that are not worth a retry are
// thrown on.
int SaveRec(Session& session, OrderState& order, int64_t ordernum, int64_t parent,
            std::string_view kindText, bool fromSaveButton, std::string_view modeText) {
    char kind = kindOf(kindText);
    const std::string mode = modeOf(modeText);
    if (!validKind(kind) || mode.empty()) {
        invalidParameters(session, "SaveRec");
        return -1;
    }
    const SavedState before(session, order);
    auto refuse = [&]() {
        before.restore(session, order);
        return -1;
    };

    SavePlan plan;
    plan.newOrder = mode == "ADD";
    plan.parent = parent;
    plan.fromSaveButton = fromSaveButton;
    if (kind == kQuote || order.flag("no_cust_quote")) {
        // A quote is saved as a standard order. It needs a customer created when it is flagged for
        // that or has no customer number.
        plan.quoteCustomer = order.flag("no_cust_quote") || order.whole("custnum") <= 0;
        if (kind == kQuote) {
            kind = kStandardOrder;
            order.set("odr_type", Value(std::string(1, kStandardOrder)));
        }
    }
    plan.kind = kind;

    Table& lines = lineTable(session);
    lines.goTop();
    try {
        // Comes before the lines are classified, so the mix code is taken from the lines as this
        // step leaves them.
        printing::ShipBundle(session, order.flag("shpcmplt"), kLinesWorkTable);
    } catch (const platform::StoreError&) {
        return refuse();
    }
    if (!SetSaveRecFlags(session, order, ordernum, std::string(1, kind), mode, plan.flags)) {
        // Specials the dialog added stay for the operator to see.
        if (order.flag("skipds") && !before.copy.flag("skipds")) {
            return -1;
        }
        return refuse();
    }
    if (plan.flags.refuseSave) {
        return refuse();
    }
    plan.backOrder = plan.flags.createBackOrder;
    if (plan.flags.askBackOrder) {
        // With the setting off, the back order is made without a question. Answering no does not
        // save the order whole; it calls off the save.
        const bool askIt = config::rowLogical(session, "cfg", "ask_bo_qtn");
        if (askIt && !session.ui().yesno(std::string(kBackOrderQuestion))) {
            return refuse();
        }
    }
    if (mode == "EDIT") {
        Table* orders = dataTable(session, "orders", "ordernum");
        if (orders == nullptr || !seekExact(*orders, Value(ordernum)) ||
            workRowOf(session, ordernum) == 0) {
            session.ui().message("SaveRec() could not find an existing order for ordernum: " +
                                 std::to_string(ordernum));
            return refuse();
        }
    }
    mendQuantities(session, order);
    lines.goTop();
    if (!lines.eof()) {
        (void)RefundorZeroComm(session, order);
    }
    if (plan.backOrder && isZeroValueOrder(order)) {
        // The back order to be is a zero-value order of its own: its reason is asked now,
        // since nothing may ask once the write has begun.
        OrderState future = order;
        future.set("odr_type", Value(std::string(1, kBackOrder)));
        future.set("zerovalue", Value(true));
        future.set("reas_type", Value(int64_t{0}));
        future.set("rorzvreasn", Value(std::string()));
        (void)RefundorZeroComm(session, future);
        // The answers are read from the throwaway copy `future`, so the reason stored on the
        // present order is not overwritten.
        plan.backOrderReason.emplace(future.get("reas_type"), future.get("rorzvreasn"));
    }
    plan.club1Percent = clubOneOffer(session, order);
    if (session.startup.versioncode == 53) {
        plan.club2Discount = AskClubDiscount(session, order);
    }
    // Asked only when there will be a back order to pay for, since the payment record is made for
    // that one.
    if (plan.backOrder && settingLogical(session, "datacfg", "set_no_pay")) {
        plan.setNoPay = session.ui().yesno(std::string(kSetNoPayQuestion));
    }

    WriteArgs args;
    args.ordernum = ordernum;
    args.parent = parent;
    args.kind = kind;
    args.newOrder = plan.newOrder;
    args.plan = &plan;
    if (runWrite(session, order, before, [&](OrderState& o) { writeOrder(session, o, args); }) !=
        0) {
        return -1;
    }
    // The shown order (or the back order the Save button now shows) is on file: its number
    // boxes follow it, and refunds and zero-value orders may be started from it.
    const int64_t shown = order.whole("ordernum");
    order.set("cmainodr", Value(cmainodr(shown)));
    order.set("csubodr", Value(csubodr(shown)));
    order.set("lallowrefund", Value(true));
    order.set("lallowzero", Value(true));
    return 0;
}

}  // namespace quorvane::order_entry
