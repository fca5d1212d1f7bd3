/*
 * Drives the screen on which a customer's club memberships are added, edited, stepped through, put
 * on hold and cancelled. Edits go to a memory copy of the row and a list of lines, and reach the
 * tables through SaveRec, which calls writeMembership inside one transaction. Loading runs the
 * other way: the row fills the memory copy, PrepareDisplay derives the display values from it,
 * LoadClubItems fetches the lines, and recalc works out the totals. A second copy of the loaded
 * row is kept, so that a save can tell which columns the user changed. UnPrepareDisplay has to run
 * before a write, because the payment and shipping choices live outside the memory copy.
 */
#include "clubs/club_membership.h"

#include "clubs/club_membership_dialogs.h"

#include <algorithm>
#include <utility>

#include "core/memo_lines.h"
#include "core/modules.h"
#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::clubs {

using platform::Date;
using platform::Decimal;
using platform::Table;
using platform::Value;

// The row as it stood when it was loaded. It is never edited; writeMembership compares the memory
// copy with it to find the changed columns, and mergedComments uses it to find the text added to
// the log.
struct LoadedMembership {
    explicit LoadedMembership(const platform::Record& row) : row(row) {}
    platform::Record row;
};

namespace {

// Compared with the session's version code in groundUsable, which decides whether a line's ground
// flag may be set.
constexpr int kClientGround = 55;
// Compared with the version code in blankMembership, where a match turns on use_prtdt for a new
// membership.
constexpr int kClientPrintBasis = 64;
constexpr std::string_view kSuffix = "_rp";

std::unique_ptr<Table> openApart(core::Session& session, std::string_view name,
                                 std::string_view tag = {}) {
    return core::openDataSetApart(session, name, kSuffix, tag);
}

// The order has to be set first, since the seek looks the key up in the current order. True leaves
// the table standing on the row found; false means that the tag could not be set or the key was
// not found.
bool seekExact(Table& table, std::string_view tag, const Value& key) {
    return table.setOrder(tag) && table.seek(key, platform::SeekMode::Exact);
}

std::string trimmed(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

// A memory variable that does not exist reads as empty text, so callers need a single test for
// "nothing chosen".
std::string memText(core::Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value == nullptr ? std::string() : platform::alltrim(platform::textOf(*value));
}

/// A field of a one-row settings table, read fresh: another station may have changed it.
Value setting(core::Session& session, std::string_view table, std::string_view field) {
    // `cfg` lives in the original directory, the other settings tables in the data directory.
    const std::string& folder =
        table == "cfg" ? session.dataSet.originaldir : session.dataSet.datadir;
    // A table that cannot be opened, a field its schema lacks and a table without rows all give an
    // empty value rather than an error.
    Table* settings = core::openedTable(session, table, folder);
    if (settings == nullptr || settings->schema().field(field) == nullptr) {
        return Value();
    }
    // The table is shared and stays open between calls, so it may already stand on its row; then
    // only a refresh is needed to see current data.
    if (settings->eof()) {
        settings->goTop();
    } else {
        settings->refresh();
    }
    return settings->eof() ? Value() : settings->get(field);
}

// A value that is not a date becomes the empty date, so callers can test isEmpty without checking
// the type first.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

/// The comment log as the save writes it: the text the screen added after what it loaded is
/// appended to what is stored now, so entries another station added meanwhile stay; a log
/// edited within the loaded text is written as the screen holds it.
std::string mergedComments(const Value& stored, const Value& loaded, const Value& shown) {
    // Example: loaded "A", another station has since stored "A, B", and the screen shows "A" plus
    // a new line "C". The added part is "C", and it is appended to the stored "A, B", so both new
    // entries survive.
    const std::string before = platform::rtrim(platform::textOf(loaded));
    const std::string now = platform::rtrim(platform::textOf(shown));
    // The shown text no longer begins with the loaded text, so the user changed something inside
    // it. No added part can be cut out, and the screen's text replaces the log.
    if (now.compare(0, before.size(), before) != 0) {
        return now;
    }
    std::string added = now.substr(before.size());
    // The line breaks the user typed between the old text and the new entry are dropped, so that
    // appendedLine receives the entry alone.
    while (!added.empty() && (added.front() == '\r' || added.front() == '\n')) {
        added.erase(added.begin());
    }
    // With nothing added the stored text comes back unchanged, which the caller sees as no change
    // and leaves the column out of the write.
    return added.empty() ? platform::rtrim(platform::textOf(stored))
                         : core::appendedLine(stored, added);
}

}  // namespace

// --- the membership screen ---------------------------------------------------------------

ClubMembership::ClubMembership(core::Session& session, std::string_view aemode)
    : m_session(session), m_copy(*session.store().registry().find("clubs")) {
    // The customer comes from the memory variable `custnum`, and a missing variable counts as
    // customer 0. It is copied into a member because shipTo lets other modules overwrite the
    // variable.
    const Value* custnum = session.memvar("custnum");
    m_custnum = custnum == nullptr ? 0 : platform::integerOf(*custnum);
    // Has to come before a membership is loaded or blanked, because both end in recalc, which uses
    // the customer's address.
    readCustomer();
    CountMemberships();
    const std::vector<int64_t> numbers = memberships();
    if (platform::upper(platform::alltrim(aemode)) == "EDIT" && !numbers.empty()) {
        // The numbers are in ascending order, so the last one is the highest-numbered membership.
        // That is why the button for the last one starts disabled.
        loadMembership(numbers.back());
        m_firstEnabled = true;
        m_lastEnabled = false;
    } else {
        // Reached for any mode other than EDIT, and also for EDIT when the customer has no
        // membership yet.
        blankMembership(true);
    }
}

// Defined here because destroying the held LoadedMembership needs its full definition, which
// exists only in this source.
ClubMembership::~ClubMembership() = default;

int64_t ClubMembership::ocnum() const {
    return platform::integerOf(m_copy.get("ocnum"));
}

// Number 0 marks a membership that has not been saved; writeMembership assigns the real number.
std::string ClubMembership::ocnumText() const {
    return ocnum() == 0 ? std::string("New") : std::to_string(ocnum());
}

std::string ClubMembership::statusText() const {
    const std::string status = trimmed(m_copy.get("ocodr_st"));
    if (status == "A") {
        return "ACTIVE";
    }
    if (status == "H") {
        return "ON HOLD";
    }
    if (status == "D") {
        return "CANCELLED";
    }
    if (status == "T") {
        return "TRANSFER";
    }
    return "UNKNOWN";
}

// The order of the tests sets the precedence: a new membership is announced as new whatever its
// dates, and a cancelled one does not show as pending. An end date of today already counts as
// cancelled.
std::string ClubMembership::banner() const {
    if (m_adding) {
        return " New Membership ";
    }
    const Date end = dateOf(m_copy.get("oc_end"));
    if (trimmed(m_copy.get("ocodr_st")) == "D" ||
        (!end.isEmpty() && end <= m_session.clock().today())) {
        return " Cancelled ";
    }
    if (platform::logicalOf(m_copy.get("pending"))) {
        return " Pending ";
    }
    return " ";
}

// Entry i of the result belongs to row i of the session's array, which is also what m_shipPosition
// indexes. An empty row therefore gives a blank name instead of being skipped.
std::vector<std::string> ClubMembership::shipMethods() const {
    std::vector<std::string> names;
    for (const auto& method : m_session.arrays.shiparr) {
        names.push_back(method.empty() ? std::string() : trimmed(method[0]));
    }
    return names;
}

bool ClubMembership::groundUsable() const {
    return m_session.startup.versioncode == kClientGround;
}

// The gate for nearly all edits: memberships with status A or H can be changed, while cancelled,
// transferred and unknown ones are shown for reading.
bool ClubMembership::activeDisplay() const {
    const std::string status = trimmed(m_copy.get("ocodr_st"));
    return status == "A" || status == "H";
}

bool ClubMembership::editable(std::string_view field) const {
    const bool endEmpty = dateOf(m_copy.get("oc_end")).isEmpty();
    if (field == "oc_end") {
        // A membership with status D but no end date may still be given one; in the other closed
        // states the field stays shut.
        if (!activeDisplay()) {
            return trimmed(m_copy.get("ocodr_st")) == "D" && endEmpty;
        }
        // On an existing membership the end date can be entered only while it is empty. leaveEnd
        // empties a refused date again, which reopens the field.
        return m_adding || endEmpty;
    }
    // These two dates can be set only until the first save, after which the membership is no
    // longer being added.
    if (field == "oc_su" || field == "oc_start") {
        return m_adding && activeDisplay();
    }
    // These fields are shown but never typed: setField refuses them, and values such as the number
    // and the cancel date are put into the memory copy directly.
    if (field == "ocnum" || field == "occanceldt" || field == "ocsales_id" ||
        field == "lastodrdt" || field == "lastshipdt" || field == "lastprtdt") {
        return false;
    }
    return activeDisplay();
}

void ClubMembership::readCustomer() {
    // Cleared first, so that a customer who is not found leaves blanks and not the details of the
    // previous read.
    m_customerName.clear();
    m_customerAddress = {};
    std::unique_ptr<Table> cust = openApart(m_session, "cust");
    if (cust && seekExact(*cust, "custnum", Value(m_custnum))) {
        const std::string name =
            trimmed(cust->get("firstname")) + " " + trimmed(cust->get("lastname"));
        const std::string company = trimmed(cust->get("company"));
        // The outer trim removes the joining blank when either name is empty. A company, if there
        // is one, follows after two blanks.
        m_customerName = platform::alltrim(name) + (company.empty() ? "" : "  " + company);
        m_customerAddress.state = platform::upper(trimmed(cust->get("state")));
        m_customerAddress.country = platform::upper(trimmed(cust->get("country")));
        // Keeps the first five characters, so "12345-6789" becomes "12345"; a shorter code is kept
        // whole.
        m_customerAddress.zipcode = trimmed(cust->get("zipcode")).substr(0, 5);
        m_customerAddress.countycode = platform::integerOf(cust->get("countycode"));
    }
}

std::vector<int64_t> ClubMembership::memberships() const {
    std::vector<int64_t> numbers;
    std::unique_ptr<Table> clubs = openApart(m_session, "clubs", "ocnum");
    if (!clubs) {
        return numbers;
    }
    // The filter narrows the table to this customer's rows before the walk begins.
    clubs->setFilter(
        platform::TableFilter{{{"custnum", platform::Comparison::Equal, Value(m_custnum)}}});
    for (clubs->goTop(); !clubs->eof(); clubs->skip()) {
        numbers.push_back(platform::integerOf(clubs->get("ocnum")));
    }
    // Callers depend on ascending order: the constructor takes the last element as the newest
    // number, and step treats neighbours in the list as previous and next.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void ClubMembership::CountMemberships() {
    m_count = static_cast<int64_t>(memberships().size());
}

void ClubMembership::blankMembership(bool withDueDate) {
    // From here until a successful save or a load, writeMembership appends a row instead of
    // updating one.
    m_adding = true;
    // Clearing the copy and the loaded row first keeps values of the membership shown before from
    // leaking into the new one, since only some of the fields are set below.
    m_copy.clear();
    m_loaded.reset();
    const Date today = m_session.clock().today();
    m_copy.set("custnum", Value(m_custnum));
    m_copy.set("oc_su", Value(today));
    m_copy.set("oc_start", Value(today));
    // The constructor passes true and newMembership false. With false the due date stays empty
    // until leaveStart fills it from the start date or the user types one, and SaveRec asks if it
    // is still empty.
    m_copy.set("nextduedat", withDueDate ? Value(today) : Value(Date()));
    m_copy.set("ocodr_st", Value("A"));
    m_copy.set("ocshiptoct", Value(int64_t{0}));
    m_copy.set("ocsales_id", Value(m_session.login.lastid));
    m_copy.set("ocmop", Value("R"));
    m_copy.set("ocadvert", Value(""));
    m_copy.set("forcecc", Value(false));
    // Only the code is stored here; PrepareDisplay below turns it into a position in the list of
    // shipping methods.
    m_copy.set("ocshipvia", Value(platform::integerOf(setting(m_session, "cfg", "dftshipvia"))));
    const std::string unit = platform::upper(trimmed(setting(m_session, "datacfg", "rclub_unit")));
    // Only D, W and M are accepted from the settings; anything else leaves the unit blank for the
    // user to choose.
    m_copy.set("freq_unit", Value(unit == "D" || unit == "W" || unit == "M" ? unit : ""));
    m_copy.set("freq_weeks",
               Value(platform::integerOf(setting(m_session, "datacfg", "rclub_freq"))));
    if (m_session.startup.versioncode == kClientPrintBasis) {
        m_copy.set("use_prtdt", Value(true));
    }
    m_lines.clear();
    PrepareDisplay();
}

void ClubMembership::loadMembership(int64_t number) {
    std::unique_ptr<Table> clubs = openApart(m_session, "clubs");
    // When the row cannot be found, the method returns before touching any member, so the screen
    // keeps what it showed.
    if (!clubs || !seekExact(*clubs, "ocnum", Value(number))) {
        return;
    }
    m_copy = clubs->record();
    // A separate copy of the same row: m_copy is edited from now on, while this one stays as the
    // basis for comparison in the save.
    m_loaded = std::make_unique<LoadedMembership>(clubs->record());
    m_adding = false;
    PrepareDisplay();
}

// Works out from the memory copy what the screen shows beside it: ship-to name, payment text,
// shipping position, lines and totals. The first two and the position are reset before their
// lookups, so a failed lookup shows nothing old.
void ClubMembership::PrepareDisplay() {
    m_shipToName.clear();
    m_shipToCompany.clear();
    const int64_t shipto = platform::integerOf(m_copy.get("ocshiptoct"));
    if (shipto > 0) {
        std::unique_ptr<Table> cust = openApart(m_session, "cust");
        if (cust && seekExact(*cust, "custnum", Value(shipto))) {
            m_shipToName = platform::alltrim(trimmed(cust->get("firstname")) + " " +
                                             trimmed(cust->get("lastname")));
            m_shipToCompany = trimmed(cust->get("company"));
        }
    }
    const Date end = dateOf(m_copy.get("oc_end"));
    // An active membership whose end date is today or earlier is turned into a cancelled one. The
    // loaded copy still holds A, so the next save sees the difference and writes D.
    if (!end.isEmpty() && end <= m_session.clock().today() &&
        trimmed(m_copy.get("ocodr_st")) == "A") {
        m_copy.set("ocodr_st", Value("D"));
    }
    m_paymentText = "None";
    const std::string mop = trimmed(m_copy.get("ocmop"));
    for (size_t i = 0; i < std::size(kPaymentCodes); ++i) {
        // Codes are single characters, paired by index with their texts. An empty, longer or
        // unlisted code leaves the text at "None".
        if (mop.size() == 1 && mop[0] == kPaymentCodes[i]) {
            m_paymentText = std::string(kPaymentTexts[i]);
        }
    }
    // -1 means that no shipping method matches the stored code. The first match wins, and rows
    // without a second element, which holds the code, are passed over.
    m_shipPosition = -1;
    const int64_t via = platform::integerOf(m_copy.get("ocshipvia"));
    const auto& methods = m_session.arrays.shiparr;
    for (size_t i = 0; i < methods.size(); ++i) {
        if (methods[i].size() > 1 && platform::integerOf(methods[i][1]) == via) {
            m_shipPosition = static_cast<int>(i);
            break;
        }
    }
    // The lines have to be loaded before recalc, which adds them up.
    LoadClubItems();
    recalc();
}

// The reverse of PrepareDisplay for the two choices kept outside the memory copy. A payment text
// that is not in the list gives an empty code.
void ClubMembership::UnPrepareDisplay() {
    std::string code;
    for (size_t i = 0; i < std::size(kPaymentTexts); ++i) {
        if (m_paymentText == kPaymentTexts[i]) {
            code = std::string(1, kPaymentCodes[i]);
        }
    }
    m_copy.set("ocmop", Value(code));
    const auto& methods = m_session.arrays.shiparr;
    // Stays 0 when no method is chosen or the chosen row carries no code.
    int64_t via = 0;
    if (m_shipPosition >= 0 && static_cast<size_t>(m_shipPosition) < methods.size() &&
        methods[static_cast<size_t>(m_shipPosition)].size() > 1) {
        via = platform::integerOf(methods[static_cast<size_t>(m_shipPosition)][1]);
    }
    m_copy.set("ocshipvia", Value(via));
}

void ClubMembership::LoadClubItems() {
    m_lines.clear();
    // A membership without a number has no stored lines, so the list stays empty.
    if (ocnum() == 0) {
        return;
    }
    std::unique_ptr<Table> items = openApart(m_session, "clubitem");
    std::unique_ptr<Table> skus = openApart(m_session, "skus");
    std::unique_ptr<Table> skumast = openApart(m_session, "skumast");
    if (!items || !skus || !skumast) {
        return;
    }
    items->setFilter(
        platform::TableFilter{{{"ocnum", platform::Comparison::Equal, Value(ocnum())}}});
    for (items->goTop(); !items->eof(); items->skip()) {
        const std::string item = trimmed(items->get("item"));
        // A line is shown only when its item is found in `skus` and that item's sku in `skumast`,
        // since the description and tax flag come from there. A skipped line's stored row is
        // untouched by a save, which walks only the lines on the screen.
        if (!seekExact(*skus, "item", Value(item))) {
            continue;
        }
        if (!seekExact(*skumast, "sku", Value(trimmed(skus->get("sku"))))) {
            continue;
        }
        ClubLine line;
        line.ocitemnum = platform::integerOf(items->get("ocitemnum"));
        line.ocnum = platform::integerOf(items->get("ocnum"));
        line.item = item;
        line.qty = platform::integerOf(items->get("qty"));
        line.price = platform::decimalOf(items->get("price"));
        line.onlyonce = platform::logicalOf(items->get("onlyonce"));
        line.ground = platform::logicalOf(items->get("ground"));
        line.gndchgincl = platform::logicalOf(items->get("gndchgincl"));
        line.desc = trimmed(skus->get("desc"));
        line.taxable = platform::logicalOf(skumast->get("taxable"));
        m_lines.push_back(std::move(line));
    }
    // Being stable, the sort keeps lines with the same item code in the order in which the table
    // gave them.
    std::stable_sort(m_lines.begin(), m_lines.end(),
                     [](const ClubLine& a, const ClubLine& b) { return a.item < b.item; });
}

void ClubMembership::recalc() {
    MembershipTotalsInput input;
    // Deleted lines are passed along with their flag rather than left out here.
    for (const ClubLine& line : m_lines) {
        input.lines.push_back(MembershipLine{.qty = Decimal(line.qty),
                                             .price = line.price,
                                             .onlyonce = line.onlyonce,
                                             .ground = line.ground,
                                             .gndchgincl = line.gndchgincl,
                                             .taxable = line.taxable,
                                             .deleted = line.deleted});
    }
    input.ocshiptoct = platform::integerOf(m_copy.get("ocshiptoct"));
    input.ocshipchrg = platform::decimalOf(m_copy.get("ocshipchrg"));
    input.customer = m_customerAddress;
    m_totals = CalcItemTotals(m_session, input);
}

// --- edits ---

bool ClubMembership::setField(std::string_view field, const Value& value) {
    // A false result means that the field is closed in the present state or does not exist, and
    // that the copy is unchanged.
    if (!editable(field) || !m_copy.has(field)) {
        return false;
    }
    Value stored = value;
    // These codes are kept in upper case, so "ab12" is stored as "AB12".
    if (field == "ocsalesid2" || field == "ocadvert" || field == "freq_unit") {
        stored = Value(platform::upper(platform::textOf(value)));
    }
    m_copy.set(field, stored);
    // The shipping charge is an input of the totals, so they are worked out again at once.
    if (field == "ocshipchrg") {
        recalc();
    }
    return true;
}

// Converts typed text by the column's type and passes it to setField, so the same edit rules
// apply. Text that does not convert returns false and changes nothing.
bool ClubMembership::setText(std::string_view field, std::string_view typed) {
    const platform::FieldDef* def = m_copy.schema().field(field);
    if (def == nullptr) {
        return false;
    }
    const std::string text = platform::alltrim(typed);
    switch (def->type) {
        case 'D': {
            // An untouched date mask trims down to "/  /" and, like blank text, clears the date.
            // Other text has to parse as month, day, year.
            const std::optional<Date> date =
                text.empty() || text == "/  /" ? std::optional<Date>(Date()) : Date::parseMdy(text);
            return date && setField(field, Value(*date));
        }
        case 'N': {
            if (text.empty()) {
                return setField(field, Value(int64_t{0}));
            }
            // Negative numbers are refused. The rest are rounded to the column's decimals: 12.347
            // in a column with two decimals is stored as 12.35, and in a column without decimals
            // as 12.
            const std::optional<Decimal> number = Decimal::parse(text);
            return number && *number >= Decimal() &&
                   setField(field, def->decimals > 0 ? Value(number->round(def->decimals))
                                                     : Value(number->round(0)));
        }
        case 'L':
            // Text that is not recognised as a logical value counts as false.
            return setField(field, Value(platform::logicalFromText(text).value_or(false)));
        default:
            return setField(field, Value(std::string(typed)));
    }
}

std::string ClubMembership::text(std::string_view field) const {
    const Value& value = m_copy.get(field);
    if (value.isDate()) {
        return value.date().isEmpty() ? std::string() : value.date().toMdy();
    }
    if (value.isDecimal()) {
        const platform::FieldDef* def = m_copy.schema().field(field);
        return value.decimal().toString(def == nullptr ? 2 : def->decimals);
    }
    return value.isText() ? platform::rtrim(value.text()) : value.display();
}

void ClubMembership::chooseDate(std::string_view field) {
    guarded([&] {
        if (!editable(field)) {
            return;
        }
        const std::optional<Date> chosen =
            m_session.ui().chooseDate("Select Date", dateOf(m_copy.get(field)));
        if (chosen) {
            (void)setField(field, Value(*chosen));
        }
        // The focus goes back to the date field whether or not a date was chosen.
        m_focus = std::string(field);
    });
}

void ClubMembership::leaveStart() {
    // Fills only an empty due date, so one the user has set is not overwritten when the start date
    // is left.
    if (dateOf(m_copy.get("nextduedat")).isEmpty()) {
        m_copy.set("nextduedat", m_copy.get("oc_start"));
    }
}

void ClubMembership::leaveEnd(Date before) {
    const Date end = dateOf(m_copy.get("oc_end"));
    // On an existing membership an end date that has not changed is not checked again; otherwise
    // merely passing through the field would wipe an end date that lies in the past.
    if (!m_adding && !before.isEmpty() && end == before) {
        return;
    }
    // Today is accepted and yesterday is not: the date is cleared and the focus stays on the
    // field.
    if (!end.isEmpty() && end < m_session.clock().today()) {
        m_session.ui().message(std::string(kPastDateText));
        m_copy.set("oc_end", Value(Date()));
        m_focus = "oc_end";
    }
}

bool ClubMembership::leaveSalesId() {
    const std::string id = platform::upper(trimmed(m_copy.get("ocsalesid2")));
    if (id.empty()) {
        return true;
    }
    // `logins` is opened from the original directory, unlike the data tables, which go through the
    // short openApart helper.
    std::unique_ptr<Table> logins = core::openApart(m_session, m_session.dataSet.originaldir,
                                                    "logins", "logins_rp", "sales_id");
    // A prefix seek, so typing the beginning of a stored id is enough. An id is also refused when
    // the table cannot be opened.
    if (logins && logins->seek(Value(id), platform::SeekMode::Prefix)) {
        return true;
    }
    m_session.ui().message(std::string(kBadSalesIdText));
    m_focus = "ocsalesid2";
    return false;
}

bool ClubMembership::leaveAdvert() {
    const std::string key = platform::upper(trimmed(m_copy.get("ocadvert")));
    // An empty code is allowed; otherwise it has to match the beginning of a code in `adverts`.
    if (key.empty()) {
        return true;
    }
    std::unique_ptr<Table> adverts = openApart(m_session, "adverts", "advert");
    if (adverts && adverts->seek(Value(key), platform::SeekMode::Prefix)) {
        return true;
    }
    m_session.ui().message(std::string(kBadAdvertText));
    m_focus = "ocadvert";
    return false;
}

void ClubMembership::advertLookup() {
    guarded([&] {
        if (!activeDisplay()) {
            return;
        }
        // Emptied before the lookup runs, so a choice left over from an earlier lookup is not
        // taken for a new one.
        m_session.setMemvar("itemvalue", Value(""));
        if (!m_session.modules.run(m_session, "advtlkup")) {
            return;
        }
        const std::string chosen = memText(m_session, "itemvalue");
        if (!chosen.empty()) {
            m_copy.set("ocadvert", Value(platform::upper(chosen)));
        }
        m_focus = "ocadvert";
    });
}

// --- lines ---

void ClubMembership::addLine() {
    if (!activeDisplay()) {
        return;
    }
    m_lines.push_back(ClubLine{});
    m_focus = "item";
}

void ClubMembership::enterItem(int row, std::string_view typed, std::string_view previous) {
    if (!activeDisplay()) {
        return;
    }
    if (row < 0 || static_cast<size_t>(row) >= m_lines.size()) {
        return;
    }
    ClubLine& line = m_lines[static_cast<size_t>(row)];
    const std::string code = platform::upper(platform::alltrim(typed));
    // Blanks what the user sees but keeps ocitemnum, so a line that came from the table stays tied
    // to its stored row.
    const auto emptyLine = [](ClubLine& l) {
        l.item.clear();
        l.desc.clear();
        l.price = Decimal();
        l.qty = 0;
        l.onlyonce = false;
        l.taxable = false;
    };
    if (code.empty()) {
        emptyLine(line);
        recalc();
        return;
    }
    // Leaving the field with the same code must not reload the item, which would overwrite a price
    // the user has changed.
    if (!platform::alltrim(previous).empty() &&
        platform::upper(platform::alltrim(previous)) == code) {
        return;
    }
    line.item = code;
    std::unique_ptr<Table> skus = openApart(m_session, "skus");
    std::unique_ptr<Table> skumast = openApart(m_session, "skumast");
    if (!skus || !skumast || !seekExact(*skus, "item", Value(code))) {
        m_session.ui().message(std::string(kInvalidItemText));
        emptyLine(line);
        m_focus = "item";
        return;
    }
    line.desc = trimmed(skus->get("desc"));
    const std::string sku = trimmed(skus->get("sku"));
    if (!seekExact(*skumast, "sku", Value(sku))) {
        m_session.ui().message("Unable to locate SKUMAST record for sku '" + sku + "'.");
        m_focus = "item";
        return;
    }
    // A changed item always takes the price of the new item, but a quantity already entered is
    // kept; the default applies only to 0.
    line.price = platform::decimalOf(skus->get("unlist"));
    line.taxable = platform::logicalOf(skumast->get("taxable"));
    if (line.qty == 0) {
        line.qty = platform::integerOf(skus->get("defaultqty"));
    }
    // A set is expanded into its components once per line; addedchild keeps a later item change on
    // the same line from adding components again. The seeks in the loop move both tables, so the
    // set's own values are read before this point.
    if (!line.addedchild && platform::logicalOf(skumast->get("setsku"))) {
        // Collected apart from m_lines, because adding to m_lines can move its elements and leave
        // the reference `line` dangling.
        std::vector<ClubLine> components;
        if (std::unique_ptr<Table> bom = openApart(m_session, "bom")) {
            bom->setFilter(
                platform::TableFilter{{{"parentsku", platform::Comparison::Equal, Value(code)}}});
            for (bom->goTop(); !bom->eof(); bom->skip()) {
                ClubLine component;
                component.item = platform::upper(trimmed(bom->get("compsku")));
                component.qty = platform::integerOf(bom->get("qty"));
                // Stays as the description when the component's item or sku is not found; the
                // component is added to the list all the same.
                component.desc = "SKU Not Found";
                if (seekExact(*skus, "item", Value(component.item)) &&
                    seekExact(*skumast, "sku", Value(trimmed(skus->get("sku"))))) {
                    component.desc = trimmed(skus->get("desc"));
                    component.taxable = platform::logicalOf(skumast->get("taxable"));
                }
                components.push_back(std::move(component));
            }
        }
        if (!components.empty()) {
            m_lines[static_cast<size_t>(row)].addedchild = true;
            for (ClubLine& component : components) {
                // Components go to the end of the list, so a set with two components turns one
                // entered row into three lines. No price is copied to them.
                m_lines.push_back(std::move(component));
            }
        }
    }
    m_focus = "qty";
    recalc();
}

void ClubMembership::itemLookup(int row) {
    guarded([&] {
        if (!activeDisplay() || row < 0 || static_cast<size_t>(row) >= m_lines.size()) {
            return;
        }
        const std::string previous = m_lines[static_cast<size_t>(row)].item;
        // Cleared for the same reason as in advertLookup: an empty result afterwards means that
        // nothing was chosen and the line stays as it is.
        m_session.setMemvar("itemvalue", Value(""));
        (void)m_session.modules.run(m_session, "sku_lookup",
                                    {Value(previous), Value(""), Value("")});
        const std::string chosen = memText(m_session, "itemvalue");
        if (!chosen.empty()) {
            enterItem(row, chosen, previous);
        }
        m_focus = "qty";
    });
}

void ClubMembership::setQty(int row, int64_t qty) {
    if (activeDisplay() && row >= 0 && static_cast<size_t>(row) < m_lines.size()) {
        m_lines[static_cast<size_t>(row)].qty = qty;
        recalc();
    }
}

void ClubMembership::setPrice(int row, Decimal price) {
    if (activeDisplay() && row >= 0 && static_cast<size_t>(row) < m_lines.size()) {
        // Prices are kept to the cent, so 4.999 becomes 5.00.
        m_lines[static_cast<size_t>(row)].price = price.round(2);
        recalc();
    }
}

void ClubMembership::setOnlyOnce(int row, bool on) {
    if (activeDisplay() && row >= 0 && static_cast<size_t>(row) < m_lines.size()) {
        m_lines[static_cast<size_t>(row)].onlyonce = on;
        recalc();
    }
}

void ClubMembership::setGround(int row, bool on) {
    if (activeDisplay() && groundUsable() && row >= 0 &&
        static_cast<size_t>(row) < m_lines.size()) {
        m_lines[static_cast<size_t>(row)].ground = on;
        recalc();
    }
}

void ClubMembership::deleteLine(int row) {
    if (!activeDisplay()) {
        return;
    }
    if (row < 0 || static_cast<size_t>(row) >= m_lines.size()) {
        return;
    }
    if (m_session.ui().yesno(std::string(kDeleteLineText))) {
        // The line is only marked, so the row positions of the others do not shift. Its stored row
        // is deleted by the next save, and undo brings the line back by loading the membership
        // again.
        m_lines[static_cast<size_t>(row)].deleted = true;
        recalc();
    }
}

// --- the save ---

int ClubMembership::SaveRec() {
    // Returns 0 when everything was stored and -1 when the save was refused or failed. Lines
    // marked deleted do not count as items.
    const bool anyLine = std::any_of(m_lines.begin(), m_lines.end(),
                                     [](const ClubLine& line) { return !line.deleted; });
    if (!anyLine) {
        m_session.ui().message(std::string(kNoItemText));
        return -1;
    }
    if (platform::integerOf(m_copy.get("freq_weeks")) <= 0) {
        m_session.ui().message(std::string(kNoFrequencySaveText));
        m_focus = "freq_weeks";
        return -1;
    }
    // The question comes up only for an empty due date on a membership that is not cancelled;
    // answering yes saves it without one.
    if (dateOf(m_copy.get("nextduedat")).isEmpty() && trimmed(m_copy.get("ocodr_st")) != "D" &&
        !m_session.ui().yesno(std::string(kNoNextDueText))) {
        m_focus = "nextduedat";
        return -1;
    }
    // A failed save leaves the screen as it was: the memory copy and the lines go back.
    const platform::Record copyBefore = m_copy;
    // writeMembership puts new numbers into the copy and the lines before the commit. If they
    // stayed after a failure, the next attempt would take lines that were never stored for
    // existing rows.
    const std::vector<ClubLine> linesBefore = m_lines;
    int result = -1;
    try {
        result = writeMembership();
    } catch (...) {
        m_copy = copyBefore;
        m_lines = linesBefore;
        throw;
    }
    if (result != 0) {
        m_copy = copyBefore;
        m_lines = linesBefore;
        return -1;
    }
    m_adding = false;
    // Reading the membership again renews the comparison copy, drops the deleted lines and shows
    // the comment log as it was merged. m_copy still holds the number just assigned.
    loadMembership(ocnum());
    CountMemberships();
    m_firstEnabled = true;
    m_lastEnabled = true;
    return 0;
}

int ClubMembership::writeMembership() {
    if (m_adding) {
        // A number of 0 or less means that none could be obtained; nothing has been written at
        // this point.
        const int64_t number = core::GetRecNo(m_session, "clubs", "ocnum");
        if (number <= 0) {
            m_session.ui().message(std::string(kNoOcnumText));
            return -1;
        }
        m_copy.set("ocnum", Value(number));
    }
    // The second sales id moves up when the first is blank, so ocsalesid3 is not filled while
    // ocsalesid2 is empty.
    if (trimmed(m_copy.get("ocsalesid2")).empty() && !trimmed(m_copy.get("ocsalesid3")).empty()) {
        m_copy.set("ocsalesid2", m_copy.get("ocsalesid3"));
        m_copy.set("ocsalesid3", Value(""));
    }
    // Must come before the append or the comparison below, or a changed payment or shipping method
    // would not be stored.
    UnPrepareDisplay();

    std::unique_ptr<Table> clubs = openApart(m_session, "clubs");
    std::unique_ptr<Table> items = openApart(m_session, "clubitem");
    if (!clubs || !items) {
        return -1;
    }
    // The row and every line land together or not at all; numbers taken stay gaps.
    platform::Transaction tx(clubs->database().connection());
    // From here on a return without reaching the commit gives up what was written in this
    // transaction.
    if (m_adding) {
        (void)clubs->append(m_copy);
    } else {
        // The row is read again under its lock in the engine, so a comment another station
        // appends meanwhile is either in what is read here or waits for this commit.
        if (!seekExact(*clubs, "ocnum", Value(ocnum())) || !clubs->goLockingRow(clubs->recno())) {
            m_session.ui().message(std::string(kMembershipGoneText));
            return -1;
        }
        // Only columns changed on this screen are written, so another station's changes to the
        // other columns of the row survive.
        std::vector<std::pair<std::string, Value>> changed;
        for (const platform::FieldDef& field : m_copy.schema().fields()) {
            const Value& now = m_copy.get(field.name);
            const Value& was = m_loaded->row.get(field.name);
            // The log is compared with the stored text and not with the loaded one, because the
            // merge may give exactly what is already stored.
            if (field.name == "club_cmts") {
                const std::string merged = mergedComments(clubs->get("club_cmts"), was, now);
                if (merged != platform::rtrim(platform::textOf(clubs->get("club_cmts")))) {
                    changed.emplace_back(field.name, Value(merged));
                }
            } else if (!(now == was)) {
                changed.emplace_back(field.name, now);
            }
        }
        if (!changed.empty()) {
            clubs->replace(changed);
        }
    }
    for (ClubLine& line : m_lines) {
        // Shared by insert and update. The key columns ocitemnum and ocnum are left out, so an
        // update does not touch them.
        const std::vector<std::pair<std::string, Value>> fields = {
            {"item", Value(line.item)},     {"qty", Value(line.qty)},
            {"price", Value(line.price)},   {"onlyonce", Value(line.onlyonce)},
            {"ground", Value(line.ground)}, {"gndchgincl", Value(line.gndchgincl)},
        };
        if (line.ocitemnum == 0) {
            // Added and deleted between two saves: there is no stored row to remove and no number
            // is used up.
            if (line.deleted) {
                continue;
            }
            const int64_t number = core::GetRecNo(m_session, "clubitem", "ocitemnum");
            if (number <= 0) {
                m_session.ui().message(std::string(kNoLineNumberText));
                return -1;
            }
            platform::Record row(items->schema());
            for (const auto& [name, value] : fields) {
                row.set(name, value);
            }
            row.set("ocitemnum", Value(number));
            row.set("ocnum", Value(ocnum()));
            (void)items->append(row);
            // The line keeps its number so that it counts as stored from now on; SaveRec puts the
            // old lines back if the save fails later.
            line.ocitemnum = number;
            line.ocnum = ocnum();
            continue;
        }
        // The row of a known line is gone. Returning here abandons the whole save, including the
        // lines already written in this loop.
        if (!seekExact(*items, "ocitemnum", Value(line.ocitemnum))) {
            m_session.ui().message(std::string(kLineGoneText) +
                                   platform::padLeft(std::to_string(line.ocitemnum), 10));
            return -1;
        }
        if (line.deleted) {
            items->deleteRecord();
        } else {
            items->replace(fields);
        }
    }
    tx.commit();
    return 0;
}

// Run by the commands before SaveRec, which makes the same test with a message of its own.
bool ClubMembership::frequencyOk() {
    if (platform::integerOf(m_copy.get("freq_weeks")) > 0) {
        return true;
    }
    m_session.ui().message(std::string(kNoFrequencyText));
    m_focus = "freq_weeks";
    return false;
}

void ClubMembership::save() {
    guarded([&] {
        if (frequencyOk() && SaveRec() == 0) {
            m_session.ui().timedNotice(std::string(kRecordSavedText), std::chrono::seconds(2));
        }
    });
}

void ClubMembership::leave(bool autoexit) {
    // Set before closing, so that the value is in place when control returns to the caller of the
    // screen. clubords_rp sets it to false at the start.
    m_session.setMemvar("autoexit", Value(autoexit));
    close();
}

void ClubMembership::saveAndLeave(bool autoexit) {
    guarded([&] {
        if (!frequencyOk()) {
            return;
        }
        // After a failed save the screen stays open with the user's edits intact.
        if (SaveRec() != 0) {
            m_session.ui().message(std::string(kNotSavedText));
            return;
        }
        leave(autoexit);
    });
}

void ClubMembership::saveAndExit() {
    saveAndLeave(false);
}

void ClubMembership::saveAndNewCall() {
    saveAndLeave(true);
}

void ClubMembership::undo() {
    guarded([&] {
        if (!m_session.ui().yesno(std::string(kUndoText))) {
            return;
        }
        // A membership that was never saved has no stored row to return to, so undoing it closes
        // the screen.
        if (m_adding) {
            leave(false);
            return;
        }
        loadMembership(ocnum());
    });
}

void ClubMembership::cancelChanges() {
    guarded([&] {
        if (m_session.ui().yesno(std::string(kCancelChangesText))) {
            leave(false);
        }
    });
}

void ClubMembership::first() {
    step(-2);
}
void ClubMembership::previous() {
    step(-1);
}
void ClubMembership::next() {
    step(1);
}
void ClubMembership::last() {
    step(2);
}

// Directions are -2 first, -1 previous, 1 next and 2 last. The shown membership is saved before
// moving, and if that fails the screen stays where it is.
void ClubMembership::step(int direction) {
    guarded([&] {
        if (!frequencyOk() || SaveRec() != 0) {
            return;
        }
        // Read after the save, so that a membership just added is already in the list.
        const std::vector<int64_t> numbers = memberships();
        if (numbers.empty()) {
            return;
        }
        // A number no longer in the list is treated as standing at the last one.
        const auto here = std::find(numbers.begin(), numbers.end(), ocnum());
        size_t at = here == numbers.end() ? numbers.size() - 1
                                          : static_cast<size_t>(here - numbers.begin());
        m_firstEnabled = true;
        m_lastEnabled = true;
        switch (direction) {
            case -2:
                at = 0;
                break;
            case 2:
                at = numbers.size() - 1;
                break;
            case -1:
                if (at > 0) {
                    --at;
                }
                break;
            default:
                // Example: with memberships 3, 8 and 12 and 8 on the screen, next moves to 12 and
                // then disables the last button. A further next stays on 12.
                if (at + 1 < numbers.size()) {
                    ++at;
                }
                break;
        }
        // A button is disabled only when the move went towards that end, so arriving at the first
        // membership by "next" or "last" leaves the first button enabled.
        if (at == 0 && direction < 0) {
            m_firstEnabled = false;
        }
        if (at + 1 == numbers.size() && direction > 0) {
            m_lastEnabled = false;
        }
        loadMembership(numbers[at]);
    });
}

void ClubMembership::newMembership() {
    guarded([&] {
        if (!frequencyOk() || SaveRec() != 0) {
            return;
        }
        // The shown membership has already been saved here, so answering no keeps it on the screen
        // in its stored state.
        if (!m_session.ui().yesno(std::string(kAddMembershipText))) {
            return;
        }
        blankMembership(false);
        m_firstEnabled = true;
        m_lastEnabled = true;
    });
}

void ClubMembership::cancelMembership() {
    guarded([&] {
        // An end date means that the membership is already cancelled or due to end, so it is not
        // cancelled a second time.
        if (!dateOf(m_copy.get("oc_end")).isEmpty()) {
            m_session.ui().message(std::string(kEndDateSetText));
            return;
        }
        if (!m_session.ui().yesno(std::string(kCancelMembershipText))) {
            return;
        }
        // Changes the memory copy only; the cancellation is stored by the next save and can be
        // undone until then.
        const Date today = m_session.clock().today();
        m_copy.set("oc_end", Value(today));
        m_copy.set("occanceldt", Value(today));
        m_copy.set("occancelby", Value(m_session.login.lastid));
        // A cancelled membership has no next due date. With status D, SaveRec accepts the empty
        // date without asking.
        m_copy.set("nextduedat", Value(Date()));
        m_copy.set("ocodr_st", Value("D"));
    });
}

void ClubMembership::shipTo() {
    guarded([&] {
        if (!activeDisplay()) {
            return;
        }
        const int64_t current = platform::integerOf(m_copy.get("ocshiptoct"));
        // The ship-to search hands its choice back in `custnum`, which belongs to the
        // customer screen: it is put back afterwards.
        const Value customer(m_custnum);
        if (current > 0) {
            (void)m_session.modules.run(m_session, "shipto", {Value(current)});
        } else {
            (void)m_session.modules.run(m_session, "ship2src");
        }
        // Has to be read before `custnum` is put back below.
        const Value* chosen = m_session.memvar("custnum");
        int64_t shipto = chosen == nullptr ? 0 : platform::integerOf(*chosen);
        // The variable still holding the member's own number means that no other address was
        // picked, so the present ship-to stays.
        if (shipto == m_custnum) {
            shipto = current;
        }
        m_session.setMemvar("custnum", customer);

        core::QX_Unlock_All(m_session);
        (void)core::openedTable(m_session, "cust", m_session.dataSet.datadir);
        // The locks were released just above, so the member's own customer has to be locked again
        // before work goes on. If the user gives up, the screen closes with autoexit true and the
        // ship-to is left unchanged.
        for (;;) {
            if (core::LockCust(m_session, m_custnum)) {
                break;
            }
            if (!m_session.ui().yesno(std::string(kRelockText))) {
                leave(true);
                return;
            }
        }
        m_copy.set("ocshiptoct", Value(shipto));
        if (shipto > 0) {
            std::unique_ptr<Table> cust = openApart(m_session, "cust");
            // A ship-to without a customer record is reported and set back to 0, which means no
            // separate ship-to address.
            if (!cust || !seekExact(*cust, "custnum", Value(shipto))) {
                m_session.ui().message(std::string(kShipToMissingText));
                m_copy.set("ocshiptoct", Value(int64_t{0}));
            }
        }
        // The address is an input of the totals, so it is read again before recalc.
        readCustomer();
        m_shipToName.clear();
        m_shipToCompany.clear();
        // Read from the copy again, because the check above may have reset it to 0.
        const int64_t now = platform::integerOf(m_copy.get("ocshiptoct"));
        if (now > 0) {
            std::unique_ptr<Table> cust = openApart(m_session, "cust");
            if (cust && seekExact(*cust, "custnum", Value(now))) {
                m_shipToName = platform::alltrim(trimmed(cust->get("firstname")) + " " +
                                                 trimmed(cust->get("lastname")));
                m_shipToCompany = trimmed(cust->get("company"));
            }
        }
        recalc();
    });
}

void ClubMembership::hold() {
    guarded([&] {
        if (!holdEnabled()) {
            return;
        }
        ClubMembershipHold dialog(m_session, m_copy);
        m_session.screens().show(dialog);
        dialog.rethrowPending();
    });
}

void ClubMembership::details() {
    guarded([&] {
        ClubMembershipDetails dialog(m_session, m_copy);
        m_session.screens().show(dialog);
        dialog.rethrowPending();
    });
}

// --- the module ----------------------------------------------------------------------------

void clubords_rp(core::Session& session, std::string_view aemode) {
    // Cleared before the screen opens, so a true value afterwards was set during this run.
    session.setMemvar("autoexit", Value(false));
    ClubMembership screen(session, aemode);
    session.screens().show(screen);
    // Comes after the screen has closed, so that an error held back while it was open reaches the
    // caller.
    screen.rethrowPending();
}

void registerClubMembershipModules(core::Modules& modules) {
    // The module's first argument is the mode. Without arguments it is ADD, which opens a blank
    // membership.
    modules.add("clubords_rp", [](core::Session& session, const std::vector<Value>& arguments) {
        clubords_rp(session, arguments.empty() ? std::string("ADD") : arguments.front().display());
    });
}

}  // namespace quorvane::clubs
