#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/store/date.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {

/// The journal of an input file that an importer writes row by row, each row in a
/// transaction of its own: which of the file's lines have committed, so that a run cut short
/// (a kill, a refusal that ends the run) can be finished without writing a line twice. The
/// file is known by the SHA-256 of its bytes, so a copy under another name is the same file
/// and an edited one is a new file. Kept in the data set's `import_file_journal`.
class FileJournal {
public:
    /// The journal of the file with `digest` (fileSha256Hex) for the importer `program`;
    /// reads the lines recorded so far.
    FileJournal(core::Session& session, std::string program, std::string digest);

    const std::string& program() const { return m_program; }
    const std::string& digest() const { return m_digest; }
    /// The file's lines (1 = the first line) recorded as committed.
    const std::set<int64_t>& committedLines() const { return m_lines; }
    bool isCommitted(int64_t line) const { return m_lines.contains(line); }
    /// When the earliest recorded line committed; empty when none is recorded.
    platform::DateTime startedAt() const { return m_startedAt; }

    /// Records `line` as committed. Call inside the line's own write transaction on the data
    /// set's connection, so the record lands with the line's rows or not at all.
    void recordLine(int64_t line);
    /// Forgets the file: the run went through to its end, and a later run of the same file
    /// is a new import of every line. Its own short transaction.
    void forget();

private:
    core::Session& m_session;
    std::string m_program;
    std::string m_digest;
    std::set<int64_t> m_lines;
    platform::DateTime m_startedAt;
};

/// "This file was partly imported on <date> (<k> of <n> rows). Import the remaining rows?",
/// the date as MM/DD/YYYY.
[[nodiscard]] std::string partlyImportedText(platform::Date date, int64_t committed,
                                             int64_t rows);

/// What a run does with a file its journal knows.
enum class JournalChoice {
    AllLines,        // nothing recorded: every line is written
    RemainingLines,  // the user chose to finish a partly imported file: recorded lines are skipped
    Stop,            // the user declined: nothing is written
};

/// Asks partlyImportedText when `journal` records lines of a file of `rows` lines (Yes
/// preselected): Yes → RemainingLines, No → Stop. Nothing recorded → AllLines, unasked.
[[nodiscard]] JournalChoice askPartlyImported(core::Session& session, const FileJournal& journal,
                                              int64_t rows);

}  // namespace quorvane::import
