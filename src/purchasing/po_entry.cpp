/*
 * Runs the purchase order entry screen on a memory copy, `m_state`, of one PO's header and lines.
 * Loading goes through setupNew or setupStored, edits change the copy, and the stored order is
 * written through the services' save, apart from a status correction made while loading. Edits
 * that touch quantities, cost or shipping pass through calculateOrderTotals, which also marks the
 * order changed, and refresh then works out afresh which controls are enabled. A stored PO is held
 * under a record lock while it is on screen. The session area `purchase_order_history` gives the
 * PO to open and the path of the navigation, and `po_itemtemp` receives the lines before a save or
 * a print. The end of the file connects the services to the save, delete, send and address
 * functions and registers the module that opens the screen.
 */
#include "purchasing/po_entry.h"

#include <algorithm>
#include <utility>

#include "purchasing/po_addresses.h"
#include "purchasing/po_save.h"
#include "purchasing/po_sending.h"
#include "purchasing/purchase_orders.h"
#include "purchasing/vendors.h"

#include "core/date_pickers.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/sku_lookup.h"
#include "inventory/sku_work_tables.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::purchasing {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kSuffix = "_poentry";
// The session area holding the vendor's PO list. Its current row decides which PO an edit opens
// on, so code that moves this table for its own purposes has to put the position back.
constexpr std::string_view kHistory = "purchase_order_history";
/// The header's lock is asked for a few times only: the other holder is a person.
constexpr platform::LockRetry kPoLockRetry{.attempts = 3, .pause = std::chrono::milliseconds(20)};

// The highest shipping amount and line cost that can be entered, itself included: 999.99 is taken,
// 1000.00 is refused. Line and order totals are not held to it.
const Decimal kMaxMoney = Decimal::parseOrThrow("999.99");

std::string trimmed(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

// Any value that is not a date becomes the empty date, so callers need to test only isEmpty.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

/// A field of a one-row settings table, read fresh: another station may have changed it.
Value setting(core::Session& session, std::string_view table, std::string_view field) {
    // `cfg` is read from the original directory, every other settings table from the data
    // directory of the data set.
    const std::string& folder =
        table == "cfg" ? session.dataSet.originaldir : session.dataSet.datadir;
    Table* settings = core::openedTable(session, table, folder);
    // A missing table or field gives an empty Value instead of an error, so a new order can still
    // be set up without that default.
    if (settings == nullptr || settings->schema().field(field) == nullptr) {
        return Value();
    }
    // A table already standing on its row has that row read again; one standing at the end goes to
    // the first row. If it is still at the end after that, the table is empty and an empty Value
    // is returned.
    if (settings->eof()) {
        settings->goTop();
    } else {
        settings->refresh();
    }
    return settings->eof() ? Value() : settings->get(field);
}

// Removed lines stay in the state until the save, so they have to be left out here or a deleted
// line would still count in the totals.
std::vector<PoLineMoney> moneyOf(const std::vector<PoEntryLine>& lines) {
    std::vector<PoLineMoney> money;
    for (const PoEntryLine& line : lines) {
        if (!line.removed) {
            money.push_back({line.total, line.taxable});
        }
    }
    return money;
}

// The rows are deleted by SQL and not through the Table object, so the caller has to position the
// table anew afterwards, as deletePoNow does with goTop.
void deleteWorkRows(Table& table, int64_t po_number) {
    auto statement = table.database().connection().prepare(
        "DELETE FROM " + table.database().qualified(table.physicalName()) +
        " WHERE po_number = ?");
    statement->bind(1, Value(po_number));
    while (statement->step()) {
    }
}

}  // namespace

// The number is kept in the header record and nowhere else in the state, so setting `po_number`
// there, as the save service does, changes it for the whole screen.
int64_t PoEntryState::poNumber() const {
    return platform::integerOf(header.get("po_number"));
}

PoEntryState::PoEntryState(Record blankHeader) : header(std::move(blankHeader)) {}

// --- the screen -----------------------------------------------------------------------------

PurchaseOrderEntry::PurchaseOrderEntry(core::Session& session, const Record& vendor,
                                       std::string_view mode, PoEntryServices services)
    : m_session(session),
      m_services(std::move(services)),
      m_vendor(vendor),
      m_state(Record(*session.store().registry().find("porders"))) {
    // The vendor number and the `sendtorvk` flag have to be in the state before setupNew runs,
    // because it reads both from there when it builds the blank header.
    m_state.vendornum = platform::integerOf(vendor.get("vendornum"));
    m_state.header.set("sendtorvk", Value(platform::logicalOf(vendor.get("sendtorvk"))));
    m_porders = core::openDataSetApart(session, "porders", kSuffix, "po_number");
    (void)session.closeArea(kPoItemTemp);
    // A fresh table takes the place of an area of this name left open earlier. fillLinesTable
    // copies the screen's lines into it.
    session.addArea(platform::WorkTable::create(
        session.store().work(), session.store().registry().layout(std::string(kPoItemTemp)),
        std::string(kPoItemTemp)));
    // Anything other than EDIT means a new order: " edit " gives EDIT, an empty text gives ADD.
    m_state.add_edit_mode = platform::upper(platform::alltrim(mode)) == "EDIT" ? "EDIT" : "ADD";
    if (m_state.adding()) {
        setupNew();
    } else {
        // The PO to edit is not a parameter: it is the current row of the history list. Without a
        // list, or with the list at its end, the number is 0, which setupStored refuses.
        Table* list = history();
        const int64_t po = list == nullptr || list->eof() ? 0 : list->get("po_number").integer();
        // A PO that is not found or is in use elsewhere closes the screen while it is still being
        // constructed, so whoever creates the object has to check closed() before showing it.
        if (!setupStored(po)) {
            closeScreen();
            return;
        }
    }
    m_focus = Focus::Required;
    refresh();
}

// The lock is released here too, for a screen that is destroyed without passing through
// closeScreen. Releasing twice does no harm, since the second call finds no lock.
PurchaseOrderEntry::~PurchaseOrderEntry() {
    releaseLock();
    (void)m_session.closeArea(kPoItemTemp);
}

// The placeholder text shows only while the order has no number. Once a save has put the number in
// the header it is shown, even if the mode is still ADD.
std::string PurchaseOrderEntry::poNumberText() const {
    return m_state.adding() && m_state.poNumber() == 0 ? std::string(kPoNewNumberText)
                                                        : std::to_string(m_state.poNumber());
}

