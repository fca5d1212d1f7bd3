#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::inventory {

// --- the texts of the size and colour screens ---------------------------------------------
inline constexpr std::string_view kSizeColorSetupTitle = "Size / Color Matrix Setup";
inline constexpr std::string_view kSizeColorSetupHeading = "Size / Color Groups";
inline constexpr std::string_view kSizeColorRootTitle = "Size / Color Matrix Default Settings";
inline constexpr std::string_view kSizeColorSkuAddHeading = "Size / Colors SKU additions";
inline constexpr std::string_view kChildrenReviewTitle = "Size / Color Child SKU Add";
inline constexpr std::string_view kChildrenReviewHeading = "Size / Color SKU's to Add";
inline constexpr std::string_view kEmptyRootText =
    "You cannot add size and color SKU's with an empty root SKU. ";
inline constexpr std::string_view kUpdateAllQuestion = "Update all SKU's in this group?";
inline constexpr std::string_view kUpdateAbortedText = "Aborted.";
inline constexpr std::string_view kUpdateDoneText = "Update done.";
/// Heads the child SKUs that do not fit a stock record's SKU; one SKU a line follows.
inline constexpr std::string_view kChildTooLongText =
    "These SKU's are longer than 18 characters and were not added:";
/// Heads the children whose tables stayed in use at another workstation; one SKU a line.
inline constexpr std::string_view kChildBusyText =
    "These SKU's could not be added while the SKU tables were in use at another workstation:";
/// Shown when a group row could not be written (gone, or locked at another workstation).
inline constexpr std::string_view kGroupNotSavedText =
    "The group could not be saved. Please try again.";
/// Follows "Update done." when some children stayed locked; one SKU a line follows.
inline constexpr std::string_view kUpdateLockedText =
    "These SKU's were in use at another workstation and were not updated:";

/// The longest root SKU, SKU extension, size or colour code as typed.
inline constexpr size_t kRootSkuWidth = 7;
inline constexpr size_t kExtensionWidth = 10;
/// The longest size or colour name, and a root description.
inline constexpr size_t kSizeColorNameWidth = 50;

/// One group row of `size_color_groups`: the defaults its children take.
struct SizeColorGroup {
    int64_t recno = 0;  // the stored row; 0 for a group not written yet
    std::string rootSku;
    std::string rootDesc;
    platform::Decimal unitList;
    platform::Decimal unitCost;
    int64_t defaultQty = 1;
    std::string itLot;
    int64_t safetyStock = 0;
    int64_t vendorNum = 0;
    bool editPrice = false;
    bool active = true;
    bool taxable = true;
    bool chargeShipping = true;
    bool nla = false;
};

/// One row of the shared size list `sc_sizes` or colour list `sc_colors`.
struct SizeColorEntry {
    int64_t recno = 0;
    std::string name;  // `size` / `color`
    std::string code;  // `size_sku` / `color_sku`
    bool include = false;
};

/// One combination of the review: the group's defaults, the size and the colour, and what
/// the child is made from (each of them editable before the children are made).
struct ChildCombination {
    SizeColorGroup group;
    SizeColorEntry size;
    SizeColorEntry color;
    std::string ext;   // `sc_ext`: size code "/" colour code, at most 10 characters
    std::string desc;  // `sc_desc`: size name "/" colour name
    bool add = true;
};

/// One existing child, as the group screen lists it.
struct ChildStockRow {
    std::string sku;
    std::string ext;
    std::string defaultdsc;
    platform::Decimal unlist;
    int64_t onhand = 0;
    int64_t reserved = 0;
    bool taxable = false;
    bool active = false;
    std::string upc;
    platform::Decimal uncost;
    int64_t onorder = 0;
    std::string itLot;
};

/// The SKU extension of a size and colour: trimmed size code, "/", trimmed colour code,
/// cut to its first 10 characters.
[[nodiscard]] std::string childExtension(std::string_view sizeCode, std::string_view colorCode);
/// A child SKU: the root without trailing blanks, " [", the extension without blanks, "]",
/// in upper case. It may be longer than a SKU can be (see childrenAdd).
[[nodiscard]] std::string childSku(std::string_view rootSku, std::string_view extension);
/// A child's description: the root description without trailing blanks, "-", the
/// description or code extension.
[[nodiscard]] std::string childDescription(std::string_view rootDesc, std::string_view extension);

/// The group rows in root-SKU order.
[[nodiscard]] std::vector<SizeColorGroup> sizeColorGroups(core::Session& session);
/// Writes a group: a new row for recno 0 (its number is set), otherwise that row. False
/// when the table could not be opened or the row is gone.
[[nodiscard]] bool saveSizeColorGroup(core::Session& session, SizeColorGroup& group);

