/*
 * Reads the Wizard files into work tables and fills the four staging tables from them. The column
 * layouts name and size the fields, readWizardFile and readCustomerTable apply them and report
 * failures to the user, and stageWizardFiles joins the results. There the bill-to rows are matched
 * to the orders by order number, card fields are protected, orders without item lines are marked,
 * and the staging tables are refilled in one transaction. It needs the staging areas open
 * beforehand. The layout noted in the run by readCustomerTable later decides how customer rows are
 * mapped.
 */
#include "importers/import_wizard_run.h"

#include <fstream>
#include <map>
#include <set>
#include <utility>

#include "core/session.h"
#include "import/column_layout.h"
#include "import/import_exceptions.h"
#include "import/importer_support.h"
#include "import/staging.h"
#include "payments/payment_values.h"
#include "platform/files/dbf_file.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::importers::wizard {

namespace {

using import::LayoutColumn;
using platform::Record;
using platform::Table;
using platform::Value;

// Exclusive bound for the small sample: order 1000099 belongs to it, 1000100 does not.
constexpr int64_t kSampleBelow = 1000100;
// Used for the card number of the staged bill-to row. The order's copy of that number is protected
// separately, under import::kStagedCardContext.
constexpr std::string_view kBillToCardContext = "import_custs.cc_num";

// The list is a static local, so the reference that readWizardFile takes stays valid. Field names
// have to equal those of the staging table, because copyByName passes over a column the target
// lacks.
const std::vector<LayoutColumn>& productLayout() {
    static const std::vector<LayoutColumn> columns = {
        {"item", 'C', 18},      {"descrip", 'C', 100},  {"unlist", 'N', 10, 3},
        {"uncost", 'N', 12, 3}, {"itemnotes", 'M', 10},
    };
    return columns;
}

// stageWizardFiles reads several of these columns by name, among them name, addr1, phone1 and
// cc_num, so a rename here has to be made there too. ordernum is the key that ties a bill-to row
// to its order.
const std::vector<LayoutColumn>& billToLayout() {
    static const std::vector<LayoutColumn> columns = {
        {"ordernum", 'N', 11}, {"custnum", 'N', 10}, {"name", 'C', 50},   {"flags", 'C', 50},
        {"addr1", 'C', 50},    {"addr2", 'C', 70},   {"city", 'C', 60},   {"state", 'C', 20},
        {"zipcode", 'C', 15},  {"phone1", 'C', 50},  {"phone2", 'C', 50}, {"cc_num", 'C', 20},
        {"exp_date", 'C', 7},
    };
    return columns;
}

// The file carries no name or address; an order gets these from the bill-to row with the same
// ordernum.
const std::vector<LayoutColumn>& ordersLayout() {
    static const std::vector<LayoutColumn> columns = {
        {"ordernum", 'N', 11},      {"flags", 'C', 50},
        {"odr_date", 'D', 8},       {"fxshipdate", 'D', 8},
        {"po_num", 'C', 50},        {"oper_id", 'C', 3},
        {"sales_id", 'C', 3},       {"advert", 'C', 9},
        {"subtotal", 'N', 12, 2},   {"odr_disc", 'N', 12, 2},
        {"disc_dllrs", 'N', 12, 2}, {"taxtotal", 'N', 12, 2},
        {"tax_local", 'N', 12, 2},  {"insurance", 'N', 12, 2},
        {"shiptotal", 'N', 12, 2},  {"adj_add", 'C', 50},
        {"total", 'N', 12, 2},      {"amt_paid", 'N', 12, 2},
        {"price_lvl", 'N', 12, 2},  {"mop", 'C', 1},
        {"c_shipvia", 'N', 12, 2},
    };
    return columns;
}

// ordernum does double duty: it decides whether a line belongs to the sample and tells which
// orders have lines at all.
const std::vector<LayoutColumn>& itemsLayout() {
    static const std::vector<LayoutColumn> columns = {
        {"item", 'C', 18},         {"odr_advert", 'C', 50}, {"ordernum", 'N', 11},
        {"flags", 'C', 50},        {"odr_date", 'D', 8},    {"ship_date", 'D', 8},
        {"quanto", 'N', 10},       {"quants", 'N', 12, 2},  {"ext_cost", 'N', 12, 2},
        {"list_cost", 'N', 12, 2}, {"custnum", 'N', 10},    {"price_lvl", 'N', 12, 2},
        {"odr_source", 'C', 50},   {"prod_grp", 'C', 50},   {"oper_id", 'C', 3},
        {"sales_id", 'C', 3},      {"po_num", 'C', 50},     {"orig_odrno", 'C', 50},
        {"cc_status", 'C', 50},
    };
    return columns;
}

// Names stop at ten characters, the limit of DBF field names, hence source_cod, last_updat and
// last_invoi. first_date is kept as text so that wizardFirstDate can mend and check it.
std::vector<LayoutColumn> longCustomerLayout() {
    return {
        {"first_name", 'C', 50}, {"last_name", 'C', 50},  {"company", 'C', 50},
        {"address_1", 'C', 70},  {"address_2", 'C', 70},  {"city", 'C', 60},
        {"state", 'C', 20},      {"zip_code", 'C', 15},   {"country", 'C', 20},
        {"title", 'C', 60},      {"source_cod", 'C', 50}, {"phone_1", 'C', 50},
        {"phone_2", 'C', 50},    {"frequency", 'N', 15},  {"spending", 'N', 18, 2},
        {"first_date", 'C', 8},  {"last_updat", 'D', 8},  {"note_1", 'M', 10},
        {"note_2", 'M', 10},     {"note_3", 'M', 10},     {"note_4", 'M', 10},
        {"note_5", 'M', 10},     {"note_6", 'M', 10},     {"cust_num", 'N', 15},
        {"last_invoi", 'C', 50},
    };
}

// This layout has no phone columns, so its customers get no phone number from the table. The id is
// text, unlike cust_num in the long layout, and the three flags are logical fields.
std::vector<LayoutColumn> shortCustomerLayout() {
    return {
        {"first", 'C', 50},     {"last", 'C', 50},        {"company", 'C', 50},
        {"addr1", 'C', 70},     {"addr2", 'C', 70},       {"addr3", 'C', 70},
        {"city", 'C', 60},      {"state", 'C', 20},       {"zip", 'C', 15},
        {"country", 'C', 20},   {"title", 'C', 60},       {"source_cod", 'C', 50},
        {"frequency", 'N', 15}, {"spending", 'N', 18, 2}, {"first_date", 'C', 8},
        {"last_updat", 'D', 8}, {"id", 'C', 50},          {"f_not_mail", 'L', 1},
        {"f_no_email", 'L', 1}, {"f_not_sell", 'L', 1},   {"salutation", 'C', 50},
        {"email", 'C', 50},     {"sales_id", 'C', 50},
    };
}

std::string trimmedText(const Record& row, std::string_view field) {
    return platform::alltrim(platform::textOf(row.get(field)));
}

// Keeps the digits in their order and drops the rest: "12-34 x5" gives "12345", and a text without
// digits gives "".
std::string digitsOf(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        }
    }
    return digits;
}

