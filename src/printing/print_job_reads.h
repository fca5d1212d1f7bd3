#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::printing {

/// What a print job of a run reads of its orders before printing them, one query per table:
/// the orders, their families (each main order and its back orders), every line of those,
/// and their buyers and receivers. The printing of an order asks here first and reads the
/// store itself for what was not read with the job.
///
/// A copy of orders or customers serves only while its table was not written since the job
/// read it. An order's lines are handed out once: the printing writes ship-alone groups back
/// to the lines it was handed, so a second reading goes to the store. Lines are not kept at
/// all while a custom program builds an order's lines or replaces its printing.
class JobReads {
public:
    /// Reads the orders and what hangs on them; what was read before is forgotten.
    void load(core::Session& session, const std::vector<int64_t>& ordernums);
    /// Forgets everything, so that every reading goes to the store.
    void clear();

    /// The order's row as the job read it; nullptr when it was not read (or is not there) or
    /// `orders` was written since.
    [[nodiscard]] const platform::Record* order(int64_t ordernum) const;
    /// The order `main` (when there is one) and the orders whose `backodrnum` is `main`, in
    /// the store's order; nullopt when the job did not read that family or `orders` was
    /// written since.
    [[nodiscard]] std::optional<std::vector<platform::Record>> family(int64_t main) const;
    /// Every `items` row of the order in the store's order, handed out once; nullopt when the
    /// job did not read them or handed them out already.
    [[nodiscard]] std::optional<std::vector<platform::Record>> takeLines(int64_t ordernum);
    /// The customer's row; nullopt inside when the job looked and found none; nullopt outside
    /// when the job did not look for it or `cust` was written since.
    [[nodiscard]] std::optional<std::optional<platform::Record>> customer(int64_t custnum) const;

    /// The first row of the stored table `table` whose `field` (the field of the tag the
    /// printing seeks on) equals `key`, as an exact seek finds it: nullopt inside when the job
    /// looked and found none; nullopt outside when the job did not look for that key in that
    /// table or the table was written since. The job reads the SKUs (`skus` by `item`), stock
    /// rows (`skumast` by `sku`), bins (`itemlots` by `il_item`) and gift certificates
    /// (`giftcert` by `gc_itemnum`) of its lines and of the sets' components, the ship
    /// methods (`shipmeth` by `smnum`) of its orders and the countries (`country` by
    /// `countrycd`) of its customers.
    [[nodiscard]] std::optional<std::optional<platform::Record>> find(
        std::string_view table, const platform::Value& key) const;
    /// The `bom` rows of the set `parentsku` in the store's order (empty when it has none);
    /// nullopt when the job did not read that set's components or `bom` was written since.
    /// The job reads them for the SKUs of its lines.
    [[nodiscard]] std::optional<std::vector<platform::Record>> components(
        std::string_view parentsku) const;

private:
    /// The write counter of a stored table and its value when the job read it.
    struct Snapshot {
        const uint64_t* table = nullptr;
        const uint64_t* any = nullptr;
        uint64_t tableAt = 0;
        uint64_t anyAt = 0;
        [[nodiscard]] bool fresh() const {
            return table != nullptr && *table == tableAt && *any == anyAt;
        }
    };

    /// The table's write counters as they stand.
    static Snapshot snapshotOf(platform::Table& table);

    bool m_loaded = false;
    Snapshot m_orders;
    Snapshot m_cust;
    std::map<int64_t, platform::Record> m_orderRows;
    std::map<int64_t, std::vector<platform::Record>> m_families;
    std::map<int64_t, std::vector<platform::Record>> m_lines;
    std::map<int64_t, std::optional<platform::Record>> m_customers;
    /// Rows of a table by key: the keys looked for and the first row of each found.
    struct Lookup {
        Snapshot snapshot;
        std::set<std::string> sought;
        std::map<std::string, platform::Record> rows;
    };
    std::map<std::string, Lookup, std::less<>> m_lookups;
    /// The `bom` rows by set SKU, for the SKUs looked for.
    Snapshot m_bomAt;
    std::set<std::string, std::less<>> m_bomSought;
    std::map<std::string, std::vector<platform::Record>, std::less<>> m_bom;

    void lookUp(core::Session& session, std::string_view table, std::string_view field,
                const std::set<std::string>& keys, bool numbers);
};

}  // namespace quorvane::printing
