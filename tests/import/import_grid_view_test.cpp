// The review grid under the offscreen platform: pending rows drawn red, the "Pending Hold"
// box asking its reason in the reason dialog, and Import and Cancel.

#include <string>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "core/work_selections.h"
#include "import/import_fixture.h"
#include "import/import_grid.h"
#include "import/ui/import_views.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/qt_support.h"

namespace quorvane::import {
namespace {

using platform::Date;
using quorvane::testing::child;
using quorvane::testing::FormSteps;

class ImportGridViewTest : public quorvane::testing::QtTestApplication, public testing::ImportTest {
protected:
    // Registers the import forms in m_screens and makes the context show its forms there, which is
    // how a form opened by the grid reaches the step stored under its name in m_steps.
    void readySession(core::Session&) override {
        registerImportViews(m_screens);
        m_rig->context->setScreens(&m_screens);
    }

    /// Order 10 complete and selected, order 20 without a city.
    core::Session& openTwo() {
        addProcess("web orders", "web_import", "WEB");
        addStaged({.ordernum = 10, .date = Date(2024, 3, 5), .import = true});
        addStaged({.ordernum = 20, .date = Date(2024, 3, 4), .import = true});
        auto staged = data().open(*m_registry.find("import_orders"), "staged_set");
        for (staged->goTop(); !staged->eof(); staged->skip()) {
            staged->replace("zipcode", platform::Value("12207"));
            staged->replace("subtotal", platform::Value(platform::Decimal()));
            // Only order 20 loses its city, so of the two rows it alone starts out pending, with
            // the status "City missing.".
            if (staged->get("ordernum").integer() == 20) {
                staged->replace("city", platform::Value(std::string()));
            }
        }
        core::Session& s = begin();
        EXPECT_TRUE(core::storedTable(s, "import_orders_programs").go(1));
        return s;
    }

    // Reads the brush of the cell's own item. QTableWidget gives null for a cell without an item,
    // so the row and column must be filled.
    static QColor background(QTableWidget& grid, int row, int column) {
        return grid.item(row, column)->background().color();
    }

    // Must stay declared before m_steps, which is built on it and has to be destroyed first.
    platform::QtScreens m_screens;
    FormSteps m_steps{m_screens};
};

TEST_P(ImportGridViewTest, PendingRowsAreRedAndTheBoxAsksItsReason) {
    core::Session& s = openTwo();
    // Answering No starts the grid with every order listed; the Cancel test answers Yes and finds
    // "pending only" already ticked.
    ui().expectYesNo("PENDING HOLD", false);
    // This step runs nested inside the grid step below, when ticking the box opens the dialog, so
    // both steps must be stored before import_orders_grid is called.
    m_steps["import_orders_pending_reason"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Pending Hold Reason");
        EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        quorvane::testing::typeInto(view, "txtReason", QStringLiteral("Verify the card"));
        child<QPushButton>(view, "cmdOk").click();
    };
    m_steps["import_orders_grid"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "Import Orders");
        auto& grid = child<QTableWidget>(view, "grdOrders");
        ASSERT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(grid.horizontalHeaderItem(2)->text().toStdString(), "Status");
        EXPECT_EQ(grid.item(1, 2)->text().toStdString(), "City missing.");
        EXPECT_EQ(grid.item(0, 5)->text().toStdString(), "Ann Adams");
        EXPECT_EQ(background(grid, 0, 3), QColor(Qt::white));
        EXPECT_EQ(background(grid, 1, 3), QColor(255, 100, 100));
        EXPECT_EQ(grid.item(1, 1)->checkState(), Qt::Checked);
        EXPECT_EQ(child<QLabel>(view, "lblPended").text().toStdString(), "1");
        EXPECT_EQ(child<QLabel>(view, "lblOrders").text().toStdString(), "2");
        EXPECT_FALSE(child<QPushButton>(view, "cmdDupCheck").isVisibleTo(&view));

        // The reason dialog opens and closes inside this call. The colour, the typed reason and
        // the count of 2 are therefore in place on the next lines.
        grid.item(0, 1)->setCheckState(Qt::Checked);
        EXPECT_EQ(background(grid, 0, 3), QColor(255, 100, 100));
        EXPECT_EQ(grid.item(0, 2)->text().toStdString(), "Verify the card");
        EXPECT_EQ(child<QLabel>(view, "lblPended").text().toStdString(), "2");

        // Both orders are pending by now, so the filter hides neither.
        child<QCheckBox>(view, "chkPendingOnly").click();
        EXPECT_EQ(grid.rowCount(), 2);
        // With the filter on, unticking order 20 drops its row at once. Row 1 no longer exists
        // afterwards, so no item of it may be read.
        grid.item(1, 1)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(grid.rowCount(), 1);
        child<QPushButton>(view, "cmdImport").click();
    };
    EXPECT_TRUE(import_orders_grid(s, "WEB"));
    // Reads the stored rows back: order 10 kept its hold and typed reason, while unticking order
    // 20 cleared both its flag and its reason.
    auto staged = data().open(*m_registry.find("import_orders"), "staged_read");
    for (staged->goTop(); !staged->eof(); staged->skip()) {
        const bool first = staged->get("ordernum").integer() == 10;
        EXPECT_EQ(staged->get("pending").logical(), first);
        EXPECT_EQ(staged->get("holdreason").text(), first ? "Verify the card" : "");
    }
    finish();
}

TEST_P(ImportGridViewTest, CancelLeavesTheImportFlagFalse) {
    core::Session& s = openTwo();
    ui().expectYesNo("PENDING HOLD", true);
    m_steps["import_orders_grid"] = [&](platform::FormView& view) {
        EXPECT_TRUE(child<QCheckBox>(view, "chkPendingOnly").isChecked());
        child<QPushButton>(view, "cmdCancel").click();
    };
    // Cancel is reported as false, where the Import button in the test above gives true.
    EXPECT_FALSE(import_orders_grid(s, "WEB"));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(ImportGridViewTest);

}  // namespace
}  // namespace quorvane::import
