/*
 * Carries out one card exchange with ICVerify through files in a shared folder: a request file
 * goes out, an answer file comes back, and the result lands in the payment's values, its history
 * and a filed copy of the answer. `runIcvExchange` drives it under a lock per station: it reads
 * the settings, deals with files left by an earlier run, stores the request on the payment's row,
 * commits the request file, waits, checks that the answer names this payment, files it and blanks
 * the security code. That order matters, because a session may stop at any point while the card is
 * being charged. History lines gather in the payment visit's `pendingHistory` and reach the row
 * when a request is marked as sent.
 */
#include "payments/icverify_exchange.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "config/settings.h"
#include "core/field_input.h"
#include "core/folders.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "order_entry/order_state.h"
#include "payments/payment_helpers.h"
#include "payments/payment_values.h"
#include "platform/crypto/card_vault.h"
#include "platform/files/atomic_file.h"
#include "platform/files/exchange_text.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

namespace quorvane::payments {

namespace {

namespace fs = std::filesystem;
using core::Session;
using platform::Decimal;
using platform::Table;
using platform::Value;

// These texts go into the payment history and are matched again as line beginnings by
// `lastRequestUnanswered`. Changing the wording, even its spelling, would make rows already stored
// unrecognisable to that check.
constexpr std::string_view kRequestCreated = "IC Verify request file created";
constexpr std::string_view kAnswerProcessed = "IC Verify answer file processed";
constexpr std::string_view kNoResponse = "No response from IC Verify - processed cancelled";
constexpr std::string_view kAborted = "Processing IC Verify answer file aborted";

/// A table of the data set opened apart from the session's own, so their order and
/// position stay as the screens left them; the session's copy, when open, reads its row
/// again afterwards.
class ApartTable {
public:
    // The table may fail to open, which leaves `m_table` null, so test the object before using
    // `->` or `find`.
    ApartTable(Session& session, std::string_view name, std::string_view tag)
        : m_session(session),
          m_name(name),
          m_table(core::openDataSetApart(session, name, "_icv", tag)) {}
    ~ApartTable() {
        // The session's copy is looked up again by name here rather than remembered, so it does
        // not matter whether it was opened or closed while this object lived.
        if (Table* open = m_session.area(m_name)) {
            open->refresh();
        }
    }
    ApartTable(const ApartTable&) = delete;
    ApartTable& operator=(const ApartTable&) = delete;
    Table* operator->() const { return m_table.get(); }
    explicit operator bool() const { return m_table != nullptr; }
    /// Finds the row of a key in the table's order; false when there is none.
    bool find(int64_t key) { return m_table->seek(Value(key), platform::SeekMode::Exact); }

private:
    Session& m_session;
    std::string m_name;
    std::unique_ptr<Table> m_table;
};

// Opens the table only when the session has no area of that name, so one already in use keeps its
// position.
void settingsOpen(Session& session, std::string_view name, std::string_view folder) {
    if (session.area(name) == nullptr) {
        core::OPENTABLE(session, name, folder);
    }
}

// Pads with zeros to at least two digits: 7 gives "07" and 14 gives "14". The filed answer's name
// uses it for hours, minutes and seconds.
std::string threeDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

/// The settings of one exchange.
struct IcvSetup {
    std::string folder;  // as stored, trimmed
    fs::path local;      // this machine's form
    std::string clerk;   // `datacfg.icvclerk`, trimmed
    // The number of looks for the answer before the user is asked; `readSetup` refuses zero or
    // less.
    int64_t checks = 0;
    // Part of the request and answer names, the extension of the filed answer and the key of the
    // exchange lock, so two stations never share files or a lock key.
    std::string station;
};

// Returns the settings only when all of them can be used; every refusal has its cause settled
// before any exchange file is touched. The checks run from the stored settings to the station,
// then the clerk's text, and last the folder on disk.
std::optional<IcvSetup> readSetup(PaymentValues& values, IcvScreen screen) {
    Session& session = values.session();
    SelectionKeeper keeper(session);
    settingsOpen(session, "datacfg", session.dataSet.datadir);
    settingsOpen(session, "cfg", session.dataSet.originaldir);
    IcvSetup setup;
    setup.folder = platform::alltrim(config::rowText(session, "datacfg", "icverdir"));
    setup.clerk = platform::alltrim(config::rowText(session, "datacfg", "icvclerk"));
    const Value checks = config::rowValue(session, "cfg", "icvertmout");
    // An empty timeout counts as 0 and so falls into the "not configured" refusal below instead of
    // meaning an endless wait.
    setup.checks = checks.isEmpty() ? 0 : platform::integerOf(checks);
    if (setup.folder.empty() || setup.checks <= 0 || setup.clerk.empty()) {
        session.ui().message(screen == IcvScreen::Standard
                                 ? "ICVERIFY not configured properly (either the Directory, "
                                   "ICVClerk, or ICVertmout is not set).  Go to DATACFG or CFG "
                                   "setup screens."
                                 : "ICVERIFY not configured properly.  Go to Setup screen.");
        return std::nullopt;
    }
    std::optional<std::string> station = SetStationNum(
        session, screen == IcvScreen::Standard
                     ? std::string(kStationNotSetText) +
                           " You need to set an environment variable ICVNUM= <Station Number> "
                           "(I.E: '001')"
                     : std::string(kStationNotSetText));
    if (!station) {
        return std::nullopt;
    }
    setup.station = *station;
    // The clerk becomes part of the filed answer's name, so a text that could lead to another
    // folder is refused now, before a card is charged, and not when the answer is to be filed.
    if (!safeFileNamePart(session, setup.clerk, "The ICVerify clerk (icvclerk)")) {
        return std::nullopt;
    }
    setup.local = core::localFolder(session, setup.folder);
    std::error_code ec;
    // The error code overload keeps an unreachable folder from throwing; it simply counts as no
    // folder.
    if (!fs::is_directory(setup.local, ec)) {
        session.ui().message(std::string(kIcvFolderInvalidText));
        return std::nullopt;
    }
    return setup;
}

// Splits at either line break character and drops empty lines, so "\r", "\r\n" and "\r\r" all
// separate alike: "a\r\rb" gives "a" and "b".
std::vector<std::string> historyLines(std::string_view text) {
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

/// True when the payment's last ICVerify request has no line after it that tells how it
/// ended (an answer read, given up, or aborted).
bool lastRequestUnanswered(const std::string& history) {
    // The last matching line decides. Created, processed, created gives true, since the second
    // request has no ending; created, processed gives false, and so does a history without any
    // request. Lines of other kinds change nothing.
    bool open = false;
    for (const std::string& line : historyLines(history)) {
        if (line.starts_with(kRequestCreated)) {
            open = true;
        } else if (line.starts_with(kAnswerProcessed) || line.starts_with(kNoResponse) ||
                   line.starts_with(kAborted)) {
            open = false;
        }
    }
    return open;
}

/// The stored history of the payment, "" when it has no row yet.
std::string storedHistory(Session& session, int64_t paynum) {
    // Reads the row itself and not the screen's values, so a request line stored by a session that
    // ended early is seen too.
    ApartTable payments(session, "payments", "paynum");
    if (!payments || !payments.find(paynum)) {
        return {};
    }
    return platform::textOf(payments->get("icvstatus"));
}

/// Stores the transaction code and the history so far (the request line among it) on the
/// payment's row in one transaction, before ICVerify can see the request; the pending lines
/// are then stored and no longer pending. False after a message when the row cannot be had.
bool markRequestSent(PaymentValues& values, const std::string& code) {
    Session& session = values.session();
    const int64_t paynum = values.whole("paynum");
    ApartTable payments(session, "payments", "paynum");
    if (!payments || paynum <= 0 || !payments.find(paynum)) {
        session.ui().message("Payment " + std::to_string(paynum) +
                             " is not saved, so no ICVerify request was made.");
        return false;
    }
    CardVisit& visit = paymentsState(session).visit;
    // The new history is built on the text in the row, not on the screen's copy, so lines stored
    // there since the screen was filled are kept.
    std::string history = platform::textOf(payments->get("icvstatus"));
    // Trailing breaks are removed so that exactly one "\r" joins the old text and the pending
    // lines. An empty history gets no leading break.
    while (!history.empty() && (history.back() == '\r' || history.back() == '\n')) {
        history.pop_back();
    }
    if (!visit.pendingHistory.empty()) {
        history += history.empty() ? "" : "\r";
        history += visit.pendingHistory;
    }
    const bool written = core::writeOrSayBusy(
        session,
        "The payment is in use by another user, so no ICVerify request was made.  Try again.", [&] {
            // The code and the history change together or not at all, so a stored request line
            // always has its transaction code beside it.
            platform::Transaction transaction(payments->database().connection());
            payments->replace({{"icvcode", Value(code)}, {"icvstatus", Value(history)}});
            transaction.commit();
        });
    if (!written) {
        return false;
    }
    // Cleared only after the write succeeded; otherwise the lines would be lost from both the row
    // and the visit. The screen's values then take the same texts as the row.
    visit.pendingHistory.clear();
    values.set("icvcode", Value(code));
    values.set("icvstatus", Value(history));
    return true;
}

}  // namespace

// Looks for the answer file, pausing between looks, until it appears or the user ends the wait.
// With `checks` 3 it looks three times with two pauses and then asks. `note` may be empty; when
// set, it receives the one history line that tells how an unanswered wait ended, and nothing when
// an answer came.
IcvWait waitForIcvAnswer(Session& session, const fs::path& request, const fs::path& answer,
                         int64_t checks, const std::function<void(std::string_view)>& note) {
    platform::Ui& ui = session.ui();
    platform::WaitNotice notice(ui, "Processing Credit Card, please wait...");
    std::error_code ec;
    int64_t count = 0;
    for (;;) {
        if (fs::exists(answer, ec)) {
            return IcvWait::Answered;
        }
        if (++count < checks) {
            std::this_thread::sleep_for(kAnswerCheckPause);
            continue;
        }
        notice.clear();
        if (ui.yesno("No response from ICVERIFY.  Try again?")) {
            count = 0;
            notice.show("Processing Credit Card, please wait...");
            continue;
        }
        // The removal itself decides whether cancelling is still possible. It returns true only
        // when the request was still there and is now gone, so ICVerify can no longer pick it up.
        // A false result is treated as a request already taken, which must not be reported as
        // cancelled.
        if (fs::remove(request, ec)) {
            if (note) {
                note(kNoResponse);
            }
            return IcvWait::GaveUp;
        }
        ui.message(
            "Too late.  ICVERIFY is already processing. You cannot cancel this ICVERIFY "
            "process. ");
        // The answer may have arrived while the message stood open, so it is looked for again
        // before abort is offered. Aborting takes two replies: no to waiting on, then yes to the
        // warning. Any other path goes back to the loop, which finds an answer that is there.
        if (!fs::exists(answer, ec) &&
            !ui.yesno("ICVERIFY has not finished processing yet.  Continue waiting?") &&
            ui.yesno("It appears that ICVERIFY is still processing your request.  Aborting now "
                     "may lose the credit card approval information if ICVERIFY is still "
                     "processing.  Abort anyway?")) {
            if (note) {
                note(kAborted);
            }
            return IcvWait::Aborted;
        }
        notice.show("Processing Credit Card, please wait...");
    }
}

// Keeps a copy of the answer with long digit runs masked and removes the original. The copy is
// committed first, so a failure before that leaves the answer in place, where a later run for the
// same payment finds it as a leftover.
bool fileIcvAnswer(Session& session, const IcvAnswerFile& read, const fs::path& answer,
                   const fs::path& filed) {
    try {
        std::error_code ec;
        fs::create_directories(filed.parent_path(), ec);
        platform::AtomicFile file(filed);
        file.write(maskCardDigits(read.text));
        file.commit(true);
        fs::remove(answer, ec);
        return true;
    } catch (const std::exception& error) {
        session.ui().message("The ICVerify answer file could not be filed: " +
                             std::string(error.what()));
        return false;
    }
}

// A refund wins over the settlement flags, and `forceSettlement` counts only when settling: refund
// with settle gives "C3", settle with force gives "C5", settle alone "C1", and force without
// settle still gives "C4".
std::string icvTransactionCode(bool refund, bool settle, bool forceSettlement) {
    if (refund) {
        return "C3";
    }
    if (settle) {
        return forceSettlement ? "C5" : "C1";
    }
    return "C4";
}

// Builds the request as quoted values joined by commas. The first six are the same for every code:
// code, clerk between tildes, reference, card digits, expiry and amount. `answerAmount` and the
// reference check rely on these positions in the answer's first line, so new values belong at the
// end. What follows depends on the code: approval and two blanks for C5, two blanks for C3,
// otherwise zip and address.
std::string icvRequestLine(const IcvRequestFields& f) {
    std::vector<std::string> values = {
        f.code,
        "~" + f.clerk + "~",
        f.reference,
        (f.forceDuplicate ? "F" : "") + f.cardDigits,
        f.exp.size() >= 5 ? f.exp.substr(3, 2) + f.exp.substr(0, 2) : std::string(),
    };
    // For C3 and C5 the amount goes out without its sign, so a refund held as -25.50 is sent as a
    // positive amount; the code alone tells the direction.
    const bool absolute = f.code == "C3" || f.code == "C5";
    const Decimal amount = absolute ? f.amount.abs() : f.amount;
    values.push_back(amount.toString(2));
    if (f.code == "C5") {
        values.insert(values.end(), {platform::alltrim(f.approval), "", ""});
    } else if (f.code == "C3") {
        values.insert(values.end(), {"", ""});
    } else if (f.wholeAddress) {
        values.push_back(platform::rtrim(f.zip));
        values.push_back(platform::upper(platform::alltrim(f.address)));
    } else {
        // The short form cuts the zip to five characters, "12345-6789" to "12345", and the address
        // to 23. Shorter texts pass through uncut.
        values.push_back(f.zip.substr(0, 5));
        values.push_back(platform::upper(f.address.substr(0, 23)));
    }
    std::string line;
    for (const std::string& value : values) {
        if (!line.empty()) {
            line += ',';
        }
        line += '"';
        for (char c : value) {
            // Double quotes and control characters are dropped, because a quote or line break
            // inside a value would end it early and shift the values after it.
            if (c != '"' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
                line += c;
            }
        }
        line += '"';
    }
    return line;
}

// Counts pairs of double quotes from 1 and ignores what stands between them, so commas inside a
// value do no harm. From "C1","~A~","12" the third is 12. An empty pair gives an empty text, while
// a missing or unclosed pair gives nullopt; callers depend on that difference.
std::optional<std::string> quotedField(std::string_view line, int n) {
    size_t at = 0;
    for (int pair = 1;; ++pair) {
        const size_t open = line.find('"', at);
        if (open == std::string_view::npos) {
            return std::nullopt;
        }
        const size_t close = line.find('"', open + 1);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        if (pair == n) {
            return std::string(line.substr(open + 1, close - open - 1));
        }
        at = close + 1;
    }
}

// Takes the sixth value of the answer's first line by counting commas, so the values before it
// must hold none of their own. Fewer than five commas, or a text that is no number, gives zero.
Decimal answerAmount(std::string_view line) {
    std::vector<size_t> commas;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ',') {
            commas.push_back(i);
        }
    }
    if (commas.size() < 5) {
        return Decimal(0);
    }
    // Two past the fifth comma skips the opening quote. In
    // "C1","~A~","12","X12","2705","10.00","1" the fifth comma is at 28 and the sixth at 36, so
    // five characters from 30 are taken: 10.00.
    const size_t from = commas[4] + 2;
    std::string text;
    if (commas.size() >= 6) {
        // Guards the unsigned subtraction below, which would wrap to a huge length if the sixth
        // comma came too soon.
        if (commas[5] > from) {
            text = std::string(line.substr(from, commas[5] - 1 - from));
        }
    } else {
        // With no sixth comma the amount ends the line, so trailing blanks are trimmed and the
        // last character, the closing quote, is left off.
        const std::string trimmed = platform::alltrim(line);
        if (trimmed.size() > from + 1) {
            text = trimmed.substr(from, trimmed.size() - 1 - from);
        }
    }
    return Decimal::parse(platform::alltrim(text)).value_or(Decimal(0));
}

