/*
 * Builds the order-selection screen, the payment preferences screen and the two filter dialogs,
 * and registers them with the Qt screens. Each view keeps a reference to its model and follows one
 * cycle: the constructor creates and wires the widgets and calls refresh, a user action becomes a
 * model call, and refresh copies the model's values back. Because refresh sets the same widgets
 * the user operates, it blocks their signals or relies on signals that only user input raises;
 * otherwise a redraw would return to the model as a change.
 */
#include "card_batches/ui/selection_views.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::card_batches {

using platform::qtText;
using platform::stdText;

namespace {

// The object name is the widget's stable identifier, while the caption is the text the user reads;
// the parent owns the box and deletes it.
QCheckBox* checkBox(QWidget* parent, const char* name, std::string_view caption) {
    auto* box = new QCheckBox(qtText(caption), parent);
    box->setObjectName(name);
    return box;
}

// Shows a model value without emitting toggled. Without the blocker a refresh would pass for a
// user's click and run the connected command again.
void setChecked(QCheckBox& box, bool on) {
    const QSignalBlocker block(&box);
    box.setChecked(on);
}

// Batch size and hold days share this range. QSpinBox clamps what it is given, so a stored value
// above kMaxSpin is displayed as kMaxSpin and a negative one as 0.
QSpinBox* spinner(QWidget* parent, const char* name) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, static_cast<int>(PaymentProcessingPreferences::kMaxSpin));
    spin->setGroupSeparatorShown(true);
    return spin;
}

/// A filter dialog's rows in its two columns.
void fillFilterGrid(QTableWidget& grid, const std::vector<FilterRow>& rows) {
    // Filling the cells and moving the current cell would otherwise emit change signals for an
    // update the user did not make.
    const QSignalBlocker block(&grid);
    // Read before the row count changes, so the highlight can be put back on the same row after a
    // toggle redraws the grid.
    const int current = grid.currentRow();
    grid.setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const FilterRow& row = rows[static_cast<size_t>(i)];
        for (int column = 0; column < 2; ++column) {
            // The item is null for a cell that has not been filled yet, such as one in a row
            // setRowCount has just added. Existing items are reused, so flags and tooltip are set
            // once and later refreshes change just the text.
            QTableWidgetItem* item = grid.item(i, column);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                // A double-click flips the row in these dialogs; an editable cell would open a
                // text editor on the same double-click.
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setToolTip(qtText(kToggleTip));
                grid.setItem(i, column, item);
            }
            item->setText(column == 0 ? qtText(row.name)
                                      : QString::fromLatin1(row.yes ? "Yes" : "No"));
        }
    }
    // With no current row and at least one row, row 0 is highlighted. If row 2 was current it is
    // asked for again, and with an empty grid -1 is passed on, which leaves nothing current.
    grid.setCurrentCell(current < 0 && !rows.empty() ? 0 : current, 0);
}

}  // namespace

// --- prosodrs -----------------------------------------------------------------------------

