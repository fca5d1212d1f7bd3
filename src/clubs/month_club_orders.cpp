/*
 * Adds one batch of club orders for a month and, when asked, brings the month's unprocessed orders
 * into that batch. Control enters at addorder, which builds an OrderAdder; its run asks the
 * questions, selects the members, shows OcValid for confirmation, redoes old orders, then adds new
 * ones customer by customer. Each redone order and each customer is its own transaction, and the
 * batch count is raised inside the first that commits, so a stopped run keeps what it finished.
 * The live orders in the table, not a separate progress mark, tell a later run which customers are
 * done. The free functions supply the tax rates, lines, totals and customer statistics that these
 * steps use.
 */
#include "clubs/month_club_orders.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "clubs/month_club_support.h"
#include "clubs/stored_keys.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "order_entry/order_numbers.h"
#include "order_entry/order_state.h"
#include "order_entry/stored_lookups.h"
#include "payments/card_helpers.h"
#include "payments/payment_values.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::clubs {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kSettingUpText = " Setting Up Batch ... ";
constexpr std::string_view kUpdatingText = " Updating Unprocessed Orders ... ";
constexpr std::string_view kAddingText = " Adding New Orders ... ";

/// One selected membership.
struct Member {
    Record membership;
    int64_t custnum = 0;
    // Filled by selectMembers in a second pass once the list is complete. It stays blank when the
    // customer has no row, and a blank state gives a tax rate of 0.
    std::string taxState;
};

/// A step of one member or order that cannot go on: its message, shown once its
/// transaction has been rolled back.
struct MemberStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Case and surrounding blanks do not matter, and every status other than D counts as live, a blank
// one included. Selection, the check under the lock, the interrupted-run check and the statistics
// all use this one test, so a change here moves all four together.
bool isLive(const Value& status) {
    return platform::upper(trimmed(status)) != "D";
}

/// `GetTaxState`: the customer's state without a ship-to, else the ship-to customer's
/// (blank when that customer is missing).
std::string taxStateOf(core::Session& s, const Record& membership, const Value& customerState) {
    const int64_t shipto = platform::integerOf(membership.get("ocshiptoct"));
    if (shipto == 0) {
        return trimmed(customerState);
    }
    // The ship-to number is itself a customer number, so the state is read from that second `cust`
    // row. This costs one lookup for each membership that has a ship-to.
    const auto rows =
        order_entry::storedRows(s, "cust", {{"custnum", Value(shipto)}}, {"state"}, 1);
    return rows.empty() ? std::string() : trimmed(rows[0][0]);
}

// Carries the state of one run. It keeps references to the session, the month and the options, so
// these must outlive it; addorder meets this by running it before it returns. The batch number is
// copied.
class OrderAdder {
public:
    OrderAdder(core::Session& s, const ClubMonth& month, int64_t batch, const BatchOptions& options)
        : m_s(s), m_month(month), m_batch(batch), m_options(options) {}

    int run();

private:
    std::vector<Member> selectMembers();
    int64_t unprocessedCount();
    void raiseBatchCount();
    void MarkRedoOrds();
    bool redoOne(int64_t ordernum);
    /// One customer's memberships: false when Add Orders must stop.
    bool addCustomer(const std::vector<const Member*>& members);
    void AOrder(const Member& member, Table& cust);
    void AddItems(int64_t ordernum, std::vector<OcValid::Line>& lines);
    int64_t AddPayment(const Member& member, const Record& customer, const std::string& clear);
    void showNotices();
    void setAddorders();
    void finishInterrupted();

    core::Session& m_s;
    const ClubMonth& m_month;
    int64_t m_batch;
    const BatchOptions& m_options;
    // Read from the month's `crzeroval` in run before anything is written. When true, new orders
    // get type Z, no shipping cost and zero totals.
    bool m_zero = false;
    // Set once a transaction that raised (or found raised) the batch count has committed.
    bool m_countRaised = false;
    int64_t m_shipvia = 0;
    // Tax rates already looked up in this run, by state, so that many members in one state cost a
    // single `salestax` read.
    std::map<std::string, Decimal> m_rates;
    std::vector<OcValid::Line> m_lines;
    std::vector<std::vector<Value>> m_monthItems;  // the month's lines as orders take them
    bool m_monthItemsRead = false;
    // Texts gathered while a customer's transaction is open. They are shown after the commit, so
    // no message box waits for the user while the customer's row is locked, and they are dropped
    // when the customer is rolled back.
    std::vector<std::string> m_notices;
};

