/*
 * Checks the customer menu first on a bare QMenuBar and then the whole customer screen through its
 * widgets. The menu tests turn the live bar back into plain captions and letters, compare those
 * with a table, and trigger the bar's actions against callbacks that only note a name. The screen
 * tests store customers, start a session and leave a step under "customer" in m_steps.
 * runCustomerScreen then runs that step while the screen is open, so the step must be set, and the
 * screens handed to the context, before the call. What was saved is checked after it returns.
 */
#include "customers/ui/customer_screen_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "customers/customer_fixture.h"
#include "customers/customer_screen.h"
#include "customers/ui/customer_menu.h"
#include "customers/ui/customer_views.h"
#include "platform/store/table.h"
#include "support/qt_support.h"

namespace quorvane::customers {
namespace {

/// A bar as the menu shows it: its caption and its underlined letter; "-" is a separator,
/// and a sub-menu lists its own bars.
struct ShownBar {
    std::string caption;
    char key = 0;
    // The type holds a vector of itself, which std::vector allows for a type that is still
    // incomplete since C++17.
    std::vector<ShownBar> bars;
};

struct ShownPad {
    std::string title;
    char key = 0;
    std::vector<ShownBar> bars;
};

// Both the expected table and shownBars use this one value, with no key and no bars, so separators
// compare like other bars. It has to be defined before kCustomerMenu, which copies it during
// static initialisation.
const ShownBar kSeparator{"-"};

// The expected menu in display order, since the comparison goes by index. Access keys keep the
// case they have in the caption, such as 'x' in "Exit" and 't' in "Cut", because they are compared
// as exact characters.
const std::vector<ShownPad> kCustomerMenu = {
    {"File", 'F', {{"Save", 'S'}, {"Exit", 'x'}}},
    {"Edit",
     'E',
     {{"Undo", 'U'},
      {"Redo", 'R'},
      kSeparator,
      {"Cut", 't'},
      {"Copy", 'C'},
      {"Paste", 'P'},
      kSeparator,
      {"Add a Customer", 'A'},
      {"Delete Customer", 'D'}}},
    {"Record",
     'R',
     {{"First", 'F'},
      {"Previous", 'P'},
      {"Next", 'N'},
      {"Last", 'L'},
      kSeparator,
      {"Sort Order",
       'S',
       {{"Customer No", 'C'}, {"Last Name", 'L'}, {"Zip Code", 'Z'}, {"Last Order Date", 'O'}}}}},
    {"Process",
     'P',
     {{"New Order", 'N'},
      {"Order History", 'H'},
      {"New Zero Value Order", 'Z'},
      {"New Refund Order", 'R'},
      kSeparator,
      {"Print Customer Details", 'P'},
      {"Print Label", 'L'}}},
    {"Help", 'H', {{"Help File", 'H'}, {"Info / Special Offers", 'I'}, {"About", 'A'}}},
};

/// A menu text split into its caption and the letter after its one "&" (0 when none).
ShownBar shown(const QString& text) {
    ShownBar bar;
    const std::string raw = text.toStdString();
    for (size_t i = 0; i < raw.size(); ++i) {
        // An "&" counts as a marker only when a character follows it; one at the very end stays in
        // the caption as text.
        if (raw[i] == '&' && i + 1 < raw.size()) {
            // A second marker fails the test but does not stop the loop, so the later letter ends
            // up in key.
            if (bar.key != 0) {
                ADD_FAILURE() << raw << " marks two access keys";
            }
            bar.key = raw[i + 1];
            // Only the "&" is dropped here; the letter itself joins the caption on the next round.
            // "E&xit" sets key to 'x' at index 1 and still ends with the caption "Exit".
            continue;
        }
        bar.caption += raw[i];
    }
    return bar;
}

// Reads a menu from the top down and calls itself for a sub-menu, so the result nests just as the
// menu does.
std::vector<ShownBar> shownBars(const QMenu& menu) {
    std::vector<ShownBar> bars;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            bars.push_back(kSeparator);
            continue;
        }
        ShownBar bar = shown(action->text());
        // A plain bar has no menu and keeps an empty list, which is where the recursion here and
        // in expectBars comes to an end.
        if (action->menu() != nullptr) {
            bar.bars = shownBars(*action->menu());
        }
        bars.push_back(bar);
    }
    return bars;
}

