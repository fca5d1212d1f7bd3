/*
 * Ships orders against a data set built for each test and reads the tables back to see what moved:
 * stock counts, catalog counters, inventory log, line stamps and error log. The fixture's seed and
 * addOrder write the rows, openSession makes the session that ships them, and the readers open
 * each table anew through the store and not through that session. A table of cases calls the stock
 * routine directly; the other tests go through recordShipment, which decides whether an order may
 * ship and runs a writer for its ship fields. The last tests add child processes, to show that a
 * kill or a competing workstation neither loses a move nor doubles one.
 */
#include "shipping/order_shipped.h"

#include <unistd.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "marketing/catalogs.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "support/child_processes.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Table;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;
/// On hand and reserved of a stock record.
using Counts = std::pair<int64_t, int64_t>;

/// One order line: item, quantity, total, status, back-ordered, deleted.
struct Line {
    // Must be in skus for the line to ship; the case with NOPE uses an item that is not.
    std::string item;
    // Counts sets when the item is a set: 3 of SET take 6 A and 3 B.
    int64_t quanto = 1;
    int64_t total = 10;
    // "N" and "D" keep the line out of the shipment; empty is an ordinary line.
    std::string status;
    // Matters for an order of type S, where it decides line by line whether the back-order
    // counters go down; an order of type B lowers them without it.
    bool backorderd = false;
    // addOrder appends the line first and then deletes its record.
    bool deleted = false;
};