// Reads the whole answer and splits off its first two lines. On failure it returns nullopt with
// the reason in `error`. `runIcvExchange` compares that reason with "Cannot open answer file!"
// word for word to choose its message, so the two texts must change together.
std::optional<IcvAnswerFile> readIcvAnswer(const fs::path& file, std::string& error) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        error = "Cannot open answer file!";
        return std::nullopt;
    }
    // The size is checked before reading, so a wrong or runaway file is not loaded into memory.
    if (size > kLargestAnswer) {
        error = "it holds " + std::to_string(size) + " bytes, more than an answer can";
        return std::nullopt;
    }
    IcvAnswerFile read;
    read.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (platform::hasControlBytes(read.text)) {
        error = "it holds bytes that are no text";
        return std::nullopt;
    }
    read.empty = platform::alltrim(read.text).empty();
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < read.text.size(); ++i) {
        const char c = read.text[i];
        if (c == '\r' || c == '\n') {
            // Unlike `historyLines`, this keeps blank lines, because the result is expected on the
            // second line by position. A "\r\n" pair counts as one break; without that, the second
            // line would come out empty.
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < read.text.size() && read.text[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += c;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    read.line1 = lines.size() > 0 ? lines[0] : std::string();
    read.line2 = lines.size() > 1 ? lines[1] : std::string();
    return read;
}

// Masks only runs of 12 or more digits, so payment numbers, expiry values and amounts of ordinary
// length stay readable in filed answers and messages while a card number does not.
std::string maskCardDigits(std::string_view text) {
    std::string masked;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] < '0' || text[i] > '9') {
            masked += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            ++end;
        }
        const std::string_view run = text.substr(i, end - i);
        masked += run.size() >= 12 ? platform::maskCardNumber(run) : std::string(run);
        i = end;
    }
    return masked;
}

