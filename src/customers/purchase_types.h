#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/table_grid.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::customers {

// --- the texts of the two screens ----------------------------------------------------------
inline constexpr std::string_view kPurchaseTypesStatusText = "Double click on record to edit.";
inline constexpr std::string_view kPurchaseTypeNeedsTypeAndAdvertText =
    "You must enter a type and an advert before saving.";
inline constexpr std::string_view kPurchaseTypeAdvertNotFoundText =
    "SOURCE KEY was not found in the ADVERTS table!";
inline constexpr std::string_view kPurchaseTypeGoneOnDeleteText =
    "Record was not found in the Customer Purchase Types table.  Another user may have already "
    "deleted it.";
/// Shown when the types stay locked by another workstation while a number is taken.
inline constexpr std::string_view kPurchaseTypesBusyText =
    "The list of customer purchase types is in use by another workstation. Please try again.";
/// Shown when the type being written or deleted stays locked by another workstation.
inline constexpr std::string_view kPurchaseTypeInUseText =
    "This customer purchase type is being changed at another workstation. Please try again.";

/// "Unable to locate CPT Type No. " + the number + " in the CUSTOMER_PURCHASE_TYPES table."
[[nodiscard]] std::string purchaseTypeMissingText(int64_t typeNum);
/// "Delete [ " + the name without trailing blanks + " ] ?"
[[nodiscard]] std::string deletePurchaseTypeQuestion(std::string_view purchType);

/// The headings of the list's four columns, in order.
inline constexpr std::string_view kPurchaseTypeColumns[] = {" Purchase Type", "Source Key",
                                                            " Set Source Key?", "Default Type?"};

/// One row of the list, as `temp_cpt` holds it.
struct PurchaseTypeRow {
    int64_t typeNum = 0;
    std::string purchType;
    std::string advert;
    std::string setAdvert;  // `c_setadvrt`: "Yes" or "No "
    std::string isDefault;  // `c_default`: "Yes" or "No "

    friend bool operator==(const PurchaseTypeRow&, const PurchaseTypeRow&) = default;
};

/// The list "customer_purchase_types_display" ("Display Customer Purchase Types") over the
/// work table `temp_cpt` in name order. Edits and deletes work on the stored rows of
/// `customer_purchase_types`, found by number; after each the work table is built again
/// from the table and the list read again, so other users' changes show then.
class CustomerPurchaseTypesDisplay : public platform::ScreenModel {
public:
    explicit CustomerPurchaseTypesDisplay(core::Session& session);
    static constexpr std::string_view kFormName = "customer_purchase_types_display";
    std::string_view formName() const override { return kFormName; }

    /// Reads the rows of `temp_cpt`, building it first when it is not open.
    void open();

    const std::vector<PurchaseTypeRow>& rows() const { return m_rows; }
    /// The highlighted row; -1 when the list is empty.
    int current() const { return m_current; }
    void setCurrent(int row);

    /// Double-clicking a cell: the row's type found by number and edited ("EDIT" on its
    /// fields); when it is gone, purchaseTypeMissingText. The list is built again after.
    void edit(int row);
    /// "Add": the edit screen with "ADD" on blank fields, then the list built again.
    void add();
    /// "Delete": after the question, the highlighted type is deleted (or reported gone), and
    /// the list is built again. False when nothing was deleted.
    bool del();
    /// "Browse" shows for the support login in debug mode only.
    bool browseVisible() const;
    /// "Browse": the grid over the rows of `customer_purchase_types`, then the list again.
    void browse();
    void exit() { close(); }

private:
    void rebuild(int64_t keepType);
    void readRows(int64_t keepType);
    void runEdit(const std::string& mode, const platform::Record* row);

    core::Session& m_session;
    std::vector<PurchaseTypeRow> m_rows;
    int m_current = -1;
};

