// An Authorize.Net card batch on each engine: QUORVANE_BENCH_PROCESSOR_ROWS (default 10,000)
// rows of card orders of 5,000 customers, each order with its own card payment, the batch's
// rows as the building leaves them.
//
// Write: cc_requestfile_authorize_net writes the upload file (the rows read, each row's
// customer read and card decrypted, the file staged owner-only, the rows marked sent with the
// header and the orders' batch number in one transaction, the file put in place). Against the
// engine's own C API doing the same reads and writes: the batch's open rows read in order-number
// order; per row its customer read and its card decrypted; the file written and synced under a
// staging name; BEGIN; per row the row marked sent and its order stamped; the header's count;
// COMMIT; the file renamed into place.
//
// Evaluate: the gateway's transaction report of every row (one in kDeclineEvery declined)
// applied by cc_authorize_net_evaluate_ans: lines in chunked transactions, each a savepoint;
// row, payment and order written; the order's first transaction ID recorded; the header's counts
// with the last chunk; the report moved masked into the backup folder; the failed rows' print
// offer answered No. Against the engine's own C API doing the same reads and writes: the report
// read and split into its columns; per chunk BEGIN; per line a savepoint, the row read by its
// ID, its payment read and updated (with its history), its order read and updated (a decline
// also counts the payment's failed tries and holds the order), the order's transaction ID
// looked for and added, the order's security codes looked for; the header's counts with the
// last chunk; COMMIT; the closing counts; the report written masked into the backup folder.
//
// Both figures and their ratio are printed; nothing here asserts a time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "card_processors/answer_evaluation.h"
#include "card_processors/authorize_net.h"
#include "card_processors/batch_contract.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "payments/icverify_exchange.h"
#include "payments/payment_values.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "raw_card_batch.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

namespace fs = std::filesystem;

// A run with any other row count still works, but printSummary then adds a line saying the figures
// are not from the full size.
constexpr int64_t kDefaultRows = 10000;
// Drives both the number of customers created and customerOf, so orders 1 and 2 belong to customer
// 1 and orders 3 and 4 to customer 2.
constexpr int64_t kOrdersPerCustomer = 2;
constexpr int64_t kBatch = 1;
constexpr double kGoalRatio = 3.0;
// Its last four digits are the ones reportLine shows in the masked card column.
constexpr const char* kCard = "4111111111111111";
/// One report line in this many declines its card.
constexpr int64_t kDeclineEvery = 20;
using bench::Param;
using bench::secondsSince;
using Clock = std::chrono::steady_clock;
using platform::Engine;
using platform::Value;

int64_t rowCount() {
    // Being static, the count is read from the environment once. The base class constructor and
    // the rows member both ask for it and must get the same number.
    static const int64_t rows = bench::countFromEnvironment(
        "processor_bench", "QUORVANE_BENCH_PROCESSOR_ROWS", kDefaultRows);
    return rows;
}

/// The report's values of one line (49, most empty).
std::string reportLine(int64_t id, bool declined) {
    // Index 48 is the last used, so 49 is the smallest size that holds it. rawEvaluate skips a
    // line with fewer values, so a shorter vector here would leave it with nothing to apply.
    std::vector<std::string> values(49);
    values[0] = "T" + std::to_string(id);
    values[1] = declined ? "Declined" : "Captured/Pending Settlement";
    values[2] = "25.50";
    // A decline carries no code. The remainder keeps the code at five digits: row 7 gets A00007,
    // and row 100007 gets the same one.
    values[8] = declined ? "" : fmt::format("A{:05d}", id % 100000);
    values[11] = "Y";
    values[16] = "XXXX1111";
    values[22] = std::to_string(kBatch);
    // The row's ccbatchid comes back here, and it is what ties a report line to its batch row.
    values[48] = std::to_string(id);
    std::string line;
    for (const std::string& value : values) {
        // The line is empty only before the first value, so that value gets no comma. Empty values
        // are still written as a pair of quotes, which keeps every later column at its index.
        line += (line.empty() ? "\"" : ",\"") + value + "\"";
    }
    return line + "\r\n";
}