SelectOrdersView::SelectOrdersView(SelectOrders& model, QWidget* parent)
    : FormView(model, parent), m_select(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(kSelectTitle));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(qtText(kSelectLabel), this);
    label->setObjectName("lblProcessFor");
    layout->addWidget(label);

    auto* dates = new QHBoxLayout;
    m_dateRange = checkBox(this, "chkDateRange", "Date range?");
    m_dateText = platform::displayBox(this, "txtDateRange");
    dates->addWidget(m_dateRange);
    dates->addWidget(m_dateText);
    layout->addLayout(dates);

    auto* kinds = new QGroupBox(this);
    kinds->setObjectName("grpOrderKind");
    auto* kindLayout = new QVBoxLayout(kinds);
    // The order of the captions is tied to OrderKind: index i stands for the enum value i + 1, so
    // "All orders" at index 1 sends value 2. Reordering the texts alone would make the buttons
    // select the wrong kind.
    const std::array<const char*, 4> captions = {"Exclude Returns", "All orders",
                                                 "Zero Value Orders Only", "Returns Only"};
    for (size_t i = 0; i < captions.size(); ++i) {
        // The group box is the common parent, and Qt makes radio buttons with the same parent
        // exclude one another.
        m_kinds[i] = new QRadioButton(QString::fromLatin1(captions[i]), kinds);
        m_kinds[i]->setObjectName(QStringLiteral("optKind%1").arg(i + 1));
        kindLayout->addWidget(m_kinds[i]);
        // clicked comes from the user's action alone. toggled would also fire for the button that
        // loses its mark and when refresh sets one.
        connect(m_kinds[i], &QRadioButton::clicked, this, [this, i] {
            command([this, i] { m_select.setOrderKind(static_cast<OrderKind>(i + 1)); });
        });
    }
    layout->addWidget(kinds);

    m_overnight = checkBox(this, "chkOvernight", "Overnight and 2nd day Orders Only?");
    m_items = checkBox(this, "chkItems", "Contain one of these Items?");
    layout->addWidget(m_overnight);
    layout->addWidget(m_items);
    auto* source = new QHBoxLayout;
    m_sourceKeyOnly = checkBox(this, "chkSourceKey", "Customers with this Source Key?");
    m_sourceKey = new QLineEdit(this);
    m_sourceKey->setObjectName("txtSourceKey");
    source->addWidget(m_sourceKeyOnly);
    source->addWidget(m_sourceKey);
    layout->addLayout(source);

    auto* types = new QHBoxLayout;
    QPushButton* typesButton =
        platform::button(this, "cmdCardTypes", QStringLiteral("Filter by Credit Card Type"));
    m_cardTypes = platform::displayBox(this, "txtCardTypes");
    types->addWidget(typesButton);
    types->addWidget(m_cardTypes);
    layout->addLayout(types);
    auto* processors = new QHBoxLayout;
    m_processorButton =
        platform::button(this, "cmdProcessor", QStringLiteral("Filter by CC Processor"));
    m_processor = platform::displayBox(this, "txtProcessor");
    processors->addWidget(m_processorButton);
    processors->addWidget(m_processor);
    layout->addLayout(processors);

    QPushButton* preferences =
        platform::button(this, "cmdPreferences", QStringLiteral("&Preferences"));
    QPushButton* process =
        platform::button(this, "cmdProcess", QStringLiteral("Process"), qtText(kProcessStatus));
    QPushButton* exit =
        platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, kCloseStatus);
    platform::addButtonRow(*layout, {preferences, process, exit});

    // The box's own new state is not passed on: dateRange() takes no argument, and the next
    // refresh shows whatever useDateRange() says. clicked is used because setChecked does not emit
    // it.
    connect(m_dateRange, &QCheckBox::clicked, this,
            [this] { command([this] { m_select.dateRange(); }); });
    connect(m_overnight, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_select.setOvernightOnly(on); }); });
    connect(m_items, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_select.setItemsOnly(on); }); });
    connect(m_sourceKeyOnly, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_select.setSourceKeyOnly(on); }); });
    // textEdited fires for typing but not for text set by the program, so showText in refresh does
    // not come back here. The text goes directly to the model with each keystroke and does not
    // pass through command.
    connect(m_sourceKey, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_select.setSourceKey(stdText(text)); });
    connect(typesButton, &QPushButton::clicked, this,
            [this] { command([this] { m_select.filterByCardType(); }); });
    connect(m_processorButton, &QPushButton::clicked, this,
            [this] { command([this] { m_select.filterByProcessor(); }); });
    connect(preferences, &QPushButton::clicked, this,
            [this] { command([this] { m_select.preferences(); }); });
    connect(process, &QPushButton::clicked, this,
            [this] { command([this] { m_select.process(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_select.exit(); }); });
    // Needs the complete set of widgets, so it follows the last of them.
    refresh();
}

