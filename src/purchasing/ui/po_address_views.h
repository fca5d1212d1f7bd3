#pragma once

#include <map>
#include <string>

#include "platform/ui/qt/qt_screens.h"
#include "purchasing/po_addresses.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace quorvane::purchasing {

/// "Bill-To" (no caption, with a close box that keeps the edits) and "Ship To Address" (no
/// close box): the eight fields of one address block of a purchase order.
class PoAddressDialogView : public platform::FormView {
public:
    PoAddressDialogView(PoAddressDialog& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// The close box (and Escape): the Bill-To dialog closes keeping the edits; the
    /// Ship-To dialog has none.
    void reject() override;

private:
    QLineEdit* box(const std::string& field, const char* objectName);

    PoAddressDialog& m_model;
    std::map<std::string, QLineEdit*> m_boxes;  // by field
};

/// "Select Purchase Orders": the vendor's POs under the vendor screen's header, with the
/// "Show open POs only?" filter; Enter or a double-click opens the chosen PO.
class PurchaseOrderHistoryView : public platform::FormView {
public:
    PurchaseOrderHistoryView(PurchaseOrderHistory& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void choose();

    PurchaseOrderHistory& m_model;
    QListWidget* m_list = nullptr;
    QCheckBox* m_openOnly = nullptr;
};

/// Adds the views of the purchase order address dialogs and of the vendor's PO list.
void registerPoAddressViews(platform::QtScreens& screens);

}  // namespace quorvane::purchasing
