#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/ui/screens.h"

namespace quorvane::customers {

// --- texts ----------------------------------------------------------------------------------

inline constexpr const char* kNcoaCaption = "NCOA Customer Update";
inline constexpr const char* kNcoaFilePrompt = "Customer file to import:";
inline constexpr const char* kNcoaNoProgramText =
    "Please consult with Wendmere Technologies before running the NCOA update.  You may "
    "require a custom import format.";
inline constexpr const char* kNcoaUpdateQuestion = " Update Data?";
inline constexpr const char* kNcoaCursorNotice = " Creating NCOA_UPDATE_CURSOR... ";
inline constexpr const char* kNcoaNote = "Address updated from NCOA Update on ";
inline constexpr const char* kNcoaSettingsHeading = "NCOA Update Settings";
inline constexpr const char* kNcoaProgramPrompt = "NCOA Update Program";
inline constexpr const char* kNcoaDefaultTip = "Set the update program to the default program:  ";
inline constexpr const char* kNcoaSaveQuestion = " Save Changes? ";

/// The name of the standard update program, under which it is registered.
inline constexpr std::string_view kStandardNcoaProgram = "ncoa_customer_update";
/// The file name "Use Default" puts into the settings box.
inline constexpr std::string_view kStandardNcoaProgramFile = "ncoa_customer_update.prg";

/// How many customers one transaction of the standard update writes.
inline constexpr int kNcoaChunk = 500;
/// How many times the standard update asks for a customer's lock before passing it over.
inline constexpr int kNcoaLockTries = 5;

/// The columns of an NCOA file of kind ASCII, in file order.
[[nodiscard]] const std::vector<std::string>& ncoaAsciiColumns();
/// The columns of an NCOA file of kind CSV, in file order (after its heading line): the
/// customer-import order with the two address lines the other way round.
[[nodiscard]] const std::vector<std::string>& ncoaCsvColumns();
/// The columns of the loaded rows the standard update copies into NCOA_UPDATE_CURSOR.
inline constexpr std::array<std::string_view, 11> kNcoaCursorColumns = {
    "custnum", "lastname", "firstname", "addr",     "addr2", "city",
    "state",   "zipcode",  "move",      "ncoadate", "nixie"};

/// The first of kNcoaCursorColumns that the table open as `impfile` lacks; nullopt when it
/// has them all (or when nothing is open under that name).
[[nodiscard]] std::optional<std::string> missingNcoaColumn(core::Session& session);

/// The customer number an NCOA row names: the numeric value of the trimmed text, leading
/// zeros allowed; 0 for anything that is not a whole number (letters, a sign, a point, too
/// many digits).
[[nodiscard]] int64_t ncoaCustomerNumber(std::string_view text);

/// The closing message of the standard update for a count of updated customers.
[[nodiscard]] std::string ncoaCompleteText(int64_t updated);

// --- the update programs --------------------------------------------------------------------

/// The two counters a `Process_NCOA_File` sets for the screen.
struct NcoaCounters {
    int64_t processed = 0;  // "Record Processed:": the row number last processed
    int64_t updated = 0;    // "Record Updated:": customers updated
};

/// A `Process_NCOA_File`: runs with the loaded rows open as `impfile`, asks its own
/// question, shows its own final message and sets the counters; returns 0.
using ProcessNcoaFile = std::function<int(core::Session&, NcoaCounters&)>;

/// The `Process_NCOA_File` programs built into this program, by name: `ncoa_prg` of
/// `datacfg` chooses one of them. The standard one is always there under
/// kStandardNcoaProgram; a client's own layout registers another name.
class NcoaPrograms {
public:
    NcoaPrograms();
    /// Registers (or replaces) a program; the name is compared case-blind, without folder
    /// or extension.
    void add(std::string_view name, ProcessNcoaFile program);
    /// The program `ncoa_prg` names (folder and extension ignored); nullptr when none is.
    [[nodiscard]] const ProcessNcoaFile* find(std::string_view ncoaPrg) const;

private:
    std::map<std::string, ProcessNcoaFile, std::less<>> m_programs;
};

/// The programs of this session (made with the standard one on first use).
[[nodiscard]] NcoaPrograms& ncoaPrograms(core::Session& session);

/// What a run of the standard update did beyond its counters.
struct NcoaRunResult {
    bool ran = false;            // the question was answered Yes and the rows were read
    int64_t badAddresses = 0;    // rows of move code "X" applied
    int64_t alreadyApplied = 0;  // rows whose code, date and address the customer had
    std::vector<int64_t> inUse;  // customers passed over because another session held them
};

/// The standard `Process_NCOA_File` without the counters' owner: steps 1-8 over the rows
/// open as `impfile`. Customers are found by number (the rows of all the numbers read in
/// one query, a number's first undeleted row as the `custnum` tag finds it), each locked (up to
/// kNcoaLockTries tries; one that stays locked is passed over and named in a message
/// afterwards), and written kNcoaChunk at a time in one transaction each, with progress,
/// so a run that is killed loses at most the chunk in hand; a row whose customer already
/// carries its move code, date and address is passed over, so running the file again adds
/// no second note. A row with an empty move code changes nothing.
NcoaRunResult processNcoaFile(core::Session& session, NcoaCounters& counters);

/// What a test runs inside the standard update (kept in the session): after each row that
/// was written, its position among the rows, once the chunk it ended is committed.
struct NcoaTestHooks {
    std::function<void(int64_t position)> afterRowWritten;
};

/// processNcoaFile as a `Process_NCOA_File`: returns 0.
int Process_NCOA_File(core::Session& session, NcoaCounters& counters);

// --- the screens ----------------------------------------------------------------------------

/// The file kinds of "Import file Format:", in list order.
enum class NcoaFormat { Ascii, Dbf, Csv };

/// The screen "NCOA Customer Update": the file kind and file, Evaluate (loads the rows as
/// `impfile`), Browse, Update (the program `ncoa_prg` names), the two counters and the
/// settings screen.
class NcoaCustomerUpdate : public platform::ScreenModel {
public:
    explicit NcoaCustomerUpdate(core::Session& session);
    ~NcoaCustomerUpdate() override;
    static constexpr std::string_view kFormName = "ncoa_customer_update";
    std::string_view formName() const override { return kFormName; }

