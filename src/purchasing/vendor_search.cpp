/*
 * Finds vendors by typed criteria and opens one on the vendor screen under a record lock. The
 * launcher `vendor` sets up the criteria as memory variables and shows the search, whose commands
 * turn them into one SQL pass that appends matches to the list. The filter, reached from the
 * search, builds its own list of vendors or purchase orders in the work table `filtered_vendors`
 * and can print it. Both lists open a vendor through `openListedVendor`, which passes the purchase
 * order number on in `VendorMemory` and in the variable `po_number`.
 */
#include "purchasing/vendor_search.h"

#include <cctype>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/date_pickers.h"
#include "core/memvars.h"
#include "core/report_services.h"
#include "core/record_locks.h"
#include "core/session_exit.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "payments/card_helpers.h"
#include "purchasing/vendors.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::purchasing {

using core::Session;
using platform::LikeMatch;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

// Replaces a session policy of waiting until granted while a vendor is opened from a list: 25
// tries 4 ms apart, roughly a tenth of a second of pauses, and then the user gets a message
// instead of a wait without end.
constexpr platform::LockRetry kOpenTry{.attempts = 25, .pause = std::chrono::milliseconds(4)};

// A variable that is missing or holds something other than text reads as empty text, so callers
// need no check of their own.
std::string textVar(const Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value != nullptr && value->isText() ? value->text() : std::string();
}

// The numeric counterpart: a missing or non-numeric variable reads as 0, which the search takes as
// "not entered".
int64_t numberVar(const Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value != nullptr && value->isNumeric() ? value->integer() : 0;
}

// These two criteria are kept as numbers with 0 for empty; the others are text. A new numeric
// criterion must be added here, or it would be emptied to text and then read back as 0 by
// `numberVar`.
bool isNumberCriterion(std::string_view name) {
    return name == kCriterionVendor || name == kCriterionPo;
}

// The phone does not empty to blank text but to `kEmptyPhone`, so code that asks whether a phone
// was entered has to look for digits or compare with that constant.
Value emptyCriterion(std::string_view name) {
    if (isNumberCriterion(name)) {
        return Value(int64_t{0});
    }
    if (name == kCriterionPhone) {
        return Value(std::string(kEmptyPhone));
    }
    return Value(std::string());
}

/// A criterion of the search: its memory variable, the name of its saved copy (an "x"
/// before its name) and its empty value. Made once, in the order of kCriteria, since the
/// search saves and empties every criterion on each clearing.
struct Criterion {
    // A view, not a copy: it refers to the text behind `kCriteria`, while the name of the saved
    // copy is built at run time and so has to be owned.
    std::string_view name;
    std::string saved;
    Value empty;
};

const std::array<Criterion, kCriteria.size()>& criteria() {
    static const std::array<Criterion, kCriteria.size()> made = [] {
        std::array<Criterion, kCriteria.size()> all;
        for (size_t i = 0; i < kCriteria.size(); ++i) {
            all[i] = {kCriteria[i], "x" + std::string(kCriteria[i]), emptyCriterion(kCriteria[i])};
        }
        return all;
    }();
    return made;
}

std::string column(const Table& table, std::string_view alias, std::string_view field) {
    return core::columnOf(table, alias, field);
}

std::string lineNumber(int64_t n) {
    return platform::padLeft(std::to_string(n), 8);
}

/// The conditions of a query, each with its bound values, joined by AND.
class Conditions {
public:
    // The values must be given in the order of the question marks in their clause, since
    // `params()` is bound by position over the whole text. Adding "a = ?" with 1 and then "b = ?"
    // with 2 gives "a = ? AND b = ?" with 1, 2. A clause containing OR would need its own
    // parentheses.
    void add(const std::string& clause, std::vector<Value> values = {}) {
        m_where += (m_where.empty() ? "" : " AND ") + clause;
        for (Value& value : values) {
            m_params.push_back(std::move(value));
        }
    }
    bool empty() const { return m_where.empty(); }
    const std::string& where() const { return m_where; }
    const std::vector<Value>& params() const { return m_params; }

private:
    std::string m_where;
    std::vector<Value> m_params;
};

/// `expression` begins with `text`, letter case aside; the text goes in as a bound,
/// escaped pattern.
void beginsWith(Conditions& conditions, const platform::Dialect& dialect,
                const std::string& expression, std::string_view text) {
    // Both sides are put in upper case, the column by the database and the text here, so "ac"
    // finds "Acme". Escaping keeps a wildcard character typed by the user an ordinary character.
    conditions.add(dialect.likeCondition("UPPER(" + expression + ")"),
                   {Value(platform::likePattern(platform::upper(text), LikeMatch::Prefix))});
}

