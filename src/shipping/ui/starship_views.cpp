/*
 * Builds the export and import screens for StarShip and for the shipping manifest, along with the
 * manifest's field mapping and the StarShip settings. The first two share a base view, which lays
 * out the file names and the date range and refreshes them; each derived view adds its own options
 * and buttons. User actions are passed to the model, mostly through command(), and refresh()
 * copies the model's state back into the widgets. Since many Qt signals also fire when code sets a
 * value, m_filling marks a refresh in progress and the guarded handlers then do nothing. The
 * widgets must be built before the first refresh().
 */
#include "shipping/ui/starship_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "core/date_pickers.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::shipping {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

// An empty date becomes an invalid QDate; ourDate() maps it the other way, so emptiness survives
// the conversion in both directions.
QDate qtDate(platform::Date date) {
    return date.isEmpty() ? QDate() : QDate(date.year(), date.month(), date.day());
}

// The counterpart of qtDate(): an invalid QDate gives an empty date instead of one made from
// meaningless parts.
platform::Date ourDate(const QDate& date) {
    return date.isValid() ? platform::Date(date.year(), date.month(), date.day())
                          : platform::Date();
}

QDateEdit* dateBox(QWidget* parent, const char* name) {
    auto* box = new QDateEdit(parent);
    box->setObjectName(name);
    // Month first, with two digits each for month and day and four for the year, whatever the
    // system's locale.
    box->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    return box;
}

QCheckBox* checkBox(QWidget* parent, const char* name, std::string_view caption) {
    auto* box = new QCheckBox(qtText(caption), parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

// --- the shared part ------------------------------------------------------------------------

ShippingInterfaceView::ShippingInterfaceView(ShippingInterfaceScreen& model, QWidget* parent)
    : FormView(model, parent), m_base(model) {}

// Adds the shared controls to the layout of the derived view, which calls this from its
// constructor. It has to run before the first refresh(), as refresh() uses all the widgets made
// here. The export and import buttons themselves belong to the derived views.
void ShippingInterfaceView::buildCommon(QVBoxLayout& layout, std::string_view exportCaption,
                                        std::string_view importCaption) {
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("  File name (and directory) to export to: "), this),
                    0, 0);
    // The file name is shown here and changed through the button beside it, which lets the model
    // ask for it; the import name below works the same way.
    m_exportName = platform::displayBox(this, "txtExportFile");
    grid->addWidget(m_exportName, 0, 1);
    m_saveAs =
        platform::button(this, QStringLiteral("cmdSaveAs"), QStringLiteral("Save Export As:"));
    grid->addWidget(m_saveAs, 0, 2);
    connectCommand(m_saveAs, [this] { m_base.saveExportAs(); });

    grid->addWidget(new QLabel(QStringLiteral("  Date Range of Orders: "), this), 1, 0);
    m_exportAll = checkBox(this, "chkExportAll", "Export all open orders?");
    grid->addWidget(m_exportAll, 1, 1);
    m_range = new QComboBox(this);
    m_range->setObjectName(QStringLiteral("cboDateRange"));
    // The captions double as values: the handler below passes the chosen caption to the model as
    // text, not its position in the list.
    for (core::DatePreset preset : core::kDatePresets) {
        m_range->addItem(QString::fromUtf8(core::presetCaption(preset)));
    }
    grid->addWidget(new QLabel(QStringLiteral("Set Date Range"), this), 2, 0);
    grid->addWidget(m_range, 2, 1);
    m_start = dateBox(this, "txtStartDate");
    m_end = dateBox(this, "txtEndDate");
    m_startButton =
        platform::button(this, QStringLiteral("cmdStartDate"), QStringLiteral("Start Date"));
    m_endButton = platform::button(this, QStringLiteral("cmdEndDate"), QStringLiteral("End Date"));
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_startButton);
    dates->addWidget(m_start);
    dates->addWidget(m_endButton);
    dates->addWidget(m_end);
    grid->addLayout(dates, 3, 0, 1, 3);

    grid->addWidget(
        new QLabel(QStringLiteral("  File name (and directory) to import from to: "), this), 5, 0);
    m_importName = platform::displayBox(this, "txtImportFile");
    grid->addWidget(m_importName, 5, 1);
    QPushButton* importFile =
        platform::button(this, QStringLiteral("cmdImportFile"), QStringLiteral("Import File:"));
    grid->addWidget(importFile, 5, 2);
    connectCommand(importFile, [this] { m_base.chooseImportFile(); });
    layout.addLayout(grid);

    // toggled also fires when refresh() sets the box, so without the test of m_filling a refresh
    // would send the value back as if the user had clicked. The same holds for the range and the
    // two dates below.
    connect(m_exportAll, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            command([this, on] { m_base.setExportAll(on); });
        }
    });
    connect(m_range, &QComboBox::currentTextChanged, this, [this](const QString& caption) {
        if (!m_filling) {
            command([this, caption] { m_base.setDateRange(stdText(caption)); });
        }
    });
    connect(m_start, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!m_filling) {
            command([this, date] { m_base.setStartDate(ourDate(date)); });
        }
    });
    connect(m_end, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!m_filling) {
            command([this, date] { m_base.setEndDate(ourDate(date)); });
        }
    });
    connectCommand(m_startButton, [this] { m_base.pickStartDate(); });
    connectCommand(m_endButton, [this] { m_base.pickEndDate(); });
    static_cast<void>(exportCaption);
    static_cast<void>(importCaption);
}

