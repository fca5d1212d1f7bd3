/*
 * Helps the payment code with the data set's tables, the ICVerify folder and printed numbers.
 * Table lookups share one pattern: a keeper for the session's selection comes first, the table is
 * opened in the order the search needs, and a missing table or row gives a fixed fallback value.
 * Creating a payment record and paying from a customer's account go further: they take a new
 * number first, then change all rows in one transaction and report a locked record as failure. A
 * leftover ICVerify answer is set aside only as a masked copy.
 */
#include "payments/payment_helpers.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/account_postings.h"
#include "core/folders.h"
#include "core/next_numbers.h"
#include "core/table_open.h"
#include "payments/icverify_exchange.h"
#include "platform/files/atomic_file.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

namespace quorvane::payments {

using core::joinFolder;
using core::ModeClause;
using core::Session;

namespace {

namespace fs = std::filesystem;
using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

/// A table of the data set, opened when it is not open yet, in the order of `tag`; nullptr
/// when the opener could not open it.
Table* dataTable(Session& session, std::string_view name, std::string_view tag = {},
                 ModeClause mode = ModeClause::Default) {
    // The order chosen by `tag` decides what a later seek compares, so callers that search must
    // name it. The open may also change the selected area, which is why the public functions hold
    // a `SelectionKeeper`.
    OPENTABLE(session, name, session.dataSet.datadir, mode, tag);
    return session.area(name);
}

/// A settings table open on its row; opened from `folder` when it is not open yet.
void ensureSettingsOpen(Session& session, std::string_view name, std::string_view folder) {
    if (session.area(name) == nullptr) {
        OPENTABLE(session, name, folder);
    }
}

// Searches in whatever order the table is in: the same call finds a customer in "custnum" order
// and a payment in "paynum" order.
bool seekNumber(Table& table, int64_t key) {
    return table.seek(Value(key), SeekMode::Exact);
}

bool isCardTypeLetter(const std::string& type) {
    return type == "V" || type == "M" || type == "A" || type == "D" || type == "N";
}

/// xBase str(n, width): right-aligned, asterisks when the number does not fit.
std::string strN(int64_t n, size_t width) {
    // Width 5 turns 42 into three blanks and "42", and 123456 into "*****", so a number is never
    // cut to a wrong one.
    std::string digits = std::to_string(n);
    if (digits.size() > width) {
        return std::string(width, '*');
    }
    return platform::padLeft(digits, width);
}

// An existing target is kept apart from other failures because the caller words it differently;
// only `Failed` fills in the reason.
enum class MoveResult { Moved, TargetExists, Failed };

/// Renames a file without ever replacing an existing target, also when another program
/// creates the target between a check and the rename.
MoveResult moveWithoutReplacing(const fs::path& from, const fs::path& to, std::string& reason) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return MoveResult::Moved;
    }
    // Copied at once, since the calls below may overwrite `errno`.
    int error = errno;
    if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
        // File systems without the no-replace rename: a hard link fails on an existing
        // target just the same.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return MoveResult::Moved;
        }
        // The link's own error replaces the first one, so an existing target is recognised by
        // EEXIST whichever way was tried.
        error = errno;
    }
    if (error == EEXIST) {
        return MoveResult::TargetExists;
    }
    reason = std::strerror(error);
    return MoveResult::Failed;
}

