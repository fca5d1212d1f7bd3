/*
 * Runs three dialogs that gather filter values: a card number, a list of source keys and a set of
 * items. Each starts from session state or a table, keeps its edits in members and hands the
 * result back through a memvar: `srchcardnum`, `advlist` or `itemlist`. The item picker also
 * leaves its choice in a work area. It moves items between two lists kept in sku order, and its
 * positions count the lines shown, not the elements stored.
 */
#include "customers/filter_dialogs.h"

#include <algorithm>

#include "core/table_open.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::customers {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr size_t kSkuWidth = 18;
constexpr const char* kResultTable = "temp_select_items_for_filter";

// A missing or non-text memvar reads as empty text, so the dialogs open without one having been
// set.
std::string memText(core::Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value != nullptr && value->isText() ? value->text() : std::string();
}

bool bySku(const PickedItem& a, const PickedItem& b) {
    return a.sku < b.sku;
}

// An item goes after those with an equal sku. The list must already be sorted by bySku for the
// binary search to hold. std::move only makes a reference here, so the search still sees the whole
// item.
void insertSorted(std::vector<PickedItem>& list, PickedItem item) {
    list.insert(std::upper_bound(list.begin(), list.end(), item, bySku), std::move(item));
}

}  // namespace

// --- addccsch ----------------------------------------------------------------------------

AddCcSearch::AddCcSearch(core::Session& session)
    : m_session(session), m_number(memText(session, "srchcardnum")) {}

void AddCcSearch::setNumber(std::string_view text) {
    m_number = platform::upper(text);
}

void AddCcSearch::save() {
    m_session.setMemvar("srchcardnum", Value(m_number), true);
    m_answered = true;
    close();
}

// A No keeps the dialog open with the number intact. A Yes empties both the member and the memvar,
// and sets m_answered so that the module does not save afterwards.
void AddCcSearch::cancel() {
    guarded([this] {
        if (!m_session.ui().yesno(kAddccschCancelQuestion, true)) {
            return;
        }
        m_number.clear();
        m_session.setMemvar("srchcardnum", Value(std::string()), true);
        m_answered = true;
        close();
    });
}

// --- seladv ------------------------------------------------------------------------------

SelectSourceKeys::SelectSourceKeys(core::Session& session)
    : m_session(session), m_original(memText(session, "advlist")), m_list(m_original) {}

// Changes only m_list; the memvar `advlist` is written by save or cancel.
void SelectSourceKeys::addKey() {
    guarded([this] {
        // Emptied first so that a key left by an earlier lookup cannot be added when this one sets
        // none.
        m_session.setMemvar("itemvalue", Value(std::string()));
        if (!m_session.modules.run(m_session, "advtlkup")) {
            return;
        }
        const std::string key = platform::alltrim(memText(m_session, "itemvalue"));
        if (!key.empty()) {
            // Keys are separated by one blank: "AB" and a picked "CD" give "AB CD".
            m_list = platform::alltrim(m_list) + " " + key;
        }
    });
}

void SelectSourceKeys::save() {
    m_session.setMemvar("advlist", Value(m_list));
    close();
}

// Writes back the text read when the dialog was constructed, dropping the keys added since.
void SelectSourceKeys::cancel() {
    m_list = m_original;
    m_session.setMemvar("advlist", Value(m_original));
    close();
}

// --- select_items_for_filter -------------------------------------------------------------

std::string PickedItem::line() const {
    // The sku is padded to 18 characters and followed by two blanks, so after a sku that fits the
    // description starts at column 21. Without a description the trailing blanks are dropped.
    return platform::rtrim(platform::padRight(sku, kSkuWidth) + "  " + defaultdsc);
}

SelectItemsForFilter::SelectItemsForFilter(core::Session& session) : m_session(session) {}

SelectItemsForFilter::~SelectItemsForFilter() = default;

