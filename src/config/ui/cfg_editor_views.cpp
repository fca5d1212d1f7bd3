/*
 * Puts three Qt forms over model objects: a tabbed editor for installation settings, a read-only
 * look-up list and a screen of client codes. The widgets are only a display: what the user enters
 * is handed to the model, and refresh() paints the model's values back. In the editor, small
 * factory methods make each field's widget, connect it to the model by field name and record it in
 * a map that refresh() walks. Painting can emit the same signals as typing, so m_refreshing or a
 * signal blocker keeps painted values from being written back. Each constructor builds and
 * connects first and fills last.
 */
#include "config/ui/cfg_editor_views.h"

#include <QCheckBox>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::config {

using platform::qtText;
using platform::stdText;

namespace {

// Joins a prefix and a field name into an object name, raising the field's first letter: "cmd" and
// "shipfiledr" give "cmdShipfiledr". The field name must not be empty, because its first character
// is written to directly.
QString controlName(const char* prefix, const char* field) {
    QString name = QString::fromLatin1(field);
    name[0] = name[0].toUpper();
    return QString::fromLatin1(prefix) + name;
}

/// A grid of two read-only columns whose rows are chosen whole.
QTableWidget* twoColumnGrid(const char* name, const QString& first, const QString& second,
                            QWidget* parent) {
    auto* grid = new QTableWidget(0, 2, parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels({first, second});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setMinimumSize(360, 220);
    return grid;
}

// Replaces the grid's whole contents, then puts the cursor on row `current`, counted from 0, or on
// no row when it is negative.
void fillGrid(QTableWidget& grid, const std::vector<LookupRow>& rows, int current) {
    // Without the blocker, changing the rows and the current cell would emit currentCellChanged,
    // and a view whose handler has no flag of its own would report those passing positions to the
    // model as the user's choice.
    const QSignalBlocker block(&grid);
    grid.setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        grid.setItem(row, 0, new QTableWidgetItem(QString::number(rows[i].number)));
        grid.setItem(row, 1, new QTableWidgetItem(qtText(rows[i].name)));
    }
    if (current >= 0) {
        grid.selectRow(current);
        grid.setCurrentCell(current, 0);
    } else {
        // Clearing the selection alone would leave the old cell current, and a later click on that
        // very cell would then count as no change and emit nothing.
        grid.clearSelection();
        grid.setCurrentCell(-1, -1);
    }
}

}  // namespace

// --- the editor ---------------------------------------------------------------------------

