/*
 * Lists, adds and edits the rows of `shipmeth` and rebuilds the session's `shiparr` from them. The
 * list screen opens the add/edit screen by module name and then reads its lines again, so a saved
 * change reaches it through the table. The add/edit screen works on its own copy of a row: typing
 * changes the copy, and store() carries it to the table in one serial write. Rows are read and
 * written through a table opened apart; the session's own `shipmeth` serves only buildShiparr()
 * and the default record number of shipmeae().
 */
#include "shipping/ship_methods.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/field_input.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::shipping {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kShipmeth = "shipmeth";
// Both the width of the number columns in a list line and the digit limit for a typed sort order.
constexpr size_t kNumberPlaces = 3;

/// The fields the add/edit screen shows: what a save in "EDIT" mode writes over the stored
/// row, so the fields it does not show keep what is stored.
constexpr std::string_view kEditedFields[] = {"smname", "smphone", "smwebpage", "hcode",
                                              "smtype", "sm_code", "hcarrier",  "sortorder"};

/// `shipmeth` of the data set apart from the work areas, on `sortorder` when it has the tag
/// and `sorted` is asked for, else in record order; nullptr when the data set has none.
std::unique_ptr<Table> apart(core::Session& session, bool sorted) {
    std::unique_ptr<Table> table = core::openDataSetApart(session, kShipmeth, "_shipmeth");
    if (table != nullptr && sorted && table->schema().tag("SORTORDER") != nullptr) {
        (void)table->setOrder("sortorder");
    }
    return table;
}

/// A number in three places as str(n, 3) shows it: right-aligned, asterisks when wider.
std::string threePlaces(const Value& value) {
    // 7 gives "  7" and 999 fills the column; 1000 gives "***". A minus sign takes a place too, so
    // -12 still fits and -100 does not.
    const std::string digits = std::to_string(platform::integerOf(value));
    return digits.size() > kNumberPlaces ? std::string(kNumberPlaces, '*')
                                         : platform::padLeft(digits, kNumberPlaces);
}

// Filled to the field's full width so the columns after it line up. The floor of 0 keeps a
// negative width from becoming a huge size_t.
std::string padded(const Record& method, std::string_view field) {
    return platform::padRight(
        platform::textOf(method.get(field)),
        static_cast<size_t>(std::max(platform::recordWidth(method, field), 0)));
}

/// The highest `smnum` of every row of the table, removed ones too; 0 for none.
int64_t highestNumber(Table& table) {
    // Where removed rows are only marked, the query reads the "__all" name, so a removed method's
    // number still counts as used. MAX over no rows is null, which COALESCE turns into 0, making
    // the first number given 1.
    platform::Database& db = table.database();
    const std::string stored =
        table.physicalName() + (table.hasDeletedMarks() ? std::string("__all") : std::string());
    return db.connection()
        .queryInt("SELECT CAST(COALESCE(MAX(" + table.schema().field("smnum")->column() +
                  "), 0) AS BIGINT) FROM " + db.qualified(stored))
        .value_or(0);
}

// An exact match on one capital: "", "g" and "GO" all fail. The caller trims trailing blanks
// first, and setType() has already raised the letter.
bool validType(const std::string& type) {
    return type == "G" || type == "O" || type == "S";
}

}  // namespace

// --- the shared list and the lines ---------------------------------------------------------

void buildShiparr(core::Session& session) {
    // Gathered in a local and moved into the session at the end, so `shiparr` keeps its old rows
    // until the new ones are complete, and ends up empty when there is no table.
    core::Session::LookupArrays::Rows rows;
    const auto collect = [&rows](Table& table) {
        for (table.goTop(); !table.eof(); table.skip()) {
            rows.push_back({table.get("smname"), table.get("smnum")});
        }
    };
    if (Table* shown = session.area(kShipmeth); shown != nullptr) {
        // The walk moves the position of a work area that other code may be using. The place is
        // held here and the order is remembered by name, to be set again after the walk.
        platform::KeptPlace kept(*shown);
        const std::string order = shown->order();
        // Without a usable tag the empty order is set on purpose; otherwise the rows would come in
        // whatever order the area happened to have.
        if (shown->schema().tag("SORTORDER") == nullptr || !shown->setOrder("sortorder")) {
            (void)shown->setOrder("");
        }
        collect(*shown);
        (void)shown->setOrder(order);
    } else if (std::unique_ptr<Table> table = apart(session, true); table != nullptr) {
        collect(*table);
    }
    session.arrays.shiparr = std::move(rows);
}

