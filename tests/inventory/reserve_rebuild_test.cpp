/*
 * Checks the recount of reserved quantities on stock records against a slow count made SKU by SKU
 * from the same input. seed() builds that input in memory, some of it by hand and some at random,
 * and writes it to the tables; oracle() works out the expected counts from the memory copy without
 * touching the tables. The tests compare the bare recount with it, then the whole update with its
 * locks, logs, work table and messages, then refusal, cancelling and the report. The flags that
 * shape the input have to be set before inEveryMode, since seed() reads them.
 */
#include "inventory/reserve_rebuild.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "inventory/inventory_modules.h"
#include "inventory/item_map_fixture.h"
#include "inventory/report_layouts.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;

// One stock record as seeded. As the run writes to the tables and not to this copy, reserved
// remains the count from before the run, which the tests compare with.
struct Stock {
    std::string sku;
    bool active = true;
    bool kit = false;
    int64_t reserved = 0;
};
// One catalog entry, joining an item to a SKU. The relation runs both ways: D and DCAT both lead
// to SKU D, and GY leads to G2 and G4.
struct ItemRow {
    std::string item, sku;
};
// One component of a kit; qty is the number of its units in a single kit, so 3 ordered K with A at
// 2 reserve 6 A.
struct BomRow {
    std::string kit, component;
    int64_t qty = 1;
};
/// An order with one line: what makes the line open or not.
struct Line {
    std::string item;
    int64_t quanto = 0;
    std::string odrType, odrStatus, itStatus, shiptrack;
    // shipped is written as a date, the others as flags. released varies in the generated lines
    // although isOpen does not look at it, so a recount that depended on it would differ from the
    // oracle.
    bool completed = false, historical = false, shipped = false, released = false;
};

// The rule for a line that reserves stock: each condition alone is enough to rule it out. The two
// statuses are judged differently: N closes a line as item status but not as order status. Type B,
// a waiting back order, passes, as do blank fields.
bool isOpen(const Line& l) {
    return !l.completed && !l.historical && l.shiptrack.empty() && !l.shipped && l.odrType != "R" &&
           l.odrType != "E" && l.odrStatus != "D" && l.itStatus != "D" && l.itStatus != "N";
}