CfgEditorView::CfgEditorView(CfgEditor& model, QWidget* parent)
    : FormView(model, parent), m_editor(model) {
    setWindowFlag(Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kCfgHeading)));
    auto* line = new QLabel(qtText(kCfgSubheading), this);
    line->setObjectName("lblSubheading");
    line->setWordWrap(true);
    layout->addWidget(line);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName("pgfCfg");
    layout->addWidget(m_pages);

    // Company Info.
    auto* company = new QWidget(m_pages);
    company->setObjectName("pagCompanyInfo");
    auto* companyLayout = new QVBoxLayout(company);
    auto* block = new QGroupBox(QStringLiteral("Company Address and Contact Information"), company);
    block->setObjectName("grpCompany");
    auto* companyForm = new QFormLayout(block);
    companyForm->addRow(QStringLiteral("Company Name"), textField("company", 40));
    companyForm->addRow(QStringLiteral("Address"), textField("addr", 40));
    companyForm->addRow(QStringLiteral("Address 2"), textField("addr2", 40));
    companyForm->addRow(QStringLiteral("City, state, ZIP"), textField("citystzip", 30));
    QLineEdit* phone = textField("phone", 20);
    phone->setInputMask(QStringLiteral("(999) 999-9999"));
    companyForm->addRow(QStringLiteral("Phone Number"), phone);
    QLineEdit* fax = textField("fax", 20);
    fax->setInputMask(QStringLiteral("(999) 999-9999"));
    companyForm->addRow(QStringLiteral("Fax"), fax);
    companyLayout->addWidget(block);
    companyLayout->addStretch();
    m_pages->addTab(company, QStringLiteral("Company Info"));

    // Shipping.
    auto* shipping = new QWidget(m_pages);
    shipping->setObjectName("pagShipping");
    auto* shippingForm = new QFormLayout(shipping);
    // A text field for a folder, with a button beside it that has the model choose one; "tocps"
    // gives "txtTocps" and "cmdTocps". The outer lambda borrows locals by reference and is for use
    // within the constructor only, while the slot copies what it needs.
    const auto folderRow = [&](const char* field) {
        auto* row = new QHBoxLayout;
        row->addWidget(textField(field, 80), 1);
        QPushButton* select = platform::button(shipping, controlName("cmd", field),
                                               QStringLiteral("Select"), qtText(kFolderButtonTip));
        connect(select, &QPushButton::clicked, this,
                [this, field] { command([this, field] { m_editor.selectFolder(field); }); });
        row->addWidget(select);
        return row;
    };
    shippingForm->addRow(QStringLiteral("Location of shipping files:"), folderRow("shipfiledr"));
    shippingForm->addRow(QStringLiteral("Default ship meth.:"),
                         numberField("dftshipvia", QStringLiteral("\\d{0,3}")));
    // At most four whole digits and two decimals, so 9999.99 is the largest entry. The pattern has
    // to admit the decimals that refresh() prints from kCfgNumberLimits: text the validator does
    // not accept makes Qt hold back editingFinished.
    QLineEdit* shipcalcmx = numberField("shipcalcmx", QStringLiteral("\\d{0,4}(\\.\\d{0,2})?"));
    shipcalcmx->setToolTip(
        QStringLiteral("If this is zero, shipping will not be calculated on orders."));
    shippingForm->addRow(QStringLiteral("Max amt for shipping calculations:"), shipcalcmx);
    shippingForm->addRow(
        checkField("includeshp", QStringLiteral("Include shipping in taxable amount?")));
    shippingForm->addRow(QStringLiteral("Location of Starship / Harvey Export files:"),
                         folderRow("tocps"));
    shippingForm->addRow(QStringLiteral("Location of Starship / Harvey Import files:"),
                         folderRow("fromcps"));
    m_pages->addTab(shipping, QStringLiteral("Shipping"));

    // Misc.
    auto* misc = new QWidget(m_pages);
    misc->setObjectName("pagMisc");
    auto* miscLayout = new QVBoxLayout(misc);
    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Default catalog no.:"),
                numberField("dftcatnum", QStringLiteral("\\d{0,4}")));
    top->addRow(checkField("forceout", QStringLiteral("Force Out?")));
    miscLayout->addLayout(top);
    // Builds one message group: a memo, then an end date with the button that picks it. `memo` and
    // `dateFieldName` are model field names, and the button is named after the date field.
    const auto messageGroup = [&](const char* title, const char* name, const char* memo,
                                  const char* memoCaption, const char* dateFieldName) {
        auto* group = new QGroupBox(QString::fromLatin1(title), misc);
        group->setObjectName(name);
        auto* form = new QVBoxLayout(group);
        form->addWidget(new QLabel(QString::fromLatin1(memoCaption), group));
        form->addWidget(memoField(memo));
        auto* dateRow = new QHBoxLayout;
        QPushButton* pick =
            platform::button(group, controlName("cmd", dateFieldName), QStringLiteral("End Date"));
        connect(pick, &QPushButton::clicked, this, [this, dateFieldName] {
            command([this, dateFieldName] { m_editor.pickEndDate(dateFieldName); });
        });
        dateRow->addWidget(pick);
        dateRow->addWidget(dateField(dateFieldName));
        dateRow->addStretch();
        form->addLayout(dateRow);
        miscLayout->addWidget(group);
    };
    messageGroup("Opening Screen Options:", "grpOpeningScreen", "osmessage",
                 "Opening Screen Message", "osmenddate");
    messageGroup("Daily Specials Options:", "grpDailySpecials", "dsnotes", "Daily Specials Message",
                 "dsenddate");
    auto* print = new QGroupBox(QStringLiteral("Print Options:"), misc);
    print->setObjectName("grpPrint");
    auto* printForm = new QFormLayout(print);
    printForm->addRow(
        checkField("usebcodes", QStringLiteral("Use bar codes (on selected packing slips, etc.)")));
    printForm->addRow(QStringLiteral("Default gift wrap charge for orders:"),
                      numberField("gftwrapchg", QStringLiteral("\\d{0,2}(\\.\\d{0,2})?")));
    printForm->addRow(QStringLiteral("Max size of print batch:"),
                      numberField("psbatchsiz", QStringLiteral("\\d{0,5}")));
    printForm->addRow(checkField("usedataset", QStringLiteral("Show data set selection screen?")));
    QCheckBox* saveinvday =
        checkField("saveinvday", QStringLiteral("Save initial inventory levels?"));
    saveinvday->setToolTip(
        QStringLiteral("Save inventory levels from the first time DVP is logged in for the day"));
    printForm->addRow(saveinvday);
    printForm->addRow(QStringLiteral("Packing slip file name:"), textField("packslipfm", 25));
    printForm->addRow(checkField("notitles", QStringLiteral("Hide title bar on forms?")));
    miscLayout->addWidget(print);
    m_pages->addTab(misc, QStringLiteral("Misc"));

    QPushButton* save = platform::button(this, "cmdSave", QStringLiteral("Save and Exit"));
    QPushButton* cancel = platform::button(this, "cmdCancel", QStringLiteral("Cancel and Exit"));
    QPushButton* browse = platform::button(this, "cmdBrowse", QStringLiteral("Browse"));
    platform::addButtonRow(*layout, {save, cancel, browse});
    // A field's value is taken when it loses the focus; the buttons take the focus first.
    connect(save, &QPushButton::clicked, this,
            [this] { command([this] { m_editor.saveAndExit(); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_editor.cancelAndExit(); }); });
    connect(browse, &QPushButton::clicked, this,
            [this] { command([this] { m_editor.browse(); }); });
    // Comes last because refresh() walks the field maps: a field created after it would stay blank
    // until the next repaint.
    refresh();
}

