/*
 * Exports orders to the files that carrier shipping programs read, then stamps the exported orders
 * with today's date. The screen keeps the user's choices in one state object; exporting checks the
 * target folders, asks for confirmation and runs the writer for the chosen carrier. A writer
 * reports through a shared result: its flags tell whether the main file and the CSV copy survived,
 * and its order numbers drive the stamping. The selection, address, text and retry helpers here
 * are building blocks for such writers. Stamping comes last and is skipped when the main file was
 * aborted, so the orders of an aborted export keep their ship date.
 */
#include "shipping/carrier_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "config/settings.h"
#include "core/folders.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/work_table.h"
#include "core/date_pickers.h"
#include "shipping/fedex_ground.h"
#include "shipping/powership.h"
#include "shipping/ups_worldship.h"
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
    // Reached only by a value outside the enumeration, since each named choice returns above.
    return kAllCarriersCaption;
}

std::optional<CarrierChoice> carrierFromCaption(std::string_view caption) {
    // Builds on carrierCaption(), so the two directions cannot drift apart. The match is exact,
    // including letter case, and a new choice has to be added to this list to be recognised.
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
    // Digits of an extension are kept too: "555-0100 x12" becomes "555010012". A text without
    // digits gives an empty string.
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
    // The group chosen here decides what experror() does: three groups ask the user to retry,
    // InUse abandons without asking, and Other ends in an exception.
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
        // EBUSY is also the code writeExportFile() returns when it finds the target locked, so a
        // locked file lands in this group.
        case EBUSY:
        case ETXTBSY:
        case EAGAIN:
            return ExportFailure::InUse;
        default:
            return ExportFailure::Other;
    }
}

// Gives the place to name in a message: "a:\OUT.TXT" yields "A", "/srv/out/F.TXT" yields
// "/srv/out", and a bare "F.TXT" yields ".".
std::string exportDrive(std::string_view path) {
    const std::string text = platform::alltrim(path);
    if (text.size() >= 2 && text[1] == ':' &&
        ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'))) {
        return platform::upper(text.substr(0, 1));
    }
    const std::string folder = std::filesystem::path(text).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// Turns a failed write into a decision. Retry leaves the flags alone; Abandon clears the flag of
// the file that was given up, which the result message and the date stamping read later.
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
            // No question fits an unclassified error, so it leaves through writeWithRetry() as an
            // exception, and the flags stay as they were.
            throw std::runtime_error(detail);
    }
    // InUse left `question` empty, so it has to be tested first; otherwise the user would be asked
    // a blank question.
    if (failure != ExportFailure::InUse && session.ui().yesno(question)) {
        return ExportRetry::Retry;
    }
    // Giving up the CSV copy leaves `lexport` set: the main file still counts as created and its
    // orders are still stamped.
    if (csvCopy) {
        flags.lexport2 = false;
    } else {
        flags.lexport = false;
        // A main file in use takes the CSV copy down with it. After the other failures `lexport2`
        // keeps its value, and shipfilesResultText() looks at `lexport` first.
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
    // A file that does not exist yet cannot be locked. Other reasons for a failed open are not
    // reported here either; the write that follows returns its own error.
    if (fd < 0) {
        return false;
    }
    // The zeroed fields matter: start 0 with length 0 covers the whole file, and open file
    // description locks require a process ID of 0.
    struct flock probe {};
    // Asking for a write lock finds shared locks as well as exclusive ones, since both conflict
    // with it.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // The call places no lock. It sets the type to F_UNLCK when the lock could be had and
    // otherwise overwrites the structure with the conflicting lock. A failed call counts as not
    // locked.
    const bool locked = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

}  // namespace

// Writes to a temporary file and renames it over the target, so a reader sees either the old file
// or the complete new one. Returns 0 or an errno value for exportFailureOf(); on the handled
// failures the temporary file is removed and the old target stays.
int writeExportFile(const std::filesystem::path& path, std::string_view bytes) {
    if (lockedByAnother(path)) {
        return EBUSY;
    }
    // The temporary file must be in the target's own folder, because a rename cannot cross file
    // systems. A bare file name has no parent path, so "." stands in.
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    // mkostemp() replaces the six X characters in place, so the string must be writable, and
    // afterwards it holds the real name. For "out/F.TXT" the pattern is "out/.F.TXT.XXXXXX".
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // The code is passed as an argument so that errno is read before close() and unlink() can
    // change it.
    const auto failWith = [&](int code) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return code;
    };
    size_t done = 0;
    // One call may take fewer bytes than offered, so the loop continues from `done`. With no bytes
    // to write it is skipped and an empty file results.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal that interrupts the call before anything is written is no failure; the same
            // part is offered again.
            if (errno == EINTR) {
                continue;
            }
            return failWith(errno);
        }
        done += static_cast<size_t>(n);
    }
    // mkostemp() creates the file readable by its owner alone, so the mode is widened for other
    // accounts to read it. Syncing before the rename keeps the target's name from pointing at data
    // that has not reached the disk.
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) {
        return failWith(errno);
    }
    // failWith() is not used here because it would close the descriptor a second time; Linux
    // releases it even when close() reports an error.
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(pattern.c_str());
        return code;
    }
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        // Saved first, because unlink() may overwrite errno.
        const int code = errno;
        ::unlink(pattern.c_str());
        return code;
    }
    return 0;
}

