#include "reports/sales/source_reports.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/report/report_layout.h"
#include "reports/sales/advtrep.h"
#include "reports/sales/itemauth.h"
#include "reports/sales/itemrep.h"
#include "reports/sales/outtmrp.h"
#include "reports/sales/skeyrep.h"
#include "reports/sales/source_reports_support.h"

namespace quorvane::testing {
namespace {

class SourceReportLayoutsTest : public SourceReportTest {};

/// The lines of a laid-out text from the first line `from` to the line before `to`.
std::vector<std::string> linesBetween(const std::string& text, const std::string& from,
                                      const std::string& to) {
    std::vector<std::string> out;
    std::istringstream lines(text);
    bool in = false;
    for (std::string line; std::getline(lines, line);) {
        if (!in && line == from) {
            in = true;
        } else if (in && line.rfind(to, 0) == 0) {
            break;
        }
        if (in) {
            out.push_back(line);
        }
    }
    return out;
}

struct LayoutCase {
    const char* name;
    std::function<void(core::Session&)> run;
    std::vector<std::string> grandTotal;
};

// The month to date of the fixture through each layout: the grand totals worked out from
// the rows of each report's own tests.
TEST_P(SourceReportLayoutsTest, GrandTotalsOfTheMonth) {
    core::Session& s = open();
    platform::ReportCatalog catalog;
    reports::sales::registerSourceReportLayouts(catalog);
    LayingOutService laying(catalog, ui());
    m_rig->context->setReports(&laying);
    const std::vector<LayoutCase> cases = {
        // Subtotals 105.00, totals 116.50, costs 40.00, profits 65.
        {"sales_by_source_key",
         [](core::Session& session) { reports::sales::AdvtrepScreen(session).preview(); },
         {"Grand Total", "105.00", "116.50", "40.00", "65"}},
        // Pieces 1 + 1,000 + 500 + 100, sales 25.00 + 65.00 + 10.00, orders 1 + 4 + 2.
        {"skrep",
         [](core::Session& session) { reports::sales::SkeyrepScreen(session).preview(); },
         {"Grand Total", "1,601", "100.00", "7"}},
        {"itemrep",
         [](core::Session& session) { reports::sales::ItemrepScreen(session).preview(); },
         {"Grand Total", "8", "105.00"}},
        {"OutTmRp",
         [](core::Session& session) { reports::sales::OuttmrpScreen(session).preview(); },
         {"Grand Total", "116.50"}},
        // A-01 and B-07 hold 7 each of A100's open lines, C-03 7 of B200's.
        {"itemauth",
         [](core::Session& session) { reports::sales::ItemauthScreen(session).preview(); },
         {"Grand Total", "21"}},
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(cases[n].name);
        cases[n].run(s);
        ASSERT_EQ(laying.texts.size(), n + 1);
        EXPECT_EQ(linesBetween(laying.texts[n], "Grand Total", "Page "), cases[n].grandTotal);
    }
    // The key groups of the first: FALL23 (1003, 1008) and SPR24 (five orders).
    EXPECT_EQ(linesBetween(laying.texts[0], "Total FALL23", "Source Key: "),
              (std::vector<std::string>{"Total FALL23", "10.00", "10.00", "8.00", "2"}));
    EXPECT_EQ(linesBetween(laying.texts[0], "Total SPR24", "Source Key: "),
              (std::vector<std::string>{"Total SPR24", "65.00", "75.00", "22.00", "43"}));
    m_rig->context->setReports(&m_rig->reports);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(SourceReportLayoutsTest);

}  // namespace
}  // namespace quorvane::testing
