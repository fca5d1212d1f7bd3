#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::release {

/// The hold-code picker over the pending list: the codes of `srchtemp` not chosen on the
/// left, the chosen codes of `temp_select_holdcode` on the right. Exit writes the choice back
/// to `temp_select_holdcode`; the form has no close box.
class SelectHoldCodeFilter : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "select_holdcode_filter";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kHeading = "Select Hold Codes For Filter";
    static constexpr std::string_view kAvailableCaption = "List of Hold Codes Available:";
    static constexpr std::string_view kChosenCaption = "List of Hold Codes Selected:";
    static constexpr std::string_view kUseCaption = "Use - >";
    static constexpr std::string_view kUseTip = "Add to selected list";
    static constexpr std::string_view kAvailableTip = "Double-click to add to selected list";
    static constexpr std::string_view kDontUseCaption = "<- Don't Use";
    static constexpr std::string_view kDontUseTip = "Remove from selected list";
    static constexpr std::string_view kChosenTip = "Double-click to remove from selected list";
    static constexpr std::string_view kRemoveAllCaption = "<- Remove all";
    static constexpr std::string_view kRemoveAllTip = "Remove alll from selected list";
    static constexpr std::string_view kExitCaption = "Exit";
    static constexpr std::string_view kExitTip = "Exit selection screen";

    /// The picker over the session's `srchtemp` and `temp_select_holdcode`.
    explicit SelectHoldCodeFilter(core::Session& session);

    const std::vector<std::string>& available() const { return m_available; }
    const std::vector<std::string>& chosen() const { return m_chosen; }
    int currentAvailable() const { return m_currentAvailable; }
    int currentChosen() const { return m_currentChosen; }

    bool useEnabled() const { return m_chosen.empty() || !m_available.empty(); }
    bool dontUseEnabled() const { return !m_chosen.empty(); }
    bool removeAllEnabled() const { return !m_chosen.empty(); }

    void setCurrentAvailable(int row);
    void setCurrentChosen(int row);
    /// "Use - >" or a double-click on the left: the current available code is chosen.
    void use();
    /// "<- Don't Use" or a double-click on the right: the current chosen code goes back.
    void dontUse();
    /// "<- Remove all": every chosen code goes back.
    void removeAll();
    /// "Exit": the choice becomes `temp_select_holdcode` and the picker closes.
    void exit();

private:
    void settle();

    core::Session& m_session;
    std::vector<std::string> m_codes;  // every code of the list, sorted
    std::vector<std::string> m_available;
    std::vector<std::string> m_chosen;
    int m_currentAvailable = 0;
    int m_currentChosen = 0;
};

/// The hold-code picker; the choice in `temp_select_holdcode` changes only by its Exit.
void Select_HoldCode_Filter(core::Session& session);

}  // namespace quorvane::release
