#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "receivables/commission_reports.h"

class QCheckBox;
class QPushButton;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}  // namespace quorvane::reports::frame

namespace quorvane::receivables {

/// "Commission Report" and "Professional Commission Report": the report frame with the
/// all-keys box `chkAllKeys` and "Select Source Keys" (`cmdSelectKeys`).
class CommissionReportView : public platform::FormView {
public:
    explicit CommissionReportView(CommissionReportScreen& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    /// Escape and the close box: the professional screen closes, the other stays.
    void reject() override;

private:
    CommissionReportScreen& m_model;
    reports::frame::ReportFrameWidget* m_frame = nullptr;
    QCheckBox* m_allKeys = nullptr;
    QPushButton* m_selectKeys = nullptr;
};

void registerCommissionReportViews(platform::QtScreens& screens);

}  // namespace quorvane::receivables
