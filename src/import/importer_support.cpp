/*
 * Holds the steps around an import run: choosing the file type, bringing country and phone values
 * into stored form, naming and moving files, and holding and filling tables. The type chooser
 * either asks through a window, whose answer is matched against one fixed list, or falls back to
 * the process's own setting. The path functions only build names; moveToBackup does the move and
 * refuses a name that is taken. Failures come back as empty, null or false results, and the
 * chooser and the staging fill also show a message.
 */
#include "import/importer_support.h"

#include <fcntl.h>
#include <stdio.h>  // NOLINT(modernize-deprecated-headers): renameat2 is declared here
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "core/session.h"
#include "core/table_open.h"
#include "payments/card_helpers.h"
#include "platform/store/database.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::import {

using platform::Value;

namespace {

// DBF has to stay first, because chooseImportFileType takes it by index. The second text of an
// entry is its label, the first the answer it is matched by.
constexpr std::array<ImportFileType, 4> kFileTypes = {{
    {ImportFileKind::Dbf, "DBF", "DBF", "DBF"},
    {ImportFileKind::CommaQuoted, "ASCII (Comma Delimited)", "ASCII (Comma Delimited)", "TXT"},
    {ImportFileKind::Csv, "CSV", "CSV", "CSV"},
    {ImportFileKind::TabDelimited, "Tab Delimited", "Tab Delimited", "TXT"},
}};

// Without the file-type window a text process reads comma-delimited files, labelled without
// the blank its option in the window has.
constexpr ImportFileType kProcessTextType = {ImportFileKind::CommaQuoted, "ASCII (Comma Delimited)",
                                             "ASCII(Comma Delimited)", "TXT"};

std::string twoDigits(int n) {
    std::string text = std::to_string(n);
    return text.size() < 2 ? "0" + text : text;
}

// A table that is not open, a missing `usetypesel` column and an empty table all mean no window.
// The column is checked before it is read, as not every settings table has it.
bool useTypeWindow(core::Session& session) {
    platform::Table* settings =
        core::openedTable(session, "settings_import_orders", session.dataSet.datadir);
    if (settings == nullptr ||
        !core::Field_Exsists(session, "settings_import_orders", "usetypesel")) {
        return false;
    }
    settings->goTop();
    return !settings->eof() && platform::logicalOf(settings->get("usetypesel"));
}

}  // namespace

// Looks the trimmed value up as a `web_code` and returns the `countrycd` of that row. A blank
// value, a table that cannot be opened and an unknown code all give an empty string.
std::string l_set_country_code(core::Session& session, std::string_view country) {
    const std::string code = platform::alltrim(country);
    if (code.empty()) {
        return {};
    }
    core::ApartTable countries = core::dataSetApart(session, "country", "_web", "web_code");
    if (countries == nullptr || !countries->seek(Value(code), platform::SeekMode::Exact)) {
        return {};
    }
    return platform::rtrim(platform::textOf(countries->get("countrycd")));
}

// The digits are cut by position and those after the tenth become the extension. "1-212-555-0100
// x12" gives "(212) 555-0100 x12" with `dropLeadingOne`, but "(121) 255-5010 x012" without it.
// Short input keeps the punctuation: "5550100" gives "(555) 010-0".
std::string l_format_phone_number(std::string_view phone, bool dropLeadingOne) {
    if (phone.empty()) {
        return {};
    }
    std::string digits = payments::NumbersOnly(phone);
    // With ten digits or fewer a leading 1 is taken as part of the number and stays.
    if (dropLeadingOne && digits.size() > 10 && digits.front() == '1') {
        digits.erase(0, 1);
    }
    // substr throws when it starts beyond the end, so short numbers need this check.
    const auto part = [&digits](size_t from, size_t count) {
        return from < digits.size() ? digits.substr(from, count) : std::string();
    };
    std::string result = "(" + part(0, 3) + ") " + part(3, 3) + "-" + part(6, 4);
    if (digits.size() > 10) {
        result += " x" + digits.substr(10);
    }
    return result;
}

const std::array<ImportFileType, 4>& importFileTypes() {
    return kFileTypes;
}

const ImportFileType* importFileTypeOf(std::string_view answer) {
    for (const ImportFileType& type : kFileTypes) {
        if (type.answer == answer) {
            return &type;
        }
    }
    return nullptr;
}

// With the window switched on, `importDbf` has no say. An empty result means the answer was not in
// the list and the user has been told.
std::optional<ImportFileType> chooseImportFileType(core::Session& session, bool importDbf) {
    if (useTypeWindow(session)) {
        const ImportFileType* type = importFileTypeOf(select_file_type(session));
        if (type == nullptr) {
            session.ui().message(std::string(kUnrecognizedFileTypeText));
            return std::nullopt;
        }
        return *type;
    }
    return importDbf ? kFileTypes[0] : kProcessTextType;
}

std::string ordersFilePrompt(const ImportFileType& type) {
    return "Select the " + std::string(type.label) + " Orders Import \"ORDERS\" file.";
}

std::string itemsFilePrompt(const ImportFileType& type) {
    return "Select Items \"ITEMS\" " + std::string(type.label) + " file.";
}

void SelectFileType::choose(std::string_view caption) {
    // An unknown caption leaves the earlier choice standing.
    if (importFileTypeOf(caption) != nullptr) {
        m_chosen = std::string(caption);
    }
}

std::string select_file_type(core::Session& session) {
    SelectFileType window;
    session.screens().show(window);
    window.rethrowPending();
    return window.chosen();
}

