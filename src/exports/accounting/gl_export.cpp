/*
 * Selects orders for a general ledger posting, turns them into account totals, writes the summary
 * workbook and stamps the posted orders with their batch. selectGlOrders yields candidates, and
 * postGreatPlainsGl runs those flagged "Yes" through glPostOrder and glSummary. In NEW mode the
 * workbook is staged under a pending name, one transaction stamps the orders and records that
 * name, and the rename follows the commit. recoverGreatPlainsBatches finishes renames a crash cut
 * off. REPORT mode leaves a gl_details work area in the session, which gl_details_find_differences
 * reads and marks.
 */
#include "exports/accounting/gl_export.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>

#include <fmt/format.h>

#include "core/report_services.h"
#include "core/table_open.h"
#include "platform/crash_point.h"
#include "platform/files/atomic_file.h"
#include "platform/report/report_service.h"
#include "platform/report/spreadsheet.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::exports {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Throws instead of returning null, so callers use the table without a check. Each caller gets a
// table object of its own, whose order and position it can move freely while it walks another one.
std::unique_ptr<Table> apart(core::Session& session, std::string_view name,
                             std::string_view tag = {}) {
    std::unique_ptr<Table> table = core::openDataSetApart(session, name, "_glpost", tag);
    if (!table) {
        throw std::runtime_error("Cannot open " + std::string(name) + " for the G/L posting");
    }
    return table;
}

std::string text(const Record& r, std::string_view field) {
    return platform::textOf(r.get(field));
}
// An empty field gives a space, not a null character; selectGlOrders relies on this when it tests
// the order type for ' '.
char letter(const Record& r, std::string_view field) {
    const std::string t = text(r, field);
    return t.empty() ? ' ' : t[0];
}
// A value that is not a date becomes a default Date, so callers deal with one kind of blank and
// test it with isEmpty().
Date dateOf(const Value& v) {
    return v.isDate() ? v.date() : Date();
}

// Pads but never cuts: fit("123", 8, false) gives "123" and five spaces, while a text already at
// or over the width comes back whole and pushes the rest of its line to the right.
std::string fit(std::string t, size_t width, bool right) {
    if (t.size() >= width)
        return t;
    return right ? std::string(width - t.size(), ' ') + t : t + std::string(width - t.size(), ' ');
}

std::vector<GlChartRow> loadChart(core::Session& session) {
    std::vector<GlChartRow> chart;
    std::unique_ptr<Table> t = apart(session, "chart_of_accounts");
    for (const Record& r : t->readAll()) {
        // Taglines are padded with spaces to 30 characters, so one of 12 gains 18. The max keeps a
        // longer tagline from being cut by resize. glSummaryTable trims the padding off again
        // before the rows are shown or exported.
        std::string tag = text(r, "tagline");
        tag.resize(std::max<size_t>(tag.size(), 30), ' ');
        chart.push_back({tag, text(r, "deb_acctno"), text(r, "crd_acctno"), text(r, "account"),
                         text(r, "dept"), platform::logicalOf(r.get("include")),
                         platform::integerOf(r.get("account_id"))});
    }
    return chart;
}

// Counts whole days since 1 January 1970 and multiplies by 86,400 seconds, so 2 January 1970 gives
// 86,400. The result is midnight UTC and does not depend on the time zone of the workstation.
std::time_t startOfDay(Date day) {
    const std::chrono::sys_days days{std::chrono::year{day.year()} /
                                     static_cast<unsigned>(day.month()) /
                                     static_cast<unsigned>(day.day())};
    return static_cast<std::time_t>(days.time_since_epoch().count()) * 86'400;
}

