/*
 * Runs the customer details screen as a second view on the edit copy held by an open
 * CustomerScreen: the boxes read and write through that screen, and saving is handed to it. The
 * card box is the exception, since typing waits in a local buffer until takeCard accepts or
 * refuses it, which happens before a save, on exit and in finish. Opening builds a work table of
 * catalogs sent and the two club captions, and both are rebuilt when another customer comes up.
 * Buttons that lead to other modules mostly save first, pass the customer number in the memory
 * variable `custnum`, and afterwards refresh what the module may have changed. The read-only
 * windows get their rows as plain text from helpers that mask or blank the card and leave out the
 * security code.
 */
#include "customers/customer_details.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/folders.h"
#include "core/passwords.h"
#include "core/table_grid.h"
#include "core/table_open.h"
#include "customers/customer_orders.h"
#include "customers/customer_record.h"
#include "customers/ship_to.h"
#include "maintenance/archive_years.h"
#include "payments/card_helpers.h"
#include "platform/crypto/card_vault.h"
#include "platform/files/dbf_file.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::customers {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

namespace fs = std::filesystem;

// Each of these names serves three times: as the layout looked up in the registry, as the work
// table's name and as the work area under which the session finds and closes it.
constexpr std::string_view kCatalogsSentTable = "temp_cat_hist";
constexpr std::string_view kShipToOrdersTable = "ShpToTmp";
/// The client whose demographics are the music-buyer questionnaire.
constexpr int kMusicBuyerClient = 34;

/// The boxes of the screen bound straight to the edit copy.
constexpr std::string_view kBoundFields[] = {"termsdesc",  "comments",   "no_case",
                                             "contact_dt", "cp_expires", "entdate"};

// The comparison is exact, so the caller passes the name in lower case, as setValue does.
bool isBoundField(std::string_view field) {
    return std::find(std::begin(kBoundFields), std::end(kBoundFields), field) !=
           std::end(kBoundFields);
}

/// A value as a read-only grid shows it.
std::string cellText(const Value& value) {
    // Only trailing blanks go; leading ones stay visible. The typed cases come first because an
    // empty date or date-time must give an empty cell, and whatever is left falls through to the
    // value's own display form.
    if (value.isText()) {
        return platform::rtrim(value.text());
    }
    if (value.isLogical()) {
        return value.logical() ? "T" : "F";
    }
    if (value.isDate()) {
        return value.date().isEmpty() ? std::string() : value.date().toMdy();
    }
    if (value.isDateTime()) {
        return value.dateTime().isEmpty() ? std::string() : value.dateTime().toMdy();
    }
    return value.display();
}

/// The columns "View Record" never shows: the card's safe forms and the security code.
bool hiddenRecordColumn(std::string_view field) {
    return core::isSafeFormColumn(field) || platform::lower(field).starts_with("cvv2");
}

// A variable that was not set counts as false, so callers need not create it first.
bool memvarFlag(core::Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value != nullptr && platform::logicalOf(*value);
}

/// The file an RFM setting names: as written (Windows form or ours, absolute or relative
/// to the installation), else in the data folder, each also with ".dbf" added when the
/// name has no extension. nullopt when none of them is a file.
std::optional<fs::path> rfmFile(core::Session& session, const std::string& setting) {
    // Candidates are tried in order and the first existing file wins. The setting `RFM\scores`
    // with a data folder gives four: the name as written, the same with ".dbf", then the data
    // folder joined with `RFM/scores`, and that with ".dbf". With an extension in the setting only
    // the two plain names remain.
    std::vector<std::string> names{setting};
    std::string slashed = setting;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    // After the slashes are turned, `/x` and `C:/x` count as absolute and are not looked for in
    // the data folder.
    const bool relative = !slashed.starts_with('/') && !(slashed.size() > 1 && slashed[1] == ':');
    if (relative && !session.dataSet.datadir.empty()) {
        names.push_back(core::joinFolder(session.dataSet.datadir, slashed));
    }
    std::vector<std::string> candidates;
    for (const std::string& name : names) {
        candidates.push_back(name);
        if (fs::path(slashed).extension().empty()) {
            candidates.push_back(name + ".dbf");
        }
    }
    for (const std::string& candidate : candidates) {
        const std::string local = core::localFolder(session, candidate);
        // The error_code form reports a failed lookup as false instead of throwing, so an
        // unreachable path merely moves the search on to the next candidate.
        std::error_code ec;
        if (!local.empty() && fs::is_regular_file(local, ec)) {
            return fs::path(local);
        }
    }
    return std::nullopt;
}

}  // namespace

