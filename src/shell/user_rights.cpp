/*
 * Holds the logic behind two login forms, with the session's memory variables as the state they
 * share with their callers. The rights form keeps no values of its own: each accepted change goes
 * straight into a memory variable. The preferences form works on private members, which open()
 * fills and save() puts back, so a cancelled form leaves behind no edits. When `plSave` is true,
 * the user's `logins` row is read before the members are filled and written before the memory
 * variables are set. open() has to run before the form is shown, because it can close the form.
 */
#include "shell/user_rights.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

#include "core/record_locks.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "shell/logins.h"

namespace quorvane::shell {
namespace {

using platform::Table;
using platform::Value;

constexpr int64_t kLowestLevel = 1;
constexpr int64_t kHighestLevel = 9;

// A variable that is absent or holds something other than a logical reads as false, so a form
// opened before the variable exists shows a cleared box.
bool logicalMemvar(const core::Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value != nullptr && value->isLogical() && value->logical();
}

std::string textMemvar(const core::Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value == nullptr ? std::string() : platform::rtrim(value->display());
}

// Gate for setRight(): without it a caller could overwrite an unrelated memory variable by passing
// its name.
bool isRightField(std::string_view field) {
    return std::any_of(kRightFields.begin(), kRightFields.end(),
                       [field](const RightField& right) { return right.field == field; });
}

// The result indexes both kPreferenceChecks and m_checks, which share one order; -1 stands for an
// unknown field, so callers must test it before using it as an index.
int checkIndex(std::string_view field) {
    for (std::size_t i = 0; i < kPreferenceChecks.size(); ++i) {
        if (kPreferenceChecks[i].field == field) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

// --- the rights form ----------------------------------------------------------------------

SecuritySettings::SecuritySettings(core::Session& session) : m_session(session) {}

bool SecuritySettings::right(std::string_view field) const {
    return logicalMemvar(m_session, field);
}

// A refused change is dropped without a message: the variable keeps its value, and a later right()
// call shows the old state.
void SecuritySettings::setRight(std::string_view field, bool on) {
    if (!editable() || !isRightField(field)) {
        return;
    }
    m_session.setMemvar(field, Value(on));
}

// A value that is missing or not numeric gives an empty text instead of being displayed as
// something that looks like a level.
std::string SecuritySettings::privilegeText() const {
    const Value* value = m_session.memvar("privilege");
    if (value == nullptr || !value->isNumeric()) {
        return {};
    }
    return platform::alltrim(value->display());
}

bool SecuritySettings::setPrivilegeText(std::string_view typed) {
    if (!editable()) {
        return false;
    }
    const std::string text = platform::alltrim(typed);
    int64_t level = 0;
    // Parsing stops at the first character that is no digit, so "7a" yields 7 with `end` on the
    // "a"; comparing `end` with the end of the text rejects it. " 7 " is taken because it was
    // trimmed, "-3" parses but falls below the range, and a number too big for 64 bits sets
    // `error`.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    // Levels outside 1 to 9 mean nothing to the level checks: 0 shuts a login out of
    // everything and 10 or more passes every check, so they are not taken.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        level < kLowestLevel || level > kHighestLevel) {
        m_session.ui().message(std::string(kPrivilegeRefusedText));
        return false;
    }
    m_session.setMemvar("privilege", Value(level));
    return true;
}

// --- the preferences form -----------------------------------------------------------------

std::string_view caseText(SaveCase option) {
    switch (option) {
        case SaveCase::Upper:
            return "UPPER";
        case SaveCase::Proper:
            return "PROPER";
        case SaveCase::Lower:
            return "LOWER";
        // None shares the text of Entered, so a form saved with no option chosen stores "ENTERED"
        // and shows the fourth option when next opened.
        case SaveCase::Entered:
        case SaveCase::None:
            break;
    }
    return "ENTERED";
}

SaveCase caseOption(std::string_view stored) {
    const std::string text = platform::rtrim(stored);
    // None is left out of the list because its text equals that of Entered. The comparison is
    // exact: "UPPER  " matches after trimming, while "upper" gives None.
    for (SaveCase option :
         {SaveCase::Upper, SaveCase::Proper, SaveCase::Lower, SaveCase::Entered}) {
        if (text == caseText(option)) {
            return option;
        }
    }
    return SaveCase::None;
}

Preferences::Preferences(core::Session& session, bool plSave)
    : m_session(session), m_plSave(plSave) {}

void Preferences::open() {
    // The row's values go into the memory variables first, so the code after this block can read
    // from one place in both modes.
    if (m_plSave) {
        Table* logins = userRow();
        // userRow() has already shown the message and closed the form; the launcher sees closed()
        // and does not show it.
        if (logins == nullptr) {
            return;
        }
        m_session.setMemvar("sales_id", logins->get("sales_id"));
        m_session.setMemvar("case4save", logins->get("case4save"));
        for (const PreferenceField& check : kPreferenceChecks) {
            m_session.setMemvar(check.field, logins->get(check.field));
        }
    }
    m_salesId = textMemvar(m_session, "sales_id");
    m_case = caseOption(textMemvar(m_session, "case4save"));
    for (std::size_t i = 0; i < kPreferenceChecks.size(); ++i) {
        m_checks[i] = logicalMemvar(m_session, kPreferenceChecks[i].field);
    }
}

bool Preferences::check(std::string_view field) const {
    const int index = checkIndex(field);
    return index >= 0 && m_checks[static_cast<std::size_t>(index)];
}

void Preferences::setCheck(std::string_view field, bool on) {
    const int index = checkIndex(field);
    if (index >= 0) {
        m_checks[static_cast<std::size_t>(index)] = on;
    }
}

// Gathers the new values once, then uses the same list for the row and for the memory variables,
// so the two cannot differ. `sales_id` is not in the list, since the form shows it read-only.
bool Preferences::save() {
    std::vector<std::pair<std::string, Value>> fields;
    fields.emplace_back("case4save", Value(caseText(m_case)));
    for (std::size_t i = 0; i < kPreferenceChecks.size(); ++i) {
        fields.emplace_back(std::string(kPreferenceChecks[i].field), Value(m_checks[i]));
    }
    if (m_plSave) {
        Table* logins = userRow();
        if (logins == nullptr) {
            return false;
        }
        // The row is written before the memory variables are touched. If it is busy, they keep
        // their old values and the form stays open with the user's edits for another try.
        if (!core::writeOrSayBusy(m_session, kPreferencesInUseText,
                                  [&] { logins->replace(fields); })) {
            return false;
        }
    }
    // Moving the values out is possible here because the row has been written and the list is not
    // read again.
    for (auto& [field, value] : fields) {
        m_session.setMemvar(field, std::move(value));
    }
    close();
    return true;
}

// Called by open() and again by save(), so the row is located afresh before it is written. On
// failure the form is closed here, and callers just return.
Table* Preferences::userRow() {
    Table* logins = loginsOnId(m_session) == nullptr ? nullptr : core::userLoginRow(m_session);
    if (logins == nullptr) {
        const std::string id = platform::alltrim(m_session.login.lastid);
        m_session.ui().message("Unable to locate sales ID [ " + id +
                               " ] in the LOGINS table.  The LOGINS table may need to be "
                               "reindexed.");
        close();
        return nullptr;
    }
    return logins;
}

void Preferences::cancel() {
    if (m_session.ui().yesno(std::string(kPreferencesCancelQuestion))) {
        close();
    }
}

// --- launchers ----------------------------------------------------------------------------

void logins_security_settings(core::Session& session) {
    // The login editor's button is disabled for others; this keeps any other caller from
    // handing a user his own rights.
    if (!session.login.g_is_supervisor) {
        session.ui().message(std::string(kSecuritySupervisorText));
        return;
    }
    SecuritySettings form(session);
    session.screens().show(form);
}

void logins_preferences(core::Session& session, bool plSave) {
    Preferences form(session, plSave);
    // The members have to be loaded before the form is shown; a user without a row has seen the
    // message by now and gets no form.
    form.open();
    if (form.closed()) {
        return;
    }
    session.screens().show(form);
}

void registerUserRights(core::Modules& modules) {
    modules.add(
        "logins_preferences", [](core::Session& session, const std::vector<Value>& arguments) {
            // The order of the tests matters: front() needs a non-empty list, and logical() is
            // asked only of a logical value.
            const bool plSave =
                !arguments.empty() && arguments.front().isLogical() && arguments.front().logical();
            logins_preferences(session, plSave);
        });
    modules.add("logins_security_settings", [](core::Session& session, const std::vector<Value>&) {
        logins_security_settings(session);
    });
}

}  // namespace quorvane::shell