    NcoaFormat format() const { return m_format; }
    void setFormat(NcoaFormat format) { m_format = format; }
    /// The chosen file's path, as shown (read-only).
    const std::string& fileName() const { return m_fileName; }
    /// The rows loaded by the last Evaluate.
    int64_t total() const { return m_total; }
    /// "9,999,999" of the total; blank while zero.
    std::string totalText() const;
    const NcoaCounters& counters() const { return m_counters; }

    bool evaluateEnabled() const { return !m_fileName.empty(); }
    bool browseEnabled() const { return m_total > 0; }
    bool updateEnabled() const { return m_total > 0; }

    /// "NCOA File:": the picker in the import folder for the format's extension; a
    /// cancelled picker keeps the file chosen before.
    void chooseFile();
    /// "Evaluate": closes the rows loaded before and loads the file; a DBF lacking a column
    /// the update copies is refused with a message and closed.
    void evaluate();
    /// "Browse": the grid of the loaded rows the customer import shows too.
    void browse();
    /// "Update": the program `ncoa_prg` names, or the consult message when it is empty, or
    /// a message when no such program is built in.
    void update();
    /// "Settings": the settings screen.
    void settings();
    /// The exit button: closes the loaded rows and the screen.
    void exit();

    /// The folder the picker starts in: `importdir` of `cfg` when it is a folder, else the
    /// program folder.
    std::string startFolder();

private:
    void closeRows();

    core::Session& m_session;
    NcoaFormat m_format = NcoaFormat::Ascii;
    std::string m_fileName;
    int64_t m_total = 0;
    bool m_loaded = false;
    NcoaCounters m_counters;
};

/// The settings screen "ncoa_update_settings": edits `ncoa_prg` of `datacfg`.
class NcoaUpdateSettings : public platform::ScreenModel {
public:
    explicit NcoaUpdateSettings(core::Session& session);
    static constexpr std::string_view kFormName = "ncoa_update_settings";
    std::string_view formName() const override { return kFormName; }

    /// The box: the program's name.
    const std::string& program() const { return m_program; }
    void setProgram(std::string name) { m_program = std::move(name); }
    /// "NCOA Update Program:": a file picker; the chosen file's name without its folder goes
    /// into the box, a cancelled picker keeps the name.
    void chooseProgram();
    /// "Use Default": the standard program's file name into the box.
    void useDefault();
    /// The tip of "Use Default".
    static std::string defaultTip();
    /// The exit button: " Save Changes? " when the box differs from the stored name (blanks
    /// around both ignored), Yes stores it; then the screen closes.
    void exit();

private:
    core::Session& m_session;
    std::string m_program;
};

/// Registers `NCOA_customer_update` (the screen, with the format ASCII and the counters 0)
/// and `ncoa_update_settings`.
void registerNcoaModules(core::Modules& modules);

}  // namespace quorvane::customers
