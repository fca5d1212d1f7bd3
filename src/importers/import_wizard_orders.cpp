/*
 * Turns staged Wizard orders into historical orders in the live tables, then closes the batch and
 * evens out customers' gross amounts. matchOrders pairs a snapshot of customers with a snapshot of
 * staged orders, by invoice number and by address, and writes each accepted order in its own
 * transaction. The counters, the first and last order numbers and the stopped flag gather in the
 * WizardRun, which endOfRun reads, so the matching has to come first. endOfRun counts exceptions,
 * fills in the batch row, closes the wizard tables and calls Historical_Wizard_Orders. That last
 * step compares each customer's gross with the sum of their orders and writes a one-line order for
 * a positive difference, so it needs the matched orders to be committed already.
 */
#include "importers/import_wizard_run.h"

#include <fstream>
#include <map>
#include <utility>

#include "config/settings.h"
#include "core/audit_log.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "import/customer_matching.h"
#include "import/import_exceptions.h"
#include "import/imported_orders.h"
#include "import/staging.h"
#include "importers/import_wizard_data.h"
#include "payments/payment_values.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::importers {

namespace wizard {

namespace {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

std::string trimmedText(const Record& row, std::string_view field) {
    return platform::alltrim(platform::textOf(row.get(field)));
}

/// The first three characters of a text.
std::string firstThree(const std::string& text) {
    return platform::cutToWidth(text, 3);
}

/// A key of the address test: both address lines and the ZIP code's first five characters,
/// in capitals.
std::string addressKey(const Record& row) {
    // Customers and staged orders both get their key here, which is what makes the two comparable;
    // a change to the trimming or the ZIP cut has to stay common to both sides. For example, ZIP
    // codes "12345-6789" and "12345" give the same ending.
    const std::string zip = platform::upper(trimmedText(row, "zipcode"));
    // The separator keeps the address lines apart: "1 OAK" with "APT" and "1 OAKAPT" with an empty
    // second line would otherwise join into the same text.
    return platform::upper(trimmedText(row, "addr")) + '\x1f' +
           platform::upper(trimmedText(row, "addr2")) + '\x1f' + platform::cutToWidth(zip, 5);
}

/// The staged orders as the matching meets them: in table order, by order number and by
/// address.
struct StagedOrders {
    // Both maps hold positions in this vector, so it must not be reordered or shortened once they
    // are filled.
    std::vector<Record> rows;
    std::map<int64_t, size_t> byNumber;
    std::map<std::string, std::vector<size_t>> byAddress;
};

// Reads the whole staged table once, so the matching needs no further scan of it while orders are
// being written and its position moves.
StagedOrders stagedOrders(Table& staged) {
    StagedOrders out;
    (void)staged.setOrder("");
    for (staged.goTop(); !staged.eof(); staged.skip()) {
        Record row = staged.record();
        const size_t index = out.rows.size();
        // emplace keeps the first entry, so when two staged rows share an order number the invoice
        // test finds the earlier one. The address map keeps both.
        out.byNumber.emplace(platform::integerOf(row.get("ordernum")), index);
        out.byAddress[addressKey(row)].push_back(index);
        // The move comes last because the number and the address key are read from the row above;
        // the index was taken before the push, so it equals the row's final position.
        out.rows.push_back(std::move(row));
    }
    return out;
}

/// True when an order of `orders` carries exactly this number as its other-order number.
bool alreadyWritten(Table& orders, const std::string& number) {
    (void)orders.setOrder("oth_odrnum");
    // The lookup goes to the live orders table, so it also finds orders committed earlier in the
    // same run. It leaves the table in oth_odrnum order and moves its position.
    return orders.seek(Value(number), platform::SeekMode::Exact);
}

/// The customer of a matched order as the snapshot holds it.
struct MatchCustomer {
    int64_t custnum = 0;
    // Kept as text for the log lines; matchOrders converts it to a number for the invoice test.
    std::string lstWizinv;
    std::string altcustnum;
    // Built by addressKey, the same function that keys StagedOrders::byAddress.
    std::string key;
    std::string state;
};

// NotPositive means the staged total was zero or less and the run goes on; Stopped means
// run.stopped is set and the matching must return at once.
enum class Written { Done, NotPositive, Stopped };

/// The line written for one staged line (number not set).
Record wizardLine(core::Session& session, const Table& items, const Record& staged,
                  int64_t ordernum) {
    Record line(items.schema());
    line.set("ordernum", Value(ordernum));
    line.set("item", staged.get("item"));
    line.set("quanto", staged.get("quanto"));
    line.set("quants", staged.get("quants"));
    line.set("quantf", Value(int64_t{0}));
    line.set("it_unlist", staged.get("ext_cost"));
    line.set("discount", staged.get("line_dsc"));
    line.set("dllrdisc", staged.get("dllrdisc"));
    line.set("giftwrap", staged.get("giftwrap"));
    line.set("gwcharge", staged.get("question"));
    line.set("gftwrapchg", staged.get("gftwrapchg"));
    line.set("it_salesid", Value(firstThree(trimmedText(staged, "oper_id"))));
    line.set("it_sdate", staged.get("date"));
    // lineTotal is given the line itself, so the quantities, price and discounts have to be set
    // before this call.
    line.set("it_total", Value(import::lineTotal(line, 'S')));
    Table& skus = core::storedTable(session, "skus");
    (void)skus.setOrder("item");
    const std::string item = trimmedText(staged, "item");
    // Surcharge and taxable are filled only when the item is found and active and its master SKU
    // is found and active too. In other cases the line is still written, with both fields as the
    // fresh record has them.
    if (!item.empty() && skus.seek(Value(item), platform::SeekMode::Exact) &&
        platform::logicalOf(skus.get("active"))) {
        Table& skumast = core::storedTable(session, "skumast");
        (void)skumast.setOrder("sku");
        if (skumast.seek(Value(trimmedText(skus.record(), "sku")), platform::SeekMode::Exact) &&
            platform::logicalOf(skumast.get("active"))) {
            line.set("surcharge", skumast.get("surcharge"));
            line.set("taxable", skumast.get("taxable"));
        }
    }
    return line;
}

/// The order written for a staged row and its customer (number not set).
Record wizardOrder(WizardRun& run, const Table& orders, const Record& staged, int64_t custnum) {
    core::Session& session = run.session;
    const platform::DateTime now = session.clock().now();
    Record order(orders.schema());
    order.set("custnum", Value(custnum));
    order.set("odr_date", staged.get("odr_date"));
    order.set("odr_status", Value(std::string("A")));
    order.set("odr_type", Value(std::string("S")));
    for (const char* flag : {"historical", "completed", "notaxcalc", "noshpcost", "prtdollars"}) {
        order.set(flag, Value(true));
    }
    order.set("shiptrack", Value(std::string("SHIPPED")));
    order.set("createdate", Value(now.date()));
    order.set("senttoweb", Value(now));
    const std::string card = import::stagedCardNumber(session, staged);
    // The card number goes through setCardColumns instead of a plain set, and the card columns
    // stay untouched when the staged row yields no number.
    if (!card.empty()) {
        (void)payments::setCardColumns(session, order, "cardnum", card);
    }
    order.set("exp", staged.get("exp_date"));
    // The order's subtotal is net of the discount: a staged subtotal of 100.00 with a discount of
    // 10.00 is stored as 90.00, while odr_disc still carries the 10.00.
    const Decimal subtotal =
        platform::decimalOf(staged.get("subtotal")) - platform::decimalOf(staged.get("odr_disc"));
    const Decimal tax = platform::decimalOf(staged.get("taxtotal"));
    order.set("tax", Value(tax));
    order.set("shipping", staged.get("shiptotal"));
    order.set("odr_total", staged.get("total"));
    order.set("subtotal", Value(subtotal));
    order.set("odr_disc", staged.get("odr_disc"));
    // The rate is a percentage worked back from the amounts: tax 7.20 on a net subtotal of 90.00
    // gives 8. Testing that the subtotal is positive also keeps the division away from zero;
    // without tax the rate is 0.
    order.set("taxrate",
              Value(tax > Decimal(0) && subtotal > Decimal(0) ? tax / subtotal * Decimal(100)
                                                              : Decimal(0)));
    order.set("sales_id", staged.get("sales_id"));
    // Stored trimmed, because the address test of matchOrders looks up the trimmed staged value
    // here to recognize an order already written.
    order.set("oth_odrnum", Value(trimmedText(staged, "oth_odrnum")));
    order.set("mop", staged.get("mop"));
    order.set("fxshipdate", staged.get("fxshipdate"));
    const bool pending = platform::logicalOf(staged.get("pending"));
    order.set("pending", Value(pending));
    order.set("holdreason", staged.get("holdreason"));
    // The hold code needs both the pending flag and a reason. A pending order without a reason
    // keeps its flag but gets no code.
    if (pending && !trimmedText(staged, "holdreason").empty()) {
        order.set("holdcode", Value(std::string("PENDING")));
    }
    const std::string advert = trimmedText(staged, "advert");
    // An order without a source key falls back to the configured default catalog, whereas a key
    // whose catalog is not found gets catalog number 0 further down.
    if (advert.empty()) {
        order.set("advert", Value(std::string("N/A")));
        order.set("catnum",
                  Value(platform::integerOf(config::rowValue(session, "cfg", "dftcatnum"))));
    } else {
        order.set("advert", Value(advert));
        Table& catalogs = core::storedTable(session, "catalogs");
        int64_t catnum = 0;
        // A catalog code is shorter than a source key: the key's beginning names it.
        const platform::FieldDef* code = catalogs.schema().field("catcode");
        // The key is cut to the width of the catcode field: with a width of 3, "ABC12" is looked
        // up as "ABC". A shorter key is used whole, since the cut never exceeds its length.
        const std::string key = code != nullptr
                                    ? advert.substr(0, std::min<size_t>(advert.size(), code->width))
                                    : advert;
        if (catalogs.setOrder("catcode") && catalogs.seek(Value(key), platform::SeekMode::Exact)) {
            catnum = platform::integerOf(catalogs.get("catnum"));
        }
        order.set("catnum", Value(catnum));
    }
    order.set("impbatch", Value(run.batch));
    order.set("gftwrapchg", Value(Decimal(0)));
    for (const auto& [to, from] : {std::pair{"cardtype", "credit_crd"},
                                   {"approval", "approval"},
                                   {"giftmsg", "gift_msg"},
                                   {"store_no", "store_no"},
                                   {"holduntil", "holduntil"},
                                   {"processed", "processed"},
                                   {"holiday", "holiday"},
                                   {"shipvia", "shipvia"},
                                   {"overnight", "overnight"}}) {
        // A pair is copied only when both tables have the field, so a schema that lacks one of
        // these columns is tolerated instead of failing the order.
        if (order.has(to) && staged.has(from)) {
            order.set(to, staged.get(from));
        }
    }
    return order;
}

// Writes one order in a fixed sequence: reject totals that are not positive, open the transaction,
// take the numbers, build the rows in memory, append them, update the customer, stamp the staged
// row, commit. Each return before the commit leaves the order unwritten. The counters in the run
// change only after the commit.
Written addOrderAndItemsOnce(WizardRun& run, const Record& staged, const MatchCustomer& customer) {
    core::Session& session = run.session;
    Table& stagedOrders = *session.area(import::kImportOrders);
    const Value today(session.clock().now().date());
    if (platform::decimalOf(staged.get("total")) <= Decimal(0)) {
        // The row handed in is a copy from the snapshot, so the table has to be moved to its
        // record number before the date can be set. The stamp is made although no order is
        // written.
        if (stagedOrders.go(staged.recno())) {
            stagedOrders.replace("impdate", today);
        }
        return Written::NotPositive;
    }
    const int64_t stagedNumber = platform::integerOf(staged.get("ordernum"));
    Table& orders = core::storedTable(session, "orders");
    Table& items = core::storedTable(session, "items");
    Table& cust = core::storedTable(session, "cust");
    Table& stagedItems = *session.area(import::kImportItems);
    run.logLine("\tAdding Order# " + std::to_string(stagedNumber));
    // Shared ending for failures inside the transaction: it tells the user, sets run.stopped and
    // hands back Stopped, which the caller returns before the commit.
    const auto stop = [&](const std::string& what) {
        session.ui().message("ERROR: Unable to get a unique " + what + " for Wizard order " +
                             std::to_string(stagedNumber) +
                             ".  The conversion stopped and this order was not written; run it "
                             "again with \"Resume Partial Import\" to go on.");
        run.stopped = true;
        return Written::Stopped;
    };
    platform::Transaction tx(orders.database().connection());
    const int64_t ordernum = core::GetRecNo(session, "orders", "ordernum");
    if (ordernum <= 0) {
        return stop("ordernum");
    }
    Record order = wizardOrder(run, orders, staged, customer.custnum);
    order.set("ordernum", Value(ordernum));
    order.set("taxstate", Value(customer.state));

    std::vector<Record> lines;
    (void)stagedItems.setOrder("ordernum");
    // The seek lands on the first line of the order, and the ordernum index keeps equal numbers
    // together, so the loop may end at the first different number. When the seek fails the list
    // stays empty and the order is written without lines.
    for (bool more = stagedItems.seek(Value(stagedNumber), platform::SeekMode::Exact);
         more && !stagedItems.eof() &&
         platform::integerOf(stagedItems.get("ordernum")) == stagedNumber;
         stagedItems.skip()) {
        lines.push_back(stagedItems.record());
    }
    // The rows are completed here before anything is appended, so a missing item number ends the
    // order before its first append.
    std::vector<Record> written;
    for (const Record& line : lines) {
        const int64_t itemnum = core::GetRecNo(session, "items", "itemnum");
        if (itemnum <= 0) {
            return stop("itemnum");
        }
        Record row = wizardLine(session, items, line, ordernum);
        row.set("itemnum", Value(itemnum));
        written.push_back(std::move(row));
    }
    (void)orders.append(order);
    for (const Record& row : written) {
        (void)items.append(row);
    }
    (void)cust.setOrder("custnum");
    // The customer comes from the snapshot and is looked up again, because the record must still
    // exist to be updated. A failure here comes after the appends but before the commit.
    if (!cust.seek(Value(customer.custnum), platform::SeekMode::Exact)) {
        return stop("customer");
    }
    std::vector<std::pair<std::string, Value>> update = {{"custtype", Value(std::string("O"))}};
    // Gross and order frequency are filled only while they are zero, so existing figures survive.
    // For a customer starting at 0 with orders of 50.00 and 30.00, the first sets gross to 50.00
    // and the second leaves it there.
    if (platform::decimalOf(cust.get("gross")) == Decimal(0)) {
        update.emplace_back("gross", staged.get("total"));
    }
    if (platform::integerOf(cust.get("ord_freq")) == 0) {
        update.emplace_back("ord_freq", Value(int64_t{1}));
    }
    cust.replace(update);
    // The staged row shows that a customer reached it, in the order's own transaction.
    if (stagedOrders.go(staged.recno())) {
        stagedOrders.replace("impdate", today);
    }
    tx.commit();

    // Zero stands for no order yet, which works because an order number of zero or less was
    // refused above.
    if (run.firstOrder == 0) {
        run.firstOrder = ordernum;
    }
    run.lastOrder = ordernum;
    run.logLine("\tCreated Order# " + std::to_string(ordernum));
    ++run.ordersAdded;
    run.itemsAdded += static_cast<int64_t>(written.size());
    if (platform::logicalOf(order.get("pending"))) {
        ++run.pendingOrders;
    }
    // The audit line is of the order just appended, which `orders` stands on.
    core::WriteToLog(session, "O");
    return Written::Done;
}

/// addorderanditems: the order, its lines and its customer's update in one transaction. A
/// value the store refuses (a number too wide for its field) rolls the order back and stops
/// the run with the store's message, as a missing number does.
Written addOrderAndItems(WizardRun& run, const Record& staged, const MatchCustomer& customer) {
    // Only StoreError is turned into a stop; other exceptions pass through. By the time the
    // handler runs, the transaction object of the inner call has already been destroyed without a
    // commit.
    try {
        return addOrderAndItemsOnce(run, staged, customer);
    } catch (const platform::StoreError& error) {
        run.session.ui().message("Wizard order " +
                                 std::to_string(platform::integerOf(staged.get("ordernum"))) +
                                 " could not be written: " + error.what() +
                                 "\r\rThe conversion stopped and this order was not written.");
        run.stopped = true;
        return Written::Stopped;
    }
}

}  // namespace

// Takes the customers in table order and tries each one by invoice number first, then by address.
// A customer can receive several orders, but a staged order found under its other-order number in
// the live table is not written again by the address test, so at a shared address the earlier
// customer gets it. Without a staged orders table nothing happens.
void matchOrders(WizardRun& run) {
    core::Session& session = run.session;
    Table* staged = session.area(import::kImportOrders);
    if (staged == nullptr) {
        return;
    }
    Table& cust = core::storedTable(session, "cust");
    Table& orders = core::storedTable(session, "orders");
    // The snapshot: the fields the matching reads, in table order, by one statement.
    std::vector<MatchCustomer> customers;
    // The column numbers used below follow this SELECT list, counted from 0: custnum is 0, the
    // three address fields are 3 to 5, state 6, active 7 and impbatchno 8. Changing the list means
    // changing them too.
    platform::Statement& read = cust.database().connection().cached(
        "SELECT custnum, lst_wizinv, altcustnum, addr, addr2, zipcode, state, active, "
        "impbatchno FROM " +
        core::sqlSource(cust) + " ORDER BY _recno");
    // The statement is cached and can be reused, so it is reset before the first step and again
    // once the rows have been read.
    read.reset();
    Record row(cust.schema());
    while (read.step()) {
        // With matchAll the active customers take part, whatever their batch; otherwise just those
        // carrying this run's batch number, active or not.
        const bool taken = run.matchAll
                               ? platform::logicalOf(read.column(7, platform::ValueKind::Logical))
                               : read.columnInt(8) == run.batch;
        if (!taken) {
            continue;
        }
        // One record serves all customers. Each pass overwrites all three address fields that
        // addressKey reads, so nothing of the previous customer remains in the key.
        for (int column = 3; column <= 5; ++column) {
            row.set(read.columnName(column), read.column(column, platform::ValueKind::Text));
        }
        customers.push_back(
            {read.columnInt(0),
             platform::alltrim(platform::textOf(read.column(1, platform::ValueKind::Text))),
             platform::alltrim(platform::textOf(read.column(2, platform::ValueKind::Text))),
             addressKey(row),
             platform::alltrim(platform::textOf(read.column(6, platform::ValueKind::Text)))});
    }
    read.reset();
    StagedOrders all = stagedOrders(*staged);
    platform::WaitNotice wait(session.ui());
    const std::string count = platform::padLeft(std::to_string(customers.size()), 10);
    int64_t position = 0;
    for (const MatchCustomer& customer : customers) {
        ++position;
        wait.show(" Finding ORDERS for customers just imported.  Working on record: " +
                  platform::padLeft(std::to_string(position), 10) + "  of  " + count);
        // The invoice test.
        const int64_t invoice = std::atoll(customer.lstWizinv.c_str());
        // An invoice already present in the orders table passes silently here; the address test
        // logs its duplicates.
        if (invoice != 0 && !alreadyWritten(orders, std::to_string(invoice))) {
            const auto found = all.byNumber.find(invoice);
            run.logLine("");
            if (found != all.byNumber.end()) {
                const Record& row = all.rows[found->second];
                // Stopped alone ends the matching. An order refused for its total gets the same
                // log line as one that was written.
                if (addOrderAndItems(run, row, customer) == Written::Stopped) {
                    return;
                }
                run.logLine("Processing order " + customer.lstWizinv + " for customer " +
                            trimmedText(row, "altcustnum"));
            } else {
                run.logLine("Could not find invoice # (in Import_orders): " + customer.lstWizinv +
                            " for customer " + customer.altcustnum);
            }
        }
        // The address test.
        const auto atAddress = all.byAddress.find(customer.key);
        if (atAddress == all.byAddress.end()) {
            continue;
        }
        int64_t taken = 0;
        for (size_t index : atAddress->second) {
            const Record& row = all.rows[index];
            // Counts the staged orders met at this address from 1, duplicates included, so the
            // number in the log is a position and not a count of orders written.
            ++taken;
            run.logLine("");
            if (!alreadyWritten(orders, trimmedText(row, "oth_odrnum"))) {
                if (addOrderAndItems(run, row, customer) == Written::Stopped) {
                    return;
                }
                run.logLine("Processing order " + std::to_string(taken) + " for customer " +
                            trimmedText(row, "altcustnum"));
            } else {
                run.logLine("Atempted to import duplicate order: " + std::to_string(taken) +
                            " for customer " + trimmedText(row, "altcustnum"));
            }
        }
    }
}

// Closes the batch in an order that matters: the staged rows are counted and the exceptions copied
// before closeWizardTables, and the locks are released before the historical step starts its own
// writes. The final message then shows the run's counters together with the number that step
// returns.
void endOfRun(WizardRun& run) {
    core::Session& session = run.session;
    platform::Ui& ui = session.ui();
    if (Table* staged = session.area(import::kImportOrders); staged != nullptr) {
        for (staged->goTop(); !staged->eof(); staged->skip()) {
            // A staged row whose import flag is off counts as an exception, added to what the run
            // already holds.
            run.exceptions += platform::logicalOf(staged->get("import")) ? 0 : 1;
        }
    }
    Table& batches = core::storedTable(session, "import_orders_batches");
    // Only an existing batch row is updated. When the batch number is not found, no row is created
    // and the closing messages still appear.
    if (batches.setOrder("batchnum") && batches.seek(Value(run.batch), platform::SeekMode::Exact)) {
        batches.replace({{"source", Value(std::string("WIZARD"))},
                         {"impdate", Value(session.clock().now())},
                         {"imported", Value(run.ordersAdded)},
                         {"pending", Value(run.pendingOrders)},
                         {"notimport", Value(run.exceptions)},
                         {"first_odr", Value(run.firstOrder)},
                         {"last_odr", Value(run.lastOrder)}});
    }
    ui.message(
        platform::MessageKind::MessBlue,
        " The batch number for this batch is: " + platform::padLeft(std::to_string(run.batch), 10));
    // Pending orders alone are enough to start the copy, even when no staged row counted as an
    // exception.
    if (run.exceptions + run.pendingOrders > 0) {
        const platform::WaitNotice wait(ui, "Copying problem orders to exceptions table.");
        import::l_import_exceptions(session, run.batch);
    }
    session.locks().releaseAll();
    closeWizardTables(run);
    // This step reads the whole customer table, not just the customers of this batch, so its count
    // can exceed the orders added.
    const int64_t historical = Historical_Wizard_Orders(session);
    const auto n = [](int64_t value) { return std::to_string(value); };
    ui.message(platform::MessageKind::MessBig,
               "Order import completed.\r \rcustomers added:     " + n(run.customersAdded) +
                   "\rship-to custs added: 0\r \rorders added:        " + n(run.ordersAdded) +
                   "\ritems added:         " + n(run.itemsAdded) + "\r \rpending orders:      " +
                   n(run.pendingOrders) + "\rexception orders:    " + n(run.exceptions) +
                   "\rhistorical wizard orders created in DVP:  " + n(historical));
}

}  // namespace wizard

