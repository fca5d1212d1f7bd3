/*
 * Fills the work table `srchtemp` with the customers, or the orders, that a marketing event
 * selects, for a new batch or for one exported before. `bhemmktp` turns the event's rules, its
 * date range and its tracking rows into a single SELECT with bound values, and runs it into the
 * layout from `eventSelectionLayout`. A date column or rule that cannot be used gives a message,
 * an empty `srchtemp` and -1. The list line is built in SQL by `desclineSql` and in C++ by
 * `eventDescline`, so a change of width or format has to be made in both.
 */
#include "marketing/event_selection.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/work_selections.h"
#include "marketing/xbase_condition.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::marketing {

using platform::FieldDef;
using platform::Table;
using platform::Value;

namespace {

/// The order columns of the layout, in order.
constexpr std::string_view kOrderColumns[] = {"ordernum",   "overnight",  "odr_total",
                                              "odr_date",   "processed",  "advert",
                                              "ccbatchnum", "fxshipdate", "shiptrack"};

/// Card data of `cust` never goes into a work table.
bool isCardColumn(std::string_view name) {
    // Used both for the layout and for the inner column list of `bhemmktp`. The two must skip the
    // same columns, because the outer SELECT asks the inner one for each customer field of the
    // layout.
    return name == "cardnum_enc" || name == "cardnum_hmac" || name == "cardnum_first6" ||
           name == "cardnum_last4" || name == "cvv2" || name == "cvv2_enc";
}

// The widths of the list line's columns.
constexpr size_t kOrderWidth = 10;
constexpr size_t kCustWidth = 7;
constexpr size_t kLastWidth = 17;
// The sign, the "$" and the comma count too: "$12,345" and "-$1,234" just fit, while "$123,456"
// needs 8 and turns into asterisks.
constexpr size_t kTotalWidth = 7;

size_t fieldWidth(const platform::TableSchema& schema, std::string_view name) {
    const FieldDef* field = schema.field(name);
    if (field == nullptr) {
        throw std::logic_error(schema.name() + " has no field " + std::string(name));
    }
    return static_cast<size_t>(field->width);
}

std::string spaces(size_t n) {
    return "'" + std::string(n, ' ') + "'";
}

// SQL text right-aligned in `width` (cut to its first `width` characters when longer).
std::string leftPadSql(const std::string& text, size_t width) {
    // Takes the last `width` characters of the blanks followed by the text. With width 7 and '42',
    // the joined text has 9 characters, and starting at position 3 gives five blanks and '42'.
    return "substr(" + spaces(width) + " || " + text + ", length(" + text + ") + 1, " +
           std::to_string(width) + ")";
}

std::string rightPadSql(const std::string& text, size_t width) {
    return "substr(" + text + " || " + spaces(width) + ", 1, " + std::to_string(width) + ")";
}

// Whole dollars with a floating "$" and thousands commas, right-aligned in 7 ("*******" when
// the amount does not fit).
std::string totalSql(const std::string& total) {
    // The thousands are split off by whole-number division, and adding 1000 to the rest keeps its
    // zeros: 1005.20 gives 1005, then '1', ',' and '005' cut from '1005', so "$1,005". One comma
    // is enough, because from 100,000 up the text is wider than 7 and is replaced by asterisks.
    const std::string whole = "CAST(ROUND(ABS(" + total + ")) AS BIGINT)";
    const std::string digits = "(CASE WHEN " + whole + " >= 1000 THEN CAST(" + whole +
                               " / 1000 AS TEXT) || ',' || substr(CAST(" + whole +
                               " % 1000 + 1000 AS TEXT), 2) ELSE CAST(" + whole + " AS TEXT) END)";
    // The sign is taken from the rounded amount, so -0.40 shows as "$0" and not as "-$0".
    const std::string money =
        "(CASE WHEN ROUND(" + total + ") < 0 THEN '-$' ELSE '$' END || " + digits + ")";
    return "(CASE WHEN length(" + money + ") > " + std::to_string(kTotalWidth) + " THEN '" +
           std::string(kTotalWidth, '*') + "' ELSE " + leftPadSql(money, kTotalWidth) + " END)";
}

std::string totalText(const platform::Decimal& total) {
    // Counterpart of `totalSql` for a row in memory. Rounding comes before the sign test here as
    // well, so -0.40 becomes 0 and loses its minus. The raw value is scaled by `kScale`, so the
    // division leaves whole dollars.
    const platform::Decimal rounded = total.round(0);
    int64_t whole = rounded.raw() / platform::Decimal::kScale;
    const bool negative = whole < 0;
    if (negative) {
        whole = -whole;
    }
    std::string digits = whole >= 1000 ? std::to_string(whole / 1000) + "," +
                                             std::to_string(whole % 1000 + 1000).substr(1)
                                       : std::to_string(whole);
    std::string money = (negative ? "-$" : "$") + digits;
    if (money.size() > kTotalWidth) {
        return std::string(kTotalWidth, '*');
    }
    return platform::padLeft(money, kTotalWidth);
}

// "MM/DD/YYYY" of a date column; the empty date as "  /  /    ".
std::string mdySql(const platform::Dialect& dialect, const std::string& column) {
    // The pieces are cut by position from year-month-day text: '2024-03-09' gives '03', '09' and
    // '2024', hence '03/09/2024'.
    const std::string iso = dialect.isoDateText(column);
    return "(CASE WHEN " + iso + " = '0001-01-01' THEN '  /  /    ' ELSE substr(" + iso +
           ", 6, 2) || '/' || substr(" + iso + ", 9, 2) || '/' || substr(" + iso + ", 1, 4) END)";
}

/// The list line as SQL over the inner selection's columns (named as in `srchtemp`, row
/// alias `s`); stored without its trailing blanks, as every text.
std::string desclineSql(const platform::TableSchema& cust, const platform::Dialect& dialect,
                        bool orderRows) {
    // A customer selection has no order to show: the number becomes a right-aligned "0", and the
    // date and total become blanks of the same width, so both kinds of line have the same columns.
    const std::string number = orderRows ? leftPadSql("CAST(s.ordernum AS TEXT)", kOrderWidth)
                                         : "'" + platform::padLeft("0", kOrderWidth) + "'";
    // The last name is cut to 17 but not padded, so everything after it starts further left for a
    // short name. `eventDescline` does the same.
    const std::string name = "substr(TRIM(s.lastname), 1, " + std::to_string(kLastWidth) +
                             ") || ', ' || " +
                             rightPadSql("s.firstname", fieldWidth(cust, "firstname"));
    const std::string date = orderRows ? mdySql(dialect, "s.odr_date") : spaces(10);
    const std::string total = orderRows ? totalSql("s.odr_total") : spaces(kTotalWidth);
    return "RTRIM(" + number + " || '  ' || " + leftPadSql("CAST(s.custnum AS TEXT)", kCustWidth) +
           " || '   ' || " + name + " || ' ' || " + date + " || '  ' || " + total +
           " || '    ' || s.phone)";
}

size_t desclineWidth(const platform::TableSchema& cust) {
    // Follows the line piece by piece: 66 characters of fixed columns and separators plus the
    // widths of `firstname` and `phone`. The final 1 is the blank that ends the line in
    // `eventDescline`. A new or wider column must be added here too, as this sets the width of
    // `descline`.
    return kOrderWidth + 2 + kCustWidth + 3 + kLastWidth + 2 + fieldWidth(cust, "firstname") + 1 +
           10 + 2 + kTotalWidth + 4 + fieldWidth(cust, "phone") + 1;
}

std::string ruleNumber(int64_t optnum) {
    return platform::padLeft(std::to_string(optnum), 10);
}

/// `srchtemp` made anew and empty: the answer of a selection that selects nothing.
void emptySelection(core::Session& session) {
    // The old area goes first because the new table is opened under the same name. After a refused
    // selection the caller thus finds an open table without rows.
    session.closeArea(kSrchtemp);
    Table& table = session.addArea(
        platform::WorkTable::create(session.store().work(), eventSelectionLayout(session)));
    (void)table.setOrder("ordernum");
    table.goTop();
}

}  // namespace