// Number 7 with sort order 12 starts the line "  7    12", then nine blanks and the name. Only the
// web page is trimmed, since no column follows it.
std::string shipMethodLine(const Record& method) {
    return threePlaces(method.get("smnum")) + "   " + threePlaces(method.get("sortorder")) +
           std::string(9, ' ') + padded(method, "smname") + "  " + padded(method, "hcarrier") +
           "  " + platform::rtrim(platform::textOf(method.get("smwebpage")));
}

// The number is not reserved: two screens opened together get the same one, which is why store()
// counts again. A highest number of 41 gives 42.
int64_t nextShipMethodNumber(core::Session& session) {
    std::unique_ptr<Table> table = apart(session, false);
    return table == nullptr ? 1 : highestNumber(*table) + 1;
}

// --- the list ------------------------------------------------------------------------------

ShipMethodList::ShipMethodList(core::Session& session) : m_session(session) {
    reload(0);
}

void ShipMethodList::reload(int64_t keep) {
    // The highlight follows the record number, because an edited sort order or a new row can move
    // the line. This has to be read before the clear, while m_selected still points into the old
    // lines.
    const int64_t previous =
        keep != 0 ? keep : (m_selected < m_lines.size() ? m_lines[m_selected].recno : 0);
    m_lines.clear();
    if (std::unique_ptr<Table> table = apart(m_session, true); table != nullptr) {
        for (table->goTop(); !table->eof(); table->skip()) {
            m_lines.push_back({table->recno(), platform::integerOf(table->get("smnum")),
                               shipMethodLine(table->record())});
        }
    }
    // When that record is no longer listed, the row index stays if it still fits, else the first
    // line is taken. With index 4 highlighted and only four lines left, the result is 0; index 2
    // would stay 2.
    const auto same = std::find_if(m_lines.begin(), m_lines.end(),
                                   [&](const ShipMethodEntry& e) { return e.recno == previous; });
    m_selected = same != m_lines.end()         ? static_cast<size_t>(same - m_lines.begin())
                 : m_selected < m_lines.size() ? m_selected
                                               : 0;
}

void ShipMethodList::select(size_t row) {
    if (row < m_lines.size()) {
        m_selected = row;
    }
}

void ShipMethodList::activate(size_t row) {
    guarded([&] {
        if (row >= m_lines.size()) {
            return;
        }
        m_selected = row;
        // Copied out before the module runs, because reload() rebuilds m_lines and the edited
        // method may come back on another row.
        const int64_t recno = m_lines[row].recno;
        (void)m_session.modules.run(m_session, "shipmeae",
                                    {Value(std::string(kShipMethodEditModeName)), Value(recno)});
        reload(recno);
    });
}

void ShipMethodList::add() {
    guarded([&] {
        // The module's result does not tell which row was added, so the records listed beforehand
        // are kept for comparison.
        std::vector<int64_t> before;
        for (const ShipMethodEntry& entry : m_lines) {
            before.push_back(entry.recno);
        }
        (void)m_session.modules.run(m_session, "shipmeae",
                                    {Value(std::string(kShipMethodAddModeName))});
        // Keeps the old highlight, which is the final state when the add screen was cancelled and
        // nothing new turns up.
        reload(0);
        // The method just added is the newest row the list did not hold.
        int64_t added = 0;
        // Another workstation may have added a row meanwhile. With 1 to 3 known before and 4 and 5
        // new, 5 is highlighted.
        for (const ShipMethodEntry& entry : m_lines) {
            if (std::find(before.begin(), before.end(), entry.recno) == before.end()) {
                added = std::max(added, entry.recno);
            }
        }
        if (added != 0) {
            reload(added);
        }
    });
}

void ShipMethodList::exit() {
    guarded([&] {
        // The flag is set only once the rebuild has returned, so shipmeth() does not skip its own
        // rebuild after one that failed part way.
        buildShiparr(m_session);
        m_shiparrRebuilt = true;
        close();
    });
}

void ShipMethodList::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

// --- the add/edit screen ---------------------------------------------------------------------