// Must run before the picker is shown or exit() is called, as it creates the work tables and fills
// the available list. If `skus` cannot be opened, both lists stay empty.
void SelectItemsForFilter::open() {
    platform::Store& store = m_session.store();
    m_allitems =
        platform::WorkTable::create(store.work(), store.registry().layout("allitems"), "allitems");
    m_useditem =
        platform::WorkTable::create(store.work(), store.registry().layout("useditem"), "useditem");
    m_available.clear();
    m_selected.clear();
    if (std::unique_ptr<Table> skus =
            core::openDataSetApart(m_session, "skus", "_itemfilter", "item")) {
        std::vector<Record> rows;
        for (skus->goTop(); !skus->eof(); skus->skip()) {
            PickedItem item{platform::alltrim(skus->get("item").text()),
                            platform::rtrim(skus->get("descrip").text())};
            // Rows with a blank item code are left out of both the work table and the list.
            if (item.sku.empty()) {
                continue;
            }
            Record row(m_allitems->schema());
            row.set("sku", Value(item.sku));
            row.set("defaultdsc", Value(item.defaultdsc));
            row.set("l_filter", Value(false));
            row.set("descline", Value(item.line()));
            rows.push_back(std::move(row));
            m_available.push_back(std::move(item));
        }
        m_allitems->appendAll(rows);
    }
    // insertSorted relies on this order. The sort is stable, so items with the same sku keep the
    // order in which they were read.
    std::stable_sort(m_available.begin(), m_available.end(), bySku);
    m_availableCurrent = m_available.empty() ? -1 : 0;
    m_selectedCurrent = -1;
}

// Maps a position on screen to an index in m_available. With three items and the second hidden it
// returns 0 and 2, so position 1 means element 2.
std::vector<size_t> SelectItemsForFilter::visibleAvailable() const {
    std::vector<size_t> shown;
    for (size_t i = 0; i < m_available.size(); ++i) {
        if (!m_available[i].hidden) {
            shown.push_back(i);
        }
    }
    return shown;
}

std::vector<std::string> SelectItemsForFilter::availableLines() const {
    std::vector<std::string> lines;
    for (size_t i : visibleAvailable()) {
        lines.push_back(m_available[i].line());
    }
    return lines;
}

std::vector<std::string> SelectItemsForFilter::selectedLines() const {
    std::vector<std::string> lines;
    for (const PickedItem& item : m_selected) {
        lines.push_back(item.line());
    }
    return lines;
}

void SelectItemsForFilter::setAvailableCurrent(int index) {
    // The limit is the number of visible lines, not the size of m_available; -1 stands for no
    // current line, and other values out of range are ignored.
    if (index >= -1 && index < static_cast<int>(visibleAvailable().size())) {
        m_availableCurrent = index;
    }
}

void SelectItemsForFilter::setSelectedCurrent(int index) {
    if (index >= -1 && index < static_cast<int>(m_selected.size())) {
        m_selectedCurrent = index;
    }
}

bool SelectItemsForFilter::useEnabled() const {
    // True also when both lists are empty; use() makes its own check of the position and then does
    // nothing.
    return m_selected.empty() || !visibleAvailable().empty();
}

bool SelectItemsForFilter::dontUseEnabled() const {
    return !m_selected.empty();
}

void SelectItemsForFilter::use() {
    const std::vector<size_t> shown = visibleAvailable();
    if (m_availableCurrent < 0 || m_availableCurrent >= static_cast<int>(shown.size())) {
        return;
    }
    const size_t at = shown[static_cast<size_t>(m_availableCurrent)];
    PickedItem item = m_available[at];
    item.hidden = false;
    m_available.erase(m_available.begin() + static_cast<std::ptrdiff_t>(at));
    insertSorted(m_selected, std::move(item));
    // `shown` was taken before the erase, hence the minus one. The position stays put and so lands
    // on the next item, or steps back from the end: with three lines and position 2, two are left
    // and it becomes 1.
    const int left = static_cast<int>(shown.size()) - 1;
    m_availableCurrent = left == 0 ? -1 : std::min(m_availableCurrent, left - 1);
    if (m_selectedCurrent < 0) {
        m_selectedCurrent = 0;
    }
}

void SelectItemsForFilter::addAvailable(PickedItem item) {
    // A returned item is visible even if it does not match the current filters, until applyFilters
    // runs again.
    item.hidden = false;
    insertSorted(m_available, std::move(item));
    if (m_availableCurrent < 0) {
        m_availableCurrent = 0;
    }
}

