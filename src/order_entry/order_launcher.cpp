/*
 * Opens the order entry screen on a new order or on an existing one, and registers that as the
 * module "order1". A mode word becomes a LaunchMode, Setup fills the screen's OrderState from the
 * customer row, the settings and the work tables, and screenArguments passes the outcome to the
 * screen's init. Setup may replace both the mode and the order number it was given, so the
 * arguments are valid after it has run. Cleanup has to follow, because Setup binds keys to the
 * screen object and opens work tables.
 */
#include "order_entry/order_launcher.h"

#include <utility>

#include "config/settings.h"
#include "core/modules.h"
#include "core/session.h"
#include "order_entry/discount_sources.h"
#include "order_entry/order_line_entry.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_numbers.h"
#include "order_entry/order_screen.h"
#include "order_entry/order_state.h"
#include "order_entry/order_totals.h"
#include "order_entry/sales_tax.h"
#include "order_entry/screen_order_dialogs.h"
#include "order_entry/stored_lookups.h"
#include "payments/payment_values.h"
#include "platform/store/row_select.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::order_entry {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// A row without the field gives an empty string, so callers can test for empty without checking
// the schema first.
std::string textField(const Record& row, std::string_view field) {
    return row.has(field) ? platform::alltrim(platform::textOf(row.get(field))) : std::string();
}

/// The row of the ship-method list holding a method number; one past the last when none.
int64_t shipListRow(core::Session& session, int64_t smnum) {
    // The second column is compared with the method number, and shorter rows are passed over. The
    // result is 1-based: in a list of three, a match at index 1 gives 2 and no match gives 4.
    const auto& rows = session.arrays.shiparr;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].size() > 1 && platform::integerOf(rows[i][1]) == smnum) {
            return static_cast<int64_t>(i) + 1;
        }
    }
    return static_cast<int64_t>(rows.size()) + 1;
}

void emptyLines(core::Session& session) {
    Table& lines = lineTable(session);
    // The cast limits the zap to a work table; if the line table is of another kind, its rows are
    // left alone.
    if (auto* work = dynamic_cast<platform::WorkTable*>(&lines)) {
        work->zap();
    }
}

/// The order's customer fields blanked (a quote without a customer).
void blankCustomer(core::Session& session, OrderState& order) {
    const platform::TableSchema& cust = session.store().registry().get("cust");
    Record blank(cust);
    order.readCustomer(blank);
    order.set("custnum", Value(int64_t{0}));
}

}  // namespace

// The word is compared trimmed and in upper case, so " refund " counts as REFUND. An empty or
// unknown word gives a new standard order. For EDIT the kind is provisional: Setup replaces it
// with the type of the order it finds.
LaunchMode launchModeOf(std::string_view modeWord) {
    const std::string word = platform::upper(platform::alltrim(modeWord));
    if (word == "ZERO") {
        return {kZeroValueOrder, "ADD", "STANDARD", false};
    }
    if (word == "REFUND") {
        return {kRefundOrder, "ADD", "STANDARD", false};
    }
    if (word == "NO CUST QUOTE") {
        return {kQuote, "ADD", "QUOTE", true};
    }
    if (word == "EDIT") {
        return {kStandardOrder, "EDIT", "", false};
    }
    return {kStandardOrder, "ADD", "STANDARD", false};
}

// Builds the block with carriage returns between its lines. Company and second address are left
// out when empty: addr "A" with addr2 "B" gives "A - B", without addr2 just "A".
std::string customerAddressBlock(const Record& customer) {
    std::string out;
    const std::string company = textField(customer, "company");
    if (!company.empty()) {
        out += company + "\r";
    }
    out += textField(customer, "addr");
    const std::string addr2 = textField(customer, "addr2");
    if (!addr2.empty()) {
        out += " - " + addr2;
    }
    out += "\r" + textField(customer, "city") + ", " + textField(customer, "state") + "  " +
           textField(customer, "zipcode");
    const std::string country = textField(customer, "country");
    // Any country beginning with "US" in either case is not printed, so "usa" adds nothing while
    // "Canada" adds a last line.
    if (!country.empty() && platform::upper(country).rfind("US", 0) != 0) {
        out += "\r" + country;
    }
    return out;
}

