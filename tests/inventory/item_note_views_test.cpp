/*
 * Drives the item note form through its Qt widgets, from stored rows to the text on screen. The
 * test writes a kit, its components and a picture into the data set, then opens a session whose
 * forms come from the registered views. Handlers keyed by form name do the checking while the
 * module call at the end is still running: the item note handler clicks through to the inventory
 * form, whose own handler closes it again. Rows, screens and handlers therefore have to be in
 * place before that call.
 */
#include "inventory/ui/item_note_views.h"

#include <gtest/gtest.h>

#include <string>

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/table_open.h"
#include "inventory/inventory_modules.h"
#include "inventory/ui/inventory_views.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::inventory {
namespace {

using platform::Date;
using platform::Value;
using testing::child;

// The bases are constructed in the order listed and before the members, so QtTestApplication
// exists before m_screens and is destroyed after it.
class ItemNoteViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        // The views go into m_screens before a test hands it to a session's context.
        registerInventoryViews(m_screens);
    }
    platform::Database& data() { return *store().dataSet("maindata"); }

    // The context receives a pointer to this member, so the fixture keeps ownership while the
    // forms run.
    platform::QtScreens m_screens;
};

// A kit short of one component, with its picture: the figures read "KIT", the component
// list and the not-in-stock block show, the picture stands beside the figures; Inventory
// Details opens the kit's stock by location.
TEST_P(ItemNoteViewsTest, AKitShortOfAComponentShowsItsComponentsAndPicture) {
    // The picture is a real file of 120 by 80, so scaling it to a width of 200 enlarges it, with a
    // height of about 133 at the same proportions.
    const std::string picture = (m_dir.path() / "gift.png").string();
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
    appendRow(data(), "skumast",
              {{"sku", Value("GIFT")},
               {"defaultdsc", Value("Gift basket")},
               {"setsku", Value(true)},
               {"active", Value(true)},
               {"itemnotes", Value("Wrapped in cellophane.\rShips alone.")},
               {"image", Value(picture)}});
    // JAM has 12 - 2 reserved - 1 safety = 9 available, which covers the 2 the kit needs.
    appendRow(data(), "skumast",
              {{"sku", Value("JAM")},
               {"defaultdsc", Value("Strawberry jam")},
               {"onhand", Value(12)},
               {"reserved", Value(2)},
               {"safestk", Value(1)}});
    // TEA has 1 available against the 3 needed. It makes the kit short, and its date and comment
    // fill the not-in-stock block.
    appendRow(data(), "skumast",
              {{"sku", Value("TEA")},
               {"defaultdsc", Value("Green tea")},
               {"onhand", Value(1)},
               {"expectdate", Value(Date(2024, 9, 15))},
               {"bkodrcmts", Value("Next crop in September")}});
    // The item number differs from the SKU, so the test shows that GB1 is resolved to GIFT.
    appendRow(data(), "skus", {{"item", Value("GB1")}, {"sku", Value("GIFT")}});
    appendRow(data(), "bom",
              {{"parentsku", Value("GIFT")}, {"compsku", Value("JAM")}, {"qty", Value(2)}});
    appendRow(data(), "bom",
              {{"parentsku", Value("GIFT")}, {"compsku", Value("TEA")}, {"qty", Value(3)}});
    // One location row gives the inventory form its single grid line.
    appendRow(data(), "inventory",
              {{"inv_id", Value(1)},
               {"sku", Value("GIFT")},
               {"warehs_loc", Value("A1")},
               {"building", Value("MAIN")},
               {"on_hand", Value(4)},
               {"available", Value(true)}});

    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    registerInventoryModules(s.modules);
    core::OPENTABLE(s, "skus", s.dataSet.datadir);
    core::OPENTABLE(s, "skumast", s.dataSet.datadir);

    testing::FormSteps steps(m_screens);
    bool detailsShown = false;
    // Closing the form here lets control come back to the item note handler, which goes on with
    // its visibility check.
    steps["inventory"] = [&](platform::FormView& view) {
        detailsShown = true;
        EXPECT_EQ(child<QLineEdit>(view, "txtSku").text().toStdString(), "GIFT");
        EXPECT_EQ(child<QTableWidget>(view, "grdInventory").rowCount(), 1);
        QTest::mouseClick(&child<QPushButton>(view, "cmdClose"), Qt::LeftButton);
    };
    steps["itemnote"] = [&](platform::FormView& view) {
        // There is no title and no close button in the frame, so the handler leaves through
        // cmdExit.
        EXPECT_EQ(view.windowTitle().toStdString(), "");
        EXPECT_FALSE(view.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Item Information");
        EXPECT_EQ(child<QLineEdit>(view, "txtItem").text().toStdString(), "GB1");
        EXPECT_EQ(child<QLineEdit>(view, "txtDescription").text().toStdString(), "Gift basket");
        EXPECT_EQ(child<QLineEdit>(view, "txtInventory").text().toStdString(), "KIT");
        EXPECT_EQ(child<QLineEdit>(view, "txtAvailable").text().toStdString(), "KIT >");
        EXPECT_TRUE(child<QLabel>(view, "lblKit").isVisible());
        EXPECT_TRUE(child<QGroupBox>(view, "grpComponents").isVisible());
        EXPECT_EQ(child<QGroupBox>(view, "grpComponents").title().toStdString(),
                  " Set Components ");
        auto& components = child<QTableWidget>(view, "grdComponents");
        ASSERT_EQ(components.rowCount(), 2);
        EXPECT_EQ(components.horizontalHeaderItem(3)->text().toStdString(), "INV       RESVD");
        EXPECT_EQ(components.item(0, 0)->text().toStdString(), "JAM");
        // Column 4 holds the available count: 9 for JAM and 1 for TEA.
        EXPECT_EQ(components.item(0, 4)->text().toStdString(), "9");
        EXPECT_EQ(components.item(1, 4)->text().toStdString(), "1");
        EXPECT_TRUE(child<QGroupBox>(view, "grpNotInStock").isVisible());
        EXPECT_EQ(child<QLineEdit>(view, "txtExpected").text().toStdString(), "09/15/2024");
        // The SKU is padded to 18 characters before " - ", so TEA is followed by 15 blanks and
        // then the separator.
        EXPECT_EQ(child<QPlainTextEdit>(view, "edtBackorderNotes").toPlainText().toStdString(),
                  "TEA                - Next crop in September");
        EXPECT_TRUE(child<QPlainTextEdit>(view, "edtBackorderNotes").isReadOnly());
        // The stored carriage return comes back from the editor as a line feed.
        EXPECT_EQ(child<QPlainTextEdit>(view, "edtNotes").toPlainText().toStdString(),
                  "Wrapped in cellophane.\nShips alone.");
        auto& frame = child<QLabel>(view, "imgPicture");
        EXPECT_TRUE(frame.isVisible());
        EXPECT_FALSE(frame.pixmap().isNull());
        EXPECT_EQ(frame.pixmap().width(), 200) << "scaled to the frame, proportions kept";
        EXPECT_EQ(child<QPushButton>(view, "cmdImage").text().toStdString(), "View/Edit Image");
        EXPECT_TRUE(testing::saveScreenshot(view, "itemnote"));
        QTest::mouseClick(&child<QPushButton>(view, "cmdInventoryDetails"), Qt::LeftButton);
        EXPECT_TRUE(view.isVisible());
        QTest::mouseClick(&child<QPushButton>(view, "cmdExit"), Qt::LeftButton);
    };
    // Both handlers run inside this call. The flag proves they were reached, since expectations in
    // a handler that never ran could not fail.
    EXPECT_TRUE(s.modules.run(s, "itemnote", {Value("GB1")}));
    EXPECT_TRUE(detailsShown);
    EXPECT_EQ(rig.ui.failures(), std::vector<std::string>{});
    // The work table of the kit's components has to be gone once the form is closed.
    EXPECT_EQ(s.area("setstemp"), nullptr);
}

QUORVANE_INSTANTIATE_ENGINES(ItemNoteViewsTest);

}  // namespace
}  // namespace quorvane::inventory
