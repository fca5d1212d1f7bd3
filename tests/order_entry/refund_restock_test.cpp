/*
 * Runs the refund restocking procedure and the surcharge line routine against tables built afresh
 * for the test, then compares what the tables hold with literal expected rows. RefundRestockTest
 * seeds a small stock, opens a session, makes the call and reads the stock, adjustment, log and
 * error tables back as strings joined with bars. Its two table-driven tests loop over their cases
 * inside one test body, so the cases share an installation and whatever one leaves behind has to
 * be reset before the next. SurchargeLineTest uses the shared order data instead and looks at the
 * order's lines. Expected message boxes are scripted before the call that raises them.
 */
#include "order_entry/refund_restock.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "order_entry/line_pricing.h"
#include "order_entry/order_state.h"
#include "order_entry/order_fixture.h"
#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/sku_work_tables.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using order_entry::OrderState;
using platform::Decimal;
using platform::Table;
using platform::Value;

// adjustments() and logRows() compare the stored comment with this text in full, untrimmed, so the
// double spaces count. The number in it has to agree with the 2011234567 that the tests pass as
// the order number.
const std::string kComment =
    "This inventory adjustment record was created when Refund Order # 2011234567 was saved.  "
    "The RESTOCK flag was checked when the Refund Comments screen appeared.";

