/*
 * Builds three Qt windows for customer comments: the list, the add/edit form and the pop-up note.
 * Each view keeps a reference to its model, which holds the state; clicks and menu entries go to
 * the model through `command()`, and `refresh()` copies the model's state back into the widgets.
 * The constructors create the widgets, connect them and then call `refresh()` for the first fill.
 * Text typed in the form or the note goes straight to the model, and the `m_filling` flag keeps a
 * refresh from being taken for typing. Leaving by `reject()` calls the same model method as the
 * exit or cancel button.
 */
#include "customers/ui/customer_comments_views.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::customers {

using platform::qtText;
using platform::stdText;

namespace {

/// A box that shows a value only: read-only and skipped by Tab.
QLineEdit* shownBox(QWidget* parent, const char* name, int characters) {
    QLineEdit* box = platform::displayBox(parent, name);
    // Room for the given number of capital W, a very wide letter, plus 12 pixels for the frame.
    // Ordinary text of that length therefore fits in a proportional font.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(characters, 'W')) + 12);
    return box;
}

// Tab types a tab character in this box and does not move on to the next widget. The size is a
// starting minimum that callers change: the list lowers the height to 100 and the note asks for
// 560 by 260.
QPlainTextEdit* textBox(QWidget* parent, const char* name) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setTabChangesFocus(false);
    box->setMinimumSize(480, 140);
    return box;
}

/// Shows a text in a text box unless it holds it already; no signal goes out.
void showPlain(QPlainTextEdit& box, const std::string& text) {
    // The comparison is there because `setPlainText` puts the cursor back at the start and clears
    // the undo history, even for the same text. A refresh in the middle of typing would lose the
    // user's place. The blocker stops `textChanged` from sending the text back to the model.
    const QString shown = qtText(text);
    if (box.toPlainText() != shown) {
        const QSignalBlocker block(&box);
        box.setPlainText(shown);
    }
}

/// The comment screens' menu bar on a form's layout.
void putUpComscrns(QWidget& form, QVBoxLayout& layout, core::ComscrnsActions actions) {
    // The bar is a child of the form and is destroyed with it. That matters because the actions
    // capture the view's `this`.
    auto* bar = new QMenuBar(&form);
    bar->setObjectName("comscrns");
    core::comscrns(*bar, actions);
    layout.setMenuBar(bar);
}

}  // namespace

// --- the comments list --------------------------------------------------------------------

CustomerCommentsView::CustomerCommentsView(CustomerComments& model, QWidget* parent)
    : FormView(model, parent), m_list(model) {
    setWindowTitle(qtText(kCommentsCaption));
    platform::useTitleStripWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    // Both exit entries call `exitList()`, since the list window has a single way out.
    putUpComscrns(*this, *layout,
                  {.saveAndExit = [this] { command([this] { m_list.exitList(); }); },
                   .cancelAndExit = [this] { command([this] { m_list.exitList(); }); },
                   .manual = [this] { command([this] { m_list.help("manual"); }); },
                   .about = [this] { command([this] { m_list.help("about"); }); }});

    auto* heading = new QLabel(qtText(kCommentsListHeading), this);
    heading->setObjectName("lblListHeading");
    // A fixed-width font is needed for the heading's columns to stand above the columns of the
    // list lines.
    heading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(heading);
    m_lines = platform::fixedList(this, "lstComments", 100);
    // Keeps at least about fourteen lines in view, whatever the font size.
    m_lines->setMinimumHeight(m_lines->fontMetrics().lineSpacing() * 14);
    layout->addWidget(m_lines, 1);

    auto* sorts = new QGroupBox(QStringLiteral(" Sort Order "), this);
    sorts->setObjectName("grpSortOrder");
    auto* sortRow = new QHBoxLayout(sorts);
    // Position ties three things together: the object name, the caption from
    // `commentSortCaptions()` and the `CommentSort` value that `i` is cast to. A change in the
    // order of one needs the same change in the others.
    const char* names[] = {"optLastOnTop", "optLastOnBottom", "optLoginId"};
    for (int i = 0; i < 3; ++i) {
        m_sorts[i] = new QRadioButton(qtText(commentSortCaptions()[static_cast<size_t>(i)]), sorts);
        m_sorts[i]->setObjectName(names[i]);
        sortRow->addWidget(m_sorts[i]);
        // `clicked` answers to the user and not to `setChecked`, so a refresh does not set the
        // sort order again. `toggled` would also fire for the button that loses its mark.
        connect(m_sorts[i], &QRadioButton::clicked, this, [this, i] {
            command([this, i] { m_list.setSortOrder(static_cast<CommentSort>(i)); });
        });
    }
    layout->addWidget(sorts);

    auto* titleRow = new QHBoxLayout;
    auto* titleLabel = new QLabel(QStringLiteral("Comments Title:"), this);
    m_title = shownBox(this, "txtTitle", 40);
    titleLabel->setBuddy(m_title);
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(m_title, 1);
    layout->addLayout(titleRow);
    m_text = textBox(this, "edtComments");
    m_text->setMinimumHeight(100);
    layout->addWidget(m_text);

    QPushButton* add = platform::iconButton(this, "cmdAdd", QStyle::SP_FileDialogNewFolder,
                                            QStringLiteral("Add new comment"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             QStringLiteral("Close screen"));
    platform::addButtonRow(*layout, {add, exit});
    platform::addStatusBar(*layout, this);
    // The title box is left out because it shows a value and Tab skips it.
    platform::chainTabOrder({m_lines, m_sorts[0], m_sorts[1], m_sorts[2], m_text, add, exit});

    // Qt reports row -1 when the list has no current row, and that value is passed on as it is, so
    // `setCurrent` has to accept it.
    connect(m_lines, &QListWidget::currentRowChanged, this,
            [this](int row) { command([this, row] { m_list.setCurrent(row); }); });
    connect(m_lines, &QListWidget::itemDoubleClicked, this,
            [this] { command([this] { m_list.viewComment(); }); });
    // Key presses reach the list and not the window, so the view has to watch the list to see
    // Enter.
    m_lines->installEventFilter(this);
    connect(add, &QPushButton::clicked, this, [this] { command([this] { m_list.addComment(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_list.exitList(); }); });
    refresh();
    m_lines->setFocus(Qt::OtherFocusReason);
}

// Makes Enter do what a double click does. `Key_Return` is the main key and `Key_Enter` the one on
// the keypad. Returning true ends the event there, so neither the list nor the window acts on it
// again; other events go to the base class.
bool CustomerCommentsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lines && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            command([this] { m_list.viewComment(); });
            return true;
        }
    }
    return FormView::eventFilter(watched, event);
}

