#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "maintenance/copy_list_screen.h"
#include "maintenance/table_list.h"

namespace quorvane::maintenance {

inline constexpr std::string_view kCopyToBackupTitle =
    "Copy Data for use with Access / Crystal Reports";
inline constexpr std::string_view kOverwriteDirectoryQuestion =
    " All the data in this directory will get overwritten.  Continue?";
inline constexpr std::string_view kDirectorySetToDefaultText =
    " Process canceled. Directory will be set to the default. ";
inline constexpr std::string_view kDirectoryMissingText =
    " Warning - Directory does not exist. Select the backup Directory. ";
inline constexpr std::string_view kProcessCanceledText = " Process canceled. ";
inline constexpr std::string_view kTargetNotFoundText =
    " was not found.   Please create this directory before running this copy program.";
inline constexpr std::string_view kReportWorkingText = " Working on Table:  ";
inline constexpr std::string_view kReportingFolderIsDataText =
    "The reporting folder must not be a folder of the data sets: ";
/// The file the reporting tools read in the reporting folder.
inline constexpr std::string_view kReportingFile = "data.db";
/// A reporting folder of this form names a PostgreSQL schema of the data set's server.
inline constexpr std::string_view kSchemaTargetPrefix = "pg:";

/// The smaller tag sets given to the customer and order copies for reporting readers.
inline constexpr std::array<std::string_view, 18> kReducedCustTags{
    "custnum",  "zipcode",  "lastodate", "custadvert", "donotmail",  "badaddr",
    "donotrent", "sales_id", "entdate",  "sbzipcode",  "ord_freq",   "gross",
    "state",    "custtype", "active",    "contact_dt", "business",   "lastname",
};
inline constexpr std::array<std::string_view, 22> kReducedOrderTags{
    "sales_id",   "ordernum",  "odr_status", "holdcode", "psprtdate",  "odr_type",
    "holduntil",  "processed", "taxstate",   "user1",    "paynum",     "settled",
    "fxshipdate", "shiptocust", "completed", "backodrnum", "advert",   "custnum",
    "odr_date",   "odr_source", "pending",   "historical",
};

/// The copy screen `copy_to_backup`: the data folder's tables, each "Include Data" or
/// "Empty", copied into the reporting file of `datacfg.backupdir`.
class CopyToBackup : public CopyListScreen {
public:
    static constexpr std::string_view kFormName = "copy_to_backup";
    std::string_view formName() const override { return kFormName; }

    explicit CopyToBackup(core::Session& session);

    bool reduceIndexes() const { return m_reduce; }
    void setReduceIndexes(bool on) { m_reduce = on; }

    /// The folder shown: `datacfg.backupdir`.
    const std::string& backupDir() const { return m_backupDir; }
    /// "Directory:": the folder picker, the overwrite question and the stored folder.
    void chooseDirectory();
    /// "Copy to DBF tables".
    void copy();
    /// "Copy to Access" is shown, never enabled.
    bool copyToAccessEnabled() const { return false; }
    void exit();

    /// The reporting folder used when none is stored: `data_backup` of the installation.
    [[nodiscard]] std::string defaultFolder() const;

private:
    void storeBackupDir(std::string folder);
    void closeScreen();

    core::Session& m_session;
    std::string m_backupDir;
    bool m_reduce = false;
};

/// `copy_to_backup_for_odbc`: copies every listed table whose action begins with "Include"
/// into `target` (its `data.db`, or the schema of a "pg:<schema>" target), each table made
/// anew with its fields, its undeleted rows and its tags' indexes (the reduced ones for
/// `cust` and `orders` when `reduced`). -1 when the target is missing or refused, or when
/// the copy failed (the earlier file left as it was); 0 after "File copy is complete.".
int copy_to_backup_for_odbc(core::Session& session, const TableList& list, bool reduced,
                            std::string_view target);

/// Registers the module "copy_to_backup".
void registerReportingCopy(core::Modules& modules);

}  // namespace quorvane::maintenance
