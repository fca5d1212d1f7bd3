#pragma once

// The back-order release screens' work tables as the run leaves them: the SKU list
// `srchtemp` with its one blank row, and after the first allocation the lines `BkOdrTmp` and
// the free quantities `TempSkuList`, over stock records of plain SKUs and a set.

#include <string>
#include <tuple>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "release/bo_release_screens.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

/// One back-order line of `BkOdrTmp`.
struct ReleaseLine {
    int64_t custnum;
    const char* lastname;
    const char* item;  // the SKU too
    int64_t quanto;
    int64_t avail;
    int64_t ordernum;
    platform::Date odr_date;
    const char* selrls;
};

/// A set KIT of A ×1 and B ×2; 5 of A and 4 of B free at the start. The first allocation,
/// in the run's order (sets, date, quantity descending): KIT 1 (Yes, A 4, B 2), A 3 (Yes,
/// A 1), B 3 (No: 2 free), B 2 (Yes, B 0), A 2 (No: 1 free). Free now: A 1, B 0.
inline const std::vector<ReleaseLine> kAllocatedLines = {
    {30, "Cole", "KIT", 1, 2, 3000001, platform::Date(2024, 2, 20), "Yes"},
    {10, "Avery", "A", 3, 4, 1000001, platform::Date(2024, 1, 5), "Yes"},
    {20, "Baker", "B", 3, 2, 2000002, platform::Date(2024, 1, 9), "No "},
    {40, "Dunn", "B", 2, 2, 4000001, platform::Date(2024, 1, 12), "Yes"},
    {50, "Ellis", "A", 2, 1, 1500003, platform::Date(2024, 3, 1), "No "},
};

class BoReleaseScreensTest : public DataSetScreenTest {
protected:
    using Value = platform::Value;

    void SetUp() override {
        DataSetScreenTest::SetUp();
        appendRow(
            data(), "skumast",
            {{"sku", Value("A")}, {"defaultdsc", Value("Alpha widget")}, {"onhand", Value(9)}});
        appendRow(data(), "skumast",
                  {{"sku", Value("B")}, {"defaultdsc", Value("Beta bolt")}, {"onhand", Value(8)}});
        appendRow(
            data(), "skumast",
            {{"sku", Value("KIT")}, {"defaultdsc", Value("Starter kit")}, {"setsku", Value(true)}});
        appendRow(data(), "bom",
                  {{"parentsku", Value("KIT")}, {"compsku", Value("A")}, {"qty", Value(1)}});
        appendRow(data(), "bom",
                  {{"parentsku", Value("KIT")}, {"compsku", Value("B")}, {"qty", Value(2)}});
    }

    platform::Table& workTable(core::Session& s, const char* name) {
        platform::Store& store = s.store();
        s.closeArea(name);
        return s.addArea(
            platform::WorkTable::create(store.work(), store.registry().layout(name), name));
    }

    /// A session with `srchtemp` as the run makes it: one blank row.
    core::Session& beginSkuList() {
        core::Session& s = begin();
        platform::Table& list = workTable(s, "srchtemp");
        (void)list.append(platform::Record(list.schema()));
        return s;
    }

    /// A session with the release list `lines` and the free quantities of A and B.
    core::Session& beginReleaseList(const std::vector<ReleaseLine>& lines = kAllocatedLines,
                                    int64_t freeA = 1, int64_t freeB = 0) {
        core::Session& s = begin();
        platform::Table& free = workTable(s, "TempSkuList");
        for (const auto& [sku, qty, saveqty] :
             std::vector<std::tuple<const char*, int64_t, int64_t>>{{"A", freeA, 5},
                                                                    {"B", freeB, 4}}) {
            platform::Record row(free.schema());
            row.set("sku", Value(sku));
            row.set("qty", Value(qty));
            row.set("saveqty", Value(saveqty));
            (void)free.append(row);
        }
        platform::Table& table = workTable(s, "BkOdrTmp");
        for (const ReleaseLine& line : lines) {
            platform::Record row(table.schema());
            row.set("custnum", Value(line.custnum));
            row.set("firstname", Value(std::string("F") + line.lastname));
            row.set("lastname", Value(line.lastname));
            row.set("company", Value(std::string(line.lastname) + " Co"));
            row.set("item", Value(line.item));
            row.set("sku", Value(line.item));
            row.set("setsku", Value(std::string(line.item) == "KIT"));
            row.set("quanto", Value(line.quanto));
            row.set("avail", Value(line.avail));
            row.set("descrip", Value(std::string("about ") + line.item));
            const std::string main = std::to_string(line.ordernum / 1000);
            row.set("dispodrnum", Value(std::string(7 - main.size(), ' ') + main + "-" +
                                        std::to_string(100 + line.ordernum % 1000).substr(1)));
            row.set("ordernum", Value(line.ordernum));
            row.set("odr_date", Value(line.odr_date));
            row.set("selrls", Value(line.selrls));
            (void)table.append(row);
        }
        return s;
    }

    /// `selrls` of every line of `BkOdrTmp` by record number, as stored ("Yes"/"No").
    static std::vector<std::string> storedChoices(core::Session& s) {
        platform::Table& table = *s.area("BkOdrTmp");
        const platform::KeptPlace kept(table);
        (void)table.setOrder("");
        std::vector<std::string> choices;
        for (table.goTop(); !table.eof(); table.skip()) {
            choices.push_back(platform::rtrim(platform::textOf(table.get("selrls"))));
        }
        return choices;
    }

    /// The free quantities as "A=1 B=0".
    static std::string freeQuantities(core::Session& s) {
        platform::Table& free = *s.area("TempSkuList");
        const platform::KeptPlace kept(free);
        std::string text;
        for (free.goTop(); !free.eof(); free.skip()) {
            text += (text.empty() ? "" : " ") + platform::rtrim(platform::textOf(free.get("sku"))) +
                    "=" + std::to_string(platform::integerOf(free.get("qty")));
        }
        return text;
    }

    /// The rows of `srchtemp` as "SKU|desc", in table order.
    static std::vector<std::string> skuList(core::Session& s) {
        platform::Table& list = *s.area("srchtemp");
        const platform::KeptPlace kept(list);
        (void)list.setOrder("");
        std::vector<std::string> rows;
        for (list.goTop(); !list.eof(); list.skip()) {
            rows.push_back(platform::rtrim(platform::textOf(list.get("sku"))) + "|" +
                           platform::rtrim(platform::textOf(list.get("desc"))));
        }
        return rows;
    }

    /// The yes/no questions asked, in order.
    std::vector<std::string> questions() const {
        std::vector<std::string> asked;
        for (const platform::ShownEntry& entry : m_rig->ui.shown()) {
            if (entry.kind == platform::ShownKind::YesNo) {
                asked.push_back(entry.text);
            }
        }
        return asked;
    }
};

}  // namespace quorvane::testing