// Replaces the dialog's own way of closing, so that the model decides how the window ends, just as
// with the exit button.
void CustomerCommentsView::reject() {
    command([this] { m_list.exitList(); });
}

void CustomerCommentsView::refresh() {
    platform::fillList(*m_lines, m_list.lines(), m_list.current());
    for (int i = 0; i < 3; ++i) {
        // Qt does not let the marked button of an exclusive group be unmarked directly. Going from
        // order 0 to 2, the call for button 0 does nothing, and marking button 2 is what clears
        // button 0. The blocker keeps that button's signals from going out meanwhile.
        const QSignalBlocker block(m_sorts[i]);
        m_sorts[i]->setChecked(static_cast<int>(m_list.sortOrder()) == i);
    }
    platform::showText(*m_title, m_list.currentTitle());
    showPlain(*m_text, m_list.currentText());
    // Set on each refresh because the right to edit can differ from one comment to the next.
    m_text->setReadOnly(!m_list.currentTextEditable());
}

// --- the add/edit form --------------------------------------------------------------------

CommentFormView::CommentFormView(CommentForm& model, QWidget* parent)
    : FormView(model, parent), m_form(model) {
    setWindowTitle(qtText(kCommentFormHeading));
    platform::useTitleStripWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    putUpComscrns(*this, *layout,
                  {.saveAndExit = [this] { command([this] { (void)m_form.save(); }); },
                   .cancelAndExit = [this] { command([this] { (void)m_form.cancel(); }); },
                   .manual = [this] { command([this] { m_form.help("manual"); }); },
                   .about = [this] { command([this] { m_form.help("about"); }); }});
    layout->addWidget(platform::headingLabel(this, qtText(kCommentFormHeading)));

    auto* grid = new QGridLayout;
    m_date = shownBox(this, "txtEntdate", 10);
    m_time = shownBox(this, "txtTime", 8);
    m_salesId = shownBox(this, "txtSales_id", 3);
    m_customer = shownBox(this, "txtCustomer", 30);
    m_ordernum = shownBox(this, "txtOrdernum", 10);
    m_title = new QLineEdit(this);
    m_title->setObjectName("txtTitle");
    // The limit is the form's own constant and not the column width. The box is sized for 40 wide
    // letters, and longer titles scroll.
    platform::limitCharacters(*m_title, static_cast<int>(kCommentTitleWidth));
    m_title->setMinimumWidth(m_title->fontMetrics().horizontalAdvance(QString(40, 'W')) + 12);
    // Puts the caption in column 0 and the box from column 1 on. A span of 3 covers columns 1 to
    // 3, which is free from row 3 down; in rows 0 to 2 the order label and number take columns 2
    // and 3.
    auto addRow = [&](int row, const char* caption, QWidget* box, int span = 1) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1, 1, span);
    };
    addRow(0, "Date:", m_date);
    addRow(1, "Time:", m_time);
    addRow(2, "Entered By:", m_salesId);
    addRow(3, "Customer:", m_customer, 3);
    auto* orderLabel = new QLabel(QStringLiteral("Related \nto Order:"), this);
    orderLabel->setObjectName("lblRelatedOrder");
    grid->addWidget(orderLabel, 0, 2, 3, 1);
    grid->addWidget(m_ordernum, 0, 3, 3, 1, Qt::AlignVCenter);
    addRow(4, "Title:", m_title, 3);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Comments:"), this));
    m_comments = textBox(this, "edtComments");
    layout->addWidget(m_comments, 1);
    m_display = new QCheckBox(QStringLiteral("Display message on customer entry"), this);
    m_display->setObjectName("chkCstdisplay");
    layout->addWidget(m_display);

    m_save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                                  QStringLiteral("Save changes and close screen"));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QStringLiteral("Close screen"));
    m_spellCheck = platform::button(this, "cmdSpellCheck", QStringLiteral("Spell Check"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(m_spellCheck);
    layout->addLayout(buttons);
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_title, m_comments, m_display, m_save, cancel, m_spellCheck});

    // Each change goes directly to the model without `command()`, so the model is up to date when
    // save is called.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_filling) {
            (void)m_form.setTitle(stdText(text));
        }
    });
    // A plain text box has no signal for user edits alone: `textChanged` also fires when code sets
    // the text. The flag tells the two apart.
    connect(m_comments, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling) {
            (void)m_form.setComments(stdText(m_comments->toPlainText()));
        }
    });
    connect(m_display, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_form.setDisplay(on); }); });
    connect(m_save, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_form.save(); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_form.cancel(); }); });
    connect(m_spellCheck, &QPushButton::clicked, this,
            [this] { command([this] { m_form.spellCheck(); }); });
    // The refresh has to come before the focus is set, because it enables or disables the title
    // box and a disabled widget cannot take the focus. For a comment that cannot be edited the
    // check box gets it instead.
    refresh();
    (m_form.editable() ? static_cast<QWidget*>(m_title) : m_display)
        ->setFocus(Qt::OtherFocusReason);
}