// --- the read-only windows ----------------------------------------------------------------

DetailsGrid::DetailsGrid(std::string_view form, std::string title,
                         std::vector<std::string> headings,
                         std::vector<std::vector<std::string>> rows)
    : m_form(form == kRfmForm ? kRfmForm : kRecordForm),
      m_title(std::move(title)),
      m_headings(std::move(headings)),
      m_rows(std::move(rows)) {}

// Gives one name and value pair per column, in schema order, with the hidden columns left out. The
// result is plain text, independent of the table the row came from.
std::vector<std::vector<std::string>> customerRecordRows(const Record& row, bool hideCard) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < row.size(); ++i) {
        const std::string& name = row.schema().fields()[static_cast<size_t>(i)].name;
        if (hiddenRecordColumn(name)) {
            continue;
        }
        std::string text = cellText(row.at(i));
        if (name == "cardnum") {
            // The column holds the masked text; an older row's clear number is masked here.
            if (hideCard) {
                // With the card hidden the line itself stays in the list; only its value is blank.
                // The expiry is treated the same way below.
                text.clear();
            } else if (text.find('*') == std::string::npos) {
                text = platform::maskCardNumber(text);
            }
        } else if (name == "exp" && hideCard) {
            text.clear();
        }
        rows.push_back({name, std::move(text)});
    }
    return rows;
}

// A non-empty message means there is nothing to show, and the caller must test it before using the
// rows: headings may already be filled when a read fails or no row matches. Rows come back only
// together with an empty message.
RfmScores readRfmScores(core::Session& session, std::string_view setting, int64_t custnum) {
    RfmScores scores;
    const std::string name = platform::alltrim(setting);
    if (name.empty()) {
        scores.message = std::string(kRfmMissingText) + std::string(kRfmNoSettingText);
        return scores;
    }
    const std::optional<fs::path> file = rfmFile(session, name);
    if (!file) {
        scores.message = std::string(kRfmMissingText) + name;
        return scores;
    }
    std::string error;
    std::unique_ptr<platform::DbfReader> reader = platform::DbfReader::open(*file, error);
    if (reader == nullptr) {
        scores.message = error;
        return scores;
    }
    // Both columns are looked up before any row is read, because their indexes are cast to size_t
    // below and a negative one would become a huge position.
    const int custnumField = reader->fieldIndex("custnum");
    const int setField = reader->fieldIndex("wtsetnum");
    if (custnumField < 0 || setField < 0) {
        scores.message = "The RFM file " + name + " has no CUSTNUM or WTSETNUM column.";
        return scores;
    }
    for (const platform::FieldDef& field : reader->fields()) {
        scores.headings.push_back(platform::lower(field.name));
    }
    std::vector<std::pair<int64_t, std::vector<std::string>>> found;
    // A customer without a number skips the reading altogether and ends in the "no rows" message,
    // so rows numbered 0 in the file cannot be taken for theirs.
    while (custnum > 0) {
        // A false return has two meanings here: with an error text the read failed, and the rows
        // gathered so far are dropped rather than shown as a partial result; without one the file
        // has ended.
        if (!reader->next(error)) {
            if (!error.empty()) {
                scores.message = error;
                scores.rows.clear();
                return scores;
            }
            break;
        }
        // Rows marked deleted remain in a DBF file until it is packed, so they have to be passed
        // over explicitly.
        if (reader->deleted() ||
            platform::integerOf(reader->value(static_cast<size_t>(custnumField))) != custnum) {
            continue;
        }
        std::vector<std::string> cells;
        for (const Value& value : reader->values()) {
            cells.push_back(cellText(value));
        }
        // The set number travels beside the formatted cells so that sorting compares numbers; as
        // text, 10 would come before 9.
        found.emplace_back(platform::integerOf(reader->value(static_cast<size_t>(setField))),
                           std::move(cells));
    }
    // Rows of the same set keep their file order: sets 3, 1, 3 become 1, then the first 3, then
    // the second.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& row : found) {
        scores.rows.push_back(std::move(row.second));
    }
    if (scores.rows.empty()) {
        scores.message = std::string(kNoRfmRowsText);
    }
    return scores;
}

