/*
 * Imports one comma-separated order file row by row into customers, orders, order lines and
 * payments, with one transaction per row. A run reads the file whole and checks its card column,
 * then turns each row into a plan of look-ups and answers before writing it, so the questions
 * about customers and items are settled before that transaction opens. AlertRun carries the
 * session, dates and counters between the steps, while RowWrite holds what a single row added
 * until it has committed. Within a row the order comes first, then its lines, the back-order
 * split, the tax share and totals, and last the payments, which read the finished order back. A
 * journal keyed by the file's digest remembers the committed lines, so a run that stopped midway
 * can go on from there. Once the rows are through, the run offers a spreadsheet copy, moves the
 * file to its backup name, shows the counts and prints the reports.
 */
#include "importers/import_from_alert.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "import/customer_duplicates.h"
#include "import/customer_matching.h"
#include "import/file_journal.h"
#include "import/import_exceptions.h"
#include "import/import_steps_support.h"
#include "import/imported_orders.h"
#include "import/importer_registry.h"
#include "import/importer_support.h"
#include "import/staging.h"
#include "inventory/item_tables.h"
#include "inventory/stock_counters.h"
#include "marketing/catalogs.h"
#include "order_entry/order_split.h"
#include "order_entry/order_state.h"
#include "payments/card_helpers.h"
#include "payments/payment_values.h"
#include "platform/context.h"
#include "platform/crypto/card_vault.h"
#include "platform/crypto/sha256.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/report/spreadsheet.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "printing/order_procedures.h"

