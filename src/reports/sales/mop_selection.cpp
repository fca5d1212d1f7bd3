/*
 * Builds SQL text and bound parameters for a report on orders and their payments; nothing here
 * runs a statement. mopSelection walks the work table's fields, picks one expression for each,
 * then adds joins and conditions, using mopNameSql and profitPercentSql for the longer
 * expressions. Placeholders are positional, so parameters must be added in the order the text
 * names them. mopCorrectionSql is meant for afterwards: it works on the filled rows and settles
 * what rounding the shares left over. The aliases are o for the order, p its payment, c the
 * customer, i the line and k its skus row.
 */
#include "reports/sales/mop_selection.h"

#include <set>
#include <utility>

#include "core/work_selections.h"
#include "order_entry/tables.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "reports/frame/report_sql.h"

namespace quorvane::reports::sales {

using platform::Value;

namespace {

// Indexed by the value of MopBasis, so the texts must stay in the enum's order; mopBasisOf
// searches the same texts for the way back.
constexpr std::array<std::string_view, 5> kBasisTexts = {
    "Date Ordered", "Date payment authorized", "Date sent to POS", "Date payment settled",
    "Ship Date"};

/// The fixed names both lists share, by key.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kSharedNames = {{
    {"C", "Check"},
    {"P", "Purchase Order"},
    {"G", "Gift Certificate"},
    {"R", "Credit Card"},
    {"F", "Flooz"},
    {"U", "Customer Accomodation"},
    {"", "None"},
    {"T", "Customer Account"},
}};

// In the Daily form the whole text is cut to kMopNameWidth: the prefix takes 9 characters, the key
// 1, and the 10 left hold the start of the tail, up to "Paym".
constexpr std::string_view kUnknownName = "Unknown: ";
constexpr std::string_view kUnknownDailyTail = "  -   Payment type was not found in table";
constexpr int kMopNameWidth = 20;

/// The payment's columns of the payment form (the order form leaves them blank).
const std::set<std::string, std::less<>> kPaymentColumns = {
    "paycctype", "payapprov", "payprocdt", "paysettlap", "prime_amt", "payothmop", "payothamt"};
/// The line's own columns of a selection of lines.
const std::set<std::string, std::less<>> kLineColumns = {"it_unlist", "quanto", "it_uncost",
                                                         "discount", "item"};

/// The column of the date a basis tests, on the order `o` or its payment `p`.
std::string basisColumn(MopBasis basis) {
    // The `p` columns can be read only where the payment is joined, so Authorized and Settled need
    // `paymentForm` set in the criteria.
    switch (basis) {
        case MopBasis::Authorized:
            return "p.payprocdt";
        case MopBasis::SentToPos:
            return "o.senttopos";
        case MopBasis::Settled:
            return "p.paysettldt";
        case MopBasis::ShipDate:
            return "o.fxshipdate";
        case MopBasis::Ordered:
            break;
    }
    return "o.odr_date";
}

/// True for a field of `orders` (live or archived: the same structure).
bool isOrderField(const std::string& name) {
    // Built on the first call and kept, since mopSelection asks again for field after field.
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> made;
        for (const platform::FieldDef& field : order_entry::ordersFields()) {
            made.insert(field.name);
        }
        return made;
    }();
    return names.contains(name);
}

}  // namespace

std::string_view mopBasisText(MopBasis basis) {
    return kBasisTexts[static_cast<size_t>(basis)];
}

MopBasis mopBasisOf(std::string_view text) {
    // The comparison is exact, so a caption in another case or with trailing blanks ends up as
    // Ordered.
    for (MopBasis basis : kMopBases) {
        if (mopBasisText(basis) == text) {
            return basis;
        }
    }
    return MopBasis::Ordered;
}

bool mopPaymentForm(MopBasis basis, bool accountingFormat) {
    // mopSelection does not call this: it goes by `criteria.paymentForm`, which the caller has to
    // set to match.
    return basis == MopBasis::Authorized || basis == MopBasis::Settled ||
           (basis == MopBasis::ShipDate && accountingFormat);
}

