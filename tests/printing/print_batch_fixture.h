/*
 * Seeds a data set with the rows a print batch run reads, and gives the tests the steps built on
 * them: begin a session, add orders with item lines, fill the `srchtemp` selection, then read back
 * what the run wrote. The orders lean on the seeded customer, ship method and item, so those rows
 * go in first. A selection needs a session and copies from the stored orders, so both must exist
 * before it. The read-back helpers open the tables through the data set and not through the
 * session's areas.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/print_batch_layouts.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::printing {

using Fields = std::vector<std::pair<std::string, platform::Value>>;

/// A data set with ship methods 1 (ground), 2 (overnight) and 3 (second day), customer 7
/// and the items X and WRAP; sessions with the settings rows a run reads open.
class PrintBatchTest : public testing::DataSetScreenTest {
protected:
    /// Ground method 1, overnight 2, second day 3; customer 7.
    void SetUp() override {
        DataSetScreenTest::SetUp();
        appendRow(data(), "shipmeth",
                  {{"smnum", platform::Value(1)},
                   {"smtype", platform::Value("G")},
                   {"smname", platform::Value("Ground")}});
        appendRow(data(), "shipmeth",
                  {{"smnum", platform::Value(2)},
                   {"smtype", platform::Value("O")},
                   {"smname", platform::Value("Next Day")}});
        appendRow(data(), "shipmeth",
                  {{"smnum", platform::Value(3)},
                   {"smtype", platform::Value("S")},
                   {"smname", platform::Value("Two Day")}});
        appendRow(
            data(), "cust",
            {{"custnum", platform::Value(int64_t{7})}, {"lastname", platform::Value("Plain")}});
        // Item and sku carry the same text, so the `skus` row leads to the `skumast` row of that
        // name. order() puts X on its lines.
        for (const char* item : {"X", "WRAP"}) {
            appendRow(data(), "skus",
                      {{"item", platform::Value(item)}, {"sku", platform::Value(item)}});
            appendRow(data(), "skumast",
                      {{"sku", platform::Value(item)}, {"defaultdsc", platform::Value("Thing")}});
        }
    }

    // Begins a session with `client` as its version code, for tests of one client's behaviour. The
    // login ABC is what the tests later look for in an order's `packslpid`.
    core::Session& session(int client = 0) {
        core::Session& s = begin();
        s.startup.versioncode = client;
        s.login.lastid = "ABC";
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        core::OPENTABLE(s, "settings_batch_printing", s.dataSet.datadir);
        registerPrintBatchLayouts(m_rig->context->reportLayouts());
        platform::Table& cfg = *s.area("cfg");
        // replace() writes to the current row, so the table is put on its first one beforehand.
        cfg.goTop();
        cfg.replace("websalesid", platform::Value("WEB"));
        return s;
    }

    void order(int64_t ordernum, int lines, const Fields& own = {}) {
        Fields fields = {{"ordernum", platform::Value(ordernum)},
                         {"custnum", platform::Value(int64_t{7})},
                         {"odr_type", platform::Value("S")},
                         {"processed", platform::Value(true)},
                         {"shipvia", platform::Value(1)}};
        // The order's own fields go last and have to win over the defaults: with shipvia 2 given,
        // the list holds shipvia 1 and then 2, and the tests expect method 2.
        fields.insert(fields.end(), own.begin(), own.end());
        appendRow(data(), "orders", fields);
        // Line numbers derive from the order number: two lines of order 1004 become 10040 and
        // 10041. An eleventh line would run into the numbers of order 1005.
        for (int i = 0; i < lines; ++i) {
            appendRow(data(), "items",
                      {{"ordernum", platform::Value(ordernum)},
                       {"itemnum", platform::Value(ordernum * 10 + i)},
                       {"item", platform::Value("X")},
                       {"quanto", platform::Value(int64_t{1})}});
        }
    }

    /// `srchtemp` with the orders' rows, those of `chosen` at "Yes".
    void selection(core::Session& s, const std::vector<int64_t>& orders,
                   const std::vector<int64_t>& chosen) {
        s.closeArea("srchtemp");
        platform::Table& table = s.addArea(platform::WorkTable::create(
            s.store().work(), s.store().registry().layout("srchtemp"), "srchtemp"));
        // Read through the session, so that a child workstation can make its own.
        std::unique_ptr<platform::Table> stored =
            core::openDataSetApart(s, "orders", "_selection", "ordernum");
        // An order number with no stored row still gets a selection row, with only `selected`
        // filled in.
        for (int64_t ordernum : orders) {
            platform::Record row(table.schema());
            if (stored != nullptr &&
                stored->seek(platform::Value(ordernum), platform::SeekMode::Exact)) {
                platform::copyShared(stored->record(), row);
            }
            const bool yes = std::find(chosen.begin(), chosen.end(), ordernum) != chosen.end();
            row.set("selected", platform::Value(yes ? "Yes" : "No"));
            (void)table.append(row);
        }
    }

    platform::Value stored(int64_t ordernum, const char* field) {
        auto orders = data().open(*m_registry.find("orders"), "orders_field");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            if (orders->get("ordernum").integer() == ordernum) {
                return orders->get(field);
            }
        }
        // An empty value alone could pass for an empty field, so a missing order also fails the
        // test.
        ADD_FAILURE() << "no order " << ordernum;
        return platform::Value();
    }

    platform::Value header(int64_t batchno, const char* field) {
        auto psinfo = data().open(*m_registry.find("psinfo"), "psinfo_field");
        for (psinfo->goTop(); !psinfo->eof(); psinfo->skip()) {
            if (psinfo->get("psbatchnum").integer() == batchno) {
                return psinfo->get(field);
            }
        }
        // Unlike in stored(), a missing row is no failure here, just an empty value.
        return platform::Value();
    }
};

}  // namespace quorvane::printing