// Copies the whole state of the model into the widgets, including which controls are usable; no
// value is kept in the view alone.
void SelectOrdersView::refresh() {
    setChecked(*m_dateRange, m_select.useDateRange());
    platform::showText(*m_dateText, m_select.dateRangeText());
    // Undoes the offset used by the buttons: kind 3 gives index 2. A kind of 0 wraps round to a
    // very large unsigned number, fails the range test below and leaves the marks as they are.
    const auto kind = static_cast<size_t>(m_select.orderKind()) - 1;
    if (kind < m_kinds.size()) {
        // Only the newly marked button is blocked. The button that loses its mark may still emit
        // toggled, but the handlers are attached to clicked.
        const QSignalBlocker block(m_kinds[kind]);
        m_kinds[kind]->setChecked(true);
    }
    setChecked(*m_overnight, m_select.overnightOnly());
    setChecked(*m_items, m_select.itemsOnly());
    setChecked(*m_sourceKeyOnly, m_select.sourceKeyOnly());
    platform::showText(*m_sourceKey, m_select.sourceKey());
    // The model decides whether the key can be typed, so the field follows the state that the
    // check box's command left there.
    m_sourceKey->setEnabled(m_select.sourceKeyEnabled());
    platform::showText(*m_cardTypes, m_select.cardTypes());
    m_processorButton->setEnabled(m_select.processorFilterEnabled());
    platform::showText(*m_processor, m_select.processor());
}

// --- payment_processing_prefrences ------------------------------------------------------

PaymentPreferencesView::PaymentPreferencesView(PaymentProcessingPreferences& model, QWidget* parent)
    : FormView(model, parent), m_prefs(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(QStringLiteral("Payment Processing Preferences"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        platform::headingLabel(this, QStringLiteral("Payment Processing Preferences")));

    auto* general = new QGroupBox(QStringLiteral("General Settings"), this);
    general->setObjectName("grpGeneral");
    auto* generalLayout = new QVBoxLayout(general);
    m_applyPoa = checkBox(general, "chkApplyPoa",
                          "Authorize released back-orders using customer account dollars?");
    generalLayout->addWidget(m_applyPoa);
    auto* size = new QHBoxLayout;
    size->addWidget(new QLabel(QStringLiteral("Batch Size"), general));
    m_batchSize = spinner(general, "spnBatchSize");
    size->addWidget(m_batchSize);
    generalLayout->addLayout(size);
    m_entireAddress =
        checkBox(general, "chkEntireAddress", "Send Entire Address 1 line  for Verification?");
    generalLayout->addWidget(m_entireAddress);
    auto* hold = new QHBoxLayout;
    hold->addWidget(new QLabel(QStringLiteral("Place order on hold for "), general));
    m_holdDays = spinner(general, "spnHoldDays");
    hold->addWidget(m_holdDays);
    hold->addWidget(new QLabel(QStringLiteral("days if credit card is declined."), general));
    generalLayout->addLayout(hold);
    m_nonCard =
        checkBox(general, "chkRemoveNonCard", "Remove non-credit card payments in the batch?");
    m_nonCard->setToolTip(QStringLiteral(
        "All non-credit card orders will get marked as 'declined - non credit card'.  Gives the "
        "orders visibility."));
    generalLayout->addWidget(m_nonCard);
    auto* processor = new QHBoxLayout;
    processor->addWidget(new QLabel(QStringLiteral("Create a file for:"), general));
    m_processor = new QComboBox(general);
    m_processor->setObjectName("cboProcessor");
    // The processor names are read once, when the window is built; refresh selects among them and
    // does not reload the list.
    for (const std::string& name : model.processors()) {
        m_processor->addItem(qtText(name));
    }
    processor->addWidget(m_processor);
    generalLayout->addLayout(processor);
    layout->addWidget(general);

    m_icverify = new QGroupBox(QStringLiteral("Icverify Settings"), this);
    m_icverify->setObjectName("grpIcverify");
    auto* icverifyLayout = new QVBoxLayout(m_icverify);
    m_addOrderNo = checkBox(m_icverify, "chkAddOrderNo",
                            "Add order no., blank field and tax amount to request file?");
    m_addOrderNo->setToolTip(QStringLiteral(
        "Add order no., blank field and tax amount to end of existing request file format"));
    icverifyLayout->addWidget(m_addOrderNo);
    layout->addWidget(m_icverify);

    m_pcCharge = new QGroupBox(QStringLiteral("PC Charge Settings"), this);
    m_pcCharge->setObjectName("grpPcCharge");
    auto* pcLayout = new QFormLayout(m_pcCharge);
    m_merchantId = new QLineEdit(m_pcCharge);
    m_merchantId->setObjectName("txtMerchantId");
    m_merchantId->setMaxLength(32);
    pcLayout->addRow(QStringLiteral("Merchant ID"), m_merchantId);
    m_pcChargeProcessor = new QComboBox(m_pcCharge);
    m_pcChargeProcessor->setObjectName("cboPcChargeProcessor");
    // The entries are the codes themselves, so the text chosen here is the value handed to
    // setPcChargeProcessor and the one refresh searches for.
    for (std::string_view code : kPcChargeProcessorCodes) {
        m_pcChargeProcessor->addItem(qtText(code));
    }
    pcLayout->addRow(QStringLiteral("Processor"), m_pcChargeProcessor);
    QPushButton* directory =
        platform::button(m_pcCharge, "cmdDirectory", QStringLiteral("Directory:"));
    m_folder = platform::displayBox(m_pcCharge, "txtDirectory");
    pcLayout->addRow(directory, m_folder);
    layout->addWidget(m_pcCharge);

    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Exit"));
    platform::addButtonRow(*layout, {exit});

    connect(m_applyPoa, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_prefs.setApplyPoa(on); }); });
    // By Qt's default a spin box reports each step of typing, so entering 250 sends 2, then 25,
    // then 250 to the model.
    connect(m_batchSize, &QSpinBox::valueChanged, this,
            [this](int value) { command([this, value] { m_prefs.setBatchSize(value); }); });
    connect(m_entireAddress, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_prefs.setSendEntireAddress(on); }); });
    connect(m_holdDays, &QSpinBox::valueChanged, this,
            [this](int value) { command([this, value] { m_prefs.setHoldDays(value); }); });
    connect(m_nonCard, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_prefs.setRemoveNonCard(on); }); });
    // textActivated is emitted when the user picks an entry, not when refresh sets the index. The
    // name is sent and not the position, so the model does not depend on the order of the list.
    connect(m_processor, &QComboBox::textActivated, this, [this](const QString& name) {
        command([this, name] { m_prefs.setProcessor(stdText(name)); });
    });
    connect(m_addOrderNo, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_prefs.setAddOrderFields(on); }); });
    // The merchant ID is sent when the user presses Enter or leaves the field, not on each
    // keystroke. Until then the typed text exists in the widget alone, which refresh has to
    // respect.
    connect(m_merchantId, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_prefs.setMerchantId(stdText(m_merchantId->text())); }); });
    connect(m_pcChargeProcessor, &QComboBox::textActivated, this, [this](const QString& code) {
        command([this, code] { m_prefs.setPcChargeProcessor(stdText(code)); });
    });
    connect(directory, &QPushButton::clicked, this,
            [this] { command([this] { m_prefs.chooseDirectory(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_prefs.exit(); }); });
    refresh();
}

