#pragma once

// The small data set the order-engine tests share, on both engines. Today is 03/05/2024
// (the rig's clock); the session is JOE's (price-edit right on).
//
// Stock records (`skumast`) and their items (`skus`, item = SKU unless said):
// - A100 "Blue mug": list 10.00, wholesale 8.00, cost 4.00, 1 lb 4 oz, ship 1.50, taxable,
//   price may be edited; item list price 11.00; catalog 5 sells it at 12.00, catalog 6 not
//   at all; source key KEY10 prices it at 9.50; bin BIN-7 (`itemlots`); 50 on hand.
// - A10 "Plain cup" (the plain SKU): list 9.00, wholesale 7.00, item list price 0, default
//   quantity 2; no catalog row (a prefix of A100, which has one).
// - B200 "Zero row": catalog 5 row at 0.00 (counts as none); item list price 6.00.
// - KIT1 "Mug kit": a kit of 2 x C1 and 1 x C2 (each "Cup part", list 3.00), list 25.00.
// - GC25 "Gift certificate": gift-certificate SKU, list 25.00, not taxable.
// - HEAVY "Anvil" names the surcharge SKU SURCH "Heavy surcharge" (list 5.00).
// - NLA1 "Old lamp": no longer available, 2 on hand and 2 reserved; NLA2 "Old vase": no
//   longer available, 5 on hand and 1 reserved (still sold).
// - MUG-ALIAS: a second item of A100, described "Alias mug" in the item list.
// - DS1 and DS2 drop-ship from vendor 101, DS3 from vendor 202 (a notice "Call vendor 202"
//   from 01/01/2024 to today), DS0 without a vendor.
// - SHIRT (size/colour root, no stock record of its own) with children SHIRT-RS and
//   SHIRT-BL (list 15.00); catalog 5 prices the root SHIRT at 20.00.
// - INACT "Gone item": inactive.
// - NOTE1 "Noted item": a `skumast_more_data` notice "Fragile: ship boxed" (active, no
//   start date, stop 12/31/2099); NOTE2 a notice without a stop date (never shown).
// - GIFTMUG "Gift mug" (list 7.00): the coupons' free gift; GHOST: a gift item without
//   any stock record.
// Catalogs 5 "Spring" (code SP) and 6 "Summer" (code SU); `datacfg.dftcatnum` 5.
// Source keys (`adverts`): KEY10 10 % (catalog 5) with its A100 price, KEY5 5 %, CUSTKEY
//   3 % (customer 4's own key).
// Coupons: PCT10 10 % item discount; DLR5 5.00 off; GIFT a free gift of GIFTMUG; NOGIFT a
//   free gift without a gift item; FUTURE a free gift from 04/01/2024 (no stop date);
//   TODAY a free gift without start date ending today; GIFT2 another free gift (GIFTMUG);
//   GHOSTGIFT a free gift of GHOST; SHIPFREE free shipping; MIN50 a minimum purchase of
//   50.00 with 5.00 off.
// Shipping bands (`shipzone`) of catalog 5: 0.00-50.00 at 5.95 / 9.95 / 19.95 (standard,
//   second day, overnight) and 50.01-99999.99 at 8.95 / 12.95 / 24.95.
// Sales tax (`salestax`): NY 8 %, CA 7.25 %.
// Purchase types: 1 retail; 2 wholesale; 3 club (20 % club percent).
// Customers (`cust`): 1 plain (NY); 2 tax exempt (NY); 3 wholesale purchase type (CA);
//   4 with its own source key CUSTKEY (NY); 5 a business ("Acme Supply", NY).

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_state.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

// The fixture's customers.
inline constexpr int64_t kPlainCustomer = 1;
inline constexpr int64_t kTaxExemptCustomer = 2;
inline constexpr int64_t kWholesaleCustomer = 3;
inline constexpr int64_t kOwnKeyCustomer = 4;
inline constexpr int64_t kBusinessCustomer = 5;

/// The order dialogs of a test: gift-certificate numbers handed out from a queue (Cancel
/// when it is empty), every notice recorded as "nla:<item>" or "sku:<sku>:<warning>", and
/// each back-order question as "<sku>:<onhand>" of the SKU cursor it is asked on.
class ScriptedOrderDialogs : public order_entry::OrderDialogs {
public:
    std::vector<std::string> giftNumbers;
    std::vector<std::string> shown;
    std::vector<std::string> warned;
    bool backOrder = true;

