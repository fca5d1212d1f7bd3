/*
 * Checks the order history form, its loader and its status rule against a seeded store of live and
 * archived orders. SetUp writes the rows, a test starts a session, and building an OrderHistory or
 * calling LoadOrders then reads one customer's orders. The chosen order is read back from the
 * custords area, while the memvars odrselexitpressed and autoexit tell the caller how the form was
 * left. The archived and shipped boxes are saved in the user's login row, so one history affects
 * the next. Forms opened through order_history need their script queued before the call.
 */
#include "order_dialogs/order_history.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "maintenance/archive_years.h"
#include "order_dialogs/order_dialogs_modules.h"
#include "order_entry/order_fixture.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::order_dialogs {
namespace {

using platform::Date;
using platform::Value;
using testing::kPlainCustomer;
using testing::kTaxExemptCustomer;
using Fields = std::vector<std::pair<std::string, Value>>;
using Strings = std::vector<std::string>;

// Joins a bare file name to the directory held in the macro, for the expected file and for the
// actual text written next to it.
std::string dataFile(const std::string& name) {
    return (std::filesystem::path(QUORVANE_ORDER_DIALOGS_TEST_DATA) / name).string();
}

/// Customer 1's orders: every status word, sub-orders of two main orders, an empty parent,
/// and archived orders of 2023 and 2022 (2021 is listed without tables). Customer 2 has one
/// order of its own. Today is 03/05/2024.
class OrderHistoryTest : public testing::OrderFixtureTest {
protected:
    // The base set-up runs first because the helpers below work on its store. Both tables are then
    // emptied, so that counts such as the 13 live lines rest only on the rows added here.
    void SetUp() override {
        OrderFixtureTest::SetUp();
        for (const char* table : {"orders", "ordrhist"}) {
            emptyTable(table);
        }
        const Date march1(2024, 3, 1);
        order(1000010, {{"processed", yes()}, {"odr_total", money("1234.50")}});
        // A sub-order's number holds two parts: divided by 10,000,000, 2011000010 gives 201 and
        // leaves the base number 1000010. The back orders below give 101 and 102 with the same
        // base, and a plain number such as 1000009 gives 0.
        order(2011000010, {{"odr_type", text("R")},
                           {"processed", yes()},
                           {"settled", yes()},
                           {"odr_total", money("-25.00")}});
        order(1011000010, {{"odr_type", text("B")}, {"odr_total", money("12.00")}});
        order(1021000010, {{"odr_type", text("B")},
                           {"fxshipdate", Value(Date(2024, 3, 4))},
                           {"shiptrack", text("1Z999AA10123456784")},
                           {"processed", yes()}});
        order(1000009, {{"odr_status", text("D")}, {"odr_total", money("5.00")}});
        order(1000008, {{"odr_type", text("E")}, {"odr_status", text("E")}});
        order(1000012, {{"pending", yes()}, {"odr_total", money("99999.99")}});
        // Shipped on March 2 but held until April 1. The hold rule stands before the shipping
        // rule, so on March 5 the word is ON HOLD.
        order(1000006, {{"holduntil", Value(Date(2024, 4, 1))},
                        {"fxshipdate", Value(Date(2024, 3, 2))},
                        {"processed", yes()}});
        // The processed flag on this row and the next two has to lose, because the completed,
        // exported and printed rules come before it.
        order(1000005, {{"completed", yes()}, {"processed", yes()}});
        order(1000004, {{"exp_batch", whole(12)}, {"processed", yes()}});
        order(1000003, {{"psprtdate", Value(march1)}, {"processed", yes()}});
        order(1000002, {{"odr_status", text("X")}});
        order(1000001, {{"shiptrack", text("TRACK-1")}, {"odr_total", money("0.00")}});
        // The other customer's order is numbered between 1000010 and 1000012, so a lost customer
        // filter would show up near the top of the list.
        order(1000011, {{"custnum", whole(kTaxExemptCustomer)}});

        // The years are added as 2022, 2023, 2021. A loader that simply followed row order would
        // put 800001 ahead of 900005 and fail the expected order.
        appendRow(data(), "ordrhist", {{"year", Value(2022)}, {"dirname", Value("2022")}});
        appendRow(data(), "ordrhist", {{"year", Value(2023)}, {"dirname", Value("2023")}});
        appendRow(data(), "ordrhist", {{"year", Value(2021)}, {"dirname", Value("2021")}});
        archived(2023, 900005, {});
        archived(2023, 1010900005, {{"odr_type", text("B")}});
        archived(2023, 900004, {{"fxshipdate", Value(Date(2023, 6, 1))}});
        archived(2022, 800001, {{"processed", yes()}, {"odr_total", money("10.00")}});
        archived(2022, 800002, {{"custnum", whole(kTaxExemptCustomer)}});
    }

