#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/value.h"

namespace quorvane::core {

class Session;

/// The modules that panel buttons, menu entries and hot keys start, by the name the system
/// gives them ("csearch", "Call_Ticklers_Form", "about"). A subsystem registers its entries
/// when the program is put together; a name nobody registered is a module not built into
/// this program, and running it shows the "not available" notice.
class Modules {
public:
    using Entry = std::function<void(Session&, const std::vector<platform::Value>&)>;

    /// Registers (or replaces) the entry of a name (names are case-blind).
    void add(std::string_view name, Entry entry);
    [[nodiscard]] bool has(std::string_view name) const;
    /// Runs the module, its name (as given, trimmed) on the session's program stack while it
    /// runs; an unregistered one shows the "not available" notice. True when a registered
    /// module ran.
    bool run(Session& session, std::string_view name,
             const std::vector<platform::Value>& arguments = {}) const;

private:
    std::map<std::string, Entry, std::less<>> m_entries;
};

}  // namespace quorvane::core
