/*
 * Sorts stored orders into status buckets and fills a table with one row for each bucket an order
 * meets. planBuckets writes one SELECT per chosen bucket, with the rule from bucketRule and the
 * values for its placeholders; fillStatusBuckets runs them, works out the days in line and appends
 * the rows. All queries share one select list, followed by computed columns that are read by
 * position, so the writing and reading sides must change together. Values are bound by position as
 * well, so they must be added in the order their placeholders appear. The setup screen collects
 * the choices, fills the review table and opens the review if there are rows.
 */
#include "order_dialogs/status_buckets.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/table_grid.h"
#include "core/work_selections.h"
#include "order_dialogs/quick_review.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::order_dialogs {

using platform::Date;
using platform::Value;

namespace {

// Serves as the layout name and as the name the area is opened and closed under.
constexpr std::string_view kReviewOrders = "order_review_orders_temp";
// The widest days in line `timeinline` (four digits) holds.
constexpr int64_t kMostDays = 9999;
// With its minus sign this fills the same four characters.
constexpr int64_t kFewestDays = -999;
constexpr size_t kFullnameWidth = 14;

// `key` goes into a row's `sort` field and `text` into its `category`.
struct BucketInfo {
    std::string_view key;
    std::string_view text;
    std::string_view caption;  // the setup screen's check box
};

// Indexed by the value of Bucket, so the entries must stand in the order of its enumerators. Keys
// are text, not numbers: compared as text, "10" and "11" fall between "1" and "2", and "91"
// directly follows "9".
constexpr std::array<BucketInfo, kBucketCount> kInfo = {{
    {"1", "On Hold", "On Hold"},
    {"2", "Backordered", "Backordered"},
    {"3", "Canceled", "Canceled"},
    {"4", "Waiting for Payment Processing", "Waiting for Payment Processing"},
    {"5", "Credit Card Declined", "Credit card declined"},
    {"6", "Waiting for picking tickets to be printed (processed)",
     "Waiting for picking tickets to be printed (authorized)"},
    {"7", "Waiting for packing slip to be printed (been picked)",
     "Waiting for packing slip to be printed"},
    {"8", "Waiting for shipment (PS Printed)", "Waiting for shipment (PS Printed)"},
    {"9", "Waiting to be sent to the POS (shipped)", "Waiting to be sent to the POS (shipped)"},
    {"91", "Completed", "Completed"},
    {"10", "Pending or Problem Order", "Pending/Problem Holds"},
    {"11", "Shipped - Waiting for Settlement", "Shipped - Waiting for Setllement"},
}};

const BucketInfo& info(Bucket bucket) {
    return kInfo[static_cast<size_t>(bucket)];
}

/// The date a bucket's days in line count from.
enum class Reference { OrderDate, PaymentProcessed, PickTicketPrinted, ShipDate, SentToPos };

// The two targets differ in two buckets. With `packedSlips` the report counts orders waiting for a
// packing slip from the printed pick ticket instead of the payment, and it counts unsettled orders
// from the ship date instead of the order date.
Reference referenceOf(Bucket bucket, const BucketRules& rules) {
    const bool report = rules.target == BucketTarget::StatusReport;
    switch (bucket) {
        case Bucket::WaitingPickTicket:
            return Reference::PaymentProcessed;
        case Bucket::WaitingPackSlip:
            return report && rules.packedSlips ? Reference::PickTicketPrinted
                                               : Reference::PaymentProcessed;
        case Bucket::WaitingShipment:
            return Reference::PickTicketPrinted;
        case Bucket::WaitingPos:
            return Reference::ShipDate;
        case Bucket::Completed:
            return Reference::SentToPos;
        case Bucket::NotSettled:
            return report ? Reference::ShipDate : Reference::OrderDate;
        default:
            return Reference::OrderDate;
    }
}

/// The customer's columns a target takes from `cust`.
bool fromCustomer(BucketTarget target, std::string_view field) {
    // Names outside these lists are looked up in `orders`, even if `cust` has a column of that
    // name too.
    static constexpr std::array<std::string_view, 9> kReview = {
        "firstname", "lastname", "company", "addr", "addr2", "city", "state", "phone", "zipcode"};
    static constexpr std::array<std::string_view, 3> kReport = {"active", "firstname", "lastname"};
    if (target == BucketTarget::QuickReview) {
        return std::find(kReview.begin(), kReview.end(), field) != kReview.end();
    }
    return std::find(kReport.begin(), kReport.end(), field) != kReport.end();
}

/// The conditions joined by AND, in the order given: a braced list is evaluated in order, so
/// the values the conditions bind line up with their placeholders.
std::string all(std::initializer_list<std::string> conditions) {
    // No parentheses are added, so a condition with an OR inside must bring its own, as `shipped`
    // does. Two conditions "a = ?" and "b = ?" give "a = ? AND b = ?".
    std::string joined;
    for (const std::string& condition : conditions) {
        joined += (joined.empty() ? "" : " AND ") + condition;
    }
    return joined;
}

/// The SQL condition of one bucket (the order as `o`), its values appended to `params`.
class RuleWriter {
public:
    // Holds the caller's vector by reference. Each method that writes a `?` appends its value
    // during the call, so the calls must run in the order their text is joined. Two such calls as
    // operands of one `+` would have no fixed order.
    RuleWriter(const platform::Table& orders, Date today, std::vector<Value>& params)
        : m_orders(orders), m_today(today), m_params(params) {}