/// The catalog of every case: the kit K of A ×2 and B ×1 with 3 K and 1 A ordered (A 7, B
/// 3; K's stale 5 kept); lines of C in every state that does not count, and a waiting back
/// order that does (C 4); the inactive SKU I and the kit K2 of I ×5 and A ×1 (A gets K2's
/// lines, I nothing); D reached by two catalog items; E already right; L locked elsewhere;
/// Z with a stale count and no catalog item; then a generated mix checked against the
/// per-SKU rule.
class ReserveRebuildTest : public ItemMapTest {
protected:
    void seed() override {
        // The lists are assigned here and not appended to, so seeding again for another mode
        // starts from the same input. generate() does append and therefore has to come after these
        // assignments.
        m_stocks = {{"A", true, false, 1},  {"B", true, false, 0},  {"K", true, true, m_staleKit},
                    {"C", true, false, 50}, {"I", false, false, 2}, {"K2", true, true, 0},
                    {"D", true, false, 0},  {"E", true, false, 6},  {"L", true, false, 0}};
        m_items = {{"A", "A"},   {"B", "B"}, {"K", "K"},    {"C", "C"}, {"I", "I"},
                   {"K2", "K2"}, {"D", "D"}, {"DCAT", "D"}, {"E", "E"}, {"L", "L"}};
        m_bom = {{"K", "A", 2}, {"K", "B", 1}, {"K2", "I", 5}, {"K2", "A", 1}};
        m_lines = {{.item = "K", .quanto = 3},
                   {.item = "A", .quanto = 1},
                   {.item = "C", .quanto = 100, .odrType = "R"},
                   {.item = "C", .quanto = 100, .odrType = "E"},
                   {.item = "C", .quanto = 100, .odrStatus = "D"},
                   {.item = "C", .quanto = 100, .itStatus = "D"},
                   {.item = "C", .quanto = 100, .itStatus = "N"},
                   {.item = "C", .quanto = 100, .shiptrack = "1Z99"},
                   {.item = "C", .quanto = 100, .completed = true},
                   {.item = "C", .quanto = 100, .historical = true},
                   {.item = "C", .quanto = 100, .shipped = true},
                   {.item = "C", .quanto = 4, .odrType = "B"},
                   {.item = "I", .quanto = 9},
                   {.item = "K2", .quanto = 2},
                   {.item = "D", .quanto = 1},
                   {.item = "DCAT", .quanto = 2},
                   {.item = "E", .quanto = 6},
                   {.item = "L", .quanto = 5}};
        // Z has no catalog item, so its count comes to 0 while the run leaves its 4 alone. The
        // test that ends with a run finding nothing to do has to leave it out.
        if (m_withStale) {
            m_stocks.push_back({"Z", true, false, 4});
        }
        generate();
        for (const char* table : {"items", "orders", "bom", "inventory_log", "errorlog"}) {
            platform::Database& db = data();
            db.connection().exec("DELETE FROM " +
                                 db.qualified(db.physicalName(*m_registry.find(table)) + "__all"));
        }
        for (const Stock& s : m_stocks) {
            addRow("skumast", {{"sku", Value(s.sku)},
                               {"active", Value(s.active)},
                               {"setsku", Value(s.kit)},
                               {"reserved", Value(s.reserved)}});
        }
        for (const ItemRow& i : m_items) {
            addItem(i.item, i.sku, i.item);
        }
        for (const BomRow& b : m_bom) {
            appendRow(data(), "bom",
                      {{"parentsku", Value(b.kit)},
                       {"compsku", Value(b.component)},
                       {"qty", Value(b.qty)}});
        }
        // Each line gets an order of its own, with the same number for order and item row, so a
        // state kept on the order, such as completed or shiptrack, cannot reach a second line.
        int64_t ordernum = 0;
        for (const Line& l : m_lines) {
            ++ordernum;
            appendRow(data(), "orders",
                      {{"ordernum", Value(ordernum)},
                       {"odr_type", Value(l.odrType)},
                       {"odr_status", Value(l.odrStatus)},
                       {"shiptrack", Value(l.shiptrack)},
                       {"completed", Value(l.completed)},
                       {"historical", Value(l.historical)},
                       {"released", Value(l.released)},
                       {"fxshipdate", l.shipped ? Value(Date(2024, 2, 3)) : Value(Date())}});
            appendRow(data(), "items",
                      {{"ordernum", Value(ordernum)},
                       {"itemnum", Value(ordernum)},
                       {"item", Value(l.item)},
                       {"it_status", Value(l.itStatus)},
                       {"quanto", Value(l.quanto)}});
        }
        // replace() needs a record to write to, so an empty configuration table first gets a blank
        // one. The two switches are on before the run, whose test expects rows in both the
        // inventory log and the error log.
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace({{"inv_log", Value(true)}, {"useerrdbf", Value(true)}});
    }

