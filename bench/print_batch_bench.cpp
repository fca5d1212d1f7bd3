// Print batches on each engine. The data set holds QUORVANE_BENCH_PRINT_ORDERS (default 200; the
// full size is 5,000) times four candidate orders of three lines each: a plain SKU with a bin
// location, a set of two components and a ship-alone SKU; every fourth order has an open back
// order of one line and every eighth one a shipped one, both printed as related lines. The
// batch cap is the print size.
//
// The new-batch selection: selectNewBatchOrders over every candidate (grouping pass, cap,
// customer locks, the list ordered), against the raw candidate query and the grouped line
// count of the same orders.
//
// The run: bchprtps (client 53, whose picking tickets carry the sets' lines and the related
// lines) prints the batch made of the selection to the default printer, in jobs of 50 orders;
// the bench's printer writes each job's pages to a PDF file. Against it: the raw SQL reads of
// the same rows, job by job, one query per table and job (the orders, their customers, their
// families, the lines, the SKUs, stock rows, bins and components of those lines), plus a bare
// QPdfWriter drawing the same pages, each text at its place, from the page model the run's
// documents had; and the same writes with the values the run wrote: the batch's marks and
// header in one transaction, each job's ship-alone groups before its pages and its stamps and
// header count after them in one transaction, and the end of the run's status moments and
// header in one more.
//
// Nothing here asserts a time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QGuiApplication>

#include "bare_pdf.h"
#include "bench_session.h"
#include "bench_support.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/report/pdf_writer.h"
#include "platform/report/report_page.h"
#include "platform/report/report_printer.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/lock_manager.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"
#include "platform/ui/console_ui.h"
#include "printing/print_batch_layouts.h"
#include "printing/print_batch_run.h"
#include "printing/print_batches.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

// At the default, 200 printed orders give 800 candidates, 200 back orders (100 open, 100 shipped)
// and 2,600 lines, since every candidate has three lines and every back order one.
constexpr int64_t kDefaultOrders = 200;
constexpr int64_t kFullOrders = 5000;
constexpr int64_t kCandidatesPerPrinted = 4;
// Both sides cut the batch by this one constant. rawRun uses its job number as an index into the
// documents the store's run printed, so a different job size on either side would pair orders with
// the wrong pages.
constexpr size_t kOrdersPerJob = 50;
// Set k takes the plain SKUs 2k and 2k + 1 as components, so twenty sets use the first forty of
// these hundred and share none.
constexpr int64_t kPlainSkus = 100;
constexpr int64_t kSets = 20;
constexpr int64_t kShipAlone = 20;
// Candidates are numbered from 100,001 and back orders from 500,000 plus the candidate's own
// count, so the two ranges stay apart while there are fewer than 400,000 candidates. The full size
// ends at 120,000 and 520,000.
constexpr int64_t kFirstOrder = 100'000;
constexpr int64_t kFirstBackOrder = 500'000;
// It is only handed to printRatio with each pair of figures; no benchmark here fails by it.
constexpr double kGoalRatio = 2.5;
using Clock = std::chrono::steady_clock;
using bench::Param;
using bench::secondsSince;
using platform::Engine;
using platform::Value;

// The static local reads the environment once, so the data sets of all engines and the sizes
// derived from them agree for the whole process.
int64_t printCount() {
    static const int64_t count = bench::countFromEnvironment(
        "print_batch_bench", "QUORVANE_BENCH_PRINT_ORDERS", kDefaultOrders);
    return count;
}

/// One measured pair: the store's work and the raw SQL of the same work.
struct Figure {
    // Both stay empty until their benchmark has run, which a benchmark filter can prevent, so the
    // summary passes them on as optionals.
    std::optional<double> store;
    std::optional<double> raw;
};

/// The console Ui that prints no batch list first and takes every other default.
class BenchUi : public platform::ConsoleUi {
public:
    using ConsoleUi::ConsoleUi;
    // The question is recognised by its whole text, so it has to be compared with the constant the
    // printing code itself asks with. Any other question falls through to the console's answer.
    bool yesno(const std::string& text, bool defaultYes = true) override {
        if (text == printing::kPrintBatchReportFirst) {
            return false;
        }
        return ConsoleUi::yesno(text, defaultYes);
    }
};

/// The default printer of the run: each job's pages go to a PDF file of their own, and the
/// page model is kept for the bare side (its copy timed apart).
class PdfPrinter : public platform::ReportPrinter {
public:
    // Nothing is drawn for a preview and a fault is returned, so pages can come out of this
    // printer only through print().
    platform::PrintOutcome preview(const platform::ReportDocument&, bool) override {
        return platform::PrintOutcome::PrinterFault;
    }
    // The file number is one more than the documents kept so far: the first job becomes job-1.pdf.
    // A job whose PDF cannot be written is not kept, so the list holds just the jobs that reached
    // a file.
    platform::PrintOutcome print(const platform::ReportDocument& document, bool) override {
        std::string error;
        const std::string path =
            (folder / fmt::format("job-{}.pdf", documents.size() + 1)).string();
        if (!platform::writePdf(document, path, error)) {
            return platform::PrintOutcome::PrinterFault;
        }
        // Copying the page model serves the bench and not the run, so its time is added up here
        // and storeRun subtracts the sum from its own measurement.
        const auto start = Clock::now();
        documents.push_back(document);
        copySeconds += secondsSince(start);
        return platform::PrintOutcome::Printed;
    }

