#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// The fake card peer: a small program that plays the card software of the workstation for
/// the tests. It watches one exchange folder, takes each request file it finds, answers it as
/// the script says and writes each charge it made into a ledger.
///
///   fake_card_peer <mode> <folder> <script-file> [--ledger <file>] [--station <NNN>]
///                  [--requests <n>] [--poll-ms <ms>]
///
/// Modes: "icverify" (icverify.cpp: icver<NNN>.req in, icver<NNN>.ans out; a batch request of
/// many CR LF lines gets one answer pair per line, see icverify.cpp) and any other mode
/// file linked in that registers itself (ModeRegistration), such as "pccharge". The program runs
/// until it has answered `--requests` requests (0 or none: until it is killed). The ledger
/// (default: the script file's name + ".ledger") gets one line per charge the peer made, "<mode>
/// <code> <reference> <last four digits> <amount>".
///
/// Script file: one line per card, "#" lines and blank lines ignored:
///
///   <card digits or *> <behaviour> [argument...]
///
/// The first line whose card matches the request's card number (its digits, a leading "F"
/// dropped) or "*" is used. Behaviours every mode knows:
///   answer <text>        answer with the result text (ICVerify: the third field of line 2)
///   late <ms> <text>     take the request (the charge is made then), answer after ms
///                        milliseconds
///   never                take the request and never answer
///   untaken              leave the request where it is and never answer
///   empty                an empty answer file
///   malformed            an answer without the result field
///   short                only the first line of the answer (ICVerify) / a short record
///   other <ref> <text>   an answer naming another payment
///   binary               bytes that are no text
///   huge <bytes>         an answer of that many bytes
///   unterminated <text>  the result field opened and never closed
/// A mode may know more; a behaviour it does not know ends the program with status 2.
namespace fake_card_peer {

/// One script line.
struct ScriptLine {
    std::string card;  // digits or "*"
    std::string behaviour;
    std::vector<std::string> args;
};

/// What every mode is given.
struct PeerRun {
    std::filesystem::path folder;
    std::vector<ScriptLine> script;
    std::filesystem::path ledger;
    std::map<std::string, std::string> options;  // "--station" -> "007", ...
    int requests = 0;                            // 0: until killed
    int pollMs = 20;
};

/// The first script line for a card number (a leading "F" and non-digits dropped); nullptr
/// when none matches.
const ScriptLine* scriptFor(const PeerRun& run, const std::string& cardField);
/// The rest of the arguments of a script line from `from` joined by blanks.
std::string joinedArgs(const ScriptLine& line, size_t from);
/// Appends one line to the ledger.
void recordCharge(const PeerRun& run, const std::string& line);
/// Writes a file under a temporary name and renames it into place.
void publish(const std::filesystem::path& target, const std::string& bytes);
/// Sleeps for ms milliseconds.
void pauseMs(int ms);
/// A request of many lines, each split into its values (at least `width`) and paired with
/// the script line of the card in value `cardValue`.
struct ScriptedLines {
    std::vector<std::vector<std::string>> values;
    std::vector<const ScriptLine*> scripts;
    /// A line's script says "untaken": the whole request stays unanswered.
    bool untaken = false;
    /// A card has no script line: the program stops (status 2).
    bool unknownCard = false;
};
ScriptedLines scriptedLines(const PeerRun& run, const std::string& text, char separator,
                            size_t width, size_t cardValue);

/// The lines of a text (CR LF, LF or CR ending a line), empty lines dropped.
std::vector<std::string> textLines(const std::string& text);
/// One line's values split at `separator`; double quotes around a value are removed (a
/// separator inside them stays in the value).
std::vector<std::string> splitValues(const std::string& line, char separator);
/// The first file of the folder whose name starts with `prefix` and ends with `suffix`.
std::optional<std::filesystem::path> fileNamed(const PeerRun& run, const std::string& prefix,
                                               const std::string& suffix);
/// The card digits masked to their last four ("XXXX1111").
std::string maskedCard(const std::string& card);
/// A script word with "_" for its blanks, as the text it stands for.
std::string spaced(const std::string& word);

/// The request file a mode looks for, when one is there.
using FindRequest = std::optional<std::filesystem::path> (*)(const PeerRun& run);
/// Answers one request of the given text; false to stop the program (status 2).
using AnswerRequest = bool (*)(const PeerRun& run, const std::filesystem::path& request,
                               const std::string& text);
/// A mode's loop: answers each request as it comes until run.requests were answered
/// (0: until killed). A request left in place after its answer is not answered again
/// while it stays; once no request waits, any text is new again. Returns the exit status.
int serveRequests(const PeerRun& run, FindRequest find, AnswerRequest answer);

/// A mode: runs until it answered run.requests requests; returns the exit status.
using ModeFunction = int (*)(const PeerRun& run);

/// Registers a mode under its name; a mode's file holds one static ModeRegistration, so the
/// program knows the modes linked into it:
///   static const fake_card_peer::ModeRegistration kMode("pccharge", runPcCharge);
struct ModeRegistration {
    ModeRegistration(const char* name, ModeFunction run);
};

}  // namespace fake_card_peer