void SelectItemsForFilter::dontUse() {
    if (m_selectedCurrent < 0 || m_selectedCurrent >= static_cast<int>(m_selected.size())) {
        return;
    }
    PickedItem item = m_selected[static_cast<size_t>(m_selectedCurrent)];
    m_selected.erase(m_selected.begin() + m_selectedCurrent);
    addAvailable(std::move(item));
    // The last remaining line becomes current, or -1 when the list is now empty.
    m_selectedCurrent = static_cast<int>(m_selected.size()) - 1;
}

void SelectItemsForFilter::removeAll() {
    for (PickedItem& item : m_selected) {
        addAvailable(std::move(item));
    }
    // The elements were moved from in the loop, so they are dropped together afterwards; erasing
    // inside it would upset the iteration.
    m_selected.clear();
    m_selectedCurrent = -1;
}

void SelectItemsForFilter::applyFilters() {
    const std::string item = platform::upper(platform::alltrim(m_itemFilter));
    const std::string description = platform::upper(platform::alltrim(m_descriptionFilter));
    for (PickedItem& row : m_available) {
        // The sku must begin with its filter, while the description may contain its own anywhere,
        // both regardless of case: "ab" passes sku "AB-100" but not "XAB". An empty filter passes
        // every row. Selected items are not touched.
        const bool passes = platform::upper(row.sku).starts_with(item) &&
                            platform::upper(row.defaultdsc).find(description) != std::string::npos;
        row.hidden = !passes;
    }
    m_availableCurrent = visibleAvailable().empty() ? -1 : 0;
}

void SelectItemsForFilter::clearFilters() {
    m_itemFilter.clear();
    m_descriptionFilter.clear();
    for (PickedItem& row : m_available) {
        row.hidden = false;
    }
    // Nothing is hidden any more, so the size of the whole list decides the position.
    m_availableCurrent = m_available.empty() ? -1 : 0;
    m_focusItemFilter = true;
}

void SelectItemsForFilter::exit() {
    // Publishes the selection: the rows go to the work area and the skus, separated by blanks, to
    // `itemlist`. With nothing selected, both end up empty.
    guarded([this] {
        std::vector<Record> rows;
        std::string itemlist;
        for (const PickedItem& item : m_selected) {
            Record row(m_useditem->schema());
            row.set("sku", Value(item.sku));
            row.set("defaultdsc", Value(item.defaultdsc));
            row.set("descline", Value(item.line()));
            rows.push_back(std::move(row));
            itemlist += (itemlist.empty() ? "" : " ") + item.sku;
        }
        m_useditem->appendAll(rows);
        platform::Store& store = m_session.store();
        // The result of an earlier run is closed first, so the new table replaces it under the
        // same alias.
        m_session.closeArea(kResultTable);
        Table& result = m_session.addArea(platform::WorkTable::create(
            store.work(), store.registry().layout(kResultTable), kResultTable));
        // These records were built on the `useditem` layout and go into the result table too, so a
        // change to either layout has to be checked against the other.
        result.appendAll(rows);
        (void)result.setOrder("sku");
        // Comes after setOrder so that the current row is the first by sku.
        result.goTop();
        m_session.setMemvar("itemlist", Value(itemlist));
        m_allitems.reset();
        m_useditem.reset();
        close();
    });
}

// --- the modules ---------------------------------------------------------------------------

void registerFilterDialogs(core::Modules& modules) {
    modules.add("addccsch", [](core::Session& session, const std::vector<Value>&) {
        AddCcSearch dialog(session);
        session.screens().show(dialog);
        if (!dialog.answered()) {
            dialog.save();  // the window's close box saves
        }
        dialog.rethrowPending();
    });
    modules.add("seladv", [](core::Session& session, const std::vector<Value>&) {
        SelectSourceKeys dialog(session);
        session.screens().show(dialog);
        // Both save and cancel close the dialog, so one still open here was left without either,
        // and its list is saved.
        if (!dialog.closed()) {
            dialog.save();
        }
        dialog.rethrowPending();
    });
    modules.add("select_items_for_filter", [](core::Session& session, const std::vector<Value>&) {
        SelectItemsForFilter picker(session);
        picker.open();
        session.screens().show(picker);
        picker.rethrowPending();
    });
}

}  // namespace quorvane::customers
