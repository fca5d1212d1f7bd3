#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "purchasing/vendor_pickers.h"
#include "purchasing/vendor_skus.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvane::purchasing {

/// The purchasing two-list picker: the vendor chooser (no close box) and the vendor SKU
/// picker (its close box leaves without saving).
class VendorPickerView : public platform::FormView {
public:
    explicit VendorPickerView(VendorPicker& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    VendorPicker& m_model;
    QListWidget* m_available = nullptr;
    QListWidget* m_chosen = nullptr;
    QPushButton* m_use = nullptr;
    QPushButton* m_dontUse = nullptr;
    QPushButton* m_removeAll = nullptr;
};

/// "Vendor Lookup"; the close box cancels.
class VendorLookupView : public platform::FormView {
public:
    explicit VendorLookupView(VendorLookup& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    VendorLookup& m_model;
    QListWidget* m_lines = nullptr;
    bool m_filling = false;
};

/// "SKUs list for Vendor: ".
class VendorSkuListView : public platform::FormView {
public:
    explicit VendorSkuListView(VendorSkuList& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    VendorSkuList& m_model;
    QListWidget* m_lines = nullptr;
    bool m_filling = false;
};

/// "Vendor Export Data"; the close box does what Exit does.
class VendorExportDataView : public platform::FormView {
public:
    explicit VendorExportDataView(VendorExportData& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    VendorExportData& m_model;
    QLineEdit* m_format = nullptr;
    QLineEdit* m_program = nullptr;
};

/// Registers the views of the vendor pickers, the vendor SKU list and the export data
/// dialog.
void registerVendorPickerViews(platform::QtScreens& screens);

}  // namespace quorvane::purchasing
