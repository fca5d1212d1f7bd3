#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/schema.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::inventory {

// --- the texts of the point-of-sale import -------------------------------------------------
inline constexpr std::string_view kPosImportCaption = "Import SKUs from AIMS";
inline constexpr std::string_view kPosImportHeading = "SKU Import";
inline constexpr std::string_view kPosImportSection = "Import";
inline constexpr std::string_view kPosNewSkusButton = "New SKU's ";
inline constexpr std::string_view kPosExistingSkusButton = "Existing SKU's";
inline constexpr std::string_view kPosDepartmentsButton = "Update SALEDEPT and SUBDEPT Tables";
inline constexpr std::string_view kPosExitStatus = "Close screen.";
inline constexpr std::string_view kPosNewSkusQuestion =
    "To update the SKUs, everyone needs to be out of Dravik.  Continue?";
inline constexpr std::string_view kPosFolderCaption = "PC Reg. Dir:";
inline constexpr std::string_view kPosNoFolderText =
    "No PC/Register directory location was entered.";
inline constexpr std::string_view kPosPluNotFoundText = " Error - PLU.DBF was not found!";
inline constexpr std::string_view kPosAddingNotice = " Adding skus from PC/Register... ";
inline constexpr std::string_view kPosImportedText = " skus imported from PC/Register.";
inline constexpr std::string_view kPosDepartmentsQuestion =
    "This will update the SALEDEPT and SUBDEPT tables, losing any changes made. Everybody must "
    "be out of Dravik.  Continue?";
inline constexpr std::string_view kPosDepartmentsNotice =
    " Updating local copies of PC/Register tables.  Please wait... ";
inline constexpr std::string_view kPosDeptNotFoundText =
    " Error 632 - DEPT.DBF was not found in the POS dir!";
inline constexpr std::string_view kPosDeptNotOpenedText =
    " Error 634B - DEPT.DBF was not found in POS directory!";
inline constexpr std::string_view kPosDepartmentsUpdatedText =
    "The SALEDEPT and SUBDEPT tables have been updated.";
/// What follows the table name when another session has a table the import writes open.
inline constexpr std::string_view kPosTableInUseText =
    " is in use by another user.  Everyone must be out of Dravik before the import runs.  "
    "Nothing was changed.";
/// What follows the PLU whose stock record or catalog item could not be written.
inline constexpr std::string_view kPosRecordLockedText =
    " could not be written: its record is locked by another user.  No SKUs were imported.";
inline constexpr std::string_view kPosRecordLockedStart = "The SKU of PLU ";

/// The sale department every rebuilt department belongs to, and its description.
inline constexpr std::string_view kPosSaleDept = "001";
inline constexpr std::string_view kPosSaleDesc = "MAIN";

/// One item of the point-of-sale table `plu.dbf`, checked against the stock record's
/// fields: the record number, the PLU (the SKU), the department code and the values.
struct PluItem {
    int64_t record = 0;
    std::string plu;
    std::string dept;
    std::string desc;
    platform::Value price;
    platform::Value cost;
    platform::Value onhand;
};

/// One department of the point-of-sale table `dept.dbf`.
struct PosDepartment {
    int64_t record = 0;
    std::string code;
    std::string desc;
};

/// How a point-of-sale table was read.
enum class PosRead {
    Read,       // every record taken
    NotOpened,  // the file is not a table that can be opened (`error` says why)
    Refused,    // a record is damaged or holds a value that does not fit ("Record N of ...")
};

/// The file of that name in the folder, its name compared without regard to case (the
/// point-of-sale system writes "PLU.DBF" or "plu.dbf"); nullopt when there is none.
[[nodiscard]] std::optional<std::filesystem::path> findPosFile(const std::string& folder,
                                                               std::string_view name);

/// The department code of a point-of-sale department number: its decimal digits without
/// blanks (7 gives "7"). False with `error` for a value that is no whole number of at most
/// five digits (the width of `subdept.dept`).
[[nodiscard]] bool posDepartmentCode(const platform::Value& number, std::string& code,
                                     std::string& error);

/// Reads the whole of `plu.dbf` in table order, skipping deleted records. Each value is
/// checked against the stock record's field it goes into (`skumast`); a PLU that is empty
/// or longer than a SKU, a bad department number or a number too wide refuses the file with
/// "Record N of <file>: ...". Nothing is kept from a refused file.
[[nodiscard]] PosRead readPluFile(const std::filesystem::path& file,
                                  const platform::TableSchema& skumast, std::vector<PluItem>& rows,
                                  std::string& error);
/// Reads the whole of `dept.dbf` the same way, the descriptions cut to `dept_desc`.
[[nodiscard]] PosRead readDeptFile(const std::filesystem::path& file,
                                   const platform::TableSchema& subdept,
                                   std::vector<PosDepartment>& rows, std::string& error);

/// "New SKU's ": after the question, the point-of-sale folder (asked for and stored in
/// `posdir` of `cfg` when empty) and its `plu.dbf` read and checked whole, every PLU sets
/// its stock record and its first (or a new) catalog item. `skumast` and `skus` are held
/// exclusively for the run (a table another session has open: a message and nothing
/// changed) and written in one transaction; a record that cannot be written takes back
/// everything, with a message naming its PLU. Returns the number of SKUs imported (after
/// the count message), or -1 when nothing was imported.
[[nodiscard]] int importPosSkus(core::Session& session);

/// "Update SALEDEPT and SUBDEPT Tables": after the question, `dept.dbf` of the point-of-sale
/// folder is read and checked whole before anything changes; then, with `saledept` and
/// `subdept` held exclusively, in one transaction, `saledept` becomes the one row
/// kPosSaleDept / kPosSaleDesc and `subdept` one row per department code. True when the
/// tables were rebuilt (after the message).
[[nodiscard]] bool updatePosDepartments(core::Session& session);

/// The screen "skuimp" ("Import SKUs from AIMS").
class Skuimp : public platform::ScreenModel {
public:
    explicit Skuimp(core::Session& session) : m_session(session) {}

    static constexpr std::string_view kFormName = "skuimp";
    std::string_view formName() const override { return kFormName; }

    /// "Existing SKU's" never runs.
    static constexpr bool existingSkusEnabled() { return false; }

    void newSkus();
    void updateDepartments();
    void exit() { close(); }

private:
    core::Session& m_session;
};

/// The launcher "skuimp": shows the screen.
void skuimp(core::Session& session);

/// Registers the launcher `skuimp`.
void registerPosImportModules(core::Modules& modules);

}  // namespace quorvane::inventory
