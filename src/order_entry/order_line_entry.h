#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "order_entry/order_state.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_entry {

// The texts of line entry.
inline constexpr std::string_view kItemNotFoundNotice = "ITEM not found in SKUMAST table.";
inline constexpr std::string_view kItemEmptyNotice = "ITEM is empty.";
inline constexpr std::string_view kNegativeOnRefundText =
    "You must enter a negative quantity on a refund order.";
/// Shown when a negative quantity is typed on an order that is not a refund.
inline constexpr std::string_view kPositiveQuantityText =
    "You must enter a positive quantity on this order.";
inline constexpr std::string_view kGiftCertQuantityText =
    "Gift Certificates can only be sold with a quantity of 1";
/// Follows the typed item number.
inline constexpr std::string_view kAddItemQuestion =
    " was item was not found in the master SKU table.  Would you like to add it?";
inline constexpr std::string_view kNoBackOrderRightText =
    "You do not rights to override the back order status.";
inline constexpr std::string_view kBackOrderOverrideQuestion =
    "This item is considered by Dravik as out of stock.  Are you sure you want override this?";
inline constexpr std::string_view kBackOrderOverrideNote = "Manual override of back order item: ";
inline constexpr std::string_view kNoItemForNotesText = "You need to select an Item # first.";
inline constexpr std::string_view kItemNotLocatedText = "Unable to locate this item.";
inline constexpr std::string_view kSettledNoAddText = "Unable to add an item to a settled order.";
inline constexpr std::string_view kCompletedNoAddText =
    "Unable to add an item to a completed order.";
inline constexpr std::string_view kArchivedNoAddText =
    "Unable to add an item to an archived order.";
inline constexpr std::string_view kDeleteAtEndText =
    "EOF file encountered!  You must select a item line before deleting!";
inline constexpr std::string_view kDeleteAtStartText =
    "BOF file encountered!  You must select a item line before deleting!";
inline constexpr std::string_view kItemFieldTip = "Press F8 for a list of items";
inline constexpr std::string_view kDiscountStatusText =
    "Press <F7> to toggle dollar/percent discount.";

/// The "Typo" removal (`DataEntryError`): the current `ItemTemp` line leaves the table
/// outright (a certificate number drawn for it goes back to the numbers given up), the
/// first line becomes current and selected, subtotal, tax and total are recomputed and the
/// order counts as changed. 0; -1 after its message when no line is current.
[[nodiscard]] int DataEntryError(core::Session& session, OrderState& order);

/// An expected date of a short kit component older than this many days is not shown.
inline constexpr int kStaleExpectDays = 5;

/// The availability test of the current `ItemTemp` line for `quantity`, its SKU loaded in
/// the SKU cursor: a SKU that is not a kit is short when its free stock (on hand less
/// reserved and safety stock) less the quantity is below 0 or it is flagged out of stock; a
/// kit when any component is, for the line quantity times the component's. A short line is
/// offered for back-ordering (MarkBackOrdered); a short kit's component with the latest
/// expected date (one older than kStaleExpectDays counts as none) lends its figures to the SKU
/// cursor for the question only. True when the line is to be back-ordered.
[[nodiscard]] bool offerBackOrderWhenShort(core::Session& session, OrderState& order,
                                           int64_t quantity);
/// The stock check of the current `ItemTemp` line for `quantity`, its SKU loaded in the
/// SKU cursor: only for a line not saved yet of an order that is not a refund, while back
/// orders are in use, and not asked again of a line back-ordered already; a short line
/// offered and accepted (offerBackOrderWhenShort) is marked `backorderd`. True when it was.
bool quantityCheckStock(core::Session& session, OrderState& order, int64_t quantity);

/// The key codes the line cycle records for the key that left a field.
inline constexpr int kEnterKey = 13;
inline constexpr int kTabKey = 9;

/// The fields of the current line in the order the cursor passes them, and the "Add"
/// button that follows them; the "..." look-up button, no tab stop, takes the cursor only
/// when sent there (F6 on a line without an item).
enum class LineField { Item, Quantity, Price, Discount, GiftWrap, AddButton, LookupButton };

