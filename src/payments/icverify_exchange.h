#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/store/decimal.h"
#include "platform/store/lock_manager.h"

namespace quorvane::payments {

class PaymentValues;

/// How long the exchange waits between two checks for ICVerify's answer; `cfg.icvertmout`
/// counts the checks.
inline constexpr std::chrono::milliseconds kAnswerCheckPause{250};
/// The largest answer file read; ICVerify's two lines are far shorter.
inline constexpr uintmax_t kLargestAnswer = 64 * 1024;

/// The two screens that charge one card through ICVerify: the standard payment screen and
/// client 62's two-card screen, which sends "Payment Number <n>" as the reference, always
/// its data set's clerk, and files the answer in the ICVerify folder itself.
enum class IcvScreen { Standard, TwoCard };

/// The fields of one single-card request line.
struct IcvRequestFields {
    std::string code;        // "C1", "C3", "C4", "C5"
    std::string clerk;       // without its tildes
    std::string reference;   // the payment number, or "Payment Number <n>"
    std::string cardDigits;  // digits only
    bool forceDuplicate = false;
    std::string exp;           // "MM/YY"
    platform::Decimal amount;  // the card charge
    std::string zip;           // C1, C4
    std::string address;       // C1, C4
    std::string approval;      // C5
    /// C1, C4: the ZIP code with trailing blanks cut and the address trimmed, both whole
    /// (the account charge), instead of five and twenty-three characters.
    bool wholeAddress = false;
};

/// The transaction code: "C3" for a refund order, else "C5" for a forced settlement, "C1"
/// for a settlement, "C4" for an authorisation.
[[nodiscard]] std::string icvTransactionCode(bool refund, bool settle, bool forceSettlement);

/// The request line, without a line end: every value in double quotes (a double quote or a
/// control character inside a value is dropped), separated by commas.
[[nodiscard]] std::string icvRequestLine(const IcvRequestFields& fields);

/// The text between the `n`-th pair of double quotes of a line (n from 1); nullopt when the
/// line holds fewer pairs.
[[nodiscard]] std::optional<std::string> quotedField(std::string_view line, int n);

/// The amount of an answer's first line: from two characters after the fifth comma up to
/// the character before the sixth comma's quote (with no sixth comma: to the end of the
/// trimmed line less its last character), read as a number (0 when it is none).
[[nodiscard]] platform::Decimal answerAmount(std::string_view line);

/// An answer file as read: its first two lines, or why it cannot be read.
struct IcvAnswerFile {
    bool empty = false;
    std::string line1;
    std::string line2;
    /// The whole text, for filing.
    std::string text;
};

/// Reads an answer file. nullopt with `error` the reason when it cannot be opened, is larger
/// than kLargestAnswer or holds bytes that are no text.
[[nodiscard]] std::optional<IcvAnswerFile> readIcvAnswer(const std::filesystem::path& file,
                                                         std::string& error);

/// A text with every run of twelve or more digits replaced by its masked form, so a filed
/// answer holds no card number.
[[nodiscard]] std::string maskCardDigits(std::string_view text);

/// False, after a message naming the setting, for a text that names a file badly: a
/// separator, "..", a control character, or nothing at all.
[[nodiscard]] bool safeFileNamePart(core::Session& session, std::string_view text,
                                    std::string_view setting);

/// A lock that two sessions of one workstation cannot hold at once, on one exchange with a
/// local card program (`exchange` "icverify" with the station number, "pccharge" with the
/// user name). Held from construction until it goes; held() is false when another session
/// of the workstation holds it.
class ExchangeLock {
public:
    ExchangeLock(core::Session& session, std::string_view exchange, std::string_view key);
    ~ExchangeLock();
    ExchangeLock(const ExchangeLock&) = delete;
    ExchangeLock& operator=(const ExchangeLock&) = delete;
    [[nodiscard]] bool held() const { return m_held; }

private:
    core::Session& m_session;
    platform::LockTable m_table;
    int64_t m_recno = 0;
    bool m_held = false;
};

/// How waiting for an ICVerify answer ended.
enum class IcvWait { Answered, GaveUp, Aborted };

/// Shows "Processing Credit Card, please wait..." and checks for the answer, asking "No
/// response from ICVERIFY.  Try again?" after every `checks` checks (paced by
/// kAnswerCheckPause): GaveUp when the user stopped while the request was still there (it
/// is deleted), Aborted when the user gave up after ICVerify took it. `note` gets the
/// history line of either end.
[[nodiscard]] IcvWait waitForIcvAnswer(core::Session& session, const std::filesystem::path& request,
                                       const std::filesystem::path& answer, int64_t checks,
                                       const std::function<void(std::string_view)>& note = {});

/// Files an answer read: a masked, owner-only copy under `filed`, the answer file removed.
/// False after a message when it cannot be written.
[[nodiscard]] bool fileIcvAnswer(core::Session& session, const IcvAnswerFile& read,
                                 const std::filesystem::path& answer,
                                 const std::filesystem::path& filed);

/// The single-card ICVerify exchange of either screen, steps 1 to 12: true when it came to
/// an end the caller interprets (an answer read, or "NO RESPONSE").
[[nodiscard]] bool runIcvExchange(PaymentValues& values, IcvScreen screen);

/// The address-verification letter of an approval text: the character before the first
/// blank, or the last character when there is none; '\0' for an empty text.
[[nodiscard]] char avsLetter(std::string_view approval);
/// The text of an ICVerify address-verification letter; "" for X and Y (a match).
[[nodiscard]] std::string avsText(char letter);
/// The authorisation code of an approval text: without its first character, and also
/// without its last when addresses are verified.
[[nodiscard]] std::string authorizationOf(std::string_view approval, bool verifyAddress);

/// Records the answer in the screen's `approval` after an exchange that ran to its end:
/// decline, approval (or, on the standard screen, an unknown code), flags, dates, history,
/// the save and the back-order counters. Returns 0.
int recordIcvAnswer(PaymentValues& values, IcvScreen screen);

/// The pending hold of the current order for an answer code that is not known.
void holdForUnknownCode(PaymentValues& values, std::string_view code);

/// Blanks the security code of the payment and of the orders it covers once a card answer
/// is recorded: the stored row and its columns, `COrdsTmp` and the screen's values.
void blankCvvAfterAnswer(PaymentValues& values);

}  // namespace quorvane::payments