// Shows a message and returns false when the text is empty or could change the path it is put
// into. `setting` names the source of the text for the user. The text is masked in the message in
// case a card number was typed into the setting.
bool safeFileNamePart(Session& session, std::string_view text, std::string_view setting) {
    bool bad = text.empty() || text.find("..") != std::string_view::npos;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        bad = bad || c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7f;
    }
    if (bad) {
        session.ui().message(std::string(setting) + " \"" + maskCardDigits(text) +
                             "\" cannot be part of a file name: it may not be empty or hold "
                             "\"/\", \"\\\", \":\", \"..\" or control characters.  Correct it "
                             "on the setup screen.");
    }
    return !bad;
}

// Takes a record lock that stands for the exchange name and key, with no row behind it. A lock
// that cannot be had does not throw; the caller must ask `held()`.
ExchangeLock::ExchangeLock(Session& session, std::string_view exchange, std::string_view key)
    : m_session(session) {
    platform::Database& workstation = session.store().workstation();
    const platform::TableSchema& localCfg = session.store().registry().get("local_cfg");
    // Without a lock backend there is nothing to lock against, so the exchange counts as held.
    if (workstation.lockBackend() == nullptr) {
        m_held = true;
        return;
    }
    m_table = platform::LockTable{workstation.lockBackend(),
                                  workstation.lockKey(workstation.physicalName(localCfg)),
                                  "card exchange"};
    // A range of record numbers no `local_cfg` row reaches, one number per exchange name.
    uint32_t hash = 2166136261U;
    for (char c : std::string(exchange) + ":" + std::string(key)) {
        // An FNV-1a hash of a text such as "icverify:001"; the unsigned product wraps by design.
        // Every session must compute the same number, so the formula has to stay the same wherever
        // the lock is shared.
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    }
    // The result lies between 1,500,000,000 and 1,999,999,999, which still fits a signed 32-bit
    // number. Two names that hash alike would only wait for each other.
    m_recno = 1'500'000'000 + static_cast<int64_t>(hash % 500'000'000U);
    m_held = session.locks().lockRecord(m_table, m_recno, platform::LockRetry{1});
    if (!m_held) {
        // Zero tells the destructor that there is nothing to unlock, so another session's lock is
        // left alone.
        m_recno = 0;
    }
}

