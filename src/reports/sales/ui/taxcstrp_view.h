#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/taxcstrp.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace quorvane::reports::sales {

/// The Tax by Customer screen: the note, the frame's dates, "State:", "Detail" / "Summary"
/// and the catalog list with "All Yes" and "All No".
class TaxcstrpView : public platform::FormView {
public:
    TaxcstrpView(Taxcstrp& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    Taxcstrp& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QLineEdit* m_state = nullptr;
    QRadioButton* m_detail = nullptr;
    QRadioButton* m_summary = nullptr;
    QListWidget* m_catalogs = nullptr;
};

}  // namespace quorvane::reports::sales
