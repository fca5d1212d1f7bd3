#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class HeldRecordLock;
class Table;
}  // namespace quorvane::platform

namespace quorvane::purchasing {

// --- the texts of the purchase order screen ------------------------------------------------
inline constexpr std::string_view kPoEntryCaption = "Purchase Order ";
inline constexpr std::string_view kPoNewNumberText = "NEW";
inline constexpr std::string_view kPoClosedTip =
    "CLOSED:  No longer allowed to receive items on this purchase order.";
inline constexpr std::string_view kRequiredTooEarlyText =
    "Required date cannot be earlier than the date the purchase order was entered.";
inline constexpr std::string_view kSkuNotValidText = "This SKU is not valid.  Please re-enter.";
inline constexpr std::string_view kSkuIsSetText = "This SKU is marked as a set.  Please re-enter.";
inline constexpr std::string_view kSkuInactiveText =
    "This SKU is marked as inactive.  Please re-enter.";
inline constexpr std::string_view kSkuNlaText =
    "This SKU is marked as \"No Longer Available\".  Please re-enter.";
inline constexpr std::string_view kReopenQuestion =
    "This will remove the closed flag from all closed items on this purchase order.  This will "
    "allow you to make additional inventory adjustments to this purchase order.  Continue?";
inline constexpr std::string_view kCannotReopenText =
    "Unable to remove the closed flag from this purchase order.  All items have been received.";
inline constexpr std::string_view kCannotCloseText =
    "Unable to close this purchase order.  Use the Inventory Adjustment module to do this.";
inline constexpr std::string_view kNoItemToSaveText =
    "You must enter an item in order to save order.";
inline constexpr std::string_view kMoveSaveEntryQuestion = " Save purchase order entry?";
inline constexpr std::string_view kMoveSaveChangesQuestion = " Save purchase order changes?";
inline constexpr std::string_view kPoSaveEntryQuestion = "Save purchase order entry?";
inline constexpr std::string_view kPoSaveChangesQuestion = "Save purchase order changes?";
inline constexpr std::string_view kPoCancelEntryQuestion = "Cancel purchase order entry?";
inline constexpr std::string_view kPoCancelChangesQuestion = "Cancel purchase order changes?";
inline constexpr std::string_view kReceivedOnText = "This purchase order was received on ";
inline constexpr std::string_view kCannotDeleteText = "It cannot be deleted.";
inline constexpr std::string_view kDeletePoQuestion = "Delete this purchase order?";
/// Shown when another workstation (the receive screen, or this screen elsewhere) holds the
/// purchase order's header.
inline constexpr std::string_view kPoInUseText =
    "This purchase order is being changed or received at another workstation.\r"
    "Please try again later.";

/// One line of the purchase order on screen (a `po_itemtemp` row).
struct PoEntryLine {
    int64_t po_itemnum = 0;  // 0 for a line not yet stored
    std::string item;
    std::string possku;
    std::string upc;
    std::string descrip;
    int64_t qtyord = 0;
    int64_t qtyrec = 0;
    platform::Decimal cost;
    platform::Decimal total;
    bool taxable = false;
    bool closed = false;
    bool removed = false;  // removed on screen; a stored one goes at the next save

    bool stored() const { return po_itemnum != 0; }
    bool hasItem() const { return !item.empty(); }
};

/// What the screen hands to the save of a purchase order: its mode, changed flag, the
/// memory copy of the header, the totals, the closed flags and every line, removed ones
/// included.
struct PoEntryState {
    explicit PoEntryState(platform::Record blankHeader);

    std::string add_edit_mode = "ADD";  // "ADD" or "EDIT"
    int64_t vendornum = 0;
    bool dirty_data = false;
    platform::Record header;  // memory copies of the `porders` fields
    platform::Decimal order_subtotal;
    platform::Decimal order_taxrate;
    platform::Decimal order_tax;
    platform::Decimal order_shipping;
    platform::Decimal order_total;
    platform::Decimal received_total;
    bool closed_po = false;
    bool l_saved_closed_flag = false;
    int64_t total_line_items = 0;
    int po_shipptr = -1;  // entry of `shiparr` Ship Via stands on; -1 for none
    std::vector<PoEntryLine> lines;

