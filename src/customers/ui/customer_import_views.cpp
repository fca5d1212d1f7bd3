/*
 * Builds the two forms of the customer import, one that sets up and starts an import and one that
 * asks what to do with a duplicate, and registers the import's views with their models. Signals
 * pass the user's input to the model, and refresh copies the model's values back into the widgets.
 * Button clicks go through command, inherited from FormView, while typed text goes straight to a
 * setter of the model. Each constructor creates its widgets, connects them and then calls refresh,
 * which has to come last because it uses the widget pointers.
 */
#include "customers/ui/customer_import_views.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/ui/table_grid_view.h"
#include "customers/duplicates_on_entry.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::customers {

using platform::qtText;
using platform::stdText;

// --- "Import Customers" ---------------------------------------------------------------------

CustomerImportView::CustomerImportView(CustomerImport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kImportTitle));
    platform::useTitleStripWithoutCloseBox(*this, true, true);
    auto* layout = new QVBoxLayout(this);

    auto* format = new QGroupBox(QStringLiteral("Import file Format:"), this);
    format->setObjectName("optFormat");
    auto* formatRow = new QHBoxLayout(format);
    m_ascii = new QRadioButton(QStringLiteral("ASCII"), format);
    m_ascii->setObjectName("optAscii");
    m_dbf = new QRadioButton(QStringLiteral("DBF"), format);
    m_dbf->setObjectName("optDbf");
    // The group makes the two formats exclusive: checking one button unchecks the other, and Qt
    // does not let the checked button be switched off by itself.
    auto* group = new QButtonGroup(format);
    group->addButton(m_ascii);
    group->addButton(m_dbf);
    formatRow->addWidget(m_ascii);
    formatRow->addWidget(m_dbf);
    formatRow->addStretch(1);
    layout->addWidget(format);

    m_fromCsv = new QCheckBox(QStringLiteral("Import from CSV?"), this);
    m_fromCsv->setObjectName("chkFromCsv");
    layout->addWidget(m_fromCsv);

    auto* grid = new QGridLayout;
    QPushButton* chooseFile = platform::button(this, "cmdImportFile", QStringLiteral("Import File:"));
    m_path = platform::displayBox(this, "txtPath");
    // Half the width of fifty W's, so about 25 of these wide letters fit and usually more
    // characters of an ordinary path.
    m_path->setMinimumWidth(m_path->fontMetrics().horizontalAdvance(QString(50, 'W')) / 2);
    grid->addWidget(chooseFile, 0, 0);
    grid->addWidget(m_path, 0, 1, 1, 2);
    m_evaluate = platform::button(this, "cmdEvaluate", QStringLiteral("Evaluate"));
    m_count = platform::displayBox(this, "txtCount");
    platform::limitCharacters(*m_count, 9);
    m_browse = platform::button(this, "cmdBrowse", QStringLiteral("Browse"));
    grid->addWidget(m_evaluate, 1, 0);
    grid->addWidget(m_count, 1, 1);
    grid->addWidget(m_browse, 1, 2);
    layout->addLayout(grid);

    auto* form = new QFormLayout;
    m_importCode = new QLineEdit(this);
    m_importCode->setObjectName("txtImportCode");
    platform::limitCharacters(*m_importCode, 3);
    form->addRow(QStringLiteral("Import Code:"), m_importCode);
    auto* sourceRow = new QHBoxLayout;
    QPushButton* sourceCode =
        platform::button(this, "cmdSourceCode", QStringLiteral("Source Code:"));
    m_advert = new QLineEdit(this);
    m_advert->setObjectName("txtAdvert");
    platform::limitCharacters(*m_advert, 9);
    platform::keepUpperCase(*m_advert);
    m_advert->setToolTip(qtText(kDefaultSourceTip));
    m_advert->setStatusTip(qtText(kDefaultSourceTip));
    sourceRow->addWidget(sourceCode);
    sourceRow->addWidget(m_advert, 1);
    form->addRow(sourceRow);
    m_viewDups = new QCheckBox(QStringLiteral("View each duplicate?"), this);
    m_viewDups->setObjectName("chkViewDups");
    form->addRow(m_viewDups);
    layout->addLayout(form);

    auto* counts = new QFormLayout;
    m_processed = platform::displayBox(this, "txtProcessed");
    m_added = platform::displayBox(this, "txtAdded");
    counts->addRow(QStringLiteral("Record Processed:"), m_processed);
    counts->addRow(QStringLiteral("Record Added:"), m_added);
    layout->addLayout(counts);

    m_import = platform::button(this, "cmdImport", QStringLiteral("Import"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {m_import, exit});
    platform::chainTabOrder({m_ascii, m_dbf, m_fromCsv, chooseFile, m_evaluate, m_browse,
                             m_importCode, sourceCode, m_advert, m_viewDups, m_import, exit});

    // Changing the format toggles both buttons, one off and one on. The test for on lets just the
    // newly chosen button speak, so the model gets one setKind for each change and not two.
    connect(m_ascii, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            command([this] { m_model.setKind(CustomerImport::Kind::Ascii); });
        }
    });
    connect(m_dbf, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            command([this] { m_model.setKind(CustomerImport::Kind::Dbf); });
        }
    });
    connect(m_fromCsv, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setFromCsv(on); }); });
    connect(chooseFile, &QPushButton::clicked, this,
            [this] { command([this] { m_model.chooseFile(); }); });
    connect(m_evaluate, &QPushButton::clicked, this,
            [this] { command([this] { m_model.evaluate(); }); });
    connect(m_browse, &QPushButton::clicked, this,
            [this] { command([this] { m_model.browse(); }); });
    // Qt emits textEdited for the user's edits but not for text set by the program, so what
    // refresh writes into the box does not come back here. That is why refresh blocks the signals
    // of the check and radio buttons but not those of the line edits.
    connect(m_importCode, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setImportCode(stdText(text)); });
    connect(sourceCode, &QPushButton::clicked, this,
            [this] { command([this] { m_model.sourceLookup(); }); });
    connect(m_advert, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setDefaultSource(stdText(text)); });
    // Qt emits editingFinished on Enter and when the box loses the focus. If the model answers
    // false, the focus is put back so that the user stays on the source code.
    connect(m_advert, &QLineEdit::editingFinished, this, [this] {
        command([this] {
            if (!m_model.leaveDefaultSource()) {
                m_advert->setFocus();
            }
        });
    });
    connect(m_viewDups, &QCheckBox::toggled, this,
            [this](bool on) { m_model.setViewEachDuplicate(on); });
    connect(m_import, &QPushButton::clicked, this,
            [this] { command([this] { m_model.import(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    refresh();
}

// With an empty body a reject request neither closes the form nor reaches the model; the way out
// is cmdExit, which calls m_model.exit().
void CustomerImportView::reject() {
    // No close box: Exit closes the screen.
}

// Copies the whole state of the model into the widgets. The blockers come first and last until the
// function returns, because setChecked emits toggled and the handlers would otherwise send the
// model's own values back to it as if the user had chosen them.
void CustomerImportView::refresh() {
    const QSignalBlocker blockAscii(m_ascii);
    const QSignalBlocker blockDbf(m_dbf);
    const QSignalBlocker blockCsv(m_fromCsv);
    const QSignalBlocker blockDups(m_viewDups);
    // Both buttons are set because the exclusive group ignores a plain uncheck. When ASCII is
    // checked and the model says Dbf, setChecked(false) on m_ascii has no effect, and it is
    // setChecked(true) on m_dbf that clears it.
    m_ascii->setChecked(m_model.kind() == CustomerImport::Kind::Ascii);
    m_dbf->setChecked(m_model.kind() == CustomerImport::Kind::Dbf);
    m_fromCsv->setChecked(m_model.fromCsv());
    platform::showText(*m_path, m_model.path());
    platform::showText(*m_count, m_model.countText());
    platform::showText(*m_importCode, m_model.importCode());
    platform::showText(*m_advert, m_model.defaultSource());
    m_viewDups->setChecked(m_model.viewEachDuplicate());
    platform::showText(*m_processed, std::to_string(m_model.recordProcessed()));
    platform::showText(*m_added, std::to_string(m_model.recordsAdded()));
    m_evaluate->setEnabled(m_model.evaluateEnabled());
    m_browse->setEnabled(m_model.browseEnabled());
    m_import->setEnabled(m_model.importEnabled());
}

// --- "Import Duplicate's found" --------------------------------------------------------------

namespace {

/// The boxes of one person: "First", "Last", "Company:", "Address:" (two lines) and
/// "City/ST/Zip:"; object names `prefix` + Firstname and so on.
std::vector<QLineEdit*> personBoxes(QWidget* parent, QGroupBox& box, const QString& prefix) {
    auto* grid = new QGridLayout(&box);
    std::vector<QLineEdit*> boxes;
    // The order of these names fixes the index of each box: 0 is the first name, 5 the city and 7
    // the zip code. The grid calls below and showPerson rely on the same order.
    for (const char* field :
         {"Firstname", "Lastname", "Company", "Addr", "Addr2", "City", "State", "Zipcode"}) {
        QLineEdit* line = platform::displayBox(parent, "");
        // The name is built here because the prefix tells the two groups of one form apart:
        // "txtImp" gives "txtImpFirstname" and "txtDup" gives "txtDupFirstname".
        line->setObjectName(prefix + QString::fromLatin1(field));
        boxes.push_back(line);
    }
    grid->addWidget(new QLabel(QStringLiteral("First                       Last"), &box), 0, 1, 1, 3);
    grid->addWidget(boxes[0], 1, 1);
    grid->addWidget(boxes[1], 1, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Company:"), &box), 2, 0);
    grid->addWidget(boxes[2], 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Address:"), &box), 3, 0);
    grid->addWidget(boxes[3], 3, 1, 1, 3);
    grid->addWidget(boxes[4], 4, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("City/ST/Zip:"), &box), 5, 0);
    grid->addWidget(boxes[5], 5, 1);
    grid->addWidget(boxes[6], 5, 2);
    grid->addWidget(boxes[7], 5, 3);
    return boxes;
}

// Pairs box i with value i, so this table has to follow the order of the names in personBoxes;
// boxes[6], for example, gets the state. The loop runs over the boxes, so an empty vector shows
// nothing and a vector may hold at most the eight entries the table has.
void showPerson(const std::vector<QLineEdit*>& boxes, const ImportPerson& person) {
    // Pointers avoid copying eight strings. They point into `person` and are used only during this
    // call.
    const std::string* values[] = {&person.firstname, &person.lastname, &person.company,
                                   &person.addr,      &person.addr2,    &person.city,
                                   &person.state,     &person.zipcode};
    for (size_t i = 0; i < boxes.size(); ++i) {
        platform::showText(*boxes[i], *values[i]);
    }
}

}  // namespace

ImportDuplicatesView::ImportDuplicatesView(ImportDuplicates& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kImpdupsTitle));
    platform::useTitleStripWithoutCloseBox(*this, true, false);
    auto* layout = new QVBoxLayout(this);
    auto* attempting = new QGroupBox(QStringLiteral(" Attempting to Import Customer: "), this);
    // The customer being imported is written once, here. The vector of boxes is dropped
    // afterwards, while the boxes live on as child widgets, so refresh does not touch this group.
    showPerson(personBoxes(this, *attempting, QStringLiteral("txtImp")), m_model.attempting());
    layout->addWidget(attempting);

    auto* heading = new QLabel(qtText(kDupdispHeading), this);
    heading->setObjectName("lblHeading");
    // In a fixed-pitch font every character of the heading has the same width, so the blanks in
    // its text set the positions of the columns.
    heading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(heading);
    m_list = platform::fixedList(this, "lstDups", 45);
    layout->addWidget(m_list, 1);

    auto* detail = new QGroupBox(QStringLiteral(" Detail info - Duplicate Customer found: "), this);
    m_detail = personBoxes(this, *detail, QStringLiteral("txtDup"));
    layout->addWidget(detail);

    QPushButton* importThis =
        platform::button(this, "cmdImportThis", QStringLiteral("Import this Customer"));
    QPushButton* skipThis =
        platform::button(this, "cmdSkipThis", QStringLiteral(" Skip this Customer "));
    QPushButton* skipAll = platform::button(this, "cmdSkipAll", QStringLiteral("Skip ALL dups"));
    QPushButton* importAll =
        platform::button(this, "cmdImportAll", QStringLiteral("Import All Customers"));
    QPushButton* cancel = platform::button(this, "cmdCancelImport", QStringLiteral("Cancel Import"));
    platform::addButtonRow(*layout, {importThis, skipThis, skipAll, importAll, cancel});
    platform::chainTabOrder({m_list, importThis, skipThis, skipAll, importAll, cancel});

    // Moving through the list tells the model which row is highlighted and then redraws the detail
    // boxes alone, without a command. Qt reports row -1 when no row is current, so highlight can
    // receive that value too.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_model.highlight(row);
        showPerson(m_detail, m_model.detail());
    });
    connect(importThis, &QPushButton::clicked, this,
            [this] { command([this] { m_model.importThis(); }); });
    connect(skipThis, &QPushButton::clicked, this,
            [this] { command([this] { m_model.skipThis(); }); });
    connect(skipAll, &QPushButton::clicked, this,
            [this] { command([this] { m_model.skipAll(); }); });
    connect(importAll, &QPushButton::clicked, this,
            [this] { command([this] { m_model.importAll(); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_model.cancelImport(); }); });
    refresh();
}

void ImportDuplicatesView::reject() {
    // No close box: one of the five buttons answers the dialog.
}

// The detail boxes are filled here as well as in the row handler, because currentRowChanged does
// not fire when the current row stays the same while the data behind it changes.
void ImportDuplicatesView::refresh() {
    platform::fillList(*m_list, m_model.lines(), m_model.current());
    showPerson(m_detail, m_model.detail());
}

// Ties each model type to the view type that shows it. ImportBrowse has no form of its own here
// and is shown by the general table grid.
void registerCustomerImportViews(platform::QtScreens& screens) {
    screens.addView<CustomerImport, CustomerImportView>();
    screens.addView<ImportDuplicates, ImportDuplicatesView>();
    screens.addView<ImportBrowse, core::TableGridView>();
}

}  // namespace quorvane::customers
