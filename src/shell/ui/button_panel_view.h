#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ui/qt/qt_screens.h"
#include "shell/button_panel.h"

class QCloseEvent;
class QFrame;
class QLabel;
class QPushButton;

namespace quorvane::shell {

/// The view of every button panel: the title label, one framed group per group label with
/// its buttons in rows of three, and the buttons without a group below them. Hidden
/// buttons leave no gap, so a panel that hides some (the compact layouts) closes up. The
/// window hides itself while a hiding button's module runs.
class ButtonPanelView : public platform::FormView {
public:
    ButtonPanelView(ButtonPanel& model, QWidget* parent = nullptr);
    ~ButtonPanelView() override;
    void refresh() override;
    /// The modal wait, which lasts until the panel ends: hiding the window around a
    /// module does not end it.
    int exec() override;

protected:
    bool event(QEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void press(const std::string& name);

    ButtonPanel& m_panel;
    QLabel* m_title = nullptr;
    std::map<std::string, QPushButton*> m_buttons;
    std::vector<QFrame*> m_groupFrames;
    /// Set when the window hid itself around a module, which ends a dialog's wait.
    bool m_hidAroundModule = false;
};

/// Registers the panel view for every panel form.
void registerPanelViews(platform::QtScreens& screens);

}  // namespace quorvane::shell