Date PurchaseOrderEntry::poDate() const {
    return dateOf(m_state.header.get("po_date"));
}

Date PurchaseOrderEntry::received() const {
    return dateOf(m_state.header.get("received"));
}

Date PurchaseOrderEntry::required() const {
    return dateOf(m_state.header.get("required"));
}

std::string PurchaseOrderEntry::status() const {
    return trimmed(m_state.header.get("status"));
}

std::string PurchaseOrderEntry::comment() const {
    return platform::rtrim(platform::textOf(m_state.header.get("comment")));
}

bool PurchaseOrderEntry::sendtorvk() const {
    return platform::logicalOf(m_state.header.get("sendtorvk"));
}

bool PurchaseOrderEntry::rvkShown() const {
    return m_session.startup.versioncode == kRvkClientCode;
}

std::vector<std::string> PurchaseOrderEntry::shipMethods() const {
    std::vector<std::string> names;
    for (const auto& method : m_session.arrays.shiparr) {
        // A method without a name still gets an entry, so that positions in this list stay the
        // same as positions in `shiparr`, which `po_shipptr` refers to.
        names.push_back(method.empty() ? std::string() : trimmed(method[0]));
    }
    return names;
}

// Gives indexes into the state's lines, not grid positions: with three lines of which the second
// is removed the result is 0 and 2. `m_current` is an index of the same kind.
std::vector<int> PurchaseOrderEntry::gridRows() const {
    std::vector<int> rows;
    for (size_t i = 0; i < m_state.lines.size(); ++i) {
        if (!m_state.lines[i].removed) {
            rows.push_back(static_cast<int>(i));
        }
    }
    return rows;
}

Table* PurchaseOrderEntry::history() {
    return m_session.area(kHistory);
}

// --- putting a purchase order on screen ------------------------------------------------------

void PurchaseOrderEntry::setupNew() {
    // A new order has no stored row to protect, so the PO shown before is given free for other
    // stations.
    releaseLock();
    // The flag is read before the header is replaced, because it carries over from the old header
    // to the new one.
    const bool rvk = sendtorvk();
    // The new header is built apart from a blank record and moved in when complete, so no other
    // field of the order shown before, its number included, stays behind.
    Record header(m_state.header.schema());
    header.set("vendornum", Value(m_state.vendornum));
    header.set("sendtorvk", Value(rvk));
    // These fields have the same names in `datacfg` and in the PO header, so one loop copies the
    // company's bill-to and ship-to defaults name by name.
    for (const char* field : {"co_name", "co_addr", "co_addr2", "co_city", "co_state",
                              "co_phone", "co_fax", "co_zipcode", "ship_name", "ship_addr",
                              "ship_addr2", "ship_city", "ship_state", "ship_phone",
                              "ship_fax", "ship_zip"}) {
        header.set(field, Value(platform::rtrim(platform::textOf(setting(m_session, "datacfg",
                                                                         field)))));
    }
    header.set("po_date", Value(m_session.clock().today()));
    header.set("required", Value(Date()));
    const int64_t shipvia = platform::integerOf(setting(m_session, "cfg", "dftshipvia"));
    header.set("shipvia", Value(shipvia));
    m_state.header = std::move(header);
    m_state.add_edit_mode = "ADD";
    m_state.po_shipptr = -1;
    const auto& methods = m_session.arrays.shiparr;
    // Finds the position whose code, the second element of a method, equals the default: with
    // codes 3, 7 and 9 and a default of 7 the position is 1. The first match wins, and -1 stays
    // when there is none, although the header keeps the code.
    for (size_t i = 0; i < methods.size(); ++i) {
        if (methods[i].size() > 1 && platform::integerOf(methods[i][1]) == shipvia) {
            m_state.po_shipptr = static_cast<int>(i);
            break;
        }
    }
    // A new order takes the rate in force now. A stored order keeps the rate saved with it, as
    // setupStored shows.
    m_state.order_taxrate = getOrderTaxRate();
    m_state.order_subtotal = m_state.order_tax = m_state.order_shipping = m_state.order_total =
        m_state.received_total = Decimal();
    m_state.closed_po = false;
    m_state.total_line_items = 0;
    // One blank line gives the user a place to type the first item and makes index 0 valid for
    // `m_current`.
    m_state.lines.assign(1, PoEntryLine{});
    m_current = 0;
    // This has to follow the move of the new header into the state, since the bill-to and ship-to
    // texts are made from it.
    buildAddressTexts();
    // refresh compares this copy with `closed_po` to see whether the user has changed the closed
    // flag since loading, so the two have to start equal.
    m_state.l_saved_closed_flag = m_state.closed_po;
    m_state.dirty_data = false;
}

