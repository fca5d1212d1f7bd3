/*
 * Fits the shared wait form to the IcvAnswerWait model by supplying its captions and binding its
 * methods as callbacks, then registers the pairing with the screens.
 */
#include "card_processors/ui/icverify_wait_view.h"

namespace quorvane::card_processors {

// The callbacks hold the model by reference, so it must outlive the view and its timer. Two lines
// stand above the elapsed time and two below.
IcvAnswerWaitView::IcvAnswerWaitView(IcvAnswerWait& model, QWidget* parent)
    : AnswerWaitView(
          model, IcvAnswerWait::kTitle,
          {{IcvAnswerWait::kWaiting, "lblWaiting"}, {IcvAnswerWait::kPleaseWait, "lblPleaseWait"}},
          {{IcvAnswerWait::kAdvice, "lblAdvice"}, {IcvAnswerWait::kEscapeHint, "lblEscape"}},
          WaitActions{
              .elapsed = [&model]() -> const std::string& { return model.elapsed(); },
              .tick = [&model] { model.tick(); },
              .escape = [&model] { model.escape(); },
              // The close box is Escape: the wait ends only by the answer or a
              // confirmed cancel.
              .closeBox = [&model] { model.escape(); },
              .tickMilliseconds = IcvAnswerWait::kTickMilliseconds,
          },
          parent) {}

void registerIcverifyBatchViews(platform::QtScreens& screens) {
    screens.addView<IcvAnswerWait, IcvAnswerWaitView>();
}

}  // namespace quorvane::card_processors
