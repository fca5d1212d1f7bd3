/*
 * Applies a file of address changes to the customer table and runs the two screens around that
 * job. The main screen loads a chosen file into a session area, then looks up the configured
 * program by name and runs it. The standard program copies the loaded rows into a typed work
 * table, finds the customers' record numbers with one query, and writes the changes in chunks,
 * each customer locked until its chunk is committed. Address rows that the customer table already
 * reflects are passed over, so a run that was cut short can be repeated.
 */
#include "customers/ncoa_update.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "core/folders.h"
#include "core/report_services.h"
#include "core/table_open.h"
#include "customers/cust_not_found.h"
#include "customers/customer_file.h"
#include "customers/customer_import.h"
#include "platform/store/connection.h"
#include "platform/store/date.h"
#include "platform/store/lock_manager.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::customers {

using platform::Date;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kProgram = "NCOA_CUSTOMER_UPDATE";
constexpr std::chrono::milliseconds kLockPause{20};
/// One progress line in a hundred rows: more than the eye can follow costs the run speed.
constexpr int64_t kProgressEvery = 100;
/// The name and address fields the update writes in the data set's address case.
constexpr std::array<std::string_view, 6> kCasedFields = {"firstname", "lastname", "addr",
                                                          "addr2",     "city",     "state"};

/// The lower-case stem of a program name: no folder, no extension, no surrounding blanks.
std::string programStem(std::string_view name) {
    // "C:\progs\Update1.PRG" becomes "update1". Programs are stored and looked up under this stem,
    // so folder, extension and letter case do not matter in the setting.
    std::string text = platform::alltrim(name);
    // Both kinds of slash are accepted, so a path typed in Windows form works on any platform.
    if (const size_t slash = text.find_last_of("/\\"); slash != std::string::npos) {
        text.erase(0, slash + 1);
    }
    // Only the last extension goes: "a.b.prg" gives "a.b". A dot in first place is kept, since
    // cutting there would leave no name.
    if (const size_t dot = text.find_last_of('.'); dot != std::string::npos && dot > 0) {
        text.erase(dot);
    }
    return platform::lower(platform::alltrim(text));
}

/// A text of the loaded row, whatever type the file gave the column.
std::string fieldText(const Value& value) {
    // Text is returned with its blanks, while other types go through their display form and are
    // trimmed. An empty value of another type gives an empty text, not its display form.
    if (value.isText()) {
        return value.text();
    }
    return value.isEmpty() ? std::string() : platform::alltrim(value.display());
}

Date dateOf(const Value& value) {
    if (value.isDate()) {
        return value.date();
    }
    if (value.isDateTime()) {
        return value.dateTime().date();
    }
    if (value.isText()) {
        const std::string text = platform::alltrim(value.text());
        // The parsers are tried in this order and the first that accepts the text wins, so a text
        // that more than one of them could read is taken as month, day, year.
        for (auto parse : {&Date::parseMdy, &Date::parseIso, &Date::parseDtos}) {
            if (const std::optional<Date> date = parse(text)) {
                return *date;
            }
        }
    }
    // A text that no parser accepts, or a value of another type, gives the empty date and does not
    // stop the load.
    return Date();
}

int64_t customerNumberOf(const Value& value) {
    if (value.isInteger()) {
        // Passed on unchecked, so it may be zero or negative; processNcoaFile skips such rows.
        return value.integer();
    }
    if (value.isDecimal()) {
        const platform::Decimal number = value.decimal();
        const int64_t whole = platform::integerOf(value);
        // A number with a fraction names no customer: 12.5 equals no whole number and gives 0, so
        // customer 12 is not changed by mistake.
        return platform::Decimal(whole) == number ? whole : 0;
    }
    return ncoaCustomerNumber(fieldText(value));
}

/// A field's current text of the open row, as stored (no trailing blanks).
std::string storedText(const Table& table, std::string_view field) {
    const Value& value = table.get(field);
    return value.isText() ? platform::rtrim(value.text()) : std::string();
}

/// The text a field will hold once written: cut to its width, trailing blanks gone.
std::string asStored(const Table& table, std::string_view field, std::string_view text) {
    const platform::FieldDef* def = table.schema().field(field);
    // The new text has to be cut as the table will cut it, or a long value would never equal the
    // stored one and the row would be applied again. With a width of 5, "Springs" is compared as
    // "Sprin".
    const size_t width = def != nullptr ? static_cast<size_t>(def->width) : text.size();
    return platform::rtrim(platform::cutToWidth(text, width));
}

