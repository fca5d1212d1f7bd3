// The Warehouse Back Orders, NLA Items and General Inventory screens on Qt, off screen,
// opened through their modules, their boxes bound to the screen models.
#include "reports/operations/ui/inventory_report_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "platform/report/pdf_writer.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "reports/operations/operations_fixture.h"
#include "reports/operations/report_layouts.h"
#include "support/outside_tools.h"
#include "support/qt_support.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using Rows = std::vector<std::string>;
using reports::operations::BatchLinesScreen;
using reports::operations::GeneralInventoryScreen;

// Bases are constructed left to right, so QtTestApplication is up before OperationsReportTest and
// is destroyed after it. Tests that key forms start from openOnQt(); the layout test calls plain
// open() and drives the screen models directly.
class InventoryReportViewsTest : public QtTestApplication, public OperationsReportTest {
protected:
    // The session is opened first because the registration and the context both need the rig that
    // open() leaves in m_rig. A module run after this finds its form in m_screens.
    core::Session& openOnQt() {
        core::Session& s = open();
        reports::operations::registerInventoryReportViews(m_screens);
        m_rig->context->setScreens(&m_screens);
        return s;
    }
    // The context is given this object's address, so it is a member of the fixture; a local in
    // openOnQt() would be gone before the first module ran.
    platform::QtScreens m_screens;
};

