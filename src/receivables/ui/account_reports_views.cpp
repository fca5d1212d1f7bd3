/*
 * Puts two receivables reports onto the shared report frame while the models keep the state. Each
 * view gives the frame a callback that runs the frame's actions through command(). The balances
 * view also places a sort choice in the frame's body: a click goes through command() to the model,
 * and refresh() copies the model's order back to the buttons. refresh() uses the frame and the
 * buttons without a null check, so they must be built before it first runs.
 */
#include "receivables/ui/account_reports_views.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/report_frame_widget.h"

namespace quorvane::receivables {

using platform::qtText;

PaymentOnAccountHistoryView::PaymentOnAccountHistoryView(PaymentOnAccountHistory& model,
                                                         QWidget* parent)
    : FormView(model, parent) {
    setWindowTitle(qtText(PaymentOnAccountHistory::kTitle));
    if (model.notitles()) {
        platform::frameWithoutCloseBox(*this, false);
    }
    auto* layout = new QVBoxLayout(this);
    m_frame = new reports::frame::ReportFrameWidget(
        model, [this](const std::function<void()>& run) { command(run); },
        {.heading = PaymentOnAccountHistory::kHeading}, this);
    layout->addWidget(m_frame);
}

void PaymentOnAccountHistoryView::refresh() {
    m_frame->refresh();
}

OpenAccountBalancesView::OpenAccountBalancesView(OpenAccountBalances& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(OpenAccountBalances::kTitle));
    if (model.notitles()) {
        platform::frameWithoutCloseBox(*this, false);
    }
    auto* layout = new QVBoxLayout(this);
    m_frame = new reports::frame::ReportFrameWidget(
        model, [this](const std::function<void()>& run) { command(run); },
        {.heading = OpenAccountBalances::kHeading, .dates = false}, this);
    layout->addWidget(m_frame);
    auto* box = new QGroupBox(qtText(OpenAccountBalances::kSortCaption), this);
    box->setObjectName("grpSortBy");
    auto* row = new QHBoxLayout(box);
    m_byBalance = new QRadioButton(qtText(OpenAccountBalances::kByBalanceCaption), box);
    m_byBalance->setObjectName("optAccountBalance");
    m_byLastName = new QRadioButton(qtText(OpenAccountBalances::kByLastNameCaption), box);
    m_byLastName->setObjectName("optLastName");
    row->addWidget(m_byBalance);
    row->addWidget(m_byLastName);
    auto* group = new QButtonGroup(box);
    group->addButton(m_byBalance);
    group->addButton(m_byLastName);
    m_frame->body()->addWidget(box);
    // The radio buttons emit clicked for a user's click but not for setChecked(), so refresh() can
    // set them without sending the order back to the model.
    connect(m_byBalance, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setSortBy(OpenBalancesOrder::Balance); }); });
    connect(m_byLastName, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setSortBy(OpenBalancesOrder::LastName); }); });
    refresh();
}

void OpenAccountBalancesView::refresh() {
    m_frame->refresh();
    const QSignalBlocker a(m_byBalance);
    const QSignalBlocker b(m_byLastName);
    // An exclusive group ignores setChecked(false) on its checked button; that button clears only
    // when another is checked. Going from Balance to LastName, this line changes nothing and the
    // next one moves the mark.
    m_byBalance->setChecked(m_model.sortBy() == OpenBalancesOrder::Balance);
    m_byLastName->setChecked(m_model.sortBy() == OpenBalancesOrder::LastName);
}

}  // namespace quorvane::receivables
