#pragma once

#include <functional>

#include "platform/store/database.h"

namespace quorvane::maintenance {

/// Told after each table a creation has made or brought up to date.
using TableStep = std::function<void()>;

/// Creates, empty, every data-set table of the registry in a data set's own database, and
/// every next-number table in the data set's next-number database: client-specific tables
/// only for `clientCode`, settings tables with their blank row. A table already there is
/// upgraded instead, keeping its rows. Returns the number of tables created; -1 (nothing
/// done) for a database that is not a data set's own (another kind, an archive year).
[[nodiscard]] int createDataSetTables(platform::Database& dataSet, int clientCode,
                                      const TableStep& step = {});
/// As createDataSetTables for the installation tables; the data dictionary is then filled
/// from the registry, its rows dated `now`.
[[nodiscard]] int createInstallationTables(platform::Database& installation, int clientCode,
                                           platform::DateTime now, const TableStep& step = {});
/// As createDataSetTables for the workstation tables.
[[nodiscard]] int createWorkstationTables(platform::Database& workstation, int clientCode,
                                          const TableStep& step = {});
/// The number of tables the creation of `db` goes through (its next-number tables too, for a
/// data set): the steps it reports.
[[nodiscard]] int tablesToCreate(platform::Database& db, int clientCode);

/// Brings the stored tables of a database up to the registry: every table of its kind that
/// is there gains the fields and tags it lacks (rows kept), a settings table without an
/// undeleted row gets a blank one, and the tables created when missing are created
/// (client-specific ones only for `clientCode`; none in an archive year). A data set's own
/// database brings its next-number database along. True when anything was added. Store
/// failures are thrown as the store throws them (InUse for a settings table another session
/// holds exclusively). The installation's data dictionary gains the rows of fields and tags
/// it lacks, dated `now`.
[[nodiscard]] bool upgradeTables(platform::Database& database, int clientCode,
                                 platform::DateTime now = {});

}  // namespace quorvane::maintenance
