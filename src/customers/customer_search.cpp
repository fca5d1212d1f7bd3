#include "customers/customer_search.h"

#include <cctype>
#include <stdexcept>

#include "config/settings.h"
#include "core/record_locks.h"
#include "core/session_exit.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "core/work_selections.h"
#include "customers/customer_orders.h"
#include "customers/customer_query.h"
#include "maintenance/archive_years.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::customers {

using core::Session;
using core::SessionEnd;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kProgram = "CSEARCH";
// Order numbers are ten digits at most: a back order or refund is kind digit, sub-number
// and the parent's seven digits.
constexpr int64_t kHighestOrdernum = 9'999'999'999;

std::string textVar(const Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value != nullptr && value->isText() ? value->text() : std::string();
}

int64_t numberVar(const Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value != nullptr && value->isNumeric() ? value->integer() : 0;
}

bool forcedOut(Session& session) {
    return !session.isSupportLogin() && core::forcedDown(session);
}

void setLoginField(Session& session, std::string_view field, const Value& value) {
    if (Table* logins = core::userLoginRow(session)) {
        if (logins->record().has(field)) {
            logins->replace(field, value);
        }
    }
}

/// Every record lock released, and the workstation's own row locked again at once.
void releaseLocks(Session& session) {
    core::QX_Unlock_All(session);
    if (Table* localCfg = session.area("local_cfg")) {
        if (!localCfg->eof()) {
            (void)core::Locked(session, *localCfg, 3);
        }
    }
}

// The phone mask "(###) ###-#### XXXXX": '#' takes a digit or a blank, 'X' any character,
// the others stand as they are (a typed copy of them is taken over).
std::string maskedPhone(std::string_view typed) {
    const std::string_view mask(kPhoneMask);
    std::string shown;
    size_t next = 0;
    for (size_t slot = 0; slot < mask.size() && next < typed.size(); ++slot) {
        const char m = mask[slot];
        if (m == '#' || m == 'X') {
            while (next < typed.size()) {
                const char c = typed[next++];
                const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
                if (m == 'X' || digit || c == ' ') {
                    shown += c;
                    break;
                }
                // A letter or sign where a digit belongs is refused.
                if (next == typed.size()) {
                    return platform::rtrim(shown);
                }
            }
        } else {
            shown += m;
            if (typed[next] == m) {
                ++next;
            }
        }
    }
    return platform::rtrim(shown);
}

}  // namespace

CustomerSearch::CustomerSearch(Session& session) : m_session(session) {}

CustomerSearch::~CustomerSearch() {
    disarm();
}

void CustomerSearch::run(const std::function<void()>& command) {
    guarded(command);
}

void CustomerSearch::open() {
    releaseLocks(m_session);  // 1
    if (Table* localCfg = m_session.area("local_cfg")) {
        if (!localCfg->eof() && localCfg->record().has("last_atv")) {
            localCfg->replace("last_atv", Value(m_session.clock().now()));
        }
    }
    m_quickQuote = core::Field_Exsists(m_session, "switches", "quickquote") &&
                   config::rowLogical(m_session, "switches", "quickquote");  // 8
    arm();                                                                   // 2
    emptySearchTable(srchtemp());                                            // 3
    m_rows.clear();
    m_highlight = -1;
    loginTimeCheck();                                                 // 4
    m_titleBar = !config::rowLogical(m_session, "cfg", "notitles");   // 5
    checkForceOut(kOpenForceOutText, kOpenForceOutTime, true);        // 6
    m_focus = config::rowLogical(m_session, "datacfg", "custnmfrst")  // 7
                  ? SearchControl::CustNum
                  : SearchControl::LastName;
}

void CustomerSearch::loginTimeCheck() {
    core::loginTakenOverCheck(m_session);
}

void CustomerSearch::checkForceOut(const char* text, std::chrono::seconds time, bool noticeFirst) {
    if (!forcedOut(m_session)) {
        return;
    }
    // The opening shows its notice before the user is logged out, a search after.
    if (noticeFirst) {
        m_session.ui().timedNotice(text, time);
        core::logOutUser(m_session);
    } else {
        core::logOutUser(m_session);
        m_session.ui().timedNotice(text, time);
    }
    core::endProgram(m_session, "the installation is forced down");
}

