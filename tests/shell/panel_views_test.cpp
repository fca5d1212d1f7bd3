#include "shell/ui/button_panel_view.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/session.h"
#include "platform/context.h"
#include "platform/store/store.h"
#include "platform/ui/qt/qt_screens.h"
#include "platform/ui/qt/qt_ui.h"
#include "shell/import_export_panel.h"
#include "shell/shipping_panel.h"
#include "shell/sku_inventory_panel.h"
#include "support/bare_session.h"
#include "support/qt_support.h"

namespace quorvane::testing {
namespace {

using platform::FormView;
using platform::Value;
using shell::ButtonPanel;
using shell::ImportExportPanel;
using shell::ShippingPanel;
using shell::SkuInventoryPanel;

/// The Qt pieces of a session over an empty store: no `switches` row is open, so every
/// switch reads as false.
class PanelViewTest : public QtTestApplication, public ::testing::Test {
protected:
    // Registers the views for the panel types once per test, before a panel can be shown.
    PanelViewTest() { shell::registerPanelViews(m_screens); }

    core::Session& session() { return m_bare.session(); }

    /// Shows a panel through the forms' host; `act` drives its view once it is up. The
    /// view is known to the modules the test registers while the panel is shown.
    void show(ButtonPanel& panel, const std::function<void(FormView&)>& act) {
        // `act` is captured by reference, which holds because m_screens.show() returns only after
        // the panel has been left. m_view is set first, so that modules started by `act` can see
        // the window.
        m_screens.onShown = [this, &act](FormView& view) {
            m_view = &view;
            act(view);
        };
        m_screens.show(panel);
        // Cleared so that a module started outside a show records false and does not follow a
        // pointer to a past view.
        m_view = nullptr;
    }

    // Gives null for a missing button; the compact layout test relies on that to prove absence.
    static QPushButton* button(FormView& view, const char* name) {
        return view.findChild<QPushButton*>(name);
    }

    /// A module that records its start and whether the panel's window was visible then.
    void record(const std::string& module) {
        session().modules.add(module, [this, module](core::Session&, const std::vector<Value>&) {
            // Both lists grow together, so entry i of m_visibleDuring belongs to entry i of
            // m_started.
            m_started.push_back(module);
            m_visibleDuring.push_back(m_view != nullptr && m_view->isVisible());
        });
    }

    // The usual last step of a callback, which ends the wait in show().
    void clickExit(FormView& view) {
        QPushButton* exit = button(view, "cmdExit");
        ASSERT_NE(exit, nullptr);
        QTest::mouseClick(exit, Qt::LeftButton);
    }

