// The Triad mode of the fake card peer: plays the processor and the user who carries the
// files. It waits for <company>_cc_batchno-<batch>.txt in the folder, charges each line as the
// script says for its card and writes the tab-separated answer (--answer, default
// triad_answer.txt in the folder): a title line, then per charged line transaction ID, "Order
// #<n>", response code, approval code, AVS result, masked card number and expiry. The request
// stays where it is.
//
// Behaviours:
//   answer <respcode> <authcode>   the line's answer
//   order <ordernum> <respcode> <authcode>   an answer naming another order
//   never                          charged, left out of the answer

#include <string>
#include <system_error>
#include <vector>

#include "support/fake_card_peer/fake_card_peer.h"

namespace fake_card_peer {
namespace {

std::optional<std::filesystem::path> waitingRequest(const PeerRun& run) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(run.folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find("_cc_batchno-") != std::string::npos && name.size() > 4 &&
            name.compare(name.size() - 4, 4, ".txt") == 0) {
            return entry.path();
        }
    }
    return std::nullopt;
}

std::string arg(const ScriptLine& line, size_t i) {
    return i < line.args.size() ? line.args[i] : std::string();
}

bool answer(const PeerRun& run, const std::filesystem::path&, const std::string& text) {
    const auto option = run.options.find("--answer");
    const std::filesystem::path out =
        run.folder / (option != run.options.end() ? option->second : "triad_answer.txt");
    std::string answers =
        "Transaction ID\tOrder Number\tResponse\tApproval\tAVS\tCard Number\tExpiry\r\n";
    int n = 0;
    for (const std::string& request : textLines(text)) {
        const std::vector<std::string> v = splitValues(request, '\t');
        if (v.size() != 29) {
            return false;
        }
        const std::string& order = v[0];
        const std::string& card = v[3];
        const ScriptLine* line = scriptFor(run, card);
        if (line == nullptr) {
            continue;
        }
        recordCharge(run, "triad " + (v[28].empty() ? std::string("SALE") : v[28]) + " " + order +
                              " " + card.substr(card.size() - 4) + " " + v[23]);
        const std::string transId = "TR" + std::to_string(++n);
        if (line->behaviour == "answer") {
            answers += transId + "\t" + order + "\t" + arg(*line, 0) + "\t" + arg(*line, 1) +
                       "\tY\t" + maskedCard(card) + "\t" + v[4] + "\r\n";
        } else if (line->behaviour == "order") {
            answers += transId + "\tOrder #" + arg(*line, 0) + "\t" + arg(*line, 1) + "\t" +
                       arg(*line, 2) + "\tY\t" + maskedCard(card) + "\t" + v[4] + "\r\n";
        } else if (line->behaviour != "never") {
            return false;
        }
    }
    publish(out, answers);
    return true;
}

int runTriad(const PeerRun& run) {
    return serveRequests(run, waitingRequest, answer);
}

const ModeRegistration kTriadMode("triad", runTriad);

}  // namespace
}  // namespace fake_card_peer