    std::filesystem::path folder;
    // Kept in job order, one per printed job. rawRun draws entry 0 for the first fifty orders,
    // entry 1 for the next fifty and so on.
    std::vector<platform::ReportDocument> documents;
    double copySeconds = 0;
};

class PrintBatchBench : public bench::BenchDataSet {
public:
    // The base class gets printCount() directly, because it is constructed before the members
    // below and the printed field has no value yet at that point.
    PrintBatchBench(Engine engine, std::string postgresUri)
        : BenchDataSet("print_batch_bench", "printbatch", "printbatch", printCount(), engine,
                       std::move(postgresUri)) {}
    // The session is closed in this body because m_ui and m_printer are destroyed right after it,
    // before the base destructor runs. A session closed later would have a Ui that no longer
    // exists.
    ~PrintBatchBench() override { closeSession(); }

    int64_t printed = printCount();
    int64_t candidates = printCount() * kCandidatesPerPrinted;
    Figure selection;
    Figure run;
    size_t pages = 0;

    /// Before each run: no order batched or printed, no batch header, no lock held.
    void reset() {
        core::Session& s = session();
        // The same session serves every repetition, so locks and open tables left by the last run
        // are dropped before the rows under them are changed.
        s.locks().releaseAll();
        s.closeAll();
        platform::Database& db = dataSet();
        platform::Connection& c = db.connection();
        // This removes every header, including the one numbered 999999 that rawRun inserts. rawRun
        // accepts exactly one header, so a reset and a new store run must come between two raw
        // runs.
        c.exec("DELETE FROM " + all(db, "psinfo"));
        db.connection().exec("UPDATE " + all(db, "items") + " SET " + col("items", "sa_group") +
                             " = 0");
        // Through the store, which keeps the key of the psbatch tag with its fields.
        auto orders = db.open(registry().get("orders"), "orders_reset");
        platform::Transaction transaction(c);
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            // Only orders that a batch has taken are rewritten; for a run of 200 out of 800
            // candidates the other 600 are just read.
            if (platform::integerOf(orders->get("psbatchnum")) != 0) {
                // The candidate query looks for batch number 0 and an empty print date, so an
                // order that kept either of its old values would drop out of the next selection
                // and the candidate count would not match.
                orders->replace({{"psbatchnum", Value(int64_t{0})},
                                 {"psgroup", Value("")},
                                 {"psbatchseq", Value(int64_t{0})},
                                 {"psprtdate", Value(platform::Date())},
                                 {"psprttime", Value("")},
                                 {"sendtoweb", Value(platform::DateTime())}});
            }
        }
        transaction.commit();
        // The closeAll above also closed the settings tables, so they have to be opened again
        // before the next selection or run.
        openSettings(s);
        // Clearing the documents restarts the file numbers at job-1.pdf and lets expectPrinted
        // count this run's jobs alone. Copy time left over from an earlier run would be subtracted
        // from the wrong measurement.
        m_printer.documents.clear();
        m_printer.copySeconds = 0;
        // The folder goes with everything in it, including the raw subfolder of rawRun, so no PDF
        // of an earlier repetition remains.
        std::filesystem::remove_all(m_printer.folder);
        std::filesystem::create_directories(m_printer.folder);
    }

    // The choices are reset before the clock starts. The number of rows is checked after it stops,
    // so neither step is part of the figure.
    double storeSelection() {
        core::Session& s = session();
        printing::resetNewBatchChoices(s);
        const auto start = Clock::now();
        const int64_t rows = printing::selectNewBatchOrders(s);
        const double seconds = secondsSince(start);
        // A selection that lists more or fewer orders than were filled would be timed against
        // different work from the raw query, so the benchmark stops instead of giving a figure.
        if (rows != candidates) {
            throw std::runtime_error(fmt::format("{} of {} candidates listed", rows, candidates));
        }
        return seconds;
    }

    double rawSelection();

    /// The selection made (untimed), then the run.
    void prepareRun() {
        // The reset must come first, because the orders of an earlier batch are no candidates
        // until their batch number is cleared. The selection then supplies the orders that
        // storeRun prints.
        reset();
        (void)storeSelection();
    }

    // It expects prepareRun to have just been called: the run takes its orders from the selection,
    // and both the copy time and the list of documents must start empty.
    double storeRun() {
        core::Session& s = session();
        platform::PdfReportService reports(context().reportLayouts(), s.ui(), &m_printer);
        // The context is given a pointer to an object on this function's stack, so it is set back
        // to null before the function returns.
        context().setReports(&reports);
        printing::BatchRunSteps steps;
        steps.ordersPerJob = kOrdersPerJob;
        // The confirmation step is replaced by one that does nothing, so the measured run prints
        // the picking tickets and no confirmation.
        steps.printConfirmation = [](core::Session&, std::string_view, int64_t, int64_t) {};
        // The run fills in the number of the batch it made, and expectPrinted looks the orders up
        // by it.
        int64_t batchno = 0;
        const auto start = Clock::now();
        const int status = printing::bchprtps(s, printing::kRunNew, false, printing::kKindPick,
                                              batchno, {}, steps);
        // What remains after the subtraction is the run with its PDF files written, without the
        // bench's copies of the page models.
        const double seconds = secondsSince(start) - m_printer.copySeconds;
        context().setReports(nullptr);
        if (status != 0) {
            throw std::runtime_error("the run refused");
        }
        expectPrinted(batchno);
        // Pages are counted afresh from the kept documents, so the summary shows the last run's
        // count and not a sum over repetitions.
        pages = 0;
        for (const platform::ReportDocument& document : m_printer.documents) {
            pages += document.pages.size();
        }
        return seconds;
    }

    /// The raw side after a store run, which left the page model and the batch.
    double rawRun();

