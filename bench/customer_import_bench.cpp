// The customer import of an ASCII file of QUORVANE_BENCH_IMPORT_ROWS rows (default 100,000) on
// each engine: the file loaded into `cust_import_file` (Evaluate) and imported into an empty
// data set with "View each duplicate?" off (Import), every row looked up by the duplicate
// rule first; one row in fifty repeats an earlier one and goes to `custdups`, one in ten
// carries a card number, which is vaulted. The raw side inserts the same rows into `cust`
// through the engine's C API in one transaction, one prepared INSERT a row. Nothing here
// asserts a time; the summary shows both figures and their ratio per engine.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "bench_session.h"
#include "bench_support.h"
#include "core/passwords.h"
#include "core/session.h"
#include "core/table_open.h"
#include "customers/customer_file.h"
#include "customers/customer_import.h"
#include "customers/customer_modules.h"
#include "maintenance/new_data_set.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/key_expression.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"
#include "platform/ui/scripted_ui.h"
#include "raw_engine.h"

using namespace quorvane;

namespace {

constexpr int64_t kDefaultRows = 100'000;
// The name appears in three places that have to agree: the base class's data set, the login row's
// `dataset` value ("data/import") and the session's `datadir`, which ends in "/data/import".
constexpr const char* kDataSet = "import";
// The raw INSERT writes this same sales id as the literal 'BEN', so a change here has to be made
// there as well.
constexpr const char* kUser = "BEN";
// Upper bound, inclusive, for Evaluate plus Import time divided by raw time. It only picks the
// words "met" or "not met" in the summary.
constexpr double kGoalRatio = 3.0;

using bench::millisecondsSince;
using bench::Param;
using platform::Engine;
using platform::Value;

/// One row of the file, as the raw side inserts it too.
struct FileRow {
    // An empty `cardnum` means the row has no card; both sides derive the card type from that, "V"
    // with a number and blank without.
    std::string lastname, firstname, company, addr, city, state, zipcode, phone, email, cardnum;
    // The customer's number in the file, "S" plus the row index. The raw side stores it in
    // `altcustnum`, because `cust.custnum` gets a number of its own.
    std::string custnum;
};

/// The rows of the file, from a fixed seed: 400 family names over 2,000 ZIP codes.
std::vector<FileRow> makeRows(int64_t count) {
    static const char* const kLast[] = {"Smith", "Jones", "Brown", "Miller", "Davis", "Garcia",
                                        "Wilson", "Moore", "Taylor", "Clark"};
    static const char* const kFirst[] = {"Ann", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal"};
    static const char* const kStreet[] = {"Main St", "Oak Ave", "Elm Rd", "Pine Ln", "Lake Dr"};
    // Local rather than static, so each call starts the sequence afresh and a second fill gets the
    // same rows as the first.
    uint64_t seed = 20240305;
    auto next = [&seed](uint64_t range) {
        // A linear congruential step that relies on unsigned 64-bit arithmetic wrapping modulo
        // 2^64.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat in short cycles, so the low 33 are dropped
        // before the remainder is taken. Taking the remainder of `seed` directly would make small
        // ranges, such as the 10 family names, visibly periodic.
        return (seed >> 33) % range;
    };
    std::vector<FileRow> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        // The first copy is made at row 50, since row 0 has nothing before it to repeat. With
        // 100,000 rows the copies are rows 50, 100 and so on to 99,950, which makes 1,999.
        if (i > 10 && i % 50 == 0) {
            // Each pass adds exactly one row, so `rows` holds `i` entries here and any draw below
            // `i` is a valid index. The row drawn may itself be a copy.
            FileRow again = rows[next(static_cast<uint64_t>(i))];
            // Only the customer number is new. Name, address, phone, email and any card stay those
            // of the earlier row, which is what lets the duplicate rule match it.
            again.custnum = "S" + std::to_string(i);
            rows.push_back(again);
            continue;
        }
        FileRow row;
        // Ten names with a suffix from 0 to 39 give the 400 family names, for example "Smith0" or
        // "Clark39".
        row.lastname = std::string(kLast[next(10)]) + std::to_string(next(40));
        row.firstname = kFirst[next(8)];
        row.company = i % 7 == 0 ? "Company " + std::to_string(next(5000)) : "";
        row.addr = std::to_string(1 + next(9999)) + " " + kStreet[next(5)];
        row.city = "City" + std::to_string(next(300));
        row.state = "NY";
        row.zipcode = fmt::format("{:05}", 10000 + next(2000));
        row.phone = fmt::format("212-555-{:04}", next(10000));
        // Built from the row index, so no two rows share an email except a copy and its source.
        row.email = "c" + std::to_string(i) + "@example.com";
        // Later multiples of 50 never get here, so new cards go to rows 0, 10, 20, 30, 40, 60 and
        // so on; a copy has a card only if its source had one.
        if (i % 10 == 0) {
            // The prefix and twelve zero-padded digits make 16 characters. A draw of 1234567 gives
            // 4111000001234567. The raw side's masking counts on this length.
            row.cardnum = fmt::format("4111{:012}", next(1'000'000'000'000ULL));
        }
        row.custnum = "S" + std::to_string(i);
        rows.push_back(row);
    }
    return rows;
}

/// The ASCII file of the rows: the 30 columns of `cust_import_file`.
void writeFile(const std::filesystem::path& file, const std::vector<FileRow>& rows) {
    // Binary mode keeps the "\r\n" written below as it is; text mode on Windows would turn it into
    // "\r\r\n".
    std::ofstream out(file, std::ios::binary);
    for (const FileRow& r : rows) {
        // Values go between the quotes without escaping, which works because makeRows produces no
        // quote characters. The twelve placeholders are filled by position, so a column moved in
        // the format needs its argument moved too.
        out << fmt::format(
            "\"{}\",\"{}\",\"{}\",\"\",\"{}\",\"\",\"{}\",\"{}\",\"{}\",\"USA\",\"{}\",\"\",\"\","
            "\"{}\",\"{}\",\"{}\",\"\",F,F,F,\"AD1\",\"IMP\",\"\",\"20240101\",\"\",\"\",\"{}\","
            "\"\",\"\",\"\"\r\n",
            r.lastname, r.firstname, r.company, r.addr, r.city, r.state, r.zipcode, r.phone,
            r.email, r.cardnum.empty() ? "" : "V", r.cardnum, r.custnum);
    }
}

/// What one engine's cases share: the session over an empty data set, the installation with
/// the benchmark's login, the file and the figures.
class ImportBench : public bench::BenchDataSet {
public:
    // Delegates so that the environment is read once and the same count reaches both the base
    // class and `m_rows`.
    ImportBench(Engine engine, std::string postgresUri)
        : ImportBench(engine, std::move(postgresUri),
                      bench::countFromEnvironment("customer_import_bench",
                                                  "QUORVANE_BENCH_IMPORT_ROWS", kDefaultRows)) {}
    // Closing the session has to happen here and not in the base destructor: `m_ui` and
    // `m_screens`, which the session works with, are members of this class and are gone by the
    // time the base is destroyed.
    ~ImportBench() override { closeSession(); }

