/*
 * Builds a panel of buttons, most of which start a named module directly, while the others prepare
 * something first: they settle a leftover merge queue, build a work table, copy a row into memory
 * variables or open a table for a grid. What they prepare reaches the started screen through the
 * session, as work areas and memory variables. Login and switch values are read in the constructor
 * and fixed in the buttons. The Exit button and File > Exit both go through exitPanel, which puts
 * the debug mode back before closing.
 */
#include "shell/settings_panel.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "config/settings.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/record.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "shell/panels.h"

namespace quorvane::shell {

using platform::Table;
using platform::TableSchema;
using platform::Value;

namespace {

constexpr const char* kExportGroup = "Information Export";
constexpr const char* kAccountingGroup = "Accounting";
constexpr const char* kCustomerGroup = "Customer Data";
constexpr const char* kMiscGroup = "Miscellaneous";
constexpr const char* kDataSetsGroup = "Data Sets";
constexpr const char* kOrderEntryGroup = "Order Entry";
constexpr const char* kCustomGroup = "Custom";

constexpr const char* kDuplicatesTable = "potential_duplicates";
constexpr const char* kPurchaseTypesTable = "customer_purchase_types";
constexpr const char* kDemographicTable = "demographic_options";

/// Closes the revision history on leaving when the panel opened it, also when the grid
/// ends with an exception on its way to the error handler.
class OpenedHere {
public:
    // Keeps a reference and a bare pointer, so the session and the alias text must both outlive
    // the object.
    OpenedHere(core::Session& session, const char* alias) : m_session(session), m_alias(alias) {}
    ~OpenedHere() { m_session.closeArea(m_alias); }
    // A copy would close the same area a second time.
    OpenedHere(const OpenedHere&) = delete;
    OpenedHere& operator=(const OpenedHere&) = delete;

private:
    core::Session& m_session;
    const char* m_alias;
};

}  // namespace

std::string continueDedupQuestion(int64_t unprocessed) {
    return "There are " + std::to_string(unprocessed) +
           " unprocessed records left over from a previous de-dup session.\n"
           "Do you wish to continue processing this previous session's list?";
}

// --- the panel ---------------------------------------------------------------------------

SettingsPanel::SettingsPanel(core::Session& session, bool compact)
    : ButtonPanel(session, std::string(compact ? kSettingsPanelCompactForm : kSettingsPanelForm),
                  compact ? "Quorvane Express Settings" : "Quorvane Settings"),
      m_compact(compact) {
    PanelWindow& window = windowSettings();
    window.caption.clear();
    titleBarFromSettings();
    window.closeBox = true;
    window.toolTips = false;
    window.background = "dravik_default_background_steel.jpg";
    window.icon = "dvp.ico";
    window.installsGenmenu = true;
    if (compact) {
        setGroups({kExportGroup, kAccountingGroup, kCustomerGroup, kMiscGroup, kOrderEntryGroup});
    } else {
        setGroups({kExportGroup, kAccountingGroup, kCustomerGroup, kMiscGroup, kDataSetsGroup,
                   kOrderEntryGroup, kCustomGroup});
    }

    // Read once: a setting changed through a module shows the next time the panel opens.
    const bool supervisor = session.login.g_is_supervisor;
    const bool support = session.login.lastid == "QX" && session.login.debugmode;
    const bool dashboard = config::rowLogical(session, "switches", "dashboard");

    // Returns the button just added, so that a caller can still set a flag on it. Each caller is
    // done with the reference before the next button is added. Actions outlive the constructor, so
    // they capture this and none of its locals.
    const auto button = [&](const char* name, const char* caption, const char* group,
                            std::function<void()> action) -> PanelButton& {
        PanelButton entry;
        entry.name = name;
        entry.caption = caption;
        entry.group = group;
        entry.hidesPanel = true;
        entry.action = std::move(action);
        return add(std::move(entry));
    };

    button("cmdSourceKeys", "Source Keys", kOrderEntryGroup, starts("adverts"));
    button("cmdLogins", "Logins", kMiscGroup, starts("logins"));
    button("cmdCountryCodes", "Country Codes", kOrderEntryGroup, starts("countrys"));
    button("cmdSalesTax", "Sales Tax", kAccountingGroup, starts("salestax"));
    button("cmdOrderSources", "Order Sources", kOrderEntryGroup, starts("source"));
    if (!compact) {
        button("cmdClubs", "Clubs", kCustomerGroup, starts("orvlans"));
    }
    button("cmdFileMaintenance", "File Maintenance", kMiscGroup, starts("filemtdr"));
    button("cmdMergePurge", "Merge - Purge", kCustomerGroup, [this] { mergePurge(); });
    button("cmdCompanySetup", "Company Setup", kMiscGroup, starts("miscsetg"));
    button("cmdCatalogs", "Catalogs", kOrderEntryGroup, starts("catalogs"));
    if (!compact) {
        // The chooser closes and reopens every table on a change; the panel then stands
        // over the new data set.
        button("cmdDataSets", "Data Sets", kDataSetsGroup,
               [this] { runModule("datasel", {Value(false)}); });
        button("cmdArchiveData", "Archive Data", kDataSetsGroup, starts("archive"));
    }
    button("cmdShippingMethods", "Shipping Methods", kOrderEntryGroup, starts("shipmeth"));
    button("cmdEmailEvents", "E-mail / Mail-merge Events", kExportGroup, starts("events"));
    button("cmdEmailAdjustments", "Email Adjustments", kExportGroup, starts("email"));
    button("cmdTerms", "Terms", kAccountingGroup, starts("terms"));
    button("cmdCompletedOrderSetup", "'Completed Order' Setup", kOrderEntryGroup, starts("setup"));

    PanelButton exit;
    exit.name = "cmdExit";
    exit.picture = "exit.bmp";
    exit.label = "Exit";
    exit.action = [this] { exitPanel(); };
    add(std::move(exit));

    button("cmdDemographicOptions", "Demographic Options", kCustomerGroup,
           [this] { demographicOptions(); });
    button("cmdCustPurchTypes", "Cust Purch Types", kCustomerGroup,
           [this] { customerPurchaseTypes(); });
    if (!compact) {
        for (const char* name : {"cmdNotUsed1", "cmdNotUsed2", "cmdNotUsed3", "cmdNotUsed4"}) {
            // No action is given, and calling an empty std::function throws, so each spare button
            // is disabled at once.
            button(name, "<Not Used>", kCustomGroup, {}).enabled = false;
        }
    }
    button("cmdCreateReportData", "Create data for reports", kExportGroup, starts("copy_to_backup"))
        .enabled = supervisor;
    button("cmdCouponCodes", "Coupon Codes", kOrderEntryGroup, starts("Coupon_Codes_Add_Edit"));
    button("cmdDataUpdates", "Data Updates", kMiscGroup, starts("Data_Evaluation_Menu"));
    if (!compact) {
        // Hidden, not greyed, for a login other than QX in debug mode.
        button("cmdRevisionHistory", "Revision History for this release", kCustomGroup, [this] {
            revisionHistory();
        }).visible = support;
        // The switch decides both the caption and the enabled flag, so a button reading "Not Used"
        // is also greyed.
        PanelButton& board = button("cmdDashboard", dashboard ? "Dashboard" : "Not Used",
                                    kCustomGroup, starts("dashboard"));
        board.enabled = dashboard;
    }
}

void SettingsPanel::exitPanel() {
    debugModeFromLogins();
    close();
}

void SettingsPanel::mergePurge() {
    core::Session& s = session();
    // Yes leads to the individual merge and returns, so the queue is neither counted nor changed.
    if (s.ui().yesno(kMergeIndividualQuestion)) {
        runModule("Customer_Duplicate_Check_Individual");
        return;
    }
    // Stays false without a question when the table cannot be opened or has no unprocessed row;
    // the check then runs as a new one.
    bool continuing = false;
    if (Table* queue = core::openedTable(s, kDuplicatesTable, s.dataSet.datadir)) {
        // Both scans below move the table's record pointer, so its place is kept here and put back
        // at the end, whatever the answer.
        const Table::Position start = queue->position();
        int64_t unprocessed = 0;
        for (queue->goTop(); !queue->eof(); queue->skip()) {
            if (!queue->get("processed").logical()) {
                ++unprocessed;
            }
        }
        // With 10 rows of which 4 are unprocessed, the question names 4. Yes leaves the rows alone
        // and passes true to the module. No marks those 4 as processed, so that they are not
        // counted next time, and passes false.
        if (unprocessed > 0) {
            continuing = s.ui().yesno(continueDedupQuestion(unprocessed));
            if (!continuing) {
                for (queue->goTop(); !queue->eof(); queue->skip()) {
                    if (!queue->get("processed").logical()) {
                        queue->replace("processed", Value(true));
                    }
                }
            }
        }
        queue->restore(start);
    }
    runModule("Customer_Duplicate_Check", {Value(continuing)});
}

// On false nothing has been changed yet, so an older temp_cpt is still there.
bool buildPurchaseTypesWork(core::Session& session) {
    Table* types = core::openedTable(session, kPurchaseTypesTable, session.dataSet.datadir);
    if (types == nullptr) {
        return false;
    }
    // An older copy goes first, so the display always shows the table as it is now.
    session.closeArea(kPurchaseTypesWork);
    auto work = platform::WorkTable::create(session.store().work(),
                                            session.store().registry().layout(kPurchaseTypesWork),
                                            kPurchaseTypesWork);
    std::vector<platform::Record> rows;
    const Table::Position start = types->position();
    for (types->goTop(); !types->eof(); types->skip()) {
        platform::Record row(work->schema());
        for (const platform::FieldDef& field : types->schema().fields()) {
            // Fields are matched by name, and one that the work table does not have is left out.
            if (row.has(field.name)) {
                row.set(field.name, types->get(field.name));
            }
        }
        // "No " ends in a blank to be as wide as "Yes".
        row.set("c_setadvrt", Value(types->get("set_advert").logical() ? "Yes" : "No "));
        row.set("c_default", Value("No "));
        rows.push_back(std::move(row));
    }
    types->restore(start);
    work->appendAll(rows);

    const Value defaultType = config::rowValue(session, "datacfg", "dft_cpt_no");
    // A setting that is not numeric counts as 0, which means no default.
    const int64_t defaultNumber = defaultType.isNumeric() ? defaultType.integer() : 0;
    // With this switch set and dft_cpt_no at 3, the seek below finds type_num 3 and marks that row
    // "Yes". If no row has that number, or the switch is off, all rows keep "No ". The type_num
    // order is set first because the seek looks its value up in the current order.
    const bool usesTypes = config::rowLogical(session, "datacfg", "use_cpt_no");
    (void)work->setOrder("type_num");
    // Type 0 is never the default, whatever row carries it.
    if (work->seek(Value(defaultNumber), platform::SeekMode::Exact) && defaultNumber > 0 &&
        usesTypes) {
        work->replace("c_default", Value("Yes"));
    }
    (void)work->setOrder("purch_type");
    // Must follow the change to purch_type order: the seek has moved the pointer, and which row is
    // first depends on the order.
    work->goTop();
    // The move gives the table to the session and leaves work null, so from here on it is reached
    // by its alias.
    session.addArea(std::move(work));
    session.select(kPurchaseTypesWork);
    return true;
}

void SettingsPanel::customerPurchaseTypes() {
    if (buildPurchaseTypesWork(session())) {
        runModule("customer_purchase_types_display");
    }
}

void SettingsPanel::demographicOptions() {
    core::Session& s = session();
    Table* options = core::openedTable(s, kDemographicTable, s.dataSet.datadir);
    if (options == nullptr) {
        return;
    }
    s.select(kDemographicTable);
    // Takes the place of the row when the table stands at its end, for example when it is empty,
    // so that each field still gets its memory variable.
    const platform::Record blank(options->schema());
    const platform::Record& row = options->eof() ? blank : options->record();
    for (const platform::FieldDef& field : options->schema().fields()) {
        // These are the session's own variables, not private ones, so this function does not end
        // them when the form closes.
        s.setMemvar(platform::lower(field.name), row.get(field.name));
    }
    runModule("demographic_options");
}

void SettingsPanel::revisionHistory() {
    core::Session& s = session();
    // A table that was already open is shown and left open, as other code in the session may still
    // use it.
    if (s.area(kRevisionHistoryTable) != nullptr) {
        RevisionHistoryBrowse grid(s);
        s.screens().show(grid);
        return;
    }
    // The client programs' folder is kept in the program folder's database, as the map
    // of the custom-code hook is.
    const TableSchema* schema = s.store().registry().find(kRevisionHistoryTable);
    // Layout, folder and table are all checked before opening, so that a missing one leads to the
    // box at the end.
    platform::Database* programFolder = core::readableFolderDatabase(s, s.dataSet.originaldir);
    if (schema != nullptr && programFolder != nullptr && programFolder->hasTable(*schema)) {
        // Opening the table can change the selected area, so the old one is remembered and
        // selected again once the table is closed.
        const std::string selected = s.selected();
        core::OPENTABLE(s, kRevisionHistoryTable, s.dataSet.originaldir);
        if (s.area(kRevisionHistoryTable) != nullptr) {
            // Declared before the grid and so destroyed after it: the area closes only when the
            // grid over it is gone.
            const OpenedHere opened(s, kRevisionHistoryTable);
            RevisionHistoryBrowse grid(s);
            s.screens().show(grid);
        }
        s.select(selected);
        return;
    }
    platform::SystemBox box;
    box.text = kRevisionHistoryMissing;
    box.title = "Quorvane";
    (void)s.ui().systemBox(box);
}

void settings(core::Session& session) {
    // The panel must live until show() returns, because its button actions point back to it.
    SettingsPanel panel(session, config::isCompactEdition(session));
    session.screens().show(panel);
}

void registerSettingsPanel(core::Modules& modules) {
    modules.add("settings",
                [](core::Session& session, const std::vector<Value>&) { settings(session); });
}

}  // namespace quorvane::shell