// Resets the order fields to those of an unsaved order and empties the line table. The customer
// number must already be in the state, since it is carried across the reset. The order of the
// steps matters: defaults come first, then the source key and what depends on it, then tax, and
// last the client-specific shipping that replaces a default.
void prepareNewOrder(core::Session& session, OrderState& order, char kind, bool quote) {
    const Value custnum = order.get("custnum");
    // Blanks the columns of the orders table that the state also holds; other screen fields keep
    // their values. custnum can be among those blanked, which is why it is saved before and put
    // back after.
    for (const platform::FieldDef& field : session.store().registry().get("orders").fields()) {
        if (order.has(field.name)) {
            order.set(field.name, Value::blank(field.kind()));
        }
    }
    order.set("custnum", custnum);
    const platform::Date today = session.clock().today();
    order.set("archived", Value(false));
    // The default catalog has to be in place before UpdateCatalog runs further down, and it stays
    // when the order has no source key, because that call is then skipped.
    order.set("catnum", Value(platform::integerOf(config::rowValue(session, "cfg", "dftcatnum"))));
    // -1 marks an order that has no number yet; Setup uses the same value for its own order
    // number.
    order.set("ordernum", Value(int64_t{-1}));
    order.set("odr_date", Value(today));
    order.set("timeofsale", Value(session.clock().now().timeText()));
    order.set("odr_status", Value(std::string(1, kActive)));
    order.set("shiptocust", Value(int64_t{0}));
    order.set("noshpcost", Value(config::rowLogical(session, "datacfg", "dft_noshca")));
    order.set("shipvia",
              Value(platform::integerOf(config::rowValue(session, "cfg", "dftshipvia"))));
    order.set("historical", Value(false));
    order.set("processed", Value(false));
    order.set("printed", Value(false));
    order.set("sales_id", Value(session.login.lastid));
    order.set("odr_type", Value(std::string(1, kind)));
    order.set("advtdiscount", Value(Decimal()));
    // A quote has no customer from whom a source key could be derived, so it takes the last key
    // used in this session.
    if (quote) {
        order.set("advert", Value(session.part<OrderEntryState>().lastAdvert));
    } else {
        Fill_Advert_For_Customer_Purchase_Type(session, order);
    }
    const std::string advert = platform::alltrim(order.text("advert"));
    if (!advert.empty()) {
        // The percent stays zero when the key is not on file; the customer's discount is still
        // worked out, starting from that zero.
        Decimal percent;
        const auto rows =
            storedRows(session, "adverts", {{"advert", Value(advert)}}, {"discpct"}, 1);
        if (!rows.empty()) {
            percent = platform::decimalOf(rows[0][0]);
        }
        order.set("advtdiscount", Value(Get_Customer_Advert_Discount(session, order, percent)));
        (void)UpdateCatalog(session, order);
    }
    // The exempt check is skipped for a quote, which has no customer; otherwise it comes before
    // the tax rate is fetched.
    if (!quote) {
        Check_For_Tax_Exempt_Status(session, order);
    }
    (void)GetSalesTaxRate(session, order);
    order.set("odr_source", Value(int64_t{99}));
    order.set("prtdollars", Value(true));
    order.set("gftwrapchg",
              Value(platform::decimalOf(config::rowValue(session, "cfg", "gftwrapchg"))));
    order.set("createdate", Value(today));
    // Client 53: a club-2 customer's orders ship at the type's club rate.
    if (session.startup.versioncode == 53) {
        const auto type =
            storedRows(session, "customer_purchase_types",
                       {{"type_num", Value(order.whole("cp_type_no"))}}, {"club2", "club2ship"}, 1);
        if (!type.empty() && platform::logicalOf(type[0][0])) {
            order.set("shipping", Value(platform::decimalOf(type[0][1])));
            // Replaces the configured default stored in this field earlier, so this block has to
            // stay after the defaults.
            order.set("noshpcost", Value(true));
        }
    }
    emptyLines(session);
}

// --- the launcher ------------------------------------------------------------------------

OrderLauncher::OrderLauncher(core::Session& session, OrderScreen& screen, std::string modeWord,
                             int64_t ordernum)
    : m_session(session), m_screen(screen), m_mode(launchModeOf(modeWord)), m_ordernum(ordernum) {}

