#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "customers/customer_screen.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QStyle;

namespace quorvane::customers {

/// The view of the customer screen `customer`: the customer's entry fields, check boxes,
/// totals and notes list over a CustomerScreen, the customer menu bar, and the screen's
/// function keys (F3, F4, F5, F6, F12, and F8 in the country field), which Qt runs only
/// while this form is the active window and which go with it when it closes.
class CustomerScreenView : public platform::FormView {
public:
    CustomerScreenView(CustomerScreen& model, QWidget* parent = nullptr);
    ~CustomerScreenView() override;

    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    /// Escape and the close box run Exit (`ExitScreen`); the form closes only when the
    /// model has closed.
    void reject() override;

private:
    QLineEdit* entryField(std::string_view field);
    QCheckBox* checkBox(std::string_view field, const char* caption);
    /// Runs a command of the model, redraws (or closes), then follows its focus request.
    void act(const std::function<void()>& action);
    void buildMenu();
    void bindKeys();
    /// The text typed in a field as the model takes it (a phone's bare mask is empty).
    std::string typed(std::string_view field) const;
    /// Hands a field's text to the model; false when the model refused it (the field then
    /// shows the model's value again).
    bool pushField(std::string_view field);
    /// Leaving a field (focus moved on, or Enter): the model's checks; false when the
    /// field keeps the focus.
    bool leave(std::string_view field, LeaveKey key);
    /// Sends the focus where the model asked for it; false when it asked for nothing.
    bool followFocusRequest();
    void moveFocus(QWidget* widget);
    void showField(std::string_view field);
    void showPhoneMask(QLineEdit& edit, bool focused);
    void applyLook();

    CustomerScreen& m_screen;
    QMenuBar* m_menu = nullptr;
    QStatusBar* m_status = nullptr;
    QStyle* m_classicStyle = nullptr;
    std::map<std::string, QLineEdit*, std::less<>> m_fields;
    std::map<QObject*, std::string> m_fieldOf;
    std::map<std::string, QCheckBox*, std::less<>> m_checks;
    QLineEdit* m_custnum = nullptr;
    QLineEdit* m_custType = nullptr;
    QLineEdit* m_totalCustomers = nullptr;
    QLineEdit* m_countryName = nullptr;
    QLineEdit* m_countyName = nullptr;
    QLineEdit* m_gross = nullptr;
    QLineEdit* m_lastOrdered = nullptr;
    QLineEdit* m_lastSource = nullptr;
    QLineEdit* m_orders = nullptr;
    QLineEdit* m_avgOrder = nullptr;
    QLabel* m_doNotPhone = nullptr;
    QListWidget* m_notes = nullptr;
    QPushButton* m_orderHistory = nullptr;
    QPushButton* m_lookAndFeel = nullptr;
    QPushButton* m_sourceKey = nullptr;
    int m_menuGeneration = -1;
    bool m_filling = false;
    bool m_leaving = false;
    int m_busy = 0;  // commands of the model running (one may open screens over this one)
};

}  // namespace quorvane::customers