/// The vendor the table stands on after a seek by number; false when there is none.
bool seekVendor(Table& vendor, int64_t number) {
    (void)vendor.setOrder("vendornum");
    // Zero stands for "no number" and is answered without a seek, so the table then stays on the
    // row it was on. The order is set first because the number is sought in it, and it stays set
    // afterwards.
    return number != 0 && vendor.seek(Value(number), SeekMode::Exact);
}

}  // namespace

// Compares the digits from the left over the length of the shorter number, so a partly typed phone
// matches. "(555) 12" against "555-123-4567" compares 55512 with the first five digits and
// matches; a short stored number matches a longer criterion in the same way.
bool phoneDigitsMatch(std::string_view vendorPhone, std::string_view criterion) {
    const std::string own = payments::NumbersOnly(vendorPhone);
    const std::string wanted = payments::NumbersOnly(criterion);
    // Without this test the compared length would be 0, two empty stretches would count as equal,
    // and a vendor without a phone would match every criterion.
    if (own.empty() || wanted.empty()) {
        return false;
    }
    const size_t n = std::min(own.size(), wanted.size());
    return own.compare(0, n, wanted, 0, n) == 0;
}

std::string vendorSearchLine(int64_t vendornum, std::string_view company, std::string_view city,
                             std::string_view phone, std::string_view zipcode) {
    // One string for the line, rather than a new one for each piece joined.
    std::string line;
    // The sum is the layout of the line, 73 characters: number from position 0, company from 10,
    // city from 31, phone from 42, ZIP code from 63. A change to a width below belongs here too.
    line.reserve(8 + 2 + 20 + 1 + 10 + 1 + 20 + 1 + 10);
    line += lineNumber(vendornum);
    line += "  ";
    line += platform::padRight(company, 20);
    line += ' ';
    line += platform::padRight(city, 10);
    line += ' ';
    line += platform::padRight(phone, 20);
    line += ' ';
    line += platform::padRight(zipcode, 10);
    return line;
}

// Returns true only after the vendor screen has been shown for a vendor that was found and locked.
// On each failure the user has already been told, so callers need no message. A `po_number` of 0
// means the vendor is opened without a purchase order.
bool openListedVendor(Session& session, int64_t vendornum, int64_t po_number) {
    if (vendornum == 0) {
        session.ui().message(std::string(kSelectVendorFirstText));
        return false;
    }
    Table& vendor = vendorTable(session, "vendornum");
    if (!seekVendor(vendor, vendornum)) {
        session.ui().message("Vendor number: " + std::to_string(vendornum) + " not found.");
        return false;
    }
    const platform::LockRetry before = session.lockRetry;
    // Only the endless policy is replaced; a session that already limits its tries keeps its own
    // limit.
    if (session.lockRetry.attempts == platform::LockRetry::kUntilGranted) {
        session.lockRetry = kOpenTry;
    }
    const bool locked = core::LockRec(session, vendor);
    // Put back before the result is looked at, so the refused and the granted path both leave the
    // session's policy as it was.
    session.lockRetry = before;
    if (!locked) {
        session.ui().message(std::string(kCannotLockVendorText));
        return false;
    }
    // The number is kept in two places, the session part and the memory variable, and both must be
    // set before the screen is shown. Setting them only after the lock is granted leaves the
    // earlier number alone when the opening fails.
    session.part<VendorMemory>().po_number = po_number;
    session.setMemvar("po_number", Value(po_number));
    showVendorScreen(session, kEditMode);
    return true;
}

// --- the search ------------------------------------------------------------------------------

VendorSearch::VendorSearch(Session& session) : m_session(session) {}

VendorSearch::~VendorSearch() = default;

// Commands nest: `vendor_search` can reach `clear_search`, which calls `run` again inside the
// first call.
void VendorSearch::run(const std::function<void()>& command) {
    guarded(command);
}

void VendorSearch::open() {
    run([this] {
        // A forced log-out closes the form before it is ever shown; `vendor` tests `closed()`
        // after this call for that reason. Support logins are exempt.
        if (!m_session.isSupportLogin() && core::forcedDown(m_session)) {
            core::logOutUser(m_session);
            m_session.ui().timedNotice(std::string(kVendorForceOutText), kVendorForceOutTime);
            close();
            return;
        }
        // The saved copies are emptied too, so F9 on a freshly opened form has nothing to bring
        // back.
        emptyCriteria(true);
        m_rows.clear();
        m_highlight = -1;
        set_hot_keys("ON");
        m_focus = "company";
    });
}

