/*
 * Builds the Qt widgets of the document batch screens over their models, and registers the same
 * view classes for invoices, statements and refund letters. The wording and the optional parts
 * come from the model's BatchMember, so the classes need no branch on the kind of document. Input
 * runs from a widget signal through the view's command into a model method, and refresh goes the
 * other way, writing the model's state into the widgets. The list and selection views call refresh
 * last in their constructors, because it uses the widgets made there. It blocks signals while it
 * sets the input boxes, so that its own writes are not taken for input.
 */
#include "receivables/ui/document_batches_views.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "core/ui/table_grid_view.h"
#include "platform/store/value.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::receivables {

using platform::qtText;

namespace {

/// Enter (either key) on a list or grid runs `run`, as a click on its row does.
void onEnter(QWidget* widget, const std::function<void()>& run) {
    // Return and the keypad's Enter are separate keys in Qt, so each gets its shortcut.
    // WidgetShortcut limits them to the time when the widget itself has the focus; with the
    // default window context, Enter in a date box would open a batch as well. The widget owns the
    // shortcuts, and connect stores a copy of `run`, so the caller's function may be a temporary.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), widget);
        shortcut->setContext(Qt::WidgetShortcut);
        QObject::connect(shortcut, &QShortcut::activated, widget, run);
    }
}

// An empty time gives an empty text, so toMdy is called only on a value that is present.
QString dateTimeText(const platform::DateTime& when) {
    return when.isEmpty() ? QString() : qtText(when.toMdy());
}

QString dateText(platform::Date date) {
    return date.isEmpty() ? QString() : qtText(date.toMdy());
}

// Text that parseMdy rejects becomes the empty date rather than an error, so callers can compare
// the result with the model's date directly. dateText is the counterpart and shows the empty date
// as no text.
platform::Date typedDate(const QLineEdit& box) {
    return platform::Date::parseMdy(platform::stdText(box.text())).value_or(platform::Date());
}

/// The heading line over the selection list: each word over its column of the lines.
std::string headingLine(const BatchMember& member) {
    // The widths below join a column's gap to its heading. After the payment a line has 11 blanks
    // and a total 7 wide, 18 characters; the heading has 4 blanks and a word right-aligned in 14,
    // also 18. Both end at character 60 (10 + 5 + 19 + 8 + 18), and a word longer than 7 still
    // fits. A new column width in the lines has to be carried over here.
    const std::vector<std::string_view>& words = member.headings;
    // Seven headings select the invoice layout, which reads words[0] to words[6] and relies on
    // this test. For another count the words are joined with three blanks after each, the last one
    // included.
    if (words.size() != 7) {
        std::string line;
        for (std::string_view word : words) {
            line += std::string(word) + "   ";
        }
        return line;
    }
    // Invoice lines: number 10, 5 blanks, name 17, 2, payment 8, 11, total 7, 2, phone 14,
    // 3, printed 3, 3, then four blanks and the choice.
    return platform::padLeft(std::string(words[0]), 10) + std::string(5, ' ') +
           platform::padRight(std::string(words[1]), 19) +
           platform::padLeft(std::string(words[2]), 8) + std::string(4, ' ') +
           platform::padLeft(std::string(words[3]), 14) + std::string(2, ' ') +
           platform::padRight(std::string(words[4]), 15) + std::string(1, ' ') +
           platform::padRight(std::string(words[5]), 10) + std::string(words[6]);
}

}  // namespace

// --- the batch list ----------------------------------------------------------------------------