/// Two catalogs (1 and 2) that both carry the plain SKU P and the set SET (2 × A, 1 × B);
/// DUP has two stock records. P, A and B start at 10 on hand and 10 reserved.
class OrderShippedTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        seed();
    }

    // Kept apart from SetUp so that a test can call clearAll and seed again for every case or kill
    // point without a new installation.
    void seed() {
        addStock("P", 10, 10, false);
        addStock("A", 10, 10, false);
        addStock("B", 10, 10, false);
        // A set has no stock of its own: its shipments move A and B, and its counts stay 0.
        addStock("SET", 0, 0, true);
        addStock("DUP", 5, 5, false);
        // The second record is deliberate: it makes the look-up of DUP ambiguous.
        addStock("DUP", 5, 5, false);
        for (const char* sku : {"P", "A", "B", "SET", "DUP"}) {
            appendRow(data(), "skus",
                      {{"item", Value(sku)}, {"sku", Value(sku)}, {"active", Value(true)}});
        }
        appendRow(
            data(), "bom",
            {{"parentsku", Value("SET")}, {"compsku", Value("A")}, {"qty", Value(int64_t{2})}});
        appendRow(
            data(), "bom",
            {{"parentsku", Value("SET")}, {"compsku", Value("B")}, {"qty", Value(int64_t{1})}});
        // The orders of these tests are all of catalog 1, so a counter that moves in catalog 2
        // shows up as an unexpected row in catalogRows.
        for (int64_t catnum : {1, 2}) {
            for (const char* item : {"P", "SET"}) {
                appendRow(data(), "catgskus", {{"catnum", Value(catnum)}, {"item", Value(item)}});
            }
        }
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        // clearAll leaves datacfg alone, so a second seed finds the row and just sets it again.
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        // The log and error-log expectations depend on these two switches.
        datacfg->replace({{"inv_log", Value(true)}, {"useerrdbf", Value(true)}});
    }
    // Empties what seed and the shipments write. The readers below count on deleted records being
    // passed over, since the old rows are marked and new ones added after them.
    void clearAll() {
        for (const char* name : {"skumast", "skus", "bom", "items", "orders", "catgskus",
                                 "inventory_log", "errorlog"}) {
            auto table = data().open(*m_registry.find(name), name);
            for (table->goTop(); !table->eof(); table->skip()) {
                table->deleteRecord();
            }
        }
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    void addStock(const std::string& sku, int64_t onhand, int64_t reserved, bool set) {
        appendRow(data(), "skumast",
                  {{"sku", Value(sku)},
                   {"onhand", Value(onhand)},
                   {"reserved", Value(reserved)},
                   {"setsku", Value(set)}});
    }
    // Sets every record of the SKU, so for DUP both would change. The stored text is trimmed on
    // the right before it is compared.
    void setStock(const std::string& sku, int64_t onhand, int64_t reserved) {
        auto skumast = data().open(*m_registry.find("skumast"), "skumast");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            if (platform::rtrim(skumast->get("sku").text()) == sku) {
                skumast->replace({{"onhand", Value(onhand)}, {"reserved", Value(reserved)}});
            }
        }
    }
    /// An order of catalog 1 with its lines, numbered ordernum * 10 + 1, 2 ...
    void addOrder(int64_t ordernum, const std::string& type, const std::vector<Line>& lines,
                  const Fields& more = {}) {
        Fields fields = {{"ordernum", Value(ordernum)},
                         {"odr_type", Value(type)},
                         {"catnum", Value(int64_t{1})},
                         {"custnum", Value(int64_t{7})}};
        // The extra fields follow the standard ones and name other columns, such as `shphold` or
        // `odr_status`.
        fields.insert(fields.end(), more.begin(), more.end());
        appendRow(data(), "orders", fields);
        int64_t n = 0;
        for (const Line& l : lines) {
            appendRow(data(), "items",
                      {{"itemnum", Value(ordernum * 10 + ++n)},
                       {"ordernum", Value(ordernum)},
                       {"item", Value(l.item)},
                       {"quanto", Value(l.quanto)},
                       {"it_total", Value(platform::Decimal(l.total))},
                       {"it_status", Value(l.status)},
                       {"backorderd", Value(l.backorderd)}});
            if (l.deleted) {
                auto items = data().open(*m_registry.find("items"), "items");
                // The line was appended just now, so it is the last record of the table.
                items->goBottom();
                items->deleteRecord();
            }
        }
    }

    // The switch row is written before the session exists, and the switches table must be open in
    // the session before the client's switches are selected from it. The other way round, the
    // session could work with the setting of the previous case.
    core::Session& openSession(bool noNeginv = false) {
        setInstallationRow("switches", {{"no_neginv", Value(noNeginv)}});
        SessionRig& rig = newDataSetSession();
        m_rig = &rig;
        core::Session& s = *rig.session;
        s.login.lastid = "JOE";
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        (void)config::selectClientSwitches(s);
        return s;
    }

    // Read from the tables, not from the session, so the result is what another workstation would
    // see.
    std::map<std::string, Counts> counts() {
        std::map<std::string, Counts> all;
        auto skumast = data().open(*m_registry.find("skumast"), "skumast");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            const std::string sku = platform::rtrim(skumast->get("sku").text());
            // Two records share this SKU and would fall on one key of the map, the second hiding
            // the first.
            if (sku != "DUP") {
                all[sku] = {skumast->get("onhand").integer(), skumast->get("reserved").integer()};
            }
        }
        return all;
    }
    /// The catalog rows moved: "catnum|item" -> "q_shipped,s_shipped,q_backordr,s_backordr".
    std::map<std::string, std::string> catalogRows() {
        std::map<std::string, std::string> moved;
        auto catgskus = data().open(*m_registry.find("catgskus"), "catgskus");
        for (catgskus->goTop(); !catgskus->eof(); catgskus->skip()) {
            auto n = [&](const char* f) { return platform::integerOf(catgskus->get(f)); };
            // Rows with all four counters at 0 are left out, so an expectation lists just the rows
            // a shipment touched and an empty map means that none moved.
            if (n("q_shipped") != 0 || n("s_shipped") != 0 || n("q_backordr") != 0 ||
                n("s_backordr") != 0) {
                moved[std::to_string(n("catnum")) + "|" +
                      platform::rtrim(catgskus->get("item").text())] =
                    std::to_string(n("q_shipped")) + "," + std::to_string(n("s_shipped")) + "," +
                    std::to_string(n("q_backordr")) + "," + std::to_string(n("s_backordr"));
            }
        }
        return moved;
    }
    /// sku|ordernum|on hand before,change,after|reserved ...|comments|adjustment,component.
    std::vector<std::string> logRows() {
        std::vector<std::string> rows;
        auto log = data().open(*m_registry.find("inventory_log"), "inventory_log");
        for (log->goTop(); !log->eof(); log->skip()) {
            auto n = [&](const char* f) { return std::to_string(log->get(f).integer()); };
            // The comment text goes in untrimmed, so its inner padding and a stray trailing blank
            // both count in the comparison.
            rows.push_back(platform::rtrim(log->get("sku").text()) + "|" + n("ordernum") + "|" +
                           n("oh_before") + "," + n("oh_change") + "," + n("oh_after") + "|" +
                           n("res_before") + "," + n("res_change") + "," + n("res_after") + "|" +
                           log->get("comments").text() + "|" +
                           (log->get("inv_adj").logical() ? "T" : "F") +
                           (log->get("comp_sku").logical() ? "T" : "F"));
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
    // The lines whose `inv_adj_dt` is filled. A stamp says that the routine dealt with the line,
    // not that stock moved: the line of DUP is stamped although its counts were not updated.
    std::set<int64_t> stamped() {
        std::set<int64_t> lines;
        auto items = data().open(*m_registry.find("items"), "items");
        for (items->goTop(); !items->eof(); items->skip()) {
            if (!items->get("inv_adj_dt").isEmpty()) {
                lines.insert(items->get("itemnum").integer());
            }
        }
        return lines;
    }

    // Refers to a rig kept in m_sessions, so whoever clears m_sessions sets this to null as well.
    SessionRig* m_rig = nullptr;
};

// The ends of the two log rows that one move writes, reserved first and on hand second. Both carry
// order number 5, so a case has to ship order 5. The closing FF means neither an adjustment nor a
// component; the components of a set end in FT.
const std::string kRes = "|Called from FEDEXIMP - order #:          5|FF";
const std::string kOh = "|Called from FEDEXIMP. Order #          5|FF";

// One call of the routine with its start and its full expected outcome. The defaults expect
// nothing, so a case that leaves a field out still checks that nothing was written there.
struct RoutineCase {
    std::string name;
    std::string type = "S";
    std::vector<Line> lines;
    Counts startP = {10, 10};  // on hand and reserved of P before the call
    bool noNeginv = false;
    std::map<std::string, Counts> counts;  // only the SKUs that move
    // Everything catalogRows should return, in its "1|P" -> "2,20,-2,-20" form.
    std::map<std::string, std::string> catalog;
    // The whole log in the order written; a missing, extra or swapped row fails the case.
    std::vector<std::string> log;
    std::set<int64_t> stamped;
    // The full texts; the test cuts them to the column's width before comparing.
    std::vector<std::string> errors;
    std::vector<std::string> messages;
};

// The log figures read before, change, after. Shipping 5 of P with 2 reserved logs "2,-5,0": the
// change keeps the full quantity while the result stops at 0. On hand has no such floor by
// default, so 1 less 3 gives -2; with no_neginv it stops at 0, and an error takes the place of the
// on-hand row.
std::vector<RoutineCase> routineCases() {
    // A set is counted by its components on its own catalog row: 3 sets are 6 A and 3 B, so 9
    // shipped, and the line total of 90 is added once per component, giving 180. When a line's
    // item is missing from skus, the lines before it stay moved and those after it are not tried;
    // an ambiguous stock record costs no more than its own line.
    return {
        {.name = "a refund moves nothing", .type = "R", .lines = {{.item = "P", .quanto = 2}}},
        {.name = "N, D and deleted lines are left out",
         .lines = {{.item = "P", .status = "N"},
                   {.item = "P", .status = "D"},
                   {.item = "P", .deleted = true}}},
        {.name = "a back order lowers the back-order counters of every line",
         .type = "B",
         .lines = {{.item = "P", .quanto = 2, .total = 20}},
         .counts = {{"P", {8, 8}}},
         .catalog = {{"1|P", "2,20,-2,-20"}},
         .log = {"P|5|0,0,0|10,-2,8" + kRes, "P|5|10,-2,8|0,0,0" + kOh},
         .stamped = {51}},
        {.name = "a standard order only for its back-ordered lines",
         .lines = {{.item = "P", .quanto = 1, .total = 10, .backorderd = true},
                   {.item = "P", .quanto = 2, .total = 20}},
         .counts = {{"P", {7, 7}}},
         .catalog = {{"1|P", "3,30,-1,-10"}},
         .log = {"P|5|0,0,0|10,-1,9" + kRes, "P|5|10,-1,9|0,0,0" + kOh, "P|5|0,0,0|9,-2,7" + kRes,
                 "P|5|9,-2,7|0,0,0" + kOh},
         .stamped = {51, 52}},
        {.name = "a set of 2 A and 1 B at quantity 3 moves its components",
         .lines = {{.item = "SET", .quanto = 3, .total = 90}},
         .counts = {{"A", {4, 4}}, {"B", {7, 7}}},
         .catalog = {{"1|SET", "9,180,0,0"}},
         .log = {"A|5|0,0,0|10,-6,4|Called from FEDEXIMP - order #:          5|FT",
                 "A|5|10,-6,4|0,0,0|Called from FEDEXIMP. Order #          5|FT",
                 "B|5|0,0,0|10,-3,7|Called from FEDEXIMP - order #:          5|FT",
                 "B|5|10,-3,7|0,0,0|Called from FEDEXIMP. Order #          5|FT"},
         .stamped = {51}},
        {.name = "reserved 2 shipping 5 floors at 0",
         .lines = {{.item = "P", .quanto = 5, .total = 50}},
         .startP = {10, 2},
         .counts = {{"P", {5, 0}}},
         .catalog = {{"1|P", "5,50,0,0"}},
         .log = {"P|5|0,0,0|2,-5,0|Called from FEDEXIMP.  Tried to make reserved count negative|FF",
                 "P|5|10,-5,5|0,0,0" + kOh},
         .stamped = {51},
         .errors = {"Tried to make reserved count negative"}},
        {.name = "on hand 1 shipping 3 goes negative",
         .lines = {{.item = "P", .quanto = 3, .total = 30}},
         .startP = {1, 10},
         .counts = {{"P", {-2, 7}}},
         .catalog = {{"1|P", "3,30,0,0"}},
         .log = {"P|5|0,0,0|10,-3,7" + kRes, "P|5|1,-3,-2|0,0,0" + kOh},
         .stamped = {51}},
        {.name = "on hand 1 shipping 3 with no_neginv stops at 0 without a log row",
         .lines = {{.item = "P", .quanto = 3, .total = 30}},
         .startP = {1, 10},
         .noNeginv = true,
         .counts = {{"P", {0, 7}}},
         .catalog = {{"1|P", "3,30,0,0"}},
         .log = {"P|5|0,0,0|10,-3,7" + kRes},
         .stamped = {51},
         .errors = {"Tried to make ONHAND count negative and switch was set to not allow this.  "
                    "ITEMNUM:         51"}},
        {.name = "a second line missing from skus stops the order",
         .lines = {{.item = "P"}, {.item = "NOPE"}, {.item = "P"}},
         .counts = {{"P", {9, 9}}},
         .catalog = {{"1|P", "1,10,0,0"}},
         .log = {"P|5|0,0,0|10,-1,9" + kRes, "P|5|10,-1,9|0,0,0" + kOh},
         .stamped = {51},
         .messages = {"Warning! item not found in SKUS. Item: NOPE", "Update of item aborted."}},
        {.name = "a SKU of two stock records is passed over; the flag stays set",
         .lines = {{.item = "P"}, {.item = "DUP"}},
         .counts = {{"P", {9, 9}}},
         .catalog = {{"1|P", "1,10,0,0"}},
         .log = {"P|5|0,0,0|10,-1,9" + kRes, "P|5|10,-1,9|0,0,0" + kOh},
         .stamped = {51, 52},
         .errors = {"UNABLE to find SKU in table with ONHAND/RESERVE counts! SetSKUCursorBySku "
                    "failded. ONHAND not updated  Itemnum:        52"},
         .messages = {"Warning #2167 - Could not find the record in the SKU table to update "
                      "counts.  Please notify Wendmere Technologies.  SKU:DUP"}},
    };
}

// Each edge case of the routine on the fixture, called as a caller calls it.
TEST_P(OrderShippedTest, TheRoutineMovesEachCaseAsItShould) {
    for (const RoutineCase& c : routineCases()) {
        SCOPED_TRACE(c.name);
        // Also removes what SetUp seeded, so the first case starts like all the others.
        clearAll();
        seed();
        setStock("P", c.startP.first, c.startP.second);
        addOrder(5, c.type, c.lines);
        // Taken after setStock, so a case with its own start for P is compared with that start.
        const std::map<std::string, Counts> start = counts();
        core::Session& s = openSession(c.noNeginv);
        // The routine gets no order number: it works on the current record of the selected orders
        // table. That is why the test opens the table in the session, seeks order 5 and selects it
        // before the call.
        Table* orders = core::openedTable(s, "orders", s.dataSet.datadir, core::ModeClause::Default,
                                          "ordernum", {}, core::OpenOrder::OnTag);
        ASSERT_NE(orders, nullptr);
        ASSERT_TRUE(orders->seek(Value(int64_t{5}), platform::SeekMode::Exact));
        s.select("orders");
        // The answer is 0 even when a missing item stops the order, so the outcome has to be read
        // from the tables and messages.
        EXPECT_EQ(shipping::UpdateShipmentInCatgSKUS(s), 0);
        // SKUs that a case does not name must keep their starting counts, which catches a move of
        // the wrong stock record.
        std::map<std::string, Counts> expected = start;
        for (const auto& [sku, moved] : c.counts) {
            expected[sku] = moved;
        }
        EXPECT_EQ(counts(), expected);
        EXPECT_EQ(catalogRows(), c.catalog);
        EXPECT_EQ(logRows(), c.log);
        EXPECT_EQ(stamped(), c.stamped);
        // The error log's message column holds 50 characters of each text.
        std::vector<std::string> errors;
        for (const std::string& text : c.errors) {
            errors.push_back(text.substr(0, 50));
        }
        EXPECT_EQ(errorLog(), errors);
        EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::Message), c.messages);
        // The session ends before the next case clears the tables and sets its switches.
        m_sessions.clear();
        m_rig = nullptr;
    }
}