void VendorSearch::emptyCriteria(bool copiesToo) {
    for (const Criterion& criterion : criteria()) {
        m_session.setMemvar(criterion.name, criterion.empty);
        if (copiesToo) {
            m_session.setMemvar(criterion.saved, criterion.empty);
        }
    }
}

// The criteria live in the session's memory variables and not in members, so these readers return
// whatever was last stored there, by this form or by other code.
int64_t VendorSearch::vendorNumber() const {
    return numberVar(m_session, kCriterionVendor);
}
int64_t VendorSearch::purchaseOrderNumber() const {
    return numberVar(m_session, kCriterionPo);
}
std::string VendorSearch::phone() const {
    return textVar(m_session, kCriterionPhone);
}
std::string VendorSearch::zipcode() const {
    return textVar(m_session, kCriterionZipcode);
}
std::string VendorSearch::lastName() const {
    return textVar(m_session, kCriterionLastName);
}
std::string VendorSearch::company() const {
    return textVar(m_session, kCriterionCompany);
}
std::string VendorSearch::sku() const {
    return textVar(m_session, kCriterionSku);
}
void VendorSearch::setVendorNumber(int64_t number) {
    m_session.setMemvar(kCriterionVendor, Value(number));
}
void VendorSearch::setPurchaseOrderNumber(int64_t number) {
    m_session.setMemvar(kCriterionPo, Value(number));
}
// The setters cut text to the width of their field, here 20. ZIP code and SKU are also put in
// upper case; last name and company keep the case typed, which does not matter to the search
// because `beginsWith` ignores it.
void VendorSearch::setPhone(std::string_view text) {
    m_session.setMemvar(kCriterionPhone, Value(platform::cutToWidth(text, 20)));
}
void VendorSearch::setZipcode(std::string_view text) {
    m_session.setMemvar(kCriterionZipcode, Value(platform::upper(platform::cutToWidth(text, 10))));
}
void VendorSearch::setLastName(std::string_view text) {
    m_session.setMemvar(kCriterionLastName, Value(platform::cutToWidth(text, 15)));
}
void VendorSearch::setCompany(std::string_view text) {
    m_session.setMemvar(kCriterionCompany, Value(platform::cutToWidth(text, 40)));
}
void VendorSearch::setSku(std::string_view text) {
    m_session.setMemvar(kCriterionSku, Value(platform::upper(platform::cutToWidth(text, 18))));
}

void VendorSearch::enterPhone() {
    m_focus = "phone";
    // A phone field blanked by the user gets its empty value back on entry.
    if (platform::alltrim(phone()).empty()) {
        m_session.setMemvar(kCriterionPhone, Value(std::string(kEmptyPhone)));
    }
}

void VendorSearch::highlight(int row) {
    // A row outside the list is ignored and the old highlight stays, so the highlight is not moved
    // to a row that does not exist.
    m_highlight = row >= 0 && row < static_cast<int>(m_rows.size()) ? row : m_highlight;
}

// Keeps the fixed parts of the query between searches. They are rebuilt when the table object, its
// schema object or its SQL source differs from last time, as after the table was opened anew.
const VendorSearch::SearchSql& VendorSearch::searchSql(const Table& vendor) {
    std::string source = core::sqlSource(vendor);
    if (m_sql.table == &vendor && m_sql.schema == &vendor.schema() && m_sql.source == source) {
        return m_sql;
    }
    m_sql.table = &vendor;
    m_sql.schema = &vendor.schema();
    m_sql.vendornum = column(vendor, "v", "vendornum");
    m_sql.c1lastname = column(vendor, "v", "c1lastname");
    m_sql.company = column(vendor, "v", "company");
    m_sql.zipcode = column(vendor, "v", "zipcode");
    // `searchPass` reads these columns by position: 0 number, 1 company, 2 city, 3 phone, 4 ZIP
    // code. The text ends in WHERE, so a condition must always follow it.
    m_sql.select = "SELECT " + m_sql.vendornum + ", " + m_sql.company + ", " +
                   column(vendor, "v", "city") + ", " + column(vendor, "v", "phone") + ", " +
                   m_sql.zipcode + " FROM " + source + " v WHERE ";
    m_sql.order = " ORDER BY " + m_sql.company + ", " + m_sql.vendornum;
    // Moved only now, because the SELECT text above still needed it.
    m_sql.source = std::move(source);
    return m_sql;
}

