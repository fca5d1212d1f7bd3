/*
 * Tests orders against the card-type filter and runs the two dialogs that choose a card type or a
 * processor. Both dialogs load their rows from a stored table in open(), change them in memory
 * when toggled, and write to the session's CardBatchState on exit. The text result() builds is the
 * one cardTypeFilterDrops searches and open() reads back, so the three must agree on its form. The
 * constructors load no rows, so open() has to run before a dialog is shown.
 */
#include "card_batches/card_filters.h"

#include <algorithm>

#include "card_batches/batch_state.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::card_batches {

using platform::Table;
using platform::Value;

bool cardTypeFilterDrops(std::string_view vcCcTypes, std::string_view mop,
                         std::string_view cardType) {
    // Both tests pass the order before its card type is looked at, so a blank type is no reason to
    // drop it here.
    if (platform::alltrim(mop) != "R" || vcCcTypes == kAllCardTypes) {
        return false;
    }
    const std::string type = platform::alltrim(cardType);
    if (vcCcTypes == kNoCardTypes) {
        return !type.empty();
    }
    // The type is one character wide: a blank one is a blank.
    const std::string letter = type.empty() ? std::string(" ") : type.substr(0, 1);
    // With the list "V, M", type "M" is found and kept while "X" is dropped. A blank type matches
    // the space after the comma, but with the list "V" alone there is no space and it is dropped.
    return vcCcTypes.find(letter) == std::string_view::npos;
}

// --- filter_by_cc_type --------------------------------------------------------------------

FilterByCardType::FilterByCardType(core::Session& session) : m_session(session) {}

// Rows are read afresh each time and then marked from the stored text, so a reopened dialog shows
// the earlier choice. The record number in the sort keeps methods with equal display positions in
// a steady order.
void FilterByCardType::open() {
    m_rows.clear();
    Table& methods = core::storedTable(m_session, "pmtmthds");
    const std::string sql = "SELECT " + core::columnOf(methods, "m", "methodkey") + ", " +
                            core::columnOf(methods, "m", "pmtmethod") + " FROM " +
                            core::sqlSource(methods) + " m WHERE " +
                            core::columnOf(methods, "m", "creditcard") + " = ? ORDER BY " +
                            core::columnOf(methods, "m", "displayord") + ", m._recno";
    auto statement = methods.database().connection().prepare(sql);
    statement->bindAll({Value(true)});
    while (statement->step()) {
        FilterRow row;
        row.key = platform::alltrim(statement->column(0, platform::ValueKind::Text).text());
        row.name = platform::rtrim(statement->column(1, platform::ValueKind::Text).text());
        m_rows.push_back(std::move(row));
    }
    const std::string& chosen = cardBatchState(m_session).vc_cc_types;
    for (FilterRow& row : m_rows) {
        if (chosen == kNoCardTypes) {
            row.yes = false;
        } else if (chosen == kAllCardTypes) {
            // "All CC Types" still leaves the store card at "No", in keeping with its being
            // exclusive.
            row.yes = row.key != kStoreCardKey;
        } else {
            // An empty key would be found in any text, so it is ruled out before the search.
            row.yes = !row.key.empty() && chosen.find(row.key) != std::string::npos;
        }
    }
}

// A row index past the end is ignored. Turning a row off touches no other row; turning one on
// first clears whatever it cannot stand beside, so the store card and another card are not "Yes"
// together.
void FilterByCardType::toggle(size_t row) {
    if (row >= m_rows.size()) {
        return;
    }
    FilterRow& chosen = m_rows[row];
    if (chosen.yes) {
        chosen.yes = false;
        return;
    }
    if (chosen.key == kStoreCardKey) {
        for (FilterRow& other : m_rows) {
            other.yes = false;
        }
    } else {
        for (FilterRow& other : m_rows) {
            if (other.key == kStoreCardKey) {
                other.yes = false;
            }
        }
    }
    chosen.yes = true;
}

void FilterByCardType::allYes() {
    for (FilterRow& row : m_rows) {
        if (row.key != kStoreCardKey) {
            row.yes = true;
        }
    }
}

void FilterByCardType::allNo() {
    for (FilterRow& row : m_rows) {
        row.yes = false;
    }
}

// The comparison with the row count comes before the test for zero, so a dialog without rows
// yields "All CC Types" and not "None". Where the store card is listed beside others, allYes()
// leaves it at "No" and the result is the list of the other keys.
std::string FilterByCardType::result() const {
    const auto chosen =
        std::count_if(m_rows.begin(), m_rows.end(), [](const FilterRow& r) { return r.yes; });
    if (static_cast<size_t>(chosen) == m_rows.size()) {
        return std::string(kAllCardTypes);
    }
    if (chosen == 0) {
        return std::string(kNoCardTypes);
    }
    std::string text;
    for (const FilterRow& row : m_rows) {
        if (row.yes) {
            // The separator goes in front of each key but the first, so "V" and "M" give "V, M"
            // with nothing trailing.
            text += (text.empty() ? "" : ", ") + row.key;
        }
    }
    return text;
}

void FilterByCardType::exit() {
    cardBatchState(m_session).vc_cc_types = result();
    m_answered = true;
    close();
}

void filter_by_cc_type(core::Session& session) {
    FilterByCardType dialog(session);
    dialog.open();
    session.screens().show(dialog);
    // If this throws, the exit below is not run for an unanswered dialog.
    dialog.rethrowPending();
    if (!dialog.answered()) {
        dialog.exit();  // the close box closes as Exit does
    }
}

// --- filter_by_cc_processor ---------------------------------------------------------------

FilterByCcProcessor::FilterByCcProcessor(core::Session& session) : m_session(session) {}

// Nothing is marked from the processor chosen earlier, so a choice has to be made anew each time
// the dialog opens.
void FilterByCcProcessor::open() {
    m_rows.clear();
    Table& processors = core::storedTable(m_session, "cc_processors");
    const std::string column = core::columnOf(processors, "p", "ccprocess");
    auto statement = processors.database().connection().prepare(
        "SELECT " + column + " FROM " + core::sqlSource(processors) + " p ORDER BY " + column +
        ", p._recno");
    while (statement->step()) {
        FilterRow row;
        row.key = platform::rtrim(statement->column(0, platform::ValueKind::Text).text());
        row.name = row.key;
        m_rows.push_back(std::move(row));
    }
}

// Several rows may be "Yes" at once here; the limit of one is enforced in exit().
void FilterByCcProcessor::toggle(size_t row) {
    if (row < m_rows.size()) {
        m_rows[row].yes = !m_rows[row].yes;
    }
}

void FilterByCcProcessor::exit() {
    const auto chosen =
        std::count_if(m_rows.begin(), m_rows.end(), [](const FilterRow& r) { return r.yes; });
    if (chosen > 1) {
        m_session.ui().message(std::string(kOneProcessorOnly));
        return;
    }
    if (chosen == 0) {
        m_session.ui().message(std::string(kNoProcessorChosen));
        return;
    }
    // The two checks above leave exactly one "Yes" row, so the search cannot come back empty and
    // the iterator can be used directly.
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [](const FilterRow& r) { return r.yes; });
    cardBatchState(m_session).vc_cc_processor = it->key;
    close();
}

void filter_by_cc_processor(core::Session& session) {
    FilterByCcProcessor dialog(session);
    dialog.open();
    session.screens().show(dialog);
    dialog.rethrowPending();
}

}  // namespace quorvane::card_batches
