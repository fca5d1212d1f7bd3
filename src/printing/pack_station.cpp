/*
 * Takes an order number at a packing desk, refuses orders that may not be packed, copies the
 * accepted order into the work table `tmpoos` and shows a second screen that prints its packing
 * slip and then stamps the order. The two screens share state through the session's named areas:
 * `tmpoos` must be built before the second screen is shown and is closed after it returns. The
 * slip is printed from that copy, while the stamps go to the live `orders` row, found again by
 * number. The settings table stays open for the life of the entry screen, because stamping reads
 * it to decide whether the order is also marked shipped.
 */
#include "printing/pack_station.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/folders.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "inventory/item_tables.h"
#include "inventory/stock_availability.h"
#include "order_dialogs/back_order_warning.h"
#include "order_entry/order_printing.h"
#include "order_entry/order_services.h"
#include "payments/payment_helpers.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"
#include "printing/print_order.h"
#include "printing/print_order_internal.h"
#include "printing/slip_forms.h"
#include "release/oos_items.h"
#include "shipping/order_shipped.h"

namespace quorvane::printing {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kSettingsTable = "settings_pack_station";
constexpr std::string_view kSnapshot = "tmpoos";
constexpr std::string_view kLines = "tmpoosit";
// The report takes its rows from this area, so the line builder must have succeeded before the
// request is put together.
constexpr std::string_view kSlipLines = "itemp";

std::string trimmed(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

// Throws when the tag is missing, because a seek under another order would compare the number with
// the wrong key. The order stays set on return, and callers that seek hold a KeptPlace of their
// own.
Table& ordersByNumber(core::Session& session) {
    Table& orders = core::storedTable(session, "orders");
    if (!orders.setOrder("ordernum")) {
        throw std::logic_error("orders has no ordernum tag");
    }
    return orders;
}

/// Text lines each followed by a line break, empty ones left out.
std::string linesOf(std::initializer_list<std::string> parts) {
    // The parts "Acme", "" and "Suite 2" give two lines, each ended by a break, so a caller can
    // append the next line of an address directly.
    std::string text;
    for (const std::string& part : parts) {
        if (!part.empty()) {
            text += part + "\n";
        }
    }
    return text;
}

/// The values of the drop-ship form beside the slip's own.
void addDropShipValues(core::Session& session, const Record& order,
                       std::map<std::string, Value>& values) {
    // Both totals start from the order's own figures and the packages are added on top: an order
    // cost of 5.00 with packages of 2.50 and 3.00 gives 10.50.
    platform::Decimal cost = platform::decimalOf(order.get("shipcost"));
    platform::Decimal weight = platform::decimalOf(order.get("weight"));
    const int64_t ordernum = platform::integerOf(order.get("ordernum"));
    Table& packages = core::storedTable(session, "fdxtknos");
    {
        const platform::KeptPlace kept(packages);
        // Without the tag the packages cannot be found by order, and the totals stay at the
        // order's own figures.
        if (packages.setOrder("fd_orderno")) {
            for (bool found = packages.seek(Value(ordernum), platform::SeekMode::Exact);
                 found && !packages.eof(); packages.skip()) {
                // Rows of one order stand together under this tag, so the first row with another
                // number ends the sum.
                if (platform::integerOf(packages.get("fd_orderno")) != ordernum) {
                    break;
                }
                cost += platform::decimalOf(packages.get("fd_shpcost"));
                weight += platform::decimalOf(packages.get("fd_weight"));
            }
        }
    }
    values["totalshipcost"] = Value(cost);
    values["totalshipweight"] = Value(weight);
    values["no_of_cartons"] = order.get("user1");

    const auto own = [&](std::string_view field) {
        return config::rowText(session, "datacfg", field);
    };
    std::string cityLine;
    // Blank parts are skipped and the rest joined by one space, so "Austin", "" and "78701" give
    // "Austin 78701" without a double space.
    for (const std::string& part : {own("co_city"), own("co_state"), own("co_zipcode")}) {
        const std::string piece = platform::alltrim(part);
        if (!piece.empty()) {
            cityLine += (cityLine.empty() ? "" : " ") + piece;
        }
    }
    values["shiptoaddr"] =
        Value(linesOf({platform::alltrim(own("co_name")), platform::alltrim(own("co_addr")),
                       platform::alltrim(own("co_addr2"))}) +
              cityLine);

    // Stays empty when `tocust` is not open or has no row; the value is still set below, so the
    // form finds the key in either case.
    std::string billTo;
    if (Table* tocust = session.area("tocust"); tocust != nullptr) {
        tocust->goTop();
        if (!tocust->eof()) {
            const auto field = [&](std::string_view name) { return trimmed(tocust->get(name)); };
            billTo = linesOf({field("company"), field("addr"), field("addr2")}) + field("city") +
                     ", " + field("state") + "  " + field("zipcode") + "\n" + field("country");
        }
    }
    values["curbilltoaddr"] = Value(billTo);
}

/// A line of the order's history with the date-time in front.
std::string historyLine(core::Session& session, std::string_view head, std::string_view tail) {
    // The pieces are joined without separators, so the head and tail texts must bring their own
    // spaces around the user id.
    return order_dialogs::historyDateTime(session.clock().now()) + std::string(head) +
           session.login.lastid + std::string(tail);
}

}  // namespace

// --- the slip's lines ---------------------------------------------------------------------

int buildPackingSlipLines(core::Session& session, const Record& order, int64_t custnum,
                          int64_t shiptocust, PackingSlipLines& lines) {
    // The steps below work on this copy, which leaves the caller's record as it was passed.
    Record memory = order;
    OrderAddresses addresses;
    (void)FillBillToShipToCursors(session, custnum, shiptocust, 'P', memory, addresses);
    bool gwbannerflag = false;
    // The -1 leaves `lines` untouched, and printPackingSlip stops on any result but 0.
    if (UpdateItemLotTable(session, memory, "PACK", gwbannerflag) != 0) {
        return -1;
    }
    lines.gwbannerflag = gwbannerflag;
    // Needs the addresses filled by the cursor step above, so the two cannot change places.
    lines.values = orderDocumentValues(session, memory, addresses);
    return 0;
}

// --- settings ------------------------------------------------------------------------------

bool openPackStationSettings(core::Session& session) {
    // An area that is already open is reused, which makes a second call harmless to the place
    // where other code uses it.
    if (session.area(kSettingsTable) != nullptr) {
        return true;
    }
    if (platform::Database* data = core::folderDatabase(session, session.dataSet.datadir);
        data != nullptr) {
        if (const platform::TableSchema* schema =
                session.store().registry().find(std::string(kSettingsTable));
            schema != nullptr) {
            // The table is ensured before it is opened. When the folder has no database or the
            // registry does not know the schema, this step is skipped and the open alone decides
            // the result.
            data->ensureTable(*schema);
        }
    }
    return core::openedTable(session, kSettingsTable, session.dataSet.datadir) != nullptr;
}

// A settings table that is not open, or has no row yet, counts as "do not mark".
bool packStationMarksShipped(core::Session& session) {
    Table* settings = session.area(kSettingsTable);
    if (settings == nullptr) {
        return false;
    }
    // Another station may have changed the setting since this one opened.
    settings->goTop();
    return !settings->eof() && platform::logicalOf(settings->get("mark_shppd"));
}

SettingsPackStation::SettingsPackStation(core::Session& session)
    : m_session(session), m_markShipped(packStationMarksShipped(session)) {}

// The setting lives in the first row, which the first save adds. When the table is not open
// nothing is written, and the screen closes all the same.
void SettingsPackStation::save() {
    guarded([this] {
        if (Table* settings = m_session.area(kSettingsTable); settings != nullptr) {
            settings->goTop();
            if (settings->eof()) {
                (void)settings->appendBlank();
            }
            settings->replace("mark_shppd", Value(m_markShipped));
        }
        close();
    });
}

void SettingsPackStation::cancel() {
    close();
}

// --- work tables ---------------------------------------------------------------------------

bool buildTmpoos(core::Session& session, int64_t ordernum) {
    // The work table is made only after the order is found, so a false return leaves an earlier
    // `tmpoos` as it was.
    Table& orders = ordersByNumber(session);
    const platform::KeptPlace kept(orders);
    if (!orders.seek(Value(ordernum), platform::SeekMode::Exact)) {
        return false;
    }
    Table& snapshot = detail::freshWorkTable(session, kSnapshot);
    Record row(snapshot.schema());
    platform::copyShared(orders.record(), row);
    Table& cust = core::storedTable(session, "cust");
    const platform::KeptPlace keptCust(cust);
    // The names come from the customer record rather than the order; when the customer is not
    // found the row is still added, without them.
    if (cust.setOrder("custnum") && cust.seek(orders.get("custnum"), platform::SeekMode::Exact)) {
        row.set("lastname", cust.get("lastname"));
        row.set("firstname", cust.get("firstname"));
    }
    (void)snapshot.append(row);
    snapshot.goTop();
    return true;
}

// Lists the order's lines with their stock data, replacing a set by its components, and returns
// the number of rows written. Lines whose item has no map entry or no stock record are left out,
// so the count can be lower than the number of order lines.
int64_t buildTmpoosit(core::Session& session, int64_t ordernum) {
    Table& lines = detail::freshWorkTable(session, kLines);
    Table& items = core::storedTable(session, "items");
    Table* skus = inventory::itemMap(session);
    Table* skumast = inventory::stockRecords(session);
    if (skus == nullptr || skumast == nullptr || !items.setOrder("ordernum") ||
        !skus->setOrder("item") || !skumast->setOrder("sku")) {
        // The work table is already fresh here, so a caller that gets 0 finds it open and empty.
        return 0;
    }
    const platform::KeptPlace keptItems(items);
    const platform::KeptPlace keptSkus(*skus);
    const platform::KeptPlace keptStock(*skumast);

    // The stock record of a SKU, copied into the row's stock columns; false when none.
    const auto stockOf = [&](const std::string& sku, Record& row) {
        if (sku.empty() || !skumast->seek(Value(sku), platform::SeekMode::Exact)) {
            return false;
        }
        // Nothing is set before the seek succeeds, so a false return leaves the row unchanged. On
        // true, `skumast` stands on the SKU's record, which the component loop relies on for the
        // description.
        row.set("sku", skumast->get("sku"));
        row.set("possku", skumast->get("possku"));
        row.set("setsku", skumast->get("setsku"));
        row.set("nonmerch", skumast->get("nonmerch"));
        return true;
    };
    std::vector<Record> rows;
    for (bool found = items.seek(Value(ordernum), platform::SeekMode::Exact); found && !items.eof();
         items.skip()) {
        // The exact seek lands on the first line of the order and the tag keeps its lines
        // together, so another number means the order is done.
        if (platform::integerOf(items.get("ordernum")) != ordernum) {
            break;
        }
        const std::string item = platform::rtrim(platform::textOf(items.get("item")));
        if (item.empty() || !skus->seek(Value(item), platform::SeekMode::Exact)) {
            continue;
        }
        const std::string sku = trimmed(skus->get("sku"));
        Record row(lines.schema());
        if (!stockOf(sku, row)) {
            continue;
        }
        const int64_t quanto = platform::integerOf(items.get("quanto"));
        row.set("item", items.get("item"));
        row.set("quanto", Value(quanto));
        row.set("desc", skus->get("desc"));
        row.set("selected", Value("No "));
        row.set("audit_ok", Value("No "));
        row.set("audit_qty", Value(0));
        std::vector<inventory::KitChild> children;
        // Only a stock record flagged as a set is asked for components.
        if (platform::logicalOf(row.get("setsku"))) {
            children = inventory::GetChildren(session, sku);
        }
        // A set without components, or whose first component is blank, is listed as one row of its
        // own, like an ordinary item.
        if (children.empty() || platform::alltrim(children.front().compsku).empty()) {
            rows.push_back(std::move(row));
            continue;
        }
        for (const inventory::KitChild& child : children) {
            const std::string comp = platform::alltrim(child.compsku);
            Record part(lines.schema());
            // The braces tell a component from an item the customer ordered: component AB1 appears
            // as {AB1}.
            part.set("item", Value("{" + comp + "}"));
            // Quantity per set times sets ordered: 2 per set and 3 sets give 6.
            part.set("quanto", Value(child.qty * quanto));
            part.set("sku", Value(comp));
            // Unlike an order line, a component without a stock record is kept; it has its SKU and
            // quantity but no description or stock flags.
            if (stockOf(comp, part)) {
                part.set("desc", skumast->get("defaultdsc"));
            }
            part.set("selected", Value("No "));
            part.set("audit_ok", Value("No "));
            part.set("audit_qty", Value(0));
            rows.push_back(std::move(part));
        }
    }
    // The rows are collected first and appended together, then shown in `possku` order from the
    // top.
    lines.appendAll(rows);
    (void)lines.setOrder("possku");
    lines.goTop();
    return static_cast<int64_t>(rows.size());
}

// --- the selected order --------------------------------------------------------------------

Oosorder::Oosorder(core::Session& session) : m_session(session) {}

// Reads a field from the first row of `tmpoos`, and an empty value when the area is closed or has
// no row. The getters below go through it, so they can be called without checking the table first.
// It moves the table's position to the top.
Value Oosorder::snapshot(std::string_view field) const {
    Table* table = m_session.area(kSnapshot);
    if (table == nullptr) {
        return Value();
    }
    table->goTop();
    return table->eof() ? Value() : table->get(field);
}

std::string Oosorder::firstName() const {
    return platform::upper(trimmed(snapshot("firstname")));
}
std::string Oosorder::lastName() const {
    return platform::upper(trimmed(snapshot("lastname")));
}
int64_t Oosorder::custnum() const {
    return platform::integerOf(snapshot("custnum"));
}
// A value that is not a date gives a default Date instead of being converted.
platform::Date Oosorder::orderDate() const {
    const Value date = snapshot("odr_date");
    return date.isDate() ? date.date() : platform::Date();
}
int64_t Oosorder::ordernum() const {
    return platform::integerOf(snapshot("ordernum"));
}
platform::Decimal Oosorder::orderTotal() const {
    return platform::decimalOf(snapshot("odr_total"));
}

std::string Oosorder::outOfStockCaption() const {
    std::string caption(kOutOfStockCaption);
    if (config::rowLogical(m_session, "switches", "odr_audit")) {
        caption += kOrderAuditCaptionTail;
    }
    return caption;
}

// The result stays in `m_auditResult`, where checkSlip looks when order audit is on. `tmpoosit` is
// built anew for each call and closed once the audit returns.
void Oosorder::tagOutOfStock() {
    guarded([this] {
        const int64_t number = ordernum();
        (void)buildTmpoosit(m_session, number);
        m_auditResult = release::oositems(m_session, number);
        m_session.closeArea(kLines);
    });
}

// Runs the checks from the audit to the repeat print and stops at the first that fails.
// `auditLine` becomes true only when the user agrees to print an unaudited order, and stamp later
// records that in the history.
bool Oosorder::checkSlip(bool& auditLine) {
    platform::Ui& ui = m_session.ui();
    if (config::rowLogical(m_session, "switches", "odr_audit") && !m_auditResult) {
        if (!ui.yesno(std::string(kNotAuditedQuestion))) {
            return false;
        }
        auditLine = true;
    }
    // A company name is required only when no logo is used.
    if (!config::rowLogical(m_session, "datacfg", "uselogo") &&
        platform::alltrim(config::rowText(m_session, "datacfg", "co_name")).empty()) {
        ui.message(std::string(kNoCompanyNameText));
        return false;
    }
    if (!platform::logicalOf(snapshot("processed"))) {
        ui.message(std::string(order_entry::kPackingSlipUnprocessedText));
        return false;
    }
    Table* snapshotTable = m_session.area(kSnapshot);
    snapshotTable->goTop();
    return slipAgainAllowed(m_session, snapshotTable->record());
}

// A drop-ship order takes its fixed layout and skips the form choice. Otherwise the form comes
// from `dftpackingslip`, or the default when that is unset or blank, and the check may replace it
// before the layout is looked up.
bool Oosorder::chooseLayout(bool dropShip, std::string& layout) {
    if (dropShip) {
        layout = std::string(kDropShipLayout);
        return true;
    }
    const Value* slip = m_session.memvar("dftpackingslip");
    std::string form = slip != nullptr ? trimmed(*slip) : std::string();
    if (form.empty()) {
        form = std::string(kDefaultPackingSlip);
    }
    const std::optional<std::string> checked = checkedPackingSlipForm(m_session, form);
    if (!checked) {
        // No message is shown from here; a false result simply ends the print.
        return false;
    }
    form = *checked;
    layout = packingSlipLayout(m_session.context().reportLayouts(), form);
    if (layout.empty()) {
        m_session.ui().message(std::string(kNoValidSlip));
        return false;
    }
    return true;
}

// Checks, builds the lines, picks the layout, runs the report, and only then stamps the order.
// Each early return comes before the stamps, so a print that stops on the way leaves no trace of a
// slip in the order.
void Oosorder::printPackingSlip() {
    guarded([this] {
        bool auditLine = false;
        if (!checkSlip(auditLine)) {
            return;
        }
        Table* snapshotTable = m_session.area(kSnapshot);
        snapshotTable->goTop();
        // A copy of the row, so later moves in `tmpoos` do not change the values used for this
        // slip.
        const Record order = snapshotTable->record();
        const int64_t number = platform::integerOf(order.get("ordernum"));
        const int64_t buyer = platform::integerOf(order.get("custnum"));
        int64_t receiver = platform::integerOf(order.get("shiptocust"));
        // Zero means that no separate recipient is set, and the order ships to the buyer.
        if (receiver == 0) {
            receiver = buyer;
        }

        PackingSlipLines lines;
        const PackingSlipLinesBuilder& build = m_session.part<PackStationState>().buildLines;
        // The builder is taken from the session's pack station state. An unset builder or a result
        // other than 0 ends the print without a message here.
        if (!build || build(m_session, order, buyer, receiver, lines) != 0) {
            return;
        }

        Table& orders = ordersByNumber(m_session);
        {
            const platform::KeptPlace kept(orders);
            // The order may have been removed since the snapshot was taken, so its live row is
            // looked up before anything is printed.
            if (!orders.seek(Value(number), platform::SeekMode::Exact)) {
                m_session.ui().message(slipOrderMissingText(number));
                return;
            }
        }

        const bool dropShip = IS_Drop_ship(m_session, order);
        std::string layout;
        if (!chooseLayout(dropShip, layout)) {
            return;
        }

        (void)printing::LockCust(m_session, buyer);
        const int64_t shipvia = platform::integerOf(order.get("shipvia"));
        const std::string type =
            platform::upper(platform::alltrim(payments::GetSMType(m_session, shipvia)));
        std::string banner;
        bool setOvernight = false;
        if (type == "O") {
            banner = "Overnight";
            // Set only when the order lacks the flag, so stamp does not write it again. Type S
            // gets a banner but changes no field.
            setOvernight = !platform::logicalOf(order.get("overnight"));
        } else if (type == "S") {
            banner = "2nd Day Air";
        }
        std::string carrier = payments::GetShipViaName(m_session, shipvia);
        // A name of "~" is printed as no carrier.
        if (carrier == "~") {
            carrier.clear();
        }

        platform::ReportRequest request;
        request.layout = layout;
        request.rows = m_session.area(kSlipLines);
        request.values = lines.values;
        request.values["formnm"] = Value("P");
        request.values["batchno"] = Value(0);
        request.values["gwbannerflag"] = Value(lines.gwbannerflag);
        request.values["specialshippingbanner"] = Value(banner);
        request.values["shippingcarrierbanner"] = Value(carrier);
        request.values["giftmessagelocation"] = Value(static_cast<int64_t>(m_giftLocation));
        if (dropShip) {
            addDropShipValues(m_session, order, request.values);
        }
        // A support login in debug mode gets a preview before the printer dialog; other logins go
        // straight to the dialog.
        request.output = m_session.isSupportLogin() && m_session.login.debugmode
                             ? platform::ReportRequest::Output::PreviewPrintDialog
                             : platform::ReportRequest::Output::PrintDialog;
        platform::ReportService* reports = m_session.context().reports();
        // Nothing is stamped, marked shipped or moved unless the slip was accepted.
        if (reports == nullptr || reports->run(request) != platform::ReportOutcome::Done) {
            return;
        }
        stamp(auditLine, setOvernight);

        // The gift card is printed after the stamps, and the screen then closes. With the message
        // on the packing slip there is no card and the screen stays open.
        if (m_giftLocation != GiftMessageLocation::PackingSlip) {
            printGiftCard();
            close();
        }
    });
}

// Writes the print to the live order by one of two ways. An order not on hold, with marking on,
// goes through the shipment recorder; the rest get their stamps in a transaction here. A stamp
// that cannot be written is reported, since the paper is already printed.
void Oosorder::stamp(bool auditLine, bool overnight) {
    const int64_t number = ordernum();
    const platform::DateTime now = m_session.clock().now();
    const platform::Date today = m_session.clock().today();

    // The fields every print leaves, after the shipped line when there is one.
    const auto packed = [&](Table& orders, std::string history,
                            std::vector<std::pair<std::string, Value>> fields) {
        // Added after a shipped or hold line, so the history reads in that order.
        if (auditLine) {
            history = core::appendedLine(
                Value(history),
                historyLine(m_session, kPrintedUnauditedHead, kPrintedUnauditedTail));
        }
        fields.emplace_back("odrstatus", Value(history));
        fields.emplace_back("packslpid", Value(m_session.login.lastid));
        fields.emplace_back("packslpdt", Value(now));
        if (overnight) {
            fields.emplace_back("overnight", Value(true));
        }
        // One call writes the whole set, the history text together with the user and time.
        orders.replace(fields);
    };

    Table& orders = ordersByNumber(m_session);
    const platform::KeptPlace kept(orders);
    const bool marking = packStationMarksShipped(m_session);
    // The slip is out: an order that cannot take its stamps now is said to be left so.
    const auto notStamped = [&](SlipNotStamped why, bool shipping) {
        m_session.ui().message(slipNotStampedText(number, why, shipping));
    };
    if (!orders.seek(Value(number), platform::SeekMode::Exact)) {
        notStamped(SlipNotStamped::Gone, marking);
        return;
    }
    const bool hold = platform::logicalOf(orders.get("shphold"));
    if (!hold && marking) {
        // The recorder reads the ship fields again under the row's write lock and moves the
        // stock only for an order still unshipped, in the one transaction of the stamps. The
        // row is written under the record lock the recorder takes for its writes (refused
        // after the retries of a single write, as every other stamp here).
        const shipping::ShipmentAnswer answer = shipping::recordShipment(
            m_session, number, shipping::ShipmentLock::None, [&](Table& row, bool shippedNow) {
                // The history is read from the row the recorder passes in, not from the copy in
                // `tmpoos`, so lines added since the snapshot are kept.
                std::string history = trimmed(row.get("odrstatus"));
                std::vector<std::pair<std::string, Value>> fields;
                // An order that was already shipped keeps its ship date and tracking text, and
                // gets only the packing stamps.
                if (shippedNow) {
                    fields.emplace_back("fxshipdate", Value(today));
                    fields.emplace_back("shiptrack", Value(std::string(kPackStationTrack)));
                    history = core::appendedLine(
                        Value(history),
                        historyLine(m_session, kMarkedShippedHead, kMarkedShippedTail));
                }
                packed(row, std::move(history), std::move(fields));
            });
        switch (answer) {
            case shipping::ShipmentAnswer::Cancelled:
                notStamped(SlipNotStamped::Cancelled, true);
                break;
            case shipping::ShipmentAnswer::Locked:
                notStamped(SlipNotStamped::Locked, true);
                break;
            case shipping::ShipmentAnswer::NotFound:
                notStamped(SlipNotStamped::Gone, true);
                break;
            case shipping::ShipmentAnswer::ShippedNow:
            case shipping::ShipmentAnswer::AlreadyShipped:
                break;
        }
        // The recorder has dealt with the order, and the plain write below must not follow.
        return;
    }
    // The row is found again by record number, because goLockingRow works on that and not on the
    // order number.
    const int64_t recno = orders.recno();
    bool written = false;
    const bool free = platform::unlessRecordLocked([&] {
        platform::Transaction transaction(orders.database().connection());
        // Leaving here skips the commit and keeps `written` false, which is reported below as a
        // missing order.
        if (!orders.goLockingRow(recno)) {
            return;
        }
        std::string history = trimmed(orders.get("odrstatus"));
        std::vector<std::pair<std::string, Value>> fields;
        // The hold is read again under the lock, as it may have changed since the first look. A
        // held order gets today's date and the future-hold text in place of tracking, whether
        // marking is on or off.
        if (platform::logicalOf(orders.get("shphold"))) {
            fields.emplace_back("fxshipdate", Value(today));
            fields.emplace_back("shiptrack", Value(std::string(shipping::kFutureHold)));
            history = core::appendedLine(Value(history),
                                         std::string(kFutureHoldPackedOn) + today.toMdy());
        }
        packed(orders, std::move(history), std::move(fields));
        transaction.commit();
        // Set after the commit, so a commit that throws does not count as written.
        written = true;
    });
    if (!written) {
        // `free` tells the two failures apart: true means the lock was no obstacle but the row was
        // not there, false means another user held the record.
        notStamped(free ? SlipNotStamped::Gone : SlipNotStamped::Locked, false);
    }
}

// Prints from the live order, so the card's row is copied after the stamps were written. An order
// that is gone is passed over without a message.
void Oosorder::printGiftCard() {
    Table& orders = ordersByNumber(m_session);
    const platform::KeptPlace kept(orders);
    if (!orders.seek(Value(ordernum()), platform::SeekMode::Exact)) {
        return;
    }
    // The work table bears the same name as the layout, and is closed below whether or not the
    // report ran.
    Table& card = detail::freshWorkTable(m_session, kGiftCardLayout);
    Record row(card.schema());
    platform::copyShared(orders.record(), row);
    (void)card.append(row);
    card.goTop();
    platform::ReportRequest request;
    request.layout = std::string(kGiftCardLayout);
    request.rows = &card;
    request.output = platform::ReportRequest::Output::PrintDialog;
    if (platform::ReportService* reports = m_session.context().reports(); reports != nullptr) {
        (void)reports->run(request);
    }
    m_session.closeArea(kGiftCardLayout);
}

// --- the order-number entry ------------------------------------------------------------------

Pickstat::Pickstat(core::Session& session) : m_session(session) {
    (void)openPackStationSettings(session);
}

// Closes the settings only with the entry screen, so they are still open while an order screen
// shown from proceed stamps its order.
Pickstat::~Pickstat() {
    m_session.closeArea(kSettingsTable);
}

void Pickstat::proceed() {
    guarded([this] {
        const int64_t number = m_ordernum;
        // Cleared before any check, so the entry is ready for the next number whether this one is
        // accepted or refused.
        m_ordernum = 0;
        if (number == 0) {
            return;
        }
        Table& orders = ordersByNumber(m_session);
        std::string refusal;
        {
            const platform::KeptPlace kept(orders);
            // The first reason that applies is the one shown: a cancelled order that is also
            // unprocessed is reported as cancelled. The kept place ends with this block, before a
            // message or screen appears.
            if (!orders.seek(Value(number), platform::SeekMode::Exact)) {
                refusal = kOrderNotFoundText;
            } else if (trimmed(orders.get("odr_status")) == "D") {
                refusal = kOrderCancelledText;
            } else if (!platform::logicalOf(orders.get("processed"))) {
                refusal = kOrderNotAuthorizedText;
            } else if (platform::logicalOf(orders.get("pending"))) {
                refusal = kOrderPendingText;
            } else if (platform::logicalOf(orders.get("icvsettled"))) {
                refusal = kOrderSettledText;
            }
        }
        if (!refusal.empty()) {
            m_session.ui().message(refusal);
            return;
        }
        // False when the order disappeared after the checks above; the entry then simply waits for
        // another number.
        if (!buildTmpoos(m_session, number)) {
            return;
        }
        Oosorder selected(m_session);
        m_session.screens().show(selected);
        // Must wait until show returns, because the order screen reads its fields from `tmpoos`
        // while it is open.
        m_session.closeArea(kSnapshot);
    });
}

void Pickstat::settings() {
    guarded([this] {
        // A new screen each time, so it starts from the stored setting and not from a choice
        // cancelled earlier.
        SettingsPackStation screen(m_session);
        m_session.screens().show(screen);
    });
}

void pickstat(core::Session& session) {
    // The screen lives for this call only, and its destructor closes the settings table when show
    // returns or throws.
    Pickstat screen(session);
    session.screens().show(screen);
}

}  // namespace quorvane::printing