/// Writes the confirmation's ship fields as an import does: the tracking number into an
/// empty `shiptrack`, with the ship date.
shipping::ShipFieldsWriter confirmation(const std::string& track, int* calls = nullptr) {
    // `track` is copied into the writer, but `calls` is a plain pointer, so the counter must live
    // as long as the writer is used.
    return [track, calls](Table& orders, bool) {
        // Counted before the field is looked at, so the tests can tell a writer that ran and
        // changed nothing from one that was not called.
        if (calls != nullptr) {
            ++*calls;
        }
        // A number already present is kept: a second confirmation with TRK2 leaves TRK1 and its
        // date in place.
        if (platform::alltrim(orders.get("shiptrack").text()).empty()) {
            orders.replace(
                {{"shiptrack", Value(track)}, {"fxshipdate", Value(platform::Date(2024, 3, 5))}});
        }
    };
}

// Ships 1 P, and through the set 2 A and 1 B.
const std::vector<Line> kTwoLines = {{.item = "P", .quanto = 1, .total = 10},
                                     {.item = "SET", .quanto = 1, .total = 30}};
// The counts after kTwoLines shipped exactly once from 10 each; a second move would show P at 8
// and A at 6.
const std::map<std::string, Counts> kMovedOnce = {
    {"P", {9, 9}}, {"A", {8, 8}}, {"B", {9, 9}}, {"SET", {0, 0}}};

