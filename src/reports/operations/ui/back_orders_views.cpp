/*
 * Lays out the back order form inside the shared report frame and ties its inputs to a
 * BackOrdersScreen, which holds the choices. User input goes to the model first, and refresh()
 * then paints the widgets from it, so a widget is not a second source of truth. Radio buttons and
 * switches reach the model through command(), while the two text boxes call their setters directly
 * and repaint themselves. The constructor creates the widgets before its closing refresh(), which
 * dereferences them.
 */
#include "reports/operations/ui/back_orders_views.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/ui/criteria_boxes.h"

namespace quorvane::reports::operations {

using platform::qtText;

namespace {

/// Two options in a titled box, one above the other.
QGroupBox* optionPair(QWidget* parent, const char* title, QRadioButton* first,
                      QRadioButton* second) {
    // Adding the buttons to this box's layout makes the box their parent. Qt makes radio buttons
    // exclusive among siblings, so each pair switches on its own; left under the view, the four
    // options would form one group and choosing a sort order would clear Detail or Summary.
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    auto* rows = new QVBoxLayout(box);
    rows->addWidget(first);
    rows->addWidget(second);
    return box;
}

QRadioButton* option(QWidget* parent, const char* name, std::string_view caption) {
    auto* made = new QRadioButton(qtText(caption), parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

}  // namespace

BackOrdersView::BackOrdersView(BackOrdersScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kBackOrdersTitle));
    auto* layout = new QVBoxLayout(this);
    // The frame and the switches are separate widgets, so they are handed this way to run their
    // actions through the view's own command().
    const frame::ReportFrameWidget::Command viaView = [this](const std::function<void()>& run) {
        this->command(run);
    };
    m_frame = new frame::ReportFrameWidget(model, viaView, {.heading = kBackOrdersHeading}, this);
    layout->addWidget(m_frame);

    auto* boxes = new QHBoxLayout;
    m_salesId = new QLineEdit(this);
    m_salesId->setObjectName("txtSalesId");
    m_salesId->setMaxLength(static_cast<int>(kBackOrdersSalesIdWidth));
    m_lookUp = platform::button(this, "cmdItem", QStringLiteral("Item:"));
    m_item = new QLineEdit(this);
    m_item->setObjectName("txtItem");
    m_item->setMaxLength(static_cast<int>(kBackOrdersItemWidth));
    boxes->addWidget(new QLabel(QStringLiteral("Sales ID:"), this));
    boxes->addWidget(m_salesId);
    boxes->addWidget(m_lookUp);
    boxes->addWidget(m_item);
    boxes->addStretch();
    m_frame->body()->addLayout(boxes);

    m_byCustomer = option(this, "optSortCustomer", kBackOrdersByCustomer);
    m_byItem = option(this, "optSortItem", kBackOrdersByItem);
    m_detail = option(this, "optDetail", "Detail");
    m_summary = option(this, "optSummary", "Summary");
    auto* options = new QHBoxLayout;
    options->addWidget(optionPair(this, " Sort Report By: ", m_byCustomer, m_byItem));
    options->addWidget(optionPair(this, " Detail / Summary: ", m_detail, m_summary));
    m_frame->body()->addLayout(options);

    m_released = sales::criteriaBox(this, "chkInclReleased", "Include Released Orders?", viaView,
                                    m_model, &BackOrdersScreen::setInclreleased);
    m_processed = sales::criteriaBox(this, "chkInclProcessed", "Include Processed Orders?",
                                     viaView, m_model, &BackOrdersScreen::setInclprocessed);
    m_shipped = sales::criteriaBox(this, "chkInclShipped", "Include Shipped Orders?", viaView,
                                   m_model, &BackOrdersScreen::setInclshipped);
    m_pending = sales::criteriaBox(this, "chkInclPending", "Include Pended Orders?", viaView,
                                   m_model, &BackOrdersScreen::setInclpending);
    for (QCheckBox* box : {m_released, m_processed, m_shipped, m_pending}) {
        m_frame->body()->addWidget(box);
    }

    // Both boxes show what they hold in upper case as the user types.
    connect(m_salesId, &QLineEdit::textEdited, this, [this](const QString& text) {
        (void)m_model.setSalesId(platform::stdText(text));
        // textEdited fires for typing but not for text set by code, so repainting the box from
        // inside its own handler does not call the handler again.
        refresh();
    });
    connect(m_item, &QLineEdit::textEdited, this, [this](const QString& text) {
        (void)m_model.setItem(platform::stdText(text));
        refresh();
    });
    connectCommand(m_lookUp, [this] {
        m_model.lookUpItem();
        // Focus moves after the lookup has run, leaving the user in the item box rather than on
        // the button.
        m_item->setFocus();
    });
    // clicked, unlike toggled, stays silent when refresh() calls setChecked, so painting the
    // options does not write back to the model.
    connect(m_byCustomer, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setByItem(false); }); });
    connect(m_byItem, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setByItem(true); }); });
    // The model keeps this choice as a number: 1 for Detail, 2 for Summary. refresh() tests for
    // the same two values.
    connect(m_detail, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setDetsumm(1); }); });
    connect(m_summary, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setDetsumm(2); }); });
    refresh();
}

// Qt ignores an attempt to uncheck the checked button of an exclusive pair; checking its partner
// is what clears it. When byItem() turns true, the first call on the pair has no effect and the
// second checks Item and clears Customer. A detsumm() other than 1 or 2 would leave that pair as
// it was.
void BackOrdersView::refresh() {
    m_frame->refresh();
    platform::showText(*m_salesId, m_model.salesId());
    platform::showText(*m_item, m_model.item());
    m_byCustomer->setChecked(!m_model.byItem());
    m_byItem->setChecked(m_model.byItem());
    m_detail->setChecked(m_model.detsumm() == 1);
    m_summary->setChecked(m_model.detsumm() == 2);
    m_released->setChecked(m_model.inclreleased());
    m_processed->setChecked(m_model.inclprocessed());
    m_shipped->setChecked(m_model.inclshipped());
    m_pending->setChecked(m_model.inclpending());
}

void registerBackOrdersViews(platform::QtScreens& screens) {
    screens.addView<BackOrdersScreen, BackOrdersView>(BackOrdersScreen::kFormName);
}

}  // namespace quorvane::reports::operations