    std::string col(std::string_view field) const { return core::columnOf(m_orders, "o", field); }
    std::string is(std::string_view field, bool value) {
        m_params.emplace_back(value);
        return col(field) + " = ?";
    }
    // The empty text is a literal and binds nothing, unlike the empty dates and stamps below,
    // which each add a value.
    std::string emptyText(std::string_view field) { return col(field) + " = ''"; }
    std::string setText(std::string_view field) { return col(field) + " <> ''"; }
    std::string emptyDate(std::string_view field) {
        m_params.emplace_back(Date());
        return col(field) + " = ?";
    }
    std::string setDate(std::string_view field) {
        m_params.emplace_back(Date());
        return col(field) + " <> ?";
    }
    // For columns that hold a date with a time; the empty value bound must be of that kind, not a
    // plain Date.
    std::string emptyStamp(std::string_view field) {
        m_params.emplace_back(platform::DateTime());
        return col(field) + " = ?";
    }
    std::string setStamp(std::string_view field) {
        m_params.emplace_back(platform::DateTime());
        return col(field) + " <> ?";
    }
    std::string notType() {
        m_params.emplace_back(std::string("R"));
        m_params.emplace_back(std::string("E"));
        return col("odr_type") + " NOT IN (?, ?)";
    }
    std::string typeIs(const char* type) { return textIs("odr_type", type); }
    std::string statusIs(const char* status) { return textIs("odr_status", status); }
    std::string mopIs(const char* mop) { return textIs("mop", mop); }
    std::string textIs(std::string_view field, const char* value) {
        m_params.emplace_back(std::string(value));
        return col(field) + " = ?";
    }
    std::string notStatus() {
        m_params.emplace_back(std::string("D"));
        m_params.emplace_back(std::string("E"));
        return col("odr_status") + " NOT IN (?, ?)";
    }
    /// Not completed, historical or pending; neither a refund nor empty; neither cancelled
    /// nor empty in status.
    std::string open() {
        // Binds seven values: false three times, then "R", "E", "D", "E". A rule that starts with
        // this has those seven ahead of its own.
        return all({is("completed", false), is("historical", false), is("pending", false),
                    notType(), notStatus()});
    }
    // The exact counterpart of `holdPassed`: an order held until 10 March is on hold through 9
    // March and counts as released on the 10th.
    std::string heldAfterToday() {
        m_params.emplace_back(m_today);
        return col("holduntil") + " > ?";
    }
    // The empty date sorts below every date, so an empty hold date has passed as well.
    std::string holdPassed() {
        m_params.emplace_back(m_today);
        return col("holduntil") + " <= ?";
    }
    // The parentheses matter because callers put NOT in front; without them NOT would apply to the
    // type test alone.
    std::string unreleasedBackOrder() {
        return "(" + all({typeIs("B"), is("released", false)}) + ")";
    }
    std::string shipped() {
        // A tracking number or a ship date is enough. The parentheses keep the OR from splitting
        // the AND chain it is joined into, and `notShipped` requires both to be empty.
        const std::string track = setText("shiptrack");
        return "(" + track + " OR " + setDate("fxshipdate") + ")";
    }
    std::string notShipped() { return all({emptyText("shiptrack"), emptyDate("fxshipdate")}); }
    // Asks only whether a payment row with the order's payment number exists, not what it holds.
    // It binds no value, so it can stand first in a rule without shifting the others.
    std::string paid(const std::string& payments) {
        return "EXISTS (SELECT 1 FROM " + payments + " p WHERE p.paynum = " + col("paynum") + ")";
    }

private:
    const platform::Table& m_orders;
    Date m_today;
    std::vector<Value>& m_params;
};

// Returns the WHERE condition and adds its values to the writer's vector. Rules are not mutually
// exclusive: a shipped, processed order neither settled nor sent to the point of sale can meet
// both WaitingPos and NotSettled, and then gets a row in each.
std::string bucketRule(Bucket bucket, const BucketRules& rules, RuleWriter& w,
                       const std::string& payments) {
    const bool report = rules.target == BucketTarget::StatusReport;
    switch (bucket) {
        case Bucket::OnHold:
            // Back orders not yet released are kept out even with a future hold date; the
            // Backordered rule is the one that looks for them.
            return all({w.open(), "NOT " + w.unreleasedBackOrder(), w.heldAfterToday()});
        case Bucket::Backordered:
            return all(
                {w.open(), w.typeIs("B"), w.is("processed", false), w.is("released", false)});
        case Bucket::Canceled:
            return all({w.statusIs("D"), w.is("completed", false), w.is("historical", false),
                        w.is("pending", false), w.notType()});
        case Bucket::WaitingPayment:
            // `approval` must be empty here and filled in the Declined rule, so no order can be in
            // both.
            return all({w.open(), "NOT " + w.unreleasedBackOrder(), w.holdPassed(),
                        w.is("processed", false), w.emptyText("approval"), w.emptyDate("psprtdate"),
                        w.emptyDate("senttopos"), w.notShipped()});
        case Bucket::Declined:
            return all({w.open(), w.holdPassed(), w.is("processed", false), w.mopIs("R"),
                        w.setText("approval"), w.emptyDate("psprtdate"), w.emptyDate("senttopos"),
                        w.notShipped()});
        case Bucket::WaitingPickTicket:
            // This rule and the next two follow a processed order by its printing: no pick ticket
            // date, then a pick ticket date without a packing slip stamp, then both. Printing the
            // pick ticket therefore moves the order from the first to the second.
            return all({w.paid(payments), w.open(), w.holdPassed(), w.is("processed", true),
                        w.emptyDate("psprtdate"), w.emptyDate("senttopos"), w.notShipped()});
        case Bucket::WaitingPackSlip:
            return all({w.paid(payments), w.open(), w.holdPassed(), w.is("processed", true),
                        w.emptyStamp("packslpdt"), w.setDate("psprtdate"), w.emptyDate("senttopos"),
                        w.notShipped()});
        case Bucket::WaitingShipment:
            return all({w.paid(payments), w.open(), w.holdPassed(), w.is("processed", true),
                        w.setStamp("packslpdt"), w.setDate("psprtdate"), w.notShipped()});
        case Bucket::WaitingPos:
            // The export number is compared with a literal 0, so no value is bound between the
            // empty date and those of `shipped`.
            return all({w.paid(payments), w.open(), w.holdPassed(), w.is("processed", true),
                        w.emptyDate("senttopos"), w.col("posexpnum") + " = 0", w.shipped()});
        case Bucket::Completed:
            // The report takes a narrower set: the order must also be processed, sent, shipped,
            // and neither historical nor pending. The review takes historical ones too.
            if (report) {
                return all({w.paid(payments), w.is("completed", true), w.holdPassed(), w.notType(),
                            w.notStatus(), w.is("processed", true), w.setDate("senttopos"),
                            w.shipped(), w.is("historical", false), w.is("pending", false)});
            }
            return all({w.paid(payments), w.is("completed", true), w.holdPassed(), w.notType(),
                        w.notStatus()});
        case Bucket::Pending:
            // The hold date plays no part: a pending order is listed whatever its date. Rules
            // built on `open` leave pending orders out.
            return all({w.is("pending", true), w.is("completed", false), w.is("historical", false),
                        w.notType(), w.notStatus()});
        case Bucket::NotSettled:
            // The report leaves out pending orders; the review does not, so there a shipped
            // pending order can also show under Pending.
            if (report) {
                return all({w.is("completed", false), w.is("historical", false), w.notType(),
                            w.notStatus(), w.shipped(), w.is("processed", true),
                            w.is("settled", false), w.is("pending", false)});
            }
            return all({w.is("completed", false), w.is("historical", false), w.notType(),
                        w.notStatus(), w.shipped(), w.is("processed", true),
                        w.is("settled", false)});
    }
    // Reached for a value outside the enumeration. It keeps the SQL valid and matches no order.
    return "1 = 0";
}

/// Where a selected column goes in the target row.
struct ColumnSink {
    // The field's index in the target row.
    int target = -1;
    platform::ValueKind kind = platform::ValueKind::Text;
    int decimals = 0;
};

/// The select list of every bucket's query, and where each column lands.
struct BucketSelect {
    // `list` and `sinks` grow together: the n-th expression in the list is read into the n-th
    // sink.
    std::string list;
    std::vector<ColumnSink> sinks;
    // Positions of the computed columns after the sinks.
    int orderDate = -1;
    int reference = -1;
    int shiptrack = -1;
    int payprocdt = -1;
    int firstname = -1;
    int lastname = -1;
};

BucketSelect bucketSelect(const platform::Table& orders, const platform::Table& cust,
                          const platform::TableSchema& target, BucketTarget kind) {
    BucketSelect select;
    const auto add = [&](const std::string& expression, int index, const platform::FieldDef& f) {
        select.list += (select.list.empty() ? "" : ", ") + expression;
        select.sinks.push_back({index, f.kind(), f.decimals});
    };
    const std::vector<platform::FieldDef>& fields = target.fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const platform::FieldDef& field = fields[i];
        // Card columns are not selected, so they stay blank in the target even if its layout has
        // them. `payprocdt` belongs to no order column here; it is added as a computed column for
        // the buckets that carry it.
        if (isCardColumn(field.name) || field.name == "payprocdt") {
            continue;
        }
        // The customer is tried first, then the order. A target field found in neither, such as
        // `category`, is not selected and keeps its blank value until fillStatusBuckets sets it.
        if (fromCustomer(kind, field.name) && cust.schema().field(field.name) != nullptr) {
            add(core::columnOf(cust, "c", field.name), static_cast<int>(i), field);
        } else if (orders.schema().field(field.name) != nullptr) {
            add(core::columnOf(orders, "o", field.name), static_cast<int>(i), field);
        }
    }
    return select;
}

