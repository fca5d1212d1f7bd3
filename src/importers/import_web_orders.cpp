/*
 * Stages a web store's orders and items, picked as two DBF files, through the common importer
 * path. The program entry fills an Importer with its texts and callbacks and hands it to
 * runImporter; the data step picks the files and gives stageImportFiles one callback for lines and
 * one for orders. A result of -1 from the data step means that a file was not chosen.
 */
#include "importers/import_web_orders.h"

#include "core/session.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::importers {

using platform::Record;
using platform::Value;

namespace {

constexpr std::string_view kDbfPattern = "*.dbf *.DBF";

}  // namespace

int GetWebData(import::ImporterRun& run) {
    const std::optional<std::filesystem::path> orders =
        import::chooseInputFile(run, "Select the Web Page Orders Import \"ORDERS\" DBF file.",
                                "Web Page Orders (DBF) file", kDbfPattern);
    if (!orders) {
        return -1;
    }
    const std::optional<std::filesystem::path> items =
        import::chooseInputFile(run, "Select the Web Page Items \"ITEMS\" DBF file.",
                                "Web Page Items (DBF) file", kDbfPattern);
    // Both files must be chosen before staging starts, so an orders file without its items file is
    // not staged.
    if (!items) {
        return -1;
    }
    core::Session& session = run.session;
    import::StagingSteps steps;
    steps.eachLine = [&session](Record& line) {
        import::lineTextFromSkuList(session, line, "sku");
    };
    steps.eachOrder = [&session](Record& order, const std::set<int64_t>& lineOrders) {
        import::setImportFlag(order);
        // Copies a value already in the staged record, so the record must be filled before this
        // callback runs.
        order.set("dvpcustnum", order.get("webcustnum"));
        import::setSourceKey(session, order, "WEB", "Web Orders from the WEB ");
        import::markLinelessOrder(order, lineOrders);
        import::keepCardDigits(order);
    };
    // Items go in ahead of orders, the reverse of the order in which they were asked for.
    return import::stageImportFiles(
        run, import::stagingDbfLayout(session, import::kImportItems), *items,
        import::stagingDbfLayout(session, import::kImportOrders), *orders, steps);
}

int import_web_orders(core::Session& session) {
    import::Importer importer;
    importer.progressNote = " Importing web page orders data ... ";
    importer.kindWord = "Web";
    importer.dataStep = GetWebData;
    importer.backups = [](import::ImporterRun& run) {
        import::makeDayBackups(run, {"WEB_ORDERS_", "WEB_ITEMS_"});
    };
    return import::runImporter(session, importer);
}

}  // namespace quorvane::importers
