#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core {

/// The session's key bindings: keys named "A".."Z", "0".."9", "SPACE", "BACKSPACE", "DEL",
/// "F1".."F12" and "ALT+"/"CTRL+"/"SHIFT+" before one of those (names are case-blind).
/// A bound key runs its action instead of reaching the field that has the focus.
class KeyBindings {
public:
    /// True for a name this class understands (see the class comment).
    [[nodiscard]] static bool isKeyName(std::string_view key);

    /// Binds the key to the action, replacing any binding it had. False (and nothing
    /// bound) for an unknown key name or an empty action.
    [[nodiscard]] bool bind(std::string_view key, std::function<void()> action);
    /// Removes the key's binding; false when it had none.
    bool unbind(std::string_view key);
    [[nodiscard]] bool isBound(std::string_view key) const;
    /// Runs the key's action; false when the key is not bound (the key is ordinary typing).
    bool trigger(std::string_view key);
    /// The bound keys by their normalised names, in name order.
    [[nodiscard]] std::vector<std::string> boundKeys() const;

    /// Saves the current bindings and clears them.
    void push();
    /// Brings back the bindings saved by the last push(); false when nothing was pushed.
    bool pop();

private:
    std::map<std::string, std::function<void()>, std::less<>> m_bindings;
    std::vector<std::map<std::string, std::function<void()>, std::less<>>> m_saved;
};

}  // namespace quorvane::core