    bool adding() const { return add_edit_mode == "ADD"; }
    int64_t poNumber() const;  // 0 while "NEW"
};

class PurchaseOrderEntry;

/// The procedures of the save, the sending and the address dialogs that the screen calls,
/// each in one place, so a test can put its own in.
struct PoEntryServices {
    /// Stores the purchase order on screen; true when stored or nothing was to be stored.
    /// A new purchase order's number is left in the state's header (`po_number`).
    std::function<bool(core::Session&, PoEntryState&)> save;
    /// Deletes the stored purchase order of that number with its lines and their effects;
    /// false (nothing deleted, the reason shown) when it could not.
    std::function<bool(core::Session&, int64_t po_number)> remove;
    /// Prints and sends the stored purchase order on screen.
    std::function<void(core::Session&, PurchaseOrderEntry&)> printAndSend;
    /// The address text "VENDOR", "BILLTO" or "SHIPTO" for the vendor and the header.
    std::function<std::string(core::Session&, std::string_view kind,
                              const platform::Record& vendor, const platform::Record& header)>
        addressText;
    /// The Bill-To ("BILLTO") or Ship-To ("SHIPTO") dialog over the header's block; true
    /// when it was left with Save (the screen is then changed).
    std::function<bool(core::Session&, std::string_view which, platform::Record& header)>
        addressDialog;
};

/// The services the program runs with.
[[nodiscard]] PoEntryServices poEntryServices();

/// Which controls of the screen can be used, worked out at every refresh.
struct PoEntryEnabling {
    bool first = false, previous = false, next = false, last = false;
    bool deletePo = false;
    bool deleteLine = false;
    bool billTo = false, shipTo = false;
    bool itemLookup = false, add = false;
    bool required = false, shipVia = false;
    bool item = false, qtyord = false, qtyrec = false, cost = false, taxable = false;
    bool rvk = false, comments = false, shipping = false, grid = false, save = false;
    bool readOnly = false;  // the read-only layout
};

/// The modal screen `purchase_order` ("Purchase Order "): one purchase order of one vendor
/// keyed, changed, deleted, printed and sent. In change mode it stands on the current row
/// of the vendor's PO list (`purchase_order_history`) and holds the record lock of the
/// purchase order's header while that purchase order is on screen.
class PurchaseOrderEntry : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "purchase_order";
    std::string_view formName() const override { return kFormName; }

    /// Where the cursor goes after a command.
    enum class Focus { Stay, Required, Item, Qtyord };

    /// Opens for the vendor of `vendor` (the vendor screen's memory copy) in `mode` "ADD" or
    /// "EDIT". A purchase order held at another workstation closes the screen at once after
    /// kPoInUseText.
    PurchaseOrderEntry(core::Session& session, const platform::Record& vendor,
                       std::string_view mode, PoEntryServices services = poEntryServices());
    ~PurchaseOrderEntry() override;

    // --- what the screen shows ---
    const PoEntryState& state() const { return m_state; }
    PoEntryState& state() { return m_state; }
    const platform::Record& vendor() const { return m_vendor; }
    bool adding() const { return m_state.adding(); }
    bool dirty() const { return m_state.dirty_data; }
    /// "NEW" or the number.
    std::string poNumberText() const;
    platform::Date poDate() const;
    platform::Date received() const;
    platform::Date required() const;
    std::string status() const;
    std::string comment() const;
    bool sendtorvk() const;
    /// The R.V.K box is shown (client code 34).
    bool rvkShown() const;
    bool closedBox() const { return m_state.closed_po; }
    const std::string& vendorText() const { return m_vendorText; }
    const std::string& billToText() const { return m_billToText; }
    const std::string& shipToText() const { return m_shipToText; }
    std::vector<std::string> shipMethods() const;
    int shipPosition() const { return m_state.po_shipptr; }
    /// Lines not removed, as the grid shows them (index into state().lines).
    std::vector<int> gridRows() const;
    const std::vector<PoEntryLine>& lines() const { return m_state.lines; }
    /// The current line (index into lines()); -1 for none.
    int current() const { return m_current; }
    const PoEntryEnabling& enabling() const { return m_enabling; }
    Focus focus() const { return m_focus; }

