#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_state.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

using Fields = std::vector<std::pair<std::string, platform::Value>>;

inline platform::Decimal dec(const char* text) {
    return platform::Decimal::parseOrThrow(text);
}

/// One `ItemTemp` line of a case.
struct LineRow {
    std::string item;
    int64_t quanto = 1;
    const char* price = "0";
    std::string status;
    bool backorderd = false;
    std::string giftwrap;
    const char* shpcost = "0";
    int64_t itemnum = 0;
    const char* discount = "0";
    bool dllrdisc = false;
    bool taxable = false;
};

/// A session on maindata as the data-set opening leaves it for order entry (`cfg`,
/// `datacfg` and the data set's `datasets` row open and current), with the order's memory
/// copy and its `ItemTemp` filled directly by the tests.
class OrderRowsTest : public DataSetScreenTest {
protected:
    core::Session& openOrderSession() {
        core::Session& s = begin();
        s.login.lastid = "ABC";
        platform::Table* cfg = core::openedTable(s, "cfg", s.dataSet.originaldir);
        EXPECT_NE(cfg, nullptr);
        cfg->goTop();
        if (cfg->eof()) {
            (void)cfg->appendBlank();
        }
        platform::Table* datacfg = core::openedTable(s, "datacfg", s.dataSet.datadir);
        EXPECT_NE(datacfg, nullptr);
        datacfg->goTop();
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        platform::Table* datasets = core::openedTable(s, "datasets", s.dataSet.originaldir);
        EXPECT_NE(datasets, nullptr);
        for (datasets->goTop(); !datasets->eof(); datasets->skip()) {
            if (platform::textOf(datasets->get("directory")).find("maindata") !=
                std::string::npos) {
                break;
            }
        }
        if (datasets->eof()) {
            (void)datasets->appendBlank();
            datasets->replace("directory", platform::Value("data/maindata"));
        }
        m_order = std::make_unique<order_entry::OrderState>(s);
        return s;
    }

    core::Session& session() { return *m_rig->session; }
    order_entry::OrderState& order() { return *m_order; }

    /// A fresh memory copy with these fields set.
    order_entry::OrderState& newOrder(const Fields& fields) {
        m_order = std::make_unique<order_entry::OrderState>(session());
        for (const auto& [name, value] : fields) {
            m_order->set(name, value);
        }
        return *m_order;
    }

    /// Writes fields into the current row of an open settings table (`cfg`, `datacfg`,
    /// `datasets`).
    void setRow(const char* alias, const Fields& fields) {
        platform::Table* table = session().area(alias);
        ASSERT_NE(table, nullptr) << alias;
        table->replace(fields);
    }

    /// `ItemTemp` emptied and filled with these lines in entry order.
    void setLines(const std::vector<LineRow>& lines) {
        platform::Table& temp = order_entry::lineTable(session());
        dynamic_cast<platform::WorkTable&>(temp).zap();
        int64_t sortorder = 0;
        for (const LineRow& l : lines) {
            platform::Record row(temp.schema());
            row.set("item", platform::Value(l.item));
            row.set("quanto", platform::Value(l.quanto));
            row.set("it_unlist", platform::Value(dec(l.price)));
            row.set("it_status", platform::Value(l.status));
            row.set("backorderd", platform::Value(l.backorderd));
            row.set("giftwrap", platform::Value(l.giftwrap));
            row.set("it_shpcost", platform::Value(dec(l.shpcost)));
            row.set("itemnum", platform::Value(l.itemnum));
            row.set("discount", platform::Value(dec(l.discount)));
            row.set("dllrdisc", platform::Value(l.dllrdisc));
            row.set("taxable", platform::Value(l.taxable));
            row.set("sortorder", platform::Value(++sortorder));
            (void)temp.append(row);
        }
        temp.goTop();
    }

    /// A field of every `ItemTemp` line in entry order, as text (numbers with two decimals).
    std::vector<std::string> lineValues(const char* field) {
        std::vector<std::string> out;
        platform::Table& temp = order_entry::lineTable(session());
        platform::KeptPlace kept(temp);
        for (temp.goTop(); !temp.eof(); temp.skip()) {
            out.push_back(shown(temp.get(field)));
        }
        return out;
    }

    /// A value as the tables compare: numbers with two decimals, logicals T/F, text trimmed.
    static std::string shown(const platform::Value& value) {
        if (value.isDecimal() || value.isInteger()) {
            return platform::decimalOf(value).toString(2);
        }
        if (value.isLogical()) {
            return value.logical() ? "T" : "F";
        }
        if (value.isText()) {
            return platform::rtrim(value.text());
        }
        return value.display();
    }

    /// A `shipzone` band of a catalog: limits and the standard, second-day and overnight
    /// figures.
    void band(int64_t zonenum, int64_t catnum, const char* min, const char* max,
              const char* standard, const char* second, const char* overnight,
              bool percentage = false) {
        appendRow(data(), "shipzone",
                  {{"zonenum", platform::Value(zonenum)},
                   {"catnum", platform::Value(catnum)},
                   {"zonemin", platform::Value(dec(min))},
                   {"zonemax", platform::Value(dec(max))},
                   {"standard", platform::Value(dec(standard))},
                   {"secondday", platform::Value(dec(second))},
                   {"overnight", platform::Value(dec(overnight))},
                   {"percentage", platform::Value(percentage)}});
    }

    /// An item mapped to a SKU of the same name with its shipping flags.
    void stock(const char* sku, bool chgship, bool giftcert) {
        appendRow(data(), "skus", {{"item", platform::Value(sku)}, {"sku", platform::Value(sku)}});
        appendRow(data(), "skumast",
                  {{"sku", platform::Value(sku)},
                   {"chgship", platform::Value(chgship)},
                   {"giftctflag", platform::Value(giftcert)}});
    }

    /// Every row of a data-set table removed.
    void clearTables(const std::vector<const char*>& tables) {
        for (const char* table : tables) {
            emptyTable(table);
        }
    }

    std::unique_ptr<order_entry::OrderState> m_order;
};

}  // namespace quorvane::testing