/// A line's comma-separated values, double quotes removed.
std::vector<std::string> splitQuoted(const std::string& line) {
    // Starting with one empty value means an empty line yields one value, not none, and callers
    // can use back() at once.
    std::vector<std::string> values(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            // A quote only switches the state and is not copied, so a comma between quotes stays
            // in its value: "a,b",c gives a,b and c.
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            values.emplace_back();
        } else {
            values.back() += c;
        }
    }
    return values;
}

// The data is filled once and then reused by repeated runs, so each timed method relies on its
// prepare method having just run: prepareWrite before storeWrite or rawWrite, prepareEvaluation
// before storeEvaluate or rawEvaluate. The store and raw variants start from the same state, and
// the seconds they return cover the work alone, not the preparation or the checks afterwards.
class ProcessorBench : public bench::CardBenchDataSet {
public:
    ProcessorBench(Engine engine, std::string postgresUri)
        : CardBenchDataSet("processor_bench", "processor", "authnet", rowCount(), engine,
                           std::move(postgresUri)) {}

    int64_t rows = rowCount();

    // --- the upload file -------------------------------------------------------------------

    /// Before each write: the batch's rows open again, the header as built, no file.
    void prepareWrite() {
        // rawWrite selects only rows with senttoicv false, so without this reset a second run
        // would find an empty batch. The updates go straight to the connection, past the store,
        // which is why the three changed tables are then named to refresh.
        platform::Database& db = dataSet();
        db.connection().exec("UPDATE " + all(db, "ccbatch") + " SET " +
                             col("ccbatch", "senttoicv") + " = false");
        db.connection().exec("UPDATE " + all(db, "ccbhinfo") + " SET " +
                             col("ccbhinfo", "createdreq") + " = false, " +
                             col("ccbhinfo", "sentcnt") + " = 0");
        db.connection().exec("UPDATE " + all(db, "orders") + " SET " + col("orders", "ccbatchnum") +
                             " = 0");
        refresh({"ccbatch", "ccbhinfo", "orders"});
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder(), ec)) {
            // Only plain files go, such as an earlier upload or a staging file left by a failed
            // run. The backup subfolder made by fill has to stay.
            if (entry.is_regular_file()) {
                fs::remove(entry.path(), ec);
            }
        }
        m_ui.clear();
    }

    double storeWrite() {
        core::Session& s = session();
        // The answer is queued before the clock starts, because the call asks this question while
        // it is being timed.
        m_ui.expectYesNo("Create Authorize.Net request file?", true);
        const auto start = Clock::now();
        const int64_t sent = card_processors::cc_requestfile_authorize_net(s, kBatch, "processed");
        const double seconds = secondsSince(start);
        // A run that sent fewer rows or left no file would give a flattering time, so it ends the
        // benchmark with the text the user would have seen. The seconds are already taken, so
        // neither this check nor the unlocking below counts.
        if (sent != rows || !fs::exists(upload())) {
            throw std::runtime_error(
                fmt::format("{} rows sent of {}: {}", sent, rows, shownText()));
        }
        core::QX_Unlock_All(s);
        return seconds;
    }

    double rawWrite() {
        core::Session& s = session();
        platform::Database& db = dataSet();
        const bool pg = engine() == Engine::Postgres;
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        // All four statements are prepared before the clock starts, so only their execution is
        // timed. The last argument matches the number of question marks in the statement.
        raw->prepare(
            "cust",
            "SELECT * FROM " + view(db, "cust") + " WHERE " + col("cust", "custnum") + " = ?", 1);
        raw->prepare("sent",
                     "UPDATE " + all(db, "ccbatch") + " SET " + col("ccbatch", "senttoicv") +
                         " = ? WHERE _recno = ?",
                     2);
        raw->prepare("stamp",
                     "UPDATE " + all(db, "orders") + " SET " + col("orders", "ccbatchnum") +
                         " = ? WHERE " + col("orders", "ordernum") + " = ? AND NOT _deleted",
                     2);
        raw->prepare("header",
                     "UPDATE " + all(db, "ccbhinfo") + " SET " + col("ccbhinfo", "createdreq") +
                         " = ?, " + col("ccbhinfo", "sentcnt") + " = ? WHERE " +
                         col("ccbhinfo", "ccbatchno") + " = ? AND NOT _deleted",
                     3);
        // PostgreSQL takes the word true for a boolean. The other engine takes 1, flagged in the
        // same way as the numeric parameters below.
        const Param yes{pg ? "true" : "1", !pg};
        const std::string no = pg ? "false" : "0";
        const platform::TableSchema& ccbatch = registry().get("ccbatch");
        // One record serves the whole loop: each row's cardnum_enc is put into it and decrypted
        // from there.
        platform::Record sealed(ccbatch);

        const auto start = Clock::now();
        // The code below picks columns by position: 0 _recno, 1 ccbatchid, 2 ordernum, 3 custnum,
        // 4 codr_total, 5 exp, 6 cardnum_enc. A column added in the middle shifts all the later
        // ones. Ordering by ccbatchid as well gives several rows of one order a fixed sequence.
        const std::vector<std::vector<std::string>> batchRows = raw->rows(
            "SELECT _recno, " + col("ccbatch", "ccbatchid") + ", " + col("ccbatch", "ordernum") +
                ", " + col("ccbatch", "custnum") + ", " + col("ccbatch", "codr_total") + ", " +
                col("ccbatch", "exp") + ", " + col("ccbatch", "cardnum_enc") + " FROM " +
                view(db, "ccbatch") + " WHERE " + col("ccbatch", "ccbatchnum") + " = " +
                std::to_string(kBatch) + " AND " + col("ccbatch", "failed") + " = " + no + " AND " +
                col("ccbatch", "processed") + " = " + no + " AND " + col("ccbatch", "senttoicv") +
                " = " + no + " ORDER BY " + col("ccbatch", "ordernum") + ", " +
                col("ccbatch", "ccbatchid"),
            {});
        std::string file;
        for (const std::vector<std::string>& row : batchRows) {
            std::vector<std::string> c;
            // The customer is fetched for the cost of the read and to prove it exists. The upload
            // line takes the number from the batch row and uses fixed text for name and address.
            if (!raw->first("cust", {{row.at(3), true}}, &c)) {
                throw std::runtime_error("no customer " + row.at(3));
            }
            sealed.set("cardnum_enc", Value(row.at(6)));
            const std::string card = payments::clearCardNumber(s, sealed, "cardnum");
            const std::string exp = row.at(5);
            // Values are positional, so the empty ones must stay in place. The expiry is stored
            // year first and sent month first: 2912 becomes 12 + 29 = 1229, while a value that is
            // not four characters long passes unchanged. The last value is the ccbatchid, the same
            // ID the report returns at index 48.
            file += card_processors::authNetUploadLine(
                {std::to_string(kBatch),
                 "",
                 platform::alltrim(row.at(4)),
                 "CC",
                 "AUTH_CAPTURE",
                 "",
                 "",
                 card,
                 exp.size() == 4 ? exp.substr(2) + exp.substr(0, 2) : exp,
                 "",
                 "",
                 "",
                 "",
                 row.at(3),
                 "ANN",
                 "SMITH",
                 "",
                 "12 Main Street",
                 "",
                 "NY",
                 "12345",
                 "",
                 "",
                 "",
                 row.at(1)});
        }
        const fs::path staged = upload().string() + ".staged";
        {
            // Mode 0600 matters because the file holds clear card numbers. A short write counts as
            // a failure, and fsync puts the content on disk before any row is marked sent.
            const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 ||
                ::write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size()) ||
                ::fsync(fd) != 0) {
                throw std::runtime_error("cannot write " + staged.string());
            }
            ::close(fd);
        }
        raw->begin();
        // The batch row is found by its _recno, the order by its order number. Both updates and
        // the header's count share one transaction, so the count cannot be committed without the
        // rows it counts.
        for (const std::vector<std::string>& row : batchRows) {
            (void)raw->run("sent", {yes, {row.at(0), true}});
            (void)raw->run("stamp", {{std::to_string(kBatch), true}, {row.at(2), true}});
        }
        (void)raw->run(
            "header",
            {yes, {std::to_string(batchRows.size()), true}, {std::to_string(kBatch), true}});
        raw->commit();
        // The upload name appears only after the commit, so a failure in the database work leaves
        // no finished file, just the staged one, which the next prepareWrite removes.
        fs::rename(staged, upload());
        return secondsSince(start);
    }

    // --- the transaction report ----------------------------------------------------------------

    /// Before each evaluation: what an earlier one wrote undone, every row sent, the report
    /// written in the folder.
    void prepareEvaluation() {
        clearAnswers();
        std::string report;
        report.reserve(static_cast<size_t>(rows) * 160);
        for (int64_t id = 1; id <= rows; ++id) {
            // Rows 20, 40, 60 and so on are declined, which makes exactly rows / kDeclineEvery of
            // them: 500 of 10,000. checkHeader relies on that same division.
            report += reportLine(id, id % kDeclineEvery == 0);
        }
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anyone reads the report.
        std::ofstream(reportFile(), std::ios::binary) << report;
        m_ui.clear();
    }

    double storeEvaluate() {
        core::Session& s = session();
        m_ui.expectOpenFile(reportFile().string(), "Select answer file:");
        // The print question comes only when some row failed. With fewer than 20 rows nothing is
        // declined, and an answer queued anyway would stay unused and fail the check for remaining
        // expectations.
        if (rows / kDeclineEvery > 0) {
            m_ui.expectYesNo("Print report", false);
        }
        const auto start = Clock::now();
        if (card_processors::cc_authorize_net_evaluate_ans(s, kBatch, "processed") != 0) {
            throw std::runtime_error("the report was not applied: " + shownText());
        }
        const double seconds = secondsSince(start);
        // Success means every queued answer was used, no dialog failed, and the report has left
        // its folder. Together with checkHeader this keeps a run that skipped work from being
        // reported as a fast one.
        if (!m_ui.remainingExpectations().empty() || !m_ui.failures().empty() ||
            fs::exists(reportFile())) {
            throw std::runtime_error("the report was not evaluated as expected: " + shownText());
        }
        checkHeader();
        core::QX_Unlock_All(s);
        return seconds;
    }

    double rawEvaluate() {
        core::Session& s = session();
        platform::Database& db = dataSet();
        const bool pg = engine() == Engine::Postgres;
        // The chunk size comes from the session's evaluation tuning rather than a constant here,
        // so the raw run follows that setting when it changes.
        const int64_t chunk = card_processors::evaluationTuning(s).pairsPerChunk;
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        // Order and payment number are selected again after v.*, so they are the last two values
        // however many columns the table has. The loop below reads them from the end of the row.
        raw->prepare("row",
                     "SELECT v.*, v." + col("ccbatch", "ordernum") + ", v." +
                         col("ccbatch", "paynum") + " FROM " + view(db, "ccbatch") + " v WHERE v." +
                         col("ccbatch", "ccbatchid") + " = ?",
                     1);
        bench::prepareRawEvaluation(*raw, db, registry());
        raw->prepare("transid",
                     "SELECT _recno FROM " + view(db, "orders_more_fields") + " WHERE " +
                         col("orders_more_fields", "ordernum") + " = ?",
                     1);
        raw->prepare("addTransid",
                     "INSERT INTO " + all(db, "orders_more_fields") + " (" +
                         col("orders_more_fields", "ordernum") + ", " +
                         col("orders_more_fields", "transid") + ") VALUES (?, ?)",
                     2);

        bench::RawAnswerWriter writer(*raw, s, pg, "Authorize.Net", "Authorize.Net");
        const Param& yes = writer.yes();
        const Param& no = writer.no();
        const std::string batch{std::to_string(kBatch)};

        const auto start = Clock::now();
        std::string text;
        {
            std::ifstream in(reportFile(), std::ios::binary);
            // The whole report is kept in memory because it is needed twice: split into lines
            // here, and masked for the backup at the end.
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
        }
        struct Line {
            std::string transId, status, authCode, po;
        };
        std::vector<Line> lines;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find_first_of("\r\n", at);
            if (end == std::string::npos) {
                end = text.size();
            }
            const std::vector<std::string> v = splitQuoted(text.substr(at, end - at));
            // CR LF is skipped as one break, a lone CR or LF as a single character. At the end of
            // the text the comparison sees an empty piece, so the position moves one past the size
            // and the loop ends.
            at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
            // Blank lines, short lines, lines of another batch and lines without a row ID are
            // dropped here, so the count given to inChunks covers only lines to apply. The status
            // is put in upper case for the prefix test below.
            if (v.size() >= 49 && v[22] == batch && !v[48].empty()) {
                lines.push_back({v[0], platform::upper(v[1]), v[8], v[48]});
            }
        }
        const int64_t count = static_cast<int64_t>(lines.size());
        writer.inChunks(count, chunk, batch, [&](int64_t i) {
            const Line& line = lines[static_cast<size_t>(i)];
            std::vector<std::string> row;
            std::vector<std::string> payment;
            std::vector<std::string> order;
            if (!raw->first("row", {{line.po, true}}, &row)) {
                throw std::runtime_error("no row " + line.po);
            }
            const std::string paynum = row.back();
            const std::string ordernum = row.at(row.size() - 2);
            if (!raw->first("payment", {{paynum, true}}, &payment) ||
                !raw->first("order", {{ordernum, true}}, &order)) {
                throw std::runtime_error("no payment or order of row " + line.po);
            }
            // This tests the start of the status only, so any text after DECLINED still counts as
            // a decline. The last argument to apply is then the status for a decline and the
            // authorization code for an approval.
            const bool declined = line.status.rfind("DECLINED", 0) == 0;
            writer.apply(row, payment, order, paynum, declined,
                         declined ? line.status : line.authCode);
            // An order that already has a row keeps it, so a second line for the same order does
            // not add another transaction ID. Declined lines record theirs too.
            if (!raw->first("transid", {{ordernum, true}})) {
                (void)raw->run("addTransid", {{ordernum, true}, {line.transId}});
            }
        });
        (void)raw->first("closing", {{batch, true}, yes});
        (void)raw->first("lost", {{batch, true}, yes, no, no});
        {
            const fs::path backup = folder() / "backup" / "bak_raw_report.txt";
            // The backup folder must exist, since opening the file does not create it;
            // clearAnswers makes it anew before each run.
            const int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const std::string masked = payments::maskCardDigits(text);
            if (fd < 0 ||
                ::write(fd, masked.data(), masked.size()) != static_cast<ssize_t>(masked.size()) ||
                ::fsync(fd) != 0) {
                throw std::runtime_error("cannot write " + backup.string());
            }
            ::close(fd);
        }
        // The report goes only after its masked copy is written and synced. This matches
        // storeEvaluate, which requires the report to be gone.
        fs::remove(reportFile());
        const double seconds = secondsSince(start);
        checkHeader();
        return seconds;
    }