    platform::QtUi m_ui;
    platform::QtScreens m_screens;
    // Takes references to m_ui and m_screens and therefore has to be declared after them.
    BareSession m_bare{m_ui, m_screens};
    FormView* m_view = nullptr;
    std::vector<std::string> m_started;
    std::vector<bool> m_visibleDuring;
};

// --- buttons by object name --------------------------------------------------------------

struct TextRow {
    const char* name;
    const char* text;
    // The state expected with every switch read as false and the full panel shown.
    bool enabled;
};

TEST_F(PanelViewTest, SkuPanelShowsItsCaptionsAndGreysTheGatedButtons) {
    const std::vector<TextRow> rows = {
        {"cmdSkus", "SKUs", true},
        {"cmdInventoryAdjustments", "Inventory Adjustments", true},
        {"cmdCrossSell", "Cross Sell Items", true},
        {"cmdWarehouses", "Warehouses", false},
        {"cmdReorder", "Reorder Inventory", false},
        {"cmdReceivePOs", "Receive POs", false},
        {"cmdOutOfStock", "Out of Stock / NLA ", true},
        {"cmdSizeColor", "Size / Color Matrix", true},
        {"cmdWarehouseReceiving", "Warehouse Receiving", true},
        {"cmdCountSheet", "Inventory Count Sheet", true},
        {"cmdVendors", "Vendors / Purchase Orders", false},
        {"cmdExit", "Exit", true},
    };
    // The module is registered although its button is greyed, so a click that got through would
    // leave a name in m_started.
    record("vendor");
    SkuInventoryPanel panel(session(), false);
    std::string title;
    show(panel, [&](FormView& view) {
        for (const TextRow& row : rows) {
            SCOPED_TRACE(row.name);
            QPushButton* widget = button(view, row.name);
            ASSERT_NE(widget, nullptr);
            // The comparison is exact, including the trailing space in the caption of
            // cmdOutOfStock.
            EXPECT_EQ(widget->text().toStdString(), row.text);
            EXPECT_EQ(widget->isEnabled(), row.enabled);
            EXPECT_TRUE(widget->isVisible());
        }
        title = view.findChild<QLabel*>("lblTitle")->text().toStdString();
        // cmdVendors is disabled here, so nothing may start and the panel must stay up.
        QTest::mouseClick(button(view, "cmdVendors"), Qt::LeftButton);
        EXPECT_TRUE(view.isVisible());
        clickExit(view);
    });
    EXPECT_EQ(title, "Inventory / SKU Maintenance");
    EXPECT_TRUE(m_started.empty());
    EXPECT_TRUE(panel.closed());
}

TEST_F(PanelViewTest, ShippingPanelGreysHarveyAndStartsTheOthers) {
    for (const char* module : {"harvey", "pickstat", "Ship_Starship_interface"}) {
        // harvey is registered as well, so its absence from m_started comes from the greyed button
        // and not from an unknown module.
        record(module);
    }
    ShippingPanel panel(session(), false);
    show(panel, [&](FormView& view) {
        EXPECT_FALSE(button(view, "cmdHarvey")->isEnabled());
        EXPECT_EQ(button(view, "cmdHarvey")->text().toStdString(), "Harvey CPS");
        QTest::mouseClick(button(view, "cmdHarvey"), Qt::LeftButton);
        QTest::mouseClick(button(view, "cmdPackStation"), Qt::LeftButton);
        QTest::mouseClick(button(view, "cmdStarShip"), Qt::LeftButton);
        EXPECT_TRUE(view.isVisible());
        clickExit(view);
    });
    // The names appear in click order, which shows that each module runs to its end within its own
    // click.
    EXPECT_EQ(m_started, (std::vector<std::string>{"pickstat", "Ship_Starship_interface"}));
    // Those modules run on top of the panel.
    EXPECT_EQ(m_visibleDuring, (std::vector<bool>{true, true}));
    // The variable expfilename still exists after the panel has been left, unlike c_daterange in
    // the batch screen test.
    EXPECT_NE(session().memvar("expfilename"), nullptr);
}

TEST_F(PanelViewTest, ImportExportPanelShowsCustomForOtherClients) {
    for (const int client : {0, 68}) {
        SCOPED_TRACE(client);
        // Set before the panel is built, and a new panel is built per client. With 68 the button
        // reads "Export Shipped Orders" and is enabled; with 0 it reads "<Custom>" and is greyed.
        session().startup.versioncode = client;
        ImportExportPanel panel(session(), false);
        show(panel, [&](FormView& view) {
            QPushButton* shipped = button(view, "cmdExportShipped");
            ASSERT_NE(shipped, nullptr);
            EXPECT_EQ(shipped->text().toStdString(),
                      client == 68 ? "Export Shipped Orders" : "<Custom>");
            EXPECT_EQ(shipped->isEnabled(), client == 68);
            // The button exists but is hidden, which differs from the compact layouts, where
            // missing buttons are not created.
            EXPECT_FALSE(button(view, "cmdImportWizard")->isVisible());
            clickExit(view);
        });
        EXPECT_TRUE(panel.closed());
    }
}

// --- the window while a hiding button's module runs ---------------------------------------

TEST_F(PanelViewTest, WindowHidesWhileAHidingModuleRunsAndComesBack) {
    record("skus");
    record("csitemae");
    SkuInventoryPanel panel(session(), false);
    std::vector<bool> visibleAfter;
    show(panel, [&](FormView& view) {
        QTest::mouseClick(button(view, "cmdSkus"), Qt::LeftButton);
        // Sampled right after the click: the module has finished, so the window must already be
        // back.
        visibleAfter.push_back(view.isVisible());
        // The next clicks come from the panel's own wait, which must still be running.
        QTimer::singleShot(0, &view, [&] {
            QTest::mouseClick(button(view, "cmdCrossSell"), Qt::LeftButton);
            visibleAfter.push_back(view.isVisible());
            clickExit(view);
        });
    });
    EXPECT_EQ(m_started, (std::vector<std::string>{"skus", "csitemae"}));
    // skus runs with the window hidden, csitemae with it visible, so hiding is a property of the
    // single button.
    EXPECT_EQ(m_visibleDuring, (std::vector<bool>{false, true}));
    EXPECT_EQ(visibleAfter, (std::vector<bool>{true, true}));
    EXPECT_TRUE(panel.closed());
}

TEST_F(PanelViewTest, BatchScreenRunsWithThePanelHiddenAndItsVariables) {
    bool hadVariables = false;
    // Registered by hand and not through record(), because the module also has to look for
    // c_daterange while it runs. m_view is set at that time, as the module is started from the
    // shown panel.
    session().modules.add("Exp2DVP_Batches",
                          [&](core::Session& session, const std::vector<Value>&) {
                              m_visibleDuring.push_back(m_view->isVisible());
                              hadVariables = session.memvar("c_daterange") != nullptr;
                          });
    ImportExportPanel panel(session(), false);
    bool visibleAfter = false;
    show(panel, [&](FormView& view) {
        QTest::mouseClick(button(view, "cmdExportFulfillment"), Qt::LeftButton);
        visibleAfter = view.isVisible();
        clickExit(view);
    });
    EXPECT_EQ(m_visibleDuring, std::vector<bool>{false});
    EXPECT_TRUE(hadVariables);
    EXPECT_TRUE(visibleAfter);
    // The variable lives for the panel only: present while the module ran, gone once show() has
    // returned.
    EXPECT_EQ(session().memvar("c_daterange"), nullptr);
}

// --- the compact layouts -----------------------------------------------------------------

struct CompactRow {
    const char* name;
    // A factory and not a finished panel, since the panel needs the running test's session and the
    // compact flag of its row.
    std::function<std::unique_ptr<ButtonPanel>(core::Session&)> make;
    std::vector<const char*> present;
    // Buttons that must not exist at all. One that stands in neither list is not checked.
    std::vector<const char*> absent;
};

TEST_F(PanelViewTest, CompactPanelsLackTheirMissingButtons) {
    // The last row is the full shipping panel as a counterpart: it has the four buttons that the
    // compact one lacks, and lacks cmdUsps, which the compact one has.
    const std::vector<CompactRow> rows = {
        {"SkuCompact",
         [](core::Session& s) { return std::make_unique<SkuInventoryPanel>(s, true); },
         {"cmdSkus", "cmdReceivePOs", "cmdVendors", "cmdExit"},
         {"cmdWarehouses", "cmdReorder"}},
        {"ImportExportCompact",
         [](core::Session& s) { return std::make_unique<ImportExportPanel>(s, true); },
         {"cmdExportCustomers", "cmdExportFulfillment", "cmdImportOrders", "cmdExit"},
         {"cmdNcoa", "cmdDropShip", "cmdExportShipped"}},
        {"ShippingCompact",
         [](core::Session& s) { return std::make_unique<ShippingPanel>(s, true); },
         {"cmdShippingFiles", "cmdImportFedex", "cmdPrintBatches", "cmdImportUps", "cmdUsps",
          "cmdExit"},
         {"cmdHarvey", "cmdPackStation", "cmdQuickMark", "cmdStarShip"}},
        {"ShippingFull",
         [](core::Session& s) { return std::make_unique<ShippingPanel>(s, false); },
         {"cmdHarvey", "cmdPackStation", "cmdQuickMark", "cmdStarShip", "cmdExit"},
         {"cmdUsps"}},
    };
    for (const CompactRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<ButtonPanel> panel = row.make(session());
        show(*panel, [&](FormView& view) {
            for (const char* name : row.present) {
                QPushButton* widget = button(view, name);
                ASSERT_NE(widget, nullptr) << name;
                EXPECT_TRUE(widget->isVisible()) << name;
            }
            for (const char* name : row.absent) {
                // Null means that the button was never created; a merely hidden one would still be
                // found and fail here.
                EXPECT_EQ(button(view, name), nullptr) << name;
            }
            clickExit(view);
        });
        EXPECT_TRUE(panel->closed());
    }
}

TEST_F(PanelViewTest, UspsButtonCarriesItsCaption) {
    // The compact panel is used because the full one has no cmdUsps.
    ShippingPanel panel(session(), true);
    show(panel, [&](FormView& view) {
        EXPECT_EQ(button(view, "cmdUsps")->text().toStdString(), "Import / Export to USPS Systems");
        clickExit(view);
    });
}

// --- leaving -----------------------------------------------------------------------------

TEST_F(PanelViewTest, NeitherTheCloseBoxNorEscapeLeavesOnlyExit) {
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact);
        ShippingPanel panel(session(), compact);
        std::vector<bool> visible;
        show(panel, [&](FormView& view) {
            // The close box is taken away but the window keeps its frame, so it still has a title
            // bar.
            EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowCloseButtonHint));
            EXPECT_FALSE(view.windowFlags().testFlag(Qt::FramelessWindowHint));
            // A close request can also come from the window system without a close box, so the
            // view has to refuse it itself.
            view.close();
            visible.push_back(view.isVisible());
            QTest::keyClick(&view, Qt::Key_Escape);
            visible.push_back(view.isVisible());
            // Checked while the panel is still up: neither attempt may mark it as closed, whereas
            // the Exit click below must.
            EXPECT_FALSE(panel.closed());
            clickExit(view);
        });
        EXPECT_EQ(visible, (std::vector<bool>{true, true}));
        EXPECT_TRUE(panel.closed());
    }
}

TEST_F(PanelViewTest, SkuPanelPutsUpTheGeneralBarAndItsExitLeavesAsExitDoes) {
    // Confirms that memvar() answers null for an unknown name, the meaning that the checks on
    // c_daterange depend on.
    ASSERT_TRUE(session().memvar("nothing") == nullptr);
    // Starts as true so that the reset on leaving shows as a change.
    session().login.debugmode = true;
    SkuInventoryPanel panel(session(), false);
    bool hasBar = false;
    show(panel, [&](FormView& view) {
        hasBar = view.findChild<QMenuBar*>() != nullptr;
        QAction* exit = view.findChild<QAction*>("itmExit");
        ASSERT_NE(exit, nullptr);
        // Takes the place of clickExit(): the menu action alone has to end the wait and close the
        // panel.
        exit->trigger();
    });
    EXPECT_TRUE(hasBar);
    EXPECT_TRUE(panel.closed());
    // No `logins` row is open: its flag reads as false.
    EXPECT_FALSE(session().login.debugmode);
}

}  // namespace
}  // namespace quorvane::testing
