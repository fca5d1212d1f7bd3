#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::printing {

/// The packing slip printed when the data set names none.
inline constexpr std::string_view kDefaultPackingSlip = "PackSlp2";

// The texts of the packing-slip form check before a print.
inline constexpr std::string_view kSlipNotFound =
    "The packing slip form was not found.  Set to default?";
inline constexpr std::string_view kSetSlipQuestion = "Would you like to set the packing slip form?";
inline constexpr std::string_view kSelectSlipTitle = "Select Packing Slip Form:";
inline constexpr std::string_view kNoValidSlip =
    " No valid packing slip was selected. Aborting printing. ";
/// The standard packing slip a missing form is set back to.
inline constexpr std::string_view kDefaultSlipForm = "packslp1";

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

/// The packing-slip form check before a print. `form` as it passes `Valid_PS` is printed as
/// it stands. Otherwise "The packing slip form was not found.  Set to default?": Yes gives
/// "packslp1"; No asks "Would you like to set the packing slip form?", whose Yes opens the
/// file chooser "Select Packing Slip Form:" in the program folder's `Custom` folder (the
/// temporary folder is current again afterwards); a chosen file that fits
/// `datacfg.packslipfm` whole is taken. A new form is stored at once in `datacfg.packslipfm`
/// and `m.dftpackingslip`, whatever the print's outcome. Returns the form to print, or
/// nullopt after " No valid packing slip was selected. Aborting printing. " (nothing
/// stored).
[[nodiscard]] std::optional<std::string> checkedPackingSlipForm(core::Session& session,
                                                                std::string_view form);

}  // namespace quorvane::printing