/// Writes `from`'s text with its card numbers masked to `to` (owner-only); false with the
/// reason when it cannot be read or written.
bool writeMaskedCopy(const fs::path& from, const fs::path& to, std::string& reason) {
    // A batch answer of many thousand pairs stays far below this.
    constexpr uintmax_t kLargestSavedAnswer = 64ULL * 1024 * 1024;
    // With an error code, a missing file is reported through `reason` instead of an exception.
    std::error_code ec;
    const uintmax_t size = fs::file_size(from, ec);
    if (ec || size > kLargestSavedAnswer) {
        reason = ec ? ec.message() : std::string("The answer file is too large.");
        return false;
    }
    std::string text(size, '\0');
    std::ifstream in(from, std::ios::binary);
    // Exactly the measured size must arrive, so a file that shrank in the meantime is refused
    // instead of being saved with zero bytes at its end.
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
        reason = "The answer file cannot be read.";
        return false;
    }
    // Failures of the writer arrive as exceptions and are turned into the same false and reason as
    // a failed read.
    try {
        platform::AtomicFile file(to);
        file.write(maskCardDigits(text));
        file.commit(true);
    } catch (const std::runtime_error& error) {
        reason = error.what();
        return false;
    }
    return true;
}

}  // namespace

// Creates the payment row for one stored order and links the order to it. The order also leaves
// pending hold. False, after a message, when the order is not found, no number can be had or a
// record is in use.
bool Auto_Create_Payment_Record(Session& session, std::string_view mop, bool setAuthorized,
                                bool setSettled, int64_t ordernum) {
    SelectionKeeper keeper(session);
    Table* orders = dataTable(session, "orders", "ordernum");
    if (orders == nullptr || !seekNumber(*orders, ordernum)) {
        session.ui().message(" Error 4509: Order number: " + std::to_string(ordernum) +
                             " was not found in the orders table. No payment record has been "
                             "created. ");
        return false;
    }
    Table* payments = dataTable(session, "payments");
    // A `payments` table that cannot be opened and a number that cannot be had both end as -1, so
    // one test covers them.
    int64_t paynum = payments == nullptr ? -1 : GetRecNo(session, "payments", "paynum");
    if (paynum == -1) {
        session.ui().message("ERROR: Unable to get a unique paynum for payments");
        return false;
    }
    ensureSettingsOpen(session, "datacfg", session.dataSet.datadir);
    // The column is looked for first, so that a data set without it counts as "not set" and the
    // column is not read.
    const bool noPayEntry = Field_Exsists(session, "datacfg", "set_no_pay") &&
                            config::rowLogical(session, "datacfg", "set_no_pay");

    const Record order = orders->record();
    Record payment(payments->schema());
    payment.set("paynum", Value(paynum));
    if (noPayEntry) {
        // With this setting the `mop` argument is ignored and the whole order total becomes the
        // primary amount.
        payment.set("paymop", Value("U"));
        payment.set("prime_amt", order.get("odr_total"));
        // The new row's card fields are empty already.
    } else {
        std::string cardtype = platform::rtrim(order.get("cardtype").text());
        // Any other card type is stored empty, and the order takes that empty value back below.
        payment.set("paycctype", Value(isCardTypeLetter(cardtype) ? cardtype : std::string()));
        payment.set("paymop", Value(mop));
        for (const auto& [orderField, paymentField] : kCardColumns) {
            if (order.has(orderField) && payment.has(paymentField)) {
                payment.set(std::string(paymentField), order.get(orderField));
            }
        }
        payment.set("prime_amt",
                    Value(order.get("odr_total").decimal() - payment.get("payothamt").decimal()));
    }

    // The order is given the payment's values, not its own old ones. When `set_no_pay` is on, the
    // payment's card fields are empty, so the matching columns of the order are emptied too.
    std::vector<std::pair<std::string, Value>> orderChanges = {
        {"paynum", Value(paynum)},
        {"pending", Value(false)},
        {"holdreason", Value(std::string())},
        {"mop", payment.get("paymop")},
        {"cardtype", payment.get("paycctype")},
    };
    for (const auto& [orderField, paymentField] : kCardColumns) {
        if (order.has(orderField) && payment.has(paymentField)) {
            orderChanges.emplace_back(std::string(orderField), payment.get(paymentField));
        }
    }
    const Date today = session.clock().today();
    // An unreleased back order is not marked processed even when authorisation was asked for. The
    // settlement step below does not look at this.
    const bool unreleasedBackOrder =
        platform::rtrim(order.get("odr_type").text()) == "B" && !order.get("released").logical();
    if (setAuthorized && !unreleasedBackOrder) {
        orderChanges.emplace_back("processed", Value(true));
        payment.set("payprocdt", Value(today));
    }
    if (setSettled) {
        orderChanges.emplace_back("settled", Value(true));
        payment.set("paysettldt", Value(today));
        payment.set("collected", payment.get("prime_amt"));
    }

    // The payment row and the order's link to it land together or not at all.
    const Table::Position paymentsAt = payments->position();
    if (!platform::unlessRecordLocked([&] {
            platform::Transaction transaction(orders->database().connection());
            payments->append(payment);
            orders->replace(orderChanges);
            transaction.commit();
        })) {
        // Undoes the effect on the open tables: `payments` returns to its former row and the order
        // is read again as stored.
        payments->restore(paymentsAt);
        orders->refresh();
        session.ui().message(orderInUseText(ordernum));
        return false;
    }
    return true;
}

