/*
 * Provides two import screens, one for FedEx and one for UPS, that let the user pick a file,
 * evaluate it, browse the rows and import them. Both build their file and count rows with the same
 * two helpers, send each button to a model method through connectCommand(), and use refresh() to
 * show the model's path, count and enabled states. The order in which the steps may be taken is
 * not decided here: the model's ...Enabled() answers switch the buttons on and off. The UPS screen
 * adds a file type choice and a manual update.
 */
#include "shipping/ui/import_views.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::shipping {

using platform::qtText;

namespace {

/// The file row: the "Import File:" button and the read-only path beside it.
QLineEdit* fileRow(QWidget* parent, QVBoxLayout& layout, QPushButton*& choose) {
    // The button goes back through the choose reference and the path box as the return value,
    // because the caller still has to connect the one and refresh the other.
    auto* row = new QHBoxLayout;
    choose = platform::button(parent, "cmdImportFile", QStringLiteral("Import &File:"));
    QLineEdit* path = platform::displayBox(parent, "txtImportFile");
    path->setMinimumWidth(360);
    row->addWidget(choose);
    row->addWidget(path, 1);
    layout.addLayout(row);
    return path;
}

// Builds the Evaluate button with its count box and hands them back the same way as fileRow(). The
// caller stores the button as a member, since refresh() enables and disables it.
QLineEdit* countRow(QWidget* parent, QVBoxLayout& layout, QPushButton*& evaluate) {
    auto* row = new QHBoxLayout;
    evaluate = platform::button(parent, "cmdEvaluate", QStringLiteral("&Evaluate"));
    QLineEdit* count = platform::displayBox(parent, "txtCount");
    count->setAlignment(Qt::AlignRight);
    // The width limit is measured in the box's own font from a seven-digit number with separators,
    // plus 16 pixels, so it follows the font size.
    count->setMaximumWidth(count->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999")) +
                           16);
    row->addWidget(evaluate);
    row->addWidget(count);
    row->addStretch(1);
    layout.addLayout(row);
    return count;
}

}  // namespace

// The local choose must be filled by fileRow() before it is used in the tab order and connected.
// It needs no member because refresh() leaves that button alone.
FedexImportView::FedexImportView(FedexImport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kFedexImportTitle));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    QPushButton* choose = nullptr;
    m_path = fileRow(this, *layout, choose);
    m_count = countRow(this, *layout, m_evaluate);
    m_browse = platform::button(this, "cmdBrowse", QStringLiteral("&Browse"));
    m_import = platform::button(this, "cmdImport", QStringLiteral("&Import"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, "Exit");
    platform::addButtonRow(*layout, {m_browse, m_import, exit});
    // The path and count boxes are left out of the chain, as they only display values.
    platform::chainTabOrder({choose, m_evaluate, m_browse, m_import, exit});

    connectCommand(choose, [this] { m_model.chooseFile(); });
    connectCommand(m_evaluate, [this] { m_model.evaluate(); });
    connectCommand(m_browse, [this] { m_model.browse(); });
    connectCommand(m_import, [this] { m_model.importRows(); });
    connectCommand(exit, [this] { m_model.exit(); });
    refresh();
}

// Reads everything anew from the model, so it can be called at any time once the constructor has
// created the controls.
void FedexImportView::refresh() {
    platform::showText(*m_path, m_model.file());
    platform::showText(*m_count, m_model.countText());
    m_evaluate->setEnabled(m_model.evaluateEnabled());
    m_browse->setEnabled(m_model.browseEnabled());
    m_import->setEnabled(m_model.importEnabled());
}

// Esc runs the same model call as the exit button, and the base reject() is not called.
void FedexImportView::reject() {
    command([this] { m_model.exit(); });
}

UpsImportView::UpsImportView(UpsImport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kUpsImportTitle));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    auto* type = new QGroupBox(QStringLiteral(" Import File Type: "), this);
    type->setObjectName("grpFileType");
    auto* typeRow = new QHBoxLayout(type);
    m_dbf = new QRadioButton(QStringLiteral("&DBF"), type);
    m_dbf->setObjectName("optDbf");
    m_csv = new QRadioButton(QStringLiteral("ASCII &CSV"), type);
    m_csv->setObjectName("optCsv");
    typeRow->addWidget(m_dbf);
    typeRow->addWidget(m_csv);
    layout->addWidget(type);
    QPushButton* choose = nullptr;
    m_path = fileRow(this, *layout, choose);
    m_count = countRow(this, *layout, m_evaluate);
    m_browse = platform::button(this, "cmdBrowse", QStringLiteral("&Browse"));
    m_import = platform::button(this, "cmdImport", QStringLiteral("&Import"));
    m_manual = platform::button(this, "cmdManualUpdate", QStringLiteral("&Manual Update"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, "Exit");
    platform::addButtonRow(*layout, {m_browse, m_import, m_manual, exit});
    platform::chainTabOrder({m_dbf, m_csv, choose, m_evaluate, m_browse, m_import, m_manual, exit});

    // One click makes both radio buttons emit toggled, one with false and one with true. Acting on
    // true alone gives one command: going from DBF to CSV, m_dbf reports false and is ignored,
    // then the true from m_csv sets UpsFileType::Csv.
    connect(m_dbf, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            command([this] { m_model.setFileType(UpsFileType::Dbf); });
        }
    });
    connect(m_csv, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            command([this] { m_model.setFileType(UpsFileType::Csv); });
        }
    });
    connectCommand(choose, [this] { m_model.chooseFile(); });
    connectCommand(m_evaluate, [this] { m_model.evaluate(); });
    connectCommand(m_browse, [this] { m_model.browse(); });
    connectCommand(m_import, [this] { m_model.importRows(); });
    connectCommand(m_manual, [this] { m_model.manualUpdate(); });
    connectCommand(exit, [this] { m_model.exit(); });
    refresh();
}

// setChecked() emits toggled too, so without the two blockers showing the model's file type would
// issue a setFileType() command. They last until the method ends.
void UpsImportView::refresh() {
    const QSignalBlocker dbf(m_dbf);
    const QSignalBlocker csv(m_csv);
    m_dbf->setChecked(m_model.fileType() == UpsFileType::Dbf);
    m_csv->setChecked(m_model.fileType() == UpsFileType::Csv);
    platform::showText(*m_path, m_model.file());
    platform::showText(*m_count, m_model.countText());
    m_evaluate->setEnabled(m_model.evaluateEnabled());
    m_browse->setEnabled(m_model.browseEnabled());
    m_import->setEnabled(m_model.importEnabled());
    m_manual->setEnabled(m_model.manualUpdateEnabled());
}

// Leaves through the model's exit(), as the exit button does, so both ways out meet the same
// handling.
void UpsImportView::reject() {
    command([this] { m_model.exit(); });
}

}  // namespace quorvane::shipping
