#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::shipping {

// --- the carrier choices --------------------------------------------------------------------

enum class CarrierChoice { FedExGround, UpsWorldShip, FedExPowerShip, All };

inline constexpr std::string_view kFedExGroundCaption = "FedEx Ground (RPS)";
inline constexpr std::string_view kUpsWorldShipCaption = "UPS WorldShip";
inline constexpr std::string_view kFedExPowerShipCaption = "FedEx PowerShip";
inline constexpr std::string_view kAllCarriersCaption = "All";

/// The caption of a choice, as `shipcomp` holds it.
[[nodiscard]] std::string_view carrierCaption(CarrierChoice choice);
/// The choice of a caption; nullopt for any other text.
[[nodiscard]] std::optional<CarrierChoice> carrierFromCaption(std::string_view caption);

// --- phones ---------------------------------------------------------------------------------

/// `fixphone`: the characters 0 to 9 of a phone in their order; empty when it has none.
[[nodiscard]] std::string fixphone(std::string_view phone);

// --- writing with retry (experror) ----------------------------------------------------------

/// What a failed write of an export file ran into.
enum class ExportFailure {
    NotReady,        // no readable medium or the folder is not there (ENOENT, EIO, ENODEV...)
    DiskFull,        // ENOSPC, EDQUOT
    WriteProtected,  // EROFS, EACCES, EPERM
    InUse,           // the file is locked by another program (EBUSY, ETXTBSY, a held lock)
    Other,
};

/// The failure an errno value stands for.
[[nodiscard]] ExportFailure exportFailureOf(int errorNumber);

/// The drive the retry questions name: the drive letter in capitals of a path written
/// "X:..."; for a path of this machine, its folder.
[[nodiscard]] std::string exportDrive(std::string_view path);

/// The outcome flags the writers leave for the program `shipfles`: `lexport` false when the
/// carrier file was abandoned, `lexport2` false when the UPS CSV copy was not made.
struct ExportFlags {
    bool lexport = true;
    bool lexport2 = true;
};

/// What experror decided after a failed write.
enum class ExportRetry { Retry, Abandon };

/// `experror`: the question of a failed write (file at `path`; `csvCopy` true only while the
/// UPS CSV copy is written). Yes retries; No abandons. A file in use abandons without a
/// question. Abandoning the CSV copy clears `lexport2` only; any other write clears
/// `lexport`, and for a file in use `lexport2` as well. A failure of any other kind throws
/// std::runtime_error with `detail` for the global error handler.
[[nodiscard]] ExportRetry experror(core::Session& session, ExportFailure failure,
                                   std::string_view path, bool csvCopy, ExportFlags& flags,
                                   const std::string& detail);

/// Writes a whole file under a temporary name beside it and renames it into place, so a
/// peer never reads half a file and an earlier file stays until the new one is complete.
/// Returns 0, or the errno of the step that failed (nothing is then left behind). A file
/// another program holds a lock on counts as EBUSY.
[[nodiscard]] int writeExportFile(const std::filesystem::path& path, std::string_view bytes);

/// Runs `write` (0 or an errno) until it succeeds or experror abandons it. True when written.
[[nodiscard]] bool writeWithRetry(core::Session& session, std::string_view path, bool csvCopy,
                                  ExportFlags& flags, const std::function<int()>& write);

/// A file of the shipping screens as a path of this machine: a Windows path ("c:\x\y.txt")
/// joined with `/`, its folder mapped as core::localFolder maps stored folders.
[[nodiscard]] std::filesystem::path exportPath(core::Session& session, std::string_view path);

// --- the common order conditions --------------------------------------------------------------

/// A piece of a WHERE clause with its bound values.
struct OrderCondition {
    std::string sql;
    std::vector<platform::Value> params;
    void add(const std::string& text, std::initializer_list<platform::Value> values);
};

/// The range the common conditions take.
struct SelectionScope {
    /// "Export ALL orders not shipped": printed orders (`psprtdate` set), any order date.
    bool exportAll = true;
    /// Both included, used when `exportAll` is false.
    platform::Date startdate;
    platform::Date enddate;
};

/// The common conditions of the carrier files on `orders` (as `o` in the statement, `orders`
/// the open table): processed, not cancelled, not a refund, hold date passed (today passes
/// with `switches.act_hld_dt`), not shipped (no `shiptrack`, or pack and hold and not
/// completed), and the scope. Begins with " AND ".
[[nodiscard]] OrderCondition commonOrderConditions(core::Session& session,
                                                   const platform::Table& orders,
                                                   std::string_view o, const SelectionScope& scope);

