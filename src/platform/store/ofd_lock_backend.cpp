#include "platform/store/lock_manager.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/store/store_error.h"

namespace quorvane::platform {

namespace {

constexpr uint64_t kMaxTableId = (uint64_t{1} << 30) - 1;
constexpr uint64_t kMaxRecno = (uint64_t{1} << 32) - 1;
constexpr off_t kTableLockBase = off_t{1} << 62;

std::string errnoText(int error) {
    return std::strerror(error);
}

off_t recordOffset(uint64_t table, int64_t recno) {
    // Out-of-range keys would land on another table's bytes (or the table-lock range) and
    // lock the wrong thing without any sign, so they are refused outright.
    if (table > kMaxTableId || recno < 0 || static_cast<uint64_t>(recno) > kMaxRecno) {
        throw StoreError(StoreErrorCode::Engine, "record lock key out of range: table " +
                                                     std::to_string(table) + ", record " +
                                                     std::to_string(recno));
    }
    return static_cast<off_t>(table << 32 | static_cast<uint64_t>(recno));
}

off_t tableOffset(uint64_t table) {
    if (table > kMaxTableId) {
        throw StoreError(StoreErrorCode::Engine,
                         "table lock key out of range: " + std::to_string(table));
    }
    return kTableLockBase + static_cast<off_t>(table);
}

// One non-blocking request on one byte; false when another open file description holds a
// conflicting lock.
bool setLock(int fd, short type, off_t offset) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    fl.l_pid = 0;  // must be 0 for open-file-description locks
    while (fcntl(fd, F_OFD_SETLK, &fl) == -1) {
        int error = errno;
        if (error == EINTR) {
            continue;
        }
        if ((error == EAGAIN || error == EACCES) && type != F_UNLCK) {
            return false;
        }
        throw StoreError(StoreErrorCode::Engine, "lock request failed: " + errnoText(error));
    }
    return true;
}

}  // namespace

OfdLockBackend::OfdLockBackend(const std::string& lockFilePath) {
    // O_CLOEXEC: a program started from this process must not inherit the description,
    // or the locks would outlive us inside it.
    m_fd = ::open(lockFilePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
    if (m_fd == -1) {
        int error = errno;
        StoreErrorCode code = error == ENOENT || error == ENOTDIR ? StoreErrorCode::InvalidPath
                                                                  : StoreErrorCode::Engine;
        throw StoreError(code,
                         "cannot open the lock file " + lockFilePath + ": " + errnoText(error));
    }
}

OfdLockBackend::~OfdLockBackend() {
    // Closing the description frees every lock taken through it.
    if (m_fd != -1) {
        ::close(m_fd);
    }
}

bool OfdLockBackend::tryLockRecord(uint64_t table, int64_t recno) {
    return setLock(m_fd, F_WRLCK, recordOffset(table, recno));
}

void OfdLockBackend::unlockRecord(uint64_t table, int64_t recno) {
    setLock(m_fd, F_UNLCK, recordOffset(table, recno));
}

bool OfdLockBackend::tryLockTable(uint64_t table, bool exclusive) {
    // A request on a byte this description already holds converts the held lock in place;
    // a refused upgrade leaves the shared lock as it was.
    return setLock(m_fd, exclusive ? F_WRLCK : F_RDLCK, tableOffset(table));
}

void OfdLockBackend::unlockTable(uint64_t table, bool exclusive) {
    (void)exclusive;
    setLock(m_fd, F_UNLCK, tableOffset(table));
}

}  // namespace quorvane::platform
