/*
 * Tests that saving an order moves the catalog counters, the stock records' on-hand and reserved
 * counts and the inventory log by just what changed. Each test seeds a stored order where one is
 * needed, builds the edited order in an `OrderState` with its lines in the session's line table,
 * and calls the counter functions inside a transaction. Helpers then read the tables back as short
 * strings that leave out whatever did not move, so an empty expectation means nothing moved. The
 * table-driven test shares one data set between its cases and so resets it before each; the other
 * tests start from a new `SetUp`.
 */
#include "order_entry/order_counters.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "order_entry/order_state.h"
#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "marketing/catalogs.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using order_entry::OrderState;
using order_entry::OrderWriteError;
using platform::Decimal;
using platform::Table;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

/// One order line: stored (line number above 0) or new.
struct Line {
    // At 0 the line has no stored counterpart, so it is counted in full; a number above 0 pairs it
    // with the stored line of the same number.
    int64_t itemnum = 0;
    std::string item = "P";
    int64_t quanto = 2;
    // Kept as text and parsed by `lineFields`, so that the money is an exact decimal and a
    // malformed amount throws instead of being rounded.
    const char* total = "20.00";
    // The cases use "D" and "N" for lines that take no part in the counts; blank is an active
    // line.
    std::string status;
    // On a standard order the flag keeps the line out of the counts altogether; on an order of
    // type "B" the line adds to both demand and back orders.
    bool backorderd = false;
    bool refrestock = false;
};

/// An order: its type, status, catalog and tracking number.
struct Order {
    // The cases use "S" standard, "B" back order, "R" refund and "Z" zero value. The type decides
    // which counters a line may touch: a refund moves returns only, and type "Z" reserves stock
    // without counting demand.
    std::string type = "S";
    // "A" is an active order and "D" a cancelled one; going from one to the other between the
    // stored and the edited order is what triggers the cancel or reactivation counts.
    std::string status = "A";
    int64_t catnum = 5;
    // Not blank means the goods have left: the lines come off the on-hand count instead of being
    // reserved.
    std::string shiptrack;
    bool zerovalue = false;
};