// --- the ship-to step -------------------------------------------------------------------------

/// The customer fields a carrier row takes from its customer (the ordering or the ship-to one).
struct ShipToCustomer {
    int64_t custnum = 0;
    std::string firstname, lastname, company, addr, addr2, city, state, zipcode, country, phone,
        fax, email;
    bool business = false;
    bool ok2email = false;
};

/// Reads a customer by number through tag `custnum`; nullopt when there is none.
[[nodiscard]] std::optional<ShipToCustomer> findCustomer(core::Session& session, int64_t custnum);

/// The text of the warning for a missing ship-to customer: " Warning!  Ship To Customer not
/// found ! Custnum = " and the number right-aligned in ten characters.
[[nodiscard]] std::string shipToMissingText(int64_t shiptocust);

/// The ship-to step for one row: the ship-to customer when `shiptocust` is above 0 and found;
/// `billTo` when it is 0; when it is not found, the warning is shown, `missing` set and
/// `billTo` given back.
[[nodiscard]] ShipToCustomer shipToAddress(core::Session& session, int64_t shiptocust,
                                           const ShipToCustomer& billTo, bool& missing);

// --- the selection ----------------------------------------------------------------------------

/// One order a carrier file takes, as the selection read it: the order's fields, its ordering
/// customer and (where the carrier joins it) its ship method.
struct SelectedOrder {
    int64_t ordernum = 0;
    int64_t custnum = 0;
    int64_t shiptocust = 0;
    int64_t shipvia = 0;
    bool overnight = false;
    platform::Date holduntil;
    std::string holdreason;
    ShipToCustomer billTo;
    std::string hcarrier, hcode, ship_code;
};

/// The orders of a carrier choice: one query over `orders` joined with the ordering customer
/// (and the ship method, but for PowerShip), by the common conditions and the carrier's own,
/// in record order. Shows a wait notice while it runs.
[[nodiscard]] std::vector<SelectedOrder> selectCarrierOrders(core::Session& session,
                                                             CarrierChoice choice,
                                                             const SelectionScope& scope);

/// The carrier word test: "FEDEX" compared in capitals and "UPS" as stored, each over the
/// letters of the word only (a longer word that begins with them matches).
[[nodiscard]] bool carrierWordMatches(CarrierChoice choice, std::string_view hcarrier);

/// The count text of the FedEx writers: right-aligned in six characters with a comma between
/// thousands ("     5", " 1,234").
[[nodiscard]] std::string fedexCount(int64_t count);

/// Text cut to `width` characters, or padded with blanks to it.
[[nodiscard]] std::string padded(std::string_view text, size_t width);
/// Text cut to at most `width` characters.
[[nodiscard]] std::string cut(std::string_view text, size_t width);

/// The width of a field as the registry declares it; `fallback` when the table or the field
/// is not declared.
[[nodiscard]] size_t declaredWidth(core::Session& session, std::string_view table,
                                   std::string_view field, size_t fallback);

// --- the screen and the program -----------------------------------------------------------------

/// The screen state the writers read.
struct ShipFilesState {
    std::string shipcomp = std::string(kAllCarriersCaption);
    std::string expfilename;
    std::string expcsvfile;
    bool chkcsvfile = true;
    bool exportall = true;
    bool maketxtfile = false;
    platform::Date startdate;
    platform::Date enddate;
    std::string daterange = "Month To Date";

    [[nodiscard]] SelectionScope scope() const { return {exportall, startdate, enddate}; }
};

/// What a writer leaves for the program `shipfles`.
struct WriterResult {
    std::string totalrecs = "0";
    ExportFlags flags;
    /// The order numbers of `shiptemp`, in its order: the orders the ship dates go on.
    std::vector<int64_t> ordernums;
};

/// The rows of `shiptemp`, built afresh by each run and left in the session's work area
/// `shiptemp`: each writer sets the columns of its carrier.
void fillShiptemp(core::Session& session,
                  const std::vector<std::vector<std::pair<std::string, platform::Value>>>& rows);

/// The fields of a `shiptemp` row the PowerShip and UPS WorldShip writers share: the order's
/// own and its addressee after the ship-to step (the ship-to customer's when found, the
/// values as stored), stamped with the day of the run.
struct ShiptempOrder {
    int64_t ordernum = 0;
    int64_t custnum = 0;
    int64_t shiptocust = 0;
    bool overnight = false;
    platform::Date holduntil;
    std::string holdreason;
    platform::Date expdate;
    ShipToCustomer address;
};