/// The plain item P (on hand 5), the kit SET of 1 × A and 2 × B (on hand 10 each), and the
/// item H whose stock record names the surcharge item MISSING.
class RefundRestockTest : public InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        addStock("P", 5, false, "");
        addStock("A", 10, false, "");
        addStock("B", 10, false, "");
        addStock("SET", 0, true, "");
        addStock("H", 10, false, "MISSING");
        // Item and sku share one code, so the first two columns of an expected adjustment are
        // equal. The description tells more: components restocked through the kit carry "Gift
        // set", not "Part A" or "Part B".
        for (const auto& [item, desc] :
             std::vector<std::pair<std::string, std::string>>{{"P", "Plain item"},
                                                              {"A", "Part A"},
                                                              {"B", "Part B"},
                                                              {"SET", "Gift set"},
                                                              {"H", "Heavy item"}}) {
            appendRow(data(), "skus",
                      {{"item", Value(item)},
                       {"sku", Value(item)},
                       {"desc", Value(desc)},
                       {"active", Value(true)}});
        }
        // Quantities are per one kit: one SET put back means 1 of A and, from the next row, 2 of
        // B.
        appendRow(
            data(), "bom",
            {{"parentsku", Value("SET")}, {"compsku", Value("A")}, {"qty", Value(int64_t{1})}});
        appendRow(
            data(), "bom",
            {{"parentsku", Value("SET")}, {"compsku", Value("B")}, {"qty", Value(int64_t{2})}});
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        // replace() below needs a current record, so an empty table gets a blank row first.
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        // Both switches are set for the whole fixture, because the cases compare the contents of
        // inventory_log and errorlog.
        datacfg->replace({{"inv_log", Value(true)}, {"useerrdbf", Value(true)}});
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    // An empty `surcharge` means that the item names no surcharge item; `set` marks a kit, whose
    // parts come from the bom rows.
    void addStock(const std::string& sku, int64_t onhand, bool set, const std::string& surcharge) {
        appendRow(data(), "skumast",
                  {{"sku", Value(sku)},
                   {"onhand", Value(onhand)},
                   {"setsku", Value(set)},
                   {"surcharge", Value(surcharge)}});
    }

    /// A new session; the sessions of earlier cases are let go first.
    core::Session& openSession(bool noNeginv = false) {
        // The switch row is written before the session exists, so that selectClientSwitches()
        // below reads the value wanted here.
        setInstallationRow("switches", {{"no_neginv", Value(noNeginv)}});
        // The pointer is dropped before the sessions are, so that it can't dangle. For the same
        // reason a Session reference from an earlier call must not be used after this one.
        m_rig = nullptr;
        m_sessions.clear();
        SessionRig& rig = newDataSetSession();
        m_rig = &rig;
        core::Session& s = *rig.session;
        s.login.lastid = "JOE";
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        (void)config::selectClientSwitches(s);
        return s;
    }

    // Returns the whole table, not one item, so a comparison also catches a change to stock that
    // should have stayed put. Keys are trimmed of their padding; if a sku occurred twice, the
    // later record would win.
    std::map<std::string, int64_t> onHand() {
        std::map<std::string, int64_t> all;
        auto skumast = data().open(*m_registry.find("skumast"), "skumast");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            all[platform::rtrim(skumast->get("sku").text())] = skumast->get("onhand").integer();
        }
        return all;
    }
    /// item|sku|desc|qty|type|entered,effective,done|comments is the restock's.
    std::vector<std::string> adjustments() {
        // Rows come in the order the table gives them, so expected lists depend on order too: A
        // before B for the kit. A row whose invadjnum is not positive gets an extra "|unnumbered",
        // which no expected row has, and so fails the comparison.
        std::vector<std::string> rows;
        auto invadj = data().open(*m_registry.find("invadj"), "invadj");
        for (invadj->goTop(); !invadj->eof(); invadj->skip()) {
            auto d = [&](const char* f) { return invadj->get(f).date().toMdy(); };
            rows.push_back(platform::rtrim(invadj->get("item").text()) + "|" +
                           platform::rtrim(invadj->get("sku").text()) + "|" +
                           platform::rtrim(invadj->get("desc").text()) + "|" +
                           std::to_string(invadj->get("qty").integer()) + "|" +
                           std::to_string(invadj->get("transtype").integer()) + "|" + d("entdate") +
                           "," + d("effectdate") + "," + d("datedone") + "|" +
                           (invadj->get("comments").text() == kComment ? "comment" : "other") +
                           (invadj->get("invadjnum").integer() > 0 ? "" : "|unnumbered"));
        }
        return rows;
    }
    /// sku|ordernum|before,change,after|component.
    std::vector<std::string> logRows() {
        std::vector<std::string> rows;
        auto log = data().open(*m_registry.find("inventory_log"), "inventory_log");
        for (log->goTop(); !log->eof(); log->skip()) {
            // The three stock figures should add up: "5,2,7" is 5 before, a change of 2 and 7
            // after. The exception is a count held at zero, as in "1,-2,0".
            auto n = [&](const char* f) { return std::to_string(log->get(f).integer()); };
            rows.push_back(platform::rtrim(log->get("sku").text()) + "|" + n("ordernum") + "|" +
                           n("oh_before") + "," + n("oh_change") + "," + n("oh_after") + "|" +
                           (log->get("comp_sku").logical() ? "T" : "F") +
                           (log->get("comments").text() == kComment ? "" : "|other comment"));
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
    /// Error-log texts as its message field holds them.
    static std::vector<std::string> cut(std::vector<std::string> texts) {
        // Shorter texts pass unchanged. The lock text "refund Update onhand - Could not lock the
        // SKU record.B" has 54 characters and is cut after "SKU reco", so the component's letter
        // at its end takes no part in the comparison. A text whose 50th character is a space would
        // not match, because errorLog() trims what it reads.
        for (std::string& text : texts) {
            text = text.substr(0, 50);
        }
        return texts;
    }

    // Null until openSession() has run; afterwards it gives access to the scripted screen of the
    // current session.
    SessionRig* m_rig = nullptr;
};

// One refund line and the full state expected after it. `onHandAfter` has to list all five items,
// since it is compared with the complete map.
struct RestockCase {
    const char* name;
    std::string item;
    // "SUB" takes stock away; "ADD" and other texts put it back. The sign of `quantity` doesn't
    // decide this: -2 with "ADD" raises the stock by 2, and 3 with "back" raises it by 3.
    const char* direction;
    int64_t quantity;
    int64_t startP;  // on hand of P before
    // 0 when the line was handled, -1 when it was refused. Stopping at zero still counts as
    // handled.
    int result;
    std::map<std::string, int64_t> onHandAfter;
    std::vector<std::string> adjustments;
    std::vector<std::string> log;
    std::vector<std::string> errors;
    std::string box;  // the platform message box expected, if any
};

// The tail of an expected adjustment: entered, effective and done on the same day, then the
// restock's comment. It has to stay above kRestockCases, which builds its strings from it during
// static initialization, in order of definition.
const std::string kToday = "03/05/2024,03/05/2024,03/05/2024|comment";

// TakingBackStopsAtZero starts with 1 of P and takes 2: the count stops at 0 instead of -1, yet
// the adjustment and the log keep the full -2, the error log gets a line and the result is still
// 0. KitRestocksEachComponent puts one SET back: A goes from 10 to 11, B from 10 to 12, and the
// kit's own count stays 0. MissingItemRestocksNothing expects its text twice, in a message box and
// in the error log.
const RestockCase kRestockCases[] = {
    {"RestockPutsAPlainItemBack",
     "P",
     "ADD",
     -2,
     5,
     0,
     {{"P", 7}, {"A", 10}, {"B", 10}, {"SET", 0}, {"H", 10}},
     {"P|P|Plain item|2|1|" + kToday},
     {"P|2011234567|5,2,7|F"},
     {},
     ""},
    {"TakingBackStopsAtZero",
     "P",
     "SUB",
     -2,
     1,
     0,
     {{"P", 0}, {"A", 10}, {"B", 10}, {"SET", 0}, {"H", 10}},
     {"P|P|Plain item|-2|1|" + kToday},
     {"P|2011234567|1,-2,0|F"},
     {"Tried to make on hand count negative"},
     ""},
    {"AnyOtherDirectionPutsBack",
     "P",
     "back",
     3,
     5,
     0,
     {{"P", 8}, {"A", 10}, {"B", 10}, {"SET", 0}, {"H", 10}},
     {"P|P|Plain item|3|1|" + kToday},
     {"P|2011234567|5,3,8|F"},
     {},
     ""},
    {"KitRestocksEachComponent",
     "SET",
     "ADD",
     -1,
     5,
     0,
     {{"P", 5}, {"A", 11}, {"B", 12}, {"SET", 0}, {"H", 10}},
     {"A|A|Gift set|1|1|" + kToday, "B|B|Gift set|2|1|" + kToday},
     {"A|2011234567|10,1,11|T", "B|2011234567|10,2,12|T"},
     {},
     ""},
    {"MissingItemRestocksNothing",
     "NOPE",
     "ADD",
     -1,
     5,
     -1,
     {{"P", 5}, {"A", 10}, {"B", 10}, {"SET", 0}, {"H", 10}},
     {},
     {},
     {"Unable to find item # NOPE in the SKUS table."},
     "Unable to find item # NOPE in the SKUS table."},
};

TEST_P(RefundRestockTest, RestocksARefundLine) {
    for (const RestockCase& c : kRestockCases) {
        SCOPED_TRACE(c.name);
        // SetUp() runs once for the whole loop, so rows written by the previous case are removed
        // here; they would otherwise show up in this case's lists.
        for (const char* name : {"invadj", "inventory_log", "errorlog"}) {
            auto table = data().open(*m_registry.find(name), name);
            for (table->goTop(); !table->eof(); table->skip()) {
                table->deleteRecord();
            }
        }
        auto skumast = data().open(*m_registry.find("skumast"), "skumast");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            const std::string sku = platform::rtrim(skumast->get("sku").text());
            // Restores the stock of SetUp() for every item but P, which takes the case's own
            // starting count.
            skumast->replace("onhand", Value(sku == "P"     ? c.startP
                                             : sku == "SET" ? int64_t{0}
                                                            : int64_t{10}));
        }
        core::Session& s = openSession();
        // The answer has to be scripted before the call. Cases with an empty `box` script nothing.
        if (!c.box.empty()) {
            m_rig->ui.expectSystemBox(c.box, platform::BoxAnswer::Ok);
        }
        OrderState order(s);
        EXPECT_EQ(order_entry::Adjust_Inventory_For_Refund(s, order, Value(c.direction), 2011234567,
                                                           c.item, c.quantity),
                  c.result);
        EXPECT_EQ(onHand(), c.onHandAfter);
        EXPECT_EQ(adjustments(), c.adjustments);
        EXPECT_EQ(logRows(), c.log);
        EXPECT_EQ(errorLog(), cut(c.errors));
    }
}

