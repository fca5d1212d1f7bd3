/*
 * Declares four Qt forms that each hold a reference to a model they do not own and pointers to the
 * widgets that show it. The reference is bound in the constructor and cannot be rebound, so one
 * view serves one model for its whole life and the model has to outlive it. Each form overrides
 * refresh and reject, and registerCustomerFilterViews takes the QtScreens object they are
 * registered with.
 */
#pragma once

#include <map>

#include "customers/customer_filter.h"
#include "customers/filter_dialogs.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvane::customers {

/// "Filter Customers and Orders": no close box.
class CustomerFilterView : public platform::FormView {
public:
    CustomerFilterView(CustomerFilter& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    CustomerFilter& m_model;
    // Keyed by the FilterCheck value a box stands for, so a key has at most one box.
    std::map<FilterCheck, QCheckBox*> m_checks;
    std::map<FilterBox, QLineEdit*> m_boxes;
    QLineEdit* m_card = nullptr;
    QLineEdit* m_titlebar = nullptr;
    QListWidget* m_list = nullptr;
};

/// The card-number dialog.
class AddCcSearchView : public platform::FormView {
public:
    AddCcSearchView(AddCcSearch& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    AddCcSearch& m_model;
    QLineEdit* m_number = nullptr;
};

/// The source-key list dialog: no close box.
class SelectSourceKeysView : public platform::FormView {
public:
    SelectSourceKeysView(SelectSourceKeys& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    SelectSourceKeys& m_model;
    // A line edit despite its name, so the keys appear as one line of text and not as rows.
    QLineEdit* m_list = nullptr;
};

/// "Select Items For Filter": no close box.
class SelectItemsForFilterView : public platform::FormView {
public:
    SelectItemsForFilterView(SelectItemsForFilter& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    SelectItemsForFilter& m_model;
    QListWidget* m_available = nullptr;
    QListWidget* m_selected = nullptr;
    QLineEdit* m_itemFilter = nullptr;
    QLineEdit* m_descriptionFilter = nullptr;
    QPushButton* m_use = nullptr;
    QPushButton* m_dontUse = nullptr;
    QPushButton* m_removeAll = nullptr;
};

/// Registers the four views.
void registerCustomerFilterViews(platform::QtScreens& screens);

}  // namespace quorvane::customers
