/*
 * Brings in orders of one client by two routes: delimited text files from its web store and DBF
 * tables from a call centre. Each route is a registered program that gives runImporter a data step
 * and a backup step. The web route stages by itself in stageWebFiles: it reads and checks both
 * files whole, opens the card vault if needed, and only then changes tables, repricing lines first
 * because the price differences become the order's shipping. The proxy route leaves the staging to
 * stageImportFiles and supplies renamed layouts and row hooks, with the ship-via texts read
 * beforehand.
 */
#include "importers/import_velmont_orders.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "import/import_exceptions.h"
#include "import/importer_registry.h"
#include "import/importer_support.h"
#include "import/staging.h"
#include "importers/import_proxy_orders.h"
#include "payments/card_helpers.h"
#include "platform/context.h"
#include "platform/crypto/card_vault.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::importers::velmont {

namespace fs = std::filesystem;
using import::ColumnLayout;
using import::LayoutColumn;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kProgram = "IMPORT_ORDERS_VELMONT";
constexpr std::string_view kTextPattern = "*.txt *.TXT";

/// The columns kept beside a card number field for its safe forms: never read from a file.
bool isProtectedCardColumn(std::string_view name) {
    return name.ends_with("_enc") || name.ends_with("_hmac") || name.ends_with("_first6") ||
           name.ends_with("_last4");
}

/// A delimited layout of the declared fields of a client work table, in their order.
ColumnLayout clientTableLayout(core::Session& session, std::string_view table) {
    std::vector<LayoutColumn> columns;
    for (const platform::FieldDef& field : session.store().registry().get(table).fields()) {
        if (isProtectedCardColumn(field.name)) {
            continue;
        }
        columns.push_back({.name = field.name,
                           .type = field.type,
                           .width = field.width,
                           .decimals = field.decimals});
    }
    // Counted before the move empties `columns`, and after the skipped card columns, so a line
    // must hold exactly the values that are read.
    const int count = static_cast<int>(columns.size());
    ColumnLayout layout = ColumnLayout::delimited(std::move(columns), kWebSeparator, 0);
    layout.quote = kWebQuote;
    layout.leastValues = count;
    layout.mostValues = count;
    return layout;
}

