#pragma once

#include <functional>
#include <map>
#include <string>

#include "customers/ship_to.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QWidget;

namespace quorvane::customers {

/// "Ship-To Search Screen": the three search boxes, the list of customers, Clear, Restore
/// (F9), Search/Add (F8), Select (F10), New (F12) and Exit (Esc). The window frame has no
/// close box.
class ShipToSearchView : public platform::FormView {
public:
    ShipToSearchView(ShipToSearch& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void run(const std::function<void()>& command);

    ShipToSearch& m_search;
    QLineEdit* m_lastname = nullptr;
    QLineEdit* m_firstname = nullptr;
    QLineEdit* m_zipcode = nullptr;
    QListWidget* m_lines = nullptr;
    bool m_filling = false;
};

/// The ship-to screen (no title bar; heading "Ship-To"): the recipient's boxes and check
/// boxes, the notes, the gift message, "Remove Ship-to from Order", Save and Cancel.
class ShipToScreenView : public platform::FormView {
public:
    ShipToScreenView(ShipToScreen& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void reject() override;

private:
    /// Moves the cursor where the model asks for it, once the focus change under way is done.
    void followFocus();

    ShipToScreen& m_screen;
    std::map<std::string, QLineEdit*> m_boxes;  // by field
    std::map<std::string, QCheckBox*> m_flags;  // by field
    QLineEdit* m_custnum = nullptr;
    QLineEdit* m_countryName = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QPlainTextEdit* m_giftmsg = nullptr;
    bool m_filling = false;
};

/// " Lookup Ship-To Orders" (no caption): the orders shipped to a customer, Select and Cancel.
class ShipToOrdersLookupView : public platform::FormView {
public:
    ShipToOrdersLookupView(ShipToOrdersLookup& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    ShipToOrdersLookup& m_lookup;
    QListWidget* m_lines = nullptr;
    bool m_filling = false;
};

}  // namespace quorvane::customers
