/*
 * Runs the entry and editing of a ship-to customer on a copy of a cust row. The driver opens the
 * screen, shows it when opening worked, and stores its result in the custnum memory variable: the
 * recipient's number, 0 for none, or the earlier one from shiptohold. Typing in the row's boxes
 * changes only the copy until save() writes it, while leaving a box starts the letter-case,
 * duplicate, city and country steps. Seeks and appends move the shared cust work area, so the
 * drivers put its place back at the end; record locks stay for the caller.
 */
#include "customers/ship_to.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "customers/city_lookup.h"
#include "customers/duplicates_on_entry.h"
#include "order_entry/order_services.h"
#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::customers {

using core::Session;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kProgram = "SHIPTO";
/// The boxes whose text takes the user's letter case as each is left.
constexpr std::string_view kCasedFields[] = {"firstname", "lastname", "company",
                                             "addr",      "addr2",    "city"};

// A variable that is not set counts as 0, the same as one that names no customer.
int64_t memvarNumber(const Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value == nullptr ? 0 : platform::integerOf(*value);
}

bool isOneOf(std::string_view field, const auto& fields) {
    return std::find(std::begin(fields), std::end(fields), field) != std::end(fields);
}

bool isPhoneField(std::string_view field) {
    return field == "phone" || field == "fax";
}

// May return null, which the screen's methods check. They ask for the table anew each time and
// store no pointer to it.
Table* custTable(Session& session) {
    return core::openedTable(session, "cust", session.dataSet.datadir, core::ModeClause::Default,
                             "custnum", kProgram);
}

// Leaves the table on the row it found, and callers lock or copy that row next. After a failed
// seek the current row must not be used.
bool seekCustomer(Table& cust, int64_t custnum) {
    return cust.setOrder("custnum") && cust.seek(Value(custnum), platform::SeekMode::Exact);
}

/// The name of a country code; nullopt for a code `country` does not hold.
std::optional<std::string> countryNameOf(Session& session, const std::string& code) {
    Table* country = core::openedTable(session, "country", session.dataSet.datadir,
                                       core::ModeClause::Default, "countrycd", kProgram);
    if (country == nullptr) {
        return std::nullopt;
    }
    // Order and position are noted before the seek and put back after it, so other users of the
    // country work area do not notice the look-up. The name is copied out while the table still
    // stands on the country's row.
    const std::string order = country->order();
    const Table::Position position = country->position();
    std::optional<std::string> name;
    if (country->setOrder("countrycd") && country->seek(Value(code), platform::SeekMode::Exact)) {
        name = platform::rtrim(country->get("countrynm").display());
    }
    (void)country->setOrder(order);
    country->restore(position);
    return name;
}

/// Keeps the caller's `cust` work area where it stood: the ship-to screens seek and append in
/// it, and the caller goes on with its own customer afterwards. Locks are not touched.
class KeepCustPosition {
public:
    // When cust is not open there is nothing to keep, and the destructor then leaves the area
    // alone.
    explicit KeepCustPosition(Session& session) : m_session(session) {
        if (Table* cust = session.area("cust")) {
            m_order = cust->order();
            m_position = cust->position();
            m_kept = true;
        }
    }
    ~KeepCustPosition() {
        // The area is looked up again instead of being remembered, because it may have been closed
        // in the meantime. The order goes back first, then the position.
        Table* cust = m_session.area("cust");
        if (m_kept && cust != nullptr) {
            (void)cust->setOrder(m_order);
            cust->restore(m_position);
        }
    }
    // Copying is ruled out because a copy would restore the same place a second time, at its own
    // end.
    KeepCustPosition(const KeepCustPosition&) = delete;
    KeepCustPosition& operator=(const KeepCustPosition&) = delete;

private:
    Session& m_session;
    std::string m_order;
    Table::Position m_position;
    bool m_kept = false;
};

}  // namespace

// --- the ship-to screen ---------------------------------------------------------------------

ShipToScreen::ShipToScreen(Session& session, int64_t custnum, ShipToStart start)
    : m_session(session),
      m_requested(custnum),
      m_start(std::move(start)),
      m_copy(session.store().registry().get("cust")) {}

Table* ShipToScreen::cust() {
    return custTable(m_session);
}