/// The workbook's bytes: the summary rows whose debit or credit total is not 0 (whatever
/// their `include` flag), in report order, with every column.
std::string workbookBytes(core::Session& session, const std::vector<GlSummaryRow>& summary,
                          const std::filesystem::path& scratch, Date created) {
    std::unique_ptr<platform::WorkTable> sheet = glSummaryTable(session, summary);
    sheet->setFilter([](const Record& r) {
        return !platform::decimalOf(r.get("deb_total")).isZero() ||
               !platform::decimalOf(r.get("crd_total")).isZero();
    });
    // The filter is set first, so that going to the top lands on a row that passes it.
    sheet->goTop();
    platform::SpreadsheetOptions options;
    options.created = startOfDay(created);
    const platform::SpreadsheetResult result = platform::writeXlsx(*sheet, scratch, options);
    // Throwing hands the writer's error to stageWorkbook, which turns it into the message to the
    // user.
    if (!result.ok) {
        throw std::runtime_error(result.error);
    }
    // The finished sheet is read back into memory so that the caller can write it to its real
    // place through AtomicFile; the scratch file is then no longer needed.
    std::ifstream in(scratch, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With an error code, remove does not throw, so a scratch file that cannot be deleted does not
    // fail an export whose bytes are already read.
    std::error_code ec;
    std::filesystem::remove(scratch, ec);
    return bytes;
}

/// Writes the summary workbook to `target`, or, with `pending` given, whole under a pending
/// name beside it (see AtomicFile::prepare). False after the message.
bool stageWorkbook(core::Session& session, const GlRun& run,
                   const std::vector<GlSummaryRow>& summary, const std::filesystem::path& target,
                   std::filesystem::path* pending) {
    const Date today = session.clock().today();
    try {
        // The scratch file stands in the export folder under one fixed name, so two runs into the
        // same folder must not build their workbooks at the same time. The creation date inside
        // the workbook is workbookDay when the run gives one, otherwise today.
        const std::string bytes = workbookBytes(
            session, summary, std::filesystem::path(run.exportdir) / ".gl_workbook_scratch.xlsx",
            run.workbookDay.isEmpty() ? today : run.workbookDay);
        platform::AtomicFile file(target);
        file.write(bytes);
        // With `pending` the file stops short of its final name, and the caller must publish or
        // remove it. Without it, commit puts the file in place at once.
        if (pending != nullptr) {
            *pending = file.prepare();
        } else {
            file.commit();
        }
    } catch (const std::exception&) {
        // Any failure on the way, from building the rows to writing the file, ends here in one
        // message, so callers only have to test the result.
        session.ui().message(platform::MessageKind::Message,
                             "Unable to create " + target.string() + ". Export cancelled.");
        return false;
    }
    return true;
}

// Month, day, year with leading zeros and dashes, since slashes cannot stand in a file name: 5
// March 2024 becomes 03-05-2024.
std::string fileDate(Date day) {
    return fmt::format("{:02}-{:02}-{:04}", day.month(), day.day(), day.year());
}

// The texts must match the basis names tested in selectGlOrders exactly. An unknown or empty basis
// falls back to the order date in both places.
Date dateByBasis(const GlCandidate& c, std::string_view basis) {
    if (basis == "Date shipped")
        return c.fxshipdate;
    if (basis == "Date sent to POS/Accounting")
        return c.senttopos;
    if (basis == "Date payment settled")
        return c.paysettldt;
    return c.odrDate;
}

/// `AddOrder_to_details`: one `gl_details` row of the order's posting.
void addOrderToDetails(Table& details, const GlCandidate& c, const GlDetail& d,
                       std::string_view basis) {
    // The order's own values are repeated on each posting row, so an order with four postings
    // gives four rows with the same subtotal and total. Only the account fields and the debit and
    // credit totals differ, and summing odr_total over the rows would count the order more than
    // once.
    Record r(details.schema());
    r.set("firstname", Value(c.firstname));
    r.set("lastname", Value(c.lastname));
    r.set("ordernum", Value(c.order.ordernum));
    r.set("odr_date", Value(c.odrDate));
    r.set("odr_type", Value(std::string(1, c.order.odrType)));
    r.set("odr_status", Value(c.odrStatus));
    r.set("settled", Value(c.settled));
    r.set("paysettldt", Value(c.paysettldt));
    r.set("fxshipdate", Value(c.fxshipdate));
    r.set("subtotal", Value(c.subtotal));
    r.set("odr_disc", Value(c.order.odrDisc));
    r.set("tax", Value(c.order.tax));
    r.set("shipping", Value(c.order.shipping));
    r.set("odr_total", Value(c.order.odrTotal));
    r.set("tagline", Value(d.tagline));
    r.set("deb_acctno", Value(d.debAcctno));
    r.set("crd_acctno", Value(d.crdAcctno));
    // The order number is right-aligned in ten places: order 1234 starts with six spaces, followed
    // by four more spaces, the date, two spaces and the type letter.
    r.set("rep_desc", Value(fmt::format("{:>10}    {}  {}", c.order.ordernum, c.odrDate.toMdy(),
                                        c.order.odrType)));
    r.set("accountno", Value(d.accountno));
    r.set("deb_total", Value(d.debTotal));
    r.set("crd_total", Value(d.crdTotal));
    // The date depends on the basis of the run, so the same order can carry another rep_date in a
    // report made on another basis.
    r.set("rep_date", Value(dateByBasis(c, basis)));
    (void)details.append(r);
}

}  // namespace

// Batch 12 on 5 March 2024 gives the prefix followed by 12__03-05-2024.xlsx. The day is part of
// the name, so repeating a batch on a later day writes a second file, while repeating it on the
// same day aims at the same one.
std::filesystem::path glWorkbookFile(const GlRun& run, int64_t batch, Date day) {
    return std::filesystem::path(run.exportdir) /
           fmt::format("{}{}__{}.xlsx", kGlWorkbookPrefix, batch, fileDate(day));
}

// Same pattern as glWorkbookFile under a prefix of its own, so both workbooks of one batch can
// stand in the same folder.
std::filesystem::path glAdjustmentsWorkbookFile(const GlRun& run, int64_t batch, Date day) {
    return std::filesystem::path(run.exportdir) /
           fmt::format("{}{}__{}.xlsx", kGlInvAdjWorkbookPrefix, batch, fileDate(day));
}

// Copies the summary into a work table with the layout of great_plains_gl, one row for each
// summary row. Nothing is filtered here: the workbook and the preview share this table and each
// applies its own row test. The caller owns the table, which comes back in rep_sort order at its
// first row.
std::unique_ptr<platform::WorkTable> glSummaryTable(core::Session& session,
                                                    const std::vector<GlSummaryRow>& summary) {
    auto table = platform::WorkTable::create(session.store().work(),
                                             session.store().registry().layout("great_plains_gl"),
                                             "great_plains_gl");
    for (const GlSummaryRow& s : summary) {
        Record r(table->schema());
        r.set("tagline", Value(platform::alltrim(s.chart.tagline)));
        r.set("deb_acctno", Value(s.chart.debAcctno));
        r.set("crd_acctno", Value(s.chart.crdAcctno));
        r.set("account", Value(s.chart.account));
        r.set("dept", Value(s.chart.dept));
        r.set("include", Value(s.chart.include));
        r.set("account_id", Value(s.chart.accountId));
        r.set("accountno", Value(s.accountno));
        r.set("deb_total", Value(s.debTotal));
        r.set("crd_total", Value(s.crdTotal));
        (void)table->append(r);
    }
    (void)table->setOrder("rep_sort");
    table->goTop();
    return table;
}

