/*
 * Holds two records of a one-row settings table, a base and an editable copy, and stores back just
 * the fields in which they differ. take() fills both from the stored row, set() alters the copy,
 * and write() asks changedFields() for the differences before it looks up the table again through
 * row(). The table is found by alias on each use, so no table pointer is kept between calls.
 */
#include "config/settings_copy.h"

#include <stdexcept>

#include "core/record_locks.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"

namespace quorvane::config {

SettingsCopy::SettingsCopy(core::Session& session, std::string alias)
    : m_session(session), m_alias(std::move(alias)) {}

platform::Table* SettingsCopy::row() {
    platform::Table* table = m_session.area(m_alias);
    if (table == nullptr) {
        return nullptr;
    }
    if (table->eof()) {
        // A settings table has one row; a reader that left it at its end finds it again.
        table->goTop();
    }
    return table->eof() ? nullptr : table;
}

bool SettingsCopy::take() {
    platform::Table* table = row();
    if (table == nullptr) {
        return false;
    }
    // refresh() may show that the row is gone, so the end test is repeated after it, before either
    // record is replaced.
    table->refresh();
    if (table->eof()) {
        return false;
    }
    m_base = table->record();
    m_copy = table->record();
    return true;
}

const platform::Record& SettingsCopy::values() const {
    if (!m_copy) {
        throw std::logic_error("settings copy of " + m_alias + " used before it was taken");
    }
    return *m_copy;
}

std::string SettingsCopy::text(std::string_view field) const {
    const platform::Value& value = get(field);
    return value.isText() ? platform::rtrim(value.text()) : std::string();
}

void SettingsCopy::set(std::string_view field, const platform::Value& value) {
    if (!m_copy) {
        throw std::logic_error("settings copy of " + m_alias + " used before it was taken");
    }
    const int index = m_copy->schema().fieldIndex(field);
    if (index < 0) {
        throw std::out_of_range("field " + std::string(field) + " is not in " + m_alias);
    }
    // Normalising first keeps changedFields() accurate: 5.001 set in a field of two decimals that
    // held 5.00 becomes 5.00 and does not count as a change.
    m_copy->setAt(index, platform::Record::normalise(
                             m_copy->schema().fields()[static_cast<size_t>(index)], value));
}

std::vector<std::string> SettingsCopy::changedFields() const {
    std::vector<std::string> changed;
    // A copy that was not taken has no changes, so write() then answers true without touching the
    // table.
    if (!m_copy || !m_base) {
        return changed;
    }
    const auto& fields = m_copy->schema().fields();
    for (int i = 0; i < m_copy->size(); ++i) {
        if (!(m_copy->at(i) == m_base->at(i))) {
            changed.push_back(fields[static_cast<size_t>(i)].name);
        }
    }
    return changed;
}

bool SettingsCopy::write() {
    const std::vector<std::string> changed = changedFields();
    if (changed.empty()) {
        return true;
    }
    platform::Table* table = row();
    if (table == nullptr) {
        return false;
    }
    std::vector<std::pair<std::string, platform::Value>> fields;
    fields.reserve(changed.size());
    for (const std::string& name : changed) {
        // m_copy has a value here, since a name enters the list only when both records exist.
        fields.emplace_back(name, m_copy->get(name));
    }
    if (!core::writeOrSayBusy(m_session, kSettingsRowInUse, [&] { table->replace(fields); })) {
        return false;
    }
    return true;
}

}  // namespace quorvane::config
