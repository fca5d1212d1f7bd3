#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/qt/qt_screens.h"

class QLabel;
class QTimer;

namespace quorvane::card_processors {

/// One centred line of a wait form and its object name.
struct WaitLine {
    std::string_view text;
    const char* name;
};

/// What a wait form's model does for its view.
struct WaitActions {
    std::function<const std::string&()> elapsed;
    std::function<void()> tick;
    std::function<void()> escape;
    /// The window's close box.
    std::function<void()> closeBox;
    int tickMilliseconds = 1000;
};

/// The form shown while a card program on the workstation works: a bold title, the lines
/// above the time ("Processing time:" and the time elapsed), the lines below it, and a timer
/// that drives the model's check. Escape stops the timer while its question is open.
class AnswerWaitView : public platform::FormView {
public:
    AnswerWaitView(platform::ScreenModel& model, std::string_view title,
                   const std::vector<WaitLine>& above, const std::vector<WaitLine>& below,
                   WaitActions actions, QWidget* parent);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    /// Runs a model action with the timer stopped, and starts it again unless the form closed.
    void withTimerStopped(const std::function<void()>& action);

    WaitActions m_actions;
    QLabel* m_elapsed = nullptr;
    QTimer* m_timer = nullptr;
};

}  // namespace quorvane::card_processors
