#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/table_grid.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class ReportCatalog;
class Table;
}  // namespace quorvane::platform

namespace quorvane::shipping {

// --- the texts of the quick-mark batch screens ----------------------------------------------
inline constexpr std::string_view kQuickMarkOpenTitle = "Quick Mark as Shipped";
inline constexpr std::string_view kQuickMarkHeading = "Quick Mark As Shipped";
inline constexpr std::string_view kQuickMarkOpenHeading = "Main Screen";
inline constexpr std::string_view kQuickMarkSelectHeading = "Shipping Method Selection";
inline constexpr std::string_view kQuickMarkBatchTitle = "Quick Mark - Existing Batches";
inline constexpr std::string_view kQuickMarkBatchHeading = "Quick Mark Batch Information";
/// The screens that cannot find `qmrkbtch` or `qmrk_batch_doc_list`.
inline constexpr std::string_view kQmrkbtchMissingText =
    "Dravik is unable to locate a necessary table. Please notify the programmer.  Table, "
    "'QMRKBTCH' was not found.";
inline constexpr std::string_view kBatchTableMissingText =
    "Dravik is unable to locate a necessary table and this operation will be canceled. Please "
    "notify the programmer.  Table, ";
/// The question of "Continue" with no method marked.
inline constexpr std::string_view kNoMethodsQuestion =
    "You have not selected any shipping methods or other necessary criteria to find any "
    "document records.  Press 'Yes' to continue with an empty screen.  Press 'No' to make "
    "selections.";
inline constexpr std::string_view kNoDetailText = "No detail records found to print";
/// The layout "Print Details" previews.
inline constexpr std::string_view kQuickMarkBatchLayout = "quick_mark_batch";

/// The most ship-method numbers one membership test of the condition holds.
inline constexpr size_t kMethodsPerTest = 24;

/// True when the current data set holds the table `name`.
[[nodiscard]] bool quickMarkTableThere(core::Session& session, std::string_view name);

/// How many membership tests `methods` chosen ship methods take: 24 give 1, 25 give 2, 49
/// give 3; none give 0.
[[nodiscard]] size_t shipMethodTestCount(size_t methods);

/// The ship-method condition of the run screen: the chosen method numbers in membership
/// tests of at most kMethodsPerTest each, joined by OR. Empty means the list starts empty.
/// It is kept as numbers and reaches SQL only as bound values.
class ShipMethodCondition {
public:
    ShipMethodCondition() = default;
    /// The tests of the numbers, in their order.
    explicit ShipMethodCondition(const std::vector<int64_t>& smnums);

    [[nodiscard]] bool empty() const { return m_tests.empty(); }
    const std::vector<std::vector<int64_t>>& tests() const { return m_tests; }
    /// True when `shipvia` is one of the numbers.
    [[nodiscard]] bool holds(int64_t shipvia) const;
    /// The condition on `column` with one "?" per number, appending the numbers to `params`:
    /// "col IN (?, ...)" for one test; the tests joined by OR in brackets for more. Empty
    /// text for an empty condition.
    [[nodiscard]] std::string sql(const std::string& column,
                                  std::vector<platform::Value>& params) const;

private:
    std::vector<std::vector<int64_t>> m_tests;
};

/// A row of the batch list.
struct QuickMarkBatchRow {
    int64_t qmbatchnum = 0;
    platform::DateTime qmdatetime;
    std::string printedby;
    int64_t btch_count = 0;
    std::string batch_comm;
};

/// "Quick Mark as Shipped" (`quick_mark_open`): the processed batches in stored order; a row
/// opens `quick_mark_batch`, "New Batch" the ship-method selection.
class QuickMarkOpen : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "quick_mark_open";
    std::string_view formName() const override { return kFormName; }

    /// Reads the batches; without `qmrkbtch` shows kQmrkbtchMissingText and is not opened.
    explicit QuickMarkOpen(core::Session& session);

    [[nodiscard]] bool opened() const { return m_opened; }
    const std::vector<QuickMarkBatchRow>& batches() const { return m_batches; }
    /// Click or Enter on a row: `quick_mark_batch` of its batch.
    void choose(size_t row);
    /// "New Batch": `quick_mark_select`, then the list read again.
    void newBatch();
    void exit() { close(); }

private:
    void reload();