std::string orderInUseText(int64_t ordernum) {
    return "ERROR: Order number: " + std::to_string(ordernum) +
           " is in use by another. No payment record has been created.";
}

// Pays the order the session's `orders` table stands on, which the caller must have placed; the
// payment is found by number. False, without a message, for a zero or negative amount, a balance
// that is too small or a payment that already has a settlement date.
bool Apply_POA_Funds(Session& session, int64_t custnum, Decimal amount, int64_t paynum) {
    SelectionKeeper keeper(session);
    Table* orders = session.area("orders");
    if (orders == nullptr || orders->eof() || amount <= Decimal(0)) {
        return false;
    }
    Table* cust = dataTable(session, "cust", "custnum");
    // The balance may equal the amount: 50.00 on account covers a payment of 50.00. This early
    // test spares a transaction number when the funds are plainly short.
    if (cust == nullptr || !seekNumber(*cust, custnum) ||
        core::storedBalance(session, custnum) < amount) {
        return false;
    }
    Table* payments = dataTable(session, "payments", "paynum");
    // A settlement date means the payment was completed before, so it is not paid a second time.
    if (payments == nullptr || !seekNumber(*payments, paynum) ||
        !payments->get("paysettldt").isEmpty()) {
        return false;
    }
    if (dataTable(session, "payment_on_account") == nullptr) {
        return false;
    }
    int64_t transnum = GetRecNo(session, "payment_on_account", "transnum");
    if (transnum == -1) {
        return false;
    }

    const platform::DateTime now = session.clock().now();
    // The posting is asked to test the balance again, because another session may have used it
    // since the check above.
    core::AccountPosting debit{
        .transnum = transnum,
        .custnum = custnum,
        .credit = false,
        .amount = amount,
        .onlyWhatBalanceCovers = true,
        .checknum = "(AA-To Payment #: " + std::to_string(paynum),
    };

    // All four tables change together: a refused row, a balance that no longer covers the
    // amount or a payment another run posted already leaves none of them paid half way.
    bool paid = false;
    const bool ran = platform::unlessRecordLocked([&] {
        platform::Transaction transaction(orders->database().connection());
        // The flag is claimed before the debit, so of two runs on the same payment only one gets
        // as far as posting. Leaving here skips the commit, which gives up the claim together with
        // any posting.
        if (!core::claimPaymentFlag(session, paynum, "payaccproc") ||
            core::postAccountTransaction(session, debit) != core::PostingOutcome::Posted) {
            return;
        }
        payments->replace({
            {"paymop", Value("T")},
            {"payprocdt", Value(now.date())},
            {"paysettldt", Value(now.date())},
            {"collected", Value(amount)},
            {"prime_amt", Value(amount)},
        });
        orders->replace({
            {"settled", Value(true)},
            {"processed", Value(true)},
            {"mop", Value("T")},
        });
        transaction.commit();
        // Set after the commit. `ran` alone is not enough, since it is also true when the step
        // left early without paying.
        paid = true;
    });
    // The memory copies may hold rolled-back values; read the rows as stored again.
    cust->refresh();
    payments->refresh();
    orders->refresh();
    return ran && paid;
}