// Repeats `write` until it returns 0 or the user gives up. `write` is called afresh on each round,
// so it must be able to start over from the beginning.
bool writeWithRetry(core::Session& session, std::string_view path, bool csvCopy, ExportFlags& flags,
                    const std::function<int()>& write) {
    for (;;) {
        const int code = write();
        if (code == 0) {
            return true;
        }
        // This text is used only for an unclassified error, where it becomes the message of the
        // exception.
        const std::string detail =
            fmt::format("Cannot write {}: {}", std::string(path), std::strerror(code));
        if (experror(session, exportFailureOf(code), path, csvCopy, flags, detail) ==
            ExportRetry::Abandon) {
            return false;
        }
    }
}

// Maps just the folder part to a local folder and keeps the file name as it is. "C:\SHIP\F.TXT" is
// split into "C:\SHIP\" and "F.TXT"; both kinds of slash count as separators.
std::filesystem::path exportPath(core::Session& session, std::string_view path) {
    const std::string text = platform::alltrim(path);
    const size_t cut = text.find_last_of("\\/");
    if (cut == std::string::npos) {
        // Without a folder there is nothing to map, so the name stays relative to the working
        // directory.
        return text;
    }
    const std::string folder = core::localFolder(session, text.substr(0, cut + 1));
    return core::joinFolder(folder, text.substr(cut + 1));
}

// --- the common order conditions --------------------------------------------------------------

void OrderCondition::add(const std::string& text, std::initializer_list<platform::Value> values) {
    // Values are bound by position, so the text must hold one question mark per value, in the same
    // order.
    sql += text;
    params.insert(params.end(), values.begin(), values.end());
}

