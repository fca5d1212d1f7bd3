#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/ui/screens.h"

namespace quorvane::inventory {

// --- the texts of the warehouse and location screens ---------------------------------------
inline constexpr std::string_view kWarehouseInfoTitle = "Warehouse Information";
inline constexpr std::string_view kWarehouseAddEditTitle = "Warehouse Add/Edit";
inline constexpr std::string_view kLocationAddEditTitle = "Warehouse Locations Add/Edit";
inline constexpr std::string_view kNameExistsText = "This name already exists.";
inline constexpr std::string_view kLocationExistsText = "This location already exists.";
inline constexpr std::string_view kUnableToEditText = "Unable to edit this record.";
inline constexpr std::string_view kUnableToDeleteText = "Unable to delete this record.";
inline constexpr std::string_view kInventoryListTitle = "Inventory Maintenance for: ";
inline constexpr std::string_view kInventoryListHeading = "View Inventory";
inline constexpr std::string_view kInventoryAddEditTitle = "Inventory for:  ";
inline constexpr std::string_view kInventoryAddEditHeading = "Add/Edit Inventory";
inline constexpr std::string_view kLocationOnFileText = "This location is already on file.";
inline constexpr std::string_view kLocationNotFoundText = "Error! location was not found!";
inline constexpr std::string_view kInventoryCancelQuestion = "Cancel Changes?";
inline constexpr std::string_view kInventoryTitle = "Inventory";
/// Shown when a list stays locked by another workstation's write for every try.
inline constexpr std::string_view kWarehouseListBusyText =
    "The list is being changed at another workstation. Please try again.";
/// Shown when the row being written or deleted stays locked by another workstation.
inline constexpr std::string_view kWarehouseRowInUseText =
    "This record is being changed at another workstation. Please try again.";
/// Shown when no row number could be taken for a new location row.
inline constexpr std::string_view kNoInventoryIdText =
    "No number could be taken for the new location row. Nothing was saved.";

/// Units of one location row: up to 10 digits.
inline constexpr int64_t kMaxOnHand = 9'999'999'999;

/// The two name lists of the warehouse screen.
enum class NameList { Warehouses, Locations };
enum class NameMode { Add, Edit };

/// One stored name and its row.
struct NameEntry {
    int64_t recno = 0;
    std::string name;
};

/// The names of one list in name order (the table's own order and row kept).
[[nodiscard]] std::vector<NameEntry> storedNames(core::Session& session, NameList list);

/// "Warehouse Information": the warehouse names and the location names, each with Add, Edit
/// and Delete on its highlighted entry (the first one when the list is shown again).
class WarehouseInfo : public platform::ScreenModel {
public:
    explicit WarehouseInfo(core::Session& session);

    static constexpr std::string_view kFormName = "warehouse_info";
    std::string_view formName() const override { return kFormName; }
    /// False while `cfg.notitles` is set.
    bool showsTitle() const { return m_showsTitle; }

    const std::vector<NameEntry>& names(NameList list) const;
    /// The highlighted entry (0-based); past the end when the list is empty.
    size_t selected(NameList list) const;
    void select(NameList list, size_t row);

    /// Add: the name editor in ADD mode; the list then shows again from its first entry.
    void add(NameList list);
    /// Edit (also a double-click): the name editor in EDIT mode on the highlighted entry;
    /// "Unable to edit this record." when it is empty.
    void edit(NameList list);
    /// Delete: "Unable to delete this record." on an empty entry, otherwise asks
    /// "Delete <name>?" and on Yes deletes the row; the list shows from its first entry.
    void remove(NameList list);
    void exit() { close(); }

private:
    void reload(NameList list, bool first);
    const NameEntry* current(NameList list) const;

    core::Session& m_session;
    bool m_showsTitle = true;
    std::vector<NameEntry> m_names[2];
    size_t m_selected[2] = {0, 0};
};

/// The editor of one name (a warehouse or a location): up to 20 characters, upper case as
/// typed, empty in ADD mode and the entry's name in EDIT mode.
class NameAddEdit : public platform::ScreenModel {
public:
    NameAddEdit(core::Session& session, NameList list, NameMode mode, NameEntry entry = {});

