/*
 * Breaks an order into debit and credit postings under named ledger lines, then turns them into
 * report detail rows or a summary journal. The postings of glPostOrder go either to glDetail,
 * whose rows glFindDifferences checks order by order, or to GlTotals::add, whose sums glSummary
 * reads back by tagline, side and sale or refund. Both routes find accounts through the prefix
 * match of glLookup. The tagline text is the only link between the steps, so a spelling changed in
 * glPostOrder must change in glSummary too. Inventory adjustments have to be in the totals before
 * glSummary runs, since it reads them once.
 */
#include "exports/accounting/gl_posting.h"

#include <algorithm>
#include <numeric>

#include <fmt/format.h>

#include "platform/store/value.h"

namespace quorvane::exports {

using platform::Decimal;

namespace {

bool active(const GlLine& l) { return l.itStatus != "N" && l.itStatus != "D"; }
// List value before any line discount; itTotal is what the line came to after it.
Decimal listExt(const GlLine& l) { return Decimal(l.quanto) * l.itUnlist; }
Decimal costExt(const GlLine& l) { return Decimal(l.quanto) * l.itUncost; }

// A null return marks an unknown brand, which makes glPostOrder refuse a card order. The names
// here are repeated in the card loop of glSummary, so a new brand has to be added in both places
// or its postings never reach the journal.
const char* cardTagline(char brand) {
    switch (brand) {
        case 'A': return "CC AMEX RECEIVABLES";
        case 'V': return "CC VISA RECEIVABLES";
        case 'M': return "CC M/C RECEIVABLES";
        case 'D': return "CC DISCOVER RECEIVABLES";
        case 'S': return "CC HARROWGATE RECEIVABLES";
        default: return nullptr;
    }
}

// Both codes post to the same cash line. This 'M' is a method of payment and has nothing to do
// with the card brand 'M' above.
bool isCheck(char m) { return m == 'C' || m == 'M'; }

// Adds up value over the active lines that satisfy pred; needStock also drops lines without a
// stock record. With no matching line the result is zero, so callers may post it unconditionally.
template <class Pred>
Decimal sum(const GlOrder& o, bool needStock, Pred pred, Decimal (*value)(const GlLine&)) {
    Decimal total;
    for (const GlLine& l : o.lines) {
        if (active(l) && (!needStock || l.hasStock) && pred(l)) {
            total += value(l);
        }
    }
    return total;
}

Decimal lineTotal(const GlLine& l) { return l.itTotal; }
// Three pieces at a list price of 20.00 with a line total of 54.00 give a discount of 6.00; a line
// sold above list gives a negative one.
Decimal discountOf(const GlLine& l) { return listExt(l) - l.itTotal; }

// The prefix has to be given in upper case, as only the item is converted. The result points into
// the order's own lines and is valid only as long as they are.
const GlLine* firstItem(const GlOrder& o, std::string_view prefix) {
    for (const GlLine& l : o.lines) {
        if (active(l) && platform::upper(l.item).starts_with(prefix)) {
            return &l;
        }
    }
    return nullptr;
}

}  // namespace

GlOrderPostings glPostOrder(const GlOrder& o, int clientCode) {
    GlOrderPostings out;
    const bool refund = o.odrType == 'R';
    // Checked before anything is posted, so a refused order leaves no partial postings behind.
    if (o.paymop == 'R' && cardTagline(o.paycctype) == nullptr) {
        out.refusal = "Error = Unknown cardtype!  Order(s) not included.  Cardtype: " + o.cardtype;
        return out;
    }
    auto post = [&](std::string tagline, Decimal amount, bool debit) {
        out.postings.push_back({std::move(tagline), amount, debit});
    };
    auto any = [](const GlLine&) { return true; };
    auto shipLine = [](const GlLine& l) { return l.shipsku; };
    // A drop-ship line counts as merchandise even when it is flagged nonmerch. On a sale, shipping
    // items stay out because their list value is posted under SALES SHIPPING.
    auto merch = [refund](const GlLine& l) {
        return (!l.nonmerch || l.dropship) && (refund || !l.shipsku);
    };
    auto gift = [](const GlLine& l) { return l.giftctflag && l.nonmerch; };
    auto drop = [](const GlLine& l) { return l.dropship; };
    // Tests the same conditions as the later sum, stock record included, so the gift posting is
    // made only when at least one line feeds it.
    const bool hasGift = std::any_of(o.lines.begin(), o.lines.end(),
                                     [&](const GlLine& l) { return active(l) && l.hasStock && gift(l); });
    const bool hasDrop = std::any_of(o.lines.begin(), o.lines.end(),
                                     [&](const GlLine& l) { return active(l) && l.hasStock && drop(l); });
    // These three look at active lines whether or not they have a stock record, and only the first
    // match of each is posted.
    const GlLine* club = firstItem(o, "CLUB2");
    const GlLine* second = firstItem(o, "2NDPAY");
    const GlLine* misc = firstItem(o, "MISC");
    const char* card = o.paymop == 'R' ? cardTagline(o.paycctype) : nullptr;

    if (!refund) {
        post("SALES TAX", o.tax, false);
        if (!o.shipping.isZero()) {
            post("SALES SHIPPING", o.shipping, false);
        }
        // Shipping sold as an item is posted apart from the order's own shipping charge; both add
        // up under one key in the totals. The amount may be zero, which changes no sum and is
        // dropped from the differences report.
        post("SALES SHIPPING", sum(o, true, shipLine, listExt), false);
        post("SALES/COUPON DISCOUNTS", o.odrDisc, true);
        if (card != nullptr) {
            post(card, o.primeAmt, true);
        }
        if (o.paymop == 'U') post("CUSTOMER ACCOMIDATION", o.primeAmt, true);
        if (o.payothmop == 'U') post("CUSTOMER ACCOMIDATION", o.payothamt, true);
        if (isCheck(o.paymop)) post("CIB DEBIT", o.primeAmt, true);
        if (isCheck(o.payothmop)) post("CIB DEBIT", o.payothamt, true);
        // Customer A/P and A/R.
        if (o.paymop == 'T' || o.paymop == 'G') post("CUSTOMER A/P", o.primeAmt.abs(), true);
        if (o.payothmop == 'T' || o.payothmop == 'G') post("CUSTOMER A/P", o.payothamt.abs(), true);
        // For an unreleased, unprocessed 'B' order the money is credited to the customer. With 'G'
        // this cancels the debit just posted: 50.00 debit against 50.00 credit.
        if ((isCheck(o.paymop) || o.paymop == 'G') && o.odrType == 'B' && !o.released && !o.processed) {
            post("CUSTOMER A/P", o.primeAmt.abs(), false);
        }
        // An order of 100.00 paid with 120.00 credits 20.00 to A/P; paid with 70.00 it debits
        // 30.00 to A/R. An exact payment posts neither.
        const Decimal paid = o.primeAmt + o.payothamt;
        if (o.odrTotal < paid) post("CUSTOMER A/P", (o.odrTotal - paid).abs(), false);
        if (o.odrTotal > paid) post("CUSTOMER A/R", (o.odrTotal - paid).abs(), true);
        post("MERCHANDISE SALES", sum(o, true, merch, listExt), false);
        post("INVENTORY", sum(o, true, [&](const GlLine& l) { return merch(l) && !l.dropship; }, costExt),
             false);
        post("COGS - MERCHANDISE", sum(o, true, merch, costExt), true);
        const Decimal lineDisc = sum(o, false, any, discountOf);
        if (!lineDisc.isZero()) {
            if (!o.customerFound) {
                out.warning = fmt::format("Warning - customer record not found~!  custnum: {:>10}", o.custnum);
            } else {
                Decimal share;
                // Splits the line discount into points and ordinary discount. On list extensions
                // of 200.00 the share is 10.00, so a discount of 30.00 posts 10.00 and 20.00. A
                // discount of 10.00 or less does not exceed the share, which then drops to zero,
                // and all of it is ordinary discount.
                if (clientCode == 53 && (o.cpTypeNo == 3 || o.cpTypeNo == 4)) {
                    // The base: the list extensions of the order's active lines.
                    share = (sum(o, false, any, listExt) * Decimal::parseOrThrow("0.05")).round(2);
                    if (!(lineDisc > share)) {
                        share = Decimal();
                    }
                }
                post("REWARDS POINTS", share, true);
                post("SALES/COUPON DISCOUNTS", lineDisc - share, true);
            }
        }
        if (club != nullptr) post("REWARDS MEMBERSHIP FEES", listExt(*club), false);
        if (second != nullptr) post("TALLI PAY RECEIVABLE", second->itTotal, false);
        if (hasGift) post("GIFT CERTIFICATE SALES", sum(o, true, gift, lineTotal), false);
        if (misc != nullptr) post("MISC CHARGES", misc->itTotal, false);
        if (hasDrop) post("DROP SHIP CLEARING", sum(o, true, drop, costExt), false);
        return out;
    }

    // From here on the order is a refund, and the sides are turned round: what a sale credits is
    // debited, and the reverse.
    post("SALES TAX", o.tax, true);
    if (!o.shipping.isZero()) {
        post("SALES SHIPPING", o.shipping, true);
    }
    post("SALES SHIPPING", sum(o, true, shipLine, listExt), true);
    post("SALES/COUPON DISCOUNTS", o.odrDisc, false);
    if (club != nullptr) post("REWARDS MEMBERSHIP FEES", club->itTotal, true);
    if (hasGift) post("GIFT CERTIFICATE SALES", sum(o, true, gift, lineTotal), true);
    if (misc != nullptr) post("MISC CHARGES", misc->itTotal, true);
    if (card != nullptr) post(card, o.primeAmt, false);
    if (isCheck(o.paymop)) post("CIB", o.primeAmt, false);
    if (isCheck(o.payothmop)) post("CIB", o.payothamt, false);
    post("SALES/COUPON DISCOUNTS", sum(o, true, any, discountOf), false);
    post("MERCHANDISE SALES", sum(o, true, merch, listExt), true);
    // The cost of returned goods is split by refrestock: goods not restocked are debited here,
    // restocked ones to INVENTORY below.
    post("NON-STOCKABLE RETURNS", sum(o, true, [&](const GlLine& l) { return merch(l) && !l.refrestock; }, costExt),
         true);
    post("COGS - MERCHANDISE", sum(o, true, merch, costExt), false);
    post("INVENTORY",
         sum(o, true, [&](const GlLine& l) { return merch(l) && l.refrestock && !l.dropship; }, costExt), true);
    // Posted as a negative credit. Detail rows keep the sign, while glSummary takes the absolute
    // value.
    if (o.paymop == 'T') post("CUSTOMER A/P", -o.primeAmt.abs(), false);
    if (o.payothmop == 'T') post("CUSTOMER A/P", -o.payothamt.abs(), false);
    return out;
}

int glLookup(const std::vector<GlChartRow>& chart, std::string_view name) {
    std::vector<int> order(chart.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indexes and not rows, so the result is a position in the caller's chart. The sort is
    // stable: of two equal taglines the earlier chart row wins.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return platform::upper(chart[static_cast<size_t>(a)].tagline) <
               platform::upper(chart[static_cast<size_t>(b)].tagline);
    });
    const std::string key = platform::upper(std::string(name));
    for (int i : order) {
        if (platform::upper(chart[static_cast<size_t>(i)].tagline).starts_with(key)) {
            return i;
        }
    }
    return -1;
}

