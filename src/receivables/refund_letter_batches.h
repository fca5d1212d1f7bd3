#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/record.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class PrintJob;
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::receivables {

// --- tables ---------------------------------------------------------------------------------
inline constexpr std::string_view kRefundLetterBatchesInfo = "refund_letter_batches_info";
inline constexpr std::string_view kRefundLetterBatches = "refund_letter_batches";
inline constexpr std::string_view kRequestedRefundLetters = "requested_refund_letters";
/// The batch list's copy of the headers.
inline constexpr std::string_view kTempRefundLetterBatches = "temp_refund_letter_batches";
/// The rows the details screen prints or shows.
inline constexpr std::string_view kTempRefundLetters = "temp_refund_letters";
/// The client code whose installations send refund letters.
inline constexpr int kRefundLetterClient = 64;

// --- texts ----------------------------------------------------------------------------------
inline constexpr std::string_view kNoRefundLettersText =
    " There are no requested refund letters to be printed.";
inline constexpr std::string_view kRefundLetterPrintedWords = "Refund letter was printed on ";
/// The salutation name of a customer with neither a first nor a last name.
inline constexpr std::string_view kNoNameSalutation = "Customer";

/// The letter layout and the two reports of the batches.
inline constexpr std::string_view kRefundLetterLayout = "marrowby_refund_letter";
inline constexpr std::string_view kRefundLetterDetailsLayout = "refund_letter_batches_details";
inline constexpr std::string_view kRefundLetterSelectionLayout = "refund_letter_print_selection";

/// The width of the display line `listbox` of a selection row.
inline constexpr size_t kRefundLetterListboxWidth = 86;

/// The salutation name `lc_customer_name` of a letter from the customer's row: salutation,
/// first and last name each trimmed and joined by blanks when both names are there (a
/// missing salutation leaves the leading blank); salutation and last name with only a last
/// name; the first name alone with only a first name; "Customer" with neither.
[[nodiscard]] std::string refundLetterSalutation(const platform::Record& cust);

/// The address block `lc_customer_address`: each address line that is not empty followed by
/// a carriage return, then the city without trailing blanks, ", ", the state, two blanks and
/// the ZIP code.
[[nodiscard]] std::string refundLetterAddress(const platform::Record& cust);

/// The display line of a selection row: order number (10), five blanks, "last, first" cut
/// to 17, two blanks, the request date, ten blanks, the total in whole dollars ("$$$,$$$"),
/// two blanks, the phone cut to 14, three blanks, "Yes" or "No" for `successful`, three
/// blanks.
[[nodiscard]] std::string refundLetterListbox(const platform::Record& row);

/// The record locks a new selection takes on the requests it presets "Yes", given back (those
/// taken here only) when it ends, so two workstations never take one request into two new
/// batches.
class RequestLocks {
public:
    explicit RequestLocks(core::Session& session) : m_session(session) {}
    ~RequestLocks() { release(); }
    RequestLocks(const RequestLocks&) = delete;
    RequestLocks& operator=(const RequestLocks&) = delete;

    /// Locks the request row with one try; true when this session holds it now.
    [[nodiscard]] bool lock(platform::Table& requests, int64_t recno);
    void release();
    [[nodiscard]] size_t held() const { return m_recnos.size(); }

private:
    core::Session& m_session;
    std::vector<int64_t> m_recnos;
};

/// New Print Batch: `srchtemp` rebuilt with one row per open request (empty `printdate`)
/// whose order and customer exist, all "Yes"; past the first `psbatchsiz` in order-number
/// order (0 becomes 200 and is stored) "No ". Each request preset "Yes" is record-locked in
/// `locks`; one locked on another workstation leaves the selection without a message. The
/// rows then stand in the order of custnum + ordernum (as numbers; ties by order number).
/// Returns the rows, or -1 after " There are no requested refund letters to be printed.".
int64_t selectNewRefundLetterBatch(core::Session& session, RequestLocks& locks);

/// Finish/RePrint: `srchtemp` rebuilt with the batch's detail rows whose order still has a
/// request, with the request, its customer and the order, in order-number order; a
/// successful row "No ", any other "Yes". Returns the rows.
int64_t selectRefundLetterReprint(core::Session& session, int64_t ltrbatchno);

/// What printing one selection row needs, read from `srchtemp` before the run.
struct RefundLetterRow {
    int64_t ordernum = 0;
    int64_t custnum = 0;
};

/// Adds the letter of one selection row to the print job: the layout `marrowby_refund_letter`
/// over a one-row copy of the row, with the salutation name, the address block and the
/// customer's fields ("cust.<field>"). False when it could not be laid out.
bool addRefundLetter(core::Session& session, platform::PrintJob& job,
                     const platform::Record& selectionRow);

/// The stamps of a printed letter, inside the caller's transaction: `printdate` of the
/// request today (when the row exists), the order's and the customer's history lines (when
/// they exist).
void stampRefundLetter(core::Session& session, int64_t ordernum, int64_t custnum);

/// True when the order's request is still open (its stored `printdate` empty), read afresh:
/// a request printed meanwhile by another workstation is not printed again by a new batch.
[[nodiscard]] bool refundLetterStillOpen(core::Session& session, int64_t ordernum);

/// Builds `temp_refund_letters` from the batch's detail rows with their customers' names,
/// phone, city and state, in the order `order` ("custnum" then order number, or
/// "ordernum"). Returns the rows.
int64_t buildTempRefundLetters(core::Session& session, int64_t ltrbatchno, bool byCustomer);

/// Registers the layouts of the refund letters: the letter and the two batch reports.
void registerRefundLetterLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::receivables
