#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/table_grid.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::clubs {

/// The hold dialog "clubords_rp_hold" on the membership screen's memory copy.
class ClubMembershipHold : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "clubords_rp_hold";
    std::string_view formName() const override { return kFormName; }

    ClubMembershipHold(core::Session& session, platform::Record& membership);

    std::string ocnumText() const;
    const platform::Record& membership() const { return m_membership; }
    void setHoldCode(std::string_view code);
    void setReason(std::string_view reason);
    /// "Pending Hold"; unchecking it empties the reason.
    void setPending(bool on);
    void clearHold();
    void save();
    void cancel();

private:
    core::Session& m_session;
    platform::Record& m_membership;
    std::string m_code;
    std::string m_reason;
    bool m_pending = false;
};

/// The basis of the next due date the details dialog offers.
enum class DueBasis { OrderDate, PrintDate, ShipDate };

/// The details dialog "clubords_rp_details" on the membership screen's memory copy. The
/// basis is stored by Exit and by the window's close box alike.
class ClubMembershipDetails : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "clubords_rp_details";
    std::string_view formName() const override { return kFormName; }

    ClubMembershipDetails(core::Session& session, platform::Record& membership);

    DueBasis basis() const { return m_basis; }
    void setBasis(DueBasis basis) { m_basis = basis; }
    void setComments(std::string_view text);
    void setSecondary(bool on);
    void setSecondaryFrequency(int64_t weeks);
    const platform::Record& membership() const { return m_membership; }
    /// "Browse Settings": the support login "QX" in debug mode only.
    bool browseVisible() const;
    void browseSettings();
    /// Exit, and the close box: stores the basis and closes.
    void exit();

private:
    core::Session& m_session;
    platform::Record& m_membership;
    DueBasis m_basis = DueBasis::OrderDate;
};

/// "Browse Settings" of the details dialog: the one row of `settings_replenishment_clubs`,
/// editable, titled "Settings for Replenishment Clubs".
class ReplenishmentSettingsBrowse : public core::TableGrid {
public:
    static constexpr std::string_view kFormName = "settings_replenishment_clubs";
    static constexpr std::string_view kTitle = "Settings for Replenishment Clubs";
    ReplenishmentSettingsBrowse(core::Session& session, platform::Table& settings);
};

/// The comment-log date and time: mm/dd/yyyy hh:mm:ss AM/PM.
[[nodiscard]] std::string clubStamp(const platform::DateTime& when);

}  // namespace quorvane::clubs
