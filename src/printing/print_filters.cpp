/*
 * Lets the user pick SKUs, states and shipping methods, and turns the picks into SQL conditions on
 * the orders of a new batch. A picker fills its available list from a stored table, moves entries
 * between two lists in memory, and on exit writes the chosen ones to a named table in the
 * session's work area. That table is the link between the two halves: the condition functions look
 * it up by name, and a missing or empty one gives no condition. The store choice travels
 * differently, as a caption in a string the caller owns, which the registered module loads from
 * and saves to a session variable.
 */
#include "printing/print_filters.h"

#include <algorithm>
#include <utility>

#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"

namespace quorvane::printing {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Pads the SKU in the list line so that descriptions line up: "ABC" gets 15 blanks, then two more,
// and its description starts at character 21.
constexpr size_t kSkuWidth = 18;

const PickerTexts kSkuTexts{
    .heading = "Select Skus For Filter",
    .availableCaption = "List of SKUs Available:",
    .chosenCaption = "List of SKUs Selected:",
    .useTip = "Add sku to selected list",
    .dontUseTip = "Remove sku from selected list",
    .removeAllTip = "Remove all skus from selected list",
    .exitTip = "Exit sku selection screen",
    .closeBox = false,
};

const PickerTexts kStateTexts{
    .heading = "Select States For Filter",
    .availableCaption = "List of States Available:",
    .chosenCaption = "List of States Selected:",
    .useTip = "Add to selected list",
    .dontUseTip = "Remove from selected list",
    .removeAllTip = "Remove alll from selected list",
    .exitTip = "Exit selection screen",
    .closeBox = false,
};

const PickerTexts kShipMethodTexts{
    .heading = "Select Shipping Methods For Filter",
    .availableCaption = "List of Shipping Methods Available:",
    .chosenCaption = "List of Shipping Methods Selected:",
    .useTip = "Add to selected list",
    .dontUseTip = "Remove from selected list",
    .removeAllTip = "Remove all from selected list",
    .exitTip = "Exit selection screen",
    .closeBox = true,
};

bool byKey(const PickerEntry& a, const PickerEntry& b) {
    return a.key < b.key;
}

/// The rows of a query over one stored table, run on that table's connection.
template <typename Each>
void eachRow(const Table& table, const std::string& sql, const std::vector<Value>& params,
             Each&& each) {
    std::unique_ptr<platform::Statement> statement = table.database().connection().prepare(sql);
    statement->bindAll(params);
    // The callback gets the statement itself, standing on the current row, so it must copy out
    // what it keeps before the next step.
    while (statement->step()) {
        each(*statement);
    }
}

}  // namespace

// --- the shared picker ------------------------------------------------------------------

FilterPicker::FilterPicker(core::Session& session, const char* resultTable, PickerTexts texts)
    : m_session(session), m_resultTable(resultTable), m_texts(texts) {}

FilterPicker::~FilterPicker() = default;

std::shared_ptr<const platform::TableSchema> FilterPicker::layout() const {
    return m_session.store().registry().layout(m_resultTable);
}

// Must follow construction, because source() is virtual and the base constructor could not reach
// the picker's own version. It also creates the work tables that exit() writes to. A second call
// starts over with new tables and an empty chosen list.
void FilterPicker::open() {
    platform::Store& store = m_session.store();
    m_allitems = platform::WorkTable::create(store.work(), layout(), "allitems");
    m_useditem = platform::WorkTable::create(store.work(), layout(), "useditem");
    m_available = source();
    m_chosen.clear();
    m_allitems->appendAll(rowsOf(m_available, *m_allitems));
    m_availableCurrent = m_available.empty() ? -1 : 0;
    m_chosenCurrent = -1;
}

