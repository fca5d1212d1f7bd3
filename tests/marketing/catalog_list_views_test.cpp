/*
 * Runs the catalog list as a Qt form and works it with simulated keys and mouse clicks. The test
 * stores three catalogs, points a session at the Qt screens and registers a step that is run once
 * the form is up. That step compares captions and lines, opens the SKU screen two ways, marks a
 * catalog inactive and finally closes the form, which lets the module return. What closing leaves
 * in the session is checked after that.
 */
#include "marketing/ui/catalog_list_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "marketing/catalog_list.h"
#include "marketing/catalogs.h"
#include "marketing/marketing_modules.h"
#include "marketing/ui/marketing_views.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::marketing {
namespace {

using platform::Date;
using platform::Value;
using testing::child;
using Strings = std::vector<std::string>;

class CatalogListViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    // The installation has to be created before data() is used, because data() dereferences the
    // "maindata" set that is made here.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerMarketingViews(m_screens);
    }
    platform::Database& data() { return *store().dataSet("maindata"); }
    void addCatalog(int64_t catnum, const std::string& title, Date reldate, int64_t mailed,
                    const std::string& code, bool active = true) {
        appendRow(data(), "catalogs",
                  {{"catnum", Value(catnum)},
                   {"cattitle", Value(title)},
                   {"reldate", Value(reldate)},
                   {"mailed", Value(mailed)},
                   {"skey_code", Value(code)},
                   {"active", Value(active)}});
    }
    // Reads the texts from the widget and not from CatalogList, so it shows what the form really
    // displays, including after a redraw.
    static Strings listed(platform::FormView& view) {
        auto& list = child<QListWidget>(view, "lstCatalogs");
        Strings out;
        for (int i = 0; i < list.count(); ++i) {
            out.push_back(list.item(i)->text().toStdString());
        }
        return out;
    }

    platform::QtScreens m_screens;
};

TEST_P(CatalogListViewsTest, TheListShowsItsLinesButtonsAndOpensTheSkuScreen) {
    addCatalog(2, "SUMMER CATALOG WITH A VERY LONG TITLE INDEED", Date(2024, 6, 1), 1250000,
               "SU24");
    addCatalog(1, "SPRING CATALOG", Date(2024, 3, 1), 25000, "SP24", false);
    addCatalog(3, "FALL", Date(), 0, "FA24");
    testing::SessionRig& rig = newDataSetSession();
    // Set before the module runs, so that its form opens on Qt. The context keeps a pointer, and
    // m_screens belongs to the fixture, so it outlasts the run.
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerMarketingModules(s.modules);
    std::vector<int64_t> skuScreens;
    // Takes the place of the SKU screen and notes which catalog was in the working copy. Capturing
    // by reference works because the module is run only inside this test.
    s.modules.add("catusku", [&](core::Session& session, const std::vector<Value>&) {
        skuScreens.push_back(platform::integerOf(catalogScreens(session).catalog->get("catnum")));
    });
    testing::FormSteps steps(m_screens);
    // Only stored here; the body runs during the modules.run call further down, so the widgets it
    // looks up exist by then.
    steps["catalogs"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Catalogs");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Catalogs");
        const auto [top, bottom] = catalogListHeadings();
        EXPECT_EQ(child<QLabel>(view, "lblHeadingTop").text().toStdString(), top);
        EXPECT_EQ(child<QLabel>(view, "lblHeadingBottom").text().toStdString(), bottom);
        for (const CatalogListButton& b : kCatalogListButtons) {
            auto& button = child<QPushButton>(view, std::string(b.name).c_str());
            EXPECT_EQ(button.text().toStdString(), b.caption) << b.name;
            EXPECT_EQ(button.toolTip().toStdString(), b.tooltip) << b.name;
        }
        // The loop above compares the form with the button table, so a wrong caption in the table
        // would pass there. Spelling one out, with its quotation marks, pins the actual text.
        EXPECT_EQ(child<QPushButton>(view, "cmdMarkSkus").text().toStdString(),
                  "Mark SKUs \"Inactive\"");
        // Added as 2, 1, 3 but shown by number. The long title is cut after thirty characters, at
        // "LON", and the empty date keeps its slashes so the columns still line up.
        EXPECT_EQ(listed(view),
                  (Strings{"SPRING CATALOG                          1  03/01/2024  SP24     "
                           "25,000  No ",
                           "SUMMER CATALOG WITH A VERY LON          2  06/01/2024  SU24  "
                           "1,250,000  Yes",
                           "FALL                                    3    /  /      FA24          "
                           "0  Yes"}));
        auto& list = child<QListWidget>(view, "lstCatalogs");
        EXPECT_EQ(list.currentRow(), 0);

        // Enter on a line, and a double-click, open the catalog's SKU screen.
        list.setFocus();
        list.setCurrentRow(1);
        QTest::keyClick(&list, Qt::Key_Return);
        // The rectangle is in viewport coordinates, so the mouse events go to the viewport and not
        // to the list widget itself.
        const QRect third = list.visualItemRect(list.item(2));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, third.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, third.center());
        // Row 1 is catalog 2, opened by Enter, and row 2 is catalog 3. The single 3 shows that the
        // plain click before the double-click opened nothing.
        EXPECT_EQ(skuScreens, (std::vector<int64_t>{2, 3}));

        // Mark Inactive marks the highlighted catalog, then asks about its keys.
        rig.ui.expectYesNo(std::string(kDeactivateKeysQuestion), false);
        list.setCurrentRow(1);
        QTest::mouseClick(&child<QPushButton>(view, "cmdMarkInactive"), Qt::LeftButton);
        EXPECT_EQ(listed(view)[1].substr(listed(view)[1].size() - 3), "No ");
        // The lines are refreshed after marking, and the highlight must come back to the same row.
        EXPECT_EQ(list.currentRow(), 1);
        EXPECT_TRUE(testing::saveScreenshot(view, "catalog_list"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdClose"), Qt::LeftButton);
    };
    s.arrays.catarr.clear();
    EXPECT_TRUE(s.modules.run(s, "catalogs"));
    // Three catalogs and the "None" row make four. Catalogs 1 and 2 are inactive by now and are
    // still counted.
    EXPECT_EQ(s.arrays.catarr.size(), 4U) << "Close rebuilt catarr";
    EXPECT_EQ(rig.ui.failures(), Strings{});
    // An expectation left over would mean that the question about the keys was not asked.
    EXPECT_EQ(rig.ui.remainingExpectations(), Strings{});
}

QUORVANE_INSTANTIATE_ENGINES(CatalogListViewsTest);

}  // namespace
}  // namespace quorvane::marketing
