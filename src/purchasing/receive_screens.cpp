/*
 * Runs the receiving of purchase orders: a list of open orders, and behind it a screen that takes
 * quantities, close flags, a date and an invoice number for one order. The list is read again
 * whenever a filter changes or a receive screen has ended. The receive screen locks the order's
 * record when a lock backend exists, then builds the address blocks and a Receipt, which holds the
 * entries. Finding a row comes before its quantity and close flag, and setting the flag leads back
 * to the code field. Nothing reaches saveReceipt until save has passed its questions and checks.
 */
#include "purchasing/receive_screens.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/modules.h"
#include "core/work_selections.h"
#include "purchasing/purchase_orders.h"
#include "platform/context.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/value.h"

namespace quorvane::purchasing {

using core::Session;
using platform::Date;
using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

// Upper bound for both the quantity filter of the list and a received quantity; both reject a
// larger number instead of cutting it down.
constexpr int64_t kMostQty = 99999;
constexpr size_t kItemWidth = 18;
constexpr size_t kInvoiceWidth = 10;
// The largest size_t, so it fails every "less than rows().size()" test. As m_current it means that
// no row is highlighted.
constexpr size_t kNone = static_cast<size_t>(-1);

std::string trimmed(const Value& value) {
    return platform::rtrim(platform::textOf(value));
}

// Sets the exact width, so it also cuts: "AB" at width 4 gets two blanks, "ABCDE" at width 4
// becomes "ABCD".
std::string padRight(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// Never cuts, unlike padRight: text already as wide as the column comes back whole and pushes the
// rest of the line to the right.
std::string padLeft(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// An empty prefix matches everything, which is why enterCode returns on an empty code before it
// searches.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

/// A phone line is shown when its second character is not blank.
bool phoneShown(const std::string& phone) {
    return phone.size() >= 2 && phone[1] != ' ';
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        // The break is added only once there is text, so empty leading lines vanish while later
        // ones stay: "", "A" gives "A", but "A", "", "B" keeps two breaks in a row.
        text += (text.empty() ? "" : "\r") + line;
    }
    return text;
}

/// A street line with its second line after " - " when there is one.
std::string streetLine(const std::string& address, const std::string& address2) {
    return address2.empty() ? address : address + " - " + address2;
}

// The punctuation is fixed: with all three parts empty the line still holds the comma and its
// blanks.
std::string cityLine(const std::string& city, const std::string& state, const std::string& zip) {
    return city + ", " + state + "  " + zip;
}

}  // namespace

std::string notOnOrderText(std::string_view code) {
    return "Item " + std::string(code) + " not on current Purchase Order.";
}

std::string leaveQuestion(std::string_view verb) {
    return std::string(verb) + " purchase order receipt?";
}

std::string openPoLine(int64_t po_number, std::string_view company, Date po_date, Date required,
                       Decimal openTotal) {
    const std::string blank8(8, ' ');
    // Fixed columns: number in 8, company cut or filled to 20, the two dates, amount in 9. An open
    // total of 1250.5 is shown as "1250.50" with two blanks before it.
    return padLeft(std::to_string(po_number), 8) + "  " +
           padRight(std::string(company.substr(0, 20)), 20) + "  " + po_date.toMdy() + blank8 +
           required.toMdy() + blank8 + padLeft(openTotal.round(2).toString(2), 9);
}

std::vector<OpenPoLine> openPurchaseOrders(Session& session, bool itemFilter, std::string_view item,
                                           int64_t qty) {
    Table& porders = core::storedTable(session, "porders");
    Table& vendor = core::storedTable(session, "vendor");
    Table& poitems = core::storedTable(session, "poitems");
    const auto p = [&](std::string_view field) { return core::columnOf(porders, "p", field); };
    const auto i = [&](std::string_view field) { return core::columnOf(poitems, "i", field); };
    const platform::Dialect& dialect = porders.database().connection().dialect();
    std::vector<Value> params;
    // The left join keeps an order whose vendor row is missing; its company column is then blank.
    std::string sql = "SELECT " + p("po_number") + ", " + core::columnOf(vendor, "v", "company") +
                      ", " + p("po_date") + ", " + p("required") + ", " + p("total") + ", " +
                      p("totalrcvd") + " FROM " + core::sqlSource(porders) + " p LEFT JOIN " +
                      core::sqlSource(vendor) + " v ON " +
                      core::columnOf(vendor, "v", "vendornum") + " = " + p("vendornum");
    // With the item filter on, the list has one entry per matching order line, not per order: an
    // order with three matching lines appears three times. With neither item nor quantity given,
    // every line of the open orders is listed.
    if (itemFilter) {
        sql += " JOIN " + core::sqlSource(poitems) + " i ON " + i("po_number") + " = " +
               p("po_number");
        const std::string text = platform::rtrim(item);
        if (!text.empty()) {
            sql += " AND " + dialect.likeCondition(i("item"));
            params.emplace_back(platform::likePattern(text, platform::LikeMatch::Prefix));
        }
        // A quantity of 0 stands for "no quantity condition", so lines ordered with 0 cannot be
        // searched for.
        if (qty != 0) {
            sql += " AND " + i("qtyord") + " = ?";
            params.emplace_back(qty);
        }
    }
    sql += " WHERE " + p("closed") + " = ? AND " + p("status") + " <> ?";
    // Values are bound by position, so they must be pushed in the order their conditions appear in
    // the text: item pattern, quantity, closed, status.
    params.emplace_back(false);
    params.emplace_back(std::string(kStatusReceived));
    sql += " ORDER BY " + p("po_number");
    if (itemFilter) {
        sql += ", " + i("po_itemnum");
    }
    platform::Statement& st = porders.database().connection().cached(sql);
    st.bindAll(params);
    std::vector<OpenPoLine> lines;
    while (st.step()) {
        const int64_t number = st.columnInt(0);
        const std::string company =
            platform::rtrim(platform::textOf(st.column(1, platform::ValueKind::Text)));
        const Date ordered = st.column(2, platform::ValueKind::Date).date();
        const Date required = st.column(3, platform::ValueKind::Date).date();
        const Decimal total = platform::decimalOf(st.column(4, platform::ValueKind::Number, 2));
        const Decimal received = platform::decimalOf(st.column(5, platform::ValueKind::Number, 2));
        // The amount shown is what is still open: a total of 1250.50 with 250.50 received shows
        // 1000.00.
        lines.push_back({number, openPoLine(number, company, ordered, required, total - received)});
    }
    st.reset();
    return lines;
}

// --- the selection screen -----------------------------------------------------------------

SelectPurchaseOrder::SelectPurchaseOrder(Session& session) : m_session(session) {
    rebuild();
}

void SelectPurchaseOrder::rebuild() {
    m_lines = openPurchaseOrders(m_session, m_itemFilter, m_item, m_qty);
    if (m_current >= m_lines.size()) {
        m_current = m_lines.empty() ? 0 : m_lines.size() - 1;
    }
}

void SelectPurchaseOrder::select(size_t line) {
    if (line < m_lines.size()) {
        m_current = line;
    }
}

void SelectPurchaseOrder::setItemFilter(bool on) {
    guarded([&] {
        m_itemFilter = on;
        rebuild();
    });
}

void SelectPurchaseOrder::setItem(std::string_view typed) {
    guarded([&] {
        // Cut to the item width first, then trimmed and upper-cased; openPurchaseOrders uses the
        // result as a prefix.
        m_item = platform::upper(platform::rtrim(typed.substr(0, kItemWidth)));
        rebuild();
    });
}

bool SelectPurchaseOrder::setQty(int64_t qty) {
    if (qty < 0 || qty > kMostQty) {
        return false;
    }
    guarded([&] {
        m_qty = qty;
        rebuild();
    });
    return true;
}

void SelectPurchaseOrder::choose(size_t line) {
    guarded([&] {
        // Tested inside the guarded step against the list as it stands now; a line past its end
        // does nothing.
        if (line >= m_lines.size()) {
            return;
        }
        m_current = line;
        {
            // The inner block destroys the receive screen before the list is read again. A refused
            // screen has already shown its message and is not put up.
            ReceivePurchaseOrder receive(m_session, m_lines[line].po_number);
            if (!receive.refused()) {
                m_session.context().screens().show(receive);
            }
        }
        // The receipt may have changed the order's open total or its status, so the line just
        // chosen can be gone from the new list.
        rebuild();
    });
}

void SelectPurchaseOrder::exit() {
    close();
}

// --- the receive screen -------------------------------------------------------------------

ReceivePurchaseOrder::ReceivePurchaseOrder(Session& session, int64_t po_number)
    : m_session(session), m_po_number(po_number) {
    Table& porders = core::storedTable(session, "porders");
    platform::KeptPlace place(porders);
    (void)porders.setOrder("po_number");
    if (porders.seek(Value(po_number), platform::SeekMode::Exact)) {
        // Two workstations never receive one order at once: the order's record stays
        // locked while this screen is open.
        if (porders.database().lockBackend() != nullptr &&
            !m_lock.take(
                porders, porders.recno(),
                platform::LockRetry{kReceiveLockAttempts, std::chrono::milliseconds(20)})) {
            // Returning here leaves m_receipt null; the entry methods test for that before they
            // use it.
            m_refused = true;
            session.ui().message(std::string(kPurchaseOrderInUseText));
            close();
            return;
        }
        // The row was found before the lock was held, so it is read again to pick up what another
        // workstation stored in between.
        porders.refresh();
        buildBlocks(porders);
    }
    // Built also when no order was found; save then skips the writing because found() is false.
    m_receipt = std::make_unique<Receipt>(session, po_number);
    m_receipt->receiptDate = session.clock().today();
    m_receipt->invoicenum.clear();
    // Starts as unchanged, so leaving at once through cancel asks nothing.
    m_receipt->changed = false;
    m_focus = ReceiveFocus::ReceivedDate;
}

ReceivePurchaseOrder::~ReceivePurchaseOrder() = default;

void ReceivePurchaseOrder::buildBlocks(Table& porders) {
    const auto text = [&](std::string_view field) { return trimmed(porders.get(field)); };
    m_vendornum = platform::integerOf(porders.get("vendornum"));
    Table& vendor = core::storedTable(m_session, "vendor");
    platform::KeptPlace place(vendor);
    (void)vendor.setOrder("vendornum");
    // Without a vendor row the company and the vendor block stay empty; the other two blocks don't
    // depend on it.
    if (vendor.seek(Value(m_vendornum), platform::SeekMode::Exact)) {
        const auto v = [&](std::string_view field) { return trimmed(vendor.get(field)); };
        m_company = v("company");
        std::vector<std::string> lines;
        if (!m_company.empty()) {
            lines.push_back(m_company);
        }
        lines.push_back(streetLine(v("address"), v("address2")));
        lines.push_back(cityLine(v("city"), v("state"), v("zipcode")));
        const std::string country = platform::alltrim(v("country"));
        // A country beginning with "US" in either case is left out as domestic: "usa" is dropped,
        // "Canada" gets its own line.
        if (!country.empty() && !startsWith(platform::upper(country), "US")) {
            lines.push_back(country);
        }
        if (phoneShown(v("phone"))) {
            lines.push_back(v("phone"));
        }
        m_vendorBlock = joinLines(lines);
    }
    // Bill-to and ship-to come from the order's own row, not from a master table.
    std::vector<std::string> bill = {
        text("co_name"), streetLine(text("co_addr"), text("co_addr2")),
        cityLine(text("co_city"), text("co_state"), text("co_zipcode"))};
    if (phoneShown(text("co_phone"))) {
        bill.push_back(text("co_phone"));
    }
    m_billToBlock = joinLines(bill);
    std::vector<std::string> ship = {
        text("ship_name"), streetLine(text("ship_addr"), text("ship_addr2")),
        cityLine(text("ship_city"), text("ship_state"), text("ship_zip"))};
    for (const char* field : {"ship_phone", "ship_fax"}) {
        if (phoneShown(text(field))) {
            ship.push_back(text(field));
        }
    }
    m_shipToBlock = joinLines(ship);
}

std::string ReceivePurchaseOrder::statusText() const {
    return m_receipt != nullptr ? m_receipt->order().status : std::string();
}

// True for a row that holds an item and was not closed already. The size test must come before the
// indexing, since m_current can be kNone or lie past the rows.
bool ReceivePurchaseOrder::rowEditable() const {
    return m_receipt != nullptr && m_current < rows().size() && !rows()[m_current].blank() &&
           !rows()[m_current].alreadyClosed();
}

void ReceivePurchaseOrder::setReceiptDate(Date date) {
    if (m_receipt != nullptr) {
        m_receipt->receiptDate = date;
    }
}

void ReceivePurchaseOrder::setInvoice(std::string_view typed) {
    if (m_receipt != nullptr) {
        m_receipt->invoicenum = platform::upper(platform::rtrim(typed.substr(0, kInvoiceWidth)));
    }
}

// Clears the old row before marking the new one, so at most the current row is selected here.
// Passing kNone clears the selection and marks nothing. Callers make sure that m_receipt exists.
void ReceivePurchaseOrder::highlight(size_t row) {
    if (m_current < rows().size()) {
        m_receipt->setSelected(m_current, false);
    }
    m_current = row;
    if (m_current < rows().size()) {
        m_receipt->setSelected(m_current, true);
    }
}

void ReceivePurchaseOrder::enterCode(std::string_view typed) {
    guarded([&] {
        if (m_receipt == nullptr) {
            return;
        }
        m_code = platform::upper(platform::rtrim(typed.substr(0, kItemWidth)));
        if (m_code.empty()) {
            return;
        }
        // In code order: the rows as the item tag, then the UPC tag, orders them.
        std::vector<size_t> order;
        for (size_t i = 0; i < rows().size(); ++i) {
            if (!rows()[i].blank()) {
                order.push_back(i);
            }
        }
        // Finds the first row in key order whose key begins with the code. A full match sorts
        // ahead of longer ones: with "AB10", "AB1" and "AB12" on the order, the code "AB1" finds
        // "AB1", and "AB" does too. Equal keys keep their row order because the sort is stable.
        const auto find = [&](auto key) -> size_t {
            std::vector<size_t> sorted = order;
            std::stable_sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) {
                return platform::upper(key(rows()[a])) < platform::upper(key(rows()[b]));
            });
            for (size_t i : sorted) {
                if (startsWith(platform::upper(key(rows()[i])), m_code)) {
                    return i;
                }
            }
            return kNone;
        };
        size_t row = find([](const ReceiptRow& r) { return r.item; });
        // The UPC is tried only when no item matches, so a code that fits both goes to the item.
        if (row == kNone) {
            row = find([](const ReceiptRow& r) { return r.upc; });
        }
        if (row == kNone) {
            m_session.ui().message(notOnOrderText(m_code));
            // The highlight stays where it was; only the typed code is dropped so that another can
            // be entered.
            m_code.clear();
            m_focus = ReceiveFocus::Code;
            return;
        }
        highlight(row);
        m_receipt->computeReceivedTotal();
        // A row already closed can be looked at but not changed, so the focus stays on the code.
        m_focus = rowEditable() ? ReceiveFocus::Quantity : ReceiveFocus::Code;
    });
}

