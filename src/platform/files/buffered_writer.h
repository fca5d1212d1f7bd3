#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/atomic_file.h"

namespace quorvane::platform {

/// The output of the text-file writers: bytes gathered in memory and written in pieces to an
/// AtomicFile, which commit() puts in place. After a failed write or commit the writer is
/// closed for good: the temporary file is incomplete and is removed, never put in place.
/// Failures are results, with the error text in `error`.
class BufferedWriter {
public:
    explicit BufferedWriter(std::filesystem::path file);
    ~BufferedWriter();
    BufferedWriter(const BufferedWriter&) = delete;
    BufferedWriter& operator=(const BufferedWriter&) = delete;

    /// Creates the temporary file, unless open() made it before; false with `error` when the
    /// folder cannot be written.
    [[nodiscard]] bool open(std::string& error);
    /// True once open() made the temporary file, until a write or commit fails.
    bool opened() const { return m_out != nullptr; }
    /// True while bytes can be written: opened, neither committed nor failed.
    bool writable() const { return m_out != nullptr && !m_closed; }
    /// Adds bytes; the buffer is written out once it holds 64 KiB. False with `error` when
    /// that write fails.
    [[nodiscard]] bool write(std::string_view bytes, std::string& error);
    /// Writes out the buffer, flushes to disk and renames onto the file (owner-only
    /// permissions when `privateFile`); false with `error` on failure.
    [[nodiscard]] bool commit(bool privateFile, std::string& error);
    /// As commit(), but keeps the whole flushed file under its pending name
    /// (AtomicFile::prepare) for the caller to publish; empty with `error` on failure.
    [[nodiscard]] std::filesystem::path prepare(bool privateFile, std::string& error);

private:
    bool flush(std::string& error);
    bool giveUp(const std::exception& failure, std::string& error);

    std::filesystem::path m_file;
    std::unique_ptr<AtomicFile> m_out;
    std::string m_buffer;
    bool m_closed = false;
};

}  // namespace quorvane::platform
