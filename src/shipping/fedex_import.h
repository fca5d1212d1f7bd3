#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/modules.h"
#include "core/table_grid.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::shipping {

// --- the texts of the FedEx import ----------------------------------------------------------
inline constexpr std::string_view kFedexImportTitle = "Import Federal Express Shipping information";
inline constexpr std::string_view kFedexBadImportDirText =
    "Invalid directory specified in the IMPORTDIR field of the CFG table.";
inline constexpr std::string_view kFedexFileTitle = "FedEx file to import:";
inline constexpr std::string_view kFedexEvaluateWait =
    "Importing/Evaluating Fedex records... Please wait...";
inline constexpr std::string_view kImportDataQuestion = " Import Data?";
inline constexpr std::string_view kImportCompleteText = "Import complete. ";
inline constexpr std::string_view kRecordsUpdatedText = " records were updated.";
inline constexpr std::string_view kNotAllFoundQuestion =
    "Not all the records were found in the order file.  Display these? ";

/// The staging table of the FedEx and UPS confirmations, and the alias it is open under.
inline constexpr std::string_view kShipinfo = "shipinfo";
inline constexpr std::string_view kShipinfoAlias = "impfile";
inline constexpr std::string_view kShipRecordNotFound = "Ship_record_not_found";

/// Opens `shipinfo` exclusively under the alias `impfile` (closing an `impfile` open
/// before); nullptr when another workstation holds it (the opening has said so).
platform::Table* openShipinfoStaging(core::Session& session);
/// Removes every staged row, in one transaction.
void emptyShipinfo(platform::Table& staging);
/// Staged rows not processed, of the UPS import (`viaUps`) or of the FedEx import.
[[nodiscard]] int64_t waitingShipinfoRows(platform::Table& staging, bool viaUps);
/// A count box of picture "9,999,999", blank when zero.
[[nodiscard]] std::string stagedCountText(int64_t count);
/// A count as the closing messages show it: picture "999,999 ".
[[nodiscard]] std::string closingCountText(int64_t count);

/// The ship date of a FedEx row: eight digits year, month, day for client code 33, else
/// month/day/year text; empty when unreadable.
[[nodiscard]] platform::Date fedexShipDate(std::string_view text, bool client33);

/// Evaluate: empties the staging table and stages the file's packages by the "FEDEX" layout
/// (or the built-in list), comma-separated or, for client code 33, fixed-width at the
/// staging fields' widths; fills `shiptrack`, `fxshipdate`, `ordernum`, `shipcost` (total
/// charge × 100), `weight` and `imported`. A file that cannot be read stages nothing and
/// leaves the staging table as it was, with a message naming the file (and line). Returns
/// the rows waiting, or -1 when nothing could be read.
int64_t evaluateFedexFile(core::Session& session, platform::Table& staging,
                          const std::filesystem::path& file);

/// What one pass of an import did.
struct ImportPass {
    int64_t handled = 0;  // rows handled (found or not)
    int64_t updated = 0;  // orders recorded as shipped by this pass
    int64_t locked = 0;   // rows left waiting: their order stayed locked elsewhere
    int64_t cancelled = 0;
};

/// How the rows of one import are applied.
struct StagedRowApply {
    /// The order a staged row names; 0 when none is found.
    std::function<int64_t(const platform::Record& row)> orderOf;
    /// Writes the ship fields of the order the recorder stands on (see ShipFieldsWriter).
    std::function<void(platform::Table& orders, bool shippedNow, const platform::Record& row)>
        write;
    /// A row whose order was not found, in the transaction that marks it processed.
    std::function<void(const platform::Record& row)> notFound;
    /// The program named in error-log rows.
    std::string program;
};

/// Applies every waiting staged row of one import (`viaUps`) in file order, each through
/// the shipment recorder (the order locked) in one transaction with the row's `processed`
/// mark, so a rerun after a kill applies only what is left and applying again moves nothing.
/// A cancelled order is refused with an error-log row (error 0) naming it; an order locked
/// elsewhere leaves its row waiting for the next run.
ImportPass applyStagedRows(core::Session& session, platform::Table& staging, bool viaUps,
                           const StagedRowApply& apply);

