/*
 * Keeps the list of payment terms: a screen adds, changes and removes rows of the terms table, and
 * a run-wide array holds the descriptions for the rest of the program. The screen works on rows
 * copied by reload, with m_current as the highlighted index and two text boxes for the edited
 * values. Each change goes to the table first and is followed by a reload, so indexes and record
 * numbers match the table again. The run-wide array is rebuilt when the screen exits, not after
 * each change.
 */
#include "receivables/terms.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/field_input.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::receivables {

using platform::Table;
using platform::Value;

namespace {

constexpr const char* kTermsTable = "terms";
constexpr const char* kTermsTag = "termsdesc";
constexpr size_t kLineGap = 30;

Table* termsTable(core::Session& session) {
    return core::openedTable(session, kTermsTable, session.dataSet.datadir,
                             core::ModeClause::SHARED, kTermsTag, "TERMS");
}

// Gives no value when the text cannot be read as a number of up to three digits without decimals,
// so callers can tell that from a typed 0.
std::optional<int64_t> daysOf(std::string_view typed) {
    const std::optional<platform::Decimal> days = core::maskedNumber(typed, 3, 0);
    if (!days) {
        return std::nullopt;
    }
    return days->wholePart();
}

}  // namespace

// --- the run-wide list --------------------------------------------------------------------------

void buildTermsArr(core::Session& session) {
    // Collected in a local list first, so the session's array is replaced in one step. If the
    // terms table is not open in the session, the array becomes empty and does not keep its old
    // rows.
    core::Session::LookupArrays::Rows rows;
    if (Table* table = session.area(kTermsTable); table != nullptr) {
        platform::KeptPlace kept(*table);
        // Without the tag the rows are still listed, in the table's own order instead of by
        // description.
        if (!table->setOrder(kTermsTag)) {
            (void)table->setOrder("");
        }
        for (table->goTop(); !table->eof(); table->skip()) {
            rows.push_back({table->get("termsdesc")});
        }
    }
    session.arrays.termsarr = std::move(rows);
}

// --- the rules ----------------------------------------------------------------------------------

std::string termsLine(const TermsRow& row, int descWidth) {
    // With a width of 50 and 30 days, the line is two blanks, the description padded to 50, a gap
    // of 30 blanks and " 30". A negative width counts as 0, because the cast to an unsigned size
    // would otherwise make it huge.
    return "  " + platform::padRight(row.termsdesc, static_cast<size_t>(std::max(descWidth, 0))) +
           std::string(kLineGap, ' ') + platform::padLeft(std::to_string(row.days), 3);
}

bool termsInOpenOrders(core::Session& session, std::string_view termsdesc) {
    Table& orders = core::storedTable(session, "orders");
    Table& payments = core::storedTable(session, "payments");
    // An order counts as open when no payment with its paynum has a paysettldt other than the
    // empty date. An order without any payment is therefore open too, and one payment with a date
    // closes it. The two values are bound in the order of the question marks: description, then
    // empty date. LIMIT 1 is enough, as only the existence of a row matters.
    const std::string sql = "SELECT 1 FROM " + core::sqlSource(orders) + " o WHERE " +
                            core::columnOf(orders, "o", "termsdesc") +
                            " = ? AND NOT EXISTS (SELECT 1 FROM " + core::sqlSource(payments) +
                            " p WHERE " + core::columnOf(payments, "p", "paynum") + " = " +
                            core::columnOf(orders, "o", "paynum") + " AND " +
                            core::columnOf(payments, "p", "paysettldt") + " <> ?) LIMIT 1";
    return orders.database()
        .connection()
        .queryInt(sql, {Value(platform::rtrim(termsdesc)), Value(platform::Date())})
        .has_value();
}

// --- the screen ---------------------------------------------------------------------------------

TermsScreen::TermsScreen(core::Session& session) : m_session(session) {
    // The typing limit follows the table's schema; if the table or field is not found there,
    // m_descWidth keeps its initial value.
    if (const platform::TableSchema* schema = session.store().registry().find(kTermsTable)) {
        if (const platform::FieldDef* field = schema->field("termsdesc")) {
            m_descWidth = field->width;
        }
    }
    reload(0);
    m_current = m_rows.empty() ? -1 : 0;
}

// Highlight is a record number, not an index. If the record just added is fourth by description,
// m_current becomes 3. Callers pass 0 when no row is to be singled out, which leaves the first row
// highlighted. m_current is -1 exactly when the list is empty, also when the table could not be
// opened.
void TermsScreen::reload(int64_t highlight) {
    m_rows.clear();
    Table* table = termsTable(m_session);
    if (table != nullptr) {
        platform::KeptPlace kept(*table);
        if (!table->setOrder(kTermsTag)) {
            (void)table->setOrder("");
        }
        for (table->goTop(); !table->eof(); table->skip()) {
            m_rows.push_back({table->recno(), platform::textOf(table->get("termsdesc")),
                              platform::integerOf(table->get("days"))});
        }
    }
    m_current = m_rows.empty() ? -1 : 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].recno == highlight) {
            m_current = static_cast<int>(i);
        }
    }
}