// Brings the window into step with the model, including the visibility of the two processor
// groups, which can change after another processor is chosen.
void PaymentPreferencesView::refresh() {
    setChecked(*m_applyPoa, m_prefs.applyPoa());
    {
        // setValue emits valueChanged, which is wired to a command. The inner block ends the
        // blocker right after the update, so later user input is heard again.
        const QSignalBlocker block(m_batchSize);
        m_batchSize->setValue(static_cast<int>(m_prefs.batchSize()));
    }
    setChecked(*m_entireAddress, m_prefs.sendEntireAddress());
    m_entireAddress->setEnabled(m_prefs.sendEntireAddressEnabled());
    {
        const QSignalBlocker block(m_holdDays);
        m_holdDays->setValue(static_cast<int>(m_prefs.holdDays()));
    }
    setChecked(*m_nonCard, m_prefs.removeNonCard());
    {
        const QSignalBlocker block(m_processor);
        // findText gives -1 for a name that is not in the list, and index -1 leaves the box
        // without a selection instead of showing a processor the model did not name.
        m_processor->setCurrentIndex(m_processor->findText(qtText(m_prefs.processor())));
    }
    m_icverify->setVisible(m_prefs.icverifyGroupVisible());
    setChecked(*m_addOrderNo, m_prefs.addOrderFields());
    m_addOrderNo->setEnabled(m_prefs.addOrderFieldsEnabled());
    m_pcCharge->setVisible(m_prefs.pcChargeGroupVisible());
    // While the user is typing, the text has not reached the model yet. Overwriting it here would
    // lose the entry whenever another cause triggers a refresh.
    if (!m_merchantId->hasFocus()) {
        platform::showText(*m_merchantId, m_prefs.merchantId());
    }
    {
        const QSignalBlocker block(m_pcChargeProcessor);
        // Matched by text like the processor above; a stored code that is not among the offered
        // ones shows as no selection.
        m_pcChargeProcessor->setCurrentIndex(
            m_pcChargeProcessor->findText(qtText(m_prefs.pcChargeProcessor())));
    }
    platform::showText(*m_folder, m_prefs.pcChargeFolder());
}

