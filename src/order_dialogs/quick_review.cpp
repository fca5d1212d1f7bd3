/*
 * Drives a quick-review screen that pages through a work table of orders one row at a time.
 * buildCustomerReviewOrders can fill that table for one customer. The OrderQuickReview constructor
 * then numbers the rows, remembers their record numbers in m_recnos and builds a second work table
 * with the order lines. The navigation methods pass a position to go(), and show() rebuilds
 * m_display from the row there, with the quickReview functions supplying the status texts and
 * colours. The orders table must be open before the screen is constructed, since without it the
 * position list stays empty and navigation does nothing.
 */
#include "order_dialogs/quick_review.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "order_dialogs/status_buckets.h"
#include "payments/payment_helpers.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::order_dialogs {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// This name serves both as the key of the layout in the store's registry and as the work area's
// alias. The builder, the screen and the browse grid find the same table through it.
constexpr std::string_view kReviewOrders = "order_review_orders_temp";
constexpr std::string_view kReviewItems = "order_review_items_temp";
constexpr size_t kDescWidth = 28;

// Type colours are packed with red in the lowest byte, so this blue is 225 * 65536 = 14745600,
// while the dark red below is simply 128.
constexpr int kTypeBlue = rgb(0, 0, 225);
constexpr int kTypeGrey = rgb(128, 128, 128);
constexpr int kTypeDarkRed = rgb(128, 0, 0);
constexpr int kTypeOlive = rgb(128, 128, 0);

std::string text(const Record& row, std::string_view field) {
    return platform::textOf(row.get(field));
}

bool logical(const Record& row, std::string_view field) {
    return platform::logicalOf(row.get(field));
}

// A value that is not a date yields a default Date, so callers can compare it or test isEmpty()
// without checking the value's kind first.
Date date(const Record& row, std::string_view field) {
    const Value& value = row.get(field);
    return value.isDate() ? value.date() : Date();
}

bool heldAfter(const Record& order, Date today) {
    // The comparison is strict: an order held until today is no longer on hold today.
    return date(order, "holduntil") > today;
}

/// The customer's name and address block, its lines separated by a carriage return.
std::string addressBlock(const Record& customer) {
    std::string block = platform::alltrim(text(customer, "firstname")) + " " +
                        platform::alltrim(text(customer, "lastname"));
    // Blank company and address parts add no line, so a customer without company and addr2 gets
    // three lines: name, addr and city. Trimming is used only for the test; the text is appended
    // as stored.
    for (const char* field : {"company", "addr", "addr2"}) {
        if (!platform::alltrim(text(customer, field)).empty()) {
            block += "\r" + text(customer, field);
        }
    }
    // The city line is added unconditionally, so the comma and spaces appear even when city, state
    // and zipcode are blank.
    block += "\r" + text(customer, "city") + ", " + text(customer, "state") + "  " +
             text(customer, "zipcode");
    return block;
}

/// A field as the screen shows it stored: dates month/day/year, ticks as "Y"/"", money with
/// its two decimals.
std::string shown(const Record& row, const platform::FieldDef& field) {
    const Value& value = row.get(field.name);
    switch (field.type) {
        case 'L':
            return platform::logicalOf(value) ? "Y" : "";
        case 'D':
            return value.isDate() && !value.date().isEmpty() ? value.date().toMdy() : "";
        case 'N':
        case 'Y':
            // A numeric field declared without decimals is shown as a whole number; otherwise the
            // field's own decimal count sets the places.
            if (field.decimals > 0) {
                return platform::decimalOf(value).toString(field.decimals);
            }
            return std::to_string(platform::integerOf(value));
        default:
            return platform::textOf(value);
    }
}

/// The field list shown beside the derived texts, as stored.
constexpr std::array<std::string_view, 20> kShownFields = {
    "ordernum", "odr_date",   "timeofsale", "fxshipdate", "historical", "holduntil", "holdreason",
    "advert",   "sales_id",   "odr_comm",   "oth_odrnum", "psprtdate",  "odrstatus", "released",
    "custnum",  "shiptocust", "tax",        "shipping",   "odr_disc",   "odr_total"};

