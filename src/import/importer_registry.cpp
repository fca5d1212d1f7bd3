/*
 * Keeps importer programs in a map whose keys all go through keyOf, so " Daily " and "DAILY" reach
 * the same entry.
 */
#include "import/importer_registry.h"

#include <utility>

#include "platform/store/value.h"

namespace quorvane::import {

namespace {

std::string keyOf(std::string_view name) {
    return platform::lower(platform::alltrim(name));
}

}  // namespace

void ImporterRegistry::add(std::string_view name, Program program) {
    m_programs[keyOf(name)] = std::move(program);
}

// The pointer leads into the map: adding other names leaves it valid, while registering the same
// name again changes the program behind it.
const ImporterRegistry::Program* ImporterRegistry::find(std::string_view name) const {
    const std::string key = keyOf(name);
    // A blank name finds nothing, even if something was added under one.
    if (key.empty()) {
        return nullptr;
    }
    auto it = m_programs.find(key);
    return it == m_programs.end() ? nullptr : &it->second;
}

std::vector<std::string> ImporterRegistry::names() const {
    std::vector<std::string> names;
    names.reserve(m_programs.size());
    for (const auto& [name, program] : m_programs) {
        names.push_back(name);
    }
    return names;
}

}  // namespace quorvane::import
