#pragma once

// The output step of an e-mail export batch: the rows of `srchtemp` set "Yes" written to one
// table file (with its memo file) or comma-delimited text, and the batch recorded in
// `embhinfo`.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "marketing/event_selection.h"
#include "platform/files/dbf_file.h"
#include "platform/files/delimited_file.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/ui/screens.h"

namespace quorvane::marketing {

/// The batch in hand of the export batch screens: set by the batch loop, read by every
/// screen of the batch and by the output step.
struct BatchInHand {
    /// The current event: -1 when the loop starts, 0 when there is no active event.
    int64_t eventnum = -1;
    /// The current event's `events` row, as the selection reads it.
    ExportEvent event;
    /// -1 while a new batch has not been exported; the number drawn by its first export; a
    /// past batch's `embatchno`.
    int64_t batchnum = -1;
    platform::Date begin;
    platform::Date end;
    /// Set by the options screen when its selection found rows.
    bool goOn = false;
    SelectionMode mode = SelectionMode::New;
    /// Set by the output step when the user left it without exporting.
    bool cancelled = false;
};

/// The two forms of the export file.
enum class EmailExportFormat { Dbf, Txt };

/// The texts of the output step.
inline constexpr std::string_view kBhemoputCaption = "Batch Export Output";
inline constexpr std::string_view kEmailBrowseTitle = "Email Export Directory:";
inline constexpr std::string_view kNoExportDirectory = "You must enter an export directory.";
inline constexpr std::string_view kNoExportFilename = "You must enter a filename.";
inline constexpr std::string_view kBadExportFilename =
    "The file name may not name a folder, hold \"..\" or hold control characters.";
inline constexpr std::string_view kNoBatchNumber =
    "ERROR 1231: Unable to get a unique Export Batch number.  Export aborted.";
inline constexpr std::string_view kMissingOrder =
    "ERROR 811: Unable to locate ORDERS record number ";
inline constexpr std::string_view kMissingBillTo =
    "ERROR 812: Unable to locate BILL-TO CUSTOMER record number ";
inline constexpr std::string_view kMissingShipTo =
    "ERROR 813: Unable to locate SHIP-TO CUSTOMER record number ";
inline constexpr std::string_view kExportComplete = "Batch export complete.  ";
inline constexpr std::string_view kExportCompleteTail = " records exported.";
/// The crash point between the complete file under its temporary name and its rename.
inline constexpr std::string_view kBeforeRenameCrashPoint = "email_export_before_rename";

/// One line of `iteminfo` or `bkodrinfo`: the item, a blank, the description, a blank, the
/// quantity in 10, " x ", the unit price in 10.2, " = ", the line total in 10.2, and, when
/// `due` is set, "   DUE: " and the date as MM/DD/YYYY.
[[nodiscard]] std::string exportItemLine(std::string_view item, std::string_view desc,
                                         int64_t quantity, const platform::Decimal& price,
                                         const platform::Decimal& total, platform::Date due,
                                         bool withDue);

/// True when a typed file name is one plain name: no folder separator or drive colon, no
/// "..", no control characters.
[[nodiscard]] bool exportFileNameAllowed(std::string_view name);

/// The file a folder (ending with "/") and a typed name stand for: a name without an
/// extension takes ".dbf" or ".txt".
[[nodiscard]] std::filesystem::path emailExportPath(std::string_view folder, std::string_view name,
                                                    EmailExportFormat format);

/// The rows of the selection an export reads in one pass before it hands them over.
inline constexpr size_t kExportRowsPerPass = 4096;

/// Hands each row of the export to `take` as its values in the `ExpTemp` layout (each as a
/// write to `ExpTemp` stores it), from the rows of `srchtemp` set "Yes" in `srchtemp` order
/// (order number, then customer number): ERROR 811, 812 and 813 are shown for a missing
/// order, bill-to or ship-to customer, and that row is left out. The selection is read by
/// passes of about `rowsPerPass` rows. Returns the number of rows handed over.
int64_t forEachExportRow(core::Session& session,
                         const std::function<void(std::span<const platform::Value>)>& take,
                         size_t rowsPerPass = kExportRowsPerPass);

/// Builds `ExpTemp` (work area "ExpTemp", emptied first) from the rows of `srchtemp` set
/// "Yes", in `srchtemp` order (order number, then customer number): ERROR 811, 812 and 813
/// are shown for a missing order, bill-to or ship-to customer, and that row is left out.
/// Returns the number of rows built.
[[nodiscard]] int64_t buildExpTemp(core::Session& session);

/// Writes the rows of `ExpTemp` to `file` under a temporary name and renames it (the memo
/// file first, then the table) into place: every field for any client code but 61, which
/// gets `import_dt`, `ordernum` and `odr_total` only; the text form leaves out the memos.
/// Returns the rows written, or -1 with `error` set, the old file left and no temporary file
/// behind.
[[nodiscard]] int64_t writeEmailExportFile(core::Session& session, platform::Table& expTemp,
                                           const std::filesystem::path& file,
                                           EmailExportFormat format, std::string& error);

/// The file of an export being written: the fields of `ExpTemp` the client code and the form
/// carry, under a temporary name until commit() renames it (the memo file first) into place.
/// Without commit() nothing is left behind and an old file stays as it was.
class EmailExportWriter {
public:
    EmailExportWriter(core::Session& session, std::filesystem::path file, EmailExportFormat format);
    ~EmailExportWriter();
    EmailExportWriter(const EmailExportWriter&) = delete;
    EmailExportWriter& operator=(const EmailExportWriter&) = delete;