std::vector<std::string> TermsScreen::lines() const {
    std::vector<std::string> out;
    out.reserve(m_rows.size());
    for (const TermsRow& row : m_rows) {
        out.push_back(termsLine(row, m_descWidth));
    }
    return out;
}

// Copies the row into the boxes, which update later writes back to the same row. An index outside
// the list changes nothing.
void TermsScreen::choose(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        return;
    }
    m_current = row;
    m_desc = m_rows[static_cast<size_t>(row)].termsdesc;
    m_days = std::to_string(m_rows[static_cast<size_t>(row)].days);
}

// The limit is compared with characters, not bytes, so accented letters do not use up extra room.
// Refused text leaves the box as it was.
bool TermsScreen::setDescription(std::string_view typed) {
    if (platform::charCount(typed) > static_cast<size_t>(m_descWidth)) {
        return false;
    }
    m_desc = std::string(typed);
    return true;
}

bool TermsScreen::setDays(std::string_view typed) {
    const std::optional<int64_t> days = daysOf(typed);
    if (!days || *days < 0 || *days > kMostTermsDays) {
        return false;
    }
    // The text is kept as typed and is turned into a number again when the row is saved.
    m_days = std::string(typed);
    return true;
}

void TermsScreen::clearBoxes() {
    m_desc.clear();
    m_days.clear();
}

bool TermsScreen::add() {
    bool added = false;
    guarded([&] {
        const std::string desc = platform::rtrim(m_desc);
        if (platform::alltrim(desc).empty()) {
            m_session.ui().message(std::string(kTermsNeedDescriptionText));
            return;
        }
        Table* table = termsTable(m_session);
        if (table == nullptr) {
            return;
        }
        platform::Record row(table->schema());
        row.set("termsdesc", Value(desc));
        // A days box that holds no readable number, such as one just cleared, is saved as 0 days.
        row.set("days", Value(daysOf(m_days).value_or(0)));
        int64_t recno = 0;
        {
            platform::KeptPlace kept(*table);
            recno = table->append(row);
        }
        reload(recno);
        clearBoxes();
        added = true;
    });
    return added;
}

bool TermsScreen::update() {
    bool updated = false;
    guarded([&] {
        const std::string desc = platform::rtrim(m_desc);
        // An empty list has no row to write: the same refusal as an empty description.
        if (platform::alltrim(desc).empty() || m_current < 0) {
            m_session.ui().message(std::string(kTermsSelectFirstText));
            return;
        }
        Table* table = termsTable(m_session);
        if (table == nullptr) {
            return;
        }
        // The row is found again by record number, so its description may change in the same
        // write.
        const int64_t recno = m_rows[static_cast<size_t>(m_current)].recno;
        {
            platform::KeptPlace kept(*table);
            if (table->go(recno)) {
                if (!core::writeOrSayBusy(m_session, kTermsInUseText, [&] {
                        table->replace({{"termsdesc", Value(desc)},
                                        {"days", Value(daysOf(m_days).value_or(0))}});
                    })) {
                    // Leaves before the reload, so the list and the typed values stay as they are
                    // and the update can be tried again.
                    return;
                }
                updated = true;
            }
        }
        reload(recno);
        if (updated) {
            clearBoxes();
        }
    });
    return updated;
}

bool TermsScreen::remove() {
    bool removed = false;
    guarded([&] {
        if (m_current < 0) {
            m_session.ui().message(std::string(kTermsSelectFirstText));
            return;
        }
        // A copy, so its record number and description stay valid whatever happens to the list.
        // The check for open orders uses this stored description, not the text in the box, and
        // comes before the question so that a refused row is never asked about.
        const TermsRow row = m_rows[static_cast<size_t>(m_current)];
        if (termsInOpenOrders(m_session, row.termsdesc)) {
            m_session.ui().message(std::string(kTermsOpenOrdersText));
            return;
        }
        if (!m_session.ui().yesno(std::string(kTermsDeleteQuestion), true)) {
            return;
        }
        Table* table = termsTable(m_session);
        if (table == nullptr) {
            return;
        }
        {
            platform::KeptPlace kept(*table);
            if (table->go(row.recno)) {
                if (!core::writeOrSayBusy(m_session, kTermsInUseText,
                                          [&] { table->deleteRecord(); })) {
                    return;
                }
                // Set only after the record was found and the delete went through. If the record
                // cannot be reached, the list is still read again and the method returns false.
                removed = true;
            }
        }
        reload(0);
        clearBoxes();
    });
    return removed;
}

void TermsScreen::exit() {
    guarded([&] {
        // Comes before close, so whoever runs after the screen finds the edited descriptions in
        // the session's array.
        buildTermsArr(m_session);
        m_exited = true;
        close();
    });
}

void TermsScreen::help(std::string_view module) {
    (void)m_session.modules.run(m_session, module);
}

// --- the launcher -------------------------------------------------------------------------------

void terms(core::Session& session) {
    // The screen lives in this call alone, so nothing may hold on to it after show returns.
    TermsScreen screen(session);
    session.screens().show(screen);
}

void registerTermsModules(core::Modules& modules) {
    // Makes the screen reachable by the module name "terms"; arguments passed with the name are
    // ignored.
    modules.add("terms", [](core::Session& session, const std::vector<Value>&) { terms(session); });
}

}  // namespace quorvane::receivables