/// The row for this user and screen in `form_settings`, positioned; nullptr when the table
/// cannot be opened. `found` tells whether the row is there.
Table* formSettings(core::Session& session, bool& found) {
    found = false;
    Table* settings = core::openedTable(session, "form_settings", session.dataSet.datadir);
    if (settings == nullptr) {
        return nullptr;
    }
    // Trailing blanks are removed on both sides of the comparison, so padding in the stored
    // sales_id or in the login cannot prevent a match.
    const std::string id = platform::rtrim(session.login.lastid);
    // The table is scanned from the top, and the first row matching both user and form name wins.
    // Returning at once leaves the table standing on that row, which callers then read or write
    // directly.
    for (settings->goTop(); !settings->eof(); settings->skip()) {
        if (platform::rtrim(platform::textOf(settings->get("sales_id"))) == id &&
            platform::rtrim(platform::textOf(settings->get("formname"))) ==
                kQuickReviewFormSetting) {
            found = true;
            return settings;
        }
    }
    // No row matched: the table is returned standing at its end with `found` false, so a caller
    // has to check `found` before reading a field.
    return settings;
}


}  // namespace

// The rules are tested from the most final state to the least, and the first that holds decides. A
// historical order that is also on hold therefore reads as historical. Moving a rule changes the
// answer for each order that meets several.
std::string quickReviewStatus(const Record& order, Date today) {
    const bool processed = logical(order, "processed");
    const bool refund = text(order, "odr_type") == "R";
    const bool printed = platform::integerOf(order.get("psbatchnum")) != 0;
    const bool tracked = !platform::alltrim(text(order, "shiptrack")).empty();
    const bool settled = logical(order, "settled");
    if (logical(order, "historical")) {
        return "Historical ";
    }
    if (text(order, "odr_status") == "D") {
        return "Cancelled ";
    }
    // The combined case must come before the two single holds. An order that is pending and held
    // until tomorrow would otherwise stop at the date hold and lose its pending part.
    if (logical(order, "pending") && heldAfter(order, today)) {
        return "Pending/date Hold ";
    }
    if (heldAfter(order, today)) {
        return "Date Hold ";
    }
    if (logical(order, "pending")) {
        return "Pending Hold ";
    }
    // From here on the order is neither historical, cancelled nor on hold. An unprocessed one is a
    // waiting back order only if its type is "B" and it is not released; a released back order
    // counts as entered.
    if (!processed) {
        const bool unreleasedBackOrder =
            text(order, "odr_type") == "B" && !logical(order, "released");
        return unreleasedBackOrder ? "Backordered " : "Entered, not authorized ";
    }
    // The steps run in the order print, ship, settle, export, and the first one not yet done names
    // the status. For example, a batch number with a blank tracking number stops at the second
    // test, whatever the settled flag says. Processed refunds skip these steps and get the final
    // fallback.
    if (!refund) {
        if (!printed) {
            return "Autorized - not printed ";
        }
        if (!tracked) {
            return "Printed - not shipped ";
        }
        if (!settled) {
            return "Shipped - not settled ";
        }
        // Either an export date or the completed flag ends this state; such an order falls through
        // to the text at the bottom.
        if (date(order, "senttopos").isEmpty() && !logical(order, "completed")) {
            return "Settled - not exported";
        }
    }
    return "UNKNOWN ";
}

ColoredText quickReviewType(std::string_view odrType) {
    if (odrType == "S") {
        return {"Standard", kTypeBlue};
    }
    if (odrType == "Z") {
        return {"Zero Value", kTypeGrey};
    }
    if (odrType == "R") {
        return {"Refund", kTypeDarkRed};
    }
    if (odrType == "B") {
        return {"Backorder", kTypeOlive};
    }
    // An unlisted code stays visible in the text: type "E" gives "(UNKNOWN): E". The comparisons
    // above are exact, so a padded or lower-case code also ends here.
    return {"(UNKNOWN): " + std::string(odrType), kTypeDarkRed};
}