// --- the details screen ------------------------------------------------------------------

CustomerDetails::CustomerDetails(core::Session& session, CustomerScreen& screen)
    : m_session(session), m_screen(screen) {}

// Covers the case where finish was not reached, so the work area does not outlive the screen.
// Unlike finish it leaves a half-typed card alone.
CustomerDetails::~CustomerDetails() {
    if (!m_finished) {
        (void)m_session.closeArea(kCatalogsSentTable);
    }
}

// Read from the customer screen on every call instead of being kept here, because a save can
// number a new customer and a ship-to order can switch the screen to its buyer.
int64_t CustomerDetails::custnum() const {
    return platform::integerOf(m_screen.value("custnum"));
}

// Every mode other than "EDIT" counts as adding.
bool CustomerDetails::adding() const {
    return m_screen.mode() != "EDIT";
}

// The hide setting applies only to a stored customer; for a new one the card has to stay open for
// typing. While m_cardHidden is set, chooseMethod, typeCard and setExpiry refuse input.
void CustomerDetails::open() {
    buildCatalogsSent();
    m_cardHidden = !adding() && config::rowLogical(m_session, "datacfg", "hide_ccnum");
    resetCardBox();
    m_viewRecordEnabled = !adding();
    setClubCaptions();
}

// Can be called more than once; only the first call does anything. The typed card is settled only
// while the customer screen is still open, since the number goes into that screen's edit copy.
void CustomerDetails::finish() {
    if (m_finished) {
        return;
    }
    if (m_cardTyped && !m_screen.closed()) {
        // Closed while the box was still being typed in: taken as leaving it; a number
        // refused there is dropped (its message shown once) and the stored one kept.
        if (!takeCard(false)) {
            m_cardTyped = false;
        }
    }
    (void)m_session.closeArea(kCatalogsSentTable);
    // Set last, so that the destructor does not close the area a second time.
    m_finished = true;
}

// Discards anything typed and not yet taken. Used where the screen's card has just been settled or
// replaced: on opening, after a save and after a switch of customer.
void CustomerDetails::resetCardBox() {
    m_cardTyped = false;
    m_cardBox = m_screen.tmpcardtype() > 0 ? m_screen.text("cardnum") : std::string();
}

// Can be run again at any time: the old area is closed before a new table of the same name is
// built. The area is added even when the customer has no number or the source table cannot be
// opened; it is then empty.
void CustomerDetails::buildCatalogsSent() {
    (void)m_session.closeArea(kCatalogsSentTable);
    m_catalogs.clear();
    auto list = platform::WorkTable::create(m_session.store().work(),
                                            m_session.store().registry().layout(kCatalogsSentTable),
                                            std::string(kCatalogsSentTable));
    const int64_t number = custnum();
    std::vector<Record> rows;
    if (number > 0) {
        if (std::unique_ptr<Table> sent =
                core::openDataSetApart(m_session, "catalogs_sent_to_custs", "_details")) {
            sent->setFilter(
                platform::TableFilter{{{"custnum", platform::Comparison::Equal, Value(number)}}});
            std::unique_ptr<Table> catalogs =
                core::openDataSetApart(m_session, "catalogs", "_details", "catnum");
            for (sent->goTop(); !sent->eof(); sent->skip()) {
                Record row(list->schema());
                // Only columns the work layout also has are copied, so the stored table may carry
                // further ones.
                for (const platform::FieldDef& field : sent->schema().fields()) {
                    if (row.has(field.name)) {
                        row.set(field.name, sent->get(field.name));
                    }
                }
                // The title comes from a second table. If that table cannot be opened or the
                // catalog number is not found, the row is still listed.
                if (catalogs != nullptr &&
                    catalogs->seek(sent->get("catnum"), platform::SeekMode::Exact)) {
                    row.set("cattitle", catalogs->get("cattitle"));
                }
                rows.push_back(std::move(row));
            }
        }
    }
    // Oldest first; rows with the same time stamp keep the order in which they were read.
    std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
        return a.get("tag_dt_tm").dateTime() < b.get("tag_dt_tm").dateTime();
    });
    for (const Record& row : rows) {
        (void)list->append(row);
        // Filled in the same loop as the work table, so line n on the screen matches row n there.
        // A change to one order must be made in both.
        m_catalogs.push_back({cellText(row.get("cattitle")), cellText(row.get("tag_dt_tm"))});
    }
    // The position is set while the pointer is still held, because the next line hands ownership
    // to the session and leaves `list` empty.
    list->goTop();
    m_session.addArea(std::move(list));
}