frame::ArchiveVisit mopArchiveVisit(MopBasis basis, int clientCode) {
    return clientCode == 1 && (basis == MopBasis::Authorized || basis == MopBasis::SentToPos)
               ? frame::ArchiveVisit::EveryYear
               : frame::ArchiveVisit::Range;
}

frame::Selection mopSelection(const platform::TableSchema& work,
                              const frame::SelectionSource& source, const MopCriteria& criteria,
                              const platform::Dialect& dialect) {
    // A year without its payments has no rows in the payment form.
    const bool payments = !source.payments.empty();
    const bool paymentForm = criteria.paymentForm;
    // The alias `p` exists in the statement only when this is true. A payment form without a
    // payments table must still give valid SQL, so the expressions below then fall back to blanks,
    // 0 or the order's columns, and the WHERE gets a condition no row meets.
    const bool joined = paymentForm && payments;
    frame::Selection selection;
    std::vector<Value> selectParams;
    const auto blank = [&](const platform::FieldDef& field) {
        return core::blankColumnSql(field, selectParams);
    };
    const auto line = [](std::string_view name) {
        return "i." + platform::sqlIdentifier(name);
    };
    // The order form's payment: the first row of the order's `paynum`, none for 0.
    const std::string orderPayment =
        payments ? "COALESCE((SELECT p.collected FROM " + source.payments +
                       " p WHERE p.paynum = o.paynum AND o.paynum <> 0 ORDER BY p._recno LIMIT "
                       "1), 0)"
                 : std::string("0");
    const std::string collected =
        paymentForm ? (payments ? std::string("p.collected") : std::string("0")) : orderPayment;
    const std::string paymop = joined ? "p.paymop" : "o.mop";
    for (const platform::FieldDef& field : work.fields()) {
        const std::string& name = field.name;
        if (name == frame::kOrdinalColumn) {
            continue;
        }
        std::string sql;
        // The first matching branch wins. The line's columns go ahead of the order's fields, so a
        // name both tables have means the line's value when lines are asked for.
        if (criteria.lines && kLineColumns.contains(name)) {
            sql = line(name);
        } else if (criteria.lines && name == "item_desc") {
            sql = "k." + platform::sqlIdentifier("desc");
        } else if (criteria.lines && name == "profit") {
            // Worked in whole cents: 2 at 10.00 less a discount of 1.00, costing 5.00 each, is
            // 2000 - 100 - 1000 = 900, or 9.00.
            const std::string quantity = line("quanto");
            sql = frame::money(dialect, "(" + frame::cents(dialect, line("it_unlist")) + ") * " +
                                            quantity + " - " +
                                            frame::cents(dialect, line("discount")) + " - (" +
                                            frame::cents(dialect, line("it_uncost")) + ") * " +
                                            quantity);
        } else if (criteria.lines && name == "profit_prc") {
            sql = profitPercentSql(dialect, line("it_unlist"), line("quanto"), line("discount"),
                                   line("it_uncost"));
        } else if (name == "paymop") {
            sql = paymop;
        } else if (name == "paycctype") {
            // Has to stand before the kPaymentColumns branch, which would take the payment's card
            // type under the other bases too.
            sql = criteria.basis != MopBasis::Authorized ? std::string("o.cardtype")
                  : joined                               ? std::string("p.paycctype")
                                                         : blank(field);
        } else if (name == "approval") {
            sql = criteria.settlementApproval && joined ? "p.paysettlap" : "o.approval";
        } else if (name == "mopname") {
            // Binds its keys and names into `selectParams` right here, which keeps them in step
            // with their placeholders in the select list.
            sql = mopNameSql(criteria.names, paymop, criteria.pmtmthds, selectParams);
        } else if (kPaymentColumns.contains(name)) {
            sql = joined ? "p." + name : blank(field);
        } else if (name == "icvsettled_a") {
            sql = paymentForm ? "o.icvsettled" : blank(field);
        } else if (name == "icvsettled_b") {
            sql = joined ? "p.icvsettled" : blank(field);
        } else if (name == "collected") {
            sql = collected;
        } else if (name == "prorat_col") {
            // `mop_paytotal` is in cents already, unlike the other two amounts. An order of 10.00
            // in a payment whose orders total 3000 cents, with 100.00 collected, gets 1000 / 3000
            // x 10000 = 3333.33, so 33.33.
            sql = frame::money(dialect,
                               frame::shareCents(dialect, frame::cents(dialect, "o.odr_total"),
                                                 "o.mop_paytotal",
                                                 frame::cents(dialect, collected)));
        } else if (name == "lastname" || name == "firstname" || name == "company") {
            sql = "c." + name;
        } else if (isOrderField(name)) {
            // Comes after the named cases: a field such as `approval` would otherwise be taken
            // straight from the order.
            sql = "o." + field.column();
        } else {
            sql = blank(field);
        }
        // Name and expression are added together, as the two lists are matched by position.
        selection.columns.push_back(name);
        selection.select += (selection.select.empty() ? "" : ", ") + sql;
    }

    // Each order with the whole of its payment over the live orders, read once.
    std::string from = " FROM (SELECT x.*, CASE WHEN x.paynum = 0 THEN 0 ELSE (SELECT " +
                       frame::sumCents(dialect, "s.odr_total") + " FROM " + criteria.liveOrders +
                       " s WHERE s.paynum = x.paynum) END AS mop_paytotal FROM " + source.orders +
                       " x) o JOIN " + criteria.cust + " c ON c.custnum = o.custnum";
    // An inner join: in the payment form an order without a payment row drops out, while the order
    // form keeps it with 0 collected.
    if (joined) {
        from += " JOIN " + source.payments + " p ON p.paynum = o.paynum";
    }
    if (criteria.lines) {
        from += " JOIN " + source.items + " i ON i.ordernum = o.ordernum JOIN " + criteria.skus +
                " k ON k.item = i.item";
    }
    // Measured before the WHERE text is appended, so it is the offset in `selection.from` at which
    // the joins end.
    selection.joinsEnd = from.size();
    frame::SqlConditions where;
    if (paymentForm && !payments) {
        where.add("1 = 0");
    }
    frame::addLiveOrderTest(where, "o");
    if (criteria.excludeRefunds) {
        where.add("o.odr_type <> ?", {Value("R")});
    }
    // Either mark, the type or the flag, is enough to leave an order out.
    if (criteria.excludeZeroValues) {
        where.add("o.odr_type <> ?", {Value("Z")});
        where.add("o.zerovalue = ?", {Value(false)});
    }
    // Ordered and ShipDate add no flag of their own here.
    if (criteria.basis == MopBasis::Authorized || criteria.basis == MopBasis::SentToPos) {
        where.add("o.processed = ?", {Value(true)});
    } else if (criteria.basis == MopBasis::Settled) {
        where.add("o.settled = ?", {Value(true)});
    }
    // Left out when the payment form has no payments table, as the basis may name a column of `p`,
    // which is not joined then.
    if (!paymentForm || payments) {
        frame::addDateTest(where, basisColumn(criteria.basis), source.begdate, source.enddate);
    }
    if (criteria.lines) {
        where.add("i.it_status <> ?", {Value("N")});
        where.add("i.it_status <> ?", {Value("D")});
    }
    frame::addSalesIdTest(where, dialect, "o.sales_id", criteria.salesId);
    frame::addSourceKeyTest(where, "o.advert", criteria.allskeys, criteria.useditem);
    selection.from = from + where.where();
    // The select list stands before the WHERE in the statement, so its parameters go first; the
    // joins between them bind none.
    selection.params = std::move(selectParams);
    selection.params.insert(selection.params.end(), where.params().begin(), where.params().end());
    selection.order = criteria.lines ? "o._recno, i._recno" : "o._recno";
    // With lines, the lines of one order share its `_recno`, so it cannot number the rows.
    if (!criteria.lines) {
        selection.ordinal = "o._recno";
    }
    return selection;
}

