/*
 * Runs report and label layouts over a generated table of 1000 rows and checks the page model, the
 * PDF files written from it and the services that route a request to a file, a printer or a
 * recording. fixtureRow is the common source: it fills the table and also feeds the expected
 * totals, which are summed and formatted apart from the engine. The store fixture creates the
 * table on first use and releases it before the store goes, so a filter or position set on it
 * lasts for the rest of a test. The suites at the end need no store.
 */
#include "platform/report/report_engine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/report/pdf_writer.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"
#include "platform/ui/scripted_ui.h"
#include "fake_printer.h"
#include "support/file_support.h"
#include "support/gui_application.h"
#include "support/store_fixture.h"

namespace quorvane::platform {
namespace {

// These give 250 rows to a region and 50 to a source. Both divisions must come out even: with 1001
// rows, the last one would get region index 4, past the end of kRegionNames, and an uneven split
// inside a region would produce a sixth source.
constexpr int kRows = 1000;
constexpr int kRegions = 4;
constexpr int kSourcesPerRegion = 5;
// The names ascend, so the rows are written already ordered by region and source. Their first
// letters must differ, because they begin the source codes and keep E01 apart from N01.
const std::array<std::string, kRegions> kRegionNames{"EAST", "NORTH", "SOUTH", "WEST"};

// Money text written independently of the engine: cents with a thousands comma.
std::string money(int64_t cents) {
    // The sign is taken off first because -5 / 100 is 0 and would lose it. Handled apart, -5 cents
    // becomes "-0.05".
    bool negative = cents < 0;
    int64_t abs = negative ? -cents : cents;
    std::string whole = std::to_string(abs / 100);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in when the digits left, counting this one, are a multiple of three. For
        // 1234567 that is at i = 1 with six left and at i = 4 with three left, giving 1,234,567.
        // The test on i keeps a comma from the front of 123.
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += whole[i];
    }
    char fraction[4];
    std::snprintf(fraction, sizeof fraction, "%02d", static_cast<int>(abs % 100));
    return (negative ? "-" : "") + grouped + "." + fraction;
}

struct FixtureRow {
    std::string region;
    std::string source;
    int64_t ordernum;
    std::string custname;
    int64_t qty;
    int64_t cents;
};

// Works out row i by arithmetic alone, so a test can recompute any row without reading the table.
// Row 260 has region index 1 and offset 10 within it, so it is NORTH, source N01, order 100260,
// Customer 1, quantity 2 and 56940 cents.
FixtureRow fixtureRow(int i) {
    int region = i / (kRows / kRegions);
    int source = (i % (kRows / kRegions)) / (kRows / kRegions / kSourcesPerRegion);
    // Amounts run from -2000 to 97999 cents, so negative ones occur too: row 0 is -20.00. As 7919
    // has no factor in common with 100000, no two of the 1000 amounts are equal.
    return {
        kRegionNames[static_cast<size_t>(region)],
        kRegionNames[static_cast<size_t>(region)].substr(0, 1) + "0" + std::to_string(source + 1),
        100000 + i,
        "Customer " + std::to_string(i % 37),
        i % 7 + 1,
        (static_cast<int64_t>(i) * 7919) % 100000 - 2000};
}

// The source maps are keyed by source code alone, which works because no code occurs in two
// regions.
struct Expected {
    std::map<std::string, int64_t> regionCents, sourceCents, sourceQty;
    std::map<std::string, int64_t> regionCount;
    std::map<std::string, std::set<std::string>> sourceCustomers;
    int64_t totalCents = 0;
};

Expected expectedTotals() {
    Expected e;
    for (int i = 0; i < kRows; ++i) {
        FixtureRow r = fixtureRow(i);
        e.regionCents[r.region] += r.cents;
        e.regionCount[r.region] += 1;
        e.sourceCents[r.source] += r.cents;
        e.sourceQty[r.source] += r.qty;
        // The set counts a customer once. The 50 rows of a source run through the whole cycle of
        // 37 names, so the distinct count is 37, and an engine that merely counted rows would
        // print 50.
        e.sourceCustomers[r.source].insert(r.custname);
        e.totalCents += r.cents;
    }
    return e;
}

// Serves as the base layout for most of the report tests, which take a copy and alter it where
// needed. The column widths add up to 400 points.
ReportLayout salesLayout(PageNumbering numbering = PageNumbering::PageOfPages) {
    ReportLayout layout;
    layout.name = "salesbyregion";
    layout.title = {{"Sales by Region", {}, Alignment::Center}};
    layout.pageHeader = {{"{company}   From {begdate} To {enddate}"}};
    layout.columns = {
        {"", "Order #", "ordernum", {}, 60.0},
        {"", "Customer", "custname", {}, 130.0},
        {"", "Date", "odate", {}, 70.0},
        {"", "Qty", "qty", {}, 50.0},
        {"", "Amount", "amount", {}, 90.0, {}, ValueFormat{-1, true}},
    };
    GroupLevel region;
    region.field = "region";
    region.caption = "Region:";
    // A total without an aggregate is a sum, as in expectedTotals. The order number is counted
    // instead, which gives 250 for each region.
    region.totals = {{"amount"}, {"ordernum", Aggregate::Count}};
    GroupLevel source;
    source.field = "source";
    source.caption = "Source:";
    source.totals = {{"amount"}, {"qty"}, {"custname", Aggregate::DistinctCount}};
    // The outer group comes first: region becomes group level 1 in the page model and source level
    // 2.
    layout.groups = {region, source};
    layout.totals = {{"amount"}, {"ordernum", Aggregate::Count}};
    layout.pageNumbers = numbering;
    return layout;
}

// Fills the placeholders of the page header. The dates go in as date values, and the report turns
// them into text such as 01/01/2024.
const ReportValues kValues{{"company", Value("Acme Mail Order")},
                           {"begdate", Value(Date(2024, 1, 1))},
                           {"enddate", Value(Date(2024, 12, 31))}};

// The result points into doc, so doc must outlive it and keep its pages unchanged. Items come in
// page order; an empty column name or a negative level matches everything.
std::vector<const TextItem*> items(const ReportDocument& doc, BandKind band,
                                   const std::string& column = {}, int level = -1) {
    std::vector<const TextItem*> found;
    for (const Page& page : doc.pages) {
        for (const TextItem& item : page.texts) {
            if (item.band == band && (column.empty() || item.column == column) &&
                (level < 0 || item.groupLevel == level)) {
                found.push_back(&item);
            }
        }
    }
    return found;
}

// Total texts of one group level by key.
std::map<std::string, std::string> footerTotals(const ReportDocument& doc, int level,
                                                const std::string& column) {
    std::map<std::string, std::string> totals;
    for (const TextItem* item : items(doc, BandKind::GroupFooter, column, level)) {
        // A key may occur once only. A footer printed a second time, say after a page break, fails
        // here and does not silently replace the first.
        EXPECT_FALSE(totals.contains(item->groupKey)) << item->groupKey;
        totals[item->groupKey] = item->text;
    }
    return totals;
}

class ReportEngineTest : public testing::StoreTest {
protected:
    static std::shared_ptr<const TableSchema> salesSchema() {
        return std::make_shared<const TableSchema>(TableDef{"tmpsales",
                                                            DatabaseKind::Work,
                                                            {{"region", 'C', 10, 0},
                                                             {"source", 'C', 8, 0},
                                                             {"ordernum", 'N', 8, 0},
                                                             {"custname", 'C', 20, 0},
                                                             {"odate", 'D', 8, 0},
                                                             {"qty", 'N', 6, 0},
                                                             {"amount", 'N', 10, 2}},
                                                            {}});
    }