/// The reference date's SQL for a bucket (the payment's processed date through `?` twice:
/// the empty date when there is none).
std::string referenceSql(Reference reference, const RuleWriter& w, const std::string& payments) {
    // Writes one `?` for PaymentProcessed and none for the other references; the caller binds an
    // empty date each time it uses that case. MAX takes the latest of several payments, and gives
    // NULL when there is none, which COALESCE turns into the bound date.
    switch (reference) {
        case Reference::PaymentProcessed:
            return "COALESCE((SELECT MAX(p.payprocdt) FROM " + payments +
                   " p WHERE p.paynum = " + w.col("paynum") + "), ?)";
        case Reference::PickTicketPrinted:
            return w.col("psprtdate");
        case Reference::ShipDate:
            return w.col("fxshipdate");
        case Reference::SentToPos:
            return w.col("senttopos");
        case Reference::OrderDate:
            break;
    }
    return w.col("odr_date");
}

std::string fullname(const Value& first, const Value& last) {
    // "Ann" and "Lee" give "Ann Lee" followed by seven blanks.
    return platform::padRight(
        platform::alltrim(platform::textOf(first)) + " " + platform::textOf(last), kFullnameWidth);
}

}  // namespace

std::string_view bucketKey(Bucket bucket) {
    return info(bucket).key;
}

