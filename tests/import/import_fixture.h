/*
 * Gives the import tests a data set with helpers that append processes, batches, catalogs,
 * customers, imported orders and staged orders. The helpers write straight to the tables, without
 * the import code's checks, so a test can store combinations the importer might not produce. Rows
 * are meant to be in place before the code under test reads them, and processField() reads process
 * rows back through a separate handle.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "import/importer_registry.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::import::testing {

using platform::Date;
using platform::DateTime;
using platform::Value;

/// One batch row as the engine leaves it.
struct BatchRow {
    // The counts and order numbers are stored as given; nothing compares them with the orders a
    // test adds.
    int64_t batchnum = 0;
    std::string source;
    DateTime impdate;
    int64_t imported = 0;
    int64_t pending = 0;
    int64_t notimport = 0;
    int64_t first_odr = 0;
    int64_t last_odr = 0;
};

/// One staged order and its staged lines (SKU, quantity).
struct StagedOrder {
    // Links the order row with its lines; addStaged() writes it to both. An empty list of lines
    // gives an order row alone.
    int64_t ordernum = 0;
    Date date;
    bool import = false;
    bool pending = false;
    std::vector<std::pair<std::string, int64_t>> lines;
};

/// A data set with import processes, their batches, catalogs, source keys, imported orders
/// and staged orders, and scripted sessions on it.
class ImportTest : public quorvane::testing::DataSetScreenTest {
protected:
    // Returns the record number of the new row, counted by the fixture: 1 for the first call, 2
    // for the second. This holds as long as the table starts empty and no test adds process rows
    // another way.
    int64_t addProcess(const std::string& process, const std::string& program,
                       const std::string& sourcecode, const std::string& importdir = {}) {
        // The last run, last import and total are fixed, so tests can rely on 9:30 on March 1, 4
        // and 40 as the values before a run.
        appendRow(data(), "import_orders_programs",
                  {{"process", Value(process)},
                   {"program", Value(program)},
                   {"sourcecode", Value(sourcecode)},
                   {"importdir", Value(importdir)},
                   {"lastrun", Value(DateTime(Date(2024, 3, 1), 9, 30, 0))},
                   {"lastimport", Value(int64_t{4})},
                   {"total", Value(platform::Decimal(40))}});
        return ++m_processes;
    }
    void addBatch(const BatchRow& row) {
        appendRow(data(), "import_orders_batches",
                  {{"batchnum", Value(row.batchnum)},
                   {"source", Value(row.source)},
                   {"impdate", Value(row.impdate)},
                   {"imported", Value(row.imported)},
                   {"pending", Value(row.pending)},
                   {"notimport", Value(row.notimport)},
                   {"first_odr", Value(row.first_odr)},
                   {"last_odr", Value(row.last_odr)}});
    }
    void addCatalog(int64_t catnum, const std::string& title) {
        appendRow(data(), "catalogs", {{"catnum", Value(catnum)}, {"cattitle", Value(title)}});
    }
    void addAdvert(const std::string& advert, const std::string& description) {
        appendRow(data(), "adverts", {{"advert", Value(advert)}, {"addesc", Value(description)}});
    }
    void addCustomer(int64_t custnum, const std::string& first, const std::string& last) {
        appendRow(data(), "cust",
                  {{"custnum", Value(custnum)},
                   {"firstname", Value(first)},
                   {"lastname", Value(last)},
                   {"city", Value(std::string("Albany"))},
                   {"state", Value(std::string("NY"))}});
    }
    /// An imported order of batch `impbatch` paid by card (its number and safe forms set).
    void addImportedOrder(int64_t ordernum, int64_t custnum, int64_t impbatch) {
        // The first six and last four match the number, but the hash column holds a plain fixed
        // text and is not computed from it. No customer row and no order lines are written.
        appendRow(data(), "orders",
                  {{"ordernum", Value(ordernum)},
                   {"custnum", Value(custnum)},
                   {"impbatch", Value(impbatch)},
                   {"odr_date", Value(Date(2024, 3, 1))},
                   {"odr_total", Value(platform::Decimal::parseOrThrow("25.50"))},
                   {"cardnum", Value(std::string("4111111111111111"))},
                   {"cardnum_hmac", Value(std::string("abcdef"))},
                   {"cardnum_first6", Value(std::string("411111"))},
                   {"cardnum_last4", Value(std::string("1111"))},
                   {"cvv2", Value(std::string("123"))}});
    }
    // The reference comes from the number, so 7 gives REF7. The first name is padded with blanks
    // to show whether a reader trims it.
    void addStaged(const StagedOrder& order) {
        // A hold reason is written just for pending orders. The total of 17.00 is fixed and equals
        // two lines of 8.50; with another number of lines the order and its lines do not add up.
        appendRow(data(), "import_orders",
                  {{"ordernum", Value(order.ordernum)},
                   {"refno", Value("REF" + std::to_string(order.ordernum))},
                   {"date", Value(order.date)},
                   {"firstname", Value(std::string("  Ann "))},
                   {"lastname", Value(std::string("Adams"))},
                   {"city", Value(std::string("Albany"))},
                   {"state", Value(std::string("NY"))},
                   {"total", Value(platform::Decimal::parseOrThrow("17.00"))},
                   {"import", Value(order.import)},
                   {"pending", Value(order.pending)},
                   {"holdreason", Value(std::string(order.pending ? "Check address" : ""))}});
        for (const auto& [sku, qty] : order.lines) {
            // The extended cost is 8.50 per line whatever the quantity, so do not derive expected
            // totals from qty.
            appendRow(data(), "import_items",
                      {{"ordernum", Value(order.ordernum)},
                       {"sku", Value(sku)},
                       {"desc", Value("Item " + sku)},
                       {"qty", Value(qty)},
                       {"ext_cost", Value(platform::Decimal::parseOrThrow("8.50"))}});
        }
    }
    /// A field of a process row as stored, read as an outside party.
    Value processField(int64_t recno, const std::string& field) {
        // Opened under an alias of its own, so the session's position in the process table is not
        // disturbed.
        auto programs = data().open(*m_registry.find("import_orders_programs"), "programs_read");
        // A missing record is reported with ADD_FAILURE and an empty value, because the ASSERT
        // macros cannot be used in a function that returns one.
        if (!programs->go(recno)) {
            ADD_FAILURE() << "no process row " << recno;
            return Value();
        }
        return programs->get(field);
    }

    // Starts without entries added by the fixture and is kept per test, so importers registered by
    // one test do not reach another.
    ImporterRegistry importers;
    // Counts addProcess() calls and so doubles as the last record number.
    int64_t m_processes = 0;
};

}  // namespace quorvane::import::testing
