/*
 * Builds two export forms: one that sets the filters, file type and target file of a customer
 * list, and one that picks catalogs, a folder and a format for an item export. File-local helpers
 * create groups of radio buttons and show a state without signals. Most input goes through
 * command() into the model, while the two typed filters write to it directly, and refresh() brings
 * the model's state back to the widgets. Radio groups match model enums by position, counted from
 * 1, so the order of the captions is part of the logic.
 */
#include "exports/ui/list_export_views.h"

#include <string>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::exports {

using platform::qtText;
using platform::stdText;

namespace {

// Unlike the helpers that take plain text, this one expects a finished QString, so the caller
// chooses the conversion.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption) {
    auto* made = new QCheckBox(caption, parent);
    made->setObjectName(name);
    return made;
}

/// A framed group of options named `<name>1`, `<name>2`, ... in one column.
std::vector<QRadioButton*> options(QWidget* parent, QBoxLayout& layout, const QString& title,
                                   const char* name, const std::vector<QString>& captions) {
    // The frame owns the column, the button group and the options, and the parent owns the frame,
    // so the returned pointers are for use only and must not be deleted. An empty title gives a
    // frame without a caption.
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(frame);
    // A QButtonGroup is exclusive by default, so checking one option clears the one checked before
    // it.
    auto* group = new QButtonGroup(frame);
    std::vector<QRadioButton*> made;
    for (const QString& caption : captions) {
        auto* option = new QRadioButton(caption, frame);
        // The number is taken before push_back(), so the first option, with made still empty, gets
        // 0 + 1 and is named for example selexportrb1.
        option->setObjectName(QString::fromLatin1(name) + QString::number(made.size() + 1));
        group->addButton(option);
        column->addWidget(option);
        made.push_back(option);
    }
    layout.addWidget(frame);
    return made;
}

/// Checks option `chosen` (1-based) of a group without its signals.
void showOption(const std::vector<QRadioButton*>& group, int chosen) {
    for (size_t i = 0; i < group.size(); ++i) {
        const QSignalBlocker block(group[i]);
        // Qt ignores setChecked(false) on the checked button of an exclusive group; it goes off
        // when another is checked. With option 1 checked and chosen 3, the first pass changes
        // nothing and the third checks option 3 and clears option 1. A number outside 1 to the
        // group's size therefore leaves the old choice showing.
        group[i]->setChecked(static_cast<int>(i) + 1 == chosen);
    }
}

// The blocker lasts until the function returns, so it covers the setChecked() call and nothing
// after it.
void showChecked(QCheckBox* box, bool on) {
    const QSignalBlocker block(box);
    box->setChecked(on);
}

/// Writes `text` into `line` from character `at`, widening it with blanks as needed.
void placeAt(std::string& line, size_t at, std::string_view text) {
    // Must come before replace(), which throws when the position lies past the end of the string.
    // Putting "Catalog" at 34 in an empty line first widens it to 34 + 7 = 41 blanks, then fills
    // characters 34 to 40. A line that is already long enough keeps its length, and text standing
    // in that place is overwritten.
    if (line.size() < at + text.size()) {
        line.resize(at + text.size(), ' ');
    }
    line.replace(at, text.size(), text);
}

}  // namespace

