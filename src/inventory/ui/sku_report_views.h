#pragma once

#include "inventory/sku_report.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QRadioButton;

namespace quorvane::inventory {

/// "SKU Report": the source and sort choices, the notes box, and Print, Preview, Export to
/// Excel and Exit.
class SkuReportView : public platform::FormView {
public:
    SkuReportView(SkuReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    SkuReport& m_model;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_filtered = nullptr;
    QRadioButton* m_byLocation = nullptr;
    QRadioButton* m_bySku = nullptr;
    QCheckBox* m_notes = nullptr;
};

}  // namespace quorvane::inventory
