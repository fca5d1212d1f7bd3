#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// Federal Blue: sale and credit files of "~"-ended values the user carries, and its
/// comma-separated answer.

/// The request writer: the batch's open sale rows into "<batch>_CORLETT_SALE.TXT" of
/// `datacfg.fedbluedir` and its credits (moved to a batch of their own when the batch also
/// holds sales) into the file of the credits batch; only the rows written are marked sent
/// and held ("CCFedBlue"). The count of lines written for the given batch, also in
/// BatchRun::sentcnt (with the credit split's values), or -1 after its message.
int64_t cc_requestfile_federal_blue(core::Session& session, int64_t batchno,
                                    std::string_view procsetlfield);

/// The answer evaluator: the user picks the answer file; 0 when it was evaluated, -1 when
/// none was picked, the picked one is missing or unreadable (nothing applied then). The
/// batch's request file and the answer are then kept only as masked backups.
int cc_federal_blue_evaluate_ans(core::Session& session, int64_t batchno,
                                 std::string_view procsetlfield);

/// The answer's evaluation: 0, or -1 after a message when the file cannot be read or a row
/// stayed in use.
int ProcessFederalBlueAnsFile(core::Session& session, int64_t batchno,
                              const std::filesystem::path& answer);

/// "<folder>/<batch>_CORLETT_SALE.TXT", the request file of a batch (sales or credits).
[[nodiscard]] std::filesystem::path federalBlueFile(const std::filesystem::path& folder,
                                                    int64_t batchno);

}  // namespace quorvane::card_processors
