#pragma once

// The parts of the back-order release run that its files share.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/lock_manager.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::release::bo {

inline constexpr std::string_view kYes = "Yes";
/// "No " as stored: text keeps no trailing blanks.
inline constexpr std::string_view kNo = "No";

std::string trimmed(const platform::Value& value);

/// A new, empty work table of a declared layout, open under `alias`.
platform::Table& freshWorkTable(core::Session& session, std::string_view layout,
                                std::string_view alias);

/// The stock record of a SKU; nullopt when there is none.
std::optional<platform::Record> stockRow(core::Session& session, std::string_view sku);

/// Moves the table to its row of the SKU; false (at its end) when it has none.
bool findSku(platform::Table& table, std::string_view sku);

/// The SQL condition of a candidate back-order line (`i` the line, `o` its order) and the
/// values it binds, in that order.
std::string candidateWhere(const platform::Table& items, const platform::Table& orders);
std::vector<platform::Value> candidateParams(core::Session& session);

/// Whether a stored order and its line are still a candidate back-order line.
bool isCandidate(core::Session& session, const platform::Record& order,
                 const platform::Record& line);

/// Sets `rel_notshp` of every `ControlTbl` row.
void fillUnshipped(core::Session& session, platform::Table& control);

/// The run's work tables, dropped when the run ends however it ends.
class RunTables {
public:
    explicit RunTables(core::Session& session) : m_session(session) {}
    ~RunTables();
    RunTables(const RunTables&) = delete;
    RunTables& operator=(const RunTables&) = delete;

private:
    core::Session& m_session;
};

/// The data set's one back-order release run. take() waits, in a progress window the user
/// may cancel, while another session holds it; false when the wait was cancelled. The lock
/// dies with the process.
class RunLock {
public:
    explicit RunLock(core::Session& session);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

    [[nodiscard]] bool take();

private:
    core::Session& m_session;
    platform::LockBackend* m_backend = nullptr;
    uint64_t m_key = 0;
    bool m_held = false;
};

}  // namespace quorvane::release::bo