/// The shared size list (`sizes` true) or colour list, in natural order.
[[nodiscard]] std::vector<SizeColorEntry> sizeColorEntries(core::Session& session, bool sizes);

/// The stock records whose root SKU is `rootSku` (both in upper case), in SKU order; in SQL
/// mode from the session's copy of `skumast`.
[[nodiscard]] std::vector<ChildStockRow> childrenOf(core::Session& session,
                                                    std::string_view rootSku);

/// The combinations still to make for a root SKU: every stored group of that root with
/// every included size and every included colour, one row per pair of names, sorted by
/// the names, less those whose child SKU is a stock record already. Every row is ticked.
[[nodiscard]] std::vector<ChildCombination> childrenToAdd(core::Session& session,
                                                          std::string_view rootSku);

/// What childrenAdd did, by child SKU.
struct ChildrenAdded {
    std::vector<std::string> added;    // stock record made (its item too, when missing)
    int duplicates = 0;                // stock record there already: only its item made
    std::vector<std::string> tooLong;  // longer than a SKU: nothing made
    std::vector<std::string> busy;     // tables in use elsewhere: nothing made
};

/// Makes the child of each ticked combination, in order: its stock record (department and
/// sales department "MISC", the group's safety stock in `safestk`, no vendor) unless one
/// has its SKU, then its catalog item (item and SKU the child SKU, active) unless one has
/// that item number. In table mode the checks and both appends of one child are one
/// serial write of `skumast` and `skus`: both land or neither. A child SKU longer than 18
/// characters is never cut: nothing is made for it. Shows no message of its own.
[[nodiscard]] ChildrenAdded childrenAdd(core::Session& session,
                                        const std::vector<ChildCombination>& rows);

/// What updateAllChildren did, by child SKU.
struct ChildrenUpdated {
    std::vector<std::string> updated;
    std::vector<std::string> locked;  // held elsewhere (or not one record): left unchanged
};

/// Writes the group's values into every child of its root through the work table `SKU`
/// (forced): the description from the root description and the child's code extension,
/// the flags, price, cost, location, safety stock (`safestk`) and vendor. Catalog items
/// are not changed. Shows no message of its own.
[[nodiscard]] ChildrenUpdated updateAllChildren(core::Session& session,
                                                const SizeColorGroup& group);

/// "Size / Color Matrix Setup": the group rows, Add, Edit (also a double-click) and exit;
/// the list is read again on return from the group screen.
class SizeColorGroupSetup : public platform::ScreenModel {
public:
    explicit SizeColorGroupSetup(core::Session& session);

    static constexpr std::string_view kFormName = "size_color_group_setup";
    std::string_view formName() const override { return kFormName; }

    const std::vector<SizeColorGroup>& groups() const { return m_groups; }
    size_t selected() const { return m_selected; }
    void select(size_t row) { m_selected = row; }

    /// Add: the group screen in mode "ADD" on a blank group.
    void add();
    /// Edit: the group screen in mode "EDIT" on the highlighted group; nothing when none.
    void edit();
    void exit() { close(); }

private:
    void reload();

    core::Session& m_session;
    std::vector<SizeColorGroup> m_groups;
    size_t m_selected = 0;
};

enum class GroupMode { Add, Edit };

/// "Size / Color Matrix Default Settings": one group's defaults, its existing children,
/// "Update All SKU's in this group", "Add Size/Color SKU's", Save and Cancel.
class SizeColorMatrixRoot : public platform::ScreenModel {
public:
    SizeColorMatrixRoot(core::Session& session, GroupMode mode, SizeColorGroup group = {});

    static constexpr std::string_view kFormName = "size_color_matrix_root";
    std::string_view formName() const override { return kFormName; }

    GroupMode mode() const { return m_mode; }
    /// The root SKU is read-only when the screen opened in mode "EDIT".
    bool rootSkuEditable() const { return m_rootEditable; }
    const SizeColorGroup& group() const { return m_group; }
    const std::vector<ChildStockRow>& children() const { return m_children; }

    /// Typing; false, the value unchanged, for what the field does not take.
    bool setRootSku(std::string_view typed);  // up to 7 characters, upper case
    bool setRootDesc(std::string_view typed);
    bool setUnitList(platform::Decimal price);  // 0 to 9999.99
    bool setUnitCost(platform::Decimal cost);
    bool setDefaultQty(int64_t quantity);  // up to two digits
    bool setItLot(std::string_view typed);
    bool setSafetyStock(int64_t units);  // up to 4 digits
    bool setVendorNum(int64_t vendor);   // up to 6 digits
    void setEditPrice(bool on) { m_group.editPrice = on; }
    void setActive(bool on) { m_group.active = on; }
    void setTaxable(bool on) { m_group.taxable = on; }
    void setChargeShipping(bool on) { m_group.chargeShipping = on; }