// Appends the matches to `m_rows` without clearing it and returns how many it added, or -1 when no
// criterion was entered, which `search` treats differently from 0 matches. The SKU is no condition
// here; `leaveSku` turns it into a vendor number first.
int VendorSearch::searchPass(int64_t po) {
    Table& vendor = vendorTable(m_session, "vendornum");
    const SearchSql& sql = searchSql(vendor);
    const platform::Dialect& dialect = vendor.database().connection().dialect();
    Conditions conditions;
    if (const int64_t number = vendorNumber(); number != 0) {
        conditions.add(sql.vendornum + " = ?", {Value(number)});
    }
    // The first half of each pair refers to strings inside `m_sql`, which stays unchanged for the
    // rest of this pass.
    const std::pair<const std::string&, std::string> prefixes[] = {
        {sql.c1lastname, platform::alltrim(lastName())},
        {sql.company, platform::alltrim(company())},
        {sql.zipcode, platform::alltrim(zipcode())},
    };
    for (const auto& [expression, text] : prefixes) {
        if (!text.empty()) {
            beginsWith(conditions, dialect, expression, text);
        }
    }
    const std::string phoneCriterion = phone();
    // The phone is tested row by row below and not in SQL, because only the digits count and
    // stored phones may be written with other characters between them.
    const bool byPhone = !payments::NumbersOnly(phoneCriterion).empty();
    if (po != 0) {
        Table* porders = core::dataSetTable(m_session, "porders");
        if (porders == nullptr) {
            throw std::runtime_error("the purchase-order table cannot be opened");
        }
        // EXISTS instead of a join keeps one row per vendor, however many rows of the order table
        // match.
        conditions.add("EXISTS (SELECT 1 FROM " + core::sqlSource(*porders) + " p WHERE " +
                           column(*porders, "p", "po_number") + " = ? AND " +
                           column(*porders, "p", "vendornum") + " = " + sql.vendornum + ")",
                       {Value(po)});
    }
    if (conditions.empty() && !byPhone) {
        return -1;
    }
    // With only a phone entered there is no SQL condition, so every vendor is read and the phone
    // test alone decides.
    const std::string where = conditions.empty() ? std::string("1 = 1") : conditions.where();
    // The text depends only on which criteria are filled in, since their values are bound, so
    // repeated searches of the same kind can share one prepared statement.
    platform::Statement& statement =
        vendor.database().connection().cached(sql.select + where + sql.order);
    statement.bindAll(conditions.params());
    int found = 0;
    while (statement.step()) {
        const std::string phoneText = statement.columnText(3);
        if (byPhone && !phoneDigitsMatch(phoneText, phoneCriterion)) {
            continue;
        }
        VendorListRow row;
        row.vendornum = statement.columnInt(0);
        row.company = platform::rtrim(statement.columnText(1));
        row.line = vendorSearchLine(row.vendornum, row.company, statement.columnText(2), phoneText,
                                    statement.columnText(4));
        m_rows.push_back(std::move(row));
        ++found;
    }
    // The statement is shared through the connection's cache, so it is reset here to end this read
    // and be ready for the next use.
    statement.reset();
    return found;
}

// Rows pile up over several searches. With 12 rows listed and 3 found, the new ones are rows 12 to
// 14, so `before`, here 12, is both the new highlight and the row to open at once. `openFound`
// asks for that opening; a purchase order number causes it by itself.
void VendorSearch::search(bool openFound) {
    platform::WaitNotice wait(m_session.ui(), std::string(kLocatingVendorsText));
    const int before = static_cast<int>(m_rows.size());
    const int64_t po = purchaseOrderNumber();
    const int found = searchPass(po);
    // Taken down before any message or vendor screen appears, and not left to the end of the
    // function.
    wait.clear();
    if (found < 0) {
        // Clearing without a question also empties the list and sets the focus to "company", which
        // is why the focus is set again below.
        clear_search(false);
        m_session.ui().message(std::string(kNoMatchingRecordsText));
        m_focus = "list";
        return;
    }
    if (found > 0) {
        m_highlight = before;
    }
    // A search that opens a vendor at once opens only what this pass found: rows of an
    // earlier search are no match of a purchase order or vendor number typed now.
    if (m_rows.empty() || ((po != 0 || openFound) && found == 0)) {
        m_session.ui().message(std::string(kNoMatchingRecordsText));
    } else if (po != 0) {
        // The purchase order case comes before `openFound`, so its number goes along to the vendor
        // screen.
        openRow(before, po);
        return;
    } else if (openFound) {
        openRow(before, 0);
        return;
    } else {
        // A plain search that only lists forgets the purchase order of an earlier opening, in both
        // places where it is kept.
        m_session.part<VendorMemory>().po_number = 0;
        m_session.setMemvar("po_number", Value(int64_t{0}));
    }
    m_focus = "list";
}

void VendorSearch::vendor_search() {
    run([this] { search(false); });
}

