/*
 * Runs two pick lists over the session's tables: one finds a ship-to customer, the other chooses
 * among orders already gathered in `ShpToTmp`. On the search screen, opening and searching each
 * build a WHERE text with its bound values and hand both to one routine, which fills the work
 * table `srchtemp` and the shown lines from the same rows. Choosing, adding, exiting and a search
 * without a match all close through one step that first stores the restore values. The orders
 * look-up reads its table once when constructed and reports back only through session state: the
 * row `ShpToTmp` stands on and the variable `cxprssd`.
 */
#include "customers/ship_to.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/session_exit.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "core/work_selections.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/soundex.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::customers {

using core::Session;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// A variable that was never set reads as empty text, so a restore before any search or clear
// brings back blanks.
std::string memvarText(const Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value == nullptr ? std::string() : platform::rtrim(value->display());
}

/// A field as an xBase expression reads it: padded to its width, then cut to `characters`.
std::string leftOf(const Record& row, std::string_view field, size_t characters) {
    // Padding comes before the cut so that short values still fill their column: "Ann" in a
    // 20-wide field cut to 12 gives "Ann" and nine blanks. A field narrower than `characters`
    // yields only its own width.
    const platform::FieldDef* def = row.schema().field(field);
    const size_t width = def == nullptr ? characters : static_cast<size_t>(def->width);
    return platform::cutToWidth(
        platform::padRight(platform::rtrim(row.get(field).display()), width), characters);
}

/// The work table of the list: every field of `cust` and the list text.
std::shared_ptr<const platform::TableSchema> srchtempLayout(const Table& cust) {
    // The fields of `cust` come first and in their own order, because fillList stores result
    // column i into field i of this layout; `descline` has to stay last.
    platform::TableDef def{.name = "srchtemp", .database = platform::DatabaseKind::Work};
    def.fields = cust.schema().fields();
    def.fields.push_back(platform::FieldDef{"descline", 'C', 100, 0});
    return std::make_shared<const platform::TableSchema>(std::move(def));
}

/// The hidden key column of a tag of `cust` on `soundex(lastname)`, which compares the codes
/// through an index; empty when `cust` has no such tag.
std::string soundexColumn(const Table& cust) {
    // The tag expression is compared in lower case and without blanks, so "SOUNDEX( LastName )"
    // matches too. An empty result makes search() compare the codes row by row instead.
    for (const platform::CompiledTag& tag : cust.schema().tags()) {
        std::string key;
        for (char c : platform::lower(tag.def.expression)) {
            if (c != ' ') {
                key.push_back(c);
            }
        }
        if (key == "soundex(lastname)") {
            return tag.column;
        }
    }
    return {};
}

/// The user's `sndx_srch` preference; nullopt when the user has no `logins` row.
std::optional<bool> soundexPreference(Session& session) {
    // Three answers are kept apart: no `logins` row gives nullopt, which search() reports to the
    // user, while a row without the field simply counts as false.
    Table* logins = core::userLoginRow(session);
    if (logins == nullptr) {
        return std::nullopt;
    }
    return logins->record().has("sndx_srch") && platform::logicalOf(logins->get("sndx_srch"));
}

}  // namespace

std::string shipToDescline(const Record& customer) {
    const std::string number = std::to_string(platform::integerOf(customer.get("custnum")));
    // The width grows with the number: 42 gets four leading blanks, while 1234567 asks for a width
    // of 7 and so keeps all its digits.
    std::string line = platform::padLeft(number, std::max<size_t>(6, number.size()));
    line += " " + platform::alltrim(customer.get("lastname").display()) + ", " +
            leftOf(customer, "firstname", 18) + " [" + leftOf(customer, "company", 15) + "] " +
            leftOf(customer, "addr", 13) + "  " + leftOf(customer, "city", 12) + " " +
            platform::rtrim(customer.get("phone").display());
    return platform::rtrim(line);
}

// --- the search screen ----------------------------------------------------------------------

ShipToSearch::ShipToSearch(Session& session) : m_session(session) {}

// Without `custnumhold` the buyer counts as number 0.
int64_t ShipToSearch::buyer() const {
    const Value* value = m_session.memvar("custnumhold");
    return value == nullptr ? 0 : platform::integerOf(*value);
}

