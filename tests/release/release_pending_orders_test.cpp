/*
 * Exercises the screen on which pending orders are chosen and released, calling its methods
 * directly without widgets. Each test builds the six-order list, which the screen reads from the
 * session's work area srchtemp, and changes the choice by hand, by payment method, by hold code or
 * by keyed number. The results are compared in three places: the rows the screen displays, the
 * marks in srchtemp, and the orders table as another session reads it. Answers to questions and
 * scripts for forms must be queued before the call that raises them.
 */
#include "release/release_pending_orders.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "release/holdcode_filter.h"
#include "release/pending_fixture.h"
#include "release/release_checks.h"
#include "release/release_modules.h"
#include "release/report_layouts.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::MessageKind;
using release::ReleasePendingOrders;
using release::SelectHoldCodeFilter;
using Numbers = std::vector<int64_t>;
using Texts = std::vector<std::string>;

// Keeps the displayed rows apart from the marks in the list, because the display filter changes
// the first without changing the second.
class ReleasePendingOrdersTest : public PendingOrdersTest {
protected:
    /// The orders shown, in their order.
    static Numbers shown(const ReleasePendingOrders& screen) {
        // Follows the display filter, so with only selected rows displayed this is shorter than
        // the list.
        Numbers numbers;
        for (const release::PendingOrderRow& row : screen.rows()) {
            numbers.push_back(row.ordernum);
        }
        return numbers;
    }
    /// The orders at "Yes" in `srchtemp` itself.
    Numbers chosenInList(core::Session& s) {
        // Reads every row whatever the screen displays. The walk leaves srchtemp at its end, so a
        // screen method called next cannot count on the record position it had before.
        Numbers numbers;
        platform::Table& srchtemp = *s.area("srchtemp");
        for (srchtemp.goTop(); !srchtemp.eof(); srchtemp.skip()) {
            if (platform::rtrim(platform::textOf(srchtemp.get("selected"))) == "Yes") {
                numbers.push_back(srchtemp.get("ordernum").integer());
            }
        }
        return numbers;
    }
    /// The count line agrees with the rows at "Yes" of the list.
    void expectCount(core::Session& s, const ReleasePendingOrders& screen) {
        // The total stays 6 even when the filter displays fewer rows, since it counts the list and
        // not the display.
        EXPECT_EQ(screen.countLine(),
                  "Number of Orders Selected: " + std::to_string(chosenInList(s).size()) + " of 6");
    }
    /// The timed status notices shown, each checked to stay five seconds.
    std::vector<std::string> notices() {
        // Collects what was shown since the user interface was last cleared; a test running
        // several cases has to clear it between them.
        std::vector<std::string> texts;
        for (const platform::ShownEntry& entry : ui().shown()) {
            if (entry.kind == platform::ShownKind::TimedNotice) {
                texts.push_back(entry.text);
            }
        }
        for (const std::chrono::milliseconds time : ui().noticeTimes()) {
            EXPECT_EQ(time, std::chrono::seconds(5));
        }
        return texts;
    }
};

TEST_P(ReleasePendingOrdersTest, HandChoiceAndTheDisplayedRows) {
    core::Session& s = beginWithList();
    ReleasePendingOrders screen(s);
    // An assertion that stops the test, because front() below is undefined on an empty list.
    ASSERT_EQ(shown(screen), (Numbers{101, 102, 103, 104, 105, 106}));
    const release::PendingOrderRow& first = screen.rows().front();
    EXPECT_EQ(first.lastname, "Baker");
    EXPECT_EQ(first.firstname, "Ann");
    EXPECT_EQ(first.date, "03/01/2024");
    EXPECT_EQ(first.total, "101.25");
    EXPECT_EQ(first.phone, "555-0101");
    EXPECT_EQ(screen.countLine(), "Number of Orders Selected: 0 of 6");

    screen.toggle(1);
    // The argument is a zero-based index into the rows displayed, not an order number: 1 is order
    // 102 and 4 is order 105.
    screen.toggle(4);
    EXPECT_EQ(chosenInList(s), (Numbers{102, 105}));
    expectCount(s, screen);
    screen.setDisplaySelectedOnly(true);
    EXPECT_EQ(shown(screen), (Numbers{102, 105}));
    // The same index now means another order, as only 102 and 105 are displayed. Setting 102 back
    // to No also takes it off the display at once, leaving 105.
    screen.toggle(0);  // 102, the first row shown
    EXPECT_EQ(shown(screen), (Numbers{105}));
    expectCount(s, screen);
    screen.setDisplaySelectedOnly(false);
    EXPECT_EQ(shown(screen).size(), 6U);
    screen.allYes();
    EXPECT_EQ(chosenInList(s).size(), 6U);
    expectCount(s, screen);
    screen.allNo();
    EXPECT_TRUE(chosenInList(s).empty());
    expectCount(s, screen);
    finish();
}

