/*
 * Builds four Qt forms over the text attached to an order: its comments, its gift message, the
 * notes of one line, and a read-only list of lines with their notes. Each form holds a reference
 * to its model, hands typed text to a setter on that model, and sends buttons, menu entries and
 * reject() to it through `command`. Text comes back in refresh(), which the constructors call once
 * the widgets and connections exist. Since a refresh also writes into the boxes being watched, the
 * multi-line editors need a guard so that filling them is not mistaken for typing. The model
 * decides what may be edited and what saving or leaving does.
 */
#include "order_dialogs/ui/order_comments_views.h"

#include <string>
#include <vector>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "order_dialogs/order_comments.h"
#include "order_dialogs/refund_reasons.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::order_dialogs {

using platform::qtText;
using platform::stdText;

namespace {

/// A multi-line box that Tab leaves and whose text is selected on entry.
class NotesBox : public QPlainTextEdit {
public:
    // Tab moves to the next widget instead of entering a tab character, which the tab chains set
    // up by the forms below depend on.
    NotesBox(QWidget* parent, const char* name) : QPlainTextEdit(parent) {
        setObjectName(name);
        setTabChangesFocus(true);
        setMinimumSize(440, 120);
    }

protected:
    // The base class handles the event first, so the cursor is active before the selection is
    // made. This runs on each gain of focus, also when the window becomes active again, so the
    // next key typed can replace the whole text.
    void focusInEvent(QFocusEvent* event) override {
        QPlainTextEdit::focusInEvent(event);
        selectAll();
    }
};

// Compares before writing because setPlainText moves the cursor to the start and clears the undo
// history. A refresh in the middle of typing therefore leaves the box alone as long as model and
// box agree. When they differ, the box's signals are blocked, so textChanged does not carry the
// model's own text back to it.
void showPlain(QPlainTextEdit& box, const std::string& text) {
    if (box.toPlainText() != qtText(text)) {
        const QSignalBlocker block(&box);
        box.setPlainText(qtText(text));
    }
}

/// "Order No:" and the order number, shown only.
QLineEdit* orderNumberRow(QWidget* parent, QVBoxLayout& layout, const std::string& number) {
    // The row is created without a parent and passes to the form's layout in addLayout. The box
    // and the label belong to the parent widget. The text is set here once, and no refresh() below
    // touches it again.
    auto* row = new QHBoxLayout;
    QLineEdit* box = platform::displayBox(parent, "txtOrdernum");
    box->setText(qtText(number));
    auto* label = new QLabel(QStringLiteral("Order No:"), parent);
    label->setBuddy(box);
    row->addWidget(label);
    row->addWidget(box);
    row->addStretch();
    layout.addLayout(row);
    return box;
}

// Makes the button but connects nothing; each form ties it to the save call of its own model. The
// same holds for cancelButton.
QPushButton* saveButton(QWidget* parent) {
    return platform::iconButton(parent, "cmdSave", QStyle::SP_DialogSaveButton, kSaveTip);
}

QPushButton* cancelButton(QWidget* parent) {
    return platform::iconButton(parent, "cmdCancel", QStyle::SP_DialogCancelButton, kCancelTip);
}

// --- order comments ----------------------------------------------------------------------

class OrderCommentsView : public platform::FormView {
public:
    OrderCommentsView(OrderComments& model, QWidget* parent)
        : FormView(model, parent), m_editor(model) {
        setWindowTitle(qtText(kOrderCommentsTitle));
        platform::frameWithoutCloseBox(*this);
        auto* layout = new QVBoxLayout(this);
        auto* bar = new QMenuBar(this);
        bar->setObjectName("comscrns");
        // The menu entries make the same model calls as the buttons, also through `command`, so a
        // change to how saving or leaving works has to be made in both places. The result of
        // cancel() is dropped on purpose, hence the cast.
        core::comscrns(*bar,
                       {.saveAndExit = [this] { command([this] { m_editor.save(); }); },
                        .cancelAndExit = [this] { command([this] { (void)m_editor.cancel(); }); },
                        .manual = [this] { command([this] { m_editor.help("manual"); }); },
                        .about = [this] { command([this] { m_editor.help("about"); }); }});
        layout->setMenuBar(bar);
        layout->addWidget(platform::headingLabel(this, qtText(kOrderCommentsTitle)));
        (void)orderNumberRow(this, *layout, m_editor.orderNumberText());
        auto* notice = new QLabel(qtText(kOrderCommentsNotice), this);
        notice->setObjectName("lblNotice");
        notice->setWordWrap(true);
        layout->addWidget(notice);
        m_text = new NotesBox(this, "edtOdr_comm");
        layout->addWidget(m_text, 1);
        QPushButton* save = saveButton(this);
        QPushButton* cancel = cancelButton(this);
        QPushButton* spell =
            platform::button(this, QStringLiteral("cmdSpellCheck"), QStringLiteral("Spell Check"));
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(save);
        buttons->addWidget(cancel);
        buttons->addStretch();
        buttons->addWidget(spell);
        layout->addLayout(buttons);
        platform::addStatusBar(*layout, this);
        platform::chainTabOrder({m_text, save, cancel, spell});

        // textChanged also fires when the program sets the text, which is why m_filling is tested
        // first. If the model refuses the new text, refresh() puts the model's text back. For
        // example, with "abc" in the model and "abcd" in the box, a refusal that leaves the model
        // at "abc" makes showPlain see a difference and rewrite the box. The rewrite is silent, so
        // this handler does not call itself.
        connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_filling && !m_editor.setComments(stdText(m_text->toPlainText()))) {
                refresh();
            }
        });
        connect(save, &QPushButton::clicked, this,
                [this] { command([this] { m_editor.save(); }); });
        connect(cancel, &QPushButton::clicked, this,
                [this] { command([this] { (void)m_editor.cancel(); }); });
        connect(spell, &QPushButton::clicked, this,
                [this] { command([this] { m_editor.spellCheck(); }); });
        // The box is filled before it gets the focus, so that there is text for NotesBox to
        // select. The test on editable() is needed because setFocus ignores the focus policy and
        // would put the cursor in a box that refresh() has just closed to editing.
        refresh();
        if (m_editor.editable()) {
            m_text->setFocus(Qt::OtherFocusReason);
        }
    }

    // Reads editable() afresh each time, so the box follows the model if the answer changes. A box
    // that may not be edited is read-only and out of the tab order but not disabled, so long
    // comments can still be scrolled and selected with the mouse.
    void refresh() override {
        m_filling = true;
        showPlain(*m_text, m_editor.comments());
        m_text->setReadOnly(!m_editor.editable());
        m_text->setFocusPolicy(m_editor.editable() ? Qt::StrongFocus : Qt::NoFocus);
        m_filling = false;
    }

