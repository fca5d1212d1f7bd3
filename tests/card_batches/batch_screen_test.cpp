#include "card_batches/batch_screen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "card_batches/batch_state.h"
#include "card_batches/screens_fixture.h"
#include "core/next_numbers.h"

namespace quorvane::testing {
namespace {

namespace cb = card_batches;
using platform::MessageKind;

// Kept at namespace scope because the screen receives countedBuild as a plain function pointer,
// which can't carry state of its own.
int g_builds = 0;
/// A build that leaves the rows the test wrote.
int countedBuild(core::Session&) {
    ++g_builds;
    return 0;
}

class BatchScreenTest : public BatchScreensTest {
protected:
    void SetUp() override {
        BatchScreensTest::SetUp();
        g_builds = 0;
    }
    // Each call replaces m_screen and destroys the previous screen, so a reference from an earlier
    // call must not be used after the next one.
    cb::CardBatchScreen& openScreen() {
        m_screen = std::make_unique<cb::CardBatchScreen>(
            session(), cb::CardBatchScreen::kStandardForm, &countedBuild);
        // A gtest ASSERT needs a function returning void, so a failed open is recorded here and
        // the test goes on.
        EXPECT_TRUE(m_screen->open());
        return *m_screen;
    }
    std::unique_ptr<cb::CardBatchScreen> m_screen;
};

TEST_P(BatchScreenTest, OpeningTakesANewNumberAndStoresTheProcessor) {
    // With no processor configured, opening falls back to a default and writes it into datacfg,
    // where the lookup below finds it by that value.
    setDataSetRow("datacfg", {{"ccprocess", text("")}});
    cb::CardBatchScreen& screen = openScreen();
    EXPECT_GT(screen.batchno(), 0);
    EXPECT_FALSE(screen.waiting());
    EXPECT_EQ(textIn(*rowWhere("datacfg", "ccprocess", text("ICVerify")), "ccprocess"), "ICVerify");
    EXPECT_EQ(screen.processor(), "ICVerify");
    EXPECT_EQ(screen.title(), "Batch Order Authorization");
    EXPECT_EQ(screen.titleColour(), cb::CardBatchScreen::kAuthorizationColour);
    EXPECT_FALSE(screen.forceSettlementEnabled());
    EXPECT_TRUE(screen.createCcFileEnabled());
    EXPECT_TRUE(screen.createReqFileEnabled());
    EXPECT_FALSE(screen.releaseUnresolvedEnabled());
    EXPECT_EQ(screen.processors(),
              (std::vector<std::string>{"Federal Blue", "ICVerify", "NCharge", "PC Charge"}));
    EXPECT_TRUE(ui().messages(MessageKind::Message).empty());
}

struct ProcessorCase {
    const char* name;
    int client;
    const char* cardTypes;
    const char* chosen;
    const char* dataSet;
    const char* expected;
};

// The cases run from the strongest source to the weakest. Client 53 with store card S overrides
// both a chosen processor and the data set's; a chosen one is trimmed and beats the data set's; a
// blank choice leaves the data set's. The last case also lists S, which has no effect for client
// 0.
TEST_P(BatchScreenTest, TheProcessorComesFromTheClientTheFilterOrTheDataSet) {
    const std::vector<ProcessorCase> cases = {
        {"client 53 store card", 53, "S, V", "PC Charge", "ICVerify", "Harrowgate"},
        {"chosen by the filter", 0, "All CC Types", " PC Charge ", "NCharge", "PC Charge"},
        {"the data set's", 0, "S, V", "", "NCharge", "NCharge"},
    };
    for (const ProcessorCase& c : cases) {
        SCOPED_TRACE(c.name);
        session().startup.versioncode = c.client;
        cb::CardBatchState& state = cb::cardBatchState(session());
        state.vc_cc_types = c.cardTypes;
        state.vc_cc_processor = c.chosen;
        setDataSetRow("datacfg", {{"ccprocess", text(c.dataSet)}});
        EXPECT_EQ(openScreen().processor(), c.expected);
    }
}

TEST_P(BatchScreenTest, ASettlementBatchIsGreenAndMayForce) {
    // Has to be set before opening: title, colour and the right to force settlement are checked
    // straight afterwards.
    cb::cardBatchState(session()).settlebatch = true;
    cb::CardBatchScreen& screen = openScreen();
    EXPECT_EQ(screen.title(), "Batch Payment Settlement");
    EXPECT_EQ(screen.titleColour(), cb::CardBatchScreen::kSettlementColour);
    EXPECT_TRUE(screen.settles());
    EXPECT_EQ(screen.flagName(), "settled");
    ASSERT_TRUE(screen.forceSettlementEnabled());
    screen.setForceSettlement(true);
    EXPECT_TRUE(screen.forceSettlement());
}

// Batch 40 has 2 sent and 1 processed, so it is still open and gets shown. Batch 41 is newer but
// on hold and is passed over.
TEST_P(BatchScreenTest, TheWaitingBatchIsShownInsteadOfANewOne) {
    cardOrders(2);
    addHeader(40, {{"createdreq", flag(true)}, {"sentcnt", whole(2)}});
    addBatchRow(40, 101, sent());
    addBatchRow(40, 102, withFields(sent(), {{"processed", flag(true)}}));
    addHeader(41, {{"createdreq", flag(true)}, {"onhold", flag(true)}});
    // Reading the counter also uses up a number. If opening takes none, the next read gives before
    // + 1; a new batch would have made it before + 2.
    const int64_t before = core::GetRecNo(session(), "ccbatch", "ccbatchnum");
    cb::CardBatchScreen& screen = openScreen();
    EXPECT_EQ(screen.batchno(), 40);
    EXPECT_TRUE(screen.waiting());
    EXPECT_EQ(
        ui().messages(MessageKind::Message),
        (std::vector<std::string>{std::string(cb::CardBatchScreen::kIncompleteWarning),
                                  std::string(cb::CardBatchScreen::kIncompleteAnswerAdvice),
                                  std::string(cb::CardBatchScreen::kIncompleteCancelAdvice)}));
    EXPECT_FALSE(screen.createReqFileEnabled());
    EXPECT_TRUE(screen.releaseUnresolvedEnabled());
    EXPECT_EQ(screen.counts().sent, 2);
    EXPECT_EQ(screen.counts().succeeded, 1);
    EXPECT_EQ(core::GetRecNo(session(), "ccbatch", "ccbatchnum"), before + 1);

    // The refusal comes before the build, so the rows already sent are not rebuilt.
    screen.createCcFile();
    EXPECT_EQ(g_builds, 0);
    EXPECT_EQ(ui().lastMessage(), std::string(cb::batch_texts::kBatchAlreadySent));

    // Leaving a waiting batch needs confirmation, and replying No must keep the screen open.
    ui().expectYesNo("Continue exiting?", false);
    screen.exit();
    EXPECT_FALSE(screen.closed());
    ui().expectYesNo("Continue exiting?", true);
    screen.exit();
    EXPECT_TRUE(screen.closed());
}

TEST_P(BatchScreenTest, ExitKeepsTheNumberOfABatchWithoutRows) {
    cb::CardBatchScreen& screen = openScreen();
    const int64_t batchno = screen.batchno();
    screen.exit();
    EXPECT_TRUE(screen.closed());
    // The number taken on opening is not given back, even though the batch got no rows.
    EXPECT_EQ(core::GetRecNo(session(), "ccbatch", "ccbatchnum"), batchno + 1);
}

struct DispatchCase {
    const char* name;
    const char* processor;
    MessageKind kind;
    const char* text;
};

// Whichever way the dispatch fails, a header is stored with createdreq false while the batch row
// and the order stay untouched, so the request can be tried again.
TEST_P(BatchScreenTest, ARequestWithoutAWriterWritesOnlyTheHeader) {
    const std::vector<DispatchCase> cases = {
        {"unknown", "Foo", MessageKind::Message, " Error - Processor support not found "},
        {"a writer that creates nothing", "Federal Blue", MessageKind::Message,
         "The Federal Blue (datacfg.FedBlueDir) directory is not a valid directory.  Please "
         "correct this before continuing."},
        {"Harrowgate of another client", "Harrowgate", MessageKind::Message,
         " Error - Processor support not found "},
    };
    cardOrders(1);
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        cb::CardBatchScreen& screen = openScreen();
        addBatchRow(screen.batchno(), 101);
        // Drops whatever opening reported, so the comparison below sees just the messages of
        // createReqFile().
        ui().clear();
        screen.setProcessor(c.processor);
        screen.createReqFile();
        EXPECT_EQ(ui().messages(c.kind), std::vector<std::string>{c.text});
        EXPECT_EQ(g_builds, 1);
        // SetUp runs once per test and not per case, so the loop resets the count itself.
        g_builds = 0;
        const std::optional<platform::Record> made = header(screen.batchno());
        ASSERT_TRUE(made.has_value());
        EXPECT_FALSE(made->get("createdreq").logical());
        EXPECT_EQ(textIn(*made, "ccprocess"), c.processor);
        EXPECT_EQ(textIn(*made, "comments"),
                  "This batch was filtered by credit card types:  All CC Types");
        EXPECT_EQ(textIn(*made, "batchtime"), "14:07:09");
        EXPECT_FALSE(batchRow(screen.batchno(), 101).get("senttoicv").logical());
        EXPECT_EQ(orderRow(101).get("ccbatchnum").integer(), 0);
        EXPECT_TRUE(screen.createReqFileEnabled());
    }
}

TEST_P(BatchScreenTest, HoldLeavesOnlyTheExitAndCancelCloses) {
    cardOrders(1);
    cb::CardBatchScreen& screen = openScreen();
    const int64_t batchno = screen.batchno();
    // The header is added after opening, under the number the screen has just taken, to turn its
    // batch into one with a created request.
    addHeader(batchno, {{"createdreq", flag(true)}});
    addBatchRow(batchno, 101, sent());
    ui().expectYesNo("Still put it On Hold?", true);
    screen.putOnHold();
    EXPECT_TRUE(header(batchno)->get("onhold").logical());
    for (bool enabled :
         {screen.createCcFileEnabled(), screen.createReqFileEnabled(), screen.evalAnswerEnabled(),
          screen.putOnHoldEnabled(), screen.cancelEnabled(), screen.releaseUnresolvedEnabled(),
          screen.processorListEnabled(), screen.forceSettlementEnabled()}) {
        EXPECT_FALSE(enabled);
    }

    // Destroys the first screen, so screen is dangling from here on. The held batch is not offered
    // again, and no yes/no reply is queued for this cancel.
    cb::CardBatchScreen& other = openScreen();
    ui().clear();
    other.cancel();
    EXPECT_TRUE(other.closed());
    EXPECT_EQ(ui().messages(MessageKind::MessBlue),
              std::vector<std::string>{" Batch has been cancelled. "});
}

QUORVANE_INSTANTIATE_ENGINES(BatchScreenTest);

}  // namespace
}  // namespace quorvane::testing