/// One row of the line grid (`grdItemlist`), as it is shown.
struct LineGridRow {
    int64_t recno = 0;
    std::string item;
    std::string desc;
    std::string quantity;  // "9999"
    std::string price;     // "99999.99"
    std::string discount;  // "999.99"
    std::string giftwrap;
    std::string backOrdered;  // "BO" or empty
    std::string total;        // "99,999.99"
    bool taxable = false;
    std::string status;
    /// Drawn black; otherwise grey (128,128,128) italics.
    bool active = true;
    bool current = false;
};

/// The colours of the price field: white with black text while the price may be typed
/// over, grey with yellow text while it may not.
struct FieldColours {
    uint32_t background = 0xFFFFFF;
    uint32_t foreground = 0x000000;
};

/// What a field's leaving did: whether the cursor may go on, and where it went.
struct LeaveResult {
    bool accepted = true;
    LineField next = LineField::Item;
};

/// The look-ups that line entry opens, by default the order dialogs' entry points (the
/// size and colour list, the similar-items list, the SKU look-up list, the quick SKU entry
/// and the cross-sell offer); the Big Screen and tests may put others in.
struct LineLookups {
    /// The size and colour list of a root item: the item chosen, "" on Cancel, nullopt when
    /// its window was closed from the title bar.
    std::function<std::optional<std::string>(core::Session&, const std::string&)> sizeColor;
    /// The similar-items list for a typed beginning: as sizeColor.
    std::function<std::optional<std::string>(core::Session&, const std::string&)> similar;
    /// The SKU look-up list: the chosen item number, or "".
    std::function<std::string(core::Session&)> skuLookup;
    /// The quick SKU entry for a typed item number.
    std::function<void(core::Session&, const std::string&)> addSku;
    /// The cross-sell offer for an item: true when it was left with its Exit button.
    std::function<bool(core::Session&, OrderState&, const std::string&)> crossSell;
};

/// The entry of order lines into `ItemTemp`, shared by the order screen and the Big Screen:
/// item, quantity, price, discount and gift wrap of the current line, each checked and
/// priced through the engine's line fill, with the totals recomputed after each change.
/// The model keeps the field that holds the cursor and the key that left the last field;
/// a view shows the current line's fields and the grid from it and hands it each field it
/// leaves with the key that left it.
class OrderLineEntry {
public:
    OrderLineEntry(core::Session& session, OrderState& order);

    core::Session& session() { return m_session; }
    OrderState& order() { return m_order; }
    /// Replaces the look-ups (the Big Screen's own, a test's).
    void setLookups(LineLookups lookups) { m_lookups = std::move(lookups); }
    /// The tab shown: 'O' Order, 'B' Backorder(s), 'R' Refund(s) ("Typo" starts no line on
    /// the Refund(s) tab).
    void setTab(char tab) { m_tab = tab; }
    char tab() const { return m_tab; }

    // --- the form's methods ---------------------------------------------------------------

    /// Starts a line (the blank line when there is one), makes it current and selected and
    /// puts the cursor in its item field. Returns 0.
    int additemtempline();
    /// Resolves `typed` (size/colour list, exact item, similar items, the offer to add the
    /// item) and fills the current line; `typed` becomes the resolved item, or empty when
    /// the entry was refused. True when accepted.
    [[nodiscard]] bool itemvalidate(std::string& typed);
    /// The SKU look-up for the current line; the cursor goes to the quantity after a fill,
    /// else to the item field. Returns true.
    bool lookupitem();
    /// The quantity check of the current line with the quantity typed (`leavingKey` is the
    /// key that left the field): false keeps the cursor in the field, the quantity then
    /// corrected.
    [[nodiscard]] bool quantityvalidate(int64_t quantity, int leavingKey);
    /// Makes the grid line `recno` the line being edited (a click in the grid).
    void selectlineitem(int64_t recno);
    /// The back-order indicators of the current line into the flags below.
    void bodisplay();

    // --- the line cycle ---------------------------------------------------------------------

