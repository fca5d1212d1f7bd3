/*
 * Builds the result list of the customer and order search and runs the screen that drives it.
 * Ticks and boxes fill a FilterCriteria, which doFind hands to custfilt; that empties the work
 * table filttemp and fills it by INSERT ... SELECT, from cust alone for prospects or from orders
 * joined to cust, and on request from archived years too. The screen then copies the rows into
 * m_rows for display, while printing reads filttemp itself, so both depend on the last search. SQL
 * text and bound values are put together separately and must stay in the same order.
 */
#include "customers/customer_filter.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/custom_code.h"
#include "core/date_pickers.h"
#include "core/field_input.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "maintenance/archive_years.h"
#include "platform/crypto/card_vault.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/key_expression.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::customers {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Serves both as the session alias and as the name of the layout in the store's registry, so
// filterTable can build the table from this one name.
constexpr const char* kFilttemp = "filttemp";
constexpr const char* kProgram = "CUSTFILT";
constexpr const char* kLoadingArchivedText = "Loading Archived Data ...";
constexpr const char* kCustomerGoneText = "Error 102 - Customer not found!";
constexpr std::chrono::seconds kCanceledTime{5};
// A card number typed with more digits than a first-six prefix is compared whole from
// this length on, by its keyed hash.
constexpr size_t kWholeCardDigits = 16;
// Both the longest input answered by a plain prefix search and the length cut from longer input to
// find candidates, matching what cardnum_first6 is compared with.
constexpr size_t kPrefixDigits = 6;

// --- SQL pieces --------------------------------------------------------------------------

std::string spaces(size_t n) {
    // Returns a quoted SQL literal and not bare blanks, so the callers can put it straight into an
    // expression.
    return "'" + std::string(n, ' ') + "'";
}

/// `text` padded with blanks or cut to `width` characters.
std::string fixedWidth(const std::string& text, size_t width) {
    // Appending a full width of blanks first means even an empty text fills the column: 'AB' in
    // width 5 becomes 'AB' plus five blanks, of which the first five characters are kept.
    return "substr(" + text + " || " + spaces(width) + ", 1, " + std::to_string(width) + ")";
}

/// A number right-aligned in `width` positions.
std::string rightAligned(const std::string& column, size_t width) {
    const std::string number = "CAST(" + column + " AS TEXT)";
    // Blanks go in front and the start position skips as many characters as the number has. For
    // 123 in width 10 the joined text has 13 characters, and reading 10 from position 4 gives
    // seven blanks and 123. A number longer than the width loses its leading digits.
    return "substr(" + spaces(width) + " || " + number + ", length(" + number + ") + 1, " +
           std::to_string(width) + ")";
}

/// A date as MM/DD/YYYY; ten blanks for the empty date.
std::string mdyText(const platform::Dialect& dialect, const std::string& column) {
    const std::string iso = dialect.isoDateText(column);
    // Cuts the ISO text by position: 2024-03-09 gives 03 from position 6, 09 from position 9 and
    // 2024 from position 1, so 03/09/2024. The empty date is stored as 0001-01-01 and becomes
    // blanks of the same length, which keeps the columns after it aligned.
    return "CASE WHEN " + iso + " = '0001-01-01' THEN " + spaces(10) + " ELSE substr(" + iso +
           ", 6, 2) || '/' || substr(" + iso + ", 9, 2) || '/' || substr(" + iso + ", 1, 4) END";
}

// Takes the width from the table's schema, so the list line follows the declared field and not a
// number repeated here.
size_t widthOf(const Table& table, std::string_view field) {
    return static_cast<size_t>(core::fieldOf(table, field).width);
}

/// The order row's list line (the layout of the order list, 117 characters at most).
std::string orderLineSql(const platform::Dialect& dialect, const Table& cust, const Table& orders) {
    auto c = [&](std::string_view field) { return core::columnOf(cust, "c", field); };
    auto o = [&](std::string_view field) { return core::columnOf(orders, "o", field); };
    // The parts of fixed length, separators included, add up to 113 characters, so the limit of
    // 117 leaves four for sales_id and odr_type together. Names are cut after joining: Montgomery,
    // Alexander becomes "Montgomery, Alexa" in its 17 positions. The outer RTRIM drops trailing
    // blanks, so lines differ in length although their columns align.
    return "RTRIM(" + rightAligned(o("custnum"), 10) + " || '  ' || " +
           rightAligned(o("ordernum"), 10) + " || '  ' || " +
           fixedWidth(o("sales_id"), widthOf(orders, "sales_id")) + " || '  ' || " +
           fixedWidth(o("odr_type"), widthOf(orders, "odr_type")) + " || '  ' || " +
           mdyText(dialect, o("odr_date")) + " || '-' || " + fixedWidth(o("timeofsale"), 8) +
           " || '  ' || " +
           fixedWidth("RTRIM(" + c("lastname") + ") || ', ' || " + c("firstname"), 17) +
           " || '  - ' || " + fixedWidth("RTRIM(" + c("city") + ") || ', ' || " + c("state"), 15) +
           " || '  ' || " + mdyText(dialect, o("holduntil")) + " || ' ' || substr(" +
           o("holdreason") + ", 1, 15))";
}

