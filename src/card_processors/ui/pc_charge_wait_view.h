#pragma once

#include "card_processors/pc_charge_exchange.h"
#include "platform/ui/qt/qt_screens.h"

class QLabel;
class QTimer;

namespace quorvane::card_processors {

/// The wait form `cc_wait_screen_pc_charge`: a timer drives the model's check every half
/// second; Escape asks to give up, the close box ends the wait.
class PcChargeWaitView : public platform::FormView {
public:
    explicit PcChargeWaitView(PcChargeWait& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    PcChargeWait& m_wait;
    QLabel* m_elapsed = nullptr;
    QTimer* m_timer = nullptr;
};

/// Registers the PC Charge forms' views.
void registerPcChargeViews(platform::QtScreens& screens);

}  // namespace quorvane::card_processors
