/*
 * Shows a selectable list under the report frame and ties its current row to the model's
 * highlight. Moving through the list sends the row number through command(), and refresh() refills
 * the list from listLines() and highlighted().
 */
#include "reports/sales/ui/prodrevw_view.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::reports::sales {

ProdrevwView::ProdrevwView(ProdrevwScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(platform::qtText(kProdrevwCaption));
    auto* layout = new QVBoxLayout(this);
    const frame::ReportFrameWidget::Command viaView = [this](const std::function<void()>& run) {
        this->command(run);
    };
    m_frame = new frame::ReportFrameWidget(model, viaView, {.heading = kProdrevwTitle}, this);
    layout->addWidget(m_frame);
    auto* heading = new QLabel(platform::qtText(kProdrevwListHeading), this);
    heading->setObjectName("lblListHeading");
    // A fixed-pitch font gives each character the same width, so columns spaced by characters in
    // the heading keep their positions.
    heading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_frame->body()->addWidget(heading);
    m_list = platform::fixedList(this, "lstAssociates", 56);
    m_list->setToolTip(platform::qtText(kProdrevwListTip));
    m_frame->body()->addWidget(m_list);
    // Qt emits this for keyboard moves and changes made in code as well as clicks, and passes -1
    // when no row is current, so highlight() can receive -1.
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { command([this, row] { m_model.highlight(row); }); });
    refresh();
}

void ProdrevwView::refresh() {
    m_frame->refresh();
    platform::fillList(*m_list, m_model.listLines(), m_model.highlighted());
}

void registerProdrevwView(platform::QtScreens& screens) {
    screens.addView<ProdrevwScreen, ProdrevwView>(ProdrevwScreen::kFormName);
}

}  // namespace quorvane::reports::sales
