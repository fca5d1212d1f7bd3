/*
 * Imports a web site's club orders from an orders and an items text file and stages them. Column
 * layouts built from two work tables tell the staging how to split the lines; the two row
 * functions then turn raw columns into staged fields, and applyOrderRules finishes each order with
 * settings looked up once before staging. GetWebData joins these parts and serves as the data step
 * of import_club_records_from_web_pvl, which hands it to the common importer together with the
 * backup step. The backup names are paired with the inputs by position, so the orders file has to
 * come before the items file.
 */
#include "importers/import_club_records_pvl.h"

#include <algorithm>
#include <array>
#include <optional>

#include <fmt/format.h>

#include "core/session.h"
#include "core/table_open.h"
#include "import/import_steps_support.h"
#include "import/importer_registry.h"
#include "import/importer_support.h"
#include "import/staging.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::importers::pvl {

namespace fs = std::filesystem;
using import::ColumnLayout;
using import::LayoutColumn;
using platform::Record;
using platform::Value;

namespace {

constexpr std::string_view kTextPattern = "*.txt *.TXT";
constexpr int kItemValues = 59;
constexpr int kItemValuesAtMost = 61;

LayoutColumn columnOf(const platform::FieldDef& field) {
    return {
        .name = field.name, .type = field.type, .width = field.width, .decimals = field.decimals};
}

ColumnLayout commaQuoted(std::vector<LayoutColumn> columns) {
    // Values are matched to columns by position, so the order of the vector is the order of the
    // values in a line.
    ColumnLayout layout = ColumnLayout::delimited(std::move(columns), ',', 0);
    layout.quote = '"';
    return layout;
}

std::string text(const Record& row, std::string_view field) {
    return platform::textOf(row.get(field));
}

bool trueLetter(const Value& value) {
    // After trimming, the whole text must be that one letter: " t " counts as true, while "TRUE",
    // "Y", "1" and a blank are false.
    const std::string letter = platform::alltrim(platform::textOf(value));
    return letter == "T" || letter == "t";
}

}  // namespace

ColumnLayout ordersLayout(core::Session& session) {
    std::vector<LayoutColumn> columns;
    // The declared order of the work table is taken as the order of the values in the file, so
    // moving or adding a column there changes how each line is read.
    for (const platform::FieldDef& field : session.store().registry().get(kOrdersTable).fields()) {
        LayoutColumn column = columnOf(field);
        if (column.name == "c_dt_tm") {
            // Read as the date and time it writes, so an unreadable one refuses its line.
            column.type = 'T';
        }
        columns.push_back(column);
    }
    return commaQuoted(std::move(columns));
}

ColumnLayout itemsLayout(core::Session& session) {
    std::vector<LayoutColumn> columns;
    for (const platform::FieldDef& field : session.store().registry().get(kItemsTable).fields()) {
        // Compares the number taken so far, so the first 59 declared columns are used and later
        // ones stay out of the layout.
        if (static_cast<int>(columns.size()) < kItemValues) {
            columns.push_back(columnOf(field));
        }
    }
    ColumnLayout layout = commaQuoted(std::move(columns));
    layout.leastValues = kItemValues;
    // A line of 60 or 61 values is accepted although only 59 columns are named; one of 58 falls
    // below the least count.
    layout.mostValues = kItemValuesAtMost;
    layout.emptyAllowed = true;
    return layout;
}

std::string expiry(std::string_view text) {
    const size_t slash = text.find('/');
    // The places as the rule counts them, from 1; 0 for no "/".
    const size_t at = slash == std::string_view::npos ? 0 : slash + 1;
    std::string month;
    // A "/" in third place means a two-digit month, taken as it is: "11/2007" gives "11".
    if (at == 3) {
        month = std::string(text.substr(0, 2));
    } else {
        // A one-digit month gets its zero here. Without a "/" nothing is taken from the text,
        // which leaves just "0".
        month = "0" + std::string(text.substr(0, at == 0 ? 0 : at - 1));
    }
    const size_t yearAt = at + 2;  // three places after the "/", counted from 0
    // For "7/2005" the "/" is at 1, so yearAt is 4 and the year "05". The size test matters
    // because substr throws when it starts past the end; a text that ends before yearAt gives an
    // empty year.
    const std::string year =
        yearAt < text.size() ? std::string(text.substr(yearAt, 2)) : std::string();
    return month + "/" + year;
}

std::string frequencyUnit(std::string_view text) {
    // An empty text stays empty, since substr(0, 1) is valid on an empty string.
    return platform::upper(platform::alltrim(text)).substr(0, 1);
}

int64_t webOrderSource(core::Session& session) {
    core::ApartTable sources = core::dataSetApart(session, "source", "_pvl", "src_name");
    // The null test has to come first, as the seek goes through the same handle. The prefix seek
    // relies on the src_name order named when the table is opened.
    if (sources == nullptr ||
        !sources->seek(Value(std::string(kSourceKey)), platform::SeekMode::Prefix)) {
        return 0;
    }
    return platform::integerOf(sources->get("src_num"));
}

