// A card batch on each engine: QUORVANE_BENCH_CARD_BATCH_ORDERS (default 10,000) card
// orders of 5,000 customers, each with its own card payment, all selected in `srchtemp`.
//
// Build: UpdCCBt for an authorisation batch (the customers locked, the rows written per chunk
// of orders with their next numbers). Against the engine's own C API doing the same reads and
// writes: the batch's rows marked deleted; per chunk of 200 orders the row ids drawn under the
// lock of their `recnos` row and committed, then BEGIN; per order the order, its customer, its
// payment and its back-ordered lines read, the payment's amount and code updated, the row
// inserted with its tag keys; COMMIT.
//
// Evaluate: the batch built by UpdCCBt and sent by icvreq (its rows marked sent; sent once,
// each later evaluation starting from its rows, payments and orders as they were sent), then
// a pair of lines answering each row written in the station's answer file as ICVerify answers
// (one pair in kDeclineEvery a decline, the rest approvals). icvans applies it: pairs in
// chunked transactions of EvaluationTuning::pairsPerChunk, each pair a savepoint; row, payment
// and order written; the header's counts with the last chunk; the answer filed; the failed
// rows' print offer answered No. Against the engine's own C API doing the same reads and
// writes: the answer file read and split into pairs; per chunk BEGIN; per pair a savepoint,
// the row read by batch and payment number, its payment read and updated (with its history),
// its order read and updated (a decline also counts the payment's failed tries and holds the
// order), the order's security codes looked for; the header's counts with the last chunk;
// COMMIT; the closing counts; the answer filed (a plain copy).
//
// Each measured pair is one case of `figures`; a further pair adds its cases to main() and its
// figure to the summary. Nothing here asserts a time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_session.h"
#include "bench_support.h"
#include "card_batches/batch_build.h"
#include "card_batches/batch_state.h"
#include "card_processors/answer_evaluation.h"
#include "card_processors/batch_contract.h"
#include "card_processors/icverify_batch.h"
#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "payments/icverify_exchange.h"
#include "payments/payment_values.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/key_expression.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/scripted_ui.h"
#include "raw_card_batch.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultOrders = 10000;
constexpr int64_t kOrdersPerCustomer = 2;
constexpr int64_t kChunk = 200;
constexpr int64_t kBatch = 1;
constexpr double kGoalRatio = 3.0;
constexpr const char* kCard = "4111111111111111";
/// The ICVerify station (ICVNUM) and clerk of the answer file's name.
constexpr const char* kStationNumber = "7";
constexpr const char* kStation = "007";
constexpr const char* kClerk = "rify";
/// One answer pair in this many declines its card.
constexpr int64_t kDeclineEvery = 20;
constexpr const char* kDeclineText = "NDECLINED";
using bench::Param;
using bench::secondsSince;
using Clock = std::chrono::steady_clock;
using platform::Engine;
using platform::Value;

int64_t orderCount() {
    static const int64_t orders = bench::countFromEnvironment(
        "card_batch_bench", "QUORVANE_BENCH_CARD_BATCH_ORDERS", kDefaultOrders);
    return orders;
}

class CardBatchBench : public bench::CardBenchDataSet {
public:
    CardBatchBench(Engine engine, std::string postgresUri)
        : CardBenchDataSet("card_batch_bench", "card_batch", "cards", orderCount(), engine,
                           std::move(postgresUri)) {}

    int64_t orders = orderCount();

