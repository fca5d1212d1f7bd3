#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/modules.h"
#include "core/session.h"
#include "customers/customer_merge.h"
#include "platform/ui/screens.h"

namespace quorvane::customers {

enum class MergeScreenEnd { Closed, Stopped };
/// The merge screen `customer_duplicate_merge` for a pair (queue mode when calledFrom is
/// empty, individual mode for "INDIVIDUAL"); Stopped when "Stop Processing" ended the review.
MergeScreenEnd customer_duplicate_merge(core::Session& session, int64_t left, int64_t right,
                                        std::string_view calledFrom);

/// One column of the merge screen: a customer's values as read when the pair was shown.
struct MergeColumn {
    int64_t custnum = 0;
    std::string entered;  // "Entered:" (the session's date form)
    std::string revised;  // "Revised:"
    std::string name;     // lastname trimmed, ", ", firstname
    std::string company;
    std::string addr;
    std::string addr2;
    std::string cityStateZip;
    std::string phone;
    CustomerCounts counts;
};

/// The rows of a column whose values are compared between the two sides.
enum class MergeLine { Name, Company, Addr, Addr2, CityStateZip, Phone };
inline constexpr int kMergeLineCount = 6;

/// The side-by-side merge screen "Customer Duplicate Consolidation".
class CustomerMergeScreen : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "customer_duplicate_merge";
    static constexpr std::string_view kCaption = "Customer Duplicate Consolidation";
    static constexpr std::string_view kHeading = " Duplicate Customer Consolidation";
    static constexpr std::string_view kLeaveQuestion =
        "Mark these customers as not duplicates for future merge processing?";
    static constexpr std::string_view kAbortQuestion =
        "Abort reviewing potential duplicate records?";
    static constexpr std::string_view kSaveRemainingQuestion =
        "Save remaining potential duplicates to be reviewed at a later date?";

    /// Reads both customers and their counts (with the counting notices). `calledFrom`
    /// empty is queue mode, "INDIVIDUAL" individual mode.
    CustomerMergeScreen(core::Session& session, int64_t left, int64_t right,
                        std::string_view calledFrom);
    std::string_view formName() const override { return kFormName; }

    [[nodiscard]] const MergeColumn& left() const { return m_left; }
    [[nodiscard]] const MergeColumn& right() const { return m_right; }
    /// True where the two sides' values of the line differ, upper and lower case not
    /// counting: both sides are shown in cyan then.
    [[nodiscard]] bool differs(MergeLine line) const;
    /// "Total left to process:" (unprocessed queue rows when the screen opened).
    [[nodiscard]] int64_t totalLeft() const { return m_totalLeft; }
    /// Queue mode shows "Stop Processing", individual mode "Exit".
    [[nodiscard]] bool queueMode() const { return m_queueMode; }
    /// How the screen ended (Stopped after "Stop Processing" was confirmed).
    [[nodiscard]] MergeScreenEnd end() const { return m_end; }
    /// The merge that ran from this screen, if any.
    [[nodiscard]] bool merged() const { return m_merged; }

    /// "<-- Merge": the right-hand customer into the left-hand one.
    void mergeIntoLeft();
    /// "Merge -->": the left-hand customer into the right-hand one.
    void mergeIntoRight();
    /// "Leave ".
    void leave();
    /// "Details" under a column (true: the left one): the customer view.
    void details(bool leftColumn);
    /// "Stop Processing" (queue mode).
    void stopProcessing();
    /// "Exit" (individual mode).
    void exitScreen();

private:
    void mergeInto(const MergeColumn& kept, const MergeColumn& away);

    core::Session& m_session;
    MergeColumn m_left;
    MergeColumn m_right;
    int64_t m_totalLeft = 0;
    bool m_queueMode = true;
    bool m_merged = false;
    MergeScreenEnd m_end = MergeScreenEnd::Closed;
};

/// The entry screen of the individual merge ("Individual Merge").
class IndividualMergeEntry : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "customer_duplicate_merge_individual";
    static constexpr std::string_view kHeading = "Individual Merge";
    static constexpr std::string_view kNoNumberText =
        "You must enter a customer no. before continuing.";
    static constexpr std::string_view kSameNumberText =
        "Customer - 1 and Customer - 2 are the same customer no.";
    static constexpr std::string_view kNotDuplicateText =
        "This customer no. pair has been already tagged as not a duplicate.";

    explicit IndividualMergeEntry(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    int64_t customer1 = 0;
    int64_t customer2 = 0;
    /// The box that takes the input focus: 1 or 2.
    [[nodiscard]] int focus() const { return m_focus; }
    /// True once "Continue" was accepted (the screen closed to go on with the pair).
    [[nodiscard]] bool accepted() const { return m_accepted; }

    /// "Continue": refuses 0, the same number twice and a pair held by `not_duplicates`
    /// (either order) with its message; otherwise closes the screen.
    void continueButton();
    /// "Exit".
    void exitButton();

private:
    core::Session& m_session;
    int m_focus = 1;
    bool m_accepted = false;
};

/// The individual merge `Customer_Duplicate_Check_Individual`: the entry screen, the two
/// look-ups with their messages, then the merge screen in individual mode, until Exit.
void Customer_Duplicate_Check_Individual(core::Session& session);

/// Registers `Customer_Duplicate_Check_Individual` and `customer_duplicate_merge`
/// (arguments: left, right, called from).
void registerCustomerMergeModules(core::Modules& modules);

}  // namespace quorvane::customers