void ShipToSearch::open() {
    // The check comes first because it may end the program, before any table is opened or list
    // built.
    core::loginTakenOverCheck(m_session);
    m_lastname.clear();
    m_firstname.clear();
    m_zipcode.clear();
    Table& orders = core::storedTable(m_session, "orders");
    Table& cust = core::storedTable(m_session, "cust");
    // EXISTS yields a customer once however many of the buyer's orders went there; a join would
    // repeat the line for each order. The buyer is not excluded here, unlike in search(), so one
    // who was the recipient of an own order is listed.
    const std::string where = "EXISTS (SELECT 1 FROM " + core::sqlSource(orders) + " o WHERE " +
                              core::columnOf(orders, "o", "custnum") + " = ? AND " +
                              core::columnOf(orders, "o", "shiptocust") + " = " +
                              core::columnOf(cust, "c", "custnum") + ")";
    fillList(where, {Value(buyer())}, false, {});
    m_focus = m_lines.empty() ? "lastname" : "list";
}

void ShipToSearch::setLastname(std::string_view typed) {
    m_lastname = std::string(typed);
}

void ShipToSearch::setFirstname(std::string_view typed) {
    m_firstname = std::string(typed);
}

void ShipToSearch::setZipcode(std::string_view typed) {
    m_zipcode = platform::upper(typed);
}

void ShipToSearch::highlight(int index) {
    // An index outside the list becomes -1, which select() treats as no choice.
    m_current = index >= 0 && index < static_cast<int>(m_lines.size()) ? index : -1;
}

// Replaces the whole list. `where` refers to `cust` by the alias c, and `params` must hold one
// value for each placeholder in it, in the same order. With `soundexInCode` set, the rows the
// query returns are filtered once more by the code of their last name.
void ShipToSearch::fillList(const std::string& where, const std::vector<Value>& params,
                            bool soundexInCode, const std::string& soundexCode) {
    Table& cust = core::storedTable(m_session, "cust");
    const std::shared_ptr<const platform::TableSchema> layout = srchtempLayout(cust);
    std::string select;
    // Columns are named one by one in schema order, so that the position in the result is also the
    // field's index when the rows are read below.
    for (const platform::FieldDef& field : cust.schema().fields()) {
        select += (select.empty() ? "SELECT c." : ", c.") + field.column();
    }
    const platform::CompiledTag* byName = cust.schema().tag("lastname");
    // The record number as second key gives customers with the same name a fixed order.
    select += " FROM " + core::sqlSource(cust) + " c WHERE " + where + " ORDER BY c." +
              (byName != nullptr ? byName->column : std::string("lastname")) + ", c._recno";

    std::vector<Record> rows;
    std::unique_ptr<platform::Statement> statement = cust.database().connection().prepare(select);
    statement->bindAll(params);
    const std::vector<platform::FieldDef>& fields = cust.schema().fields();
    while (statement->step()) {
        Record row(*layout);
        for (size_t i = 0; i < fields.size(); ++i) {
            row.setAt(static_cast<int>(i),
                      statement->column(static_cast<int>(i), fields[i].kind(), fields[i].decimals));
        }
        // Used when no index column holds the codes: the query then returns rows with other last
        // names too, and they are dropped before they reach the list.
        if (soundexInCode && platform::soundex(row.get("lastname").display()) != soundexCode) {
            continue;
        }
        row.set("descline", Value(shipToDescline(row)));
        rows.push_back(std::move(row));
    }

    // The previous list's table is closed first, since the new one takes the same area name.
    m_session.closeArea("srchtemp");
    std::unique_ptr<platform::WorkTable> srchtemp =
        platform::WorkTable::create(m_session.store().work(), layout, "srchtemp");
    srchtemp->appendAll(rows);
    m_session.addArea(std::move(srchtemp)).goTop();

    m_lines.clear();
    // Built from the same rows as `srchtemp`, so both hold the same customers in the same order.
    for (const Record& row : rows) {
        m_lines.push_back({platform::integerOf(row.get("custnum")),
                           platform::rtrim(row.get("descline").display())});
    }
    m_current = m_lines.empty() ? -1 : 0;
}