    int64_t rows() const { return m_rows; }
    const std::filesystem::path& file() const { return m_file; }
    const std::vector<FileRow>& fileRows() const { return m_fileRows; }
    platform::ScriptedUi& ui() override { return m_ui; }
    const platform::TableSchema& custSchema() const { return registry().get("cust"); }

    // The timings and counts are overwritten on every iteration, so the summary shows the last
    // one.
    double rawMs = 0;
    double loadMs = 0;
    double importMs = 0;
    int64_t loaded = 0;
    int64_t added = 0;
    int64_t setAside = 0;
    // Stays empty unless Evaluate leaves Import disabled; printSummary then prints this message in
    // place of the figures.
    std::string failure;

private:
    ImportBench(Engine engine, std::string postgresUri, int64_t rows)
        : BenchDataSet("customer_import_bench", "import", kDataSet, rows, engine,
                       std::move(postgresUri)),
          m_rows(rows) {}

    /// The installation with the benchmark's login, the file, and the session logged in
    /// with `cfg` and `cust` (on `custnum`) open and the customer modules registered.
    void fill(core::Session& s, platform::Database& /*dataSet*/) override {
        platform::Store& store = s.store();
        (void)maintenance::createInstallationTables(
            store.installation(), 0, platform::DateTime(platform::Date(2024, 3, 5), 9, 0, 0));
        (void)maintenance::createWorkstationTables(store.workstation(), 0);
        auto logins = store.installation().open(registry().get("logins"), "logins");
        platform::Record row(logins->schema());
        row.set("sales_id", Value(kUser));
        row.set("salesname", Value("Benchmark"));
        row.set("password", Value(core::Scramble(core::kNoPasswordMarker)));
        row.set("privilege", Value(int64_t{9}));
        row.set("active", Value(true));
        row.set("dataset", Value(std::string("data/") + kDataSet));
        (void)logins->append(row);
        // The rows are kept after the file is written because benchRaw binds its parameters from
        // them, so both sides work from the same data.
        m_fileRows = makeRows(m_rows);
        m_file = place().folder / "customers.txt";
        writeFile(m_file, m_fileRows);

        context().setScreens(&m_screens);
        app::connectSession(s);
        const platform::StoreConfig& config = store.config();
        s.dataSet.originaldir = config.home.string();
        s.dataSet.gcoriginaldefaultdir = s.dataSet.originaldir;
        s.dataSet.dataroot = s.dataSet.originaldir + "/data";
        s.dataSet.datadir = s.dataSet.dataroot + "/" + kDataSet;
        s.dataSet.tempdir = (config.workstation / "temp").string();
        // `tempdir` lies under the workstation folder and is created here before anything is
        // opened through the session.
        std::filesystem::create_directories(s.dataSet.tempdir);
        s.setCurrentFolder(store.normaliseFolder(s.dataSet.originaldir));
        // `cfg` is opened from the home folder, while `cust` comes from the data set's own folder,
        // so both paths must be set before this point.
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        core::OPENTABLE(s, "cust", s.dataSet.datadir, {}, "custnum");
        // The user and privilege level are set directly, matching the `logins` row appended above,
        // so no login dialogue has to be scripted.
        s.login.lastid = kUser;
        s.login.privlevel = 9;
        customers::registerCustomerModules(s.modules);
    }

