#pragma once

// Rows the tax and quantity-sold tests add on top of the sales fixture (sales_fixture.h).
//
// ord   date     type st cust sales mop cat paynum subtot  tax   state flags
// 1016  03/04/24 S    A  1    ABE   X   1   0       7.00   0.70  OR    P, no payment row
// 1017  03/04/24 S    A  2    XYZ   C   2   511    10.00   1.00  WA    not processed, pos 03/04
// 1018  03/04/24 S    A  2    XYZ   C   2   512     8.00   0.80  wa    P, pos 03/04 (state in lower case)
// 1019  03/04/24 S    A  1    ABE   C   0   513    11.00   1.10  OR    P, pos 03/04 (no catalog)
// 1020  03/04/24 R    A  3    ABC   C   3   514    -5.00  -0.50  OR    P, pos 03/04 (a refund, catalog 3)
// 1021  03/04/24 S    D  1    ABE   C   1   515    20.00   2.00  OR    cancelled, P, pos 03/04
// 1022  03/04/24 S    A  3    XYZ   C   2   516    10.00   0.00  OR    P, tracking "1Z999" and no ship date
// Lines: 1017 C300 2 @ 5.00; 1022 B200 1 @ 10.00 (the others none).
// Payments (paymop, collected, processed, settled): 511 C 11.00 03/04/24; 512 C 8.80 03/04/24;
// 513 C 12.10 03/04/24; 514 C -5.50 03/04/24 settled 03/05/24; 515 C 22.00 03/04/24;
// 516 C 10.00 03/04/24.
// Catalog 3 "Old Catalog" (inactive).
// Archived 2023: 904 12/30/23 S A cust 2 XYZ C cat 2 paynum 403 subtotal 20.00 tax 2.00 WA,
// P, pos 12/31/23; payment 403 C 22.00 processed 03/01/24 (in this year).

#include <string>
#include <tuple>
#include <vector>

#include "core/session.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/work_table.h"
#include "reports/sales/sales_fixture.h"
#include "reports/sales/tax_reports.h"

