/*
 * Builds five windows in which reasons for refunds and zero values are chosen and explained, two
 * of them with a grid of order lines. They share one pattern: the constructor lays out widgets,
 * connects them to the model and calls refresh(), and refresh() writes the model's state into the
 * widgets. User actions go to the model, mostly through command(). Because filling a grid emits
 * the same signals as a user's edit, the windows with a comment box or grid raise m_filling during
 * refresh() and their handlers ignore what arrives meanwhile. Small helpers shared by the windows
 * fill radio buttons, comment boxes and cells.
 */
#include "order_dialogs/ui/refund_reasons_views.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "order_dialogs/refund_reasons.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::order_dialogs {

using platform::qtText;
using platform::stdText;

namespace {

/// One choice of several reasons, laid out in columns of `perColumn`; object names
/// `optReason1` ... by reason number from `first`.
class ReasonChoiceBox {
public:
    // Button ids run from 1 whatever `first` is; `first` only shifts the object names. Buttons
    // fill a column downwards before starting the next: with perColumn 5, index 7 gets id 8, row 2
    // and column 1. The group is a child of the box, so both go together with the parent.
    ReasonChoiceBox(QWidget* parent, const char* name, const QString& caption,
                    const std::vector<std::string>& captions, int first, int perColumn) {
        box = new QGroupBox(caption, parent);
        box->setObjectName(name);
        auto* grid = new QGridLayout(box);
        group = new QButtonGroup(box);
        for (size_t i = 0; i < captions.size(); ++i) {
            auto* radio = new QRadioButton(qtText(captions[i]), box);
            radio->setObjectName(QStringLiteral("optReason%1").arg(first + static_cast<int>(i)));
            group->addButton(radio, static_cast<int>(i) + 1);
            grid->addWidget(radio, static_cast<int>(i) % perColumn,
                            static_cast<int>(i) / perColumn);
        }
    }
    /// Shows choice `selected` (1 ...), none for 0.
    void show(int selected, bool takesFocus) {
        // An exclusive group does not let its checked button be unchecked, so showing "none" for 0
        // would leave the old choice marked. Exclusivity is lifted for the loop and restored after
        // it.
        group->setExclusive(false);
        for (QAbstractButton* radio : group->buttons()) {
            const QSignalBlocker block(radio);
            radio->setChecked(group->id(radio) == selected);
            // NoFocus keeps the keyboard off the buttons but does not disable them: a mouse click
            // still emits idClicked.
            radio->setFocusPolicy(takesFocus ? Qt::StrongFocus : Qt::NoFocus);
        }
        group->setExclusive(true);
    }

    QGroupBox* box = nullptr;
    QButtonGroup* group = nullptr;
};

/// The comment box of the reason dialogs: Tab types a tab character, entering the box
/// selects its text.
class CommentBox : public QPlainTextEdit {
public:
    CommentBox(QWidget* parent, const char* name) : QPlainTextEdit(parent) {
        setObjectName(name);
        setTabChangesFocus(false);
        setMinimumSize(420, 90);
    }

protected:
    // Runs on every way of gaining focus, so typing straight after entering replaces the whole
    // text. The base class handles the event first and the selection is made on top of that.
    void focusInEvent(QFocusEvent* event) override {
        QPlainTextEdit::focusInEvent(event);
        selectAll();
    }
};

QPlainTextEdit* commentBox(QWidget* parent, const char* name) {
    return new CommentBox(parent, name);
}

// Writes only a differing text, because setPlainText() moves the cursor to the start and drops the
// undo history. Without the comparison, a refresh while the user types would throw the cursor
// back. The blocker keeps the box's textChanged from reporting the model's own text as an edit.
void showPlain(QPlainTextEdit& box, const std::string& text) {
    if (box.toPlainText() != qtText(text)) {
        const QSignalBlocker block(&box);
        box.setPlainText(qtText(text));
    }
}

void putUpComscrns(QWidget& form, QVBoxLayout& layout, core::ComscrnsActions actions) {
    auto* bar = new QMenuBar(&form);
    bar->setObjectName("comscrns");
    core::comscrns(*bar, actions);
    // Given to the layout as its menu bar, the bar gets room above the form's widgets; as a mere
    // child it would lie over them.
    layout.setMenuBar(bar);
}

QPushButton* saveButton(QWidget* parent) {
    return platform::iconButton(parent, "cmdSave", QStyle::SP_DialogSaveButton, kSaveTip);
}

QPushButton* cancelButton(QWidget* parent) {
    return platform::iconButton(parent, "cmdCancel", QStyle::SP_DialogCancelButton, kCancelTip);
}

// Returns the item at a position, creating it on demand, since rows added by setRowCount() start
// without items. The grid owns the new item. Callers may therefore use the result without a null
// check, provided that row and column lie inside the grid.
QTableWidgetItem* cell(QTableWidget& grid, int row, int column) {
    QTableWidgetItem* item = grid.item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        grid.setItem(row, column, item);
    }
    return item;
}