// A confirmation recorded twice moves the stock once; the second still writes its fields.
TEST_P(OrderShippedTest, RecordedTwiceMovesOnce) {
    addOrder(5, "S", kTwoLines);
    core::Session& s = openSession();
    int calls = 0;
    EXPECT_EQ(
        shipping::recordShipment(s, 5, shipping::ShipmentLock::Order, confirmation("TRK1", &calls)),
        shipping::ShipmentAnswer::ShippedNow);
    EXPECT_EQ(
        shipping::recordShipment(s, 5, shipping::ShipmentLock::Order, confirmation("TRK2", &calls)),
        shipping::ShipmentAnswer::AlreadyShipped);
    // The writer also runs for the order that had already shipped; AlreadyShipped stops the stock
    // move, not the ship fields.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(counts(), kMovedOnce);
    // The set's row shows 2 A plus 1 B as 3 shipped, and 30 for each of the two components as 60.
    EXPECT_EQ(catalogRows(),
              (std::map<std::string, std::string>{{"1|P", "1,10,0,0"}, {"1|SET", "3,60,0,0"}}));
    EXPECT_EQ(logRows().size(), 6U);  // P, A and B: reserved and on hand each
    EXPECT_EQ(platform::rtrim(firstRowValue(data(), "orders", "shiptrack").text()), "TRK1");
    // No order 99 exists; this is reported by the answer alone, without a message to the user.
    EXPECT_EQ(shipping::recordShipment(s, 99, shipping::ShipmentLock::Order, confirmation("X")),
              shipping::ShipmentAnswer::NotFound);
    EXPECT_TRUE(m_rig->ui.shown().empty());
}

