// The Big Screen's Qt view under the offscreen platform: its keys, locks, notes question,
// removal buttons and close box, and the same keys leaving the same lines as on the order
// screen's lines widget.

#include "order_dialogs/ui/big_screen_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/session.h"
#include "inventory/item_notes.h"
#include "inventory/ui/item_note_views.h"
#include "order_dialogs/big_screen.h"
#include "order_dialogs/ui/order_dialogs_views.h"
#include "order_entry/order_fixture.h"
#include "order_entry/order_line_entry.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_screen.h"
#include "order_entry/ui/order_lines_view.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/ui/qt/qt_screens.h"
#include "platform/ui/scripted_ui.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using order_entry::OrderScreen;
using platform::FormView;

// Gives an empty name when no widget holds the focus, for instance after a dialog has closed, so a
// comparison fails readably instead of crashing.
std::string focusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus == nullptr ? std::string() : focus->objectName().toStdString();
}

/// Keys as an operator types them where the cursor stands: characters as they are, and
/// <Enter>, <Tab>, <F6>, <F7>, <F8>, <F10>, <F12>, <All> (Ctrl+A); [name] clicks the button of that
/// name and {n} the n-th row of the line list.
void keyIn(QWidget& root, std::string_view keys) {
    // The transparent comparator lets find() take a string_view directly, without building a
    // string for each key.
    static const std::map<std::string, std::pair<Qt::Key, Qt::KeyboardModifier>, std::less<>>
        named = {
            {"Enter", {Qt::Key_Return, Qt::NoModifier}}, {"Tab", {Qt::Key_Tab, Qt::NoModifier}},
            {"F6", {Qt::Key_F6, Qt::NoModifier}},        {"F7", {Qt::Key_F7, Qt::NoModifier}},
            {"F8", {Qt::Key_F8, Qt::NoModifier}},        {"F10", {Qt::Key_F10, Qt::NoModifier}},
            {"F12", {Qt::Key_F12, Qt::NoModifier}},      {"All", {Qt::Key_A, Qt::ControlModifier}}};
    size_t at = 0;
    while (at < keys.size()) {
        const char opening = keys[at];
        // Zero marks an ordinary character; otherwise this is the bracket that ends the name.
        const char closing = opening == '<' ? '>' : opening == '[' ? ']' : opening == '{' ? '}' : 0;
        if (QApplication::focusWidget() == nullptr) {
            // Back from a dialog: the window manager gives the screen the activation back
            // (the offscreen platform leaves that to the test).
            root.window()->activateWindow();
            (void)QTest::qWaitForWindowActive(root.window());
        }
        // Read again for each key, since the key before may have moved the cursor: in "A100<Tab>2"
        // the 2 belongs to the field that Tab reached.
        QWidget* focus = QApplication::focusWidget();
        if (closing == 0) {
            // A failed ASSERT leaves keyIn() only. The calling test or step goes on, so its later
            // checks may fail as well.
            ASSERT_NE(focus, nullptr) << "no focus for " << keys.substr(at);
            QTest::keyClick(focus, opening);
            ++at;
            continue;
        }
        const size_t end = keys.find(closing, at);
        ASSERT_NE(end, std::string_view::npos) << keys;
        // For "<Tab>2" the closing bracket is at 4, the name is "Tab" and reading goes on at 5,
        // with the "2".
        const std::string_view name = keys.substr(at + 1, end - at - 1);
        at = end + 1;
        if (opening == '[') {
            // click() does nothing on a disabled button, so a locked button shows up as an
            // unchanged order and not as an error here.
            child<QPushButton>(root, name).click();
        } else if (opening == '{') {
            auto& grid = child<QTableWidget>(root, "grdItemlist");
            // Rows count from 0, so {0} is the top of the list as displayed, which need not be the
            // first record of the table.
            QTableWidgetItem* cell = grid.item(std::stoi(std::string(name)), 0);
            ASSERT_NE(cell, nullptr) << "no row " << name;
            // Sent to the viewport because that is where a table receives its mouse events, and
            // visualItemRect() gives viewport coordinates.
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                              grid.visualItemRect(cell).center());
        } else {
            const auto key = named.find(name);
            ASSERT_NE(key, named.end()) << name;
            ASSERT_NE(focus, nullptr) << "no focus for <" << name << ">";
            QTest::keyClick(focus, key->second.first, key->second.second);
        }
    }
}

