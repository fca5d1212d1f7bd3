#pragma once

#include <array>

#include "platform/ui/qt/qt_screens.h"
#include "reports/operations/dashboard.h"
#include "reports/operations/dashboard_orders_details.h"

class QChartView;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace quorvane::reports::operations {

/// The dashboard: two columns of panels in a scrolling area, filling the screen. Its timer
/// calls the model's refresh every 20 seconds while the model lets it run.
class DashboardView : public platform::FormView {
public:
    explicit DashboardView(Dashboard& model, QWidget* parent = nullptr);
    void refresh() override;

    QTimer* timer() const { return m_timer; }
    /// What the timer runs at each timeout: the model's refresh.
    void tick();
    /// The panel's frame ("cntTotals" ...).
    QWidget* panel(DashboardPanel panel) const;

private:
    /// Runs a command of the screen with the timer stopped, and starts it again when the
    /// model lets it run.
    void withoutTimer(const std::function<void()>& run);
    void showGraph(DashboardPanel panel);

    Dashboard& m_model;
    QTimer* m_timer = nullptr;
    std::array<QWidget*, 5> m_panels{};
    std::array<QChartView*, 5> m_charts{};
    std::array<QCheckBox*, 5> m_graphBoxes{};
    QCheckBox* m_noCodes = nullptr;
    std::array<std::array<QLineEdit*, 4>, 3> m_totals{};
    QTableWidget* m_persons = nullptr;
    QTableWidget* m_keys = nullptr;
    QPushButton* m_pendingCount = nullptr;
    QLineEdit* m_pendingTotal = nullptr;
};

/// "Dashboard Order Details": the 19 columns of `Report_table`, Print and Exit.
class DashboardOrdersDetailsView : public platform::FormView {
public:
    explicit DashboardOrdersDetailsView(DashboardOrdersDetails& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    DashboardOrdersDetails& m_grid;
    QTableWidget* m_table = nullptr;
    bool m_refreshing = false;
};

/// Registers the views of the dashboard, its Preferences grid and its order details.
void registerDashboardViews(platform::QtScreens& screens);

}  // namespace quorvane::reports::operations
