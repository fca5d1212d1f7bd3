/*
 * Turns an item filter and a vendor filter into a work table of stock records due for reordering
 * and hands it to the purchasing screen. The screen object keeps the filters as typed; processing
 * normalises the vendor text, builds the table with one query, adds the display lines and opens
 * the next screen only when rows came back. The table is an area of the session, found by its name
 * rather than passed along, and is closed again when the run ends.
 */
#include "inventory/reorder_criteria.h"

#include <limits>
#include <vector>

#include "inventory/item_tables.h"
#include "inventory/sku_lookup.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using core::Session;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// A whole-number field right-aligned in `width` positions; asterisks when it does not fit,
/// so that a figure never shifts the columns after it.
std::string figure(const Record& row, std::string_view field, size_t width) {
    // A field the row does not have counts as 0.
    const int64_t value = row.has(field) ? platform::integerOf(row.get(field)) : 0;
    const std::string text = std::to_string(value);
    // Tested before the padding below, whose unsigned subtraction would wrap for a longer text. A
    // minus sign takes a position too: -12 in a width of 8 gets five blanks.
    if (text.size() > width) {
        return std::string(width, '*');
    }
    return std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string reorderItemLine(const Record& row) {
    std::string line = platform::padRight(textField(row, "sku"), 18);
    line += " " + platform::padRight(textField(row, "defaultdsc"), 25);
    line += " " + figure(row, "onhand", 8);
    line += " " + figure(row, "onorder", 8);
    line += " " + figure(row, "reordlevel", 10);
    line += " " + figure(row, "reorderqty", 10);
    line += " " + figure(row, "vendornum", 8);
    // Each separator stands before its piece, so 93 characters are filled by now and these three
    // blanks make 96.
    line += "   ";
    return line;
}

int64_t buildReorderItems(Session& session, const ReorderFilter& filter) {
    platform::Store& store = session.store();
    const std::shared_ptr<const platform::TableSchema> layout =
        store.registry().layout(std::string(kReorderItems));
    const std::string selected = session.selected();
    session.closeArea(kReorderItems);
    Table* stock = stockRecords(session);
    if (stock == nullptr) {
        // Without stock records there is still an open, empty table, so the caller can count and
        // close it as usual.
        Table& empty = session.addArea(
            platform::WorkTable::create(store.work(), layout, std::string(kReorderItems)));
        session.select(selected);
        return empty.count();
    }
    const platform::Dialect& dialect = stock->database().connection().dialect();
    // The fields taken from the stock record carry its names; the rest start at their
    // defaults and are set row by row below.
    std::string columns;
    // One expression per field, in the layout's own order, so that the query's columns line up
    // with the work table's fields.
    for (const platform::FieldDef& field : layout->fields()) {
        columns += columns.empty() ? "" : ", ";
        const bool own = field.name == "taxable" || field.name == "itemline" ||
                         field.name == "selected" || field.name == "processed";
        columns += own ? dialect.defaultLiteral(field) : "m." + field.column();
    }
    std::vector<Value> params;
    // With a reorder level of 5, a SKU with 3 on hand and 2 on order is listed; with 4 on hand and
    // 2 on order it is not.
    std::string where =
        " WHERE m.reorderqty > 0 AND m.vendornum <> 0 AND m.onhand + m.onorder <= m.reordlevel"
        " AND m.active = ?";
    // Values are matched to the question marks by position, so each is added in the same order as
    // its condition.
    params.emplace_back(true);
    const std::string item = platform::alltrim(filter.item);
    if (!item.empty()) {
        where += " AND m.sku = ?";
        params.emplace_back(item);
    }
    if (filter.vendor != 0) {
        where += " AND m.vendornum = ?";
        params.emplace_back(filter.vendor);
    }
    // The record number settles the order of rows that share a SKU.
    Table& list = session.addArea(platform::WorkTable::fromQuery(
        store.work(), layout,
        "SELECT " + columns + " FROM " + stock->database().qualified(stock->physicalName()) + " m" +
            where + " ORDER BY m.sku, m._recno",
        params, std::string(kReorderItems)));
    session.select(selected);
    // The display line is made from the finished row, so it takes a second pass after the query.
    for (list.goTop(); !list.eof(); list.skip()) {
        list.replace("itemline", Value(reorderItemLine(list.record())));
        list.replace("selected", Value(std::string("Yes")));
    }
    // The loop leaves the table past its last row; the next reader starts at the first.
    list.goTop();
    return list.count();
}

void closeReorderItems(Session& session) {
    session.closeArea(kReorderItems);
}

std::optional<int64_t> typedVendorNumber(std::string_view text) {
    const std::string trimmed = platform::alltrim(text);
    if (trimmed.empty()) {
        return std::nullopt;
    }
    size_t at = 0;
    bool negative = false;
    if (trimmed[at] == '-' || trimmed[at] == '+') {
        negative = trimmed[at] == '-';
        ++at;
    }
    int64_t value = 0;
    // "-12a" stops at the letter and gives -12; "abc" stops at once and gives 0.
    for (; at < trimmed.size() && trimmed[at] >= '0' && trimmed[at] <= '9'; ++at) {
        const int digit = trimmed[at] - '0';
        // Checked before multiplying, because signed overflow is undefined. The value never passes
        // the maximum, so negating it below cannot overflow either.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) {
            // Far past any vendor number: stays where it stopped growing, matching nothing.
            break;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

void ReorderCriteria::setItem(std::string_view text) {
    m_item = platform::upper(platform::cutToWidth(text, kReorderItemWidth));
}

void ReorderCriteria::itemButton() {
    guarded([&] {
        const std::string chosen = lookupChoice(m_session, "skulkup");
        if (!chosen.empty()) {
            setItem(chosen);
        }
        // Set with or without a choice, so the cursor returns to the item field either way.
        m_focus = Focus::Item;
    });
}

void ReorderCriteria::setVendorText(std::string_view text) {
    m_vendorText = platform::cutToWidth(text, kReorderVendorWidth);
}

void ReorderCriteria::leaveVendor() {
    const std::optional<int64_t> value = typedVendorNumber(m_vendorText);
    // Text without digits becomes "0", which selects like an empty field: all vendors.
    m_vendorText = value ? std::to_string(*value) : std::string();
}

int64_t ReorderCriteria::vendor() const {
    return typedVendorNumber(m_vendorText).value_or(0);
}

void ReorderCriteria::vendorButton() {
    guarded([&] {
        const std::string chosen = lookupChoice(m_session, "Vendor_Lookup");
        if (!chosen.empty()) {
            // A choice takes the same path as typing, cut to the width and then reduced to its
            // number.
            setVendorText(chosen);
            leaveVendor();
        }
        m_focus = Focus::Vendor;
    });
}

void ReorderCriteria::runreport() {
    guarded([&] {
        // Process can run while the vendor field is still being edited; this makes the field show
        // the number that is filtered by.
        leaveVendor();
        int64_t rows = 0;
        {
            // The inner block ends the wait notice before the next screen or the message appears.
            platform::WaitNotice notice(m_session.ui(), std::string(kReorderWaitText));
            rows = buildReorderItems(m_session, ReorderFilter{m_item, vendor()});
        }
        // The table is closed however the purchasing screen ends.
        struct CloseAfter {
            Session& session;
            ~CloseAfter() { closeReorderItems(session); }
        } closeAfter{m_session};
        if (rows > 0) {
            (void)m_session.modules.run(m_session, "reorder_selection");
        } else {
            m_session.ui().message(std::string(kNoMatchingItemsText));
        }
    });
}

void ReorderCriteria::exitScreen() {
    close();
}

ReorderCriteria::Focus ReorderCriteria::takeFocus() {
    const Focus focus = m_focus;
    // Cleared on reading, so one command moves the cursor once.
    m_focus = Focus::Stay;
    return focus;
}

void registerReorderModules(core::Modules& modules) {
    modules.add("reorder_criteria", [](Session& session, const std::vector<Value>&) {
        ReorderCriteria screen(session);
        session.screens().show(screen);
    });
}

}  // namespace quorvane::inventory