    /// Before each build: no rows in the batch, no locks held, every order selected.
    void prepareBuild() {
        core::Session& s = session();
        m_request.clear();
        if (s.login.lastid.empty()) {
            s.login.lastid = "BEN";
        }
        platform::Database& db = dataSet();
        db.connection().exec("DELETE FROM " + all(db, "ccbatch"));
        core::QX_Unlock_All(s);
        s.closeArea("srchtemp");
        platform::TableDef def{.name = "srchtemp", .database = platform::DatabaseKind::Work};
        def.fields = {{"ordernum", 'N', 10, 0},
                      {"custnum", 'N', 10, 0},
                      {"processed", 'L', 1, 0},
                      {"settled", 'L', 1, 0},
                      {"selected", 'C', 3, 0}};
        auto srchtemp = platform::WorkTable::create(
            s.store().work(), std::make_shared<const platform::TableSchema>(std::move(def)),
            "srchtemp");
        std::vector<platform::Record> rows;
        for (int64_t n = 1; n <= orders; ++n) {
            platform::Record row(srchtemp->schema());
            row.set("ordernum", Value(n));
            row.set("custnum", Value(customerOf(n)));
            row.set("selected", Value("Yes"));
            rows.push_back(std::move(row));
        }
        srchtemp->appendAll(rows);
        s.addArea(std::move(srchtemp));
        card_processors::BatchRun& run = card_processors::batchRun(s);
        run.batchno = kBatch;
        run.procsetlfield = "processed";
        run.ccprocess = "ICVerify";
        card_batches::CardBatchState& state = card_batches::cardBatchState(s);
        state.settlecc = false;
        state.vc_cc_types = "All CC Types";
    }

    double storeBuild() {
        core::Session& s = session();
        const auto start = Clock::now();
        if (card_batches::UpdCCBt(s) != 0) {
            throw std::runtime_error("the batch was not built: " + shownText());
        }
        const double seconds = secondsSince(start);
        core::QX_Unlock_All(s);
        return seconds;
    }

