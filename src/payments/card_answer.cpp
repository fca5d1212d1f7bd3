/*
 * Turns the text answer held in `approval` into the state of a payment. The first character
 * decides between approval, decline and an unknown code, with different rules for the standard
 * screen and the other one; an address-check letter may follow the authorization code. Each
 * outcome sets the working values and then saves through the screen's own SavePayments. Back-order
 * counters are lowered and the form is told to exit only after an approved payment has been saved.
 */
#include <string>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "payments/card_exchange.h"
#include "payments/icverify_exchange.h"
#include "payments/payment_save.h"
#include "payments/payment_values.h"
#include "platform/store/table.h"

namespace quorvane::payments {

namespace {

using platform::Value;

// `datacfg` is opened only when the session has no area for it yet, and it is left open for later
// calls.
bool verifiesAddresses(core::Session& session) {
    if (session.area("datacfg") == nullptr) {
        core::OPENTABLE(session, "datacfg", session.dataSet.datadir);
    }
    return config::rowLogical(session, "datacfg", "verify_adr");
}

/// Appends a line of its own (no stamp) to the visit's pending history.
void addPendingText(core::Session& session, const std::string& text) {
    // The carriage return separates entries, so the first one gets none in front.
    std::string& pending = paymentsState(session).visit.pendingHistory;
    if (!pending.empty()) {
        pending += '\r';
    }
    pending += text;
}

void refresh(PaymentValues& values) {
    if (values.refresh) {
        values.refresh();
    }
}

int saveOf(PaymentValues& values, IcvScreen screen) {
    return screen == IcvScreen::Standard ? SavePayments(values) : wexmoor::SavePayments(values);
}

/// Lowers the back-order counters of every listed back order, ticked or not.
void lowerBackOrderCounts(PaymentValues& values) {
    // The walk moves the list's own position, so it is noted first and restored for whoever was
    // reading the list.
    platform::Table& list = paymentOrders(values.session());
    const platform::Table::Position at = list.position();
    for (list.goTop(); !list.eof(); list.skip()) {
        if (platform::rtrim(platform::textOf(list.get("odr_type"))) == "B") {
            (void)UpdateBKCounts(values);
        }
    }
    list.restore(at);
}

}  // namespace

// The letter is the character before the first blank, or the last one when there is no blank:
// "Y123456X" gives 'X' and "Y123456A 01" gives 'A'. An empty text or one that starts with a blank
// gives '\0'.
char avsLetter(std::string_view approval) {
    if (approval.empty()) {
        return '\0';
    }
    const size_t blank = approval.find(' ');
    if (blank == std::string_view::npos) {
        return approval.back();
    }
    return blank == 0 ? '\0' : approval[blank - 1];
}

// An empty result means there is nothing to report. Letters are matched in capitals only; any
// other character is quoted in the default text.
std::string avsText(char letter) {
    switch (letter) {
        case 'X':
        case 'Y':
            return {};
        case 'A':
            return "Zip code does not match account information.";
        case 'E':
            return "Address verification not allowed for this transaction.";
        case 'G':
            return "AVS information is not available; card appears to be issued by non- US bank.";
        case 'N':
            return "Neither address or zip code match account information";
        case 'R':
            return "System unavailable or timed out.";
        case 'U':
            return "Address information is unavailable.";
        case 'W':
            return "Nine-digit zipcode matches; address does not match";
        case 'Z':
            return "Zipcode matches, street address does not match account information.";
        default:
            return "Address verification code not available. code: " + std::string(1, letter);
    }
}

// Drops the leading answer code and, with address checking on, the trailing letter: "Y123456X"
// gives "123456", or "123456X" with checking off. The guards matter because substr(1) throws on an
// empty text and pop_back needs at least one character, as with a bare "Y".
std::string authorizationOf(std::string_view approval, bool verifyAddress) {
    std::string code(approval.empty() ? std::string_view() : approval.substr(1));
    if (verifyAddress && !code.empty()) {
        code.pop_back();
    }
    return code;
}

// The return value is 0 on every path, so callers learn the outcome from the payment values and
// exitForm.
int recordIcvAnswer(PaymentValues& values, IcvScreen screen) {
    core::Session& session = values.session();
    platform::Ui& ui = session.ui();
    const bool standard = screen == IcvScreen::Standard;
    const std::string approval = values.text("approval");
    const bool verify = verifiesAddresses(session);
    const char code =
        approval.empty() ? '\0'
                         : static_cast<char>(std::toupper(static_cast<unsigned char>(approval[0])));
    const bool noResponse = approval == "NO RESPONSE";
    // The standard screen approves five codes and declines only 'N'; the other approves 'Y' alone
    // and declines the rest, an empty answer included. A 'Q' is therefore an approval on the first
    // and a decline on the second.
    const std::string known = standard ? "YQCBP" : "Y";
    const bool approved = code != '\0' && known.find(code) != std::string::npos;
    const bool declined = standard ? code == 'N' : !approved;

    if (declined) {
        values.set("vl_declined_cc", Value(true));
        // "NO RESPONSE" counts as a decline on both screens, but it carries no code to cut out, so
        // the text is kept whole and no decline is noted in the history.
        if (!noResponse) {
            values.set("approval", Value(authorizationOf(approval, verify)));
        }
        values.set("icvsettled", Value(true));
        values.set("payvalidcc", Value(false));
        refresh(values);
        ui.message("Unable to process credit card!");
        if (!noResponse) {
            addPendingHistory(session, "IC Verify declined");
        }
        (void)saveOf(values, screen);
        return 0;
    }
    // Only the standard screen gets here, with an empty answer or a code outside its lists.
    if (!approved) {
        // An answer that tells neither approval nor decline: the order waits on hold for a
        // person, and the payment records the answer but is not taken as processed.
        holdForUnknownCode(values, approval.empty() ? std::string() : std::string(1, approval[0]));
        (void)saveOf(values, screen);
        refresh(values);
        return 0;
    }
    // The letter has to be read before `approval` is overwritten below, since authorizationOf cuts
    // it off.
    if (standard && verify) {
        const std::string text = avsText(avsLetter(approval));
        if (!text.empty()) {
            values.set("avstext", Value(text));
            addPendingText(session, " Last AVS result : " + text);
        }
    }
    values.set("approval", Value(authorizationOf(approval, verify)));
    if (standard) {
        ui.messblue(" Your payment was sucessfully processed. ");
    } else {
        ui.message(" Your payment was successfully processed. ");
    }
    const platform::Date today = session.clock().today();
    values.set("processedchk", Value(true));
    if (!standard) {
        values.set("process_1", Value(true));
        values.set("proc_dt_1", Value(today));
    }
    const std::string settlement = platform::upper(values.text("paysettlap"));
    // Settling needs both the flag and a `paysettlap` that begins with "Y" in either case.
    // Otherwise the payment is only authorized, and the settlement date and collected amount are
    // not touched here.
    if (values.flag("settlecc") && settlement.starts_with("Y")) {
        values.set("paysettldt", Value(today));
        values.set("settlechk", Value(true));
        values.set("icvsettled", Value(true));
        values.set("collected", values.get("pymttotal"));
        if (!standard) {
            values.set("settled_1", Value(true));
            values.set("settl_dt_1", Value(today));
        }
        addPendingHistory(session, "IC Verify settled");
    } else {
        addPendingHistory(session, "IC Verify authorized");
    }
    values.set("payprocdt", Value(today));
    values.set("payvalidcc", Value(true));
    // A failed save ends here, before the counters are lowered and without asking the form to
    // exit.
    if (saveOf(values, screen) != 0) {
        return 0;
    }
    lowerBackOrderCounts(values);
    refresh(values);
    values.exitForm = true;
    return 0;
}

}  // namespace quorvane::payments