// Returns 0, or -1 when the order being edited is listed in the work table but missing from the
// orders table. Even then the remaining steps run, so the state, the counts and the keys are
// complete either way. Unless the mode is a quote without customer, the "cust" area should already
// stand on the customer.
int OrderLauncher::Setup() {
    core::Session& s = m_session;
    OrderState& order = m_screen.order();
    // 1. Kind and working mode.
    if (m_mode.noCustQuote) {
        blankCustomer(s, order);
        order.set("no_cust_quote", Value(true));
    }
    // 2. The screen state.
    const bool editing = m_mode.mode == "EDIT";
    order.set("aemode", Value(m_mode.mode));
    order.set("order_aemode", Value(m_mode.mode));
    order.set("tcordertype", Value(std::string(1, m_mode.kind)));
    order.set("tnparentordernum", Value(int64_t{0}));
    order.set("ordertype", Value(std::string(1, m_mode.kind)));
    order.set("advtdiscount", Value(Decimal()));
    order.set("initgwval", Value(std::string()));
    order.set("dirtydata", Value(false));
    order.set("skipds", Value(false));
    order.set("tmp_status", Value(std::string("ACTIVE")));
    order.set("tmp_type",
              Value(m_mode.typeText.empty() ? std::string("STANDARD") : m_mode.typeText));
    order.set("tmpmop", Value(std::string("None")));
    order.set("tmpcctype", Value(std::string("None")));
    order.set("commstatus", Value(std::string("No Comments")));
    order.set("srcptr", Value(int64_t{1}));
    order.set("shipptr",
              Value(shipListRow(s, platform::integerOf(config::rowValue(s, "cfg", "dftshipvia")))));
    order.set("catptr", Value(int64_t{1}));
    order.set("tmpshipcustinfo", Value(std::string()));
    order.set("lallowrefund", Value(editing));
    order.set("lallowzero", Value(editing));
    order.set("ll_refund_letter_requested", Value(false));
    order.set("vn_orig_shipping", Value(Decimal()));
    order.set("vl_clear_next_due_date", Value(false));
    order.set("vl_set_next_due_date", Value(false));
    for (std::string_view field : {"vn_coupon_min_purch", "vn_coupon_item_disc_pct",
                                   "vn_coupon_item_disc_dllr", "vn_coupon_ship_cost"}) {
        order.set(field, Value(Decimal()));
    }
    order.set("vl_coupon_free_ship", Value(false));
    order.set("newandsaved", Value(false));
    // 3. The customer and the address block.
    if (!m_mode.noCustQuote) {
        Table* cust = s.area("cust");
        // With no open customer table, or one at its end, the customer fields and the address
        // block are not filled here.
        if (cust != nullptr && !cust->eof()) {
            order.readCustomer(cust->record());
            order.set("custnum", cust->get("custnum"));
            order.set("tmpcustinfo", Value(customerAddressBlock(cust->record())));
        }
    } else {
        order.set("tmpcustinfo", Value(std::string()));
    }
    // Comes after the customer has been read, as the discount is worked out from the order state.
    order.set("pn_curcust_cp_discount", Value(Get_CP_Discount(s, order)));
    // 4. The customer's orders.
    order.set("inclarchived", Value(config::rowLogical(s, "logins", "showarch")));
    (void)CreateOdrTempFile(s, order);
    int result = 0;
    Table& cords = orderWorkTable(s, kOrdersWorkTable);
    if (editing) {
        // 5. The order to edit, or the highest one.
        (void)cords.setOrder("ordernum");
        // An order number of 0 means none was asked for and goes straight to the highest. A number
        // not listed is reported first: asked for 500 with 410 and 420 listed, the message names
        // 500 and order 420 opens. The ascending position relies on the index chosen just above,
        // which makes the bottom row the highest number.
        bool found = false;
        if (m_ordernum != 0) {
            found = cords.seek(Value(m_ordernum), platform::SeekMode::Exact);
            if (!found) {
                s.ui().message(std::string(kOrderNotListedText) + std::to_string(m_ordernum));
            }
        }
        if (!found) {
            cords.goBottom();
        }
        if (!cords.eof()) {
            // Reading the work row can overwrite custnum, so the number taken from the customer
            // row is kept and put back.
            const Value custnum = order.get("custnum");
            order.readFrom(cords.record());
            order.set("custnum", custnum);
            const int64_t shown = order.whole("ordernum");
            m_ordernum = shown;
            order.set("tnparentordernum", Value(order.whole("backodrnum")));
            const char kind = order.code("odr_type");
            // The order's own type now replaces the provisional kind; a blank type counts as
            // standard. The two type fields set earlier are written again to match.
            m_mode.kind = kind == '\0' ? kStandardOrder : kind;
            order.set("tcordertype", Value(std::string(1, m_mode.kind)));
            order.set("ordertype", Value(std::string(1, m_mode.kind)));
            m_screen.setfilteron_cordstmp(shown, m_mode.kind, false);
            (void)LoadItems(s, order, Value(shown));
            CalcItemTotals(s, order);
            // The work table can list an order that the orders table lacks. Archived orders are
            // exempt from this check.
            if (!order.flag("archived") &&
                storedRows(s, "orders", {{"ordernum", Value(shown)}}, {"ordernum"}, 1).empty()) {
                s.ui().message(std::string(kOrderNotOnFileText));
                result = -1;
            }
        } else {
            // A customer without orders: the screen opens on a new standard order.
            m_mode = launchModeOf("ADD");
            // The state still says EDIT from the start of Setup, so both mode fields are
            // rewritten; screenArguments then also reports a new order, because m_mode changed.
            order.set("aemode", Value(m_mode.mode));
            order.set("order_aemode", Value(m_mode.mode));
            prepareNewOrder(s, order, m_mode.kind, false);
            m_screen.setfilteron_cordstmp(0, 'O', false);
            (void)LoadItems(s, order, Value(int64_t{-1}));
            m_ordernum = -1;
        }
    } else {
        // 6. A new order.
        prepareNewOrder(s, order, m_mode.kind, m_mode.noCustQuote);
        m_screen.setfilteron_cordstmp(0, 'O', false);
        (void)LoadItems(s, order, Value(int64_t{-1}));
        order.set("lallowrefund", Value(false));
        order.set("lallowzero", Value(false));
        m_ordernum = -1;
    }
    // 7. The orders of the shown tab group: back orders and refunds count their own kind,
    // every other kind the main orders.
    {
        const char kind = m_mode.kind;
        const std::string group =
            kind == kBackOrder || kind == kRefundOrder ? std::string(1, kind) : std::string();
        // The position is kept because setting the filter may move the cursor, and the work table
        // should end on the row it stood on. The count is a separate select on the work table by
        // order type, with the empty string standing for the main group.
        const Table::Position kept = cords.position();
        const auto count = static_cast<int64_t>(
            platform::selectRows(cords.database(), cords.schema(), cords.physicalName(),
                                 {{"odrtype", Value(group)}}, {"ordernum"})
                .size());
        m_screen.setfilteron_cordstmp(m_ordernum > 0 ? m_ordernum : 0, kind, false);
        cords.restore(kept);
        order.set("totalorders", Value(count));
    }
    // The number boxes.
    order.set("cmainodr", Value(cmainodr(m_ordernum)));
    // An order without a number has no sub-number, so the box stays empty.
    order.set("csubodr", Value(m_ordernum < 1 ? std::string() : csubodr(m_ordernum)));
    // 8. Client 64: a refund letter requested.
    if (s.startup.versioncode == 64 && m_ordernum > 0) {
        order.set("ll_refund_letter_requested",
                  Value(!storedRows(s, "requested_refund_letters",
                                    {{"ordernum", Value(m_ordernum)}}, {"ordernum"}, 1)
                             .empty()));
    }
    // 9. The current line's text, the linked lines, the keys.
    (void)SelItemList(s, order);
    (void)LoadLinkItems(s, order, Value(m_ordernum));
    bindKeys();
    return result;
}