    double rawBuild() {
        core::Session& s = session();
        if (core::GetRecNo(s, "ccbatch", "ccbatchid") < 0) {
            throw std::runtime_error("no next numbers");
        }
        platform::Database& db = dataSet();
        const bool pg = engine() == Engine::Postgres;
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        RawNumbers numbers(*this);
        const platform::TableSchema& ccbatch = registry().get("ccbatch");
        raw->prepare("highest",
                     "SELECT max(" + col("ccbatch", "ccbatchid") + ") FROM " + all(db, "ccbatch"),
                     0);
        raw->prepare("delete",
                     "UPDATE " + all(db, "ccbatch") + " SET _deleted = ? WHERE " +
                         col("ccbatch", "ccbatchnum") + " = ? AND NOT _deleted",
                     2);
        raw->prepare(
            "order",
            "SELECT * FROM " + view(db, "orders") + " WHERE " + col("orders", "ordernum") + " = ?",
            1);
        raw->prepare(
            "cust",
            "SELECT * FROM " + view(db, "cust") + " WHERE " + col("cust", "custnum") + " = ?", 1);
        raw->prepare("payment",
                     "SELECT * FROM " + view(db, "payments") + " WHERE " +
                         col("payments", "paynum") + " = ?",
                     1);
        raw->prepare("backordered",
                     "SELECT " + col("items", "ordernum") + " FROM " + view(db, "items") +
                         " WHERE " + col("items", "ordernum") + " = ? AND " +
                         col("items", "backorderd") + " = ? LIMIT 1",
                     2);
        raw->prepare("stamp",
                     "UPDATE " + all(db, "payments") + " SET " + col("payments", "prime_amt") +
                         " = ?, " + col("payments", "icvcode") + " = ? WHERE _recno = ?",
                     3);
        // The row: the fields the build sets, and the hidden keys of the expression tags.
        const std::vector<std::string> fields = {"ccbatchid",    "ccbatchnum",     "ordernum",
                                                 "custnum",      "paynum",         "paynumch",
                                                 "mop",          "cardnum",        "cardnum_enc",
                                                 "cardnum_hmac", "cardnum_first6", "cardnum_last4",
                                                 "exp",          "cardtype",       "odr_total",
                                                 "codr_total",   "c_odr_num",      "c_tax_amt",
                                                 "firstfield",   "clerk",          "zip",
                                                 "addrnum",      "firstname",      "lastname",
                                                 "batchdate",    "sales_id"};
        std::string columns;
        std::string marks;
        for (const std::string& f : fields) {
            columns += (columns.empty() ? "" : ", ") + col("ccbatch", f.c_str());
            marks += marks.empty() ? "?" : ", ?";
        }
        std::vector<const platform::CompiledTag*> keys;
        for (const platform::CompiledTag& tag : ccbatch.tags()) {
            if (tag.hiddenColumn) {
                keys.push_back(&tag);
                columns += ", " + tag.column;
                marks += ", ?";
            }
        }
        raw->prepare(
            "row",
            "INSERT INTO " + all(db, "ccbatch") + " (" + columns + ") VALUES (" + marks + ")",
            static_cast<int>(fields.size() + keys.size()));

        const Param yes{pg ? "true" : "1", !pg};
        const Param no{pg ? "false" : "0", !pg};
        const auto start = Clock::now();
        raw->begin();
        (void)raw->run("delete", {yes, {std::to_string(kBatch), true}});
        raw->commit();
        platform::Record row(ccbatch);
        for (int64_t first = 1; first <= orders; first += kChunk) {
            const int64_t last = std::min(orders, first + kChunk - 1);
            int64_t id =
                numbers.draw("ccbatch", "ccbatchid", last - first + 1, raw.get(), "highest");
            raw->begin();
            for (int64_t n = first; n <= last; ++n) {
                std::vector<std::string> o;
                std::vector<std::string> c;
                std::vector<std::string> p;
                if (!raw->first("order", {{std::to_string(n), true}}, &o) ||
                    !raw->first("cust", {{std::to_string(customerOf(n)), true}}, &c) ||
                    !raw->first("payment", {{std::to_string(n), true}}, &p)) {
                    throw std::runtime_error(fmt::format("order {} not found", n));
                }
                (void)raw->first("backordered", {{std::to_string(n), true}, yes});
                (void)raw->run("stamp", {{"25.50"}, {"C4"}, {p.at(0), true}});
                row.set("ccbatchid", Value(id));
                row.set("ccbatchnum", Value(kBatch));
                row.set("ordernum", Value(n));
                row.set("custnum", Value(customerOf(n)));
                row.set("paynum", Value(n));
                row.set("paynumch", Value(std::to_string(n)));
                row.set("mop", Value("R"));
                row.set("firstfield", Value("C4"));
                row.set("clerk", Value("~BEN~"));
                std::vector<Param> params = {{std::to_string(id), true},
                                             {std::to_string(kBatch), true},
                                             {std::to_string(n), true},
                                             {std::to_string(customerOf(n)), true},
                                             {std::to_string(n), true},
                                             {std::to_string(n)},
                                             {"R"},
                                             {m_masked},
                                             {m_sealed},
                                             {m_hash},
                                             {"411111"},
                                             {"1111"},
                                             {"2912"},
                                             {"V"},
                                             {"25.50"},
                                             {"   25.50"},
                                             {std::to_string(n)},
                                             {"   0.00"},
                                             {"C4"},
                                             {"~BEN~"},
                                             {"12345"},
                                             {"12"},
                                             {"ANN"},
                                             {"SMITH"},
                                             {"2024-03-05"},
                                             {"BEN"}};
                for (const platform::CompiledTag* tag : keys) {
                    params.push_back({platform::textOf(tag->key->evaluate(row))});
                }
                (void)raw->run("row", params);
                ++id;
            }
            raw->commit();
        }
        return secondsSince(start);
    }

