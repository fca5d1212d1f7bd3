// The Nextday Funding mode of the fake card peer: takes each request file
// "<batch>_CORLETT_SALE.TXT" that appears in the folder (the user's carried file), answers
// every line of it as the script says for its card and writes the answer file
// "<batch>_NEXTDAY_ANSWER.TXT": a title line, then per request line
// "paynum,ordernum,rspcode,aprvcode,approval,addrver,cardnum" with the card number masked.
// The request stays where it is; the same request is answered once. The ledger gets a line
// "nextday <trantype> <paynum> <last four> <amount> <aprvcode>" per approved line.
//
// Behaviours of this mode:
//   answer <aprvcode>            the answer line with that approval code ("AP..." approves)
//   quoted <aprvcode>            the same with every text value in double quotes
//   other <paynum> <aprvcode>    an answer line naming another payment
//   never                        the line left out of the answer

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "support/fake_card_peer/fake_card_peer.h"

namespace fake_card_peer {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> waitingRequest(const PeerRun& run) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(run.folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 17 && name.compare(name.size() - 17, 17, "_CORLETT_SALE.TXT") == 0) {
            return entry.path();
        }
    }
    return std::nullopt;
}

/// The values of a request line: quoted texts without their quotes, bare numbers.
std::vector<std::string> values(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                out.back() += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == ',' && !quoted) {
            out.emplace_back();
        } else if (c != '\r' && c != '\n') {
            out.back() += c;
        }
    }
    return out;
}

std::string arg(const ScriptLine& line, size_t index) {
    return index < line.args.size() ? line.args[index] : std::string();
}

bool answer(const PeerRun& run, const fs::path& request, const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);  // the column names
    std::string out = "Nextday Funding answer,,,,,,CCNUM\r\n";
    while (std::getline(lines, line)) {
        const std::vector<std::string> v = values(line);
        if (v.size() < 12) {
            continue;
        }
        const std::string& card = v[2];
        const std::string masked =
            card.size() > 4 ? std::string(card.size() - 4, 'X') + card.substr(card.size() - 4)
                            : card;
        const ScriptLine* script = scriptFor(run, card);
        if (script == nullptr) {
            return false;
        }
        std::string paynum = v[11];
        std::string code = arg(*script, 0);
        bool quote = false;
        if (script->behaviour == "never") {
            continue;
        }
        if (script->behaviour == "other") {
            paynum = arg(*script, 0);
            code = arg(*script, 1);
        } else if (script->behaviour == "quoted") {
            quote = true;
        } else if (script->behaviour != "answer") {
            return false;
        }
        const auto q = [quote](const std::string& value) {
            return quote ? "\"" + value + "\"" : value;
        };
        if (code.rfind("AP", 0) == 0) {
            recordCharge(run, "nextday " + v[0] + " " + paynum + " " +
                                  card.substr(card.size() >= 4 ? card.size() - 4 : 0) + " " + v[9] +
                                  " " + code);
        }
        out += paynum + "," + v[10] + "," + q("00") + "," + q(code) + "," + q(code) + "," + q("Y") +
               "," + q(masked) + "\r\n";
    }
    std::string name = request.filename().string();
    name = name.substr(0, name.size() - 17) + "_NEXTDAY_ANSWER.TXT";
    publish(request.parent_path() / name, out);
    return true;
}

int runNextday(const PeerRun& run) {
    return serveRequests(run, waitingRequest, answer);
}

const ModeRegistration kNextdayMode("nextday", runNextday);

}  // namespace
}  // namespace fake_card_peer