void fromOrderRow(platform::Table& read, Record& order) {
    const platform::DateTime stamp = read.get("c_dt_tm").dateTime();
    // An empty stamp clears both fields, so the order does not get a time of 00:00:00 that was not
    // in the file.
    if (stamp.isEmpty()) {
        order.set("date", Value(platform::Date()));
        order.set("time", Value(std::string()));
    } else {
        order.set("date", Value(stamp.date()));
        order.set("time", Value(fmt::format("{:02}:{:02}:{:02}", stamp.hour(), stamp.minute(),
                                            stamp.second())));
    }
    // Trailing blanks go first, because expiry takes its year by position and would otherwise
    // return blanks as the year of a short, padded text.
    order.set("exp_date", Value(expiry(platform::rtrim(platform::textOf(read.get("exp_date"))))));
    order.set("freq_unit", Value(frequencyUnit(platform::textOf(read.get("freq_unit")))));
}

void fromItemRow(platform::Table& read, Record& line) {
    line.set("ground", Value(trueLetter(read.get("c_ground"))));
    line.set("onlyonce", Value(trueLetter(read.get("c_onlyonce"))));
    // Reads from the staged line and not from the read row, so it_unlist must already have been
    // carried over when this runs.
    line.set("list_cost", line.get("it_unlist"));
}

void applyOrderRules(core::Session& session, const OrderSettings& settings, Record& order,
                     const std::set<int64_t>& lineOrders) {
    for (const char* phone : {"phone", "phone_alt"}) {
        order.set(phone, Value(import::l_format_phone_number(text(order, phone))));
    }
    // This is 0 when no source name begins with the key, and it is written to the order all the
    // same.
    order.set("odr_source", Value(settings.webSource));
    import::setImportFlag(order);
    // Going through an integer leaves plain digits without padding or decimals; a customer number
    // of zero becomes "0".
    order.set("altcustnum", Value(std::to_string(platform::integerOf(order.get("webcustnum")))));
    import::setReferenceNumber(order, false);
    import::setSourceKey(session, order, kSourceKey, kSourceDescription);
    import::markLinelessOrder(order, lineOrders);
    import::keepCardDigits(order);
    order.set("shipvia", Value(settings.dftshipvia));
}

int GetWebData(import::ImporterRun& run) {
    const std::optional<fs::path> orders =
        import::chooseInputFile(run, "Select the Web Page Orders Import \"ORDERS\" TXT file.",
                                "Web Page Orders file", kTextPattern);
    if (!orders) {
        return -1;
    }
    const std::optional<fs::path> items = import::chooseInputFile(
        run, "Select the Web Page Items \"ITEMS\" TXT file.", "Web Page Items file", kTextPattern);
    // Cancelling the second choice ends the step as well; at this point nothing has been staged.
    if (!items) {
        return -1;
    }
    core::Session& session = run.session;
    // Looked up once here, so the source table and the setting are not read again for each order.
    const OrderSettings settings{
        .webSource = webOrderSource(session),
        .dftshipvia = platform::integerOf(import::settingValue(session, "cfg", "dftshipvia"))};
    import::StagingSteps steps;
    steps.fromReadLine = fromItemRow;
    steps.fromReadOrder = fromOrderRow;
    steps.eachLine = [&session](Record& line) {
        import::lineTextFromSkuList(session, line, "item");
    };
    // Session and settings are captured by reference, so these steps must not be kept beyond this
    // call. The set of order numbers that have lines is passed in by the staging.
    steps.eachOrder = [&session, &settings](Record& order, const std::set<int64_t>& lineOrders) {
        applyOrderRules(session, settings, order, lineOrders);
    };
    return import::stageImportFiles(run, itemsLayout(session), *items, ordersLayout(session),
                                    *orders, steps);
}

int import_club_records_from_web_pvl(core::Session& session) {
    import::Importer importer;
    importer.progressNote = " Importing web page orders data ... ";
    importer.kindWord = "Web";
    importer.dataStep = GetWebData;
    importer.backups = [](import::ImporterRun& run) {
        // Calling front() on an empty list is undefined, so a run without inputs has to leave
        // first.
        if (run.inputs.empty()) {
            return;
        }
        const platform::Date today = run.session.clock().today();
        // Both go beside the orders file, an items file from another folder too.
        const fs::path beside = run.inputs.front();
        const std::array<std::string_view, 2> stems = {"WEB_ORDERS_", "WEB_ITEMS_"};
        // Bounded by both sizes, so a run with one input moves just that one and a third input
        // would be left where it is.
        for (size_t i = 0; i < run.inputs.size() && i < stems.size(); ++i) {
            (void)import::moveToBackup(run.inputs[i],
                                       import::dayBackupPath(beside, stems[i], ".TXT", today));
        }
    };
    return import::runImporter(session, importer);
}

void registerPvlImporter(import::ImporterRegistry& registry) {
    registry.add(kProgram,
                 [](core::Session& session) { (void)import_club_records_from_web_pvl(session); });
}

}  // namespace quorvane::importers::pvl
