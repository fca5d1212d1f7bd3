/*
 * Builds the customer filter screen and its helper screens for a card number, source keys and
 * items, and registers each view for its model. In each view typing goes straight into the model,
 * while buttons run a model method through command(); refresh() then shows what the model holds.
 * The filter's criteria are laid out from two constant tables, which also fill the maps that
 * refresh() walks, so a new criterion begins as a table row. Each constructor ends with refresh(),
 * because it needs the widgets to exist. Three of the views ignore reject() and are left by their
 * buttons.
 */
#include "customers/ui/customer_filter_views.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/picker_lists.h"
#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::customers {

using platform::qtText;
using platform::stdText;

namespace {

/// A check box of the criteria frame: its caption, object name and (optionally) its box.
struct CheckRow {
    FilterCheck check;
    const char* caption;
    const char* name;
};

// The order here is the order on screen, and it shapes the grid as well. The first twelve entries
// have no box and fill rows 0 to 5 in pairs; the six with a box follow, one to a row, in rows 6 to
// 11. Each check should appear once, since the map of check boxes keeps one widget per check.
constexpr CheckRow kChecks[] = {
    {FilterCheck::Active, "Active customers?", "chkActiveonly"},
    {FilterCheck::Prospects, "Prospects Only?", "chkProspectsonly"},
    {FilterCheck::DateRange, "Date range?", "chkUsedaterange"},
    {FilterCheck::Unprocessed, "Customers with unprocessed orders?", "chkUnprocessedonly"},
    {FilterCheck::NotShipped, "With Orders that have not shipped?", "chkNotshipped"},
    {FilterCheck::OnHold, "With Orders that are on hold?", "chkOnhold"},
    {FilterCheck::Backordered, "With Orders that are backordered?", "chkBackordered"},
    {FilterCheck::Returns, "Returns only?", "chkReturnsonly"},
    {FilterCheck::Pending, "With Orders that are pending?", "chkPendingorders"},
    {FilterCheck::SourceKeys, "Filter by source keys?", "chkSeladv"},
    {FilterCheck::Items, "Filter by item?", "chkSelitems"},
    {FilterCheck::Archived, "Include Archived Data", "chkInclarchdata"},
    {FilterCheck::CardNum, "Orders with Credit Card Number:", "chkUseccnum"},
    {FilterCheck::SalesId, "Orders with Sales ID of:", "chkUsesalesid"},
    {FilterCheck::PayNum, "Orders with payment number of:", "chkUsepaynum"},
    {FilterCheck::TrackNum, "Orders with Fedex Tracking No:", "chkTracknum"},
    {FilterCheck::AltOrderNum, "Alternate Order Number:", "chkLselectaltordernums"},
    {FilterCheck::AltCustNum, "Alternate Customer Number:", "chkLselectaltcustnums"},
};

// Ties a check to the edit box beside it, with the box's object name and the most characters it
// takes.
struct BoxRow {
    FilterCheck check;
    FilterBox box;
    const char* name;
    int characters;
};

// The card number check has no entry here because its box is for display and is made separately. A
// box listed here gets its widget only if its check is also in kChecks.
constexpr BoxRow kBoxes[] = {
    {FilterCheck::SalesId, FilterBox::SalesId, "txtFiltsalesid", 3},
    {FilterCheck::PayNum, FilterBox::PayNum, "txtFiltpaynum", 10},
    {FilterCheck::TrackNum, FilterBox::TrackNum, "txtSrchtrckno", 20},
    {FilterCheck::AltOrderNum, FilterBox::AltOrderNum, "txtCalternateodrnum", 50},
    {FilterCheck::AltCustNum, FilterBox::AltCustNum, "txtCalternatecustnum", 50},
};

}  // namespace

// --- the filter screen ---------------------------------------------------------------------