// Puts a stored PO on screen and takes its lock. When the PO is not found or its lock is refused
// it returns false with the state and a lock held earlier untouched, so the caller can go on with
// the order already shown.
bool PurchaseOrderEntry::setupStored(int64_t po_number) {
    if (m_porders == nullptr || po_number == 0 ||
        !m_porders->seek(Value(po_number), platform::SeekMode::Exact)) {
        return false;
    }
    // Loading the same PO again, as printing does after its save, keeps the lock already held. For
    // another PO the new lock is taken first and the old one released after it, so a refusal does
    // not cost the user the order on screen.
    if (m_lockedPo != po_number) {
        auto lock = std::make_unique<platform::HeldRecordLock>();
        if (!lock->take(*m_porders, m_porders->recno(), kPoLockRetry)) {
            m_session.ui().message(std::string(kPoInUseText));
            return false;
        }
        // releaseLock also resets `m_lockedPo`, so both members can be set only after it.
        releaseLock();
        m_lock = std::move(lock);
        m_lockedPo = po_number;
    }
    // The row is read again now that the lock is held, because another station may have changed it
    // between the seek and the lock.
    m_porders->refresh();

    std::unique_ptr<Table> items = core::openDataSetApart(m_session, "poitems", kSuffix,
                                                          "po_itemnum");
    std::vector<Record> stored;
    if (items != nullptr) {
        stored = items->readAll(
            {platform::FieldCondition{"po_number", platform::Comparison::Equal, Value(po_number)}});
    }
    // A line counts as finished when it is closed or when at least the ordered quantity has come
    // in: 10 received of 10 counts, 4 received of 10 on an open line does not.
    const bool fullyReceived = std::all_of(stored.begin(), stored.end(), [](const Record& line) {
        return platform::logicalOf(line.get("closed")) ||
               platform::integerOf(line.get("qtyrec")) >= platform::integerOf(line.get("qtyord"));
    });
    // The header is written only if its status or closed flag differs from this result, so opening
    // an order that is already marked received writes nothing.
    if (fullyReceived && (!platform::logicalOf(m_porders->get("closed")) ||
                          trimmed(m_porders->get("status")) != kStatusReceived)) {
        // Only these two fields: a receipt's `received` and `totalrcvd` stay as stored.
        m_porders->replace({{"status", Value(std::string(kStatusReceived))},
                            {"closed", Value(true)}});
    }

    // The copy is made after the status correction above, so the screen shows the corrected status
    // and closed flag.
    m_state.header = m_porders->record();
    m_state.add_edit_mode = "EDIT";
    // The amounts are taken as stored and not worked out again, so an order shows the totals it
    // was saved with until an edit recalculates them.
    m_state.order_subtotal = platform::decimalOf(m_state.header.get("subtotal"));
    m_state.order_taxrate = platform::decimalOf(m_state.header.get("taxrate"));
    m_state.order_tax = platform::decimalOf(m_state.header.get("tax"));
    m_state.order_shipping = platform::decimalOf(m_state.header.get("shipping"));
    m_state.order_total = platform::decimalOf(m_state.header.get("total"));
    m_state.received_total = platform::decimalOf(m_state.header.get("totalrcvd"));
    m_state.closed_po = platform::logicalOf(m_state.header.get("closed"));
    const int64_t shipvia = platform::integerOf(m_state.header.get("shipvia"));
    m_state.po_shipptr = -1;
    const auto& methods = m_session.arrays.shiparr;
    for (size_t i = 0; i < methods.size(); ++i) {
        if (methods[i].size() > 1 && platform::integerOf(methods[i][1]) == shipvia) {
            m_state.po_shipptr = static_cast<int>(i);
            break;
        }
    }
    buildAddressTexts();

    m_state.lines.clear();
    // Lines appear in the order of their numbers, whatever order the table delivered them in.
    std::sort(stored.begin(), stored.end(), [](const Record& a, const Record& b) {
        return platform::integerOf(a.get("po_itemnum")) < platform::integerOf(b.get("po_itemnum"));
    });
    for (const Record& row : stored) {
        const std::string item = platform::rtrim(platform::textOf(row.get("item")));
        const std::optional<LineStockRecord> stock = lineStockRecord(m_session, item);
        // A line whose item has no stock record does not enter the state, so the grid, the
        // recalculated totals and the save input are all made without it.
        if (!stock) {
            continue;
        }
        PoEntryLine line;
        line.po_itemnum = platform::integerOf(row.get("po_itemnum"));
        line.item = item;
        line.possku = platform::rtrim(platform::textOf(row.get("possku")));
        line.upc = platform::rtrim(platform::textOf(row.get("upc")));
        // The description comes from the stock record as it is now, while the other values of the
        // line come from the stored PO line.
        line.descrip = stock->defaultdsc;
        line.qtyord = platform::integerOf(row.get("qtyord"));
        line.qtyrec = platform::integerOf(row.get("qtyrec"));
        line.cost = platform::decimalOf(row.get("cost"));
        line.total = platform::decimalOf(row.get("total"));
        line.taxable = platform::logicalOf(row.get("taxable"));
        line.closed = platform::logicalOf(row.get("closed"));
        m_state.lines.push_back(std::move(line));
    }
    // The grid needs at least one line, and `m_current` is set to 0 below on the strength of it.
    if (m_state.lines.empty()) {
        m_state.lines.emplace_back();
    }
    m_state.total_line_items = static_cast<int64_t>(
        std::count_if(m_state.lines.begin(), m_state.lines.end(),
                      [](const PoEntryLine& line) { return line.hasItem(); }));
    m_current = 0;
    m_state.l_saved_closed_flag = m_state.closed_po;
    m_state.dirty_data = false;
    return true;
}

// In edit mode without a usable list row, or when the PO cannot be opened, the screen turns into a
// new order, because setupNew also sets the mode to ADD.
void PurchaseOrderEntry::setupInformation() {
    if (m_state.adding()) {
        setupNew();
        return;
    }
    Table* list = history();
    const int64_t po = list == nullptr || list->eof() ? 0 : list->get("po_number").integer();
    if (!setupStored(po)) {
        setupNew();
    }
}

// The three texts are copies, so this has to run again whenever the header is replaced or its
// address fields are edited.
void PurchaseOrderEntry::buildAddressTexts() {
    if (!m_services.addressText) {
        m_vendorText = m_billToText = m_shipToText = std::string();
        return;
    }
    m_vendorText = m_services.addressText(m_session, "VENDOR", m_vendor, m_state.header);
    m_billToText = m_services.addressText(m_session, "BILLTO", m_vendor, m_state.header);
    m_shipToText = m_services.addressText(m_session, "SHIPTO", m_vendor, m_state.header);
}

// The rate depends on the vendor's state, trimmed and in upper case, so " ca " is looked up as CA.
// It is zero when the state is empty, not listed, or the tax table cannot be opened.
Decimal PurchaseOrderEntry::getOrderTaxRate() {
    const std::string state = platform::upper(trimmed(m_vendor.get("state")));
    std::unique_ptr<Table> salestax =
        core::openDataSetApart(m_session, "salestax", kSuffix, "txstate");
    if (state.empty() || salestax == nullptr ||
        !salestax->seek(Value(state), platform::SeekMode::Exact)) {
        return Decimal();
    }
    return platform::decimalOf(salestax->get("txrate"));
}

// Destroying the lock object gives up the lock. The number 0 then stands for no lock held; it
// cannot be confused with a PO, since setupStored refuses 0.
void PurchaseOrderEntry::releaseLock() {
    m_lock.reset();
    m_lockedPo = 0;
}

// The lock goes at the moment of closing and not when the object is destroyed, so another station
// does not have to wait for that.
void PurchaseOrderEntry::closeScreen() {
    releaseLock();
    close();
}

// --- totals and enabling ---------------------------------------------------------------------

