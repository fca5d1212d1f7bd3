/*
 * Drives the shipping method list and edit screens as real Qt widgets, from opening the module to
 * the stored rows. The test registers one step for each form name, then starts the module
 * "shipmeth"; its step runs against the list and, by Enter and the Add button, opens "shipmeae",
 * whose step runs nested inside it. A counter shared by the steps tells the edit visit from the
 * add visit. Once the list is closed, the table and the session's shiparr are compared with what
 * was typed.
 */
#include "shipping/ui/ship_method_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "shipping/ship_methods.h"
#include "shipping/shipping_modules.h"
#include "shipping/ui/shipping_views.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::shipping {
namespace {

using platform::Value;
using testing::child;
using Strings = std::vector<std::string>;

// Bases are built in the order listed and members after them, so m_screens is made last and
// destroyed first.
class ShipMethodViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerShippingViews(m_screens);
    }
    platform::Database& data() { return *store().dataSet("maindata"); }
    // Each seeded row gets the same ship_code, a field the edit screen has no box for. A row that
    // still ends in "03" therefore shows that saving left the field alone.
    void addMethod(int64_t smnum, const std::string& name, int64_t sortorder,
                   const std::string& carrier, const std::string& type) {
        appendRow(data(), "shipmeth",
                  {{"smnum", Value(smnum)},
                   {"smname", Value(name)},
                   {"sortorder", Value(sortorder)},
                   {"hcarrier", Value(carrier)},
                   {"smtype", Value(type)},
                   {"ship_code", Value("03")}});
    }
    static std::string text(platform::FormView& view, const char* name) {
        return child<QLineEdit>(view, name).text().toStdString();
    }
    // Copies the rows out as strings, so a result taken before an edit stays as it was when the
    // list is filled again.
    static Strings listed(platform::FormView& view) {
        auto& list = child<QListWidget>(view, "lstShipMethods");
        Strings out;
        for (int i = 0; i < list.count(); ++i) {
            out.push_back(list.item(i)->text().toStdString());
        }
        return out;
    }
    Strings stored() {
        auto t = data().open(*m_registry.find("shipmeth"), "shipmeth_read");
        Strings out;
        // No order is set on the table, so rows come in the order they were appended, whatever
        // their sort order.
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(t->get("smnum").display() + "|" +
                          platform::rtrim(t->get("smname").text()) + "|" + t->get("smtype").text() +
                          "|" + t->get("ship_code").text());
        }
        return out;
    }

    // The same object holds the registered views, serves the session's context and carries the
    // test's steps. That is how a form opened by the module meets its step.
    platform::QtScreens m_screens;
};

