/*
 * Decides whether a user is shown the tickler list, and on which rows. The arguments are checked
 * first, then the two pop-up preferences are read from the user's login row, and only then are
 * ticklers looked up through readTicklers and the list opened through ticklers. The caller's work
 * area is kept for the whole call, so each way out puts it back.
 */
#include "marketing/tickler_popup.h"

#include <memory>
#include <optional>
#include <string>

#include "core/session.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "marketing/ticklers.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"

namespace quorvane::marketing {

using platform::Table;
using platform::Value;

namespace {

void plainBox(core::Session& session, const std::string& text) {
    platform::SystemBox box;
    box.text = text;
    box.title = "Quorvane";
    (void)session.ui().systemBox(box);
}

/// The current user's `logins` row, read apart so that no work area moves; nullptr when
/// the user has none.
std::unique_ptr<Table> userLogins(core::Session& session) {
    std::unique_ptr<Table> logins = core::openApart(session, session.dataSet.originaldir, "logins",
                                                    "logins_tickler", "sales_id");
    if (logins == nullptr ||
        !core::seekLoginId(*logins, platform::upper(platform::alltrim(session.login.lastid)))) {
        return nullptr;
    }
    return logins;
}

// A `logins` table without the field counts as the preference being off; the schema is tested
// first so that get is not asked for a missing field.
bool preference(const Table& logins, std::string_view field) {
    return logins.schema().field(field) != nullptr && platform::logicalOf(logins.get(field));
}

/// Puts the caller's selected work area back, with its order and row, however the pop-up
/// ends.
class CallerPlace {
public:
    explicit CallerPlace(core::Session& session)
        : m_session(session), m_selected(session.selected()) {
        if (Table* table = session.selectedTable(); table != nullptr) {
            m_place.emplace(*table);
        }
    }
    ~CallerPlace() {
        // The row and order go back before the selection does. Left to member destruction, m_place
        // would be restored only after select had run.
        m_place.reset();
        m_session.select(m_selected);
    }
    CallerPlace(const CallerPlace&) = delete;
    CallerPlace& operator=(const CallerPlace&) = delete;

private:
    core::Session& m_session;
    std::string m_selected;
    std::optional<platform::KeptPlace> m_place;
};

}  // namespace

void Call_Ticklers_Form(core::Session& session, const std::vector<Value>& arguments) {
    const CallerPlace place(session);
    if (arguments.empty()) {
        plainBox(session, std::string(kNoPopupParameters));
        return;
    }
    if (!arguments[0].isText()) {
        plainBox(session, std::string(kBadPopupMode));
        return;
    }
    if (arguments.size() < 2 || !arguments[1].isText()) {
        plainBox(session, std::string(kBadPopupProgram));
        return;
    }
    // Only the ends are trimmed, and case counts: " BEGIN " is accepted, "begin" ends in the
    // unrecognized box.
    const std::string mode = platform::alltrim(arguments[0].text());
    const std::string program = arguments[1].text();
    bool atLogin = false;
    bool whileRunning = false;
    {
        // The block closes the login table before a list can open and stay on screen.
        std::unique_ptr<Table> logins = userLogins(session);
        if (logins == nullptr) {
            return;
        }
        atLogin = preference(*logins, "tick_pop_b");
        whileRunning = preference(*logins, "tick_pop_r");
    }
    TicklerRestriction open{.salesId = session.login.lastid};
    if (mode == "BEGIN") {
        if (!atLogin) {
            return;
        }
        const platform::Date today = session.clock().today();
        open.begin = today;
        open.end = today;
        // Read once beforehand so that a day without ticklers opens nothing; the list reads the
        // rows again itself.
        if (!readTicklers(session, open).empty()) {
            ticklers(session, program, "TODAY", open);
        }
    } else if (mode == "RUNNING") {
        // With the preference off, the test stops before reading any ticklers.
        if (whileRunning && !readTicklers(session, open).empty()) {
            ticklers(session, program, "TODAY", open);
        }
    } else if (mode == "ALT-T") {
        ticklers(session, program, "ALL", open);
    } else {
        plainBox(session, "Unrecognized parameter [PC_MODE]: " + mode +
                              " was passed to the CALL_TICKLERS_FORM program.");
    }
}

void registerTicklerModules(core::Modules& modules) {
    modules.add("Call_Ticklers_Form", [](core::Session& session, const std::vector<Value>& args) {
        Call_Ticklers_Form(session, args);
    });
}

}  // namespace quorvane::marketing
