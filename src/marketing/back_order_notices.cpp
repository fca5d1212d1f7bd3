/*
 * Finds back-order lines due for a notice, lets the user mark them, prints letters or a summary,
 * and dates the orders whose letters were sent. Rows pass through three work tables: `t_borecs`
 * holds the open lines, `t_bosel` the due ones with a Yes/No mark, and `t_bonote` those to print.
 * `selectNoticeLines` must fill `t_bosel` before a `BackOrderLookUp` is built, as its constructor
 * reads that table. The list also keeps its rows in memory, and `setYes` changes both copies
 * together.
 */
#include "marketing/back_order_notices.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "card_batches/payment_preferences.h"
#include "config/settings_copy.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "inventory/sku_lookup.h"
#include "platform/report/report_layout.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "printing/slip_forms.h"

namespace quorvane::marketing {

using platform::Date;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kYes = "Yes";
// Padded to the three characters of "Yes" so both marks fill the same width. `text()` strips the
// blank, so compare a field read that way with `kYes`, not with this.
constexpr std::string_view kNo = "No ";
constexpr std::string_view kBorecs = "t_borecs";
constexpr std::string_view kBosel = "t_bosel";
constexpr std::string_view kBonote = "t_bonote";
constexpr std::string_view kItemLookup = "sku_lookup";

// A value of another type becomes the empty date, which callers test with `isEmpty()`.
Date dateValue(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

// Strips trailing blanks but keeps leading ones, unlike `field()` further down, which trims both
// ends.
std::string text(const Table& table, std::string_view field) {
    return platform::rtrim(platform::textOf(table.get(field)));
}

/// The settings row of `cfg` (program folder) or `datacfg` (data set), read afresh; nullptr
/// when it cannot be had.
Table* freshSettingsRow(core::Session& session, std::string_view name) {
    Table* row = card_batches::settingsRow(session, name);
    if (row != nullptr) {
        row->refresh();
    }
    return row;
}

/// Writes one field of a settings row; another workstation holding the row for every try
/// gets the settings' in-use message and nothing is written.
void storeSetting(core::Session& session, std::string_view table, std::string_view field,
                  const Value& value) {
    // The row is read afresh before the write. A missing row or a row without the field ends the
    // call quietly, since there is nowhere to store the value.
    Table* row = freshSettingsRow(session, table);
    if (row == nullptr || !row->record().has(field)) {
        return;
    }
    (void)core::writeOrSayBusy(session, config::kSettingsRowInUse,
                               [&] { row->replace(field, value); });
}

/// The select list of the fields of `layout` taken from `t_bosel` (as `b`), in order.
std::string columnsOf(const platform::TableSchema& layout, const Table& from) {
    std::string list;
    for (const platform::FieldDef& field : layout.fields()) {
        // Each column is qualified with the alias `b`, so the statement that uses this list must
        // give that alias to its source.
        list += (list.empty() ? "" : ", ") + core::columnOf(from, "b", field.name);
    }
    return list;
}

}  // namespace

std::string missingNoticeFormText(std::string_view name) {
    return " Backorder notice form: " + std::string(name) +
           "\n\n does not exsist.  Aborting printing. ";
}

// --- settings --------------------------------------------------------------------------------

NoticeSettings readNoticeSettings(core::Session& session) {
    // A settings row that cannot be had leaves its values as `NoticeSettings` starts them; the two
    // rows are read independently.
    NoticeSettings settings;
    if (Table* cfg = freshSettingsRow(session, "cfg")) {
        settings.bonoteinit = platform::integerOf(cfg->get("bonoteinit"));
    }
    if (Table* datacfg = freshSettingsRow(session, "datacfg")) {
        settings.bonotsecd = platform::integerOf(datacfg->get("bonotsecd"));
        // Trimmed so that a blank field compares as empty, which `run()` and the settings screen
        // take as "no form chosen".
        settings.boForm = platform::alltrim(platform::textOf(datacfg->get("bo_form")));
    }
    return settings;
}

void storeBonoteinit(core::Session& session, int64_t days) {
    storeSetting(session, "cfg", "bonoteinit", Value(days));
}

void storeBonotsecd(core::Session& session, int64_t days) {
    storeSetting(session, "datacfg", "bonotsecd", Value(days));
}

// The name is stored unchecked; whether a layout exists for it is found out in `run()`, through
// `resolveNoticeLayout`.
void storeBoForm(core::Session& session, std::string_view name) {
    storeSetting(session, "datacfg", "bo_form", Value(std::string(name)));
}

// --- the layouts -----------------------------------------------------------------------------

std::optional<NoticeLayout> resolveNoticeLayout(const platform::ReportCatalog& catalog,
                                                std::string_view name) {
    const std::string trimmed = platform::alltrim(name);
    // Works on the file name part of the setting, so a full path picked in the file dialog can
    // still name a catalog layout.
    const std::string part = printing::slipFileNamePart(trimmed);
    if (part.empty()) {
        return std::nullopt;
    }
    const std::string lowered = platform::lower(trimmed);
    // The length test must come first: for a name shorter than the extension the unsigned
    // subtraction would wrap round to a huge position. The compare uses the lowered name, so the
    // case of the extension does not matter.
    const bool labels = lowered.size() >= kLabelExtension.size() &&
                        lowered.compare(lowered.size() - kLabelExtension.size(),
                                        kLabelExtension.size(), kLabelExtension) == 0;
    if (labels) {
        // The extension alone picks the catalog. A label name that is not found is not tried again
        // as a report, and the reverse holds too.
        if (const platform::LabelLayout* layout = catalog.labels(part)) {
            return NoticeLayout{layout->name, true};
        }
        return std::nullopt;
    }
    if (const platform::ReportLayout* layout = catalog.report(part)) {
        return NoticeLayout{layout->name, false};
    }
    return std::nullopt;
}

namespace {

std::string field(const platform::Record& row, const char* name) {
    return platform::alltrim(platform::textOf(row.get(name)));
}

// Puts the separator in only between two non-empty parts, so chained calls leave no stray commas
// or blanks when a field is empty.
std::string joined(const std::string& a, const char* between, const std::string& b) {
    if (a.empty() || b.empty()) {
        return a + b;
    }
    return a + between + b;
}

std::string customerName(const platform::Record& row) {
    return joined(joined(field(row, "title"), " ", field(row, "firstname")), " ",
                  field(row, "lastname"));
}

// "Salem", "OR", "97301" gives "Salem, OR 97301"; with the state empty it gives "Salem 97301".
std::string placeLine(const platform::Record& row) {
    return joined(joined(field(row, "city"), ", ", field(row, "state")), " ",
                  field(row, "zipcode"));
}

}  // namespace

void registerBackOrderNoticeLayouts(platform::ReportCatalog& catalog) {
    const auto column = [](std::string caption, std::string name, double width) {
        return platform::fieldColumn(std::move(caption), std::move(name), width);
    };
    // The letter: one page per order, the customer's address above its waiting lines.
    platform::ReportLayout letter;
    letter.name = std::string(kNoticeLetterLayout);
    letter.pageHeader = {
        platform::TextLine{.text = "Backorder Notification",
                           .alignment = platform::Alignment::Center},
        platform::TextLine{.text = "Dear Customer,"},
        platform::TextLine{.text = "The items below from your order are on back order.  We expect "
                                   "to ship them on the dates shown."},
    };
    // A group starts where `ordernum` changes from one row to the next, so the rows must arrive
    // sorted by it; `buildNoteTable` orders them that way. Unsorted rows would split one order
    // over several letters.
    platform::GroupLevel byOrder;
    byOrder.field = "ordernum";
    byOrder.newPage = true;
    byOrder.header = [](const platform::Record& row, const platform::ReportValues&) {
        // Name and address run together on one line, and `joined` skips the empty parts, so a
        // missing company or second address line leaves no double comma.
        std::string address = customerName(row);
        for (const std::string& part :
             {field(row, "company"), field(row, "addr"), field(row, "addr2"), placeLine(row),
              field(row, "country")}) {
            address = joined(address, ", ", part);
        }
        return "Order " + std::to_string(platform::integerOf(row.get("ordernum"))) + ":  " +
               address;
    };
    letter.groups = {byOrder};
    letter.columns = {column("Qty", "quanto", 40), column("Item", "item", 110),
                      column("Description", "desc", 260), column("Expected", "expectdate", 70)};
    letter.pageNumbers = platform::PageNumbering::None;
    catalog.add(std::move(letter));

    // The summary: every line printed, in order-number order.
    platform::ReportLayout summary;
    summary.name = std::string(kNoticeSummaryLayout);
    summary.page.orientation = platform::Orientation::Landscape;
    summary.title = {platform::TextLine{.text = "Backorder Notices Summary"}};
    summary.columns = {column("Order", "ordernum", 60),       column("Date", "odr_date", 62),
                       column("Cust#", "custnum", 56),        column("Last Name", "lastname", 100),
                       column("First Name", "firstname", 80), column("Qty", "quanto", 36),
                       column("Item", "item", 100),           column("Description", "desc", 180),
                       column("ETA", "expectdate", 62)};
    // Counts rows, not different orders: an order with three printed lines adds 3, which is why
    // the label reads "Lines".
    summary.totals = {{.column = "ordernum", .aggregate = platform::Aggregate::Count}};
    summary.totalsLabel = "Lines";
    catalog.add(std::move(summary));

    // The label or card: one per line, the address and the item with its date.
    platform::LabelLayout labels;
    labels.name = std::string(kNoticeLabelLayout);
    // These sizes belong together: three labels of 189 with two gaps of 9 and margins of 13.5 on
    // both sides make 612, and ten rows of 72 with margins of 36 make 792. Changing one means
    // working out the others again.
    labels.page.margins = platform::Margins{13.5, 36.0, 13.5, 36.0};
    labels.across = 3;
    labels.down = 10;
    labels.labelWidth = 189.0;
    labels.labelHeight = 72.0;
    labels.gapX = 9.0;
    // Empty fields stay in the list as empty strings, so six lines are returned for each label.
    // Without an expected date the last line ends after "due ".
    labels.lines = [](const platform::Record& row, const platform::ReportValues&) {
        const Date eta = dateValue(row.get("expectdate"));
        return std::vector<std::string>{
            customerName(row),
            field(row, "company"),
            field(row, "addr"),
            field(row, "addr2"),
            placeLine(row),
            "B/O " + field(row, "item") + " due " + (eta.isEmpty() ? "" : eta.toMdy()),
        };
    };
    catalog.add(std::move(labels));
}

// --- the selection ---------------------------------------------------------------------------

std::string noticeLine(int64_t ordernum, std::string_view lastname, std::string_view firstname,
                       std::string_view item, std::string_view desc, Date expectdate) {
    // The name takes at most 18 + 2 + 1 + 1 = 22 places, so padding to 23 leaves a gap: "Smith"
    // and "Anna" give "Smith, A.". The description is cut to 29 and padded to 30 for the same
    // reason. An empty date is replaced by a ten-character blank pattern.
    const std::string first = platform::alltrim(firstname);
    const std::string name = platform::cutToWidth(platform::alltrim(lastname), 18) + ", " +
                             platform::cutToWidth(first, 1) + ".";
    // The registry keeps `expectdate` as a date without a time of day: the item takes 19.
    return platform::padLeft(std::to_string(ordernum), 10) + "  " + platform::padRight(name, 23) +
           platform::padRight(platform::alltrim(item), 19) +
           platform::padRight(platform::cutToWidth(platform::alltrim(desc), 29), 30) +
           (expectdate.isEmpty() ? std::string("  /  /    ") : expectdate.toMdy());
}

namespace {

/// Fills `t_borecs` with every open back-order line that has its customer, catalog item and
/// stock record.
void collectBackOrderLines(core::Session& session) {
    // Drops the rows of an earlier run before the table is filled again.
    session.closeArea(kBorecs);
    Table& orders = core::storedTable(session, "orders");
    Table& items = core::storedTable(session, "items");
    Table& cust = core::storedTable(session, "cust");
    Table& skus = core::storedTable(session, "skus");
    Table& skumast = core::storedTable(session, "skumast");
    // Each lambda ties one table to its alias in the statement below; the letters here and in the
    // FROM clause must agree.
    const auto o = [&](std::string_view f) { return core::columnOf(orders, "o", f); };
    const auto i = [&](std::string_view f) { return core::columnOf(items, "i", f); };
    const auto c = [&](std::string_view f) { return core::columnOf(cust, "c", f); };
    const auto s = [&](std::string_view f) { return core::columnOf(skus, "s", f); };
    const auto m = [&](std::string_view f) { return core::columnOf(skumast, "m", f); };
    // The joins are inner, so a line without its customer, catalog item or stock record drops out.
    // A non-empty `altdesc` takes the place of the catalog description. That CASE column has no
    // name, so the select list has to keep the field order of the `t_borecs` layout. The eight
    // values passed after the statement fill its question marks from left to right, the first
    // being the empty text compared with `altdesc`.
    const std::string select =
        "SELECT " + o("ordernum") + ", " + o("odr_date") + ", " + c("lastname") + ", " +
        c("custnum") + ", " + c("firstname") + ", " + c("company") + ", " + c("title") + ", " +
        c("addr") + ", " + c("addr2") + ", " + c("city") + ", " + c("state") + ", " + c("zipcode") +
        ", " + c("country") + ", " + i("quanto") + ", " + i("item") + ", CASE WHEN " +
        m("altdesc") + " <> ? THEN " + m("altdesc") + " ELSE " + s("desc") + " END, " +
        m("expectdate") + ", " + o("bonotice") + " FROM " + core::sqlSource(orders) + " o JOIN " +
        core::sqlSource(items) + " i ON " + i("ordernum") + " = " + o("ordernum") + " JOIN " +
        core::sqlSource(cust) + " c ON " + c("custnum") + " = " + o("custnum") + " JOIN " +
        core::sqlSource(skus) + " s ON " + s("item") + " = " + i("item") + " JOIN " +
        core::sqlSource(skumast) + " m ON " + m("sku") + " = " + s("sku") + " WHERE " +
        o("odr_type") + " = ? AND " + o("completed") + " = ? AND " + o("processed") + " = ? AND " +
        o("released") + " = ? AND " + o("odr_status") + " <> ? AND (" + i("it_status") +
        " = ? OR " + i("it_status") + " = ?) ORDER BY o._recno, i._recno";
    (void)core::selectIntoWorkTable(session, session.store().registry().layout(kBorecs), select,
                                    {Value(""), Value("B"), Value(false), Value(false),
                                     Value(false), Value("D"), Value(""), Value("A")},
                                    "");
}

}  // namespace

int64_t selectNoticeLines(core::Session& session, NoticeKind kind) {
    session.closeArea(kBosel);
    const Date today = session.clock().today();
    NoticeSettings settings = readNoticeSettings(session);
    // Zero days between repeat notices counts as not set: the user is told, and the default is
    // stored. For first notices zero is a usable value and makes today the cutoff.
    if (kind == NoticeKind::Subsequent && settings.bonotsecd == 0) {
        session.ui().messblue(std::string(kSubsequentDefaulted));
        storeBonotsecd(session, kDefaultSubsequentDays);
        // Set here as well because the store may fail on a busy row, and this run needs the
        // default either way.
        settings.bonotsecd = kDefaultSubsequentDays;
    }
    collectBackOrderLines(session);
    Table& borecs = *session.area(kBorecs);
    const auto b = [&](std::string_view f) { return core::columnOf(borecs, "b", f); };
    // These two fill the question marks of the outer select, the starting "Yes" and an empty
    // `descline`. They stand before the WHERE clause in the statement, so they must come first
    // here.
    std::vector<Value> params{Value(kYes), Value("")};
    std::string where;
    // A first notice needs an order without a notice date that is old enough: with 10 days on the
    // 20th, orders dated the 10th or earlier qualify.
    if (kind == NoticeKind::First) {
        where = b("odr_date") + " <= ? AND " + b("bonotice") + " = ?";
        params.push_back(Value(today.addDays(-settings.bonoteinit)));
        params.push_back(Value(Date()));
    } else {
        where = b("bonotice") + " <> ? AND " + b("bonotice") + " <= ?";
        // The empty date keeps out orders that have had no notice yet; the next value then asks
        // that the last notice be at least `bonotsecd` days old.
        params.push_back(Value(Date()));
        params.push_back(Value(today.addDays(-settings.bonotsecd)));
    }
    const std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout(kBosel);
    const std::shared_ptr<const platform::TableSchema> recs =
        session.store().registry().layout(kBorecs);
    // Serves the inner and the outer select alike, because both sources carry the alias `b`.
    // DISTINCT turns lines equal in every column of `t_borecs` into one row.
    const std::string columns = columnsOf(*recs, borecs);
    Table& bosel = core::selectIntoWorkTable(
        session, layout,
        "SELECT " + columns + ", ?, ? FROM (SELECT DISTINCT " + columns + " FROM " +
            core::sqlSource(borecs) + " b WHERE " + where + ") b ORDER BY " + b("ordernum") + ", " +
            b("item") + ", " + b("quanto") + ", " + b("odr_date") + ", " + b("custnum"),
        params, "");
    // Its rows are now in `t_bosel`, so the collected lines can go.
    session.closeArea(kBorecs);
    const int64_t rows = bosel.count();
    if (rows == 0) {
        // Nothing is left open when no line is due, and the 0 tells `proceed()` not to show the
        // list.
        session.closeArea(kBosel);
        session.ui().message(std::string(kNoOrdersDue));
        return 0;
    }
    // The display line needs cutting and padding, so it is filled in row by row after the select.
    for (bosel.goTop(); !bosel.eof(); bosel.skip()) {
        bosel.replace(
            "descline",
            Value(noticeLine(platform::integerOf(bosel.get("ordernum")), text(bosel, "lastname"),
                             text(bosel, "firstname"), text(bosel, "item"), text(bosel, "desc"),
                             dateValue(bosel.get("expectdate")))));
    }
    bosel.goTop();
    return rows;
}

bool stampNoticesSent(core::Session& session, const std::vector<int64_t>& ordernums) {
    Table& orders = core::storedTable(session, "orders");
    // Taken before the order and the position change below, since the caller may be using the same
    // `orders` table.
    const platform::KeptPlace kept(orders);
    (void)orders.setOrder("ordernum");
    std::vector<int64_t> recnos;
    // The set drops repeats, so an order with three marked lines is looked up and stamped once. An
    // order number no longer found is skipped.
    for (int64_t ordernum : std::set<int64_t>(ordernums.begin(), ordernums.end())) {
        if (orders.seek(Value(ordernum), SeekMode::Exact)) {
            recnos.push_back(orders.recno());
        }
    }
    // Having nothing to stamp counts as success; false is kept for a locked record.
    if (recnos.empty()) {
        return true;
    }
    const Date today = session.clock().today();
    return platform::unlessRecordLocked([&] {
        // One transaction covers the whole batch, so a locked order leaves none of the others
        // stamped.
        platform::Transaction transaction(orders.database().connection());
        orders.replaceRows(recnos, {{"bonotice", Value(today)}});
        transaction.commit();
    });
}

// --- the selection screen --------------------------------------------------------------------

void BackOrderNotices::proceed() {
    guarded([this] {
        if (selectNoticeLines(m_session, m_kind) == 0) {
            return;
        }
        // The destructor closes both work tables however this block is left, by an exception too.
        // Declared before `list`, it runs after the list is destroyed, so the tables outlast the
        // screen that reads them.
        struct CloseList {
            core::Session& session;
            ~CloseList() {
                session.closeArea(kBosel);
                session.closeArea(kBonote);
            }
        } closeList{m_session};
        BackOrderLookUp list(m_session);
        m_session.screens().show(list);
    });
}

void BackOrderNotices::exit() {
    close();
}

// --- the notice list -------------------------------------------------------------------------

BackOrderLookUp::BackOrderLookUp(core::Session& session)
    : m_session(session), m_eta(session.clock().today().addDays(kDefaultEtaDays)) {
    load();
}

// Fetched from the session at each use, so no pointer is held across a close. A missing table
// means the screen was built without `selectNoticeLines`, hence an exception and not a message.
Table& BackOrderLookUp::bosel() {
    Table* table = m_session.area(kBosel);
    if (table == nullptr) {
        throw std::logic_error("the notice list t_bosel is not open");
    }
    return *table;
}

// Rebuilds the lines and the count from the table, so it can be repeated without doubling either.
void BackOrderLookUp::load() {
    m_lines.clear();
    m_count = 0;
    Table& table = bosel();
    const platform::KeptPlace kept(table);
    (void)table.setOrder("");
    for (table.goTop(); !table.eof(); table.skip()) {
        NoticeListLine line;
        // The record number links the line in memory to its row; `setYes` writes through it.
        line.recno = table.recno();
        line.ordernum = platform::integerOf(table.get("ordernum"));
        line.odrDate = dateValue(table.get("odr_date"));
        line.item = text(table, "item");
        // Not trimmed: the leading blanks are part of the column alignment made by `noticeLine`.
        line.descline = platform::textOf(table.get("descline"));
        line.yes = text(table, "yesno") == kYes;
        m_count += line.yes ? 1 : 0;
        m_lines.push_back(std::move(line));
    }
}

bool BackOrderLookUp::isShown(const NoticeListLine& line) const {
    // Matches the start of the item: "AB1" shows "AB100" but not "AB". An empty filter matches
    // every line.
    return !m_single || line.item.compare(0, m_item.size(), m_item) == 0;
}

std::vector<size_t> BackOrderLookUp::shown() const {
    std::vector<size_t> out;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (isShown(m_lines[i])) {
            out.push_back(i);
        }
    }
    return out;
}

