// The back-order release run: the choice of SKUs, the availability table, the SKUs whose
// back orders are listed, the first allocation and the release of the chosen lines.

#include "release/bo_release.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "core/error_handler.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "inventory/stock_availability.h"
#include "platform/report/report_service.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "release/bo_release_internal.h"
#include "release/bo_release_screens.h"

namespace quorvane::release {

using platform::Record;
using platform::Table;
using platform::Value;

namespace bo {

std::string trimmed(const Value& value) {
    return platform::rtrim(platform::textOf(value));
}

Table& freshWorkTable(core::Session& session, std::string_view layout, std::string_view alias) {
    session.closeArea(alias);
    platform::Store& store = session.store();
    return session.addArea(platform::WorkTable::create(
        store.work(), store.registry().layout(std::string(layout)), std::string(alias)));
}

std::optional<Record> stockRow(core::Session& session, std::string_view sku) {
    // Read apart, so that the work area keeps its order and row without being put back.
    core::ApartTable skumast = core::dataSetApart(session, "skumast", "_bko", "sku");
    if (skumast == nullptr || !skumast->seek(Value(std::string(sku)), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return skumast->record();
}

bool findSku(Table& table, std::string_view sku) {
    for (table.goTop(); !table.eof(); table.skip()) {
        if (trimmed(table.get("sku")) == sku) {
            return true;
        }
    }
    return false;
}

}  // namespace bo

namespace {

using bo::trimmed;

/// Whether the stock record lets the SKU have a free quantity of its own.
bool stockAllowsRelease(int64_t onhand, int64_t safetystk, bool outofstk) {
    return onhand - safetystk > 0 && !outofstk;
}

bool stockAllowsRelease(const Record& stock) {
    return stockAllowsRelease(platform::integerOf(stock.get("onhand")),
                              platform::integerOf(stock.get("safetystk")),
                              platform::logicalOf(stock.get("outofstk")));
}

/// What the all-SKUs stage reads of a stock record.
struct StockFacts {
    int64_t onhand = 0;
    int64_t safetystk = 0;
    bool outofstk = false;
    bool setsku = false;
};

/// Every SKU's stock facts, read in one pass: the first record of a SKU in table order,
/// the one a seek on the SKU finds.
using StockIndex = std::map<std::string, StockFacts, std::less<>>;

StockIndex readStockIndex(core::Session& session) {
    Table& skumast = core::storedTable(session, "skumast");
    const auto m = [&skumast](std::string_view f) { return core::columnOf(skumast, "m", f); };
    std::unique_ptr<platform::Statement> read = skumast.database().connection().prepare(
        "SELECT " + m("sku") + ", " + m("onhand") + ", " + m("safetystk") + ", " + m("outofstk") +
        ", " + m("setsku") + " FROM " + core::sqlSource(skumast) + " m ORDER BY m._recno");
    // The kinds are looked up once, not for every record.
    const auto kindOf = [&skumast](std::string_view f) { return core::fieldOf(skumast, f).kind(); };
    const platform::ValueKind onhandKind = kindOf("onhand");
    const platform::ValueKind safetyKind = kindOf("safetystk");
    const platform::ValueKind outKind = kindOf("outofstk");
    const platform::ValueKind setKind = kindOf("setsku");
    StockIndex index;
    while (read->step()) {
        std::string sku = platform::rtrim(read->columnText(0));
        if (sku.empty() || index.count(sku) != 0) {
            continue;
        }
        index.emplace(std::move(sku),
                      StockFacts{.onhand = platform::integerOf(read->column(1, onhandKind)),
                                 .safetystk = platform::integerOf(read->column(2, safetyKind)),
                                 .outofstk = platform::logicalOf(read->column(3, outKind)),
                                 .setsku = platform::logicalOf(read->column(4, setKind))});
    }
    return index;
}

/// The kits holding each component SKU, each once in `bom` table order: the sets
/// GetParents gives for every SKU at once.
std::map<std::string, std::vector<std::string>, std::less<>> readKitsHolding(
    core::Session& session, const StockIndex& stock) {
    Table& bom = core::storedTable(session, "bom");
    const auto b = [&bom](std::string_view f) { return core::columnOf(bom, "b", f); };
    std::unique_ptr<platform::Statement> read = bom.database().connection().prepare(
        "SELECT " + b("compsku") + ", " + b("parentsku") + " FROM " + core::sqlSource(bom) +
        " b ORDER BY b._recno");
    std::map<std::string, std::vector<std::string>, std::less<>> kits;
    while (read->step()) {
        std::string component = platform::rtrim(read->columnText(0));
        std::string parent = platform::rtrim(read->columnText(1));
        const auto facts = stock.find(parent);
        if (component.empty() || parent == component || facts == stock.end() ||
            !facts->second.setsku) {
            continue;
        }
        std::vector<std::string>& holding = kits[component];
        if (std::find(holding.begin(), holding.end(), parent) == holding.end()) {
            holding.push_back(std::move(parent));
        }
    }
    return kits;
}

/// The "BKR" figure of every SKU of the index, from the one grouped query of the open
/// quantities.
std::map<std::string, int64_t> groupedAvail(core::Session& session, const StockIndex& stock);

/// The rows of the availability table, kept in memory while it is built.
class Availability {
public:
    Availability(core::Session& session, std::map<std::string, int64_t> bkr)
        : m_session(session),
          m_table(bo::freshWorkTable(session, "TempSkuList", "TempSkuList")),
          m_bkr(std::move(bkr)) {}

    bool has(const std::string& sku) const { return m_skus.count(sku) != 0; }

    int64_t add(const std::string& sku) {
        const auto known = m_bkr.find(sku);
        const int64_t avail = known != m_bkr.end() ? known->second : 0;
        Record row(m_table.schema());
        row.set("sku", Value(sku));
        row.set("qty", Value(avail));
        row.set("saveqty", Value(avail));
        m_rows.push_back(std::move(row));
        m_skus.insert(sku);
        return avail;
    }

    /// Writes the rows added, in one write, and leaves the table on its last row.
    void write() {
        m_table.appendAll(m_rows);
        m_rows.clear();
        m_table.goBottom();
    }

    /// The components of every set holding `sku`, each with its own figure.
    void addSetComponents(const std::string& sku) { addComponentsOf(kitsHolding(sku)); }

    /// As addSetComponents, with the sets holding the SKU already known.
    void addComponentsOf(const std::vector<std::string>& kits) {
        for (const std::string& kit : kits) {
            for (const inventory::KitChild& child : inventory::GetChildren(m_session, kit)) {
                if (!child.compsku.empty() && !has(child.compsku)) {
                    (void)add(child.compsku);
                }
            }
        }
    }

private:
    std::vector<std::string> kitsHolding(const std::string& sku) {
        std::vector<std::string> kits;
        for (const inventory::ParentSku& parent : inventory::GetParents(m_session, sku)) {
            if (parent.sku != sku) {
                kits.push_back(parent.sku);
            }
        }
        return kits;
    }

    core::Session& m_session;
    Table& m_table;
    std::map<std::string, int64_t> m_bkr;
    std::set<std::string> m_skus;
    std::vector<Record> m_rows;
};

/// The distinct SKUs of the candidate lines, each set replaced by its components.
std::vector<std::string> backorderedSkus(core::Session& session, const StockIndex& stock) {
    Table& items = core::storedTable(session, "items");
    Table& orders = core::storedTable(session, "orders");
    Table& skus = core::storedTable(session, "skus");
    const auto i = [&items](std::string_view f) { return core::columnOf(items, "i", f); };
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    std::unique_ptr<platform::Statement> select = items.database().connection().prepare(
        "SELECT DISTINCT " + core::columnOf(skus, "s", "sku") + " FROM " + core::sqlSource(items) +
        " i JOIN " + core::sqlSource(orders) + " o ON " + o("ordernum") + " = " + i("ordernum") +
        " JOIN " + core::sqlSource(skus) + " s ON " + core::columnOf(skus, "s", "item") + " = " +
        i("item") + " WHERE " + bo::candidateWhere(items, orders));
    select->bindAll(bo::candidateParams(session));
    std::set<std::string> result;
    while (select->step()) {
        const std::string sku = platform::rtrim(select->columnText(0));
        if (sku.empty()) {
            continue;
        }
        const auto facts = stock.find(sku);
        if (facts != stock.end() && facts->second.setsku) {
            for (const inventory::KitChild& child : inventory::GetChildren(session, sku)) {
                if (!child.compsku.empty()) {
                    result.insert(child.compsku);
                }
            }
        } else {
            result.insert(sku);
        }
    }
    return {result.begin(), result.end()};
}

/// The SKUs keyed on the SKU list, upper case and trimmed, each once, in list order.
std::vector<std::string> listedSkus(core::Session& session) {
    std::vector<std::string> listed;
    Table* srchtemp = session.area("srchtemp");
    if (srchtemp == nullptr) {
        return listed;
    }
    for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
        const std::string sku = platform::upper(platform::alltrim(trimmed(srchtemp->get("sku"))));
        if (!sku.empty() && std::find(listed.begin(), listed.end(), sku) == listed.end()) {
            listed.push_back(sku);
        }
    }
    return listed;
}

}  // namespace

std::string messageNumber(int64_t n) {
    return platform::padLeft(std::to_string(n), 10);
}

std::map<std::string, int64_t> groupedAvail(core::Session& session) {
    return groupedAvail(session, readStockIndex(session));
}

namespace {

std::map<std::string, int64_t> groupedAvail(core::Session& session, const StockIndex& stock) {
    Table& items = core::storedTable(session, "items");
    Table& orders = core::storedTable(session, "orders");
    Table& skumast = core::storedTable(session, "skumast");
    Table& bom = core::storedTable(session, "bom");
    const auto i = [&items](std::string_view f) { return core::columnOf(items, "i", f); };
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    const auto m = [&skumast](std::string_view f) { return core::columnOf(skumast, "m", f); };
    const auto k = [&skumast](std::string_view f) { return core::columnOf(skumast, "k", f); };
    const auto b = [&bom](std::string_view f) { return core::columnOf(bom, "b", f); };
    // A SKU's open quantity counts its own lines (a plain SKU) and, for each distinct bom row
    // of a kit holding it, the kit's lines times the row's units; lines of shipped, finished,
    // refund, empty-parent and cancelled orders and of waiting back orders do not count.
    const std::string select =
        "SELECT p.sku, COALESCE(SUM(" + i("quanto") + " * p.units), 0) FROM (SELECT DISTINCT " +
        b("compsku") + " AS sku, " + b("parentsku") + " AS item, " + b("qty") + " AS units FROM " +
        core::sqlSource(bom) + " b JOIN " + core::sqlSource(skumast) + " k ON " + k("sku") + " = " +
        b("parentsku") + " WHERE " + k("setsku") + " = ? UNION SELECT " + m("sku") + " AS sku, " +
        m("sku") + " AS item, 1 AS units FROM " + core::sqlSource(skumast) + " m WHERE " +
        m("setsku") + " = ?) p JOIN " + core::sqlSource(items) + " i ON " + i("item") +
        " = p.item JOIN " + core::sqlSource(orders) + " o ON " + o("ordernum") + " = " +
        i("ordernum") + " WHERE " + o("historical") + " = ? AND " + o("completed") + " = ? AND " +
        o("fxshipdate") + " = ? AND " + o("shiptrack") + " = ? AND " + o("odr_type") +
        " <> ? AND " + o("odr_type") + " <> ? AND " + o("odr_status") + " <> ? AND NOT (" +
        o("odr_type") + " = ? AND " + o("released") + " = ? AND " + o("processed") +
        " = ?) GROUP BY p.sku";
    std::unique_ptr<platform::Statement> open = items.database().connection().prepare(select);
    open->bindAll({Value(true), Value(false), Value(false), Value(false), Value(platform::Date()),
                   Value(""), Value("R"), Value("E"), Value("D"), Value("B"), Value(false),
                   Value(false)});
    std::map<std::string, int64_t, std::less<>> ordered;
    while (open->step()) {
        ordered[platform::rtrim(open->columnText(0))] =
            platform::integerOf(open->column(1, platform::ValueKind::Number, 0));
    }
    std::map<std::string, int64_t> bkr;
    for (const auto& [sku, facts] : stock) {
        const auto units = ordered.find(sku);
        bkr[sku] = facts.onhand - (units != ordered.end() ? units->second : 0) - facts.safetystk;
    }
    return bkr;
}

}  // namespace

BoReleaseScreens BoReleaseScreens::standard() {
    return {.options = [](core::Session& s) { return relsopts(s); },
            .skuList = [](core::Session& s) { return bkorlsku(s); },
            .releaseList = [](core::Session& s) { return bkorlord(s); }};
}

int SkusToRelease(core::Session& session, const BoReleaseScreens& screens) {
    platform::Ui& ui = session.ui();
    const int choice = screens.options ? screens.options(session) : 0;
    if (choice == 1) {
        return 1;
    }
    if (choice != 2) {
        ui.message(std::string(kBkoCancelled));
        return 0;
    }
    Table& srchtemp = bo::freshWorkTable(session, "srchtemp", "srchtemp");
    (void)srchtemp.appendBlank();
    srchtemp.goTop();
    if (!screens.skuList || !screens.skuList(session)) {
        ui.message(std::string(kBkoCancelled));
        return 0;
    }
    if (listedSkus(session).empty()) {
        ui.message(std::string(kBkoNoSkusSelected));
        return 0;
    }
    return 2;
}

bool buildAvailability(core::Session& session, int choice) {
    platform::Ui& ui = session.ui();
    // The services read their tables apart; the run opens each of those once.
    const core::ReusedApartTables reused(session);
    // Nobody changes a kit while the run reads them line after line.
    const inventory::KeptKitChildren kits(session);
    if (choice == 1) {
        // Every stock record and kit is read once, not SKU by SKU.
        const StockIndex stock = readStockIndex(session);
        Availability table(session, groupedAvail(session, stock));
        const std::vector<std::string> skus = backorderedSkus(session, stock);
        if (skus.empty()) {
            ui.clearWait();
            ui.message(std::string(kBkoNoBackorderedSkus));
            return false;
        }
        ui.showWait("Gathering availability information for " +
                    messageNumber(static_cast<int64_t>(skus.size())) +
                    " backordered SKUs. Please Wait...");
        const auto kitsHolding = readKitsHolding(session, stock);
        const std::vector<std::string> none;
        for (const std::string& sku : skus) {
            const auto facts = stock.find(sku);
            if (facts == stock.end() ||
                !stockAllowsRelease(facts->second.onhand, facts->second.safetystk,
                                    facts->second.outofstk) ||
                table.has(sku)) {
                continue;
            }
            if (table.add(sku) > 0) {
                const auto kits = kitsHolding.find(sku);
                table.addComponentsOf(kits != kitsHolding.end() ? kits->second : none);
            }
        }
        table.write();
        return true;
    }
    Availability table(session, groupedAvail(session));

    ui.showWait(std::string(kBkoGatheringSelected));
    std::string notices;
    const auto notice = [&notices](const std::string& text) { notices += "\r\n\r\n" + text; };
    for (const std::string& sku : listedSkus(session)) {
        const std::optional<Record> stock = bo::stockRow(session, sku);
        if (!stock) {
            notice("ERROR: SKU Number " + sku + " not found in SKUMAST.DBF");
            continue;
        }
        if (platform::logicalOf(stock->get("outofstk"))) {
            notice(" SKU Number " + sku + " is marked as out of stock.");
            continue;
        }
        if (!stockAllowsRelease(*stock)) {
            notice(" SKU Number " + sku + " has zero quantity (on hand - safety stock).");
            continue;
        }
        if (table.has(sku)) {
            continue;
        }
        if (table.add(sku) > 0) {
            table.addSetComponents(sku);
        } else {
            notice(" SKU Number " + sku + " has insufficient quantity for backorder release.");
        }
    }
    table.write();
    if (!notices.empty()) {
        ui.clearWait();
        ui.messbig(notices);
    }
    return true;
}

void SetsToRelease(core::Session& session, std::string_view csku, int64_t nqty) {
    Table* control = session.area("ControlTbl");
    if (control == nullptr) {
        return;
    }
    const std::string sku = platform::rtrim(std::string(csku));
    for (const inventory::ParentSku& parent : inventory::GetParents(session, sku)) {
        if (parent.sku == sku || parent.qty > nqty || bo::findSku(*control, parent.sku)) {
            continue;
        }
        if (inventory::GotSome(session, parent.sku, "TMP", "TempSkuList", "sku", "qty") >= 1) {
            Record row(control->schema());
            row.set("sku", Value(parent.sku));
            row.set("setsku", Value(true));
            (void)control->append(row);
        }
    }
}

bool buildControlTable(core::Session& session) {
    platform::Ui& ui = session.ui();
    // The services read their tables apart; the run opens each of those once.
    const core::ReusedApartTables reused(session);
    // Nobody changes a kit while the run reads them line after line.
    const inventory::KeptKitChildren kits(session);
    ui.showWait(std::string(kBkoGatheringSets));
    Table* control = session.area("ControlTbl");
    if (control == nullptr) {
        control = &bo::freshWorkTable(session, "ControlTbl", "ControlTbl");
    }
    Table& avail = *session.area("TempSkuList");
    std::vector<std::pair<std::string, int64_t>> free;
    for (avail.goTop(); !avail.eof(); avail.skip()) {
        const int64_t qty = platform::integerOf(avail.get("qty"));
        if (qty > 0) {
            free.emplace_back(trimmed(avail.get("sku")), qty);
        }
    }
    if (free.empty()) {
        ui.clearWait();
        ui.message(std::string(kBkoNoSkusAvailable));
        return false;
    }
    for (const auto& [sku, qty] : free) {
        Record row(control->schema());
        row.set("sku", Value(sku));
        row.set("setsku", Value(false));
        (void)control->append(row);
    }
    for (const auto& [sku, qty] : free) {
        SetsToRelease(session, sku, qty);
    }
    bo::fillUnshipped(session, *control);
    return true;
}

int64_t nextReleaseBatch(core::Session& session) {
    Table& log = core::storedTable(session, "bkrellog");
    const platform::KeptPlace kept(log);
    (void)log.setOrder("");
    log.goBottom();
    if (log.eof()) {
        return 1;
    }
    const int64_t last = platform::integerOf(log.get("relsbtch"));
    return last >= 999'999'999 ? 1 : last + 1;
}

int bkorels(core::Session& session) {
    return bkorels(session, BoReleaseScreens::standard());
}

int bkorels(core::Session& session, const BoReleaseScreens& screens) {
    platform::Ui& ui = session.ui();
    bo::RunTables tables(session);
    // The services read their tables apart; the run opens each of those once.
    const core::ReusedApartTables reused(session);
    // Nobody changes a kit while the run reads them line after line.
    const inventory::KeptKitChildren kits(session);
    {
        platform::WaitNotice wait(ui, std::string(kBkoResetting));
        wait.show(std::string(kBkoRefreshing));
    }
    bo::RunLock lock(session);
    if (!lock.take()) {
        ui.message(std::string(kBkoCancelled));
        return 0;
    }
    (void)bo::freshWorkTable(session, "ControlTbl", "ControlTbl");
    const int choice = SkusToRelease(session, screens);
    if (choice == 0) {
        return 0;
    }
    bool go = buildAvailability(session, choice) && buildControlTable(session) &&
              OdrsToRelease(session, screens);
    ui.clearWait();
    if (!go) {
        return 0;
    }
    {
        platform::WaitNotice wait(ui, std::string(kBkoReleasing));
        const int64_t batch = nextReleaseBatch(session);
        wait.clear();
        (void)releaseChosen(session, batch);
    }
    session.locks().releaseAll();
    return 0;
}

}  // namespace quorvane::release
