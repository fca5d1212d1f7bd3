/*
 * Lets the user move hold codes between an available and a chosen list. The constructor reads the
 * codes of the pending list and the earlier choice; after that, edits touch only `m_chosen`, and
 * `settle` derives the available list and both cursors from it. The work table keeps the old
 * choice until `exit` replaces it.
 */
#include "release/holdcode_filter.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "core/session.h"
#include "release/list_flags.h"
#include "release/pending_orders.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::release {

using platform::Table;
using platform::Value;

namespace {

Table& area(core::Session& session, std::string_view alias) {
    return openWorkArea(session, alias, "work table");
}

/// A hold code as the picker shows it: an empty one as "No Code".
std::string shownCode(const Value& holdcode) {
    const std::string code = platform::rtrim(platform::textOf(holdcode));
    return code.empty() ? std::string(kNoCode) : code;
}

}  // namespace

SelectHoldCodeFilter::SelectHoldCodeFilter(core::Session& session) : m_session(session) {
    // The set drops repeats and sorts, and the available list inherits that order.
    std::set<std::string> codes;
    Table& srchtemp = area(m_session, kSrchtemp);
    {
        const platform::KeptPlace kept(srchtemp);
        for (srchtemp.goTop(); !srchtemp.eof(); srchtemp.skip()) {
            codes.insert(shownCode(srchtemp.get("holdcode")));
        }
    }
    m_codes.assign(codes.begin(), codes.end());
    Table& holdcodes = area(m_session, kHoldCodes);
    const platform::KeptPlace kept(holdcodes);
    (void)holdcodes.setOrder("holdcode");
    for (holdcodes.goTop(); !holdcodes.eof(); holdcodes.skip()) {
        m_chosen.push_back(platform::rtrim(platform::textOf(holdcodes.get("holdcode"))));
    }
    settle();
}

// Must run after every change to `m_chosen`. Sorting comes first because both `unique` and
// `binary_search` depend on it. With codes A, B, C and C, A, A chosen, the chosen list becomes A,
// C and B stays available.
void SelectHoldCodeFilter::settle() {
    std::sort(m_chosen.begin(), m_chosen.end());
    m_chosen.erase(std::unique(m_chosen.begin(), m_chosen.end()), m_chosen.end());
    m_available.clear();
    for (const std::string& code : m_codes) {
        if (!std::binary_search(m_chosen.begin(), m_chosen.end(), code)) {
            m_available.push_back(code);
        }
    }
    const auto clamp = [](int& current, size_t size) {
        // Size 0 is handled apart because `std::clamp` needs a lower bound no greater than the
        // upper, and 0 to -1 breaks that. Cursor 2 in a list cut to 2 rows becomes 1.
        current = size == 0 ? 0 : std::clamp(current, 0, static_cast<int>(size) - 1);
    };
    clamp(m_currentAvailable, m_available.size());
    clamp(m_currentChosen, m_chosen.size());
}

void SelectHoldCodeFilter::setCurrentAvailable(int row) {
    if (row >= 0 && row < static_cast<int>(m_available.size())) {
        m_currentAvailable = row;
    }
}

void SelectHoldCodeFilter::setCurrentChosen(int row) {
    if (row >= 0 && row < static_cast<int>(m_chosen.size())) {
        m_currentChosen = row;
    }
}

void SelectHoldCodeFilter::use() {
    guarded([this] {
        // `useEnabled` is also true when both lists are empty, so the second test is what protects
        // the index below.
        if (!useEnabled() || m_available.empty()) {
            return;
        }
        m_chosen.push_back(m_available[static_cast<size_t>(m_currentAvailable)]);
        settle();
    });
}

void SelectHoldCodeFilter::dontUse() {
    guarded([this] {
        if (m_chosen.empty()) {
            return;
        }
        // The index is valid because `settle` clamps it after each change and `setCurrentChosen`
        // ignores rows out of range.
        m_chosen.erase(m_chosen.begin() + m_currentChosen);
        settle();
    });
}

void SelectHoldCodeFilter::removeAll() {
    guarded([this] {
        m_chosen.clear();
        settle();
    });
}

void SelectHoldCodeFilter::exit() {
    guarded([this] {
        auto* holdcodes = dynamic_cast<platform::WorkTable*>(&area(m_session, kHoldCodes));
        // Checked before the table is emptied, so a failure here leaves the earlier choice intact.
        if (holdcodes == nullptr) {
            throw std::logic_error("temp_select_holdcode is not a work table");
        }
        holdcodes->zap();
        for (const std::string& code : m_chosen) {
            platform::Record row(holdcodes->schema());
            // The shown text is what gets stored, so an empty hold code is written as "No Code".
            row.set("holdcode", Value(code));
            (void)holdcodes->append(row);
        }
        holdcodes->goTop();
        close();
    });
}

void Select_HoldCode_Filter(core::Session& session) {
    SelectHoldCodeFilter picker(session);
    session.screens().show(picker);
}

}  // namespace quorvane::release