// A payment selection held as a member pointer, so that both selections go through the same
// checks.
struct MethodCase {
    const char* name;
    void (ReleasePendingOrders::*select)();
    Numbers chosen;
};

// A card order counts as a credit card order only when no check stands as its other method, so the
// mixed orders 101 and 102 fall on the non-card side. The two selections split the six orders with
// no overlap.
TEST_P(ReleasePendingOrdersTest, TheMethodSelectionsChooseByEitherMethodOfPayment) {
    // 101: a check with a card second; 102: a card with a check second; 103 without payment
    // and 104 with its payment gone take "N" as second method.
    const std::vector<MethodCase> cases = {
        {"All non-CC Only", &ReleasePendingOrders::selectNonCreditCard, {101, 102, 105, 106}},
        {"Credit Cards Only", &ReleasePendingOrders::selectCreditCards, {103, 104}},
    };
    core::Session& s = beginWithList();
    ReleasePendingOrders screen(s);
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting with all six at Yes proves that a selection also unmarks the rows that do not
        // match. The display filter is switched off so that finding it on afterwards is the
        // selection's doing.
        screen.allYes();
        screen.setDisplaySelectedOnly(false);
        (screen.*c.select)();
        EXPECT_EQ(chosenInList(s), c.chosen);
        EXPECT_TRUE(screen.displaySelectedOnly());
        EXPECT_EQ(shown(screen), c.chosen);
        expectCount(s, screen);
    }
    finish();
}

// Opens the picker three times on one screen; each opening starts from the choice the last Exit
// left.
TEST_P(ReleasePendingOrdersTest, TheHoldCodePickerAndItsChoiceLastingAsLongAsTheList) {
    core::Session& s = beginWithList();
    ReleasePendingOrders screen(s);
    // The callback plays the user while holdCodeFilter() has the picker open. The six orders give
    // four entries: PENDING of 101 and 104 appears once, and the blank codes of 103 and 105 share
    // "No Code".
    screens().expectForm<SelectHoldCodeFilter>([](SelectHoldCodeFilter& picker) {
        // Every code of the list is chosen at the start.
        EXPECT_EQ(picker.chosen(), (Texts{"CREDIT", "DEC CC", "No Code", "PENDING"}));
        EXPECT_TRUE(picker.available().empty());
        EXPECT_FALSE(picker.useEnabled());
        EXPECT_TRUE(picker.dontUseEnabled());
        EXPECT_TRUE(picker.removeAllEnabled());
        picker.removeAll();
        EXPECT_EQ(picker.available(), (Texts{"CREDIT", "DEC CC", "No Code", "PENDING"}));
        EXPECT_TRUE(picker.useEnabled());
        EXPECT_FALSE(picker.dontUseEnabled());
        EXPECT_FALSE(picker.removeAllEnabled());
        // Index 2 of CREDIT, DEC CC, No Code, PENDING is "No Code".
        picker.setCurrentAvailable(2);
        picker.use();
        EXPECT_EQ(picker.chosen(), (Texts{"No Code"}));
        // Both lists now have entries, one chosen and three available, so all three buttons are
        // enabled.
        EXPECT_TRUE(picker.useEnabled());
        EXPECT_TRUE(picker.dontUseEnabled());
        EXPECT_TRUE(picker.removeAllEnabled());
        picker.exit();
    });
    screen.holdCodeFilter();
    // 103 and 105 are the orders stored with a blank hold code.
    EXPECT_EQ(chosenInList(s), (Numbers{103, 105}));
    EXPECT_EQ(shown(screen), (Numbers{103, 105}));
    expectCount(s, screen);

    screens().expectForm<SelectHoldCodeFilter>([](SelectHoldCodeFilter& picker) {
        EXPECT_EQ(picker.chosen(), (Texts{"No Code"}));
        EXPECT_EQ(picker.available(), (Texts{"CREDIT", "DEC CC", "PENDING"}));
        // Using an entry takes it out of the available list and moves the later ones up. Index 1
        // is first DEC CC and then, with CREDIT and PENDING left, PENDING.
        picker.setCurrentAvailable(1);
        picker.use();
        picker.setCurrentAvailable(1);
        picker.use();
        EXPECT_EQ(picker.chosen(), (Texts{"DEC CC", "No Code", "PENDING"}));
        // Index 1 of the chosen codes is "No Code"; dropping it leaves DEC CC for 102 and PENDING
        // for 101 and 104.
        picker.setCurrentChosen(1);
        picker.dontUse();
        picker.exit();
    });
    screen.holdCodeFilter();
    EXPECT_EQ(chosenInList(s), (Numbers{101, 102, 104}));
    EXPECT_EQ(shown(screen), (Numbers{101, 102, 104}));

    // Leaving the picker by other means than Exit keeps the choice.
    screens().expectForm<SelectHoldCodeFilter>([](SelectHoldCodeFilter& picker) {
        EXPECT_EQ(picker.chosen(), (Texts{"DEC CC", "PENDING"}));
        picker.removeAll();
    });
    // With every mark cleared, 101, 102 and 104 can come back only because the kept hold codes are
    // applied again. It also shows that allNo() leaves the picker's choice alone.
    screen.allNo();
    screen.holdCodeFilter();
    EXPECT_EQ(chosenInList(s), (Numbers{101, 102, 104}));
    finish();
}