MailingListView::MailingListView(MailingListScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(MailingListScreen::kCaption));
    const auto run = [this](const std::function<void()>& step) { command(step); };
    auto* layout = new QVBoxLayout(this);
    // The range row is shared code: it is built here, refreshed through core::showRange(), and
    // runs its steps through this view's command().
    m_range = core::addRangeRow(this, *layout, m_model, run);

    m_withOrders =
        checkBox(this, "custordcheckbox", QStringLiteral("Customers With Orders Ordered"));
    layout->addWidget(m_withOrders);
    connect(m_withOrders, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setWithOrders(on); }); });

    auto* choices = new QHBoxLayout;
    // The captions must stay in the order of the ListCustomerType values. The handler turns
    // position i into value i + 1, so "Ship To's", at position 1, sends the value 2.
    m_types =
        options(this, *choices, QStringLiteral("Type of Customer to export to:"), "selexportrb",
                {QStringLiteral("Prospects"), QStringLiteral("Ship To's"), QStringLiteral("Both"),
                 QStringLiteral("Neither")});
    m_received = options(this, *choices, QString(), "catalogrcvdrb",
                         {QStringLiteral("Received Catalog(s)"),
                          QStringLiteral("Not Received Catalog"), QStringLiteral("Both")});
    layout->addLayout(choices);
    for (size_t i = 0; i < m_types.size(); ++i) {
        connect(m_types[i], &QRadioButton::clicked, this, [this, i] {
            command([this, i] { m_model.setCustomerType(static_cast<ListCustomerType>(i + 1)); });
        });
    }
    // Same mapping as for the customer types: the third option, "Both", sends the CatalogReceived
    // value 3.
    for (size_t i = 0; i < m_received.size(); ++i) {
        connect(m_received[i], &QRadioButton::clicked, this, [this, i] {
            command([this, i] { m_model.setReceived(static_cast<CatalogReceived>(i + 1)); });
        });
    }

    m_activeOnly = checkBox(this, "activeonly", QStringLiteral("Active Customers Only"));
    m_noRent = checkBox(this, "usenorent", QStringLiteral("Include Do Not Rent Name Customers"));
    layout->addWidget(m_activeOnly);
    layout->addWidget(m_noRent);
    connect(m_activeOnly, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setActiveOnly(on); }); });
    connect(m_noRent, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setIncludeNoRent(on); }); });

    auto* filters = new QGridLayout;
    m_sku = new QLineEdit(this);
    m_sku->setObjectName("txtSku");
    m_sourceKey = new QLineEdit(this);
    m_sourceKey->setObjectName("sklist");
    m_catalog = new QComboBox(this);
    m_catalog->setObjectName("catptr");
    // The catalogs are loaded once. refresh() only selects a row, so the combo must keep the
    // model's order and length.
    for (const auto& entry : m_model.catalogs()) {
        m_catalog->addItem(qtText(entry.title));
    }
    // One table drives both columns of the grid, so a new filter needs only an entry here besides
    // its own widget and handler.
    const std::vector<std::pair<const char*, QWidget*>> rows = {
        {"SKU:", m_sku}, {"Source Key:", m_sourceKey}, {"Catalog To Be Sent:", m_catalog}};
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* label = new QLabel(QString::fromLatin1(rows[i].first), this);
        label->setBuddy(rows[i].second);
        filters->addWidget(label, static_cast<int>(i), 0);
        filters->addWidget(rows[i].second, static_cast<int>(i), 1);
    }
    layout->addLayout(filters);
    // textEdited comes with each change the user types, so the model is up to date before any
    // button is pressed. Qt does not emit it for setText(), so a text written by the program does
    // not come back through here. The value goes straight to the model, without a command() per
    // key.
    connect(m_sku, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setSku(stdText(text)); });
    connect(m_sourceKey, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setSourceKey(stdText(text)); });
    // The combo index is passed on unshifted, and catalogRow() is used unshifted in refresh().
    // Unlike the radio groups, both count from 0.
    connect(m_catalog, &QComboBox::activated, this,
            [this](int index) { command([this, index] { m_model.chooseCatalog(index); }); });

    m_tag = checkBox(this, "tagcustcheckbox", QStringLiteral("Tag Customer With Catalog No."));
    layout->addWidget(m_tag);
    connect(m_tag, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setTagCustomers(on); }); });
    auto* giftCaption = new QLabel(QStringLiteral("Create Gift List Files:"), this);
    layout->addWidget(giftCaption);
    m_giftList = checkBox(this, "giftlistcheckbox", QStringLiteral("Create Gift List Files"));
    layout->addWidget(m_giftList);
    connect(m_giftList, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setGiftList(on); }); });

    // The captions come from the model class, so their order there decides which ListFileType
    // value each option sends.
    std::vector<QString> fileTypes;
    for (std::string_view caption : MailingListScreen::kFileTypeCaptions) {
        fileTypes.push_back(qtText(caption));
    }
    m_fileTypes =
        options(this, *layout, QStringLiteral("Type of File:"), "typefileradiobtn", fileTypes);
    for (size_t i = 0; i < m_fileTypes.size(); ++i) {
        connect(m_fileTypes[i], &QRadioButton::clicked, this, [this, i] {
            command([this, i] { m_model.setFileType(static_cast<ListFileType>(i + 1)); });
        });
    }

    QPushButton* saveAs = platform::button(this, "cmdSaveAs", QStringLiteral("Save Export As:"));
    layout->addWidget(saveAs);
    layout->addWidget(new QLabel(QStringLiteral("File name (and directory) to export to:"), this));
    // The chosen name is only shown here, with no handler on the box. "Save Export As:" changes it
    // in the model.
    m_file = platform::displayBox(this, "expfilename");
    layout->addWidget(m_file);
    // connectCommand() suits buttons whose model method takes no arguments; the controls above
    // pass a value and so need their own lambdas.
    connectCommand(saveAs, m_model, &MailingListScreen::saveExportAs);

    QPushButton* exportButton = platform::button(this, "cmdExport", QStringLiteral("Export"));
    QPushButton* labels = platform::button(this, "cmdPrintLabels", QStringLiteral("Print Labels"));
    QPushButton* exitButton = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                                   std::string_view("Exit"));
    platform::addButtonRow(*layout, {exportButton, labels, exitButton});
    connectCommand(exportButton, m_model, &MailingListScreen::exportList);
    connectCommand(labels, m_model, &MailingListScreen::printLabels);
    connectCommand(exitButton, m_model, &MailingListScreen::exit);
    // All member widgets must be set by now, because refresh() touches each of them.
    refresh();
}

