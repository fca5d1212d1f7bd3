#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/folders.h"
#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/store_error.h"
#include "platform/ui/ui.h"

namespace quorvane::core {

// --- folders ------------------------------------------------------------------------------

/// The database a folder stands for; an empty folder means the session's current folder
/// (the program folder while none is set). nullptr when the folder is none of the store's.
[[nodiscard]] platform::Database* folderDatabase(Session& session, std::string_view folder);
/// As folderDatabase, but a folder whose database cannot be read (a damaged file) gives
/// nullptr and sets `*damaged` (when given) instead of throwing: such a folder is there, and
/// opening one of its tables reports the damage in the file-error box.
[[nodiscard]] platform::Database* readableFolderDatabase(Session& session, std::string_view folder,
                                                         bool* damaged = nullptr);
/// The code of the session's data set: the last part of `datadir` in lower case.
[[nodiscard]] std::string dataSetCode(const Session& session);

// --- opening and closing ------------------------------------------------------------------

/// The mode clause of an opening, under the system's names: the empty clause (the session's
/// default, which is shared), SHARED, EXCLUSIVE and its short form EXCLU.
enum class ModeClause { Default, SHARED, EXCLUSIVE, EXCLU };

/// The clause as the file-error box and the open-error log show it: "" for the default.
[[nodiscard]] std::string_view modeClauseText(ModeClause mode);

/// One opening as the recovery and the file-error box see it.
struct OpenRequest {
    std::string name;    // as the caller passed it
    std::string folder;  // as the caller passed it ("" for the current folder)
    ModeClause mode = ModeClause::Default;
    std::string tag;      // controlling order to set, "" for none
    std::string alias;    // the alias to open under
    std::string program;  // caller's program name and line, for the box and the log
    int line = 0;
};

/// Opens a declared table under its name (the file stem) unless that alias is open; sets the
/// tag (an empty tag removes the order of an open alias). Failures go through the recovery
/// (log, boxes, index rebuild); an undeclared name is refused with a message and nothing
/// opened.
void OPENTABLE(Session& session, std::string_view name, std::string_view folder = {},
               ModeClause mode = ModeClause::Default, std::string_view tag = {},
               std::string_view program = {}, int line = 0);
/// What openedTable does with the tag when the table is already open.
enum class OpenOrder {
    Keep,   // the open table keeps its order
    OnTag,  // the open table is put on the tag too (an empty tag changes nothing)
};

/// The table open under its name (the file stem), opened with OPENTABLE from `folder` (in
/// `mode`, on `tag`) when it is not; the selected work area stays. A table already open
/// keeps its order, or with OpenOrder::OnTag is put on the tag. nullptr when it could not be
/// opened or, with OnTag, has no such tag.
[[nodiscard]] platform::Table* openedTable(Session& session, std::string_view name,
                                           std::string_view folder,
                                           ModeClause mode = ModeClause::Default,
                                           std::string_view tag = {}, std::string_view program = {},
                                           OpenOrder order = OpenOrder::Keep);
/// As OPENTABLE under another alias (empty: the name); an open alias only gets the tag. No
/// structure check.
void OpenAliasTable(Session& session, std::string_view name, std::string_view folder,
                    ModeClause mode, std::string_view tag, std::string_view alias,
                    std::string_view program = {}, int line = 0);
/// The older opener: 0, or -1 (folder unchanged, nothing shown) when the table is not found
/// in the folder nor along the search path; -1 with a message for an undeclared name. An
/// open alias keeps its order unless a tag is given. Other store failures are thrown.
[[nodiscard]] int Opendbf(Session& session, std::string_view name, std::string_view folder = {},
                          ModeClause mode = ModeClause::Default, std::string_view tag = {});
/// A table of a folder opened shared apart from the work areas, under `alias`, on `tag`
/// (natural order when empty), so that reading it moves no work area's table. nullptr when
/// the folder is none of the store's, has no such table, or the table has no such tag.
[[nodiscard]] std::unique_ptr<platform::Table> openApart(Session& session, std::string_view folder,
                                                         std::string_view name,
                                                         std::string_view alias,
                                                         std::string_view tag = {});
/// openApart in the current data set's folder, under the table's name and `suffix`.
[[nodiscard]] std::unique_ptr<platform::Table> openDataSetApart(Session& session,
                                                                std::string_view name,
                                                                std::string_view suffix,
                                                                std::string_view tag = {});
/// A table opened apart (see openApart): the holder's own, or, while a ReusedApartTables
/// lives, lent by the session and given back when this ends.
class ApartTable {
public:
    struct Kept;
    ApartTable() = default;
    explicit ApartTable(std::unique_ptr<platform::Table> owned) : m_owned(std::move(owned)) {}
    explicit ApartTable(std::shared_ptr<Kept> lent);
    ~ApartTable();
    ApartTable(ApartTable&& other) noexcept;
    ApartTable& operator=(ApartTable&& other) noexcept;
    ApartTable(const ApartTable&) = delete;
    ApartTable& operator=(const ApartTable&) = delete;

