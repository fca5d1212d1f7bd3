/*
 * Fills the work tables behind the order screen from stored orders and their lines, and builds the
 * fixed-width text by which a line is listed. The loaders share one path: empty the work table,
 * gather matching rows from the live or an archive year's tables into a vector, sort them by
 * number, append them in one go and go to the top. The line functions further down work on
 * whichever row is current in the shared line table, so callers must position its cursor first.
 * They also use the session's shared SKU cursor, which loading lines moves. Removing a line
 * normally marks it and recomputes the totals, while deleteLine takes the row out of the table.
 */
#include "order_entry/order_lines.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "inventory/sku_work_tables.h"
#include "maintenance/archive_years.h"
#include "order_entry/order_numbers.h"
#include "order_entry/order_state.h"
#include "order_entry/order_totals.h"
#include "order_entry/stored_lookups.h"
#include "payments/payment_helpers.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::order_entry {

using platform::Decimal;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

// Used both to cut and pad a description and to leave its place blank, so the two forms of a list
// line keep the same columns.
constexpr int kDescWidth = 29;

// A work table is zapped in one call; another kind of table is emptied row by row. That loop goes
// back to the top after each delete and ends only when no undeleted row turns up there.
void emptyTable(Table& table) {
    if (auto* work = dynamic_cast<platform::WorkTable*>(&table)) {
        work->zap();
        return;
    }
    for (table.goTop(); !table.eof(); table.goTop()) {
        table.deleteRecord();
    }
}

/// The rows of `table` whose key in its order equals `key`, in the order's sequence.
std::vector<Record> rowsOf(Table& table, int64_t key) {
    std::vector<Record> rows;
    for (bool on = table.seek(Value(key), SeekMode::Exact); on && !table.eof(); table.skip()) {
        // The name of the order doubles as a field name here, so the table must be opened on a tag
        // named after its key field, such as "ordernum" or "custnum". The first row with another
        // key ends the run, since equal keys stand together in that order.
        if (platform::integerOf(table.record().get(table.order())) != key) {
            break;
        }
        rows.push_back(table.record());
    }
    return rows;
}

// Sorts by an integer field; rows with equal numbers keep their sequence. The field's position is
// looked up once, in the first row, so all rows must share one layout. A field the layout lacks
// leaves the rows as they are.
void byNumber(std::vector<Record>& rows, std::string_view field) {
    if (rows.empty()) {
        return;
    }
    const int at = rows.front().schema().fieldIndex(field);
    if (at < 0) {
        return;
    }
    std::stable_sort(rows.begin(), rows.end(), [at](const Record& a, const Record& b) {
        return platform::integerOf(a.at(at)) < platform::integerOf(b.at(at));
    });
}