protected:
    // Leaving the form by a reject runs the same model call as the Cancel button. The base version
    // is not called, so whether the form goes away is left to the model.
    void reject() override {
        command([this] { (void)m_editor.cancel(); });
    }

private:
    OrderComments& m_editor;
    QPlainTextEdit* m_text = nullptr;
    // True only while refresh() writes to m_text. It must be set back to false before refresh()
    // returns, or later typing would no longer reach the model.
    bool m_filling = false;
};

// --- gift message ------------------------------------------------------------------------

class GiftMessageView : public platform::FormView {
public:
    GiftMessageView(GiftMessage& model, QWidget* parent)
        : FormView(model, parent), m_editor(model) {
        setWindowTitle(qtText(kGiftMessageTitle));
        platform::frameWithoutCloseBox(*this);
        auto* layout = new QVBoxLayout(this);
        auto* bar = new QMenuBar(this);
        bar->setObjectName("basic_menu");
        core::basic_menu(*bar, {.manual = [this] { command([this] { m_editor.help("manual"); }); },
                                .about = [this] { command([this] { m_editor.help("about"); }); }});
        layout->setMenuBar(bar);
        auto* label = new QLabel(qtText(kGiftMessageTitle), this);
        label->setObjectName("lblGiftMessage");
        layout->addWidget(label);
        (void)orderNumberRow(this, *layout, m_editor.orderNumberText());
        m_message = new QLineEdit(this);
        m_message->setObjectName("txtGiftmsg");
        platform::limitCharacters(*m_message, static_cast<int>(kGiftMessageWidth));
        // Measured in the form's own font with the wide letter W, so sixty characters of ordinary
        // text fit without scrolling. This sets the smallest width and has no bearing on how many
        // characters are accepted, which the limit above governs.
        m_message->setMinimumWidth(m_message->fontMetrics().horizontalAdvance(QString(60, 'W')));
        label->setBuddy(m_message);
        layout->addWidget(m_message);
        QPushButton* save = saveButton(this);
        QPushButton* cancel = cancelButton(this);
        QPushButton* spell =
            platform::button(this, QStringLiteral("cmdSpellCheck"), QStringLiteral("&Spell Check"));
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(save);
        buttons->addWidget(cancel);
        buttons->addStretch();
        buttons->addWidget(spell);
        layout->addLayout(buttons);
        platform::addStatusBar(*layout, this);
        platform::chainTabOrder({m_message, save, cancel, spell});

        // textEdited fires for the user's edits and not for setText, so this form needs no
        // m_filling flag. A refused message is replaced by the one the model holds.
        connect(m_message, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (!m_editor.setMessage(stdText(text))) {
                refresh();
            }
        });
        connect(save, &QPushButton::clicked, this,
                [this] { command([this] { m_editor.save(); }); });
        connect(cancel, &QPushButton::clicked, this,
                [this] { command([this] { (void)m_editor.cancel(); }); });
        connect(spell, &QPushButton::clicked, this,
                [this] { command([this] { m_editor.spellCheck(); }); });
        refresh();
        // Comes after refresh(), since selecting in a box that is still empty would select nothing
        // and setting the text later would drop the selection.
        m_message->selectAll();
    }

    // Unlike the order comments, a message that may not be edited is shown in a disabled box. The
    // buttons are left as they are, so the model has to cope with save() and spellCheck() in that
    // state too.
    void refresh() override {
        platform::showText(*m_message, m_editor.message());
        m_message->setEnabled(m_editor.editable());
    }