CustomerFilterView::CustomerFilterView(CustomerFilter& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kFilterTitle));
    platform::useTitleStripWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);

    auto* frame = new QGroupBox(qtText(kFilterFrame), this);
    frame->setObjectName("frmCriteria");
    auto* grid = new QGridLayout(frame);
    int row = 0;
    int column = 0;
    for (const CheckRow& criterion : kChecks) {
        auto* check = new QCheckBox(qtText(criterion.caption), frame);
        check->setObjectName(criterion.name);
        // Keyed by the check rather than by position, so refresh() can ask the model about each
        // box whatever the table order.
        m_checks[criterion.check] = check;
        // True for the card number and for a check found in kBoxes; such a criterion takes a whole
        // grid row, with its box in column 1.
        const bool withBox =
            criterion.check == FilterCheck::CardNum ||
            std::any_of(std::begin(kBoxes), std::end(kBoxes),
                        [&criterion](const BoxRow& box) { return box.check == criterion.check; });
        if (withBox) {
            // Closes a half-filled row before a criterion with a box, or its box would land on the
            // plain check already in column 1. With twelve plain checks ahead the column is back
            // at 0, so the step matters only when their number becomes odd.
            if (column != 0) {
                ++row;
                column = 0;
            }
            grid->addWidget(check, row, 0);
            if (criterion.check == FilterCheck::CardNum) {
                // This box has no typing handler: its number comes from the model's cardNumber()
                // at each refresh.
                m_card = platform::displayBox(frame, "txtSrchcardnum");
                grid->addWidget(m_card, row, 1);
            }
            for (const BoxRow& box : kBoxes) {
                if (box.check == criterion.check) {
                    auto* edit = new QLineEdit(frame);
                    edit->setObjectName(box.name);
                    platform::limitCharacters(*edit, box.characters);
                    m_boxes[box.box] = edit;
                    grid->addWidget(edit, row, 1);
                    // The box's key is copied into the handler, which runs long after the loop has
                    // ended. Keeping the model up to date with each keystroke means a search need
                    // not read the boxes.
                    connect(edit, &QLineEdit::textEdited, this,
                            [this, which = box.box](const QString& text) {
                                m_model.setBox(which, stdText(text));
                            });
                }
            }
            ++row;
        } else {
            grid->addWidget(check, row, column);
            // Switches between 0 and 1, and the row moves on once the column returns to 0. The
            // first check goes to row 0, column 0, the second to row 0, column 1, and the third to
            // row 1, column 0.
            column = 1 - column;
            if (column == 0) {
                ++row;
            }
        }
        // The click, not the state: the date range and the card number open their dialogs
        // at every click, and the model decides what the box shows afterwards.
        connect(check, &QCheckBox::clicked, this, [this, which = criterion.check](bool on) {
            command([this, which, on] { m_model.setChecked(which, on); });
            // Asked after the command, because the model settles there whether a box should get
            // the cursor. Any box it can name must have a row in kBoxes, since the lookup expects
            // the entry to exist.
            if (m_model.focusBox()) {
                m_boxes.at(*m_model.focusBox())->setFocus();
            }
        });
    }
    layout->addWidget(frame);

    m_titlebar = platform::displayBox(this, "txtTitlebar");
    // A fixed-pitch font gives each character the same width, so headings spaced out with blanks
    // can keep their columns.
    m_titlebar->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(m_titlebar);
    m_list = platform::fixedList(this, "lstFilttemp", 117);
    layout->addWidget(m_list, 1);

    QPushButton* find =
        platform::iconButton(this, "cmdFind", QStyle::SP_FileDialogContentsView,
                             QStringLiteral("Find records that match the criteria."));
    QPushButton* print = platform::iconButton(this, "cmdPrint", QStyle::SP_DialogSaveButton,
                                              QStringLiteral("Print"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             QStringLiteral("Close screen."));
    platform::addButtonRow(*layout, {find, print, exit});
    platform::addStatusBar(*layout, this);

    // The model follows the list's current row, so that a later action knows which row is meant.
    // Qt passes -1 here when the list has no current row.
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int current) { m_model.highlight(current); });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The filter steps out of sight while a prospect's customer screen runs over it
        // (hiding a modal dialog would end it).
        if (m_model.listKind() == FilterListKind::Prospects) {
            setWindowOpacity(0.0);
        }
        command([this, item] {
            // The row is made the highlighted one first, as openRow() takes no argument. It is
            // also read from the item before anything is opened, so the item is not used again if
            // the list is refilled.
            m_model.highlight(m_list->row(item));
            m_model.openRow();
        });
        // Runs after either kind of list; where the opacity was not lowered, setting it to 1.0
        // changes nothing. It has to follow the command, which lasts as long as the customer
        // screen that was opened.
        setWindowOpacity(1.0);
    });
    connect(find, &QPushButton::clicked, this, [this] { command([this] { m_model.find(); }); });
    connect(print, &QPushButton::clicked, this, [this] { command([this] { m_model.print(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    refresh();
}

// In a Qt dialog the Escape key also ends in reject(), so the empty body keeps Escape from closing
// the screen as well.
void CustomerFilterView::reject() {
    // No close box: Exit leaves.
}

// Shows the model's state in the checks, boxes and list. A check the user clicked may come back
// unchecked here, because the model and not the click has the last word.
void CustomerFilterView::refresh() {
    for (const auto& [which, check] : m_checks) {
        // Setting a check from the program must not look like a change by the user. The click
        // handler would not run in any case, as clicked is not sent for setChecked(), but the
        // blocker silences the other signals too.
        const QSignalBlocker block(check);
        check->setChecked(m_model.checked(which));
        check->setEnabled(m_model.enabled(which));
    }
    for (const auto& [which, edit] : m_boxes) {
        platform::showText(*edit, m_model.box(which));
    }
    platform::showText(*m_card, m_model.cardNumber());
    platform::showText(*m_titlebar, m_model.titlebar());
    // The list shows one text per row in the order of the model's rows(), so a list row number can
    // be handed to highlight() unchanged.
    std::vector<std::string> lines;
    for (const FilterRow& row : m_model.rows()) {
        lines.push_back(row.listbox);
    }
    platform::fillList(*m_list, lines, m_model.highlighted());
}

// --- addccsch ----------------------------------------------------------------------------

AddCcSearchView::AddCcSearchView(AddCcSearch& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kAddccschHeading)));
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Credit Card Number:"), this);
    m_number = new QLineEdit(this);
    m_number->setObjectName("txtSrchcardnum");
    platform::limitCharacters(*m_number, 20);
    platform::keepUpperCase(*m_number);
    label->setBuddy(m_number);
    row->addWidget(label);
    row->addWidget(m_number, 1);
    layout->addLayout(row);
    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                                             QStringLiteral("Save changes and close screen."));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QStringLiteral("Cancel."));
    platform::addButtonRow(*layout, {save, cancel});
    platform::addStatusBar(*layout, this);
    // The model has the number after each keystroke, which is why save() can be called without
    // passing the text along.
    connect(m_number, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setNumber(stdText(text)); });
    connect(save, &QPushButton::clicked, this, [this] { command([this] { m_model.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
}

// Escape takes this path as well and so saves; in this view only the Cancel button leads to the
// model's cancel().
void AddCcSearchView::reject() {
    // The close box keeps the number as typed, as Save does.
    command([this] { m_model.save(); });
}

// Also runs at the end of the constructor, so the screen opens with the number the model already
// holds.
void AddCcSearchView::refresh() {
    platform::showText(*m_number, m_model.number());
}

// --- seladv ------------------------------------------------------------------------------

SelectSourceKeysView::SelectSourceKeysView(SelectSourceKeys& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    platform::useTitleStripWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(qtText(kSeladvHeading), this);
    auto* inner = new QVBoxLayout(frame);
    m_list = new QLineEdit(frame);
    m_list->setObjectName("txtAdvlist");
    m_list->setStatusTip(qtText(kSeladvHint));
    // Wide enough for sixty capital W's in the box's own font. W is among the widest letters, so a
    // list of sixty ordinary characters fits without scrolling.
    m_list->setMinimumWidth(m_list->fontMetrics().horizontalAdvance(QString(60, 'W')));
    inner->addWidget(m_list);
    layout->addWidget(frame);
    QPushButton* add = platform::button(this, "cmdAddsk", QStringLiteral("Add S. K."));
    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                                             QStringLiteral("Save changes and close screen."));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QStringLiteral("Close screen."));
    platform::addButtonRow(*layout, {add, save, cancel});
    platform::addStatusBar(*layout, this);
    // Keys typed by hand go into the model at once, so addKey() and save() work on the list as it
    // stands in the box.
    connect(m_list, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setList(stdText(text)); });
    connect(add, &QPushButton::clicked, this, [this] { command([this] { m_model.addKey(); }); });
    connect(save, &QPushButton::clicked, this, [this] { command([this] { m_model.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
}

// Escape is ignored too, so the user has to choose between Save and Cancel rather than lose a
// typed list by accident.
void SelectSourceKeysView::reject() {
    // No close box: Save or Cancel leaves.
}

// Puts the model's list into the box, so any change a command made to it there becomes visible.
void SelectSourceKeysView::refresh() {
    platform::showText(*m_list, m_model.list());
}

// --- select_items_for_filter -------------------------------------------------------------

SelectItemsForFilterView::SelectItemsForFilterView(SelectItemsForFilter& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    platform::useTitleStripWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kItemPickerTitle)));

    // The shared helper builds both lists and the buttons between them for this model. It is given
    // command() wrapped in a function so that its steps run the same way as this view's own
    // buttons, and setSelectedCurrent so that the model can follow the row chosen in the selected
    // list.
    const platform::PickerLists picker = platform::addPickerLists(
        this, *layout,
        {QStringLiteral("List of Items Available"), QStringLiteral("List of Items Selected"),
         QStringLiteral("Add item to selected list"),
         QStringLiteral("Remove item from selected list"),
         QStringLiteral("Remove all items from selected list")},
        m_model, &SelectItemsForFilter::setSelectedCurrent,
        [this](const std::function<void()>& step) { command(step); });
    // The pointers must be kept before refresh() is called below, since it fills these lists and
    // enables these buttons through the members.
    m_available = picker.available;
    m_selected = picker.chosen;
    m_use = picker.use;
    m_dontUse = picker.dontUse;
    m_removeAll = picker.removeAll;

    auto* filters = new QHBoxLayout;
    auto* itemLabel = new QLabel(QStringLiteral("Item"), this);
    m_itemFilter = new QLineEdit(this);
    m_itemFilter->setObjectName("txtItemFilter");
    itemLabel->setBuddy(m_itemFilter);
    auto* descLabel = new QLabel(QStringLiteral("Description"), this);
    m_descriptionFilter = new QLineEdit(this);
    m_descriptionFilter->setObjectName("txtDescriptionFilter");
    descLabel->setBuddy(m_descriptionFilter);
    // The ampersand makes Alt+C press this button.
    QPushButton* clear =
        platform::button(this, "cmdClearFilters", QStringLiteral("&Clear Filters"));
    filters->addWidget(itemLabel);
    filters->addWidget(m_itemFilter);
    filters->addWidget(descLabel);
    filters->addWidget(m_descriptionFilter, 1);
    filters->addWidget(clear);
    layout->addLayout(filters);
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("Exit"),
                                         QStringLiteral("Exit selection screen"));
    platform::addButtonRow(*layout, {exit});

    // Typing only records the filter text; the lists are not filtered until Enter is pressed or
    // the box is left. Typing AB calls setItemFilter with A and then with AB, followed by a single
    // applyFilters(). This avoids filtering the items again at each key.
    connect(m_itemFilter, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setItemFilter(stdText(text)); });
    connect(m_descriptionFilter, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setDescriptionFilter(stdText(text)); });
    connect(m_itemFilter, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_model.applyFilters(); }); });
    connect(m_descriptionFilter, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_model.applyFilters(); }); });
    // The cursor goes to the item box once the filters are cleared, ready for a new one to be
    // typed. Clicking here can first take the focus from a filter box, in which case
    // applyFilters() runs before clearFilters().
    connect(clear, &QPushButton::clicked, this, [this] {
        command([this] { m_model.clearFilters(); });
        m_itemFilter->setFocus();
    });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    refresh();
}