// Shows the shared state. Derived views call this first and then fill their own widgets.
void ShippingInterfaceView::refresh() {
    m_filling = true;
    showText(*m_exportName, m_base.exportFileName());
    showText(*m_importName, m_base.importFileName());
    m_exportAll->setChecked(m_base.exportAll());
    // The text has to equal one of the captions added in buildCommon(); the box isn't editable, so
    // any other text leaves the current choice as it was.
    m_range->setCurrentText(qtText(m_base.dateRange()));
    m_start->setDate(qtDate(m_base.startDate()));
    m_end->setDate(qtDate(m_base.endDate()));
    // The range, both dates and both date buttons are enabled or disabled together. The list type
    // is spelled out because the pointers are of different widget classes and no common type could
    // be deduced from the braces.
    for (QWidget* dated :
         std::initializer_list<QWidget*>{m_range, m_start, m_end, m_startButton, m_endButton}) {
        dated->setEnabled(m_base.datesEnabled());
    }
    // The model can ask for the focus on the Save Export As button; otherwise the focus stays
    // where it is.
    if (m_base.focus() == ShippingInterfaceScreen::Focus::SaveExportAs) {
        m_saveAs->setFocus();
    }
    m_filling = false;
}

// --- StarShip -------------------------------------------------------------------------------

StarShipView::StarShipView(StarShipScreen& model, QWidget* parent)
    : ShippingInterfaceView(model, parent), m_model(model) {
    setWindowTitle(qtText(kStarShipTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kStarShipHeading)));
    // Called before the other widgets are added, so the shared grid stands directly under the
    // heading.
    buildCommon(*layout, "Export to Starship", "Import from Starship ");
    m_windowBook = checkBox(this, "chkWindowBook", "WindowBook Format");
    m_multiple = checkBox(this, "chkMultipleDataSets", "Update Multiple Datasets");
    layout->addWidget(m_windowBook);
    layout->addWidget(m_multiple);
    QPushButton* exportButton =
        platform::button(this, QStringLiteral("cmdExport"), QStringLiteral("Export to Starship"));
    QPushButton* importButton = platform::button(this, QStringLiteral("cmdImport"),
                                                 QStringLiteral("Import from Starship "));
    QPushButton* settings =
        platform::button(this, QStringLiteral("cmdSettings"), QStringLiteral("Settings"));
    QPushButton* exit = platform::iconButton(this, QStringLiteral("cmdExit"),
                                             QStyle::SP_DialogCloseButton, QString());
    platform::addButtonRow(*layout, {exportButton, importButton, settings, exit});
    // The result is dropped because the view does nothing that depends on it.
    connectCommand(exportButton, [this] { (void)m_model.exportToStarship(); });
    connectCommand(importButton, [this] { (void)m_model.importFromStarship(); });
    connectCommand(settings, [this] { m_model.openSettings(); });
    connectCommand(exit, [this] { m_model.exit(); });
    connect(m_windowBook, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            command([this, on] { m_model.setWindowBook(on); });
        }
    });
    connect(m_multiple, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            command([this, on] { m_model.setMultipleDataSets(on); });
        }
    });
    // The first refresh belongs here and not in the base constructor, which runs before any of
    // these widgets exist.
    refresh();
}

void StarShipView::refresh() {
    ShippingInterfaceView::refresh();
    // The base refresh() cleared the flag on its way out, so it must be set again before the two
    // check boxes are changed. Otherwise their handlers would run commands in the middle of the
    // refresh.
    m_filling = true;
    m_windowBook->setChecked(m_model.windowBook());
    m_windowBook->setEnabled(m_model.windowBookEnabled());
    m_multiple->setChecked(m_model.multipleDataSets());
    m_filling = false;
}