ExchangeLock::~ExchangeLock() {
    if (m_recno != 0) {
        m_session.locks().unlockRecord(m_table, m_recno);
    }
}

// Returns true when an answer was filed or the user withdrew the request in time, false when the
// exchange was refused or broke off. True does not mean approved: the caller must read `approval`,
// which is "NO RESPONSE" after a withdrawal and blank when the answer held no result.
bool runIcvExchange(PaymentValues& values, IcvScreen screen) {
    Session& session = values.session();
    platform::Ui& ui = session.ui();
    std::optional<IcvSetup> setup = readSetup(values, screen);
    if (!setup) {
        return false;
    }
    const int64_t paynum = values.whole("paynum");
    const std::string number = std::to_string(paynum);
    const std::string reference =
        screen == IcvScreen::Standard ? number : "Payment Number " + number;
    std::string clerk = setup->clerk;
    // The other clerk goes only into the request line. The filed name keeps the configured clerk,
    // the one `readSetup` checked for use in a file name.
    if (screen == IcvScreen::Standard && session.startup.versioncode == 82 &&
        !values.text("icv_setcde").empty()) {
        clerk = platform::alltrim(values.text("icv_setcde"));
    }

    // Held until the function returns, through the wait and the filing, since all sessions of a
    // station use the same two file names.
    ExchangeLock lock(session, "icverify", setup->station);
    if (!lock.held()) {
        ui.message("Another session of this workstation is exchanging with ICVERIFY on station " +
                   setup->station + ".  Wait until it is done, then process again.");
        return false;
    }
    const fs::path request = setup->local / ("icver" + setup->station + ".req");
    const fs::path answer = setup->local / ("icver" + setup->station + ".ans");
    const std::string answerName = core::joinFolder(setup->folder, answer.filename().string());
    std::error_code ec;
    // Blanked before anything can fail, so an approval from an earlier exchange cannot be taken
    // for the outcome of this one.
    values.set("approval", Value(""));
    // A request still lying there may yet be charged, so it is neither overwritten nor removed
    // here.
    if (fs::exists(request, ec)) {
        ui.message("A request of this work station is still waiting for ICVERIFY: " +
                   core::joinFolder(setup->folder, request.filename().string()) +
                   "  Wait until ICVERIFY has taken it (or remove it) before processing again.");
        return false;
    }
    bool leftover = false;
    std::string code = values.text("icvcode");
    if (fs::exists(answer, ec)) {
        std::string error;
        std::optional<IcvAnswerFile> waiting = readIcvAnswer(answer, error);
        // The third value of the first line is the reference the request carried. Only an answer
        // for this very payment is taken over; an unreadable one, or one for another payment,
        // stops the run.
        leftover = waiting && quotedField(waiting->line1, 3) == reference;
        if (leftover) {
            ui.message(
                "An ICVERIFY answer for this payment was left by an earlier request.  It "
                "is read now; no new request is sent.");
            // The answer tells what was sent: a sale or forced sale settles, whatever the
            // boxes say now.
            code = quotedField(waiting->line1, 1).value_or(code);
            if (code == "C1" || code == "C5") {
                values.set("settlecc", Value(true));
            } else if (code == "C4") {
                values.set("settlecc", Value(false));
            }
        } else {
            ui.messbig(
                " Warning!  There is a ICVERIFY ANSWER file (.ans) for this work station that has "
                "not been processed.  The order(s) that the answer file was created for may not "
                "be marked as processed. ");
            ui.messbig(
                " You need to clean up that file before running another batch. The file is: "
                "\r\r" +
                answerName);
            return false;
        }
    }

    // Read only now because a leftover answer may just have changed the flag. A C3 answer leaves
    // it as it was.
    const bool settle = values.flag("settlecc");
    if (!leftover) {
        std::string history = storedHistory(session, paynum);
        // Pending lines come after the stored ones, as they are newer, so an ending not yet stored
        // still closes the last request.
        history += "\r" + paymentsState(session).visit.pendingHistory;
        if (lastRequestUnanswered(history) &&
            !ui.yesno("The last ICVERIFY request of this payment has no answer recorded, so the "
                      "card may have been charged already.  Check ICVERIFY before charging it "
                      "again.  Send a new request anyway?",
                      false)) {
            return false;
        }
        const std::string refundType =
            values.has("vc_odr_type") ? values.text("vc_odr_type") : values.text("ordertype");
        code = icvTransactionCode(refundType == "R", settle, values.flag("forcesettl"));
        IcvRequestFields fields{
            .code = code,
            .clerk = clerk,
            .reference = reference,
            .cardDigits = core::digitsOf(values.text("cardnum")),
            .forceDuplicate = values.flag("forcedup"),
            .exp = values.text("exp"),
            .amount = values.number("cctotalchg"),
            .zip = values.text("zipcode"),
            .address = values.text("addr"),
            .approval = values.text("payapprov"),
        };
        // The file is written here but committed only after the payment's row is stored. A folder
        // that cannot be written therefore shows up before the history claims that a request was
        // made.
        std::optional<platform::AtomicFile> file;
        try {
            file.emplace(request);
            file->write(icvRequestLine(fields));
        } catch (const std::exception&) {
            ui.message(
                "Cannot create request file!   Check disk space, WRITE permissions, and the "
                "CFG.DBF ICVERIFY dir setting.");
            return false;
        }
        paymentsState(session).visit.requestCode = code;
        addPendingHistory(session, kRequestCreated);
        // Stored before ICVerify can take the request: a session that dies while ICVerify
        // charges the card leaves the payment saying a request went out.
        if (!markRequestSent(values, code)) {
            return false;
        }
        try {
            file->commit(true);
        } catch (const std::exception&) {
            ui.message(
                "Cannot create request file!   Check disk space, WRITE permissions, and the "
                "CFG.DBF ICVERIFY dir setting.");
            return false;
        }
        const IcvWait waited = waitForIcvAnswer(
            session, request, answer, setup->checks,
            [&session](std::string_view line) { addPendingHistory(session, line); });
        // Only a withdrawn request ends here, with no answer to read or file. An aborted wait goes
        // on to the read below: an answer that has arrived meanwhile is used, and otherwise the
        // missing file is reported and false returned.
        if (waited == IcvWait::GaveUp) {
            values.set("approval", Value("NO RESPONSE"));
            return true;
        }
    } else {
        // The later steps see the code of the request that was really sent, as the leftover answer
        // tells it.
        paymentsState(session).visit.requestCode = code;
    }

    std::string error;
    std::optional<IcvAnswerFile> read = readIcvAnswer(answer, error);
    if (!read) {
        ui.message(error == "Cannot open answer file!"
                       ? error
                       : "The ICVERIFY answer file " + answerName + " cannot be read: " + error +
                             ".  It is left where it is; nothing was recorded.");
        return false;
    }
    const std::optional<std::string> named = quotedField(read->line1, 3);
    // Guards against recording another payment's result here. An empty answer, or one whose first
    // line has no third value, passes and is handled below.
    if (!read->empty && named && *named != reference) {
        ui.message("The ICVERIFY answer file " + answerName + " answers payment " +
                   maskCardDigits(*named) + ", not this one (" + reference +
                   ").  It is left where it is; nothing was recorded.");
        return false;
    }
    // Only a result on the second line sets the approval and adds the "processed" line. After an
    // empty or broken answer the history still shows an open request, so the next attempt warns
    // before charging again.
    if (read->empty) {
        ui.message("Answer file is empty!");
    } else if (std::optional<std::string> field = quotedField(read->line2, 3)) {
        if (settle) {
            values.set("paysettlap", Value(*field));
            paymentsState(session).visit.settledAmount = answerAmount(read->line1);
        }
        values.set("approval", Value(*field));
        paymentsState(session).visit.authorizationCode = *field;
        addPendingHistory(session, kAnswerProcessed);
    } else if (std::count(read->line2.begin(), read->line2.end(), '"') % 2 == 1) {
        ui.message("The result in the ICVERIFY answer file " + answerName +
                   " is not closed by a double quote.");
    }

    const platform::DateTime now = session.clock().now();
    // Payment 123, clerk AB, 14:05:09 on station 001 gives "PN123_AB_140509.001".
    const std::string filedName = "PN" + number + "_" + setup->clerk + "_" +
                                  threeDigits(now.hour()) + threeDigits(now.minute()) +
                                  threeDigits(now.second()) + "." + setup->station;
    const fs::path filed = screen == IcvScreen::Standard ? setup->local / "processed" / filedName
                                                         : setup->local / filedName;
    if (!fileIcvAnswer(session, *read, answer, filed)) {
        return false;
    }
    blankCvvAfterAnswer(values);
    return true;
}