// Builds the row test for the printed report. A row with `include` off is never shown; a row with
// it on and both totals 0 is shown only when includeNoValue is set. The flag is captured by value,
// so the returned function can outlive this call.
std::function<bool(const Record&)> glReportRows(bool includeNoValue) {
    return [includeNoValue](const Record& r) {
        return platform::logicalOf(r.get("include")) &&
               (includeNoValue || !platform::decimalOf(r.get("deb_total")).isZero() ||
                !platform::decimalOf(r.get("crd_total")).isZero());
    };
}

// Shows the summary from a temporary table that lives only for this call; it neither writes a
// workbook nor stamps orders.
void glPreviewSummary(core::Session& session, const std::vector<GlSummaryRow>& summary,
                      bool includeNoValue) {
    std::unique_ptr<platform::WorkTable> table = glSummaryTable(session, summary);
    platform::ReportRequest request;
    request.layout = "Great_Plains_GL";
    request.summaryOnly = true;
    request.output = platform::ReportRequest::Output::PreviewPrintDialog;
    (void)core::reportOverRows(session, std::move(request), *table, glReportRows(includeNoValue));
}

// Writes straight to the final name, as no pending path is passed. An empty path means failure,
// and the user has then already seen the message.
std::filesystem::path writeGlWorkbook(core::Session& session, const GlRun& run,
                                      const std::vector<GlSummaryRow>& summary, int64_t batch) {
    const std::filesystem::path target = glWorkbookFile(run, batch, session.clock().today());
    return stageWorkbook(session, run, summary, target, nullptr) ? target : std::filesystem::path();
}

// Adds up the value of finished stock adjustments in the date range, as debits and credits, and
// copies the counted rows to a workbook when a path is given. A failed workbook only shows a
// message: the totals are returned all the same, so the posting goes on.
GlAdjustments glInventoryAdjustments(core::Session& session, Date begin, Date end,
                                     const std::filesystem::path& workbook) {
    GlAdjustments out;
    std::unique_ptr<platform::WorkTable> sheet;
    if (!workbook.empty()) {
        sheet = platform::WorkTable::create(
            session.store().work(), session.store().registry().layout("invadj"), "gl_invadj");
    }
    std::unique_ptr<Table> invadj = apart(session, "invadj");
    for (const Record& r : invadj->readAll()) {
        const int64_t type = platform::integerOf(r.get("transtype"));
        // Both ends of the range count as inside, and an empty `begin` leaves it open at the
        // start.
        const Date done = dateOf(r.get("datedone"));
        // An adjustment not yet done has moved no stock.
        if ((type != 2 && type != 4 && type != 7) || done.isEmpty() ||
            (!begin.isEmpty() && done < begin) || end < done) {
            continue;
        }
        const Decimal cost = platform::decimalOf(r.get("uncost"));
        // For type 7 the sign of the variance picks the side: -3 at a cost of 2.50 adds 7.50 to
        // the credits, +3 adds 7.50 to the debits. Types 2 and 4 go to the credits whatever the
        // sign of the quantity. Both totals are sums of absolute amounts, and each row is rounded
        // to cents before it is added.
        if (type == 7) {
            const int64_t variance = platform::integerOf(r.get("variance"));
            const Decimal value = (Decimal(variance) * cost).round(2).abs();
            (variance < 0 ? out.credits : out.debits) += value;
        } else {
            out.credits += (Decimal(platform::integerOf(r.get("qty"))) * cost).round(2).abs();
        }
        ++out.rows;
        if (sheet) {
            (void)sheet->append(r);
        }
    }
    if (sheet) {
        sheet->goTop();
        const platform::SpreadsheetResult written = platform::writeXlsx(*sheet, workbook);
        if (!written.ok) {
            session.ui().message(platform::MessageKind::Message, written.error);
        } else {
            session.ui().message(
                platform::MessageKind::Message,
                " Inventory Adjustements have been exported to: \n\n" + workbook.string());
        }
    }
    return out;
}

