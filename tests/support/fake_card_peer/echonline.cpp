// The Echonline mode of the fake card peer: plays the processor the user carries the request
// files to. It takes each "<n>_ECHO_SALE.TXT" or "<n>_ECHO_CREDIT.TXT" of the folder that has
// no answer yet (leaving the request in place, as a copied file would be) and writes
// "<request stem>_ANSWER.TXT": a heading line, then one comma-separated line per request line
// with the twelve answer fields, text in double quotes, the card number masked, the request's
// `mercid` in the last field. Each request line is answered by the script line of its card:
//   answer <status> <authcode> [avs]   charged, answered ("D" declines)
//   twice <status> <authcode>          charged once, the answer line written twice
//   other <id> <status> <authcode>     charged, the answer names row id <id>
//   never                              charged, no answer line (the row is lost)
//   skip                               neither charged nor answered
//   untaken                            the whole request is left unanswered

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "support/fake_card_peer/fake_card_peer.h"

namespace fake_card_peer {
namespace {

namespace fs = std::filesystem;

fs::path answerOf(const fs::path& request) {
    return request.parent_path() / (request.stem().string() + "_ANSWER.TXT");
}

std::optional<fs::path> waitingRequest(const PeerRun& run) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(run.folder, ec)) {
        const std::string name = entry.path().filename().string();
        if ((name.ends_with("_ECHO_SALE.TXT") || name.ends_with("_ECHO_CREDIT.TXT")) &&
            !fs::exists(answerOf(entry.path()))) {
            return entry.path();
        }
    }
    return std::nullopt;
}

/// The values of a request line: quoted text values and bare numbers, split at commas
/// outside quotes, quotes removed.
std::string quoted(const std::string& value) {
    return "\"" + value + "\"";
}

std::string masked(const std::string& card) {
    return card.size() > 4 ? std::string(card.size() - 4, '*') + card.substr(card.size() - 4)
                           : card;
}

bool answer(const PeerRun& run, const fs::path& request, const std::string& text) {
    const ScriptedLines scripted = scriptedLines(run, text, ',', 9, 2);
    if (scripted.unknownCard || scripted.untaken) {
        return !scripted.unknownCard;
    }
    const std::vector<std::vector<std::string>>& lines = scripted.values;
    const std::vector<const ScriptLine*>& chosen = scripted.scripts;
    std::string answerText =
        "FILE_ID,DATE,TIME,TC,CC_NUM,EXPDT,AMOUNT,STATUS,AUTHCODE,AVSSTATUS,ECHO_ONUM,BATCHID\r\n";
    int onum = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string>& values = lines[i];
        const ScriptLine& script = *chosen[i];
        const std::string& behaviour = script.behaviour;
        const std::string& card = values[2];
        const std::string last4 = card.size() >= 4 ? card.substr(card.size() - 4) : card;
        const std::string cents = values[4];
        const auto charge = [&](const std::string& result) {
            recordCharge(run, "echonline " + values[1] + " " + values[8] + " " + last4 + " " +
                                  cents + " " + result);
        };
        const auto line = [&](const std::string& id, const std::string& status,
                              const std::string& authcode, const std::string& avs) {
            const std::string dollars =
                cents.size() > 2
                    ? cents.substr(0, cents.size() - 2) + "." + cents.substr(cents.size() - 2)
                    : "0." + std::string(2 - cents.size(), '0') + cents;
            return quoted("ECHO" + values[0]) + "," + quoted("03/05/2024") + "," +
                   quoted("14:07:09") + "," + quoted(values[1]) + "," + quoted(masked(card)) + "," +
                   quoted(values[3]) + "," + dollars + "," + quoted(status) + "," +
                   quoted(authcode) + "," + quoted(avs) + "," +
                   quoted("EO" + std::to_string(++onum)) + "," + quoted(id) + "\r\n";
        };
        const auto arg = [&](size_t n) {
            return n < script.args.size() ? script.args[n] : std::string();
        };
        if (behaviour == "answer") {
            charge(arg(0) + " " + arg(1));
            answerText += line(values[8], arg(0), arg(1), arg(2));
        } else if (behaviour == "twice") {
            charge(arg(0) + " " + arg(1));
            const std::string once = line(values[8], arg(0), arg(1), "");
            answerText += once + once;
        } else if (behaviour == "other") {
            charge(arg(1) + " " + arg(2));
            answerText += line(arg(0), arg(1), arg(2), "");
        } else if (behaviour == "never") {
            charge("(never answered)");
        } else if (behaviour != "skip") {
            return false;
        }
    }
    publish(answerOf(request), answerText);
    return true;
}

int runEchonline(const PeerRun& run) {
    return serveRequests(run, waitingRequest, answer);
}

const ModeRegistration kEchonlineMode("echonline", runEchonline);

}  // namespace
}  // namespace fake_card_peer
