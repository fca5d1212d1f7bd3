#pragma once

#include "customers/customer_comments.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QEvent;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace quorvane::customers {

/// "Customer Comments": the comments list, with the comment screens' menu; no close box.
class CustomerCommentsView : public platform::FormView {
public:
    CustomerCommentsView(CustomerComments& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    CustomerComments& m_list;
    QListWidget* m_lines = nullptr;
    QRadioButton* m_sorts[3] = {nullptr, nullptr, nullptr};
    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_text = nullptr;
};

/// "Add Customer / Order Comments": the add/edit form, with the comment screens' menu; no
/// close box.
class CommentFormView : public platform::FormView {
public:
    CommentFormView(CommentForm& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    CommentForm& m_form;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_time = nullptr;
    QLineEdit* m_salesId = nullptr;
    QLineEdit* m_customer = nullptr;
    QLineEdit* m_ordernum = nullptr;
    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_comments = nullptr;
    QCheckBox* m_display = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_spellCheck = nullptr;
    bool m_filling = false;
};

/// "Customer Comments": the pop-up note; movable, no close box.
class CommentNoteView : public platform::FormView {
public:
    CommentNoteView(CommentNote& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    CommentNote& m_note;
    QPlainTextEdit* m_text = nullptr;
    QCheckBox* m_showAgain = nullptr;
    bool m_filling = false;
};

}  // namespace quorvane::customers