protected:
    void reject() override {
        command([this] { (void)m_editor.cancel(); });
    }

private:
    GiftMessage& m_editor;
    QLineEdit* m_message = nullptr;
};

// --- line notes --------------------------------------------------------------------------

class LineNotesView : public platform::FormView {
public:
    // Item, description and refund reason are read from the model here and not again. refresh()
    // renews the notes alone, so a later change to the other values in the model would not show on
    // an open form.
    LineNotesView(LineNotes& model, QWidget* parent) : FormView(model, parent), m_notes(model) {
        setWindowTitle(qtText(kLineNotesTitle));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(platform::headingLabel(this, qtText(kLineNotesTitle)));
        auto* grid = new QGridLayout;
        QLineEdit* item = platform::displayBox(this, "txtItem");
        QLineEdit* desc = platform::displayBox(this, "txtDesc");
        item->setText(qtText(m_notes.item()));
        desc->setText(qtText(m_notes.description()));
        grid->addWidget(new QLabel(QStringLiteral("Item:"), this), 0, 0);
        grid->addWidget(item, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Description:"), this), 1, 0);
        grid->addWidget(desc, 1, 1);
        layout->addLayout(grid);
        layout->addWidget(new QLabel(QStringLiteral("Notes:"), this));
        m_text = new NotesBox(this, "edtLine_notes");
        // A scroll bar that is present from the start keeps the width of the text steady, so lines
        // do not wrap anew when the notes outgrow the box.
        m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        layout->addWidget(m_text, 1);
        auto* reasonRow = new QHBoxLayout;
        auto* reasonLabel = new QLabel(QStringLiteral("Refund Reason:"), this);
        reasonLabel->setObjectName("lblRefundReason");
        QLineEdit* reason = platform::displayBox(this, "txtRefundReason");
        reason->setText(qtText(m_notes.reasonText()));
        // Label and box are shown or hidden by the same answer, so a caption cannot stand without
        // its value. Hidden widgets take no room in the row.
        reasonLabel->setVisible(m_notes.reasonVisible());
        reason->setVisible(m_notes.reasonVisible());
        reasonRow->addWidget(reasonLabel);
        reasonRow->addWidget(reason, 1);
        layout->addLayout(reasonRow);
        QPushButton* save = saveButton(this);
        QPushButton* cancel = cancelButton(this);
        QPushButton* image =
            platform::button(this, QStringLiteral("cmdImage"), QStringLiteral("Image"));
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(save);
        buttons->addWidget(cancel);
        buttons->addStretch();
        buttons->addWidget(image);
        layout->addLayout(buttons);
        platform::addStatusBar(*layout, this);
        platform::chainTabOrder({m_text, save, cancel, image});

        // setNotes gives no answer that is looked at here, so typed text is not put back as it is
        // in the order comments. The flag keeps text written by refresh() from being stored again.
        connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_filling) {
                m_notes.setNotes(stdText(m_text->toPlainText()));
            }
        });
        connect(save, &QPushButton::clicked, this, [this] { command([this] { m_notes.save(); }); });
        connect(cancel, &QPushButton::clicked, this,
                [this] { command([this] { m_notes.cancel(); }); });
        connect(image, &QPushButton::clicked, this,
                [this] { command([this] { m_notes.image(); }); });
        refresh();
        m_text->setFocus(Qt::OtherFocusReason);
    }

    void refresh() override {
        m_filling = true;
        showPlain(*m_text, m_notes.notes());
        m_filling = false;
    }

