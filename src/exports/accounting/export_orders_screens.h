#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "core/table_grid.h"
#include "exports/accounting/quickbooks_export.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::exports {

class OrdersToBeExported;

/// The run values shared by the process list, the batch screen, the pick list and the
/// running export program.
struct ExportRunValues {
    explicit ExportRunValues(platform::Record row) : process(std::move(row)) {}
    platform::Record process;  // the chosen `export_orders_programs` row
    platform::Date ldBegdate, ldEnddate;
    int64_t lnExportBatchNumber = 0;
    bool llSettledOrdersOnly = false;
    int lnPostingType = 2;  // 1 account totals, 2 transaction detail
    bool byDate = false;    // export_selection "Export By Date"
    bool redo = false;
    platform::Date redoDay;
};

/// An export program compiled in: the operation its pick list offers ("Export",
/// "Post G/L "), how it runs (mode "NEW" or "REDO" with a batch number), and what the
/// operation does for the chosen rows.
struct ExportProgram {
    std::string operation;
    std::function<void(core::Session&, ExportRunValues&, std::string_view mode, int64_t batch)> run;
};

/// The export programs by name (upper case), for the processes' `program`.
const std::map<std::string, ExportProgram>& exportPrograms();

/// `export_orders_programs`: the process list.
class ExportOrdersPrograms : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "export_orders_programs";
    explicit ExportOrdersPrograms(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    const std::vector<std::string>& lines() const { return m_lines; }
    /// The "Browse " button: the support login 'QX' in debug mode only.
    bool browseVisible() const;
    /// "Browse ": the table of processes for direct editing (ExportOrdersProgramsBrowse);
    /// afterwards rows left without a process name are deleted and the list is read again.
    /// Nothing for any other login.
    void browse();
    /// Double-click on a process.
    void choose(int row);
    void exit() { close(); }

private:
    void load();
    core::Session& m_session;
    std::vector<platform::Record> m_rows;
    std::vector<std::string> m_lines;
};

/// The support login's grid over `export_orders_programs`: every field, written as edited.
class ExportOrdersProgramsBrowse : public core::TableGrid {
public:
    static constexpr std::string_view kFormName = "export_orders_programs_browse";
    ExportOrdersProgramsBrowse(core::Session& session, platform::Table& programs);
};

/// `export_orders_batches`: the history of one process and its new runs.
class ExportOrdersBatches : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "export_orders_batches";
    ExportOrdersBatches(core::Session& session, ExportRunValues& run);
    std::string_view formName() const override { return kFormName; }

    std::string heading() const;
    const std::vector<std::string>& history() const { return m_lines; }
    bool byDate() const { return m_run.byDate; }
    std::string rangeText() const;
    std::string exportdir() const;
    /// "Export All Settled and Shipped" (false) or "Export By Date" (true).
    void setByDate(bool byDate);
    void chooseFolder();
    void preferences();
    /// "Export Orders".
    void exportOrders();
    /// A history row: a re-export of that batch.
    void chooseBatch(int row);
    void exit() { close(); }

    /// The descline of a batch row.
    static std::string descline(const platform::Record& batch);

private:
    void buildHistory();
    void storeProcess(const std::vector<std::pair<std::string, platform::Value>>& fields);
    core::Session& m_session;
    ExportRunValues& m_run;
    std::vector<platform::Record> m_batches;
    std::vector<std::string> m_lines;
};

/// `orders_to_be_exported`: the pick list a program opens over its candidates.
class OrdersToBeExported : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "orders_to_be_exported";
    OrdersToBeExported(core::Session& session, ExportRunValues& run, std::vector<QbCandidate>& rows,
                       std::string operation, std::function<void()> perform);
    std::string_view formName() const override { return kFormName; }

    std::string title() const;
    int64_t batchNumber() const { return m_batchShown; }
    const std::string& operation() const { return m_operation; }
    bool operationEnabled() const;
    std::vector<std::string> lines() const;
    void toggle(int row);
    void allYes();
    void allNo();
    void cancel();
    /// "Export" or "Post G/L ".
    void perform();

private:
    core::Session& m_session;
    ExportRunValues& m_run;
    std::vector<QbCandidate>& m_rows;
    std::string m_operation;
    std::function<void()> m_perform;
    int64_t m_batchShown = 0;
};

/// `quickbooks_settings`: the process's preferences, the payment methods and the six
/// accounts; stored only on "Exit" answered Yes.
class QuickbooksSettings : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "quickbooks_settings";
    struct Method {
        std::string pmtmethod;
        std::string qbinclude;  // "Yes" or "No "
    };
    QuickbooksSettings(core::Session& session, ExportRunValues& run, std::string_view page);
    std::string_view formName() const override { return kFormName; }

    int page() const { return m_page; }
    void setPage(int page) { m_page = page; }
    bool settledOnly() const { return m_run.llSettledOrdersOnly; }
    void setSettledOnly(bool on) { m_run.llSettledOrdersOnly = on; }
    int postingType() const { return m_run.lnPostingType; }
    void setPostingType(int type) { m_run.lnPostingType = type; }
    const std::vector<Method>& methods() const { return m_methods; }
    void toggle(int row);
    void allYes();
    void allNo();
    /// The twelve account fields in the order of the page (name, description, ...).
    static const std::vector<std::string>& accountFields();
    const std::string& account(int index) const { return m_accounts[static_cast<size_t>(index)]; }
    void setAccount(int index, std::string text);
    /// The accounts page edits only for the QuickBooks process; read-only elsewhere.
    bool accountsEditable() const { return m_quickbooks; }
    /// "Exit": "Save settings?", then stores or reloads, and closes.
    void exit();

private:
    void load();
    core::Session& m_session;
    ExportRunValues& m_run;
    int m_page = 1;
    bool m_quickbooks = false;
    std::vector<Method> m_methods;
    std::vector<std::string> m_accounts;
};

inline constexpr std::string_view kExportedOrdersLayout = "exported_orders";

/// Prints the list of exported orders: the layout `exported_orders` over the orders in the
/// order given, each with its bill-to and ship-to customer (empty when the order has none)
/// and payment, `lc_report_title` = `title`, to the printer the user chooses.
void printExportedOrders(core::Session& session, const std::vector<const QbCandidate*>& exported,
                         std::string_view title);

/// True for the QuickBooks process: its name begins with "QUICKBOOKS" in any case.
bool isQuickBooksProcess(const platform::Record& process);

/// `export_orders_to_quickbooks` (mode "NEW" or "REDO", batch number).
void export_orders_to_quickbooks(core::Session& session, ExportRunValues& run,
                                 std::string_view mode, int64_t batch);

/// Registers `export_orders_programs` and the forms it opens by name.
void registerAccountingExportModules(core::Modules& modules);

}  // namespace quorvane::exports
