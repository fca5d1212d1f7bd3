// The Harrowgate mode of the fake card peer: plays the processor behind its FTP server. The
// folder is the server's upload folder; the peer takes the encrypted authorisation request
// <base>.AUTH from it (removing it, as the processor does once it has the file), decrypts it
// with its own GnuPG home, charges each record as the script says for its account and puts
// the response, encrypted for the installation's key, as <base>.RESP.PGP into the download
// folder.
//
//   fake_card_peer harrowgate <upload folder> <script> --out <download folder>
//       --gpg-home <home> --passphrase <peer's pass phrase> --recipient <installation's key>
//       [--base <base name>]   (default QV.HG01)   [--taken <file>]   (made once a request is
//       taken)
//
// Behaviours of this mode (the card of a script line is the 10-digit account):
//   answer <code>   the record answered with the one-character code ("_" for a blank)
//   never           the request taken and charged, no response written
// The ledger gets "harrowgate <code> <account> <cents>" per record charged.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "support/fake_card_peer/fake_card_peer.h"

namespace fake_card_peer {
namespace {

namespace fs = std::filesystem;

std::string option(const PeerRun& run, const std::string& name, const std::string& fallback = {}) {
    const auto found = run.options.find(name);
    return found == run.options.end() ? fallback : found->second;
}

std::string baseName(const PeerRun& run) {
    return option(run, "--base", "QV.HG01");
}

/// Runs gpg with the arguments (no shell); true when it exited 0.
bool gpg(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::vector<std::string> words = {"gpg"};
    words.insert(words.end(), args.begin(), args.end());
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execvp("gpg", argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<fs::path> findRequest(const PeerRun& run) {
    const fs::path request = run.folder / (baseName(run) + ".AUTH");
    std::error_code ec;
    if (fs::exists(request, ec)) {
        return request;
    }
    return std::nullopt;
}

bool answer(const PeerRun& run, const fs::path& request, const std::string&) {
    const std::string home = option(run, "--gpg-home");
    const fs::path plain = run.ledger.string() + ".request";
    std::error_code ec;
    fs::remove(plain, ec);
    // The file may still be arriving; it is taken once it decrypts.
    if (!gpg({"--homedir", home, "--batch", "--yes", "--quiet", "--pinentry-mode", "loopback",
              "--passphrase", option(run, "--passphrase"), "--output", plain.string(), "--decrypt",
              request.string()})) {
        pauseMs(run.pollMs);
        return true;
    }
    // Marked taken before the request goes, so a watcher never sees neither of the two.
    if (const std::string taken = option(run, "--taken"); !taken.empty()) {
        std::ofstream(taken, std::ios::app).flush();
    }
    fs::remove(request, ec);
    std::ifstream in(plain, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string response;
    bool respond = true;
    for (size_t at = 0; at + 350 <= text.size(); at += 352) {
        std::string record = text.substr(at, 350);
        const std::string account = record.substr(0, 10);
        const ScriptLine* line = scriptFor(run, account);
        if (line == nullptr) {
            continue;
        }
        if (line->behaviour == "never") {
            respond = false;
        } else if (line->behaviour != "answer" || line->args.empty()) {
            return false;
        }
        const char code = line->args.empty() || line->args[0] == "_" ? ' ' : line->args[0][0];
        recordCharge(run, "harrowgate " + std::string(1, code == ' ' ? '_' : code) + " " + account +
                              " " + std::to_string(std::stoll(record.substr(203, 7))));
        record[213] = code;
        response += record + "\r\n";
    }
    fs::remove(plain, ec);
    if (!respond) {
        return true;
    }
    const fs::path responsePlain = run.ledger.string() + ".response";
    {
        std::ofstream out(responsePlain, std::ios::binary | std::ios::trunc);
        out << response;
    }
    const fs::path target = fs::path(option(run, "--out")) / (baseName(run) + ".RESP.PGP");
    const fs::path temporary = target.string() + ".peer-tmp";
    const bool encrypted = gpg({"--homedir", home, "--batch", "--yes", "--quiet", "--trust-model",
                                "always", "--recipient", option(run, "--recipient"), "--output",
                                temporary.string(), "--encrypt", responsePlain.string()});
    fs::remove(responsePlain, ec);
    if (!encrypted) {
        return false;
    }
    fs::rename(temporary, target, ec);
    return !ec;
}

int runHarrowgate(const PeerRun& run) {
    return serveRequests(run, &findRequest, &answer);
}

const ModeRegistration kMode("harrowgate", runHarrowgate);

}  // namespace
}  // namespace fake_card_peer
