/*
 * Loads, checks and writes one customer row, together with its order totals, the delete rule and
 * the purchase type expiry. A CustomerEdit carries two records through these functions: `copy`
 * takes the changes and `loaded` mirrors the stored row, so an EDIT save can write just the fields
 * that differ. Code that writes the row without going through the copy puts its values into both
 * records afterwards, or the next save would take them for changes. SaveRec in EDIT, the totals
 * and the expiry rule first stand `cust` on the customer's row, because replace() acts on the
 * current row.
 */
#include "customers/customer_record.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/audit_log.h"
#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "customers/customer_card.h"
#include "maintenance/archive_years.h"
#include "order_entry/order_services.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/transaction.h"

namespace quorvane::customers {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

using FieldValues = std::vector<std::pair<std::string, Value>>;

std::string trimmedText(const Value& value) {
    return value.isText() ? platform::alltrim(value.text()) : platform::alltrim(value.display());
}

bool isOwnWriterField(std::string_view name) {
    // The comparison is case-sensitive, so a name added to the list has to be spelled as the table
    // schema spells it.
    return std::find(std::begin(kOwnWriterFields), std::end(kOwnWriterFields), name) !=
           std::end(kOwnWriterFields);
}

/// Stored text compares without its trailing blanks, as the table compares it.
bool sameValue(const Value& a, const Value& b) {
    if (a.isText() && b.isText()) {
        return platform::rtrim(a.text()) == platform::rtrim(b.text());
    }
    // Both sides go through Decimal, so an integer value and a decimal value are compared by
    // amount and not held unequal for their kind.
    if (a.isNumeric() && b.isNumeric()) {
        return platform::decimalOf(a) == platform::decimalOf(b);
    }
    return a == b;
}

/// Puts `cust` on the row of a customer number when it stands elsewhere, keeping its order.
/// False when the customer is not there.
bool standOnCustomer(Table& cust, int64_t custnum) {
    if (!cust.eof() && cust.get("custnum").integer() == custnum) {
        return true;
    }
    // The seek needs the custnum order, but the caller's order has to come back. The record number
    // is noted before the order is switched back and go() then stands on it, so the result doesn't
    // depend on where the switch leaves the table.
    const std::string order = cust.order();
    bool found = cust.setOrder("custnum") && cust.seek(Value(custnum), platform::SeekMode::Exact);
    const int64_t recno = found ? cust.recno() : 0;
    (void)cust.setOrder(order);
    return found && cust.go(recno);
}

/// The work area's `cust` on the same row as `cust`, for the procedures that read the
/// current row of the work area (the audit line).
void alignWorkArea(core::Session& session, Table& cust) {
    Table* area = session.area("cust");
    if (area != nullptr && area != &cust && area->recno() != cust.recno()) {
        (void)area->go(cust.recno());
    }
}

/// Sets fields in the copy and in the loaded row alike, for writes that the screen did not
/// make through the copy.
void setBoth(CustomerEdit& edit, const FieldValues& values) {
    // Equal values in both records keep SaveRec from writing these fields again. Set in the copy
    // alone, they would look like changes made by the user.
    for (const auto& [name, value] : values) {
        edit.copy.set(name, value);
        edit.loaded.set(name, value);
    }
}

// cardFirst6 gives an empty text for what it can't take as a card number. SaveRec relies on that
// to tell a newly typed card from the masked form that the screen shows.
bool isClearCardNumber(std::string_view text) {
    return !platform::cardFirst6(text).empty();
}

}  // namespace

CustomerEdit blankCustomerEdit(core::Session& session) {
    const platform::TableSchema* schema = session.store().registry().find("cust");
    if (schema == nullptr) {
        throw std::logic_error("the table cust is not declared");
    }
    // The mode stays empty here. The screen sets its own, and SaveRec settles one that is still
    // empty from the customer number.
    return CustomerEdit{
        .copy = Record(*schema), .loaded = Record(*schema), .aemode = "", .focus = ""};
}

