/*
 * Charges a customer's card for an account payment by exchanging request and answer files with a
 * card program, and settles charges that an earlier run left unfinished. process_with_icverify
 * checks the setup, locks the station, stores a pending note, publishes the request, waits, and
 * hands back the approval text without posting it. decideAccountCharge turns such a text into a
 * decision to post or not. The note on disk links one run to the next: while it exists,
 * settleLeftover looks for the answer to that charge before a new request may go out. The note
 * must therefore be written before the request is committed.
 */
#include "receivables/account_card_charge.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "config/settings.h"
#include "core/account_postings.h"
#include "core/field_input.h"
#include "core/folders.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "payments/icverify_exchange.h"
#include "payments/payment_helpers.h"
#include "platform/crash_point.h"
#include "platform/files/atomic_file.h"
#include "platform/store/store.h"
#include "platform/store/transaction.h"
#include "receivables/account_transactions.h"

namespace quorvane::receivables {

namespace {

namespace fs = std::filesystem;
using core::Session;
using platform::Decimal;
using platform::Value;

// Opens a settings table only when the session has no work area of that name, so a table that is
// already open is left as it stands.
void settingsOpen(Session& session, std::string_view name, std::string_view folder) {
    if (session.area(name) == nullptr) {
        core::OPENTABLE(session, name, folder);
    }
}

// Pads to two digits, so 7 becomes "07" and the time in a filed answer's name keeps a fixed width.
std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

/// The settings of one account charge.
struct ChargeSetup {
    std::string folder;  // as stored, trimmed
    // Left empty by readChargeSetup; process_with_icverify fills it before any file is touched.
    // File access goes through this path, while `folder` serves the messages.
    fs::path local;
    std::string clerk;
    int64_t checks = 0;
    bool verifyAddress = false;
};

// Folder, clerk and a check count above zero are all required; if one is missing the user gets a
// single message and the result is nullopt. An empty count is read as 0 and so refused as well.
std::optional<ChargeSetup> readChargeSetup(Session& session) {
    settingsOpen(session, "datacfg", session.dataSet.datadir);
    settingsOpen(session, "cfg", session.dataSet.originaldir);
    ChargeSetup setup;
    setup.folder = platform::alltrim(config::rowText(session, "datacfg", "icverdir"));
    setup.clerk = platform::alltrim(config::rowText(session, "datacfg", "icvclerk"));
    const Value checks = config::rowValue(session, "cfg", "icvertmout");
    setup.checks = checks.isEmpty() ? 0 : platform::integerOf(checks);
    if (setup.folder.empty() || setup.checks <= 0 || setup.clerk.empty()) {
        session.ui().message(std::string(kIcvNotConfiguredText));
        return std::nullopt;
    }
    return setup;
}

/// The parts of an answer file kept under AP<transnum>_<clerk>_<hhmmss>.NNN.
fs::path filedAnswerName(Session& session, const fs::path& local, int64_t transnum,
                         std::string_view clerk, std::string_view station) {
    // Transaction 1234 of clerk AB on station 012 at 09:05:07 gives AP1234_AB_090507.012.
    // filedAnswerOf relies on the "AP1234_" start and the station ending, so both functions must
    // change together.
    const platform::DateTime now = session.clock().now();
    return local / ("AP" + std::to_string(transnum) + "_" + std::string(clerk) + "_" +
                    twoDigits(now.hour()) + twoDigits(now.minute()) + twoDigits(now.second()) +
                    "." + std::string(station));
}

/// Reads an answer and files it (masked, owner-only) under its kept name: the approval, or
/// nullopt after the message when it cannot be read (the answer then stays).
std::optional<std::string> readAndFileAnswer(Session& session, const fs::path& answer,
                                             const fs::path& filed, std::string_view reference,
                                             const std::string& shownName) {
    std::string error;
    std::optional<payments::IcvAnswerFile> read = payments::readIcvAnswer(answer, error);
    if (!read) {
        // The error text itself selects the message: a file that cannot be opened is reported as
        // is, any other error is wrapped with the file's name and the news that nothing was
        // posted.
        session.ui().message(error == "Cannot open answer file!"
                                 ? error
                                 : "The ICVERIFY answer file " + shownName + " cannot be read: " +
                                       error + ".  It is left where it is; nothing was posted.");
        return std::nullopt;
    }
    std::string approval;
    // An empty answer is still filed and returns an empty string, not nullopt. Callers can thus
    // tell "answered without approval" from "no usable answer".
    if (read->empty) {
        session.ui().message("Answer file is empty!");
    } else {
        // Field 3 of the first line repeats the reference that was sent. A different one belongs
        // to another charge and is refused before anything is moved; an answer without that field
        // is accepted here. The foreign reference is masked because it is shown on screen.
        const std::optional<std::string> named = payments::quotedField(read->line1, 3);
        if (named && *named != reference) {
            session.ui().message("The ICVERIFY answer file " + shownName + " answers " +
                                 payments::maskCardDigits(*named) + ", not this charge (" +
                                 std::string(reference) +
                                 ").  It is left where it is; nothing was posted.");
            return std::nullopt;
        }
        approval = payments::quotedField(read->line2, 3).value_or("");
    }
    // Clears a file already kept under the same name; a missing one is no error, so the result is
    // ignored.
    std::error_code ec;
    fs::remove(filed, ec);
    // When filing fails the approval is withheld, so the caller does not act on an answer that has
    // no kept copy.
    if (!payments::fileIcvAnswer(session, *read, answer, filed)) {
        return std::nullopt;
    }
    return approval;
}

/// The first filed answer of a transaction (AP<transnum>_*), when one is there.
std::optional<fs::path> filedAnswerOf(const fs::path& local, int64_t transnum,
                                      std::string_view station) {
    // The underscore after the number keeps transaction 12 from matching the files of 123: "AP12_"
    // is not the start of "AP123_...".
    const std::string head = "AP" + std::to_string(transnum) + "_";
    const std::string tail = "." + std::string(station);
    // A folder that cannot be opened yields an empty iteration and so counts as having no filed
    // answer. Directory order is unspecified, so with several matches any of them may be returned.
    std::error_code ec;
    for (const fs::directory_entry& file : fs::directory_iterator(local, ec)) {
        const std::string name = file.path().filename().string();
        if (name.starts_with(head) && name.ends_with(tail)) {
            return file.path();
        }
    }
    return std::nullopt;
}

/// Posts the answer of a charge left by an earlier run, once. True when the station is free
/// of it (posted, declined, or already posted); false when this exchange must stop.
bool settleLeftover(Session& session, const ChargeSetup& setup, const std::string& station,
                    const PendingCharge& pending) {
    // The evidence is tried in a fixed order: transaction already posted, answer waiting, answer
    // already filed, request still waiting, nothing at all. Each later case is meaningful only
    // because the earlier ones were ruled out.
    platform::Ui& ui = session.ui();
    const fs::path request = setup.local / ("icver" + station + ".req");
    const fs::path answer = setup.local / ("icver" + station + ".ans");
    const std::string reference = accountChargeReference(pending.transnum);
    std::error_code ec;
    // The charge was posted but its note remained, so only the note has to go and the caller may
    // continue with the new charge.
    if (core::accountTransactionExists(session, pending.transnum)) {
        clearPendingCharge(session, station);
        return true;
    }
    std::optional<std::string> approval;
    bool answered = false;
    if (fs::exists(answer, ec)) {
        std::string error;
        const std::optional<payments::IcvAnswerFile> waiting =
            payments::readIcvAnswer(answer, error);
        // An answer without a readable reference compares unequal too, so it also takes this way
        // out. The note is kept, and the caller then stops because the answer file exists.
        if (!waiting || payments::quotedField(waiting->line1, 3) != reference) {
            return true;  // another request's answer: the ordinary leftover check refuses it
        }
        answered = true;
        approval = readAndFileAnswer(
            session, answer,
            filedAnswerName(session, setup.local, pending.transnum, setup.clerk, station),
            reference, core::joinFolder(setup.folder, answer.filename().string()));
    } else if (std::optional<fs::path> filed =
                   filedAnswerOf(setup.local, pending.transnum, station)) {
        // The answer was filed by a run that ended before the posting. It is read from its kept
        // copy; if that fails, `approval` stays unset and the note is kept.
        answered = true;
        std::string error;
        if (std::optional<payments::IcvAnswerFile> read = payments::readIcvAnswer(*filed, error)) {
            approval = payments::quotedField(read->line2, 3).value_or("");
        }
    } else if (fs::exists(request, ec)) {
        // The card program may still take this request, so the note must stay for the answer to
        // come.
        ui.message("The ICVERIFY request of account transaction " +
                   std::to_string(pending.transnum) +
                   " is still waiting for ICVERIFY.  Wait until ICVERIFY has answered it, then "
                   "process again.");
        return false;
    }
    if (!answered) {
        // With no request, no answer and no filed copy, the outcome is unknown. The user is warned
        // and the note is dropped, so the next attempt is not stopped by it again.
        ui.message("ICVERIFY never answered account transaction " +
                   std::to_string(pending.transnum) + " of customer " +
                   std::to_string(pending.custnum) + " for $" + pending.amount.toString(2) +
                   ".  Check in ICVERIFY whether the card was charged before charging it again.");
        clearPendingCharge(session, station);
        return false;
    }
    // An answer exists but could not be read or filed. The note stays so that a later run can try
    // again.
    if (!approval) {
        return false;
    }
    ui.message("An ICVERIFY answer of account transaction " + std::to_string(pending.transnum) +
               " was left by an earlier charge.  It is read now; no new request is sent.");
    const ChargeDecision decision = decideAccountCharge(session, *approval);
    if (decision.post) {
        // The posting is built from the note, not from the entry now on screen, so it carries the
        // customer, amount, date, time and sales id of the original charge.
        const core::AccountPosting posting{
            .transnum = pending.transnum,
            .custnum = pending.custnum,
            .credit = true,
            .amount = pending.amount,
            .fields = {{"transdate", Value(pending.transdate)},
                       {"transtime", Value(pending.transtime)},
                       {"sales_id", Value(pending.salesId)},
                       {"source", Value("R")},
                       {"approval", Value(decision.approval)}},
        };
        // When the customer stays busy the note is kept. The answer has been filed by now, so the
        // next run finds it through filedAnswerOf and tries the posting again.
        if (!core::writeOrSayBusy(
                session, "The customer is in use by another user; the charge is posted later.",
                [&] {
                    platform::Transaction transaction(
                        session.store().dataSet(core::dataSetCode(session))->connection());
                    // The existence test is repeated inside the transaction because another
                    // session may have posted since the test at the top. The commit is reached
                    // only when the posting reports Posted.
                    if (!core::accountTransactionExists(session, pending.transnum) &&
                        core::postAccountTransaction(session, posting) ==
                            core::PostingOutcome::Posted) {
                        transaction.commit();
                    }
                })) {
            return false;
        }
        ui.messblue("Account transaction " + std::to_string(pending.transnum) + " credited by $" +
                    pending.amount.toString(2) + ".");
    }
    // Declined charges arrive here as well and need no note any more. The result is false even
    // after a posting, so the caller ends without sending the new request.
    clearPendingCharge(session, station);
    return false;
}

// A failure to create the folder is ignored here; a failure of the file itself is left to the
// caller, which catches exceptions and withholds the request.
void writePendingCharge(Session& session, std::string_view station, const PendingCharge& note) {
    const fs::path file = pendingChargeFile(session, station);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    platform::AtomicFile out(file);
    // One key=value pair per line, under the keys readPendingCharge looks up. A key renamed on one
    // side only would be lost on the other.
    out.write("transnum=" + std::to_string(note.transnum) +
              "\ncustnum=" + std::to_string(note.custnum) + "\namount=" + note.amount.toString(2) +
              "\ntransdate=" + note.transdate.toDtos() + "\ntranstime=" + note.transtime +
              "\nsales_id=" + note.salesId + "\n");
    out.commit(true);
}

}  // namespace

// The same text goes into the request and is compared with the answer, for example "Payment Number
// 1234". If the wording changes, answers to requests already sent no longer match.
std::string accountChargeReference(int64_t transnum) {
    return "Payment Number " + std::to_string(transnum);
}

std::string accountChargeRequest(std::string_view clerk, int64_t transnum,
                                 std::string_view cardNumber, std::string_view expires,
                                 const Decimal& amount, std::string_view zipcode,
                                 std::string_view address) {
    // The clerk is trimmed and the card number reduced to its digits here, so callers may pass
    // both as entered. The amount is passed on with its sign; process_with_icverify supplies the
    // absolute value.
    return payments::icvRequestLine(payments::IcvRequestFields{
        .code = "C1",
        .clerk = platform::alltrim(clerk),
        .reference = accountChargeReference(transnum),
        .cardDigits = core::digitsOf(cardNumber),
        .exp = std::string(expires),
        .amount = amount,
        .zip = std::string(zipcode),
        .address = std::string(address),
        .wholeAddress = true,
    });
}

// X and Y count as a full match and give an empty text. Any letter not listed gets the general
// mismatch text, so every other letter yields a reason to show.
std::string accountAvsReason(char letter) {
    switch (letter) {
        case 'X':
        case 'Y':
            return {};
        case 'A':
            return "Zip code does not match account information.";
        case 'E':
            return "Address verification not allowed for this transaction.";
        case 'N':
            return "Neither address or zip code match account information";
        case 'U':
            return "Address information is unavailable.";
        case 'Z':
        case 'W':
            return "Street address does not match account information.";
        default:
            return "Neither address or zip code matched account information.";
    }
}

ChargeDecision decideAccountCharge(Session& session, std::string_view approval) {
    // Keeps the caller's table selection from being disturbed by the settings table opened below.
    const payments::SelectionKeeper keeper(session);
    settingsOpen(session, "datacfg", session.dataSet.datadir);
    const bool verify = config::rowLogical(session, "datacfg", "verify_adr");
    platform::Ui& ui = session.ui();
    ChargeDecision decision;
    // This test must come first, because front() further down needs at least one character.
    // Nothing is posted and no message is shown here.
    if (approval.empty()) {
        return decision;
    }
    // This is the text process_with_icverify stores when it gives up waiting. It is a marker and
    // not an answer, so it is tested before the first letter is interpreted.
    if (approval == kNoIcvResponseText) {
        ui.message(std::string(kUnableWithIcvText));
        return decision;
    }
    const char letter = payments::avsLetter(approval);
    // The first character decides: "Y" or "y" is approved, anything else is shown as declined with
    // its authorization text.
    if (std::toupper(static_cast<unsigned char>(approval.front())) != 'Y') {
        ui.message(std::string(kDeclinedText) + payments::authorizationOf(approval, verify));
        return decision;
    }
    decision.post = true;
    decision.approval = payments::authorizationOf(approval, verify);
    // An address mismatch does not undo the approval: `post` is already true, and the user gets a
    // warning in place of the plain notice. Without verify_adr the letter is ignored.
    if (verify && letter != 'X' && letter != 'Y') {
        ui.message(std::string(kAvsWarningText) + "\r" + accountAvsReason(letter));
    } else {
        ui.messblue(std::string(kChargedText));
    }
    return decision;
}

// One note per station, so station 012 uses icverify_account_012.pending. A second note for the
// same station would replace the first, which is why leftovers are settled before a new one is
// written.
fs::path pendingChargeFile(Session& session, std::string_view station) {
    return session.store().config().workstation /
           ("icverify_account_" + std::string(station) + ".pending");
}

std::optional<PendingCharge> readPendingCharge(Session& session, std::string_view station) {
    std::ifstream in(pendingChargeFile(session, station), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(in, line);) {
        // Splits at the first equals sign, so "sales_id=A=B" keeps "A=B" as its value. Lines
        // without the sign are skipped.
        const size_t eq = line.find('=');
        if (eq != std::string::npos) {
            values[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    PendingCharge note;
    const std::optional<Decimal> transnum = Decimal::parse(values["transnum"]);
    const std::optional<Decimal> custnum = Decimal::parse(values["custnum"]);
    const std::optional<Decimal> amount = Decimal::parse(values["amount"]);
    // A note without its three numbers cannot be posted and is reported like a missing one. An
    // unreadable date, by contrast, falls back to a default Date.
    if (!transnum || !custnum || !amount) {
        return std::nullopt;
    }
    note.transnum = transnum->wholePart();
    note.custnum = custnum->wholePart();
    note.amount = *amount;
    note.transdate = platform::Date::parseDtos(values["transdate"]).value_or(platform::Date());
    note.transtime = values["transtime"];
    note.salesId = values["sales_id"];
    return note;
}

// May be called when no note exists: removing a missing file is no error, and other failures are
// ignored through `ec`.
void clearPendingCharge(Session& session, std::string_view station) {
    std::error_code ec;
    fs::remove(pendingChargeFile(session, station), ec);
}

void process_with_icverify(Session& session, AccountEntry& entry, const platform::Record& customer,
                           std::string& station) {
    platform::Ui& ui = session.ui();
    const payments::SelectionKeeper keeper(session);
    // Both results are cleared first, so each early return leaves them empty. `station` is filled
    // only when an answer was read; giving up sets `approval` alone.
    entry.approval.clear();
    station.clear();
    // The size is compared without the sign, so a negative entry meets the same limit. An amount
    // equal to the limit passes.
    if (entry.amount.abs() > kMostIcvAmount) {
        ui.message("An ICVERIFY charge takes at most $999999.99; $" +
                   entry.amount.abs().toString(2) + " cannot be charged.");
        return;
    }
    std::optional<ChargeSetup> setup = readChargeSetup(session);
    if (!setup) {
        return;
    }
    setup->verifyAddress = config::rowLogical(session, "datacfg", "verify_adr");
    std::optional<std::string> number = payments::SetStationNum(
        session, payments::StationTexts{.notSet = std::string(kStationNotSetCancelText),
                                        .invalid = std::string(kStationInvalidCancelText),
                                        .tooLarge = std::string(kStationTooLargeCancelText)});
    // The clerk becomes part of the filed answer's name, so it must be fit for a file name before
    // any request is sent.
    if (!number ||
        !payments::safeFileNamePart(session, setup->clerk, "The ICVerify clerk (icvclerk)")) {
        return;
    }
    setup->local = core::localFolder(session, setup->folder);
    std::error_code ec;
    if (!fs::is_directory(setup->local, ec)) {
        ui.message(std::string(payments::kIcvFolderInvalidText));
        return;
    }
    // Held until the function returns, covering the leftover check, the request and the wait. It
    // must come before the note is read, or the note of a session still waiting would be taken for
    // a leftover.
    payments::ExchangeLock lock(session, "icverify", *number);
    if (!lock.held()) {
        ui.message("Another session of this workstation is exchanging with ICVERIFY on station " +
                   *number + ".  Wait until it is done, then process again.");
        return;
    }
    if (std::optional<PendingCharge> pending = readPendingCharge(session, *number)) {
        if (!settleLeftover(session, *setup, *number, *pending)) {
            return;
        }
    }
    const fs::path request = setup->local / ("icver" + *number + ".req");
    const fs::path answer = setup->local / ("icver" + *number + ".ans");
    const std::string answerName = core::joinFolder(setup->folder, answer.filename().string());
    // An old answer under this name would be read as the reply to the new request. The test
    // follows settleLeftover, which may just have filed that answer away.
    if (fs::exists(answer, ec)) {
        ui.message(
            " Warning!  There is a ICVERIFY ANSWER file (.ans) for this work station that has "
            "not been processed.  You need to clean up that file before running another "
            "batch. The file is: \r\r" +
            answerName);
        return;
    }
    // Committing over a waiting request would replace a charge that has not been taken yet.
    if (fs::exists(request, ec)) {
        ui.message("A request of this work station is still waiting for ICVERIFY: " +
                   core::joinFolder(setup->folder, request.filename().string()) +
                   "  Wait until ICVERIFY has taken it (or remove it) before processing again.");
        return;
    }

    const std::string line = accountChargeRequest(
        setup->clerk, entry.transnum, entry.cardNumber, entry.expires, entry.amount.abs(),
        platform::textOf(customer.get("zipcode")), platform::textOf(customer.get("addr")));
    std::optional<platform::AtomicFile> file;
    try {
        // The request is prepared here but published only by the commit further down, which leaves
        // room to store the note in between.
        file.emplace(request);
        file->write(line);
    } catch (const std::exception&) {
        ui.message(
            "Cannot create request file!   Check disk space, WRITE permissions, and the CFG.DBF "
            "ICVERIFY dir setting.");
        return;
    }
    // The note goes first: a session that dies once ICVerify may charge the card leaves
    // what to post when the answer is found.
    try {
        writePendingCharge(session, *number,
                           PendingCharge{.transnum = entry.transnum,
                                         .custnum = entry.custnum,
                                         .amount = entry.amount.abs(),
                                         .transdate = entry.transdate,
                                         .transtime = entry.transtime,
                                         .salesId = session.login.lastid});
        file->commit(true);
    } catch (const std::exception&) {
        // Reached when either the note or the commit fails. The request was not published, so a
        // remaining note would point to a charge that was never sent.
        clearPendingCharge(session, *number);
        ui.message(
            "Cannot create request file!   Check disk space, WRITE permissions, and the CFG.DBF "
            "ICVERIFY dir setting.");
        return;
    }
    // From here on the request and its note both exist, which is the state settleLeftover has to
    // recover from if the session ends during the wait.
    platform::crashPoint("account_charge_published");

    const payments::IcvWait waited =
        payments::waitForIcvAnswer(session, request, answer, setup->checks);
    if (waited == payments::IcvWait::GaveUp) {
        clearPendingCharge(session, *number);
        entry.approval = std::string(kNoIcvResponseText);
        return;
    }
    // Without an answer read (given up after ICVerify took the request, or an answer that
    // cannot be read) the note stays: the answer that may still come is posted from it.
    const std::optional<std::string> approval = readAndFileAnswer(
        session, answer,
        filedAnswerName(session, setup->local, entry.transnum, setup->clerk, *number),
        accountChargeReference(entry.transnum), answerName);
    if (approval) {
        // The note is left in place, since nothing is posted here. If the session ends before the
        // posting, the next run finds the filed answer; if the posting was made, it finds the
        // transaction and clears the note.
        entry.approval = *approval;
        station = *number;
    }
}

}  // namespace quorvane::receivables
