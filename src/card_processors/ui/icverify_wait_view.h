#pragma once

#include "card_processors/icverify_batch.h"
#include "platform/ui/qt/qt_screens.h"

class QLabel;
class QTimer;

namespace quorvane::card_processors {

/// The wait form `icvw4ans`: a timer drives the model's check every second; Escape asks to
/// give up while no answer file exists.
class IcvAnswerWaitView : public platform::FormView {
public:
    explicit IcvAnswerWaitView(IcvAnswerWait& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    IcvAnswerWait& m_wait;
    QLabel* m_elapsed = nullptr;
    QTimer* m_timer = nullptr;
};

/// Registers the ICVerify batch forms' views.
void registerIcverifyBatchViews(platform::QtScreens& screens);

}  // namespace quorvane::card_processors
