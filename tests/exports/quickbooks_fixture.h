/*
 * Prepares the data and helpers with which QuickBooks export runs are started, killed and checked.
 * SetUp fills m_run first and then the tables, partly from it; a test opens a session with
 * begin(), passes it to candidates() or newRun(), and reads the outcome through stamps() and
 * folderFiles(). m_run names m_folder as the export directory, which ties a run to the files that
 * are checked. inChild() drops the test's sessions and store, so a session reference taken before
 * it must not be used afterwards.
 */
#pragma once

// A data set for the QuickBooks run: two payment methods, the six accounts, the process,
// two customers and seven orders of which a new run takes 1003 and 1001; scripted sessions
// on it and child workstations that die at a crash point.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/accounting/quickbooks_export.h"
#include "support/child_processes.h"
#include "support/data_set_screen_fixture.h"
#include "support/temp_dir.h"

namespace quorvane::testing {

namespace fs = std::filesystem;
using platform::Date;
using platform::Decimal;
using platform::Value;

// Serves as the end date of the run and as the redo day, and matches the 03/05/2024 that tests
// expect in the stamps.
inline const Date kToday(2024, 3, 5);

class QuickBooksExportTest : public DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        m_run.process = "QUICKBOOKS Export";
        m_run.prgcode = "QBOOKS";
        m_run.exportdir = m_folder.path().string();
        m_run.detail = true;
        m_run.enddate = kToday;
        platform::Database& db = data();
        // Emptied first so that the rows appended next are the only methods, accounts and process
        // the run can find.
        emptyTables(db, {"pmtmthds", "quickbooks_accounts", "export_orders_programs"});
        appendRow(db, "pmtmthds",
                  {{"methodkey", Value("C")},
                   {"pmtmethod", Value("Check")},
                   {"qbinclude", Value("Yes")}});
        // Method X is kept out of QuickBooks, which is what excludes order 1004. The blank pads
        // "No " to the length of "Yes".
        appendRow(db, "pmtmthds",
                  {{"methodkey", Value("X")},
                   {"pmtmethod", Value("Trade")},
                   {"qbinclude", Value("No ")}});
        appendRow(db, "quickbooks_accounts",
                  {{"qb_arname", Value("Receivables")},
                   {"qb_caname", Value("Undeposited")},
                   {"qb_slsname", Value("Sales")},
                   {"qb_shpname", Value("Shipping")},
                   {"qb_taxname", Value("Tax")},
                   {"qb_dscname", Value("Discounts")}});
        // Totals start at 4 orders and 100 rather than zero, so a test can tell adding to them
        // from overwriting them.
        appendRow(db, "export_orders_programs",
                  {{"process", Value(m_run.process)},
                   {"program", Value("export_orders_to_quickbooks")},
                   {"prgcode", Value("QBOOKS")},
                   {"exportdir", Value(m_run.exportdir)},
                   {"exptype", Value("DETAIL")},
                   {"orders", Value(int64_t{4})},
                   {"amount", Value(Decimal(100))}});
        // Only customers 17 and 22 are created; order 1006 depends on there being no customer 99.
        for (int64_t custnum : {17, 22}) {
            appendRow(db, "cust",
                      {{"custnum", Value(custnum)},
                       {"firstname", Value("Ann")},
                       {"lastname", Value(custnum == 17 ? "Adams" : "Baker")},
                       {"city", Value("Springfield")},
                       {"state", Value("IL")},
                       {"zipcode", Value("62701")}});
        }
        // 1001 and 1003 go; 1002 is on hold; 1004 pays by a method left out; 1005 went
        // before; 1006 is for a customer who is not there; 1007 is after the end date.
        order(1001, 22, "C", "", Date(2024, 3, 1));
        order(1002, 17, "C", "", Date(2024, 3, 1), Date(2024, 4, 1));
        order(1003, 17, "C", "", Date(2024, 3, 2));
        order(1004, 17, "X", "", Date(2024, 3, 2));
        order(1005, 17, "C", "QBOOKS", Date(2024, 3, 2));
        order(1006, 99, "C", "", Date(2024, 3, 2));
        order(1007, 17, "C", "", Date(2024, 3, 6));
        // One payment for all the orders, since order() gives each of them paynum 501; an export
        // of two orders must still show it once.
        appendRow(db, "payments",
                  {{"paynum", Value(int64_t{501})},
                   {"collected", Value(Decimal(25))},
                   {"paysettldt", Value(Date(2024, 3, 3))}});
    }

    // Each order is worth 25, with one line of 25 and no tax, so an expected amount is the number
    // of orders times 25. Leaving out holduntil gives an empty date, which means no hold.
    void order(int64_t ordernum, int64_t custnum, const char* mop, const char* exportedto,
               Date odrDate, Date holduntil = {}) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(ordernum)},
                   {"custnum", Value(custnum)},
                   {"mop", Value(mop)},
                   {"odr_type", Value("S")},
                   {"odr_date", Value(odrDate)},
                   {"holduntil", Value(holduntil)},
                   {"exportedto", Value(exportedto)},
                   {"odr_total", Value(Decimal(25))},
                   {"tax", Value(Decimal(0))},
                   {"processed", Value(true)},
                   {"paynum", Value(int64_t{501})},
                   {"shipvia", Value(int64_t{0})}});
        appendRow(data(), "items",
                  {{"ordernum", Value(ordernum)},
                   {"item", Value("A100")},
                   {"quanto", Value(int64_t{1})},
                   {"it_unlist", Value(Decimal(25))},
                   {"it_total", Value(Decimal(25))}});
    }

    // Keeps the sequence in which the selection returns the orders, so tests check the sorting as
    // well as the choice.
    std::vector<int64_t> candidates(core::Session& s, const exports::QbRun& run) {
        std::vector<int64_t> out;
        for (const exports::QbCandidate& c : exports::selectQuickBooksOrders(s, run)) {
            out.push_back(c.order.ordernum);
        }
        return out;
    }

    /// A new run of every candidate under `batch`; the orders written, or -1.
    int newRun(core::Session& s, int64_t batch) {
        std::vector<exports::QbOrder> chosen;
        for (exports::QbCandidate& c : exports::selectQuickBooksOrders(s, m_run)) {
            chosen.push_back(c.order);
        }
        return exports::exportQuickBooksOrders(s, m_run, chosen, batch);
    }

    // Gives one text per order with the fields joined by a bar, such as
    // "1001|QBOOKS|03/05/2024|T", or "1001|||F" while unstamped. Index 0 is 1001 and index 2 is
    // 1003.
    std::vector<std::string> stamps() {
        return boxRows("orders", {"ordernum", "exportedto", "exportedon", "completed"});
    }

    std::vector<std::string> folderFiles() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_folder.path())) {
            names.push_back(e.path().filename().string());
        }
        // directory_iterator promises no particular order, so the names are sorted to be
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    /// Runs `work` on a session of a child workstation that dies at `crashAt`.
    int inChild(const std::string& crashAt, const std::function<int(core::Session&)>& work) {
        // Sessions go before the store they work on, and m_rig is cleared so that it does not
        // point at a dropped session. The test's process then holds no store of its own while the
        // child runs.
        m_sessions.clear();
        m_rig = nullptr;
        m_store.reset();
        const int outcome = runChildUntilCrashPoint(crashAt, [&] {
            // The child opens the data set through its own Store, from the same registry and
            // configuration, as a separate workstation would.
            m_store = std::make_unique<platform::Store>(m_registry, m_config);
            core::Session& s = begin();
            const int status = work(s);
            s.closeAll();
            return status;
        });
        // A fresh Store sees what the child left on disk. No session is opened here, so the caller
        // needs begin() before going on.
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        return outcome;
    }

    TempDir m_folder;
    exports::QbRun m_run;
};

}  // namespace quorvane::testing