// One entry in the order number box with the marks and the notices it must produce.
struct KeyCase {
    const char* typed;
    Numbers chosen;  // after the entry, starting from none
    Texts notices;
};

TEST_P(ReleasePendingOrdersTest, TheOrderNumberBox) {
    const std::string notFound(ReleasePendingOrders::kOrderNotFound);
    const std::string bad(ReleasePendingOrders::kBadOrderNumber);
    // Surrounding blanks are accepted. 999 is a proper number that is not in the list, so it gets
    // the other notice than text, zero, a negative number or twenty digits, which overflow 64
    // bits. An empty entry is passed over silently.
    const std::vector<KeyCase> cases = {
        {"104", {104}, {}},  {" 102 ", {102}, {}}, {"999", {}, {notFound}},
        {"abc", {}, {bad}},  {"10x", {}, {bad}},   {"0", {}, {bad}},
        {"-104", {}, {bad}}, {"", {}, {}},         {"99999999999999999999", {}, {bad}},
    };
    core::Session& s = beginWithList();
    ReleasePendingOrders screen(s);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string("typed '") + c.typed + "'");
        screen.allNo();
        // Without this, notices() would also return those of the earlier cases.
        ui().clear();
        // Only the chosen rows shown: a number keyed is found among all of them.
        screen.setDisplaySelectedOnly(true);
        screen.keyOrderNumber(c.typed);
        EXPECT_EQ(chosenInList(s), c.chosen);
        EXPECT_EQ(shown(screen), c.chosen);
        EXPECT_EQ(notices(), c.notices);
        // The box is emptied after a rejected entry as well as after an accepted one.
        EXPECT_EQ(screen.orderNumberText(), "");
        expectCount(s, screen);
    }
    // Numbers keyed one after another add up.
    screen.allNo();
    screen.keyOrderNumber("101");
    screen.keyOrderNumber("106");
    EXPECT_EQ(chosenInList(s), (Numbers{101, 106}));
    finish();
}