std::string freshDatacfgText(core::Session& session, std::string_view field) {
    Table* datacfg = session.area("datacfg");
    if (datacfg == nullptr || datacfg->eof() || datacfg->schema().field(field) == nullptr) {
        return {};
    }
    // Rereads the row, so a setting saved since it was last read is seen. The end of the table is
    // tested again afterwards, because the refresh may find the row gone.
    datacfg->refresh();
    return datacfg->eof() ? std::string() : storedText(*datacfg, field);
}

std::string scanningText(int64_t position, int64_t total) {
    return fmt::format("Scanning record {:>10} of {:>10}", position, total);
}

std::string inUseText(const std::vector<int64_t>& customers) {
    std::string list;
    for (int64_t custnum : customers) {
        list += (list.empty() ? "" : ", ") + std::to_string(custnum);
    }
    return "These customers were in use by another user and were not updated: " + list +
           ". Run the update again to apply them.";
}

/// The chunked writing of the standard update: the customers locked for the rows of the
/// chunk in hand stay locked until it is committed, so no other session reads a row between
/// its write and the commit.
class ChunkWriter {
public:
    // Opens the first transaction at once, so even the first row is written inside one.
    ChunkWriter(core::Session& session, Table& cust)
        : m_locks(session.locks()),
          m_lockTable(cust.lockTable()),
          m_connection(cust.database().connection()),
          m_tx(std::make_unique<platform::Transaction>(m_connection)) {}
    // Also runs when an exception leaves the loop. The transaction ends before the locks are given
    // back, so no other session gets a row while its uncommitted change is pending.
    ~ChunkWriter() {
        m_tx.reset();
        release();
    }
    ChunkWriter(const ChunkWriter&) = delete;
    ChunkWriter& operator=(const ChunkWriter&) = delete;

    enum class Taken { Locked, InUse, Gone };
    /// Takes the lock of a customer's row and reads the row as it is stored now: InUse when
    /// another session kept it through every try, Gone when it was deleted meanwhile.
    Taken lock(Table& cust, int64_t recno) {
        // The lock comes before the row is read, so the caller compares and changes values that no
        // other session can alter in between. A customer who appears twice in a chunk is already
        // locked the second time and is not listed again.
        if (!m_locks.holdsRecord(m_lockTable, recno)) {
            if (!m_locks.lockRecord(m_lockTable, recno,
                                    platform::LockRetry{kNcoaLockTries, kLockPause})) {
                return Taken::InUse;
            }
            // Lists only locks taken here. A lock the session held before is left out, so release
            // does not take it away from its holder.
            m_lockedHere.push_back(recno);
        }
        // A customer this session holds open already keeps its lock afterwards.
        return cust.go(recno) ? Taken::Locked : Taken::Gone;
    }
    /// Counts a row written; commits the chunk once it is full.
    void written() {
        // Only rows written are counted. Rows locked but passed over do not fill the chunk, and
        // their locks wait for the same commit.
        if (++m_inChunk >= kNcoaChunk) {
            commit();
            // The commit above has to come first, because the new transaction is constructed
            // before the old object is destroyed.
            m_tx = std::make_unique<platform::Transaction>(m_connection);
        }
    }
    // Gives the locks back only after the commit has succeeded; if it throws, the destructor
    // releases them. It opens no new transaction, which is left to written, so after the closing
    // call nothing more may be written through this object.
    void commit() {
        m_tx->commit();
        release();
        m_inChunk = 0;
    }

private:
    void release() {
        for (int64_t recno : m_lockedHere) {
            m_locks.unlockRecord(m_lockTable, recno);
        }
        m_lockedHere.clear();
    }

    platform::LockManager& m_locks;
    platform::LockTable m_lockTable;
    platform::Connection& m_connection;
    // Declared after m_connection because members are initialised in order of declaration and this
    // one is built from that reference.
    std::unique_ptr<platform::Transaction> m_tx;
    std::vector<int64_t> m_lockedHere;
    int m_inChunk = 0;
};

