#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "release/out_of_stock.h"

class QLineEdit;

namespace quorvane::release {

/// The out-of-stock screen: the item field (upper case) with its read-only description,
/// "Select Item", "Process" and "Exit".
class OutOfStkView : public platform::FormView {
public:
    explicit OutOfStkView(OutOfStk& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    /// Hands the field to the model; a refused entry keeps the cursor there.
    void leaveItem();

    OutOfStk& m_screen;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_description = nullptr;
    bool m_leaving = false;
};

/// Adds this group's Qt views to the Qt host.
void addOutOfStockViews(platform::QtScreens& screens);

}  // namespace quorvane::release
