/*
 * Carries a batch's request from a staging file, through the marks in the database, to the name
 * the processor's program reads, and settles what a stopped run left in between. The calls must
 * come in the order stageRequest, markRequestSent, publishRequest, because recovery judges a
 * leftover staged file by whether its first row is marked. The staging name is therefore data: it
 * holds the batch and that row's id. The last two functions apply this to the ICVERIFY request,
 * one finishing leftovers, the other taking back a cancelled batch's files.
 */
#include "card_processors/request_staging.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "card_processors/icverify_setup.h"
#include "payments/icverify_exchange.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/crash_point.h"
#include "platform/files/atomic_file.h"
#include "platform/store/database.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Table;
using platform::Value;

namespace {

// Forms the head of the name for writing, recovery and withdrawal alike, so they find the same
// files. For "icver007.req" and batch 12 it is "icver007.req.b12.r"; the ".r" keeps batch 1 from
// matching files of batch 12.
std::string stagedPrefix(const fs::path& target, int64_t batchno) {
    return target.filename().string() + ".b" + std::to_string(batchno) + ".r";
}

std::vector<int64_t> recnosOf(platform::Connection& connection, const std::string& sql,
                              int64_t key) {
    // Collected in full and the statement reset before returning, so the caller can change the
    // rows without a read still open on them.
    std::vector<int64_t> recnos;
    platform::Statement& st = connection.cached(sql);
    st.reset();
    st.bind(1, Value(key));
    while (st.step()) {
        recnos.push_back(st.columnInt(0));
    }
    st.reset();
    return recnos;
}

}  // namespace

StagedRequest stagedRequestFor(const fs::path& target, int64_t batchno, int64_t firstRowId) {
    StagedRequest request;
    request.target = target;
    request.batchno = batchno;
    request.firstRowId = firstRowId;
    // Beside the target, because a hard link or a rename works only within one file system.
    request.staged = target.parent_path() /
                     (stagedPrefix(target, batchno) + std::to_string(firstRowId) + ".staged");
    return request;
}