// Sets text and editability of one cell. Changing the flags or the text of an item in the grid
// emits itemChanged, so this belongs inside a refresh() that has m_filling raised. Only the
// editable flag is touched; the item stays selectable either way.
void setCellText(QTableWidget& grid, int row, int column, const std::string& text, bool editable) {
    QTableWidgetItem* item = cell(grid, row, column);
    item->setFlags(editable ? (item->flags() | Qt::ItemIsEditable)
                            : (item->flags() & ~Qt::ItemIsEditable));
    if (item->text() != qtText(text)) {
        item->setText(qtText(text));
    }
}

// Shows a yes/no value as a check box. The editable flag is removed in both cases, so that no text
// editor opens beside the box. For a locked cell the user-checkable flag goes too: the mark stays
// visible but clicks no longer change it.
void setCellCheck(QTableWidget& grid, int row, int column, bool checked, bool editable) {
    QTableWidgetItem* item = cell(grid, row, column);
    Qt::ItemFlags flags = (item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable;
    if (!editable) {
        flags &= ~Qt::ItemIsUserCheckable;
    }
    item->setFlags(flags);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Reads a whole number typed into a cell. Surrounding blanks are ignored; empty text, other
// characters and values beyond 64 bits give 0. So " 12 " becomes 12, while "1.5" and "abc" become
// 0. A minus sign is accepted, so the result can be negative.
int64_t numberOf(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? static_cast<int64_t>(value) : 0;
}

// --- the refund dialog -------------------------------------------------------------------

class RefundReasonDialogView : public platform::FormView {
public:
    RefundReasonDialogView(RefundReasonDialog& model, QWidget* parent)
        : FormView(model, parent), m_dialog(model) {
        platform::frameWithoutCloseBox(*this);
        auto* layout = new QVBoxLayout(this);
        // The menu bar offers the same save and cancel calls as the buttons below, so a change to
        // one route has to be made in the other as well.
        putUpComscrns(*this, *layout,
                      {.saveAndExit = [this] { command([this] { m_dialog.save(); }); },
                       .cancelAndExit = [this] { command([this] { (void)m_dialog.cancel(); }); },
                       .manual = [this] { command([this] { m_dialog.help("manual"); }); },
                       .about = [this] { command([this] { m_dialog.help("about"); }); }});
        layout->addWidget(platform::headingLabel(this, qtText(kRefundReasonHeading)));
        // Columns of ten: the eleventh reason, id 11, starts the second column at row 0.
        m_reasons = std::make_unique<ReasonChoiceBox>(
            this, "grpReason", QStringLiteral(" Reason: "), refundReasonCaptions(), 1, 10);
        layout->addWidget(m_reasons->box);
        auto* commentsLabel = new QLabel(QStringLiteral("Comments"), this);
        layout->addWidget(commentsLabel);
        m_comment = commentBox(this, "edtRorzvreasn");
        commentsLabel->setBuddy(m_comment);
        layout->addWidget(m_comment);
        m_lines = platform::gridWidget(this, "grdLines",
                                       {QStringLiteral("Item"), QStringLiteral("Qty"),
                                        QStringLiteral("Restock?"), QStringLiteral("Bin #")},
                                       true);
        m_lines->setMinimumHeight(120);
        layout->addWidget(m_lines, 1);
        QPushButton* more = platform::button(this, QStringLiteral("cmdMoreReasons"),
                                             QStringLiteral("More Reasons"));
        QPushButton* save = saveButton(this);
        QPushButton* cancel = cancelButton(this);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(more);
        buttons->addStretch();
        buttons->addWidget(save);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        platform::addStatusBar(*layout, this);

        // The id is the choice number counted from 1, the same numbering that show() expects.
        // idClicked comes from user clicks only, so show() cannot trigger it.
        connect(m_reasons->group, &QButtonGroup::idClicked, this,
                [this](int id) { command([this, id] { (void)m_dialog.setChoice(id); }); });
        // Each edit goes to the model at once. When setComment() returns false, refresh() puts the
        // model's text back into the box; after an accepted edit nothing is redrawn, and the
        // cursor stays where the user is typing.
        connect(m_comment, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_filling && !m_dialog.setComment(stdText(m_comment->toPlainText()))) {
                refresh();
            }
        });
        // The signal carries new and old cell; the lambda takes just the first argument, the new
        // row. Moving within a row also emits it, with the same row again.
        connect(m_lines, &QTableWidget::currentCellChanged, this, [this](int row) {
            if (!m_filling) {
                command([this, row] { m_dialog.setCurrentLine(row); });
            }
        });
        connect(m_lines, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
            if (m_filling) {
                return;
            }
            command([this, item] {
                // The setters below take no row and work on the current line, so the edited row
                // has to become current first. Otherwise the value could land in another line.
                m_dialog.setCurrentLine(item->row());
                // The numbers follow the header list given to gridWidget(): 1 is Qty, 2 Restock?,
                // 3 Bin #. Column 0, the item, is filled as read-only and falls to the default.
                switch (item->column()) {
                    case 1:
                        (void)m_dialog.setQuantity(numberOf(item->text()));
                        break;
                    case 2:
                        (void)m_dialog.setRestock(item->checkState() == Qt::Checked);
                        break;
                    case 3:
                        (void)m_dialog.setBin(stdText(item->text()));
                        break;
                    default:
                        break;
                }
            });
        });
        connect(more, &QPushButton::clicked, this,
                [this] { command([this] { m_dialog.moreReasons(); }); });
        connect(save, &QPushButton::clicked, this,
                [this] { command([this] { m_dialog.save(); }); });
        connect(cancel, &QPushButton::clicked, this,
                [this] { command([this] { (void)m_dialog.cancel(); }); });
        refresh();
    }

    void refresh() override {
        // Raised before the first write and lowered after the last one, since row count, cell
        // flags, texts and the current cell can each emit a signal.
        m_filling = true;
        const bool editable = m_dialog.editable();
        m_reasons->show(static_cast<int>(m_dialog.choice()), editable);
        showPlain(*m_comment, m_dialog.comment());
        m_comment->setReadOnly(!editable);
        // A read-only box could still take the focus by Tab or click; NoFocus takes it out of the
        // keyboard's path.
        m_comment->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
        const std::vector<RefundGridLine>& lines = m_dialog.lines();
        // Shrinking deletes the surplus items and can move the current cell; growing leaves empty
        // positions that cell() fills.
        m_lines->setRowCount(static_cast<int>(lines.size()));
        for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
            const RefundGridLine& line = lines[static_cast<size_t>(row)];
            // Only the current line can be locked here. With currentLine() 2 and read-only, row 2
            // is closed while rows 0, 1 and 3 stay open; once another line is current, the next
            // refresh works the lock out anew.
            const bool open = row != m_dialog.currentLine() || !m_dialog.currentLineReadOnly();
            setCellText(*m_lines, row, 0, line.item, false);
            setCellText(*m_lines, row, 1, std::to_string(line.quanto), open);
            setCellCheck(*m_lines, row, 2, line.refrestock, open);
            setCellText(*m_lines, row, 3, line.refbin, open);
        }
        // A negative current line means there is nothing to select. Otherwise the grid follows the
        // model's row and keeps the user's column; currentColumn() is -1 while the grid has no
        // current cell, and max() turns that into column 0.
        if (m_dialog.currentLine() >= 0 && m_lines->currentRow() != m_dialog.currentLine()) {
            m_lines->setCurrentCell(m_dialog.currentLine(), std::max(0, m_lines->currentColumn()));
        }
        m_filling = false;
    }

