#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"
#include "platform/ui/ui.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::inventory {

inline constexpr std::string_view kItemNoteHeading = "Item Information";
inline constexpr std::string_view kItemNoteError121 =
    "Error 121: Unable to build SKU table for lookup.";
inline constexpr std::string_view kKitLabel = "This Item is kit (SET)";
inline constexpr std::string_view kSetComponentsCaption = " Set Components ";
inline constexpr std::string_view kNotInStockText = "This item is not in stock.";
inline constexpr std::string_view kAddImageCaption = "Add Image";
inline constexpr std::string_view kViewEditImageCaption = "View/Edit Image";
/// Shown when the stock record stays locked by another workstation while its picture is
/// written (nothing is written then).
inline constexpr std::string_view kImageRecordInUseText =
    "This record is being changed at another workstation. Please try again.";

/// A figure as item information shows it: grouped by thousands ("1,234", "-5").
[[nodiscard]] std::string itemFigure(int64_t n);

/// One component row of a kit, as the work table `setstemp` holds it.
struct ItemNoteComponent {
    std::string compsku;
    std::string description;
    int64_t qty = 0;
    int64_t onhand = 0;
    int64_t reserved = 0;
    int64_t safestk = 0;
    /// onhand − reserved − safestk.
    int64_t avail = 0;
    platform::Date expectdate;
    std::string bkodrcmts;
    /// Fewer units available than the kit needs.
    bool shortOf() const { return avail < qty; }
};

/// "Item Information" of one catalog item: the stock of its master (from the work table
/// `SKU`) or, for a kit, of each component (the work table `setstemp`, open while the
/// screen is); whether it is in stock, and if not when more is expected; its notes and
/// picture. The only writes are the master's `image` and the data set's `skupicloc`.
class ItemNote : public platform::ScreenModel {
public:
    /// The screen for an item; nullptr after "Error 121: ..." when the item has no single
    /// master.
    [[nodiscard]] static std::unique_ptr<ItemNote> open(core::Session& session,
                                                        std::string_view item);
    ~ItemNote() override;

    static constexpr std::string_view kFormName = "itemnote";
    std::string_view formName() const override { return kFormName; }

    const std::string& item() const { return m_item; }
    const std::string& sku() const { return m_sku; }
    const std::string& description() const { return m_description; }
    bool kit() const { return m_kit; }
    /// "Inventory:", "Safety Stock:", "Reserved:", "Available:" ("KIT", "KIT >" for a kit).
    std::string inventoryText() const;
    std::string safetyText() const;
    std::string reservedText() const;
    std::string availableText() const;
    /// A plain item: more than 0 available; a kit: no component short.
    bool inStock() const;
    /// The master's expected date; for a kit the latest among its short components.
    const platform::Date& expected() const { return m_expected; }
    /// The master's back-order notes; for a kit one line per short component with notes:
    /// its SKU padded to the field's width, " - " and its notes, lines separated by CR.
    const std::string& backorderNotes() const { return m_backorderNotes; }
    const std::string& itemNotes() const { return m_itemNotes; }
    const std::vector<ItemNoteComponent>& components() const { return m_components; }
    const std::string& image() const { return m_image; }
    bool showsPicture() const { return !m_image.empty(); }
    /// "Add Image" without a picture, "View/Edit Image" with one.
    std::string imageButtonCaption() const;

    /// "View/Edit Image" / "Add Image": without a picture asks whether to choose one and
    /// opens the file dialog; with one (then) opens `sku_picture` and stores the picture it
    /// ends with in the master's `image`.
    void viewEditImage();
    /// "Inventory Details": Call_Inventory_Form for the item.
    void inventoryDetails();
    void exit() { close(); }

private:
    ItemNote(core::Session& session, std::string item);
    bool load();
    /// Stores the picture path in the master's `image` and in the copy `SKU`; false (the
    /// message shown) when the record stayed locked elsewhere.
    bool storeImage(const std::string& path);

    core::Session& m_session;
    std::string m_item;
    std::string m_sku;
    std::string m_description;
    bool m_kit = false;
    int64_t m_onhand = 0;
    int64_t m_safestk = 0;
    int64_t m_reserved = 0;
    platform::Date m_expected;
    std::string m_backorderNotes;
    std::string m_itemNotes;
    std::string m_image;
    std::vector<ItemNoteComponent> m_components;
};

/// The launcher: shows item information for the item modally; nothing is given back.
void itemnote(core::Session& session, std::string_view item);

/// Registers "itemnote" (item).
void registerItemNoteModules(core::Modules& modules);

}  // namespace quorvane::inventory