namespace quorvane::importers::alert {

namespace fs = std::filesystem;
using import::fieldFlag;
using import::fieldNumber;
using import::fieldText;
using import::fieldWhole;
using import::seekOrder;
using import::stepTable;
using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kProgramCaps = "IMPORT_FROM_ALERT";
constexpr std::string_view kCardContext = "AlertOdr.cardnum";
// Bounds the numbered columns of a row, item_1 to item_10 and likewise qty_, price_ and amt_. Both
// prepareLines and the sum in AddOrderAndItems loop up to it, so raising it needs the matching
// columns in the work table first.
constexpr int kLineColumns = 10;

Value text(std::string_view s) {
    return Value(std::string(s));
}

// Picks out the companions of a card column, such as cardnum_enc or cardnum_last4. They are no
// part of the file, so the file layout leaves them out, and so does the spreadsheet copy. The
// plain cardnum does not match and stays in both.
bool isProtectedCardColumn(std::string_view name) {
    return name.ends_with("_enc") || name.ends_with("_hmac") || name.ends_with("_first6") ||
           name.ends_with("_last4");
}

/// The first `n` characters of a text.
std::string firstChars(std::string_view s, size_t n) {
    // A text shorter than the limit comes back whole. The limit counts bytes.
    return std::string(s.substr(0, std::min(n, s.size())));
}

/// The first character of a value in capitals, '\0' for an empty value.
char firstLetter(const Record& row, std::string_view field) {
    // The value is not trimmed here, so a text starting with a blank gives a blank, which matches
    // none of the letters the callers test for. The '\0' of an empty value keeps the index below
    // from reading past the end.
    const std::string value = platform::textOf(row.get(field));
    return value.empty() ? '\0' : platform::upper(value.substr(0, 1))[0];
}

std::string mmddyyyy(Date d) {
    return fmt::format("{:02}/{:02}/{:04}", d.month(), d.day(), d.year());
}

/// The year source key of an order date: "ALERT" + its year (today's for an empty date).
std::string yearKey(Date orderDate, Date today) {
    // GetDate gives an empty date for a text it cannot read, hence the fall-back to today's year.
    // An order of 2024 gives "ALERT2024". AddCust cuts the year back out at position 5, so the
    // prefix has to keep its five letters.
    return "ALERT" + std::to_string((orderDate.isEmpty() ? today : orderDate).year());
}

/// What the row's bill-to step decided.
struct BillTo {
    int64_t existing = 0;  // the customer matched; 0: a new customer is made
};

/// What the row's ship-to step decided.
struct ShipTo {
    // None means that the goods go to the bill-to customer, and the order is then written with
    // shiptocust 0. The number below has a meaning for Existing alone, since a New customer gets
    // its number during the write.
    enum class Kind { None, Existing, New } kind = Kind::None;
    int64_t custnum = 0;
};

/// One line of the row, with what the preparation learnt of its item.
struct PlannedLine {
    std::string item;
    int64_t quantity = 0;
    Decimal price;
    // Stays false as well when the item table could not be opened, so the user is asked about the
    // item just as for an unknown one.
    bool itemFound = false;   // an active `skus` row
    bool stockFound = false;  // its SKU in `skumast`
    // Filled from the active item row, and empty as long as no such row was found. AddItems looks
    // up stock under this SKU and not under the item code of the file.
    std::string sku;
};

/// A row prepared for its write: every look-up and every answer of the user.
struct RowPlan {
    // The line number the file reader gave the row. The journal marks and recognises rows by it.
    int64_t line = 0;
    // When set, the ship-to decision, makesOrder and the lines keep their defaults, and the write
    // ends after the bill-to customer.
    bool customerOnly = false;
    BillTo billTo;
    ShipTo shipTo;
    // True for a row whose total is above zero. A row with a total of zero can still add a bill-to
    // and a ship-to customer.
    bool makesOrder = false;
    std::vector<PlannedLine> lines;
};

/// What writing a row added, counted into the run once it committed.
struct RowWrite {
    // Kept apart from the run's counters so that a row rolled back leaves no trace in the summary.
    AlertCounts counts;
    /// Messages of the write shown once it committed, so nobody is asked to read a box
    /// while the row's transaction is open.
    std::vector<std::string> notes;
};

/// The run's state shared by its steps.
struct AlertRun {
    explicit AlertRun(core::Session& s) : session(s), ui(s.ui()) {}
    core::Session& session;
    platform::Ui& ui;
    AlertCounts counts;
    // Ties the rows of orders_to_check to this run. A number of zero or less means that none could
    // be had: no check rows are written then, and checkRows returns an empty table.
    int64_t checkNumber = -1;
    // Read once, after the opening question, so rows written after midnight still carry the day on
    // which the run began.
    Date today;
    // Read again for each row, since the customer comments quote the time of their own row.
    platform::DateTime now;
};

// --- the bill-to and ship-to decisions ----------------------------------------------------

/// The search of `AddCust`: the first customer whose names, street and ZIP code begin with
/// the row's. Reads only.
BillTo prepareBillTo(AlertRun& run, const Record& row) {
    BillTo decision;
    const std::string last = platform::upper(platform::alltrim(fieldText(row, "bill_lname")));
    const std::string first = platform::upper(platform::alltrim(fieldText(row, "bill_fname")));
    // The street is taken from bill_addr2 because AddCust stores that column in addr, while
    // bill_addr goes into company. The search has to follow the same mapping, or customers
    // imported earlier would not be found again.
    const std::string addr = platform::upper(platform::alltrim(fieldText(row, "bill_addr2")));
    const std::string zip = platform::upper(platform::alltrim(fieldText(row, "bill_zip")));
    // A row without a single value to match by names nobody: it gets a customer of its own
    // rather than whichever customer the search meets first.
    if (last.empty() && first.empty() && addr.empty() && zip.empty()) {
        return decision;
    }
    Table& cust = import::custArea(run.session);
    import::MatchRule rule(cust.database().connection().dialect());
    rule.text("c.lastname", last, import::TextMatch::BeginsWith);
    rule.text("c.firstname", first, import::TextMatch::BeginsWith);
    rule.text("c.addr", addr, import::TextMatch::BeginsWith);
    rule.text("c.zipcode", zip, import::TextMatch::BeginsWith);
    Table& found = import::buildTmpdups(run.session, rule);
    found.goTop();
    // The first candidate wins without a question, unlike the ship-to step, which shows its
    // candidates to the user. With no candidate the number stays 0, and the write makes a new
    // customer.
    if (!found.eof()) {
        decision.existing = platform::integerOf(found.get("custnum"));
    }
    return decision;
}

/// The decision of `AddShipToCust`: the candidates by name prefixes and the dialog `shipdups`.
/// Reads and asks; writes nothing.
ShipTo prepareShipTo(AlertRun& run, const Record& row) {
    // Starts as None and is returned that way in four cases: the row says the addresses are the
    // same, it has no ship-to name, the user cancels the dialog, or the customer picked no longer
    // exists.
    ShipTo decision;
    if (firstLetter(row, "same_addr") == 'Y') {
        return decision;
    }
    const std::string last = platform::alltrim(fieldText(row, "ship_lname"));
    const std::string first = platform::alltrim(fieldText(row, "ship_fname"));
    if (last.empty() && first.empty()) {
        return decision;
    }
    Table& cust = import::custArea(run.session);
    import::MatchRule rule(cust.database().connection().dialect());
    rule.text("c.lastname", platform::upper(last), import::TextMatch::BeginsWith);
    rule.text("c.firstname", platform::upper(first), import::TextMatch::BeginsWith);
    Table& candidates = import::buildTmpdups(run.session, rule);
    candidates.goTop();
    // Without a candidate there is nothing to choose from, so the dialog is skipped and the
    // decision becomes New.
    if (!candidates.eof()) {
        // The cuts here serve the line shown in the dialog and nothing else. AddShipToCust reads
        // the row again and stores up to 25 characters of each name for a new customer.
        const std::string tshipcust =
            import::tshipcustLine(firstChars(fieldText(row, "ship_lname"), 15),
                                  firstChars(fieldText(row, "ship_fname"), 10),
                                  firstChars(fieldText(row, "ship_addr"), 25),
                                  firstChars(fieldText(row, "ship_city"), 16),
                                  fieldText(row, "ship_state"), fieldText(row, "ship_phone"));
        const import::ShipDupsResult answer = import::shipdups(run.session, tshipcust);
        if (answer.switchcust) {
            // The number comes out of a dialog that may have stood open for a while, so it is
            // checked against the customer table. A customer that is gone turns the decision into
            // None, with a message, and the run goes on.
            if (!import::customerExists(run.session, answer.custnum)) {
                run.ui.message(std::string(kShipToGoneText));
                return decision;
            }
            decision.kind = ShipTo::Kind::Existing;
            decision.custnum = answer.custnum;
            return decision;
        }
        // Cancelling gives up the ship-to customer and not the row: its order is still made and
        // goes to the bill-to customer.
        if (answer.cancelentry) {
            return decision;
        }
    }
    decision.kind = ShipTo::Kind::New;
    return decision;
}

/// The item's active `skus` row and its SKU's stock record, looked up for a line.
void lookUpItem(core::Session& session, PlannedLine& line) {
    Table* map = inventory::itemMap(session);
    // Leaving here keeps both found flags false, which prepareLines treats like an unknown item.
    if (map == nullptr) {
        return;
    }
    const platform::KeptPlace kept(*map);
    (void)map->setOrder("item");
    // Several rows may share an item code, so the search walks all neighbours with the same code
    // until it meets an active one. If the first row of "A100" is inactive and the second active,
    // the second supplies the SKU. The walk depends on the item order set just above, because it
    // stops at the first different code.
    for (bool more = map->seek(text(line.item), SeekMode::Exact);
         more && !map->eof() && platform::alltrim(fieldText(map->record(), "item")) == line.item;
         more = (map->skip(), true)) {
        if (platform::logicalOf(map->get("active"))) {
            line.itemFound = true;
            line.sku = platform::alltrim(platform::textOf(map->get("sku")));
            break;
        }
    }
    if (!line.itemFound) {
        return;
    }
    Table* stock = inventory::stockRecords(session);
    // An item row without a SKU counts as having no stock record, and the empty key is not
    // searched for.
    if (stock == nullptr || line.sku.empty()) {
        return;
    }
    const platform::KeptPlace keptStock(*stock);
    (void)stock->setOrder("sku");
    line.stockFound = stock->seek(text(line.sku), SeekMode::Exact);
}

/// The row's lines, each item looked up; a missing item or SKU is asked about (not in
/// debug mode). False when the user answered No: the run ends.
bool prepareLines(AlertRun& run, const Record& row, std::vector<PlannedLine>& lines) {
    for (int n = 1; n <= kLineColumns; ++n) {
        const std::string suffix = "_" + std::to_string(n);
        PlannedLine line;
        line.item = platform::alltrim(fieldText(row, "item" + suffix));
        // Gaps are allowed: a row with item_1 and item_3 filled and item_2 blank gives two lines.
        if (line.item.empty()) {
            continue;
        }
        line.quantity = fieldWhole(row, "qty" + suffix);
        line.price = fieldNumber(row, "price" + suffix);
        lookUpItem(run.session, line);
        // In debug mode missing items pass without a question and are planned like the others.
        // AddItems then writes them without any stock movement.
        if (!run.session.login.debugmode && (!line.itemFound || !line.stockFound)) {
            const std::string question =
                !line.itemFound
                    ? "Warning:  SKU  " + line.item + " Not Found in SKUS table.  Continue import?"
                    : "Warning:  SKU  " + line.sku +
                          " Not Found in SKUMAST table.  Continue import?";
            if (!run.ui.yesno(question, true)) {
                // No stops the whole run and not just this line. Nothing of the current row has
                // been written at this point, and the rows committed before it remain.
                return false;
            }
        }
        lines.push_back(std::move(line));
    }
    return true;
}

// --- the writes of a row ------------------------------------------------------------------

/// Thrown by a write step that ends the run; the row's transaction rolls back.
struct RowRefused {
    // The type does not derive from std::exception, so runAlertImport catches it in a handler of
    // its own and shows this text as it stands. Other exceptions get the line number and file name
    // put in front.
    std::string message;
};

void appendComment(core::Session& session, int64_t custnum, Date entdate,
                   const std::string& comment, const std::string& time) {
    Table& custcmts = stepTable(session, "custcmts", "");
    Record row(custcmts.schema());
    row.set("custnum", Value(custnum));
    row.set("entdate", Value(entdate));
    row.set("sales_id", text(""));
    row.set("ordernum", Value(int64_t{0}));
    // The title repeats the first 50 characters of the comment, while the comments field takes it
    // whole.
    row.set("title", text(firstChars(comment, 50)));
    row.set("comments", text(comment));
    row.set("time", text(time));
    (void)custcmts.append(row);
}

/// The method key of the payment method named `name` ("" when there is none).
std::string methodKey(core::Session& session, std::string_view name) {
    return payments::GetMopValue(session, "MethodKey", name, "PmtMethod");
}

/// The card type and method of payment of a card letter.
std::pair<std::string, std::string> cardTypeAndMop(core::Session& session, char letter) {
    // The four brand letters give a card type and the credit card method. A brand the installation
    // has no payment method for gives an empty card type.
    static const std::map<char, std::string_view> brands{
        {'V', "Visa"}, {'M', "MasterCard"}, {'A', "American Express"}, {'D', "Discover"}};
    const auto brand = brands.find(letter);
    if (brand != brands.end()) {
        return {methodKey(session, brand->second), methodKey(session, "Credit Card")};
    }
    // 'C' stands for a card without a known brand, so the order gets a method of payment but no
    // card type. Any other letter falls through to two empty texts, and AddPayment makes no
    // payment for an order whose method is empty.
    if (letter == 'C') {
        return {std::string(), methodKey(session, "Credit Card")};
    }
    return {};
}

/// `AddCust`, its write: the new bill-to customer with its comment row and the year's source
/// key when missing. Its number; throws RowRefused when no number could be had.
int64_t AddCust(AlertRun& run, const Record& row, const std::string& card, RowWrite& out) {
    core::Session& session = run.session;
    const Date orderDate = GetDate(fieldText(row, "odr_datetm"), run.today);
    const std::string time = GetTime(fieldText(row, "odr_datetm"));
    // The number is drawn before anything is built. A negative one means failure and ends the run,
    // because the order and the comment row both refer to the customer by it.
    const int64_t custnum = core::GetRecNo(session, "cust", "custnum");
    if (custnum < 0) {
        throw RowRefused{std::string(kNoBillToNumberText)};
    }
    const Decimal total = fieldNumber(row, "total");
    const char letter = firstLetter(row, "cardtype");
    const std::string key = yearKey(orderDate, run.today);
    const std::string comment = "Customer was imported from ALERT on " + mmddyyyy(run.today) +
                                " at " + run.now.timeText() + " by " + session.login.lastid +
                                ".  SOURCE2 field was filled with [" +
                                sourceLetterText(session, fieldText(row, "source2")) + "].";

    Table& cust = import::custArea(session);
    Record c(cust.schema());
    c.set("custnum", Value(custnum));
    c.set("active", Value(true));
    // A row without money adds the customer under type "P", one with an amount under "O".
    c.set("custtype", text(total != Decimal() ? "O" : "P"));
    c.set("lastname", text(properCase(firstChars(fieldText(row, "bill_lname"), 25))));
    c.set("firstname", text(properCase(firstChars(fieldText(row, "bill_fname"), 25))));
    c.set("company", text(properCase(fieldText(row, "bill_addr"))));
    c.set("addr", text(properCase(fieldText(row, "bill_addr2"))));
    c.set("city", text(properCase(firstChars(fieldText(row, "bill_city"), 20))));
    c.set("state", text(platform::upper(fieldText(row, "bill_state"))));
    c.set("zipcode", text(platform::upper(fieldText(row, "bill_zip"))));
    c.set("country", text("USA"));
    c.set("phone", text(alertPhone(fieldText(row, "bill_phone"))));
    c.set("email", text(fieldText(row, "bill_email")));
    const bool brand = letter == 'V' || letter == 'M' || letter == 'A' || letter == 'D';
    c.set("cardtype", text(brand ? cardTypeAndMop(session, letter).first : std::string()));
    // Called before the record is appended. If the number cannot be stored in protected form, the
    // exception rolls the row back, so no customer is left behind without the card that belongs to
    // it.
    if (!payments::setCardColumns(session, c, "cardnum", card)) {
        throw RowRefused{"The card number cannot be kept safe."};
    }
    c.set("exp", text(fieldText(row, "expdate")));
    // An amount above zero is entered as the customer's first order: a total of 45.50 gives gross
    // 45.50 and ord_freq 1. Without one both are zero and lastodate is left unset.
    if (total > Decimal()) {
        c.set("gross", Value(total));
        c.set("lastodate", Value(orderDate));
        c.set("ord_freq", Value(int64_t{1}));
    } else {
        c.set("gross", Value(Decimal()));
        c.set("ord_freq", Value(int64_t{0}));
    }
    // The entry date is the order's date and not the day of the import, which has its own field,
    // importdate, further down.
    c.set("entdate", Value(orderDate));
    c.set("revdate", Value(orderDate));
    c.set("custadvert", text(key));
    c.set("donotmail", Value(false));
    c.set("badaddr", Value(false));
    c.set("donotrent", Value(false));
    c.set("importdate", Value(run.today));
    c.set("importedby", text("ALR"));
    c.set("comments", text(comment));

    Table& adverts = stepTable(session, "adverts", "advert");
    {
        const platform::KeptPlace kept(adverts);
        (void)adverts.setOrder("advert");
        // The first new customer of a year creates the year's source key, and later ones find it.
        // It belongs to the row's writes, so a refused row that would have created it leaves the
        // work to the next one.
        if (!adverts.seek(text(key), SeekMode::Exact)) {
            Record a(adverts.schema());
            a.set("advert", text(key));
            a.set("addate", Value(run.today));
            // Position 5 skips "ALERT", so the key "ALERT2024" is described as "Alert Orders
            // 2024".
            a.set("addesc", text("Alert Orders " + key.substr(5)));
            a.set("active", Value(true));
            (void)adverts.append(a);
        }
    }
    (void)cust.append(c);
    appendComment(session, custnum, orderDate, comment, time);
    ++out.counts.customers;
    return custnum;
}

/// `AddShipToCust`, its write: the chosen customer updated, or a new ship-to customer with its
/// comment row. The ship-to number, 0 for none; throws RowRefused when no number could be had.
int64_t AddShipToCust(AlertRun& run, const Record& row, const ShipTo& decision, RowWrite& out) {
    core::Session& session = run.session;
    const Date orderDate = GetDate(fieldText(row, "odr_datetm"), run.today);
    Table& cust = import::custArea(session);
    if (decision.kind == ShipTo::Kind::Existing) {
        if (!import::seekCustomer(cust, decision.custnum)) {
            return 0;  // gone since it was chosen: the row ships to its bill-to customer
        }
        // A customer chosen in the dialog gets the name and address of the row. This branch adds
        // no comment row and leaves the ship-to count alone, since no customer was created.
        std::vector<std::pair<std::string, Value>> fields{
            {"firstname", text(properCase(fieldText(row, "ship_fname")))},
            {"lastname", text(properCase(fieldText(row, "ship_lname")))},
            {"company", text(properCase(fieldText(row, "ship_addr")))},
            {"addr", text(properCase(fieldText(row, "ship_addr2")))},
            {"city", text(properCase(fieldText(row, "ship_city")))},
            {"state", text(fieldText(row, "ship_state"))},
            {"zipcode", text(fieldText(row, "ship_zip"))},
            {"phone", text(platform::upper(fieldText(row, "ship_phone")))},
        };
        const Value revdate = cust.get("revdate");
        // The date can move forward only. A revdate of 10 March survives an order of 5 March, and
        // an order whose date could not be read changes nothing. A field without a date takes the
        // order's.
        if (!orderDate.isEmpty() && (!revdate.isDate() || revdate.date() < orderDate)) {
            fields.emplace_back("revdate", Value(orderDate));
        }
        cust.replace(fields);
        return decision.custnum;
    }
    // Reached for None as well, and the 0 returned becomes the order's shiptocust.
    if (decision.kind != ShipTo::Kind::New) {
        return 0;
    }
    const int64_t custnum = core::GetRecNo(session, "cust", "custnum");
    if (custnum < 0) {
        throw RowRefused{std::string(kNoShipToNumberText)};
    }
    const std::string comment = "Customer was imported from ALERT on " + mmddyyyy(run.today) +
                                " at " + run.now.timeText() + " by " + session.login.lastid +
                                ".  Customer was a SHIP TO name on an order.";
    Record c(cust.schema());
    c.set("custnum", Value(custnum));
    c.set("active", Value(true));
    // Type "S" marks a customer known through deliveries alone, which is also why gross and
    // ord_freq start at zero.
    c.set("custtype", text("S"));
    c.set("lastname", text(properCase(firstChars(fieldText(row, "ship_lname"), 25))));
    c.set("firstname", text(properCase(firstChars(fieldText(row, "ship_fname"), 25))));
    c.set("company", text(properCase(fieldText(row, "ship_addr"))));
    c.set("addr", text(properCase(fieldText(row, "ship_addr2"))));
    c.set("city", text(properCase(firstChars(fieldText(row, "ship_city"), 20))));
    c.set("state", text(platform::upper(fieldText(row, "ship_state"))));
    c.set("zipcode", text(platform::upper(fieldText(row, "ship_zip"))));
    c.set("phone", text(alertPhone(fieldText(row, "ship_phone"))));
    c.set("gross", Value(Decimal()));
    c.set("ord_freq", Value(int64_t{0}));
    c.set("entdate", Value(orderDate));
    c.set("revdate", Value(orderDate));
    c.set("donotmail", Value(false));
    c.set("importdate", Value(run.today));
    c.set("importedby", text("ALR"));
    c.set("comments", text(comment));
    (void)cust.append(c);
    appendComment(session, custnum, orderDate, comment, GetTime(fieldText(row, "odr_datetm")));
    ++out.counts.shipTos;
    return custnum;
}

/// The components of a set SKU: (component SKU, units per set).
std::vector<std::pair<std::string, int64_t>> components(core::Session& session,
                                                        const std::string& sku) {
    std::vector<std::pair<std::string, int64_t>> found;
    // An empty result tells AddItems that the SKU is no set, and an empty SKU is treated the same
    // way without a search.
    if (sku.empty()) {
        return found;
    }
    Table& bom = stepTable(session, "bom", "parentsku");
    const platform::KeptPlace kept(bom);
    // The rows of one parent lie together because the table was opened in parentsku order. The
    // walk ends at the first other parent, so a change of that order would cut component lists
    // short.
    for (bool more = bom.seek(text(sku), SeekMode::Exact);
         more && !bom.eof() && platform::alltrim(platform::textOf(bom.get("parentsku"))) == sku;
         bom.skip()) {
        found.emplace_back(platform::alltrim(platform::textOf(bom.get("compsku"))),
                           platform::integerOf(bom.get("qty")));
    }
    return found;
}

/// The stock record of a SKU read afresh; nullopt when it has none.
std::optional<Record> stockRecord(core::Session& session, const std::string& sku) {
    // AddItems asks again for each line instead of keeping the record, because the lines before it
    // may have changed the reserved count. The record is handed back as a copy, so it stays valid
    // once the table's place is restored.
    Table& skumast = stepTable(session, "skumast", "sku");
    const platform::KeptPlace kept(skumast);
    (void)skumast.setOrder("sku");
    if (sku.empty() || !skumast.seek(text(sku), SeekMode::Exact)) {
        return std::nullopt;
    }
    return skumast.record();
}

// With 50 on hand, 12 reserved and a safety stock of 5, this gives 33. The result can be negative.
Decimal available(const Record& stock) {
    return fieldNumber(stock, "onhand") - fieldNumber(stock, "reserved") -
           fieldNumber(stock, "safetystk");
}

/// The order's catalog: the first catalog whose code begins with the source key's first
/// two characters, else the default catalog.
int64_t catalogOf(core::Session& session, const std::string& advert) {
    // The source key "ALERT2024" looks for catalog codes beginning with "AL". The caller fills an
    // empty source with the year key first, so the prefix has something to match; an empty one
    // would accept the first catalog.
    const std::string prefix = platform::upper(firstChars(advert, 2));
    Table& catalogs = stepTable(session, "catalogs", "catcode");
    const platform::KeptPlace kept(catalogs);
    (void)catalogs.setOrder("catcode");
    // The scan follows the catcode order, so among several fitting catalogs the one with the
    // lowest code is taken.
    for (catalogs.goTop(); !catalogs.eof(); catalogs.skip()) {
        if (platform::upper(fieldText(catalogs.record(), "catcode")).starts_with(prefix)) {
            return platform::integerOf(catalogs.get("catnum"));
        }
    }
    return platform::integerOf(import::settingValue(session, "cfg", "dftcatnum"));
}

// Both flags can be set by one order. Back-ordered lines together with lines in stock lead to a
// split, while back-ordered lines alone turn the whole order into one of type "E" before it. Lines
// that are not merchandise set neither.
struct LineFlags {
    bool backOrdered = false;  // hasbkodritems
    bool inStock = false;      // hasinstkitems
};

/// `AddItems`: the lines of the order with their stock test, reservations and catalog
/// demand (the questions about unknown items were asked while the row was prepared).
void AddItems(AlertRun& run, int64_t ordernum, int64_t catnum, Date orderDate,
              const std::vector<PlannedLine>& planned, LineFlags& flags, RowWrite& out) {
    core::Session& session = run.session;
    Table& items = stepTable(session, "items", "itemnum");
    for (const PlannedLine& p : planned) {
        // Each line draws its own number. A failure here rolls back the order and the lines before
        // it too, as they share the row's transaction.
        const int64_t itemnum = core::GetRecNo(session, "items", "itemnum");
        if (itemnum < 0) {
            throw RowRefused{std::string(kNoLineNumberText)};
        }
        Record line(items.schema());
        line.set("itemnum", Value(itemnum));
        line.set("ordernum", Value(ordernum));
        line.set("item", text(p.item));
        line.set("quanto", Value(p.quantity));
        line.set("quantf", Value(int64_t{0}));
        line.set("quants", Value(int64_t{0}));
        line.set("it_unlist", Value(p.price));
        line.set("discount", Value(Decimal()));
        line.set("giftwrap", text(""));
        line.set("gwcharge", Value(false));
        line.set("gftwrapchg", Value(Decimal()));
        // Computed from quantity and price, so 3 at 12.50 give 37.50. The amt_ columns of the file
        // are not stored on the line; they serve the comparison with the subtotal in
        // AddOrderAndItems.
        line.set("it_total", Value(Decimal(p.quantity) * p.price));
        line.set("it_sdate", Value(orderDate));
        line.set("it_salesid", text(""));

        bool backOrdered = false;
        bool taxable = false;
        // Empty for an unknown item and also for a known item whose SKU has no stock record. Both
        // end in the last branch, which reserves nothing.
        const std::optional<Record> stock =
            p.itemFound ? stockRecord(session, p.sku) : std::nullopt;
        if (stock) {
            taxable = fieldFlag(*stock, "taxable");
            // An item that is not merchandise is neither tested against stock nor reserved, and
            // its line is not back-ordered.
            const bool nonmerch = fieldFlag(*stock, "nonmerch");
            const auto parts = components(session, p.sku);
            if (!nonmerch && !parts.empty()) {
                bool shortPart = false;
                for (const auto& [part, units] : parts) {
                    if (const auto partStock = stockRecord(session, part)) {
                        // One short component makes the whole set short. Two sets with 3 units of
                        // a part need 6, and with 6 available the difference is 0, which already
                        // counts as short. A component without a stock record is passed over.
                        if (available(*partStock) - Decimal(p.quantity * units) <= Decimal()) {
                            shortPart = true;
                        }
                    }
                }
                // Every component is reserved in full, short or not.
                (void)inventory::moveReservedCount(session, p.sku, true, p.quantity, "ADD",
                                                   ordernum);
                backOrdered = shortPart;
                (backOrdered ? flags.backOrdered : flags.inStock) = true;
            } else if (!nonmerch) {
                // The quantity has to stay below what is available. With 5 available, a line of 4
                // leaves 1 and is in stock, while a line of 5 leaves 0 and is back-ordered. The
                // test comes before the reservation, or the line would count against itself.
                backOrdered = available(*stock) - Decimal(p.quantity) <= Decimal();
                (backOrdered ? flags.backOrdered : flags.inStock) = true;
                (void)inventory::moveReservedCount(session, p.sku, false, p.quantity, "ADD",
                                                   ordernum);
            }
        } else {
            // Not found, and the user went on: in stock, not taxable, nothing reserved.
            flags.inStock = true;
        }
        line.set("backorderd", Value(backOrdered));
        line.set("taxable", Value(taxable));

        const Decimal total = fieldNumber(line, "it_total");
        {
            Table& catgskus = stepTable(session, "catgskus", "catnumitem");
            const platform::KeptPlace kept(catgskus);
            const std::string key = marketing::catalogItemKey(
                catnum, printing::Find_SC_Item_to_Update(session, p.item));
            // Demand is recorded where the catalog already lists the item. For other items no row
            // is added, and the line is written all the same.
            if (catgskus.seek(text(key), SeekMode::Exact)) {
                std::vector<std::pair<std::string, Value>> deltas = {
                    {"q_demand", Value(p.quantity)}, {"s_demand", Value(total)}};
                // A back-ordered line counts twice, once as demand and once as back order, with
                // the same quantity and amount.
                if (backOrdered) {
                    deltas.emplace_back("q_backordr", Value(p.quantity));
                    deltas.emplace_back("s_backordr", Value(total));
                }
                catgskus.add(deltas);
            }
        }
        (void)items.append(line);
        ++out.counts.items;
    }
}

/// `AddOrderAndItems`: the order of the row with its check row and lines; its number.
int64_t AddOrderAndItems(AlertRun& run, const Record& row, const std::string& card, int64_t custnum,
                         int64_t shipTo, const std::vector<PlannedLine>& planned, LineFlags& flags,
                         RowWrite& out) {
    core::Session& session = run.session;
    // Adds up the file's own line amounts, blank columns included as zero, for the check against
    // the subtotal after the order is written.
    Decimal amounts;
    for (int n = 1; n <= kLineColumns; ++n) {
        amounts += fieldNumber(row, "amt_" + std::to_string(n));
    }
    const Decimal subtotal = fieldNumber(row, "subtotal");
    const Decimal tax = fieldNumber(row, "tax");
    const int64_t ordernum = core::GetRecNo(session, "orders", "ordernum");
    if (ordernum < 0) {
        throw RowRefused{std::string(kNoOrderNumberText)};
    }
    const Date orderDate = GetDate(fieldText(row, "odr_datetm"), run.today);
    std::string advert = platform::alltrim(fieldText(row, "source"));
    // An order without a source code is booked under the year's key, so advert is filled by the
    // time catalogOf derives the catalog from it.
    if (advert.empty()) {
        advert = yearKey(orderDate, run.today);
    }
    const auto [cardtype, mop] = cardTypeAndMop(session, firstLetter(row, "cardtype"));

    Table& orders = stepTable(session, "orders", "ordernum");
    Record o(orders.schema());
    o.set("ordernum", Value(ordernum));
    o.set("custnum", Value(custnum));
    o.set("shiptocust", Value(shipTo));
    o.set("prtdollars", Value(shipTo == 0));
    // These columns are set where the orders table has them, so a table without one of them does
    // not stop the import.
    for (const char* zero : {"tcordernum", "tcbatchnum", "posexpnum", "paynum"}) {
        import::setIfPresent(o, zero, Value(int64_t{0}));
    }
    o.set("odr_date", Value(orderDate));
    o.set("timeofsale", text(GetTime(fieldText(row, "odr_datetm"))));
    o.set("odr_status", text("A"));
    o.set("odr_type", text("S"));
    for (const char* no : {"historical", "processed", "printed", "overnight"}) {
        import::setIfPresent(o, no, Value(false));
    }
    // The tax is the one the file brought. The flag goes with that, and the rate below is worked
    // back from the amounts instead of being looked up.
    o.set("notaxcalc", Value(true));
    o.set("cardtype", text(cardtype));
    o.set("mop", text(mop));
    if (!payments::setCardColumns(session, o, "cardnum", card)) {
        throw RowRefused{"The card number cannot be kept safe."};
    }
    o.set("exp", text(fieldText(row, "expdate")));
    o.set("subtotal", Value(subtotal));
    o.set("tax", Value(tax));
    o.set("shipping", Value(fieldNumber(row, "shipping")));
    o.set("odr_total", Value(fieldNumber(row, "total")));
    // Tax 5.13 on a subtotal of 62.20 gives 8.2476 and is stored as 8.25. Both amounts must be
    // above zero, which also rules out a division by zero; otherwise the rate is 0.
    o.set("taxrate",
          Value(tax > Decimal() && subtotal > Decimal() ? (tax / subtotal * Decimal(100)).round(2)
                                                        : Decimal()));
    o.set("advert", text(advert));
    const int64_t catnum = catalogOf(session, advert);
    o.set("catnum", Value(catnum));
    // An installation that has no order source of this name gets 0.
    o.set("odr_source", Value(import::firstSourceNumber(session, "ALERT").value_or(0)));
    o.set("shipvia",
          Value(platform::integerOf(import::settingValue(session, "cfg", "dftshipvia"))));
    // The number the order has in the file. The special-SKU report reads it from this column, and
    // the check row carries the same number in oth_odrnum.
    o.set("alert_onum", text(platform::alltrim(fieldText(row, "msgnum"))));
    o.set("odr_disc", Value(Decimal()));
    o.set("gftwrapchg", Value(Decimal()));
    o.set("giftmsg", text(fieldText(row, "giftmsg")));
    o.set("pending", Value(true));
    o.set("odrstatus", text(kOrderStatusText));
    import::setIfPresent(o, "createdate", Value(run.today));
    (void)orders.append(o);
    ++out.counts.orders;

    // A mismatch does not stop the order. With line amounts of 74.95 against a subtotal of 79.95,
    // the order is imported as the file has it, and a row in orders_to_check records both figures
    // for the report at the end.
    if (amounts != subtotal && run.checkNumber > 0) {
        Table& check = stepTable(session, "orders_to_check", "");
        Record c(check.schema());
        c.set("unique_id", Value(run.checkNumber));
        c.set("oth_odrnum", text(platform::alltrim(fieldText(row, "msgnum"))));
        c.set("impt_dt_tm", Value(session.clock().now()));
        c.set("impt_srce", text("ALERT"));
        c.set("itemtotals", Value(amounts));
        c.set("subplusdis", Value(subtotal));
        c.set("importedby", text(session.login.lastid));
        c.set("comments", text(kCheckComment));
        (void)check.append(c);
    }
    // The lines come after the order row and fill the flags from which afterOrder decides about a
    // back order.
    AddItems(run, ordernum, catnum, orderDate, planned, flags, out);
    return ordernum;
}

/// `AddPayment`: the payment record of an order with a method of payment.
void AddPayment(AlertRun& run, int64_t ordernum, RowWrite& out) {
    // A row without a back order passes 0 here, so the caller need not test for it.
    if (ordernum <= 0) {
        return;
    }
    core::Session& session = run.session;
    Table& orders = stepTable(session, "orders", "ordernum");
    if (!seekOrder(orders, ordernum)) {
        throw RowRefused{std::string(kOrderGoneText)};
    }
    const Record order = orders.record();
    // An order turned into type "E" has handed its payment over to its back order, and one without
    // a method of payment has nothing to record.
    if (fieldText(order, "odr_type") == "E" || fieldText(order, "mop").empty()) {
        return;
    }
    const int64_t paynum = core::GetRecNo(session, "payments", "paynum");
    // Unlike the other missing numbers, this one does not refuse the row. The order stays without
    // a payment record, and the note waits until the commit before it is shown.
    if (paynum < 0) {
        out.notes.emplace_back(kNoPaymentNumberText);
        return;
    }
    Table& payments = stepTable(session, "payments", "");
    Record p(payments.schema());
    p.set("paynum", Value(paynum));
    p.set("paymop", order.get("mop"));
    p.set("paycctype", order.get("cardtype"));
    // The number is read in the clear from the order's card columns and stored again under the
    // payment's own column name, so the payment has its own protected columns.
    if (!payments::setCardColumns(session, p, "payccnum",
                                  payments::clearCardNumber(session, order, "cardnum"))) {
        throw RowRefused{"The card number cannot be kept safe."};
    }
    p.set("payccexp", order.get("exp"));
    (void)payments.append(p);
    (void)seekOrder(orders, ordernum);
    // Links the order to its payment. The values above came from a copy of the order, so the seek
    // just before puts the table on that order again before it is changed.
    orders.replace("paynum", Value(paynum));
}

/// The after-order steps: foreign hold, split, payment fields, tax share, totals, payments.
void afterOrder(AlertRun& run, int64_t ordernum, int64_t custnum, int64_t shipTo,
                const LineFlags& flags, RowWrite& out) {
    core::Session& session = run.session;
    Table& orders = stepTable(session, "orders", "ordernum");
    {
        Table& cust = import::custArea(session);
        const platform::KeptPlace kept(cust);
        std::string country;
        // The country of the place of delivery decides: the ship-to customer's if there is one,
        // otherwise the bill-to customer's.
        if (import::seekCustomer(cust, shipTo > 0 ? shipTo : custnum)) {
            country = platform::textOf(cust.get("country"));
        }
        // A country that does not begin with "USA" puts the order on hold for seven days, so an
        // import on 5 March holds it until 12 March. The hold is set before the split.
        if (!country.starts_with("USA") && seekOrder(orders, ordernum)) {
            orders.replace("holduntil", Value(run.today.addDays(7)));
        }
    }
    int64_t backOrder = 0;
    // With the switch noboimport on, an order stays in one piece even if some of its lines are
    // back-ordered.
    if (flags.backOrdered && !import::settingOn(session, "switches", "noboimport")) {
        if (!seekOrder(orders, ordernum)) {
            throw RowRefused{std::string(kOrderGoneText)};
        }
        // With nothing in stock there is no part left to ship, so the order is marked "E" before
        // the split. The payment clean-up below and AddPayment both go by that mark.
        if (!flags.inStock) {
            orders.replace({{"odr_type", text("E")}, {"odr_status", text("E")}});
        }
        // Neither this state nor SplitOrder is given the order number. The seek above leaves the
        // orders table standing on the order, so nothing that moves it should come in between.
        order_entry::OrderState state(session);
        int64_t made = -1;
        if (!order_entry::SplitOrder(session, state, &made) || made <= 0) {
            // No back order under -1: the whole row goes back.
            throw RowRefused{platform::alltrim(order_entry::kSplitNoNumberText)};
        }
        backOrder = made;
        ++out.counts.backOrders;
        (void)import::updccinfo(session, ordernum, backOrder);
        // The split may leave the order as type "E", and its payment then belongs to the back
        // order. The fields are emptied only now because updccinfo, just above, takes both order
        // numbers and needs the card data still in place. The protected card columns are emptied
        // along with the plain one.
        if (seekOrder(orders, ordernum) && fieldText(orders.record(), "odr_type") == "E") {
            orders.replace({{"paynum", Value(int64_t{0})},
                            {"mop", text("")},
                            {"cardtype", text("")},
                            {"cardnum", text("")},
                            {"cardnum_enc", text("")},
                            {"cardnum_hmac", text("")},
                            {"cardnum_first6", text("")},
                            {"cardnum_last4", text("")},
                            {"exp", text("")},
                            {"approval", text("")},
                            {"gftwrapchg", Value(Decimal())}});
        }
        // The split moved the order's shipping as its own rules say; tax and shipping of an
        // imported order are the service's, so the back order's come from the steps below.
    }
    // The tax is shared out before the totals are worked out again, so that both orders are
    // totalled with their own share.
    if (backOrder > 0) {
        (void)import::splitodrtax(session, ordernum, backOrder);
    }
    // The first call gets 0 when there is no back order. A negative result from either call
    // refuses the whole row.
    if (import::recalctotals(session, backOrder) < 0 ||
        import::recalctotals(session, ordernum) < 0) {
        throw RowRefused{std::string(kOrderGoneText)};
    }
    // Payments come last because AddPayment reads the method, card and type from the stored order,
    // and the steps above may still change them.
    AddPayment(run, backOrder, out);
    AddPayment(run, ordernum, out);
}

/// Writes a prepared row in the caller's transaction.
void writeRow(AlertRun& run, const Record& row, const std::string& card, const RowPlan& plan,
              RowWrite& out) {
    // A customer found by the search is used as it stands; the row does not update the name or
    // address.
    int64_t custnum = plan.billTo.existing;
    if (custnum == 0) {
        custnum = AddCust(run, row, card, out);
    }
    if (plan.customerOnly) {
        return;
    }
    // Written even when the row makes no order, so a row with a total of zero can still add its
    // ship-to customer.
    const int64_t shipTo = AddShipToCust(run, row, plan.shipTo, out);
    if (!plan.makesOrder) {
        return;
    }
    LineFlags flags;
    const int64_t ordernum =
        AddOrderAndItems(run, row, card, custnum, shipTo, plan.lines, flags, out);
    afterOrder(run, ordernum, custnum, shipTo, flags, out);
}

// --- the end of the run -------------------------------------------------------------------

/// The folder choice of the copy: the dialog again on Yes after a cancel; "" when given up.
std::string chooseCopyFolder(AlertRun& run) {
    // Repeats until a folder is chosen or the user declines to try again. A blank choice counts as
    // a cancel.
    for (;;) {
        const std::optional<std::string> chosen =
            run.ui.chooseFolder(std::string(kExportToText), run.session.dataSet.tempdir);
        if (chosen && !platform::alltrim(*chosen).empty()) {
            return platform::alltrim(*chosen);
        }
        if (!run.ui.yesno(std::string(kSelectAgainQuestion), true)) {
            return {};
        }
    }
}

void storeAlertDir(core::Session& session, const std::string& folder) {
    Table* cfg = session.area("cfg");
    if (cfg == nullptr) {
        cfg = core::openedTable(session, "cfg", session.dataSet.originaldir);
    }
    if (cfg == nullptr) {
        return;
    }
    // The settings are read from the first row, and an empty table is left alone. The caller also
    // passes the empty text of a choice given up, which clears the setting, so the next run asks
    // for a folder again.
    cfg->goTop();
    if (!cfg->eof()) {
        platform::Transaction tx(cfg->database().connection());
        cfg->replace("alert_dir", text(folder));
        tx.commit();
    }
}

/// The spreadsheet copy of the file's rows, card numbers masked.
fs::path copyToSpreadsheet(AlertRun& run, Table& rows) {
    core::Session& session = run.session;
    std::string dir =
        platform::alltrim(platform::textOf(import::settingValue(session, "cfg", "alert_dir")));
    if (!run.ui.yesno(copyQuestion(dir), true)) {
        return {};
    }
    if (dir.empty()) {
        run.ui.message(std::string(kAlertDirEmptyText));
        dir = chooseCopyFolder(run);
        storeAlertDir(session, dir);
    } else if (!fs::is_directory(dir)) {
        if (run.ui.yesno(std::string(kAlertDirInvalidQuestion), true)) {
            dir = chooseCopyFolder(run);
            storeAlertDir(session, dir);
        }
    }
    if (dir.empty() || !fs::is_directory(dir)) {
        run.ui.message(std::string(kExportCancelled));
        return {};
    }
    const platform::DateTime now = session.clock().now();
    // On 5 March 2024 at 14:15:07 the name is "Alert_Export_To_Excel_[03052024_141507].xlsx". The
    // seconds keep two copies of one day apart.
    const std::string name = fmt::format(
        "Alert_Export_To_Excel_[{:02}{:02}{:04}_{:02}{:02}{:02}].xlsx", now.date().month(),
        now.date().day(), now.date().year(), now.hour(), now.minute(), now.second());
    const fs::path file = fs::path(dir) / name;
    const platform::SpreadsheetResult written = platform::writeXlsx(rows, file);
    if (!written.ok) {
        run.ui.message(std::string(kExportCancelled));
        return {};
    }
    run.ui.message(std::string(kExportDone));
    return file;
}

/// A work table of the fields given, for a report's rows or the spreadsheet copy.
std::unique_ptr<platform::WorkTable> workTableOf(core::Session& session, std::string name,
                                                 std::vector<platform::FieldDef> fields) {
    platform::TableDef def;
    def.name = std::move(name);
    def.database = platform::DatabaseKind::Work;
    def.fields = std::move(fields);
    return platform::WorkTable::create(session.store().work(),
                                       std::make_shared<const platform::TableSchema>(def));
}

void printRows(core::Session& session, std::string_view layout, Table& rows,
               platform::ReportRequest::Output output) {
    platform::ReportRequest request;
    request.layout = std::string(layout);
    rows.goTop();
    request.rows = &rows;
    request.output = output;
    // Without a report service the rows are simply not printed, and the run goes on.
    if (platform::ReportService* reports = session.context().reports()) {
        (void)reports->run(request);
    }
}

/// `SpecialProxyReport`: the import's special-SKU report over the call centre's orders,
/// their ALERT number and the SKU's own description.
void SpecialProxyReport(AlertRun& run) {
    (void)import::specialSkuReport(run.session,
                                   {.serviceNumber = "alert_onum", .description = "desc"});
}

/// The check rows of the run, for their report; empty for a run without a check number.
std::unique_ptr<platform::WorkTable> checkRows(AlertRun& run) {
    core::Session& session = run.session;
    Table& check = stepTable(session, "orders_to_check", "");
    // The table is made before the check number is tested, so the caller gets a table to count in
    // either case.
    std::unique_ptr<platform::WorkTable> rows =
        workTableOf(session, "alert_check_rows", check.schema().fields());
    if (run.checkNumber <= 0) {
        return rows;
    }
    const platform::KeptPlace kept(check);
    for (check.goTop(); !check.eof(); check.skip()) {
        if (platform::integerOf(check.get("unique_id")) == run.checkNumber) {
            Record r(rows->schema());
            platform::copyShared(check.record(), r);
            (void)rows->append(r);
        }
    }
    return rows;
}

}  // namespace

