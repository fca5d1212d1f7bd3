/*
 * Takes payments and debits on a customer's account and lists what was posted. The entry screen
 * collects everything in one AccountEntry: the setters and leave handlers fill and check it,
 * postTransaction numbers it, charges the card if asked, writes it in a database transaction, and
 * then starts a fresh entry. The grid screen opens the entry screen and afterwards reads the
 * balance and rows again. Its report goes through the `report` work cursor, which is closed again
 * once the run is over.
 */
#include "receivables/account_transactions.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "core/account_postings.h"
#include "core/field_input.h"
#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "core/work_selections.h"
#include "customers/customer_card.h"
#include "payments/card_helpers.h"
#include "payments/payment_values.h"
#include "platform/crypto/card_vault.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "receivables/account_card_charge.h"

namespace quorvane::receivables {

namespace {

using core::Session;
using platform::Date;
using platform::Decimal;
using platform::Table;
using platform::Value;

std::string trimmed(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

// Compares without regard to case. The casts to unsigned char are needed because toupper is
// undefined for negative char values.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

/// The customer's row as stored; an empty record of `cust` when there is none.
platform::Record customerRow(Session& session, int64_t custnum) {
    // The blank record also covers the case where the table cannot be opened, so callers can read
    // fields without a check but must expect them to be empty.
    core::ApartTable cust = core::dataSetApart(session, "cust", "_account", "custnum");
    if (cust && cust->seek(Value(custnum), platform::SeekMode::Exact)) {
        return cust->record();
    }
    return platform::Record(session.store().registry().get("cust"));
}

/// An amount the mask 99999999.99 takes: a sign, up to eight digits, up to two decimals.
std::optional<Decimal> maskedAmount(std::string_view typed) {
    // "-12.5" counts two whole digits and one decimal and is accepted; "1.234" and "123456789" are
    // refused. Empty input means zero.
    std::string text = platform::alltrim(typed);
    if (text.empty()) {
        return Decimal(0);
    }
    // Only a leading minus is skipped for counting; the sign stays in `text` and so takes part in
    // the parse at the end. A plus sign is refused as a non-digit.
    size_t at = text[0] == '-' ? 1 : 0;
    size_t whole = 0;
    size_t decimals = 0;
    bool point = false;
    for (size_t i = at; i < text.size(); ++i) {
        // Only the first point matches here. A second one falls through to the digit test and is
        // refused.
        if (text[i] == '.' && !point) {
            point = true;
        } else if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            return std::nullopt;
        } else if (point) {
            ++decimals;
        } else {
            ++whole;
        }
    }
    // The last condition refuses "-", "." and "-.", which hold no digit at all.
    if (whole > 8 || decimals > 2 || whole + decimals == 0) {
        return std::nullopt;
    }
    return Decimal::parse(text);
}

}  // namespace

// --- the posting screen ------------------------------------------------------------------------

AccountEntryScreen::AccountEntryScreen(Session& session, int64_t custnum,
                                       std::vector<payments::PaymentMethod> methods,
                                       std::vector<payments::PaymentMethod> cardTypes)
    : m_session(session),
      m_methods(std::move(methods)),
      m_cardTypes(std::move(cardTypes)),
      m_lists(payments::loadPaymentMethods(session)) {
    // Must be set before freshEntry(), which carries the customer number over from the old entry.
    m_entry.custnum = custnum;
    freshEntry();
}

// Resets the whole entry except the customer number, so transaction number, card data and approval
// of the previous posting cannot leak into the next one. Runs at the start, after a successful
// posting and after a cancelled one.
void AccountEntryScreen::freshEntry() {
    const int64_t custnum = m_entry.custnum;
    m_entry = AccountEntry{};
    m_entry.custnum = custnum;
    const platform::DateTime now = m_session.clock().now();
    m_entry.transdate = now.date();
    m_entry.transtime = now.timeText();
    m_entry.method = "Check";
    // The key is looked up in the methods given to the screen. If none is called "Check" in any
    // letter case, the key keeps its default; if several are, the last one wins.
    for (const payments::PaymentMethod& method : m_methods) {
        if (sameText(method.name, "Check")) {
            m_entry.methodKey = method.key;
        }
    }
    m_amountText = "0.00";
    m_cardMask.clear();
    m_postEnabled = false;
    m_cardFields = false;
    focusOn("txtTransdate");
}

// The counter grows even when the name stays the same, so two requests in a row for one field can
// be told apart.
void AccountEntryScreen::focusOn(std::string name) {
    m_focus = std::move(name);
    ++m_focusMoves;
}

std::string AccountEntryScreen::amountText() const {
    return m_amountText;
}

// A number taken from the customer's stored card is shown masked, one typed by the user is shown
// as typed. `cardFromDefault` makes the difference and must therefore change together with the
// number.
std::string AccountEntryScreen::cardNumberText() const {
    if (m_entry.cardNumber.empty()) {
        return {};
    }
    if (m_entry.cardFromDefault) {
        return platform::maskCardNumber(m_entry.cardNumber);
    }
    return m_entry.cardNumber;
}

void AccountEntryScreen::setTransdate(Date date) {
    m_entry.transdate = date;
}

// On refused input both the shown text and the amount keep their previous values. The text is
// stored as typed, not reformatted.
bool AccountEntryScreen::setAmountText(std::string_view typed) {
    const std::optional<Decimal> amount = maskedAmount(typed);
    if (!amount) {
        return false;
    }
    m_amountText = std::string(typed);
    m_entry.amount = *amount;
    return true;
}

// Posting is enabled only on leaving the field, not while typing. A negative amount also enables
// it, because posting uses the absolute value.
void AccountEntryScreen::leaveAmount() {
    m_postEnabled = m_entry.amount != Decimal(0);
}

// Selects by position in `m_methods`; a row outside the list changes nothing. A method other than
// card wipes the card data and approval, so a check payment is never stored with the card details
// of an earlier choice.
void AccountEntryScreen::chooseMethod(int row) {
    guarded([&] {
        if (row < 0 || row >= static_cast<int>(m_methods.size())) {
            return;
        }
        const payments::PaymentMethod& method = m_methods[static_cast<size_t>(row)];
        m_entry.method = method.name;
        m_entry.methodKey = method.key;
        if (method.key != payments::kCardMethodKey) {
            m_cardFields = false;
            m_entry.cardType.clear();
            m_entry.cardNumber.clear();
            m_entry.cardFromDefault = false;
            m_entry.expires.clear();
            m_entry.approval.clear();
            m_cardMask.clear();
            return;
        }
        const platform::Record customer = customerRow(m_session, m_entry.custnum);
        if (std::optional<platform::Secret> card =
                customers::customerCardNumber(m_session, customer)) {
            // The question is asked only when the customer has a stored card number. Declining it
            // still opens the card fields, for a number to be typed.
            if (!card->empty() && m_session.ui().yesno(std::string(kDefaultCardQuestion), true)) {
                m_entry.cardType = m_lists.cardTypeName(trimmed(customer.get("cardtype")));
                m_cardMask = m_lists.maskOf(m_entry.cardType);
                // Reduced to digits, while the flag on the next line makes cardNumberText() mask
                // it on the screen.
                m_entry.cardNumber = core::digitsOf(card->reveal());
                m_entry.cardFromDefault = true;
                m_entry.expires = trimmed(customer.get("exp"));
            }
        }
        m_cardFields = true;
    });
}

// Returns true only when the focus may leave the field. `left` starts as false, so each early
// return inside the guarded block reports that the user stays.
bool AccountEntryScreen::chooseCardType(std::string_view name) {
    bool left = false;
    guarded([&] {
        switch (payments::chooseCardTypeFor(m_session, name, m_entry.cardNumber)) {
            case payments::CardTypeChoice::Refused:
                focusOn("cboCardType");
                return;
            // The chosen type is kept and the number given up, so the default-card flag must go
            // with it.
            case payments::CardTypeChoice::NumberCleared:
                m_entry.cardNumber.clear();
                m_entry.cardFromDefault = false;
                m_entry.cardType = std::string(name);
                break;
            // The opposite case: the number is kept, and the type is derived from it again in
            // place of the one just chosen.
            case payments::CardTypeChoice::TypeRestored:
                m_entry.cardType = payments::CCTypeByNum(m_entry.cardNumber);
                m_cardMask = m_lists.maskOf(m_entry.cardType);
                focusOn("cboCardType");
                return;
            case payments::CardTypeChoice::Taken:
                m_entry.cardType = std::string(name);
                break;
        }
        m_cardMask = m_lists.maskOf(m_entry.cardType);
        left = true;
    });
    return left;
}

// A typed number is no longer the stored default, so from here on it is shown unmasked.
void AccountEntryScreen::setCardNumber(std::string_view typed) {
    m_entry.cardNumber = std::string(typed);
    m_entry.cardFromDefault = false;
}

// Number and type are written back even when the check refuses them, so the screen shows what was
// checked. The mask changes only on acceptance.
bool AccountEntryScreen::leaveCardNumber() {
    bool left = false;
    guarded([&] {
        const payments::CardNumberCheck check =
            payments::checkCardNumber(m_session, m_entry.cardNumber, m_lists);
        m_entry.cardNumber = check.cardnum;
        m_entry.cardType = check.cardType;
        if (!check.accepted) {
            focusOn("txtCardnum");
            return;
        }
        m_cardMask = check.mask;
        left = true;
    });
    return left;
}

void AccountEntryScreen::setExpires(std::string_view typed) {
    m_entry.expires = std::string(typed);
}

// The check's own marker for an empty expiry is stored as an empty string, so the later test for a
// missing expiry and the posted field see plain emptiness.
bool AccountEntryScreen::leaveExpires() {
    bool left = false;
    guarded([&] {
        const std::optional<std::string> expiry = payments::checkExpiry(m_session, m_entry.expires);
        if (!expiry) {
            focusOn("txtExpires");
            return;
        }
        m_entry.expires = *expiry == payments::kEmptyExpiry ? std::string() : *expiry;
        left = true;
    });
    return left;
}

// Runs in a fixed order: number the entry, charge the card, write the posting, clear the station's
// note. Returns true only when the posting was committed. Failures end in a fresh entry, except a
// missing card number or expiry, which keeps what was typed so that it can be completed.
bool AccountEntryScreen::postTransaction(bool credit) {
    platform::Ui& ui = m_session.ui();
    bool posted = false;
    // Shared end of the failed paths. It discards the entry, so nothing may read `m_entry` for a
    // message afterwards.
    const auto cancelled = [&] {
        ui.messblue(std::string(kEntryCancelledText));
        freshEntry();
    };
    // Taken before the charge because the card request refers to this number. A new one is fetched
    // on each call, so an attempt broken off for a missing expiry gets another number the next
    // time.
    m_entry.transnum = core::GetRecNo(m_session, "payment_on_account", "transnum");
    if (m_entry.transnum == -1) {
        ui.message(std::string(kNoTransnumText));
        cancelled();
        return false;
    }
    std::string station;
    // Only a credit paid by card is offered for charging. Answering no goes straight on to the
    // posting, which then records the card payment without an exchange, and `station` stays empty.
    if (credit && m_entry.methodKey == payments::kCardMethodKey &&
        ui.yesno(std::string(kProcessWithIcvQuestion), true)) {
        if (platform::alltrim(m_entry.cardNumber).empty()) {
            ui.message(std::string(kNeedCardNumberText));
            focusOn("txtCardnum");
            return false;
        }
        const std::string expiry = platform::alltrim(m_entry.expires);
        if (expiry.empty() || expiry == "/") {
            ui.message(std::string(kNeedExpiryText));
            focusOn("txtExpires");
            return false;
        }
        // `station` comes back filled only when an answer was read. That is what later tells
        // whether there is a note to clear.
        process_with_icverify(m_session, m_entry, customerRow(m_session, m_entry.custnum), station);
        const ChargeDecision decision = decideAccountCharge(m_session, m_entry.approval);
        if (!decision.post) {
            // An answer read that posts nothing leaves nothing to settle later.
            if (!station.empty()) {
                clearPendingCharge(m_session, station);
            }
            cancelled();
            return false;
        }
        // The decision's approval replaces the raw answer, and this is the value stored with the
        // posting.
        m_entry.approval = decision.approval;
    }

    // The direction is carried by `credit` alone and the amount is made positive: typing -25.00
    // and posting a credit credits 25.00.
    const core::AccountPosting posting{
        .transnum = m_entry.transnum,
        .custnum = m_entry.custnum,
        .credit = credit,
        .amount = m_entry.amount.abs(),
        .checknum = m_entry.checknum,
        .comments = m_entry.comments,
        .fields = {{"transdate", Value(m_entry.transdate)},
                   {"transtime", Value(m_entry.transtime)},
                   {"source", Value(m_entry.methodKey)},
                   {"sales_id", Value(m_session.login.lastid)},
                   {"p_cardtype", Value(m_entry.cardType)},
                   {"p_expires", Value(m_entry.expires)},
                   {"approval", Value(m_entry.approval)}},
        .cardNumber = m_entry.cardNumber,
    };
    // Starts as a failure, so a write that never ran cannot be taken for a posting.
    core::PostingOutcome outcome = core::PostingOutcome::NoCustomer;
    const bool written =
        core::writeOrSayBusy(m_session, "The customer is in use by another user.  Try again.", [&] {
            platform::Database* data = m_session.store().dataSet(core::dataSetCode(m_session));
            platform::Transaction transaction(data->connection());
            // Only a posted outcome is committed. With any other outcome the transaction object
            // goes out of scope without a commit.
            outcome = core::postAccountTransaction(m_session, posting);
            if (outcome == core::PostingOutcome::Posted) {
                transaction.commit();
            }
        });
    if (written && outcome == core::PostingOutcome::Posted) {
        // The note is cleared only after the commit. If the write fails after a successful charge,
        // the note stays, and the next exchange for the station deals with it first.
        if (!station.empty()) {
            clearPendingCharge(m_session, station);
        }
        // The posting changes the customer's balance, so an open `cust` area is read again. At end
        // of file there is no current row to refresh.
        if (platform::Table* cust = m_session.area("cust")) {
            if (!cust->eof()) {
                cust->refresh();
            }
        }
        // Has to come before freshEntry(), which resets the amount shown here. A debit of 25 reads
        // "Account debited by $25.00".
        ui.messblue(std::string("Account ") + (credit ? "credited" : "debited") + " by $" +
                    m_entry.amount.abs().toString(2));
        posted = true;
        freshEntry();
        return posted;
    }
    // Tested together with `written`, because a busy customer row has already been reported by the
    // write helper.
    if (written && outcome == core::PostingOutcome::NoVault) {
        ui.message("The card number cannot be stored: the card key file cannot be opened.");
    }
    cancelled();
    return posted;
}

// With a zero amount there is nothing to lose and the screen closes without asking. Otherwise the
// user confirms, and a no puts the focus back on the date.
void AccountEntryScreen::exit() {
    guarded([&] {
        if (m_entry.amount == Decimal(0) ||
            m_session.ui().yesno(std::string(kCancelEntryQuestion), true)) {
            close();
            return;
        }
        focusOn("txtTransdate");
    });
}

// --- the account screen ------------------------------------------------------------------------

std::pair<std::vector<payments::PaymentMethod>, std::vector<payments::PaymentMethod>>
accountEntryLists(Session& session) {
    // Returns the payment methods first and the card types second, the order in which the entry
    // screen takes them. The method with key "Y" is not offered for account entries.
    const payments::PaymentMethodLists lists = payments::loadPaymentMethods(session);
    std::vector<payments::PaymentMethod> methods;
    for (const payments::PaymentMethod& method : lists.primary) {
        if (method.key != "Y") {
            methods.push_back(method);
        }
    }
    return {methods, lists.cardTypes};
}

// Fills the `report` cursor with one customer's movements and returns their number. The caller has
// to close the area after use, also when the count is zero.
int64_t buildAccountReportRows(Session& session, int64_t custnum) {
    session.closeArea("report");
    Table& account = core::storedTable(session, "payment_on_account");
    Table& cust = core::storedTable(session, "cust");
    std::shared_ptr<const platform::TableSchema> layout =
        session.store().registry().layout("report");
    std::string list;
    std::vector<Value> params;
    for (const platform::FieldDef& field : layout->fields()) {
        list += list.empty() ? "" : ", ";
        // The trailing underscore matters: it catches the encrypted and hashed forms but lets
        // plain `p_cardnum` through to the report.
        if (field.name.starts_with("p_cardnum_")) {
            list += core::blankColumnSql(field, params);  // card data stays in its table
        } else if (account.schema().field(field.name) != nullptr) {
            // The movement table is asked first, so a field found in both tables, such as
            // `custnum`, comes from the movement.
            list += core::columnOf(account, "a", field.name);
        } else {
            list += core::columnOf(cust, "c", field.name);
        }
    }
    // Added after the loop because its question mark stands in the WHERE clause, behind any the
    // blank columns put in the SELECT list.
    params.emplace_back(custnum);
    // An inner join: movements of a customer number without a `cust` row give no rows here.
    const std::string select = "SELECT " + list + " FROM " + core::sqlSource(account) + " a JOIN " +
                               core::sqlSource(cust) + " c ON " +
                               core::columnOf(cust, "c", "custnum") + " = " +
                               core::columnOf(account, "a", "custnum") + " WHERE " +
                               core::columnOf(account, "a", "custnum") + " = ? ORDER BY " +
                               core::columnOf(account, "a", "transdate") + ", a._recno";
    Table& rows = core::selectIntoWorkTable(session, layout, select, params, "");
    // Turns debits negative in the work copy only, so a column of amounts can be added up: a
    // stored debit of 40.00 becomes -40.00. The stored rows are untouched.
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        if (trimmed(rows.get("transtype")) == core::kAccountDebit) {
            rows.replace("amount", Value(Decimal(0) - platform::decimalOf(rows.get("amount"))));
        }
    }
    // The loop ends past the last row, so the cursor is put back on the first one for the report.
    rows.goTop();
    return rows.count();
}