/// Adds a further package to `fdxtknos` unless the order already lists that tracking number
/// (seeking `odrnotkno`). With a cost and weight they go on the new row, or onto the listed one;
/// without (nullptr), a new row holds neither and a listed one is left as it is.
void addPackage(core::Session& session, int64_t ordernum, std::string_view trackno,
                const platform::Decimal* cost, const platform::Decimal* weight);

/// The apply step `fedeximp`: each waiting FedEx row applied through the shipment recorder,
/// its `processed` mark in the order's own transaction; orders not found (but with a
/// reference) listed in `Ship_record_not_found`; a cancelled order refused with an error-log
/// row; an order locked elsewhere leaves its row waiting. Asks nothing: the screen asks.
ImportPass fedeximp(core::Session& session, platform::Table& staging);

/// What the FedEx and UPS import screens share: the chosen file, the count of the staged
/// rows of their import that wait, the Browse of those rows, the exit. The staging table
/// closes with the screen.
class ConfirmationImport : public platform::ScreenModel {
public:
    ~ConfirmationImport() override;
    ConfirmationImport(const ConfirmationImport&) = delete;
    ConfirmationImport& operator=(const ConfirmationImport&) = delete;

    /// Sets the path as the file dialog would.
    void setFile(std::string path) { m_file = std::move(path); }
    const std::string& file() const { return m_file; }
    /// "Browse": the waiting rows in an editable grid.
    void browse();
    void exit() { close(); }

    [[nodiscard]] int64_t waiting() const { return m_waiting; }
    [[nodiscard]] std::string countText() const { return stagedCountText(m_waiting); }
    [[nodiscard]] bool evaluateEnabled() const { return !m_file.empty(); }
    [[nodiscard]] bool browseEnabled() const { return m_waiting > 0; }
    [[nodiscard]] bool importEnabled() const { return m_waiting > 0; }

protected:
    ConfirmationImport(core::Session& session, bool viaUps);
    /// The folder `cfg.importdir` names, as this workstation reaches it; empty when it names
    /// no existing folder. `cfg` is the settings row's table (nullptr when not open).
    [[nodiscard]] std::string importFolder(platform::Table*& cfg) const;
    /// Evaluate's frame: the staging table opened exclusively, `stage` run on it, the rows
    /// counted again.
    void evaluateWith(const std::function<void(platform::Table& staging)>& stage);
    void recount();

    core::Session& m_session;
    std::string m_file;
    int64_t m_waiting = 0;

private:
    bool m_viaUps;
};

/// The screen "Import Federal Express Shipping information" (`impfedex`).
class FedexImport : public ConfirmationImport {
public:
    explicit FedexImport(core::Session& session);

    static constexpr std::string_view kFormName = "impfedex";
    std::string_view formName() const override { return kFormName; }

    /// "Import File:": the folder check, then the file dialog.
    void chooseFile();
    void evaluate();
    /// "Import": asks, applies, reports.
    void importRows();

    [[nodiscard]] int64_t handledSinceOpening() const { return m_handled; }

private:
    int64_t m_handled = 0;
};

/// The editable grid of the waiting staged rows (Browse of both imports).
class StagedRowsBrowse : public core::TableGrid {
public:
    StagedRowsBrowse(core::Session& session, bool viaUps);
    ~StagedRowsBrowse() override;
    static constexpr std::string_view kFormName = "impfile_browse";

private:
    core::Session& m_session;
};

/// The read-only grid of the confirmations whose order was not found.
class NotFoundBrowse : public core::TableGrid {
public:
    explicit NotFoundBrowse(core::Session& session);
    static constexpr std::string_view kFormName = "ship_record_not_found_browse";
};

/// The launcher `impfedex`.
void impfedex(core::Session& session);

/// Registers the module "impfedex".
void registerFedexImportModules(core::Modules& modules);

}  // namespace quorvane::shipping
