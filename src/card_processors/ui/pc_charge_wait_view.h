#pragma once

#include "card_processors/pc_charge_exchange.h"
#include "card_processors/ui/answer_wait_view.h"
#include "platform/ui/qt/qt_screens.h"

namespace quorvane::card_processors {

/// The wait form `cc_wait_screen_pc_charge`: the model's check every half second; Escape asks
/// to give up, the close box ends the wait.
class PcChargeWaitView : public AnswerWaitView {
public:
    explicit PcChargeWaitView(PcChargeWait& model, QWidget* parent = nullptr);
};

/// Registers the PC Charge forms' views.
void registerPcChargeViews(platform::QtScreens& screens);

}  // namespace quorvane::card_processors
