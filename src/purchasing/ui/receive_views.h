/*
 * Declares the two Qt form views used for receiving purchase orders: one lists orders with an item
 * filter, the other shows a single order with its totals and a grid. Both work on a model passed
 * in by reference, and their widget pointers start out null. A separate function takes the screens
 * registry so that the views can be made known to it.
 */
#pragma once

#include "purchasing/receive_screens.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace quorvane::purchasing {

/// "Select Purchase Orders": the list of open purchase orders, the item filter and exit.
class SelectPurchaseOrderView : public platform::FormView {
public:
    explicit SelectPurchaseOrderView(SelectPurchaseOrder& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    // Held by reference and not owned, so the model has to outlive the view.
    SelectPurchaseOrder& m_model;
    QListWidget* m_list = nullptr;
    QCheckBox* m_filter = nullptr;
    QLabel* m_itemLabel = nullptr;
    QLabel* m_qtyLabel = nullptr;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_qty = nullptr;
};

/// "Purchase Order": the receive screen of one purchase order.
class ReceivePurchaseOrderView : public platform::FormView {
public:
    explicit ReceivePurchaseOrderView(ReceivePurchaseOrder& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void placeFocus();

    // Bound once at construction; a view cannot be moved to another order's model later, so
    // another model needs another view.
    ReceivePurchaseOrder& m_model;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_orderDate = nullptr;
    QLineEdit* m_required = nullptr;
    QLineEdit* m_status = nullptr;
    QLineEdit* m_vendornum = nullptr;
    QPlainTextEdit* m_vendor = nullptr;
    QPlainTextEdit* m_billTo = nullptr;
    QPlainTextEdit* m_shipTo = nullptr;
    QLineEdit* m_totalOrdered = nullptr;
    QLineEdit* m_totalReceived = nullptr;
    QLineEdit* m_receivedDate = nullptr;
    QLineEdit* m_invoice = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_ordered = nullptr;
    QLineEdit* m_open = nullptr;
    QLineEdit* m_received = nullptr;
    QLineEdit* m_close = nullptr;
    QTableWidget* m_grid = nullptr;
};

void registerReceivingViews(platform::QtScreens& screens);

}  // namespace quorvane::purchasing
