/*
 * Lets the user choose a client code from the `switches` rows and stores it in the session's
 * startup settings. Loading fills the row list and places the cursor, and exit() writes back the
 * code found there. The cursor is either -1 or a valid index into the rows, which the unchecked
 * indexing here relies on.
 */
#include "config/version_code.h"

#include "config/settings.h"
#include "platform/store/table.h"

namespace quorvane::config {

using platform::Value;

VersionCodeScreen::VersionCodeScreen(core::Session& session) : m_session(session) {
    load(session.startup.versioncode);
}

// With rows 10, 20 and 30, code 20 puts the cursor at index 1, while code 25 matches nothing and
// falls back to index 0. Without the table, the list stays empty and the cursor -1.
void VersionCodeScreen::load(int64_t code) {
    m_rows.clear();
    m_highlight = -1;
    platform::Table* switches = m_session.area("switches");
    if (switches == nullptr) {
        return;
    }
    m_rows = lookupRows(*switches, "clinum", "clinum", "client");
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].number == code) {
            m_highlight = static_cast<int>(i);
            break;
        }
    }
    if (m_highlight < 0 && !m_rows.empty()) {
        m_highlight = 0;
    }
}

void VersionCodeScreen::highlight(int index) {
    // An index out of range leaves the cursor where it was.
    if (index >= 0 && index < static_cast<int>(m_rows.size())) {
        m_highlight = index;
    }
}

void VersionCodeScreen::exit() {
    if (m_highlight >= 0) {
        m_session.startup.versioncode =
            static_cast<int>(m_rows[static_cast<size_t>(m_highlight)].number);
        (void)selectClientSwitches(m_session);
    }
    close();
}

void VersionCodeScreen::browseTable() {
    {
        SwitchesBrowse grid(m_session);
        m_session.screens().show(grid);
    }
    // Taken before load(), which clears the rows and resets the cursor.
    const int64_t code = m_highlight >= 0 ? m_rows[static_cast<size_t>(m_highlight)].number
                                          : m_session.startup.versioncode;
    load(code);
    // The grid may have changed the current code's row: every reader sees it as it is now.
    if (platform::Table* switches = m_session.area("switches");
        switches != nullptr && !switches->eof()) {
        switches->refresh();
    }
}

bool versionCodeButtonVisible(core::Session& session) {
    return session.login.debugmode && rowLogical(session, "local_cfg", "develmode");
}

bool versionCodeButton(core::Session& session) {
    if (!versionCodeButtonVisible(session) || session.login.lastid != "QX") {
        return false;
    }
    return session.modules.run(session, "version_code");
}

void version_code(core::Session& session) {
    VersionCodeScreen screen(session);
    session.screens().show(screen);
}

}  // namespace quorvane::config
