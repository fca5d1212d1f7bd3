#pragma once

#include "inventory/reorder_criteria.h"
#include "platform/ui/qt/qt_screens.h"

class QLineEdit;

namespace quorvane::inventory {

/// "Select Items to Reorder": the heading, "Item:" and "Vendor:" with their fields,
/// Process and Exit.
class ReorderCriteriaView : public platform::FormView {
public:
    ReorderCriteriaView(ReorderCriteria& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    /// Puts the cursor where the model's last command sent it.
    void followFocus();

    ReorderCriteria& m_model;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_vendor = nullptr;
};

}  // namespace quorvane::inventory
