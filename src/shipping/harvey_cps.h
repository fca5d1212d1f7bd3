#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_pickers.h"
#include "core/modules.h"
#include "shipping/report_dates.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
}  // namespace quorvane::platform

namespace quorvane::shipping {

// --- the texts of the Harvey CPS screen -----------------------------------------------------
inline constexpr std::string_view kHarveyHeading = "Harvey CPS Import/Export";
inline constexpr std::string_view kHarveyFilePrompt = "Harvey CPS File:";
inline constexpr std::string_view kHarveyBadExportText =
    "You must select a valid export directory and file name first.";
inline constexpr std::string_view kHarveyExportQuestion = "Export Orders to Harvey CPS?";
inline constexpr std::string_view kHarveyNothingToExportText =
    "No matching orders found to export.";
inline constexpr std::string_view kHarveyExportedText = "DVP Orders exported for Harvey CPS.";
inline constexpr std::string_view kHarveySeeExportQuestion =
    "Do you wand to see a list of the exported orders?";
inline constexpr std::string_view kHarveyNoImportFileText = "Harvey CPS import file not found.";
inline constexpr std::string_view kHarveyEmptyImportText = "No records found in Harvey CPS file.";
inline constexpr std::string_view kHarveyRecordsFoundText = "records found in the Harvey CPS file.";
inline constexpr std::string_view kHarveyImportQuestion = "Import Data?";
inline constexpr std::string_view kHarveyImportDoneText = "CPS Import completed.";
inline constexpr std::string_view kHarveySeeImportQuestion =
    "Do you want to see a list of imported orders?";
/// Shown after an import some of whose orders another workstation held: the result file
/// stays for the next import, which applies those orders (the others change nothing again).
inline constexpr std::string_view kHarveyOrdersInUseText =
    "Some orders of the Harvey CPS file were in use at another workstation and were not "
    "imported.  The file was kept: import it again to complete them.";
/// The layout of the list of imported orders (that of the exported ones is kCpsExportLayout).
inline constexpr std::string_view kCpsImportLayout = "cpsimport";
/// The work table of the import (the result file's eight columns).
inline constexpr std::string_view kCpsImportTable = "cps_impfile";

/// One line of the export file: the 14 fields in file order.
struct HarveyExportRow {
    int64_t ordernum = 0;
    int64_t custnum = 0;
    std::string name;
    std::string attn;
    std::string addr;
    std::string addr2;
    std::string city;
    std::string state;
    std::string zipcode;
    std::string country;
    std::string phone;
    std::string hcarrier;
    std::string hcode;
    int64_t shiptocust = 0;
};

/// One shipment of the result file, cut to the widths of its columns (the numbers whole).
struct HarveyResultRow {
    int64_t ordernum = 0;
    std::string trackingno;  // up to 18
    platform::Decimal weight;
    platform::Decimal shipcost;
    std::string carrier;     // up to 5
    std::string service;     // up to 5
    std::string cpsdescrip;  // up to 30, filled by the import
    std::string dvpmethod;   // up to 20, filled by the import
};

/// What an import did.
struct HarveyImportCounts {
    int64_t rows = 0;     // lines read
    int64_t applied = 0;  // rows whose order was found and recorded
    int64_t inUse = 0;    // rows whose order another workstation held
    int64_t refused = 0;  // rows of cancelled orders
};

/// The export name as written: ".TXT" added when the file name has no extension.
[[nodiscard]] std::string harveyExportPath(std::string_view name);
/// True when the name is a file name after an existing folder.
[[nodiscard]] bool harveyValidExportName(std::string_view name);
/// The export's orders (customer and ship method existing, dated `begin` to `end`, not held
/// to today or later, not cancelled, no refund, unshipped, processed) with the addressee's
/// fields, in the selection's order.
[[nodiscard]] std::vector<HarveyExportRow> harveyExportRows(core::Session& session,
                                                            platform::Date begin,
                                                            platform::Date end);
/// The bytes of the export file: one CR LF line of 14 fields per row.
[[nodiscard]] std::string harveyExportText(const std::vector<HarveyExportRow>& rows);
/// The bytes of the backup: one CR LF line of the eight columns per row.
[[nodiscard]] std::string harveyBackupText(const std::vector<HarveyResultRow>& rows);
/// The rows of a result file, read by the staging reader into `cps_impfile` (text cut to
/// the columns' widths); false with `error` (naming the file and the line) when it cannot
/// be read.
[[nodiscard]] bool readHarveyResult(core::Session& session, const std::filesystem::path& file,
                                    std::vector<HarveyResultRow>& rows, std::string& error);
/// Applies the rows in order, each order in one transaction of its own (locked, its stock
/// moved once, a package listed once); fills `cpsdescrip` and `dvpmethod`.
HarveyImportCounts applyHarveyResult(core::Session& session, std::vector<HarveyResultRow>& rows);
/// The backup's name: "CPS_" and the date as MMDDYYYY, ".TXT", in the folder of `fromcps`.
[[nodiscard]] std::string harveyBackupPath(std::string_view fromcps, platform::Date today);

/// The screen `harvey`: the export of open orders to CPS and the import of its result file.
class HarveyCps : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "harvey";
    std::string_view formName() const override { return kFormName; }

    /// Starts with `cfg.tocps` and `cfg.fromcps`, "Export all open orders?" ticked and the
    /// range "Month To Date".
    explicit HarveyCps(core::Session& session);

    const std::string& exportName() const { return m_exportName; }
    const std::string& importName() const { return m_importName; }
    /// "Save Export As:" and "Import File:": the file dialogs; Cancel keeps the name.
    void saveExportAs();
    void chooseImportFile();

    bool exportAll() const { return m_exportAll; }
    void setExportAll(bool on) { m_exportAll = on; }
    /// The range controls are enabled while "Export all open orders?" is cleared.
    bool rangeEnabled() const { return !m_exportAll; }
    platform::Date begdate() const { return m_dates.begin(); }
    platform::Date enddate() const { return m_dates.end(); }
    core::ReportRange range() const { return m_dates.range(); }
    void chooseRange(core::ReportRange range) { m_dates.choose(range); }
    void setBegdate(platform::Date date) { m_dates.setBegin(date); }
    void setEnddate(platform::Date date) { m_dates.setEnd(date); }
    void pickBegdate();
    void pickEnddate();

    /// "Export to Harvey CPS" (`dvp_export`).
    void exportOrders();
    /// "Import from Harvey CPS" (`cps_import`).
    void importResult();
    /// True when the last command sent the cursor to "Save Export As:".
    bool focusOnSaveAs() const { return m_focusSaveAs; }
    void exit() { close(); }

private:
    core::Session& m_session;
    std::string m_exportName;
    std::string m_importName;
    bool m_exportAll = true;
    ReportDates m_dates;
    bool m_focusSaveAs = false;
};

/// The module `harvey`.
void harvey(core::Session& session);

/// Registers the layout `cpsimport`.
void registerHarveyLayouts(platform::ReportCatalog& catalog);

/// Registers the module "harvey".
void registerHarveyModules(core::Modules& modules);

}  // namespace quorvane::shipping