protected:
    // Escape is treated as Cancel, so the model decides about leaving just as it does for the
    // button.
    void reject() override {
        command([this] { (void)m_dialog.cancel(); });
    }

private:
    // Held by reference and not owned: the model has to outlive the window.
    RefundReasonDialog& m_dialog;
    std::unique_ptr<ReasonChoiceBox> m_reasons;
    QPlainTextEdit* m_comment = nullptr;
    QTableWidget* m_lines = nullptr;
    // Tells the signal handlers that a change comes from refresh() and not from the user. A new
    // handler on the comment box or the grid has to test it too.
    bool m_filling = false;
};

// --- the zero-value dialog ---------------------------------------------------------------

class ZeroValueReasonDialogView : public platform::FormView {
public:
    ZeroValueReasonDialogView(ZeroValueReasonDialog& model, QWidget* parent)
        : FormView(model, parent), m_dialog(model) {
        platform::frameWithoutCloseBox(*this);
        auto* layout = new QVBoxLayout(this);
        // Same set of commands as in the refund dialog, bound to this dialog's model.
        putUpComscrns(*this, *layout,
                      {.saveAndExit = [this] { command([this] { m_dialog.save(); }); },
                       .cancelAndExit = [this] { command([this] { (void)m_dialog.cancel(); }); },
                       .manual = [this] { command([this] { m_dialog.help("manual"); }); },
                       .about = [this] { command([this] { m_dialog.help("about"); }); }});
        layout->addWidget(platform::headingLabel(this, qtText(kZeroValueReasonHeading)));
        // Five reasons to a column here: ids 1 to 5 stand in the first, and id 6 begins the
        // second.
        m_reasons = std::make_unique<ReasonChoiceBox>(
            this, "grpReasons", QStringLiteral(" Reasons:"), zeroValueReasonCaptions(), 1, 5);
        layout->addWidget(m_reasons->box);
        auto* detailsLabel = new QLabel(QStringLiteral("More Details"), this);
        layout->addWidget(detailsLabel);
        m_comment = commentBox(this, "edtRorzvreasn");
        detailsLabel->setBuddy(m_comment);
        layout->addWidget(m_comment, 1);
        QPushButton* save = saveButton(this);
        QPushButton* cancel = cancelButton(this);
        platform::addButtonRow(*layout, {save, cancel});
        platform::addStatusBar(*layout, this);

        connect(m_reasons->group, &QButtonGroup::idClicked, this,
                [this](int id) { command([this, id] { (void)m_dialog.setReason(id); }); });
        // A refused comment is taken back by refresh(). That cannot loop: showPlain() blocks the
        // box's signal, and m_filling is raised as well.
        connect(m_comment, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_filling && !m_dialog.setComment(stdText(m_comment->toPlainText()))) {
                refresh();
            }
        });
        connect(save, &QPushButton::clicked, this,
                [this] { command([this] { m_dialog.save(); }); });
        connect(cancel, &QPushButton::clicked, this,
                [this] { command([this] { (void)m_dialog.cancel(); }); });
        refresh();
    }

    // Brings reason, comment and the editable state over from the model. Read-only text stays
    // visible, and without focus the box does not select its content.
    void refresh() override {
        m_filling = true;
        const bool editable = m_dialog.editable();
        m_reasons->show(static_cast<int>(m_dialog.reason()), editable);
        showPlain(*m_comment, m_dialog.comment());
        m_comment->setReadOnly(!editable);
        m_comment->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
        m_filling = false;
    }