/// The archive year of an archived order: the `ordrhist` row of its order date's year;
/// nullopt for a live order or a year the list does not hold.
std::optional<maintenance::ArchiveYear> archiveYearOf(core::Session& session,
                                                      const OrderState& order) {
    if (!order.flag("archived")) {
        return std::nullopt;
    }
    const Value& date = order.get("odr_date");
    if (!date.isDate() || date.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<std::vector<maintenance::ArchiveYear>> years =
        maintenance::archiveYears(session);
    // A missing year list gives no message here; the caller then goes on with the live tables.
    if (!years) {
        return std::nullopt;
    }
    for (const maintenance::ArchiveYear& year : *years) {
        if (year.year == date.date().year()) {
            return year;
        }
    }
    return std::nullopt;
}

/// A table of the order's source: the archive year's when given and present, else the live
/// one of the data set; ordered on `tag`.
std::unique_ptr<Table> sourceTable(core::Session& session,
                                   const std::optional<maintenance::ArchiveYear>& year,
                                   std::string_view name, std::string_view tag) {
    if (year) {
        if (std::unique_ptr<Table> archived =
                maintenance::openArchiveTable(session, *year, name, tag)) {
            return archived;
        }
    }
    return core::openDataSetApart(session, name, "_lines", tag);
}

/// The description, drop-ship flag, vendor and price-edit flag of a line from its item's
/// one stock record, and its gift-certificate number from `giftcert`.
void describeLine(core::Session& session, Record& line) {
    // The look-up goes through the session's SKU cursor, so after a load that cursor no longer
    // stands where it did before.
    const std::string item = platform::rtrim(platform::textOf(line.get("item")));
    std::string desc;
    Table* sku =
        inventory::SetSKUCursorByItem(session, {Value(item)}) ? session.area("SKU") : nullptr;
    if (sku != nullptr && !sku->eof()) {
        const Record& stock = sku->record();
        desc = platform::rtrim(platform::textOf(stock.get("defaultdsc")));
        line.set("dropship", stock.get("dropship"));
        line.set("vendor_num", stock.get("vendornum"));
        // The price may be edited only when the user is a supervisor and the stock record allows
        // it as well.
        line.set("editprice", Value(session.login.g_is_supervisor &&
                                    platform::logicalOf(stock.get("editprice"))));
    } else {
        // With no stock record only the description is replaced; the drop-ship flag, vendor and
        // price-edit flag keep what the line already holds.
        desc = std::string(kSkuNotFoundText);
    }
    const Value number = payments::GetGCNum(session, platform::integerOf(line.get("itemnum")));
    // A text result marks the line as having a certificate entry, even when the text is blank:
    // number 123 adds " (#123)" to the description, a blank one adds " (BLANK)". Any other kind of
    // result leaves the number field and the description alone.
    if (number.isText()) {
        line.set("it_gcnum", number);
        const std::string digits = platform::alltrim(number.text());
        desc += digits.empty() ? std::string(" (BLANK)") : " (#" + digits + ")";
    }
    line.set("desc", Value(desc));
}

/// A stored line as a loaded row of `ItemTemp` or `LinkTemp`.
Record loadedLine(core::Session& session, const platform::TableSchema& layout,
                  const Record& stored) {
    // The shared fields are copied first because describeLine reads the item and line number from
    // the new row and then overwrites some of its fields. Sort order and item total are set by
    // hand, as their stored counterparts have other names.
    Record line(layout);
    copyShared(stored, line);
    line.set("sortorder", stored.get("itemnum"));
    line.set("itemtotal", stored.get("it_total"));
    describeLine(session, line);
    line.set("descline", Value(descLineText(line, true)));
    return line;
}

bool isNumber(const Value& value) {
    return value.isNumeric();
}

// Both answers are three characters wide, so the columns after them stay in line.
std::string yesNo(bool on) {
    return on ? "Yes" : "No ";
}

}  // namespace

