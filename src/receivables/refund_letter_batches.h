#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/record.h"
#include "receivables/document_batches.h"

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

/// New Print Batch: `srchtemp` rebuilt with one row per open request (empty `printdate`)
/// whose order and customer exist, all "Yes"; past the first `psbatchsiz` in order-number
/// order (0 becomes 200 and is stored) "No ". Each request preset "Yes" is record-locked (held
/// until the selection closes, as the batches release every record lock then), so two
/// workstations never take one request into two new batches; one locked on another
/// workstation leaves the selection without a message. The rows then stand in the order of
/// custnum + ordernum (as numbers; ties by order number). Returns the rows, or -1 after
/// " There are no requested refund letters to be printed.".
int64_t selectNewRefundLetterBatch(core::Session& session);

/// Finish/RePrint: `srchtemp` rebuilt with the batch's detail rows whose order still has a
/// request, with the request, its customer and the order, in order-number order; a
/// successful row "No ", any other "Yes". Returns the rows.
int64_t selectRefundLetterReprint(core::Session& session, int64_t ltrbatchno);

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

/// The refund-letter member of the document print batches.
[[nodiscard]] const BatchMember& refundLetterMember();

/// The print of one letter in a run: a job to the default printer without the printer
/// dialog; in a new batch a request whose `printdate` was filled meanwhile (read afresh in a
/// transaction) is not printed. Once the job answers Done its number is the order number and
/// its writes are stampRefundLetter.
[[nodiscard]] DocumentPrint printRefundLetter(core::Session& session, const DocumentRun& run);

/// The module `Refund_Letter_Batches`: the batch list of the letters.
void Refund_Letter_Batches(core::Session& session);

/// Registers `Refund_Letter_Batches`.
void registerRefundLetterModules(core::Modules& modules);

/// Registers the layouts of the refund letters: the letter and the two batch reports.
void registerRefundLetterLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::receivables
