/*
 * Builds a small store afresh for each test and gives the tests short calls to change it, export
 * from it and read back what came out. SetUp seeds through a session that is dropped again, so a
 * test calls begin() for its own and hands it to run(), which builds the list, judges it and
 * exports. The export folder and the store number reach the program only through cfg, which
 * readySession fills. Files are then read by folderFiles and the Python helpers, messages by
 * boxes. Whoever seeds again must first clear the sessions, as seed() empties the tables they work
 * on.
 */
#pragma once

// A store's data set for the store-to-main-site export: two customers (the first with a card
// on file), a ship method, a payment with a card and a security code, and five orders of
// which 3001, 3002 and 3003 fit (3003 ships to a missing customer), 3004 has no lines and
// 3005 went with batch 70; the export folder and store number in `cfg`, scripted sessions and
// child workstations that die at a crash point.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "customers/customer_card.h"
#include "exports/store_to_main_site/check_export_criteria.h"
#include "exports/store_to_main_site/store_export_candidates.h"
#include "exports/store_to_main_site/store_export_run.h"
#include "payments/payment_values.h"
#include "support/child_processes.h"
#include "support/data_set_screen_fixture.h"
#include "support/file_support.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {

namespace fs = std::filesystem;
using platform::Date;
using platform::Decimal;
using platform::Value;
using Texts = std::vector<std::string>;
using Fields = std::vector<std::pair<std::string, Value>>;

// This number is used for customer 17, order 3001 and the payment; the second goes only into the
// payment's ccnum_2, so the two can be told apart in a file.
inline constexpr const char* kCard = "4111111111111111";
inline constexpr const char* kSecondCard = "5500000000000004";

// dropOrder and stampOrder are public because the selection steps of the run tests call them
// through a StoreExportTest&, which protected access from a derived test class would not allow.
class StoreExportTest : public DataSetScreenTest {
public:
    /// Removes an order as another workstation would.
    void dropOrder(int64_t ordernum) {
        ordersSql("DELETE FROM ", " WHERE ordernum = " + std::to_string(ordernum));
    }
    /// Stamps an order with a batch as another workstation would.
    void stampOrder(int64_t ordernum, int64_t batch) {
        ordersSql("UPDATE ", " SET exp_batch = " + std::to_string(batch) +
                                 " WHERE ordernum = " + std::to_string(ordernum));
    }

protected:
    // Runs a statement on the connection itself, with the table's qualified name put between the
    // two parts, so no session's open table takes part. The parts are joined as they stand and
    // must bring their own blanks: "DELETE FROM " before the name and " WHERE ..." after it.
    void ordersSql(const std::string& head, const std::string& tail) {
        platform::Database& db = data();
        db.connection().exec(head + db.qualified(db.physicalName(*m_registry.find("orders")) + "__all") +
                             tail);
    }

    void SetUp() override {
        // The base class goes first, because seed() needs its data set and sessions.
        DataSetScreenTest::SetUp();
        seed();
    }

