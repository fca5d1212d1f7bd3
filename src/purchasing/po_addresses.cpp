/*
 * Turns address fields into printable text, lets the user edit a purchase order's bill-to or
 * ship-to address, and lists a vendor's purchase orders. The address dialog writes each edit
 * straight into the caller's header record, so saving only raises a flag and cancelling puts the
 * opening values back. The order list lives in one session work table: it is refilled for a
 * vendor, filtered, then copied into the screen's own lines and numbers. That order matters,
 * because the copy sees just the rows the filter lets through.
 */
#include "purchasing/po_addresses.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::purchasing {

namespace {

using platform::Record;
using platform::Value;

// One name serves as registry layout, work table and session area, so the functions below all
// reach the same table.
constexpr std::string_view kHistoryTable = "purchase_order_history";

using FieldText = std::function<std::string(std::string_view field)>;

std::string trimmed(const FieldText& row, std::string_view field) {
    return platform::alltrim(row(field));
}

/// A phone or fax line is printed when the field's second character is not blank (an empty
/// mask "(   )..." has a blank there).
bool secondCharacterSet(const FieldText& row, std::string_view field) {
    // Read untrimmed, because trimming leading blanks would move another character into the second
    // position.
    const std::string text = row(field);
    return text.size() >= 2 && text[1] != ' ';
}

// The column names of one address, so that a single formatter serves vendor, bill-to and ship-to
// rows although their fields are named differently.
struct AddressFields {
    const char* name;
    const char* address;
    const char* address2;
    const char* city;
    const char* state;
    const char* zip;
};

// Lines are parted by a carriage return. An empty name gives no blank first line, and a second
// address line joins the first: "1 Main St" and "Suite 5" become "1 Main St - Suite 5".
std::string addressText(const FieldText& row, const AddressFields& f) {
    std::string text = trimmed(row, f.name);
    const std::string address = trimmed(row, f.address);
    text = text.empty() ? address : text + "\r" + address;
    if (const std::string second = trimmed(row, f.address2); !second.empty()) {
        text += " - " + second;
    }
    text += "\r" + trimmed(row, f.city) + ", " + trimmed(row, f.state) + "  " + trimmed(row, f.zip);
    return text;
}

void phoneLine(std::string& text, const FieldText& row, std::string_view field) {
    if (secondCharacterSet(row, field)) {
        text += "\r" + trimmed(row, field);
    }
}

// The position in these two arrays is the slot number that the width, trimming and phone rules
// test: 4 is the state, 5 the zip code, 6 the phone and 7 the fax. Both arrays must keep the same
// order.
constexpr std::array<std::string_view, 8> kBillToFields = {
    "co_name", "co_addr", "co_addr2", "co_city", "co_state", "co_zipcode", "co_phone", "co_fax"};
constexpr std::array<std::string_view, 8> kShipToFields = {"ship_name",  "ship_addr",  "ship_addr2",
                                                           "ship_city",  "ship_state", "ship_zip",
                                                           "ship_phone", "ship_fax"};

// Gives -1 for a field outside the block; callers use that to tell a foreign field from slot 0,
// the name. The comparison is case-sensitive.
int slotOf(PoAddressBlock block, std::string_view field) {
    const auto& fields = poAddressFields(block);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] == field) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

// The kind is matched without regard to case or outer blanks, and an unknown kind gives an empty
// string. The row is reached only through the `source` function, so it need not be a store record.
std::string address_information(std::string_view kind, const FieldText& source) {
    const std::string which = platform::upper(platform::alltrim(kind));
    if (which == "VENDOR") {
        std::string text =
            addressText(source, {"company", "address", "address2", "city", "state", "zipcode"});
        const std::string country = trimmed(source, "country");
        // A prefix test: "usa" becomes "USA", starts with "US" and adds no line, while "Canada"
        // does.
        if (!country.empty() && platform::upper(country).rfind("US", 0) != 0) {
            text += "\r" + country;
        }
        phoneLine(text, source, "phone");
        return text;
    }
    if (which == "BILLTO") {
        std::string text = addressText(
            source, {"co_name", "co_addr", "co_addr2", "co_city", "co_state", "co_zipcode"});
        phoneLine(text, source, "co_phone");
        return text;
    }
    if (which == "SHIPTO") {
        std::string text = addressText(source, {"ship_name", "ship_addr", "ship_addr2", "ship_city",
                                                "ship_state", "ship_zip"});
        phoneLine(text, source, "ship_phone");
        phoneLine(text, source, "ship_fax");
        return text;
    }
    return {};
}