// Builds the conditions shared by the carriers' selections. The text begins with " AND ", so the
// caller must already have a WHERE clause, and `o` must be the alias its query gives the orders
// table.
OrderCondition commonOrderConditions(core::Session& session, const platform::Table& orders,
                                     std::string_view o, const SelectionScope& scope) {
    const auto col = [&](std::string_view field) { return core::columnOf(orders, o, field); };
    const Date today = session.clock().today();
    // This switch decides about the boundary day alone: an order held until today is exported
    // today when it is on and tomorrow when it is off.
    const bool holdTodayPasses = config::rowLogical(session, "switches", "act_hld_dt");
    OrderCondition condition;
    condition.add(" AND " + col("processed") + " = ? AND " + col("odr_status") + " <> ? AND " +
                      col("odr_type") + " <> ?",
                  {Value(true), Value("D"), Value("R")});
    // The empty hold date is stored below every date, so it always passes.
    condition.add(" AND " + col("holduntil") + (holdTodayPasses ? " <= ?" : " < ?"),
                  {Value(today)});
    // An order with an empty `shiptrack` passes. One that has a value there passes just when
    // `shphold` is set and `completed` is not.
    condition.add(" AND (" + col("shiptrack") + " = ? OR (" + col("shphold") + " = ? AND " +
                      col("completed") + " = ?))",
                  {Value(std::string()), Value(true), Value(false)});
    // The two modes exclude each other: exporting all ignores the date range and asks for a filled
    // `psprtdate`, while the other mode takes order dates from the first to the last day, both
    // included.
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
    // A table that cannot be opened and a number that is not found give the same empty result, so
    // the caller cannot tell them apart.
    if (!cust || !cust->seek(Value(custnum), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    // A column missing from the table's schema reads as empty text, or as false in the flag reader
    // below, so a table without it still gives an address.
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

// The number is right-aligned in ten places, so 1234 is preceded by six padding spaces.
std::string shipToMissingText(int64_t shiptocust) {
    return fmt::format(" Warning!  Ship To Customer not found ! Custnum = {:>10}", shiptocust);
}

// Picks the delivery address. A number of 0 or less means the billing customer, without a lookup;
// a number that is not found also falls back to it, but sets `missing` and tells the user, so the
// order is still exported.
ShipToCustomer shipToAddress(core::Session& session, int64_t shiptocust,
                             const ShipToCustomer& billTo, bool& missing) {
    // Set at once, so a value left from an earlier order cannot survive the early returns.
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

// --- text helpers -----------------------------------------------------------------------------

namespace {

/// Bytes of the first `width` characters of UTF-8 text.
size_t prefixBytes(std::string_view text, size_t width) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // In UTF-8 the bytes after the first one of a character have the form 10xxxxxx and are not
        // counted. For "Zoë1" and width 3 the result is 4, as "ë" takes two bytes; the cut falls
        // at the start of a character, not inside one.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == width) {
                return i;
            }
            ++chars;
        }
    }
    return text.size();
}

// Counts by the same rule as prefixBytes(), which padded() relies on.
size_t characters(std::string_view text) {
    size_t chars = 0;
    for (char c : text) {
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return chars;
}

}  // namespace

std::string cut(std::string_view text, size_t width) {
    return std::string(text.substr(0, prefixBytes(text, width)));
}

std::string padded(std::string_view text, size_t width) {
    std::string out = cut(text, width);
    // cut() leaves at most `width` characters, so this unsigned subtraction cannot wrap around.
    // Counting characters instead of bytes keeps columns aligned when the text has accented
    // letters.
    out.append(width - characters(out), ' ');
    return out;
}

// An unknown table, an unknown field and an exception from the registry lead to the same result,
// the caller's `fallback`, so a missing declaration does not stop an export.
size_t declaredWidth(core::Session& session, std::string_view table, std::string_view field,
                     size_t fallback) {
    try {
        const auto layout = session.store().registry().layout(std::string(table));
        if (const platform::FieldDef* def = layout ? layout->field(field) : nullptr) {
            return static_cast<size_t>(def->width);
        }
    } catch (const std::exception&) {
        // Not declared: the caller's width.
    }
    return fallback;
}

// Formats with thousands separators, right-aligned to at least six places: 42 gives four spaces
// and "42", 1234 gives " 1,234", and 1234567 gives "1,234,567", which is longer and is not cut.
std::string fedexCount(int64_t count) {
    std::string digits = std::to_string(count < 0 ? -count : count);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the number of digits left is a multiple of three: in
        // "1234" that is at index 1, with three left. The test on `i` prevents a leading comma in
        // "123".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    // The sign is added after grouping so that it is not counted as a digit: -123456 becomes
    // "-123,456".
    if (count < 0) {
        grouped.insert(grouped.begin(), '-');
    }
    return grouped.size() >= 6 ? grouped : std::string(6 - grouped.size(), ' ') + grouped;
}

// --- the selection ----------------------------------------------------------------------------

bool carrierWordMatches(CarrierChoice choice, std::string_view hcarrier) {
    // The FedEx test ignores letter case and accepts any word beginning with "FEDEX"; the UPS test
    // is exact, so "ups" does not match.
    switch (choice) {
        case CarrierChoice::FedExGround:
            return platform::upper(hcarrier).rfind("FEDEX", 0) == 0;
        case CarrierChoice::UpsWorldShip:
            return hcarrier.substr(0, 3) == "UPS";
        case CarrierChoice::All:
        case CarrierChoice::FedExPowerShip:
            return true;
    }
    return false;
}

// Selects the orders for a carrier, in table order, with their billing address and, except for
// PowerShip, their shipping method. SQL does the joins and the order conditions; the carrier word
// is tested afterwards, row by row.
std::vector<SelectedOrder> selectCarrierOrders(core::Session& session, CarrierChoice choice,
                                               const SelectionScope& scope) {
    platform::WaitNotice wait(session.ui(), "Selecting orders...");
    platform::Table& orders = core::storedTable(session, "orders");
    platform::Table& cust = core::storedTable(session, "cust");
    // PowerShip orders are found by their `shipvia` number alone, so the method table is not
    // joined and the three method fields of the result are not filled.
    const bool joinsMethod = choice != CarrierChoice::FedExPowerShip;
    const auto o = [&](std::string_view f) { return core::columnOf(orders, "o", f); };
    const auto c = [&](std::string_view f) { return core::columnOf(cust, "c", f); };
    // The reading loop below takes these columns by position: twelve texts, then two flags. A
    // change to this list needs the same change there.
    const std::vector<std::string> custFields = {
        "firstname", "lastname", "company", "addr", "addr2", "city",     "state",
        "zipcode",   "country",  "phone",   "fax",  "email", "business", "ok2email"};
    std::string sql = "SELECT " + o("ordernum") + ", " + o("custnum") + ", " + o("shiptocust") +
                      ", " + o("shipvia") + ", " + o("overnight") + ", " + o("holduntil") + ", " +
                      o("holdreason");
    for (const std::string& field : custFields) {
        sql += ", " + c(field);
    }
    platform::Table* shipmeth = nullptr;
    if (joinsMethod) {
        shipmeth = &core::storedTable(session, "shipmeth");
        const auto s = [&](std::string_view f) { return core::columnOf(*shipmeth, "s", f); };
        sql += ", " + s("hcarrier") + ", " + s("hcode") + ", " + s("ship_code");
    }
    // One customer (and one method) per order: the first row of its number.
    sql += " FROM " + core::sqlSource(orders) + " o JOIN " + core::sqlSource(cust) + " c ON " +
           c("custnum") + " = " + o("custnum") + " AND NOT EXISTS (SELECT 1 FROM " +
           core::sqlSource(cust) + " c2 WHERE " + core::columnOf(cust, "c2", "custnum") + " = " +
           c("custnum") + " AND c2._recno < c._recno)";
    // This is an inner join, so an order whose `shipvia` has no row in the method table is left
    // out. The NOT EXISTS part keeps a duplicate method number from returning the order twice.
    if (joinsMethod) {
        const auto s = [&](std::string_view f) { return core::columnOf(*shipmeth, "s", f); };
        sql += " JOIN " + core::sqlSource(*shipmeth) + " s ON " + s("smnum") + " = " +
               o("shipvia") + " AND NOT EXISTS (SELECT 1 FROM " + core::sqlSource(*shipmeth) +
               " s2 WHERE " + core::columnOf(*shipmeth, "s2", "smnum") + " = " + s("smnum") +
               " AND s2._recno < s._recno)";
    }
    // The condition 1 = 1 is always true and lets each later piece start with AND, including when
    // a carrier adds none of its own.
    OrderCondition where;
    where.sql = " WHERE 1 = 1";
    switch (choice) {
        case CarrierChoice::FedExGround:
        case CarrierChoice::All:
            where.add(" AND " + o("completed") + " = ? AND " + o("historical") + " = ?",
                      {Value(false), Value(false)});
            if (choice == CarrierChoice::All) {
                where.add(" AND " + o("shipvia") + " > ?", {Value(int64_t{0})});
            }
            break;
        case CarrierChoice::FedExPowerShip:
            where.add(" AND " + o("shipvia") + " = ?", {Value(int64_t{4})});
            break;
        // No condition of its own: UPS orders are recognised by the carrier word while the rows
        // are read.
        case CarrierChoice::UpsWorldShip:
            break;
    }
    // The shared conditions go after the carrier's own in both the text and the values, which
    // keeps question marks and values in step.
    const OrderCondition common = commonOrderConditions(session, orders, "o", scope);
    where.sql += common.sql;
    where.params.insert(where.params.end(), common.params.begin(), common.params.end());
    sql += where.sql + " ORDER BY o._recno";

    auto statement = orders.database().connection().prepare(sql);
    statement->bindAll(where.params);
    std::vector<SelectedOrder> selected;
    while (statement->step()) {
        SelectedOrder row;
        // Each reader takes the next column and moves on, so the calls below must follow the order
        // of the SELECT list exactly; one call too many or too few shifts all later fields.
        int column = 0;
        // A text column read as the engine gives it, with no value made on the way.
        const auto text = [&] { return platform::rtrim(statement->columnText(column++)); };
        const auto number = [&] { return statement->columnInt(column++); };
        const auto flag = [&] {
            return platform::logicalOf(statement->column(column++, platform::ValueKind::Logical));
        };
        row.ordernum = number();
        row.custnum = number();
        row.shiptocust = number();
        row.shipvia = number();
        row.overnight = flag();
        const Value hold = statement->column(column++, platform::ValueKind::Date);
        // A column without a date becomes the empty date, the same value as for an order that has
        // no hold.
        row.holduntil = hold.isDate() ? hold.date() : Date();
        row.holdreason = text();
        ShipToCustomer& b = row.billTo;
        b.custnum = row.custnum;
        for (std::string* field :
             {&b.firstname, &b.lastname, &b.company, &b.addr, &b.addr2, &b.city, &b.state,
              &b.zipcode, &b.country, &b.phone, &b.fax, &b.email}) {
            *field = text();
        }
        b.business = flag();
        b.ok2email = flag();
        if (joinsMethod) {
            row.hcarrier = text();
            row.hcode = text();
            row.ship_code = text();
            // Rows of other carriers are dropped here, after their columns were read; the next
            // step() starts again at column 0.
            if (!carrierWordMatches(choice, row.hcarrier)) {
                continue;
            }
        }
        selected.push_back(std::move(row));
    }
    return selected;
}

// --- shiptemp ---------------------------------------------------------------------------------

ShiptempOrder shiptempOrder(core::Session& session, const SelectedOrder& order,
                            platform::Date today) {
    ShiptempOrder row;
    row.ordernum = order.ordernum;
    // This stays the customer who placed the order, even when the address below belongs to the
    // ship-to customer.
    row.custnum = order.custnum;
    row.shiptocust = order.shiptocust;
    row.overnight = order.overnight;
    row.holduntil = order.holduntil;
    row.holdreason = order.holdreason;
    row.expdate = today;
    // Required by the call but not used afterwards: the user has been told, and the row carries
    // the billing address.
    bool missing = false;
    row.address = shipToAddress(session, order.shiptocust, order.billTo, missing);
    return row;
}

// Pairs the row with the column names of `shiptemp`. The address goes into the "sh" columns; the
// email address and the two customer flags are not passed on.
std::vector<std::pair<std::string, Value>> shiptempOrderColumns(const ShiptempOrder& row) {
    const ShipToCustomer& a = row.address;
    return {
        {"custnum", Value(row.custnum)},
        {"shlastname", Value(a.lastname)},
        {"shfirstnam", Value(a.firstname)},
        {"shcompany", Value(a.company)},
        {"shaddr", Value(a.addr)},
        {"shaddr2", Value(a.addr2)},
        {"shcity", Value(a.city)},
        {"shstate", Value(a.state)},
        {"shzipcode", Value(a.zipcode)},
        {"shcountry", Value(a.country)},
        {"shphone", Value(a.phone)},
        {"shfax", Value(a.fax)},
        {"ordernum", Value(row.ordernum)},
        {"holduntil", Value(row.holduntil)},
        {"holdreason", Value(row.holdreason)},
        {"overnight", Value(row.overnight)},
        {"shiptocust", Value(row.shiptocust)},
        {"expdate", Value(row.expdate)},
    };
}

// Replaces the session's `shiptemp` area with a new work table holding these rows. With no rows
// the table still exists, empty, so code that opens it next finds an area.
void fillShiptemp(core::Session& session,
                  const std::vector<std::vector<std::pair<std::string, Value>>>& rows) {
    // The area of an earlier run is closed first, so its rows do not mix with the new ones.
    session.closeArea("shiptemp");
    platform::Store& store = session.store();
    platform::Table& shiptemp = session.addArea(
        platform::WorkTable::create(store.work(), store.registry().layout("shiptemp"), "shiptemp"));
    // Every row of a run names the same columns in the same order: their places are looked
    // up once.
    std::vector<int> places;
    std::vector<platform::Record> records;
    records.reserve(rows.size());
    const platform::Record blank(shiptemp.schema());
    for (const auto& row : rows) {
        // The places are looked up again only when the number of columns changes. Rows with
        // equally many columns but other names or another order would therefore land in the wrong
        // fields.
        if (places.size() != row.size()) {
            places.clear();
            for (const auto& column : row) {
                places.push_back(shiptemp.schema().fieldIndex(column.first));
            }
        }
        // Starting from a blank record gives the columns a row does not name their blank value.
        platform::Record record = blank;
        for (size_t i = 0; i < row.size(); ++i) {
            // A column that the layout does not have is skipped instead of failing the run.
            if (places[i] >= 0) {
                record.setAt(places[i], row[i].second);
            }
        }
        records.push_back(std::move(record));
    }
    if (!records.empty()) {
        shiptemp.appendAll(records);
    }
    // Puts the pointer on the first row, so a reader does not start where the appending ended.
    shiptemp.goTop();
}

// --- paths --------------------------------------------------------------------------------------

std::string cfgFolder(core::Session& session, std::string_view field) {
    std::string folder = platform::alltrim(config::rowText(session, "cfg", field));
    // Either kind of slash is accepted as an ending, so "C:\SHIP" becomes "C:\SHIP/" while
    // "C:\SHIP\" stays. exportPath() later splits at both kinds.
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) {
        folder += '/';
    }
    return folder;
}