void CfgEditorView::reject() {
    // Escape does not leave the editor: its two exit buttons ask first.
}

// Makes a text box tied to model field `field`. As in the other field helpers, the slot keeps the
// bare `field` pointer, so the caller must pass a string literal or other text that outlives the
// view.
QLineEdit* CfgEditorView::textField(const char* field, int width) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(controlName("txt", field));
    platform::limitCharacters(*edit, width);
    // The map is keyed by field name, so a second box for the same field would push the first out,
    // and refresh() would no longer update that one.
    m_texts[field] = edit;
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, field] {
        // Text that already matches the model ends here, with neither a write nor a repaint.
        if (m_refreshing || stdText(edit->text()) == m_editor.text(field)) {
            return;
        }
        (void)m_editor.setText(field, stdText(edit->text()));
        // The result of setText() is not looked at; the repaint shows whatever the model now
        // holds.
        refresh();
    });
    return edit;
}

// Makes a number box for `field`. `pattern` must accept each state the user may leave the box in,
// the empty one included, or the slot below does not run.
QLineEdit* CfgEditorView::numberField(const char* field, const QString& pattern) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(controlName("txt", field));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(100);
    m_numbers[field] = edit;
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, field] {
        if (m_refreshing) {
            return;
        }
        // Text that parse() turns down counts as zero; it does not leave the old number in place.
        const platform::Decimal typed =
            platform::Decimal::parse(stdText(edit->text())).value_or(platform::Decimal(0));
        const bool changed = typed != m_editor.number(field);
        if (changed) {
            (void)m_editor.setNumber(field, typed);
        }
        const std::string name(field);
        // These two fields have a step of their own on leaving. It comes after setNumber(), so the
        // model already holds the typed number, and it runs even when the number is unchanged. The
        // repaint below then shows anything the step altered.
        if (name == "dftshipvia") {
            m_editor.leaveDefaultShipMethod();
        } else if (name == "dftcatnum") {
            m_editor.leaveDefaultCatalog();
        }
        refresh();
    });
    return edit;
}

QLineEdit* CfgEditorView::dateField(const char* field) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(controlName("txt", field));
    edit->setInputMask(QStringLiteral("99/99/9999"));
    edit->setMaximumWidth(110);
    m_dates[field] = edit;
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, field] {
        if (m_refreshing) {
            return;
        }
        const std::string typed = stdText(edit->text());
        if (typed.find_first_of("0123456789") == std::string::npos) {
            m_editor.setDate(field, platform::Date());
        } else if (std::optional<platform::Date> date = platform::Date::parseMdy(typed)) {
            // If parseMdy() finds no date in the text, as with 13/45/2024, the model keeps its
            // date and the repaint below puts that date back in the box.
            m_editor.setDate(field, *date);
        }
        refresh();
    });
    return edit;
}

QCheckBox* CfgEditorView::checkField(const char* field, const QString& caption) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(controlName("chk", field));
    m_checks[field] = box;
    // toggled comes from setChecked() as well as from the user, so the flag has to tell the two
    // apart.
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
        if (!m_refreshing) {
            m_editor.setLogical(field, on);
        }
    });
    return box;
}

