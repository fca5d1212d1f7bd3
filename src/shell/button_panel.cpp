#include "shell/button_panel.h"

#include <stdexcept>

#include "config/settings.h"
#include "core/session.h"

namespace quorvane::shell {

ButtonPanel::ButtonPanel(core::Session& session, std::string formName, std::string title)
    : m_session(session), m_formName(std::move(formName)), m_title(std::move(title)) {}

const PanelButton* ButtonPanel::button(std::string_view name) const {
    for (const PanelButton& button : m_buttons) {
        if (button.name == name) {
            return &button;
        }
    }
    return nullptr;
}

const std::string& ButtonPanel::programFolder() const {
    return m_session.dataSet.originaldir;
}

PanelButton& ButtonPanel::add(PanelButton button) {
    if (this->button(button.name) != nullptr) {
        throw std::logic_error("panel " + m_formName + " has two buttons " + button.name);
    }
    m_buttons.push_back(std::move(button));
    return m_buttons.back();
}

PanelButton& ButtonPanel::at(std::string_view name) {
    for (PanelButton& button : m_buttons) {
        if (button.name == name) {
            return button;
        }
    }
    throw std::logic_error("panel " + m_formName + " has no button " + std::string(name));
}

void ButtonPanel::activate() {
    if (m_window.installsGenmenu && (!m_window.genmenuOnLoadOnly || m_genmenuInstalls == 0)) {
        ++m_genmenuInstalls;
    }
    refreshControls();
}

bool ButtonPanel::press(std::string_view name) {
    const PanelButton* pressed = button(name);
    if (pressed == nullptr || !pressed->visible || !pressed->enabled || closed()) {
        return false;
    }
    // The action may change the buttons (a rule applied on return), so keep what is needed.
    const bool hides = pressed->hidesPanel;
    const std::function<void()> action = pressed->action;
    guarded([&] {
        if (hides) {
            setHidden(true);
        }
        try {
            if (action) {
                action();
            }
        } catch (...) {
            setHidden(false);
            throw;
        }
        setHidden(false);
        if (!closed()) {
            activate();
        }
    });
    return true;
}

void ButtonPanel::closeBoxPressed() {
    if (m_window.titleBar && m_window.closeBox) {
        close();
    }
}

void ButtonPanel::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

void ButtonPanel::runModule(std::string_view module,
                            const std::vector<platform::Value>& arguments) {
    (void)m_session.modules.run(m_session, module, arguments);
}

std::function<void()> ButtonPanel::starts(std::string module) {
    return [this, module = std::move(module)] { runModule(module); };
}

void ButtonPanel::titleBarFromSettings() {
    m_window.titleBar = !config::rowLogical(m_session, "cfg", "notitles");
}

void ButtonPanel::debugModeFromLogins() {
    m_session.login.debugmode = config::rowLogical(m_session, "logins", "debugmode");
}

void ButtonPanel::setHidden(bool hidden) {
    if (m_hidden == hidden) {
        return;
    }
    m_hidden = hidden;
    if (onHiddenChanged) {
        onHiddenChanged(hidden);
    }
}

}  // namespace quorvane::shell
