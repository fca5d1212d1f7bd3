// The ICVerify mode of the fake card peer: takes icver<NNN>.req from the folder (removing it,
// as ICVerify does), and answers with icver<NNN>.ans: line 1 the request echoed, line 2
// "R","<reference>","<result text>", each line ending with CR LF.
//
// A batch request (lines ending with CR LF) is answered with one such pair of lines per
// request line, in the request's order, each line by the script line of its card:
//   answer <text>, late <ms> <text>   charged and answered (the whole answer waits for the
//                                     longest delay)
//   never                             charged, no pair (the row is lost)
//   skip                              neither charged nor answered
//   malformed                         charged, line 2 without the result
//   other <ref> <text>                charged, the pair names another reference
//   twice <text>                      charged once, the pair written twice
//   untaken                           the whole request is left where it is

#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "support/fake_card_peer/fake_card_peer.h"

namespace fake_card_peer {
namespace {

namespace fs = std::filesystem;

/// The quoted values of a request line, in order.
std::vector<std::string> quotedValues(const std::string& line) {
    std::vector<std::string> values;
    size_t at = 0;
    while ((at = line.find('"', at)) != std::string::npos) {
        const size_t end = line.find('"', at + 1);
        if (end == std::string::npos) {
            break;
        }
        values.push_back(line.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return values;
}

std::optional<fs::path> waitingRequest(const PeerRun& run) {
    const auto station = run.options.find("--station");
    if (station != run.options.end()) {
        fs::path request = run.folder / ("icver" + station->second + ".req");
        return fs::exists(request) ? std::optional<fs::path>(request) : std::nullopt;
    }
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(run.folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == 12 && name.rfind("icver", 0) == 0 && name.ends_with(".req")) {
            return entry.path();
        }
    }
    return std::nullopt;
}

std::string quoted(const std::vector<std::string>& values) {
    std::string line;
    for (const std::string& value : values) {
        if (!line.empty()) {
            line += ',';
        }
        line += '"' + value + '"';
    }
    return line;
}

/// Answers one request; false for a behaviour this mode does not know.
bool answer(const PeerRun& run, const fs::path& request, const std::string& text) {
    std::vector<std::string> values = quotedValues(text);
    values.resize(std::max<size_t>(values.size(), 6));
    const std::string& code = values[0];
    const std::string& reference = values[2];
    const std::string digits = values[3];
    const std::string last4 = digits.size() >= 4 ? digits.substr(digits.size() - 4) : digits;
    const fs::path answerFile = fs::path(request).replace_extension(".ans");
    const ScriptLine* line = scriptFor(run, values[3]);
    if (line == nullptr) {
        return false;
    }
    const std::string& behaviour = line->behaviour;
    if (behaviour == "untaken") {
        return true;
    }
    std::error_code ec;
    fs::remove(request, ec);
    const auto charge = [&](const std::string& result) {
        recordCharge(run, "icverify " + code + " " + reference + " " + last4 + " " + values[5] +
                              " " + result);
    };
    const std::string echo = text + "\r\n";
    const auto result = [&](const std::string& ref, const std::string& body) {
        return quoted({"R", ref, body}) + "\r\n";
    };
    if (behaviour == "answer" || behaviour == "late") {
        const size_t from = behaviour == "late" ? 1 : 0;
        const std::string body = joinedArgs(*line, from);
        // The card is charged when the request is taken; the answer may follow later.
        charge(body);
        if (behaviour == "late") {
            pauseMs(line->args.empty() ? 0 : std::stoi(line->args[0]));
        }
        publish(answerFile, echo + result(reference, body));
    } else if (behaviour == "never") {
        charge("(never answered)");
    } else if (behaviour == "empty") {
        publish(answerFile, "");
    } else if (behaviour == "malformed") {
        publish(answerFile, echo + quoted({"R", reference}) + "\r\n");
    } else if (behaviour == "short") {
        publish(answerFile, echo);
    } else if (behaviour == "other") {
        const std::string other = line->args.empty() ? "0" : line->args[0];
        std::vector<std::string> echoed = quotedValues(text);
        if (echoed.size() > 2) {
            echoed[2] = other;
        }
        publish(answerFile, quoted(echoed) + "\r\n" + result(other, joinedArgs(*line, 1)));
    } else if (behaviour == "binary") {
        std::string bytes;
        for (int i = 0; i < 64; ++i) {
            bytes += static_cast<char>(i * 7 % 256);
        }
        publish(answerFile, bytes);
    } else if (behaviour == "huge") {
        const size_t size = line->args.empty() ? 1 << 20 : std::stoul(line->args[0]);
        std::string bytes = echo + result(reference, "Y123456");
        bytes.resize(std::max(size, bytes.size()), 'A');
        publish(answerFile, bytes);
    } else if (behaviour == "unterminated") {
        publish(answerFile, echo + "\"R\",\"" + reference + "\",\"" + joinedArgs(*line, 0));
    } else {
        return false;
    }
    return true;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

/// Answers a batch request of many lines; false for a behaviour this mode does not know.
bool answerBatch(const PeerRun& run, const fs::path& request, const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > at) {
            lines.push_back(text.substr(at, end - at));
        }
        at = end + 2;
    }
    std::vector<const ScriptLine*> chosen;
    for (const std::string& line : lines) {
        std::vector<std::string> values = quotedValues(line);
        values.resize(std::max<size_t>(values.size(), 6));
        const ScriptLine* script = scriptFor(run, values[3]);
        if (script == nullptr) {
            return false;
        }
        if (script->behaviour == "untaken") {
            return true;
        }
        chosen.push_back(script);
    }
    std::error_code ec;
    fs::remove(request, ec);
    std::string answerText;
    int delay = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> values = quotedValues(lines[i]);
        values.resize(std::max<size_t>(values.size(), 6));
        const ScriptLine& script = *chosen[i];
        const std::string& behaviour = script.behaviour;
        const std::string digits = values[3];
        const std::string last4 = digits.size() >= 4 ? digits.substr(digits.size() - 4) : digits;
        const auto charge = [&](const std::string& result) {
            recordCharge(run, "icverify " + values[0] + " " + values[2] + " " + last4 + " " +
                                  trimmed(values[5]) + " " + result);
        };
        const std::string echo = lines[i] + "\r\n";
        if (behaviour == "answer" || behaviour == "late" || behaviour == "twice") {
            const size_t from = behaviour == "late" ? 1 : 0;
            if (behaviour == "late" && !script.args.empty()) {
                delay = std::max(delay, std::stoi(script.args[0]));
            }
            const std::string body = joinedArgs(script, from);
            charge(body);
            const std::string pair = echo + quoted({"R", values[2], body}) + "\r\n";
            answerText += behaviour == "twice" ? pair + pair : pair;
        } else if (behaviour == "never") {
            charge("(never answered)");
        } else if (behaviour == "skip") {
        } else if (behaviour == "malformed") {
            charge("(malformed)");
            answerText += echo + quoted({"R", values[2]}) + "\r\n";
        } else if (behaviour == "other") {
            const std::string other = script.args.empty() ? "0" : script.args[0];
            charge(joinedArgs(script, 1));
            std::vector<std::string> echoed = quotedValues(lines[i]);
            if (echoed.size() > 2) {
                echoed[2] = other;
            }
            answerText +=
                quoted(echoed) + "\r\n" + quoted({"R", other, joinedArgs(script, 1)}) + "\r\n";
        } else {
            return false;
        }
    }
    pauseMs(delay);
    publish(fs::path(request).replace_extension(".ans"), answerText);
    return true;
}

int runIcverify(const PeerRun& run) {
    return serveRequests(run, waitingRequest,
                         [](const PeerRun& r, const fs::path& request, const std::string& text) {
                             return text.find("\r\n") != std::string::npos
                                        ? answerBatch(r, request, text)
                                        : answer(r, request, text);
                         });
}

const ModeRegistration kIcverifyMode("icverify", runIcverify);

}  // namespace
}  // namespace fake_card_peer
