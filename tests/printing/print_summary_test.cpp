/*
 * Plants orders, lines and SKUs in a test data set, runs the batch pick and item summary printing
 * on them, and compares what was stored and printed with rows worked out by hand. The fixture's
 * helpers write the rows, start() gives the session that the printing functions take, and picks()
 * reads the stored pick headers back. The report rig records each request with its layout, values
 * and records, so that a case can check a job without a printer. Two cases go further and look at
 * the laid-out text, one in memory and one read back from a PDF. The last suite needs no data set:
 * it resolves stored slip names against a small report catalog.
 */
#include "printing/print_summary.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/report/print_job.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_layout.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/print_summary_layouts.h"
#include "printing/slip_forms.h"
#include "support/data_set_screen_fixture.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/temp_dir.h"

namespace quorvane::printing {
namespace {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

// The rig, the registry and the data set come from the base class; this class adds only row
// planting and reading back. The helpers write to the tables directly, so a case can also plant
// rows that do not fit together, such as a line for an item without a skus row.
class PrintSummaryTest : public testing::DataSetScreenTest {
protected:
    // The client number is set on the session before any printing call, because one case expects
    // other output for client 68. The default of 0 stands for no special client.
    core::Session& start(int client = 0) {
        core::Session& s = begin();
        s.startup.versioncode = client;
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        return s;
    }
    // Batch and sequence are what the pick printing is tested on; the customer and the group are
    // the same for every order. The summary cases pass 0 for both, as they choose their orders by
    // a run table instead.
    void addOrder(int64_t ordernum, int64_t batch, int64_t seq) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(ordernum)},
                   {"custnum", Value(int64_t{7})},
                   {"psbatchnum", Value(batch)},
                   {"psgroup", Value("N")},
                   {"psbatchseq", Value(seq)}});
    }
    // Item numbers count up by themselves, so lines planted in one case never share one. The price
    // is fixed at 5, which makes the total 5 * qty: a line of 3 totals 15. The tests use status
    // "N" or "D" for lines that must not be counted, and blank or "A" for those that must.
    void addLine(int64_t ordernum, const std::string& item, int64_t qty,
                 const std::string& status = "") {
        appendRow(data(), "items",
                  {{"itemnum", Value(++m_itemnum)},
                   {"ordernum", Value(ordernum)},
                   {"item", Value(item)},
                   {"quanto", Value(qty)},
                   {"it_status", Value(status)},
                   {"it_unlist", Value(Decimal(5))},
                   {"it_total", Value(Decimal(5 * qty))}});
    }
    // The two descriptions differ on purpose: skus gets "Item Apple" and skumast gets "Apple", so
    // an expected row shows which table its text came from. Without a bin no itemlots row is
    // written, which is how a case plants a SKU with no location.
    void addSku(const std::string& sku, const std::string& desc, const std::string& bin = "",
                std::vector<std::pair<std::string, Value>> fields = {}) {
        appendRow(data(), "skus",
                  {{"item", Value(sku)}, {"sku", Value(sku)}, {"desc", Value("Item " + desc)}});
        // The caller's extra skumast fields come first in the list and the two standard ones are
        // added behind them, so callers should not pass sku or defaultdsc themselves.
        fields.emplace_back("sku", Value(sku));
        fields.emplace_back("defaultdsc", Value(desc));
        appendRow(data(), "skumast", fields);
        if (!bin.empty()) {
            appendRow(data(), "itemlots", {{"il_item", Value(sku)}, {"il_lot", Value(bin)}});
        }
    }
    // The set is a SKU of its own, marked by setsku and without a bin, plus one bom row for each
    // part. The parts are not created here: a case adds them with addSku.
    void addSet(const std::string& sku, std::vector<std::pair<std::string, int64_t>> parts) {
        addSku(sku, "Set " + sku, "", {{"setsku", Value(true)}});
        for (const auto& [part, qty] : parts) {
            appendRow(data(), "bom",
                      {{"parentsku", Value(sku)}, {"compsku", Value(part)}, {"qty", Value(qty)}});
        }
    }
    // The header rows of a batch, in pick order: pick number and the six orders.
    std::vector<std::vector<int64_t>> picks(int64_t batch) {
        std::vector<std::vector<int64_t>> found;
        // Opens the table afresh from the data set under its own alias, so the result is what was
        // stored and not what the session has in memory.
        auto header = data().open(*m_registry.find("bprt_pickbins_header"), "hdr_read");
        for (header->goTop(); !header->eof(); header->skip()) {
            if (header->get("prtbatchno").integer() != batch) {
                continue;
            }
            std::vector<int64_t> row{header->get("picknum").integer()};
            for (int bin = 1; bin <= 6; ++bin) {
                row.push_back(header->get("bin" + std::to_string(bin) + "odr").integer());
            }
            found.push_back(std::move(row));
        }
        // The table is read in no set order. The pick number is the first element of a row, so
        // sorting the rows puts them in pick order.
        std::sort(found.begin(), found.end());
        return found;
    }
    // Needs at least one recorded request, since back() on an empty list is undefined.
    const platform::RecordedReport& lastReport() { return m_rig->reports.requests().back(); }

    // Last item number given out; addLine raises it before use, so the first line gets 1.
    int64_t m_itemnum = 0;
};

