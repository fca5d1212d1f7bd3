/*
 * Puts up three tickler screens, a grid of ticklers, a form to add or edit one and a form to
 * snooze one, and registers them with their models. In each screen the model holds the values:
 * handlers hand it what was typed or picked, and refresh() writes its state back with m_filling
 * set, so that signals caused by the writing are not taken for input. The two forms read boxes
 * again just before an action such as Save, because a box still being typed in may not have
 * reported its text yet. Closing a window goes through reject() to the model, which decides what
 * happens.
 */
#include "marketing/ui/tickler_views.h"

#include <string>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::marketing {

using platform::button;
using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

// Each 9 demands a digit, and Qt raises editingFinished only when the mask is filled. A half-typed
// time therefore never reaches that handler. The mask checks digits and not ranges, so 99:99:99
// gets through and is left for leaveTime() to judge.
constexpr const char* kTimeMask = "99:99:99";

QLineEdit* timeBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setInputMask(QString::fromLatin1(kTimeMask));
    return box;
}

QLineEdit* numberBox(QWidget* parent, const char* name, int digits) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // With digits at 3 the box takes an empty text, 7 or 042, but not 1234 or -1. The validator is
    // a child of the box and is deleted with it.
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), box));
    box->setAlignment(Qt::AlignRight);
    return box;
}

// An empty box counts as 0, as does a number too large for 64 bits, while 042 reads as 42. A
// caller cannot tell an empty box from a typed 0.
int64_t typedNumber(const QLineEdit& box) {
    bool ok = false;
    const qlonglong value = box.text().trimmed().toLongLong(&ok);
    return ok ? static_cast<int64_t>(value) : 0;
}

// The text is read up to its terminating zero, so a caption constant passed in with data() has to
// be zero-terminated.
QLabel* caption(QWidget* parent, const char* name, const char* text, QWidget* buddy = nullptr) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    if (buddy != nullptr) {
        label->setBuddy(buddy);
    }
    return label;
}

// The order has to match kHeadings, since the values are used as column numbers. CustNo, OrderNo
// and PayNo must also stay side by side, because refresh() aligns them as one range.
enum Column { Date, Time, Comments, EventLoc, SalesId, CustNo, OrderNo, PayNo, Completed };
constexpr const char* kHeadings[] = {"Date",     "Time",      "Comments", "Event Loc", "Sales ID",
                                     "Cust No.", "Order No.", "Pay No.",  "Completed?"};

// Completed falls to the default and has no text, as refresh() gives that cell a check mark. A
// number of 0 is shown as 0 and not left blank.
QString cellText(const TicklerLine& line, int column) {
    switch (column) {
        case Date:
            return qtText(line.actionDt.toMdy());
        case Time:
            return qtText(line.actionTm);
        case Comments:
            return qtText(line.comments);
        case EventLoc:
            return qtText(line.eventLoc);
        case SalesId:
            return qtText(line.salesId);
        case CustNo:
            return QString::number(line.custnum);
        case OrderNo:
            return QString::number(line.ordernum);
        case PayNo:
            return QString::number(line.paynum);
        default:
            return {};
    }
}

}  // namespace

// --- the list --------------------------------------------------------------------------------