/// A line scenario: the order, the keys and what they leave.
struct LineScenario {
    // The defaults describe a plain sale without a source key that ends on a fresh line, so a
    // scenario names just what differs.
    const char* name;
    char type = 'S';
    const char* advert = "";
    const char* advtdiscount = "0";
    const char* keys = "";
    /// The questions the keys raise, with their answers.
    std::vector<std::pair<std::string, bool>> answers;
    /// item|quanto|it_unlist|discount|dllrdisc|giftwrap|backorderd|it_status|itemtotal
    std::vector<std::string> lines;
    /// The field the cursor stands in afterwards.
    const char* focus = "txtItem46";
    /// The messages shown on the way.
    std::vector<std::string> messages;
};

/// What one screen's keying left: every field of every line, what was shown, the order
/// dialogs run and where the cursor stands.
struct Keyed {
    // Compared between the two screens only; `lines` holds the shorter selection that a scenario
    // spells out.
    std::vector<std::string> allFields;
    std::vector<std::string> lines;
    std::vector<platform::ShownEntry> shown;
    std::vector<std::string> messages;
    std::vector<std::string> dialogs;
    std::string focus;
    std::string subtotal;
};

class BigScreenViewTest : public QtTestApplication, public OrderFixtureTest {
protected:
    // The item note view is registered on top of the order dialogs' own views because F6 opens
    // that form from the big screen.
    void SetUp() override {
        OrderFixtureTest::SetUp();
        order_dialogs::registerOrderDialogViews(m_screens);
        m_screens.addView<inventory::ItemNote, inventory::ItemNoteView>();
    }
    /// The order screen leaves before the sessions do: it signs off from its session.
    void TearDown() override {
        m_screen.reset();
        OrderFixtureTest::TearDown();
    }

    core::Session& session() {
        core::Session& s = startSession();
        m_rig->context->setScreens(&m_screens);
        return s;
    }

    /// The order screen over a new order of the plain customer, on the tab of its kind,
    /// with a blank line started and the SKU look-up answering `lookedUp`.
    OrderScreen& screenFor(core::Session& s, char type = 'S', const char* advert = "",
                           const char* advtdiscount = "0") {
        // Dropped before the next one is constructed, so two order screens are not signed on to
        // the session at once.
        m_screen.reset();
        const char tab = type == 'R' ? 'R' : 'O';
        m_screen = std::make_unique<OrderScreen>(s, "ADD", type, -1, 0, tab);
        m_screen->order() = newOrder(s, kPlainCustomer, type, 5, advert, advtdiscount);
        m_screen->lines().setTab(tab);
        // The look-ups answer directly instead of opening windows: size and color as well as
        // similar items find nothing, and adding a SKU does nothing.
        order_entry::LineLookups lookups;
        lookups.sizeColor = [](core::Session&, const std::string&) {
            return std::optional<std::string>();
        };
        lookups.similar = lookups.sizeColor;
        // Reads the fixture's member when called, so a test can change the answer between two
        // presses of F8.
        lookups.skuLookup = [this](core::Session&) { return lookedUp; };
        lookups.addSku = [](core::Session&, const std::string&) {};
        m_screen->lines().setLookups(std::move(lookups));
        (void)m_screen->lines().additemtempline();
        return *m_screen;
    }

    // Has to be called while the screen under test is still open, because the focus name is part
    // of the result and would be lost once the window closes.
    Keyed keyed(core::Session& s) {
        return Keyed{
            .allFields = allLineFields(s),
            .lines = lineRows(s, {"item", "quanto", "it_unlist", "discount", "dllrdisc", "giftwrap",
                                  "backorderd", "it_status", "itemtotal"}),
            .shown = ui().shown(),
            .messages = messages(),
            .dialogs = dialogs.shown,
            .focus = focusName(),
            .subtotal = m_screen->order().number("subtotal").toString(2),
        };
    }
    // Called after screenFor(), so whatever setting up the order has shown is cleared along with
    // the previous pass. What is recorded from here on comes from the keys alone.
    void expectAnswers(const LineScenario& c) {
        ui().clear();
        dialogs.shown.clear();
        for (const auto& [question, answer] : c.answers) {
            ui().expectYesNo(question, answer);
        }
    }

