#pragma once

// The sales reports' shared data set, on both engines. Today is Tuesday 03/05/2024 (the
// installation fixture's clock). Every figure below is written out so that a report's
// expected rows can be worked out by hand from this file alone.
//
// Customers (cust): 1 Adams (OR), 2 Baker (WA), 3 Cole (OR), 4 Dunn (CA).
// Associates (`logins` rows, in this order after JOE): ABE "Abe Archer", ABC "Abby Cole", XYZ
// "Xena Young" (privilege 1, no password); the prefix "AB" selects ABE and ABC. The test login
// is JOE "User JOE" (privilege 9), the first `logins` row.
// Methods of payment (pmtmthds): R "Credit Card" (card brand row), C "Check", M "Mail Order
// Credit"; the key X of order 1008 has no row (an unknown key).
// Source keys (adverts): FALL23 (mailed 09/01/2023, 500 pieces), PRO1 (professional, 100
// pieces, commission 5.00%), SPR24 (mailed 02/01/2024, 1000 pieces, commission 10.00%),
// SPR24B (mailed 02/15/2024, 0 pieces). Order 1012 carries the blank key.
// Catalogs: 1 "Spring Catalog" (SP, active), 2 "Fall Catalog" (FA, active).
// Items (skus -> skumast): A100 -> SKU-A "Alpine Jacket" dept D1, cost 4.00;
// B200 -> SKU-B "Birding Book" dept D2, cost 6.00; C300 -> SKU-C "Camp Cup" dept D9 (no
// `subdept` row: "Dept Not Found"), cost 1.00; KIT1 -> SKU-K "Trail Kit" (a kit: `bom` SKU-A
// and SKU-B), cost 9.00. Departments (subdept): D1 "Apparel", D2 "Books".
// Bins (itemlots): A100 in "A-01" and "B-07" (an item in two bins), B200 in "C-03".
//
// Live orders (orders, items), every money figure in dollars:
//
// ord   date     type st cust sales adv    mop cat paynum  subtot ship  tax  total  state time     flags
// 1001  03/01/24 S    A  1    ABE   SPR24  R   1   501      10.00 0.00 0.00  10.00 OR    04:59:59 P S shipped 03/02, pos 03/02, printed 03/02
// 1002  03/01/24 S    A  2    ABE   SPR24  R   1   501      10.00 0.00 0.00  10.00 WA    05:00:00 P S shipped 03/02, pos 03/02, printed 03/02
// 1003  03/02/24 S    A  3    ABC   FALL23 R   2   501      10.00 0.00 0.00  10.00 OR    21:59:59 P S shipped 03/02, pos 03/02, printed 03/02
// 1004  03/02/24 S    A  4    ABC   SPR24  C   1   502      50.00 5.00 5.00  60.00 WA    22:00:00 P S shipped 03/04, pos 03/03, not printed
// 1005  03/03/24 R    A  1    ABE   SPR24  R   1   503     -20.00 0.00 0.00 -20.00 OR    10:00:00 P S pos 03/03 (a refund)
// 1010001004 03/03/24 B A 4   ABC   SPR24  C   1   502      15.00 0.00 0.00  15.00 WA    11:00:00 P S backodrnum 1004, shipped 03/04
// 1007  03/03/24 B    A  2    XYZ   SPR24B M   2   504       5.00 0.00 0.00   5.00 WA    12:00:00 P S backodrnum 0 (a back order without its main order)
// 1008  03/04/24 Z    A  3    XYZ   FALL23 X   2   0         0.00 0.00 0.00   0.00 OR    13:00:00 zerovalue, P (no payment)
// 1009  03/04/24 S    D  4    ABE   SPR24  R   1   508      99.00 0.00 0.00  99.00 WA    14:00:00 cancelled
// 1010  03/04/24 E    E  4    ABE   SPR24  R   1   0         0.00 0.00 0.00   0.00 WA    15:00:00 empty parent
// 1011  02/20/24 S    A  2    XYZ   PRO1   M   2   505      40.00 0.00 0.00  40.00 WA    09:30:00 P S shipped 02/21, pos 02/21
// 1012  03/04/24 S    A  1    ABE   (blank) R  1   506      25.00 0.00 1.50  26.50 OR    16:00:00 P (not settled), not printed
// 1013  12/31/23 S    A  3    ABC   FALL23 C   2   507      30.00 0.00 0.00  30.00 OR    17:00:00 P S shipped 01/02/24, pos 01/02/24 (a live order of last year)
//
// (P processed, S settled.) Order 1001 has `cardnum` "************1111" (masked; no card
// number is ever held in clear).
//
// Lines (item, quanto, it_unlist, it_uncost, it_total, it_status; taxable unless said):
// 1001: A100 1 10.00 4.00 10.00 A
// 1002: B200 1 10.00 6.00 10.00 A
// 1003: A100 1 10.00 4.00 10.00 A
// 1004: A100 2 20.00 4.00 40.00 A; B200 1 10.00 6.00 10.00 A
// 1005: A100 -2 10.00 4.00 -20.00 A
// 1010001004: B200 1 15.00 6.00 15.00 A
// 1007: C300 1 5.00 1.00 5.00 A (not taxable)
// 1008: A100 1 0.00 4.00 0.00 A
// 1009: B200 9 11.00 6.00 99.00 A
// 1010: no lines
// 1011: B200 4 10.00 6.00 40.00 A; A100 1 10.00 4.00 10.00 D (removed: not in the subtotal)
// 1012: KIT1 1 25.00 9.00 25.00 A
// 1013: C300 6 5.00 1.00 30.00 (blank status: active)
//
// Live payments (paynum paymop paycctype collected payprocdt paysettldt paysettlap):
// 501 R V  10.00 03/01/24 03/02/24 "S501"  covers 1001, 1002, 1003 (the 10.00 over three 10.00 orders)
// 502 C    75.00 03/02/24 03/03/24 "S502"  covers 1004 and 1010001004
// 503 R V -20.00 03/03/24 03/03/24 "S503"  the refund 1005
// 504 M     5.00 03/03/24 03/04/24 "S504"  1007
// 505 M    40.00 02/20/24 02/21/24 "S505"  1011
// 506 R M  26.50 03/04/24 (empty)  ""      1012, authorised, not settled
// 507 C    30.00 12/31/23 01/02/24 "S507"  1013
// 508 R V  99.00 03/04/24 (empty)  ""      the cancelled 1009
//
// Comments (custcmts: ordernum, sales_id, entdate, text):
// 1001 ABE 03/01/24 "Asked about sizes"; 1004 ABC 03/02/24 "Wants gift wrap";
// 1004 ABE 03/03/24 "Called back about gift wrap".
//
// Archived year 2023 (`ordrhist`: year 2023, dirname "2023"; tables y2023__orders, __items,
// __payments):
// ord   date     type st cust sales adv    mop cat paynum subtot ship tax  total state time     flags
// 901   06/15/23 S    A  1    ABE   FALL23 R   2   401    50.00 0.00 0.00 50.00 OR    04:59:59 P S shipped 06/16, pos 06/16
// 1010000901 11/10/23 B A 1   ABE   FALL23 R   2   401    12.00 0.00 0.00 12.00 OR    08:00:00 P S backodrnum 901, shipped 11/11
// 903   12/31/23 S    A  2    XYZ   FALL23 C   2   402     8.50 0.00 0.00  8.50 WA    22:00:00 P S shipped 12/31, pos 12/31
// Lines: 901: A100 5 10.00 4.00 50.00 A; 1010000901: B200 1 12.00 6.00 12.00 A;
// 903: C300 1 8.50 1.00 8.50 A.
// Payments: 401 R V 62.00 06/15/23 06/16/23 "S401" (901 and its back order); 402 C 8.50
// 12/31/23 12/31/23 "S402".

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/report/chart_data.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

/// The back order of 1004 and the back order of the archived 901, as the numbering makes them.
inline constexpr int64_t kBackOrderOf1004 = 1'010'001'004;
inline constexpr int64_t kBackOrderOf901 = 1'010'000'901;
/// The archived year of the fixture.
inline constexpr int kArchivedYear = 2023;

/// An amount of the fixture ("10.00").
[[nodiscard]] platform::Value salesMoney(const char* text);

/// The sales reports' fixture: the data set above in `maindata`, and sessions on it as a
/// report screen needs them (the login JOE with `rpttoxls` off, `datacfg.co_name` "Quorvane
/// Test Co", `logins` open).
class SalesReportTest : public DataSetScreenTest {
protected:
    void SetUp() override;

    /// A session on the data set as a report screen runs in it.
    core::Session& open();

    /// Adds 2022 to `ordrhist` without any of its tables (a listed year whose tables are
    /// missing), for the tests of that case.
    void listYearWithoutTables(int year = 2022);
    /// The graphs the sessions of open() showed.
    platform::RecordingChartViewer charts;

    /// Sets the JOE login's "Export Report to Excel?" preference (`rpttoxls`).
    void setRpttoxls(bool on);
};

}  // namespace quorvane::testing
