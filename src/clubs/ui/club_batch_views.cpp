/*
 * Builds the club batch screens: the choice of club type, the list of past runs, the review of one
 * run, and the pick list from which orders are added. The views hold widgets and leave the
 * decisions to their models: buttons, clicks and the Enter key call model methods, and refresh()
 * redraws from model state where a view has any to show. In both list views the row number links
 * the widget to the model, so lines must be filled in the order of the model's rows.
 */
#include "clubs/ui/club_batch_views.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "core/ui/table_grid_view.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::clubs {

using platform::qtText;

namespace {

// Line widths passed to platform::fixedList. The last run list caption starts at position 70,
// which leaves ten characters of the 80 for its column.
constexpr int kRunLineWidth = 80;
constexpr int kPickLineWidth = 110;

// Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter; both count here.
bool isEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

/// A caption over a column of a list laid out in blanks, in the list's fixed font.
QLabel* fixedCaption(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Columns made of blanks line up only when every character has the same width.
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return label;
}

}  // namespace

// --- the club type --------------------------------------------------------------------------

ProcClubPickView::ProcClubPickView(ProcClubPick& model, QWidget* parent) : FormView(model, parent) {
    setWindowTitle(qtText(ProcClubPick::kTitle));
    auto* layout = new QVBoxLayout(this);
    QPushButton* continuity = platform::button(this, "cmdContinuity", "Continuity Club");
    QPushButton* replenishment = platform::button(this, "cmdReplenishment", "Replenishment Club");
    QPushButton* exit = platform::button(this, "cmdExit", "Exit");
    for (QPushButton* each : {continuity, replenishment, exit}) {
        layout->addWidget(each);
    }
    // The model is needed only for these connections, so this view stores no reference to it and
    // has no refresh() of its own.
    platform::chainTabOrder({continuity, replenishment, exit});
    connectCommand(continuity, model, &ProcClubPick::continuityClub);
    connectCommand(replenishment, model, &ProcClubPick::replenishmentClub);
    connectCommand(exit, model, &ProcClubPick::exit);
    continuity->setFocus();
}

// --- the run list ---------------------------------------------------------------------------

ClubListView::ClubListView(ClubList& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(ClubList::kTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(ClubList::kTitle), "lblTitle"));
    auto* heading = new QLabel(qtText(ClubList::kHeading), this);
    heading->setObjectName("lblHistory");
    layout->addWidget(heading);
    // The captions stand over the columns of the list line.
    QString top;
    QString bottom;
    // Starting character positions of the captions, counted from 0. leftJustified pads the line
    // with blanks up to the next start: after a five-letter caption at 0, four blanks bring the
    // second caption to 9. It does not cut longer text, so a caption wider than its slot pushes
    // the later ones right. There must be at least as many starts as there are entries in
    // kCaptions.
    const int starts[] = {0, 9, 22, 50, 60, 70};
    for (size_t i = 0; i < std::size(ClubList::kCaptions); ++i) {
        top = top.leftJustified(starts[i]) + qtText(ClubList::kCaptions[i].top);
        bottom = bottom.leftJustified(starts[i]) + qtText(ClubList::kCaptions[i].bottom);
    }
    layout->addWidget(fixedCaption(this, "lblCaptions", top + QLatin1Char('\n') + bottom));
    m_list = platform::fixedList(this, "lstClubTemp", kRunLineWidth);
    layout->addWidget(m_list);
    QPushButton* processNew = platform::button(this, "cmdProcessNew", "Process New Batch",
                                               QStringLiteral("Start a new club run."));
    QPushButton* exit =
        platform::button(this, "cmdExit", "Exit", QStringLiteral("Leave club processing."));
    platform::addButtonRow(*layout, {processNew, exit});
    platform::chainTabOrder({m_list, processNew, exit});

    // Moving through the list only records the current row, without going through command(). Qt
    // reports -1 when no row is current, so the model can receive that value.
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_model.setCurrent(row); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The row number is taken first and the command captures that, not the item pointer, so it
        // does not depend on the item outliving a refill of the list.
        const int row = m_list->row(item);
        command([this, row] { m_model.chooseRun(row); });
    });
    connectCommand(processNew, m_model, &ClubList::processNewBatch);
    connectCommand(exit, m_model, &ClubList::exit);
    refresh();
    m_list->setFocus();
}

void ClubListView::refresh() {
    std::vector<std::string> lines;
    for (const ClubTempRow& row : m_model.rows()) {
        lines.push_back(row.descline);
    }
    // An empty list has no row to select, hence -1. The model's current row is read before
    // fillList starts, so selection signals sent during the refill cannot alter the value passed.
    platform::fillList(*m_list, lines, m_model.rows().empty() ? -1 : m_model.current());
}

