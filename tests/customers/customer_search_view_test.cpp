/*
 * Drives the customer search through its Qt widgets: buttons are clicked and text is typed as a
 * user would do it. A step callback is registered under the form's name, and csearch then shows
 * the form and runs the callback. The callback only copies what it sees into locals of the test,
 * and the assertions on those locals follow once csearch has returned. A recorder registered as
 * the customer module shows which row the selection handed over.
 */
#include "customers/ui/customer_search_view.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "customer_fixture.h"
#include "customers/ui/customer_views.h"
#include "platform/context.h"
#include "platform/store/table.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using customers::CustomerSearch;
using platform::FormView;
using platform::Value;

class CustomerSearchViewTest : public QtTestApplication, public CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        // The names make the typed prefix "sm" match Smith and Smyth but not Johnson, so a search
        // that returned every row would fail. The number also ends the phone, which gives customer
        // 2 (555) 000-0002.
        for (auto [number, last, first] :
             {std::tuple{int64_t{1}, "Johnson", "Ann"}, std::tuple{int64_t{2}, "Smith", "Bob"},
              std::tuple{int64_t{3}, "Smyth", "Carl"}}) {
            (void)addCustomer({{"custnum", Value(number)},
                               {"lastname", Value(last)},
                               {"firstname", Value(first)},
                               {"phone", Value("(555) 000-000" + std::to_string(number))}});
        }
        customers::registerCustomerViews(m_screens);
    }

    platform::QtScreens m_screens;
};

TEST_P(CustomerSearchViewTest, ASearchTypedAndSelectedThroughTheWidgets) {
    SessionRig& rig = start();
    rig.context->setScreens(&m_screens);
    std::vector<std::string> opened;
    // Records the mode passed as first argument and the customer on which the cust area stands at
    // the moment of the call, so selecting customer 3 must yield "EDIT 3".
    rig.session->modules.add("customer", [&](core::Session& s, const std::vector<Value>& args) {
        opened.push_back(args.at(0).text() + " " +
                         std::to_string(s.area("cust")->get("custnum").integer()));
    });
    int shown = 0;
    QStringList captions;
    QStringList lines;
    QString title;
    bool fixedFont = false;
    bool quoteVisible = true;
    int andLines = 0;
    bool saved = false;
    FormSteps steps(m_screens);
    steps[CustomerSearch::kFormName] = [&](FormView& view) {
        // The form is shown again after the selected customer's module returns. The second showing
        // must leave by cmdExit, or the step would search and select once more.
        if (++shown == 2) {
            QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
            return;
        }
        title = view.windowTitle();
        for (const char* name : {"cmdSearch", "cmdSelect", "cmdNew", "cmdFiltered", "cmdClear",
                                 "cmdExit", "cmdRestore", "cmdPreferences", "cmdQuickQuote"}) {
            captions.append(child<QPushButton>(view, name).text());
        }
        // Qt reports a child of a hidden window as not visible, so this says something about the
        // button itself only while the form is up.
        quoteVisible = child<QPushButton>(view, "cmdQuickQuote").isVisible();
        for (QLabel* label : view.findChildren<QLabel*>()) {
            andLines +=
                label->text() ==
                QStringLiteral("--------------------------------- AND -------------------------");
        }
        typeInto(view, "txtLastname", QStringLiteral("sm"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSearch"), Qt::LeftButton);
        auto& list = child<QListWidget>(view, "lstResults");
        for (int i = 0; i < list.count(); ++i) {
            lines.append(list.item(i)->text());
        }
        // QFontInfo describes the font really in use, while QFont would only repeat what was asked
        // for.
        fixedFont = QFontInfo(list.font()).fixedPitch();
        // Rows count from 0, so this is the second result, Smyth. Taking a row other than the
        // first proves that the selection follows the current row.
        list.setCurrentRow(1);
        saved = saveScreenshot(view, "customer_search");
        QTest::mouseClick(&child<QPushButton>(view, "cmdSelect"), Qt::LeftButton);
    };
    EXPECT_EQ(customers::csearch(*rig.session), 0);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(title, QStringLiteral("Customer/Order Search"));
    EXPECT_EQ(captions,
              QStringList({"Search <F8>", "     Select      <F10>", "      New       <F12>",
                           "  Filtered List   <F7> ", "CLEAR", "Exit to main menu", "RESTORE <F9>",
                           "PREFERENCES", "Quick Quote <F6>"}));
    EXPECT_FALSE(quoteVisible);
    EXPECT_EQ(andLines, 3);
    // Fatal on purpose: the next lines index the list and must not run on a shorter one.
    ASSERT_EQ(lines.size(), 2);
    // The number is right-aligned in ten characters, nine blanks and one digit here, which lines
    // up only in a fixed-pitch font.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("         2  Smith, Bob")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("         3  Smyth, Carl")));
    EXPECT_TRUE(fixedFont);
    EXPECT_TRUE(saved);
    EXPECT_EQ(opened, std::vector<std::string>({"EDIT 3"}));
}

QUORVANE_INSTANTIATE_ENGINES(CustomerSearchViewTest);

}  // namespace
}  // namespace quorvane::testing
