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

}  // namespace quorvane::shipping