    /// The scenario keyed into the lines widget over the order screen's line entry.
    Keyed keyOnOrderScreen(core::Session& s, const LineScenario& c) {
        OrderScreen& screen = screenFor(s, c.type, c.advert, c.advtdiscount);
        expectAnswers(c);
        // The widget stands on its own over the order screen's line entry, with no order form
        // around it.
        order_entry::OrderLinesView view(screen.lines());
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        // keyIn() sends characters to the focused widget, so the window is made active and the
        // cursor placed before the first key.
        view.placeFocus();
        keyIn(view, c.keys);
        return keyed(s);
    }

    /// The same scenario keyed on the Big Screen opened over the order screen.
    Keyed keyOnBigScreen(core::Session& s, const LineScenario& c) {
        // Builds a new order from the same scenario, so nothing keyed on the order screen carries
        // over into this pass.
        OrderScreen& screen = screenFor(s, c.type, c.advert, c.advtdiscount);
        expectAnswers(c);
        Keyed out;
        m_steps["frmOrderBig"] = [&](FormView& view) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
            keyIn(view, c.keys);
            // Taken before Exit is clicked. If the step did not run at all, this would stay empty
            // and the comparison with the order screen would fail.
            out = keyed(s);
            child<QPushButton>(view, "cmdExit").click();
        };
        order_dialogs::big_screen_order_entry(s, screen);
        return out;
    }

    std::string lookedUp;
    std::unique_ptr<OrderScreen> m_screen;
    platform::QtScreens m_screens;
    // Initialised from m_screens, so it has to stay below it.
    FormSteps m_steps{m_screens};
};

