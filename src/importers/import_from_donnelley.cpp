#include "importers/import_from_donnelley.h"

#include <fmt/format.h>

#include "config/settings.h"
#include "core/folders.h"
#include "core/modules.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "import/importer_support.h"
#include "import/staging.h"
#include "platform/crypto/sha256.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::importers::donnelley {

namespace fs = std::filesystem;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kProgram = "IMPORT_FROM_DONNELLEY";
constexpr std::string_view kCallReason = "C";
constexpr size_t kCityWidth = 20;
constexpr size_t kZipShortLength = 13;
constexpr size_t kZipLength = 5;
constexpr size_t kTitleWidth = 50;

std::string text(const Table& table, std::string_view field) {
    return platform::rtrim(platform::textOf(table.get(field)));
}

std::string clockText(const platform::DateTime& now) {
    return fmt::format("{:02}:{:02}:{:02}", now.hour(), now.minute(), now.second());
}

/// The import folder as this machine names it; the input file's own folder when the
/// setting is empty, so the backup never lands in whatever folder happens to be current.
fs::path importFolder(core::Session& session, const fs::path& input) {
    const std::string setting = platform::alltrim(config::rowText(session, "cfg", "importdir"));
    if (setting.empty()) {
        return input.parent_path();
    }
    return fs::path(core::localFolder(session, setting));
}

}  // namespace

DonnelleyName splitDonnelleyName(std::string_view fullname) {
    DonnelleyName name;
    bool last = false;
    for (const char c : platform::alltrim(fullname)) {
        if (c == ' ') {
            last = true;
        } else if (last) {
            name.lastname += c;
        } else {
            name.firstname += c;
        }
    }
    return name;
}

std::string donnelleyZipcode(std::string_view zipShort, std::string_view zipExt) {
    const std::string zip = platform::alltrim(zipShort);
    if (zip.size() != kZipShortLength) {
        return {};
    }
    std::string code = platform::upper(zip.substr(0, kZipLength));
    const std::string extension = platform::alltrim(zipExt);
    if (!extension.empty()) {
        code += "-" + platform::upper(extension);
    }
    return code;
}

std::string donnelleyComment(platform::DateTime now, std::string_view login) {
    return "Customer was imported from Donnelley file on " + now.date().toMdy() + " at " +
           clockText(now) + " by " + std::string(login);
}

import::ColumnLayout customerFileLayout(core::Session& session){
    std::vector<import::LayoutColumn> columns;
for (const platform::FieldDef& field : session.store().registry().get(kWorkTable).fields()) {
    if (field.name == "callreason") {
        continue;
    }
    columns.push_back(
        {.name = field.name, .type = field.type, .width = field.width, .decimals = field.decimals});
}
import::ColumnLayout layout = import::ColumnLayout::delimited(std::move(columns), ',', 0);
layout.quote = '"';
layout.emptyAllowed = true;
return layout;
}  // namespace quorvane::importers::donnelley

int GetWebData(DonnelleyRun& run) {
    core::Session& session = run.session;
    platform::Ui& ui = session.ui();
    if (platform::alltrim(run.path.string()).empty()) {
        ui.message(std::string(import::kImportAbortedText));
        return -1;
    }
    // The whole file is read and checked before anything is written.
    std::string error;
    std::unique_ptr<platform::WorkTable> read =
        customerFileLayout(session).read(session.store().work(), run.path, "donnelley_file", error);
    if (read == nullptr) {
        ui.message(error);
        return -1;
    }
    const std::optional<std::string> digest = platform::fileSha256Hex(run.path);
    if (!digest) {
        ui.message("Unable to read " + run.path.string() + ".");
        return -1;
    }

    (void)session.closeArea(kWorkAlias);
    core::OpenAliasTable(session, kWorkTable, session.dataSet.datadir, core::ModeClause::EXCLUSIVE,
                         "", kWorkAlias, kProgram);
    Table* work = session.area(kWorkAlias);
    if (work == nullptr || work->mode() != platform::OpenMode::Exclusive) {
        CloseProxyTables(session);
        return -1;
    }
    std::vector<Record> rows;
    run.lines.clear();
    for (read->goTop(); !read->eof(); read->skip()) {
        Record row(work->schema());
        for (const platform::FieldDef& field : work->schema().fields()) {
            if (read->schema().fieldIndex(field.name) >= 0) {
                row.set(field.name, read->get(field.name));
            }
        }
        row.set("callreason", Value(std::string(kCallReason)));
        rows.push_back(std::move(row));
        run.lines.push_back(platform::integerOf(read->get(import::ColumnLayout::kLineColumn)));
    }
    {
        platform::Transaction transaction(work->database().connection());
        import::zapStoredTable(*work);
        work->appendAll(rows);
        transaction.commit();
    }
    work->goTop();
    run.journal = std::make_unique<import::FileJournal>(session, std::string(kModuleName), *digest);
    return 0;
}

