#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/settings_copy.h"
#include "core/modules.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::config {

inline constexpr std::string_view kClearMessageQuestion = "Clear message?";
inline constexpr std::string_view kCancelChangesQuestion = "Cancel Changes?";

/// The opening-screen message editor "osmess" ("Comments"): `osmessage` and `osmenddate` of
/// the installation's `cfg`, edited in a copy and written back field by field, only what
/// was changed.
class OpeningMessageEditor : public platform::ScreenModel {
public:
    explicit OpeningMessageEditor(core::Session& session);
    static constexpr std::string_view kFormName = "osmess";
    std::string_view formName() const override { return kFormName; }

    /// The opening steps: the message and the end date taken from `cfg` (opened from the
    /// program folder when it is not open); the end-date box set when there is a date.
    /// False when `cfg` has no row (nothing can be edited then).
    bool open();

    const std::string& message() const { return m_message; }
    void setMessage(std::string text) { m_message = std::move(text); }
    /// "Use end date for the message displayed?" and "Display message through:".
    bool useEndDate() const { return m_useEndDate; }
    bool endDateEnabled() const { return m_useEndDate; }
    platform::Date endDate() const { return m_endDate; }
    /// Setting the box puts today into the end date; clearing it empties the date.
    void setUseEndDate(bool on);
    /// The date typed or picked; ignored while the field is disabled.
    void setEndDate(platform::Date date);

    /// True when the message or the end date differs from `cfg` as it was taken.
    [[nodiscard]] bool changed() const;
    /// "Clear Text": after "Clear message?", the message is emptied.
    void clearText();
    /// Save (and File > Save Changes): writes what changed into `cfg` and closes; the form
    /// stays open when the row stays locked by another session (with the message).
    bool save();
    /// Cancel (and File > Exit): closes at once when nothing changed, else after
    /// "Cancel Changes?".
    void cancel();
    /// The Help items of the menu bar: "manual" or "about".
    void help(std::string_view module);

private:
    core::Session& m_session;
    SettingsCopy m_copy;
    std::string m_message;
    platform::Date m_endDate;
    bool m_useEndDate = false;
};

/// The captions of the completed-order criteria, in code order (code = index + 1).
inline constexpr std::array<std::string_view, 5> kCompletionCriteria = {
    "Shipped Only",
    "Settled and Shipped",
    "Settled, Shipped and Exported to POS (or accounting)",
    "Shipped and Exported to POS (or accounting)",
    "Exported to another DVP",
};

/// The completed-order criteria screen "setup" ("Setup", help topic 90): one choice of the
/// five, stored in `comp_crit` of the data set's `datacfg` (0 for none).
class CompletedOrderSetup : public platform::ScreenModel {
public:
    explicit CompletedOrderSetup(core::Session& session);
    static constexpr std::string_view kFormName = "setup";
    std::string_view formName() const override { return kFormName; }
    static constexpr int kHelpTopic = 90;

    /// The opening steps: the stored code's choice selected (none for 0 or a code outside
    /// 1 to 5). False when `datacfg` has no row.
    bool open();

    /// The selected choice: 1 to 5, 0 for none.
    int64_t choice() const { return m_choice; }
    /// Selects a choice; anything outside 0 to 5 is ignored.
    void choose(int64_t code);
    /// Save: stores the choice (0 when none is selected) and closes; stays open when the
    /// row stays locked by another session (with the message).
    bool save();
    /// Cancel: closes without storing.
    void cancel() { close(); }
    /// The Help items ("manual" opens on the screen's topic) and "about".
    void help(std::string_view module);

private:
    core::Session& m_session;
    SettingsCopy m_copy;
    int64_t m_choice = 0;
};

/// Shows the message editor and waits until it closes.
void osmess(core::Session& session);
/// Shows the criteria screen and waits until it closes.
void setup(core::Session& session);

/// Registers the modules "osmess" and "setup".
void registerOpeningMessageAndSetup(core::Modules& modules);

}  // namespace quorvane::config
