/*
 * Checks which back order lines are due a notice, and what the look-up list does with them.
 * selectNoticeLines() fills the work table `t_bosel`, which BackOrderLookUp then shows, filters,
 * prints and, after a Yes, turns into notice dates on the orders; the selection therefore has to
 * run before a list is built. Those dates feed back into the choice, since an order without one is
 * a candidate for a first notice and an order with one for a subsequent notice. Printing goes to a
 * recording report service, so the tests read the rows sent to a layout. The closing tests cover
 * the settings form and the module that ties the screens together.
 */
#include "marketing/back_order_notices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notice_fixture.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/store/value.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::ReportOutcome;
using platform::ReportRequest;
using platform::Value;

// Supplies customer 1 and item ABC, so that a test needs just an order number and dates to get a
// line that can be selected.
class BackOrderNoticeTest : public testing::NoticeTest {
protected:
    /// The order numbers of `t_bosel`, in its order.
    static std::vector<int64_t> selectedOrders(core::Session& s) {
        // Gives one entry per row, so an order with two different lines appears twice. A missing
        // work table reads as an empty list, and the walk leaves the table at its end, so a caller
        // that wants a row must call goTop() again.
        std::vector<int64_t> out;
        platform::Table* t = s.area("t_bosel");
        if (t == nullptr) {
            return out;
        }
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(platform::integerOf(t->get("ordernum")));
        }
        return out;
    }
    static std::vector<std::string> desclines(core::Session& s) {
        std::vector<std::string> out;
        platform::Table* t = s.area("t_bosel");
        for (t->goTop(); t != nullptr && !t->eof(); t->skip()) {
            out.push_back(platform::textOf(t->get("descline")));
        }
        return out;
    }
    /// One customer and an open back order of one line per number given, dated `date`.
    void backOrder(int64_t ordernum, Date date, Date noticed = {}) {
        // Relies on customer 1 and item ABC from SetUp, because a line whose customer or item is
        // missing is not selected. The default empty `noticed` date means that no notice has gone
        // out yet.
        addOrder({.ordernum = ordernum, .custnum = 1, .date = date, .bonotice = noticed});
        addLine(ordernum, "ABC", 1);
    }
    void SetUp() override {
        NoticeTest::SetUp();
        addCustomer(1, "Bellweather", "Anna");
        addItem("ABC", "Garden gnome");
    }
};

TEST_P(BackOrderNoticeTest, FirstNoticeAgeIsOnOrBeforeTodayLessTheSetting) {
    struct Case {
        int64_t bonoteinit;
        std::vector<int64_t> expected;
    };
    // With 30 days the limit is today less 30: order 101 sits exactly on it and is due, 102 is one
    // day too young. With 0 the limit is today itself, so 103 is due as well. Order 104 is old
    // enough in both rounds but already has a notice date.
    for (const Case& c : {Case{30, {101}}, Case{0, {101, 102, 103}}}) {
        SCOPED_TRACE(c.bonoteinit);
        // The same order numbers are added in each round, so the rows of the round before have to
        // go first.
        emptyTables(data(), {"orders", "items"});
        setInstallationRow("cfg", {{"bonoteinit", Value(c.bonoteinit)}});
        backOrder(101, kToday.addDays(-30));
        backOrder(102, kToday.addDays(-29));
        backOrder(103, kToday);
        backOrder(104, kToday.addDays(-40), kToday.addDays(-20));  // noticed already
        core::Session& s = begin();
        EXPECT_EQ(selectNoticeLines(s, NoticeKind::First), static_cast<int64_t>(c.expected.size()));
        EXPECT_EQ(selectedOrders(s), c.expected);
        finish();
    }
}

TEST_P(BackOrderNoticeTest, SubsequentNoticeWaitsTheSetDaysAfterTheLastNotice) {
    // The wait before a subsequent notice is kept in `datacfg`, while the age for a first notice
    // is in the installation table `cfg`.
    setDatacfg({{"bonotsecd", Value(int64_t{15})}});
    // The wait counts from the last notice, not from the order date: all three orders are 60 days
    // old, but just 201 was noticed a full 15 days ago. 202 is one day short, and 203 has no
    // earlier notice to follow.
    backOrder(201, kToday.addDays(-60), kToday.addDays(-15));
    backOrder(202, kToday.addDays(-60), kToday.addDays(-14));
    backOrder(203, kToday.addDays(-60));  // never noticed
    core::Session& s = begin();
    EXPECT_EQ(selectNoticeLines(s, NoticeKind::Subsequent), 1);
    EXPECT_EQ(selectedOrders(s), std::vector<int64_t>{201});
    // A noticed order is never due a first notice again.
    EXPECT_EQ(selectNoticeLines(s, NoticeKind::First), 1);
    EXPECT_EQ(selectedOrders(s), std::vector<int64_t>{203});
    finish();
}