void CustomerDetails::setClubCaptions() {
    const int64_t number = custnum();
    // Membership for the captions needs a row with status "A". A table that cannot be opened, or a
    // customer without a number, reads as not a member.
    auto member = [&](std::string_view table) {
        std::unique_ptr<Table> clubs = core::openDataSetApart(m_session, table, "_details");
        if (clubs == nullptr || number <= 0) {
            return false;
        }
        clubs->setFilter(platform::TableFilter{{
            {"custnum", platform::Comparison::Equal, Value(number)},
            {"ocodr_st", platform::Comparison::Equal, Value("A")},
        }});
        clubs->goTop();
        return !clubs->eof();
    };
    m_continuityCaption = std::string(member("orvlcust") ? kMemberText : kNotMemberText);
    m_replenishmentCaption = std::string(member("clubs") ? kMemberText : kNotMemberText);
}

// --- the boxes -------------------------------------------------------------------------------

Value CustomerDetails::value(std::string_view field) const {
    return m_screen.value(field);
}

std::string CustomerDetails::text(std::string_view field) const {
    return m_screen.text(field);
}

// Accepts only the fields in kBoundFields. The card, expiry and security code are refused here and
// have to go through their own methods, which check them.
bool CustomerDetails::setValue(std::string_view name, const Value& typed) {
    const std::string field = platform::lower(name);
    if (!isBoundField(field)) {
        return false;
    }
    const platform::FieldDef* def = m_screen.edit().copy.schema().field(field);
    // Only text typed into a date field needs parsing; a value that is already a date goes
    // straight through at the end.
    if (def != nullptr && def->kind() == platform::ValueKind::Date && typed.isText()) {
        const std::string text = platform::alltrim(typed.text());
        if (text.empty()) {
            // An emptied box is a valid entry and stores the empty date, whereas text that cannot
            // be parsed returns false and leaves the field as it was.
            return m_screen.setValue(field, Value(Date()));
        }
        const std::optional<Date> date = Date::parseMdy(text);
        return date && m_screen.setValue(field, Value(*date));
    }
    return m_screen.setValue(field, typed);
}

const std::vector<PaymentMethod>& CustomerDetails::methods() const {
    return m_screen.amethods();
}

int CustomerDetails::method() const {
    return m_screen.tmpcardtype();
}

// Row 0 stands for no method, so the upper bound is inclusive: with three methods, 0 to 3 are
// accepted and -1 and 4 refused. Choosing a method also drops a number still being typed.
bool CustomerDetails::chooseMethod(int row) {
    if (m_cardHidden || row < 0 || row > static_cast<int>(methods().size())) {
        return false;
    }
    m_screen.setTmpcardtype(row);
    m_cardTyped = false;
    m_cardBox = m_screen.text("cardnum");
    return true;
}

// Only the buffer changes here. The edit copy keeps its old number until takeCard runs, so no
// check is made while typing.
bool CustomerDetails::typeCard(std::string_view typed) {
    if (m_cardHidden) {
        return false;
    }
    m_cardBox = std::string(typed);
    m_cardTyped = true;
    return true;
}

bool CustomerDetails::leaveCard() {
    return takeCard(true);
}

