/*
 * Builds four forms over their models: the list of clubs, the choice of a new month, the items of
 * a club month and the list of members. Each constructor creates the widgets, connects them to the
 * model and then calls refresh(), which copies the model's state into the widgets. User input
 * travels the other way, either directly into a setter or through command() and connectCommand.
 * List and combo box positions double as indexes into the model's data, so both sides have to keep
 * the same order. Where refresh() sets a combo box, spin box or check box, signals are blocked to
 * keep the value from being sent back as if the user had entered it.
 */
#include "clubs/ui/club_month_views.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::clubs {

using platform::qtText;

namespace {

constexpr int kClubLineWidth = 60;
constexpr int kItemLineWidth = 60;
constexpr int kMemberLineWidth = 80;

// Qt reports the main Return key and the Enter key of the keypad as two different keys, so both
// are tested.
bool isEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// The system's fixed-width font makes each character equally wide, so a header line keeps its
// column positions.
QLabel* fixedLabel(QWidget* parent, const char* name, std::string_view text) {
    auto* label = new QLabel(qtText(text), parent);
    label->setObjectName(name);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return label;
}

// Brings a combo box into line with a list of texts and selects one of them. With the same number
// of entries the texts are replaced in place; otherwise the box is emptied and filled again. For
// example, going from three batches to four rebuilds it, while three new texts for three old ones
// only relabel it. A current of -1 leaves nothing selected.
void fillCombo(QComboBox& combo, const std::vector<std::string>& entries, int current) {
    // clear(), the first addItem() and setCurrentIndex() can all emit currentIndexChanged. The
    // items form passes that signal on to its model as a chosen position, so without the block a
    // refill would change the model.
    const QSignalBlocker block(&combo);
    if (combo.count() != static_cast<int>(entries.size())) {
        combo.clear();
        for (const std::string& entry : entries) {
            combo.addItem(qtText(entry));
        }
    } else {
        // An empty list meeting an empty box also comes here, and the loop then does nothing.
        for (int i = 0; i < combo.count(); ++i) {
            combo.setItemText(i, qtText(entries[static_cast<size_t>(i)]));
        }
    }
    combo.setCurrentIndex(current);
}

}  // namespace

// --- the club list --------------------------------------------------------------------------

ClubProcessListView::ClubProcessListView(ClubProcessList& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(ClubProcessList::kCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(ClubProcessList::kTitle), "lblTitle"));
    layout->addWidget(fixedLabel(this, "lblClubs", ClubProcessList::kLabel));
    layout->addWidget(fixedLabel(this, "lblHeader", ClubProcessList::kHeader));
    m_list = platform::fixedList(this, "lstClubs", kClubLineWidth);
    m_list->setStatusTip(qtText(ClubProcessList::kListStatus));
    m_list->setToolTip(qtText(ClubProcessList::kListStatus));
    layout->addWidget(m_list);
    QPushButton* newMonth =
        platform::button(this, "cmdNewMonth", qtText(ClubProcessList::kNewMonthCaption));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             ClubProcessList::kExitStatus);
    platform::addButtonRow(*layout, {newMonth, exit});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_list, newMonth, exit});
    // Keeps the model's current row in step with the selection. Qt sends -1 when no row is
    // current, so setCurrent receives that value too.
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_model.setCurrent(row); });
    // The row number is taken before the command runs and is captured by value, so the item
    // pointer is no longer needed should the list be refilled meanwhile.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        command([this, row] { m_model.chooseClub(row); });
    });
    connectCommand(newMonth, m_model, &ClubProcessList::processNewMonth);
    connectCommand(exit, m_model, &ClubProcessList::exit);
    refresh();
    // Puts the cursor in the list, so the arrow keys and Enter work on it as soon as the form
    // opens.
    m_list->setFocus();
}

// Row i of the list shows rows()[i]. The handlers pass list rows to the model as they are, so no
// line may be skipped or sorted here.
void ClubProcessListView::refresh() {
    std::vector<std::string> lines;
    for (const ClubListRow& row : m_model.rows()) {
        lines.push_back(row.text);
    }
    platform::fillList(*m_list, lines, m_model.current());
}

