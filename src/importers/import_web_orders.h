#pragma once

#include "import/run_importer.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::importers {

/// `GetWebData`: chooses the web store's orders and items DBF files and stages them. 0 when
/// staged; -1 after its message.
[[nodiscard]] int GetWebData(import::ImporterRun& run);

/// The importer program `import_web_orders`: the common importer path with the web store's
/// texts, data step and day backups "WEB_ORDERS_MMDD.DBF" and "WEB_ITEMS_MMDD.DBF".
int import_web_orders(core::Session& session);

}  // namespace quorvane::importers