// A direction that is not text is refused with the procedure's own complaint.
TEST_P(RefundRestockTest, ADirectionThatIsNotTextIsRefused) {
    // The direction passed is the whole number 1. The call returns -1 before it touches stock: P
    // keeps its 5 and no adjustment is written, but the complaint reaches both the box and the
    // error log.
    core::Session& s = openSession();
    const std::string text =
        "Wrong type of paramter was passed to ADJUST_INVENTORY_FOR_REFUND procedure.  Inventory "
        "was not adjusted.";
    m_rig->ui.expectSystemBox(text, platform::BoxAnswer::Ok);
    OrderState order(s);
    EXPECT_EQ(
        order_entry::Adjust_Inventory_For_Refund(s, order, Value(int64_t{1}), 2011234567, "P", -2),
        -1);
    EXPECT_EQ(onHand().at("P"), 5);
    EXPECT_EQ(adjustments(), std::vector<std::string>{});
    EXPECT_EQ(errorLog(), cut({text}));
}

// A kit whose second component another workstation holds locked is restocked not at all.
TEST_P(RefundRestockTest, AKitWithALockedComponentRestocksNothing) {
    core::Session& s = openSession();
    // A second handle on the stock table plays the other workstation. The seek needs the "sku"
    // order and has to land on B, because the lock is taken on the current record.
    auto other = data().open(*m_registry.find("skumast"), "skumast");
    ASSERT_TRUE(other->setOrder("sku"));
    ASSERT_TRUE(other->seek(Value("B"), platform::SeekMode::Exact));
    ASSERT_TRUE(other->lock(platform::LockRetry{1}));
    OrderState order(s);
    EXPECT_EQ(
        order_entry::Adjust_Inventory_For_Refund(s, order, Value("ADD"), 2011234567, "SET", -1),
        -1);
    other->unlock();
    // A is free and comes first in the kit, so its unchanged 10 shows that a lock failing on B
    // leaves no part of the kit restocked.
    EXPECT_EQ(onHand().at("A"), 10);
    EXPECT_EQ(onHand().at("B"), 10);
    EXPECT_EQ(adjustments(), std::vector<std::string>{});
    EXPECT_EQ(logRows(), std::vector<std::string>{});
    EXPECT_EQ(errorLog(), cut({"refund Update onhand - Could not lock the SKU record.B"}));
    // This text goes to the session's own messages, not to a system box, and is compared with its
    // leading and trailing space.
    EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::Message),
              std::vector<std::string>{" Could not lock the SKU record. "});
}