/// The prospect row's list line.
std::string prospectLineSql(const Table& cust) {
    auto c = [&](std::string_view field) { return core::columnOf(cust, "c", field); };
    // Starts with the customer number and name in the same widths as the order line, but gives the
    // city and state 20 positions. The last part, sales_id, is not padded because nothing follows
    // it.
    return "RTRIM(" + rightAligned(c("custnum"), 10) + " || '  ' || " +
           fixedWidth("RTRIM(" + c("lastname") + ") || ', ' || " + c("firstname"), 17) +
           " || '     ' || " + fixedWidth("RTRIM(" + c("city") + ") || ', ' || " + c("state"), 20) +
           " || '   ' || " + c("sales_id") + ")";
}

/// A WHERE clause under construction: conditions joined with AND and their values in order.
class Conditions {
public:
    // No brackets are put around a condition, so one that contains OR must bring its own, as the
    // card condition does; otherwise AND would bind tighter and loosen the whole clause. The
    // values must be given in the order of the question marks in the text.
    void add(std::string sql, std::vector<Value> params = {}) {
        m_sql += (m_sql.empty() ? "" : " AND ") + sql;
        m_params.insert(m_params.end(), std::make_move_iterator(params.begin()),
                        std::make_move_iterator(params.end()));
    }
    const std::string& sql() const { return m_sql; }
    const std::vector<Value>& params() const { return m_params; }

private:
    std::string m_sql;
    std::vector<Value> m_params;
};

/// "The trimmed `column` occurs in the list text": a bound list, and never an empty key.
void occursIn(Conditions& where, const platform::Dialect& dialect, const std::string& column,
              const std::string& list) {
    // The column is trimmed on both uses, so the padding of a fixed-width field does not prevent a
    // match. The list is bound as a value, so quotes inside it need no escaping.
    const std::string key = "TRIM(" + column + ")";
    where.add(key + " <> ? AND " + dialect.positionOf("?", key) + " > 0", {Value(""), Value(list)});
}

/// The INSERT's column list and the SELECT list that fills it, in the same order.
struct Columns {
    std::string insert;
    std::string select;
    // Adding target and source in one call keeps the two lists the same length and in step; SQL
    // pairs them by position, not by name.
    void add(const std::string& target, const std::string& source) {
        insert += (insert.empty() ? "" : ", ") + target;
        select += (select.empty() ? "" : ", ") + source;
    }
};

/// `filttemp`'s hidden key columns: from the `cust` tag keyed alike (`uppboth` is `odrtag`
/// over fields of the same widths), else bound as the key of a blank row.
void addKeys(Columns& columns, std::vector<Value>& params, const Table& filttemp,
             const Table& cust) {
    // The rows arrive through plain SQL, so the key columns must be filled by the INSERT itself.
    // This blank record supplies a key of the right form where cust has no tag to copy from.
    const Record blank(filttemp.schema());
    for (const platform::CompiledTag& tag : filttemp.schema().tags()) {
        // A tag without a hidden column has nothing to fill here.
        if (!tag.hiddenColumn) {
            continue;
        }
        const platform::CompiledTag* same = nullptr;
        for (const platform::CompiledTag& custTag : cust.schema().tags()) {
            // Tags are paired by their key expression, ignoring case, because the same key can go
            // by different tag names in the two tables. If several cust tags share the expression,
            // the last one is used.
            if (custTag.hiddenColumn &&
                platform::lower(custTag.def.expression) == platform::lower(tag.def.expression)) {
                same = &custTag;
            }
        }
        if (same != nullptr) {
            columns.add(tag.column, "c." + same->column);
        } else {
            columns.add(tag.column, "?");
            // Pushed in the order the question marks enter the SELECT list. The callers start with
            // an empty params list and add no other question marks to that list, so the positions
            // agree.
            params.push_back(tag.key->evaluate(blank));
        }
    }
}

/// Runs an INSERT ... SELECT into `filttemp`.
void insertRows(Table& filttemp, const Columns& columns, const std::string& from,
                const Conditions& where, std::vector<Value> params) {
    // The SELECT list stands before WHERE in the statement, so its values must come first.
    // Swapping the two groups would bind key values to conditions and the reverse.
    params.insert(params.end(), where.params().begin(), where.params().end());
    const std::string sql = "INSERT INTO " + core::sqlSource(filttemp) + " (" + columns.insert +
                            ") SELECT " + columns.select + " FROM " + from +
                            (where.sql().empty() ? "" : " WHERE " + where.sql());
    std::unique_ptr<platform::Statement> statement = filttemp.database().connection().prepare(sql);
    // Binding covers both groups at once; the single step that follows carries out the whole
    // INSERT, and its result is not looked at.
    statement->bindAll(params);
    (void)statement->step();
}

// --- the card criterion ------------------------------------------------------------------