std::vector<Member> OrderAdder::selectMembers() {
    // Customers who already have a live order for this month. An order with status D does not
    // count, so a customer whose only order was cancelled is selected again.
    std::set<int64_t> ordered;
    for (const auto& row :
         order_entry::storedRows(m_s, "orders", {{"ocordernum", Value(m_month.ocordernum)}},
                                 {"custnum", "odr_status"})) {
        if (isLive(row[1])) {
            ordered.insert(platform::integerOf(row[0]));
        }
    }
    Table& memberships = requiredTable(m_s, "orvlcust", "");
    const Date cut = m_month.cutoff;
    std::vector<Member> members;
    for (Record& row :
         memberships.readAll({{"orvlnum", platform::Comparison::Equal, Value(m_month.orvlnum)}})) {
        if (platform::upper(trimmed(row.get("ocodr_st"))) != "A") {
            continue;
        }
        // Dates compare as xBase dates do: the empty date lies below every other.
        const Date holdStart = dateOf(row.get("ochold_st"));
        const Date holdEnd = dateOf(row.get("ochold_end"));
        // Both ends of the hold are included. With a cut-off of June 15, a hold from June 1 to
        // June 15 leaves the member out, while one starting June 16 does not.
        if (platform::logicalOf(row.get("onhold")) && holdStart <= cut && cut <= holdEnd) {
            continue;
        }
        const Date end = dateOf(row.get("oc_end"));
        // The membership must have started by the cut-off and not have ended before it. An empty
        // end date means no end, and an end on the cut-off day itself still gets the order. An
        // empty start date lies below the cut-off and so passes.
        if (!(dateOf(row.get("oc_start")) <= cut) || (!end.isEmpty() && end < cut)) {
            continue;
        }
        const int64_t custnum = platform::integerOf(row.get("custnum"));
        // The test is by customer, not by membership: one live order of the month leaves out all
        // memberships of that customer. This is why addCustomer must write them all or none.
        if (ordered.count(custnum) > 0) {
            continue;
        }
        members.push_back(Member{.membership = std::move(row), .custnum = custnum});
    }
    // run groups neighbouring entries by customer number, so this order is required and not just
    // tidy. The stable sort keeps a customer's memberships in the order they were read.
    std::stable_sort(members.begin(), members.end(),
                     [](const Member& a, const Member& b) { return a.custnum < b.custnum; });
    // The customers' states, looked up together.
    std::vector<int64_t> custnums;
    for (const Member& member : members) {
        custnums.push_back(member.custnum);
    }
    const auto states = storedRowsByKey(m_s, "cust", "custnum", custnums, {"state"});
    for (Member& member : members) {
        // A member without a customer row stays in the list with a blank state; addCustomer
        // reports the missing customer when it gets there.
        const auto found = states.find(member.custnum);
        if (found != states.end()) {
            member.taxState = taxStateOf(m_s, member.membership, found->second.front()[1]);
        }
    }
    return members;
}

int64_t OrderAdder::unprocessedCount() {
    int64_t count = 0;
    for (const auto& row : order_entry::storedRows(
             m_s, "orders", {{"ocordernum", Value(m_month.ocordernum)}}, {"processed"})) {
        count += platform::logicalOf(row[0]) ? 0 : 1;
    }
    return count;
}

void OrderAdder::raiseBatchCount() {
    // Skips the lookup once a transaction holding the raise has committed. The flag is set by the
    // callers after their commit and not here, because a rollback would undo the raise and the
    // next transaction has to make it again.
    if (m_countRaised) {
        return;
    }
    Table& months = requiredTable(m_s, "ocords", "ocordernum");
    // The count only ever goes up. With batch 3, a stored 2 becomes 3, while a stored 3 or 4 is
    // left alone, so calling this again changes nothing.
    if (months.seek(Value(m_month.ocordernum), SeekMode::Exact) &&
        platform::integerOf(months.get("ocbatchcnt")) < m_batch) {
        months.replace("ocbatchcnt", Value(m_batch));
    }
}

void OrderAdder::showNotices() {
    for (const std::string& text : m_notices) {
        m_s.ui().message(text);
    }
    m_notices.clear();
}

