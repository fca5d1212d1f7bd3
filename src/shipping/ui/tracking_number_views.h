#pragma once

#include <functional>

#include "platform/ui/qt/qt_screens.h"
#include "shipping/tracking_numbers.h"

class QEvent;
class QLineEdit;
class QListWidget;
class QObject;

namespace quorvane::shipping {

/// "Shipping Tracking Information": the list of the order's packages under its column
/// labels, the highlighted package's tracking number, weight, cost and packer, Add, Delete,
/// Save and Cancel, and the help-only menu bar. Esc cancels.
class TrackingNumbersView : public platform::FormView {
public:
    TrackingNumbersView(TrackingNumbers& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void command(const std::function<void()>& run);
    void leave(TrackingNumbers::Field field);
    void applyFocus();

    TrackingNumbers& m_model;
    QListWidget* m_list = nullptr;
    QLineEdit* m_trackno = nullptr;
    QLineEdit* m_weight = nullptr;
    QLineEdit* m_cost = nullptr;
    QLineEdit* m_packer = nullptr;
    bool m_filling = false;
};

}  // namespace quorvane::shipping