void CustomerSearch::arm() {
    if (m_armed) {
        return;
    }
    m_session.keys.push();
    m_armed = true;
    auto bind = [this](const char* key, std::function<void()> action) {
        (void)m_session.keys.bind(key, std::move(action));
    };
    if (m_quickQuote) {
        bind("F6", [this] { doQuickQuote(false); });
    }
    bind("F7", [this] { end(SearchOutcome::Filtered); });
    bind("F8", [this] { doSearch(); });
    bind("F9", [this] { doRestore(); });
    bind("F10", [this] { doSelect(); });
    bind("F12", [this] { end(SearchOutcome::Add); });
}

void CustomerSearch::disarm() {
    if (!m_armed) {
        return;
    }
    m_armed = false;
    (void)m_session.keys.pop();
}

void CustomerSearch::activate() {
    arm();
    if (core::Field_Exsists(m_session, "logins", "last_actv")) {
        setLoginField(m_session, "last_actv", Value(m_session.clock().now()));
    }
}

void CustomerSearch::deactivate() {
    disarm();
}

void CustomerSearch::overlay(const std::function<void()>& screen) {
    deactivate();
    screen();
    activate();
}

void CustomerSearch::end(SearchOutcome outcome) {
    m_outcome = outcome;
    m_decided = true;
    m_session.setMemvar("sch_but", Value(static_cast<int64_t>(outcome)));
    disarm();
    close();
}

Table& CustomerSearch::srchtemp() {
    Table* table = m_session.area("srchtemp");
    if (table == nullptr || !table->record().has("odrtag")) {
        // Another screen's selection of the same name is not this screen's list.
        m_session.closeArea("srchtemp");
        auto& work = m_session.store().work();
        table = &m_session.addArea(platform::WorkTable::create(
            work, m_session.store().registry().layout("srchtemp"), "srchtemp"));
    }
    return *table;
}

Table& CustomerSearch::cust() {
    Table* table =
        core::openedTable(m_session, "cust", m_session.dataSet.datadir, core::ModeClause::Default,
                          "custnum", kProgram, core::OpenOrder::OnTag);
    if (table == nullptr) {
        throw std::runtime_error("the customer table cannot be opened");
    }
    return *table;
}

Table& CustomerSearch::orders() {
    Table* table = core::openedTable(m_session, "orders", m_session.dataSet.datadir,
                                     core::ModeClause::Default, {}, kProgram);
    if (table == nullptr) {
        throw std::runtime_error("the orders table cannot be opened");
    }
    return *table;
}

bool CustomerSearch::seekCustomer(int64_t custnum) {
    Table& table = cust();
    (void)table.setOrder("custnum");
    return table.seek(Value(custnum), SeekMode::Exact);
}

// --- the boxes -------------------------------------------------------------------------

int64_t CustomerSearch::custnum() const {
    return numberVar(m_session, "ccustnum");
}
int64_t CustomerSearch::ordernum() const {
    return numberVar(m_session, "cordernum");
}
std::string CustomerSearch::lastname() const {
    return textVar(m_session, "clastname");
}
std::string CustomerSearch::company() const {
    return textVar(m_session, "ccompany");
}
std::string CustomerSearch::zipcode() const {
    return textVar(m_session, "czipcode");
}
std::string CustomerSearch::phone() const {
    return textVar(m_session, "cphone");
}
std::string CustomerSearch::altOrdernum() const {
    return textVar(m_session, "c_alt_ordernum");
}

void CustomerSearch::setCustnum(int64_t custnum) {
    m_session.setMemvar("ccustnum", Value(custnum));
}
void CustomerSearch::setOrdernum(int64_t ordernum) {
    m_session.setMemvar("cordernum", Value(ordernum));
}
void CustomerSearch::setLastname(std::string_view text) {
    m_session.setMemvar("clastname", Value(platform::alltrim(text)));
}
void CustomerSearch::setCompany(std::string_view text) {
    m_session.setMemvar("ccompany", Value(platform::alltrim(text)));
}
void CustomerSearch::setZipcode(std::string_view text) {
    m_session.setMemvar("czipcode", Value(platform::upper(platform::alltrim(text))));
}
void CustomerSearch::setPhone(std::string_view text) {
    m_session.setMemvar("cphone", Value(maskedPhone(text)));
}
void CustomerSearch::setAltOrdernum(std::string_view text) {
    m_session.setMemvar("c_alt_ordernum", Value(platform::alltrim(text)));
}

