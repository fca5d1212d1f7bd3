#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/ui/screens.h"
#include "purchasing/po_receiving.h"

namespace quorvane::core {
class Modules;
}  // namespace quorvane::core

namespace quorvane::purchasing {

// --- the texts of the receiving screens ---------------------------------------------------
inline constexpr std::string_view kSelectPoCaption = "Select Purchase Orders";
inline constexpr std::string_view kOpenPoTitle = "Open Purchase Orders";
inline constexpr std::string_view kOpenPoHeading =
    " Order #  Company               Order Date       Required Date     Open Total";
inline constexpr std::string_view kOpenPoTip =
    "Select purchase order from list and press <ENTER> (or double click with the mouse) to "
    "edit order";
inline constexpr std::string_view kReceivePoCaption = "Purchase Order";
inline constexpr std::string_view kCloseValueText = "Entered value must be 'Y' or 'N'";
inline constexpr std::string_view kReceiveInFullQuestion = "Receive purchase order in full?";
inline constexpr std::string_view kCloseAllQuestion =
    "Close all open quantities for this purchase order?";
inline constexpr std::string_view kNoReceivedDateText =
    "You must enter a received date in order to save order.";
inline constexpr std::string_view kOverOrderQuestion =
    "You have received more than the original order amount.\r\r Continue to save purchase "
    "order receipt?";
/// How often the receive screen asks for the purchase order's record when it opens.
inline constexpr int kReceiveLockAttempts = 5;

/// "Item <code> not on current Purchase Order."
[[nodiscard]] std::string notOnOrderText(std::string_view code);
/// "Cancel purchase order receipt?" / "Save purchase order receipt?".
[[nodiscard]] std::string leaveQuestion(std::string_view verb);

/// One line of the list of open purchase orders.
struct OpenPoLine {
    int64_t po_number = 0;
    std::string text;
};

/// The display line of an open purchase order: the number in 8 places, the first 20
/// characters of the vendor's company, the order and required dates and the open total in 9
/// places with 2 decimals, separated as the heading shows.
[[nodiscard]] std::string openPoLine(int64_t po_number, std::string_view company,
                                     platform::Date po_date, platform::Date required,
                                     platform::Decimal openTotal);

/// The open purchase orders (not closed, status not "RECEIVED") joined to their vendors in
/// order of number. With `itemFilter` on, one line per matching line of the order: its item
/// beginning with `item` (when given) and its ordered quantity `qty` (when not 0). The
/// criteria are bound, the item as an escaped LIKE prefix.
[[nodiscard]] std::vector<OpenPoLine> openPurchaseOrders(core::Session& session, bool itemFilter,
                                                         std::string_view item, int64_t qty);

/// The selection screen `select_purchase_order` ("Select Purchase Orders").
class SelectPurchaseOrder : public platform::ScreenModel {
public:
    explicit SelectPurchaseOrder(core::Session& session);

    static constexpr std::string_view kFormName = "select_purchase_order";
    std::string_view formName() const override { return kFormName; }

    const std::vector<OpenPoLine>& lines() const { return m_lines; }
    size_t current() const { return m_current; }
    void select(size_t line);

    bool itemFilter() const { return m_itemFilter; }
    /// "Purchase orders containing item(s)": shows or hides the two entries and rebuilds.
    void setItemFilter(bool on);
    const std::string& item() const { return m_item; }
    int64_t qty() const { return m_qty; }
    /// Typing in "Item" (upper case, up to 18 characters) and leaving it: rebuilt.
    void setItem(std::string_view typed);
    /// "Qty" (0 to 99999) left: rebuilt. False, unchanged, for another value.
    bool setQty(int64_t qty);

    /// A double click or Enter on a line: the receive screen for its order, then the list
    /// rebuilt.
    void choose(size_t line);
    /// The exit button.
    void exit();

    /// Rebuilds the list from the stored orders.
    void rebuild();

private:
    core::Session& m_session;
    std::vector<OpenPoLine> m_lines;
    size_t m_current = 0;
    bool m_itemFilter = false;
    std::string m_item;
    int64_t m_qty = 0;
};

/// Where the receive screen puts the cursor.
enum class ReceiveFocus { ReceivedDate, Code, Quantity, Close, Grid };

/// The receive screen `receive_purchase_order` ("Purchase Order") of one purchase order. It
/// holds the order's record lock while it is open: refused() when another workstation holds
/// it (then nothing is shown and nothing can be saved).
class ReceivePurchaseOrder : public platform::ScreenModel {
public:
    ReceivePurchaseOrder(core::Session& session, int64_t po_number);
    ~ReceivePurchaseOrder() override;

    static constexpr std::string_view kFormName = "receive_purchase_order";
    std::string_view formName() const override { return kFormName; }

    /// The lock of the order was refused (with kPurchaseOrderInUseText shown).
    bool refused() const { return m_refused; }
    bool found() const { return m_receipt != nullptr && m_receipt->order().found; }
    Receipt& receipt() { return *m_receipt; }
    const Receipt& receipt() const { return *m_receipt; }
    const std::vector<ReceiptRow>& rows() const { return m_receipt->rows(); }

    int64_t po_number() const { return m_po_number; }
    const std::string& vendorBlock() const { return m_vendorBlock; }
    const std::string& billToBlock() const { return m_billToBlock; }
    const std::string& shipToBlock() const { return m_shipToBlock; }
    int64_t vendornum() const { return m_vendornum; }
    const std::string& company() const { return m_company; }
    std::string statusText() const;

    ReceiveFocus focus() const { return m_focus; }
    /// The highlighted row; past the end when none.
    size_t current() const { return m_current; }
    const std::string& code() const { return m_code; }
    /// The received-quantity entry and "Close?" are off on a closed row.
    bool rowEditable() const;

    void setReceiptDate(platform::Date date);
    void setInvoice(std::string_view typed);
    /// "SKU/UPC" entered: the first row whose item, else whose UPC, begins with it.
    void enterCode(std::string_view typed);
    /// A click on a grid row (the blank row steps back to the one above).
    void clickRow(size_t row);
    /// The received-quantity entry left with this quantity. False, unchanged, for a quantity
    /// below 0 or above 99999.
    bool setReceived(int64_t quantity);
    /// "Close?" left with this text.
    void setCloseFlag(std::string_view typed);

    void receiveInFull();
    void closeAllOpen();
    void cancel();
    void save();

private:
    void highlight(size_t row);
    void buildBlocks(platform::Table& porders);

    core::Session& m_session;
    int64_t m_po_number = 0;
    bool m_refused = false;
    platform::HeldRecordLock m_lock;
    std::unique_ptr<Receipt> m_receipt;
    std::string m_vendorBlock;
    std::string m_billToBlock;
    std::string m_shipToBlock;
    int64_t m_vendornum = 0;
    std::string m_company;
    ReceiveFocus m_focus = ReceiveFocus::ReceivedDate;
    size_t m_current = static_cast<size_t>(-1);
    std::string m_code;
};

/// Registers `select_purchase_order`.
void registerReceivingModules(core::Modules& modules);

}  // namespace quorvane::purchasing