TEST_P(BackOrderNoticeTest, AMissingSubsequentSettingIsToldOnceAndStoredAs15) {
    // Zero counts as not set. The first selection stores 15 and says so; the second finds the
    // stored 15 and stays silent, which is why one message is expected after two calls.
    setDatacfg({{"bonotsecd", Value(int64_t{0})}});
    backOrder(201, kToday.addDays(-60), kToday.addDays(-15));
    core::Session& s = begin();
    EXPECT_EQ(selectNoticeLines(s, NoticeKind::Subsequent), 1);
    EXPECT_EQ(platform::integerOf(datacfgValue("bonotsecd")), 15);
    EXPECT_EQ(selectNoticeLines(s, NoticeKind::Subsequent), 1);
    EXPECT_EQ(ui().messages(platform::MessageKind::MessBlue),
              std::vector<std::string>{std::string(kSubsequentDefaulted)});
    finish();
}

TEST_P(BackOrderNoticeTest, OrdersAndLinesOutsideTheOpenBackOrdersAreNeverSelected) {
    // An age of 0 days takes age out of the test, so whatever is left out below is left out for
    // another reason.
    setInstallationRow("cfg", {{"bonoteinit", Value(int64_t{0})}});
    const Date old = kToday.addDays(-50);
    // Orders 301 to 306 each break one condition and carry a line that would otherwise qualify.
    // Order 307 is sound, and its lines are what get tested.
    addOrder({.ordernum = 301, .custnum = 1, .date = old, .processed = true});
    addOrder({.ordernum = 302, .custnum = 1, .date = old, .released = true});
    addOrder({.ordernum = 303, .custnum = 1, .date = old, .completed = true});
    addOrder({.ordernum = 304, .custnum = 1, .date = old, .status = "D"});
    addOrder({.ordernum = 305, .custnum = 1, .date = old, .type = "S"});
    addOrder({.ordernum = 306, .custnum = 99, .date = old});  // no customer
    addOrder({.ordernum = 307, .custnum = 1, .date = old});
    for (int64_t n = 301; n <= 306; ++n) {
        addLine(n, "ABC", 1);
    }
    addLine(307, "ABC", 1, "D");
    addLine(307, "ABC", 2, "N");
    addLine(307, "NOSKU", 1);
    addItem("NOSTOCK", "No stock record", {}, "", false);
    addLine(307, "NOSTOCK", 1);
    addLine(307, "abc", 1);  // the item matches exactly, case included
    // The one line that qualifies. Its quantity of 3 differs from the other lines of the order, so
    // `quanto` tells which line was taken, where the order number alone could not.
    addLine(307, "ABC", 3, "A");
    core::Session& s = begin();
    EXPECT_EQ(selectNoticeLines(s, NoticeKind::First), 1);
    EXPECT_EQ(selectedOrders(s), std::vector<int64_t>{307});
    // selectedOrders() has run to the end of the table, so the first row has to be found again
    // before reading it.
    s.area("t_bosel")->goTop();
    EXPECT_EQ(platform::integerOf(s.area("t_bosel")->get("quanto")), 3);
    finish();
}

TEST_P(BackOrderNoticeTest, NothingDueSaysSoAndLeavesNoList) {
    setInstallationRow("cfg", {{"bonoteinit", Value(int64_t{30})}});
    // Dated today, the order is 30 days short of the setting. An empty selection leaves no work
    // table open, so code that follows has to allow for a null area.
    backOrder(101, kToday);
    core::Session& s = begin();
    EXPECT_EQ(selectNoticeLines(s, NoticeKind::First), 0);
    EXPECT_EQ(s.area("t_bosel"), nullptr);
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(kNoOrdersDue)});
    finish();
}

