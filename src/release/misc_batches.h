#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/schema.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"
#include "release/list_flags.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::release {

/// The pick list's modes: the lines of a new batch to choose from, or an existing batch.
inline constexpr std::string_view kPickNew = "NEW";
inline constexpr std::string_view kPickOld = "OLD";

/// The session flag the pick list sets when the user leaves it with Exit.
inline constexpr std::string_view kExitButtonPressed = "exitbtnprssd";

/// The printed list of the chosen rows of a batch.
inline constexpr std::string_view kMiscPickLayout = "miscpick";

/// The line fields a batch's pick list carries beside its order's, in their order.
inline constexpr std::string_view kBatchLineColumns[] = {
    "itemnum",  "item",       "quanto",     "it_unlist", "discount",   "taxable",
    "it_total", "it_sdate",   "it_salesid", "giftwrap",  "gftwrapchg", "oldgiftwrp",
    "gwcharge", "backorderd", "dllrdisc",   "it_status",
};

/// Fills the work area `srchtemp` with order lines, one row per line in the order
/// `ordernum` (then `itemnum`), each at "Yes": every field of its order, the line's
/// kBatchLineColumns, the customer's `lastname`, `firstname` and `phone` (empty without a
/// customer), `selected`, and `psprinted` ("Yes" when the order's pick ticket is printed).
/// `where` is the SQL condition over the line `i` and its order `o` (columns named through
/// core::columnOf), its values in `params`. Returns the number of rows.
[[nodiscard]] int64_t selectBatchLines(core::Session& session, const std::string& where,
                                       const std::vector<platform::Value>& params);

/// One order line of the pick list as it shows it.
using MiscPickRow = OrderListRow;

/// The pick list `miscpick` over `srchtemp`, one row per order line. With kPickNew the
/// user chooses the lines of a new batch (toggle, All Yes, All No, Process); with kPickOld
/// the lines of an existing batch are printed or exported.
class MiscPick : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "miscpick";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kCaption =
        "Order Selection for Processing of Out of Stock & NLA Items";
    static constexpr std::string_view kSelectedCaption = "Number of Orders Selected:";
    static constexpr std::string_view kProcessQuestion = "Process selected orders?";
    static constexpr std::string_view kPrintQuestion = "Print report of the selected orders?";
    static constexpr std::string_view kPrintCancelled = "Report printing cancelled.";
    static constexpr std::string_view kExportQuestion = "Export selected orders?";
    static constexpr std::string_view kNothingToExport =
        "You must select at least one order to be included in an export.";

    /// The list over the session's `srchtemp` (which must be open) in `mode`.
    MiscPick(core::Session& session, std::string_view mode);

    // --- what the screen shows ---------------------------------------------------------
    bool isNew() const { return m_new; }
    const std::vector<MiscPickRow>& rows() const { return m_rows; }
    int current() const { return m_current; }
    int64_t numselected() const { return m_numselected; }
    int64_t totalrecs() const { return static_cast<int64_t>(m_rows.size()); }
    /// "Number of Orders Selected: n of m".
    std::string countLine() const;
    /// Toggle, "All Yes", "All No" and "Process": only with kPickNew.
    bool selectionEnabled() const { return m_new; }
    /// "Print Report" and "Export": only with kPickOld.
    bool reportEnabled() const { return !m_new; }
    /// True once the user confirmed "Process".
    bool processed() const { return m_processed; }

    // --- commands -------------------------------------------------------------------------
    void setCurrent(int row);
    /// Choosing a row: with kPickNew its `selected` flips; otherwise it only becomes current.
    void toggle(int row);
    void allYes();
    void allNo();
    /// "View Order": the current row's order in the order screen, view only.
    void viewOrder();
    /// "Process": asks, and on Yes closes the list for the caller to process.
    void process();
    /// "Print Report": asks, then prints the rows at "Yes" straight to the printer.
    void printReport();
    /// "Export": asks, then opens the export screen over the list.
    void exportRows();
    /// The Exit button: sets `exitbtnprssd` and closes.
    void exit();

private:
    void load();
    platform::Table& srchtemp();
    void setSelected(const std::vector<size_t>& rows, bool yes);

    core::Session& m_session;
    bool m_new = false;
    std::vector<MiscPickRow> m_rows;
    int m_current = 0;
    int64_t m_numselected = 0;
    bool m_processed = false;
};

/// The kind of a batch: lines moved to back orders, or lines flagged no longer available.
enum class BatchKind { OutOfStock, Nla };

/// One batch of the history as the screen shows it.
struct MiscBatchRow {
    int64_t recno = 0;  // the row of `tmpbatch`
    int64_t batchno = 0;
    std::string batchdate;  // MM/DD/YYYY
    std::string batchtime;
    std::string salesId;
    std::string numorders;
    std::string item;
    std::string batchtype;  // "NLA" or "OUT"
};

/// A column heading of two lines; `bottom` is empty for a heading of one.
struct TwoLineHeading {
    std::string_view top;
    std::string_view bottom;
};