// True means nothing is pending any more, false that the number was refused. After a refusal
// m_cardTyped stays set, so a later save or exit tries the same text again and is stopped too.
bool CustomerDetails::takeCard(bool repeatMessage) {
    if (!m_cardTyped) {
        return true;
    }
    const std::string number = payments::ConCatCCNum(platform::alltrim(m_cardBox));
    // Built by the same rule as resetCardBox, so a box that was typed in but ends up as displayed
    // is recognised as unchanged.
    const std::string shown = m_screen.tmpcardtype() > 0 ? m_screen.text("cardnum") : std::string();
    if (number == shown) {
        // Left as it was shown (the masked number, or nothing while no method is chosen):
        // the stored number stays.
        m_cardTyped = false;
        return true;
    }
    // A mask is not a number: only digits typed anew replace the stored card.
    if (number.find('*') != std::string::npos || !m_screen.setValue("cardnum", Value(number))) {
        // Suppresses a second message for the same text: a number refused on leaving the box is
        // refused silently when the save follows, while a different bad number is reported.
        // Leaving the box itself reports every time.
        if (repeatMessage || m_refusedCard != m_cardBox) {
            m_session.ui().message("Invalid credit card number.");
        }
        m_refusedCard = m_cardBox;
        return false;
    }
    m_cardTyped = false;
    // Read back from the screen so that the box shows what the next comparison in takeCard will
    // use.
    m_cardBox = m_screen.text("cardnum");
    return true;
}

std::string CustomerDetails::expiry() const {
    return m_screen.text("exp");
}

bool CustomerDetails::setExpiry(std::string_view typed) {
    if (m_cardHidden) {
        return false;
    }
    // A box holding no more than its slash holds no expiry.
    const std::string text = platform::alltrim(typed);
    return m_screen.setValue("exp", Value(text == "/" ? std::string() : text));
}

// A hidden expiry cannot be changed here, so it passes without a check; otherwise it could hold
// the user in a box that takes no typing.
bool CustomerDetails::leaveExpiry() {
    return m_cardHidden || payments::validexpire(m_session, m_screen.text("exp"));
}

// Only the length of the code gets out: three characters give "***", and a missing or non-text
// variable gives an empty string.
std::string CustomerDetails::cvvMask() const {
    const Value* code = m_session.memvar("vc_todayscc_cvv2num");
    const size_t digits =
        code != nullptr && code->isText() ? platform::alltrim(code->text()).size() : 0;
    return std::string(digits, '*');
}