// Puts the order on hold in two places: the screen's order first, then the stored row. If the row
// is missing or busy, the screen still carries the hold.
void holdForUnknownCode(PaymentValues& values, std::string_view code) {
    Session& session = values.session();
    const std::string codeText(code);
    session.ui().message(
        "Warning!  The code returned by Icverify from your processor is unknown.  Please Call "
        "Corvelle Support.  Code: " +
        codeText);
    const std::string line = "\r\r" + historyStamp(session) +
                             "  Warning!  The code returned by Icverify from your processor is "
                             "unknown.  Cal Corvelle Support.  Code: " +
                             codeText;
    order_entry::OrderState& order = values.order();
    const int64_t ordernum = order.whole("ordernum");
    order.set("pending", Value(true));
    order.set("holdreason", Value("ICVERIFY response code unknown. "));
    order.set("odrstatus", Value(platform::textOf(order.get("odrstatus")) + line));
    ApartTable orders(session, "orders", "ordernum");
    if (!orders || !orders.find(ordernum)) {
        return;
    }
    // The line is added to the row's own status text and not copied from the screen, so neither
    // text overwrites the other.
    const std::string stored = platform::textOf(orders->get("odrstatus")) + line;
    (void)core::writeOrSayBusy(
        session, "The order is in use by another user; its hold is kept on the screen.", [&] {
            platform::Transaction transaction(orders->database().connection());
            orders->replace({{"pending", Value(true)},
                             {"holdreason", Value("ICVERIFY response code unknown. ")},
                             {"odrstatus", Value(stored)}});
            transaction.commit();
        });
}

