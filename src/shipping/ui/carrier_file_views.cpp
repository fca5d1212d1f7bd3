/*
 * Builds the screen for creating carrier shipping files and keeps its controls in step with a
 * ShipFilesScreen model. A control's signal hands a closure to command(), the closure calls the
 * model, and refresh() copies the model's state back into the controls. The view keeps no choices
 * of its own: paths, dates and enabled states are read from the model. The m_filling flag marks
 * the time when refresh(), not the user, is changing a check box. The constructor must create the
 * controls before it calls refresh(), which uses them without a null check.
 */
#include "shipping/ui/carrier_file_views.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::shipping {

using platform::qtText;
using platform::showText;
using platform::stdText;

// The model is held by reference and the signal handlers use it for as long as the view lives, so
// it must outlive the view.
ShipFilesView::ShipFilesView(ShipFilesScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this, false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kShipFilesHeading)));

    auto* carriers = new QGroupBox(qtText(kShipCompanyLabel), this);
    carriers->setObjectName("grpShipcomp");
    auto* carrierRow = new QHBoxLayout(carriers);
    // The helper captures the constructor's locals by reference and is used only here, while the
    // handler it connects lives on and so copies choice. It listens to clicked, which Qt emits for
    // a user's click but not for setChecked(), so refresh() can set the radio buttons without
    // calling chooseCarrier().
    const auto option = [&](const char* name, std::string_view caption, CarrierChoice choice) {
        auto* radio = new QRadioButton(qtText(caption), carriers);
        radio->setObjectName(name);
        carrierRow->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this,
                [this, choice] { command([this, choice] { m_model.chooseCarrier(choice); }); });
        return radio;
    };
    // All four buttons have the group box as parent, which makes them mutually exclusive in Qt
    // without a QButtonGroup.
    m_fedexGround = option("optFedexGround", kFedExGroundCaption, CarrierChoice::FedExGround);
    m_ups = option("optUpsWorldShip", kUpsWorldShipCaption, CarrierChoice::UpsWorldShip);
    m_powerShip =
        option("optFedexPowerShip", kFedExPowerShipCaption, CarrierChoice::FedExPowerShip);
    m_all = option("optAll", kAllCarriersCaption, CarrierChoice::All);
    layout->addWidget(carriers);

    auto* paths = new QGridLayout;
    QPushButton* saveDbf =
        platform::button(this, QStringLiteral("cmdSaveDbf"), QStringLiteral("Save DBF Export As:"));
    auto* fileLabel = new QLabel(qtText(kExportFileLabel), this);
    m_expfilename = platform::displayBox(this, "txtExpfilename");
    fileLabel->setBuddy(m_expfilename);
    paths->addWidget(fileLabel, 0, 0, 1, 2);
    paths->addWidget(saveDbf, 1, 0);
    paths->addWidget(m_expfilename, 1, 1);
    m_createCsv = new QCheckBox(QStringLiteral("Create CSV file"), this);
    m_createCsv->setObjectName("chkCsvFile");
    m_saveCsv =
        platform::button(this, QStringLiteral("cmdSaveCsv"), QStringLiteral("Save CSV Export As:"));
    m_expcsvfile = platform::displayBox(this, "txtExpcsvfile");
    paths->addWidget(m_createCsv, 2, 0);
    paths->addWidget(m_saveCsv, 3, 0);
    paths->addWidget(m_expcsvfile, 3, 1);
    layout->addLayout(paths);

    m_exportAll = new QCheckBox(QStringLiteral("Export ALL orders not shipped"), this);
    m_exportAll->setObjectName("chkExportAll");
    layout->addWidget(m_exportAll);

    auto* range = new QGroupBox(qtText(kDateRangeLabel), this);
    range->setObjectName("grpDateRange");
    auto* rangeGrid = new QGridLayout(range);
    rangeGrid->addWidget(new QLabel(QStringLiteral("Set Date Range"), range), 0, 0);
    m_dateRange = new QComboBox(range);
    m_dateRange->setObjectName("cboDateRange");
    // The item texts double as keys: refresh() looks up state.daterange among them, and a choice
    // is sent to the model as the text, not the index.
    for (const std::string& name : ShipFilesScreen::dateRangeNames()) {
        m_dateRange->addItem(qtText(name));
    }
    rangeGrid->addWidget(m_dateRange, 0, 1);
    m_startButton =
        platform::button(range, QStringLiteral("cmdStartDate"), QStringLiteral("Start Date"));
    m_endButton = platform::button(range, QStringLiteral("cmdEndDate"), QStringLiteral("End Date"));
    m_startdate = core::dateBox(range, "txtStartdate");
    m_enddate = core::dateBox(range, "txtEnddate");
    rangeGrid->addWidget(m_startButton, 1, 0);
    rangeGrid->addWidget(m_startdate, 1, 1);
    rangeGrid->addWidget(m_endButton, 2, 0);
    rangeGrid->addWidget(m_enddate, 2, 1);
    layout->addWidget(range);

    m_makeTest = new QCheckBox(QStringLiteral("Make Test Text File"), this);
    m_makeTest->setObjectName("chkMakeTxtFile");
    m_makeTest->setStatusTip(qtText(kTestFileStatus));
    m_makeTest->setToolTip(qtText(kTestFileStatus));
    layout->addWidget(m_makeTest);

    QPushButton* exportButton = platform::button(this, QStringLiteral("cmdExport"),
                                                 QStringLiteral("&Export"), qtText(kExportStatus));
    QPushButton* exit =
        platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, kCloseStatus);
    platform::addButtonRow(*layout, {exportButton, exit});
    platform::addStatusBar(*layout, this);
    // Each date box comes before its button here, although the grid places the button to the left,
    // so the keyboard reaches typing first and picking second.
    platform::chainTabOrder({m_fedexGround, m_ups, m_powerShip, m_all, saveDbf, m_createCsv,
                             m_saveCsv, m_exportAll, m_dateRange, m_startdate, m_startButton,
                             m_enddate, m_endButton, m_makeTest, exportButton, exit});

    connect(saveDbf, &QPushButton::clicked, this,
            [this] { command([this] { m_model.saveDbfAs(); }); });
    connect(m_saveCsv, &QPushButton::clicked, this,
            [this] { command([this] { m_model.saveCsvAs(); }); });
    // A check box emits toggled for setChecked() as well as for a click. Without the m_filling
    // test, refresh() would send the model's own value back to it as a new command.
    connect(m_createCsv, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            command([this, on] { m_model.setCreateCsv(on); });
        }
    });
    connect(m_exportAll, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            command([this, on] { m_model.setExportAll(on); });
        }
    });
    connect(m_makeTest, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            command([this, on] { m_model.setMakeTestFile(on); });
        }
    });
    // Qt emits activated only for a choice made by the user, so the setCurrentIndex() in refresh()
    // does not come back here and no m_filling test is needed.
    connect(m_dateRange, &QComboBox::activated, this, [this](int index) {
        const std::string name = stdText(m_dateRange->itemText(index));
        command([this, name] { m_model.chooseDateRange(name); });
    });
    // Qt emits editingFinished on Enter and on loss of focus, even when nothing was typed.
    // Comparing with the date as the model formats it lets the user tab through the box without
    // starting a command.
    connect(m_startdate, &QLineEdit::editingFinished, this, [this] {
        const std::string text = stdText(m_startdate->text());
        if (text != m_model.state().startdate.toMdy()) {
            command([this, text] { (void)m_model.typeStartDate(text); });
        }
    });
    connect(m_enddate, &QLineEdit::editingFinished, this, [this] {
        const std::string text = stdText(m_enddate->text());
        if (text != m_model.state().enddate.toMdy()) {
            command([this, text] { (void)m_model.typeEndDate(text); });
        }
    });
    connect(m_startButton, &QPushButton::clicked, this,
            [this] { command([this] { m_model.pickStartDate(); }); });
    connect(m_endButton, &QPushButton::clicked, this,
            [this] { command([this] { m_model.pickEndDate(); }); });
    connect(exportButton, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exportNames(); }); });
    connect(exit, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exitScreen(); }); });
    // The handlers are already connected at this point, so this first fill depends on m_filling to
    // keep the check boxes quiet.
    refresh();
    exportButton->setFocus();
}

