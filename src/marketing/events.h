#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/ui/screens.h"

namespace quorvane::marketing {

// --- the texts of the events screens --------------------------------------------------------
inline constexpr std::string_view kEventsTitle = "Add/Edit Export Events";
inline constexpr std::string_view kEventsHeading =
    "EVENT NO        DESCRIPTION                           ACTIVE?";
inline constexpr std::string_view kEventsCloseTip = "Close screen.";
inline constexpr std::string_view kEventEditTitle = "Event Add/Edit";
inline constexpr std::string_view kEventEditHeading = "Add / Edit Events";
inline constexpr std::string_view kNoEvdtfldsText = "Unable to locate EVDTFLDS record.";
inline constexpr std::string_view kNoEventNameText = "You must enter an Event Name.";
inline constexpr std::string_view kNoDateParameterText =
    "Unable to locate EVDTFLDS record for Date Parameter.";
inline constexpr std::string_view kNoEventNumberText =
    "ERROR 901: Unable to get a unique record number.";

/// The list line of an event: the number right-aligned in 5, 7 blanks, the first 25
/// characters of the name (padded), 2 blanks, "Yes" or "No ".
[[nodiscard]] std::string eventLine(int64_t eventnum, std::string_view eventname, bool active);

/// One event of the list.
struct EventRow {
    int64_t eventnum = 0;
    std::string line;
};

/// The events list screen `events`: every event in number order; choosing a line edits it,
/// "Add" adds one; the list is read again after the add/edit screen closes.
class EventsList : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "events";
    std::string_view formName() const override { return kFormName; }

    explicit EventsList(core::Session& session) : m_session(session) {}

    /// Reads the list afresh.
    void load();
    const std::vector<EventRow>& rows() const { return m_rows; }

    /// Opens the add/edit screen on the event of a line (EDIT), then reads the list again.
    void choose(size_t row);
    /// Opens the add/edit screen in ADD mode, then reads the list again.
    void add();
    /// The picture button and the menu bar's Exit: closes the list.
    void closeScreen() { close(); }
    /// A Help item of the general menu bar: runs its module.
    void help(std::string_view module);

private:
    core::Session& m_session;
    std::vector<EventRow> m_rows;
};

/// One rule of the "Select Event Rules" list.
struct EventRuleRow {
    int64_t optnum = 0;
    std::string optname;
    bool selected = false;
    /// `optname`, 3 blanks, "Yes" or "No ".
    [[nodiscard]] std::string line() const;
};

/// Where the add/edit screen puts the cursor after a refused OK.
enum class EventFocus { None, Name, DateParameter };

/// The event add/edit screen `eventae`, mode "ADD" or "EDIT".
class EventAddEdit : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "eventae";
    std::string_view formName() const override { return kFormName; }

    EventAddEdit(core::Session& session, bool adding, int64_t eventnum = 0)
        : m_session(session), m_adding(adding), m_eventnum(adding ? 0 : eventnum) {}

    /// The opening steps: the rules all "No ", then (EDIT) the event, its date parameter
    /// ("Unable to locate EVDTFLDS record." when its row is gone) and its rules.
    void open();

    bool adding() const { return m_adding; }
    int64_t eventnum() const { return m_eventnum; }
    const std::string& eventname() const { return m_eventname; }
    void setEventname(std::string name) { m_eventname = std::move(name); }
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }

    /// The `desc` of every `evdtflds` row, in table order.
    const std::vector<std::string>& dateParameters() const { return m_dateParameters; }
    /// The chosen date parameter ("" for none).
    const std::string& dateParameter() const { return m_dateParameter; }
    void setDateParameter(std::string desc) { m_dateParameter = std::move(desc); }

    const std::vector<EventRuleRow>& rules() const { return m_rules; }
    /// A double-click on a rule: "Yes" and "No " change places.
    void toggleRule(size_t row);

    /// OK: checks, then writes the event and its rules in one transaction and closes. false
    /// (a message shown, the screen open, nothing written) when refused.
    bool ok();
    /// Cancel (and the menu bar's Exit): closes, nothing written.
    void cancel() { close(); }
    /// A Help item of the general menu bar: runs its module.
    void help(std::string_view module);

    EventFocus focus() const { return m_focus; }

private:
    core::Session& m_session;
    bool m_adding;
    int64_t m_eventnum;
    std::string m_eventname;
    bool m_active = true;
    std::vector<std::string> m_dateParameters;
    std::string m_dateParameter;
    std::vector<EventRuleRow> m_rules;
    EventFocus m_focus = EventFocus::None;
};

/// events: the events list, shown until closed.
void events(core::Session& session);
/// eventae: the add/edit screen in mode "ADD" or "EDIT" (on `eventnum`).
void eventae(core::Session& session, std::string_view mode, int64_t eventnum);

/// Registers `events` and `eventae` (arguments: mode, event number).
void registerEventModules(core::Modules& modules);

}  // namespace quorvane::marketing