    std::optional<std::string> giftCertificateNumber(core::Session&, order_entry::OrderState&,
                                                     const std::string& current) override {
        shown.push_back("giftcert:" + current);
        if (giftNumbers.empty()) {
            return std::nullopt;
        }
        std::string number = giftNumbers.front();
        giftNumbers.erase(giftNumbers.begin());
        return number;
    }
    void noLongerAvailable(core::Session&, const std::string& item) override {
        shown.push_back("nla:" + item);
    }
    void skuNotice(core::Session&, const std::string& sku, const std::string& warning) override {
        shown.push_back("sku:" + sku + ":" + warning);
    }
    bool refundReason(core::Session&, order_entry::OrderState&) override { return false; }
    bool zeroValueReason(core::Session&, order_entry::OrderState&) override { return false; }
    bool dailySpecials(core::Session&, order_entry::OrderState&) override { return false; }
    bool backOrderWarning(core::Session& session, order_entry::OrderState&) override {
        const platform::Table* sku = session.area("SKU");
        warned.push_back(sku == nullptr || sku->eof() ? "?"
                                        : platform::rtrim(sku->get("sku").text()) + ":" +
                                              sku->get("onhand").display());
        return backOrder;
    }
};

class OrderFixtureTest : public DataSetScreenTest {
protected:
    using Fields = std::vector<std::pair<std::string, platform::Value>>;

    static platform::Value money(const char* text) {
        return platform::Value(platform::Decimal::parseOrThrow(text));
    }
    static platform::Value whole(int64_t n) { return platform::Value(n); }
    static platform::Value text(const std::string& s) { return platform::Value(s); }
    static platform::Value yes() { return platform::Value(true); }

    void SetUp() override {
        DataSetScreenTest::SetUp();
        seedOrderData();
    }

    /// A stock record with its item row (`item` = the SKU); `more` adds or overrides
    /// `skumast` fields.
    void stock(const std::string& sku, const std::string& desc, const char* unlist,
               const Fields& more = {}, const char* catUnlist = "0.00") {
        Fields fields = {{"sku", text(sku)},         {"defaultdsc", text(desc)},
                         {"unlist", money(unlist)},  {"active", yes()},
                         {"taxable", yes()},         {"onhand", whole(50)}};
        for (const auto& field : more) {
            bool replaced = false;
            for (auto& existing : fields) {
                if (existing.first == field.first) {
                    existing.second = field.second;
                    replaced = true;
                }
            }
            if (!replaced) {
                fields.push_back(field);
            }
        }
        appendRow(data(), "skumast", fields);
        appendRow(data(), "skus",
                  {{"item", text(sku)},
                   {"sku", text(sku)},
                   {"desc", text(desc)},
                   {"descrip", text(desc)},
                   {"active", yes()},
                   {"cat_unlist", money(catUnlist)}});
    }

