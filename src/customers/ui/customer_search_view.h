#pragma once

#include <map>

#include "customers/customer_search.h"
#include "platform/ui/qt/qt_screens.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace quorvane::customers {

/// "Customer/Order Search": the search boxes, the result list in a fixed-width font and the
/// buttons; the function keys go to the model, Esc and the close box leave.
class CustomerSearchView : public platform::FormView {
public:
    CustomerSearchView(CustomerSearch& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    /// Runs a command of the model and moves the focus where the model put it.
    void run(const std::function<void()>& command);
    void placeFocus();
    void fillList();
    QWidget* widgetOf(SearchControl control) const;

    CustomerSearch& m_search;
    QLineEdit* m_custnum = nullptr;
    QLineEdit* m_ordernum = nullptr;
    QLineEdit* m_lastname = nullptr;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_zipcode = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_altOrdernum = nullptr;
    QListWidget* m_list = nullptr;
    std::map<SearchControl, QWidget*> m_controls;
    int m_listVersion = -1;
    bool m_filling = false;
};

}  // namespace quorvane::customers