    /// SKUs G0..G11 (every third a kit of three others, every fifth inactive), items
    /// mapping to them (some two to one SKU, one item to two SKUs), lines in random states.
    void generate() {
        // The fixed seed and the plain modulo give the same numbers in every mode and with every
        // standard library, which the library's distributions do not promise. The order of the
        // pick() calls is part of the data: one more call changes all that is drawn after it.
        std::mt19937 random(1234);
        const auto pick = [&](int n) {
            return static_cast<int>(random() % static_cast<unsigned>(n));
        };
        constexpr int kSkus = 12;
        // With 12 SKUs the kits are G0, G3, G6 and G9 and the inactive ones G4 and G9, so G9 is
        // both.
        for (int n = 0; n < kSkus; ++n) {
            // Drawn even where a kit then gets 0, so m_withStale does not shift the random numbers
            // that follow.
            const int64_t reserved = pick(40);
            // A kit's stale count stays: it is listed each run but never corrected.
            m_stocks.push_back({"G" + std::to_string(n), n % 5 != 4, n % 3 == 0,
                                n % 3 == 0 && !m_withStale ? 0 : reserved});
            m_items.push_back({"GI" + std::to_string(n), "G" + std::to_string(n)});
        }
        // GX is a second item of G1 besides GI1. GY leads to G2 and to the inactive G4, so a line
        // of GY counts for G2 alone.
        m_items.push_back({"GX", "G1"});
        m_items.push_back({"GY", "G2"});
        m_items.push_back({"GY", "G4"});
        for (int n = 0; n < kSkus; n += 3) {
            // Components are plain SKUs (no kit holds a kit), some of them inactive.
            for (int c : {1, 2, 4}) {
                // The offsets 1, 2 and 4 are not multiples of 3 while the kits and 12 are, so a
                // component cannot land on a kit. Kit G9 wraps round: 10, 11 and 13 % 12 = 1.
                // Quantities run from 1 to 3.
                m_bom.push_back(
                    {"G" + std::to_string(n), "G" + std::to_string((n + c) % kSkus), 1 + pick(3)});
            }
        }
        // The random lines order generated items alone, which keeps the counts worked out by hand
        // for A to L as they are.
        std::vector<std::string> items;
        for (const ItemRow& i : m_items) {
            if (i.item[0] == 'G') {
                items.push_back(i.item);
            }
        }
        // Blank fills three of the six places, so about half the lines carry no type. The draws
        // below use pick(6), so both lists have to stay six long.
        const std::vector<std::string> types = {"", "", "", "B", "R", "E"};
        const std::vector<std::string> statuses = {"", "", "", "A", "D", "N"};
        for (int n = 0; n < 150; ++n) {
            Line l;
            l.item = items[static_cast<size_t>(pick(static_cast<int>(items.size())))];
            l.quanto = 1 + pick(9);
            l.odrType = types[static_cast<size_t>(pick(6))];
            l.odrStatus = pick(8) == 0 ? "D" : "";
            l.itStatus = statuses[static_cast<size_t>(pick(6))];
            l.shiptrack = pick(8) == 0 ? "1Z" : "";
            l.completed = pick(10) == 0;
            l.historical = pick(10) == 0;
            l.shipped = pick(8) == 0;
            l.released = pick(2) == 0;
            m_lines.push_back(l);
        }
    }

    /// The count of every active stock record by the rule, SKU by SKU, in table order.
    std::vector<inventory::RecomputedReserve> oracle() const {
        // All rows are made first and filled afterwards, because a kit adds to components that may
        // stand later in the list, as G0 does to G1. Counts start at 0, and a kit's own row stays
        // there.
        std::vector<inventory::RecomputedReserve> rows;
        for (const Stock& s : m_stocks) {
            if (s.active) {
                rows.push_back({s.sku, s.kit, 0});
            }
        }
        // Gives the end iterator for a SKU without a row, which is how an inactive component shows
        // up below.
        const auto row = [&](const std::string& sku) {
            return std::find_if(rows.begin(), rows.end(), [&](auto& r) { return r.sku == sku; });
        };
        for (const Stock& s : m_stocks) {
            if (!s.active) {
                continue;
            }
            int64_t total = 0;
            for (const Line& l : m_lines) {
                // A line counts once for a SKU however many entries join the two, but it counts
                // for each SKU its item leads to.
                const bool ofSku = std::any_of(m_items.begin(), m_items.end(), [&](auto& i) {
                    return i.item == l.item && i.sku == s.sku;
                });
                if (ofSku && isOpen(l)) {
                    total += l.quanto;
                }
            }
            if (!s.kit) {
                // Inactive records were skipped above, so the SKU has a row and the iterator can
                // be dereferenced.
                row(s.sku)->reserved += total;
                continue;
            }
            for (const BomRow& b : m_bom) {
                if (b.kit == s.sku && row(b.component) != rows.end()) {
                    row(b.component)->reserved += total * b.qty;
                }
            }
        }
        return rows;
    }

