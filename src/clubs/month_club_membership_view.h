#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "clubs/month_club_membership.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::clubs {

inline constexpr std::string_view kMembershipViewHeading = "Club Memberships";

/// The membership view `orvlview`: the month-club memberships of the customer in the memory
/// variable `custnum`, in membership-number order, shown only. It does not apply the end
/// rule: an ended membership still "A" shows as "ACTIVE".
class MonthClubMembershipViewer : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "orvlview";
    std::string_view formName() const override { return kFormName; }

    /// Opens on the customer's newest membership.
    explicit MonthClubMembershipViewer(core::Session& session);

    const platform::Record& copy() const { return m_copy; }
    int64_t ocnum() const;
    int64_t count() const { return m_count; }
    std::string customerText() const { return m_customer.shown(); }
    std::string shipToText() const { return m_shipTo.shown(); }
    const std::string& clubName() const { return m_clubName; }
    const std::string& statusText() const { return m_statusText; }
    const std::string& paymentText() const { return m_paymentText; }
    /// A field of the copy as its box shows it (dates MM/DD/YYYY).
    std::string text(std::string_view field) const;
    /// The hold dates and reason are shown open while `onhold` is set.
    bool holdOpen() const;
    /// First and Previous; Next and Last.
    bool firstEnabled() const { return m_firstEnabled; }
    bool lastEnabled() const { return m_lastEnabled; }

    void first();
    void previous();
    void next();
    void last();
    /// Exit and the close box: the customer is read again and the view closes.
    void exit();

private:
    enum class Move { First, Previous, Next, Last };
    void step(Move move);
    void PrepareDisplay();
    void setStatusAsOpened();

    core::Session& m_session;
    int64_t m_custnum = 0;
    platform::Record m_copy;
    MemberNames m_customer;
    MemberNames m_shipTo;
    std::string m_clubName;
    std::string m_statusText;
    std::string m_paymentText;
    int64_t m_count = 0;
    bool m_firstEnabled = true;
    bool m_lastEnabled = true;
};

/// The launcher `orvlview`; returns 0.
int orvlview(core::Session& session);

}  // namespace quorvane::clubs
