/*
 * Holds a staged row's log lines and follow-up work while holdLog is set, so flushLog can release
 * both after a commit and dropLog can discard both.
 */
#include "import/import_run.h"

#include <fstream>

#include "platform/store/value.h"

namespace quorvane::import {

std::string storedOtherOrderNumber(int versioncode, std::string_view impCode,
                                   std::string_view refno, int64_t ordernum) {
    std::string number = platform::alltrim(refno);
    if (number.empty()) number = std::to_string(ordernum);
    if (versioncode != kImportCodeInOrderNumberClient) return number;
    // No separator is added: impCode " AB " with an empty refno and ordernum 1205 gives "AB1205".
    return platform::alltrim(impCode) + number;
}

void ImportRun::log(std::string_view text) {
    if (holdLog) {
        pendingLog.append(text);
        pendingLog.append("\r\n");
        return;
    }
    if (logFile.empty()) return;
    // Binary mode keeps the explicit CR LF from becoming CR CR LF on Windows.
    std::ofstream out(logFile, std::ios::binary | std::ios::app);
    out << text << "\r\n";
}

void ImportRun::note(std::string_view message) {
    std::string line = "\t==> Note:";
    line.append(message);
    log(line);
}

void ImportRun::afterCommit(std::function<void()> work) {
    if (holdLog) {
        pendingAfterCommit.push_back(std::move(work));
        return;
    }
    work();
}

void ImportRun::flushLog() {
    // Cleared first, so a step below that calls log or afterCommit takes effect at once instead of
    // queueing again.
    holdLog = false;
    if (!pendingLog.empty() && !logFile.empty()) {
        std::ofstream out(logFile, std::ios::binary | std::ios::app);
        out << pendingLog;
    }
    pendingLog.clear();
    std::vector<std::function<void()>> work;
    // Emptying the member before the loop means no step can alter the vector being walked.
    work.swap(pendingAfterCommit);
    for (const std::function<void()>& step : work) {
        step();
    }
}

void ImportRun::dropLog() {
    holdLog = false;
    pendingLog.clear();
    pendingAfterCommit.clear();
}

}  // namespace quorvane::import