// Stores the number before closing, so the driver finds it once show() returns. 0 stands for no
// recipient.
void ShipToScreen::finish(int64_t result) {
    m_result = result;
    close();
}

// Prepares the copy and tells whether the screen may be shown. Number 0 starts a new recipient
// from the given start values; any other number must be found and locked. Each failure sets
// shiptoupdateok to false and ends with the previous recipient, so the driver still has a number
// to store.
bool ShipToScreen::open() {
    const Value* gift = m_session.memvar("giftmsg");
    m_giftmsg = gift == nullptr ? std::string() : platform::rtrim(gift->display());
    const int64_t shiptohold = memvarNumber(m_session, "shiptohold");
    // A screen closed any other way gives the previous recipient back, as Cancel does.
    m_result = shiptohold;
    Table* table = cust();
    if (table == nullptr) {
        m_session.setMemvar("shiptoupdateok", Value(false));
        finish(shiptohold);
        return false;
    }
    if (m_requested == 0) {
        m_new = true;
        m_copy.clear();
        // Holds the place of the number until save() draws a real one; the new recipient has no
        // row in the table before that.
        m_copy.set("custnum", Value(int64_t{-1}));
        m_copy.set("active", Value(true));
        m_copy.set("custtype", Value("S"));
        m_copy.set("sales_id", Value(platform::alltrim(m_session.login.lastid)));
        m_copy.set("firstname", Value(order_entry::Change_Case(
                                    m_session, platform::alltrim(m_start.firstname))));
        m_copy.set("lastname",
                   Value(order_entry::Change_Case(m_session, platform::alltrim(m_start.lastname))));
        m_copy.set("zipcode", Value(platform::upper(platform::alltrim(m_start.zipcode))));
    } else {
        if (!seekCustomer(*table, m_requested)) {
            m_session.ui().message(std::string(kShipToRecordMissingText) +
                                   std::to_string(m_requested));
            m_session.setMemvar("shiptoupdateok", Value(false));
            finish(shiptohold);
            return false;
        }
        // The row has to be found before it can be locked, and it is copied only once the lock is
        // held, so no other user's change falls between the copy and the save.
        if (!core::LockRec(m_session, *table)) {
            m_session.setMemvar("shiptoupdateok", Value(false));
            finish(shiptohold);
            return false;
        }
        loadRow(*table);
    }
    const std::string code = platform::upper(text("country"));
    // A code that is not in the country table gives an empty name without a message here. Only
    // countryLeft() reports it, once the user has been in the box.
    m_countryName = code.empty() ? std::string() : countryNameOf(m_session, code).value_or("");
    fillCityFromZip();
    return true;
}

// Goes by the record number noted in loadRow(), so it does not matter where other screens have
// moved the shared table.
bool ShipToScreen::standOnRow(Table& table) {
    // A row flagged deleted since it was read is gone, though its number still finds it.
    return table.go(m_recno) && !table.deleted();
}

// The table must already stand on the wanted row. Clearing m_new turns the screen into an edit of
// that row: save() then replaces instead of appending, and the duplicate check no longer runs.
void ShipToScreen::loadRow(Table& table) {
    m_copy = table.record();
    m_recno = table.recno();
    m_new = false;
    m_citySkipped = false;
}

std::string ShipToScreen::custnumText() const {
    const int64_t number = custnum();
    return number == 0 ? std::string() : std::to_string(number);
}

int64_t ShipToScreen::custnum() const {
    return platform::integerOf(m_copy.get("custnum"));
}

std::string ShipToScreen::text(std::string_view field) const {
    return platform::rtrim(m_copy.get(field).display());
}

bool ShipToScreen::flag(std::string_view field) const {
    return platform::logicalOf(m_copy.get(field));
}

// Gives 0 for a field the cust schema does not have.
int ShipToScreen::width(std::string_view field) const {
    const platform::FieldDef* def = m_copy.schema().field(field);
    return def == nullptr ? 0 : def->width;
}

void ShipToScreen::setText(std::string_view field, std::string_view typed) {
    std::string value(typed);
    // These three are put in upper case as they are typed, so "ny" is held as "NY". Other fields
    // keep the typed case until leaveField() or save() deals with them.
    if (field == "state" || field == "country" || field == "zipcode") {
        value = platform::upper(value);
    }
    m_copy.set(field, Value(value));
}

