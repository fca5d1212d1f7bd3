#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "reports/sales/keyed_report_screen.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::sales {

inline constexpr std::string_view kItemrepCaption = "Item Sales By Source Key Report";
inline constexpr std::string_view kItemrepTitle = "Items Sales By Source Key Report";
inline constexpr std::string_view kItemrepLayout = "itemrep";
inline constexpr std::string_view kItemrepRows = "tmpords";
/// The largest number the "Characters of Source Key" field takes.
inline constexpr int64_t kItemrepMaxCharacters = 999;

/// The Item Sales by Source Key screen (`itemrep`): every line of the range's orders,
/// whatever its status, with its item's description, by source key and item; keys may be
/// grouped by their first characters. Preview, Print (the default printer, no dialog), and
/// the copy of the seven columns of every row to a spreadsheet.
class ItemrepScreen : public KeyedReportScreen {
public:
    static constexpr std::string_view kFormName = "itemrep";
    std::string_view formName() const override { return kFormName; }

    explicit ItemrepScreen(core::Session& session);

    bool groupByFirst() const { return m_group; }
    /// "Group by First".
    void setGroupByFirst(bool on) { m_group = on; }
    int64_t numCharacters() const { return m_characters; }
    /// "Characters of Source Key": 0 to 999; false, and nothing changed, outside it.
    [[nodiscard]] bool setNumCharacters(int64_t characters);

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;

private:
    bool m_group = false;
    int64_t m_characters = 3;
};

/// The launcher `itemrep`: the screen, modal.
void itemrep(core::Session& session);

/// Registers the layout `itemrep`.
void registerItemrepLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::sales