protected:
    void fill(core::Session& s, platform::Database& db) override {
        s.login.lastid = "BEN";
        fs::create_directories(folder() / "backup");
        setFirstRow(db, "datacfg",
                    {{"badcctries", Value(int64_t{3})}, {"verify_adr", Value(false)}});
        setFirstRow(s.store().installation(), "cfg", {{"dfsettlecc", Value(false)}});
        // The configured folder is the one where upload() looks for the finished file, so the two
        // must stay the same.
        setFirstRow(db, "settings_ccbatch",
                    {{"holdccdecl", Value(int64_t{5})}, {"an_dir", Value(folder().string())}});
        platform::Record sealed(registry().get("ccbatch"));
        // The card is encrypted once and the sealed columns are copied into every batch row, which
        // keeps the fill short. Both write runs still decrypt it row by row.
        if (!payments::setCardColumns(s, sealed, "cardnum", kCard)) {
            throw std::runtime_error("no card vault");
        }
        const auto fillTable =
            [&](const char* table, const std::function<void(platform::Record&, int64_t)>& set,
                int64_t count) { bench::fillRows(db, registry(), table, set, count); };
        const platform::Decimal amount = platform::Decimal::parseOrThrow("25.50");
        // Rounds up so an odd last order has its customer: 5 rows give (5 + 1) / 2 = 3 customers,
        // and customerOf(5) is 3.
        bench::fillCustomers(db, registry(), (rows + kOrdersPerCustomer - 1) / kOrdersPerCustomer);
        fillTable(
            "orders",
            [&](platform::Record& row, int64_t n) {
                // Order n, payment n and batch row n all carry the number n, so the links between
                // the three tables can be checked by eye and a report line for n leads to one of
                // each.
                row.set("ordernum", Value(n));
                row.set("custnum", Value(customerOf(n)));
                row.set("odr_type", Value("S"));
                row.set("odr_status", Value("A"));
                row.set("odr_total", Value(amount));
                row.set("paynum", Value(n));
                row.set("mop", Value("R"));
            },
            rows);
        fillTable(
            "payments",
            [&](platform::Record& row, int64_t n) {
                row.set("paynum", Value(n));
                row.set("paymop", Value("R"));
                row.set("prime_amt", Value(amount));
            },
            rows);
        fillTable(
            "ccbatch",
            [&](platform::Record& row, int64_t n) {
                // This comes first so that the values set below land on top of whatever it copies.
                platform::copyShared(sealed, row);
                row.set("ccbatchid", Value(n));
                row.set("ccbatchnum", Value(kBatch));
                row.set("ordernum", Value(n));
                row.set("custnum", Value(customerOf(n)));
                row.set("paynum", Value(n));
                row.set("paynumch", Value(std::to_string(n)));
                row.set("mop", Value("R"));
                row.set("exp", Value("2912"));
                row.set("odr_total", Value(amount));
                // The amount is padded text, which rawWrite trims to 25.50 before it goes into the
                // upload line.
                row.set("codr_total", Value("   25.50"));
                row.set("c_odr_num", Value(std::to_string(n)));
                row.set("firstfield", Value("C1"));
                row.set("clerk", Value("~BEN~"));
            },
            rows);
        appendRow(db, "ccbhinfo",
                  {{"ccbatchno", Value(kBatch)}, {"ccprocess", Value("Authorize.Net")}});
    }

