#pragma once

// The data set of the items-sold, SoundScan and month-end tests, on both engines. Today is
// Tuesday 03/05/2024 (the installation fixture's clock), so SoundScan's default week is
// Monday 02/26/2024 to Sunday 03/03/2024.
//
// Customers: 1 Adams, ZIP "12345"; 2 Baker, ZIP "12345-6789"; 3 Cole, ZIP "97301".
// Source keys (adverts): KEY1 (consumer), PRO1 (professional), WHO1 (wholesale).
// Items (skus -> skumast: upc, possku, unlist, set):
//   A100 -> SKU-A  "012345678905"  "POS-A"   10.00
//   B200 -> SKU-B  "098765432109"  "POS-B"    5.00
//   M300 -> SKU-M  "077777777777"  "MERCH"    3.00
//   KIT1 -> SKU-K  "011111111111"  "POS-K"   25.00  set: bom SKU-A 1, SKU-M 1
//
// Orders (number, type, status, customer, key, order date, ship date, tracking, processed)
// and their lines (item, quanto, it_unlist, it_status):
//   2001 S A 1 KEY1 01/09/24 ship 01/10/24        P  A100  3 10.00 A
//   2002 S A 2 KEY1 02/14/24 ship 02/15/24        P  KIT1  2 25.00 A
//   2003 S A 1 KEY1 02/19/24 ship 02/27/24        P  A100  3 10.00 ''; B200 1 5.00 A
//   2004 R A 2 KEY1 02/25/24 ship 02/28/24        P  A100 -2  9.95 ''
//   2005 R A 1 KEY1 02/26/24 (no ship date)      not processed  A100 -1 10.00 ''
//   2006 S D 3 KEY1 03/01/24 ship 03/01/24        P  B200  4  5.00 ''  (cancelled)
//   2007 S A 3 KEY1 02/27/24 tracking "1Z999", no ship date  P  B200 1 5.00 A
//   2008 B A 3 PRO1 03/01/24 ship 03/02/24        P  B200  2  5.00 ''
//   2009 S A 2 KEY1 02/28/24 ship 02/29/24        P  KIT1  2 25.00 ''; M300 1 3.00 ''
//   2010 S A 3 ''   02/29/24 ship 03/01/24        P  A100  1 10.00 ''
//   2011 S A 1 KEY1 01/19/24 ship 01/20/24        P  KIT1  1 25.00 A
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

class OperationsReportTest : public DataSetScreenTest {
protected:
    void SetUp() override;
    /// The reports' modules, as the application registers them.
    void readySession(core::Session& session) override;
    /// A session on the data set with the login JOE.
    core::Session& open();
    /// Sets fields of one order.
    void setOrder(int64_t ordernum, const std::vector<std::pair<std::string, platform::Value>>& fields);
};

}  // namespace quorvane::testing