TEST_P(BackOrderNoticeTest, IdenticalLinesAreOneRowAndTheListLineIsLaidOutToTheByte) {
    setInstallationRow("cfg", {{"bonoteinit", Value(int64_t{0})}});
    addCustomer(2, "Montgomery-Fitzwilliams", "robert");
    // The last argument is a second description, and the list line shows it in place of the first
    // one. Item ABC has none, so its ordinary description appears.
    addItem("XYZ-200", "A very long description of a garden ornament", Date(2024, 4, 1),
            "Brass sundial, weatherproof");
    addOrder({.ordernum = 401, .custnum = 2, .date = kToday});
    // Lines one and two are alike in every value given here and merge into one row, so three lines
    // make a count of 2.
    addLine(401, "ABC", 1);
    addLine(401, "ABC", 1);
    addLine(401, "XYZ-200", 2);
    core::Session& s = begin();
    EXPECT_EQ(selectNoticeLines(s, NoticeKind::First), 2);
    const std::vector<std::string> expected = {
        // 10 + 2, name in 23 (the last name as `cust` holds it, 15 wide), item in 19,
        // description in 30, date; stored without its trailing blanks.
        "       401  Montgomery-Fitz, r.    ABC                Garden gnome                    /  "
        "/    ",
        "       401  Montgomery-Fitz, r.    XYZ-200            Brass sundial, weatherproof   "
        "04/01/2024",
    };
    std::vector<std::string> stored = desclines(s);
    for (std::string& each : stored) {
        // Reading the column back loses the trailing blanks, so each line is padded to full width
        // again before the comparison: 10 + 2 + 23 + 19 + 30 + 10 = 94 characters.
        each = platform::padRight(each, kDesclineWidth);
    }
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(expected[1].size(), kDesclineWidth);
    s.area("t_bosel")->goTop();
    // A newly selected line starts as included.
    EXPECT_EQ(platform::textOf(s.area("t_bosel")->get("yesno")), "Yes");
    finish();
}

// Needs no tables, so it is a plain TEST. Ten digits fill the number column, an empty first name
// still leaves the comma and the full stop, and the cut at 29 keeps one blank between the
// description and the date in its 30 wide column. An empty date prints as its two slashes.
TEST(NoticeLine, DescriptionCutTo29AndEmptyFirstName) {
    EXPECT_EQ(
        noticeLine(1234567890, "Li", "", "K1", "Twelve characters long and more text", Date()),
        "1234567890  Li, .                  K1                 Twelve characters long and mo   /  "
        "/    ");
}

// --- the list ------------------------------------------------------------------------------

class BackOrderListTest : public BackOrderNoticeTest {
protected:
    // The three items cover the three cases of an expected date: ABC has none, ABC1 is due
    // tomorrow and XABC is due today. XABC also contains "ABC" without beginning with it, which
    // the single SKU test depends on.
    void SetUp() override {
        BackOrderNoticeTest::SetUp();
        setInstallationRow("cfg", {{"bonoteinit", Value(int64_t{0})}});
        addCustomer(2, "Carver", "Ben");
        addItem("ABC1", "Gnome with hat", kToday.addDays(1));
        addItem("XABC", "Other gnome", kToday);
        addOrder({.ordernum = 501, .custnum = 1, .date = kToday.addDays(-31)});
        addLine(501, "ABC", 1);
        addLine(501, "ABC1", 2);
        addOrder({.ordernum = 502, .custnum = 2, .date = kToday.addDays(-10)});
        addLine(502, "XABC", 1);
    }

    // Runs the selection that BackOrderLookUp reads, so a test calls this before it builds a list.
    // The setting of 0 days makes all three lines due.
    core::Session& listed() {
        core::Session& s = begin();
        EXPECT_EQ(selectNoticeLines(s, NoticeKind::First), 3);
        return s;
    }
    platform::RecordingReportService& reports() { return m_rig->reports; }
    // Reads the rows as they were sent to the report, where a default ETA has already replaced a
    // missing expected date.
    std::vector<std::string> printedItems(size_t run) {
        std::vector<std::string> out;
        for (const platform::Record& row : reports().requests().at(run).records) {
            out.push_back(std::to_string(platform::integerOf(row.get("ordernum"))) + " " +
                          platform::textOf(row.get("item")) + " " +
                          row.get("expectdate").date().toMdy());
        }
        return out;
    }
};

