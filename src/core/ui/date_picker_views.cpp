/*
 * Builds the widgets of the single-date picker and of the range dialogs and wires them to their
 * models. A user's change goes to the model first, and the view then shows what the model has made
 * of it. In the picker, the spinners, the date box and the plus and minus keys end in refresh(),
 * which rewrites the fields from the model. OK, Cancel and the buttons of the range dialogs end in
 * FormView's afterCommand() instead. Both views turn reject() into the model's cancel() while the
 * model is still open.
 */
#include "core/ui/date_picker_views.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::core {

using platform::addButtonRow;
using platform::qtText;
using platform::stdText;

namespace {

// The range has to be set before a value is shown, because QSpinBox::setValue() clamps silently:
// with 1 to 12, a 13 would show as 12.
QSpinBox* spinner(QWidget* parent, const char* name, int minimum, int maximum) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    spin->setSingleStep(1);
    return spin;
}

// Without a focus policy the line is skipped by Tab and by mouse clicks, so its text changes only
// when refresh() sets it.
QLineEdit* readOnlyLine(QWidget* parent, const char* name) {
    auto* line = new QLineEdit(parent);
    line->setObjectName(name);
    line->setReadOnly(true);
    line->setFocusPolicy(Qt::NoFocus);
    return line;
}

/// The object names of the preset buttons, in the order of kDatePresets.
constexpr const char* kPresetNames[] = {
    "optAll",         "optToday",       "optYesterday",   "optMonthToDate",
    "optLastMonth",   "optLast3Months", "optLast6Months", "optThisQuarter",
    "optLastQuarter", "optYearToDate",  "optLastYear",    "optCustom",
};

}  // namespace

// --- the date picker ----------------------------------------------------------------------

DateseltView::DateseltView(DateseltForm& model, QWidget* parent)
    : FormView(model, parent), m_picker(model) {
    setWindowTitle(kDateseltTitle);
    platform::useTitleStripWithoutCloseBox(*this);

    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(kDateseltFrame, this);
    frame->setObjectName("grpChooseDate");
    auto* grid = new QGridLayout(frame);
    m_month = spinner(frame, "spnMonth", 1, 12);
    m_day = spinner(frame, "spnDay", 1, 31);
    m_year = spinner(frame, "spnYear", DateseltForm::kMinYear, DateseltForm::kMaxYear);
    // The order of this table is the order of the columns: Month in 0, Day in 1, Year in 2. The
    // date box below spans three columns, so a fourth entry would need a wider span.
    const std::pair<const char*, QSpinBox*> spinners[] = {
        {"Month", m_month}, {"Day", m_day}, {"Year", m_year}};
    int column = 0;
    for (const auto& [caption, spin] : spinners) {
        auto* label = new QLabel(caption, frame);
        label->setBuddy(spin);
        grid->addWidget(label, 0, column);
        grid->addWidget(spin, 1, column);
        ++column;
    }
    m_date = dateBox(frame, "txtDate");
    grid->addWidget(m_date, 2, 0, 1, 3);
    layout->addWidget(frame);

    m_words = readOnlyLine(this, "txtDateWords");
    m_weekday = readOnlyLine(this, "txtWeekday");
    layout->addWidget(m_words);
    layout->addWidget(m_weekday);

    auto* plusNote = new QLabel(kDateseltPlusNote, this);
    plusNote->setObjectName("lblPlus");
    auto* minusNote = new QLabel(kDateseltMinusNote, this);
    minusNote->setObjectName("lblMinus");
    layout->addWidget(plusNote);
    layout->addWidget(minusNote);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOk");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);

    // The whole view is refreshed and not just this spinner, since the date box, the words and the
    // weekday depend on the month as well.
    connect(m_month, &QSpinBox::valueChanged, this, [this](int value) {
        m_picker.setMonth(value);
        refresh();
    });
    connect(m_day, &QSpinBox::valueChanged, this, [this](int value) {
        m_picker.setDay(value);
        refresh();
    });
    connect(m_year, &QSpinBox::valueChanged, this, [this](int value) {
        m_picker.setYear(value);
        refresh();
    });
    // The answer of typeDate() is not needed: whether or not the text was taken, refresh() shows
    // the model's working date in the box again.
    connect(m_date, &QLineEdit::editingFinished, this, [this] {
        (void)m_picker.typeDate(stdText(m_date->text()));
        refresh();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        // The model is told first, so that afterCommand() meets the state the command has left.
        m_picker.ok();
        afterCommand();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_picker.cancel();
        afterCommand();
    });

    setTabOrder(m_month, m_day);
    setTabOrder(m_day, m_year);
    setTabOrder(m_year, m_date);
    setTabOrder(m_date, ok);
    setTabOrder(ok, cancel);
    // "+" and "-" step the date from whichever control has the focus, and only while the
    // picker is open: the filters go with the widgets.
    installEventFilter(this);
    // The search goes down the whole tree, so it also reaches the spinners inside the frame. It
    // has to come after the last widget is made, as a later one would get no filter.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    m_month->setFocus();
}

// The blockers last to the end of the method. Without them m_month->setValue() would emit
// valueChanged, whose handler calls setMonth() and refresh() again while the day and year spinners
// still show the old date. The date box has no blocker because text set from code does not raise
// editingFinished, the one signal connected to it.
void DateseltView::refresh() {
    const QSignalBlocker month(m_month);
    const QSignalBlocker day(m_day);
    const QSignalBlocker year(m_year);
    m_month->setValue(m_picker.month());
    m_day->setValue(m_picker.day());
    m_year->setValue(m_picker.year());
    showDate(m_date, m_picker.workingDate());
    m_words->setText(qtText(m_picker.dateInWords()));
    m_weekday->setText(qtText(m_picker.weekdayName()));
}