// --- the small procedures -----------------------------------------------------------------

import::ColumnLayout alertOrdersLayout(core::Session& session){
    std::vector<import::LayoutColumn> columns;
// The file's columns follow the fields of the work table in their registered order. Adding,
// removing or moving a field there therefore changes which files can be read.
for (const platform::FieldDef& field : session.store().registry().get(kWorkTable).fields()) {
    if (isProtectedCardColumn(field.name)) {
        continue;
    }
    columns.push_back(
        {.name = field.name, .type = field.type, .width = field.width, .decimals = field.decimals});
}
const int count = static_cast<int>(columns.size());
import::ColumnLayout layout = import::ColumnLayout::delimited(std::move(columns), ',', 0);
layout.quote = '"';
// Least and most are the same number, so a line must bring exactly one value per column.
layout.leastValues = count;
layout.mostValues = count;
return layout;
}  // namespace quorvane::importers::alert

Date GetDate(std::string_view odrDatetm, Date today) {
    const size_t n = platform::alltrim(odrDatetm).size();
    std::string collected;
    // Collects the characters up to the first blank after the start. "030524 1415" collects
    // "030524" and is read as 03/05/24. The loop ends at the trimmed length, so trailing blanks
    // are not taken for the separator.
    for (size_t i = 0; i < n && i < odrDatetm.size(); ++i) {
        if (odrDatetm[i] == ' ' && i >= 1) {
            // Fewer than six characters cannot hold month, day and year, so "0305 1415" gives an
            // empty date, as does a six-character text that is no date.
            if (collected.size() < 6) {
                return Date();
            }
            const std::string mdy = collected.substr(0, 2) + "/" + collected.substr(2, 2) + "/" +
                                    collected.substr(4, 2);
            return Date::parseMdy(mdy).value_or(Date());
        }
        collected += odrDatetm[i];
    }
    // Reached when the text has no blank inside, an empty text included.
    return today;
}