// Rewrites one order and its payment from the current customer and membership rows, under the
// order's lock. True means go on with the next order, also when this one could not be found or
// locked; false means a linked row is missing, and MarkRedoOrds then stops. Nothing is written
// before all three linked rows are found.
bool OrderAdder::redoOne(int64_t ordernum) {
    Table& orders = requiredTable(m_s, "orders", "ordernum");
    platform::Transaction tx(orders.database().connection());
    if (!orders.seek(Value(ordernum), SeekMode::Exact) || !orders.goLockingRow(orders.recno())) {
        return true;
    }
    const Record order = orders.record();
    const int64_t custnum = platform::integerOf(order.get("custnum"));
    Table& cust = requiredTable(m_s, "cust", "custnum");
    if (!cust.seek(Value(custnum), SeekMode::Exact)) {
        m_s.ui().message(" Error 701 - CUST record not found!  Custnum = " + numbered10(custnum));
        return false;
    }
    const int64_t paynum = platform::integerOf(order.get("paynum"));
    Table& payments = requiredTable(m_s, "payments", "paynum");
    if (!payments.seek(Value(paynum), SeekMode::Exact)) {
        m_s.ui().message(" Error 702 - PAYMENTS record not found!  Paynum = " + numbered10(paynum));
        return false;
    }
    const int64_t ocnum = platform::integerOf(order.get("conclubnum"));
    Table& memberships = requiredTable(m_s, "orvlcust", "ocnum");
    if (!memberships.seek(Value(ocnum), SeekMode::Exact)) {
        m_s.ui().message(" Error 703 - ORVLCUST record not found!  Ocnum = " + numbered10(ocnum));
        return false;
    }
    const Record membership = memberships.record();
    const Record customer = cust.record();
    const bool forced = platform::logicalOf(membership.get("forcecc"));
    const std::string clear = payments::clearCardNumber(m_s, customer, "cardnum");
    const std::string shipState = platform::upper(trimmed(membership.get("ocshipst")));
    const std::string mop = trimmed(membership.get("ocmop"));

    // The order's own lines are used, not the month's current ones, so the new totals match what
    // is stored under this order number.
    std::vector<OcValid::Line> lines;
    for (const auto& line : order_entry::storedRows(m_s, "items", {{"ordernum", Value(ordernum)}},
                                                    {"quanto", "it_unlist", "taxable"})) {
        lines.push_back({platform::integerOf(line[0]), platform::decimalOf(line[1]),
                         platform::logicalOf(line[2])});
    }
    const Decimal rate = stateTaxRate(m_s, shipState);
    // Whether the order is a zero-value one is taken from its own type, not from the month's flag,
    // so an order written as Z keeps zero totals even if the month has changed since.
    const OrderTotals totals =
        CalcOdrTotals(lines, rate, platform::upper(trimmed(order.get("odr_type"))) == "Z");

    // setCardWithMark works on a whole record, so it is given a copy. Below, only the card columns
    // are taken from that copy into the field list, which leaves the order's other columns out of
    // the write.
    Record changed = order;
    setCardWithMark(m_s, changed, "cardnum", clear, forced);
    // The order moves to this batch with its sent date and approval emptied, and takes the card
    // data, ship-to and gift flag as they stand now. `posstore` is flposstore for state FL and
    // otposstore for every other state, a blank one included; with the default options that is 6
    // or 3.
    std::vector<std::pair<std::string, Value>> fields = {
        {"ocbatchnum", Value(m_batch)},
        {"senttopos", Value(Date())},
        {"approval", Value(std::string())},
        {"exp", customer.get("exp")},
        {"cardtype", customer.get("cardtype")},
        {"mop", Value(mop)},
        {"shiptocust", Value(platform::integerOf(membership.get("ocshiptoct")))},
        {"ship_date", Value(m_s.clock().today())},
        {"giftmember", Value(platform::logicalOf(membership.get("giftmember")))},
        {"taxstate", Value(shipState)},
        {"posstore", Value(shipState == "FL" ? m_options.flposstore : m_options.otposstore)},
        {"taxrate", Value(rate)},
        {"subtotal", Value(totals.subtotal)},
        {"tax", Value(totals.tax)},
        {"odr_total", Value(totals.total)},
    };
    for (const std::string& column : cardColumns("cardnum")) {
        fields.emplace_back(column, changed.get(column));
    }
    // Raised here, after the checks, so that it commits together with the first order moved. The
    // order is then sought again because replace writes the table's current row.
    raiseBatchCount();
    (void)orders.seek(Value(ordernum), SeekMode::Exact);
    orders.replace(fields);

    Record payment = payments.record();
    std::vector<std::pair<std::string, Value>> payFields = {{"paymop", Value(mop)}};
    // Only payments with method R carry card data. For any other method the card number, type and
    // expiry are blanked, because the payment may still hold those of an earlier method.
    if (mop == "R") {
        setCardWithMark(m_s, payment, "payccnum", clear, forced);
        payFields.emplace_back("paycctype", customer.get("cardtype"));
        payFields.emplace_back("payccexp", customer.get("exp"));
    } else {
        setCardWithMark(m_s, payment, "payccnum", "", false);
        payFields.emplace_back("paycctype", Value(std::string()));
        payFields.emplace_back("payccexp", Value(std::string()));
    }
    for (const std::string& column : cardColumns("payccnum")) {
        payFields.emplace_back(column, payment.get(column));
    }
    (void)payments.seek(Value(paynum), SeekMode::Exact);
    payments.replace(payFields);
    // The order and its payment become permanent together. Leaving earlier, by a return or an
    // exception, drops both changes and the raised count.
    tx.commit();
    m_countRaised = true;
    return true;
}