TEST_P(InventoryReportViewsTest, BatchLinesScreensKeyed) {
    core::Session& s = openOnQt();
    FormSteps steps(m_screens);
    Rows seen;
    // One set of steps serves both modules, which also shows that both forms carry the same
    // control names and the same model class.
    const auto keyed = [&](platform::FormView& view) {
        seen.push_back(view.windowTitle().toStdString() + "|" +
                       child<QLabel>(view, "lblHeading").text().toStdString());
        EXPECT_EQ(child<QComboBox>(view, "cboDateRange").currentText().toStdString(), "Today");
        auto& box = child<QCheckBox>(view, "chkShowCompSku");
        EXPECT_EQ(box.text().toStdString(), "Show Component SKUs?");
        EXPECT_FALSE(box.isChecked());
        box.click();
        // The click has to reach the model, not just the box. The cast is to a reference, so a
        // form bound to another model type throws here instead of passing.
        EXPECT_TRUE(dynamic_cast<BatchLinesScreen&>(view.model()).llShowCompSku());
        // The data set has no miscellaneous batch.
        child<QPushButton>(view, "cmdPreview").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    steps["warehbo"] = keyed;
    steps["nlaitrep"] = keyed;
    ASSERT_TRUE(s.modules.run(s, "warehbo"));
    ASSERT_TRUE(s.modules.run(s, "nlaitrep"));
    // The entries follow the order of the two runs. The window title and the heading are spelled
    // differently on the first screen: "Back Orders" against "Backorders".
    EXPECT_EQ(seen, (Rows{"Warehouse Back Orders Report|Warehouse Backorders Report",
                          "NLA Items Report|NLA Items Report"}));
    EXPECT_EQ(messages(), (Rows{"No warehouse back orders were found for the selected date range.",
                                "No orders were found for the selected date range."}));
    // An empty result ends in its message, and no layout is run.
    EXPECT_TRUE(m_rig->reports.requests().empty());
}

TEST_P(InventoryReportViewsTest, GeneralInventoryScreenKeyed) {
    core::Session& s = openOnQt();
    FormSteps steps(m_screens);
    steps["rpinvgen"] = [&](platform::FormView& view) {
        EXPECT_EQ(view.windowTitle().toStdString(), "General Inventory Report");
        auto& box = child<QCheckBox>(view, "chkIncludeHistorical");
        EXPECT_EQ(box.text().toStdString(), "Include Historical Orders?");
        box.click();
        EXPECT_TRUE(dynamic_cast<GeneralInventoryScreen&>(view.model()).includeHistoricalOrders());
        // The fixture's stock records are none of them active.
        child<QPushButton>(view, "cmdPrint").click();
        child<QPushButton>(view, "cmdExit").click();
    };
    // The module is run by its mixed-case name, while its steps are filed under the lower-case
    // "rpinvgen".
    ASSERT_TRUE(s.modules.run(s, "rpInvGen"));
    EXPECT_EQ(messages(), Rows{"No items found in SKUMAST table."});
}

/// Lays every run out through the program's layouts and writes it as "<layout>.pdf" in a
/// folder.
class PdfFiles : public platform::ReportService {
public:
    PdfFiles(const platform::ReportCatalog& catalog, platform::Ui& ui, std::filesystem::path folder)
        : m_layouts(catalog, ui), m_folder(std::move(folder)) {}
    // The document is built first and written only if that succeeded. The error text is handed to
    // writePdf alone, so after a failed build the message carries just the layout's name. The file
    // name comes from the layout alone, so two runs of one layout share a path.
    platform::ReportOutcome run(const platform::ReportRequest& request) override {
        platform::ReportDocument document;
        std::string error;
        if (!m_layouts.build(request, document) ||
            !platform::writePdf(document, (m_folder / (request.layout + ".pdf")).string(), error)) {
            ADD_FAILURE() << request.layout << ": " << error;
            return platform::ReportOutcome::Failed;
        }
        return platform::ReportOutcome::Done;
    }

private:
    platform::PdfReportService m_layouts;
    std::filesystem::path m_folder;
};

TEST_P(InventoryReportViewsTest, LayoutsPrintTheirRows) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    // The batch is dated 5 March 2024, the fixture's today, to fall in the screen's starting
    // range. The line below joins order 2001 to it through it_batchno 601.
    appendRow(data(), "miscbtch", {{"batchno", platform::Value(int64_t{601})},
                                   {"batchdate", platform::Value(platform::Date(2024, 3, 5))},
                                   {"nla", platform::Value(false)}});
    appendRow(data(), "items", {{"ordernum", platform::Value(int64_t{2001})},
                                {"item", platform::Value("A100")},
                                {"quanto", platform::Value(int64_t{1})},
                                {"it_batchno", platform::Value(int64_t{601})}});
    // This is the one active stock record, so the inventory report has a row to print.
    appendRow(data(), "skumast", {{"sku", platform::Value("SKU-Z")},
                                  {"defaultdsc", platform::Value("Zither strings")},
                                  {"onhand", platform::Value(int64_t{2})},
                                  {"active", platform::Value(true)}});
    core::Session& s = open();
    platform::ReportCatalog catalog;
    reports::operations::registerOperationsLayouts(catalog);
    TempDir folder;
    PdfFiles pdf(catalog, ui(), folder.path());
    m_rig->context->setReports(&pdf);
    BatchLinesScreen warehouse(s, reports::operations::BatchLines::OutOfStock);
    warehouse.setShowCompSku(true);
    warehouse.preview();
    // The answer is queued before the preview that asks the question; false declines it.
    ui().expectYesNo(std::string(reports::operations::kGenInvTextQuestion), false);
    GeneralInventoryScreen inventory(s);
    inventory.preview();
    // The PDF service is a local of this test, while the context belongs to the rig, so the
    // recording service is put back before the local goes.
    m_rig->context->setReports(&m_rig->reports);
    const auto pageText = [&](const char* layout) {
        int status = 0;
        std::string text = pdfText(folder.path() / (std::string(layout) + ".pdf"), status);
        // A failed extraction is recorded without stopping the test, so the text checks below
        // still run.
        EXPECT_EQ(status, 0) << layout;
        return text;
    };
    const std::string warehbo = pageText("warehbo");
    // Item A100, order 2001 and batch 601 come from the rows added above; SKU-A is the fixture's
    // own.
    for (const char* shown : {"Warehouse Backorders Report", "Show Component SKUs", "A100", "SKU-A",
                              "2001", "601", "03/05/2024"}) {
        EXPECT_NE(warehbo.find(shown), std::string::npos) << shown << " in\n" << warehbo;
    }
    const std::string invgen = pageText("InvGen");
    // Both ends of the range show the same day because the starting range was left alone.
    for (const char* shown : {"General Inventory Report", "From 03/05/2024 To 03/05/2024", "SKU-Z",
                              "Zither strings"}) {
        EXPECT_NE(invgen.find(shown), std::string::npos) << shown << " in\n" << invgen;
    }
    EXPECT_EQ(messages(), Rows{});
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(InventoryReportViewsTest);

}  // namespace
}  // namespace quorvane::testing