    /// The data set as the comment above says, afresh; the export folder emptied.
    void seed() {
        platform::Database& db = data();
        // The batches and refusals are emptied along with the orders, so that a test that seeds in
        // a loop finds only the rows of its current case.
        emptyTables(db, {"shipmeth", "skus", "skumast", "catgskus", "settings_exp2dvp", "cust",
                         "payments", "orders", "items", "exp2dvp", "exp2dvp_exceptions"});
        for (const auto& e : fs::directory_iterator(m_folder.path())) {
            fs::remove_all(e.path());
        }
        appendRow(db, "shipmeth", {{"smnum", Value(int64_t{1})}, {"smname", Value("UPS Ground")}});
        appendRow(db, "skus", {{"item", Value("A100")}, {"sku", Value("SKU-A")}});
        // Marking 3001 and 3002 as shipped takes three of these, two and one, and must leave 7 on
        // hand and 2 reserved. The starting values are high enough for that.
        appendRow(db, "skumast", {{"sku", Value("SKU-A")}, {"defaultdsc", Value("Blue Mug")},
                                  {"onhand", Value(int64_t{10})}, {"reserved", Value(int64_t{5})}});
        appendRow(db, "catgskus", {{"catnum", Value(int64_t{0})}, {"item", Value("A100")}});
        // A row with no flag set, so a run follows the plain rules until settings() replaces it.
        appendRow(db, "settings_exp2dvp", {});
        core::Session& s = begin();
        // The comments hold a bare carriage return, as odr_comm of 3001 does; dbfRecords prints it
        // as a bar, so the tests expect Good|customer.
        customer(s, 17, "Adams", "Ann", "Acme, Inc.", "1 Main St", "555-0101", kCard,
                 {{"comments", Value("Good\rcustomer")}, {"cardtype", Value("V")},
                  {"exp", Value("12/27")}, {"sales_id", Value("ABC")},
                  {"entdate", Value(Date(2020, 1, 2))}, {"active", Value(true)}});
        customer(s, 22, "Baker", "Bob", "", "9 Elm Rd", "555-0202", "", {});
        // icvsettled is set on the payment but not on order 3001 that it pays. A file that mixed
        // the two up would show it: PAYICVSETL must be T and ICVSETTLED empty.
        payment(s, 501, {{"paymop", Value("V")}, {"paycctype", Value("V")},
                         {"payapprov", Value("APP1")}, {"collected", Value(Decimal(40))},
                         {"icvsettled", Value(true)}, {"payccexp", Value("12/27")},
                         {"paysettldt", Value(Date(2024, 2, 3))}});
        order(s, 3001, 17, {{"shipvia", Value(int64_t{1})}, {"settled", Value(true)},
                            {"paynum", Value(int64_t{501})}, {"odr_total", Value(Decimal(40))},
                            {"cardtype", Value("V")}, {"exp", Value("12/27")},
                            {"approval", Value("APP1")}, {"odrstatus", Value("Entered")},
                            {"odr_comm", Value("Leave at\rthe door")}}, kCard);
        order(s, 3002, 17, {{"shiptocust", Value(int64_t{22})}, {"odr_total", Value(Decimal(10))},
                            {"shipping", Value(Decimal::parseOrThrow("2.5"))}});
        order(s, 3003, 22, {{"shiptocust", Value(int64_t{99})}, {"odr_total", Value(Decimal(5))}});
        order(s, 3004, 17, {{"odr_total", Value(Decimal(1))}});
        order(s, 3005, 17, {{"exp_batch", Value(int64_t{70})}});
        line(3001, "A100", 2, Decimal(30), {});
        // B200 has no row in skus, so it gets no description and moves no stock, and its status N
        // makes it the line that client 45 leaves out.
        line(3001, "B200", 1, Decimal(10), {{"it_status", Value("N")}});
        line(3002, "A100", 1, Decimal(10), {});
        line(3003, "A100", 1, Decimal(5), {});
        // The seeding session goes, so a test's begin() starts on the finished data with no table
        // left open from here.
        m_sessions.clear();
        m_rig = nullptr;
    }

    void readySession(core::Session& s) override {
        // The log lines written to the orders carry this login, as in "Exported by ABC".
        s.login.lastid = "ABC";
        if (s.area("cfg") == nullptr) {
            core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        }
        platform::Table* cfg = s.area("cfg");
        ASSERT_NE(cfg, nullptr);
        cfg->goTop();
        // replace() writes to the current record, and an empty cfg has none, so a blank row is
        // added first.
        if (cfg->eof()) {
            (void)cfg->appendBlank();
        }
        cfg->replace({{"export_dvp", Value(m_folder.path().string())},
                      {"store_num", Value(m_storeNum)}});
    }

