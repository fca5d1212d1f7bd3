#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/frame/report_frame.h"
#include "reports/sales/associates.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::reports::sales {

inline constexpr std::string_view kProdrevwCaption =
    "Productivity Review by Sales ID and Date Range";
inline constexpr std::string_view kProdrevwTitle = "Productivity Review";
inline constexpr std::string_view kProdrevwLayout = "prodrevw";
inline constexpr std::string_view kProdrevwRows = "prodrevw";
inline constexpr std::string_view kProdrevwListHeading = "ID            Name";
inline constexpr std::string_view kProdrevwListTip = "Highlight sales associate for report";
inline constexpr std::string_view kProdrevwAskPrint = "Send to printer?";
/// The longest comment text the spreadsheet copy holds.
inline constexpr int kProdrevwCopiedComment = 254;

/// The Productivity Review screen (`prodrevw`): the orders of the highlighted associate in
/// the range that carry an order comment or a customer comment the associate entered in
/// the range; every order of the associate in the spreadsheet copy.
class ProdrevwScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "prodrevw";
    std::string_view formName() const override { return kFormName; }

    explicit ProdrevwScreen(core::Session& session);
    ~ProdrevwScreen() override;

    const std::vector<Associate>& associates() const { return m_associates; }
    /// The list's lines: the sales ID, three blanks, the name.
    std::vector<std::string> listLines() const;
    /// The highlighted row (the first at start; -1 when the list is empty).
    int highlighted() const { return m_highlighted; }
    void highlight(int row);

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    std::vector<Associate> m_associates;
    int m_highlighted = -1;
};

/// The launcher `prodrevw`: the screen, modal.
void prodrevw(core::Session& session);

}  // namespace quorvane::reports::sales