/// Every stock record starts at 10 on hand and 10 reserved. Catalogs 5 and 7 carry the plain
/// item P, the kit SET (1 × A at 10.00, 3 × B at 5.00), its components and the size/colour
/// root R of the child item RC; catalog 5 has no row for B. DUP has two stock records.
class OrderCountersTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        // Must come before the first row is added, since `data()` dereferences the data set of
        // this name.
        createInstallation({"maindata"});
        addStock("P", "0.00", false, "");
        addStock("A", "10.00", false, "");
        addStock("B", "5.00", false, "");
        addStock("SET", "0.00", true, "");
        addStock("R", "0.00", false, "");
        addStock("RC", "0.00", false, "R");
        // Added twice so that the SKU does not lead to one single stock record; the case that
        // orders DUP expects a message box and no stock move.
        addStock("DUP", "0.00", false, "");
        addStock("DUP", "0.00", false, "");
        for (const char* sku : {"P", "A", "B", "SET", "R", "RC", "DUP"}) {
            appendRow(data(), "skus",
                      {{"item", Value(sku)}, {"sku", Value(sku)}, {"active", Value(true)}});
        }
        appendRow(
            data(), "bom",
            {{"parentsku", Value("SET")}, {"compsku", Value("A")}, {"qty", Value(int64_t{1})}});
        appendRow(
            data(), "bom",
            {{"parentsku", Value("SET")}, {"compsku", Value("B")}, {"qty", Value(int64_t{3})}});
        for (int64_t catnum : {5, 7}) {
            // RC is left out on purpose: with no row of its own, its demand can show up only on
            // its root R.
            for (const char* item : {"P", "SET", "A", "B", "R", "DUP"}) {
                // This gap lets a kit sold from catalog 5 reach a component without a counter row,
                // while the same kit in catalog 7 counts both components.
                if (catnum == 5 && std::string(item) == "B") {
                    continue;
                }
                appendRow(data(), "catgskus", {{"catnum", Value(catnum)}, {"item", Value(item)}});
            }
        }
        // `replace` writes the current row, so the cursor is put on the first row, and an empty
        // table gets a blank row to write to.
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace({{"inv_log", Value(true)}, {"useerrdbf", Value(true)}});
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    // The 10 and 10 written here are the base that `stockMoves` subtracts and `resetData`
    // restores; the three have to change together.
    void addStock(const std::string& sku, const char* unlist, bool set, const std::string& root) {
        appendRow(data(), "skumast",
                  {{"sku", Value(sku)},
                   {"onhand", Value(int64_t{10})},
                   {"reserved", Value(int64_t{10})},
                   {"setsku", Value(set)},
                   {"unlist", Value(Decimal::parseOrThrow(unlist))},
                   {"sc_rootsku", Value(root)}});
    }

    /// A new session; the sessions of earlier cases are let go first.
    core::Session& openSession() {
        // Cleared before the sessions are destroyed, so that the pointer does not outlive the rig
        // it points to.
        m_rig = nullptr;
        m_sessions.clear();
        SessionRig& rig = newDataSetSession();
        m_rig = &rig;
        core::Session& s = *rig.session;
        // The user name shows up in the expected history texts ("... on 03/05/2024 by JOE").
        s.login.lastid = "JOE";
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        (void)config::selectClientSwitches(s);
        return s;
    }

    // Builds one set of fields for both places a line can live. Only the name of the total
    // differs: `itemtotal` in the work table (`work` true) and `it_total` in the stored `items`
    // table.
    static Fields lineFields(const Line& l, int64_t ordernum, bool work) {
        return {{"itemnum", Value(l.itemnum)},
                {"ordernum", Value(ordernum)},
                {"item", Value(l.item)},
                {"quanto", Value(l.quanto)},
                {work ? "itemtotal" : "it_total", Value(Decimal::parseOrThrow(l.total))},
                {"it_status", Value(l.status)},
                {"backorderd", Value(l.backorderd)},
                {"refrestock", Value(l.refrestock)}};
    }

    /// The stored order 1234567 with its lines, listed in `COrdsTmp`.
    void storeOrder(core::Session& s, const Order& o, const std::vector<Line>& lines) {
        // One field list fills both the stored `orders` row and its work-table copy, so the two
        // cannot disagree about the order before the edit.
        const Fields fields = {
            {"ordernum", Value(int64_t{1234567})}, {"odr_type", Value(o.type)},
            {"odr_status", Value(o.status)},       {"catnum", Value(o.catnum)},
            {"shiptrack", Value(o.shiptrack)},     {"zerovalue", Value(o.zerovalue)}};
        appendRow(data(), "orders", fields);
        Table& cords = order_entry::orderWorkTable(s, order_entry::kOrdersWorkTable);
        platform::Record row(cords.schema());
        for (const auto& [name, value] : fields) {
            row.set(name, value);
        }
        (void)cords.append(row);
        // The lines go only to the stored table here; the edited ones come from `editOrder`, and
        // the difference between the two sets is what a save has to count.
        for (const Line& l : lines) {
            appendRow(data(), "items", lineFields(l, 1234567, false));
        }
    }

    /// The order as edited, with its lines in `ItemTemp`.
    OrderState editOrder(core::Session& s, const Order& o, const std::vector<Line>& lines,
                         int64_t ordernum = 1234567) {
        // Nothing is written to the `orders` table: the edited header lives only in this object,
        // so the stored row still shows the state before the edit.
        OrderState order(s);
        order.set("ordernum", Value(ordernum));
        order.set("odr_type", Value(o.type));
        order.set("odr_status", Value(o.status));
        order.set("catnum", Value(o.catnum));
        order.set("shiptrack", Value(o.shiptrack));
        order.set("zerovalue", Value(o.zerovalue));
        // Rows are appended to whatever the table already holds. A caller that builds a second
        // order in the same session has to close the work tables first, or the earlier lines would
        // be counted again.
        Table& items = order_entry::lineTable(s);
        int64_t sortorder = 0;
        for (const Line& l : lines) {
            platform::Record row(items.schema());
            for (const auto& [name, value] : lineFields(l, ordernum, true)) {
                row.set(name, value);
            }
            row.set("sortorder", Value(++sortorder));
            (void)items.append(row);
        }
        return order;
    }

    /// The counter rows that moved: "catnum|item" -> "field=value ..." of each counter not 0.
    std::map<std::string, std::string> catalogRows() {
        // Keyed by catalog and item, which works because `SetUp` adds one row for each pair; a
        // second row with the same key would replace the first in the map.
        std::map<std::string, std::string> moved;
        auto catgskus = data().open(*m_registry.find("catgskus"), "catgskus");
        for (catgskus->goTop(); !catgskus->eof(); catgskus->skip()) {
            std::string text;
            for (const char* f :
                 {"q_demand", "s_demand", "q_backordr", "s_backordr", "q_canceled", "s_canceled",
                  "q_shipped", "s_shipped", "q_returns", "s_returns"}) {
                // Negative values are kept as well: a line taken out of a fresh row reads
                // "q_demand=-2 s_demand=-20.00".
                const Decimal value = platform::decimalOf(catgskus->get(f));
                if (!value.isZero()) {
                    // The first letter of the field name picks the format: "s_" fields are money
                    // with two decimals, "q_" fields are whole quantities. Two pieces for 20.00
                    // thus read "q_demand=2 s_demand=20.00".
                    text += (text.empty() ? "" : " ") + std::string(f) + "=" +
                            (f[0] == 's' ? value.toString(2) : value.toString(0));
                }
            }
            if (!text.empty()) {
                moved[std::to_string(catgskus->get("catnum").integer()) + "|" +
                      platform::rtrim(catgskus->get("item").text())] = text;
            }
        }
        return moved;
    }
    /// Stock records whose counts moved: sku -> "on hand change,reserved change".
    std::map<std::string, std::string> stockMoves() {
        std::map<std::string, std::string> moved;
        auto skumast = data().open(*m_registry.find("skumast"), "skumast");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            // Turns the count into a change from the starting 10: 8 on hand and 10 reserved read
            // "-2,0".
            const int64_t onhand = skumast->get("onhand").integer() - 10;
            const int64_t reserved = skumast->get("reserved").integer() - 10;
            // DUP is skipped because its two records would share one map key; its case is checked
            // through the log and the message box instead.
            if ((onhand != 0 || reserved != 0) &&
                platform::rtrim(skumast->get("sku").text()) != "DUP") {
                moved[platform::rtrim(skumast->get("sku").text())] =
                    std::to_string(onhand) + "," + std::to_string(reserved);
            }
        }
        return moved;
    }
    /// sku|ordernum|on hand change|reserved change, in the order written.
    std::vector<std::string> logRows() {
        std::vector<std::string> rows;
        auto log = data().open(*m_registry.find("inventory_log"), "inventory_log");
        for (log->goTop(); !log->eof(); log->skip()) {
            // Captures the cursor by reference, so each call reads the row the loop stands on.
            auto n = [&](const char* f) { return std::to_string(log->get(f).integer()); };
            rows.push_back(platform::rtrim(log->get("sku").text()) + "|" + n("ordernum") + "|" +
                           n("oh_change") + "|" + n("res_change"));
        }
        return rows;
    }
    std::vector<std::string> errorLog() {
        std::vector<std::string> rows;
        auto log = data().open(*m_registry.find("errorlog"), "errorlog");
        for (log->goTop(); !log->eof(); log->skip()) {
            rows.push_back(platform::rtrim(log->get("er_message").text()));
        }
        return rows;
    }
    /// An error-log text as its message field holds it.
    static std::string cut(const std::string& text) { return text.substr(0, 50); }
    /// Every stock record back at 10 and 10, every counter at 0, no order, line or log row.
    void resetData() {
        // These tables start each case empty because the log helpers return every row they find,
        // and a stored order or line left over would be taken for the state before the edit.
        for (const char* name : {"orders", "items", "inventory_log", "errorlog", "invadj"}) {
            auto table = data().open(*m_registry.find(name), name);
            for (table->goTop(); !table->eof(); table->skip()) {
                table->deleteRecord();
            }
        }
        auto skumast = data().open(*m_registry.find("skumast"), "skumast");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            // Covers both DUP records too, since it walks the rows and does not look them up by
            // SKU.
            skumast->replace({{"onhand", Value(int64_t{10})}, {"reserved", Value(int64_t{10})}});
        }
        auto catgskus = data().open(*m_registry.find("catgskus"), "catgskus");
        for (catgskus->goTop(); !catgskus->eof(); catgskus->skip()) {
            Fields zero;
            // Has to name the same ten counters as `catalogRows`; one that is read there but not
            // zeroed here would carry its value into the next case.
            for (const char* f :
                 {"q_demand", "s_demand", "q_backordr", "s_backordr", "q_canceled", "s_canceled",
                  "q_shipped", "s_shipped", "q_returns", "s_returns"}) {
                zero.emplace_back(f, Value(int64_t{0}));
            }
            catgskus->replace(zero);
        }
    }

    // Reaches the connection through a table the session itself has opened, so that the
    // transaction started on it spans the session's own writes and a rollback takes them back.
    platform::Connection& connection(core::Session& s) {
        return core::openedTable(s, "items", s.dataSet.datadir)->database().connection();
    }

    // Not owned here. Set by `openSession` and valid until its next call; tests use it for the
    // scripted message boxes.
    SessionRig* m_rig = nullptr;
};

