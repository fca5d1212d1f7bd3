#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "clubs/month_club_orders.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class LockBackend;
class SchemaRegistry;
}  // namespace quorvane::platform

namespace quorvane::clubs {

inline constexpr std::string_view kShipFirstBatchQuestion =
    "Create the shipping files for each member of this club?";
inline constexpr std::string_view kShipLaterBatchQuestion =
    "Create the shipping files for each NEW member of this club?";
inline constexpr std::string_view kOverwriteShipFileQuestion = "Overwrite existing shipping file?";
inline constexpr std::string_view kShipFilesBusyText =
    "The ship files are being written on another workstation.  Please try again when it is "
    "done.";
inline constexpr std::string_view kShipFilesAddedTail = " order were added to the shipping files. ";

/// One column of a carrier's fixed-width text record: the log table's field and its width.
struct ShipTextColumn {
    std::string_view field;
    size_t width;
};

/// The UPS and Airborne text records, in column order, at the widths of `upsship` and
/// `abship`.
[[nodiscard]] const std::vector<ShipTextColumn>& upsTextLayout();
[[nodiscard]] const std::vector<ShipTextColumn>& airborneTextLayout();

/// The columns whose width differs from the log tables' declarations, one text each
/// ("upsship.shcity is 20 wide, the ship files take 25"); empty when they agree. Run at
/// start-up, so that a width changed in one place cannot shift a file's columns.
[[nodiscard]] std::vector<std::string> checkShipTextLayouts(
    const platform::SchemaRegistry& registry);

/// The folder of the ship files: the data set's setting `shipfldr` of
/// `settings_month_clubs`, else the folder `shipfile` of the data set's folder; created
/// when missing. Empty (after a message) when it cannot be made.
[[nodiscard]] std::filesystem::path shipFileFolder(core::Session& session);

/// The run lock of the ship files, held while a workstation writes them: the files are
/// shared by every workstation of the data set. Dies with the process.
class ShipFilesRunLock {
public:
    explicit ShipFilesRunLock(core::Session& session);
    ~ShipFilesRunLock();
    ShipFilesRunLock(const ShipFilesRunLock&) = delete;
    ShipFilesRunLock& operator=(const ShipFilesRunLock&) = delete;
    [[nodiscard]] bool held() const { return m_held; }

private:
    platform::LockBackend* m_backend = nullptr;
    uint64_t m_key = 0;
    bool m_held = false;
};

/// `ocshfile`: the sixteen ship files of a batch, its rows in `upsship` and `abship`, and
/// the month's `ctshipfile`. Each log rebuild is one transaction, each file is written
/// under a temporary name and renamed, and a run lock keeps two workstations from writing
/// the files at once. Returns 0.
int ocshfile(core::Session& session, const ClubMonth& month, int64_t batch);

}  // namespace quorvane::clubs