std::filesystem::path runLogPath(const std::filesystem::path& input) {
    // Only the file name is cut at its first dot: a dot in a folder name stays in the folder.
    const std::string name = input.filename().string();
    // "orders.v2.txt" logs to "orders.LOG", so inputs that differ only after the first dot share
    // one log. A name without a dot is used whole.
    const std::string stem = name.substr(0, name.find('.'));
    return input.parent_path() / (stem + ".LOG");
}

bool touchRunLog(const std::filesystem::path& logFile) {
    // Opened for appending, so an existing log keeps its text and a missing one is created. Each
    // call adds one blank.
    std::ofstream out(logFile, std::ios::binary | std::ios::app);
    out << ' ';
    // Flushed before the state is tested, so a failed write shows in the result instead of waiting
    // in the buffer.
    out.flush();
    return static_cast<bool>(out);
}

// The name has month and day but no year: stem "ORD" on the fifth of March gives "ORD0305" plus
// the extension. A second backup on the same day gets the same name.
std::filesystem::path dayBackupPath(const std::filesystem::path& input, std::string_view stem,
                                    std::string_view extension, platform::Date today) {
    return input.parent_path() / (std::string(stem) + twoDigits(today.month()) +
                                  twoDigits(today.day()) + std::string(extension));
}

std::filesystem::path stampedBackupPath(const std::filesystem::path& importDir,
                                        const std::filesystem::path& input,
                                        platform::DateTime now) {
    const platform::Date day = now.date();
    // Twelve-hour clock: hour 0 becomes 12 and hour 14 becomes 02, with nothing in the name to
    // tell morning from afternoon.
    int hour = now.hour() % 12;
    if (hour == 0) {
        hour = 12;
    }
    std::string extension = input.extension().string();
    if (!extension.empty()) {
        // The name below supplies its own dot. Without an extension it therefore ends in
        // "_BACKUP.".
        extension.erase(0, 1);
    }
    const std::string stamp = twoDigits(day.month()) + twoDigits(day.day()) +
                              std::to_string(day.year()) + twoDigits(hour) +
                              twoDigits(now.minute()) + twoDigits(now.second());
    return importDir / kBackupFolderName / (input.stem().string() + stamp + "_BACKUP." + extension);
}

bool moveToBackup(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    if (!std::filesystem::exists(from, error)) {
        return false;
    }
    // A folder that cannot be created is not reported here; the rename then fails and gives false.
    if (to.has_parent_path()) {
        std::filesystem::create_directories(to.parent_path(), error);
    }
    // The check for a taken name and the move are one step, so a file that appears in between
    // cannot be overwritten, as it could after a separate check.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Only these two say that the no-replace rename is not supported. Other errors, such as a
    // taken name or a target on another file system, are final.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without no-replace renames: a hard link fails as well when the name is
    // taken, and only then is the old name removed.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

std::filesystem::path fileInAnyCase(const std::filesystem::path& folder, std::string_view name) {
    std::error_code error;
    // An empty path cannot be listed, so it stands for the current folder.
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    const std::filesystem::path exact = where / std::string(name);
    // The exact spelling wins when names differing only in case lie side by side. Without it the
    // first match in directory order is taken, and that order is not fixed.
    if (std::filesystem::is_regular_file(exact, error)) {
        return exact;
    }
    const std::string wanted = platform::upper(name);
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(where, error)) {
        if (entry.is_regular_file(error) &&
            platform::upper(entry.path().filename().string()) == wanted) {
            return entry.path();
        }
    }
    return {};
}

// Takes the first match in the order the table is walked; upper and lower case count in the
// comparison.
std::optional<int64_t> firstSourceNumber(core::Session& session, std::string_view prefix) {
    core::ApartTable sources = core::dataSetApart(session, "source", "_src");
    if (sources == nullptr) {
        return std::nullopt;
    }
    for (sources->goTop(); !sources->eof(); sources->skip()) {
        if (platform::textOf(sources->get("src_name")).starts_with(prefix)) {
            return platform::integerOf(sources->get("src_num"));
        }
    }
    return std::nullopt;
}

// An area already held exclusively is used as it stands; one open in another mode is closed and
// opened again. If exclusive use still fails, the area is closed, so after a null result the
// caller no longer has the table open even if it did before.
platform::Table* holdDataSetTable(core::Session& session, std::string_view name,
                                  std::string_view program) {
    platform::Table* open = session.area(name);
    if (open == nullptr || open->mode() != platform::OpenMode::Exclusive) {
        (void)session.closeArea(name);
        core::OpenAliasTable(session, name, session.dataSet.datadir, core::ModeClause::EXCLUSIVE,
                             "", name, program);
        open = session.area(name);
    }
    if (open == nullptr || open->mode() != platform::OpenMode::Exclusive) {
        (void)session.closeArea(name);
        return nullptr;
    }
    return open;
}

// Both staging areas have to be open on entry. `fill` writes to them inside one transaction,
// committed only when it returns normally. A StoreError leaves the block before the commit and
// becomes a message and false; other exceptions pass to the caller. Both tables stand on their
// first row after true and false alike.
bool fillStagingTables(
    core::Session& session,
    const std::function<void(platform::Table& items, platform::Table& orders)>& fill) {
    platform::Table& itemsTable = *session.area(kImportItems);
    platform::Table& ordersTable = *session.area(kImportOrders);
    try {
        platform::Transaction transaction(ordersTable.database().connection());
        fill(itemsTable, ordersTable);
        transaction.commit();
    } catch (const platform::StoreError& fault) {
        itemsTable.goTop();
        ordersTable.goTop();
        session.ui().message("The staging tables could not be filled: " +
                             std::string(fault.what()));
        return false;
    }
    itemsTable.goTop();
    ordersTable.goTop();
    return true;
}

}  // namespace quorvane::import