// Works on the gl_details area that a REPORT run of postGreatPlainsGl leaves open, and returns
// nothing when there is none. It reads the rows into memory, has them compared by
// glFindDifferences, writes each row's `diff` back to the area and previews the rows that differ.
std::vector<GlOrderDetail> gl_details_find_differences(core::Session& session) {
    Table* details = session.area("gl_details");
    if (details == nullptr) {
        return {};
    }
    platform::Ui& ui = session.ui();
    std::vector<GlOrderDetail> rows;
    // Record numbers run parallel to `rows`: entry i belongs to row i. The write-back below
    // depends on this, so both lists must grow together and keep their order.
    std::vector<int64_t> recnos;
    (void)details->setOrder("ordernum");
    for (details->goTop(); !details->eof(); details->skip()) {
        GlOrderDetail d;
        d.ordernum = platform::integerOf(details->get("ordernum"));
        d.row.tagline = text(details->record(), "tagline");
        d.row.debAcctno = text(details->record(), "deb_acctno");
        d.row.crdAcctno = text(details->record(), "crd_acctno");
        d.row.accountno = text(details->record(), "accountno");
        d.row.debTotal = platform::decimalOf(details->get("deb_total"));
        d.row.crdTotal = platform::decimalOf(details->get("crd_total"));
        // The order by ordernum puts the rows of one order next to each other, so a changed number
        // means a new order and the notice is renewed once per order, not once per row.
        if (rows.empty() || rows.back().ordernum != d.ordernum) {
            ui.showWait(std::to_string(d.ordernum));
        }
        rows.push_back(std::move(d));
        recnos.push_back(details->recno());
    }
    ui.clearWait();
    std::vector<GlOrderDetail> shown = glFindDifferences(rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Goes by record number because several rows share one order number, which would not tell
        // them apart.
        if (details->go(recnos[i])) {
            details->replace("diff", Value(rows[i].diff));
        }
    }
    platform::ReportRequest request;
    request.layout = "gl_details_2";
    request.output = platform::ReportRequest::Output::PreviewPrintDialog;
    (void)core::reportOverRows(
        session, std::move(request), *details,
        [](const Record& r) {
            // A row needs a difference and at least one total that is not 0; rows without any
            // amount stay out even when they carry a difference.
            return !platform::decimalOf(r.get("diff")).isZero() &&
                   (!platform::decimalOf(r.get("crd_total")).isZero() ||
                    !platform::decimalOf(r.get("deb_total")).isZero());
        },
        "ordernum");
    return shown;
}

