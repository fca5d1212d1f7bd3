/*
 * Provides two small settings forms, one for the opening-screen message and one for the
 * completed-order criteria. Both follow the same path: open the table, take a copy of its row,
 * edit members of the form, then put them into the copy and write it on save. A failed write
 * leaves the form open with the user's input intact. The message form compares its members with
 * the copy to find changes, while the criteria form writes its choice without comparing.
 */
#include "config/opening_message.h"

#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::config {

using platform::Date;
using platform::Value;

namespace {

constexpr std::string_view kProgram = "OSMESS";

// A value that is not text becomes an empty string. Loading and comparing both go through this, so
// an unset memo and an untouched empty box count as equal.
std::string memoText(const Value& value) {
    return value.isText() ? value.text() : std::string();
}

Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

}  // namespace

// --- the opening-screen message -------------------------------------------------------------

OpeningMessageEditor::OpeningMessageEditor(core::Session& session)
    : m_session(session), m_copy(session, "cfg") {}

// The table has to be open before the copy is taken from it, so the order of the two tests
// matters; the short circuit skips take() when opening fails.
bool OpeningMessageEditor::open() {
    if (core::openedTable(m_session, "cfg", m_session.dataSet.originaldir, core::ModeClause::SHARED,
                          "", kProgram) == nullptr ||
        !m_copy.take()) {
        return false;
    }
    m_message = memoText(m_copy.get("osmessage"));
    m_endDate = dateOf(m_copy.get("osmenddate"));
    // The box is not stored anywhere: it follows from whether the row has an end date.
    m_useEndDate = !m_endDate.isEmpty();
    return true;
}

// Ticking the box replaces whatever date was there with today, and clearing it leaves an empty
// date, which is what gets saved as "no end date".
void OpeningMessageEditor::setUseEndDate(bool on) {
    m_useEndDate = on;
    m_endDate = on ? m_session.clock().today() : Date();
}

void OpeningMessageEditor::setEndDate(Date date) {
    if (m_useEndDate) {
        m_endDate = date;
    }
}

// Without a copy there is nothing to compare with, so the answer is false and cancel() closes
// without a question.
bool OpeningMessageEditor::changed() const {
    if (!m_copy.taken()) {
        return false;
    }
    return m_message != memoText(m_copy.get("osmessage")) ||
           m_endDate != dateOf(m_copy.get("osmenddate"));
}

void OpeningMessageEditor::clearText() {
    if (m_session.ui().yesno(std::string(kClearMessageQuestion), true)) {
        m_message.clear();
    }
}

bool OpeningMessageEditor::save() {
    if (!m_copy.taken()) {
        close();
        return false;
    }
    // Only a field that differs goes into the copy, so an untouched one is never written
    // back over another session's change.
    if (m_message != memoText(m_copy.get("osmessage"))) {
        m_copy.set("osmessage", Value(m_message));
    }
    if (m_endDate != dateOf(m_copy.get("osmenddate"))) {
        m_copy.set("osmenddate", Value(m_endDate));
    }
    if (!m_copy.write()) {
        return false;
    }
    close();
    return true;
}

// The question is asked only when something differs, thanks to the short circuit; answering No
// keeps the form open with the edits.
void OpeningMessageEditor::cancel() {
    if (!changed() || m_session.ui().yesno(std::string(kCancelChangesQuestion), true)) {
        close();
    }
}

void OpeningMessageEditor::help(std::string_view module) {
    (void)m_session.modules.run(m_session, module);
}

void osmess(core::Session& session) {
    OpeningMessageEditor editor(session);
    if (!editor.open()) {
        return;
    }
    session.screens().show(editor);
}

// --- the completed-order criteria -----------------------------------------------------------

CompletedOrderSetup::CompletedOrderSetup(core::Session& session)
    : m_session(session), m_copy(session, "datacfg") {}

bool CompletedOrderSetup::open() {
    if (core::openedTable(m_session, "datacfg", m_session.dataSet.datadir, core::ModeClause::SHARED,
                          "", kProgram) == nullptr ||
        !m_copy.take()) {
        return false;
    }
    // The code may arrive as an integer or a decimal, so a stored 3.00 is read as 3; other kinds
    // of value count as 0.
    const Value& stored = m_copy.get("comp_crit");
    const int64_t code = stored.isInteger()   ? stored.integer()
                         : stored.isDecimal() ? stored.decimal().wholePart()
                                              : 0;
    // Codes beyond the list of criteria become "none": with five criteria, 5 is kept while 6 or -1
    // turns into 0. Saving afterwards stores that 0.
    m_choice = code >= 1 && code <= static_cast<int64_t>(kCompletionCriteria.size()) ? code : 0;
    return true;
}

void CompletedOrderSetup::choose(int64_t code) {
    if (code >= 0 && code <= static_cast<int64_t>(kCompletionCriteria.size())) {
        m_choice = code;
    }
}

bool CompletedOrderSetup::save() {
    if (!m_copy.taken()) {
        close();
        return false;
    }
    // Written even when the choice is unchanged, so a choice another session saved in the meantime
    // is replaced by the one shown here.
    m_copy.set("comp_crit", Value(m_choice));
    if (!m_copy.write()) {
        return false;
    }
    close();
    return true;
}

void CompletedOrderSetup::help(std::string_view module) {
    // Only the manual takes a topic number; other modules are run without arguments.
    if (module == "manual") {
        (void)m_session.modules.run(m_session, module, {Value(int64_t{kHelpTopic})});
        return;
    }
    (void)m_session.modules.run(m_session, module);
}

void setup(core::Session& session) {
    CompletedOrderSetup screen(session);
    if (!screen.open()) {
        return;
    }
    session.screens().show(screen);
}

void registerOpeningMessageAndSetup(core::Modules& modules) {
    // The lambdas drop the argument list, since neither screen takes parameters.
    modules.add("osmess",
                [](core::Session& session, const std::vector<Value>&) { osmess(session); });
    modules.add("setup", [](core::Session& session, const std::vector<Value>&) { setup(session); });
}

}  // namespace quorvane::config
