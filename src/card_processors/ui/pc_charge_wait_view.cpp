/*
 * Fits the shared wait form to the PcChargeWait model and registers the pairing with the screens;
 * closing the window and pressing Escape lead to different model methods.
 */
#include "card_processors/ui/pc_charge_wait_view.h"

namespace quorvane::card_processors {

// The empty list puts "Processing time:" directly under the title. The callbacks hold the model by
// reference, so it must outlive the view.
PcChargeWaitView::PcChargeWaitView(PcChargeWait& model, QWidget* parent)
    : AnswerWaitView(model, PcChargeWait::kTitle, {},
                     {{PcChargeWait::kChecking, "lblChecking"},
                      {PcChargeWait::kAdvice, "lblAdvice"},
                      {PcChargeWait::kEscapeHint, "lblEscape"}},
                     WaitActions{
                         .elapsed = [&model]() -> const std::string& { return model.elapsed(); },
                         .tick = [&model] { model.tick(); },
                         .escape = [&model] { model.escape(); },
                         .closeBox = [&model] { model.closeBox(); },
                         .tickMilliseconds = PcChargeWait::kTickMilliseconds,
                     },
                     parent) {}

void registerPcChargeViews(platform::QtScreens& screens) {
    screens.addView<PcChargeWait, PcChargeWaitView>();
}

}  // namespace quorvane::card_processors