void ShipToScreen::setFlag(std::string_view field, bool on) {
    m_copy.set(field, Value(on));
}

void ShipToScreen::setGiftMessage(std::string_view typed) {
    m_giftmsg = std::string(typed);
    // The message is held in a memory variable and not in the row copy, so it takes effect at
    // once, without waiting for save(). open() reads it back from the same variable.
    m_session.setMemvar("giftmsg", Value(m_giftmsg));
}

void ShipToScreen::enterField(std::string_view field) {
    m_focus.clear();
    if (isPhoneField(field) && text(field).empty()) {
        // Puts the frame into an empty phone or fax box to type over. leaveField() takes it out
        // again when nothing was added, so that an unused box counts as empty.
        m_copy.set(field, Value(kShipToPhoneFrame));
    }
}

void ShipToScreen::leaveField(std::string_view field) {
    guarded([&] {
        m_focus.clear();
        if (isOneOf(field, kCasedFields)) {
            m_copy.set(field, Value(order_entry::Change_Case(m_session, text(field))));
        }
        if (isPhoneField(field) &&
            platform::rtrim(text(field)) == platform::rtrim(kShipToPhoneFrame)) {
            // Only the frame: nothing was typed.
            m_copy.set(field, Value(""));
        }
        // In a new entry the cursor jumps over the empty city to the zip code, because the zip
        // code can supply city and state. m_citySkipped remembers the jump, so that zipLeft() can
        // send the cursor back when no city was found.
        if (field == "addr2" && m_new && text("city").empty()) {
            m_citySkipped = true;
            m_focus = "zipcode";
        } else if (field == "zipcode") {
            zipLeft();
        } else if (field == "country") {
            countryLeft();
        }
    });
}

// Checks a new entry for duplicates, which needs both a last name and a zip code, and then tries
// to fill the city. Cancelling the entry ends the screen with 0. Switching goes on with the
// existing customer, or ends at once with its number when the row cannot be locked. Other answers
// carry on with the new entry.
void ShipToScreen::zipLeft() {
    // Read and reset in one step, so a jump is answered once, whichever way this method returns.
    const bool skipped = std::exchange(m_citySkipped, false);
    if (m_new && !text("lastname").empty() && !text("zipcode").empty()) {
        const DuplicateOutcome outcome =
            checkDuplicatesOnEntry(m_session, text("lastname"), text("zipcode"), custnum());
        if (outcome.answer == DuplicateAnswer::CancelEntry) {
            finish(0);
            return;
        }
        if (outcome.answer == DuplicateAnswer::Switch) {
            Table* table = cust();
            // A customer that cannot be found again is only reported; the new entry stays as typed
            // and the city step below still runs.
            if (table == nullptr || !seekCustomer(*table, outcome.custnum)) {
                m_session.ui().message(std::string(kShipToCustomerNotFoundText));
            } else if (!core::LockRec(m_session, *table)) {
                // Held by another user: taken as the recipient as it stands, never edited.
                finish(outcome.custnum);
                return;
            } else {
                // Replaces what was typed with the existing customer's row, and from here on
                // save() changes that row and adds no second one. The country name still belongs
                // to the old copy, so it is looked up again.
                loadRow(*table);
                const std::string code = platform::upper(text("country"));
                m_countryName =
                    code.empty() ? std::string() : countryNameOf(m_session, code).value_or("");
            }
        }
    }
    fillCityFromZip();
    // The city is still empty only when the zip code gave none. The skipped flag counts on its
    // own, because loadRow() may have turned the entry into an edit since the jump.
    if ((skipped || m_new) && text("city").empty()) {
        m_focus = "city";
    }
}

void ShipToScreen::countryLeft() {
    // Blanks on both sides are dropped before the look-up, so " us " is looked up and stored as
    // "US". An empty code is accepted and clears the name. An unknown code stays in the box for
    // correction, with the name cleared and the cursor sent back.
    const std::string code = platform::upper(platform::alltrim(text("country")));
    m_copy.set("country", Value(code));
    if (code.empty()) {
        m_countryName.clear();
        return;
    }
    std::optional<std::string> name = countryNameOf(m_session, code);
    if (!name) {
        m_session.ui().message(std::string(kShipToInvalidCountryText));
        m_countryName.clear();
        m_focus = "country";
        return;
    }
    m_countryName = *name;
}