TicklerListView::TicklerListView(TicklerList& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kTicklerListCaption));
    auto* layout = new QVBoxLayout(this);
    auto* title = caption(this, "lblTitle", kTicklerListCaption.data());
    layout->addWidget(title);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName("grdTicklers");
    // The grid gets its column count from the headings, so a new column needs a heading, a Column
    // value and a case in cellText().
    m_grid->setColumnCount(static_cast<int>(std::size(kHeadings)));
    QStringList headings;
    for (const char* heading : kHeadings) {
        headings << QString::fromLatin1(heading);
    }
    m_grid->setHorizontalHeaderLabels(headings);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setSectionResizeMode(Comments, QHeaderView::Stretch);
    m_grid->setMinimumSize(860, 260);
    layout->addWidget(m_grid, 1);

    auto* eventDate = caption(this, "lblEventDate", "Event Date");
    layout->addWidget(eventDate);
    // The date range row gets a way to run its actions through command(). The returned range is
    // kept because refresh() needs it to show the model's dates.
    m_range = core::addRangeRow(this, *layout, m_model,
                                [this](const std::function<void()>& run) { command(run); });
    m_includeCompleted = new QCheckBox(qtText(kIncludeCompletedCaption), this);
    m_includeCompleted->setObjectName("chkIncludeCompleted");
    layout->addWidget(m_includeCompleted);

    auto* buttons = new QHBoxLayout;
    QPushButton* add = button(this, "cmdAdd", QStringLiteral("Add"));
    QPushButton* edit = button(this, "cmdEdit", QStringLiteral("Edit"));
    QPushButton* remove = button(this, "cmdDelete", QStringLiteral("Delete"));
    QPushButton* snooze = button(this, "cmdSnooze", QStringLiteral("Snooze"));
    QPushButton* snoozeAll = button(this, "cmdSnoozeAll", QStringLiteral("Snooze All"));
    QPushButton* exit = button(this, "cmdExit", QStringLiteral("Exit"));
    for (QPushButton* each : {add, edit, remove, snooze, snoozeAll}) {
        buttons->addWidget(each);
    }
    buttons->addStretch();
    buttons->addWidget(exit);
    layout->addLayout(buttons);

    connectCommand(add, m_model, &TicklerList::add);
    connectCommand(edit, m_model, &TicklerList::edit);
    connectCommand(remove, m_model, &TicklerList::remove);
    connectCommand(snooze, m_model, &TicklerList::snooze);
    connectCommand(snoozeAll, m_model, &TicklerList::snoozeAll);
    connectCommand(exit, m_model, &TicklerList::exit);
    // clicked is raised by the user and not by setChecked(), so a refresh does not send the
    // setting back.
    connect(m_includeCompleted, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setIncludeCompleted(on); }); });
    // Setting the row count or current cell in refresh() also raises this signal, and a grid
    // without a current cell reports -1. Neither is a choice made by the user.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!m_filling && row >= 0) {
            m_model.select(row);
        }
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // edit() takes no row and works on the selected one, so the clicked row is selected first
        // within the same command.
        command([this, row] {
            m_model.select(row);
            m_model.edit();
        });
    });
    refresh();
}

// Closing the window counts as pressing Exit, so the model hears of it either way.
void TicklerListView::reject() {
    command([this] { m_model.exit(); });
}

void TicklerListView::refresh() {
    m_filling = true;
    core::showRange(m_range, m_model);
    {
        const QSignalBlocker block(m_includeCompleted);
        m_includeCompleted->setChecked(m_model.includeCompleted());
    }
    const auto& lines = m_model.lines();
    // Existing cells are kept and rewritten, and only missing ones are made. Going from 5 lines to
    // 8 adds 3 rows of 9 cells, so 27 new items; going from 5 to 3 deletes the items of the last
    // two rows.
    m_grid->setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        const TicklerLine& line = lines[static_cast<size_t>(row)];
        for (int column = 0; column < m_grid->columnCount(); ++column) {
            QTableWidgetItem* item = m_grid->item(row, column);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                // Without the user-checkable flag the mark in the Completed column shows the state
                // but cannot be changed by a click.
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                m_grid->setItem(row, column, item);
            }
            item->setText(cellText(line, column));
            // Setting a check state is what makes a check box appear in a cell, so the other
            // columns must not get one.
            if (column == Completed) {
                item->setCheckState(line.completed ? Qt::Checked : Qt::Unchecked);
            }
            if (column >= CustNo && column <= PayNo) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
        }
    }
    // A negative current row leaves the grid's position alone. The column stays where the user
    // was; a grid with no current cell reports column -1, which is raised to 0.
    if (m_model.current() >= 0) {
        m_grid->setCurrentCell(m_model.current(), std::max(0, m_grid->currentColumn()));
    }
    m_filling = false;
}

