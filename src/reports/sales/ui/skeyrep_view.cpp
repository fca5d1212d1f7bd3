/*
 * Builds the source key analysis screen from three layers: the report frame, a shared criteria
 * widget and this screen's own check box and export button. The frame and the criteria widget get
 * the same forwarding callback, so their changes also run through this view's command(). refresh()
 * updates the layers in that order.
 */
#include "reports/sales/ui/skeyrep_view.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/sales/ui/keyed_criteria_widgets.h"

namespace quorvane::reports::sales {

SkeyrepView::SkeyrepView(SkeyrepScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(platform::qtText(kSkeyrepTitle));
    auto* layout = new QVBoxLayout(this);
    const frame::ReportFrameWidget::Command forward = [this](const std::function<void()>& run) {
        this->command(run);
    };
    m_frame = new frame::ReportFrameWidget(model, forward, {.heading = kSkeyrepTitle}, this);
    layout->addWidget(m_frame);
    m_criteria = new KeyedCriteriaWidgets(model, forward, false, this);
    m_frame->body()->addWidget(m_criteria);
    m_includeCancel = new QCheckBox(QStringLiteral("Include Cancelled Orders"), this);
    m_includeCancel->setObjectName("chkIncludeCancel");
    m_frame->body()->addWidget(m_includeCancel);
    connect(m_includeCancel, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setIncludecancel(on); }); });
    m_export = platform::pictureButton(this, "cmdExportToExcel", "Export to Excel", "excel.bmp");
    m_frame->body()->addWidget(m_export);
    // Export is an action that runs on the press; it holds no state, so refresh() has nothing to
    // set for it.
    connectCommand(m_export, [this] { m_model.exportToExcel(); });
    refresh();
}

void SkeyrepView::refresh() {
    m_frame->refresh();
    m_criteria->refresh();
    // The blocker lasts until the function returns and silences just this box while the model's
    // value is copied in.
    const QSignalBlocker block(m_includeCancel);
    m_includeCancel->setChecked(m_model.includecancel());
}

void registerSkeyrepView(platform::QtScreens& screens) {
    screens.addView<SkeyrepScreen, SkeyrepView>(SkeyrepScreen::kFormName);
}

}  // namespace quorvane::reports::sales