// --- the filters --------------------------------------------------------------------------

FilterByCardTypeView::FilterByCardTypeView(FilterByCardType& model, QWidget* parent)
    : FormView(model, parent), m_filter(model) {
    setWindowTitle(qtText(kCardTypeTitle));
    auto* layout = new QVBoxLayout(this);
    m_grid = platform::gridWidget(this, "grdCardTypes",
                                  {QStringLiteral("Type"), QStringLiteral("Select?")});
    m_grid->setToolTip(qtText(kToggleTip));
    layout->addWidget(m_grid);
    QPushButton* allYes = platform::button(this, "cmdAllYes", QStringLiteral("All Yes"));
    QPushButton* allNo = platform::button(this, "cmdAllNo", QStringLiteral("All No"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Exit"));
    platform::addButtonRow(*layout, {allYes, allNo, exit});
    // Either column flips the row, so the column argument is ignored. The grid row can serve as
    // the model's index because fillFilterGrid writes rows() in order and the view does not sort.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        command([this, row] { m_filter.toggle(static_cast<size_t>(row)); });
    });
    connect(allYes, &QPushButton::clicked, this,
            [this] { command([this] { m_filter.allYes(); }); });
    connect(allNo, &QPushButton::clicked, this, [this] { command([this] { m_filter.allNo(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_filter.exit(); }); });
    refresh();
}

// Redraws from the model's rows after a toggle, All Yes or All No; the Yes and No texts in the
// grid are never read back.
void FilterByCardTypeView::refresh() {
    fillFilterGrid(*m_grid, m_filter.rows());
}

// Escape and the close box take the same way out as the exit button, so the model ends the dialog
// and not the window by itself.
void FilterByCardTypeView::reject() {
    command([this] { m_filter.exit(); });
}

FilterByCcProcessorView::FilterByCcProcessorView(FilterByCcProcessor& model, QWidget* parent)
    : FormView(model, parent), m_filter(model) {
    setWindowTitle(qtText(kProcessorTitle));
    auto* layout = new QVBoxLayout(this);
    m_grid = platform::gridWidget(this, "grdProcessors",
                                  {QStringLiteral("Processor"), QStringLiteral("Select?")});
    m_grid->setToolTip(qtText(kToggleTip));
    layout->addWidget(m_grid);
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Exit"));
    platform::addButtonRow(*layout, {exit});
    // The grid position is the model's index here too, as the rows are drawn in the order the
    // model lists them.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        command([this, row] { m_filter.toggle(static_cast<size_t>(row)); });
    });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_filter.exit(); }); });
    refresh();
}

void FilterByCcProcessorView::refresh() {
    fillFilterGrid(*m_grid, m_filter.rows());
}

// Unlike the card-type dialog, leaving by Escape or the close box calls closeBox, a different
// model method from the exit button's exit. The two ways out must stay separate.
void FilterByCcProcessorView::reject() {
    command([this] { m_filter.closeBox(); });
}

// Ties each model type to its view type, so the screens can build the right window from the model
// they are given.
void registerSelectionViews(platform::QtScreens& screens) {
    screens.addView<SelectOrders, SelectOrdersView>();
    screens.addView<PaymentProcessingPreferences, PaymentPreferencesView>();
    screens.addView<FilterByCardType, FilterByCardTypeView>();
    screens.addView<FilterByCcProcessor, FilterByCcProcessorView>();
}

}  // namespace quorvane::card_batches
