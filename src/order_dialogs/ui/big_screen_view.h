#pragma once

#include "order_dialogs/big_screen.h"
#include "order_dialogs/ui/order_menu_view.h"
#include "platform/ui/qt/qt_screens.h"

class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace quorvane::order_entry {
class OrderLinesView;
}  // namespace quorvane::order_entry

namespace quorvane::order_dialogs {

/// The Big Screen `frmOrderBig`: the order screen's lines widget in the Big Screen's look
/// (green lines on black, the current one on blue), with the subtotal, tax and "$ Disc.:"
/// below, the notes buttons and the exit button. Its close box is the exit button. Its first
/// activation puts up the order screen's menu bar once (the general menu for an order opened
/// for viewing only): only Help opens there, the order screen not being on top.
class BigScreenView : public platform::FormView {
public:
    BigScreenView(BigScreen& model, QWidget* parent = nullptr);

    void refresh() override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    BigScreen& m_model;
    QMenuBar* m_menuBar = nullptr;
    OrderScreenMenu m_menu;
    bool m_firstMenu = true;  // the menu bar has not been put up yet
    order_entry::OrderLinesView* m_lines = nullptr;
    QLineEdit* m_subtotal = nullptr;
    QLineEdit* m_tax = nullptr;
    QLineEdit* m_orderDiscount = nullptr;
    QPushButton* m_itemNotes = nullptr;
    QPushButton* m_lineNotes = nullptr;
    QPushButton* m_exit = nullptr;
};

}  // namespace quorvane::order_dialogs