/// NCOA_UPDATE_CURSOR: the eleven columns of every loaded row, in file order, the customer
/// number already taken as a number.
std::unique_ptr<platform::WorkTable> makeCursor(core::Session& session, Table& impfile) {
    platform::Store& store = session.store();
    auto cursor = platform::WorkTable::create(
        store.work(), store.registry().layout("NCOA_UPDATE_CURSOR"), "NCOA_UPDATE_CURSOR");
    // The loaded rows are a session area that the browse screen uses too, so the position is noted
    // here and restored after the copy.
    const Table::Position before = impfile.position();
    std::vector<platform::Record> rows;
    rows.reserve(static_cast<size_t>(kNcoaChunk));
    for (impfile.goTop(); !impfile.eof(); impfile.skip()) {
        platform::Record row(cursor->schema());
        row.set("custnum", Value(customerNumberOf(impfile.get("custnum"))));
        for (std::string_view field : kNcoaCursorColumns) {
            // Already set above as a number; going on would overwrite it with a text.
            if (field == "custnum") {
                continue;
            }
            if (field == "ncoadate") {
                row.set(field, Value(dateOf(impfile.get(field))));
            } else {
                row.set(field, Value(fieldText(impfile.get(field))));
            }
        }
        rows.push_back(std::move(row));
        // Rows are handed over in batches, so memory use stays level however long the file is.
        if (rows.size() >= static_cast<size_t>(kNcoaChunk)) {
            cursor->appendAll(rows);
            rows.clear();
        }
    }
    // The last batch is usually not full and would be lost without this.
    if (!rows.empty()) {
        cursor->appendAll(rows);
    }
    impfile.restore(before);
    cursor->goTop();
    return cursor;
}

/// The record number of every undeleted customer the cursor names, by number (the first
/// row of a number, as a seek on the `custnum` tag finds it), read in one query.
std::unordered_map<int64_t, int64_t> customerRows(const Table& cust, const Table& cursor) {
    const std::string custnum = cust.schema().field("custnum")->column();
    // If customer 120 is stored in records 7 and 31, the result holds 120 with 7. The statement
    // runs on the customer table's connection and names both tables in full, so the work table
    // must be reachable from there.
    const std::string sql = "SELECT " + custnum + ", MIN(_recno) FROM " +
                            cust.database().qualified(cust.physicalName()) + " WHERE " + custnum +
                            " IN (SELECT " + cursor.schema().field("custnum")->column() + " FROM " +
                            cursor.database().qualified(cursor.physicalName()) + ") GROUP BY " +
                            custnum;
    std::unique_ptr<platform::Statement> statement = cust.database().connection().prepare(sql);
    std::unordered_map<int64_t, int64_t> rows;
    while (statement->step()) {
        rows.emplace(statement->columnInt(0), statement->columnInt(1));
    }
    return rows;
}

}  // namespace

// --- columns and texts ----------------------------------------------------------------------

const std::vector<std::string>& ncoaAsciiColumns() {
    // The order differs from the CSV list: here addr comes before addr2, there addr2 comes first,
    // so one list cannot stand in for the other.
    static const std::vector<std::string> columns = {
        "lastname",  "firstname", "company",   "title",   "addr",   "addr2",    "city",
        "state",     "zipcode",   "country",   "phone",   "phone2", "fax",      "email",
        "donotmail", "badaddr",   "donotrent", "custnum", "move",   "ncoadate", "nixie"};
    return columns;
}

const std::vector<std::string>& ncoaCsvColumns() {
    // The update copies only the columns in kNcoaCursorColumns from these; the rest stay in the
    // loaded area.
    static const std::vector<std::string> columns = {
        "lastname", "firstname", "company",    "title",      "addr2",      "addr",
        "city",     "state",     "zipcode",    "country",    "phone",      "phone2",
        "fax",      "email",     "cardtype",   "cardnum",    "exp",        "donotmail",
        "badaddr",  "donotrent", "custadvert", "importcode", "altcustnum", "entdate",
        "revdate",  "sales_id",  "custnum",    "move",       "ncoadate",   "nixie"};
    return columns;
}

std::optional<std::string> missingNcoaColumn(core::Session& session) {
    Table* impfile = session.area(kCustomerFileAlias);
    // No loaded file gives the same answer as a complete one, so a caller must make sure that the
    // area exists, as processNcoaFile does.
    if (impfile == nullptr) {
        return std::nullopt;
    }
    for (std::string_view column : kNcoaCursorColumns) {
        if (impfile->schema().field(column) == nullptr) {
            return std::string(column);
        }
    }
    return std::nullopt;
}

