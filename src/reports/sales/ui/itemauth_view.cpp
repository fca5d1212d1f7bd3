/*
 * Puts a pair of sort radio buttons into a report frame without dates and keeps them in step with
 * an ItemauthScreen. A click goes through command() to the model's setSortbtn(), and refresh()
 * reads sortbtn() back into the buttons. The choice therefore lives in the model, and the view
 * stores no copy of it.
 */
#include "reports/sales/ui/itemauth_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::reports::sales {

ItemauthView::ItemauthView(ItemauthScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    const frame::ReportFrameWidget::Command forward = [this](const std::function<void()>& run) {
        this->command(run);
    };
    m_frame = new frame::ReportFrameWidget(model, forward,
                                           {.heading = kItemauthTitle, .dates = false}, this);
    layout->addWidget(m_frame);
    auto* sort = new QHBoxLayout;
    sort->addWidget(new QLabel(QStringLiteral(" Sort By: "), this));
    m_byBin = new QRadioButton(QStringLiteral("Bin Location"), this);
    m_byBin->setObjectName("optBinLocation");
    m_bySku = new QRadioButton(QStringLiteral("SKU"), this);
    m_bySku->setObjectName("optSku");
    sort->addWidget(m_byBin);
    sort->addWidget(m_bySku);
    sort->addStretch();
    m_frame->body()->addLayout(sort);
    connect(m_byBin, &QRadioButton::clicked, this, [this] {
        command([this] { m_model.setSortbtn(ItemauthScreen::Sort::BinLocation); });
    });
    connect(m_bySku, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setSortbtn(ItemauthScreen::Sort::Sku); }); });
    // Has to come last, since refresh() dereferences the frame and both buttons.
    refresh();
}

void ItemauthView::refresh() {
    m_frame->refresh();
    // Both buttons are blocked before either is set, because checking one makes Qt uncheck its
    // sibling and each change would emit toggled.
    const QSignalBlocker blockBin(m_byBin);
    const QSignalBlocker blockSku(m_bySku);
    m_byBin->setChecked(m_model.sortbtn() == ItemauthScreen::Sort::BinLocation);
    m_bySku->setChecked(m_model.sortbtn() == ItemauthScreen::Sort::Sku);
}

void registerItemauthView(platform::QtScreens& screens) {
    screens.addView<ItemauthScreen, ItemauthView>(ItemauthScreen::kFormName);
}

}  // namespace quorvane::reports::sales