// The flag is set first and cleared last, with no return in between. An early exit added here
// would leave it set, and the three check boxes would then stop reaching the model.
void ShipFilesView::refresh() {
    m_filling = true;
    const ShipFilesState& state = m_model.state();
    const CarrierChoice choice = m_model.choice();
    // Qt ignores setChecked(false) on the checked button of an exclusive group, so the one call
    // that passes true does the work. Going from All to UpsWorldShip, the first call changes
    // nothing, the second checks m_ups and thereby unchecks m_all, and the last two change
    // nothing.
    m_fedexGround->setChecked(choice == CarrierChoice::FedExGround);
    m_ups->setChecked(choice == CarrierChoice::UpsWorldShip);
    m_powerShip->setChecked(choice == CarrierChoice::FedExPowerShip);
    m_all->setChecked(choice == CarrierChoice::All);
    showText(*m_expfilename, state.expfilename);
    showText(*m_expcsvfile, state.expcsvfile);
    m_createCsv->setChecked(state.chkcsvfile);
    m_createCsv->setEnabled(m_model.createCsvEnabled());
    m_saveCsv->setEnabled(m_model.saveCsvEnabled());
    m_exportAll->setChecked(state.exportall);
    const bool dates = m_model.dateControlsEnabled();
    // The list names its element type because the five pointers have different classes and no
    // common type could be deduced from them.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_dateRange, m_startdate, m_enddate,
                                                           m_startButton, m_endButton}) {
        widget->setEnabled(dates);
    }
    // findText() gives -1 for a name that is not in the list. The test then leaves the current
    // entry in place, where setCurrentIndex(-1) would blank the box.
    const int index = m_dateRange->findText(qtText(state.daterange));
    if (index >= 0) {
        m_dateRange->setCurrentIndex(index);
    }
    core::showDate(m_startdate, state.startdate);
    core::showDate(m_enddate, state.enddate);
    m_makeTest->setChecked(state.maketxtfile);
    m_filling = false;
}

}  // namespace quorvane::shipping
