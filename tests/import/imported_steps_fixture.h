/*
 * Builds the data set the import tests share and runs single staged orders through the import step
 * inside a transaction. SetUp writes the fixed items, customers and process row; a test then adds
 * staged rows with stage, calls start to create the session and run, and imports by order number.
 * The run is the shared state: it holds the current staged row, the refusal text and the saved
 * numbers. The readers open tables apart from the session's own, and the free helpers turn their
 * fields into comparable values.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/folders.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "import/import_run.h"
#include "import/imported_orders.h"
#include "platform/context.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::import::testing {

using platform::Date;
using platform::Decimal;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;

// Amounts are given as text and parsed as decimals, so no binary rounding enters the comparisons.
// A malformed literal throws and fails the test.
inline Decimal money(const char* text) {
    return Decimal::parseOrThrow(text);
}

/// One staged line: item, quantity, unit price and any further staged fields.
struct StagedLine {
    std::string sku;
    int64_t qty = 1;
    const char* price = "10.00";
    // Appended after the four standard line fields without replacing one of the same name, unlike
    // the order fields in stage.
    Fields more = {};
};

/// A data set with items, stock, a catalog and customers, a process row for the run, and
/// a session whose order and payment steps run one staged row in a transaction as the
/// engine runs them.
class ImportedStepsTest : public quorvane::testing::DataSetScreenTest {
protected:
    void SetUp() override {
        // Goes first, because the rows below are written into the data set that the base class
        // prepares.
        DataSetScreenTest::SetUp();
        // MUG has stock, CAP has none, SET is a kit of one MUG and two CAPs.
        item("MUG", 10);
        item("CAP", 0);
        item("SET", 0);
        item("GC", 1000);
        // A second item code for the sku GC, so that item and sku differ in one row. The other
        // items use one code for both.
        appendRow(data(), "skus",
                  {{"item", Value("77777")}, {"sku", Value("GC")}, {"active", Value(true)}});
        // Needs the stock row that item("SET", 0) has just added, since this only changes existing
        // rows.
        replaceStock("SET", {{"setsku", Value(true)}});
        appendRow(
            data(), "bom",
            {{"parentsku", Value("SET")}, {"compsku", Value("MUG")}, {"qty", Value(int64_t{1})}});
        appendRow(
            data(), "bom",
            {{"parentsku", Value("SET")}, {"compsku", Value("CAP")}, {"qty", Value(int64_t{2})}});
        // An inactive item that gets no skumast row, so it has no stock record at all.
        appendRow(data(), "skus",
                  {{"item", Value("OLD")}, {"sku", Value("OLD")}, {"active", Value(false)}});
        appendRow(data(), "catalogs",
                  {{"catnum", Value(int64_t{3})},
                   {"catcode", Value("WEB")},
                   {"cattitle", Value("Web catalog")}});
        // Only these three items are in catalog 3. GC, 77777 and OLD have no catgskus row, so
        // counters() cannot find them.
        for (const char* counted : {"MUG", "CAP", "SET"}) {
            appendRow(data(), "catgskus",
                      {{"catnum", Value(int64_t{3})}, {"item", Value(counted)}});
        }
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{500})},
                   {"lastname", Value("Able")},
                   {"state", Value("NY")}});
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{501})},
                   {"lastname", Value("Baker")},
                   {"state", Value("MA")}});
        // Only MA has a tax rate. Customer 500, whom start selects, lives in NY and so has no rate
        // row, while 501 has one.
        appendRow(data(), "salestax", {{"txstate", Value("MA")}, {"txrate", Value(money("6.25"))}});
        appendRow(
            data(), "pmtmthds",
            {{"methodkey", Value("V")}, {"pmtmethod", Value("Visa")}, {"creditcard", Value(true)}});
        // sourcecode matches both the catalog's catcode and the default source of start. catnum is
        // text in this table but a number in catalogs.
        appendRow(data(), "import_orders_programs",
                  {{"process", Value("Web orders")},
                   {"sourcecode", Value("WEB")},
                   {"sales_id", Value("IMP")},
                   {"imp_code", Value("W")},
                   {"advert", Value("PROC")},
                   {"catnum", Value("3")}});
    }

    void replaceStock(const char* sku, const Fields& fields) {
        auto stock = data().open(*m_registry.find("skumast"), "skumast_write");
        // Walks the whole table and compares trimmed text, so padding in the stored sku does not
        // matter. A sku that is not there changes nothing and reports nothing.
        for (stock->goTop(); !stock->eof(); stock->skip()) {
            if (platform::alltrim(platform::textOf(stock->get("sku"))) == sku) {
                stock->replace(fields);
            }
        }
    }

    void item(const char* sku, int64_t onhand) {
        appendRow(data(), "skus",
                  {{"item", Value(sku)}, {"sku", Value(sku)}, {"active", Value(true)}});
        appendRow(data(), "skumast",
                  {{"sku", Value(sku)},
                   {"active", Value(true)},
                   {"onhand", Value(onhand)},
                   {"uncost", Value(money("4.00"))},
                   {"unlist", Value(money("9.00"))},
                   {"taxable", Value(true)}});
    }

    /// A staged order of the customer 500 with its lines; `more` adds or replaces fields.
    void stage(int64_t ordernum, const std::vector<StagedLine>& lines, const Fields& more = {}) {
        // The totals are fixed defaults and are not added up from the lines. One line at 17.00
        // with only total replaced still stages a subtotal of 10.00, so a test that depends on
        // either amount has to pass it.
        Fields fields = {{"ordernum", Value(ordernum)},
                         {"refno", Value("REF" + std::to_string(ordernum))},
                         {"import", Value(true)},
                         {"date", Value(Date(2024, 3, 1))},
                         {"source", Value("web")},
                         {"oper_id", Value("JOANNE")},
                         {"subtotal", Value(money("10.00"))},
                         {"total", Value(money("10.00"))}};
        for (const auto& [name, value] : more) {
            bool replaced = false;
            // Entries added from `more` are searched as well, so a name given twice ends up once,
            // with the last value.
            for (auto& [old, oldValue] : fields) {
                if (old == name) {
                    oldValue = value;
                    replaced = true;
                }
            }
            if (!replaced)
                fields.emplace_back(name, value);
        }
        appendRow(data(), "import_orders", fields);
        for (const StagedLine& line : lines) {
            Fields lineFields = {{"ordernum", Value(ordernum)},
                                 {"sku", Value(line.sku)},
                                 {"qty", Value(line.qty)},
                                 {"list_cost", Value(money(line.price))}};
            lineFields.insert(lineFields.end(), line.more.begin(), line.more.end());
            appendRow(data(), "import_items", lineFields);
        }
    }

    /// A session standing on the process row, with a run of `source`.
    core::Session& start(const std::string& source = "WEB", int client = 0) {
        // The set remembers which clients have a row, so calling start again for the same client
        // does not add a second one. Client 0 needs no row of its own.
        if (client != 0 && !m_clients.count(client)) {
            // The client's switches row, as the installation's first row has them.
            m_clients.insert(client);
            appendRow(
                store().installation(), "switches",
                {{"clinum", Value(int64_t{client})},
                 {"noboimport", firstRowValue(store().installation(), "switches", "noboimport")}});
        }
        core::Session& s = begin();
        s.startup.versioncode = client;
        platform::Table* process = core::dataSetTable(s, "import_orders_programs");
        EXPECT_NE(process, nullptr);
        // The run works from the first process row. A test that wants other settings has to change
        // the table before calling start.
        process->goTop();
        // Each start replaces the previous run, so a reference taken from run() before it is no
        // longer valid.
        m_run = std::make_unique<ImportRun>(s, source, 7, std::filesystem::path());
        // Staged rows carry no customer number by default; the order's customer comes from here.
        m_run->orderCustomer = 500;
        return s;
    }
    ImportRun& run() { return *m_run; }

    /// Makes staged order `ordernum` the run's row and runs `step` in one transaction,
    /// committed on 0 and rolled back otherwise, as the engine does.
    template <typename Step>
    int inTransaction(int64_t ordernum, Step step) {
        // Requires an earlier start, which creates the run. The order number must be staged
        // already, and its row is copied into the run, so the step works on that copy.
        core::Session& s = m_run->session;
        platform::Table* staged = core::dataSetTable(s, "import_orders", "ordernum");
        EXPECT_TRUE(staged->seek(Value(ordernum), platform::SeekMode::Exact));
        m_run->row = staged->record();
        // Cleared for each row, so a message shown by a failing assertion belongs to this import
        // and not to the one before.
        m_run->refusal.clear();
        platform::Database* db = core::folderDatabase(s, s.dataSet.datadir);
        platform::Transaction tx(db->connection());
        const int rc = step(*m_run);
        // The step may have moved the table's cursor, so the row is located again by record number
        // before the run's copy is written over it. This happens before the commit, so the outcome
        // and the new orders are stored together. After a non-zero code the run's copy may hold
        // changes that the table does not.
        if (rc == 0) {
            // The engine writes the row's outcome back with the row.
            staged->go(m_run->row->recno());
            staged->gather(*m_run->row);
            tx.commit();
        }
        return rc;
    }
    int importRow(int64_t ordernum) {
        return inTransaction(ordernum, [](ImportRun& r) { return addorderanditems(r); });
    }

    /// Every undeleted row of a data-set table, as read by an outside party, sorted by `key`.
    std::vector<platform::Record> rows(const char* table, const char* key = nullptr) {
        // Opened under its own alias, so the session's cursors stay where they are. The result is
        // a snapshot of Record values and has to be read again after another import.
        auto t = data().open(*m_registry.find(table), std::string(table) + "_read");
        if (key != nullptr)
            (void)t->setOrder(key);
        std::vector<platform::Record> found;
        for (t->goTop(); !t->eof(); t->skip())
            found.push_back(t->record());
        return found;
    }
    // Gives nullopt when no order has this number; tests that dereference the result directly
    // count on the import having succeeded.
    std::optional<platform::Record> order(int64_t ordernum) {
        for (const platform::Record& row : rows("orders")) {
            if (platform::integerOf(row.get("ordernum")) == ordernum)
                return row;
        }
        return std::nullopt;
    }
    std::vector<platform::Record> linesOf(int64_t ordernum) {
        std::vector<platform::Record> found;
        for (const platform::Record& row : rows("items", "itemnum")) {
            if (platform::integerOf(row.get("ordernum")) == ordernum)
                found.push_back(row);
        }
        return found;
    }
    // Returns -1 for an unknown sku, which keeps it apart from a known sku with nothing reserved.
    int64_t reserved(const char* sku) {
        for (const platform::Record& row : rows("skumast")) {
            if (platform::alltrim(platform::textOf(row.get("sku"))) == sku) {
                return platform::integerOf(row.get("reserved"));
            }
        }
        return -1;
    }
    // A record has to be returned in any case, so a missing item marks the test as failed and
    // hands back the first row. SetUp's three catgskus rows make sure there is one.
    platform::Record counters(const char* counted) {
        for (const platform::Record& row : rows("catgskus")) {
            if (platform::alltrim(platform::textOf(row.get("item"))) == counted)
                return row;
        }
        ADD_FAILURE() << "no catgskus row " << counted;
        return rows("catgskus").front();
    }
    // Taken from the run's session, so it works only after start.
    platform::CardVault& vault() {
        std::string error;
        platform::CardVault* v = m_run->session.context().cardVault(error);
        EXPECT_NE(v, nullptr) << error;
        return *v;
    }
    // The context has to be the one used for encrypting. On failure the error text comes back in
    // parentheses, so a failed comparison prints the reason in place of the clear value.
    std::string decrypt(const platform::Record& row, const char* field, std::string_view context) {
        std::string error;
        const auto clear = vault().decrypt(platform::textOf(row.get(field)), error, context);
        return clear ? clear->reveal() : "(" + error + ")";
    }

    std::unique_ptr<ImportRun> m_run;
    std::set<int> m_clients;
};

// Trimmed, so expected values are written without the padding of a fixed-width field and a blank
// field compares equal to an empty string.
inline std::string textAt(const platform::Record& row, const char* field) {
    return platform::alltrim(platform::textOf(row.get(field)));
}
inline Decimal numberAt(const platform::Record& row, const char* field) {
    return platform::decimalOf(row.get(field));
}
inline int64_t wholeAt(const platform::Record& row, const char* field) {
    return platform::integerOf(row.get(field));
}
inline bool flagAt(const platform::Record& row, const char* field) {
    return platform::logicalOf(row.get(field));
}

}  // namespace quorvane::import::testing