void loadCustomerEdit(Table& cust, CustomerEdit& edit) {
    const Record& row = cust.record();
    // Cleared first, so that a field the row lacks comes out blank and doesn't keep the previous
    // customer's value.
    edit.copy.clear();
    for (int i = 0; i < row.size(); ++i) {
        const std::string& name = row.schema().fields()[static_cast<size_t>(i)].name;
        if (edit.copy.has(name)) {
            edit.copy.set(name, row.at(i));
        }
    }
    // Copying value by value doesn't bring the record number along, so it is set by hand, and
    // before `loaded` is taken from the copy, so that both records carry it.
    edit.copy.setRecno(cust.recno());
    edit.loaded = edit.copy;
    edit.aemode = "EDIT";
    edit.focus.clear();
}

int GetCustNum(core::Session& session, CustomerEdit& edit) {
    Table* cust = session.area("cust");
    // The order and position of the work area are noted around GetRecNo, so the caller finds
    // `cust` as it left it even if the search for a number moves it. They go back before the
    // result is tested, so a failure restores them too.
    const std::string order = cust != nullptr ? cust->order() : std::string();
    const Table::Position position = cust != nullptr ? cust->position() : Table::Position{};
    const int64_t number = core::GetRecNo(session, "cust", "custnum");
    if (cust != nullptr) {
        (void)cust->setOrder(order);
        cust->restore(position);
    }
    if (number < 0) {
        session.ui().message(std::string(kNoCustNumText));
        return -1;
    }
    edit.copy.set("custnum", Value(number));
    return 0;
}