void PurchaseOrderEntry::calculateOrderTotals() {
    const PoTotals totals =
        poTotals(moneyOf(m_state.lines), m_state.order_taxrate, m_state.order_shipping);
    m_state.order_subtotal = totals.subtotal;
    m_state.order_tax = totals.tax;
    m_state.order_total = totals.total;
    // Blank and removed lines are not counted: two lines with items, one removed and one blank
    // give 2.
    m_state.total_line_items = static_cast<int64_t>(
        std::count_if(m_state.lines.begin(), m_state.lines.end(), [](const PoEntryLine& line) {
            return !line.removed && line.hasItem();
        }));
    // Recalculating marks the order as changed, so code that only loads an order must not call
    // this or has to clear the flag afterwards.
    m_state.dirty_data = true;
}

void PurchaseOrderEntry::refresh() {
    // The settings are worked out in a new object and put in place at the end, so nothing enabled
    // for an earlier line or order is carried over.
    PoEntryEnabling e;
    const bool closed = m_state.closed_po;
    Table* list = history();
    if (!m_state.adding() && list != nullptr) {
        // The list itself is stepped one row each way to find out whether there are neighbours,
        // and put back after each step. On the first of three rows, skipping back reaches the
        // beginning, so First and Previous are off while Next and Last are on.
        const Table::Position here = list->position();
        bool atFirst = true;
        bool atLast = true;
        // With the list at its end both marks stay true, which turns all four navigation buttons
        // off.
        if (!list->eof()) {
            list->skip(-1);
            atFirst = list->bof();
            list->restore(here);
            list->skip(1);
            atLast = list->eof();
            list->restore(here);
        }
        e.first = e.previous = !atFirst;
        e.next = e.last = !atLast;
    }
    // An order with a received date cannot be deleted, and one not yet stored has nothing to
    // delete.
    const bool deletable = !m_state.adding() && received().isEmpty();
    const bool lineDeletable = m_current >= 0 && !closed;
    // An order is read-only when its received total equals its order total, when it is closed, or
    // when its closed flag was changed since loading. A total of 120.00 with 120.00 received is
    // read-only by the first case; a total of zero is excepted there, as it would equal a received
    // total of zero before anything came in.
    const bool readOnly =
        (!m_state.adding() && m_state.order_total != Decimal() &&
         m_state.received_total == m_state.order_total) ||
        closed || m_state.closed_po != m_state.l_saved_closed_flag;
    e.readOnly = readOnly;
    const bool supervisor = m_session.login.g_is_supervisor;
    if (readOnly) {
        // On a read-only order that is not closed, a supervisor can still change quantity,
        // shipping and cost and save; other users cannot.
        const bool keeps = supervisor && !closed;
        e.qtyord = e.shipping = e.cost = e.grid = e.save = keeps;
        // After a reopening the order is read-only until it is saved, so Save has to be on for
        // every user or the reopening could not be stored.
        if (m_state.closed_po != m_state.l_saved_closed_flag) {
            e.save = true;
        }
    } else {
        // The item can be entered only on a line not yet stored, the same rule that enterItem
        // enforces. With no current line `m_current` is -1 and the item box is off.
        const bool newLine = m_current >= 0 &&
                             m_current < static_cast<int>(m_state.lines.size()) &&
                             !m_state.lines[static_cast<size_t>(m_current)].stored();
        e.billTo = e.shipTo = e.add = e.required = e.shipVia = e.taxable = e.rvk = e.comments =
            true;
        e.qtyord = e.shipping = e.grid = e.save = true;
        e.cost = supervisor;
        e.item = e.itemLookup = newLine;
        e.deletePo = deletable;
        e.deleteLine = lineDeletable;
    }
    // The RVK box needs both an editable order and the client version it belongs to.
    e.rvk = e.rvk && rvkShown();
    e.qtyrec = false;
    m_enabling = e;
}

// --- header edits ----------------------------------------------------------------------------

bool PurchaseOrderEntry::setRequired(Date date) {
    // An empty date is accepted and clears the requirement. The order date itself is accepted, and
    // a day earlier is refused with the header left as it was.
    if (!date.isEmpty() && date < poDate()) {
        m_session.ui().message(std::string(kRequiredTooEarlyText));
        m_focus = Focus::Stay;
        return false;
    }
    if (date != required()) {
        m_state.header.set("required", Value(date));
        m_state.dirty_data = true;
    }
    return true;
}

void PurchaseOrderEntry::chooseRequiredNow() {
    Date date = required();
    core::dateselt(m_session, date);
    // The picker changes `date` in place, so an equal date means nothing was chosen. The result of
    // setRequired is not needed, because a refusal has already shown its message.
    if (date != required()) {
        (void)setRequired(date);
    }
    refresh();
}

// A position outside the list, or a method without a code, becomes position -1 with code 0:
// position 5 of three methods ends this way.
void PurchaseOrderEntry::setShipPosition(int position) {
    const auto& methods = m_session.arrays.shiparr;
    int64_t shipvia = 0;
    if (position >= 0 && position < static_cast<int>(methods.size()) &&
        methods[static_cast<size_t>(position)].size() > 1) {
        shipvia = platform::integerOf(methods[static_cast<size_t>(position)][1]);
    } else {
        position = -1;
    }
    m_state.po_shipptr = position;
    // The order counts as changed only if the code differs, so choosing the same method again
    // causes no question about saving.
    if (shipvia != platform::integerOf(m_state.header.get("shipvia"))) {
        m_state.header.set("shipvia", Value(shipvia));
        m_state.dirty_data = true;
    }
}

void PurchaseOrderEntry::leaveComments(std::string_view text) {
    m_state.header.set("comment", Value(std::string(text)));
    m_state.dirty_data = true;
}

void PurchaseOrderEntry::setRvk(bool on) {
    if (on != sendtorvk()) {
        m_state.header.set("sendtorvk", Value(on));
        m_state.dirty_data = true;
    }
}

bool PurchaseOrderEntry::setShipping(Decimal shipping) {
    // The limits are tested before rounding, so 999.994 is refused although it would round to
    // 999.99. A refused amount leaves shipping and totals as they were.
    if (shipping < Decimal() || shipping > kMaxMoney) {
        return false;
    }
    // The amount has to be in the state before the recalculation, which reads it from there.
    m_state.order_shipping = shipping.round(2);
    calculateOrderTotals();
    refresh();
    return true;
}