protected:
    platform::Ui& ui() override { return m_ui; }

private:
    // field() returns null for a name the table lacks, which rawSelection makes use of, and here
    // the result is used unchecked. Callers must therefore name a field the schema has.
    std::string col(const char* table, const char* field) const {
        return registry().get(table).field(field)->column();
    }
    // The raw updates and inserts go to this "__all" name, which also gives the _recno and
    // _k_psbatch columns they need. Reads that stand for the run's own go through view() instead.
    std::string all(platform::Database& d, const char* table) const {
        return d.qualified(d.physicalName(registry().get(table)) + "__all");
    }
    std::string view(const char* table) {
        platform::Database& d = dataSet();
        return d.qualified(d.physicalName(registry().get(table)));
    }

    // It is called once after the fill and again in each reset, because a reset closes all tables.
    // The first two tables come from the installation's directory and the other two from the data
    // set's, just as fill() writes them.
    void openSettings(core::Session& s) {
        s.startup.versioncode = 53;
        s.login.lastid = "BEN";
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        core::OPENTABLE(s, "settings_batch_printing", s.dataSet.datadir);
    }

    // An order counts as printed when it carries this batch's number and a print date other than
    // the empty one. An order that was batched but not stamped thus makes the check fail.
    void expectPrinted(int64_t batchno) {
        platform::Database& db = dataSet();
        const int64_t stamped = db.connection()
                                    .queryInt("SELECT COUNT(*) FROM " + view("orders") + " WHERE " +
                                                  col("orders", "psbatchnum") + " = ? AND " +
                                                  col("orders", "psprtdate") + " <> ?",
                                              {Value(batchno), Value(platform::Date())})
                                    .value_or(0);
        if (stamped != printed) {
            throw std::runtime_error(fmt::format("{} of {} orders printed", stamped, printed));
        }
        // The division rounds up: 200 orders give 249 / 50 = 4 jobs, and 201 give 250 / 50 = 5,
        // the last with a single order.
        if (m_printer.documents.size() !=
            static_cast<size_t>((printed + kOrdersPerJob - 1) / kOrdersPerJob)) {
            throw std::runtime_error(fmt::format("{} jobs printed", m_printer.documents.size()));
        }
    }

    void fill(core::Session& s, platform::Database& db) override {
        m_printer.folder = place().folder / "jobs";
        platform::Database& install = s.store().installation();
        // The batch size equals the number to print, a quarter of the candidates, so the cap
        // really cuts the selection down.
        setFirstRow(install, "cfg", {{"psbatchsiz", Value(printed)}, {"websalesid", Value("WEB")}});
        setFirstRow(install, "switches", {{"act_hld_dt", Value(false)}});
        setFirstRow(db, "datacfg", {{"ps_incshpd", Value(true)}, {"ps_sortodr", Value(false)}});
        setFirstRow(db, "settings_batch_printing", {{"simul_prnt", Value(false)}});
        // Every candidate order ships by method 1 and every customer lives in US, so these single
        // rows are the ones the orders and addresses refer to.
        appendRow(db, "shipmeth",
                  {{"smnum", Value(1)}, {"smtype", Value("G")}, {"smname", Value("Ground")}});
        appendRow(db, "country", {{"countrycd", Value("US")}, {"is_local", Value(true)}});

        auto skumast = db.open(registry().get("skumast"), "skumast_fill");
        auto skus = db.open(registry().get("skus"), "skus_fill");
        auto bom = db.open(registry().get("bom"), "bom_fill");
        auto itemlots = db.open(registry().get("itemlots"), "itemlots_fill");
        std::vector<platform::Record> masters, items, boms, lots;
        // Each code gets a row in skumast and one in skus under the same text. A set gets no lot,
        // so the bins on a set's lines come from its components.
        const auto stock = [&](const std::string& code, bool set, bool alone) {
            platform::Record master(skumast->schema());
            master.set("sku", Value(code));
            master.set("defaultdsc", Value("Description of " + code));
            master.set("setsku", Value(set));
            master.set("shipalone", Value(alone));
            master.set("upc", Value("0" + code));
            masters.push_back(std::move(master));
            platform::Record item(skus->schema());
            item.set("item", Value(code));
            item.set("sku", Value(code));
            items.push_back(std::move(item));
            if (!set) {
                platform::Record lot(itemlots->schema());
                lot.set("il_item", Value(code));
                // The bin text follows from the code's length and the count of masters so far. All
                // codes have six characters, so the first plain SKU gets B06-001 and the last
                // ship-alone one B06-120.
                lot.set("il_lot",
                        Value(fmt::format("B{:02}-{:03}", code.size() % 7, masters.size())));
                lots.push_back(std::move(lot));
            }
        };
        for (int64_t k = 0; k < kPlainSkus; ++k) {
            stock(plainCode(k), false, false);
        }
        for (int64_t k = 0; k < kShipAlone; ++k) {
            stock(aloneCode(k), false, true);
        }
        for (int64_t k = 0; k < kSets; ++k) {
            stock(setCode(k), true, false);
            // Set 3, for example, consists of one P00006 and two P00007, as an even component
            // number gives quantity 1 and an odd one quantity 2.
            for (int64_t c : {2 * k, 2 * k + 1}) {
                platform::Record row(bom->schema());
                row.set("parentsku", Value(setCode(k)));
                row.set("compsku", Value(plainCode(c % kPlainSkus)));
                row.set("qty", Value(int64_t{1 + c % 2}));
                boms.push_back(std::move(row));
            }
        }
        skumast->appendAll(masters);
        skus->appendAll(items);
        bom->appendAll(boms);
        itemlots->appendAll(lots);

        auto cust = db.open(registry().get("cust"), "cust_fill");
        auto orders = db.open(registry().get("orders"), "orders_fill");
        auto lines = db.open(registry().get("items"), "items_fill");
        std::vector<platform::Record> customers, orderRows, lineRows;
        int64_t itemnum = 0;
        // Line numbers run on over all orders, so each line has its own. Quantity and price follow
        // from n: for n = 5 they are 3 and 15, which makes the total 45. The callers pass n, n + 1
        // and n + 2, so the three lines of one order differ in quantity.
        const auto line = [&](int64_t ordernum, const std::string& code, int64_t n, bool back) {
            platform::Record row(lines->schema());
            row.set("itemnum", Value(++itemnum));
            row.set("ordernum", Value(ordernum));
            row.set("item", Value(code));
            row.set("quanto", Value(1 + n % 3));
            row.set("it_unlist", Value(platform::Decimal(10 + n % 40)));
            row.set("it_total", Value(platform::Decimal((10 + n % 40) * (1 + n % 3))));
            row.set("it_status", Value("A"));
            row.set("backorderd", Value(back));
            lineRows.push_back(std::move(row));
        };
        // Each candidate has a customer of its own with the same count. Order 100,008, for
        // example, belongs to customer 8 and has the lines P00008, S00008 and A00008, and its back
        // order 500,008 has the line P00015. rawRun relies on this when it expects as many
        // customers as orders in a job.
        for (int64_t n = 1; n <= candidates; ++n) {
            platform::Record c(cust->schema());
            c.set("custnum", Value(n));
            c.set("firstname", Value(fmt::format("Ann{}", n % 97)));
            c.set("lastname", Value(fmt::format("Buyer{}", n)));
            c.set("addr", Value(fmt::format("{} Main Street", n)));
            c.set("city", Value("Springfield"));
            c.set("state", Value("IL"));
            c.set("zipcode", Value(fmt::format("{:05}", 60000 + n % 1000)));
            c.set("country", Value("US"));
            c.set("active", Value(true));
            customers.push_back(std::move(c));
            const int64_t ordernum = kFirstOrder + n;
            platform::Record o(orders->schema());
            o.set("ordernum", Value(ordernum));
            o.set("custnum", Value(n));
            o.set("odr_type", Value("S"));
            o.set("odr_status", Value("A"));
            o.set("processed", Value(true));
            o.set("shipvia", Value(1));
            // The dates repeat every thirty orders and run from 1 to 30 March 2024.
            o.set("odr_date", Value(platform::Date(2024, 3, 1).addDays(n % 30)));
            o.set("odr_total", Value(platform::Decimal(100 + n % 50)));
            orderRows.push_back(std::move(o));
            line(ordernum, plainCode(n % kPlainSkus), n, false);
            line(ordernum, setCode(n % kSets), n + 1, false);
            line(ordernum, aloneCode(n % kShipAlone), n + 2, false);
            if (n % 4 == 0) {
                // A back order of the family: open, or (every eighth order) shipped.
                platform::Record b(orders->schema());
                // Unlike the candidates, a back order is not marked as processed. The raw query
                // asks for processed orders, and both selections check their count, so back orders
                // must not turn up as candidates.
                b.set("ordernum", Value(kFirstBackOrder + n));
                b.set("backodrnum", Value(ordernum));
                b.set("custnum", Value(n));
                b.set("odr_type", Value("B"));
                b.set("odr_status", Value("A"));
                // Order 4 thus gets an open back order whose line is marked as back-ordered, while
                // order 8 gets one with a ship date and a tracking number whose line is not.
                if (n % 8 == 0) {
                    b.set("fxshipdate", Value(platform::Date(2024, 3, 20)));
                    b.set("shiptrack", Value(fmt::format("1Z{:010}", n)));
                }
                orderRows.push_back(std::move(b));
                line(kFirstBackOrder + n, plainCode((n + 7) % kPlainSkus), n, n % 8 != 0);
            }
        }
        cust->appendAll(customers);
        orders->appendAll(orderRows);
        lines->appendAll(lineRows);
        // The layouts belong to the context and not to one run, so they are registered once here;
        // storeRun only passes them to its report service.
        printing::registerPrintBatchLayouts(context().reportLayouts());
        openSettings(s);
    }

    // The leading letter keeps the three kinds of code apart even where their numbers are equal.
    static std::string plainCode(int64_t k) { return fmt::format("P{:05}", k); }
    static std::string aloneCode(int64_t k) { return fmt::format("A{:05}", k); }
    static std::string setCode(int64_t k) { return fmt::format("S{:05}", k); }

    // The stream is declared before m_ui because members are constructed in this order and m_ui is
    // given the stream.
    std::ostringstream m_uiOutput;
    BenchUi m_ui{m_uiOutput};
    PdfPrinter m_printer;
};