std::string GetTime(std::string_view odrDatetm) {
    const size_t n = std::min(platform::alltrim(odrDatetm).size(), odrDatetm.size());
    // The search starts behind the six characters of the date. In "030524 1415" the blank at
    // position 6 is found, and the four characters after it give "14:15:00". Without such a blank
    // the time is empty.
    for (size_t i = 6; i < n; ++i) {
        if (odrDatetm[i] == ' ') {
            const std::string_view rest = odrDatetm.substr(i + 1);
            const std::string_view hh = rest.substr(0, std::min<size_t>(2, rest.size()));
            const std::string_view mm =
                rest.size() > 2 ? rest.substr(2, std::min<size_t>(2, rest.size() - 2)) : "";
            return std::string(hh) + ":" + std::string(mm) + ":00";
        }
    }
    return {};
}

std::string alertPhone(std::string_view phone) {
    const std::string digits = payments::NumbersOnly(phone);
    // Asks for the length first because substr throws when it starts beyond the end, which a short
    // number would cause.
    auto part = [&digits](size_t from, size_t count) {
        return from < digits.size() ? digits.substr(from, count) : std::string();
    };
    // "201-555-0123" becomes "(201) 555-0123", and with the further digits 77 it becomes "(201)
    // 555-0123 x77". Missing digits leave their places empty, so a phone without any gives "() -".
    std::string formed = "(" + part(0, 3) + ") " + part(3, 3) + "-" + part(6, 4);
    if (digits.size() > 10) {
        formed += " x" + digits.substr(10);
    }
    return formed;
}