// Turns the typed texts into conditions joined by AND, fills the list, and closes the screen when
// nothing is found. Since restore() also comes through here, it can close the screen as well.
void ShipToSearch::search() {
    const std::string lastname = platform::alltrim(m_lastname);
    const std::string zipcode = platform::alltrim(m_zipcode);
    m_focus.clear();
    // With nothing to search for, the screen stays open; only a real search without a match leads
    // to a new recipient.
    if (lastname.empty() && zipcode.empty()) {
        m_session.closeArea("srchtemp");
        m_lines.clear();
        m_current = -1;
        m_focus = "lastname";
        return;
    }
    Table& cust = core::storedTable(m_session, "cust");
    const platform::Dialect& dialect = cust.database().connection().dialect();
    // Conditions and `params` grow in step from here on: values are bound by position, so a new
    // condition must append its value at the same point.
    std::string where = core::columnOf(cust, "c", "custnum") + " <> ?";
    std::vector<Value> params{Value(buyer())};
    bool soundexInCode = false;
    std::string soundexCode;
    if (!lastname.empty()) {
        // Typed text is compared as far as the field holds it.
        const std::string name = platform::cutToWidth(lastname, 15);
        std::optional<bool> bySoundex = soundexPreference(m_session);
        // A missing `logins` row does not stop the search; after the message it goes on by name
        // prefix.
        if (!bySoundex) {
            m_session.ui().message("Unable to locate sales ID [ " +
                                   platform::alltrim(m_session.login.lastid) +
                                   " ] in the LOGINS table.  The LOGINS table may need to be "
                                   "reindexed.");
        }
        if (bySoundex.value_or(false)) {
            soundexCode = platform::soundex(name);
            const std::string column = soundexColumn(cust);
            // With an index column the database compares the codes; otherwise no name condition is
            // added and fillList does the comparison.
            if (column.empty()) {
                soundexInCode = true;
            } else {
                where += " AND c." + column + " = ?";
                params.emplace_back(soundexCode);
            }
        } else {
            const platform::CompiledTag* byName = cust.schema().tag("lastname");
            where += " AND " + dialect.likeCondition("c." + byName->column);
            // A typed "smi" becomes the prefix "SMI", which a key such as SMITH matches.
            params.emplace_back(
                platform::likePattern(platform::upper(name), platform::LikeMatch::Prefix));
        }
    }
    if (!zipcode.empty()) {
        where += " AND " + dialect.likeCondition(core::columnOf(cust, "c", "zipcode"));
        // Also a prefix match: "941" finds 94110 and 94133.
        params.emplace_back(platform::likePattern(
            platform::upper(platform::cutToWidth(zipcode, 10)), platform::LikeMatch::Prefix));
    }
    {
        // The notice lives only in this block, so it is gone before the screen closes or the
        // cursor moves to the list.
        platform::WaitNotice notice(m_session.ui(), std::string(kShipToSearchingText));
        fillList(where, params, soundexInCode, soundexCode);
    }
    if (m_lines.empty()) {
        leave(ShipToSearchOutcome::New);
        return;
    }
    m_focus = "list";
}

void ShipToSearch::clear() {
    guarded([&] {
        if (!m_session.ui().yesno(std::string(kShipToClearQuestion))) {
            return;
        }
        // The texts must be stored before they are emptied, or restore() would have nothing to
        // bring back. The first name is not stored.
        m_session.setMemvar("lsrchlastname", Value(m_lastname));
        m_session.setMemvar("lsrchzipcode", Value(m_zipcode));
        m_lastname.clear();
        m_firstname.clear();
        m_zipcode.clear();
        m_session.closeArea("srchtemp");
        m_lines.clear();
        m_current = -1;
        m_focus = "lastname";
    });
}

void ShipToSearch::restore() {
    guarded([&] {
        m_firstname.clear();
        m_lastname = memvarText(m_session, "lsrchlastname");
        m_zipcode = platform::upper(memvarText(m_session, "lsrchzipcode"));
        // When both stored texts are blank no search runs, and the list stays as it was.
        if (!platform::alltrim(m_lastname).empty() || !platform::alltrim(m_zipcode).empty()) {
            search();
        }
    });
}

void ShipToSearch::searchAdd() {
    guarded([&] { search(); });
}