// Six orders fit on a pick, so thirteen make picks of 6, 6 and 1. An order's number is 1000 plus
// its sequence, which lets the expected rows show the order directly: 1007 must open pick 2.
// Unused compartments hold 0.
TEST_P(PrintSummaryTest, ThirteenOrdersMakeThreePicksInSequenceOrder) {
    core::Session& s = start();
    addSku("A", "Apple", "A-01");
    // Stored out of sequence order: the picks follow the sequence.
    for (int64_t seq : {7, 1, 13, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12}) {
        addOrder(1000 + seq, 5, seq);
        addLine(1000 + seq, "A", 1);
    }
    addOrder(2000, 6, 1);  // another batch
    ASSERT_EQ(batch_print_pick_compartments(s, "NEW", 5), 0);
    const std::vector<std::vector<int64_t>> expected{
        {1, 1001, 1002, 1003, 1004, 1005, 1006},
        {2, 1007, 1008, 1009, 1010, 1011, 1012},
        {3, 1013, 0, 0, 0, 0, 0},
    };
    EXPECT_EQ(picks(5), expected);
    EXPECT_TRUE(picks(6).empty());

    // One job of three picks, each with its own header values and its own rows.
    const auto& reports = m_rig->reports;
    ASSERT_EQ(reports.jobs().size(), 1u);
    EXPECT_EQ(reports.jobs()[0].outcome, platform::ReportOutcome::Done);
    EXPECT_EQ(reports.jobs()[0].output, platform::ReportRequest::Output::PrintDialog);
    // Jobs are numbered from 1 here, while the jobs() list is indexed from 0.
    const auto requests = reports.jobRequests(1);
    ASSERT_EQ(requests.size(), 3u);
    std::vector<int64_t> ids;
    for (size_t n = 0; n < requests.size(); ++n) {
        const platform::RecordedReport& r = *requests[n];
        EXPECT_EQ(r.layout, kPickBinsLayout);
        EXPECT_EQ(r.values.at("bprt_pickbins_header.picknum"), Value(int64_t(n + 1)));
        const int64_t id = r.values.at("bprt_pickbins_header.bpch_id").integer();
        EXPECT_GT(id, 0);
        ids.push_back(id);
        ASSERT_EQ(r.records.size(), 1u);
        EXPECT_EQ(r.records[0].get("bpch_id").integer(), id);
        // Every order has one apple, so the single row of a full pick totals 6 and that of the
        // last pick totals 1, with nothing in its second compartment.
        EXPECT_EQ(r.records[0].get("totalqty").integer(), n < 2 ? 6 : 1);
        EXPECT_EQ(r.records[0].get("bin1qty").integer(), 1);
        EXPECT_EQ(r.records[0].get("bin2qty").integer(), n < 2 ? 1 : 0);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "ids are distinct";

    // A reprint prints the same picks and makes none.
    ASSERT_EQ(batch_print_pick_compartments(s, "REDO", 5), 0);
    EXPECT_EQ(picks(5), expected);
    // The reprint is the second job. Its third request must again be headed by order 1013, the
    // only one on pick 3.
    ASSERT_EQ(m_rig->reports.jobRequests(2).size(), 3u);
    EXPECT_EQ(m_rig->reports.jobRequests(2)[2]->values.at("bprt_pickbins_header.bin1odr"),
              Value(int64_t{1013}));
    finish();
}

TEST_P(PrintSummaryTest, CompartmentsSumSetsAndSharedSkusWithTheirPlaces) {
    core::Session& s = start();
    addSku("A", "Apple", "Z-9");
    addSku("B", "Banana");  // no bin location
    addSku("C", "Cherry", "B-2");
    addSku("GONE", "Removed line");
    addSet("KIT", {{"A", 2}, {"C", 1}});
    // Four stock rows for the cherry, of which two may be listed as other places. BACK is not
    // available and OLD has nothing on hand, so only MAIN and ANNEX remain.
    appendRow(data(), "inventory",
              {{"sku", Value("C")},
               {"building", Value("MAIN")},
               {"warehs_loc", Value("R1")},
               {"available", Value(true)},
               {"on_hand", Value(int64_t{4})}});
    appendRow(data(), "inventory",
              {{"sku", Value("C")},
               {"building", Value("BACK")},
               {"warehs_loc", Value("R7")},
               {"available", Value(false)},
               {"on_hand", Value(int64_t{9})}});
    appendRow(data(), "inventory",
              {{"sku", Value("C")},
               {"building", Value("ANNEX")},
               {"warehs_loc", Value("S3")},
               {"available", Value(true)},
               {"on_hand", Value(int64_t{2})}});
    appendRow(data(), "inventory",
              {{"sku", Value("C")},
               {"building", Value("OLD")},
               {"warehs_loc", Value("Q1")},
               {"available", Value(true)},
               {"on_hand", Value(int64_t{0})}});
    // Two kits need 2 * 2 = 4 apples and 2 * 1 = 2 cherries in compartment 1. The three apples
    // ordered singly go into compartment 2 of the same row, giving 4, 3 and a total of 7. The
    // lines with status N and D, and the item without a skus row, must leave no row.
    addOrder(3001, 9, 1);
    addLine(3001, "KIT", 2);
    addLine(3001, "B", 1);
    addLine(3001, "GONE", 5, "N");
    addOrder(3002, 9, 2);
    addLine(3002, "A", 3);
    addLine(3002, "GONE", 5, "D");
    addLine(3002, "NOSUCH", 1);
    ASSERT_EQ(batch_print_pick_compartments(s, "NEW", 9), 0);

    const auto requests = m_rig->reports.jobRequests(1);
    ASSERT_EQ(requests.size(), 1u);
    std::vector<std::string> rows;
    for (const Record& r : requests[0]->records) {
        // Trailing blanks are cut so that a padded field compares equal to the plain text.
        auto t = [&](const char* f) { return platform::rtrim(r.get(f).text()); };
        auto n = [&](const char* f) { return std::to_string(r.get(f).integer()); };
        rows.push_back(t("location") + "|" + t("sku") + "|" + t("item") + "|" + t("skudesc") + "|" +
                       t("altlocs") + "|" + n("bin1qty") + "|" + n("bin2qty") + "|" +
                       n("totalqty"));
    }
    // By location then SKU: "B-2" < "Unknown" < "Z-9".
    const std::vector<std::string> expected{
        "B-2|C||{SET} Cherry|: MAIN-R1: ANNEX-S3|2|0|2",
        "Unknown|B|B|Banana||1|0|1",
        "Z-9|A||{SET} Apple||4|3|7",
    };
    EXPECT_EQ(rows, expected);
    finish();
}

TEST_P(PrintSummaryTest, RefusalsWriteNoPicks) {
    core::Session& s = start();
    addSku("A", "Apple");
    addOrder(4001, 3, 1);
    addLine(4001, "A", 1);

    // An empty batch is not a failure: the call returns 0 with a message, whereas the refusals
    // below return -1.
    EXPECT_EQ(batch_print_pick_compartments(s, "NEW", 8), 0) << "a batch without orders";
    EXPECT_EQ(ui().lastMessage(), std::string(kNoOrdersInBatch));
    EXPECT_TRUE(picks(8).empty());

    // Batch 3 has an order but no stored picks yet, so there is nothing to reprint.
    EXPECT_EQ(batch_print_pick_compartments(s, "REDO", 3), -1);
    EXPECT_EQ(ui().lastMessage(), std::string(kPickBatchNotFound));
    EXPECT_EQ(batch_print_pick_compartments(s, "NEW", 0), -1);
    setInstallationRow("switches", {{"exp_sd_pro", Value("E")}});
    core::OPENTABLE(s, "switches", s.dataSet.originaldir, core::ModeClause::SHARED);
    EXPECT_EQ(batch_print_pick_compartments(s, "NEW", 3), -1) << "not in the compact edition";
    setInstallationRow("switches", {{"exp_sd_pro", Value("")}});
    // Moves the open area onto the row again after its stored value was changed, ahead of the call
    // below that must succeed.
    s.area("switches")->goTop();
    EXPECT_TRUE(picks(3).empty());
    EXPECT_TRUE(m_rig->reports.requests().empty());

    // A pick number that cannot be taken: its message, -1 and no pick.
    ASSERT_EQ(batch_print_pick_compartments(s, "NEW", 3), 0);
    ASSERT_EQ(picks(3).size(), 1u);
    testing::SessionRig& other = newDataSetSession();
    platform::Database& theirs = other.session->store().recnos("maindata");
    {
        platform::Transaction held(theirs.connection());
        // Setting lastnum to itself changes no value but still takes the write lock, which the
        // other session keeps while its transaction is open. The block ends that hold before the
        // picks are counted.
        theirs.connection().exec("UPDATE " + theirs.qualified("recnos__all") +
                                 " SET lastnum = lastnum");
        EXPECT_EQ(batch_print_pick_compartments(s, "NEW", 3), -1);
        EXPECT_EQ(m_rig->ui.lastMessage(),
                  "Unable to lock record in RECNOS table for bprt_pickbins_header / BPCH_ID.");
    }
    // Still the one pick of the successful call: the refused one neither added a pick nor removed
    // the old one.
    EXPECT_EQ(picks(3).size(), 1u);
}

TEST_P(PrintSummaryTest, TheSummarySumsActiveLinesPerItemByLocationBlanksFirst) {
    core::Session& s = start();
    addSku("A", "Apple", "C-1");
    addSku("B", "Banana");
    addSku("C", "Cherry", "A-7");
    addSku("D", "Date");
    addSet("KIT", {{"A", 2}, {"D", 1}});
    addOrder(5001, 0, 0);
    addLine(5001, "A", 1);
    addLine(5001, "KIT", 3);
    addLine(5001, "B", 2, "A");
    addLine(5001, "C", 9, "N");  // removed lines are not summed
    addOrder(5002, 0, 0);
    addLine(5002, "C", 4);
    addLine(5002, "NOSUCH", 1);  // no skus row: not listed, and the kit before it still counts
    addLine(5002, "B", 1);
    addOrder(5003, 0, 0);  // not in the run
    addLine(5003, "A", 50);

    // The run table names the orders to sum and must stand in the session under this alias before
    // prtsumps is called. Order 5003 is left out, so its 50 apples would show at once if the run
    // were ignored.
    platform::Table& run = s.addArea(platform::WorkTable::create(
        s.store().work(), s.store().registry().layout("bchpstmp"), "bchpstmp"));
    for (int64_t ordernum : {5001, 5002}) {
        Record row(run.schema());
        row.set("ordernum", Value(ordernum));
        run.append(row);
    }
    ASSERT_EQ(prtsumps(s), 0);
    const platform::RecordedReport& report = lastReport();
    EXPECT_EQ(report.layout, kSumPsLayout);
    EXPECT_EQ(report.output, platform::ReportRequest::Output::PrintDialog);
    EXPECT_EQ(report.values.at("bdate"), Value(platform::Date(2024, 3, 5)));
    std::vector<std::string> rows;
    for (const Record& r : report.records) {
        rows.push_back("[" + r.get("location").text() + "] " + r.get("itemno").text() + " " +
                       std::to_string(r.get("quantity").integer()) + " " + r.get("desc").text());
    }
    // Apples are 1 + 3 * 2 = 7 and dates 3 * 1 = 3, both through the kit, which has no row of its
    // own. Bananas are 2 + 1 = 3 over two orders, and cherries 4 without the removed 9. Unlike on
    // the pick sheet, a missing location stays blank, and blanks sort first.
    const std::vector<std::string> expected{
        "[] B 3 Item Banana",
        "[] D 3 Item Date",
        "[A-7] C 4 Item Cherry",
        "[C-1] A 7 Item Apple",
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(s.area("BatchItems"), nullptr) << "erased after printing";
    EXPECT_EQ(s.area("SumPs"), nullptr);

    // The same summary is printed again; a cancelled print must come back as -1 and not as 0.
    m_rig->reports.setOutcome(platform::ReportOutcome::Cancelled);
    EXPECT_EQ(prtsumps(s), -1);
    finish();
}

// Runs the layout by itself on one hand-made row and one header record, so a failure here points
// at the layout and not at the batch code.
TEST_P(PrintSummaryTest, ThePickSheetIsHeadedByItsPicksOrders) {
    core::Session& s = start();
    platform::ReportCatalog catalog;
    registerPrintSummaryLayouts(catalog);
    const platform::ReportLayout* layout = catalog.report(kPickBinsLayout);
    ASSERT_NE(layout, nullptr);
    auto details = platform::WorkTable::create(
        s.store().work(), s.store().registry().layout("bprt_pickbins_details"));
    Record row(details->schema());
    row.set("sku", Value("A"));
    row.set("location", Value("Unknown"));
    row.set("bin2qty", Value(int64_t{3}));
    row.set("totalqty", Value(int64_t{3}));
    details->append(row);
    platform::ReportValues values;
    // Only a reference to the registry's schema is held, so the registry must outlive it; the
    // session's store provides that here.
    const platform::TableSchema& headerSchema =
        *s.store().registry().layout("bprt_pickbins_header");
    Record pick(headerSchema);
    pick.set("prtbatchno", Value(int64_t{5}));
    pick.set("picknum", Value(int64_t{2}));
    pick.set("bin1odr", Value(int64_t{1007}));
    pick.set("bin2odr", Value(int64_t{1008}));
    // The header fields become report values under the table name, as in
    // "bprt_pickbins_header.picknum", the form the first case looks up.
    platform::addRecordValues(values, "bprt_pickbins_header", pick);
    const platform::ReportDocument doc = platform::runReport(*layout, details.get(), values);
    std::vector<std::string> header;
    std::vector<std::string> cells;
    for (const platform::TextItem& item : doc.pages.front().texts) {
        if (item.band == platform::BandKind::PageHeader) {
            header.push_back(item.text);
        } else if (item.band == platform::BandKind::Detail) {
            cells.push_back(item.column + "=" + item.text);
        }
    }
    // A compartment without an order prints "-" in place of its 0.
    EXPECT_EQ(header,
              (std::vector<std::string>{
                  "Batch 5   Pick 2",
                  "Bin 1: 1007   Bin 2: 1008   Bin 3: -   Bin 4: -   Bin 5: -   Bin 6: -"}));
    // Fields that were left empty or zero print no cell at all, so only the four that were set
    // appear. A blank compartment on the sheet therefore means nothing to pick.
    EXPECT_EQ(cells,
              (std::vector<std::string>{"location=Unknown", "sku=A", "bin2qty=3", "totalqty=3"}));
}

TEST_P(PrintSummaryTest, ThePickSheetsReadBackFromOnePdf) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    testing::ensureGuiApplication();
    core::Session& s = start();
    platform::ReportCatalog catalog;
    registerPrintSummaryLayouts(catalog);
    const testing::TempDir dir;
    const std::filesystem::path pdf = dir.path() / "picks.pdf";
    // Takes the place of the recording rig, so the job goes through real rendering into one file
    // holding both picks.
    testing::PdfInstead reports(catalog, ui(), pdf.string());
    s.context().setReports(&reports);
    addSku("A", "Apple", "A-01");
    addSku("B", "Banana", "B-02");
    // Odd orders take apples and even ones bananas, each in a quantity equal to its sequence. Pick
    // 1 then has apples 1 + 3 + 5 = 9 and bananas 2 + 4 + 6 = 12, and pick 2 has only the 7 apples
    // of order 1107.
    for (int64_t seq = 1; seq <= 7; ++seq) {
        addOrder(1100 + seq, 12, seq);
        addLine(1100 + seq, seq % 2 == 0 ? "B" : "A", seq);
    }
    ASSERT_EQ(batch_print_pick_compartments(s, "NEW", 12), 0) << ui().lastMessage();
    // The session holds a plain pointer, and the PDF object lives only as long as this test, so
    // the rig's own reports are put back.
    s.context().setReports(&m_rig->reports);
    int status = 0;
    // The reader's layout may give a run of blanks as one: compared with single blanks.
    std::string text;
    for (char c : testing::pdfText(pdf, status)) {
        // A blank is kept only when the text so far does not end in one, so a run of five becomes
        // one. Line breaks are left alone.
        if (c != ' ' || text.empty() || text.back() != ' ') {
            text += c;
        }
    }
    ASSERT_EQ(status, 0);
    const std::vector<std::string> expected{
        "Batch 12 Pick 1",
        "Bin 1: 1101 Bin 2: 1102 Bin 3: 1103 Bin 4: 1104 Bin 5: 1105 Bin 6: 1106",
        "A-01 A Apple 1 3 5 9",
        "B-02 B Banana 2 4 6 12",
        "Batch 12 Pick 2",
        "Bin 1: 1107 Bin 2: -",
        "A-01 A Apple 7 7"};
    size_t at = 0;
    for (const std::string& piece : expected) {
        const size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << " after offset " << at << "\n" << text;
        // Each search starts behind the piece found before, so the pieces must appear in this
        // order and not merely somewhere. It also leaves the offset behind pick 2's row for the
        // last check.
        at = found + piece.size();
    }
    EXPECT_EQ(text.find("Banana", at), std::string::npos) << "pick 2 has only order 1107";
}

TEST_P(PrintSummaryTest, ClientSixtyEightListsTheItemNotesAsOtherPlaces) {
    core::Session& s = start(68);
    // The note is 64 characters long, with a different ending, so the expected 50 letters prove
    // both its source and the cut.
    addSku("A", "Apple", "", {{"itemnotes", Value(std::string(60, 'n') + "tail")}});
    // This stock row would normally be listed as ": MAIN-R1"; for client 68 the note must take its
    // place.
    appendRow(data(), "inventory",
              {{"sku", Value("A")},
               {"building", Value("MAIN")},
               {"warehs_loc", Value("R1")},
               {"available", Value(true)},
               {"on_hand", Value(int64_t{4})}});
    addOrder(6001, 4, 1);
    addLine(6001, "A", 1);
    ASSERT_EQ(batch_print_pick_compartments(s, "NEW", 4), 0);
    const auto requests = m_rig->reports.jobRequests(1);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0]->records.size(), 1u);
    EXPECT_EQ(requests[0]->records[0].get("altlocs").text(), std::string(50, 'n'));
    EXPECT_EQ(platform::rtrim(requests[0]->records[0].get("location").text()), "Unknown");
    finish();
}

