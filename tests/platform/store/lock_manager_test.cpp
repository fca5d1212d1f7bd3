/*
 * Checks the lock manager from both sides of a conflict: the test process asks through its own
 * LockManager while a forked child, driven by text lines over a socket pair, holds or requests the
 * same locks. A LockSite gives each test a key range and builds a separate backend per session, so
 * one test body serves both engines. The two sides meet on the numeric key, not on the table's
 * name. A backend has to outlive the manager that locked through it. The later tests swap the
 * child for a second backend or a counting fake to pin down key ranges, retries, wait hook and
 * grant counts.
 */
#include "platform/store/lock_manager.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/pg_connection.h"
#include "platform/store/store_error.h"
#include "support/store_fixture.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

using quorvane::testing::TempDir;
using BackendFactory = std::function<std::unique_ptr<LockBackend>()>;

// A single request with no waiting, for checks where a refusal must show at once instead of being
// hidden by a later retry.
constexpr LockRetry kOnce{1, std::chrono::milliseconds(1)};

// Each site gets keys of its own. Advisory locks are server-wide and a closed session's
// locks go a moment after its socket closes, so PostgreSQL keys differ per process and per
// test, and sit far above the OIDs of real tables (and above 2^31, so the int4 form of the
// key is negative). Lock files are per test already.
uint64_t nextKeyBase(Engine engine) {
    // Counts the sites made in this process. The counter wraps at 1024, so a site number fits in
    // 10 bits and site * 16 in 14.
    static std::atomic<uint64_t> sites{0};
    uint64_t site = ++sites % 1024;
    if (engine == Engine::Postgres) {
        uint64_t process = static_cast<uint64_t>(getpid()) & 0xFFFF;
        // The fields do not overlap: site * 16 stays below 1 << 14, and the 16-bit process part
        // sits right above it. Process 1 and site 1 give 0x80000000 + 0x4000 + 16 = 0x80004010.
        // The largest sum is 0xBFFFFFFF, so the key still fits in 32 bits.
        return 0x80000000u + (process << 14) + site * 16;
    }
    // Neighbouring sites are 16 keys apart, which leaves room for key(0) to key(15) in one test.
    return site * 16;
}

// ---------------------------------------------------------------------------------------
// Another session in a process of its own, driven over a socket: one request line, one
// answer line ("1", "0", or "E <message>").

bool readLine(int fd, std::string& line, int timeoutMs) {
    // Cleared first, so after a failure the string holds just the part of this line that did
    // arrive.
    line.clear();
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The timeout applies to each byte, not to the whole line, and -1 waits without limit. A
        // timeout and an error both end the read with false.
        int ready = ::poll(&p, 1, timeoutMs);
        if (ready <= 0) {
            return false;
        }
        char c = 0;
        // One byte at a time, so nothing behind the newline is taken from the socket and lost to
        // the next call. A result of 0 means the other end has closed, which is how a child learns
        // that its test is over.
        ssize_t n = ::read(fd, &c, 1);
        if (n <= 0) {
            return false;
        }
        if (c == '\n') {
            return true;
        }
        line.push_back(c);
    }
}

