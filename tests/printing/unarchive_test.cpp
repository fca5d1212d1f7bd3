#include "printing/unarchive.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "support/child_processes.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::printing {
namespace {

using platform::Date;
using platform::DateTime;
using platform::Value;
using Strings = std::vector<std::string>;
using Numbers = std::set<int64_t>;

/// A row of the customer's order list.
struct ListRow {
    int64_t ordernum;
    int64_t paynum;
    const char* origodr;
    Date odrDate;
    bool archived;
};

const Date k2019(2019, 5, 1);
const Date k2018(2018, 5, 1);
const Date k2020(2020, 5, 1);

/// The customer's order list of every case.
const std::vector<ListRow> kList = {
    // A main order with a back order and a refund, no payment.
    {1000001, 0, "1000001", k2019, true},
    {101000001, 0, "1000001", k2019, true},
    {201000001, 0, "1000001", k2019, true},
    // One payment over three orders.
    {1000002, 55, "1000002", k2019, true},
    {1000003, 55, "1000003", k2019, true},
    {1000004, 55, "1000004", k2019, true},
    // A back order whose payment does not cover its main order.
    {1000005, 65, "1000005", k2019, true},
    {101000005, 66, "1000005", k2019, true},
    // A live main order with an archived back order.
    {1000006, 0, "1000006", k2019, false},
    {101000006, 0, "1000006", k2019, true},
    // A back order whose main order is not in the list.
    {101000007, 0, "1000007", k2019, true},
    // A live order of a listed year whose tables are missing.
    {1000008, 0, "1000008", k2020, false},
    // Archived in a year the data set does not list, in a listed year without its tables,
    // and listed archived but missing from the year's orders.
    {1000009, 0, "1000009", k2018, true},
    {1000010, 0, "1000010", k2020, true},
    {1000011, 0, "1000011", k2019, true},
};

/// The 2019 archive: orders, their lines (item number and order) and payments.
const std::vector<int64_t> kArchivedOrders = {1000001, 101000001, 201000001, 1000002,   1000003,
                                              1000004, 1000005,   101000005, 101000006, 101000007};
const std::vector<std::pair<int64_t, int64_t>> kArchivedLines = {
    {9001, 1000001}, {9011, 101000001}, {9002, 201000001}, {9004, 1000002},
    {9003, 1000003}, {9005, 1000004},   {9006, 101000006}, {9007, 101000007}};
const std::vector<int64_t> kArchivedPayments = {55, 65, 66};
/// What is live already: two orders, a line of an archived order (the copy of it a move
/// must not append again) and the line of the live order.
const std::vector<int64_t> kLiveOrders = {1000006, 1000008};
const std::vector<std::pair<int64_t, int64_t>> kLiveLines = {{9003, 1000003}, {9060, 1000006}};

std::string lineText(int64_t itemnum, int64_t ordernum) {
    return std::to_string(itemnum) + "/" + std::to_string(ordernum);
}

/// The stored rows as a test compares them.
struct State {
    Numbers liveOrders, archivedOrders, deletedOrders, livePayments, archivedPayments, listArchived;
    Strings liveLines, archivedLines;  // sorted, duplicates kept
    friend bool operator==(const State&, const State&) = default;
};

void PrintTo(const State& s, std::ostream* os) {
    auto numbers = [&](const char* name, const auto& n) {
        *os << name << ":";
        for (int64_t v : n) {
            *os << " " << v;
        }
        *os << "\n";
    };
    auto texts = [&](const char* name, const Strings& n) {
        *os << name << ":";
        for (const std::string& v : n) {
            *os << " " << v;
        }
        *os << "\n";
    };
    numbers("live orders", s.liveOrders);
    numbers("archived orders", s.archivedOrders);
    numbers("deleted archived orders", s.deletedOrders);
    numbers("live payments", s.livePayments);
    numbers("archived payments", s.archivedPayments);
    numbers("listed archived", s.listArchived);
    texts("live lines", s.liveLines);
    texts("archived lines", s.archivedLines);
}

class UnArchiveTest : public testing::DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        plant();
    }

    platform::Database& year2019() { return *store().yearFolder("maindata", 2019); }

    void emptyYearTable(const char* table) {
        platform::Database& db = year2019();
        db.connection().exec("DELETE FROM " +
                             db.qualified(db.physicalName(*m_registry.find(table)) + "__all"));
    }

    /// The live tables, the 2019 archive and the years listed as every case starts.
    void plant() {
        for (const char* table : {"orders", "items", "payments", "ordrhist"}) {
            emptyTable(table);
        }
        for (const char* table : {"orders", "items", "payments"}) {
            if (!year2019().hasTable(*m_registry.find(table))) {
                year2019().createTable(*m_registry.find(table));
            }
            emptyYearTable(table);
        }
        appendRow(data(), "ordrhist", {{"year", Value(2019)}, {"dirname", Value("2019")}});
        appendRow(data(), "ordrhist", {{"year", Value(2020)}, {"dirname", Value("2020")}});
        for (int64_t o : kArchivedOrders) {
            appendRow(year2019(), "orders",
                      {{"ordernum", Value(o)},
                       {"odrstatus", Value(o == 1000001 ? "Entered 05/01/2019  " : "")},
                       {"archdate", Value(Date(2020, 1, 15))}});
        }
        for (const auto& [itemnum, ordernum] : kArchivedLines) {
            appendRow(year2019(), "items",
                      {{"itemnum", Value(itemnum)}, {"ordernum", Value(ordernum)}});
        }
        for (int64_t p : kArchivedPayments) {
            appendRow(year2019(), "payments", {{"paynum", Value(p)}});
        }
        for (int64_t o : kLiveOrders) {
            appendRow(data(), "orders",
                      {{"ordernum", Value(o)}, {"odrstatus", Value("Live note")}});
        }
        for (const auto& [itemnum, ordernum] : kLiveLines) {
            appendRow(data(), "items",
                      {{"itemnum", Value(itemnum)}, {"ordernum", Value(ordernum)}});
        }
    }

    /// A session of user JOE on the data set with the customer's order list `COrdsTmp`
    /// standing on `current`.
    core::Session& listSession(int64_t current) {
        core::Session& s = begin();
        s.login.lastid = "JOE";
        fillList(s, current);
        return s;
    }

    static platform::Table& fillList(core::Session& s, int64_t current) {
        auto list = platform::WorkTable::create(
            s.store().work(), s.store().registry().layout("COrdsTmp"), "COrdsTmp");
        for (const ListRow& r : kList) {
            platform::Record row(list->schema());
            row.set("ordernum", Value(r.ordernum));
            row.set("paynum", Value(r.paynum));
            row.set("origodr", Value(r.origodr));
            row.set("odr_date", Value(r.odrDate));
            row.set("archived", Value(r.archived));
            (void)list->append(row);
        }
        platform::Table& t = s.addArea(std::move(list));
        EXPECT_TRUE(t.setOrder("ordernum"));
        EXPECT_TRUE(t.seek(Value(current), platform::SeekMode::Exact));
        return t;
    }

    platform::Table& list(core::Session& s) { return *s.area("COrdsTmp"); }

    /// The stored rows; `s` gives the order list (none when null).
    State state(core::Session* s) {
        State out;
        auto read = [&](platform::Database& db, const char* table, auto&& each) {
            auto t = db.open(*m_registry.find(table), std::string(table) + "_state");
            t->setShowDeleted(true);
            for (t->goTop(); !t->eof(); t->skip()) {
                each(*t);
            }
        };
        read(data(), "orders", [&](platform::Table& t) {
            EXPECT_FALSE(t.deleted());
            out.liveOrders.insert(t.get("ordernum").integer());
        });
        read(year2019(), "orders", [&](platform::Table& t) {
            (t.deleted() ? out.deletedOrders : out.archivedOrders)
                .insert(t.get("ordernum").integer());
        });
        read(data(), "items", [&](platform::Table& t) {
            out.liveLines.push_back(
                lineText(t.get("itemnum").integer(), t.get("ordernum").integer()));
        });
        read(year2019(), "items", [&](platform::Table& t) {
            if (!t.deleted()) {
                out.archivedLines.push_back(
                    lineText(t.get("itemnum").integer(), t.get("ordernum").integer()));
            }
        });
        read(data(), "payments",
             [&](platform::Table& t) { out.livePayments.insert(t.get("paynum").integer()); });
        read(year2019(), "payments", [&](platform::Table& t) {
            if (!t.deleted()) {
                out.archivedPayments.insert(t.get("paynum").integer());
            }
        });
        std::sort(out.liveLines.begin(), out.liveLines.end());
        std::sort(out.archivedLines.begin(), out.archivedLines.end());
        if (s != nullptr) {
            platform::Table& l = list(*s);
            const platform::Table::Position at = l.position();
            for (l.goTop(); !l.eof(); l.skip()) {
                if (l.get("archived").logical()) {
                    out.listArchived.insert(l.get("ordernum").integer());
                }
            }
            l.restore(at);
        }
        return out;
    }

    /// `before` after the orders, lines and payment named have moved from the archive.
    static State moved(State before, const Numbers& orders, const Numbers& listed,
                       int64_t payment) {
        for (int64_t o : orders) {
            before.archivedOrders.erase(o);
            before.deletedOrders.insert(o);
            if (!before.liveOrders.contains(o)) {
                before.liveOrders.insert(o);
            }
        }
        for (int64_t o : listed) {
            before.listArchived.erase(o);
        }
        for (const auto& [itemnum, ordernum] : kArchivedLines) {
            if (listed.contains(ordernum)) {
                const std::string line = lineText(itemnum, ordernum);
                std::erase(before.archivedLines, line);
                if (std::find(before.liveLines.begin(), before.liveLines.end(), line) ==
                    before.liveLines.end()) {
                    before.liveLines.push_back(line);
                }
            }
        }
        std::sort(before.liveLines.begin(), before.liveLines.end());
        if (payment > 0) {
            before.archivedPayments.erase(payment);
            if (!before.livePayments.contains(payment)) {
                before.livePayments.insert(payment);
            }
        }
        return before;
    }
};