TEST_P(BigScreenViewTest, TheSameKeysLeaveTheSameLinesAsOnTheOrderScreen) {
    // The last column follows from the others. A100 at 12.00 less 10 percent is 10.80, and less 5
    // dollars it is 7.00; under the source key two A10 at 9.00 less 10 percent make 16.20. A
    // refused quantity starts no new line and leaves the cursor in the quantity field. In the last
    // scenario the cancelled A10 drops to the bottom of the list, so the second {0} finds A100,
    // which the typo button then removes.
    const std::vector<LineScenario> cases = {
        {.name = "FixedPriceItemEnterStartsTheNextLine",
         .keys = "a10<Enter>3<Enter>",
         .lines = {"A10|3|9.00|0.00|F||F||27.00", "|1|0.00|0.00|F||F||0.00"}},
        {.name = "EditablePriceTakesTheEnterBeforeTheNextLine",
         .keys = "A100<Tab>2<Enter>15<Enter>",
         .lines = {"A100|2|15.00|0.00|F||F||30.00", "|1|0.00|0.00|F||F||0.00"}},
        {.name = "DiscountAndGiftWrapByTab",
         .keys = "A100<Tab>1<Tab><Tab>10<Tab>b<Tab>",
         .lines = {"A100|1|12.00|10.00|F|B|F||10.80", "|1|0.00|0.00|F||F||0.00"}},
        {.name = "NegativeQuantityOnASaleIsRefusedAndSetTo1",
         .keys = "A10<Enter>-4<Enter>",
         .lines = {"A10|1|9.00|0.00|F||F||9.00"},
         .focus = "txtQuanto47",
         .messages = {std::string(order_entry::kPositiveQuantityText)}},
        {.name = "NoLongerAvailableItemStaysGreyAndStartsALine",
         .keys = "NLA1<Enter>",
         .lines = {"NLA1|1|0.00|0.00|F||F|N|0.00", "|1|0.00|0.00|F||F||0.00"},
         .messages = {"This item is no longer available!"}},
        {.name = "SourceKeyPriceAndPercentage",
         .advert = "KEY10",
         .advtdiscount = "10.00",
         .keys = "A100<Tab><Enter><Enter>A10<Enter>2<Enter>",
         .lines = {"A100|1|9.50|0.00|F||F||9.50", "A10|2|9.00|10.00|F||F||16.20",
                   "|1|0.00|10.00|F||F||0.00"}},
        {.name = "F7TurnsTheDiscountIntoDollars",
         .keys = "A100<Tab>1<Tab><Tab>5<Tab><F7><Tab>",
         .answers = {{"dollar discount?", true}},
         .lines = {"A100|1|12.00|5.00|T||F||7.00", "|1|0.00|0.00|F||F||0.00"}},
        {.name = "ShortKitIsBackOrdered",
         .keys = "KIT1<Enter>30<Enter>",
         .lines = {"KIT1|30|25.00|0.00|F||T||750.00", "|1|0.00|0.00|F||F||0.00"}},
        {.name = "PositiveQuantityOnARefundIsRefused",
         .type = 'R',
         .keys = "A100<Tab>3<Enter>",
         .lines = {"A100|-1|12.00|0.00|F||F||-12.00"},
         .focus = "txtQuanto47",
         .messages = {std::string(order_entry::kNegativeOnRefundText)}},
        {.name = "CustomerRequestThenTypoFromTheList",
         .keys = "A10<Enter>3<Enter>A100<Tab>2<Enter><Enter>{0}[Command2]{0}[Command1]",
         .lines = {"A10|3|9.00|0.00|F||F|D|27.00", "|1|0.00|0.00|F||F||0.00"}},
    };
    core::Session& s = session();
    // Set once ahead of the loop, so both screens work under the same configuration in every
    // scenario.
    setCfg(s, {{"usebkodrs", yes()}});
    for (const LineScenario& c : cases) {
        SCOPED_TRACE(c.name);
        const Keyed order = keyOnOrderScreen(s, c);
        const Keyed big = keyOnBigScreen(s, c);
        // The order screen is held to the written values first; the big screen then only has to
        // equal it, so a failure tells which of the two is off.
        EXPECT_EQ(order.lines, c.lines);
        EXPECT_EQ(order.focus, c.focus);
        EXPECT_EQ(order.messages, c.messages);
        // Field by field, every line the same on both screens, with the same texts shown.
        EXPECT_EQ(big.allFields, order.allFields);
        EXPECT_EQ(big.shown, order.shown);
        EXPECT_EQ(big.dialogs, order.dialogs);
        EXPECT_EQ(big.focus, order.focus);
        EXPECT_EQ(big.subtotal, order.subtotal);
    }
    finish();
}