DocumentBatchesView::DocumentBatchesView(DocumentBatches& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    const BatchMember& member = model.member();
    setWindowTitle(qtText(member.listTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(member.listTitle)));
    auto* filter = new QLabel(qtText(kFilterBatchesByDate), this);
    filter->setObjectName("lblFilter");
    layout->addWidget(filter);

    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(qtText(kSetDateRange), this);
    caption->setObjectName("lblSetDateRange");
    m_range = new QComboBox(this);
    m_range->setObjectName("cboDateRange");
    // The entries follow the order of kReportRanges, so a combo index is also an index into that
    // array. The activated handler and refresh both rely on this; sorting the entries or adding
    // one in front would pick the wrong range.
    for (core::ReportRange each : core::kReportRanges) {
        m_range->addItem(QString::fromLatin1(core::reportRangeCaption(each)));
    }
    auto* startCaption = new QLabel(QStringLiteral("Start:"), this);
    m_start = core::dateBox(this, "txtStartDate");
    QPushButton* pickStart = platform::button(this, "cmdStartDate", QStringLiteral("..."));
    auto* endCaption = new QLabel(QStringLiteral("End:"), this);
    m_end = core::dateBox(this, "txtEndDate");
    QPushButton* pickEnd = platform::button(this, "cmdEndDate", QStringLiteral("..."));
    for (QWidget* widget : std::vector<QWidget*>{caption, m_range, startCaption, m_start,
                                                 pickStart, endCaption, m_end, pickEnd}) {
        row->addWidget(widget);
    }
    layout->addLayout(row);

    // The member's words go into the headings of the count and number columns, with a line break
    // to keep the columns narrow. The order of the seven headings must match the cells that
    // refresh builds.
    const QString counts = qtText(member.countsWord);
    const QString numbers = qtText(member.numbersWord);
    m_grid = platform::gridWidget(
        this, "grdBatches",
        {QStringLiteral("Batch\nNo."), QStringLiteral("Print Date / Time"),
         counts + QStringLiteral("\nAttempted"), counts + QStringLiteral("\nPrinted"),
         numbers + QStringLiteral("\nFirst"), numbers + QStringLiteral("\nLast"),
         QStringLiteral("Status")});
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->setMinimumWidth(760);
    layout->addWidget(m_grid);
    // For a member without the gift box m_gift stays null, which is why refresh tests the pointer
    // before using it.
    if (member.giftBox) {
        m_gift = new QCheckBox(qtText(kGiftOrdersOnly), this);
        m_gift->setObjectName("chkGiftOrdersOnly");
        m_gift->setToolTip(qtText(kGiftOrdersOnlyTip));
        layout->addWidget(m_gift);
        connect(m_gift, &QCheckBox::clicked, this,
                [this](bool on) { command([this, on] { m_model.setGiftOrdersOnly(on); }); });
    }
    QPushButton* newBatch = platform::button(this, "cmdNewBatch", qtText(kNewPrintBatch),
                                             qtText(member.newBatchTip));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("E&xit"));
    platform::addButtonRow(*layout, {newBatch, exit});

    // activated reports a choice made by the user and not a setCurrentIndex call, so showing the
    // model's range does not choose it again.
    connect(m_range, &QComboBox::activated, this, [this](int index) {
        command([this, index] {
            m_model.chooseRange(core::kReportRanges.at(static_cast<size_t>(index)));
        });
    });
    // editingFinished also comes when the focus leaves an unchanged box. Comparing with the
    // model's date first keeps tabbing through the boxes from running a command; the end date
    // below works the same way.
    connect(m_start, &QLineEdit::editingFinished, this, [this] {
        if (typedDate(*m_start) != m_model.startdate()) {
            command([this] { m_model.setStartdate(typedDate(*m_start)); });
        }
    });
    connect(m_end, &QLineEdit::editingFinished, this, [this] {
        if (typedDate(*m_end) != m_model.enddate()) {
            command([this] { m_model.setEnddate(typedDate(*m_end)); });
        }
    });
    connectCommand(pickStart, m_model, &DocumentBatches::pickStartdate);
    connectCommand(pickEnd, m_model, &DocumentBatches::pickEnddate);
    // The row is read when the key is pressed and travels by value. It is -1 while the grid has no
    // current cell, and openRow then receives that number.
    onEnter(m_grid, [this] {
        const int current = m_grid->currentRow();
        command([this, current] { m_model.openRow(current); });
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int) { command([this, r] { m_model.openRow(r); }); });
    connectCommand(newBatch, m_model, &DocumentBatches::newPrintBatch);
    connectCommand(exit, m_model, &DocumentBatches::exit);
    refresh();
}

void DocumentBatchesView::refresh() {
    {
        const QSignalBlocker blockStart(m_start);
        const QSignalBlocker blockEnd(m_end);
        const QSignalBlocker blockRange(m_range);
        m_start->setText(dateText(m_model.startdate()));
        m_end->setText(dateText(m_model.enddate()));
        // The index stays -1 when the model has no range, and the combo then shows no entry at
        // all. Otherwise the loop finds the position under which the constructor added the range.
        int index = -1;
        for (size_t i = 0; i < core::kReportRanges.size(); ++i) {
            if (m_model.range() && core::kReportRanges[i] == *m_model.range()) {
                index = static_cast<int>(i);
            }
        }
        m_range->setCurrentIndex(index);
    }
    if (m_gift != nullptr) {
        const QSignalBlocker block(m_gift);
        m_gift->setChecked(m_model.giftOrdersOnly());
    }
    const std::vector<BatchRow>& rows = m_model.rows();
    const QSignalBlocker block(m_grid);
    // A shorter list drops the surplus rows here. In the rows that remain, setItem deletes the
    // item it replaces and takes ownership of the new one, so the grid needs no clearing first and
    // the items need no delete.
    m_grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const BatchRow& row = rows[static_cast<size_t>(r)];
        const QStringList cells = {QString::number(row.batch),      dateTimeText(row.print_dttm),
                                   QString::number(row.num_attmpt), QString::number(row.num_print),
                                   QString::number(row.first),      QString::number(row.last),
                                   qtText(row.prt_status)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // A double click is meant to open the batch, so the cell must not start an editor.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // Columns 1 and 6, the print time and the status, are text and keep the default
            // alignment; the other five hold numbers and line up on the right.
            if (c != 1 && c != 6) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            m_grid->setItem(r, c, item);
        }
    }
}