bool selectionModeOf(std::string_view text, SelectionMode& mode) {
    // The match is exact, so "new" or "NEW " is refused, and `mode` is left as it was when the
    // answer is false.
    if (text == "NEW") {
        mode = SelectionMode::New;
        return true;
    }
    if (text == "REDO") {
        mode = SelectionMode::Redo;
        return true;
    }
    return false;
}

ExportEvent ExportEvent::fromRecord(const platform::Record& row) {
    ExportEvent event;
    event.eventnum = row.get("eventnum").integer();
    event.eventname = platform::rtrim(row.get("eventname").text());
    event.active = row.get("active").logical();
    event.datetable = platform::rtrim(row.get("datetable").text());
    event.datecolumn = platform::rtrim(row.get("datecolumn").text());
    return event;
}

bool ExportEvent::hasDateRange() const {
    // Both names are needed: an event with a table but no column, or the reverse, is selected
    // without a date range.
    return !platform::alltrim(datetable).empty() && !platform::alltrim(datecolumn).empty();
}

bool ExportEvent::datesOnOrders() const {
    // Case and outer blanks do not matter, so " orders " counts. For any other name `bhemmktp`
    // looks for the date column in `cust`.
    return platform::upper(platform::alltrim(datetable)) == "ORDERS";
}