    /// Save: writes the group (a new row in "ADD", the row opened in "EDIT") and closes;
    /// kGroupNotSavedText, the screen open, when it could not be written.
    void save();
    void cancel() { close(); }
    /// "Add Size/Color SKU's": refused with kEmptyRootText for an empty root; otherwise
    /// saves the group (mode "ADD" turns into "EDIT"), opens `size_color_sku_add` and
    /// rebuilds the children list on return.
    void addChildren();
    /// "Update All SKU's in this group": asks kUpdateAllQuestion; No shows "Aborted." for
    /// 3 seconds. Yes writes the values on screen into every child (updateAllChildren),
    /// rebuilds the list and shows "Update done.", followed by the children that were
    /// locked elsewhere. The group row is not saved.
    void updateAll();

private:
    void reloadChildren();

    core::Session& m_session;
    GroupMode m_mode;
    bool m_rootEditable = true;
    SizeColorGroup m_group;
    std::vector<ChildStockRow> m_children;
};

/// "Size / Colors SKU additions": the shared size and colour lists, edited in place, and
/// "Add Sku's ", which opens the review and closes this screen after it.
class SizeColorSkuAdd : public platform::ScreenModel {
public:
    SizeColorSkuAdd(core::Session& session, SizeColorGroup group);

    static constexpr std::string_view kFormName = "size_color_sku_add";
    std::string_view formName() const override { return kFormName; }

    const SizeColorGroup& group() const { return m_group; }
    /// The list of sizes (`sizes` true) or of colours, as stored now.
    const std::vector<SizeColorEntry>& entries(bool sizes) const {
        return m_entries[sizes ? 0 : 1];
    }
    size_t selected(bool sizes) const { return m_selected[sizes ? 0 : 1]; }
    void select(bool sizes, size_t row) { m_selected[sizes ? 0 : 1] = row; }

    /// "Add": a blank row at the end of the list, highlighted.
    void addEntry(bool sizes);
    /// "Del": deletes the highlighted row.
    void deleteEntry(bool sizes);
    /// Edits of a cell, written into the list at once; false for a name over 50 or a code
    /// over 10 characters, or a row that is gone.
    bool setName(bool sizes, size_t row, std::string_view typed);
    bool setCode(bool sizes, size_t row, std::string_view typed);
    bool setInclude(bool sizes, size_t row, bool include);

    /// "Add Sku's ": the review of the group's root; this screen closes after it.
    void addSkus();
    void exit() { close(); }

private:
    bool write(bool sizes, size_t row, const char* field, const std::string& value, bool flag);
    void reload(bool sizes);

    core::Session& m_session;
    SizeColorGroup m_group;
    std::vector<SizeColorEntry> m_entries[2];
    size_t m_selected[2] = {0, 0};
};

/// "Size / Color Child SKU Add": the combinations to make, every cell editable, "Add SKU's "
/// and cancel.
class ScChildrenAddReview : public platform::ScreenModel {
public:
    ScChildrenAddReview(core::Session& session, std::string rootSku);

    static constexpr std::string_view kFormName = "sc_children_add_review";
    std::string_view formName() const override { return kFormName; }

    const std::vector<ChildCombination>& rows() const { return m_rows; }
    size_t selected() const { return m_selected; }
    void select(size_t row) { m_selected = row; }

    /// Edits of one row's cells; false (nothing changed) for a row past the end or a value
    /// the column does not take (an extension over 10 characters, a price outside 0 to
    /// 9999.99, a safety stock over 4 digits).
    bool setAdd(size_t row, bool add);
    bool setExt(size_t row, std::string_view typed);
    bool setDesc(size_t row, std::string_view typed);
    bool setSizeName(size_t row, std::string_view typed);
    bool setColorName(size_t row, std::string_view typed);
    bool setPrice(size_t row, platform::Decimal price);
    bool setUnitCost(size_t row, platform::Decimal cost);
    bool setSafetyStock(size_t row, int64_t units);
    bool setChargeShipping(size_t row, bool on);
    bool setActive(size_t row, bool on);
    bool setTaxable(size_t row, bool on);
    bool setLocation(size_t row, std::string_view typed);

    /// "Add SKU's ": makes the ticked children (childrenAdd) and closes. Child SKUs longer
    /// than 18 characters, and children whose tables stayed in use elsewhere, are listed
    /// in a message first.
    void addSkus();
    void cancel() { close(); }
    /// What the last addSkus did.
    const ChildrenAdded& result() const { return m_result; }

private:
    core::Session& m_session;
    std::vector<ChildCombination> m_rows;
    size_t m_selected = 0;
    ChildrenAdded m_result;
};

/// The launcher of the group list (module `size_color_group_setup`).
void size_color_group_setup(core::Session& session);

/// Registers "size_color_group_setup".
void registerSizeColourModules(core::Modules& modules);

}  // namespace quorvane::inventory