    int64_t m_rows;
    std::vector<FileRow> m_fileRows;
    std::filesystem::path m_file;
    platform::ScriptedUi m_ui;
    platform::ScriptedScreens m_screens;
};

/// The raw side: the rows into `cust` in one transaction, then taken out again (untimed).
/// Each row gets the keys of the table's expression tags too (computed beforehand, outside
/// the time), so its indexes hold what the store's would.
void benchRaw(benchmark::State& state, ImportBench& bench) {
    for (auto _ : state) {
        std::unique_ptr<bench::RawEngine> raw = bench.raw();
        platform::Database& db = bench.dataSet();
        const platform::TableSchema& cust = bench.custSchema();
        const std::string table = db.qualified("cust__all");
        const bool sqlite = bench.name() == "sqlite";
        std::vector<const platform::CompiledTag*> hidden;
        std::string keyColumns;
        std::string keyParams;
        // The store's expression tags are backed by hidden columns that a plain INSERT would leave
        // unfilled, so each one joins the column list here and gets a value per row below.
        for (const platform::CompiledTag& tag : cust.tags()) {
            if (tag.hiddenColumn) {
                hidden.push_back(&tag);
                keyColumns += ", " + tag.column;
                // The tag is already in `hidden`, so the size counts it: the first hidden column
                // gets ?16, right after the 15 fixed parameters, and the second ?17.
                keyParams += ", ?" + std::to_string(15 + hidden.size());
            }
        }
        // Parameter ?15 is used twice, for `revdate` and `importdate`, so 22 fixed columns need
        // only 15 values. The order of `p` below must follow these numbers.
        raw->prepare("insert",
                     "INSERT INTO " + table +
                         " (custnum, custtype, active, lastname, firstname, company, addr, city, "
                         "state, zipcode, country, phone, email, cardtype, cardnum, custadvert, "
                         "importcode, altcustnum, entdate, revdate, sales_id, importdate" +
                         keyColumns +
                         ") VALUES (?1, 'P', ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 'USA', ?10, ?11, "
                         "?12, ?13, 'AD1', 'IMP', ?14, '2024-01-01', ?15, 'BEN', ?15" +
                         keyParams + ")",
                     15 + static_cast<int>(hidden.size()));
        std::vector<std::vector<Param>> params;
        params.reserve(bench.fileRows().size());
        // One record serves all rows. Every field set on it is set again for each row, blanks
        // included, so no key is built from the previous row's value.
        platform::Record keyRow(cust);
        // Incremented before use, so the first row is 1,000,000,001. Every raw row therefore lies
        // above the 999999999 limit of the DELETE that clears them.
        int64_t number = 1'000'000'000;
        for (const FileRow& r : bench.fileRows()) {
            std::vector<Param> p{{std::to_string(++number), true},
                                 {sqlite ? "1" : "true", sqlite},
                                 {r.lastname},
                                 {r.firstname},
                                 {r.company},
                                 {r.addr},
                                 {r.city},
                                 {r.state},
                                 {r.zipcode},
                                 {r.phone},
                                 {r.email},
                                 {r.cardnum.empty() ? "" : "V"},
                                 {r.cardnum.empty() ? "" : "************" + r.cardnum.substr(12)},
                                 {r.custnum},
                                 {"2024-03-05"}};
            keyRow.set("lastname", Value(r.lastname));
            keyRow.set("company", Value(r.company));
            keyRow.set("addr", Value(r.addr));
            keyRow.set("zipcode", Value(r.zipcode));
            keyRow.set("firstname", Value(r.firstname));
            // Same order as the loop that built `keyParams`, so each key lands on its own
            // parameter.
            for (const platform::CompiledTag* tag : hidden) {
                const Value key = tag->key->evaluate(keyRow);
                p.push_back({key.isText() ? key.text() : key.display()});
            }
            params.push_back(std::move(p));
        }
        // Keys and parameters are ready by now, so the time covers only BEGIN, the inserts and
        // COMMIT.
        const auto start = std::chrono::steady_clock::now();
        raw->begin();
        for (const std::vector<Param>& p : params) {
            (void)raw->run("insert", p);
        }
        raw->commit();
        bench.rawMs = millisecondsSince(start);
        // Takes the raw rows out again so that a later import does not find them in `cust` and
        // treat its own rows as duplicates.
        raw->exec("DELETE FROM " + table + " WHERE custnum > 999999999");
    }
}

/// Our side: Evaluate, then Import through the screen's model.
void benchImport(benchmark::State& state, ImportBench& bench) {
    for (auto _ : state) {
        core::Session& s = bench.session();
        customers::CustomerImport screen(s);
        // The scripted answer has to be queued before chooseFile() asks for the file.
        bench.ui().expectOpenFile(bench.file().string(), "Customer file to import:");
        screen.chooseFile();
        screen.setViewEachDuplicate(false);
        auto start = std::chrono::steady_clock::now();
        screen.evaluate();
        bench.loadMs = millisecondsSince(start);
        bench.loaded = screen.rowCount();
        // The reason is kept for the summary, and the function returns at once because the
        // benchmark loop must not continue after SkipWithError.
        if (!screen.importEnabled()) {
            bench.failure = bench.ui().lastMessage();
            state.SkipWithError("the file did not load");
            return;
        }
        // Answers yes to the confirmation that ImportValidBtn() asks. It is queued before the
        // clock restarts, so scripting it is not counted as import time.
        bench.ui().expectYesNo(std::string(customers::kImportDataQuestion), true);
        start = std::chrono::steady_clock::now();
        (void)screen.ImportValidBtn();
        bench.importMs = millisecondsSince(start);
        bench.added = screen.recordsAdded();
        screen.exit();
        // Counted in the table itself, after the screen is closed, and outside both timings.
        bench.setAside = *bench.dataSet().connection().queryInt(
            "SELECT COUNT(*) FROM " + bench.dataSet().qualified("custdups"));
    }
}

void printSummary(ImportBench& bench) {
    fmt::print("customer_import_bench {}: {} rows\n", bench.name(), bench.rows());
    if (!bench.failure.empty()) {
        fmt::print("  the file did not load: {}\n", bench.failure);
        return;
    }
    // Loading and importing are added together because the raw side has no separate load step; its
    // rows are already in memory.
    const double ours = bench.loadMs + bench.importMs;
    // Guards the division when no raw time was recorded. As an example, 1,200 ms to load and 1,300
    // ms to import against 1,000 ms raw gives 2.50x, within the goal of 3.
    const double ratio = bench.rawMs > 0 ? ours / bench.rawMs : 0;
    fmt::print("  raw bulk INSERT           {:10.1f} ms\n", bench.rawMs);
    fmt::print("  Evaluate (load, vault)    {:10.1f} ms  ({} rows)\n", bench.loadMs, bench.loaded);
    fmt::print("  Import (rule, GetRecNo)   {:10.1f} ms  ({} added, {} set aside)\n",
               bench.importMs, bench.added, bench.setAside);
    fmt::print("  ratio import / raw        {:10.2f}x  (goal {:.0f}x: {})\n", ratio, kGoalRatio,
               ratio <= kGoalRatio ? "met" : "not met");
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runOnEachEngine<ImportBench>(
        argc, argv, "customer_import_bench",
        {{"raw_insert", benchRaw, benchmark::kMillisecond},
         {"customer_import", benchImport, benchmark::kMillisecond}},
        printSummary);
}
