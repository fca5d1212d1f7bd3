/*
 * Works out which source key, discount percents and catalog an order gets, and carries out the
 * club-2 membership step. Lookups go through stored rows of `adverts`, `cust` and
 * `customer_purchase_types`; results land in the order's memory copy, and the club-2 step also
 * writes table rows. That step first builds a plan that writes nothing, which both the asking
 * function and the writing function use to decide whether a discount is on offer. The writing
 * function then updates the customer, the memory copy, the lines and the shipping in that order,
 * because the percent lookup reads the purchase type just set.
 */
#include "order_entry/discount_sources.h"

#include <algorithm>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "marketing/catalogs.h"
#include "order_entry/order_state.h"
#include "order_entry/order_totals.h"
#include "order_entry/stored_lookups.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::order_entry {

using platform::Date;
using platform::Decimal;
using platform::Value;

namespace {

constexpr int kClub2Client = 53;

/// The `discpct` of a source key (whole value, trailing blanks aside); nullopt when it is
/// not in `adverts`.
std::optional<Decimal> advertPercent(core::Session& session, std::string_view key) {
    const auto rows = storedRows(session, "adverts", {{"advert", Value(key)}}, {"discpct"}, 1);
    if (rows.empty()) {
        return std::nullopt;
    }
    return platform::decimalOf(rows[0][0]);
}

/// Fields of the order's customer's `cust` row; none when it has no row.
std::vector<Value> customerFields(core::Session& session, const OrderState& order,
                                  const std::vector<std::string_view>& fields) {
    // The values come back in the order of `fields`, and an empty vector means no row, so callers
    // test for empty before they index.
    auto rows =
        storedRows(session, "cust", {{"custnum", Value(order.whole("custnum"))}}, fields, 1);
    return rows.empty() ? std::vector<Value>{} : std::move(rows[0]);
}

// A value that holds no date becomes a default Date, so the caller can compare it without testing
// its type first.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

bool isClub2Line(const platform::Table& lines) {
    return platform::rtrim(platform::textOf(lines.get("item"))) == kClub2Item;
}

/// What the club-2 step will do with the order.
struct Club2Plan {
    bool applies = false;    // a new club-2 line and the customer's row
    bool wasMember = false;  // the customer already had purchase type 3
    Date expiry;             // the new expiry date
};

// Reads only. It must run before the `cust` row is written: afterwards the customer would count as
// a member already, and the new expiry would be extended a second time.
Club2Plan planClub2(core::Session& session, const OrderState& order) {
    Club2Plan plan;
    if (session.startup.versioncode != kClub2Client || !OrderHasNewClub2Item(session)) {
        return plan;
    }
    const std::vector<Value> customer =
        customerFields(session, order, {"cp_type_no", "cp_expires"});
    if (customer.empty()) {
        return plan;
    }
    plan.applies = true;
    plan.wasMember = platform::integerOf(customer[0]) == kClub2PurchaseType;
    const Date today = session.clock().today();
    // Time still left is kept, while a lapsed membership counts from today. With 40 days left and
    // a quantity of 2, the new expiry is 40 + 2 * 365 = 770 days from today; with a lapsed one it
    // is 730.
    plan.expiry = std::max(today, dateOf(customer[1]))
                      .addDays(kClub2DaysPerSubscription * Club2SubscriptionCount(session));
    return plan;
}

// The expiry starts no earlier than today, so the last test fails only when a negative
// subscription count pulls it back into the past.
bool offersDiscount(core::Session& session, const Club2Plan& plan) {
    return plan.applies && !plan.wasMember && plan.expiry >= session.clock().today();
}

/// The club percent put on a line. A dollar discount first becomes the percent it was of
/// the line's extension, so a percent is never added to an amount.
void addClubPercent(platform::Table& lines, Decimal percent) {
    Decimal discount = platform::decimalOf(lines.get("discount"));
    if (platform::logicalOf(lines.get("dllrdisc"))) {
        // The absolute value keeps a negative quantity from turning the sign of the percent.
        const Decimal extension = (Decimal(platform::integerOf(lines.get("quanto"))) *
                                   platform::decimalOf(lines.get("it_unlist")))
                                      .abs();
        // A dollar discount of 5 on 2 pieces at 25 is 5 * 100 / 50 = 10 percent; a club percent of
        // 10 then makes 20. A zero extension has no percent to derive, so the division is skipped
        // and only the club percent remains.
        discount = extension.isZero() ? Decimal() : (discount * Decimal(100) / extension).round(2);
    }
    // Both fields change together, since the sum is a percent and would be read as dollars if
    // `dllrdisc` stayed on.
    lines.replace({{"discount", Value(discount + percent)}, {"dllrdisc", Value(false)}});
}

}  // namespace