TEST_P(BackOrderListTest, LettersPrintedAndRecordedStampEachOrderOnceWithTheDefaultEta) {
    core::Session& s = listed();
    BackOrderLookUp list(s);
    EXPECT_EQ(list.selectedCount(), 3);
    // Today is 03/05/2024 in these tests, so the default of 14 days gives the 03/19/2024 seen in
    // the printed rows.
    EXPECT_EQ(list.defaultEta(), kToday.addDays(14));
    ASSERT_EQ(list.shownLines().size(), 3u);
    // A shown line is the laid out text at full width, four blanks, and then "Yes" or "No " padded
    // to three.
    EXPECT_EQ(list.shownLines()[0].substr(kDesclineWidth), "    Yes");
    list.toggle(2);  // order 502 left out
    EXPECT_EQ(list.selectedCount(), 2);
    // An excluded line stays on the list and just changes its flag; the row numbers of the other
    // lines do not move.
    EXPECT_EQ(list.shownLines()[2].substr(kDesclineWidth), "    No ");
    ui().expectYesNo(std::string(kRecordQuestion), true);
    list.print();
    ASSERT_EQ(reports().requests().size(), 1u);
    EXPECT_EQ(reports().requests()[0].layout, "bonote1");
    EXPECT_EQ(reports().requests()[0].output, ReportRequest::Output::PrintDialog);
    // ABC has no expected date and gets the default, while ABC1 keeps its own date of tomorrow.
    EXPECT_EQ(printedItems(0),
              (std::vector<std::string>{"501 ABC 03/19/2024", "501 ABC1 03/06/2024"}));
    EXPECT_TRUE(list.closed());
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(kRecordUpdated)});
    // Order 501 gets today's date as its notice date. 502 stays empty because its only line was
    // switched off, so it remains due a first notice.
    EXPECT_EQ(stamps(), (std::vector<std::string>{"501|03/05/2024", "502|"}));
    // The stock records keep their dates.
    EXPECT_EQ(boxRows("skumast", {"sku", "expectdate"}),
              (std::vector<std::string>{"ABC|", "ABC1|03/06/2024", "XABC|03/05/2024"}));
    finish();
}

TEST_P(BackOrderListTest, NoQuestionAfterPreviewSummaryOrACancelledPrint) {
    struct Case {
        const char* name;
        bool summary;
        bool preview;
        ReportOutcome outcome;
    };
    // The question to record the notices follows a completed print of letters and nothing else.
    // Each case changes one of those conditions, and no answer is queued because none should be
    // asked for.
    for (const Case& c : {Case{"preview", false, true, ReportOutcome::Done},
                          Case{"summary", true, false, ReportOutcome::Done},
                          Case{"cancelled", false, false, ReportOutcome::Cancelled},
                          Case{"failed", false, false, ReportOutcome::Failed}}) {
        SCOPED_TRACE(c.name);
        // Nothing is stamped in a round, so the same three lines are due again in the next one.
        core::Session& s = listed();
        reports().setOutcome(c.outcome);
        BackOrderLookUp list(s);
        list.setOutput(c.summary ? BackOrderLookUp::Output::Summary
                                 : BackOrderLookUp::Output::Letters);
        c.preview ? list.preview() : list.print();
        ASSERT_EQ(reports().requests().size(), 1u);
        EXPECT_EQ(reports().requests()[0].layout, c.summary ? "bonote2" : "bonote1");
        // An expected date of today prints as the default ETA too.
        EXPECT_EQ(printedItems(0),
                  (std::vector<std::string>{"501 ABC 03/19/2024", "501 ABC1 03/06/2024",
                                            "502 XABC 03/19/2024"}));
        EXPECT_FALSE(list.closed());
        EXPECT_EQ(stamps(), (std::vector<std::string>{"501|", "502|"}));
        finish();
    }
}

TEST_P(BackOrderListTest, NoAtTheQuestionStampsNothingAndTheListStays) {
    core::Session& s = listed();
    BackOrderLookUp list(s);
    // The letters have already gone to the report when this is asked; No just leaves the orders
    // without a notice date, so they can be selected and printed again.
    ui().expectYesNo(std::string(kRecordQuestion), false);
    list.print();
    EXPECT_FALSE(list.closed());
    EXPECT_EQ(stamps(), (std::vector<std::string>{"501|", "502|"}));
    finish();
}