std::string properCase(std::string_view s) {
    std::string out(s);
    bool start = true;
    for (char& c : out) {
        // Nothing but a blank starts a new word: "MARY ANN" becomes "Mary Ann", while
        // "SMITH-JONES" becomes "Smith-jones".
        if (c == ' ') {
            start = true;
            continue;
        }
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up belong to multi-byte characters and are left as they are, since
        // changing one of them alone could break the character.
        if (u < 0x80) {
            c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
        }
        start = false;
    }
    return out;
}

std::string sourceLetterText(core::Session& session, std::string_view source2) {
    static const std::map<char, std::string_view> fixed{
        {'A', "STORE CUSTOMER"},
        {'D', "FRIEND"},
        {'E', "GIFT RECIPIENT"},
        {'H', "MISCELLANEOUS MAGAZINE"},
        {'I', "DIRECTORY"},
        {'J', "NEWS/AD RELEASE"},
        {'K', "FOOD PUBLICATION"},
        {'M', "TOURIST RACK"},
        {'N', "DISPLAY AS FAIR"},
        {'O', "STATE FAIR"},
        {'S', "STORE, NOT FENNICK'S"},
    };
    // The letters whose wording comes from a table of the installation. They must not repeat a
    // letter of the fixed list, which is searched first and would hide the table's text.
    static const std::string_view kInstalled = "BCFGLPQRTU";
    if (source2.empty()) {
        return std::string(kNoneSpecified);
    }
    const char letter = platform::upper(source2.substr(0, 1))[0];
    if (const auto found = fixed.find(letter); found != fixed.end()) {
        return std::string(found->second);
    }
    if (kInstalled.find(letter) == std::string_view::npos) {
        return std::string(kNoneSpecified);
    }
    Table* letters = core::dataSetTable(session, kSourceLettersTable, "letter");
    if (letters == nullptr) {
        return std::string(kNoneSpecified);
    }
    const platform::KeptPlace kept(*letters);
    if (letters->seek(text(std::string(1, letter)), SeekMode::Exact)) {
        const std::string found = platform::alltrim(platform::textOf(letters->get("text")));
        // A letter whose row holds a blank text is treated like one without a row.
        if (!found.empty()) {
            return found;
        }
    }
    return std::string(kNoneSpecified);
}

