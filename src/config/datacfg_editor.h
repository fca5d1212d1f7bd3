#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings_copy.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/table_grid.h"
#include "platform/ui/screens.h"

namespace quorvane::config {

/// The data-set settings editor's texts.
inline constexpr const char* kDatacfgHeading = "Data Set Configuration Table";
inline constexpr const char* kDatacfgSubheading =
    "This form allows you to edit the configuration of the current data set.";
inline constexpr const char* kDatacfgSaveCaption = "Save and Exit";
inline constexpr const char* kDatacfgCancelCaption = "Cancel and Exit";
inline constexpr const char* kDatacfgBrowseCaption = "Browse";
inline constexpr const char* kDatacfgBrowseTooltip = "Browse entire table";
inline constexpr const char* kDatacfgSaveQuestion = "Save Changes?";
inline constexpr const char* kDatacfgCancelQuestion = "Cancel Changes?";
inline constexpr const char* kCopyToShippingCaption = "Copy to Shipping Address";
inline constexpr const char* kCopyToBillingCaption = "Copy to Billing Address";
inline constexpr const char* kNoShippingCalculationNotice =
    "If this is left as zero, shipping will not be calculated on orders.";

/// The kinds of control on the editor's pages.
enum class DatacfgControl {
    Heading,        // a caption over a group of controls
    Label,          // a caption without a field
    Text,           // a text box over a text field
    Number,         // a text box over a numeric field with an input mask
    Check,          // a check box over a logical field
    Memo,           // an edit box over a memo field
    Folder,         // a text box with a button that opens the folder picker
    FolderDisplay,  // the field shown only, with a button that opens the folder picker
    CaseChoice,     // the drop-down of `caddrcase`
    SlipType,       // the option group of `pckslptype`
    CopyButtons,    // "Copy to Shipping Address" and "Copy to Billing Address"
};

/// One control of a page, in page order.
struct DatacfgItem {
    std::string_view page;  // the page's caption
    DatacfgControl control;
    std::string_view field;  // "" for headings, labels and the copy buttons
    std::string_view caption;
    std::string_view tooltip = {};
    /// Number: the largest value the mask takes ("9999.99"); its decimals are the mask's.
    /// Folder and FolderDisplay: the caption of the button.
    std::string_view extra = {};
    /// Folder and FolderDisplay: the folder picker's prompt.
    std::string_view prompt = {};
};

/// A page of the editor: caption and tooltip.
struct DatacfgPage {
    std::string_view caption;
    std::string_view tooltip;
};

/// The eight pages, in order.
extern const std::array<DatacfgPage, 8> kDatacfgPages;
/// Every control of every page, in page order.
extern const std::vector<DatacfgItem> kDatacfgItems;

/// The fields "Copy to Shipping Address" copies, billing first, shipping second; the other
/// button copies them the other way. E-mail and customer-service telephone are never copied.
extern const std::array<std::pair<std::string_view, std::string_view>, 8> kAddressCopyFields;

/// The drop-down of `caddrcase`: what it shows and what it stores, in list order.
extern const std::array<std::pair<std::string_view, std::string_view>, 3> kAddressCaseChoices;
/// The batch-printing options: their captions and the value each stores, in option order.
extern const std::array<std::pair<std::string_view, std::string_view>, 2> kSlipTypeOptions;

/// The form "datacfg": the data set's settings row on eight pages, edited in the copy
/// `tmpdatacfg`; "Save and Exit" writes only the fields the copy changed, "Browse" edits
/// the stored row itself.
class DatacfgEditor : public platform::ScreenModel {
public:
    explicit DatacfgEditor(core::Session& session);
    static constexpr std::string_view kFormName = "datacfg";
    std::string_view formName() const override { return kFormName; }

    /// False when `datacfg` is not open or has no row; the pages then edit nothing.
    bool hasRow() const { return m_tmpdatacfg.taken(); }
    /// True when the row has the field (older data sets may lack `set_no_pay`).
    [[nodiscard]] bool hasField(std::string_view field) const;
    /// The width of a field in characters; 0 for a memo or a field the row lacks.
    [[nodiscard]] int width(std::string_view field) const;

    /// A field of the copy as its control shows it: text without trailing blanks, a number
    /// with its mask's decimals.
    [[nodiscard]] std::string text(std::string_view field) const;
    [[nodiscard]] bool checked(std::string_view field) const;
    /// Sets a text, memo, folder or number field from the text typed. False, and the copy
    /// left as it was, for a text longer than the field, a number that is not a number,
    /// negative, beyond its mask or with more decimals than it, or a folder holding a
    /// control character (that one with kFolderControlCharacters shown).
    [[nodiscard]] bool setText(std::string_view field, const std::string& typed);
    void setChecked(std::string_view field, bool on);
    /// The focus left a field: `shipcalcmx` left at 0 shows kNoShippingCalculationNotice
    /// and keeps the 0.
    void leave(std::string_view field);

    /// The drop-down's row of the stored `caddrcase`: 0..2, or -1 for any other value.
    [[nodiscard]] int caseChoice() const;
    /// A row chosen (0..2) stores its code; anything else does nothing.
    void chooseCase(int row);
    /// The option chosen: 1 "Picking Ticket (PICK)", 2 "Packing Slip (PACK)", 0 neither.
    int slipType() const { return m_slipType; }
    /// 0, 1 or 2; anything else does nothing.
    void setSlipType(int option);

    /// "Copy to Shipping Address" and "Copy to Billing Address".
    void copyToShipping();
    void copyToBilling();
    /// A folder button: the folder picker with the item's prompt, starting on the field's
    /// value; a chosen folder replaces the field (refused as setText refuses it), a cancel
    /// leaves it.
    void chooseFolder(std::string_view field);

    /// "Save and Exit": asks kDatacfgSaveQuestion; on Yes writes the fields the copy changed
    /// (`pckslptype` from the option group) in one transaction and closes. The screen stays
    /// open on No and when the row stays locked by another session (reported).
    void save();
    /// "Cancel and Exit": asks kDatacfgCancelQuestion; on Yes closes without writing.
    void cancel();
    /// "Browse": the record editor over the stored row; afterwards the copy is taken
    /// again, the session's print defaults derived again and the pages show the row.
    void browse();

private:
    void openingSteps();
    void copyFields(bool toShipping);

    core::Session& m_session;
    SettingsCopy m_tmpdatacfg;
    int m_slipType = 0;
};

/// The record editor "datacfg_browse" over the stored `datacfg` row: every field but the
/// safe-form columns of its secrets, the secrets shown masked and a typed one stored
/// through the vault.
class DatacfgBrowse : public core::TableGrid {
public:
    explicit DatacfgBrowse(core::Session& session);
    static constexpr std::string_view kFormName = "datacfg_browse";
};

/// Runs the editor "datacfg" on the current data set (opening `datacfg` from the data
/// folder when it is not open) and returns when it is closed.
void datacfg(core::Session& session);

/// Registers the module "datacfg".
void registerDatacfg(core::Modules& modules);

}  // namespace quorvane::config