void VendorSearch::openRow(int row, int64_t po_number) {
    // The number is copied out before the screen opens, because `clear_search` empties `m_rows`. A
    // row outside the list gives 0, which `openListedVendor` answers with its "select first"
    // message.
    const int64_t number = row >= 0 && row < static_cast<int>(m_rows.size())
                               ? m_rows[static_cast<size_t>(row)].vendornum
                               : 0;
    // The function keys are disarmed while the vendor screen is up, so that they cannot start
    // another search command beneath it.
    set_hot_keys("OFF");
    if (openListedVendor(m_session, number, po_number)) {
        // After a vendor was opened the form starts over, but the criteria go to their saved
        // copies, and F9 can repeat the search.
        clear_search(false);
        m_focus = "company";
    }
    set_hot_keys("ON");
}

void VendorSearch::leaveVendorNumber() {
    run([this] {
        const int64_t number = vendorNumber();
        if (number == 0) {
            return;
        }
        // Checked first, so an unknown number gets its own message and the focus returns to the
        // field. The search that follows still applies the other criteria, so an existing vendor
        // can fail to match, for instance on a company typed earlier.
        if (!seekVendor(vendorTable(m_session, "vendornum"), number)) {
            m_session.ui().message(std::string(kNoMatchingVendorsText));
            m_focus = "vendornum";
            return;
        }
        search(true);
    });
}

void VendorSearch::leavePurchaseOrderNumber() {
    run([this] {
        if (purchaseOrderNumber() != 0) {
            // False is enough here: `search` opens the vendor itself when a purchase order number
            // is set.
            search(false);
        }
    });
}

void VendorSearch::leaveSku() {
    run([this] {
        const std::string wanted = platform::upper(platform::alltrim(sku()));
        if (wanted.empty()) {
            return;
        }
        Table* skumast = core::dataSetTable(m_session, "skumast", "sku");
        // A prefix seek, so the beginning of a SKU is enough, and the row it lands on decides the
        // vendor.
        if (skumast == nullptr || !skumast->seek(Value(wanted), SeekMode::Prefix)) {
            m_session.ui().message(std::string(kInvalidSkuText));
            m_focus = "sku";
            return;
        }
        const int64_t owner = platform::integerOf(skumast->get("vendornum"));
        if (owner == 0) {
            m_session.ui().message(std::string(kSkuWithoutVendorText));
            m_focus = "sku";
            return;
        }
        // Overwrites a vendor number typed before; from here on the search runs as if the SKU's
        // vendor had been entered.
        setVendorNumber(owner);
        search(true);
    });
}

// `ask` is false where the clearing follows from another command, so only a direct request puts
// the question. Two clearings in a row save the emptied values over the earlier ones, after which
// F9 has nothing to restore.
void VendorSearch::clear_search(bool ask) {
    run([this, ask] {
        if (ask && !m_session.ui().yesno(std::string(kClearCriteriaQuestion))) {
            return;
        }
        // Each criterion goes to its saved copy and is emptied, in one lookup of it.
        for (const Criterion& criterion : criteria()) {
            std::optional<Value> value =
                core::exchangeMemvar(m_session, criterion.name, criterion.empty);
            // A variable that did not exist saves the empty value, so the copy has the type of its
            // criterion.
            m_session.setMemvar(criterion.saved, value ? std::move(*value) : criterion.empty);
        }
        m_rows.clear();
        m_highlight = -1;
        m_focus = "company";
    });
}

void VendorSearch::restore_search() {
    run([this] {
        for (const Criterion& criterion : criteria()) {
            const Value* saved = m_session.memvar(criterion.saved);
            m_session.setMemvar(criterion.name, saved != nullptr ? *saved : criterion.empty);
        }
        const std::string phoneText = phone();
        // `kEmptyPhone` counts as no phone, as blank text does; otherwise each restore would start
        // a search. Trailing blanks are ignored on both sides.
        const bool phoneSet = !platform::alltrim(phoneText).empty() &&
                              platform::rtrim(phoneText) != platform::rtrim(kEmptyPhone);
        // The SKU is restored but does not start a search by itself. A restored purchase order
        // number opens its vendor again if the search finds one.
        if (!platform::alltrim(company()).empty() || !platform::alltrim(lastName()).empty() ||
            !platform::alltrim(zipcode()).empty() || phoneSet || vendorNumber() != 0 ||
            purchaseOrderNumber() != 0) {
            search(false);
        }
        m_focus = "list";
    });
}

void VendorSearch::edit_vendor() {
    run([this] {
        if (m_highlight < 0 || m_highlight >= static_cast<int>(m_rows.size())) {
            m_session.ui().message(std::string(kSelectVendorFirstText));
            return;
        }
        // Opened from the list by hand, the vendor gets no purchase order number, whatever the
        // criteria say.
        openRow(m_highlight, 0);
    });
}