GlDetail glDetail(const std::vector<GlChartRow>& chart, const GlPosting& p) {
    GlDetail d;
    d.tagline = p.tagline;
    const int at = glLookup(chart, p.tagline);
    if (at < 0) {
        // The prefix takes 11 of the 20 characters, leaving 9 for the name: MERCHANDISE SALES
        // becomes "Error: TG: MERCHANDI". Both amounts stay zero, so the row adds nothing to its
        // order's difference.
        d.crdAcctno = ("Error: TG: " + p.tagline).substr(0, 20);
        return d;
    }
    const GlChartRow& row = chart[static_cast<size_t>(at)];
    // The debit account identifies the row on either side, as accountno does in the summary.
    d.accountno = row.debAcctno;
    if (p.debit) {
        d.debAcctno = row.debAcctno;
        d.debTotal = p.amount;
    } else {
        d.crdAcctno = row.crdAcctno;
        d.crdTotal = p.amount;
    }
    return d;
}

std::vector<GlOrderDetail> glFindDifferences(std::vector<GlOrderDetail>& details) {
    // Needs two passes, because an order's difference is known only after its last row. Credits of
    // 107.00 against debits of 105.00 put 2.00 on every row of that order.
    std::map<int64_t, Decimal> diff;
    for (const GlOrderDetail& d : details) {
        diff[d.ordernum] += d.row.crdTotal - d.row.debTotal;
    }
    std::vector<GlOrderDetail> out;
    for (GlOrderDetail& d : details) {
        d.diff = diff[d.ordernum];
        if (!d.diff.isZero() && (!d.row.crdTotal.isZero() || !d.row.debTotal.isZero())) {
            out.push_back(d);
        }
    }
    return out;
}

