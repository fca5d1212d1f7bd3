/*
 * Runs the customer screen: it opens on a locked row or a blank entry, puts typed values into an
 * edit copy, checks fields as they are left, saves, and moves between rows. Work such as saving
 * and moving goes through command(), which guards it and lets a nested command join the outer one.
 * PrepareDisplay turns the copy into display values, and UnPrepareDisplay brings the choices back
 * before a save. The shown row is remembered by record number, since the `cust` area can be moved
 * by others. A typed card number waits outside the copy until its row is stored. end() gives back
 * the locks and the registration.
 */
#include "customers/customer_screen.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <utility>

#include "config/settings.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "customers/city_lookup.h"
#include "customers/customer_card.h"
#include "customers/customer_record.h"
#include "customers/customer_screen_support.h"
#include "customers/duplicates_on_entry.h"
#include "order_entry/order_services.h"
#include "payments/payment_values.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/work_table.h"

namespace quorvane::customers {

using platform::Table;
using platform::Value;

namespace screen_detail {

// A memvar that is missing or not text reads as empty, so callers can trim and compare without a
// null check. In the two functions below a missing one counts as 0 and as false.
std::string memText(core::Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value != nullptr && value->isText() ? value->text() : std::string();
}

int64_t memInteger(core::Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value != nullptr ? platform::integerOf(*value) : 0;
}

bool memLogical(core::Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value != nullptr && platform::logicalOf(*value);
}

void releaseRecord(core::Session& session, Table& table, int64_t recno) {
    if (recno <= 0) {
        return;
    }
    const platform::LockTable key = table.lockTable();
    // A record may be held more than once, so it is unlocked until the lock table no longer
    // reports a hold. A single unlock could leave the row blocked for others.
    while (session.locks().holdsRecord(key, recno)) {
        session.locks().unlockRecord(key, recno);
    }
}

}  // namespace screen_detail

using screen_detail::memInteger;
using screen_detail::memLogical;
using screen_detail::memText;

namespace {

/// The tables whose record locks the screen's end gives up.
constexpr std::string_view kReleasedTables[] = {"cust", "orders", "payments", "items"};

/// The fields converted by the login's case rule when they are left.
constexpr std::string_view kCaseFields[] = {
    "firstname", "lastname", "company", "addr", "addr2", "city", "salutation", "title", "province"};

/// Fields kept in upper case as they are typed.
constexpr std::string_view kUpperFields[] = {"state", "zipcode", "country", "custadvert"};

bool isOneOf(std::string_view field, const auto& names) {
    return std::find(std::begin(names), std::end(names), field) != std::end(names);
}

// Whatever isn't L, Z or O falls back to C: 'l' gives L and 'x' gives C. The cast to unsigned char
// is needed because toupper is undefined for negative char values.
char sortLetter(char order) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(order)));
    return upper == 'L' || upper == 'Z' || upper == 'O' ? upper : 'C';
}

std::string_view sortTag(char letter) {
    switch (letter) {
        case 'L':
            return "lastname";
        case 'Z':
            return "zipcode";
        case 'O':
            return "lastodate";
        default:
            return "custnum";
    }
}

/// A phone as its mask stores it, "(NNN) NNN-NNNN XXXXX" without trailing blanks; nullopt
/// when the text puts something other than a digit where the mask wants one. Text already
/// in the mask's form is checked position by position; other text gives its digits to the
/// ten number places in turn, the rest going to the extension.
std::optional<std::string> maskedPhone(std::string_view typed) {
    const std::string text = platform::rtrim(typed);
    // The bracket at 0, the bracket at 4 and the blank at 5 tell text already laid out by the mask
    // from freely typed text.
    const bool inMaskForm = text.size() >= 6 && text[0] == '(' && text[4] == ')' && text[5] == ' ';
    std::string out(kPhoneMask.size(), ' ');
    // The mask's own characters are laid down first and the number and extension places stay
    // blank, so the steps below fill in just those places.
    for (size_t i = 0; i < kPhoneMask.size(); ++i) {
        if (kPhoneMask[i] != '#' && kPhoneMask[i] != 'X') {
            out[i] = kPhoneMask[i];
        }
    }
    bool anything = false;
    if (inMaskForm) {
        for (size_t i = 0; i < text.size(); ++i) {
            if (i >= kPhoneMask.size()) {
                return std::nullopt;
            }
            const char c = text[i];
            if (kPhoneMask[i] == '#') {
                // A blank is allowed where a digit belongs, so a partly filled number passes; a
                // letter in that place refuses the whole text.
                if (c != ' ' && std::isdigit(static_cast<unsigned char>(c)) == 0) {
                    return std::nullopt;
                }
                out[i] = c;
                anything = anything || c != ' ';
            } else if (kPhoneMask[i] == 'X') {
                out[i] = c;
                anything = anything || c != ' ';
            }
        }
    } else {
        size_t place = 0;
        std::string extension;
        for (char c : text) {
            // Moves on to the next digit place, or to the end of the mask once all ten are filled.
            // "5550100123 x12" puts ten digits in their places, then " x12" goes to the extension,
            // giving "(555) 010-0123 x12".
            while (place < kPhoneMask.size() && kPhoneMask[place] != '#') {
                ++place;
            }
            if (place < kPhoneMask.size() && kPhoneMask[place] == '#') {
                if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
                    out[place++] = c;
                    anything = true;
                } else if (c != ' ' && c != '(' && c != ')' && c != '-') {
                    return std::nullopt;
                }
            } else {
                extension += c;
            }
        }
        extension = platform::alltrim(extension);
        // The extension has five places, which start at position 15 of the mask. Longer text is
        // refused and not cut off.
        if (extension.size() > 5) {
            return std::nullopt;
        }
        for (size_t i = 0; i < extension.size(); ++i) {
            out[15 + i] = extension[i];
            anything = true;
        }
    }
    // With no digit or extension given, the result is empty text and not the bare brackets and
    // dash, so a cleared phone is stored blank.
    if (!anything) {
        return std::string();
    }
    return platform::rtrim(out);
}

std::string withThousands(int64_t number) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one before the 2 and one before the 5, giving "1,234,567". The test on i keeps 123456
        // from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return number < 0 ? "-" + out : out;
}

}  // namespace

// --- life of the screen ---------------------------------------------------------------

CustomerScreen::CustomerScreen(core::Session& session, std::string mode)
    : m_session(session), m_edit(std::make_unique<CustomerEdit>(blankCustomerEdit(session))) {
    // EDIT is recognised in any case and with blanks around it; all other text means ADD. No row
    // is locked yet, as that is left to open().
    m_edit->aemode = platform::upper(platform::alltrim(mode)) == "EDIT" ? "EDIT" : "ADD";
}

