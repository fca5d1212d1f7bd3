#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/ui/qt/qt_screens.h"
#include "shell/main_screen.h"

class QFrame;
class QKeyEvent;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTextBrowser;

namespace quorvane::shell {

/// The items of the main menu bar.
struct MainMenuActions {
    std::function<void()> exit;        // File > Exit
    std::function<void()> dataSet;     // System > Data Set
    std::function<void()> helpFile;    // Help > Help File
    std::function<void()> about;       // Help > About
    std::function<void()> userManual;  // Help > User Manual (PDF)
};

/// Fills `bar` with the main menu bar (File, System, Help), replacing every pad it had.
void mainscrnMenu(QMenuBar& bar, const MainMenuActions& actions);

/// The key name of a key event as KeyBindings names keys ("F5", "ALT+F9"); "" for a key
/// bindings do not name.
[[nodiscard]] std::string bindingKeyName(const QKeyEvent& event);

/// The main screen: the eight entries in their highlight frames, the data set's name, the
/// "Debug Mode" indicator, the data set's back colour and the main menu bar.
class MainScreenView : public platform::FormView {
public:
    MainScreenView(MainScreen& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    MainScreen& m_screen;
    std::array<QFrame*, kMainEntries.size()> m_frames{};
    std::array<QPushButton*, kMainEntries.size()> m_buttons{};
    QLineEdit* m_dataSet = nullptr;
    QLineEdit* m_debugMode = nullptr;
};

/// The help pages of a topic in a text browser.
class HelpViewerView : public platform::FormView {
public:
    HelpViewerView(HelpViewer& model, QWidget* parent = nullptr);

private:
    HelpViewer& m_viewer;
    QTextBrowser* m_browser = nullptr;
};

}  // namespace quorvane::shell