protected:
    /// The close box acts as Cancel.
    void reject() override {
        command([this] { m_notes.cancel(); });
    }

private:
    LineNotes& m_notes;
    QPlainTextEdit* m_text = nullptr;
    bool m_filling = false;
};

// --- all lines' notes --------------------------------------------------------------------

class LineNotesAllView : public platform::FormView {
public:
    // Fills the grid once, from the rows the model has at this moment. Afterwards only the notes
    // box changes, following the row that is current in the model.
    LineNotesAllView(LineNotesAll& model, QWidget* parent) : FormView(model, parent), m_all(model) {
        setWindowTitle(qtText(kLineNotesAllTitle));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(platform::headingLabel(this, qtText(kLineNotesAllTitle)));
        m_grid = platform::gridWidget(
            this, "grdLines",
            {QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("Qty"),
             QStringLiteral("Price"), QStringLiteral("Discount"), QStringLiteral("Gift Wrap"),
             QStringLiteral("B/0"), QStringLiteral("Total"), QStringLiteral("Taxable")});
        m_grid->setMinimumSize(760, 200);
        layout->addWidget(m_grid, 1);
        layout->addWidget(new QLabel(QStringLiteral("Notes:"), this));
        m_text = new QPlainTextEdit(this);
        m_text->setObjectName("edtLine_notes");
        m_text->setEnabled(false);
        layout->addWidget(m_text);
        QPushButton* exit =
            platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, kCancelTip);
        platform::addButtonRow(*layout, {exit});

        struct Column {
            bool editable;
            bool number;
        };
        // One entry for each heading of the grid, in the same order as the headings and the cases
        // of the switch below. Index 7, for instance, is "Total": not editable, a number, and
        // filled from itemtotal. Adding or moving a column means changing all three places
        // together.
        const std::vector<Column> columns = {{false, false}, {false, false}, {false, true},
                                             {false, true},  {false, true},  {false, false},
                                             {false, false}, {false, true},  {false, false}};
        platform::fillGrid(
            *m_grid, static_cast<int>(m_all.rows().size()), columns,
            [this](size_t row, size_t column) -> std::string {
                const LineNotesRow& line = m_all.rows()[row];
                switch (column) {
                    case 0:
                        return line.item;
                    case 1:
                        return line.desc;
                    case 2:
                        return std::to_string(line.quanto);
                    case 3:
                        return line.it_unlist;
                    case 4:
                        return line.discount;
                    case 5:
                        return line.giftwrap;
                    case 6:
                        return line.bo_yes_no;
                    case 7:
                        return line.itemtotal;
                    // Takes the last column, index 8, "Taxable", and gives the function a return
                    // value on each path.
                    default:
                        return line.tax_yes_no;
                }
            },
            m_all.current());
        // Connected after the grid is filled, so making the first row current does not reach
        // setCurrent as if the user had chosen it. The signal also fires on a move within a row,
        // so setCurrent can receive the same row twice in a row.
        connect(m_grid, &QTableWidget::currentCellChanged, this,
                [this](int row) { command([this, row] { m_all.setCurrent(row); }); });
        connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_all.exit(); }); });
        refresh();
    }

    void refresh() override { showPlain(*m_text, m_all.notes()); }

protected:
    void reject() override {
        command([this] { m_all.exit(); });
    }

private:
    LineNotesAll& m_all;
    QTableWidget* m_grid = nullptr;
    QPlainTextEdit* m_text = nullptr;
};

}  // namespace

// The view classes are in an unnamed namespace, so this function is the way to them from outside.
// Each call pairs a model type with the form that shows it; a new editor needs its own line here.
void registerOrderCommentViews(platform::QtScreens& screens) {
    screens.addView<OrderComments, OrderCommentsView>();
    screens.addView<GiftMessage, GiftMessageView>();
    screens.addView<LineNotes, LineNotesView>();
    screens.addView<LineNotesAll, LineNotesAllView>();
}

}  // namespace quorvane::order_dialogs
