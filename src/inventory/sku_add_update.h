#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/ui/screens.h"

namespace quorvane::inventory {

// --- the texts of the review and the field selection ---------------------------------------
inline constexpr std::string_view kSkuAddUpdateHeading = "SKU Import / Update";
inline constexpr std::string_view kUpdateExistingCaption = "Update Existing Skus";
inline constexpr std::string_view kFieldSelectionHeading = "Field Selection for Update";
inline constexpr std::string_view kFieldSelectionInUseText =
    "The field selection table is in use.  Please try again later.";
inline constexpr std::string_view kNoFieldSelectionQuestion =
    "Table used for setup of sku update was not found.  Continue without updating existing "
    "skus (only add new skus)?";
inline constexpr std::string_view kFieldSelectionToggleNote =
    "Double click selection or highlight selection and press <ENTER> to change update flag";
inline constexpr std::string_view kFieldSelectionEmptyNote =
    "NOTE:  If you select fields to update that are not being imported, the selected field "
    "will be updated with a zero for a numeric field, FALSE for a logical field, and "
    "character fields will be empty.";
/// Shown when another workstation kept the item tables locked: nothing was imported.
inline constexpr std::string_view kSkuTablesInUseText =
    "The SKU tables are in use by another user.  Nothing was imported.  Please try again "
    "later.";
/// The start of what is shown when a stock record to update stayed locked; the SKU follows.
inline constexpr std::string_view kSkuRecordInUseText =
    "Nothing was imported: this SKU is being changed by another user: ";
/// The start of what is shown when the SQL server would not read or take a row of the
/// import; the SKU follows.
inline constexpr std::string_view kSkuServerRefusedText =
    "Nothing was imported: the server did not take SKU ";
/// Shown when the SQL server would not begin or commit the import's transaction.
inline constexpr std::string_view kSkuServerNotTakenText =
    "Nothing was imported: the server did not take the import.";
inline constexpr const char* kFieldSelectionTable = "sku_update_field_selection";

/// One column of the review list: its caption and the `sku_import_temp` field it shows.
struct SkuReviewColumn {
    std::string_view caption;
    std::string_view field;
};
/// The review list's columns, in their order.
inline constexpr std::array<SkuReviewColumn, 17> kSkuReviewColumns = {{
    {"Selected?", "selected"},
    {"Sku", "sku"},
    {"Item", "item"},
    {"Description", "defaultdsc"},
    {"Price", "unlist"},
    {"Cost", "uncost"},
    {"Inventory", "onhand"},
    {"Taxable?", "taxable"},
    {"Upc", "upc"},
    {"Department", "dept"},
    {"On order", "onorder"},
    {"location", "itemlots"},
    {"Vendor", "vendor"},
    {"Vendornum", "vendornum"},
    {"Drop Ship?", "dropship"},
    {"Ship Alone?", "shipalone"},
    {"Weight", "sku_weight"},
}};

// --- the import's write ---------------------------------------------------------------------

/// How writeImportedSkus treats the rows.
struct SkuImportOptions {
    /// Existing stock records get `updateFields` and `lastupdate`; otherwise they are left.
    bool updateExisting = false;
    /// Fields of `skumast` (any case) an existing record takes; `sku`, `lastupdate` and
    /// `reserved` are never written from a file and are passed over.
    std::vector<std::string> updateFields;
    platform::Date today;
    /// Called with each selected row's position before it is taken (tests inject faults).
    std::function<void(size_t row)> beforeRow;
};

/// What an import did: stock records added, catalog items added, existing SKUs met.
struct SkuImportCounts {
    int64_t added = 0;
    int64_t aliases = 0;
    int64_t existing = 0;
};

/// Writes the selected rows of `rows` (records of the `sku_import_temp` layout, in file
/// order) into the stock records `skumast` and the catalog items `skus` of one database, in
/// one write transaction that no other writer of the two tables shares, the existence of
/// each SKU and item looked up inside it: a SKU without a stock record adds one (`active`,
/// `reserved` 0), an existing one is updated on the chosen fields when asked, and an item
/// without a catalog item adds one (an empty item is the SKU). The stock records to update
/// are locked first, with bounded retries. True with `counts`; false with `error` and
/// nothing written when a selected row has no SKU ("Line N: the SKU is empty"), the tables
/// or a record stayed locked, or the store refused a row.
/// Whatever `beforeRow` throws goes on to the caller with nothing written.
[[nodiscard]] bool writeImportedSkus(platform::Table& skumast, platform::Table& skus,
                                     const std::vector<platform::Record>& rows,
                                     const SkuImportOptions& options, SkuImportCounts& counts,
                                     std::string& error);

/// writeImportedSkus for SQL mode: the same steps on the server's `skumast` and `skus`
/// through the work tables `SKU` and `SKUS_SKU`, in one server transaction that holds both
/// tables from before the first lookup (HeldServerWrites::holdItemTables). After a commit
/// the session's local copies are fetched again. False with `error` and nothing written
/// (the server and the local copies as they were, the work tables closed) when a selected
/// row has no SKU, the tables stayed held by another session (kSkuTablesInUseText), the
/// server refused a row (kSkuServerRefusedText with its SKU) or the transaction
/// (kSkuServerNotTakenText). Whatever `beforeRow` throws goes on to the caller with nothing
/// written.
[[nodiscard]] bool writeImportedSkusOnServer(core::Session& session,
                                             const std::vector<platform::Record>& rows,
                                             const SkuImportOptions& options,
                                             SkuImportCounts& counts, std::string& error);

/// The information text at the end of an import.
[[nodiscard]] std::string skuImportCompletedText(const SkuImportCounts& counts, bool updated);

// --- the field selection --------------------------------------------------------------------

/// True when the data set's `sku_update_field_selection` holds its rows (a table made empty
/// when the data set was opened has not been set up).
[[nodiscard]] bool fieldSelectionBuilt(core::Session& session);
/// The fields chosen in `sku_update_field_selection`, in lower case; empty when it is not
/// built.
[[nodiscard]] std::vector<std::string> chosenUpdateFields(core::Session& session);
/// Fills an empty selection table: one row per stock-record field in the record's order,
/// without SKU, LASTUPDATE and RESERVED, every row "No" except DEFAULTDSC, UNCOST and DEPT
/// for client 68.
void buildFieldSelection(platform::Table& selection, int clientCode);

/// The screen "sku_add_update_field_selection" ("Field Selection for Update") over the
/// selection table, which its opener holds locked while it is shown. The rows in field-name
/// order; every change is written to the table at once.
class SkuAddUpdateFieldSelection : public platform::ScreenModel {
public:
    explicit SkuAddUpdateFieldSelection(platform::Table& selection);

