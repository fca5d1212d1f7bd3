#pragma once

// A small reader of tab-delimited IIF files for the tests: heading rows name the columns of
// the rows of their kind; checks the running numbers and that every transaction balances.

#include <map>
#include <string>
#include <vector>

#include "platform/store/decimal.h"

namespace quorvane::testing {

struct IifRow {
    std::string kind;                           // "TRNS", "SPL", "ENDTRNS", "ACCNT"
    std::map<std::string, std::string> values;  // by the column names of its heading
};

struct IifFile {
    std::vector<IifRow> rows;
    std::vector<std::string> errors;  // every rule the file breaks, in file order
};

/// Reads the file's text: CR LF lines; heading rows end without a tab, data rows with one.
inline IifFile readIif(const std::string& text) {
    IifFile file;
    std::map<std::string, std::vector<std::string>> headings;
    size_t at = 0;
    int line = 0;
    while (at < text.size()) {
        ++line;
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            file.errors.push_back("line " + std::to_string(line) + " not ended by CR LF");
            end = text.size();
        }
        std::string raw = text.substr(at, end - at);
        at = end + 2;
        if (raw.find('\n') != std::string::npos || raw.find('\r') != std::string::npos) {
            file.errors.push_back("line " + std::to_string(line) + " holds a line break");
        }
        std::vector<std::string> cells;
        size_t from = 0;
        while (true) {
            size_t tab = raw.find('\t', from);
            cells.push_back(
                raw.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) {
                break;
            }
            from = tab + 1;
        }
        if (raw.starts_with("!")) {
            if (raw.ends_with("\t")) {
                file.errors.push_back("heading on line " + std::to_string(line) + " ends in a tab");
            }
            headings[cells[0].substr(1)] = cells;
            continue;
        }
        if (!raw.ends_with("\t")) {
            file.errors.push_back("data line " + std::to_string(line) + " does not end in a tab");
        }
        cells.pop_back();  // the empty text after the last tab
        IifRow row{cells[0], {}};
        auto h = headings.find(row.kind);
        if (h == headings.end()) {
            file.errors.push_back("line " + std::to_string(line) + " has no heading");
        } else if (cells.size() > h->second.size()) {
            file.errors.push_back("line " + std::to_string(line) + " has more values than names");
        } else {
            for (size_t i = 1; i < cells.size(); ++i) {
                row.values[h->second[i]] = cells[i];
            }
        }
        file.rows.push_back(std::move(row));
    }
    // Running numbers: 1, 2, ... over TRNS and SPL rows; each transaction sums to zero.
    int64_t expected = 0;
    platform::Decimal sum;
    bool open = false;
    for (const IifRow& row : file.rows) {
        if (row.kind == "TRNS" || row.kind == "SPL") {
            const std::string id =
                row.values.count("TRNSID") ? row.values.at("TRNSID") : row.values.at("SPLID");
            if (id != std::to_string(++expected)) {
                file.errors.push_back("running number " + id + " where " +
                                      std::to_string(expected) + " belongs");
            }
            auto amount = platform::Decimal::parse(row.values.at("AMOUNT"));
            if (!amount) {
                file.errors.push_back("amount '" + row.values.at("AMOUNT") + "' unreadable");
            } else if (row.kind == "TRNS") {
                sum = *amount;
                open = true;
            } else {
                sum += *amount;
            }
        } else if (row.kind == "ENDTRNS") {
            if (open && !sum.isZero()) {
                file.errors.push_back("transaction ending before row " + std::to_string(expected) +
                                      " is off by " + sum.toString(2));
            }
            open = false;
        }
    }
    return file;
}

}  // namespace quorvane::testing