protected:
    void reject() override {
        command([this] { (void)m_dialog.cancel(); });
    }

private:
    ZeroValueReasonDialog& m_dialog;
    std::unique_ptr<ReasonChoiceBox> m_reasons;
    QPlainTextEdit* m_comment = nullptr;
    bool m_filling = false;
};

// --- the additional reasons --------------------------------------------------------------

class MoreRefundReasonsView : public platform::FormView {
public:
    MoreRefundReasonsView(MoreRefundReasons& model, QWidget* parent)
        : FormView(model, parent), m_more(model) {
        platform::frameWithoutCloseBox(*this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(platform::headingLabel(this, qtText(kMoreReasonsHeading)));
        // The object names continue after the refund dialog's choices, but the button ids begin at
        // 1 again. setChoice() thus receives the position within this box, not the number in the
        // object name.
        m_reasons = std::make_unique<ReasonChoiceBox>(this, "grpMoreReasons", QString(),
                                                      moreRefundReasonCaptions(),
                                                      static_cast<int>(kRefundChoices) + 1, 10);
        layout->addWidget(m_reasons->box);
        QPushButton* exit =
            platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, kCancelTip);
        platform::addButtonRow(*layout, {exit});
        connect(m_reasons->group, &QButtonGroup::idClicked, this,
                [this](int id) { command([this, id] { (void)m_more.setChoice(id); }); });
        connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_more.exit(); }); });
        refresh();
    }

    // Needs no m_filling: show() blocks the buttons' signals, and idClicked answers to clicks
    // alone. Unlike the two dialogs above, the whole box is disabled when not editable, so clicks
    // are shut out too.
    void refresh() override {
        m_reasons->show(m_more.choice(), m_more.editable());
        m_reasons->box->setEnabled(m_more.editable());
    }