/// The orders (record numbers) of one `orders` table whose first six digits are `digits`'
/// and whose number, decrypted, begins with `digits`; only numbers at least `minimum` digits
/// long (the masked `cardnum` has one character per digit) are decrypted.
std::vector<int64_t> decryptedMatches(core::Session& session, Table& orders,
                                      const std::string& digits, size_t minimum) {
    // Stays empty when the vault cannot be opened. The caller then builds a condition on an empty
    // match table, so the search finds nothing by this route instead of ignoring the card
    // criterion.
    std::vector<int64_t> matches;
    std::string error;
    platform::CardVault* vault = session.context().cardVault(error);
    if (vault == nullptr) {
        session.ui().message("Unable to open the card key file: " + error);
        return matches;
    }
    // The database narrows the candidates by first six digits and by length, so that as few
    // numbers as possible are decrypted. Typing 12 digits, for example, leaves out stored numbers
    // shorter than 12.
    const std::string sql = "SELECT o._recno, " + core::columnOf(orders, "o", "cardnum_enc") +
                            " FROM " + core::sqlSource(orders) + " o WHERE " +
                            core::columnOf(orders, "o", "cardnum_first6") + " = ? AND length(" +
                            core::columnOf(orders, "o", "cardnum") + ") >= ?";
    std::unique_ptr<platform::Statement> statement = orders.database().connection().prepare(sql);
    // Cutting six digits assumes the caller passes more than that; cardCondition answers shorter
    // input before it gets here.
    statement->bindAll(
        {Value(digits.substr(0, kPrefixDigits)), Value(static_cast<int64_t>(minimum))});
    while (statement->step()) {
        const std::string stored =
            platform::alltrim(statement->column(1, platform::ValueKind::Text).text());
        // An order without an encrypted number cannot be compared beyond its first six digits, so
        // it is passed over.
        if (stored.empty()) {
            continue;
        }
        std::optional<platform::Secret> clear = vault->decrypt(stored, error, kOrderCardContext);
        // A number that does not decrypt is left out without a message and the loop goes on. Both
        // sides are reduced to digits before comparing, so separators in the stored number do not
        // matter.
        if (clear && core::digitsOf(clear->reveal()).starts_with(digits)) {
            matches.push_back(statement->columnInt(0));
        }
    }
    return matches;
}

/// The card criterion on one `orders` table. The number is vaulted: up to six digits are
/// a prefix of `cardnum_first6`; a whole number (16 digits or more) is its keyed hash, or a
/// longer number beginning with it; between, the candidates of the first six digits are
/// decrypted, and only they. The matches are kept in a work table the condition reads.
void cardCondition(core::Session& session, Conditions& where, Table& orders,
                   const std::string& typed,
                   std::vector<std::unique_ptr<platform::WorkTable>>& keep) {
    const std::string trimmed = platform::alltrim(typed);
    // Blank input adds no condition at all, so the other criteria alone decide which orders are
    // listed.
    if (trimmed.empty()) {
        return;
    }
    if (platform::cardFirst6(trimmed).empty()) {
        where.add("1 = 0");  // letters or signs: no card number begins with them
        return;
    }
    const std::string digits = core::digitsOf(trimmed);
    const platform::Dialect& dialect = orders.database().connection().dialect();
    // Up to six digits can be answered from the clear prefix column, without the vault: typing
    // 1234 matches each order whose first six digits begin with 1234.
    if (digits.size() <= kPrefixDigits) {
        where.add(dialect.likeCondition(core::columnOf(orders, "o", "cardnum_first6")),
                  {Value(platform::likePattern(digits, platform::LikeMatch::Prefix))});
        return;
    }
    // Decides how far decryption has to go. With 16 digits typed, equal numbers are found by hash
    // and only stored numbers of 17 or more digits are decrypted; with 12 typed there is no hash
    // test, and numbers from 12 digits up are decrypted.
    const bool whole = digits.size() >= kWholeCardDigits;
    const std::vector<int64_t> matches =
        decryptedMatches(session, orders, digits, whole ? digits.size() + 1 : digits.size());

    platform::TableDef def{.name = "filtcard", .database = platform::DatabaseKind::Work};
    def.fields = {{"recno", 'N', 12, 0}};
    auto layout = std::make_shared<const platform::TableSchema>(std::move(def));
    // The size of keep goes into the name, so that each table made for the same list gets a name
    // of its own.
    std::unique_ptr<platform::WorkTable> table = platform::WorkTable::create(
        session.store().work(), layout, "filtcard" + std::to_string(keep.size()));
    std::vector<Record> rows;
    for (int64_t recno : matches) {
        Record row(table->schema());
        row.set("recno", Value(recno));
        rows.push_back(std::move(row));
    }
    table->appendAll(rows);
    // Uses the alias o for the orders table, so the condition fits only a statement that names
    // orders that way, as selectOrders does.
    const std::string inMatches = "o._recno IN (SELECT " + core::columnOf(*table, "m", "recno") +
                                  " FROM " + core::sqlSource(*table) + " m)";
    if (whole) {
        std::string error;
        platform::CardVault* vault = session.context().cardVault(error);
        // Without a vault, or with an empty hash, a dash is bound in place of the hash, so orders
        // whose cardnum_hmac is blank are not taken for matches.
        const std::string hash = vault != nullptr ? vault->keyedHash(digits) : std::string();
        where.add("(" + core::columnOf(orders, "o", "cardnum_hmac") + " = ? OR " + inMatches + ")",
                  {Value(hash.empty() ? std::string("-") : hash)});
    } else {
        where.add(inMatches);
    }
    // The condition holds just the table's name, so the table is handed to the caller, who must
    // keep it until the INSERT has run.
    keep.push_back(std::move(table));
}

// --- the selections ----------------------------------------------------------------------

/// The date range the criteria give: an empty end date counts as today.
core::DateRange queryRange(core::Session& session, const FilterCriteria& criteria) {
    // An empty begin date is passed on as it is; LoadArchData puts its own first year in its
    // place.
    return {criteria.begdate,
            criteria.enddate.isEmpty() ? session.clock().today() : criteria.enddate};
}

