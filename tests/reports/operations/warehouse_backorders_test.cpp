// Warehouse Back Orders and NLA Items over the operations fixture plus batches of their own:
// the lines each kind of batch stamped in the range, the shown order numbers, the items
// missing from `skus`, the kit components by flag, the refused dates and the spreadsheet.
#include "reports/operations/warehouse_backorders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/store/table.h"
#include "reports/frame/report_frame.h"
#include "reports/operations/inventory_reports_support.h"
#include "reports/operations/operations_fixture.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::operations::BatchLines;
using reports::operations::BatchLinesScreen;
using Rows = std::vector<std::string>;

// Besides the fixture's SKUs: KIT3 -> SKU-K3 "Kit of four", a set of C1 (out of stock and no
// longer available), C2 (neither), C3 (no stock record) and C4 (out of stock only), in that
// bom order.
//
// Batches: 501 out of stock 03/01/24; 502 out of stock 03/05/24 (today); 503 NLA 03/03/24;
// 504 out of stock 02/28/24; 505 NLA 01/15/23.
//
// Stamped lines, in stored order (order number, type, status, item, batch):
//   1234567     S A  KIT3  501
//   1021234567  B A  A100  502
//   1021234567  B A  A100  501   (the same order and item again, its own batch)
//   4003        S D  ZZ99  501   (cancelled; the item is in no `skus` row)
//   1234567     S A  KIT1  503   (line status N)
//   4003        S D  KIT3  503
//   1234567     S A  B200  504
//   4004        S A  ZZ99  505
//   4004        S A  KIT1  502   (components all in stock)
class BatchLinesTest : public OperationsReportTest {
protected:
    void SetUp() override {
        OperationsReportTest::SetUp();
        platform::Database& db = data();
        appendRow(db, "skus",
                  {{"item", Value("KIT3")}, {"sku", Value("SKU-K3")}, {"desc", Value("Kit of four")}});
        appendRow(db, "skumast", {{"sku", Value("SKU-K3")}, {"setsku", Value(true)}});
        struct Comp {
            const char* sku;
            bool outofstk;
            bool nla;
            bool stocked;
        };
        for (const Comp& c : std::vector<Comp>{{"C1", true, true, true},
                                               {"C2", false, false, true},
                                               {"C3", false, false, false},
                                               {"C4", true, false, true}}) {
            appendRow(db, "bom", {{"parentsku", Value("SKU-K3")}, {"compsku", Value(c.sku)},
                                  {"qty", Value(int64_t{1})}});
            if (c.stocked) {
                appendRow(db, "skumast", {{"sku", Value(c.sku)},
                                          {"outofstk", Value(c.outofstk)},
                                          {"nla", Value(c.nla)}});
            }
        }
        struct Batch {
            int64_t batchno;
            bool nla;
            Date date;
        };
        for (const Batch& b : std::vector<Batch>{{501, false, Date(2024, 3, 1)},
                                                 {502, false, Date(2024, 3, 5)},
                                                 {503, true, Date(2024, 3, 3)},
                                                 {504, false, Date(2024, 2, 28)},
                                                 {505, true, Date(2023, 1, 15)}}) {
            appendRow(db, "miscbtch", {{"batchno", Value(b.batchno)},
                                       {"batchdate", Value(b.date)},
                                       {"nla", Value(b.nla)}});
        }
        struct Order {
            int64_t ordernum;
            const char* type;
            const char* status;
        };
        for (const Order& o : std::vector<Order>{
                 {1234567, "S", "A"}, {1021234567, "B", "A"}, {4003, "S", "D"}, {4004, "S", "A"}}) {
            appendRow(db, "orders",
                      {{"ordernum", Value(o.ordernum)}, {"custnum", Value(int64_t{1})},
                       {"odr_type", Value(o.type)}, {"odr_status", Value(o.status)},
                       {"odr_date", Value(Date(2024, 2, 20))}});
        }
        struct Line {
            int64_t ordernum;
            const char* item;
            int64_t batchno;
            const char* status;
        };
        for (const Line& l : std::vector<Line>{{1234567, "KIT3", 501, ""},
                                               {1021234567, "A100", 502, ""},
                                               {1021234567, "A100", 501, ""},
                                               {4003, "ZZ99", 501, ""},
                                               {1234567, "KIT1", 503, "N"},
                                               {4003, "KIT3", 503, ""},
                                               {1234567, "B200", 504, ""},
                                               {4004, "ZZ99", 505, ""},
                                               {4004, "KIT1", 502, ""}}) {
            appendRow(db, "items",
                      {{"ordernum", Value(l.ordernum)}, {"item", Value(l.item)},
                       {"quanto", Value(int64_t{1})}, {"it_status", Value(l.status)},
                       {"it_batchno", Value(l.batchno)}});
        }
    }

