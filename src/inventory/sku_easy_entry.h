#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "inventory/sku_master.h"
#include "inventory/sku_pictures.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::inventory {

// --- the texts of the easy-entry screen ----------------------------------------------------
inline constexpr std::string_view kSkuEasyHeading = "Add SKU (Item)";
inline constexpr std::string_view kSkuEasySection = " Inventory Information: ";
inline constexpr std::string_view kSkuEasyStatusText = "Close screen.";
inline constexpr std::string_view kSkuEasyCancelQuestion = "Cancel Changes?";
inline constexpr std::string_view kImageAddCaption = "Add";
inline constexpr std::string_view kImageViewCaption = "View/Edit";
/// The texts of the SET box's kit rule are the master screen's (kKitNoComponentsText,
/// kKitHasComponentsText).

enum class SkuEasyMode { Add, Edit };

/// The boxes of the easy-entry screen that take typed text, by the field they fill (`il_lot`
/// is the bin location of the SKU's `itemlots` row).
inline constexpr std::string_view kSkuEasyTextFields[] = {
    "sku",       "defaultdsc", "surcharge",  "unlist",    "uncost",   "il_lot",
    "vendornum", "onhand",     "weight_lbs", "weight_oz", "ship_cost", "itemnotes"};
/// Its check boxes, by field.
inline constexpr std::string_view kSkuEasyFlags[] = {
    "nonmerch", "active",   "taxable",  "giftctflag", "setsku",
    "setonly",  "chgship",  "dropship", "shipalone",  "shipsku"};

/// The easy-entry screen `sku_easy_entry` ("Add SKU (Item)") of the setup wizard and of the
/// order form: one page over a working copy of a `skumast` record, its bin location and its
/// department. Add mode starts with the add defaults and the SKU code the caller proposes;
/// edit mode with the SKU of the session's current `skumast` record, read again from the
/// store. Nothing is written before Save, which stores the SKU by the save of the master SKU
/// screen without its list row and its notice; the on-hand count typed here is stored on an
/// add only. Text past a box's width or limit is refused as typed.
class SkuEasyEntry : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "sku_easy_entry";
    std::string_view formName() const override { return kFormName; }

    /// `proposedSku`: the code an add starts with (upper case, trimmed; ignored in edit mode;
    /// a code longer than a SKU holds is not proposed, never cut).
    SkuEasyEntry(core::Session& session, SkuEasyMode mode, std::string_view proposedSku = {});

    SkuEasyMode mode() const { return m_mode; }
    /// False in edit mode, where the SKU code is fixed.
    bool skuEditable() const { return m_mode == SkuEasyMode::Add; }

    /// What a box of kSkuEasyTextFields shows.
    std::string text(std::string_view field) const;
    /// The characters a box takes (its field's width, or the digits and point of its limit).
    int width(std::string_view field) const;
    /// Typing into a box: false, the box unchanged, for text it does not take (past the
    /// width, a number past its limit or not a number, the SKU code in edit mode).
    bool setText(std::string_view field, std::string_view typed);
    /// Leaving "Master SKU:": the code is kept trimmed, and the POS SKU takes it when the POS
    /// SKU is empty or in add mode.
    void leaveSku();

    /// The department list's descriptions, in its order.
    std::vector<std::string> departmentNames() const;
    /// The row chosen (0-based); nullopt when none is (an edited SKU whose department is not
    /// in the list).
    std::optional<size_t> departmentRow() const;
    void chooseDepartment(size_t row);

    bool flag(std::string_view field) const;
    /// A click on a check box of kSkuEasyFlags. "Non Merchandise?" disables the Inventory box
    /// when ticked and enables it when unticked (only a click does: a SKU that opens flagged
    /// keeps the box enabled); "SET (Parent) SKU?" follows the kit rule of the master screen.
    void clickFlag(std::string_view field, bool ticked);
    /// Whether the Inventory box (`onhand`) takes typing.
    bool inventoryEnabled() const { return m_inventoryEnabled; }

    /// The file-name part of the picture path, as the Image box shows it.
    std::string imageFileName() const;
    /// "View/Edit" when the SKU had a picture when the screen opened, "Add" otherwise.
    std::string_view imageButtonCaption() const;
    /// The Image button: without a picture, asks kNoImageQuestion and on yes offers the
    /// bitmap files; a chosen name with an extension becomes the picture path; with a path,
    /// the picture window shows it and may change or clear it. A path longer than `image`
    /// holds is refused with kImagePathTooLongText (never cut), the picture kept as it was.
    void image();
    /// "Edit" beside the item notes: the pop-up notes editor `cstnotes` on the notes; the
    /// edited text is taken back.
    void editNotes();

    /// Save: the save of the master SKU screen (saveSkuMaster) without the SKU list's row and
    /// without the notice: its checks and messages, then the master (the typed on-hand count
    /// on an add only; an edit keeps the stored stock counters), its alias item or catalog
    /// descriptions and its bin location in one transaction. Only the locks the save takes
    /// are released, so a customer the order form keeps locked stays locked. True and the
    /// screen closed when saved; false with the screen open when refused.
    bool save();
    /// After a refused save: the box the cursor goes to.
    SkuSaveFocus focus() const { return m_edit.focus; }
    /// Cancel: asks kSkuEasyCancelQuestion; yes closes without writing.
    void cancel();
    /// True once a Save stored the SKU.
    bool saved() const { return m_saved; }

    /// The working copy of the `skumast` record.
    const platform::Record& copy() const { return m_edit.master; }

private:
    void loadEdited();

    core::Session& m_session;
    SkuEasyMode m_mode;
    SkuMasterEdit m_edit;
    /// What the number boxes show as typed, by field.
    std::map<std::string, std::string, std::less<>> m_typed;
    bool m_inventoryEnabled = true;
    bool m_hadPicture = false;
    bool m_saved = false;
};

/// Shows the easy-entry screen modally and returns when it closes. In edit mode the SKU is
/// the session's current `skumast` record. True when the SKU was saved.
bool sku_easy_entry(core::Session& session, SkuEasyMode mode, std::string_view proposedSku = {});

/// Registers the module "sku_easy_entry": the mode ("ADD" or "EDIT"; "ADD" when missing) and,
/// for an add, the SKU code proposed (the item number keyed on the order form).
void registerSkuEasyEntryModules(core::Modules& modules);

}  // namespace quorvane::inventory