void CustomerSearch::enterPhone() {
    m_focus = SearchControl::Phone;
    if (phone().empty()) {
        m_session.setMemvar("cphone", Value(std::string(kPhoneEmptyText)));
    }
}

void CustomerSearch::leaveCustnum() {
    run([this] {
        if (custnum() == 0) {
            return;
        }
        if (seekCustomer(custnum())) {
            end(SearchOutcome::EditCurrent);
            return;
        }
        m_session.ui().timedNotice(kCustomerNotFoundNotice, kCustomerNotFoundTime);
        m_focus = SearchControl::CustNum;
    });
}

void CustomerSearch::leaveOrdernum(bool byEnterOrTab) {
    run([this, byEnterOrTab] {
        if (ordernum() != 0) {
            SearchOrdernum(ordernum());
        } else if (byEnterOrTab && config::rowLogical(m_session, "datacfg", "custnmfrst")) {
            m_focus = SearchControl::LastName;
        }
    });
}

void CustomerSearch::leaveAltOrdernum() {
    run([this] {
        const std::string alt = altOrdernum();
        if (alt.empty()) {
            return;
        }
        if (Search_Alt_Ordernum(alt)) {
            m_session.ui().timedNotice(kMultipleOrdersText, kMultipleOrdersTime);
            (void)Create_Mult_Order_Cursor(cust(), orders(), srchtemp(), alt);
            readRows();
            m_focus = SearchControl::List;
        }
    });
}

void CustomerSearch::zipcodeEnter() {
    if (config::rowLogical(m_session, "datacfg", "shortcsrch")) {
        m_focus = SearchControl::Search;
    }
}

void CustomerSearch::highlight(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_highlight = row;
    }
}

// --- the searches ----------------------------------------------------------------------

SearchKind CustomerSearch::CSearch() {
    m_notFoundDue = false;
    checkForceOut(kSearchForceOutText, kSearchForceOutTime, false);  // 1
    if (custnum() == 0 && ordernum() == 0 && lastname().empty() && phone().empty() &&
        zipcode().empty() && company().empty() && altOrdernum().empty()) {  // 2
        emptySearchTable(srchtemp());
        readRows();
        m_focus = SearchControl::CustNum;
        return SearchKind::None;
    }
    m_session.ui().showWait(kSearchingText);  // 3
    m_noticeStays = false;
    const bool customerQuery = ordernum() == 0 && altOrdernum().empty();
    CollectNames();
    if (!customerQuery) {
        if (!m_noticeStays) {
            m_session.ui().clearWait();
        }
        return SearchKind::OrderSearch;
    }
    readRows();            // 5
    if (m_rows.empty()) {  // 4
        // Shown without waiting: it stays until the next key while the screen goes on.
        m_session.ui().showWait(kNoCustomersText);
        m_focus = SearchControl::CustNum;
        m_notFoundDue = true;
    } else {
        m_session.ui().clearWait();
        m_focus = SearchControl::List;
    }
    return SearchKind::CustomerQuery;
}

void CustomerSearch::CollectNames() {
    if (ordernum() != 0) {
        SearchOrdernum(ordernum());
        return;
    }
    const std::string alt = altOrdernum();
    if (!alt.empty()) {
        if (Search_Alt_Ordernum(alt)) {
            (void)Create_Mult_Order_Cursor(cust(), orders(), srchtemp(), alt);
            readRows();
            m_focus = SearchControl::List;
        }
        return;
    }
    CustomerQueryRules rules;
    Table* logins = core::userLoginRow(m_session);
    if (!lastname().empty() || !company().empty()) {
        if (logins == nullptr) {
            m_session.ui().message("Unable to locate sales ID [ " + m_session.login.lastid +
                                   " ] in the LOGINS table.  The LOGINS table may need to be "
                                   "reindexed.");
        } else if (logins->record().has("sndx_srch")) {
            rules.soundex = logins->get("sndx_srch").logical();
        }
    }
    if (logins != nullptr && logins->record().has("srch_no_st")) {
        rules.noShipTo = logins->get("srch_no_st").logical();
    }
    const CustomerQueryValues values{.custnum = custnum(),
                                     .lastname = lastname(),
                                     .company = company(),
                                     .phone = phone(),
                                     .zipcode = zipcode()};
    (void)runCustomerQuery(cust(), srchtemp(), values, rules);
}

