#pragma once

#include "inventory/impact_report.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace quorvane::inventory {

/// "Inventory Impact Report": what to report on, the dates with their weekdays and the
/// named ranges, the three boxes, Print, Preview, the disabled export and Exit.
class InventoryImpactReportView : public platform::FormView {
public:
    InventoryImpactReportView(InventoryImpactReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void typeDate(QLineEdit* box, bool begin);

    InventoryImpactReport& m_model;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_filtered = nullptr;
    QLineEdit* m_begin = nullptr;
    QLineEdit* m_end = nullptr;
    QLineEdit* m_beginDay = nullptr;
    QLineEdit* m_endDay = nullptr;
    QComboBox* m_range = nullptr;
    QCheckBox* m_variances = nullptr;
    QCheckBox* m_noKits = nullptr;
    QCheckBox* m_comments = nullptr;
};

}  // namespace quorvane::inventory