std::string address_information(std::string_view kind, const Record& source) {
    // A field the record lacks reads as empty text, so a record without, say, a fax column can
    // still be formatted.
    return address_information(kind, [&source](std::string_view field) {
        return source.has(field) ? platform::textOf(source.get(field)) : std::string();
    });
}

const std::array<std::string_view, 8>& poAddressFields(PoAddressBlock block) {
    return block == PoAddressBlock::BillTo ? kBillToFields : kShipToFields;
}

// --- the address dialogs -----------------------------------------------------------------

PoAddressDialog::PoAddressDialog(core::Session& session, PoAddressBlock block, Record& header,
                                 bool& changed)
    : m_session(session), m_block(block), m_header(header), m_changed(changed) {
    const auto& fields = poAddressFields(block);
    // These values are what cancel() writes back, so they must be taken before the first edit. The
    // empty string kept for a field the header lacks is just a placeholder; cancel() skips that
    // field.
    for (size_t i = 0; i < fields.size(); ++i) {
        m_opening[i] = m_header.has(fields[i]) ? m_header.get(fields[i]) : Value(std::string());
    }
}

std::string_view PoAddressDialog::formName() const {
    return m_block == PoAddressBlock::BillTo ? kBillToForm : kShipToForm;
}

std::string_view PoAddressDialog::caption() const {
    return m_block == PoAddressBlock::BillTo ? std::string_view() : "Ship To Address";
}

std::string_view PoAddressDialog::heading() const {
    return m_block == PoAddressBlock::BillTo ? "Bill-To" : "Ship-To";
}

// The block is not given, so both are tried: "ship_state" has slot -1 among the bill-to fields,
// falls through to the ship-to ones, finds slot 4 and gives 2. A field of neither block gives 0.
size_t PoAddressDialog::fieldWidth(std::string_view field) {
    for (const PoAddressBlock block : {PoAddressBlock::BillTo, PoAddressBlock::ShipTo}) {
        switch (slotOf(block, field)) {
            case 0:
            case 1:
            case 2:
                return 40;
            case 3:
                return 20;
            case 4:
                return 2;
            case 5:
                return 10;
            case 6:
            case 7:
                return 20;
            default:
                break;
        }
    }
    return 0;
}

std::string PoAddressDialog::value(std::string_view field) const {
    return m_header.has(field) ? platform::textOf(m_header.get(field)) : std::string();
}

// A field of the other block is ignored: "co_name" changes nothing in a ship-to dialog. The state
// is stored in capitals, so "ny" becomes "NY".
void PoAddressDialog::setValue(std::string_view field, std::string_view text) {
    const int slot = slotOf(m_block, field);
    if (slot < 0) {
        return;
    }
    std::string made = platform::cutToWidth(text, fieldWidth(field));
    // The phone and fax keep their mask as typed; the other boxes are trimmed.
    if (slot < 6) {
        made = platform::alltrim(made);
    }
    if (slot == 4) {
        made = platform::upper(made);
    }
    m_header.set(field, Value(made));
}

// The mask is filled in only for a blank phone or fax, so a number already entered is kept.
void PoAddressDialog::enterPhone(std::string_view field) {
    const int slot = slotOf(m_block, field);
    if ((slot == 6 || slot == 7) && platform::alltrim(value(field)).empty()) {
        m_header.set(field, Value(std::string(kEmptyPhoneMask)));
    }
}

