#include "printing/slip_forms.h"

#include "core/folders.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_services.h"
#include "platform/report/report_layout.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::printing {

std::string slipFileNamePart(std::string_view slipName) {
    std::string name = platform::alltrim(slipName);
    if (const size_t sep = name.find_last_of("\\/"); sep != std::string::npos) {
        name.erase(0, sep + 1);
    }
    // A dot at the start is part of the name, not an extension.
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return platform::alltrim(name);
}

std::string packingSlipLayout(const platform::ReportCatalog& catalog, std::string_view slipName) {
    const std::string wanted = platform::alltrim(slipName).empty()
                                   ? std::string(kDefaultPackingSlip)
                                   : slipFileNamePart(slipName);
    if (wanted.empty()) {
        return {};
    }
    // Label sheets are no packing slips.
    const platform::ReportLayout* layout = catalog.report(wanted);
    return layout != nullptr ? layout->name : std::string();
}

namespace {

/// The data set's settings row, positioned; nullptr when it cannot be opened or is empty.
platform::Table* datacfgRow(core::Session& session) {
    platform::Table* datacfg = core::openedTable(session, "datacfg", session.dataSet.datadir);
    if (datacfg == nullptr) {
        return nullptr;
    }
    if (datacfg->eof()) {
        datacfg->goTop();
    }
    return datacfg->eof() ? nullptr : datacfg;
}

/// True when the text fits the settings row's `packslipfm` whole: a cut path would name
/// another file.
bool fitsSlipField(core::Session& session, const std::string& text) {
    platform::Table* datacfg = datacfgRow(session);
    const platform::FieldDef* def =
        datacfg == nullptr ? nullptr : datacfg->schema().field("packslipfm");
    return def != nullptr && platform::charCount(text) <= static_cast<size_t>(def->width);
}

}  // namespace

std::optional<std::string> checkedPackingSlipForm(core::Session& session, std::string_view form) {
    if (order_entry::Valid_PS(session, form)) {
        return std::string(form);
    }
    platform::Ui& ui = session.ui();
    std::optional<std::string> chosen;
    if (ui.yesno(std::string(kSlipNotFound))) {
        chosen = std::string(kDefaultSlipForm);
    } else if (ui.yesno(std::string(kSetSlipQuestion))) {
        chosen = ui.openFile(std::string(kSelectSlipTitle),
                             core::joinFolder(session.dataSet.originaldir, "Custom"),
                             {{"Report files", "*.frx"}});
        session.setCurrentFolder(session.dataSet.tempdir);
        if (chosen && (platform::alltrim(*chosen).empty() || !fitsSlipField(session, *chosen))) {
            chosen.reset();
        }
    }
    if (!chosen) {
        ui.message(std::string(kNoValidSlip));
        return std::nullopt;
    }
    if (platform::Table* datacfg = datacfgRow(session);
        datacfg != nullptr && datacfg->record().has("packslipfm")) {
        datacfg->replace("packslipfm", platform::Value(*chosen));
    }
    session.setMemvar("dftpackingslip", platform::Value(*chosen));
    return chosen;
}

}  // namespace quorvane::printing
