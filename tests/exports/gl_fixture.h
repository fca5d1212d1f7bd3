/*
 * Gives every general-ledger test the same small set of books and the means to read back what a
 * posting left behind. SetUp fills the tables and m_run; a test then selects orders for that run,
 * posts them and compares tables, work areas and files as lines of text joined by bars. Tables are
 * read through the store, workbooks through a separate Python process, so the writer is not
 * checked by its own code. The crash helper gives up the store and sessions for the length of a
 * child's run, after which a test has to begin a new session.
 */
#pragma once

// A data set for the general-ledger posting: two payment methods, the process, a chart of
// seven lines, one customer and item, a Visa order, a check order, an order paid by a card
// of an unknown brand and a refund by check; child workstations that die at a crash point.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/accounting/gl_export.h"
#include "support/child_processes.h"
#include "support/data_set_screen_fixture.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {

namespace fs = std::filesystem;
using platform::Date;
using platform::Decimal;
using platform::Value;

// Takes text rather than a double so that amounts are exact; malformed text throws. It is inline
// because several source files may include this header.
inline Decimal d(const char* t) {
    return Decimal::parseOrThrow(t);
}

class GlExportTest : public DataSetScreenTest {
protected:
    void SetUp() override {
        // The base class comes first: data() below needs the store it sets up.
        DataSetScreenTest::SetUp();
        m_run.process = "Great Plains G/L";
        m_run.exportdir = m_folder.path().string();
        // The end date lies after all ship and settlement dates below, so a run with no further
        // settings takes all four orders.
        m_run.enddate = Date(2024, 3, 5);
        platform::Database& db = data();
        // These tables are emptied so that row positions, chart ids and program totals start from
        // a known state.
        emptyTables(db, {"pmtmthds", "export_orders_programs", "chart_of_accounts"});
        for (const char* key : {"R", "C"}) {
            appendRow(db, "pmtmthds", {{"methodkey", Value(key)}, {"pmtmethod", Value(key)}});
        }
        // The prgcode is the text the posting stamps into exportedto. The totals start at zero, so
        // after one run they equal that run's own figures.
        appendRow(db, "export_orders_programs",
                  {{"process", Value(m_run.process)},
                   {"program", Value("greatplains_post_gl")},
                   {"prgcode", Value("GPLAINS")},
                   {"exportdir", Value(m_run.exportdir)},
                   {"orders", Value(int64_t{0})},
                   {"amount", Value(Decimal(0))}});
        // Accounts are built from the id, so a value such as D4 or C4 in a result points straight
        // to the fourth line. There are no shipping or discount lines, which gives missing-tagline
        // rows of zero amount, and no gift-certificate line, which a new run then adds as number
        // 8.
        int id = 0;
        for (const char* tag :
             {"SALES TAX", "CC VISA RECEIVABLES", "CIB DEBIT", "MERCHANDISE SALES", "INVENTORY",
              "COGS - MERCHANDISE", "CUSTOMER A/P"}) {
            ++id;
            appendRow(db, "chart_of_accounts",
                      {{"tagline", Value(tag)},
                       {"deb_acctno", Value("D" + std::to_string(id))},
                       {"crd_acctno", Value("C" + std::to_string(id))},
                       {"account", Value(std::to_string(100 + id))},
                       {"include", Value(true)},
                       {"account_id", Value(int64_t{id})}});
        }
        appendRow(db, "cust",
                  {{"custnum", Value(int64_t{17})},
                   {"firstname", Value("Ann")},
                   {"lastname", Value("Adams")}});
        appendRow(db, "skus", {{"item", Value("A100")}, {"sku", Value("A100")}});
        appendRow(db, "skumast", {{"sku", Value("A100")}});
        // 1001 Visa, 1002 check, 1003 an unknown brand, 2100001001 a refund of 1001.
        order(1001, 'S', 501, Date(2024, 3, 1));
        order(1002, 'S', 502, Date(2024, 3, 2));
        order(1003, 'S', 503, Date(2024, 3, 2));
        order(2100001001, 'R', 504, {});
        payment(501, "R", "V", "27.00", Date(2024, 3, 3));
        payment(502, "C", "", "27.00", Date(2024, 3, 3));
        payment(503, "R", "Q", "27.00", Date(2024, 3, 3));
        payment(504, "C", "", "-27.00", Date(2024, 3, 4));
    }