/// The batch history screen `miscbtch` over `tmpbatch`: the batches in number order, the
/// kind of a new batch, and the user's choice of a batch, a new batch or Exit.
class MiscBatchHistory : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "miscbtch";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kCaption = "Batch Processing for Out of Stock & NLA Items";
    static constexpr std::string_view kListTitle = "Batch History";
    static constexpr TwoLineHeading kHeadings[] = {
        {"Batch", "No."},      {"Batch", "Date"}, {"Batch", "Time"}, {"Sales ID", ""},
        {"No. of ", "Orders"}, {"Item", ""},      {"Batch", "Type"},
    };
    static constexpr std::string_view kOutOfStockCaption = "Out of Stock";
    static constexpr std::string_view kNlaCaption = "NLA";

    /// What the user left the screen for; Exit also for the close box.
    enum class Choice { Exit, NewBatch, EditBatch };

    /// The screen over the session's `tmpbatch` (which must be open), a new batch of `kind`.
    MiscBatchHistory(core::Session& session, BatchKind kind);

    const std::vector<MiscBatchRow>& rows() const { return m_rows; }
    int current() const { return m_current; }
    BatchKind kind() const { return m_kind; }
    Choice choice() const { return m_choice; }

    void setCurrent(int row);
    void setKind(BatchKind kind) { m_kind = kind; }
    /// Choosing a row: `tmpbatch` stands on it and the screen closes to open it.
    void chooseBatch(int row);
    /// "Process New Batch".
    void processNewBatch();
    /// "Exit".
    void exit();

private:
    core::Session& m_session;
    BatchKind m_kind;
    std::vector<MiscBatchRow> m_rows;
    int m_current = 0;
    Choice m_choice = Choice::Exit;
};

/// Fills the work area `tmpbatch` with every row of `miscbtch` and its `batchtype`, in
/// the order `batchno`. Returns the number of rows.
int64_t buildTmpbatch(core::Session& session);

/// A new batch of `kind`: the out-of-stock screen or the NLA screen.
void NewBatch(core::Session& session, BatchKind kind);

/// The lines of the batch `tmpbatch` stands on into `srchtemp`, all at "Yes", shown in the
/// pick list with kPickOld; `srchtemp` is closed afterwards. Nothing when `tmpbatch` is not
/// open or stands on no row.
void EditBatch(core::Session& session);

/// The format of an export: a table file with memos, or comma-delimited text.
enum class ExportFormat { Dbf, Txt };

/// The columns an export of `srchtemp` writes: the pick list's columns in their order,
/// those the table has, without card ciphertexts, keyed hashes, card digit columns and
/// security codes.
[[nodiscard]] std::vector<platform::FieldDef> exportColumns(const platform::Table& srchtemp);

/// Writes every row of `srchtemp` in the order `ordernum` to `file` (under a temporary name,
/// then renamed; an existing file is replaced), `cardnum` masked: a table file with its
/// memo file, or delimited text (text trimmed and quoted with quotes doubled, numbers bare,
/// dates YYYYMMDD, logicals T or F, memos left out). Returns the rows written, or -1 with
/// `error` set and the file left as it was.
[[nodiscard]] int64_t writeBatchExport(core::Session& session, const std::string& file,
                                       ExportFormat format, std::string& error);

/// The export screen `miscexpt` over `srchtemp`: the folder and file name (remembered in
/// `cfg`), the format, and Export. It has no close box.
class MiscExport : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "miscexpt";
    std::string_view formName() const override { return kFormName; }

    static constexpr std::string_view kCaption = "Out of Stock and NLA Item(s) Batch Export";
    static constexpr std::string_view kBrowseTitle = "Email Export Directory:";
    static constexpr std::string_view kNoDirectory = "You must enter an export directory.";
    static constexpr std::string_view kNoFileName = "You must enter a filename.";
    static constexpr std::string_view kBadFileName =
        "The file name may not name a folder, hold \"..\" or hold control characters.";
    static constexpr std::string_view kCompleted = "Export completed.  ";
    static constexpr std::string_view kCompletedTail = " records exported.";

    /// Which box holds the cursor.
    enum class Focus { Directory, FileName };

    /// The screen with the folder and file name of the last export.
    explicit MiscExport(core::Session& session);

    const std::string& directory() const { return m_directory; }
    const std::string& fileName() const { return m_fileName; }
    ExportFormat format() const { return m_format; }
    Focus focus() const { return m_focus; }
    /// The rows of the last export written; -1 before one is.
    int64_t exported() const { return m_exported; }

    void setDirectory(std::string_view text) { m_directory = std::string(text); }
    void setFileName(std::string_view text) { m_fileName = std::string(text); }
    void setFormat(ExportFormat format) { m_format = format; }
    /// "Browse": the folder picker at the directory; cancelling it empties the box.
    void browse();
    /// "Export": checks, remembers the folder and name in `cfg`, writes and closes; a file
    /// that cannot be written is told and the screen stays.
    void exportRows();
    /// "Exit": closes without writing.
    void exit();

private:
    core::Session& m_session;
    std::string m_directory;
    std::string m_fileName;
    ExportFormat m_format = ExportFormat::Dbf;
    Focus m_focus = Focus::Directory;
    int64_t m_exported = -1;
};

/// The out-of-stock and NLA batch program (`miscbtch`): the batch history, a new batch of
/// either kind, and the lines of an existing batch with their report and export.
void miscbtch(core::Session& session);

/// The pick list `miscpick` over `srchtemp`. With kPickNew it sets `exitbtnprssd` false,
/// shows the list and returns false when the user left with Exit or the close box (which
/// then sets `exitbtnprssd` too), so the batch is abandoned; true when the rows at "Yes" are
/// to be processed. With kPickOld the result is false.
bool miscpick(core::Session& session, std::string_view mode);

/// The export screen `miscexpt` over `srchtemp`.
void miscexpt(core::Session& session);

}  // namespace quorvane::release
