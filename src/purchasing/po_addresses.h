#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::purchasing {

/// A phone or fax box holding only its mask: the value a box gets when it is entered empty.
inline constexpr std::string_view kEmptyPhoneMask = "(   )    -          ";
/// The input mask of the phone and fax boxes of the address dialogs.
inline constexpr std::string_view kPhoneInputMask = "(###) ###-#### XXXXX";

/// `address_information`: the address text of the entry screen for "VENDOR" (from the
/// `vendor` row of the screen's vendor), "BILLTO" or "SHIPTO" (from the PO header's memory
/// copy): lines separated by carriage returns. Any other kind gives an empty text.
[[nodiscard]] std::string address_information(std::string_view kind,
                                              const platform::Record& source);

/// address_information over fields given by name (their stored text, blanks kept), for
/// callers that hold the values apart from a record (a report's values).
[[nodiscard]] std::string address_information(
    std::string_view kind, const std::function<std::string(std::string_view field)>& field);

/// Which address block of a purchase order a dialog edits.
enum class PoAddressBlock { BillTo, ShipTo };

/// The fields of a block, in the dialog's order: company, address, address 2, city, state,
/// ZIP, phone, fax.
[[nodiscard]] const std::array<std::string_view, 8>& poAddressFields(PoAddressBlock block);

/// `purchase_order_billto` / `purchase_order_shipto`: the modal dialog over the entry
/// screen's memory copy of the PO header, editing the eight fields of one block. Save sets
/// the entry screen's changed flag; Cancel puts back the values the fields had when the
/// dialog was opened; the Bill-To dialog's close box keeps the edits without the flag.
class PoAddressDialog : public platform::ScreenModel {
public:
    static constexpr std::string_view kBillToForm = "purchase_order_billto";
    static constexpr std::string_view kShipToForm = "purchase_order_shipto";
    static constexpr std::array<std::string_view, 2> kFormNames{kBillToForm, kShipToForm};
    std::string_view formName() const override;

    /// `header` and `changed` are the entry screen's, and outlive the dialog.
    PoAddressDialog(core::Session& session, PoAddressBlock block, platform::Record& header,
                    bool& changed);

    [[nodiscard]] PoAddressBlock block() const { return m_block; }
    /// The window caption ("" for Bill-To, "Ship To Address") and the heading.
    [[nodiscard]] std::string_view caption() const;
    [[nodiscard]] std::string_view heading() const;
    /// Only the Bill-To dialog has a close box.
    [[nodiscard]] bool hasCloseBox() const { return m_block == PoAddressBlock::BillTo; }
    /// The width a field takes (40 for names and street lines, city 20, state 2, ZIP 10,
    /// phone and fax 20).
    [[nodiscard]] static size_t fieldWidth(std::string_view slot);

    /// A field of the block as it stands.
    [[nodiscard]] std::string value(std::string_view field) const;
    /// Typing into a field: cut to its width and trimmed; the state in upper case.
    void setValue(std::string_view field, std::string_view text);
    /// A phone or fax box got the focus: an empty one is filled with the empty mask.
    void enterPhone(std::string_view field);
    /// The field that has the focus after a command ("" when the dialog leaves it alone).
    [[nodiscard]] const std::string& focus() const { return m_focus; }

    /// "Save Changes?": Yes sets the changed flag and closes; No keeps the dialog open with
    /// the focus on the company.
    void save();
    /// "Cancel Changes?": Yes puts the opening values back and closes; No keeps it open.
    void cancel();
    /// The window's close box (Bill-To only): closes, keeping the edits, the flag unchanged.
    void closeBox();

private:
    core::Session& m_session;
    PoAddressBlock m_block;
    platform::Record& m_header;
    bool& m_changed;
    std::array<platform::Value, 8> m_opening;
    std::string m_focus;
};

/// Opens the dialog of a block modally over the entry screen's header copy.
void openPoAddressDialog(core::Session& session, PoAddressBlock block, platform::Record& header,
                         bool& changed);