// Pending takes precedence when both holds apply, and it alone turns the panel dark red. A pure
// date hold keeps the grey of an order without a hold, so only the text tells those two apart.
ColoredText quickReviewHold(const Record& order, Date today) {
    const bool pending = logical(order, "pending");
    std::string hold;
    if (pending) {
        hold = "PENDING HOLD";
    } else if (heldAfter(order, today)) {
        hold = "DATE HOLD";
    }
    return {hold, pending ? kPanelDarkRed : kPanelGrey};
}

ColoredText quickReviewMisc(const Record& order) {
    return logical(order, "completed") ? ColoredText{"Completed", kPanelBlueViolet}
                                       : ColoredText{"", kPanelGrey};
}

ColoredText quickReviewShipping(const Record& order) {
    // Either sign is enough: a tracking number that is not blank, or a ship date.
    const bool shipped = !platform::alltrim(text(order, "shiptrack")).empty() ||
                         !date(order, "fxshipdate").isEmpty();
    return shipped ? ColoredText{"Shipped", kPanelBlueViolet} : ColoredText{"", kPanelGrey};
}

std::string quickReviewPayment(const Record& order) {
    // Settled is tested first because it is the later stage; an order with both flags must not
    // fall back to "Authorized".
    if (logical(order, "settled")) {
        return "Settled";
    }
    return logical(order, "processed") ? "Authorized" : "";
}

// --- the browse -----------------------------------------------------------------------------

OrderReviewBrowse::OrderReviewBrowse(core::Session& session)
    : TableGrid(session, std::string(kFormName), std::string(kReviewOrders)) {
    setRules({.hideSafeForms = true, .readOnly = true});
}

// --- the order's record -----------------------------------------------------------------

namespace {

/// Opens under `alias` a copy of the stored row of `table` whose `keyField` is `key`, every
/// column but the card ones (the copy has no such columns at all); returns the alias.
std::string openRecordCopy(core::Session& session, std::string_view alias, std::string_view table,
                           std::string_view keyField, int64_t key,
                           const std::vector<std::string>& cardFields) {
    (void)session.closeArea(alias);
    // The stored table supplies both the column definitions for the copy and the source of the
    // query.
    Table& stored = core::storedTable(session, table);
    platform::TableDef def;
    def.name = std::string(alias);
    def.database = platform::DatabaseKind::Work;
    std::string list;
    for (const platform::FieldDef& field : stored.schema().fields()) {
        // An excluded column is left out of the layout and of the SELECT alike, so its value is
        // never read into the copy rather than being hidden afterwards.
        if (core::isSafeFormColumn(field.name) ||
            std::find(cardFields.begin(), cardFields.end(), field.name) != cardFields.end()) {
            continue;
        }
        // The definition and its query column are added in the same pass. This keeps both lists
        // equal in length and order, so each selected value lines up with its field.
        def.fields.push_back(field);
        list += (list.empty() ? "" : ", ") + core::columnOf(stored, "o", field.name);
    }
    auto layout = std::make_shared<const platform::TableSchema>(std::move(def));
    const std::string select = "SELECT " + list + " FROM " + core::sqlSource(stored) + " o WHERE " +
                               core::columnOf(stored, "o", keyField) + " = ?";
    (void)session.addArea(platform::WorkTable::fromQuery(session.store().work(), std::move(layout),
                                                         select, {Value(key)}, std::string(alias)));
    return std::string(alias);
}

}  // namespace

// The copy is opened while the base class arguments are evaluated, so its work area exists before
// TableGrid is constructed on the alias. The form name doubles as that alias, and opening the same
// form again replaces the earlier copy.
RecordBrowse::RecordBrowse(core::Session& session, std::string_view formName,
                           std::string_view table, std::string_view keyField, int64_t key,
                           const std::vector<std::string>& cardFields)
    : TableGrid(session, std::string(formName),
                openRecordCopy(session, formName, table, keyField, key, cardFields)) {
    setRules({.hideSafeForms = true, .readOnly = true});
}