// Compares two lists level by level. The path in where grows on the way down, so a failure in the
// sort bars reads "Record > Sort Order > Zip Code".
void expectBars(const std::vector<ShownBar>& actual, const std::vector<ShownBar>& expected,
                const std::string& where) {
    // The sizes must match before actual is indexed by the length of expected. A mismatch leaves
    // this level only; the caller carries on with its next bar.
    ASSERT_EQ(actual.size(), expected.size()) << where;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].caption, expected[i].caption) << where << " bar " << i;
        EXPECT_EQ(actual[i].key, expected[i].key) << where << " > " << expected[i].caption;
        expectBars(actual[i].bars, expected[i].bars, where + " > " + expected[i].caption);
    }
}

// The bar is a member, and Qt wants its application object before the first widget. Base classes
// are constructed before members, so whatever QtTestApplication sets up is in place by then.
class CustomerMenuTest : public testing::QtTestApplication, public ::testing::Test {
protected:
    /// Every bar's action records its name.
    CustomerMenuActions recording() {
        // The inner lambda keeps the bare pointer to the name, which is sound because the names
        // are string literals. It also keeps this, so the callbacks may run only while the fixture
        // lives.
        auto note = [this](const char* name) { return [this, name] { m_ran.push_back(name); }; };
        // Designated initialisers must follow the order in which the struct declares its fields.
        // Some noted names differ from the field, such as "sortC" for sortByCustNo, and
        // EachBarRunsItsOwnAction expects the noted ones.
        return CustomerMenuActions{
            .save = note("save"),
            .exit = note("exit"),
            .addCust = note("addCust"),
            .delCust = note("delCust"),
            .firstRec = note("firstRec"),
            .prevRec = note("prevRec"),
            .nextRec = note("nextRec"),
            .lastRec = note("lastRec"),
            .sortByCustNo = note("sortC"),
            .sortByLastName = note("sortL"),
            .sortByZipCode = note("sortZ"),
            .sortByLastOrderDate = note("sortO"),
            .newOrder = note("newOrderS"),
            .orderHist = note("orderHist"),
            .newZeroOrder = note("newOrderZ"),
            .newRefundOrder = note("newOrderR"),
            .printCustDtl = note("printCustDtl"),
            .printLabel = note("printLabel"),
            .helpFile = note("helpFile"),
            .osmessod = note("osmessod"),
            .about = note("about"),
        };
    }

    // Looks the action up afresh at each call, so no reference is kept across a rebuild of the
    // bar.
    QAction& item(const char* name) { return testing::child<QAction>(m_bar, name); }

    QMenuBar m_bar;
    // The names noted so far, in the order the callbacks ran.
    std::vector<std::string> m_ran;
};

TEST_F(CustomerMenuTest, PadsBarsSeparatorsAndAccessKeysAreTheCustomerScreensOwn) {
    putUpCustomerMenu(m_bar, recording());
    std::vector<ShownPad> pads;
    const QList<QAction*> top = m_bar.actions();
    // The loop below indexes top by the table's positions, so a different number of pads has to
    // stop the test here.
    ASSERT_EQ(top.size(), static_cast<qsizetype>(kCustomerMenu.size()));
    for (size_t p = 0; p < kCustomerMenu.size(); ++p) {
        const ShownPad& expected = kCustomerMenu[p];
        const ShownBar title = shown(top[static_cast<qsizetype>(p)]->text());
        EXPECT_EQ(title.caption, expected.title);
        EXPECT_EQ(title.key, expected.key) << expected.title;
        // A pad without a menu would be dereferenced on the next line, hence ASSERT rather than
        // EXPECT.
        ASSERT_NE(top[static_cast<qsizetype>(p)]->menu(), nullptr) << expected.title;
        expectBars(shownBars(*top[static_cast<qsizetype>(p)]->menu()), expected.bars,
                   expected.title);
    }
    // Putting the bar up again (F3) replaces its pads instead of adding to them.
    putUpCustomerMenu(m_bar, recording());
    // With five pads in the table, a second call that added instead of replacing would leave ten.
    EXPECT_EQ(m_bar.actions().size(), static_cast<qsizetype>(kCustomerMenu.size()));
}