    /// Before each evaluation: what an earlier evaluation wrote on the batch's rows, payments,
    /// orders and header undone; the batch built and sent as the batch screen sends it
    /// (icvreq) the first time, the request taken away and kept; then the station's answer
    /// file written: per request line, the line echoed and "R","<payment>","<result>", as
    /// ICVerify answers.
    void prepareEvaluation() {
        core::Session& s = session();
        clearAnswers();
        if (m_request.empty()) {
            prepareBuild();
            (void)storeBuild();
            m_ui.clear();
            m_ui.expectYesNo("Create ICVERIFY request file?", true);
            const int64_t sent = card_processors::icvreq(s, kBatch, "processed");
            if (sent != orders) {
                throw std::runtime_error(
                    fmt::format("{} rows sent of {}: {}", sent, orders, shownText()));
            }
            const std::filesystem::path request =
                icverifyFolder() / fmt::format("icver{}.req", kStation);
            m_request = readWhole(request);
            std::filesystem::remove(request);
        }
        const std::string& text = m_request;
        std::string answer;
        answer.reserve(text.size() * 2);
        int64_t line = 0;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            if (end == std::string::npos) {
                end = text.size();
            }
            const std::string echo = text.substr(at, end - at);
            at = end + 2;
            if (echo.empty()) {
                continue;
            }
            ++line;
            const std::string paynum = payments::quotedField(echo, 3).value_or("");
            const std::string result = line % kDeclineEvery == 0
                                           ? std::string(kDeclineText)
                                           : fmt::format("Y{:06d}", line % 1000000);
            answer += echo + "\r\n\"R\",\"" + paynum + "\",\"" + result + "\"\r\n";
        }
        std::ofstream(answerFile(), std::ios::binary) << answer;
        m_ui.clear();
    }

    double storeEvaluate() {
        core::Session& s = session();
        if (orders / kDeclineEvery > 0) {
            m_ui.expectYesNo("Print report", false);  // of the declined rows
        }
        const auto start = Clock::now();
        if (card_processors::icvans(s, kBatch, "processed") != 0) {
            throw std::runtime_error("the answer was not applied: " + shownText());
        }
        const double seconds = secondsSince(start);
        if (!m_ui.remainingExpectations().empty() || !m_ui.failures().empty() ||
            std::filesystem::exists(answerFile())) {
            throw std::runtime_error("the answer was not evaluated as expected: " + shownText());
        }
        checkHeader();
        core::QX_Unlock_All(s);
        return seconds;
    }

    /// The header's counts and the orders after an evaluation: every pair applied, 1 in
    /// kDeclineEvery a decline.
    void checkHeader() {
        platform::Database& db = dataSet();
        const int64_t approved = orders - orders / kDeclineEvery;
        const std::string counts = "SELECT " + col("ccbhinfo", "successcnt") + " FROM " +
                                   view(db, "ccbhinfo") + " WHERE " + col("ccbhinfo", "procans") +
                                   " AND " + col("ccbhinfo", "failedcnt") + " = ?";
        const std::string processed = "SELECT COUNT(*) FROM " + view(db, "orders") + " WHERE " +
                                      col("orders", "processed") + " AND " +
                                      col("orders", "approval") + " <> ''";
        const int64_t successes =
            db.connection().queryInt(counts, {Value(orders / kDeclineEvery)}).value_or(-1);
        const int64_t marked = db.connection().queryInt(processed, {}).value_or(-1);
        if (successes != approved || marked != approved) {
            throw std::runtime_error(
                fmt::format("the header counts {} successes and {} orders are processed, not {}",
                            successes, marked, approved));
        }
    }

    double rawEvaluate() {
        core::Session& s = session();
        platform::Database& db = dataSet();
        const bool pg = engine() == Engine::Postgres;
        const int64_t chunk = card_processors::evaluationTuning(s).pairsPerChunk;
        std::unique_ptr<bench::RawEngine> raw = this->raw();
        const platform::TableSchema& ccbatch = registry().get("ccbatch");
        const platform::CompiledTag& byPayment = *ccbatch.tag("ccbchpaynm");
        // Each read fetches the whole row, as a seek does, and the columns the pair goes on
        // with after it.
        raw->prepare("row",
                     "SELECT v.*, v." + col("ccbatch", "ordernum") + " FROM " +
                         view(db, "ccbatch") + " v WHERE v." + byPayment.column + " = ?",
                     1);
        bench::prepareRawEvaluation(*raw, db, registry());

        bench::RawAnswerWriter writer(*raw, s, pg, "ICVerify", "IC Verify");
        const Param& yes = writer.yes();
        const Param& no = writer.no();
        const std::string batch{std::to_string(kBatch)};
        platform::Record key(ccbatch);
        key.set("ccbatchnum", Value(kBatch));

        const auto start = Clock::now();
        const std::string text = readWhole(answerFile());
        std::vector<std::string> lines;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find_first_of("\r\n", at);
            if (end == std::string::npos) {
                end = text.size();
            }
            lines.push_back(text.substr(at, end - at));
            at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
        const int64_t pairs = static_cast<int64_t>(lines.size() / 2);
        writer.inChunks(pairs, chunk, batch, [&](int64_t i) {
            const std::string paynum = payments::quotedField(lines[2 * i], 3).value_or("");
            const std::string result = payments::quotedField(lines[2 * i + 1], 3).value_or("");
            key.set("paynum", Value(static_cast<int64_t>(std::stoll(paynum))));
            std::vector<std::string> row;
            std::vector<std::string> payment;
            std::vector<std::string> order;
            if (!raw->first("row", {{platform::textOf(byPayment.key->evaluate(key))}}, &row) ||
                !raw->first("payment", {{paynum, true}}, &payment) ||
                !raw->first("order", {{row.back(), true}}, &order)) {
                throw std::runtime_error("no row, payment or order of payment " + paynum);
            }
            writer.apply(row, payment, order, paynum, result.front() == 'N', result.substr(1));
        });
        (void)raw->first("closing", {{batch, true}, no});
        (void)raw->first("closing", {{batch, true}, yes});
        (void)raw->first("lost", {{batch, true}, yes, no, no});
        {
            std::ofstream filed(
                icverifyFolder() / fmt::format("Bt{}_{}_raw.{}", kBatch, kClerk, kStation),
                std::ios::binary);
            filed << text;
        }
        std::filesystem::remove(answerFile());
        const double seconds = secondsSince(start);
        checkHeader();
        return seconds;
    }