// Parameterised cases run only once values are given for them; this supplies the engines for the
// fixture above.
QUORVANE_INSTANTIATE_ENGINES(PrintSummaryTest);

// One slip name and the layout it must resolve to, where an empty layout means no match. The name
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct SlipCase {
    const char* name;
    const char* slip;
    const char* layout;
};

class SlipFormsTest : public ::testing::TestWithParam<SlipCase> {};

TEST_P(SlipFormsTest, ANameResolvesToTheDeclaredLayoutByItsFileNamePart) {
    platform::ReportCatalog catalog;
    // The declared names mix upper and lower case, so a result shows whether the catalog's
    // spelling or the caller's is returned.
    for (const char* name : {"PackSlp2", "packslp1", "MySlip"}) {
        platform::ReportLayout layout;
        layout.name = name;
        catalog.add(std::move(layout));
    }
    // A label layout stands in the same catalog to show that a packing slip never resolves to one,
    // even when the name matches exactly.
    platform::LabelLayout labels;
    labels.name = "odr5160";
    labels.lines = [](const Record&, const platform::ReportValues&) {
        return std::vector<std::string>{};
    };
    catalog.add(std::move(labels));
    EXPECT_EQ(packingSlipLayout(catalog, GetParam().slip), GetParam().layout);
}