int SaveRec(core::Session& session, Table& cust, CustomerEdit& edit) {
    Record& copy = edit.copy;
    edit.focus.clear();
    // A number of 1 or more means a stored customer; 0, or the -1 of a blank entry, means ADD.
    if (edit.aemode.empty()) {
        edit.aemode = platform::integerOf(copy.get("custnum")) > 0 ? "EDIT" : "ADD";
    }
    const bool adding = edit.aemode == "ADD";
    // The checks on typed fields come before the lock and the new number, so a refusal here draws
    // no number and touches no row. Blanks alone count as empty.
    if (trimmedText(copy.get("lastname")).empty() && trimmedText(copy.get("company")).empty()) {
        session.ui().message(std::string(kNoNameText));
        edit.focus = "lastname";
        return -1;
    }
    // Asked of new customers only: a stored row without a source key can still be edited and
    // saved.
    if (adding && trimmedText(copy.get("custadvert")).empty()) {
        session.ui().message(std::string(kNoSourceKeyText));
        edit.focus = "custadvert";
        return -1;
    }
    if (!adding) {
        // The shown row, under this session's lock (taken again if it was let go).
        const int64_t custnum = platform::integerOf(copy.get("custnum"));
        // The replace below writes to whatever row is current. If the table had been left on
        // another customer, that customer would be overwritten, so the row is found again by
        // number.
        if (!standOnCustomer(cust, custnum)) {
            session.ui().message("Customer # " + std::to_string(custnum) +
                                 " is no longer on file.");
            return -1;
        }
        if (!cust.isLocked() && !core::LockRec(session, cust)) {
            return -1;
        }
    }
    const std::string typedCard = platform::rtrim(trimmedText(copy.get("cardnum")));
    if (adding) {
        // The number first, so that a refused number leaves nothing in the table.
        if (GetCustNum(session, edit) != 0) {
            return -1;
        }
        copy.set("entdate", Value(session.clock().today()));
    }
    // A customer marked no_case keeps the names as they were typed. The state code is put in upper
    // case either way.
    if (!platform::logicalOf(copy.get("no_case"))) {
        order_entry::Convert_Case_Of_Cust_Fields(session, copy);
    }
    copy.set("state", Value(platform::upper(copy.get("state").text())));
    const Date today = session.clock().today();
    copy.set("revdate", Value(today));
    // No security code is kept on the customer.
    copy.set("cvv2", Value(""));
    copy.set("cvv2_enc", Value(""));

    if (adding) {
        // The card columns are filled in on a separate row, so a refused card leaves the typed
        // text in the copy for another try.
        Record row = copy;
        if (isClearCardNumber(typedCard)) {
            if (!setCustomerCard(session, row, typedCard)) {
                // GetCustNum has already put the new number in the copy. Back at -1 the entry
                // counts as not stored, and the next save draws a number again.
                copy.set("custnum", Value(int64_t{-1}));
                return -1;
            }
        } else if (trimmedText(row.get("cardnum_enc")).empty()) {
            // Text with no number behind it (a mask, a typing slip) is no card, and none of
            // its digits is kept.
            (void)setCustomerCard(session, row, "");
        }
        (void)cust.append(row);
        session.setMemvar("cursourcekey", copy.get("custadvert"));
    } else {
        FieldValues changes;
        // Both records share one schema, so index i is the same field in each. If only firstname
        // went from "ANN" to "ANNA", the list ends up with firstname and revdate, plus the two
        // security code columns where the table has them.
        for (int i = 0; i < copy.size(); ++i) {
            const std::string& name = copy.schema().fields()[static_cast<size_t>(i)].name;
            // The number never changes; the date and the cleared code are written below.
            if (name == "custnum" || name == "revdate" || isOwnWriterField(name)) {
                continue;
            }
            if (!sameValue(copy.at(i), edit.loaded.at(i))) {
                changes.emplace_back(name, copy.at(i));
            }
        }
        // Added without a comparison, so an EDIT save writes at least this field even when nothing
        // else was changed.
        changes.emplace_back("revdate", Value(today));
        if (cust.record().has("cvv2")) {
            changes.emplace_back("cvv2", Value(""));
        }
        if (cust.record().has("cvv2_enc")) {
            changes.emplace_back("cvv2_enc", Value(""));
        }
        cust.replace(changes);
        // Text equal to the loaded value is the mask still standing on the screen. Different text
        // is stored only when it is empty, which removes the card, or a clear number; other text
        // is ignored and the stored card stays.
        if (typedCard != platform::rtrim(trimmedText(edit.loaded.get("cardnum"))) &&
            (typedCard.empty() || isClearCardNumber(typedCard))) {
            (void)storeCustomerCard(session, cust, typedCard);
        }
    }

    if (adding) {
        // The log line reads the current row of the work area, so this has to come after the
        // append and before WriteToLog. An EDIT save writes no log line here.
        alignWorkArea(session, cust);
        core::WriteToLog(session, "C");
        // The row is stored whether or not the lock is granted; a refusal has shown its
        // message, and the screen's next write asks for the lock again.
        (void)core::LockRec(session, cust);
    }
    edit.aemode = "EDIT";
    // Reading the row back picks up what was really stored, such as the masked card number, and
    // makes `loaded` equal to the copy for the next save.
    cust.refresh();
    loadCustomerEdit(cust, edit);
    return 0;
}