protected:
    /// Exit is the only way out.
    void reject() override {}

private:
    MoreRefundReasons& m_more;
    std::unique_ptr<ReasonChoiceBox> m_reasons;
};

// --- the per-line screen -----------------------------------------------------------------

class RefundReasonsByItemView : public platform::FormView {
public:
    RefundReasonsByItemView(RefundReasonsByItem& model, QWidget* parent)
        : FormView(model, parent), m_screen(model) {
        platform::frameWithoutCloseBox(*this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(platform::headingLabel(this, qtText(kRefundReasonHeading)));
        m_grid = platform::gridWidget(
            this, "grdReasons",
            {QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("Qty"),
             QStringLiteral("Restock?"), QStringLiteral("Location"), QStringLiteral("Reason"),
             QStringLiteral("Reason Notes")},
            true);
        // The header item exists because gridWidget() was given the captions; the cells get the
        // same tip in refresh(), as they are made there.
        m_grid->horizontalHeaderItem(kReasonColumn)->setToolTip(qtText(kReasonCellTip));
        m_grid->setMinimumSize(760, 180);
        layout->addWidget(m_grid, 1);
        m_notes = commentBox(this, "edtReasonOth");
        layout->addWidget(m_notes);
        QPushButton* save = saveButton(this);
        QPushButton* cancel = cancelButton(this);
        platform::addButtonRow(*layout, {save, cancel});
        platform::addStatusBar(*layout, this);

        connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
            if (!m_filling) {
                // Making a row current also decides which line's notes the box under the grid
                // shows after the next refresh().
                command([this, row] { m_screen.setCurrent(row); });
            }
        });
        connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
            // A double click elsewhere is left to the grid, where it can open the cell's editor.
            // The reason is not typed but chosen, so its cell is filled as read-only.
            if (column == kReasonColumn) {
                command([this, row] {
                    // chooseReason() takes no row, so the clicked one is made current beforehand.
                    m_screen.setCurrent(row);
                    m_screen.chooseReason();
                });
            }
        });
        connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
            if (m_filling) {
                return;
            }
            command([this, item] {
                m_screen.setCurrent(item->row());
                // Column 2 is Qty, 3 Restock?, 4 Location and 6 Reason Notes. Item, description
                // and reason are read-only cells and have no case.
                switch (item->column()) {
                    case 2:
                        m_screen.setQuantity(numberOf(item->text()));
                        break;
                    case 3:
                        m_screen.setRestock(item->checkState() == Qt::Checked);
                        break;
                    case 4:
                        m_screen.setLocation(stdText(item->text()));
                        break;
                    case 6:
                        m_screen.setNotes(stdText(item->text()));
                        break;
                    default:
                        break;
                }
            });
        });
        // The box edits the same notes as column 6 of the current row: both call setNotes(), and
        // refresh() writes reason_oth to both places.
        connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_filling) {
                command([this] { m_screen.setNotes(stdText(m_notes->toPlainText())); });
            }
        });
        connect(save, &QPushButton::clicked, this,
                [this] { command([this] { m_screen.save(); }); });
        connect(cancel, &QPushButton::clicked, this,
                [this] { command([this] { (void)m_screen.cancel(); }); });
        refresh();
    }

    // Fills every row and then the notes box. Unlike the refund dialog, no line is locked:
    // quantity, restock, location and notes are open in each row.
    void refresh() override {
        m_filling = true;
        const std::vector<ReasonByItemRow>& rows = m_screen.rows();
        m_grid->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const ReasonByItemRow& row = rows[static_cast<size_t>(r)];
            setCellText(*m_grid, r, 0, row.item, false);
            setCellText(*m_grid, r, 1, row.desc, false);
            setCellText(*m_grid, r, 2, std::to_string(row.quanto), true);
            setCellCheck(*m_grid, r, 3, row.refrestock, true);
            setCellText(*m_grid, r, 4, row.refbin, true);
            setCellText(*m_grid, r, kReasonColumn, row.reason, false);
            cell(*m_grid, r, kReasonColumn)->setToolTip(qtText(kReasonCellTip));
            setCellText(*m_grid, r, 6, row.reason_oth, true);
        }
        // With no current row the notes box keeps the text it had. Otherwise current() is used as
        // an index without a further check, so the model has to keep it below the number of rows.
        if (m_screen.current() >= 0) {
            if (m_grid->currentRow() != m_screen.current()) {
                m_grid->setCurrentCell(m_screen.current(), std::max(0, m_grid->currentColumn()));
            }
            showPlain(*m_notes, rows[static_cast<size_t>(m_screen.current())].reason_oth);
        }
        m_filling = false;
    }