TEST_F(CustomerMenuTest, EachBarRunsItsOwnAction) {
    putUpCustomerMenu(m_bar, recording());
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"itmSave", "save"},
        {"itmExit", "exit"},
        {"itmAddACustomer", "addCust"},
        {"itmDeleteCustomer", "delCust"},
        {"itmFirst", "firstRec"},
        {"itmPrevious", "prevRec"},
        {"itmNext", "nextRec"},
        {"itmLast", "lastRec"},
        {"itmCustomerNo", "sortC"},
        {"itmLastName", "sortL"},
        {"itmZipCode", "sortZ"},
        {"itmLastOrderDate", "sortO"},
        {"itmNewOrder", "newOrderS"},
        {"itmOrderHistory", "orderHist"},
        {"itmNewZeroValueOrder", "newOrderZ"},
        {"itmNewRefundOrder", "newOrderR"},
        {"itmPrintCustomerDetails", "printCustDtl"},
        {"itmPrintLabel", "printLabel"},
        {"itmHelpFile", "helpFile"},
        {"itmInfoSpecialOffers", "osmessod"},
        {"itmAbout", "about"},
    };
    for (const auto& [name, action] : cases) {
        // Starting empty lets the comparison below catch a bar that runs nothing, runs the wrong
        // action or runs two.
        m_ran.clear();
        item(name).trigger();
        EXPECT_EQ(m_ran, std::vector<std::string>{action}) << name;
    }
}

TEST_F(CustomerMenuTest, TheRecordPadFollowsTheScreensFlagsAndTicksOneSortOrder) {
    putUpCustomerMenu(m_bar, recording());
    struct Case {
        const char* name;
        // Four flags for First, Previous, Next and Last, then the sort letter: 'C' for Customer
        // No, 'L' for Last Name, 'Z' for Zip Code and 'O' for Last Order Date.
        CustomerMenuState state;
        std::vector<bool> enabled;  // First, Previous, Next, Last
        std::vector<bool> ticked;   // Customer No, Last Name, Zip Code, Last Order Date
    };
    const std::vector<Case> cases = {
        {"on the first row",
         {false, false, true, true, 'L'},
         {false, false, true, true},
         {false, true, false, false}},
        {"on the last row",
         {true, true, false, false, 'Z'},
         {true, true, false, false},
         {false, false, true, false}},
        {"an empty table",
         {false, false, false, false, 'C'},
         {false, false, false, false},
         {true, false, false, false}},
        {"in between",
         {true, true, true, true, 'O'},
         {true, true, true, true},
         {false, false, false, true}},
    };
    // The cases run one after another on the same bar, and the letter changes each time (L, Z, C,
    // O). A tick left over from the case before would therefore show as a second true in ticked.
    for (const Case& c : cases) {
        showCustomerMenuState(m_bar, c.state);
        const std::vector<bool> enabled = {
            item("itmFirst").isEnabled(), item("itmPrevious").isEnabled(),
            item("itmNext").isEnabled(), item("itmLast").isEnabled()};
        const std::vector<bool> ticked = {
            item("itmCustomerNo").isChecked(), item("itmLastName").isChecked(),
            item("itmZipCode").isChecked(), item("itmLastOrderDate").isChecked()};
        EXPECT_EQ(enabled, c.enabled) << c.name;
        EXPECT_EQ(ticked, c.ticked) << c.name;
    }
}

// --- the customer screen through its widgets ---------------------------------------------

using platform::FormView;
using platform::Value;
using testing::child;

std::string textOf(QWidget& view, const char* name) {
    return child<QLineEdit>(view, name).text().toStdString();
}

// The press and release are delivered before this returns, so the next line already sees their
// direct effect. What the form only queues, such as a focus move, needs settle() first.
void click(QWidget& view, const char* name) {
    QTest::mouseClick(&child<QPushButton>(view, name), Qt::LeftButton);
}

/// Lets the queued focus moves of the form run.
void settle() {
    // qWait keeps the event loop turning for these 20 ms; a plain sleep would leave the queued
    // moves undone.
    QTest::qWait(20);
}