OrderRecordBrowse::OrderRecordBrowse(core::Session& session, int64_t ordernum)
    : RecordBrowse(session, kFormName, "orders", "ordernum", ordernum, {"cardnum", "cvv2"}) {}

void browseOrderRecord(core::Session& session, int64_t ordernum) {
    OrderRecordBrowse grid(session, ordernum);
    session.screens().show(grid);
}

// --- the screen -----------------------------------------------------------------------------

OrderQuickReview::OrderQuickReview(core::Session& session, std::string mode)
    : m_session(session), m_mode(std::move(mode)) {
    (void)core::openedTable(session, "pmtmthds", session.dataSet.datadir);
    // With no work table open the constructor stops here: m_orders stays null, m_recnos stays
    // empty and no lines table is built. The other methods test for one or both of these.
    m_orders = session.area(kReviewOrders);
    if (m_orders == nullptr) {
        return;
    }
    (void)m_orders->setOrder("ordernum");
    int64_t number = 0;
    // Rows are walked in order-number order, so currec runs 1, 2, 3 and so on in step with
    // m_recnos: the row with currec 3 is m_recnos[2]. The list is taken once, and all later paging
    // goes by it.
    for (m_orders->goTop(); !m_orders->eof(); m_orders->skip()) {
        m_orders->replace("currec", Value(++number));
        m_recnos.push_back(m_orders->recno());
    }

    // The lines of the orders listed, once each however many buckets an order stands in.
    (void)session.closeArea(kReviewItems);
    Table& items = core::storedTable(session, "items");
    Table& skus = core::storedTable(session, "skus");
    platform::Store& store = session.store();
    const auto i = [&](std::string_view field) { return core::columnOf(items, "i", field); };
    const std::string desc = core::columnOf(skus, "s", "desc");
    // MAX makes the description subquery return exactly one value: a single text if several skus
    // rows share the item, or null if none does, in which case COALESCE takes the bound "not
    // found" text. Descriptions are cut to kDescWidth characters, so one of 40 keeps its first 28.
    // The IN test, unlike a join, does not multiply lines when the work table lists an order more
    // than once.
    const std::string select =
        "SELECT " + i("ordernum") + ", " + i("item") + ", COALESCE((SELECT MAX(SUBSTR(" + desc +
        ", 1, " + std::to_string(kDescWidth) + ")) FROM " + core::sqlSource(skus) + " s WHERE " +
        core::columnOf(skus, "s", "item") + " = " + i("item") + "), ?), " + i("quanto") + ", " +
        i("it_unlist") + ", " + i("giftwrap") + ", " + i("it_total") + " FROM " +
        core::sqlSource(items) + " i WHERE " + i("ordernum") + " IN (SELECT " +
        core::columnOf(*m_orders, "w", "ordernum") + " FROM " + core::sqlSource(*m_orders) +
        " w) ORDER BY " + i("ordernum") + ", " + i("itemnum");
    session.addArea(platform::WorkTable::fromQuery(
        store.work(), store.registry().layout(kReviewItems), select,
        {Value(std::string(kItemNotFoundText))}, std::string(kReviewItems)));
    (void)session.area(kReviewItems)->setOrder("ordernum");

    bool found = false;
    // Without a saved row m_backColor stays unset, which differs from a stored colour of 0
    // (black).
    if (Table* settings = formSettings(session, found); settings != nullptr && found) {
        m_backColor = static_cast<int>(platform::integerOf(settings->get("bk_color")));
    }
    session.select(kReviewOrders);
    // Calling this on an empty table is fine, because show() returns before it indexes m_recnos.
    go(0);
}

OrderQuickReview::~OrderQuickReview() = default;

