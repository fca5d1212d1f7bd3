/*
 * Stages an orders table and its items table, finding the second from the first one's name where
 * it can. stageProxyData is the shared data step: it takes the files from chooseProxyTables, looks
 * up one source number, and gives stageImportFiles callbacks that complete each line and each
 * order. A ProxyRules value lets a caller change the source name and add a last step per order;
 * GetProxyData uses the defaults.
 */
#include "importers/import_proxy_orders.h"

#include <array>
#include <cctype>
#include <system_error>

#include "core/session.h"
#include "core/table_open.h"
#include "import/importer_support.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::importers {

using platform::Record;
using platform::Value;

namespace {

struct PaymentWord {
    std::string_view word;
    std::string_view mop;
    std::string_view cardtype;
};

// Tested in this order; the first word the payment begins with wins.
constexpr std::array<PaymentWord, 9> kPaymentWords = {{
    {"CHECK", "C", ""},
    {"MONEY ORDER", "M", ""},
    {"PURCHASE ORDER", "P", ""},
    {"GIFT CERTIFICATE", "G", ""},
    {"VISA", "R", "V"},
    {"MASTERCARD", "R", "M"},
    {"AMERICAN EXPRESS", "R", "A"},
    {"DISCOVER", "R", "D"},
    {"DINERS CLUB", "R", "N"},
}};

/// The items table beside an orders table: its extension's first letter, an "o", becomes
/// "i" (of the same case, the other case tried too). Empty when there is none.
std::filesystem::path itemsTableBeside(const std::filesystem::path& orders) {
    const std::string name = orders.filename().string();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 >= name.size()) {
        return {};
    }
    // At most two characters after the extension's first letter are kept, so SALES.O12 gives
    // SALES.I12, then SALES.i12. The second try matters where file names are case-sensitive.
    const std::string rest = name.substr(dot + 2, 2);
    const bool upperCase = std::isupper(static_cast<unsigned char>(name[dot + 1])) != 0;
    std::error_code error;
    for (const char letter : {upperCase ? 'I' : 'i', upperCase ? 'i' : 'I'}) {
        std::filesystem::path items =
            orders.parent_path() / (name.substr(0, dot + 1) + letter + rest);
        // The error-code form makes a path that cannot be examined count as no match instead of
        // throwing.
        if (std::filesystem::is_regular_file(items, error)) {
            return items;
        }
    }
    return {};
}

}  // namespace

ProxyPayment proxyPayment(std::string_view word) {
    for (const PaymentWord& known : kPaymentWords) {
        // Matching is by prefix and case-sensitive: "VISA GOLD" gives R and V, while "Visa", or a
        // word with a leading blank, falls through to R with no card type.
        if (word.starts_with(known.word)) {
            return {std::string(known.mop), std::string(known.cardtype)};
        }
    }
    return {"R", ""};
}

int GetProxyData(import::ImporterRun& run) {
    return stageProxyData(run, ProxyRules{});
}

std::optional<ProxyTables> chooseProxyTables(import::ImporterRun& run) {
    const std::optional<std::filesystem::path> orders = import::chooseInputFile(
        run, "Select the Proxy Import \"ORDERS\" table.", "Proxy Orders table", "*.o??");
    if (!orders) {
        return std::nullopt;
    }
    std::filesystem::path items = itemsTableBeside(*orders);
    // The second dialog is only a fallback; cancelling it drops the orders choice too, since
    // staging needs the pair.
    if (items.empty()) {
        const std::optional<std::filesystem::path> chosen = import::chooseInputFile(
            run, "Please select the Proxy Import \"ITEMS\" table.", "Proxy Items table", "*.i??");
        if (!chosen) {
            return std::nullopt;
        }
        items = *chosen;
    }
    return ProxyTables{*orders, items};
}

int stageProxyData(import::ImporterRun& run, const ProxyRules& rules) {
    const std::optional<ProxyTables> tables = chooseProxyTables(run);
    if (!tables) {
        return -1;
    }
    core::Session& session = run.session;
    // Looked up once before staging and captured by value, as it is the same for every order of
    // the run.
    const int64_t source = import::firstSourceNumber(session, rules.sourceName).value_or(0);
    import::StagingSteps steps;
    steps.eachLine = [&session](Record& line) {
        import::lineTextFromSkuList(session, line, "sku");
    };
    // The rules are held by reference, so they must live until stageImportFiles returns. The set
    // of order numbers is ignored, so this callback marks no lineless order.
    steps.eachOrder = [source, &rules](Record& order, const std::set<int64_t>&) {
        import::setImportFlag(order);
        const ProxyPayment payment = proxyPayment(platform::textOf(order.get("credit_crd")));
        order.set("mop", Value(payment.mop));
        order.set("cardtype", Value(payment.cardtype));
        import::setReferenceNumber(order, false);
        order.set("odr_source", Value(source));
        // Runs last, so a client's rule sees the payment codes, reference number and source
        // already set and can overwrite them. An empty function is skipped.
        if (rules.eachOrder) {
            rules.eachOrder(order);
        }
    };
    return import::stageImportFiles(run, import::stagingDbfLayout(session, import::kImportItems),
                                    tables->items,
                                    import::stagingDbfLayout(session, import::kImportOrders),
                                    tables->orders, steps);
}

int import_proxy_orders(core::Session& session) {
    import::Importer importer;
    importer.progressNote = " Importing proxy orders data ... ";
    importer.kindWord = "Proxy";
    importer.dataStep = GetProxyData;
    importer.backups = [](import::ImporterRun& run) {
        import::makeDayBackups(run, {"PROXY_ORDERS_", "PROXY_ITEMS_"});
    };
    return import::runImporter(session, importer);
}

}  // namespace quorvane::importers