double PrintBatchBench::rawSelection() {
    (void)session();
    const bool pg = engine() == Engine::Postgres;
    // The second value marks a parameter as a number. Postgres takes the words true and false as
    // text for its boolean columns, and the other engine takes the numbers 1 and 0.
    const Param yes{pg ? "true" : "1", !pg};
    const Param no{pg ? "false" : "0", !pg};
    // Empty dates are stored as the first day of year 1 and not as NULL, so the query can find
    // them with a plain equals sign.
    const Param empty{"0001-01-01"};
    const Param emptyTime{"0001-01-01 00:00:00"};
    // The date comes from the session's clock, so both sides judge the hold dates by the same day.
    const Param today{session().clock().today().toIso()};
    std::unique_ptr<bench::RawEngine> raw = this->raw();
    const auto o = [&](const char* f) { return "o." + col("orders", f); };
    const auto c = [&](const char* f) { return "c." + col("cust", f); };
    // The columns of the selection's rows: the order's, else the customer's.
    std::string columns;
    // A field that both tables have is read from the order, and one that neither has is left out,
    // so the query fetches just the columns that can be filled from the two tables.
    for (const platform::FieldDef& field : registry().layout("srchtemp")->fields()) {
        const platform::FieldDef* own = registry().get("orders").field(field.name);
        const platform::FieldDef* buyer = registry().get("cust").field(field.name);
        if (own != nullptr || buyer != nullptr) {
            columns += (columns.empty() ? "" : ", ") +
                       (own != nullptr ? "o." + own->column() : "c." + buyer->column());
        }
    }
    // The numbered parameters are used more than once: ?2, the empty date, serves the print date
    // and the ship date, and ?4 serves four flags. An order held until today is left out, since
    // the hold date must lie before today, while an empty hold date passes.
    const std::string sql =
        "SELECT " + columns + " FROM " + view("orders") + " o JOIN " + view("cust") + " c ON " +
        c("custnum") + " = " + o("custnum") + " WHERE " + o("processed") + " = ?1 AND " +
        o("psprtdate") + " = ?2 AND " + o("psbatchnum") + " = 0 AND " + o("packslpdt") +
        " = ?3 AND " + o("packslpid") + " = '' AND " + o("fxshipdate") + " = ?2 AND " +
        o("shiptrack") + " = '' AND " + o("odr_status") + " <> 'D' AND " + o("odr_type") +
        " <> 'R' AND " + c("active") + " = ?1 AND " + o("pending") + " = ?4 AND " + o("holduntil") +
        " < ?5 AND " + o("completed") + " = ?4 AND " + o("odr_type") + " <> 'E' AND " +
        o("shphold") + " = ?4 AND " + o("historical") + " = ?4 ORDER BY " + o("ordernum");
    // Each processed order forms one group, so the number of groups must equal the number of
    // candidates. An order without any lines would be missing from it.
    const std::string counts = "SELECT i." + col("items", "ordernum") + ", COUNT(*) FROM " +
                               view("items") + " i JOIN " + view("orders") + " o ON " +
                               o("ordernum") + " = i." + col("items", "ordernum") + " WHERE " +
                               o("processed") + " = ?1 GROUP BY i." + col("items", "ordernum");
    // The SQL text and the parameters are ready by now, so only the two queries and the fetching
    // of their rows are timed.
    const auto start = Clock::now();
    const auto rows = raw->rows(sql, {yes, empty, emptyTime, no, today});
    const auto lineCounts = raw->rows(counts, {yes});
    const double seconds = secondsSince(start);
    if (static_cast<int64_t>(rows.size()) != candidates ||
        static_cast<int64_t>(lineCounts.size()) != candidates) {
        throw std::runtime_error(
            fmt::format("raw selection: {} rows, {} counts", rows.size(), lineCounts.size()));
    }
    return seconds;
}

