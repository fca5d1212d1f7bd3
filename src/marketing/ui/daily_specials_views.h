#pragma once

#include <functional>

#include "marketing/daily_specials.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace quorvane::marketing {

/// The daily specials screen: the message, the end-date box and date, the list of specials
/// with the highlighted one's boxes and its discount, and the comment screens' menu bar.
/// It has no title bar and no close box; Esc cancels.
class DailySpecialsView : public platform::FormView {
public:
    DailySpecialsView(DailySpecials& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    void command(const std::function<void()>& run);
    void takeDate();
    void applyFocus();

    DailySpecials& m_model;
    QPlainTextEdit* m_message = nullptr;
    QCheckBox* m_useEndDate = nullptr;
    QLineEdit* m_endDate = nullptr;
    QListWidget* m_list = nullptr;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_desc = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_total = nullptr;
    QLineEdit* m_discount = nullptr;
    QPushButton* m_select = nullptr;
    bool m_filling = false;
};

}  // namespace quorvane::marketing