void GlTotals::add(const GlOrder& order, const GlOrderPostings& posted) {
    if (posted.refusal) {
        return;
    }
    // First and last follow the order of the calls, not the numbers, so orders must be added in
    // order-number sequence.
    if (count == 0) {
        firstOdr = order.ordernum;
    }
    ++count;
    amount += order.odrTotal;
    lastOdr = order.ordernum;
    const char side = order.odrType == 'R' ? 'R' : 'S';
    for (const GlPosting& p : posted.postings) {
        // The key has the form "SALES TAX|C|S", and get must build it identically.
        m_acc[fmt::format("{}|{}|{}", p.tagline, p.debit ? 'D' : 'C', side)] += p.amount;
    }
}

Decimal GlTotals::get(std::string_view tagline, bool debit, bool refund) const {
    auto it = m_acc.find(fmt::format("{}|{}|{}", tagline, debit ? 'D' : 'C', refund ? 'R' : 'S'));
    return it == m_acc.end() ? Decimal() : it->second;
}

std::vector<GlSummaryRow> glSummary(std::vector<GlChartRow>& chart, const GlTotals& t, bool* chartGrew) {
    std::vector<GlSummaryRow> rows;
    // Row i of the journal belongs to row i of the chart; put relies on this when it uses a chart
    // index on rows.
    for (const GlChartRow& c : chart) {
        rows.push_back({c, c.debAcctno, Decimal(), Decimal()});
    }
    // Sale-side and refund-side sums of a tagline's side; `bars` stores them without sign.
    auto both = [&](std::string_view tag, bool debit, bool bars) {
        // With bars, a sale sum of 40.00 and a refund sum of -25.00 give 65.00; without, 15.00.
        const Decimal s = t.get(tag, debit, false);
        const Decimal r = t.get(tag, debit, true);
        return bars ? s.abs() + r.abs() : s + r;
    };
    auto put = [&](std::string_view tag, Decimal deb, Decimal crd) {
        // Amounts are added, so two tags that match the same chart row accumulate. A tag without a
        // row adds nothing and returns false.
        const int at = glLookup(chart, tag);
        if (at >= 0) {
            rows[static_cast<size_t>(at)].debTotal += deb;
            rows[static_cast<size_t>(at)].crdTotal += crd;
        }
        return at >= 0;
    };
    put("CUSTOMER A/R", both("CUSTOMER A/R", true, true), Decimal());
    put("CUSTOMER A/P", both("CUSTOMER A/P", true, true), both("CUSTOMER A/P", false, true));
    put("SALES TAX", t.get("SALES TAX", true, true).abs(), t.get("SALES TAX", false, false));
    for (const char* card : {"CC M/C RECEIVABLES", "CC VISA RECEIVABLES", "CC HARROWGATE RECEIVABLES",
                             "CC AMEX RECEIVABLES", "CC DISCOVER RECEIVABLES"}) {
        put(card, t.get(card, true, false), t.get(card, false, true).abs());
    }
    // Sale receipts are keyed "CIB DEBIT" and refunds "CIB"; both end on the one chart row that
    // "CIB" finds.
    put("CIB", t.get("CIB DEBIT", true, false) + t.get("CIB DEBIT", true, true),
        t.get("CIB", false, true).abs() + t.get("CIB", false, false).abs());
    // Adjustments join the order postings before the sign is removed, so opposite signs offset
    // each other.
    put("INVENTORY", (t.adjDebits() + t.get("INVENTORY", true, true).abs()).abs(),
        (t.adjCredits() + t.get("INVENTORY", false, false)).abs());
    put("DROP SHIP CLEARING", Decimal(), t.get("DROP SHIP CLEARING", false, false));
    // The totals use the singular spelling that was posted, the chart lookup the plural.
    put("TALLI PAY RECEIVABLES", Decimal(), t.get("TALLI PAY RECEIVABLE", false, false));
    put("MERCHANDISE SALES", t.get("MERCHANDISE SALES", true, true).abs(), t.get("MERCHANDISE SALES", false, false));
    put("SALES/COUPON DISCOUNTS", t.get("SALES/COUPON DISCOUNTS", true, false),
        t.get("SALES/COUPON DISCOUNTS", false, true).abs());
    put("REWARDS POINTS", t.get("REWARDS POINTS", true, false), Decimal());
    put("NON-STOCKABLE RETURNS", t.get("NON-STOCKABLE RETURNS", true, true).abs(), Decimal());
    put("COGS - MERCHANDISE", t.get("COGS - MERCHANDISE", true, false), t.get("COGS - MERCHANDISE", false, true).abs());
    put("SALES SHIPPING", t.get("SALES SHIPPING", true, true).abs(), t.get("SALES SHIPPING", false, false));
    const Decimal giftDeb = t.get("GIFT CERTIFICATE SALES", true, true).abs();
    const Decimal giftCrd = t.get("GIFT CERTIFICATE SALES", false, false).abs();
    if (!put("GIFT CERTIFICATE SALES", giftDeb, giftCrd)) {
        GlChartRow row;
        row.tagline = "GIFT CERTIFICATE SALES";
        row.include = true;
        // Taken before the row is appended: a chart of 24 rows gives 25. Chart and journal both
        // grow at the end, which keeps their indexes aligned.
        row.accountId = static_cast<int64_t>(chart.size()) + 1;
        chart.push_back(row);
        rows.push_back({row, std::string(), giftDeb, giftCrd});
        if (chartGrew != nullptr) {
            *chartGrew = true;
        }
    }
    put("REWARDS MEMBERSHIP FEES", t.get("REWARDS MEMBERSHIP FEES", true, true).abs(),
        t.get("REWARDS MEMBERSHIP FEES", false, false));
    put("MISC CHARGES", t.get("MISC CHARGES", true, true).abs(), t.get("MISC CHARGES", false, false).abs());
    put("CUSTOMER ACCOMIDATION", both("CUSTOMER ACCOMIDATION", true, true), Decimal());
    return rows;
}

}  // namespace quorvane::exports
