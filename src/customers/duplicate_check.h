#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/date_pickers.h"
#include "core/modules.h"
#include "core/session.h"
#include "customers/merge_screens.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::customers {

inline constexpr std::string_view kCheckingCustomerText = "Checking customer: ";
inline constexpr std::string_view kDuplicateCheckProgressTitle = "Customer Duplication Check";
inline constexpr std::string_view kNoDuplicatesToReviewText =
    "No potential duplicates requiring user review found.";
inline constexpr std::string_view kReviewNowQuestion =
    "Potential duplicate records found.\nDo you want to review them now?";

/// The settings the check reads: `rmv_addr2` and `subst_addr` of `datacfg`, `use_cconly` of
/// `settings_merge_purge`.
struct DuplicatePreferences {
    bool rmvAddr2 = false;
    int substAddr = 4;  // leading characters of `addr` compared, 1 to 99
    bool useCcOnly = false;
    friend bool operator==(const DuplicatePreferences&, const DuplicatePreferences&) = default;
};

/// The preferences as stored, read fresh. An empty (zero) `subst_addr` is stored as 4
/// first, so the check and the screens read what the data set holds.
[[nodiscard]] DuplicatePreferences readDuplicatePreferences(core::Session& session);
/// Writes the three settings field by field (`subst_addr` held to 1-99, 4 when empty).
void storeDuplicatePreferences(core::Session& session, const DuplicatePreferences& preferences);

/// What the criteria screen gives the scan.
struct DuplicateCriteria {
    core::ReportRange range = core::ReportRange::Today;
    core::DateRange dates;   // on `entdate`, both ends included; not used for "All"
    std::string sourceKey;   // customers whose source key begins with it; empty: all
    bool autoMerge = false;  // "Automatically merge exact duplicates"
};

/// Two `cust` rows are exact duplicates: `company`, `lastname`, `firstname`, `addr`,
/// `addr2` (unless `rmvAddr2`), `city`, `state` and `zipcode` equal in upper case over the
/// whole width of each field.
struct CustomerNameAddress {
    std::string company, lastname, firstname, addr, addr2, city, state, zipcode;
};
[[nodiscard]] bool exactDuplicates(const CustomerNameAddress& a, const CustomerNameAddress& b,
                                   bool rmvAddr2);

/// The merges the check hands pairs to, and a test hook. The module uses l_Automerge and
/// the merge screen `customer_duplicate_merge` in queue mode.
struct DuplicateCheckSteps {
    /// The automatic merge of `away` into the prime customer `kept`; false when it did not
    /// merge (its messages shown).
    std::function<bool(core::Session&, int64_t kept, int64_t away)> automerge;
    /// The merge screen for a queued pair; Stopped ends the review.
    std::function<MergeScreenEnd(core::Session&, int64_t left, int64_t right)> review;
    /// Test hook: called for each prime customer with queue rows, inside the prime's
    /// transaction after its rows were written and before they commit.
    std::function<void(int64_t prime)> beforePrimeCommit;
};

/// The steps of the module: l_Automerge and customer_duplicate_merge.
[[nodiscard]] DuplicateCheckSteps mergeSteps();

/// What a scan did.
struct DuplicateScanResult {
    int64_t primes = 0;  // prime customers examined
    int64_t queued = 0;  // queue rows written
    int64_t merged = 0;  // candidates merged automatically
    bool cancelled = false;
    friend bool operator==(const DuplicateScanResult&, const DuplicateScanResult&) = default;
};

/// The scan (step 3): every undeleted customer in number order that passes the criteria
/// and whose source key is not flagged `nodedupe` is a prime customer in turn, re-read
/// when its turn comes (one merged away meanwhile is passed over). Its candidates come from
/// one indexed query over the whole table: with `use_cconly` the active customers of the
/// same card (by its keyed hash; none without a card), else those of the same five ZIP
/// characters and upper-case or Soundex last name, then the first `subst_addr` characters
/// of `addr` in upper case. Each candidate goes by the first case that applies: a pair in
/// `not_duplicates` (either order) or a flagged candidate is left alone; with the
/// automatic merge a card match or an exact duplicate is merged into the prime; anything
/// else is queued in `potential_duplicates`. A prime's queue rows commit together. The
/// progress counts the prime customers ("Checking customer: " and the number) and may be
/// cancelled between them.
DuplicateScanResult scanForDuplicates(core::Session& session, const DuplicateCriteria& criteria,
                                      const DuplicateCheckSteps& steps);