/// The same for "BILLTO" or "SHIPTO" (any case); true when the dialog was left with Save,
/// which changes the entry screen. Another name opens nothing and gives false.
[[nodiscard]] bool purchase_order_address_dialog(core::Session& session, std::string_view which,
                                                 platform::Record& header);

// --- the vendor's PO list ----------------------------------------------------------------

/// A `displine` of the PO list: the number right-aligned in 8 places, 6 blanks, the order
/// date, 8 blanks, the required date, 8 blanks, the received date (10 blanks when empty), 8
/// blanks and the total in 9 places with 2 decimals; dates MM/DD/YYYY.
[[nodiscard]] std::string poHistoryLine(int64_t po_number, platform::Date po_date,
                                        platform::Date required, platform::Date received,
                                        platform::Decimal total);

/// `get_vendor_purchase_orders`: makes the work table `purchase_order_history` (in a work
/// area of that name) hold one row per PO of the vendor, highest number first, refilling it
/// when it is open already; a filter set on it stays. The table stands on its first row.
platform::Table& get_vendor_purchase_orders(core::Session& session, int64_t vendornum);

/// Puts the "Show open POs only?" filter on the open `purchase_order_history` (rows whose
/// `closed` is false) or takes it off; the entry screen's navigation moves under it.
void setPoHistoryOpenOnly(core::Session& session, bool openOnly);

/// `purchase_order_history`: the modal list "Select Purchase Orders" of the vendor's POs.
/// Choosing a row hides the list and opens the PO on the entry screen (the opener given);
/// when that returns the list is refilled and shown again.
class PurchaseOrderHistory : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "purchase_order_history";
    std::string_view formName() const override { return kFormName; }
    static constexpr std::string_view kCaption = "Select Purchase Orders";
    static constexpr std::string_view kHeading = "Purchase Order History";
    static constexpr std::string_view kTip =
        "Select purchase order from list and press <ENTER> (or double click with the mouse) "
        "to edit order";

    /// Opens the entry screen in change mode on the PO with the vendor number, the list's
    /// current row being that PO.
    using OpenPurchaseOrder = std::function<void(core::Session&, int64_t vendornum)>;

    /// Builds the work table for the vendor (get_vendor_purchase_orders).
    PurchaseOrderHistory(core::Session& session, int64_t vendornum, std::string header,
                         OpenPurchaseOrder openPurchaseOrder);

    [[nodiscard]] const std::string& header() const { return m_header; }
    [[nodiscard]] int64_t vendornum() const { return m_vendornum; }

    /// The list's lines under the filter, in the table's order, and their PO numbers.
    [[nodiscard]] const std::vector<std::string>& lines() const { return m_lines; }
    [[nodiscard]] const std::vector<int64_t>& numbers() const { return m_numbers; }
    /// The highlighted line (-1 for none).
    [[nodiscard]] int current() const { return m_current; }
    void setCurrent(int row);

    [[nodiscard]] bool openOnly() const { return m_openOnly; }
    /// "Show open POs only?".
    void setOpenOnly(bool on);

    /// While the entry screen is open over it, the list is hidden.
    [[nodiscard]] bool hidden() const { return m_hidden; }
    /// Double-click or Enter on the current row.
    void choose();
    /// The exit button and the close box.
    void exit();

private:
    void reload();

    core::Session& m_session;
    int64_t m_vendornum;
    std::string m_header;
    OpenPurchaseOrder m_open;
    std::vector<std::string> m_lines;
    std::vector<int64_t> m_numbers;
    int m_current = -1;
    bool m_openOnly = false;
    bool m_hidden = false;
};

/// The module "purchase_order_history": the list for the vendor, under the header the vendor
/// screen left in `lc_list_box_header`; a chosen PO opens on the module "purchase_order"
/// with (vendor number, "EDIT").
void purchase_order_history(core::Session& session, int64_t vendornum);

}  // namespace quorvane::purchasing