void writeLine(int fd, const std::string& line) {
    std::string out = line + "\n";
    const char* p = out.data();
    size_t left = out.size();
    while (left > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
        // would end the whole test process. A short send is continued from where it stopped.
        ssize_t n = ::send(fd, p, left, MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // The failure is not reported here. A caller that expects an answer finds out when its
            // readLine returns false.
            return;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// Carries out one request line through the child's own manager and returns the answer to send. An
// empty string means that the answer has already gone out. The manager's refusals become "0",
// while exceptions pass through to serve, which turns them into an "E" line.
std::string serveOne(LockManager& locks, LockBackend* backend, int fd, const std::string& line) {
    std::istringstream in(line);
    char op = 0;
    uint64_t key = 0;
    in >> op >> key;
    // The name differs from the "table1" of the test process, yet the two conflict as the tests
    // expect, since the key is what identifies the lock.
    LockTable table{backend, key, "t" + std::to_string(key)};
    int64_t recno = 0;
    switch (op) {
        case 'r': {  // lock a record: r key recno attempts pause-ms
            int attempts = 1;
            int pauseMs = 1;
            in >> recno >> attempts >> pauseMs;
            return locks.lockRecord(table, recno, {attempts, std::chrono::milliseconds(pauseMs)})
                       ? "1"
                       : "0";
        }
        case 'u':
            in >> recno;
            locks.unlockRecord(table, recno);
            return "1";
        case 'l': {  // answer at once, unlock the record after a delay
            int delayMs = 0;
            in >> recno >> delayMs;
            // Answered before the sleep so the test process can go on and run into the held
            // record. Requests sent meanwhile stay in the socket until the unlock is done.
            writeLine(fd, "1");
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            locks.unlockRecord(table, recno);
            // The "1" was already written, and a second answer would be read as the reply to the
            // next request, shifting all later answers by one.
            return "";
        }
        case 'w':
            in >> recno;
            return locks.lockWorkstation(table, recno, kOnce) ? "1" : "0";
        case 's':
            return locks.openShared(table) ? "1" : "0";
        case 'x':
            return locks.openExclusive(table) ? "1" : "0";
        case 'c': {
            int exclusive = 0;
            in >> exclusive;
            locks.close(table, exclusive != 0);
            return "1";
        }
        default:
            return "E unknown request " + line;
    }
}

// The child's whole life after the fork: cut off what it inherited, open a backend of its own,
// report "ready", then answer requests until the socket closes. It takes a factory instead of a
// backend because the session has to be opened in this process.
[[noreturn]] void serve(int fd, const BackendFactory& makeBackend) {
    // Nothing inherited from the test process may stand in for this session: its lock file
    // descriptions would share their locks, its server connection is not ours to use.
    if (fd != 3) {
        ::dup2(fd, 3);
    }
    ::close_range(4, ~0U, 0);
    // The socket is now descriptor 3 whatever its number was. The dup2 had to come before the
    // close_range, which also closes the original number when it was above 3.
    fd = 3;
    std::unique_ptr<LockBackend> backend;
    try {
        backend = makeBackend();
    } catch (const std::exception& e) {
        // Sent in place of "ready", so the LockChild constructor can put the reason in its
        // exception instead of waiting for the timeout.
        writeLine(fd, std::string("E ") + e.what());
        ::_exit(1);
    }
    LockManager locks;
    writeLine(fd, "ready");
    std::string line;
    // No timeout here, because a test may leave the child idle for any length of time. The loop
    // ends when the parent closes its end of the socket or dies.
    while (readLine(fd, line, -1)) {
        std::string answer;
        try {
            answer = serveOne(locks, backend.get(), fd, line);
        } catch (const std::exception& e) {
            answer = std::string("E ") + e.what();
        }
        if (!answer.empty()) {
            writeLine(fd, answer);
        }
    }
    // No destructors: they would close the test process's inherited resources too, and
    // the locks are to die with the process, not by unlocking.
    ::_exit(0);
}

/// A session in another process that takes and frees locks when asked.
class LockChild {
public:
    // Forks the child and waits for its "ready" line, so once the constructor returns the other
    // session is open and a refused lock cannot be mistaken for a slow start.
    explicit LockChild(const BackendFactory& makeBackend) {
        int fds[2];
        // The pair has to exist before the fork so that both processes hold it; each then closes
        // the end it does not use.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
            throw std::runtime_error("socketpair failed");
        }
        m_pid = ::fork();
        if (m_pid == -1) {
            throw std::runtime_error("fork failed");
        }
        if (m_pid == 0) {
            ::close(fds[0]);
            // Does not return: the child leaves through _exit inside serve, and so never runs the
            // rest of the test program.
            serve(fds[1], makeBackend);
        }
        ::close(fds[1]);
        // The parent's copy of the child's end is closed by now. If it stayed open, a dead child
        // would not show up as end of stream and readLine would sit out its timeout.
        m_fd = fds[0];
        std::string line;
        if (!readLine(m_fd, line, kAnswerTimeoutMs) || line != "ready") {
            throw std::runtime_error("lock child did not start: " + line);
        }
    }

    // The socket is closed before the wait, and the order matters: the child sits in a read
    // without a timeout and exits on end of stream, so waiting first would hang. After kill()
    // there is no process left to wait for, and m_pid is -1.
    ~LockChild() {
        if (m_fd != -1) {
            ::close(m_fd);
        }
        if (m_pid > 0) {
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }

    LockChild(const LockChild&) = delete;
    LockChild& operator=(const LockChild&) = delete;

    // Retries happen inside the child, so attempts times pauseMs has to stay well under the answer
    // timeout.
    bool lockRecord(uint64_t key, int64_t recno, int attempts = 1, int pauseMs = 1) {
        return ask("r " + std::to_string(key) + " " + std::to_string(recno) + " " +
                   std::to_string(attempts) + " " + std::to_string(pauseMs));
    }
    void unlockRecord(uint64_t key, int64_t recno) {
        ask("u " + std::to_string(key) + " " + std::to_string(recno));
    }
    /// Returns at once; the child frees the record after `delayMs`.
    void unlockRecordLater(uint64_t key, int64_t recno, int delayMs) {
        ask("l " + std::to_string(key) + " " + std::to_string(recno) + " " +
            std::to_string(delayMs));
    }
    bool lockWorkstation(uint64_t key, int64_t recno) {
        return ask("w " + std::to_string(key) + " " + std::to_string(recno));
    }
    bool openShared(uint64_t key) { return ask("s " + std::to_string(key)); }
    bool openExclusive(uint64_t key) { return ask("x " + std::to_string(key)); }
    void close(uint64_t key, bool exclusive) {
        ask("c " + std::to_string(key) + (exclusive ? " 1" : " 0"));
    }

    // SIGKILL leaves the child no chance to unlock anything, so whatever gets freed is freed by
    // the system or the server. Waiting for the process makes sure that it is gone before the test
    // goes on.
    void kill() {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        // Keeps the destructor from waiting a second time for a process that has already been
        // reaped.
        m_pid = -1;
    }

private:
    static constexpr int kAnswerTimeoutMs = 30000;

    // One round trip: true for "1", false for any other answer that does not start with "E".
    // Silence and "E" lines throw, so a broken child fails the test instead of passing for a
    // refused lock.
    bool ask(const std::string& request) {
        writeLine(m_fd, request);
        std::string answer;
        if (!readLine(m_fd, answer, kAnswerTimeoutMs)) {
            throw std::runtime_error("lock child gave no answer to " + request);
        }
        if (answer.starts_with("E")) {
            throw std::runtime_error("lock child failed: " + answer);
        }
        return answer == "1";
    }

    pid_t m_pid = -1;
    int m_fd = -1;
};

// ---------------------------------------------------------------------------------------

/// A lock file in a fresh folder (SQLite) or the test server (PostgreSQL), and backends on
/// it for as many sessions as a test needs.
class LockSite {
public:
    explicit LockSite(Engine engine) : m_engine(engine), m_base(nextKeyBase(engine)) {
        m_lockFile = (m_dir.path() / "data.lock").string();
        if (engine == Engine::Postgres) {
            // An unset variable and an empty one both leave m_uri empty, which ready() reports as
            // not ready.
            const char* uri = std::getenv("QUORVANE_TEST_PG_URI");
            m_uri = uri != nullptr ? uri : "";
        }
    }

    bool ready() const { return m_engine == Engine::Sqlite || !m_uri.empty(); }

    // Each call opens a session of its own, even within one process, and two of them exclude each
    // other. It is const and uses just the paths and settings stored here, so the child can call
    // it on its forked copy of the site.
    std::unique_ptr<LockBackend> newBackend() const {
        if (m_engine == Engine::Postgres) {
            return std::make_unique<PgLockBackend>(std::make_unique<PgConnection>(m_uri));
        }
        return std::make_unique<OfdLockBackend>(m_lockFile);
    }

    uint64_t key(int n) const { return m_base + static_cast<uint64_t>(n); }

    /// How the survivor asks after a holder was killed. A killed process's lock file
    /// descriptions are closed before it can be reaped, so one request must do; the server
    /// ends a dead client's session a moment after its socket closes, and frees that
    /// session's locks a partition at a time, so one may be free while another is not yet.
    LockRetry afterDeath() const {
        // 2500 tries with 2 ms between them allow the server about five seconds. On success the
        // wait ends at the first granted request.
        return m_engine == Engine::Postgres ? LockRetry{2500, std::chrono::milliseconds(2)} : kOnce;
    }

private:
    Engine m_engine;
    uint64_t m_base;
    TempDir m_dir;
    std::string m_lockFile;
    std::string m_uri;
};

// Holds one session in the test process, as a backend and the manager that uses it. Tests get the
// opposing session from child(), which is a local of the test body and so is gone before TearDown.
class LockManagerTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        m_site = std::make_unique<LockSite>(GetParam());
        if (!m_site->ready()) {
            // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown,
            // which is why the resets there must cope with null pointers.
            FAIL() << "PostgreSQL tests need QUORVANE_TEST_PG_URI (scripts/test sets it)";
        }
        m_backend = m_site->newBackend();
        m_locks = std::make_unique<LockManager>();
    }

    void TearDown() override {
        // The manager goes first: its destructor unlocks whatever it still holds, and does so
        // through the backend.
        m_locks.reset();
        m_backend.reset();
    }

    // The test process's view of lock n; the child reaches the same lock by passing key(n). The
    // name matters for messages, such as the "table1 record 2" handed to the wait hook.
    LockTable table(int n) const {
        return LockTable{m_backend.get(), key(n), "table" + std::to_string(n)};
    }
    uint64_t key(int n) const { return m_site->key(n); }
    /// Table locks take no retry of their own; this asks as the survivor asks for records.
    bool openExclusiveAfterDeath(const LockTable& table) {
        const LockRetry retry = m_site->afterDeath();
        // With kOnce this is one request and no pause, as attempt 1 already meets the limit. With
        // the PostgreSQL values there are up to 2500 requests and 2499 pauses.
        for (int attempt = 1;; ++attempt) {
            if (m_locks->openExclusive(table)) {
                return true;
            }
            if (attempt >= retry.attempts) {
                return false;
            }
            std::this_thread::sleep_for(retry.pause);
        }
    }
    std::unique_ptr<LockChild> child() const {
        const LockSite* site = m_site.get();
        // The captured pointer is used inside the LockChild constructor, in the forked process,
        // while the site is still alive.
        return std::make_unique<LockChild>([site] { return site->newBackend(); });
    }

    std::unique_ptr<LockSite> m_site;
    std::unique_ptr<LockBackend> m_backend;
    std::unique_ptr<LockManager> m_locks;
};

TEST_P(LockManagerTest, RecordHeldByAnotherProcessIsRefusedUntilReleased) {
    auto other = child();
    ASSERT_TRUE(other->lockRecord(key(1), 7));

    // All three tries fall while the child holds the record, so retrying alone must not win it,
    // and the failed request must leave no trace in holdsRecord.
    EXPECT_FALSE(m_locks->lockRecord(table(1), 7, {3, std::chrono::milliseconds(2)}));
    EXPECT_FALSE(m_locks->holdsRecord(table(1), 7));
    EXPECT_TRUE(m_locks->lockRecord(table(1), 8, kOnce));

    other->unlockRecord(key(1), 7);
    EXPECT_TRUE(m_locks->lockRecord(table(1), 7, kOnce));
    EXPECT_FALSE(other->lockRecord(key(1), 7, 3, 2));
}

TEST_P(LockManagerTest, RetriesWaitForARecordFreedMeanwhile) {
    auto other = child();
    ASSERT_TRUE(other->lockRecord(key(1), 3));
    other->unlockRecordLater(key(1), 3, 100);

    // Falls within the 100 ms before the child unlocks, which shows that the record is really
    // held. The next request has 20000 tries about 1 ms apart, far more than the delay needs, and
    // returns as soon as one is granted.
    EXPECT_FALSE(m_locks->lockRecord(table(1), 3, kOnce));
    EXPECT_TRUE(m_locks->lockRecord(table(1), 3, {20000, std::chrono::milliseconds(1)}));
}

TEST_P(LockManagerTest, KilledHolderFreesItsLocksAtOnce) {
    auto other = child();
    ASSERT_TRUE(other->lockRecord(key(1), 5));
    ASSERT_TRUE(other->lockWorkstation(key(2), 1));
    ASSERT_TRUE(other->openShared(key(3)));
    ASSERT_TRUE(other->openExclusive(key(4)));
    // Shows that the child's lock does conflict, without which the grants after the kill would
    // prove nothing.
    ASSERT_FALSE(m_locks->lockRecord(table(1), 5, kOnce));

    other->kill();

    EXPECT_TRUE(m_locks->lockRecord(table(1), 5, m_site->afterDeath()));
    // The child held this row as its workstation lock. A plain record request gets it back, since
    // both kinds compete for the same record.
    EXPECT_TRUE(m_locks->lockRecord(table(2), 1, m_site->afterDeath()));
    EXPECT_TRUE(openExclusiveAfterDeath(table(3)));
    EXPECT_TRUE(openExclusiveAfterDeath(table(4)));
}

TEST_P(LockManagerTest, ReentrantRecordLockNeedsOneUnlockPerGrant) {
    auto other = child();
    ASSERT_TRUE(m_locks->lockRecord(table(1), 9, kOnce));
    ASSERT_TRUE(m_locks->lockRecord(table(1), 9, kOnce));
    // The count is of locked records, not of grants: two grants on record 9 count as one.
    EXPECT_EQ(m_locks->recordLockCount(), 1);

    m_locks->unlockRecord(table(1), 9);
    EXPECT_TRUE(m_locks->holdsRecord(table(1), 9));
    EXPECT_FALSE(other->lockRecord(key(1), 9));

    m_locks->unlockRecord(table(1), 9);
    EXPECT_FALSE(m_locks->holdsRecord(table(1), 9));
    EXPECT_EQ(m_locks->recordLockCount(), 0);
    EXPECT_TRUE(other->lockRecord(key(1), 9));
}

TEST_P(LockManagerTest, SeveralRecordsAreLockedAllOrNone) {
    auto other = child();
    ASSERT_TRUE(other->lockRecord(key(1), 5));
    ASSERT_TRUE(m_locks->lockRecord(table(1), 2, kOnce));  // held before the request
    int64_t refused = 0;
    // Record 4 is free and 5 is not, so whatever was taken for this request has to be given back.
    // Record 2 keeps the grant it had before, which leaves a count of 1, and `refused` names the
    // record that stood in the way.
    EXPECT_FALSE(m_locks->lockRecords(table(1), {2, 4, 5, 6}, kOnce, &refused));
    EXPECT_EQ(refused, 5);
    EXPECT_EQ(m_locks->recordLockCount(), 1);
    EXPECT_TRUE(other->lockRecord(key(1), 4));  // none of the others was kept
    other->unlockRecord(key(1), 4);
    // Both of the child's records must be free before the second try: 5, which caused the refusal,
    // and 4, which the child took to prove that it had been released.
    other->unlockRecord(key(1), 5);

    ASSERT_TRUE(m_locks->lockRecords(table(1), {2, 4, 5, 6}, kOnce, &refused));
    EXPECT_EQ(m_locks->recordLockCount(), 4);
    EXPECT_FALSE(other->lockRecord(key(1), 6));
    // Record 2 has two grants by now and drops to one, so it stays locked while 4, 5 and 6 become
    // free.
    m_locks->unlockRecords(table(1), {2, 4, 5, 6});
    EXPECT_TRUE(m_locks->holdsRecord(table(1), 2));  // its earlier grant stays
    EXPECT_EQ(m_locks->recordLockCount(), 1);
    EXPECT_TRUE(other->lockRecord(key(1), 6));
    EXPECT_FALSE(other->lockRecord(key(1), 2));
}

TEST_P(LockManagerTest, RecordsOfSeveralTablesAreLockedAllOrNone) {
    auto other = child();
    ASSERT_TRUE(other->lockRecord(key(2), 5));
    ASSERT_TRUE(m_locks->lockRecord(table(1), 2, kOnce));  // held before the request
    const std::vector<std::pair<LockTable, std::vector<int64_t>>> sets = {
        {table(1), {2, 3}}, {table(2), {4, 5}}, {table(3), {5}}};
    // One held record, number 5 of table 2, refuses all three sets, including table 3, whose own
    // record 5 is free.
    EXPECT_FALSE(m_locks->lockRecordSets(sets, kOnce));
    EXPECT_EQ(m_locks->recordLockCount(), 1);
    EXPECT_TRUE(other->lockRecord(key(1), 3));  // none of the others was kept
    EXPECT_TRUE(other->lockRecord(key(2), 4));
    EXPECT_TRUE(other->lockRecord(key(3), 5));
    // Frees the three records the child took as probes, along with record 5 of table 2, which it
    // has held from the start.
    for (const auto& [table, recno] : {std::pair{1, 3}, {2, 4}, {2, 5}, {3, 5}}) {
        other->unlockRecord(key(table), recno);
    }

    ASSERT_TRUE(m_locks->lockRecordSets(sets, kOnce));
    // Records 2 and 3 of table 1, 4 and 5 of table 2 and 5 of table 3. Record 2 was held already
    // and is not counted twice.
    EXPECT_EQ(m_locks->recordLockCount(), 5);
    EXPECT_FALSE(other->lockRecord(key(1), 3));
    EXPECT_FALSE(other->lockRecord(key(2), 5));
    EXPECT_FALSE(other->lockRecord(key(3), 5));
    EXPECT_TRUE(other->lockRecord(key(1), 5));  // the same number of another table is free
    other->unlockRecord(key(1), 5);
    m_locks->unlockRecordSets(sets);
    EXPECT_TRUE(m_locks->holdsRecord(table(1), 2));  // its earlier grant stays
    EXPECT_EQ(m_locks->recordLockCount(), 1);
    EXPECT_TRUE(other->lockRecord(key(1), 3));
    EXPECT_TRUE(other->lockRecord(key(2), 5));
    EXPECT_TRUE(other->lockRecord(key(3), 5));
    EXPECT_FALSE(other->lockRecord(key(1), 2));
}

TEST_P(LockManagerTest, ReleaseAllKeepsWorkstationAndTableLocks) {
    auto other = child();
    ASSERT_TRUE(m_locks->lockWorkstation(table(1), 4, kOnce));
    ASSERT_TRUE(m_locks->openShared(table(2)));
    ASSERT_TRUE(m_locks->openExclusive(table(3)));
    ASSERT_TRUE(m_locks->lockRecord(table(2), 10, kOnce));
    // A second grant on the same record: releaseAll has to drop both at once, where unlockRecord
    // would take two calls.
    ASSERT_TRUE(m_locks->lockRecord(table(2), 10, kOnce));
    ASSERT_TRUE(m_locks->lockRecord(table(3), 11, kOnce));

    m_locks->releaseAll();

    // Zero although the workstation row is still locked, so that row is not part of this count.
    EXPECT_EQ(m_locks->recordLockCount(), 0);
    EXPECT_TRUE(m_locks->holdsWorkstation());
    EXPECT_TRUE(m_locks->holdsExclusive(table(3)));
    EXPECT_TRUE(other->lockRecord(key(2), 10));
    EXPECT_TRUE(other->lockRecord(key(3), 11));
    EXPECT_FALSE(other->lockRecord(key(1), 4));
    // Table 2 is still open shared and table 3 exclusive, so the child is tested with the weakest
    // request each of them must refuse.
    EXPECT_FALSE(other->openExclusive(key(2)));
    EXPECT_FALSE(other->openShared(key(3)));
}

TEST_P(LockManagerTest, UnlockTableFreesOnlyThatTablesRecords) {
    auto other = child();
    ASSERT_TRUE(m_locks->lockRecord(table(1), 1, kOnce));
    ASSERT_TRUE(m_locks->lockRecord(table(1), 2, kOnce));
    ASSERT_TRUE(m_locks->lockRecord(table(2), 1, kOnce));
    ASSERT_TRUE(m_locks->lockWorkstation(table(1), 3, kOnce));

    m_locks->unlockTable(table(1));

    EXPECT_EQ(m_locks->recordLockCount(), 1);
    EXPECT_TRUE(m_locks->holdsRecord(table(2), 1));
    EXPECT_TRUE(m_locks->holdsWorkstation());
    EXPECT_TRUE(other->lockRecord(key(1), 1));
    EXPECT_TRUE(other->lockRecord(key(1), 2));
    EXPECT_FALSE(other->lockRecord(key(2), 1));
    // Row 3 belongs to the unlocked table but is held as the workstation lock, which unlockTable
    // leaves alone.
    EXPECT_FALSE(other->lockRecord(key(1), 3));
}

TEST_P(LockManagerTest, WorkstationRowLockedAsRecordTooStaysWithTheWorkstation) {
    auto other = child();
    ASSERT_TRUE(m_locks->lockWorkstation(table(1), 6, kOnce));
    ASSERT_TRUE(m_locks->lockRecord(table(1), 6, kOnce));
    m_locks->unlockRecord(table(1), 6);
    // The record grant is gone, but the workstation still holds row 6, and holdsRecord reports the
    // row as held for either reason.
    EXPECT_TRUE(m_locks->holdsRecord(table(1), 6));
    EXPECT_FALSE(other->lockRecord(key(1), 6));

    ASSERT_TRUE(m_locks->lockRecord(table(1), 6, kOnce));
    m_locks->releaseWorkstation();
    // The reverse order: the workstation lets go first and the record grant alone keeps the row
    // locked until its own unlock.
    EXPECT_FALSE(other->lockRecord(key(1), 6));

    m_locks->unlockRecord(table(1), 6);
    EXPECT_TRUE(other->lockRecord(key(1), 6));
}

TEST_P(LockManagerTest, WorkstationLockMovesToANewRow) {
    auto other = child();
    ASSERT_TRUE(m_locks->lockWorkstation(table(1), 1, kOnce));
    // A manager holds one workstation row at a time, so being granted row 2 gives up row 1.
    ASSERT_TRUE(m_locks->lockWorkstation(table(1), 2, kOnce));

    EXPECT_TRUE(other->lockRecord(key(1), 1));
    EXPECT_FALSE(other->lockRecord(key(1), 2));
    // The child has row 1 by now, so the move back is refused. Row 2 must survive that, or a
    // failed move would leave the workstation without a lock.
    EXPECT_FALSE(m_locks->lockWorkstation(table(1), 1, kOnce));
    EXPECT_TRUE(m_locks->holdsRecord(table(1), 2));
}

TEST_P(LockManagerTest, UntilGrantedGivesUpWhenTheWaitHookSaysSo) {
    auto other = child();
    ASSERT_TRUE(other->lockRecord(key(1), 2));
    std::vector<std::pair<std::string, int>> asked;
    m_locks->setWaitHook([&](const std::string& what, int attempt) {
        asked.emplace_back(what, attempt);
        // False ends the wait. As the retry has no limit on its attempts, this is what makes the
        // request return.
        return false;
    });

    EXPECT_FALSE(m_locks->lockRecord(table(1), 2, {LockRetry::kUntilGranted}));

    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "table1 record 2");
    EXPECT_EQ(asked[0].second, 1);
    EXPECT_FALSE(m_locks->holdsRecord(table(1), 2));
    EXPECT_EQ(m_locks->recordLockCount(), 0);
}

