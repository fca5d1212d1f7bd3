/*
 * Adds a three-way show choice and a CSV export button to the shared report frame for the billing
 * report. One index ties the choice together: it is the position in kChoices, the button's place
 * in m_show and its id in the button group. A click turns the id back into a choice for the model,
 * and refresh() marks the button whose choice the model holds.
 */
#include "receivables/ui/client_billing_views.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/report_frame_widget.h"

namespace quorvane::receivables {

using platform::qtText;

namespace {

// Parallel to kChoiceNames: entry n of both describes the same button, so reorder or extend them
// together, along with the size of m_show.
constexpr std::array<BillingShow, 3> kChoices = {BillingShow::ShippedOnly,
                                                 BillingShow::NonShippedOnly, BillingShow::All};
constexpr std::array<const char*, 3> kChoiceNames = {"optShipped", "optNonShipped", "optShowAll"};

}  // namespace

ClientBillingView::ClientBillingView(ClientBillingScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    m_frame = new reports::frame::ReportFrameWidget(
        model, [this](const std::function<void()>& run) { command(run); },
        {.heading = kBillingTitle}, this);
    layout->addWidget(m_frame);
    // Right under the dates: the range is one of ship dates.
    auto* dateLabel = new QLabel(qtText(kBillingDateLabel), this);
    dateLabel->setObjectName("lblShipDate");
    m_frame->body()->addWidget(dateLabel);

    auto* choices = new QButtonGroup(this);
    auto* row = new QHBoxLayout;
    for (size_t n = 0; n < kChoices.size(); ++n) {
        m_show[n] = new QRadioButton(qtText(billingShowCaption(kChoices[n])), this);
        m_show[n]->setObjectName(kChoiceNames[n]);
        // The explicit id is what idClicked delivers. Clicking the third button sends 2, and
        // kChoices[2] is BillingShow::All.
        choices->addButton(m_show[n], static_cast<int>(n));
        row->addWidget(m_show[n]);
    }
    row->addStretch(1);
    m_frame->body()->addLayout(row);
    m_csv = new QPushButton(qtText(kBillingCsvCaption), this);
    m_csv->setObjectName("cmdExportCsv");
    m_frame->body()->addWidget(m_csv);

    connect(choices, &QButtonGroup::idClicked, this, [this](int id) {
        command([this, id] { m_model.setShow(kChoices[static_cast<size_t>(id)]); });
    });
    connect(m_csv, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exportCsv(); }); });
    refresh();
}

void ClientBillingView::refresh() {
    m_frame->refresh();
    for (size_t n = 0; n < kChoices.size(); ++n) {
        const QSignalBlocker block(m_show[n]);
        // The choices differ, so at most one button gets true. From ShippedOnly to All, the false
        // for button 0 is ignored while it is the group's checked button; the true for button 2
        // then clears it.
        m_show[n]->setChecked(m_model.show() == kChoices[n]);
    }
}

}  // namespace quorvane::receivables
