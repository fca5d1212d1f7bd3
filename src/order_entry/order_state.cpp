#include "order_entry/order_state.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "core/session.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"

namespace quorvane::order_entry {

using platform::FieldDef;
using platform::Value;

namespace {

/// The customer fields that the order keeps as its own, or that no order may copy.
bool customerFieldLeftOut(std::string_view name) {
    static const std::set<std::string, std::less<>> leftOut = {
        "sales_id",     "cardtype",       "cardnum",       "exp",  "cardnum_enc",
        "cardnum_hmac", "cardnum_first6", "cardnum_last4", "cvv2", "cvv2_enc"};
    return leftOut.contains(platform::lower(name));
}

/// The layout the session's order states share, made on first use: the declarations it
/// comes from never change once registered.
struct OrderStateLayoutState {
    const platform::SchemaRegistry* registry = nullptr;
    std::shared_ptr<const platform::TableSchema> layout;
};

std::shared_ptr<const platform::TableSchema> madeOrderStateLayout(
    const platform::SchemaRegistry& registry) {
    std::vector<FieldDef> fields = registry.get("orders").fields();
    std::set<std::string, std::less<>> names;
    for (const FieldDef& field : fields) {
        names.insert(platform::lower(field.name));
    }
    for (const FieldDef& field : registry.get("cust").fields()) {
        if (!customerFieldLeftOut(field.name) && names.insert(platform::lower(field.name)).second) {
            fields.push_back(field);
        }
    }
    for (const FieldDef& field : orderEngineFields()) {
        if (names.insert(platform::lower(field.name)).second) {
            fields.push_back(field);
        }
    }
    return std::make_shared<const platform::TableSchema>(platform::TableDef{
        .name = "orderstate", .database = platform::DatabaseKind::Work, .fields = fields});
}

std::shared_ptr<const platform::TableSchema> orderStateLayout(core::Session& session) {
    const platform::SchemaRegistry& registry = session.store().registry();
    OrderStateLayoutState& state = session.part<OrderStateLayoutState>();
    if (state.registry != &registry || state.layout == nullptr) {
        state.layout = madeOrderStateLayout(registry);
        state.registry = &registry;
    }
    return state.layout;
}

}  // namespace

std::vector<FieldDef> orderEngineFields() {
    return std::vector<FieldDef>{
        // Discounts and coupon terms.
        {"advtdiscount", 'N', 12, 2},
        {"pn_curcust_cp_discount", 'N', 12, 2},
        {"vn_coupon_min_purch", 'N', 12, 2},
        {"vn_coupon_item_disc_pct", 'N', 12, 2},
        {"vn_coupon_item_disc_dllr", 'N', 12, 2},
        {"vn_coupon_ship_cost", 'N', 12, 2},
        {"vl_coupon_free_ship", 'L', 1, 0},
        {"gl_min_purch", 'L', 1, 0},
        // Totals the engine keeps beside the order's fields.
        {"subtaxable", 'N', 14, 2},
        {"odr_weight", 'N', 12, 2},
        {"skipsvbywt", 'L', 1, 0},
        {"initgwval", 'C', 1, 0},
        {"vn_orig_shipping", 'N', 12, 2},
        // Club due-date actions chosen in the tracking-number editor.
        {"vl_clear_next_due_date", 'L', 1, 0},
        {"vl_set_next_due_date", 'L', 1, 0},
        // Screen state the engine reads and sets.
        {"aemode", 'C', 4, 0},
        {"order_aemode", 'C', 4, 0},
        {"tcordertype", 'C', 1, 0},
        {"tnparentordernum", 'N', 10, 0},
        {"ordertype", 'C', 1, 0},
        {"no_cust_quote", 'L', 1, 0},
        {"dirtydata", 'L', 1, 0},
        {"skipds", 'L', 1, 0},
        {"srcptr", 'N', 6, 0},
        {"shipptr", 'N', 6, 0},
        {"catptr", 'N', 6, 0},
        {"inclarchived", 'L', 1, 0},
        {"totalorders", 'N', 8, 0},
        {"archived", 'L', 1, 0},
        {"recnum", 'N', 6, 0},
        {"odrtype", 'C', 1, 0},
        {"origodr", 'C', 7, 0},
        {"ctab", 'C', 1, 0},
        {"cmainodr", 'C', 7, 0},
        {"csubodr", 'C', 2, 0},
        {"lallowrefund", 'L', 1, 0},
        {"lallowzero", 'L', 1, 0},
        {"itemlist", 'C', 91, 0},
        {"newandsaved", 'L', 1, 0},
        {"ll_refund_letter_requested", 'L', 1, 0},
        // Line pricing: the coupon code before its last change, the source-key percent the
        // last source-key step put on a line, the item the current line had when entered.
        {"vc_old_couponcode", 'C', 10, 0},
        {"n_source_key_discount", 'N', 12, 2},
        {"ccurrentitem", 'C', 18, 0},
        // The line number GetItemnum drew last.
        {"itemnum", 'N', 10, 0},
        // The part of `odr_disc` that a coupon's dollar discount put there.
        {"vn_coupon_disc_applied", 'N', 12, 2},
        // Shipping and ship-to: the back orders' merchandise and the value the charge bands
        // were given, and the ship-to text of the order screen.
        {"bkodrsubtot", 'N', 14, 2},
        {"currsubtot", 'N', 14, 2},
        {"tmpshipcustinfo", 'M', 10, 0},
        // The order screen's shown words: status, type, payment method, card type, comments,
        // the customer's address block, and the source key as loaded.
        {"tmp_status", 'C', 15, 0},
        {"tmp_type", 'C', 15, 0},
        {"tmpmop", 'C', 30, 0},
        {"tmpcctype", 'C', 30, 0},
        {"commstatus", 'C', 15, 0},
        {"tmpcustinfo", 'M', 10, 0},
        {"oldadvert", 'C', 9, 0},
        // The line aids: the cross-sell button pressed, and how the cross-sell and
        // daily-specials dialogs were left.
        {"csbtnprssd", 'L', 1, 0},
        {"csexit", 'L', 1, 0},
        {"dsexit", 'L', 1, 0},
    };
}

OrderState::OrderState(core::Session& session)
    : m_layout(orderStateLayout(session)), vars(*m_layout) {}

platform::Decimal OrderState::number(std::string_view field) const {
    return platform::decimalOf(vars.get(field));
}

int64_t OrderState::whole(std::string_view field) const {
    return platform::integerOf(vars.get(field));
}

std::string OrderState::text(std::string_view field) const {
    return platform::rtrim(platform::textOf(vars.get(field)));
}

bool OrderState::flag(std::string_view field) const {
    return platform::logicalOf(vars.get(field));
}

char OrderState::code(std::string_view field) const {
    const std::string value = text(field);
    return value.empty() ? '\0' : value.front();
}

void OrderState::readFrom(const platform::Record& row) {
    const std::vector<FieldDef>& fields = row.schema().fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (vars.has(fields[i].name)) {
            vars.set(fields[i].name, row.at(static_cast<int>(i)));
        }
    }
}