TEST_P(LockManagerTest, UntilGrantedWaitsWhileTheHookAgrees) {
    auto other = child();
    ASSERT_TRUE(other->lockRecord(key(1), 2));
    other->unlockRecordLater(key(1), 2, 150);
    int asked = 0;
    m_locks->setWaitHook([&](const std::string&, int) {
        ++asked;
        return true;
    });

    EXPECT_TRUE(m_locks->lockRecord(table(1), 2, {LockRetry::kUntilGranted}));
    // The first request comes well inside the 150 ms and is refused, so the hook is asked at least
    // once before the grant.
    EXPECT_GE(asked, 1);
    EXPECT_FALSE(other->lockRecord(key(1), 2));
}

TEST_P(LockManagerTest, TwoManagersInOneProcessExcludeEachOther) {
    auto secondBackend = m_site->newBackend();
    // Declared after its backend and therefore destroyed before it, while the locks it still holds
    // can be released through that backend.
    LockManager second;
    LockTable theirs{secondBackend.get(), key(1), "table1"};

    ASSERT_TRUE(m_locks->lockRecord(table(1), 1, kOnce));
    EXPECT_FALSE(second.lockRecord(theirs, 1, kOnce));
    ASSERT_TRUE(second.openShared(theirs));
    EXPECT_FALSE(m_locks->openExclusive(table(1)));
    ASSERT_TRUE(m_locks->openShared(table(1)));
    // Both managers have the table open shared, so neither can go exclusive until the other
    // closes.
    EXPECT_FALSE(second.openExclusive(theirs));

    m_locks->unlockRecord(table(1), 1);
    m_locks->close(table(1), false);
    EXPECT_TRUE(second.lockRecord(theirs, 1, kOnce));
    EXPECT_TRUE(second.openExclusive(theirs));
    EXPECT_FALSE(m_locks->openShared(table(1)));
}