CustomerScreen::~CustomerScreen() {
    // Has no effect when runCustomerScreen has already called end(); otherwise it still gives up
    // the locks when the screen goes out of scope.
    end();
}

CustomerScreen* CustomerScreen::active(core::Session& session) {
    return static_cast<CustomerScreen*>(session.part<screen_detail::ActiveCustomerScreen>().screen);
}

Table* CustomerScreen::cust() {
    // Looked up afresh on each call and not kept as a pointer, with an opening of the table when
    // the session has no such area. Callers have to allow for null.
    Table* table = m_session.area("cust");
    if (table == nullptr) {
        table = core::openedTable(m_session, "cust", m_session.dataSet.datadir);
    }
    return table;
}

bool CustomerScreen::standOnShown() {
    Table* table = cust();
    if (table == nullptr || m_shownRecno <= 0) {
        return false;
    }
    // Modules started from the screen work on the same area and can leave it on another row, so
    // this runs before the current row is read or written. A new entry has no shown row and gets
    // false.
    if (table->eof() || table->recno() != m_shownRecno) {
        return table->go(m_shownRecno);
    }
    return true;
}

const std::string& CustomerScreen::mode() const {
    return m_edit->aemode;
}

CustomerEdit& CustomerScreen::edit() {
    return *m_edit;
}

const CustomerEdit& CustomerScreen::edit() const {
    return *m_edit;
}

bool CustomerScreen::open() {
    bool shows = false;
    command([&] { shows = openSteps(); });
    // closed() is asked as well, because a step of the opening, such as order entry with autoexit
    // set, can close the screen before it is ever shown.
    return shows && !closed();
}

bool CustomerScreen::openSteps() {
    Table* table = cust();
    if (table == nullptr) {
        return false;
    }
    buildPaymentMethods();
    m_tmpcardtype = 0;
    m_currentPurchaseType = 0;
    m_edit->copy.set("ok2email", Value(true));

    if (m_edit->aemode == "EDIT") {
        // The row is held before it is loaded, so that what the screen shows isn't changed by
        // someone else meanwhile. After a refusal the screen hasn't been registered, and open()
        // reports false.
        if (!core::Locked(m_session, *table, 1)) {
            const int64_t number = table->eof() ? 0 : platform::integerOf(table->get("custnum"));
            m_session.ui().message(std::string(kInUseText1) + "\n" + std::string(kInUseText2) +
                                   std::to_string(number));
            return false;
        }
        m_shownRecno = table->recno();
    }

    m_session.setMemvar("cursourcekey", Value(""));
    m_countrynm.clear();
    clearCallCard();
    if (platform::alltrim(memText(m_session, "msortorder")).empty()) {
        m_session.setMemvar("msortorder", Value("L"));
    }
    m_sortOrder = sortLetter(
        memText(m_session, "msortorder").empty() ? 'L' : memText(m_session, "msortorder")[0]);
    m_totalCustomers = table->recordCount();
    m_shortEntry = config::rowLogical(m_session, "datacfg", "shortctto");

    if (m_edit->aemode == "EDIT") {
        loadCustomerEdit(*table, *m_edit);
    } else {
        blankEntry(true);
    }

    // The screen that was active before is remembered so that end() can put it back, which lets
    // one customer screen open above another.
    auto& activeScreen = m_session.part<screen_detail::ActiveCustomerScreen>();
    m_previousActive = activeScreen.screen;
    activeScreen.screen = this;
    m_registered = true;

    showMenuBar();
    PrepareDisplay();

    if (m_session.modules.has("call_ticklers_form")) {
        (void)m_session.modules.run(m_session, "call_ticklers_form",
                                    {Value("RUNNING"), Value(std::string(kFormName))});
    }
    if (m_edit->aemode == "EDIT") {
        // The form run just above may have moved `cust`, so the shown row is taken up again before
        // the rule writes to it. The display is prepared a second time because the rule can change
        // the purchase type and add a comment.
        const Value expires = m_edit->copy.get("cp_expires");
        if (expires.isDate() && !expires.date().isEmpty() &&
            expires.date() < m_session.clock().today() && standOnShown()) {
            applyPurchaseTypeExpiry(m_session, *table, *m_edit);
            PrepareDisplay();
        }
        popUpFlaggedComments();
    }
    if (memInteger(m_session, "cordernum") != 0) {
        openSearchOrder();
    }
    // Reset whether or not an order was opened, so the next customer screen doesn't open the same
    // order again.
    m_session.setMemvar("cordernum", Value(0));
    if (closed()) {
        return false;
    }
    applyLook();
    m_shaded = m_edit->aemode == "ADD" && m_shortEntry;
    (void)table->setOrder(sortTag(m_sortOrder));
    // Changing the order can leave the table on another row, so the shown one is taken up again.
    if (m_shownRecno > 0) {
        (void)standOnShown();
    }
    redraw();
    return true;
}

void CustomerScreen::end() {
    if (m_ended) {
        return;
    }
    // Set before the work is done, so a second call, for example from the destructor, returns at
    // once.
    m_ended = true;
    // Gives up the locks of four tables and not just of `cust`, since order and payment work
    // started here uses the others. An area that isn't open is passed over.
    for (std::string_view alias : kReleasedTables) {
        if (Table* table = m_session.area(alias)) {
            table->unlockAll();
        }
    }
    m_session.closeArea("ccmtstmp");
    if (m_registered) {
        auto& activeScreen = m_session.part<screen_detail::ActiveCustomerScreen>();
        // Another screen may have taken the slot in the meantime. Only the screen that still holds
        // it puts the previous one back.
        if (activeScreen.screen == this) {
            activeScreen.screen = m_previousActive;
        }
        m_registered = false;
    }
}

void CustomerScreen::command(const std::function<void()>& steps) {
    // A command run from within another (the details screen saving the customer) lets its
    // exception reach the outer command's guard, so nothing runs on after it.
    if (m_inCommand) {
        steps();
        return;
    }
    // The flag is cleared after guarded() returns, which relies on guarded() holding back an
    // exception from the steps. If one passed through, the flag would stay set and later commands
    // would run as if nested.
    m_inCommand = true;
    guarded(steps);
    m_inCommand = false;
}

void CustomerScreen::activated() {
    command([&] {
        // Setting the screen's own letter again puts back the session's sort order, the table's
        // order and the shown row, all of which another screen may have changed.
        setSortOrder(m_sortOrder);
        showMenuBar();
    });
}

void CustomerScreen::closeScreen() {
    if (Table* table = cust()) {
        screen_detail::releaseRecord(m_session, *table, m_shownRecno);
    }
    close();
}

