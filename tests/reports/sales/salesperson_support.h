#pragma once

// What the salesperson report tests share: the fixture's associates as logins, the rows a
// layout was handed as text, and a spreadsheet read back by openpyxl.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/report/report_layout.h"
#include "platform/report/report_page.h"
#include "platform/report/report_service.h"
#include "platform/ui/scripted_ui.h"
#include "platform/store/record.h"
#include "reports/sales/sales_fixture.h"
#include "support/outside_tools.h"

namespace quorvane::testing {

/// A report service that lays every request out through the program's own service and keeps
/// the pages, so a test reads the totals a layout printed.
class LayingOutReports : public platform::ReportService {
public:
    explicit LayingOutReports(const platform::ReportCatalog& catalog) : m_pdf(catalog, m_ui) {}
    platform::ReportOutcome run(const platform::ReportRequest& request) override {
        platform::ReportDocument document;
        if (!m_pdf.build(request, document)) {
            return platform::ReportOutcome::Failed;
        }
        documents.push_back(std::move(document));
        return platform::ReportOutcome::Done;
    }
    /// The texts of one band under a layout column, in the order laid out.
    std::vector<std::string> texts(size_t document, platform::BandKind band,
                                   const std::string& column) const {
        std::vector<std::string> out;
        for (const platform::Page& page : documents.at(document).pages) {
            for (const platform::TextItem& item : page.texts) {
                if (item.band == band && item.column == column) {
                    out.push_back(item.text);
                }
            }
        }
        return out;
    }

    std::vector<platform::ReportDocument> documents;

private:
    platform::ScriptedUi m_ui;
    platform::PdfReportService m_pdf;
};

/// The sales fixture with the helpers of the salesperson reports' tests.
class SalespersonReportTest : public SalesReportTest {
protected:
    /// The records a layout run was handed, each as the fields named joined by "|"
    /// (amounts with two decimals, dates MM/DD/YYYY).
    static std::vector<std::string> lines(const platform::RecordedReport& run,
                                          const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        for (const platform::Record& row : run.records) {
            std::string line;
            for (size_t i = 0; i < fields.size(); ++i) {
                const platform::Value& value = row.get(fields[i]);
                line += (i == 0 ? "" : "|") +
                        (value.isDate()
                             ? (value.date().isEmpty() ? std::string() : value.date().toMdy())
                         : value.isDecimal() ? value.decimal().toString(2)
                         : value.isInteger() ? std::to_string(value.integer())
                                             : platform::rtrim(platform::textOf(value)));
            }
            out.push_back(line);
        }
        return out;
    }

    /// The rows of the first sheet of a spreadsheet file, each cell as text joined by "|"
    /// (whole numbers without decimals, others with two; dates MM/DD/YYYY), the heading row first.
    static std::vector<std::string> sheetRows(const std::filesystem::path& file) {
        const std::optional<std::string> out = commandOutput(
            std::string(kPython) + " -c " +
            shellQuoted(
                "import sys, datetime, openpyxl\n"
                "ws = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]\n"
                "def cell(v):\n"
                "    if v is None: return ''\n"
                "    if isinstance(v, bool): return 'T' if v else 'F'\n"
                "    if isinstance(v, datetime.datetime): return v.strftime('%m/%d/%Y')\n"
                "    if isinstance(v, float): return str(int(v)) if v == int(v) else '%.2f' % v\n"
                "    return str(v)\n"
                "for row in ws.iter_rows(values_only=True):\n"
                "    print('|'.join(cell(v) for v in row))\n") +
            " " + shellQuoted(file.string()));
        std::vector<std::string> rows;
        if (!out) {
            return rows;
        }
        size_t start = 0;
        while (start < out->size()) {
            const size_t end = out->find('\n', start);
            rows.push_back(out->substr(start, end - start));
            start = end == std::string::npos ? out->size() : end + 1;
        }
        return rows;
    }
};

}  // namespace quorvane::testing