// The work falls into an untimed part, which collects the values the run wrote and prepares the
// statements, and a timed part, which reads, writes and draws job by job. It needs the tables and
// page models of a finished store run with no reset in between.
double PrintBatchBench::rawRun() {
    (void)session();
    std::unique_ptr<bench::RawEngine> raw = this->raw();
    // The batch the store's run printed, in sequence order.
    std::vector<std::string> batch;
    for (const auto& r :
         raw->rows("SELECT " + col("orders", "ordernum") + " FROM " + view("orders") + " WHERE " +
                       col("orders", "psbatchnum") + " > 0 ORDER BY " + col("orders", "psbatchseq"),
                   {})) {
        batch.push_back(r.at(0));
    }
    if (static_cast<int64_t>(batch.size()) != printed) {
        throw std::runtime_error(fmt::format("raw run: {} orders in the batch", batch.size()));
    }
    std::vector<bench::BarePages> jobs;
    // The page models are converted before the clock starts, so the timed part only draws them.
    // Entry i belongs to document i.
    for (const platform::ReportDocument& document : m_printer.documents) {
        jobs.push_back(bench::barePages(document));
    }
    // For three values the text is "(?1, ?2, ?3)". Numbering starts at 1 each time, so the list
    // must be the only parameters of its query, and as many values must be bound as were counted.
    const auto in = [](size_t count) {
        std::string list = "(";
        for (size_t i = 0; i < count; ++i) {
            list += (i == 0 ? "?" : ", ?") + std::to_string(i + 1);
        }
        return list + ")";
    };
    const auto numbers = [](const std::vector<std::string>& texts) {
        std::vector<Param> params;
        for (const std::string& text : texts) {
            params.push_back({text, true});
        }
        return params;
    };
    // The codes come out of a set, so each is bound once however many lines name it.
    const auto texts = [](const std::set<std::string>& codes) {
        std::vector<Param> params;
        for (const std::string& code : codes) {
            params.push_back({code});
        }
        return params;
    };
    // The raw files have the same names as the run's own, so they need a folder of their own. It
    // lies inside the printer's folder, and the next reset removes it too.
    const std::filesystem::path folder = m_printer.folder / "raw";
    std::filesystem::create_directories(folder);

    // What the run wrote, written again by the same statements' raw forms: the values are
    // read here, untimed.
    platform::Database& db = dataSet();
    const std::string ordersAll = all(db, "orders");
    const std::string itemsAll = all(db, "items");
    const std::string psinfoAll = all(db, "psinfo");
    const auto oc = [&](const char* f) { return col("orders", f); };
    // Each list holds the parameters of one statement in their bound order: marks for "mark",
    // stamps for "stamp" and status for "status". The record number comes last in each, where the
    // WHERE clause expects it.
    struct Written {
        std::vector<Param> marks;
        std::vector<Param> stamps;
        std::vector<Param> status;
    };
    std::map<std::string, Written> written;
    for (const auto& r :
         raw->rows("SELECT " + oc("ordernum") + ", " + oc("psbatchnum") + ", " + oc("psgroup") +
                       ", " + oc("psbatchseq") + ", _k_psbatch, " + oc("psprtdate") + ", " +
                       oc("psprttime") + ", " + oc("sendtoweb") + ", _recno FROM " + ordersAll +
                       " WHERE " + oc("psbatchnum") + " > 0",
                   {})) {
        // Positions follow the SELECT above: 1 to 4 are the batch number, group, sequence and tag
        // key, 5 and 6 the print date and time, 7 the web moment and 8 the record number.
        const Param recno{r.at(8), true};
        written[r.at(0)] = {{{r.at(1), true}, {r.at(2)}, {r.at(3), true}, {r.at(4)}, recno},
                            {{r.at(5)}, {r.at(6)}, recno},
                            {{r.at(7)}, recno}};
    }
    // The ship-alone groups the run wrote, by the order that owns the line.
    std::map<std::string, std::vector<std::vector<Param>>> groups;
    for (const auto& r :
         raw->rows("SELECT " + col("items", "ordernum") + ", " + col("items", "sa_group") +
                       ", _recno FROM " + itemsAll + " WHERE " + col("items", "sa_group") + " <> 0",
                   {})) {
        // The reset set every group to 0, so the rows found here are the run's work. Orders
        // without such lines get no entry, which is why the job loop looks them up with find.
        groups[r.at(0)].push_back({{r.at(1), true}, {r.at(2), true}});
    }
    const auto p = [&](const char* f) { return col("psinfo", f); };
    const auto header = raw->rows("SELECT " + p("batch_type") + ", " + p("totalatt") + ", " +
                                      p("sordernum") + ", " + p("eordernum") + ", " + p("prtdate") +
                                      ", " + p("prttime") + " FROM " + psinfoAll,
                                  {});
    // The query has no condition on the batch number, so its first row is the right header only
    // when there is exactly one.
    if (header.size() != 1) {
        throw std::runtime_error("raw run: the batch has no single header");
    }
    // A header of its own beside the run's, numbered apart.
    const Param rawBatch{"999999", true};
    // A raw update goes past the store, which would keep the tag's key in step with its fields, so
    // the key column is written here with the value the run gave it.
    raw->prepare("mark",
                 "UPDATE " + ordersAll + " SET " + oc("psbatchnum") + " = ?1, " + oc("psgroup") +
                     " = ?2, " + oc("psbatchseq") + " = ?3, _k_psbatch = ?4 WHERE _recno = ?5",
                 5);
    raw->prepare("header",
                 "INSERT INTO " + psinfoAll + " (" + p("psbatchnum") + ", " + p("batch_type") +
                     ", " + p("totalatt") + ", " + p("sordernum") + ", " + p("eordernum") + ", " +
                     p("prtdate") + ", " + p("prttime") + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                 7);
    raw->prepare(
        "group",
        "UPDATE " + itemsAll + " SET " + col("items", "sa_group") + " = ?1 WHERE _recno = ?2", 2);
    raw->prepare("stamp",
                 "UPDATE " + ordersAll + " SET " + oc("psprtdate") + " = ?1, " + oc("psprttime") +
                     " = ?2 WHERE _recno = ?3",
                 3);
    // The count grows with each job: 200 orders add 50 four times, and the closing "recount" then
    // writes 200 as a whole.
    raw->prepare("printed",
                 "UPDATE " + psinfoAll + " SET " + p("totalprted") + " = " + p("totalprted") +
                     " + ?1 WHERE " + p("psbatchnum") + " = ?2",
                 2);
    raw->prepare("status",
                 "UPDATE " + ordersAll + " SET " + oc("sendtoweb") + " = ?1 WHERE _recno = ?2", 2);
    raw->prepare("recount",
                 "UPDATE " + psinfoAll + " SET " + p("totalprted") + " = ?1 WHERE " +
                     p("psbatchnum") + " = ?2",
                 2);

    // From here everything counts, the drawing of the PDF files included, since the store's figure
    // includes its own PDF files.
    const auto start = Clock::now();
    (void)raw->rows("SELECT * FROM " + view("shipmeth"), {});
    raw->begin();
    for (const std::string& ordernum : batch) {
        (void)raw->run("mark", written.at(ordernum).marks);
    }
    const auto& h = header.front();
    (void)raw->run("header", {rawBatch,
                              {h.at(0)},
                              {h.at(1), true},
                              {h.at(2), true},
                              {h.at(3), true},
                              {h.at(4)},
                              {h.at(5)}});
    raw->commit();
    // The two counters move together: orders 0 to 49 are job 0, orders 50 to 99 job 1. The end is
    // capped at the batch's size, because a last job may hold fewer than fifty orders.
    for (size_t first = 0, number = 0; first < batch.size(); first += kOrdersPerJob, ++number) {
        const std::vector<std::string> job(
            batch.begin() + static_cast<std::ptrdiff_t>(first),
            batch.begin() +
                static_cast<std::ptrdiff_t>(std::min(first + kOrdersPerJob, batch.size())));
        const std::vector<Param> orderParams = numbers(job);
        const auto orders = raw->rows("SELECT * FROM " + view("orders") + " WHERE " +
                                          col("orders", "ordernum") + " IN " + in(job.size()),
                                      orderParams);
        const auto customers =
            raw->rows("SELECT c.* FROM " + view("cust") + " c JOIN " + view("orders") + " o ON o." +
                          col("orders", "custnum") + " = c." + col("cust", "custnum") +
                          " WHERE o." + col("orders", "ordernum") + " IN " + in(job.size()),
                      orderParams);
        const auto family = raw->rows("SELECT * FROM " + view("orders") + " WHERE " +
                                          col("orders", "backodrnum") + " IN " + in(job.size()),
                                      orderParams);
        std::vector<std::string> owners = job;
        for (const auto& member : family) {
            // The first column of the orders view is taken as the order number, as the query
            // selects all columns. The lines query below can then fetch the job's own lines and
            // those of its back orders together.
            owners.push_back(member.at(0));
        }
        const auto lines =
            raw->rows("SELECT * FROM " + view("items") + " WHERE " + col("items", "ordernum") +
                          " IN " + in(owners.size()) + " ORDER BY " + col("items", "ordernum") +
                          ", " + col("items", "itemnum"),
                      numbers(owners));
        std::set<std::string> codes;
        for (const auto& r :
             raw->rows("SELECT DISTINCT " + col("items", "item") + " FROM " + view("items") +
                           " WHERE " + col("items", "ordernum") + " IN " + in(owners.size()),
                       numbers(owners))) {
            codes.insert(r.at(0));
        }
        // These parameters are fixed before the components join the set. The queries that use them
        // also take their list length from the set before it grows, so both lengths agree.
        const std::vector<Param> codeParams = texts(codes);
        (void)raw->rows("SELECT * FROM " + view("skus") + " WHERE " + col("skus", "item") + " IN " +
                            in(codes.size()),
                        codeParams);
        (void)raw->rows("SELECT * FROM " + view("bom") + " WHERE " + col("bom", "parentsku") +
                            " IN " + in(codes.size()),
                        codeParams);
        // The components' stock rows and bins as well as the lines' own.
        for (const auto& r :
             raw->rows("SELECT " + col("bom", "compsku") + " FROM " + view("bom") + " WHERE " +
                           col("bom", "parentsku") + " IN " + in(codes.size()),
                       codeParams)) {
            codes.insert(r.at(0));
        }
        // The set now holds the components too, so the parameters are built anew; the older list
        // would be too short for the placeholders of the next two queries.
        const std::vector<Param> allCodes = texts(codes);
        (void)raw->rows("SELECT * FROM " + view("skumast") + " WHERE " + col("skumast", "sku") +
                            " IN " + in(codes.size()),
                        allCodes);
        (void)raw->rows("SELECT * FROM " + view("itemlots") + " WHERE " +
                            col("itemlots", "il_item") + " IN " + in(codes.size()),
                        allCodes);
        std::vector<std::string> itemnums;
        for (const auto& r : lines) {
            // As with the orders, the first column of the view is taken as the line's number.
            itemnums.push_back(r.at(0));
        }
        (void)raw->rows("SELECT * FROM " + view("giftcert") + " WHERE " +
                            col("giftcert", "gc_itemnum") + " IN " + in(itemnums.size()),
                        numbers(itemnums));
        // Every order has one customer of its own, so both counts must equal the job's size. A
        // smaller count would mean that less was read than the run read.
        if (orders.size() != job.size() || customers.size() != job.size()) {
            throw std::runtime_error("raw run: a job's orders are missing");
        }

        // The groups are committed before the pages are drawn and the stamps only after them, so
        // each job costs two commits, as in the run.
        raw->begin();
        for (const std::string& ordernum : job) {
            if (const auto found = groups.find(ordernum); found != groups.end()) {
                for (const std::vector<Param>& line : found->second) {
                    (void)raw->run("group", line);
                }
            }
        }
        raw->commit();

        // The job's pages, as the run's printer got them.
        if (!bench::drawBarePdf((folder / fmt::format("job-{}.pdf", number + 1)).string(),
                                m_printer.documents.at(number), jobs.at(number))) {
            throw std::runtime_error("cannot write a raw job");
        }

        raw->begin();
        for (const std::string& ordernum : job) {
            (void)raw->run("stamp", written.at(ordernum).stamps);
        }
        (void)raw->run("printed", {{std::to_string(job.size()), true}, rawBatch});
        raw->commit();
    }
    // The last transaction covers the whole batch and not one job, so it comes after the loop.
    raw->begin();
    (void)raw->run("recount", {{std::to_string(batch.size()), true}, rawBatch});
    for (const std::string& ordernum : batch) {
        (void)raw->run("status", written.at(ordernum).status);
    }
    raw->commit();
    return secondsSince(start);
}