std::vector<std::string> BackOrderLookUp::shownLines() const {
    std::vector<std::string> out;
    for (size_t at : shown()) {
        const NoticeListLine& line = m_lines[at];
        // Padding to one width keeps the Yes/No marks in a column whatever the length of the line.
        out.push_back(platform::padRight(line.descline, kDesclineWidth) + "    " +
                      std::string(line.yes ? kYes : kNo));
    }
    return out;
}

void BackOrderLookUp::setCurrent(int row) {
    // A row outside the shown lines is ignored and the current row stays as it was.
    if (row >= 0 && row < static_cast<int>(shown().size())) {
        m_current = row;
    }
}

// Takes positions in `m_lines`. The count moves just for lines whose mark really flips, so setting
// Yes twice does not count twice.
void BackOrderLookUp::setYes(const std::vector<size_t>& lines, bool yes) {
    std::vector<int64_t> recnos;
    for (size_t at : lines) {
        if (m_lines[at].yes != yes) {
            m_count += yes ? 1 : -1;
        }
        m_lines[at].yes = yes;
        recnos.push_back(m_lines[at].recno);
    }
    // One call writes the same mark to all the rows collected; an empty selection writes nothing.
    if (!recnos.empty()) {
        bosel().replaceRows(recnos, {{"yesno", Value(std::string(yes ? kYes : kNo))}});
    }
}