TEST_P(LockManagerTest, ExclusiveOpeningReplacesOwnSharedLockWhileHeld) {
    auto other = child();
    ASSERT_TRUE(m_locks->openShared(table(1)));
    ASSERT_TRUE(m_locks->openExclusive(table(1)));
    // The manager now has two shared openings and one exclusive opening of the same table, and the
    // strongest of them decides what others are refused.
    ASSERT_TRUE(m_locks->openShared(table(1)));
    EXPECT_FALSE(other->openShared(key(1)));

    // Closing the exclusive opening falls back to a shared lock instead of freeing the table: the
    // child may open it shared but not exclusive.
    m_locks->close(table(1), true);
    EXPECT_FALSE(m_locks->holdsExclusive(table(1)));
    EXPECT_TRUE(other->openShared(key(1)));
    EXPECT_FALSE(other->openExclusive(key(1)));

    m_locks->close(table(1), false);
    // One of the two shared openings is left and still refuses the child. After the second close
    // the child can turn its own shared lock into an exclusive one.
    EXPECT_FALSE(other->openExclusive(key(1)));
    m_locks->close(table(1), false);
    EXPECT_TRUE(other->openExclusive(key(1)));
}

TEST_P(LockManagerTest, SharedOpeningUnderOwnExclusiveLockLeavesItExclusive) {
    auto other = child();
    ASSERT_TRUE(m_locks->openExclusive(table(1)));
    ASSERT_TRUE(m_locks->openShared(table(1)));
    EXPECT_FALSE(other->openShared(key(1)));

    // Closing the shared opening must not weaken the lock, because the exclusive opening is still
    // counted.
    m_locks->close(table(1), false);
    EXPECT_TRUE(m_locks->holdsExclusive(table(1)));
    EXPECT_FALSE(other->openShared(key(1)));

    m_locks->close(table(1), true);
    EXPECT_TRUE(other->openExclusive(key(1)));
}