void CustomerSearch::SearchOrdernum(int64_t ordernum) {
    const auto nothing = [this] {
        m_session.ui().showWait(kNoMatchingOrdersText);
        m_noticeStays = true;
        m_focus = SearchControl::OrderNum;
    };
    if (ordernum < 0 || ordernum > kHighestOrdernum) {
        nothing();
        return;
    }
    Table& live = orders();
    (void)live.setOrder("ordernum");
    if (live.seek(Value(ordernum), SeekMode::Exact)) {
        if (seekCustomer(live.get("custnum").integer())) {
            end(SearchOutcome::EditCurrent);
        } else {
            tell(kOrderWithoutCustomerText);
        }
        return;
    }
    if (!ask(kCheckArchivesQuestion)) {
        return;
    }
    if (!searchArchives("ordernum", Value(ordernum), false)) {
        nothing();
    }
}

bool CustomerSearch::Search_Alt_Ordernum(const std::string& altOrdernum) {
    const auto nothing = [this] {
        m_session.ui().showWait(kNoMatchingOrdersText);
        m_noticeStays = true;
        m_focus = SearchControl::AltOrderNum;
    };
    Table& live = orders();
    const platform::FieldDef& field = core::fieldOf(live, "oth_odrnum");
    if (platform::charCount(altOrdernum) > static_cast<size_t>(field.width)) {
        // Longer than any stored number: no order carries it.
        nothing();
        return false;
    }
    auto count = live.database().connection().prepare(
        "SELECT COUNT(*) FROM " + core::sqlSource(live) + " o WHERE " +
        core::columnOf(live, "o", "oth_odrnum") + " = ?");
    count->bind(1, Value(altOrdernum));
    if (count->step() && count->columnInt(0) > 1) {
        return true;
    }
    (void)live.setOrder("oth_odrnum");
    if (live.seek(Value(altOrdernum), SeekMode::Exact)) {
        if (seekCustomer(live.get("custnum").integer())) {
            setOrdernum(live.get("ordernum").integer());
            end(SearchOutcome::EditCurrent);
        } else {
            tell(kOrderWithoutCustomerText);
        }
        return false;
    }
    if (!ask(kCheckArchivesQuestion)) {
        return false;
    }
    if (!searchArchives("oth_odrnum", Value(altOrdernum), true)) {
        nothing();
    }
    return false;
}

// The "Searching Customers..." notice goes before a box of the order searches opens.
void CustomerSearch::tell(const std::string& text) {
    m_session.ui().clearWait();
    m_session.ui().message(text);
}

bool CustomerSearch::ask(const std::string& question) {
    m_session.ui().clearWait();
    return m_session.ui().yesno(question);
}

bool CustomerSearch::searchArchives(std::string_view tag, const Value& key, bool setsOrdernum) {
    const auto years = maintenance::archiveYears(m_session);
    if (!years) {
        tell(std::string(maintenance::kOrdrhistMissingText));
        return true;
    }
    for (const maintenance::ArchiveYear& year : *years) {
        // One year's orders open at a time: each goes before the next opens.
        std::unique_ptr<Table> archived =
            maintenance::openArchiveTable(m_session, year, "orders", tag);
        if (archived == nullptr || !archived->seek(key, SeekMode::Exact)) {
            continue;
        }
        if (!seekCustomer(archived->get("custnum").integer())) {
            tell(kArchivedOrderWithoutCustomerText);
            return true;
        }
        // From now on the customer's history shows archived orders, through which the
        // customer screen reaches this one.
        setShowArchived(m_session, true);
        if (setsOrdernum) {
            setOrdernum(archived->get("ordernum").integer());
        }
        end(SearchOutcome::EditCurrent);
        return true;
    }
    return false;
}

