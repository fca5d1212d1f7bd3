#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::printing {

inline constexpr std::string_view kNoLabelsMarkedText = " No records are marked to print.";
inline constexpr std::string_view kShipToMissingText =
    " Warning!  Ship To Customer not found!  Custnum = ";
inline constexpr std::string_view kSendLabelsQuestion = "Send the labels to the printer?";
/// The mode value of `prospectsororders` that prints labels for orders.
inline constexpr std::string_view kOrdersMode = "Orders";
/// The custom-code hook that may replace the label print.
inline constexpr int kLabelPrintHook = 10;

/// One sheet choice of the label dialog and its layout.
struct LabelSheet {
    std::string_view caption;
    std::string_view layout;
};

inline constexpr std::array<LabelSheet, 6> kLabelSheets = {{
    {"Avery Label 5160", "odr5160"},
    {"Avery Label 5161", "odr5161"},
    {"Avery Label 5162", "odr5162"},
    {"Avery Label 5163", "odr5163"},
    {"Avery Label 5164", "odr5164"},
    {"Dot Martix-one column(4145)", "odr4145_dot_matrix_one_column"},
}};
/// The sheet chosen when the dialog opens ("Avery Label 5164").
inline constexpr size_t kDefaultLabelSheet = 4;

/// The sheet dialog `skiplabs`: positions already used, the sheet, preview and two labels
/// per address. Print closes it; Cancel (or its close box) sets `cancelpressed`.
class SkipLabs : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "skiplabs";
    static constexpr std::string_view kUsedCaption = "Number of labels already";
    static constexpr std::string_view kUsedCaption2 = "used on label sheet?";
    static constexpr std::string_view kSelectCaption = " Select Labels: ";
    static constexpr std::string_view kPreviewCaption = "Preview labels first?";
    static constexpr std::string_view kTwoLabelsCaption = "Print two labels?";

    std::string_view formName() const override { return kFormName; }

    int numtoskip() const { return m_numtoskip; }
    /// Below 0 is taken as 0.
    void setNumtoskip(int count) { m_numtoskip = count < 0 ? 0 : count; }
    size_t sheet() const { return m_sheet; }
    /// A choice past the list is ignored.
    void chooseSheet(size_t index);
    const std::string& labform() const { return m_labform; }
    bool previewfirst() const { return m_previewfirst; }
    void setPreviewfirst(bool on) { m_previewfirst = on; }
    bool printtwolabels() const { return m_printtwolabels; }
    void setPrinttwolabels(bool on) { m_printtwolabels = on; }
    /// True unless Print ended the dialog.
    bool cancelpressed() const { return !m_printed; }

    void print();
    void cancel();

private:
    int m_numtoskip = 0;
    size_t m_sheet = kDefaultLabelSheet;
    std::string m_labform = std::string(kLabelSheets[kDefaultLabelSheet].layout);
    bool m_previewfirst = false;
    bool m_printtwolabels = false;
    bool m_printed = false;
};

/// Prints address labels for the `srchtemp` rows at "Yes": for orders (ship-to address)
/// when `prospectsororders` is "Orders", else for customers (leaving out do-not-mail and
/// bad addresses). Builds `TClabtmp` (used positions as blank rows sorting first, a second
/// copy of every row for two labels) and prints the chosen sheet in the table's order,
/// after an optional preview and the question "Send the labels to the printer?", unless
/// custom-code hook 10 prints instead. Writes nothing but the work table, which is left
/// selected. Returns 0.
int prtlabs(core::Session& session);

}  // namespace quorvane::printing