std::string_view bucketText(Bucket bucket) {
    return info(bucket).text;
}

std::string_view setupCaption(Bucket bucket) {
    return info(bucket).caption;
}

BucketChoices BucketChoices::reviewDefaults() {
    BucketChoices choices;
    // On hold, canceled, completed and unsettled orders are not switched on here; the operator has
    // to choose them.
    for (Bucket bucket :
         {Bucket::Backordered, Bucket::WaitingPayment, Bucket::Declined, Bucket::WaitingPickTicket,
          Bucket::WaitingPackSlip, Bucket::WaitingShipment, Bucket::WaitingPos, Bucket::Pending}) {
        choices.set(bucket, true);
    }
    return choices;
}

bool isCardColumn(std::string_view field) {
    // bucketSelect asks this for every target field, so a name accepted here is kept out of all
    // bucket queries. The two names spelled out are compared in lower case.
    return field == "cardnum" || field == "cvv2" || core::isSafeFormColumn(field);
}

// A reference 7 days ago gives 7. With no reference and an order date 10 days ago it gives 10, and
// a reference 3 days ahead gives -3.
int64_t daysInLine(Date today, Date reference, Date orderDate) {
    // An empty reference date (a payment never processed, an order never sent to the
    // point-of-sale system) counts from the order date, so the row still fits and sorts.
    const Date from = reference.isEmpty() ? orderDate : reference;
    // With neither date there is nothing to count from.
    if (from.isEmpty()) {
        return 0;
    }
    // A span of 20000 days is stored as 9999, since the field has room for four characters.
    return std::clamp(today.dayNumber() - from.dayNumber(), kFewestDays, kMostDays);
}