TEST_P(BigScreenViewTest, OnlyItsOwnKeysWorkWhileItIsOpenAndTheCloseBoxExits) {
    core::Session& s = session();
    OrderScreen& screen = screenFor(s);
    // Counts the presses that reach the binding beneath: none may arrive while the big screen is
    // open, and exactly one afterwards.
    int orderScreenF12 = 0;
    ASSERT_TRUE(s.keys.bind("F12", [&orderScreenF12] { ++orderScreenF12; }));
    bool notesShown = false;
    // Runs nested inside the big screen's step when F6 is pressed. It closes the note form, so
    // that the remaining keys go to the big screen again.
    m_steps["itemnote"] = [&](FormView& view) {
        notesShown = true;
        child<QPushButton>(view, "cmdExit").click();
    };
    m_steps["frmOrderBig"] = [&](FormView& view) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        EXPECT_EQ(view.windowTitle().toStdString(), order_dialogs::kBigScreenCaption);
        EXPECT_EQ(child<QLabel>(view, "lblItem").text().toStdString(), "Item #");
        EXPECT_EQ(focusName(), "txtItem46");
        // F8: the look-up fills the blank line and the cursor goes on to the quantity.
        lookedUp = "A100";
        keyIn(view, "<F8>");
        EXPECT_EQ(focusName(), "txtQuanto47");
        EXPECT_EQ(child<QLineEdit>(view, "txtItemtemp69").text().toStdString(), "Blue mug");
        // The first Enter leaves the quantity, the second the editable price, which starts the
        // next blank line for the look-up below.
        keyIn(view, "2<Enter><Enter>");
        lookedUp = "A10";
        keyIn(view, "<F8>");
        EXPECT_EQ(focusName(), "txtQuanto47");
        // F7: a line without a discount changes its type at once.
        const QString before = child<QLineEdit>(view, "txtIif_item113").text();
        // No answer is queued, because a line without a discount must switch without asking; the
        // scenario with a discount of 5 does raise the question.
        keyIn(view, "<F7>");
        EXPECT_NE(child<QLineEdit>(view, "txtIif_item113").text(), before);
        // F6: the item's information; F12 belongs to the order screen and does nothing here.
        keyIn(view, "<F6><F12>");
        EXPECT_TRUE(notesShown);
        EXPECT_EQ(orderScreenF12, 0);
        EXPECT_EQ(s.keys.boundKeys(), (std::vector<std::string>{"F6", "F7", "F8"}));
        // Enter on the fixed-price A10 starts a blank line, {0} picks A100 at the top and the
        // button cancels it. That leaves three lines, the blank one current.
        keyIn(view, "<Enter>{0}[Command2]");

        // Green lines on black, the current one on blue, a cancelled one grey in italics.
        auto& grid = child<QTableWidget>(view, "grdItemlist");
        // Asserted because the cells below are read through pointers that would be null for absent
        // rows.
        ASSERT_EQ(grid.rowCount(), 3);
        EXPECT_EQ(grid.item(0, 0)->text().toStdString(), "A10");
        EXPECT_EQ(grid.item(0, 0)->foreground().color(), QColor(0, 255, 0));
        EXPECT_EQ(grid.item(0, 0)->background().color(), QColor(0, 0, 0));
        EXPECT_EQ(grid.item(1, 0)->text().toStdString(), "");
        EXPECT_EQ(grid.item(1, 0)->background().color(), QColor(0, 0, 255));
        // The cancelled line is listed last, although it was entered first.
        EXPECT_EQ(grid.item(2, 0)->text().toStdString(), "A100");
        EXPECT_EQ(grid.item(2, 9)->text().toStdString(), "D");
        EXPECT_TRUE(grid.item(2, 0)->font().italic());
        EXPECT_EQ(grid.item(2, 0)->foreground().color(), QColor(128, 128, 128));
        // One A10 at 9.00; the two cancelled A100 at 12.00 no longer count.
        EXPECT_EQ(child<QLineEdit>(view, "txtSubtotal").text().trimmed().toStdString(), "9.00");
        // "$ Disc.:" counts in the order's total as soon as it is left.
        const platform::Decimal total = screen.order().number("odr_total");
        typeInto(view, "txtOdr_disc", "1.50");
        // Return makes the cursor leave the field, which is when the typed discount is taken over.
        QTest::keyClick(&child<QLineEdit>(view, "txtOdr_disc"), Qt::Key_Return);
        EXPECT_EQ(screen.order().number("odr_disc"), platform::Decimal::parseOrThrow("1.50"));
        EXPECT_EQ(screen.order().number("odr_total"),
                  total - platform::Decimal::parseOrThrow("1.50"));
        EXPECT_TRUE(saveScreenshot(view, "big_screen"));
        // The close box: the screen ends as by its exit button.
        view.close();
    };
    order_dialogs::big_screen_order_entry(s, screen);
    // The table keeps the order of entry, unlike the list on the screen. A10 carries T from the F7
    // press, and the blank line is still there after closing.
    EXPECT_EQ(lineRows(s, {"item", "quanto", "dllrdisc", "it_status"}),
              (std::vector<std::string>{"A100|2|F|D", "A10|1|T|", "|1|F|"}));
    EXPECT_EQ(s.keys.boundKeys(), std::vector<std::string>{"F12"});
    // The binding works again after the close box, and the count of 1 confirms that the earlier
    // F12 press was dropped and not merely delayed.
    EXPECT_TRUE(s.keys.trigger("F12"));
    EXPECT_EQ(orderScreenF12, 1);
    finish();
}