void CustomerScreen::clearCallCard() {
    // The card number waiting in m_pendingCard is dropped together with the call's card values, so
    // a card given in an earlier call can't end up on this customer.
    m_session.setMemvar("vc_todaysccnum", Value(""), true);
    m_session.setMemvar("vc_todayscc_expnum", Value(""), true);
    m_session.setMemvar("vc_todayscc_cvv2num", Value(""), true);
    payments::forgetRememberedCard(m_session);
    m_pendingCard.reset();
}

void CustomerScreen::blankEntry(bool fromSearch) {
    *m_edit = blankCustomerEdit(m_session);
    platform::Record& copy = m_edit->copy;
    m_edit->aemode = "ADD";
    // Record number 0 stands for "no row": standOnShown then gives false and releaseRecord does
    // nothing. The customer number -1 marks the copy itself as not yet stored.
    m_shownRecno = 0;
    m_pendingCard.reset();
    copy.set("custnum", Value(-1));
    // What was typed in the search is carried over into the entry. The city form is called only
    // when the search gave neither a city nor a state.
    if (fromSearch) {
        copy.set("cardtype", Value("V"));
        const std::string phone = memText(m_session, "cphone");
        copy.set("phone", Value(platform::alltrim(phone).empty() ? std::string()
                                                                 : platform::padRight(phone, 20)));
        copy.set("lastname", Value(memText(m_session, "clastname")));
        copy.set("firstname", Value(memText(m_session, "cfirstname")));
        copy.set("zipcode", Value(memText(m_session, "czipcode")));
        copy.set("company", Value(memText(m_session, "ccompany")));
        copy.set("city", Value(memText(m_session, "gc_city")));
        copy.set("state", Value(memText(m_session, "gc_state")));
        copy.set("province", Value(memText(m_session, "gc_province")));
        if (platform::alltrim(copy.get("city").text()).empty() &&
            platform::alltrim(copy.get("state").text()).empty()) {
            Call_City_Select_Form(m_session, copy, "OTHER");
        }
    }
    copy.set("active", Value(true));
    copy.set("custtype", Value("P"));
    copy.set("sales_id", Value(m_session.login.lastid));
    copy.set("ok2email", Value(true));
    m_tmpcardtype = 0;
}

void CustomerScreen::popUpFlaggedComments() {
    Table* comments = core::openedTable(m_session, "custcmts", m_session.dataSet.datadir);
    if (comments == nullptr || !m_session.modules.has("cstnotes")) {
        return;
    }
    const int64_t custnum = platform::integerOf(m_edit->copy.get("custnum"));
    struct Flagged {
        int64_t number = 0;
        std::string text;
        bool expiry = false;
    };
    std::vector<Flagged> flagged;
    {
        // The rows go into a work table of their own and their texts are copied out. The table is
        // dropped at the end of this block, before any window opens, and the comment list in
        // `ccmtstmp` isn't touched.
        auto rows = platform::WorkTable::fromQuery(
            m_session.store().work(), m_session.store().registry().layout("ccmtstmp"),
            "SELECT " + commentColumns(*comments) + " FROM " +
                comments->database().qualified(comments->physicalName()) +
                " WHERE custnum = ? AND cstdisplay = ? ORDER BY _recno",
            {Value(custnum), Value(true)}, "cstflagged");
        for (rows->goTop(); !rows->eof(); rows->skip()) {
            const std::string title = platform::alltrim(rows->get("title").text());
            const Value entered = rows->get("entdate");
            std::string text =
                std::string(70, '_') + "\n" + "DATE ENTERED: " + entered.display() +
                "      SALES PERSON: " + platform::rtrim(rows->get("sales_id").text()) + "\n\n" +
                "TITLE: " + title + "\n" + rows->get("comments").text() + "\n\n\n";
            flagged.push_back({platform::integerOf(rows->get("custcmtnum")), std::move(text),
                               title.rfind("Subscription Expired", 0) == 0});
        }
    }
    std::string others;
    for (const Flagged& one : flagged) {
        // An expiry comment gets a window of its own, with its number passed along. The others are
        // joined into one text shown last, so two expiry comments and three plain ones make three
        // windows.
        if (one.expiry) {
            withCommentsText(one.text, {Value(one.number)});
        } else {
            others += one.text;
        }
    }
    if (!others.empty()) {
        withCommentsText(others, {});
    }
}

// Names the columns in schema order for both comment queries, so that popUpFlaggedComments and
// rebuildComments fill the same layout with the same columns.
std::string CustomerScreen::commentColumns(const Table& comments) {
    std::string columns;
    for (const platform::FieldDef& field : comments.schema().fields()) {
        columns += (columns.empty() ? "" : ", ") + field.column();
    }
    return columns;
}

void CustomerScreen::openSearchOrder() {
    if (!runOrderEntry("EDIT", memInteger(m_session, "cordernum"))) {
        return;
    }
    // Order entry may have moved the area, so the table is fetched and stood on the shown row
    // again. The totals are written before autoexit is looked at, so they are stored even when the
    // screen closes right away.
    if (Table* table = cust(); table != nullptr && standOnShown()) {
        shortCustTotals(m_session, *table, *m_edit);
    }
    if (memLogical(m_session, "autoexit")) {
        closeScreen();
    } else {
        PrepareDisplay();
    }
}

// --- display values ---------------------------------------------------------------------

void CustomerScreen::buildPaymentMethods() {
    m_amethods.clear();
    Table* methods = core::openedTable(m_session, "pmtmthds", m_session.dataSet.datadir);
    if (methods == nullptr) {
        return;
    }
    struct Row {
        std::string order;
        PaymentMethod method;
    };
    std::vector<Row> rows;
    const Table::Position here = methods->position();
    for (methods->goTop(); !methods->eof(); methods->skip()) {
        const std::string key = platform::rtrim(methods->get("methodkey").text());
        const std::string order = platform::rtrim(methods->get("displayord").text());
        // Methods with key "R" and those without a display order aren't offered. A customer who
        // has such a method keeps it, because UnPrepareDisplay writes no method when none is
        // selected.
        if (key == "R" || platform::alltrim(order).empty()) {
            continue;
        }
        rows.push_back({order,
                        {platform::rtrim(methods->get("pmtmethod").text()), key,
                         platform::rtrim(methods->get("mask").text())}});
    }
    methods->restore(here);
    // The display order is compared as text, and the stable sort leaves methods with equal orders
    // as the table has them. m_tmpcardtype counts rows of this list, so the list has to be built
    // before PrepareDisplay looks up the customer's method.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.order < b.order; });
    for (Row& row : rows) {
        m_amethods.push_back(std::move(row.method));
    }
}