    // --- header edits ---
    /// Required Date; false (the date refused, focus kept) before the order date.
    bool setRequired(platform::Date date);
    /// F4 in Required Date: the date selector on it.
    void chooseRequired();
    /// Ship Via on entry `position` of `shiparr` (-1: none).
    void setShipPosition(int position);
    /// Leaving the comments box.
    void leaveComments(std::string_view text);
    void setRvk(bool on);
    /// Shipping: false for a value the box does not take (below 0, above 999.99).
    bool setShipping(platform::Decimal shipping);
    /// Ticking or unticking Closed.
    void clickClosed(bool ticked);
    void billTo();
    void shipTo();

    // --- the current line ---
    /// The item typed into the current line (upper case); false when it was refused.
    bool enterItem(std::string_view text);
    /// "Item # <F8>" and F8 on a new line: the SKU look-up.
    void lookupItem();
    bool setQtyord(int64_t qty);
    bool setCost(platform::Decimal cost);
    void setTaxable(bool on);
    /// A click on a grid row (index into lines()).
    void chooseLine(int index);
    void addLine();
    void deleteLine();

    // --- commands ---
    /// `change_record_position` with "TOP", "BACK", "NEXT" or "END".
    void changeRecordPosition(std::string_view where);
    void newPo();
    void deletePo();
    void print();
    /// `exit_form` with "SAVE" / "CANCEL".
    void save();
    void cancel();

    /// Writes the lines on screen into `po_itemtemp` (removed ones left out), for the
    /// printing of the purchase order on screen.
    void fillLinesTable();

private:
    void changeRecordPositionNow(std::string_view where);
    void newPoNow();
    void deletePoNow();
    void printNow();
    void saveNow();
    void cancelNow();
    void lookupItemNow();
    void billToNow();
    void shipToNow();
    void chooseRequiredNow();
    void clickClosedNow(bool ticked);
    void setupInformation();
    void setupNew();
    /// Puts the purchase order of the list's current row on screen, under its lock; false
    /// (nothing changed) when the lock was refused or the row names no purchase order.
    bool setupStored(int64_t po_number);
    void calculateOrderTotals();
    void refresh();
    bool itemCheck();
    /// The item check and the save; false when either refused.
    bool checkAndSave();
    void buildAddressTexts();
    void firstEmptyLineCurrent();
    bool fillLineFromSku(PoEntryLine& line, const std::string& item);
    platform::Decimal getOrderTaxRate();
    platform::Table* history();
    /// Reads the shown purchase order's header fields `status` (and `printed`) again.
    void rereadStatus();
    void releaseLock();
    void closeScreen();

    core::Session& m_session;
    PoEntryServices m_services;
    platform::Record m_vendor;
    PoEntryState m_state;
    std::unique_ptr<platform::Table> m_porders;
    std::unique_ptr<platform::HeldRecordLock> m_lock;
    int64_t m_lockedPo = 0;
    std::string m_vendorText;
    std::string m_billToText;
    std::string m_shipToText;
    int m_current = -1;
    PoEntryEnabling m_enabling;
    Focus m_focus = Focus::Required;
};

/// Opens the screen for the vendor's memory copy in `mode`; in change mode on the current
/// row of `purchase_order_history`. Returns when it closes.
void purchase_order(core::Session& session, const platform::Record& vendor, std::string_view mode);

/// Registers "purchase_order" (vendor number, "ADD" or "EDIT" [, purchase order number]).
void registerPurchaseOrderEntryModules(core::Modules& modules);

}  // namespace quorvane::purchasing