// Formats a number into a picture of 9s, filling the integer places from the right and keeping the
// picture's length. For example, -12.5 in "99999.99" gives "  -12.50", and 1234.5 in " 99,999.99 "
// gives "  1,234.50 ". Characters of the integer part other than 9 and comma, such as the leading
// blank, are kept.
std::string pictureNumber(Decimal value, std::string_view picture) {
    std::string out(picture);
    const size_t point = picture.find('.');
    int decimals = 0;
    if (point != std::string_view::npos) {
        for (size_t i = point + 1; i < picture.size() && picture[i] == '9'; ++i) {
            ++decimals;
        }
    }
    // Rounding comes before the sign and the width are judged: -0.004 with two decimals becomes
    // zero and shows no minus, and a value that rounds up to one more digit is tested at its new
    // width.
    const Decimal rounded = value.round(decimals);
    const bool negative = rounded < Decimal(0);
    const std::string text = rounded.abs().toString(decimals);
    const size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);

    // The integer part's places: the 9s and commas before the point (or to the end).
    const size_t end = point == std::string_view::npos ? picture.size() : point;
    size_t begin = end;
    while (begin > 0 && (picture[begin - 1] == '9' || picture[begin - 1] == ',')) {
        --begin;
    }
    const auto places =
        static_cast<size_t>(std::count(picture.begin() + static_cast<std::ptrdiff_t>(begin),
                                       picture.begin() + static_cast<std::ptrdiff_t>(end), '9'));
    // The minus sign needs a place of its own, so -1000 does not fit "9999" and gives "****",
    // although 1000 does. On overflow the decimals are starred too: 1000 in "999.99" gives
    // "***.**".
    if (whole.size() + (negative ? 1 : 0) > places) {
        for (size_t i = begin; i < out.size(); ++i) {
            if (out[i] == '9' || out[i] == ',') {
                out[i] = '*';
            }
        }
        return out;
    }
    size_t digitsLeft = whole.size();
    bool signPlaced = !negative;
    // Walks leftwards from the point. Once the digits run out, the next place takes the minus sign
    // and the rest become blanks. A comma stays only while digits remain to its left; otherwise it
    // too can hold the sign, so -123 in " 99,999.99 " shows the minus where the comma was.
    for (size_t i = end; i > begin; --i) {
        char& c = out[i - 1];
        if (c == '9') {
            if (digitsLeft > 0) {
                c = whole[--digitsLeft];
            } else if (!signPlaced) {
                c = '-';
                signPlaced = true;
            } else {
                c = ' ';
            }
        } else if (digitsLeft > 0) {
            c = ',';
        } else if (!signPlaced) {
            c = '-';
            signPlaced = true;
        } else {
            c = ' ';
        }
    }
    if (point != std::string_view::npos) {
        for (size_t i = 0; i < fraction.size(); ++i) {
            out[point + 1 + i] = fraction[i];
        }
    }
    return out;
}

// Builds the list text of a line in fixed columns, 88 characters in all as long as the gift-wrap
// code is no wider than three. With `loaded` set, the description and the item total are left
// blank at their full width, so both forms line up.
std::string descLineText(const Record& line, bool loaded) {
    const std::string item = platform::textOf(line.get("item"));
    const std::string desc = platform::textOf(line.get("desc"));
    const std::string wrap = platform::rtrim(platform::textOf(line.get("giftwrap")));
    std::string text;
    text += platform::padRight(platform::cutToWidth(item, 11), 11);
    text += ' ';
    text += loaded ? std::string(kDescWidth, ' ')
                   : platform::padRight(platform::cutToWidth(desc, kDescWidth), kDescWidth);
    text += "   ";
    text += pictureNumber(Decimal(platform::integerOf(line.get("quanto"))), "9999");
    text += ' ';
    text += pictureNumber(platform::decimalOf(line.get("it_unlist")), "99999.99");
    text += ' ';
    text += pictureNumber(platform::decimalOf(line.get("discount")), "999.99");
    text += "   ";
    text += wrap.empty() ? std::string("No ") : platform::padRight(wrap, 3);
    text += ' ';
    text += yesNo(platform::logicalOf(line.get("backorderd")));
    // Eleven blanks match the width of the picture " 99,999.99 " used in the other case.
    text += loaded ? std::string(11, ' ')
                   : pictureNumber(platform::decimalOf(line.get("itemtotal")), " 99,999.99 ");
    text += yesNo(platform::logicalOf(line.get("taxable")));
    return text;
}

