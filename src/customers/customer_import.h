#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/table_grid.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/ui/screens.h"

namespace quorvane::customers {

inline constexpr std::string_view kImportTitle = "Import Customers";
/// New customers and set-aside rows written per transaction: a kill loses at most these.
inline constexpr size_t kImportChunkRows = 5000;
inline constexpr std::string_view kImportDataQuestion = " Import Data?";
inline constexpr std::string_view kNoCustnumText = "ERROR: Unable to get a unique custnum";
inline constexpr std::string_view kImportCompleteText = "Import complete. ";
inline constexpr std::string_view kRecordsAddedText = " records were added.";
inline constexpr std::string_view kNoSourceKeyText = "Unable to locate this source key.";
inline constexpr std::string_view kDefaultSourceTip = "Source Code added if import source is blank";
inline constexpr std::string_view kImportFileTitle = "Customer file to import:";
inline constexpr std::string_view kDonnelleyFileTitle = "Donnelley Customer file to import:";
inline constexpr std::string_view kImpdupsTitle = "Import Duplicate's found";
inline constexpr std::string_view kSkipAllQuestion =
    "Import the rest of the customers, skipping any duplicates found?";
inline constexpr std::string_view kImportAllQuestion =
    "Import the rest of the customers without checking if they are already in the system?";
inline constexpr std::string_view kCancelImportQuestion = " Cancel this import? ";

/// The added count as the closing message shows it: "999,999 " (right-aligned in seven
/// positions with a thousands comma, then a blank); a count beyond six digits keeps all of
/// them rather than turning into asterisks.
[[nodiscard]] std::string importCountText(int64_t count);

/// A person of the duplicate dialog: an import row or a customer found, in upper case.
struct ImportPerson {
    std::string firstname, lastname, company, addr, addr2, city, state, zipcode;

    friend bool operator==(const ImportPerson&, const ImportPerson&) = default;
};

/// The duplicate dialog "impdups" ("Import Duplicate's found"; no close box) over the
/// import row and the customers `Duplicate` found for it (the work table `dupcusts`).
class ImportDuplicates : public platform::ScreenModel {
public:
    /// The five ways out of the dialog.
    enum class Answer { ImportThis, SkipThis, SkipAll, ImportAll, Cancel };

    ImportDuplicates(core::Session& session, const platform::Record& row,
                     platform::Table& dupcusts);

    static constexpr std::string_view kFormName = "impdups";
    std::string_view formName() const override { return kFormName; }

    /// " Attempting to Import Customer: ".
    const ImportPerson& attempting() const { return m_attempting; }
    /// The list lines: place right-aligned in ten, then the duplicates screen's line.
    const std::vector<std::string>& lines() const { return m_lines; }
    int current() const { return m_current; }
    void highlight(int index);
    /// " Detail info - Duplicate Customer found: " for the highlighted customer.
    ImportPerson detail() const;

    /// "Import this Customer".
    void importThis();
    /// " Skip this Customer ".
    void skipThis();
    /// "Skip ALL dups": asks first; No leaves the dialog open.
    void skipAll();
    /// "Import All Customers": asks first; No leaves the dialog open.
    void importAll();
    /// "Cancel Import": asks first; No leaves the dialog open.
    void cancelImport();

    /// The way out taken; SkipThis while none was (the dialog has no close box).
    Answer answer() const { return m_answer; }

private:
    void answerWith(Answer answer, std::string_view question);

    core::Session& m_session;
    ImportPerson m_attempting;
    std::vector<ImportPerson> m_found;
    std::vector<std::string> m_lines;
    int m_current = -1;
    Answer m_answer = Answer::SkipThis;
};

/// The Browse grid over the loaded rows ("import_browse"): every field but the card's safe
/// forms, the card number masked, a typed one vaulted.
class ImportBrowse : public core::TableGrid {
public:
    explicit ImportBrowse(core::Session& session);
    static constexpr std::string_view kFormName = "import_browse";
};

/// The screen "Import Customers" (form "import"; no close box).
class CustomerImport : public platform::ScreenModel {
public:
    enum class Kind { Ascii, Dbf };

    explicit CustomerImport(core::Session& session);
    ~CustomerImport() override;

    static constexpr std::string_view kFormName = "import";
    std::string_view formName() const override { return kFormName; }

    // --- the controls -----------------------------------------------------------------------
    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    bool fromCsv() const { return m_fromCsv; }
    void setFromCsv(bool on) { m_fromCsv = on; }
    /// "Import File:": the file dialog in the import folder (see the folder rules), the
    /// Donnelley importer with "Import from CSV?" on; the chosen folder stored in `cfg`.
    void chooseFile();
    const std::string& path() const { return m_path; }
    /// The folder the last file dialog started in.
    const std::string& startFolder() const { return m_startFolder; }
    /// "Evaluate": loads the chosen file; the count of rows, or none.
    void evaluate();
    /// The row count beside Evaluate: blank while zero.
    std::string countText() const;
    int64_t rowCount() const { return m_rows; }
    bool evaluateEnabled() const { return !m_path.empty(); }
    bool browseEnabled() const { return m_loaded; }
    bool importEnabled() const { return m_loaded; }
    /// "Browse": the loaded rows in a grid.
    void browse();

    const std::string& importCode() const { return m_importCode; }
    /// "Import Code:": three characters.
    void setImportCode(std::string_view code);
    /// "Source Code:": the source-key look-up `advtlkup`; its answer (memvar `itemvalue`)
    /// goes into the default source key box.
    void sourceLookup();
    const std::string& defaultSource() const { return m_defaultSource; }
    /// The default source key box: up to 9 characters, upper case.
    void setDefaultSource(std::string_view key);
    /// Leaving the box: a non-empty key must be on file, else the message and false (the
    /// focus goes back to the box).
    bool leaveDefaultSource();
    bool viewEachDuplicate() const { return m_viewEach; }
    void setViewEachDuplicate(bool on) { m_viewEach = on; }

    /// "Import": ImportValidBtn.
    void import();
    /// ImportValidBtn: 0, or -1 when no customer number was to be had.
    [[nodiscard]] int ImportValidBtn();
    /// "Record Processed:" and "Record Added:".
    int64_t recordProcessed() const { return m_processed; }
    int64_t recordsAdded() const { return m_added; }

    /// Exit: closes the loaded file and the screen.
    void exit();

    /// The control the input focus is sent to ("" for none).
    const std::string& focus() const { return m_focus; }

private:
    /// What the duplicate rule decided for a row.
    enum class Verdict { Import, SetAside, Cancel };
    [[nodiscard]] Verdict Duplicate(const platform::Record& row);
    class Run;

    core::Session& m_session;
    Run* m_run = nullptr;  // while ImportValidBtn runs
    std::string m_startFolder;
    Kind m_kind = Kind::Ascii;
    bool m_fromCsv = false;
    std::string m_path;
    int64_t m_rows = 0;
    bool m_loaded = false;
    std::string m_importCode;
    std::string m_defaultSource;
    bool m_viewEach = true;
    bool m_importAll = false;
    bool m_cancel = false;
    int64_t m_processed = 0;
    int64_t m_added = 0;
    std::string m_focus;
};

/// Registers "import" (the screen, file kind "ASCII", no default source key).
void registerCustomerImport(core::Modules& modules);

}  // namespace quorvane::customers