// The index is not checked here or in show(), so callers must pass one below m_recnos.size()
// unless the list is empty.
void OrderQuickReview::go(size_t at) {
    m_at = at;
    show();
}

void OrderQuickReview::show() {
    // Clearing first matters because several parts below are filled only under a condition.
    // Without it the previous order's ship-to address or lines would remain on screen.
    m_display = {};
    if (m_orders == nullptr || m_recnos.empty()) {
        return;
    }
    (void)m_orders->go(m_recnos[m_at]);
    const Record order = m_orders->record();
    const Date today = m_session.clock().today();
    QuickReviewDisplay& d = m_display;
    // The work row carries the customer's name and address fields itself, so the bill-to block
    // needs no lookup in the customer table.
    d.billTo = addressBlock(order);
    // Zero means no separate ship-to customer. The block stays empty then, and also when the
    // number is not found.
    const int64_t shipto = platform::integerOf(order.get("shiptocust"));
    if (shipto != 0) {
        // The customer table stays where the screens below left it.
        Table& cust = core::storedTable(m_session, "cust");
        platform::KeptPlace kept(cust);
        (void)cust.setOrder("custnum");
        if (cust.seek(Value(shipto), platform::SeekMode::Exact)) {
            d.shipTo = addressBlock(cust.record());
        }
    }
    d.record = platform::integerOf(order.get("currec"));
    d.hold = quickReviewHold(order, today);
    d.misc = quickReviewMisc(order);
    d.shipping = quickReviewShipping(order);
    d.payment = quickReviewPayment(order);
    d.type = quickReviewType(text(order, "odr_type"));
    const std::string mop = text(order, "mop");
    // The fallback is set first and replaced only by a match, so an unmatched code "XX" shows as
    // "Unknown:XX" and a missing payment methods table does no harm.
    d.mop = "Unknown:" + mop;
    if (Table* methods = m_session.area("pmtmthds"); methods != nullptr && !mop.empty()) {
        platform::KeptPlace kept(*methods);
        for (methods->goTop(); !methods->eof(); methods->skip()) {
            if (platform::textOf(methods->get("methodkey")) == mop) {
                d.mop = platform::textOf(methods->get("pmtmethod"));
                break;
            }
        }
    }
    d.carrier = payments::GetShipViaName(m_session, platform::integerOf(order.get("shipvia")));
    d.status = quickReviewStatus(order, today);
    for (std::string_view name : kShownFields) {
        // A listed field that the work table's layout lacks is skipped, so the result may be
        // shorter than kShownFields. Readers should look entries up by name, not by index.
        if (const platform::FieldDef* field = order.schema().field(name)) {
            d.fields.emplace_back(std::string(name), shown(order, *field));
        }
    }
    d.fields.emplace_back("phone", text(order, "phone"));

    if (Table* items = m_session.area(kReviewItems)) {
        const Value ordernum = order.get("ordernum");
        // The seek depends on the ordernum order set in the constructor, which keeps one order's
        // lines together. The loop stops at the first other number: with rows for 101, 101 and
        // 102, order 101 gets two lines. An order without lines leaves the list empty.
        if (items->seek(ordernum, platform::SeekMode::Exact)) {
            for (; !items->eof() &&
                   platform::integerOf(items->get("ordernum")) == platform::integerOf(ordernum);
                 items->skip()) {
                d.lines.push_back({text(items->record(), "item"), text(items->record(), "desc"),
                                   platform::integerOf(items->get("quanto")),
                                   platform::decimalOf(items->get("it_total")).toString(2),
                                   text(items->record(), "giftwrap")});
            }
        }
    }
    m_session.select(kReviewOrders);
}

void OrderQuickReview::top() {
    guarded([this] {
        if (m_recnos.empty()) {
            return;
        }
        go(0);
        // The buttons are set after go() and do not depend on the row count. With a single order
        // Next and End stay enabled until a press of Next finds nothing further.
        m_topEnabled = m_previousEnabled = false;
        m_nextEnabled = m_endEnabled = true;
    });
}