// Searches the whole log for an exact match, so once a text has been shown the answer stays true
// as long as its entry is in the log. A check that a text has not appeared must come before the
// step that shows it.
bool shownText(const platform::ScriptedUi& ui, const std::string& text) {
    const auto& shown = ui.shown();
    return std::any_of(shown.begin(), shown.end(),
                       [&](const platform::ShownEntry& entry) { return entry.text == text; });
}

class CustomerScreenViewTest : public testing::QtTestApplication, public testing::CustomerTest {
protected:
    // This override hides the base version, so it has to call CustomerTest::SetUp itself before it
    // registers the views.
    void SetUp() override {
        CustomerTest::SetUp();
        registerCustomerViews(m_screens);
    }

    /// Two stored customers, ADAMS (1) and BAKER (2), and a session standing on ADAMS.
    testing::SessionRig& startOnAdams() {
        // The two rows differ only in number and names. Sharing one zip code, they tie when a test
        // sorts by zip.
        for (const auto& [number, last, first] :
             {std::tuple{1, "ADAMS", "Ann"}, std::tuple{2, "BAKER", "Bill"}}) {
            (void)addCustomer({{"custnum", Value(int64_t{number})},
                               {"lastname", Value(last)},
                               {"firstname", Value(first)},
                               {"zipcode", Value("94949")},
                               {"custadvert", Value("WEB")},
                               {"ok2email", Value(true)}});
        }
        testing::SessionRig& rig = start();
        // The context is given a pointer to the fixture's own m_screens, where SetUp registered
        // the views and m_steps was attached.
        rig.context->setScreens(&m_screens);
        platform::Table* cust = rig.session->area("cust");
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a reference. The seek decides which customer an "EDIT" run opens on.
        EXPECT_TRUE(cust->seek(Value(int64_t{1}), platform::SeekMode::Exact));
        return rig;
    }

    platform::QtScreens m_screens;
    // Declared after m_screens because it is built from it, and members are initialised in the
    // order of declaration.
    testing::FormSteps m_steps{m_screens};
};

TEST_P(CustomerScreenViewTest, OpensOnAStoredCustomerMovesToTheNextAndSavesItThroughTheWidgets) {
    installation();
    // Light yellow fields with navy text.
    setInstallationRow("look_and_feel_default_settings",
                       {{"txt_bcolor", Value(int64_t{255 + 256 * 255 + 65536 * 224})},
                        {"txt_fcolor", Value(int64_t{65536 * 128})},
                        {"themes", Value(true)}});
    testing::SessionRig& rig = startOnAdams();
    // The expectations in the step count only if the step runs. This flag, checked after the
    // screen closes, fails the test if it never did.
    bool ran = false;
    m_steps["customer"] = [&](FormView& view) {
        ran = true;
        EXPECT_EQ(textOf(view, "txtLastname"), "ADAMS");
        EXPECT_EQ(textOf(view, "txtFirstname"), "Ann");
        EXPECT_EQ(textOf(view, "txtTotalCustomers"), "2");
        auto& bar = child<QMenuBar>(view, "customer_menu");
        EXPECT_EQ(bar.actions().size(), 5);
        EXPECT_TRUE(child<QAction>(view, "itmLastName").isChecked());
        // isVisibleTo asks about the label relative to the form, so the result does not depend on
        // whether the window itself is on display.
        EXPECT_FALSE(child<QLabel>(view, "lblDoNotPhone").isVisibleTo(&view));
        for (const char* name : {"txtLastname", "txtCountycode", "txtPhone", "txtCustadvert"}) {
            const QString sheet = child<QLineEdit>(view, name).styleSheet();
            // The stored colours carry red in the lowest byte. 255 + 256 * 255 + 65536 * 224 gives
            // ff, ff and e0, hence #ffffe0; 65536 * 128 has blue alone, hence #000080.
            EXPECT_TRUE(sheet.contains("#ffffe0") && sheet.contains("#000080"))
                << name << ": " << sheet.toStdString();
        }
        EXPECT_TRUE(testing::saveScreenshot(view, "customer"));

        click(view, "cmdNext");
        settle();
        EXPECT_EQ(textOf(view, "txtLastname"), "BAKER");
        // Searching for the digit instead of comparing the whole text leaves room for padding
        // around the number.
        EXPECT_NE(textOf(view, "txtCustnum").find('2'), std::string::npos);
        // "Do Not Phone" shows its warning as soon as it is ticked.
        auto& donotphone = child<QCheckBox>(view, "chkDonotphone");
        // The click lands 6 pixels from the left edge at half height, on the box itself. The
        // centre of a wide check box may lie beyond the part that reacts to the mouse.
        QTest::mouseClick(&donotphone, Qt::LeftButton, {}, QPoint(6, donotphone.height() / 2));
        EXPECT_TRUE(child<QLabel>(view, "lblDoNotPhone").isVisibleTo(&view));

        testing::typeInto(view, "txtFirstname", "Bob");
        click(view, "cmdSave");
        // Saving also closes the form, which lets runCustomerScreen return to the checks on the
        // stored rows.
        EXPECT_FALSE(view.isVisible());
    };
    runCustomerScreen(*rig.session, "EDIT");
    EXPECT_TRUE(ran);
    EXPECT_EQ(customerField(2, "firstname"), Value("Bob"));
    EXPECT_EQ(customerField(2, "donotphone"), Value(true));
    // Customer 1 must be untouched: the edit was typed after moving to BAKER and belongs to that
    // row alone.
    EXPECT_EQ(customerField(1, "firstname"), Value("Ann"));
    EXPECT_TRUE(rig.ui.failures().empty());
}