    /// False with `error` set when the folder cannot be written.
    [[nodiscard]] bool open(std::string& error);
    /// One row in the `ExpTemp` layout.
    [[nodiscard]] bool append(const platform::Record& row, std::string& error);
    /// One row's values in the `ExpTemp` layout.
    [[nodiscard]] bool append(std::span<const platform::Value> row, std::string& error);
    [[nodiscard]] bool commit(std::string& error);
    int64_t rows() const { return m_rows; }

private:
    /// Writes `m_values`, or `whole` when given (the file's fields being the layout's).
    [[nodiscard]] bool appendFileValues(std::string& error,
                                        std::span<const platform::Value> whole = {});

    core::Session& m_session;
    std::filesystem::path m_file;
    EmailExportFormat m_format;
    std::vector<platform::FieldDef> m_fields;
    std::vector<int> m_positions;
    /// True when the file's fields are the layout's, in its order.
    bool m_wholeRows = false;
    std::vector<platform::Value> m_values;
    std::unique_ptr<platform::DbfWriter> m_dbf;
    std::unique_ptr<platform::DelimitedWriter> m_text;
    int64_t m_rows = 0;
};

/// What an export wrote: the rows and their lowest and highest order number.
struct EmailExportTotals {
    int64_t count = 0;
    int64_t firstonum = 0;
    int64_t lastonum = 0;
};

/// The rows of the batch (as forEachExportRow gives them) written straight to `file`, with
/// the file's rules of writeEmailExportFile; the rows of a pass are made and written on a
/// thread of their own while the next pass is read. Returns the rows written, or -1 with
/// `error` set, the old file left and no temporary file behind.
[[nodiscard]] int64_t writeEmailExport(core::Session& session, const std::filesystem::path& file,
                                       EmailExportFormat format, EmailExportTotals& totals,
                                       std::string& error,
                                       size_t rowsPerPass = kExportRowsPerPass);

/// Adds or updates the `embhinfo` row of the batch in one transaction: a new row takes the
/// batch's event and dates; every export sets the date and time now, `exported`, the count
/// and the lowest and highest order number written.
void recordExportBatch(core::Session& session, const BatchInHand& batch, int64_t count,
                       int64_t firstonum, int64_t lastonum);

/// The output screen `bhemoput` over the open `srchtemp` and the batch in hand.
class Bhemoput : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "bhemoput";
    std::string_view formName() const override { return kFormName; }

    enum class Focus { Directory, FileName };

    /// "Directory:" and "File Name:" from `emaildir` and `emailfile` of `cfg`.
    Bhemoput(core::Session& session, BatchInHand& batch);

    const std::string& directory() const { return m_directory; }
    const std::string& fileName() const { return m_fileName; }
    EmailExportFormat format() const { return m_format; }
    Focus focus() const { return m_focus; }
    /// Rows written by the export; -1 before one.
    int64_t exported() const { return m_exported; }

    void setDirectory(std::string_view text) { m_directory = std::string(text); }
    void setFileName(std::string_view text) { m_fileName = std::string(text); }
    void setFormat(EmailExportFormat format) { m_format = format; }
    /// "Browse": the folder picker "Email Export Directory:" at the typed folder; a choice
    /// goes into "Directory:".
    void browse();
    /// "Export": the checks, the folder and name stored in `cfg`, the batch number, the
    /// file, `embhinfo` and the closing message; the screen closes when the file is written.
    void exportBatch();
    /// "Exit": sets the cancelled flag and closes.
    void exit();

private:
    core::Session& m_session;
    BatchInHand& m_batch;
    std::string m_directory;
    std::string m_fileName;
    EmailExportFormat m_format = EmailExportFormat::Dbf;
    Focus m_focus = Focus::Directory;
    int64_t m_exported = -1;
};

/// Shows `bhemoput`; a screen closed by its close box counts as cancelled.
void bhemoput(core::Session& session, BatchInHand& batch);

}  // namespace quorvane::marketing
