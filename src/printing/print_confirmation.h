#pragma once

// The print confirmation of a print-batch run: how far the printer got, so that the
// documents that did not come out are marked unprinted and print again in a reprint.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::printing {

/// Clears `psprtdate` and `psprttime` of the run's orders (rows of `bchpstmp`) in batch
/// `batchno` whose `psbatchseq` is above `boundary`, and sets the header's `totalprted` to the
/// batch's orders still printed, in one transaction. False (nothing changed) when another
/// session holds one of those orders or the tables are not there.
[[nodiscard]] bool unmarkAfterSequence(core::Session& session, int64_t batchno, int64_t boundary);

/// Clears `psprtdate` and `psprttime` of every order of the run (each row of `bchpstmp`) and
/// sets the header's `totalprted` to 0, in one transaction; false as unmarkAfterSequence.
[[nodiscard]] bool unmarkRun(core::Session& session, int64_t batchno);

/// The print confirmation screen `prtpschk` over the run's batch, its work table `bchpstmp`,
/// the batch's `psinfo` row and `orders`. No caption, no close box.
class PrtPsChk : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "prtpschk";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kLastPrintedCaption = "Last Printed Order:";
    static constexpr std::string_view kMarkCaption = "Mark all the orders for reprint:";
    static constexpr std::string_view kAllPrintedCaption = "All Orders Printed";
    static constexpr std::string_view kSomePrintedCaption = "Some Printed";
    static constexpr std::string_view kNonePrintedCaption = "None Printed";
    static constexpr std::string_view kZeroOrder = " 0 (zero) is not a valid Order number. ";
    static constexpr std::string_view kSomeQuestion =
        "Did some of the packing slips not print?  Mark the rest as NOT printed?";
    static constexpr std::string_view kNoneQuestion =
        "Mark ALL orders in this batch as NOT printed?";
    static constexpr std::string_view kOrderBusy = "Record is locked by another user. ";
    /// The most digits the order-number box takes.
    static constexpr size_t kNumberDigits = 10;

    /// `kind` "PACK" names the document "packing list", any other kind "picking ticket";
    /// `lastPrinted` is the starting value of the order-number box.
    PrtPsChk(core::Session& session, std::string_view kind, int64_t batchno, int64_t lastPrinted);

    /// The three read-only lines at the top.
    const std::string& line1() const { return m_line1; }
    const std::string& line2() const { return m_line2; }
    const std::string& line3() const { return m_line3; }

    int64_t lastPrinted() const { return m_lastPrinted; }
    void setLastPrinted(int64_t ordernum) { m_lastPrinted = ordernum < 0 ? 0 : ordernum; }
    /// Typing in the box: digits only, at most ten; anything else leaves the value as it
    /// was and returns false. Empty text is 0.
    bool setLastPrintedText(std::string_view text);

    /// "All Orders Printed": closes, changing nothing.
    void allPrinted();
    /// "Some Printed": the orders of this run after the one entered lose their print marks.
    void somePrinted();
    /// "None Printed": every order of this run loses its print marks.
    void nonePrinted();

    /// "ERROR 770: ..." for an order number not in `orders`.
    static std::string missingOrderMessage(int64_t ordernum);

private:
    core::Session& m_session;
    int64_t m_batchno;
    int64_t m_lastPrinted;
    std::string m_line1;
    std::string m_line2;
    std::string m_line3;
};

/// Opens the print confirmation for the run's batch and returns when it closes.
void prtpschk(core::Session& session, std::string_view kind, int64_t lastPrinted, int64_t batchno);

}  // namespace quorvane::printing