int CalcCustTotals(core::Session& session, Table& cust, CustomerEdit& edit) {
    const int64_t custnum = platform::integerOf(edit.copy.get("custnum"));
    // A blank entry has -1 as its number and no row to write to, so the call ends without touching
    // anything and still reports 0.
    if (custnum <= 0 || !standOnCustomer(cust, custnum)) {
        return 0;
    }
    cust.refresh();
    const Record& stored = cust.record();

    Date lastodate;
    std::string lastAd = stored.get("last_ad").text();
    Decimal gross;
    int64_t count = 0;
    std::string type = platform::rtrim(edit.copy.get("custtype").text());
    // Type "O" in the stored row wins over the copy, so a customer who has once ordered doesn't
    // fall back through a stale or edited value on the screen.
    if (platform::rtrim(stored.get("custtype").text()) == "O") {
        type = "O";
    }
    if (core::ApartTable orders = core::dataSetApart(session, "orders", "_rec")) {
        orders->setFilter(platform::TableFilter{
            .conditions = {{"custnum", platform::Comparison::Equal, Value(custnum)}}});
        // Stored order: on equal dates the order met first keeps its source key.
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            const std::string status = platform::rtrim(orders->get("odr_status").text());
            const std::string kind = platform::rtrim(orders->get("odr_type").text());
            // Skipped orders add nothing to the count, the sum or the last date. shortCustTotals
            // skips only status "D", so the two functions can give different totals for a customer
            // with orders of type "E" or "R".
            if (status == "D" || kind == "E" || kind == "R") {
                continue;
            }
            ++count;
            gross += platform::decimalOf(orders->get("odr_total"));
            const Date date = orders->get("odr_date").date();
            if (date > lastodate) {
                lastodate = date;
                lastAd = orders->get("advert").text();
            }
            type = "O";
        }
    }
    const int64_t archCount = platform::integerOf(stored.get("archodrfrq"));
    if (type != "O" && archCount > 0) {
        type = "O";
    }
    // Archived orders are added on top of the ones counted above. Two orders worth 150.00 with
    // archodrfrq 3 and archgross 100.00 give a count of 5, a gross of 250.00 and an average of
    // 50.00.
    gross += platform::decimalOf(stored.get("archgross"));
    const Date archDate = stored.get("archlstodt").date();
    // The archived date must be later to win; on equal dates the source key of the live order
    // stays.
    if (!archDate.isEmpty() && archDate > lastodate) {
        lastodate = archDate;
        lastAd = stored.get("archlstadv").text();
    }
    count += archCount;

    const Date today = session.clock().today();
    Date contact = stored.get("contact_dt").date();
    // The contact date only moves forward: a contact on 3 March becomes 10 April when the last
    // order is of 10 April, while a contact in May stays.
    if (contact < lastodate) {
        contact = lastodate;
    }
    Decimal average;
    // The test on count prevents a division by zero. An amount without any counted order stands as
    // its own average, and 100.00 over 3 orders gives 33.33.
    if (!gross.isZero() && count != 0) {
        average = (gross / Decimal(count)).round(2);
    } else if (!gross.isZero()) {
        average = gross.round(2);
    }
    const FieldValues totals = {
        {"gross", Value(gross)},        {"lastodate", Value(lastodate)}, {"last_ad", Value(lastAd)},
        {"custtype", Value(type)},      {"ord_freq", Value(count)},      {"revdate", Value(today)},
        {"contact_dt", Value(contact)}, {"avgtotal", Value(average)},
    };
    cust.replace(totals);
    setBoth(edit, totals);
    // The payment screen may have replaced the default card, and the archive run the
    // archived values.
    FieldValues fromRow;
    for (const char* name :
         {"cardtype", "cardnum", "exp", "cardnum_enc", "cardnum_hmac", "cardnum_first6",
          "cardnum_last4", "archgross", "archodrfrq", "archlstodt", "archlstadv"}) {
        if (cust.record().has(name)) {
            fromRow.emplace_back(name, cust.get(name));
        }
    }
    setBoth(edit, fromRow);
    return 0;
}

