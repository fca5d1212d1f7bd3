#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/record.h"

namespace quorvane::inventory {

// --- the texts of the master save ------------------------------------------------------------
inline constexpr std::string_view kNoDeptText =
    "No dept was chosen or the dept was not found in the SUBDEPT table.";
inline constexpr std::string_view kSkuNotSavedText = "SKU was NOT saved.";
inline constexpr std::string_view kPosSkuNeededText =
    "You need to fill out the POS SKU or mark this SKU as NON MERCHANDISE and give it a sub code "
    "before activating this SKU.";
inline constexpr std::string_view kPosSkuNotInStsText = " The POS sku was not found in STS. ";
inline constexpr std::string_view kPosSkuInactiveText =
    " You cannot mark a master SKU as active that is not a valid STS SKU.  To save it, mark it as "
    "inactive or input the correct POS sku.";
inline constexpr std::string_view kSkuExistsText =
    "This SKU already exists in the SKU table. You cannot add a second item with the item number.";
inline constexpr std::string_view kError1328Text =
    " Error 1328:  SKU already exists in SKUMAST table! Record NOT saved. ";
inline constexpr std::string_view kClearBackOrderQuestion =
    "Inventory is positive. Clear out date expected and back order information?";
inline constexpr std::string_view kSkuNotFoundText = "Error - SKU not found! SKU:  ";
inline constexpr std::string_view kError33440Text =
    " Error 33440!  SKU not found in EDIT mode! SKU not saved. ";
inline constexpr std::string_view kNoLotNumberText = "Unable to store Inventory Lot #";
/// Shown for a save without a Master SKU (a master without a code is never stored).
inline constexpr std::string_view kEmptySkuText = "Please enter a Master SKU.";
/// Shown for a Master SKU longer than a stock record holds (it is never cut).
inline constexpr std::string_view kSkuTooLongText =
    "The Master SKU is longer than 18 characters. SKU was NOT saved.";
/// Shown when another workstation kept the stock records locked for every try.
inline constexpr std::string_view kSkuMasterBusyText =
    "The SKU table is being changed at another workstation. Please try again.";

enum class SkuMasterMode { Add, Edit };

/// The special notice of a SKU (`skumast_more_data`).
struct SkuNotice {
    bool active = false;
    std::string text;
    platform::Date start;
    platform::Date stop;
};

/// Where a refused save puts the cursor.
enum class SkuSaveFocus { None, MasterSku, Department, ClientSku };

/// The working copy of one master SKU that the master screen and easy entry edit: the
/// `skumast` fields, the bin location of its `itemlots` row and its special notice. A save
/// writes only the fields that differ from `loaded`, the copy as it was read, so what other
/// workstations wrote meanwhile into the other fields (stock counts, back-order figures)
/// stays.
struct SkuMasterEdit {
    explicit SkuMasterEdit(core::Session& session);

    SkuMasterMode mode = SkuMasterMode::Add;
    platform::Record master;
    /// The record as read (edit) or as started (add).
    platform::Record loaded;
    /// The `itemlots` row: its `il_recno` (0 when the SKU has none) and `il_lot`.
    int64_t ilRecno = 0;
    std::string ilLot;
    SkuNotice notice;
    /// The chosen row of the department list `ardepts`, 1-based; 0 for none.
    size_t department = 0;
    /// After a refused save: the box the cursor goes to.
    SkuSaveFocus focus = SkuSaveFocus::None;
};

/// A new master with the add-mode defaults (active, taxable, charge shipping, default
/// quantity 1), the notice from today to today + 7, and the department whose code is
/// `department` (the first row of `ardepts` when `allDepartments`; none when no row has
/// the code).
[[nodiscard]] SkuMasterEdit newSkuMaster(core::Session& session, bool allDepartments,
                                         std::string_view department);

/// The master of `sku` as stored, with its `itemlots` row and notice, for edit mode; the
/// department row is the first with the master's `dept` (0 when none has it). nullopt after
/// the "Multiple entries" message when the code is not exactly one stock record.
[[nodiscard]] std::optional<SkuMasterEdit> loadSkuMaster(core::Session& session,
                                                         std::string_view sku);

/// What a save does besides the master, its alias item, bin location and notice.
struct SkuMasterSaveOptions {
    /// Writes the special notice (easy entry has none).
    bool notice = true;
    /// Keeps the SKU list's work row in step, called inside the save's transaction once
    /// the master is written: the record as saved, and true for a new SKU. Empty for
    /// callers without a list.
    std::function<void(core::Session&, const platform::Record& saved, bool added)> listRow;
};

/// Save of the master screen and of easy entry: checks the working copy (department,
/// point-of-sale SKU, duplicate code; an empty or over-long Master SKU is refused), then in
/// one transaction writes the master (add: appended, the check and the append in one serial
/// write; edit: only the fields changed since loading, never the stock counters), the
/// alias item or the catalog descriptions, the bin location and the notice. Only locks the
/// save itself takes are released. False after the messages when refused (nothing written,
/// `edit.focus` set); true when saved. An alias item that is refused or a bin location row
/// without a number shows its message and the save goes on.
[[nodiscard]] bool saveSkuMaster(core::Session& session, SkuMasterEdit& edit,
                                 const SkuMasterSaveOptions& options = {});

}  // namespace quorvane::inventory
