#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "shell/button_panel.h"

namespace quorvane::shell {

/// The object names of a panel's buttons in the order the form holds them.
inline std::vector<std::string> buttonNames(const ButtonPanel& panel) {
    std::vector<std::string> names;
    for (const PanelButton& button : panel.buttons()) {
        names.push_back(button.name);
    }
    return names;
}

/// The names of `fullButtons` (button and module, in form order) that a panel holds: all of
/// them on the full panel, those not in `notOnCompact` on the compact one.
inline std::vector<std::string> expectedButtonNames(
    const std::vector<std::pair<std::string, std::string>>& fullButtons,
    const std::vector<std::string>& notOnCompact, bool compact) {
    std::vector<std::string> names;
    for (const auto& [name, module] : fullButtons) {
        if (!compact ||
            std::find(notOnCompact.begin(), notOnCompact.end(), name) == notOnCompact.end()) {
            names.push_back(name);
        }
    }
    return names;
}

}  // namespace quorvane::shell
