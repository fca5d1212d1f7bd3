/*
 * Builds the Qt views for narrowing a print batch: the pickers with two lists, the filters screen,
 * the batch printing settings, and a group selection extended with delivery dates, a warehouse and
 * a single-item list. User actions reach the models mainly through command(), and refresh() copies
 * the models' state back to the widgets. Refreshing must not look like user input, so it relies on
 * signal blockers, on signals that Qt raises for user actions alone, or on a flag. The extended
 * group selection reuses the standard view and places one extra widget in its layout.
 */
#include "printing/ui/print_filters_views.h"

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "core/ui/menu_bars.h"
#include "core/ui/table_grid_view.h"
#include "platform/ui/qt/picker_lists.h"
#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::printing {

using platform::qtText;
using platform::stdText;

// --- the pickers ---------------------------------------------------------------------------

FilterPickerView::FilterPickerView(FilterPicker& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    // One view class serves the pickers for skus, states and shipping methods. What differs
    // between them, captions, tips and the close box, comes from these texts.
    const PickerTexts& texts = m_model.texts();
    auto* layout = new QVBoxLayout(this);
    // With a close box the heading stands in the title bar. Without one the title is empty and the
    // heading becomes a label in the window, so it is shown once either way.
    if (texts.closeBox) {
        setWindowTitle(qtText(texts.heading));
    } else {
        setWindowTitle(QString());
        platform::useTitleStripWithoutCloseBox(*this);
        layout->addWidget(platform::headingLabel(this, qtText(texts.heading)));
    }
    // The purchasing screens' bar; its File Exit leaves as Exit does.
    QMenuBar* bar = core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.exit(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });
    bar->setObjectName("vendor_genmenu");

    // The helper builds both lists and the three buttons between them, and gets command() passed
    // in so that its steps run the same way as this view's own. The returned pointers are kept
    // because refresh() fills and enables those widgets.
    const platform::PickerLists picker = platform::addPickerLists(
        this, *layout,
        {qtText(texts.availableCaption), qtText(texts.chosenCaption), qtText(texts.useTip),
         qtText(texts.dontUseTip), qtText(texts.removeAllTip)},
        m_model, &FilterPicker::setChosenCurrent,
        [this](const std::function<void()>& step) { command(step); });
    m_available = picker.available;
    m_chosen = picker.chosen;
    m_use = picker.use;
    m_dontUse = picker.dontUse;
    m_removeAll = picker.removeAll;
    QPushButton* exit =
        platform::button(this, "cmdExit", QStringLiteral("Exit"), qtText(texts.exitTip));
    platform::addButtonRow(*layout, {exit});

    connectCommand(exit, m_model, &FilterPicker::exit);
    platform::chainTabOrder({m_available, m_use, m_dontUse, m_removeAll, m_chosen, exit});
    refresh();
}

// Closing counts as the model's closeBox(), which is a different call from exit(). Without a close
// box nothing happens here, and the base class is not called, so Escape leaves the screen open.
void FilterPickerView::reject() {
    if (m_model.texts().closeBox) {
        command([this] { m_model.closeBox(); });
    }
    // The other pickers have no close box: Exit leaves.
}

void FilterPickerView::refresh() {
    // Filling a list moves its current row. The blockers last until the end of the function and
    // keep such moves from being reported to the model as the user's selection.
    const QSignalBlocker availableBlocked(m_available);
    const QSignalBlocker chosenBlocked(m_chosen);
    platform::fillList(*m_available, m_model.availableLines(), m_model.availableCurrent());
    platform::fillList(*m_chosen, m_model.chosenLines(), m_model.chosenCurrent());
    m_use->setEnabled(m_model.useEnabled());
    m_dontUse->setEnabled(m_model.dontUseEnabled());
    m_removeAll->setEnabled(m_model.removeAllEnabled());
}

// --- the filters screen ----------------------------------------------------------------------