// Of the criteria, just the date range and the active tick are applied here, and the range is
// tested against the customer's entdate, as there is no order to take a date from. Columns not
// named in the INSERT, such as ordernum, are left to the table's defaults.
void selectProspects(core::Session& session, Table& filttemp, Table& cust,
                     const FilterCriteria& criteria) {
    Columns columns;
    for (std::string_view field : {"custnum", "lastname", "firstname", "city", "phone", "active"}) {
        columns.add(core::fieldOf(filttemp, field).column(), core::columnOf(cust, "c", field));
    }
    columns.add(core::fieldOf(filttemp, "listbox").column(), prospectLineSql(cust));
    std::vector<Value> params;
    // Must come before the params are handed to insertRows, since it adds both the key columns and
    // the values bound for them.
    addKeys(columns, params, filttemp, cust);

    auto c = [&](std::string_view field) { return core::columnOf(cust, "c", field); };
    Conditions where;
    where.add(c("custtype") + " = ?", {Value("P")});
    if (criteria.usedaterange) {
        const core::DateRange range = queryRange(session, criteria);
        where.add(c("entdate") + " >= ? AND " + c("entdate") + " <= ?",
                  {Value(range.begin), Value(range.end)});
    }
    if (criteria.activeonly) {
        where.add(c("active") + " = ?", {Value(true)});
    }
    insertRows(filttemp, columns, core::sqlSource(cust) + " c", where, std::move(params));
}

/// The order selection over one table set (the live year's or an archived year's `orders`
/// and `items`), joined to the live `cust`.
void selectOrders(core::Session& session, Table& filttemp, Table& cust, Table& orders, Table* items,
                  const FilterCriteria& criteria) {
    const platform::Dialect& dialect = filttemp.database().connection().dialect();
    Columns columns;
    // Walks the fields of filttemp, so the INSERT follows its layout. Customer fields are tested
    // before those of orders, which settles a name that both tables have. A field known to neither
    // source is left out of the INSERT, which also lets an archived orders table lack a field.
    for (const platform::FieldDef& field : filttemp.schema().fields()) {
        const std::string& name = field.name;
        if (name == "lastname" || name == "firstname" || name == "city" || name == "phone" ||
            name == "active") {
            columns.add(field.column(), core::columnOf(cust, "c", name));
        } else if (name == "selected") {
            columns.add(field.column(), "'Yes'");
        } else if (name == "listbox") {
            columns.add(field.column(), orderLineSql(dialect, cust, orders));
        } else if (orders.schema().field(name) != nullptr) {
            columns.add(field.column(), core::columnOf(orders, "o", name));
        }
    }
    std::vector<Value> params;
    addKeys(columns, params, filttemp, cust);

    auto o = [&](std::string_view field) { return core::columnOf(orders, "o", field); };
    auto c = [&](std::string_view field) { return core::columnOf(cust, "c", field); };
    // An inner join: an order whose customer is no longer in the live cust is not listed, and that
    // holds for archived orders as well.
    std::string from = core::sqlSource(orders) + " o JOIN " + core::sqlSource(cust) + " c ON " +
                       c("custnum") + " = " + o("custnum");
    Conditions where;
    where.add(o("odr_status") + " <> ?", {Value("D")});
    where.add(o("odr_type") + " <> ?", {Value("E")});
    if (criteria.selitems) {
        // Items were asked for but the table is not there, as when an archived year's items did
        // not open. The false condition yields no rows, where dropping the criterion would list
        // every order.
        if (items == nullptr) {
            where.add("1 = 0");
        } else {
            from += " JOIN " + core::sqlSource(*items) + " i ON " +
                    core::columnOf(*items, "i", "ordernum") + " = " + o("ordernum");
            occursIn(where, dialect, core::columnOf(*items, "i", "item"), criteria.itemlist);
        }
    }
    if (criteria.activeonly) {
        where.add(c("active") + " = ?", {Value(true)});
    }
    if (criteria.usedaterange) {
        const core::DateRange range = queryRange(session, criteria);
        where.add(o("odr_date") + " >= ? AND " + o("odr_date") + " <= ?",
                  {Value(range.begin), Value(range.end)});
    }
    if (criteria.unprocessedonly) {
        where.add(o("processed") + " = ?", {Value(false)});
    }
    // The empty date stands for an order that has not shipped.
    if (criteria.notshipped) {
        where.add(o("fxshipdate") + " = ?", {Value(Date())});
    }
    // The last day of the hold still counts: an order held until today is listed, one held until
    // yesterday is not.
    if (criteria.onhold) {
        where.add(o("holduntil") + " >= ?", {Value(session.clock().today())});
    }
    // Conditions are joined by AND, so ticking this together with returns asks for two types at
    // once and finds no order.
    if (criteria.backordered) {
        where.add(o("odr_type") + " = ?", {Value("B")});
    }
    if (criteria.returnsonly) {
        where.add(o("odr_type") + " = ?", {Value("R")});
    }
    if (criteria.usesalesid) {
        where.add(o("sales_id") + " = ?", {Value(platform::rtrim(criteria.filtsalesid))});
    }
    // Declared at function level so the match tables outlive the insertRows call at the end, whose
    // SQL reads them. Moving it into the block below would release them too early.
    std::vector<std::unique_ptr<platform::WorkTable>> cardMatches;
    if (criteria.useccnum) {
        cardCondition(session, where, orders, criteria.srchcardnum, cardMatches);
    }
    if (criteria.seladv) {
        occursIn(where, dialect, o("advert"), criteria.advlist);
    }
    // An empty box is held as 0, so with the tick set it looks for orders whose paynum is 0.
    if (criteria.usepaynum) {
        where.add(o("paynum") + " = ?", {Value(criteria.filtpaynum)});
    }
    if (criteria.tracknum) {
        where.add(dialect.likeCondition(o("shiptrack")),
                  {Value(platform::likePattern(platform::alltrim(criteria.srchtrckno),
                                               platform::LikeMatch::Prefix))});
    }
    if (criteria.pendingorders) {
        where.add(o("pending") + " = ?", {Value(true)});
    }
    if (criteria.lSelectAltOrderNums) {
        where.add(o("oth_odrnum") + " = ?", {Value(platform::alltrim(criteria.cAlternateOdrNum))});
    }
    // The one number criterion that is tested on the customer and not on the order.
    if (criteria.lSelectAltCustNums) {
        where.add(c("altcustnum") + " = ?", {Value(platform::alltrim(criteria.cAlternateCustNum))});
    }
    if (criteria.cselectoldordernums) {
        where.add(o("saveodr") + " = ?", {Value(platform::alltrim(criteria.cOldOdrNum))});
    }
    insertRows(filttemp, columns, from, where, std::move(params));
}

