#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}

namespace quorvane::shell {

/// One button of a panel. A picture button has no caption; since the pictures are not
/// shipped, the view shows its `label` in their place (and the picture when the program
/// folder holds it).
struct PanelButton {
    std::string name;     // objectName ("cmdSkus")
    std::string caption;  // the button's text; empty for a picture button
    std::string picture;  // the picture file the button shows ("exit.bmp"); empty for none
    std::string label;    // what stands for the picture when it cannot be shown
    std::string group;    // the group label it stands under; empty for none
    std::string toolTip;
    bool enabled = true;
    bool visible = true;
    /// The panel is hidden while the button's module runs, and shown again after.
    bool hidesPanel = false;
    std::function<void()> action;
};

/// The window of a panel.
struct PanelWindow {
    std::string caption;  // the window's caption (most panels have none)
    bool titleBar = true;
    bool closeBox = false;
    bool movable = true;
    bool toolTips = false;
    /// The background picture of the program folder; empty for none.
    std::string background;
    /// The window icon, a file of the program folder; empty for the program's own.
    std::string icon;
    /// The general menu bar is installed each time the panel becomes the active window.
    bool installsGenmenu = false;
    /// With installsGenmenu: installed only when the panel is first shown, so a bar a module
    /// left in place stays when the panel is active again.
    bool genmenuOnLoadOnly = false;
};

/// A button panel behind an entry of the main screen: a title label, group labels and
/// buttons that start modules of other subsystems by name (Session::modules; a module not
/// built into the program shows the "not available" notice). Each panel derives from this,
/// adds its buttons and applies its display rules; one view shows every panel.
class ButtonPanel : public platform::ScreenModel {
public:
    ButtonPanel(core::Session& session, std::string formName, std::string title);
    ButtonPanel(const ButtonPanel&) = delete;
    ButtonPanel& operator=(const ButtonPanel&) = delete;

    std::string_view formName() const override { return m_formName; }
    /// The title label.
    const std::string& title() const { return m_title; }
    const PanelWindow& window() const { return m_window; }
    /// The group labels in the order they stand.
    const std::vector<std::string>& groups() const { return m_groups; }
    const std::vector<PanelButton>& buttons() const { return m_buttons; }
    /// A button by object name; nullptr for a name the panel does not have.
    const PanelButton* button(std::string_view name) const;

    /// The program folder, where the pictures of the buttons and background would stand.
    const std::string& programFolder() const;

    /// True while a hiding button's module runs.
    bool hidden() const { return m_hidden; }
    /// Set by the view: told when the panel hides or shows itself around a module.
    std::function<void(bool hidden)> onHiddenChanged;

    /// The panel became the active window (first shown, or a screen opened from it
    /// closed): installs the general bar when the window says so, then applies the rules
    /// of refreshControls().
    void activate();
    /// How many times the panel installed the general menu bar.
    int genmenuInstalls() const { return m_genmenuInstalls; }

    /// A press of a button: runs its action when the button is shown and enabled, hiding
    /// the panel around it when the button says so; the panel is active again afterwards.
    /// False for a button that is hidden, greyed or not on the panel.
    bool press(std::string_view name);
    /// The window's close box; only a window that has one may be closed this way.
    virtual void closeBoxPressed();

    /// The general bar's File > Exit: ends the screen as the panel's Exit does.
    virtual void fileExit() { close(); }
    /// The general bar's Help items start their modules ("manual", "osmessod", "about").
    void help(std::string_view module);

protected:
    core::Session& session() { return m_session; }
    PanelWindow& windowSettings() { return m_window; }
    void setGroups(std::vector<std::string> groups) { m_groups = std::move(groups); }
    PanelButton& add(PanelButton button);
    /// A button of the panel by name; throws std::logic_error for a name it does not have.
    PanelButton& at(std::string_view name);

    /// Starts a module by its name with arguments and waits for it.
    void runModule(std::string_view module, const std::vector<platform::Value>& arguments = {});
    /// The action of a button that only starts a module.
    std::function<void()> starts(std::string module);
    /// The title bar from `cfg.notitles` (true: none).
    void titleBarFromSettings();
    /// The Exit of the panels that hand the stored flag back: `debugmode` takes the value
    /// of the current user's `logins.debugmode`.
    void debugModeFromLogins();

    /// Rules applied each time the panel is shown or refreshed (after activation).
    virtual void refreshControls() {}

private:
    void setHidden(bool hidden);

    core::Session& m_session;
    std::string m_formName;
    std::string m_title;
    PanelWindow m_window;
    std::vector<std::string> m_groups;
    std::vector<PanelButton> m_buttons;
    bool m_hidden = false;
    int m_genmenuInstalls = 0;
};

}  // namespace quorvane::shell
