/*
 * Builds two Qt screens: the print-batch history with its date range, and the form that chooses
 * what a new batch takes in. Both constructors create the widgets, connect them to a model that
 * holds the state and end with refresh(), which copies the model back into the widgets. User input
 * goes to the model first and the screen is then redrawn from it, so the views store no choices of
 * their own. Since refresh() also writes to widgets whose signals feed the model, those writes
 * must stay silent, or they would come back as user input. registerPrintBatchesViews() ties the
 * model types to these views.
 */
#include "printing/ui/print_batches_views.h"

#include <string>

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
#include <QVBoxLayout>

#include "core/date_pickers.h"
#include "core/ui/date_boxes.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::printing {

using platform::qtText;

namespace {

// Line length, in characters, that platform::fixedList gets for the history rows. The column
// headings are separate labels in their own layout and take no width from it, so a change here
// does not move them.
constexpr int kListCharacters = 82;

}  // namespace

// The model must outlive the view: it is held by reference and the connected lambdas use it on
// later events. Widgets that refresh() touches are kept as members; the others belong to their Qt
// parent and need no deletion here.
BatchPrintBatchesView::BatchPrintBatchesView(BatchPrintBatches& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    m_heading = platform::headingLabel(this, qtText(model.heading()));
    layout->addWidget(m_heading);
    m_listHeading = new QLabel(qtText(model.listHeading()), this);
    m_listHeading->setObjectName("lblHistory");
    layout->addWidget(m_listHeading);
    auto* headings = new QHBoxLayout;
    int column = 0;
    for (std::string_view heading : kHistoryHeadings) {
        auto* label = new QLabel(qtText(heading), this);
        // The counter is raised before use, so the object names start at lblColumn1 and follow the
        // order of kHistoryHeadings.
        label->setObjectName(QStringLiteral("lblColumn%1").arg(++column));
        headings->addWidget(label);
    }
    layout->addLayout(headings);
    m_rows = platform::fixedList(this, "lstHistory", kListCharacters);
    layout->addWidget(m_rows);

    auto* dates = new QGroupBox(qtText(kHistoryFilterHeading), this);
    dates->setObjectName("grpDateFilter");
    auto* grid = new QGridLayout(dates);
    m_range = core::reportRangeBox(dates);
    auto* rangeLabel = new QLabel(qtText(kSetDateRange), dates);
    rangeLabel->setBuddy(m_range);
    m_start = core::dateBox(dates, "txtStartDate");
    m_end = core::dateBox(dates, "txtEndDate");
    auto* startLabel = new QLabel(QStringLiteral("Start:"), dates);
    startLabel->setBuddy(m_start);
    auto* endLabel = new QLabel(QStringLiteral("End:"), dates);
    endLabel->setBuddy(m_end);
    grid->addWidget(rangeLabel, 0, 0);
    grid->addWidget(m_range, 0, 1);
    grid->addWidget(startLabel, 1, 0);
    grid->addWidget(m_start, 1, 1);
    grid->addWidget(endLabel, 2, 0);
    grid->addWidget(m_end, 2, 1);
    layout->addWidget(dates);

    QPushButton* newBatch =
        platform::button(this, "cmdNewBatch", qtText(kNewPrintBatch), qtText(kNewPrintBatchTip));
    // Set after the caption, because giving a button new text in Qt replaces its shortcut by the
    // one in the text, or clears it if the text has none.
    newBatch->setShortcut(QKeySequence(QStringLiteral("Alt+N")));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {newBatch, exit});
    platform::chainTabOrder({m_rows, m_range, m_start, m_end, newBatch, exit});

    // Moving through the list just tells the model which row is current. It runs no command and no
    // refresh, so the list is not refilled while the user moves through it.
    connect(m_rows, &QListWidget::currentRowChanged, this,
            [this](int row) { m_model.setCurrent(row); });
    connect(m_rows, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The row number is taken from the item before the command starts. The item itself must
        // not be used inside it, since a refill of the list may delete the item.
        const int row = m_rows->row(item);
        command([this, row] { m_model.openRow(row); });
    });
    connect(m_range, qOverload<int>(&QComboBox::activated), this, [this](int row) {
        // The box's row serves as an index into core::kReportRanges, so the box must list the
        // ranges in that order: row 2 picks the third range. A negative row or one past the end is
        // ignored. The activated signal comes from a choice by the user, not from refresh()
        // setting the box.
        if (row >= 0 && row < static_cast<int>(core::kReportRanges.size())) {
            command(
                [this, row] { m_model.setRange(core::kReportRanges[static_cast<size_t>(row)]); });
        }
    });
    // editingFinished comes on Enter or when the box loses focus, so a half-typed date is not
    // handed over at each key.
    connect(m_start, &QLineEdit::editingFinished, this, [this] { typeDate(m_start, true); });
    connect(m_end, &QLineEdit::editingFinished, this, [this] { typeDate(m_end, false); });
    connectCommand(newBatch, m_model, &BatchPrintBatches::newPrintBatch);
    connectCommand(exit, m_model, &BatchPrintBatches::exit);
    refresh();
}