void PurchaseOrderEntry::clickClosedNow(bool ticked) {
    // Unticking counts as reopening only for an order that was closed when loaded and still is.
    // Once it is reopened, ticking the box again gets the message that closing is not done here.
    if (!ticked && m_state.l_saved_closed_flag && m_state.closed_po) {
        // Reopening makes sense only if something is still to come: a line closed with 6 received
        // of 10 allows it, while an order whose lines all came in full gets the refusal.
        const bool shortClosed =
            std::any_of(m_state.lines.begin(), m_state.lines.end(), [](const PoEntryLine& line) {
                return !line.removed && line.closed && line.qtyord > line.qtyrec;
            });
        if (!shortClosed) {
            m_session.ui().message(std::string(kCannotReopenText));
        } else if (m_session.ui().yesno(std::string(kReopenQuestion))) {
            m_state.closed_po = false;
            m_state.dirty_data = true;
            // Only the lines with a quantity outstanding are opened again; one with 10 received of
            // 10 keeps its closed flag. `l_saved_closed_flag` is not touched, which is how refresh
            // and the save recognise the reopening.
            for (PoEntryLine& line : m_state.lines) {
                if (line.qtyord > line.qtyrec) {
                    line.closed = false;
                }
            }
            m_current = gridRows().empty() ? -1 : gridRows().front();
        }
    } else if (ticked && !m_state.closed_po) {
        // Closing is done by receiving.
        m_session.ui().message(std::string(kCannotCloseText));
    }
    refresh();
}

void PurchaseOrderEntry::billToNow() {
    if (!m_services.addressDialog) {
        m_session.ui().unavail();
        return;
    }
    if (m_services.addressDialog(m_session, "BILLTO", m_state.header)) {
        m_state.dirty_data = true;
    }
    // The texts are rebuilt even when the dialog reports no change, because the close box of the
    // Bill-To dialog keeps edits without reporting them.
    buildAddressTexts();
}

void PurchaseOrderEntry::shipToNow() {
    if (!m_services.addressDialog) {
        m_session.ui().unavail();
        return;
    }
    if (m_services.addressDialog(m_session, "SHIPTO", m_state.header)) {
        m_state.dirty_data = true;
    }
    buildAddressTexts();
}

// --- the current line -------------------------------------------------------------------------

bool PurchaseOrderEntry::fillLineFromSku(PoEntryLine& line, const std::string& item) {
    // This text serves when no SKU is found; a SKU that exists but cannot be ordered replaces it
    // with its own reason below.
    std::string_view refusal = kSkuNotValidText;
    bool found = inventory::SetSKUMAST_SKUCursorByItem(m_session, {Value(item)});
    Table* sku = found ? m_session.area("SKU") : nullptr;
    // The lookup leaves its result in the session area SKU, and a missing area or one without a
    // current row counts as not found.
    if (sku == nullptr || sku->eof()) {
        found = false;
    }
    if (found) {
        const bool active = platform::logicalOf(sku->get("active"));
        const bool nla = platform::logicalOf(sku->get("nla"));
        const bool set = platform::logicalOf(sku->get("setsku"));
        if (active && !nla && !set) {
            line.item = platform::alltrim(item);
            line.possku = platform::rtrim(platform::textOf(sku->get("possku")));
            line.upc = platform::rtrim(platform::textOf(sku->get("upc")));
            line.descrip = platform::rtrim(platform::textOf(sku->get("defaultdsc")));
            // Only a quantity of 0 is filled in: a reorder quantity of 24 gives 24, and one of 0
            // gives 1. A quantity of 5 typed before the item stays 5.
            if (line.qtyord == 0) {
                const int64_t reorder = platform::integerOf(sku->get("reorderqty"));
                line.qtyord = reorder > 0 ? reorder : 1;
            }
            line.cost = platform::decimalOf(sku->get("uncost"));
            // The line total needs the quantity and the cost set above, so it is worked out after
            // both.
            line.total = poLineTotal(line.qtyord, line.cost);
            line.taxable = false;
            return true;
        }
        // When several reasons apply one message is shown, in this order: set, inactive, no longer
        // available. An inactive set is reported as a set.
        refusal = set        ? kSkuIsSetText
                  : !active  ? kSkuInactiveText
                  : nla      ? kSkuNlaText
                             : kSkuNotValidText;
    }
    m_session.ui().message(std::string(refusal));
    // A refused item does not stay in the line, so the line cannot be saved with it. The other
    // values of the line are left as they are.
    line.item.clear();
    return false;
}

bool PurchaseOrderEntry::enterItem(std::string_view text) {
    const std::string item = platform::upper(platform::alltrim(text));
    if (m_current < 0 || m_current >= static_cast<int>(m_state.lines.size())) {
        return false;
    }
    PoEntryLine& line = m_state.lines[static_cast<size_t>(m_current)];
    if (line.stored()) {
        return false;  // the item of a stored line cannot be changed
    }
    // Emptying the box is accepted without a message, so the user can leave a blank line.
    if (item.empty()) {
        line.item.clear();
        return true;
    }
    const bool ok = fillLineFromSku(line, item);
    m_focus = ok ? Focus::Stay : Focus::Item;
    refresh();
    return ok;
}

void PurchaseOrderEntry::lookupItemNow() {
    // The enabling is brought up to date for the line that is current now. `itemLookup` is on only
    // when `m_current` is the index of a line not yet stored, which the indexing further down
    // relies on.
    refresh();
    if (!m_enabling.itemLookup) {
        return;  // on a stored line F8 does nothing
    }
    const std::string chosen =
        inventory::lookupChoice(m_session, "skulkup", {Value(m_state.vendornum)});
    // An empty answer means nothing was chosen; the line stays unchanged and the focus returns to
    // the item.
    if (chosen.empty()) {
        m_focus = Focus::Item;
        return;
    }
    if (m_state.lines.empty()) {
        m_state.lines.emplace_back();
        m_current = 0;
    }
    PoEntryLine& line = m_state.lines[static_cast<size_t>(m_current)];
    m_focus = fillLineFromSku(line, platform::upper(chosen)) ? Focus::Qtyord : Focus::Item;
    refresh();
}

bool PurchaseOrderEntry::setQtyord(int64_t qty) {
    // Only a negative index is tested, because `m_current` is kept as either -1 or a valid index
    // of the lines. Code that shortens the list has to set it again, as setupNew and setupStored
    // do.
    if (m_current < 0 || qty < 0) {
        return false;
    }
    PoEntryLine& line = m_state.lines[static_cast<size_t>(m_current)];
    line.qtyord = qty;
    // On a line without an item the quantity is stored but the totals are left alone;
    // fillLineFromSku keeps it when the item is entered.
    if (line.hasItem()) {
        line.total = poLineTotal(line.qtyord, line.cost);
        calculateOrderTotals();
    }
    refresh();
    return true;
}

