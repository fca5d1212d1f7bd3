#pragma once

#include <source_location>
#include <stdexcept>
#include <string>
#include <utility>

namespace quorvane::platform {

/// The xBase error numbers the system reacts to.
enum class StoreErrorCode : int {
    None = 0,
    FileNotFound = 1,    // table does not exist
    NotATable = 15,      // damaged or foreign database file
    MemoMissing = 41,    // memo file missing or invalid
    InUse = 108,         // file is in use by another (held exclusively elsewhere)
    DamagedIndex = 114,  // index does not match the table
    InvalidPath = 202,   // folder (database) does not exist
    StructuralIndexMissing = 1707,
    RecordLocked = 109,  // record is in use by another
    Engine = 1526,       // any other engine failure (connectivity error in xBase terms)
};

/// A failure of the table store, with its xBase error number, message and where it arose.
class StoreError : public std::runtime_error {
public:
    StoreError(StoreErrorCode code, std::string message,
               std::source_location where = std::source_location::current());

    StoreErrorCode code() const { return m_code; }
    int number() const { return static_cast<int>(m_code); }
    /// "function (file)" of the place that raised it, as the open-error log shows it.
    std::string procedure() const;
    const std::source_location& where() const { return m_where; }

private:
    StoreErrorCode m_code;
    std::source_location m_where;
};

/// Runs `write`: true when it ran through, false when the store refused it a record another
/// session holds (RecordLocked). Every other failure passes on.
template <typename Write>
[[nodiscard]] bool unlessRecordLocked(Write&& write) {
    try {
        std::forward<Write>(write)();
        return true;
    } catch (const StoreError& error) {
        if (error.code() != StoreErrorCode::RecordLocked) {
            throw;
        }
        return false;
    }
}

}  // namespace quorvane::platform