// Walks all orders and keeps those the mode asks for, with customer, payment and item lines
// loaded, so that posting needs no further reads of them. REDO takes the orders of one batch, NEW
// those not yet exported by this program, and any other mode those in the date range. Orders come
// back in order number order, except for refunds chosen by settlement date, which follow at the
// end.
std::vector<GlCandidate> selectGlOrders(core::Session& session, const GlRun& run) {
    // Trimmed and in capitals, as is each order's `exportedto` before it is compared, so case and
    // padding make no difference.
    const std::string code = platform::upper(platform::alltrim(run.prgcode));
    std::set<std::string> methods;
    for (const Record& m : apart(session, "pmtmthds")->readAll()) {
        methods.insert(text(m, "methodkey"));
    }
    std::unique_ptr<Table> cust = apart(session, "cust", "custnum");
    std::unique_ptr<Table> payments = apart(session, "payments", "paynum");
    std::unique_ptr<Table> items = apart(session, "items", "ordernum");
    std::unique_ptr<Table> skus = apart(session, "skus", "item");
    std::unique_ptr<Table> skumast = apart(session, "skumast", "sku");

    std::vector<GlCandidate> out;
    std::vector<GlCandidate> refunds;
    std::unique_ptr<Table> orders = apart(session, "orders", "ordernum");
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        const Record& o = orders->record();
        const int64_t paynum = platform::integerOf(o.get("paynum"));
        const char type = letter(o, "odr_type");
        // A repeated batch skips the tests on dates, settlement and status below: what was posted
        // under the number is taken again, even if the order has become historical since.
        if (run.mode == "REDO") {
            // The store export numbers its batches in the same field: a repeated batch
            // takes only the orders this program posted under that number.
            if (platform::integerOf(o.get("exp_batch")) != run.batch ||
                platform::upper(platform::alltrim(text(o, "exportedto"))) != code)
                continue;
        } else {
            if (platform::logicalOf(o.get("historical")) || paynum <= 0 || type == 'E' ||
                platform::logicalOf(o.get("pending")) || letter(o, "odr_status") == 'D') {
                continue;
            }
        }
        // These three tests hold in every mode, REDO included: the order's payment method,
        // customer and payment must all exist, or the order is left out without a message.
        if (methods.count(text(o, "mop")) == 0)
            continue;
        if (!cust->seek(Value(platform::integerOf(o.get("custnum"))), platform::SeekMode::Exact))
            continue;
        if (!payments->seek(Value(paynum), platform::SeekMode::Exact))
            continue;
        const Record& p = payments->record();
        GlCandidate c;
        // postGreatPlainsGl locks and stamps by this record number, so it must come from the
        // orders table itself.
        c.recno = orders->recno();
        c.odrDate = dateOf(o.get("odr_date"));
        c.fxshipdate = dateOf(o.get("fxshipdate"));
        c.senttopos = dateOf(o.get("senttopos"));
        c.paysettldt = dateOf(p.get("paysettldt"));
        // Stays false outside the "Date shipped" basis, so in the other cases refunds keep their
        // place among the orders.
        bool refundBySettlement = false;
        if (run.mode != "REDO") {
            const bool settledRule = !run.settledOnly || platform::logicalOf(o.get("settled"));
            if (run.mode == "NEW") {
                // NEW looks at no date: an order waits, however old, until this program's code
                // stands in exportedto.
                if (!settledRule ||
                    platform::upper(platform::alltrim(text(o, "exportedto"))) == code)
                    continue;
            } else {
                bool keep = false;
                // From 1 March to 31 March, both days pass and 1 April does not. A blank date
                // passes only when begdate is blank too, so an open start also brings in orders
                // that lack the date.
                auto within = [&](Date d) {
                    return d.isEmpty() ? run.begdate.isEmpty()
                                       : (run.begdate.isEmpty() || !(d < run.begdate)) &&
                                             !(run.enddate < d);
                };
                if (run.dateBasis == "Date shipped") {
                    // Under "Date shipped" a type R order goes by the day its payment settled, not
                    // by a ship date. That date must be filled in, even with an open start, and
                    // the settledOnly rule is not applied to it.
                    if (type == 'R') {
                        keep = !c.paysettldt.isEmpty() && within(c.paysettldt);
                        refundBySettlement = keep;
                    } else {
                        keep = settledRule && within(c.fxshipdate);
                    }
                } else if (run.dateBasis == "Date sent to POS/Accounting") {
                    keep = settledRule && within(c.senttopos);
                } else if (run.dateBasis == "Date payment settled") {
                    keep = settledRule && within(c.paysettldt);
                } else {
                    keep = settledRule && within(c.odrDate);
                }
                if (!keep)
                    continue;
            }
        }
        GlOrder& g = c.order;
        g.ordernum = platform::integerOf(o.get("ordernum"));
        g.custnum = platform::integerOf(o.get("custnum"));
        // A blank type is posted as 'S'. The tests above still see the blank, as they use the raw
        // letter.
        g.odrType = type == ' ' ? 'S' : type;
        g.released = platform::logicalOf(o.get("released"));
        g.processed = platform::logicalOf(o.get("processed"));
        g.tax = platform::decimalOf(o.get("tax"));
        g.shipping = platform::decimalOf(o.get("shipping"));
        g.odrDisc = platform::decimalOf(o.get("odr_disc"));
        g.odrTotal = platform::decimalOf(o.get("odr_total"));
        g.cardtype = text(o, "cardtype");
        g.paymop = letter(p, "paymop");
        g.payothmop = letter(p, "payothmop");
        g.primeAmt = platform::decimalOf(p.get("prime_amt"));
        g.payothamt = platform::decimalOf(p.get("payothamt"));
        g.paycctype = letter(p, "paycctype");
        c.firstname = text(cust->record(), "firstname");
        c.lastname = text(cust->record(), "lastname");
        c.odrStatus = text(o, "odr_status");
        c.settled = platform::logicalOf(o.get("settled"));
        c.subtotal = platform::decimalOf(o.get("subtotal"));
        // Orders without a customer were skipped above, so this holds for each candidate built
        // here.
        g.customerFound = true;
        g.cpTypeNo = static_cast<int>(platform::integerOf(cust->get("cp_type_no")));
        // The seek finds the first line of the order, and the loop stops when the number changes.
        // An order without items keeps an empty list and is still a candidate.
        if (items->seek(Value(g.ordernum), platform::SeekMode::Exact)) {
            for (; !items->eof() && platform::integerOf(items->get("ordernum")) == g.ordernum;
                 items->skip()) {
                const Record& it = items->record();
                GlLine l;
                l.item = text(it, "item");
                l.quanto = platform::integerOf(it.get("quanto"));
                l.itUnlist = platform::decimalOf(it.get("it_unlist"));
                l.itUncost = platform::decimalOf(it.get("it_uncost"));
                l.itTotal = platform::decimalOf(it.get("it_total"));
                l.itStatus = text(it, "it_status");
                l.refrestock = platform::logicalOf(it.get("refrestock"));
                // The item leads to its SKU and the SKU to the master row with the flags. If
                // either step finds nothing, the line is still added, with hasStock and the flags
                // at their defaults.
                if (skus->seek(Value(l.item), platform::SeekMode::Exact) &&
                    skumast->seek(skus->get("sku"), platform::SeekMode::Exact)) {
                    const Record& s = skumast->record();
                    l.hasStock = true;
                    l.shipsku = platform::logicalOf(s.get("shipsku"));
                    l.nonmerch = platform::logicalOf(s.get("nonmerch"));
                    l.giftctflag = platform::logicalOf(s.get("giftctflag"));
                    l.dropship = platform::logicalOf(s.get("dropship"));
                }
                g.lines.push_back(std::move(l));
            }
        }
        // The line shown for the order names the company, or "last,first" without one, cut to 25
        // characters. The total is right-aligned in nine places, and a repeated batch leaves out
        // the ship date.
        const std::string company = text(cust->record(), "company");
        std::string name = !company.empty() ? company
                                            : text(cust->record(), "lastname") + "," +
                                                  text(cust->record(), "firstname");
        name = name.substr(0, 25);
        c.orderlist = fit(std::to_string(g.custnum), 8, false) + " " + name + " " +
                      fit(std::to_string(g.ordernum), 10, false) + " " + c.odrDate.toMdy() + " " +
                      (run.mode == "REDO" ? std::string() : c.fxshipdate.toMdy() + "  ") +
                      fit(g.odrTotal.round(2).toString(2), 9, true);
        (refundBySettlement ? refunds : out).push_back(std::move(c));
    }
    // Settlement-date refunds are moved behind the other orders only now, after the walk, which
    // keeps their own order number sequence.
    for (GlCandidate& r : refunds)
        out.push_back(std::move(r));
    return out;
}

