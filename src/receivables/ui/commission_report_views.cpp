/*
 * Serves two commission report screens with one view. What differs between them, such as title,
 * heading, check box caption and close box, comes from the model's texts(), so the view does not
 * ask which form it is showing. User actions go to the model through command() or
 * connectCommand(), and refresh() reads the check box and button states back.
 */
#include "receivables/ui/commission_report_views.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/report_frame_widget.h"

namespace quorvane::receivables {

using platform::qtText;

CommissionReportView::CommissionReportView(CommissionReportScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    const CommissionTexts& texts = model.texts();
    setWindowTitle(qtText(texts.title));
    // Set before the window is shown: changing a window flag hides a widget that is already
    // visible.
    setWindowFlag(Qt::WindowCloseButtonHint, texts.closeBox);
    auto* layout = new QVBoxLayout(this);
    m_frame = new reports::frame::ReportFrameWidget(
        model, [this](const std::function<void()>& run) { command(run); }, {.heading = texts.title},
        this);
    layout->addWidget(m_frame);
    m_allKeys = new QCheckBox(qtText(texts.allKeysCaption), this);
    m_allKeys->setObjectName("chkAllKeys");
    m_selectKeys = platform::button(this, "cmdSelectKeys", QStringLiteral("Select Source Keys"));
    auto* keys = new QHBoxLayout;
    keys->addWidget(m_allKeys);
    keys->addWidget(m_selectKeys);
    keys->addStretch();
    m_frame->body()->addLayout(keys);
    connect(m_allKeys, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setAllKeys(on); }); });
    connectCommand(m_selectKeys, m_model, &CommissionReportScreen::selectSourceKeys);
    refresh();
}

void CommissionReportView::refresh() {
    m_frame->refresh();
    const QSignalBlocker block(m_allKeys);
    m_allKeys->setChecked(m_model.allKeys());
    m_selectKeys->setEnabled(m_model.selectKeysEnabled());
}

// The base reject() is not called, so a dismissal does not close the window by itself; the model's
// closeBox() decides what happens.
void CommissionReportView::reject() {
    command([this] { m_model.closeBox(); });
}

// Both form names map to the same model and view types; a third variant would need its own
// registration here.
void registerCommissionReportViews(platform::QtScreens& screens) {
    screens.addView<CommissionReportScreen, CommissionReportView>(
        CommissionReportScreen::kCommissionForm);
    screens.addView<CommissionReportScreen, CommissionReportView>(
        CommissionReportScreen::kProfessionalForm);
}

}  // namespace quorvane::receivables