// Counts as cancel, so the model can deal with unsaved changes as it does for the button.
void CommentFormView::reject() {
    command([this] { (void)m_form.cancel(); });
}

void CommentFormView::refresh() {
    // Must be set back to false on each way out of this method. If it stayed true, the two text
    // handlers would drop what the user types.
    m_filling = true;
    platform::showText(*m_date, m_form.dateText());
    platform::showText(*m_time, m_form.timeText());
    platform::showText(*m_salesId, m_form.enteredBy());
    platform::showText(*m_customer, m_form.customerText());
    platform::showText(*m_ordernum, m_form.orderText());
    platform::showText(*m_title, m_form.title());
    showPlain(*m_comments, m_form.comments());
    m_display->setChecked(m_form.display());
    // The title, the text, spell check and save follow this value. The check box is not among
    // them, so the display flag can still be clicked for a comment that is not editable.
    const bool editable = m_form.editable();
    m_title->setEnabled(editable);
    m_comments->setEnabled(editable);
    m_spellCheck->setEnabled(editable);
    m_save->setEnabled(editable);
    m_filling = false;
}

// --- the pop-up note ----------------------------------------------------------------------

CommentNoteView::CommentNoteView(CommentNote& model, QWidget* parent)
    : FormView(model, parent), m_note(model) {
    setWindowTitle(qtText(kCommentsCaption));
    platform::useTitleStripWithoutCloseBox(*this, true);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    bar->setObjectName("cstnotes_menu");
    core::dsmenu(*bar, {.exit = [this] { command([this] { m_note.exitNote(); }); },
                        .manual = [this] { command([this] { m_note.help("manual"); }); },
                        .about = [this] { command([this] { m_note.help("about"); }); }});
    layout->setMenuBar(bar);

    auto* label = new QLabel(QStringLiteral("Comments"), this);
    label->setObjectName("lblComments");
    layout->addWidget(label);
    m_text = textBox(this, "edtComments");
    m_text->setMinimumSize(560, 260);
    label->setBuddy(m_text);
    layout->addWidget(m_text, 1);
    m_showAgain = new QCheckBox(qtText(kNoteShowAgainCaption), this);
    m_showAgain->setObjectName("chkShowAgain");
    // Visibility is read once, when the window is built; `refresh()` updates the mark in the box
    // but not whether the box is shown.
    m_showAgain->setVisible(m_note.boxVisible());
    layout->addWidget(m_showAgain);
    QPushButton* ok =
        platform::button(this, "cmdOK", QStringLiteral("OK"), QStringLiteral("Close screen."));
    platform::addButtonRow(*layout, {ok});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_text, m_showAgain, ok});

    // The whole text is handed over at each change, so `exitNote()` needs no text from the view.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling) {
            m_note.setText(stdText(m_text->toPlainText()));
        }
    });
    connect(m_showAgain, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_note.setShowAgain(on); }); });
    connect(ok, &QPushButton::clicked, this, [this] { command([this] { m_note.exitNote(); }); });
    refresh();
    m_text->setFocus(Qt::OtherFocusReason);
}

// Same path as the OK button and the menu's exit, so the note ends in one way however it is
// closed.
void CommentNoteView::reject() {
    command([this] { m_note.exitNote(); });
}

// `showPlain` already blocks the text box's signals; the flag guards the handler for the whole of
// the fill as well. Setting the check mark does not emit `clicked`, so `setShowAgain` is not
// called from here.
void CommentNoteView::refresh() {
    m_filling = true;
    showPlain(*m_text, m_note.text());
    m_showAgain->setChecked(m_note.showAgain());
    m_filling = false;
}

}  // namespace quorvane::customers
