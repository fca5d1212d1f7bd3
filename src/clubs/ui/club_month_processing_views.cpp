/*
 * Builds two Qt forms over their models: the screen that works one batch of a club month, and the
 * confirmation shown for adding its orders. Each constructor lays out the widgets, connects their
 * signals to the model and finishes with refresh(), which copies the model's values back into the
 * widgets. Buttons lead to model methods through connectCommand, while the combo boxes hand over
 * the position that was picked. The views store widget pointers and a reference to the model but
 * no business values, so what is on display can be rebuilt from the model at any time.
 */
#include "clubs/ui/club_month_processing_views.h"

#include <string>

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "clubs/month_club_support.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::clubs {

using platform::qtText;

namespace {

// The parent widget owns the field, so callers may keep the bare pointer and must not delete it.
// The text is right-aligned to bring figures under one another.
QLineEdit* readOnlyField(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignRight);
    return field;
}

// The dollar sign goes in front after the padding, so any padding stands between the sign and the
// digits. An amount of 12.5 becomes "12.50", five characters, and is padded by one more before "$"
// is put in front.
QString money(const platform::Decimal& amount) {
    return QStringLiteral("$") + qtText(platform::padLeft(amount.round(2).toString(2), 6));
}

}  // namespace

// The order matters here: widgets first, then connections, then refresh(), which uses nearly all
// the member pointers and would meet null ones if it ran sooner. The handlers capture the model by
// reference, so the model has to outlive the view.
ClubMonthProcessingView::ClubMonthProcessingView(ClubMonthProcessing& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kProcessingTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kProcessingTitle), "lblTitle"));
    m_header = new QLabel(this);
    m_header->setObjectName("lblHeader");
    layout->addWidget(m_header);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Qty Processed"), this), 0, 2);
    m_orders = readOnlyField(this, "txtOrders");
    m_cards = readOnlyField(this, "txtCcProc");
    m_ups = readOnlyField(this, "txtUps");
    m_airborne = readOnlyField(this, "txtAirborne");
    QPushButton* members = platform::button(this, "cmdMembers", "View Members List");
    members->setStatusTip(QStringLiteral("Member List screen."));
    QPushButton* add = platform::button(this, "cmdAddOrders", "Add Orders");
    m_ccBatch = platform::button(this, "cmdCcBatch", "CC Batch");
    m_auto = platform::button(this, "cmdAutoProcess", "Auto Process");
    m_shipFile = platform::button(this, "cmdShipFile", "Ship File");
    m_printWo = platform::button(this, "cmdPrintWo", "Print WO");
    QPushButton* summary = platform::button(this, "cmdSummary", "Summary Report");
    QPushButton* del = platform::button(this, "cmdDelOrders", "Del Orders");

    grid->addWidget(new QLabel(QStringLiteral("Order/Payment Records"), this), 1, 0);
    grid->addWidget(add, 1, 1);
    grid->addWidget(m_orders, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Create CC Batch File"), this), 2, 0);
    auto* card = new QHBoxLayout;
    card->addWidget(m_ccBatch);
    card->addWidget(m_auto);
    grid->addLayout(card, 2, 1);
    grid->addWidget(m_cards, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Create Shipping Files "), this), 3, 0);
    grid->addWidget(m_shipFile, 3, 1);
    auto* ship = new QHBoxLayout;
    ship->addWidget(new QLabel(QStringLiteral("UPS"), this));
    ship->addWidget(m_ups);
    ship->addWidget(new QLabel(QStringLiteral("Airborne"), this));
    ship->addWidget(m_airborne);
    grid->addLayout(ship, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Print Work Orders "), this), 4, 0);
    grid->addWidget(m_printWo, 4, 1);
    m_shipType = new QComboBox(this);
    m_shipType->setObjectName("cboShipType");
    // The position of an entry is its meaning: index plus one is cast to WorkOrderShipType. Moving
    // or inserting an entry therefore changes what the others select, unless the enum changes with
    // it.
    m_shipType->addItems(
        {QStringLiteral("All"), QStringLiteral("UPS Only"), QStringLiteral("Airborne Only")});
    grid->addWidget(m_shipType, 4, 2);
    grid->addWidget(new QLabel(QStringLiteral("Print Summary Report "), this), 5, 0);
    grid->addWidget(summary, 5, 1);
    m_output = new QComboBox(this);
    m_output->setObjectName("cboOutput");
    // Position 1 is read as Printer both in the handler and in refresh(), so the two entries have
    // to keep this order.
    m_output->addItems({QStringLiteral("Preview"), QStringLiteral("Printer")});
    grid->addWidget(m_output, 5, 2);
    layout->addLayout(grid);
    auto* row = new QHBoxLayout;
    row->addWidget(members);
    row->addWidget(del);
    layout->addLayout(row);
    QPushButton* close =
        addCloseButton(*layout, QStringLiteral("Close"), [&model] { model.closeScreen(); });
    close->setStatusTip(QStringLiteral("Save changes and close screen."));

    // The combo boxes are connected only after they are filled. Adding the first entry to an empty
    // combo box makes it current and emits this signal, which would overwrite the model's ship
    // type while the form is being built. Picking "UPS Only", index 1, sends the enum value 2.
    connect(m_shipType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [&model](int index) { model.setShipType(static_cast<WorkOrderShipType>(index + 1)); });
    // Any index other than 1 counts as Preview, including the -1 of a combo box without a
    // selection.
    connect(m_output, qOverload<int>(&QComboBox::currentIndexChanged), this, [&model](int index) {
        model.setSummaryOutput(index == 1 ? SummaryOutput::Printer : SummaryOutput::Preview);
    });
    connectCommand(members, model, &ClubMonthProcessing::viewMembersList);
    connectCommand(add, model, &ClubMonthProcessing::addOrders);
    connectCommand(m_ccBatch, model, &ClubMonthProcessing::ccBatch);
    connectCommand(m_auto, model, &ClubMonthProcessing::autoProcess);
    connectCommand(m_shipFile, model, &ClubMonthProcessing::shipFile);
    connectCommand(m_printWo, model, &ClubMonthProcessing::printWo);
    connectCommand(summary, model, &ClubMonthProcessing::summaryReport);
    connectCommand(del, model, &ClubMonthProcessing::delOrders);
    // Tab follows this list and not the layout: View Members List comes first although it sits in
    // the bottom row, and each combo box comes right after or before the button it belongs to.
    platform::chainTabOrder({members, add, m_ccBatch, m_auto, m_shipFile, m_printWo, m_shipType,
                             summary, m_output, del, close});
    refresh();
}

// Reads every count and every enabled state afresh from the model. CC Batch and Auto Process hang
// on the same flag, so they are enabled or disabled together.
void ClubMonthProcessingView::refresh() {
    m_header->setText(qtText(m_model.headerLine()));
    m_orders->setText(QString::number(m_model.orderCount()));
    m_cards->setText(QString::number(m_model.cardRowCount()));
    m_ups->setText(QString::number(m_model.upsCount()));
    m_airborne->setText(QString::number(m_model.airborneCount()));
    m_ccBatch->setEnabled(m_model.cardStepEnabled());
    m_auto->setEnabled(m_model.cardStepEnabled());
    m_shipFile->setEnabled(m_model.shipFileEnabled());
    m_printWo->setEnabled(m_model.printWoEnabled());
    // setCurrentIndex emits currentIndexChanged, which would send the value straight back to the
    // model. The blockers hold until the method returns.
    const QSignalBlocker typeBlock(m_shipType);
    // Reverses the handler's plus one: the enum value 3 selects index 2, "Airborne Only".
    m_shipType->setCurrentIndex(static_cast<int>(m_model.shipType()) - 1);
    const QSignalBlocker outputBlock(m_output);
    m_output->setCurrentIndex(m_model.summaryOutput() == SummaryOutput::Printer ? 1 : 0);
}

// The order count, the list of states and the zero-value answer are read once, here. Only the
// three totals and the chosen state are updated by refresh().
OcValidView::OcValidView(OcValid& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QStringLiteral("Add Orders?"));
    // Clears only this one flag and keeps the others. Changing the window flags of a visible
    // window hides it, so the constructor is the right place.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    QLineEdit* count = readOnlyField(this, "txtCount");
    count->setText(qtText(picture(model.count(), 7)));
    form->addRow(QStringLiteral(" Number of orders that will be added:"), count);
    form->addRow(new QLabel(QStringLiteral(" Club Order Totals: "), this));
    m_noTax = readOnlyField(this, "txtNoTax");
    m_tax = readOnlyField(this, "txtTax");
    m_inState = readOnlyField(this, "txtInState");
    form->addRow(QStringLiteral("No-Sale-Tax Order Total:"), m_noTax);
    form->addRow(QStringLiteral("Sales Tax:"), m_tax);
    form->addRow(QStringLiteral("In-State Order Total:"), m_inState);
    m_state = new QComboBox(this);
    m_state->setObjectName("cboState");
    // Entries are added in the order of model.states(), because the index of an entry is what
    // choose() and chosen() work with.
    for (const std::string& state : model.states()) {
        m_state->addItem(qtText(state));
    }
    form->addRow(QStringLiteral("State:"), m_state);
    QLineEdit* zero = readOnlyField(this, "txtZero");
    zero->setText(model.zeroValue() ? QStringLiteral("Yes") : QStringLiteral("No"));
    form->addRow(QStringLiteral("Make the Orders zero value Orders?:"), zero);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = platform::button(this, "cmdAddOrders", "Add Orders");
    add->setStatusTip(QStringLiteral("Save changes and close screen."));
    QPushButton* cancel = platform::button(this, "cmdCancel", "Cancel");
    cancel->setStatusTip(QStringLiteral("Close screen."));
    buttons->addWidget(add);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // activated fires only when the user picks an entry, not when refresh() sets the index, so the
    // model is not told of its own value. It also fires when the same entry is picked again.
    connect(m_state, qOverload<int>(&QComboBox::activated), this, [this, &model](int index) {
        command([&model, index] { model.choose(static_cast<size_t>(index)); });
    });
    connectCommand(add, model, &OcValid::addOrders);
    connectCommand(cancel, model, &OcValid::cancel);
    refresh();
}

// All three totals are read again each time, so a change that choose() makes to them shows at the
// next refresh.
void OcValidView::refresh() {
    m_noTax->setText(money(m_model.noTaxTotal()));
    m_tax->setText(money(m_model.salesTax()));
    m_inState->setText(money(m_model.inStateTotal()));
    const QSignalBlocker block(m_state);
    m_state->setCurrentIndex(static_cast<int>(m_model.chosen()));
}

// The model type comes first and its view second.
void registerClubMonthProcessingViews(platform::QtScreens& screens) {
    screens.addView<ClubMonthProcessing, ClubMonthProcessingView>();
    screens.addView<OcValid, OcValidView>();
}

}  // namespace quorvane::clubs