ShipMethodEdit::ShipMethodEdit(core::Session& session, ShipMethodMode mode,
                               const std::optional<Record>& editing)
    : m_session(session), m_mode(mode), m_row(session.store().registry().get(kShipmeth)) {
    // Values are copied by field name into a fresh registry record, so a field the given row lacks
    // keeps its blank value.
    if (mode == ShipMethodMode::Edit && editing) {
        for (const platform::FieldDef& field : m_row.schema().fields()) {
            if (editing->has(field.name)) {
                m_row.set(field.name, editing->get(field.name));
            }
        }
        // m_row is a new record and does not carry the stored row's place; store() finds the row
        // again through this number.
        m_editedRecno = editing->recno();
    } else {
        // Also reached when "EDIT" was asked for without a row, so the mode is set again here to
        // keep store() from looking for a record to replace.
        m_mode = ShipMethodMode::Add;
        // Provisional: the save takes the number again under the table's lock.
        m_row.set("smnum", Value(nextShipMethodNumber(session)));
    }
}

std::string ShipMethodEdit::text(std::string_view field) const {
    return platform::boxText(m_row, field);
}

int ShipMethodEdit::width(std::string_view field) const {
    return platform::recordWidth(m_row, field);
}

bool ShipMethodEdit::setText(std::string_view field, std::string_view typed, bool capitals) {
    // Tested before m_row is touched, and refused whole rather than cut. The length is counted in
    // characters, the unit width() uses, not in bytes.
    if (core::hasControlCharacter(typed) ||
        platform::charCount(typed) > static_cast<size_t>(width(field))) {
        return false;
    }
    m_row.set(field, Value(capitals ? platform::upper(typed) : std::string(typed)));
    return true;
}

bool ShipMethodEdit::setName(std::string_view typed) {
    return setText("smname", typed);
}
bool ShipMethodEdit::setPhone(std::string_view typed) {
    return setText("smphone", typed);
}
bool ShipMethodEdit::setWebpage(std::string_view typed) {
    return setText("smwebpage", typed);
}
bool ShipMethodEdit::setZoneCode(std::string_view typed) {
    return setText("hcode", typed);
}
bool ShipMethodEdit::setType(std::string_view typed) {
    return setText("smtype", typed, true);
}
bool ShipMethodEdit::setImportCode(std::string_view typed) {
    return setText("sm_code", typed);
}
bool ShipMethodEdit::setCarrier(std::string_view typed) {
    return setText("hcarrier", typed);
}

bool ShipMethodEdit::setSortOrder(std::string_view typed) {
    // The limit is the same three places the list line gives this field, with no decimals. An
    // entry that does not parse leaves the earlier value standing.
    const std::optional<platform::Decimal> number =
        core::maskedNumber(typed, static_cast<int>(kNumberPlaces), 0);
    if (!number) {
        return false;
    }
    m_row.set("sortorder", Value(number->wholePart()));
    return true;
}

// m_focus is what save() looks at: after a refusal, typing a valid letter is not enough, and this
// has to run again to release the save. An empty type is refused too.
bool ShipMethodEdit::leaveType() {
    bool valid = true;
    guarded([&] {
        valid = validType(platform::rtrim(platform::textOf(m_row.get("smtype"))));
        m_focus = valid ? ShipMethodFocus::None : ShipMethodFocus::Type;
        if (!valid) {
            m_session.ui().message(std::string(kShipMethodTypeText));
        }
    });
    return valid;
}

