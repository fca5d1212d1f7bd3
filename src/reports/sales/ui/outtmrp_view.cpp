#include "reports/sales/ui/outtmrp_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/source_key_picker.h"
#include "reports/sales/keyed_report_screen.h"

namespace quorvane::reports::sales {

OuttmrpView::OuttmrpView(OuttmrpScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    const frame::ReportFrameWidget::Command forward = [this](const std::function<void()>& run) {
        this->command(run);
    };
    m_frame = new frame::ReportFrameWidget(model, forward, {.heading = kOuttmrpTitle}, this);
    layout->addWidget(m_frame);
    auto* id = new QHBoxLayout;
    id->addWidget(new QLabel(QStringLiteral("Sales ID:"), this));
    m_salesId = new QLineEdit(this);
    m_salesId->setObjectName("txtSalesId");
    m_salesId->setMaxLength(static_cast<int>(kSalesIdWidth));
    id->addWidget(m_salesId);
    id->addStretch();
    m_frame->body()->addLayout(id);
    auto* key = new QHBoxLayout;
    m_lookUp = platform::button(this, "cmdSourceKey", QStringLiteral("Source Key:"));
    m_advert = new QLineEdit(this);
    m_advert->setObjectName("txtAdvert");
    m_advert->setMaxLength(static_cast<int>(frame::kSourceKeyWidth));
    key->addWidget(m_lookUp);
    key->addWidget(m_advert);
    key->addStretch();
    m_frame->body()->addLayout(key);
    // Both fields are forced to upper case: the model's text is shown after each key.
    connect(m_salesId, &QLineEdit::textEdited, this, [this](const QString& text) {
        (void)m_model.setSalesId(platform::stdText(text));
        refresh();
    });
    connect(m_advert, &QLineEdit::textEdited, this, [this](const QString& text) {
        (void)m_model.setAdvert(platform::stdText(text));
        refresh();
    });
    connectCommand(m_lookUp, [this] {
        m_model.lookUpSourceKey();
        m_advert->setFocus();
    });
    refresh();
}

void OuttmrpView::refresh() {
    m_frame->refresh();
    platform::showText(*m_salesId, m_model.salesId());
    platform::showText(*m_advert, m_model.advert());
}

void registerOuttmrpView(platform::QtScreens& screens) {
    screens.addView<OuttmrpScreen, OuttmrpView>(OuttmrpScreen::kFormName);
}

}  // namespace quorvane::reports::sales