TEST_P(BackOrderListTest, AnOrderHeldElsewhereLeavesEveryOrderUnstampedAndTheListOpen) {
    core::Session& s = listed();
    auto other = data().open(*m_registry.find("orders"), "orders_elsewhere");
    // The loop has no body: its condition and step walk the second handle to order 502, and the
    // lock then applies to that row.
    for (other->goTop(); !other->eof() && platform::integerOf(other->get("ordernum")) != 502;
         other->skip()) {
    }
    ASSERT_TRUE(other->lock());
    BackOrderLookUp list(s);
    ui().expectYesNo(std::string(kRecordQuestion), true);
    list.print();
    other->unlock();
    EXPECT_FALSE(list.closed());
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(kStampBusy)});
    // Order 501 is not locked and is still left empty: the stamps are stored for all the orders or
    // for none.
    EXPECT_EQ(stamps(), (std::vector<std::string>{"501|", "502|"}));
    finish();
}

TEST_P(BackOrderListTest, SingleSkuPrintsAndStampsOnlyItemsBeginningWithTheText) {
    core::Session& s = listed();
    BackOrderLookUp list(s);
    list.setSingleSku(true);
    // The text is put in capitals and compared with the start of the item, so ABC and ABC1 match
    // and XABC does not. The line of order 502 is hidden rather than switched off, and hidden
    // lines are neither printed nor stamped.
    list.setItemText("abc");
    EXPECT_EQ(list.itemText(), "ABC");
    EXPECT_EQ(list.shownLines().size(), 2u);
    ui().expectYesNo(std::string(kRecordQuestion), true);
    list.print();
    EXPECT_EQ(printedItems(0),
              (std::vector<std::string>{"501 ABC 03/19/2024", "501 ABC1 03/06/2024"}));
    EXPECT_EQ(stamps(), (std::vector<std::string>{"501|03/05/2024", "502|"}));
    finish();
}

TEST_P(BackOrderListTest, AnEmptyItemBoxShowsEveryLineAndNoLineIncludedPrintsNothing) {
    core::Session& s = listed();
    BackOrderLookUp list(s);
    // Single SKU with no text typed filters nothing, so the three lines stay in view.
    list.setSingleSku(true);
    EXPECT_EQ(list.shownLines().size(), 3u);
    list.allNo();
    EXPECT_EQ(list.selectedCount(), 0);
    // With no line included, print() stops at a message before any report is sent, and so never
    // reaches the question.
    list.print();
    EXPECT_EQ(reports().requests().size(), 0u);
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(kNoNoticesToPrint)});
    list.allYes();
    EXPECT_EQ(list.selectedCount(), 3);
    finish();
}

TEST_P(BackOrderListTest, TheFormNameResolvesByItsFileNameOrStopsTheRun) {
    struct Case {
        const char* stored;
        const char* layout;  // "" for the missing-form message
    };
    // The folder and the case of the name are ignored, but the extension counts: bonotelb is found
    // as .LBX and not as .frx. An empty name falls back to the default letter.
    for (const Case& c : {Case{"", "bonote1"}, Case{"C:\\Forms\\BONOTE1.FRX", "bonote1"},
                          Case{"/forms/BoNoteLb.LBX", "bonotelb"}, Case{"bonotelb.frx", ""},
                          Case{"nothere.frx", ""}}) {
        SCOPED_TRACE(c.stored);
        setDatacfg({{"bo_form", Value(c.stored)}});
        core::Session& s = listed();
        // Requests recorded in the round before would otherwise be counted in this one.
        reports().clear();
        BackOrderLookUp list(s);
        list.preview();
        if (std::string(c.layout).empty()) {
            EXPECT_EQ(reports().requests().size(), 0u);
            EXPECT_EQ(messages(), std::vector<std::string>{missingNoticeFormText(c.stored)});
        } else {
            ASSERT_EQ(reports().requests().size(), 1u);
            EXPECT_EQ(reports().requests()[0].layout, c.layout);
        }
        finish();
    }
    // A name that cannot be resolved is reported but stays stored as it was; just an empty one is
    // replaced by the default.
    EXPECT_EQ(platform::textOf(datacfgValue("bo_form")), "nothere.frx");
}