    void seedOrderData() {
        using platform::Date;
        stock("A100", "Blue mug", "10.00",
              {{"ws_price", money("8.00")},
               {"uncost", money("4.00")},
               {"weight_lbs", whole(1)},
               {"weight_oz", money("4.00")},
               {"ship_cost", money("1.50")},
               {"editprice", yes()}},
              "11.00");
        stock("A10", "Plain cup", "9.00", {{"ws_price", money("7.00")}, {"defaultqty", whole(2)}});
        stock("B200", "Zero row", "4.00", {}, "6.00");
        stock("KIT1", "Mug kit", "25.00", {{"setsku", yes()}});
        stock("C1", "Cup part", "3.00");
        stock("C2", "Cup part", "3.00");
        appendRow(data(), "bom",
                  {{"parentsku", text("KIT1")}, {"compsku", text("C1")}, {"qty", whole(2)}});
        appendRow(data(), "bom",
                  {{"parentsku", text("KIT1")}, {"compsku", text("C2")}, {"qty", whole(1)}});
        stock("GC25", "Gift certificate", "25.00",
              {{"giftctflag", yes()}, {"taxable", platform::Value(false)}});
        stock("HEAVY", "Anvil", "40.00", {{"surcharge", text("SURCH")}});
        stock("SURCH", "Heavy surcharge", "5.00");
        stock("NLA1", "Old lamp", "30.00",
              {{"nla", yes()}, {"onhand", whole(2)}, {"reserved", whole(2)}});
        stock("NLA2", "Old vase", "30.00",
              {{"nla", yes()}, {"onhand", whole(5)}, {"reserved", whole(1)}});
        stock("DS1", "Drop ship one", "20.00", {{"dropship", yes()}, {"vendornum", whole(101)}});
        stock("DS2", "Drop ship two", "21.00", {{"dropship", yes()}, {"vendornum", whole(101)}});
        stock("DS3", "Drop ship three", "22.00", {{"dropship", yes()}, {"vendornum", whole(202)}});
        stock("DS0", "Drop ship none", "23.00", {{"dropship", yes()}});
        for (const char* child : {"SHIRT-RS", "SHIRT-BL"}) {
            stock(child, std::string("Shirt ") + (child[7] == 'S' ? "red S" : "blue L"), "15.00",
                  {{"sc_rootsku", text("SHIRT")}});
        }
        stock("INACT", "Gone item", "5.00", {{"active", platform::Value(false)}});
        stock("NOTE1", "Noted item", "6.00");
        stock("NOTE2", "Noted forever", "6.00");
        appendRow(data(), "skumast_more_data",
                  {{"sku", text("NOTE1")},
                   {"active", yes()},
                   {"warning", text("Fragile: ship boxed")},
                   {"stop_date", platform::Value(Date(2099, 12, 31))}});
        appendRow(data(), "skumast_more_data",
                  {{"sku", text("NOTE2")}, {"active", yes()}, {"warning", text("Never shown")}});
        appendRow(data(), "skumast_more_data",
                  {{"sku", text("DS3")},
                   {"active", yes()},
                   {"warning", text("Call vendor 202")},
                   {"start_date", platform::Value(Date(2024, 1, 1))},
                   {"stop_date", platform::Value(Date(2024, 3, 5))}});
        stock("GIFTMUG", "Gift mug", "7.00");
        appendRow(data(), "skus",
                  {{"item", text("MUG-ALIAS")},
                   {"sku", text("A100")},
                   {"desc", text("Alias mug")},
                   {"descrip", text("Alias mug")},
                   {"active", yes()}});
        appendRow(data(), "itemlots",
                  {{"il_recno", whole(1)}, {"il_item", text("A100")}, {"il_lot", text("BIN-7")}});

        appendRow(data(), "catalogs",
                  {{"catnum", whole(5)}, {"catcode", text("SP")}, {"cattitle", text("Spring")}});
        appendRow(data(), "catalogs",
                  {{"catnum", whole(6)}, {"catcode", text("SU")}, {"cattitle", text("Summer")}});
        for (const auto& [item, price] : std::vector<std::pair<const char*, const char*>>{
                 {"A100", "12.00"}, {"B200", "0.00"}, {"SHIRT", "20.00"}}) {
            appendRow(data(), "catgskus",
                      {{"catnum", whole(5)}, {"item", text(item)}, {"cat_price", money(price)}});
        }

        appendRow(data(), "adverts",
                  {{"advert", text("KEY10")}, {"discpct", money("10.00")}, {"ad_catnum", whole(5)}});
        appendRow(data(), "adverts", {{"advert", text("KEY5")}, {"discpct", money("5.00")}});
        appendRow(data(), "adverts", {{"advert", text("CUSTKEY")}, {"discpct", money("3.00")}});
        appendRow(data(), "advrtsku",
                  {{"advert", text("KEY10")},
                   {"item", text("A100")},
                   {"sku", text("A100")},
                   {"price", money("9.50")}});

        auto coupon = [&](const char* code, const Fields& more) {
            Fields fields = {{"couponcode", text(code)}, {"active", yes()}};
            fields.insert(fields.end(), more.begin(), more.end());
            appendRow(data(), "coupons", fields);
        };
        coupon("PCT10", {{"disc_pct", money("10.00")}});
        coupon("DLR5", {{"disc_dllr", money("5.00")}});
        coupon("GIFT", {{"free_gift", yes()}, {"gift_item", text("GIFTMUG")}});
        coupon("GIFT2", {{"free_gift", yes()}, {"gift_item", text("GIFTMUG")}});
        coupon("NOGIFT", {{"free_gift", yes()}});
        coupon("FUTURE", {{"free_gift", yes()},
                          {"gift_item", text("GIFTMUG")},
                          {"start_date", platform::Value(Date(2024, 4, 1))}});
        coupon("TODAY", {{"free_gift", yes()},
                         {"gift_item", text("GIFTMUG")},
                         {"stop_date", platform::Value(Date(2024, 3, 5))}});
        coupon("GHOSTGIFT", {{"free_gift", yes()}, {"gift_item", text("GHOST")}});
        coupon("SHIPFREE", {{"free_ship", yes()}});
        coupon("MIN50", {{"min_purch", money("50.00")}, {"disc_dllr", money("5.00")}});

        appendRow(data(), "shipzone",
                  {{"zonenum", whole(1)},
                   {"catnum", whole(5)},
                   {"zonemin", money("0.00")},
                   {"zonemax", money("50.00")},
                   {"standard", money("5.95")},
                   {"secondday", money("9.95")},
                   {"overnight", money("19.95")}});
        appendRow(data(), "shipzone",
                  {{"zonenum", whole(2)},
                   {"catnum", whole(5)},
                   {"zonemin", money("50.01")},
                   {"zonemax", money("99999.99")},
                   {"standard", money("8.95")},
                   {"secondday", money("12.95")},
                   {"overnight", money("24.95")}});
        appendRow(data(), "salestax",
                  {{"txstate", text("NY")}, {"txrate", money("8.000")}, {"salestax", yes()}});
        appendRow(data(), "salestax",
                  {{"txstate", text("CA")}, {"txrate", money("7.250")}, {"salestax", yes()}});

        appendRow(data(), "customer_purchase_types",
                  {{"type_num", whole(1)}, {"purch_type", text("RETAIL")}});
        appendRow(data(), "customer_purchase_types",
                  {{"type_num", whole(2)}, {"purch_type", text("WHOLESALE")}, {"wholesale", yes()}});
        appendRow(data(), "customer_purchase_types",
                  {{"type_num", whole(3)},
                   {"purch_type", text("CLUB")},
                   {"club2", yes()},
                   {"club2prcnt", money("20.0000")}});
        auto customer = [&](int64_t custnum, const char* last, const char* state,
                            const Fields& more) {
            Fields fields = {{"custnum", whole(custnum)}, {"lastname", text(last)},
                             {"firstname", text("Pat")},  {"state", text(state)},
                             {"zipcode", text("10001")},   {"country", text("USA")},
                             {"active", yes()},            {"cp_type_no", whole(1)}};
            for (const auto& field : more) {
                for (auto& existing : fields) {
                    if (existing.first == field.first) {
                        existing.second = field.second;
                    }
                }
                fields.push_back(field);
            }
            appendRow(data(), "cust", fields);
        };
        customer(kPlainCustomer, "Plain", "NY", {});
        customer(kTaxExemptCustomer, "Exempt", "NY", {{"tax_exempt", yes()}});
        customer(kWholesaleCustomer, "Trade", "CA", {{"cp_type_no", whole(2)}});
        customer(kOwnKeyCustomer, "Keyed", "NY", {{"custadvert", text("CUSTKEY")}});
        customer(kBusinessCustomer, "Buyer", "NY",
                 {{"company", text("Acme Supply")}, {"business", yes()}});

        addLogin("JOE", "*NONE*");
        setLoginFields({{"editprice", yes()}});
        setDatacfg({{"dftcatnum", whole(5)}});
    }