/// The edit screen "customer_purchase_types_edit" ("Add/Edit Customer Purchase Types") in
/// mode "ADD" or "EDIT", on the working fields named like the columns of
/// `customer_purchase_types` (memory variables the list sets: blank for "ADD", the chosen
/// row's for "EDIT"). Save writes the type and the data set's default-type settings in one
/// transaction; a new type is numbered one above the highest number ever given, deleted
/// types counted, under the table's numbering lock, so a deleted type's number (which its
/// customers may still carry) is never given again and two workstations adding at once get
/// different numbers.
class CustomerPurchaseTypeEdit : public platform::ScreenModel {
public:
    CustomerPurchaseTypeEdit(core::Session& session, std::string mode);
    static constexpr std::string_view kFormName = "customer_purchase_types_edit";
    std::string_view formName() const override { return kFormName; }

    const std::string& mode() const { return m_mode; }
    /// The type's number: 0 for a new type until it is saved.
    int64_t typeNum() const { return m_typeNum; }

    /// "Type": the name, upper case, cut to its width.
    const std::string& purchType() const { return m_purchType; }
    void setPurchType(std::string_view typed);
    /// The source key, upper case, without blanks around it, cut to its width.
    const std::string& advert() const { return m_advert; }
    void setAdvert(std::string_view typed);
    int purchTypeWidth() const;
    int advertWidth() const;

    /// "Automatically Set Source Code On Order?"
    bool setAdvertOnOrder() const { return m_setAdvert; }
    void setSetAdvertOnOrder(bool on) { m_setAdvert = on; }
    /// "Use As Default Type?": starts ticked when `datacfg.use_cpt_no` is set and
    /// `dft_cpt_no` is this (stored) type's number.
    bool useAsDefault() const { return m_default; }
    void setUseAsDefault(bool on) { m_default = on; }
    /// "Wholesale?"
    bool wholesale() const { return m_wholesale; }
    void setWholesale(bool on) { m_wholesale = on; }

    /// "Source Code": `advtlkup`; a key chosen there (`itemvalue`) replaces the source key.
    /// An unavailable look-up changes nothing.
    void sourceCode();
    /// Leaving the source key box: an empty key or one of `adverts` (exact match) passes;
    /// another shows kPurchaseTypeAdvertNotFoundText, opens `advtlkup` and returns false
    /// (the cursor stays in the box).
    bool leaveAdvert();
    /// Where the focus is to go after the last command ("advert"); taking it clears it.
    [[nodiscard]] std::string takeFocusRequest();

    /// Save: refused with a message (nothing written, the screen stays) for a source key
    /// not in `adverts`, for a ticked "Automatically Set Source Code On Order?" with an
    /// empty name or key, for an edited type that another user deleted, or when the row or
    /// the numbering stays locked. Otherwise the type and the default-type settings are
    /// written and the screen closes. True when saved.
    bool save();
    /// The cancel button: closes without saving.
    void cancel() { close(); }

private:
    bool advertExists() const;
    void lookUpAdvert();
    bool checkAdvert();
    bool writeType();

    core::Session& m_session;
    std::string m_mode;
    platform::Record m_fields;  // the working fields, as the list gave them
    int64_t m_typeNum = 0;
    std::string m_purchType;
    std::string m_advert;
    bool m_setAdvert = false;
    bool m_default = false;
    bool m_wholesale = false;
    std::string m_focus;
};

/// The grid of the list's "Browse" over the rows of `customer_purchase_types`.
class CustomerPurchaseTypesBrowse : public core::TableGrid {
public:
    explicit CustomerPurchaseTypesBrowse(core::Session& session)
        : TableGrid(session, std::string(kFormName), "customer_purchase_types") {}
    static constexpr std::string_view kFormName = "customer_purchase_types_browse";
};

/// Shows the list (building `temp_cpt` when it is not open) and returns when it closes.
void customer_purchase_types_display(core::Session& session);
/// Shows the edit screen in mode "ADD" or "EDIT" on the working fields.
void customer_purchase_types_edit(core::Session& session, const std::string& mode);

/// Registers "customer_purchase_types_display" and "customer_purchase_types_edit" (one
/// argument, "ADD" or "EDIT").
void registerPurchaseTypeModules(core::Modules& modules);

}  // namespace quorvane::customers
