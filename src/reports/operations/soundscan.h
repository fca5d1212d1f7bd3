#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/date_pickers.h"
#include "platform/store/date.h"
#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Modules;
class TwoListPicker;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::reports::operations {

inline constexpr std::string_view kSoundScanFileName = "SOUNDSCAN_REPORT.TXT";
inline constexpr std::string_view kSoundScanNoRows = "No matching transactions found.";
inline constexpr std::string_view kSoundScanNoFolder = "Please select an export directory.";
inline constexpr std::string_view kSoundScanPrintQuestion = "Print Soundscan Summary Report?";
inline constexpr std::string_view kSoundScanDone = "SoundScan data exported.";
inline constexpr std::string_view kSoundScanFolderPrompt = "Place export file:";
/// A week of more units than the trailer's five-digit count holds: refused, no file.
inline constexpr std::string_view kSoundScanTooMany =
    "There are more than 99,999 SoundScan records for these dates, more than the file's "
    "trailer can count.  No export file was written.";
/// The most detail records the trailer's count field holds.
inline constexpr int64_t kSoundScanMostRecords = 99'999;

/// The default week: today less (5 + the weekday, Sunday 1 .. Saturday 7) days, to six days
/// later (Thursday 14 April 2005 gives 4 to 10 April; Sunday 17 April gives 11 to 17 April).
[[nodiscard]] core::DateRange soundscanWeek(platform::Date today);

/// The file's records for the rows of `soundscan_summary` (open, in its order): the header
/// for `enddate`, one detail record per unit, the trailer; CR LF between records, none after
/// the last. nullopt when the count does not fit the trailer.
[[nodiscard]] std::optional<std::string> soundscanFileText(platform::Table& summary,
                                                           platform::Date enddate);

/// The screen "SoundScan Report" (`SoundScan_Report`): the week's shipped units per SKU,
/// customer ZIP code and order type, a summary printed on request and the export file.
class SoundScanScreen : public frame::ReportScreen {
public:
    static constexpr std::string_view kFormName = "soundscan_report";
    std::string_view formName() const override { return kFormName; }

    explicit SoundScanScreen(core::Session& session);
    ~SoundScanScreen() override;

    /// The export folder (read-only on the screen): `datacfg.soundscan` on opening.
    const std::string& exportFolder() const { return m_folder; }
    /// "Select Directory": the folder dialog; Cancel empties the folder.
    void selectDirectory();
    bool allKeys() const { return m_allKeys; }
    /// "All Source Keys": unticking it opens the source-key picker at once.
    void setAllKeys(bool on);
    bool selectKeysEnabled() const { return !m_allKeys; }
    void selectSourceKeys();
    core::TwoListPicker& picker() { return *m_picker; }
    /// "Export": the run and the file.
    void exportFile() { runreport(Output::File); }
    /// Where the focus goes after a refusal for the folder.
    bool focusOnSelectDirectory() const { return m_focusDirectory; }

protected:
    std::optional<frame::ReportRun> buildReport(Output output) override;
    void produceFile(const frame::ReportRun& run, platform::Table& rows) override;

private:
    std::string banner();

    std::string m_folder;
    bool m_allKeys = true;
    bool m_focusDirectory = false;
    std::unique_ptr<core::TwoListPicker> m_picker;
};

void SoundScan_Report(core::Session& session);
void registerSoundScanModules(core::Modules& modules);
/// The layout `soundscan_report` over `soundscan_summary`.
void registerSoundScanLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::reports::operations