// Pack & Hold: the placeholder is pending; the first real confirmation moves the stock once
// and takes the placeholder's place. Without `shphold` the placeholder counts as shipped.
TEST_P(OrderShippedTest, FutureHoldMovesAtTheFirstRealConfirmation) {
    // The placeholder is pending just because `shphold` is set; order 6 below has the same text
    // without the flag.
    addOrder(5, "S", kTwoLines,
             {{"shphold", Value(true)},
              {"shiptrack", Value(std::string(shipping::kFutureHold))},
              {"fxshipdate", Value(platform::Date(2024, 3, 1))}});
    addOrder(6, "S", {{.item = "P"}}, {{"shiptrack", Value(std::string(shipping::kFutureHold))}});
    core::Session& s = openSession();
    EXPECT_EQ(shipping::recordShipment(s, 5, shipping::ShipmentLock::Order, confirmation("TRK1")),
              shipping::ShipmentAnswer::ShippedNow);
    EXPECT_EQ(shipping::recordShipment(s, 5, shipping::ShipmentLock::Order, confirmation("TRK2")),
              shipping::ShipmentAnswer::AlreadyShipped);
    EXPECT_EQ(counts(), kMovedOnce);
    // The writer fills `shiptrack` only when it is empty, so finding TRK1 here also proves that
    // the placeholder was removed before the writer ran.
    EXPECT_EQ(platform::rtrim(firstRowValue(data(), "orders", "shiptrack").text()), "TRK1");
    EXPECT_EQ(shipping::recordShipment(s, 6, shipping::ShipmentLock::Order, confirmation("TRK3")),
              shipping::ShipmentAnswer::AlreadyShipped);
    // Order 6 would have taken another P, so unchanged counts confirm the answer above.
    EXPECT_EQ(counts(), kMovedOnce);
}