    /// Writes fields into JOE's `logins` row.
    void setLoginFields(const Fields& fields) {
        auto logins = store().installation().open(*m_registry.find("logins"), "logins_fix");
        for (logins->goTop(); !logins->eof(); logins->skip()) {
            if (platform::rtrim(logins->get("sales_id").text()) == "JOE") {
                logins->replace(fields);
            }
        }
    }
    /// Writes fields into the data set's `datacfg` row (appended when missing).
    void setDatacfg(const Fields& fields) {
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg_fix");
        datacfg->goTop();
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace(fields);
    }

    /// Writes fields into the session's `cfg` row (appended when missing).
    static void setCfg(core::Session& s, const Fields& fields) {
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        platform::Table* cfg = s.area("cfg");
        ASSERT_NE(cfg, nullptr);
        cfg->goTop();
        if (cfg->eof()) {
            (void)cfg->appendBlank();
        }
        cfg->replace(fields);
    }

    /// JOE's session on maindata as order entry finds it: `logins` on JOE's row, `datacfg`
    /// open, the scripted dialogs in place, the client code given.
    core::Session& startSession(int clientCode = 0) {
        core::Session& s = begin();
        s.login.lastid = "JOE";
        s.startup.versioncode = clientCode;
        core::OPENTABLE(s, "logins", s.dataSet.originaldir);
        platform::Table* logins = s.area("logins");
        EXPECT_NE(logins, nullptr);
        for (logins->goTop(); !logins->eof(); logins->skip()) {
            if (platform::rtrim(logins->get("sales_id").text()) == "JOE") {
                break;
            }
        }
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        s.area("datacfg")->goTop();
        s.part<order_entry::OrderEntryState>().dialogs = &dialogs;
        return s;
    }