/// Every row of a work table, from the top.
std::vector<Record> rowsOf(platform::WorkTable* table) {
    // A null table gives an empty list, which is what happens to the products when they were not
    // chosen. The rows are copied, so the result does not depend on the table's cursor.
    std::vector<Record> rows;
    if (table == nullptr) {
        return rows;
    }
    for (table->goTop(); !table->eof(); table->skip()) {
        rows.push_back(table->record());
    }
    return rows;
}

/// The fields of `from` that `to` also has, by name (the line column left out).
void copyByName(const Record& from, Record& to) {
    for (const platform::FieldDef& field : from.schema().fields()) {
        if (field.name != import::ColumnLayout::kLineColumn && to.has(field.name)) {
            to.set(field.name, from.get(field.name));
        }
    }
}

// Bill-to, item and order rows all pass through this one test, so the sample keeps the three parts
// of an order together.
bool inSample(const Record& row, bool sample) {
    return !sample || platform::integerOf(row.get("ordernum")) < kSampleBelow;
}

}  // namespace

// Returns nullptr after showing the reader's error, so callers give up without a message of their
// own.
std::unique_ptr<platform::WorkTable> readWizardFile(core::Session& session, WizardFile kind,
                                                    const std::filesystem::path& file,
                                                    const std::string& alias) {
    // Items is the last alternative of the chain: a new WizardFile kind would be read with the
    // items layout unless a case for it is added here.
    const std::vector<LayoutColumn>& columns = kind == WizardFile::Products ? productLayout()
                                               : kind == WizardFile::BillTo ? billToLayout()
                                               : kind == WizardFile::Orders ? ordersLayout()
                                                                            : itemsLayout();
    import::ColumnLayout layout = import::ColumnLayout::delimited(columns, ',', 1);
    layout.emptyAllowed = true;
    std::string error;
    std::unique_ptr<platform::WorkTable> table =
        layout.read(session.store().work(), file, alias, error);
    if (table == nullptr) {
        session.ui().message(error);
    }
    return table;
}

