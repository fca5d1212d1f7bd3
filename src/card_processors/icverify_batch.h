#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_processors {

/// The ICVerify request writer of a batch: one request line per open row, written under a
/// staging name, the rows marked sent, then published as icver<NNN>.req. The count of rows
/// sent, or -1 after its message.
int64_t icvreq(core::Session& session, int64_t batchno, std::string_view procsetlfield);

/// The wait for ICVerify's answer file (form `icvw4ans`): returns when the answer file
/// exists or the user gave up with Escape (also at once when ICVerify is not set up, after
/// the evaluator's messages). The batch screen evaluates in both cases.
void icvw4ans(core::Session& session);

/// The wait form `icvw4ans`: each second the model shows the processing time and closes the
/// form once the answer file is there.
class IcvAnswerWait : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "icvw4ans";
    static constexpr int kTickMilliseconds = 1000;

    static constexpr std::string_view kTitle = " Processing Batch - Waiting for the Answer File ";
    static constexpr std::string_view kWaiting =
        "Dravik Pro is waiting for the Answer File from ICVERIFY.";
    static constexpr std::string_view kPleaseWait = "Please wait...";
    static constexpr std::string_view kAdvice =
        "You should only cancel this process if you are certain the answer file \rwill not be "
        "created.  (If the machine running ICVERIFY hangs, for instance).";
    static constexpr std::string_view kEscapeHint = "To cancel, press ESCAPE.  ";

    /// The wait for `answerFile` (the local path of the station's answer file).
    IcvAnswerWait(core::Session& session, std::string answerFile);
    std::string_view formName() const override { return kFormName; }

    /// "Processing time:" value, hh:mm:ss since the wait began.
    const std::string& elapsed() const { return m_elapsed; }
    /// True once the user gave up.
    bool cancelled() const { return m_cancelled; }
    /// The timer: shows the time; closes the form once the answer file exists.
    void tick();
    /// Escape (`EscapePressed`): while the answer file is missing, the warning and the
    /// question, Yes gives up; once it exists, nothing.
    void escape();

private:
    core::Session& m_session;
    std::string m_answerFile;
    platform::DateTime m_start;
    std::string m_elapsed = "00:00:00";
    bool m_cancelled = false;
};

/// The ICVerify answer evaluator of a batch: 0 when the answer was applied, -1 otherwise.
int icvans(core::Session& session, int64_t batchno, std::string_view procsetlfield);

/// Client 62's ICVerify answer evaluator (references "ID-<id> PN-<paynum>", two-part
/// payments).
int icvans_wexmoor(core::Session& session, int64_t batchno, std::string_view procsetlfield);

}  // namespace quorvane::card_processors
