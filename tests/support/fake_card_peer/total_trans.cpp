// The Total Trans mode of the fake card peer: plays the processor and the user who carries the
// files. It waits for total_trans_req_<batch>.txt in the folder, charges each line as the
// script says for its card and writes the comma-separated answer (--answer, default
// total_trans_answer.txt in the folder): a title line, then per charged line its twelve
// columns (ref_num, result, date, time, amount, transid, batch_id, cardnum masked, expyear,
// expmonth, resp_code, resp_text). The request stays where it is.
//
// Behaviours (response texts written with "_" for their blanks):
//   answer <resp_text> [transid]   the line's answer
//   ref <ref_num> <resp_text>      an answer naming another row ID
//   never                          charged, left out of the answer

#include <string>
#include <vector>

#include "support/fake_card_peer/fake_card_peer.h"

namespace fake_card_peer {
namespace {

std::optional<std::filesystem::path> waitingRequest(const PeerRun& run) {
    return fileNamed(run, "total_trans_req_", ".txt");
}

std::string arg(const ScriptLine& line, size_t i) {
    return i < line.args.size() ? line.args[i] : std::string();
}

std::string answerLine(const std::string& ref, const std::string& amount,
                       const std::string& transid, const std::string& card, const std::string& exp,
                       const std::string& respText) {
    return "\"" + ref + "\",\"DONE\",\"03/05/2024\",\"14:07:09\",\"" + amount + "\",\"" + transid +
           "\",\"B1\",\"" + maskedCard(card) + "\",\"" + exp.substr(2) + "\",\"" +
           exp.substr(0, 2) + "\",\"00\",\"" + respText + "\"\r\n";
}

bool answer(const PeerRun& run, const std::filesystem::path&, const std::string& text) {
    const auto option = run.options.find("--answer");
    const std::filesystem::path out =
        run.folder / (option != run.options.end() ? option->second : "total_trans_answer.txt");
    std::string answers =
        "\"Reference\",\"Result\",\"Date\",\"Time\",\"Amount\",\"Transaction ID\",\"Batch\","
        "\"Card\",\"Year\",\"Month\",\"Code\",\"Text\"\r\n";
    const std::vector<std::string> lines = textLines(text);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> v = splitValues(lines[i], ',');
        if (v.size() != 13 || v[4].size() != 4) {
            return false;
        }
        const std::string& ref = v[0];
        const std::string& card = v[3];
        const ScriptLine* line = scriptFor(run, card);
        if (line == nullptr) {
            continue;
        }
        recordCharge(run, "totaltrans " + v[1] + " " + ref + " " + card.substr(card.size() - 4) +
                              " " + v[2]);
        if (line->behaviour == "answer") {
            const std::string transid = line->args.size() > 1 ? arg(*line, 1) : "TT" + ref;
            answers += answerLine(ref, v[2], transid, card, v[4], spaced(arg(*line, 0)));
        } else if (line->behaviour == "ref") {
            answers +=
                answerLine(arg(*line, 0), v[2], "TT" + ref, card, v[4], spaced(arg(*line, 1)));
        } else if (line->behaviour != "never") {
            return false;
        }
    }
    publish(out, answers);
    return true;
}

int runTotalTrans(const PeerRun& run) {
    return serveRequests(run, waitingRequest, answer);
}

const ModeRegistration kTotalTransMode("totaltrans", runTotalTrans);

}  // namespace
}  // namespace fake_card_peer
