#pragma once

#include "import/import_grid.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace quorvane::import {

/// "Import Orders": the order list (pending rows red) with its check boxes, the lines of the
/// current order, the counts, the buttons and the process's customer settings.
class ImportOrdersGridView : public platform::FormView {
public:
    explicit ImportOrdersGridView(ImportOrdersGrid& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ImportOrdersGrid& m_model;
    QTableWidget* m_orders = nullptr;
    QTableWidget* m_items = nullptr;
    QLabel* m_pended = nullptr;
    QLabel* m_count = nullptr;
    QCheckBox* m_pendingOnly = nullptr;
    QRadioButton* m_cases[3] = {nullptr, nullptr, nullptr};
    QRadioButton* m_dedup[2] = {nullptr, nullptr};
    QSpinBox* m_level = nullptr;
    bool m_refreshing = false;
};

/// "Pending Hold Reason": the reason box and "Ok"; no close box.
class ImportOrdersPendingReasonView : public platform::FormView {
public:
    explicit ImportOrdersPendingReasonView(ImportOrdersPendingReason& model,
                                           QWidget* parent = nullptr);
    void refresh() override;

private:
    ImportOrdersPendingReason& m_model;
    QLineEdit* m_reason = nullptr;
};

/// Registers the grid and its reason dialog.
void registerImportGridViews(platform::QtScreens& screens);

}  // namespace quorvane::import
