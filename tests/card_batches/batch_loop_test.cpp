/*
 * Runs the card batch loop, `ccbatch_mainline`, against scripted screens and checks which screen
 * it opens, for which batch and with which orders. The fixture puts recorders in place of the
 * modules `custpros` and `ccbchrps`, so a test ends at the hand-over and reads it back from
 * `m_opened`. A loop test stores headers and orders, queues one step per expected form in the
 * order the loop will show them, starts the loop and then calls `finish()`. The remaining tests
 * build `BatchHistoryList` directly over the session, or call the incomplete-batch rule on its
 * own.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_fixture.h"
#include "card_batches/batch_loop.h"
#include "card_batches/batch_state.h"
#include "card_batches/order_selection.h"
#include "card_processors/batch_contract.h"

namespace quorvane::testing {
namespace {

using card_batches::BatchHistoryList;
using card_batches::CardBatchState;
using card_batches::SelectOrders;
using platform::Date;
using platform::Value;

/// What the loop handed to the screens it opens.
struct Opened {
    std::string module;
    int64_t batchno = 0;
    bool settlebatch = false;
    std::vector<int64_t> selection;  // the orders of `srchtemp`, when open
};

class BatchLoopTest : public CardBatchTest {
protected:
    // The base set-up runs first; the recorders are then added to its session. Each lambda holds a
    // copy of the pointer `name`, which stays valid because it points at a string literal.
    void SetUp() override {
        CardBatchTest::SetUp();
        for (const char* name : {"custpros", "ccbchrps"}) {
            session().modules.add(name, [this, name](core::Session& s, const std::vector<Value>&) {
                // The batch number and the settlement flag are copied at the moment of the call,
                // because the next round of the loop changes them.
                Opened opened{name, card_processors::batchRun(s).batchno,
                              card_batches::cardBatchState(s).settlebatch};
                // The orders have to be read during the call: once the loop has returned,
                // `srchtemp` is closed again. When it isn't open, `selection` stays empty.
                if (platform::Table* srchtemp = s.area("srchtemp")) {
                    for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
                        opened.selection.push_back(srchtemp->get("ordernum").integer());
                    }
                }
                m_opened.push_back(opened);
            });
        }
    }

    platform::ScriptedScreens& screens() { return m_rig->screens; }

    /// A header in one of its states.
    void waiting(int64_t batchno, const Fields& more = {}) {
        // A made request without an answer is the state the incomplete-batch rule looks for. Tests
        // pass `procans`, `onhold` or `canceled` in `more` to take the batch out of that state.
        addHeader(batchno, withFields({{"createdreq", flag(true)}}, more));
    }

    /// The next showing of the history list runs `step`.
    void onList(std::function<void(BatchHistoryList&)> step) {
        // Steps are used up in the order they were queued, so calls must follow the order in which
        // the loop comes back to the list.
        screens().expectForm<BatchHistoryList>(std::move(step));
    }
    void leaveList() {
        // The loop shows the list again after each screen it opened, so a test queues this last to
        // let `ccbatch_mainline` return.
        onList([](BatchHistoryList& list) { list.exit(); });
    }
    static std::vector<std::string> lines(const BatchHistoryList& list) {
        // The status at the end of a line is padded to ten characters; cutting the blanks keeps
        // the expected strings short.
        std::vector<std::string> shown;
        for (const card_batches::HistoryRow& row : list.rows()) {
            shown.push_back(platform::rtrim(row.line));
        }
        return shown;
    }

    // Expectations inside a step don't run if its form is never shown. These checks catch that
    // case, along with questions that were never asked and failures the scripted UI noted by
    // itself.
    void finish() {
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        EXPECT_TRUE(screens().done()) << ::testing::PrintToString(screens().pending());
    }

    // In order of opening: index 0 belongs to the first round that reached one of the recorded
    // modules.
    std::vector<Opened> m_opened;
};

TEST_P(BatchLoopTest, TheHistoryListShowsEveryBatchNewestFirstWithItsStatus) {
    // Batches 1 and 5 differ only in their success count. For batch 1, 7 succeeded and 3 failed
    // make the 10 sent, so it is OK; for batch 5, 5 and 3 make 8 of 10, so it is Incomplete
    // although `procans` is set.
    waiting(1, {{"procans", flag(true)},
                {"sentcnt", whole(10)},
                {"successcnt", whole(7)},
                {"failedcnt", whole(3)}});
    waiting(2, {{"canceled", flag(true)}, {"ccprocess", text("PC Charge")}});
    waiting(3, {{"onhold", flag(true)}});
    addHeader(4);  // request never made
    waiting(5, {{"procans", flag(true)},
                {"sentcnt", whole(10)},
                {"successcnt", whole(5)},
                {"failedcnt", whole(3)}});
    // Six digits fill the number column, and the processor name is longer than its column:
    // "Federal Blue Long" is cut to the ten characters "Federal Bl".
    waiting(123456, {{"procans", flag(true)},
                     {"sentcnt", whole(2)},
                     {"successcnt", whole(2)},
                     {"settlebtch", flag(true)},
                     {"ccprocess", text("Federal Blue Long")}});

    BatchHistoryList list(session());
    const std::vector<std::string> all = lines(list);
    ASSERT_EQ(all.size(), 6u);
    // The two numbers after the time are the sent and the succeeded count; the failed count counts
    // towards the status but isn't shown. The column before the processor is blank for a batch
    // that doesn't settle.
    EXPECT_EQ(all[0], "123456 03/05/2024 - 14:07:09     2       2     Settlement Federal Bl   OK");
    EXPECT_EQ(all[1],
              "     5 03/05/2024 - 14:07:09    10       5                ICVerify     Incomplete");
    EXPECT_EQ(all[4],
              "     2 03/05/2024 - 14:07:09     0       0                PC Charge    Cancelled");
    EXPECT_EQ(all[5], "     1 03/05/2024 - 14:07:09    10       7                ICVerify     OK");
    std::vector<std::string> statuses;
    for (const auto& row : list.rows()) {
        statuses.push_back(row.status);
    }
    EXPECT_EQ(statuses, (std::vector<std::string>{"OK", "Incomplete", "Incomplete", "On Hold",
                                                  "Cancelled", "OK"}));
    // The stored word keeps its place in the line: ten characters before the line's end.
    platform::Table& cctemp = *session().area("cctemp");
    // The first record of `cctemp` belongs to the first line, batch 123456, so the word read is
    // its "OK", padded to ten characters.
    cctemp.goTop();
    EXPECT_EQ(card_batches::batchStatusWord(cctemp.record()), "OK        ");

    // The filter drops Cancelled as well as OK, which leaves the Incomplete batches 5 and 4 and
    // the held batch 3. Taking it off brings all six back.
    list.setNonOkOnly(true);
    std::vector<int64_t> shown;
    for (const auto& row : list.rows()) {
        shown.push_back(row.batchno);
    }
    EXPECT_EQ(shown, (std::vector<int64_t>{5, 4, 3}));
    list.setNonOkOnly(false);
    EXPECT_EQ(list.rows().size(), 6u);
}

TEST_P(BatchLoopTest, OnlyOkAndCancelledBatchesLeaveTheNonOkListEmpty) {
    // No counts are given, so nothing was sent and nothing is short: the answered batch is OK.
    waiting(1, {{"procans", flag(true)}});
    waiting(2, {{"canceled", flag(true)}});
    BatchHistoryList list(session());
    list.setNonOkOnly(true);
    EXPECT_TRUE(list.rows().empty());
    // With no row left to stand on, the current index is -1 and not 0.
    EXPECT_EQ(list.current(), -1);
}

TEST_P(BatchLoopTest, TheNewBatchButtonsFollowTheOneStepSetting) {
    {
        // The block ends the first list before the setting changes, so the two lists never exist
        // together.
        BatchHistoryList list(session());
        EXPECT_EQ(list.firstButtonCaption(), "Authorize A New Batch");
        EXPECT_TRUE(list.settleEnabled());
    }
    setInstallationRow("cfg", {{"dfsettlecc", flag(true)}});
    // Closed after the row was written, so that the second list doesn't find the area as it was
    // opened before.
    session().closeArea("cfg");
    BatchHistoryList list(session());
    EXPECT_EQ(list.firstButtonCaption(), "Process A New Batch");
    EXPECT_FALSE(list.settleEnabled());
    // A disabled button's action has to do nothing: the list stays open instead of starting a
    // settlement batch.
    list.settle();
    EXPECT_FALSE(list.closed());
}

/// Headers and the batch the incomplete-batch rule finds among them.
struct IncompleteCase {
    std::string name;
    // Kept as a vector because the order matters: headers are created in this order, and the rule
    // goes by creation.
    std::vector<std::pair<int64_t, CardBatchTest::Fields>> headers;
    // 0 stands for no batch found.
    int64_t expected;
};

TEST_P(BatchLoopTest, TheIncompleteBatchIsTheLastCreatedWaitingForItsAnswer) {
    // Just a true flag, used below for `procans`, `onhold` and `canceled` as well as for
    // `createdreq`.
    const auto sent = CardBatchTest::flag(true);
    // A batch answered for fewer rows than it sent is Incomplete in the history list, yet this
    // rule passes over it, as it asks only for batches still without an answer. In the last case 9
    // is created before 8, so 8 is found: the time of creation decides, not the higher number.
    const std::vector<IncompleteCase> cases = {
        {"no headers", {}, 0},
        {"waiting", {{7, {{"createdreq", sent}}}}, 7},
        {"request never made", {{7, {}}}, 0},
        {"answered but short of answers",
         {{7, {{"createdreq", sent}, {"procans", sent}, {"sentcnt", whole(3)}}}},
         0},
        {"on hold", {{7, {{"createdreq", sent}, {"onhold", sent}}}}, 0},
        {"cancelled", {{7, {{"createdreq", sent}, {"canceled", sent}}}}, 0},
        {"two waiting: the last made",
         {{9, {{"createdreq", sent}}}, {8, {{"createdreq", sent}}}},
         8},
    };
    for (const IncompleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database. Without this, batch 7 of the second case would still be
        // waiting in the third, which expects 0.
        data().connection().exec(
            "DELETE FROM " +
            data().qualified(data().physicalName(*m_registry.find("ccbhinfo")) + "__all"));
        for (const auto& [batchno, fields] : c.headers) {
            addHeader(batchno, fields);
        }
        EXPECT_EQ(card_batches::lastIncompleteBatch(session()), c.expected);
        // The message screen is queued only when a batch should be found; with 0 the check has to
        // return without showing one.
        if (c.expected != 0) {
            screens().expect("ccbatch_imcomplete_message",
                             [](platform::ScreenModel& m) { m.close(); });
        }
        EXPECT_EQ(card_batches::Incomplete_batch_check(session()), c.expected);
        EXPECT_TRUE(screens().done());
        // `shown` grows over all the cases, so only its last entry belongs to this one. The
        // condition also keeps `back()` away from a list that is still empty in the first case.
        if (c.expected != 0) {
            EXPECT_EQ(screens().shown.back(), "ccbatch_imcomplete_message");
        }
    }
}

TEST_P(BatchLoopTest, ANewBatchGoesIntoTheIncompleteOneUntilItIsResolved) {
    // Batch 9 is created first, so batch 8 is the last one made and the first to be taken up.
    waiting(9, {{"settlebtch", flag(true)}});
    waiting(8);
    onList([](BatchHistoryList& list) { list.authorize(); });
    screens().expect("ccbatch_imcomplete_message", [](platform::ScreenModel& m) { m.close(); });
    // The header changes while the list is open and before `settle()` is called, so the check made
    // for that button already passes over batch 8.
    onList([this](BatchHistoryList& list) {
        // Batch 8 was answered meanwhile: the next attempt opens batch 9.
        update("ccbhinfo", "ccbatchno", whole(8), {{"procans", flag(true)}});
        list.settle();
    });
    screens().expect("ccbatch_imcomplete_message", [](platform::ScreenModel& m) { m.close(); });
    leaveList();
    card_batches::ccbatch_mainline(session());
    finish();
    // Both attempts ended on the screen of an existing batch; no selection form was queued, as
    // none may come up while a batch waits.
    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_EQ(m_opened[0].module, "ccbchrps");
    EXPECT_EQ(m_opened[0].batchno, 8);
    EXPECT_FALSE(m_opened[0].settlebatch);
    EXPECT_EQ(m_opened[1].batchno, 9);
    EXPECT_TRUE(m_opened[1].settlebatch);
    EXPECT_EQ(card_batches::cardBatchState(session()).choice, card_batches::kChoiceLeave);
}

TEST_P(BatchLoopTest, AnAuthorisationBatchGoesThroughTheSelectionToTheSelectedOrders) {
    addCustomer(1);
    cardOrder(1001, 1, "10.00");
    // Already processed, so the selection leaves it out and only order 1001 is handed over.
    cardOrder(1002, 1, "10.00", {{"processed", flag(true)}});
    waiting(4, {{"onhold", flag(true)}});  // held: no stop
    // A begin date left over in the session. An authorisation batch doesn't take it: the step
    // below sees 1 March to 5 March.
    session().setMemvar("begdate", Value(Date(2024, 2, 1)));
    onList([](BatchHistoryList& list) { list.authorize(); });
    screens().expectForm<SelectOrders>([this](SelectOrders& select) {
        const CardBatchState& state = card_batches::cardBatchState(session());
        EXPECT_FALSE(state.settlebatch);
        EXPECT_TRUE(state.unprocessedonly);
        EXPECT_EQ(state.vc_cc_types, "All CC Types");
        EXPECT_EQ(select.dateRangeText(), "All Dates");
        EXPECT_EQ(state.begdate, Date(2024, 3, 1));
        EXPECT_EQ(state.enddate, Date(2024, 3, 5));
        EXPECT_EQ(select.orderKind(), card_batches::OrderKind::ExcludeReturns);
        EXPECT_FALSE(select.processorFilterEnabled());
        // With an order to process the form closes itself, so this step needs no `exit()`.
        select.process();
        EXPECT_TRUE(select.closed());
    });
    leaveList();
    card_batches::ccbatch_mainline(session());
    finish();
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0].module, "custpros");
    EXPECT_EQ(m_opened[0].selection, (std::vector<int64_t>{1001}));
    EXPECT_EQ(session().area("srchtemp"), nullptr);
}

TEST_P(BatchLoopTest, ASettlementBatchKeepsThePanelsDatesAndOffersTheProcessorFilter) {
    // Unlike an authorisation batch, a settlement batch takes these values over, both the dates
    // and the text shown for them.
    session().setMemvar("begdate", Value(Date(2024, 2, 1)));
    session().setMemvar("enddate", Value(Date(2024, 2, 29)));
    session().setMemvar("drangedisplay", Value("02/01/2024 - 02/29/2024"));
    onList([](BatchHistoryList& list) { list.settle(); });
    screens().expectForm<SelectOrders>([this](SelectOrders& select) {
        const CardBatchState& state = card_batches::cardBatchState(session());
        EXPECT_TRUE(state.settlebatch);
        EXPECT_FALSE(state.unprocessedonly);
        EXPECT_FALSE(select.useDateRange());
        EXPECT_EQ(select.dateRangeText(), "02/01/2024 - 02/29/2024");
        EXPECT_EQ(state.begdate, Date(2024, 2, 1));
        EXPECT_TRUE(select.processorFilterEnabled());
        select.process();  // nothing to settle
        // Finding no orders shows a message and keeps the form open, which is why the step has to
        // leave it by `exit()`.
        EXPECT_FALSE(select.closed());
        select.exit();
    });
    // Leaving the selection leads back to the list, not out of the loop, so a second list step is
    // needed.
    leaveList();
    card_batches::ccbatch_mainline(session());
    finish();
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(ui().messages(platform::MessageKind::Message),
              std::vector<std::string>{"No matching records found to process!"});
}

TEST_P(BatchLoopTest, ThePanelsCriteriaStartEveryAuthorisationBatchAfresh) {
    onList([](BatchHistoryList& list) { list.authorize(); });
    // This step changes the order kind and the source key and then leaves, so that the next form
    // would show whatever was carried over.
    screens().expectForm<SelectOrders>([](SelectOrders& select) {
        select.setOrderKind(card_batches::OrderKind::ReturnsOnly);
        EXPECT_TRUE(select.processorFilterEnabled());
        select.setOrderKind(card_batches::OrderKind::AllOrders);
        EXPECT_TRUE(select.processorFilterEnabled());  // stays enabled
        select.setSourceKeyOnly(true);
        select.setSourceKey("WEB");
        select.exit();
    });
    onList([](BatchHistoryList& list) { list.authorize(); });
    screens().expectForm<SelectOrders>([](SelectOrders& select) {
        EXPECT_EQ(select.orderKind(), card_batches::OrderKind::ExcludeReturns);
        EXPECT_FALSE(select.sourceKeyOnly());
        EXPECT_EQ(select.sourceKey(), "");
        EXPECT_FALSE(select.processorFilterEnabled());
        // Returns need a processor. None is chosen here, so `process()` gives the message checked
        // at the end and the form stays open.
        select.setOrderKind(card_batches::OrderKind::ReturnsOnly);
        select.process();  // no processor chosen
        EXPECT_FALSE(select.closed());
        select.exit();
    });
    leaveList();
    card_batches::ccbatch_mainline(session());
    finish();
    EXPECT_EQ(ui().messages(platform::MessageKind::Message),
              std::vector<std::string>{"You must select a processor for return batches."});
}

TEST_P(BatchLoopTest, ClientSixtyTwoSettlesThroughItsOwnSelectionOnly) {
    useClient(62);
    addCustomer(1);
    addOrder(1001, 1, "10.00", {{"mop", text("R")}, {"fxshipdate", Value(Date(2024, 3, 2))}});
    // No `SelectOrders` step is queued for this client, because the selection is made without its
    // form.
    onList([](BatchHistoryList& list) { list.settle(); });
    leaveList();
    card_batches::ccbatch_mainline(session());
    finish();
    // The selection was made (its indexing notice shown) and closed again; no screen showed it.
    const auto& shown = ui().shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(),
                        platform::ShownEntry{platform::ShownKind::Wait, "Indexing Temp table..."}),
              shown.end());
    // The list came up twice, once for `settle()` and once to leave, with nothing in between.
    EXPECT_EQ(screens().shown, (std::vector<std::string>{"ccbhlist", "ccbhlist"}));
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(session().area("srchtemp"), nullptr);
    EXPECT_EQ(card_batches::cardBatchState(session()).pickodrbtn,
              static_cast<int>(card_batches::OrderKind::AllOrders));
}

TEST_P(BatchLoopTest, ABatchChosenInTheListOpensOnTheReviewScreen) {
    waiting(3, {{"procans", flag(true)}, {"settlebtch", flag(true)}});
    waiting(4, {{"procans", flag(true)}});
    // Newest first puts batch 4 in row 0 and batch 3 in row 1.
    onList([](BatchHistoryList& list) {
        ASSERT_EQ(list.rows().size(), 2u);
        list.openRow(1);  // batch 3
    });
    onList([](BatchHistoryList& list) { list.openRow(0); });
    leaveList();
    card_batches::ccbatch_mainline(session());
    finish();
    ASSERT_EQ(m_opened.size(), 2u);
    EXPECT_EQ(m_opened[0].batchno, 3);
    // The flag comes from the chosen batch's header. The false for batch 4 shows that the value of
    // the round before doesn't stay behind.
    EXPECT_TRUE(m_opened[0].settlebatch);
    EXPECT_EQ(m_opened[1].batchno, 4);
    EXPECT_FALSE(m_opened[1].settlebatch);
}

TEST_P(BatchLoopTest, TheListsCloseBoxEndsTheLoop) {
    // The step does nothing, so the form ends without a button having been pressed; the loop must
    // take that as leaving and keep no batch number.
    onList([](BatchHistoryList&) {});
    card_batches::ccbatch_mainline(session());
    finish();
    EXPECT_EQ(card_batches::cardBatchState(session()).choice, card_batches::kChoiceLeave);
    EXPECT_EQ(card_processors::batchRun(session()).batchno, -1);
}

TEST_P(BatchLoopTest, BrowseShowsTheHeaderToTheSupportLoginInDebugModeOnly) {
    waiting(3);
    {
        BatchHistoryList list(session());
        EXPECT_FALSE(list.browseVisible());
    }
    // Both values are set before the second list is built; the first, made under the fixture's own
    // login, hides the button.
    session().login.lastid = "QX";
    session().login.debugmode = true;
    BatchHistoryList list(session());
    EXPECT_TRUE(list.browseVisible());
    screens().expect("ccbhinfo_browse", [](platform::ScreenModel& m) { m.close(); });
    list.browse();
    // The header is deleted under the open list. The second `browse()` then finds no header and
    // gives the message; only one browse screen was queued, for the first call.
    data().connection().exec(
        "DELETE FROM " +
        data().qualified(data().physicalName(*m_registry.find("ccbhinfo")) + "__all"));
    list.browse();
    finish();
    EXPECT_EQ(ui().messages(platform::MessageKind::Message),
              std::vector<std::string>{" Batch number not found!"});
}

QUORVANE_INSTANTIATE_ENGINES(BatchLoopTest);

}  // namespace
}  // namespace quorvane::testing
