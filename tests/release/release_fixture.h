#pragma once

// What the tests of the batch runs (out of stock, no longer available) share: their
// settings, the pick list scripted, and the stored state afterwards.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/work_selections.h"
#include "order_entry/order_rows_fixture.h"
#include "platform/store/table.h"

namespace quorvane::testing {

/// `base` with the fields of `own` put in: a field of both takes `own`'s value, the others of
/// `own` follow in their order.
inline Fields withFields(Fields base, const Fields& own) {
    for (const auto& field : own) {
        auto have = std::find_if(base.begin(), base.end(),
                                 [&](const auto& f) { return f.first == field.first; });
        if (have != base.end()) {
            have->second = field.second;
        } else {
            base.push_back(field);
        }
    }
    return base;
}

/// The batch runs' tests: ground method 1 and catalog 1's value bands, the value scheme, the
/// pick list scripted, and the stored state afterwards.
class ReleaseRunTest : public OrderRowsTest {
protected:
    using Numbers = std::vector<int64_t>;
    using Texts = std::vector<std::string>;

    /// Ground method 1; catalog 1 charging 5.00 up to 50.00 and 8.00 up to 100.00.
    void groundAndBands() {
        appendRow(data(), "shipmeth",
                  {{"smnum", platform::Value(1)}, {"smtype", platform::Value("G")}});
        band(1, 1, "0.00", "50.00", "5.00", "10.00", "20.00");
        band(2, 1, "50.01", "100.00", "8.00", "12.00", "25.00");
    }

    /// The header of order `ordernum` of `custnum` as the cases store it: type S, status A,
    /// catalog 1, ground, stored rate 10 percent; then `more`, then the case's `own` fields.
    static Fields storedHeader(int64_t ordernum, int64_t custnum, const Fields& more,
                               const Fields& own) {
        Fields header = {
            {"ordernum", platform::Value(ordernum)}, {"custnum", platform::Value(custnum)},
            {"odr_type", platform::Value("S")},      {"odr_status", platform::Value("A")},
            {"catnum", platform::Value(1)},          {"shipvia", platform::Value(1)},
            {"taxrate", platform::Value(dec("10"))}};
        return withFields(withFields(header, more), own);
    }

    /// An order session on the value scheme: default catalog 1, percentages above 100.00.
    core::Session& openValueScheme() {
        core::Session& s = openOrderSession();
        setRow("cfg", {{"dftcatnum", platform::Value(1)}});
        setRow("datacfg", {{"shipcalcmx", platform::Value(dec("100.00"))}});
        setRow("datasets", {{"shipcharge", platform::Value("VALUE")}});
        return s;
    }

    /// The pick list: records the lines shown in m_listed (each at "Yes" and passed to
    /// `check`) and sets the unpicked ones to "No "; Exit instead of Process with
    /// `exitButton`.
    std::function<bool(core::Session&)> pickListOf(
        const Numbers& unpicked, bool exitButton,
        const std::function<void(platform::Table&)>& check = {}) {
        return [this, unpicked, exitButton, check](core::Session& s) {
            platform::Table& list = *s.area("srchtemp");
            m_listed.clear();
            for (list.goTop(); !list.eof(); list.skip()) {
                const int64_t itemnum = list.get("itemnum").integer();
                m_listed.push_back(itemnum);
                EXPECT_EQ(shown(list.get("selected")), "Yes");
                if (check) {
                    check(list);
                }
                if (std::find(unpicked.begin(), unpicked.end(), itemnum) != unpicked.end()) {
                    list.replace("selected", platform::Value("No "));
                }
            }
            return !exitButton;
        };
    }

    platform::Table& storedOrder(int64_t ordernum) {
        platform::Table& orders = core::storedTable(session(), "orders");
        (void)orders.setOrder("ordernum");
        EXPECT_TRUE(orders.seek(platform::Value(ordernum), platform::SeekMode::Exact)) << ordernum;
        orders.refresh();
        return orders;
    }

    /// The run's batch row, of `item` and kind `nla`, made by ABC, whose date and time
    /// `stamp` checks: its number kept in m_batchno, its count returned (-1: none).
    int64_t batchRowOf(const char* item, bool nla,
                       const std::function<void(platform::Table&)>& stamp) {
        platform::Table& miscbtch = core::storedTable(session(), "miscbtch");
        m_batchno = 0;
        int64_t rows = 0;
        int64_t numorders = -1;
        for (miscbtch.goTop(); !miscbtch.eof(); miscbtch.skip()) {
            ++rows;
            m_batchno = miscbtch.get("batchno").integer();
            numorders = platform::decimalOf(miscbtch.get("numorders")).wholePart();
            EXPECT_EQ(shown(miscbtch.get("item")), item);
            EXPECT_EQ(miscbtch.get("nla").logical(), nla);
            EXPECT_EQ(shown(miscbtch.get("sales_id")), "ABC");
            stamp(miscbtch);
        }
        EXPECT_LE(rows, 1);
        return numorders;
    }

    /// The flag `field` of `sku` in `skumast`.
    bool skuFlag(const char* sku, const char* field) {
        platform::Table& skumast = core::storedTable(session(), "skumast");
        (void)skumast.setOrder("sku");
        EXPECT_TRUE(skumast.seek(platform::Value(sku), platform::SeekMode::Exact));
        skumast.refresh();
        return skumast.get(field).logical();
    }

    /// The messages shown, small and big, in their order.
    Texts shownTexts() {
        Texts out;
        for (const platform::ShownEntry& entry : ui().shown()) {
            if (entry.kind == platform::ShownKind::Message ||
                entry.kind == platform::ShownKind::MessBig) {
                out.push_back(entry.text);
            }
        }
        return out;
    }

    Numbers m_listed;
    int64_t m_batchno = 0;
};

}  // namespace quorvane::testing