    // The settings live in the session, so they are made again for each one. JOE is not the
    // support login, which is why a run under this session asks for no report.
    core::Session& rebuildSession() {
        core::Session& s = session();
        s.login.lastid = "JOE";
        s.part<inventory::ReserveRebuildState>().lockPause = std::chrono::milliseconds(0);
        inventory::registerInventoryModules(s.modules);
        return s;
    }

    // -1 means that no record was found, which 0 could not tell apart from a record with nothing
    // reserved. The text is trimmed before it is converted.
    int64_t stored(const std::string& sku) {
        const auto rows = storedRows("skumast", "sku", Value(sku), {"reserved"});
        return rows.empty() ? -1 : std::stoll(platform::alltrim(rows[0][0]));
    }
    // Reads through a table handle of its own, so the position of the session's areas does not
    // move. The values come in the table's order, one per record, duplicates included.
    std::vector<std::string> tableColumn(const char* table, const char* field) {
        std::vector<std::string> out;
        auto t = data().open(*m_registry.find(table), table);
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(platform::rtrim(t->get(field).display()));
        }
        return out;
    }

    // These four lists are both what seed() writes and what oracle() counts from, so a change to
    // them moves input and expectation together.
    std::vector<Stock> m_stocks;
    std::vector<ItemRow> m_items;
    std::vector<BomRow> m_bom;
    std::vector<Line> m_lines;
    bool m_withStale = true;
    int64_t m_staleKit = 5;
};

TEST_P(ReserveRebuildTest, TheGroupedCountsMatchTheCountSkuBySku) {
    inEveryMode([&] {
        core::Session& s = rebuildSession();
        const auto counts = inventory::recomputeReserves(s);
        // Compares whole rows and their order too: active SKUs in table order, kits included with
        // 0.
        EXPECT_EQ(counts, oracle());
        const auto of = [&](const std::string& sku) {
            auto it =
                std::find_if(counts.begin(), counts.end(), [&](auto& r) { return r.sku == sku; });
            return it == counts.end() ? int64_t{-1} : it->reserved;
        };
        EXPECT_EQ(of("A"), 7 + 2);
        EXPECT_EQ(of("B"), 3);
        EXPECT_EQ(of("K"), 0);
        EXPECT_EQ(of("C"), 4);
        EXPECT_EQ(of("I"), -1) << "an inactive SKU has no row";
        // One from item D and two from item DCAT, which share the SKU.
        EXPECT_EQ(of("D"), 3);
    });
}

