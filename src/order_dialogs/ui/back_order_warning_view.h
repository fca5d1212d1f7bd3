#pragma once

#include "order_dialogs/back_order_warning.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QEvent;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorvane::order_dialogs {

/// `bkodmess`: the back-order warning, without title text or close box; its figures are
/// read again each time the window becomes active.
class BackOrderWarningView : public platform::FormView {
public:
    BackOrderWarningView(BackOrderWarning& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool event(QEvent* event) override;
    /// Escape is no answer: the dialog stays.
    void reject() override {}

private:
    BackOrderWarning& m_warning;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_desc = nullptr;
    QLineEdit* m_onhand = nullptr;
    QLineEdit* m_reserved = nullptr;
    QLineEdit* m_safetystk = nullptr;
    QLineEdit* m_total = nullptr;
    QLineEdit* m_onorder = nullptr;
    QLineEdit* m_expected = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QLabel* m_outOfStock = nullptr;
    QLabel* m_outOfStockAll = nullptr;
    QLabel* m_question = nullptr;
    QCheckBox* m_shipComplete = nullptr;
    QPushButton* m_yes = nullptr;
    QPushButton* m_no = nullptr;
};

/// Registers the view of `bkodmess`.
void registerBackOrderWarningView(platform::QtScreens& screens);

}  // namespace quorvane::order_dialogs