// --- the manifest ---------------------------------------------------------------------------

ShipManifestView::ShipManifestView(ShipManifestScreen& model, QWidget* parent)
    : ShippingInterfaceView(model, parent), m_model(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kManifestHeading)));
    buildCommon(*layout, "Create File for Shipping System", "Import Shipping information");
    auto* formats = new QHBoxLayout;
    formats->addWidget(new QLabel(QStringLiteral("Format:"), this));
    // The formats, the object names and m_formats are matched by position, and refresh() repeats
    // the formats in the same order. A change to one has to be made in all of them.
    const ManifestFormat all[] = {ManifestFormat::Endicia, ManifestFormat::Stamps,
                                  ManifestFormat::WindowBook, ManifestFormat::Generic};
    const char* names[] = {"optEndicia", "optStamps", "optWindowBook", "optGeneric"};
    for (int n = 0; n < 4; ++n) {
        m_formats[n] = new QRadioButton(qtText(manifestFormatCaption(all[n])), this);
        m_formats[n]->setObjectName(QString::fromLatin1(names[n]));
        formats->addWidget(m_formats[n]);
        // The handler needs a copy of its own, since the array and the loop counter are gone by
        // the time a button is clicked.
        const ManifestFormat format = all[n];
        // clicked comes from the user and not from setChecked(), so this handler works without the
        // m_filling test that the toggled handlers need.
        connect(m_formats[n], &QRadioButton::clicked, this,
                [this, format] { command([this, format] { m_model.setFormat(format); }); });
    }
    layout->addLayout(formats);
    m_uspsOnly = checkBox(this, "chkUspsOnly", "USPS Orders only?");
    layout->addWidget(m_uspsOnly);
    connect(m_uspsOnly, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            command([this, on] { m_model.setUspsOnly(on); });
        }
    });
    QPushButton* create = platform::button(this, QStringLiteral("cmdExport"),
                                           QStringLiteral("Create File for Shipping System"));
    QPushButton* import = platform::button(this, QStringLiteral("cmdImport"),
                                           QStringLiteral("Import Shipping information"));
    QPushButton* settings =
        platform::button(this, QStringLiteral("cmdSettings"), QStringLiteral("Settings"));
    m_mapExport =
        platform::button(this, QStringLiteral("cmdMapExport"), QStringLiteral("Map Fields"));
    m_mapImport =
        platform::button(this, QStringLiteral("cmdMapImport"), QStringLiteral("Map Fields"));
    QPushButton* exit = platform::iconButton(this, QStringLiteral("cmdExit"),
                                             QStyle::SP_DialogCloseButton, QString());
    // The two mapping buttons have the same caption, so their places tell them apart: each stands
    // right after the action whose fields it maps.
    platform::addButtonRow(*layout, {create, m_mapExport, import, m_mapImport, settings, exit});
    connectCommand(create, [this] { (void)m_model.createFile(); });
    connectCommand(import, [this] { (void)m_model.importShipping(); });
    connectCommand(settings, [this] { m_model.openSettings(); });
    // true asks for the mapping of the export, false for that of the import.
    connectCommand(m_mapExport, [this] { m_model.mapFieldsFor(true); });
    connectCommand(m_mapImport, [this] { m_model.mapFieldsFor(false); });
    connectCommand(exit, [this] { m_model.exit(); });
    // The model receives a function for opening a text file, which hands it to the program the
    // desktop has set for that type. It captures nothing, so it doesn't depend on this view
    // staying alive.
    m_model.setTextFileOpener([](const std::filesystem::path& file) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    });
    refresh();
}

// Refreshes the shared part first and then sets the flag again for the widgets of this view.
void ShipManifestView::refresh() {
    ShippingInterfaceView::refresh();
    m_filling = true;
    const ManifestFormat all[] = {ManifestFormat::Endicia, ManifestFormat::Stamps,
                                  ManifestFormat::WindowBook, ManifestFormat::Generic};
    for (int n = 0; n < 4; ++n) {
        // An exclusive radio button that is checked ignores setChecked(false), so exclusivity is
        // lifted while each button is set. For Stamps the four become off, on, off, off. If the
        // model's format is none of the four, all end up off, which exclusive buttons wouldn't
        // allow.
        m_formats[n]->setAutoExclusive(false);
        m_formats[n]->setChecked(m_model.format() == all[n]);
        m_formats[n]->setAutoExclusive(true);
    }
    m_uspsOnly->setChecked(m_model.uspsOnly());
    // The mapping buttons appear and disappear together, as the model decides.
    m_mapExport->setVisible(m_model.mapFieldsVisible());
    m_mapImport->setVisible(m_model.mapFieldsVisible());
    m_filling = false;
}

