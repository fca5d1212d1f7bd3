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

/// The reference tables a new data directory copies with their rows, in the order they are
/// marked.
inline constexpr std::array<std::string_view, 22> kReferenceTables{
    "ADVERTS.DBF",  "CATALOGS.DBF", "CATGSKUS.DBF", "COUNTRY.DBF",  "ITEMLOTS.DBF",
    "SALEDEPT.DBF", "SALESTAX.DBF", "SHIPMETH.DBF", "SHIPZONE.DBF", "SKUS.DBF",
    "SOURCE.DBF",   "SUBDEPT.DBF",  "BOM.DBF",      "DATACFG.DBF",  "IMPORT_ORDERS_PROGRAMS.DBF",
    "PMTMTHDS.DBF", "SKUMAST.DBF",  "DEPT.DBF",     "EVENTS.DBF",   "EVDTFLDS.DBF",
    "EVOPTS.DBF",   "EVRULES.DBF",
};

inline constexpr std::string_view kDirectoryExistsText =
    "This directory already exsists.  You cannot add data to an exsisting directory.";
inline constexpr std::string_view kCreateDirectoryQuestion =
    "Create New data directory and copy data over?";
inline constexpr std::string_view kNoNewDataDirText = "Error with new data dir.";
inline constexpr std::string_view kNewDirectoryHoldsDataText =
    "The new directory contains data already.  It must be empty. Copy aborted.";
inline constexpr std::string_view kPlainNameText =
    "A data set folder name may hold only letters, digits and the underscore.";
inline constexpr std::string_view kCopyCurrentFormatsQuestion =
    "This procedure will copy data from a selected directory to a second using structures "
    "from the currently selected data set, continue?";

/// The new-data-directory screen `newdir`: the data folder's tables, the reference tables
/// with their rows and the rest empty, copied into a new data set under the data root.
class NewDataDirectory : public CopyListScreen {
public:
    static constexpr std::string_view kFormName = "newdir";
    std::string_view formName() const override { return kFormName; }

    /// Lists the data folder's tables (closing the session's copies of them) with every
    /// action "Empty" and the reference tables "Include Data". `rootDir` is the data root
    /// (`data/` of the installation) under which the new folder is made.
    NewDataDirectory(core::Session& session, std::string rootDir);

    /// `IncData`: the row of that file name, when the list has one, becomes "Include Data".
    void IncData(std::string_view tabname);

    const std::string& rootDir() const { return m_root; }
    /// "Data Directory:": a folder choice; only the data root itself is taken, since every
    /// data set of the store lives there (another folder is refused with a message).
    void chooseRoot();
    const std::string& newDirName() const { return m_name; }
    void setNewDirName(std::string name) { m_name = std::move(name); }
    /// Leaving the name box: the "already exsists" message for a folder that is there.
    void leaveName();
    /// "Create Directory": asks, then makes the new data set with newdata() and closes,
    /// leaving its folder ("data/<code>") in `itemvalue`.
    void createDirectory();
    /// "Copy Data using current table formats": shown to the support login only.
    bool supportCopyVisible() const;
    void supportCopy();
    /// The exit button.
    void exit();

    /// The folder made ("data/<code>"); empty until "Create Directory" made one.
    const std::string& madeDirectory() const { return m_made; }

private:
    void closeScreen();

    core::Session& m_session;
    std::string m_root;
    std::string m_name;
    std::string m_made;
};

/// `closedat`: closes the session's work areas of the listed tables. Returns 0.
int closedat(core::Session& session, const TableList& list);

/// `newdata`: makes the data set `newdatadir` ("data/<code>") with every table of the
/// registry (createDataSetTables) and fills each listed table whose action is not "Empty"
/// with the data folder's undeleted rows by field name. -1 after "Error with new data dir."
/// for an empty folder or a name that is not plain, or after the "contains data already"
/// message for a set that holds `cust` or `orders`; otherwise 0 after "File copy is
/// complete.".
int newdata(core::Session& session, std::string_view newdatadir, const TableList& list);

/// The launcher `newdir` of the data-set screen's "Populated". Returns 0.
int newdir(core::Session& session, std::string rootDir);

/// Registers the module "newdir" (argument: the data root).
void registerNewDataDirectory(core::Modules& modules);

}  // namespace quorvane::maintenance
