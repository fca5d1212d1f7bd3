#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/ui/screens.h"

namespace quorvane::customers {

inline constexpr std::string_view kCheckingDuplicatesText = "Checking for duplicates...";
inline constexpr std::string_view kCancelEntryQuestion = "Cancel Entry?";
inline constexpr std::string_view kDupdispCaption = "Duplicate's found";
inline constexpr std::string_view kDupdispHeading =
    "Name                   City                              Phone ";

/// Rebuilds the work table `dupcusts` (a work area under that alias): every undeleted `cust`
/// row of any type whose ZIP code begins with the first five characters of `zipcode`, whose
/// `lastname` equals `lastname` as stored (case counts, trailing blanks do not) and whose
/// `custnum` is not `custnum`; in `lastname` order, the first row current.
platform::Table& buildDupcusts(core::Session& session, std::string_view lastname,
                               std::string_view zipcode, int64_t custnum);

/// A list line of the duplicates screen: first and last name, "  -  ", city, ", ", state,
/// four blanks and the phone.
[[nodiscard]] std::string dupLine(const platform::Record& row);

/// One line of the duplicates screen.
struct DupLine {
    int64_t recno = 0;  // of the `dupcusts` row
    int64_t custnum = 0;
    std::string text;

    friend bool operator==(const DupLine&, const DupLine&) = default;
};

/// The duplicates screen (form "dupdisp", "Duplicate's found"; no close box) over the open
/// `dupcusts`.
class DupDisp : public platform::ScreenModel {
public:
    DupDisp(core::Session& session, platform::Table& dupcusts);

    static constexpr std::string_view kFormName = "dupdisp";
    std::string_view formName() const override { return kFormName; }

    const std::vector<DupLine>& lines() const { return m_lines; }
    int current() const { return m_current; }
    void highlight(int index);

    /// "Select This Customer", Enter or a double click: `switchcust` true, `dupcusts` on the
    /// highlighted row; closes.
    void selectCustomer();
    /// "Continue Adding Customer": sets nothing; closes.
    void continueAdding();
    /// "Cancel New Entry": `cancelentry` true; closes.
    void cancelNewEntry();

    bool switchcust() const { return m_switchcust; }
    bool cancelentry() const { return m_cancelentry; }
    /// The customer chosen by "Select This Customer"; 0 when none.
    int64_t chosenCustnum() const { return m_chosen; }

private:
    core::Session& m_session;
    platform::Table& m_dupcusts;
    std::vector<DupLine> m_lines;
    int m_current = -1;
    bool m_switchcust = false;
    bool m_cancelentry = false;
    int64_t m_chosen = 0;
};

/// Dups: `cancelentry` false, the duplicates screen over the open `dupcusts`, and
/// `cancelentry` returned. The answers are left in the memvars `switchcust` and
/// `cancelentry`; `dupcusts` stands on the chosen row after a switch.
[[nodiscard]] bool Dups(core::Session& session);

enum class DuplicateAnswer { Continue, CancelEntry, Switch };
struct DuplicateOutcome {
    DuplicateAnswer answer = DuplicateAnswer::Continue;
    int64_t custnum = 0;
};

/// The check on leaving the ZIP code of a new entry (steps 1-5, 7, 8): the notice, `dupcusts`,
/// Dups / `dupdisp`, and "Cancel Entry?" (CancelEntry only after its Yes). The switch to
/// the chosen customer (its lock) is the caller's. Nothing is checked (Continue) when the
/// last name or the ZIP code is empty.
[[nodiscard]] DuplicateOutcome checkDuplicatesOnEntry(core::Session& session,
                                                      std::string_view lastname,
                                                      std::string_view zipcode, int64_t custnum);

/// Registers "dupdisp" (over the open `dupcusts`; the memvars `switchcust`, `cancelentry`).
void registerDuplicatesOnEntry(core::Modules& modules);

}  // namespace quorvane::customers