// --- the add and edit screen -----------------------------------------------------------------

TicklerAddEditView::TicklerAddEditView(TicklerAddEdit& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(kTicklerEditCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption(this, "lblTitle", kTicklerEditCaption.data()));

    auto* due = new QGroupBox(QStringLiteral("Select Date and/or Time"), this);
    due->setObjectName("grpDue");
    auto* dueRow = new QHBoxLayout(due);
    m_date = core::dateBox(due, "txtActionDt");
    m_pickDate = button(due, "cmdSelectDate", QStringLiteral("Select Date"));
    m_time = timeBox(due, "txtActionTm");
    dueRow->addWidget(m_date);
    dueRow->addWidget(m_pickDate);
    dueRow->addWidget(caption(due, "lblTime", "Time", m_time));
    dueRow->addWidget(m_time);
    layout->addWidget(due);

    m_comments = new QPlainTextEdit(this);
    m_comments->setObjectName("edtComments");
    // Tab moves on to the next control here and does not put a tab character into the comments.
    m_comments->setTabChangesFocus(true);
    layout->addWidget(caption(this, "lblComments", "Comments", m_comments));
    layout->addWidget(m_comments, 1);
    m_completed = new QCheckBox(QStringLiteral("Completed?"), this);
    m_completed->setObjectName("chkCompleted");
    layout->addWidget(m_completed);

    auto* details = new QGroupBox(QStringLiteral("Customer/Order Details"), this);
    details->setObjectName("grpDetails");
    auto* grid = new QGridLayout(details);
    m_custnum = numberBox(details, "txtCustnum", kCustnumDigits);
    m_ordernum = numberBox(details, "txtOrdernum", kOrdernumDigits);
    m_paynum = numberBox(details, "txtPaynum", kPaynumDigits);
    grid->addWidget(caption(details, "lblCustnum", "Cust No.", m_custnum), 0, 0);
    grid->addWidget(m_custnum, 0, 1);
    grid->addWidget(caption(details, "lblOrdernum", "Order No.", m_ordernum), 0, 2);
    grid->addWidget(m_ordernum, 0, 3);
    grid->addWidget(caption(details, "lblPaynum", "Pay No.", m_paynum), 0, 4);
    grid->addWidget(m_paynum, 0, 5);
    layout->addWidget(details);

    auto* buttons = new QHBoxLayout;
    QPushButton* save = button(this, "cmdSave", QStringLiteral("Save"));
    QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("Cancel"));
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Going through run() gives the model the typed boxes first, so they are not lost when the
    // picked date is shown.
    connect(m_pickDate, &QPushButton::clicked, this,
            [this] { run([this] { m_model.pickDate(); }); });
    connect(m_time, &QLineEdit::editingFinished, this, [this] {
        // Disabling the box in refresh() while it has the focus makes it lose the focus, which can
        // raise this signal in the middle of filling.
        if (m_filling) {
            return;
        }
        m_model.setTimeText(stdText(m_time->text()));
        // The model needs the text before leaveTime() can judge it. A refusal brings the focus
        // back to the box, and the refresh then shows whatever time the model holds.
        if (!m_model.leaveTime()) {
            m_time->setFocus(Qt::OtherFocusReason);
        }
        refresh();
    });
    connect(m_date, &QLineEdit::editingFinished, this, [this] {
        if (!m_filling) {
            m_model.setDate(core::typedDate(*m_date));
        }
    });
    // A change in one number sends all three, and the date and time as well when they can be
    // edited.
    for (QLineEdit* box : {m_custnum, m_ordernum, m_paynum}) {
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (!m_filling) {
                takeBoxes();
            }
        });
    }
    // textChanged is raised by setPlainText() as well as by typing, so without the test a refresh
    // would write the comments back to the model.
    connect(m_comments, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling) {
            m_model.setComments(stdText(m_comments->toPlainText()));
        }
    });
    connect(m_completed, &QCheckBox::clicked, this, [this](bool on) { m_model.setCompleted(on); });
    connect(save, &QPushButton::clicked, this, [this] { run([this] { m_model.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { run([this] { m_model.cancel(); }); });
    refresh();
}

// Brings the model up to date with the boxes without waiting for them to be left. The date and
// time are read only while they can be edited, so a disabled pair leaves the model's values as
// they are. Comments and the completed mark are not read here, since their own handlers pass on
// each change.
void TicklerAddEditView::takeBoxes() {
    if (m_model.dueEnabled()) {
        m_model.setDate(core::typedDate(*m_date));
        m_model.setTimeText(stdText(m_time->text()));
    }
    (void)m_model.setCustnum(typedNumber(*m_custnum));
    (void)m_model.setOrdernum(typedNumber(*m_ordernum));
    (void)m_model.setPaynum(typedNumber(*m_paynum));
}

// The boxes are taken first so that the action works on what the screen shows.
void TicklerAddEditView::run(const std::function<void()>& action) {
    takeBoxes();
    command(action);
    // The action may have closed the screen, and then there is no focus to place. A focus value
    // other than Comments or Time leaves the focus where it is.
    if (isVisible()) {
        if (m_model.focus() == TicklerAddEdit::Focus::Comments) {
            m_comments->setFocus(Qt::OtherFocusReason);
        } else if (m_model.focus() == TicklerAddEdit::Focus::Time) {
            m_time->setFocus(Qt::OtherFocusReason);
        }
    }
}

// Closing the window is a cancel, and through run() the model has the latest typed values when
// cancel() is called.
void TicklerAddEditView::reject() {
    run([this] { m_model.cancel(); });
}

void TicklerAddEditView::refresh() {
    m_filling = true;
    core::showDate(m_date, m_model.date());
    showText(*m_time, m_model.timeText());
    // setPlainText() sends the cursor to the start and clears the undo history, so the text is
    // replaced only when it really differs.
    if (stdText(m_comments->toPlainText()) != m_model.comments()) {
        m_comments->setPlainText(qtText(m_model.comments()));
    }
    {
        const QSignalBlocker block(m_completed);
        m_completed->setChecked(m_model.completed());
    }
    // A number of 0 is shown as 0, so a box the user has emptied reads 0 after the next refresh.
    showText(*m_custnum, std::to_string(m_model.custnum()));
    showText(*m_ordernum, std::to_string(m_model.ordernum()));
    showText(*m_paynum, std::to_string(m_model.paynum()));
    // These calls stay inside the m_filling stretch because disabling a focused box can raise its
    // editingFinished.
    m_date->setEnabled(m_model.dueEnabled());
    m_pickDate->setEnabled(m_model.dueEnabled());
    m_time->setEnabled(m_model.dueEnabled());
    m_completed->setEnabled(m_model.completedEnabled());
    m_filling = false;
}

// --- the snooze screen -----------------------------------------------------------------------

TicklerSnoozeView::TicklerSnoozeView(TicklerSnooze& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kSnoozeCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption(this, "lblTitle", kSnoozeTitle.data()));

    auto* due = new QGroupBox(QStringLiteral("Select Snooze Date and/or Time"), this);
    due->setObjectName("grpSnoozeDate");
    auto* dueRow = new QHBoxLayout(due);
    m_date = core::dateBox(due, "txtSnoozeDate");
    QPushButton* pick = button(due, "cmdSnoozeDate", QStringLiteral("Snooze Date"));
    m_time = timeBox(due, "txtSnoozeTime");
    dueRow->addWidget(m_date);
    dueRow->addWidget(pick);
    dueRow->addWidget(caption(due, "lblSnoozeTime", "Snooze Time", m_time));
    dueRow->addWidget(m_time);
    layout->addWidget(due);
    layout->addWidget(caption(this, "lblOr", "OR"));

    auto* counters = new QGroupBox(QStringLiteral("Select Days/Hours In Future"), this);
    counters->setObjectName("grpCounters");
    auto* counterRow = new QHBoxLayout(counters);
    m_days = new QSpinBox(counters);
    m_days->setObjectName("spnDays");
    // The spin boxes hold their values within these ranges, so setValue() in refresh() cannot show
    // a number above the limit.
    m_days->setRange(0, kMaxSnoozeDays);
    m_hours = new QSpinBox(counters);
    m_hours->setObjectName("spnHours");
    m_hours->setRange(0, kMaxSnoozeHours);
    counterRow->addWidget(caption(counters, "lblDays", "Days", m_days));
    counterRow->addWidget(m_days);
    counterRow->addWidget(caption(counters, "lblHours", "Hours ", m_hours));
    counterRow->addWidget(m_hours);
    layout->addWidget(counters);

    auto* buttons = new QHBoxLayout;
    QPushButton* save = button(this, "cmdSave", QStringLiteral("Save"));
    QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("Cancel"));
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(pick, &QPushButton::clicked, this, [this] {
        // The model gets the typed date before the picker command runs, so pickDate() works from
        // what is on the screen.
        takeDate();
        command([this] { m_model.pickDate(); });
    });
    connect(m_date, &QLineEdit::editingFinished, this, [this] {
        if (!m_filling) {
            takeDate();
        }
    });
    connect(m_time, &QLineEdit::editingFinished, this, [this] {
        if (m_filling) {
            return;
        }
        m_model.setTimeText(stdText(m_time->text()));
        // As on the edit screen, a refused time takes the focus back, and the refresh follows
        // whether or not the time was accepted.
        if (!m_model.leaveTime()) {
            m_time->setFocus(Qt::OtherFocusReason);
        }
        refresh();
    });
    // valueChanged is also raised by setValue(), so the m_filling test keeps a refresh from
    // sending the number back to the model.
    connect(m_days, &QSpinBox::valueChanged, this, [this](int days) {
        if (!m_filling) {
            (void)m_model.setDays(days);
        }
    });
    connect(m_hours, &QSpinBox::valueChanged, this, [this](int hours) {
        if (!m_filling) {
            (void)m_model.setHours(hours);
        }
    });
    // Date and time are read again because a time with places still blank has raised no
    // editingFinished. Days and hours need no such step, as valueChanged has already passed them
    // on.
    connect(save, &QPushButton::clicked, this, [this] {
        takeDate();
        m_model.setTimeText(stdText(m_time->text()));
        command([this] { m_model.save(); });
    });
    // Cancel leaves the boxes unread, unlike the edit screen, where run() takes them first.
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
}

void TicklerSnoozeView::takeDate() {
    m_model.setDate(core::typedDate(*m_date));
}

// Closing the window calls closeBox() and not cancel(), so the model can tell the two ways out
// apart.
void TicklerSnoozeView::reject() {
    command([this] { m_model.closeBox(); });
}

// Both spin boxes and both text boxes are written under m_filling, as setting a spin box to a new
// value raises its signal at once.
void TicklerSnoozeView::refresh() {
    m_filling = true;
    core::showDate(m_date, m_model.date());
    showText(*m_time, m_model.timeText());
    m_days->setValue(m_model.days());
    m_hours->setValue(m_model.hours());
    m_filling = false;
}

// Each call names the model type first and then the view whose constructor takes that model by
// reference. A new tickler screen needs its own pair here.
void registerTicklerViews(platform::QtScreens& screens) {
    screens.addView<TicklerList, TicklerListView>();
    screens.addView<TicklerAddEdit, TicklerAddEditView>();
    screens.addView<TicklerSnooze, TicklerSnoozeView>();
}

}  // namespace quorvane::marketing
