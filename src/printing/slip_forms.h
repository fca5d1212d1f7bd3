#pragma once

#include <string>
#include <string_view>

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::printing {

/// The packing slip printed when the data set names none.
inline constexpr std::string_view kDefaultPackingSlip = "PackSlp2";

/// The declared layout a packing-slip name stands for. The name is a layout name or the path
/// of a report file, as `datacfg.packslipfm` or a file chooser holds it: its file-name part
/// (after the last backslash or slash, without the file's extension, blanks trimmed) is
/// matched to the catalog's layouts in any case. An empty name is `PackSlp2`. Returns the
/// layout's name as declared, so the catalog finds it as it stands; "" when no declared
/// layout matches (the caller shows its message and prints nothing).
[[nodiscard]] std::string packingSlipLayout(const platform::ReportCatalog& catalog,
                                            std::string_view slipName);

/// The file-name part of a packing-slip name: after the last backslash or slash, without the
/// extension, blanks trimmed ("C:\Custom\MySlip.FRX" -> "MySlip").
[[nodiscard]] std::string slipFileNamePart(std::string_view slipName);

}  // namespace quorvane::printing
