#include "core/message_of_day.h"

#include <utility>

#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::core {

namespace {

/// The `cfg` row read fresh (the message may have been edited by another session); opened
/// from the program folder when it is not open. nullptr when there is none.
platform::Table* cfgRow(Session& session) {
    platform::Table* cfg =
        openedTable(session, "cfg", session.dataSet.originaldir, ModeClause::SHARED, "", "OSNOTES");
    if (cfg == nullptr) {
        return nullptr;
    }
    cfg->goTop();
    return cfg->eof() ? nullptr : cfg;
}

std::string installationMessage(platform::Table& cfg) {
    const platform::Value& value = cfg.get("osmessage");
    return value.isText() ? value.text() : std::string();
}

/// Empty as the system counts a text empty: nothing but blanks, tabs and line ends.
bool isEmptyText(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

void showNotes(Session& session, NotesForm& form) {
    session.screens().show(form);
}

}  // namespace

NotesForm::NotesForm(Session& session, std::string text, bool readOnly)
    : m_session(session), m_text(std::move(text)), m_readOnly(readOnly) {}

void NotesForm::setText(std::string text) {
    if (!m_readOnly) {
        m_text = std::move(text);
    }
}

void NotesForm::tableOfContents() {
    guarded([this] { (void)m_session.modules.run(m_session, "manual"); });
}

void NotesForm::about() {
    guarded([this] { (void)m_session.modules.run(m_session, "about"); });
}

void osnotes(Session& session) {
    NotesForm form(session, session.startup.cfgosmessage);
    showNotes(session, form);
}

void osmessod(Session& session) {
    platform::Table* cfg = cfgRow(session);
    NotesForm form(session, cfg == nullptr ? std::string() : installationMessage(*cfg), true);
    showNotes(session, form);
}

int showMessageOfTheDay(Session& session) {
    platform::Table* cfg = cfgRow(session);
    if (cfg == nullptr) {
        return 0;
    }
    std::string message = installationMessage(*cfg);
    if (isEmptyText(message)) {
        return 0;
    }
    const platform::Value& end = cfg->get("osmenddate");
    if (end.isDate() && !end.date().isEmpty() && end.date() < session.clock().today()) {
        return 0;
    }
    session.startup.cfgosmessage = std::move(message);
    osnotes(session);
    return 1;
}

}  // namespace quorvane::core