void shortCustTotals(core::Session& session, Table& cust, CustomerEdit& edit) {
    const int64_t custnum = platform::integerOf(edit.copy.get("custnum"));
    if (custnum <= 0 || !standOnCustomer(cust, custnum)) {
        return;
    }
    // An order dated on or before this day is still counted and summed, but it can't supply the
    // last date or the source key; without a later order, `last_ad` keeps the copy's value.
    const Date floor(1963, 1, 1);
    Date latest = floor;
    std::string lastAd = edit.copy.get("last_ad").text();
    Decimal gross;
    int64_t count = 0;
    std::string type = platform::rtrim(edit.copy.get("custtype").text());
    if (std::unique_ptr<Table> orders = core::openDataSetApart(session, "orders", "_rec")) {
        orders->setFilter(platform::TableFilter{
            .conditions = {{"custnum", platform::Comparison::Equal, Value(custnum)}}});
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            if (platform::rtrim(orders->get("odr_status").text()) == "D") {
                continue;
            }
            ++count;
            gross += platform::decimalOf(orders->get("odr_total"));
            const Date date = orders->get("odr_date").date();
            if (date > latest) {
                latest = date;
                lastAd = orders->get("advert").text();
            }
            type = "O";
        }
    }
    // The starting date only stands for "none": it is never stored as an order's date.
    const Date lastodate = latest == floor ? Date() : latest;
    const FieldValues totals = {
        {"gross", Value(gross)},   {"lastodate", Value(lastodate)}, {"last_ad", Value(lastAd)},
        {"custtype", Value(type)}, {"ord_freq", Value(count)},
    };
    cust.replace(totals);
    setBoth(edit, totals);
}

bool customerMayBeDeleted(core::Session& session, int64_t custnum) {
    // Serves the current orders and the archived years alike. Bill-to is tested first, so a
    // customer found under both keys gets only the "has ordered" message, and the search ends at
    // the first hit.
    auto names = [&](Table& orders) -> bool {
        // `shiptocust` holds cents, so its key is sought as money.
        const struct {
            const char* tag;
            Value key;
            std::string_view text;
        } checks[] = {{"custnum", Value(custnum), kHasOrderedText},
                      {"shiptocust", Value(Decimal(custnum)), kIsShipToText}};
        for (const auto& [tag, key, text] : checks) {
            if (orders.setOrder(tag) && orders.seek(key, platform::SeekMode::Exact)) {
                session.ui().message(std::string(text));
                return true;
            }
        }
        return false;
    };
    if (std::unique_ptr<Table> orders = core::openDataSetApart(session, "orders", "_rec")) {
        if (names(*orders)) {
            return false;
        }
    }
    std::optional<std::vector<maintenance::ArchiveYear>> years = maintenance::archiveYears(session);
    if (!years) {
        session.ui().message(std::string(maintenance::kOrdrhistMissingText));
        return true;
    }
    for (const maintenance::ArchiveYear& year : *years) {
        std::unique_ptr<Table> orders = maintenance::openArchiveTable(session, year, "orders");
        if (orders != nullptr && names(*orders)) {
            return false;
        }
    }
    return true;
}

bool deleteCustomer(core::Session& session, Table& cust) {
    if (cust.eof()) {
        return false;
    }
    // Read before the row is deleted, since the filter on the memberships and the failure message
    // both need it.
    const int64_t custnum = cust.get("custnum").integer();
    try {
        platform::Transaction transaction(cust.database().connection());
        cust.deleteRecord();
        if (std::unique_ptr<Table> memberships =
                core::openDataSetApart(session, "orvlcust", "_rec")) {
            memberships->setFilter(platform::TableFilter{
                .conditions = {{"custnum", platform::Comparison::Equal, Value(custnum)}}});
            // The record numbers are gathered first and the rows deleted in a second pass, so that
            // no row is deleted under the walk that is still finding them.
            std::vector<int64_t> recnos;
            for (memberships->goTop(); !memberships->eof(); memberships->skip()) {
                recnos.push_back(memberships->recno());
            }
            memberships->setFilter(nullptr);
            for (int64_t recno : recnos) {
                if (memberships->go(recno)) {
                    memberships->deleteRecord();
                }
            }
        }
        transaction.commit();
    } catch (const platform::StoreError& error) {
        // The row in memory may already be marked deleted, so it is read again from the store. The
        // lock stays with the caller here; only a successful delete gives it up.
        cust.refresh();
        session.ui().message("Unable to delete customer # " + std::to_string(custnum) + ". " +
                             error.what());
        return false;
    }
    cust.unlock();
    return true;
}