// Gives the earlier of `date` and the first required date among open purchase orders with an open
// line for the item. With `date` 10 June, an order due 3 June gives 3 June and one due 20 June
// gives 10 June. With no open line the result is an empty date, even when `date` holds one.
Date Calculate_Next_Expect_date(Session& session, Date date, std::string_view item) {
    SelectionKeeper keeper(session);
    Table* porders = dataTable(session, "porders");
    Table* poitems = dataTable(session, "poitems");
    if (porders == nullptr || poitems == nullptr) {
        return Date();
    }
    platform::Database& db = porders->database();
    const platform::TableSchema& po = porders->schema();
    const platform::TableSchema& lines = poitems->schema();
    // Column names come from the schemas, so the statement follows the stored names; the item and
    // both flags are bound as values.
    auto col = [](const platform::TableSchema& schema, const char* field) {
        return schema.field(field)->column();
    };
    const std::string sql =
        "SELECT p." + col(po, "required") + " FROM " + db.qualified(porders->physicalName()) +
        " p JOIN " + db.qualified(poitems->physicalName()) + " i ON i." + col(lines, "po_number") +
        " = p." + col(po, "po_number") + " WHERE i." + col(lines, "item") + " = ? AND i." +
        col(lines, "closed") + " = ? AND p." + col(po, "closed") + " = ? ORDER BY p." +
        col(po, "required");
    platform::Statement& st = db.connection().cached(sql);
    st.bindAll({Value(platform::rtrim(item)), Value(false), Value(false)});
    std::optional<Date> earliest;
    // The rows are sorted by required date, so the first one is enough.
    if (st.step()) {
        earliest = st.column(0, platform::ValueKind::Date).date();
    }
    // The connection keeps the statement for reuse, so it is reset before any return and does not
    // stay open on its row.
    st.reset();
    if (!earliest) {
        return Date();
    }
    // An empty `date` means nothing is expected yet, so the purchase order's date is taken as it
    // is.
    if (date.isEmpty() || *earliest < date) {
        return *earliest;
    }
    return date;
}

std::optional<std::string> SetStationNum(Session& session, std::string_view notSetText) {
    return SetStationNum(session,
                         StationTexts{.notSet = std::string(notSetText),
                                      .invalid = "Invalid ICVerify Station Number.",
                                      .tooLarge = "ICVerify Station Number is too large."});
}

// Gives the station as three digits from the ICVNUM environment variable: "7" becomes "007" and
// "42abc" becomes "042". "0", "-3" and "abc" are invalid, "1000" is too large; each refusal shows
// its text and returns nullopt.
std::optional<std::string> SetStationNum(Session& session, const StationTexts& texts) {
    const char* raw = std::getenv("ICVNUM");
    std::string text = platform::alltrim(raw == nullptr ? "" : raw);
    if (text.empty()) {
        session.ui().message(texts.notSet);
        return std::nullopt;
    }
    // Read as xBase val() reads it: the leading number, the rest ignored.
    char* end = nullptr;
    // `strtoll` sets `errno` on overflow but does not clear it on success, so an old value would
    // look like an overflow.
    errno = 0;
    long long number = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || number <= 0) {
        session.ui().message(texts.invalid);
        return std::nullopt;
    }
    if (errno == ERANGE || number > 999) {
        session.ui().message(texts.tooLarge);
        return std::nullopt;
    }
    // The number lies between 1 and 999 here, so there are one to three digits and the unsigned
    // subtraction cannot wrap.
    std::string digits = std::to_string(number);
    return std::string(3 - digits.size(), '0') + digits;
}