void CustomerSearch::readRows() {
    m_rows.clear();
    Table& table = srchtemp();
    platform::Statement& statement = table.database().connection().cached(
        "SELECT " + core::columnOf(table, "s", "custnum") + ", " +
        core::columnOf(table, "s", "descline") + " FROM " + core::sqlSource(table) +
        " s ORDER BY s._recno");
    while (statement.step()) {
        m_rows.push_back({statement.columnInt(0), statement.columnText(1)});
    }
    m_highlight = m_rows.empty() ? -1 : 0;
    ++m_rowsVersion;
}

// --- buttons and keys ------------------------------------------------------------------

void CustomerSearch::doSearch() {
    if (CSearch() != SearchKind::CustomerQuery || !m_notFoundDue) {
        return;
    }
    m_session.setMemvar("vl_go_to_cust_screen_with_add", Value(false));
    overlay([this] { (void)m_session.modules.run(m_session, "cust_not_found"); });
    const Value* add = m_session.memvar("vl_go_to_cust_screen_with_add");
    if (add != nullptr && add->isLogical() && add->logical()) {
        end(SearchOutcome::Add);
    }
}

void CustomerSearch::search() {
    run([this] { doSearch(); });
}

void CustomerSearch::doSelect() {
    if (m_highlight >= 0 && m_highlight < static_cast<int>(m_rows.size()) &&
        seekCustomer(m_rows[static_cast<size_t>(m_highlight)].custnum)) {
        end(SearchOutcome::EditChosen);
        return;
    }
    m_session.ui().message(kListChoiceGoneText);
}

void CustomerSearch::select() {
    run([this] { doSelect(); });
}

void CustomerSearch::newCustomer() {
    end(SearchOutcome::Add);
}

void CustomerSearch::filteredList() {
    end(SearchOutcome::Filtered);
}

void CustomerSearch::exitSearch() {
    end(SearchOutcome::Leave);
}

void CustomerSearch::closeBox() {
    end(SearchOutcome::Leave);
}

void CustomerSearch::clearBoxes() {
    setCustnum(0);
    setOrdernum(0);
    for (const char* name :
         {"ccompany", "clastname", "cfirstname", "czipcode", "cphone", "c_alt_ordernum"}) {
        m_session.setMemvar(name, Value(std::string()));
    }
}

void CustomerSearch::clear() {
    run([this] {
        if (!m_session.ui().yesno(kClearQuestion)) {
            return;
        }
        clearBoxes();
        (void)CSearch();
    });
}

void CustomerSearch::doRestore() {
    clearBoxes();
    setLastname(textVar(m_session, "lsrchlastname"));
    setCompany(textVar(m_session, "lsrchcompany"));
    setZipcode(textVar(m_session, "lsrchzipcode"));
    m_session.setMemvar("cphone", Value(textVar(m_session, "lsrchphone")));
    setCustnum(numberVar(m_session, "lsrchcustnum"));
    setOrdernum(numberVar(m_session, "lsrchordernum"));
    setAltOrdernum(textVar(m_session, "lsrchaltordernum"));
    if (custnum() != 0 || ordernum() != 0 || !lastname().empty() || !company().empty() ||
        !zipcode().empty() || !phone().empty() || !altOrdernum().empty()) {
        (void)CSearch();
    }
}

void CustomerSearch::restore() {
    run([this] { doRestore(); });
}

void CustomerSearch::preferences() {
    run([this] {
        overlay([this] {
            (void)m_session.modules.run(m_session, "logins_preferences", {Value(true)});
        });
    });
}

