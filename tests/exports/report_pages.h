#pragma once

// The pages a recorded report run lays out through the program's report service, so a test
// reads what an exports layout printed over the rows it was handed.

#include <string>
#include <vector>

#include "core/session.h"
#include "exports/report_layouts.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_page.h"
#include "platform/report/report_service.h"
#include "platform/store/store.h"
#include "platform/store/work_table.h"
#include "platform/ui/scripted_ui.h"

namespace quorvane::testing {

/// Every text of the pages `recorded` lays out (its layout over a copy of its rows, with its
/// values), one item an entry, in the order laid out; empty when the layout is unknown.
inline std::vector<std::string> pageLines(core::Session& session,
                                          const platform::RecordedReport& recorded) {
    platform::ReportCatalog catalog;
    exports::registerExportsLayouts(catalog);
    platform::ScriptedUi ui;
    platform::PdfReportService service(catalog, ui);
    std::unique_ptr<platform::WorkTable> rows;
    platform::ReportRequest request = recorded;
    request.rows = nullptr;
    if (recorded.schema) {
        rows = platform::WorkTable::create(session.store().work(), recorded.schema, "page_lines");
        for (const platform::Record& r : recorded.records) {
            (void)rows->append(r);
        }
        rows->goTop();
        request.rows = rows.get();
    }
    platform::ReportDocument document;
    std::vector<std::string> lines;
    if (!service.build(request, document)) {
        return lines;
    }
    for (const platform::Page& page : document.pages) {
        for (const platform::TextItem& item : page.texts) {
            lines.push_back(item.text);
        }
    }
    return lines;
}

}  // namespace quorvane::testing