namespace {

/// The queries of a build and where their columns land.
struct BucketPlan {
    // One select list for all queries, so a column has the same position whichever bucket is read.
    BucketSelect select;
    std::vector<BucketQuery> queries;
};

// Decides whether a query has a fourth computed column. planBuckets uses it to write the column
// and fillStatusBuckets to read it, so both must ask here rather than test the bucket themselves.
bool carriesPayment(Bucket bucket, const BucketRules& rules) {
    // The report carries the payment's processed date in the buckets that need payment.
    return rules.target == BucketTarget::StatusReport &&
           (bucket == Bucket::WaitingPickTicket || bucket == Bucket::WaitingPackSlip ||
            bucket == Bucket::WaitingShipment || bucket == Bucket::WaitingPos ||
            bucket == Bucket::Completed);
}

BucketPlan planBuckets(core::Session& session, const platform::TableSchema& schema,
                       const BucketChoices& choices, const BucketRules& rules) {
    platform::Table& orders = core::storedTable(session, "orders");
    platform::Table& cust = core::storedTable(session, "cust");
    const std::string payments = core::sqlSource(core::storedTable(session, "payments"));
    const Date today = session.clock().today();
    BucketPlan plan{bucketSelect(orders, cust, schema, rules.target), {}};

    // An inner join: an order whose customer number has no row in `cust` appears in no bucket.
    const std::string from =
        " FROM " + core::sqlSource(orders) + " o JOIN " + core::sqlSource(cust) + " c ON " +
        core::columnOf(cust, "c", "custnum") + " = " + core::columnOf(orders, "o", "custnum");
    std::string setSkus;
    if (rules.setsOnly) {
        const platform::Table& items = core::storedTable(session, "items");
        const platform::Table& skus = core::storedTable(session, "skus");
        const platform::Table& skumast = core::storedTable(session, "skumast");
        // EXISTS keeps an order to one row however many of its items belong to a set. The text
        // holds one `?`, bound separately for each query that uses it.
        setSkus = " AND EXISTS (SELECT 1 FROM " + core::sqlSource(items) + " i JOIN " +
                  core::sqlSource(skus) + " s ON " + core::columnOf(skus, "s", "item") + " = " +
                  core::columnOf(items, "i", "item") + " JOIN " + core::sqlSource(skumast) +
                  " m ON " + core::columnOf(skumast, "m", "sku") + " = " +
                  core::columnOf(skus, "s", "sku") + " WHERE " +
                  core::columnOf(items, "i", "ordernum") + " = " +
                  core::columnOf(orders, "o", "ordernum") + " AND " +
                  core::columnOf(skumast, "m", "setsku") + " = ?)";
    }
    for (Bucket bucket : kBuckets) {
        if (!choices.takes(bucket)) {
            continue;
        }
        BucketQuery query{bucket, {}, {}};
        // The writer adds straight into the query's own vector, so `query` must not be moved until
        // all conditions are written.
        std::vector<Value>& params = query.params;
        RuleWriter w(orders, today, params);
        const Reference reference = referenceOf(bucket, rules);
        // After the shared list come the order date, the reference date and the tracking number,
        // then the payment date where it is carried. fillStatusBuckets reads them at offsets 0, 1,
        // 2 and 3 from the end of the list.
        std::string sql = "SELECT " + plan.select.list + ", " + w.col("odr_date") + ", " +
                          referenceSql(reference, w, payments) + ", " + w.col("shiptrack");
        // Placeholders in the select list come before those in WHERE, so their values go in before
        // bucketRule runs. For WaitingPickTicket in the report, two empty dates lead the vector:
        // one for the reference and one for the payment column.
        if (reference == Reference::PaymentProcessed) {
            params.emplace_back(Date());
        }
        if (carriesPayment(bucket, rules)) {
            sql += ", " + referenceSql(Reference::PaymentProcessed, w, payments);
            params.emplace_back(Date());
        }
        sql += from + " WHERE ";
        sql += bucketRule(bucket, rules, w, payments);
        // With 30, orders dated 30 or more days ago remain; 0 sets no limit. An order without a
        // date passes as well, as the empty date sorts lowest.
        if (choices.daysAged > 0) {
            params.emplace_back(today.addDays(-choices.daysAged));
            sql += " AND " + w.col("odr_date") + " <= ?";
        }
        if (rules.setsOnly) {
            sql += setSkus;
            params.emplace_back(true);
        }
        sql += " ORDER BY " + w.col("ordernum");
        query.sql = std::move(sql);
        plan.queries.push_back(std::move(query));
    }
    return plan;
}

}  // namespace

