/*
 * Keeps the report and label layouts that the program declares and refuses malformed ones when
 * they are added. Both add methods first check the name, then the layout's own rules, and store it
 * last, so a throw leaves the catalog as it was. Lookups go through the same name key as the
 * inserts and give nullptr on a miss. blockLine stands apart from the catalog and picks one line
 * out of a multi-line value.
 */
#include "platform/report/report_layout.h"

#include <set>
#include <stdexcept>

namespace quorvane::platform {

namespace {

// Catalog names and column names are compared in this form, so " Sales" and "SALES" count as the
// same name.
std::string key(std::string_view name) {
    return upper(alltrim(name));
}

void fail(const std::string& layout, const std::string& what) {
    throw std::logic_error("report layout " + layout + ": " + what);
}

}  // namespace

// Searches both maps, so a report and a label sheet cannot share a name either.
void ReportCatalog::checkName(const std::string& name) const {
    if (alltrim(name).empty()) {
        throw std::logic_error("report layout without a name");
    }
    if (contains(name)) {
        fail(name, "registered twice");
    }
}

const ReportLayout& ReportCatalog::add(ReportLayout layout) {
    checkName(layout.name);
    if (layout.groups.size() > 2) {
        fail(layout.name, "more than two group levels");
    }
    std::set<std::string> columns;
    for (ReportColumn& column : layout.columns) {
        // Must come before the duplicate check and the totals, which know a column only by its
        // name. An expression column without a field has no default and needs a name of its own.
        if (column.name.empty()) {
            column.name = column.field;
        }
        if (column.name.empty()) {
            fail(layout.name, "a column without a name or field");
        }
        if (column.field.empty() && !column.expression) {
            fail(layout.name, "column " + column.name + " has neither field nor expression");
        }
        if (!columns.insert(key(column.name)).second) {
            fail(layout.name, "column " + column.name + " declared twice");
        }
    }
    // Runs only after the column loop, when the set holds all the names.
    auto checkTotals = [&](const std::vector<TotalSpec>& totals) {
        for (const TotalSpec& total : totals) {
            if (!columns.contains(key(total.column))) {
                fail(layout.name, "a total of the unknown column " + total.column);
            }
        }
    };
    for (const GroupLevel& group : layout.groups) {
        if (group.field.empty() && !group.key) {
            fail(layout.name, "a group without a key");
        }
        checkTotals(group.totals);
    }
    checkTotals(layout.totals);
    // Taken in a statement of its own because the next one moves the layout, name included, and
    // the order of arguments in a call is not fixed.
    std::string name = key(layout.name);
    auto [it, added] =
        m_reports.emplace(std::move(name), std::make_unique<ReportLayout>(std::move(layout)));
    return *it->second;
}

const LabelLayout& ReportCatalog::add(LabelLayout layout) {
    checkName(layout.name);
    if (layout.across < 1 || layout.down < 1) {
        fail(layout.name, "a label sheet without positions");
    }
    if (layout.labelWidth <= 0.0 || layout.labelHeight <= 0.0) {
        fail(layout.name, "labels without a size");
    }
    if (!layout.lines) {
        fail(layout.name, "labels without lines");
    }
    std::string name = key(layout.name);
    auto [it, added] =
        m_labels.emplace(std::move(name), std::make_unique<LabelLayout>(std::move(layout)));
    return *it->second;
}

// Skips n carriage returns and returns the text up to the next one: for "A\rB", n = 1 starts at
// offset 2 and gives "B", while n = 2 finds no further return and gives "". The value's name is
// matched exactly, case included.
std::string blockLine(const ReportValues& values, const std::string& name, size_t n) {
    const auto found = values.find(name);
    const std::string block =
        found == values.end() ? std::string() : rtrim(found->second.display());
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t cr = block.find('\r', start);
        if (cr == std::string::npos) {
            return {};
        }
        start = cr + 1;
    }
    const size_t end = block.find('\r', start);
    return block.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

const ReportLayout* ReportCatalog::report(std::string_view name) const {
    auto it = m_reports.find(key(name));
    return it == m_reports.end() ? nullptr : it->second.get();
}

const LabelLayout* ReportCatalog::labels(std::string_view name) const {
    auto it = m_labels.find(key(name));
    return it == m_labels.end() ? nullptr : it->second.get();
}

bool ReportCatalog::contains(std::string_view name) const {
    return report(name) != nullptr || labels(name) != nullptr;
}

// Gives the names as declared, reports before labels, each set sorted by its upper-case key.
std::vector<std::string> ReportCatalog::names() const {
    std::vector<std::string> names;
    for (const auto& [k, layout] : m_reports) {
        names.push_back(layout->name);
    }
    for (const auto& [k, layout] : m_labels) {
        names.push_back(layout->name);
    }
    return names;
}

}  // namespace quorvane::platform