// The flag tells core::typeRangeDate which end of the range the box holds: true for the start,
// false for the end. When it returns true the whole screen is refreshed, so the range and the
// other date are redrawn along with the typed one.
void BatchPrintBatchesView::typeDate(QLineEdit* box, bool begin) {
    if (core::typeRangeDate(m_model, *box, begin)) {
        refresh();
    }
}

// Copies the model's state to the screen. Headings are read again too, so they may change while
// the screen is open.
void BatchPrintBatchesView::refresh() {
    m_heading->setText(qtText(m_model.heading()));
    m_listHeading->setText(qtText(m_model.listHeading()));
    {
        // Refilling the list changes its current row, and the signal for that would reach
        // setCurrent() and overwrite the model's row. The inner braces end the blocking as soon as
        // the list is filled.
        const QSignalBlocker block(m_rows);
        platform::fillList(*m_rows, m_model.lines(), m_model.current());
    }
    // The model may have no range. The box is then left alone and keeps showing its earlier
    // choice.
    if (m_model.range()) {
        core::showReportRange(m_range, *m_model.range());
    }
    // Text set from code does not raise editingFinished, so the date boxes need no signal blocker
    // here.
    core::showDate(m_start, m_model.start());
    core::showDate(m_end, m_model.end());
}

// Object names matter on this screen: BatchPrintGroupSelectionSzView derives from it and finds the
// include boxes and the drop-shipments box by name. The button row has to stay the last item in
// the layout, because that view inserts its own part just before the last item.
BatchPrintGroupSelectionView::BatchPrintGroupSelectionView(BatchPrintGroupSelection& model,
                                                           QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(model.caption()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(model.heading())));
    auto* setFilter = new QLabel(qtText(kSetFilterLabel), this);
    setFilter->setObjectName("lblSetFilter1");
    layout->addWidget(setFilter);

    m_overnight =
        platform::namedCheckBox(this, "chkInclOvernight", kIncludeOvernight, kIncludeOvernightTip);
    m_backorders = platform::namedCheckBox(this, "chkInclBackorders", kIncludeBackorders);
    m_gifts = platform::namedCheckBox(this, "chkInclGifts", kIncludeGifts);
    m_multiples = platform::namedCheckBox(this, "chkInclMultiples", kIncludeMultiples);
    m_singles = platform::namedCheckBox(this, "chkInclSingles", kIncludeSingles);
    m_web = platform::namedCheckBox(this, "chkInclWeb", kIncludeWeb);
    // The same six boxes are enabled and disabled together in refresh(); a new include box belongs
    // in both lists.
    for (QCheckBox* box : {m_overnight, m_backorders, m_gifts, m_multiples, m_singles, m_web}) {
        layout->addWidget(box);
    }

    // Radio buttons with the same parent exclude one another. The group box is the parent of these
    // two, which keeps them apart from the domestic and international buttons further down.
    auto* orderType = new QGroupBox(qtText(kOrderTypeHeading), this);
    orderType->setObjectName("grpOrderType");
    auto* typeRow = new QHBoxLayout(orderType);
    m_openOrders = platform::namedOptionButton(orderType, "optOpenOrders", kOpenOrdersOption);
    m_packAndHold = platform::namedOptionButton(orderType, "optPackAndHold", kPackAndHoldOption);
    typeRow->addWidget(m_openOrders);
    typeRow->addWidget(m_packAndHold);
    layout->addWidget(orderType);

    m_dropShipments = platform::namedCheckBox(this, "chkInclDropShipments", kIncludeDropShipments);
    layout->addWidget(m_dropShipments);
    m_dropShipmentsOnly = platform::button(this, "cmdDropShipmentsOnly", qtText(kDropShipmentsOnly),
                                           qtText(kDropShipmentsOnlyTip));
    layout->addWidget(m_dropShipmentsOnly);

    auto* setFilter2 = new QLabel(qtText(kSetFilterLabel), this);
    setFilter2->setObjectName("lblSetFilter2");
    layout->addWidget(setFilter2);
    auto* filterRow = new QHBoxLayout;
    m_filters = platform::button(this, "cmdFilters", qtText(kFiltersButton));
    m_useFilters = platform::namedCheckBox(this, "chkUseFilters", kUseFilters);
    filterRow->addWidget(m_filters);
    filterRow->addWidget(m_useFilters);
    layout->addLayout(filterRow);

    m_sortByOrder = platform::namedCheckBox(this, "chkSortByOrder", kSortByOrderNumber);
    layout->addWidget(m_sortByOrder);
    auto* sortNote = new QLabel(qtText(kSortNote), this);
    sortNote->setObjectName("lblSortNote");
    layout->addWidget(sortNote);

    auto* domestic = new QGroupBox(qtText(kDomesticHeading), this);
    domestic->setObjectName("grpDomesticInternational");
    auto* domesticColumn = new QVBoxLayout(domestic);
    m_domestic = platform::namedOptionButton(domestic, "optDomesticOnly", kDomesticOnlyOption);
    m_international =
        platform::namedOptionButton(domestic, "optInternationalOnly", kInternationalOnlyOption);
    m_both = platform::namedOptionButton(domestic, "optBoth", kBothOption);
    domesticColumn->addWidget(m_domestic);
    domesticColumn->addWidget(m_international);
    domesticColumn->addWidget(m_both);
    layout->addWidget(domestic);

    m_settings =
        platform::button(this, "cmdSettings", qtText(kSettingsButton), qtText(kSettingsTip));
    m_byDept = platform::button(this, "cmdByDept", qtText(kByDept), qtText(kByDeptTip));
    QPushButton* ok =
        platform::iconButton(this, "cmdOk", QStyle::SP_DialogOkButton, std::string_view("OK"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Exit"));
    platform::addButtonRow(*layout, {m_settings, m_byDept, ok, exit});

    // Connects a check box to one of the model's bool setters. The refresh after each change is
    // needed because one choice may enable or disable other controls. box and set are parameters
    // of this helper, so the inner lambda copies set rather than referring to it.
    const auto include = [this](QCheckBox* box, void (BatchPrintGroupSelection::*set)(bool)) {
        connect(box, &QCheckBox::toggled, this, [this, set](bool on) {
            (m_model.*set)(on);
            refresh();
        });
    };
    include(m_overnight, &BatchPrintGroupSelection::setIncludeOvernight);
    include(m_backorders, &BatchPrintGroupSelection::setIncludeBackorders);
    include(m_gifts, &BatchPrintGroupSelection::setIncludeGifts);
    include(m_multiples, &BatchPrintGroupSelection::setIncludeMultiples);
    include(m_singles, &BatchPrintGroupSelection::setIncludeSingles);
    include(m_web, &BatchPrintGroupSelection::setIncludeWeb);
    include(m_dropShipments, &BatchPrintGroupSelection::setIncludeDropShipments);
    include(m_useFilters, &BatchPrintGroupSelection::setUseFilters);
    include(m_sortByOrder, &BatchPrintGroupSelection::setSortByOrderNumber);
    // Connects a radio button to a setter together with the value the button stands for. set is
    // generic, so the order-type and the domestic setters can share the helper.
    const auto choose = [this](QRadioButton* button, auto set, int value) {
        connect(button, &QRadioButton::toggled, this, [this, set, value](bool on) {
            // A change of choice raises toggled twice: false from the button left and true from
            // the one picked. Going from open orders to pack and hold, just the second one calls
            // setOrderType(kPackAndHold).
            if (on) {
                (m_model.*set)(value);
                refresh();
            }
        });
    };
    choose(m_openOrders, &BatchPrintGroupSelection::setOrderType, kOpenOrders);
    choose(m_packAndHold, &BatchPrintGroupSelection::setOrderType, kPackAndHold);
    choose(m_domestic, &BatchPrintGroupSelection::setDomesticInternational, kDomesticOnly);
    choose(m_international, &BatchPrintGroupSelection::setDomesticInternational,
           kInternationalOnly);
    choose(m_both, &BatchPrintGroupSelection::setDomesticInternational, kDomesticAndInternational);
    connectCommand(m_dropShipmentsOnly, m_model, &BatchPrintGroupSelection::dropShipmentsOnly);
    connectCommand(m_filters, m_model, &BatchPrintGroupSelection::openFilters);
    connectCommand(m_settings, m_model, &BatchPrintGroupSelection::openSettings);
    connectCommand(m_byDept, m_model, &BatchPrintGroupSelection::byDept);
    connectCommand(ok, m_model, &BatchPrintGroupSelection::ok);
    connectCommand(exit, m_model, &BatchPrintGroupSelection::exit);
    // During construction this runs this class's refresh(), even when a derived view is being
    // built. A derived view must therefore refresh again once its own controls exist.
    refresh();
}

// Shows the model's choices first, then what may be changed and what is visible. Checked states
// are set through setCheckedQuietly, as the toggled handlers call refresh() themselves.
void BatchPrintGroupSelectionView::refresh() {
    const NewBatchChoices& c = m_model.choices();
    platform::setCheckedQuietly(*m_overnight, c.inclovernight);
    platform::setCheckedQuietly(*m_backorders, c.inclbackorders);
    platform::setCheckedQuietly(*m_gifts, c.inclgifts);
    platform::setCheckedQuietly(*m_multiples, c.inclmultiples);
    platform::setCheckedQuietly(*m_singles, c.inclsingles);
    platform::setCheckedQuietly(*m_web, c.inclweborder);
    // Just the button to be checked is set; its neighbour is cleared by Qt's exclusive grouping.
    // An order type other than kPackAndHold shows as open orders.
    platform::setCheckedQuietly(*(c.nordertype == kPackAndHold ? m_packAndHold : m_openOrders),
                                true);
    platform::setCheckedQuietly(*m_dropShipments, c.incldropshipments);
    platform::setCheckedQuietly(*m_useFilters, c.usefilters);
    platform::setCheckedQuietly(*m_sortByOrder, m_model.sortByOrderNumber());
    // Same pattern with three buttons: a value that is neither kDomesticOnly nor
    // kInternationalOnly shows as both.
    platform::setCheckedQuietly(
        *(c.pndomesticinternational == kDomesticOnly        ? m_domestic
          : c.pndomesticinternational == kInternationalOnly ? m_international
                                                            : m_both),
        true);
    // The six include boxes share one rule, while the controls below ask the model one by one. A
    // disabled box still shows its checked state.
    for (QCheckBox* box : {m_overnight, m_backorders, m_gifts, m_multiples, m_singles, m_web}) {
        box->setEnabled(m_model.includesEnabled());
    }
    m_openOrders->setEnabled(m_model.orderTypeEnabled());
    m_packAndHold->setEnabled(m_model.orderTypeEnabled());
    m_dropShipments->setEnabled(m_model.dropShipmentsEnabled());
    m_dropShipmentsOnly->setEnabled(m_model.dropShipmentsOnlyEnabled());
    m_useFilters->setEnabled(m_model.useFiltersEnabled());
    m_filters->setEnabled(m_model.filtersEnabled());
    for (QRadioButton* button : {m_domestic, m_international, m_both}) {
        button->setEnabled(m_model.domesticInternationalEnabled());
    }
    // These two buttons are hidden rather than greyed when the model does not offer them, so the
    // button row closes up.
    m_settings->setVisible(m_model.settingsVisible());
    m_byDept->setVisible(m_model.byDeptVisible());
}

// Accepts the general host type, so a caller need not know whether the Qt host is in use.
void registerPrintBatchesViews(platform::Screens& screens) {
    auto* qt = dynamic_cast<platform::QtScreens*>(&screens);
    // With another kind of host the cast gives null and nothing is registered; this is no error.
    if (qt == nullptr) {
        return;
    }
    // The first type is the model, the second the view made for it. The view's constructor must
    // accept that model and a parent widget.
    qt->addView<BatchPrintBatches, BatchPrintBatchesView>();
    qt->addView<BatchPrintGroupSelection, BatchPrintGroupSelectionView>();
}

}  // namespace quorvane::printing
