#pragma once

// Readers for the tests of the order reports: the rows a layout run was handed and the rows
// of a spreadsheet copy, each as text.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "reports/operations/operations_fixture.h"
#include "support/outside_tools.h"

namespace quorvane::testing {

/// An amount and a whole number as the fixtures write them.
inline platform::Value money(const char* text) {
    return platform::Value(platform::Decimal::parseOrThrow(text));
}
inline platform::Value num(int64_t n) {
    return platform::Value(n);
}

/// A value as the tests write it: amounts with two decimals, dates MM/DD/YYYY (empty for
/// the empty date), logicals T/F, text without trailing blanks.
inline std::string shownValue(const platform::Value& value) {
    if (value.isDate()) {
        return value.date().isEmpty() ? std::string() : value.date().toMdy();
    }
    if (value.isDecimal()) {
        return value.decimal().toString(2);
    }
    if (value.isInteger()) {
        return std::to_string(value.integer());
    }
    if (value.isLogical()) {
        return value.logical() ? "T" : "F";
    }
    return platform::rtrim(platform::textOf(value));
}

/// The records a layout run was handed, each as the fields named joined by "|".
inline std::vector<std::string> runLines(const platform::RecordedReport& run,
                                         const std::vector<std::string>& fields) {
    std::vector<std::string> out;
    for (const platform::Record& row : run.records) {
        std::string line;
        for (size_t i = 0; i < fields.size(); ++i) {
            line += (i == 0 ? "" : "|") + shownValue(row.get(fields[i]));
        }
        out.push_back(line);
    }
    return out;
}

/// The rows of the first sheet of a workbook, each cell as text joined by "|" (whole
/// numbers without decimals, others with two; dates MM/DD/YYYY; text without trailing
/// blanks), the heading row first.
inline std::vector<std::string> workbookRows(const std::filesystem::path& file) {
    static const char* const kReader =
        "import sys, datetime, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]\n"
        "def cell(v):\n"
        "    if v is None: return ''\n"
        "    if isinstance(v, bool): return 'T' if v else 'F'\n"
        "    if isinstance(v, datetime.datetime): return v.strftime('%m/%d/%Y')\n"
        "    if isinstance(v, float): return str(int(v)) if v == int(v) else '%.2f' % v\n"
        "    return str(v).rstrip()\n"
        "for row in ws.iter_rows(values_only=True):\n"
        "    print('|'.join(cell(v) for v in row))\n";
    int status = 0;
    const std::string output = runCommand(std::string(kPython) + " -c " + shellQuoted(kReader) +
                                              " " + shellQuoted(file.string()),
                                          status);
    EXPECT_EQ(status, 0) << output;
    std::vector<std::string> rows;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(line);
    }
    return rows;
}

/// The operations fixture with the helpers of the order reports' tests.
class OrderReportTest : public OperationsReportTest {
protected:
    using Fields = std::vector<std::pair<std::string, platform::Value>>;

    /// An order of `db` (the data set or a year folder): a processed standard order, status
    /// "A", then `fields` (replacing those given and adding the others).
    void order(platform::Database& db, Fields fields) {
        Fields all = {{"odr_type", platform::Value("S")},
                      {"odr_status", platform::Value("A")},
                      {"processed", platform::Value(true)}};
        for (auto& [name, value] : fields) {
            bool replaced = false;
            for (auto& field : all) {
                if (field.first == name) {
                    field.second = value;
                    replaced = true;
                }
            }
            if (!replaced) {
                all.emplace_back(name, value);
            }
        }
        appendRow(db, "orders", all);
    }

    /// A year folder with empty `orders` and `items`, listed in `ordrhist`.
    platform::Database& archiveYear(int year) {
        appendRow(data(), "ordrhist",
                  {{"year", platform::Value(year)}, {"dirname", platform::Value(std::to_string(year))}});
        platform::Database& db = *store().yearFolder("maindata", year);
        db.createTable(store().registry().get("orders"));
        db.createTable(store().registry().get("items"));
        return db;
    }

    /// Sets fields of the rows of a data-set table whose `key` holds `value`.
    void setRows(const char* table, const char* key, const platform::Value& value,
                 const Fields& fields) {
        auto rows = data().open(store().registry().get(table), std::string(table) + "_set_rows");
        for (rows->goTop(); !rows->eof(); rows->skip()) {
            if (shownValue(rows->get(key)) == shownValue(value)) {
                rows->replace(fields);
            }
        }
    }

    /// The user's standing "Export Report to Excel?".
    void setRpttoxls(core::Session& s, bool on) {
        platform::Table& logins = *s.area("logins");
        for (logins.goTop(); !logins.eof(); logins.skip()) {
            if (platform::rtrim(platform::textOf(logins.get("sales_id"))) == "JOE") {
                logins.replace("rpttoxls", platform::Value(on));
            }
        }
    }

    /// A data set without `ordrhist`.
    void dropOrdrhist() {
        platform::Database& db = data();
        const std::string ordrhist = db.physicalName(store().registry().get("ordrhist"));
        db.connection().exec("DROP VIEW " + db.qualified(ordrhist));
        db.connection().exec("DROP TABLE " + db.qualified(ordrhist + "__all"));
    }
};

}  // namespace quorvane::testing