std::string summaryText(const AlertCounts& counts) {
    auto line = [](std::string_view label, int64_t count) {
        // Padding the labels to 21 characters lines the counts up under one another in a
        // fixed-width font.
        return platform::padRight(label, 21) + std::to_string(count);
    };
    return "ALERT import completed.\r \r" + line("Customers added:", counts.customers) + "\r" +
           line("Ship-To Custs added:", counts.shipTos) + "\r \r" +
           line("Orders added:", counts.orders) + "\r" +
           line("Back Orders added:", counts.backOrders) + "\r" +
           line("Items added:", counts.items);
}

std::string copyQuestion(std::string_view alertDir) {
    const std::string dir = platform::alltrim(alertDir);
    // With a folder the question reads "Copy imported data to directory ( D:\Copies ) selected in
    // CFG table?"; without one the bracketed part is left out.
    return "Copy imported data to directory " + (dir.empty() ? std::string() : "( " + dir + " ) ") +
           "selected in CFG table?";
}

fs::path backupPath(const fs::path& importDir, Date today) {
    // 5 March gives "ALERT0305.csv". The name carries no year and no time, so a second file on the
    // same day meets a name already taken, and runAlertImport then leaves that file where it is.
    return importDir / fmt::format("ALERT{:02}{:02}.csv", today.month(), today.day());
}

