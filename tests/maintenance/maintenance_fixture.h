#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/context.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/ui/scripted_ui.h"
#include "support/store_fixture.h"

namespace quorvane::testing {

/// The moment the maintenance tests run at.
inline const platform::DateTime kNow(platform::Date(2024, 3, 5), 14, 7, 9);

/// Small tables of these tests, one of each kind the maintenance code tells apart: `cust`
/// (data set, a one-field and an expression tag, a memo), the settings row `datacfg`, the
/// log `applog` (created when missing), `kbt_orders` and `kbt_log` (client 68 only, the
/// second created when missing), the installation's `cfg` (a settings row) and `manual`,
/// the workstation's `local_cfg` and the work layout `srchtemp`.
void declareMaintenanceSampleTables(platform::SchemaRegistry& registry);

/// Store tests of the maintenance code: the core's and the maintenance tables plus the
/// samples, and a session on the data set "testdata" with a scripted Ui and a clock
/// standing at 03/05/2024 14:07:09. The fixture's own store plays another session.
class MaintenanceTest : public StoreTest {
protected:
    void TearDown() override;
    void declare(platform::SchemaRegistry& registry) override;

    /// The session, made on first use (the data set "testdata" is created empty first).
    core::Session& session();
    /// A table of the registry (declared on first use); throws for an undeclared name.
    const platform::TableSchema& schema(const std::string& name);
    /// Every table of the data set, its next numbers and the installation, created empty
    /// through the fixture's store (on SQLite before it is made, copied from a template).
    void createAllTables(int clientCode = 0);
    /// Runs SQL on the data set through the fixture's store (structure changes by hand).
    void execOnDataSet(const std::string& sql);
    /// "schema.name" of a data-set table's full stored table.
    std::string storedTable(const std::string& table);
    /// Every row of a table as its records, in natural order.
    static std::vector<platform::Record> rows(platform::Table& table);

    platform::ScriptedUi m_ui;
    platform::FixedClock m_clock{kNow};
    std::unique_ptr<platform::Context> m_context;
    std::unique_ptr<core::Session> m_session;
};

}  // namespace quorvane::testing
