/*
 * Holds three report forms, SoundScan, Items Sold Month-to-Month and Month End, with the helpers
 * that build their common parts. Each constructor embeds a report frame, adds its own controls to
 * the frame's body, connects them and ends with refresh. User input reaches the model through
 * command or connectCommand, and refresh reads the model back into the widgets. So the widgets
 * must exist before refresh runs, and the values refresh writes must not be taken for user input.
 */
#include "reports/operations/ui/operations_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/report_frame_widget.h"

namespace quorvane::reports::operations {

using platform::qtText;

namespace {

/// The frame embedded in `view`, its commands run through the view.
frame::ReportFrameWidget* addFrame(platform::FormView& view, frame::ReportScreen& model,
                                   std::string_view title, bool dates,
                                   const std::function<void(const std::function<void()>&)>& command) {
    view.setWindowTitle(qtText(title));
    // Constructing the layout with the view as parent installs it as the view's top-level layout.
    // A widget can have just one, so a view calls this helper once and puts its further controls
    // into the frame's body.
    auto* layout = new QVBoxLayout(&view);
    auto* made = new frame::ReportFrameWidget(model, command, {.heading = title, .dates = dates},
                                              &view);
    layout->addWidget(made);
    return made;
}

/// "All Source Keys" and "Select Source Keys" in one row of the frame's body.
void addKeyRow(frame::ReportFrameWidget& frame, QWidget* parent, QCheckBox*& allKeys,
               QPushButton*& selectKeys) {
    // The new widgets are handed back through the reference parameters, which sets the caller's
    // members. Connecting them is left to the caller, because SoundScanView and MonthEndView bind
    // them to different model types.
    allKeys = platform::namedCheckBox(parent, "chkAllKeys", "All Source Keys");
    selectKeys = platform::button(parent, "cmdSelectKeys", QStringLiteral("Select Source Keys"));
    auto* row = new QHBoxLayout;
    row->addWidget(allKeys);
    row->addWidget(selectKeys);
    row->addStretch();
    frame.body()->addLayout(row);
}

// Fills the list in the order month_arr() gives. Qt makes the first entry current as soon as it is
// added, which emits a change signal, so callers connect their slots only after this returns;
// otherwise building the list would overwrite the model's month.
QComboBox* monthList(QWidget* parent, const char* name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    for (std::string_view month : month_arr()) {
        list->addItem(qtText(month));
    }
    return list;
}

QSpinBox* yearSpinner(QWidget* parent, const char* name) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    // A new QSpinBox runs from 0 to 99 and starts at 0, so this range moves its value to 1900. As
    // with the month lists, that change comes before a slot is connected and does not reach the
    // model.
    spin->setRange(1900, 9999);
    return spin;
}

}  // namespace

// --- SoundScan -----------------------------------------------------------------------------

SoundScanView::SoundScanView(SoundScanScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    m_frame = addFrame(*this, model, "SoundScan Report", true,
                       [this](const std::function<void()>& run) { command(run); });
    m_frame->body()->addWidget(
        new QLabel(QStringLiteral("Report for Previous Week - (Monday through Sunday)"), this));
    m_folder = new QLineEdit(this);
    m_folder->setObjectName("txtExportFolder");
    // The user cannot type a path here; the text comes from the model's exportFolder() in refresh,
    // and the button beside the box runs selectDirectory.
    m_folder->setReadOnly(true);
    m_selectDirectory =
        platform::button(this, "cmdSelectDirectory", QStringLiteral("Select Directory"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral(" Export File Location: "), this));
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_selectDirectory);
    m_frame->body()->addLayout(folderRow);
    addKeyRow(*m_frame, this, m_allKeys, m_selectKeys);
    auto* exportButton = platform::button(this, "cmdExport", QStringLiteral("Export"));
    m_frame->body()->addWidget(exportButton);
    // One Export button takes the place of Preview and Print.
    m_frame->previewButton()->hide();
    m_frame->printButton()->hide();
    connect(m_allKeys, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setAllKeys(on); }); });
    connectCommand(m_selectKeys, m_model, &SoundScanScreen::selectSourceKeys);
    connectCommand(m_selectDirectory, m_model, &SoundScanScreen::selectDirectory);
    connectCommand(exportButton, m_model, &SoundScanScreen::exportFile);
    refresh();
}

