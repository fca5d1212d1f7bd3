// The Federal Blue mode of the fake card peer ("fedblue"): takes a copy of each
// "<batch>_CORLETT_SALE.TXT" of the folder (the user carries it; it stays) and writes
// "<batch>_FEDBLUE_ANSWER.TXT" beside it: a header line, then one comma-separated line per
// request line the script answers:
//   <BatchID>,<InvoiceID>,<fedblue id>,<bank id>,<auth code>,03/05/2024,<status>,<amount>,
//   <card masked to its last four>,<type>
// Each request line (values ended by "~") takes the script line of its card (the sixth value):
//   answer <status> <auth code>  charged, answered ("-" for a blank status)
//   never                        charged, no line (the row is lost)
//   skip                         neither charged nor answered
//   other <id> <status> <code>   charged, the line names row <id>
//   untaken                      the whole file is left unanswered
// A file whose answer is already there is not answered again.

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "support/fake_card_peer/fake_card_peer.h"

namespace fake_card_peer {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRequestEnd = "_CORLETT_SALE.TXT";

fs::path answerOf(const fs::path& request) {
    std::string name = request.filename().string();
    name.replace(name.size() - kRequestEnd.size(), kRequestEnd.size(), "_FEDBLUE_ANSWER.TXT");
    return request.parent_path() / name;
}

std::optional<fs::path> waitingRequest(const PeerRun& run) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(run.folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(kRequestEnd) && !fs::exists(answerOf(entry.path()))) {
            return entry.path();
        }
    }
    return std::nullopt;
}

std::vector<std::string> values(const std::string& line) {
    std::vector<std::string> found;
    size_t at = 0;
    for (size_t end; (end = line.find('~', at)) != std::string::npos; at = end + 1) {
        found.push_back(line.substr(at, end - at));
    }
    return found;
}

bool answer(const PeerRun& run, const fs::path& request, const std::string& text) {
    std::vector<std::pair<std::vector<std::string>, const ScriptLine*>> chosen;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::vector<std::string> line = values(text.substr(at, end - at));
        at = end + 2;
        if (line.empty()) {
            continue;
        }
        line.resize(std::max<size_t>(line.size(), 24));
        const ScriptLine* script = scriptFor(run, line[5]);
        if (script == nullptr) {
            return false;
        }
        if (script->behaviour == "untaken") {
            return true;
        }
        chosen.emplace_back(line, script);
    }
    std::string answerText =
        "BatchNum,BatchID,FedBlueID,BankID,AuthCode,Date,Status,Amount,CCNum,TransactionType\r\n";
    int fedblueId = 40000;
    for (const auto& [line, script] : chosen) {
        const std::string& digits = line[5];
        const std::string last4 = digits.size() >= 4 ? digits.substr(digits.size() - 4) : digits;
        const auto arg = [&](size_t i) {
            return i < script->args.size() ? script->args[i] : std::string();
        };
        const auto status = [](const std::string& word) { return word == "-" ? "" : word; };
        const auto answerLine = [&](const std::string& id, const std::string& state,
                                    const std::string& code) {
            return line[1] + "," + id + "," + std::to_string(++fedblueId) + ",9876543210," + code +
                   ",03/05/2024," + state + "," + line[2] + ",XXXXXXXXXXXX" + last4 + "," +
                   line[4] + "\r\n";
        };
        const auto charge = [&](const std::string& result) {
            recordCharge(run, "fedblue " + line[4] + " " + line[0] + " " + last4 + " " + line[2] +
                                  " " + result);
        };
        if (script->behaviour == "answer") {
            charge(arg(0) + " " + arg(1));
            answerText += answerLine(line[0], status(arg(0)), arg(1));
        } else if (script->behaviour == "never") {
            charge("(never answered)");
        } else if (script->behaviour == "skip") {
        } else if (script->behaviour == "other") {
            charge("(answered as row " + arg(0) + ")");
            answerText += answerLine(arg(0), status(arg(1)), arg(2));
        } else {
            return false;
        }
    }
    publish(answerOf(request), answerText);
    return true;
}

int runFederalBlue(const PeerRun& run) {
    return serveRequests(run, waitingRequest, answer);
}

const ModeRegistration kMode("fedblue", runFederalBlue);

}  // namespace
}  // namespace fake_card_peer