BatchPrintFiltersView::BatchPrintFiltersView(BatchPrintFilters& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kFiltersTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kFiltersHeading)));
    QPushButton* skus = platform::button(this, "cmdSkus", QStringLiteral("&Skus"));
    QPushButton* states = platform::button(this, "cmdStates", QStringLiteral("S&tates"));
    QPushButton* methods =
        platform::button(this, "cmdShipmeths", QStringLiteral("Shipping &Methods"));
    auto* pickers = new QVBoxLayout;
    pickers->addWidget(skus);
    pickers->addWidget(states);
    pickers->addWidget(methods);
    layout->addLayout(pickers);

    auto* group = new QGroupBox(this);
    group->setObjectName("opgStore20");
    auto* options = new QVBoxLayout(group);
    for (const char* caption : {kStore20OnlyChoice, kExcludeStore20Choice, kNoStoreChoice}) {
        auto* option = new QRadioButton(qtText(caption), group);
        // The size is read before the button is added to m_store, so the names run optStore20_1,
        // optStore20_2, optStore20_3.
        option->setObjectName(QStringLiteral("optStore20_%1").arg(m_store.size() + 1));
        options->addWidget(option);
        // clicked is raised by the user and not by setChecked(), which is why refresh() can set
        // these buttons without a blocker. The caption itself is the value given to the model.
        connect(option, &QRadioButton::clicked, this,
                [this, caption] { command([this, caption] { m_model.setStoreChoice(caption); }); });
        m_store.push_back(option);
    }
    m_storeOptions = group;
    layout->addWidget(group);

    QPushButton* exit = platform::pictureButton(this, "cmdExit", "E&xit", "exit");
    platform::addButtonRow(*layout, {exit});
    connectCommand(skus, m_model, &BatchPrintFilters::skus);
    connectCommand(states, m_model, &BatchPrintFilters::states);
    connectCommand(methods, m_model, &BatchPrintFilters::shippingMethods);
    connectCommand(exit, m_model, &BatchPrintFilters::exit);
    platform::chainTabOrder({skus, states, methods, exit});
    refresh();
}

// Escape leaves the same way as the Exit button.
void BatchPrintFiltersView::reject() {
    command([this] { m_model.exit(); });
}

void BatchPrintFiltersView::refresh() {
    const bool shown = m_model.storeOptionsShown();
    m_storeOptions->setVisible(shown);
    m_storeOptions->setEnabled(shown);
    // The choice is matched by caption, so the button text must stay equal to the string the model
    // uses. When the choice moves from the first button to the second, unchecking the first has no
    // effect, as an exclusive set keeps one checked; checking the second then clears it.
    for (QRadioButton* option : m_store) {
        option->setChecked(stdText(option->text()) == m_model.storeChoice());
    }
}

// --- the settings screen ---------------------------------------------------------------------

SettingsBatchPrintingView::SettingsBatchPrintingView(SettingsBatchPrinting& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kBatchPrintingSettingsHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kBatchPrintingSettingsHeading)));
    m_simulPrnt = new QCheckBox(qtText(kSimulPrntCaption), this);
    m_simulPrnt->setObjectName("chkSimul_prnt");
    m_simulPrnt->setToolTip(qtText(kSimulPrntTip));
    m_sepBatch = new QCheckBox(qtText(kSepBatchCaption), this);
    m_sepBatch->setObjectName("chkSep_batch");
    m_sepBatch->setToolTip(qtText(kSepBatchTip));
    layout->addWidget(m_simulPrnt);
    layout->addWidget(m_sepBatch);
    QPushButton* save = platform::pictureButton(this, "cmdSave", "&Save", "save");
    QPushButton* cancel = platform::pictureButton(this, "cmdCancel", "&Cancel", "cancel");
    platform::addButtonRow(*layout, {save, cancel});
    // Each toggle goes to the model at once, not when Save is pressed. Save and Cancel therefore
    // work on what the model already holds.
    connect(m_simulPrnt, &QCheckBox::toggled, this, [this](bool on) { m_model.setSimulPrnt(on); });
    connect(m_sepBatch, &QCheckBox::toggled, this, [this](bool on) { m_model.setSepBatch(on); });
    connectCommand(save, m_model, &SettingsBatchPrinting::save);
    connectCommand(cancel, m_model, &SettingsBatchPrinting::cancel);
    platform::chainTabOrder({m_simulPrnt, m_sepBatch, save, cancel});
    refresh();
}

// Escape runs the model's cancel(), the same as the Cancel button, so the model is told in both
// cases.
void SettingsBatchPrintingView::reject() {
    command([this] { m_model.cancel(); });
}

void SettingsBatchPrintingView::refresh() {
    // setChecked() raises toggled when the state changes; the blockers keep that from calling the
    // setters.
    const QSignalBlocker simulBlocked(m_simulPrnt);
    const QSignalBlocker sepBlocked(m_sepBatch);
    m_simulPrnt->setChecked(m_model.simulPrnt());
    m_sepBatch->setChecked(m_model.sepBatch());
}

// --- the client group selection's own controls ---------------------------------------------