// The groups a call restores: the family without a payment, every order of a payment,
// archived members only.
TEST_P(UnArchiveTest, EachCallRestoresItsWholeGroup) {
    struct Case {
        const char* name;
        int64_t ordernum;
        int64_t paynum;
        Numbers orders;  // moved from the archive
        Numbers listed;  // no longer listed as archived
        int64_t payment;
    };
    const std::vector<Case> cases = {
        {"a refund without payment restores its main order, back order and refund",
         201000001,
         0,
         {1000001, 101000001, 201000001},
         {1000001, 101000001, 201000001},
         0},
        {"a payment over three orders restores all three and the payment; the live copy of a "
         "line is not appended again",
         1000003,
         55,
         {1000002, 1000003, 1000004},
         {1000002, 1000003, 1000004},
         55},
        {"a live member of the family is left as it is",
         101000006,
         0,
         {101000006},
         {1000006, 101000006},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plant();
        core::Session& s = listSession(c.ordernum);
        const State before = state(&s);
        EXPECT_TRUE(UnArchive_Order(s, list(s), c.ordernum, c.paynum));
        EXPECT_EQ(messages(), Strings{});
        EXPECT_EQ(state(&s), moved(before, c.orders, c.listed, c.payment));
        // The list stands where it stood and the memory copy is its row, restored.
        EXPECT_EQ(list(s).get("ordernum").integer(), c.ordernum);
        EXPECT_EQ(list(s).order(), "ordernum");
        ASSERT_NE(s.memvar("ordernum"), nullptr);
        EXPECT_EQ(*s.memvar("ordernum"), Value(c.ordernum));
        EXPECT_EQ(*s.memvar("archived"), Value(false));
        finish();
    }
}

// The history of each restored order ends with the restored-by line of the user and the
// clock; its archive date is emptied. A live member's history is left alone.
TEST_P(UnArchiveTest, RestoredOrdersCarryTheRestoredByLine) {
    core::Session& s = listSession(101000006);
    m_rig->clock.set(DateTime(Date(2024, 3, 5), 14, 7, 9));
    ASSERT_TRUE(UnArchive_Order(s, list(s), 101000006, 0));
    core::Session& t = listSession(1000001);
    m_rig->clock.set(DateTime(Date(2024, 11, 30), 0, 5, 1));
    ASSERT_TRUE(UnArchive_Order(t, list(t), 1000001, 0));
    const std::string night =
        "This order was restored from having been archived by JOE on 11/30/2024 12:05:01 AM";
    const std::vector<std::pair<int64_t, std::string>> want = {
        {1000001, "Entered 05/01/2019\r" + night},
        {101000001, night},
        {201000001, night},
        {1000006, "Live note"},
        {101000006,
         "This order was restored from having been archived by JOE on 03/05/2024 02:07:09 PM"},
    };
    auto orders = data().open(*m_registry.find("orders"), "orders_read");
    ASSERT_TRUE(orders->setOrder("ordernum"));
    for (const auto& [ordernum, history] : want) {
        SCOPED_TRACE(ordernum);
        ASSERT_TRUE(orders->seek(Value(ordernum), platform::SeekMode::Exact));
        EXPECT_EQ(orders->get("odrstatus").text(), history);
        EXPECT_TRUE(orders->get("archdate").date().isEmpty());
    }
}

TEST(UnArchiveLine, TheMomentIsWrittenOnTheTwelveHourClock) {
    struct Case {
        DateTime when;
        const char* want;
    };
    for (const Case& c : {Case{DateTime(Date(2024, 1, 2), 0, 0, 0), "01/02/2024 12:00:00 AM"},
                          Case{DateTime(Date(2024, 1, 2), 11, 59, 59), "01/02/2024 11:59:59 AM"},
                          Case{DateTime(Date(2024, 1, 2), 12, 0, 0), "01/02/2024 12:00:00 PM"},
                          Case{DateTime(Date(2024, 12, 31), 23, 9, 8), "12/31/2024 11:09:08 PM"}}) {
        EXPECT_EQ(
            restoredLine(" QX ", c.when),
            std::string("This order was restored from having been archived by QX on ") + c.want);
    }
}

// Every refusal shows its message and changes nothing, in the live tables, the archive or
// the list.
TEST_P(UnArchiveTest, EachRefusalChangesNothing) {
    struct Case {
        const char* name;
        std::optional<int64_t> ordernum;
        std::optional<int64_t> paynum;
        int64_t current;  // the list's row
        bool dropOrdrhist;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no order number", std::nullopt, 0, 1000001, false,
         "Order no. must be passed to this procedure:  UNARCHIVE_ORDER."},
        {"no payment number", 1000001, std::nullopt, 1000001, false,
         "Order no. must be passed to this procedure:  UNARCHIVE_ORDER."},
        {"no ORDRHIST", 1000001, 0, 1000001, true,
         "Unable to un-archive.  Unable to open ORDRHIST table."},
        {"the main order is not in the list", 101000007, 0, 101000007, false,
         "Unable to un-archive because order # 1000007 was not found."},
        {"the back order's payment does not cover its main order", 101000005, 66, 101000005, false,
         "Unable to un-archive because order # 1000005 was not found."},
        {"the year is not listed", 1000009, 0, 1000009, false,
         "Unable to find the archived data directory for 2018.  Order was not un-archived."},
        {"the order is live (its listed year's missing tables are never looked for)", 1000008, 0,
         1000008, false,
         "Unable to un-archive.  This order no. was found in the un-archived ORDERS table."},
        {"the listed year has no tables", 1000010, 0, 1000010, false,
         "Unable to find the archived order # 1000010 in the archived ORDERS table for the "
         "year:  2020"},
        {"the order is not in its year's orders", 1000011, 0, 1000011, false,
         "Unable to find the archived order # 1000011 in the archived ORDERS table for the "
         "year:  2019"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plant();
        core::Session& s = listSession(c.current);
        const State before = state(&s);
        if (c.dropOrdrhist) {
            platform::Database& db = data();
            const std::string physical = db.physicalName(*m_registry.find("ordrhist"));
            db.connection().exec("DROP VIEW " + db.qualified(physical));
            db.connection().exec("DROP TABLE " + db.qualified(physical + "__all"));
        }
        EXPECT_FALSE(UnArchive_Order(s, list(s), c.ordernum, c.paynum));
        EXPECT_EQ(messages(), Strings{c.message});
        EXPECT_EQ(state(&s), before);
        EXPECT_EQ(list(s).get("ordernum").integer(), c.current);
        finish();
        if (c.dropOrdrhist) {
            data().createTable(*m_registry.find("ordrhist"));
        }
    }
}

// A second call for a group restored already is refused and appends nothing again.
TEST_P(UnArchiveTest, ASecondCallIsRefusedAndAppendsNothing) {
    core::Session& s = listSession(1000002);
    ASSERT_TRUE(UnArchive_Order(s, list(s), 1000002, 55));
    const State after = state(&s);
    core::Session& t = listSession(1000004);
    EXPECT_FALSE(UnArchive_Order(t, list(t), 1000004, 55));
    EXPECT_EQ(messages(),
              Strings{"Unable to un-archive.  This order no. was found in the un-archived ORDERS "
                      "table."});
    State now = state(&t);
    now.listArchived = after.listArchived;  // t's own list still shows its rows archived
    EXPECT_EQ(now, after);
}

// A payment already live is not appended again; its archived copy is marked all the same.
TEST_P(UnArchiveTest, ALivePaymentIsNotAppendedTwice) {
    appendRow(data(), "payments", {{"paynum", Value(55)}});
    core::Session& s = listSession(1000002);
    ASSERT_TRUE(UnArchive_Order(s, list(s), 1000002, 55));
    auto payments = data().open(*m_registry.find("payments"), "payments_read");
    EXPECT_EQ(payments->count(), 1);
    EXPECT_EQ(state(&s).archivedPayments, (Numbers{65, 66}));
}

// A workstation killed at any point of the move leaves the tables as they were; the call
// made again afterwards restores the whole group.
TEST_P(UnArchiveTest, AKillMidMoveLeavesAllOrNothing) {
    const State before = state(nullptr);
    const State after = moved(before, {1000002, 1000003, 1000004}, {1000002, 1000003, 1000004}, 55);
    const std::string datadir = m_config.home.string() + "/data/maindata";
    for (int point = 1; point <= 4; ++point) {
        SCOPED_TRACE(point);
        m_rig = nullptr;
        m_sessions.clear();
        m_store.reset();
        testing::KillPoint kill;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            testing::ChildWorkstation ws(m_registry, m_config, DateTime(Date(2024, 3, 5), 14, 7, 9),
                                         datadir);
            ws.useTempdir();
            ws.session.login.lastid = "JOE";
            platform::Table& l = fillList(ws.session, 1000003);
            UnArchiveHooks hooks;
            // Killed after the first, second or third order is written, or with the
            // payment written too, just before the commit.
            hooks.afterOrder = [&](int64_t, int done) {
                if (done == point) {
                    kill.reached();
                }
            };
            hooks.beforeCommit = [&] {
                if (point == 4) {
                    kill.reached();
                }
            };
            (void)UnArchive_Order(ws.session, l, 1000003, 55, hooks);
            _exit(3);  // never reached: the parent kills the move first
        }
        ASSERT_TRUE(kill.killAt(pid));
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        EXPECT_EQ(state(nullptr), before);
    }
    core::Session& s = listSession(1000003);
    ASSERT_TRUE(UnArchive_Order(s, list(s), 1000003, 55));
    State now = state(nullptr);
    EXPECT_EQ(now, after);
    finish();
}

