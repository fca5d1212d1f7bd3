/*
 * Runs a print batch from the rows chosen in `srchtemp`: it marks a new batch or takes up an old
 * one, prints the documents group by group, then updates the batch header and shows the totals.
 * `bchprtps` drives the steps in a fixed order under a run lock, with `bchpstmp` holding the run's
 * orders. Prepared orders pass through a callback into `BatchJobs`, which writes an order's print
 * marks after the job holding it was accepted. As `groupWaiting` looks for orders without a print
 * date, those of a refused job still count as waiting.
 */
#include "printing/print_batch_run.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "clubs/club_dates.h"
#include "config/settings.h"
#include "core/custom_code.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "payments/payment_helpers.h"
#include "platform/crash_point.h"
#include "platform/report/print_job.h"
#include "platform/report/report_service.h"
#include "platform/store/decimal.h"
#include "platform/store/connection.h"
#include "platform/store/lock_manager.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/batch_print_settings.h"
#include "printing/print_confirmation.h"
#include "printing/print_marks.h"
#include "printing/print_order.h"
#include "printing/print_order_internal.h"
#include "printing/print_summary.h"

namespace quorvane::printing {

using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

/// The hook after every group of a run.
constexpr int kAfterGroupsHook = 19;

std::string trimmed(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

/// Where an order of the batch is stored, and its club membership.
struct StoredOrder {
    int64_t recno = 0;
    int64_t rpclubnum = 0;
};

/// The record number and club membership of each order of `ordernums` in `orders` (its
/// first row, as a seek on the order number finds it); an order not there has no entry. One
/// query for a few hundred.
std::map<int64_t, StoredOrder> orderRows(Table& orders, const std::vector<int64_t>& ordernums) {
    // 600 order numbers take three queries, of 256, 256 and 88; an empty list runs none and gives
    // an empty map.
    constexpr size_t kPerQuery = 256;
    std::map<int64_t, StoredOrder> rows;
    const std::string column = core::columnOf(orders, "o", "ordernum");
    for (size_t first = 0; first < ordernums.size(); first += kPerQuery) {
        const size_t count = std::min(kPerQuery, ordernums.size() - first);
        std::vector<Value> params(ordernums.begin() + static_cast<std::ptrdiff_t>(first),
                                  ordernums.begin() + static_cast<std::ptrdiff_t>(first + count));
        const std::string list = detail::keyList(params);
        platform::Statement& statement = orders.database().connection().cached(
            "SELECT " + column + ", o._recno, " + core::columnOf(orders, "o", "rpclubnum") +
            " FROM " + core::sqlSource(orders) + " o WHERE " + column + " IN (" + list +
            ") ORDER BY o._recno");
        statement.bindAll(params);
        // The rows come in record order and `emplace` keeps the entry already there, so of several
        // rows with one order number the lowest record number wins.
        while (statement.step()) {
            rows.emplace(statement.columnInt(0),
                         StoredOrder{statement.columnInt(1), statement.columnInt(2)});
        }
        // The connection keeps this statement for reuse, so it is reset once its rows are read.
        statement.reset();
    }
    return rows;
}

/// Prints the prepared orders in print jobs (one PDF file or one printer job each) and
/// stamps a job's orders in one transaction once the whole job was accepted; the orders of
/// a job that failed keep no mark, and no later job is started.
class BatchJobs {
public:
    // Zero orders per job counts as one, so that `room()` is not zero from the start.
    BatchJobs(core::Session& session, int64_t batchno, const BatchRunSteps& steps)
        : m_session(session),
          m_batchno(batchno),
          m_perJob(std::max<size_t>(steps.ordersPerJob, 1)),
          m_pdfFolder(steps.pdfFolder) {}

    /// Lays the order's documents out into the current job at once (their rows may be
    /// refilled afterwards) and keeps its stamps for the job's end.
    void add(PreparedOrder&& order) {
        // After a refusal the caller may go on adding: the orders are dropped here, neither
        // printed nor stamped.
        if (m_failed) {
            return;
        }
        // A job starts with its first order, so a run that prepares no order starts no job at all.
        if (m_job == nullptr && !start()) {
            m_failed = true;
            return;
        }
        for (const platform::ReportRequest& request : order.requests) {
            (void)m_job->add(request);
        }
        // The job laid the documents out: the last one's values serve the next order's.
        if (!order.requests.empty()) {
            // The values can be moved out only now, after the loop has handed every request to the
            // job.
            m_session.part<detail::SpareDocumentValues>().values =
                std::move(order.requests.back().values);
        }
        // From here on the pending order serves only for its number and its marks.
        order.requests.clear();
        m_pending.push_back(std::move(order));
        // With 50 orders a job this is reached at the 25th order of the third and later jobs. With
        // one order a job the half is 0, while one order is already pending, so it is not reached.
        if (m_jobs >= 3 && m_pending.size() == m_perJob / 2) {
            platform::crashPoint("print_batch_mid_job");
        }
        if (m_pending.size() >= m_perJob) {
            flush();
        }
    }

    /// Ends the current job: sent, and its orders stamped once it was accepted.
    void flush() {
        if (m_job == nullptr) {
            return;
        }
        // The job and its orders are taken out of the members before the job is ended, so nothing
        // of it is left behind whichever way `finish()` turns out.
        std::unique_ptr<platform::PrintJob> job = std::move(m_job);
        std::vector<PreparedOrder> orders = std::move(m_pending);
        // A vector that was moved from has no promised content; clearing it makes it surely empty
        // for the next job.
        m_pending.clear();
        if (job->finish() != platform::ReportOutcome::Done) {
            m_failed = true;
            return;
        }
        // Between acceptance and stamping the orders are printed but carry no mark yet, so a stop
        // at this point leaves them looking unprinted.
        platform::crashPoint("print_batch_job_accepted");
        stamp(orders);
    }

    /// A job was refused: the orders after it were not printed.
    bool failed() const { return m_failed; }

    /// Orders the current job (or the next one) takes before it is sent.
    size_t room() const { return m_perJob - std::min(m_pending.size(), m_perJob); }

private:
    bool start() {
        platform::ReportService* reports = m_session.context().reports();
        // Without a report service no job can start; `add` then marks the run as failed, and the
        // rest of the run goes on without printing.
        if (reports == nullptr) {
            return false;
        }
        // The count also numbers the PDF files, from 1: the second job of batch 120 goes to
        // `batch-120-job-2.pdf`, so the jobs of one run do not overwrite each other.
        ++m_jobs;
        platform::PrintJobOptions options;
        options.title = "Print batch " + std::to_string(m_batchno);
        if (!m_pdfFolder.empty()) {
            options.output = platform::ReportRequest::Output::Pdf;
            options.pdfPath = m_pdfFolder + "/batch-" + std::to_string(m_batchno) + "-job-" +
                              std::to_string(m_jobs) + ".pdf";
        } else if (m_session.isSupportLogin() && m_session.login.debugmode) {
            // The preview applies only when no PDF folder is given; the folder goes first even for
            // a support login in debug mode.
            options.output = platform::ReportRequest::Output::Preview;
        }
        m_job = reports->startJob(options);
        return m_job != nullptr;
    }

    // Works in two passes: the first sorts the job's orders into sets with the same fields to
    // write, the second writes each set with a single call. The record numbers are looked up
    // beforehand for the whole job, not order by order.
    void stamp(const std::vector<PreparedOrder>& job) {
        core::ApartTable orders = core::dataSetApart(m_session, "orders", "_stamps", "ordernum");
        core::ApartTable psinfo = core::dataSetApart(m_session, "psinfo", "_stamps", "psbatchnum");
        if (orders == nullptr || psinfo == nullptr) {
            return;
        }
        std::vector<int64_t> numbers;
        for (const PreparedOrder& order : job) {
            numbers.push_back(order.ordernum);
        }
        const std::map<int64_t, StoredOrder> rows = orderRows(*orders, numbers);
        platform::Transaction transaction(orders->database().connection());
        // Orders stamped alike are written together.
        std::vector<std::pair<std::vector<std::pair<std::string, Value>>, std::vector<int64_t>>>
            alike;
        int64_t printed = 0;
        for (const PreparedOrder& order : job) {
            const auto row = rows.find(order.ordernum);
            // An order no longer found in `orders` is passed over: it gets no marks and is not
            // counted as printed.
            if (row == rows.end()) {
                continue;
            }
            // The overnight flag goes into a copy, so `order.stamps` still tells below whether the
            // order has print marks of its own.
            std::vector<std::pair<std::string, Value>> fields = order.stamps;
            if (order.setOvernight) {
                fields.emplace_back("overnight", Value(true));
            }
            if (!fields.empty()) {
                // Two orders are alike only when their lists hold the same fields, values and
                // order. Three orders with the same marks, one of them also overnight, make two
                // sets and so two writes.
                auto same = std::find_if(alike.begin(), alike.end(), [&fields](const auto& group) {
                    return group.first == fields;
                });
                if (same == alike.end()) {
                    same = alike.insert(alike.end(), {fields, {}});
                }
                same->second.push_back(row->second.recno);
            }
            // An order that only gets the overnight flag is written but not counted, and its club
            // dates are left alone.
            if (!order.stamps.empty()) {
                ++printed;
                (void)clubs::Update_Last_Dates_And_Next_Due_Date(
                    m_session, order.ordernum, row->second.rpclubnum, false, true);
            }
        }
        for (const auto& [fields, recnos] : alike) {
            orders->replaceRows(recnos, fields);
        }
        // The header's count grows by this job's orders only, ahead of the commit that ends the
        // job's marks. A batch without a header row skips the count.
        if (printed > 0 && psinfo->seek(Value(m_batchno), SeekMode::Exact)) {
            psinfo->add("totalprted", Value(platform::Decimal(printed)));
        }
        transaction.commit();
    }

    core::Session& m_session;
    int64_t m_batchno;
    size_t m_perJob;
    std::string m_pdfFolder;
    std::unique_ptr<platform::PrintJob> m_job;
    int m_jobs = 0;
    std::vector<PreparedOrder> m_pending;
    bool m_failed = false;
};

/// Rush orders: the overnight flag, or a ship method of type "O" or "S".
bool isRush(core::Session& session, const Record& row) {
    // The flag is tested first, which saves looking up the ship method for orders already marked
    // overnight.
    if (platform::logicalOf(row.get("overnight"))) {
        return true;
    }
    const std::string type = payments::GetSMType(session, platform::integerOf(row.get("shipvia")));
    return type == "O" || type == "S";
}

/// The run's work table `bchpstmp`, empty. It is indexed on the order number alone, which
/// the run reads it by; its other tags still order it.
platform::WorkTable& freshRunTable(core::Session& session) {
    // A table left open by an earlier run is emptied and used again. If the area is not open, or
    // holds another kind of table, it is closed and created anew below.
    if (auto* open = dynamic_cast<platform::WorkTable*>(session.area("bchpstmp"))) {
        open->zap();
        return *open;
    }
    session.closeArea("bchpstmp");
    platform::Store& store = session.store();
    return dynamic_cast<platform::WorkTable&>(session.addArea(platform::WorkTable::createIndexing(
        store.work(), store.registry().layout("bchpstmp"), {"ordernum"}, "bchpstmp")));
}

/// Empties `bchpstmp` and gives its rows, not written yet, made from the rows of `srchtemp`
/// at "Yes"; none when there is none.
std::vector<Record> runTableRows(core::Session& session, bool overnightOnly) {
    // The table is emptied before the selection is looked at, so a call without a selection does
    // not leave an earlier run's orders behind.
    platform::WorkTable& run = freshRunTable(session);
    (void)run.setOrder("ordernum");
    Table* selection = session.area("srchtemp");
    std::vector<Record> rows;
    if (selection == nullptr) {
        return rows;
    }
    // The fields the two layouts share, found once for all the rows.
    const platform::SharedFields shared(selection->schema(), run.schema());
    // The rows at "No" are left to the engine; the test below judges the rest.
    for (const Record& row : selection->readAll(
             {{"selected", platform::Comparison::NotEqual, Value("No")}})) {
        // The value is trimmed and compared without regard to case, so "yes " counts. Blank and
        // other values pass the engine's filter and are dropped here.
        if (platform::upper(trimmed(row.get("selected"))) != "YES" ||
            (overnightOnly && !isRush(session, row))) {
            continue;
        }
        Record copy(run.schema());
        shared.copy(row, copy);
        // Set after the copy, so `sort` and `itemlot` start blank whatever the selection's row
        // held.
        copy.set("sort", Value(" "));
        copy.set("itemlot", Value(std::string(12, ' ')));
        rows.push_back(std::move(copy));
    }
    return rows;
}

/// Writes the run's rows to `bchpstmp`, which holds none.
void writeRunTable(core::Session& session, const std::vector<Record>& rows) {
    if (auto* run = dynamic_cast<platform::WorkTable*>(session.area("bchpstmp"))) {
        detail::rewrite(*run, rows);
    }
}

/// True while an order of the run's work table is in `group` in `orders` without a print
/// date: one query.
bool groupWaiting(core::Session& session, char group) {
    Table* run = session.area("bchpstmp");
    core::ApartTable orders = core::dataSetApart(session, "orders", "_run", "ordernum");
    if (run == nullptr || orders == nullptr) {
        return false;
    }
    const auto o = [&orders](std::string_view f) { return core::columnOf(*orders, "o", f); };
    const std::string b = core::columnOf(*run, "b", "ordernum");
    // An order number's first row in `orders` is the order, as a seek finds it.
    platform::Statement& statement = orders->database().connection().cached(
        "SELECT 1 FROM " + core::sqlSource(*run) + " b JOIN " + core::sqlSource(*orders) +
        " o ON " + o("ordernum") + " = " + b + " AND o._recno = (SELECT MIN(f._recno) FROM " +
        core::sqlSource(*orders) + " f WHERE " + core::columnOf(*orders, "f", "ordernum") + " = " +
        b + ") WHERE " + o("psgroup") + " = ? AND " + o("psprtdate") + " = ?");
    // An empty date stands for not printed yet. The group is bound as a parameter, so the same
    // statement text serves every group.
    statement.bindAll({Value(std::string(1, group)), Value(platform::Date())});
    // One row is enough to answer the question, so the rest of the result is not read.
    const bool waiting = statement.step();
    statement.reset();
    return waiting;
}

/// Every order of the batch, read from `orders`; with `also`, only those that meet it too.
std::vector<Record> batchOrders(core::Session& session, int64_t batchno,
                                const std::vector<platform::FieldCondition>& also = {}) {
    // When `orders` cannot be opened the result is empty, which callers cannot tell from a batch
    // without orders.
    core::ApartTable orders = core::dataSetApart(session, "orders", "_batch", "psbatch");
    if (orders == nullptr) {
        return {};
    }
    // The batch's rows are the ones whose `psbatch` key starts with its number: one read, in
    // the tag's order.
    std::vector<platform::FieldCondition> conditions{
        {"psbatchnum", platform::Comparison::Equal, Value(batchno)}};
    conditions.insert(conditions.end(), also.begin(), also.end());
    return orders->readAll(conditions);
}

platform::ReportRequest::Output listOutput(core::Session& session) {
    return session.isSupportLogin() && session.login.debugmode
               ? platform::ReportRequest::Output::Preview
               : platform::ReportRequest::Output::PrintDialog;
}

/// The batch list of a new batch: `PSBTemp` in sequence order, layout `batchps`.
void printBatchList(core::Session& session, int64_t batchno) {
    platform::WorkTable& list = detail::freshWorkTable(session, "PSBTemp");
    Table* run = session.area("bchpstmp");
    // Names, totals and places for the list come from the run's rows, looked up by order number.
    // An order of the batch that is not among them keeps its line, with those fields left unset.
    std::map<int64_t, Record> selection;
    if (run != nullptr) {
        for (const Record& row : detail::rowsOf(*run)) {
            selection.emplace(platform::integerOf(row.get("ordernum")), row);
        }
    }
    std::vector<Record> orders = batchOrders(session, batchno);
    // The sort is stable, so orders with equal sequence numbers stay in the order they were read.
    std::stable_sort(orders.begin(), orders.end(), [](const Record& a, const Record& b) {
        return platform::integerOf(a.get("psbatchseq")) < platform::integerOf(b.get("psbatchseq"));
    });
    std::vector<Record> rows;
    for (const Record& order : orders) {
        Record row(list.schema());
        for (const char* field : {"ordernum", "custnum", "psprtdate", "psgroup"}) {
            row.set(field, order.get(field));
        }
        // The list holds the sequence number as text, so it is converted here: 7 becomes "7".
        row.set("psbatchseq", Value(std::to_string(platform::integerOf(order.get("psbatchseq")))));
        if (auto found = selection.find(platform::integerOf(order.get("ordernum")));
            found != selection.end()) {
            for (const char* field : {"firstname", "lastname", "odr_total", "city", "state"}) {
                row.set(field, found->second.get(field));
            }
        }
        rows.push_back(std::move(row));
    }
    detail::rewrite(list, rows);
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return;
    }
    platform::ReportRequest request;
    request.layout = "batchps";
    request.rows = &list;
    request.values = {{"bdate", Value(session.clock().today())}, {"ordercnt", Value(int64_t{0})}};
    request.output = listOutput(session);
    // The preview is shown first and printing is then offered as a second run of the same request,
    // with the print dialog as output.
    if (request.output == platform::ReportRequest::Output::Preview) {
        (void)reports->run(request);
        if (!session.ui().yesno("Send report to printer?")) {
            return;
        }
        request.output = platform::ReportRequest::Output::PrintDialog;
        // The request runs again over the same table, so its position goes back to the first row.
        list.goTop();
    }
    (void)reports->run(request);
}

/// The batch's gift cards: orders with a gift message and a gift-wrapped line.
void printGiftCards(core::Session& session, int64_t batchno) {
    platform::WorkTable& cards = detail::freshWorkTable(session, "t_gftcrd");
    core::ApartTable items = core::dataSetApart(session, "items", "_gift", "ordernum");
    std::vector<Record> rows;
    // Only orders with a gift message are read.
    for (const Record& order : batchOrders(
             session, batchno, {{"giftmsg", platform::Comparison::NotEqual, Value("")}})) {
        // The trimmed test also drops messages made of blanks. Without the `items` table no order
        // can be checked for wrapping, so there are no cards.
        if (trimmed(order.get("giftmsg")).empty() || items == nullptr) {
            continue;
        }
        const int64_t ordernum = platform::integerOf(order.get("ordernum"));
        bool wrapped = false;
        // The table is ordered by order number: the seek lands on the order's first line, and the
        // walk ends at the first line of another order or at the table's end.
        for (bool found = items->seek(Value(ordernum), SeekMode::Exact);
             found && !items->eof() && platform::integerOf(items->get("ordernum")) == ordernum;
             items->skip()) {
            // One wrapped line is enough, and the card is added after the walk: an order with
            // three lines, two of them wrapped, gets one card.
            wrapped = wrapped || platform::logicalOf(items->get("gwcharge"));
        }
        if (wrapped) {
            Record row(cards.schema());
            platform::copyShared(order, row);
            // The flag comes from the item lines, so it is set after the order's shared fields
            // were copied.
            row.set("gwcharge", Value(true));
            rows.push_back(std::move(row));
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
        return platform::integerOf(a.get("ordernum")) < platform::integerOf(b.get("ordernum"));
    });
    detail::rewrite(cards, rows);
    // The question is asked only when there are cards; a batch without any passes silently.
    if (!rows.empty() &&
        session.ui().yesno("Number of gift cards found in this batch: " +
                           platform::padLeft(std::to_string(rows.size()), 3) + "\r\rPrint them?")) {
        if (platform::ReportService* reports = session.context().reports()) {
            platform::ReportRequest request;
            request.layout = std::string(kGiftCardLayout);
            request.rows = &cards;
            request.output = platform::ReportRequest::Output::PrintDialog;
            (void)reports->run(request);
        }
    }
    // The table is emptied whether the cards were printed, declined or never found.
    cards.zap();
}

}  // namespace