/// A table of an archived year open in a work area for one pass; nullptr when it could not
/// be opened (or no table was asked for).
struct YearTable {
    // Opens the table under an alias of its own, for example y2019_filter_orders, so it does not
    // displace the live table of the same name. An empty name opens nothing and leaves the pointer
    // null, which callers must test.
    YearTable(core::Session& session, const maintenance::ArchiveYear& year, std::string_view name,
              const std::string& prefix)
        : m_session(session), m_alias(prefix + std::string(name)) {
        if (name.empty()) {
            return;
        }
        core::OpenAliasTable(session, name, year.folder, core::ModeClause::Default, {}, m_alias,
                             kProgram);
        table = session.area(m_alias);
    }
    // Closes the area only if this object opened it, so leaving the loop body early, by continue
    // or by an exception, still gives the area back.
    ~YearTable() {
        if (table != nullptr) {
            m_session.closeArea(m_alias);
        }
    }
    // A copy would close the same alias a second time, so copying is ruled out.
    YearTable(const YearTable&) = delete;
    YearTable& operator=(const YearTable&) = delete;

    Table* table = nullptr;

private:
    core::Session& m_session;
    std::string m_alias;
};

/// LoadArchData: the archived years' matching orders, newest year first; with the date
/// range only the years from the begin date's (1 January 1980 when empty) to the end date's.
void LoadArchData(core::Session& session, Table& filttemp, Table& cust,
                  const FilterCriteria& criteria) {
    platform::WaitNotice loading(session.ui(), kLoadingArchivedText);
    const std::optional<std::vector<maintenance::ArchiveYear>> years =
        maintenance::archiveYears(session);
    // Ends just the archive pass: the live orders already in filttemp stay in the list. The
    // waiting notice is cleared before the message comes up.
    if (!years) {
        loading.clear();
        session.ui().message(std::string(maintenance::kOrdrhistMissingText));
        return;
    }
    const core::DateRange range = queryRange(session, criteria);
    // Works on whole years: an empty begin date and an end date of 30 June 2021 give 1980 to 2021.
    // The exact days are then tested in selectOrders.
    const int firstYear = range.begin.isEmpty() ? 1980 : range.begin.year();
    const int lastYear = range.end.year();
    for (const maintenance::ArchiveYear& year : *years) {
        // Years are skipped only when the date range is ticked; otherwise the range computed above
        // has no effect. The test also saves opening tables that could not contribute a row.
        if (criteria.usedaterange && (year.year < firstYear || year.year > lastYear)) {
            continue;
        }
        // The year's tables go through the opener, so a missing one brings the table-open
        // error box; they are closed again after the year's selection.
        const std::string prefix = "y" + std::to_string(year.year) + "_filter_";
        YearTable orders(session, year, "orders", prefix);
        YearTable items(session, year, criteria.selitems ? "items" : "", prefix);
        // A year without its orders is passed over and the others still load. A missing items
        // table is not tested here, because selectOrders handles the null pointer.
        if (orders.table == nullptr) {
            continue;
        }
        selectOrders(session, filttemp, cust, *orders.table, items.table, criteria);
    }
}

// Throws when the table does not open, so callers get a reference and need no null test. The table
// is put on its custnum tag.
Table& storedCust(core::Session& session) {
    Table* cust =
        core::openedTable(session, "cust", session.dataSet.datadir, core::ModeClause::Default,
                          "custnum", kProgram, core::OpenOrder::OnTag);
    if (cust == nullptr) {
        throw std::runtime_error("the customer table cannot be opened");
    }
    return *cust;
}

// A variable that is missing or holds something other than text reads as empty, so a called
// program that leaves it unset cannot break the criteria.
std::string memText(core::Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value != nullptr && value->isText() ? value->text() : std::string();
}

// Shows 0 as an empty box, the reverse of setBox, which reads an empty box as 0.
std::string numberText(int64_t number) {
    return number == 0 ? std::string() : std::to_string(number);
}

}  // namespace

// --- criteria and the selection program ---------------------------------------------------

FilterCriteria defaultFilterCriteria(core::Session& session) {
    FilterCriteria criteria;
    const Date today = session.clock().today();
    // On 17 March the range runs from 1 to 17 March. The dates and the sales ID are only prefilled
    // here; they take effect once usedaterange or usesalesid is set.
    criteria.begdate = Date(today.year(), today.month(), 1);
    criteria.enddate = today;
    criteria.filtsalesid = session.login.lastid;
    return criteria;
}

// True means doFind searches without asking. Criteria not named here, such as notshipped or
// onhold, still bring up the question when they are ticked alone.
bool narrowsList(const FilterCriteria& c) {
    return c.activeonly || c.unprocessedonly || c.usedaterange || c.selitems || c.seladv ||
           c.prospectsonly || c.backordered || c.useccnum;
}

