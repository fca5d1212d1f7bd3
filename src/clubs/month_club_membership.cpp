/*
 * Runs the screen on which an operator adds, edits, cancels, transfers and browses one customer's
 * club memberships. A working copy of one `orvlcust` row sits behind the screen, with the start
 * month, end month, club name and payment text held beside it in display form. PrepareDisplay
 * derives those from the copy and UnPrepareDisplay writes payment and months back, so it must run
 * before the copy is compared or stored. Edits touch just the copy and its display values; SaveRec
 * writes the row, and the steps that leave, move or begin a new entry offer a save first. The
 * control map decides which edits are accepted, and its state follows from membership status, hold
 * flag and number of stored memberships.
 */
#include "clubs/month_club_membership.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <utility>

#include "clubs/club_membership.h"
#include "clubs/month_club_membership_view.h"
#include "clubs/month_clubs.h"
#include "core/modules.h"
#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::clubs {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kOrvlcust = "orvlcust";
// Length in days of the hold that setOnhold proposes when no hold end is set yet.
constexpr int kHoldDays = 31;
// Tries for one relock of the customer before the operator is asked whether to go on.
constexpr int kRelockAttempts = 5;

// The constructor puts each of these names in the control map. A name that was never put there
// counts as closed in enabled(), so a new field or button must be listed here to be usable.
// Editable fields carry their column name, because enterDate and setText use one name both as
// control and as column; `advert` is the lookup button, `ocadvert` the field it fills.
const char* const kControls[] = {
    "club",    "oc_su",    "startmonth", "startyear",  "endmonth",   "endyear",
    "advert",  "ocadvert", "ocsalesid2", "ocsalesid3", "giftmember", "payment",
    "forcecc", "onhold",   "ochold_st",  "ochold_end", "ochold_res", "shipto",
    "exit",    "newcall",  "new",        "cancel",     "transfer",   "save",
    "undo",    "first",    "previous",   "next",       "last"};

