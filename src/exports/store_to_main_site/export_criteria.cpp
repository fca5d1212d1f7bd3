/*
 * Turns stored rows into plain facts and flags, then decides from them whether an order may go out
 * and why not. Rows are read through small helpers that give a default for an absent field, so the
 * judgement itself works on plain values and touches no table. The caller fills in the lookup
 * facts between reading a candidate row and judging it. The same flags also produce a readable
 * text of the conditions, which has to stay in step with the tests by hand.
 */
#include "exports/store_to_main_site/export_criteria.h"

#include <cstdio>
#include <vector>

#include "platform/store/value.h"

namespace quorvane::exports {

using platform::logicalOf;
using platform::Record;
using platform::textOf;

namespace {

bool flag(const Record& row, std::string_view field) {
    return row.has(field) && logicalOf(row.get(field));
}

// An absent field and a field holding something other than a date both give the empty date, which
// the criteria take as "not set".
platform::Date dateField(const Record& row, std::string_view field) {
    if (!row.has(field)) {
        return {};
    }
    const platform::Value& v = row.get(field);
    if (const auto* d = std::get_if<platform::Date>(&v.storage())) {
        return *d;
    }
    return {};
}

std::string text(const Record& row, std::string_view field) {
    return row.has(field) ? platform::alltrim(textOf(row.get(field))) : std::string();
}

int64_t whole(const Record& row, std::string_view field) {
    return row.has(field) ? platform::integerOf(row.get(field)) : 0;
}

// Pads on the left to ten characters, so 42 becomes eight spaces and "42". Ten is a minimum: a
// longer number is written in full, and 32 bytes hold the longest 64-bit value with its sign.
std::string rightInTen(int64_t n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%10lld", static_cast<long long>(n));
    return buf;
}

}  // namespace

// Only the twelve fields listed here are required. The other five flags, such as exp_procss and
// eff_inv_eo, read as false when their field is absent, and the row is still accepted.
std::optional<ExportCriteria> ExportCriteria::fromRecord(const Record& row) {
    for (std::string_view f : {"not_canx", "not_pend", "not_onhold", "no_refunds", "not_hist",
                               "not_shippd", "not_shphld", "no_psprtdt", "no_psbchno",
                               "no_psdt", "no_psid", "not_compl"}) {
        if (!row.has(f)) {
            return std::nullopt;
        }
    }
    ExportCriteria c;
    c.rmvccfmexp = flag(row, "rmvccfmexp");
    c.exp_procss = flag(row, "exp_procss");
    c.exp_settld = flag(row, "exp_settld");
    c.exp_fulfil = flag(row, "exp_fulfil");
    c.not_canx = flag(row, "not_canx");
    c.not_pend = flag(row, "not_pend");
    c.not_onhold = flag(row, "not_onhold");
    c.no_refunds = flag(row, "no_refunds");
    c.not_hist = flag(row, "not_hist");
    c.not_shippd = flag(row, "not_shippd");
    c.not_shphld = flag(row, "not_shphld");
    c.no_psprtdt = flag(row, "no_psprtdt");
    c.no_psbchno = flag(row, "no_psbchno");
    c.no_psdt = flag(row, "no_psdt");
    c.no_psid = flag(row, "no_psid");
    c.not_compl = flag(row, "not_compl");
    c.eff_inv_eo = flag(row, "eff_inv_eo");
    return c;
}

// shipMethodFound, warehouseExternal and hasLines keep their default of false here. The caller
// must set them before judgeNewCandidate, because hasLines left false refuses the order and marks
// it never to be exported.
CandidateFacts CandidateFacts::fromRecord(const Record& row) {
    CandidateFacts f;
    f.shipvia = whole(row, "shipvia");
    f.processed = flag(row, "processed");
    f.settled = flag(row, "settled");
    f.odr_status = text(row, "odr_status");
    f.odr_type = text(row, "odr_type");
    f.pending = flag(row, "pending");
    f.holduntil = dateField(row, "holduntil");
    f.historical = flag(row, "historical");
    f.fxshipdate = dateField(row, "fxshipdate");
    f.shiptrack = text(row, "shiptrack");
    f.shphold = flag(row, "shphold");
    f.psprtdate = dateField(row, "psprtdate");
    f.psbatchnum = whole(row, "psbatchnum");
    f.packslpdt = row.has("packslpdt") && !platform::boxText(row, "packslpdt").empty();
    f.packslpid = text(row, "packslpid");
    f.completed = flag(row, "completed");
    return f;
}

// Runs the tests without stopping at the first failure, so the comments collect each reason that
// applies. A reason passed with `never` true also sets neverexp, and no later test clears it. The
// others refuse the order for this run only, as with a pending order.
CriteriaVerdict judgeNewCandidate(const ExportCriteria& c, const CandidateFacts& o,
                                  const CriteriaContext& ctx) {
    CriteriaVerdict v;
    v.fits = true;
    // The trailing carriage return and the one that fail() puts before each reason leave a blank
    // line between this heading and the first reason.
    v.comments = std::string(kDoesNotFitComment) + "\r";
    auto fail = [&](std::string_view reason, bool never) {
        v.fits = false;
        v.comments += "\r";
        v.comments += reason;
        if (never) {
            v.neverexp = true;
        }
    };
    // The warehouse test applies to client 85 alone. A ship method number with no match is refused
    // without neverexp; a method found with a warehouse that is not external sets it.
    if (ctx.client == 85) {
        if (o.shipvia > 0 && !o.shipMethodFound) {
            fail("      This order's shipping carrier was not found in the ship methods table! "
                 "SM #: " + rightInTen(o.shipvia),
                 false);
        } else if (!(o.shipMethodFound && o.warehouseExternal)) {
            fail("  This will NOT be exported. The shipping warehouse is listed as local.", true);
        }
    }
    if (!o.hasLines) {
        fail(" No items are found for this order.", true);
    }
    if (c.exp_procss && !o.processed) {
        fail("This order's payment has not be authorized (processed).\r", false);
    }
    if (c.exp_settld && !o.settled) {
        fail("This order is not settled.", false);
    }
    if (c.not_canx && o.odr_status == "D") {
        fail("This is cancelled order.", true);
    }
    if (c.not_pend && o.pending) {
        fail("This order is pending.", false);
    }
    // With a hold until 10 June and today 10 June, the order passes when holdEndsOnItsDate is true
    // and is refused when it is false; on 11 June it passes either way. An empty holduntil means
    // no hold.
    if (c.not_onhold && !o.holduntil.isEmpty()) {
        const bool ended = ctx.holdEndsOnItsDate ? o.holduntil <= ctx.today
                                                 : o.holduntil < ctx.today;
        if (!ended) {
            fail("This order is on hold.", false);
        }
    }
    if (c.no_refunds && o.odr_type == "R") {
        fail("This order is a return.", true);
    }
    if (c.not_hist && o.historical) {
        fail("This is a historical order.", true);
    }
    // A ship date or a tracking number alone is enough to refuse, and an order with both gets both
    // reasons.
    if (c.not_shippd && (!o.fxshipdate.isEmpty() || !o.shiptrack.empty())) {
        if (!o.fxshipdate.isEmpty()) {
            fail("There is a ship date.", true);
        }
        if (!o.shiptrack.empty()) {
            fail("There is a tracking no.", true);
        }
    }
    if (c.not_shphld && o.shphold) {
        fail("This is a ship hold.", false);
    }
    if (c.no_psprtdt && !o.psprtdate.isEmpty()) {
        fail("There is a P.S. print date (PSPRTDATE).", false);
    }
    if (c.no_psbchno && o.psbatchnum != 0) {
        fail("There is a P.S. batch no. (PSBATCHNUM)", false);
    }
    if (c.no_psdt && o.packslpdt) {
        fail("There is a P.S. print date (PACKSLPDT).", false);
    }
    if (c.no_psid && !o.packslpid.empty()) {
        fail("There is a P.S. ID (PACKSLPID).", false);
    }
    if (c.not_compl && o.completed) {
        fail("This order is completed.", true);
    }
    // Replaces the refusal heading that was put in at the start, which is still there when no test
    // failed.
    if (v.fits) {
        v.comments = std::string(kFitsComment);
    }
    // Set apart from the tests: type "E" marks the order neverexp but leaves `fits` and the
    // comments alone, so a verdict can have both fits and neverexp true.
    if (o.odr_type == "E") {
        v.neverexp = true;
    }
    return v;
}

// Descriptive text of the flags; judgeNewCandidate does not read it, so a changed test needs its
// line changed here too. exp_procss and not_pend alone give "processed", a carriage return and
// "NOT pending". rmvccfmexp, exp_fulfil and eff_inv_eo add no line.
std::string criteriaText(const ExportCriteria& c, bool holdEndsOnItsDate) {
    std::vector<std::string> lines;
    auto add = [&](bool on, std::string line) {
        if (on) {
            lines.push_back(std::move(line));
        }
    };
    add(c.exp_procss, "processed");
    add(c.exp_settld, "settled");
    add(c.not_canx, "odr_status <> 'D'");
    add(c.not_pend, "NOT pending");
    add(c.not_onhold, std::string("EMPTY(holduntil) OR ( NOT EMPTY(holduntil) AND holduntil ") +
                          (holdEndsOnItsDate ? "<=" : "<") + " DATE() )");
    add(c.no_refunds, "odr_type <> 'R'");
    add(c.not_hist, "NOT historical");
    add(c.not_shippd, "EMPTY(fxshipdate) AND EMPTY(shiptrack)");
    add(c.not_shphld, "NOT shphold");
    add(c.no_psprtdt, "EMPTY(psprtdate)");
    add(c.no_psbchno, "EMPTY(psbatchnum)");
    add(c.no_psdt, "EMPTY(packslpdt)");
    add(c.no_psid, "EMPTY(packslpid)");
    add(c.not_compl, "NOT completed");
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The separator goes between lines only, so no flags give an empty text and a single one
        // gives no carriage return.
        if (i > 0) {
            text += "\r";
        }
        text += lines[i];
    }
    return text;
}

}  // namespace quorvane::exports