void SoundScanView::refresh() {
    m_frame->refresh();
    m_folder->setText(qtText(m_model.exportFolder()));
    platform::setCheckedQuietly(*m_allKeys, m_model.allKeys());
    m_selectKeys->setEnabled(m_model.selectKeysEnabled());
    // Focus moves only when the model asks for it. An unconditional setFocus would pull the user
    // away from the control in use at each refresh.
    if (m_model.focusOnSelectDirectory()) {
        m_selectDirectory->setFocus();
    }
}

// --- Items Sold Month-to-Month -----------------------------------------------------------

ItemsSoldAnalysisView::ItemsSoldAnalysisView(ItemsSoldAnalysisScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    // Passes false for dates: on this form the range comes from the month lists and year spinners
    // built below.
    m_frame = addFrame(*this, model, "Items Sold Month-to-Month Analysis", false,
                       [this](const std::function<void()>& run) { command(run); });
    m_frame->body()->addWidget(new QLabel(QStringLiteral("Set Date Range"), this));
    m_startMonth = monthList(this, "cboStartMonth");
    m_startYear = yearSpinner(this, "spnStartYear");
    m_stopMonth = monthList(this, "cboStopMonth");
    m_stopYear = yearSpinner(this, "spnStopYear");
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("Start"), this));
    range->addWidget(m_startMonth);
    range->addWidget(m_startYear);
    range->addWidget(new QLabel(QStringLiteral("Stop"), this));
    range->addWidget(m_stopMonth);
    range->addWidget(m_stopYear);
    range->addStretch();
    m_frame->body()->addLayout(range);
    m_allSkus = platform::namedCheckBox(this, "chkAllSkus", "All SKUs");
    m_selectSkus = platform::button(this, "cmdSelectSkus", QStringLiteral("Select SKU(s)"));
    auto* skus = new QHBoxLayout;
    skus->addWidget(m_allSkus);
    skus->addWidget(m_selectSkus);
    skus->addStretch();
    m_frame->body()->addLayout(skus);
    m_frame->body()->addWidget(new QLabel(qtText(kItemsSoldLabel), this));
    // Takes a pointer to one of the model's string members and returns a slot that stores the
    // chosen text there, so both month lists share one piece of code. The inner lambda holds its
    // own copy of text, as the signal's argument is only a reference.
    const auto monthChosen = [this](std::string ItemsSoldAnalysisScreen::*month) {
        return [this, month](const QString& text) {
            command([this, month, text] { m_model.*month = text.toStdString(); });
        };
    };
    connect(m_startMonth, &QComboBox::currentTextChanged, this,
            monthChosen(&ItemsSoldAnalysisScreen::c_start_month));
    connect(m_stopMonth, &QComboBox::currentTextChanged, this,
            monthChosen(&ItemsSoldAnalysisScreen::c_stop_month));
    // Unlike clicked, valueChanged and currentTextChanged also fire when code sets the value. That
    // is why refresh blocks these four widgets before it writes to them.
    connect(m_startYear, &QSpinBox::valueChanged, this,
            [this](int year) { command([this, year] { m_model.n_start_year = year; }); });
    connect(m_stopYear, &QSpinBox::valueChanged, this,
            [this](int year) { command([this, year] { m_model.n_stop_year = year; }); });
    connect(m_allSkus, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setAllSkus(on); }); });
    connectCommand(m_selectSkus, m_model, &ItemsSoldAnalysisScreen::selectSkus);
    refresh();
}

void ItemsSoldAnalysisView::refresh() {
    m_frame->refresh();
    // Without the blockers, each value shown below could call command again in the middle of a
    // refresh. For example, moving the start spinner from 1900 to 2024 would send 2024 straight
    // back to n_start_year. They are scoped objects, so signals resume when the function returns.
    // They must stand before the first setter.
    const QSignalBlocker blockStart(m_startMonth);
    const QSignalBlocker blockStop(m_stopMonth);
    const QSignalBlocker blockStartYear(m_startYear);
    const QSignalBlocker blockStopYear(m_stopYear);
    // The lists are not editable, so a month text that matches no entry leaves the current
    // selection as it was.
    m_startMonth->setCurrentText(qtText(m_model.c_start_month));
    m_stopMonth->setCurrentText(qtText(m_model.c_stop_month));
    // QSpinBox clamps to its range: a model year of 0 is displayed as 1900, and with signals
    // blocked the model still holds 0.
    m_startYear->setValue(m_model.n_start_year);
    m_stopYear->setValue(m_model.n_stop_year);
    platform::setCheckedQuietly(*m_allSkus, m_model.allSkus());
    m_selectSkus->setEnabled(m_model.selectSkusEnabled());
}