GroupSelectionSzPartWidget::GroupSelectionSzPartWidget(GroupSelectionSzPart& part, Command command,
                                                       QWidget* parent)
    : QWidget(parent), m_part(part), m_command(std::move(command)) {
    auto* layout = new QVBoxLayout(this);
    auto* dates = new QGroupBox(qtText(kDeliveryDateCaption), this);
    dates->setObjectName("grpDeliveryDates");
    auto* grid = new QGridLayout(dates);
    m_useDates = new QCheckBox(qtText(kUseDateFiltersCaption), dates);
    m_useDates->setObjectName("chkUsedatefilters");
    m_begdate = core::dateBox(dates, "txtBegdate");
    m_enddate = core::dateBox(dates, "txtEnddate");
    m_startDate = platform::button(dates, "cmdStartDate", QStringLiteral("Start Date"));
    m_endDate = platform::button(dates, "cmdEndDate", QStringLiteral("End Date"));
    m_range = new QComboBox(dates);
    m_range->setObjectName("cboDaterange");
    // The rows follow deliveryRangeNames(), and the handler further down uses the chosen row as an
    // index into the same list, so nothing may be added to the box ahead of them.
    for (const std::string& name : deliveryRangeNames()) {
        m_range->addItem(qtText(name));
    }
    grid->addWidget(m_useDates, 0, 0, 1, 2);
    grid->addWidget(m_startDate, 1, 0);
    grid->addWidget(m_begdate, 1, 1);
    grid->addWidget(m_endDate, 2, 0);
    grid->addWidget(m_enddate, 2, 1);
    grid->addWidget(new QLabel(qtText(kDeliveryRangeListCaption), dates), 3, 0);
    grid->addWidget(m_range, 3, 1);
    layout->addWidget(dates);

    auto* warehouseRow = new QHBoxLayout;
    auto* warehouseLabel = new QLabel(qtText(kWarehouseCaption), this);
    m_warehouse = new QComboBox(this);
    m_warehouse->setObjectName("cboWarehouse");
    // The warehouses are read once, here. refresh() selects by position, so the order of these
    // names has to match the index the part stores.
    for (const std::string& name : m_part.warehouseNames()) {
        m_warehouse->addItem(qtText(name));
    }
    warehouseLabel->setBuddy(m_warehouse);
    warehouseRow->addWidget(warehouseLabel);
    warehouseRow->addWidget(m_warehouse, 1);
    layout->addLayout(warehouseRow);

    m_singleSku = new QCheckBox(qtText(kSingleSkuCaption), this);
    m_singleSku->setObjectName("chkSingleSku");
    layout->addWidget(m_singleSku);
    m_list = platform::gridWidget(
        this, "grdSingleSkuList",
        {QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("# of Orders")});
    layout->addWidget(m_list, 1);

    connect(m_useDates, &QCheckBox::toggled, this,
            [this](bool on) { edit([this, on] { m_part.setUseDateFilters(on); }); });
    // The part is told the name rather than the row: choosing row 1 passes the second entry of
    // deliveryRangeNames().
    connect(m_range, &QComboBox::activated, this, [this](int index) {
        edit([this, index] {
            m_part.chooseRange(deliveryRangeNames()[static_cast<size_t>(index)]);
        });
    });
    const auto typed = [this](QLineEdit* box, bool begin) {
        connect(box, &QLineEdit::editingFinished, this, [this, box, begin] {
            // refresh() can disable a date box that has the focus; the box then loses the focus
            // and raises editingFinished. The flag drops that event, which would otherwise start
            // another edit in the middle of the refresh.
            if (!m_refreshing) {
                edit([this, box, begin] { (void)core::typeRangeDate(m_part, *box, begin); });
            }
        });
    };
    typed(m_begdate, true);
    typed(m_enddate, false);
    connect(m_startDate, &QPushButton::clicked, this,
            [this] { edit([this] { m_part.startDate(); }); });
    connect(m_endDate, &QPushButton::clicked, this, [this] { edit([this] { m_part.endDate(); }); });
    connect(m_warehouse, &QComboBox::activated, this,
            [this](int index) { edit([this, index] { m_part.setWarehouse(index); }); });
    connect(m_singleSku, &QCheckBox::toggled, this,
            [this](bool on) { edit([this, on] { m_part.setSingleSkuBatch(on); }); });
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The position given by the signal is already relative to the table's viewport, as rowAt()
        // expects, so no conversion is needed. Below the last row rowAt() returns -1, and the
        // click is ignored.
        const int row = m_list->rowAt(at.y());
        if (row >= 0) {
            edit([this, row] { m_part.rightClick(row); });
        }
    });
    // The column is not used: a double click anywhere in a row means the row.
    connect(m_list, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { edit([this, row] { m_part.doubleClick(row); }); });
    refresh();
}

// The one way by which user changes reach the part. With a command set, its owner must both run
// the change and refresh this widget afterwards, as nothing more is done here. Without one, the
// widget does both itself.
void GroupSelectionSzPartWidget::edit(const std::function<void()>& change) {
    if (m_command) {
        m_command(change);
    } else {
        change();
        refresh();
    }
}

