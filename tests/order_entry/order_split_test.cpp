/*
 * Runs order splitting against a real store and compares everything it leaves behind: return
 * value, messages, stored orders and lines, error-log rows, and the caller's work areas. Static
 * case tables describe seeded orders and the expected text rows; the fixture writes the seeds,
 * puts the session on the order to split, calls `SplitOrder` or `SplitOdrDisc`, and reads the
 * tables back through handles of its own. The session is shared state: a split starts from the
 * current row of its `orders` area, so `standOn` has to come before each split. Further tests
 * cover a refused insert, locked number rows, two workstations at once, and the sharing and tax
 * arithmetic.
 */
#include "order_entry/order_split.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_numbers.h"
#include "order_entry/order_state.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"
#include "platform/ui/scripted_ui.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using order_entry::OrderState;
using platform::Decimal;
using platform::MessageKind;
using platform::Table;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

Decimal money(const char* text) {
    return Decimal::parseOrThrow(text);
}

/// One stored line: number, item, total, back-ordered, status, taxable.
struct Line {
    // The case tables fill this struct by position, as in `{12, "B", "20.00", true}`, so inserting
    // or reordering a field silently changes the meaning of every row.
    int64_t itemnum = 0;
    std::string item;
    const char* total = "0";
    bool backorderd = false;
    // "D" is a removed line: the split leaves it on its order, and the subtotal, the tax and the
    // discount shares pass over it. Empty is an ordinary line.
    std::string status;
    bool taxable = true;
};

/// One stored order with its lines; custnum 7 unless `more` says otherwise.
struct Order {
    int64_t ordernum = 0;
    // Zero on a main order. On a back order it is the number of the main order, even when the back
    // order was itself split off another back order.
    int64_t backodrnum = 0;
    std::string type = "S";
    std::string status = "A";
    // Extra fields, laid over the defaults by `addOrder`; a name that is already among the
    // defaults replaces that value.
    Fields more;
    std::vector<Line> lines;
};

/// A split as the back-order release or an importer runs it: the order split, the outcome,
/// the messages, the stored orders and lines afterwards (new line numbers show as "new")
/// and the error-log rows.
struct SplitCase {
    std::string name;
    std::vector<Order> orders;
    int64_t split = 0;
    // When false, `ordersAfter` and `itemsAfter` are ignored and the stored rows must equal the
    // ones read just before the split.
    bool result = true;
    // The number the split must hand out. The default -1 is also what the split writes to the
    // caller's variable when it fails, so failing cases leave it alone.
    int64_t backOrder = -1;
    std::vector<std::string> messages;
    // One row per order as `orderRows` prints it: number, type and status, main order | subtotal,
    // tax, shipping, total, discount | paynum, approval, pending, holdcode, zerovalue, sales_id,
    // creation date, history. An empty text field still leaves its separator, hence the double
    // spaces.
    std::vector<std::string> ordersAfter;
    // Rows as `itemRows` prints them, in table order: lines that stay come first and moved lines
    // follow, because a moved line is stored as a new row under a new number.
    std::vector<std::string> itemsAfter;
    // Expected in full length here and cut to the column width by `asStored`. The cases that split
    // an order whose `backodrnum` is zero expect one row, even when the split is refused;
    // splitting a back order expects none.
    std::vector<std::string> errorLog;
    /// Shares the discount after the split (SplitOdrDisc), as the back-order release does.
    bool shareDiscount = false;
};

// Seeds an order with payment, hold and history fields set, to show which ones travel. If every
// line moves, the new order gets them all, the 7.50 shipping and the old creation date included.
// If a line stays behind, the new order gets only the pending mark, hold code and sales id of
// those printed, and 7.50 stays on the old order.
const Fields kHeld = {
    {"paynum", Value(int64_t{88})},
    {"approval", Value("OK123")},
    {"mop", Value("C")},
    {"shipping", Value(money("7.50"))},
    {"pending", Value(true)},
    {"holdcode", Value("HC")},
    {"holdreason", Value("Waiting for stock")},
    {"holduntil", Value(platform::Date(2024, 4, 1))},
    {"odrstatus", Value("03/01/2024 JOE: taken")},
    {"processed", Value(true)},
    {"zerovalue", Value(true)},
    {"sales_id", Value("ANN")},
    {"createdate", Value(platform::Date(2024, 3, 1))},
};