void BackOrderLookUp::toggle(int row) {
    guarded([this, row] {
        const std::vector<size_t> lines = shown();
        if (row < 0 || row >= static_cast<int>(lines.size())) {
            return;
        }
        m_current = row;
        // Turns the screen row into a line position, as the two differ while the item filter hides
        // lines.
        const size_t at = lines[static_cast<size_t>(row)];
        setYes({at}, !m_lines[at].yes);
    });
}

void BackOrderLookUp::allYes() {
    guarded([this] {
        setYes(shown(), true);
        // The count is of every row of the list, as the count line has always shown it.
        m_count = static_cast<int64_t>(m_lines.size());
    });
}

void BackOrderLookUp::allNo() {
    guarded([this] {
        setYes(shown(), false);
        m_count = 0;
    });
}

// Switching the filter changes which lines are shown, so the old row number could point at a
// different line; the marks are left alone.
void BackOrderLookUp::setSingleSku(bool on) {
    m_single = on;
    m_current = 0;
}

void BackOrderLookUp::setItemText(std::string_view typed) {
    // Upper-cased because `isShown` compares letter for letter; trailing blanks go, leading ones
    // stay.
    m_item = platform::upper(platform::rtrim(typed));
    m_current = 0;
}

void BackOrderLookUp::lookUpItem() {
    guarded([this] {
        // Goes through `setItemText` so a looked-up item gets the same upper case and row reset as
        // a typed one.
        setItemText(
            platform::alltrim(inventory::lookupChoice(m_session, kItemLookup, {Value(m_item)})));
    });
}