// Preparation and measured work are passed as separate functions, and the work returns its own
// seconds, so the reset stays outside the figure. The result is stored in the bench object, where
// printSummary finds it.
void benchSelection(benchmark::State& state, PrintBatchBench& bench) {
    bench::timedRun(
        state, [&] { bench.reset(); }, [&] { return bench.storeSelection(); },
        bench.selection.store, bench.candidates);
}
// The raw query needs the same reset, because orders still in a batch would fail its conditions
// and the count check would throw.
void benchSelectionRaw(benchmark::State& state, PrintBatchBench& bench) {
    bench::timedRun(
        state, [&] { bench.reset(); }, [&] { return bench.rawSelection(); }, bench.selection.raw,
        bench.candidates);
}
void benchRun(benchmark::State& state, PrintBatchBench& bench) {
    bench::timedRun(
        state, [&] { bench.prepareRun(); }, [&] { return bench.storeRun(); }, bench.run.store,
        bench.printed);
}
// After the store's run: its batch and page model are what the raw side reads and draws.
void benchRunRaw(benchmark::State& state, PrintBatchBench& bench) {
    // The preparation is empty on purpose: a reset here would delete the header, clear the batch
    // numbers and drop the page models that rawRun needs.
    bench::timedRun(
        state, [] {}, [&] { return bench.rawRun(); }, bench.run.raw, bench.printed);
}

