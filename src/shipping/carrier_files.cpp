#include "shipping/carrier_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "config/settings.h"
#include "core/folders.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::shipping {

using platform::Date;
using platform::Value;

// --- the carrier choices --------------------------------------------------------------------

std::string_view carrierCaption(CarrierChoice choice) {
    switch (choice) {
        case CarrierChoice::FedExGround:
            return kFedExGroundCaption;
        case CarrierChoice::UpsWorldShip:
            return kUpsWorldShipCaption;
        case CarrierChoice::FedExPowerShip:
            return kFedExPowerShipCaption;
        case CarrierChoice::All:
            return kAllCarriersCaption;
    }
    return kAllCarriersCaption;
}

std::optional<CarrierChoice> carrierFromCaption(std::string_view caption) {
    for (CarrierChoice choice : {CarrierChoice::FedExGround, CarrierChoice::UpsWorldShip,
                                 CarrierChoice::FedExPowerShip, CarrierChoice::All}) {
        if (carrierCaption(choice) == caption) {
            return choice;
        }
    }
    return std::nullopt;
}

// --- phones ---------------------------------------------------------------------------------

std::string fixphone(std::string_view phone) {
    std::string digits;
    for (char c : phone) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    return digits;
}

// --- writing with retry ---------------------------------------------------------------------

ExportFailure exportFailureOf(int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
        case ENOTDIR:
        case EIO:
        case ENODEV:
        case ENXIO:
        case ENOMEDIUM:
            return ExportFailure::NotReady;
        case ENOSPC:
        case EDQUOT:
            return ExportFailure::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM:
            return ExportFailure::WriteProtected;
        case EBUSY:
        case ETXTBSY:
        case EAGAIN:
            return ExportFailure::InUse;
        default:
            return ExportFailure::Other;
    }
}

std::string exportDrive(std::string_view path) {
    const std::string text = platform::alltrim(path);
    if (text.size() >= 2 && text[1] == ':' &&
        ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'))) {
        return platform::upper(text.substr(0, 1));
    }
    const std::string folder = std::filesystem::path(text).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

ExportRetry experror(core::Session& session, ExportFailure failure, std::string_view path,
                     bool csvCopy, ExportFlags& flags, const std::string& detail) {
    const std::string drive = exportDrive(path);
    std::string question;
    switch (failure) {
        case ExportFailure::NotReady:
            question =
                "Please check to make sure a diskette is in drive " + drive + "\r\rRetry Export?";
            break;
        case ExportFailure::DiskFull:
            question =
                "The disk in drive " + drive + " is full.\rPlease use another.\rRetry Export?";
            break;
        case ExportFailure::WriteProtected:
            question = "Please make sure the disk in drive " + drive +
                       " is not write protected.\rRetry Export?";
            break;
        case ExportFailure::InUse:
            break;
        case ExportFailure::Other:
            throw std::runtime_error(detail);
    }
    if (failure != ExportFailure::InUse && session.ui().yesno(question)) {
        return ExportRetry::Retry;
    }
    if (csvCopy) {
        flags.lexport2 = false;
    } else {
        flags.lexport = false;
        if (failure == ExportFailure::InUse) {
            flags.lexport2 = false;
        }
    }
    return ExportRetry::Abandon;
}

namespace {

/// True when another open file description holds a lock on the file at `path`.
bool lockedByAnother(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

}  // namespace

int writeExportFile(const std::filesystem::path& path, std::string_view bytes) {
    if (lockedByAnother(path)) {
        return EBUSY;
    }
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const auto failWith = [&](int code) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return code;
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failWith(errno);
        }
        done += static_cast<size_t>(n);
    }
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) {
        return failWith(errno);
    }
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(pattern.c_str());
        return code;
    }
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(pattern.c_str());
        return code;
    }
    return 0;
}

