/*
 * Reads the ICVerify setup of a station and applies an answer file to its batch. Both appliers
 * build the same rules, in which decode turns a pair of raw lines into payment number, result and
 * amount, and locate turns the payment number into a ccbatch row, and pass them to
 * evaluateAnswerPairs. ProcessAnsFile applies a new answer; fileAppliedLeftover accepts only one
 * that was applied before. In both, the answer is filed only after the evaluation succeeded.
 */
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <system_error>

#include "card_processors/answer_evaluation.h"
#include "card_processors/batch_contract.h"
#include "card_processors/icverify_setup.h"
#include "config/settings.h"
#include "core/folders.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "payments/icverify_exchange.h"
#include "payments/payment_helpers.h"
#include "platform/store/database.h"
#include "platform/store/table.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Value;

namespace {

// The settings as stored, trimmed but not checked: each reader decides which empty values it
// refuses.
struct RawSettings {
    std::string folder;
    std::string clerk;
    int64_t timeout = 0;
};

RawSettings rawSettings(Session& session) {
    RawSettings raw;
    raw.folder = platform::alltrim(platform::textOf(batchSetting(session, "datacfg", "icverdir")));
    raw.clerk = platform::alltrim(platform::textOf(batchSetting(session, "datacfg", "icvclerk")));
    raw.timeout = platform::integerOf(batchSetting(session, "cfg", "icvertmout"));
    return raw;
}

// The limit of 18 digits keeps std::stoll in decode from throwing: 999,999,999,999,999,999 fits an
// int64_t, while some numbers of 19 digits do not. Signs and blanks are refused too.
bool allDigits(std::string_view text) {
    if (text.empty() || text.size() > 18) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

/// True when a comma stands inside a quoted value of the line.
bool commaInsideQuotes(std::string_view line) {
    // Each quote flips the state, so the comma of "Smith, J" is found inside, while the one
    // between "a","b" is met after the closing quote and does not count.
    bool inside = false;
    for (char c : line) {
        if (c == '"') {
            inside = !inside;
        } else if (c == ',' && inside) {
            return true;
        }
    }
    return false;
}

/// The amount of line 1 by the comma rule; where a comma inside a quoted value would move
/// the rule off its value, the sixth quoted value instead.
platform::Decimal lineAmount(std::string_view line1) {
    // The sixth value is the amount because the request line carries codr_total in that place,
    // just as it carries the payment number third. A missing or unreadable value gives 0.
    if (commaInsideQuotes(line1)) {
        std::optional<std::string> sixth = payments::quotedField(line1, 6);
        return platform::Decimal::parse(platform::alltrim(sixth.value_or("")))
            .value_or(platform::Decimal(0));
    }
    return payments::answerAmount(line1);
}

std::string tenWide(int64_t number) {
    return platform::padLeft(std::to_string(number), 10);
}

/// The ICVerify rules: the payment number of the third quoted value of line 1, the row of
/// this batch with that payment number.
PairRules icverifyRules(Session& session) {
    PairRules rules;
    rules.style = &icverifyStyle();
    const bool verify = platform::logicalOf(batchSetting(session, "datacfg", "verify_adr"));
    // `verify` is captured by value, since the lambda lives on in the returned rules after this
    // function has ended.
    rules.decode = [verify](Session&, const RawPair& raw, AnswerPair& pair,
                            std::vector<std::string>& messages) {
        const std::optional<std::string> key = payments::quotedField(raw.line1, 3);
        // Only a third value that is present but empty or not numeric refuses the pair here.
        // Without a third value paynum stays as it came in, and the pair goes on to locate.
        if (key) {
            const std::string trimmed = platform::alltrim(*key);
            if (trimmed.empty() || !allDigits(trimmed)) {
                messages.emplace_back(
                    "ERROR -241: Unable to parse payment number from answer file line.");
                return false;
            }
            pair.paynum = std::stoll(trimmed);
        }
        pair.resultText = answerResultText(raw.line2);
        pair.code = icverifyAnswerCode(pair.resultText);
        // An empty result text gives a NUL letter and no error: substr(0, 1) of an empty string is
        // empty, and index 0 of an empty std::string reads its terminator.
        pair.codeLetter = platform::upper(pair.resultText.substr(0, 1))[0];
        pair.text = storedAnswerText(pair.resultText, verify);
        pair.avsLetter = payments::avsLetter(pair.resultText);
        pair.amount = lineAmount(raw.line1);
        return true;
    };
    // Held by shared pointers so that the map and its flag outlive this function and copies of the
    // lambda work on the same loaded rows.
    auto rows = std::make_shared<std::map<int64_t, int64_t>>();
    auto loaded = std::make_shared<bool>(false);
    rules.locate = [rows, loaded](Session& s, int64_t batch, const AnswerPair& pair,
                                  std::vector<std::string>& messages) -> std::optional<int64_t> {
        // The rows are read once, for the batch of the first call; later calls do not look at
        // `batch` again, so one set of rules serves one batch. If the table cannot be opened the
        // map stays empty and every lookup ends in ERROR -240.
        if (!*loaded) {
            // The rows of this batch only, by batch and payment number as two values.
            platform::Table* table = core::openedTable(s, "ccbatch", s.dataSet.datadir);
            if (table != nullptr) {
                platform::Statement& st = table->database().connection().cached(
                    "SELECT _recno, paynum FROM " + core::sqlSource(*table) +
                    " WHERE ccbatchnum = ? ORDER BY ccbatchid");
                st.reset();
                st.bind(1, Value(batch));
                while (st.step()) {
                    // The key is paynum (column 1), the value _recno (column 0). emplace keeps an
                    // existing entry, so when a payment number occurs twice in the batch the row
                    // with the lower ccbatchid wins, through the ORDER BY.
                    rows->emplace(st.columnInt(1), st.columnInt(0));
                }
                st.reset();
            }
            *loaded = true;
        }
        auto found = rows->find(pair.paynum);
        if (found == rows->end()) {
            messages.push_back(
                "ERROR -240: Unable to locate CCBATCH record. Looking for Payment Number: " +
                tenWide(pair.paynum));
            return std::nullopt;
        }
        return found->second;
    };
    return rules;
}

/// The rules of the batch: `Updcnts` runs with the last chunk for a settlement batch or when
/// the installation settles in one pass.
PairRules icverifyBatchRules(Session& session, int64_t batchno) {
    PairRules rules = icverifyRules(session);
    platform::Table* headers =
        core::openedTable(session, "ccbhinfo", session.dataSet.datadir, core::ModeClause::Default,
                          "ccbatchno", {}, core::OpenOrder::OnTag);
    // A header table that cannot be opened, or a batch without a header, counts as no settlement
    // batch; dfsettlecc alone then decides.
    const bool settlement = headers != nullptr &&
                            headers->seek(Value(batchno), platform::SeekMode::Exact) &&
                            platform::logicalOf(headers->get("settlebtch"));
    rules.updateReturnCounts =
        settlement || platform::logicalOf(batchSetting(session, "cfg", "dfsettlecc"));
    return rules;
}

}  // namespace

// For messages: the folder as it was configured, where file operations use the local path of
// requestFile().
std::string IcvBatchSetup::requestName() const {
    return core::joinFolder(folder, requestFile().filename().string());
}
std::string IcvBatchSetup::answerName() const {
    return core::joinFolder(folder, answerFile().filename().string());
}

std::optional<IcvBatchSetup> readIcvBatchSetup(Session& session, std::string_view notConfigured,
                                               const std::function<void()>& stationFailed) {
    // A missing station number is left to `stationFailed`, because the request and the answer runs
    // word that message differently.
    const RawSettings raw = rawSettings(session);
    if (raw.folder.empty() || raw.timeout <= 0 || raw.clerk.empty()) {
        session.ui().message(std::string(notConfigured));
        return std::nullopt;
    }
    std::optional<std::string> station = payments::SetStationNum(session);
    if (!station) {
        stationFailed();
        return std::nullopt;
    }
    if (!payments::safeFileNamePart(session, raw.clerk, "The ICVerify clerk (icvclerk)")) {
        return std::nullopt;
    }
    IcvBatchSetup setup{raw.folder, core::localFolder(session, raw.folder), raw.clerk, *station};
    std::error_code ec;
    // With the error_code overload a folder that cannot be reached reads as no directory and ends
    // in the message instead of an exception.
    if (!fs::is_directory(setup.local, ec)) {
        session.ui().message(std::string(payments::kIcvFolderInvalidText));
        return std::nullopt;
    }
    return setup;
}

std::optional<IcvBatchSetup> readIcvAnswerSetup(Session& session) {
    return readIcvBatchSetup(session, "ICVERIFY not configured properly. Go to setup screen.", [&] {
        session.ui().message(" Error in Station number!  Answer file was NOT processed. ");
    });
}

// The same setup for callers that must not disturb the user: it shows no message itself, reads the
// station straight from ICVNUM instead of calling SetStationNum, and does not look at the timeout.
std::optional<IcvBatchSetup> quietIcvBatchSetup(Session& session) {
    const RawSettings raw = rawSettings(session);
    const char* variable = std::getenv("ICVNUM");
    if (raw.folder.empty() || raw.clerk.empty() || variable == nullptr) {
        return std::nullopt;
    }
    const std::string text = platform::alltrim(variable);
    size_t digits = 0;
    // Four digits are read, one more than a station may have, so that "1234" is refused as above
    // 999 instead of passing as 123; the cap also keeps std::stoi from overflowing. Text after the
    // digits is ignored: "7A" gives station "007".
    while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9') {
        ++digits;
    }
    const int number = digits == 0 ? 0 : std::stoi(text.substr(0, digits));
    if (number <= 0 || number > 999) {
        return std::nullopt;
    }
    char station[8];
    std::snprintf(station, sizeof station, "%03d", number);
    IcvBatchSetup setup{raw.folder, core::localFolder(session, raw.folder), raw.clerk, station};
    std::error_code ec;
    if (!fs::is_directory(setup.local, ec)) {
        return std::nullopt;
    }
    return setup;
}

