#include "customers/ui/customer_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "support/qt_support.h"

namespace quorvane::customers {
namespace {

/// A bar as the menu shows it: its caption and its underlined letter; "-" is a separator,
/// and a sub-menu lists its own bars.
struct ShownBar {
    std::string caption;
    char key = 0;
    std::vector<ShownBar> bars;
};

struct ShownPad {
    std::string title;
    char key = 0;
    std::vector<ShownBar> bars;
};

const ShownBar kSeparator{"-"};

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
        if (raw[i] == '&' && i + 1 < raw.size()) {
            if (bar.key != 0) {
                ADD_FAILURE() << raw << " marks two access keys";
            }
            bar.key = raw[i + 1];
            continue;
        }
        bar.caption += raw[i];
    }
    return bar;
}

std::vector<ShownBar> shownBars(const QMenu& menu) {
    std::vector<ShownBar> bars;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            bars.push_back(kSeparator);
            continue;
        }
        ShownBar bar = shown(action->text());
        if (action->menu() != nullptr) {
            bar.bars = shownBars(*action->menu());
        }
        bars.push_back(bar);
    }
    return bars;
}

void expectBars(const std::vector<ShownBar>& actual, const std::vector<ShownBar>& expected,
                const std::string& where) {
    ASSERT_EQ(actual.size(), expected.size()) << where;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].caption, expected[i].caption) << where << " bar " << i;
        EXPECT_EQ(actual[i].key, expected[i].key) << where << " > " << expected[i].caption;
        expectBars(actual[i].bars, expected[i].bars, where + " > " + expected[i].caption);
    }
}

class CustomerMenuTest : public testing::QtTestApplication, public ::testing::Test {
protected:
    /// Every bar's action records its name.
    CustomerMenuActions recording() {
        auto note = [this](const char* name) { return [this, name] { m_ran.push_back(name); }; };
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

    QAction& item(const char* name) { return testing::child<QAction>(m_bar, name); }

    QMenuBar m_bar;
    std::vector<std::string> m_ran;
};

TEST_F(CustomerMenuTest, PadsBarsSeparatorsAndAccessKeysAreTheCustomerScreensOwn) {
    putUpCustomerMenu(m_bar, recording());
    std::vector<ShownPad> pads;
    const QList<QAction*> top = m_bar.actions();
    ASSERT_EQ(top.size(), static_cast<qsizetype>(kCustomerMenu.size()));
    for (size_t p = 0; p < kCustomerMenu.size(); ++p) {
        const ShownPad& expected = kCustomerMenu[p];
        const ShownBar title = shown(top[static_cast<qsizetype>(p)]->text());
        EXPECT_EQ(title.caption, expected.title);
        EXPECT_EQ(title.key, expected.key) << expected.title;
        ASSERT_NE(top[static_cast<qsizetype>(p)]->menu(), nullptr) << expected.title;
        expectBars(shownBars(*top[static_cast<qsizetype>(p)]->menu()), expected.bars,
                   expected.title);
    }
    // Putting the bar up again (F3) replaces its pads instead of adding to them.
    putUpCustomerMenu(m_bar, recording());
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
        m_ran.clear();
        item(name).trigger();
        EXPECT_EQ(m_ran, std::vector<std::string>{action}) << name;
    }
}

TEST_F(CustomerMenuTest, TheRecordPadFollowsTheScreensFlagsAndTicksOneSortOrder) {
    putUpCustomerMenu(m_bar, recording());
    struct Case {
        const char* name;
        CustomerMenuState state;
        std::vector<bool> enabled;  // First, Previous, Next, Last
        std::vector<bool> ticked;   // Customer No, Last Name, Zip Code, Last Order Date
    };
    const std::vector<Case> cases = {
        {"on the first row", {false, false, true, true, 'L'}, {false, false, true, true},
         {false, true, false, false}},
        {"on the last row", {true, true, false, false, 'Z'}, {true, true, false, false},
         {false, false, true, false}},
        {"an empty table", {false, false, false, false, 'C'}, {false, false, false, false},
         {true, false, false, false}},
        {"in between", {true, true, true, true, 'O'}, {true, true, true, true},
         {false, false, false, true}},
    };
    for (const Case& c : cases) {
        showCustomerMenuState(m_bar, c.state);
        const std::vector<bool> enabled = {item("itmFirst").isEnabled(),
                                           item("itmPrevious").isEnabled(),
                                           item("itmNext").isEnabled(),
                                           item("itmLast").isEnabled()};
        const std::vector<bool> ticked = {item("itmCustomerNo").isChecked(),
                                          item("itmLastName").isChecked(),
                                          item("itmZipCode").isChecked(),
                                          item("itmLastOrderDate").isChecked()};
        EXPECT_EQ(enabled, c.enabled) << c.name;
        EXPECT_EQ(ticked, c.ticked) << c.name;
    }
}

}  // namespace
}  // namespace quorvane::customers