void CustomerScreen::buildPurchaseTypes() {
    m_purchaseTypes.clear();
    Table* types =
        core::openedTable(m_session, "customer_purchase_types", m_session.dataSet.datadir);
    if (types == nullptr) {
        return;
    }
    const Table::Position here = types->position();
    for (types->goTop(); !types->eof(); types->skip()) {
        m_purchaseTypes.push_back({platform::integerOf(types->get("type_num")),
                                   platform::rtrim(types->get("purch_type").text())});
    }
    types->restore(here);
    // Sorted by number because PrepareDisplay falls back on the first entry, which is then the
    // lowest type.
    std::stable_sort(
        m_purchaseTypes.begin(), m_purchaseTypes.end(),
        [](const PurchaseType& a, const PurchaseType& b) { return a.typeNum < b.typeNum; });
}

void CustomerScreen::rebuildComments() {
    // The old lines and the old area go before the table is tested, so a failed opening leaves an
    // empty list and not the comments of the previous customer.
    m_commentLines.clear();
    m_session.closeArea("ccmtstmp");
    Table* comments = core::openedTable(m_session, "custcmts", m_session.dataSet.datadir);
    const int64_t custnum = platform::integerOf(m_edit->copy.get("custnum"));
    if (comments == nullptr) {
        return;
    }
    // Newest first: by date, then by time, then by record number where both are equal. The lines
    // below are taken in the same order, so a line's place in the list is also the row's place in
    // the area.
    Table& list = m_session.addArea(platform::WorkTable::fromQuery(
        m_session.store().work(), m_session.store().registry().layout("ccmtstmp"),
        "SELECT " + commentColumns(*comments) + " FROM " +
            comments->database().qualified(comments->physicalName()) +
            " WHERE custnum = ? ORDER BY entdate DESC, " + platform::sqlIdentifier("time") +
            " DESC, _recno DESC",
        {Value(custnum)}, "ccmtstmp"));
    for (list.goTop(); !list.eof(); list.skip()) {
        m_commentLines.push_back(
            {platform::integerOf(list.get("custcmtnum")),
             list.get("entdate").display() + "  " + platform::rtrim(list.get("title").text())});
    }
    list.goTop();
}

void CustomerScreen::PrepareDisplay() {
    const platform::Record& copy = m_edit->copy;
    const int64_t county = platform::integerOf(copy.get("countycode"));
    m_curcounty = county != 0 ? countyName(m_session, county).value_or(std::string()) : "";

    const std::string type = platform::rtrim(copy.get("custtype").text());
    if (type == "P") {
        m_curcusttype = "Prospect";
        m_custTypeNumber = 1;
    } else if (type == "O") {
        m_curcusttype = "Ordered";
        m_custTypeNumber = 2;
    } else if (type == "S") {
        m_curcusttype = "Ship To";
        m_custTypeNumber = 3;
    } else {
        m_curcusttype = "Unknown";
        m_custTypeNumber = 0;
    }

    const std::string cardtype = platform::rtrim(copy.get("cardtype").text());
    // Counted from 1, with 0 for no match: a cardtype equal to the key of the third method gives
    // 3. UnPrepareDisplay turns the number back into the key.
    m_tmpcardtype = 0;
    for (size_t i = 0; i < m_amethods.size() && !cardtype.empty(); ++i) {
        if (m_amethods[i].methodkey == cardtype) {
            m_tmpcardtype = static_cast<int>(i) + 1;
            break;
        }
    }

    buildPurchaseTypes();
    const int64_t typeNo = platform::integerOf(copy.get("cp_type_no"));
    m_currentPurchaseType = 0;
    m_purchaseTypeName.clear();
    bool typeFound = false;
    for (const PurchaseType& purchaseType : m_purchaseTypes) {
        if (purchaseType.typeNum == typeNo) {
            m_currentPurchaseType = purchaseType.typeNum;
            m_purchaseTypeName = purchaseType.purchType;
            typeFound = true;
            break;
        }
    }
    // A number not in the list, such as the 0 of a blank entry, shows the first type.
    // UnPrepareDisplay then puts that type into the copy, so the next save stores it.
    if (!typeFound && !m_purchaseTypes.empty()) {
        m_currentPurchaseType = m_purchaseTypes.front().typeNum;
        m_purchaseTypeName = m_purchaseTypes.front().purchType;
    }

    m_countrynm = countryName(copy.get("country").text()).value_or(std::string());
    rebuildComments();
    // Remembers the source key the customer came with. leaveSourceKey lets an expired key pass
    // when it equals this one, so a customer can be edited without having to replace an old key.
    m_session.setMemvar("vc_initial_source_key",
                        Value(platform::rtrim(copy.get("custadvert").text())));
    redraw();
}

void CustomerScreen::UnPrepareDisplay() {
    // Row 0 leaves `cardtype` as it was loaded, so a stored key that isn't among the offered
    // methods survives the save.
    if (m_tmpcardtype > 0 && m_tmpcardtype <= static_cast<int>(m_amethods.size())) {
        m_edit->copy.set("cardtype",
                         Value(m_amethods[static_cast<size_t>(m_tmpcardtype - 1)].methodkey));
    }
    // With an empty list the current type is 0, and writing it would wipe out the type stored for
    // the customer.
    if (!m_purchaseTypes.empty()) {
        m_edit->copy.set("cp_type_no", Value(m_currentPurchaseType));
    }
}

void CustomerScreen::setTmpcardtype(int row) {
    // A row outside the list counts as no choice, which keeps the index in UnPrepareDisplay within
    // bounds.
    m_tmpcardtype = row >= 0 && row <= static_cast<int>(m_amethods.size()) ? row : 0;
}

bool CustomerScreen::setPurchaseType(int64_t typeNum) {
    for (const PurchaseType& purchaseType : m_purchaseTypes) {
        if (purchaseType.typeNum == typeNum) {
            m_currentPurchaseType = typeNum;
            m_purchaseTypeName = purchaseType.purchType;
            return true;
        }
    }
    return false;
}

std::optional<std::string> CustomerScreen::countryName(std::string_view code) {
    const std::string wanted = platform::upper(platform::alltrim(code));
    // A blank code gives nullopt just as an unknown one does. leaveCountry tests for blank itself,
    // so that clearing the field isn't treated as an invalid country.
    if (wanted.empty()) {
        return std::nullopt;
    }
    Table* country = core::openedTable(m_session, "country", m_session.dataSet.datadir);
    if (country == nullptr) {
        return std::nullopt;
    }
    const std::string order = country->order();
    const Table::Position here = country->position();
    std::optional<std::string> name;
    if (country->setOrder("countrycd") && country->seek(Value(wanted), platform::SeekMode::Exact)) {
        name = platform::rtrim(country->get("countrynm").text());
    }
    (void)country->setOrder(order);
    country->restore(here);
    return name;
}