// Fields of blanks come out empty, which the tests for a missing item, `sku` or card number rely
// on.
std::string trimmedText(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

/// Gives back the client work tables however the staging ends, so they are closed before the
/// review grid opens.
class ClientTablesClosed {
public:
    // Holds a reference, so the session must outlive the guard. Create it before the tables are
    // taken, so that a failure between the two holds is covered as well.
    explicit ClientTablesClosed(core::Session& session) : m_session(session) {}
    // Runs on each way out of the scope, early returns and exceptions included.
    ~ClientTablesClosed() {
        (void)m_session.closeArea(kWebItemsTable);
        (void)m_session.closeArea(kWebOrdersTable);
    }
    // A copy would close the same two tables a second time.
    ClientTablesClosed(const ClientTablesClosed&) = delete;
    ClientTablesClosed& operator=(const ClientTablesClosed&) = delete;

private:
    core::Session& m_session;
};

/// The order totals of a read orders file by order number, from the text of `codr_total`;
/// "" or the fault naming the first line whose text is no number or does not fit.
std::string orderTotals(Table& read, const fs::path& file, const platform::FieldDef& field,
                        std::map<int64_t, Decimal>& totals) {
    // The message gives the line number kept with the read row, so the user can find the record in
    // the file.
    for (read.goTop(); !read.eof(); read.skip()) {
        const std::string text = platform::textOf(read.get("codr_total"));
        const std::optional<Decimal> total = webOrderTotal(text);
        // The order of the two tests matters: `*total` may be used only once a value is known to
        // be there. The second refuses a number too large for the staging field before anything is
        // staged.
        if (!total || !platform::numberFitsField(field, *total)) {
            return "Line " +
                   std::to_string(platform::integerOf(read.get(ColumnLayout::kLineColumn))) +
                   " of " + file.filename().string() + ": codr_total: \"" +
                   platform::alltrim(text) + "\" is not an order total";
        }
        // One total per order number is enough, since stageWebFiles runs the check for repeated
        // numbers first.
        totals[platform::integerOf(read.get("ordernum"))] = *total;
    }
    return {};
}

/// Step 6 for one staged line: the item code, the catalog text and the line's amounts from
/// the web store's fields where the staging fields are empty.
void completeWebLine(core::Session& session, Record& line) {
    // The text lookup goes by `sku`, so a line that has just an item code lends it to `sku` first.
    // A `sku` already there is kept.
    if (trimmedText(line.get("sku")).empty() && !trimmedText(line.get("item")).empty()) {
        line.set("sku", line.get("item"));
    }
    import::lineTextFromSkuList(session, line, "sku");
    // Each pair is a staging field and the web field that fills it. Lines that repriceWebLine
    // changed already carry equal values in both; this serves the lines whose item or list price
    // was not found.
    for (const auto& [field, from] : {std::pair<const char*, const char*>{"qty", "quanto"},
                                      {"list_cost", "it_unlist"},
                                      {"ext_cost", "it_total"}}) {
        if (line.get(field).isEmpty()) {
            line.set(field, line.get(from));
        }
    }
}

/// Step 5 for one staged order, given the sum of its lines' price differences.
void stageWebOrder(core::Session& session, Record& order, const std::set<int64_t>& lineOrders,
                   Decimal shipping) {
    import::setImportFlag(order);
    import::setSourceKey(session, order, kWebSourceKey, kWebSourceDescription);
    import::markLinelessOrder(order, lineOrders);
    import::keepCardDigits(order, "cardnum");
    // The web store's own names for the expiry and card type are copied to the fields of the
    // staging table.
    order.set("exp_date", order.get("exp"));
    order.set("credit_crd", order.get("cardtype"));
    if (order.get("taxtotal").isEmpty()) {
        order.set("taxtotal", order.get("tax"));
    }
    // `shipping` always takes the sum of the price differences, while `shiptotal` takes it only
    // when the file gave none. With differences of 6.00 and 1.50, `shipping` is 7.50, and a
    // `shiptotal` of 9.95 from the file stays 9.95.
    order.set("shipping", Value(shipping));
    if (order.get("shiptotal").isEmpty()) {
        order.set("shiptotal", order.get("shipping"));
    }
    // `odr_total` was set by stageWebFiles from the checked text of `codr_total`, so it must be in
    // place before this runs.
    if (order.get("total").isEmpty()) {
        order.set("total", order.get("odr_total"));
    }
    for (const char* phone : {"phone", "phone_alt"}) {
        order.set(phone, Value(import::l_format_phone_number(platform::textOf(order.get(phone)))));
    }
    // A ship-to that only repeats the bill-to is blanked, so the order carries one address instead
    // of two equal ones.
    if (ShipTo_BillTo_are_the_Same(order)) {
        for (const char* field : {"first_alt", "last_alt", "addr_alt", "city_alt", "state_alt",
                                  "zip_alt", "cntry_alt"}) {
            order.set(field, Value(std::string()));
        }
    }
}

/// Reads both web files whole, then stages them in one transaction with the client work tables
/// and the staging tables held.
int stageWebFiles(import::ImporterRun& run, const fs::path& ordersFile, const fs::path& itemsFile) {
    core::Session& session = run.session;
    platform::Ui& ui = session.ui();
    platform::Database& work = session.store().work();
    const platform::SchemaRegistry& registry = session.store().registry();

    std::string error;
    std::unique_ptr<platform::WorkTable> itemsRead =
        webItemsLayout(session).read(work, itemsFile, "velmont_items_file", error);
    // The orders are read only after the items succeeded. A null `ordersRead` therefore stands for
    // a failure of either read, and `error` still holds the first one's text.
    std::unique_ptr<platform::WorkTable> ordersRead =
        itemsRead == nullptr
            ? nullptr
            : webOrdersLayout(session).read(work, ordersFile, "velmont_orders_file", error);
    if (ordersRead == nullptr) {
        ui.message(error);
        return -1;
    }
    std::map<int64_t, Decimal> totals;
    std::vector<Record> lines;
    std::vector<Record> orders;
    // Each check runs only while `error` is empty, so the user sees the first fault. No client or
    // staging table has been touched up to here.
    error = import::repeatedOrderNumber(*ordersRead, ordersFile, false);
    if (error.empty()) {
        error = orderTotals(*ordersRead, ordersFile,
                            *registry.get(import::kImportOrders).field("odr_total"), totals);
    }
    if (error.empty()) {
        error = import::stagingRecords(*itemsRead, registry.get(import::kImportItems), itemsFile,
                                       false, lines);
    }
    if (error.empty()) {
        error = import::stagingRecords(*ordersRead, registry.get(import::kImportOrders), ordersFile,
                                       false, orders);
    }
    // The rows now live in `lines` and `orders`, so the two read tables can go before a message is
    // shown or staging begins.
    itemsRead.reset();
    ordersRead.reset();
    if (!error.empty()) {
        ui.message(error);
        return -1;
    }

    bool cards = false;
    for (Record& order : orders) {
        // The number parsed by orderTotals goes into the record here, since the file carries the
        // total as text in `codr_total`.
        order.set("odr_total", Value(totals[platform::integerOf(order.get("ordernum"))]));
        cards = cards || !trimmedText(order.get("cardnum")).empty();
    }
    platform::CardVault* vault = nullptr;
    // A file without card numbers can be imported without a vault, and `vault` then stays null.
    // With at least one, a vault that cannot be had ends the run before any table is changed.
    if (cards) {
        vault = session.context().cardVault(error);
        if (vault == nullptr) {
            ui.message("Card numbers cannot be kept safe: " + error);
            return -1;
        }
    }

    ClientTablesClosed closeClientTables(session);
    // The second table is taken only when the first was, so testing `clientOrders` alone covers
    // both.
    Table* clientItems = import::holdDataSetTable(session, kWebItemsTable, kProgram);
    Table* clientOrders = clientItems == nullptr
                              ? nullptr
                              : import::holdDataSetTable(session, kWebOrdersTable, kProgram);
    if (clientOrders == nullptr || !import::openStagingTables(session)) {
        return -1;
    }
    if (!import::fillStagingTables(session, [&](Table& itemsTable, Table& ordersTable) {
            // The client tables keep nothing of a run: no card number rests in them.
            import::zapStoredTable(*clientItems);
            import::zapStoredTable(*clientOrders);
            import::emptyStagingTables(session);

            // Holds places in `lines` instead of copies, so that repricing changes the very
            // records appended below.
            std::map<int64_t, std::vector<size_t>> linesOf;
            std::set<int64_t> lineOrders;
            for (size_t place = 0; place < lines.size(); ++place) {
                const int64_t ordernum = platform::integerOf(lines[place].get("ordernum"));
                linesOf[ordernum].push_back(place);
                lineOrders.insert(ordernum);
            }
            core::ReusedApartTables reuse(session);
            // Orders are worked through in the sequence byOrderNumber gives, but `orders` itself
            // is not rearranged and is appended as it was read.
            for (size_t place : import::byOrderNumber(orders)) {
                Record& order = orders[place];
                Decimal shipping;
                const auto found = linesOf.find(platform::integerOf(order.get("ordernum")));
                // An order without lines keeps a shipping sum of zero and is left to
                // markLinelessOrder.
                if (found != linesOf.end()) {
                    for (size_t line : found->second) {
                        shipping += repriceWebLine(session, lines[line]);
                    }
                }
                // Must come before the card fields are protected: it reduces `cardnum` to its
                // digits, and the protected form is made from what the field then holds.
                stageWebOrder(session, order, lineOrders, shipping);
                import::protectCardField(order, "card_num", import::kStagedCardContext, vault);
                import::protectCardField(order, "cardnum", import::kStagedCardnumContext, vault);
            }
            for (Record& line : lines) {
                completeWebLine(session, line);
            }
            // Appended last, when each line has its `sku`, text and amounts and each order has its
            // card fields protected.
            itemsTable.appendAll(lines);
            ordersTable.appendAll(orders);
        })) {
        return -1;
    }
    // Set only on success, orders first: the backup step pairs the inputs with its file name stems
    // by index.
    run.inputs = {ordersFile, itemsFile};
    return 0;
}

/// The call-centre columns read into staging fields of other names.
const std::map<std::string, std::string, std::less<>>& proxyColumnNames() {
    // The key is the staging field and the value is the table's column, so `zipcode` is filled
    // from `zip`. Fields not listed are read under their own name.
    static const std::map<std::string, std::string, std::less<>> names{
        {"ordernum", "order_num"}, {"firstname", "first_name"}, {"lastname", "last_name"},
        {"addr", "address_1"},     {"addr2", "address_2"},      {"zipcode", "zip"},
        {"phone", "daytel"},       {"addr_alt", "addr1_alt"},   {"phone_alt", "daytel_alt"},
    };
    return names;
}

/// The call centre's ship-via texts by order number; "" or the fault of the read.
std::string proxyShipViaTexts(core::Session& session, const fs::path& orders,
                              std::map<int64_t, std::string>& texts) {
    // The table's `shipvia` is text, while the staging field takes a method number. This separate
    // read fetches the text under another name, and GetProxyData turns it into the number.
    ColumnLayout layout = ColumnLayout::dbf({
        {.name = "ordernum", .type = 'N', .width = 11, .field = "order_num"},
        {.name = "shipvia_text", .type = 'C', .width = 10, .field = "shipvia"},
    });
    // An empty table is not refused at this point; stageImportFiles reads the same table again
    // afterwards.
    layout.emptyAllowed = true;
    std::string error;
    std::unique_ptr<platform::WorkTable> read =
        layout.read(session.store().work(), orders, "velmont_proxy_shipvia", error);
    if (read == nullptr) {
        return error;
    }
    // Should an order number occur twice, the later row's text replaces the earlier one.
    for (read->goTop(); !read->eof(); read->skip()) {
        texts[platform::integerOf(read->get("ordernum"))] =
            platform::textOf(read->get("shipvia_text"));
    }
    return {};
}

}  // namespace

