#pragma once

// The general-ledger posting of orders: each order broken into postings against named
// ledger lines (taglines), the chart lookup by prefix, the detail rows of a report run and
// the summary journal. Pure computation over values read by the caller.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/decimal.h"

namespace quorvane::exports {

/// One line of an order as the posting needs it.
struct GlLine {
    std::string item;
    int64_t quanto = 0;
    platform::Decimal itUnlist, itUncost, itTotal;
    std::string itStatus;     // 'N' and 'D' lines are left out everywhere
    bool hasStock = false;    // item -> skus -> skumast found
    bool shipsku = false, nonmerch = false, giftctflag = false, dropship = false;
    bool refrestock = false;
};

/// One order with its payment and customer values.
struct GlOrder {
    int64_t ordernum = 0;
    int64_t custnum = 0;
    char odrType = 'S';
    bool released = false, processed = false;
    platform::Decimal tax, shipping, odrDisc, odrTotal;
    char paymop = ' ', payothmop = ' ';
    platform::Decimal primeAmt, payothamt;
    char paycctype = ' ';
    std::string cardtype;  // the order's own card type, named in the refusal
    bool customerFound = true;
    int cpTypeNo = 0;
    std::vector<GlLine> lines;
};

struct GlPosting {
    std::string tagline;
    platform::Decimal amount;
    bool debit = false;
};

/// The postings of one order, in table order (sale side or refund side). An order whose
/// card payment carries an unknown brand is left out entirely: no postings, `refusal` holds
/// the message. A line discount with no customer skips the rewards rows; `warning` says so.
struct GlOrderPostings {
    std::vector<GlPosting> postings;
    std::optional<std::string> refusal;
    std::optional<std::string> warning;
};
GlOrderPostings glPostOrder(const GlOrder& order, int clientCode);

/// A chart of accounts row.
struct GlChartRow {
    std::string tagline;  // as stored, padded to its width
    std::string debAcctno, crdAcctno, account, dept;
    bool include = true;
    int64_t accountId = 0;
};

/// The first row, in upper-case tagline order, whose stored tagline begins with `name`;
/// -1 when none. A name longer than the stored tagline never matches.
int glLookup(const std::vector<GlChartRow>& chart, std::string_view name);

/// A detail row of a report run.
struct GlDetail {
    std::string tagline, debAcctno, crdAcctno, accountno;
    platform::Decimal debTotal, crdTotal;
};
GlDetail glDetail(const std::vector<GlChartRow>& chart, const GlPosting& posting);

/// A detail row of a report run with its order, and the difference of that order's
/// postings (credits minus debits; wide enough for any order).
struct GlOrderDetail {
    int64_t ordernum = 0;
    GlDetail row;
    platform::Decimal diff;
};

/// `gl_details_find_differences`: sets `diff` on every row to its order's credits minus
/// debits and returns the rows of the report: `diff` not 0 and an amount not 0.
std::vector<GlOrderDetail> glFindDifferences(std::vector<GlOrderDetail>& details);

/// Run accumulators: per tagline and side, sale and refund apart.
class GlTotals {
public:
    void add(const GlOrder& order, const GlOrderPostings& posted);
    void addAdjustments(platform::Decimal debits, platform::Decimal credits) {
        m_adjDebits += debits;
        m_adjCredits += credits;
    }
    platform::Decimal get(std::string_view tagline, bool debit, bool refund) const;
    platform::Decimal adjDebits() const { return m_adjDebits; }
    platform::Decimal adjCredits() const { return m_adjCredits; }
    int64_t count = 0;
    platform::Decimal amount;
    int64_t firstOdr = 0, lastOdr = 0;

private:
    std::map<std::string, platform::Decimal, std::less<>> m_acc;
    platform::Decimal m_adjDebits, m_adjCredits;
};

/// A row of `great_plains_gl`: the chart row, `accountno` and the two totals.
struct GlSummaryRow {
    GlChartRow chart;
    std::string accountno;
    platform::Decimal debTotal, crdTotal;
};

/// The summary journal from the chart and the run totals; a chart without "GIFT
/// CERTIFICATE SALES" gains that row (in `chart` too, its `account_id` its record number).
std::vector<GlSummaryRow> glSummary(std::vector<GlChartRow>& chart, const GlTotals& totals,
                                    bool* chartGrew = nullptr);

}  // namespace quorvane::exports