Table& filterTable(core::Session& session) {
    if (Table* table = session.area(kFilttemp)) {
        // A table open under this alias is reused only if it has the listbox field; one with
        // another layout is closed and built anew. References obtained earlier do not survive that
        // close.
        if (table->record().has("listbox")) {
            return *table;
        }
        session.closeArea(kFilttemp);
    }
    platform::Store& store = session.store();
    return session.addArea(
        platform::WorkTable::create(store.work(), store.registry().layout(kFilttemp), kFilttemp));
}

int custfilt(core::Session& session, const FilterCriteria& criteria) {
    Table& filttemp = filterTable(session);
    if (auto* work = dynamic_cast<platform::WorkTable*>(&filttemp)) {
        // Must come before the selections, since each of them only adds rows; the live year and
        // the archived years rely on this to build up one list.
        work->zap();
    }
    Table& cust = storedCust(session);
    if (criteria.prospectsonly) {
        selectProspects(session, filttemp, cust, criteria);
        (void)filttemp.setOrder("uppboth");
    } else {
        {
            // The notice lives in a block of its own, so it is gone before LoadArchData puts up
            // the next one.
            platform::WaitNotice querying(session.ui(), kQueryingText);
            Table& orders = core::storedTable(session, "orders");
            // The items table is opened only when items are a criterion; otherwise selectOrders
            // gets null and does not look at it.
            Table* items = criteria.selitems ? &core::storedTable(session, "items") : nullptr;
            selectOrders(session, filttemp, cust, orders, items, criteria);
        }
        if (criteria.inclarchdata) {
            LoadArchData(session, filttemp, cust, criteria);
        }
        (void)filttemp.setOrder("ordernum");
    }
    // The rows came in by SQL, so the table is placed on its first row, in the order just set, for
    // whoever reads it next.
    filttemp.goTop();
    return 0;
}

// --- the screen ---------------------------------------------------------------------------

CustomerFilter::CustomerFilter(core::Session& session)
    : m_session(session), m_criteria(defaultFilterCriteria(session)) {}

void CustomerFilter::open() {
    m_criteria = defaultFilterCriteria(m_session);
    m_prospectsLock = false;
    // Closing and reopening drops the rows of an earlier showing, so the table agrees with the
    // empty m_rows below.
    m_session.closeArea(kFilttemp);
    (void)filterTable(m_session);
    m_rows.clear();
    m_kind = FilterListKind::None;
    m_highlight = -1;
    m_titlebar = " ";
}

bool CustomerFilter::checked(FilterCheck check) const {
    const FilterCriteria& c = m_criteria;
    switch (check) {
        case FilterCheck::Active:
            return c.activeonly;
        case FilterCheck::Prospects:
            return c.prospectsonly;
        case FilterCheck::DateRange:
            return c.usedaterange;
        case FilterCheck::Unprocessed:
            return c.unprocessedonly;
        case FilterCheck::NotShipped:
            return c.notshipped;
        case FilterCheck::OnHold:
            return c.onhold;
        case FilterCheck::Backordered:
            return c.backordered;
        case FilterCheck::Returns:
            return c.returnsonly;
        case FilterCheck::SalesId:
            return c.usesalesid;
        case FilterCheck::CardNum:
            return c.useccnum;
        case FilterCheck::SourceKeys:
            return c.seladv;
        case FilterCheck::Items:
            return c.selitems;
        case FilterCheck::PayNum:
            return c.usepaynum;
        case FilterCheck::TrackNum:
            return c.tracknum;
        case FilterCheck::Archived:
            return c.inclarchdata;
        case FilterCheck::Pending:
            return c.pendingorders;
        case FilterCheck::AltOrderNum:
            return c.lSelectAltOrderNums;
        case FilterCheck::AltCustNum:
            return c.lSelectAltCustNums;
    }
    return false;
}

// The prospects lock bars criteria that concern orders. The date range stays available because
// selectProspects can apply it to entdate.
bool CustomerFilter::enabled(FilterCheck check) const {
    switch (check) {
        case FilterCheck::Unprocessed:
        case FilterCheck::Items:
        case FilterCheck::SourceKeys:
        case FilterCheck::NotShipped:
        case FilterCheck::OnHold:
            return !m_prospectsLock;
        default:
            return true;
    }
}

