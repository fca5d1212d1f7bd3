/*
 * Lets the user set which SKUs, which stock and which inventory date the cost analysis covers.
 * Each control hands its change to the model through a command, and the model's setters decide
 * what follows from it. refresh() then reads everything back, including which controls are
 * enabled, so the rules that link the controls stay in the model and the view holds no state of
 * its own beyond the widgets.
 */
#include "reports/operations/ui/inventory_cost_views.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "core/ui/report_range_row.h"
#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/report_frame_widget.h"

namespace quorvane::reports::operations {

InventoryCostView::InventoryCostView(InventoryCostScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    // The frame comes without its date range; the single date of this screen is the box built
    // further down. It must exist before the option rows, which are added to its body().
    m_frame = new frame::ReportFrameWidget(
        model, [this](const std::function<void()>& run) { command(run); },
        {.heading = kInventoryCostHeading, .dates = false}, this);
    layout->addWidget(m_frame);
    m_allSkus = platform::namedCheckBox(this, "chkAllSkus", "All SKUs");
    m_selectSkus = platform::button(this, "cmdSelectSkus", QStringLiteral("Select SKU(s)"));
    auto* skus = new QHBoxLayout;
    skus->addWidget(m_allSkus);
    skus->addWidget(m_selectSkus);
    skus->addStretch();
    m_frame->body()->addLayout(skus);
    m_currentInventory =
        platform::namedCheckBox(this, "chkCurrentInventory", "Use current inventory");
    m_frame->body()->addWidget(m_currentInventory);
    m_invdate = core::dateBox(this, "txtInvDate");
    m_setDate = platform::button(this, "cmdSetDate", QStringLiteral("Set Date"));
    auto* date = new QHBoxLayout;
    date->addWidget(new QLabel(QStringLiteral("Inventory Date"), this));
    date->addWidget(m_invdate);
    date->addWidget(m_setDate);
    date->addStretch();
    m_frame->body()->addLayout(date);
    m_includeZero =
        platform::namedCheckBox(this, "chkIncludeZeroOnhand", "Include SKUs with no inventory?");
    m_frame->body()->addWidget(m_includeZero);

    connect(m_allSkus, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setAllSkus(on); }); });
    connectCommand(m_selectSkus, m_model, &InventoryCostScreen::selectSkus);
    connect(m_currentInventory, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setCurrentInventory(on); }); });
    // Finishing an edit does not mean that the date changed: pressing Return in an untouched box
    // also emits this signal. Comparing with the model first keeps such a case from running a
    // command. The box is read a second time inside the command, so it must still hold the typed
    // text when that runs.
    connect(m_invdate, &QLineEdit::editingFinished, this, [this] {
        if (core::typedDate(*m_invdate) != m_model.invdate()) {
            command([this] { m_model.setInvdate(core::typedDate(*m_invdate)); });
        }
    });
    connectCommand(m_setDate, m_model, &InventoryCostScreen::pickInvdate);
    connect(m_includeZero, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setIncludeZeroOnhand(on); }); });
    refresh();
}

void InventoryCostView::refresh() {
    m_frame->refresh();
    platform::setCheckedQuietly(*m_allSkus, m_model.allSkus());
    // SKU selection can be switched off by the model, so this follows the model's answer rather
    // than the check box beside it.
    m_selectSkus->setEnabled(m_model.selectSkusEnabled());
    platform::setCheckedQuietly(*m_currentInventory, m_model.currentInventory());
    core::showDate(m_invdate, m_model.invdate());
    // The box and its Set Date button share one condition, so the date cannot be picked while
    // typing it is disabled.
    m_invdate->setEnabled(m_model.invdateEnabled());
    m_setDate->setEnabled(m_model.invdateEnabled());
    platform::setCheckedQuietly(*m_includeZero, m_model.includeZeroOnhand());
}

void registerInventoryCostViews(platform::QtScreens& screens) {
    screens.addView<InventoryCostScreen, InventoryCostView>();
}

}  // namespace quorvane::reports::operations