// One save and all it should leave behind. `catalog`, `stock` and `log` use the string forms of
// `catalogRows`, `stockMoves` and `logRows`, and list only what moved.
struct CounterCase {
    const char* name;
    // Passed straight to `UpdateCatgSKUCounts`: "ADD" for a new order, "EDIT" for one that is
    // already stored.
    const char* aemode;
    std::optional<Order> stored;  // none: a new order
    std::vector<Line> storedLines;
    Order edited;
    // The lines as edited, which may differ from the stored ones even on a cancel: one case
    // changes the quantity from 2 to 5 while cancelling and still expects 2 cancelled, the stored
    // amount.
    std::vector<Line> lines;
    std::map<std::string, std::string> catalog;
    std::map<std::string, std::string> stock;
    // Holds each step and not the net change, so a catalog change with no stock move still expects
    // two rows, -2 and then +2 reserved.
    std::vector<std::string> log;
    // This and the two fields after it default to empty, so a case that logs no error, writes no
    // history and shows no box can end at `log`.
    std::vector<std::string> errors = {};
    std::string history = {};
    std::string box = {};  // the platform message box shown, if any
};

const Order kStandard{};
const Order kTracked{.shiptrack = "1Z999"};
const Order kCancelled{.status = "D"};
const Order kCancelledTracked{.status = "D", .shiptrack = "1Z999"};
const Order kCatalog7{.catnum = 7};
const Line kStoredP{.itemnum = 11};
// The total agrees with the components: one set is 1 × 10.00 plus 3 × 5.00, or 25.00, and two sets
// are 50.00.
const Line kStoredKit{.itemnum = 12, .item = "SET", .quanto = 2, .total = "50.00"};
// As the error log's message field holds it.
const std::string kNoRowForB =
    std::string("Unable to locate cat # 5 and item # B in the CATGSKUS table.").substr(0, 50);