// Never overwrites a city, so one that was stored or typed wins over the zip code. When a city is
// found, the state is set along with it, in upper case.
void ShipToScreen::fillCityFromZip() {
    if (!text("city").empty() || text("zipcode").empty()) {
        return;
    }
    if (auto found = firstCityOfZip(m_session, text("zipcode"))) {
        m_copy.set("city", Value(found->first));
        m_copy.set("state", Value(platform::upper(found->second)));
    }
}

void ShipToScreen::activate() {
    // Has no effect once a city is filled in, so it can run at each activation.
    guarded([&] { fillCityFromZip(); });
}

void ShipToScreen::lookupCountry() {
    guarded([&] {
        m_focus = "country";
        // Emptied first, so a value left by another look-up is not taken for the chosen country.
        m_session.setMemvar("itemvalue", Value(""));
        if (!m_session.modules.run(m_session, "ctrylkup")) {
            return;
        }
        const Value* chosen = m_session.memvar("itemvalue");
        if (chosen != nullptr && !platform::rtrim(chosen->display()).empty()) {
            m_copy.set("country", Value(platform::upper(platform::rtrim(chosen->display()))));
            // A chosen code passes the same check as a typed one, which also sets the country
            // name.
            countryLeft();
        }
        m_focus = "country";
    });
}

// Decides whether cancel() has to ask. A new entry counts as changed even when nothing was typed,
// and so does a row that is gone or cannot be reached, so cases of doubt lead to the question.
// Texts are compared without trailing blanks: "SMITH" and "SMITH   " count as equal.
bool ShipToScreen::changed() {
    if (m_new) {
        return true;
    }
    Table* table = cust();
    if (table == nullptr || !standOnRow(*table)) {
        return true;
    }
    for (std::string_view field : kShipToTextFields) {
        if (platform::rtrim(table->get(field).display()) != text(field)) {
            return true;
        }
    }
    for (std::string_view field : kShipToFlagFields) {
        if (platform::logicalOf(table->get(field)) != flag(field)) {
            return true;
        }
    }
    return false;
}

// Adds a new row or replaces fields of the loaded one, then closes with its number. Each refusal
// returns before finish(), so the screen stays open with the copy as it is.
bool ShipToScreen::save() {
    bool saved = false;
    guarded([&] {
        m_focus.clear();
        // One of the two names is enough: a company without a last name passes, and so does a last
        // name without a company.
        if (text("lastname").empty() && text("company").empty()) {
            m_session.ui().message(std::string(kShipToNeedsNameText));
            m_focus = "lastname";
            return;
        }
        Table* table = cust();
        if (table == nullptr) {
            return;
        }
        const platform::Date today = m_session.clock().today();
        // Set aside before the case conversion and put back after it in both branches, so the
        // province is stored as it was held, whatever the conversion does to the row.
        const Value province = m_copy.get("province");
        if (m_new) {
            const int64_t number = core::GetRecNo(m_session, "cust", "custnum");
            // A negative result means that no number was drawn. The test comes before the row is
            // built, so nothing is appended without a number.
            if (number < 0) {
                m_session.ui().message(std::string(kShipToNoNumberText));
                return;
            }
            // The row is written whole, its number first, in one insert.
            Record row = m_copy;
            row.set("custnum", Value(number));
            row.set("entdate", Value(today));
            row.set("revdate", Value(today));
            // The notes of a new row name the buyer. Number 4711 is padded to eight places, with
            // four blanks before it, and is followed by five blanks, two carriage returns and the
            // comments typed on the screen.
            const std::string buyer = std::to_string(memvarNumber(m_session, "custnumhold"));
            row.set("comments", Value(std::string(kShipToNotesLead) + platform::padLeft(buyer, 8) +
                                      std::string(5, ' ') + "\r\r" + text("comments")));
            order_entry::Convert_Case_Of_Cust_Fields(m_session, row);
            row.set("province", province);
            (void)table->append(row);
            // Takes over the row as it now stands in the table, so the copy, its record number and
            // the new customer number agree.
            loadRow(*table);
            // The new row is held like an edited one until the caller releases `cust`.
            (void)core::LockRec(m_session, *table);
            saved = true;
            finish(number);
            return;
        }
        // Other screens may have moved the shared table since the row was loaded. Without standing
        // on it again, replace() would write to whichever row happens to be current.
        if (!standOnRow(*table)) {
            m_session.ui().message(std::string(kShipToEndOfFileText));
            return;
        }
        m_copy.set("revdate", Value(today));
        order_entry::Convert_Case_Of_Cust_Fields(m_session, m_copy);
        m_copy.set("province", province);
        // Only the columns gathered here are written, so the others keep what the table holds.
        std::vector<std::pair<std::string, Value>> fields;
        for (std::string_view field : kShipToTextFields) {
            fields.emplace_back(std::string(field), m_copy.get(field));
        }
        for (std::string_view field : kShipToFlagFields) {
            fields.emplace_back(std::string(field), m_copy.get(field));
        }
        fields.emplace_back("province", province);
        fields.emplace_back("revdate", Value(today));
        table->replace(fields);
        saved = true;
        finish(custnum());
    });
    return saved;
}