protected:
    void reject() override {
        command([this] { (void)m_screen.cancel(); });
    }

private:
    // Position of "Reason" in the header list. The other columns are plain numbers, so a change of
    // order touches the headers, the switch in the itemChanged handler and refresh().
    static constexpr int kReasonColumn = 5;
    RefundReasonsByItem& m_screen;
    QTableWidget* m_grid = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    bool m_filling = false;
};

// --- the pick list -----------------------------------------------------------------------

class RefundReasonListView : public platform::FormView {
public:
    RefundReasonListView(RefundReasonList& model, QWidget* parent)
        : FormView(model, parent), m_list(model) {
        platform::frameWithoutCloseBox(*this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(platform::headingLabel(this, qtText(kReasonListHeading)));
        auto* hint = new QLabel(qtText(kReasonListHint), this);
        hint->setObjectName("lblHint");
        layout->addWidget(hint);
        m_grid = platform::gridWidget(this, "grdReasons", {QStringLiteral("Reason")});
        m_grid->setMinimumSize(420, 220);
        layout->addWidget(m_grid, 1);
        QPushButton* exit =
            platform::button(this, QStringLiteral("cmdExit"), QStringLiteral("Exit"));
        QPushButton* clear = platform::button(this, QStringLiteral("cmdClearReason"),
                                              QStringLiteral("Clear Reason"));
        platform::addButtonRow(*layout, {exit, clear});
        // The grid receives key presses itself, so Enter has to be caught by a filter before the
        // grid sees it.
        m_grid->installEventFilter(this);
        connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
            if (!m_filling) {
                command([this, row] { m_list.setCurrent(row); });
            }
        });
        // Does in one step what Enter does for the current row, after making the clicked row
        // current.
        connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) {
            command([this, row] {
                m_list.setCurrent(row);
                m_list.select_reason();
            });
        });
        connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_list.exit(); }); });
        connect(clear, &QPushButton::clicked, this,
                [this] { command([this] { m_list.clearReason(); }); });
        refresh();
        // Lets the arrow keys and Enter work on the list as soon as it opens.
        m_grid->setFocus(Qt::OtherFocusReason);
    }

    void refresh() override {
        m_filling = true;
        const std::vector<ReasonChoice>& reasons = m_list.reasons();
        m_grid->setRowCount(static_cast<int>(reasons.size()));
        for (int r = 0; r < static_cast<int>(reasons.size()); ++r) {
            setCellText(*m_grid, r, 0, reasons[static_cast<size_t>(r)].reason, false);
        }
        // The cell is moved only when the rows differ, and a negative current() leaves the
        // selection alone. The grid has a single column, hence the fixed 0.
        if (m_list.current() >= 0 && m_grid->currentRow() != m_list.current()) {
            m_grid->setCurrentCell(m_list.current(), 0);
        }
        m_filling = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_grid && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                bool taken = false;
                // `taken` is captured by reference and read on the next line, which relies on
                // command() running the function before it returns. Return and the keypad's Enter
                // reach the model as the same key name.
                command([this, &taken] { taken = m_list.pressKey("ENTER"); });
                // A key the model does not take goes on to the base class and from there to the
                // grid as usual.
                if (taken) {
                    return true;
                }
            }
        }
        return FormView::eventFilter(watched, event);
    }
    // Escape counts as Exit and not as Clear Reason.
    void reject() override {
        command([this] { m_list.exit(); });
    }

private:
    RefundReasonList& m_list;
    QTableWidget* m_grid = nullptr;
    bool m_filling = false;
};

}  // namespace

// Pairs each model type with its view. The view classes live in the unnamed namespace, so this
// function is how the rest of the program gets at them; a new view in this place needs a line
// here.
void registerRefundReasonViews(platform::QtScreens& screens) {
    screens.addView<RefundReasonDialog, RefundReasonDialogView>();
    screens.addView<ZeroValueReasonDialog, ZeroValueReasonDialogView>();
    screens.addView<MoreRefundReasons, MoreRefundReasonsView>();
    screens.addView<RefundReasonsByItem, RefundReasonsByItemView>();
    screens.addView<RefundReasonList, RefundReasonListView>();
}

}  // namespace quorvane::order_dialogs
