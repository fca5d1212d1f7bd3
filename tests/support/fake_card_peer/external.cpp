// The outside processor mode of the fake card peer ("external"): takes a copy of each
// "<company>_cc_batchno-<n>.req" of the folder (the user carries it; the request stays) and
// writes "<company>_cc_batchno-<n>.ans" beside it, one tab-separated line of ten values per
// request line the script answers:
//   <status> <approval> - - <date> - - <row id> - <amount>
// Each request line takes the script line of its card (the sixth value):
//   answer <status> <approval>   charged, answered with that status ("-" for a blank one)
//   never                        charged, no line (the row is lost)
//   skip                         neither charged nor answered
//   other <id> <status> <text>   charged, the line names row <id>
//   twice <status> <approval>    charged once, the line written twice
//   untaken                      the whole request is left unanswered
// A request whose answer is already there is not answered again.

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "support/fake_card_peer/fake_card_peer.h"

namespace fake_card_peer {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> values;
    size_t at = 0;
    while (true) {
        const size_t end = text.find(separator, at);
        values.push_back(text.substr(at, end == std::string::npos ? end : end - at));
        if (end == std::string::npos) {
            return values;
        }
        at = end + 1;
    }
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> found;
    for (std::string& line : split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            found.push_back(line);
        }
    }
    return found;
}

fs::path answerOf(const fs::path& request) {
    return fs::path(request).replace_extension(".ans");
}

std::optional<fs::path> waitingRequest(const PeerRun& run) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(run.folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find("_cc_batchno-") != std::string::npos && name.ends_with(".req") &&
            !fs::exists(answerOf(entry.path()))) {
            return entry.path();
        }
    }
    return std::nullopt;
}

std::string status(const std::string& word) {
    return word == "-" ? "" : word;
}

std::string answerLine(const std::string& state, const std::string& approval, const std::string& id,
                       const std::string& amount) {
    return state + "\t" + approval + "\t\t\t03/05/2024\t\t\t" + id + "\t\t" + amount + "\r\n";
}

bool answer(const PeerRun& run, const fs::path& request, const std::string& text) {
    std::vector<std::pair<std::vector<std::string>, const ScriptLine*>> chosen;
    for (const std::string& line : lines(text)) {
        std::vector<std::string> values = split(line, '\t');
        values.resize(std::max<size_t>(values.size(), 15));
        const ScriptLine* script = scriptFor(run, values[5]);
        if (script == nullptr) {
            return false;
        }
        if (script->behaviour == "untaken") {
            return true;
        }
        chosen.emplace_back(values, script);
    }
    std::string answerText;
    for (const auto& [values, script] : chosen) {
        const std::string& behaviour = script->behaviour;
        const std::string& id = values[0];
        const std::string& digits = values[5];
        const std::string last4 = digits.size() >= 4 ? digits.substr(digits.size() - 4) : digits;
        const auto arg = [&](size_t i) {
            return i < script->args.size() ? script->args[i] : std::string();
        };
        const auto charge = [&](const std::string& result) {
            recordCharge(run, "external " + values[1] + " " + id + " " + last4 + " " + values[2] +
                                  " " + result);
        };
        if (behaviour == "answer" || behaviour == "twice") {
            charge(arg(0) + " " + arg(1));
            const std::string line = answerLine(status(arg(0)), arg(1), id, values[2]);
            answerText += behaviour == "twice" ? line + line : line;
        } else if (behaviour == "never") {
            charge("(never answered)");
        } else if (behaviour == "skip") {
        } else if (behaviour == "other") {
            charge("(answered as row " + arg(0) + ")");
            answerText += answerLine(status(arg(1)), arg(2), arg(0), values[2]);
        } else {
            return false;
        }
    }
    publish(answerOf(request), answerText);
    return true;
}

int runExternal(const PeerRun& run) {
    return serveRequests(run, waitingRequest, answer);
}

const ModeRegistration kMode("external", runExternal);

}  // namespace
}  // namespace fake_card_peer
