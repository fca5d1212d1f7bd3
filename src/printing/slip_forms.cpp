#include "printing/slip_forms.h"

#include "platform/report/report_layout.h"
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

}  // namespace quorvane::printing