void VendorSearch::add_vendor() {
    run([this] {
        set_hot_keys("OFF");
        // Reset before the screen is shown, so that a new vendor does not inherit the order number
        // of the last one opened.
        m_session.part<VendorMemory>().po_number = 0;
        m_session.setMemvar("po_number", Value(int64_t{0}));
        showVendorScreen(m_session, kAddMode);
        clear_search(false);
        set_hot_keys("ON");
    });
}

void VendorSearch::filter_vendor_list() {
    run([this] {
        set_hot_keys("OFF");
        m_session.setMemvar("begdate", Value(platform::Date()));
        m_session.setMemvar("enddate", Value(platform::Date()));
        // The filter lives only for this command; its destructor closes `filtered_vendors`. The
        // two dates emptied above are set again by its `open`.
        VendorFilter filter(m_session);
        filter.open();
        if (!filter.closed()) {
            m_session.screens().show(filter);
        }
        filter.rethrowPending();
        m_focus = "lastname";
        set_hot_keys("ON");
    });
}

void VendorSearch::exit_form() {
    set_hot_keys("OFF");
    close();
}

void VendorSearch::set_hot_keys(std::string_view onOff) {
    // Exactly "ON" arms the keys; any other text disarms them.
    m_armed = onOff == "ON";
}

bool VendorSearch::pressKey(std::string_view key) {
    // Tested before the armed flag, so Esc leaves the form even while the function keys are off.
    // False tells the caller that the key was not used.
    if (key == "ESC") {
        exit_form();
        return true;
    }
    if (!m_armed) {
        return false;
    }
    if (key == "F7") {
        filter_vendor_list();
    } else if (key == "F8") {
        vendor_search();
    } else if (key == "F9") {
        restore_search();
    } else if (key == "F10") {
        edit_vendor();
    } else if (key == "F12") {
        add_vendor();
    } else {
        return false;
    }
    return true;
}

void VendorSearch::help(std::string_view module) {
    // The command holds its own copy of the name and so does not depend on how long the caller's
    // text lives.
    run([this, module = std::string(module)] { (void)m_session.modules.run(m_session, module); });
}

// --- the filter ------------------------------------------------------------------------------

VendorFilter::VendorFilter(Session& session) : m_session(session) {}

VendorFilter::~VendorFilter() {
    m_session.closeArea("filtered_vendors");
}

void VendorFilter::run(const std::function<void()>& command) {
    guarded(command);
}

void VendorFilter::open() {
    run([this] {
        filteredVendors().zap();
        m_rows.clear();
        // The range starts as month to date: opened on 17 March, it runs from 1 March to 17 March.
        const platform::Date today = m_session.clock().today();
        m_session.setMemvar("daterange", Value(std::string("Month To Date")));
        m_session.setMemvar("begdate", Value(platform::Date(today.year(), today.month(), 1)));
        m_session.setMemvar("enddate", Value(today));
        m_focus = "chkActive";
    });
}

// Returns the result table, made on first use and kept in the session's work area. Something of
// another kind under that name is closed first, so the new table can take its place.
platform::WorkTable& VendorFilter::filteredVendors() {
    auto* table = dynamic_cast<platform::WorkTable*>(m_session.area("filtered_vendors"));
    if (table == nullptr) {
        m_session.closeArea("filtered_vendors");
        table = dynamic_cast<platform::WorkTable*>(&m_session.addArea(platform::WorkTable::create(
            m_session.store().work(), m_session.store().registry().layout("filtered_vendors"),
            "filtered_vendors")));
    }
    return *table;
}

void VendorFilter::setEnteredRange(bool on) {
    run([this, on] {
        m_enteredRange = on;
        if (!on) {
            return;
        }
        // The date picker reports Cancel through this session flag, so it is lowered first; a
        // value left from an earlier dialog would undo the tick. The dates themselves are read by
        // `find` from `begdate` and `enddate`.
        m_session.mainLoop.cancelpressed = false;
        core::daternge(m_session);
        if (m_session.mainLoop.cancelpressed) {
            m_enteredRange = false;
        }
    });
}

void VendorFilter::setPoItems(bool on) {
    m_poItems = on;
    if (on) {
        m_focus = "txtItem";
    } else {
        // Closed orders can be included only in a search by order items, so the option goes off
        // together with it.
        m_includeClosed = false;
    }
}

void VendorFilter::setItem(std::string_view text) {
    m_item = platform::upper(platform::cutToWidth(text, 18));
}

std::string_view VendorFilter::heading() const {
    // Follows the kind of rows the last `find` produced, not the current ticks, so the heading
    // fits the list until the next search.
    return m_poRows ? kFilterPoHeading : kFilterVendorHeading;
}