AccountGridScreen::AccountGridScreen(Session& session, int64_t custnum, Decimal shownBalance)
    : m_session(session), m_custnum(custnum), m_balance(shownBalance) {
    // The right to add payments comes from the user's login row. Without such a row `m_canAdd`
    // keeps its initial value.
    if (platform::Table* login = core::userLoginRow(session)) {
        m_canAdd = platform::logicalOf(login->get("actpayment"));
    }
    reload();
}

std::string AccountGridScreen::balanceText() const {
    return "$" + m_balance.toString(2);
}

// Rebuilds the grid from the stored movements. The old rows are dropped first, so the grid is
// empty when the table cannot be opened.
void AccountGridScreen::reload() {
    m_rows.clear();
    core::ApartTable account = core::dataSetApart(m_session, "payment_on_account", "_grid");
    if (!account) {
        return;
    }
    account->setFilter(
        platform::TableFilter{{{"custnum", platform::Comparison::Equal, Value(m_custnum)}}, {}});
    for (account->goTop(); !account->eof(); account->skip()) {
        const platform::Record& row = account->record();
        AccountGridRow shown;
        // A value that is not a date becomes an empty Date, because date() is called only after
        // the check.
        shown.transdate = row.get("transdate").isDate() ? row.get("transdate").date() : Date();
        shown.transtype = trimmed(row.get("transtype"));
        // The amount is shown as stored. Unlike in the report, a debit is marked by its row colour
        // and not by a changed sign.
        shown.amount = platform::decimalOf(row.get("amount"));
        shown.enteredBy = trimmed(row.get("sales_id"));
        const std::string source = trimmed(row.get("source"));
        // A stored method key is translated to its name for display; an empty one skips the
        // lookup.
        shown.source = source.empty()
                           ? std::string()
                           : payments::GetMopValue(m_session, "pmtmethod", source, "methodkey");
        // Card payments show the `p_cardnum` field as reference, other methods the check number.
        shown.reference = source == payments::kCardMethodKey ? trimmed(row.get("p_cardnum"))
                                                             : trimmed(row.get("checknum"));
        shown.color = shown.transtype.starts_with("D") ? kDebitRowColor : kOtherRowColor;
        m_rows.push_back(std::move(shown));
    }
    // Takes the customer filter off the table again before the handle is given up.
    account->setFilter(platform::TableFilter{});
}

