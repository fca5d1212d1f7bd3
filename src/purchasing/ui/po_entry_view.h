#pragma once

#include <map>
#include <string>

#include "platform/ui/qt/qt_screens.h"
#include "purchasing/po_entry.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace quorvane::purchasing {

/// "Purchase Order ": the vendor, the bill-to and ship-to blocks, the header, the current
/// line, the grid of lines, the totals and the buttons; no close box (Save and Cancel).
class PurchaseOrderEntryView : public platform::FormView {
public:
    PurchaseOrderEntryView(PurchaseOrderEntry& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// No close box: Escape does not leave the screen.
    void reject() override {}

private:
    QLineEdit* box(const char* name, int characters);
    void leave(QLineEdit* edit);
    void putFocus();

    PurchaseOrderEntry& m_model;
    QLineEdit* m_vendornum = nullptr;
    QLineEdit* m_company = nullptr;
    QPlainTextEdit* m_vendorText = nullptr;
    QPlainTextEdit* m_billToText = nullptr;
    QPlainTextEdit* m_shipToText = nullptr;
    QLineEdit* m_poNumber = nullptr;
    QLineEdit* m_poDate = nullptr;
    QLineEdit* m_received = nullptr;
    QLineEdit* m_status = nullptr;
    QLineEdit* m_required = nullptr;
    QComboBox* m_shipVia = nullptr;
    QCheckBox* m_closed = nullptr;
    QCheckBox* m_rvk = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    QLineEdit* m_subtotal = nullptr;
    QLineEdit* m_taxrate = nullptr;
    QLineEdit* m_tax = nullptr;
    QLineEdit* m_shipping = nullptr;
    QLineEdit* m_total = nullptr;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_upc = nullptr;
    QLineEdit* m_descrip = nullptr;
    QLineEdit* m_qtyord = nullptr;
    QLineEdit* m_qtyrec = nullptr;
    QLineEdit* m_cost = nullptr;
    QLineEdit* m_itemTotal = nullptr;
    QCheckBox* m_taxable = nullptr;
    QTableWidget* m_grid = nullptr;
    std::map<std::string, QPushButton*> m_buttons;
    bool m_filling = false;
};

/// Adds the views of the purchase order forms.
void registerPurchaseOrderEntryViews(platform::QtScreens& screens);

}  // namespace quorvane::purchasing
