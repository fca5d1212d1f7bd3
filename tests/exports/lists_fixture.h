/*
 * Builds the small data sets that the list export tests run on. Both fixtures create an
 * installation with one data set, maindata, make an out folder under its home, and append rows
 * that fall on either side of the selections under test. MailingListTest then opens a session,
 * while CatalogItemExportTest works on the store directly and leaves sessions to its tests. The
 * names, order numbers and file contents that tests expect follow from these rows, so changing a
 * row means checking those expectations too.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "exports/lists/catalog_item_export.h"
#include "exports/lists/mailing_list.h"
#include "support/installation_fixture.h"
#include "support/outside_tools.h"

namespace quorvane::exports {

using platform::Date;
using platform::Decimal;
using platform::Value;

/// What /usr/bin/python3 prints running `script` with one argument; empty when it fails.
inline std::string pythonOutput(const std::string& script, const std::string& argument) {
    // Both parts are quoted because the command line goes through a shell, and the scripts hold
    // quotes, brackets and line breaks of their own.
    const auto output =
        testing::commandOutput(std::string(testing::kPython) + " -c " +
                               testing::shellQuoted(script) + " " + testing::shellQuoted(argument));
    // A failed run and a script that prints nothing give the same empty string, so callers compare
    // with the full expected text.
    return output.value_or("");
}

/// Customers 1-6 and their March 2024 orders live, an order of 2023 archived.
class MailingListTest : public testing::InstallationTest {
protected:
    // The installation must exist before data() can hand out maindata, and the year folder needs
    // its own orders and items tables before rows go in. The session is opened last, on finished
    // data.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        m_out = m_config.home / "out";
        std::filesystem::create_directories(m_out);
        // The line break in the address checks that a text export keeps a customer on one line.
        // The advert AB1234567 is long enough to be split over two gift columns, as AB1 and
        // 234567.
        addCustomer(1, "O", "Zeller", "Ann", "AB1234567", Date(2020, 1, 1), "12 Elm St\nRear");
        // By byte value a lower-case adams would sort after Zeller, so this name shows whether the
        // order ignores case.
        addCustomer(2, "O", "adams", "Bob", "0CXYZ", Date(2020, 1, 1), "1 Oak Rd");
        addCustomer(3, "S", "Cole", "Cy", "", Date(2024, 3, 2), "3 Pine Ave");
        addCustomer(4, "P", "Baker", "Di", "", Date(2024, 3, 3), "4 Ash Ln");
        addCustomer(5, "O", "Moss", "Ed", "", Date(2020, 1, 1), "5 Fir Ct", /*donotmail=*/true);
        // Entered on the last day of 2023, so a March range leaves this customer out although the
        // type is the same as Baker's.
        addCustomer(6, "P", "Early", "Flo", "", Date(2023, 12, 31), "6 Bay Dr");
        addOrder(1001, 1, Date(2024, 3, 1), 3, "SPRING");
        addLine(1001, "MUG-BLUE", 2);
        addOrder(1'020'001'001, 1, Date(2024, 3, 4), 9, "SPRING");  // ship-to 9 is gone
        addLine(1'020'001'001, "MUG-RED", 1);
        // Ship-to 0 names no other customer: the order goes to adams.
        addOrder(1002, 2, Date(2024, 3, 2), 0, "FALL");
        addLine(1002, "HAT", 1);
        // In range and for a mug, but Moss is marked do-not-mail, so this order must not bring the
        // customer into a list.
        addOrder(1003, 5, Date(2024, 3, 2), 0, "SPRING");
        addLine(1003, "MUG-BLUE", 1);
        // Two days before march() begins, as 2024 has a 29 February; the order counts only when a
        // test moves startdate back.
        addOrder(999, 2, Date(2024, 2, 28), 0, "SPRING");
        addLine(999, "MUG-BLUE", 1);
        // 2023, archived: customer 4 ordered.
        appendRow(data(), "ordrhist", {{"year", Value(int64_t{2023})}, {"dirname", Value("2023")}});
        platform::Database& year = *store().yearFolder("maindata", 2023);
        year.createTable(store().registry().get("orders"));
        year.createTable(store().registry().get("items"));
        appendRow(year, "orders",
                  {{"ordernum", Value(int64_t{800})},
                   {"custnum", Value(int64_t{4})},
                   {"odr_date", Value(Date(2023, 6, 1))}});
        // The item is in lower case here and the live mugs are in upper case, so the single filter
        // "mug" has to match both.
        appendRow(year, "items",
                  {{"ordernum", Value(int64_t{800})},
                   {"item", Value("mug-old")},
                   {"quanto", Value(int64_t{1})}});
        m_rig = &newDataSetSession("maindata");
        m_rig->session->dataSet.tempdir = m_out.string();
    }

    platform::Database& data() { return *store().dataSet("maindata"); }
    core::Session& session() { return *m_rig->session; }

    // lastodate is 4 March 2024 for every customer and is not derived from the orders: adams'
    // latest order is of 2 March, yet a list shows 03/04/2024.
    void addCustomer(int64_t num, const char* type, const char* last, const char* first,
                     const char* advert, Date entered, const char* addr, bool donotmail = false) {
        appendRow(data(), "cust",
                  {{"custnum", Value(num)},
                   {"custtype", Value(type)},
                   {"active", Value(true)},
                   {"lastname", Value(last)},
                   {"firstname", Value(first)},
                   {"company", Value("Company of " + std::string(last))},
                   {"salutation", Value("Dr.")},
                   {"addr", Value(addr)},
                   {"city", Value("Springfield")},
                   {"state", Value("IL")},
                   {"zipcode", Value("62701")},
                   {"custadvert", Value(advert)},
                   {"entdate", Value(entered)},
                   {"lastodate", Value(Date(2024, 3, 4))},
                   {"donotmail", Value(donotmail)}});
    }
    void addOrder(int64_t num, int64_t cust, Date date, int64_t shipTo, const char* advert) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(num)},
                   {"custnum", Value(cust)},
                   {"odr_date", Value(date)},
                   {"shiptocust", Value(shipTo)},
                   {"advert", Value(advert)}});
    }
    void addLine(int64_t order, const char* item, int64_t qty) {
        appendRow(data(), "items",
                  {{"ordernum", Value(order)}, {"item", Value(item)}, {"quanto", Value(qty)}});
    }

    // Covers 1 to 5 March 2024. Customer types, orders, SKU and gift list keep the defaults of
    // MailingListChoice until a test sets them.
    MailingListChoice march() {
        MailingListChoice choice;
        choice.startdate = Date(2024, 3, 1);
        choice.enddate = Date(2024, 3, 5);
        choice.received = CatalogReceived::Either;
        return choice;
    }

    // Walks the table itself, so its cursor stands at the end afterwards; whatever reads the same
    // rows next has to go to the top first.
    std::vector<std::string> names(platform::Table& rows) {
        std::vector<std::string> out;
        for (rows.goTop(); !rows.eof(); rows.skip()) {
            out.push_back(platform::textOf(rows.get("lastname")));
        }
        return out;
    }

    std::string python(const std::string& script, const std::string& argument) {
        return pythonOutput(script, argument);
    }

    // Null until SetUp has opened the session, so session() must not be called before that.
    testing::SessionRig* m_rig = nullptr;
    std::filesystem::path m_out;
};

