#pragma once

#include "marketing/source_key_list.h"
#include "platform/ui/qt/qt_screens.h"

class QEvent;
class QLineEdit;
class QListWidget;
class QObject;

namespace quorvane::marketing {

/// "Source Key Maintenance": the general menu bar, the key list with its "SKey" and "Desc"
/// filters, Add, Delete and the close button; the SKU panel with its Add and Del.
class SourceKeyMaintenanceView : public platform::FormView {
public:
    SourceKeyMaintenanceView(SourceKeyMaintenance& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SourceKeyMaintenance& m_model;
    QListWidget* m_keys = nullptr;
    QListWidget* m_skus = nullptr;
    QLineEdit* m_keyFilter = nullptr;
    QLineEdit* m_descFilter = nullptr;
    bool m_filling = false;
};

}  // namespace quorvane::marketing