    NameList list() const { return m_list; }
    NameMode mode() const { return m_mode; }
    bool showsTitle() const { return m_showsTitle; }
    const std::string& name() const { return m_name; }
    int width() const;
    /// Typing: false, the name unchanged, for text wider than the field.
    bool setName(std::string_view typed);
    /// Save. ADD: refused with "This name already exists." / "This location already
    /// exists." when on file (the screen stays); otherwise appended, the check and the
    /// append in one write no other add can come between. EDIT: the entry's row takes the
    /// name, with no test against the other names. True when written (the screen closes).
    bool save();
    void cancel() { close(); }
    bool saved() const { return m_saved; }

private:
    core::Session& m_session;
    NameList m_list;
    NameMode m_mode;
    NameEntry m_entry;
    bool m_showsTitle = true;
    std::string m_name;
    bool m_saved = false;
};

class WarehouseAddEdit : public NameAddEdit {
public:
    WarehouseAddEdit(core::Session& session, NameMode mode, NameEntry entry = {})
        : NameAddEdit(session, NameList::Warehouses, mode, std::move(entry)) {}
    static constexpr std::string_view kFormName = "warehouse_add_edit";
    std::string_view formName() const override { return kFormName; }
};

class WarehouseLocationsAddEdit : public NameAddEdit {
public:
    WarehouseLocationsAddEdit(core::Session& session, NameMode mode, NameEntry entry = {})
        : NameAddEdit(session, NameList::Locations, mode, std::move(entry)) {}
    static constexpr std::string_view kFormName = "warehouse_locations_add_edit";
    std::string_view formName() const override { return kFormName; }
};

/// One location row of stock.
struct InventoryRow {
    int64_t invId = 0;
    std::string location;
    std::string building;
    int64_t onHand = 0;
    bool available = false;
};

/// The rows of one master SKU in `location` order (location, then warehouse, upper case).
[[nodiscard]] std::vector<InventoryRow> inventoryRows(core::Session& session, std::string_view sku);

/// "Inventory Maintenance for: " and the SKU: that SKU's location rows, with Add, Edit (a
/// double-click) and Delete (at once, no question); the list is read again after each.
class InventoryList : public platform::ScreenModel {
public:
    InventoryList(core::Session& session, std::string sku);

    static constexpr std::string_view kFormName = "inventory_list";
    std::string_view formName() const override { return kFormName; }
    std::string title() const { return std::string(kInventoryListTitle) + m_sku; }
    const std::string& sku() const { return m_sku; }
    const std::vector<InventoryRow>& rows() const { return m_rows; }
    size_t selected() const { return m_selected; }
    void select(size_t row) { m_selected = row; }
    /// "Yes" or "No".
    static std::string availableText(bool available) { return available ? "Yes" : "No"; }

    void add();
    void edit(size_t row);
    void remove();
    void exit() { close(); }

private:
    void reload();

    core::Session& m_session;
    std::string m_sku;
    std::vector<InventoryRow> m_rows;
    size_t m_selected = 0;
};

/// "Inventory for:  " and the SKU: one location row. ADD starts empty, 0 units, not
/// available; EDIT starts from the row opened, and Save writes that row (its `inv_id`).
class InventoryAddEdit : public platform::ScreenModel {
public:
    InventoryAddEdit(core::Session& session, std::string sku, NameMode mode, InventoryRow row = {});

    static constexpr std::string_view kFormName = "inventory_add_edit";
    std::string_view formName() const override { return kFormName; }
    std::string title() const { return std::string(kInventoryAddEditTitle) + m_sku; }
    NameMode mode() const { return m_mode; }
    const InventoryRow& row() const { return m_row; }
    /// The choices of the two drop-downs, in name order, a blank first.
    const std::vector<std::string>& locationChoices() const { return m_locations; }
    const std::vector<std::string>& buildingChoices() const { return m_buildings; }