void OrderQuickReview::previous() {
    guarded([this] {
        if (m_recnos.empty()) {
            return;
        }
        // Reaching the first row does not disable the buttons; the attempt to go beyond it does.
        // From index 1, the first press shows index 0 with all four enabled, and the second only
        // switches Top and Previous off. This test also keeps the unsigned m_at - 1 from wrapping.
        if (m_at == 0) {
            m_topEnabled = m_previousEnabled = false;
            return;
        }
        go(m_at - 1);
        m_topEnabled = m_previousEnabled = m_nextEnabled = m_endEnabled = true;
    });
}

void OrderQuickReview::next() {
    guarded([this] {
        if (m_recnos.empty()) {
            return;
        }
        // Mirrors previous(): on the last row the press changes only the buttons. With three
        // orders, index 2 gives 2 + 1 >= 3, so the display stays and Next and End go off.
        if (m_at + 1 >= m_recnos.size()) {
            m_nextEnabled = m_endEnabled = false;
            return;
        }
        go(m_at + 1);
        m_topEnabled = m_previousEnabled = m_nextEnabled = m_endEnabled = true;
    });
}

void OrderQuickReview::end() {
    guarded([this] {
        if (m_recnos.empty()) {
            return;
        }
        // The empty check above is what keeps size() - 1 from wrapping to a huge index.
        go(m_recnos.size() - 1);
        m_nextEnabled = m_endEnabled = false;
        m_topEnabled = m_previousEnabled = true;
    });
}

void OrderQuickReview::browse() {
    guarded([this] {
        if (m_orders == nullptr) {
            return;
        }
        OrderReviewBrowse grid(m_session);
        m_session.screens().show(grid);
        // The grid keeps no cursor of its own: the row the table stands on afterwards is
        // the one shown.
        const int64_t recno = m_orders->recno();
        // Translates the record number back into a position in m_recnos. If the table stands on no
        // listed row, m_at keeps its value and the former order is shown again.
        for (size_t at = 0; at < m_recnos.size(); ++at) {
            if (m_recnos[at] == recno) {
                m_at = at;
            }
        }
        show();
    });
}

void OrderQuickReview::chooseColor(int color) {
    guarded([this, color] {
        // Leaving before formSettings() means a cancelled choice neither opens the settings table
        // nor creates a row for the user.
        if (color == kNoColorChosen) {
            return;
        }
        bool found = false;
        Table* settings = formSettings(m_session, found);
        if (settings == nullptr) {
            return;
        }
        // A first choice adds the user's row. Both key fields must be filled, since formSettings()
        // finds the row by them next time.
        if (!found) {
            (void)settings->appendBlank();
            settings->replace({{"sales_id", Value(m_session.login.lastid)},
                               {"formname", Value(std::string(kQuickReviewFormSetting))}});
        }
        // Writes to the row the table stands on, either the one found or the one just appended, so
        // nothing may move the table in between.
        settings->replace("bk_color", Value(static_cast<int64_t>(color)));
        m_backColor = color;
    });
}

void OrderQuickReview::viewOrder() {
    guarded([this] {
        if (m_orders == nullptr || m_recnos.empty()) {
            return;
        }
        (void)m_orders->go(m_recnos[m_at]);
        // The order number and customer number are read after going back to the shown row, because
        // the table may have been moved since the last display.
        const Value ordernum = m_orders->get("ordernum");
        const int64_t custnum = platform::integerOf(m_orders->get("custnum"));
        Table& cust = core::storedTable(m_session, "cust");
        (void)cust.setOrder("custnum");
        // The order screen is not started without a customer row, since the variables it is given
        // below come from that row.
        if (!cust.seek(Value(custnum), platform::SeekMode::Exact)) {
            m_session.ui().message(std::string(kNoCustomerText));
            return;
        }
        // These session variables are set before the module runs, so that "order1" starts with the
        // customer of this order rather than values left by an earlier one.
        for (const char* field : {"firstname", "lastname", "company", "custnum", "addr", "addr2",
                                  "city", "state", "zipcode", "country", "phone", "cp_type_no"}) {
            m_session.setMemvar(field, cust.get(field));
        }
        (void)m_session.modules.run(m_session, "order1", {Value("EDIT"), ordernum});
        // The orders table is selected again after the other screen closes, and the display is
        // then rebuilt from its current row.
        m_session.select(kReviewOrders);
        show();
    });
}