// Kits are counted on their components, with the line total shared by component value. For one SET
// at 25.01, A gets 25.01 × 10 / 25, rounded to 10.00, and B the remaining 15.01, so the shares add
// up to the line. Refund quantities are negative on the line but counted as positive returns: -1
// at -10.00 gives "q_returns=1 s_returns=10.00", and cancelling that refund gives the same amounts
// with a minus sign.
const CounterCase kCounterCases[] = {
    {"NewLineCountsDemandAndReserves",
     "ADD",
     std::nullopt,
     {},
     kStandard,
     {Line{}},
     {{"5|P", "q_demand=2 s_demand=20.00"}},
     {{"P", "0,2"}},
     {"P|1234567|0|2"}},
    {"NewLineOfATrackedOrderIsShipped",
     "ADD",
     std::nullopt,
     {},
     kTracked,
     {Line{}},
     {{"5|P", "q_demand=2 s_demand=20.00 q_shipped=2 s_shipped=20.00"}},
     {{"P", "-2,0"}},
     {"P|1234567|-2|0"}},
    {"SizeColourChildCountsOnItsRoot",
     "ADD",
     std::nullopt,
     {},
     kStandard,
     {Line{.item = "RC", .quanto = 1, .total = "7.00"}},
     {{"5|R", "q_demand=1 s_demand=7.00"}},
     {{"RC", "0,1"}},
     {"RC|1234567|0|1"}},
    {"KitLineCountsComponentsWithMoneyShares",
     "ADD",
     std::nullopt,
     {},
     kCatalog7,
     {Line{.item = "SET", .quanto = 2, .total = "50.00"}},
     {{"7|A", "q_demand=2 s_demand=20.00"}, {"7|B", "q_demand=6 s_demand=30.00"}},
     {{"A", "0,2"}, {"B", "0,6"}},
     {"A|1234567|0|2", "B|1234567|0|6"}},
    {"KitComponentWithoutARowIsLogged",
     "ADD",
     std::nullopt,
     {},
     kStandard,
     {Line{.item = "SET", .quanto = 1, .total = "25.01"}},
     {{"5|A", "q_demand=1 s_demand=10.00"}},
     {{"A", "0,1"}, {"B", "0,3"}},
     {"A|1234567|0|1", "B|1234567|0|3"},
     {kNoRowForB}},
    {"KitSharesAddUpToTheLineTotal",
     "ADD",
     std::nullopt,
     {},
     kCatalog7,
     {Line{.item = "SET", .quanto = 1, .total = "25.01"}},
     {{"7|A", "q_demand=1 s_demand=10.00"}, {"7|B", "q_demand=3 s_demand=15.01"}},
     {{"A", "0,1"}, {"B", "0,3"}},
     {"A|1234567|0|1", "B|1234567|0|3"}},
    {"TrackingChangedToAnotherMovesNothing",
     "EDIT",
     kTracked,
     {kStoredP},
     Order{.shiptrack = "1Z000"},
     {Line{.itemnum = 11}},
     {},
     {},
     {}},
    {"ItemWithoutOneStockRecordMovesNoStock",
     "ADD",
     std::nullopt,
     {},
     kStandard,
     {Line{.item = "DUP", .quanto = 1, .total = "3.00"}},
     {{"5|DUP", "q_demand=1 s_demand=3.00"}},
     {},
     {},
     {},
     {},
     "Could not save reserve/onhand counts because the item is not found in SKUS table.  DUP   "
     "UPDATECATGSKUCOUNTS"},
    {"ZeroValueOrderReservesOnly",
     "ADD",
     std::nullopt,
     {},
     Order{.type = "Z"},
     {Line{}},
     {},
     {{"P", "0,2"}},
     {"P|1234567|0|2"}},
    {"BackOrderedLineWaitsForItsBackOrder",
     "ADD",
     std::nullopt,
     {},
     kStandard,
     {Line{.backorderd = true}},
     {},
     {},
     {}},
    {"BackOrderCountsItsLines",
     "ADD",
     std::nullopt,
     {},
     Order{.type = "B"},
     {Line{.backorderd = true}},
     {{"5|P", "q_demand=2 s_demand=20.00 q_backordr=2 s_backordr=20.00"}},
     {{"P", "0,2"}},
     {"P|1234567|0|2"}},
    {"ChangedQuantityTakesOutAndCountsAgain",
     "EDIT",
     kStandard,
     {kStoredP},
     kStandard,
     {Line{.itemnum = 11, .quanto = 3, .total = "30.00"}},
     {{"5|P", "q_demand=1 s_demand=10.00"}},
     {{"P", "0,1"}},
     {"P|1234567|0|-2", "P|1234567|0|3"}},
    {"UnchangedLineMovesNothing",
     "EDIT",
     kStandard,
     {kStoredP},
     kStandard,
     {Line{.itemnum = 11}},
     {},
     {},
     {}},
    {"NewlyBackOrderedLineIsTakenOut",
     "EDIT",
     kStandard,
     {kStoredP},
     kStandard,
     {Line{.itemnum = 11, .backorderd = true}},
     {{"5|P", "q_demand=-2 s_demand=-20.00"}},
     {{"P", "0,-2"}},
     {"P|1234567|0|-2"}},
    {"RemovedLineIsTakenOut",
     "EDIT",
     kStandard,
     {kStoredP, kStoredKit},
     kStandard,
     {Line{.itemnum = 12, .item = "SET", .quanto = 2, .total = "50.00"}},
     {{"5|P", "q_demand=-2 s_demand=-20.00"}},
     {{"P", "0,-2"}},
     {"P|1234567|0|-2"}},
    {"LineCancelledByTheCustomerIsTakenOut",
     "EDIT",
     kStandard,
     {kStoredP},
     kStandard,
     {Line{.itemnum = 11, .status = "D"}},
     {{"5|P", "q_demand=-2 s_demand=-20.00"}},
     {{"P", "0,-2"}},
     {"P|1234567|0|-2"}},
    {"CatalogChangeMovesEveryLine",
     "EDIT",
     kStandard,
     {kStoredP},
     kCatalog7,
     {Line{.itemnum = 11}},
     {{"5|P", "q_demand=-2 s_demand=-20.00"}, {"7|P", "q_demand=2 s_demand=20.00"}},
     {},
     {"P|1234567|0|-2", "P|1234567|0|2"}},
    {"TrackingAddedShipsTheLines",
     "EDIT",
     kStandard,
     {kStoredP},
     kTracked,
     {Line{.itemnum = 11}},
     {{"5|P", "q_shipped=2 s_shipped=20.00"}},
     {{"P", "-2,-2"}},
     {"P|1234567|0|-2", "P|1234567|-2|0"}},
    {"TrackingRemovedPutsStockBack",
     "EDIT",
     kTracked,
     {kStoredP},
     kStandard,
     {Line{.itemnum = 11}},
     {{"5|P", "q_shipped=-2 s_shipped=-20.00"}},
     {{"P", "2,2"}},
     {"P|1234567|2|0", "P|1234567|0|2"},
     {},
     "Tracking no. was removed from this order on 03/05/2024 by JOE.  The on hand counts for "
     "item:  P were increased.  The item quantity on the order was 2"},
    {"CancelMovesCancelledAndReserved",
     "EDIT",
     kStandard,
     {kStoredP, Line{.itemnum = 13, .status = "D"}},
     kCancelled,
     {Line{.itemnum = 11, .quanto = 5, .total = "50.00"}, Line{.itemnum = 13, .status = "D"}},
     {{"5|P", "q_canceled=2 s_canceled=20.00"}},
     {{"P", "0,-2"}},
     {"P|1234567|0|-2"}},
    {"CancelOfATrackedOrderPutsStockBack",
     "EDIT",
     kTracked,
     {kStoredP},
     kCancelledTracked,
     {Line{.itemnum = 11}},
     {{"5|P", "q_canceled=2 s_canceled=20.00 q_shipped=-2 s_shipped=-20.00"}},
     {{"P", "2,0"}},
     {"P|1234567|2|0"},
     {},
     "Order was cancelled on 03/05/2024 by JOE.  The on hand counts for item:  P were "
     "increased.  The item quantity on the order was 2"},
    {"ReactivationReversesTheCancel",
     "EDIT",
     kCancelled,
     {kStoredP, Line{.itemnum = 13, .status = "N"}},
     kStandard,
     {Line{.itemnum = 11}, Line{.itemnum = 13, .status = "N"}},
     {{"5|P", "q_canceled=-2 s_canceled=-20.00"}},
     {{"P", "0,2"}},
     {"P|1234567|0|2"},
     {},
     // Text is held without trailing blanks.
     "This orrder was reactivated on 03/05/2024 by JOE."},
    {"KitCancelMovesComponentShares",
     "EDIT",
     kCatalog7,
     {kStoredKit},
     Order{.status = "D", .catnum = 7},
     {kStoredKit},
     {{"7|A", "q_canceled=2 s_canceled=20.00"}, {"7|B", "q_canceled=6 s_canceled=30.00"}},
     {{"A", "0,-2"}, {"B", "0,-6"}},
     {"A|1234567|0|-2", "B|1234567|0|-6"}},
    {"KitQuantityChangeMovesTheSameShares",
     "EDIT",
     kCatalog7,
     {kStoredKit},
     kCatalog7,
     {Line{.itemnum = 12, .item = "SET", .quanto = 3, .total = "75.00"}},
     {{"7|A", "q_demand=1 s_demand=10.00"}, {"7|B", "q_demand=3 s_demand=15.00"}},
     {{"A", "0,1"}, {"B", "0,3"}},
     {"A|1234567|0|-2", "B|1234567|0|-6", "A|1234567|0|3", "B|1234567|0|9"}},
    {"InactiveStoredLineRemovedMovesNothing",
     "EDIT",
     kStandard,
     {kStoredP, Line{.itemnum = 13, .status = "D"}},
     kStandard,
     {Line{.itemnum = 11}},
     {},
     {},
     {}},
    {"InactiveStoredLineStaysOutOfACatalogChange",
     "EDIT",
     kStandard,
     {kStoredP, Line{.itemnum = 13, .status = "N", .backorderd = true}},
     kCatalog7,
     {Line{.itemnum = 11}, Line{.itemnum = 13, .status = "N", .backorderd = true}},
     {{"5|P", "q_demand=-2 s_demand=-20.00"}, {"7|P", "q_demand=2 s_demand=20.00"}},
     {},
     {"P|1234567|0|-2", "P|1234567|0|2"}},
    {"NewRefundLineCountsReturnsOnly",
     "ADD",
     std::nullopt,
     {},
     Order{.type = "R"},
     {Line{.quanto = -1, .total = "-10.00"}},
     {{"5|P", "q_returns=1 s_returns=10.00"}},
     {},
     {}},
    {"RefundCancelTakesReturnsBack",
     "EDIT",
     Order{.type = "R"},
     {Line{.itemnum = 11, .quanto = -1, .total = "-10.00"}},
     Order{.type = "R", .status = "D"},
     {Line{.itemnum = 11, .quanto = -1, .total = "-10.00"}},
     {{"5|P", "q_returns=-1 s_returns=-10.00"}},
     {},
     {}},
};

