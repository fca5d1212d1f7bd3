#include "card_processors/request_staging.h"

#include <stdexcept>

#include "core/session.h"

namespace quorvane::card_processors {

// Bodies follow; until then every entry point says so.
namespace {
[[noreturn]] void notBuilt() {
    throw std::logic_error("not built yet");
}
}  // namespace

StagedRequest stagedRequestFor(const std::filesystem::path&, int64_t, int64_t) {
    notBuilt();
}
bool stageRequest(const StagedRequest&, std::string_view, std::string&) {
    notBuilt();
}
bool markRequestSent(core::Session&, int64_t, const std::vector<int64_t>&, int64_t) {
    notBuilt();
}
bool publishRequest(const StagedRequest&, std::string&) {
    notBuilt();
}
StagingRecovery recoverStagedRequests(core::Session&, const std::filesystem::path&, int64_t) {
    notBuilt();
}
StagingRecovery recoverBatchRequest(core::Session&, int64_t) {
    notBuilt();
}

}  // namespace quorvane::card_processors