bool DateseltView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Either test is enough: the key code or the text the key produces. Modifiers and
        // auto-repeat are not looked at, so holding the key down keeps stepping.
        if (key->key() == Qt::Key_Plus || key->text() == "+") {
            m_picker.plusKey();
            refresh();
            // Swallows the key, so that the sign is not typed into the date box as well.
            return true;
        }
        if (key->key() == Qt::Key_Minus || key->text() == "-") {
            m_picker.minusKey();
            refresh();
            return true;
        }
    }
    return FormView::eventFilter(watched, event);
}

void DateseltView::reject() {
    // Escape answers as Cancel does, so the caller's date is left as it was.
    if (!m_picker.closed()) {
        // A picker that is already closed gets no second answer; the base class is called in both
        // cases.
        m_picker.cancel();
    }
    FormView::reject();
}

// --- the range dialogs --------------------------------------------------------------------

DateRangeView::DateRangeView(DateRangeForm& model, QWidget* parent)
    : FormView(model, parent), m_range(model) {
    setWindowTitle(kDateRangeTitle);

    auto* layout = new QVBoxLayout(this);
    m_presets = new QButtonGroup(this);
    m_presets->setExclusive(true);
    auto* presetGrid = new QGridLayout;
    // One index ties the button together: it picks the object name, the preset and its caption,
    // and becomes the button's id. kPresetNames needs an entry for each preset in the same order,
    // because the loop runs to the size of kDatePresets alone.
    for (size_t i = 0; i < kDatePresets.size(); ++i) {
        QPushButton* button =
            platform::button(this, kPresetNames[i], presetCaption(kDatePresets[i]));
        button->setCheckable(true);
        m_presets->addButton(button, static_cast<int>(i));
        // Fills the grid down the columns, six buttons to each: index 4 lands in row 4, column 0,
        // and index 7 (optThisQuarter) in row 1, column 1.
        presetGrid->addWidget(button, static_cast<int>(i % 6), static_cast<int>(i / 6));
    }
    layout->addLayout(presetGrid);
    // idClicked answers clicks and not setChecked(), so marking the initial preset below does not
    // run choosePreset().
    connect(m_presets, &QButtonGroup::idClicked, this, [this](int id) {
        m_range.choosePreset(kDatePresets[static_cast<size_t>(id)]);
        afterCommand();
    });

    auto* frame = new QGroupBox(kDateRangeFrame, this);
    frame->setObjectName("grpCustomRange");
    auto* grid = new QGridLayout(frame);
    m_begdate = dateBox(frame, "txtBegdate");
    m_enddate = dateBox(frame, "txtEnddate");
    QPushButton* start = platform::button(frame, "cmdStartDate", kStartDateCaption);
    QPushButton* end = platform::button(frame, "cmdEndDate", kEndDateCaption);
    grid->addWidget(start, 0, 0);
    grid->addWidget(m_begdate, 0, 1);
    grid->addWidget(end, 1, 0);
    grid->addWidget(m_enddate, 1, 1);
    layout->addWidget(frame);

    // The pictures of the two buttons are not shipped: the platform's icons stand in.
    QPushButton* save = platform::button(this, "cmdSave", QString(), kSaveStatus);
    save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // The button has an icon and no text, so this name is what a screen reader can announce.
    save->setAccessibleName("Save");
    QPushButton* cancel = platform::button(this, "cmdCancel", QString(), kCloseStatus);
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cancel->setAccessibleName("Cancel");
    addButtonRow(*layout, {save, cancel});

    // The flag tells typed() which end of the range the box holds: true for the begin date, false
    // for the end date.
    connect(m_begdate, &QLineEdit::editingFinished, this, [this] { typed(m_begdate, true); });
    connect(m_enddate, &QLineEdit::editingFinished, this, [this] { typed(m_enddate, false); });
    connect(start, &QPushButton::clicked, this, [this] {
        m_range.startDate();
        afterCommand();
    });
    connect(end, &QPushButton::clicked, this, [this] {
        m_range.endDate();
        afterCommand();
    });
    connect(save, &QPushButton::clicked, this, [this] {
        m_range.save();
        afterCommand();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_range.cancel();
        afterCommand();
    });

    // Marks the preset the model starts with; without one, no button is pressed here. refresh()
    // does not come back to this, so it leaves the pressed button as it is.
    if (std::optional<DatePreset> selected = m_range.selectedPreset()) {
        for (size_t i = 0; i < kDatePresets.size(); ++i) {
            if (kDatePresets[i] == *selected) {
                m_presets->button(static_cast<int>(i))->setChecked(true);
                m_presets->button(static_cast<int>(i))->setFocus();
            }
        }
    }
}

void DateRangeView::refresh() {
    showDate(m_begdate, m_range.begdate());
    showDate(m_enddate, m_range.enddate());
}

void DateRangeView::typed(QLineEdit* box, bool begin) {
    if (core::typeRangeDate(m_range, *box, begin)) {
        afterCommand();
    }
}

void DateRangeView::reject() {
    // The close box and Escape leave as Cancel does.
    if (!m_range.closed()) {
        m_range.cancel();
    }
    FormView::reject();
}

// --- registration -------------------------------------------------------------------------

void registerDatePickerViews(platform::QtScreens& screens) {
    screens.addView<DateseltForm, DateseltView>();
    screens.addView<DaterngeForm, DateRangeView>();
    // Shares its view with the dialog above. DateRangeView takes a DateRangeForm, so both models
    // have to be usable as one.
    screens.addView<DateRangeSelectionForm, DateRangeView>();
}

}  // namespace quorvane::core
