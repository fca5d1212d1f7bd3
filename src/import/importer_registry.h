#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {

/// The importer programs compiled into this program, by the name a process row gives in
/// `import_orders_programs.program`. A process runs only a registered program: a name from
/// the data that nobody registered runs nothing.
class ImporterRegistry {
public:
    /// An importer program: run with the process row current in `import_orders_programs`;
    /// what it returns is not used.
    using Program = std::function<void(core::Session&)>;

    /// Registers (or replaces) a program; names are compared case-blind, without
    /// surrounding blanks.
    void add(std::string_view name, Program program);
    /// The program registered under `name`; nullptr when none is.
    [[nodiscard]] const Program* find(std::string_view name) const;
    /// The registered names, in name order (lower case).
    [[nodiscard]] std::vector<std::string> names() const;

private:
    std::map<std::string, Program, std::less<>> m_programs;
};

}  // namespace quorvane::import
