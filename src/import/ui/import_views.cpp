/*
 * Builds the main import windows: the list of import processes, the batch window with its history
 * and settings, the details of one batch and the report on staged orders. The constructors lay out
 * widgets and turn user actions into model calls, mostly through command or connectCommand; where
 * a view has a refresh, it copies the model's state back. List rows and combo entries are matched
 * to the model by position or by item data, so their order matters. The registration at the end
 * covers these windows and calls the functions that register the other import views.
 */
#include "import/ui/import_views.h"

#include <string>
#include <vector>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "core/date_pickers.h"
#include "core/ui/date_boxes.h"
#include "core/ui/table_grid_view.h"
#include "import/ui/customer_duplicates_views.h"
#include "import/ui/import_exception_views.h"
#include "import/ui/import_grid_view.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::import {

using platform::qtText;
using platform::stdText;

namespace {

QLabel* valueLabel(QWidget* parent, const char* name, const std::string& text) {
    auto* label = new QLabel(qtText(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Gives an edit box its object name and a limit of width characters. Letter case is not touched
// here.
QLineEdit* upperBox(QWidget* parent, const char* name, int width) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(width);
    return box;
}

// Writes only when the text differs, because setText moves the cursor to the end and drops the
// selection, which would disturb a user who is still typing in the box. The blocker keeps the
// write from sending textChanged.
void showText(QLineEdit* box, const std::string& text) {
    if (box->text() != qtText(text)) {
        const QSignalBlocker block(box);
        box->setText(qtText(text));
    }
}

}  // namespace

// --- the chooser ----------------------------------------------------------------------------

ImportProcessChooserView::ImportProcessChooserView(ImportProcessChooser& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(ImportProcessChooser::kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(qtText(chooserHeading()), this);
    heading->setObjectName("lblHeading");
    // The process lines are padded with blanks into columns, so the heading needs a font of fixed
    // width to stand over them.
    heading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(heading);
    m_list = platform::fixedList(this, "lstProcesses", 80);
    m_list->setToolTip(qtText(kChooserTooltip));
    layout->addWidget(m_list, 1);
    QPushButton* programs = platform::button(this, "cmdBrowseQx", "Browse (QX Only)");
    QPushButton* settings = platform::button(this, "cmdBrowseSettings", "Browse Settings Table");
    // Asked once while the window is built; refresh does not change which of these buttons can be
    // seen.
    programs->setVisible(m_model.supportButtonsVisible());
    settings->setVisible(m_model.supportButtonsVisible());
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Exit"));
    platform::addButtonRow(*layout, {programs, settings, exit});
    // The row number is passed to run as the index of the process, so the list must keep the order
    // of m_model.lines(), as refresh does. It is taken before the command, so that the step holds
    // a number and not a list item.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        command([this, row] { m_model.run(static_cast<size_t>(row)); });
    });
    connectCommand(programs, m_model, &ImportProcessChooser::browsePrograms);
    connectCommand(settings, m_model, &ImportProcessChooser::browseSettings);
    connectCommand(exit, m_model, &ImportProcessChooser::exit);
    refresh();
}

void ImportProcessChooserView::refresh() {
    std::vector<std::string> lines;
    for (const ProcessLine& line : m_model.lines()) {
        // The widths are minimums: a process name of 12 characters gets 18 blanks, while one
        // longer than 30 is not cut and pushes the rest of its line to the right. At these widths
        // a line is 30 + 19 + 10 + 10 plus three gaps of 2, that is 75 characters.
        lines.push_back(fmt::format("{:<30}  {:<19}  {:>10}  {:>10}", line.process, line.lastrun,
                                    line.lastimport, line.total));
    }
    // The row that was current before the refill is handed over along with the new lines.
    platform::fillList(*m_list, lines, m_list->currentRow());
}

// --- the batch window -----------------------------------------------------------------------

ImportBatchesView::ImportBatchesView(ImportBatches& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(ImportBatches::kCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(m_model.title())));
    layout->addWidget(new QLabel(qtText(ImportBatches::kHistoryCaption), this));
    // Two heading lines from one format call: the first six arguments fill the upper line, the
    // other seven the lower one. "Order Numbers" is 21 wide to span "First" and "Last" (10 + 1 +
    // 10), so both lines come to 85 characters. The lines from historyLines need the same column
    // widths to stand under these headings.
    auto* headings = new QLabel(
        qtText(fmt::format("{:<10} {:<19} {:>10} {:>10} {:>10} {:>21}\n"
                           "{:<10} {:<19} {:>10} {:>10} {:>10} {:>10} {:>10}",
                           "Batch", "Batch", "Orders", "Orders", "Orders", "Order Numbers", "No.",
                           "Date", "Imported", "Pending", "Rejected", "First", "Last")),
        this);
    headings->setObjectName("lblHistoryHeadings");
    headings->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(headings);
    m_history = platform::fixedList(this, "lstHistory", 86);
    layout->addWidget(m_history, 1);

