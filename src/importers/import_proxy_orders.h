#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "import/run_importer.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::importers {

/// The payment and card codes a call centre's payment word stands for.
struct ProxyPayment {
    std::string mop;
    std::string cardtype;
};

/// The codes of a payment word (`credit_crd`), by the beginning of the word in capitals;
/// any other word, an empty one too, is a card payment ("R") of no known type.
[[nodiscard]] ProxyPayment proxyPayment(std::string_view word);

/// The call centre's pair of tables.
struct ProxyTables {
    std::filesystem::path orders;
    std::filesystem::path items;
};

/// Chooses the call centre's orders table (extension "o" and two characters) and takes the
/// items table beside it ("i" in place of the "o"), asking for one when there is none.
/// nullopt after "Import aborted.".
[[nodiscard]] std::optional<ProxyTables> chooseProxyTables(import::ImporterRun& run);

/// The number of the first order source (natural order) whose name begins with "PROXY";
/// 0 when there is none.
[[nodiscard]] int64_t proxySourceNumber(core::Session& session);

/// `GetProxyData`: chooses the call centre's orders table (extension "o" and two
/// characters) and its items table ("i" in place of the "o"), and stages them. 0 when
/// staged; -1 after its message.
[[nodiscard]] int GetProxyData(import::ImporterRun& run);

/// The importer program `import_proxy_orders`: the common importer path with the call
/// centre's texts, data step and day backups "PROXY_ORDERS_MMDD.DBF" and
/// "PROXY_ITEMS_MMDD.DBF".
int import_proxy_orders(core::Session& session);

}  // namespace quorvane::importers
