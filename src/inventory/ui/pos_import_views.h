#pragma once

#include "inventory/pos_import.h"
#include "platform/ui/qt/qt_screens.h"

namespace quorvane::inventory {

/// "Import SKUs from AIMS": the heading, the "Import" section with "New SKU's " and the
/// always disabled "Existing SKU's", the department rebuild and the exit button.
class SkuimpView : public platform::FormView {
public:
    SkuimpView(Skuimp& model, QWidget* parent = nullptr);
    void refresh() override {}

private:
    Skuimp& m_model;
};

}  // namespace quorvane::inventory