void CustomerSearch::doQuickQuote(bool fromButton) {
    if (!m_quickQuote) {
        return;
    }
    m_session.setMemvar("custnum", Value(int64_t{-1}));
    m_session.setMemvar("ordernum", Value(int64_t{0}));
    m_session.setMemvar("cursourcekey", Value(std::string()));
    m_session.setMemvar("vc_todaysccnum", Value(std::string()), true);
    m_session.setMemvar("vc_todayscc_expnum", Value(std::string()));
    m_session.setMemvar("vc_todayscc_cvv2num", Value(std::string()), true);
    bool ran = false;
    overlay([this, &ran] {
        ran = m_session.modules.run(m_session, "order1", {Value("NO CUST QUOTE"), Value(0)});
    });
    if (!ran) {
        return;
    }
    const int64_t made = numberVar(m_session, "custnum");
    if (made > 0) {
        setCustnum(made);
        if (seekCustomer(made)) {
            end(SearchOutcome::EditCurrent);
            return;
        }
        m_session.ui().timedNotice(kCustomerNotFoundNotice, kCustomerNotFoundTime);
        m_focus = SearchControl::CustNum;
        return;
    }
    if (fromButton) {
        m_focus = SearchControl::LastName;
    }
}

void CustomerSearch::quickQuote(bool fromButton) {
    run([this, fromButton] { doQuickQuote(fromButton); });
}

void CustomerSearch::help(std::string_view module) {
    run([this, module] {
        overlay([this, module] { (void)m_session.modules.run(m_session, module); });
    });
}

bool CustomerSearch::pressKey(std::string_view key) {
    bool taken = false;
    run([this, key, &taken] {
        if (platform::upper(key) == "ESC") {
            end(SearchOutcome::Leave);
            taken = true;
            return;
        }
        taken = m_armed && m_session.keys.trigger(key);
    });
    return taken;
}

void CustomerSearch::saveSearchValues() {
    m_session.setMemvar("lsrchlastname", Value(platform::alltrim(lastname())));
    m_session.setMemvar("lsrchcompany", Value(platform::alltrim(company())));
    m_session.setMemvar("lsrchzipcode", Value(platform::alltrim(zipcode())));
    m_session.setMemvar("lsrchphone", Value(platform::alltrim(phone())));
    m_session.setMemvar("lsrchaltordernum", Value(platform::alltrim(altOrdernum())));
    m_session.setMemvar("lsrchcustnum", Value(custnum()));
    m_session.setMemvar("lsrchordernum", Value(ordernum()));
}

// --- the loop --------------------------------------------------------------------------

namespace {

void passForceOut(Session& session) {
    if (!forcedOut(session)) {
        return;
    }
    core::logOutUser(session);
    session.closeAll();
    session.ui().timedNotice(kPassForceOutText, kPassForceOutTime);
    core::endProgram(session, "the installation is forced down");
}

void startPass(Session& session) {
    setLoginField(session, "loggedin", Value(true));      // 1
    for (const char* name : {"ccustnum", "cordernum"}) {  // 2
        session.setMemvar(name, Value(int64_t{0}));
    }
    for (const char* name : {"ccompany", "clastname", "cphone", "cfirstname", "czipcode",
                             "c_alt_ordernum", "gc_city", "gc_state", "gc_province"}) {
        session.setMemvar(name, Value(std::string()));
    }
    session.setMemvar("sch_but", Value(int64_t{1}));
}

}  // namespace

int csearch(Session& session) {
    bool leave = false;
    while (!leave) {
        startPass(session);
        passForceOut(session);  // 3
        SearchOutcome outcome = SearchOutcome::Leave;
        {
            CustomerSearch screen(session);
            screen.open();
            session.screens().show(screen);  // 4
            // Closed without a command (the window's close box): the operator left.
            if (!screen.decided()) {
                screen.closeBox();
            }
            screen.rethrowPending();
            screen.saveSearchValues();
            outcome = screen.outcome();
        }
        passForceOut(session);  // 5
        switch (outcome) {      // 6
            case SearchOutcome::EditCurrent:
            case SearchOutcome::EditChosen:
                (void)session.modules.run(session, "customer", {Value("EDIT")});
                break;
            case SearchOutcome::Add:
                (void)session.modules.run(session, "customer", {Value("ADD")});
                break;
            case SearchOutcome::Filtered:
                (void)session.modules.run(session, "custfilt");
                break;
            case SearchOutcome::Leave:
                leave = true;
                break;
        }
        releaseLocks(session);  // 7
    }
    return 0;
}

void registerCustomerSearch(core::Modules& modules) {
    modules.add("csearch",
                [](Session& session, const std::vector<Value>&) { (void)csearch(session); });
}

}  // namespace quorvane::customers