int64_t BackOrderLookUp::buildNoteTable() {
    m_session.closeArea(kBonote);
    Table& table = bosel();
    const std::shared_ptr<const platform::TableSchema> layout =
        m_session.store().registry().layout(kBonote);
    const auto b = [&](std::string_view f) { return core::columnOf(table, "b", f); };
    std::string inner;
    std::string outer;
    // Builds two column lists in step. The inner one takes stored values; the outer one replaces
    // an expected date of today or earlier with `m_eta`. On the 10th, with `m_eta` on the 24th, a
    // line expected on the 8th prints the 24th, and one expected on the 12th keeps its date.
    for (const platform::FieldDef& def : layout->fields()) {
        inner += (inner.empty() ? "" : ", ") + b(def.name);
        outer += std::string(outer.empty() ? "" : ", ") +
                 (def.name == "expectdate" ? "CASE WHEN " + b("expectdate") + " <= ? THEN ? ELSE " +
                                                 b("expectdate") + " END"
                                           : b(def.name));
    }
    const Date today = m_session.clock().today();
    // Follows the question marks through the statement: two for the date in the outer select, then
    // the mark in the WHERE clause. The item pattern is added last.
    std::vector<Value> params{Value(today), Value(m_eta), Value(kYes)};
    std::string where = b("yesno") + " = ?";
    // Applies the same prefix filter as `isShown`, so a marked line that the filter hides is not
    // printed.
    if (m_single && !m_item.empty()) {
        where += " AND " + table.database().connection().dialect().likeCondition(b("item"));
        params.push_back(Value(platform::likePattern(m_item, platform::LikeMatch::Prefix)));
    }
    Table& note = core::selectIntoWorkTable(m_session, layout,
                                            "SELECT " + outer + " FROM (SELECT DISTINCT " + inner +
                                                " FROM " + core::sqlSource(table) + " b WHERE " +
                                                where + ") b ORDER BY " + b("ordernum") + ", " +
                                                b("item") + ", " + b("quanto"),
                                            params, "");
    return note.count();
}