void ReceivePurchaseOrder::clickRow(size_t row) {
    guarded([&] {
        if (m_receipt == nullptr || row >= rows().size()) {
            return;
        }
        // A click on the blank entry row counts as a click on the row above it; a blank first row
        // has nothing above and is ignored.
        if (rows()[row].blank()) {
            if (row == 0) {
                return;
            }
            --row;
        }
        highlight(row);
        m_receipt->computeReceivedTotal();
        m_code = rows()[row].item;
        m_focus = rowEditable() ? ReceiveFocus::Quantity : ReceiveFocus::Code;
    });
}

bool ReceivePurchaseOrder::setReceived(int64_t quantity) {
    // A refusal changes nothing, not even the focus. Both ends, 0 and 99999, are accepted.
    if (quantity < 0 || quantity > kMostQty || !rowEditable()) {
        return false;
    }
    guarded([&] {
        m_receipt->setCurrcv(m_current, quantity);
        if (quantity > 0) {
            m_receipt->computeReceivedTotal();
            m_receipt->changed = true;
        }
        m_focus = ReceiveFocus::Close;
    });
    return true;
}

void ReceivePurchaseOrder::setCloseFlag(std::string_view typed) {
    guarded([&] {
        if (!rowEditable()) {
            return;
        }
        const std::string flag = platform::upper(platform::alltrim(typed));
        // Blanks and case don't matter, so " y" counts as "Y". Anything else stores "N" and keeps
        // the focus on the flag.
        if (flag != "Y" && flag != "N") {
            m_session.ui().message(std::string(kCloseValueText));
            m_receipt->setClose(m_current, "N");
            m_focus = ReceiveFocus::Close;
            return;
        }
        m_receipt->setClose(m_current, flag);
        // Must come before m_current is set to the blank row: a plain assignment doesn't clear the
        // selection, and the finished row would stay marked.
        highlight(kNone);
        m_receipt->computeReceivedTotal();
        m_current = m_receipt->ensureBlankRow();
        m_code.clear();
        m_focus = ReceiveFocus::Code;
    });
}

