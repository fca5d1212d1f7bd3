/*
 * Builds the read-mostly view of one customer row and the texts it shows. The registered module
 * hands the row `cust` stands on to a `CustomerView`, whose constructor runs `PrepareDisplay` to
 * look up what the row itself lacks: country name, club caption and order count. Those results are
 * held in members until `clubs` runs the same step again, while the card, expiry, phone and amount
 * texts are worked out from the row on each call. Lookup tables are opened just for the step that
 * needs them and close with their `unique_ptr`; one that can't be opened leaves its default.
 */
#include "customers/custview.h"

#include <memory>
#include <string>

#include "core/report_services.h"
#include "core/table_open.h"
#include "maintenance/archive_years.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"

namespace quorvane::customers {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

/// The boxes of the view that take typing; nothing typed is kept.
constexpr std::string_view kEditableFields[] = {"active",   "donotmail", "badaddr",
                                                "custtype", "comments",  "custadvert"};

/// Orders of the customer that are not cancelled, whatever their kind.
int64_t countNotCancelled(const Table& orders, int64_t custnum) {
    // Table and column names come from the schema and the two values are bound as parameters, in
    // the order of the question marks. By SQL's rules a row whose `odr_status` is NULL fails the
    // `<>` test and isn't counted.
    const std::string sql = "SELECT COUNT(*) FROM " +
                            orders.database().qualified(orders.physicalName()) + " WHERE " +
                            orders.schema().field("custnum")->column() + " = ? AND " +
                            orders.schema().field("odr_status")->column() + " <> ?";
    return orders.database().connection().queryInt(sql, {Value(custnum), Value("D")}).value_or(0);
}

// True for text such as "************1234": at least one asterisk and no more than four digits. A
// bare "1234" or an empty text gives false, as no asterisk was seen, and so does a space or dash
// anywhere.
bool onlyMaskOrDigits(std::string_view text) {
    int digits = 0;
    bool masked = false;
    for (const char c : text) {
        if (c == '*') {
            masked = true;
        } else if (c >= '0' && c <= '9') {
            ++digits;
        } else {
            return false;
        }
    }
    return masked && digits <= 4;
}

}  // namespace

// The code is compared in capitals after trimming; a blank or unlisted one gives "Unknown".
std::string cardTypeText(std::string_view cardtype) {
    const std::string code = platform::alltrim(cardtype);
    if (code == "C")
        return "Check";
    if (code == "O")
        return "Money Order";
    if (code == "P")
        return "Purchase Order";
    if (code == "V")
        return "Visa";
    if (code == "M")
        return "MasterCard";
    if (code == "A")
        return "American Express";
    if (code == "D")
        return "Discover";
    return "Unknown";
}

// Adds the live orders to those of each archived year. A table that can't be opened adds zero, so
// the result may be lower than the true count without any message.
int64_t custviewOrderCount(core::Session& session, int64_t custnum, const platform::Date& entdate) {
    int64_t count = 0;
    if (std::unique_ptr<Table> orders = core::openDataSetApart(session, "orders", "_custview")) {
        count = countNotCancelled(*orders, custnum);
    }
    const auto years = maintenance::archiveYears(session);
    // No list of years is different from an empty one: the operator is told, and the live count
    // alone is returned.
    if (!years) {
        session.ui().message(std::string(maintenance::kOrdrhistMissingText));
        return count;
    }
    for (const maintenance::ArchiveYear& year : *years) {
        // Years before the customer was entered are skipped: with an entry date in 2019, 2018 is
        // passed over and 2019 still counted. An empty date rules out no year.
        if (!entdate.isEmpty() && year.year < entdate.year()) {
            continue;
        }
        // One year open at a time: the table closes at the end of each pass.
        if (std::unique_ptr<Table> orders =
                maintenance::openArchiveTable(session, year, "orders")) {
            count += countNotCancelled(*orders, custnum);
        }
    }
    return count;
}

CustomerView::CustomerView(core::Session& session, const Record& row)
    : m_session(session), m_row(row) {
    PrepareDisplay();
}

void CustomerView::PrepareDisplay() {
    m_cardTypeText = cardTypeText(platform::rtrim(m_row.get("cardtype").display()));

    // Emptied first, since this method runs more than once and a failed lookup must not leave an
    // earlier name.
    m_countryName.clear();
    const std::string country = platform::alltrim(m_row.get("country").display());
    if (!country.empty()) {
        if (std::unique_ptr<Table> table =
                core::openDataSetApart(m_session, "country", "_custview", "countrycd")) {
            if (table->seek(Value(country), platform::SeekMode::Exact)) {
                m_countryName = platform::rtrim(table->get("countrynm").display());
            }
        }
    }

    bool member = false;
    if (std::unique_ptr<Table> orvlcust =
            core::openDataSetApart(m_session, "orvlcust", "_custview")) {
        const int64_t custnum = m_row.get("custnum").integer();
        // Only rows with status "A" make a member. The filter has to be set before `goTop`, so
        // that end of file then means no such row.
        orvlcust->setFilter([custnum](const Record& row) {
            return row.get("custnum").integer() == custnum &&
                   platform::alltrim(row.get("ocodr_st").text()) == "A";
        });
        orvlcust->goTop();
        member = !orvlcust->eof();
    }
    m_clubCaption = member ? "Member" : "Not Member";

    const Value& entdate = m_row.get("entdate");
    // A value that isn't a date is passed on as a default `Date`.
    m_orderCount = custviewOrderCount(m_session, m_row.get("custnum").integer(),
                                      entdate.isDate() ? entdate.date() : platform::Date());
}

