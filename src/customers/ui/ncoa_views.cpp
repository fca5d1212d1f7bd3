/*
 * Builds the NCOA update screen and its settings screen and connects them to their models. Button
 * clicks go to the model through command(), and refresh() reads back the format, file name,
 * counters and which steps are enabled. The views decide nothing about the order of the steps
 * themselves; they only show what the model allows. The program box on the settings screen is the
 * one place where typed text is passed on, edit by edit.
 */
#include "customers/ui/ncoa_views.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/report_services.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::customers {

using platform::qtText;
using platform::stdText;

// --- the update screen ------------------------------------------------------------------------

NcoaCustomerUpdateView::NcoaCustomerUpdateView(NcoaCustomerUpdate& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kNcoaCaption));
    auto* layout = new QVBoxLayout(this);

    auto* formats = new QGroupBox(QStringLiteral("Import file Format:"), this);
    formats->setObjectName("opgFormat");
    auto* formatRow = new QHBoxLayout(formats);
    m_ascii = new QRadioButton(QStringLiteral("ASCII"), formats);
    m_ascii->setObjectName("optAscii");
    m_dbf = new QRadioButton(QStringLiteral("DBF"), formats);
    m_dbf->setObjectName("optDbf");
    m_csv = new QRadioButton(QStringLiteral("CSV"), formats);
    m_csv->setObjectName("optCsv");
    auto* group = new QButtonGroup(formats);
    // The enum value serves as the button's id, so the click handler can cast the id straight back
    // to NcoaFormat. A new format needs a button here, a line in refresh() and a place in the tab
    // chain.
    group->addButton(m_ascii, static_cast<int>(NcoaFormat::Ascii));
    group->addButton(m_dbf, static_cast<int>(NcoaFormat::Dbf));
    group->addButton(m_csv, static_cast<int>(NcoaFormat::Csv));
    formatRow->addWidget(m_ascii);
    formatRow->addWidget(m_dbf);
    formatRow->addWidget(m_csv);
    formatRow->addStretch();
    layout->addWidget(formats);

    auto* fileRow = new QHBoxLayout;
    QPushButton* choose = platform::button(this, "cmdNcoaFile", QStringLiteral("NCOA File:"));
    m_file = platform::displayBox(this, "txtFileName");
    // Sized in average character widths, so it follows the font: at 8 pixels a character, 50
    // characters make 400 pixels. This is a minimum, and the stretch factor below gives the box
    // the spare width of the row.
    m_file->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    fileRow->addWidget(choose);
    fileRow->addWidget(m_file, 1);
    layout->addLayout(fileRow);

    auto* evaluateRow = new QHBoxLayout;
    m_evaluate = platform::button(this, "cmdEvaluate", QStringLiteral("Evaluate"));
    m_total = platform::displayBox(this, "txtTotal");
    m_total->setAlignment(Qt::AlignRight);
    // A maximum this time, which keeps a short number from taking up the row.
    m_total->setMaximumWidth(fontMetrics().averageCharWidth() * 14);
    m_browse = platform::button(this, "cmdBrowse", QStringLiteral("Browse"));
    m_update = platform::button(this, "cmdUpdate", QStringLiteral("Update"));
    evaluateRow->addWidget(m_evaluate);
    evaluateRow->addWidget(m_total);
    evaluateRow->addWidget(m_browse);
    evaluateRow->addWidget(m_update);
    evaluateRow->addStretch();
    layout->addLayout(evaluateRow);

    auto* counts = new QFormLayout;
    m_processed = platform::displayBox(this, "txtProcessed");
    m_updated = platform::displayBox(this, "txtUpdated");
    for (QLineEdit* box : {m_processed, m_updated}) {
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(fontMetrics().averageCharWidth() * 14);
    }
    counts->addRow(QStringLiteral("Record Processed:"), m_processed);
    counts->addRow(QStringLiteral("Record Updated:"), m_updated);
    layout->addLayout(counts);

    QPushButton* settings = platform::button(this, "cmdSettings", QStringLiteral("Settings"));
    QPushButton* exit =
        platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {settings, exit});
    // The read-only result boxes are left out of the chain, which lists just the controls the user
    // operates.
    platform::chainTabOrder(
        {m_ascii, m_dbf, m_csv, choose, m_evaluate, m_browse, m_update, settings, exit});

    // idClicked comes from user clicks and not from setChecked(), so refresh() can set the radio
    // buttons without sending a format back to the model.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        command([this, id] { m_model.setFormat(static_cast<NcoaFormat>(id)); });
    });
    connect(choose, &QPushButton::clicked, this,
            [this] { command([this] { m_model.chooseFile(); }); });
    connect(m_evaluate, &QPushButton::clicked, this,
            [this] { command([this] { m_model.evaluate(); }); });
    connect(m_browse, &QPushButton::clicked, this,
            [this] { command([this] { m_model.browse(); }); });
    connect(m_update, &QPushButton::clicked, this,
            [this] { command([this] { m_model.update(); }); });
    connect(settings, &QPushButton::clicked, this,
            [this] { command([this] { m_model.settings(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    // Sets the first checked format and enabled states from the model; it must follow the creation
    // of every widget that refresh() touches.
    refresh();
}

// Redraws everything from the model and keeps no state of its own, so it can be called at any time
// after construction.
void NcoaCustomerUpdateView::refresh() {
    // The buttons form an exclusive group, where Qt ignores an attempt to uncheck the checked one.
    // Going from ASCII to CSV, the first line therefore changes nothing, and checking CSV in the
    // third clears ASCII.
    m_ascii->setChecked(m_model.format() == NcoaFormat::Ascii);
    m_dbf->setChecked(m_model.format() == NcoaFormat::Dbf);
    m_csv->setChecked(m_model.format() == NcoaFormat::Csv);
    platform::showText(*m_file, m_model.fileName());
    platform::showText(*m_total, m_model.totalText());
    // Each step has its own flag in the model, so a change in what may run next shows up only when
    // refresh() is called.
    m_evaluate->setEnabled(m_model.evaluateEnabled());
    m_browse->setEnabled(m_model.browseEnabled());
    m_update->setEnabled(m_model.updateEnabled());
    // The counters are numbers and are formatted here, whereas the total above already comes from
    // the model as text.
    platform::showText(*m_processed, core::withThousands(m_model.counters().processed));
    platform::showText(*m_updated, core::withThousands(m_model.counters().updated));
}

// --- the settings screen ----------------------------------------------------------------------

NcoaUpdateSettingsView::NcoaUpdateSettingsView(NcoaUpdateSettings& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kNcoaSettingsHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kNcoaSettingsHeading)));
    auto* row = new QHBoxLayout;
    QPushButton* choose =
        platform::button(this, "cmdNcoaProgram", QStringLiteral("NCOA Update Program:"));
    m_program = new QLineEdit(this);
    m_program->setObjectName("txtNcoa_prg");
    // The box takes up to 50 characters but is only guaranteed room for about 40 average ones, so
    // a long entry may scroll.
    platform::limitCharacters(*m_program, 50);
    m_program->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    row->addWidget(choose);
    row->addWidget(m_program, 1);
    layout->addLayout(row);
    QPushButton* useDefault = platform::button(this, "cmdUseDefault", QStringLiteral("Use Default"),
                                               qtText(NcoaUpdateSettings::defaultTip()));
    QPushButton* exit =
        platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {useDefault, exit});
    // The text box comes before its picker button in the chain, although the button stands to its
    // left.
    platform::chainTabOrder({m_program, choose, useDefault, exit});

    // textEdited reports the user's edits, not text set by code, so showing the model's program
    // does not echo back into setProgram(). Since each edit is handed over at once, the exit
    // button needs no step that collects the text first.
    connect(m_program, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setProgram(stdText(text)); });
    connect(choose, &QPushButton::clicked, this,
            [this] { command([this] { m_model.chooseProgram(); }); });
    connect(useDefault, &QPushButton::clicked, this,
            [this] { command([this] { m_model.useDefault(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    refresh();
}

// Shows the model's program again, which is how a value set by the picker or by "Use Default"
// reaches the box.
void NcoaUpdateSettingsView::refresh() {
    platform::showText(*m_program, m_model.program());
}

}  // namespace quorvane::customers