// --- the details -------------------------------------------------------------------------------

DocumentBatchesDetailsView::DocumentBatchesDetailsView(DocumentBatchesDetails& model,
                                                       QWidget* parent)
    : FormView(model, parent) {
    // The boxes are filled once, from the batch as it stands when the view is made. The class
    // keeps no model reference and has no refresh of its own.
    const BatchMember& member = model.member();
    setWindowTitle(qtText(kBatchDetailsTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kBatchDetailsTitle)));
    auto* form = new QFormLayout;
    const BatchRow& batch = model.batch();
    // Returns the filled box so that it can go straight into a form row or into the layout of the
    // number range.
    const auto shown = [this](const char* name, const QString& text) {
        QLineEdit* box = platform::displayBox(this, name);
        box->setText(text);
        return box;
    };
    form->addRow(QStringLiteral("Batch No:"), shown("txtBatchNo", QString::number(batch.batch)));
    form->addRow(QStringLiteral("Print Date/Time:"),
                 shown("txtPrintDttm", dateTimeText(batch.print_dttm)));
    form->addRow(qtText(member.attemptedLabel),
                 shown("txtAttempted", QString::number(batch.num_attmpt)));
    form->addRow(qtText(member.printedLabel),
                 shown("txtPrinted", QString::number(batch.num_print)));
    // A form row takes one field beside its label, so the first and last numbers and the word
    // between them are put into a layout of their own.
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(shown("txtFirst", QString::number(batch.first)));
    numbers->addWidget(new QLabel(QStringLiteral("thru"), this));
    numbers->addWidget(shown("txtLast", QString::number(batch.last)));
    form->addRow(qtText(member.numbersLabel), numbers);
    layout->addLayout(form);
    QPushButton* print = platform::button(this, "cmdPrintDetails", QStringLiteral("Print Details"));
    QPushButton* view = platform::button(this, "cmdViewDetails", QStringLiteral("View Details"));
    QPushButton* reprint =
        platform::button(this, "cmdFinishReprint", QStringLiteral("Finish/RePrint"));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("E&xit"));
    platform::addButtonRow(*layout, {print, view, reprint, exit});
    connectCommand(print, model, &DocumentBatchesDetails::printDetails);
    connectCommand(view, model, &DocumentBatchesDetails::viewDetails);
    connectCommand(reprint, model, &DocumentBatchesDetails::finishReprint);
    connectCommand(exit, model, &DocumentBatchesDetails::exit);
}

// --- the print selection -----------------------------------------------------------------------