    void customer(core::Session& s, int64_t custnum, const char* last, const char* first,
                  const char* company, const char* addr, const char* phone, const char* card,
                  const Fields& more) {
        auto cust = core::openDataSetApart(s, "cust", "_seed");
        platform::Record row(cust->schema());
        row.set("custnum", Value(custnum));
        row.set("lastname", Value(last));
        row.set("firstname", Value(first));
        row.set("company", Value(company));
        row.set("addr", Value(addr));
        row.set("city", Value("Springfield"));
        row.set("state", Value("IL"));
        row.set("zipcode", Value("62701"));
        row.set("phone", Value(phone));
        // The extra fields are set last, so they win over a value of the same name above; order()
        // and payment() do the same.
        for (const auto& [f, v] : more) {
            row.set(f, v);
        }
        // The card is put into the row before the append, so the record is stored once and
        // complete. A failing ASSERT leaves only this helper: the row is then not added, and the
        // calling test goes on without it.
        ASSERT_TRUE(customers::setCustomerCard(s, row, card));
        (void)cust->append(row);
    }

    void payment(core::Session& s, int64_t paynum, const Fields& more) {
        auto payments = core::openDataSetApart(s, "payments", "_seed");
        platform::Record row(payments->schema());
        row.set("paynum", Value(paynum));
        for (const auto& [f, v] : more) {
            row.set(f, v);
        }
        ASSERT_TRUE(payments::setCardColumns(s, row, "payccnum", kCard));
        ASSERT_TRUE(payments::setCardColumns(s, row, "ccnum_2", kSecondCard));
        // Payments made here have a security code as well as two numbers, so an export that let
        // the code through would show it as PAYCVV2.
        ASSERT_TRUE(payments::setCvvColumns(s, row, "paycvv2", "123"));
        (void)payments->append(row);
    }

    void order(core::Session& s, int64_t ordernum, int64_t custnum, const Fields& more,
               const char* card = "") {
        auto orders = core::openDataSetApart(s, "orders", "_seed");
        platform::Record row(orders->schema());
        row.set("ordernum", Value(ordernum));
        row.set("custnum", Value(custnum));
        row.set("odr_type", Value("S"));
        // The day comes from the number: 3001 is dated 1 February 2024 and 3005 the 5th. Numbers
        // outside 3001 to 3029 name no day of that month; tests add such orders with appendRow
        // instead.
        row.set("odr_date", Value(Date(2024, 2, static_cast<int>(ordernum - 3000))));
        for (const auto& [f, v] : more) {
            row.set(f, v);
        }
        ASSERT_TRUE(payments::setCardColumns(s, row, "cardnum", card));
        (void)orders->append(row);
    }

    void line(int64_t ordernum, const char* item, int64_t quanto, Decimal total, const Fields& more) {
        // The amount goes in as it is, not multiplied by the quantity: two of A100 with 30 give 30
        // in both fields.
        Fields fields{{"ordernum", Value(ordernum)},
                      {"item", Value(item)},
                      {"quanto", Value(quanto)},
                      {"it_unlist", Value(total)},
                      {"it_total", Value(total)}};
        fields.insert(fields.end(), more.begin(), more.end());
        appendRow(data(), "items", fields);
    }

    void settings(const Fields& flags) {
        // The old row goes first, so a flag that isn't named is unset and not left over from an
        // earlier call. The tests call this before begin().
        emptyTable("settings_exp2dvp");
        appendRow(data(), "settings_exp2dvp", flags);
    }

    /// Builds the candidate list, judges it and runs the export; `select` (when set) acts
    /// as the selection screen, else every row stays "Yes".
    exports::StoreExportResult run(core::Session& s, bool newBatch, int64_t expnum,
                                   exports::StoreRunOptions options,
                                   const exports::StoreSelectionStep& select = {}) {
        // With 0 the list holds orders never exported; with a batch number it holds the orders of
        // that batch, so 70 gives 3005 alone.
        auto list = exports::buildStoreCandidates(s, expnum);
        // A new list has fits_crit "No" in its rows, so the check has to come between building and
        // exporting. Its text is passed on in the request and ends up in the batch's sql_criter.
        const exports::CriteriaCheck check = exports::checkExportCriteria(s, *list, !newBatch);
        exports::StoreExportRequest request;
        request.newBatch = newBatch;
        request.expnum = expnum;
        request.options = options;
        request.criteria = check.text;
        return exports::exportStoreOrders(
            s, *list, request,
            select ? select : exports::StoreSelectionStep([](platform::WorkTable&) { return true; }));
    }