// Settles the layout first, then builds the rows, then runs the report. A missing form thus stops
// the run before `t_bonote` is rebuilt.
void BackOrderLookUp::run(platform::ReportRequest::Output output) {
    platform::ReportRequest request;
    request.output = output;
    bool letters = m_output == Output::Letters;
    if (letters) {
        NoticeSettings settings = readNoticeSettings(m_session);
        // With no form chosen, the standard letter is stored as the setting and also used at once,
        // without reading the setting back.
        if (settings.boForm.empty()) {
            storeBoForm(m_session, kNoticeLetterFile);
            settings.boForm = std::string(kNoticeLetterFile);
        }
        const std::optional<NoticeLayout> layout =
            resolveNoticeLayout(m_session.context().reportLayouts(), settings.boForm);
        if (!layout) {
            m_session.ui().message(missingNoticeFormText(settings.boForm));
            return;
        }
        request.layout = layout->name;
    } else {
        request.layout = std::string(kNoticeSummaryLayout);
    }
    if (buildNoteTable() == 0) {
        m_session.closeArea(kBonote);
        m_session.ui().message(std::string(kNoNoticesToPrint));
        return;
    }
    Table& note = *m_session.area(kBonote);
    note.goTop();
    // The request holds a pointer into the work area, so `t_bonote` must stay open until the
    // service returns. It is closed by the next build or when `proceed()` ends.
    request.rows = &note;
    platform::ReportService* service = m_session.context().reports();
    // Having no report service is treated as a failed print, which ends below without stamping an
    // order.
    const platform::ReportOutcome outcome =
        service == nullptr ? platform::ReportOutcome::Failed : service->run(request);
    // Only a print that went to the printer can have sent notices.
    if (output != platform::ReportRequest::Output::PrintDialog || !letters ||
        outcome != platform::ReportOutcome::Done) {
        return;
    }
    // Answering No leaves the orders unstamped and the list open.
    if (!m_session.ui().yesno(std::string(kRecordQuestion))) {
        return;
    }
    // Gathers the lines both shown and marked, the ones `buildNoteTable` selected. One order may
    // appear several times; `stampNoticesSent` removes the repeats.
    std::vector<int64_t> ordernums;
    for (size_t at : shown()) {
        if (m_lines[at].yes) {
            ordernums.push_back(m_lines[at].ordernum);
        }
    }
    // When an order is locked the list stays open with its marks, so the user can start again.
    if (!stampNoticesSent(m_session, ordernums)) {
        m_session.ui().message(std::string(kStampBusy));
        return;
    }
    m_session.ui().message(std::string(kRecordUpdated));
    close();
}