// Takes plain digits with blanks around them and gives 0 for everything else, which the update
// reads as no customer. "0001204" gives 1204, while "-5", "12.0" and "12a" give 0.
int64_t ncoaCustomerNumber(std::string_view text) {
    const std::string trimmed = platform::alltrim(text);
    if (trimmed.empty()) {
        return 0;
    }
    size_t first = 0;
    for (size_t i = 0; i < trimmed.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(trimmed[i])) == 0) {
            return 0;
        }
        // Moves first along only while every character so far was a zero, so zeros further in are
        // kept. For "0001204" it stops at 3.
        if (trimmed[i] == '0' && first == i) {
            ++first;
        }
    }
    // Leading zeros go before the length is tested, so a number padded to more than ten characters
    // is still accepted. A text of zeros alone leaves nothing and gives 0.
    const std::string digits = trimmed.substr(first);
    // `custnum` is N(10): anything longer names no customer.
    if (digits.empty() || digits.size() > 10) {
        return 0;
    }
    // At most ten digits are left here, which a 64-bit number holds, so the conversion cannot
    // overflow or fail.
    return std::stoll(digits);
}

std::string ncoaCompleteText(int64_t updated) {
    return "Import complete. \n" + fmt::format("{:>7} ", core::withThousands(updated)) +
           " records were updated.";
}

// --- the programs ---------------------------------------------------------------------------

NcoaPrograms::NcoaPrograms() {
    // Registered from the start, so the standard program can be found without any set-up.
    add(kStandardNcoaProgram, &Process_NCOA_File);
}

void NcoaPrograms::add(std::string_view name, ProcessNcoaFile program) {
    // A program added under a stem already in use replaces the earlier one; "abc.prg" and
    // "ABC.fxp" share one entry.
    m_programs[programStem(name)] = std::move(program);
}

// The pointer leads into the map itself, so use it at once and do not keep it across a later add.
// A blank name finds nothing.
const ProcessNcoaFile* NcoaPrograms::find(std::string_view ncoaPrg) const {
    const std::string stem = programStem(ncoaPrg);
    if (stem.empty()) {
        return nullptr;
    }
    const auto it = m_programs.find(stem);
    return it == m_programs.end() ? nullptr : &it->second;
}

namespace {
struct NcoaProgramsPart {
    std::unique_ptr<NcoaPrograms> programs;
};
}  // namespace

// The registry is made on first use and then kept with the session, so a program added through
// this function is found by the update screen later on.
NcoaPrograms& ncoaPrograms(core::Session& session) {
    auto& part = session.part<NcoaProgramsPart>();
    if (!part.programs) {
        part.programs = std::make_unique<NcoaPrograms>();
    }
    return *part.programs;
}