std::string CustomerScreen::totalCustomersText() const {
    return withThousands(m_totalCustomers);
}

std::string CustomerScreen::grossText() const {
    return platform::decimalOf(m_edit->copy.get("gross")).toString(2);
}

std::string CustomerScreen::lastOrderedText() const {
    const Value date = m_edit->copy.get("lastodate");
    return date.isDate() && !date.date().isEmpty() ? date.date().toMdy() : std::string();
}

std::string CustomerScreen::lastSourceText() const {
    return platform::rtrim(m_edit->copy.get("last_ad").text());
}

std::string CustomerScreen::ordersText() const {
    return std::to_string(platform::integerOf(m_edit->copy.get("ord_freq")));
}

std::string CustomerScreen::avgOrderText() const {
    return platform::decimalOf(m_edit->copy.get("avgtotal")).toString(2);
}

bool CustomerScreen::doNotPhoneVisible() const {
    return platform::logicalOf(m_edit->copy.get("donotphone"));
}

bool CustomerScreen::orderHistoryEnabled() const {
    return platform::rtrim(m_edit->copy.get("custtype").text()) == "O" ||
           platform::integerOf(m_edit->copy.get("ord_freq")) != 0;
}

bool CustomerScreen::lookAndFeelVisible() const {
    return m_session.isSupportLogin() && m_session.login.debugmode;
}

bool CustomerScreen::shaded(std::string_view field) const {
    return m_shaded && isOneOf(field, kShortEntryFields);
}

void CustomerScreen::applyLook() {
    m_look = shell::readEntryFieldLook(m_session);
}

// --- fields -----------------------------------------------------------------------------

Value CustomerScreen::value(std::string_view field) const {
    // Reads as empty whatever the copy holds, since a typed security code goes to the call's
    // secret value and never to the copy.
    if (platform::lower(field) == "cvv2") {
        return Value("");
    }
    return m_edit->copy.get(field);
}

std::string CustomerScreen::text(std::string_view field) const {
    const Value v = value(field);
    if (platform::lower(field) == "custnum") {
        return platform::padLeft(std::to_string(platform::integerOf(v)), 10);
    }
    if (v.isText()) {
        return platform::rtrim(v.text());
    }
    if (v.isLogical()) {
        return v.logical() ? "T" : "F";
    }
    if (v.isDate()) {
        return v.date().isEmpty() ? std::string() : v.date().toMdy();
    }
    return v.display();
}

