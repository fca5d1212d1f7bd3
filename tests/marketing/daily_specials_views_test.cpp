/*
 * Runs the daily specials form through its real Qt widgets, from choosing an item to the stored
 * row. The fixture seeds one sellable item and registers the views; the test then starts the
 * dsmess module, and a step registered beforehand clicks and types while the form is open. Saving
 * ends the form, after which the test compares the tables with what the widgets showed.
 */
#include "marketing/ui/daily_specials_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "marketing/daily_specials.h"
#include "marketing/marketing_modules.h"
#include "marketing/ui/marketing_views.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::marketing {
namespace {

using platform::Decimal;
using platform::Value;
using testing::child;

// Base classes are built in the order listed, so the Qt side is in place before the installation.
// m_screens is built after both and destroyed before them.
class DailySpecialsViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerMarketingViews(m_screens);
        platform::Database& data = *store().dataSet("maindata");
        appendRow(data, "skus",
                  {{"item", Value("TEE")},
                   {"sku", Value("TEE-SKU")},
                   {"desc", Value("Cotton tee")},
                   {"active", Value(true)}});
        appendRow(data, "skumast",
                  {{"sku", Value("TEE-SKU")},
                   {"unlist", Value(Decimal::parseOrThrow("20.00"))},
                   {"active", Value(true)}});
    }

    // Joins item, price, discount and total with bars, with two decimals for the amounts and one
    // for the discount, so a whole row compares as one string.
    std::vector<std::string> stored() {
        auto table = store().dataSet("maindata")->open(*m_registry.find("dailyspc"), "read");
        std::vector<std::string> out;
        for (table->goTop(); !table->eof(); table->skip()) {
            out.push_back(platform::textOf(table->get("dsitem")) + "|" +
                          platform::decimalOf(table->get("dsunlist")).toString(2) + "|" +
                          platform::decimalOf(table->get("dsdisc")).toString(1) + "|" +
                          platform::decimalOf(table->get("itemtotal")).toString(2));
        }
        return out;
    }

    platform::QtScreens m_screens;
};

TEST_P(DailySpecialsViewsTest, SelectItemThenADiscountThenSaveStoresTheSpecial) {
    testing::SessionRig& rig = newDataSetSession();
    // Connects the session to the views registered in SetUp(). This has to happen before the
    // module runs, as that is when the form is opened.
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerMarketingModules(s.modules);
    int lookups = 0;
    // Stands in for the lookup window by answering TEE at once. The counter is captured by
    // reference and is read after the form has closed, to show that one click made one lookup.
    s.modules.add("skulkup", [&lookups](core::Session& session, const std::vector<Value>&) {
        ++lookups;
        session.setMemvar("itemvalue", Value("TEE"));
    });

    // Steps must be in place before the module runs, because the step is carried out from inside
    // that call.
    testing::FormSteps steps(m_screens);
    steps["dsmess"] = [&](platform::FormView& view) {
        // No end date stored: the box is clear and the date disabled.
        EXPECT_FALSE(child<QCheckBox>(view, "chkUseEndDate").isChecked());
        EXPECT_FALSE(child<QLineEdit>(view, "txtDsenddate").isEnabled());
        EXPECT_EQ(child<QPushButton>(view, "cmdSelectItem").statusTip().toStdString(),
                  "Select item to be included as a Daily Special.");
        QTest::mouseClick(&child<QPushButton>(view, "cmdSelectItem"), Qt::LeftButton);
        auto& list = child<QListWidget>(view, "lstDsmess");
        // A failure here leaves only the step, not the whole test, but it does keep item(0) from
        // being used on an empty list.
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.item(0)->text().toStdString(),
                  "TEE          Cotton tee                           20.00    0.0     0.00");
        // The boxes pad figures on the left to eight characters, so the leading spaces are part of
        // the expected text.
        EXPECT_EQ(child<QLineEdit>(view, "txtDsunlist").text().toStdString(), "   20.00");
        EXPECT_EQ(child<QLineEdit>(view, "txtItemtotal").text().toStdString(), "    0.00");
        testing::typeInto(view, "txtDsdisc", QStringLiteral("12.5"));
        // Leaving the box computes the total.
        child<QPlainTextEdit>(view, "edtDsnotes").setFocus(Qt::TabFocusReason);
        QTest::keyClicks(&child<QPlainTextEdit>(view, "edtDsnotes"), QStringLiteral("Tees"));
        // 20.00 less 12.5 percent is 17.50, and both the box and the list line must show it
        // without a further click.
        EXPECT_EQ(child<QLineEdit>(view, "txtItemtotal").text().toStdString(), "   17.50");
        EXPECT_EQ(list.item(0)->text().toStdString(),
                  "TEE          Cotton tee                           20.00   12.5    17.50");
        // Taken before the click on save, while the form is still open with its final values.
        EXPECT_TRUE(testing::saveScreenshot(view, "dsmess"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "dsmess"));
    EXPECT_EQ(lookups, 1);
    // Read from the table, so it proves that the discount and total reached storage and not just
    // the widgets.
    EXPECT_EQ(stored(), std::vector<std::string>{"TEE|20.00|12.5|17.50"});
    EXPECT_EQ(platform::textOf(firstRowValue(store().installation(), "cfg", "dsnotes")), "Tees");
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    EXPECT_EQ(rig.ui.remainingExpectations(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(DailySpecialsViewsTest);

}  // namespace
}  // namespace quorvane::marketing