// Makes Enter on the focused list do the same as a click on its current row. The early return
// keeps the base class from acting on the same key; other keys, and Enter elsewhere, go on to it.
// With no current row, chooseRun receives -1.
void ClubListView::keyPressEvent(QKeyEvent* event) {
    if (isEnter(*event) && focusWidget() == m_list) {
        const int row = m_list->currentRow();
        command([this, row] { m_model.chooseRun(row); });
        return;
    }
    FormView::keyPressEvent(event);
}

// --- the run review -------------------------------------------------------------------------

ClubEditView::ClubEditView(ClubEdit& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(ClubEdit::kTitle));
    auto* layout = new QVBoxLayout(this);
    auto* info = new QGroupBox(qtText(ClubEdit::kHeading), this);
    info->setObjectName("grpBatchInfo");
    auto* form = new QFormLayout(info);
    // These boxes belong to the group box, not to the view directly, and are filled by refresh()
    // from the model.
    m_batchNo = platform::displayBox(info, "txtClubatchno");
    m_batchDate = platform::displayBox(info, "txtBatchdate");
    m_batchTime = platform::displayBox(info, "txtBatchtime");
    m_firstonum = platform::displayBox(info, "txtFirstonum");
    m_lastonum = platform::displayBox(info, "txtLastonum");
    m_ordsadded = platform::displayBox(info, "txtOrdsadded");
    form->addRow(QStringLiteral("Batch No:"), m_batchNo);
    form->addRow(QStringLiteral("Batch Date:"), m_batchDate);
    form->addRow(QStringLiteral("Batch Time:"), m_batchTime);
    // Both order numbers share one form row, so the range reads as first "thru" last.
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(m_firstonum);
    numbers->addWidget(new QLabel(QStringLiteral("thru"), info));
    numbers->addWidget(m_lastonum);
    form->addRow(QStringLiteral("Order Numbers:"), numbers);
    form->addRow(QStringLiteral("Number of Orders Added:"), m_ordsadded);
    layout->addWidget(info);

    QPushButton* details = platform::button(this, "cmdViewDetails", "View Details");
    QPushButton* print = platform::button(this, "cmdPrintDetails", "Print Details");
    QPushButton* close = platform::iconButton(this, "cmdClose", QStyle::SP_DialogCloseButton,
                                              std::string_view("Close screen."));
    platform::addButtonRow(*layout, {details, print, close});
    platform::chainTabOrder({details, print, close});
    connectCommand(details, m_model, &ClubEdit::viewDetails);
    connectCommand(print, m_model, &ClubEdit::printDetails);
    connectCommand(close, m_model, &ClubEdit::exit);
    // Fills the boxes, so it has to follow their creation above.
    refresh();
    details->setFocus();
}

void ClubEditView::refresh() {
    platform::showText(*m_batchNo, std::to_string(m_model.clubatchno()));
    // An empty date shows as a blank box instead of being formatted.
    platform::showText(*m_batchDate,
                       m_model.batchdate().isEmpty() ? "" : m_model.batchdate().toMdy());
    platform::showText(*m_batchTime, m_model.batchtime());
    // The order numbers come from the model already as text, unlike the batch number and order
    // count, which are converted here.
    platform::showText(*m_firstonum, m_model.firstonumText());
    platform::showText(*m_lastonum, m_model.lastonumText());
    platform::showText(*m_ordsadded, std::to_string(m_model.ordsadded()));
}

// --- the pick list --------------------------------------------------------------------------