void VendorFilter::highlight(int row) {
    m_highlight = row >= 0 && row < static_cast<int>(m_rows.size()) ? row : m_highlight;
}

void VendorFilter::find() {
    platform::WaitNotice wait(m_session.ui(), std::string(kLocatingVendorsText));
    platform::WorkTable& result = filteredVendors();
    // Table, list and highlight are emptied before anything can fail, so an error does not leave
    // old rows beside new settings.
    result.zap();
    m_rows.clear();
    m_highlight = -1;

    Table& vendor = vendorTable(m_session, "vendornum");
    Table* porders = core::dataSetTable(m_session, "porders");
    Table* poitems = core::dataSetTable(m_session, "poitems");
    if (porders == nullptr || poitems == nullptr) {
        throw std::runtime_error("the purchase-order tables cannot be opened");
    }
    const platform::Dialect& dialect = vendor.database().connection().dialect();
    const auto v = [&](std::string_view field) { return column(vendor, "v", field); };
    const auto p = [&](std::string_view field) { return column(*porders, "p", field); };
    const auto i = [&](std::string_view field) { return column(*poitems, "i", field); };

    Conditions conditions;
    if (m_activeOnly) {
        conditions.add(v("activevend") + " = ?", {Value(true)});
    }
    if (m_enteredRange) {
        const Value* begin = m_session.memvar("begdate");
        const Value* end = m_session.memvar("enddate");
        // BETWEEN includes both ends, so vendors entered on the first or the last day are listed.
        conditions.add(v("entered") + " BETWEEN ? AND ?",
                       {begin != nullptr ? *begin : Value(platform::Date()),
                        end != nullptr ? *end : Value(platform::Date())});
    }
    // Either option makes the list one of purchase orders; the item search goes first, and
    // `m_openPos` adds its own condition only without it.
    m_poRows = m_poItems || m_openPos;
    if (m_poItems) {
        Conditions line;
        line.add(i("po_number") + " = " + p("po_number"));
        // With no item typed, any line of the order will do, subject to the test on closed lines.
        if (!platform::alltrim(m_item).empty()) {
            beginsWith(line, dialect, i("item"), platform::alltrim(m_item));
        }
        if (!m_includeClosed) {
            line.add(i("closed") + " = ?", {Value(false)});
            // Unless closed ones are included, both the line and its order must be open. This
            // value is added before the EXISTS clause and its own values, which keeps the bound
            // values in the order of the question marks.
            conditions.add(p("closed") + " = ?", {Value(false)});
        }
        conditions.add(
            "EXISTS (SELECT 1 FROM " + core::sqlSource(*poitems) + " i WHERE " + line.where() + ")",
            line.params());
    } else if (m_openPos) {
        conditions.add(p("closed") + " = ?", {Value(false)});
    }

    std::string select = "SELECT ";
    const auto& fields = vendor.schema().fields();
    // All vendor fields are selected in schema order, so column n of the result is `fields[n]` and
    // the order columns start right after them.
    for (size_t n = 0; n < fields.size(); ++n) {
        select += (n == 0 ? "" : ", ") + v(fields[n].name);
    }
    std::string from = " FROM " + core::sqlSource(vendor) + " v";
    std::string order = " ORDER BY " + v("company") + ", " + v("vendornum");
    if (m_poRows) {
        select +=
            ", " + p("po_number") + ", " + p("po_date") + ", " + p("received") + ", " + p("total");
        // The join gives one row per order: a vendor with three matching orders is listed three
        // times, and one without orders not at all.
        from += " JOIN " + core::sqlSource(*porders) + " p ON " + p("vendornum") + " = " +
                v("vendornum");
        order += ", " + p("po_number");
    }
    const std::string where = conditions.empty() ? std::string() : " WHERE " + conditions.where();
    auto statement = vendor.database().connection().prepare(select + from + where + order);
    statement->bindAll(conditions.params());
    Record row(result.schema());
    const int count = static_cast<int>(fields.size());
    while (statement->step()) {
        // One record serves all rows and is emptied each time, so no value of the previous row
        // remains.
        row.clear();
        for (int n = 0; n < count; ++n) {
            const platform::FieldDef& field = fields[static_cast<size_t>(n)];
            row.set(field.name, statement->column(n, field.kind(), field.decimals));
        }
        VendorListRow listed;
        listed.vendornum = platform::integerOf(row.get("vendornum"));
        listed.company = platform::rtrim(row.get("company").text());
        const std::string city = platform::rtrim(row.get("city").text());
        const std::string phoneText = platform::rtrim(row.get("phone").text());
        if (m_poRows) {
            // `count` is the first column after the vendor's fields: order number there, then
            // order date, received date and total at +1, +2 and +3, as added to the SELECT above.
            listed.po_number = statement->columnInt(count);
            const platform::Date date =
                statement->column(count + 1, platform::ValueKind::Date).date();
            row.set("po_number", Value(listed.po_number));
            row.set("po_date", Value(date));
            row.set("received", statement->column(count + 2, platform::ValueKind::Date));
            row.set("total", statement->column(count + 3, platform::ValueKind::Number, 2));
            // An empty date is replaced by ten blanks to hold its column, so the vendor number
            // still begins at position 30.
            listed.line = lineNumber(listed.po_number) + "  " +
                          (date.isEmpty() ? std::string(10, ' ') : date.toMdy()) + "    --    " +
                          lineNumber(listed.vendornum) + "  " +
                          platform::padRight(listed.company, 20) + "  " +
                          platform::padRight(city, 20) + "  " + phoneText;
        } else {
            // Vendor rows have their own columns: company from position 14, city from 42, phone
            // from 64.
            listed.line = lineNumber(listed.vendornum) + std::string(6, ' ') +
                          platform::padRight(listed.company, 20) + std::string(8, ' ') +
                          platform::padRight(city, 20) + "  " + phoneText;
        }
        row.set("v_descline", Value(listed.line));
        (void)result.append(row);
        // Moved last, since the table row above still uses the line and the order number.
        m_rows.push_back(std::move(listed));
    }
    (void)result.setOrder("company");
    result.goTop();
    wait.clear();
    m_focus = "lstVendors";
    if (m_rows.empty()) {
        m_session.ui().message(std::string(kNoMatchingVendorsText));
    } else {
        m_highlight = 0;
    }
}