// The outcomes leave the write as flags, so each message is shown after the write has ended and
// does not hold up other workstations while the user reads it.
bool ShipMethodEdit::store() {
    std::unique_ptr<Table> table = apart(m_session, false);
    if (table == nullptr) {
        return false;
    }
    // Kept from before the write, because m_row is replaced by the stored row further down.
    const int64_t shown = platform::integerOf(m_row.get("smnum"));
    bool full = false;
    bool gone = false;
    Record stored = m_row;
    bool ran = false;
    // Two results are told apart: a false return ends quietly, since the busy text was handed to
    // this call, while `ran` left false means the serial write did not take place and the message
    // is shown below.
    const bool unlocked = core::writeOrSayBusy(m_session, kShipMethodBusyText, [&] {
        ran = platform::runSerialWrite(*table, [&] {
            if (adding()) {
                // Read under the lock: a number another workstation stored meanwhile is seen.
                const int64_t number = highestNumber(*table) + 1;
                // A highest number of 999 makes this 1000, so the write ends before the append.
                // Removed methods use up numbers as well.
                if (number > kShipMethodMostNumber) {
                    full = true;
                    return;
                }
                Record row = m_row;
                row.set("smnum", Value(number));
                (void)table->go(table->append(row));
            } else {
                // The row is looked up again inside the write, because it can have been removed
                // since the screen opened.
                if (m_editedRecno <= 0 || !table->go(m_editedRecno) || table->deleted()) {
                    gone = true;
                    return;
                }
                std::vector<std::pair<std::string, Value>> fields;
                // `smnum` is not in the list, so an edit cannot renumber a method. Writing the
                // whole of m_row would put back old values of fields changed elsewhere since the
                // screen opened.
                for (std::string_view field : kEditedFields) {
                    fields.emplace_back(std::string(field), m_row.get(field));
                }
                table->replace(fields);
            }
            // Both branches leave the table on the row just written, so this picks up the number
            // and record number as stored.
            stored = table->record();
        });
    });
    if (!unlocked) {
        return false;
    }
    if (!ran) {
        m_session.ui().message(std::string(kShipMethodBusyText));
        return false;
    }
    if (full) {
        m_session.ui().message(std::string(kShipMethodNumbersUsedText));
        return false;
    }
    if (gone) {
        m_session.ui().message(std::string(kShipMethodGoneText));
        return false;
    }
    const int64_t number = platform::integerOf(stored.get("smnum"));
    // The working copy changes only after every refusal has been ruled out, so a failed save
    // leaves the user's entries ready for another try.
    m_row = stored;
    m_storedRecno = stored.recno();
    // If 42 was shown and another workstation stored 42 first, the row goes in as 43 and the
    // message ends "as number 43."
    if (adding() && number != shown) {
        m_session.ui().message(std::string(kShipMethodRenumberedText) + std::to_string(number) +
                               ".");
    }
    // The screen now stands on a stored row, so another store() would replace that row rather than
    // append a second one.
    m_mode = ShipMethodMode::Edit;
    m_editedRecno = m_storedRecno;
    return true;
}

bool ShipMethodEdit::save() {
    bool saved = false;
    guarded([&] {
        if (m_focus == ShipMethodFocus::Type) {
            // The type box keeps the cursor until it holds a valid type.
            return;
        }
        saved = store();
        // A refused save leaves the screen open with its entries.
        if (saved) {
            close();
        }
    });
    return saved;
}

void ShipMethodEdit::cancel() {
    guarded([&] {
        if (m_session.ui().yesno(std::string(kShipMethodCancelQuestion))) {
            close();
        }
    });
}

void ShipMethodEdit::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

// --- the launchers and the modules ------------------------------------------------------------

void shipmeth(core::Session& session) {
    ShipMethodList screen(session);
    session.screens().show(screen);
    if (!screen.shiparrRebuilt()) {
        buildShiparr(session);
    }
}

bool shipmeae(core::Session& session, ShipMethodMode mode, int64_t recno) {
    std::optional<Record> editing;
    if (mode == ShipMethodMode::Edit) {
        if (recno <= 0) {
            // Past either end the area has no current row, so `recno` stays 0 and the test below
            // turns the call down.
            if (Table* shown = session.area(kShipmeth);
                shown != nullptr && !shown->eof() && !shown->bof()) {
                recno = shown->recno();
            }
        }
        // The row is read through a table apart, so the session's own `shipmeth` is not moved.
        std::unique_ptr<Table> table = apart(session, false);
        if (table == nullptr || recno <= 0 || !table->go(recno) || table->deleted()) {
            return false;
        }
        editing = table->record();
    }
    ShipMethodEdit screen(session, mode, editing);
    session.screens().show(screen);
    return true;
}

void registerShipMethodModules(core::Modules& modules) {
    modules.add(kShipmeth,
                [](core::Session& session, const std::vector<Value>&) { shipmeth(session); });
    modules.add("shipmeae", [](core::Session& session, const std::vector<Value>& arguments) {
        // Case and outer blanks do not matter, so " edit " opens the edit mode. A missing,
        // non-text or different word means "ADD".
        const bool edit =
            !arguments.empty() && arguments[0].isText() &&
            platform::upper(platform::alltrim(arguments[0].text())) == kShipMethodEditModeName;
        // 0 stands for no number given, which makes shipmeae() fall back on the session's current
        // row.
        const int64_t recno = arguments.size() > 1 && arguments[1].isNumeric()
                                  ? platform::integerOf(arguments[1])
                                  : 0;
        (void)shipmeae(session, edit ? ShipMethodMode::Edit : ShipMethodMode::Add, recno);
    });
}

}  // namespace quorvane::shipping