void BackOrderLookUp::preview() {
    guarded([this] { run(platform::ReportRequest::Output::Preview); });
}

void BackOrderLookUp::print() {
    guarded([this] { run(platform::ReportRequest::Output::PrintDialog); });
}

void BackOrderLookUp::settings() {
    guarded([this] {
        BoNoticesSettings screen(m_session);
        m_session.screens().show(screen);
        // Read again after the settings screen has closed, because that screen stores a new day
        // count itself.
        const int64_t days = readNoticeSettings(m_session).bonoteinit;
        const Date cutoff = m_session.clock().today().addDays(-days);
        // Marks the shown lines anew by order date, replacing choices made by hand. On the 20th
        // with 5 days the cutoff is the 15th: an order of the 16th becomes No, one of the 15th
        // Yes. With 0 days every shown line becomes Yes.
        std::vector<size_t> yes;
        std::vector<size_t> no;
        for (size_t at : shown()) {
            (days > 0 && m_lines[at].odrDate > cutoff ? no : yes).push_back(at);
        }
        setYes(yes, true);
        setYes(no, false);
        // Counted over the whole list, since lines hidden by the filter keep their marks.
        m_count = static_cast<int64_t>(
            std::count_if(m_lines.begin(), m_lines.end(), [](const auto& l) { return l.yes; }));
        m_current = 0;
    });
}