bool PurchaseOrderEntry::setCost(Decimal cost) {
    if (m_current < 0 || cost < Decimal() || cost > kMaxMoney) {
        return false;
    }
    PoEntryLine& line = m_state.lines[static_cast<size_t>(m_current)];
    // A cost typed before the item does not last, unlike a quantity: fillLineFromSku writes the
    // SKU's cost over it.
    line.cost = cost.round(2);
    if (line.hasItem()) {
        line.total = poLineTotal(line.qtyord, line.cost);
        calculateOrderTotals();
    }
    refresh();
    return true;
}

void PurchaseOrderEntry::setTaxable(bool on) {
    if (m_current >= 0) {
        m_state.lines[static_cast<size_t>(m_current)].taxable = on;
    }
}

// The index refers to the state's lines as gridRows gives them. An index out of range or of a
// removed line is ignored, and the current line and the focus stay as they were.
void PurchaseOrderEntry::chooseLine(int index) {
    if (index >= 0 && index < static_cast<int>(m_state.lines.size()) &&
        !m_state.lines[static_cast<size_t>(index)].removed) {
        m_current = index;
        m_focus = Focus::Item;
        refresh();
    }
}

void PurchaseOrderEntry::firstEmptyLineCurrent() {
    m_current = -1;
    for (size_t i = 0; i < m_state.lines.size(); ++i) {
        if (!m_state.lines[i].removed && !m_state.lines[i].hasItem()) {
            m_current = static_cast<int>(i);
            return;
        }
    }
    m_state.lines.emplace_back();
    m_current = static_cast<int>(m_state.lines.size()) - 1;
}

void PurchaseOrderEntry::addLine() {
    // A current line that is still blank is simply kept as the line to fill in.
    if (m_current >= 0 && m_state.lines[static_cast<size_t>(m_current)].hasItem()) {
        calculateOrderTotals();
        firstEmptyLineCurrent();
    }
    m_focus = Focus::Item;
    refresh();
}

void PurchaseOrderEntry::deleteLine() {
    if (m_current < 0) {
        return;
    }
    // The line is marked and not erased, so the indexes of the other lines stay valid and
    // saveInput can pass its number to the save together with the removed flag.
    m_state.lines[static_cast<size_t>(m_current)].removed = true;
    // The current line has to move off the removed one, since the editing methods work on
    // `m_current` without testing the flag.
    firstEmptyLineCurrent();
    calculateOrderTotals();
    m_focus = Focus::Item;
    refresh();
}

// --- commands ----------------------------------------------------------------------------------

bool PurchaseOrderEntry::itemCheck() {
    // An order is saved only with at least one item on a line that is not removed. On refusal the
    // focus goes to the item box.
    const bool any = std::any_of(m_state.lines.begin(), m_state.lines.end(),
                                 [](const PoEntryLine& l) { return !l.removed && l.hasItem(); });
    if (!any) {
        m_session.ui().message(std::string(kNoItemToSaveText));
        m_focus = Focus::Item;
    }
    return any;
}

// The common first step of saving, printing, moving and starting a new PO. On true the order is
// stored, but the changed flag and the screen are left for the caller to deal with; on false the
// user stays on the order with the focus on the item.
bool PurchaseOrderEntry::checkAndSave() {
    if (!itemCheck()) {
        return false;
    }
    if (!m_services.save) {
        m_session.ui().unavail();
        m_focus = Focus::Item;
        return false;
    }
    // For a new order the rows still carry the number 0 here, because the number comes from the
    // save. printNow fills the table a second time for this reason.
    fillLinesTable();
    if (!m_services.save(m_session, m_state)) {
        m_focus = Focus::Item;
        refresh();
        return false;
    }
    return true;
}

void PurchaseOrderEntry::fillLinesTable() {
    Table* work = m_session.area(kPoItemTemp);
    if (work == nullptr) {
        return;
    }
    // The cast relies on the constructor having created this area as a WorkTable. Emptying it
    // first keeps a second call from doubling the lines.
    static_cast<platform::WorkTable*>(work)->zap();
    const int64_t po = m_state.poNumber();
    for (const PoEntryLine& line : m_state.lines) {
        if (line.removed || !line.hasItem()) {
            continue;
        }
        Record row(work->schema());
        row.set("po_itemnum", Value(line.po_itemnum));
        row.set("po_number", Value(po));
        row.set("item", Value(line.item));
        row.set("possku", Value(line.possku));
        row.set("upc", Value(line.upc));
        row.set("descrip", Value(line.descrip));
        row.set("qtyord", Value(line.qtyord));
        row.set("qtyrec", Value(line.qtyrec));
        row.set("cost", Value(line.cost));
        row.set("total", Value(line.total));
        row.set("taxable", Value(line.taxable));
        row.set("closed", Value(line.closed));
        (void)work->append(row);
    }
    // Leaves the table on its first row for whoever reads it next.
    work->goTop();
}

void PurchaseOrderEntry::changeRecordPositionNow(std::string_view where) {
    Table* list = history();
    if (m_state.dirty_data) {
        // Yes saves, and a failed save stops the move. No drops the changes: the flag is cleared
        // below and the state is overwritten by the next load.
        if (m_session.ui().yesno(std::string(m_state.adding() ? kMoveSaveEntryQuestion
                                                              : kMoveSaveChangesQuestion))) {
            if (!checkAndSave()) {
                return;
            }
        }
        m_state.dirty_data = false;
    }
    // While adding, or without a list, there is no row to move to, so the screen starts over with
    // a blank order.
    if (list == nullptr || m_state.adding()) {
        setupInformation();
        m_focus = Focus::Required;
        refresh();
        return;
    }
    const Table::Position before = list->position();
    if (where == "TOP") {
        list->goTop();
    } else if (where == "BACK") {
        list->skip(-1);
        // Moving back from the first row stays on the first, and moving on from the last stays on
        // the last, so the list does not end up outside its rows unless it is empty.
        if (list->bof()) {
            list->goTop();
        }
    } else if (where == "NEXT") {
        list->skip(1);
        if (list->eof()) {
            list->goBottom();
        }
    } else {
        // Any word other than TOP, BACK and NEXT goes to the last row.
        list->goBottom();
    }
    const int64_t po = list->eof() ? 0 : list->get("po_number").integer();
    // If the PO at the new position is gone or in use, the list returns to the row it came from,
    // so that the list and the order on screen agree again.
    if (!setupStored(po)) {
        list->restore(before);
        // The changes are saved or dropped by now: show the purchase order as stored.
        (void)setupStored(m_lockedPo != 0 ? m_lockedPo : m_state.poNumber());
    }
    m_focus = Focus::Required;
    refresh();
}