/// The review (step 4): "No potential duplicates requiring user review found." with an
/// empty queue; otherwise, unless `continuing`, the question whether to review now; then
/// the unprocessed rows in record order, each pair with the later revision on the left
/// (the prime on an equal date), passing over a row whose customer is gone, until the
/// merge screen ends the walk.
void reviewPotentialDuplicates(core::Session& session, bool continuing,
                               const DuplicateCheckSteps& steps);

/// The close (step 5): every processed queue row deleted. The number deleted.
int64_t deleteProcessedQueueRows(core::Session& session);

/// Customer_Duplicate_Check: a continued run goes straight to the review; otherwise the
/// criteria screen and, on "Run dupe check", the scan; then the review and the close.
void Customer_Duplicate_Check(core::Session& session, bool continuing,
                              const DuplicateCheckSteps& steps);

/// The criteria screen "Customer Duplication Check": the fifteen ranges on `entdate` (opens
/// on "Today"), the source-key filter, the automatic merge (off), Preferences, "Run dupe
/// check" and Exit.
class DuplicateCheckCriteria : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "customer_duplicate_check_criteria";
    static constexpr std::string_view kCaption = "Customer Duplication Check";
    static constexpr std::string_view kHeading = "Duplication Check Preferences";
    static constexpr int kSourceKeyWidth = 9;

    explicit DuplicateCheckCriteria(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    core::ReportRange range() const { return m_criteria.range; }
    platform::Date begdate() const { return m_criteria.dates.begin; }
    platform::Date enddate() const { return m_criteria.dates.end; }
    const std::string& sourceKey() const { return m_criteria.sourceKey; }
    bool autoMerge() const { return m_criteria.autoMerge; }

    /// A range chosen from the list sets both dates ("Custom" keeps them).
    void chooseRange(core::ReportRange range);
    /// A date typed in a box: the range becomes "Custom".
    void setBegdate(platform::Date date);
    void setEnddate(platform::Date date);
    /// Text typed in a box (MM/DD/YYYY); false, and nothing changed, when it is no date.
    [[nodiscard]] bool typeBegdate(std::string_view text);
    [[nodiscard]] bool typeEnddate(std::string_view text);
    /// "Start Date" and "End Date": the date picker on the box's date; a chosen date is
    /// taken and the range becomes "Custom"; Cancel changes nothing.
    void startDate();
    void endDate();
    /// The source-key filter as typed: upper case, at most nine characters.
    void setSourceKey(std::string_view text);
    void setAutoMerge(bool on) { m_criteria.autoMerge = on; }
    /// "Preferences": the preferences screen.
    void preferences();
    /// "Run dupe check": closes to go on with the scan.
    void runCheck();
    /// Exit: closes without a scan.
    void exitScreen();

    /// True once "Run dupe check" closed the screen.
    bool accepted() const { return m_accepted; }
    /// The values the scan takes (the filter trimmed).
    DuplicateCriteria criteria() const;

private:
    core::Session& m_session;
    DuplicateCriteria m_criteria;
    bool m_accepted = false;
};

/// The preferences screen "Preferences Set in the DATACFG table" over the stored values.
class DuplicatePreferencesScreen : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "customer_duplicate_preferences";
    static constexpr std::string_view kCaption = "Preferences Set in the DATACFG table";
    static constexpr std::string_view kHeading = "Preferences";
    static constexpr std::string_view kCcOnlyTip =
        "Merge/Purge customer records using credit card number.  Skip all other preferences "
        "selected on this screen.";

    explicit DuplicatePreferencesScreen(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    const DuplicatePreferences& values() const { return m_values; }
    void setRmvAddr2(bool on) { m_values.rmvAddr2 = on; }
    /// The number of address characters; held to 1-99, and 0 (an empty box) is 4.
    void setSubstAddr(int characters);
    void setUseCcOnly(bool on) { m_values.useCcOnly = on; }
    /// Save: stores the three values and closes.
    void save();
    /// Exit: closes without storing.
    void exitScreen();

private:
    core::Session& m_session;
    DuplicatePreferences m_values;
};

/// Registers `Customer_Duplicate_Check` (argument: the continue-previous-run flag).
void registerDuplicateCheck(core::Modules& modules);

}  // namespace quorvane::customers