// --- Map Fields -----------------------------------------------------------------------------

ManifestFieldsEditView::ManifestFieldsEditView(ManifestFieldsEdit& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QStringLiteral("Map Fields"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Carrier"), this));
    m_carrier = new QLineEdit(this);
    m_carrier->setObjectName(QStringLiteral("txtCarrier"));
    m_carrier->setMaxLength(30);
    row->addWidget(m_carrier);
    layout->addLayout(row);
    // The caption is read once, at construction; refresh() leaves it alone.
    auto* caption = new QLabel(qtText(m_model.fieldsCaption()), this);
    caption->setObjectName(QStringLiteral("lblFields"));
    layout->addWidget(caption);
    m_fields = new QPlainTextEdit(this);
    m_fields->setObjectName(QStringLiteral("edtFields"));
    // Tab moves on to the buttons instead of putting a tab character into the fields.
    m_fields->setTabChangesFocus(true);
    layout->addWidget(m_fields, 1);
    QPushButton* save = platform::button(this, QStringLiteral("cmdSave"), QStringLiteral("Save"));
    QPushButton* cancel =
        platform::button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    platform::addButtonRow(*layout, {save, cancel});
    // textEdited fires for the user's typing alone, so no m_filling test is needed here.
    connect(m_carrier, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setCarrier(stdText(text)); });
    // QPlainTextEdit has no signal for user edits alone: textChanged also fires on setPlainText(),
    // so the flag keeps refresh() from writing back to the model.
    connect(m_fields, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling) {
            m_model.setFields(stdText(m_fields->toPlainText()));
        }
    });
    connectCommand(save, [this] { m_model.save(); });
    connectCommand(cancel, [this] { m_model.cancel(); });
    refresh();
}

// Writes a text only if it differs from the one shown. Setting it again would move the cursor, and
// in the larger box also discard the undo history, while the user is typing.
void ManifestFieldsEditView::refresh() {
    m_filling = true;
    if (stdText(m_carrier->text()) != m_model.carrier()) {
        m_carrier->setText(qtText(m_model.carrier()));
    }
    if (stdText(m_fields->toPlainText()) != m_model.fields()) {
        m_fields->setPlainText(qtText(m_model.fields()));
    }
    m_filling = false;
}

// Dismissing the dialog does the same as the Cancel button, so the model learns of it and isn't
// left with an open edit.
void ManifestFieldsEditView::reject() {
    command([this] { m_model.cancel(); });
}

// --- Settings - Starship --------------------------------------------------------------------

StarShipSettingsView::StarShipSettingsView(StarShipSettings& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kStarShipSettingsHeading)));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Client Code"), this));
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("txtClientCode"));
    m_code->setMaxLength(3);
    row->addWidget(m_code);
    layout->addLayout(row);
    m_updtShvia = checkBox(this, "chkUpdtShvia", "Update Shipping Method with Imported Method?");
    layout->addWidget(m_updtShvia);
    QPushButton* save = platform::button(this, QStringLiteral("cmdSave"), QStringLiteral("Save"));
    QPushButton* cancel =
        platform::button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    platform::addButtonRow(*layout, {save, cancel});
    // textEdited isn't raised by the setText() in refresh(), so rewriting the code there doesn't
    // lead back here.
    connect(m_code, &QLineEdit::textEdited, this, [this](const QString& text) {
        command([this, text] { m_model.setClientCode(stdText(text)); });
    });
    // This also fires when refresh() changes the box, and then hands the model the value it has
    // just supplied.
    connect(m_updtShvia, &QCheckBox::toggled, this,
            [this](bool on) { m_model.setUpdateShipVia(on); });
    connectCommand(save, [this] { m_model.save(); });
    connectCommand(cancel, [this] { m_model.cancel(); });
    refresh();
}

void StarShipSettingsView::refresh() {
    // setText() moves the cursor to the end, so its place is kept and put back. If an X is typed
    // between A and B, the cursor stands at 2 in AXB; without this it would jump to 3 and the next
    // letter would land after the B.
    const int cursor = m_code->cursorPosition();
    m_code->setText(qtText(m_model.clientCode()));
    m_code->setCursorPosition(cursor);
    m_updtShvia->setChecked(m_model.updateShipVia());
    // The model decides whether the option can be changed, and supplies the tip shown over it.
    m_updtShvia->setEnabled(m_model.updateShipViaEnabled());
    m_updtShvia->setToolTip(qtText(m_model.updateShipViaTip()));
}

}  // namespace quorvane::shipping
