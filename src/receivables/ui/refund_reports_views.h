#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "receivables/refund_reports.h"
#include "reports/frame/ui/report_frame_widget.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace quorvane::receivables {

/// The Refund Report's view: the report frame with the sales ID, the source key and its
/// lookup button, and "Unprocessed refunds only?".
class RefundReportView : public platform::FormView {
public:
    explicit RefundReportView(RefundReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    RefundReport& m_report;
    reports::frame::ReportFrameWidget* m_frame = nullptr;
    QLineEdit* m_salesId = nullptr;
    QLineEdit* m_sourceKey = nullptr;
    QCheckBox* m_unprocessed = nullptr;
};

/// The Over Payments report's view: the report frame alone.
class OverPaymentsReportView : public platform::FormView {
public:
    explicit OverPaymentsReportView(OverPaymentsReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    reports::frame::ReportFrameWidget* m_frame = nullptr;
};

/// The Refund Reasons report's view: the report frame with "Summary Only" / "Show Details".
class RefundReasonsReportView : public platform::FormView {
public:
    explicit RefundReasonsReportView(RefundReasonsReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    RefundReasonsReport& m_report;
    reports::frame::ReportFrameWidget* m_frame = nullptr;
    QRadioButton* m_summary = nullptr;
    QRadioButton* m_details = nullptr;
};

}  // namespace quorvane::receivables