// Lists the customer's orders in the orders work table, live ones first and then, when
// "inclarchived" is set, those of each archive year. All rows are gathered and sorted in memory
// before they are appended, so the numbering runs across both sources. Returns 0 in every case,
// also for a customer without orders.
int CreateOdrTempFile(core::Session& session, OrderState& order) {
    Table& cords = orderWorkTable(session, kOrdersWorkTable);
    emptyTable(cords);
    const int64_t custnum = order.whole("custnum");
    const platform::TableSchema& ordersSchema = session.store().registry().get("orders");
    // Pairs the fields common to the stored orders and the work table once, so each live row below
    // is copied by position and not by name.
    const platform::SharedFields shared(ordersSchema, cords.schema());
    std::vector<Record> rows;
    // The row of the work table for a stored order: its shared fields, then where it lists.
    auto add = [&](Record&& row, bool archived) {
        const int64_t number = platform::integerOf(row.get("ordernum"));
        const char kind = kindOfOrderNumber(number);
        char origodr[16];
        // The main order's number is padded with zeros to seven digits: 1234 becomes "0001234".
        std::snprintf(origodr, sizeof origodr, "%07lld",
                      static_cast<long long>(mainOrderOf(number)));
        row.set("archived", Value(archived));
        // An order number without a kind gives an empty text; building a string from '\0' would
        // give one holding a NUL character instead.
        row.set("odrtype", Value(kind == '\0' ? std::string() : std::string(1, kind)));
        row.set("origodr", Value(std::string(origodr)));
        rows.push_back(std::move(row));
    };
    {
        platform::WaitNotice wait(session.ui(), std::string(kLoadingOrdersText));
        // One statement for the customer's live orders, only the fields the list keeps.
        const Record blank(cords.schema());
        std::vector<std::vector<Value>> live =
            storedRows(session, "orders", {{"custnum", Value(custnum)}}, shared.names());
        rows.reserve(live.size());
        for (const std::vector<Value>& stored : live) {
            Record row = blank;
            for (size_t n = 0; n < stored.size(); ++n) {
                row.setAt(shared.target(n), stored[n]);
            }
            add(std::move(row), false);
        }
    }
    if (order.flag("inclarchived")) {
        platform::WaitNotice wait(session.ui(), std::string(kLoadingArchivedOrdersText));
        const std::optional<std::vector<maintenance::ArchiveYear>> years =
            maintenance::archiveYears(session);
        if (!years) {
            // The wait notice is taken down before the message is shown. The live orders already
            // gathered are still listed afterwards.
            wait.clear();
            session.ui().message(std::string(maintenance::kOrdrhistMissingText));
        } else {
            for (const maintenance::ArchiveYear& year : *years) {
                if (std::unique_ptr<Table> orders =
                        maintenance::openArchiveTable(session, year, "orders", "custnum")) {
                    for (const Record& stored : rowsOf(*orders, custnum)) {
                        // An archive's table may be of an older layout: matched by name.
                        Record row(cords.schema());
                        copyShared(stored, row);
                        add(std::move(row), true);
                    }
                }
            }
        }
    }
    // The sort is stable, so should a live and an archived order have the same number, the live
    // one comes first.
    byNumber(rows, "ordernum");
    int64_t recnum = 0;
    for (Record& row : rows) {
        // Numbered from 1 after sorting, so recnum follows the order number across live and
        // archived rows.
        row.set("recnum", Value(++recnum));
    }
    if (!rows.empty()) {
        cords.appendAll(rows);
    }
    (void)cords.setOrder("ordernum");
    cords.goTop();
    return 0;
}