std::pair<std::string, std::string> expiryCommentText(std::string_view typeName,
                                                      const Date& expires,
                                                      std::string_view typeOneName) {
    const std::string padded = platform::padRight(platform::rtrim(typeName), 15);
    // CustomerScreen recognises expiry comments by the start of this title, so the wording has to
    // change in both places. A type name of "Gold" is followed by 11 blanks.
    std::string title = "Subscription Expired: " + padded;
    std::string text = "Subscription expired: " + padded + " on " + expires.toMdy() + "\r\n" +
                       "The Customer Purchase Type was changed to " + platform::rtrim(typeOneName);
    return {std::move(title), std::move(text)};
}

void applyPurchaseTypeExpiry(core::Session& session, Table& cust, CustomerEdit& edit) {
    const Date expires = edit.copy.get("cp_expires").date();
    const Date today = session.clock().today();
    // The expiry day itself still counts as valid: a type that expires on 10 June is reset from 11
    // June on.
    if (expires.isEmpty() || !(expires < today)) {
        return;
    }
    const int64_t custnum = platform::integerOf(edit.copy.get("custnum"));
    if (custnum <= 0 || !standOnCustomer(cust, custnum)) {
        return;
    }
    std::string typeName;
    std::string typeOneName;
    if (std::unique_ptr<Table> types =
            core::openDataSetApart(session, "customer_purchase_types", "_rec")) {
        // One pass finds both names. If the customer already has type 1, the two are the same; a
        // number not in the table leaves its name empty.
        const int64_t current = platform::integerOf(edit.copy.get("cp_type_no"));
        for (types->goTop(); !types->eof(); types->skip()) {
            const int64_t number = platform::integerOf(types->get("type_num"));
            if (number == current) {
                typeName = types->get("purch_type").text();
            }
            if (number == 1) {
                typeOneName = types->get("purch_type").text();
            }
        }
    }
    std::unique_ptr<Table> comments = core::openDataSetApart(session, "custcmts", "_rec");
    if (comments == nullptr) {
        return;
    }
    const int64_t number = core::GetRecNo(session, "custcmts", "custcmtnum");
    if (number < 0) {
        return;
    }
    auto [title, text] = expiryCommentText(typeName, expires, typeOneName);
    Record comment(comments->schema());
    comment.set("custcmtnum", Value(number));
    comment.set("custnum", Value(custnum));
    comment.set("title", Value(title));
    comment.set("comments", Value(text));
    // Dated by the expiry and not by today, so in the comment list, which is sorted by this date,
    // it stands at the day the type ran out. The time is the current one.
    comment.set("entdate", Value(expires));
    comment.set("time", Value(session.clock().now().timeText()));
    comment.set("sales_id", edit.copy.get("sales_id"));
    comment.set("ordernum", Value(int64_t{0}));
    comment.set("editable", Value(false));
    // This flag makes the screen pop the comment up. The screen looks for flagged comments after
    // running this rule, so it appears in the same opening.
    comment.set("cstdisplay", Value(true));
    // Emptying `cp_expires` is what keeps the rule from adding another comment at the next
    // opening.
    const FieldValues reset = {{"cp_type_no", Value(int64_t{1})}, {"cp_expires", Value(Date())}};
    try {
        platform::Transaction transaction(cust.database().connection());
        (void)comments->append(comment);
        cust.replace(reset);
        transaction.commit();
    } catch (const platform::StoreError& error) {
        // Someone else holds the row: nothing is written, and the next opening tries again.
        if (error.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        cust.refresh();
        return;
    }
    // Reached only after the commit, so the records take the reset only when the row has it.
    setBoth(edit, reset);
}

}  // namespace quorvane::customers