// Enter on the list does the same as a double click. The focus test leaves Enter on a button or
// elsewhere to the base class. With no current row, chooseClub receives -1.
void ClubProcessListView::keyPressEvent(QKeyEvent* event) {
    if (isEnter(*event) && focusWidget() == m_list) {
        const int row = m_list->currentRow();
        command([this, row] { m_model.chooseClub(row); });
        return;
    }
    FormView::keyPressEvent(event);
}

// --- the new month --------------------------------------------------------------------------

NewClubMonthView::NewClubMonthView(NewClubMonth& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(NewClubMonth::kTitle));
    auto* layout = new QVBoxLayout(this);
    auto* club = platform::displayBox(this, "txtOrvlname");
    // The club name is written once, here; refresh() does not touch it.
    platform::showText(*club, m_model.clubName());
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(qtText(NewClubMonth::kLabel), this));
    row->addWidget(club);
    m_month = new QComboBox(this);
    m_month->setObjectName("cboMonth");
    m_month->setEditable(false);
    // Filled before the signal is connected, since the first entry becomes current on being added
    // and would otherwise be sent to the model as the chosen month.
    for (std::string_view name : kMonthNames) {
        m_month->addItem(qtText(name));
    }
    m_year = new QSpinBox(this);
    m_year->setObjectName("spnYear");
    // Setting the range can move the value and emit valueChanged, so it too comes before the
    // connection.
    m_year->setRange(NewClubMonth::kLowestYear, NewClubMonth::kHighestYear);
    m_year->setSingleStep(1);
    row->addWidget(m_month);
    row->addWidget(m_year);
    layout->addLayout(row);
    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                                             NewClubMonth::kSaveStatus);
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               NewClubMonth::kCancelStatus);
    platform::addButtonRow(*layout, {save, cancel});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_month, m_year, save, cancel});
    // The month goes to the model as text and not as an index, so setMonth has to know the names
    // in kMonthNames. Its result is deliberately dropped.
    connect(m_month, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { (void)m_model.setMonth(platform::stdText(text)); });
    // When the model turns the year down, refresh() puts the model's own year back into the box.
    // The signals are blocked there, so this handler is not entered again.
    connect(m_year, &QSpinBox::valueChanged, this, [this](int year) {
        if (!m_model.setYear(year)) {
            refresh();
        }
    });
    connectCommand(save, m_model, &NewClubMonth::save);
    connectCommand(cancel, m_model, &NewClubMonth::cancel);
    refresh();
    m_month->setFocus();
}

void NewClubMonthView::refresh() {
    const QSignalBlocker blockMonth(m_month);
    const QSignalBlocker blockYear(m_year);
    // In a combo box that cannot be edited, setCurrentText selects the entry with that text. If
    // none matches, the selection stays as it was.
    m_month->setCurrentText(qtText(m_model.month()));
    // The spin box limits the value to its range, so a year outside it would show as the nearest
    // limit, and the model would not hear of it.
    m_year->setValue(m_model.year());
}

// --- the club month -------------------------------------------------------------------------

