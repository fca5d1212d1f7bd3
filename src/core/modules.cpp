/*
 * Keeps callable entries by name and runs them on request. Names are trimmed and lower-cased when
 * stored and when sought, so " About " finds "about".
 */
#include "core/modules.h"

#include "core/session.h"
#include "platform/store/value.h"
#include "platform/ui/program_stack.h"

namespace quorvane::core {

void Modules::add(std::string_view name, Entry entry) {
    m_entries[platform::lower(platform::alltrim(name))] = std::move(entry);
}

bool Modules::has(std::string_view name) const {
    return m_entries.find(platform::lower(platform::alltrim(name))) != m_entries.end();
}

bool Modules::run(Session& session, std::string_view name,
                  const std::vector<platform::Value>& arguments) const {
    auto it = m_entries.find(platform::lower(platform::alltrim(name)));
    if (it == m_entries.end()) {
        session.ui().unavail();
        return false;
    }
    // Copy the entry: a module may register others while it runs.
    Entry entry = it->second;
    // The frame is a local declared before the call, so it lasts until the entry returns or
    // throws, and nested runs stack in order.
    const platform::ProgramStack::Frame frame(session.screens().programs(),
                                              platform::alltrim(name));
    entry(session, arguments);
    return true;
}

}  // namespace quorvane::core