// Lists the arguments in the sequence order1 passes them to init: order number, parent number,
// kind, mode and tab. A new order gives -1 and 0 for the numbers. The tab keeps back orders and
// refunds apart and puts all other kinds under 'O', the same split Setup uses for its count.
std::vector<Value> OrderLauncher::screenArguments() const {
    const OrderState& order = m_screen.order();
    const bool editing = m_mode.mode == "EDIT";
    const char kind = m_mode.kind;
    const char tab = kind == kBackOrder || kind == kRefundOrder ? kind : 'O';
    return {Value(editing ? m_ordernum : int64_t{-1}),
            Value(editing ? order.whole("backodrnum") : int64_t{0}), Value(std::string(1, kind)),
            Value(m_mode.mode), Value(std::string(1, tab))};
}

// The handlers hold references to the session and the screen themselves, not to this function's
// locals, so they stay usable after it returns, but not after the screen is gone. F3 is bound to
// an empty action.
void OrderLauncher::bindKeys() {
    core::Session& s = m_session;
    OrderScreen& screen = m_screen;
    (void)s.keys.bind("F3", [] {});
    (void)s.keys.bind("F6", [&screen] {
        screen.lines().itemNotes();
        screen.changed();
    });
    (void)s.keys.bind("F7", [&screen] {
        screen.lines().toggleDiscountType();
        screen.changed();
    });
    (void)s.keys.bind("F8", [&s, &screen] { F8Pressed_LookupItem(s, screen); });
    (void)s.keys.bind("F12", [&screen] { screen.lines().orderTotals(); });
}