void PurchaseOrderEntry::newPoNow() {
    // The order on screen is saved without a question, and if that fails it stays on screen and no
    // new one is begun.
    if (!checkAndSave()) {
        return;
    }
    m_state.add_edit_mode = "ADD";
    m_state.header.set("po_number", Value(int64_t{0}));
    m_state.lines.clear();
    setupNew();
    m_focus = Focus::Required;
    refresh();
}

void PurchaseOrderEntry::deletePoNow() {
    if (m_state.adding()) {
        return;
    }
    // Tested here as well as in refresh, so the command itself refuses an order with a received
    // date and tells the user that date.
    if (!received().isEmpty()) {
        m_session.ui().message(std::string(kReceivedOnText) + received().toMdy() + "\r" +
                               std::string(kCannotDeleteText));
        return;
    }
    if (!m_session.ui().yesno(std::string(kDeletePoQuestion))) {
        return;
    }
    if (!m_services.remove) {
        m_session.ui().unavail();
        return;
    }
    const int64_t po = m_state.poNumber();
    if (!m_services.remove(m_session, po)) {
        return;
    }
    // The row the lock was held on has been deleted, so the lock is given up before another PO is
    // loaded.
    releaseLock();
    m_state.lines.clear();
    Table* list = history();
    if (list != nullptr) {
        const Table::Position at = list->position();
        list->skip(1);
        // The following PO is noted before the rows go, with 0 when the deleted one is last. In a
        // list of 30, 20 and 10, deleting 20 leads to 10, and deleting 10 goes to the bottom,
        // which is then 20.
        const int64_t after = list->eof() ? 0 : list->get("po_number").integer();
        list->restore(at);
        deleteWorkRows(*list, po);
        list->goTop();
        if (after != 0) {
            (void)list->setOrder(list->order());
            // The row is found by its number, walking from the top, because a position saved
            // before the deletion no longer applies.
            for (list->goTop(); !list->eof() && list->get("po_number").integer() != after;
                 list->skip(1)) {
            }
        } else {
            list->goBottom();
        }
    }
    // Deleting the last PO left in the list turns the screen to a new order, and so does a
    // neighbour that cannot be opened.
    if (list == nullptr || list->eof()) {
        m_state.add_edit_mode = "ADD";
        m_state.header.set("po_number", Value(int64_t{0}));
        setupNew();
    } else if (!setupStored(list->get("po_number").integer())) {
        m_state.add_edit_mode = "ADD";
        setupNew();
    }
    m_focus = Focus::Required;
    refresh();
}

// Takes over just the two fields that tell about printing, so that the screen shows the stored
// status without loading the whole order again.
void PurchaseOrderEntry::rereadStatus() {
    if (m_porders != nullptr && m_porders->seek(Value(m_state.poNumber()),
                                                platform::SeekMode::Exact)) {
        m_state.header.set("status", m_porders->get("status"));
        m_state.header.set("printed", m_porders->get("printed"));
    }
}

void PurchaseOrderEntry::printNow() {
    if (!checkAndSave()) {
        return;
    }
    // Printing works from the order as stored: after the save it is loaded again, which also
    // switches a new order to EDIT under its new number.
    if (!setupStored(m_state.poNumber())) {
        refresh();
        return;
    }
    if (!m_services.printAndSend) {
        m_session.ui().unavail();
    } else {
        // The work table is filled again from the reloaded lines, so its rows now carry the PO's
        // real number.
        fillLinesTable();
        m_services.printAndSend(m_session, *this);
    }
    rereadStatus();
    m_state.dirty_data = false;
    refresh();
}

void PurchaseOrderEntry::saveNow() {
    // The question is asked only if something changed. An unchanged order goes straight to the
    // save, and a No keeps the screen open.
    if (m_state.dirty_data &&
        !m_session.ui().yesno(
            std::string(m_state.adding() ? kPoSaveEntryQuestion : kPoSaveChangesQuestion))) {
        m_focus = Focus::Item;
        return;
    }
    if (checkAndSave()) {
        closeScreen();
    }
}

void PurchaseOrderEntry::cancelNow() {
    // An unchanged screen closes at once; with changes, Yes discards them and No returns to the
    // order.
    if (m_state.dirty_data &&
        !m_session.ui().yesno(
            std::string(m_state.adding() ? kPoCancelEntryQuestion : kPoCancelChangesQuestion))) {
        return;
    }
    closeScreen();
}

// --- the commands as the view runs them: an exception ends the screen, kept for its host.

void PurchaseOrderEntry::changeRecordPosition(std::string_view where) {
    guarded([&] { changeRecordPositionNow(where); });
}

void PurchaseOrderEntry::newPo() {
    guarded([&] { newPoNow(); });
}

void PurchaseOrderEntry::deletePo() {
    guarded([&] { deletePoNow(); });
}

void PurchaseOrderEntry::print() {
    guarded([&] { printNow(); });
}

void PurchaseOrderEntry::save() {
    guarded([&] { saveNow(); });
}

void PurchaseOrderEntry::cancel() {
    guarded([&] { cancelNow(); });
}

void PurchaseOrderEntry::lookupItem() {
    guarded([&] { lookupItemNow(); });
}

void PurchaseOrderEntry::billTo() {
    guarded([&] { billToNow(); });
}

void PurchaseOrderEntry::shipTo() {
    guarded([&] { shipToNow(); });
}

void PurchaseOrderEntry::chooseRequired() {
    guarded([&] { chooseRequiredNow(); });
}

void PurchaseOrderEntry::clickClosed(bool ticked) {
    guarded([&] { clickClosedNow(ticked); });
}

// --- opening ---------------------------------------------------------------------------------