void CustomerFilter::setChecked(FilterCheck check, bool on) {
    guarded([&] {
        if (!enabled(check)) {
            return;
        }
        // Dropped on each accepted click, so a focus set by an earlier tick does not linger; the
        // ticks that need a text box set it again below.
        m_focus.reset();
        FilterCriteria& c = m_criteria;
        switch (check) {
            case FilterCheck::Active:
                c.activeonly = on;
                break;
            case FilterCheck::Prospects:
                c.prospectsonly = on;
                m_prospectsLock = on;
                if (on) {
                    // These are cleared as well as locked, since narrowsList would otherwise still
                    // count ticks the user can no longer change. Unticking prospects lifts the
                    // lock but does not bring them back.
                    c.unprocessedonly = c.selitems = c.seladv = c.notshipped = c.onhold = false;
                    c.usedaterange = false;
                }
                break;
            case FilterCheck::DateRange:
                // The new value of the tick is not used: any click runs the date dialog, and its
                // outcome decides whether the range is on.
                dateRangeClicked();
                break;
            case FilterCheck::Unprocessed:
                c.unprocessedonly = on;
                break;
            case FilterCheck::NotShipped:
                c.notshipped = on;
                break;
            case FilterCheck::OnHold:
                c.onhold = on;
                break;
            case FilterCheck::Backordered:
                c.backordered = on;
                break;
            case FilterCheck::Returns:
                c.returnsonly = on;
                break;
            case FilterCheck::SalesId:
                c.usesalesid = on;
                break;
            case FilterCheck::CardNum:
                cardClicked();
                break;
            case FilterCheck::SourceKeys:
                c.seladv = on;
                if (on) {
                    // The list travels through a session variable: set before the program runs and
                    // read back afterwards. Unticking leaves the list in place, so the next tick
                    // offers it again.
                    m_session.setMemvar("advlist", Value(c.advlist));
                    (void)m_session.modules.run(m_session, "seladv");
                    c.advlist = memText(m_session, "advlist");
                }
                break;
            case FilterCheck::Items:
                c.selitems = on;
                if (on) {
                    m_session.setMemvar("itemlist", Value(c.itemlist));
                    (void)m_session.modules.run(m_session, "select_items_for_filter");
                    c.itemlist = memText(m_session, "itemlist");
                }
                break;
            case FilterCheck::PayNum:
                c.usepaynum = on;
                break;
            case FilterCheck::TrackNum:
                c.tracknum = on;
                if (on) {
                    m_focus = FilterBox::TrackNum;
                }
                break;
            case FilterCheck::Archived:
                c.inclarchdata = on;
                break;
            case FilterCheck::Pending:
                c.pendingorders = on;
                break;
            case FilterCheck::AltOrderNum:
                c.lSelectAltOrderNums = on;
                if (on) {
                    m_focus = FilterBox::AltOrderNum;
                }
                break;
            case FilterCheck::AltCustNum:
                c.lSelectAltCustNums = on;
                if (on) {
                    m_focus = FilterBox::AltCustNum;
                }
                break;
        }
    });
}

void CustomerFilter::dateRangeClicked() {
    m_session.setMemvar("begdate", Value(m_criteria.begdate));
    m_session.setMemvar("enddate", Value(m_criteria.enddate));
    m_session.setMemvar("daterange", Value(m_criteria.daterange));
    // This flag is shared by the whole session, so a cancel left from an earlier dialog would
    // otherwise switch the range off below.
    m_session.mainLoop.cancelpressed = false;
    core::daternge(m_session);
    auto dateOf = [this](std::string_view name) {
        const Value* value = m_session.memvar(name);
        return value != nullptr && value->isDate() ? value->date() : Date();
    };
    m_criteria.begdate = dateOf("begdate");
    m_criteria.enddate = dateOf("enddate");
    m_criteria.daterange = memText(m_session, "daterange");
    // Cancelling turns the criterion off, although the dates read back above are kept for the next
    // time.
    m_criteria.usedaterange = !m_session.mainLoop.cancelpressed;
}

void CustomerFilter::cardClicked() {
    m_session.setMemvar("srchcardnum", Value(m_criteria.srchcardnum));
    (void)m_session.modules.run(m_session, "addccsch");
    m_criteria.srchcardnum = memText(m_session, "srchcardnum");
    // The tick follows the text that comes back and not the click: a blank number switches the
    // criterion off, anything else switches it on.
    m_criteria.useccnum = !platform::alltrim(m_criteria.srchcardnum).empty();
}

std::string CustomerFilter::box(FilterBox box) const {
    switch (box) {
        case FilterBox::SalesId:
            return m_criteria.filtsalesid;
        case FilterBox::PayNum:
            return numberText(m_criteria.filtpaynum);
        case FilterBox::TrackNum:
            return m_criteria.srchtrckno;
        case FilterBox::AltOrderNum:
            return m_criteria.cAlternateOdrNum;
        case FilterBox::AltCustNum:
            return m_criteria.cAlternateCustNum;
    }
    return {};
}

void CustomerFilter::setBox(FilterBox box, std::string_view text) {
    switch (box) {
        case FilterBox::SalesId:
            m_criteria.filtsalesid = std::string(text);
            break;
        case FilterBox::PayNum: {
            // Other characters are ignored, so 12-345 becomes 12345. Keeping the first ten digits
            // at most also means stoll cannot overflow, and no digits at all gives 0 without
            // calling it.
            const std::string digits = core::digitsOf(text);
            m_criteria.filtpaynum =
                digits.empty() ? 0
                               : std::stoll(digits.substr(0, std::min<size_t>(digits.size(), 10)));
            break;
        }
        case FilterBox::TrackNum:
            m_criteria.srchtrckno = std::string(text);
            break;
        case FilterBox::AltOrderNum:
            m_criteria.cAlternateOdrNum = std::string(text);
            break;
        case FilterBox::AltCustNum:
            m_criteria.cAlternateCustNum = std::string(text);
            break;
    }
}

void CustomerFilter::highlight(int row) {
    // A row of -1 means nothing is highlighted. Any other row outside the list is ignored and the
    // old highlight stays.
    if (row >= -1 && row < static_cast<int>(m_rows.size())) {
        m_highlight = row;
    }
}

void CustomerFilter::readRows() {
    m_rows.clear();
    Table& filttemp = filterTable(m_session);
    // Copies the rows in table order, so the index of m_rows is the line on the screen and the
    // highlight can be used as an index directly.
    for (filttemp.goTop(); !filttemp.eof(); filttemp.skip()) {
        m_rows.push_back({filttemp.get("custnum").integer(), filttemp.get("ordernum").integer(),
                          filttemp.get("listbox").text()});
    }
    filttemp.goTop();
    // The first row is highlighted after a search, or none when the list is empty, which keeps the
    // highlight within m_rows.
    m_highlight = m_rows.empty() ? -1 : 0;
}