// A cancelled order gets no ship fields and moves nothing; a locked order is left alone.
TEST_P(OrderShippedTest, CancelledAndLockedOrdersAreRefused) {
    addOrder(5, "S", kTwoLines, {{"odr_status", Value("D")}});
    addOrder(6, "S", kTwoLines);
    const std::map<std::string, Counts> start = counts();
    core::Session& s = openSession();
    int calls = 0;
    EXPECT_EQ(
        shipping::recordShipment(s, 5, shipping::ShipmentLock::Order, confirmation("TRK1", &calls)),
        shipping::ShipmentAnswer::Cancelled);
    // A table opened outside the session plays the other workstation; its record lock on order 6
    // is what recordShipment runs into.
    auto other = data().open(*m_registry.find("orders"), "orders");
    ASSERT_TRUE(other->setOrder("ordernum"));
    ASSERT_TRUE(other->seek(Value(int64_t{6}), platform::SeekMode::Exact));
    ASSERT_TRUE(other->lock(platform::LockRetry{1}));
    EXPECT_EQ(
        shipping::recordShipment(s, 6, shipping::ShipmentLock::Order, confirmation("TRK2", &calls)),
        shipping::ShipmentAnswer::Locked);
    // Both refusals come before the writer is called, so neither order can receive half of a
    // confirmation.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(counts(), start);
    EXPECT_EQ(logRows(), std::vector<std::string>{});
    other->unlock();
    other.reset();
    auto orders = data().open(*m_registry.find("orders"), "orders");
    // Covers both orders: the cancelled one and the one that was locked.
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        EXPECT_TRUE(orders->get("shiptrack").isEmpty() ||
                    platform::alltrim(orders->get("shiptrack").text()).empty());
    }
}

// Orders recorded in one run share the look-ups of their SKUs, catalog rows and stock
// records yet move as each would alone; a stock record that no longer carries its SKU is
// found again, and no record stays locked behind the orders.
TEST_P(OrderShippedTest, OneRunSharesItsLookUpsAndLeavesNoLock) {
    addOrder(5, "S", kTwoLines);
    addOrder(6, "S", kTwoLines);
    addOrder(7, "S", {{.item = "P", .quanto = 2, .total = 20}});
    // The record number of order 6, passed to recordShipment below as its last argument; the
    // orders before and after it go without one, and the results must not differ.
    int64_t sixAt = 0;
    {
        auto orders = data().open(*m_registry.find("orders"), "orders");
        ASSERT_TRUE(orders->setOrder("ordernum"));
        ASSERT_TRUE(orders->seek(Value(int64_t{6}), platform::SeekMode::Exact));
        sixAt = orders->recno();
    }
    core::Session& s = openSession();
    {
        // The look-ups are shared as long as this object lives, so the three shipments have to
        // stay inside its scope.
        const shipping::StockLookupRun run(s);
        EXPECT_EQ(
            shipping::recordShipment(s, 5, shipping::ShipmentLock::None, confirmation("TRK5")),
            shipping::ShipmentAnswer::ShippedNow);
        EXPECT_EQ(shipping::recordShipment(s, 6, shipping::ShipmentLock::None, confirmation("TRK6"),
                                           sixAt),
                  shipping::ShipmentAnswer::ShippedNow);
        // Two orders of kTwoLines: P and B go from 10 to 8, and A from 10 to 6.
        EXPECT_EQ(counts(), (std::map<std::string, Counts>{
                                {"P", {8, 8}}, {"A", {6, 6}}, {"B", {8, 8}}, {"SET", {0, 0}}}));
        // P's stock record gives way to a new one between two orders of the run.
        auto skumast = data().open(*m_registry.find("skumast"), "skumast");
        // Makes the look-up remembered for P stale: the record that orders 5 and 6 used is
        // deleted, and a new one with 20 takes its place.
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            if (platform::rtrim(skumast->get("sku").text()) == "P") {
                skumast->deleteRecord();
            }
        }
        skumast.reset();
        addStock("P", 20, 20, false);
        EXPECT_EQ(
            shipping::recordShipment(s, 7, shipping::ShipmentLock::None, confirmation("TRK7")),
            shipping::ShipmentAnswer::ShippedNow);
    }
    // P is 20 less the 2 of order 7, so the shipment found the new record and did not write to the
    // deleted one.
    EXPECT_EQ(counts(), (std::map<std::string, Counts>{
                            {"P", {18, 18}}, {"A", {6, 6}}, {"B", {8, 8}}, {"SET", {0, 0}}}));
    // P adds up as 1 + 1 + 2 pieces and 10 + 10 + 20 in sales, the set as 3 + 3 and 60 + 60.
    EXPECT_EQ(catalogRows(),
              (std::map<std::string, std::string>{{"1|P", "4,40,0,0"}, {"1|SET", "6,120,0,0"}}));
    EXPECT_EQ(stamped(), (std::set<int64_t>{51, 52, 61, 62, 71}));
    // The inventory log is kept for every order of the run: reserved and on hand of P, A
    // and B for orders 5 and 6, of P for order 7.
    EXPECT_EQ(logRows().size(), 14U);
    // The session is still open here, so a lock it had kept would make the attempt from these
    // separate tables fail.
    for (const char* name : {"orders", "items", "skumast"}) {
        SCOPED_TRACE(name);
        auto table = data().open(*m_registry.find(name), name);
        for (table->goTop(); !table->eof(); table->skip()) {
            EXPECT_TRUE(table->lock(platform::LockRetry{1})) << "record " << table->recno();
            table->unlock();
        }
    }
    EXPECT_TRUE(m_rig->ui.shown().empty());
}