ClubMonthItemsView::ClubMonthItemsView(ClubMonthItems& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(ClubMonthItems::kTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(ClubMonthItems::kTitle), "lblTitle"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(qtText(ClubMonthItems::kLabel), this));
    m_heading = platform::displayBox(this, "txtHeading");
    top->addWidget(m_heading);
    layout->addLayout(top);
    layout->addWidget(new QLabel(qtText(ClubMonthItems::kItemsLabel), this));
    m_list = platform::fixedList(this, "lstItems", kItemLineWidth);
    layout->addWidget(m_list);

    auto* line = new QGridLayout;
    // The captions stand in the order of the columns used for the boxes below them, and the loop's
    // 6 has to match their number.
    const char* captions[] = {"Item #", "Description", "Qty", "Price", "Total", "Taxable?"};
    for (int i = 0; i < 6; ++i) {
        line->addWidget(new QLabel(QString::fromLatin1(captions[i]), this), 0, i);
    }
    // The item and the quantity are the two boxes of this row with edit handlers. The other four
    // only show what the model knows of the line.
    m_item = new QLineEdit(this);
    m_item->setObjectName("txtItem");
    m_quanto = new QLineEdit(this);
    m_quanto->setObjectName("txtQuanto");
    m_desc = platform::displayBox(this, "txtDesc");
    m_price = platform::displayBox(this, "txtPrice");
    m_total = platform::displayBox(this, "txtTotal");
    m_taxable = platform::displayBox(this, "txtTaxable");
    line->addWidget(m_item, 1, 0);
    line->addWidget(m_desc, 1, 1);
    line->addWidget(m_quanto, 1, 2);
    line->addWidget(m_price, 1, 3);
    line->addWidget(m_total, 1, 4);
    line->addWidget(m_taxable, 1, 5);
    layout->addLayout(line);

    auto* form = new QFormLayout;
    m_ocordernum = platform::displayBox(this, "txtOcordernum");
    m_batch = new QComboBox(this);
    m_batch->setObjectName("cboBatch");
    m_batchCount = platform::displayBox(this, "txtOcbatchcnt");
    m_subtotal = platform::displayBox(this, "txtSubtotal");
    m_shipVia = new QComboBox(this);
    m_shipVia->setObjectName("cboShipVia");
    m_zeroValue = new QCheckBox(qtText(ClubMonthItems::kZeroValueCaption), this);
    m_zeroValue->setObjectName("chkCrzeroval");
    form->addRow(QStringLiteral("OC Order #:"), m_ocordernum);
    form->addRow(QStringLiteral("Batch #:"), m_batch);
    form->addRow(QStringLiteral("Batch Count:"), m_batchCount);
    form->addRow(QStringLiteral("Sub Total:"), m_subtotal);
    form->addRow(QStringLiteral("Ship Via:"), m_shipVia);
    form->addRow(m_zeroValue);
    layout->addLayout(form);

    QPushButton* add = platform::button(this, "cmdAdd", QStringLiteral("Add"));
    QPushButton* remove = platform::button(this, "cmdDelete", QStringLiteral("Delete"));
    QPushButton* lookup = platform::button(this, "cmdLookup", QStringLiteral("Item # <F8>"));
    QPushButton* members = platform::button(this, "cmdMembers", QStringLiteral("Members"),
                                            qtText(ClubMonthItems::kMembersStatus));
    QPushButton* newMembers = platform::button(this, "cmdNewMembers", QStringLiteral("New Members"),
                                               qtText(ClubMonthItems::kNewMembersStatus));
    QPushButton* current =
        platform::button(this, "cmdCurrentBatch", QStringLiteral("Current Batch"),
                         qtText(ClubMonthItems::kCurrentBatchStatus));
    QPushButton* newBatch = platform::button(this, "cmdNewBatch", QStringLiteral("New Batch"),
                                             qtText(ClubMonthItems::kNewBatchStatus));
    platform::addButtonRow(*layout, {add, remove, lookup, members, newMembers, current, newBatch});
    // The four move buttons are kept as members because refresh() enables and disables them; the
    // other buttons are needed only in this constructor.
    m_first = platform::iconButton(this, "cmdFirst", QStyle::SP_MediaSkipBackward,
                                   ClubMonthItems::kMoveStatus[0]);
    m_previous = platform::iconButton(this, "cmdPrevious", QStyle::SP_MediaSeekBackward,
                                      ClubMonthItems::kMoveStatus[1]);
    m_next = platform::iconButton(this, "cmdNext", QStyle::SP_MediaSeekForward,
                                  ClubMonthItems::kMoveStatus[2]);
    m_last = platform::iconButton(this, "cmdLast", QStyle::SP_MediaSkipForward,
                                  ClubMonthItems::kMoveStatus[3]);
    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                                             ClubMonthItems::kSaveStatus);
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               ClubMonthItems::kCancelStatus);
    platform::addButtonRow(*layout, {m_first, m_previous, m_next, m_last, save, cancel});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_list, m_item, m_quanto, m_batch, m_shipVia, m_zeroValue, add, remove,
                             lookup, members, newMembers, current, newBatch, m_first, m_previous,
                             m_next, m_last, save, cancel});

    // A new current row changes what the boxes under the list have to show, so this goes through
    // command(), where the club list calls its model directly.
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { command([this, row] { m_model.setCurrent(row); }); });
    // editingFinished can come without a change, for instance when the user only tabs through the
    // box. Comparing with the stored item keeps such a pass from reaching leaveItem: with "AB12"
    // on the line, leaving "AB12" does nothing, while "AB13" is handed on.
    connect(m_item, &QLineEdit::editingFinished, this, [this] {
        const std::string typed = platform::stdText(m_item->text());
        // The test for a current line has to come first: -1 cast to size_t would index far past
        // the end of the lines.
        if (m_model.current() >= 0 &&
            typed != m_model.lines()[static_cast<size_t>(m_model.current())].item) {
            command([this, typed] { m_model.leaveItem(typed); });
        }
    });
    // Turns typed letters into capitals at once. textEdited is not emitted by setText, so the
    // handler does not call itself. setText moves the cursor to the end, so its position is saved
    // and restored; otherwise typing in the middle of a number would jump after each character.
    connect(m_item, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = m_item->cursorPosition();
        m_item->setText(text.toUpper());
        m_item->setCursorPosition(cursor);
    });
    // Text that is not a whole number counts as 0: " 7 " gives 7, while an empty box, "2.5" or a
    // number too large for 64 bits gives 0. There is no comparison with the old quantity, so
    // leaving the box unchanged also calls leaveQuantity.
    connect(m_quanto, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const qlonglong quanto = m_quanto->text().trimmed().toLongLong(&ok);
        command([this, ok, quanto] { m_model.leaveQuantity(ok ? quanto : 0); });
    });
    // The model receives the position in its batch list and not the batch number. With batches 3
    // and 5 in the box, picking 5 sends 1.
    connect(m_batch, &QComboBox::currentIndexChanged, this,
            [this](int position) { m_model.setBatchPosition(position); });
    connect(m_shipVia, &QComboBox::currentIndexChanged, this,
            [this](int position) { m_model.setShipPosition(position); });
    // toggled fires for setChecked as well as for a click, which is why refresh() blocks the check
    // box while setting it.
    connect(m_zeroValue, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setZeroValue(on); }); });
    connectCommand(add, m_model, &ClubMonthItems::addLine);
    connectCommand(remove, m_model, &ClubMonthItems::deleteLine);
    connectCommand(lookup, m_model, &ClubMonthItems::LookupItem);
    connectCommand(members, m_model, &ClubMonthItems::members);
    connectCommand(newMembers, m_model, &ClubMonthItems::newMembers);
    connectCommand(current, m_model, &ClubMonthItems::currentBatch);
    connectCommand(newBatch, m_model, &ClubMonthItems::newBatch);
    connectCommand(m_first, m_model, &ClubMonthItems::first);
    connectCommand(m_previous, m_model, &ClubMonthItems::previous);
    connectCommand(m_next, m_model, &ClubMonthItems::next);
    connectCommand(m_last, m_model, &ClubMonthItems::last);
    connectCommand(save, m_model, &ClubMonthItems::save);
    connectCommand(cancel, m_model, &ClubMonthItems::cancel);
    refresh();
}