void OrderAdder::MarkRedoOrds() {
    std::vector<int64_t> picked;
    for (const auto& row :
         order_entry::storedRows(m_s, "orders", {{"ocordernum", Value(m_month.ocordernum)}},
                                 {"ordernum", "processed", "taxstate"})) {
        if (platform::logicalOf(row[1])) {
            continue;
        }
        const std::string state = platform::upper(trimmed(row[2]));
        // Each option removes orders on its own, and they add up: onlyfl and onlyma together leave
        // nothing, since no state is both. An order with a blank state passes the two exclude
        // options but fails either of the only options.
        if ((m_options.exclflma && (state == "FL" || state == "MA")) ||
            (m_options.onlyfl && state != "FL") || (m_options.onlyma && state != "MA") ||
            (m_options.excludega && state == "GA")) {
            continue;
        }
        picked.push_back(platform::integerOf(row[0]));
    }
    std::sort(picked.begin(), picked.end());
    for (int64_t ordernum : picked) {
        // A missing linked row ends the reprocessing and leaves the remaining picked orders as
        // they were. Orders already redone stay committed, and run still goes on to add the new
        // ones.
        if (!redoOne(ordernum)) {
            return;
        }
    }
}

// Appends the month's lines to one order and also hands them back through `lines`, from which
// AOrder computes the totals. Must run inside the customer's transaction.
void OrderAdder::AddItems(int64_t ordernum, std::vector<OcValid::Line>& lines) {
    // The month's lines are read once for the run: every member's order has the same ones.
    if (!m_monthItemsRead) {
        m_monthItems =
            order_entry::storedRows(m_s, "ocitems", {{"ocordernum", Value(m_month.ocordernum)}},
                                    {"ocitemnum", "item", "quanto", "it_unlist", "taxable"});
        std::stable_sort(m_monthItems.begin(), m_monthItems.end(),
                         [](const auto& a, const auto& b) {
                             return platform::integerOf(a[0]) < platform::integerOf(b[0]);
                         });
        m_monthItemsRead = true;
    }
    const std::vector<std::vector<Value>>& sorted = m_monthItems;
    if (sorted.empty()) {
        return;
    }
    // One call reserves a run of consecutive numbers for the whole order. With three lines and a
    // first number of 501, the rows get 501, 502 and 503.
    const int64_t first =
        core::GetRecNoBlock(m_s, "items", "itemnum", static_cast<int64_t>(sorted.size()));
    if (first < 0) {
        // The exception passes through AOrder to addCustomer, which lets the transaction roll
        // back, so no order is left with part of its lines.
        throw MemberStop(std::string(kNoItemnumText));
    }
    Table& items = requiredTable(m_s, "items", "");
    const Value salesId(platform::alltrim(m_s.login.lastid));
    int64_t next = first;
    for (const auto& row : sorted) {
        Record line(items.schema());
        line.set("itemnum", Value(next++));
        line.set("ordernum", Value(ordernum));
        line.set("item", row[1]);
        line.set("quanto", Value(platform::integerOf(row[2])));
        line.set("it_unlist", Value(platform::decimalOf(row[3])));
        line.set("taxable", Value(platform::logicalOf(row[4])));
        line.set("it_salesid", salesId);
        (void)items.append(line);
        lines.push_back({platform::integerOf(row[2]), platform::decimalOf(row[3]),
                         platform::logicalOf(row[4])});
    }
}

int64_t OrderAdder::AddPayment(const Member& member, const Record& customer,
                               const std::string& clear) {
    // Called after the lines were appended, so a failure here must also throw: the rollback then
    // removes those lines along with any earlier orders of the same customer.
    const int64_t paynum = core::GetRecNo(m_s, "payments", "paynum");
    if (paynum < 0) {
        throw MemberStop(std::string(kNoPaynumText));
    }
    Table& payments = requiredTable(m_s, "payments", "");
    Record payment(payments.schema());
    const std::string mop = trimmed(member.membership.get("ocmop"));
    payment.set("paynum", Value(paynum));
    payment.set("paymop", Value(mop));
    // A new record starts without card data, so for methods other than R there is nothing to
    // blank, unlike in redoOne.
    if (mop == "R") {
        payment.set("paycctype", customer.get("cardtype"));
        setCardWithMark(m_s, payment, "payccnum", clear,
                        platform::logicalOf(member.membership.get("forcecc")));
        payment.set("payccexp", customer.get("exp"));
    }
    (void)payments.append(payment);
    return paynum;
}