TEST_P(CustomerScreenViewTest, F8LooksUpTheCountryOnlyFromTheCountryField) {
    installation();
    appendRow(data(), "country", {{"countrycd", Value("CAN")}, {"countrynm", Value("Canada")}});
    testing::SessionRig& rig = startOnAdams();
    int lookups = 0;
    // Takes the place of the lookup screen: it counts its calls and leaves its answer in the
    // "itemvalue" memvar, from where the form is expected to put it into the field.
    rig.session->modules.add("ctrylkup", [&](core::Session& session, const auto&) {
        ++lookups;
        session.setMemvar("itemvalue", Value("CAN"));
    });
    m_steps["customer"] = [&](FormView& view) {
        QLineEdit& city = testing::focusField(view, "txtCity");
        QTest::keyClick(&city, Qt::Key_F8);
        // The same key in the city field must not reach the lookup, so the count is checked before
        // the focus moves to the country.
        EXPECT_EQ(lookups, 0);

        QLineEdit& country = testing::focusField(view, "txtCountry");
        settle();
        EXPECT_EQ(child<QStatusBar>(view, "statusBar").currentMessage().toStdString(),
                  "Press <F8> to lookup country.");
        EXPECT_EQ(country.toolTip().toStdString(), "Press <F8> to lookup country");
        QTest::keyClick(&country, Qt::Key_F8);
        settle();
        EXPECT_EQ(lookups, 1);
        EXPECT_EQ(country.text().toStdString(), "CAN");
        EXPECT_TRUE(country.hasFocus());

        // Leaving the field shows the code's name; the status line goes with the focus.
        testing::focusField(view, "txtCity");
        settle();
        EXPECT_EQ(textOf(view, "txtCountrynm"), "Canada");
        EXPECT_TRUE(child<QStatusBar>(view, "statusBar").currentMessage().isEmpty());
        // The answer has to be queued before the key press, because the question comes up while
        // that key is being handled.
        rig.ui.expectYesNo("Cancel Changes?", true);
        QTest::keyClick(&view, Qt::Key_Escape);
        EXPECT_FALSE(view.isVisible());
    };
    runCustomerScreen(*rig.session, "EDIT");
    // An answer still waiting here would mean that the question was never asked.
    EXPECT_TRUE(rig.ui.remainingExpectations().empty());
    // The lookup had put "CAN" into the field, so an empty stored value shows that cancelling kept
    // it out of the table.
    EXPECT_EQ(customerField(1, "country"), Value(""));
}