namespace {

std::string withExtensionUnlessDotted(std::string path, std::string_view extension) {
    // "/ship/GND" becomes "/ship/GND.TXT" with the extension ".TXT", while "/ship/GND.DAT" keeps
    // its own.
    if (path.find('.') == std::string::npos) {
        path += extension;
    }
    return path;
}

}  // namespace

std::string carrierFilePath(core::Session& session, CarrierChoice choice) {
    const std::string folder = cfgFolder(session, "shipfiledr");
    // FedEx Ground and the choice of all carriers share one configured file and a default
    // extension; PowerShip has a fixed name, and the UPS name is used just as configured.
    switch (choice) {
        case CarrierChoice::FedExGround:
        case CarrierChoice::All:
            return withExtensionUnlessDotted(
                folder + platform::alltrim(config::rowText(session, "cfg", "fdxgndfile")), ".TXT");
        case CarrierChoice::FedExPowerShip:
            return folder + "TRANS.IN";
        case CarrierChoice::UpsWorldShip:
            return folder + platform::alltrim(config::rowText(session, "cfg", "upsfilenam"));
    }
    return folder;
}

std::string upsCsvPath(core::Session& session) {
    return withExtensionUnlessDotted(
        cfgFolder(session, "csvfiledr") +
            platform::alltrim(config::rowText(session, "cfg", "upscsvfile")),
        ".CSV");
}