// Releases the keys before the work tables close, so that no released key can reach a closed
// table. A key added to bindKeys belongs in the released list too.
void OrderLauncher::Cleanup() {
    for (std::string_view key : kOrderScreenReleasedKeys) {
        (void)m_session.keys.unbind(key);
    }
    closeOrderWorkTables(m_session);
}

// The screen is built with the provisional kind and no order, because Setup needs its state to
// work on; init then receives the final values. The dialogs are installed before Setup runs and,
// being declared after the screen, are removed before it is destroyed. Setup's result is not used:
// a missing order has already been reported, and the screen still opens.
void order1(core::Session& session, std::string_view modeWord, int64_t ordernum) {
    const LaunchMode mode = launchModeOf(modeWord);
    OrderScreen screen(session, mode.mode, mode.kind, -1, 0, 'O');
    payments::startCardVisit(session);
    ScreenOrderDialogs dialogs;
    InstalledOrderDialogs installed(session, dialogs);
    OrderLauncher launcher(session, screen, std::string(modeWord), ordernum);
    (void)launcher.Setup();
    const std::vector<Value> args = launcher.screenArguments();
    // When init refuses, the screen is not shown, but Cleanup below still has to undo what Setup
    // did.
    if (screen.init(args[0], args[1], args[2], args[3], args[4])) {
        session.screens().show(screen);
    }
    launcher.Cleanup();
}

// --- the small procedures ----------------------------------------------------------------

void F8Pressed_LookupItem(core::Session& session, OrderScreen& screen) {
    (void)session;
    // The line entry refuses settled, completed and archived orders, then starts the line
    // and opens the look-up on it; the cursor is then where the look-up left it (the
    // quantity after an item was chosen, else the item field).
    screen.lines().newLineWithLookup();
    screen.changed();
}

// The look-up module answers through the session variable "itemvalue", which is emptied first so
// that an earlier choice cannot come back as the answer. An empty result means nothing was chosen
// or the module did not run. Trailing spaces are cut from the item, leading ones stay.
std::string SKULookUp(core::Session& session, const std::string& item) {
    session.setMemvar("itemvalue", Value(std::string()));
    if (!session.modules.run(session, "SKU_LOOKUP", {Value(item)})) {
        return {};
    }
    const Value* chosen = session.memvar("itemvalue");
    return chosen != nullptr ? platform::rtrim(platform::textOf(*chosen)) : std::string();
}

// Returns true when the duplicate display asked to cancel the entry. The answer travels through
// "cancelentry", preset to false, so if the module does not run or leaves it untouched the entry
// goes on.
bool Dups(core::Session& session) {
    session.setMemvar("cancelentry", Value(false));
    (void)session.modules.run(session, "dupdisp");
    const Value* cancel = session.memvar("cancelentry");
    return cancel != nullptr && platform::logicalOf(*cancel);
}

void registerOrderLauncher(core::Modules& modules) {
    modules.add("order1", [](core::Session& session, const std::vector<Value>& arguments) {
        // Both arguments are optional. A missing or non-text mode becomes "ADD", and a missing or
        // non-numeric order number becomes 0, which in EDIT mode opens the highest order. For a
        // new order the number has no effect, since Setup replaces it with -1.
        const std::string mode =
            !arguments.empty() && arguments[0].isText() ? arguments[0].text() : std::string("ADD");
        const int64_t ordernum = arguments.size() > 1 && arguments[1].isNumeric()
                                     ? platform::integerOf(arguments[1])
                                     : 0;
        order1(session, mode, ordernum);
    });
}

}  // namespace quorvane::order_entry