namespace {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

constexpr std::string_view kWizItem = "WIZ_ITEM";
constexpr std::string_view kWizDescription = "Wizard Historical Order SKU";

/// The master SKU and item "WIZ_ITEM": the first of each activated, or both made.
void readyWizItem(core::Session& session) {
    Table& skumast = core::storedTable(session, "skumast");
    Table& skus = core::storedTable(session, "skus");
    const Date today = session.clock().now().date();
    const std::string user = session.login.lastid;
    (void)skumast.setOrder("sku");
    // A prefix seek is used, so the code actually stored is read back from the master and used to
    // find the item.
    if (skumast.seek(Value(std::string(kWizItem)), platform::SeekMode::Prefix)) {
        const std::string sku = platform::alltrim(platform::textOf(skumast.get("sku")));
        (void)skus.setOrder("sku");
        if (skus.seek(Value(sku), platform::SeekMode::Prefix)) {
            // Both flags change in one transaction. If the master has no item under its code, the
            // function returns without changing or creating anything.
            platform::Transaction tx(skus.database().connection());
            skumast.replace("active", Value(true));
            skus.replace("active", Value(true));
            tx.commit();
        }
        return;
    }
    Record master(skumast.schema());
    Record item(skus.schema());
    const std::string code(kWizItem);
    const std::string description(kWizDescription);
    master.set("sku", Value(code));
    master.set("upc", Value(code));
    master.set("defaultdsc", Value(description));
    master.set("entdate", Value(today));
    master.set("addeddate", Value(today));
    master.set("sales_id", Value(user));
    master.set("active", Value(true));
    Table& subdept = core::storedTable(session, "subdept");
    (void)subdept.setOrder("");
    subdept.goTop();
    // The first subdepartment in table order supplies the departments; with an empty table both
    // fields stay unset.
    if (!subdept.eof()) {
        master.set("dept", subdept.get("dept"));
        master.set("salesdept", subdept.get("sale_dept"));
    }
    master.set("itemnotes",
               Value(std::string("Sku was created to hold difference between Wizard Imported "
                                 "GROSS amount Total of all orders for the customer")));
    item.set("item", Value(code));
    item.set("sku", Value(code));
    item.set("sales_id", Value(user));
    item.set("active", Value(true));
    for (const char* field : {"desc", "descrip"}) {
        // The description goes into whichever of the two field names the schema has, or into both.
        if (item.has(field)) {
            item.set(field, Value(description));
        }
    }
    item.set("entdate", Value(today));
    // Master and item are appended together, so a failure between the two cannot leave a master
    // without its item.
    platform::Transaction tx(skus.database().connection());
    (void)skumast.append(master);
    (void)skus.append(item);
    tx.commit();
}

/// The totals of every customer's orders not cancelled, by one grouped query.
std::map<int64_t, Decimal> orderTotals(core::Session& session) {
    // Customers without a counted order have no entry in the result, and the caller has to read
    // that as zero. In SQL the <> test also drops rows whose status is NULL.
    Table& orders = core::storedTable(session, "orders");
    platform::Statement& sums = orders.database().connection().cached(
        "SELECT custnum, SUM(odr_total) FROM " + core::sqlSource(orders) +
        " WHERE odr_status <> ? GROUP BY custnum");
    sums.reset();
    sums.bind(1, Value(std::string("D")));
    std::map<int64_t, Decimal> totals;
    while (sums.step()) {
        totals[sums.columnInt(0)] =
            platform::decimalOf(sums.column(1, platform::ValueKind::Number, 2));
    }
    sums.reset();
    return totals;
}

/// True when an amount fits the line's unit price and total as xBase stores them (the
/// point and the decimals take places of the width).
bool fitsLine(const Table& items, Decimal amount) {
    for (const char* name : {"it_unlist", "it_total"}) {
        const platform::FieldDef* field = items.schema().field(name);
        if (field == nullptr) {
            continue;
        }
        // A field of width 10 with 2 decimals loses 3 places to the point and the decimals, which
        // leaves 7 whole digits and a limit of 10,000,000: 9,999,999.99 fits and 10,000,000.00
        // does not. Only the upper side is tested, which suffices because the caller passes
        // positive amounts.
        const int whole = field->width - (field->decimals > 0 ? field->decimals + 1 : 0);
        Decimal limit(1);
        for (int i = 0; i < whole; ++i) {
            limit = limit * Decimal(10);
        }
        if (amount >= limit) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Writes a balancing order for each customer whose gross exceeds the sum of their orders, and
// returns how many were made. With a gross of 500.00 and orders of 420.00, the new order is for
// 80.00. It then counts in the next sum, so a second run finds a difference of 0 and adds nothing.
int64_t Historical_Wizard_Orders(core::Session& session) {
    readyWizItem(session);
    const std::map<int64_t, Decimal> totals = orderTotals(session);
    Table& cust = core::storedTable(session, "cust");
    Table& orders = core::storedTable(session, "orders");
    Table& items = core::storedTable(session, "items");
    struct Customer {
        int64_t recno;
        int64_t custnum;
        Decimal gross;
        Date lastodate;
    };
    // Only the three fields the step needs, in table order, by one statement.
    std::vector<Customer> customers;
    platform::Statement& read =
        cust.database().connection().cached("SELECT _recno, custnum, gross, lastodate FROM " +
                                            core::sqlSource(cust) + " ORDER BY _recno");
    // The customers are copied into memory and the statement is reset before the loop, so no read
    // of the customer table is open while its rows are being updated.
    read.reset();
    while (read.step()) {
        const Value last = read.column(3, platform::ValueKind::Date);
        customers.push_back({read.columnInt(0), read.columnInt(1),
                             platform::decimalOf(read.column(2, platform::ValueKind::Number, 2)),
                             last.isDate() ? last.date() : Date()});
    }
    read.reset();
    const std::filesystem::path log =
        std::filesystem::path(session.dataSet.tempdir) / "Wizard_Historical_Orders.log";
    platform::WaitNotice wait(session.ui());
    const std::string count = std::to_string(customers.size());
    int64_t made = 0;
    int64_t position = 0;
    for (const Customer& customer : customers) {
        ++position;
        // Refreshes the notice at records 1, 101, 201 and so on, to avoid a screen update for
        // every customer.
        if (position % 100 == 1) {
            wait.show("Scanning record (checking for GROSS amount discrepancies) " +
                      std::to_string(position) + " of " + count);
        }
        const auto sum = totals.find(customer.custnum);
        // A customer missing from the totals has no counted orders, so their whole gross becomes
        // the difference.
        const Decimal difference =
            customer.gross - (sum == totals.end() ? Decimal(0) : sum->second);
        if (difference <= Decimal(0)) {
            continue;
        }
        // Tested before the transaction opens and a number is taken, so an amount too wide for the
        // line costs one customer, with a log entry, and the loop goes on.
        if (!fitsLine(items, difference)) {
            std::ofstream(log, std::ios::app | std::ios::binary)
                << "\tNo order for customer " << customer.custnum << ": the difference "
                << difference.toString(2) << " is wider than an order line holds\r\n";
            continue;
        }
        const platform::DateTime now = session.clock().now();
        platform::Transaction tx(orders.database().connection());
        const int64_t ordernum = core::GetRecNo(session, "orders", "ordernum");
        // Without a number this customer is passed over and the transaction ends uncommitted.
        // Unlike the matching, this step goes on with the next customer.
        if (ordernum <= 0) {
            continue;
        }
        Record order(orders.schema());
        order.set("ordernum", Value(ordernum));
        // The order is dated by the customer's last order date; today's date stands in when that
        // is empty.
        order.set("odr_date",
                  Value(customer.lastodate.isEmpty() ? now.date() : customer.lastodate));
        order.set("custnum", Value(customer.custnum));
        order.set("odr_status", Value(std::string("A")));
        order.set("odr_type", Value(std::string("S")));
        for (const char* flag : {"historical", "completed", "notaxcalc", "noshpcost"}) {
            order.set(flag, Value(true));
        }
        order.set("shiptrack", Value(std::string("SHIPPED")));
        order.set("createdate", Value(now.date()));
        order.set("senttoweb", Value(now));
        order.set("timeofsale", Value(now.timeText()));
        order.set("subtotal", Value(difference));
        order.set("odr_total", Value(difference));
        order.set("sales_id", Value(session.login.lastid));
        order.set("advert", Value(std::string("AUTO_WIZ")));
        order.set("catnum",
                  Value(platform::integerOf(config::rowValue(session, "cfg", "dftcatnum"))));
        order.set("odrstatus",
                  Value(now.toMdy() +
                        " - Order was created to hold any discrepancy between the GROSS dollar "
                        "amount imported from Wizard and the total of all orders for this "
                        "customer (if the GROSS is greater)."));
        // Taken before the first append, so a missing item number leaves neither an order nor a
        // line.
        const int64_t itemnum = core::GetRecNo(session, "items", "itemnum");
        if (itemnum <= 0) {
            continue;
        }
        Record line(items.schema());
        line.set("itemnum", Value(itemnum));
        line.set("ordernum", Value(ordernum));
        line.set("item", Value(std::string(kWizItem)));
        line.set("quanto", Value(int64_t{1}));
        // With a quantity of 1 the unit price and the line total are both the difference, which
        // agrees with the subtotal and total of the order.
        line.set("it_unlist", Value(difference));
        line.set("it_total", Value(difference));
        line.set("it_salesid", Value(session.login.lastid));
        (void)orders.append(order);
        if (cust.go(customer.recno)) {
            cust.replace("custtype", Value(std::string("O")));
        }
        (void)items.append(line);
        // Order, customer type and line become permanent together. The count and the log entry
        // follow the commit, so they cover only orders that were stored.
        tx.commit();
        ++made;
        // The file is opened in append mode for each entry and closed at the end of the statement,
        // so entries already written outlast a later failure, and those of earlier runs are kept.
        std::ofstream(log, std::ios::app | std::ios::binary)
            << "\tCreated Order# " << ordernum << "\r\n";
    }
    return made;
}

}  // namespace quorvane::importers
