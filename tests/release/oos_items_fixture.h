#pragma once

// An order at the pack station: its row in `orders`, the pack station's copy `tmpoos` and its
// lines `tmpoosit` as the pack station builds them, and sessions with order auditing on or off.

#include <string>
#include <vector>

#include "config/settings.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "release/oos_items.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

/// One line of `tmpoosit`.
struct PackedLine {
    const char* item;
    const char* sku;
    int64_t quanto;
    bool nonmerch = false;
    const char* possku = "";  // the list's order: the SKU when empty
};

inline constexpr int64_t kPackedOrder = 1234;

class OosItemsTest : public DataSetScreenTest {
protected:
    using Value = platform::Value;

    void SetUp() override {
        DataSetScreenTest::SetUp();
        appendRow(data(), "orders",
                  {{"ordernum", Value(kPackedOrder)},
                   {"custnum", Value(7)},
                   {"processed", Value(false)},
                   {"odrstatus", Value("  03/01/2024 opened by ABC  ")}});
    }

    /// A session with auditing `audit`, the user "PKR", and the pack station's work tables
    /// for the order holding `lines` (in that order of `possku` unless given).
    core::Session& beginPacking(bool audit, const std::vector<PackedLine>& lines) {
        setInstallationRow("switches", {{"odr_audit", Value(audit)}});
        core::Session& s = begin();
        s.login.lastid = "PKR";
        core::OPENTABLE(s, "switches", s.dataSet.originaldir, core::ModeClause::SHARED, "clinum");
        EXPECT_TRUE(config::selectClientSwitches(s));
        platform::Store& store = s.store();
        platform::Table& packed = s.addArea(
            platform::WorkTable::create(store.work(), store.registry().layout("tmpoos"), "tmpoos"));
        platform::Record order(packed.schema());
        order.set("ordernum", Value(kPackedOrder));
        order.set("processed", Value(true));
        order.set("lastname", Value("Baker"));
        (void)packed.append(order);
        platform::Table& items = s.addArea(platform::WorkTable::create(
            store.work(), store.registry().layout("tmpoosit"), "tmpoosit"));
        int at = 0;
        for (const PackedLine& line : lines) {
            platform::Record row(items.schema());
            const std::string possku = *line.possku != '\0' ? std::string(line.possku)
                                                            : std::to_string(10 + at) + line.sku;
            ++at;
            row.set("item", Value(line.item));
            row.set("quanto", Value(line.quanto));
            row.set("desc", Value(std::string("about ") + line.item));
            row.set("sku", Value(line.sku));
            row.set("possku", Value(possku));
            row.set("nonmerch", Value(line.nonmerch));
            row.set("selected", Value("No "));
            row.set("audit_ok", Value("No "));
            row.set("audit_qty", Value(0));
            (void)items.append(row);
        }
        return s;
    }

    /// `audit_ok` and `audit_qty` of every line of `tmpoosit` in list order, as "Yes 2".
    std::vector<std::string> storedFlags(core::Session& s) {
        platform::Table& items = *s.area("tmpoosit");
        (void)items.setOrder("possku");
        std::vector<std::string> flags;
        for (items.goTop(); !items.eof(); items.skip()) {
            flags.push_back(platform::rtrim(platform::textOf(items.get("audit_ok"))) + "|" +
                            std::to_string(platform::integerOf(items.get("audit_qty"))));
        }
        return flags;
    }

    /// A field of the packed order as another session sees it.
    Value orderField(const char* field) {
        platform::Table& orders = core::storedTable(*newDataSetSession().session, "orders");
        (void)orders.setOrder("ordernum");
        if (!orders.seek(Value(kPackedOrder), platform::SeekMode::Exact)) {
            ADD_FAILURE() << "the packed order is gone";
            return Value();
        }
        return orders.get(field);
    }
};

}  // namespace quorvane::testing