protected:
    void fill(core::Session& s, platform::Database& db) override {
        // ICVerify on station 007: its folder, clerk and timeout; three failed tries before
        // a declined card's orders are pended.
        ::setenv("ICVNUM", kStationNumber, 1);
        std::filesystem::create_directories(icverifyFolder());
        setFirstRow(db, "datacfg",
                    {{"icverdir", Value(icverifyFolder().string())},
                     {"icvclerk", Value(kClerk)},
                     {"badcctries", Value(int64_t{3})},
                     {"verify_adr", Value(false)}});
        setFirstRow(s.store().installation(), "cfg",
                    {{"icvertmout", Value(int64_t{5})}, {"dfsettlecc", Value(false)}});
        setFirstRow(db, "settings_ccbatch", {{"holdccdecl", Value(int64_t{5})}});
        platform::Record sealed(registry().get("payments"));
        if (!payments::setCardColumns(s, sealed, "payccnum", kCard)) {
            throw std::runtime_error("no card vault");
        }
        m_masked = platform::textOf(sealed.get("payccnum"));
        m_sealed = platform::textOf(sealed.get("payccnum_enc"));
        m_hash = platform::textOf(sealed.get("payccnum_hmac"));
        const auto fillTable =
            [&](const char* table, const std::function<void(platform::Record&, int64_t)>& set,
                int64_t count) { bench::fillRows(db, registry(), table, set, count); };
        bench::fillCustomers(db, registry(),
                             (orders + kOrdersPerCustomer - 1) / kOrdersPerCustomer);
        fillTable(
            "orders",
            [&](platform::Record& row, int64_t n) {
                row.set("ordernum", Value(n));
                row.set("custnum", Value(customerOf(n)));
                row.set("odr_type", Value("S"));
                row.set("odr_status", Value("A"));
                row.set("odr_total", Value(platform::Decimal::parseOrThrow("25.50")));
                row.set("paynum", Value(n));
                row.set("mop", Value("R"));
                row.set("cardtype", Value("V"));
                row.set("exp", Value("12/29"));
            },
            orders);
        fillTable(
            "payments",
            [&](platform::Record& row, int64_t n) {
                platform::copyShared(sealed, row);
                row.set("paynum", Value(n));
                row.set("paymop", Value("R"));
                row.set("paycctype", Value("V"));
                row.set("payccexp", Value("12/29"));
                row.set("prime_amt", Value(platform::Decimal::parseOrThrow("25.50")));
            },
            orders);
        fillTable(
            "items",
            [&](platform::Record& row, int64_t n) {
                row.set("itemnum", Value(n));
                row.set("ordernum", Value(n));
                row.set("item", Value("SHIRT"));
                row.set("quanto", Value(1));
            },
            orders);
    }