// The run: plain records set to the rule's count, each with its log row and warning; kits,
// inactive records, a record locked elsewhere and one without a catalog item keep theirs.
TEST_P(ReserveRebuildTest, TheRunSetsThePlainRecordsThatDiffer) {
    inEveryMode([&] {
        core::Session& s = rebuildSession();
        std::unique_ptr<platform::Table> other;
        // The table modes have record locks to collide with. A second handle takes L's, so the run
        // cannot write that record; in SQL mode other stays null and L is corrected like the rest.
        if (!sqlMode()) {
            other = data().open(*m_registry.find("skumast"), "skumast_other");
            ASSERT_TRUE(other->setOrder("sku"));
            ASSERT_TRUE(other->seek(Value("L"), platform::SeekMode::Exact));
            ASSERT_TRUE(other->lock(platform::LockRetry{1}));
            // The session's own lock on A: A is still set, and the lock outlives the run.
            platform::Table* own = s.area("skumast");
            ASSERT_TRUE(own->setOrder("sku"));
            ASSERT_TRUE(own->seek(Value("A"), platform::SeekMode::Exact));
            ASSERT_TRUE(own->lock(platform::LockRetry{1}));
        }
        // The answer has to be scripted before the run, which asks while it is working; the check
        // for remaining expectations then proves that the question came.
        ui().expectYesNo("Are you ready to proceed with the update?", true);
        EXPECT_TRUE(s.modules.run(s, "update_reserve", {Value(true)}));
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        EXPECT_EQ(ui().messages(platform::MessageKind::MessBlue),
                  std::vector<std::string>{" Reserved count update is done. "});
        EXPECT_EQ(ui().messages(platform::MessageKind::Message), std::vector<std::string>{});

        // Collects the SKUs that must have changed, which the two logs are compared with further
        // down.
        std::set<std::string> corrected;
        const auto counts = oracle();
        for (const Stock& stock : m_stocks) {
            SCOPED_TRACE(stock.sku);
            const auto row = std::find_if(counts.begin(), counts.end(),
                                          [&](auto& r) { return r.sku == stock.sku; });
            const bool kept =
                !stock.active || stock.kit || stock.sku == "Z" || (stock.sku == "L" && !sqlMode());
            // For an inactive SKU row is the end iterator; kept is true there, so the right-hand
            // side is not evaluated.
            const int64_t expected = kept ? stock.reserved : row->reserved;
            EXPECT_EQ(stored(stock.sku), expected);
            // A count that was already right is no correction: E is seeded with 6 and its line
            // orders 6, so it must not be logged.
            if (!kept && expected != stock.reserved) {
                corrected.insert(stock.sku);
            }
        }
        EXPECT_EQ(stored("A"), 9);
        EXPECT_EQ(stored("K"), 5) << "a kit's own count is not corrected";
        EXPECT_TRUE(corrected.contains("A") && !corrected.contains("E"));

        const auto logged = tableColumn("inventory_log", "sku");
        // The sets show that the right SKUs were logged, the sizes that none was logged twice.
        EXPECT_EQ(std::set<std::string>(logged.begin(), logged.end()), corrected);
        EXPECT_EQ(logged.size(), corrected.size());
        // The warning as the error log's message field holds it.
        const size_t width =
            static_cast<size_t>(m_registry.find("errorlog")->field("er_message")->width);
        // The expected text is cut to the field's width and then trimmed on the right, as
        // tableColumn() trims what it reads.
        std::vector<std::string> warnings;
        for (const std::string& sku : corrected) {
            warnings.push_back(platform::rtrim(
                ("Modified reserve counts in UPDATE reserve.  SKU:" + sku + " From: ")
                    .substr(0, width)));
        }
        // The log is in the order of writing and corrected in that of its set, so both sides are
        // sorted before they are compared.
        auto errors = tableColumn("errorlog", "er_message");
        std::sort(errors.begin(), errors.end());
        std::sort(warnings.begin(), warnings.end());
        EXPECT_EQ(errors, warnings);

        platform::Table* listed = s.area("reserves_updated");
        ASSERT_NE(listed, nullptr);
        // Maps each listed SKU to its new count and the change. The change is the old count minus
        // the new: 5 - 0 = 5 for K, 1 - 9 = -8 for A. K is listed here although its record is left
        // alone.
        std::map<std::string, std::pair<int64_t, int64_t>> rows;
        for (listed->goTop(); !listed->eof(); listed->skip()) {
            rows[platform::rtrim(listed->get("sku").text())] = {listed->get("new_res").integer(),
                                                                listed->get("reschange").integer()};
        }
        EXPECT_EQ(rows.at("K"), std::make_pair(int64_t{0}, int64_t{5}));
        EXPECT_EQ(rows.at("A"), std::make_pair(int64_t{9}, int64_t{1 - 9}));
        EXPECT_FALSE(rows.contains("E"));
        EXPECT_FALSE(rows.contains("I"));
        EXPECT_NE(s.area("res_skutemp"), nullptr);
        // The run gives back the record locks it took, so in the table modes the one left is the
        // lock the session took on A beforehand.
        EXPECT_EQ(s.store().dataSet("maindata")->locks().recordLockCount(), sqlMode() ? 0 : 1);
        EXPECT_TRUE(m_rig->reports.requests().empty()) << "only QX in debug mode";
        if (other != nullptr) {
            other->unlock();
        }
    });
}