// Each case on fresh counts, in a session of its own.
TEST_P(OrderCountersTest, MovesTheCountersOfWhatChanged) {
    // All cases run inside one test, so the installation is built once for each engine and not
    // once for each case; the trace below names the case in a failure message.
    for (const CounterCase& c : kCounterCases) {
        SCOPED_TRACE(c.name);
        resetData();
        core::Session& s = openSession();
        if (!c.box.empty()) {
            // Has to be registered before the save, because the box comes up during the call and
            // needs its answer ready.
            m_rig->ui.expectSystemBox(c.box, platform::BoxAnswer::Ok);
        }
        if (c.stored) {
            // A case without a stored order leaves `orders` and `items` empty, so all its lines
            // are new.
            storeOrder(s, *c.stored, c.storedLines);
        }
        OrderState order = editOrder(s, c.edited, c.lines);
        {
            // The inner block ends the transaction before the helpers read the tables back.
            platform::Transaction transaction(connection(s));
            EXPECT_EQ(order_entry::UpdateCatgSKUCounts(s, order, c.aemode), 0);
            // Without the commit the transaction would be rolled back when it goes out of scope,
            // and every expected move would be missing.
            transaction.commit();
        }
        // A changed line is taken out with its stored values and counted again with the new ones.
        // Going from 2 at 20.00 to 3 at 30.00 nets to "q_demand=1 s_demand=10.00", while the log
        // shows -2 and then +3 reserved.
        EXPECT_EQ(catalogRows(), c.catalog);
        // Adding a tracking number first releases the reservation (0,-2) and then ships the goods
        // (-2,0), so P ends at "-2,-2"; removing it does the reverse and ends at "2,2".
        EXPECT_EQ(stockMoves(), c.stock);
        EXPECT_EQ(logRows(), c.log);
        EXPECT_EQ(errorLog(), c.errors);
        // Compared in every case, so one that gives no history text also checks that the order's
        // `odrstatus` stayed empty.
        EXPECT_EQ(platform::textOf(order.get("odrstatus")), c.history);
    }
}