// A back-order number is 1,000,000,000 + sub * 10,000,000 + main number: the first for 1234567 is
// 1,011,234,567, and splitting that one gives 1,021,234,567, still counted from the main order.
// Sub-number 99 is the last, so with 1,990,000,777 stored a split of 777 is refused. Totals are
// worked out afresh on both sides: at 5 percent, 30.00 + 1.50 + 5.00 shipping = 36.50 stays and
// 20.00 + 1.00 = 21.00 moves.
const std::vector<SplitCase> kSplitCases = {
    {
        .name = "FirstBackOrderOfAMainOrder",
        .orders = {{.ordernum = 1234567,
                    .more = {{"taxrate", Value(money("5"))},
                             {"shipping", Value(money("5"))},
                             {"paynum", Value(int64_t{3})},
                             {"sales_id", Value("ANN")}},
                    .lines = {{11, "A", "30.00"}, {12, "B", "20.00", true}}}},
        .split = 1234567,
        .backOrder = 1'011'234'567,
        .ordersAfter =
            {"1234567 SA 0 | 30.00 1.50 5.00 36.50 0.00 | 3  F  F ANN 2024-01-02",
             "1011234567 BA 1234567 | 20.00 1.00 0.00 21.00 0.00 | 0  F  F ANN 2024-03-05"},
        .itemsAfter = {"11 1234567 A 30.00 F ", "new 1011234567 B 20.00 T "},
        .errorLog = {"Attempting to split order # 1234567 B/O # was equal to zero."},
    },
    {
        .name = "BackOrderOfABackOrderNumbersFromTheMainOrder",
        .orders = {{.ordernum = 1234567, .type = "E", .status = "E"},
                   {.ordernum = 1'011'234'567,
                    .backodrnum = 1234567,
                    .type = "B",
                    .lines = {{21, "X", "10.00"}, {22, "Y", "12.00", true}}}},
        .split = 1'011'234'567,
        .backOrder = 1'021'234'567,
        .ordersAfter = {"1234567 EE 0 | 0.00 0.00 0.00 0.00 0.00 | 0  F  F  2024-01-02",
                        "1011234567 BA 1234567 | 10.00 0.00 0.00 10.00 0.00 | 0  F  F  2024-01-02",
                        "1021234567 BA 1234567 | 12.00 0.00 0.00 12.00 0.00 | 0  F  F  2024-03-05"},
        .itemsAfter = {"21 1011234567 X 10.00 F ", "new 1021234567 Y 12.00 T "},
    },
    {
        .name = "EmptyParentHandsOverPaymentShippingHoldAndHistory",
        .orders = {{.ordernum = 555,
                    .type = "E",
                    .status = "E",
                    .more = kHeld,
                    .lines = {{31, "A", "8.00", true}, {32, "B", "4.00", true}}}},
        .split = 555,
        .backOrder = 1'010'000'555,
        .ordersAfter = {"555 EE 0 | 0.00 0.00 0.00 0.00 0.00 | 88 OK123 T HC T ANN 2024-03-01 "
                        "03/01/2024 JOE: taken",
                        "1010000555 BA 555 | 12.00 0.00 7.50 19.50 0.00 | 88 OK123 T HC T ANN "
                        "2024-03-01 03/01/2024 JOE: taken"},
        .itemsAfter = {"new 1010000555 A 8.00 T ", "new 1010000555 B 4.00 T "},
        .errorLog = {"Attempting to split order # 555 B/O # was equal to zero."},
    },
    {
        .name = "SplitClearsTheMarksButKeepsSalesIdAndHolds",
        .orders = {{.ordernum = 556,
                    .more = kHeld,
                    .lines = {{41, "A", "8.00"}, {42, "B", "4.00", true}}}},
        .split = 556,
        .backOrder = 1'010'000'556,
        .ordersAfter = {"556 SA 0 | 8.00 0.00 7.50 15.50 0.00 | 88 OK123 T HC T ANN 2024-03-01 "
                        "03/01/2024 JOE: taken",
                        "1010000556 BA 556 | 4.00 0.00 0.00 4.00 0.00 | 0  T HC F ANN "
                        "2024-03-05"},
        .itemsAfter = {"41 556 A 8.00 F ", "new 1010000556 B 4.00 T "},
        .errorLog = {"Attempting to split order # 556 B/O # was equal to zero."},
    },
    {
        .name = "RemovedLineStaysAndCountsNowhere",
        .orders = {{.ordernum = 600,
                    .lines = {{51, "A", "10.00"},
                              {52, "B", "20.00", true},
                              {53, "C", "40.00", true, "D"}}}},
        .split = 600,
        .backOrder = 1'010'000'600,
        .ordersAfter = {"600 SA 0 | 10.00 0.00 0.00 10.00 0.00 | 0  F  F  2024-01-02",
                        "1010000600 BA 600 | 20.00 0.00 0.00 20.00 0.00 | 0  F  F  2024-03-05"},
        .itemsAfter = {"51 600 A 10.00 F ", "53 600 C 40.00 T D", "new 1010000600 B 20.00 T "},
        .errorLog = {"Attempting to split order # 600 B/O # was equal to zero."},
    },
    {
        .name = "DiscountSharedSixtyForty",
        .orders = {{.ordernum = 700,
                    .more = {{"odr_disc", Value(money("10.00"))}, {"taxrate", Value(money("10"))}},
                    .lines = {{61, "A", "60.00"}, {62, "B", "40.00", true}}}},
        .split = 700,
        .backOrder = 1'010'000'700,
        .ordersAfter = {"700 SA 0 | 54.00 5.40 0.00 59.40 6.00 | 0  F  F  2024-01-02",
                        "1010000700 BA 700 | 36.00 3.60 0.00 39.60 4.00 | 0  F  F  2024-03-05"},
        .itemsAfter = {"61 700 A 60.00 F ", "new 1010000700 B 40.00 T "},
        .errorLog = {"Attempting to split order # 700 B/O # was equal to zero."},
        .shareDiscount = true,
    },
    {
        .name = "NinetyNineBackOrdersRefuseAndChangeNothing",
        .orders = {{.ordernum = 777, .lines = {{71, "A", "5.00"}, {72, "B", "6.00", true}}},
                   {.ordernum = 1'990'000'777, .backodrnum = 777, .type = "B"}},
        .split = 777,
        .result = false,
        .messages = {"ERROR: Too many sub-orders linked to this order - create a new order for "
                     "these items",
                     "ERROR: Unable to get a unique ordernum",
                     "ERROR: Unable to get a unique ordernum for split order. "},
        .errorLog = {"Attempting to split order # 777 B/O # was equal to zero."},
    },
};

// Each test gets a new installation with one data set, `maindata`, and one session on it. Helpers
// that seed or read rows use `data()` directly, so the work areas and the selection of the session
// under test stay as the split left them.
class OrderSplitTest : public InstallationTest {
protected:
    // The base set-up has to run first, and the rig must exist before `session()` is called, since
    // that goes through `m_rig`. `orders` is opened under its `ordernum` order, and `cust` is
    // opened so that it can be the selected area a split has to restore.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        SessionRig& rig = newDataSetSession();
        m_rig = &rig;
        core::Session& s = session();
        s.login.lastid = "JOE";
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        Table* datacfg = s.area("datacfg");
        datacfg->goTop();
        // With no row in `datacfg` there is nothing for `replace` to write to, so a blank one is
        // appended first.
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace({{"useerrdbf", Value(true)}});
        core::OPENTABLE(s, "orders", s.dataSet.datadir, core::ModeClause::Default, "ordernum");
        core::OPENTABLE(s, "cust", s.dataSet.datadir);
    }

    core::Session& session() { return *m_rig->session; }
    platform::ScriptedUi& ui() { return m_rig->ui; }
    platform::Database& data() { return *store().dataSet("maindata"); }

    // Lets one test run many cases on one installation. Only these three tables are emptied;
    // whatever else a case leaves behind, such as numbers already drawn, carries over to the next
    // case.
    void clearAll() {
        for (const char* name : {"orders", "items", "errorlog"}) {
            auto table = data().open(*m_registry.find(name), name);
            for (table->goTop(); !table->eof(); table->skip()) {
                table->deleteRecord();
            }
        }
    }

    // Stores the order row and then its lines, each with a quantity of 1. Nothing is totalled
    // here, so the money fields of a seeded order hold only what `more` gives them and the printed
    // totals come from the split.
    void addOrder(const Order& order) {
        Fields fields = {
            {"ordernum", Value(order.ordernum)}, {"backodrnum", Value(order.backodrnum)},
            {"custnum", Value(int64_t{7})},      {"odr_type", Value(order.type)},
            {"odr_status", Value(order.status)}, {"createdate", Value(platform::Date(2024, 1, 2))}};
        for (const auto& [field, value] : order.more) {
            // A field named in `more` overwrites its default in place, so no field is listed
            // twice. `kHeld`, for example, turns the creation date from 2024-01-02 into
            // 2024-03-01.
            auto same = std::find_if(fields.begin(), fields.end(),
                                     [&](const auto& f) { return f.first == field; });
            if (same != fields.end()) {
                same->second = value;
            } else {
                fields.emplace_back(field, value);
            }
        }
        appendRow(data(), "orders", fields);
        for (const Line& line : order.lines) {
            appendRow(data(), "items",
                      {{"itemnum", Value(line.itemnum)},
                       {"ordernum", Value(order.ordernum)},
                       {"item", Value(line.item)},
                       {"quanto", Value(int64_t{1})},
                       {"it_total", Value(money(line.total))},
                       {"backorderd", Value(line.backorderd)},
                       {"it_status", Value(line.status)},
                       {"taxable", Value(line.taxable)}});
        }
    }

    /// The session's `orders` standing on an order, with `cust` selected.
    Table& standOn(int64_t ordernum) {
        Table* orders = session().area("orders");
        EXPECT_TRUE(orders->setOrder("ordernum"));
        // EXPECT is used because ASSERT macros return without a value and so cannot stand in a
        // function that returns a reference. After a failed seek the test runs on, and the
        // streamed number tells which order was not found.
        EXPECT_TRUE(orders->seek(Value(ordernum), platform::SeekMode::Exact)) << ordernum;
        // Leaving `cust` selected rather than `orders` lets the tests see that the split puts the
        // caller's selection back.
        session().select("cust");
        return *orders;
    }

    // Prints each order as one line of text, so a whole table compares with a list of strings and
    // a mismatch shows every field at once. Rows come in the order the table gives them without an
    // index being set, which for these cases is the order of storing.
    std::vector<std::string> orderRows() {
        std::vector<std::string> rows;
        auto orders = data().open(*m_registry.find("orders"), "orders");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            auto n = [&](const char* f) { return std::to_string(orders->get(f).integer()); };
            auto m = [&](const char* f) { return orders->get(f).decimal().toString(2); };
            auto t = [&](const char* f) { return platform::rtrim(orders->get(f).text()); };
            auto l = [&](const char* f) {
                return std::string(orders->get(f).logical() ? "T" : "F");
            };
            const platform::Date created = orders->get("createdate").date();
            // The layout must match the expected strings in `kSplitCases` character by character.
            // The two-workstation test also relies on the order number standing first, followed by
            // a blank.
            std::string row = n("ordernum") + " " + t("odr_type") + t("odr_status") + " " +
                              n("backodrnum") + " | " + m("subtotal") + " " + m("tax") + " " +
                              m("shipping") + " " + m("odr_total") + " " + m("odr_disc") + " | " +
                              n("paynum") + " " + t("approval") + " " + l("pending") + " " +
                              t("holdcode") + " " + l("zerovalue") + " " + t("sales_id") + " " +
                              std::to_string(created.year()) + "-" +
                              (created.month() < 10 ? "0" : "") + std::to_string(created.month()) +
                              "-" + (created.day() < 10 ? "0" : "") + std::to_string(created.day());
            const std::string history = orders->get("odrstatus").text();
            // History is appended only when there is some, so rows without it end at the date with
            // no trailing blank.
            if (!history.empty()) {
                row += " " + history;
            }
            rows.push_back(row);
        }
        return rows;
    }

    /// The stored lines; a number not among `seeded` shows as "new".
    std::vector<std::string> itemRows(const std::set<int64_t>& seeded) {
        std::vector<std::string> rows;
        auto items = data().open(*m_registry.find("items"), "items");
        for (items->goTop(); !items->eof(); items->skip()) {
            const int64_t itemnum = items->get("itemnum").integer();
            rows.push_back((seeded.contains(itemnum) ? std::to_string(itemnum) : "new") + " " +
                           std::to_string(items->get("ordernum").integer()) + " " +
                           platform::rtrim(items->get("item").text()) + " " +
                           items->get("it_total").decimal().toString(2) + " " +
                           (items->get("backorderd").logical() ? "T" : "F") + " " +
                           platform::rtrim(items->get("it_status").text()));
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

    /// Error-log texts as `er_message` holds them (cut to its width).
    std::vector<std::string> asStored(const std::vector<std::string>& texts) {
        const size_t width =
            static_cast<size_t>(m_registry.find("errorlog")->field("er_message")->width);
        std::vector<std::string> stored;
        for (const std::string& text : texts) {
            stored.push_back(platform::rtrim(text.substr(0, std::min(width, text.size()))));
        }
        return stored;
    }

    /// The caller's own `ItemTemp`, holding one line of its own.
    void fillCallersItemTemp() {
        Table& itemTemp = order_entry::lineTable(session());
        platform::Record row(itemTemp.schema());
        row.set("item", Value("KEEP"));
        row.set("itemnum", Value(int64_t{999}));
        (void)itemTemp.append(row);
    }
    void expectCallersItemTempUntouched(const std::string& name) {
        Table* itemTemp = session().area(order_entry::kLinesWorkTable);
        // ASSERT leaves only this helper, not the calling test, but it keeps the null pointer from
        // being used below.
        ASSERT_NE(itemTemp, nullptr) << name;
        EXPECT_EQ(itemTemp->count(), 1) << name;
        itemTemp->goTop();
        EXPECT_EQ(platform::rtrim(itemTemp->get("item").text()), "KEEP") << name;
    }

    /// Every insert of a line with item "BAD" into `items` fails in the engine.
    void refuseBadLines() {
        platform::Connection& c = data().connection();
        const std::string schema = data().schemaName();
        // SQLite takes the trigger body inline, and RAISE(ABORT) makes the insert fail with the
        // given text. PostgreSQL needs a trigger function first, and that function must return
        // NEW, since a null from a BEFORE trigger would silently drop the good rows.
        if (engine() == platform::Engine::Sqlite) {
            c.exec("CREATE TRIGGER " + schema +
                   ".refuse_bad BEFORE INSERT ON items__all WHEN NEW.item = 'BAD' "
                   "BEGIN SELECT RAISE(ABORT, 'line refused'); END");
        } else {
            c.exec("CREATE FUNCTION " + schema +
                   ".refuse_bad() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.item = "
                   "'BAD' THEN RAISE EXCEPTION 'line refused'; END IF; RETURN NEW; END $$");
            c.exec("CREATE TRIGGER refuse_bad BEFORE INSERT ON " + schema +
                   ".items__all FOR EACH ROW EXECUTE FUNCTION " + schema + ".refuse_bad()");
        }
    }

    void expectTheEdgeCases(bool handed);

    /// The order's stored lines as a caller that read them hands them to the split.
    std::vector<platform::Record> storedLines(int64_t ordernum) {
        auto items = data().open(*m_registry.find("items"), "items_read");
        std::vector<platform::Record> lines;
        (void)items->setOrder("ordernum");
        // The seek finds the first line of the order, and the loop runs on while the order number
        // stays the same. This depends on the `ordernum` order set above, which keeps the lines of
        // one order together; an order without lines gives an empty list.
        for (bool found = items->seek(Value(ordernum), platform::SeekMode::Exact);
             found && !items->eof() && items->get("ordernum").integer() == ordernum;
             items->skip()) {
            lines.push_back(items->record());
        }
        return lines;
    }

    // Not owned here. Null until `SetUp` has run, so `session()` and `ui()` must not be called
    // earlier.
    SessionRig* m_rig = nullptr;
};

/// The split reading the order's lines itself, and the split and the discount share given the
/// lines as a caller read them, must store the same.
void OrderSplitTest::expectTheEdgeCases(bool handed) {
    for (const SplitCase& c : kSplitCases) {
        const std::string name = c.name + std::string(handed ? " (lines handed)" : "");
        clearAll();
        std::set<int64_t> seeded;
        for (const Order& order : c.orders) {
            addOrder(order);
            // Recording the seeded numbers before the split is what lets `itemRows` tell kept
            // lines from moved ones.
            for (const Line& line : order.lines) {
                seeded.insert(line.itemnum);
            }
        }
        // Snapshots for the refused cases, which must leave the stored rows exactly like this.
        const std::vector<std::string> ordersBefore = orderRows();
        const std::vector<std::string> itemsBefore = itemRows(seeded);
        // Without closing the area, every case would add another "KEEP" line to the same table,
        // and the count of 1 checked after the split would be wrong from the second case on.
        session().closeArea(order_entry::kLinesWorkTable);
        fillCallersItemTemp();
        // Drops the messages of earlier cases, since the check below compares the complete list.
        ui().clear();

        Table& orders = standOn(c.split);
        OrderState order(session());
        // Starts at 0, so a -1 after a refused split shows that the split wrote it.
        int64_t number = 0;
        order_entry::SplitLines split;
        // Both calls must give the same result. With lines handed over, the split also fills
        // `split`, which the discount share below takes instead of reading the lines again.
        const bool result = handed ? order_entry::SplitOrder(session(), order, storedLines(c.split),
                                                             &number, &split)
                                   : order_entry::SplitOrder(session(), order, &number);
        EXPECT_EQ(result, c.result) << name;
        EXPECT_EQ(number, c.backOrder) << name;
        EXPECT_EQ(ui().messages(MessageKind::Message), c.messages) << name;
        EXPECT_EQ(session().selected(), "cust") << name;
        expectCallersItemTempUntouched(name);
        // On success both the working copy and the session's `orders` area have moved to the new
        // back order. On failure the area stays on the order to split and the working copy is
        // marked with -1, so it cannot be taken for a stored order.
        if (c.result) {
            EXPECT_EQ(order.whole("ordernum"), c.backOrder) << name;
            EXPECT_EQ(order.text("odr_type"), "B") << name;
            EXPECT_EQ(orders.get("ordernum").integer(), c.backOrder) << name;
        } else {
            EXPECT_EQ(order.whole("ordernum"), -1) << name;
            EXPECT_EQ(orders.get("ordernum").integer(), c.split) << name;
        }
        // The share must follow the split, as it needs both orders. With 60.00 staying, 40.00
        // moving and a discount of 10.00, the back order gets 4.00; its tax is 10 percent of 36.00
        // = 3.60 and its total 39.60. The working copy must show these values, not just the stored
        // row.
        if (c.shareDiscount) {
            EXPECT_EQ(handed
                          ? order_entry::SplitOdrDisc(session(), order, c.split, c.backOrder, split)
                          : order_entry::SplitOdrDisc(session(), order, c.split, c.backOrder),
                      0);
            EXPECT_EQ(order.number("odr_disc"), money("4.00")) << name;
            EXPECT_EQ(order.number("tax"), money("3.60")) << name;
            EXPECT_EQ(order.number("odr_total"), money("39.60")) << name;
        }
        EXPECT_EQ(orderRows(), c.result ? c.ordersAfter : ordersBefore) << name;
        EXPECT_EQ(itemRows(seeded), c.result ? c.itemsAfter : itemsBefore) << name;
        EXPECT_EQ(errorLog(), asStored(c.errorLog)) << name;
    }
}

TEST_P(OrderSplitTest, SplitsAsTheEdgeCasesSay) {
    expectTheEdgeCases(false);
}

TEST_P(OrderSplitTest, SplitsAsTheEdgeCasesSayWithTheLinesHanded) {
    expectTheEdgeCases(true);
}

TEST_P(OrderSplitTest, NewLineNumbersAreDistinctAndAboveEveryStoredOne) {
    addOrder({.ordernum = 800,
              .lines = {{81, "A", "1.00", true}, {82, "B", "2.00", true}, {83, "C", "3.00"}}});
    {
        // The first stored line is item "A", number 81. The handle lives only in this block, so it
        // is gone before the split runs.
        auto items = data().open(*m_registry.find("items"), "items");
        items->goTop();
        items->replace({{"line_notes", Value("Wrap in blue")},
                        {"quanto", Value(int64_t{3})},
                        {"it_unlist", Value(money("0.33"))},
                        {"giftwrap", Value("A")}});
    }
    appendRow(data(), "giftcert", {{"gc_itemnum", Value(int64_t{81})}, {"gc_gcnum", Value("42")}});
    standOn(800);
    OrderState order(session());
    ASSERT_TRUE(order_entry::SplitOrder(session(), order));
    std::set<int64_t> numbers;
    int64_t movedA = 0;
    auto items = data().open(*m_registry.find("items"), "items");
    for (items->goTop(); !items->eof(); items->skip()) {
        numbers.insert(items->get("itemnum").integer());
        if (platform::rtrim(items->get("item").text()) == "A") {
            movedA = items->get("itemnum").integer();
            EXPECT_EQ(items->get("line_notes").text(), "Wrap in blue");
            EXPECT_EQ(items->get("quanto").integer(), 3);
            EXPECT_EQ(items->get("it_unlist").decimal(), money("0.33"));
            EXPECT_EQ(platform::rtrim(items->get("giftwrap").text()), "A");
        }
    }
    // A set drops duplicates, so a size of 3 proves the numbers distinct. The smallest being 83
    // proves that 81 and 82 are no longer in use, and the next one being larger proves that new
    // numbers lie above the stored ones.
    EXPECT_EQ(numbers.size(), 3u);
    EXPECT_EQ(*numbers.begin(), 83);
    EXPECT_GT(*std::next(numbers.begin()), 83);
    EXPECT_EQ(firstRowValue(data(), "giftcert", "gc_itemnum").integer(), movedA)
        << "the certificate follows its line";
}

// "GOOD" stands before "BAD", so one moved line can already be written when the next is refused.
// The split must then undo that line and the new order together, report the engine's text in a
// single message and leave the caller on order 900.
TEST_P(OrderSplitTest, AFailedLineWriteRollsEverythingBack) {
    addOrder({.ordernum = 900,
              .more = {{"shipping", Value(money("3.00"))}},
              .lines = {{91, "A", "1.00"}, {92, "GOOD", "2.00", true}, {93, "BAD", "3.00", true}}});
    const std::vector<std::string> ordersBefore = orderRows();
    const std::vector<std::string> itemsBefore = itemRows({91, 92, 93});
    // Comes after the seeding and the snapshots: from here on no "BAD" line can be stored.
    refuseBadLines();
    fillCallersItemTemp();
    Table& orders = standOn(900);
    OrderState order(session());
    int64_t number = 0;
    EXPECT_FALSE(order_entry::SplitOrder(session(), order, &number));
    EXPECT_EQ(number, -1);
    EXPECT_EQ(order.whole("ordernum"), -1);
    ASSERT_EQ(ui().messages(MessageKind::Message).size(), 1u);
    EXPECT_NE(ui().lastMessage().find("line refused"), std::string::npos) << ui().lastMessage();
    EXPECT_EQ(orders.get("ordernum").integer(), 900);
    EXPECT_EQ(session().selected(), "cust");
    EXPECT_EQ(orderRows(), ordersBefore);
    EXPECT_EQ(itemRows({91, 92, 93}), itemsBefore) << "no line lost, none moved";
    expectCallersItemTempUntouched("failed write");
}

// Covers a failure between drawing the order number and moving the lines: the split has to give up
// without leaving a back order that has no lines.
TEST_P(OrderSplitTest, ALineNumberThatCannotBeDrawnLeavesAllAsItWas) {
    addOrder({.ordernum = 950,
              .lines = {{95, "A", "1.00"}, {96, "B", "2.00", true}, {97, "C", "3.00", true}}});
    const std::vector<std::string> ordersBefore = orderRows();
    const std::vector<std::string> itemsBefore = itemRows({95, 96, 97});
    // Drawing one number makes sure the row for line numbers exists. An UPDATE locks only rows
    // that are there, so without it the other workstation might hold nothing on an engine that
    // locks by row.
    ASSERT_GT(order_entry::GetItemnums(session(), 1), 0) << "the line numbers' row exists";
    Table& orders = standOn(950);
    OrderState order(session());
    {
        // Another workstation holds the next-number rows in a write of its own.
        auto other = secondStore();
        platform::Database& theirs = other->recnos("maindata");
        // Setting `lastnum` to itself changes no value but takes the write lock, which lasts as
        // long as this transaction. It is declared after `other`, so it ends before the store
        // whose connection it uses, and both are gone before the second try.
        platform::Transaction held(theirs.connection());
        theirs.connection().exec("UPDATE " + theirs.qualified("recnos__all") +
                                 " SET lastnum = lastnum");
        EXPECT_FALSE(order_entry::SplitOrder(session(), order));
    }
    const std::vector<std::string> shown = ui().messages(MessageKind::Message);
    // Searched for rather than compared with the whole list, because other messages may be shown
    // with it.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "ERROR: Unable to get a unique itemnum"),
              shown.end());
    EXPECT_EQ(order.whole("ordernum"), -1);
    EXPECT_EQ(orders.get("ordernum").integer(), 950);
    EXPECT_EQ(orderRows(), ordersBefore);
    EXPECT_EQ(itemRows({95, 96, 97}), itemsBefore);

    // Once the numbers are free the split goes through, under the same back-order number.
    standOn(950);
    int64_t number = 0;
    EXPECT_TRUE(order_entry::SplitOrder(session(), order, &number));
    EXPECT_EQ(number, 1'010'000'950);
}

// Two workstations split back orders of one main order at once: every new back order takes
// a sub-number of its own and every line is stored once, on the order it belongs to.
TEST_P(OrderSplitTest, TwoWorkstationsSplittingBackOrdersOfOneMainOrder) {
    constexpr int64_t kMain = 1234567;
    constexpr int kOrders = 20;
    // With a main number below 10,000,000 the parts do not overlap: sub 1 gives 1,011,234,567 and
    // sub 40 gives 1,411,234,567.
    auto backOrder = [](int64_t sub) { return 1'000'000'000 + sub * 10'000'000 + kMain; };
    addOrder({.ordernum = kMain, .type = "E", .status = "E"});
    for (int64_t sub = 1; sub <= kOrders; ++sub) {
        // Line numbers run 10, 11, 20, 21 up to 200, 201, all distinct, and each order has one
        // line that stays and one that moves.
        addOrder({.ordernum = backOrder(sub),
                  .backodrnum = kMain,
                  .type = "B",
                  .lines = {{sub * 10, "KEPT", "1.00"}, {sub * 10 + 1, "MOVED", "2.00", true}}});
    }
    inChildWorkstations(2, [&](ChildWorkstation& w, int index) {
        w.useTempdir();
        core::Session& s = w.session;
        s.login.lastid = index == 0 ? "ONE" : "TWO";
        core::OPENTABLE(s, "orders", s.dataSet.datadir, core::ModeClause::Default, "ordernum");
        Table* orders = s.area("orders");
        // The first workstation takes subs 1, 3 up to 19 and the second 2, 4 up to 20. They never
        // split the same order, but all new numbers come from the one main order, so they compete
        // for every sub-number.
        for (int64_t sub = 1 + index; sub <= kOrders; sub += 2) {
            if (orders == nullptr || !orders->setOrder("ordernum") ||
                !orders->seek(Value(backOrder(sub)), platform::SeekMode::Exact)) {
                // The result tells which step failed: 2 means the order could not be found, 3 that
                // the split was refused.
                return 2;
            }
            OrderState order(s);
            if (!order_entry::SplitOrder(s, order)) {
                return 3;
            }
        }
        return 0;
    });
    std::vector<int64_t> numbers;
    for (const std::string& row : orderRows()) {
        numbers.push_back(std::stoll(row.substr(0, row.find(' '))));
    }
    // The main order, the 20 seeded back orders and 20 new ones. Subs 21 to 40 must each be used
    // exactly once, whichever workstation got them.
    std::vector<int64_t> expected = {kMain};
    for (int64_t sub = 1; sub <= 2 * kOrders; ++sub) {
        expected.push_back(backOrder(sub));
    }
    // The new orders are stored in whatever sequence the two workstations happened to run, so only
    // the sorted numbers can be compared.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, expected);

    std::map<int64_t, std::vector<std::string>> linesByOrder;
    std::set<int64_t> itemnums;
    auto items = data().open(*m_registry.find("items"), "items");
    for (items->goTop(); !items->eof(); items->skip()) {
        // `insert` reports false for a number already seen, so a line number given out twice fails
        // here.
        EXPECT_TRUE(itemnums.insert(items->get("itemnum").integer()).second);
        linesByOrder[items->get("ordernum").integer()].push_back(
            platform::rtrim(items->get("item").text()));
    }
    EXPECT_EQ(itemnums.size(), static_cast<size_t>(2 * kOrders));
    ASSERT_EQ(linesByOrder.size(), static_cast<size_t>(2 * kOrders));
    for (int64_t sub = 1; sub <= 2 * kOrders; ++sub) {
        // Comparing the whole list catches a line stored twice as well as a lost or misplaced one:
        // subs 1 to 20 keep exactly one "KEPT", and subs 21 to 40 have exactly one "MOVED".
        const std::vector<std::string> want = {sub <= kOrders ? "KEPT" : "MOVED"};
        EXPECT_EQ(linesByOrder[backOrder(sub)], want) << sub;
    }
}

TEST_P(OrderSplitTest, WithoutACurrentOrderNothingIsSplit) {
    Table* orders = session().area("orders");
    orders->goBottom();
    // Skipping past the last row, or moving in an empty table, leaves the area with no current
    // order.
    orders->skip();
    OrderState order(session());
    order.set("ordernum", Value(int64_t{5}));
    EXPECT_FALSE(order_entry::SplitOrder(session(), order));
    EXPECT_EQ(ui().lastMessage(), "Invalid parameter(s).  SplitOrder");
    // This refusal comes before the working copy is touched, so it keeps its 5; failures later in
    // a split set it to -1.
    EXPECT_EQ(order.whole("ordernum"), 5);

    auto lines = platform::WorkTable::create(
        session().store().work(), session().store().registry().layout(order_entry::kLinesWorkTable),
        "some_lines");
    (void)lines->appendBlank();
    // The table does hold a line, so it is the order number of -1 that `BkoItems` turns down.
    order.set("ordernum", Value(int64_t{-1}));
    EXPECT_EQ(order_entry::BkoItems(session(), order, *lines), -1);
    EXPECT_EQ(ui().lastMessage(), "Invalid parameter(s).  BkoItems");
}

/// SplitOdrDisc over stored rows: the discount, the two orders' line sums, the shares.
struct ShareCase {
    std::string name;
    // The full discount, seeded on both orders, which is how they stand before it is shared.
    const char* discount;
    std::vector<Line> orderLines;
    std::vector<Line> backOrderLines;
    const char* orderShare;
    const char* backOrderShare;
    // Subtotals after the share is taken off, so 60.00 of lines with a share of 6.00 gives 54.00.
    const char* orderSubtotal;
    const char* backOrderSubtotal;
};

// The order's share is rounded and the back order gets the rest. For 10.00 over lines of 10.00 and
// 20.00 that is 3.33 and 6.67. For 0.05 over equal lines, 0.025 rounds to 0.03 and leaves 0.02;
// rounding both would hand out 0.06. A removed line does not weigh in: 9.00 * 30 / 90 = 3.00. When
// the line totals add up to zero there is nothing to divide by, and both orders stay as they were.
const std::vector<ShareCase> kShareCases = {
    {"SixtyForty",
     "10.00",
     {{1, "A", "60.00"}},
     {{2, "B", "40.00", true}},
     "6.00",
     "4.00",
     "54.00",
     "36.00"},
    {"ThirdsSumToTheDiscount",
     "10.00",
     {{1, "A", "10.00"}},
     {{2, "B", "10.00"}, {3, "C", "10.00"}},
     "3.33",
     "6.67",
     "6.67",
     "13.33"},
    {"HalfCentsDoNotGainACent",
     "0.05",
     {{1, "A", "1.00"}},
     {{2, "B", "1.00"}},
     "0.03",
     "0.02",
     "0.97",
     "0.98"},
    {"RemovedLinesTakeNoShare",
     "9.00",
     {{1, "A", "30.00"}, {4, "D", "50.00", false, "D"}},
     {{2, "B", "60.00"}},
     "3.00",
     "6.00",
     "27.00",
     "54.00"},
    {"NoLineTotalsChangeNothing", "5.00", {{1, "A", "0.00"}}, {}, "5.00", "5.00", "1.00", "1.00"},
};

TEST_P(OrderSplitTest, DiscountSharesSumToTheDiscount) {
    for (const ShareCase& c : kShareCases) {
        clearAll();
        // A subtotal of 1.00 fits none of the computed results, so it shows whether the order was
        // rewritten. No `standOn` is needed, as the share finds both orders by number.
        addOrder(
            {.ordernum = 10,
             .more = {{"odr_disc", Value(money(c.discount))}, {"subtotal", Value(money("1.00"))}},
             .lines = c.orderLines});
        addOrder(
            {.ordernum = 1'010'000'010,
             .backodrnum = 10,
             .type = "B",
             .more = {{"odr_disc", Value(money(c.discount))}, {"subtotal", Value(money("1.00"))}},
             .lines = c.backOrderLines});
        OrderState order(session());
        order.set("ordernum", Value(int64_t{1'010'000'010}));
        EXPECT_EQ(order_entry::SplitOdrDisc(session(), order, 10, 1'010'000'010), 0) << c.name;
        auto orders = data().open(*m_registry.find("orders"), "orders");
        orders->goTop();
        EXPECT_EQ(orders->get("odr_disc").decimal(), money(c.orderShare)) << c.name;
        EXPECT_EQ(orders->get("subtotal").decimal(), money(c.orderSubtotal)) << c.name;
        // Kept before the skip, because afterwards the handle stands on the back order, which was
        // stored second.
        const Decimal orderShare = orders->get("odr_disc").decimal();
        orders->skip();
        EXPECT_EQ(orders->get("odr_disc").decimal(), money(c.backOrderShare)) << c.name;
        EXPECT_EQ(orders->get("subtotal").decimal(), money(c.backOrderSubtotal)) << c.name;
        // With no line totals both orders keep the full 5.00, so the shares add up to 10.00 and
        // the sum rule does not apply. Elsewhere no tax or shipping is seeded, which makes the
        // total equal to the subtotal.
        if (c.name != "NoLineTotalsChangeNothing") {
            EXPECT_EQ(orderShare + orders->get("odr_disc").decimal(), money(c.discount)) << c.name;
            EXPECT_EQ(order.number("odr_disc"), money(c.backOrderShare)) << c.name;
            EXPECT_EQ(orders->get("odr_total").decimal(), money(c.backOrderSubtotal)) << c.name;
        }
    }
}

// A zero number, or the same number twice, is refused with -1. A main order that is not stored is
// no error: the result is 0, and the back order keeps its whole 2.00 instead of taking a share.
TEST_P(OrderSplitTest, SharingRefusesWrongNumbersAndSkipsMissingOrders) {
    OrderState order(session());
    EXPECT_EQ(order_entry::SplitOdrDisc(session(), order, 0, 5), -1);
    EXPECT_EQ(ui().lastMessage(), "Invalid parameter(s).  SplitOdrDisc");
    EXPECT_EQ(order_entry::SplitOdrDisc(session(), order, 5, 5), -1);
    addOrder({.ordernum = 1'010'000'011,
              .backodrnum = 11,
              .type = "B",
              .more = {{"odr_disc", Value(money("2.00"))}},
              .lines = {{1, "A", "4.00"}}});
    const std::vector<std::string> before = orderRows();
    EXPECT_EQ(order_entry::SplitOdrDisc(session(), order, 11, 1'010'000'011), 0);
    EXPECT_EQ(orderRows(), before);
}

/// The split's tax over a working copy: kind, rate, discount, no-tax flag, lines, tax.
struct TaxCase {
    std::string name;
    std::string type;
    const char* rate;
    const char* discount;
    // When set, the tax already on the order is kept rather than worked out.
    bool notaxcalc;
    std::vector<Line> lines;
    const char* tax;
    const char* subtotal;
};

// Tax is the rate on taxable lines less the discount: (25.00 - 3.00) * 7 percent = 1.54, and with
// both signs turned on a refund -1.54. A sale of 10.00 less 15.00 has subtotal -5.00 but tax 0.00,
// not -0.35. An untaxed line counts for the subtotal only, giving 30.00 with tax on 10.00.
// Back-ordered lines count only on type "B": the same two lines give 10.00 on "S" and 30.00 on
// "B".
const std::vector<TaxCase> kTaxCases = {
    {"RefundTaxTakesTheDiscountOff",
     "R",
     "7",
     "-3.00",
     false,
     {{1, "A", "-25.00"}},
     "-1.54",
     "-22.00"},
    {"SaleTaxLessTheDiscount", "S", "7", "3.00", false, {{1, "A", "25.00"}}, "1.54", "22.00"},
    {"SaleNeverTaxedBelowNothing", "S", "7", "15.00", false, {{1, "A", "10.00"}}, "0.00", "-5.00"},
    {"UntaxedAndRemovedLinesLeftOut",
     "S",
     "10",
     "0",
     false,
     {{1, "A", "10.00"}, {2, "B", "20.00", false, "", false}, {3, "C", "40.00", false, "D"}},
     "1.00",
     "30.00"},
    {"BackOrderedLinesOnlyOnABackOrder",
     "S",
     "10",
     "0",
     false,
     {{1, "A", "10.00"}, {2, "B", "20.00", true}},
     "1.00",
     "10.00"},
    {"BackOrderCountsItsBackOrderedLines",
     "B",
     "10",
     "0",
     false,
     {{1, "A", "10.00"}, {2, "B", "20.00", true}},
     "3.00",
     "30.00"},
    {"ZeroValueOrderHasNoSubtotal", "Z", "0", "0", false, {{1, "A", "10.00"}}, "0.00", "0.00"},
    {"NoTaxCalcKeepsTheTax", "S", "7", "0", true, {{1, "A", "10.00"}}, "9.99", "10.00"},
};

// Works on a line table and a working copy alone; no order is stored.
TEST_P(OrderSplitTest, SplitTotalsFollowTheRules) {
    for (const TaxCase& c : kTaxCases) {
        auto lines = platform::WorkTable::create(
            session().store().work(),
            session().store().registry().layout(order_entry::kLinesWorkTable), "tax_lines");
        for (const Line& line : c.lines) {
            platform::Record row(lines->schema());
            row.set("item", Value(line.item));
            row.set("it_total", Value(money(line.total)));
            row.set("backorderd", Value(line.backorderd));
            row.set("it_status", Value(line.status));
            row.set("taxable", Value(line.taxable));
            (void)lines->append(row);
        }
        OrderState order(session());
        order.set("odr_type", Value(c.type));
        order.set("taxrate", Value(money(c.rate)));
        order.set("odr_disc", Value(money(c.discount)));
        order.set("notaxcalc", Value(c.notaxcalc));
        // A starting tax that fits none of the computed results: it must survive when `notaxcalc`
        // is set and be replaced otherwise.
        order.set("tax", Value(money("9.99")));
        order.set("shipping", Value(money("1.005")));
        // The total comes last because it is given no lines and adds up the subtotal and tax that
        // the two calls before it left in `order`.
        EXPECT_EQ(order_entry::OdrSubTotal(session(), order, *lines), 0);
        EXPECT_EQ(order_entry::OdrTax(session(), order, *lines), 0);
        EXPECT_EQ(order_entry::OdrTotal(session(), order), 0);
        EXPECT_EQ(order.number("tax"), money(c.tax)) << c.name;
        EXPECT_EQ(order.number("subtotal"), money(c.subtotal)) << c.name;
        // Shipping has a third decimal to exercise the rounding. It is read back from the order,
        // so the expected sum uses the value the order really holds, and only the sum is rounded.
        EXPECT_EQ(order.number("odr_total"),
                  (money(c.subtotal) + money(c.tax) + order.number("shipping")).round(2))
            << c.name;
    }
}

// Parameterised tests run only once they are instantiated; this line supplies the engines, and a
// new `TEST_P` on this fixture is picked up by it as well.
QUORVANE_INSTANTIATE_ENGINES(OrderSplitTest);

}  // namespace
}  // namespace quorvane::testing