void BackOrderLookUp::exit() {
    m_item.clear();
    close();
}

// --- the settings screen ---------------------------------------------------------------------

BoNoticesSettings::BoNoticesSettings(core::Session& session) : m_session(session) {
    const NoticeSettings settings = readNoticeSettings(session);
    // Kept as the baseline against which `exit()` tells whether the form was changed. An empty
    // setting is filled with the standard letter here, so opening this screen can already write.
    m_storedForm = settings.boForm;
    if (m_storedForm.empty()) {
        storeBoForm(session, kNoticeLetterFile);
        m_storedForm = std::string(kNoticeLetterFile);
    }
    m_form = m_storedForm;
    m_initial = settings.bonoteinit;
    m_subsequent = settings.bonotsecd;
}

void BoNoticesSettings::browseForm() {
    guarded([this] {
        const std::vector<platform::FileFilter> filters =
            m_label ? std::vector<platform::FileFilter>{{"Label layouts", "*.lbx"}}
                    : std::vector<platform::FileFilter>{{"Report layouts", "*.frx"}};
        const std::optional<std::string> chosen = m_session.ui().openFile(
            std::string(kFormLabel), m_session.dataSet.originaldir, filters);
        // A cancelled dialog or a blank name keeps the present form. The choice stays in memory
        // until `exit()` asks about it.
        if (chosen && !platform::alltrim(*chosen).empty()) {
            m_form = platform::alltrim(*chosen);
        }
    });
}

