/*
 * Builds a report screen with a source key, a Detail or Summary choice and two checkboxes, all
 * backed by a SalbyprsScreen. Clicks run as commands, typing goes through the connectTyping
 * helper, and refresh() brings the model's values back into the controls. The frame is created
 * first because the other rows are placed in its body.
 */
#include "reports/sales/ui/salbyprs_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/source_key_picker.h"
#include "reports/sales/ui/criteria_boxes.h"

namespace quorvane::reports::sales {

SalbyprsView::SalbyprsView(SalbyprsScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    platform::frameWithoutCloseBox(*this, true);
    auto* layout = new QVBoxLayout(this);
    const frame::ReportFrameWidget::Command viaView = [this](const std::function<void()>& run) {
        this->command(run);
    };
    m_frame = new frame::ReportFrameWidget(model, viaView,
                                           {.heading = kSalbyprsTitle, .graph = true}, this);
    layout->addWidget(m_frame);

    auto* key = new QHBoxLayout;
    m_lookUp = platform::button(this, "cmdSourceKey", QStringLiteral("Source Key:"));
    m_advert = new QLineEdit(this);
    m_advert->setObjectName("txtAdvert");
    m_advert->setMaxLength(static_cast<int>(frame::kSourceKeyWidth));
    key->addWidget(m_lookUp);
    key->addWidget(m_advert);
    key->addStretch();
    m_frame->body()->addLayout(key);

    auto* kind = new QHBoxLayout;
    m_detail = new QRadioButton(QStringLiteral("Detail"), this);
    m_detail->setObjectName("optDetail");
    m_summary = new QRadioButton(QStringLiteral("Summary"), this);
    m_summary->setObjectName("optSummary");
    kind->addWidget(m_detail);
    kind->addWidget(m_summary);
    kind->addStretch();
    m_frame->body()->addLayout(kind);
    // criteriaBox receives the callback, the model and the setter together, so no separate connect
    // is written here for either checkbox.
    m_averages = criteriaBox(this, "chkAvgRep", "Averages Report?", viaView, m_model,
                             &SalbyprsScreen::setUseavgrep);
    m_cardsOnly = criteriaBox(this, "chkCcSalesOnly", "Credit Card Sales Only?", viaView, m_model,
                              &SalbyprsScreen::setCcsalesonly);
    m_frame->body()->addWidget(m_averages);
    m_frame->body()->addWidget(m_cardsOnly);

    // The callback refreshes the whole view, so the key box shows the model's text after typing.
    platform::connectTyping(this, m_advert, m_model, &SalbyprsScreen::setAdvert,
                            [this] { refresh(); });
    // The focus change belongs to the same command as the lookup and follows it, so the user lands
    // in the key box once the lookup call returns.
    connectCommand(m_lookUp, [this] {
        m_model.lookUpSourceKey();
        m_advert->setFocus();
    });
    // Detail is stored as 1 and Summary as 2, the values refresh() compares with.
    connect(m_detail, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setDetsumm(1); }); });
    connect(m_summary, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setDetsumm(2); }); });
    refresh();
}

void SalbyprsView::refresh() {
    m_frame->refresh();
    platform::showText(*m_advert, m_model.advert());
    // No blockers are needed for this pair: setChecked() can emit toggled but not clicked, and the
    // handlers listen to clicked.
    m_detail->setChecked(m_model.detsumm() == 1);
    m_summary->setChecked(m_model.detsumm() == 2);
    m_averages->setChecked(m_model.useavgrep());
    m_cardsOnly->setChecked(m_model.ccsalesonly());
}

void registerSalbyprsView(platform::QtScreens& screens) {
    screens.addView<SalbyprsScreen, SalbyprsView>(SalbyprsScreen::kFormName);
}

}  // namespace quorvane::reports::sales