std::vector<Record> FilterPicker::rowsOf(const std::vector<PickerEntry>& entries,
                                         const Table& table) const {
    std::vector<Record> rows;
    rows.reserve(entries.size());
    const auto& fields = table.schema().fields();
    for (const PickerEntry& entry : entries) {
        Record row(table.schema());
        // Fields pair up by position, not by name, so a source must give its values in the
        // layout's field order. The shorter side ends the loop, and the record's remaining fields
        // are not set here.
        for (size_t i = 0; i < fields.size() && i < entry.fields.size(); ++i) {
            row.set(fields[i].name, entry.fields[i]);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> FilterPicker::availableLines() const {
    std::vector<std::string> lines;
    for (const PickerEntry& entry : m_available) {
        lines.push_back(entry.line);
    }
    return lines;
}

std::vector<std::string> FilterPicker::chosenLines() const {
    std::vector<std::string> lines;
    for (const PickerEntry& entry : m_chosen) {
        lines.push_back(entry.line);
    }
    return lines;
}

void FilterPicker::setAvailableCurrent(int index) {
    if (index >= -1 && index < static_cast<int>(m_available.size())) {
        m_availableCurrent = index;
    }
}

void FilterPicker::setChosenCurrent(int index) {
    if (index >= -1 && index < static_cast<int>(m_chosen.size())) {
        m_chosenCurrent = index;
    }
}

// The list must already be in key order for the binary search; among equal keys the newcomer goes
// last. std::move here is only a cast, so the entry still has its key while upper_bound compares,
// whichever argument is evaluated first.
void FilterPicker::moveInto(std::vector<PickerEntry>& list, PickerEntry entry) {
    list.insert(std::upper_bound(list.begin(), list.end(), entry, byKey), std::move(entry));
}

void FilterPicker::use() {
    if (m_availableCurrent < 0 || m_availableCurrent >= static_cast<int>(m_available.size())) {
        return;
    }
    const auto at = m_available.begin() + m_availableCurrent;
    // The entry is moved out before erase destroys its slot, and its key is copied because
    // moveInto takes the entry away.
    PickerEntry entry = std::move(*at);
    m_available.erase(at);
    const std::string key = entry.key;
    moveInto(m_chosen, std::move(entry));
    const int left = static_cast<int>(m_available.size());
    // The cursor keeps its index, which now holds the following entry, or steps back at the end:
    // taking index 2 of three leaves two, and min(2, 1) makes 1 current.
    m_availableCurrent = left == 0 ? -1 : std::min(m_availableCurrent, left - 1);
    const auto placed = std::find_if(m_chosen.begin(), m_chosen.end(),
                                     [&key](const PickerEntry& e) { return e.key == key; });
    m_chosenCurrent = static_cast<int>(placed - m_chosen.begin());
}

void FilterPicker::dontUse() {
    if (m_chosenCurrent < 0 || m_chosenCurrent >= static_cast<int>(m_chosen.size())) {
        return;
    }
    const auto at = m_chosen.begin() + m_chosenCurrent;
    PickerEntry entry = std::move(*at);
    m_chosen.erase(at);
    moveInto(m_available, std::move(entry));
    const int left = static_cast<int>(m_chosen.size());
    m_chosenCurrent = left == 0 ? -1 : std::min(m_chosenCurrent, left - 1);
    // The available list holds at least the entry just returned, so index 0 exists.
    if (m_availableCurrent < 0) {
        m_availableCurrent = 0;
    }
}

// Entries go back one at a time to keep the available list in key order. The loop leaves
// moved-from entries behind in m_chosen, so clear() has to follow it.
void FilterPicker::removeAll() {
    for (PickerEntry& entry : m_chosen) {
        moveInto(m_available, std::move(entry));
    }
    m_chosen.clear();
    m_chosenCurrent = -1;
    m_availableCurrent = m_available.empty() ? -1 : std::max(m_availableCurrent, 0);
}

// The rows are built once and written twice, to useditem and to the new result, which share a
// layout. The earlier result is closed before a table of the same name is added, so a new exit
// replaces the selection instead of extending it. An empty choice leaves an open table with no
// rows, which activeFilterTable reads as no filter.
void FilterPicker::exit() {
    guarded([this] {
        std::vector<Record> rows = rowsOf(m_chosen, *m_useditem);
        m_useditem->appendAll(rows);
        m_session.closeArea(m_resultTable);
        Table& result = m_session.addArea(
            platform::WorkTable::create(m_session.store().work(), layout(), m_resultTable));
        result.appendAll(rows);
        const std::vector<std::string> tags = result.tagNames();
        if (!tags.empty()) {
            (void)result.setOrder(tags.front());
        }
        result.goTop();
        m_allitems.reset();
        m_useditem.reset();
        close();
    });
}

// An earlier result table stays in the session as it was, so a previous selection remains in
// force.
void FilterPicker::closeBox() {
    close();
}

void FilterPicker::help(std::string_view module) {
    guarded([this, module] { (void)m_session.modules.run(m_session, module); });
}

// --- the three pickers ------------------------------------------------------------------

SelectSkusForFilter::SelectSkusForFilter(core::Session& session)
    : FilterPicker(session, kSkuFilterTable, kSkuTexts) {}

// If skumast does not open, the picker comes up with an empty list. The outer rtrim removes the
// padding when a SKU has no description.
std::vector<PickerEntry> SelectSkusForFilter::source() {
    std::vector<PickerEntry> entries;
    std::unique_ptr<Table> skumast = core::openDataSetApart(session(), "skumast", "_skufilter");
    if (!skumast) {
        return entries;
    }
    const std::string sql = "SELECT " + core::columnOf(*skumast, "m", "sku") + ", " +
                            core::columnOf(*skumast, "m", "defaultdsc") + " FROM " +
                            core::sqlSource(*skumast) + " m WHERE " +
                            core::columnOf(*skumast, "m", "sku") + " <> ? ORDER BY " +
                            core::columnOf(*skumast, "m", "sku");
    eachRow(*skumast, sql, {Value("")}, [&](platform::Statement& row) {
        const std::string sku = platform::rtrim(row.columnText(0));
        const std::string dsc = platform::rtrim(row.columnText(1));
        entries.push_back(PickerEntry{
            .fields = {Value(sku), Value(dsc)},
            .key = sku,
            .line = platform::rtrim(platform::padRight(sku, kSkuWidth) + "  " + dsc),
        });
    });
    return entries;
}

SelectStatesForFilter::SelectStatesForFilter(core::Session& session)
    : FilterPicker(session, kStateFilterTable, kStateTexts) {}

std::vector<PickerEntry> SelectStatesForFilter::source() {
    std::vector<PickerEntry> entries;
    std::unique_ptr<Table> zipcodes =
        core::openApart(session(), session().dataSet.originaldir, "zipcodes", "zipcodes_states");
    if (!zipcodes) {
        return entries;
    }
    const std::string state = core::columnOf(*zipcodes, "z", "state");
    const std::string sql = "SELECT DISTINCT " + state + " FROM " + core::sqlSource(*zipcodes) +
                            " z WHERE " + state + " <> ? ORDER BY " + state;
    eachRow(*zipcodes, sql, {Value("")}, [&](platform::Statement& row) {
        const std::string text = platform::rtrim(row.columnText(0));
        // The query leaves out empty states; a value made up of blanks may still arrive and is
        // dropped here.
        if (platform::alltrim(text).empty()) {
            return;
        }
        entries.push_back(PickerEntry{.fields = {Value(text)}, .key = text, .line = text});
    });
    return entries;
}

SelectShipmethsForFilter::SelectShipmethsForFilter(core::Session& session)
    : FilterPicker(session, kShipMethodFilterTable, kShipMethodTexts) {}

// The list shows and sorts by name, but the number goes into the result as well, because
// shipMethodCondition matches orders on smnum. Rows numbered 0 or without a name are left out.
std::vector<PickerEntry> SelectShipmethsForFilter::source() {
    std::vector<PickerEntry> entries;
    std::unique_ptr<Table> shipmeth = core::openDataSetApart(session(), "shipmeth", "_smfilter");
    if (!shipmeth) {
        return entries;
    }
    const std::string name = core::columnOf(*shipmeth, "s", "smname");
    const std::string number = core::columnOf(*shipmeth, "s", "smnum");
    const std::string sql = "SELECT " + name + ", " + number + " FROM " +
                            core::sqlSource(*shipmeth) + " s WHERE " + name + " <> ? AND " +
                            number + " <> ? ORDER BY " + name + ", " + number;
    eachRow(*shipmeth, sql, {Value(""), Value(int64_t{0})}, [&](platform::Statement& row) {
        const std::string smname = platform::rtrim(row.columnText(0));
        if (platform::alltrim(smname).empty()) {
            return;
        }
        entries.push_back(PickerEntry{
            .fields = {Value(smname), Value(row.columnInt(1))},
            .key = smname,
            .line = smname,
        });
    });
    return entries;
}

// --- the filters screen -----------------------------------------------------------------

BatchPrintFilters::BatchPrintFilters(core::Session& session, std::string& store20Choice)
    : m_session(session), m_store20Choice(store20Choice) {}

bool BatchPrintFilters::storeOptionsShown() const {
    return m_session.startup.versioncode == 33;
}

// Writes through the reference into the caller's string at once, so leaving the screen has nothing
// to confirm or cancel, and that string must outlive the screen.
void BatchPrintFilters::setStoreChoice(std::string_view caption) {
    if (!storeOptionsShown()) {
        return;
    }
    for (const char* option : {kStore20OnlyChoice, kExcludeStore20Choice, kNoStoreChoice}) {
        if (caption == option) {
            m_store20Choice = option;
        }
    }
}

namespace {

// The picker lives only for this call; what remains is the result table that its exit() put in the
// session's work area. open() comes before show() so that the lists are filled when the screen
// appears.
template <typename Picker>
void runPicker(core::Session& session) {
    Picker picker(session);
    picker.open();
    session.screens().show(picker);
    picker.rethrowPending();
}

}  // namespace

void BatchPrintFilters::skus() {
    guarded([this] { runPicker<SelectSkusForFilter>(m_session); });
}

void BatchPrintFilters::states() {
    guarded([this] { runPicker<SelectStatesForFilter>(m_session); });
}

void BatchPrintFilters::shippingMethods() {
    guarded([this] { runPicker<SelectShipmethsForFilter>(m_session); });
}

void batch_print_filters(core::Session& session, std::string& store20Choice) {
    BatchPrintFilters screen(session, store20Choice);
    session.screens().show(screen);
    screen.rethrowPending();
}

// --- the filters' conditions --------------------------------------------------------------

Table* activeFilterTable(core::Session& session, std::string_view filterTable) {
    Table* table = session.area(filterTable);
    return table != nullptr && table->recordCount() > 0 ? table : nullptr;
}

// Needs no bound values, as the numbers are read from the filter table inside the statement: with
// 3 and 7 chosen, an order passes when its shipvia is 3 or 7.
FilterCondition shipMethodCondition(core::Session& session, const Table& orders,
                                    std::string_view alias) {
    Table* chosen = activeFilterTable(session, kShipMethodFilterTable);
    if (chosen == nullptr) {
        return {};
    }
    return {core::columnOf(orders, alias, "shipvia") + " IN (SELECT " +
                core::columnOf(*chosen, "fsm", "smnum") + " FROM " + core::sqlSource(*chosen) +
                " fsm)",
            {}};
}

FilterCondition storeCondition(core::Session& session, const Table& orders, std::string_view alias,
                               std::string_view store20Choice) {
    const bool only = store20Choice == kStore20OnlyChoice;
    if (session.startup.versioncode != 33 || (!only && store20Choice != kExcludeStore20Choice)) {
        return {};
    }
    // The source numbers the choice keeps, found once: the sources named "STORE 20" (with
    // any blanks around the name), or all the others.
    std::vector<Value> kept;
    // If source cannot be opened, kept stays empty and the condition returned lets no order
    // through.
    if (std::unique_ptr<Table> source = core::openDataSetApart(session, "source", "_store20")) {
        const std::string sql = "SELECT " + core::columnOf(*source, "s", "src_num") + ", " +
                                core::columnOf(*source, "s", "src_name") + " FROM " +
                                core::sqlSource(*source) + " s";
        eachRow(*source, sql, {}, [&](platform::Statement& row) {
            const bool store20 = platform::alltrim(row.columnText(1)) == kStore20SourceName;
            // One test serves both choices. With sources 1 "WEB" and 4 " STORE 20 ", only = true
            // keeps 4 and only = false keeps 1. The comparison is case-sensitive.
            if (store20 == only) {
                kept.emplace_back(row.columnInt(0));
            }
        });
    }
    // No source qualifies, so no order may either. An empty IN list is not standard SQL, and an
    // empty condition would mean no filter at all.
    if (kept.empty()) {
        return {"1 = 0", {}};
    }
    // One mark for each kept number: three numbers give "?, ?, ?". Marks and values must stay
    // equal in number.
    std::string marks;
    for (size_t i = 0; i < kept.size(); ++i) {
        marks += i == 0 ? "?" : ", ?";
    }
    return {core::columnOf(orders, alias, "odr_source") + " IN (" + marks + ")", std::move(kept)};
}

// EXISTS lets an order through once, however many of its lines match. The path runs from the
// order's lines by item to skus, and from there by sku to the chosen table. The caller's alias
// must differ from fi, fs and fk, or the link to the outer order would bind to an inner table.
FilterCondition skuCondition(core::Session& session, const Table& orders, std::string_view alias) {
    Table* chosen = activeFilterTable(session, kSkuFilterTable);
    if (chosen == nullptr) {
        return {};
    }
    Table& items = core::storedTable(session, "items");
    Table& skus = core::storedTable(session, "skus");
    const auto i = [&items](std::string_view f) { return core::columnOf(items, "fi", f); };
    const auto s = [&skus](std::string_view f) { return core::columnOf(skus, "fs", f); };
    return {"EXISTS (SELECT 1 FROM " + core::sqlSource(items) + " fi JOIN " +
                core::sqlSource(skus) + " fs ON " + s("item") + " = " + i("item") + " JOIN " +
                core::sqlSource(*chosen) + " fk ON " + core::columnOf(*chosen, "fk", "sku") +
                " = " + s("sku") + " WHERE " + i("ordernum") + " = " +
                core::columnOf(orders, alias, "ordernum") + " AND " + i("it_status") +
                " IN (?, ?))",
            {Value(""), Value("A")}};
}

// A shiptocust of 0 selects the buyer: custnum 12 with shiptocust 0 tests customer 12, with
// shiptocust 40 it tests customer 40. The bound 0 fills the one mark. The caller's alias must not
// be fc or fst.
FilterCondition stateCondition(core::Session& session, const Table& orders,
                               std::string_view alias) {
    Table* chosen = activeFilterTable(session, kStateFilterTable);
    if (chosen == nullptr) {
        return {};
    }
    Table& cust = core::storedTable(session, "cust");
    const auto o = [&orders, alias](std::string_view f) {
        return core::columnOf(orders, alias, f);
    };
    return {"EXISTS (SELECT 1 FROM " + core::sqlSource(cust) + " fc JOIN " +
                core::sqlSource(*chosen) + " fst ON " + core::columnOf(*chosen, "fst", "state") +
                " = " + core::columnOf(cust, "fc", "state") + " WHERE " +
                core::columnOf(cust, "fc", "custnum") + " = CASE WHEN " + o("shiptocust") +
                " = ? THEN " + o("custnum") + " ELSE " + o("shiptocust") + " END)",
            {Value(int64_t{0})}};
}

// The ship method, SKU and state conditions name these tables in their SQL, so drop them only
// after the query has run.
void dropPrintFilterTables(core::Session& session) {
    for (const char* table : {kSkuFilterTable, kStateFilterTable, kShipMethodFilterTable}) {
        session.closeArea(table);
    }
}

// --- the modules --------------------------------------------------------------------------

void registerPrintFilterModules(core::Modules& modules) {
    modules.add("batch_print_filters",
                [](core::Session& session, const std::vector<Value>& arguments) {
                    // The starting choice is the first argument if it is text, else the session
                    // variable if that is text, else "No Choice". An argument of another type
                    // falls through to the variable.
                    std::string choice = kNoStoreChoice;
                    if (!arguments.empty() && arguments.front().isText()) {
                        choice = arguments.front().text();
                    } else if (const Value* kept = session.memvar("vc_store20_radio_btn");
                               kept != nullptr && kept->isText()) {
                        choice = kept->text();
                    }
                    batch_print_filters(session, choice);
                    // The screen changed choice in place; storing it makes it the start of the
                    // next opening without an argument. An exception from the screen skips this
                    // line and keeps the old value.
                    session.setMemvar("vc_store20_radio_btn", Value(choice));
                });
    modules.add("select_skus_for_filter", [](core::Session& session, const std::vector<Value>&) {
        runPicker<SelectSkusForFilter>(session);
    });
    modules.add("select_states_for_filter", [](core::Session& session, const std::vector<Value>&) {
        runPicker<SelectStatesForFilter>(session);
    });
    modules.add("select_shipmeths_for_filter",
                [](core::Session& session, const std::vector<Value>&) {
                    runPicker<SelectShipmethsForFilter>(session);
                });
}

}  // namespace quorvane::printing