// A catalog row another session holds locked still counts the shipment, without a message.
TEST_P(OrderShippedTest, ALockedCatalogRowStillCounts) {
    addOrder(5, "S", kTwoLines);
    // Holds the row of P in catalog 1, the very row the first line of the order has to count on,
    // during the whole shipment.
    auto other = data().open(*m_registry.find("catgskus"), "catgskus");
    ASSERT_TRUE(other->setOrder("catnumitem"));
    ASSERT_TRUE(other->seek(Value(marketing::catalogItemKey(1, "P")), platform::SeekMode::Exact));
    ASSERT_TRUE(other->lock(platform::LockRetry{1}));
    core::Session& s = openSession();
    EXPECT_EQ(shipping::recordShipment(s, 5, shipping::ShipmentLock::Order, confirmation("TRK1")),
              shipping::ShipmentAnswer::ShippedNow);
    other->unlock();
    // P's counters moved in full although the row was locked, and the set's row, which nobody
    // held, is unaffected.
    EXPECT_EQ(catalogRows(),
              (std::map<std::string, std::string>{{"1|P", "1,10,0,0"}, {"1|SET", "3,60,0,0"}}));
    EXPECT_EQ(counts(), kMovedOnce);
    EXPECT_TRUE(m_rig->ui.shown().empty());
}

/// Records a confirmation of each order, asking again while another workstation holds it.
int recordAll(core::Session& s, const std::vector<int64_t>& orders, const std::string& track) {
    // The result serves as a child's answer: 0 when every order ended as shipped, 1 at the first
    // that did not. AlreadyShipped is a success because the other workstation may have been first.
    // A locked order is tried up to 2000 times with a pause of 1 ms, so a lock that stays ends the
    // run after a few seconds at most of sleeping and does not hang it.
    for (int64_t ordernum : orders) {
        shipping::ShipmentAnswer answer = shipping::ShipmentAnswer::Locked;
        for (int attempt = 0; attempt < 2000 && answer == shipping::ShipmentAnswer::Locked;
             ++attempt) {
            answer = shipping::recordShipment(s, ordernum, shipping::ShipmentLock::Order,
                                              confirmation(track));
            if (answer == shipping::ShipmentAnswer::Locked) {
                ::usleep(1000);
            }
        }
        if (answer != shipping::ShipmentAnswer::ShippedNow &&
            answer != shipping::ShipmentAnswer::AlreadyShipped) {
            return 1;
        }
    }
    return 0;
}

// A workstation killed before any one write of a shipment leaves the order unshipped with
// nothing moved; recording it again then moves it exactly once.
TEST_P(OrderShippedTest, AKillBeforeAnyWriteLeavesOneMoveAfterTheRerun) {
    addOrder(5, "S", kTwoLines);
    // An undisturbed shipment is run first to learn how many writes there are; the loop then kills
    // once before each of them.
    int writes = 0;
    {
        core::Session& s = openSession();
        ASSERT_EQ(
            shipping::recordShipment(s, 5, shipping::ShipmentLock::Order, confirmation("TRK1")),
            shipping::ShipmentAnswer::ShippedNow);
        writes = s.part<shipping::OrderShippedState>().writes;
    }
    // Guards the loop: with a count of 0 it would run no round and the test would pass without
    // testing anything.
    ASSERT_GT(writes, 10);
    const std::string datadir = m_config.home.string() + "/data/maindata";
    for (int k = 0; k < writes; ++k) {
        SCOPED_TRACE("killed before write " + std::to_string(k));
        // Every round starts from the same unshipped order, so k names the same write as in the
        // counted run.
        m_sessions.clear();
        m_rig = nullptr;
        clearAll();
        seed();
        addOrder(5, "S", kTwoLines);
        const std::map<std::string, Counts> start = counts();
        // The parent lets go of its store before the fork, so that the child does not inherit it
        // open; the child opens the data set itself, and the parent makes a new store after the
        // kill.
        m_store.reset();
        // Created before the fork because both processes need it: the child reports that it has
        // arrived, and the parent kills it there.
        KillPoint point;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ChildWorkstation workstation(m_registry, m_config,
                                         platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9),
                                         datadir);
            // The hook is called ahead of a write with that write's number, so with k = 0 nothing
            // has been written yet and with the last k just one write is outstanding.
            workstation.session.part<shipping::OrderShippedState>().beforeWrite = [&](int w) {
                if (w == k) {
                    point.reached();
                }
            };
            (void)shipping::recordShipment(workstation.session, 5, shipping::ShipmentLock::Order,
                                           confirmation("TRK1"));
            ::_exit(3);  // never reached: the parent kills it first
        }
        ASSERT_TRUE(point.killAt(pid));
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        // Everything must be as before the shipment, the ship fields included: a tracking number
        // left behind would make the rerun answer AlreadyShipped, and the stock would not move.
        EXPECT_EQ(counts(), start);
        EXPECT_EQ(catalogRows(), (std::map<std::string, std::string>{}));
        EXPECT_EQ(logRows(), std::vector<std::string>{});
        EXPECT_EQ(stamped(), std::set<int64_t>{});
        EXPECT_TRUE(platform::alltrim(firstRowValue(data(), "orders", "shiptrack").text()).empty());
        core::Session& s = openSession();
        EXPECT_EQ(
            shipping::recordShipment(s, 5, shipping::ShipmentLock::Order, confirmation("TRK1")),
            shipping::ShipmentAnswer::ShippedNow);
        // The rerun gives the same counts, six log rows and two stamps as an undisturbed shipment.
        EXPECT_EQ(counts(), kMovedOnce);
        EXPECT_EQ(logRows().size(), 6U);
        EXPECT_EQ(stamped(), (std::set<int64_t>{51, 52}));
    }
}

