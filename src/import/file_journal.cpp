/*
 * Remembers which lines of an input file one importer has committed, and asks the user whether to
 * go on with the rest. The constructor reads the recorded lines into memory, recordLine adds a
 * line to both table and memory, and forget empties both. Rows are found by digest, and one digest
 * can have rows of several programs, so the walks also compare the program.
 */
#include "import/file_journal.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

namespace quorvane::import {

using platform::SeekMode;
using platform::Value;

namespace {

constexpr std::string_view kJournalTable = "import_file_journal";

std::unique_ptr<platform::Table> openJournal(core::Session& session) {
    std::unique_ptr<platform::Table> journal =
        core::openDataSetApart(session, kJournalTable, "_fj", "sha256");
    if (!journal) {
        throw std::runtime_error("The data set has no import_file_journal table.");
    }
    return journal;
}

/// Positions `journal` on the first row of the digest; false when there is none.
bool seekDigest(platform::Table& journal, const std::string& digest) {
    return journal.seek(Value(digest), SeekMode::Exact);
}

// Ends a walk over one digest's rows: the sha256 order keeps them together, so the first other
// digest means there are no more. The end of the table is tested before a field is read.
bool onDigest(const platform::Table& journal, const std::string& digest) {
    return !journal.eof() && platform::alltrim(platform::textOf(journal.get("sha256"))) == digest;
}

}  // namespace

FileJournal::FileJournal(core::Session& session, std::string program, std::string digest)
    : m_session(session), m_program(std::move(program)), m_digest(std::move(digest)) {
    std::unique_ptr<platform::Table> journal = openJournal(m_session);
    if (!seekDigest(*journal, m_digest)) {
        return;
    }
    for (; onDigest(*journal, m_digest); journal->skip()) {
        if (platform::alltrim(platform::textOf(journal->get("program"))) != m_program) {
            continue;
        }
        m_lines.insert(platform::integerOf(journal->get("line")));
        const platform::DateTime at = journal->get("committed").dateTime();
        // Keeps the smallest stamp and lets no empty one displace a real one: rows stamped empty,
        // 10:05 and 10:02 leave the start empty, then 10:05, then 10:02.
        if (m_startedAt.isEmpty() || (!at.isEmpty() && at < m_startedAt)) {
            m_startedAt = at;
        }
    }
}

void FileJournal::recordLine(int64_t line) {
    if (m_lines.contains(line)) {
        return;
    }
    std::unique_ptr<platform::Table> journal = openJournal(m_session);
    const platform::DateTime now = m_session.clock().now();
    platform::Record row(journal->schema());
    row.set("program", Value(m_program));
    row.set("sha256", Value(m_digest));
    row.set("line", Value(line));
    row.set("committed", Value(now));
    (void)journal->append(row);
    // Memory follows the append, so an append that throws leaves the line unrecorded here too.
    m_lines.insert(line);
    if (m_startedAt.isEmpty()) {
        m_startedAt = now;
    }
}

void FileJournal::forget() {
    std::unique_ptr<platform::Table> journal = openJournal(m_session);
    platform::Transaction tx(journal->database().connection());
    if (seekDigest(*journal, m_digest)) {
        while (onDigest(*journal, m_digest)) {
            if (platform::alltrim(platform::textOf(journal->get("program"))) == m_program) {
                journal->deleteRecord();
            }
            // Steps on after a deleted row just as after a kept one, which relies on deleteRecord
            // leaving the cursor where it was.
            journal->skip();
        }
    }
    tx.commit();
    // Cleared only after the commit, so a delete that throws leaves the lines known in memory.
    m_lines.clear();
    m_startedAt = {};
}

std::string partlyImportedText(platform::Date date, int64_t committed, int64_t rows) {
    return fmt::format(
        "This file was partly imported on {} ({} of {} rows). Import the remaining rows?",
        date.toMdy(), committed, rows);
}

JournalChoice askPartlyImported(core::Session& session, const FileJournal& journal,
                                int64_t rows) {
    if (journal.committedLines().empty()) {
        return JournalChoice::AllLines;
    }
    const bool remaining = session.ui().yesno(partlyImportedText(
        journal.startedAt().date(), static_cast<int64_t>(journal.committedLines().size()), rows));
    return remaining ? JournalChoice::RemainingLines : JournalChoice::Stop;
}

}  // namespace quorvane::import
