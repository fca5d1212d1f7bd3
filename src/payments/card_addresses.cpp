/*
 * Records a customer's cards in the `cc_info` table and runs the picker that lists them, edits
 * their billing addresses and copies one into the payment. Rows are found by customer number plus
 * the keyed hash of the card number. The picker keeps two positions apart: the row the grid stands
 * on, and the card being edited, held by its hash until its changes are settled. Moving, saving
 * and picking pass through the same check for changes, and a write is followed by a rebuild of the
 * list and a reload of the edit fields.
 */
#include "payments/card_addresses.h"

#include <algorithm>
#include <utility>

#include "core/session.h"
#include "core/table_open.h"
#include "payments/card_helpers.h"
#include "payments/payment_values.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::payments {

using platform::Record;
using platform::Value;

namespace {

constexpr std::string_view kCardFile = "cc_info";
constexpr std::string_view kCardFileTag = "CNum_ccnum";
constexpr std::string_view kCardList = "cc_for_this_cust";
constexpr size_t kListedBrandWidth = 16;

// A refresh copies all five from a newly filled record, so the hash and the other forms of the
// number stay in step.
constexpr std::array<const char*, 5> kCardColumns = {"cardnum", "cardnum_enc", "cardnum_hmac",
                                                     "cardnum_first6", "cardnum_last4"};
// Indexed by CardAddressField, as are the widths below, so the order must match the enum: State is
// 3 and gives `ccstate` with width 2.
constexpr std::array<const char*, kCardAddressFieldCount> kAddressColumns = {
    "ccaddr", "ccaddr2", "cccity", "ccstate", "cczipcode"};
constexpr std::array<size_t, kCardAddressFieldCount> kAddressWidths = {40, 40, 20, 2, 10};

// Ownership of the table goes to the caller, which takes null to mean that there is no card file.
std::unique_ptr<platform::Table> openCardFile(core::Session& session, std::string_view suffix) {
    return core::openDataSetApart(session, kCardFile, suffix, kCardFileTag);
}

std::string fieldText(const Record& row, std::string_view field) {
    return platform::alltrim(platform::textOf(row.get(field)));
}

/// A card number laid out by its mask with every digit but the last four as "*".
std::string maskedLayout(std::string laidOut) {
    // The digits are counted first because the mask's separators must not count toward the last
    // four. In "1234-5678" there are 8 digits: the first four reach 5 to 8 in the test and become
    // "*", the fifth reaches 9 and stays, which gives "****-5678".
    const auto digits = static_cast<size_t>(
        std::count_if(laidOut.begin(), laidOut.end(), [](char c) { return c >= '0' && c <= '9'; }));
    size_t seen = 0;
    for (char& c : laidOut) {
        if (c >= '0' && c <= '9' && ++seen + 4 <= digits) {
            c = '*';
        }
    }
    return laidOut;
}

// Customer 1234 becomes six blanks and "1234". The fixed width keeps a prefix seek for customer 12
// from landing on the rows of customer 123.
std::string customerKey(int64_t custnum) {
    return platform::padLeft(std::to_string(custnum), 10);
}

}  // namespace

bool cardFileExists(core::Session& session) {
    return openCardFile(session, "_exists") != nullptr;
}

std::string cardFileKey(int64_t custnum, std::string_view cardHash) {
    return customerKey(custnum) + std::string(cardHash);
}

// The record is filled before the serial write starts, because the lookup key needs the hash that
// setCardColumns puts into it.
bool recordCardOnFile(core::Session& session, const CardOnFile& card, CardOnFileRule rule) {
    const std::string digits = FixCardnum(card.number);
    if (digits.empty()) {
        return true;
    }
    std::unique_ptr<platform::Table> file = openCardFile(session, "_record");
    if (file == nullptr) {
        return true;
    }
    Record row(file->schema());
    if (!setCardColumns(session, row, "cardnum", digits)) {
        return false;
    }
    // The address columns are not among these, so a refresh passes no billing address to the
    // table.
    const std::vector<std::pair<std::string, Value>> described = {
        {"exp", Value(card.exp)},           {"custnum", Value(card.custnum)},
        {"lastname", Value(card.lastname)}, {"firstname", Value(card.firstname)},
        {"cardtype", Value(card.cardtype)},
    };
    const std::string key = cardFileKey(card.custnum, fieldText(row, "cardnum_hmac"));
    const bool ran = platform::runSerialWrite(*file, [&] {
        if (file->seek(Value(key), platform::SeekMode::Exact)) {
            // Under AddOnly a present row ends the write unchanged, and the call still reports
            // success.
            if (rule == CardOnFileRule::AddOrRefresh) {
                std::vector<std::pair<std::string, Value>> fields = described;
                for (const char* column : kCardColumns) {
                    fields.emplace_back(column, row.get(column));
                }
                file->replace(fields);
            }
            return;
        }
        for (const auto& [field, value] : described) {
            row.set(field, value);
        }
        (void)file->append(row);
    });
    if (!ran) {
        session.ui().message(std::string(kCardFileBusyText));
    }
    return ran;
}