std::shared_ptr<const platform::TableSchema> eventSelectionLayout(core::Session& session) {
    const platform::SchemaRegistry& registry = session.store().registry();
    const platform::TableSchema& cust = registry.get("cust");
    const platform::TableSchema& orders = registry.get("orders");
    platform::TableDef def;
    def.name = std::string(kSrchtemp);
    def.database = platform::DatabaseKind::Work;
    // The field order matters: customer fields, order columns, then `selected` and `descline`.
    // `bhemmktp` walks this layout to write its SELECT list, so each expression lands in its own
    // field.
    for (const FieldDef& field : cust.fields()) {
        if (!isCardColumn(field.name)) {
            def.fields.push_back(field);
        }
    }
    for (std::string_view name : kOrderColumns) {
        // Each name in `kOrderColumns` must be a field of `orders`, as the result is used without
        // a test.
        def.fields.push_back(*orders.field(name));
    }
    def.fields.push_back(FieldDef{"selected", 'C', 3, 0});
    def.fields.push_back(FieldDef{"descline", 'C', static_cast<int>(desclineWidth(cust)), 0});
    def.tags = {{"selected", "selected"},
                {"odr_date", "odr_date"},
                {"custnum", "custnum"},
                {"ordernum", "ordernum"}};
    return std::make_shared<const platform::TableSchema>(std::move(def));
}

