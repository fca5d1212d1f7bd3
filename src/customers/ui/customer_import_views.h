/*
 * Declares the two forms of the customer import and the function that registers the import's
 * views. Each form keeps a reference to a model it does not own, together with pointers to the
 * widgets that refresh updates. Buttons whose state refresh does not change have no member and are
 * reached through the connections made in the constructor.
 */
#pragma once

#include "customers/customer_import.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace quorvane::customers {

/// "Import Customers": no close box.
class CustomerImportView : public platform::FormView {
public:
    CustomerImportView(CustomerImport& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    CustomerImport& m_model;
    QRadioButton* m_ascii = nullptr;
    QRadioButton* m_dbf = nullptr;
    QCheckBox* m_fromCsv = nullptr;
    QLineEdit* m_path = nullptr;
    QPushButton* m_evaluate = nullptr;
    QLineEdit* m_count = nullptr;
    QPushButton* m_browse = nullptr;
    QLineEdit* m_importCode = nullptr;
    QLineEdit* m_advert = nullptr;
    QCheckBox* m_viewDups = nullptr;
    QPushButton* m_import = nullptr;
    QLineEdit* m_processed = nullptr;
    QLineEdit* m_added = nullptr;
};

/// "Import Duplicate's found": no close box.
class ImportDuplicatesView : public platform::FormView {
public:
    ImportDuplicatesView(ImportDuplicates& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    ImportDuplicates& m_model;
    QListWidget* m_list = nullptr;
    // Eight boxes, matched by position to the fields of an ImportPerson, so their order must not
    // be changed in one place alone.
    std::vector<QLineEdit*> m_detail;  // firstname .. zipcode of the highlighted customer
};

/// Registers the views of the customer import.
void registerCustomerImportViews(platform::QtScreens& screens);

}  // namespace quorvane::customers