void GroupSelectionSzPartWidget::refresh() {
    // Covers the date boxes, which have no signal blocker. The check boxes are blocked below, and
    // the combo boxes are connected to activated, which setting an index from code does not raise.
    m_refreshing = true;
    const QSignalBlocker useBlocked(m_useDates);
    const QSignalBlocker singleBlocked(m_singleSku);
    m_useDates->setChecked(m_part.useDateFilters());
    const bool dates = m_part.dateControlsEnabled();
    // The five date controls share one rule. The check box that switches them stays out of this
    // list, so the user can turn the filter on again.
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_begdate, m_enddate, m_startDate, m_endDate, m_range}) {
        control->setEnabled(dates);
    }
    core::showDate(m_begdate, m_part.begdate());
    core::showDate(m_enddate, m_part.enddate());
    // findText() gives -1 for a name that is not in the list, and the box then shows no choice.
    m_range->setCurrentIndex(m_range->findText(qtText(m_part.dateRange())));
    m_warehouse->setCurrentIndex(m_part.warehouse());
    m_singleSku->setChecked(m_part.singleSkuBatch());
    m_list->setEnabled(m_part.listEnabled());
    const std::vector<SingleSkuRow> rows = m_part.listRows();
    // One entry for each column of the grid, in the order of its headings; the third, the number
    // of orders, is marked as a number.
    const platform::GridColumn columns[] = {{}, {}, {.number = true}};
    platform::fillGrid(
        *m_list, static_cast<int>(rows.size()), columns,
        [&rows](int row, int column) {
            // Called for a cell, with the column choosing the field: 0 the item, 1 the
            // description, and otherwise the order count as text, so a count of 12 becomes "12".
            // The rows are captured by reference and live until this function ends.
            const SingleSkuRow& r = rows[static_cast<size_t>(row)];
            return column == 0 ? r.item : column == 1 ? r.desc : std::to_string(r.numofodrs);
        },
        -1);
    m_refreshing = false;
}

// --- the client group selection -------------------------------------------------------------

BatchPrintGroupSelectionSzView::BatchPrintGroupSelectionSzView(BatchPrintGroupSelectionSz& model,
                                                               QWidget* parent)
    : BatchPrintGroupSelectionView(model, parent), m_sz(model) {
    // The part's changes are passed through two layers: the view's command() and, inside it, the
    // model's own command(). change is captured by reference, so it has to run before this call
    // returns.
    m_part = new GroupSelectionSzPartWidget(
        model.part(),
        [this](const std::function<void()>& change) {
            command([this, &change] { m_sz.command(change); });
        },
        this);
    // Below the standard controls, above the button row.
    if (auto* column = qobject_cast<QBoxLayout*>(layout())) {
        // The last item is taken to be the button row. With 17 items, for instance, the part goes
        // in at index 16 and the buttons move to 17.
        column->insertWidget(column->count() - 1, m_part);
    }
    // The base constructor's refresh came before the part existed and applied the standard rules
    // alone. This one applies this screen's rules as well.
    refresh();
}

void BatchPrintGroupSelectionSzView::refresh() {
    // Must come first: it enables the boxes by the standard rule, and the lines below replace that
    // with this screen's own rule.
    BatchPrintGroupSelectionView::refresh();
    if (m_part == nullptr) {
        return;  // the standard screen's own first refresh
    }
    // The base view's pointers are private, so the boxes are looked up by object name. A name that
    // is not found is skipped without notice, and that box then keeps the standard rule; names
    // changed in the base view must be changed here too.
    for (const char* name : {"chkInclOvernight", "chkInclBackorders", "chkInclGifts",
                             "chkInclMultiples", "chkInclSingles", "chkInclWeb"}) {
        if (auto* box = findChild<QCheckBox*>(name)) {
            box->setEnabled(m_sz.includeBoxesEnabled());
        }
    }
    if (auto* box = findChild<QCheckBox*>("chkInclDropShipments")) {
        box->setEnabled(m_sz.dropShipmentsBoxEnabled());
    }
    // The part is refreshed from here because its edit() leaves that to the owner whenever a
    // command is set.
    m_part->refresh();
}

void registerPrintFiltersViews(platform::QtScreens& screens) {
    // Three models share one view, since FilterPickerView works with their common base type.
    screens.addView<SelectSkusForFilter, FilterPickerView>();
    screens.addView<SelectStatesForFilter, FilterPickerView>();
    screens.addView<SelectShipmethsForFilter, FilterPickerView>();
    screens.addView<BatchPrintFilters, BatchPrintFiltersView>();
    screens.addView<SettingsBatchPrinting, SettingsBatchPrintingView>();
    // This list has no view of its own here and is shown by the general table view.
    screens.addView<SingleSkuOrdersBrowse, core::TableGridView>();
    screens.addView<BatchPrintGroupSelectionSz, BatchPrintGroupSelectionSzView>();
}

}  // namespace quorvane::printing