// Clears the card security code wherever this exchange may have left it: the payment's values, the
// order on screen, the order work table and the stored rows. Fields a screen does not have are
// skipped.
void blankCvvAfterAnswer(PaymentValues& values) {
    Session& session = values.session();
    SelectionKeeper keeper(session);
    const int64_t paynum = values.whole("paynum");
    for (const char* field : {"cvv2", "paycvv2"}) {
        if (values.has(field)) {
            values.set(field, Value(""));
        }
    }
    if (values.has("paycvv2_enc")) {
        values.set("paycvv2_enc", Value(""));
    }
    const std::vector<std::pair<std::string, Value>> blankOrder = {{"cvv2", Value("")},
                                                                   {"cvv2_enc", Value("")}};
    if (values.order().has("cvv2")) {
        values.order().set("cvv2", Value(""));
        if (values.order().has("cvv2_enc")) {
            values.order().set("cvv2_enc", Value(""));
        }
    }
    Table& work = order_entry::orderWorkTable(session, order_entry::kOrdersWorkTable);
    for (work.goTop(); !work.eof(); work.skip()) {
        // Several orders can share one payment, so rows match by payment number; the current order
        // also matches by its own number, in case its row does not carry the payment yet.
        if (platform::integerOf(work.get("paynum")) == paynum ||
            platform::integerOf(work.get("ordernum")) == values.order().whole("ordernum")) {
            work.replace(blankOrder);
        }
    }
    ApartTable payments(session, "payments", "paynum");
    ApartTable orders(session, "orders", "paynum");
    // Without a payment number the stored rows stay untouched; a search for 0 could hit orders
    // that have no payment.
    if (!payments || !orders || paynum <= 0) {
        return;
    }
    const int64_t ordernum = values.order().whole("ordernum");
    (void)core::writeOrSayBusy(
        session, "The payment is in use by another user; its security code is blanked later.", [&] {
            // One transaction covers the payment and its orders, so the code is not blanked in one
            // and left in the other.
            platform::Transaction transaction(payments->database().connection());
            if (payments.find(paynum)) {
                payments->replace({{"paycvv2", Value("")}, {"paycvv2_enc", Value("")}});
            }
            // Relies on the table being in `paynum` order, where the payment's orders stand
            // together; the walk ends at the first row of another payment.
            for (bool found = orders.find(paynum);
                 found && !orders->eof() && platform::integerOf(orders->get("paynum")) == paynum;
                 orders->skip()) {
                orders->replace(blankOrder);
            }
            // The order is switched only after that walk, which needs the `paynum` order to step
            // through. The current order is then found by its own number even if its row is not
            // linked to the payment.
            if (orders->setOrder("ordernum") && orders.find(ordernum)) {
                orders->replace(blankOrder);
            }
            transaction.commit();
        });
}

}  // namespace quorvane::payments
