#include "core/audit_log.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>
#include <stdexcept>

#include "core/field_input.h"
#include "core/open_error_log.h"
#include "core/table_open.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"

namespace quorvane::core {

using platform::Table;
using platform::Value;

namespace {

/// One audited record kind: its letter, the table whose current row is written, the file
/// name suffix and the fields after the leading date and time.
struct AuditKind {
    std::string_view letter;
    std::string_view table;
    std::string_view suffix;
    std::span<const std::string_view> fields;
};

constexpr std::string_view kCustFields[] = {
    "sales_id", "custnum", "lastname", "firstname", "company", "addr",
    "addr2",    "city",    "state",    "zipcode",   "country", "phone",
    "phone2",   "fax",     "email",    "cardtype",  "cardnum", "exp",
};
constexpr std::string_view kItemsFields[] = {
    "itemnum", "ordernum", "item", "quanto", "it_unlist", "it_total", "discount",
};
constexpr std::string_view kOrdersFields[] = {
    "sales_id",  "ordernum",   "custnum",    "shiptocust", "odr_status", "odr_type",   "processed",
    "holduntil", "historical", "printed",    "paynum",     "mop",        "cardtype",   "cardnum",
    "exp",       "settled",    "icvsettled", "approval",   "settapprov", "subtotal",   "tax",
    "shipping",  "odr_total",  "advert",     "shipvia",    "overnight",  "backodrnum", "noshpcost",
    "shipcost",  "zerovalue",  "catnum",     "prtdollars", "gftwrapchg",
};
constexpr std::string_view kVendorFields[] = {
    "vendornum", "company",    "address",    "address2",   "city",    "state",
    "zipcode",   "phone",      "c1frstname", "c1lastname", "c1phone", "c1fax",
    "c1email",   "c2frstname", "c2lastname", "c2phone",    "c2fax",   "c2email",
};

constexpr AuditKind kKinds[] = {
    {"C", "cust", "CUSTLOG.TXT", kCustFields},
    {"I", "items", "ITEMSLOG.TXT", kItemsFields},
    {"O", "orders", "ORDERLOG.TXT", kOrdersFields},
    {"V", "vendor", "VENDORLOG.TXT", kVendorFields},
};

const AuditKind* findKind(std::string_view kind) {
    for (const AuditKind& k : kKinds) {
        if (k.letter == kind) {
            return &k;
        }
    }
    return nullptr;
}

/// The code and user ID come from settings rows anyone may edit; kept to one plain name
/// component, so a file name can never point outside the log folder.
std::string safeNamePart(std::string_view text) {
    std::string out;
    for (char c : text) {
        bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                     c == '_' || c == '-';
        out += plain ? c : '_';
    }
    return out;
}

/// At most the last four digits of the row's card number, behind a fixed mask so that the
/// number's length is not told either. The stored last four win over the field, which may
/// hold a marker or a masked form.
std::string maskedCard(const Table& table) {
    std::string digits;
    if (table.record().has("cardnum_last4")) {
        digits = digitsOf(table.get("cardnum_last4").display());
    }
    if (digits.empty() && table.record().has("cardnum")) {
        digits = digitsOf(table.get("cardnum").display());
    }
    if (digits.empty()) {
        return {};
    }
    return "****" + digits.substr(digits.size() > 4 ? digits.size() - 4 : 0);
}

std::string valueText(const Value& value) {
    if (value.isLogical()) {
        return value.logical() ? "T" : "F";
    }
    if (value.isInteger()) {
        return std::to_string(value.integer());
    }
    if (value.isDecimal()) {
        return value.decimal().toString(0);
    }
    if (value.isDate()) {
        return value.date().toMdy();
    }
    if (value.isDateTime()) {
        return value.dateTime().isEmpty() ? platform::Date().toMdy() + " " + "  :  :  "
                                          : value.dateTime().toMdy();
    }
    return platform::alltrim(value.text());
}

/// One value in its quotes. A quote inside is doubled and a line break becomes a blank, so
/// every record stays one line that CSV readers take apart correctly.
std::string quotedValue(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') {
            out += "\"\"";
        } else if (c == '\r' || c == '\n') {
            out += ' ';
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

}  // namespace

std::string loginLogFolder(Session& session, const std::string& tempFolder) {
    Table* logins = session.area("logins");
    std::string stored;
    if (logins != nullptr && logins->record().has("logdir") && !logins->eof()) {
        stored = platform::alltrim(logins->get("logdir").display());
    }
    std::string folder = localFolder(session, stored);
    std::error_code ec;
    if (!folder.empty() && std::filesystem::is_directory(folder, ec)) {
        return folder;
    }
    if (logins != nullptr && logins->record().has("logdir") && !logins->eof()) {
        // Someone is editing the user's row: the entry still goes to tempdir, and the
        // setting is stored at the next log entry.
        (void)platform::unlessRecordLocked(
            [&] { logins->replace("logdir", Value(session.dataSet.tempdir)); });
    }
    return tempFolder;
}

std::string auditLogName(Session& session, std::string_view kind) {
    const AuditKind* k = findKind(kind);
    if (k == nullptr) {
        return {};
    }
    std::string code;
    // A row read from the stored table holds every field of its layout, so a layout with the
    // field needs no look at the table's live columns (asked for at every line logged).
    if (Table* datacfg = session.area("datacfg"); datacfg != nullptr && !datacfg->eof() &&
                                                  (datacfg->record().has("data_code") ||
                                                   Field_Exsists(session, "datacfg", "data_code"))) {
        code = platform::alltrim(datacfg->get("data_code").display());
    }
    platform::Date today = session.clock().today();
    std::string name = code.empty() ? std::string() : safeNamePart(code) + "__";
    name += "__" + safeNamePart(platform::alltrim(session.login.lastid)) + "__" +
            std::to_string(today.month()) + "-" + std::to_string(today.year()) + "__";
    name += k->suffix;
    return name;
}

std::string auditLogLine(Session& session, std::string_view kind) {
    const AuditKind* k = findKind(kind);
    if (k == nullptr) {
        return {};
    }
    Table* table = session.area(k->table);
    if (table == nullptr) {
        throw std::logic_error("WriteToLog: the table " + std::string(k->table) + " is not open");
    }
    std::string line = " " + quotedValue(session.clock().now().toMdy());
    for (std::string_view field : k->fields) {
        std::string text;
        if (field == "cardnum") {
            text = maskedCard(*table);
        } else if (table->record().has(field)) {
            text = valueText(table->get(field));
        }
        line += "," + quotedValue(text);
    }
    line += "\r\n";
    return line;
}

void WriteToLog(Session& session, std::string_view kind) {
    if (findKind(kind) == nullptr) {
        return;
    }
    appendAuditLine(session, kind, auditLogLine(session, kind));
}

void appendAuditLine(Session& session, std::string_view kind, const std::string& line) {
    if (findKind(kind) == nullptr) {
        return;
    }
    std::string tempFolder = localFolder(session, session.dataSet.tempdir);
    if (tempFolder.empty()) {
        tempFolder = session.store().config().workstation.string();
    }
    std::string folder = loginLogFolder(session, tempFolder);
    std::string name = auditLogName(session, kind);

    // One O_APPEND write per line: lines of sessions sharing a log folder never interleave,
    // and a folder that refuses the write gets nothing half written.
    if (folder != tempFolder && appendInOneWrite(std::filesystem::path(folder) / name, line)) {
        return;
    }
    std::filesystem::path fallback = std::filesystem::path(tempFolder) / name;
    if (appendInOneWrite(fallback, line)) {
        return;
    }
    int failure = errno;
    std::error_code ec;
    if (!std::filesystem::is_directory(tempFolder, ec)) {
        throw platform::StoreError(platform::StoreErrorCode::InvalidPath,
                                   "Invalid path or file name: " + fallback.string());
    }
    throw std::runtime_error("Error writing to file " + fallback.string() + ": " +
                             std::strerror(failure));
}

}  // namespace quorvane::core