// --- the picker -----------------------------------------------------------------------------

CardAddresses::CardAddresses(PaymentValues& values)
    : m_values(values), m_session(values.session()), m_custnum(values.whole("custnum")) {
    platform::Store& store = m_session.store();
    m_list = platform::WorkTable::create(store.work(), store.registry().layout(kCardList),
                                         std::string(kCardList));
    const std::string digits = FixCardnum(values.text("tmpcardnum"));
    // Taken once, before anything is edited, so that pick can tell the payment's own card from
    // another.
    m_paymentHash = cardHash(m_session, digits);
    // The card is recorded before the list is built so that it can appear there. The result is
    // dropped: when the write fails, the picker still opens with the cards already on file.
    if (!digits.empty()) {
        (void)recordCardOnFile(m_session,
                               {.custnum = m_custnum,
                                .number = digits,
                                .exp = values.text("exp"),
                                .cardtype = CCTypeByNum(digits),
                                .firstname = values.text("firstname"),
                                .lastname = values.text("lastname")},
                               CardOnFileRule::AddOrRefresh);
    }
    rebuild();
    // The first row is the fallback; the search below replaces it when a row's clear number begins
    // with the payment's digits. The listed number is masked and could not be compared.
    m_current = m_rows.empty() ? -1 : 0;
    if (!digits.empty()) {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (clearNumberOf(m_rows[i]).starts_with(digits)) {
                m_current = static_cast<int>(i);
                break;
            }
        }
    }
    showStored();
}

CardAddresses::~CardAddresses() = default;

// Collects the customer's cards, sorts them and mirrors them in the work table. m_current is not
// adjusted here, so a caller must set it again before using it as an index. With no card file the
// list ends up empty.
void CardAddresses::rebuild() {
    std::vector<std::pair<Record, std::string>> rows;
    std::unique_ptr<platform::Table> file = openCardFile(m_session, "_list");
    if (file != nullptr) {
        const std::string key = customerKey(m_custnum);
        // The key starts with the customer number, so a customer's rows stand together and the
        // walk can end at the first row of another customer.
        for (bool more = file->seek(Value(key), platform::SeekMode::Prefix);
             more && !file->eof() && platform::integerOf(file->get("custnum")) == m_custnum;
             file->skip()) {
            const Record& stored = file->record();
            Record listed(m_list->schema());
            platform::copyShared(stored, listed);
            // Read from the stored row, since the listed one receives the spelled-out brand while
            // the mask is looked up by the stored type.
            const std::string storedType = fieldText(stored, "cardtype");
            listed.set("cardtype",
                       Value(platform::padRight(SpellCCName(storedType), kListedBrandWidth)));
            const std::string mask = GetMopValue(m_session, "mask", storedType, "PMTMETHOD", true);
            // The list shows the number masked, laid out as the brand shows numbers; the
            // clear number stays in memory here and is kept only as the work table's
            // encrypted column until a card is picked.
            listed.set("cardnum",
                       Value(maskedLayout(ParseCCNum(
                           m_session, clearCardNumber(m_session, stored, "cardnum"), mask))));
            // No security code is kept on file; an older row's is never shown.
            listed.set("cvv2", Value(""));
            listed.set("cvv2_enc", Value(""));
            rows.emplace_back(std::move(listed), mask);
        }
    }
    // Brand first, then expiry compared as text; rows equal in both keep the order of the file.
    // Row and mask move as a pair, which keeps m_rows[i] and m_masks[i] on the same card.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        const std::string brandA =
            platform::padRight(platform::textOf(a.first.get("cardtype")), kListedBrandWidth);
        const std::string brandB =
            platform::padRight(platform::textOf(b.first.get("cardtype")), kListedBrandWidth);
        if (brandA != brandB) {
            return brandA < brandB;
        }
        return platform::textOf(a.first.get("exp")) < platform::textOf(b.first.get("exp"));
    });
    m_rows.clear();
    m_masks.clear();
    for (auto& [row, mask] : rows) {
        m_rows.push_back(std::move(row));
        m_masks.push_back(std::move(mask));
    }
    // Emptied first, so that a later rebuild does not list the cards twice.
    m_list->zap();
    m_list->appendAll(m_rows);
}