    core::Session& m_session;
    std::vector<QuickMarkBatchRow> m_batches;
    bool m_opened = false;
};

/// A row of the ship-method list (`ship_meth_tmp`).
struct ShipMethodChoice {
    int64_t smnum = 0;
    std::string smname;
    std::string smtype;
    bool selected = false;
};

/// The ship-method selection (`quick_mark_select`): which methods' orders the run lists.
class QuickMarkSelect : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "quick_mark_select";
    std::string_view formName() const override { return kFormName; }

    /// Every ship method by name, none included.
    explicit QuickMarkSelect(core::Session& session);

    const std::vector<ShipMethodChoice>& methods() const { return m_methods; }
    /// "Include" as the list shows it: "Yes" or "No ".
    static std::string includeText(const ShipMethodChoice& method);
    /// Double-click: "Include" of the row switches.
    void toggle(size_t row);
    void allYes();
    void allNo();
    bool emptyScreen() const { return m_emptyScreen; }
    void setEmptyScreen(bool on) { m_emptyScreen = on; }
    bool printedOnly() const { return m_printedOnly; }
    void setPrintedOnly(bool on) { m_printedOnly = on; }
    /// The method list, "All Yes" and "All No" are enabled while "Start with empty screen"
    /// is cleared.
    bool listEnabled() const { return !m_emptyScreen; }
    /// The condition "Continue" builds from the methods marked (empty with "Start with empty
    /// screen").
    [[nodiscard]] ShipMethodCondition condition() const;
    /// "Continue": the run screen with the condition, or after the question with an empty
    /// list when no method is marked (No stays here). This screen stays open afterwards.
    void continueRun();
    void exit() { close(); }

private:
    core::Session& m_session;
    std::vector<ShipMethodChoice> m_methods;
    bool m_emptyScreen = false;
    bool m_printedOnly = false;
};

/// "Quick Mark - Existing Batches" (`quick_mark_batch`): one batch's header, its rows and
/// their printout.
class QuickMarkBatch : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "quick_mark_batch";
    std::string_view formName() const override { return kFormName; }

    /// Finds the batch; a missing table or batch row shows its message and the screen is
    /// not opened.
    QuickMarkBatch(core::Session& session, int64_t qmbatchnum);

    [[nodiscard]] bool opened() const { return m_opened; }
    int64_t batchNum() const { return m_batch.qmbatchnum; }
    /// "Batch Date:": month name, day, four-digit year ("March 5, 2024").
    std::string batchDate() const;
    /// "Batch Time:": the time of day, "HH:MM:SS".
    std::string batchTime() const;
    const std::string& operatorId() const { return m_batch.printedby; }
    int64_t documents() const { return m_batch.btch_count; }
    /// "Batch Comment:" without surrounding blanks.
    std::string comment() const;
    /// "View Details": the batch's `qmrk_batch_doc_list` rows in a read-only grid.
    void viewDetails();
    /// "Print Details": the layout over the batch's rows, or kNoDetailText when none.
    void printDetails();
    /// The exit button: closes the screen and `qmrk_batch_doc_list`.
    void exit();

    /// The batch's rows in the work table `qmrk_batch_details`, in stored order; nullptr
    /// without `qmrk_batch_doc_list`.
    platform::Table* details();

private:
    core::Session& m_session;
    QuickMarkBatchRow m_batch;
    bool m_opened = false;
};

/// "View Details": the work table of the batch's rows in a read-only grid, closed by F10.
class QuickMarkDetailsBrowse : public core::TableGrid {
public:
    explicit QuickMarkDetailsBrowse(core::Session& session);
    static constexpr std::string_view kFormName = "quick_mark_details";
};

/// The module `Quick_Mark_Open`.
void Quick_Mark_Open(core::Session& session);

/// Registers the layouts `quick_mark_batch` and `Quick_Mark_Batch2`.
void registerQuickMarkLayouts(platform::ReportCatalog& catalog);

/// Registers the module "Quick_Mark_Open".
void registerQuickMarkModules(core::Modules& modules);

}  // namespace quorvane::shipping