std::string elapsedText(const platform::DateTime& start, const platform::DateTime& now) {
    // The day difference carries the time over midnight: from 23:59:50 to 00:00:05 the next day is
    // 86400 + 5 - 86390 = 15 seconds, "00:00:15". A clock set back gives "00:00:00", and hours run
    // on past 24.
    const int64_t seconds =
        std::max<int64_t>(0, (now.date().dayNumber() - start.date().dayNumber()) * 86400 +
                                 now.secondsOfDay() - start.secondsOfDay());
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

int ProcessAnsFile(Session& session, int64_t batchno, const IcvBatchSetup& setup) {
    const std::string answer = setup.answerFile().string();
    std::string text;
    std::string error;
    std::optional<std::vector<RawPair>> pairs = readAnswerPairs(answer, text, error);
    if (!pairs) {
        session.ui().message(error);
        return -1;
    }
    const PairRules rules = icverifyBatchRules(session, batchno);
    if (!evaluateAnswerPairs(session, batchno, *pairs, rules)) {
        return -1;
    }
    // The pairs are applied from here on, so a failure to file the answer does not change the
    // result 0. An answer file that stays behind is met by the next icvreq, which tries
    // fileAppliedLeftover on it.
    removeBhbFile(setup.local.string(), setup.station);
    (void)fileBatchAnswer(session, setup.local.string(), answer, text, batchno, setup.clerk,
                          setup.station);
    closingReports(session, batchno, icverifyStyle());
    return 0;
}

bool fileAppliedLeftover(Session& session, int64_t batchno, const IcvBatchSetup& setup) {
    // True only when the answer had been applied before and is now filed; icvreq goes on only
    // then. answerAlreadyApplied has to be asked first: its false result skips
    // evaluateAnswerPairs, which would otherwise apply a new answer from within a request run.
    const std::string answer = setup.answerFile().string();
    std::string text;
    std::string error;
    std::optional<std::vector<RawPair>> pairs = readAnswerPairs(answer, text, error);
    if (!pairs) {
        return false;
    }
    const PairRules rules = icverifyBatchRules(session, batchno);
    // Nothing is applied again: the run only closes the header, should it still be open.
    if (!answerAlreadyApplied(session, batchno, *pairs, rules) ||
        !evaluateAnswerPairs(session, batchno, *pairs, rules)) {
        return false;
    }
    removeBhbFile(setup.local.string(), setup.station);
    return fileBatchAnswer(session, setup.local.string(), answer, text, batchno, setup.clerk,
                           setup.station);
}

}  // namespace quorvane::card_processors