// Two workstations restoring orders of one payment at once: one moves the group, the other
// is refused as live, and nothing is appended twice.
TEST_P(UnArchiveTest, TwoWorkstationsAtOnceMoveTheGroupOnce) {
    const State before = state(nullptr);
    const std::string live(kUnArchiveLiveText);
    inChildWorkstations(
        2,
        [&](testing::ChildWorkstation& ws, int index) {
            ws.useTempdir();
            ws.session.login.lastid = "JOE";
            const int64_t ordernum = index == 0 ? 1000002 : 1000004;
            platform::Table& l = fillList(ws.session, ordernum);
            if (UnArchive_Order(ws.session, l, ordernum, 55)) {
                return ws.ui.messages(platform::MessageKind::Message).empty() ? 0 : 1;
            }
            return ws.ui.messages(platform::MessageKind::Message) == Strings{live} ? 0 : 2;
        },
        DateTime(Date(2024, 3, 5), 14, 7, 9));
    EXPECT_EQ(state(nullptr),
              moved(before, {1000002, 1000003, 1000004}, {1000002, 1000003, 1000004}, 55));
    auto orders = data().open(*m_registry.find("orders"), "orders_read");
    ASSERT_TRUE(orders->setOrder("ordernum"));
    ASSERT_TRUE(orders->seek(Value(1000003), platform::SeekMode::Exact));
    EXPECT_EQ(orders->get("odrstatus").text(),
              "This order was restored from having been archived by JOE on 03/05/2024 02:07:09 PM")
        << "one restored-by line";
}