    [[nodiscard]] platform::Table* get() const;
    platform::Table* operator->() const { return get(); }
    platform::Table& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const ApartTable& table, std::nullptr_t) {
        return table.get() == nullptr;
    }

private:
    void giveBack();

    std::unique_ptr<platform::Table> m_owned;
    std::shared_ptr<Kept> m_lent;
};

/// While one lives, dataSetApart() keeps each table it opens, one per folder and alias, and
/// lends it again on the next call instead of opening the table anew: a run that reads the
/// same tables apart order after order opens each once. The tables close when the outermost
/// one ends. A table already lent (a nested reading under the same alias) is opened apart.
class ReusedApartTables {
public:
    explicit ReusedApartTables(Session& session);
    ~ReusedApartTables();
    ReusedApartTables(const ReusedApartTables&) = delete;
    ReusedApartTables& operator=(const ReusedApartTables&) = delete;

private:
    Session& m_session;
};

/// openDataSetApart, lent by the session's ReusedApartTables while one lives: on `tag`
/// (natural order when empty), with nothing read ahead, to be positioned by the caller.
[[nodiscard]] ApartTable dataSetApart(Session& session, std::string_view name,
                                      std::string_view suffix, std::string_view tag = {});
/// Closes the table under an alias; the now empty work area is selected.
void closedbf(Session& session, std::string_view alias);
/// Makes a folder current; a folder that cannot be reached shows the change-folder box
/// (not logged).
void ChangeDir(Session& session, std::string_view folder, std::string_view program = {},
               int line = 0);
/// Opens a table (name or path) exclusively under its stem or `alias`; true when that worked.
/// Failures are silent.
[[nodiscard]] bool Open_Exclusive(Session& session, std::string_view table,
                                  std::string_view alias = {});
/// True when the stored table open under `alias` has the field (any case, blanks ignored).
[[nodiscard]] bool Field_Exsists(Session& session, std::string_view alias, std::string_view field);
/// The path up to and including its last backslash (or slash); "" when it has none.
[[nodiscard]] std::string GetFileDir(std::string_view path);
/// The path from its last backslash (or slash) on, separator included; the whole path when
/// it has none.
[[nodiscard]] std::string GetFileName(std::string_view path);

// --- recovery -----------------------------------------------------------------------------

/// What the opener does after the recovery.
enum class RecoveryAction {
    Retry,   // run the failed opening again
    Opened,  // the recovery opened the table (after an index rebuild); set the tag
};

/// The recovery of a failed opening: sets `solutionmessage`, writes the open-error log
/// block, then shows the file-error box or runs the index rebuild (error 114). May end the
/// session (SessionEnd).
[[nodiscard]] RecoveryAction OPDBFErrorHandler(Session& session, const platform::StoreError& error,
                                               const OpenRequest& request);

/// The file-error box for a failed opening: Print runs the printed error report and waits
/// again; Exit Program and Escape end the session (SessionEnd). Retry or, in debug mode,
/// Exit Program and Suspend (there is no development environment to suspend into) return
/// RecoveryAction::Retry.
[[nodiscard]] RecoveryAction fileerr(Session& session, const platform::OpenErrorDetails& details);
/// The change-folder box: as fileerr, but Exit Program ends the session at once (not the
/// orderly close).
[[nodiscard]] RecoveryAction chdirerr(Session& session, const platform::OpenErrorDetails& details);

/// The printed error report of the error boxes (layout "fileerr", default printer, no
/// dialog) and the " Printing complete. " notice.
void printErrorReport(Session& session, const platform::OpenErrorDetails& details);

/// The table label of the recovery texts: the name in capitals with ".DBF".
[[nodiscard]] std::string tableLabel(std::string_view name);

}  // namespace quorvane::core