void AccountGridScreen::addPayment() {
    guarded([&] {
        // The right is checked here as well as being kept for the screen, so a call without it
        // does nothing.
        if (!m_canAdd) {
            return;
        }
        auto [methods, cardTypes] = accountEntryLists(m_session);
        AccountEntryScreen entry(m_session, m_custnum, std::move(methods), std::move(cardTypes));
        m_session.screens().show(entry);
        // Read back from storage whether or not something was posted, since the entry screen can
        // post several times before it closes.
        m_balance = core::storedBalance(m_session, m_custnum);
        reload();
    });
}

// Shared by print and preview; only printing asks first. An account without movements gives a
// message and no report.
void AccountGridScreen::runReport(bool print) {
    guarded([&] {
        if (print && !m_session.ui().yesno(std::string(kAccountPrintQuestion), true)) {
            return;
        }
        if (buildAccountReportRows(m_session, m_custnum) == 0) {
            m_session.closeArea("report");
            m_session.ui().message(std::string(kNoAccountRowsText));
            return;
        }
        // Without a report service the rows are built and dropped again, and no message is shown.
        if (platform::ReportService* reports = m_session.context().reports()) {
            platform::ReportRequest request;
            request.layout = std::string(kAccountReportLayout);
            request.rows = m_session.area("report");
            // These dates are only values handed to the layout. The rows are not filtered by date,
            // so movements of any date are in the report.
            request.values = {{"begdate", Value(Date(1980, 1, 1))},
                              {"enddate", Value(m_session.clock().today())}};
            request.output = print ? platform::ReportRequest::Output::PrintDialog
                                   : platform::ReportRequest::Output::Preview;
            (void)reports->run(request);
        }
        // Must follow run(), because the request points at this area's rows.
        m_session.closeArea("report");
    });
}

void AccountGridScreen::print() {
    runReport(true);
}

void AccountGridScreen::preview() {
    runReport(false);
}

void AccountGridScreen::exit() {
    close();
}

// Makes the grid available by module name. The first argument is the customer number; without it
// the grid opens for customer 0.
void registerAccountModules(core::Modules& modules) {
    modules.add("payment_on_account_grid", [](Session& session, const std::vector<Value>& args) {
        const int64_t custnum = args.empty() ? 0 : platform::integerOf(args[0]);
        AccountGridScreen screen(session, custnum, core::storedBalance(session, custnum));
        session.screens().show(screen);
    });
}

}  // namespace quorvane::receivables