// A CASE of nine fixed keys, the first match winning, with an ELSE for other keys. It appends 20
// parameters for Daily (nine pairs of key and name, the unknown prefix and its tail) and 19 for
// Profit. `key` and `pmtmthds` go into the text as they are, so they must be SQL, never data.
std::string mopNameSql(MopNames names, std::string_view key, std::string_view pmtmthds,
                       std::vector<Value>& params) {
    const std::string k(key);
    std::string sql = "CASE";
    const auto when = [&](std::string_view code, std::string_view name) {
        sql += " WHEN " + k + " = ? THEN ?";
        params.emplace_back(std::string(code));
        params.emplace_back(std::string(name));
    };
    // Under Daily an "M" goes on to the `pmtmthds` lookup; under Profit an "O" comes out as
    // "Unknown: O".
    when(names == MopNames::Daily ? "O" : "M", "Money Order");
    for (const auto& [code, name] : kSharedNames) {
        when(code, name);
    }
    const std::string width = std::to_string(kMopNameWidth);
    if (names == MopNames::Daily) {
        // Any other key: its `pmtmthds` name, else the unknown text cut to the column.
        sql += " ELSE COALESCE((SELECT SUBSTR(m.pmtmethod, 1, " + width + ") FROM " +
               std::string(pmtmthds) + " m WHERE m.methodkey = " + k +
               " ORDER BY m._recno LIMIT 1), SUBSTR(? || " + k + " || ?, 1, " + width + ")) END";
        // Prefix before tail, as their placeholders stand around the key. The COALESCE gets to
        // them when no row has the key or its `pmtmethod` is null.
        params.emplace_back(std::string(kUnknownName));
        params.emplace_back(std::string(kUnknownDailyTail));
    } else {
        sql += " ELSE SUBSTR(? || " + k + ", 1, " + width + ") END";
        params.emplace_back(std::string(kUnknownName));
    }
    return sql;
}