// Evaluates the chosen orders, builds the summary and, in NEW mode only, stamps the orders and
// records the batch. The order of steps matters: workbook staged, orders locked, stamps checked
// again, everything written in one transaction, file renamed. A run cancelled before the commit
// thus leaves no workbook under the final name. `posted` is the order count on success and -1 when
// another workstation got in between.
GlResult postGreatPlainsGl(core::Session& session, const GlRun& run,
                           const std::vector<GlCandidate>& chosen, int64_t batch,
                           bool writeWorkbook, const std::function<bool(const GlResult&)>& output) {
    platform::Ui& ui = session.ui();
    const Date today = session.clock().today();
    const bool report = run.mode == "REPORT";
    // Reports belong to no batch, so their files carry the number 0.
    const int64_t fileBatch = report ? 0 : batch;
    GlResult result;
    std::vector<GlChartRow> chart = loadChart(session);
    // Counted before glSummary receives the chart, because the account_id of a row added later is
    // based on it: 42 rows give the new one 43.
    const size_t chartRows = chart.size();
    Table* details = nullptr;
    // An earlier report's rows must go first, or gl_details_find_differences would mix two runs.
    // The new area belongs to the session and stays open after this function returns.
    if (report) {
        (void)session.closeArea("gl_details");
        details = &session.addArea(platform::WorkTable::create(
            session.store().work(), session.store().registry().layout("gl_details"), "gl_details"));
    }
    GlTotals totals;
    // Pointers into `chosen`, valid as long as the caller leaves that vector unchanged during the
    // call.
    std::vector<const GlCandidate*> posted;
    {
        platform::WaitNotice wait(ui);
        const std::string of = " of " + std::to_string(chosen.size());
        for (size_t at = 0; at < chosen.size(); ++at) {
            const GlCandidate& c = chosen[at];
            if (c.exportFlag != "Yes")
                continue;
            wait.show("Evaluating Order Number: " + std::to_string(c.order.ordernum) +
                      "       Rec #: " + std::to_string(at + 1) + of);
            const GlOrderPostings p = glPostOrder(c.order, run.clientCode);
            if (p.refusal) {
                // Left out entirely: no postings, no count, no stamp.
                ui.message(platform::MessageKind::Message, *p.refusal);
                result.refusals.push_back(*p.refusal);
                continue;
            }
            // A warning only informs: unlike a refused order, this one is still posted and
            // counted.
            if (p.warning)
                ui.message(platform::MessageKind::Message, *p.warning);
            if (report) {
                for (const GlPosting& posting : p.postings) {
                    const GlDetail row = glDetail(chart, posting);
                    addOrderToDetails(*details, c, row, run.dateBasis);
                    result.details.push_back({c.order.ordernum, row, Decimal()});
                }
            }
            // Reached only by orders that were not refused, so the totals and the list of orders
            // to stamp cover the same set.
            totals.add(c.order, p);
            posted.push_back(&c);
        }
    }
    if (details != nullptr) {
        details->goTop();
    }
    // Added before glSummary runs, so that the adjustments are part of the summary rows. An empty
    // workbook path makes glInventoryAdjustments only add up.
    if (run.includeInventoryAdjustments) {
        if (run.exportInvAdjDetails) {
            result.adjustmentsWorkbook = glAdjustmentsWorkbookFile(run, fileBatch, today);
        }
        const GlAdjustments adj =
            glInventoryAdjustments(session, run.begdate, run.enddate, result.adjustmentsWorkbook);
        totals.addAdjustments(adj.debits, adj.credits);
    }
    bool grew = false;
    result.summary = glSummary(chart, totals, &grew);
    // glSummary reports that it needed a chart row that was not there. Storing it lets the next
    // run load it with the rest of the chart.
    if (grew) {
        std::unique_ptr<Table> table = apart(session, "chart_of_accounts");
        Record row(table->schema());
        row.set("tagline", Value(std::string("GIFT CERTIFICATE SALES")));
        row.set("include", Value(true));
        row.set("account_id", Value(static_cast<int64_t>(chartRows) + 1));
        (void)table->append(row);
    }
    // The callback sees the finished summary before any order is stamped, and its answer replaces
    // the writeWorkbook argument.
    if (output) {
        writeWorkbook = output(result);
    }
    const std::filesystem::path target = glWorkbookFile(run, fileBatch, today);
    std::filesystem::path pending;
    if (writeWorkbook) {
        // Only NEW has a commit to wait for, so only NEW gets a pending name; other modes put the
        // file in place at once. On failure the function returns here, before any lock or stamp.
        if (!stageWorkbook(session, run, result.summary, target,
                           run.mode == "NEW" ? &pending : nullptr)) {
            return result;
        }
        result.workbook = target;
    }
    // Repeats and reports end here with their count and leave the stamps on the orders as they
    // are.
    if (run.mode != "NEW") {
        result.posted = static_cast<int>(totals.count);
        return result;
    }

    const std::string code = platform::alltrim(run.prgcode);
    std::unique_ptr<Table> orders = apart(session, "orders", "ordernum");
    std::unique_ptr<Table> batches = apart(session, "export_orders_batches");
    std::unique_ptr<Table> programs = apart(session, "export_orders_programs");
    // The posted orders are locked and stamped as one set; a lock refused or an order posted
    // meanwhile by another workstation cancels the whole run.
    std::vector<int64_t> recnos;
    // Serves two ends: it names the order in the refusal message, and it tells the orders of this
    // run from others in the same number range.
    std::map<int64_t, int64_t> orderAt;  // record number -> order number
    int64_t lowest = 0, highest = 0;
    for (const GlCandidate* c : posted) {
        recnos.push_back(c->recno);
        orderAt.emplace(c->recno, c->order.ordernum);
        // The first order sets `lowest`, as the starting 0 would win every comparison with min.
        // Orders 105, 98 and 120 give 98 and 120, which bound the second read of stamps below.
        lowest = recnos.size() == 1 ? c->order.ordernum : std::min(lowest, c->order.ordernum);
        highest = std::max(highest, c->order.ordernum);
    }
    // The one way out for a cancelled posting: it removes the staged workbook, which no batch row
    // names yet, tells the user and returns -1. It must not be used after the commit, when the
    // orders are already stamped.
    const auto refuse = [&](int64_t ordernum) {
        std::error_code ec;
        if (!pending.empty())
            std::filesystem::remove(pending, ec);
        ui.message(platform::MessageKind::Message,
                   "Order " + std::to_string(ordernum) +
                       " was posted meanwhile by another workstation. Posting cancelled.");
        result.posted = -1;
        return result;
    };
    platform::LockManager& locks = orders->database().locks();
    // A store without a lock backend skips the locking and relies on the check of stamps inside
    // the transaction.
    const bool lockable = orders->database().lockBackend() != nullptr;
    const platform::LockTable lockTable = orders->lockTable();
    int64_t refused = 0;
    if (lockable &&
        !locks.lockRecords(lockTable, recnos, {50, std::chrono::milliseconds(2)}, &refused)) {
        // If the refused record is not one of this run's, the message names order 0.
        return refuse(orderAt.count(refused) != 0 ? orderAt[refused] : 0);
    }
    // Releases the record locks on every way out, including a refusal or an exception. It is
    // declared before the transaction and so destroyed after it: the rows stay locked until the
    // transaction has ended. It holds references, so the table and list must be declared before
    // it.
    struct Unlock {
        platform::LockManager& locks;
        const platform::LockTable& table;
        const std::vector<int64_t>& recnos;
        bool on;
        ~Unlock() {
            if (on)
                locks.unlockRecords(table, recnos);
        }
    } unlock{locks, lockTable, recnos, lockable};
    platform::crashPoint("gl_before_commit");
    {
        platform::Transaction transaction(orders->database().connection());
        // The locks do not show what happened between selection and locking, so the stamps are
        // read again. The number range keeps the read small but also catches orders outside this
        // run, hence the test against orderAt.
        for (const Record& done :
             orders->readAll({{"exportedto", platform::Comparison::Equal, Value(code)},
                              {"ordernum", platform::Comparison::GreaterOrEqual, Value(lowest)},
                              {"ordernum", platform::Comparison::LessOrEqual, Value(highest)}})) {
            if (orderAt.count(done.recno()) != 0) {
                return refuse(platform::integerOf(done.get("ordernum")));
            }
        }
        // exportedto keeps these orders out of the next NEW run, and together with exp_batch it is
        // what REDO searches for. senttopos feeds the "Date sent to POS/Accounting" basis.
        orders->replaceRows(recnos, {{"exportedto", Value(code)},
                                     {"exportedon", Value(today)},
                                     {"completed", Value(true)},
                                     {"exp_batch", Value(batch)},
                                     {"senttopos", Value(today)},
                                     {"posexpnum", Value(batch)}});
        Record row(batches->schema());
        row.set("batchnum", Value(batch));
        row.set("prgcode", Value(code));
        row.set("expdate", Value(platform::DateTime(today, 0, 0, 0)));
        row.set("exported", Value(totals.count));
        row.set("amount", Value(totals.amount));
        row.set("first_odr", Value(totals.firstOdr));
        row.set("last_odr", Value(totals.lastOdr));
        row.set("enddate", Value(run.enddate));
        // Written in the same transaction as the stamps, so a committed batch knows which pending
        // file belongs to which final name. After a crash recoverGreatPlainsBatches reads it here.
        // Without a workbook the field stays empty.
        row.set("pendfiles",
                Value(pending.empty() ? std::string()
                                      : platform::AtomicFile::encodePending({{pending, target}})));
        (void)batches->append(row);
        // Adds this run to the running totals of the first row with the same process and stops
        // there. If no row matches, the batch is still posted.
        for (programs->goTop(); !programs->eof(); programs->skip()) {
            if (platform::alltrim(text(programs->record(), "process")) == run.process) {
                programs->add({{"orders", Value(totals.count)}, {"amount", Value(totals.amount)}});
                programs->replace("lastrun", Value(session.clock().now()));
                break;
            }
        }
        transaction.commit();
    }
    platform::crashPoint("gl_after_commit");
    // Comes after the commit, so the workbook appears under its final name only once its orders
    // are stamped.
    if (!pending.empty()) {
        (void)platform::AtomicFile::publish(pending, target);
    }
    platform::crashPoint("gl_after_rename");
    // Relies on `batches` still standing on the row appended above. It must follow the rename:
    // cleared earlier, a crash in between would leave a pending file that no row names.
    batches->replace("pendfiles", Value(std::string()));
    result.posted = static_cast<int>(totals.count);
    return result;
}

