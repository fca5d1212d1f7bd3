#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "release/oos_items.h"

class QCheckBox;
class QLineEdit;
class QStatusBar;
class QTableWidget;

namespace quorvane::release {

/// The pack station's item screen: the order's lines (a double click or Enter flips a row's
/// audit flag), the master SKU field for scans, the out-of-stock button and the audit
/// buttons, the audit controls hidden while auditing is off.
class OosItemsView : public platform::FormView {
public:
    explicit OosItemsView(OosItems& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    OosItems& m_items;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_masterSku = nullptr;
    QCheckBox* m_excludeNonMerch = nullptr;
    QStatusBar* m_status = nullptr;
};

}  // namespace quorvane::release