// Returns the number of rows selected, where 0 is a valid answer, or -1 when the date column or a
// rule was refused. The checks of the stored texts come before the statement is put together, so a
// refused selection never reaches the query.
int64_t bhemmktp(core::Session& session, const SelectionRequest& request) {
    session.closeArea(kSrchtemp);  // 1
    const ExportEvent& event = request.event;
    Table& cust = core::storedTable(session, "cust");
    Table& orders = core::storedTable(session, "orders");
    Table& evrules = core::storedTable(session, "evrules");
    Table& evopts = core::storedTable(session, "evopts");
    Table& eventtrk = core::storedTable(session, "eventtrk");
    const platform::Dialect& dialect = cust.database().connection().dialect();
    const bool isNew = request.mode == SelectionMode::New;

    // The date column is stored text: it must name a date field of its table before it may
    // stand in the statement.
    const FieldDef* dateField = nullptr;
    // Only a new batch is limited by dates. A re-export is fixed by its batch number, so its date
    // column is not even checked.
    if (isNew && event.hasDateRange()) {
        const Table& dated = event.datesOnOrders() ? orders : cust;
        dateField = dated.schema().field(platform::alltrim(event.datecolumn));
        if (dateField == nullptr || dateField->type != 'D') {
            session.ui().message(platform::MessageKind::Message,
                                 std::string(kBadDateColumnText) +
                                     platform::alltrim(event.datetable) + "." +
                                     platform::alltrim(event.datecolumn));
            emptySelection(session);
            return -1;
        }
    }

    // 2, 3: the rules in table order.
    bool ordersJoined = false;
    std::vector<SqlCondition> conditions;
    struct Rule {
        int64_t optnum;
        std::string query;
        bool inclorders;
    };
    std::vector<Rule> rules;
    const std::vector<platform::Record> ruleRows =
        evrules.readAll({{"eventnum", platform::Comparison::Equal, Value(event.eventnum)}});
    (void)evopts.setOrder("optnum");
    for (const platform::Record& ruleRow : ruleRows) {
        const int64_t optnum = ruleRow.get("optnum").integer();
        if (!evopts.seek(Value(optnum), platform::SeekMode::Exact)) {
            session.ui().message(platform::MessageKind::Message,
                                 std::string(kMissingEvoptsText) + ruleNumber(optnum) + ".");
            // A rule whose option is gone adds no condition and the other rules still apply,
            // whereas a rule that cannot be translated ends the whole selection below.
            continue;
        }
        // The option's text and flag are copied because the next seek moves `evopts` to another
        // row.
        rules.push_back({optnum, platform::alltrim(evopts.get("optquery").text()),
                         evopts.get("inclorders").logical()});
        // One rule with `inclorders` is enough to turn the whole selection into one of orders.
        ordersJoined = ordersJoined || rules.back().inclorders;
    }
    // A new batch of an event dated on orders is an order selection; its re-export joins
    // the orders too, so that it matches the order numbers its tracking rows hold.
    if (event.hasDateRange() && event.datesOnOrders()) {
        ordersJoined = true;
    }

    ConditionTables names{&cust.schema(), nullptr, &dialect};
    for (const Rule& rule : rules) {
        if (rule.query.empty()) {
            continue;
        }
        // Set anew for each rule: order columns are offered only to a rule whose own option has
        // `inclorders`, not to one that merely runs beside it in a joined selection.
        names.orders = rule.inclorders ? &orders.schema() : nullptr;
        std::string error;
        std::optional<SqlCondition> condition = translateCondition(rule.query, names, error);
        if (!condition) {
            session.ui().message(platform::MessageKind::Message,
                                 std::string(kUnreadableRuleText) + std::to_string(rule.optnum) +
                                     std::string(kUnreadableRuleEnding) +
                                     std::to_string(rule.optnum) + ": " + error + ".");
            emptySelection(session);
            return -1;
        }
        conditions.push_back(std::move(*condition));
    }

    auto c = [&](std::string_view field) { return core::columnOf(cust, "c", field); };
    auto o = [&](std::string_view field) { return core::columnOf(orders, "o", field); };
    auto e = [&](std::string_view field) { return core::columnOf(eventtrk, "e", field); };

    // Values are matched to the "?" marks by position, so they must be added in the order the
    // marks appear in the text. The join's mark comes first, then the rules, the dates and the
    // tracking test. A new order selection with dates thus binds false, the rules' values, begin,
    // end and the event number.
    std::vector<Value> params;
    std::string from = core::sqlSource(cust) + " c";
    // An inner join: a customer without an order that has `historical` false drops out, and one
    // with three such orders gives three rows.
    if (ordersJoined) {
        from += " JOIN " + core::sqlSource(orders) + " o ON " + o("custnum") + " = " +
                c("custnum") + " AND " + o("historical") + " = ?";
        params.emplace_back(false);
    }
    std::string where;
    // Adds a condition and its values in one step, which keeps text and values in the same order.
    // No brackets are put around the text, so a condition containing OR must bring its own.
    auto add = [&](const std::string& sql, const std::vector<Value>& values) {
        where += (where.empty() ? "" : " AND ") + sql;
        params.insert(params.end(), values.begin(), values.end());
    };
    for (const SqlCondition& condition : conditions) {
        add(condition.sql, condition.params);
    }
    // `dateField` is null for a re-export and for an event without dates. The name in the
    // statement comes from the schema, not from the stored text, and both end dates are included.
    if (dateField != nullptr) {  // 4
        add(std::string(event.datesOnOrders() ? "o." : "c.") + dateField->column() +
                " BETWEEN ? AND ?",
            {Value(request.begin), Value(request.end)});
    }
    const std::string tracked = " FROM " + core::sqlSource(eventtrk) + " e WHERE ";
    if (ordersJoined) {  // 5
        // A new batch leaves out orders already tracked for this event in whatever batch, so a
        // second run picks up only what is not yet tracked. A re-export does the reverse: for
        // batch 3 of event 7 it takes just the orders with a tracking row for that customer,
        // order, batch and event.
        if (isNew) {
            add(o("ordernum") + " NOT IN (SELECT " + e("ordernum") + tracked + e("eventnum") +
                    " = ?)",
                {Value(event.eventnum)});
        } else {
            add("EXISTS (SELECT 1" + tracked + e("custnum") + " = " + c("custnum") + " AND " +
                    e("ordernum") + " = " + o("ordernum") + " AND " + e("batchnum") + " = ? AND " +
                    e("eventnum") + " = ?)",
                {Value(request.batchnum), Value(event.eventnum)});
        }
    } else {  // 6
        // The same test by customer: one tracking row for the event, from whatever batch, keeps
        // the customer out of a new one. The order number plays no part here.
        if (isNew) {
            add(c("custnum") + " NOT IN (SELECT " + e("custnum") + tracked + e("eventnum") +
                    " = ?)",
                {Value(event.eventnum)});
        } else {
            add("EXISTS (SELECT 1" + tracked + e("custnum") + " = " + c("custnum") + " AND " +
                    e("batchnum") + " = ? AND " + e("eventnum") + " = ?)",
                {Value(request.batchnum), Value(event.eventnum)});
        }
    }

    // 7: the distinct rows of the joined tables, then the layout's constants and list line.
    std::shared_ptr<const platform::TableSchema> layout = eventSelectionLayout(session);
    std::string inner;
    // Only customer columns at first; the order columns are added further down when orders are
    // joined. DISTINCT therefore works on whole customer rows in one case and on customer and
    // order together in the other, so a customer with two orders keeps both.
    for (const FieldDef& field : cust.schema().fields()) {
        if (!isCardColumn(field.name)) {
            inner += (inner.empty() ? "c." : ", c.") + field.column();
        }
    }
    std::string outer;
    std::vector<Value> outerParams;
    // One expression per layout field, in layout order. Constants are bound through `outerParams`
    // as they are written, so their order follows the text as well.
    for (const FieldDef& field : layout->fields()) {
        const bool orderColumn = std::find(std::begin(kOrderColumns), std::end(kOrderColumns),
                                           field.name) != std::end(kOrderColumns);
        std::string source;
        if (field.name == "selected") {
            source = "?";
            outerParams.emplace_back("Yes");
        } else if (field.name == "descline") {
            source = desclineSql(cust.schema(), dialect, ordersJoined);
        } else if (orderColumn && !ordersJoined) {
            // Without the join the inner selection has no order columns, so the layout's order
            // fields are filled with blank values instead.
            source = core::blankColumnSql(field, outerParams);
        } else {
            source = "s." + field.column();
        }
        outer += (outer.empty() ? "" : ", ") + source;
    }
    if (ordersJoined) {
        for (std::string_view name : kOrderColumns) {
            inner += ", " + o(name);
        }
    }
    const std::string sort = ordersJoined ? "s.ordernum" : "s.custnum";
    // `where` cannot be empty at this point, since each branch of steps 5 and 6 adds a condition.
    const std::string select = "SELECT " + outer + " FROM (SELECT DISTINCT " + inner + " FROM " +
                               from + " WHERE " + where + ") s ORDER BY " + sort;
    // The outer column list stands before the inner selection in the text, so its values must come
    // before those of the join and the conditions.
    outerParams.insert(outerParams.end(), params.begin(), params.end());

    // 8
    session.ui().showWait(std::string(kIndexingTempText));
    Table& srchtemp =
        core::selectIntoWorkTable(session, std::move(layout), select, outerParams, "ordernum");
    session.ui().clearWait();
    return srchtemp.count();
}