private:
    fs::path folder() const { return place().folder / "authnet"; }
    // The name comes from the same function for both variants, so storeWrite's check and
    // rawWrite's rename mean the same file.
    fs::path upload() const { return folder() / card_processors::authNetUploadName(kBatch); }
    fs::path reportFile() const { return folder() / "report.txt"; }

    /// Undoes what an evaluation wrote, every row marked sent.
    void clearAnswers() {
        platform::Database& db = dataSet();
        bench::undoEvaluation(db, registry(), true);
        // Emptying the table makes every order miss its lookup again. Otherwise a second raw run
        // would skip all the inserts and look faster than the first.
        db.connection().exec("DELETE FROM " + all(db, "orders_more_fields"));
        refresh({"payments", "orders", "ccbatch", "ccbhinfo", "orders_more_fields"});
        std::error_code ec;
        fs::remove_all(folder() / "backup", ec);
        fs::create_directories(folder() / "backup");
    }

    void checkHeader() {
        platform::Database& db = dataSet();
        // With 10,000 rows this is 10,000 - 500 = 9,500; with 19 rows the division gives 0 and all
        // 19 are approved.
        const int64_t approved = rows - rows / kDeclineEvery;
        // The header is matched only when it is marked processed and holds the expected number of
        // failures. If none matches, -1 stands in, which can never equal the approved count, so
        // the check fails.
        const int64_t successes =
            db.connection()
                .queryInt("SELECT " + col("ccbhinfo", "successcnt") + " FROM " +
                              view(db, "ccbhinfo") + " WHERE " + col("ccbhinfo", "procans") +
                              " AND " + col("ccbhinfo", "failedcnt") + " = ?",
                          {Value(rows / kDeclineEvery)})
                .value_or(-1);
        const int64_t recorded =
            db.connection()
                .queryInt("SELECT COUNT(*) FROM " + view(db, "orders_more_fields"), {})
                .value_or(-1);
        // Every row has its own order and every report line a transaction ID, so the recorded IDs
        // must equal all the rows, not just the approved ones.
        if (successes != approved || recorded != rows) {
            throw std::runtime_error(fmt::format(
                "the header counts {} successes and {} transaction IDs are recorded, not {} and {}",
                successes, recorded, approved, rows));
        }
    }

    // Integer division on n - 1 groups the orders from 1 upward: 1 and 2 give 1, 3 gives 2, 10,000
    // gives 5,000.
    static int64_t customerOf(int64_t n) { return (n - 1) / kOrdersPerCustomer + 1; }
};

