/*
 * Builds the form of the returned items report and keeps its radio buttons in step with the screen
 * model. A click runs a model setter through `command`; `refresh` goes the other way and sets the
 * frame and the buttons from the model. Button indexes start at 0 and the model's choices at 1, so
 * both directions shift by one.
 */
#include "reports/operations/ui/returned_items_views.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/report_frame_widget.h"

namespace quorvane::reports::operations {

using platform::qtText;

ReturnedItemsView::ReturnedItemsView(ReturnedItemsScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(kReturnedItemsTitle));
    auto* layout = new QVBoxLayout(this);
    m_frame = new frame::ReportFrameWidget(
        model, [this](const std::function<void()>& run) { command(run); },
        {.heading = kReturnedItemsTitle}, this);
    layout->addWidget(m_frame);

    static const char* const kChoices[3][2] = {{"optOutputType1", "All Returns"},
                                               {"optOutputType2", "Restocked Returns"},
                                               {"optOutputType3", "Defective Returns"}};
    static const char* const kOrders[2][2] = {{"optOrderBy1", "Sort By SKU"},
                                              {"optOrderBy2", "Sort By Date"}};
    // Qt radio buttons exclude one another among siblings, so the choice and the sort order need a
    // group box each; in one common parent, picking a sort order would clear the choice.
    auto* choices = new QGroupBox(this);
    choices->setObjectName("grpOutputType");
    auto* choiceRow = new QHBoxLayout(choices);
    for (int i = 0; i < 3; ++i) {
        m_choices[i] = platform::namedOptionButton(choices, kChoices[i][0], kChoices[i][1]);
        choiceRow->addWidget(m_choices[i]);
        connect(m_choices[i], &QRadioButton::clicked, this, [this, i] {
            // Index 1, "Restocked Returns", is sent as 2. The order of `kChoices` therefore has to
            // follow the values of the enum.
            command([this, i] { m_model.setOutputtype(static_cast<ReturnedItemsChoice>(i + 1)); });
        });
    }
    auto* orders = new QGroupBox(this);
    orders->setObjectName("grpOrderBy");
    auto* orderRow = new QHBoxLayout(orders);
    for (int i = 0; i < 2; ++i) {
        m_orders[i] = platform::namedOptionButton(orders, kOrders[i][0], kOrders[i][1]);
        orderRow->addWidget(m_orders[i]);
        connect(m_orders[i], &QRadioButton::clicked, this, [this, i] {
            command([this, i] { m_model.setOrderby(static_cast<ReturnedItemsOrder>(i + 1)); });
        });
    }
    m_frame->body()->addWidget(choices);
    m_frame->body()->addWidget(orders);
    // Stays last, because `refresh` dereferences the frame and the five buttons created above.
    refresh();
}

void ReturnedItemsView::refresh() {
    m_frame->refresh();
    for (int i = 0; i < 3; ++i) {
        platform::setCheckedQuietly(*m_choices[i],
                                    static_cast<int>(m_model.outputtype()) == i + 1);
    }
    for (int i = 0; i < 2; ++i) {
        platform::setCheckedQuietly(*m_orders[i], static_cast<int>(m_model.orderby()) == i + 1);
    }
}

void registerReturnedItemsViews(platform::QtScreens& screens) {
    screens.addView<ReturnedItemsScreen, ReturnedItemsView>();
}

}  // namespace quorvane::reports::operations