Value CustomerView::value(std::string_view field) const {
    return m_row.get(field);
}

// Accepts just the names in `kEditableFields`, matched exactly; for another name the row stays as
// it was and the result is false.
bool CustomerView::setValue(std::string_view field, const Value& value) {
    for (std::string_view editable : kEditableFields) {
        if (field == editable) {
            m_row.set(field, value);
            return true;
        }
    }
    return false;
}

std::string CustomerView::customerNumberText() const {
    return core::withThousands(m_row.get("custnum").integer());
}

std::string CustomerView::cardText() const {
    const std::string stored = platform::alltrim(m_row.get("cardnum").display());
    if (onlyMaskOrDigits(stored)) {
        return stored;
    }
    // An older row may still hold the number itself: masked here, never decrypted.
    if (const std::string masked = platform::maskCardNumber(stored); !masked.empty()) {
        return masked;
    }
    // Last resort when the card field yields no masked text: "1234" here becomes twelve asterisks
    // and "1234", and a blank field gives an empty text.
    const std::string last4 = platform::alltrim(m_row.get("cardnum_last4").display());
    return last4.empty() ? std::string() : std::string(12, '*') + last4;
}

std::string CustomerView::expiryText() const {
    std::string digits;
    for (const char c : platform::rtrim(m_row.get("exp").display())) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    if (digits.empty()) {
        return {};
    }
    // Padding to four keeps both `substr` calls in range, as a single digit would otherwise make
    // the second throw. "12/27" is reduced to "1227" and shown as "12/27"; digits after the fourth
    // are dropped.
    digits = platform::padRight(digits.substr(0, 4), 4);
    return digits.substr(0, 2) + "/" + digits.substr(2, 2);
}

std::string CustomerView::grossText() const {
    const Value& gross = m_row.get("gross");
    return gross.isNumeric() ? gross.decimal().toString(2) : std::string();
}

std::string CustomerView::phoneText(std::string_view field) const {
    const std::string text = platform::alltrim(m_row.get(field).display());
    if (text.empty()) {
        return {};
    }
    // As a picture mask fills its places: one character of the text for each '#'.
    std::string shown;
    // "5551234567" comes out as "(555) 123-4567". The mask has 18 places, so later characters are
    // cut off, and places left over become blanks that the final trim removes from the end.
    size_t next = 0;
    for (const char place : std::string_view("(###) ###-#### ########")) {
        if (place == '#') {
            shown += next < text.size() ? text[next++] : ' ';
        } else {
            shown += place;
        }
    }
    return platform::rtrim(shown);
}

int CustomerView::customerTypeChoice() const {
    const std::string type = platform::alltrim(m_row.get("custtype").display());
    if (type == "P")
        return 1;
    if (type == "O")
        return 2;
    if (type == "S")
        return 3;
    // Zero means that no choice is marked, for a blank or unlisted type.
    return 0;
}

void CustomerView::clubs() {
    guarded([this] {
        const int64_t custnum = m_row.get("custnum").integer();
        bool any = false;
        if (std::unique_ptr<Table> orvlcust =
                core::openDataSetApart(m_session, "orvlcust", "_custview")) {
            // Unlike the caption's test, this one ignores the status, so a customer shown as "Not
            // Member" can still have rows that open the membership view.
            orvlcust->setFilter(
                [custnum](const Record& row) { return row.get("custnum").integer() == custnum; });
            orvlcust->goTop();
            any = !orvlcust->eof();
        }
        if (any) {
            // The membership view reads the customer from `custnum`; the caller's value
            // comes back afterwards.
            core::PrivateMemvars memvars(m_session);
            memvars.set("custnum", Value(custnum));
            (void)m_session.modules.run(m_session, "orvlview", {});
        } else {
            m_session.ui().message(std::string(kNoClubsText));
        }
        // Run after either branch, once `memvars` has gone out of scope, to refresh the caption
        // and counts; the whole order count is repeated too.
        PrepareDisplay();
    });
}

void CustomerView::exitView() {
    close();
}

void registerCustomerViewModule(core::Modules& modules) {
    modules.add("custview", [](core::Session& session, const std::vector<Value>&) {
        Table* cust = session.area("cust");
        // Without a current customer row the module ends without showing anything.
        if (cust == nullptr || cust->eof()) {
            return;
        }
        CustomerView view(session, cust->record());
        session.screens().show(view);
    });
}

}  // namespace quorvane::customers