// The list is a snapshot, so release() has to look at each stored order again before it writes.
TEST_P(ReleasePendingOrdersTest, ReleaseCountsOnlyOrdersStillPendingAtTheWrite) {
    core::Session& s = beginWithList();
    ReleasePendingOrders screen(s);
    for (const char* number : {"101", "102", "103", "104", "105"}) {
        screen.keyOrderNumber(number);
    }
    // Meanwhile another user releases 104 (its hold code stays, as the card answers leave
    // it) and deletes 105.
    {
        // These changes go to the stored orders only; srchtemp still has 104 and 105 at Yes when
        // release() runs.
        core::Session& other = *newDataSetSession().session;
        platform::Table& orders = core::storedTable(other, "orders");
        (void)orders.setOrder("ordernum");
        // The seek must succeed before the write, or the replace would not be on order 104.
        ASSERT_TRUE(orders.seek(Value(104), platform::SeekMode::Exact));
        orders.replace("pending", Value(false));
        ASSERT_TRUE(orders.seek(Value(105), platform::SeekMode::Exact));
        orders.deleteRecord();
    }

    // Answering No writes nothing and leaves the screen open, so the same choice can be released
    // by the second call.
    ui().expectYesNo("Release selected orders?", false);
    screen.release();
    EXPECT_FALSE(screen.closed());
    EXPECT_TRUE(platform::logicalOf(orderField(101, "pending")));

    ui().expectYesNo("Release selected orders?", true);
    screen.release();
    EXPECT_TRUE(screen.closed());
    // Five were chosen, less 104, which is no longer pending, and 105, which is deleted: 3.
    EXPECT_EQ(messages(), (Texts{"         3 pending orders were released."}));

    struct After {
        int64_t ordernum;
        bool pending;
        const char* holdcode;
    };
    // Releasing blanks the hold code PENDING of 101 but keeps DEC CC of 102. 104 keeps PENDING
    // because this run passes it over, and 106 was never chosen. 105 is left out, since
    // orderField() fails the test for an order that is gone.
    for (const After& after : std::vector<After>{{101, false, ""},
                                                 {102, false, "DEC CC"},
                                                 {103, false, ""},
                                                 {104, false, "PENDING"},
                                                 {106, true, "CREDIT"}}) {
        SCOPED_TRACE(after.ordernum);
        EXPECT_EQ(platform::logicalOf(orderField(after.ordernum, "pending")), after.pending);
        EXPECT_EQ(orderText(after.ordernum, "holdcode"), after.holdcode);
        // Nothing else of the order changes.
        const std::string n = std::to_string(after.ordernum);
        EXPECT_EQ(orderText(after.ordernum, "holdreason"), "waiting " + n);
        EXPECT_EQ(orderText(after.ordernum, "odrstatus"), "history of " + n);
        EXPECT_EQ(orderField(after.ordernum, "holduntil").date(), platform::Date(2024, 4, 1));
    }
    // A record lock left behind would keep other users from changing the order.
    EXPECT_EQ(s.locks().recordLockCount(), 0);
    finish();
}

// An empty choice is not refused: the question is still asked, and Yes closes the screen with a
// count of 0.
TEST_P(ReleasePendingOrdersTest, ReleaseWithNothingChosenCountsNoneAndCloses) {
    core::Session& s = beginWithList();
    ReleasePendingOrders screen(s);
    ui().expectYesNo("Release selected orders?", true);
    screen.release();
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(messages(), (Texts{"         0 pending orders were released."}));
    EXPECT_TRUE(platform::logicalOf(orderField(101, "pending")));
    finish();
}

TEST_P(ReleasePendingOrdersTest, AnOrderLockedByAnotherUserIsNotReleased) {
    core::Session& s = beginWithList();
    ReleasePendingOrders screen(s);
    screen.keyOrderNumber("101");
    screen.keyOrderNumber("103");
    // A second session is needed, as the lock has to belong to someone other than the session that
    // releases.
    core::Session& other = *newDataSetSession().session;
    platform::Table& orders = core::storedTable(other, "orders");
    (void)orders.setOrder("ordernum");
    ASSERT_TRUE(orders.seek(Value(103), platform::SeekMode::Exact));
    ASSERT_TRUE(orders.lock());
    ui().expectYesNo("Release selected orders?", true);
    screen.release();
    // Given up only after release() has met the lock.
    orders.unlock();
    // The locked order does not stop the run: 101 is released and counted, while 103 is named in a
    // big message of its own and stays pending.
    EXPECT_EQ(messages(), (Texts{"         1 pending orders were released."}));
    EXPECT_EQ(ui().messages(MessageKind::MessBig),
              (Texts{std::string(ReleasePendingOrders::kInUse) + "103"}));
    EXPECT_FALSE(platform::logicalOf(orderField(101, "pending")));
    EXPECT_TRUE(platform::logicalOf(orderField(103, "pending")));
    finish();
}

