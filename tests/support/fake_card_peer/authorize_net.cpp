// The Authorize.Net mode of the fake card peer: plays the gateway and the user who submits the
// upload file and downloads the transaction report. It waits for auth_net_req_<batch>.txt in
// the folder, charges each line as the script says for its card, and writes the report
// (--answer, default authnet_report.txt in the folder): a title line, then one line of 49
// comma-separated quoted values per charged line. The upload file stays where it is.
//
// Behaviours (statuses written with "_" for their blanks, Settled_Successfully):
//   answer <status> <authcode> [avs]   the line's report line
//   other <po number> <status> <authcode>   a report line naming another batch row
//   batch <invoice> <status> <authcode>     a report line of another invoice (batch)
//   never                              charged, left out of the report
//   garbage                            a line of junk in its place

#include <string>
#include <vector>

#include "support/fake_card_peer/fake_card_peer.h"

namespace fake_card_peer {
namespace {

std::optional<std::filesystem::path> waitingUpload(const PeerRun& run) {
    return fileNamed(run, "auth_net_req_", ".txt");
}

std::string arg(const ScriptLine& line, size_t i) {
    return i < line.args.size() ? line.args[i] : std::string();
}

std::string reportLine(const std::string& transId, const std::string& status,
                       const std::string& amount, const std::string& authcode,
                       const std::string& avs, const std::string& card, const std::string& invoice,
                       const std::string& po) {
    std::vector<std::string> values(49);
    values[0] = transId;
    values[1] = status;
    values[2] = amount;
    values[3] = "USD";
    values[5] = amount;
    values[8] = authcode;
    values[11] = avs;
    values[16] = maskedCard(card);
    values[22] = invoice;
    values[48] = po;
    std::string line;
    for (const std::string& value : values) {
        line += (line.empty() ? "\"" : ",\"") + value + "\"";
    }
    return line + "\r\n";
}

bool answer(const PeerRun& run, const std::filesystem::path&, const std::string& text) {
    const auto option = run.options.find("--answer");
    const std::filesystem::path out =
        run.folder / (option != run.options.end() ? option->second : "authnet_report.txt");
    std::string report = reportLine("Transaction ID", "Transaction Status", "Settlement Amount",
                                    "Authorization Code", "AVS", "", "Invoice Number", "PO");
    for (const std::string& request : textLines(text)) {
        const std::vector<std::string> v = splitValues(request, ',');
        if (v.size() < 25) {
            return false;
        }
        const std::string& invoice = v[0];
        const std::string& amount = v[2];
        const std::string& card = v[7];
        const std::string& po = v[24];
        const ScriptLine* line = scriptFor(run, card);
        if (line == nullptr) {
            continue;
        }
        const std::string transId = "T" + po;
        if (line->behaviour != "garbage") {
            recordCharge(run, "authnet " + v[4] + " " + po + " " + card.substr(card.size() - 4) +
                                  " " + amount);
        }
        if (line->behaviour == "answer") {
            report += reportLine(transId, spaced(arg(*line, 0)), amount, arg(*line, 1),
                                 arg(*line, 2), card, invoice, po);
        } else if (line->behaviour == "other") {
            report += reportLine(transId, spaced(arg(*line, 1)), amount, arg(*line, 2), "", card,
                                 invoice, arg(*line, 0));
        } else if (line->behaviour == "batch") {
            report += reportLine(transId, spaced(arg(*line, 1)), amount, arg(*line, 2), "", card,
                                 arg(*line, 0), po);
        } else if (line->behaviour == "garbage") {
            report += "%%%,\"unterminated\r\n";
        } else if (line->behaviour != "never") {
            return false;
        }
    }
    publish(out, report);
    return true;
}

int runAuthNet(const PeerRun& run) {
    return serveRequests(run, waitingUpload, answer);
}

const ModeRegistration kAuthNetMode("authnet", runAuthNet);

}  // namespace
}  // namespace fake_card_peer