std::string orderMissingMessage(int64_t ordernum) {
    return "ERROR 1401: Unable to locate order no. " + std::to_string(ordernum) +
           " in the ORDERS table.";
}

// These steps do what `bchprtps` falls back to when a step is not set; job size and PDF folder
// keep the defaults of `BatchRunSteps`. The batch number is not passed on to the summary, since
// `prtsumps` is called with the session alone.
BatchRunSteps standardBatchRunSteps() {
    BatchRunSteps steps;
    steps.printConfirmation = [](core::Session& session, std::string_view kind, int64_t lastPrinted,
                                 int64_t batchno) {
        prtpschk(session, kind, lastPrinted, batchno);
    };
    steps.pickSummary = [](core::Session& session, int64_t) { (void)prtsumps(session); };
    return steps;
}

// The columns are 22 and 10 wide, so a line has 32 characters: "Web Orders:" with 7 is the label,
// 20 spaces and "7". The longest label used below has 21 characters.
std::string totalsLine(std::string_view label, int64_t count) {
    return platform::padRight(label, 22) + platform::padLeft(std::to_string(count), 10);
}

std::string batchTotalsText(const BatchTotals& totals) {
    std::vector<std::string> lines;
    // The key is checked before `at()`, which throws when it is missing. A single Pack & Hold
    // order is enough to switch the whole text to that form.
    const bool packAndHold = totals.groups.count('H') != 0 && totals.groups.at('H') > 0;
    // Adds up several group letters: with 4 orders under S and 2 under N, "SN" gives 6. A letter
    // without orders adds nothing, and no entry is made for it in the map.
    auto group = [&](std::string_view letters) {
        int64_t n = 0;
        for (char letter : letters) {
            if (const auto found = totals.groups.find(letter); found != totals.groups.end()) {
                n += found->second;
            }
        }
        return n;
    };
    lines.push_back(packAndHold
                        ? "Printing of Pack & Hold orders complete.  Totals for ENTIRE BATCH:"
                        : "Printing complete.  Totals for ENTIRE BATCH:");
    lines.push_back(totalsLine("First Order #:", totals.first));
    lines.push_back(totalsLine("Last Order #:", totals.last));
    lines.emplace_back();
    // Pack & Hold goes before the grouped form when both apply, and it has no "Total Printed:"
    // line.
    if (packAndHold) {
        lines.push_back(totalsLine("Pack & Hold Orders:", group("H")));
    } else if (totals.grouped) {
        lines.push_back(totalsLine("Orders Grouped by:", group("P")));
        lines.push_back(totalsLine("Total Printed:", totals.printed));
    } else {
        lines.push_back(totalsLine("Overnight Orders:", group("O")));
        lines.push_back(totalsLine("Web Orders:", group("W")));
        lines.push_back(totalsLine("Backorders:", group("B")));
        lines.push_back(totalsLine("Gift Orders:", group("G")));
        lines.push_back(totalsLine("Multiple Item Orders:", group("M")));
        lines.push_back(totalsLine("Single Item Orders:", group("SN")));
        lines.push_back(totalsLine("Drop Shipment Orders:", group("D")));
        // This total is counted apart from the groups: a group letter without a line above is
        // still in it, so the lines need not add up to it.
        lines.push_back(totalsLine("Total Printed:", totals.printed));
    }
    std::string text;
    // The separator goes before each line but the first, so the text does not end in a carriage
    // return.
    for (size_t i = 0; i < lines.size(); ++i) {
        text += (i == 0 ? "" : "\r") + lines[i];
    }
    return text;
}

