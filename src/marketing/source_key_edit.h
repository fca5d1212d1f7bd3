#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::marketing {

// --- the texts of the source-key add/edit screen -------------------------------------------
inline constexpr std::string_view kSourceKeysCaption = "Source Keys";
inline constexpr std::string_view kSourceKeysTitle = "Add/Edit Source Keys";
inline constexpr std::string_view kSourceKeyExistsText = "This source key already exists.";
inline constexpr std::string_view kSourceKeyEmptyText =
    "You must enter a source key before saving.";
inline constexpr std::string_view kUnknownAdCategoryText =
    "You have entered an Ad Category that does not exist.\n"
    "You must add this Ad Category or clear the field before saving.";
inline constexpr std::string_view kNoMarketTypesText =
    "The MARKETTYPES table does not exist.\n"
    "The form controls related to Market Types will be removed.";
inline constexpr std::string_view kNoAdCategoriesText =
    "The ADCATEGORIES table does not exist.\n"
    "The form controls related to Ad Categories will be removed.";
inline constexpr std::string_view kNoCatalogFoundText = " No Catalog found ";
inline constexpr std::string_view kSourceKeyCancelQuestion = "Cancel Changes?";
inline constexpr std::string_view kHouseAdType = "House";
inline constexpr std::string_view kExternalAdType = "External";
inline constexpr std::string_view kStartDateTip = "Start date for use of this source key";
inline constexpr std::string_view kStopDateTip = "Stop date for use of this source key";
inline constexpr std::string_view kStartDateButtonTip = "Select start date";
inline constexpr std::string_view kStopDateButtonTip = "Select stop date";
/// Shown by a save in "EDIT" mode of a key another workstation deleted meanwhile.
inline constexpr std::string_view kSourceKeyGoneText =
    "This source key was deleted at another workstation. It was not saved.";

// --- the texts of the commission screen ---------------------------------------------------
inline constexpr std::string_view kCommissionCaption = "Commission Information";
inline constexpr std::string_view kCommissionSaveStatus = "Save data and close screen.";

/// The four modes of `advae`, by the names callers pass.
enum class SourceKeyEditMode { Add, Edit, PopulateAndAdd, CalledFromCatalogs };
inline constexpr std::string_view kAddModeName = "ADD";
inline constexpr std::string_view kEditModeName = "EDIT";
inline constexpr std::string_view kPopulateModeName = "POPULATE_ADVERT_AND_ADD";
inline constexpr std::string_view kCatalogsModeName = "CALLED_FROM_CATALOGS";
/// The mode of a name (trimmed, any case); nullopt for none of the four.
[[nodiscard]] std::optional<SourceKeyEditMode> sourceKeyEditMode(std::string_view name);

/// One entry of the market type list: the description shown, the code stored.
struct MarketType {
    std::string desc;
    std::string code;
    friend bool operator==(const MarketType&, const MarketType&) = default;
};

/// The market types of the data set in their natural order, or nullopt when the live
/// database has no `markettypes`. An empty table first gets one blank row (once, whatever
/// other workstations do at the same time), so the list always has an entry.
[[nodiscard]] std::optional<std::vector<MarketType>> loadMarketTypes(core::Session& session);

/// The control that has the focus after a command.
enum class SourceKeyFocus { None, Key, Category };

/// The source-key add/edit screen "advae" (caption "Source Keys"). It works on a working
/// copy of one `adverts` row (blank in the add modes, the current row of the session's
/// `adverts` in "EDIT" mode) and writes nothing before a save. Texts wider than their
/// field are refused as typed, numbers beyond their pictures too; the key and the category
/// are kept in upper case. In "EDIT" mode the key cannot be changed; after a first "Save and
/// Continue" the screen adds the next key.
class SourceKeyEdit : public platform::ScreenModel {
public:
    /// Opens in `mode`: reads the market types and tells, as the screen opens, when
    /// `markettypes` or `adcategories` is missing. `keyPrefix` is the catalog key prefix
    /// (the catalog screen's `skey_code`), `callerCatnum` the catalog the catalog screen
    /// works on ("CALLED_FROM_CATALOGS" only). "POPULATE_ADVERT_AND_ADD" takes its key from
    /// the variable `curadvert`.
    SourceKeyEdit(core::Session& session, SourceKeyEditMode mode, std::string_view keyPrefix = {},
                  int64_t callerCatnum = 0);