    /// The texts of the message boxes shown, "big: " before a large one.
    Texts boxes() {
        // Entries of other kinds, such as the questions, are left out.
        Texts out;
        for (const platform::ShownEntry& e : ui().shown()) {
            if (e.kind == platform::ShownKind::Message) {
                out.push_back(e.text);
            } else if (e.kind == platform::ShownKind::MessBig) {
                out.push_back("big: " + e.text);
            }
        }
        return out;
    }

    /// Python over a file: `script` gets the file as sys.argv[1].
    std::string python(const std::string& script, const fs::path& file) {
        // The script and the path are both quoted for the shell, since the scripts hold quotes and
        // line breaks. A failed command gives a fixed text that no test expects, so the failure
        // can be read in the test's output.
        const auto output = commandOutput(std::string(kPython) + " -c " + shellQuoted(script) +
                                          " " + shellQuoted(file.string()));
        return output.value_or("(python failed)");
    }

    /// Every record of a DBF file read by python3-dbf: "FIELD=value" for each field that is
    /// not empty, one record a line.
    std::string dbfRecords(const fs::path& file) {
        // In Python 0 equals False, so zero numbers, false flags, blank texts and missing values
        // are all left out and can't be told apart here. Dates are printed as YYYYMMDD, true flags
        // as T.
        return python(
            "import dbf,sys,datetime\n"
            "t=dbf.Table(sys.argv[1]); t.open()\n"
            "for r in t:\n"
            "  out=[]\n"
            "  for n in t.field_names:\n"
            "    v=r[n]\n"
            "    if isinstance(v,str): v=v.rstrip()\n"
            "    if v in ('',None,0,False) or (isinstance(v,float) and v==0): continue\n"
            "    if isinstance(v,datetime.date): v=v.strftime('%Y%m%d')\n"
            "    if v is True: v='T'\n"
            "    out.append('%s=%s'%(n.upper(),str(v).replace('\\r','|')))\n"
            "  print(' '.join(out))\n",
            file);
    }

    /// The fields of a DBF file as python3-dbf lists them: NAME TYPE(width,decimals).
    std::string dbfStructure(const fs::path& file) {
        return python(
            "import dbf,sys\n"
            "t=dbf.Table(sys.argv[1]); t.open()\n"
            "print(';'.join(t.structure()))\n",
            file);
    }

    Texts folderFiles() {
        Texts names;
        for (const auto& e : fs::directory_iterator(m_folder.path())) {
            names.push_back(e.path().filename().string());
        }
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path file(const std::string& name) { return m_folder.path() / name; }

    /// Runs `work` on a session of a child workstation that dies at `crashAt`.
    int inChild(const std::string& crashAt, const std::function<int(core::Session&)>& work) {
        // The parent lets go of its sessions and then the store before the child starts, so the
        // two don't work through the same open store. The child makes its own, and the parent
        // opens a new one afterwards to see what the child left behind.
        m_sessions.clear();
        m_rig = nullptr;
        m_store.reset();
        const int outcome = runChildUntilCrashPoint(crashAt, [&] {
            m_store = std::make_unique<platform::Store>(m_registry, m_config);
            core::Session& s = begin();
            const int status = work(s);
            // Reached only when the work returns. A child that dies at the crash point leaves its
            // tables as they were at that moment.
            s.closeAll();
            return status;
        });
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        return outcome;
    }

    TempDir m_folder;
    // readySession copies this into cfg, so a test that wants another number sets it before
    // begin().
    std::string m_storeNum = "S-01";
};

}  // namespace quorvane::testing