namespace {

/// Empties and gives back the work table however the run ends: no card number, not even
/// through the vault, rests in it between runs.
class WorkTableEmptied {
public:
    WorkTableEmptied(core::Session& session, Table* table) : m_session(session), m_table(table) {}
    ~WorkTableEmptied() {
        if (m_table != nullptr) {
            // The destructor may run while another exception is on its way, and one leaving it
            // would end the program. A failure to empty the table is therefore swallowed.
            try {
                platform::Transaction tx(m_table->database().connection());
                import::zapStoredTable(*m_table);
                tx.commit();
            } catch (const std::exception&) {
                // Closing still gives the table back; the next run empties it first.
            }
        }
        (void)m_session.closeArea(kWorkTable);
    }
    // A copy would empty the table and close the area a second time.
    WorkTableEmptied(const WorkTableEmptied&) = delete;
    WorkTableEmptied& operator=(const WorkTableEmptied&) = delete;

private:
    core::Session& m_session;
    Table* m_table;
};

/// The current folder put back however the run ends.
class FolderKept {
public:
    explicit FolderKept(core::Session& session)
        : m_session(session), m_folder(session.currentFolder()) {}
    ~FolderKept() { m_session.setCurrentFolder(m_folder); }
    FolderKept(const FolderKept&) = delete;
    FolderKept& operator=(const FolderKept&) = delete;

private:
    core::Session& m_session;
    std::string m_folder;
};

bool customerOnlyRow(const Record& row) {
    const std::string reason = platform::alltrim(fieldText(row, "callreason"));
    // Capitals only: a reason beginning with a small "b" or "c" is handled as an order row.
    return !reason.empty() && (reason[0] == 'B' || reason[0] == 'C');
}

/// The spreadsheet copy's rows: every column of the work table, card numbers masked.
std::unique_ptr<platform::WorkTable> copyRows(core::Session& session,
                                              const std::vector<Record>& records) {
    std::vector<platform::FieldDef> fields;
    for (const platform::FieldDef& field : session.store().registry().get(kWorkTable).fields()) {
        if (!isProtectedCardColumn(field.name)) {
            fields.push_back(field);
        }
    }
    std::unique_ptr<platform::WorkTable> rows = workTableOf(session, "alert_copy_rows", fields);
    for (const Record& record : records) {
        Record r(rows->schema());
        platform::copyShared(record, r);
        // Has to follow copyShared, which has just brought the card number over in the clear; the
        // mask overwrites it before the row is appended.
        r.set("cardnum", text(platform::maskCardNumber(fieldText(record, "cardnum"))));
        (void)rows->append(r);
    }
    return rows;
}

/// The file chosen and its rows, read whole; the work table held for the run.
struct AlertFile {
    fs::path path;
    std::string digest;  // SHA-256 of the file's bytes, as the journal knows it
    std::unique_ptr<platform::WorkTable> read;  // the rows below keep its layout
    std::vector<Record> records;                // with the card numbers in the clear
    // Members are destroyed in reverse order, so the work table is emptied first, then the records
    // go, and last the table whose layout they use. Keep this order when adding members.
    std::unique_ptr<WorkTableEmptied> emptied;
};

/// `GetWebData`: chooses the file, reads it whole and loads the work table, the card numbers
/// only through the vault. 0 when loaded; -1 when no file was chosen ("Import aborted.");
/// -2 when the file was refused (its bad line named) or the work table cannot be held.
int GetWebData(AlertRun& run, AlertFile& input) {
    core::Session& session = run.session;
    platform::Ui& ui = run.ui;
    ui.showWait(std::string(kSelectFileNote));
    const std::optional<std::string> chosen =
        ui.openFile(std::string(kFileDialogText), session.currentFolder(),
                    {{std::string(kFileDialogText), "*.csv *.CSV"}});
    ui.showWait(std::string(kImportingNote));
    if (!chosen || platform::alltrim(*chosen).empty()) {
        ui.clearWait();
        ui.message(std::string(import::kImportAbortedText));
        return -1;
    }
    input.path = fs::path(*chosen);
    const std::string name = input.path.filename().string();
    const std::optional<std::string> digest = platform::fileSha256Hex(input.path);
    std::string error;
    if (digest) {
        input.digest = *digest;
        // A null result comes with its reason in error, which the test further down shows to the
        // user.
        input.read = alertOrdersLayout(session).read(session.store().work(), input.path,
                                                     "alert_file", error);
    } else {
        error = "Line 1 of " + name + ": the file cannot be read";
    }
    bool cards = false;
    if (input.read != nullptr) {
        for (input.read->goTop(); !input.read->eof(); input.read->skip()) {
            // The record is copied out, because the table moves on with the next skip while the
            // rows are needed until the end of the run.
            const Record& record = input.records.emplace_back(input.read->record());
            const std::string card = platform::alltrim(fieldText(record, "cardnum"));
            // A card column holding anything but a card number cannot be kept safe: the file
            // is refused like any other bad line.
            if (!card.empty() && platform::cardFirst6(card).empty() && error.empty()) {
                error = "Line " +
                        std::to_string(
                            platform::integerOf(record.get(import::ColumnLayout::kLineColumn))) +
                        " of " + name + ": cardnum: the value is not a card number";
            }
            cards = cards || !card.empty();
        }
    }
    platform::CardVault* vault = nullptr;
    // The vault is asked for only when some row has a card number, so a file without cards can be
    // imported where no vault is available.
    if (error.empty() && cards) {
        vault = session.context().cardVault(error);
        if (vault == nullptr) {
            error = "Card numbers cannot be kept safe: " + error;
        }
    }
    // All faults of the file are dealt with before the work table is taken, so a refused file
    // leaves it untouched.
    if (!error.empty()) {
        ui.clearWait();
        ui.message(error);
        return -2;
    }
    Table* work = import::holdDataSetTable(session, kWorkTable, kProgramCaps);
    if (work == nullptr) {
        return -2;
    }
    // Set up before loading begins, so that a failure halfway through still empties the table and
    // gives it back.
    input.emptied = std::make_unique<WorkTableEmptied>(session, work);
    platform::Transaction tx(work->database().connection());
    import::zapStoredTable(*work);
    for (const Record& record : input.records) {
        // The stored row is a second copy whose card number is protected before it is appended.
        // input.records keeps the clear number, which writeRow needs for the customer and the
        // order.
        Record r(work->schema());
        platform::copyShared(record, r);
        import::protectCardField(r, "cardnum", kCardContext, vault);
        (void)work->append(r);
    }
    tx.commit();
    return 0;
}

}  // namespace

