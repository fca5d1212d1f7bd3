/*
 * Holds two importers, one for proxy orders and one for web orders from a pair of CSV files. The
 * proxy side supplies a source name and a ship-method rule and leaves the staging to the shared
 * proxy code. The web side builds its layouts from the staging tables' own columns, reads its
 * settings once and lets the staging call applyWebRules for each order. Those rules depend on
 * their order, because later ones read fields that earlier ones have rewritten and the message
 * fields are blanked near the end. Both programs run through the common importer and move their
 * inputs to dated backups.
 */
#include "importers/import_fennick_orders.h"

#include <array>
#include <utility>

#include "core/session.h"
#include "import/import_steps_support.h"
#include "import/importer_registry.h"
#include "import/importer_support.h"
#include "importers/import_proxy_orders.h"
#include "payments/card_helpers.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/value.h"

namespace quorvane::importers::fennick {

namespace fs = std::filesystem;
using import::ColumnLayout;
using import::LayoutColumn;
using platform::Record;
using platform::Value;

namespace {

constexpr std::string_view kCsvPattern = "*.csv *.CSV";

// The place in this list is the place of the value in the file, so an entry moved or left out
// shifts the values after it into wrong fields. Each name must be a field of the staged orders
// table, where webOrdersLayout looks up its type and width.
constexpr std::array<std::string_view, 44> kWebOrderColumns = {
    "callreason", "webcustnum", "ordernum",   "confnum",   "date",      "time",     "oper_id",
    "firstname",  "lastname",   "addr",       "addr2",     "city",      "state",    "zipcode",
    "country",    "phone",      "email",      "first_alt", "last_alt",  "addr_alt", "addr2_alt",
    "city_alt",   "state_alt",  "zip_alt",    "cntry_alt", "phone_alt", "source",   "credit_crd",
    "card_num",   "exp_date",   "shipviadsc", "subtotal",  "shiptotal", "taxtotal", "total",
    "message1",   "message2",   "message3",   "message4",  "gift_msg",  "odr_disc", "approval",
    "company",    "user1",
};
// A line may stop after seven values although the layout names more columns.
constexpr int kWebItemsLeastValues = 7;

struct ShipWord {
    std::string_view text;
    std::string_view code;
};
// Each text is exactly ten characters, because webShipCode cuts its input to ten before comparing;
// a longer entry could not match. The codes must be numeric, since applyWebRules converts them
// with std::stoi.
constexpr std::array<ShipWord, 6> kShipWords = {{
    {"STANDARD_S", "1"},
    {"STANDARDSH", "1"},
    {"EXPRESS_DE", "3"},
    {"NEXT_DAY_S", "2"},
    {"AIR_EUROPE", "14"},
    {"STANDARD_E", "14"},
}};

/// The safe forms kept beside a card number: never read from a file.
bool isProtectedCardColumn(std::string_view name) {
    return name.ends_with("_enc") || name.ends_with("_hmac") || name.ends_with("_first6") ||
           name.ends_with("_last4");
}

LayoutColumn columnOf(const platform::FieldDef& field) {
    return {
        .name = field.name, .type = field.type, .width = field.width, .decimals = field.decimals};
}

std::string text(const Record& row, std::string_view field) {
    return platform::textOf(row.get(field));
}
std::string trimmed(const Record& row, std::string_view field) {
    return platform::alltrim(text(row, field));
}
std::string withoutApostrophes(std::string value) {
    std::erase(value, '\'');
    return value;
}

/// A province's state: its first two characters in capitals, when it is given.
void stateFromProvince(Record& order, std::string_view message, std::string_view province,
                       std::string_view state) {
    // The province is written even when the message is blank, which clears it, while the state
    // then keeps its value. A message of " on " gives the province "on" and the state "ON".
    const std::string given = trimmed(order, message);
    order.set(province, Value(given));
    if (!given.empty()) {
        order.set(state, Value(platform::upper(given.substr(0, 2))));
    }
}

bool foreignCountry(const std::string& code) {
    // A blank country counts as domestic. The comparison is exact, so it expects a country code
    // and has to run after the countries have been converted.
    return !code.empty() && code != "USA";
}

fs::path proxyBackupPath(const fs::path& input, const fs::path& importDir, std::string_view stem,
                         std::string_view extension, platform::Date today) {
    // Without an import folder the backup stays in the input's own folder. The file name is joined
    // on again because dayBackupPath is given the path of a file and not of a folder.
    const fs::path folder = importDir.empty() ? input.parent_path() : importDir;
    return import::dayBackupPath(folder / input.filename(), stem, extension, today);
}

}  // namespace

ProxyShipMethod proxyShipMethod(std::string_view shipviadsc, int64_t defaultShipvia) {
    // The text is tested as it stands, so capitals and leading blanks matter: "03 AIR" gives
    // overnight and 7, "02 AIR" gives 6 without overnight, and "t" falls through to the default.
    if (shipviadsc.starts_with("T") || shipviadsc.starts_with("03")) {
        return {true, 7};
    }
    return {false, shipviadsc.starts_with("02") ? 6 : defaultShipvia};
}

std::string webShipCode(std::string_view shipviadsc) {
    // " Express_Delivery" becomes "EXPRESS_DE" and so gives "3". Whatever follows the tenth
    // character plays no part.
    const std::string key = platform::upper(platform::alltrim(shipviadsc)).substr(0, 10);
    for (const ShipWord& word : kShipWords) {
        if (key == word.text) {
            return std::string(word.code);
        }
    }
    // An unknown or blank word ships as "1", the same code as the standard words.
    return "1";
}

std::string withNote(std::string_view comment, std::string_view note) {
    // An empty comment takes the note alone, so no separator stands at its front. Callers trim
    // trailing blanks first, or a padded blank field would not count as empty.
    if (comment.empty()) {
        return std::string(note);
    }
    return std::string(comment) + std::string(kNoteSeparator) + std::string(note);
}

ColumnLayout webOrdersLayout(core::Session& session) {
    const platform::TableSchema& staged = session.store().registry().get(import::kImportOrders);
    std::vector<LayoutColumn> columns;
    for (std::string_view name : kWebOrderColumns) {
        // The checked at() throws for an index outside the field list, so a name the table lacks
        // cannot quietly read past it.
        columns.push_back(
            columnOf(staged.fields().at(static_cast<size_t>(staged.fieldIndex(name)))));
    }
    return ColumnLayout::delimited(std::move(columns), ',', 0);
}

ColumnLayout webItemsLayout(core::Session& session) {
    const platform::TableSchema& staged = session.store().registry().get(import::kImportItems);
    std::vector<LayoutColumn> columns;
    for (const platform::FieldDef& field : staged.fields()) {
        // Leaving these columns out also keeps the positions right: the file has no values for
        // them, so naming one would shift the values behind it.
        if (!isProtectedCardColumn(field.name)) {
            columns.push_back(columnOf(field));
        }
    }
    ColumnLayout layout = ColumnLayout::delimited(std::move(columns), ',', 0);
    layout.leastValues = kWebItemsLeastValues;
    // A day's orders may all be without lines: they are staged lineless.
    layout.emptyAllowed = true;
    return layout;
}

WebSettings webSettings(core::Session& session) {
    // The date is read once, so the hold date and the year in the source key agree for all orders
    // of a run that passes midnight.
    return {.usewebcode = import::settingOn(session, "switches", "usewebcode"),
            .today = session.clock().today(),
            .webSource = import::firstSourceNumber(session, "WEB")};
}

void applyWebRules(core::Session& session, const WebSettings& settings, Record& order,
                   const std::set<int64_t>& lineOrders) {
    // 1. Import flag; the store's customer number.
    import::setImportFlag(order);
    order.set("dvpcustnum", order.get("webcustnum"));
    // 2.-5. The bill-to and ship-to provinces, countries and phones.
    order.set("zipcode", Value(withoutApostrophes(text(order, "zipcode"))));
    // Takes the province from message2 and must run before step 14 blanks the messages; the
    // ship-to side does the same with message3.
    stateFromProvince(order, "message2", "province", "state");
    order.set("country", Value(import::l_set_country_code(session, text(order, "country"))));
    order.set("phone", Value(import::l_format_phone_number(text(order, "phone"))));
    order.set("zip_alt", Value(withoutApostrophes(text(order, "zip_alt"))));
    stateFromProvince(order, "message3", "prov_alt", "state_alt");
    order.set("cntry_alt", Value(import::l_set_country_code(session, text(order, "cntry_alt"))));
    order.set("phone_alt", Value(import::l_format_phone_number(text(order, "phone_alt"))));
    // 6. A foreign order waits a week, unless every web order is pended anyway.
    if (!settings.usewebcode && (foreignCountry(trimmed(order, "country")) ||
                                 foreignCountry(trimmed(order, "cntry_alt")))) {
        // On 28 December the order is held until 4 January. One foreign address, bill-to or
        // ship-to, is enough.
        order.set("holduntil", Value(settings.today.addDays(7)));
    }
    // 7. The ship-method words.
    const std::string code = webShipCode(text(order, "shipviadsc"));
    // The code replaces the words, so nothing after this line can read the original text from the
    // field.
    order.set("shipviadsc", Value(code));
    // Only "2", the code of NEXT_DAY_S, marks the order as overnight.
    if (code == "2") {
        order.set("overnight", Value(true));
    }
    // Codes "1" and "14" both begin with "1", so of the listed codes only "2" and "3" get the
    // note. It replaces the comment already there, which is why the other notes are added
    // afterwards.
    if (!code.starts_with("1")) {
        order.set("odr_comm", Value(std::string(kSpecialDeliveryNote)));
    }
    order.set("shipvia", Value(static_cast<int64_t>(std::stoi(code))));
    // 8.-9. The holiday and free-gift notes.
    const std::string holiday = trimmed(order, "message1");
    // Added behind the delivery note when there is one, otherwise behind whatever comment the
    // order came with.
    if (!holiday.empty()) {
        order.set("odr_comm", Value(withNote(platform::rtrim(text(order, "odr_comm")),
                                             std::string(kHolidayNote) + holiday)));
    }
    // Needs both the letter, in either case, and the setting; with usewebcode off the flag adds
    // nothing.
    if (platform::upper(trimmed(order, "confnum")) == "T" && settings.usewebcode) {
        order.set("odr_comm",
                  Value(withNote(platform::rtrim(text(order, "odr_comm")), kFreeGiftNote)));
    }
    // 10. The card fields as typed digits; the holiday; the reference number.
    order.set("card_num", Value(withoutApostrophes(text(order, "card_num"))));
    order.set("exp_date", Value(withoutApostrophes(text(order, "exp_date"))));
    // Has to be copied before step 14 empties message1.
    order.set("holiday", order.get("message1"));
    import::setReferenceNumber(order, false);
    // 11.-12. The order source and the year's web source key.
    if (settings.webSource) {
        // Without a matching source the order keeps the odr_source it had.
        order.set("odr_source", Value(*settings.webSource));
    }
    // In 2024 the key is "WEB2024" and its description "Web Orders from the WEB 2024", so each
    // year gets a key of its own.
    const std::string year = std::to_string(settings.today.year());
    import::setSourceKey(session, order, "WEB" + year, "Web Orders from the WEB " + year);
    // 13. Lineless orders are held; with `usewebcode` every other one is pended.
    if (lineOrders.count(platform::integerOf(order.get("ordernum"))) == 0) {
        import::markLinelessOrder(order, lineOrders);
    } else if (settings.usewebcode) {
        // Reached only by orders with lines, so a lineless order keeps its own hold and is not
        // given this reason.
        order.set("pending", Value(true));
        order.set("holdreason", Value(std::string(kWebPendedReason)));
    }
    // 14. No customer comment is written from the messages.
    for (const char* message : {"message1", "message2", "message3", "message4"}) {
        // Safe to blank only here, since the provinces, the holiday note and the holiday field
        // have been taken from the messages above.
        order.set(message, Value(std::string()));
    }
    // 15.-16. The payment method; the card's digits.
    order.set("mop", trimmed(order, "credit_crd").empty() ? order.get("mop2") : Value("R"));
    import::keepCardDigits(order);
}

int GetProxyData(import::ImporterRun& run) {
    const int64_t defaultShipvia =
        platform::integerOf(import::settingValue(run.session, "cfg", "dftshipvia"));
    ProxyRules rules;
    rules.sourceName = "Import";
    // The default is captured by value, so the rule stays valid without this function's locals and
    // the setting is not read for each order.
    rules.eachOrder = [defaultShipvia](Record& order) {
        const ProxyShipMethod ship = proxyShipMethod(text(order, "shipviadsc"), defaultShipvia);
        order.set("overnight", Value(ship.overnight));
        order.set("shipvia", Value(ship.shipvia));
    };
    return stageProxyData(run, rules);
}

int GetWebData(import::ImporterRun& run) {
    const std::optional<fs::path> orders =
        import::chooseInputFile(run, "Select the Web Page Orders Import \"ORDERS\" CSV file.",
                                "Web Page Orders (CSV) file", kCsvPattern);
    if (!orders) {
        // Cancelling either choice returns -1 before anything is staged.
        return -1;
    }
    const std::optional<fs::path> items =
        import::chooseInputFile(run, "Select the Web Page Items \"ITEMS\" CSV file.",
                                "Web Page Items (CSV) file", kCsvPattern);
    if (!items) {
        return -1;
    }
    core::Session& session = run.session;
    const WebSettings settings = webSettings(session);
    import::StagingSteps steps;
    steps.eachLine = [&session](Record& line) {
        import::lineTextFromSkuList(session, line, "sku");
    };
    // Captures the settings by reference, so the steps must be used up before this function
    // returns.
    steps.eachOrder = [&session, &settings](Record& order, const std::set<int64_t>& lineOrders) {
        applyWebRules(session, settings, order, lineOrders);
    };
    return import::stageImportFiles(run, webItemsLayout(session), *items, webOrdersLayout(session),
                                    *orders, steps);
}

void backupProxyTables(const std::vector<fs::path>& inputs, const fs::path& importDir,
                       platform::Date today) {
    // Paired with the inputs by position: the first gets the orders name and the second the items
    // name.
    const std::array<std::pair<std::string_view, std::string_view>, 2> names = {{
        {"PROXY_ORDERS_", ".bo"},
        {"PROXY_ITEMS_", ".bi"},
    }};
    // Stops at the shorter of the two lists. The result of a move is dropped, so the loop goes on
    // to the second file whatever the first one returned.
    for (size_t i = 0; i < inputs.size() && i < names.size(); ++i) {
        (void)import::moveToBackup(inputs[i], proxyBackupPath(inputs[i], importDir, names[i].first,
                                                              names[i].second, today));
    }
}

int import_proxy_orders_fennick(core::Session& session) {
    import::Importer importer;
    importer.progressNote = " Importing proxy orders data ... ";
    importer.kindWord = "Proxy";
    importer.dataStep = GetProxyData;
    importer.backups = [](import::ImporterRun& run) {
        // Trimmed so that a setting of blanks becomes an empty path, which makes proxyBackupPath
        // fall back to each input's own folder.
        const fs::path importDir(platform::alltrim(
            platform::textOf(import::settingValue(run.session, "cfg", "importdir"))));
        backupProxyTables(run.inputs, importDir, run.session.clock().today());
    };
    return import::runImporter(session, importer);
}

int import_web_orders_fennick(core::Session& session) {
    import::Importer importer;
    importer.progressNote = " Importing web page orders data ... ";
    importer.kindWord = "Web";
    importer.dataStep = GetWebData;
    importer.backups = [](import::ImporterRun& run) {
        const platform::Date today = run.session.clock().today();
        const std::array<std::string_view, 2> stems = {"WEB_ORDERS_", "WEB_ITEMS_"};
        // Each file's backup path is built from its own path, so orders and items chosen from
        // different folders are handled separately.
        for (size_t i = 0; i < run.inputs.size() && i < stems.size(); ++i) {
            (void)import::moveToBackup(
                run.inputs[i], import::dayBackupPath(run.inputs[i], stems[i], ".csv", today));
        }
    };
    return import::runImporter(session, importer);
}

void registerFennickImporters(import::ImporterRegistry& registry) {
    registry.add(kProxyProgram,
                 [](core::Session& session) { (void)import_proxy_orders_fennick(session); });
    registry.add(kWebProgram,
                 [](core::Session& session) { (void)import_web_orders_fennick(session); });
}

}  // namespace quorvane::importers::fennick