TEST_P(LockManagerTest, RefusedUpgradeKeepsTheSharedLock) {
    auto other = child();
    ASSERT_TRUE(other->openShared(key(1)));
    ASSERT_TRUE(m_locks->openShared(table(1)));

    EXPECT_FALSE(m_locks->openExclusive(table(1)));
    EXPECT_FALSE(m_locks->holdsExclusive(table(1)));
    // The child gives up its shared lock first, so its exclusive request can be refused by nothing
    // but the lock that the failed upgrade left in place.
    other->close(key(1), false);
    EXPECT_FALSE(other->openExclusive(key(1)));
}

TEST_P(LockManagerTest, ExclusiveOpeningsAreCounted) {
    auto other = child();
    ASSERT_TRUE(m_locks->openExclusive(table(1)));
    ASSERT_TRUE(m_locks->openExclusive(table(1)));

    m_locks->close(table(1), true);
    EXPECT_TRUE(m_locks->holdsExclusive(table(1)));
    EXPECT_FALSE(other->openShared(key(1)));
    m_locks->close(table(1), true);
    EXPECT_TRUE(other->openShared(key(1)));
}

TEST_P(LockManagerTest, RecordAndTableLocksAreApart) {
    auto other = child();
    ASSERT_TRUE(m_locks->openExclusive(table(1)));
    // Record 0 is the lowest valid number. An exclusive table lock does not block the records of
    // that table, and a locked record does not block an exclusive opening.
    ASSERT_TRUE(m_locks->lockRecord(table(2), 0, kOnce));

    EXPECT_TRUE(other->lockRecord(key(1), 0));
    EXPECT_TRUE(other->lockRecord(key(1), 1));
    EXPECT_TRUE(other->openExclusive(key(2)));
}