// The list may be older than the table, so the number is looked up again before it is accepted.
void ShipToSearch::select() {
    guarded([&] {
        int64_t custnum = 0;
        bool found = false;
        if (m_current >= 0 && m_current < static_cast<int>(m_lines.size())) {
            custnum = m_lines[static_cast<size_t>(m_current)].custnum;
            Table& cust = core::storedTable(m_session, "cust");
            // The seek moves `cust` and changes its order, so both are noted here and put back
            // whether or not the customer is found. The table is therefore not left on the chosen
            // row; callers take the number from selected().
            const std::string order = cust.order();
            const Table::Position position = cust.position();
            found =
                cust.setOrder("custnum") && cust.seek(Value(custnum), platform::SeekMode::Exact);
            (void)cust.setOrder(order);
            cust.restore(position);
        }
        if (!found) {
            m_session.ui().message(std::string(kShipToCustomerNotFoundText));
            return;
        }
        m_selected = custnum;
        leave(ShipToSearchOutcome::Selected);
    });
}

void ShipToSearch::newRecipient() {
    guarded([&] { leave(ShipToSearchOutcome::New); });
}

void ShipToSearch::exit() {
    guarded([&] { leave(ShipToSearchOutcome::Exit); });
}

void ShipToSearch::help(std::string_view module) {
    (void)m_session.modules.run(m_session, module);
}

void ShipToSearch::leave(ShipToSearchOutcome outcome) {
    // The texts at the close are the restore values of this screen and the customer search.
    m_session.setMemvar("lsrchlastname", Value(platform::alltrim(m_lastname)));
    // Exit passes here too, so leaving with empty boxes overwrites earlier restore values with
    // blanks.
    m_session.setMemvar("lsrchzipcode", Value(platform::alltrim(m_zipcode)));
    // Set before closing, so the outcome is already in place when the caller regains control.
    m_outcome = outcome;
    close();
}

// --- the ship-to orders look-up -------------------------------------------------------------

std::string shipToOrderLine(const Record& row) {
    // A value that is not a date is replaced by an empty date, so the line can still be built.
    const platform::Date date =
        row.get("odr_date").isDate() ? row.get("odr_date").date() : platform::Date();
    return platform::padLeft(std::to_string(platform::integerOf(row.get("custnum"))), 10) + "  " +
           leftOf(row, "lastname", 12) + leftOf(row, "firstname", 12) + leftOf(row, "company", 12) +
           platform::padLeft(std::to_string(platform::integerOf(row.get("ordernum"))), 10) + "  " +
           Value(date).display();
}

// `ShpToTmp` must be filled before construction, as the lines are not read again. Its position is
// put back after the scan; without the table the list is simply empty.
ShipToOrdersLookup::ShipToOrdersLookup(Session& session) : m_session(session) {
    if (Table* list = session.area("ShpToTmp")) {
        const Table::Position position = list->position();
        for (list->goTop(); !list->eof(); list->skip()) {
            m_lines.push_back({list->recno(), shipToOrderLine(list->record())});
        }
        list->restore(position);
    }
    m_current = m_lines.empty() ? -1 : 0;
    // The heading comes from the row `cust` stands on at this moment, so the caller has to
    // position it first; at end of file the text stays empty.
    if (Table* cust = session.area("cust"); cust != nullptr && !cust->eof()) {
        m_for = platform::alltrim(cust->get("firstname").display()) + " " +
                platform::alltrim(cust->get("lastname").display()) + "   [" +
                std::to_string(platform::integerOf(cust->get("custnum"))) + "]";
    }
}

void ShipToOrdersLookup::highlight(int index) {
    m_current = index >= 0 && index < static_cast<int>(m_lines.size()) ? index : -1;
}

void ShipToOrdersLookup::select() {
    guarded([&] {
        Table* list = m_session.area("ShpToTmp");
        // The tests run in this order so that m_lines is never indexed with -1. A row that can no
        // longer be reached ends like Cancel, and the screen closes either way.
        if (list == nullptr || m_current < 0 ||
            !list->go(m_lines[static_cast<size_t>(m_current)].recno)) {
            m_session.setMemvar("cxprssd", Value(true));
        }
        close();
    });
}

// `ShpToTmp` is left on whatever row it stood on, so the caller must test `cxprssd` before using
// that row.
void ShipToOrdersLookup::cancel() {
    m_session.setMemvar("cxprssd", Value(true));
    close();
}

void ShipToOrdersLookup::help(std::string_view module) {
    (void)m_session.modules.run(m_session, module);
}

// Nothing here sets `cxprssd` to false, not even a successful choice, so a caller that tests it
// must have cleared it beforehand.
void shptolkp(Session& session) {
    ShipToOrdersLookup lookup(session);
    session.screens().show(lookup);
}

}  // namespace quorvane::customers