void ReceivePurchaseOrder::receiveInFull() {
    bool accepted = false;
    guarded([&] {
        if (m_receipt == nullptr) {
            return;
        }
        if (!m_session.ui().yesno(std::string(kReceiveInFullQuestion), true)) {
            m_focus = ReceiveFocus::Code;
            return;
        }
        for (size_t i = 0; i < rows().size(); ++i) {
            const ReceiptRow& row = rows()[i];
            if (!row.blank() && !row.alreadyClosed()) {
                // Enters what is outstanding and never less than 0: 10 ordered with 4 received
                // gives 6, while 10 ordered with 12 received gives 0.
                m_receipt->setCurrcv(i, std::max<int64_t>(0, row.qtyord - row.qtyrec));
            }
        }
        m_receipt->computeReceivedTotal();
        accepted = true;
    });
    // save runs its own guarded step, so it is called after this one has returned, and only if the
    // question was accepted and the screen is still open.
    if (accepted && !closed()) {
        save();
    }
}

void ReceivePurchaseOrder::closeAllOpen() {
    bool accepted = false;
    guarded([&] {
        if (m_receipt == nullptr) {
            return;
        }
        if (!m_session.ui().yesno(std::string(kCloseAllQuestion), true)) {
            m_focus = ReceiveFocus::Code;
            return;
        }
        for (size_t i = 0; i < rows().size(); ++i) {
            if (!rows()[i].blank() && !rows()[i].alreadyClosed()) {
                // Sets only the flag; quantities entered so far stay as they are, and rows already
                // closed are not touched.
                m_receipt->setClose(i, "Y");
            }
        }
        m_receipt->computeReceivedTotal();
        accepted = true;
    });
    if (accepted && !closed()) {
        save();
    }
}