TEST_P(LockManagerTest, DestructorReleasesEverything) {
    ASSERT_TRUE(m_locks->lockRecord(table(1), 1, kOnce));
    ASSERT_TRUE(m_locks->lockWorkstation(table(1), 2, kOnce));
    ASSERT_TRUE(m_locks->openShared(table(2)));
    ASSERT_TRUE(m_locks->openShared(table(3)));
    // Table 3 is opened both ways, so the destructor has to clear the shared opening under the
    // exclusive one as well for the child to get the table.
    ASSERT_TRUE(m_locks->openExclusive(table(3)));

    m_locks.reset();

    // The backend stays open: only the manager's own unlocks can have freed the locks.
    auto other = child();
    EXPECT_TRUE(other->lockRecord(key(1), 1));
    EXPECT_TRUE(other->lockRecord(key(1), 2));
    EXPECT_TRUE(other->openExclusive(key(2)));
    EXPECT_TRUE(other->openExclusive(key(3)));
}

QUORVANE_INSTANTIATE_ENGINES(LockManagerTest);

// ---------------------------------------------------------------------------------------
// Table locks between two processes, in each direction.

struct TableLockCase {
    const char* name;
    // Mode of the lock taken first; the next field is the mode the other side then asks for, and
    // `granted` whether it should get it while the first lock stands. True means exclusive, false
    // shared.
    bool holderExclusive;
    bool requestExclusive;
    bool granted;
};

// The four combinations of two modes. Two shared locks are the one pair that can coexist.
const TableLockCase kTableLockCases[] = {
    {"SharedRefusesExclusive", false, true, false},
    {"ExclusiveRefusesShared", true, false, false},
    {"ExclusiveRefusesExclusive", true, true, false},
    {"SharedAdmitsShared", false, false, true},
};

// Runs each row of the table on each engine, once with the child holding first and once with this
// process. Each test makes its manager as a local, so it is destroyed before the fixture's
// backend.
class TableLockTest : public ::testing::TestWithParam<std::tuple<Engine, TableLockCase>> {
protected:
    void SetUp() override {
        m_site = std::make_unique<LockSite>(std::get<0>(GetParam()));
        if (!m_site->ready()) {
            FAIL() << "PostgreSQL tests need QUORVANE_TEST_PG_URI (scripts/test sets it)";
        }
        m_backend = m_site->newBackend();
    }
    const TableLockCase& row() const { return std::get<1>(GetParam()); }
    LockTable table() const { return LockTable{m_backend.get(), m_site->key(1), "table1"}; }
    std::unique_ptr<LockChild> child() const {
        const LockSite* site = m_site.get();
        return std::make_unique<LockChild>([site] { return site->newBackend(); });
    }