bool stageRequest(const StagedRequest& request, std::string_view bytes, std::string& error) {
    try {
        platform::AtomicFile file(request.staged);
        file.write(bytes);
        file.commit(true);
        return true;
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

bool markRequestSent(Session& session, int64_t batchno, const std::vector<int64_t>& rowRecnos,
                     int64_t sentcnt) {
    return markRequestSent(session, batchno, rowRecnos, sentcnt, MarkExtras{});
}

bool markRequestSent(Session& session, int64_t batchno, const std::vector<int64_t>& rowRecnos,
                     int64_t sentcnt, const MarkExtras& extras) {
    Table* rows = core::dataSetTable(session, "ccbatch");
    Table* headers = core::dataSetTable(session, "ccbhinfo", "ccbatchno");
    Table* orders = core::dataSetTable(session, "orders");
    if (rows == nullptr || headers == nullptr || orders == nullptr) {
        return false;
    }
    platform::Database& data = rows->database();
    const std::string batchRows = data.qualified(rows->physicalName());
    const std::string orderRows = data.qualified(orders->physicalName());
    std::vector<std::string> missing;
    // The commit is the last step inside, so a locked record met anywhere before it leaves no mark
    // behind. `missing` is filled in here but shown only after the commit, which keeps those
    // messages out of the open transaction.
    const bool written = platform::unlessRecordLocked([&] {
        platform::Transaction transaction(data.connection());
        rows->replaceRows(rowRecnos, {{"senttoicv", Value(true)}});
        const platform::KeptPlace kept(*headers);
        if (!headers->seek(Value(batchno), platform::SeekMode::Exact)) {
            platform::Record header(headers->schema());
            header.set("ccbatchno", Value(batchno));
            (void)headers->append(header);
        }
        // Works on the current header, the one the seek found or the one just appended, so it must
        // follow both.
        headers->replace({{"createdreq", Value(true)}, {"sentcnt", Value(sentcnt)}});
        // All rows of the batch count here, not just `rowRecnos`: with ten rows in the batch and
        // four in the request, the orders of all ten are stamped while `sentcnt` is 4.
        const std::vector<int64_t> stamped = recnosOf(
            data.connection(),
            "SELECT _recno FROM " + orderRows + " WHERE ordernum IN (SELECT ordernum FROM " +
                batchRows + " WHERE ccbatchnum = ?)",
            batchno);
        orders->replaceRows(stamped, {{"ccbatchnum", Value(batchno)}});
        // Order numbers of batch rows that have no order. They do not stop the marking; each is
        // reported once.
        platform::Statement& lost = data.connection().cached(
            "SELECT DISTINCT ordernum FROM " + batchRows +
            " WHERE ccbatchnum = ? AND ordernum NOT IN (SELECT ordernum FROM " + orderRows + ")");
        lost.reset();
        lost.bind(1, Value(batchno));
        while (lost.step()) {
            missing.push_back(std::to_string(lost.columnInt(0)));
        }
        lost.reset();
        if (extras.inTransaction) {
            extras.inTransaction();
        }
        transaction.commit();
    });
    if (!written) {
        session.ui().message("A row, order or the header of batch " + std::to_string(batchno) +
                             " is in use by another user, so no request was sent.  Try again.");
        return false;
    }
    // A stop from here on leaves the rows marked and the file still staged, which is the state
    // recoverStagedRequests completes by publishing.
    platform::crashPoint(extras.crashPoint);
    for (const std::string& ordernum : missing) {
        session.ui().message("ERROR: Unable to locate ORDERS record for ccbatch.ordernum = " +
                             ordernum);
    }
    return true;
}

bool publishRequest(const StagedRequest& request, std::string& error) {
    // A hard link fails when the target exists, so a waiting request is never replaced.
    if (::link(request.staged.c_str(), request.target.c_str()) == 0) {
        std::error_code ec;
        // The staged name goes only once the target exists, so at least one name holds the request
        // at every moment.
        fs::remove(request.staged, ec);
        return true;
    }
    // Saved at once, since later calls may overwrite errno.
    const int failure = errno;
    if (failure == EEXIST) {
        error = "a request of this work station still waits: " + request.target.filename().string();
        return false;
    }
    // Folders without hard links (network shares): the check and the rename.
    std::error_code ec;
    // A rename replaces an existing file on POSIX systems, so a waiting request has to be looked
    // for first.
    if (fs::exists(request.target, ec)) {
        error = "a request of this work station still waits: " + request.target.filename().string();
        return false;
    }
    fs::rename(request.staged, request.target, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

StagingRecovery recoverStagedRequests(Session& session, const fs::path& target, int64_t batchno) {
    StagingRecovery recovery;
    const std::string prefix = stagedPrefix(target, batchno);
    std::error_code ec;
    // Listed first and handled afterwards, since publishing and deleting change the folder being
    // read.
    std::vector<StagedRequest> found;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // 7 is the length of ".staged". With the 18-character prefix "icver007.req.b12.r", a name
        // of 25 or fewer has no room for an id; one of 28 ending in "345.staged" yields "345"
        // below.
        if (name.size() <= prefix.size() + 7 || name.compare(0, prefix.size(), prefix) != 0 ||
            !name.ends_with(".staged")) {
            continue;
        }
        const std::string id = name.substr(prefix.size(), name.size() - prefix.size() - 7);
        // Digits only and at most 18 of them, so std::stoll below neither throws nor overflows 64
        // bits.
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos ||
            id.size() > 18) {
            continue;
        }
        found.push_back(stagedRequestFor(target, batchno, std::stoll(id)));
    }
    Table* rows = core::dataSetTable(session, "ccbatch");
    for (const StagedRequest& request : found) {
        bool marked = false;
        if (rows != nullptr) {
            // One row is witness enough, because the marks of a request are committed together.
            // The batch number is checked too, so a row that is now under another batch does not
            // count.
            marked = rows->database()
                         .connection()
                         .queryInt("SELECT COUNT(*) FROM " + core::sqlSource(*rows) +
                                       " WHERE ccbatchid = ? AND ccbatchnum = ? AND senttoicv = ?",
                                   {Value(request.firstRowId), Value(batchno), Value(true)})
                         .value_or(0) > 0;
        }
        if (!marked) {
            fs::remove(request.staged, ec);
            ++recovery.deleted;
            continue;
        }
        std::string error;
        // Any failure to publish, not just a waiting request, counts as blocked; the staged file
        // stays for the next recovery.
        if (publishRequest(request, error)) {
            ++recovery.published;
        } else {
            ++recovery.blocked;
        }
    }
    return recovery;
}

StagingRecovery recoverBatchRequest(Session& session, int64_t batchno) {
    std::optional<IcvBatchSetup> setup = quietIcvBatchSetup(session);
    if (!setup) {
        return {};
    }
    StagingRecovery recovery = recoverStagedRequests(session, setup->requestFile(), batchno);
    if (recovery.blocked > 0) {
        session.ui().message("The request of batch " + std::to_string(batchno) +
                             " was marked sent but is not in the ICVERIFY folder yet, because " +
                             setup->requestName() +
                             " still waits.  It is put in place once that request is taken.");
    }
    return recovery;
}

int withdrawBatchRequests(Session& session, int64_t batchno) {
    std::optional<IcvBatchSetup> setup = quietIcvBatchSetup(session);
    Table* rows = core::dataSetTable(session, "ccbatch");
    if (!setup || rows == nullptr) {
        return 0;
    }
    int removed = 0;
    const fs::path target = setup->requestFile();
    const std::string prefix = stagedPrefix(target, batchno);
    std::error_code ec;
    std::vector<fs::path> staged;
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Looser than recovery: the part between prefix and ending is not tested, as all staged
        // files of a cancelled batch have to go.
        if (name.compare(0, prefix.size(), prefix) == 0 && name.ends_with(".staged")) {
            staged.push_back(it->path());
        }
    }
    for (const fs::path& file : staged) {
        removed += fs::remove(file, ec) ? 1 : 0;
    }
    // A request of a batch is far below a few megabytes; anything larger is no request.
    constexpr uintmax_t kLargestRequest = 64ULL * 1024 * 1024;
    const uintmax_t size = fs::file_size(target, ec);
    // A missing target sets `ec`, so with no waiting request the work ends here with the staged
    // files counted.
    if (ec || size > kLargestRequest) {
        return removed;
    }
    std::string text(size, '\0');
    std::ifstream in(target, std::ios::binary);
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
        return removed;
    }
    // The waiting request is this batch's when every line's reference is one of its rows'.
    std::set<std::string> references;
    platform::Statement& st = rows->database().connection().cached(
        "SELECT paynumch FROM " + core::sqlSource(*rows) + " WHERE ccbatchnum = ?");
    st.reset();
    st.bind(1, Value(batchno));
    while (st.step()) {
        references.insert(platform::alltrim(st.columnText(0)));
    }
    st.reset();
    // Stays false for a file of blank lines alone, which is then left in place.
    bool ours = false;
    std::string line;
    std::istringstream lines(text);
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (platform::alltrim(line).empty()) {
            continue;
        }
        const std::optional<std::string> reference = payments::quotedField(line, 3);
        // One line of another batch, or one without a readable reference, keeps the whole file,
        // because it is removed whole or not at all.
        if (!reference || !references.contains(platform::alltrim(*reference))) {
            return removed;
        }
        ours = true;
    }
    if (ours && fs::remove(target, ec)) {
        ++removed;
    }
    return removed;
}

}  // namespace quorvane::card_processors