void MailingListView::refresh() {
    core::showRange(m_range, m_model);
    showChecked(m_withOrders, m_model.withOrders());
    // The enabled state has to be set before the focus step at the end, as Qt gives no focus to a
    // disabled widget.
    m_withOrders->setEnabled(m_model.withOrdersEnabled());
    showOption(m_types, static_cast<int>(m_model.customerType()));
    // The options are switched one by one and not through their frame, so the group's title does
    // not grey out with them.
    for (QRadioButton* option : m_types) {
        option->setEnabled(m_model.customerTypeEnabled());
    }
    showOption(m_received, static_cast<int>(m_model.received()));
    showChecked(m_activeOnly, m_model.activeOnly());
    showChecked(m_noRent, m_model.includeNoRent());
    platform::showText(*m_sku, m_model.sku());
    platform::showText(*m_sourceKey, m_model.sourceKey());
    {
        // Setting the row would otherwise emit currentIndexChanged. A catalogRow() of -1 leaves
        // the combo without a selection.
        const QSignalBlocker block(m_catalog);
        m_catalog->setCurrentIndex(m_model.catalogRow());
    }
    showChecked(m_tag, m_model.tagCustomersOn());
    showChecked(m_giftList, m_model.giftList());
    showOption(m_fileTypes, static_cast<int>(m_model.fileType()));
    for (QRadioButton* option : m_fileTypes) {
        option->setEnabled(m_model.fileTypeEnabled());
    }
    platform::showText(*m_file, m_model.expfilename());
    // Moves the focus only when the model names the orders box; for another name it stays where it
    // is. Kept last so that the box already has its final state.
    if (m_model.takeFocus() == MailingListScreen::kOrdersBoxName) {
        m_withOrders->setFocus();
    }
}

