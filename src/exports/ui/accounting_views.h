#pragma once

#include <vector>

#include "exports/accounting/export_orders_screens.h"
#include "platform/ui/qt/qt_screens.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QStackedWidget;

namespace quorvane::exports {

/// "Select Order Export Process": the processes; double-click runs one.
class ExportOrdersProgramsView : public platform::FormView {
public:
    ExportOrdersProgramsView(ExportOrdersPrograms& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ExportOrdersPrograms& m_model;
    QListWidget* m_list = nullptr;
};

/// "Export Orders": the batch history, the mode, the folder and the run buttons.
class ExportOrdersBatchesView : public platform::FormView {
public:
    ExportOrdersBatchesView(ExportOrdersBatches& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ExportOrdersBatches& m_model;
    QListWidget* m_list = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_byDate = nullptr;
    QLineEdit* m_range = nullptr;
    QLineEdit* m_folder = nullptr;
};

/// The pick list: the candidates with their choice, All Yes / All No, Cancel and the
/// program's operation.
class OrdersToBeExportedView : public platform::FormView {
public:
    OrdersToBeExportedView(OrdersToBeExported& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    OrdersToBeExported& m_model;
    QListWidget* m_list = nullptr;
};

/// "QuickBooks Settings": two pages, "Exit" the only way out.
class QuickbooksSettingsView : public platform::FormView {
public:
    QuickbooksSettingsView(QuickbooksSettings& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    QuickbooksSettings& m_model;
    QStackedWidget* m_pages = nullptr;
    QCheckBox* m_settled = nullptr;
    QRadioButton* m_totals = nullptr;
    QRadioButton* m_detail = nullptr;
    QListWidget* m_methods = nullptr;
    std::vector<QLineEdit*> m_accounts;
};

}  // namespace quorvane::exports