TEST_P(ShipMethodViewsTest, TheListOpensTheEditScreenByEnterAndAddsAMethod) {
    addMethod(12, "UPS GROUND", 2, "UPS", "G");
    addMethod(3, "FEDEX OVERNIGHT", 1, "FEDEX", "O");
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerShippingModules(s.modules);
    // Emptied first, so the rows checked at the end can only come from this run.
    s.arrays.shiparr.clear();
    const std::string typeText(kShipMethodTypeText);
    int edits = 0;

    testing::FormSteps steps(m_screens);
    steps["shipmeae"] = [&](platform::FormView& view) {
        ++edits;
        EXPECT_EQ(view.windowTitle().toStdString(), "Add/Edit Shipping Methods");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Add/Edit Shipping Methods");
        const Strings labels = {"lblSmnum",     "lblSmname",   "lblSmphone",
                                "lblSmwebpage", "lblHcode",    "lblSmtype",
                                "lblSm_code",   "lblHcarrier", "lblSortorder"};
        // Index i pairs a label with an entry of kShipMethodFields, so the names above must stay
        // in the order of that table.
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(child<QLabel>(view, labels[i]).text().toStdString(),
                      kShipMethodFields[i].label);
        }
        EXPECT_EQ(child<QLabel>(view, "lblSmtypeHint").text().toStdString(),
                  "(Ground / Overnight / Second Day)");
        EXPECT_EQ(child<QLabel>(view, "lblHcarrierHint").text().toStdString(),
                  "(UPS / FEDEX / USPS etc.)");
        EXPECT_EQ(child<QPushButton>(view, "cmdSave").toolTip().toStdString(),
                  "Save changes and close screen");
        EXPECT_EQ(child<QPushButton>(view, "cmdCancel").toolTip().toStdString(), "Close screen");
        EXPECT_TRUE(child<QLineEdit>(view, "txtSmnum").isReadOnly());
        if (edits == 1) {
            // Enter on the second line: UPS GROUND.
            EXPECT_EQ(text(view, "txtSmnum"), "12");
            EXPECT_EQ(text(view, "txtSmname"), "UPS GROUND");
            // The wrong letter is accepted and raised to a capital while typing; the refusal comes
            // only when the focus moves on to the carrier box.
            testing::typeInto(view, "txtSmtype", QStringLiteral("x"));
            EXPECT_EQ(text(view, "txtSmtype"), "X");
            (void)testing::focusField(view, "txtHcarrier");
            EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message), Strings{typeText});
            // The refused leave puts the cursor back in the type box, so the next input mends the
            // entry before Save.
            EXPECT_EQ(QApplication::focusWidget(), &child<QLineEdit>(view, "txtSmtype"));
            testing::typeInto(view, "txtSmtype", QStringLiteral("s"));
            testing::typeInto(view, "txtSortorder", QStringLiteral("5"));
            EXPECT_TRUE(testing::saveScreenshot(view, "shipmeae"));
            QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
        } else {
            // The highest stored number is 12, so the new method is offered 13, although 3 is also
            // in use and the numbers between are free.
            EXPECT_EQ(text(view, "txtSmnum"), "13");
            EXPECT_EQ(text(view, "txtSmname"), "");
            testing::typeInto(view, "txtSmname", QStringLiteral("USPS Priority"));
            testing::typeInto(view, "txtSmtype", QStringLiteral("o"));
            testing::typeInto(view, "txtHcarrier", QStringLiteral("USPS"));
            testing::typeInto(view, "txtSortorder", QStringLiteral("3"));
            QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
        }
    };
    steps["shipmeth"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Shipping Methods");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Shipping Methods");
        EXPECT_EQ(child<QLabel>(view, "lblColumns").text().toStdString(),
                  " NO.      SORT          DESCRIPTION                     CARRIER");
        EXPECT_EQ(child<QPushButton>(view, "cmdAdd").text().toStdString(), "Add");
        EXPECT_EQ(child<QPushButton>(view, "cmdExit").toolTip().toStdString(), "Close screen");
        const Strings before = listed(view);
        ASSERT_EQ(before.size(), 2U);
        // Only the start of the line is compared: three characters for the number, the sort order
        // at the ninth, the name from the nineteenth. With 15 letters in the name that makes 33.
        EXPECT_EQ(before[0].substr(0, 33), "  3     1         FEDEX OVERNIGHT");
        EXPECT_EQ(before[1].substr(0, 28), " 12     2         UPS GROUND");
        auto& list = child<QListWidget>(view, "lstShipMethods");
        list.setFocus();
        list.setCurrentRow(1);
        // The whole edit step, its Save included, runs before this call returns, so the next line
        // can already expect the new sort order 5.
        QTest::keyClick(&list, Qt::Key_Return);
        EXPECT_EQ(listed(view)[1].substr(0, 28), " 12     5         UPS GROUND");
        QTest::mouseClick(&child<QPushButton>(view, "cmdAdd"), Qt::LeftButton);
        const Strings after = listed(view);
        ASSERT_EQ(after.size(), 3U);
        EXPECT_EQ(after[1].substr(0, 31), " 13     3         USPS Priority");
        // Sort orders are now 1, 3 and 5, so the new method lands in the middle; the highlight
        // follows it there and does not go to the last row.
        EXPECT_EQ(list.currentRow(), 1);
        EXPECT_TRUE(testing::saveScreenshot(view, "shipmeth"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "shipmeth"));
    EXPECT_EQ(edits, 2);
    // Changing a sort order does not move a record: 12 still comes first. The added method has an
    // empty ship_code because no box supplies one.
    EXPECT_EQ(stored(),
              (Strings{"12|UPS GROUND|S|03", "3|FEDEX OVERNIGHT|O|03", "13|USPS Priority|O|"}));
    ASSERT_EQ(s.arrays.shiparr.size(), 3U);
    // Column 1 of a shiparr row is the method number. By sort order the numbers run 3, 13, 12, so
    // row 1 must be 13.
    EXPECT_EQ(platform::integerOf(s.arrays.shiparr[1][1]), 13) << "the exit rebuilt shiparr";
    EXPECT_EQ(rig.ui.failures(), Strings{});
    EXPECT_EQ(rig.ui.remainingExpectations(), Strings{});
}

QUORVANE_INSTANTIATE_ENGINES(ShipMethodViewsTest);

}  // namespace
}  // namespace quorvane::shipping
