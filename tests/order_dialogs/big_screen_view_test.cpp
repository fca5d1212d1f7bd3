// The Big Screen's Qt view under the offscreen platform: its keys, locks, notes question,
// removal buttons and close box, and the same keys leaving the same lines as on the order
// screen's lines widget.

#include "order_dialogs/ui/big_screen_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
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
#include "core/table_open.h"
#include "inventory/item_notes.h"
#include "inventory/ui/item_note_views.h"
#include "order_dialogs/big_screen.h"
#include "order_dialogs/ui/order_dialogs_views.h"
#include "order_entry/order_fixture.h"
#include "order_entry/order_line_entry.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_screen.h"
#include "order_entry/ui/order_lines_view.h"
#include "platform/store/table.h"
#include "platform/ui/qt/qt_screens.h"
#include "platform/ui/scripted_ui.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using order_entry::OrderScreen;
using platform::FormView;

std::string focusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus == nullptr ? std::string() : focus->objectName().toStdString();
}

/// Keys as an operator types them where the cursor stands: characters as they are, and
/// <Enter>, <Tab>, <F6>, <F7>, <F8>, <F12>, <All> (Ctrl+A); [name] clicks the button of that
/// name and {n} the n-th row of the line list.
void keyIn(QWidget& root, std::string_view keys) {
    static const std::map<std::string, std::pair<Qt::Key, Qt::KeyboardModifier>, std::less<>>
        named = {{"Enter", {Qt::Key_Return, Qt::NoModifier}},
                 {"Tab", {Qt::Key_Tab, Qt::NoModifier}},
                 {"F6", {Qt::Key_F6, Qt::NoModifier}},
                 {"F7", {Qt::Key_F7, Qt::NoModifier}},
                 {"F8", {Qt::Key_F8, Qt::NoModifier}},
                 {"F12", {Qt::Key_F12, Qt::NoModifier}},
                 {"All", {Qt::Key_A, Qt::ControlModifier}}};
    size_t at = 0;
    while (at < keys.size()) {
        const char opening = keys[at];
        const char closing = opening == '<' ? '>' : opening == '[' ? ']' : opening == '{' ? '}' : 0;
        QWidget* focus = QApplication::focusWidget();
        if (closing == 0) {
            ASSERT_NE(focus, nullptr) << "no focus for " << keys.substr(at);
            QTest::keyClick(focus, opening);
            ++at;
            continue;
        }
        const size_t end = keys.find(closing, at);
        ASSERT_NE(end, std::string_view::npos) << keys;
        const std::string_view name = keys.substr(at + 1, end - at - 1);
        at = end + 1;
        if (opening == '[') {
            child<QPushButton>(root, name).click();
        } else if (opening == '{') {
            auto& grid = child<QTableWidget>(root, "grdItemlist");
            QTableWidgetItem* cell = grid.item(std::stoi(std::string(name)), 0);
            ASSERT_NE(cell, nullptr) << "no row " << name;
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
        m_screen.reset();
        const char tab = type == 'R' ? 'R' : 'O';
        m_screen = std::make_unique<OrderScreen>(s, "ADD", type, -1, 0, tab);
        m_screen->order() = newOrder(s, kPlainCustomer, type, 5, advert, advtdiscount);
        m_screen->lines().setTab(tab);
        order_entry::LineLookups lookups;
        lookups.sizeColor = [](core::Session&, const std::string&) {
            return std::optional<std::string>();
        };
        lookups.similar = lookups.sizeColor;
        lookups.skuLookup = [this](core::Session&) { return lookedUp; };
        lookups.addSku = [](core::Session&, const std::string&) {};
        m_screen->lines().setLookups(std::move(lookups));
        (void)m_screen->lines().additemtempline();
        return *m_screen;
    }

    /// Back orders in use (the data set's `cfg`).
    static void useBackOrders(core::Session& s) {
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        platform::Table* cfg = s.area("cfg");
        ASSERT_NE(cfg, nullptr);
        cfg->goTop();
        if (cfg->eof()) {
            (void)cfg->appendBlank();
        }
        cfg->replace("usebkodrs", yes());
    }

    Keyed keyed(core::Session& s) {
        return Keyed{
            .allFields = allLineFields(s),
            .lines = lineRows(s, {"item", "quanto", "it_unlist", "discount", "dllrdisc",
                                  "giftwrap", "backorderd", "it_status", "itemtotal"}),
            .shown = ui().shown(),
            .messages = messages(),
            .dialogs = dialogs.shown,
            .focus = focusName(),
            .subtotal = m_screen->order().number("subtotal").toString(2),
        };
    }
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
        order_entry::OrderLinesView view(screen.lines());
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        view.placeFocus();
        keyIn(view, c.keys);
        return keyed(s);
    }

    /// The same scenario keyed on the Big Screen opened over the order screen.
    Keyed keyOnBigScreen(core::Session& s, const LineScenario& c) {
        OrderScreen& screen = screenFor(s, c.type, c.advert, c.advtdiscount);
        expectAnswers(c);
        Keyed out;
        m_steps["frmOrderBig"] = [&](FormView& view) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
            keyIn(view, c.keys);
            out = keyed(s);
            child<QPushButton>(view, "cmdExit").click();
        };
        order_dialogs::big_screen_order_entry(s, screen);
        return out;
    }

    std::string lookedUp;
    std::unique_ptr<OrderScreen> m_screen;
    platform::QtScreens m_screens;
    FormSteps m_steps{m_screens};
};

TEST_P(BigScreenViewTest, TheSameKeysLeaveTheSameLinesAsOnTheOrderScreen) {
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
    useBackOrders(s);
    for (const LineScenario& c : cases) {
        SCOPED_TRACE(c.name);
        const Keyed order = keyOnOrderScreen(s, c);
        const Keyed big = keyOnBigScreen(s, c);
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

QUORVANE_INSTANTIATE_ENGINES(BigScreenViewTest);

}  // namespace
}  // namespace quorvane::testing