// Writes one order with its lines and payment. `cust` must stand on the member's customer with its
// row locked, and a transaction must be open, because the customer's expiry may be replaced here
// and every failure counts on the rollback.
void OrderAdder::AOrder(const Member& member, Table& cust) {
    const Record& club = member.membership;
    // The card is renewed before the order takes the customer's expiry.
    std::string expiry = trimmed(cust.get("exp"));
    if (!payments::validexpire(m_s, expiry, false)) {
        m_notices.emplace_back("Invalid credit card expiration date.");
        const std::string renewed = payments::AddAYearExp(expiry);
        // When AddAYearExp returns the text unchanged, the customer row is not touched and the
        // order takes the old expiry. The notice is queued in both cases.
        if (renewed != expiry) {
            cust.replace("exp", Value(renewed));
            expiry = renewed;
        }
    }
    // Read after the renewal, because AddPayment copies the expiry from this record; reading it
    // earlier would put the old expiry on the payment and the new one on the order.
    const Record customer = cust.record();
    const std::string clear = payments::clearCardNumber(m_s, customer, "cardnum");

    order_entry::OrderState numbering(m_s);
    const int64_t ordernum = order_entry::GetOrdernum(m_s, numbering);
    if (ordernum <= 0) {
        throw MemberStop(std::string(kNoOrdernumText));
    }
    const std::string taxState = member.taxState;
    const auto known = m_rates.find(taxState);
    // The first member of a state reads the rate and stores it, later ones reuse it. The rate is
    // therefore fixed for the run even if `salestax` changes meanwhile.
    const Decimal rate =
        known != m_rates.end() ? known->second : (m_rates[taxState] = stateTaxRate(m_s, taxState));
    Table& orders = requiredTable(m_s, "orders", "");
    Record order(orders.schema());
    order.set("ordernum", Value(ordernum));
    order.set("custnum", Value(member.custnum));
    order.set("shiptocust", Value(platform::integerOf(club.get("ocshiptoct"))));
    order.set("odr_date", Value(m_s.clock().today()));
    order.set("odr_status", Value(std::string("A")));
    order.set("odr_type", Value(std::string(m_zero ? "Z" : "S")));
    if (m_zero) {
        order.set("noshpcost", Value(true));
        order.set("shipping", Value(Decimal()));
    }
    order.set("shipvia", Value(m_shipvia));
    order.set("sales_id", Value(platform::alltrim(m_s.login.lastid)));
    // The order-source field holds numbers of the source table: a club order has none.
    order.set("odr_source", Value(int64_t{0}));
    order.set("advert", Value(std::string("CLUB")));
    order.set("ocordernum", Value(m_month.ocordernum));
    order.set("ocbatchnum", Value(m_batch));
    order.set("conclubnum", Value(platform::integerOf(club.get("ocnum"))));
    order.set("giftmember", Value(platform::logicalOf(club.get("giftmember"))));
    setCardWithMark(m_s, order, "cardnum", clear, platform::logicalOf(club.get("forcecc")));
    order.set("exp", Value(expiry));
    order.set("cardtype", customer.get("cardtype"));
    order.set("mop", Value(trimmed(club.get("ocmop"))));
    for (const char* off : {"processed", "printed", "historical"}) {
        order.set(off, Value(false));
    }
    order.set("taxstate", Value(taxState));
    order.set("taxrate", Value(rate));
    order.set("sendtoweb", Value(m_s.clock().now()));

    // The lines and the payment first, so the order goes in once, with its totals and its
    // payment's number; all of it commits together with the member.
    std::vector<OcValid::Line> lines;
    AddItems(ordernum, lines);
    const OrderTotals totals = CalcOdrTotals(lines, rate, m_zero);
    const int64_t paynum = AddPayment(member, customer, clear);
    order.set("subtotal", Value(totals.subtotal));
    order.set("tax", Value(totals.tax));
    order.set("odr_total", Value(totals.total));
    order.set("paynum", Value(paynum));
    (void)orders.append(order);
}