void Fill_Advert_For_Customer_Purchase_Type(core::Session& session, OrderState& order) {
    const std::string& lastChosen = session.part<OrderEntryState>().lastAdvert;
    std::string advert = lastChosen;
    const std::vector<Value> customer = customerFields(session, order, {"cp_type_no"});
    // Only a type number above zero is looked up; zero or less leaves the last chosen key in
    // place.
    if (!customer.empty() && platform::integerOf(customer[0]) > 0) {
        const auto type = storedRows(session, "customer_purchase_types",
                                     {{"type_num", Value(platform::integerOf(customer[0]))}},
                                     {"set_advert", "advert"}, 1);
        if (!type.empty() && platform::logicalOf(type[0][0])) {
            advert = platform::rtrim(platform::textOf(type[0][1]));
        }
    }
    // A type can have `set_advert` on and still carry a blank key, which falls back to the last
    // chosen one.
    if (platform::alltrim(advert).empty()) {
        advert = lastChosen;
    }
    order.set("advert", Value(advert));
    if (!platform::alltrim(advert).empty()) {
        if (const std::optional<Decimal> percent = advertPercent(session, advert)) {
            order.set("advtdiscount", Value(*percent));
        }
    }
}

Decimal Get_Customer_Advert_Discount(core::Session& session, const OrderState& order,
                                     std::optional<Decimal> percent) {
    // Only a missing percent is refused; a percent of 0 is a valid input and goes on.
    if (!percent) {
        session.ui().message(std::string(kAdvertDiscountNotPassedText));
        return Decimal();
    }
    if (!config::rowLogical(session, "datacfg", "use_cskdis")) {
        return *percent;
    }
    const std::vector<Value> customer = customerFields(session, order, {"custadvert"});
    const std::string key =
        customer.empty() ? std::string() : platform::rtrim(platform::textOf(customer[0]));
    // A customer without a key of their own adds nothing; only a key that names no source
    // key is an error.
    if (platform::alltrim(key).empty()) {
        return *percent;
    }
    // The two percents are added, not compounded: 10 for the order's key and 5 for the customer's
    // own give 15.
    if (const std::optional<Decimal> own = advertPercent(session, key)) {
        return *percent + *own;
    }
    session.ui().message("Customer advert [" + key +
                         "] was not found in the ADVERTS table.  It may need to be reindexed.");
    return Decimal();
}

// The type comes from the memory copy, not from `cust`, so a caller that changes the type must set
// `cp_type_no` first.
Decimal Get_CP_Discount(core::Session& session, const OrderState& order) {
    const auto type =
        storedRows(session, "customer_purchase_types",
                   {{"type_num", Value(order.whole("cp_type_no"))}}, {"club2prcnt"}, 1);
    return type.empty() ? Decimal() : platform::decimalOf(type[0][0]);
}

void Check_For_Tax_Exempt_Status(core::Session& session, OrderState& order) {
    const std::vector<Value> customer = customerFields(session, order, {"tax_exempt"});
    if (!customer.empty() && platform::logicalOf(customer[0])) {
        order.set("notaxcalc", Value(true));
    }
}

bool OrderHasNewClub2Item(core::Session& session) {
    platform::Table& lines = lineTable(session);
    platform::KeptPlace kept(lines);
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        if (isClub2Line(lines) && platform::integerOf(lines.get("itemnum")) <= 0 &&
            isActiveLine(platform::textOf(lines.get("it_status")))) {
            return true;
        }
    }
    return false;
}

// The line test must stay the same as in OrderHasNewClub2Item, or a plan could apply with the
// wrong count. Quantities are summed, not lines: two lines of 1 and 2 give 3.
int64_t Club2SubscriptionCount(core::Session& session) {
    int64_t count = 0;
    platform::Table& lines = lineTable(session);
    platform::KeptPlace kept(lines);
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        if (isClub2Line(lines) && platform::integerOf(lines.get("itemnum")) <= 0 &&
            isActiveLine(platform::textOf(lines.get("it_status")))) {
            count += platform::integerOf(lines.get("quanto"));
        }
    }
    return count;
}