bool CustomerScreen::setValue(std::string_view name, const Value& typed) {
    const std::string field = platform::lower(name);
    // The customer number can't be typed: it comes from GetCustNum or from the stored row.
    if (field == "custnum" || !m_edit->copy.has(field)) {
        return false;
    }
    if (field == "cvv2") {
        // A security code typed during the call is kept only as the call's secret value.
        m_session.setMemvar("vc_todayscc_cvv2num",
                            Value(typed.isText() ? platform::alltrim(typed.text()) : ""), true);
        return true;
    }
    if (field == "cardnum") {
        const std::string clear = typed.isText() ? platform::alltrim(typed.text()) : "";
        // An empty card is a request to remove the stored one. The pending card is then set but
        // holds empty text, which differs from no pending card at all, and saveSteps passes the
        // empty text on.
        if (clear.empty()) {
            m_pendingCard = platform::Secret(std::string());
            m_edit->copy.set("cardnum", Value(""));
            return true;
        }
        // The copy gets only the masked form, and the clear number waits in m_pendingCard until
        // saveSteps has stored the row. Text that can't be masked is refused and the earlier card
        // stays.
        const std::string masked = platform::maskCardNumber(clear);
        if (masked.empty()) {
            return false;
        }
        m_pendingCard = platform::Secret(clear);
        m_edit->copy.set("cardnum", Value(masked));
        return true;
    }
    if (isOneOf(field, kPhoneFields)) {
        if (!typed.isText()) {
            return false;
        }
        const std::optional<std::string> phone = maskedPhone(typed.text());
        if (!phone) {
            return false;
        }
        m_edit->copy.set(field, Value(*phone));
        return true;
    }
    const platform::FieldDef* def = m_edit->copy.schema().field(field);
    if (def == nullptr) {
        return false;
    }
    Value v = typed;
    // Only type C is trimmed at both ends; text of another type, such as a memo, keeps its blanks.
    // For a date or a number, empty text becomes the blank value of that kind, so a field can be
    // cleared by emptying it.
    if (v.isText() && def->type == 'C') {
        std::string text = platform::alltrim(v.text());
        if (isOneOf(field, kUpperFields)) {
            text = platform::upper(text);
        }
        v = Value(text);
    } else if (v.isText() && def->kind() != platform::ValueKind::Text &&
               platform::alltrim(v.text()).empty()) {
        v = Value::blank(def->kind());
    }
    // A value that the field can't take makes set() throw. That is turned into a refusal here, so
    // a typing slip doesn't reach the guard of a command.
    try {
        m_edit->copy.set(field, v);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

std::string CustomerScreen::takeFocusRequest() {
    // The request is emptied as it is read, so it moves the focus once and not again at the next
    // call.
    return std::exchange(m_focus, std::string());
}

void CustomerScreen::applyCase(std::string_view field) {
    if (platform::logicalOf(m_edit->copy.get("no_case"))) {
        return;
    }
    m_edit->copy.set(field, Value(order_entry::Change_Case(
                                m_session, platform::rtrim(m_edit->copy.get(field).text()))));
}

bool CustomerScreen::leaveField(std::string_view name, LeaveKey key) {
    const std::string field = platform::lower(name);
    bool accepted = true;
    command([&] {
        // Province is left out although it is in the list, because leaveProvince converts it
        // itself before taking the state from it.
        if (isOneOf(field, kCaseFields) && field != "province") {
            applyCase(field);
        }
        if (field == "company" && !platform::alltrim(m_edit->copy.get("company").text()).empty()) {
            m_edit->copy.set("business", Value(true));
            redraw();
        } else if (field == "zipcode") {
            accepted = leaveZipcode();
        } else if (field == "country") {
            accepted = leaveCountry();
        } else if (field == "countycode") {
            accepted = leaveCounty();
        } else if (field == "province") {
            accepted = leaveProvince();
        } else if (field == "email") {
            accepted = leaveEmail();
        } else if (field == "custadvert") {
            accepted = leaveSourceKey(key);
        }
        // Comes last and only after an accepted field, since the jump would replace the focus
        // request that sends the user back to a refused one. The duplicate check at the zip code
        // can also have closed the screen.
        if (accepted && !closed()) {
            shortEntryJump(field, key);
        }
    });
    return accepted;
}

bool CustomerScreen::leaveZipcode() {
    platform::Record& copy = m_edit->copy;
    // The duplicate check runs first, because cancelling or switching makes the filling in below
    // pointless. Both return true, as the field itself was accepted; if the switch fails, the
    // entry goes on with the city and the county.
    if (m_edit->aemode == "ADD") {
        const DuplicateOutcome outcome = checkDuplicatesOnEntry(
            m_session, platform::rtrim(copy.get("lastname").text()),
            platform::rtrim(copy.get("zipcode").text()), platform::integerOf(copy.get("custnum")));
        if (outcome.answer == DuplicateAnswer::CancelEntry) {
            close();
            return true;
        }
        if (outcome.answer == DuplicateAnswer::Switch && switchToDuplicate(outcome.custnum)) {
            return true;
        }
    }
    if (platform::alltrim(copy.get("city").text()).empty()) {
        Call_City_Select_Form(m_session, copy, "ZIPCODE_FIELD");
        redraw();
    }
    const std::string zipcode = platform::rtrim(copy.get("zipcode").text());
    // The county is looked up only when none is set, so a county chosen by hand isn't replaced
    // when the zip code is left again.
    if (platform::integerOf(copy.get("countycode")) == 0 && !zipcode.empty()) {
        const int64_t county = countyOfZip(m_session, zipcode);
        if (county != 0) {
            copy.set("countycode", Value(county));
            m_curcounty = countyName(m_session, county).value_or(std::string());
        }
    }
    // A blank in fourth place is taken for the Canadian form: "A1B 2C3" sets the country to CAN,
    // while "12345" doesn't. The length is tested first so that the index exists, and a country
    // already entered stays.
    if (platform::alltrim(copy.get("country").text()).empty() && zipcode.size() > 3 &&
        zipcode[3] == ' ') {
        copy.set("country", Value("CAN"));
        m_countrynm = countryName("CAN").value_or(std::string());
    }
    redraw();
    return true;
}

bool CustomerScreen::switchToDuplicate(int64_t custnum) {
    Table* table = cust();
    if (table == nullptr) {
        return false;
    }
    const Table::Position here = table->position();
    const std::string order = table->order();
    int64_t recno = 0;
    if (table->setOrder("custnum") && table->seek(Value(custnum), platform::SeekMode::Exact)) {
        recno = table->recno();
    }
    (void)table->setOrder(order);
    if (recno == 0 || !table->go(recno) || !core::Locked(m_session, *table, 1)) {
        // In use elsewhere (or gone): the entry goes on as it was.
        m_session.ui().message(std::string(kInUseText1) + "\n" + std::string(kInUseText2) +
                               std::to_string(custnum));
        table->restore(here);
        return false;
    }
    // This is called from a new entry, which holds no row, so there is no earlier lock to give up
    // as there is in moveTo. showRow replaces what was typed with the stored customer and changes
    // the mode to EDIT.
    m_shownRecno = recno;
    showRow();
    return true;
}

bool CustomerScreen::leaveCountry() {
    platform::Record& copy = m_edit->copy;
    const std::string code = platform::upper(platform::alltrim(copy.get("country").text()));
    copy.set("country", Value(code));
    if (code.empty()) {
        m_countrynm.clear();
        return true;
    }
    if (std::optional<std::string> name = countryName(code)) {
        m_countrynm = *name;
        return true;
    }
    m_session.ui().message(std::string(kInvalidCountryText));
    m_countrynm.clear();
    setFocus("country");
    return false;
}

bool CustomerScreen::leaveCounty() {
    const int64_t code = platform::integerOf(m_edit->copy.get("countycode"));
    if (code == 0) {
        m_curcounty.clear();
        return true;
    }
    // The check may hand back another code than the one typed, so both the code and the name are
    // taken from its result.
    const CountyValue checked = checkCountyCode(m_session, code);
    m_edit->copy.set("countycode", Value(checked.countycode));
    m_curcounty = checked.county;
    return true;
}

bool CustomerScreen::leaveProvince() {
    platform::Record& copy = m_edit->copy;
    if (platform::alltrim(copy.get("province").text()).empty()) {
        return true;
    }
    applyCase("province");
    const std::string province = platform::alltrim(copy.get("province").text());
    // The state is the first two letters in upper case, so "Ontario" gives "ON". A state already
    // entered is replaced only when the user agrees.
    const std::string state = platform::upper(province.substr(0, 2));
    if (!platform::alltrim(copy.get("state").text()).empty()) {
        if (m_session.ui().yesno(std::string(kOverwriteStateText))) {
            copy.set("state", Value(state));
        }
    } else {
        copy.set("state", Value(state));
    }
    redraw();
    return true;
}

bool CustomerScreen::leaveEmail() {
    const std::string email = platform::alltrim(m_edit->copy.get("email").text());
    if (email.empty()) {
        return true;
    }
    const bool dot = email.find('.') != std::string::npos;
    const bool at = email.find('@') != std::string::npos;
    // Both tests run before the result is decided, so an address with neither character shows both
    // messages. One missing character is enough to keep the user in the field.
    if (!dot) {
        m_session.ui().message(std::string(kMissingDotText));
    }
    if (!at) {
        m_session.ui().message(std::string(kMissingAtText));
    }
    if (dot && at) {
        return true;
    }
    setFocus("email");
    return false;
}

bool CustomerScreen::leaveSourceKey(LeaveKey key) {
    platform::Record& copy = m_edit->copy;
    const std::string typed = platform::rtrim(copy.get("custadvert").text());
    if (platform::alltrim(typed).empty()) {
        // An empty key isn't refused here; Enter and Tab only lead to the lookup button. It is
        // SaveRec that turns away a new customer without a source key.
        if (key == LeaveKey::Enter || key == LeaveKey::Tab) {
            setFocus(std::string(kSourceKeyButton));
        }
        return true;
    }
    Table* adverts = core::openedTable(m_session, "adverts", m_session.dataSet.datadir);
    bool found = false;
    platform::Date start;
    platform::Date stop;
    if (adverts != nullptr) {
        const std::string order = adverts->order();
        const Table::Position here = adverts->position();
        // The dates are copied out while the table stands on the key's row, because the order and
        // position are put back directly afterwards.
        if (adverts->setOrder("advert") && adverts->seek(Value(typed), platform::SeekMode::Exact)) {
            found = true;
            start = adverts->get("start_date").date();
            stop = adverts->get("stop_date").date();
        }
        (void)adverts->setOrder(order);
        adverts->restore(here);
    }
    if (!found) {
        if (m_session.login.g_is_supervisor || config::rowLogical(m_session, "cfg", "add_adv_ok")) {
            // The add screen works on memory copies of its own; the entry is put back as it
            // was whatever the screen leaves behind.
            const platform::Record kept = copy;
            (void)m_session.modules.run(m_session, "advae",
                                        {Value("POPULATE_ADVERT_AND_ADD"), Value(typed)});
            copy = kept;
            return true;
        }
        m_session.ui().message(std::string(kSourceKeyNotFoundText));
        setFocus("custadvert");
        return false;
    }
    const platform::Date today = m_session.clock().today();
    // Both end days still count: with 1 March as start and 31 March as stop, the key is accepted
    // on 31 March and expired on 1 April. An empty stop date means the key doesn't expire.
    const bool expired = !stop.isEmpty() && (today < start || today > stop);
    if (expired && typed != platform::rtrim(memText(m_session, "vc_initial_source_key"))) {
        m_session.ui().message(std::string(kSourceKeyExpiredText));
        copy.set("custadvert", Value(""));
        setFocus("custadvert");
        return false;
    }
    return true;
}

void CustomerScreen::shortEntryJump(std::string_view field, LeaveKey key) {
    if (m_edit->aemode != "ADD" || !m_shortEntry || key == LeaveKey::Other) {
        return;
    }
    const bool client53 = m_session.startup.versioncode == 53;
    const bool enter = key == LeaveKey::Enter;
    const bool tab = key == LeaveKey::Tab;
    // Together these jumps lead through the short entry: lastname to addr, state to phone, then
    // email, salutation and custadvert. Enter works at each step, while Tab jumps from state and,
    // for client53 alone, from lastname and phone.
    if (field == "lastname" && (enter || (tab && client53))) {
        setFocus("addr");
    } else if (field == "state" && (enter || tab)) {
        setFocus("phone");
    } else if (field == "phone" && (enter || (tab && client53))) {
        setFocus("email");
    } else if (field == "email" && enter) {
        setFocus("salutation");
    } else if (field == "salutation" && enter) {
        setFocus("custadvert");
    }
}

// --- field buttons ----------------------------------------------------------------------

void CustomerScreen::lookupCountry() {
    command([&] {
        // The lookup hands its choice back in this memvar. It is emptied first, so that a value
        // left by an earlier lookup isn't taken for a choice when the user picks nothing.
        m_session.setMemvar("itemvalue", Value(""));
        if (!m_session.modules.run(m_session, "ctrylkup")) {
            return;
        }
        const std::string chosen = platform::alltrim(memText(m_session, "itemvalue"));
        if (!chosen.empty()) {
            m_edit->copy.set("country", Value(platform::upper(chosen)));
            m_countrynm = countryName(chosen).value_or(std::string());
        }
        setFocus("country");
        redraw();
    });
}

void CustomerScreen::chooseCounty() {
    command([&] {
        const platform::Record& copy = m_edit->copy;
        // The customers:: prefix is needed, because this member function hides the free function
        // of the same name.
        const std::optional<int64_t> chosen =
            customers::chooseCounty(m_session, platform::rtrim(copy.get("state").text()),
                                    platform::integerOf(copy.get("countycode")),
                                    platform::rtrim(copy.get("zipcode").text()));
        if (chosen) {
            // Running the leave step gives a chosen code the same check as a typed one and fills
            // in the county name.
            m_edit->copy.set("countycode", Value(*chosen));
            (void)leaveCounty();
            redraw();
        }
    });
}

void CustomerScreen::citySelect() {
    command([&] {
        Call_City_Select_Form(m_session, m_edit->copy, "BUTTON");
        redraw();
    });
}

void CustomerScreen::sourceKeyLookup() {
    command([&] {
        m_session.setMemvar("itemvalue", Value(""));
        if (!m_session.modules.run(m_session, "advtlkup")) {
            return;
        }
        const std::string chosen = platform::alltrim(memText(m_session, "itemvalue"));
        if (!chosen.empty()) {
            m_edit->copy.set("custadvert", Value(platform::upper(chosen)));
        }
        // The chosen key isn't checked here. The focus returns to the field, and leaveSourceKey
        // looks at its dates when the field is left.
        setFocus("custadvert");
        redraw();
    });
}

// --- saving, leaving and moving ---------------------------------------------------------

int CustomerScreen::saveSteps() {
    Table* table = cust();
    if (table == nullptr) {
        return -1;
    }
    UnPrepareDisplay();
    // A new entry has no row to stand on, so only EDIT asks for one. If the shown row can't be
    // reached, nothing is saved.
    if (m_edit->aemode == "EDIT" && !standOnShown()) {
        return -1;
    }
    if (SaveRec(m_session, *table, *m_edit) != 0) {
        setFocus(m_edit->focus);
        return -1;
    }
    m_shownRecno = table->recno();
    // The card is stored after SaveRec because a new customer has no row before it. SaveRec saw
    // only the mask, which it doesn't take for a number. The card columns then go into both
    // records, so they don't count as changes later.
    if (m_pendingCard) {
        if (storeCustomerCard(m_session, *table, m_pendingCard->reveal())) {
            m_edit->copy.set("cardnum", table->get("cardnum"));
            m_edit->loaded = m_edit->copy;
            for (std::string_view field :
                 {"cardnum_enc", "cardnum_hmac", "cardnum_first6", "cardnum_last4"}) {
                m_edit->copy.set(field, table->get(field));
                m_edit->loaded.set(field, table->get(field));
            }
        }
        m_pendingCard.reset();
    }
    redraw();
    return 0;
}

int CustomerScreen::save() {
    int result = -1;
    command([&] { result = saveSteps(); });
    return result;
}

bool CustomerScreen::saveAndExit() {
    command([&] {
        if (saveSteps() == 0) {
            closeScreen();
        }
    });
    return closed();
}

bool CustomerScreen::exitScreen() {
    command([&] {
        UnPrepareDisplay();
        // A new entry counts as changed whatever was typed, so leaving it asks the user first. For
        // a stored customer the row is read again before the comparison, and a waiting card counts
        // as a change too, even if its mask looks like the old one.
        bool changed = m_edit->aemode != "EDIT";
        if (!changed) {
            Table* table = cust();
            if (table != nullptr && standOnShown()) {
                table->refresh();
                changed = core::DirtyData(m_session, table->alias(), m_edit->copy) ||
                          (m_pendingCard.has_value());
            }
        }
        if (!changed || m_session.ui().yesno(std::string(kCancelChangesText))) {
            closeScreen();
        }
    });
    return closed();
}

bool CustomerScreen::moveTo(Move move) {
    bool moved = false;
    command([&] {
        // A move saves first, so a refused save keeps the screen where it is, and a new entry
        // becomes a stored customer before the move.
        if (saveSteps() != 0) {
            return;
        }
        Table* table = cust();
        if (table == nullptr) {
            return;
        }
        (void)table->setOrder(sortTag(m_sortOrder));
        (void)standOnShown();
        // Tells that the step ran past the first or last row, after which the table is put back on
        // that row. Next on the last row thus gives the shown row as target, no lock changes
        // hands, and the forward menu entries go off.
        bool beyond = false;
        switch (move) {
            case Move::First:
                table->goTop();
                break;
            case Move::Last:
                table->goBottom();
                break;
            case Move::Previous:
                table->skip(-1);
                if (table->bof()) {
                    beyond = true;
                    table->goTop();
                }
                break;
            case Move::Next:
                table->skip(1);
                if (table->eof()) {
                    beyond = true;
                    table->goBottom();
                }
                break;
        }
        // Still at the end after the step means the table has no row to offer in this order, so
        // all four menu entries go off and the screen stays on its row.
        if (table->eof()) {
            m_recordMenu = {false, false, false, false};
            (void)standOnShown();
            return;
        }
        const int64_t target = table->recno();
        if (target != m_shownRecno) {
            // The new row is locked before the shown one is let go: a refusal leaves the
            // screen on its row, still held.
            if (!core::LockRec(m_session, *table)) {
                (void)standOnShown();
                return;
            }
            if (Table* same = cust()) {
                screen_detail::releaseRecord(m_session, *same, m_shownRecno);
            }
            (void)table->go(target);
            m_shownRecno = target;
        }
        showRow();
        moved = true;
        // The first two entries are for moving back, the last two for moving forward. Reaching the
        // last row with Next leaves all four on; only a further Next, which runs past the end,
        // switches the forward ones off.
        switch (move) {
            case Move::First:
                m_recordMenu = {false, false, true, true};
                break;
            case Move::Last:
                m_recordMenu = {true, true, false, false};
                break;
            case Move::Previous:
                m_recordMenu = {!beyond, !beyond, true, true};
                break;
            case Move::Next:
                m_recordMenu = {true, true, !beyond, !beyond};
                break;
        }
    });
    return moved;
}

bool CustomerScreen::firstRec() {
    return moveTo(Move::First);
}

bool CustomerScreen::prevRec() {
    return moveTo(Move::Previous);
}

bool CustomerScreen::nextRec() {
    return moveTo(Move::Next);
}

bool CustomerScreen::lastRec() {
    return moveTo(Move::Last);
}

void CustomerScreen::showRow() {
    Table* table = cust();
    if (table == nullptr || table->eof()) {
        return;
    }
    // Replaces the whole copy and drops a waiting card, so unsaved input is lost; moveTo saves
    // before it calls this. No lock is taken here, so callers that change rows have to hold the
    // new one already.
    m_shownRecno = table->recno();
    loadCustomerEdit(*table, *m_edit);
    m_edit->aemode = "EDIT";
    m_pendingCard.reset();
    PrepareDisplay();
}

void CustomerScreen::setSortOrder(char order) {
    m_sortOrder = sortLetter(order);
    m_session.setMemvar("msortorder", Value(std::string(1, m_sortOrder)));
    if (Table* table = cust()) {
        (void)table->setOrder(sortTag(m_sortOrder));
        (void)standOnShown();
    }
}

// --- for the details screen -------------------------------------------------------------

bool CustomerScreen::showCustomer(int64_t custnum) {
    Table* table = cust();
    if (table == nullptr) {
        return false;
    }
    (void)standOnShown();
    const Table::Position here = table->position();
    const std::string order = table->order();
    int64_t target = 0;
    // Only the record number is taken from the seek. The order is put back first and the table
    // goes to the target afterwards, so the user's sort order survives the search.
    if (table->setOrder("custnum") && table->seek(Value(custnum), platform::SeekMode::Exact)) {
        target = table->recno();
    }
    (void)table->setOrder(order);
    if (target == 0) {
        table->restore(here);
        m_session.ui().message("Customer # " + std::to_string(custnum) + " is no longer on file.");
        return false;
    }
    if (target != m_shownRecno) {
        // As a move: the new row is held before the shown one is let go.
        (void)table->go(target);
        if (!core::LockRec(m_session, *table)) {
            // After a refused lock the table returns to the shown row. A screen without one, as in
            // a new entry, gets the position from before the search.
            if (!standOnShown()) {
                table->restore(here);
            }
            return false;
        }
        if (m_shownRecno > 0) {
            screen_detail::releaseRecord(m_session, *table, m_shownRecno);
        }
        (void)table->go(target);
    }
    // Read again now that the row is held, so the screen loads the values as they stand under its
    // own lock and not those from before it.
    table->refresh();
    showRow();
    redraw();
    return true;
}

void CustomerScreen::rereadShown() {
    Table* table = cust();
    if (table == nullptr || !standOnShown()) {
        return;
    }
    // Takes the whole row, so unsaved input in the copy is replaced. rereadField is the one to use
    // when the rest of the entry has to stay.
    table->refresh();
    showRow();
    redraw();
}

void CustomerScreen::rereadField(std::string_view field) {
    Table* table = cust();
    if (table == nullptr || !standOnShown() || !m_edit->copy.has(field)) {
        return;
    }
    table->refresh();
    // Set in both records, so the new value doesn't count as a change by the user, while the other
    // fields keep what was typed.
    m_edit->copy.set(field, table->get(field));
    m_edit->loaded.set(field, table->get(field));
    redraw();
}

void CustomerScreen::endForNewCall() {
    // Unlike exitScreen, this doesn't ask about unsaved changes; they are dropped with the screen.
    closeScreen();
}

// --- the module ---------------------------------------------------------------------------

void runCustomerScreen(core::Session& session, const std::string& mode) {
    CustomerScreen screen(session, mode);
    if (screen.open()) {
        try {
            session.screens().show(screen);
        } catch (...) {
            // The locks and the registration are given up before the exception moves on, so a
            // caller that handles it finds the previous screen active again.
            screen.end();
            throw;
        }
    }
    // Runs even when open() refused, since the opening may have taken locks before it stopped. An
    // exception held back by a command is raised only after this, when the locks are gone.
    screen.end();
    screen.rethrowPending();
}

void registerCustomerScreen(core::Modules& modules) {
    modules.add("customer", [](core::Session& session, const std::vector<Value>& arguments) {
        // Run without an argument, or with one that isn't text, the module opens a new entry.
        const std::string mode =
            !arguments.empty() && arguments.front().isText() ? arguments.front().text() : "ADD";
        runCustomerScreen(session, mode);
    });
}

}  // namespace quorvane::customers
