#pragma once

#include "card_processors/icverify_batch.h"
#include "card_processors/ui/answer_wait_view.h"
#include "platform/ui/qt/qt_screens.h"

namespace quorvane::card_processors {

/// The wait form `icvw4ans`: the model's check every second; Escape, and the close box, ask
/// to give up while no answer file exists.
class IcvAnswerWaitView : public AnswerWaitView {
public:
    explicit IcvAnswerWaitView(IcvAnswerWait& model, QWidget* parent = nullptr);
};

/// Registers the ICVerify batch forms' views.
void registerIcverifyBatchViews(platform::QtScreens& screens);

}  // namespace quorvane::card_processors