ColumnLayout webOrdersLayout(core::Session& session) {
    return clientTableLayout(session, kWebOrdersTable);
}

ColumnLayout webItemsLayout(core::Session& session) {
    ColumnLayout layout = clientTableLayout(session, kWebItemsTable);
    // An items file without lines is accepted; the orders are then treated as orders without
    // lines.
    layout.emptyAllowed = true;
    return layout;
}

std::optional<Decimal> webOrderTotal(std::string_view text) {
    std::string digits;
    // Commas are dropped wherever they stand: "1,234.50" is parsed as 1234.50. Text that is blank
    // or only commas gives zero, and an empty optional means that the rest is no number.
    for (const char c : platform::alltrim(text)) {
        if (c != ',') {
            digits += c;
        }
    }
    if (digits.empty()) {
        return Decimal();
    }
    return Decimal::parse(digits);
}

bool ShipTo_BillTo_are_the_Same(const Record& order) {
    for (const auto& [shipTo, billTo] :
         {std::pair<const char*, const char*>{"first_alt", "firstname"},
          {"last_alt", "lastname"},
          {"addr_alt", "addr"},
          {"city_alt", "city"},
          {"state_alt", "state"},
          {"zip_alt", "zipcode"}}) {
        // Trailing blanks do not count, but capitals and leading blanks do: "MAIN ST  " equals
        // "MAIN ST", and "Main St" does not. One difference is enough for false, so an empty
        // ship-to beside a filled bill-to is not the same.
        if (platform::rtrim(platform::textOf(order.get(shipTo))) !=
            platform::rtrim(platform::textOf(order.get(billTo)))) {
            return false;
        }
    }
    return true;
}