// Every early return comes before ran is set, so a result with ran false means that no customer
// was touched. Afterwards the result tells apart the rows that were in use, already applied or
// marked as bad addresses.
NcoaRunResult processNcoaFile(core::Session& session, NcoaCounters& counters) {
    NcoaRunResult result;
    counters.updated = 0;
    platform::Ui& ui = session.ui();
    if (!ui.yesno(kNcoaUpdateQuestion, true)) {
        return result;
    }
    Table* impfile = session.area(kCustomerFileAlias);
    if (impfile == nullptr) {
        return result;
    }
    // Checked here as well as in evaluate, because a program can be run on rows that the screen
    // did not load. It must come before makeCursor, which reads each of these columns.
    if (const std::optional<std::string> missing = missingNcoaColumn(session)) {
        ui.message("The NCOA file lacks the column " + *missing + ". Nothing was updated.");
        return result;
    }
    Table* open = core::openedTable(session, "cust", session.dataSet.datadir,
                                    core::ModeClause::SHARED, "", kProgram);
    if (open == nullptr) {
        return result;
    }
    // A cursor of its own, so the customer the session holds stays current.
    std::unique_ptr<Table> cust = open->database().open(open->schema(), "cust_ncoa");
    std::unique_ptr<platform::WorkTable> cursor;
    {
        platform::WaitNotice notice(ui, kNcoaCursorNotice);
        cursor = makeCursor(session, *impfile);
    }
    result.ran = true;
    const std::string addressCaseRule = freshDatacfgText(session, "caddrcase");
    // Taken once for the whole run, so a run that passes midnight still gives all rows the same
    // revision date and the same note.
    const Date today = session.clock().today();
    const std::string note = kNcoaNote + today.toMdy();
    const int64_t total = cursor->recordCount();
    // These record numbers are found before any lock is taken. A customer may be deleted before
    // its turn comes, and writer.lock then reports it as Gone.
    const std::unordered_map<int64_t, int64_t> recnos = customerRows(*cust, *cursor);
    std::unique_ptr<platform::Progress> progress = ui.progress(kNcoaCaption, total, false);
    const NcoaTestHooks& hooks = session.part<NcoaTestHooks>();
    {
        ChunkWriter writer(session, *cust);
        int64_t position = 0;
        for (cursor->goTop(); !cursor->eof(); cursor->skip()) {
            ++position;
            counters.processed = position;
            // With 250 rows the display changes at rows 1, 101, 201 and 250.
            if (position % kProgressEvery == 1 || position == total) {
                progress->update(position, scanningText(position, total));
            }
            const int64_t custnum = cursor->get("custnum").integer();
            // A number of 0 is not looked up at all. Rows without a matching customer are passed
            // over silently and do not appear in the closing message.
            const auto row = custnum > 0 ? recnos.find(custnum) : recnos.end();
            if (row == recnos.end()) {
                continue;
            }
            const std::string move = platform::alltrim(cursor->get("move").text());
            if (move.empty()) {
                continue;  // no code: the service changed nothing for this customer
            }
            std::vector<std::pair<std::string, Value>> changes;
            // This code changes no address: the customer is marked as having a bad one and gets a
            // new revision date. Such rows count in badAddresses and not in counters.updated, the
            // number the closing message shows.
            if (platform::upper(move) == "X") {
                if (const ChunkWriter::Taken taken = writer.lock(*cust, row->second);
                    taken != ChunkWriter::Taken::Locked) {
                    // Only customers in use are reported, since running the update again can still
                    // reach them. A deleted customer is dropped without a word.
                    if (taken == ChunkWriter::Taken::InUse) {
                        result.inUse.push_back(custnum);
                    }
                    continue;
                }
                changes = {{"badaddr", Value(true)}, {"revdate", Value(today)}};
                ++result.badAddresses;
            } else {
                const Date moved = cursor->get("ncoadate").date();
                // The new texts are prepared before the lock is taken, and in the form they will
                // be written in, so that they can be compared with the stored fields. The state is
                // put in upper case whatever the rule says, and the zip code is taken as it comes.
                std::vector<std::pair<std::string, std::string>> address;
                for (std::string_view field : kCasedFields) {
                    const std::string& text = cursor->get(field).text();
                    address.emplace_back(std::string(field),
                                         field == "state" ? platform::upper(text)
                                                          : addressCase(text, addressCaseRule));
                }
                address.emplace_back("zipcode", cursor->get("zipcode").text());
                // Has to come before the comparison below, because it also moves the table to this
                // customer's row.
                if (const ChunkWriter::Taken taken = writer.lock(*cust, row->second);
                    taken != ChunkWriter::Taken::Locked) {
                    if (taken == ChunkWriter::Taken::InUse) {
                        result.inUse.push_back(custnum);
                    }
                    continue;
                }
                // A row applied before (a run killed after its chunk was committed, or the
                // same file twice) is passed over, so it gets no second note.
                bool applied =
                    storedText(*cust, "ncoa_code") == asStored(*cust, "ncoa_code", move) &&
                    cust->get("ncoadate").date() == moved;
                for (const auto& [field, text] : address) {
                    // One differing field is enough to apply the row. If code, date and street
                    // agree but the zip code was changed since, the whole address is written
                    // again.
                    applied = applied && storedText(*cust, field) == asStored(*cust, field, text);
                }
                if (applied) {
                    ++result.alreadyApplied;
                    continue;
                }
                // A new address clears an earlier bad-address mark.
                changes = {{"ncoa_code", Value(move)},
                           {"ncoadate", Value(moved)},
                           {"badaddr", Value(false)}};
                for (auto& [field, text] : address) {
                    // Moves the texts out of the list, so this loop has to stay after the
                    // comparison that reads them.
                    changes.emplace_back(field, Value(std::move(text)));
                }
                // Existing comments are kept and the note goes on a line of its own below them. A
                // customer without comments gets the note alone, with no blank line above it.
                const std::string old = platform::alltrim(
                    cust->get("comments").isText() ? cust->get("comments").text() : std::string());
                changes.emplace_back("comments", Value(old.empty() ? note : old + "\r" + note));
                changes.emplace_back("revdate", Value(today));
                ++counters.updated;
            }
            cust->replace(changes);
            // Must follow the replace: it may commit the chunk and give up the lock on this very
            // row.
            writer.written();
            if (hooks.afterRowWritten) {
                hooks.afterRowWritten(position);
            }
        }
        // Writes the last chunk, which is usually not full; without it those changes would not be
        // committed. The locks go here too, before the messages below wait for the operator.
        writer.commit();
    }
    progress.reset();
    cursor.reset();
    if (!result.inUse.empty()) {
        ui.message(inUseText(result.inUse));
    }
    ui.message(ncoaCompleteText(counters.updated));
    return result;
}

