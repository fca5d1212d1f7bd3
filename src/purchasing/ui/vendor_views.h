#pragma once

#include <map>
#include <string>

#include "core/session.h"
#include "platform/ui/qt/qt_screens.h"
#include "purchasing/vendor_search.h"
#include "purchasing/vendors.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace quorvane::purchasing {

/// "Vendor Entry": one vendor's fields, its moves and the screens it opens.
class VendorScreenView : public platform::FormView {
public:
    explicit VendorScreenView(VendorScreen& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void run(const std::function<void()>& command);

    VendorScreen& m_model;
    std::map<std::string, QLineEdit*> m_boxes;  // by field name
    QLineEdit* m_vendornum = nullptr;
    QLineEdit* m_total = nullptr;
    QLineEdit* m_countryName = nullptr;
    QPlainTextEdit* m_comments = nullptr;
    QCheckBox* m_active = nullptr;
    QCheckBox* m_rvk = nullptr;
    std::map<std::string, QRadioButton*> m_sendPo;
    std::map<std::string, QRadioButton*> m_sendDropShip;
    std::map<std::string, QPushButton*> m_buttons;  // by object name
    bool m_filling = false;
};

/// "Vendor Search": the seven criteria, the growing list and the hot keys.
class VendorSearchView : public platform::FormView {
public:
    explicit VendorSearchView(VendorSearch& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void run(const std::function<void()>& command);

    VendorSearch& m_model;
    QLineEdit* m_vendornum = nullptr;
    QLineEdit* m_ponumber = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_zipcode = nullptr;
    QLineEdit* m_lastname = nullptr;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_sku = nullptr;
    QListWidget* m_list = nullptr;
    bool m_filling = false;
};

/// "Filter Vendors": the four boxes, the list and Print.
class VendorFilterView : public platform::FormView {
public:
    explicit VendorFilterView(VendorFilter& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void run(const std::function<void()>& command);

    VendorFilter& m_model;
    QCheckBox* m_active = nullptr;
    QCheckBox* m_entered = nullptr;
    QCheckBox* m_openPos = nullptr;
    QCheckBox* m_poItems = nullptr;
    QCheckBox* m_includeClosed = nullptr;
    QLineEdit* m_item = nullptr;
    QLabel* m_heading = nullptr;
    QListWidget* m_list = nullptr;
};

/// Registers the views of the vendor screen, the vendor search and the vendor filter.
void registerVendorViews(platform::QtScreens& screens);

/// Gives the vendor screen the printers of this workstation for its fax check.
void installPrinterList(core::Session& session);

}  // namespace quorvane::purchasing
