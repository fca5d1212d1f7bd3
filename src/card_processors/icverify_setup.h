#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/date.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// The ICVerify settings of a batch exchange on this workstation.
struct IcvBatchSetup {
    /// `datacfg.icverdir` as stored, trimmed, and this machine's form of it.
    std::string folder;
    std::filesystem::path local;
    /// `datacfg.icvclerk`, trimmed.
    std::string clerk;
    /// Three digits.
    std::string station;

    std::filesystem::path requestFile() const { return local / ("icver" + station + ".req"); }
    std::filesystem::path answerFile() const { return local / ("icver" + station + ".ans"); }
    /// The names as the messages show them (the stored folder).
    std::string requestName() const;
    std::string answerName() const;
};

/// The checks of a request or an answer, in their order: the folder, `cfg.icvertmout` and
/// the clerk must be filled (else `notConfigured`), the station number must be had (else
/// `stationFailed` runs after SetStationNum's own message), the folder must exist. nullopt
/// after the message.
[[nodiscard]] std::optional<IcvBatchSetup> readIcvBatchSetup(
    core::Session& session, std::string_view notConfigured,
    const std::function<void()>& stationFailed);
/// The answer's checks (`icvans` steps 1 to 3, the wait's step 2).
[[nodiscard]] std::optional<IcvBatchSetup> readIcvAnswerSetup(core::Session& session);
/// The steps before a batch answer of ICVerify is read (the answer's checks, the answer file
/// there, the station's exchange lock): runs `evaluate` with the set-up while the lock is
/// held and returns its result; -1 after the message of the step that failed.
int withIcvAnswer(core::Session& session,
                  const std::function<int(const IcvBatchSetup& setup)>& evaluate);
/// The settings without a message: nullopt when any is missing.
[[nodiscard]] std::optional<IcvBatchSetup> quietIcvBatchSetup(core::Session& session);

/// `ProcessAnsFile`: applies the station's answer file to the batch and files it. 0 once the
/// answer was read and applied; -1 when it cannot be opened, is empty or no answer file, or a
/// row stayed in use by another (what was applied stays, the answer stays to be evaluated
/// again).
int ProcessAnsFile(core::Session& session, int64_t batchno, const IcvBatchSetup& setup);

/// Files the station's leftover answer file without a question when every pair of it names
/// a row of the batch that already carries its answer; true when it was filed.
[[nodiscard]] bool fileAppliedLeftover(core::Session& session, int64_t batchno,
                                       const IcvBatchSetup& setup);

/// hh:mm:ss from `start` to `now`.
[[nodiscard]] std::string elapsedText(const platform::DateTime& start,
                                      const platform::DateTime& now);

}  // namespace quorvane::card_processors