    static constexpr std::string_view kFormName = "advae";
    std::string_view formName() const override { return kFormName; }

    /// The mode the screen works in now, and the one it was opened in.
    SourceKeyEditMode mode() const { return m_mode; }
    SourceKeyEditMode openedMode() const { return m_openedMode; }
    bool adding() const { return m_mode != SourceKeyEditMode::Edit; }

    /// The working copy, as the boxes show it.
    const platform::Record& row() const { return m_row; }
    /// A text field of the working copy without trailing blanks ("" for no text field).
    std::string text(std::string_view field) const;
    /// The width of a field of `adverts`, in characters.
    int width(std::string_view field) const;

    // --- what is shown -----------------------------------------------------------------
    const std::string& keyPrefix() const { return m_keyPrefix; }
    /// The catalog title box: the title of the catalog in "Catalog No.", kNoCatalogFoundText
    /// for a number no catalog has, empty for 0.
    const std::string& catalogTitle() const { return m_catalogTitle; }
    /// The category description box.
    const std::string& categoryDescription() const { return m_categoryDesc; }
    bool keyEditable() const { return adding(); }
    bool saveAndContinueShown() const { return m_openedMode != SourceKeyEditMode::PopulateAndAdd; }
    /// "Commission Information" follows `adv_commis` of the client code's `switches` row.
    bool commissionShown() const { return m_commissionShown; }
    /// The market type controls, the category controls (their tables are there).
    bool marketTypesShown() const { return m_marketTypes.has_value(); }
    bool categoriesShown() const { return m_categoriesShown; }
    /// The market type list; empty when the table is missing.
    std::vector<MarketType> marketTypes() const;
    /// The entry of the list whose code the working copy holds; -1 for none.
    int marketTypeIndex() const;
    /// Where the last command puts the focus (None: where the user put it).
    SourceKeyFocus focus() const { return m_focus; }

    // --- typing ------------------------------------------------------------------------
    /// Each is false, the working copy unchanged, for an entry the box refuses: text past
    /// the field's width, the key in "EDIT" mode, a date that is none (blank is the empty
    /// date), a number beyond its picture.
    bool setKey(std::string_view typed);
    bool setDescription(std::string_view typed);
    bool setMailingDate(std::string_view typed);
    bool setMailingQty(std::string_view typed);
    bool setDiscount(std::string_view typed);
    void setPromotion(std::string_view typed);
    bool setStartDate(std::string_view typed);
    bool setStopDate(std::string_view typed);
    bool setCatalogNo(std::string_view typed);
    bool setCategory(std::string_view typed);
    /// One of the check boxes `wholesale`, `dropship`, `active`, `no_code`, `nodedupe`;
    /// false for another field.
    bool setFlag(std::string_view field, bool on);
    /// "Type:": kHouseAdType or kExternalAdType (stored as the caption); false otherwise.
    bool setAdType(std::string_view caption);
    /// The market type list: entry `index` of marketTypes(); false outside the list.
    bool setMarketType(int index);

    // --- commands ----------------------------------------------------------------------
    /// Leaving the key box: in the add modes a key equal to the trimmed entry shows
    /// kSourceKeyExistsText and keeps the focus in the box (false).
    bool leaveKey();
    /// Leaving "Catalog No.": the duplicate test of the key box again (add modes), then the
    /// catalog title box.
    void leaveCatalogNo();
    /// Leaving "Category:": a category `adcategories` does not hold opens the Ad Categories
    /// screen on it; the code it holds when it closes becomes the category. The description
    /// box follows.
    void leaveCategory();
    /// "Start Date" and "End Date": the date picker on the start or the stop date.
    void pickStartDate();
    void pickStopDate();
    /// "Commission Information": that screen on this working copy (when shown).
    void commissionInformation();
    /// "Add/Edit Shipping Rates by catalog": the module `shippingrates_ae` for "Catalog No.".
    void shippingRates();
    /// "Save and Continue": a save; on success the key, description, promotion text,
    /// discount and quantity are cleared, `active` set, the catalog number put back to the
    /// caller's, and the screen goes on adding. True when saved.
    bool saveAndContinue();
    /// "Save and Exit": a save; on success the screen closes.
    bool saveAndExit();
    /// Cancel: asks kSourceKeyCancelQuestion; Yes closes without saving.
    void cancel();
    /// A Help item of the menu bar: the module of that name.
    void help(std::string_view module);