TEST_P(CustomerScreenViewTest, TheScreensKeysRestWhileAnotherScreenIsActive) {
    testing::SessionRig& rig = startOnAdams();
    bool keyReachedTheCustomerScreen = false;
    // The details screen stands in as a window of its own over the customer screen.
    rig.session->modules.add("customer_details", [&](core::Session&, const auto&) {
        QDialog details(QApplication::activeModalWidget());
        details.setObjectName("customer_details");
        // The timer must be set before exec(), which blocks until the dialog closes. It fires
        // inside the dialog's own event loop, and accept() at its end is what lets exec() return.
        QTimer::singleShot(0, &details, [&] {
            (void)QTest::qWaitForWindowActive(&details);
            QTest::keyClick(&details, Qt::Key_F12);
            // Taken while the dialog is still open, so it records what F12 did at that moment and
            // not what a later press shows.
            keyReachedTheCustomerScreen = shownText(rig.ui, std::string(kCustomFormText));
            details.accept();
        });
        details.exec();
    });
    m_steps["customer"] = [&](FormView& view) {
        QLineEdit& first = testing::focusField(view, "txtFirstname");
        QTest::keyClick(&first, Qt::Key_F6);
        settle();
        EXPECT_FALSE(keyReachedTheCustomerScreen);
        view.activateWindow();
        // The keys depend on which window is active, and activation arrives by way of the event
        // loop, so the second F12 has to wait for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        QTest::keyClick(&first, Qt::Key_F12);
        // The counterpart to the check above: the same key does show the text once the customer
        // screen is active, so its silence before was due to the dialog.
        EXPECT_TRUE(shownText(rig.ui, std::string(kCustomFormText)));
        click(view, "cmdCancel");
        EXPECT_FALSE(view.isVisible());
    };
    runCustomerScreen(*rig.session, "EDIT");
}

TEST_P(CustomerScreenViewTest, ANewEntryShadesTheLessUsedFieldsAndMasksThePhone) {
    installation();
    setInstallationRow("look_and_feel_default_settings", {{"txt_bcolor", Value(int64_t{0xffffff})},
                                                          {"txt_fcolor", Value(int64_t{0})}});
    setDataCfg({{"shortctto", Value(true)}});
    testing::SessionRig& rig = start();
    // This test does without startOnAdams, so it has to hand over the screens itself.
    rig.context->setScreens(&m_screens);
    m_steps["customer"] = [&](FormView& view) {
        const QString shade = QStringLiteral("#414141");
        for (const char* name :
             {"txtCompany", "txtFax", "txtProvince", "txtSalutation", "txtEvephone", "txtCellphone",
              "txtTitle", "txtCountry", "txtUrl", "txtCountrynm"}) {
            EXPECT_TRUE(
                child<QLineEdit>(view, name).styleSheet().contains(shade, Qt::CaseInsensitive))
                << name;
        }
        for (const char* name : {"txtLastname", "txtPhone", "txtEmail"}) {
            EXPECT_FALSE(
                child<QLineEdit>(view, name).styleSheet().contains(shade, Qt::CaseInsensitive))
                << name;
        }
        // Both searches give the same index only when "-1" comes right after the leading blanks:
        // with three blanks in front, both give 3.
        EXPECT_EQ(textOf(view, "txtCustnum").find_first_not_of(' '),
                  textOf(view, "txtCustnum").find("-1"));

        // An empty phone shows its mask's punctuation only while it has the focus; letters
        // do not go into the number.
        QLineEdit& phone = child<QLineEdit>(view, "txtPhone");
        // displayText is read instead of text because it holds what the field paints, the mask's
        // punctuation included.
        EXPECT_EQ(phone.displayText().toStdString(), "");
        testing::focusField(view, "txtPhone");
        settle();
        EXPECT_EQ(phone.displayText().toStdString(), "(   )    -          ");
        // Position 0 is the opening bracket, so typing starts at 1, the first digit's place.
        phone.setCursorPosition(1);
        // The letter is refused without using up a place: 4, 1 and 5 fill the three places between
        // the brackets.
        QTest::keyClicks(&phone, "41a5");
        EXPECT_EQ(phone.displayText().toStdString(), "(415)    -          ");
        // The digits must be gone before the focus leaves, as only an empty phone drops its
        // punctuation.
        phone.selectAll();
        QTest::keyClick(&phone, Qt::Key_Delete);
        testing::focusField(view, "txtEmail");
        settle();
        EXPECT_EQ(phone.displayText().toStdString(), "");
        EXPECT_TRUE(testing::saveScreenshot(view, "customer_add"));

        // Short entry: Enter in the last name goes on to the address, Tab in the state to
        // the phone; elsewhere the focus takes the tab order.
        struct Jump {
            const char* from;
            const char* typed;
            Qt::Key key;
            const char* to;
        };
        // The third case is the control: Enter in the address simply goes to the next field,
        // txtAddr2.
        for (const Jump& jump : {Jump{"txtLastname", "SMITH", Qt::Key_Return, "txtAddr"},
                                 Jump{"txtState", "ca", Qt::Key_Tab, "txtPhone"},
                                 Jump{"txtAddr", "1 MAIN ST", Qt::Key_Return, "txtAddr2"}}) {
            testing::typeInto(view, jump.from, jump.typed);
            QTest::keyClick(&child<QLineEdit>(view, jump.from), jump.key);
            settle();
            // focusWidget() is null when no widget has the focus, and the next line dereferences
            // it.
            ASSERT_NE(QApplication::focusWidget(), nullptr) << jump.from;
            EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), jump.to)
                << jump.from;
        }
        // The loop typed "ca", so the field itself turns the state into capitals.
        EXPECT_EQ(textOf(view, "txtState"), "CA");

        rig.ui.expectYesNo("Cancel Changes?", true);
        click(view, "cmdCancel");
        EXPECT_FALSE(view.isVisible());
    };
    runCustomerScreen(*rig.session, "ADD");
    EXPECT_TRUE(rig.ui.remainingExpectations().empty());
}

