#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::clubs {

/// The member list's work table.
inline constexpr std::string_view kOccstTmpArea = "occsttmp";
/// The member list's report: `occsttmp` in customer-number order, `clubname` the club.
inline constexpr std::string_view kClubMembLayout = "clubmemb";

/// The counts of a member list.
struct MemberCounts {
    int64_t totcnt = 0;
    int64_t holdcnt = 0;
    int64_t activecnt = 0;
};

/// Builds `occsttmp` for the club month `ocordernum` of club `orvlnum` at the cut-off date:
/// with `batch` 0 the memberships in force then that have no live order of the month, with
/// a batch number the customers of the batch's live orders. `crnthold` is "Yes" for a member
/// on hold at the cut-off date; the table is ordered on `crnthold` + `lastname` and stands
/// on its first row. The counts.
MemberCounts buildMemberList(core::Session& session, int64_t orvlnum, int64_t ocordernum,
                             platform::Date cutoff, int64_t batch);

/// `occusts` (" Club Customer List"): the member list of the shown club month (the memory
/// copies `orvlnum`, `orvlname`, `ocordernum` and the cut-off date `oclastdate`), its counts
/// and its print. It changes no stored data.
class ClubMemberList : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "occusts";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kTitle = " Club Customer List";
    static constexpr std::string_view kHeader =
        "Cust. #    Name                              Start/Ship           End        Oh Hold?     "
        "Last Rec'd ";
    static constexpr std::string_view kExitStatus = "Close screen.";

    ClubMemberList(core::Session& session, int64_t batch);

    [[nodiscard]] const std::string& clubName() const { return m_orvlname; }
    /// "Club:" and the club's name.
    [[nodiscard]] std::string clubLine() const { return "Club: " + m_orvlname; }
    [[nodiscard]] const MemberCounts& counts() const { return m_counts; }
    /// A count in the mask 999,999.
    [[nodiscard]] static std::string countText(int64_t count);
    /// The list rows (`HighlightClub` of each row of the work table in its order).
    [[nodiscard]] const std::vector<std::string>& rows() const { return m_rows; }
    [[nodiscard]] const std::vector<int64_t>& custnums() const { return m_custnums; }
    [[nodiscard]] int current() const { return m_current; }
    void setCurrent(int row);

    /// Print: `clubmemb` to the default printer over the list in customer-number order,
    /// which the list keeps from then on.
    void print();
    void exit() { close(); }

private:
    void load();

    core::Session& m_session;
    std::string m_orvlname;
    MemberCounts m_counts;
    std::vector<std::string> m_rows;
    std::vector<int64_t> m_custnums;
    int m_current = 0;
};

/// `occusts` (batch number, 0 for the members not yet ordered); the work table is closed
/// when it closes. 0.
int occusts(core::Session& session, int64_t batch);

/// Registers the member list's layout `clubmemb`.
void registerClubMemberLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::clubs