// A stock record another workstation holds locked fails the write; once the caller's
// transaction is rolled back nothing has moved.
TEST_P(OrderCountersTest, ALockedStockRecordFailsTheWriteAndNothingMoves) {
    core::Session& s = openSession();
    // P and the kit's component A are not locked, so finding their counts unmoved as well shows
    // that the whole save was undone and not just the part for B.
    OrderState order =
        editOrder(s, kStandard, {Line{}, Line{.item = "SET", .quanto = 1, .total = "25.00"}});
    // A second handle on the stock table, opened outside the session, plays the other workstation.
    auto other = data().open(*m_registry.find("skumast"), "skumast");
    // The key has to be chosen before `seek`, which looks its value up in the current order.
    ASSERT_TRUE(other->setOrder("sku"));
    ASSERT_TRUE(other->seek(Value("B"), platform::SeekMode::Exact));
    ASSERT_TRUE(other->lock(platform::LockRetry{1}));
    {
        platform::Transaction transaction(connection(s));
        // The exception is caught inside the macro, so the block ends normally but without a
        // commit, and the transaction rolls back as it is destroyed.
        EXPECT_THROW((void)order_entry::UpdateCatgSKUCounts(s, order, "ADD"), OrderWriteError);
    }
    other->unlock();
    // The parentheses are needed: the macro would otherwise split its arguments at the comma
    // between the template parameters.
    EXPECT_EQ(catalogRows(), (std::map<std::string, std::string>{}));
    EXPECT_EQ(stockMoves(), (std::map<std::string, std::string>{}));
    EXPECT_EQ(logRows(), std::vector<std::string>{});
}