DocumentPrintSelectionView::DocumentPrintSelectionView(DocumentPrintSelection& model,
                                                       QWidget* parent)
    : FormView(model, parent), m_model(model) {
    const BatchMember& member = model.member();
    setWindowTitle(qtText(member.selectionTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(member.selectionTitle)));
    auto* headings = new QLabel(qtText(headingLine(member)), this);
    headings->setIndent(6);
    headings->setObjectName("lblHeadings");
    // headingLine counts its columns in characters, so the label needs a fixed pitch font; in a
    // proportional one the words would drift away from the columns below.
    headings->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(headings);
    m_list = platform::fixedList(this, "lstSelection", 96);
    layout->addWidget(m_list);
    m_selectedOnly = new QCheckBox(qtText(member.showSelectedOnly), this);
    m_selectedOnly->setObjectName("chkSelectedOnly");
    layout->addWidget(m_selectedOnly);
    m_selected = new QLabel(this);
    m_selected->setObjectName("lblSelected");
    m_total = new QLabel(this);
    m_total->setObjectName("lblTotal");
    layout->addWidget(m_selected);
    layout->addWidget(m_total);
    QPushButton* allYes = platform::button(this, "cmdAllYes", QStringLiteral("All Yes"));
    QPushButton* allNo = platform::button(this, "cmdAllNo", QStringLiteral("All No"));
    // This button and the print button are kept as members because refresh enables and disables
    // them; the others are not touched after construction.
    m_report = platform::button(this, "cmdPrintReport", QStringLiteral("Print Report"));
    m_print = platform::button(this, "cmdPrint", qtText(member.printButton));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("E&xit"));
    platform::addButtonRow(*layout, {allYes, allNo, m_report, m_print, exit});
    // Enter and a mouse click both end in toggle. The model is given the row number and not the
    // item, so the lines in the list must keep the order of the model's lines.
    onEnter(m_list, [this] {
        const int current = m_list->currentRow();
        command([this, current] { m_model.toggle(current); });
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int current = m_list->row(item);
        command([this, current] { m_model.toggle(current); });
    });
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click below the last line finds no item, and row then gives -1, which is passed on
    // to showLine.
    connect(m_list, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int current = m_list->row(m_list->itemAt(at));
        command([this, current] { m_model.showLine(current); });
    });
    connect(m_selectedOnly, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setSelectedOnly(on); }); });
    connectCommand(allYes, m_model, &DocumentPrintSelection::allYes);
    connectCommand(allNo, m_model, &DocumentPrintSelection::allNo);
    connectCommand(m_report, m_model, &DocumentPrintSelection::printReport);
    connectCommand(m_print, m_model, &DocumentPrintSelection::printDocuments);
    connectCommand(exit, m_model, &DocumentPrintSelection::exit);
    refresh();
}

void DocumentPrintSelectionView::refresh() {
    const BatchMember& member = m_model.member();
    // The current row is handed back to the refilled list, limited to its last line. With row 9
    // current and only 4 lines left, min(9, 3) selects row 3; with no lines, or no current row
    // before, the result is -1.
    const int current = m_list->currentRow();
    platform::fillList(*m_list, m_model.lines(),
                       std::min(current, static_cast<int>(m_model.lines().size()) - 1));
    const QSignalBlocker block(m_selectedOnly);
    m_selectedOnly->setChecked(m_model.selectedOnly());
    // arg applies to the literal alone, before the caption is joined on, so a percent sign in the
    // caption cannot be taken for a place marker. With 3 of 12 lines chosen, the caption is
    // followed by "3  of  12", set off by two blanks.
    m_selected->setText(qtText(member.selectedCounter) + QStringLiteral("  %1  of  %2")
                                                             .arg(m_model.selectedCount())
                                                             .arg(m_model.listedCount()));
    m_total->setText(qtText(member.totalCounter) +
                     QStringLiteral("  %1").arg(m_model.totalCount()));
    // The report and the documents depend on the same condition, so both buttons change together.
    m_report->setEnabled(m_model.printEnabled());
    m_print->setEnabled(m_model.printEnabled());
}

void registerDocumentBatchViews(platform::QtScreens& screens) {
    // One view class serves three forms, since the member behind the model supplies the
    // differences. Registering a further kind of document takes four entries: list, details,
    // selection and browse. The browse forms use the general grid view. registerReceivablesViews
    // registers another view for kInvoiceBatchesForm afterwards, so this function has to run
    // before that.
    screens.addView<DocumentBatches, DocumentBatchesView>(kInvoiceBatchesForm);
    screens.addView<DocumentBatches, DocumentBatchesView>(kStatementBatchesForm);
    screens.addView<DocumentBatches, DocumentBatchesView>(kRefundLetterBatchesForm);
    screens.addView<DocumentBatchesDetails, DocumentBatchesDetailsView>(
        kInvoiceBatchesDetailsForm);
    screens.addView<DocumentBatchesDetails, DocumentBatchesDetailsView>(
        kStatementBatchesDetailsForm);
    screens.addView<DocumentBatchesDetails, DocumentBatchesDetailsView>(
        kRefundLetterBatchesDetailsForm);
    screens.addView<DocumentPrintSelection, DocumentPrintSelectionView>(
        kInvoicePrintSelectionForm);
    screens.addView<DocumentPrintSelection, DocumentPrintSelectionView>(
        kStatementPrintSelectionForm);
    screens.addView<DocumentPrintSelection, DocumentPrintSelectionView>(
        kRefundLetterPrintSelectionForm);
    screens.addView<DocumentBatchBrowse, core::TableGridView>(kInvoiceBatchesBrowseForm);
    screens.addView<DocumentBatchBrowse, core::TableGridView>(kStatementBatchesBrowseForm);
    screens.addView<DocumentBatchBrowse, core::TableGridView>(kRefundLetterBatchesBrowseForm);
}

}  // namespace quorvane::receivables