    /// The rows handed to the last layout: item, shown order number, batch, batch date,
    /// description, line SKU and component.
    Rows printedRows(const char* prnt, const char* comp) {
        return printedLines(m_rig->reports, [&](const platform::Record& row) {
            return platform::rtrim(platform::textOf(row.get("item"))) + "|" +
                   platform::textOf(row.get("dispbonum")) + "|" +
                   std::to_string(platform::integerOf(row.get("batchno"))) + "|" +
                   row.get("batchdate").date().toMdy() + "|" +
                   platform::rtrim(platform::textOf(row.get("desc"))) + "|" +
                   platform::rtrim(platform::textOf(row.get(prnt))) + "|" +
                   platform::rtrim(platform::textOf(row.get(comp)));
        });
    }
};

struct BatchCase {
    const char* name;
    BatchLines kind;
    bool all;  // "All" (else 03/01/24 to 03/05/24)
    bool components;
    const char* layout;
    Rows rows;
    const char* banner;
};

const std::vector<BatchCase> kBatchCases = {
    {"WarehouseInRange",
     BatchLines::OutOfStock,
     false,
     false,
     "warehbo",
     {"A100|1234567-02|502|03/05/2024||SKU-A|", "A100|1234567-02|501|03/01/2024||SKU-A|",
      "KIT1|      4004|502|03/05/2024||SKU-K|", "KIT3|   1234567|501|03/01/2024|Kit of four|SKU-K3|",
      "ZZ99|      4003|501|03/01/2024|Item Not Found|ZZ99|"},
     ""},
    // Out of stock or without a stock record: C1, C3 and C4; the kit of in-stock parts and
    // the plain items keep one row with a blank component.
    {"WarehouseComponents",
     BatchLines::OutOfStock,
     false,
     true,
     "warehbo",
     {"A100|1234567-02|502|03/05/2024||SKU-A|", "A100|1234567-02|501|03/01/2024||SKU-A|",
      "KIT1|      4004|502|03/05/2024||SKU-K|",
      "KIT3|   1234567|501|03/01/2024|Kit of four|SKU-K3|C1",
      "KIT3|   1234567|501|03/01/2024|Kit of four|SKU-K3|C3",
      "KIT3|   1234567|501|03/01/2024|Kit of four|SKU-K3|C4",
      "ZZ99|      4003|501|03/01/2024|Item Not Found|ZZ99|"},
     "Show Component SKUs"},
    // "All": every NLA batch up to today; no longer available or without a record: C1, C3.
    {"NlaAllComponents",
     BatchLines::NoLongerAvailable,
     true,
     true,
     "nlaitrep",
     {"KIT1|   1234567|503|03/03/2024||SKU-K|", "KIT3|      4003|503|03/03/2024|Kit of four|SKU-K3|C1",
      "KIT3|      4003|503|03/03/2024|Kit of four|SKU-K3|C3",
      "ZZ99|      4004|505|01/15/2023|Item Not Found|ZZ99|"},
     "Show Component SKUs"},
    {"NlaInRange",
     BatchLines::NoLongerAvailable,
     false,
     false,
     "nlaitrep",
     {"KIT1|   1234567|503|03/03/2024||SKU-K|", "KIT3|      4003|503|03/03/2024|Kit of four|SKU-K3|"},
     ""},
};