// A restock flag ticked alone on a stored refund line restocks the goods and moves no
// returns counter; the line keeps the flag.
TEST_P(OrderCountersTest, RestockAloneMovesNoReturnsCounter) {
    core::Session& s = openSession();
    const Line stored{.itemnum = 11, .quanto = -2, .total = "-20.00"};
    storeOrder(s, Order{.type = "R"}, {stored});
    // A copy that differs from the stored line in the flag alone, so no quantity or money change
    // can account for a move.
    Line ticked = stored;
    ticked.refrestock = true;
    OrderState order = editOrder(s, Order{.type = "R"}, {ticked});
    {
        platform::Transaction transaction(connection(s));
        EXPECT_EQ(order_entry::UpdateCatgSKUCounts(s, order, "EDIT"), 0);
        transaction.commit();
    }
    // The returns of this line belong to the save that first stored it; counting them again here
    // would double them.
    EXPECT_EQ(catalogRows(), (std::map<std::string, std::string>{}));
    // The quantity of -2 puts two pieces back on hand; nothing was reserved for a refund, so the
    // second figure stays 0.
    EXPECT_EQ(stockMoves(), (std::map<std::string, std::string>{{"P", "2,0"}}));
    EXPECT_EQ(logRows(), std::vector<std::string>{"P|1234567|2|0"});
    Table& lines = order_entry::lineTable(s);
    lines.goTop();
    EXPECT_TRUE(lines.get("refrestock").logical());
}

// A kit restock that cannot lock one of its components restocks nothing of the line; the
// line takes back its stored flag and the rest of the save goes on.
TEST_P(OrderCountersTest, AFailedRestockLeavesTheLineAsStored) {
    core::Session& s = openSession();
    // The first line needs A and B restocked and B is locked below; the second needs only P and
    // must go through on its own.
    OrderState order =
        editOrder(s, Order{.type = "R"},
                  {Line{.item = "SET", .quanto = -1, .total = "-25.00", .refrestock = true},
                   Line{.quanto = -1, .total = "-10.00", .refrestock = true}});
    auto other = data().open(*m_registry.find("skumast"), "skumast");
    ASSERT_TRUE(other->setOrder("sku"));
    ASSERT_TRUE(other->seek(Value("B"), platform::SeekMode::Exact));
    ASSERT_TRUE(other->lock(platform::LockRetry{1}));
    {
        platform::Transaction transaction(connection(s));
        // Returns 0 and does not throw, unlike a lock failure while reserving stock: a failed
        // restock is logged and costs only that line its restock.
        EXPECT_EQ(order_entry::UpdateCatgSKUCounts(s, order, "ADD"), 0);
        transaction.commit();
    }
    other->unlock();
    // Returns are counted even for the line whose restock failed. A carries 10.00 of the kit's
    // 25.00; the share of B has no row to go to in catalog 5.
    EXPECT_EQ(catalogRows(),
              (std::map<std::string, std::string>{{"5|A", "q_returns=1 s_returns=10.00"},
                                                  {"5|P", "q_returns=1 s_returns=10.00"}}));
    // A is missing here although its record was free: the kit's components are restocked together
    // or not at all.
    EXPECT_EQ(stockMoves(), (std::map<std::string, std::string>{{"P", "1,0"}}));
    EXPECT_EQ(logRows(), std::vector<std::string>{"P|1234567|1|0"});
    std::vector<bool> flags;
    Table& lines = order_entry::lineTable(s);
    // Reads the lines in entry order, so the first flag is the kit's and the second is P's.
    ASSERT_TRUE(lines.setOrder("sortorder"));
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        flags.push_back(lines.get("refrestock").logical());
    }
    // The kit line is new and so has no stored flag to go back to; it ends up false, while P keeps
    // its tick.
    EXPECT_EQ(flags, (std::vector<bool>{false, true}));
    const std::vector<std::string> errors = errorLog();
    // Stops the test before `back()` is called on an empty vector, which would be undefined.
    ASSERT_FALSE(errors.empty());
    // Only the last row is compared, so rows logged before it do not matter. The cut at 50
    // characters ends the text at "SKU reco", before the SKU itself.
    EXPECT_EQ(errors.back(), cut("refund Update onhand - Could not lock the SKU record.B"));
}

// A wrong mode or status is refused with nothing moved.
TEST_P(OrderCountersTest, WrongArgumentsAreRefused) {
    core::Session& s = openSession();
    storeOrder(s, kStandard, {kStoredP});
    // The quantity differs from the stored 2, so a call that went ahead in spite of the bad
    // argument would leave a visible move.
    OrderState order = editOrder(s, kStandard, {Line{.itemnum = 11, .quanto = 3}});
    {
        platform::Transaction transaction(connection(s));
        EXPECT_EQ(order_entry::UpdateCatgSKUCounts(s, order, "COPY"), -1);
        EXPECT_EQ(order_entry::OrderStatusChanged(s, order, "X"), -1);
        // Commits on purpose: the unmoved counts below then show that nothing was written, and not
        // that it was rolled back.
        transaction.commit();
    }
    // One message for each refused call, in call order, each ending in the name of the function
    // that refused.
    EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::Message),
              (std::vector<std::string>{"Invalid parameter(s).  UPDATECATGSKUCOUNTS",
                                        "Invalid parameter(s).  ORDERSTATUSCHANGED"}));
    EXPECT_EQ(catalogRows(), (std::map<std::string, std::string>{}));
    EXPECT_EQ(stockMoves(), (std::map<std::string, std::string>{}));
}