bool AskClubDiscount(core::Session& session, OrderState& order) {
    // The question comes second, so nobody is asked when there is no discount to offer.
    return offersDiscount(session, planClub2(session, order)) &&
           session.ui().yesno(std::string(kApplyClubDiscountQuestion));
}

void CheckClubDiscounts(core::Session& session, OrderState& order,
                        std::optional<bool> applyDiscount) {
    const Club2Plan plan = planClub2(session, order);
    if (!plan.applies) {
        return;
    }
    // A given yes does not override the plan: an existing member gets no discount whatever
    // `applyDiscount` holds.
    const bool discount =
        offersDiscount(session, plan) &&
        (applyDiscount ? *applyDiscount
                       : session.ui().yesno(std::string(kApplyClubDiscountQuestion)));

    platform::Table* cust = core::openedTable(session, "cust", session.dataSet.datadir);
    if (cust == nullptr) {
        return;
    }
    {
        platform::KeptPlace kept(*cust);
        // Leaving here, before the memory copy is touched, keeps the order from showing a
        // membership that `cust` does not have.
        if (!cust->setOrder("custnum") ||
            !cust->seek(Value(order.whole("custnum")), platform::SeekMode::Exact)) {
            return;
        }
        cust->replace(
            {{"cp_type_no", Value(kClub2PurchaseType)}, {"cp_expires", Value(plan.expiry)}});
    }
    // Must precede Get_CP_Discount below, which looks up the percent by this type.
    order.set("cp_type_no", Value(kClub2PurchaseType));
    order.set("cp_expires", Value(plan.expiry));

    if (discount) {
        const Decimal percent = Get_CP_Discount(session, order);
        order.set("pn_curcust_cp_discount", Value(percent));
        platform::Table& lines = lineTable(session);
        {
            platform::KeptPlace kept(lines);
            for (lines.goTop(); !lines.eof(); lines.skip()) {
                if (!isClub2Line(lines)) {
                    // The percent goes on before the total is recomputed, so that the total
                    // includes it.
                    addClubPercent(lines, percent);
                    Calc1ItemTotal(session, order);
                }
            }
        }
        order.set("shipping", Value(kClub2Shipping));
        order.set("noshpcost", Value(true));
        platform::Table& orders = orderWorkTable(session, kOrdersWorkTable);
        platform::KeptPlace kept(orders);
        for (orders.goTop(); !orders.eof(); orders.skip()) {
            // The search stops at the first row with the order's number.
            if (platform::integerOf(orders.get("ordernum")) == order.whole("ordernum")) {
                orders.replace({{"shipping", Value(kClub2Shipping)}, {"noshpcost", Value(true)}});
                break;
            }
        }
    }

    // Runs with or without the discount, as the purchase type has changed in both cases; a missing
    // type row gives an empty name.
    const auto type = storedRows(session, "customer_purchase_types",
                                 {{"type_num", Value(kClub2PurchaseType)}}, {"purch_type"}, 1);
    session.setMemvar("c_cust_purchase_type",
                      Value(type.empty() ? std::string() : platform::textOf(type[0][0])));
}

int UpdateCatalog(core::Session& session, OrderState& order) {
    const std::string advert = platform::alltrim(order.text("advert"));
    if (advert.empty()) {
        return 0;
    }
    const int64_t catnum = marketing::catalogForSourceKey(session, advert);
    order.set("catnum", Value(catnum));
    const auto& catalogs = session.arrays.catarr;
    // Starting one past the end makes "not found" the default: with 3 rows it is 4, and a match at
    // index 0 gives 1.
    int64_t position = static_cast<int64_t>(catalogs.size()) + 1;
    for (size_t i = 0; i < catalogs.size(); ++i) {
        // The size test guards the read of column 1, so shorter rows are passed over.
        if (catalogs[i].size() >= 2 && platform::integerOf(catalogs[i][1]) == catnum) {
            position = static_cast<int64_t>(i) + 1;
            break;
        }
    }
    order.set("catptr", Value(position));
    return 0;
}

}  // namespace quorvane::order_entry