std::filesystem::path workFolder(core::Session& session) {
    return session.dataSet.tempdir;
}

// --- the program
// ----------------------------------------------------------------------------------

std::string shipfilesResultText(CarrierChoice choice, bool chkcsvfile, const WriterResult& result) {
    const std::string caption(carrierCaption(choice));
    const bool ups = choice == CarrierChoice::UpsWorldShip;
    // The main file is looked at first: once it is aborted, the flag of the CSV copy no longer
    // matters, and the CSV is mentioned only if it had been asked for.
    if (!result.flags.lexport) {
        return caption + (ups && chkcsvfile ? " DBF & CSV export process aborted."
                                            : " DBF export process aborted.");
    }
    const std::string added = result.totalrecs + " order(s) were added. ";
    if (!ups) {
        return caption + " file created. " + added;
    }
    if (result.flags.lexport2) {
        return caption + " DBF & CSV files created. " + added;
    }
    return caption + " DBF file created. " + added + "\rCSV file aborted.";
}

// Writes today's date into `ship_date` of the given orders and returns how many records that
// covered, or 0 when the records stayed locked. Numbers without a record are reported but do not
// stop the others.
int64_t stampShipDates(core::Session& session, const std::vector<int64_t>& ordernums) {
    if (ordernums.empty()) {
        return 0;
    }
    core::ApartTable orders = core::dataSetApart(session, "orders", "_shipdate", "ordernum");
    if (!orders) {
        throw std::runtime_error("The orders table cannot be opened to stamp the ship dates.");
    }
    const Date today = session.clock().today();
    // The record of each order number, as a seek on tag `ordernum` finds it (the first of
    // its number), read a few hundred numbers at a time.
    std::map<int64_t, int64_t> recnoOf;
    const std::string number = core::columnOf(*orders, "o", "ordernum");
    // Limits the number of values bound to one statement: 1200 order numbers are read as 500, 500
    // and 200.
    constexpr size_t kChunk = 500;
    for (size_t first = 0; first < ordernums.size(); first += kChunk) {
        const size_t count = std::min(kChunk, ordernums.size() - first);
        std::string sql = "SELECT " + number + ", o._recno FROM " + core::sqlSource(*orders) +
                          " o WHERE " + number + " IN (";
        std::vector<Value> params;
        for (size_t i = 0; i < count; ++i) {
            sql += i == 0 ? "?" : ", ?";
            params.emplace_back(ordernums[first + i]);
        }
        sql += ") ORDER BY o._recno";
        auto statement = orders->database().connection().prepare(sql);
        statement->bindAll(params);
        while (statement->step()) {
            // Rows arrive by rising record number, and emplace() keeps an entry that is already
            // there, so the lowest record wins when an order number occurs twice.
            recnoOf.emplace(statement->columnInt(0), statement->columnInt(1));
        }
    }
    std::vector<int64_t> recnos;
    int64_t missing = 0;
    for (int64_t ordernum : ordernums) {
        if (auto found = recnoOf.find(ordernum); found != recnoOf.end()) {
            recnos.push_back(found->second);
        } else {
            ++missing;
        }
    }
    bool stamped = false;
    // Waits out a short lock: twenty attempts with a pause of 50 milliseconds after each failed
    // one, about a second in all apart from the attempts themselves.
    for (int attempt = 0; attempt < 20 && !stamped; ++attempt) {
        stamped = platform::unlessRecordLocked([&] {
            // The records are stamped in one transaction, and the commit is reached only when
            // replaceRows() has returned without an exception.
            platform::Transaction tx(orders->database().connection());
            orders->replaceRows(recnos, {{"ship_date", Value(today)}});
            tx.commit();
        });
        if (!stamped) {
            ::usleep(50 * 1000);
        }
    }
    // The messages come after the transaction's scope has ended, so it is not held open while the
    // user reads them. There is one message per order number not found.
    for (int64_t i = 0; i < missing; ++i) {
        session.ui().message(std::string(kOrderNotFoundText));
    }
    if (!stamped) {
        session.ui().message(
            "The ship dates were not stamped: an exported order stays locked at another "
            "workstation.");
        return 0;
    }
    return static_cast<int64_t>(recnos.size());
}