    void setLocation(std::string_view location) { m_row.location = std::string(location); }
    void setBuilding(std::string_view building) { m_row.building = std::string(building); }
    /// False, the units unchanged, outside 0 ... 9,999,999,999.
    bool setOnHand(int64_t units);
    void setAvailable(bool available) { m_row.available = available; }

    /// Save. A pair (location and warehouse, in upper case) that another row of the SKU
    /// has is refused with "This location is already on file." (the screen stays). ADD
    /// appends a row numbered by GetRecNo (no number: nothing saved); EDIT writes the row
    /// opened, or shows "Error! location was not found!" when it is gone. The check and
    /// the write are one write no other workstation's can come between. True when written
    /// (the screen closes).
    bool save();
    /// Cancel: asks "Cancel Changes?"; Yes closes without writing.
    void cancel();
    bool saved() const { return m_saved; }

private:
    core::Session& m_session;
    std::string m_sku;
    NameMode m_mode;
    InventoryRow m_row;
    std::vector<std::string> m_locations;
    std::vector<std::string> m_buildings;
    bool m_saved = false;
};

/// "Inventory": one SKU's location rows and the master's stock totals as stored.
class InventoryScreen : public platform::ScreenModel {
public:
    /// Reads the SKU's location rows itself.
    InventoryScreen(core::Session& session, std::string item, std::string sku);
    /// Shows the rows given (those of `temp_inventory`).
    InventoryScreen(core::Session& session, std::string item, std::string sku,
                    std::vector<InventoryRow> rows);

    static constexpr std::string_view kFormName = "inventory";
    std::string_view formName() const override { return kFormName; }
    const std::string& item() const { return m_item; }
    const std::string& sku() const { return m_sku; }
    const std::vector<InventoryRow>& rows() const { return m_rows; }
    int64_t onhand() const { return m_onhand; }
    int64_t invavail() const { return m_invavail; }
    int64_t offsite() const { return m_offsite; }
    /// "Total:": the three boxes above added (not the stored `invtotal`).
    int64_t total() const { return m_onhand + m_invavail + m_offsite; }
    void exit() { close(); }

private:
    void readTotals(core::Session& session);

    std::string m_item;
    std::string m_sku;
    std::vector<InventoryRow> m_rows;
    int64_t m_onhand = 0;
    int64_t m_invavail = 0;
    int64_t m_offsite = 0;
};

// --- the stock by location of one item ---------------------------------------------------
inline constexpr std::string_view kInventoryFormNoItemText =
    "ITEM parameter must be passed to the CALL_INVENTORY_FORM procedure.";
inline constexpr std::string_view kInventoryFormEmptyItemText =
    "Empty ITEM parameter was passed to the CALL_INVENTORY_FORM procedure.";
inline constexpr std::string_view kGatheringInventoryText = " Gathering inventory... ";

/// The `c_avail` column of `temp_inventory`: "     Yes" or "     No ".
[[nodiscard]] std::string inventoryAvailText(bool available);

/// The stock of an item by warehouse location: fills the work table `temp_inventory` with
/// every `inventory` row of the item's SKU (and `c_avail`) and shows the screen `inventory`
/// over it, or tells why not: no argument or an empty one, an item not in `skus`, a SKU
/// without location rows. The work table is closed afterwards. Nothing is written.
void Call_Inventory_Form(core::Session& session, const std::vector<platform::Value>& arguments);
void Call_Inventory_Form(core::Session& session, std::string_view item);

/// The launchers: the warehouse screen; the location rows of a SKU; the inventory screen.
void Warehouse_Info(core::Session& session);
void inventory_list(core::Session& session, std::string_view sku);
void inventory(core::Session& session, std::string_view item, std::string_view sku);

/// Registers "Warehouse_Info", "inventory_list" (the SKU), "inventory" (item, SKU) and
/// "Call_Inventory_Form" (item).
void registerWarehouseModules(core::Modules& modules);

}  // namespace quorvane::inventory