    auto* form = new QFormLayout;
    // No edit of this box is passed to the model; the folder is changed through the button beside
    // it, and refresh shows the result.
    m_folder = platform::displayBox(this, "txtImportDir");
    QPushButton* folder =
        platform::button(this, "cmdDefaultLocation", "Default Import File Location");
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(folder);
    form->addRow(QStringLiteral("Import Folder"), folderRow);
    m_salesId = upperBox(this, "txtSalesId", 3);
    form->addRow(QStringLiteral("Sales ID"), m_salesId);
    m_catalog = new QComboBox(this);
    m_catalog->setObjectName("cboCatalog");
    // The text is what the user sees and the value goes into the item data, which is what
    // chooseCatalog receives and what refresh searches for. The list is filled once, while the
    // window is built.
    for (const ChoiceEntry& entry : m_model.catalogs()) {
        m_catalog->addItem(qtText(entry.text), qtText(entry.value));
    }
    form->addRow(QStringLiteral("Catalog"), m_catalog);
    m_source = new QComboBox(this);
    m_source->setObjectName("cboSource");
    m_source->setEditable(true);
    for (const ChoiceEntry& entry : m_model.adverts()) {
        // Pads the key to 10 characters so that the descriptions start level: "WEB" is followed by
        // 7 blanks. The shown text therefore differs from the value, which is kept as item data.
        m_source->addItem(qtText(fmt::format("{:<10}{}", entry.text, entry.description)),
                          qtText(entry.value));
    }
    form->addRow(QStringLiteral("Source"), m_source);
    m_impCode = upperBox(this, "txtImpCode", 3);
    form->addRow(QStringLiteral("Import Code"), m_impCode);
    layout->addLayout(form);

    QPushButton* run = platform::button(this, "cmdImportNewOrders", "Import New Orders");
    m_itemMapping = platform::button(this, "cmdItemMapping", "Item Mapping");
    m_itemMapping->setVisible(m_model.itemMappingVisible());
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Exit"));
    platform::addButtonRow(*layout, {run, m_itemMapping, exit});
    // The tab order follows the window from top to bottom and leaves out the folder box.
    platform::chainTabOrder(
        {m_history, folder, m_salesId, m_catalog, m_source, m_impCode, run, m_itemMapping, exit});

    // The row is the index handed to openDetails, so the list has to show the batches in the order
    // of historyLines.
    connect(m_history, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_history->row(item);
        command([this, row] { m_model.openDetails(static_cast<size_t>(row)); });
    });
    connectCommand(folder, m_model, &ImportBatches::chooseFolder);
    // textEdited reports typing only, not setText, so refresh can fill the box without calling
    // setSalesId again.
    connect(m_salesId, &QLineEdit::textEdited, this, [this](const QString& text) {
        command([this, text] { m_model.setSalesId(stdText(text)); });
    });
    connect(m_impCode, &QLineEdit::textEdited, this, [this](const QString& text) {
        command([this, text] { m_model.setImpCode(stdText(text)); });
    });
    // activated is sent when the user picks an entry, even the one already shown, and not when
    // refresh sets the index. The value is read from the item data before the command starts.
    connect(m_catalog, &QComboBox::activated, this, [this](int index) {
        const std::string value = stdText(m_catalog->itemData(index).toString());
        command([this, value] { m_model.chooseCatalog(value); });
    });
    connect(m_source, &QComboBox::activated, this, [this](int index) {
        const std::string value = stdText(m_source->itemData(index).toString());
        command([this, value] { m_model.setAdvert(value); });
    });
    connect(m_source->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // A typed key that is not in the list is taken as it stands.
        if (m_source->findText(m_source->currentText()) < 0) {
            const std::string typed = platform::alltrim(stdText(m_source->currentText()));
            command([this, typed] { m_model.setAdvert(typed); });
        }
    });
    // Wired by hand instead of with connectCommand because the focus has to be placed after the
    // run, from the state the model is in by then.
    connect(run, &QPushButton::clicked, this, [this] {
        command([this] { m_model.importNewOrders(); });
        // After a run the history has the focus; after a bad folder, the folder field.
        if (m_model.closed()) {
            // The run may end with the model closed, and then no field is given the focus.
            return;
        }
        if (m_model.focusOnFolder()) {
            m_folder->setFocus();
        } else {
            m_history->setFocus();
        }
    });
    connectCommand(m_itemMapping, m_model, &ImportBatches::itemMapping);
    connectCommand(exit, m_model, &ImportBatches::exit);
    refresh();
}