// Returns 0 when there is no answer file, when the user chooses to leave it in place, or when it
// was saved under the batch's name; -1 when the settings, the folder or the saving failed. So 0
// does not tell the caller that the answer file is gone.
int CheckToRenameAnsFile(Session& session, int64_t batchno) {
    SelectionKeeper keeper(session);
    ensureSettingsOpen(session, "datacfg", session.dataSet.datadir);
    ensureSettingsOpen(session, "cfg", session.dataSet.originaldir);
    const std::string folder = platform::alltrim(config::rowText(session, "datacfg", "icverdir"));
    // The timeout and the clerk are tested only for being set; this function does not use their
    // values.
    const Value timeout = config::rowValue(session, "cfg", "icvertmout");
    const std::string clerk = platform::alltrim(config::rowText(session, "datacfg", "icvclerk"));
    if (folder.empty() || timeout.isEmpty() || clerk.empty()) {
        session.ui().message(
            "ERROR: Unable to determine if Answer file exists.  ICVERIFY not configured "
            "properly.  Go to Setup screen.");
        return -1;
    }
    std::optional<std::string> station = SetStationNum(session);
    if (!station) {
        session.ui().message("ERROR: Unable to determine if Answer file exists.  " +
                             std::string(kStationNotSetText));
        return -1;
    }
    const fs::path local = localFolder(session, folder);
    std::error_code ec;
    if (!fs::is_directory(local, ec)) {
        session.ui().message(std::string(kIcvFolderInvalidText));
        return -1;
    }
    // The saved name is made of the batch number's digits only, so it stays in the folder.
    const std::string answerStem = "icver" + *station + ".ans";
    const std::string savedStem = "bt" + std::to_string(batchno) + ".ans";
    const std::string answerName = joinFolder(folder, answerStem);
    const std::string savedName = joinFolder(folder, savedStem);
    // The messages show names built from the folder as configured, while the file work uses the
    // local form of that folder.
    const fs::path answerFile = local / answerStem;
    const fs::path savedFile = local / savedStem;
    if (!fs::exists(answerFile, ec)) {
        return 0;
    }
    session.ui().message(
        "An Answer file currently exists in the ICVERIFY directory.  It can not be determined "
        "if it is for this batch or not.");
    if (!session.ui().yesno("Would you like to rename it to " + savedName +
                            " so it can be analyzed later?")) {
        return 0;
    }
    // The answer repeats the request lines, card numbers among them: the saved copy holds
    // them masked (the payment numbers and amounts an evaluation reads stay as they were).
    std::string reason;
    // The masked text is built under a name of its own in the same folder, so the saved name
    // appears only once the copy is complete, and the move stays within one file system.
    const fs::path maskedCopy = local / (savedStem + ".masking");
    if (!writeMaskedCopy(answerFile, maskedCopy, reason)) {
        session.ui().message("ERROR: Unable to rename " + answerName + " to " + savedName + ".  " +
                             reason);
        return -1;
    }
    const MoveResult moved = moveWithoutReplacing(maskedCopy, savedFile, reason);
    // Removed on both kinds of failure, so no unfinished copy is left behind.
    if (moved != MoveResult::Moved) {
        fs::remove(maskedCopy, ec);
    }
    switch (moved) {
        case MoveResult::Moved:
            // The original goes only after the saved copy has its final name; a failure before
            // this point leaves the answer where it was.
            fs::remove(answerFile, ec);
            return 0;
        case MoveResult::TargetExists:
            session.ui().message("Sorry, a saved Answer file already exists with name " +
                                 savedName);
            return -1;
        case MoveResult::Failed:
            session.ui().message("ERROR: Unable to rename " + answerName + " to " + savedName +
                                 ".  " + reason);
            return -1;
    }
    return -1;
}

