#pragma once

// What the zero-value and returned-items tests read back: the rows a layout was handed, each
// as "|"-joined text, and the rows of an archived year's tables.

#include <string>
#include <utility>
#include <vector>

#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "platform/store/table.h"

namespace quorvane::testing {

using Texts = std::vector<std::string>;
using RowFields = std::vector<std::pair<std::string, platform::Value>>;

/// A value as the checks write it: dates MM/DD/YYYY (blank dates as the store shows them),
/// numbers without trailing zeros, logicals T/F, text without trailing blanks.
inline std::string shownValue(const platform::Value& v) {
    if (v.isDate()) {
        return v.date().isEmpty() ? std::string() : v.date().toMdy();
    }
    if (v.isLogical()) {
        return v.logical() ? "T" : "F";
    }
    if (v.isInteger()) {
        return std::to_string(v.integer());
    }
    if (v.isDecimal()) {
        std::string text = v.decimal().toString(2);
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
        return text;
    }
    return platform::rtrim(platform::textOf(v));
}

/// The rows a layout run was handed, the fields "|"-joined, in the order handed.
inline Texts handedRows(const platform::RecordedReport& run, const std::vector<std::string>& fields) {
    Texts out;
    for (const platform::Record& row : run.records) {
        std::string line;
        for (size_t i = 0; i < fields.size(); ++i) {
            line += (i == 0 ? "" : "|") + shownValue(row.get(fields[i]));
        }
        out.push_back(line);
    }
    return out;
}

/// A report test over `Base` (a data-set fixture) that can make archived years.
template <class Base>
class WithArchiveYears : public Base {
protected:
    /// The year's `orders` and `items` in the data set's year folder with the rows given,
    /// the year listed in `ordrhist`.
    void makeArchiveYear(int year, const std::vector<RowFields>& orders,
                         const std::vector<RowFields>& items) {
        this->appendRow(this->data(), "ordrhist",
                        {{"year", platform::Value(int64_t{year})},
                         {"dirname", platform::Value(std::to_string(year))}});
        platform::Database& folder = *this->store().yearFolder("maindata", year);
        folder.createTable(this->store().registry().get("orders"));
        folder.createTable(this->store().registry().get("items"));
        for (const RowFields& row : orders) {
            this->appendRow(folder, "orders", row);
        }
        for (const RowFields& row : items) {
            this->appendRow(folder, "items", row);
        }
    }
    /// The last layout run and the number of runs so far.
    const platform::RecordedReport& lastRun() { return this->m_rig->reports.requests().back(); }
    size_t runs() { return this->m_rig->reports.requests().size(); }
    /// The export preference of the fixture's login JOE, in its open `logins`.
    void setRpttoxls(bool on) {
        platform::Table& logins = *this->m_rig->session->area("logins");
        for (logins.goTop(); !logins.eof(); logins.skip()) {
            if (platform::rtrim(platform::textOf(logins.get("sales_id"))) == "JOE") {
                logins.replace("rpttoxls", platform::Value(on));
            }
        }
    }
};

}  // namespace quorvane::testing