std::string eventDescline(const platform::Record& row) {
    const platform::TableSchema& schema = row.schema();
    // The row itself shows which kind it is: `bhemmktp` fills `ordernum` with a blank value in a
    // customer selection, so 0 means there is no order date or total to show.
    const bool orderRow = row.get("ordernum").integer() != 0;
    const std::string number = platform::padLeft(
        orderRow ? std::to_string(row.get("ordernum").integer()) : "0", kOrderWidth);
    const std::string name =
        platform::cutToWidth(platform::alltrim(row.get("lastname").text()), kLastWidth) + ", " +
        platform::padRight(row.get("firstname").text(), fieldWidth(schema, "firstname"));
    const std::string date = orderRow ? row.get("odr_date").date().toMdy() : std::string(10, ' ');
    const std::string total = orderRow ? totalText(platform::decimalOf(row.get("odr_total")))
                                       : std::string(kTotalWidth, ' ');
    // The phone is padded to its full width and followed by a blank, so this line keeps the
    // trailing blanks that `desclineSql` trims off. A comparison of the two must allow for that.
    return number + "  " +
           platform::padLeft(std::to_string(row.get("custnum").integer()), kCustWidth) + "   " +
           name + " " + date + "  " + total + "    " +
           platform::padRight(row.get("phone").text(), fieldWidth(schema, "phone")) + " ";
}

}  // namespace quorvane::marketing
