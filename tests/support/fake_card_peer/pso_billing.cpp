// The PSO Billing mode of the fake card peer: plays the processor the user carries the
// request to. It takes each "psobill_ccprocessing_<n>.txt.pgp" of the folder that has no
// results yet (leaving the request in place) and writes "results_psobill_ccprocessing_<n>.txt":
// a heading line, then one tab-separated line per request line with the 13 result fields,
// the request's payment number last. Each request line is answered by the script line of its
// card:
//   answer <status> <code> [avs]   charged, answered (status SUCCESS or FAILURE, any case)
//   twice <status> <code>          charged once, the result line written twice
//   never                          charged, no result line (the row is lost)
//   skip                           neither charged nor answered
//   untaken                        the whole request is left unanswered

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "support/fake_card_peer/fake_card_peer.h"

namespace fake_card_peer {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRequestHead = "psobill_ccprocessing_";
constexpr std::string_view kRequestTail = ".txt.pgp";

fs::path resultsOf(const fs::path& request) {
    const std::string name = request.filename().string();
    return request.parent_path() /
           ("results_" + name.substr(0, name.size() - kRequestTail.size()) + ".txt");
}

std::optional<fs::path> waitingRequest(const PeerRun& run) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(run.folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(kRequestHead) && name.ends_with(kRequestTail) &&
            !fs::exists(resultsOf(entry.path()))) {
            return entry.path();
        }
    }
    return std::nullopt;
}

bool answer(const PeerRun& run, const fs::path& request, const std::string& text) {
    const ScriptedLines scripted = scriptedLines(run, text, '\t', 39, 14);
    if (scripted.unknownCard || scripted.untaken) {
        return !scripted.unknownCard;
    }
    const std::vector<std::vector<std::string>>& lines = scripted.values;
    const std::vector<const ScriptLine*>& chosen = scripted.scripts;
    std::string results =
        "Status\tTransID\tRefNo\tAmount\tType\tLastName\tFirstName\tCCType\tLast4\tAVS\t"
        "Approval\tResCode\tPayNum\r\n";
    int transid = 5000;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string>& v = lines[i];
        const ScriptLine& script = *chosen[i];
        const std::string& card = v[14];
        const std::string last4 = card.size() >= 4 ? card.substr(card.size() - 4) : card;
        const auto arg = [&](size_t n) {
            return n < script.args.size() ? script.args[n] : std::string();
        };
        const auto charge = [&](const std::string& result) {
            recordCharge(run, "psobilling " + v[38] + " " + v[21] + " " + last4 + " " + v[19] +
                                  " " + result);
        };
        const auto line = [&](const std::string& status, const std::string& code,
                              const std::string& avs) {
            return status + "\t" + std::to_string(++transid) + "\tREF" + v[21] + "\t" + v[19] +
                   "\t" + (v[38] == "1" ? "CREDIT" : "SALE") + "\t" + v[2] + "\t" + v[1] + "\t" +
                   v[13] + "\t" + last4 + "\t" + avs + "\t" + code + "\t00\t" + v[21] + "\r\n";
        };
        if (script.behaviour == "answer") {
            charge(arg(0) + " " + arg(1));
            results += line(arg(0), arg(1), arg(2));
        } else if (script.behaviour == "twice") {
            charge(arg(0) + " " + arg(1));
            const std::string once = line(arg(0), arg(1), "");
            results += once + once;
        } else if (script.behaviour == "never") {
            charge("(never answered)");
        } else if (script.behaviour != "skip") {
            return false;
        }
    }
    publish(resultsOf(request), results);
    return true;
}

int runPsoBilling(const PeerRun& run) {
    return serveRequests(run, waitingRequest, answer);
}

const ModeRegistration kPsoBillingMode("psobilling", runPsoBilling);

}  // namespace
}  // namespace fake_card_peer