    /// The stored `cust` row of a customer.
    platform::Record customerRow(int64_t custnum) {
        auto cust = data().open(*m_registry.find("cust"), "cust_fix");
        for (cust->goTop(); !cust->eof(); cust->skip()) {
            if (cust->get("custnum").integer() == custnum) {
                return cust->record();
            }
        }
        ADD_FAILURE() << "no customer " << custnum;
        return cust->record();
    }

    /// A new order of a customer (order.readCustomer), of a kind, in a catalog, with a
    /// source key and its discount percent and the customer's club percent; `ItemTemp`
    /// emptied.
    order_entry::OrderState newOrder(core::Session& s, int64_t custnum = kPlainCustomer,
                                     char type = order_entry::kStandardOrder, int64_t catnum = 5,
                                     const std::string& advert = {}, const char* advtdiscount = "0",
                                     const char* clubPercent = "0") {
        order_entry::OrderState order(s);
        order.readCustomer(customerRow(custnum));
        order.set("custnum", whole(custnum));
        order.set("ordernum", whole(-1));
        order.set("odr_type", text(std::string(1, type)));
        order.set("odr_status", text("A"));
        order.set("catnum", whole(catnum));
        order.set("advert", text(advert));
        order.set("advtdiscount", money(advtdiscount));
        order.set("pn_curcust_cp_discount", money(clubPercent));
        order.set("aemode", text("ADD"));
        if (auto* lines = dynamic_cast<platform::WorkTable*>(&order_entry::lineTable(s))) {
            lines->zap();
        }
        return order;
    }

    /// Appends a line to `ItemTemp` with the fields given; it becomes the current line.
    int64_t addLine(core::Session& s, const Fields& fields) {
        platform::Table& lines = order_entry::lineTable(s);
        const int64_t recno = lines.appendBlank();
        lines.replace(fields);
        return recno;
    }

    /// The live `ItemTemp` rows in entry order, each as its `fields` shown "a|b|c".
    std::vector<std::string> lineRows(core::Session& s, const std::vector<std::string>& fields) {
        std::vector<std::pair<int64_t, std::string>> rows;
        platform::Table& lines = order_entry::lineTable(s);
        const platform::Table::Position kept = lines.position();
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            std::string row;
            for (size_t i = 0; i < fields.size(); ++i) {
                const platform::FieldDef* def = lines.schema().field(fields[i]);
                const platform::Value& value = lines.get(fields[i]);
                row += (i == 0 ? "" : "|") +
                       (def != nullptr && def->decimals > 0
                            ? platform::decimalOf(value).toString(def->decimals)
                            : shown(value));
            }
            rows.emplace_back(platform::integerOf(lines.get("sortorder")), row);
        }
        lines.restore(kept);
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> out;
        for (auto& row : rows) {
            out.push_back(std::move(row.second));
        }
        return out;
    }
    /// Every field of every live `ItemTemp` row, in entry order.
    std::vector<std::string> allLineFields(core::Session& s) {
        std::vector<std::string> names;
        for (const platform::FieldDef& field : order_entry::lineTable(s).schema().fields()) {
            names.push_back(field.name);
        }
        return lineRows(s, names);
    }
    /// A value as the tests compare it: text without trailing blanks, logicals T/F.
    static std::string shown(const platform::Value& value) {
        if (value.isLogical()) {
            return value.logical() ? "T" : "F";
        }
        if (value.isText()) {
            return platform::rtrim(value.text());
        }
        return value.display();
    }

    ScriptedOrderDialogs dialogs;
};

}  // namespace quorvane::testing