void printSummary(const PrintBatchBench& bench) {
    // Below or above the full size a note tells the reader that the figures belong to another size
    // and how to get the full one.
    if (bench.printed != kFullOrders) {
        fmt::print(
            "print_batch_bench {}: {} orders of {} candidates (full size {}, set "
            "QUORVANE_BENCH_PRINT_ORDERS={} for it)\n",
            bench.name(), bench.printed, bench.candidates, kFullOrders, kFullOrders);
    }
    // The ratio covers different kinds of work on the two sides, so the text names both and gives
    // the page count beside the seconds.
    bench::printRatio(
        "print_batch_bench", bench.name() + " new batch run", bench.run.store, bench.run.raw,
        kGoalRatio, [&](double ours, double raw) {
            return fmt::format(
                "{} three-line orders, {} pages to PDF {:.3f} s, raw reads, writes and bare "
                "QPdfWriter {:.3f} s",
                bench.printed, bench.pages, ours, raw);
        });
    bench::printRatio("print_batch_bench", bench.name() + " new-batch selection",
                      bench.selection.store, bench.selection.raw, kGoalRatio,
                      [&](double ours, double raw) {
                          return fmt::format("{} candidates {:.3f} s, raw query {:.3f} s",
                                             bench.candidates, ours, raw);
                      });
}

}  // namespace

int main(int argc, char** argv) {
    // A platform chosen by the caller is kept; otherwise no display is needed. This has to happen
    // before the application object is created, since Qt reads the variable at that moment.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // Drawing text with fonts, as the PDF writers do, needs a living QGuiApplication, so it is
    // created before any benchmark and lasts until main returns.
    QGuiApplication app(argc, argv);
    // The order of the entries matters: raw_run has no preparation of its own and works on what
    // bchprtps left, so it must follow it directly, without an entry between them that resets the
    // data.
    return bench::runOnEachEngine<PrintBatchBench>(
        argc, argv, "print_batch_bench",
        {{"selection", benchSelection, benchmark::kMillisecond},
         {"raw_selection", benchSelectionRaw, benchmark::kMillisecond},
         {"bchprtps", benchRun, benchmark::kMillisecond},
         {"raw_run", benchRunRaw, benchmark::kMillisecond}},
        printSummary);
}