// Lists orders whose settlement and ship dates fall on different sides of the range, and writes
// them to a workbook. The first pass takes selected orders settled outside the range, the second
// takes orders from the whole table settled inside it but shipped outside. Returns the number of
// rows written, or -1 after a message.
int64_t glSettlementShipDifferences(core::Session& session,
                                    const std::vector<GlCandidate>& selection, Date begin, Date end,
                                    const std::filesystem::path& file) {
    // Unlike the test in selectGlOrders, a blank date is never inside here, so unsettled and
    // unshipped orders count as outside.
    auto within = [&](Date day) { return !day.isEmpty() && !(day < begin) && !(end < day); };
    platform::TableDef def{.name = "gl_settle_ship_dates_diffs",
                           .database = platform::DatabaseKind::Work};
    // The order's own values only: no card number or other payment vault column.
    def.fields = {{"reason", 'C', 30, 0},    {"ordernum", 'N', 10, 0},  {"custnum", 'N', 10, 0},
                  {"firstname", 'C', 30, 0}, {"lastname", 'C', 30, 0},  {"odr_type", 'C', 1, 0},
                  {"odr_date", 'D', 8, 0},   {"fxshipdate", 'D', 8, 0}, {"paysettldt", 'D', 8, 0},
                  {"odr_total", 'N', 14, 2}, {"orderlist", 'C', 80, 0}};
    auto layout = std::make_shared<const platform::TableSchema>(std::move(def));
    auto sheet =
        platform::WorkTable::create(session.store().work(), layout, "gl_settle_ship_dates_diffs");
    auto add = [&](const char* reason, int64_t ordernum, int64_t custnum, const std::string& first,
                   const std::string& last, char type, Date odrDate, Date shipped, Date settled,
                   Decimal total, const std::string& orderlist) {
        Record r(*layout);
        r.set("reason", Value(std::string(reason)));
        r.set("ordernum", Value(ordernum));
        r.set("custnum", Value(custnum));
        r.set("firstname", Value(first));
        r.set("lastname", Value(last));
        r.set("odr_type", Value(std::string(1, type)));
        r.set("odr_date", Value(odrDate));
        r.set("fxshipdate", Value(shipped));
        r.set("paysettldt", Value(settled));
        r.set("odr_total", Value(total));
        r.set("orderlist", Value(orderlist));
        (void)sheet->append(r);
    };
    std::unique_ptr<Table> cust = apart(session, "cust", "custnum");
    // Moves the position of `cust`, so nothing may rely on its current record across a call. An
    // unknown customer gives two empty names and the row is still listed.
    auto names = [&](int64_t custnum) {
        if (cust->seek(Value(custnum), platform::SeekMode::Exact)) {
            return std::pair(text(cust->record(), "firstname"), text(cust->record(), "lastname"));
        }
        return std::pair(std::string(), std::string());
    };
    for (const GlCandidate& c : selection) {
        if (!within(c.paysettldt)) {
            const auto [first, last] = names(c.order.custnum);
            add("Settlement Date Outside Range", c.order.ordernum, c.order.custnum, first, last,
                c.order.odrType, c.odrDate, c.fxshipdate, c.paysettldt, c.order.odrTotal,
                c.orderlist);
        }
    }
    std::unique_ptr<Table> orders = apart(session, "orders", "ordernum");
    std::unique_ptr<Table> payments = apart(session, "payments", "paynum");
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        const Record& o = orders->record();
        const int64_t paynum = platform::integerOf(o.get("paynum"));
        const int64_t custnum = platform::integerOf(o.get("custnum"));
        // An order without a payment or customer cannot be judged or named and is passed over.
        if (paynum <= 0 || !payments->seek(Value(paynum), platform::SeekMode::Exact) ||
            !cust->seek(Value(custnum), platform::SeekMode::Exact)) {
            continue;
        }
        const Date settled = dateOf(payments->get("paysettldt"));
        const Date shipped = dateOf(o.get("fxshipdate"));
        // With a range of 1 to 31 March, an order settled on 30 March and shipped on 2 April is
        // listed here. This pass needs a settlement date inside the range and the first one needs
        // it outside.
        if (within(settled) && !within(shipped)) {
            const auto [first, last] = names(custnum);
            add("Ship Date Outside Range", platform::integerOf(o.get("ordernum")), custnum, first,
                last, letter(o, "odr_type"), dateOf(o.get("odr_date")), shipped, settled,
                platform::decimalOf(o.get("odr_total")), std::string());
        }
    }
    sheet->goTop();
    const platform::SpreadsheetResult written = platform::writeXlsx(*sheet, file);
    if (!written.ok) {
        session.ui().message(platform::MessageKind::Message, written.error);
        return -1;
    }
    return written.rows;
}