// Unlike the form, the day count is stored as soon as it is accepted, without a question on
// leaving. Both 0 and `kMaxNoticeDays` are allowed; a value outside them changes nothing and
// returns false.
bool BoNoticesSettings::setInitialDays(int64_t days) {
    if (days < 0 || days > kMaxNoticeDays) {
        return false;
    }
    m_initial = days;
    guarded([this, days] { storeBonoteinit(m_session, days); });
    return true;
}

bool BoNoticesSettings::setSubsequentDays(int64_t days) {
    if (days < 0 || days > kMaxNoticeDays) {
        return false;
    }
    // The screen shows the new value even if the store then finds the settings row busy.
    m_subsequent = days;
    guarded([this, days] { storeBonotsecd(m_session, days); });
    return true;
}

void BoNoticesSettings::exit() {
    guarded([this] {
        // Asks just when the form differs from the stored one; the screen closes after either
        // answer.
        if (m_form != m_storedForm && m_session.ui().yesno(std::string(kSaveChangesQuestion))) {
            storeBoForm(m_session, m_form);
            m_storedForm = m_form;
        }
        close();
    });
}

// --- the module ------------------------------------------------------------------------------

void registerBackOrderNoticeModules(core::Modules& modules) {
    // The module takes no arguments; the lambda leaves its argument list unnamed and shows the
    // screen from the stack.
    modules.add("bonotice", [](core::Session& session, const std::vector<Value>&) {
        BackOrderNotices screen(session);
        session.screens().show(screen);
    });
}

}  // namespace quorvane::marketing
