/*
 * Builds the error layouts `fileerr` and `errmess` from request values alone, with no rows, and
 * searches the text of the laid-out pages for each expected label and value.
 */
#include "core/report_layouts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/report/report_service.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::core {
namespace {

/// Every text of a document's pages, one per line, in the order laid out.
std::string documentText(const platform::ReportDocument& document) {
    std::string text;
    for (const platform::Page& page : document.pages) {
        for (const platform::TextItem& item : page.texts) {
            // The line break ends each item, so a search text without one is found only when it
            // lies inside a single item. "User: JOE Joe Smith" therefore has to be laid out as one
            // text, not as a label beside two values.
            text += item.text + "\n";
        }
    }
    return text;
}

TEST(CoreReportLayoutsTest, ErrorReportsPrintTheirValuesWithoutRows) {
    platform::ReportCatalog catalog;
    registerCoreLayouts(catalog);
    platform::ScriptedUi ui;
    platform::PdfReportService service(catalog, ui);

    struct Case {
        std::string layout;
        std::string expected;
    };
    const Case cases[] = {
        {"fileerr", "File: orders"},           {"fileerr", "Directory: /data/acme/"},
        {"fileerr", "Error number: 1"},        {"errmess", "Error message: Variable not found"},
        {"errmess", "Solution: Call support"}, {"errmess", "User: JOE Joe Smith"},
    };
    // Both layouts are handed the same full set of values, so one request serves all cases and
    // only the layout name changes.
    for (const Case& c : cases) {
        platform::ReportRequest request;
        request.layout = c.layout;
        request.summaryOnly = true;
        request.values["file"] = platform::Value("orders");
        request.values["directory"] = platform::Value("/data/acme/");
        request.values["errornum"] = platform::Value(1);
        request.values["errormsg"] = platform::Value("Variable not found");
        request.values["solutionmessage"] = platform::Value("Call support");
        request.values["sales_id"] = platform::Value("JOE");
        request.values["salesname"] = platform::Value("Joe Smith");
        platform::ReportDocument document;
        // A failed build leaves nothing worth searching, so this check is fatal and ends the test.
        ASSERT_TRUE(service.build(request, document)) << c.layout;
        EXPECT_NE(documentText(document).find(c.expected), std::string::npos)
            << c.layout << " lacks " << c.expected << " in\n"
            << documentText(document);
    }
}

}  // namespace
}  // namespace quorvane::core