void CustomerFilter::find() {
    guarded([this] { doFind(); });
}

void CustomerFilter::doFind() {
    // The question comes only when nothing narrows the list. Answering no leaves filttemp and the
    // rows of the last search untouched, so the old list stays on screen.
    if (!narrowsList(m_criteria) && !m_session.ui().yesno(kNotNarrowedQuestion, true)) {
        m_session.ui().timedNotice(kFilterCanceledText, kCanceledTime);
        if (m_rows.empty()) {
            m_session.ui().message(kNoMatchesText);
        }
        return;
    }
    (void)custfilt(m_session, m_criteria);
    // Records what the list holds at the time of the search. Printing and opening a row go by this
    // and not by the prospects tick, which may have been changed since.
    m_kind = m_criteria.prospectsonly ? FilterListKind::Prospects : FilterListKind::Orders;
    m_titlebar = m_criteria.prospectsonly ? kProspectHeadings : kOrderHeadings;
    readRows();
    if (m_rows.empty()) {
        m_session.ui().message(kNoMatchesText);
    }
}

void CustomerFilter::print() {
    guarded([this] {
        Table& filttemp = filterTable(m_session);
        if (filttemp.count() == 0 || !m_session.ui().yesno(kPrintQuestion, true)) {
            return;
        }
        if (m_kind != FilterListKind::Orders) {
            return;  // a prospect list has no report
        }
        platform::ReportService* reports = m_session.context().reports();
        if (reports == nullptr) {
            return;
        }
        // The report is given the table itself, so it is rewound before the run and again
        // afterwards, when the report may have left it on another row.
        filttemp.goTop();
        platform::ReportRequest request;
        request.layout = kCustOdrsLayout;
        request.rows = &filttemp;
        request.output = platform::ReportRequest::Output::PreviewPrintDialog;
        (void)reports->run(request);
        filttemp.goTop();
    });
}

void CustomerFilter::openRow() {
    guarded([this] { doOpenRow(); });
}

void CustomerFilter::doOpenRow() {
    // Covers an empty list too, where the highlight is -1, and makes the index below valid.
    if (m_highlight < 0 || m_highlight >= static_cast<int>(m_rows.size())) {
        return;
    }
    // A copy and not a reference, so the numbers stay good even if m_rows is refilled.
    const FilterRow row = m_rows[static_cast<size_t>(m_highlight)];
    Table& cust = storedCust(m_session);
    (void)cust.setOrder("custnum");
    // The list is a snapshot, so the customer may have been removed since the search; the exact
    // seek finds that out before another screen is started.
    if (!cust.seek(Value(row.custnum), platform::SeekMode::Exact)) {
        m_session.ui().message(kCustomerGoneText);
        return;
    }
    m_session.setMemvar("cursourcekey", Value(std::string()));
    // A prospect has no order to open, so only the customer program is run and finds its record by
    // the position the seek left in cust. For orders the number is passed along.
    if (m_kind == FilterListKind::Prospects) {
        // The view steps out of sight while the customer screen runs.
        (void)m_session.modules.run(m_session, "customer", {Value("EDIT")});
    } else {
        (void)m_session.modules.run(m_session, "order1", {Value("EDIT"), Value(row.ordernum)});
    }
}

void CustomerFilter::exit() {
    close();
}

// --- the module ---------------------------------------------------------------------------

void runCustomerFilter(core::Session& session) {
    // When the hook reports that it has handled the call, the built-in screen is not shown and
    // srchtemp is left alone.
    if (core::Check_For_Custom_Code(session, kFilterHook, session.startup.versioncode,
                                    {Value(false), Value(std::string())})) {
        return;
    }
    session.closeArea("srchtemp");
    CustomerFilter screen(session);
    screen.open();
    session.screens().show(screen);
    session.closeArea("srchtemp");
    // Comes after the area is closed, so srchtemp is given back even when this call throws.
    screen.rethrowPending();
}

void registerCustomerFilter(core::Modules& modules) {
    // Makes the screen available to modules.run under this name; arguments passed with the call
    // are ignored.
    modules.add("custfilt", [](core::Session& session, const std::vector<Value>&) {
        runCustomerFilter(session);
    });
}

void registerCustomerFilterLayouts(platform::ReportCatalog& catalog) {
    auto column = [](std::string caption, std::string field, double width) {
        platform::ReportColumn made;
        made.caption = std::move(caption);
        made.field = std::move(field);
        made.width = width;
        return made;
    };
    platform::ReportLayout layout;
    // Must be the same name that print puts into its request, or the report would not be found.
    // The column fields are names of filttemp fields, since that table supplies the rows.
    layout.name = kCustOdrsLayout;
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = "Customers / Orders"}};
    // The widths add up to 712, so a column that is added or widened has to be weighed against the
    // room on a landscape page.
    layout.columns = {
        column("Customer #", "custnum", 58),   column("Order #", "ordernum", 58),
        column("Date", "odr_date", 62),        column("Type", "odr_type", 28),
        column("ID", "sales_id", 28),          column("Last Name", "lastname", 80),
        column("First Name", "firstname", 70), column("City", "city", 80),
        column("Phone", "phone", 80),          column("Source", "advert", 50),
        column("Total", "odr_total", 56),      column("Shipped", "fxshipdate", 62),
    };
    catalog.add(std::move(layout));
}

}  // namespace quorvane::customers