    /// The number of keys this screen saved.
    int savedCount() const { return m_savedCount; }

private:
    bool save();
    bool saveNew(const std::string& key);
    bool saveEdited(const std::string& key);
    bool keyOnFile(const std::string& key) const;
    /// The duplicate test of the key box; true when the key may be added.
    bool duplicateTest();
    void showCatalogTitle();
    void showCategoryDescription();
    bool setDateField(std::string_view field, std::string_view typed);
    bool setNumberField(std::string_view field, std::string_view typed, int whole, int decimals);
    bool setTextField(std::string_view field, std::string_view typed, bool upperCase);

    core::Session& m_session;
    SourceKeyEditMode m_openedMode;
    SourceKeyEditMode m_mode;
    std::string m_keyPrefix;
    int64_t m_callerCatnum;
    platform::Record m_row;
    int64_t m_editRecno = 0;
    std::optional<std::vector<MarketType>> m_marketTypes;
    bool m_categoriesShown = false;
    bool m_commissionShown = false;
    std::string m_catalogTitle;
    std::string m_categoryDesc;
    SourceKeyFocus m_focus = SourceKeyFocus::None;
    int m_savedCount = 0;
};

/// The launcher `advae`: shows the screen in `mode` until it closes. Returns the number of
/// keys saved; the caller reads `adverts` again.
int advae(core::Session& session, SourceKeyEditMode mode, std::string_view keyPrefix = {},
          int64_t callerCatnum = 0);

/// The Commission Information screen "commission_information": the commission contact,
/// rate and professional mark of the add/edit screen's working copy, which it changes as
/// the user types (it has no storage of its own). Texts wider than their fields, a rate
/// beyond 999.99 and a phone or fax not in the form (999) 999-9999 and up to 5 characters
/// are refused as typed; the state is kept in upper case.
class CommissionInformation : public platform::ScreenModel {
public:
    explicit CommissionInformation(platform::Record& row);

    static constexpr std::string_view kFormName = "commission_information";
    std::string_view formName() const override { return kFormName; }

    const platform::Record& row() const { return m_row; }
    std::string text(std::string_view field) const;
    int width(std::string_view field) const;

    /// A text field (`a_firstnam` to `a_zipcode`, `comments`): false past its width or for
    /// another field.
    bool setText(std::string_view field, std::string_view typed);
    /// `a_phone` or `a_fax` as the mask shows it; blanks in every position store empty text.
    bool setPhone(std::string_view field, std::string_view typed);
    bool setRate(std::string_view typed);
    void setPro(bool on);
    /// Save: closes; the entries stay in the working copy.
    void save();
    /// Trims the entries that are kept trimmed; run when the screen has closed, however.
    void finish();

private:
    platform::Record& m_row;
};

/// A phone or fax number as stored from the mask (999) 999-9999 XXXXX: the typed text
/// without trailing blanks, empty when no digit or extension was typed; nullopt for text
/// not in that form.
[[nodiscard]] std::optional<std::string> maskedPhone(std::string_view typed);

/// Registers the module "advae" (mode, catalog key prefix, catalog number; "ADD" when the
/// mode is missing or none of the four). In "EDIT" mode the second argument, when given, is
/// the key to edit: the session's `adverts` is put on it first (tag `advert`); in
/// "POPULATE_ADVERT_AND_ADD" mode it is the key to add, in place of `curadvert`.
void registerSourceKeyEditModules(core::Modules& modules);

}  // namespace quorvane::marketing