ClubPickView::ClubPickView(ClubPick& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(ClubList::kTitle));
    auto* layout = new QVBoxLayout(this);
    // The captions stand over the columns of the row text, each as wide as its column.
    auto* captions = new QHBoxLayout;
    // Any gap between labels would add up from left to right and shift the later captions off
    // their columns.
    captions->setSpacing(0);
    // The first column's width comes from the model; the others are fixed below and have to match
    // the row text the model builds. With a description of 30, the captions start at characters 0,
    // 30, 40, 50, 63 and 73.
    const int description = m_model.descriptionWidth();
    struct Column {
        const char* name;
        QString text;
        int characters;
        const char* tip;
    };
    const Column columns[] = {
        {"lblListCaption", qtText(ClubPick::kListCaption), description, nullptr},
        {"lblItemCount", QStringLiteral("Item Count"), 10, nullptr},
        {"lblDateType", QStringLiteral("Date Type"), 10, nullptr},
        {"lblLastDate", QStringLiteral("Last Date"), 13, "Last order, print or ship date"},
        {"lblNumDays", QStringLiteral("# of Days"), 10,
         "Number of days since the \"last date\" (print, ship or order)"},
        {"lblInclude", QStringLiteral("Include?"), 8, nullptr},
    };
    captions->addSpacing(4);
    for (const Column& column : columns) {
        QLabel* label = fixedCaption(this, column.name, column.text);
        // Turns a width in characters into pixels by measuring that many letters in the label's
        // own font, so 13 characters take the width of 13 Ws. The lower limit of 1 keeps the
        // string from being built with a zero or negative length if the description width is not
        // positive.
        label->setFixedWidth(
            label->fontMetrics().horizontalAdvance(QString(std::max(column.characters, 1), 'W')));
        if (column.tip != nullptr) {
            label->setToolTip(QString::fromLatin1(column.tip));
        }
        captions->addWidget(label);
    }
    // The stretch takes up the spare width, so the captions keep their places at the left when the
    // window grows.
    captions->addStretch();
    layout->addLayout(captions);
    m_list = platform::fixedList(this, "lstSrchtemp", kPickLineWidth);
    layout->addWidget(m_list);

    auto* countRow = new QHBoxLayout;
    m_count = new QLabel(this);
    m_count->setObjectName("lblSelected");
    countRow->addWidget(m_count);
    countRow->addStretch();
    m_sort = new QComboBox(this);
    m_sort->setObjectName("cboSort");
    // The order of these two entries matters: position 0 is the customer sort and position 1 the
    // days sort, both in the handler below and in refresh().
    m_sort->addItem(QStringLiteral("Sort by Cust #"));
    m_sort->addItem(QStringLiteral("Sort by # of Days"));
    countRow->addWidget(m_sort);
    layout->addLayout(countRow);

    QPushButton* allYes = platform::button(this, "cmdAllYes", "All Yes");
    QPushButton* allNo = platform::button(this, "cmdAllNo", "All No");
    // Kept as a member, unlike the other buttons, because refresh() switches it on and off.
    m_addOrders = platform::button(this, "cmdAddOrders", "Add Orders");
    QPushButton* print =
        platform::button(this, "cmdPrintReport", "Print Report", qtText(ClubPick::kPrintHint));
    QPushButton* exportRows = platform::button(this, "cmdExportExcel", "Export to Excel");
    QPushButton* exceptions =
        platform::button(this, "cmdExceptions", qtText(ClubPick::kExceptionsCaption),
                         qtText(ClubPick::kExceptionsHint));
    QPushButton* close = platform::iconButton(this, "cmdClose", QStyle::SP_DialogCloseButton,
                                              std::string_view("Close screen."));
    platform::addButtonRow(*layout,
                           {allYes, allNo, m_addOrders, print, exportRows, exceptions, close});
    platform::chainTabOrder(
        {m_list, m_sort, allYes, allNo, m_addOrders, print, exportRows, exceptions, close});

    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_model.setCurrent(row); });
    // A click flips the row in the model, whereas moving the selection with the keyboard only
    // changes the current row.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        command([this, row] { m_model.toggle(row); });
    });
    // activated fires for a user's choice and not for setCurrentIndex, so refresh() can set the
    // box without asking for another sort.
    connect(m_sort, &QComboBox::activated, this, [this](int index) {
        command([this, index] {
            m_model.setSort(index == 1 ? ClubPick::Sort::NumDays : ClubPick::Sort::CustNum);
        });
    });
    connectCommand(allYes, m_model, &ClubPick::allYes);
    connectCommand(allNo, m_model, &ClubPick::allNo);
    connectCommand(m_addOrders, m_model, &ClubPick::addOrders);
    connectCommand(print, m_model, &ClubPick::printReport);
    connectCommand(exportRows, m_model, &ClubPick::exportToExcel);
    connectCommand(exceptions, m_model, &ClubPick::exceptionsReport);
    connectCommand(close, m_model, &ClubPick::exit);
    refresh();
    m_list->setFocus();
}

// Rebuilds all the lines from the model, so a changed choice or sort order shows up together with
// the count line and the state of the add button.
void ClubPickView::refresh() {
    std::vector<std::string> lines;
    for (const ClubPickRow& row : m_model.rows()) {
        lines.push_back(row.text);
    }
    platform::fillList(*m_list, lines, m_model.rows().empty() ? -1 : m_model.current());
    m_count->setText(qtText(m_model.countLine()));
    // Silences the sort box for the rest of the function while its position is set from the model.
    const QSignalBlocker block(m_sort);
    m_sort->setCurrentIndex(m_model.sort() == ClubPick::Sort::NumDays ? 1 : 0);
    m_addOrders->setEnabled(m_model.addOrdersEnabled());
}

// Enter on the focused list toggles the current row, like a click, and stops there so that the
// base class does not handle the key as well. The row is read before the command runs.
void ClubPickView::keyPressEvent(QKeyEvent* event) {
    if (isEnter(*event) && focusWidget() == m_list) {
        const int row = m_list->currentRow();
        command([this, row] { m_model.toggle(row); });
        return;
    }
    FormView::keyPressEvent(event);
}

// Pairs each model type with the view that displays it. The run details have no view class here
// and use the shared core::TableGridView.
void registerClubBatchViews(platform::QtScreens& screens) {
    screens.addView<ProcClubPick, ProcClubPickView>();
    screens.addView<ClubList, ClubListView>();
    screens.addView<ClubEdit, ClubEditView>();
    screens.addView<ClubRunDetailsBrowse, core::TableGridView>();
    screens.addView<ClubPick, ClubPickView>();
}

}  // namespace quorvane::clubs