void VendorFilter::set_vendor_filter() {
    run([this] { find(); });
}

void VendorFilter::clear_vendor_filter() {
    run([this] {
        filteredVendors().zap();
        m_rows.clear();
        m_highlight = -1;
    });
}

void VendorFilter::print() {
    run([this] {
        // Searches again so the report shows the current settings and not an older list. When
        // nothing matches, `find` has already told the user.
        find();
        if (m_rows.empty()) {
            return;
        }
        platform::ReportRequest request;
        request.layout = std::string(kVendorsLayout);
        request.output = platform::ReportRequest::Output::PreviewPrintDialog;
        // Lets the layout tell order rows from plain vendor rows.
        request.values["poRows"] = Value(m_poRows);
        (void)core::reportOverRows(m_session, std::move(request), filteredVendors(), {});
    });
}

void VendorFilter::edit_vendor() {
    run([this] {
        if (m_highlight < 0 || m_highlight >= static_cast<int>(m_rows.size())) {
            m_session.ui().message(std::string(kSelectVendorFirstText));
            return;
        }
        // A copy, so it holds whatever happens to `m_rows` while the vendor screen is open.
        const VendorListRow row = m_rows[static_cast<size_t>(m_highlight)];
        // The order number goes along only in a search by order items; in a list of open orders
        // the vendor is opened with 0.
        if (openListedVendor(m_session, row.vendornum, m_poItems ? row.po_number : 0)) {
            // Runs the search again after the vendor screen, so the list shows changes made there;
            // the highlight returns to the first row.
            find();
        }
    });
}

void VendorFilter::exit_form() {
    close();
}

void VendorFilter::help(std::string_view module) {
    run([this, module = std::string(module)] { (void)m_session.modules.run(m_session, module); });
}

// --- the launcher ----------------------------------------------------------------------------

void vendor(Session& session) {
    // Declared before the search form, so the variables exist before the form reads them and
    // outlast it when the function ends. The local name hides the function `criteria()`, hence the
    // qualified call in the loop.
    core::PrivateMemvars criteria(session);
    for (const Criterion& criterion : purchasing::criteria()) {
        // The phone starts as blank text here; `open` then gives it `kEmptyPhone`.
        const Value empty =
            isNumberCriterion(criterion.name) ? Value(int64_t{0}) : Value(std::string());
        criteria.set(criterion.name, empty);
        criteria.set(criterion.saved, empty);
    }
    criteria.set("po_number", Value(int64_t{0}));
    session.part<VendorMemory>().po_number = 0;
    (void)vendorTable(session, "vendornum");
    VendorSearch search(session);
    search.open();
    // `open` may already have closed the form after a forced log-out, and then it is not shown.
    if (!search.closed()) {
        session.screens().show(search);
    }
    // Comes after the screen has ended, so a failure held back during the form's commands reaches
    // the caller of `vendor`.
    search.rethrowPending();
}

}  // namespace quorvane::purchasing