/// The shared fields of one selected order, its ship-to step run (the warning shown for a
/// missing ship-to customer); `expdate` is `today`.
[[nodiscard]] ShiptempOrder shiptempOrder(core::Session& session, const SelectedOrder& order,
                                          platform::Date today);

/// The `shiptemp` columns of the shared fields.
[[nodiscard]] std::vector<std::pair<std::string, platform::Value>> shiptempOrderColumns(
    const ShiptempOrder& row);

/// The folder of a `cfg` setting, joined to its file with `/` when it does not end in a
/// separator.
[[nodiscard]] std::string cfgFolder(core::Session& session, std::string_view field);

/// The carrier path of a choice (step 2) from `cfg`: ".TXT" added to the FedEx Ground file when
/// the path holds no full stop, `TRANS.IN` for PowerShip, the UPS file as stored.
[[nodiscard]] std::string carrierFilePath(core::Session& session, CarrierChoice choice);
/// The UPS CSV path from `cfg`, ".CSV" added when the path holds no full stop.
[[nodiscard]] std::string upsCsvPath(core::Session& session);

/// The session's work folder (`tempdir`) as a path of this machine.
[[nodiscard]] std::filesystem::path workFolder(core::Session& session);

/// The message of the program `shipfles` after its writer.
[[nodiscard]] std::string shipfilesResultText(CarrierChoice choice, bool chkcsvfile,
                                              const WriterResult& result);

/// Sets `orders.ship_date` to today on every order named, in one transaction; an order not
/// found shows " Error 324 - Order not found! " once the transaction committed. Returns the
/// number of orders stamped.
int64_t stampShipDates(core::Session& session, const std::vector<int64_t>& ordernums);

/// The program `shipfles`: the carrier's writer, the result message and the ship dates (not
/// when the export was abandoned). Returns 0.
int shipfilesProgram(core::Session& session, const ShipFilesState& state);

/// `chkpath`: whether the carrier file (and the CSV copy when asked for) can be created. Probes
/// each folder with a file of its own, so a carrier file already there stays. Shows why not
/// and returns false.
[[nodiscard]] bool chkpath(core::Session& session, const ShipFilesState& state);

inline constexpr std::string_view kShipFilesHeading = "Create Shipping Files";
inline constexpr std::string_view kShipCompanyLabel = "  Shipping company to export for: ";
inline constexpr std::string_view kExportFileLabel = "  File name (and directory) to export to: ";
inline constexpr std::string_view kDateRangeLabel = "  Date Range of Orders: ";
inline constexpr std::string_view kTestFileStatus =
    "Creates a file used in testing the import feature.";
inline constexpr std::string_view kExportStatus = "Export names.";
inline constexpr std::string_view kCloseStatus = "Close screen.";
inline constexpr std::string_view kOrderNotFoundText = " Error 324 - Order not found! ";

/// The screen "Create Shipping Files" (launcher `shipfles`).
class ShipFilesScreen : public platform::ScreenModel {
public:
    explicit ShipFilesScreen(core::Session& session);
    static constexpr std::string_view kFormName = "shipfles";
    std::string_view formName() const override { return kFormName; }

    const ShipFilesState& state() const { return m_state; }
    CarrierChoice choice() const;

    /// Enabling rules.
    bool createCsvEnabled() const;
    bool saveCsvEnabled() const;
    bool dateControlsEnabled() const { return !m_state.exportall; }

    /// The carrier choice by caption: the paths are built again (step 2).
    void chooseCarrier(CarrierChoice choice);
    /// "Save DBF Export As:" and "Save CSV Export As:".
    void saveDbfAs();
    void saveCsvAs();
    void setCreateCsv(bool on);
    void setExportAll(bool on);
    void setMakeTestFile(bool on) { m_state.maketxtfile = on; }
    /// The names of the date-range list, and a choice from it.
    static std::vector<std::string> dateRangeNames();
    void chooseDateRange(std::string_view name);
    void setStartDate(platform::Date date);
    void setEndDate(platform::Date date);
    /// A date typed in its box (MM/DD/YYYY); false, nothing changed, when it is no date.
    [[nodiscard]] bool typeStartDate(std::string_view text);
    [[nodiscard]] bool typeEndDate(std::string_view text);
    void pickStartDate();
    void pickEndDate();
    /// The Export button: the folder check, the question and the program.
    void exportNames();
    void exitScreen() { close(); }

private:
    void rebuildPaths();

    core::Session& m_session;
    ShipFilesState m_state;
    bool m_saveCsvEnabled = false;
};

/// Registers the module `shipfles` (the screen).
void registerCarrierFileModules(core::Modules& modules);

}  // namespace quorvane::shipping
