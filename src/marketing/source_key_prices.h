#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::marketing {

// --- the texts of the SKU price screen ------------------------------------------------------
inline constexpr std::string_view kSelectSkuCaption = "Select Sku";
inline constexpr std::string_view kDuplicateTip = "Duplicate the last ITEM that was added.";
inline constexpr std::string_view kOverwriteEntryQuestion = "Overwrite current entry?";
inline constexpr std::string_view kNoSkuToDuplicateText = "Sku was not found to duplicate.";
inline constexpr std::string_view kItemNotInSkusText = "SKU (Catalog):  ";
inline constexpr std::string_view kItemNotInSkusTail = " was not found in the SKUS table.";
inline constexpr std::string_view kEnterValidSkuTail = "  Enter a valid sku.";
inline constexpr std::string_view kSkuNotInSkumastText = "SKU:  ";
inline constexpr std::string_view kSkuNotInSkumastTail = " was not found in the SKUMAST table.";
inline constexpr std::string_view kSkuAlreadyAddedText =
    "This sku has already been added to this source key.";
inline constexpr std::string_view kEnterPriceText = "You must enter a price before saving.";
inline constexpr std::string_view kEnterValidSkuText = "Please enter a valid sku before saving.";
inline constexpr std::string_view kPriceRowMissingText =
    "This sku was not found in the  ADVRTSKU table.  The price was not updated.  This table "
    "may need to be reindexed.";
/// Shown when the SKU prices stay locked by another workstation's add for every try.
inline constexpr std::string_view kSkuPricesBusyText =
    "The source key prices are being changed at another workstation. Please try again.";
/// Shown when the price row being changed stays locked by another workstation.
inline constexpr std::string_view kSkuPriceInUseText =
    "This sku price is being changed at another workstation. Please try again.";

/// The source key whose `advrtsku` rows hold the professional prices.
inline constexpr std::string_view kProfessionalPricesKey = "P";

/// The key of tag `advertsku` for a source key and a SKU: the key padded to 9 characters
/// (its blanks around it dropped), then the SKU (likewise).
[[nodiscard]] std::string advertSkuKey(std::string_view key, std::string_view sku);

/// The special price of a SKU under a source key, as order entry uses it: the absolute value
/// of `price` of the `advrtsku` row found exactly on tag `advertsku` (a key AB never finds
/// the rows of ABC); none when there is no such row, or the key is empty or longer than 9
/// characters. Reads the session's `advrtsku` (opened when it is not), which keeps its order
/// and row.
[[nodiscard]] std::optional<platform::Decimal> sourceKeySkuPrice(core::Session& session,
                                                                 std::string_view key,
                                                                 std::string_view sku);

/// A row of the maintenance screen's SKU panel (`tmpadsku`), as the screen edits it.
struct SourceKeySkuRow {
    std::string advert;
    std::string item;
    std::string sku;
    platform::Decimal price;
};

enum class AdvertSkuMode { Add, Edit };

/// "Select Sku" (`advertskuae`): adds a special SKU price under a source key (Add) or changes
/// the price of one row (Edit). Nothing is written before Save; a refused save writes nothing
/// and keeps the values.
class AdvertSkuAe : public platform::ScreenModel {
public:
    /// Add: `row.advert` is the key the price goes under, the rest is ignored. Edit: the row
    /// shown; list price and description come from its SKU's `skumast` row (0 and empty when
    /// it has none).
    AdvertSkuAe(core::Session& session, AdvertSkuMode mode, SourceKeySkuRow row);

    static constexpr std::string_view kFormName = "advertskuae";
    std::string_view formName() const override { return kFormName; }
    AdvertSkuMode mode() const { return m_mode; }

    /// Where the cursor goes after a command.
    enum class Focus { Stay, Item, NewPrice };
    Focus takeFocus() {
        const Focus f = m_focus;
        m_focus = Focus::Stay;
        return f;
    }

    const std::string& advert() const { return m_advert; }
    const std::string& item() const { return m_item; }
    const std::string& sku() const { return m_sku; }
    const std::string& description() const { return m_desc; }
    platform::Decimal listPrice() const { return m_listPrice; }
    /// "List Price" as 9,999.99.
    [[nodiscard]] std::string listPriceText() const;
    platform::Decimal newPrice() const { return m_newPrice; }
    /// "New Price" as typed (Edit: the stored price at opening).
    const std::string& newPriceText() const { return m_newPriceText; }

    /// The item box, "Select Item" and "Duplicate" are off in Edit mode.
    [[nodiscard]] bool itemEditable() const { return m_mode == AdvertSkuMode::Add; }
    /// The item's width in `skus`, in characters.
    [[nodiscard]] int itemWidth() const;

    /// Typing the item (kept in upper case): false, unchanged, in Edit mode or past its width.
    bool setItem(std::string_view typed);
    /// Leaving the item box: a non-empty entry is trimmed and looked up.
    void leaveItem();
    /// "Select Item": the SKU lookup `skulkup`; an item chosen is looked up as a typed one, a
    /// cancelled lookup clears the item, the SKU and the description.
    void selectItem();
    /// "Duplicate": the last item saved in this run (`gccatskutoduplicate`) into an empty item
    /// box, or into a filled one after "Overwrite current entry?" is answered Yes; when there
    /// is none, kNoSkuToDuplicateText. The cursor goes to the item box.
    void duplicate();
    /// Typing the new price (9,999.99, a leading minus allowed, commas ignored): false,
    /// unchanged, for text the picture does not take.
    bool setNewPrice(std::string_view typed);

    /// Save: the checks in order (the item found in `skus`; Add: no row of the key and SKU;
    /// a price not 0; Add: a SKU), each refusal a message with nothing written and the screen
    /// open; then Add appends the row, the duplicate check again and the append in one write
    /// no other workstation's add can come between; Edit sets the price of the row found by
    /// key and SKU, or shows kPriceRowMissingText and closes without a change. A saved item
    /// is remembered for "Duplicate" and the screen closes. True when a row was written.
    bool save();
    /// Exit: closes without saving.
    void exit() { close(); }
    /// True once a Save wrote the price.
    bool saved() const { return m_saved; }

private:
    /// Looks the trimmed entry up (prefix on `skus` tag `item`, then `skumast` by SKU); with
    /// `say` the messages of a miss. True when both were found.
    bool lookUp(const std::string& entry, bool say);
    /// True when an item number of `skus` begins with the entry.
    bool itemOnFile(const std::string& entry);
    void clearFound();
    bool saveNew();
    bool saveEdited();

    core::Session& m_session;
    AdvertSkuMode m_mode;
    std::string m_advert;
    std::string m_item;
    std::string m_sku;
    std::string m_desc;
    platform::Decimal m_listPrice;
    platform::Decimal m_newPrice;
    std::string m_newPriceText;
    std::string m_editSku;  // the SKU of the row shown in Edit mode
    Focus m_focus = Focus::Stay;
    bool m_saved = false;
};

/// The launcher `advertskuae` ('ADD' or 'EDIT'; a second argument names the key for 'ADD'):
/// 'ADD' on the key `adverts` stands on (the highlighted key of the maintenance screen),
/// 'EDIT' on the current row of `tmpadsku`. Nothing is shown when there is no such key or row.
/// True when a price was saved.
bool advertskuae(core::Session& session, const std::vector<platform::Value>& arguments);

/// Registers the module "advertskuae".
void registerSourceKeyPriceModules(core::Modules& modules);

}  // namespace quorvane::marketing
