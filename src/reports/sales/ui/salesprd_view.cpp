/*
 * Lays out the sales associate productivity screen inside the report frame and keeps its list and
 * check boxes in step with the model. User input flows from a widget signal into a lambda run
 * through command(), which changes the model. refresh() carries the state the other way, from the
 * model into the widgets.
 */
#include "reports/sales/ui/salesprd_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/sales/ui/criteria_boxes.h"

namespace quorvane::reports::sales {

SalesprdView::SalesprdView(SalesprdScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    platform::frameWithoutCloseBox(*this, true);
    auto* layout = new QVBoxLayout(this);
    // The frame and both criteria boxes receive this callback, so a change made in them runs
    // through this view's command() like the view's own actions.
    const frame::ReportFrameWidget::Command viaView = [this](const std::function<void()>& run) {
        this->command(run);
    };
    m_frame = new frame::ReportFrameWidget(model, viaView, {.heading = kSalesprdTitle}, this);
    layout->addWidget(m_frame);

    auto* heading = new QLabel(platform::qtText(kSalesprdListHeading), this);
    heading->setObjectName("lblListHeading");
    heading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_frame->body()->addWidget(heading);
    m_list = platform::fixedList(this, "lstAssociates", 60);
    m_frame->body()->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    m_allYes = platform::button(this, "cmdAllYes", QStringLiteral("All Yes"));
    m_allNo = platform::button(this, "cmdAllNo", QStringLiteral("All No"));
    buttons->addWidget(m_allYes);
    buttons->addWidget(m_allNo);
    buttons->addStretch();
    m_frame->body()->addLayout(buttons);
    m_selonly = criteriaBox(this, "chkSelOnly", "Only show selected items.", viaView, m_model,
                            &SalesprdScreen::setSelonly);
    m_withSales =
        criteriaBox(this, "chkShowOnlyWithSales", "Only show sales associates with sales.", viaView,
                    m_model, &SalesprdScreen::setShowonlycsrswithsales);
    m_frame->body()->addWidget(m_selonly);
    m_frame->body()->addWidget(m_withSales);

    // Choosing a row turns it; the list keeps the focus.
    const auto turn = [this](QListWidgetItem* item) {
        // The row number is captured by value, not the item, so the command does not depend on the
        // item outliving a refill of the list.
        const int row = m_list->row(item);
        command([this, row] { m_model.toggle(row); });
        m_list->setFocus();
    };
    connect(m_list, &QListWidget::itemActivated, this, turn);
    connect(m_list, &QListWidget::itemClicked, this, turn);
    connectCommand(m_allYes, m_model, &SalesprdScreen::allYes);
    connectCommand(m_allNo, m_model, &SalesprdScreen::allNo);
    // Has to come last, because refresh() dereferences the frame, the list and both check boxes.
    refresh();
}

void SalesprdView::refresh() {
    m_frame->refresh();
    // The highlight is read before the refill and kept if that row still exists. With row 5
    // current and a new list of 3 lines, -1 is passed; with row 2 current, 2 is passed.
    const int current = m_list->currentRow();
    const std::vector<std::string> lines = m_model.listLines();
    platform::fillList(*m_list, lines, current < static_cast<int>(lines.size()) ? current : -1);
    m_selonly->setChecked(m_model.selonly());
    m_withSales->setChecked(m_model.showonlycsrswithsales());
    if (m_model.focusList()) {
        m_list->setFocus();
    }
}

void registerSalesprdView(platform::QtScreens& screens) {
    screens.addView<SalesprdScreen, SalesprdView>(SalesprdScreen::kFormName);
}

}  // namespace quorvane::reports::sales