// An archived row another session holds stops the move before anything lands.
TEST_P(UnArchiveTest, AnArchivedRowHeldElsewhereMovesNothing) {
    auto holder = secondStore();
    platform::Database& theirs = *holder->yearFolder("maindata", 2019);
    std::unique_ptr<platform::Table> theirItems = theirs.open(*m_registry.find("items"), "items");
    ASSERT_TRUE(theirItems->setOrder("itemnum"));
    ASSERT_TRUE(theirItems->seek(Value(9005), platform::SeekMode::Exact));
    ASSERT_TRUE(theirItems->lock(platform::LockRetry{}));
    core::Session& s = listSession(1000002);
    const State before = state(&s);
    EXPECT_FALSE(UnArchive_Order(s, list(s), 1000002, 55));
    EXPECT_EQ(messages(), Strings{std::string(kUnArchiveBusyText)});
    EXPECT_EQ(state(&s), before);
    theirItems->unlock();
}

// The stock-adjustment stamp of a line: stamped, stamped again (false) with the later time
// and the current quantity, cleared.
TEST_P(UnArchiveTest, TheLineStampIsSetAgainAndCleared) {
    emptyTable("items");
    appendRow(data(), "items",
              {{"itemnum", Value(7001)}, {"ordernum", Value(1000008)}, {"quanto", Value(3)}});
    core::Session& s = begin();
    core::OPENTABLE(s, "items", s.dataSet.datadir, core::ModeClause::SHARED, "itemnum");
    platform::Table* items = s.area("items");
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(items->seek(Value(7001), platform::SeekMode::Exact));
    struct Step {
        const char* name;
        bool add;
        int64_t quanto;  // set on the line before the step
        bool result;
        DateTime stamp;
        int64_t quants;
    };
    const DateTime first(Date(2024, 3, 5), 14, 7, 9);
    const DateTime later(Date(2024, 3, 5), 14, 8, 9);
    const std::vector<Step> steps = {
        {"first stamp", true, 3, true, first, 3},
        {"stamped again", true, 5, false, later, 5},
        {"cleared", false, 5, true, DateTime(), 0},
        {"stamped after clearing", true, 2, true, later, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        m_rig->clock.set(step.stamp.isEmpty() ? later : step.stamp);
        items->replace("quanto", Value(step.quanto));
        const bool result = step.add ? Add_Inv_adj_Dates_from_items(s, 7001)
                                     : Remove_Inv_adj_Dates_from_items(s, 7001);
        EXPECT_EQ(result, step.result);
        auto stored = data().open(*m_registry.find("items"), "items_read");
        stored->goTop();
        EXPECT_EQ(stored->get("inv_adj_dt").dateTime(), step.stamp);
        EXPECT_EQ(stored->get("quants").integer(), step.quants);
        EXPECT_EQ(s.memvar("inv_adj_dt")->dateTime(), step.stamp);
        EXPECT_EQ(s.memvar("quants")->integer(), step.quants);
    }
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(UnArchiveTest);

}  // namespace
}  // namespace quorvane::printing