// --- Month End -----------------------------------------------------------------------------

MonthEndView::MonthEndView(MonthEndScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this, model.showsTitle());
    m_frame = addFrame(*this, model, "Month End Reports", true,
                       [this](const std::function<void()>& run) { command(run); });
    m_frame->body()->addWidget(new QLabel(QStringLiteral("Settled Date"), this));
    // Each row gives an object name and a caption, and the row number matters. Rows 0 to 4 are
    // cast to MonthEndReport, so they must keep the order of its values; row 5 is the income
    // report, which has its own setter and getter in the model. A new row also needs a larger
    // m_reports and new loop bounds.
    static const char* const kReportBoxes[6][2] = {
        {"chkCalChecks", "California Check Orders Report"},
        {"chkCalCreditCards", "California Credit Card Orders Report"},
        {"chkOutCalChecks", "Out of California Check Orders Report"},
        {"chkOutCalCreditCards", "Out of California Credit Card Orders Report"},
        {"chkConsolidated", "Consolidated Report"},
        {"chkIncome", "Income Report"}};
    for (int i = 0; i < 6; ++i) {
        m_reports[i] = platform::namedCheckBox(this, kReportBoxes[i][0], kReportBoxes[i][1]);
        m_frame->body()->addWidget(m_reports[i]);
        connect(m_reports[i], &QCheckBox::clicked, this, [this, i](bool on) {
            command([this, i, on] {
                // Clicking chkOutCalChecks arrives with i = 2 and sets the MonthEndReport of value
                // 2; clicking chkIncome arrives with i = 5 and calls setIncome instead.
                if (i == 5) {
                    m_model.setIncome(on);
                } else {
                    m_model.setReportOn(static_cast<MonthEndReport>(i), on);
                }
            });
        });
    }
    static const char* const kSourceOptions[4][2] = {
        {"optSourceType1", "Wholesale Sources Only"},
        {"optSourceType2", "Non-Wholesale Sources Only"},
        {"optSourceType3", "Drop Ship Sources Only"},
        {"optSourceType4", "All Source Types"}};
    auto* sources = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_sources[i] = platform::namedOptionButton(this, kSourceOptions[i][0], kSourceOptions[i][1]);
        sources->addWidget(m_sources[i]);
        // The model numbers the source filter from 1, while the array starts at 0: optSourceType3
        // has i = 2 and stores 3. The comparison in refresh adds the same 1.
        connect(m_sources[i], &QRadioButton::clicked, this,
                [this, i] { command([this, i] { m_model.setSourceFilter(i + 1); }); });
    }
    m_frame->body()->addLayout(sources);
    addKeyRow(*m_frame, this, m_allKeys, m_selectKeys);
    connect(m_allKeys, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setAllKeys(on); }); });
    connectCommand(m_selectKeys, m_model, &MonthEndScreen::selectSourceKeys);
    refresh();
}

void MonthEndView::refresh() {
    m_frame->refresh();
    // Stops before index 5 because that box is not a MonthEndReport; its state comes from income()
    // below, matching the split in the click handler.
    for (int i = 0; i < 5; ++i) {
        platform::setCheckedQuietly(*m_reports[i], m_model.reportOn(static_cast<MonthEndReport>(i)));
    }
    platform::setCheckedQuietly(*m_reports[5], m_model.income());
    for (int i = 0; i < 4; ++i) {
        // With sourceFilter() at 3, only i = 2 compares equal, so optSourceType3 is the one set. A
        // value outside 1 to 4 matches none of the buttons.
        platform::setCheckedQuietly(*m_sources[i], m_model.sourceFilter() == i + 1);
    }
    platform::setCheckedQuietly(*m_allKeys, m_model.allKeys());
    m_selectKeys->setEnabled(m_model.selectKeysEnabled());
}

// Pairs each screen type with the view that displays it. A further view in this group needs its
// own line here.
void registerOperationsViews(platform::QtScreens& screens) {
    screens.addView<SoundScanScreen, SoundScanView>();
    screens.addView<ItemsSoldAnalysisScreen, ItemsSoldAnalysisView>();
    screens.addView<MonthEndScreen, MonthEndView>();
}

}  // namespace quorvane::reports::operations