// No changes nothing; Escape keeps what was set before it; the support login in debug mode
// gets the report, in SKU order; with nothing stale left a further run says so and writes
// nothing.
TEST_P(ReserveRebuildTest, NothingToDoNoAndEscapeChangeNothing) {
    // Both are set before inEveryMode so that seed() sees them. With stale kits and Z gone, the
    // last run below can find nothing to correct.
    m_withStale = false;
    m_staleKit = 0;
    inEveryMode([&] {
        core::Session& s = rebuildSession();
        ui().expectYesNo("Are you ready", false);
        inventory::update_reserve(s);
        EXPECT_EQ(stored("A"), 1);
        ui().expectYesNo("Are you ready", true);
        // One step falls within the count, before a record is set, so A keeps 1 and B keeps 0.
        ui().cancelProgressAfter(1);
        inventory::update_reserve(s);
        EXPECT_EQ(stored("A"), 1);
        EXPECT_EQ(stored("B"), 0);
        EXPECT_EQ(ui().messages(platform::MessageKind::MessBlue), std::vector<std::string>{});
        // Escape while the records are set: the first plain record (A) keeps its new count,
        // the rest theirs. Each active SKU is one step of the count, each plain one of the
        // setting.
        const auto active = std::count_if(m_stocks.begin(), m_stocks.end(),
                                          [](const Stock& stock) { return stock.active; });
        ui().expectYesNo("Are you ready", true);
        // Here 18 SKUs are active, 8 made by hand and 10 generated. The count takes steps 1 to 18,
        // A is step 19, and the cancel at step 20 comes before B is written.
        ui().cancelProgressAfter(active + 2);
        inventory::update_reserve(s);
        EXPECT_EQ(stored("A"), 9);
        EXPECT_EQ(stored("B"), 0);
        // A single entry also shows that the two runs before this one logged nothing.
        EXPECT_EQ(tableColumn("inventory_log", "sku"), std::vector<std::string>{"A"});
        EXPECT_EQ(ui().messages(platform::MessageKind::MessBlue), std::vector<std::string>{});

        s.login.lastid = "QX";
        s.login.debugmode = true;
        ui().expectYesNo("Are you ready", true);
        inventory::update_reserve(s);
        EXPECT_EQ(stored("B"), 3);
        // The earlier runs in this mode asked for no report, so the first request is this run's.
        // The ASSERT comes before the element is read.
        ASSERT_EQ(m_rig->reports.requests().size(), 1u);
        const auto& report = m_rig->reports.requests()[0];
        EXPECT_EQ(report.layout, "reserves_updated");
        EXPECT_EQ(report.output, platform::ReportRequest::Output::Preview);
        std::vector<std::string> skus;
        for (const auto& row : report.records) {
            skus.push_back(platform::rtrim(row.get("sku").text()));
        }
        EXPECT_TRUE(std::is_sorted(skus.begin(), skus.end()));
        EXPECT_TRUE(std::find(skus.begin(), skus.end(), "B") != skus.end());

        // The rows so far are counted, and clear() drops the earlier messages, so that both checks
        // below see what the last run did and nothing older.
        const size_t logRows = tableColumn("inventory_log", "sku").size();
        ui().clear();
        ui().expectYesNo("Are you ready", true);
        inventory::update_reserve(s);
        EXPECT_EQ(ui().messages(platform::MessageKind::MessBlue),
                  std::vector<std::string>{" No RESERVE updates were needed. "});
        EXPECT_EQ(tableColumn("inventory_log", "sku").size(), logRows);
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    });
}

// The report prints only fields the work table has.
TEST_P(ReserveRebuildTest, TheReportPrintsFieldsOfItsWorkTable) {
    // Layout and work table are declared apart and meet through field names alone. Looking each
    // column up in the table's schema catches a field renamed on one side.
    platform::ReportCatalog catalog;
    inventory::registerInventoryLayouts(catalog);
    const platform::ReportLayout* layout = catalog.report("reserves_updated");
    ASSERT_NE(layout, nullptr);
    const platform::TableSchema* table = m_registry.find("reserves_updated");
    ASSERT_NE(table, nullptr);
    for (const platform::ReportColumn& column : layout->columns) {
        EXPECT_NE(table->field(column.field), nullptr) << column.field;
    }
}

QUORVANE_INSTANTIATE_ENGINES(ReserveRebuildTest);

}  // namespace
}  // namespace quorvane::testing