    std::unique_ptr<LockSite> m_site;
    std::unique_ptr<LockBackend> m_backend;
};

TEST_P(TableLockTest, OtherProcessHolds) {
    auto other = child();
    uint64_t key = m_site->key(1);
    ASSERT_TRUE(row().holderExclusive ? other->openExclusive(key) : other->openShared(key));
    LockManager locks;

    bool granted =
        row().requestExclusive ? locks.openExclusive(table()) : locks.openShared(table());
    EXPECT_EQ(granted, row().granted);
    // Gives back a granted lock so that the second round starts with nothing held on this side.
    if (granted) {
        locks.close(table(), row().requestExclusive);
    }

    other->close(key, row().holderExclusive);
    // With the holder gone the same request must succeed, which proves that an earlier refusal
    // came from the holder's lock.
    granted = row().requestExclusive ? locks.openExclusive(table()) : locks.openShared(table());
    EXPECT_TRUE(granted);
}

TEST_P(TableLockTest, ThisProcessHolds) {
    auto other = child();
    uint64_t key = m_site->key(1);
    LockManager locks;
    ASSERT_TRUE(row().holderExclusive ? locks.openExclusive(table()) : locks.openShared(table()));

    bool granted = row().requestExclusive ? other->openExclusive(key) : other->openShared(key);
    EXPECT_EQ(granted, row().granted);
    if (granted) {
        other->close(key, row().requestExclusive);
    }

    // Must name the mode that was opened, since shared and exclusive openings are counted apart.
    locks.close(table(), row().holderExclusive);
    granted = row().requestExclusive ? other->openExclusive(key) : other->openShared(key);
    EXPECT_TRUE(granted);
}

// Builds names such as "Sqlite_SharedAdmitsShared". GoogleTest requires them to be unique and made
// of letters, digits and underscores.
std::string tableLockName(const ::testing::TestParamInfo<std::tuple<Engine, TableLockCase>>& info) {
    const char* engine = std::get<0>(info.param) == Engine::Sqlite ? "Sqlite" : "Postgres";
    return std::string(engine) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Engines, TableLockTest,
                         ::testing::Combine(::testing::ValuesIn(quorvane::testing::testEngines()),
                                            ::testing::ValuesIn(kTableLockCases)),
                         tableLockName);

// ---------------------------------------------------------------------------------------
// Keys a backend cannot represent are refused loudly rather than folded onto other locks.

struct KeyRangeCase {
    const char* name;
    Engine engine;
    int64_t recno;
    // False means that the request must throw, not that it returns false.
    bool accepted;
};

// The limits differ by engine: SQLite lock files take record numbers up to 2^32 - 1 = 4294967295,
// PostgreSQL up to 2^31 - 1 = 2147483647. So 2^31 is accepted by the first and refused by the
// second, and -1 is refused by both.
const KeyRangeCase kKeyRangeCases[] = {
    {"SqliteRecnoPastInt4", Engine::Sqlite, int64_t{1} << 31, true},
    {"SqliteHighestRecno", Engine::Sqlite, (int64_t{1} << 32) - 1, true},
    {"SqliteRecnoPast32Bits", Engine::Sqlite, int64_t{1} << 32, false},
    {"SqliteNegativeRecno", Engine::Sqlite, -1, false},
    {"PostgresHighestRecno", Engine::Postgres, (int64_t{1} << 31) - 1, true},
    {"PostgresRecnoPastInt4", Engine::Postgres, int64_t{1} << 31, false},
    {"PostgresNegativeRecno", Engine::Postgres, -1, false},
};