bool writeWithRetry(core::Session& session, std::string_view path, bool csvCopy, ExportFlags& flags,
                    const std::function<int()>& write) {
    for (;;) {
        const int code = write();
        if (code == 0) {
            return true;
        }
        const std::string detail =
            fmt::format("Cannot write {}: {}", std::string(path), std::strerror(code));
        if (experror(session, exportFailureOf(code), path, csvCopy, flags, detail) ==
            ExportRetry::Abandon) {
            return false;
        }
    }
}

std::filesystem::path exportPath(core::Session& session, std::string_view path) {
    const std::string text = platform::alltrim(path);
    const size_t cut = text.find_last_of("\\/");
    if (cut == std::string::npos) {
        return text;
    }
    const std::string folder = core::localFolder(session, text.substr(0, cut + 1));
    return core::joinFolder(folder, text.substr(cut + 1));
}

// --- the common order conditions --------------------------------------------------------------

void OrderCondition::add(const std::string& text, std::initializer_list<platform::Value> values) {
    sql += text;
    params.insert(params.end(), values.begin(), values.end());
}

OrderCondition commonOrderConditions(core::Session& session, const platform::Table& orders,
                                     std::string_view o, const SelectionScope& scope) {
    const auto col = [&](std::string_view field) { return core::columnOf(orders, o, field); };
    const Date today = session.clock().today();
    const bool holdTodayPasses = config::rowLogical(session, "switches", "act_hld_dt");
    OrderCondition condition;
    condition.add(" AND " + col("processed") + " = ? AND " + col("odr_status") + " <> ? AND " +
                      col("odr_type") + " <> ?",
                  {Value(true), Value("D"), Value("R")});
    // The empty hold date is stored below every date, so it always passes.
    condition.add(" AND " + col("holduntil") + (holdTodayPasses ? " <= ?" : " < ?"),
                  {Value(today)});
    condition.add(" AND (" + col("shiptrack") + " = ? OR (" + col("shphold") + " = ? AND " +
                      col("completed") + " = ?))",
                  {Value(std::string()), Value(true), Value(false)});
    if (scope.exportAll) {
        condition.add(" AND " + col("psprtdate") + " <> ?", {Value(Date())});
    } else {
        condition.add(" AND " + col("odr_date") + " >= ? AND " + col("odr_date") + " <= ?",
                      {Value(scope.startdate), Value(scope.enddate)});
    }
    return condition;
}

// --- the ship-to step -------------------------------------------------------------------------

std::optional<ShipToCustomer> findCustomer(core::Session& session, int64_t custnum) {
    core::ApartTable cust = core::dataSetApart(session, "cust", "_shipto", "custnum");
    if (!cust || !cust->seek(Value(custnum), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    const auto text = [&](std::string_view field) {
        return cust->schema().field(field) == nullptr ? std::string()
                                                      : platform::textOf(cust->get(field));
    };
    const auto flag = [&](std::string_view field) {
        return cust->schema().field(field) != nullptr && platform::logicalOf(cust->get(field));
    };
    ShipToCustomer found;
    found.custnum = custnum;
    found.firstname = text("firstname");
    found.lastname = text("lastname");
    found.company = text("company");
    found.addr = text("addr");
    found.addr2 = text("addr2");
    found.city = text("city");
    found.state = text("state");
    found.zipcode = text("zipcode");
    found.country = text("country");
    found.phone = text("phone");
    found.fax = text("fax");
    found.email = text("email");
    found.business = flag("business");
    found.ok2email = flag("ok2email");
    return found;
}

std::string shipToMissingText(int64_t shiptocust) {
    return fmt::format(" Warning!  Ship To Customer not found ! Custnum = {:>10}", shiptocust);
}

ShipToCustomer shipToAddress(core::Session& session, int64_t shiptocust,
                             const ShipToCustomer& billTo, bool& missing) {
    missing = false;
    if (shiptocust <= 0) {
        return billTo;
    }
    if (std::optional<ShipToCustomer> shipTo = findCustomer(session, shiptocust)) {
        return *shipTo;
    }
    missing = true;
    session.ui().message(shipToMissingText(shiptocust));
    return billTo;
}

}  // namespace quorvane::shipping