std::vector<BucketQuery> statusBucketQueries(core::Session& session,
                                             const platform::TableSchema& target,
                                             const BucketChoices& choices,
                                             const BucketRules& rules) {
    // Builds the same queries that fillStatusBuckets runs for these arguments, without running
    // them.
    return planBuckets(session, target, choices, rules).queries;
}

// Adds to the target without emptying it, and returns the number of rows added by this call. The
// target must have `category`, `sort`, `timeinline` and `count`, which are set unchecked;
// `payprocdt` and `fullname` may be absent, but a layout with `fullname` also needs both name
// fields.
int64_t fillStatusBuckets(core::Session& session, platform::Table& target,
                          const BucketChoices& choices, const BucketRules& rules) {
    const platform::TableSchema& schema = target.schema();
    const Date today = session.clock().today();
    const bool report = rules.target == BucketTarget::StatusReport;
    const BucketPlan plan = planBuckets(session, schema, choices, rules);
    const BucketSelect& select = plan.select;
    const int category = schema.fieldIndex("category");
    const int sort = schema.fieldIndex("sort");
    const int timeinline = schema.fieldIndex("timeinline");
    const int count = schema.fieldIndex("count");
    const int payprocdt = schema.fieldIndex("payprocdt");
    const int fullnameAt = schema.fieldIndex("fullname");
    const int firstnameAt = schema.fieldIndex("firstname");
    const int lastnameAt = schema.fieldIndex("lastname");
    const int columns = static_cast<int>(select.sinks.size());

    // Each row starts as a copy of one blank record, cheaper than a record made anew.
    const platform::Record blank(schema);
    std::vector<platform::Record> rows;
    platform::Connection& connection = core::storedTable(session, "orders").database().connection();
    for (const BucketQuery& query : plan.queries) {
        const Bucket bucket = query.bucket;
        const bool payment = carriesPayment(bucket, rules);
        // The statement belongs to the connection and is used by reference. Dates and flags are
        // bound rather than written into the SQL, so the text does not change from one day to the
        // next.
        platform::Statement& statement = connection.cached(query.sql);
        // Every row is kept for the append, so the engine may hand the result over whole.
        statement.setResultBound(std::numeric_limits<int>::max());
        statement.bindAll(query.params);
        const Value key{std::string(bucketKey(bucket))};
        const Value text{std::string(
            report && bucket == Bucket::WaitingPackSlip && rules.packedSlips ? kPackedSlipBucketText
                                                                             : bucketText(bucket))};
        while (statement.step()) {
            const Date orderDate = statement.column(columns, platform::ValueKind::Date).date();
            const Date referenceDate =
                statement.column(columns + 1, platform::ValueKind::Date).date();
            int64_t days = daysInLine(today, referenceDate, orderDate);
            // An order can be in this bucket on its tracking number alone. Without a ship date
            // daysInLine would count from the order date, so an order placed 40 days ago would
            // show 40; it is shown as 0 instead.
            if (bucket == Bucket::WaitingPos && referenceDate.isEmpty() &&
                !platform::rtrim(statement.columnText(columns + 2)).empty()) {
                days = 0;
            }
            // Tested here and not in the SQL because the days depend on the fallback date, the
            // limits and the zero set just above. A limit of 0 keeps every row.
            if (choices.daysInQueue > 0 && days < choices.daysInQueue) {
                continue;
            }
            platform::Record row = blank;
            for (int c = 0; c < columns; ++c) {
                const ColumnSink& sink = select.sinks[static_cast<size_t>(c)];
                row.setAt(sink.target, statement.column(c, sink.kind, sink.decimals));
            }
            row.setAt(category, text);
            row.setAt(sort, key);
            row.setAt(timeinline, Value(days));
            row.setAt(count, Value(1));
            // The fourth computed column exists only in queries for which carriesPayment holds;
            // reading it in others would go past the last column.
            if (payment && payprocdt >= 0) {
                row.setAt(payprocdt, statement.column(columns + 3, platform::ValueKind::Date));
            }
            // Must follow the loop over the sinks, since it reads the first and last name already
            // placed in the row.
            if (fullnameAt >= 0) {
                row.setAt(fullnameAt, Value(fullname(row.at(firstnameAt), row.at(lastnameAt))));
            }
            rows.push_back(std::move(row));
        }
        // Done with this result; the reset frees the statement to be bound and run again.
        statement.reset();
    }
    // Rows from all buckets go in with one append, after the last query. The target is then put in
    // `sorttime` order and stands on its first row for the caller.
    target.appendAll(rows);
    (void)target.setOrder("sorttime");
    target.goTop();
    return static_cast<int64_t>(rows.size());
}