// Picks the rows whose engine is part of this run, so that no test is created for an engine that
// testEngines() leaves out.
std::vector<KeyRangeCase> keyRangeCasesOfThisRun() {
    std::vector<KeyRangeCase> rows;
    for (Engine engine : quorvane::testing::testEngines()) {
        for (const auto& row : kKeyRangeCases) {
            if (row.engine == engine) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

class KeyRangeTest : public ::testing::TestWithParam<KeyRangeCase> {};

TEST_P(KeyRangeTest, RecordNumber) {
    LockSite site(GetParam().engine);
    ASSERT_TRUE(site.ready()) << "PostgreSQL tests need QUORVANE_TEST_PG_URI";
    auto backend = site.newBackend();
    // A second session used directly, without a manager, so its answers show the backend's locks
    // and no bookkeeping.
    auto other = site.newBackend();
    LockManager locks;
    LockTable table{backend.get(), site.key(1), "table1"};
    int64_t recno = GetParam().recno;

    if (!GetParam().accepted) {
        try {
            (void)locks.lockRecord(table, recno, kOnce);
            // Reached when the call returns at all. Even false would be wrong here, since a caller
            // would read it as a record held by someone else and might keep retrying.
            ADD_FAILURE() << "record " << recno << " was accepted";
        } catch (const StoreError& e) {
            EXPECT_EQ(e.code(), StoreErrorCode::Engine);
        }
        EXPECT_FALSE(locks.holdsRecord(table, recno));
        return;
    }
    ASSERT_TRUE(locks.lockRecord(table, recno, kOnce));
    EXPECT_FALSE(other->tryLockRecord(site.key(1), recno));
    // The neighbours in every direction stay free.
    EXPECT_TRUE(other->tryLockRecord(site.key(1), recno - 1));
    // The same number under the keys on either side. If high bits of a large record number spilled
    // into the table's part of the lock, one of these would be refused. The record above is not
    // tried, as it may lie past the limit.
    EXPECT_TRUE(other->tryLockRecord(site.key(0), recno));
    EXPECT_TRUE(other->tryLockRecord(site.key(2), recno));
}

INSTANTIATE_TEST_SUITE_P(Engines, KeyRangeTest, ::testing::ValuesIn(keyRangeCasesOfThisRun()),
                         [](const ::testing::TestParamInfo<KeyRangeCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------
// The retry rule, against a backend that refuses a set number of requests.

/// Refuses the first `refusals` record requests, then grants; counts every request.
class RefusingBackend : public LockBackend {
public:
    explicit RefusingBackend(int refusals) : m_refusals(refusals) {}
    // The count goes up before the comparison: with 2 refusals, requests 1 and 2 fail and request
    // 3 is granted. Key and record number are ignored, so requests for different records share one
    // count.
    bool tryLockRecord(uint64_t, int64_t) override { return ++m_requests > m_refusals; }
    void unlockRecord(uint64_t, int64_t) override { ++m_unlocks; }
    // Table locks are granted and left out of both counters, which therefore speak of records
    // alone.
    bool tryLockTable(uint64_t, bool) override { return true; }
    void unlockTable(uint64_t, bool) override {}
    int requests() const { return m_requests; }
    int unlocks() const { return m_unlocks; }

private:
    int m_refusals;
    int m_requests = 0;
    int m_unlocks = 0;
};

struct RetryCase {
    const char* name;
    int attempts;
    int refusals;
    bool granted;
    // How often the backend must have been asked by the time lockRecord returns, including the
    // request that was granted.
    int requests;
};

// The attempts include the first request: 3 attempts against 2 refusals end in a grant on request
// 3, while 10 refusals stop it after 3. Zero attempts still ask once. Without a limit, 25 refusals
// take 26 requests.
const RetryCase kRetryCases[] = {
    {"OneAttemptIsOneRequest", 1, 5, false, 1},
    {"NoAttemptsIsStillOneRequest", 0, 5, false, 1},
    {"GrantedAtOnce", 3, 0, true, 1},
    {"GrantedOnTheLastAttempt", 3, 2, true, 3},
    {"RefusedAfterEveryAttempt", 3, 10, false, 3},
    {"UntilGrantedKeepsAsking", LockRetry::kUntilGranted, 25, true, 26},
};

class LockRetryTest : public ::testing::TestWithParam<RetryCase> {};

// No wait hook is set, so the row without a limit also shows that a manager keeps asking when
// there is no hook to consult.
TEST_P(LockRetryTest, Requests) {
    RefusingBackend backend(GetParam().refusals);
    LockManager locks;
    LockTable table{&backend, 1, "table1"};

    bool granted = locks.lockRecord(table, 1, {GetParam().attempts, std::chrono::milliseconds(1)});

    EXPECT_EQ(granted, GetParam().granted);
    EXPECT_EQ(backend.requests(), GetParam().requests);
    EXPECT_EQ(locks.holdsRecord(table, 1), GetParam().granted);
}

INSTANTIATE_TEST_SUITE_P(Rules, LockRetryTest, ::testing::ValuesIn(kRetryCases),
                         [](const ::testing::TestParamInfo<RetryCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(LockWaitHookTest, AskedAfterTheFirstRefusalNotOnEveryTry) {
    RefusingBackend backend(20);
    LockManager locks;
    std::vector<int> attempts;
    locks.setWaitHook([&](const std::string&, int attempt) {
        attempts.push_back(attempt);
        return true;
    });

    EXPECT_TRUE(locks.lockRecord({&backend, 1, "table1"}, 1,
                                 {LockRetry::kUntilGranted, std::chrono::milliseconds(1)}));
    ASSERT_FALSE(attempts.empty());
    // The attempt number passed on is that of the refused request, counted from 1.
    EXPECT_EQ(attempts.front(), 1);
    EXPECT_LT(attempts.size(), 21u);
}

TEST(LockWaitHookTest, AskedAgainWhileTheWaitGoesOn) {
    // 80 pauses of at least 10 ms outlast the first ask by more than 500 ms.
    RefusingBackend backend(80);
    LockManager locks;
    int asked = 0;
    locks.setWaitHook([&](const std::string&, int) {
        ++asked;
        return true;
    });

    EXPECT_TRUE(locks.lockRecord({&backend, 1, "table1"}, 1,
                                 {LockRetry::kUntilGranted, std::chrono::milliseconds(10)}));
    EXPECT_GE(asked, 2);
    // Asking after each refusal would give 80 calls, so a lower count shows that the hook is
    // spaced out over the wait.
    EXPECT_LT(asked, 80);
}

TEST(LockWaitHookTest, CancelStopsAfterOneRequest) {
    RefusingBackend backend(1000);
    LockManager locks;
    locks.setWaitHook([](const std::string&, int) { return false; });

    EXPECT_FALSE(locks.lockRecord({&backend, 1, "table1"}, 1, {LockRetry::kUntilGranted}));
    // The backend would refuse 999 more requests, so a count of 1 means that the hook's answer
    // ended the wait before the next one.
    EXPECT_EQ(backend.requests(), 1);
}

TEST(LockManagerCountTest, BackendLockedOnceAndFreedOnceForReentrantGrants) {
    // Lives outside the inner block so that its counters can still be read after the manager's
    // destructor has run.
    RefusingBackend backend(0);
    LockTable table{&backend, 1, "table1"};
    {
        LockManager locks;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(locks.lockRecord(table, 1, {1}));
        }
        locks.unlockRecord(table, 1);
        locks.unlockRecord(table, 1);
        // Two of the three grants are returned, and the backend must not have heard of it yet.
        EXPECT_EQ(backend.unlocks(), 0);
        locks.unlockRecord(table, 1);
        // One unlock more than there were grants. It must not reach the backend, so the count
        // stays at 1.
        locks.unlockRecord(table, 1);
        EXPECT_EQ(backend.unlocks(), 1);
        // Left locked on purpose, so that the end of the block has something to release.
        ASSERT_TRUE(locks.lockRecord(table, 2, {1}));
    }
    // One request for the three grants on record 1 and one for record 2. The unlocks are the third
    // unlock of record 1 and the destructor's release of record 2.
    EXPECT_EQ(backend.requests(), 2);
    EXPECT_EQ(backend.unlocks(), 2);
}

}  // namespace
}  // namespace quorvane::platform