    static constexpr std::string_view kFormName = "sku_add_update_field_selection";
    std::string_view formName() const override { return kFormName; }

    struct Row {
        std::string fieldName;
        bool update = false;
        int64_t recno = 0;
    };
    const std::vector<Row>& rows() const { return m_rows; }
    size_t current() const { return m_current; }
    void setCurrent(size_t row);
    /// "Yes" or "No".
    static std::string updateText(bool update) { return update ? "Yes" : "No"; }

    /// A double click or Enter on a row: its flag switched.
    void toggle(size_t row);
    void allYes() { setAll(true); }
    void allNo() { setAll(false); }
    void exit() { close(); }

private:
    void write(Row& row, bool update);
    void setAll(bool update);

    platform::Table& m_table;
    std::vector<Row> m_rows;
    size_t m_current = 0;
};

// --- the review -----------------------------------------------------------------------------

/// The screen "sku_add_update" ("SKU Import / Update") over the work table `sku_import_temp`:
/// its rows in the 17 review columns, editable; the box "Update Existing Skus"; All Yes, All
/// No, Fields to Update, Import and exit. Edits are written into the work table at once.
class SkuAddUpdate : public platform::ScreenModel {
public:
    explicit SkuAddUpdate(core::Session& session);

    static constexpr std::string_view kFormName = "sku_add_update";
    std::string_view formName() const override { return kFormName; }

    size_t rowCount() const { return m_rows.size(); }
    /// True for a column shown as a check box.
    [[nodiscard]] static bool isFlagColumn(size_t column);
    /// The text of a cell (Price and Cost as $9.99); a flag column's is "T"/"F".
    [[nodiscard]] std::string cellText(size_t row, size_t column) const;
    [[nodiscard]] bool flag(size_t row, size_t column) const;
    /// A typed cell: read as the field's kind ("$" before a price allowed). False, after a
    /// message naming what is wrong, when it is none; the cell keeps its value.
    bool setCell(size_t row, size_t column, std::string_view text);
    void setFlag(size_t row, size_t column, bool on);

    bool updateExisting() const { return m_updateExisting; }
    void setUpdateExisting(bool on) { m_updateExisting = on; }

    void allYes() { setAllSelected(true); }
    void allNo() { setAllSelected(false); }
    /// "Fields to Update": the selection table locked with one try (the in-use message when
    /// refused), built when empty, and the field selection shown.
    void fieldsToUpdate();
    /// "Import": the question about a missing selection, the write (on the server in SQL
    /// mode), the counts, and the screen closed. A refused write shows why and leaves the
    /// screen open.
    void import();
    void exit() { close(); }

private:
    void store(size_t row, std::string_view field, const platform::Value& value);
    void setAllSelected(bool on);

    core::Session& m_session;
    std::vector<platform::Record> m_rows;
    bool m_updateExisting = false;
};

/// The module `sku_add_update`: the review over `sku_import_temp` (nothing shown when the
/// work table is not open).
void sku_add_update(core::Session& session);

/// Registers `sku_add_update`.
void registerSkuAddUpdateModules(core::Modules& modules);

}  // namespace quorvane::inventory
