/*
 * Gathers bytes in memory and passes them to an AtomicFile in larger pieces, turning its
 * exceptions into a false or empty result with an error text. The order is open(), any number of
 * write() calls, then one commit() or prepare(), both of which flush the rest first.
 */
#include "platform/files/buffered_writer.h"

#include <utility>

namespace quorvane::platform {
namespace {

constexpr size_t kFlushBytes = 64 * 1024;

}  // namespace

BufferedWriter::BufferedWriter(std::filesystem::path file) : m_file(std::move(file)) {}

BufferedWriter::~BufferedWriter() = default;

bool BufferedWriter::open(std::string& error) {
    // A second call keeps the temporary file and what was written to it.
    if (m_out) {
        return true;
    }
    try {
        m_out = std::make_unique<AtomicFile>(m_file);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool BufferedWriter::write(std::string_view bytes, std::string& error) {
    // Bytes are added before the size test, so the buffer can exceed 64 KiB by the length of one
    // write.
    m_buffer += bytes;
    if (m_buffer.size() >= kFlushBytes) {
        return flush(error);
    }
    return true;
}

bool BufferedWriter::commit(bool privateFile, std::string& error) {
    if (!flush(error)) {
        return false;
    }
    try {
        m_out->commit(privateFile);
    } catch (const std::exception& e) {
        return giveUp(e, error);
    }
    // The AtomicFile object stays, so opened() remains true while writable() turns false.
    m_closed = true;
    return true;
}

std::filesystem::path BufferedWriter::prepare(bool privateFile, std::string& error) {
    if (!flush(error)) {
        return {};
    }
    std::filesystem::path pending;
    try {
        pending = m_out->prepare(privateFile);
    } catch (const std::exception& e) {
        (void)giveUp(e, error);
        return {};
    }
    m_closed = true;
    return pending;
}

bool BufferedWriter::flush(std::string& error) {
    if (m_buffer.empty()) {
        return true;
    }
    try {
        m_out->write(m_buffer);
    } catch (const std::exception& e) {
        // The temporary file is now incomplete; it must never be put in place.
        return giveUp(e, error);
    }
    m_buffer.clear();
    return true;
}

bool BufferedWriter::giveUp(const std::exception& failure, std::string& error) {
    error = failure.what();
    m_closed = true;
    // Destroying the uncommitted AtomicFile removes its temporary file; the text was copied from
    // `failure` beforehand.
    m_out.reset();
    m_buffer.clear();
    return false;
}

}  // namespace quorvane::platform