// The two passes called on their own move as the save would.
TEST_P(OrderCountersTest, TakingOutAndCancellingOnTheirOwn) {
    core::Session& s = openSession();
    storeOrder(s, kStandard, {kStoredP, kStoredKit});
    // The edited order is already cancelled, but `DeductCountsForItem` still takes out demand
    // only; the cancel counts wait for `OrderStatusChanged`.
    OrderState order = editOrder(s, kCancelled, {kStoredP, kStoredKit});
    {
        platform::Transaction transaction(connection(s));
        EXPECT_EQ(order_entry::DeductCountsForItem(s, order, 11), 0);
        // No stored line has number 99; that is not an error and moves nothing, as the single P
        // entry below confirms.
        EXPECT_EQ(order_entry::DeductCountsForItem(s, order, 99), 0);
        transaction.commit();
    }
    EXPECT_EQ(catalogRows(),
              (std::map<std::string, std::string>{{"5|P", "q_demand=-2 s_demand=-20.00"}}));
    EXPECT_EQ(stockMoves(), (std::map<std::string, std::string>{{"P", "0,-2"}}));
    {
        platform::Transaction transaction(connection(s));
        EXPECT_EQ(order_entry::OrderStatusChanged(s, order, "D"), 0);
        transaction.commit();
    }
    // The demand taken out before stays as it was, and the cancel adds its own counters beside it.
    // The kit shows up through A alone: 2 sets × 1 piece at 10.00.
    EXPECT_EQ(catalogRows(),
              (std::map<std::string, std::string>{
                  {"5|P", "q_demand=-2 s_demand=-20.00 q_canceled=2 s_canceled=20.00"},
                  {"5|A", "q_canceled=2 s_canceled=20.00"}}));
    EXPECT_EQ(stockMoves(),
              (std::map<std::string, std::string>{{"P", "0,-4"}, {"A", "0,-2"}, {"B", "0,-6"}}));
    // The missing counter row for B is logged once, by the cancel pass; its stock still moved by
    // -6.
    EXPECT_EQ(errorLog(), std::vector<std::string>{kNoRowForB});
}

// Two workstations saving orders whose lines name the same items in opposite orders, each
// save in one transaction, never wait on each other crosswise and lose no count.
TEST_P(OrderCountersTest, TwoWorkstationsCountingCrosswiseLoseNothing) {
    constexpr int kOrders = 25;
    // Runs the function in two workstations with a session each. The return value reports the
    // outcome, 0 for success and 1 after a failure.
    inChildWorkstations(2, [&](ChildWorkstation& w, int index) {
        core::Session& s = w.session;
        s.login.lastid = "JOE";
        // The index decides the order of the lines: P then R in one workstation, R then P in the
        // other. Taking locks in line order could leave each one holding what the other waits for.
        const std::vector<Line> lines =
            index == 0 ? std::vector<Line>{Line{}, Line{.item = "R", .quanto = 1, .total = "5.00"}}
                       : std::vector<Line>{Line{.item = "R", .quanto = 1, .total = "5.00"}, Line{}};
        for (int n = 0; n < kOrders; ++n) {
            // Drops the lines of the previous round; without it round n would count the lines of
            // all rounds before it too.
            order_entry::closeOrderWorkTables(s);
            OrderState order = editOrder(s, kStandard, lines, 1000 + n);
            try {
                // One transaction for each order, so whatever a save locks is held across both its
                // lines until the commit, the situation in which crosswise waiting could arise.
                platform::Transaction transaction(connection(s));
                (void)order_entry::UpdateCatgSKUCounts(s, order, "ADD");
                transaction.commit();
            } catch (const std::exception& error) {
                // An error is recorded as a test failure and ends this workstation's loop, so it
                // cannot pass for a merely lower count.
                ADD_FAILURE() << error.what();
                return 1;
            }
        }
        return 0;
    });
    // Two workstations × 25 orders make 50 saves. P gets 50 × 2 = 100 pieces and 50 × 20.00 =
    // 1000.00, R 50 pieces and 50 × 5.00 = 250.00; a lost update would show as a smaller figure.
    EXPECT_EQ(catalogRows(),
              (std::map<std::string, std::string>{{"5|P", "q_demand=100 s_demand=1000.00"},
                                                  {"5|R", "q_demand=50 s_demand=250.00"}}));
    EXPECT_EQ(stockMoves(), (std::map<std::string, std::string>{{"P", "0,100"}, {"R", "0,50"}}));
    // Two lines in each of the 50 saves, one log row for each.
    EXPECT_EQ(logRows().size(), 100U);
}

// The `TEST_P` bodies run only for the parameters a suite is instantiated with; this supplies the
// store engines.
QUORVANE_INSTANTIATE_ENGINES(OrderCountersTest);

}  // namespace
}  // namespace quorvane::testing