// Loads the lines of order `ordernum` into the line table and makes the first one current and
// selected. Whether to read an archive, and which year's, is taken from "archived" and "odr_date"
// in `order`, so those must already describe the order being loaded. A non-numeric argument is
// refused before anything is emptied, leaving the lines as they were.
bool LoadItems(core::Session& session, OrderState& order, const Value& ordernum) {
    if (!isNumber(ordernum)) {
        session.ui().message(std::string(kLoadItemsBadArgumentText));
        return false;
    }
    const std::optional<maintenance::ArchiveYear> year = archiveYearOf(session, order);
    Table& lines = lineTable(session);
    emptyTable(lines);
    std::vector<Record> loaded;
    {
        platform::WaitNotice wait(
            session.ui(),
            std::string(order.flag("archived") ? kLoadingArchivedItemsText : kLoadingItemsText));
        if (std::unique_ptr<Table> items = sourceTable(session, year, "items", "ordernum")) {
            std::vector<Record> stored = rowsOf(*items, platform::integerOf(ordernum));
            byNumber(stored, "itemnum");
            for (const Record& row : stored) {
                loaded.push_back(loadedLine(session, lines.schema(), row));
            }
        }
    }
    if (!loaded.empty()) {
        lines.appendAll(loaded);
    }
    (void)lines.setOrder("disporder");
    lines.goTop();
    // An order without lines, or an items table that can't be opened, gets one blank line carrying
    // the login's sales id, so there is a current row to select below.
    if (lines.eof()) {
        Record blank(lines.schema());
        blank.set("it_salesid", Value(session.login.lastid));
        (void)lines.append(blank);
        lines.goTop();
    }
    lines.replace("selitem", Value(true));
    // Makes sure the linked-lines table exists; its rows are filled by LoadLinkItems.
    if (session.area(kLinkedLinesWorkTable) == nullptr) {
        (void)orderWorkTable(session, kLinkedLinesWorkTable);
    }
    // The coupon's minimum belongs to the order now shown, never to the one shown before.
    resetCouponMinimum(session, order);
    lines.goTop();
    return true;
}

bool CreateLoadItems(core::Session& session, OrderState& order, const Value& ordernum) {
    return LoadItems(session, order, ordernum);
}

// Loads the lines of the back orders and refunds that name `ordernum` in their "backodrnum" field,
// sorted by child order and then by line number. Returns false only for a non-numeric argument;
// when the orders or items can't be opened, the linked table stays empty and the result is still
// true.
bool LoadLinkItems(core::Session& session, OrderState& order, const Value& ordernum) {
    if (!isNumber(ordernum)) {
        session.ui().message("Invalid parameter(s).  LoadLinkItems");
        return false;
    }
    const std::optional<maintenance::ArchiveYear> year = archiveYearOf(session, order);
    Table& linked = orderWorkTable(session, kLinkedLinesWorkTable);
    emptyTable(linked);
    platform::WaitNotice wait(session.ui(),
                              std::string(order.flag("archived") ? kLoadingArchivedLinkedItemsText
                                                                 : kLoadingLinkedItemsText));
    std::unique_ptr<Table> orders = sourceTable(session, year, "orders", "backodrnum");
    std::unique_ptr<Table> items = sourceTable(session, year, "items", "ordernum");
    if (orders == nullptr || items == nullptr) {
        return true;
    }
    std::vector<Record> children = rowsOf(*orders, platform::integerOf(ordernum));
    byNumber(children, "ordernum");
    std::vector<Record> rows;
    for (const Record& child : children) {
        const std::string kind = platform::rtrim(platform::textOf(child.get("odr_type")));
        if (kind != "B" && kind != "R") {
            continue;
        }
        const bool cancelled = platform::rtrim(platform::textOf(child.get("odr_status"))) ==
                               std::string(1, kCancelled);
        std::vector<Record> stored = rowsOf(*items, platform::integerOf(child.get("ordernum")));
        byNumber(stored, "itemnum");
        for (const Record& line : stored) {
            Record row = loadedLine(session, linked.schema(), line);
            row.set("odrtype", Value(kind));
            // Lines of a cancelled child order are shown as removed. Only the work row gets this
            // status; the stored line is not written.
            if (cancelled) {
                row.set("it_status", Value(std::string(1, kLineRemoved)));
            }
            rows.push_back(std::move(row));
        }
    }
    if (!rows.empty()) {
        linked.appendAll(rows);
    }
    linked.goTop();
    return true;
}

int UpdateDescLine(core::Session& session, OrderState& order) {
    (void)order;
    Table& lines = lineTable(session);
    if (!lines.eof()) {
        lines.replace("descline", Value(descLineText(lines.record())));
    }
    return 0;
}