TEST_P(ReleasePendingOrdersTest, ViewOrderOpensTheOrderViewOnlyWithItsCustomer) {
    core::Session& s = beginWithList();
    std::vector<ViewedOrder> opened;
    // Stands in for the order screen and writes into opened by reference, taking the view-only
    // flag and the customer's name at the moment of the call.
    recordViewedOrders(s, opened);
    ReleasePendingOrders screen(s);
    screen.setCurrent(1);
    screen.viewOrder();
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0].ordernum, 102);
    EXPECT_TRUE(opened[0].viewOnly);
    EXPECT_EQ(opened[0].lastname, "Cole");
    // The flag was true while the order was shown, as the recorded entry proves, and must be false
    // again afterwards so that later orders do not open view only.
    EXPECT_FALSE(platform::logicalOf(*s.memvar("glvieworder")));

    // Without its customer the order is not opened, so the count of recorded orders stays at 1.
    emptyTable("cust");
    screen.viewOrder();
    EXPECT_EQ(opened.size(), 1U);
    EXPECT_EQ(messages(), (Texts{"Unable to locate customer no."}));
    finish();
}

TEST_P(ReleasePendingOrdersTest, TheReportOfTheChosenOrdersToPdf) {
    // Must come before the PDF is drawn further down, which needs a GUI application.
    ensureGuiApplication();
    core::Session& s = beginWithList();
    release::registerReleaseLayouts(m_rig->context->reportLayouts());
    ReleasePendingOrders screen(s);
    // Nothing is chosen yet, so only the message appears; the single request counted below
    // confirms that no report was started here.
    screen.printReport();
    EXPECT_EQ(messages(), (Texts{"No orders have been selected for the report."}));

    screen.keyOrderNumber("102");
    screen.keyOrderNumber("105");
    screen.printReport();
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    const platform::RecordedReport& recorded = m_rig->reports.requests().front();
    EXPECT_EQ(recorded.layout, "release_pending_orders");
    ASSERT_EQ(recorded.records.size(), 2U);
    EXPECT_EQ(recorded.records[1].get("ordernum").integer(), 105);
    // The report takes just the two chosen records, yet the list has all six again once it is
    // done.
    EXPECT_EQ(s.area("srchtemp")->count(), 6);

    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "pending.pdf";
    // Prints the same choice once more, with the recording service replaced by one that writes a
    // PDF for the length of this call.
    ASSERT_TRUE(printToPdf(*m_rig, pdf, [&] { screen.printReport(); })) << ui().lastMessage();
    QUORVANE_REQUIRE_PDFTOTEXT();
    // 207.50 is the report's total, 102.25 + 105.25. The names that must be missing belong to
    // orders that were not chosen.
    expectInText(printedText(pdf),
                 {"Pending Orders Selected for Release", "Order #", "Cole", "Ford", "102.25",
                  "105.25", "DEC CC", "03/01/2024", "207.50"},
                 {"Baker", "Dunn", "Grant"});
    finish();
}

// Runs the screen through its registered module, which creates it and cleans up after it.
TEST_P(ReleasePendingOrdersTest, TheModuleShowsTheScreenAndClosesTheLists) {
    core::Session& s = beginWithList();
    release::registerReleaseModules(s.modules);
    // Leaves by exit() without releasing, so order 101 must still be pending at the end.
    screens().expectForm<ReleasePendingOrders>([](ReleasePendingOrders& screen) {
        EXPECT_EQ(screen.totalrecs(), 6);
        screen.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "Release_Pending_Orders", {Value("NEW")}));
    // Both work areas, the order list and the picker's hold codes, are closed by the time the
    // module returns.
    EXPECT_EQ(s.area("srchtemp"), nullptr);
    EXPECT_EQ(s.area("temp_select_holdcode"), nullptr);
    EXPECT_TRUE(platform::logicalOf(orderField(101, "pending")));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ReleasePendingOrdersTest);

}  // namespace
}  // namespace quorvane::testing