AlertOutcome runAlertImport(core::Session& session) {
    AlertOutcome outcome;
    AlertRun run(session);
    platform::Ui& ui = run.ui;
    run.checkNumber = core::GetRecNo(session, "orders_to_check", "unique_id");
    outcome.checkNumber = run.checkNumber;
    if (!ui.yesno(std::string(kOpeningQuestion), true)) {
        return outcome;
    }
    ui.showWait(std::string(kImportingNote));
    run.today = session.clock().today();

    // The file step: chosen in the import folder, read whole before anything is written.
    const FolderKept folderKept(session);
    const std::string importdir =
        platform::alltrim(platform::textOf(import::settingValue(session, "cfg", "importdir")));
    session.setCurrentFolder(importdir);
    AlertFile input;
    const int loaded = GetWebData(run, input);
    if (loaded != 0) {
        ui.clearWait();
        // Choosing no file is an ordinary end and gives 0. A refused file or a work table that
        // could not be held gives -1.
        outcome.result = loaded == -1 ? 0 : -1;
        return outcome;
    }
    const fs::path& file = input.path;
    const std::vector<Record>& records = input.records;

    // A file cut short before is finished, not imported twice.
    import::FileJournal journal(session, std::string(kProgram), input.digest);
    // The journal goes by the file's digest: the same bytes under another name continue the
    // earlier run, while an edited file counts as a new one. Stop ends the run before any row is
    // written.
    if (import::askPartlyImported(session, journal, static_cast<int64_t>(records.size())) ==
        import::JournalChoice::Stop) {
        ui.clearWait();
        outcome.result = 0;
        return outcome;
    }

    // The row transactions run on the connection of the orders table, so the tables a row writes
    // to must share it in order to be rolled back together.
    platform::Connection& connection =
        stepTable(session, "orders", "ordernum").database().connection();
    const AlertHooks& hooks = session.part<AlertHooks>();
    for (const Record& row : records) {
        const int64_t line = platform::integerOf(row.get(import::ColumnLayout::kLineColumn));
        // Written by an earlier run of the same file. The row is neither asked about nor counted
        // again, though it still appears in the spreadsheet copy.
        if (journal.isCommitted(line)) {
            continue;
        }
        ui.showWait("Processing: " + std::to_string(run.counts.customers + 1));
        run.now = session.clock().now();

        // Everything the row asks is asked before its write begins.
        RowPlan plan;
        plan.line = line;
        plan.customerOnly = customerOnlyRow(row);
        plan.billTo = prepareBillTo(run, row);
        if (!plan.customerOnly) {
            plan.shipTo = prepareShipTo(run, row);
            plan.makesOrder = fieldNumber(row, "total") > Decimal();
            if (plan.makesOrder && !prepareLines(run, row, plan.lines)) {
                // The rows before this one stay committed and the journal is kept, so importing
                // the same file again resumes at this row.
                ui.clearWait();
                outcome.result = -1;
                outcome.counts = run.counts;
                return outcome;
            }
        }

        RowWrite written;
        std::string refusal;
        if (hooks.beforeRowWrite) {
            hooks.beforeRowWrite(line);
        }
        try {
            platform::Transaction tx(connection);
            writeRow(run, row, fieldText(row, "cardnum"), plan, written);
            // Recorded inside the row's transaction, so that the mark and the row's data stand or
            // fall together. Marking the line after the commit could import it twice if the run
            // broke off in between.
            journal.recordLine(line);
            if (hooks.beforeRowCommit) {
                hooks.beforeRowCommit(line);
            }
            tx.commit();
        } catch (const RowRefused& refused) {
            refusal = refused.message;
        } catch (const std::exception& fault) {
            refusal = "Line " + std::to_string(line) + " of " + file.filename().string() +
                      " could not be written: " + fault.what();
        }
        // Handled after the try block, when the transaction is already gone, so that no lock is
        // held while the message waits for the user.
        if (!refusal.empty()) {
            ui.clearWait();
            ui.message(refusal);
            outcome.result = -1;
            outcome.counts = run.counts;
            return outcome;
        }
        // Shown only now that the commit has succeeded, as they speak of an order that exists.
        for (const std::string& note : written.notes) {
            ui.message(note);
        }
        run.counts.customers += written.counts.customers;
        run.counts.shipTos += written.counts.shipTos;
        run.counts.orders += written.counts.orders;
        run.counts.backOrders += written.counts.backOrders;
        run.counts.items += written.counts.items;
    }
    outcome.counts = run.counts;
    ui.clearWait();

    {
        // Built from the rows in memory, so the copy covers the whole file, rows skipped through
        // the journal included.
        std::unique_ptr<platform::WorkTable> rows = copyRows(session, records);
        outcome.copyFile = copyToSpreadsheet(run, *rows);
    }

    // The backup name in the import folder (the file's own folder when none is set).
    const fs::path backupFolder = importdir.empty() ? file.parent_path() : fs::path(importdir);
    const fs::path backup = backupPath(backupFolder, run.today);
    std::error_code ec;
    // With an error code passed, exists reports a failure without throwing. A taken name or a
    // failed move brings a message and does not undo the import, whose rows are already committed.
    if (fs::exists(backup, ec) || !import::moveToBackup(file, backup)) {
        ui.message(std::string(kRenameErrorText));
    }
    // The counts are those of this run. After a resumed import they leave out what the earlier run
    // added.
    ui.messbig(summaryText(run.counts));

    ui.showWait(std::string(kSpecialNote));
    SpecialProxyReport(run);
    ui.clearWait();

    std::unique_ptr<platform::WorkTable> check = checkRows(run);
    if (check->count() > 0 && ui.yesno(std::string(kCheckQuestion), true)) {
        printRows(session, kCheckReportLayout, *check,
                  platform::ReportRequest::Output::PrintDialog);
    }
    // Reached only after the last row went through. The early returns above skip it, and that is
    // what allows a broken-off file to be resumed.
    journal.forget();
    outcome.result = 0;
    return outcome;
}

std::optional<int> import_from_alert(core::Session& session) {
    return runAlertImport(session).result;
}

void registerAlertImporter(import::ImporterRegistry& registry) {
    // Programs in the registry return nothing, so the result is dropped here; a caller that needs
    // it uses import_from_alert itself.
    registry.add(kProgram, [](core::Session& session) { (void)import_from_alert(session); });
}

void registerAlertLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    // Builds an amount column of width 60 with two decimals, so that the two totals being compared
    // look alike.
    const auto money = [&column](std::string caption, std::string field) {
        platform::ReportColumn made = column(std::move(caption), std::move(field), 60);
        made.format.decimals = 2;
        return made;
    };
    {
        platform::ReportLayout layout;
        // printRows finds the layout by this name, and the column fields below are those of
        // orders_to_check, which checkRows copies. A field renamed there has to be renamed here as
        // well.
        layout.name = std::string(kCheckReportLayout);
        layout.page.orientation = platform::Orientation::Landscape;
        layout.title = {platform::TextLine{.text = "Orders to Check"}};
        layout.columns = {
            column("Run", "unique_id", 40),       column("ALERT #", "oth_odrnum", 70),
            column("Imported", "impt_dt_tm", 90), column("Source", "impt_srce", 50),
            money("Item Totals", "itemtotals"),   money("Subtotal", "subplusdis"),
            column("By", "importedby", 50),       column("Comments", "comments", 230)};
        catalog.add(std::move(layout));
    }
}

}  // namespace quorvane::importers::alert
