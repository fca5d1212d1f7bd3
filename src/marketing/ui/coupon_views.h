#pragma once

#include "marketing/coupons.h"
#include "platform/ui/qt/qt_screens.h"

class QKeyEvent;
class QTableWidget;

namespace quorvane::marketing {

/// "Coupon Codes": the grid of coupon codes in its eleven columns (two of them check
/// boxes), and Add, Delete, Save and Exit, Save and Continue and Exit. Leaving the gift item
/// cell checks its item; double-clicking it opens the item lookup.
class CouponCodesView : public platform::FormView {
public:
    CouponCodesView(CouponCodesAddEdit& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cellEdited(int row, int column);
    /// Runs the gift item's check when the current cell is a gift item.
    void leaveGiftCell();

    CouponCodesAddEdit& m_model;
    QTableWidget* m_grid = nullptr;
    bool m_refreshing = false;
};

}  // namespace quorvane::marketing