// Sets a line to the catalog's list price and returns what the customer paid above it. With a list
// price of 12.00, quantity 2 and a web total of 30.00, the line becomes 12.00 each and 24.00 in
// all, and 6.00 is returned for the order's shipping. The result is negative when the web total is
// below list.
Decimal repriceWebLine(core::Session& session, Record& line) {
    const std::string item = trimmedText(line.get("item"));
    // Here and at the two lookups below, a miss returns zero and leaves the line as the web store
    // sent it.
    if (item.empty()) {
        return Decimal();
    }
    core::ApartTable skus = core::dataSetApart(session, "skus", "_vlm", "item");
    if (skus == nullptr || !skus->seek(Value(item), platform::SeekMode::Exact)) {
        return Decimal();
    }
    // Two steps lead to the price: `skus` turns the web item code into a `sku`, and `skumast`
    // gives that one's `unlist`.
    const std::string sku = trimmedText(skus->get("sku"));
    core::ApartTable skumast = core::dataSetApart(session, "skumast", "_vlm", "sku");
    if (sku.empty() || skumast == nullptr ||
        !skumast->seek(Value(sku), platform::SeekMode::Exact)) {
        return Decimal();
    }
    const Decimal list = platform::decimalOf(skumast->get("unlist"));
    const Decimal quantity = platform::decimalOf(line.get("quanto"));
    const Decimal listTotal = list * quantity;
    // Must be taken before `it_total` is overwritten below. For the same reason a line is to be
    // repriced once: afterwards its total is already the list total and the difference is gone.
    const Decimal difference = platform::decimalOf(line.get("it_total")) - listTotal;
    line.set("it_unlist", Value(list));
    line.set("it_total", Value(listTotal));
    line.set("qty", line.get("quanto"));
    // These copy the fields just set, so they must follow them. Unlike completeWebLine, they
    // replace amounts the file may have given.
    line.set("list_cost", line.get("it_unlist"));
    line.set("ext_cost", line.get("it_total"));
    return difference;
}