/// An order state and whether it locks the line entry.
struct LockCase {
    const char* name;
    const char* field;
    platform::Value value;
    bool locked;
    // What pressing F8 shows in this state. Just the plain settled case has a text; the other
    // locks refuse silently.
    std::vector<std::string> messages;
};

TEST_P(BigScreenViewTest, LockedOrdersCloseTheLineEntryButNotThePriceBackOrderOrNotes) {
    const std::vector<LockCase> cases = {
        {"Open", "settled", platform::Value(false), false, {}},
        {"Settled",
         "settled",
         platform::Value(true),
         true,
         {std::string(order_entry::kSettledNoAddText)}},
        {"SettledByCard", "icvsettled", platform::Value(true), true, {}},
        {"PickTicketPrinted", "psprtdate", platform::Value(platform::Date(2024, 3, 1)), true, {}},
        {"Shipped", "fxshipdate", platform::Value(platform::Date(2024, 3, 2)), true, {}},
    };
    core::Session& s = session();
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        OrderScreen& screen = screenFor(s);
        std::string item = "A100";
        // Puts A100 on the blank line that screenFor() started, so the order has exactly one line
        // before the lock is set.
        ASSERT_TRUE(screen.lines().itemvalidate(item));
        screen.order().set(c.field, c.value);
        // Drops what earlier cases have shown, so the messages compared at the end belong to this
        // case.
        ui().clear();
        lookedUp = "A10";
        m_steps["frmOrderBig"] = [&](FormView& view) {
            for (const char* name : {"txtItem46", "txtQuanto47", "txtDiscount49", "txtGiftwrap50",
                                     "txtIif_item113", "txtOdr_disc"}) {
                // The field's name goes into the failure text because the loop checks several
                // widgets with the same line.
                EXPECT_EQ(child<QLineEdit>(view, name).isEnabled(), !c.locked) << name;
            }
            for (const char* name : {"cmgItembtn62", "cmdAddLineItem", "Command1", "Command2"}) {
                EXPECT_EQ(child<QPushButton>(view, name).isEnabled(), !c.locked) << name;
            }
            EXPECT_EQ(child<QTableWidget>(view, "grdItemlist").isEnabled(), !c.locked);
            // These stay open whatever the lock says, so they are compared with true and not with
            // `locked`.
            EXPECT_TRUE(child<QLineEdit>(view, "txtIt_unlist48").isEnabled());
            EXPECT_TRUE(child<QCheckBox>(view, "chkBackorderd96").isEnabled());
            for (const char* name : {"cmdItemNotes", "cmdLineNotes", "cmdExit"}) {
                EXPECT_TRUE(child<QPushButton>(view, name).isEnabled()) << name;
            }
            // F8 adds a line only on an open order.
            QTest::keyClick(&view, Qt::Key_F8);
            child<QPushButton>(view, "cmdExit").click();
        };
        order_dialogs::big_screen_order_entry(s, screen);
        // A locked order keeps its one line; on an open order F8 adds the looked-up A10 and makes
        // two.
        EXPECT_EQ(lineRows(s, {"item"}).size(), c.locked ? 1U : 2U);
        EXPECT_EQ(messages(), c.messages);
    }
    finish();
}