// True does not always mean that there are customers: when the format is not recognized and the
// user chooses to go on, run.customers stays null and the layout is None, which importCustomers
// takes as nothing to do.
bool readCustomerTable(WizardRun& run, const std::filesystem::path& file) {
    core::Session& session = run.session;
    platform::Ui& ui = session.ui();
    std::string error;
    std::unique_ptr<platform::DbfReader> reader = platform::DbfReader::open(file, error);
    if (reader == nullptr) {
        ui.message(error);
        return false;
    }
    // Both fields of a pair are required. A table that has both pairs is read as Short, since that
    // is tested first below.
    const bool hasShort = reader->hasField("last") && reader->hasField("first");
    const bool hasLong = reader->hasField("last_name") && reader->hasField("first_name");
    const uint32_t records = reader->header().recordCount;
    // The reader served to look at the fields and the record count; it is closed before the layout
    // opens the same file again.
    reader.reset();
    if (records == 0) {
        ui.message("Import Aborted.  The comprehensive customer table has no records.");
        return false;
    }
    run.layout = hasShort  ? CustomerLayout::Short
                 : hasLong ? CustomerLayout::Long
                           : CustomerLayout::None;
    if (run.layout == CustomerLayout::None) {
        if (!ui.yesno("The customer table does not have a recognizable format.  it will not be "
                      "imported.  continue?")) {
            ui.message(std::string(import::kImportAbortedText));
            return false;
        }
        return true;
    }
    const import::ColumnLayout layout = import::ColumnLayout::dbf(
        run.layout == CustomerLayout::Short ? shortCustomerLayout() : longCustomerLayout());
    run.customers = layout.read(session.store().work(), file, "cust_all", error);
    if (run.customers == nullptr) {
        ui.message(error);
        return false;
    }
    // The first order date is text; a date that cannot be read refuses the table here, before
    // anything is written.
    for (run.customers->goTop(); !run.customers->eof(); run.customers->skip()) {
        const std::string text = trimmedText(run.customers->record(), "first_date");
        // A blank date is accepted; wizardCustomer then falls back on the last update or leaves
        // the entry date unset, depending on the layout.
        if (!text.empty() && !wizardFirstDate(text)) {
            ui.message("Record " +
                       std::to_string(platform::integerOf(
                           run.customers->get(std::string(import::ColumnLayout::kLineColumn)))) +
                       " of " + file.filename().string() + ": first_date: \"" + text +
                       "\" is not a date");
            // Dropping the table keeps a refused file from being imported by a later step, as
            // importCustomers does nothing without it.
            run.customers.reset();
            return false;
        }
    }
    run.customerFile = file;
    return true;
}

