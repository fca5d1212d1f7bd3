#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "order_dialogs/status_buckets.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}

namespace quorvane::platform {
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::order_dialogs {

inline constexpr std::string_view kOrderStatusLayout = "odrstat";
inline constexpr std::string_view kOrderStatusSettings = "order_status_report_settings";
inline constexpr std::string_view kExportQuestion = "Export report contents to Excel?";
inline constexpr std::string_view kExportPrompt = "Export to:";
inline constexpr std::string_view kExportFileName = "Order Status.xlsx";

/// The settings field of each bucket, in build order.
[[nodiscard]] std::string_view settingsField(Bucket bucket);
/// The check box caption of each bucket on the report screen, in build order.
[[nodiscard]] std::string_view reportCaption(Bucket bucket);

/// The workstation's one settings row of the report, open in its work area: the table made
/// when missing and a row of the starting choices added when it has none.
platform::Table& orderStatusSettings(core::Session& session);

/// The choices the settings row holds.
[[nodiscard]] BucketChoices reportChoices(const platform::Table& settings);

/// Builds `tmpodrs` afresh (open in its work area) with the buckets of the Order Status
/// report; returns its row count. Shows nothing.
int64_t buildOrderStatusRows(core::Session& session, const BucketChoices& choices, bool setsOnly);

/// The spreadsheet rows of the report from `tmpodrs` as a work table open under its name:
/// one row per bucket text (summary) or per row (detail).
platform::Table& orderStatusExportRows(core::Session& session, bool summary);

/// The Order Status report screen `odrstat`.
class OrderStatusReport : public platform::ScreenModel {
public:
    enum class Output { Print, Preview };

    explicit OrderStatusReport(core::Session& session);
    static constexpr std::string_view kFormName = "odrstat";
    std::string_view formName() const override { return kFormName; }

    /// A bucket's box, read from and written straight into the settings row.
    [[nodiscard]] bool takes(Bucket bucket) const;
    void setBucket(Bucket bucket, bool on);
    [[nodiscard]] int64_t daysold() const;
    [[nodiscard]] int64_t daysqueue() const;
    /// The spinners: a value below 0 is taken as 0.
    void setDaysold(int64_t days);
    void setDaysqueue(int64_t days);

    [[nodiscard]] bool summonly() const { return m_summonly; }
    void setSummonly(bool on) { m_summonly = on; }
    [[nodiscard]] bool setsonly() const { return m_setsonly; }
    void setSetsonly(bool on) { m_setsonly = on; }
    [[nodiscard]] bool exporttoexcel() const { return m_exporttoexcel; }
    /// "Export Report to Excel?": stored into the user's `logins` row at once.
    void setExporttoexcel(bool on);

    /// Preview and Print: `runreport` with "PREVIEW" / "PRINT".
    void preview() { runreport(Output::Preview); }
    void print() { runreport(Output::Print); }
    /// Builds `tmpodrs`, runs the layout, offers the spreadsheet; returns 0.
    int runreport(Output output);
    void exit() { close(); }
    /// A Help item of the general menu bar: runs its module.
    void help(std::string_view module);

private:
    platform::Table& settings() const;

    core::Session& m_session;
    bool m_summonly = false;
    bool m_setsonly = false;
    bool m_exporttoexcel = false;
};

/// The launcher `odrstat`: the settings row ready, the screen until it is closed, the settings
/// table closed afterwards.
void odrstat(core::Session& session);

/// Registers the report layout `odrstat`.
void registerOrderStatusLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::order_dialogs