// Gives -1 when the run lock is taken, no batch number can be had or the header of a reprint is
// missing, and 0 otherwise, also when nothing matched. `batchno` is an output for a new batch and
// an input for a reprint. Any mode other than `kRunRedo` counts as new.
int bchprtps(core::Session& session, std::string_view mode, bool summary, std::string_view kind,
             int64_t& batchno, const BatchRunChoices& choices, const BatchRunSteps& steps) {
    const bool isNew = mode != kRunRedo;
    const int client = session.startup.versioncode;
    const bool delivery = isDeliveryClient(client);
    platform::Ui& ui = session.ui();
    const bool customPrinting = batchPrintingOptionalFlag(session, "prt_labels").value_or(false);

    PrintRunLock runLock(session);
    // The lock is taken before `bchpstmp` is emptied, so a run that is turned away leaves the work
    // table as it was.
    if (!runLock.take()) {
        ui.message(std::string(kPrbatchLocked));
        return -1;
    }
    // The tables the run reads and writes apart are opened once for the whole run.
    core::ReusedApartTables reused(session);
    // Every way out frees the customers the selection and the printing locked.
    struct ReleaseLocks {
        core::Session& session;
        // Runs on the early returns below as well, and when an exception ends the run, so the
        // simultaneous mark does not outlast it.
        ~ReleaseLocks() {
            session.part<PrintRunState>().simultaneous = false;
            session.locks().releaseAll();
        }
    } releaseLocks{session};

    // A new batch's rows are written to `bchpstmp` once, with their marks.
    std::vector<Record> selectedRows = runTableRows(session, choices.overnightonly);
    // This comes before a batch number is fetched, so an empty selection uses none up.
    if (selectedRows.empty()) {
        ui.message(std::string(kNoMatchingRecords));
        return 0;
    }
    // A reprint needs its rows in the table now: `markReprint` is handed only the session, and
    // `groupWaiting` joins against `bchpstmp`.
    if (!isNew) {
        writeRunTable(session, selectedRows);
    }
    (void)core::openedTable(session, "psinfo", session.dataSet.datadir, core::ModeClause::SHARED,
                            "psbatchnum");

    bool simul = false;
    bool separate = false;
    // For a new batch the user's choice stands; a reprint replaces it with the value stored in the
    // batch's header.
    bool byDept = choices.l_group_by_dept;
    if (isNew) {
        simul = config::rowLogical(session, "settings_batch_printing", "simul_prnt");
        separate = config::rowLogical(session, "settings_batch_printing", "sep_batch");
        const int64_t number = core::GetRecNo(session, "psinfo", "psbatchnum");
        // Without a number the rows are still written, so `bchpstmp` holds the selection when the
        // run stops here.
        if (number == -1) {
            writeRunTable(session, selectedRows);
            return -1;
        }
        batchno = number;
        // The number's check against the highest key may leave `psinfo` in another order.
        (void)core::openedTable(session, "psinfo", session.dataSet.datadir,
                                core::ModeClause::SHARED, "psbatchnum", {}, core::OpenOrder::OnTag);
        ui.showWait(std::string(kGatheringData));
        // The selected rows are moved into this call and must not be used after it. The delivery
        // date counts only for a delivery client that filters by dates.
        const MarkingResult marked = markNewBatch(
            session, NewBatchMarks{.psbatchnum = batchno,
                                   .batch_type = std::string(kind),
                                   .simul_prnt = simul,
                                   .sep_batch = separate,
                                   .byDept = byDept,
                                   .separateSecondDay = choices.l_separate_second_day,
                                   .byDeliveryDate = delivery && choices.usedatefilters},
            std::move(selectedRows));
        ui.clearWait();
        // Missing orders are reported one at a time and the run goes on with the others.
        for (int64_t missing : marked.missing) {
            ui.message(orderMissingMessage(missing));
        }
        // The number is already in `batchno` by now, but a batch in which no order was marked ends
        // like an empty selection.
        if (!marked.done || marked.marked == 0) {
            ui.message(std::string(kNoMatchingRecords));
            return 0;
        }
        platform::crashPoint("print_batch_marked");
    } else {
        // A reprint follows the settings the batch was made with, as its header keeps them, and
        // not the present ones, so it cannot go on without that header.
        const std::unique_ptr<Record> header = findPsInfo(session, batchno);
        if (header == nullptr) {
            ui.message(std::string(kPsinfoMissing));
            return -1;
        }
        simul = platform::logicalOf(header->get("simul_prnt"));
        separate = platform::logicalOf(header->get("sep_batch"));
        byDept = platform::logicalOf(header->get("by_dept"));
        ui.showWait(std::string(kGatheringData));
        const MarkingResult marked = markReprint(session);
        ui.clearWait();
        for (int64_t missing : marked.missing) {
            ui.message(orderMissingMessage(missing));
        }
    }

    // The batch list, for new batches only.
    if (isNew) {
        bool printList = false;
        // The stored flag decides only for client 64, and only when it is set at all; in the other
        // cases the user is asked.
        if (const std::optional<bool> stored = batchPrintingOptionalFlag(session, "prt_ps_bt");
            client == 64 && stored) {
            printList = *stored;
        } else {
            printList = ui.yesno(std::string(kPrintBatchReportFirst), true);
        }
        if (printList) {
            printBatchList(session, batchno);
        }
    }
    if (summary) {
        if (steps.pickSummary) {
            steps.pickSummary(session, batchno);
        } else {
            (void)prtsumps(session);
        }
    }

    // The groups in print order; a job's orders are stamped once the job printed.
    session.part<PrintRunState>().simultaneous = simul;
    // The context's callbacks below hold a reference to `jobs`, so it is declared before the
    // context and must live as long as the printing calls.
    BatchJobs jobs(session, batchno, steps);
    BatchPrintContext context{
        .batchno = batchno,
        .simul_prnt = simul,
        .sep_batch = separate,
        .emit = [&jobs](PreparedOrder&& order) { jobs.add(std::move(order)); },
        .jobRoom = [&jobs] { return jobs.room(); }};
    // A reprint looks at group '2' whatever the choice says; when no order waits there, the group
    // is passed over like any other empty one.
    const bool separateSecondDay = isNew ? choices.l_separate_second_day : true;
    for (char group : kPrintOrder) {
        if (group == '2' && !separateSecondDay) {
            continue;
        }
        ui.showWait("Searching for " +
                    std::string(printGroupName(group, choices.l_separate_second_day, delivery)) +
                    "...");
        // Asking first spares the whole printing call for groups with nothing left to print. Once
        // a job was refused, the remaining groups are searched but not printed.
        const bool waiting = groupWaiting(session, group);
        ui.clearWait();
        if (!waiting || jobs.failed()) {
            continue;
        }
        context.group = group;
        // Two passes put all the group's picking tickets ahead of its packing slips; otherwise one
        // pass prints the group with the kind the caller gave.
        if (simul && separate) {
            (void)PrtBchPS(session, kKindPick, context);
            (void)PrtBchPS(session, kKindPack, context);
        } else {
            (void)PrtBchPS(session, kind, context);
        }
    }
    // Jobs run on across groups: with 50 orders a job, a group of 30 leaves room for 20 of the
    // next. The last job is therefore often part full, and without this call its orders would be
    // neither sent nor stamped.
    jobs.flush();
    session.part<PrintRunState>().simultaneous = false;
    // The spare values belong to the last order printed and are dropped, so they do not stay in
    // the session after the run.
    session.part<detail::SpareDocumentValues>().values.clear();

    // The hook runs after the last job was sent. A setting that is not stored counts as off.
    if (customPrinting) {
        (void)core::Check_For_Custom_Code(
            session, kAfterGroupsHook, client,
            {Value(session.login.debugmode), Value(session.login.lastid)});
    }

    const std::string documents = kind == kKindPack ? "packing lists" : "picking tickets";
    if (!ui.yesno("Did all the " + documents + " print properly?", true)) {
        std::vector<Record> orders = batchOrders(session, batchno);
        // Zero means no order was seen yet: 512 and then 498 give 512 and then 498. For a batch
        // without orders the confirmation is given 0.
        int64_t lowest = 0;
        for (const Record& order : orders) {
            const int64_t n = platform::integerOf(order.get("ordernum"));
            lowest = lowest == 0 ? n : std::min(lowest, n);
        }
        if (steps.printConfirmation) {
            steps.printConfirmation(session, kind, lowest, batchno);
        } else {
            prtpschk(session, kind, lowest, batchno);
        }
    }

    printGiftCards(session, batchno);

    // The header's recount and the orders' status moment: one transaction. The batch's
    // orders it reads also give the totals; the status moment is not among their fields.
    platform::crashPoint("print_batch_end");
    // Stays unset when `orders` could not be opened, which tells that case from a batch that was
    // read and found empty; only the former is read again for the totals.
    std::optional<std::vector<Record>> finalOrders;
    {
        core::ApartTable orders = core::dataSetApart(session, "orders", "_runend", "ordernum");
        if (orders != nullptr) {
            platform::Transaction transaction(orders->database().connection());
            (void)UpdatePSInfo(session, batchno);
            const Value now(session.clock().now());
            std::vector<int64_t> printed;
            finalOrders = batchOrders(session, batchno);
            for (const Record& order : *finalOrders) {
                // Orders without a print date, such as those of a refused job, get no status
                // moment.
                if (!order.get("psprtdate").isEmpty()) {
                    printed.push_back(platform::integerOf(order.get("ordernum")));
                }
            }
            std::vector<int64_t> recnos;
            // The order numbers are turned into record numbers in bulk, so that one call can write
            // the same moment to all the rows.
            for (const auto& [ordernum, stored] : orderRows(*orders, printed)) {
                recnos.push_back(stored.recno);
            }
            orders->replaceRows(recnos, {{"sendtoweb", now}});
            transaction.commit();
        }
    }

    BatchTotals totals;
    // A new batch of a delivery client also counts as grouped; for a reprint the header's
    // department flag alone decides.
    totals.grouped = byDept || (isNew && delivery);
    if (!finalOrders) {
        finalOrders = batchOrders(session, batchno);
    }
    for (const Record& order : *finalOrders) {
        if (order.get("psprtdate").isEmpty()) {
            continue;
        }
        const int64_t n = platform::integerOf(order.get("ordernum"));
        // The printed count, still 0 at the first order, tells that there is nothing to compare
        // with yet. Orders 105, 98 and 130 give a first of 98, a last of 130 and 3 printed.
        totals.first = totals.printed == 0 ? n : std::min(totals.first, n);
        totals.last = std::max(totals.last, n);
        ++totals.printed;
        const std::string group = platform::textOf(order.get("psgroup"));
        // Only the first letter of the group counts; an order without a group is counted under a
        // space.
        ++totals.groups[group.empty() ? ' ' : group[0]];
    }
    ui.messbgbl(batchTotalsText(totals));

    // The lock has covered the gift cards, the recount and the totals as well, and is given back
    // only after them.
    runLock.release();
    if (isNew) {
        // A new batch leaves `srchtemp` as the selected area for whatever the caller does next; a
        // reprint does not touch the selection here.
        session.select("srchtemp");
    }
    return 0;
}

}  // namespace quorvane::printing
