// The fake card peer's frame: reads the command line and the script, then runs the mode
// named first. The interface (command line, script lines, ledger) is described in
// fake_card_peer.h; a new mode is a file of its own holding a ModeRegistration.

#include "support/fake_card_peer/fake_card_peer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

namespace fake_card_peer {

namespace {

// Modes add themselves to this map from static constructors, so it is filled before main looks up
// the mode name; being a function-local static, it exists however the linked files' initialisers
// are ordered. main turns the command line and script into one PeerRun, which is passed by const
// reference to the mode function. A mode normally hands serveRequests a find and an answer
// function, and that loop polls the folder and calls them in turn. The remaining functions are
// helpers the modes use to pick script lines, split requests, log charges and write answers.
std::map<std::string, ModeFunction>& modes() {
    static std::map<std::string, ModeFunction> known;
    return known;
}

// Words are split at whitespace, so runs of blanks collapse: "4111 late 500 Y12 OK" gives card
// "4111", behaviour "late" and args "500", "Y12", "OK". A line with a card but no behaviour is
// skipped like a comment.
std::vector<ScriptLine> readScript(const std::filesystem::path& file) {
    std::vector<ScriptLine> script;
    std::ifstream in(file);
    std::string text;
    while (std::getline(in, text)) {
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        std::istringstream words(text);
        ScriptLine line;
        if (!(words >> line.card) || line.card.front() == '#' || !(words >> line.behaviour)) {
            continue;
        }
        for (std::string word; words >> word;) {
            line.args.push_back(word);
        }
        script.push_back(std::move(line));
    }
    return script;
}

int usage() {
    std::cerr << "usage: fake_card_peer <mode> <folder> <script-file> [--ledger <file>] "
                 "[--station <NNN>] [--requests <n>] [--poll-ms <ms>]\nmodes:";
    for (const auto& [name, run] : modes()) {
        std::cerr << ' ' << name;
    }
    std::cerr << '\n';
    return 2;
}

}  // namespace

// A second registration under the same name replaces the first.
ModeRegistration::ModeRegistration(const char* name, ModeFunction run) {
    modes()[name] = run;
}

// Only the request's field is reduced to digits; the script's card is compared as written. Order
// decides, so a "*" line hides every line after it. The pointer refers into run.script and holds
// only while that vector is unchanged.
const ScriptLine* scriptFor(const PeerRun& run, const std::string& cardField) {
    std::string digits;
    for (char c : cardField) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    for (const ScriptLine& line : run.script) {
        if (line.card == "*" || line.card == digits) {
            return &line;
        }
    }
    return nullptr;
}

// With `from` at or past the end the result is empty. For "late 500 Y12 OK", from 1 skips the
// delay and gives "Y12 OK".
std::string joinedArgs(const ScriptLine& line, size_t from) {
    std::string joined;
    for (size_t i = from; i < line.args.size(); ++i) {
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += line.args[i];
    }
    return joined;
}

// The file is opened and closed on each call, so a charge logged before publish is in the ledger
// by the time the answer appears.
void recordCharge(const PeerRun& run, const std::string& line) {
    std::ofstream out(run.ledger, std::ios::app | std::ios::binary);
    out << line << '\n';
}

void publish(const std::filesystem::path& target, const std::string& bytes) {
    const std::filesystem::path temporary = target.string() + ".peer-tmp";
    {
        // The inner block closes the stream, flushing all bytes before the rename, so a reader
        // polling for the target never meets a half-written file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
}

void pauseMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            if (!line.empty()) {
                lines.push_back(line);
            }
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// Starts with one value, so an empty line gives one empty value. With a comma as separator,
// 1,"a,b", gives "1", "a,b" and "".
std::vector<std::string> splitValues(const std::string& line, char separator) {
    std::vector<std::string> values(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == separator && !quoted) {
            values.emplace_back();
        } else {
            values.back() += c;
        }
    }
    return values;
}

std::optional<std::filesystem::path> fileNamed(const PeerRun& run, const std::string& prefix,
                                               const std::string& suffix) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(run.folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The length test keeps prefix and suffix from sharing characters: "abc" does not match
        // prefix "ab" with suffix "bc".
        if (entry.is_regular_file(ec) && name.size() >= prefix.size() + suffix.size() &&
            name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return entry.path();
        }
    }
    return std::nullopt;
}

std::string maskedCard(const std::string& card) {
    return card.size() <= 4 ? card : "XXXX" + card.substr(card.size() - 4);
}

std::string spaced(const std::string& word) {
    std::string text = word;
    for (char& c : text) {
        if (c == '_') {
            c = ' ';
        }
    }
    return text;
}

// values[i] and scripts[i] belong together. Either flag ends the scan at once, leaving only the
// earlier lines filled in, so check both flags before using the lists.
ScriptedLines scriptedLines(const PeerRun& run, const std::string& text,
                            char separator, size_t width, size_t cardValue) {
    ScriptedLines scripted;
    for (const std::string& line : textLines(text)) {
        std::vector<std::string> values = splitValues(line, separator);
        // Padding short lines keeps values[cardValue] in range, provided cardValue is below width.
        values.resize(std::max(values.size(), width));
        const ScriptLine* script = scriptFor(run, values[cardValue]);
        if (script == nullptr) {
            scripted.unknownCard = true;
            return scripted;
        }
        if (script->behaviour == "untaken") {
            scripted.untaken = true;
            return scripted;
        }
        scripted.values.push_back(std::move(values));
        scripted.scripts.push_back(script);
    }
    return scripted;
}

int serveRequests(const PeerRun& run, FindRequest find, AnswerRequest answer) {
    int answered = 0;
    std::set<std::string> handled;  // requests answered while they stay in place, by text
    while (run.requests == 0 || answered < run.requests) {
        const std::optional<std::filesystem::path> request = find(run);
        if (!request) {
            handled.clear();
            pauseMs(run.pollMs);
            continue;
        }
        std::ifstream in(*request, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const bool opened = in.is_open();
        in.close();
        // The program may take its request away between the look and the read.
        if (!opened || (text.empty() && !std::filesystem::exists(*request))) {
            pauseMs(run.pollMs);
            continue;
        }
        if (handled.contains(text)) {
            pauseMs(run.pollMs);
            continue;
        }
        if (!answer(run, *request, text)) {
            return 2;
        }
        // Only a request still in place is remembered. It counts as answered too, so an "untaken"
        // one uses up one of run.requests.
        if (std::filesystem::exists(*request)) {
            handled.insert(text);
        }
        ++answered;
    }
    return 0;
}

}  // namespace fake_card_peer

int main(int argc, char** argv) {
    using namespace fake_card_peer;
    if (argc < 4) {
        return usage();
    }
    const auto mode = modes().find(argv[1]);
    if (mode == modes().end()) {
        return usage();
    }
    PeerRun run;
    run.folder = argv[2];
    run.script = readScript(argv[3]);
    run.ledger = std::string(argv[3]) + ".ledger";
    // Options are read in pairs, so a last name without a value is ignored. Names not known here
    // are kept for the mode to look up.
    for (int i = 4; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--ledger") {
            run.ledger = value;
        } else if (option == "--requests") {
            run.requests = std::stoi(value);
        } else if (option == "--poll-ms") {
            run.pollMs = std::stoi(value);
        } else {
            run.options[option] = value;
        }
    }
    return mode->second(run);
}