// Finishes the renames of batches that were committed but not yet published. It handles every
// batch row with pending files, whichever program wrote it, and returns how many pending files
// were still there.
int recoverGreatPlainsBatches(core::Session& session, const GlRun& run) {
    std::unique_ptr<Table> batches = apart(session, "export_orders_batches");
    int published = 0;
    for (batches->goTop(); !batches->eof(); batches->skip()) {
        const std::string files = text(batches->record(), "pendfiles");
        if (files.empty())
            continue;
        for (const auto& [pending, target] : platform::AtomicFile::decodePending(files)) {
            // Counted before publishing, which takes the file away. After a crash between the
            // rename and the clearing of the field the pending file is already gone, so it does
            // not count.
            if (std::filesystem::exists(pending))
                ++published;
            (void)platform::AtomicFile::publish(pending, target);
        }
        // Cleared row by row, so if recovery itself is cut off, the rows not yet reached are found
        // again next time.
        batches->replace("pendfiles", Value(std::string()));
    }
    // What is still pending now belongs to no committed batch, such as a run that stopped before
    // its commit. This must come after the loop, or it would delete the files the batch rows still
    // need.
    if (!run.exportdir.empty()) {
        (void)platform::AtomicFile::discardPending(run.exportdir, kGlWorkbookPrefix);
    }
    return published;
}

}  // namespace quorvane::exports