std::string CardAddresses::clearNumberOf(const Record& row) const {
    return clearCardNumber(m_session, row, "cardnum");
}

// A rebuild can change a card's index, so cards are found again by hash; -1 when no listed row has
// it.
int CardAddresses::rowOfHash(const std::string& hash) const {
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (fieldText(m_rows[i], "cardnum_hmac") == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Loads the edit fields from the current row. While changes are pending, the hash, number, expiry
// and code keep naming the card being edited and only the address is read from the row, so a
// caller that means to switch cards has to lower m_changed first.
void CardAddresses::showStored() {
    if (m_current < 0) {
        m_address.fill({});
        m_editedHash.clear();
        m_creditcardnumber.clear();
        m_expirationdate.clear();
        m_cvv2number.clear();
        return;
    }
    const Record& row = m_rows[static_cast<size_t>(m_current)];
    if (!m_changed) {
        m_editedHash = fieldText(row, "cardnum_hmac");
        m_creditcardnumber = fieldText(row, "cardnum");
        m_expirationdate = fieldText(row, "exp");
        m_cvv2number = fieldText(row, "cvv2");
    }
    for (size_t i = 0; i < kCardAddressFieldCount; ++i) {
        m_address[i] = fieldText(row, kAddressColumns[i]);
    }
}

// Columns run from 0 to 3; a row or column beyond the range throws std::out_of_range through at().
std::string CardAddresses::cell(size_t row, size_t column) const {
    static constexpr std::array<const char*, 4> kColumns = {"cardtype", "cardnum", "exp", "cvv2"};
    const std::string text = platform::textOf(m_rows.at(row).get(kColumns.at(column)));
    // The store keeps no trailing blanks; the brand is listed 16 wide.
    return column == 0 ? platform::padRight(text, kListedBrandWidth) : text;
}

std::string CardAddresses::customerLine() const {
    if (m_current < 0) {
        return {};
    }
    const Record& row = m_rows[static_cast<size_t>(m_current)];
    return std::to_string(platform::integerOf(row.get("custnum"))) + "  " +
           fieldText(row, "lastname") + ", " + fieldText(row, "firstname");
}

std::string CardAddresses::cardLine() const {
    if (m_current < 0) {
        return {};
    }
    const Record& row = m_rows[static_cast<size_t>(m_current)];
    return fieldText(row, "cardtype") + "  " + fieldText(row, "cardnum") + "  " +
           fieldText(row, "exp") + "  " + fieldText(row, "cvv2");
}

std::string CardAddresses::address(CardAddressField field) const {
    return m_address[static_cast<size_t>(field)];
}

size_t CardAddresses::addressWidth(CardAddressField field) {
    return kAddressWidths[static_cast<size_t>(field)];
}

// The cut comes before the capitals: "texas" left in the state field becomes "te", then "TE".
void CardAddresses::leaveAddress(CardAddressField field, std::string_view text) {
    const auto index = static_cast<size_t>(field);
    std::string value = platform::alltrim(text);
    if (value.size() > kAddressWidths[index]) {
        // Trimmed again because the cut can fall just after a blank and leave it at the end.
        value = platform::alltrim(value.substr(0, kAddressWidths[index]));
    }
    if (field == CardAddressField::State) {
        value = platform::upper(value);
    }
    m_address[index] = value;
    // With an empty list there is no stored value to differ from, so the flag is not raised.
    // Leaving a field never lowers it; that is left to writeAddress and cancel.
    if (m_current >= 0 &&
        value != fieldText(m_rows[static_cast<size_t>(m_current)], kAddressColumns[index])) {
        m_changed = true;
    }
}

// Settles pending changes before the caller goes on. After Yes, writeAddress has made the grid's
// row the edited card, so the lookup below stays on it. After No, m_editedHash still names the old
// card and the lookup takes the grid back to it; m_changed stays set, which is how moveTo
// recognises the refusal.
void CardAddresses::checkForChanges() {
    if (m_changed && m_session.ui().yesno(std::string(kSaveCardQuestion))) {
        writeAddress();
    }
    const int edited = rowOfHash(m_editedHash);
    if (edited >= 0) {
        m_current = edited;
    }
}

// The row to write is found by m_editedHash and not by the grid, which may already stand on
// another card. The names come from the payment's values, the expiry from the row as it was
// loaded.
void CardAddresses::writeAddress() {
    std::unique_ptr<platform::Table> file = openCardFile(m_session, "_address");
    if (file != nullptr) {
        bool found = false;
        std::vector<std::pair<std::string, Value>> fields = {
            {"exp", Value(m_expirationdate)},
            {"custnum", Value(m_custnum)},
            {"lastname", Value(m_values.text("lastname"))},
            {"firstname", Value(m_values.text("firstname"))},
        };
        for (size_t i = 0; i < kCardAddressFieldCount; ++i) {
            fields.emplace_back(kAddressColumns[i], Value(m_address[i]));
        }
        const std::string key = cardFileKey(m_custnum, m_editedHash);
        const bool ran = platform::runSerialWrite(*file, [&] {
            if (m_editedHash.empty() || !file->seek(Value(key), platform::SeekMode::Exact)) {
                return;
            }
            found = true;
            // The type is worked out from the stored number, which can be read only once the seek
            // has landed on the row.
            fields.emplace_back(
                "cardtype",
                Value(CCTypeByNum(clearCardNumber(m_session, file->record(), "cardnum"))));
            file->replace(fields);
        });
        if (!ran) {
            m_session.ui().message(std::string(kCardFileBusyText));
        } else if (!found) {
            // m_creditcardnumber holds the number as listed, so the message shows it masked.
            m_session.ui().message(
                "An error occured trying to update the credit card. \nCredit "
                "Card # " +
                m_creditcardnumber + " was not found for Customer # " + customerKey(m_custnum));
        }
    }
    // The row the grid stands on now becomes the card being edited.
    const std::string current =
        m_current >= 0 ? fieldText(m_rows[static_cast<size_t>(m_current)], "cardnum_hmac")
                       : std::string();
    // Lowered before showStored, which would otherwise keep the old card's hash and number. The
    // grid row's hash was taken above because the rebuild replaces the rows and may reorder them.
    m_changed = false;
    rebuild();
    m_current = rowOfHash(current);
    if (m_current < 0 && !m_rows.empty()) {
        m_current = 0;
    }
    showStored();
}

void CardAddresses::moveTo(size_t row) {
    if (row >= m_rows.size()) {
        return;
    }
    // The grid moves before the question is asked, because writeAddress makes the grid's row the
    // next card to edit.
    m_current = static_cast<int>(row);
    if (!m_changed) {
        showStored();
        return;
    }
    checkForChanges();
    if (m_changed) {
        // Refused: the card being edited stays current with its stored address shown.
        showStored();
    }
}

void CardAddresses::save() {
    checkForChanges();
}

void CardAddresses::cancel() {
    if (m_session.ui().yesno(std::string(kCancelCardQuestion))) {
        // With the flag down, showStored reloads the card's hash, number and expiry as well as its
        // address. After No, the edits and the flag stay as they are.
        m_changed = false;
        showStored();
    }
}

// The row is read only after checkForChanges, which may rebuild the list or move m_current. With
// an empty list nothing is copied, picked() stays false and the dialog still closes.
void CardAddresses::pick() {
    checkForChanges();
    if (m_current >= 0) {
        const Record& row = m_rows[static_cast<size_t>(m_current)];
        const std::string clear = clearNumberOf(row);
        m_values.set("tmpcctype", row.get("cardtype"));
        m_values.set("tmpcardnum",
                     Value(ParseCCNum(m_session, clear, m_masks[static_cast<size_t>(m_current)])));
        m_values.set("exp", row.get("exp"));
        // The file keeps no security code: the payment's own stays with its own card, any
        // other card starts without one.
        if (fieldText(row, "cardnum_hmac") != m_paymentHash) {
            m_values.set("cvv2", Value(""));
        }
        m_picked = true;
    }
    close();
}

void CardAddresses::doubleClick(size_t row, size_t column) {
    if (column >= 3) {
        return;
    }
    // pick takes whichever row moveTo leaves current; after a refused save that is the card being
    // edited, not the one clicked.
    moveTo(row);
    pick();
}

}  // namespace quorvane::payments