namespace {

/// The screen's state as the save takes it.
PoSaveInput saveInput(const PoEntryState& state) {
    const Record& h = state.header;
    // Drops the blanks at the end of a text field and keeps those at its start.
    const auto text = [&h](const char* field) {
        return platform::rtrim(platform::textOf(h.get(field)));
    };
    PoSaveInput input;
    input.mode = state.adding() ? PoSaveMode::Add : PoSaveMode::Edit;
    input.dirty = state.dirty_data;
    input.po_number = state.poNumber();
    PoHeaderValues& header = input.header;
    header.vendornum = state.vendornum;
    header.required = dateOf(h.get("required"));
    header.shipvia = platform::integerOf(h.get("shipvia"));
    header.comment = text("comment");
    header.sendtorvk = platform::logicalOf(h.get("sendtorvk"));
    header.co_name = text("co_name");
    header.co_addr = text("co_addr");
    header.co_addr2 = text("co_addr2");
    header.co_city = text("co_city");
    header.co_state = text("co_state");
    header.co_zipcode = text("co_zipcode");
    header.co_phone = text("co_phone");
    header.co_fax = text("co_fax");
    header.ship_name = text("ship_name");
    header.ship_addr = text("ship_addr");
    header.ship_addr2 = text("ship_addr2");
    header.ship_city = text("ship_city");
    header.ship_state = text("ship_state");
    header.ship_zip = text("ship_zip");
    header.ship_phone = text("ship_phone");
    header.ship_fax = text("ship_fax");
    // The amounts come from the state's own members: calculateOrderTotals updates these and leaves
    // the amounts in the header record as they were loaded.
    input.subtotal = state.order_subtotal;
    input.taxrate = state.order_taxrate;
    input.tax = state.order_tax;
    input.shipping = state.order_shipping;
    input.total = state.order_total;
    // The save gets the flag as it is and as it was at loading; a reopened order shows as closed
    // false with savedClosed true.
    input.closed = state.closed_po;
    input.savedClosed = state.l_saved_closed_flag;
    // All lines are passed on in their order, blank and removed ones too, because the save service
    // matches the returned line numbers to the state's lines by position. Leaving a line out here
    // would shift the numbers.
    for (const PoEntryLine& line : state.lines) {
        input.lines.push_back(PoSaveLine{.po_itemnum = line.po_itemnum,
                                         .item = line.item,
                                         .possku = line.possku,
                                         .upc = line.upc,
                                         .qtyord = line.qtyord,
                                         .cost = line.cost,
                                         .total = line.total,
                                         .taxable = line.taxable,
                                         .closed = line.closed,
                                         .removed = line.removed});
    }
    return input;
}

}  // namespace

// Connects the screen to the functions that do the work. The screen calls them through these slots
// alone, and tests a slot before using it: an empty one leads to the unavailable message, or to
// empty address texts.
PoEntryServices poEntryServices() {
    PoEntryServices services;
    services.save = [](core::Session& session, PoEntryState& state) {
        const PoSaveResult result = save_purchase_order(session, saveInput(state));
        // The new number and line numbers go into the state only after a successful save, so a
        // failed one leaves a new order without a number.
        if (result.saved && result.po_number != 0) {
            state.header.set("po_number", Value(result.po_number));
            // Numbers are matched by position, and the loop ends with the shorter of the two
            // lists.
            for (size_t i = 0; i < state.lines.size() && i < result.lineNumbers.size(); ++i) {
                state.lines[i].po_itemnum = result.lineNumbers[i];
            }
        }
        return result.saved;
    };
    services.remove = [](core::Session& session, int64_t po_number) {
        return delete_purchase_order(session, po_number);
    };
    services.printAndSend = [](core::Session& session, PurchaseOrderEntry& screen) {
        PoSendRequest request(screen.vendor());
        request.po_number = screen.state().poNumber();
        request.sendtorvk = screen.sendtorvk();
        const std::vector<std::string> methods = screen.shipMethods();
        const int position = screen.shipPosition();
        // With position -1, no ship method matched and the request goes out with its ship method
        // name as constructed.
        if (position >= 0 && position < static_cast<int>(methods.size())) {
            request.shipViaName = methods[static_cast<size_t>(position)];
        }
        (void)printAndSendPurchaseOrder(session, request);
    };
    services.addressText = [](core::Session&, std::string_view kind, const Record& vendor,
                              const Record& header) {
        return address_information(kind, kind == "VENDOR" ? vendor : header);
    };
    services.addressDialog = [](core::Session& session, std::string_view which, Record& header) {
        // The dialog edits the header directly; this flag only reports whether it was left with
        // Save, and so whether the order is to be marked changed.
        bool changed = false;
        openPoAddressDialog(session,
                            which == "BILLTO" ? PoAddressBlock::BillTo : PoAddressBlock::ShipTo,
                            header, changed);
        return changed;
    };
    return services;
}

void purchase_order(core::Session& session, const Record& vendor, std::string_view mode) {
    PurchaseOrderEntry screen(session, vendor, mode);
    // The constructor closes the screen itself when the PO to edit cannot be opened, and then
    // there is nothing to show.
    if (!screen.closed()) {
        session.screens().show(screen);
    }
}

void registerPurchaseOrderEntryModules(core::Modules& modules) {
    // The arguments are the vendor number, the mode and optionally a PO number. A missing vendor
    // number counts as 0 and a missing mode as ADD.
    modules.add("purchase_order", [](core::Session& session, const std::vector<Value>& args) {
        const int64_t vendornum = args.empty() ? 0 : platform::integerOf(args[0]);
        const std::string mode = args.size() > 1 ? platform::textOf(args[1]) : "ADD";
        std::unique_ptr<Table> vendors =
            core::openDataSetApart(session, "vendor", kSuffix, "vendornum");
        Record vendor(*session.store().registry().find("vendor"));
        const Record* shown = session.part<VendorMemory>().vendor;
        // The memory copy is preferred to the stored row when it is the same vendor, so that
        // changes existing only in memory count for the order too. A vendor found in neither place
        // becomes a blank record with just its number.
        if (shown != nullptr && platform::integerOf(shown->get("vendornum")) == vendornum) {
            vendor = *shown;  // the vendor screen's memory copy
        } else if (vendors != nullptr &&
                   vendors->seek(Value(vendornum), platform::SeekMode::Exact)) {
            vendor = vendors->record();
        } else {
            vendor.set("vendornum", Value(vendornum));
        }
        // In edit mode the screen opens the list's current row, so the list is first moved to the
        // PO asked for. If that number is not in the list, the walk stops at the end and the
        // screen closes itself without being shown.
        if (args.size() > 2) {
            if (Table* list = session.area(kHistory)) {
                const int64_t po = platform::integerOf(args[2]);
                for (list->goTop(); !list->eof() && list->get("po_number").integer() != po;
                     list->skip(1)) {
                }
            }
        }
        purchase_order(session, vendor, mode);
    });
}

}  // namespace quorvane::purchasing