/// Catalogs 1-3 and their items, a size/colour root with two children, an item whose SKU
/// is missing.
class CatalogItemExportTest : public testing::InstallationTest {
protected:
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        m_out = m_config.home / "out";
        std::filesystem::create_directories(m_out);
        appendRow(data(), "catalogs",
                  {{"catnum", Value(int64_t{1})},
                   {"cattitle", Value("Spring")},
                   {"reldate", Value(Date(2024, 3, 1))}});
        appendRow(data(), "catalogs",
                  {{"catnum", Value(int64_t{2})}, {"cattitle", Value("Summer")}});
        appendRow(data(), "catalogs",
                  {{"catnum", Value(int64_t{3})}, {"cattitle", Value("Winter")}});
        // Items: B100 in catalogs 1 and 2; A200 in catalog 2 with the size/colour root RT1,
        // whose children are A200 itself and C300 (an item of no ticked catalog); Z900 only
        // in catalog 3; NOSKU whose SKU is missing.
        addItem("B100", "SKU-B", "Blue mug\r\nlarge", 5, 3, 2, Decimal::parseOrThrow("12.50"),
                Date(), "", false, false, "");
        // On hand 5, less 4 reserved and 2 safety, comes to -1, where the same sum for B100 is
        // exactly 0. This is also the one item with an expected date.
        addItem("A200", "SKU-A", "Apron", 5, 4, 2, Decimal::parseOrThrow("7.00"), Date(2005, 3, 3),
                "", true, false, "RT1");
        addItem("C300", "SKU-C", "Cap", 0, 0, 0, Decimal::parseOrThrow("3.25"), Date(), "", false,
                true, "RT1");
        addItem("Z900", "SKU-Z", "Zither", 1, 0, 0, Decimal(100), Date(), "", false, false, "");
        // Written directly instead of through addItem, which would add the skumast row that has to
        // be absent here.
        appendRow(data(), "skus", {{"item", Value("NOSKU")}, {"sku", Value("SKU-MISSING")}});
        addCatalogItem(1, "B100", "");
        addCatalogItem(2, "B100", "");
        addCatalogItem(2, "A200", "RT1");
        addCatalogItem(3, "Z900", "");
        addCatalogItem(1, "NOSKU", "");
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    // An item takes two rows: skus ties the item code to a SKU, and skumast holds stock, price,
    // flags and root under that SKU. The two are joined by the sku text alone, so it must be the
    // same in both.
    void addItem(const std::string& item, const std::string& sku, const std::string& desc,
                 int onhand, int reserved, int safety, Decimal price, Date expected,
                 const std::string& comments, bool outOfStock, bool nla, const std::string& root) {
        appendRow(data(), "skus",
                  {{"item", Value(item)}, {"sku", Value(sku)}, {"desc", Value(desc)}});
        appendRow(data(), "skumast",
                  {{"sku", Value(sku)},
                   {"onhand", Value(int64_t{onhand})},
                   {"reserved", Value(int64_t{reserved})},
                   {"safetystk", Value(int64_t{safety})},
                   {"unlist", Value(price)},
                   {"expectdate", Value(expected)},
                   {"bkodrcmts", Value(comments)},
                   {"outofstk", Value(outOfStock)},
                   {"nla", Value(nla)},
                   {"sc_rootsku", Value(root)}});
    }

    void addCatalogItem(int64_t catnum, const std::string& item, const std::string& root) {
        appendRow(data(), "catgskus",
                  {{"catnum", Value(catnum)}, {"item", Value(item)}, {"sc_rootsku", Value(root)}});
    }

    // Ticks two of the three catalogs: Z900 stays out, B100 is met twice, and C300 can be reached
    // only through the root RT1. The date is fixed so that results do not depend on the day of the
    // run. The caller owns the returned table.
    std::unique_ptr<platform::WorkTable> rows() {
        return buildSkuExportRows(store(), data(), {1, 2}, Date(2024, 3, 5));
    }

    std::filesystem::path m_out;
};

}  // namespace quorvane::exports