int Get_Import_orders_ascii_Data(import::ImporterRun& run) {
    const std::optional<fs::path> orders =
        import::chooseInputFile(run, "Select the ASCII( OR CSV) Orders Import \"ORDERS\" file.",
                                "Orders (TXT) file", kTextPattern);
    if (!orders) {
        return -1;
    }
    const std::optional<fs::path> items = import::chooseInputFile(
        run, "Select Items \"ITEMS\" TXT file.", "Items (TXT) file", kTextPattern);
    if (!items) {
        return -1;
    }
    return stageWebFiles(run, *orders, *items);
}

int import_orders_velmont_from_web(core::Session& session) {
    import::Importer importer;
    importer.progressNote = " Importing web page orders data ... ";
    importer.kindWord = "Web";
    importer.dataStep = Get_Import_orders_ascii_Data;
    importer.backups = [](import::ImporterRun& run) {
        const platform::Date today = run.session.clock().today();
        const std::vector<std::string_view> stems{"WEB_ORDERS_", "WEB_ITEMS_"};
        // The stems stand in the order of `run.inputs`, orders before items; swapping one list
        // alone would give the backups each other's names.
        for (size_t i = 0; i < run.inputs.size() && i < stems.size(); ++i) {
            (void)import::moveToBackup(
                run.inputs[i], import::dayBackupPath(run.inputs[i], stems[i], ".TXT", today));
        }
    };
    return import::runImporter(session, importer);
}