// Escape does nothing here for the same reason.
void SelectItemsForFilterView::reject() {
    // No close box: Exit leaves.
}

// Refills both lists with their current rows, then the filter texts, then the buttons. The button
// states come from the model, so the rules for when an item can be added or removed are not
// repeated in the view.
void SelectItemsForFilterView::refresh() {
    platform::fillList(*m_available, m_model.availableLines(), m_model.availableCurrent());
    platform::fillList(*m_selected, m_model.selectedLines(), m_model.selectedCurrent());
    platform::showText(*m_itemFilter, m_model.itemFilter());
    platform::showText(*m_descriptionFilter, m_model.descriptionFilter());
    m_use->setEnabled(m_model.useEnabled());
    m_dontUse->setEnabled(m_model.dontUseEnabled());
    m_removeAll->setEnabled(m_model.removeAllEnabled());
}

// Pairs each model class with the view that displays it. A further screen of this kind needs its
// own line here, and its view a constructor that takes the model and a parent widget like those
// above.
void registerCustomerFilterViews(platform::QtScreens& screens) {
    screens.addView<CustomerFilter, CustomerFilterView>();
    screens.addView<AddCcSearch, AddCcSearchView>();
    screens.addView<SelectSourceKeys, SelectSourceKeysView>();
    screens.addView<SelectItemsForFilter, SelectItemsForFilterView>();
}

}  // namespace quorvane::customers