namespace quorvane::testing {

class TaxReportTest : public SalesReportTest {
protected:
    void addTaxRows() {
        using platform::Date;
        using platform::Value;
        struct Order {
            int64_t ordernum;
            const char* type;
            const char* status;
            int64_t custnum;
            const char* salesId;
            const char* mop;
            int64_t catnum;
            int64_t paynum;
            const char* subtotal;
            const char* tax;
            const char* state;
            bool processed;
            Date pos;
            const char* track;
        };
        const Date day(2024, 3, 4);
        const std::vector<Order> orders = {
            {1016, "S", "A", 1, "ABE", "X", 1, 0, "7.00", "0.70", "OR", true, Date(), ""},
            {1017, "S", "A", 2, "XYZ", "C", 2, 511, "10.00", "1.00", "WA", false, day, ""},
            {1018, "S", "A", 2, "XYZ", "C", 2, 512, "8.00", "0.80", "wa", true, day, ""},
            {1019, "S", "A", 1, "ABE", "C", 0, 513, "11.00", "1.10", "OR", true, day, ""},
            {1020, "R", "A", 3, "ABC", "C", 3, 514, "-5.00", "-0.50", "OR", true, day, ""},
            {1021, "S", "D", 1, "ABE", "C", 1, 515, "20.00", "2.00", "OR", true, day, ""},
            {1022, "S", "A", 3, "XYZ", "C", 2, 516, "10.00", "0.00", "OR", true, Date(), "1Z999"},
        };
        for (const Order& o : orders) {
            appendRow(data(), "orders",
                      {{"ordernum", Value(o.ordernum)},   {"custnum", Value(o.custnum)},
                       {"odr_date", Value(day)},          {"odr_type", Value(o.type)},
                       {"odr_status", Value(o.status)},   {"sales_id", Value(o.salesId)},
                       {"advert", Value("SPR24B")},       {"mop", Value(o.mop)},
                       {"catnum", Value(o.catnum)},       {"paynum", Value(o.paynum)},
                       {"subtotal", salesMoney(o.subtotal)}, {"tax", salesMoney(o.tax)},
                       {"taxstate", Value(o.state)},      {"processed", Value(o.processed)},
                       {"senttopos", Value(o.pos)},       {"shiptrack", Value(o.track)}});
        }
        appendRow(data(), "items",
                  {{"ordernum", Value(int64_t{1017})}, {"item", Value("C300")},
                   {"quanto", Value(int64_t{2})}, {"it_unlist", salesMoney("5.00")},
                   {"it_total", salesMoney("10.00")}, {"it_status", Value("A")}});
        appendRow(data(), "items",
                  {{"ordernum", Value(int64_t{1022})}, {"item", Value("B200")},
                   {"quanto", Value(int64_t{1})}, {"it_unlist", salesMoney("10.00")},
                   {"it_total", salesMoney("10.00")}, {"it_status", Value("A")}});
        for (const auto& [paynum, collected, settled] :
             std::vector<std::tuple<int64_t, const char*, Date>>{{511, "11.00", Date()},
                                                               {512, "8.80", Date()},
                                                               {513, "12.10", Date()},
                                                               {514, "-5.50", Date(2024, 3, 5)},
                                                               {515, "22.00", Date()},
                                                               {516, "10.00", Date()}}) {
            appendRow(data(), "payments",
                      {{"paynum", Value(paynum)}, {"paymop", Value("C")},
                       {"collected", salesMoney(collected)}, {"payprocdt", Value(day)},
                       {"paysettldt", Value(settled)}});
        }
        appendRow(data(), "catalogs",
                  {{"catnum", Value(int64_t{3})}, {"cattitle", Value("Old Catalog")},
                   {"active", Value(false)}});
        platform::Database& year = *store().yearFolder("maindata", kArchivedYear);
        appendRow(year, "orders",
                  {{"ordernum", Value(int64_t{904})}, {"custnum", Value(int64_t{2})},
                   {"odr_date", Value(Date(2023, 12, 30))}, {"odr_type", Value("S")},
                   {"odr_status", Value("A")}, {"sales_id", Value("XYZ")}, {"mop", Value("C")},
                   {"catnum", Value(int64_t{2})}, {"paynum", Value(int64_t{403})},
                   {"subtotal", salesMoney("20.00")}, {"tax", salesMoney("2.00")},
                   {"taxstate", Value("WA")}, {"processed", Value(true)},
                   {"senttopos", Value(Date(2023, 12, 31))}});
        appendRow(year, "payments",
                  {{"paynum", Value(int64_t{403})}, {"paymop", Value("C")},
                   {"collected", salesMoney("22.00")}, {"payprocdt", Value(Date(2024, 3, 1))}});
    }

    /// The texts a band of the layout prints under `column` when the recorded run `run` is
    /// laid out (grand totals: BandKind::Summary; group totals: GroupFooter).
    std::vector<std::string> bandTexts(size_t run, platform::BandKind band,
                                       const std::string& column) {
        const platform::RecordedReport& recorded = m_rig->reports.requests().at(run);
        platform::ReportCatalog catalog;
        reports::sales::registerTaxReportLayouts(catalog);
        auto table = platform::WorkTable::create(m_rig->session->store().work(), recorded.schema,
                                                 "page_check");
        table->appendAll(recorded.records);
        const platform::ReportDocument document = platform::runReport(
            *catalog.report(recorded.layout), table.get(), recorded.values, recorded.summaryOnly);
        std::vector<std::string> out;
        for (const platform::Page& page : document.pages) {
            for (const platform::TextItem& item : page.texts) {
                if (item.band == band && item.column == column) {
                    out.push_back(item.text);
                }
            }
        }
        return out;
    }

    /// The order numbers of one recorded run, in the order printed.
    std::vector<int64_t> printedOrders(size_t run) {
        std::vector<int64_t> out;
        for (const platform::Record& row : m_rig->reports.requests().at(run).records) {
            out.push_back(row.get("ordernum").integer());
        }
        return out;
    }
};

}  // namespace quorvane::testing
