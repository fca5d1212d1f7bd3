/*
 * Builds the Order Details criteria form: a report frame with a sales ID box, a source key box
 * with its look-up button, and a set of order options. Option clicks go through command, while
 * typing calls the model's setters directly and then refreshes. In both cases the model's value is
 * the one that counts, and refresh writes it back into the boxes.
 */
#include "reports/operations/ui/order_details_views.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/source_key_picker.h"
#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/keyed_report_screen.h"

namespace quorvane::reports::operations {

using platform::qtText;

OrderDetailsView::OrderDetailsView(OrderDetailsScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    platform::frameWithoutCloseBox(*this, true);
    auto* layout = new QVBoxLayout(this);
    const frame::ReportFrameWidget::Command viaView = [this](const std::function<void()>& run) {
        this->command(run);
    };
    m_frame = new frame::ReportFrameWidget(model, viaView, {.heading = kOrderDetailsTitle}, this);
    layout->addWidget(m_frame);

    m_salesId = new QLineEdit(this);
    m_salesId->setObjectName("txtSalesId");
    m_salesId->setMaxLength(static_cast<int>(sales::kSalesIdWidth));
    m_lookUp = platform::button(this, "cmdSourceKey", QStringLiteral("Source Key:"));
    m_advert = new QLineEdit(this);
    m_advert->setObjectName("txtAdvert");
    m_advert->setMaxLength(static_cast<int>(frame::kSourceKeyWidth));
    auto* criteria = new QHBoxLayout;
    criteria->addWidget(new QLabel(QStringLiteral("Sales ID:"), this));
    criteria->addWidget(m_salesId);
    criteria->addWidget(m_lookUp);
    criteria->addWidget(m_advert);
    criteria->addStretch();
    m_frame->body()->addLayout(criteria);

    const auto& captions = includeOrdersOptions();
    // The loop runs over the captions but writes into m_options, which has four slots, so
    // includeOrdersOptions() must not return more than four.
    for (size_t i = 0; i < captions.size(); ++i) {
        const std::string name = "optIncludeOrders" + std::to_string(i + 1);
        m_options[i] = platform::namedOptionButton(this, name.c_str(), captions[i]);
        m_frame->body()->addWidget(m_options[i]);
        // The caption itself is the value the model stores, not the button's number. It is
        // captured as a separate variable since i does not outlive the loop.
        connect(m_options[i], &QRadioButton::clicked, this, [this, caption = captions[i]] {
            command([this, caption] { (void)m_model.setIncludeorders(caption); });
        });
    }

    // Typing shows upper case at once.
    const auto typedUpper = [this](QLineEdit* box, bool (OrderDetailsScreen::*set)(std::string_view)) {
        // Qt emits textEdited for the user's typing but not for text set by code, so the refresh
        // inside the slot does not trigger it again. The setter's bool result is dropped: whatever
        // it decided, refresh shows what the model now holds.
        connect(box, &QLineEdit::textEdited, this, [this, set](const QString& text) {
            (void)(m_model.*set)(platform::stdText(text));
            refresh();
        });
    };
    typedUpper(m_salesId, &OrderDetailsScreen::setSalesId);
    typedUpper(m_advert, &OrderDetailsScreen::setAdvert);
    connectCommand(m_lookUp, [this] {
        m_model.lookUpSourceKey();
        // Puts the cursor in the source key box after the look-up, so the user can go on editing
        // the key there.
        m_advert->setFocus();
    });
    refresh();
}

void OrderDetailsView::refresh() {
    m_frame->refresh();
    platform::showText(*m_salesId, m_model.salesId());
    platform::showText(*m_advert, m_model.advert());
    const auto& captions = includeOrdersOptions();
    for (size_t i = 0; i < captions.size(); ++i) {
        // Compares with the same captions the click handlers pass to the model, so both must keep
        // coming from includeOrdersOptions().
        platform::setCheckedQuietly(*m_options[i], m_model.includeorders() == captions[i]);
    }
}

void registerOrderDetailsViews(platform::QtScreens& screens) {
    screens.addView<OrderDetailsScreen, OrderDetailsView>(OrderDetailsScreen::kFormName);
}

}  // namespace quorvane::reports::operations