// Adds one row to `gclost` for the number. When the table cannot be opened, nothing is written and
// the caller is not told.
void SaveUnusedGCNumbers(Session& session, std::string_view gcnum) {
    SelectionKeeper keeper(session);
    if (Table* gclost = dataTable(session, "gclost", {}, ModeClause::SHARED)) {
        Record row(gclost->schema());
        row.set("gcnum", Value(gcnum));
        gclost->append(row);
    }
}

// A numeric 0 stands for "no certificate for this item"; otherwise the field's value is handed on
// as stored.
Value GetGCNum(Session& session, int64_t itemnum) {
    SelectionKeeper keeper(session);
    Table* giftcert = dataTable(session, "giftcert", "gc_itemnum");
    if (giftcert == nullptr || !seekNumber(*giftcert, itemnum)) {
        return Value(0);
    }
    return giftcert->get("gc_gcnum");
}

// For types "B" and "R", digits four to ten are the parent order and digits two and three the
// suffix: 1020012345 gives "12345" padded to seven places, then "-02". Other types give the plain
// number in ten places.
std::string ReformatBORTNNumber(int64_t ordernum, std::string_view odrType) {
    const std::string ten = strN(ordernum, 10);
    const std::string type = platform::rtrim(odrType);
    if (type != "B" && type != "R") {
        return ten;
    }
    std::string parent = ten.substr(3, 7);
    // When the parent part holds only blanks and zeros, nothing is found and the whole part is
    // erased, which leaves seven blanks before the hyphen.
    parent.erase(0, parent.find_first_not_of(" 0"));
    return platform::padLeft(parent, 7) + "-" + ten.substr(1, 2);
}

// Reads the session's shipping list, where the first element of a row is the name and the second
// the number. The search does not stop at a match, so the last row with the number wins; rows that
// are too short or not numeric are passed over.
std::string ShipViaCo(const Session& session, int64_t smnum) {
    std::string name = "SMeth-Err";
    for (const auto& row : session.arrays.shiparr) {
        if (row.size() >= 2 && row[1].isNumeric() && row[1].decimal() == Decimal(smnum)) {
            name = row[0].isText() ? row[0].text() : row[0].display();
        }
    }
    return name;
}

std::string GetSMType(Session& session, int64_t smnum) {
    SelectionKeeper keeper(session);
    Table* shipmeth = dataTable(session, "shipmeth", "smnum");
    // An unknown method gives an empty type, whereas the name lookup below gives "~", so callers
    // must test the two differently.
    if (shipmeth == nullptr || !seekNumber(*shipmeth, smnum)) {
        return std::string();
    }
    return shipmeth->get("smtype").text();
}

std::string GetShipViaName(Session& session, int64_t smnum) {
    SelectionKeeper keeper(session);
    Table* shipmeth = dataTable(session, "shipmeth", "smnum");
    if (shipmeth == nullptr || !seekNumber(*shipmeth, smnum)) {
        return "~";
    }
    return shipmeth->get("smname").text();
}

// Keeps ASCII letters and digits and puts a hyphen for every other character: "AB 12/é" becomes
// "AB-12--". Different codes can meet in one result, as "A/1" and "A 1" both give "A-1", so the
// text cannot be turned back into the sku.
std::string BarcodeFriendly_sku(std::string_view sku) {
    const std::string trimmed = platform::rtrim(sku);
    std::string out;
    out.reserve(trimmed.size());
    for (size_t i = 0; i < trimmed.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(trimmed[i]);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            out += static_cast<char>(c);
            continue;
        }
        // A character of several bytes is one character: one hyphen in its place.
        if (c >= 0xC0) {
            // Passes over the UTF-8 continuation bytes that belong to this lead byte. The bound on
            // `i` covers a character cut off at the end of the text.
            while (i + 1 < trimmed.size() &&
                   (static_cast<unsigned char>(trimmed[i + 1]) & 0xC0) == 0x80) {
                ++i;
            }
        }
        out += '-';
    }
    return out;
}

}  // namespace quorvane::payments
