/*
 * Carries an exception from a form's command past the view's event loop to the caller of show().
 * guarded() keeps it and closes the model; the host throws it again through rethrowPending() once
 * the form is gone. The scripted host does the same after each queued step that returns.
 */
#include "platform/ui/screens.h"

#include <utility>

namespace quorvane::platform {

void ScreenModel::guarded(const std::function<void()>& command) {
    if (m_pending) {
        return;
    }
    try {
        command();
    } catch (...) {
        m_pending = std::current_exception();
        close();
    }
}

void ScreenModel::rethrowPending() {
    if (m_pending) {
        // Emptied before the throw, so that guarded() runs commands again; reopen() alone does not
        // clear it.
        std::exception_ptr pending = std::exchange(m_pending, nullptr);
        std::rethrow_exception(pending);
    }
}

void Screens::show(ScreenModel& model) {
    const ProgramStack::Frame frame(m_programs, std::string(model.formName()));
    showForm(model);
}

void ScriptedScreens::expect(std::string_view formName, Step step) {
    m_steps.emplace_back(std::string(formName), std::move(step));
}

std::vector<std::string> ScriptedScreens::pending() const {
    std::vector<std::string> names;
    names.reserve(m_steps.size());
    for (const auto& [name, step] : m_steps) {
        names.push_back(name);
    }
    return names;
}

void ScriptedScreens::showForm(ScreenModel& model) {
    const std::string name(model.formName());
    // Recorded before the checks, so a form that fails them is listed too.
    shown.push_back(name);
    if (m_steps.empty()) {
        throw ScriptedScreensError("form " + name + " was shown but not expected");
    }
    // Moved out first, as pop_front() destroys the entry. A mismatch uses the step up as well.
    auto [expected, step] = std::move(m_steps.front());
    m_steps.pop_front();
    if (expected != name) {
        throw ScriptedScreensError("form " + name + " was shown where " + expected +
                                   " was expected");
    }
    step(model);
    // A step that did not close the form stands for the user closing it otherwise.
    model.close();
    model.rethrowPending();
}

void ScriptedScreens::setMainWindow(const MainWindowLook& look) {
    Screens::setMainWindow(look);
    looks.push_back(look);
}

}  // namespace quorvane::platform
