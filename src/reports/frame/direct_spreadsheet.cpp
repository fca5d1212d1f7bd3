/*
 * Turns a typed file name into a path, writes the table there and reports a failure to the user.
 */
#include "reports/frame/direct_spreadsheet.h"

#include <filesystem>

#include "core/report_services.h"
#include "core/session.h"
#include "platform/report/spreadsheet.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::reports::frame {

bool writeDirectSpreadsheet(core::Session& session, platform::Table& rows,
                            const std::string& file) {
    const std::string name = platform::alltrim(file);
    // A blank name returns false without a message, unlike a failed write.
    if (name.empty()) {
        return false;
    }
    platform::WaitNotice wait(session.ui(), std::string(core::kCopy2XlsWaitText));
    const std::filesystem::path path = core::spreadsheetPath(session, name);
    // The format is chosen from the resolved path, not from the name as typed.
    const platform::SpreadsheetResult written =
        platform::writeSpreadsheet(rows, path, platform::spreadsheetFormatFor(path));
    // Takes the notice down before a failure message can appear.
    wait.clear();
    if (!written.ok) {
        session.ui().message("Unable to write the file " + name + " (" + written.error + ").");
    }
    return written.ok;
}

}  // namespace quorvane::reports::frame
