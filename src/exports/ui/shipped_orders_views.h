#pragma once

#include "exports/shipped_orders/shipped_orders_screens.h"
#include "platform/ui/qt/qt_screens.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace quorvane::exports {

/// "Export Shipped Orders": the batch grid `grdBatches` (choosing a row re-exports it), the
/// range `cboDateRange` with `txtBegDate` / `txtEndDate` and "Start Date" / "End Date", the
/// sorts `optSortByDate` / `optSortById`, "Create a new batch of Shipped Orders" and "Exit".
class ExportShippedOrdersBatchesView : public platform::FormView {
public:
    ExportShippedOrdersBatchesView(ExportShippedOrdersBatches& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ExportShippedOrdersBatches& m_model;
    QTableWidget* m_grid = nullptr;
    QComboBox* m_range = nullptr;
    QLineEdit* m_begdate = nullptr;
    QLineEdit* m_enddate = nullptr;
    QRadioButton* m_byDate = nullptr;
    QRadioButton* m_byId = nullptr;
};

/// "Select Shipped Orders for Export": the order grid `grdOrders` (a click toggles "Use?"
/// in a new batch), the count `lblCount`, "All Yes" / "All No", "Print Report", the folder
/// `txtExportDir` with "Change", "Export" and the exit button.
class ExportShippedOrdersPickView : public platform::FormView {
public:
    ExportShippedOrdersPickView(ExportShippedOrdersPick& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ExportShippedOrdersPick& m_model;
    QTableWidget* m_grid = nullptr;
    QLabel* m_count = nullptr;
    QLineEdit* m_folder = nullptr;
};

}  // namespace quorvane::exports
