/*
 * Adapts the standard-format importer to an orders file with one extra column, replacing only the
 * data step and leaving the prompts, texts, items handling and backups to the shared code. The
 * chosen files go with a StandardOrdersFormat to stageStandardImportFiles, which reads the orders
 * by this layout into the work table.
 */
#include "importers/import_orders_qx_standard_wdx.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "import/importer_registry.h"
#include "import/tables.h"
#include "importers/import_orders_qx_standard.h"
#include "platform/store/schema.h"

namespace quorvane::importers {

import::ColumnLayout clientSixtyFiveOrdersLayout(import::ImportFileKind kind){
    std::vector<platform::FieldDef> fields = import::importOrdersBasicFormatFields();
const auto lastAlt = std::find_if(fields.begin(), fields.end(),
                                  [](const platform::FieldDef& f) { return f.name == "last_alt"; });
// Text lines are read by position, so the new column must sit right after last_alt. The field list
// has to contain last_alt, because the insert point is one past it.
fields.insert(lastAlt + 1, platform::FieldDef{"comp_alt", 'C', 50, 0});
return standardFileLayout(kind, fields);
}  // namespace quorvane::importers

StandardOrdersFormat clientSixtyFiveOrdersFormat() {
    StandardOrdersFormat format;
    format.layout = clientSixtyFiveOrdersLayout;
    format.workTable = kQxWdxOrdersTable;
    format.cardContext = kQxWdxCardContext;
    return format;
}

int Get_Import_orders_wdx_Data(import::ImporterRun& run) {
    const std::optional<StandardImportFiles> chosen = chooseStandardImportFiles(run);
    if (!chosen) {
        return -1;
    }
    // Orders go first: the backups choose their naming from the first input's extension.
    run.inputs = {chosen->orders, chosen->items};
    return stageStandardImportFiles(run.session, *chosen, clientSixtyFiveOrdersFormat());
}

int import_orders_qx_standard_wdx(core::Session& session) {
    import::Importer importer = qxStandardImporter();
    importer.dataStep = Get_Import_orders_wdx_Data;
    return import::runImporter(session, importer);
}

void registerQxStandardWdxImporter(import::ImporterRegistry& registry) {
    registry.add(kQxStandardWdxProgram,
                 [](core::Session& session) { (void)import_orders_qx_standard_wdx(session); });
}

}  // namespace quorvane::importers