// Closes the area left by an earlier review first, so each call starts from an empty table under
// the same name.
platform::Table& openReviewOrders(core::Session& session) {
    (void)session.closeArea(kReviewOrders);
    platform::Store& store = session.store();
    // Filled whole with every bucket's rows, then read in the review's order and by the
    // order number: only those two tags keep an index.
    return session.addArea(
        platform::WorkTable::createIndexing(store.work(), store.registry().layout(kReviewOrders),
                                            {"sorttime", "ordernum"}, std::string(kReviewOrders)));
}

bool create_temp_orders_table(core::Session& session, const BucketChoices& choices) {
    int64_t rows = 0;
    {
        // The inner block ends the wait notice before a message can be shown below.
        platform::WaitNotice wait(session.ui(), std::string(kLoadingDataText));
        rows = fillStatusBuckets(session, openReviewOrders(session), choices, {});
    }
    if (rows == 0) {
        session.ui().message(std::string(kNoMatchingDataText));
        // False tells the caller not to open the review; the empty table stays open until the next
        // call replaces it.
        return false;
    }
    return true;
}

// --- the setup screen -----------------------------------------------------------------------

OrderQuickReviewSetup::OrderQuickReviewSetup(core::Session& session)
    : m_session(session), m_choices(BucketChoices::reviewDefaults()) {}

void OrderQuickReviewSetup::setDaysaged(int64_t days) {
    // A negative entry becomes 0, which planBuckets takes as no age limit.
    m_choices.daysAged = std::max<int64_t>(days, 0);
}

void OrderQuickReviewSetup::setDaysinqueue(int64_t days) {
    // Likewise 0 here turns off the days-in-line limit in fillStatusBuckets.
    m_choices.daysInQueue = std::max<int64_t>(days, 0);
}

void OrderQuickReviewSetup::review() {
    guarded([this] {
        // The table is filled before the review opens. With no matching orders the operator has
        // already had a message and stays on the setup screen, where the choices are still held in
        // `m_choices`.
        if (create_temp_orders_table(m_session, m_choices)) {
            order_quick_review(m_session, kReviewMode);
        }
    });
}

void order_quick_review_setup(core::Session& session) {
    // A new model each time, so the screen opens with the default buckets and not the choices made
    // last time.
    OrderQuickReviewSetup setup(session);
    session.screens().show(setup);
}

}  // namespace quorvane::order_dialogs
