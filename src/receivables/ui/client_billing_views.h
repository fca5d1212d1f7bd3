#pragma once

#include <array>

#include "platform/ui/qt/qt_screens.h"
#include "receivables/client_billing_screen.h"

class QPushButton;
class QRadioButton;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}  // namespace quorvane::reports::frame

namespace quorvane::receivables {

/// The Client Billing Report on the report frame: the label "Ship Date" over the dates, the
/// show choice (`optShipped`, `optNonShipped`, `optShowAll`) and "Export to CSV Format"
/// (`cmdExportCsv`) beside the frame's Preview, Print and Exit. No caption.
class ClientBillingView : public platform::FormView {
public:
    ClientBillingView(ClientBillingScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ClientBillingScreen& m_model;
    reports::frame::ReportFrameWidget* m_frame = nullptr;
    std::array<QRadioButton*, 3> m_show{};
    QPushButton* m_csv = nullptr;
};

}  // namespace quorvane::receivables