    // Appends an order with one item: 25.00 and 2.00 tax make 27.00. A refund negates tax, totals
    // and quantity, while unit price and cost stay positive, and it is marked as going back to
    // stock. The payment is a separate row under the same paynum, which the caller must add.
    void order(int64_t n, char type, int64_t paynum, Date shipped) {
        const bool refund = type == 'R';
        appendRow(data(), "orders",
                  {{"ordernum", Value(n)},
                   {"custnum", Value(int64_t{17})},
                   {"mop", Value(refund ? "C" : "R")},
                   {"odr_type", Value(std::string(1, type))},
                   {"odr_date", Value(Date(2024, 3, 1))},
                   {"fxshipdate", Value(shipped)},
                   {"paynum", Value(paynum)},
                   {"cardtype", Value("Q")},
                   {"tax", Value(d(refund ? "-2.00" : "2.00"))},
                   {"odr_total", Value(d(refund ? "-27.00" : "27.00"))}});
        appendRow(data(), "items",
                  {{"ordernum", Value(n)},
                   {"item", Value("A100")},
                   {"quanto", Value(int64_t{refund ? -1 : 1})},
                   {"it_unlist", Value(d(refund ? "25.00" : "25.00"))},
                   {"it_uncost", Value(d("10.00"))},
                   {"it_total", Value(d(refund ? "-25.00" : "25.00"))},
                   {"refrestock", Value(refund)}});
    }
    void payment(int64_t paynum, const char* mop, const char* brand, const char* amount,
                 Date settled) {
        appendRow(data(), "payments",
                  {{"paynum", Value(paynum)},
                   {"paymop", Value(mop)},
                   {"paycctype", Value(brand)},
                   {"prime_amt", Value(d(amount))},
                   {"paysettldt", Value(settled)}});
    }

    std::vector<int64_t> numbers(core::Session& s, const exports::GlRun& run) {
        std::vector<int64_t> out;
        for (const auto& c : exports::selectGlOrders(s, run))
            out.push_back(c.order.ordernum);
        return out;
    }
    // Selects and posts with nothing in between; gives the number of orders posted, or -1 for a
    // cancelled run.
    int newRun(core::Session& s, int64_t batch) {
        return exports::postGreatPlainsGl(s, m_run, exports::selectGlOrders(s, m_run), batch)
            .posted;
    }
    std::vector<std::string> files() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_folder.path()))
            names.push_back(e.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted for comparison.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The parent lets go of its sessions and store first, so that the child is the only one with
    // the data open, and reopens the store afterwards to see what the child left. Sessions and
    // m_rig are not restored: call begin() before using either.
    int inChild(const std::string& crashAt, const std::function<int(core::Session&)>& work) {
        m_sessions.clear();
        m_rig = nullptr;
        m_store.reset();
        const int outcome = runChildUntilCrashPoint(crashAt, [&] {
            m_store = std::make_unique<platform::Store>(m_registry, m_config);
            core::Session& s = begin();
            const int status = work(s);
            s.closeAll();
            return status;
        });
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        return outcome;
    }
    /// The workbook's rows as openpyxl reads them, cells joined by "|".
    std::vector<std::string> workbookRows(const fs::path& file) {
        const auto out = commandOutput(
            std::string(kPython) + " -c " +
            shellQuoted("import sys,openpyxl\n"
                        "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                        "for r in ws.iter_rows(values_only=True):\n"
                        "  print('|'.join('' if v is None else str(v) for v in r))\n") +
            " " + shellQuoted(file.string()));
        std::vector<std::string> rows;
        // A workbook that cannot be read gives no rows, just like a missing one. Cells print as
        // Python shows them, so 27.00 appears as 27 and true as True.
        if (!out)
            return rows;
        size_t at = 0;
        while (at < out->size()) {
            const size_t end = out->find('\n', at);
            rows.push_back(out->substr(at, end - at));
            // Without a final line break the rest of the text is the last row, and the position
            // jumps to the end to stop the loop.
            at = end == std::string::npos ? out->size() : end + 1;
        }
        return rows;
    }

    /// The rows of a session's work area, the fields joined by "|" as entry boxes show them.
    static std::vector<std::string> areaRows(core::Session& s, const char* alias,
                                             const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        // An area that is not open gives an empty list. Reading moves the record pointer and
        // leaves the area at its end.
        platform::Table* t = s.area(alias);
        if (t == nullptr)
            return out;
        for (t->goTop(); !t->eof(); t->skip()) {
            std::string line;
            for (size_t i = 0; i < fields.size(); ++i)
                line += (i == 0 ? "" : "|") + platform::boxText(t->record(), fields[i]);
            out.push_back(line);
        }
        return out;
    }
    std::string fileBytes(const fs::path& file) {
        // Binary mode keeps line ends as they are. A missing file reads as empty text, so check
        // that it exists before comparing two of them.
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    TempDir m_folder;
    exports::GlRun m_run;
};

}  // namespace quorvane::testing