bool CustomerDetails::setCvv(std::string_view typed) {
    const std::string code = platform::alltrim(typed);
    // An empty entry passes, which lets the code be cleared. The explicit range test accepts only
    // ASCII digits, whatever the locale.
    if (code.size() > 4 ||
        !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    return m_screen.setValue("cvv2", Value(code));
}

// The first column of each row is the name. Empty rows are skipped, so a position in this list
// equals the row in termsarr only when no empty row comes before it.
std::vector<std::string> CustomerDetails::terms() const {
    std::vector<std::string> names;
    for (const std::vector<Value>& row : m_session.arrays.termsarr) {
        if (!row.empty()) {
            names.push_back(cellText(row.front()));
        }
    }
    return names;
}

std::string CustomerDetails::balanceText() const {
    return "$" + platform::decimalOf(m_screen.value("balance")).toString(2);
}

void CustomerDetails::todaysDate() {
    (void)m_screen.setValue("contact_dt", Value(m_session.clock().today()));
}

const std::vector<PurchaseType>& CustomerDetails::purchaseTypes() const {
    return m_screen.purchaseTypes();
}

int64_t CustomerDetails::currentPurchaseType() const {
    return m_screen.currentPurchaseType();
}

bool CustomerDetails::choosePurchaseType(int64_t typeNum) {
    return m_screen.setPurchaseType(typeNum);
}

// --- buttons -------------------------------------------------------------------------------

bool CustomerDetails::saveCustomer() {
    // The card goes first because save works on the edit copy, which does not yet hold a number
    // still in the box. A refused number therefore stops the save instead of being lost unnoticed.
    if (!takeCard(false)) {
        return false;
    }
    // Zero is the only result taken as saved; on any other the boxes are left as typed.
    if (m_screen.save() != 0) {
        return false;
    }
    resetCardBox();
    redraw();
    return true;
}

// Shows the row as stored, read through a table opened for this purpose, so changes not yet saved
// do not appear.
void CustomerDetails::viewRecord() {
    guarded([&] {
        if (!m_viewRecordEnabled) {
            return;
        }
        std::unique_ptr<Table> cust =
            core::openDataSetApart(m_session, "cust", "_details", "custnum");
        if (cust == nullptr || !cust->seek(Value(custnum()), platform::SeekMode::Exact)) {
            m_session.ui().message("Customer # " + std::to_string(custnum()) +
                                   " is no longer on file.");
            return;
        }
        // The setting is read again instead of using m_cardHidden, which is fixed when the screen
        // opens or switches customer.
        const bool hideCard = config::rowLogical(m_session, "datacfg", "hide_ccnum");
        DetailsGrid grid(DetailsGrid::kRecordForm, std::string(kRecordTitle), {"Field", "Value"},
                         customerRecordRows(cust->record(), hideCard));
        // The grid already holds its own text, so the table is closed before the window comes up
        // and is not kept open while the user reads.
        cust.reset();
        m_session.screens().show(grid);
    });
}

// Lists the orders other customers or this one placed with this customer as recipient. The area
// stays open whether or not anything was found; closing it is left to shipTos.
bool CustomerDetails::buildShipToOrders() {
    (void)m_session.closeArea(kShipToOrdersTable);
    auto list = platform::WorkTable::create(m_session.store().work(),
                                            m_session.store().registry().layout(kShipToOrdersTable),
                                            std::string(kShipToOrdersTable));
    std::unique_ptr<Table> buyers = core::openDataSetApart(m_session, "cust", "_shipto", "custnum");
    const int64_t recipient = custnum();
    int64_t found = 0;
    // Shared by the live table and each archive year, so `found` counts over all of them, and an
    // order skipped for want of its buyer does not count.
    auto addFrom = [&](Table& orders) {
        orders.setFilter(
            platform::TableFilter{{{"shiptocust", platform::Comparison::Equal, Value(recipient)}}});
        for (orders.goTop(); !orders.eof(); orders.skip()) {
            if (buyers == nullptr ||
                !buyers->seek(orders.get("custnum"), platform::SeekMode::Exact)) {
                continue;  // an order whose buyer is gone cannot be opened for that buyer
            }
            Record row(list->schema());
            row.set("custnum", orders.get("custnum"));
            for (const char* field : {"lastname", "firstname", "company"}) {
                row.set(field, Value(platform::cutToWidth(cellText(buyers->get(field)), 12)));
            }
            row.set("ordernum", orders.get("ordernum"));
            row.set("odr_date", orders.get("odr_date"));
            row.set("shiptocust", orders.get("shiptocust"));
            (void)list->append(row);
            ++found;
        }
    };
    if (std::unique_ptr<Table> orders = core::openDataSetApart(m_session, "orders", "_shipto")) {
        addFrom(*orders);
    }
    // Archives are searched only when the live orders gave nothing; a single live order is enough
    // to leave them out.
    if (found == 0 && showArchived(m_session)) {
        const auto years = maintenance::archiveYears(m_session);
        if (!years) {
            // The list stays empty in this case, so the caller's "no orders" message follows this
            // one.
            m_session.ui().message(std::string(maintenance::kOrdrhistMissingText));
        } else {
            for (const maintenance::ArchiveYear& year : *years) {
                // One year open at a time: the table closes at the end of each pass.
                if (std::unique_ptr<Table> orders =
                        maintenance::openArchiveTable(m_session, year, "orders")) {
                    addFrom(*orders);
                }
            }
        }
    }
    list->goTop();
    m_session.addArea(std::move(list));
    return found > 0;
}

void CustomerDetails::shipTos() {
    guarded([&] {
        // The privilege test comes first, so a login without the level causes no save. The save
        // precedes the list because opening an order may replace the customer on the screen.
        if (!core::CheckPrivLevel(m_session, 3) || !saveCustomer()) {
            return;
        }
        if (!buildShipToOrders()) {
            (void)m_session.closeArea(kShipToOrdersTable);
            m_session.ui().messblue(std::string(kNoShipToOrdersText));
            return;
        }
        openShipToOrder();
        (void)m_session.closeArea(kShipToOrdersTable);
    });
}

void CustomerDetails::openShipToOrder() {
    Table* list = m_session.area(kShipToOrdersTable);
    list->goTop();
    // Stepping once past the first row tells one order from several without counting. With one row
    // the end is reached and that order opens directly; with two or more the lookup is shown.
    list->skip(1);
    const bool several = !list->eof();
    list->goTop();
    if (several) {
        // Cleared beforehand so that a value left from an earlier lookup is not read as a cancel
        // of this one.
        m_session.setMemvar("cxprssd", Value(false));
        shptolkp(m_session);
        // Fetched again because the lookup ran in between and the earlier pointer may no longer be
        // valid; a missing area ends the action just as a cancel does.
        list = m_session.area(kShipToOrdersTable);
        if (list == nullptr || memvarFlag(m_session, "cxprssd") || list->eof()) {
            return;
        }
    }
    // Both numbers are copied out now, so nothing below depends on the list or its position while
    // other screens run.
    const int64_t buyer = platform::integerOf(list->get("custnum"));
    const int64_t ordernum = platform::integerOf(list->get("ordernum"));
    // The order screen is not part of every program: without it the customer shown stays.
    if (!m_session.modules.has("order1")) {
        m_session.ui().unavail();
        return;
    }
    if (!m_screen.showCustomer(buyer)) {
        return;
    }
    m_session.setMemvar("custnum", Value(buyer));
    (void)m_session.modules.run(m_session, "order1", {Value("EDIT"), Value(ordernum)});
    // The order screen may have changed the buyer's stored data, so the shown customer is read
    // again before the card box, catalogs and captions are derived from it.
    m_screen.rereadShown();
    // This screen now shows the buyer, a stored customer whose card may be hidden.
    m_cardHidden = config::rowLogical(m_session, "datacfg", "hide_ccnum");
    resetCardBox();
    buildCatalogsSent();
    setClubCaptions();
    redraw();
}

// A new customer is made active and saved first, because the payment module is given a customer
// number. For a stored customer nothing is saved, and unsaved changes stay in the edit copy.
void CustomerDetails::paymentOnAccount() {
    guarded([&] {
        if (adding()) {
            (void)m_screen.setValue("active", Value(true));
            if (!saveCustomer()) {
                m_session.ui().message(std::string(kPaymentOnAccountNotSavedText));
                return;
            }
        }
        m_session.setMemvar("custnum", Value(custnum()));
        if (!m_session.modules.run(m_session, "payment_on_account_grid", {Value(custnum())})) {
            return;
        }
        // Only the balance is read again; rereading the whole customer would put typed but unsaved
        // values at risk.
        m_screen.rereadField("balance");
        redraw();
    });
}

void CustomerDetails::rfmScores() {
    guarded([&] {
        // The setting as stored now: it names a file other workstations may have changed.
        if (Table* datacfg = m_session.area("datacfg"); datacfg != nullptr && !datacfg->eof()) {
            datacfg->refresh();
        }
        const std::string setting = config::rowText(m_session, "datacfg", "rfm_file");
        RfmScores scores = readRfmScores(m_session, setting, custnum());
        if (!scores.message.empty()) {
            m_session.ui().message(scores.message);
            return;
        }
        DetailsGrid grid(DetailsGrid::kRfmForm, std::string(kRfmTitle), std::move(scores.headings),
                         std::move(scores.rows));
        m_session.screens().show(grid);
    });
}

// `member` is worked out by the caller before the save in here. Declining to activate an inactive
// customer does not stop the action: the save and the club screen follow all the same.
void CustomerDetails::clubScreen(std::string_view module, bool member) {
    if (!platform::logicalOf(m_screen.value("active")) &&
        m_session.ui().yesno(std::string(kInactiveText))) {
        (void)m_screen.setValue("active", Value(true));
    }
    if (!saveCustomer()) {
        return;
    }
    m_session.setMemvar("custnum", Value(custnum()));
    // Reset before the run, so that a true value afterwards can only come from this visit to the
    // club screen.
    m_session.setMemvar("autoexit", Value(false));
    if (!m_session.modules.run(m_session, module, {Value(member ? "EDIT" : "ADD")})) {
        return;
    }
    // The customer may have joined or left a club meanwhile, so the captions are looked up again.
    setClubCaptions();
    if (memvarFlag(m_session, "autoexit")) {
        // "Save (New Call)" on the club screen: back to the customer search.
        m_screen.endForNewCall();
        close();
        return;
    }
    m_screen.showMenuBar();
    m_screen.refreshDisplay();
    redraw();
}

// Any row of the customer in `clubs` opens the module in "EDIT", whatever its status, whereas the
// caption asks for status "A". A customer whose only row has another status therefore sees the
// not-a-member caption and still gets "EDIT".
void CustomerDetails::replenishmentClub() {
    guarded([&] {
        bool member = false;
        if (std::unique_ptr<Table> clubs = core::openDataSetApart(m_session, "clubs", "_details")) {
            clubs->setFilter(platform::TableFilter{
                {{"custnum", platform::Comparison::Equal, Value(custnum())}}});
            clubs->goTop();
            // The number is tested as well, because rows stored under 0 would otherwise match a
            // customer not yet numbered.
            member = custnum() > 0 && !clubs->eof();
        }
        clubScreen("clubords_rp", member);
    });
}

// At least one active club must exist before anything is saved or opened. Membership here means a
// row whose status is not "D", which is wider than the "A" the caption requires.
void CustomerDetails::continuityClubs() {
    guarded([&] {
        bool anyClub = false;
        if (std::unique_ptr<Table> orvello =
                core::openDataSetApart(m_session, "orvello", "_details")) {
            orvello->setFilter(
                platform::TableFilter{{{"active", platform::Comparison::Equal, Value(true)}}});
            orvello->goTop();
            anyClub = !orvello->eof();
        }
        if (!anyClub) {
            m_session.ui().message(std::string(kNoClubsSetUpText));
            return;
        }
        // Whether the customer is a member is read before the save, which may number a new
        // customer; a new customer has no membership either way.
        bool member = false;
        if (std::unique_ptr<Table> orvlcust =
                core::openDataSetApart(m_session, "orvlcust", "_details")) {
            orvlcust->setFilter(platform::TableFilter{{
                {"custnum", platform::Comparison::Equal, Value(custnum())},
                {"ocodr_st", platform::Comparison::NotEqual, Value("D")},
            }});
            orvlcust->goTop();
            member = custnum() > 0 && !orvlcust->eof();
        }
        clubScreen("clubords", member);
        // After a "new call" exit clubScreen has already closed this screen, and the customer
        // display must not be prepared again for it.
        if (!closed()) {
            m_screen.PrepareDisplay();
            m_screen.refreshDisplay();
        }
    });
}

// Only a new customer is saved, and only after a yes; declining or a failed save ends the action,
// since the module is given the customer number.
void CustomerDetails::demographics() {
    guarded([&] {
        if (adding()) {
            if (!m_session.ui().yesno(std::string(kSaveThisCustomerText)) || !saveCustomer()) {
                return;
            }
        }
        const std::string_view module =
            m_session.startup.versioncode == kMusicBuyerClient ? "demograf" : "demographics";
        (void)m_session.modules.run(m_session, module, {Value(custnum())});
    });
}

void CustomerDetails::help() {
    guarded([&] { (void)m_session.modules.run(m_session, "manual", {Value(kDetailsHelpTopic)}); });
}

void CustomerDetails::exit() {
    guarded([&] {
        // As leaving the card box first: a number refused there keeps the screen open.
        if (takeCard(false)) {
            close();
        }
    });
}

// --- the module ----------------------------------------------------------------------------

void runCustomerDetails(core::Session& session) {
    // The details screen keeps a reference to this customer screen, which must stay alive until
    // the function returns; with none active there is nothing to work on.
    CustomerScreen* screen = CustomerScreen::active(session);
    if (screen == nullptr) {
        return;
    }
    CustomerDetails details(session, *screen);
    details.open();
    // finish runs on both ways out, so the work area is closed before an exception travels on. On
    // the normal way rethrowPending comes after it for the same reason.
    try {
        session.screens().show(details);
    } catch (...) {
        details.finish();
        throw;
    }
    details.finish();
    details.rethrowPending();
}

// The module takes its customer from the active customer screen, so arguments passed to it are
// ignored.
void registerCustomerDetails(core::Modules& modules) {
    modules.add("customer_details", [](core::Session& session, const std::vector<Value>&) {
        runCustomerDetails(session);
    });
}

}  // namespace quorvane::customers