// Answering no keeps the dialog open with the edits in place and asks for the focus on the block's
// name field.
void PoAddressDialog::save() {
    guarded([this] {
        if (m_session.ui().yesno("Save Changes?")) {
            m_changed = true;
            close();
        } else {
            m_focus = std::string(poAddressFields(m_block)[0]);
        }
    });
}

// Answering no leaves the dialog open and the edits as they are. The changed flag is not touched
// on either answer.
void PoAddressDialog::cancel() {
    guarded([this] {
        if (m_session.ui().yesno("Cancel Changes?")) {
            const auto& fields = poAddressFields(m_block);
            for (size_t i = 0; i < fields.size(); ++i) {
                if (m_header.has(fields[i])) {
                    m_header.set(fields[i], m_opening[i]);
                }
            }
            close();
        }
    });
}

void PoAddressDialog::closeBox() {
    if (hasCloseBox()) {
        close();
    }
}

void openPoAddressDialog(core::Session& session, PoAddressBlock block, Record& header,
                         bool& changed) {
    // The dialog is a local object, so show() must not return until it has closed; the caller
    // below also reads its flag right afterwards.
    PoAddressDialog dialog(session, block, header, changed);
    session.screens().show(dialog);
}

// False means either an unknown block name, for which no dialog opens, or a dialog that was left
// without saving.
bool purchase_order_address_dialog(core::Session& session, std::string_view which, Record& header) {
    const std::string block = platform::upper(platform::alltrim(which));
    if (block != "BILLTO" && block != "SHIPTO") {
        return false;
    }
    bool saved = false;
    openPoAddressDialog(session,
                        block == "BILLTO" ? PoAddressBlock::BillTo : PoAddressBlock::ShipTo, header,
                        saved);
    return saved;
}

// --- the PO list -------------------------------------------------------------------------

std::string poHistoryLine(int64_t po_number, platform::Date po_date, platform::Date required,
                          platform::Date received, platform::Decimal total) {
    // The columns have fixed widths so that the lines align in a list: order 123 is padded to
    // eight characters, and a total of 45.5 becomes "45.50" padded to nine. Ten blanks replace an
    // empty received date and keep the total in its column.
    const std::string blanks8(8, ' ');
    return platform::padLeft(std::to_string(po_number), 8) + std::string(6, ' ') + po_date.toMdy() +
           blanks8 + required.toMdy() + blanks8 +
           (received.isEmpty() ? std::string(10, ' ') : received.toMdy()) + blanks8 +
           platform::padLeft(total.round(2).toString(2), 9);
}

// The work table is created on the first call and reused afterwards, so the returned reference is
// to the session's shared area, whose rows the next call replaces.
platform::Table& get_vendor_purchase_orders(core::Session& session, int64_t vendornum) {
    platform::Table* history = session.area(kHistoryTable);
    if (history == nullptr) {
        history = &session.addArea(platform::WorkTable::create(
            session.store().work(), session.store().registry().layout(std::string(kHistoryTable)),
            std::string(kHistoryTable)));
    } else if (auto* work = dynamic_cast<platform::WorkTable*>(history)) {
        // Without this the rows of the vendor listed before would stay among the new ones.
        work->zap();
    }
    std::vector<Record> orders;
    // When the table cannot be had, the list is left empty instead of failing.
    if (auto porders = core::openDataSetApart(session, "porders", "_history")) {
        orders = porders->readAll({{"vendornum", platform::Comparison::Equal, Value(vendornum)}});
    }
    // Highest order number first, so 1050 is listed before 1049; the rows are appended below in
    // this order.
    std::sort(orders.begin(), orders.end(), [](const Record& a, const Record& b) {
        return platform::integerOf(a.get("po_number")) > platform::integerOf(b.get("po_number"));
    });
    std::vector<Record> rows;
    rows.reserve(orders.size());
    for (const Record& order : orders) {
        Record row(history->schema());
        const int64_t number = platform::integerOf(order.get("po_number"));
        row.set("po_number", Value(number));
        // Kept beside the display line because the open-only filter tests this field.
        row.set("closed", Value(platform::logicalOf(order.get("closed"))));
        row.set("displine",
                Value(poHistoryLine(number, order.get("po_date").date(),
                                    order.get("required").date(), order.get("received").date(),
                                    platform::decimalOf(order.get("total")))));
        rows.push_back(std::move(row));
    }
    history->appendAll(rows);
    history->goTop();
    return *history;
}

