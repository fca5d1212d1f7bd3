#pragma once

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/context.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"
#include "support/installation_fixture.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"

namespace quorvane::testing {

/// Every row of the first sheet of a workbook as openpyxl reads it, cells "|"-joined. The
/// file is handed over open, as openpyxl refuses the name's .XLS ending.
inline constexpr const char* kSheetReader = R"(
import sys, openpyxl
book = openpyxl.load_workbook(open(sys.argv[1], "rb"), read_only=True)
def show(v):
    if v is None:
        return "-"
    if isinstance(v, float) and v == int(v):
        return str(int(v))
    if hasattr(v, "strftime"):
        return v.strftime("%Y-%m-%d")
    return str(v).rstrip()
for r in book.worksheets[0].iter_rows(values_only=True):
    print("|".join(show(c) for c in r))
)";

/// The rows of the first sheet of a workbook, as kSheetReader prints them.
inline std::vector<std::string> sheetRows(const std::filesystem::path& file) {
    int status = 0;
    const std::string output =
        runCommand(std::string(kPython) + " -c " + shellQuoted(kSheetReader) + " " +
                       shellQuoted(file.string()),
                   status);
    EXPECT_EQ(status, 0) << output;
    std::vector<std::string> rows;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(line);
    }
    return rows;
}

/// Runs `print` with the rig's reports written to `pdf`, laid out from the rig's catalog,
/// instead of going to its recording service, which is put back afterwards.
template <class Print>
void printToPdf(SessionRig& rig, const std::filesystem::path& pdf, Print&& print) {
    PdfInstead service(rig.context->reportLayouts(), rig.ui, pdf.string());
    rig.context->setReports(&service);
    print();
    rig.context->setReports(&rig.reports);
}

/// A day of 2024.
inline platform::Value day(int m, int d) {
    return platform::Value(platform::Date(2024, m, d));
}

/// One data-set row: its table and its fields.
using ClubRow = std::pair<std::string, std::vector<std::pair<std::string, platform::Value>>>;

/// Customer 21, Ann Lee of NV, with membership 5 due on 03/01/2024 every four weeks, paying
/// by check, for two of the item TEA at 4.50, 100 of it in stock.
inline std::vector<ClubRow> dueTeaMemberRows() {
    using platform::Value;
    const auto num = [](int64_t n) { return Value(n); };
    return {
        {"skus", {{"item", Value("TEA")}, {"sku", Value("TEA")}, {"active", Value(true)}}},
        {"skumast",
         {{"sku", Value("TEA")},
          {"active", Value(true)},
          {"onhand", num(100)},
          {"uncost", Value(platform::Decimal::parseOrThrow("1.00"))}}},
        {"cust",
         {{"custnum", num(21)},
          {"firstname", Value("Ann")},
          {"lastname", Value("Lee")},
          {"state", Value("NV")}}},
        {"clubs",
         {{"ocnum", num(5)},
          {"custnum", num(21)},
          {"ocodr_st", Value("A")},
          {"freq_weeks", num(4)},
          {"freq_unit", Value("W")},
          {"ocmop", Value("C")},
          {"nextduedat", day(3, 1)}}},
        {"clubitem",
         {{"ocitemnum", num(1)},
          {"ocnum", num(5)},
          {"item", Value("TEA")},
          {"qty", num(2)},
          {"price", Value(platform::Decimal::parseOrThrow("4.50"))}}},
    };
}

}  // namespace quorvane::testing