private:
    std::filesystem::path icverifyFolder() const { return place().folder / "icverify"; }
    std::filesystem::path answerFile() const {
        return icverifyFolder() / fmt::format("icver{}.ans", kStation);
    }
    static std::string readWhole(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            throw std::runtime_error("cannot read " + file.string());
        }
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{}};
    }
    /// Undoes what an evaluation wrote on the batch's rows, payments, orders and header, so
    /// each one starts from the same rows (still marked sent).
    void clearAnswers() {
        platform::Database& db = dataSet();
        bench::undoEvaluation(db, registry(), false);
        refresh({"payments", "orders", "ccbatch", "ccbhinfo"});
    }

    static int64_t customerOf(int64_t ordernum) { return (ordernum - 1) / kOrdersPerCustomer + 1; }

    /// The request icvreq wrote for the batch as it stands; empty until it is sent.
    std::string m_request;
    std::string m_masked;
    std::string m_sealed;
    std::string m_hash;
};

constexpr char kBuild[] = "build";
constexpr char kEvaluate[] = "evaluate";

void printSummary(CardBatchBench& bench) {
    if (bench.orders != kDefaultOrders) {
        fmt::print(
            "card_batch_bench {}: {} orders (full size {}, set QUORVANE_BENCH_CARD_BATCH_ORDERS={} "
            "for it)\n",
            bench.name(), bench.orders, kDefaultOrders, kDefaultOrders);
    }
    bench.figures[kBuild].what = "UpdCCBt with customer locks";
    bench.figures[kEvaluate].what =
        fmt::format("icvans of a {}-pair answer (1 in {} declined)", bench.orders, kDeclineEvery);
    bench::printFigures("card_batch_bench", bench.name(), bench.figures, kGoalRatio, bench.orders,
                        "orders");
}

}  // namespace

int main(int argc, char** argv) {
    using B = CardBatchBench;
    constexpr benchmark::TimeUnit kMs = benchmark::kMillisecond;
    return bench::runOnEachEngine<CardBatchBench>(
        argc, argv, "card_batch_bench",
        {{"raw_build", bench::timedFigure<B, &B::prepareBuild, &B::rawBuild, kBuild, true>, kMs},
         {"build", bench::timedFigure<B, &B::prepareBuild, &B::storeBuild, kBuild, false>, kMs},
         {"raw_evaluate",
          bench::timedFigure<B, &B::prepareEvaluation, &B::rawEvaluate, kEvaluate, true>, kMs},
         {"evaluate",
          bench::timedFigure<B, &B::prepareEvaluation, &B::storeEvaluate, kEvaluate, false>, kMs}},
        printSummary);
}
