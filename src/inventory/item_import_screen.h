#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::inventory {

// --- the texts of the item import screen ---------------------------------------------------
inline constexpr std::string_view kItemImportHeading = "Update SKU Information";
inline constexpr std::string_view kAsciiFileOption = "Import from ASCII file";
inline constexpr std::string_view kDbfFileOption = "Import from DBF file";
inline constexpr std::string_view kInventoryFileCaption = "File to update inventory from";
inline constexpr std::string_view kSkuFileCaption = "File to import SKU's from";
inline constexpr std::string_view kUpdateInventoryStatus =
    "Update Vendor, Manufacture, list price, list cost, on hand, on order, and date expected";
inline constexpr std::string_view kCatalogFormatToolTip =
    "Dravik format from EXPORT INVENTORY module.";
inline constexpr std::string_view kSelectImportFileText =
    "Please select an import file before continuing.";
inline constexpr std::string_view kInvalidImportFolderText =
    "The import file is located in an invalid directory.  Please select again.";
inline constexpr std::string_view kUpdateInventoryQuestion = "Update Inventory?";
inline constexpr std::string_view kNoExceptionsText =
    "There are no inventory adjustments that were not processed.";
inline constexpr std::string_view kExceptionsTitle = "Inventory Adjustment Exceptions";
inline constexpr std::string_view kSelectFormatText =
    "You must select a file format for the import before continuing.";
inline constexpr std::string_view kAsciiButDbfQuestion =
    "You have chosen to import an ASCII file, but the file selected has a DBF extension.  "
    "Continue?";
inline constexpr std::string_view kDbfButNotDbfQuestion =
    "You have chosen to import a DBF file, but the file selected does not have a DBF "
    "extension.  Continue?";
/// Shown instead of the screen while another workstation has it open.
inline constexpr std::string_view kItemImportInUseText =
    "The SKU import settings are in use on another workstation.";

/// The modules the screen hands its work to.
inline constexpr std::string_view kInventoryUpdateModule = "inventory_update_from_external_file";
inline constexpr std::string_view kInventoryUpdateModule68 =
    "inventory_update_from_external_file_kbt";
inline constexpr std::string_view kSkuReviewModule = "sku_add_update";
/// The client whose files have their own layout and on-hand update.
inline constexpr int kItemImportClient = 68;

/// The working values of the item import screen, for the imports it starts to read: the
/// chosen formats, the folders of the two files, and the boxes (all cleared at each opening).
struct ItemImportState {
    std::string invSel;
    std::string impSel;
    std::string invfiledir;
    std::string skufiledir;
    bool updateexpectdate = false;
    bool vl_use_catsku_format = false;
    bool lremovedescriptor1 = false;
    bool lremovedescriptor2 = false;
};

/// The item import screen "stsskus" ("Update SKU Information") over the one row of
/// `sku_import_cfg`, which the launcher holds exclusively while the screen is open. The
/// formats and file names are stored in that row as soon as they are chosen.
class Stsskus : public platform::ScreenModel {
public:
    explicit Stsskus(core::Session& session);

    static constexpr std::string_view kFormName = "stsskus";
    std::string_view formName() const override { return kFormName; }

    const ItemImportState& state() const;
    const std::string& invFile() const { return m_invFile; }
    const std::string& skuFile() const { return m_skuFile; }
    /// The SKU section's "Remove Field Descriptor line" box can be ticked while the text
    /// option is chosen.
    bool removeDescriptor2Enabled() const;

    /// Choosing an option ("Import from ASCII file" / "Import from DBF file"), stored at once;
    /// the table option clears the SKU section's header box.
    void setInvSel(std::string_view option);
    void setImpSel(std::string_view option);
    void setUpdateExpectDate(bool on);
    void setUseCatalogFormat(bool on);
    void setRemoveDescriptor2(bool on);

    /// "Get File" of each section: the chosen path (empty when cancelled) stored at once.
    void getInventoryFile();
    void getSkuFile();
    /// "Update Inventory": the checks, the question, then the on-hand update by name.
    void updateInventory();
    /// "Browse Exceptions": the exceptions read-only, or the message that there are none.
    void browseExceptions();
    /// "Import SKUs": reads and checks the whole file into `sku_import_temp`; a refused file
    /// shows why and leaves the work table as it was. On success the screen closes and the
    /// review screen runs by name.
    void importSkus();
    void exit() { close(); }
    /// A Help item of the general bar: its module by name.
    void help(std::string_view module);

    /// The review runs once the screen has closed (importSkus set it).
    bool reviewPending() const { return m_reviewPending; }

private:
    void store(std::string_view field, const std::string& value);
    std::string chooseFile(std::string_view caption, const std::string& folder, bool table);
    bool checkFile(const std::string& file);

    core::Session& m_session;
    std::string m_invFile;
    std::string m_skuFile;
    bool m_reviewPending = false;
};

/// The read-only grid "invadj_import_exceptions_browse" ("Inventory Adjustment
/// Exceptions"): every row of `invadj_import_exceptions` as text, or those whose `entdate`
/// is `entdate` when one is given, standing on the last.
class InvadjExceptionsBrowse : public platform::ScreenModel {
public:
    explicit InvadjExceptionsBrowse(core::Session& session, platform::Date entdate = {});

    static constexpr std::string_view kFormName = "invadj_import_exceptions_browse";
    std::string_view formName() const override { return kFormName; }

    const std::vector<std::string>& fields() const { return m_fields; }
    size_t rowCount() const { return m_rows.size(); }
    const std::string& cell(size_t row, size_t column) const { return m_rows[row][column]; }
    /// The row shown current (the last; 0 when empty).
    size_t currentRow() const { return m_rows.empty() ? 0 : m_rows.size() - 1; }
    void exit() { close(); }

private:
    std::vector<std::string> m_fields;
    std::vector<std::vector<std::string>> m_rows;
};

/// The launcher "stsskus": the working values to their starting values, `sku_import_cfg`
/// held exclusively (a blank row added when it has none) and the screen shown; the table
/// let go when it closes. While another workstation holds the table: the in-use message
/// and no screen. Returns false then.
[[nodiscard]] bool stsskus(core::Session& session);

/// Registers the launcher `stsskus`.
void registerItemImportModules(core::Modules& modules);

}  // namespace quorvane::inventory