TEST_P(BigScreenViewTest, LineNotesAskWhetherForTheLineOrForAllLines) {
    core::Session& s = session();
    OrderScreen& screen = screenFor(s);
    (void)addLine(s, {{"item", text("A100")},
                      {"desc", text("Blue mug")},
                      {"quanto", whole(1)},
                      {"sortorder", whole(2)},
                      {"backorderd", yes()},
                      {"taxable", yes()}});
    (void)addLine(s, {{"item", text("GC25")},
                      {"desc", text("Gift certificate")},
                      {"quanto", whole(1)},
                      {"sortorder", whole(3)}});
    // Answers are used in turn: yes opens the notes of the one line, no opens those of all lines.
    // The click on the blank line takes neither, because it ends in the message before any
    // question.
    ui().expectYesNo(std::string(order_dialogs::kAddEditNotesQuestion), true);
    ui().expectYesNo(std::string(order_dialogs::kAddEditNotesQuestion), false);
    std::string lineNotesItem;
    std::vector<std::string> allLines;
    m_steps["line_notes"] = [&](FormView& view) {
        lineNotesItem = child<QLineEdit>(view, "txtItem").text().toStdString();
        child<QPushButton>(view, "cmdCancel").click();
    };
    m_steps["line_notes_all"] = [&](FormView& view) {
        // The work table exists while the form for all lines is open, so it is read here; after
        // the big screen has ended, the area must be gone.
        platform::Table* notes = s.area("temp_itemtemp");
        ASSERT_NE(notes, nullptr);
        // The loop moves the record pointer of a table the open form is working on, hence the kept
        // place.
        platform::KeptPlace keep(*notes);
        for (notes->goTop(); !notes->eof(); notes->skip()) {
            allLines.push_back(shown(notes->get("item")) + "|" + shown(notes->get("bo_yes_no")) +
                               "|" + shown(notes->get("tax_yes_no")));
        }
        child<QPushButton>(view, "cmdExit").click();
    };
    // Sort orders 2 and 3 leave the blank line at the top, so {1} is A100.
    m_steps["frmOrderBig"] = [&](FormView& view) {
        // The first line is the blank one: no notes without an item.
        keyIn(view, "[cmdLineNotes]{1}[cmdLineNotes][cmdLineNotes][cmdExit]");
    };
    order_dialogs::big_screen_order_entry(s, screen);
    EXPECT_EQ(messages(),
              std::vector<std::string>{std::string(order_dialogs::kNoItemForLineNotesText)});
    EXPECT_EQ(lineNotesItem, "A100");
    // The blank line is listed too. A100 was added with both flags set and reads Yes twice; the
    // gift certificate has neither.
    EXPECT_EQ(allLines, (std::vector<std::string>{"|No|No", "A100|Yes|Yes", "GC25|No|No"}));
    EXPECT_EQ(s.area("temp_itemtemp"), nullptr);
    finish();
}

TEST_P(BigScreenViewTest, RefundsOfferBothRemovalButtons) {
    core::Session& s = session();
    OrderScreen& screen = screenFor(s, 'R');
    std::string item = "A100";
    // Together with the quantity below, this turns the blank line into A100 at -1, the sign a
    // refund needs. A10 gets a higher sort order to come after it.
    ASSERT_TRUE(screen.lines().itemvalidate(item));
    ASSERT_TRUE(screen.lines().quantityvalidate(-1, order_entry::kTabKey));
    (void)addLine(s, {{"item", text("A10")}, {"quanto", whole(-1)}, {"sortorder", whole(9)}});
    {
        // The order screen's Refund(s) tab has one button, "Delete".
        order_entry::OrderLinesView orderLines(screen.lines());
        EXPECT_EQ(child<QPushButton>(orderLines, "Command1").text().toStdString(), "Delete");
        EXPECT_TRUE(child<QPushButton>(orderLines, "Command2").isHidden());
    }
    m_steps["frmOrderBig"] = [&](FormView& view) {
        EXPECT_EQ(child<QPushButton>(view, "Command1").text().toStdString(), "Typo");
        EXPECT_FALSE(child<QPushButton>(view, "Command2").isHidden());
        // "Typo" takes the first line and starts none; "Customer Request" cancels the next
        // and starts one at -1.
        keyIn(view, "[Command1]");
        EXPECT_EQ(lineRows(s, {"item", "quanto", "it_status"}),
                  std::vector<std::string>{"A10|-1|"});
        // No row is clicked in between: once the first line is gone, the button must act on the
        // one that is left.
        keyIn(view, "[Command2]");
        child<QPushButton>(view, "cmdExit").click();
    };
    order_dialogs::big_screen_order_entry(s, screen);
    // Seen after the form has ended: the cancelled line stays with its status, and the new one is
    // at -1.
    EXPECT_EQ(lineRows(s, {"item", "quanto", "it_status"}),
              (std::vector<std::string>{"A10|-1|D", "|-1|"}));
    finish();
}