void setPoHistoryOpenOnly(core::Session& session, bool openOnly) {
    platform::Table* history = session.area(kHistoryTable);
    if (history == nullptr) {
        return;
    }
    if (openOnly) {
        history->setFilter(platform::TableFilter{
            .conditions = {{"closed", platform::Comparison::Equal, Value(false)}}});
    } else {
        history->setFilter(platform::TableFilter{});
    }
    // The row the table stood on may not pass the new filter, so the position is set again.
    history->goTop();
}

PurchaseOrderHistory::PurchaseOrderHistory(core::Session& session, int64_t vendornum,
                                           std::string header, OpenPurchaseOrder openPurchaseOrder)
    : m_session(session),
      m_vendornum(vendornum),
      m_header(std::move(header)),
      m_open(std::move(openPurchaseOrder)) {
    (void)get_vendor_purchase_orders(m_session, m_vendornum);
    // The area outlives any one list, so a filter left by an earlier list is cleared before the
    // lines are read.
    setPoHistoryOpenOnly(m_session, false);
    reload();
}

// Lines and order numbers are filled in step, so one row index serves both. The current row is
// kept where possible: row 5 becomes 2 when three rows remain, and -1 marks an empty list.
void PurchaseOrderHistory::reload() {
    m_lines.clear();
    m_numbers.clear();
    platform::Table* history = m_session.area(kHistoryTable);
    if (history == nullptr) {
        m_current = -1;
        return;
    }
    for (history->goTop(); !history->eof(); history->skip()) {
        m_lines.push_back(platform::textOf(history->get("displine")));
        m_numbers.push_back(platform::integerOf(history->get("po_number")));
    }
    history->goTop();
    m_current =
        m_lines.empty() ? -1 : std::clamp(m_current, 0, static_cast<int>(m_lines.size()) - 1);
}

void PurchaseOrderHistory::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_lines.size())) {
        m_current = row;
    }
}

// The choice is remembered because choose() must apply it again after refilling the table.
void PurchaseOrderHistory::setOpenOnly(bool on) {
    m_openOnly = on;
    setPoHistoryOpenOnly(m_session, on);
    m_current = 0;
    reload();
}

void PurchaseOrderHistory::choose() {
    guarded([this] {
        if (m_current < 0 || m_current >= static_cast<int>(m_numbers.size())) {
            return;
        }
        platform::Table* history = m_session.area(kHistoryTable);
        if (history == nullptr) {
            return;
        }
        const int64_t chosen = m_numbers[static_cast<size_t>(m_current)];
        // The opener is handed only the vendor number, so the area is put on the chosen order's
        // row before the call.
        for (history->goTop(); !history->eof(); history->skip()) {
            if (platform::integerOf(history->get("po_number")) == chosen) {
                break;
            }
        }
        m_hidden = true;
        if (m_open) {
            m_open(m_session, m_vendornum);
        }
        (void)get_vendor_purchase_orders(m_session, m_vendornum);
        // The table is rebuilt after the call so that changes made to the orders show, then the
        // filter is set before reload() copies the rows.
        setPoHistoryOpenOnly(m_session, m_openOnly);
        reload();
        m_hidden = false;
    });
}

void PurchaseOrderHistory::exit() {
    close();
}

void purchase_order_history(core::Session& session, int64_t vendornum) {
    // The heading comes from a memory variable the caller may have set; without it the heading is
    // empty.
    const Value* header = session.memvar("lc_list_box_header");
    PurchaseOrderHistory list(
        session, vendornum, header != nullptr ? platform::textOf(*header) : std::string(),
        [](core::Session& s, int64_t vendor) {
            (void)s.modules.run(s, "purchase_order", {Value(vendor), Value(std::string("EDIT"))});
        });
    session.screens().show(list);
}

}  // namespace quorvane::purchasing
