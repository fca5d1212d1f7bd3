/*
 * Runs the source key lookup and the select-SKU form as real Qt forms and checks what they leave
 * behind. A test stores its keys or items, starts a session with beginOnQt() and registers a step
 * under the module's name; running the module opens the form, and the step clicks and types in it.
 * Results are then read outside the form, from the session's memvars and from a table opened anew.
 * A step has to be set before its module runs, and a later assignment under the same name replaces
 * it.
 */
#include "marketing/ui/source_key_lookup_views.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "core/session.h"
#include "marketing/marketing_modules.h"
#include "marketing/ui/marketing_views.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "marketing/source_key_fixture.h"
#include "support/qt_support.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::Value;
using testing::child;

class SourceKeyLookupViewsTest : public testing::QtTestApplication, public testing::SourceKeyTest {
protected:
    // The fixture's own SetUp goes first; registering the views here lets the modules find their
    // forms by name.
    void SetUp() override {
        SourceKeyTest::SetUp();
        registerMarketingViews(m_screens);
    }

    // Starts the session with begin() and then gives its context the Qt screens, so modules run on
    // it open real forms. Call it in place of begin(), before running a module.
    core::Session& beginOnQt() {
        core::Session& s = begin();
        m_rig->context->setScreens(&m_screens);
        return s;
    }