// Makes a multi-line box for `field`. Unlike the line edits, which hand over their text when
// editing finishes, it writes to the model on every change and does not repaint the form
// afterwards.
QPlainTextEdit* CfgEditorView::memoField(const char* field) {
    auto* edit = new QPlainTextEdit(this);
    edit->setObjectName(controlName("edt", field));
    // Tab moves to the next control here instead of putting a tab character into the message.
    edit->setTabChangesFocus(true);
    edit->setMaximumHeight(70);
    m_memos[field] = edit;
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] {
        if (!m_refreshing) {
            (void)m_editor.setText(field, stdText(edit->toPlainText()));
        }
    });
    return edit;
}

// Copies every mapped field from the model to its widget. The flag stays up for the whole pass,
// because setChecked() and setPlainText() emit the signals whose slots write to the model.
void CfgEditorView::refresh() {
    m_refreshing = true;
    for (const auto& [field, edit] : m_texts) {
        edit->setText(qtText(m_editor.text(field)));
    }
    for (const auto& [field, edit] : m_numbers) {
        // The number of decimals comes from the field's entry in kCfgNumberLimits, or is 0 without
        // one. An amount field therefore needs an entry: if 2.50 were painted without its
        // decimals, finishing an edit in that box could store the shortened number.
        const CfgNumberLimit* limit = nullptr;
        for (const CfgNumberLimit& l : kCfgNumberLimits) {
            if (l.field == field) {
                limit = &l;
            }
        }
        edit->setText(
            qtText(m_editor.number(field).toString(limit != nullptr ? limit->decimals : 0)));
    }
    for (const auto& [field, edit] : m_dates) {
        edit->setText(qtText(m_editor.date(field).toMdy()));
    }
    for (const auto& [field, box] : m_checks) {
        box->setChecked(m_editor.logical(field));
    }
    for (const auto& [field, edit] : m_memos) {
        // setPlainText() puts the cursor at the start and drops the undo history, so a memo that
        // already shows the model's text is left alone when another field's change repaints the
        // form.
        if (stdText(edit->toPlainText()) != m_editor.text(field)) {
            edit->setPlainText(qtText(m_editor.text(field)));
        }
    }
    m_refreshing = false;
}

// --- the look-up list ---------------------------------------------------------------------

LookupListView::LookupListView(LookupList& model, QWidget* parent)
    : FormView(model, parent), m_list(model) {
    setWindowTitle(qtText(model.title()));
    auto* layout = new QVBoxLayout(this);
    m_rows = twoColumnGrid("grdLookup", QStringLiteral("Number"), QStringLiteral("Name"), this);
    layout->addWidget(m_rows);
    // The signal follows the current cell, so moving sideways within a row sends the same row
    // again, and -1 comes when no cell is current. This view has no refresh flag; it relies on the
    // blocker in fillGrid() to keep repaints from reaching highlight().
    connect(m_rows, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { m_list.highlight(row); });
    addCloseButton(*layout, QStringLiteral("OK"), [this] { m_list.exit(); });
    fillGrid(*m_rows, m_list.rows(), m_list.highlighted());
}

void LookupListView::refresh() {
    fillGrid(*m_rows, m_list.rows(), m_list.highlighted());
}

// --- the version-code screen ----------------------------------------------------------------

VersionCodeView::VersionCodeView(VersionCodeScreen& model, QWidget* parent)
    : FormView(model, parent), m_screen(model) {
    setWindowTitle(QStringLiteral("VersionCode"));
    auto* layout = new QVBoxLayout(this);
    m_rows = twoColumnGrid("grdSwitches", QStringLiteral("Clinum"), QStringLiteral("Client"), this);
    layout->addWidget(m_rows);
    connect(m_rows, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!m_refreshing) {
            m_screen.highlight(row);
        }
    });
    QPushButton* browse = platform::button(this, "cmdBrowseTable", QStringLiteral("Browse Table"));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {browse, exit});
    connect(browse, &QPushButton::clicked, this, [this] {
        m_screen.browseTable();
        afterCommand();
    });
    connect(exit, &QPushButton::clicked, this, [this] {
        m_screen.exit();
        afterCommand();
    });
    refresh();
}

// Rebuilds all rows from the model; the cursor goes to the model's highlighted row, not to where
// it stood in the grid before.
void VersionCodeView::refresh() {
    m_refreshing = true;
    fillGrid(*m_rows, m_screen.rows(), m_screen.highlighted());
    m_refreshing = false;
}

}  // namespace quorvane::config