// A blank name falls back to PackSlp2, but an unknown one gives an empty result. For a path,
// folder, extension and trailing blanks are dropped and case is ignored: "custom/MYSLIP.frx "
// becomes MYSLIP and matches MySlip. The whole name must match, so "packslp" finds nothing. A
// folder without a file name is not treated as blank and gets no default.
INSTANTIATE_TEST_SUITE_P(
    Names, SlipFormsTest,
    ::testing::Values(SlipCase{"empty", "", "PackSlp2"}, SlipCase{"blank", "   ", "PackSlp2"},
                      SlipCase{"plain", "packslp1", "packslp1"},
                      SlipCase{"otherCase", "PACKSLP1", "packslp1"},
                      SlipCase{"windowsPath", "C:\\Quorvane\\Custom\\myslip.FRX", "MySlip"},
                      SlipCase{"slashPath", "custom/MYSLIP.frx ", "MySlip"},
                      SlipCase{"trailingBlanks", "PackSlp2      ", "PackSlp2"},
                      SlipCase{"unknown", "C:\\Custom\\Nothing.frx", ""},
                      SlipCase{"prefixOnly", "packslp", ""}, SlipCase{"labelSheet", "odr5160", ""},
                      SlipCase{"folderOnly", "C:\\Custom\\", ""}),
    [](const ::testing::TestParamInfo<SlipCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane::printing