// The form lists catalogs that a click includes or leaves out, then offers the folder, the format
// and the buttons that run the export.
ExportCatalogSkusView::ExportCatalogSkusView(ExportCatalogSkus& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(ExportCatalogSkus::kCaption));
    auto* layout = new QVBoxLayout(this);
    // The menu gets two callbacks, one to leave the form and one for help on a named module. Both
    // go through command(), like the buttons.
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.exit(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });

    // The headings stand over the list line's columns: title 0, number 31-40, date 43,
    // code 58, the tick 67.
    std::string top;
    std::string bottom;
    // The two strings become the two lines of one label, and each call puts a word at a fixed
    // character. "Include in" takes 64 to 73 and "Export file?" 63 to 74, so both surround the
    // tick at 67. Words in one line must not overlap, or the later call overwrites the earlier
    // one.
    placeAt(bottom, 0, "Catalog");
    placeAt(top, 34, "Catalog");
    placeAt(bottom, 35, "Number");
    placeAt(top, 43, "Date");
    placeAt(bottom, 43, "Mailed");
    placeAt(top, 56, "Advert");
    placeAt(bottom, 57, "Code");
    placeAt(top, 64, "Include in");
    placeAt(bottom, 63, "Export file?");
    auto* headings = new QLabel(qtText(top + "\n" + bottom), this);
    headings->setObjectName("lblHeadings");
    m_catalogs = platform::fixedList(this, "lstCatalogs", 72);
    // Places counted in characters match the list only if both use the same font. That is why the
    // list is created before its headings are finished, though the layout shows the headings
    // first.
    headings->setFont(m_catalogs->font());
    layout->addWidget(headings);
    layout->addWidget(m_catalogs);
    connect(m_catalogs, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Rows are filled from rows() in order, so the row number is the index that toggle()
        // expects.
        const int row = m_catalogs->row(item);
        command([this, row] { m_model.toggle(static_cast<size_t>(row)); });
    });

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(qtText(ExportCatalogSkus::kFolderCaption), this));
    m_folder = platform::displayBox(this, "txtFolder");
    folderRow->addWidget(m_folder, 1);
    QPushButton* select =
        platform::button(this, "cmdSelectDirectory", QStringLiteral("Select Directory"));
    folderRow->addWidget(select);
    layout->addLayout(folderRow);
    connectCommand(select, m_model, &ExportCatalogSkus::selectDirectory);

    std::vector<QString> formats;
    for (std::string_view caption : ExportCatalogSkus::kFormatCaptions) {
        formats.push_back(qtText(caption));
    }
    m_formats =
        options(this, *layout, qtText(ExportCatalogSkus::kFormatCaption), "optFormat", formats);
    for (size_t i = 0; i < m_formats.size(); ++i) {
        connect(m_formats[i], &QRadioButton::clicked, this, [this, i] {
            // The position becomes an enum value counted from 1, which showOption() reverses in
            // refresh(): the first option sends 1, and a format() of 1 checks it again.
            command([this, i] { m_model.setFormat(static_cast<SkuExportFormat>(i + 1)); });
        });
    }

    QPushButton* create = platform::button(this, "cmdCreate", QStringLiteral("Create Export File"));
    QPushButton* print = platform::iconButton(this, "cmdPrint", QStyle::SP_DialogSaveButton,
                                              ExportCatalogSkus::kPrintTip);
    QPushButton* exitButton = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                                   std::string_view("Exit"));
    platform::addButtonRow(*layout, {create, print, exitButton});
    connectCommand(create, m_model, &ExportCatalogSkus::createExportFile);
    connectCommand(print, m_model, &ExportCatalogSkus::print);
    connectCommand(exitButton, m_model, &ExportCatalogSkus::exit);
    // Fills the list for the first time; until this call it has no lines.
    refresh();
}

void ExportCatalogSkusView::refresh() {
    std::vector<std::string> lines;
    for (const auto& row : m_model.rows()) {
        // The line is shown exactly as the model wrote it, so the column positions in the headings
        // above depend on the layout of descline.
        lines.push_back(row.descline);
    }
    platform::fillList(*m_catalogs, lines, -1);
    platform::showText(*m_folder, m_model.folder());
    showOption(m_formats, static_cast<int>(m_model.format()));
}

}  // namespace quorvane::exports