std::string profitPercentSql(const platform::Dialect& dialect, std::string_view unlist,
                             std::string_view quanto, std::string_view discount,
                             std::string_view uncost) {
    const std::string q(quanto);
    const std::string gross = "(" + frame::cents(dialect, unlist) + " * " + q + " - " +
                              frame::cents(dialect, discount) + ")";
    const std::string cost = "(" + frame::cents(dialect, uncost) + " * " + q + ")";
    // A zero gross would divide by zero, and a zero cost gives 0 rather than 100. The factor 10000
    // makes hundredths of a percent: gross 1900 and cost 1000 give 10000 x 900 / 1900 = 4736.84,
    // rounded to 4737, so 47.37.
    return "CASE WHEN " + gross + " <> 0 AND " + cost + " <> 0 THEN " +
           frame::money(dialect, frame::roundedQuotient(
                                     dialect, "10000 * (" + gross + " - " + cost + ")", gross)) +
           " ELSE 0 END";
}

std::string mopCorrectionSql(const platform::Dialect& dialect, std::string_view rows,
                             std::string_view storedOrder) {
    const std::string t(rows);
    const std::string n(frame::kOrdinalColumn);
    // Decides only which row of a `paynum` ranks first; the row to update is still found by its
    // ordinal.
    const std::string stored = storedOrder.empty() ? "w." + n : std::string(storedOrder);
    const std::string window = " OVER (PARTITION BY w.paynum)";
    // Three shares of 33.33 against 100.00 collected leave a `fix` of 10000 - 9999 = 1, so the
    // first row becomes 33.34. The sum covers the rows in the table, so the part of an order the
    // selection left out lands on that first row as well. A `paynum` in balance has a `fix` of 0
    // and is not touched, so a second run changes nothing. The cast keeps `fix` an integer where a
    // database widens SUM.
    return "UPDATE " + t + " AS t SET prorat_col = " +
           frame::money(dialect, frame::cents(dialect, "t.prorat_col") + " + f.fix") +
           " FROM (SELECT g.ord AS ord, g.fix AS fix FROM (SELECT w." + n +
           " AS ord, ROW_NUMBER() OVER (PARTITION BY w.paynum ORDER BY " + stored +
           ") AS rn, MAX(" + frame::cents(dialect, "w.collected") + ")" + window + " - CAST(SUM(" +
           frame::cents(dialect, "w.prorat_col") + ")" + window + " AS BIGINT) AS fix FROM " + t +
           " w) g WHERE g.rn = 1 AND g.fix <> 0) f WHERE t." + n + " = f.ord";
}

}  // namespace quorvane::reports::sales
