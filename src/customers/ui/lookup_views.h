/*
 * Declares four Qt views, each a FormView laid over one lookup model that it is given by
 * reference. What a view shows is brought up to date in refresh(), while its boxes and lists are
 * kept as plain pointers for that purpose. registerLookupViews() is the entry point that makes the
 * views known to a QtScreens object.
 */
#pragma once

#include "customers/city_lookup.h"
#include "customers/county_lookup.h"
#include "customers/cust_not_found.h"
#include "customers/duplicates_on_entry.h"
#include "platform/ui/qt/qt_screens.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace quorvane::customers {

/// "Customer Was Not Found Using The Selected Criteria".
class CustNotFoundView : public platform::FormView {
public:
    CustNotFoundView(CustNotFound& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    // Qt calls this before a watched object gets the event; returning true stops the event there.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    // A reference, not a copy: the model must outlive the view.
    CustNotFound& m_model;
    QLineEdit* m_lastname = nullptr;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_zipcode = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_city = nullptr;
    QLineEdit* m_state = nullptr;
    QLineEdit* m_province = nullptr;
    QTreeWidget* m_list = nullptr;
};

/// "Duplicate's found": no close box.
class DupDispView : public platform::FormView {
public:
    DupDispView(DupDisp& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    DupDisp& m_model;
    QListWidget* m_list = nullptr;
};

/// "List of Cities for Selected Zip Code": no close box.
class CitySelectView : public platform::FormView {
public:
    CitySelectView(CitySelect& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    CitySelect& m_model;
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_newCity = nullptr;
};

/// "Select County".
class SelectCountyView : public platform::FormView {
public:
    // Unlike the other views here, this one leaves reject() as FormView defines it.
    SelectCountyView(SelectCounty& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    SelectCounty& m_model;
    QTreeWidget* m_list = nullptr;
};

/// Registers the four views.
void registerLookupViews(platform::QtScreens& screens);

}  // namespace quorvane::customers