void OrderState::writeTo(platform::Record& row) const {
    const std::vector<FieldDef>& fields = row.schema().fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (vars.has(fields[i].name)) {
            row.setAt(static_cast<int>(i), vars.get(fields[i].name));
        }
    }
}

void OrderState::readCustomer(const platform::Record& customer) {
    const std::vector<FieldDef>& fields = customer.schema().fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!customerFieldLeftOut(fields[i].name) && vars.has(fields[i].name)) {
            vars.set(fields[i].name, customer.at(static_cast<int>(i)));
        }
    }
}

std::optional<std::string> BatchOrderDialogs::giftCertificateNumber(core::Session& session,
                                                                    OrderState& order,
                                                                    const std::string& current) {
    (void)session;
    (void)order;
    (void)current;
    return std::nullopt;
}

void BatchOrderDialogs::noLongerAvailable(core::Session& session, const std::string& item) {
    (void)item;
    session.ui().message("This item is no longer available!");
}

void BatchOrderDialogs::skuNotice(core::Session& session, const std::string& sku,
                                  const std::string& warning) {
    (void)sku;
    session.ui().message(warning);
}

bool BatchOrderDialogs::refundReason(core::Session& session, OrderState& order) {
    (void)session;
    (void)order;
    return false;
}

bool BatchOrderDialogs::zeroValueReason(core::Session& session, OrderState& order) {
    (void)session;
    (void)order;
    return false;
}

bool BatchOrderDialogs::dailySpecials(core::Session& session, OrderState& order) {
    (void)session;
    (void)order;
    return false;
}

bool BatchOrderDialogs::backOrderWarning(core::Session& session, OrderState& order) {
    (void)session;
    (void)order;
    return true;
}

OrderDialogs& orderDialogs(core::Session& session) {
    static BatchOrderDialogs batch;
    OrderDialogs* dialogs = session.part<OrderEntryState>().dialogs;
    return dialogs != nullptr ? *dialogs : batch;
}

platform::Table& orderWorkTable(core::Session& session, std::string_view alias) {
    if (platform::Table* open = session.area(alias)) {
        return *open;
    }
    platform::Store& store = session.store();
    std::shared_ptr<const platform::TableSchema> layout = store.registry().layout(alias);
    if (alias != kOrdersWorkTable) {
        return session.addArea(
            platform::WorkTable::create(store.work(), std::move(layout), std::string(alias)));
    }
    // The list of one customer's orders is filled at every opening of the screen and read
    // by the order number and its own numbering: only those two tags keep an index.
    return session.addArea(platform::WorkTable::createIndexing(
        store.work(), std::move(layout), {"ordernum", "recnum"}, std::string(alias)));
}

void closeOrderWorkTables(core::Session& session) {
    for (std::string_view alias : {kOrdersWorkTable, kLinesWorkTable, kLinkedLinesWorkTable}) {
        session.closeArea(alias);
    }
}

KeptLine::KeptLine(core::Session& session, platform::Table& lines)
    : m_session(session), m_selected(session.selected()), m_lines(lines), m_order(lines.order()) {
    const platform::Table::Position position = lines.position();
    m_recno = position.recno;
    m_eof = position.eof;
    m_bof = position.bof;
}

KeptLine::KeptLine(core::Session& session) : KeptLine(session, lineTable(session)) {}

KeptLine::~KeptLine() {
    (void)m_lines.setOrder(m_order);
    if (!m_eof && m_recno != 0) {
        if (!m_lines.go(m_recno)) {
            m_lines.goTop();
        }
    } else {
        m_lines.restore(platform::Table::Position{m_recno, m_eof, m_bof});
    }
    m_session.select(m_selected);
}

bool isActiveLine(std::string_view itStatus) {
    const std::string status = platform::rtrim(itStatus);
    return status.empty() || status == "A";
}

}  // namespace quorvane::order_entry