TEST_P(BigScreenViewTest, AReleasedBackOrderKeepsItsBOMarks) {
    core::Session& s = session();
    OrderScreen& screen = screenFor(s, 'B');
    screen.order().set("released", yes());
    (void)addLine(s, {{"item", text("A100")},
                      {"quanto", whole(1)},
                      {"sortorder", whole(2)},
                      {"backorderd", yes()}});
    {
        // The order screen blanks the mark once the back order is released.
        order_entry::OrderLinesView orderLines(screen.lines());
        // Row 0 is the blank line from screenFor(), so the added item is in row 1; column 6 holds
        // the back-order mark.
        EXPECT_EQ(child<QTableWidget>(orderLines, "grdItemlist").item(1, 6)->text().toStdString(),
                  "");
    }
    m_steps["frmOrderBig"] = [&](FormView& view) {
        auto& grid = child<QTableWidget>(view, "grdItemlist");
        ASSERT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.item(1, 0)->text().toStdString(), "A100");
        // The same cell as on the order screen above, here with the mark kept.
        EXPECT_EQ(grid.item(1, 6)->text().toStdString(), "BO");
        child<QPushButton>(view, "cmdExit").click();
    };
    order_dialogs::big_screen_order_entry(s, screen);
    finish();
}

TEST_P(BigScreenViewTest, ItsFirstActivationPutsUpTheMenuBarWithOnlyHelpWhileEditing) {
    struct Case {
        const char* name;
        bool viewOnly;
    };
    core::Session& s = session();
    for (const Case& c : {Case{"editing", false}, Case{"viewing only", true}}) {
        SCOPED_TRACE(c.name);
        // Set before the screens are built, so that the first activation already finds the right
        // mode.
        s.setMemvar("glvieworder", platform::Value(c.viewOnly));
        OrderScreen& screen = screenFor(s);
        // The checks live inside the step, so without this flag a form that did not open would let
        // the test pass unnoticed.
        bool ran = false;
        m_steps["frmOrderBig"] = [&](FormView& view) {
            ran = true;
            ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
            auto& bar = child<QMenuBar>(view, "order_menu");
            // The address is kept to compare later: a menu bar put up a second time would hold a
            // different menu object.
            QMenu* file = &child<QMenu>(bar, "padFile");
            if (c.viewOnly) {
                // The general menu: its own Exit, no order bars.
                EXPECT_NE(bar.findChild<QAction*>(QStringLiteral("itmExit")), nullptr);
                EXPECT_EQ(bar.findChild<QAction*>(QStringLiteral("barProcess7")), nullptr);
            } else {
                // The order menu: every pad there, only Help open, F10 (File > Exit) idle.
                for (const char* pad : {"padFile", "padEdit", "padRecord", "padProcess"}) {
                    // In a menu bar a pad is opened or barred through its menu's action, so that
                    // is the state to look at.
                    EXPECT_FALSE(child<QMenu>(bar, pad).menuAction()->isEnabled()) << pad;
                }
                EXPECT_NE(bar.findChild<QAction*>(QStringLiteral("barProcess7")), nullptr);
                keyIn(view, "<F10>");
                // File > Exit could end either screen, so both the order screen and the big one
                // must still be open after F10.
                EXPECT_FALSE(screen.closed());
                EXPECT_FALSE(view.model().closed());
            }
            EXPECT_TRUE(child<QMenu>(bar, "padHelp").menuAction()->isEnabled());
            // Put up once: another activation leaves the bar as it is.
            {
                // Another window has to take the activation first, otherwise activating the form
                // again would change nothing. The block destroys it before the form is brought
                // back.
                QDialog other;
                other.show();
                other.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
            }
            view.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
            EXPECT_EQ(&child<QMenu>(bar, "padFile"), file);
            child<QPushButton>(view, "cmdExit").click();
        };
        order_dialogs::big_screen_order_entry(s, screen);
        EXPECT_TRUE(ran);
        // Leaving the big screen must not close the order screen beneath it.
        EXPECT_FALSE(screen.closed());
        finish();
    }
    // The second pass left this set to viewing only, so it is put back to editing.
    s.setMemvar("glvieworder", platform::Value(false));
}

QUORVANE_INSTANTIATE_ENGINES(BigScreenViewTest);

}  // namespace
}  // namespace quorvane::testing
