/*
 * Gives notice tests short writers for customers, orders, order lines, items and settings, along
 * with readers for checking the outcome. Rows are appended through `data()` and not through a
 * session, and they are linked only by the keys a test passes: an order names its customer by
 * `custnum`, a line names its order by `ordernum` and its item by code. No helper checks that the
 * other row exists, so a test has to keep the numbers consistent.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "marketing/marketing_modules.h"
#include "marketing/report_layouts.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

/// A data set whose customers, back orders, catalog items and stock records a test writes as
/// an outside party, and sessions on it (the clock at 03/05/2024) with the marketing modules
/// and layouts.
class NoticeTest : public DataSetScreenTest {
protected:
    // Tests derive order ages from this date, for example `kToday.addDays(-40)` is 01/25/2024. It
    // has to agree with the session clock, or the ages seen by the code under test shift.
    static inline const platform::Date kToday{2024, 3, 5};

    // Modules and layouts are registered on the session passed in, so each new session needs this
    // before a test runs a module on it by name.
    void readySession(core::Session& s) override {
        s.login.lastid = "JOE";
        marketing::registerMarketingModules(s.modules);
        marketing::registerMarketingLayouts(s.context().reportLayouts());
    }

    // The address is the same for each customer; tests vary the number, the names and the email,
    // which is blank unless given.
    void addCustomer(int64_t custnum, const std::string& last, const std::string& first,
                     const std::string& email = "") {
        appendRow(data(), "cust",
                  {{"custnum", platform::Value(custnum)},
                   {"lastname", platform::Value(last)},
                   {"firstname", platform::Value(first)},
                   {"addr", platform::Value("1 Main St")},
                   {"city", platform::Value("Springfield")},
                   {"state", platform::Value("IL")},
                   {"zipcode", platform::Value("62701")},
                   {"email", platform::Value(email)}});
    }

    // The defaults describe an open order of type B that has had no notice, so a test names just
    // the fields that matter to it. Designated initializers must follow the order of declaration
    // here.
    struct OrderRow {
        int64_t ordernum = 0;
        int64_t custnum = 0;
        platform::Date date;
        platform::Date bonotice;
        std::string type = "B";
        std::string status = "A";
        bool processed = false;
        bool released = false;
        bool completed = false;
    };
    void addOrder(const OrderRow& o) {
        appendRow(data(), "orders",
                  {{"ordernum", platform::Value(o.ordernum)},
                   {"custnum", platform::Value(o.custnum)},
                   {"odr_date", platform::Value(o.date)},
                   {"bonotice", platform::Value(o.bonotice)},
                   {"odr_type", platform::Value(o.type)},
                   {"odr_status", platform::Value(o.status)},
                   {"processed", platform::Value(o.processed)},
                   {"released", platform::Value(o.released)},
                   {"completed", platform::Value(o.completed)}});
    }
    // The line belongs to whichever order has this `ordernum`; the status stays blank unless
    // given.
    void addLine(int64_t ordernum, const std::string& item, int64_t quantity,
                 const std::string& status = "") {
        appendRow(data(), "items",
                  {{"ordernum", platform::Value(ordernum)},
                   {"item", platform::Value(item)},
                   {"quanto", platform::Value(quantity)},
                   {"it_status", platform::Value(status)}});
    }
    /// A catalog item and its stock record (same code).
    void addItem(const std::string& item, const std::string& desc, platform::Date expected = {},
                 const std::string& altdesc = "", bool withStock = true) {
        appendRow(data(), "skus",
                  {{"item", platform::Value(item)},
                   {"sku", platform::Value(item)},
                   {"desc", platform::Value(desc)}});
        // With `withStock` false the catalog item is written alone, and `expected` and `altdesc`
        // are then not stored anywhere.
        if (withStock) {
            appendRow(data(), "skumast",
                      {{"sku", platform::Value(item)},
                       {"altdesc", platform::Value(altdesc)},
                       {"expectdate", platform::Value(expected)}});
        }
    }

    /// Writes fields of the data set's `datacfg` row as an outside party.
    void setDatacfg(const std::vector<std::pair<std::string, platform::Value>>& fields) {
        auto t = data().open(*m_registry.find("datacfg"), "datacfg_fixture");
        t->goTop();
        // `replace` needs a current row. An empty table is at its end straight after `goTop`, so a
        // blank row is added first; otherwise the first row is overwritten in the named fields.
        if (t->eof()) {
            (void)t->appendBlank();
        }
        t->replace(fields);
    }
    // Reads the data set itself, so a test can see what has been stored while a form is still
    // open.
    platform::Value datacfgValue(const std::string& field) {
        return firstRowValue(data(), "datacfg", field);
    }

    /// The `bonotice` of each order as "ordernum|MM/DD/YYYY" ("" for none), in natural order.
    std::vector<std::string> stamps() { return boxRows("orders", {"ordernum", "bonotice"}); }
};

}  // namespace quorvane::testing
