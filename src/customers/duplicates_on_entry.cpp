/*
 * Looks for customers who match a new entry by last name and ZIP code, and lets the user continue,
 * cancel the entry or switch to one of them. checkDuplicatesOnEntry builds the work area
 * `dupcusts`, shows it through Dups when it has rows, and turns the result into a
 * DuplicateOutcome. The screen reports back in two ways: the memvars `switchcust` and
 * `cancelentry`, and the row `dupcusts` stands on. That row has to be read before the work area is
 * closed.
 */
#include "customers/duplicates_on_entry.h"

#include "core/table_open.h"
#include "customers/lookup_tables.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/value.h"

namespace quorvane::customers {

using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kProgram = "DUPDISP";

// A field the record lacks gives empty text, so a line can still be built from a row without that
// column.
std::string trimmed(const platform::Record& row, std::string_view field) {
    return row.has(field) ? platform::rtrim(row.get(field).text()) : std::string();
}

// A memvar that is missing or not logical counts as off.
bool memvarOn(const core::Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value != nullptr && value->isLogical() && value->logical();
}

}  // namespace

Table& buildDupcusts(core::Session& session, std::string_view lastname, std::string_view zipcode,
                     int64_t custnum) {
    Table* cust = core::openedTable(session, "cust", session.dataSet.datadir,
                                    core::ModeClause::Default, {}, kProgram);
    if (cust == nullptr) {
        // Callers get a valid, empty table when `cust` cannot be opened, so a count of zero reads
        // as no duplicates.
        return lookup_tables::emptyWorkArea(session, "dupcusts");
    }
    const platform::FieldDef* lastnameField = cust->schema().field("lastname");
    // The typed name is cut to the width of the stored field, since a longer one could never equal
    // a stored value.
    const std::string name = platform::rtrim(platform::cutToWidth(
        lastname,
        lastnameField == nullptr ? lastname.size() : static_cast<size_t>(lastnameField->width)));
    // The first five characters of the stored ZIP code against those of the entry, blanks at
    // the end aside: a stored code equal to them, or one that goes on after all five.
    const std::string area = platform::padRight(platform::cutToWidth(zipcode, 5), 5);
    const platform::Dialect& dialect = session.store().connection().dialect();
    const std::string select = "SELECT " + lookup_tables::columnList(cust->schema(), "c.") +
                               " FROM " + lookup_tables::sourceOf(*cust) +
                               " c WHERE (c.zipcode = ? OR " + dialect.likeCondition("c.zipcode") +
                               ") AND c.lastname = ? AND c.custnum <> ?"
                               " ORDER BY c.lastname, c._recno";
    return lookup_tables::rebuildWorkArea(
        session, "dupcusts", select,
        {Value(platform::rtrim(area)),
         Value(platform::likePattern(area, platform::LikeMatch::Prefix)), Value(name),
         Value(custnum)});
}

std::string dupLine(const platform::Record& row) {
    return trimmed(row, "firstname") + " " + trimmed(row, "lastname") + "  -  " +
           trimmed(row, "city") + ", " + trimmed(row, "state") + "    " + trimmed(row, "phone");
}

// --- the duplicates screen -----------------------------------------------------------------

DupDisp::DupDisp(core::Session& session, Table& dupcusts)
    : m_session(session), m_dupcusts(dupcusts) {
    // The lines are a copy taken once; each keeps its record number so that selectCustomer can
    // find the row again. The walk leaves the table at its end, hence the goTop afterwards.
    for (m_dupcusts.goTop(); !m_dupcusts.eof(); m_dupcusts.skip()) {
        m_lines.push_back({m_dupcusts.recno(), m_dupcusts.get("custnum").integer(),
                           dupLine(m_dupcusts.record())});
    }
    m_dupcusts.goTop();
    m_current = m_lines.empty() ? -1 : 0;
}

void DupDisp::highlight(int index) {
    if (index >= 0 && index < static_cast<int>(m_lines.size())) {
        m_current = index;
    }
}

void DupDisp::selectCustomer() {
    if (m_current < 0) {
        return;  // nothing listed to take
    }
    const DupLine& line = m_lines[static_cast<size_t>(m_current)];
    (void)m_dupcusts.go(line.recno);
    m_chosen = line.custnum;
    m_switchcust = true;
    close();
}

void DupDisp::continueAdding() {
    close();
}

void DupDisp::cancelNewEntry() {
    m_cancelentry = true;
    close();
}

bool Dups(core::Session& session) {
    // Cleared before the work area is looked up, so an early return leaves no answer from a
    // previous run.
    session.setMemvar("cancelentry", Value(false));
    Table* dupcusts = session.area("dupcusts");
    if (dupcusts == nullptr) {
        return false;
    }
    DupDisp screen(session, *dupcusts);
    session.screens().show(screen);
    // Only a switch is written; `switchcust` is never set to false here, so a caller that reads it
    // must reset it first.
    if (screen.switchcust()) {
        session.setMemvar("switchcust", Value(true));
    }
    session.setMemvar("cancelentry", Value(screen.cancelentry()));
    return screen.cancelentry();
}

DuplicateOutcome checkDuplicatesOnEntry(core::Session& session, std::string_view lastname,
                                        std::string_view zipcode, int64_t custnum) {
    DuplicateOutcome outcome;
    // Tested before the notice goes up, so this return has no wait message or work area to clean
    // up.
    if (platform::alltrim(lastname).empty() || platform::alltrim(zipcode).empty()) {
        return outcome;
    }
    session.ui().showWait(std::string(kCheckingDuplicatesText));
    Table& dupcusts = buildDupcusts(session, lastname, zipcode, custnum);
    if (dupcusts.recordCount() > 0) {
        session.setMemvar("switchcust", Value(false));
        if (Dups(session)) {
            // A No leaves the outcome at Continue, and the entry goes on.
            if (session.ui().yesno(std::string(kCancelEntryQuestion))) {
                outcome.answer = DuplicateAnswer::CancelEntry;
            }
        } else if (memvarOn(session, "switchcust")) {
            if (Table* chosen = session.area("dupcusts"); chosen != nullptr && !chosen->eof()) {
                outcome.answer = DuplicateAnswer::Switch;
                outcome.custnum = chosen->get("custnum").integer();
            }
        }
    }
    (void)session.closeArea("dupcusts");
    session.ui().clearWait();
    return outcome;
}

void registerDuplicatesOnEntry(core::Modules& modules) {
    modules.add("dupdisp",
                [](core::Session& session, const std::vector<Value>&) { (void)Dups(session); });
}

}  // namespace quorvane::customers