    /// The field holding the cursor.
    LineField focus() const { return m_focus; }
    /// Whether a field may take the cursor on the current line.
    [[nodiscard]] bool canEnter(LineField field) const;
    /// The cursor arrives in a field (Tab, a click, a look-up): the Enter rules may start a
    /// new line instead; a field that refuses the cursor sends it on to the next that takes
    /// it. Returns the field that holds the cursor afterwards.
    LineField enterField(LineField field);
    /// The field is left with `text` typed in it and `key` (kEnterKey, kTabKey, or 0 for a
    /// click elsewhere): checks and stores the value, recomputes the totals and moves the
    /// cursor on by the cycle (Enter moves on as Tab does) unless the value was refused.
    LeaveResult leaveField(LineField field, const std::string& text, int key);
    /// The text a line field shows for the current line.
    [[nodiscard]] std::string fieldText(LineField field) const;
    /// The key that left the quantity, discount or gift-wrap field (0 after a line started
    /// by it).
    int lastKey() const { return m_lastKey; }

    // --- buttons and keys -------------------------------------------------------------------

    /// "Add" pressed: starts a line, cursor to its item field.
    void addButton();
    /// "Typo": the current line leaves the table (DataEntryError); 0 or -1.
    int typo();
    /// "Customer Request": the current line is cancelled ("D"); 0 or -1.
    int customerRequest();
    /// A click on the back-order box, which now shows `checked`.
    void backOrderClicked(bool checked);
    /// F6: the item notes of the current line (`ItemNotes`); on a line without an item the
    /// cursor goes to the "..." button.
    void itemNotes();
    /// F7: switches the current line between a dollar and a percent discount.
    void toggleDiscountType();
    /// F8: a new line with the SKU look-up (refused on settled, completed, archived orders).
    void newLineWithLookup();
    /// F12: the order totals of a saved order.
    void orderTotals();
    /// The cross-sell offer for the current line (GetCrossSell); `button`: asked for with
    /// the Up Sell button, so it opens whatever the item.
    void crossSell(bool button = false);

    // --- what the view shows ----------------------------------------------------------------

    /// The grid rows in display order (state, then entry order).
    [[nodiscard]] std::vector<LineGridRow> gridRows() const;
    /// The current line's row number in `ItemTemp` (0 when none).
    [[nodiscard]] int64_t currentRecno() const;
    [[nodiscard]] bool itemFieldEnabled() const;
    [[nodiscard]] bool priceEditable() const;
    [[nodiscard]] FieldColours priceColours() const;
    /// "$ Disc." or "% Disc." for the current line.
    [[nodiscard]] std::string discountCaption() const;
    [[nodiscard]] bool backOrdered() const;
    bool boLabelVisible() const { return m_boVisible; }
    bool scHoldLabelVisible() const { return m_scHoldVisible; }
    bool backOrderBoxEnabled() const { return m_boBoxEnabled; }
    /// Enabled by a successful fill; the screen's display rules may clear them again.
    bool deleteButtonsEnabled() const { return m_deleteEnabled; }
    void setDeleteButtonsEnabled(bool enabled) { m_deleteEnabled = enabled; }
    /// The last status-line notice of the quantity check (empty after the next key).
    const std::string& statusNotice() const { return m_statusNotice; }

    /// The quantity a new line of this order starts with: 1, or -1 on a refund.
    [[nodiscard]] int64_t unitQuantity() const;

private:
    void afterAcceptedLine();
    void recalcLine();
    [[nodiscard]] bool refund() const;
    [[nodiscard]] std::string lineText(std::string_view field) const;
    [[nodiscard]] bool lineActive() const;
    [[nodiscard]] bool lineHasItem() const;
    [[nodiscard]] std::optional<LineField> nextField(LineField from) const;
    LineField startLineAtItem();
    void resolveItem(std::string& text, bool& refused);

    core::Session& m_session;
    OrderState& m_order;
    LineLookups m_lookups;
    char m_tab = 'O';
    LineField m_focus = LineField::Item;
    int m_lastKey = 0;
    bool m_boVisible = true;
    bool m_scHoldVisible = false;
    bool m_boBoxEnabled = true;
    bool m_deleteEnabled = false;
    bool m_lineJustNla = false;
    std::string m_statusNotice;
};

}  // namespace quorvane::order_entry