// Shows the whole state of the model: the lines, the current line in detail, the batch, the totals
// and the buttons. The list is rebuilt in the order of lines(), so a list row is also the index of
// its line.
void ClubMonthItemsView::refresh() {
    platform::showText(*m_heading, m_model.heading());
    std::vector<std::string> lines;
    for (size_t i = 0; i < m_model.lines().size(); ++i) {
        lines.push_back(m_model.lineText(static_cast<int>(i)));
    }
    platform::fillList(*m_list, lines, m_model.current());
    const int at = m_model.current();
    // A negative current means there is no line to edit. The two input boxes are then disabled,
    // and lines() is not indexed.
    const bool hasLine = at >= 0;
    m_item->setEnabled(hasLine);
    m_quanto->setEnabled(hasLine);
    if (hasLine) {
        const ClubMonthLine& line = m_model.lines()[static_cast<size_t>(at)];
        platform::showText(*m_item, line.item);
        platform::showText(*m_quanto, std::to_string(line.quanto));
        platform::showText(*m_desc, line.desc);
        platform::showText(*m_price, line.it_unlist.toString(2));
        platform::showText(*m_total, m_model.lineTotalText(at));
        // The blank after "No" makes both answers three characters long.
        platform::showText(*m_taxable, line.taxable ? "Yes" : "No ");
    } else {
        // Empties all six boxes, so nothing of a line shown earlier stays on display.
        for (QLineEdit* box : {m_item, m_quanto, m_desc, m_price, m_total, m_taxable}) {
            platform::showText(*box, "");
        }
    }
    platform::showText(*m_ocordernum, std::to_string(m_model.ocordernum()));
    // The combo box takes texts, so the numbers are converted in list order, which keeps
    // batchPosition() valid as an index.
    std::vector<std::string> batches;
    for (int64_t batch : m_model.batchList()) {
        batches.push_back(std::to_string(batch));
    }
    fillCombo(*m_batch, batches, m_model.batchPosition());
    platform::showText(*m_batchCount, std::to_string(m_model.ocbatchcnt()));
    platform::showText(*m_subtotal, m_model.subtotal().toString(2));
    fillCombo(*m_shipVia, m_model.shipMethods(), m_model.shipPosition());
    {
        // The inner block ends the blocking right after setChecked, so later clicks on the box are
        // reported as usual.
        const QSignalBlocker block(m_zeroValue);
        m_zeroValue->setChecked(m_model.zeroValue());
    }
    m_first->setEnabled(m_model.firstEnabled());
    m_previous->setEnabled(m_model.previousEnabled());
    m_next->setEnabled(m_model.nextEnabled());
    m_last->setEnabled(m_model.lastEnabled());
    // The model names the box that should have the cursor; any other value leaves the focus where
    // it is. This comes after the boxes are filled, because a box losing the focus can emit
    // editingFinished, and the item handler then compares its text with the line.
    if (m_model.focus() == "item") {
        m_item->setFocus();
    } else if (m_model.focus() == "quanto") {
        m_quanto->setFocus();
    }
}

