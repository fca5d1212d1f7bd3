#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::marketing {

// --- the texts of the add-SKUs screen -------------------------------------------------------
inline constexpr std::string_view kAddSkusHeading = "SKUs used in this catalog";
inline constexpr std::string_view kAddSkusAvailableLabel = "SKU's Available";
inline constexpr std::string_view kAddSkusInCatalogLabel = "SKU's in this catalog";
inline constexpr std::string_view kAddSkusCatalogLabel = "Catalog:";
/// The description of a size/colour root whose group `size_color_groups` lacks.
inline constexpr std::string_view kRootSkuDescription = "Size / Color Root Sku";
inline constexpr std::string_view kSavingChangesNotice = " Saving Changes ... ";
inline constexpr std::string_view kExitWithoutSavingQuestion = " Exit without saving changes";
inline constexpr std::string_view kImportFileDialogTitle = "Select import file to create catalog";
inline constexpr std::string_view kItemsAlreadyDefinedText =
    "Items have already been defined for this catalog.  To re-import the catalog, remove the "
    "existing items.";
/// Shown for a chosen file whose path `importfile` cannot hold whole: nothing is stored.
inline constexpr std::string_view kImportPathTooLongText =
    "The path of the chosen file is too long to be kept for the catalog. Please choose a file "
    "in a shorter folder.";
/// Shown when the catalog stays locked by another workstation for a Get File.
inline constexpr std::string_view kCatalogInUseText =
    "This catalog is being changed at another workstation. Please try again.";
/// Shown when another workstation keeps the catalog items in a write for every try of OK,
/// or holds one of its rows: nothing was stored.
inline constexpr std::string_view kAddSkusBusyText =
    "The catalog items are being changed at another workstation. Nothing was saved; please try "
    "again.";
/// The module a catalog import runs, with the path as its one argument.
inline constexpr std::string_view kImportCatalogModule = "ImportCatalog";

/// A line of one of the two lists: the entry's row in its work table, its item and
/// `descline`.
struct AddSkuEntry {
    int64_t recno = 0;
    std::string item;
    std::string line;

    friend bool operator==(const AddSkuEntry&, const AddSkuEntry&) = default;
};

/// Builds the screen's two work tables in the session's work areas `allitems` and
/// `useditem` (replacing tables open there). `allitems`: every item of `skus` whose stock
/// record has no size/colour root, with its `desc`, and one entry for each distinct root of
/// the stock records (`item` and `sc_rootsku` the root, the group's `sc_rootdsc` or "Size /
/// Color Root Sku"); an empty item is left out, and an item given twice comes once.
/// `useditem`: one entry for each live `catgskus` row of the catalog; a group row (an empty
/// `item`, or a `sc_rootsku`) under its root with the group's description, any other under
/// its item with the item's description (blank when `skus` lacks it). The `allitems`
/// entries of items in the catalog are hidden (`l_filter` true).
void buildAddSkuTables(core::Session& session, int64_t catnum);

/// The add-SKUs screen "ctskuadd": the items available (`allitems` entries whose `l_filter`
/// is false) and the catalog's items (`useditem`), both in item order, for the catalog of
/// the catalog screens' working copy; the import file of the catalog with Get File and
/// Import. The work tables stay in the session's work areas while the screen lives.
class CatalogAddSkus : public platform::ScreenModel {
public:
    /// Builds the work tables for the working copy's catalog and reads the two lists.
    explicit CatalogAddSkus(core::Session& session);
    ~CatalogAddSkus() override;
    CatalogAddSkus(const CatalogAddSkus&) = delete;
    CatalogAddSkus& operator=(const CatalogAddSkus&) = delete;

    static constexpr std::string_view kFormName = "ctskuadd";
    std::string_view formName() const override { return kFormName; }

    int64_t catalogNumber() const { return m_catnum; }
    const std::string& catalogTitle() const { return m_title; }
    /// The import file box: `importfile` of the working copy.
    const std::string& importFile() const { return m_importFile; }

    const std::vector<AddSkuEntry>& available() const { return m_available; }
    const std::vector<AddSkuEntry>& used() const { return m_used; }
    /// The highlighted line of each list; -1 when it is empty.
    int availableCurrent() const { return m_availableCurrent; }
    int usedCurrent() const { return m_usedCurrent; }
    void setAvailableCurrent(int row);
    void setUsedCurrent(int row);

    /// The available list and "Add SKU- >" are disabled when the list was empty on opening,
    /// until an entry is removed. "<- Remove SKU" and "<- Remove all" are disabled while the
    /// catalog's list is empty; the first entry moved into an empty list enables "<- Remove
    /// SKU", the second "<- Remove all".
    bool availableEnabled() const { return m_addEnabled; }
    bool addEnabled() const { return m_addEnabled; }
    bool removeEnabled() const { return m_removeEnabled; }
    bool removeAllEnabled() const { return m_removeAllEnabled; }

    /// "Add SKU- >": the highlighted available entry moves to the catalog's list (hidden in
    /// `allitems`, appended to `useditem`); the available highlight stays at its place, or
    /// on the last entry. Nothing while disabled or with nothing highlighted.
    void add();
    /// Choosing an available line (double click or Enter): highlights it and adds it.
    void chooseAvailable(int row);
    /// "<- Remove SKU": the highlighted entry leaves `useditem` and the `allitems` entries
    /// of its item are shown again; an item `allitems` lacks (imported, or gone from
    /// `skus`) gets an entry there, so it can be added back.
    void remove();
    /// Choosing a line of the catalog's list: highlights it and removes it.
    void chooseUsed(int row);
    /// "<- Remove all": every `l_filter` cleared and `useditem` emptied.
    void removeAll();

    /// "Get File": the file dialog; a chosen path is written at once into `importfile` of the
    /// stored catalog (that field alone) and of the working copy. True when one was stored.
    bool getFile();
    /// "Import": refused with its message while the catalog's list has entries; otherwise Get
    /// File first when no file is set (nothing more when none is chosen), then the module
    /// "ImportCatalog" with the path, and both lists are read again from the work tables.
    void importItems();
    /// "OK": under " Saving Changes ... ", in one serial write of `catgskus`: the catalog's
    /// live rows whose item is not on the list are deleted; kept rows are not touched; an
    /// item of the list without a live row gets back the newest deleted row of the catalog
    /// and item with all its columns, or else a new row (catalog, item, `sc_rootsku`). Then
    /// closes, `addSkusCancelled` false. A write refused by another workstation stores
    /// nothing, says so and leaves the screen open. Without a working copy it only closes.
    /// True when stored.
    bool ok();
    /// "Cancel": asks " Exit without saving changes"; Yes closes with `addSkusCancelled` set.
    void cancel();

private:
    void reload();
    void afterRemoval();

    core::Session& m_session;
    int64_t m_catnum = 0;
    std::string m_title;
    std::string m_importFile;
    std::vector<AddSkuEntry> m_available;
    std::vector<AddSkuEntry> m_used;
    int m_availableCurrent = -1;
    int m_usedCurrent = -1;
    bool m_addEnabled = false;
    bool m_removeEnabled = false;
    bool m_removeAllEnabled = false;
};

/// The launcher `ctskuadd`: the screen shown modally for the working copy's catalog.
/// `addSkusCancelled` tells the caller afterwards whether it was left without OK.
void ctskuadd(core::Session& session);

/// Registers "ctskuadd" (no argument).
void registerCatalogAddSkusModules(core::Modules& modules);

}  // namespace quorvane::marketing