    // Mouse events of an item view arrive at its viewport, and visualRect() is in viewport
    // coordinates. The plain click goes first because Qt reports a double click only when it lands
    // on the item that was pressed before.
    static void doubleClickRow(QListView& list, int row) {
        const QRect rect = list.visualRect(list.model()->index(row, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    }

    platform::QtScreens m_screens;
};

TEST_P(SourceKeyLookupViewsTest, ASupervisorClearsTheBoxAndADoubleClickChoosesTheKey) {
    addKey("AB", "SPRING MAILING");
    // The stop date of 2023-02-01 is past, so this key is hidden until the box is cleared. The
    // other two have no dates.
    addKey("OLD", "EXPIRED MAILING", Date(2023, 1, 1), Date(2023, 2, 1));
    addKey("ZZ", "WEB ORDERS");
    core::Session& s = beginOnQt();
    s.login.g_is_supervisor = true;
    // `BEFORE` is neither of the outcomes expected below, so finding `OLD` shows that the lookup
    // wrote it.
    s.setMemvar("itemvalue", Value(std::string("BEFORE")));

    testing::FormSteps steps(m_screens);
    steps["advtlkup"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Source Key Lookup");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), " Source Key Lookup");
        auto& exclude = child<QCheckBox>(view, "chkExclude");
        EXPECT_EQ(exclude.text().toStdString(), "Exclude Expired Source Keys");
        EXPECT_TRUE(exclude.isChecked());
        EXPECT_TRUE(exclude.isEnabled());
        EXPECT_FALSE(child<QPushButton>(view, "cmdBrowse").isVisible());
        EXPECT_EQ(child<QPushButton>(view, "cmdSelect").statusTip().toStdString(),
                  "Select current Advert.");
        EXPECT_EQ(child<QPushButton>(view, "cmdCancel").statusTip().toStdString(),
                  "Cancel lookup.");
        auto& list = child<QListView>(view, "lstAdverts");
        // Asserted rather than expected, because the next line reads row 0 of the model.
        ASSERT_EQ(list.model()->rowCount(), 2);
        EXPECT_EQ(list.model()->index(0, 0).data().toString().toStdString(),
                  "AB         SPRING MAILING");
        QTest::mouseClick(&exclude, Qt::LeftButton);
        EXPECT_FALSE(exclude.isChecked());
        ASSERT_EQ(list.model()->rowCount(), 3);
        EXPECT_EQ(list.model()->index(1, 0).data().toString().toStdString(),
                  "OLD        EXPIRED MAILING");
        EXPECT_TRUE(testing::saveScreenshot(view, "advtlkup"));
        // Clearing the box put `OLD` between `AB` and `ZZ`, so row 1 is the key that was hidden at
        // the opening.
        doubleClickRow(list, 1);
    };
    EXPECT_TRUE(s.modules.run(s, "advtlkup"));
    EXPECT_EQ(s.memvar("itemvalue")->text(), "OLD");

    // Anyone else sees the box ticked and cannot change it; Cancel empties `itemvalue`.
    s.login.g_is_supervisor = false;
    steps["advtlkup"] = [&](platform::FormView& view) {
        EXPECT_FALSE(child<QCheckBox>(view, "chkExclude").isEnabled());
        // Two rows again: the box cleared in the first run does not carry over to a new opening.
        EXPECT_EQ(child<QListView>(view, "lstAdverts").model()->rowCount(), 2);
        QTest::mouseClick(&child<QPushButton>(view, "cmdCancel"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "advtlkup"));
    EXPECT_EQ(s.memvar("itemvalue")->text(), "");
    EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
}

TEST_P(SourceKeyLookupViewsTest, SelectSkuLooksTheItemUpOnLeavingAndSavesThePrice) {
    addItem("BOX1", "SKUB1", "FIRST BOX", "1234.50");
    addKey("AB", "SPRING MAILING");
    core::Session& s = beginOnQt();

    testing::FormSteps steps(m_screens);
    steps["advertskuae"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Select Sku");
        EXPECT_EQ(child<QPushButton>(view, "cmdDuplicate").toolTip().toStdString(),
                  "Duplicate the last ITEM that was added.");
        // The entry is upper-cased and stays a prefix. The SKU found on leaving belongs to `BOX1`,
        // but the field keeps `BOX`, and that is what gets stored below.
        testing::typeInto(view, "txtItem", QStringLiteral("box"));
        EXPECT_EQ(child<QLineEdit>(view, "txtItem").text().toStdString(), "BOX");
        // Moving the focus is what leaves the item field and starts the lookup of SKU, description
        // and list price.
        testing::focusField(view, "txtNewPrice");
        EXPECT_EQ(child<QLineEdit>(view, "txtSku").text().toStdString(), "SKUB1");
        EXPECT_EQ(child<QLineEdit>(view, "txtDescription").text().toStdString(), "FIRST BOX");
        EXPECT_EQ(child<QLineEdit>(view, "txtListPrice").text().toStdString(), "1,234.50");
        EXPECT_TRUE(child<QLineEdit>(view, "txtSku").isReadOnly());
        // The letter is dropped from the entry, and the rest makes 999.50.
        testing::typeInto(view, "txtNewPrice", QStringLiteral("99x9.50"));
        EXPECT_EQ(child<QLineEdit>(view, "txtNewPrice").text().toStdString(), "999.50");
        EXPECT_TRUE(testing::saveScreenshot(view, "advertskuae"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSave"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "advertskuae", {Value("ADD"), Value("AB")}));
    // Opened under its own alias after the form has closed, so the row read is the stored one and
    // not the form's copy.
    auto prices = data().open(*m_registry.find("advrtsku"), "read");
    prices->goTop();
    ASSERT_FALSE(prices->eof());
    EXPECT_EQ(platform::rtrim(prices->get("advert").text()), "AB");
    EXPECT_EQ(platform::rtrim(prices->get("item").text()), "BOX");
    EXPECT_EQ(platform::rtrim(prices->get("sku").text()), "SKUB1");
    EXPECT_EQ(prices->get("price").decimal(), platform::Decimal::parseOrThrow("999.50"));
    // The remembered entry is the typed `BOX` as well, not the item `BOX1` it matched.
    EXPECT_EQ(s.memvar("gccatskutoduplicate")->text(), "BOX");
    EXPECT_EQ(m_rig->ui.failures(), std::vector<std::string>{});
}

QUORVANE_INSTANTIATE_ENGINES(SourceKeyLookupViewsTest);

}  // namespace
}  // namespace quorvane::marketing
