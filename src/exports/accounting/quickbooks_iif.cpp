/*
 * Turns a list of orders into the text of a QuickBooks IIF file, built up in one string.
 * `buildQuickBooksIif` sets up a writer that puts out the account list and then either one
 * transaction per order followed by the payments, or a single summed journal entry. Both ways pass
 * each order through `count`, which adds to the caller's totals and collects the payments, so
 * payments can be written only after the loop over the orders has ended. Receivables go out
 * positive, with sales, shipping and tax negated against them.
 */
#include "exports/accounting/quickbooks_iif.h"

#include <set>
#include <string_view>

#include <fmt/format.h>

namespace quorvane::exports {

using platform::Date;
using platform::Decimal;

namespace {

std::string trim(std::string_view text) {
    size_t b = text.find_first_not_of(' ');
    // An empty or all-blank text has no first character to find; without this return, `substr`
    // would be called with `npos` and throw.
    if (b == std::string_view::npos) {
        return {};
    }
    size_t e = text.find_last_not_of(' ');
    return std::string(text.substr(b, e - b + 1));
}

/// Padded on the left to `width`; a wider number is kept whole.
std::string rightIn(size_t width, const std::string& text) {
    // The subtraction is reached only when the text is shorter than the width, so the unsigned
    // difference cannot wrap. "12.50" in a width of 9 gets four blanks in front.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Amounts keep their full precision up to this call, so the journal sums are rounded once, after
// adding, and not order by order.
std::string money(Decimal value) {
    return value.round(2).toString(2);
}

std::string mmddyy(Date date) {
    // An order without the date gets an empty field. Otherwise the year is cut to two digits: 5
    // March 2009 becomes 03/05/09.
    if (date.isEmpty()) {
        return {};
    }
    return fmt::format("{:02}/{:02}/{:02}", date.month(), date.day(), date.year() % 100);
}

// The comma and the blanks are written even when city and state are empty, and the ZIP code goes
// out as stored.
std::string cityLine(const QbAddress& c) {
    return trim(c.city) + ", " + trim(c.state) + "  " + c.zipcode;
}

/// Collects one file row; every value is followed by a tab, line breaks and tabs inside a
/// value become blanks so that a row stays one line.
class Row {
public:
    explicit Row(std::string& out) : m_out(out) {}
    // The line ends when the object is destroyed. For the unnamed `Row(m_out) << ...;` used below
    // that is at the semicolon, so one row is complete before the next begins.
    ~Row() { m_out += "\r\n"; }
    // A copy would add a second line end when it is destroyed, so copying is barred.
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;

    Row& operator<<(std::string_view value) {
        // A position is kept rather than an iterator, because appending may move the string's
        // storage. Cleaning starts here so that the separator tabs of earlier values stay.
        const size_t start = m_out.size();
        m_out += value;
        for (auto ch = m_out.begin() + static_cast<std::ptrdiff_t>(start); ch != m_out.end();
             ++ch) {
            if (*ch == '\r' || *ch == '\n' || *ch == '\t') {
                *ch = ' ';
            }
        }
        m_out += '\t';
        return *this;
    }

private:
    std::string& m_out;
};

// Tabs stand only between the names, so a heading line has no tab at its end, unlike a line
// written through `Row`.
void heading(std::string& out, std::initializer_list<std::string_view> names) {
    bool first = true;
    for (std::string_view n : names) {
        if (!first) {
            out += '\t';
        }
        out += n;
        first = false;
    }
    out += "\r\n";
}

// A payment noted by `count` while the orders are walked. `ordernum` is the order that brought it
// in and becomes the document number of its rows.
struct Payment {
    std::string customer;
    int64_t ordernum = 0;
    Date date;
    Decimal amount;
};

// Serves a single run: row numbers, payments and text gather in its members, and `run` moves the
// text out at the end.
class IifWriter {
public:
    IifWriter(const QbAccounts& accounts, bool detail, Date runDate)
        : m_acc(accounts), m_detail(detail), m_runDate(runDate) {}

    std::string run(const std::vector<QbOrder>& orders, QbRunTotals& totals) {
        accountList();
        if (m_detail) {
            invoices(orders, totals);
            if (!m_payments.empty()) {
                payments();
            }
        } else {
            generalJournal(orders, totals);
        }
        // The list is complete only here, after either branch has sent its orders through `count`.
        totals.payments = static_cast<int64_t>(m_payments.size());
        // A member is not moved out by a plain return, so the explicit move saves copying the
        // whole file text.
        return std::move(m_out);
    }

private:
    // One counter serves TRNS and SPL rows alike, through the invoices and on into the payments.
    // It is raised before use, so the first row is number 1; ENDTRNS rows take no number.
    std::string next() { return std::to_string(++m_number); }

    // Account names are written with their stored padding here and in the transaction rows, so
    // both places show the same text.
    void accountList() {
        heading(m_out, {"!ACCNT", "NAME", "TIMESTAMP", "REFNUM", "ACCNTTYPE", "OBAMOUNT", "DESC",
                        "SCD", "ACCNUM", "EXTRA"});
        const std::pair<const QbAccount*, std::string_view> rows[] = {
            {&m_acc.receivables, "AR"}, {&m_acc.assets, "OCASSET"}, {&m_acc.sales, "INC"},
            {&m_acc.shipping, "INC"},   {&m_acc.tax, "OCLIAB"},     {&m_acc.discount, "EXP"},
        };
        for (const auto& [account, type] : rows) {
            Row(m_out) << "ACCNT" << account->name << ""
                       << "" << type << "" << account->desc << ""
                       << ""
                       << "";
        }
    }

    // The totals are added to and not reset, so a caller who wants the figures of one file passes
    // a fresh object. In the payment test the insert comes last: an order that fails an earlier
    // condition does not claim the payment number. If an unprocessed order and a processed one
    // share payment 7, the processed one carries it. Number 0 is not checked for repeats.
    void count(const QbOrder& o, QbRunTotals& totals) {
        if (totals.count == 0) {
            totals.firstOdr = o.ordernum;
        }
        totals.lastOdr = o.ordernum;
        ++totals.count;
        totals.amount += o.odrTotal;
        // A payment that covers several orders goes out once, with the first of them.
        if (o.odrType != 'R' && o.processed && o.collected > Decimal(0) &&
            (o.paynum == 0 || m_paynums.insert(o.paynum).second)) {
            // The cut at 50 characters can fall just after a blank, which is why `payments` trims
            // the name again.
            std::string name = qbBillToName(o.billTo).substr(0, 50);
            m_payments.push_back({name, o.ordernum, o.paysettldt, o.collected});
        }
    }

    // The three headings fix the column order for the rows that `invoice` writes, so a column
    // added here needs a value at the same place there.
    void invoices(const std::vector<QbOrder>& orders, QbRunTotals& totals) {
        heading(m_out, {"!TRNS",         "TRNSID", "TRNSTYPE", "DATE",     "ACCNT",   "NAME",
                        "CLASS",         "AMOUNT", "DOCNUM",   "MEMO",     "CLEAR",   "TOPRINT",
                        "NAMEISTAXABLE", "ADDR1",  "ADDR2",    "ADDR3",    "ADDR4",   "ADDR5",
                        "DUEDATE",       "TERMS",  "PAID",     "PAYMETH",  "SHIPVIA", "SHIPDATE",
                        "REP",           "FOB",    "PONUM",    "INVTITLE", "INVMEMO", "SADDR1",
                        "SADDR2",        "SADDR3", "SADDR4",   "SADDR5",   "PAYITEM", "YEARTODATE",
                        "WAGEBASE"});
        heading(m_out,
                {"!SPL",    "SPLID",   "TRNSTYPE", "DATE",        "ACCNT",  "NAME",  "CLASS",
                 "AMOUNT",  "DOCNUM",  "MEMO",     "CLEAR",       "QNTY",   "PRICE", "INVITEM",
                 "PAYMETH", "TAXABLE", "VALADJ",   "SERVICEDATE", "OTHER2", "EXTRA"});
        heading(m_out, {"!ENDTRNS"});
        for (const QbOrder& o : orders) {
            invoice(o);
            count(o, totals);
        }
    }

    // Writes the receivable row, its split rows and the closing row. Take a line of 2 at 10.00
    // with 10 percent off, `itTotal` 18.00 and tax 1.44: the rows are 19.44 receivable, -20.00
    // sales, 2.00 discount and -1.44 tax, which add up to zero.
    void invoice(const QbOrder& o) {
        const std::string type = o.odrType == 'R' ? "CREDIT MEMO" : "INVOICE";
        const std::string date = mmddyy(o.odrDate);
        const std::string bill = qbBillToName(o.billTo);
        std::string addr5;
        if (!trim(o.billTo.province).empty()) {
            addr5 = trim(o.billTo.province) + " ";
        }
        addr5 += trim(o.billTo.country);
        std::string s1, s2, s3, s4, s5;
        // Without a ship-to customer the five texts stay empty, but their columns are still
        // written.
        if (o.shipTo.found) {
            s1 = !trim(o.shipTo.company).empty()
                     ? o.shipTo.company
                     : trim(o.shipTo.firstname) + " " + trim(o.shipTo.lastname);
            s2 = trim(o.shipTo.addr);
            s3 = trim(o.shipTo.addr2);
            s4 = cityLine(o.shipTo);
            s5 = trim(o.shipTo.country);
        }
        Row(m_out) << "TRNS" << next() << type << date << m_acc.receivables.name << bill << ""
                   << rightIn(9, money(o.odrTotal)) << rightIn(10, std::to_string(o.ordernum)) << ""
                   << "Y"
                   << "N"
                   << "Y" << bill << trim(o.billTo.addr) << trim(o.billTo.addr2)
                   << cityLine(o.billTo) << addr5 << "" << o.termsdesc << "Y"
                   << "" << o.shipviaName << mmddyy(o.fxshipdate) << o.salesId << ""
                   << ""
                   << ""
                   << "" << s1 << s2 << s3 << s4 << s5;

        // Repeats the type and date of the transaction on each split row, and takes the next row
        // number. Its values follow the SPL heading of `invoices`.
        auto split = [&](const std::string& account, std::string_view name,
                         const std::string& amount, std::string_view memo, const std::string& qnty,
                         const std::string& price, std::string_view invitem,
                         std::string_view taxable, std::string_view extra) {
            Row(m_out) << "SPL" << next() << type << date << account << name << "" << amount << ""
                       << memo << "Y" << qnty << price << invitem << "" << taxable << "N"
                       << ""
                       << "" << extra;
        };
        for (const QbLine& line : o.lines) {
            const Decimal disc = qbLineDiscount(line);
            // Quantities carry the same sign as the sales amount: 3 units sold are written as -3.
            const std::string qnty = std::to_string(-line.quanto);
            const std::string taxable = line.taxable ? "Y" : "N";
            // The discount is added back so that sales show the price before discount; the
            // discount gets a row of its own below.
            split(m_acc.sales.name, "", money(-(line.itTotal + disc)), trim(line.descrip), qnty,
                  money(line.itUnlist), trim(line.item), taxable, "");
            // This tests the stored discount and not the computed amount, so a percentage on a
            // line of zero quantity still gets a row, with 0.00.
            if (!line.discount.isZero()) {
                Decimal unit;
                // Finds the discount per unit: 10 percent of a 25.00 list price is 2.50, and an
                // amount of 6.00 on 3 units is 2.00.
                if (!line.dllrdisc) {
                    unit = line.itUnlist * line.discount / Decimal(100);
                } else if (line.quanto != 0) {
                    unit = line.discount / Decimal(line.quanto);
                } else {
                    // No units to share the amount among: the whole amount is the price.
                    unit = line.discount;
                }
                split(m_acc.discount.name, "", money(disc), "Item Discount", qnty, money(unit),
                      "Item Discount", taxable, "");
            }
        }
        if (!o.odrDisc.isZero()) {
            split(m_acc.discount.name, "", money(o.odrDisc), "Order Discount", "-1", "", "Discount",
                  "Y", "");
        }
        if (!o.shipping.isZero()) {
            split(m_acc.shipping.name, "", money(-o.shipping), "Shipping Charge", "-1",
                  money(o.shipping), "Shipping Charge", "Y", "");
        }
        // Written for each order, even when the tax is zero. The price column holds the rate, so
        // 7.25 appears as "7.250%".
        split(m_acc.tax.name, "State Board of Equalization", money(-o.tax), "", "",
              o.taxrate.round(3).toString(3) + "%", trim(o.taxstate), "N", "AUTOSTAX");
        Row(m_out) << "ENDTRNS";
    }

    // Each payment becomes two rows of equal amount and opposite sign, moving it from receivables
    // to assets. The new headings have fewer columns than those of the invoices, and the rows here
    // follow the new ones.
    void payments() {
        heading(m_out,
                {"!TRNS", "TRNSID", "TRNSTYPE", "DATE", "ACCNT", "NAME", "AMOUNT", "DOCNUM"});
        heading(m_out, {"!SPL", "SPLID", "TRNSTYPE", "DATE", "ACCNT", "NAME", "AMOUNT", "DOCNUM"});
        heading(m_out, {"!ENDTRNS"});
        for (const Payment& p : m_payments) {
            const std::string date = mmddyy(p.date);
            const std::string name = trim(p.customer);
            const std::string doc = rightIn(10, std::to_string(p.ordernum));
            Row(m_out) << "TRNS" << next() << "PAYMENT" << date << m_acc.assets.name << name
                       << rightIn(10, money(p.amount)) << doc;
            Row(m_out) << "SPL" << next() << "PAYMENT" << date << m_acc.receivables.name << name
                       << rightIn(10, money(-p.amount)) << doc;
            Row(m_out) << "ENDTRNS";
        }
    }

    // Adds up all orders and writes one entry, plus a second one if there are payments.
    void generalJournal(const std::vector<QbOrder>& orders, QbRunTotals& totals) {
        Decimal receivables, sales, discount, shipping, tax, paid;
        for (const QbOrder& o : orders) {
            receivables += o.odrTotal;
            for (const QbLine& line : o.lines) {
                const Decimal disc = qbLineDiscount(line);
                sales += line.itTotal + disc;
                if (!line.discount.isZero()) {
                    discount += disc;
                }
            }
            discount += o.odrDisc;
            shipping += o.shipping;
            tax += o.tax;
            count(o, totals);
        }
        // Must follow the loop above, which fills `m_payments` through `count`.
        for (const Payment& p : m_payments) {
            paid += p.amount;
        }
        heading(m_out, {"!TRNS", "TRNSID", "TRNSTYPE", "DATE", "ACCNT", "NAME", "CLASS", "AMOUNT",
                        "DOCNUM", "MEMO"});
        heading(m_out, {"!SPL", "SPLID", "TRNSTYPE", "DATE", "ACCNT", "NAME", "CLASS", "AMOUNT",
                        "DOCNUM", "MEMO"});
        heading(m_out, {"!ENDTRNS"});
        const std::string date = mmddyy(m_runDate);
        auto row = [&](std::string_view kind, const std::string& account,
                       const std::string& amount) {
            Row(m_out) << kind << next() << "GENERAL JOURNAL" << date << account << "DVP"
                       << "" << amount << ""
                       << "";
        };
        row("TRNS", m_acc.receivables.name, rightIn(12, money(receivables)));
        row("SPL", m_acc.sales.name, money(-sales));
        // Percentages can leave fractions of a cent, so the sum is rounded before the test: a rest
        // of 0.004 gives no row.
        if (!discount.round(2).isZero()) {
            row("SPL", m_acc.discount.name, money(discount));
        }
        if (!shipping.isZero()) {
            row("SPL", m_acc.shipping.name, money(-shipping));
        }
        if (!tax.isZero()) {
            row("SPL", m_acc.tax.name, money(-tax));
        }
        Row(m_out) << "ENDTRNS";
        if (!m_payments.empty()) {
            row("TRNS", m_acc.assets.name, rightIn(12, money(paid)));
            row("SPL", m_acc.receivables.name, money(-paid));
            Row(m_out) << "ENDTRNS";
        }
    }

    // Held by reference, so the accounts must outlive the writer.
    const QbAccounts& m_acc;
    bool m_detail;
    Date m_runDate;
    std::string m_out;
    int64_t m_number = 0;
    std::vector<Payment> m_payments;
    // The non-zero payment numbers already taken by an earlier order.
    std::set<int64_t> m_paynums;
};

}  // namespace

// A percentage covers the whole quantity: 10.00 x 3 x 15 / 100 is 4.50. A fixed amount is already
// for the whole line, so it is not multiplied; `invoice` relies on that when it divides by the
// quantity.
Decimal qbLineDiscount(const QbLine& line) {
    if (line.dllrdisc) {
        return line.discount;
    }
    return line.itUnlist * Decimal(line.quanto) * line.discount / Decimal(100);
}

std::string qbBillToName(const QbAddress& customer) {
    std::string company = trim(customer.company);
    if (!company.empty()) {
        return company;
    }
    // The joining blank is there even if a name is missing; with company and both names blank, the
    // result is one blank.
    return trim(customer.firstname) + " " + trim(customer.lastname);
}

std::string buildQuickBooksIif(const QbAccounts& accounts, const std::vector<QbOrder>& orders,
                               bool detail, Date runDate, QbRunTotals* totals) {
    // Takes the counts when the caller passes no totals, so the writer needs no null test.
    QbRunTotals local;
    IifWriter writer(accounts, detail, runDate);
    std::string out = writer.run(orders, totals ? *totals : local);
    return out;
}

}  // namespace quorvane::exports
