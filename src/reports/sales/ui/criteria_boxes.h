#pragma once

#include <QCheckBox>
#include <QString>

#include "reports/frame/ui/report_frame_widget.h"

namespace quorvane::reports::sales {

/// A check box of a report screen's criteria, by its object name and caption, whose click
/// hands its new state to the model's `setter` through `command` (the view's, which then
/// refreshes).
template <class Model>
QCheckBox* criteriaBox(QWidget* parent, const char* name, const char* caption,
                       const frame::ReportFrameWidget::Command& command, Model& model,
                       void (Model::*setter)(bool)) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    QObject::connect(box, &QCheckBox::clicked, box, [command, &model, setter](bool on) {
        command([&model, setter, on] { (model.*setter)(on); });
    });
    return box;
}

}  // namespace quorvane::reports::sales