// The line's text is rebuilt first, so "itemlist" takes the present values and not an outdated
// text. With no current line it becomes empty.
int SelItemList(core::Session& session, OrderState& order) {
    (void)UpdateDescLine(session, order);
    Table& lines = lineTable(session);
    order.set("itemlist", lines.eof() ? Value(std::string()) : lines.get("descline"));
    return 0;
}

// Asks whether the current line is to be back-ordered and returns the answer; it sets no flag on
// the line itself. A SKU cursor already on a record is used without comparing it with the line, so
// the caller must have loaded the line's item there. The item is looked up only when the cursor
// has no record.
bool MarkBackOrdered(core::Session& session, OrderState& order) {
    Table* sku = session.area("SKU");
    if (sku == nullptr || sku->eof()) {
        Table& lines = lineTable(session);
        if (!lines.eof()) {
            (void)inventory::SetSKUCursorByItem(
                session, {Value(platform::rtrim(platform::textOf(lines.get("item"))))});
            sku = session.area("SKU");
        }
    }
    // Non-merchandise items are never offered for back-ordering, so the question is skipped.
    if (sku != nullptr && !sku->eof() && platform::logicalOf(sku->get("nonmerch"))) {
        return false;
    }
    return orderDialogs(session).backOrderWarning(session, order);
}

// Leaves the first line as the one selected line and as the current one. Only rows that carry the
// flag are rewritten while clearing; an empty table is left as it is.
void selectFirstLine(core::Session& session) {
    Table& lines = lineTable(session);
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        if (platform::logicalOf(lines.get("selitem"))) {
            lines.replace("selitem", Value(false));
        }
    }
    lines.goTop();
    if (!lines.eof()) {
        lines.replace("selitem", Value(true));
    }
}

// Removes the row outright by its record number, unlike Delitemtempline, which keeps it with a
// removed status. Selecting another line and recomputing the totals are left to the caller.
void deleteLine(Table& lines, int64_t recno) {
    auto statement = lines.database().connection().prepare(
        "DELETE FROM " + lines.database().qualified(lines.physicalName()) + " WHERE _recno = ?");
    statement->bind(1, Value(recno));
    while (statement->step()) {
    }
    // The row was deleted by a direct statement and not through the cursor, so the cursor is
    // placed anew on the first remaining row.
    lines.goTop();
}

// Cancels the current line: it stays in the table with the removed status. Returns 0 without a
// message when the table is empty or all its lines are removed already, and -1 after a message
// when lines are left but none is current.
int Delitemtempline(core::Session& session, OrderState& order) {
    Table& lines = lineTable(session);
    bool anyLeft = false;
    {
        // The scan moves the shared cursor; leaving this block puts it back, so the end-of-table
        // test and the changes below concern the caller's line. The scan stops after the first
        // line not removed.
        platform::KeptPlace keep(lines);
        for (lines.goTop(); !lines.eof() && !anyLeft; lines.skip()) {
            anyLeft = platform::rtrim(platform::textOf(lines.get("it_status"))) !=
                      std::string(1, kLineRemoved);
        }
    }
    if (!anyLeft) {
        return 0;
    }
    if (lines.eof()) {
        session.ui().message(std::string(kNoCurrentLineText));
        return -1;
    }
    const std::string gcnum = platform::rtrim(platform::textOf(lines.get("it_gcnum")));
    if (!platform::alltrim(gcnum).empty()) {
        // A certificate number on the line is handed back as unused before the line is marked
        // removed.
        payments::SaveUnusedGCNumbers(session, gcnum);
    }
    lines.replace({{"backorderd", Value(false)},
                   {"it_status", Value(std::string(1, kLineRemoved))},
                   {"selitem", Value(false)}});
    (void)SelItemList(session, order);
    order.set("dirtydata", Value(true));
    CalcSubTotal(session, order);
    CalcTax(session, order);
    CalcOdrTotal(session, order);
    return 0;
}

}  // namespace quorvane::order_entry