void ShipToScreen::cancel() {
    guarded([&] {
        // Answering no keeps the screen open with its copy untouched. Without changes the question
        // is skipped.
        if (changed() && !m_session.ui().yesno(std::string(kShipToCancelQuestion))) {
            return;
        }
        finish(memvarNumber(m_session, "shiptohold"));
    });
}

void ShipToScreen::fileExit() {
    // Ends with the previous recipient as cancel() does, but without the question.
    finish(memvarNumber(m_session, "shiptohold"));
}

void ShipToScreen::removeShipTo() {
    guarded([&] {
        // Asks only when there is a previous recipient to remove; with shiptohold at 0 the screen
        // ends at once.
        if (memvarNumber(m_session, "shiptohold") > 0 &&
            !m_session.ui().yesno(std::string(kShipToRemoveQuestion))) {
            return;
        }
        finish(0);
    });
}

void ShipToScreen::help(std::string_view module) {
    (void)m_session.modules.run(m_session, module);
}

// --- the driver and the modules -------------------------------------------------------------

void shipto(Session& session, int64_t custnum, ShipToStart start) {
    // Declared before the screen, so it is destroyed after it and puts cust back as the last step.
    KeepCustPosition keep(session);
    ShipToScreen screen(session, custnum, std::move(start));
    if (screen.open()) {
        session.screens().show(screen);
    }
    // Runs after a failed open() too. The result is then the number from shiptohold, so the
    // previous recipient stays in force.
    session.setMemvar("custnum", Value(screen.result()));
}

int ship2src(Session& session) {
    // Covers the search screen as well. shipto() has a keeper of its own, which goes back only to
    // where the search left the table.
    KeepCustPosition keep(session);
    const int64_t shiptocust = memvarNumber(session, "shiptocust");
    // A recipient already named in shiptocust is opened directly, without the search. Otherwise
    // the outcome of the search decides between an existing customer, a new one and none.
    if (shiptocust != 0) {
        shipto(session, shiptocust);
        return 0;
    }
    ShipToSearch search(session);
    search.open();
    session.screens().show(search);
    switch (search.outcome()) {
        case ShipToSearchOutcome::Selected:
            shipto(session, search.selected());
            break;
        case ShipToSearchOutcome::New:
            // Number 0 asks for a new entry, which starts with the names and zip code typed into
            // the search.
            shipto(session, 0, {search.firstname(), search.lastname(), search.zipcode()});
            break;
        case ShipToSearchOutcome::Exit:
            // shipto() does not run in this case, so custnum is set here to say that there is no
            // recipient.
            session.setMemvar("custnum", Value(int64_t{0}));
            break;
    }
    return 0;
}

void registerShipToModules(core::Modules& modules) {
    modules.add("ship2src",
                [](Session& session, const std::vector<Value>&) { (void)ship2src(session); });
    modules.add("shipto", [](Session& session, const std::vector<Value>& arguments) {
        // Called without an argument, the module starts a new recipient, since 0 is the number for
        // that.
        shipto(session, arguments.empty() ? 0 : platform::integerOf(arguments[0]));
    });
    modules.add("shptolkp", [](Session& session, const std::vector<Value>&) { shptolkp(session); });
}

}  // namespace quorvane::customers
