#pragma once

#include <array>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/ui/screens.h"

namespace quorvane::shell {

/// One picture entry of the main screen: its control, the label its picture carries, the
/// button name it stores and the lowest privilege level that may use it.
struct MainEntry {
    std::string_view control;  // objectName of the entry ("cmdCustomers")
    std::string_view label;
    std::string_view picture;
    std::string_view button;
    int minPrivilege = 1;
    bool shippingDepartment = true;  // still offered on a shipping-department workstation
};

/// The eight entries in the order they stand.
inline constexpr std::array<MainEntry, 8> kMainEntries = {{
    {"cmdCustomers", "Customers/Orders", "addr2.bmp", "CUSTOMERS", 2, true},
    {"cmdSkuInventory", "SKU/Inventory", "inv-sku.bmp", "SKU/INVENTORY", 7, false},
    {"cmdImportExport", "Import/Export", "expbtn.bmp", "EXPORT", 7, false},
    {"cmdBatchProcessing", "Batch Processing", "process3.bmp", "PROCESSING", 7, false},
    {"cmdReports", "Reports", "report.bmp", "REPORTS", 3, false},
    {"cmdSystemMaintenance", "System Maintenance", "system.bmp", "MAINTENANCE", 9, false},
    {"cmdShipping", "Shipping", "shipping.bmp", "SHIPPING", 1, true},
    {"cmdExit", "Exit", "exit.bmp", "EXIT", 1, true},
}};

/// Colour numbers (red + 256 * green + 65536 * blue) of the entry frames.
inline constexpr int kFrameNormalColor = 185 + 191 * 256 + 249 * 65536;
inline constexpr int kFrameHighlightColor = 117 + 121 * 256 + 155 * 65536;
/// The back colour of the compact panel set (RGB 0, 0, 128).
inline constexpr int kCompactBackColor = 8388608;
/// The indicator's text.
inline constexpr const char* kDebugModeText = "Debug Mode";
/// The help topics of Help File and User Manual (PDF).
inline constexpr const char* kWelcomeTopic = "welcome";
inline constexpr const char* kManualTopic = "DVP_URM";

/// The hub between two modules: eight entries gated by privilege, the open data set's name,
/// the debug-mode indicator and the main menu bar. A command that ends the session (Alt+F9,
/// leaving the compact data-set choice) closes the form and keeps the exception, which
/// mainscrn rethrows once the form is gone, so it never crosses the event loop of a view.
class MainScreen : public platform::ScreenModel {
public:
    /// Creation: the back colour, the privilege gates and `cfg.litebtns`; binds Alt+F9.
    MainScreen(core::Session& session, std::string& btnpressed);
    /// Unload: releases F5, Alt+F5 and Alt+F9.
    ~MainScreen() override;
    MainScreen(const MainScreen&) = delete;
    MainScreen& operator=(const MainScreen&) = delete;

    static constexpr std::string_view kFormName = "main_screen_steel_background_v2";
    std::string_view formName() const override { return kFormName; }

    /// Activation (each time the form becomes active): binds F5, Alt+F5 and Alt+F9.
    void activate();

    int backColor() const { return m_backColor; }
    /// False for an entry above the user's level or closed to the shipping department.
    bool entryEnabled(size_t index) const { return m_enabled.at(index); }
    bool litebtns() const { return m_litebtns; }
    /// The entry highlighted last ("" until one was).
    const std::string& currentControl() const { return m_currentControl; }
    /// The colour of an entry's frame, and whether it shows its border.
    int frameColor(size_t index) const;
    bool frameBorder(size_t index) const { return frameColor(index) == kFrameHighlightColor; }
    bool debugIndicatorVisible() const;
    const std::string& dataSetName() const;
    /// The mouse passing over an entry gives it the focus only while entries light up.
    bool hoverTakesFocus(size_t index) const { return m_litebtns && entryEnabled(index); }

    /// An entry received the keyboard focus: the highlight rule.
    void entryFocused(size_t index);
    /// reset_pictures_on_buttons: every frame back to the normal colour, no border.
    void reset_pictures_on_buttons();
    /// A click on an entry, or pressing it from the keyboard: stores its button name and
    /// ends the wait. A disabled entry does nothing.
    void choose(size_t index);

    /// A key pressed on the form ("F5", "ALT+F9"): runs its binding; false when unbound.
    bool pressKey(std::string_view key);
    /// toggle_debugmode: the F5 toggle performed from the form.
    void toggle_debugmode();
    /// Alt+F9.
    void exitToDevelopment();

    // The main menu bar.
    void fileExit();
    /// System > Data Set.
    void chooseDataSet();
    void helpFile();
    void about();
    void userManual();

private:
    void bindKeys();

    core::Session& m_session;
    std::string& m_btnpressed;
    int m_backColor = 0;
    std::array<bool, kMainEntries.size()> m_enabled{};
    bool m_litebtns = false;
    std::string m_currentControl;
    size_t m_highlighted = kMainEntries.size();
};

/// Shows the main screen and waits until an entry or File > Exit ends it; `btnpressed`
/// then holds the chosen button name. Rethrows the end of the session a command raised.
void mainscrn(core::Session& session, std::string& btnpressed);
/// Inverts the user's `logins.debugmode` (and `debugmode`); binds Alt+F4 and Alt+F3 while
/// debug mode is on, releases them when off.
void setdebugmode(core::Session& session);
/// Stores "EXIT" in `btnpressed` and ends the main screen's wait.
void closescreen(core::Session& session);
/// Alt+F9: logs the user out, closes all tables and ends the session at once (throws
/// SessionEnd, not orderly), without the orderly close and its questions.
[[noreturn]] void ExitToDevelopment(core::Session& session);

/// The help folder of the installation (`help` below the program folder).
[[nodiscard]] std::filesystem::path helpFolder(const core::Session& session);

/// The help pages in place of the help file: the page of a topic in the help folder shown
/// read-only.
class HelpViewer : public platform::ScreenModel {
public:
    HelpViewer(std::filesystem::path folder, std::string topic)
        : m_folder(std::move(folder)), m_topic(std::move(topic)) {}
    static constexpr std::string_view kFormName = "help_viewer";
    std::string_view formName() const override { return kFormName; }
    const std::filesystem::path& folder() const { return m_folder; }
    const std::string& topic() const { return m_topic; }
    /// The page of the topic ("<topic>.html" in the folder), or the folder's "index.html"
    /// when the topic has no page of its own; empty when neither exists.
    [[nodiscard]] std::filesystem::path page() const;
    void exit() { close(); }

private:
    std::filesystem::path m_folder;
    std::string m_topic;
};

/// Opens the help pages at a topic; without a help folder, the "not available" notice.
void showHelp(core::Session& session, const std::string& topic);

}  // namespace quorvane::shell