// Runs the writer for the chosen carrier, reports the outcome and stamps the orders. An unknown
// carrier caption does nothing, and the return value is 0 in either case, so the outcome is seen
// in the message alone.
int shipfilesProgram(core::Session& session, const ShipFilesState& state) {
    const std::optional<CarrierChoice> choice = carrierFromCaption(state.shipcomp);
    if (!choice) {
        return 0;
    }
    WriterResult result;
    switch (*choice) {
        // Both choices use the same writer; the flag passed to it tells whether all carriers are
        // wanted. The writers' return values are dropped because the outcome is read from
        // `result`.
        case CarrierChoice::FedExGround:
        case CarrierChoice::All:
            (void)CreateFedexGroundFile(session, state, *choice == CarrierChoice::All, result);
            break;
        case CarrierChoice::FedExPowerShip:
            (void)CreateFedExFile(session, state, result);
            break;
        case CarrierChoice::UpsWorldShip:
            (void)CreateUPSFile(session, state, result);
            break;
    }
    session.ui().message(shipfilesResultText(*choice, state.chkcsvfile, result));
    // Only the main file counts here: a UPS export whose CSV copy was abandoned still stamps its
    // orders.
    if (result.flags.lexport) {
        (void)stampShipDates(session, result.ordernums);
    }
    return 0;
}

// --- the folder check
// -------------------------------------------------------------------------------

namespace {

/// Creates and removes a file of our own in the folder of `path`: 0 or the errno.
int probeFolder(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    // A path ending in a separator names no file, and a path that is itself a folder cannot be
    // written as one. Both are turned down before a file is created.
    if (path.filename().empty()) {
        return ENOENT;
    }
    std::error_code code;
    // The form with an error code is used so that an unreachable path does not throw; it then
    // counts as no folder, and the attempt below finds the real error.
    if (std::filesystem::is_directory(path, code)) {
        return EISDIR;
    }
    std::string pattern = (folder / ".quorvane-probe.XXXXXX").string();
    // Creating a file tests the permission to write as well as the folder's existence, and the
    // unique name keeps it from touching an export file that is already there.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    ::close(fd);
    ::unlink(pattern.c_str());
    return 0;
}

// Surrounding spaces and letter case do not matter: " a:\ship" counts as drive A.
bool onDriveA(std::string_view folder) {
    const std::string text = platform::upper(platform::alltrim(folder));
    return text.rfind("A:", 0) == 0;
}

// The more specific causes come first, so a full diskette in drive A is reported as full and not
// as missing. Other codes, such as a denied permission, share the text about a directory that
// cannot be located.
std::string pathReason(int code, bool driveA) {
    if (code == EMFILE || code == ENFILE) {
        return "Unable to validate export path - too many files open.";
    }
    if (code == ENOSPC || code == EDQUOT) {
        return "Unable to validate export path - disk full";
    }
    if (driveA) {
        return "Cannot locate export directory. Please check to make sure a diskette is in "
               "drive A";
    }
    return "Cannot locate export directory. Please select another.";
}

}  // namespace