/// A new line of item H, quantity 3, as the current line of `ItemTemp`, with H's stock
/// record in the SKU work table.
void keyLineOfH(core::Session& s) {
    // The line goes straight into the work table, without the line entry routines. A failing
    // ASSERT_TRUE here ends just this helper, not the test that called it.
    Table& lines = order_entry::lineTable(s);
    platform::Record row(lines.schema());
    row.set("item", Value("H"));
    row.set("quanto", Value(int64_t{3}));
    row.set("sortorder", Value(int64_t{1}));
    row.set("selitem", Value(true));
    (void)lines.append(row);
    ASSERT_TRUE(inventory::SetSKUCursorByItem(s, {Value("H")}));
}

// `schrgadded` is the line's mark before the call and `markedAfter` the mark after it.
struct SurchargeCase {
    const char* name;
    const char* type;
    bool schrgadded;
    std::vector<std::string> messages;
    bool markedAfter;
};

// An unmarked line on an "S" order is the one combination that tries to add a surcharge. MISSING
// has no stock record, so that case warns and adds nothing, but the line is marked all the same.
// The last case shows what the mark does: a marked line is passed over without a warning.
const SurchargeCase kSurchargeCases[] = {
    {"MissingSurchargeItemWarns",
     "S",
     false,
     {"Warning 6765!  Sur Charge SKU was not found!"},
     true},
    {"RefundGetsNoSurcharge", "R", false, {}, false},
    {"ZeroValueOrderGetsNoSurcharge", "Z", false, {}, false},
    {"BackOrderGetsNoSurcharge", "B", false, {}, false},
    {"LineWithItsSurchargeGetsNoSecond", "S", true, {}, true},
};