// The form the program registry expects. The detailed result is dropped, so the caller learns the
// number of updated customers from the counters; the return value is 0 even when the operator
// declined.
int Process_NCOA_File(core::Session& session, NcoaCounters& counters) {
    (void)processNcoaFile(session, counters);
    return 0;
}

// --- the screen -----------------------------------------------------------------------------

NcoaCustomerUpdate::NcoaCustomerUpdate(core::Session& session) : m_session(session) {}

NcoaCustomerUpdate::~NcoaCustomerUpdate() {
    try {
        // Covers a screen that goes away without exit. After exit it does nothing, because
        // m_loaded is already false.
        closeRows();
    } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor lets nothing out
    }
}

std::string NcoaCustomerUpdate::totalText() const {
    // Zero is shown as blank, so no count appears until a file has been loaded.
    return m_total == 0 ? std::string() : core::withThousands(m_total);
}

std::string NcoaCustomerUpdate::startFolder() {
    std::string folder;
    if (Table* cfg = m_session.area("cfg");
        cfg != nullptr && !cfg->eof() && cfg->schema().field("importdir") != nullptr) {
        cfg->refresh();
        folder = cfg->eof() ? std::string() : platform::alltrim(cfg->get("importdir").text());
    }
    // With an error code the folder test does not throw, so an import folder that cannot be
    // reached leads to the fallback below and not to an error.
    std::error_code error;
    if (!folder.empty()) {
        const std::string local = core::localFolder(m_session, folder);
        if (std::filesystem::is_directory(local, error)) {
            return local;
        }
    }
    return core::localFolder(m_session, m_session.dataSet.originaldir);
}

void NcoaCustomerUpdate::chooseFile() {
    guarded([this] {
        std::vector<platform::FileFilter> filters;
        switch (m_format) {
            case NcoaFormat::Ascii:
                filters = {{"Text files", "*.txt *.TXT"}};
                break;
            case NcoaFormat::Dbf:
                filters = {{"Table files", "*.dbf *.DBF"}};
                break;
            case NcoaFormat::Csv:
                filters = {{"CSV files", "*.csv *.CSV"}};
                break;
        }
        const std::optional<std::string> chosen =
            m_session.ui().openFile(kNcoaFilePrompt, startFolder(), filters);
        // A cancelled dialog keeps the file chosen before. Choosing loads nothing, so rows from an
        // earlier evaluate stay until the next one.
        if (chosen && !chosen->empty()) {
            m_fileName = *chosen;
        }
    });
}

void NcoaCustomerUpdate::closeRows() {
    // Closes the area only if this screen loaded it, and can be called any number of times.
    if (m_loaded) {
        closeCustomerFile(m_session);
        m_loaded = false;
    }
}

