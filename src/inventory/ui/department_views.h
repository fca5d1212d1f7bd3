#pragma once

#include "inventory/departments.h"
#include "platform/ui/qt/qt_screens.h"

class QLineEdit;

namespace quorvane::inventory {

/// "Add/Edit SKU Department": the code (read-only in Edit mode) and the description, Save
/// and Cancel.
class SkuDeptView : public platform::FormView {
public:
    SkuDeptView(SkuDept& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    SkuDept& m_model;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_desc = nullptr;
};

}  // namespace quorvane::inventory