// Two workstations recording the same twenty orders at once move each of them once.
TEST_P(OrderShippedTest, TwoProcessesAtOnceMoveEachOrderOnce) {
    // Raised from 10 so that twenty shipments stay clear of 0; at the floor, a doubled move of the
    // reserved count could go unseen.
    setStock("P", 100, 100);
    std::vector<int64_t> orders;
    for (int64_t n = 1; n <= 20; ++n) {
        addOrder(n, "S", {{.item = "P", .quanto = 1, .total = 10}});
        orders.push_back(n);
    }
    // Both children get the full list, so they compete for each order; the loser sees Locked and
    // tries again, or AlreadyShipped and moves on.
    inChildWorkstations(2, [&](ChildWorkstation& w, int c) {
        return recordAll(w.session, orders, "TRK" + std::to_string(c));
    });
    // 100 less 20; had both workstations moved every order, this would be 60.
    EXPECT_EQ(counts().at("P"), Counts(80, 80));
    EXPECT_EQ(catalogRows(), (std::map<std::string, std::string>{{"1|P", "20,200,0,0"}}));
    // Two rows, reserved and on hand, for each of the 20 orders.
    EXPECT_EQ(logRows().size(), 40U);
}

// Two workstations shipping orders of their own over one SKU lose no decrement, and every
// log row's figures add up.
TEST_P(OrderShippedTest, TwoWorkstationsShippingOneSkuLoseNoDecrement) {
    // Orders for each workstation. They share no order, so what they compete for is P's stock
    // record and its catalog row.
    constexpr int64_t kEach = 50;
    setStock("P", 1000, 1000);
    std::vector<std::vector<int64_t>> orders(2);
    for (int64_t n = 1; n <= 2 * kEach; ++n) {
        addOrder(n, "S", {{.item = "P", .quanto = 1, .total = 10}});
        // Orders 1 to 50 go to the first list, since (50 - 1) / 50 is 0, and 51 to 100 to the
        // second.
        orders[static_cast<size_t>((n - 1) / kEach)].push_back(n);
    }
    inChildWorkstations(2, [&](ChildWorkstation& w, int c) {
        return recordAll(w.session, orders[static_cast<size_t>(c)], "TRK" + std::to_string(c));
    });
    // 1000 less 100. Had one workstation written back a count it read before the other's change,
    // the result would be higher.
    EXPECT_EQ(counts().at("P"), Counts(1000 - 2 * kEach, 1000 - 2 * kEach));
    EXPECT_EQ(catalogRows(), (std::map<std::string, std::string>{{"1|P", "100,1000,0,0"}}));
    auto log = data().open(*m_registry.find("inventory_log"), "inventory_log");
    int64_t rows = 0;
    for (log->goTop(); !log->eof(); log->skip()) {
        ++rows;
        // Checks each row's own sum, which can hold because 1000 in stock keeps the counts off the
        // floor; a floored row such as 2,-5,0 would not add up.
        EXPECT_EQ(log->get("oh_after").integer(),
                  log->get("oh_before").integer() + log->get("oh_change").integer());
        EXPECT_EQ(log->get("res_after").integer(),
                  log->get("res_before").integer() + log->get("res_change").integer());
    }
    // 100 orders with two rows each make 200.
    EXPECT_EQ(rows, 4 * kEach);
}

// The TEST_P bodies above need this instantiation to run; it supplies their engine parameter.
QUORVANE_INSTANTIATE_ENGINES(OrderShippedTest);

}  // namespace
}  // namespace quorvane::testing
