#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// The generic outside processor ("External Processor"): a tab-separated request file the user
/// carries to it, and its tab-separated answer file.

/// The request writer: one line per open row never sent, in order-number order, into
/// "<co_name>_cc_batchno-<n>.req" of `datacfg.ext_cc_dir`; the rows written marked sent and
/// their orders held ("CCExternal"). The count of lines written, also in BatchRun::sentcnt, or
/// -1 after its message (nothing changed).
int64_t cc_requestfile_external_processor(core::Session& session, int64_t batchno,
                                          std::string_view procsetlfield);

/// The answer evaluator: the user picks the answer file; 0 when it was evaluated, -1 when
/// none was picked, the picked one is missing or unreadable (nothing applied then).
int cc_external_evaluate_ans(core::Session& session, int64_t batchno,
                             std::string_view procsetlfield);

/// The answer's evaluation (`ProcessAnsFile`): 0, or -1 after a message when the
/// file cannot be read or a row stayed in use.
int ProcessExternalAnsFile(core::Session& session, int64_t batchno,
                           const std::filesystem::path& answer);

/// The request file of a batch ("<folder>/<company>_cc_batchno-<n>.req") and its answer name.
[[nodiscard]] std::filesystem::path externalRequestFile(const std::filesystem::path& folder,
                                                        std::string_view company, int64_t batchno);
[[nodiscard]] std::filesystem::path externalAnswerFile(const std::filesystem::path& folder,
                                                       std::string_view company, int64_t batchno);

}  // namespace quorvane::card_processors
