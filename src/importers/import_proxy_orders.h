#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "import/run_importer.h"
#include "platform/store/record.h"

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

/// `GetProxyData`: chooses the call centre's orders table (extension "o" and two
/// characters) and its items table ("i" in place of the "o"), and stages them. 0 when
/// staged; -1 after its message.
[[nodiscard]] int GetProxyData(import::ImporterRun& run);

/// What a client's call-centre importer changes in the generic data step.
struct ProxyRules {
    /// The order source whose `src_num` goes into `odr_source`: the first whose name begins
    /// with this text (0 when none does).
    std::string_view sourceName = "PROXY";
    /// The client's own rules, run on each staged order after the generic ones.
    std::function<void(platform::Record& order)> eachOrder;
};

/// GetProxyData with a client's rules.
[[nodiscard]] int stageProxyData(import::ImporterRun& run, const ProxyRules& rules);

/// The importer program `import_proxy_orders`: the common importer path with the call
/// centre's texts, data step and day backups "PROXY_ORDERS_MMDD.DBF" and
/// "PROXY_ITEMS_MMDD.DBF".
int import_proxy_orders(core::Session& session);

}  // namespace quorvane::importers