TEST_P(BackOrderListTest, AnEmptyFormNameIsStoredAsTheDefaultLetter) {
    setDatacfg({{"bo_form", Value("")}});
    core::Session& s = listed();
    BackOrderLookUp list(s);
    list.preview();
    EXPECT_EQ(platform::textOf(datacfgValue("bo_form")), "bonote1.frx");
    finish();
}

TEST_P(BackOrderListTest, SettingsStoreTheCountsAtOnceTheFormOnYesAndReselectTheLines) {
    setDatacfg({{"bo_form", Value("bonote1.frx")}, {"bonotsecd", Value(int64_t{15})}});
    core::Session& s = listed();
    BackOrderLookUp list(s);
    // Switches the first line to No, so that its Yes at the end shows the flags being set afresh
    // from the new age.
    list.toggle(0);
    screens().expectForm<BoNoticesSettings>([](BoNoticesSettings& settings) {
        EXPECT_EQ(settings.formFile(), "bonote1.frx");
        EXPECT_TRUE(settings.setInitialDays(30));
        EXPECT_TRUE(settings.setSubsequentDays(21));
        // A refused value changes nothing, so the 21 set before it is what ends up stored.
        EXPECT_FALSE(settings.setSubsequentDays(-1));
        settings.setFormFile("bonotelb.lbx");
        settings.exit();
    });
    // One answer is enough: the day counts are stored as they are entered, and the question on
    // leaving concerns the form name.
    ui().expectYesNo(std::string(kSaveChangesQuestion), true);
    list.settings();
    EXPECT_EQ(platform::integerOf(firstRowValue(store().installation(), "cfg", "bonoteinit")), 30);
    EXPECT_EQ(platform::integerOf(datacfgValue("bonotsecd")), 21);
    EXPECT_EQ(platform::textOf(datacfgValue("bo_form")), "bonotelb.lbx");
    // Order 501 is 31 days old, 502 ten days.
    std::vector<std::string> flags;
    for (const std::string& line : list.shownLines()) {
        // Skips the laid out text and the four blanks behind it, leaving the flag alone.
        flags.push_back(line.substr(kDesclineWidth + 4));
    }
    EXPECT_EQ(flags, (std::vector<std::string>{"Yes", "Yes", "No "}));
    EXPECT_EQ(list.selectedCount(), 2);
    finish();
}

TEST_P(BackOrderListTest, AFormNameLeftAsStoredAsksNothing) {
    setDatacfg({{"bo_form", Value("bonote1.frx")}});
    core::Session& s = begin();
    BoNoticesSettings settings(s);
    // The default equals the stored name, so leaving finds no difference and asks nothing.
    settings.useDefault();
    settings.exit();
    EXPECT_TRUE(settings.closed());
    settings.reopen();
    settings.setFormFile("other.frx");
    ui().expectYesNo(std::string(kSaveChangesQuestion), false);
    settings.exit();
    // The answer was No, so other.frx is dropped and the stored name stands.
    EXPECT_EQ(platform::textOf(datacfgValue("bo_form")), "bonote1.frx");
    finish();
}

TEST_P(BackOrderNoticeTest, TheScreenRunsTheListAndComesBackForAnotherRun) {
    setInstallationRow("cfg", {{"bonoteinit", Value(int64_t{0})}});
    backOrder(101, kToday);
    core::Session& s = begin();
    screens().expectForm<BackOrderNotices>([](BackOrderNotices& screen) {
        screen.setKind(NoticeKind::Subsequent);
        screen.proceed();  // nothing noticed yet
        screen.setKind(NoticeKind::First);
        screen.proceed();
        screen.exit();
    });
    // One list is expected although proceed() is called twice: the subsequent run selects nothing
    // and opens no list. Leaving the list returns to the notices screen, which then has to be
    // closed by its own exit().
    screens().expectForm<BackOrderLookUp>([](BackOrderLookUp& list) {
        EXPECT_EQ(list.shownLines().size(), 1u);
        list.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "bonotice"));
    // The work table does not outlive the module.
    EXPECT_EQ(s.area("t_bosel"), nullptr);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(BackOrderNoticeTest);
// Parameterised tests belong to the fixture they name, so the derived class needs an instantiation
// of its own, and the tests of its base are not run again under it.
QUORVANE_INSTANTIATE_ENGINES(BackOrderListTest);

}  // namespace
}  // namespace quorvane::marketing