void NcoaCustomerUpdate::evaluate() {
    guarded([this] {
        if (m_fileName.empty()) {
            return;
        }
        // The old rows and their count go first, so a load that fails cannot leave figures from
        // the previous file on the screen.
        closeRows();
        m_total = 0;
        CustomerFileFormat format;
        switch (m_format) {
            case NcoaFormat::Ascii:
                format.columns = ncoaAsciiColumns();
                break;
            case NcoaFormat::Csv:
                format.columns = ncoaCsvColumns();
                format.heading = true;
                break;
            case NcoaFormat::Dbf:
                format.kind = CustomerFileFormat::Kind::Dbf;
                // A table file brings its own field names, so only the columns the update needs
                // are asked for.
                format.columns.assign(kNcoaCursorColumns.begin(), kNcoaCursorColumns.end());
                break;
        }
        const std::optional<int64_t> rows = loadCustomerFile(m_session, m_fileName, format);
        if (!rows) {
            return;
        }
        // Set before the column check, because closeRows would otherwise leave the rejected file
        // open.
        m_loaded = true;
        if (const std::optional<std::string> missing = missingNcoaColumn(m_session)) {
            m_session.ui().message("The file " + m_fileName + " lacks the column " + *missing +
                                   ".");
            closeRows();
            return;
        }
        // Set last, so a count is shown only for a file that has all the columns needed.
        m_total = *rows;
    });
}

void NcoaCustomerUpdate::browse() {
    guarded([this] {
        if (!browseEnabled() || m_session.area(kCustomerFileAlias) == nullptr) {
            return;
        }
        ImportBrowse grid(m_session);
        m_session.screens().show(grid);
    });
}

void NcoaCustomerUpdate::update() {
    guarded([this] {
        // Read at each start, so a program chosen under Settings is used the next time without
        // reopening this screen.
        const std::string name = platform::alltrim(freshDatacfgText(m_session, "ncoa_prg"));
        if (name.empty()) {
            m_session.ui().message(kNcoaNoProgramText);
            return;
        }
        const ProcessNcoaFile* program = ncoaPrograms(m_session).find(name);
        if (program == nullptr) {
            m_session.ui().message("The NCOA update program " + name +
                                   " is not part of this system. Choose another one under "
                                   "Settings.");
            return;
        }
        (void)(*program)(m_session, m_counters);
    });
}

void NcoaCustomerUpdate::settings() {
    guarded([this] { (void)m_session.modules.run(m_session, "ncoa_update_settings"); });
}

void NcoaCustomerUpdate::exit() {
    guarded([this] {
        closeRows();
        close();
    });
}

// --- the settings screen --------------------------------------------------------------------

NcoaUpdateSettings::NcoaUpdateSettings(core::Session& session)
    : m_session(session), m_program(freshDatacfgText(session, "ncoa_prg")) {}

void NcoaUpdateSettings::chooseProgram() {
    guarded([this] {
        const std::optional<std::string> chosen = m_session.ui().openFile(
            kNcoaProgramPrompt, m_session.currentFolder(), {{"Programs", "*.prg *.fxp *.app"}});
        if (chosen && !chosen->empty()) {
            // Only the file name is kept. The folder has no effect, since programs are found by
            // stem in the registry and the file itself is not run from here.
            m_program = std::filesystem::path(*chosen).filename().string();
        }
    });
}

void NcoaUpdateSettings::useDefault() {
    // Changes only the text on the screen; the setting itself is written by exit, after its
    // question.
    m_program = std::string(kStandardNcoaProgramFile);
}

std::string NcoaUpdateSettings::defaultTip() {
    return kNcoaDefaultTip + std::string(kStandardNcoaProgramFile);
}

void NcoaUpdateSettings::exit() {
    guarded([this] {
        const std::string typed = platform::alltrim(m_program);
        // Compared with the setting as stored now, not as it was when the screen opened. If
        // nothing differs the question is not asked; after a No the typed name is dropped and the
        // screen closes all the same.
        if (typed != platform::alltrim(freshDatacfgText(m_session, "ncoa_prg")) &&
            m_session.ui().yesno(kNcoaSaveQuestion, true)) {
            Table* datacfg = m_session.area("datacfg");
            if (datacfg != nullptr && !datacfg->eof()) {
                datacfg->replace("ncoa_prg", Value(typed));
            }
        }
        close();
    });
}

// --- modules --------------------------------------------------------------------------------

void registerNcoaModules(core::Modules& modules) {
    modules.add("NCOA_customer_update", [](core::Session& session, const std::vector<Value>&) {
        NcoaCustomerUpdate screen(session);
        session.screens().show(screen);
    });
    // NcoaCustomerUpdate::settings runs this module by name, so the two strings must stay the
    // same.
    modules.add("ncoa_update_settings", [](core::Session& session, const std::vector<Value>&) {
        NcoaUpdateSettings screen(session);
        session.screens().show(screen);
    });
}

}  // namespace quorvane::customers