TEST_P(RefundRestockTest, SurchargeLineOnlyOnNewStandardLines) {
    for (const SurchargeCase& c : kSurchargeCases) {
        SCOPED_TRACE(c.name);
        // A new session for each case starts with an empty line table, which the count of 1 below
        // relies on.
        core::Session& s = openSession();
        keyLineOfH(s);
        Table& lines = order_entry::lineTable(s);
        lines.replace("schrgadded", Value(c.schrgadded));
        OrderState order(s);
        order.set("odr_type", Value(c.type));
        EXPECT_EQ(order_entry::AddSurChargeSKU(s, order), 0);
        EXPECT_EQ(m_rig->ui.messages(platform::MessageKind::Message), c.messages);
        // Just the line of H is left, also in the case that warns; the result is 0 in all five
        // cases.
        EXPECT_EQ(lines.count(), 1);
        lines.goTop();
        EXPECT_EQ(lines.get("schrgadded").logical(), c.markedAfter);
        EXPECT_TRUE(lines.get("selitem").logical());
    }
}

// Value-parameterized tests run only once their suite is instantiated, so each fixture here needs
// its own such line.
QUORVANE_INSTANTIATE_ENGINES(RefundRestockTest);

/// The surcharge line on the shared order data: HEAVY names the surcharge SURCH (5.00).
class SurchargeLineTest : public OrderFixtureTest {
protected:
    /// Keys `item` with `quantity` on a new line, as the line entry does before it asks for
    /// the surcharge.
    void keyLine(core::Session& s, OrderState& order, const std::string& item, int64_t quantity) {
        (void)order_entry::additemtempline(s, order);
        // The item is entered before the quantity is set, on the line that additemtempline() has
        // just made. The quantity is written directly to the table, so the line's total is not
        // worked out again: HEAVY shows 3 at 40.00 with a total of 0.00.
        ASSERT_TRUE(order_entry::enterLineItem(s, order, item));
        order_entry::lineTable(s).replace("quanto", Value(quantity));
        ASSERT_TRUE(inventory::SetSKUCursorByItem(s, {Value(item)}));
    }
    std::vector<std::string> rows(core::Session& s) {
        return lineRows(
            s, {"item", "quanto", "it_unlist", "itemtotal", "desc", "schrgadded", "selitem"});
    }
};

// Each new line of the item gets one surcharge line of its quantity at the surcharge's list
// price; the line that caused it stays selected.
TEST_P(SurchargeLineTest, EachNewLineGetsOneSurchargeLine) {
    // The first call adds SURCH with the line's quantity, 3 × 5.00 = 15.00, and marks HEAVY. The
    // second finds the mark and adds nothing, hence two rows and a single message. A further HEAVY
    // line starts unmarked and gets a surcharge of its own, 1 × 5.00, which makes four rows.
    core::Session& s = startSession();
    OrderState order = newOrder(s);
    keyLine(s, order, "HEAVY", 3);
    EXPECT_EQ(order_entry::AddSurChargeSKU(s, order), 0);
    EXPECT_EQ(order_entry::AddSurChargeSKU(s, order), 0);
    EXPECT_EQ(rows(s), (std::vector<std::string>{"HEAVY|3|40.00|0.00|Anvil|T|T",
                                                 "SURCH|3|5.00|15.00|Heavy surcharge|F|F"}));
    EXPECT_EQ(ui().messages(platform::MessageKind::MessBlue),
              std::vector<std::string>{std::string(order_entry::kSurchargeAddedText)});
    keyLine(s, order, "HEAVY", 1);
    EXPECT_EQ(order_entry::AddSurChargeSKU(s, order), 0);
    EXPECT_EQ(rows(s).size(), 4U);
    EXPECT_EQ(rows(s).back(), "SURCH|1|5.00|5.00|Heavy surcharge|F|F");
}

// A refund gets no surcharge line.
TEST_P(SurchargeLineTest, ARefundGetsNone) {
    core::Session& s = startSession();
    OrderState order = newOrder(s, kPlainCustomer, order_entry::kRefundOrder);
    // A refund line has a negative quantity; the one row left afterwards is the line itself.
    keyLine(s, order, "HEAVY", -1);
    EXPECT_EQ(order_entry::AddSurChargeSKU(s, order), 0);
    EXPECT_EQ(rows(s).size(), 1U);
}

QUORVANE_INSTANTIATE_ENGINES(SurchargeLineTest);

}  // namespace
}  // namespace quorvane::testing
