// The PC Charge mode of the fake card peer: waits for <user>.inp in the folder (the user from
// --user, else any .inp), reads its 256-character record and answers with a 128-character
// record in <user>.out, as the script says for the request's card. The request stays where it
// is, as PC Charge leaves it; the same request is answered once.
//
// Behaviours of this mode (result words written with "_" for their blanks, NOT_CAPTURED):
//   answer <result> <authcode> [avs]         the record for the request's payment
//   late <ms> <result> <authcode> [avs]      the same after ms milliseconds
//   other <paynum> <result> <authcode>       a record naming another payment
//   echo <result> <authcode>                 the card number echoed in the reference field
//   malformed                                a record without a payment number
//   short                                    a record of 100 characters
//   unterminated <result> <authcode>         the record without a line end
//   syspcc                                   SYS.PCC put in the folder, no answer
//   never, untaken, empty, binary, huge <bytes> as the frame describes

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

constexpr size_t kRequestWidth = 256;
constexpr size_t kAnswerWidth = 128;

/// The request's fields used here: (start from 0, width).
struct Request {
    std::string card;
    std::string action;
    std::string amount;
    std::string paynum;
};

std::string field(const std::string& record, size_t start, size_t width) {
    if (start >= record.size()) {
        return {};
    }
    std::string text = record.substr(start, width);
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::string padded(std::string text, size_t width, bool right = false) {
    if (text.size() > width) {
        text.resize(width);
    }
    const std::string pad(width - text.size(), ' ');
    return right ? pad + text : text + pad;
}

std::string words(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c == '_') {
            c = ' ';
        }
    }
    return out;
}

/// The 128-character answer record.
std::string answerRecord(const std::string& result, const std::string& authcode,
                         const std::string& reference, const std::string& avs,
                         const std::string& paynum) {
    std::string record = padded(words(result), 21) + padded(authcode, 16) + padded(reference, 16) +
                         padded(avs, 2) + padded("1228", 4) + padded(paynum, 10, true) +
                         padded("77", 10, true);
    record = padded(record, kAnswerWidth);
    return record;
}

std::optional<fs::path> waitingRequest(const PeerRun& run) {
    const auto user = run.options.find("--user");
    if (user != run.options.end()) {
        fs::path request = run.folder / (user->second + ".inp");
        return fs::exists(request) ? std::optional<fs::path>(request) : std::nullopt;
    }
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(run.folder, ec)) {
        if (entry.path().extension() == ".inp") {
            return entry.path();
        }
    }
    return std::nullopt;
}

std::string arg(const ScriptLine& line, size_t index) {
    return index < line.args.size() ? line.args[index] : std::string();
}

/// Answers one request; false for a behaviour or request this mode does not know.
bool answer(const PeerRun& run, const fs::path& request, const std::string& text) {
    std::string record = text;
    if (record.size() >= 2 && record.compare(record.size() - 2, 2, "\r\n") == 0) {
        record.resize(record.size() - 2);
    }
    if (record.size() != kRequestWidth) {
        recordCharge(
            run, "pccharge refused request of " + std::to_string(record.size()) + " characters");
        return false;
    }
    const Request req{field(record, 36, 20), field(record, 60, 2), field(record, 63, 9),
                      field(record, 189, 9)};
    const ScriptLine* line = scriptFor(run, req.card);
    if (line == nullptr) {
        return false;
    }
    const fs::path out = fs::path(request).replace_extension(".out");
    const std::string last4 = req.card.size() >= 4 ? req.card.substr(req.card.size() - 4) : "";
    const auto charge = [&](const std::string& result) {
        recordCharge(run, "pccharge " + req.action + " " + req.paynum + " " + last4 + " " +
                              req.amount + " " + result);
    };
    const std::string& behaviour = line->behaviour;
    if (behaviour == "untaken") {
        return true;
    }
    if (behaviour == "answer" || behaviour == "late") {
        const size_t from = behaviour == "late" ? 1 : 0;
        if (behaviour == "late") {
            pauseMs(line->args.empty() ? 0 : std::stoi(line->args[0]));
        }
        charge(words(arg(*line, from)));
        publish(out, answerRecord(arg(*line, from), arg(*line, from + 1), "REF1",
                                  arg(*line, from + 2), req.paynum) +
                         "\r\n");
    } else if (behaviour == "other") {
        charge(words(arg(*line, 1)));
        publish(out,
                answerRecord(arg(*line, 1), arg(*line, 2), "REF1", "", arg(*line, 0)) + "\r\n");
    } else if (behaviour == "echo") {
        charge(words(arg(*line, 0)));
        publish(out, answerRecord(arg(*line, 0), arg(*line, 1), req.card, "", req.paynum) + "\r\n");
    } else if (behaviour == "unterminated") {
        charge(words(arg(*line, 0)));
        publish(out, answerRecord(arg(*line, 0), arg(*line, 1), "REF1", "", req.paynum));
    } else if (behaviour == "malformed") {
        publish(out, answerRecord("APPROVED", "123456", "REF1", "", "") + "\r\n");
    } else if (behaviour == "short") {
        publish(out, answerRecord("APPROVED", "123456", "REF1", "", req.paynum).substr(0, 100));
    } else if (behaviour == "never") {
        charge("(never answered)");
    } else if (behaviour == "syspcc") {
        publish(run.folder / "SYS.PCC", "error\r\n");
    } else if (behaviour == "empty") {
        publish(out, "");
    } else if (behaviour == "binary") {
        std::string bytes;
        for (size_t i = 0; i < kAnswerWidth + 8; ++i) {
            bytes += static_cast<char>(i * 7 % 256);
        }
        publish(out, bytes);
    } else if (behaviour == "huge") {
        const size_t size = line->args.empty() ? 1 << 20 : std::stoul(line->args[0]);
        std::string bytes = answerRecord("APPROVED", "123456", "REF1", "", req.paynum) + "\r\n";
        bytes.resize(std::max(size, bytes.size()), 'A');
        publish(out, bytes);
    } else {
        return false;
    }
    return true;
}

int runPcCharge(const PeerRun& run) {
    int answered = 0;
    std::set<std::string> handled;  // requests answered (or left) while they stay in place
    while (run.requests == 0 || answered < run.requests) {
        const std::optional<fs::path> request = waitingRequest(run);
        if (!request) {
            handled.clear();
            pauseMs(run.pollMs);
            continue;
        }
        std::ifstream in(*request, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        in.close();
        if (handled.contains(text)) {
            pauseMs(run.pollMs);
            continue;
        }
        if (!answer(run, *request, text)) {
            return 2;
        }
        handled.insert(text);
        ++answered;
    }
    return 0;
}

const ModeRegistration kPcChargeMode("pccharge", runPcCharge);

}  // namespace
}  // namespace fake_card_peer