    void order(int64_t ordernum, const Fields& more) {
        appendRow(data(), "orders", withDefaults(ordernum, more));
    }

    // Takes the fields by value because it adds the archive date to them: January 15 of the
    // following year, so a 2023 order is archived on 2024-01-15.
    void archived(int year, int64_t ordernum, Fields more) {
        platform::Database& folder = *store().yearFolder("maindata", year);
        for (const char* table : {"orders", "items", "payments"}) {
            // A year's three tables are made when its first order is added. 2021 gets no order
            // here, so this helper never makes tables for it although ordrhist lists the year.
            if (!folder.hasTable(*m_registry.find(table))) {
                folder.createTable(*m_registry.find(table));
            }
        }
        more.push_back({"archdate", Value(Date(year + 1, 1, 15))});
        appendRow(folder, "orders", withDefaults(ordernum, more));
    }

    // Lays the given fields over a plain active order. A name that is already present is replaced
    // in place, so a row never names a column twice and the last value given for a name wins.
    static Fields withDefaults(int64_t ordernum, const Fields& more) {
        // Numbers from 1,000,000,000 up default to type B, so a refund must pass R itself. The day
        // is the number modulo 28 plus 1, which stays within 1 to 28 and is valid in February:
        // 1000010 leaves 18 and gets the 19th.
        Fields fields = {{"ordernum", whole(ordernum)},
                         {"custnum", whole(kPlainCustomer)},
                         {"odr_type", text(ordernum >= 1'000'000'000 ? "B" : "S")},
                         {"odr_status", text("A")},
                         {"odr_date", Value(Date(2024, 2, static_cast<int>(ordernum % 28) + 1))},
                         {"odr_total", money("42.00")}};
        for (const auto& field : more) {
            bool replaced = false;
            for (auto& existing : fields) {
                if (existing.first == field.first) {
                    existing.second = field.second;
                    replaced = true;
                }
            }
            if (!replaced) {
                fields.push_back(field);
            }
        }
        return fields;
    }

    /// The shown lines, each closed by "|" so that blanks at the end are seen.
    static std::string block(const std::string& title, const OrderHistory& history) {
        std::string out = "== " + title + "\n";
        for (const std::string& line : history.lines()) {
            out += line + "|\n";
        }
        return out;
    }

    // Reads JOE's row whoever the session's lastid names, which lets a test prove that another
    // user's form left it alone.
    bool storedLogin(const char* field) { return platform::logicalOf(loginField("JOE", field)); }
};

// One form goes through six filter states, and the joined blocks are compared as one text, so the
// order of the blocks is part of the golden file.
TEST_P(OrderHistoryTest, TheLinesOfEveryFilterMatchTheGoldenFile) {
    core::Session& s = startSession();
    std::string actual;
    {
        OrderHistory history(s, kPlainCustomer);
        actual += block("no box ticked", history);
        history.setShowshipped(true);
        actual += block("shipped orders", history);
        // Boxes keep their state from block to block. Shipped is still ticked here and is cleared
        // for the block after, so moving a setter changes the meaning of the blocks that follow.
        history.setUnprocessedonly(true);
        actual += block("unprocessed only, shipped ticked", history);
        history.setShowshipped(false);
        actual += block("unprocessed only", history);
        history.setUnprocessedonly(false);
        history.setInclarchived(true);
        actual += block("archived orders", history);
        history.setShowshipped(true);
        actual += block("archived and shipped orders", history);
    }
    std::ifstream in(dataFile("order_history_lines.expected"), std::ios::binary);
    std::stringstream expected;
    // A missing golden file leaves this stream empty. The comparison then fails and the full
    // actual text is written out, which also serves to create the file the first time.
    expected << in.rdbuf();
    if (expected.str() != actual) {
        std::ofstream(dataFile("order_history_lines.actual"), std::ios::binary) << actual;
    }
    EXPECT_EQ(expected.str(), actual);
    finish();
}

// The expected rows sort by base number downwards and by sub number upwards: 1011000010 is larger
// than 1000012, yet it follows 1000010 because its base is 1000010.
TEST_P(OrderHistoryTest, MainOrdersComeByBaseNumberEachFollowedByItsBackOrdersAndRefunds) {
    core::Session& s = startSession();
    (void)LoadOrders(s, kPlainCustomer, true);
    // The loader leaves its result in this area, so it has to run before the area is looked up and
    // walked.
    platform::Table& custords = *s.area(kCustordsAlias);
    std::vector<std::string> rows;
    for (custords.goTop(); !custords.eof(); custords.skip()) {
        rows.push_back(std::to_string(custords.get("ordernum").integer()) + " " +
                       std::to_string(custords.get("odr").integer()) + "/" +
                       std::to_string(custords.get("sub").integer()) +
                       (custords.get("archived").logical() ? " archived" : ""));
    }
    EXPECT_EQ(rows, (Strings{"1000012 1000012/0", "1000010 1000010/0", "1011000010 1000010/101",
                             "1021000010 1000010/102", "2011000010 1000010/201",
                             "1000009 1000009/0", "1000008 1000008/0", "1000006 1000006/0",
                             "1000005 1000005/0", "1000004 1000004/0", "1000003 1000003/0",
                             "1000002 1000002/0", "1000001 1000001/0", "900005 900005/0 archived",
                             "1010900005 900005/101 archived", "900004 900004/0 archived",
                             "800001 800001/0 archived"}));
    finish();
}

// The fields are laid over the plain active order of withDefaults, so a case names only what
// differs from it.
struct StatusCase {
    const char* name;
    Fields fields;
    const char* word;
};

// Pins the order of the rules: archived, cancelled, pending, held, empty, completed, shipped,
// exported, printed, settled, processed, active, with UNKNOWN for another status letter. Many
// cases satisfy two rules at once, so swapping those rules in l_order_status changes the word.
TEST_P(OrderHistoryTest, TheStatusWordTakesTheFirstRuleThatHolds) {
    // A fixed date makes the hold edge testable: a hold until March 6 still counts on March 5,
    // while a hold until March 5 itself has run out and the row falls through to PROCESSED.
    const Date today(2024, 3, 5);
    const std::vector<StatusCase> cases = {
        {"archived and cancelled",
         {{"archdate", Value(Date(2024, 1, 1))}, {"odr_status", text("D")}},
         "ARCHIVED"},
        {"cancelled and pending", {{"odr_status", text("D")}, {"pending", yes()}}, "CANCELLED"},
        {"pending on hold",
         {{"pending", yes()}, {"holduntil", Value(Date(2024, 4, 1))}},
         "PENDING"},
        {"held and shipped",
         {{"holduntil", Value(Date(2024, 3, 6))}, {"fxshipdate", Value(today)}},
         "ON HOLD"},
        {"held until today", {{"holduntil", Value(today)}, {"processed", yes()}}, "PROCESSED"},
        {"empty status", {{"odr_status", text("E")}, {"completed", yes()}}, ""},
        {"empty type", {{"odr_type", text("E")}, {"processed", yes()}}, ""},
        {"completed and shipped", {{"completed", yes()}, {"shiptrack", text("T")}}, "COMPLETED"},
        {"tracking only", {{"shiptrack", text("T")}, {"exp_batch", whole(3)}}, "SHIPPED"},
        {"exported and printed",
         {{"exp_batch", whole(3)}, {"psprtdate", Value(today)}},
         "EXPORTED"},
        {"printed and settled", {{"psprtdate", Value(today)}, {"settled", yes()}}, "PRINTED"},
        {"packing slip only", {{"packslpdt", Value(platform::DateTime(today, 9, 0, 0))}}, "ACTIVE"},
        {"settled", {{"settled", yes()}, {"processed", yes()}}, "SETTLED"},
        {"processed", {{"processed", yes()}}, "PROCESSED"},
        {"active", {}, "ACTIVE"},
        {"other status", {{"odr_status", text("Q")}}, "UNKNOWN"},
    };
    for (const StatusCase& c : cases) {
        // The record is built from the table definition and never stored, so the rule is tested
        // without the loader or a session.
        platform::Record row(*m_registry.find("orders"));
        for (const auto& [field, value] : withDefaults(1000001, c.fields)) {
            row.set(field, value);
        }
        EXPECT_EQ(l_order_status(row, today), c.word) << c.name;
    }
}

TEST_P(OrderHistoryTest, TheArchivedAndShippedBoxesStandForTheUsersNextHistory) {
    core::Session& s = startSession();
    {
        OrderHistory history(s, kPlainCustomer);
        EXPECT_FALSE(history.filters().inclarchived);
        history.setInclarchived(true);
        history.setShowshipped(true);
        // Ticked as well, to show below that this box is not carried over to the next history.
        history.setUnprocessedonly(true);
    }
    EXPECT_TRUE(storedLogin("showarch"));
    EXPECT_TRUE(storedLogin("shwshipped"));
    // Drops the notices of the first history, so that the waits gathered below come only from
    // building the second.
    ui().clear();
    OrderHistory again(s, kPlainCustomer);
    // Each load says what it reads, and the notice is gone when the list is there.
    std::vector<std::string> waits;
    for (const platform::ShownEntry& entry : ui().shown()) {
        if (entry.kind == platform::ShownKind::Wait) {
            waits.push_back(entry.text);
        }
    }
    EXPECT_EQ(waits, (std::vector<std::string>{std::string(kLoadingOrdersText),
                                               std::string(kLoadingArchivedOrdersText)}));
    EXPECT_FALSE(ui().currentWait().has_value());
    EXPECT_TRUE(again.filters().inclarchived);
    EXPECT_TRUE(again.filters().showshipped);
    EXPECT_FALSE(again.filters().unprocessedonly);
    EXPECT_NE(std::find_if(again.lines().begin(), again.lines().end(),
                           [](const std::string& line) {
                               return line.find("ARCHIVED") != std::string::npos;
                           }),
              again.lines().end());
    // Unticking is saved at once, while the form is still open, so the field can be checked right
    // here.
    again.setShowshipped(false);
    EXPECT_FALSE(storedLogin("shwshipped"));
    finish();
}

TEST_P(OrderHistoryTest, AUserWithoutALoginRowStartsClearedAndStoresNothing) {
    setLoginFields({{"showarch", yes()}, {"shwshipped", yes()}});
    core::Session& s = startSession();
    // From here the session names a user without a login row, while JOE's row still holds both
    // boxes ticked.
    s.login.lastid = "ZZZ";
    OrderHistory history(s, kPlainCustomer);
    EXPECT_FALSE(history.filters().inclarchived);
    EXPECT_FALSE(history.filters().showshipped);
    // Setting the boxes to false is the telling value: if the form saved to JOE's row, his two
    // true fields would turn false and the checks below would fail.
    history.setShowshipped(false);
    history.setInclarchived(false);
    EXPECT_TRUE(storedLogin("showarch"));
    EXPECT_TRUE(storedLogin("shwshipped"));
    finish();
}

TEST_P(OrderHistoryTest, AMissingYearListShowsItsErrorAndListsTheLiveOrders) {
    platform::Database& db = data();
    const std::string physical = db.physicalName(*m_registry.find("ordrhist"));
    // The year list is stored as a view plus a table named after it with "__all" added. Both go,
    // the view first.
    db.connection().exec("DROP VIEW " + db.qualified(physical));
    db.connection().exec("DROP TABLE " + db.qualified(physical + "__all"));
    setLoginFields({{"showarch", yes()}, {"shwshipped", yes()}});
    core::Session& s = startSession();
    OrderHistory history(s, kPlainCustomer);
    EXPECT_EQ(ui().messages(platform::MessageKind::Message),
              Strings{std::string(maintenance::kOrdrhistMissingText)});
    // Thirteen is the customer's live orders, shipped ones included because that box was stored as
    // ticked. Reading the archives would add four more and give 17.
    EXPECT_EQ(history.lines().size(), 13U);
    finish();
}

TEST_P(OrderHistoryTest, AChoiceLeavesTheListOnTheOrderAndTheExitSaysNoChoice) {
    core::Session& s = startSession();
    registerOrderDialogModules(s.modules);
    // The module is run without arguments, so the customer has to reach it through this memvar.
    s.setMemvar("custnum", Value(kPlainCustomer));
    s.setMemvar("autoexit", Value(true));
    s.setMemvar("odrselexitpressed", Value(false));
    screens().expectForm<OrderHistory>([](OrderHistory& history) {
        // The highlight below is counted from 0 and needs a third line. A failed ASSERT leaves
        // only this lambda, and the expectations after the run would then fail too.
        ASSERT_GE(history.lines().size(), 3U);
        history.highlight(2);
        history.choose();
    });
    EXPECT_TRUE(s.modules.run(s, "order_history"));
    // The area has to outlive the form, because the caller learns which order was chosen from the
    // row it stands on.
    ASSERT_NE(s.area(kCustordsAlias), nullptr);
    EXPECT_EQ(s.area(kCustordsAlias)->get("ordernum").integer(), 1011000010);
    EXPECT_FALSE(s.memvar("odrselexitpressed")->logical());
    EXPECT_TRUE(s.memvar("autoexit")->logical());

    // A double click on a line chooses it, whatever line was highlighted.
    screens().expectForm<OrderHistory>([](OrderHistory& history) { history.choose(0); });
    EXPECT_TRUE(order_history(s, kPlainCustomer));
    EXPECT_EQ(s.area(kCustordsAlias)->get("ordernum").integer(), 1000012);

    screens().expectForm<OrderHistory>([](OrderHistory& history) { history.exitButton(); });
    EXPECT_FALSE(order_history(s, kPlainCustomer));
    EXPECT_TRUE(s.memvar("odrselexitpressed")->logical());
    EXPECT_FALSE(s.memvar("autoexit")->logical());

    // The close box does what the exit button does.
    s.setMemvar("autoexit", Value(true));
    // Both memvars go back to their starting values, since the exit above left them just as the
    // checks below expect and they would pass on old values.
    s.setMemvar("odrselexitpressed", Value(false));
    screens().expectForm<OrderHistory>([](OrderHistory&) {});
    EXPECT_FALSE(order_history(s, kPlainCustomer));
    EXPECT_TRUE(s.memvar("odrselexitpressed")->logical());
    EXPECT_FALSE(s.memvar("autoexit")->logical());
    finish();
}

TEST_P(OrderHistoryTest, AnEmptyListIsLeftOnlyByTheExit) {
    core::Session& s = startSession();
    OrderHistory history(s, testing::kBusinessCustomer);
    EXPECT_TRUE(history.lines().empty());
    EXPECT_EQ(history.current(), -1);
    // With no current line there is nothing to choose, so the form stays open and reports no
    // choice.
    history.choose();
    EXPECT_FALSE(history.closed());
    EXPECT_FALSE(history.chosen());
    history.exitButton();
    EXPECT_TRUE(history.closed());
    finish();
}

// TEST_P bodies run only for the parameters an instantiation supplies, so without this line none
// of the tests above would run.
QUORVANE_INSTANTIATE_ENGINES(OrderHistoryTest);

}  // namespace
}  // namespace quorvane::order_dialogs