void ImportBatchesView::refresh() {
    platform::fillList(*m_history, m_model.historyLines(), m_history->currentRow());
    showText(m_folder, m_model.importdirShown());
    showText(m_salesId, m_model.salesId());
    showText(m_impCode, m_model.impCode());
    {
        const QSignalBlocker block(m_catalog);
        // findData gives -1 for a catalog that is not in the list, and setCurrentIndex(-1) leaves
        // the box without a selection instead of showing a wrong catalog.
        m_catalog->setCurrentIndex(m_catalog->findData(qtText(m_model.catnum())));
    }
    {
        const QSignalBlocker block(m_source);
        // A key from the list is shown as its whole padded row. For one that is not in the list,
        // findData gives -1 and the bare key is put into the edit field, so the model's value can
        // still be seen.
        const int at = m_source->findData(qtText(m_model.advert()));
        if (at >= 0) {
            m_source->setCurrentIndex(at);
        } else {
            m_source->setEditText(qtText(m_model.advert()));
        }
    }
}

// --- the batch details ----------------------------------------------------------------------

ImportBatchDetailsView::ImportBatchDetailsView(ImportBatchDetails& model, QWidget* parent)
    : FormView(model, parent) {
    setWindowTitle(qtText(ImportBatchDetails::kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* values = new QFormLayout;
    // The values are copied into labels once, here; this constructor keeps no member reference to
    // the model and ends without a refresh.
    const BatchDetailsValues& shown = model.values();
    values->addRow(QStringLiteral("Batch No:"), valueLabel(this, "lblBatchNo", shown.batchnumText));
    values->addRow(QStringLiteral("Imported Date/Time:"),
                   valueLabel(this, "lblImpDate", shown.impdate));
    values->addRow(QStringLiteral("Number of Orders Imported:"),
                   valueLabel(this, "lblImported", shown.importedText));
    layout->addLayout(values);
    QPushButton* review = platform::iconButton(this, "cmdReview", QStyle::SP_FileDialogContentsView,
                                               std::string_view("Review"));
    QPushButton* print = platform::iconButton(this, "cmdPrint", QStyle::SP_DialogSaveButton,
                                              std::string_view("Print"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Exit"));
    platform::addButtonRow(*layout, {review, print, exit});
    connectCommand(review, model, &ImportBatchDetails::review);
    connectCommand(print, model, &ImportBatchDetails::print);
    connectCommand(exit, model, &ImportBatchDetails::exit);
}

// --- the staged orders' report --------------------------------------------------------------

ImportOrdersReportView::ImportOrdersReportView(ImportOrdersReport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(ImportOrdersReport::kCaption));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(ImportOrdersReport::kCaption)));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Set Date Range"), this));
    m_range = core::reportRangeBox(this);
    m_begin = core::dateBox(this, "txtBegDate");
    m_end = core::dateBox(this, "txtEndDate");
    QPushButton* pickBegin = platform::button(this, "cmdStartDate", QStringLiteral("Start Date"));
    QPushButton* pickEnd = platform::button(this, "cmdEndDate", QStringLiteral("End Date"));
    // The element type is spelled out because the list mixes pointers to different widget classes.
    // Its order is the order on screen, each button in front of its date box.
    for (QWidget* widget : std::vector<QWidget*>{m_range, pickBegin, m_begin, pickEnd, m_end}) {
        row->addWidget(widget);
    }
    layout->addLayout(row);
    // Three arrays read with the same index: option, caption and object name. refresh uses the
    // numeric value of the model's option as an index into m_options, so the enumerators must
    // count 0, 1, 2 in this same order.
    static constexpr StagedOrdersOption kOptions[] = {StagedOrdersOption::All,
                                                      StagedOrdersOption::MarkedForImport,
                                                      StagedOrdersOption::MarkedAsPending};
    static constexpr const char* kCaptions[] = {"All Orders", "Orders Marked for Import",
                                                "Orders Marked as Pending"};
    static constexpr const char* kNames[] = {"optAll", "optImport", "optPending"};
    for (int i = 0; i < 3; ++i) {
        m_options[i] = new QRadioButton(QString::fromLatin1(kCaptions[i]), this);
        m_options[i]->setObjectName(QString::fromLatin1(kNames[i]));
        layout->addWidget(m_options[i]);
        connect(m_options[i], &QRadioButton::clicked, this,
                [this, i] { command([this, i] { m_model.chooseOption(kOptions[i]); }); });
    }
    // The bindings go by position, so their order must stay that of reportButtons. The row below
    // places "print" ahead of "preview", independently of this.
    const auto [preview, print, exit] = platform::reportButtons(this);
    platform::addButtonRow(*layout, {print, preview, exit});

    connect(m_range, &QComboBox::activated, this, [this](int index) {
        // The combo's entries must stand in the order of kReportRanges, since the index alone
        // picks the range; at throws for an index outside the table.
        command([this, index] {
            m_model.chooseRange(core::kReportRanges.at(static_cast<size_t>(index)));
        });
    });
    // Text that parseMdy cannot read becomes a default Date, so the handlers below always have a
    // date to compare and to pass on.
    const auto typed = [](const QLineEdit& box) {
        return platform::Date::parseMdy(stdText(box.text())).value_or(platform::Date());
    };
    // editingFinished also comes when the user merely leaves the box, so the typed date is
    // compared with the model's first and an unchanged one causes no command. The helper is
    // captured by value because it is a local of this constructor, which has returned by the time
    // the signal arrives.
    connect(m_begin, &QLineEdit::editingFinished, this, [this, typed] {
        if (typed(*m_begin) != m_model.begdate()) {
            command([this, typed] { m_model.setBegdate(typed(*m_begin)); });
        }
    });
    connect(m_end, &QLineEdit::editingFinished, this, [this, typed] {
        if (typed(*m_end) != m_model.enddate()) {
            command([this, typed] { m_model.setEnddate(typed(*m_end)); });
        }
    });
    // The picker buttons leave the date to the model; the boxes show it when refresh next runs.
    connectCommand(pickBegin, m_model, &ImportOrdersReport::pickBegdate);
    connectCommand(pickEnd, m_model, &ImportOrdersReport::pickEnddate);
    connectCommand(print, m_model, &ImportOrdersReport::print);
    connectCommand(preview, m_model, &ImportOrdersReport::preview);
    connectCommand(exit, m_model, &ImportOrdersReport::exit);
    refresh();
}

void ImportOrdersReportView::refresh() {
    core::showReportDates(m_range, m_begin, m_end, m_model);
    // No signal blocker is needed: the options are wired to clicked, which setChecked does not
    // send. Ticking one unticks the other two, as they share a parent.
    m_options[static_cast<int>(m_model.option())]->setChecked(true);
}

void registerImportViews(platform::QtScreens& screens) {
    screens.addView<ImportProcessChooser, ImportProcessChooserView>();
    // Both batch forms use the same view class; what the constructor takes from the model, such as
    // the title and whether "Item Mapping" is shown, can differ between them.
    screens.addView<ImportBatches, ImportBatchesView>(ImportBatches::kStandardForm);
    screens.addView<ImportBatches, ImportBatchesView>(ImportBatches::kSeventhMoorForm);
    screens.addView<ImportBatchDetails, ImportBatchDetailsView>();
    screens.addView<ImportOrdersReport, ImportOrdersReportView>();
    // The programs and settings tables share one model type and the general grid view, and are
    // registered under separate form names.
    screens.addView<ImportProgramsBrowse, core::TableGridView>(ImportProgramsBrowse::kProgramsForm);
    screens.addView<ImportProgramsBrowse, core::TableGridView>(ImportProgramsBrowse::kSettingsForm);
    registerImportExceptionViews(screens);
    registerImportGridViews(screens);
    registerCustomerDuplicatesViews(screens);
}

}  // namespace quorvane::import