int AddCust(DonnelleyRun& run, int64_t line) {
    core::Session& session = run.session;
    Table* work = session.area(kWorkAlias);
    Table* cust = core::dataSetTable(session, "cust");
    Table* custcmts = core::dataSetTable(session, "custcmts");
    if (work == nullptr || cust == nullptr || custcmts == nullptr) {
        throw std::runtime_error("The customer tables cannot be opened.");
    }
    // The customer, its comment and the journal's record of the line land together or not
    // at all, so a run cut short never leaves half a person nor writes one twice.
    platform::Transaction transaction(cust->database().connection());
    const int64_t custnum = core::GetRecNo(session, "cust", "custnum");
    if (custnum <= 0) {
        session.ui().message(std::string(kNoCustnumText));
        CloseProxyTables(session);
        return -1;
    }
    const platform::DateTime now = session.clock().now();
    const platform::Date today = now.date();
    const DonnelleyName name = splitDonnelleyName(text(*work, "fullname"));
    const std::string comment = donnelleyComment(now, session.login.lastid);

    Record fresh(cust->schema());
    fresh.set("custnum", Value(custnum));
    fresh.set("active", Value(true));
    fresh.set("custtype", Value(std::string("P")));
    fresh.set("firstname", Value(name.firstname));
    fresh.set("lastname", Value(name.lastname));
    fresh.set("addr", Value(platform::upper(text(*work, "addr1"))));
    fresh.set("addr2", Value(platform::upper(text(*work, "addr2"))));
    fresh.set("city",
              Value(platform::upper(platform::cutToWidth(text(*work, "city"), kCityWidth))));
    fresh.set("state", Value(platform::upper(text(*work, "state"))));
    fresh.set("zipcode", Value(donnelleyZipcode(text(*work, "zip_short"), text(*work, "zip_ext"))));
    for (const char* date : {"entdate", "revdate", "importdate"}) {
        fresh.set(date, Value(today));
    }
    fresh.set("importedby", Value(std::string(kImportedBy)));
    fresh.set("comments", Value(comment));
    (void)cust->append(fresh);

    Record note(custcmts->schema());
    note.set("custnum", Value(custnum));
    note.set("entdate", Value(today));
    note.set("ordernum", Value(int64_t{0}));
    note.set("title", Value(platform::cutToWidth(comment, kTitleWidth)));
    note.set("comments", Value(comment));
    note.set("time", Value(clockText(now)));
    (void)custcmts->append(note);

    run.journal->recordLine(line);
    transaction.commit();
    ++run.added;
    return 0;
}

void CloseProxyTables(core::Session& session) {
    (void)session.closeArea(kWorkAlias);
}

std::optional<int> import_from_donnelley(core::Session& session, const std::string& path) {
    platform::Ui& ui = session.ui();
    if (!ui.yesno(std::string(kImportQuestion))) {
        return std::nullopt;
    }
    platform::WaitNotice note(ui, std::string(kImportingNote));
    DonnelleyRun run(session, path);
    const std::string importdir = platform::alltrim(config::rowText(session, "cfg", "importdir"));
    if (!importdir.empty()) {
        core::ChangeDir(session, importdir, kProgram);
    }
    if (GetWebData(run) != 0) {
        core::ChangeDir(session, session.dataSet.tempdir, kProgram);
        return 0;
    }
    Table& work = *session.area(kWorkAlias);
    const int64_t rows = static_cast<int64_t>(run.lines.size());
    const import::JournalChoice choice = import::askPartlyImported(session, *run.journal, rows);
    if (choice == import::JournalChoice::Stop) {
        CloseProxyTables(session);
        core::ChangeDir(session, session.dataSet.tempdir, kProgram);
        return 0;
    }
    core::ChangeDir(session, session.dataSet.tempdir, kProgram);
    size_t place = 0;
    for (work.goTop(); !work.eof(); work.skip(), ++place) {
        const int64_t line = place < run.lines.size() ? run.lines[place] : 0;
        if (choice == import::JournalChoice::RemainingLines && run.journal->isCommitted(line)) {
            continue;
        }
        note.show("Processing record:  " + std::to_string(run.added + 1) + " of " +
                  std::to_string(rows));
        if (AddCust(run, line) != 0) {
            return -1;
        }
    }
    CloseProxyTables(session);

    const platform::Date today = session.clock().today();
    const fs::path backup = importFolder(session, run.path) /
                            fmt::format("DNLY{:02}{:02}.csv", today.month(), today.day());
    if (!import::moveToBackup(run.path, backup)) {
        ui.message(std::string(kRenameFailedText));
    }
    // Only now is the file done with: imported again, every line is a new customer.
    run.journal->forget();
    note.clear();
    ui.messbig(std::string(kCompletedText) + "\r \r" + std::string(kAddedLabel) +
               std::to_string(run.added));
    return 0;
}

void registerDonnelleyModule(core::Modules& modules) {
    modules.add(kModuleName, [](core::Session& session, const std::vector<Value>& arguments) {
        const std::string path =
            arguments.empty() ? std::string() : platform::textOf(arguments.front());
        (void)import_from_donnelley(session, path);
    });
}

}  // namespace quorvane::importers::donnelley