void order_quick_review(core::Session& session, std::string_view mode) {
    OrderQuickReview review(session, std::string(mode));
    session.screens().show(review);
}

int64_t buildCustomerReviewOrders(core::Session& session, int64_t custnum) {
    (void)session.closeArea(kReviewOrders);
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    platform::Store& store = session.store();
    std::shared_ptr<const platform::TableSchema> layout = store.registry().layout(kReviewOrders);
    std::vector<Value> params;
    std::string list;
    // Each layout field adds exactly one column, in layout order, so the query result fits the
    // layout position by position. The branches are ordered by precedence.
    for (const platform::FieldDef& field : layout->fields()) {
        std::string column;
        const bool customerField =
            field.name == "firstname" || field.name == "lastname" || field.name == "company" ||
            field.name == "addr" || field.name == "addr2" || field.name == "city" ||
            field.name == "state" || field.name == "phone" || field.name == "zipcode";
        // Tested first, so a card field is blank even though the orders table may have a column of
        // the same name.
        if (isCardColumn(field.name)) {
            // Blank columns receive `params` as well, so that values they need are bound in the
            // order of the select list.
            column = core::blankColumnSql(field, params);
        } else if (customerField) {
            // Name and address come from the customer row, even where orders has a field so named.
            column = core::columnOf(cust, "c", field.name);
        } else if (field.name == "fullname") {
            // First name, a space and last name are cut to 14 characters: a nine-letter first name
            // leaves room for four letters of the last name.
            column = "SUBSTR(TRIM(" + core::columnOf(cust, "c", "firstname") + ") || ' ' || " +
                     core::columnOf(cust, "c", "lastname") + ", 1, 14)";
        } else if (orders.schema().field(field.name) != nullptr) {
            column = core::columnOf(orders, "o", field.name);
        } else {
            // Layout fields that neither table supplies still need a column, or the later ones
            // would shift.
            column = core::blankColumnSql(field, params);
        }
        list += (list.empty() ? "" : ", ") + column;
    }
    // These two belong to the WHERE clause, whose placeholders follow those of the select list, so
    // they must be added after the loop and in this order.
    params.emplace_back(custnum);
    params.emplace_back(std::string("E"));
    // The inner join means that an order appears only if its customer row exists; for a number
    // missing from the customer table the result is empty.
    const std::string select = "SELECT " + list + " FROM " + core::sqlSource(orders) + " o JOIN " +
                               core::sqlSource(cust) + " c ON " +
                               core::columnOf(cust, "c", "custnum") + " = " +
                               core::columnOf(orders, "o", "custnum") + " WHERE " +
                               core::columnOf(orders, "o", "custnum") + " = ? AND " +
                               core::columnOf(orders, "o", "odr_type") + " <> ? ORDER BY " +
                               core::columnOf(orders, "o", "ordernum");
    Table& table = session.addArea(platform::WorkTable::fromQuery(
        store.work(), std::move(layout), select, params, std::string(kReviewOrders)));
    return table.count();
}

void review_orders_for_current_customer(core::Session& session) {
    // An absent variable counts as customer number 0. The review opens whatever the row count, so
    // a customer without orders gets an empty screen.
    const Value* custnum = session.memvar("custnum");
    (void)buildCustomerReviewOrders(session,
                                    custnum == nullptr ? 0 : platform::integerOf(*custnum));
    order_quick_review(session, kOrdersMode);
}

}  // namespace quorvane::order_dialogs
