#include "clubs/stored_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {
namespace {

using platform::Value;

class StoredKeysTest : public DataSetScreenTest {
protected:
    /// The rows found, each key as "key:state@recno,...".
    static std::vector<std::string> shown(
        const std::map<int64_t, std::vector<std::vector<Value>>>& rows) {
        std::vector<std::string> out;
        for (const auto& [key, found] : rows) {
            std::string line = std::to_string(key) + ":";
            for (size_t n = 0; n < found.size(); ++n) {
                line += (n == 0 ? "" : ",") + platform::rtrim(found[n][1].display()) + "@" +
                        std::to_string(platform::integerOf(found[n][0]));
            }
            out.push_back(line);
        }
        return out;
    }
};

// Every row of each key asked, in natural order and led by its record number; deleted rows,
// keys not asked and keys without rows give nothing.
TEST_P(StoredKeysTest, FindsTheLiveRowsOfTheKeysAskedInNaturalOrder) {
    const std::vector<std::pair<int64_t, const char*>> customers = {
        {7, "NY"}, {3, "CA"}, {7, "NV"}, {9, "TX"}, {3, "OR"}};
    for (const auto& [custnum, state] : customers) {
        appendRow(data(), "cust", {{"custnum", Value(custnum)}, {"state", Value(state)}});
    }
    {
        // The second row of 3 deleted.
        auto cust = data().open(*m_registry.find("cust"), "cust_delete");
        ASSERT_TRUE(cust->go(5));
        cust->deleteRecord();
    }
    core::Session& s = begin();
    EXPECT_EQ(shown(clubs::storedRowsByKey(s, "cust", "custnum", {7, 3, 4, 7}, {"state"})),
              (std::vector<std::string>{"3:CA@2", "7:NY@1,NV@3"}));
    EXPECT_TRUE(clubs::storedRowsByKey(s, "cust", "custnum", {}, {"state"}).empty());
    finish();
}

// More keys than one statement names are looked up chunk by chunk, each found once.
TEST_P(StoredKeysTest, LooksUpManyKeysChunkByChunk) {
    std::vector<int64_t> keys;
    for (int64_t custnum = 1; custnum <= 600; ++custnum) {
        appendRow(data(), "cust", {{"custnum", Value(custnum)}, {"state", Value("NY")}});
        keys.push_back(custnum);
    }
    core::Session& s = begin();
    const auto rows = clubs::storedRowsByKey(s, "cust", "custnum", keys, {"state"});
    ASSERT_EQ(rows.size(), 600U);
    for (const auto& [custnum, found] : rows) {
        ASSERT_EQ(found.size(), 1U) << custnum;
        EXPECT_EQ(platform::integerOf(found[0][0]), custnum);
    }
    finish();
}

// Codes are asked and given back without their trailing blanks, each code's live rows in
// natural order; a code without rows gives nothing, however few or many codes are asked.
TEST_P(StoredKeysTest, FindsTheLiveRowsOfTheCodesAsked) {
    const std::vector<std::pair<const char*, const char*>> map = {
        {"HAT", "SKU1"}, {"CAP", "SKU2"}, {"HAT", "SKU3"}, {"BAG", "SKU4"}, {"CAP", "SKU5"}};
    for (const auto& [item, sku] : map) {
        appendRow(data(), "skus", {{"item", Value(item)}, {"sku", Value(sku)}});
    }
    for (int n = 0; n < 100; ++n) {
        appendRow(data(), "skus",
                  {{"item", Value("I" + std::to_string(n))}, {"sku", Value("S" + std::to_string(n))}});
    }
    {
        // The second CAP row deleted.
        auto skus = data().open(*m_registry.find("skus"), "skus_delete");
        ASSERT_TRUE(skus->go(5));
        skus->deleteRecord();
    }
    core::Session& s = begin();
    platform::Table* skus = core::openedTable(s, "skus", s.dataSet.datadir);
    ASSERT_NE(skus, nullptr);
    const auto shownCodes = [](const auto& rows) {
        std::vector<std::string> out;
        for (const auto& [code, found] : rows) {
            std::string line = code + ":";
            for (size_t n = 0; n < found.size(); ++n) {
                line += (n == 0 ? "" : ",") + platform::rtrim(platform::textOf(found[n][0]));
            }
            out.push_back(line);
        }
        return out;
    };
    EXPECT_EQ(shownCodes(clubs::storedRowsByCode(*skus, "item", {"HAT  ", "CAP", "NONE"}, {"sku"})),
              (std::vector<std::string>{"CAP:SKU2", "HAT:SKU1,SKU3"}));
    EXPECT_TRUE(clubs::storedRowsByCode(*skus, "item", {}, {"sku"}).empty());
    std::vector<std::string> many;
    for (int n = 99; n >= 0; --n) {
        many.push_back("I" + std::to_string(n));
    }
    const auto rows = clubs::storedRowsByCode(*skus, "item", many, {"sku"});
    ASSERT_EQ(rows.size(), 100U);
    for (const auto& [code, found] : rows) {
        ASSERT_EQ(found.size(), 1U) << code;
        EXPECT_EQ(platform::textOf(found[0][0]), "S" + code.substr(1));
    }
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(StoredKeysTest);

}  // namespace
}  // namespace quorvane::testing