bool OrderAdder::addCustomer(const std::vector<const Member*>& members) {
    const int64_t custnum = members.front()->custnum;
    Table& cust = requiredTable(m_s, "cust", "custnum");
    if (!cust.seek(Value(custnum), SeekMode::Exact)) {
        // The question comes once for each membership of the missing customer. A yes stops the
        // whole run; a no to all of them passes on to the next customer.
        for (size_t n = 0; n < members.size(); ++n) {
            m_s.ui().message(std::string(kNoCustomerText) + "\nCustnum=" + numbered10(custnum));
            if (m_s.ui().yesno(std::string(kCancelAddingQuestion))) {
                return false;
            }
        }
        return true;
    }
    // Holds the failure text past the end of the block, so the message appears only after the
    // transaction is gone and the lock released.
    std::string stop;
    {
        platform::Transaction tx(cust.database().connection());
        if (!cust.goLockingRow(cust.recno())) {
            return true;
        }
        // Read again under the customer's lock: a customer given an order of the month since
        // the selection (an earlier run cut short, another workstation) is done.
        for (const auto& row : order_entry::storedRows(
                 m_s, "orders",
                 {{"ocordernum", Value(m_month.ocordernum)}, {"custnum", Value(custnum)}},
                 {"odr_status"})) {
            if (isLive(row[0])) {
                return true;
            }
        }
        try {
            raiseBatchCount();
            for (const Member* member : members) {
                // AOrder reads and replaces the current `cust` row, and the work for the previous
                // membership may have moved it. Without this check, a second membership could
                // renew another customer's card.
                if (cust.eof() || platform::integerOf(cust.get("custnum")) != custnum) {
                    (void)cust.seek(Value(custnum), SeekMode::Exact);
                }
                AOrder(*member, cust);
                // Runs after AOrder because it counts from the stored orders, the new one
                // included. It shares the transaction, so a rollback takes back the statistics
                // too.
                UpdCustStats(m_s, custnum);
            }
            tx.commit();
            m_countRaised = true;
        } catch (const MemberStop& error) {
            stop = error.what();
            m_notices.clear();
        }
    }
    if (!stop.empty()) {
        m_s.ui().message(stop);
        return false;
    }
    showNotices();
    return true;
}

void OrderAdder::setAddorders() {
    Table& months = requiredTable(m_s, "ocords", "ocordernum");
    platform::Transaction tx(months.database().connection());
    if (months.seek(Value(m_month.ocordernum), SeekMode::Exact)) {
        // Clearing the flag makes raiseBatchCount look at the row again. This matters when called
        // from finishInterrupted, or when all customers were skipped, since no transaction of this
        // run may have raised the count.
        m_countRaised = false;
        raiseBatchCount();
        (void)months.seek(Value(m_month.ocordernum), SeekMode::Exact);
        months.replace("addorders", Value(m_s.clock().today()));
    }
    tx.commit();
}

void OrderAdder::finishInterrupted() {
    // A run stopped after its last member left the month's step date unset: the batch holds
    // its orders, so the step is done.
    const auto month = order_entry::storedRows(
        m_s, "ocords", {{"ocordernum", Value(m_month.ocordernum)}}, {"addorders"}, 1);
    if (month.empty() || !dateOf(month[0][0]).isEmpty()) {
        return;
    }
    for (const auto& row : order_entry::storedRows(
             m_s, "orders",
             {{"ocordernum", Value(m_month.ocordernum)}, {"ocbatchnum", Value(m_batch)}},
             {"odr_status"})) {
        // A single live order of this batch is enough to set the date. With none, the month is
        // left without one, because nothing shows that this batch was ever added.
        if (isLive(row[0])) {
            setAddorders();
            return;
        }
    }
}

