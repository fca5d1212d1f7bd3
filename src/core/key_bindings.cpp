/*
 * Maps key names to actions and runs the action when its key is pressed. Names are trimmed and
 * upper-cased before each lookup, so bind, unbind, isBound and trigger agree on one spelling. Only
 * bind checks the name as well; elsewhere an unknown name is simply not found. push and pop set
 * whole maps aside and bring them back, last saved first.
 */
#include "core/key_bindings.h"

#include <utility>

#include "platform/store/value.h"

namespace quorvane::core {
namespace {

// ENTER as well: a pick list binds it while it is open.
bool isPlainKey(std::string_view k) {
    if (k.size() == 1) {
        return (k[0] >= 'A' && k[0] <= 'Z') || (k[0] >= '0' && k[0] <= '9');
    }
    if (k == "SPACE" || k == "BACKSPACE" || k == "DEL" || k == "ENTER") {
        return true;
    }
    // The length limit keeps n to two digits. "F12" gives 1 * 10 + 2 = 12 and passes, "F13" is out
    // of range, and "F01" fails on its leading zero, so no key has two names.
    if (k.size() >= 2 && k.size() <= 3 && k[0] == 'F') {
        int n = 0;
        for (char c : k.substr(1)) {
            if (c < '0' || c > '9') {
                return false;
            }
            n = n * 10 + (c - '0');
        }
        return k[1] != '0' && n >= 1 && n <= 12;
    }
    return false;
}

std::string normalised(std::string_view key) {
    return platform::upper(platform::alltrim(key));
}

bool validName(std::string_view k) {
    for (std::string_view modifier : {"ALT+", "CTRL+", "SHIFT+"}) {
        // One modifier at most: "CTRL+ALT+A" leaves "ALT+A", which is not a plain key.
        if (k.starts_with(modifier)) {
            return isPlainKey(k.substr(modifier.size()));
        }
    }
    return isPlainKey(k);
}

}  // namespace

bool KeyBindings::isKeyName(std::string_view key) {
    return validName(normalised(key));
}

bool KeyBindings::bind(std::string_view key, std::function<void()> action) {
    std::string name = normalised(key);
    if (!validName(name) || !action) {
        return false;
    }
    m_bindings[std::move(name)] = std::move(action);
    return true;
}

bool KeyBindings::unbind(std::string_view key) {
    auto it = m_bindings.find(normalised(key));
    if (it == m_bindings.end()) {
        return false;
    }
    m_bindings.erase(it);
    return true;
}

bool KeyBindings::isBound(std::string_view key) const {
    return m_bindings.contains(normalised(key));
}

bool KeyBindings::trigger(std::string_view key) {
    auto it = m_bindings.find(normalised(key));
    if (it == m_bindings.end()) {
        return false;
    }
    // The action may unbind or rebind keys, its own included (F12 releases the others),
    // so it runs from a copy rather than from the map entry.
    std::function<void()> action = it->second;
    action();
    return true;
}

std::vector<std::string> KeyBindings::boundKeys() const {
    std::vector<std::string> keys;
    keys.reserve(m_bindings.size());
    for (const auto& [name, action] : m_bindings) {
        keys.push_back(name);
    }
    return keys;
}

void KeyBindings::push() {
    // The exchange leaves an empty map behind, so no earlier key stays bound until pop.
    m_saved.push_back(std::exchange(m_bindings, {}));
}

bool KeyBindings::pop() {
    if (m_saved.empty()) {
        return false;
    }
    // Bindings made since the last push are dropped here, not merged.
    m_bindings = std::move(m_saved.back());
    m_saved.pop_back();
    return true;
}

}  // namespace quorvane::core