    // Creates and fills the table on the first call and returns the same one after that. Position
    // and filter therefore carry over from call to call within a test.
    WorkTable& sales() {
        if (!m_sales) {
            m_sales = WorkTable::create(store().work(), salesSchema());
            // One transaction spans all the rows, so they are not committed one at a time.
            Transaction transaction(store().connection());
            for (int i = 0; i < kRows; ++i) {
                FixtureRow f = fixtureRow(i);
                Record r(m_sales->schema());
                r.set("region", Value(f.region));
                r.set("source", Value(f.source));
                r.set("ordernum", Value(f.ordernum));
                r.set("custname", Value(f.custname));
                // The offset ends at 299 days, which is 26 October 2024, so the dates stay inside
                // the period named in kValues.
                r.set("odate", Value(Date(2024, 1, 1).addDays(i % 300)));
                r.set("qty", Value(f.qty));
                // A cent is 10,000 raw units, so a raw decimal counts millionths: 56940 cents
                // become 569,400,000 raw, which is 569.40.
                r.set("amount", Value(Decimal::fromRaw(f.cents * 10'000)));
                m_sales->append(r);
            }
            transaction.commit();
        }
        return *m_sales;
    }

    // The table lives in the store, so it is released while the store is still open, before the
    // base class takes that down.
    void TearDown() override {
        m_sales.reset();
        StoreTest::TearDown();
    }

    std::unique_ptr<WorkTable> m_sales;
};

TEST_P(ReportEngineTest, GroupAndGrandTotalsInThePageModel) {
    const Expected e = expectedTotals();
    // Record 17 is neither the first nor the last, so the check at the end can tell a restored
    // position from one left behind by the run.
    ASSERT_TRUE(sales().go(17));
    ReportDocument doc = runReport(salesLayout(), &sales(), kValues);

    std::map<std::string, std::string> regionAmounts, regionCounts, sourceAmounts, sourceQty,
        sourceCustomers;
    for (const auto& [region, cents] : e.regionCents) {
        regionAmounts[region] = money(cents);
        regionCounts[region] = std::to_string(e.regionCount.at(region));
    }
    for (const auto& [source, cents] : e.sourceCents) {
        sourceAmounts[source] = money(cents);
        sourceQty[source] = std::to_string(e.sourceQty.at(source));
        sourceCustomers[source] = std::to_string(e.sourceCustomers.at(source).size());
    }
    // Comparing whole maps also catches a missing or an extra group, not just a wrong figure.
    EXPECT_EQ(footerTotals(doc, 1, "amount"), regionAmounts);
    EXPECT_EQ(footerTotals(doc, 1, "ordernum"), regionCounts);
    EXPECT_EQ(footerTotals(doc, 2, "amount"), sourceAmounts);
    EXPECT_EQ(footerTotals(doc, 2, "qty"), sourceQty);
    EXPECT_EQ(footerTotals(doc, 2, "custname"), sourceCustomers);

    auto grand = items(doc, BandKind::Summary, "amount");
    ASSERT_EQ(grand.size(), 1u);
    EXPECT_EQ(grand[0]->text, money(e.totalCents));
    auto count = items(doc, BandKind::Summary, "ordernum");
    ASSERT_EQ(count.size(), 1u);
    EXPECT_EQ(count[0]->text, "1000");

    std::set<int64_t> printed;
    for (const TextItem* item : items(doc, BandKind::Detail, "ordernum")) {
        // Record numbers are collected in a set, so reaching 1000 means that no row was left out.
        printed.insert(item->recno);
    }
    EXPECT_EQ(printed.size(), static_cast<size_t>(kRows));
    auto headers = items(doc, BandKind::GroupHeader, {}, 1);
    // A region that runs over several pages must not print its header again, so there is exactly
    // one for each.
    ASSERT_EQ(headers.size(), static_cast<size_t>(kRegions));
    EXPECT_EQ(headers[0]->text, "Region: EAST");
    auto pageHeader = items(doc, BandKind::PageHeader);
    ASSERT_FALSE(pageHeader.empty());
    EXPECT_EQ(pageHeader[0]->text, "Acme Mail Order   From 01/01/2024 To 12/31/2024");
    EXPECT_EQ(sales().recno(), 17) << "the table's position is restored";
}

TEST_P(ReportEngineTest, TotalsComeAfterTheirRowsAndInsideThePage) {
    ReportDocument doc = runReport(salesLayout(), &sales(), kValues);
    ASSERT_GT(doc.pages.size(), 2u);
    // Item positions count down from the top of the sheet, so the lowest edge allowed is the page
    // height less the bottom margin.
    const double bottom = doc.page.height() - doc.page.margins.bottom;
    for (const Page& page : doc.pages) {
        // Starts again on each page, as the positions do. It holds the lowest detail met so far,
        // so the comparison relies on the texts being stored in the order they are printed.
        double lastDetail = 0.0;
        for (const TextItem& item : page.texts) {
            // The small allowance covers rounding in the added heights.
            EXPECT_LE(item.y + item.height, bottom + 0.01) << item.text;
            if (item.band == BandKind::Detail) {
                lastDetail = std::max(lastDetail, item.y);
            } else if (item.band == BandKind::GroupFooter) {
                EXPECT_GT(item.y, lastDetail) << "footer " << item.text << " above a detail";
            }
        }
    }
}

TEST_P(ReportEngineTest, SummaryModePrintsOnlyGroupAndTotalLines) {
    ReportDocument full = runReport(salesLayout(), &sales(), kValues);
    ReportDocument summary = runReport(salesLayout(), &sales(), kValues, true);

    EXPECT_TRUE(items(summary, BandKind::Detail).empty());
    std::set<BandKind> bands;
    for (const Page& page : summary.pages) {
        for (const TextItem& item : page.texts) {
            bands.insert(item.band);
        }
    }
    // The sets must be equal, so a missing band fails just as a stray one does.
    EXPECT_EQ(bands,
              (std::set<BandKind>{BandKind::Title, BandKind::PageHeader, BandKind::ColumnHeader,
                                  BandKind::GroupHeader, BandKind::GroupFooter, BandKind::Summary,
                                  BandKind::PageFooter}));
    // Four regions with five sources each make 20 headers.
    EXPECT_EQ(items(summary, BandKind::GroupHeader, {}, 2).size(),
              static_cast<size_t>(kRegions * kSourcesPerRegion));
    // The totals must still come from the rows although none is printed, so the full report serves
    // as the yardstick.
    EXPECT_EQ(footerTotals(summary, 2, "amount"), footerTotals(full, 2, "amount"));
    EXPECT_EQ(footerTotals(summary, 1, "ordernum"), footerTotals(full, 1, "ordernum"));
    EXPECT_EQ(items(summary, BandKind::Summary, "amount")[0]->text,
              items(full, BandKind::Summary, "amount")[0]->text);
    EXPECT_LT(summary.pages.size(), full.pages.size());
}

struct NumberingCase {
    const char* name;
    PageNumbering numbering;
    const char* secondPage;  // the footer text of page 2; "" for none
};

TEST_P(ReportEngineTest, PageNumbersCountEveryPage) {
    const std::vector<NumberingCase> cases{
        {"page", PageNumbering::Page, "Page 2"},
        {"pageOfPages", PageNumbering::PageOfPages, "Page 2 of {n}"},
        {"none", PageNumbering::None, ""},
    };
    for (const NumberingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReportLayout layout = salesLayout(c.numbering);
        // This line asks for the page and the page count by placeholder, so it must be filled in
        // whatever page numbering the layout has, even none.
        layout.pageHeader.push_back({"Sheet {page} / {pages}", {}, Alignment::Right});
        ReportDocument doc = runReport(layout, &sales(), kValues);
        const std::string n = std::to_string(doc.pages.size());
        ASSERT_GT(doc.pages.size(), 1u);
        std::string expected = c.secondPage;
        // The page count is known only after the run, so it is put into the expected text here.
        // With five pages, "Page 2 of {n}" becomes "Page 2 of 5".
        if (auto at = expected.find("{n}"); at != std::string::npos) {
            expected.replace(at, 3, n);
        }
        std::vector<std::string> footers;
        std::vector<std::string> sheets;
        for (const Page& page : doc.pages) {
            for (const TextItem& item : page.texts) {
                if (item.band == BandKind::PageFooter && page.number == 2) {
                    footers.push_back(item.text);
                }
                if (item.band == BandKind::PageHeader && item.text.starts_with("Sheet")) {
                    sheets.push_back(item.text);
                }
            }
        }
        // Without page numbers there must be no footer item at all, so the expected list is empty
        // and does not hold an empty text.
        EXPECT_EQ(footers, expected.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{expected});
        ASSERT_EQ(sheets.size(), doc.pages.size());
        EXPECT_EQ(sheets.back(), "Sheet " + n + " / " + n);
    }
}

// Reads a PDF's text back through pdftotext; nullopt (after skipping or failing) when the
// tool is missing.
std::optional<std::string> pdfText(const std::filesystem::path& pdf) {
    const char* tool = "/usr/bin/pdftotext";
    if (!std::filesystem::exists(tool)) {
        // With CI set to true, a missing tool counts as a failure, so the check cannot drop out
        // there unnoticed. On other machines the caller skips.
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::string(ci) == "true") {
            ADD_FAILURE() << "pdftotext (poppler-utils) is missing";
        }
        return std::nullopt;
    }
    // The text goes into a file beside the PDF: sales.pdf gives sales.txt.
    std::filesystem::path text = pdf;
    text.replace_extension(".txt");
    std::string command =
        std::string(tool) + " -layout '" + pdf.string() + "' '" + text.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return testing::readFile(text);
}

TEST_P(ReportEngineTest, PdfTextReadsBackTheTotals) {
    // Has to come before writePdf, since drawing text with Qt needs a GUI application object.
    testing::ensureGuiApplication();
    const Expected e = expectedTotals();
    ReportDocument doc = runReport(salesLayout(), &sales(), kValues);
    std::filesystem::path pdf = m_dir.path() / "sales.pdf";
    std::string error;
    ASSERT_TRUE(writePdf(doc, pdf.string(), error)) << error;
    // A file written first under a hidden name must be gone once the write has succeeded.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "temporary left";
    }

    std::optional<std::string> text = pdfText(pdf);
    if (!text) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    EXPECT_NE(text->find("Sales by Region"), std::string::npos);
    EXPECT_NE(text->find("Grand Total"), std::string::npos);
    EXPECT_NE(text->find(money(e.totalCents)), std::string::npos) << money(e.totalCents);
    for (const auto& [region, cents] : e.regionCents) {
        EXPECT_NE(text->find("Total " + region), std::string::npos) << region;
        EXPECT_NE(text->find(money(cents)), std::string::npos) << region << " " << money(cents);
    }
    for (const auto& [source, cents] : e.sourceCents) {
        EXPECT_NE(text->find(money(cents)), std::string::npos) << source;
    }
    const std::string n = std::to_string(doc.pages.size());
    EXPECT_NE(text->find("Page 1 of " + n), std::string::npos);
    EXPECT_NE(text->find("Page " + n + " of " + n), std::string::npos);
    // The names run from Customer 0 to Customer 36 and are printed only in detail rows, so this
    // shows that the rows reached the PDF too.
    EXPECT_NE(text->find("Customer 36"), std::string::npos);
}

TEST_P(ReportEngineTest, EachLineIsRoundedBeforeItIsSummed) {
    // Three lines of 0.005 print as 0.01 each; their total prints 0.03, not 0.02.
    ReportLayout layout;
    layout.name = "rounding";
    ReportColumn share;
    share.name = "share";
    share.caption = "Share";
    // The column is computed: it has an expression where others name a field, and gives 0.005 for
    // every row.
    share.expression = [](const Record&, const ReportValues&) {
        return Value(Decimal::parseOrThrow("0.005"));
    };
    // Rounding comes before adding. Summing first would give 0.015, which prints as 0.02.
    share.format.decimals = 2;
    layout.columns = {{"", "Order", "ordernum"}, share};
    layout.totals = {{"share"}};
    // Order numbers start at 100000, so three rows pass.
    sales().setFilter([](const Record& r) { return r.get("ordernum").integer() < 100003; });
    ReportDocument doc = runReport(layout, &sales(), {});
    sales().setFilter(nullptr);
    auto lines = items(doc, BandKind::Detail, "share");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->text, "0.01");
    EXPECT_EQ(lines[0]->alignment, Alignment::Right);
    EXPECT_EQ(items(doc, BandKind::Summary, "share")[0]->text, "0.03");
}

TEST_P(ReportEngineTest, ALayoutNamingAMissingFieldIsRefused) {
    ReportLayout layout;
    layout.name = "broken";
    layout.columns = {{"", "Nope", "nosuchfield"}};
    // A field name the table does not know ends the run with an exception, not with an empty
    // column.
    EXPECT_THROW((void)runReport(layout, &sales(), {}), std::logic_error);
}

// --- labels ---------------------------------------------------------------------------

LabelLayout sheetOf30() {
    LabelLayout layout;
    layout.name = "odr5160";
    // The measures add up to a Letter sheet. Across, three labels of 189, two gaps of 9 and two
    // margins of 13.5 make 612 points; down, ten labels of 72 and two margins of 36 make 792.
    // Changing one of them also shifts the positions the label test expects.
    layout.page.margins = {13.5, 36.0, 13.5, 36.0};
    layout.across = 3;
    layout.down = 10;
    layout.labelWidth = 189.0;
    layout.labelHeight = 72.0;
    layout.gapX = 9.0;
    // The second line is empty for every row, which lets the label test see that the line below it
    // closes up.
    layout.lines = [](const Record& row, const ReportValues&) {
        return std::vector<std::string>{rtrim(row.get("custname").text()), "",
                                        "Order " + row.get("ordernum").display()};
    };
    return layout;
}

TEST_P(ReportEngineTest, LabelsSkipUsedPositionsAndPrintTwicePerAddress) {
    sales().setFilter([](const Record& r) { return r.get("ordernum").integer() < 100020; });
    // The pair means three positions skipped and two copies of each row.
    ReportDocument doc = runLabels(sheetOf30(), &sales(), {}, {3, 2});
    sales().setFilter(nullptr);

    // 3 skipped + 20 rows x 2 = 43 positions: two sheets.
    ASSERT_EQ(doc.pages.size(), 2u);
    std::vector<std::pair<int, int64_t>> firstLines;  // (absolute position, recno)
    for (const Page& page : doc.pages) {
        for (const TextItem& item : page.texts) {
            ASSERT_EQ(item.band, BandKind::Label);
            // Slots count from 0 across each row of labels, and start again on each sheet. Slot 5
            // is column 2 of row 1, and slot 4 on the second sheet is position 34.
            int position = (page.number - 1) * 30 + item.slot;
            int col = item.slot % 3;
            int row = item.slot / 3;
            // A column step is the label width plus the gap, 189 + 9 = 198, and the text starts 6
            // points inside the label. Column 2 therefore begins at 415.5.
            EXPECT_DOUBLE_EQ(item.x, 13.5 + col * 198.0 + 6.0);
            if (item.text.starts_with("Customer")) {
                EXPECT_DOUBLE_EQ(item.y, 36.0 + row * 72.0 + 6.0);
                firstLines.emplace_back(position, item.recno);
            } else {
                // The empty second line is dropped, so the order line moves up.
                EXPECT_EQ(item.text.substr(0, 6), "Order ");
                // One line step is 10.8 points. Had the empty line kept its place, the order line
                // would stand 21.6 below the first.
                EXPECT_DOUBLE_EQ(item.y, 36.0 + row * 72.0 + 6.0 + 9.0 * 1.2);
            }
        }
    }
    ASSERT_EQ(firstLines.size(), 40u);
    for (size_t i = 0; i < firstLines.size(); ++i) {
        // Copies fill the positions without a break, two in a row for each record: i = 5 is
        // position 8 and record 3.
        EXPECT_EQ(firstLines[i].first, static_cast<int>(3 + i)) << i;
        EXPECT_EQ(firstLines[i].second, static_cast<int64_t>(1 + i / 2)) << i;
    }
}

TEST_P(ReportEngineTest, LabelsOnceWithoutSkipStartAtTheFirstPosition) {
    // Thirty rows fill the sheet to its last position, and no empty second sheet may follow.
    sales().setFilter([](const Record& r) { return r.get("ordernum").integer() < 100030; });
    ReportDocument doc = runLabels(sheetOf30(), &sales(), {});
    sales().setFilter(nullptr);
    ASSERT_EQ(doc.pages.size(), 1u);
    std::set<int> positions;
    for (const TextItem& item : doc.pages[0].texts) {
        positions.insert(item.slot);
    }
    EXPECT_EQ(positions.size(), 30u);
    EXPECT_EQ(*positions.begin(), 0);
}

// --- services -------------------------------------------------------------------------

TEST_P(ReportEngineTest, RecordingServiceKeepsRowsAndValuesAfterTheTableIsGone) {
    RecordingReportService service;
    ReportRequest request;
    request.layout = "salesbyregion";
    request.values = kValues;
    request.summaryOnly = true;
    request.output = ReportRequest::Output::PrintDialog;
    request.labels = {2, 2};
    // rtrim lets the comparison hold even if the ten-character field comes back padded with
    // spaces.
    sales().setFilter([](const Record& r) { return rtrim(r.get("region").text()) == "WEST"; });
    // Record 800 lies in WEST, so it passes the filter and is a valid place to return to.
    ASSERT_TRUE(sales().go(800));
    request.rows = &sales();
    EXPECT_EQ(service.run(request), ReportOutcome::Done);
    EXPECT_EQ(sales().recno(), 800) << "the table's position is restored";
    // With the table gone, the checks below can pass only if the service kept its own copies of
    // the rows.
    m_sales.reset();

    ASSERT_EQ(service.requests().size(), 1u);
    const RecordedReport& recorded = service.requests()[0];
    EXPECT_EQ(recorded.layout, "salesbyregion");
    // The recorded request must not point to a table that may no longer exist.
    EXPECT_EQ(recorded.rows, nullptr);
    EXPECT_EQ(recorded.values.at("company"), Value("Acme Mail Order"));
    EXPECT_TRUE(recorded.summaryOnly);
    EXPECT_EQ(recorded.output, ReportRequest::Output::PrintDialog);
    EXPECT_EQ(recorded.labels.copies, 2);
    ASSERT_EQ(recorded.records.size(), 250u);
    EXPECT_EQ(recorded.records.front().get("ordernum"), Value(int64_t{100750}));
    // Record numbers start at 1, so the first WEST row, i = 750, is record 751 with order 100750.
    EXPECT_EQ(recorded.records.front().recno(), 751);
    EXPECT_EQ(recorded.records.back().get("amount"),
              Value(Decimal::fromRaw(fixtureRow(999).cents * 10'000)));
}

// printer is the answer the fake printer gives, outcome is what the service must make of it, and
// call is the one entry the fake must have logged.
struct OutputCase {
    const char* name;
    ReportRequest::Output output;
    PrintOutcome printer;
    ReportOutcome outcome;
    const char* call;
    bool faultMessage;
};

TEST_P(ReportEngineTest, PdfServiceHandsPreviewsAndPrintsToThePrinter) {
    // The same Cancelled answer leads to two outcomes: a preview closed without printing is Done,
    // while a cancelled print dialog is Cancelled. Only a printer fault is Failed and puts up a
    // message.
    const std::vector<OutputCase> cases{
        {"preview", ReportRequest::Output::Preview, PrintOutcome::Cancelled, ReportOutcome::Done,
         "preview 1", false},
        {"previewDialog", ReportRequest::Output::PreviewPrintDialog, PrintOutcome::Printed,
         ReportOutcome::Done, "preview dialog 1", false},
        {"printDialog", ReportRequest::Output::PrintDialog, PrintOutcome::Cancelled,
         ReportOutcome::Cancelled, "print dialog 1", false},
        {"printDefault", ReportRequest::Output::PrintDefault, PrintOutcome::Printed,
         ReportOutcome::Done, "print 1", false},
        {"printerFault", ReportRequest::Output::PrintDefault, PrintOutcome::PrinterFault,
         ReportOutcome::Failed, "print 1", true},
    };
    ReportCatalog catalog;
    ReportLayout layout = salesLayout();
    layout.name = "errmess";
    // The requests below carry no rows, so the layout is cut down to its summary line.
    layout.columns.clear();
    layout.groups.clear();
    layout.totals.clear();
    layout.summary = {{"{solutionmessage}"}};
    catalog.add(std::move(layout));
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUi ui;
        FakePrinter printer;
        printer.answer = c.printer;
        PdfReportService service(catalog, ui, &printer);
        ReportRequest request;
        // The layout was added in lower case, so the service has to find it regardless of case.
        request.layout = "ERRMESS";
        request.output = c.output;
        request.summaryOnly = true;
        EXPECT_EQ(service.run(request), c.outcome);
        EXPECT_EQ(printer.calls, std::vector<std::string>{c.call});
        EXPECT_EQ(ui.lastMessage(), c.faultMessage ? kPrinterNotFoundText : "");
    }
}

TEST_P(ReportEngineTest, PdfServiceWritesTheFileAndRefusesUnknownLayouts) {
    testing::ensureGuiApplication();
    ReportCatalog catalog;
    catalog.add(salesLayout());
    catalog.add(sheetOf30());
    ScriptedUi ui;
    // No printer is passed, so this service can write files but must refuse a preview.
    PdfReportService service(catalog, ui);

    ReportRequest request;
    request.layout = "odr5160";
    request.rows = &sales();
    request.output = ReportRequest::Output::Pdf;
    request.pdfPath = (m_dir.path() / "labels.pdf").string();
    // One position is skipped and each row is printed once, so the 1000 rows take 1001 positions,
    // which is 34 sheets.
    request.labels = {1, 1};
    ASSERT_EQ(service.run(request), ReportOutcome::Done) << ui.lastMessage();
    EXPECT_GT(std::filesystem::file_size(request.pdfPath), 1000u);

    // The same request is used again, and each step changes only the fields it needs.
    request.layout = "nosuchlayout";
    EXPECT_EQ(service.run(request), ReportOutcome::Failed);
    EXPECT_EQ(ui.lastMessage(), "The report layout nosuchlayout is not available.");

    request.layout = "salesbyregion";
    request.output = ReportRequest::Output::Preview;
    EXPECT_EQ(service.run(request), ReportOutcome::Failed) << "no printer in a batch run";
    EXPECT_EQ(ui.lastMessage(), kPrinterNotFoundText);

    request.output = ReportRequest::Output::Pdf;
    // The folder does not exist. The service has to report that and must not leave a file behind.
    request.pdfPath = (m_dir.path() / "missing" / "sales.pdf").string();
    EXPECT_EQ(service.run(request), ReportOutcome::Failed);
    EXPECT_TRUE(ui.lastMessage().starts_with("Unable to write the file ")) << ui.lastMessage();
    EXPECT_FALSE(std::filesystem::exists(request.pdfPath));
}

// The TEST_P cases above get their parameters here; without an instantiation none of them would
// run.
QUORVANE_INSTANTIATE_ENGINES(ReportEngineTest);

// --- layouts and formats without a store ----------------------------------------------

TEST(ReportCatalogTest, FindsLayoutsByNameAndRefusesProgrammerErrors) {
    ReportCatalog catalog;
    catalog.add(salesLayout());
    catalog.add(sheetOf30());
    // The lookup ignores case and trailing spaces.
    EXPECT_NE(catalog.report("SalesByRegion "), nullptr);
    // Reports and labels are looked up separately, so a report's name yields null when labels are
    // asked for.
    EXPECT_EQ(catalog.labels("salesbyregion"), nullptr);
    EXPECT_NE(catalog.labels("ODR5160"), nullptr);
    EXPECT_EQ(catalog.report("nosuch"), nullptr);
    EXPECT_EQ(catalog.names().size(), 2u);

    EXPECT_THROW(catalog.add(salesLayout()), std::logic_error);
    ReportLayout unknownTotal = salesLayout();
    // Each refused layout gets an unused name. A name already taken would throw the same exception
    // and hide the fault under test.
    unknownTotal.name = "other";
    unknownTotal.totals = {{"discount"}};
    EXPECT_THROW(catalog.add(unknownTotal), std::logic_error);
    ReportLayout threeGroups = salesLayout();
    threeGroups.name = "third";
    // Two group levels are accepted, as salesLayout shows, and a third is refused.
    threeGroups.groups.push_back(threeGroups.groups[0]);
    EXPECT_THROW(catalog.add(threeGroups), std::logic_error);
    LabelLayout noLines = sheetOf30();
    noLines.name = "odr5161";
    noLines.lines = nullptr;
    EXPECT_THROW(catalog.add(noLines), std::logic_error);
}

TEST(ReportEngineNoRowsTest, RunsTheTitleAndSummaryWithoutRows) {
    ReportLayout layout = salesLayout();
    // A null table means no rows. No group ever opens, so there are no group footers, yet the
    // summary still prints with a count of 0 on a single page.
    ReportDocument doc = runReport(layout, nullptr, kValues, true);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(items(doc, BandKind::GroupFooter).empty());
    EXPECT_EQ(items(doc, BandKind::Summary, "ordernum")[0]->text, "0");
    EXPECT_EQ(items(doc, BandKind::PageFooter)[0]->text, "Page 1 of 1");
}

TEST(ReportEngineNoRowsTest, ASummaryValueOfSeveralLinesPrintsOneLineEach) {
    ReportLayout layout;
    layout.name = "memo";
    layout.pageNumbers = PageNumbering::None;
    layout.summary = {{"Notes:"}, {"{memo}"}, {"End"}};
    // Both kinds of line end occur, with an empty line after "second". That line yields no text
    // item, so five texts are expected, but it still takes up height.
    ReportValues values{{"memo", Value("first\r\nsecond\n\nfourth")}};
    ReportDocument doc = runReport(layout, nullptr, values, false);
    std::vector<std::string> texts;
    std::vector<double> ys;
    for (const TextItem* item : items(doc, BandKind::Summary)) {
        texts.push_back(item->text);
        ys.push_back(item->y);
    }
    // Stops the test on a mismatch, because the positions below are read by index up to 4.
    ASSERT_EQ(texts, (std::vector<std::string>{"Notes:", "first", "second", "fourth", "End"}));
    const double line = ys[2] - ys[1];
    EXPECT_GT(line, 0.0);
    EXPECT_DOUBLE_EQ(ys[1] - ys[0], line);
    EXPECT_DOUBLE_EQ(ys[3] - ys[2], 2 * line);  // the empty line keeps its place
    EXPECT_DOUBLE_EQ(ys[4] - ys[3], line);
}

// fieldDecimals is -1 when no field gives the number of decimals. With a default format, an
// integer then prints without any and a decimal with two, so 3.1 becomes 3.10.
struct FormatCase {
    const char* name;
    Value value;
    ValueFormat format;
    int fieldDecimals;
    const char* expected;
};

class FormatValueTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatValueTest, WritesTheValueAsTheColumnSays) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(formatValue(c.value, c.format, c.fieldDecimals), c.expected);
}

// Like the two builders after it, this starts from a default format and changes only what the case
// is about.
ValueFormat withDecimals(int decimals, bool thousands = false, std::string prefix = {}) {
    ValueFormat f;
    f.decimals = decimals;
    f.thousands = thousands;
    f.prefix = std::move(prefix);
    return f;
}

ValueFormat blankZero() {
    ValueFormat f;
    f.blankWhenZero = true;
    return f;
}

ValueFormat dateAs(std::string pattern) {
    ValueFormat f;
    f.dateFormat = std::move(pattern);
    return f;
}

// Halves round away from zero, so -2.345 gives -2.35. The minus sign goes before the prefix, as in
// -$1,234.50. Zero comes out empty only when the format asks for it, whereas an empty date does so
// by default.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatValueTest,
    ::testing::Values(
        FormatCase{"fieldDecimals", Value(Decimal::parseOrThrow("12.5")), {}, 2, "12.50"},
        FormatCase{"roundsHalfAway", Value(Decimal::parseOrThrow("-2.345")), withDecimals(2), -1,
                   "-2.35"},
        FormatCase{"thousands", Value(Decimal::parseOrThrow("1234567.891")), withDecimals(2, true),
                   -1, "1,234,567.89"},
        FormatCase{"negativePrefix", Value(Decimal::parseOrThrow("-1234.5")),
                   withDecimals(2, true, "$"), -1, "-$1,234.50"},
        FormatCase{"integerWithDecimals", Value(int64_t{7}), withDecimals(2), -1, "7.00"},
        FormatCase{"computedInteger", Value(int64_t{-12}), {}, -1, "-12"},
        FormatCase{"computedDecimal", Value(Decimal::parseOrThrow("3.1")), {}, -1, "3.10"},
        FormatCase{"blankZero", Value(Decimal()), blankZero(), 2, ""},
        FormatCase{"textTrimmed", Value("ABC   "), {}, -1, "ABC"},
        FormatCase{"date", Value(Date(2024, 3, 7)), {}, -1, "03/07/2024"},
        FormatCase{"datePattern", Value(Date(2024, 3, 7)), dateAs("YYYY-MM-DD"), -1, "2024-03-07"},
        FormatCase{"shortYear", Value(Date(2024, 3, 7)), dateAs("DD.MM.YY"), -1, "07.03.24"},
        FormatCase{"emptyDate", Value(Date()), {}, -1, ""},
        FormatCase{"logical", Value(true), {}, -1, "Y"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST(ExpandPlaceholdersTest, ReplacesNamedValuesAndKeepsThePageTokens) {
    // The key BegDate must still serve {begdate}, so case is ignored, and the spaces after ALL are
    // dropped. Page tokens stay in the text because page numbers are not known at this stage, and
    // an unknown name stays as written.
    ReportValues values{{"advert", Value("ALL  ")}, {"BegDate", Value(Date(2024, 1, 2))}};
    EXPECT_EQ(expandPlaceholders("Keys: {advert} from {begdate} {page}/{pages} {nosuch}", values),
              "Keys: ALL from 01/02/2024 {page}/{pages} {nosuch}");
}

}  // namespace
}  // namespace quorvane::platform
