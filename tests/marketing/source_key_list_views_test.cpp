/*
 * Drives the source key list and the add/edit screen behind it through real Qt widgets. The test
 * stores its rows first, then registers one step per form name and runs the `adverts` module; a
 * step runs while its form is open. The click on `cmdAdd` starts the `advae` step inside the
 * `adverts` step, so control returns to the list with the new key already saved. The checks build
 * on one another, since a filter typed earlier decides what the list shows later.
 */
#include "marketing/ui/source_key_list_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "marketing/marketing_modules.h"
#include "marketing/source_key_list.h"
#include "marketing/ui/marketing_views.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::Value;
using testing::child;
using Strings = std::vector<std::string>;

class SourceKeyListViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    // The base SetUp comes before the data set is created, and the views are registered before a
    // test can run a module that opens one.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerMarketingViews(m_screens);
    }
    platform::Database& data() { return *store().dataSet("maindata"); }
    void addKey(const std::string& key, const std::string& desc, Date mailed, int64_t qty) {
        appendRow(data(), "adverts",
                  {{"advert", Value(key)},
                   {"addesc", Value(desc)},
                   {"admaildate", Value(mailed)},
                   {"admailqty", Value(qty)}});
    }
    // Reads the rows from the widget itself, so the text compared is what the screen shows, in the
    // order it shows it.
    static Strings listed(platform::FormView& view, const char* name) {
        auto& list = child<QListWidget>(view, name);
        Strings out;
        for (int i = 0; i < list.count(); ++i) {
            out.push_back(list.item(i)->text().toStdString());
        }
        return out;
    }
    // Cuts the key out of the front of a line: the first nine characters, less the blanks at their
    // end. A line that begins with `XA1` and goes on with `NEW CATALOG` gives `XA1`.
    static Strings keysListed(platform::FormView& view) {
        Strings keys;
        for (const std::string& line : listed(view, "lstAdverts")) {
            keys.push_back(platform::rtrim(line.substr(0, 9)));
        }
        return keys;
    }

    platform::QtScreens m_screens;
};

TEST_P(SourceKeyListViewsTest, FilterThenAddShowsTheNewKeysLine) {
    // Of the three descriptions, `CAT bed` and `CATNIP` hold CAT in capitals and `Cat FOOD` does
    // not, which decides the description filter's answer below.
    addKey("AB", "Cat FOOD", Date(2024, 1, 2), 100);
    addKey("XY", "CAT bed", Date(2024, 2, 3), 2500);
    addKey("ZZ", "CATNIP", Date(), 0);
    appendRow(data(), "advrtsku",
              {{"advert", Value("AB")}, {"item", Value("I1")}, {"sku", Value("S1")}});
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerMarketingModules(s.modules);
    testing::FormSteps steps(m_screens);
    steps["adverts"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Source Key Maintenance");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), " Add/Edit Source Keys");
        EXPECT_EQ(child<QLabel>(view, "lblSourceKeys").text().toStdString(), "Source Keys:");
        EXPECT_EQ(child<QLabel>(view, "lblKeyColumns").text().toStdString(),
                  "Date Mailed            Qty Mailed");
        EXPECT_EQ(child<QLabel>(view, "lblSkuPanel").text().toStdString(),
                  "Skus Selected for Source Key");
        EXPECT_EQ(child<QPushButton>(view, "cmdClose").toolTip().toStdString(), "Close screen");
        EXPECT_EQ(keysListed(view), (Strings{"AB", "XY", "ZZ"}));
        // `AB` alone has a SKU row, so one line here means the panel follows the list's first key.
        // It empties once the filter leaves `XY` as the first.
        EXPECT_EQ(listed(view, "lstSkus").size(), 1U) << "the first key's SKU panel";

        // "SKey" is applied on leaving it, upper-cased as typed.
        testing::typeInto(view, "txtSkey", QStringLiteral("x"));
        EXPECT_EQ(child<QLineEdit>(view, "txtSkey").text().toStdString(), "X");
        QTest::keyClick(&child<QLineEdit>(view, "txtSkey"), Qt::Key_Tab);
        EXPECT_EQ(keysListed(view), (Strings{"XY"}));
        EXPECT_EQ(listed(view, "lstSkus"), Strings{});

        // "Desc" is applied on a click, and replaces the key filter.
        testing::typeInto(view, "txtDesc", QStringLiteral("cat"));
        QTest::mouseClick(&child<QLineEdit>(view, "txtDesc"), Qt::LeftButton);
        // `ZZ` shows that the key filter is gone, since it does not begin with X. `AB` stays out
        // because its `Cat` does not match in case.
        EXPECT_EQ(keysListed(view), (Strings{"XY", "ZZ"}));

        // Add opens the add/edit screen; its Save and Exit comes back to the list.
        QTest::mouseClick(&child<QPushButton>(view, "cmdAdd"), Qt::LeftButton);
        // The key filter again, the new key highlighted with its line.
        auto& keys = child<QListWidget>(view, "lstAdverts");
        // `ZZ` drops out although its description still matches, so X is what filters here. `XA1`
        // sorts before `XY`, which makes the new key row 0.
        EXPECT_EQ(keysListed(view), (Strings{"XA1", "XY"}));
        // An assertion, because currentItem() is null when no row is current and the next line
        // dereferences it.
        ASSERT_EQ(keys.currentRow(), 0);
        EXPECT_EQ(keys.currentItem()->text().toStdString(),
                  "XA1        NEW CATALOG                     03/05/2024       12345");
        EXPECT_TRUE(testing::saveScreenshot(view, "source_key_maintenance"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdClose"), Qt::LeftButton);
    };
    steps["advae"] = [&](platform::FormView& view) {
        testing::typeInto(view, "txtAdvert", QStringLiteral("xa1"));
        testing::typeInto(view, "txtAddesc", QStringLiteral("NEW CATALOG"));
        // Eight digits without separators; the list line shows them as 03/05/2024.
        testing::typeInto(view, "txtAdmaildate", QStringLiteral("03052024"));
        QTest::keyClick(&child<QLineEdit>(view, "txtAdmaildate"), Qt::Key_Return);
        testing::typeInto(view, "txtAdmailqty", QStringLiteral("12345"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdSaveExit"), Qt::LeftButton);
    };
    EXPECT_TRUE(s.modules.run(s, "adverts"));
    EXPECT_EQ(rig.ui.failures(), Strings{});
}

QUORVANE_INSTANTIATE_ENGINES(SourceKeyListViewsTest);

}  // namespace
}  // namespace quorvane::marketing