int64_t proxyShipVia(std::string_view text) {
    // Only the first two characters decide: "02 AIR" gives 6 and "03" gives 7, while a shorter
    // text matches neither and gives 1.
    const std::string_view code = text.substr(0, std::min<size_t>(2, text.size()));
    if (code == "02") {
        return 6;
    }
    if (code == "03") {
        return 7;
    }
    return 1;  // "01" and anything else
}

ColumnLayout proxyOrdersLayout(core::Session& session) {
    ColumnLayout staging = import::stagingDbfLayout(session, import::kImportOrders);
    std::vector<LayoutColumn> columns;
    for (LayoutColumn& column : staging.columns) {
        // Left out because the column holds text; the order hook in GetProxyData fills the field.
        if (column.name == "shipvia") {
            continue;
        }
        const auto renamed = proxyColumnNames().find(column.name);
        // Only the source column changes. `name` stays the staging field, so the hooks still use
        // the staging names.
        if (renamed != proxyColumnNames().end()) {
            column.field = renamed->second;
        }
        columns.push_back(std::move(column));
    }
    // The old list's columns were moved from, so it is replaced as a whole.
    staging.columns = std::move(columns);
    return staging;
}

ColumnLayout proxyItemsLayout(core::Session& session) {
    ColumnLayout layout = import::stagingDbfLayout(session, import::kImportItems);
    for (LayoutColumn& column : layout.columns) {
        if (column.name == "ordernum") {
            column.field = "order_num";
        }
    }
    return layout;
}

int GetProxyData(import::ImporterRun& run) {
    const std::optional<ProxyTables> tables = chooseProxyTables(run);
    if (!tables) {
        return -1;
    }
    core::Session& session = run.session;
    std::map<int64_t, std::string> shipVia;
    // Read before staging starts, so a fault here ends the run with its message and nothing
    // staged.
    const std::string error = proxyShipViaTexts(session, tables->orders, shipVia);
    if (!error.empty()) {
        session.ui().message(error);
        return -1;
    }
    // Looked up once for the whole run; 0 is used when there is no "PROXY" source.
    const int64_t source = import::firstSourceNumber(session, "PROXY").value_or(0);
    import::StagingSteps steps;
    steps.eachLine = [&session](Record& line) {
        import::lineTextFromSkuList(session, line, "sku");
    };
    // Captures the map by reference, which holds because the hooks are used while this function is
    // still running. The set of orders with lines is ignored, so this hook puts no lineless hold
    // on an order.
    steps.eachOrder = [source, &shipVia](Record& order, const std::set<int64_t>&) {
        import::setImportFlag(order);
        const ProxyPayment payment = proxyPayment(platform::textOf(order.get("credit_crd")));
        order.set("mop", Value(payment.mop));
        order.set("cardtype", Value(payment.cardtype));
        import::setReferenceNumber(order, false);
        order.set("odr_source", Value(source));
        // An order number missing from the map yields an empty text here, which proxyShipVia turns
        // into 1.
        order.set("shipvia",
                  Value(proxyShipVia(shipVia[platform::integerOf(order.get("ordernum"))])));
    };
    return import::stageImportFiles(run, proxyItemsLayout(session), tables->items,
                                    proxyOrdersLayout(session), tables->orders, steps);
}

int import_proxy_orders_velmont(core::Session& session) {
    import::Importer importer;
    importer.progressNote = " Importing proxy orders data ... ";
    importer.kindWord = "Proxy";
    importer.dataStep = GetProxyData;
    importer.backups = [](import::ImporterRun& run) {
        import::makeDayBackups(run, {"PROXY_ORDERS_", "PROXY_ITEMS_"});
    };
    return import::runImporter(session, importer);
}

void registerVelmontImporters(import::ImporterRegistry& registry) {
    // The programs' return values are dropped; whoever starts them through the registry gets no
    // result.
    registry.add(kWebProgram,
                 [](core::Session& session) { (void)import_orders_velmont_from_web(session); });
    registry.add(kProxyProgram,
                 [](core::Session& session) { (void)import_proxy_orders_velmont(session); });
}

}  // namespace quorvane::importers::velmont