void ReceivePurchaseOrder::cancel() {
    guarded([&] {
        // The question comes only when something was entered; answering no returns to the code
        // field with the entries intact.
        if (m_receipt != nullptr && m_receipt->changed &&
            !m_session.ui().yesno(leaveQuestion("Cancel"), true)) {
            m_focus = ReceiveFocus::Code;
            return;
        }
        close();
    });
}

void ReceivePurchaseOrder::save() {
    guarded([&] {
        if (m_receipt == nullptr) {
            close();
            return;
        }
        // The checks run in a fixed order: confirmation, date, then over-receipt. Each one that
        // stops the save leaves the screen open with its entries and puts the focus where work
        // goes on.
        if (m_receipt->changed && !m_session.ui().yesno(leaveQuestion("Save"), true)) {
            m_focus = ReceiveFocus::Code;
            return;
        }
        // Applies to an unchanged receipt as well: with an empty date, save doesn't close the
        // screen.
        if (m_receipt->receiptDate.isEmpty()) {
            m_session.ui().message(std::string(kNoReceivedDateText));
            m_focus = ReceiveFocus::ReceivedDate;
            return;
        }
        // Compares money, not quantities, and asks only above the order total: 500.00 against
        // 500.00 passes silently, 500.01 asks.
        if (m_receipt->receivedTotal() > m_receipt->orderTotal() &&
            !m_session.ui().yesno(std::string(kOverOrderQuestion), true)) {
            m_focus = ReceiveFocus::Code;
            return;
        }
        // An unchanged receipt, or one whose order was not found, writes nothing and just closes.
        if (m_receipt->changed && found()) {
            const ReceiptSaveResult result = saveReceipt(m_session, *m_receipt);
            if (result.outcome == ReceiptSave::Refused || result.outcome == ReceiptSave::Failed) {
                // Nothing was written: the entries stay for another try.
                m_focus = ReceiveFocus::Code;
                return;
            }
            // The report follows only a completed save that left back orders. Its result is
            // ignored, so the screen closes whether or not it printed.
            if (result.outcome == ReceiptSave::Saved && m_receipt->backorders) {
                (void)print_backorder_report(m_session, *m_receipt);
            }
        }
        close();
    });
}

void registerReceivingModules(core::Modules& modules) {
    modules.add("select_purchase_order", [](Session& session, const std::vector<Value>&) {
        // The constructor reads the list before the screen is shown; the screen is a local object
        // and lives until show returns.
        SelectPurchaseOrder screen(session);
        session.context().screens().show(screen);
    });
}

}  // namespace quorvane::purchasing