TEST_P(BatchLinesTest, LinesOfTheRange) {
    core::Session& s = open();
    for (const BatchCase& c : kBatchCases) {
        SCOPED_TRACE(c.name);
        BatchLinesScreen screen(s, c.kind);
        EXPECT_EQ(screen.range(), core::ReportRange::Today);
        EXPECT_EQ(screen.begdate(), Date(2024, 3, 5));
        if (c.all) {
            screen.chooseRange(core::ReportRange::All);
            EXPECT_EQ(screen.begdate(), Date());
        } else {
            screen.setBegdate(Date(2024, 3, 1));
        }
        screen.setShowCompSku(c.components);
        const size_t before = m_rig->reports.requests().size();
        screen.preview();
        ASSERT_EQ(m_rig->reports.requests().size(), before + 1);
        const auto& request = m_rig->reports.requests().back();
        EXPECT_EQ(request.layout, c.layout);
        EXPECT_EQ(platform::textOf(request.values.at("lcrepbanner")), c.banner);
        const bool oos = c.kind == BatchLines::OutOfStock;
        EXPECT_EQ(printedRows(oos ? "oosprntsku" : "nlaprntsku", oos ? "ooscompsku" : "nlacompsku"),
                  c.rows);
    }
    EXPECT_EQ(messages(), Rows{});
    finish();
}

TEST_P(BatchLinesTest, DatesRefusedAndNothingFound) {
    core::Session& s = open();
    BatchLinesScreen warehouse(s, BatchLines::OutOfStock);
    warehouse.chooseRange(core::ReportRange::All);
    warehouse.preview();
    EXPECT_EQ(warehouse.focus(), reports::frame::FrameFocus::BeginDate);
    BatchLinesScreen nla(s, BatchLines::NoLongerAvailable);
    nla.setEnddate(Date());
    nla.preview();
    EXPECT_EQ(nla.focus(), reports::frame::FrameFocus::EndDate);
    // Only an NLA batch on 03/03 and an out-of-stock one on 02/28 lie around these days.
    warehouse.setBegdate(Date(2024, 3, 2));
    warehouse.setEnddate(Date(2024, 3, 4));
    warehouse.preview();
    nla.setBegdate(Date(2024, 2, 27));
    nla.setEnddate(Date(2024, 2, 29));
    nla.print();
    EXPECT_EQ(messages(), (Rows{std::string(reports::frame::kFrameNoBeginDate),
                                std::string(reports::frame::kFrameNoEndDate),
                                "No warehouse back orders were found for the selected date range.",
                                "No orders were found for the selected date range."}));
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

TEST_P(BatchLinesTest, SpreadsheetOfTheWarehouseRows) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    TempDir folder;
    const std::filesystem::path file = folder.path() / "Warehouse Backorders.xlsx";
    BatchLinesScreen screen(s, BatchLines::OutOfStock);
    screen.setExporttoexcel(true);
    screen.setBegdate(Date(2024, 3, 5));
    screen.setShowCompSku(true);
    ui().expectYesNo(std::string(reports::frame::kFrameExportQuestion), true);
    ui().expectSaveFile(file.string(), "Export to:");
    screen.preview();
    const std::optional<std::string> sheet = workbookText(file);
    ASSERT_TRUE(sheet.has_value());
    // The component column is not exported.
    EXPECT_EQ(*sheet,
              "item|oosprntsku|desc|dispbonum|batchno|batchdate\n"
              "A100|SKU-A|-|1234567-02|502|2024-03-05\n"
              "KIT1|SKU-K|-|      4004|502|2024-03-05\n");
    finish();
}

TEST_P(BatchLinesTest, ScreensOpenByTheirModules) {
    core::Session& s = open();
    Rows opened;
    for (const char* module : {"warehbo", "nlaitrep"}) {
        screens().expect(module, [&](platform::ScreenModel& model) {
            auto& screen = dynamic_cast<BatchLinesScreen&>(model);
            opened.push_back(std::string(screen.formName()) + "|" +
                             std::string(screen.names().windowTitle));
            screen.exit();
        });
        ASSERT_TRUE(s.modules.run(s, module)) << module;
    }
    EXPECT_EQ(opened, (Rows{"warehbo|Warehouse Back Orders Report", "nlaitrep|NLA Items Report"}));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(BatchLinesTest);

}  // namespace
}  // namespace quorvane::testing