// These are arrays rather than pointers to literals because they are passed as template arguments
// in main, where a string literal is not allowed. They are also the keys of the figures printed at
// the end.
constexpr char kWrite[] = "write";
constexpr char kEvaluate[] = "evaluate";

void printSummary(ProcessorBench& bench) {
    if (bench.rows != kDefaultRows) {
        fmt::print(
            "processor_bench {}: {} rows (full size {}, set QUORVANE_BENCH_PROCESSOR_ROWS={} for "
            "it)\n",
            bench.name(), bench.rows, kDefaultRows, kDefaultRows);
    }
    // The descriptions go under the same keys that main gives timedFigure, so each one joins the
    // raw and store timings of its pair.
    bench.figures[kWrite].what = "cc_requestfile_authorize_net";
    bench.figures[kEvaluate].what =
        fmt::format("cc_authorize_net_evaluate_ans of a {}-line report (1 in {} declined)",
                    bench.rows, kDeclineEvery);
    bench::printFigures("processor_bench", bench.name(), bench.figures, kGoalRatio, bench.rows,
                        "rows");
}

}  // namespace

int main(int argc, char** argv) {
    using B = ProcessorBench;
    constexpr benchmark::TimeUnit kMs = benchmark::kMillisecond;
    // The raw and the store entry of a pair share a prepare method and a key, and differ in the
    // timed method and the final flag, which is true for raw. Giving the two different keys would
    // break the ratio.
    return bench::runOnEachEngine<ProcessorBench>(
        argc, argv, "processor_bench",
        {{"raw_write", bench::timedFigure<B, &B::prepareWrite, &B::rawWrite, kWrite, true>, kMs},
         {"write", bench::timedFigure<B, &B::prepareWrite, &B::storeWrite, kWrite, false>, kMs},
         {"raw_evaluate",
          bench::timedFigure<B, &B::prepareEvaluation, &B::rawEvaluate, kEvaluate, true>, kMs},
         {"evaluate",
          bench::timedFigure<B, &B::prepareEvaluation, &B::storeEvaluate, kEvaluate, false>, kMs}},
        printSummary);
}
