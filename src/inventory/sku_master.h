#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/item_tables.h"
#include "core/modules.h"
#include "core/session.h"
#include "platform/ui/screens.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"

namespace quorvane::inventory {

// --- the texts of the master save ------------------------------------------------------------
inline constexpr std::string_view kNoDeptText =
    "No dept was chosen or the dept was not found in the SUBDEPT table.";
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

// --- the texts of the master screen ----------------------------------------------------------
inline constexpr std::string_view kSkuMasterHeading = "Add/Edit SKUs";
inline constexpr std::string_view kKitNoComponentsText =
    "Unable to set this flag because there are no component skus attached.  This will be set "
    "automatically when you add component skus.";
inline constexpr std::string_view kKitHasComponentsText =
    "Unable to un-set this flag because there are component skus attached.  The components must "
    "be deleted first.  The flag will be removed automatically.";
inline constexpr std::string_view kNothingReservedText = " Nothing reserved for this SKU. ";
inline constexpr std::string_view kNotOnOpenPoText = " This item is not on any open POs. ";
inline constexpr std::string_view kAddTemplateQuestion = "Add template to SKU Item notes field?";
inline constexpr std::string_view kMarkNoticeActiveQuestion = "Mark this message as active?";
inline constexpr std::string_view kSkuMasterCancelQuestion = "Cancel Changes?";

/// The reserved review: the work table `SKU_Foo` of the open order lines of `sku` and of
/// the kits holding it (their quantities times the component quantity), in order-number
/// order. A line is open when its order is neither completed nor historical, not status
/// "D", not shipped (ship date, tracking number), not of type "E" or "R", and the line's
/// status is neither "D" nor "N". The caller owns the table.
[[nodiscard]] std::unique_ptr<platform::Table> reservedLines(core::Session& session,
                                                             std::string_view sku);
/// The on-order review: the work table `open_po_items` of the open purchase-order lines of
/// the catalog items of `sku` (order and line not closed, more ordered than received), with
/// the master's description and the vendor's company, by purchase order.
[[nodiscard]] std::unique_ptr<platform::Table> openPurchaseOrderLines(core::Session& session,
                                                                      std::string_view sku);

/// How the picture page shows the picture.
enum class PictureDisplay { StandardSize, FitToScreen, ClipImage };

/// "Add/Edit SKUs" (`skumast_add_edit`): one master SKU on six pages, its working copy in
/// an SkuMasterEdit. Edit mode loads the SKU of the SKU list's current row (or of the
/// list's remembered SKU when the list is not open); a SKU that cannot be loaded leaves
/// the form closed (loaded() false).
class SkuMasterAddEdit : public platform::ScreenModel {
public:
    SkuMasterAddEdit(core::Session& session, SkuMasterMode mode);
    static constexpr std::string_view kFormName = "skumast_add_edit";
    std::string_view formName() const override { return kFormName; }

    SkuMasterMode mode() const { return m_edit.mode; }
    bool loaded() const { return m_loaded; }
    const SkuMasterEdit& edit() const { return m_edit; }
    /// A field of the working copy.
    const platform::Value& field(std::string_view name) const { return m_edit.master.get(name); }
    std::string text(std::string_view name) const;
    /// The Master SKU box is enabled in add mode only.
    bool skuEnabled() const { return m_edit.mode == SkuMasterMode::Add; }
    /// Off site, available, total, reorder level and quantity are hidden in the compact
    /// edition.
    bool compactEdition() const { return m_compact; }
    /// The Inventory button: shown with several warehouses, usable in edit mode.
    bool inventoryShown() const { return m_multiWarehouse; }
    bool inventoryEnabled() const { return m_edit.mode == SkuMasterMode::Edit; }
    /// The department descriptions of the drop-down, in `ardepts` order.
    std::vector<std::string> departmentChoices() const;

    /// Typing into a box. Text wider than its field, or a number past its limit, is
    /// refused (false, the copy unchanged). The Master SKU is kept upper case and trimmed.
    bool setText(std::string_view name, std::string_view typed);
    bool setNumber(std::string_view name, const platform::Value& value);
    void setFlag(std::string_view name, bool on);
    /// Leaving the Master SKU: the POS SKU takes the code when it is empty or in add mode.
    void leaveSku();
    /// Leaving the price: in add mode a wholesale price of 0 takes it.
    void leavePrice();
    platform::Decimal retailProfit() const;
    platform::Decimal wholesaleProfit() const;
    /// The kit flag, under the rule of the components (`bom` rows of the SKU): a message and
    /// the flag as it was when the rows do not agree.
    void setKitFlag(bool on);
    void setDepartment(size_t row) { m_edit.department = row; }
    void setBinLocation(std::string_view lot);

    void setNoticeText(std::string_view text) { m_edit.notice.text = std::string(text); }
    /// Leaving the notice text: asks to mark a not-empty, inactive notice active.
    void leaveNoticeText();
    void setNoticeActive(bool on) { m_edit.notice.active = on; }
    void chooseStartDate();
    void chooseStopDate();

    void changePicture();
    void removePicture();
    PictureDisplay pictureDisplay() const { return m_display; }
    void setPictureDisplay(PictureDisplay display) { m_display = display; }

    void addTemplate();
    /// The Inventory button: the location rows of the SKU, then their totals stored into
    /// the master at once and shown; the first location into an empty bin location.
    void inventory();
    void reviewReserved();
    void reviewOnOrder();

    /// Save: saveSkuMaster with the SKU list's row kept in step; closes when saved.
    bool save();
    void cancel();
    /// The general menu bar: File > Exit asks as Cancel does; a Help item runs its module
    /// ("manual", "osmessod", "about").
    void menuExit() { cancel(); }
    void help(std::string_view module);
    bool saved() const { return m_saved; }
    /// The box a refused save put the cursor in.
    SkuSaveFocus focus() const { return m_edit.focus; }

private:
    core::Session& m_session;
    SkuMasterEdit m_edit;
    bool m_loaded = true;
    bool m_compact = false;
    bool m_multiWarehouse = false;
    bool m_saved = false;
    PictureDisplay m_display = PictureDisplay::StandardSize;
};

/// Opens "Add/Edit SKUs" in mode "ADD" or "EDIT" and waits until it closes; true when saved.
bool skumast_add_edit(core::Session& session, std::string_view mode);

/// Registers the module "skumast_add_edit" (one argument, "ADD" or "EDIT").
void registerSkuMasterModules(core::Modules& modules);

}  // namespace quorvane::inventory
