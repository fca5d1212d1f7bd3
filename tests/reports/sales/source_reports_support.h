#pragma once

// What the tests of the source-key, item, telemarketing and items-authorized reports share
// on top of the sales fixture: the rows a run handed to its layout, a workbook read back by
// openpyxl, and a few rows of their own.

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/report/report_layout.h"
#include "platform/report/report_page.h"
#include "platform/report/report_service.h"
#include "platform/store/record.h"
#include "platform/store/value.h"
#include "reports/sales/sales_fixture.h"
#include "support/outside_tools.h"

namespace quorvane::testing {

/// Every row of the first sheet of a workbook, cells "|"-joined (numbers without a trailing
/// ".0", dates as YYYY-MM-DD, empty cells as "-").
inline constexpr const char* kSourceSheetReader = R"(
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

/// A report service that lays each run out through the program's layouts and keeps the
/// text of its pages, one item a line, so a test reads what a layout printed.
class LayingOutService : public platform::ReportService {
public:
    LayingOutService(const platform::ReportCatalog& catalog, platform::Ui& ui)
        : m_pdf(catalog, ui) {}
    platform::ReportOutcome run(const platform::ReportRequest& request) override {
        platform::ReportDocument document;
        if (!m_pdf.build(request, document)) {
            return platform::ReportOutcome::Failed;
        }
        std::string text;
        for (const platform::Page& page : document.pages) {
            for (const platform::TextItem& item : page.texts) {
                text += item.text + "\n";
            }
        }
        texts.push_back(std::move(text));
        return platform::ReportOutcome::Done;
    }

    std::vector<std::string> texts;

private:
    platform::PdfReportService m_pdf;
};

class SourceReportTest : public SalesReportTest {
protected:
    /// The fields of the rows run `run` handed to its layout, "|"-joined as entry boxes show
    /// them (dates MM/DD/YYYY).
    std::vector<std::string> reported(size_t run, const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        for (const platform::Record& row : m_rig->reports.requests().at(run).records) {
            std::string text;
            for (size_t n = 0; n < fields.size(); ++n) {
                const std::string& field = fields[n];
                const platform::Value& value = row.get(field);
                text += (n == 0 ? "" : "|") +
                        (value.isDate() ? value.date().toMdy()
                                        : platform::alltrim(platform::boxText(row, field)));
            }
            out.push_back(text);
        }
        return out;
    }

    const platform::RecordedReport& request(size_t run) {
        return m_rig->reports.requests().at(run);
    }

    /// The rows of the first sheet of a workbook.
    std::vector<std::string> sheetRows(const std::filesystem::path& file) {
        int status = 0;
        const std::string output = runCommand(std::string(kPython) + " -c " +
                                                  shellQuoted(kSourceSheetReader) + " " +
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

    /// A live order of the test's own (processed, 03/05/2024 unless given) with one line.
    void addOrder(int64_t ordernum, const char* advert, const char* subtotal, const char* item,
                  int64_t quanto, const char* uncost, int64_t custnum = 1,
                  platform::Date date = platform::Date(2024, 3, 5)) {
        appendRow(data(), "orders",
                  {{"ordernum", platform::Value(ordernum)},
                   {"custnum", platform::Value(custnum)},
                   {"odr_type", platform::Value("S")},
                   {"odr_status", platform::Value("A")},
                   {"odr_date", platform::Value(date)},
                   {"sales_id", platform::Value("ABE")},
                   {"advert", platform::Value(advert)},
                   {"processed", platform::Value(true)},
                   {"subtotal", salesMoney(subtotal)},
                   {"odr_total", salesMoney(subtotal)}});
        appendRow(data(), "items",
                  {{"ordernum", platform::Value(ordernum)},
                   {"item", platform::Value(item)},
                   {"quanto", platform::Value(quanto)},
                   {"it_uncost", salesMoney(uncost)},
                   {"it_total", salesMoney(subtotal)},
                   {"it_status", platform::Value("A")}});
    }
};

}  // namespace quorvane::testing