// Expects the month first with a two-digit day at the fourth and fifth characters. A day of "00"
// is read as the first of the month, so "05/00/98" becomes "05/01/98". Shorter texts go to the
// parser unchanged, and a text it cannot read gives no date.
std::optional<platform::Date> wizardFirstDate(std::string_view text) {
    std::string date = platform::alltrim(text);
    if (date.size() >= 5 && date.substr(3, 2) == "00") {
        date.replace(3, 2, "01");
    }
    return platform::Date::parseMdy(date);
}

bool stageWizardFiles(WizardRun& run, WizardFiles& files, bool sample) {
    core::Session& session = run.session;
    Table* orders = session.area(import::kImportOrders);
    Table* items = session.area(import::kImportItems);
    Table* custs = session.area(kImportCusts);
    Table* skus = session.area(kImportSkus);
    // The four areas are opened by holdStagingTables, which has to run before this.
    if (orders == nullptr || items == nullptr || custs == nullptr || skus == nullptr) {
        return false;
    }
    std::string vaultError;
    platform::CardVault* vault = session.context().cardVault(vaultError);
    const platform::Date today = session.clock().now().date();

    // Everything staged is built in memory first: the store sees one whole fill or nothing.
    std::vector<Record> productRows;
    // Products have no order number, so the sample does not apply to them.
    for (const Record& row : rowsOf(files.products.get())) {
        Record staged(skus->schema());
        copyByName(row, staged);
        productRows.push_back(std::move(staged));
    }
    std::vector<Record> billToRows;
    // Keyed by order number. When several bill-to rows name the same order, the first one supplies
    // its customer data, though all of them are staged.
    std::map<int64_t, Record> billToByOrder;
    for (const Record& row : rowsOf(files.billTo.get())) {
        if (!inSample(row, sample)) {
            continue;
        }
        Record staged(custs->schema());
        copyByName(row, staged);
        const int64_t number = platform::integerOf(row.get("ordernum"));
        if (billToByOrder.find(number) == billToByOrder.end()) {
            // The copy is taken before cc_num is protected, because the order step below needs the
            // number as it was read to pick out its digits. Swapping the two steps would give it
            // the protected value instead.
            billToByOrder.emplace(number, staged);
        }
        import::protectCardField(staged, "cc_num", kBillToCardContext, vault);
        billToRows.push_back(std::move(staged));
    }
    std::vector<Record> itemRows;
    // Collected from all items files before the orders are looked at, so an order in one export
    // may have its lines in another.
    std::set<int64_t> ordersWithLines;
    for (auto& file : files.items) {
        for (const Record& row : rowsOf(file.get())) {
            if (!inSample(row, sample)) {
                continue;
            }
            Record staged(items->schema());
            copyByName(row, staged);
            ordersWithLines.insert(platform::integerOf(row.get("ordernum")));
            itemRows.push_back(std::move(staged));
        }
    }
    std::vector<Record> orderRows;
    {
        platform::WaitNotice wait(session.ui(), " Appending data from the ORDERS file... ");
        const std::vector<Record> read = rowsOf(files.orders.get());
        int64_t position = 0;
        for (const Record& row : read) {
            // Counted ahead of the sample test, so the notice shows the place in the file and not
            // the number of rows kept.
            ++position;
            if (!inSample(row, sample)) {
                continue;
            }
            // Refreshes the notice at rows 1, 501, 1001 and so on instead of at every order.
            if (position % 500 == 1) {
                wait.show(" Adding ORDERS.ASC records to Import_Order.dbf  Working on Record:  " +
                          platform::padLeft(std::to_string(position), 10) + " of " +
                          platform::padLeft(std::to_string(read.size()), 10));
            }
            Record staged(orders->schema());
            copyByName(row, staged);
            staged.set("advert", Value(platform::upper(trimmedText(row, "advert"))));
            const int64_t number = platform::integerOf(row.get("ordernum"));
            staged.set("import", Value(true));
            // The Wizard number is kept as text on the staged order.
            staged.set("oth_odrnum", Value(std::to_string(number)));
            const auto billTo = billToByOrder.find(number);
            if (billTo != billToByOrder.end()) {
                const Record& b = billTo->second;
                staged.set("custnum", b.get("custnum"));
                staged.set("altcustnum",
                           Value(std::to_string(platform::integerOf(b.get("custnum")))));
                const std::string name = trimmedText(b, "name");
                // The name is split at its first blank: "Mary Ann Smith" gives "Mary" and "Ann
                // Smith". A single word goes whole into firstname, because substr with npos takes
                // everything, and lastname is then empty.
                const size_t blank = name.find(' ');
                staged.set("firstname", Value(name.substr(0, blank)));
                staged.set("lastname", Value(blank == std::string::npos
                                                 ? std::string()
                                                 : platform::alltrim(name.substr(blank + 1))));
                staged.set("flags_cust", b.get("flags"));
                const std::string addr1 = trimmedText(b, "addr1");
                const std::string addr2 = trimmedText(b, "addr2");
                // A filled second line goes to addr and the first to addr2, the arrangement
                // wizardCustomer gives the rows of the long layout. With one line alone, that line
                // goes to addr.
                if (!addr2.empty()) {
                    staged.set("addr", Value(addr2));
                    staged.set("addr2", Value(addr1));
                } else {
                    staged.set("addr", Value(addr1));
                }
                staged.set("city", b.get("city"));
                staged.set("state", b.get("state"));
                staged.set("zipcode", Value(platform::upper(trimmedText(b, "zipcode"))));
                for (const auto& [to, from] :
                     {std::pair{"phone", "phone1"}, {"phone2", "phone2"}}) {
                    // Numbers with fewer than ten digits are dropped: "555-1234" is staged as "",
                    // while eleven digits or more are kept whole.
                    const std::string digits = digitsOf(platform::textOf(b.get(from)));
                    staged.set(to, Value(digits.size() >= 10 ? digits : std::string()));
                }
                // The bare digits stand in the record just until protectCardField is called below;
                // that call has to stay ahead of the push into orderRows.
                staged.set("card_num", Value(digitsOf(platform::textOf(b.get("cc_num")))));
                staged.set("exp_date", b.get("exp_date"));
                import::protectCardField(staged, "card_num", import::kStagedCardContext, vault);
            } else {
                // Without a bill-to row the order is still staged, with "0" as its customer number
                // and no name or address.
                staged.set("altcustnum", Value(std::string("0")));
            }
            const Value& date = row.get("odr_date");
            // An order without a usable date is entered under today's date.
            staged.set("entdate", date.isDate() && !date.date().isEmpty() ? date : Value(today));
            staged.set("revdate", Value(today));
            // An order without lines is staged but marked pending with the reason. Lines and
            // orders go through the same sample test, so leaving rows out of the sample does not
            // cause this mark.
            if (ordersWithLines.count(number) == 0) {
                staged.set("pending", Value(true));
                staged.set("holdreason",
                           Value(std::string("No items found in import file for this order")));
            }
            orderRows.push_back(std::move(staged));
        }
    }
    try {
        // Emptying and refilling share this transaction. An exception leaves the block before the
        // commit, is shown to the user and turns into false, and the earlier staged rows remain.
        platform::Transaction tx(orders->database().connection());
        // When products are not part of the run, the product rows staged earlier are neither
        // cleared nor replaced.
        if (run.products) {
            import::zapStoredTable(*skus);
            skus->appendAll(productRows);
        }
        import::zapStoredTable(*custs);
        custs->appendAll(billToRows);
        import::zapStoredTable(*items);
        items->appendAll(itemRows);
        import::zapStoredTable(*orders);
        orders->appendAll(orderRows);
        tx.commit();
    } catch (const std::exception& error) {
        session.ui().message(std::string("The staging tables could not be filled: ") +
                             error.what());
        return false;
    }
    // Appending moves the cursors, so all four tables are put back to the top for the steps that
    // walk them.
    for (Table* table : {orders, items, custs, skus}) {
        table->goTop();
    }
    return true;
}

}  // namespace quorvane::importers::wizard