int OrderAdder::run() {
    platform::Ui& ui = m_s.ui();
    m_lines = monthLines(m_s, m_month.ocordernum);
    if (m_lines.empty()) {
        ui.message(std::string(kNoItemsText));
        return 0;
    }
    {
        Table& months = requiredTable(m_s, "ocords", "ocordernum");
        if (!months.seek(Value(m_month.ocordernum), SeekMode::Exact)) {
            return 0;
        }
        // Both values must be read before the confirmation and before any order is built: OcValid
        // takes the zero-value flag, and AOrder writes both onto each order.
        m_zero = platform::logicalOf(months.get("crzeroval"));
        m_shipvia = platform::integerOf(months.get("shipvia"));
    }
    bool reprocess = false;
    if (m_batch == 1) {
        if (!ui.yesno(std::string(kFirstBatchQuestion))) {
            return 0;
        }
    } else {
        if (!ui.yesno(std::string(kLaterBatchQuestion))) {
            return 0;
        }
        reprocess = ui.yesno(std::string(kReprocessQuestion));
    }
    std::vector<Member> members = selectMembers();
    const int64_t redo = reprocess ? unprocessedCount() : 0;
    std::string found = std::to_string(members.size()) + " new members found to process";
    if (reprocess) {
        found += "\n" + std::to_string(redo) + " unprocessed members found to reprocess";
    }
    // Nothing to add and nothing to redo. This may be the rerun of a batch that was cut off just
    // before its last step, so that step is made up before the message.
    if (members.empty() && redo == 0) {
        finishInterrupted();
        ui.message(found + "\nAborting.");
        return 0;
    }
    if (!ui.yesno(found + "\nContinue?")) {
        return 0;
    }
    OcValid confirm(m_s, static_cast<int64_t>(members.size()), m_zero, m_lines);
    m_s.screens().show(confirm);
    if (!confirm.addthem()) {
        ui.message(std::string(kAddCanceledText));
        return 0;
    }
    platform::WaitNotice wait(ui, std::string(kSettingUpText));
    // Redoing comes first on purpose. MarkRedoOrds picks every unprocessed order of the month, and
    // the orders added below are unprocessed too, so the other way round they would be picked up
    // and rewritten.
    if (redo > 0) {
        wait.show(std::string(kUpdatingText));
        MarkRedoOrds();
    }
    wait.show(std::string(kAddingText));
    // Memberships of one customer go together: the customer's first order of the month is
    // what marks them done for a later run, so they are written in one transaction.
    std::vector<std::vector<const Member*>> customers;
    // Customer numbers 12, 12, 30 give two groups, one of two memberships and one of one. The
    // groups hold pointers into `members`, which must not be resized or reordered from here on.
    for (const Member& member : members) {
        if (customers.empty() || customers.back().front()->custnum != member.custnum) {
            customers.emplace_back();
        }
        customers.back().push_back(&member);
    }
    const auto progress =
        ui.progress(std::string(kAddingText), static_cast<long long>(customers.size()), false);
    for (size_t n = 0; n < customers.size(); ++n) {
        if (progress) {
            (void)progress->update(static_cast<long long>(n));
        }
        // Stopping here leaves `addorders` unset, while the customers already committed keep their
        // orders. A later run leaves them out and goes on with the rest.
        if (!addCustomer(customers[n])) {
            return 0;
        }
    }
    if (progress) {
        (void)progress->update(static_cast<long long>(customers.size()));
    }
    setAddorders();
    wait.clear();
    ui.message(" Done. " + picture(static_cast<int64_t>(members.size()), 6) +
               " orders were added.  ");
    return 0;
}

}  // namespace

ClubMonth readClubMonth(core::Session& session, int64_t ocordernum) {
    ClubMonth month;
    const auto rows =
        order_entry::storedRows(session, "ocords", {{"ocordernum", Value(ocordernum)}},
                                {"orvlnum", "ocmonth", "ocyear", "oclastdate", "orvlname"}, 1);
    if (rows.empty()) {
        return month;
    }
    month.ocordernum = ocordernum;
    month.orvlnum = platform::integerOf(rows[0][0]);
    month.ocmonth = trimmed(rows[0][1]);
    month.ocyear = platform::integerOf(rows[0][2]);
    month.cutoff = dateOf(rows[0][3]);
    month.orvlname = trimmed(rows[0][4]);
    const auto club = order_entry::storedRows(session, "orvello",
                                              {{"orvlnum", Value(month.orvlnum)}}, {"orvlname"}, 1);
    if (!club.empty()) {
        // The name in the club list wins. The name stored on the month is used only when the club
        // has no row there.
        month.orvlname = trimmed(club[0][0]);
    }
    return month;
}

// The rate is a percentage, which callers divide by 100. The code is trimmed and put in upper case
// before the lookup, and a blank one returns 0 without reading the table.
Decimal stateTaxRate(core::Session& session, std::string_view state) {
    const std::string code = platform::upper(platform::alltrim(state));
    if (code.empty()) {
        return Decimal();
    }
    const auto rows =
        order_entry::storedRows(session, "salestax", {{"txstate", Value(code)}}, {"txrate"}, 1);
    return rows.empty() ? Decimal() : platform::decimalOf(rows[0][0]);
}

std::vector<OcValid::Line> monthLines(core::Session& session, int64_t ocordernum) {
    auto rows = order_entry::storedRows(session, "ocitems", {{"ocordernum", Value(ocordernum)}},
                                        {"ocitemnum", "quanto", "it_unlist", "taxable"});
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return platform::integerOf(a[0]) < platform::integerOf(b[0]);
    });
    std::vector<OcValid::Line> lines;
    for (const auto& row : rows) {
        lines.push_back({platform::integerOf(row[1]), platform::decimalOf(row[2]),
                         platform::logicalOf(row[3])});
    }
    return lines;
}