// F8 is handled here for the form as a whole, whichever of its widgets passes the key up. The
// return keeps the base class from handling it a second time.
void ClubMonthItemsView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F8) {
        command([this] { m_model.SelItem(); });
        return;
    }
    FormView::keyPressEvent(event);
}

// --- the member list ------------------------------------------------------------------------

ClubMemberListView::ClubMemberListView(ClubMemberList& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(ClubMemberList::kTitle));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    // The club line is set once, when the form is built; refresh() updates only the rows and the
    // counts.
    layout->addWidget(new QLabel(qtText(m_model.clubLine()), this));
    layout->addWidget(fixedLabel(this, "lblHeader", ClubMemberList::kHeader));
    m_list = platform::fixedList(this, "lstMembers", kMemberLineWidth);
    layout->addWidget(m_list);
    auto* counts = new QHBoxLayout;
    counts->addWidget(new QLabel(QStringLiteral("Number of members:"), this));
    m_total = platform::displayBox(this, "txtTotcnt");
    m_hold = platform::displayBox(this, "txtHoldcnt");
    m_active = platform::displayBox(this, "txtActivecnt");
    counts->addWidget(new QLabel(QStringLiteral("Total:"), this));
    counts->addWidget(m_total);
    counts->addWidget(new QLabel(QStringLiteral("On Hold:"), this));
    counts->addWidget(m_hold);
    counts->addWidget(new QLabel(QStringLiteral("Active:"), this));
    counts->addWidget(m_active);
    layout->addLayout(counts);
    QPushButton* print = platform::iconButton(this, "cmdPrint", QStyle::SP_FileIcon, "Print");
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             ClubMemberList::kExitStatus);
    platform::addButtonRow(*layout, {print, exit});
    platform::addStatusBar(*layout, this);
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_model.setCurrent(row); });
    connectCommand(print, m_model, &ClubMemberList::print);
    connectCommand(exit, m_model, &ClubMemberList::exit);
    refresh();
}

void ClubMemberListView::refresh() {
    // With no rows, -1 is passed so that nothing is selected, whatever current() holds.
    platform::fillList(*m_list, m_model.rows(), m_model.rows().empty() ? -1 : m_model.current());
    // The three figures come from the model's counts and not from the number of rows in the list.
    platform::showText(*m_total, ClubMemberList::countText(m_model.counts().totcnt));
    platform::showText(*m_hold, ClubMemberList::countText(m_model.counts().holdcnt));
    platform::showText(*m_active, ClubMemberList::countText(m_model.counts().activecnt));
}

// Ties each model type to the view that shows it, model first and view second.
void registerClubMonthViews(platform::QtScreens& screens) {
    screens.addView<ClubProcessList, ClubProcessListView>();
    screens.addView<NewClubMonth, NewClubMonthView>();
    screens.addView<ClubMonthItems, ClubMonthItemsView>();
    screens.addView<ClubMemberList, ClubMemberListView>();
}

}  // namespace quorvane::clubs