std::string trimmed(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

// A value that is not a date becomes the empty date, so callers can test isEmpty without checking
// the type first.
Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

// A blank status gives a space, which is neither active nor held, so such a row is shown by
// DisplayCancelled with the status text UNKNOWN.
char statusOf(const Record& copy) {
    const std::string status = trimmed(copy.get("ocodr_st"));
    return status.empty() ? ' ' : status.front();
}

bool activeOrHeld(char status) {
    return status == kMembershipActive || status == kMembershipOnHold;
}

/// Two values as a stored row and a memory copy hold them: text without trailing blanks.
bool sameValue(const Value& a, const Value& b) {
    if (a.isText() || b.isText()) {
        return platform::rtrim(platform::textOf(a)) == platform::rtrim(platform::textOf(b));
    }
    return a == b;
}

// Empty input counts as 0, which enterMonthField accepts for an end field and refuses for a start
// field. The whole text must be digits: "12a" stops before its end, "-3" is negative and a number
// too large for 64 bits reports an error, so all three give nullopt.
std::optional<int64_t> wholeNumber(std::string_view typed) {
    const std::string text = platform::alltrim(typed);
    if (text.empty()) {
        return int64_t{0};
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

bool isStart(MonthField field) {
    return field == MonthField::StartMonth || field == MonthField::StartYear;
}

bool isMonth(MonthField field) {
    return field == MonthField::StartMonth || field == MonthField::EndMonth;
}

// The names returned here must match those in kControls, as they are used both to test whether the
// field is open and to set the focus.
const char* controlOf(MonthField field) {
    switch (field) {
        case MonthField::StartMonth:
            return "startmonth";
        case MonthField::StartYear:
            return "startyear";
        case MonthField::EndMonth:
            return "endmonth";
        case MonthField::EndYear:
            return "endyear";
    }
    return "";
}

bool customerExists(core::Session& session, int64_t custnum) {
    // Opened apart from the session's own `cust` table, so the seek does not move the row that the
    // customer screen stands on.
    std::unique_ptr<Table> cust = core::openDataSetApart(session, "cust", "_orvl", "custnum");
    return cust && cust->seek(Value(custnum), platform::SeekMode::Exact);
}

/// The customer's relock after the ship-to step: a few tries, then the lock message, so the
/// operator is asked whether to go on trying instead of waiting without end.
bool relock(core::Session& session, Table& cust) {
    const platform::LockRetry kept = session.lockRetry;
    // The retry setting belongs to the session and other locks use it too, so it is put back both
    // on return and when LockRec throws.
    session.lockRetry.attempts = kRelockAttempts;
    bool locked = false;
    try {
        locked = core::LockRec(session, cust);
    } catch (...) {
        session.lockRetry = kept;
        throw;
    }
    session.lockRetry = kept;
    return locked;
}

}  // namespace

// --- shared helpers ---------------------------------------------------------------------------

std::string paymentTextOf(std::string_view ocmop) {
    const std::string code = platform::alltrim(ocmop);
    for (size_t i = 0; i < std::size(kPaymentCodes); ++i) {
        if (code.size() == 1 && code[0] == kPaymentCodes[i]) {
            return std::string(kPaymentTexts[i]);
        }
    }
    return "None";
}

// The reverse lookup compares the text exactly, without trimming or changing case. A text outside
// the table gives an empty code, which UnPrepareDisplay then puts in `ocmop`.
std::string paymentCodeOf(std::string_view text) {
    for (size_t i = 0; i < std::size(kPaymentTexts); ++i) {
        if (text == kPaymentTexts[i]) {
            return std::string(1, kPaymentCodes[i]);
        }
    }
    return std::string();
}

// The outer trim removes the joining blank when either name is empty. With a company present, two
// blanks separate it from the person's name, and a company without a name stands alone.
std::string MemberNames::shown() const {
    const std::string name = platform::alltrim(firstname + " " + lastname);
    if (company.empty()) {
        return name;
    }
    return name.empty() ? company : company + "  " + name;
}

MemberNames memberNamesOf(core::Session& session, int64_t custnum) {
    MemberNames names;
    // A ship-to of 0 means that none is set, so it gives empty names without opening the table. An
    // unknown customer gives empty names as well.
    if (custnum <= 0) {
        return names;
    }
    std::unique_ptr<Table> cust = core::openDataSetApart(session, "cust", "_orvl", "custnum");
    if (cust && cust->seek(Value(custnum), platform::SeekMode::Exact)) {
        names.firstname = trimmed(cust->get("firstname"));
        names.lastname = trimmed(cust->get("lastname"));
        names.company = trimmed(cust->get("company"));
    }
    return names;
}

// --- the screen -------------------------------------------------------------------------------

MonthClubMembership::MonthClubMembership(core::Session& session, std::string_view aemode)
    : m_session(session), m_copy(session.store().registry().get(kOrvlcust)) {
    const Value* custnum = session.memvar("custnum");
    m_custnum = custnum == nullptr ? 0 : platform::integerOf(*custnum);
    readCustomer();
    m_clubNames = activeClubNames(session);
    const bool edit = platform::upper(platform::alltrim(aemode)) == "EDIT";
    const std::vector<Record> rows = membershipsOf(session, m_custnum);
    if (edit && !rows.empty()) {
        load(rows.back());
    } else {
        blankMembership();
    }
    // The map has to be filled before PrepareDisplay, which closes the hold fields again when the
    // membership is not on hold.
    for (const char* control : kControls) {
        m_enabled[control] = true;
    }
    PrepareDisplay();
    CountMemberships();
    // The status is read after PrepareDisplay, because the end rule there may just have turned the
    // copy to cancelled.
    if (activeOrHeld(statusOf(m_copy))) {
        DisplayActive();
        // DisplayActive opens every control, the hold fields included, so PrepareDisplay runs once
        // more to set those by the `onhold` flag.
        PrepareDisplay();
    } else {
        DisplayCancelled();
    }
    if (m_count < 2) {
        open({"first", "previous", "next", "last"}, false);
    }
    if (edit && !m_adding && dateOf(m_copy.get("oc_start")) >= m_session.clock().today()) {
        DisableEditFields();
    }
}

int64_t MonthClubMembership::ocnum() const {
    return platform::integerOf(m_copy.get("ocnum"));
}

// A new entry gets its number in SaveRec, so the text stays empty until the first successful save.
std::string MonthClubMembership::ocnumText() const {
    return m_adding || ocnum() == 0 ? std::string() : std::to_string(ocnum());
}

int64_t MonthClubMembership::monthField(MonthField field) const {
    switch (field) {
        case MonthField::StartMonth:
            return m_start.month;
        case MonthField::StartYear:
            return m_start.year;
        case MonthField::EndMonth:
            return m_end.month;
        case MonthField::EndYear:
            return m_end.year;
    }
    return 0;
}

// A name missing from the map counts as closed, so an unknown field is refused rather than
// accepted.
bool MonthClubMembership::enabled(std::string_view control) const {
    const auto found = m_enabled.find(control);
    return found != m_enabled.end() && found->second;
}

// An empty date shows as no text, and stored text loses its trailing blanks. Values of other types
// use their own display form.
std::string MonthClubMembership::text(std::string_view field) const {
    const Value& value = m_copy.get(field);
    if (value.isDate()) {
        return value.date().isEmpty() ? std::string() : value.date().toMdy();
    }
    return value.isText() ? platform::rtrim(value.text()) : value.display();
}

void MonthClubMembership::open(std::initializer_list<const char*> controls, bool on) {
    for (const char* control : controls) {
        m_enabled[control] = on;
    }
}

void MonthClubMembership::readCustomer() {
    m_customer = memberNamesOf(m_session, m_custnum);
}

// Starts an entry that is not yet stored: `ocnum` is left cleared and m_adding makes SaveRec
// append a row instead of updating one. The start date is today, and the club stays empty until
// the operator chooses one.
void MonthClubMembership::blankMembership() {
    m_adding = true;
    m_copy.clear();
    const Date today = m_session.clock().today();
    m_copy.set("custnum", Value(m_custnum));
    m_copy.set("oc_su", Value(today));
    m_copy.set("oc_start", Value(today));
    m_copy.set("ocodr_st", Value(std::string(1, kMembershipActive)));
    m_copy.set("ocshiptoct", Value(int64_t{0}));
    m_copy.set("ocsales_id", Value(m_session.login.lastid));
    m_copy.set("ocmop", Value("R"));
    m_copy.set("ocadvert", Value(""));
    m_copy.set("forcecc", Value(true));
}

void MonthClubMembership::load(const Record& row) {
    m_copy.clear();
    // The loop follows the copy's own schema, so a field that the row lacks stays cleared and an
    // extra field in the row is ignored.
    for (const platform::FieldDef& field : m_copy.schema().fields()) {
        if (row.has(field.name)) {
            m_copy.set(field.name, row.get(field.name));
        }
    }
    m_adding = false;
}

// Fills the display values from the copy: club name, both months, ship-to names and payment text.
// It also changes the copy, as a membership to which the end rule applies becomes cancelled here.
// That change is in memory and reaches the table with the next save.
void MonthClubMembership::PrepareDisplay() {
    const std::optional<Record> club =
        findClubByNumber(m_session, platform::integerOf(m_copy.get("orvlnum")));
    // A club number that is not found leaves the name empty, and SaveRec then refuses to store
    // until a club is chosen.
    m_clubName = club ? trimmed(club->get("orvlname")) : std::string();
    m_start = monthOf(dateOf(m_copy.get("oc_start")));
    m_end = monthOf(dateOf(m_copy.get("oc_end")));
    m_shipTo = memberNamesOf(m_session, platform::integerOf(m_copy.get("ocshiptoct")));
    m_paymentText = paymentTextOf(trimmed(m_copy.get("ocmop")));
    if (endRuleApplies(MembershipDates::of(m_copy), m_session.clock().today())) {
        m_copy.set("ocodr_st", Value(std::string(1, kMembershipCancelled)));
    }
    const bool held = platform::logicalOf(m_copy.get("onhold"));
    // Hold dates and reason can be edited just while the membership is flagged as on hold.
    open({"ochold_st", "ochold_end", "ochold_res"}, held);
}

// Brings the copy in line with the payment text and months on the screen, and must run before
// changed() or a write. Days within a month are not kept: a start of 15 March goes back as 1
// March. An end month of 0 means no end and is stored as an empty date.
void MonthClubMembership::UnPrepareDisplay() {
    m_copy.set("ocmop", Value(paymentCodeOf(m_paymentText)));
    m_copy.set("oc_start", Value(firstDayOf(m_start)));
    // A transferred membership ends on the day of its transfer, not with that month.
    if (statusOf(m_copy) != kMembershipTransferred) {
        m_copy.set("oc_end", Value(m_end.month == 0 ? Date() : lastDayOf(m_end)));
    }
    // Read back from the copy so that the end on the screen agrees with the stored one, also for a
    // transferred membership whose own end date was kept above.
    m_end = monthOf(dateOf(m_copy.get("oc_end")));
}

// Opens every control without exception. Callers that need some closed, such as the hold fields or
// the move buttons of a lone membership, must close them afterwards.
void MonthClubMembership::DisplayActive() {
    for (auto& [control, on] : m_enabled) {
        on = true;
    }
    const char status = statusOf(m_copy);
    m_statusText = status == kMembershipActive   ? "ACTIVE"
                   : status == kMembershipOnHold ? "ON HOLD"
                                                 : "UNKNOWN";
}

// Leaves the ways out, New, Save and Undo open, so a cancellation that is still in memory can be
// stored or dropped. The move buttons are then set by the number of memberships.
void MonthClubMembership::DisplayCancelled() {
    for (auto& [control, on] : m_enabled) {
        on = control == "exit" || control == "newcall" || control == "new" || control == "save" ||
             control == "undo";
    }
    SetVideoButtons();
    const char status = statusOf(m_copy);
    m_statusText = status == kMembershipCancelled     ? "CANCELLED"
                   : status == kMembershipTransferred ? "TRANSFER"
                                                      : "UNKNOWN";
}

void MonthClubMembership::DisableEditFields() {
    open({"club", "startmonth", "startyear", "endmonth", "endyear", "oc_su"}, false);
}

void MonthClubMembership::EnableEditFields() {
    open({"club", "startmonth", "startyear", "endmonth", "endyear"}, true);
}

void MonthClubMembership::SetVideoButtons() {
    open({"first", "previous", "next", "last"}, m_count >= 2);
}

// Counts stored rows, so a membership still being entered is not included until SaveRec has
// appended it.
void MonthClubMembership::CountMemberships() {
    m_count = static_cast<int64_t>(membershipsOf(m_session, m_custnum).size());
}

// Returns 0 when the club is not found or has no fixed length. Callers treat 0 as "do not compute
// an end".
int64_t MonthClubMembership::clubMonths() const {
    const std::optional<Record> club = findClubByName(m_session, m_clubName);
    return club ? platform::integerOf(club->get("nummonths")) : 0;
}

// Compares the copy field by field with the row as it is stored now, not as it was when loaded, so
// a change made elsewhere in the meantime also counts. A new entry, or a row that can no longer be
// found, always counts as changed.
bool MonthClubMembership::changed() const {
    if (m_adding || ocnum() == 0) {
        return true;
    }
    std::unique_ptr<Table> table = core::openDataSetApart(m_session, kOrvlcust, "_orvl", "ocnum");
    if (!table || !table->seek(Value(ocnum()), platform::SeekMode::Exact)) {
        return true;
    }
    for (const platform::FieldDef& field : m_copy.schema().fields()) {
        if (!sameValue(table->get(field.name), m_copy.get(field.name))) {
            return true;
        }
    }
    return false;
}

// --- edits -------------------------------------------------------------------------------------

void MonthClubMembership::chooseClub(std::string_view name) {
    guarded([&] {
        const std::string wanted = platform::alltrim(name);
        m_clubName.clear();
        if (wanted.empty()) {
            return;
        }
        const std::optional<Record> club = findClubByName(m_session, wanted);
        if (!club) {
            m_session.ui().message(std::string(kClubNotInTableText));
            m_focus = "club";
            return;
        }
        const Date today = m_session.clock().today();
        // A secondary club requires that the customer has a primary membership, and takes its end
        // month from what secondaryEndOf finds. If that end is a real date, the copy is marked at
        // once with today and the current user in the cancel fields.
        if (platform::logicalOf(club->get("secondary"))) {
            const SecondaryEnd end = secondaryEndOf(m_session, m_custnum, today);
            if (end.primaries == 0) {
                m_session.ui().message(std::string(kSecondaryRefusedText));
                m_focus = "club";
                return;
            }
            m_end = monthOf(end.end);
            if (!end.end.isEmpty()) {
                m_copy.set("occanceldt", Value(today));
                m_copy.set("occancelby", Value(m_session.login.lastid));
            }
        }
        m_clubName = wanted;
        const int64_t months = platform::integerOf(club->get("nummonths"));
        if (months > 0) {
            // moveMonths writes `oc_start` as soon as the start changes, so the copy already holds
            // the start month shown on the screen.
            m_end = endMonthFor(monthOf(dateOf(m_copy.get("oc_start"))), months);
        }
    });
}

// Returns true if the typed number was taken. A closed field returns false without a message; a
// bad number gives a message and the focus goes back to the field.
bool MonthClubMembership::enterMonthField(MonthField field, std::string_view typed) {
    bool accepted = false;
    guarded([&] {
        if (!enabled(controlOf(field))) {
            return;
        }
        const std::optional<int64_t> value = wholeNumber(typed);
        const bool zeroAllowed = !isStart(field);
        bool valid = value.has_value();
        // Zero skips the range check for end fields, since an end month of 0 means no end. For
        // example, "13" fails for either month, "" is taken as 0 for the end month, and "0" in the
        // start month falls to the range check and fails.
        if (valid && !(zeroAllowed && *value == 0)) {
            valid = isMonth(field) ? *value >= 1 && *value <= 12
                                   : *value >= kFirstYear && *value <= kLastYear;
        }
        if (!valid) {
            m_session.ui().message(std::string(!isMonth(field)                 ? kYearText
                                               : field == MonthField::EndMonth ? kEndMonthText
                                                                               : kStartMonthText));
            m_focus = controlOf(field);
            return;
        }
        accepted = true;
        MonthYear moved = isStart(field) ? m_start : m_end;
        (isMonth(field) ? moved.month : moved.year) = *value;
        moveMonths(field, moved);
    });
    return accepted;
}

// An end change is simply taken over. A start change goes into the copy at once, and then the
// operator may have the end worked out anew.
void MonthClubMembership::moveMonths(MonthField field, MonthYear moved) {
    if (!isStart(field)) {
        m_end = moved;
        return;
    }
    // Entering the same month and year again stops here, so the question about the ending does not
    // come up without a change.
    if (moved == m_start) {
        return;
    }
    m_start = moved;
    m_copy.set("oc_start", Value(firstDayOf(m_start)));
    const int64_t months = clubMonths();
    // Asked just when the club has a fixed length and an end is set; an open end stays open when
    // the start moves. Answering no keeps the old end month.
    if (months > 0 && m_end.month != 0 && m_session.ui().yesno(std::string(kChangeEndingText))) {
        m_end = endMonthFor(m_start, months);
    }
}

void MonthClubMembership::chooseMonthDate(MonthField field) {
    guarded([&] {
        if (!enabled(controlOf(field))) {
            return;
        }
        const bool start = isStart(field);
        Date shown = dateOf(m_copy.get("oc_start"));
        // Without an end month there is no end date to offer, so the picker opens on the start
        // date instead.
        if (!start && m_end.month != 0) {
            shown = lastDayOf(m_end);
        }
        const std::optional<Date> chosen = m_session.ui().chooseDate("Select the date", shown);
        m_focus = controlOf(field);
        if (!chosen || chosen->isEmpty()) {
            return;
        }
        // The picker does not pass through enterMonthField, so the year range is checked here too.
        // Of the chosen date, moveMonths receives the month and year and the day is dropped.
        if (chosen->year() < kFirstYear || chosen->year() > kLastYear) {
            m_session.ui().message(std::string(kYearText));
            return;
        }
        moveMonths(field, monthOf(*chosen));
    });
}

bool MonthClubMembership::enterDate(std::string_view field, std::string_view typed) {
    bool accepted = false;
    guarded([&] {
        if (!enabled(field)) {
            return;
        }
        const std::string text = platform::alltrim(typed);
        // An untouched date mask with blanks between the slashes trims down to "/  /", which
        // counts as empty like no text at all.
        const bool empty = text.empty() || text == "/  /";
        // An empty entry becomes the empty date, which clears the field. Text that does not parse
        // gives no date, and the focus returns without a message.
        const std::optional<Date> date = empty ? std::optional<Date>(Date()) : Date::parseMdy(text);
        if (!date) {
            m_focus = std::string(field);
            return;
        }
        const bool hold = field == "ochold_st" || field == "ochold_end";
        // A membership flagged as on hold must keep both hold dates, so clearing one is refused
        // until the flag is taken off.
        if (hold && date->isEmpty() && platform::logicalOf(m_copy.get("onhold"))) {
            m_session.ui().message(
                std::string(field == "ochold_st" ? kHoldStartEmptyText : kHoldEndEmptyText));
            m_focus = std::string(field);
            return;
        }
        m_copy.set(field, Value(*date));
        accepted = true;
    });
    return accepted;
}

void MonthClubMembership::chooseDate(std::string_view field) {
    guarded([&] {
        if (!enabled(field)) {
            return;
        }
        const std::optional<Date> chosen =
            m_session.ui().chooseDate("Select the date", dateOf(m_copy.get(field)));
        if (chosen) {
            m_copy.set(field, Value(*chosen));
        }
        m_focus = std::string(field);
    });
}

// Text longer than the column is refused whole rather than cut. The length is counted in
// characters, not bytes, and a negative width is treated as 0, so then just empty text fits.
bool MonthClubMembership::setText(std::string_view field, std::string_view typed) {
    if (!enabled(field) || !m_copy.has(field)) {
        return false;
    }
    const int width = platform::recordWidth(m_copy, field);
    if (platform::charCount(typed) > static_cast<size_t>(std::max(width, 0))) {
        return false;
    }
    // The advert key and both sales ids are kept in upper case, the form in which leaveAdvert and
    // leaveSalesId look them up.
    const bool upper = field == "ocadvert" || field == "ocsalesid2" || field == "ocsalesid3";
    m_copy.set(field, Value(upper ? platform::upper(typed) : std::string(typed)));
    return true;
}

void MonthClubMembership::setGift(bool on) {
    if (enabled("giftmember")) {
        m_copy.set("giftmember", Value(on));
    }
}

void MonthClubMembership::setForceDuplicates(bool on) {
    if (enabled("forcecc")) {
        m_copy.set("forcecc", Value(on));
    }
}

// Sets the flag and opens or closes the hold fields with it; the status letter in `ocodr_st` is
// not touched. Dates already present are kept, and switching the hold off leaves them in the copy
// as well. With nothing set, a hold switched on at 1 March runs to 1 April.
void MonthClubMembership::setOnhold(bool on) {
    if (!enabled("onhold")) {
        return;
    }
    m_copy.set("onhold", Value(on));
    if (on) {
        const Date today = m_session.clock().today();
        if (dateOf(m_copy.get("ochold_st")).isEmpty()) {
            m_copy.set("ochold_st", Value(today));
        }
        if (dateOf(m_copy.get("ochold_end")).isEmpty()) {
            m_copy.set("ochold_end", Value(today.addDays(kHoldDays)));
        }
    }
    open({"ochold_st", "ochold_end", "ochold_res"}, on);
}

// Returns false when the key is not found or the table cannot be opened; an empty key is accepted.
bool MonthClubMembership::leaveAdvert() {
    bool found = true;
    guarded([&] {
        const std::string key = platform::upper(trimmed(m_copy.get("ocadvert")));
        if (key.empty()) {
            return;
        }
        std::unique_ptr<Table> adverts =
            core::openDataSetApart(m_session, "adverts", "_orvl", "advert");
        // The seek is by prefix, so the beginning of a stored key is enough: "AB" passes when a
        // key "ABC" exists.
        if (adverts && adverts->seek(Value(key), platform::SeekMode::Prefix)) {
            return;
        }
        found = false;
        m_session.ui().message(std::string(kBadAdvertText));
        m_focus = "ocadvert";
    });
    return found;
}

bool MonthClubMembership::leaveSalesId(std::string_view field) {
    bool found = true;
    guarded([&] {
        // An empty id is accepted, as the second and third sales ids are optional. Any other must
        // match a whole `sales_id`, unlike the advert key, where a beginning is enough.
        const std::string id = platform::upper(trimmed(m_copy.get(field)));
        if (id.empty()) {
            return;
        }
        // Read apart, so the session's `logins` row stays the current user's.
        std::unique_ptr<Table> logins = core::openApart(m_session, m_session.dataSet.originaldir,
                                                        "logins", "logins_orvl", "sales_id");
        if (logins && logins->seek(Value(id), platform::SeekMode::Exact)) {
            return;
        }
        found = false;
        m_session.ui().message(std::string(kBadSalesIdText));
        m_focus = std::string(field);
    });
    return found;
}

void MonthClubMembership::advertLookup() {
    guarded([&] {
        if (!enabled("advert")) {
            return;
        }
        // The lookup answers through `itemvalue`. It is emptied first, so a value left by an
        // earlier lookup cannot pass for this one's choice.
        m_session.setMemvar("itemvalue", Value(""));
        if (!m_session.modules.run(m_session, "advtlkup")) {
            return;
        }
        const Value* chosen = m_session.memvar("itemvalue");
        const std::string key = chosen == nullptr ? std::string() : trimmed(*chosen);
        // With nothing chosen the present advert stays, and the focus still goes back to its
        // field.
        if (!key.empty()) {
            m_copy.set("ocadvert", Value(platform::upper(key)));
        }
        m_focus = "ocadvert";
    });
}

// Runs the ship-to step, takes the customer row under lock again and then stores the answer in the
// copy. If the operator gives up on the lock, the screen closes and the answer is dropped.
void MonthClubMembership::shipTo() {
    guarded([&] {
        if (!enabled("shipto")) {
            return;
        }
        const int64_t current = platform::integerOf(m_copy.get("ocshiptoct"));
        int64_t shipto = current;
        {
            // The ship-to step hands its answer back in `custnum`, which belongs to the
            // customer screen: it and the step's inputs are put back afterwards.
            core::PrivateMemvars memvars(m_session);
            // Unanswered (no ship-to step in this program), the ship-to stays as it was.
            memvars.set("custnum", Value(current));
            memvars.set("shiptocust", Value(current));
            memvars.set("shiptohold", Value(current));
            (void)m_session.modules.run(m_session, "ship2src");
            // The answer must be read inside this block, because after it `custnum` holds the
            // screen's own customer again.
            const Value* chosen = m_session.memvar("custnum");
            shipto = chosen == nullptr ? current : platform::integerOf(*chosen);
        }
        // The locks are dropped here, so the loop below has to find and lock the customer's row
        // again before the screen goes on. Each pass repeats the seek, as the table may stand on
        // another row.
        core::QX_Unlock_All(m_session);
        Table* cust = core::openedTable(m_session, "cust", m_session.dataSet.datadir);
        for (;;) {
            if (cust != nullptr && cust->setOrder("custnum") &&
                cust->seek(Value(m_custnum), platform::SeekMode::Exact) &&
                relock(m_session, *cust)) {
                break;
            }
            if (!m_session.ui().yesno(std::string(kRelockText))) {
                leave(true);
                return;
            }
        }
        // A negative answer is stored as 0, no ship-to. A number above 0 without a customer is
        // reported and also reset to 0.
        m_copy.set("ocshiptoct", Value(std::max<int64_t>(shipto, 0)));
        if (shipto > 0 && !customerExists(m_session, shipto)) {
            m_session.ui().message(std::string(kShipToMissingText));
            m_copy.set("ocshiptoct", Value(int64_t{0}));
        }
        m_shipTo = memberNamesOf(m_session, platform::integerOf(m_copy.get("ocshiptoct")));
        readCustomer();
    });
}

// --- saving -------------------------------------------------------------------------------------

int MonthClubMembership::SaveRec() {
    if (m_clubName.empty()) {
        m_session.ui().message(std::string(kNoClubChosenText));
        m_focus = "club";
        return -1;
    }
    if (m_start.month < 1 || m_start.month > 12) {
        m_session.ui().message(std::string(kStartMonthText));
        m_focus = "startmonth";
        return -1;
    }
    if (m_start.year < kFirstYear || m_start.year > kLastYear) {
        m_session.ui().message(std::string(kYearText));
        m_focus = "startyear";
        return -1;
    }
    // The end year matters just when an end month is set; with month 0 any year is ignored.
    if (m_end.month != 0 && (m_end.year < kFirstYear || m_end.year > kLastYear)) {
        m_session.ui().message(std::string(kYearText));
        m_focus = "endyear";
        return -1;
    }
    // A failed save leaves the screen as it was.
    const Record before = m_copy;
    const MonthYear endBefore = m_end;
    const auto undo = [&] {
        m_copy = before;
        m_end = endBefore;
    };
    try {
        if (m_adding) {
            // The number is taken before the transaction begins. If the save fails later, undo
            // removes it from the copy and the next attempt asks for a new one.
            const int64_t number = core::GetRecNo(m_session, kOrvlcust, "ocnum");
            if (number <= 0) {
                m_session.ui().message(std::string(kNoOrvlcustNumberText));
                return -1;
            }
            m_copy.set("ocnum", Value(number));
        }
        if (const std::optional<Record> club = findClubByName(m_session, m_clubName)) {
            // chooseClub keeps just the name, so the club's number and secondary flag enter the
            // copy here, as they stand at the time of saving.
            m_copy.set("orvlnum", club->get("orvlnum"));
            m_copy.set("secondary", club->get("secondary"));
        } else {
            m_session.ui().message(std::string(kChosenClubGoneText));
        }
        // A lone third sales id moves to the second place, so the third is never filled while the
        // second is empty.
        if (trimmed(m_copy.get("ocsalesid2")).empty() &&
            !trimmed(m_copy.get("ocsalesid3")).empty()) {
            m_copy.set("ocsalesid2", m_copy.get("ocsalesid3"));
            m_copy.set("ocsalesid3", Value(""));
        }
        // save() and transfer() come here without calling this first; without it the row would
        // keep the old months and payment code.
        UnPrepareDisplay();
        std::unique_ptr<Table> table =
            core::openDataSetApart(m_session, kOrvlcust, "_orvl", "ocnum");
        if (!table) {
            undo();
            return -1;
        }
        platform::Transaction tx(table->database().connection());
        if (m_adding) {
            (void)table->append(m_copy);
        } else {
            // A stored membership whose row has gone is reported and not added again. This return
            // leaves the transaction without a commit.
            if (!table->seek(Value(ocnum()), platform::SeekMode::Exact)) {
                m_session.ui().message(std::string(kOrvlcustGoneText));
                undo();
                return -1;
            }
            table->gather(m_copy);
        }
        tx.commit();
    } catch (...) {
        undo();
        throw;
    }
    // Cleared after the commit, so a new entry whose save failed is still appended on the next
    // attempt. The count follows, since an appended row may open the move buttons.
    m_adding = false;
    m_beforeNew = 0;
    CountMemberships();
    SetVideoButtons();
    return 0;
}

void MonthClubMembership::save() {
    guarded([&] {
        if (SaveRec() == 0) {
            m_session.ui().timedNotice(std::string(kRecordSavedText), std::chrono::seconds(2));
        }
    });
}

// Leaves the answer in `autoexit`: false for a plain exit, true for a new call or an abandoned
// relock. clubords sets it to false before the screen opens.
void MonthClubMembership::leave(bool autoexit) {
    readCustomer();
    m_session.setMemvar("autoexit", Value(autoexit));
    close();
}

void MonthClubMembership::exit() {
    guarded([&] {
        UnPrepareDisplay();
        // The order of the tests matters: an unchanged copy asks nothing, and a no leaves without
        // saving. A save that was wanted but failed keeps the screen open so the entry is not
        // lost.
        if (changed() && m_session.ui().yesno(std::string(kSaveChangesText)) && SaveRec() != 0) {
            m_session.ui().message(std::string(kNotSavedText));
            return;
        }
        leave(false);
    });
}

void MonthClubMembership::newCall() {
    guarded([&] {
        UnPrepareDisplay();
        if (changed() && m_session.ui().yesno(std::string(kSaveChangesText)) && SaveRec() != 0) {
            m_session.ui().message(std::string(kNotSavedText));
            return;
        }
        leave(true);
    });
}

void MonthClubMembership::undo() {
    guarded([&] {
        if (!m_session.ui().yesno(std::string(kUndoText))) {
            return;
        }
        // A new entry has no stored row to go back to, so undoing it leaves the screen. A stored
        // membership is read again from the table.
        if (m_adding) {
            leave(false);
            return;
        }
        std::unique_ptr<Table> table =
            core::openDataSetApart(m_session, kOrvlcust, "_orvl", "ocnum");
        if (!table || !table->seek(Value(ocnum()), platform::SeekMode::Exact)) {
            m_session.ui().message(std::string(kOrvlcustGoneText));
            return;
        }
        load(table->record());
        showMoved();
    });
}

// --- moving
// ---------------------------------------------------------------------------------------

bool MonthClubMembership::settleChanges(std::string_view question) {
    UnPrepareDisplay();
    if (!changed() || !m_session.ui().yesno(std::string(question))) {
        return true;
    }
    return SaveRec() == 0;
}

void MonthClubMembership::showMoved() {
    if (activeOrHeld(statusOf(m_copy))) {
        DisplayActive();
    } else {
        DisplayCancelled();
    }
    // Runs after the display call, because DisplayActive opens the hold fields and this sets them
    // by the flag again.
    PrepareDisplay();
}

// Settles open changes, finds the current membership in a fresh list and loads the one the move
// leads to. First and Last close the buttons of their direction. Next and Previous do so when
// pressed at the end of the list: from the second of three rows, Next shows the third with its
// buttons open, and one more press closes them.
void MonthClubMembership::step(Move move) {
    guarded([&] {
        const std::string_view question = move == Move::Last   ? kSaveOrderText
                                          : move == Move::Next ? kSaveMembershipNextText
                                                               : kSaveMembershipText;
        // Remembered before settleChanges, since a successful save ends the adding state.
        const bool wasAdding = m_adding;
        if (!settleChanges(question)) {
            return;
        }
        const std::vector<Record> rows = membershipsOf(m_session, m_custnum);
        if (rows.empty()) {
            return;
        }
        // In the entry of a new membership the place is the stored one shown before New.
        const int64_t here = m_adding ? m_beforeNew : ocnum();
        std::optional<size_t> at;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (platform::integerOf(rows[i].get("ocnum")) == here) {
                at = i;
            }
        }
        size_t to = 0;
        bool closeFirst = false;
        bool closeLast = false;
        switch (move) {
            case Move::First:
                to = 0;
                closeFirst = true;
                break;
            case Move::Last:
                to = rows.size() - 1;
                closeLast = true;
                break;
            case Move::Next:
                // The current number is not in the list, for instance when a new entry was begun
                // without a stored membership; the move then goes to the first row.
                if (!at) {
                    to = 0;
                } else if (*at + 1 >= rows.size()) {
                    to = *at;
                    closeLast = true;
                } else {
                    to = *at + 1;
                }
                break;
            case Move::Previous:
                if (!at) {
                    to = 0;
                } else if (wasAdding && m_adding) {
                    to = *at;  // back to the stored membership shown before New
                } else if (*at == 0) {
                    to = 0;
                    closeFirst = true;
                } else {
                    to = *at - 1;
                }
                break;
        }
        load(rows[to]);
        // load has ended any entry, so the remembered place no longer applies.
        m_beforeNew = 0;
        showMoved();
        open({"first", "previous"}, !closeFirst);
        open({"next", "last"}, !closeLast);
        // Comes after the two calls above, so a lone membership has all four move buttons closed
        // whatever the move set.
        if (m_count < 2) {
            open({"first", "previous", "next", "last"}, false);
        }
        DisableEditFields();
    });
}

void MonthClubMembership::first() {
    step(Move::First);
}
void MonthClubMembership::previous() {
    step(Move::Previous);
}
void MonthClubMembership::next() {
    step(Move::Next);
}
void MonthClubMembership::last() {
    step(Move::Last);
}

// --- New, Cancel, Transfer
// ---------------------------------------------------------------------------

void MonthClubMembership::AddMembership(bool transfer) {
    const Date today = m_session.clock().today();
    // Taken before `ocnum` is cleared below. If an entry is already open, the place remembered for
    // it is kept, as the entry has no number of its own.
    const int64_t previous = m_adding ? m_beforeNew : ocnum();
    if (transfer) {
        // The old number must be copied before it is reset: a transfer of membership 812 gives
        // `xfer_from` 812 and `ocnum` 0. The end and cancel fields are emptied because they
        // describe the old membership; payment, ship-to and the other fields carry over.
        m_copy.set("xfer_from", Value(ocnum()));
        m_copy.set("ocnum", Value(int64_t{0}));
        m_copy.set("oc_end", Value(Date()));
        m_copy.set("occanceldt", Value(Date()));
        m_copy.set("occancelby", Value(""));
    } else {
        m_copy.clear();
        m_copy.set("custnum", Value(m_custnum));
        m_copy.set("ocshiptoct", Value(int64_t{0}));
        m_copy.set("ocsales_id", Value(m_session.login.lastid));
        m_copy.set("ocmop", Value("R"));
        m_copy.set("ocadvert", Value(""));
        m_copy.set("forcecc", Value(false));
        m_shipTo = {};
        m_paymentText = paymentTextOf("R");
    }
    m_copy.set("oc_su", Value(today));
    m_copy.set("oc_start", Value(today));
    m_copy.set("ocodr_st", Value(std::string(1, kMembershipActive)));
    m_start = monthOf(today);
    m_end = {};
    m_adding = true;
    m_beforeNew = previous;
    DisplayActive();
    if (!transfer) {
        // A blank entry is not on hold, while DisplayActive has just opened the hold fields. After
        // a transfer they stay open.
        open({"ochold_st", "ochold_end", "ochold_res"}, false);
    }
    CountMemberships();
    m_clubName.clear();
    m_focus = "club";
    EnableEditFields();
    open({"first", "previous"}, true);
}

void MonthClubMembership::newMembership() {
    guarded([&] {
        // Comes before the question about adding, so changes saved here stay saved even if the
        // operator then decides against a new membership.
        if (!settleChanges(kSaveMembershipNextText)) {
            return;
        }
        if (!m_session.ui().yesno(std::string(kAddMembershipText))) {
            return;
        }
        AddMembership(false);
    });
}

// Cancels or reactivates in the copy alone; the table changes with the next save, and Undo can
// still bring the stored row back. The cancel date and user are set and cleared together with the
// status.
void MonthClubMembership::cancelMembership() {
    guarded([&] {
        if (!enabled("cancel")) {
            return;
        }
        const char status = statusOf(m_copy);
        if (activeOrHeld(status)) {
            if (!m_session.ui().yesno(std::string(kCancelThisMembershipText))) {
                return;
            }
            m_copy.set("ocodr_st", Value(std::string(1, kMembershipCancelled)));
            m_copy.set("occanceldt", Value(m_session.clock().today()));
            m_copy.set("occancelby", Value(m_session.login.lastid));
            DisplayCancelled();
        } else if (status == kMembershipCancelled) {
            if (!m_session.ui().yesno(std::string(kReactivateText))) {
                return;
            }
            m_copy.set("ocodr_st", Value(std::string(1, kMembershipActive)));
            m_copy.set("occanceldt", Value(Date()));
            m_copy.set("occancelby", Value(""));
            DisplayActive();
            // A stored membership comes back with its club and months closed, while an entry not
            // yet saved keeps them open.
            if (!m_adding) {
                DisableEditFields();
            }
        }
    });
}

// Closes the current membership as transferred, stores it at once and then opens a new entry that
// refers to it. The new one begins just when the old one is stored, so `xfer_from` names a saved
// row.
void MonthClubMembership::transfer() {
    guarded([&] {
        if (!enabled("transfer") || !activeOrHeld(statusOf(m_copy))) {
            return;
        }
        if (!m_session.ui().yesno(std::string(kTransferText))) {
            return;
        }
        const Date today = m_session.clock().today();
        // The status has to be set before SaveRec: UnPrepareDisplay looks at it to keep today as
        // the end date instead of working the end out from the month.
        m_copy.set("ocodr_st", Value(std::string(1, kMembershipTransferred)));
        m_copy.set("oc_end", Value(today));
        m_copy.set("occanceldt", Value(today));
        m_copy.set("occancelby", Value(m_session.login.lastid));
        if (SaveRec() != 0) {
            m_session.ui().message(std::string(kTransferFailedText));
            return;
        }
        AddMembership(true);
    });
}

// --- the module
// -----------------------------------------------------------------------------------

void registerMonthClubMembershipModules(core::Modules& modules) {
    // The first argument is the mode; without one the screen starts in "ADD", which the
    // constructor treats as a blank entry.
    modules.add("clubords", [](core::Session& session, const std::vector<Value>& arguments) {
        clubords(session, arguments.empty() ? std::string("ADD") : arguments.front().display());
    });
    modules.add("orvlview",
                [](core::Session& session, const std::vector<Value>&) { (void)orvlview(session); });
}

void clubords(core::Session& session, std::string_view aemode) {
    // Reset before the screen opens, so a true left by an earlier run is not taken for this one's
    // answer.
    session.setMemvar("autoexit", Value(false));
    MonthClubMembership screen(session, aemode);
    session.screens().show(screen);
    screen.rethrowPending();
}

}  // namespace quorvane::clubs
