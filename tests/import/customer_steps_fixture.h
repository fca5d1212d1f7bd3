#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "customers/customer_card.h"
#include "import/import_fixture.h"
#include "import/import_run.h"
#include "platform/store/connection.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "support/temp_dir.h"

namespace quorvane::import::testing {

using Fields = std::vector<std::pair<std::string, platform::Value>>;

/// A process, customers and one staged row, and a run over that row as the engine holds it:
/// the row's write in one transaction, its log lines held until the commit.
class CustomerStepsTest : public ImportTest {
protected:
    /// The process row the run works under (its other settings empty).
    void useProcess(const Fields& settings) {
        Fields row = {{"process", platform::Value("orders")},
                      {"program", platform::Value("std_import")},
                      {"sourcecode", platform::Value("STD")}};
        row.insert(row.end(), settings.begin(), settings.end());
        appendRow(data(), "import_orders_programs", row);
    }
    void addCust(int64_t custnum, const Fields& fields) {
        Fields row = {{"custnum", platform::Value(custnum)}, {"custtype", platform::Value("O")}};
        row.insert(row.end(), fields.begin(), fields.end());
        appendRow(data(), "cust", row);
    }
    /// Empties what one case of a table of cases leaves behind, for the next case.
    void resetCase() {
        for (const char* table :
             {"cust", "custcmts", "orders", "import_orders_programs", "country"}) {
            emptyTable(table);
        }
    }
    /// A session with the process row current.
    core::Session& start() {
        core::Session& s = begin();
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        (void)config::selectClientSwitches(s);
        platform::Table* programs = core::dataSetTable(s, "import_orders_programs");
        if (programs != nullptr)
            programs->goTop();
        return s;
    }
    /// The run over a staged row of these fields.
    ImportRun& run(core::Session& s, const std::string& source, const Fields& fields) {
        std::filesystem::remove(log.path() / "run.log");
        m_run = std::make_unique<ImportRun>(s, source, 1, (log.path() / "run.log"));
        platform::Table* staged = core::dataSetTable(s, "import_orders");
        platform::Record row(staged->schema());
        row.set("ordernum", platform::Value(int64_t{100}));
        row.set("date", platform::Value(platform::Date(2024, 3, 1)));
        for (const auto& [name, value] : fields)
            row.set(name, value);
        m_run->row = row;
        return *m_run;
    }
    /// The write step inside one transaction, as the engine runs it: committed and its log
    /// flushed on 0, rolled back on -1.
    template <typename Step>
    int write(ImportRun& r, Step step) {
        platform::Connection& connection = r.session.store().connection();
        r.holdLog = true;
        connection.begin();
        const int result = step(r);
        if (result == 0) {
            connection.commit();
            r.flushLog();
        } else {
            connection.rollback();
            r.dropLog();
        }
        return result;
    }
    std::string logText() {
        std::ifstream in(log.path() / "run.log", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// A field of a customer, read as an outside party.
    platform::Value custField(int64_t custnum, const std::string& field) {
        auto cust = data().open(*m_registry.find("cust"), "cust_read");
        for (cust->goTop(); !cust->eof(); cust->skip()) {
            if (cust->get("custnum").integer() == custnum)
                return cust->get(field);
        }
        ADD_FAILURE() << "no customer " << custnum;
        return platform::Value();
    }
    int64_t rowCount(const std::string& table) {
        auto opened = data().open(*m_registry.find(table), table + "_count");
        return opened->recordCount();
    }

    quorvane::testing::TempDir log;
    std::unique_ptr<ImportRun> m_run;
};

}  // namespace quorvane::import::testing
