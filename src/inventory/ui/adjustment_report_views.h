#pragma once

#include "inventory/adjustment_report.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace quorvane::inventory {

/// "Inventory Adjustments Report": the effective date range with its named ranges, the
/// processing and sort choices, the filters and Preview, Print and Exit.
class IadjrptView : public platform::FormView {
public:
    IadjrptView(Iadjrpt& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    Iadjrpt& m_model;
    QLineEdit* m_begin = nullptr;
    QLineEdit* m_end = nullptr;
    QListWidget* m_ranges = nullptr;
    QRadioButton* m_processing[3] = {};
    QRadioButton* m_sort[3] = {};
    QCheckBox* m_onOrder = nullptr;
    QLineEdit* m_sku = nullptr;
    QPushButton* m_vendorButton = nullptr;
    QLineEdit* m_vendor = nullptr;
    QLabel* m_poLabel = nullptr;
    QLineEdit* m_po = nullptr;
    QLabel* m_invoiceLabel = nullptr;
    QLineEdit* m_invoice = nullptr;
};

/// The plain list of active stock records behind the report's SKU button.
class IadjrptSkuListView : public platform::FormView {
public:
    IadjrptSkuListView(IadjrptSkuList& model, QWidget* parent = nullptr);

private:
    IadjrptSkuList& m_model;
    QTableWidget* m_table = nullptr;
};

}  // namespace quorvane::inventory