TEST_P(CustomerScreenViewTest, TheMenuBarFollowsTheMovesAndTheSortOrderAndF3PutsItUpAgain) {
    testing::SessionRig& rig = startOnAdams();
    m_steps["customer"] = [&](FormView& view) {
        child<QAction>(view, "itmLast").trigger();
        EXPECT_EQ(textOf(view, "txtLastname"), "BAKER");
        EXPECT_TRUE(child<QAction>(view, "itmFirst").isEnabled());
        // BAKER is the last of the two rows, so Next and Last go grey while First stays usable.
        EXPECT_FALSE(child<QAction>(view, "itmNext").isEnabled());
        EXPECT_FALSE(child<QAction>(view, "itmLast").isEnabled());

        child<QAction>(view, "itmZipCode").trigger();
        EXPECT_TRUE(child<QAction>(view, "itmZipCode").isChecked());
        EXPECT_FALSE(child<QAction>(view, "itmLastName").isChecked());

        QLineEdit& first = testing::focusField(view, "txtFirstname");
        // A QPointer turns null when its menu is deleted. A raw pointer would dangle after F3, and
        // its address might even be given to the new menu.
        const QPointer<QMenu> before = &child<QMenu>(view, "padRecord");
        QTest::keyClick(&first, Qt::Key_F3);
        // The pads are made anew, with the Record pad's state as it was.
        QMenu& after = child<QMenu>(child<QMenuBar>(view, "customer_menu"), "padRecord");
        EXPECT_NE(&after, before.data());
        // The old pad may be deleted at once or merely detached to be deleted later; both are
        // accepted.
        EXPECT_TRUE(before.isNull() || before->parent() == nullptr);
        // Four moves, the separator and Sort Order make six; the four sort bars belong to the
        // sub-menu and are not counted.
        EXPECT_EQ(after.actions().size(), 6);
        EXPECT_TRUE(child<QAction>(after, "itmZipCode").isChecked());
        EXPECT_FALSE(child<QAction>(after, "itmNext").isEnabled());

        click(view, "cmdCancel");
        EXPECT_FALSE(view.isVisible());
    };
    runCustomerScreen(*rig.session, "EDIT");
    // The sort order lives in the session, so the choice of 'Z' outlasts the screen even though it
    // was left by Cancel.
    const Value* sort = rig.session->memvar("msortorder");
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(*sort, Value("Z"));
}

// GoogleTest runs TEST_P cases only through an instantiation, so the screen tests depend on this
// line. The menu tests use TEST_F and run without it.
QUORVANE_INSTANTIATE_ENGINES(CustomerScreenViewTest);

}  // namespace
}  // namespace quorvane::customers