// Example at rate 7: three taxable at 9.95 and one untaxed at 5.00 give a subtotal of 34.85. The
// tax is 29.85 × 7 / 100 = 2.0895, rounded to 2.09, and the total is 36.94. The tax is rounded
// once on the sum, not line by line, which could differ by a cent.
OrderTotals CalcOdrTotals(const std::vector<OcValid::Line>& lines, Decimal taxrate,
                          bool zeroValue) {
    OrderTotals totals;
    if (zeroValue) {
        return totals;
    }
    Decimal taxed;
    for (const OcValid::Line& line : lines) {
        const Decimal amount = Decimal(line.quanto) * line.price;
        totals.subtotal += amount;
        if (line.taxable) {
            taxed += amount;
        }
    }
    if (taxrate > Decimal()) {
        totals.tax = (taxed * taxrate / Decimal(100)).round(2);
    }
    totals.total = totals.subtotal + totals.tax;
    return totals;
}

void UpdCustStats(core::Session& session, int64_t custnum) {
    int64_t count = 0;
    Decimal gross;
    // The floor for the last order date. A customer with no live orders gets this date together
    // with a count and gross of 0, and orders dated before it count in both but never move the
    // date.
    Date latest(1963, 1, 1);
    std::string lastAd;
    bool haveAd = false;
    for (const auto& row :
         order_entry::storedRows(session, "orders", {{"custnum", Value(custnum)}},
                                 {"odr_status", "odr_total", "odr_date", "advert"})) {
        if (!isLive(row[0])) {
            continue;
        }
        ++count;
        gross += platform::decimalOf(row[1]);
        const Date date = dateOf(row[2]);
        // On equal dates the row read first keeps its advert. The second half of the test lets an
        // order dated exactly on the floor still supply one.
        if (date > latest || (!haveAd && date == latest)) {
            latest = date;
            lastAd = trimmed(row[3]);
            haveAd = true;
        }
    }
    Table& cust = requiredTable(session, "cust", "custnum");
    if ((cust.eof() || platform::integerOf(cust.get("custnum")) != custnum) &&
        !cust.seek(Value(custnum), SeekMode::Exact)) {
        return;
    }
    std::vector<std::pair<std::string, Value>> fields = {{"ord_freq", Value(count)},
                                                         {"gross", Value(gross)},
                                                         {"lastodate", Value(latest)},
                                                         {"custtype", Value(std::string("O"))}};
    // Without a dated order to take it from, the stored `last_ad` is left as it is rather than
    // blanked.
    if (haveAd) {
        fields.emplace_back("last_ad", Value(lastAd));
    }
    cust.replace(fields);
}

int addorder(core::Session& session, const ClubMonth& month, int64_t batch,
             const BatchOptions& options) {
    OrderAdder adder(session, month, batch, options);
    return adder.run();
}

// --- ocvalid ------------------------------------------------------------------------------

OcValid::OcValid(core::Session& session, int64_t count, bool zeroValue, std::vector<Line> lines)
    : m_session(session), m_count(count), m_zero(zeroValue), m_lines(std::move(lines)) {
    for (const auto& row : order_entry::storedRows(session, "salestax", {}, {"txstate"})) {
        m_states.push_back(trimmed(row[0]));
    }
    std::stable_sort(m_states.begin(), m_states.end());
    // compute indexes the list with m_chosen, which starts at 0, so the list must never be empty.
    // The blank entry also gives a rate of 0.
    if (m_states.empty()) {
        m_states.emplace_back();
    }
    // A zero-value month opens with all amounts at 0; they are worked out only if the user then
    // chooses a state.
    if (!m_zero) {
        compute();
    }
}

void OcValid::choose(size_t index) {
    // An index past the end keeps the earlier choice, and the amounts are simply worked out again
    // for it.
    if (index < m_states.size()) {
        m_chosen = index;
    }
    compute();
}

void OcValid::compute() {
    const Decimal rate = stateTaxRate(m_session, m_states[m_chosen]);
    m_noTax = Decimal();
    Decimal taxed;
    for (const Line& line : m_lines) {
        const Decimal amount = Decimal(line.quanto) * line.price;
        m_noTax += amount;
        if (line.taxable) {
            taxed += amount;
        }
    }
    // Not rounded here, unlike in CalcOdrTotals: 29.85 taxed at 7 stays 2.0895 on this screen,
    // while the order stores 2.09.
    m_tax = taxed * rate / Decimal(100);
}

void OcValid::addOrders() {
    // run reads this flag once the screen has been shown. It starts as false, so orders are added
    // only when this method was called.
    m_addthem = true;
    close();
}

void OcValid::cancel() {
    m_addthem = false;
    close();
}

}  // namespace quorvane::clubs