// Checks the target folders before an export and shows the reason for the first one that fails, so
// the user sees one message at a time.
bool chkpath(core::Session& session, const ShipFilesState& state) {
    const std::optional<CarrierChoice> choice = carrierFromCaption(state.shipcomp);
    // A caption that matches no carrier is shown as it stands in the state.
    const std::string caption(choice ? carrierCaption(*choice) : std::string_view(state.shipcomp));
    const int carrierCode = probeFolder(exportPath(session, state.expfilename));
    if (carrierCode != 0) {
        session.ui().message(
            "Invalid " + caption + " DBF path\r\r" +
            pathReason(carrierCode, onDriveA(config::rowText(session, "cfg", "shipfiledr"))));
        return false;
    }
    // The CSV folder matters only when a CSV file will be written; an empty choice compares
    // unequal here and skips the block.
    if (choice == CarrierChoice::UpsWorldShip && state.chkcsvfile) {
        const int csvCode = probeFolder(exportPath(session, state.expcsvfile));
        if (csvCode != 0) {
            session.ui().message(
                "Invalid " + caption + "  CSV path\r\r" +
                pathReason(csvCode, onDriveA(config::rowText(session, "cfg", "csvfiledr"))));
            return false;
        }
    }
    return true;
}

// --- the screen
// ---------------------------------------------------------------------------------------

ShipFilesScreen::ShipFilesScreen(core::Session& session) : m_session(session) {
    const Date today = session.clock().today();
    // The range starts as the current month so far: on June 10 it runs from June 1 to June 10.
    m_state.startdate = Date(today.year(), today.month(), 1);
    m_state.enddate = today;
    rebuildPaths();
}

CarrierChoice ShipFilesScreen::choice() const {
    // An unknown caption counts as all carriers for the screen's paths and buttons, whereas
    // shipfilesProgram() does nothing with it.
    return carrierFromCaption(m_state.shipcomp).value_or(CarrierChoice::All);
}

bool ShipFilesScreen::createCsvEnabled() const {
    return choice() == CarrierChoice::UpsWorldShip;
}

bool ShipFilesScreen::saveCsvEnabled() const {
    return m_saveCsvEnabled;
}

// Takes the paths from the settings again, so a path picked earlier for this screen is replaced
// unless it was stored there.
void ShipFilesScreen::rebuildPaths() {
    const CarrierChoice current = choice();
    m_state.expfilename = carrierFilePath(m_session, current);
    if (current == CarrierChoice::UpsWorldShip) {
        m_state.expcsvfile = upsCsvPath(m_session);
    } else {
        m_state.expcsvfile.clear();
    }
}

void ShipFilesScreen::chooseCarrier(CarrierChoice next) {
    guarded([&] {
        // Must come before rebuildPaths(), which learns the carrier from this caption.
        m_state.shipcomp = std::string(carrierCaption(next));
        rebuildPaths();
        // Choosing UPS enables the CSV button whatever the box says; the box then drives it.
        m_saveCsvEnabled = next == CarrierChoice::UpsWorldShip;
    });
}

namespace {

/// Splits a chosen path into its folder (with its separator) and its file name.
std::pair<std::string, std::string> folderAndName(const std::string& path) {
    // "C:\OUT\UPS.DBF" gives "C:\OUT\" and "UPS.DBF". The separator stays with the folder, so
    // joining the two parts restores the path.
    const size_t at = path.find_last_of("\\/");
    if (at == std::string::npos) {
        return {std::string(), path};
    }
    return {path.substr(0, at + 1), path.substr(at + 1)};
}

void storeCfg(core::Session& session, const std::vector<std::pair<std::string, Value>>& fields) {
    // Without an open settings table or a current row nothing is stored and no message appears.
    // The callers have already put the path into the state, so it holds for this export either
    // way.
    platform::Table* cfg = session.area("cfg");
    if (cfg == nullptr || cfg->eof()) {
        return;
    }
    if (!platform::unlessRecordLocked([&] { cfg->replace(fields); })) {
        session.ui().message(
            "The settings are in use at another workstation; the path was not "
            "stored.");
    }
}

}  // namespace

void ShipFilesScreen::saveDbfAs() {
    guarded([&] {
        platform::Ui& ui = m_session.ui();
        // A path picked for a FedEx choice or for all carriers lasts until the paths are rebuilt;
        // one picked for UPS is also written to the settings and so comes back.
        switch (choice()) {
            case CarrierChoice::FedExPowerShip:
                if (auto path = ui.saveFile("ASCII Delimited file:", m_state.expfilename,
                                            {{"Text files", "*.TXT"}})) {
                    m_state.expfilename = *path;
                }
                break;
            case CarrierChoice::FedExGround:
            case CarrierChoice::All:
                if (auto path = ui.saveFile("Delimited file:", m_state.expfilename,
                                            {{"Text files", "*.TXT"}})) {
                    m_state.expfilename = *path;
                }
                break;
            case CarrierChoice::UpsWorldShip:
                if (auto path =
                        ui.saveFile("UPS DBF File:", std::string(), {{"dBase tables", "*.DBF"}})) {
                    m_state.expfilename = *path;
                    const auto [folder, name] = folderAndName(*path);
                    storeCfg(m_session,
                             {{"upsfilenam", Value(name)}, {"shipfiledr", Value(folder)}});
                }
                break;
        }
    });
}

