/*
 * Drives the size and colour screens as a user would, editing cells, ticking boxes and clicking
 * buttons on real Qt widgets. The test stores one handler per form name and then runs the group
 * setup module; a click in one handler opens the next form, whose handler finishes before that
 * click returns. Control therefore goes down through four screens and back up, and the outer
 * handlers check what the inner ones left in the grids. The session carries the size and colour
 * lists between the screens.
 */
#include "inventory/ui/size_colour_views.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "inventory/inventory_modules.h"
#include "inventory/size_colour.h"
#include "inventory/ui/inventory_views.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "support/installation_fixture.h"
#include "support/qt_support.h"

namespace quorvane::inventory {
namespace {

using platform::Value;
using testing::child;
using Names = std::vector<std::string>;

// QtTestApplication is the first base, so it is constructed before InstallationTest and the
// m_screens member and destroyed after both.
class SizeColourViewsTest : public testing::QtTestApplication, public testing::InstallationTest {
protected:
    void SetUp() override {
        // This override replaces the base SetUp, so the base version has to be called by hand,
        // before the installation is created.
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        registerInventoryViews(m_screens);
    }

    static Names column(QTableWidget& grid, int c) {
        Names out;
        for (int r = 0; r < grid.rowCount(); ++r) {
            // A cell without an item reads as an empty string, so the list keeps one entry per row
            // and its positions match the row numbers.
            out.push_back(grid.item(r, c) == nullptr ? "" : grid.item(r, c)->text().toStdString());
        }
        return out;
    }
    static Names headings(QTableWidget& grid) {
        Names out;
        for (int c = 0; c < grid.columnCount(); ++c) {
            // The header item is dereferenced directly, so the view must have given each column
            // one by now.
            out.push_back(grid.horizontalHeaderItem(c)->text().toStdString());
        }
        return out;
    }
    /// Types into a cell as the grid's editor would leave it.
    static void setCell(QTableWidget& grid, int row, int c, const char* text) {
        // setText raises the table's itemChanged signal during the call, so the view's check of
        // the value has already run on return and the cell may hold something other than the text
        // passed in.
        grid.item(row, c)->setText(QString::fromLatin1(text));
    }
    static void tick(QTableWidget& grid, int row, int c, bool on) {
        grid.item(row, c)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    static void click(platform::FormView& view, const char* name) {
        QTest::mouseClick(&child<QPushButton>(view, name), Qt::LeftButton);
    }

    platform::QtScreens m_screens;
};

// The handlers are stored from the innermost form outwards, the reverse of the order they run in.
// All must be in place before the module starts, since one call leads through every form.
TEST_P(SizeColourViewsTest, ANewGroupGetsItsSizesColoursAndChildrenThroughTheFourScreens) {
    testing::SessionRig& rig = newDataSetSession();
    rig.context->setScreens(&m_screens);
    core::Session& s = *rig.session;
    s.login.lastid = "ABC";
    registerInventoryModules(s.modules);

    testing::FormSteps steps(m_screens);
    steps["sc_children_add_review"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Size / Color Child SKU Add");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Size / Color SKU's to Add");
        auto& grid = child<QTableWidget>(view, "grdChildren");
        EXPECT_EQ(headings(grid), (Names{"Add?", "SKU Extension", "Description Extension", "Size",
                                         "Color", "Price", "Unit Cost", "Safety Stk",
                                         "Chg Shipping?", "Active?", "Taxable?", "W. Location"}));
        // Two sizes and two colours give four children, ordered by size and then colour name, so
        // M/Blue leads although S and Red were entered first. Descriptions join the names and
        // extensions join the codes.
        EXPECT_EQ(column(grid, 2), (Names{"M/Blue", "M/Red", "S/Blue", "S/Red"}));
        EXPECT_EQ(column(grid, 1), (Names{"M/BL", "M/RD", "S/BL", "S/RD"}));
        tick(grid, 3, 0, false);  // S/Red is not made
        setCell(grid, 0, 1, "M/NAVY");
        setCell(grid, 1, 1, "M/RED-TOO-LONG");  // refused: the extension holds 10
        EXPECT_EQ(column(grid, 1), (Names{"M/NAVY", "M/RD", "S/BL", "S/RD"}));
        EXPECT_TRUE(testing::saveScreenshot(view, "sc_children_add_review"));
        click(view, "cmdAddSkus");
    };
    steps["size_color_sku_add"] = [&](platform::FormView& view) {
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(),
                  "Size / Colors SKU additions");
        auto& sizes = child<QTableWidget>(view, "grdSizes");
        auto& colors = child<QTableWidget>(view, "grdColors");
        EXPECT_EQ(headings(sizes), (Names{"Size", "SKU Code", "Include?"}));
        EXPECT_EQ(headings(colors), (Names{"Color", "SKU Code", "Include?"}));
        for (const char* add :
             {"cmdAddSize", "cmdAddSize", "cmdAddColor", "cmdAddColor", "cmdAddColor"}) {
            click(view, add);
        }
        // A failed ASSERT leaves this handler, not the whole test. It guards the loop below, where
        // item() would return null for a row that was not added.
        ASSERT_EQ(sizes.rowCount(), 2);
        ASSERT_EQ(colors.rowCount(), 3);
        // The reference member lets one loop fill both grids. Green is entered so that there is a
        // colour to delete.
        const struct {
            QTableWidget& grid;
            int row;
            const char* name;
            const char* code;
        } cells[] = {{sizes, 0, "S", "S"},
                     {sizes, 1, "M", "M"},
                     {colors, 0, "Red", "RD"},
                     {colors, 1, "Blue", "BL"},
                     {colors, 2, "Green", "GR"}};
        for (const auto& cell : cells) {
            setCell(cell.grid, cell.row, 0, cell.name);
            setCell(cell.grid, cell.row, 1, cell.code);
            tick(cell.grid, cell.row, 2, true);
        }
        // The delete button works on the grid's current row, so the cell is chosen first.
        colors.setCurrentCell(2, 0);
        click(view, "cmdDelColor");
        EXPECT_EQ(column(colors, 0), (Names{"Red", "Blue"}));
        EXPECT_EQ(sizeColorEntries(s, false).size(), 2U) << "the list is edited in place";
        EXPECT_TRUE(testing::saveScreenshot(view, "size_color_sku_add"));
        click(view, "cmdAddSkus");
    };
    steps["size_color_matrix_root"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Size / Color Matrix Default Settings");
        click(view, "cmdAddSizeColor");
        EXPECT_EQ(rig.ui.lastMessage(),
                  "You cannot add size and color SKU's with an empty root SKU. ");
        // Ten letters are typed and seven are kept, in upper case. Typing again replaces the text,
        // which is why the children below start with AB.
        testing::typeInto(view, "txtRootSku", QStringLiteral("abcdefghij"));
        EXPECT_EQ(child<QLineEdit>(view, "txtRootSku").text().toStdString(), "ABCDEFG");
        testing::typeInto(view, "txtRootSku", QStringLiteral("ab"));
        testing::typeInto(view, "txtRootDesc", QStringLiteral("TEE"));
        click(view, "cmdAddSizeColor");
        auto& children = child<QTableWidget>(view, "grdChildren");
        EXPECT_EQ(headings(children),
                  (Names{"Sku", "Ext.", "Defaultdsc", "Price", "Onhand", "Reserved", "Taxable",
                         "Active", "Upc", "Uncost", "Onorder", "It_lot"}));
        // Each SKU is the root followed by its extension in brackets. Editing M/BL to M/NAVY
        // changed the SKU but not the description, which still ends in M/Blue.
        EXPECT_EQ(column(children, 0), (Names{"AB [M/NAVY]", "AB [M/RD]", "AB [S/BL]"}));
        EXPECT_EQ(column(children, 2), (Names{"TEE-M/Blue", "TEE-M/Red", "TEE-S/Blue"}));
        EXPECT_FALSE(child<QLineEdit>(view, "txtRootSku").isReadOnly()) << "opened in ADD";
        EXPECT_TRUE(testing::saveScreenshot(view, "size_color_matrix_root"));
        click(view, "cmdSave");
    };
    steps["size_color_group_setup"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Size / Color Matrix Setup");
        EXPECT_EQ(child<QLabel>(view, "lblHeading").text().toStdString(), "Size / Color Groups");
        click(view, "cmdAdd");
        auto& groups = child<QTableWidget>(view, "grdGroups");
        // Saving the matrix has added the group to this list by the time the Add click returns.
        EXPECT_EQ(column(groups, 0), Names{"AB"});
        EXPECT_EQ(column(groups, 1), Names{"TEE"});
        EXPECT_TRUE(testing::saveScreenshot(view, "size_color_group_setup"));
        click(view, "cmdExit");
    };
    EXPECT_TRUE(s.modules.run(s, "size_color_group_setup", {}));
    EXPECT_EQ(rig.ui.failures(), Names{});
}

// TEST_P bodies run only for parameters that an instantiation supplies, so the test above depends
// on this line to run at all.
QUORVANE_INSTANTIATE_ENGINES(SizeColourViewsTest);

}  // namespace
}  // namespace quorvane::inventory