void ShipFilesScreen::saveCsvAs() {
    guarded([&] {
        if (choice() != CarrierChoice::UpsWorldShip) {
            return;
        }
        if (auto path = m_session.ui().saveFile("UPS CSV File:", m_state.expcsvfile,
                                                {{"CSV files", "*.CSV"}})) {
            m_state.expcsvfile = *path;
            // Folder and name are separate settings, which upsCsvPath() joins again when the paths
            // are rebuilt.
            const auto [folder, name] = folderAndName(*path);
            storeCfg(m_session, {{"upscsvfile", Value(name)}, {"csvfiledr", Value(folder)}});
        }
    });
}

void ShipFilesScreen::setCreateCsv(bool on) {
    // The box has no meaning for other carriers, so a call is ignored there and the state stays
    // unchanged.
    if (!createCsvEnabled()) {
        return;
    }
    m_state.chkcsvfile = on;
    m_saveCsvEnabled = on;
}

void ShipFilesScreen::setExportAll(bool on) {
    m_state.exportall = on;
}

// These captions are what chooseDateRange() expects back, so the list shown and the names accepted
// come from one source.
std::vector<std::string> ShipFilesScreen::dateRangeNames() {
    std::vector<std::string> names;
    for (core::DatePreset preset : core::kDatePresets) {
        names.emplace_back(core::presetCaption(preset));
    }
    return names;
}

void ShipFilesScreen::chooseDateRange(std::string_view name) {
    const std::optional<core::DatePreset> preset = core::presetFromCaption(name);
    if (!preset) {
        return;
    }
    // The dates below are assigned directly instead of through setStartDate() and setEndDate(),
    // which would replace this name with the custom one.
    m_state.daterange = std::string(name);
    const Date today = m_session.clock().today();
    // This preset is settled here with a fixed first day; the others are worked out from today and
    // the range now in force.
    if (*preset == core::DatePreset::All) {
        m_state.startdate = Date(1980, 1, 1);
        m_state.enddate = today;
        return;
    }
    const core::DateRange range =
        core::presetRange(*preset, today, {m_state.startdate, m_state.enddate});
    m_state.startdate = range.begin;
    m_state.enddate = range.end;
}

// A date set by hand no longer matches a named range, so the name changes with it. The two dates
// are not compared: a start after the end simply selects no orders by date.
void ShipFilesScreen::setStartDate(Date date) {
    m_state.startdate = date;
    m_state.daterange = core::kCustomRange;
}

void ShipFilesScreen::setEndDate(Date date) {
    m_state.enddate = date;
    m_state.daterange = core::kCustomRange;
}

bool ShipFilesScreen::typeStartDate(std::string_view text) {
    const std::optional<Date> date = Date::parseMdy(text);
    // Text that is no date leaves both the date and the range name as they were; the caller learns
    // of it from the false result.
    if (!date) {
        return false;
    }
    setStartDate(*date);
    return true;
}

bool ShipFilesScreen::typeEndDate(std::string_view text) {
    const std::optional<Date> date = Date::parseMdy(text);
    if (!date) {
        return false;
    }
    setEndDate(*date);
    return true;
}

void ShipFilesScreen::pickStartDate() {
    guarded([&] {
        if (auto date = m_session.ui().chooseDate(core::kDateseltTitle, m_state.startdate)) {
            setStartDate(*date);
        } else {
            // Closing the calendar without a choice keeps the date but still marks the range as
            // custom.
            m_state.daterange = core::kCustomRange;
        }
    });
}

void ShipFilesScreen::pickEndDate() {
    guarded([&] {
        if (auto date = m_session.ui().chooseDate(core::kDateseltTitle, m_state.enddate)) {
            setEndDate(*date);
        } else {
            m_state.daterange = core::kCustomRange;
        }
    });
}

void ShipFilesScreen::exportNames() {
    guarded([&] {
        // The folders are checked before the question, so the user is not asked to confirm an
        // export that has nowhere to go.
        if (!chkpath(m_session, m_state)) {
            return;
        }
        if (!m_session.ui().yesno("Export " + m_state.shipcomp + " Names?")) {
            return;
        }
        (void)shipfilesProgram(m_session, m_state);
    });
}

void registerCarrierFileModules(core::Modules& modules) {
    modules.add("shipfles", [](core::Session& session, const std::vector<Value>&) {
        // The screen is local to this call and is shown by reference, so it exists only until
        // show() returns.
        ShipFilesScreen screen(session);
        session.screens().show(screen);
    });
}

}  // namespace quorvane::shipping
