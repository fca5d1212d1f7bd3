/*
 * Reports stock and movement per active SKU and can also save the rows as a tab-separated file.
 * generalInventorySql builds one statement in which subqueries, each grouped by SKU, are joined to
 * `skumast`; buildReport fills the work table `rpInvGen` from it and keeps the file text in
 * `m_fileText`. afterReport then offers that text to the user. Statement text and bound values
 * grow side by side, so the order of the calls that build the query is part of its meaning.
 */
#include "reports/operations/general_inventory.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/files/atomic_file.h"
#include "platform/report/report_layout.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_declaration.h"
#include "reports/sales/report_outputs.h"

namespace quorvane::reports::operations {

using platform::Date;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kRows = "rpInvGen";
constexpr std::string_view kLayout = "InvGen";

/// SQL text with its bound values, built in text order.
struct BoundSql {
    // The placeholders are positional: the nth "?" in `sql` takes `params[n - 1]`. A value must
    // therefore go through bind(), which extends both together; a "?" inside text passed to add()
    // would shift all the values after it.
    std::string sql;
    std::vector<Value> params;

    void add(std::string_view text) { sql += text; }
    void bind(Value value) {
        sql += "?";
        params.push_back(std::move(value));
    }
    /// `column` within the criteria's dates, both included; an empty begin is no limit.
    void dated(std::string_view column, const GeneralInventoryCriteria& c) {
        add(std::string(column) + " >= ");
        bind(Value(c.begdate));
        add(" AND " + std::string(column) + " <= ");
        bind(Value(c.enddate));
    }
    void append(const BoundSql& other) {
        sql += other.sql;
        params.insert(params.end(), other.params.begin(), other.params.end());
    }
};

/// The conditions every counted line meets: its order not cancelled, the line neither
/// removed ('D') nor no longer available ('N'), and not of a historical order unless asked.
void addCountedLine(BoundSql& q, const GeneralInventoryCriteria& c) {
    // Opens the WHERE clause itself, so it must directly follow the joins, and further conditions
    // need an " AND " in front. It relies on the aliases `o` for orders and `i` for items.
    q.add(" WHERE o.odr_status <> ");
    q.bind(Value(std::string("D")));
    q.add(" AND i.it_status <> ");
    q.bind(Value(std::string("D")));
    q.add(" AND i.it_status <> ");
    q.bind(Value(std::string("N")));
    if (!c.includeHistorical) {
        q.add(" AND NOT o.historical");
    }
}

/// A shipped line: not of a refund, its order shipped within the dates.
void addShipped(BoundSql& q, const GeneralInventoryCriteria& c) {
    // Starts without WHERE or AND because it is used both inside a CASE WHEN and behind an " AND
    // ".
    q.add("o.odr_type <> ");
    q.bind(Value(std::string("R")));
    // The empty ship date marks an order not yet shipped. It has to be excluded explicitly, since
    // an empty begin date sets no lower limit and would let such orders into the range.
    q.add(" AND o.fxshipdate <> ");
    q.bind(Value(Date()));
    q.add(" AND ");
    q.dated("o.fxshipdate", c);
}

/// A refund line of the dates, restocked or not.
void addRefund(BoundSql& q, const GeneralInventoryCriteria& c, bool restocked) {
    q.add("o.odr_type = ");
    q.bind(Value(std::string("R")));
    // Refunds are dated by their order date, not by a ship date. The flag splits them, so a refund
    // line adds to `restockqty` or to `defectqty`, not to both.
    q.add(restocked ? " AND i.refrestock AND " : " AND NOT i.refrestock AND ");
    q.dated("o.odr_date", c);
}

}  // namespace

GeneralInventorySql generalInventorySql(core::Session& session,
                                        const GeneralInventoryCriteria& c) {
    const platform::Dialect& dialect = session.store().work().connection().dialect();
    const std::string skumast = core::sqlSource(core::storedTable(session, "skumast"));
    const std::string items = core::sqlSource(core::storedTable(session, "items"));
    const std::string orders = core::sqlSource(core::storedTable(session, "orders"));
    const std::string bom = core::sqlSource(core::storedTable(session, "bom"));
    const std::string invadj = core::sqlSource(core::storedTable(session, "invadj"));
    // Each catalog item once per SKU it maps to, so a doubled `skus` row counts nothing twice.
    const std::string itemSkus =
        "(SELECT DISTINCT item, sku FROM " + core::sqlSource(core::storedTable(session, "skus")) +
        ")";
    // Shared joins of the line sums. A line whose order or SKU mapping is missing drops out, and
    // an item mapped to two SKUs counts for both.
    const std::string lineTables = " FROM " + items + " i JOIN " + orders +
                                   " o ON o.ordernum = i.ordernum JOIN " + itemSkus +
                                   " k ON k.item = i.item";

    // Each source is summed to one row per SKU before it is joined. Joined raw, a SKU with 3 order
    // lines and 2 adjustments would yield 6 rows and inflate both sums.
    BoundSql q;
    // The SKU's own lines: back-ordered, shipped, refunded and restocked, refunded defective.
    q.add(" FROM " + skumast + " m LEFT JOIN (SELECT k.sku, SUM(CASE WHEN i.backorderd AND "
                               "o.odr_type <> ");
    // Back orders carry no date condition: units of unshipped orders count whatever the report's
    // range.
    q.bind(Value(std::string("R")));
    q.add(" AND o.fxshipdate = ");
    q.bind(Value(Date()));
    q.add(" THEN i.quanto ELSE 0 END) AS boqty, SUM(CASE WHEN ");
    // The values of the CASE conditions are bound ahead of those of the WHERE clause, as their
    // text comes first; these calls cannot change places.
    addShipped(q, c);
    q.add(" THEN i.quanto ELSE 0 END) AS shipqty, SUM(CASE WHEN ");
    addRefund(q, c, true);
    q.add(" THEN i.quanto ELSE 0 END) AS restockqty, SUM(CASE WHEN ");
    addRefund(q, c, false);
    q.add(" THEN i.quanto ELSE 0 END) AS defectqty" + lineTables);
    // Applies to all four sums of this subquery, so cancelled orders and removed lines count in
    // none of them.
    addCountedLine(q, c);
    q.add(" GROUP BY k.sku) l ON l.sku = m.sku");
    // Shipped kits, counted on each component once per `bom` row that lists it.
    q.add(" LEFT JOIN (SELECT b.compsku AS sku, SUM(" + dialect.integerOf("b.qty") +
          " * i.quanto) AS kitqty FROM " + bom + " b JOIN " + itemSkus +
          " k ON k.sku = b.parentsku JOIN " + items + " i ON i.item = k.item JOIN " + orders +
          " o ON o.ordernum = i.ordernum");
    // The same line and shipping conditions as for the SKU's own sales, so both parts of `shipqty`
    // cover the same orders. With a `bom` quantity of 2 and a kit line of 3, the component gets 6.
    addCountedLine(q, c);
    q.add(" AND ");
    addShipped(q, c);
    q.add(" GROUP BY b.compsku) kk ON kk.sku = m.sku");
    // Applied adjustments: receipts, transfers out less transfers in, count variances.
    q.add(" LEFT JOIN (SELECT k.sku, SUM(CASE WHEN a.transtype = 1 THEN a.qty ELSE 0 END) AS "
          "recvqty, SUM(CASE WHEN a.transtype = 4 THEN a.qty WHEN a.transtype = 3 THEN -a.qty "
          "ELSE 0 END) AS xferqty, SUM(CASE WHEN a.transtype = 7 THEN a.variance ELSE 0 END) AS "
          "phyvarqty FROM " + invadj + " a JOIN " + itemSkus + " k ON k.item = a.item WHERE "
          "a.datedone <> ");
    // An adjustment without a `datedone` is left out, but the range is tested on `effectdate`. As
    // for transfers, 10 units of type 4 and 4 units of type 3 give an `xferqty` of 6.
    q.bind(Value(Date()));
    q.add(" AND ");
    q.dated("a.effectdate", c);
    // The filter on `m.active` touches `skumast` alone and the joins are LEFT joins, so an active
    // SKU without any movement keeps its row; its missing sums arrive as NULL.
    q.add(" GROUP BY k.sku) a ON a.sku = m.sku WHERE m.active");

    // A kit's row keeps its fields but shows no stock and no movement.
    const auto unlessKit = [](const std::string& expression) {
        return "(CASE WHEN m.setsku THEN 0 ELSE " + expression + " END)";
    };
    // Names are matched against the fields of `rpInvGen`, and COALESCE turns missing sums into 0.
    // With 12 on hand, 5 reserved and a reorder level of 7, the available 7 equals the level and
    // earns the '*'. ABS shows refunds as positive counts whatever the sign of the summed lines.
    // The expressions must stay free of placeholders, because the result carries the parameters of
    // the FROM text alone.
    const std::vector<std::pair<std::string, std::string>> computed = {
        {"lowlevel",
         "(CASE WHEN NOT m.setsku AND m.onhand - m.reserved <= m.reordlevel THEN '*' ELSE '' "
         "END)"},
        {"boqty", unlessKit("COALESCE(l.boqty, 0)")},
        {"recvqty", unlessKit("COALESCE(a.recvqty, 0)")},
        {"shipqty", unlessKit("COALESCE(l.shipqty, 0) + COALESCE(kk.kitqty, 0)")},
        {"restockqty", unlessKit("ABS(COALESCE(l.restockqty, 0))")},
        {"defectqty", unlessKit("ABS(COALESCE(l.defectqty, 0))")},
        {"xferqty", unlessKit("COALESCE(a.xferqty, 0)")},
        {"phyvarqty", unlessKit("COALESCE(a.phyvarqty, 0)")},
    };
    GeneralInventorySql made;
    frame::Selection selection;
    sales::selectLayoutColumns(
        selection, session.store().registry().get(kRows), [&](const platform::FieldDef& field) {
            // Looked up first, so a computed expression takes precedence over a `skumast` column
            // of the same name.
            for (const auto& [name, expression] : computed) {
                if (field.name == name) {
                    return expression;
                }
            }
            // The ordinal gets no expression here; generalInventoryText later sorts by it among
            // rows of the same `sku`.
            if (field.name == frame::kOrdinalColumn) {
                return std::string();
            }
            const std::string column = "m." + field.column();
            // These four are plain stock columns, which need the kit rule too; the remaining
            // fields are taken over unchanged, also for kits.
            for (const char* zeroed : {"onhand", "reserved", "onorder", "reordlevel"}) {
                if (field.name == zeroed) {
                    return unlessKit(column);
                }
            }
            return column;
        });
    made.columns = std::move(selection.columns);
    made.select = std::move(selection.select);
    made.from = std::move(q.sql);
    made.params = std::move(q.params);
    return made;
}

std::string generalInventoryText(Table& rows) {
    // Read straight from the work table: thirteen columns, not the whole stock record.
    platform::Database& db = rows.database();
    // The select list and the constants below depend on each other: positions 0 to 2 and 8 are
    // text, the other nine are integers. A column added or moved here means changing them as well.
    auto st = db.connection().prepare(
        "SELECT sku, possku, defaultdsc, onhand, reserved, boqty, onorder, reordlevel, "
        "lowlevel, shipqty, restockqty, defectqty, xferqty FROM " +
        db.qualified(rows.physicalName()) + " ORDER BY sku, " + std::string(frame::kOrdinalColumn));
    constexpr int kFields = 13;
    constexpr int kFirstNumber = 3;
    constexpr int kLowlevel = 8;
    std::string out;
    while (st->step()) {
        for (int n = 0; n < kFields; ++n) {
            // The tab goes before each field but the first, so a line has 12 tabs and none at its
            // end.
            if (n > 0) {
                out += '\t';
            }
            // The condition groups as (n < 3 or n == 8), since ?: binds more loosely than the
            // logical or.
            out += n < kFirstNumber || n == kLowlevel ? platform::rtrim(st->columnText(n))
                                                      : std::to_string(st->columnInt(n));
        }
        out += "\r\n";
    }
    return out;
}

// --- the screen ----------------------------------------------------------------------------

GeneralInventoryScreen::GeneralInventoryScreen(core::Session& session)
    : ReportScreen(session, core::ReportRange::Today, frame::kAllFromEmpty) {
    setPickerStyle(frame::PickerStyle::Screen);
}

std::optional<frame::ReportRun> GeneralInventoryScreen::buildReport(Output) {
    // Drops the text of an earlier run first, so that an early return or a run without rows leaves
    // afterReport nothing to offer.
    m_fileText.reset();
    // The begin date is not asked for, because an empty one is a valid open start.
    if (!requireEnddate()) {
        return std::nullopt;
    }
    core::Session& s = session();
    const GeneralInventoryCriteria criteria{begdate(), enddate(), m_includeHistorical};
    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kRows);
    declaration.archive = frame::ArchiveVisit::None;
    declaration.waitText = " Gathering data for report... ";
    declaration.order = "sku";
    // All sums grouped over the lines: read with the engine's parallel workers.
    declaration.readApart = true;
    // Captures `s` and `criteria` by reference, so it has to run before buildReport returns; it is
    // handed to fillWorkTable below.
    declaration.select = [&](const frame::SelectionSource&) {
        GeneralInventorySql sql = generalInventorySql(s, criteria);
        frame::Selection selection;
        selection.columns = std::move(sql.columns);
        selection.select = std::move(sql.select);
        selection.from = std::move(sql.from);
        selection.params = std::move(sql.params);
        // `_recno` settles the order between records that share a `sku`.
        sales::orderPass(selection, "m.sku, m._recno");
        return selection;
    };
    Table& rows = fillWorkTable(declaration);
    // The text is made now, from the freshly filled table, so afterReport does not need that table
    // any more.
    if (rows.count() > 0) {
        m_fileText = generalInventoryText(rows);
    }

    frame::ReportRun run;
    run.rowsAlias = rows.alias();
    run.layout = std::string(kLayout);
    run.noRowsText = std::string(kGenInvNoRows);
    run.exportFile = "General Inventory.XLS";
    return run;
}

void GeneralInventoryScreen::afterReport() {
    if (!m_fileText) {
        return;
    }
    // Moving the string out leaves the optional set, so it is reset explicitly. This comes before
    // the question, so a refusal discards the text too.
    const std::string text = std::move(*m_fileText);
    m_fileText.reset();
    core::Session& s = session();
    // Asked on every run with rows, whatever the spreadsheet preference.
    if (!s.ui().yesno(std::string(kGenInvTextQuestion), true)) {
        return;
    }
    const std::optional<std::string> file = s.ui().saveFile(
        std::string(kGenInvTextPrompt), std::string(kGenInvTextName), {{"Text files", "*.TXT"}});
    // A cancelled dialog and a blank name both end the export without a file.
    if (!file || platform::alltrim(*file).empty()) {
        return;
    }
    platform::AtomicFile out{std::filesystem::path(platform::alltrim(*file))};
    out.write(text);
    // The notice follows the commit, so an exception while writing or committing keeps it from
    // claiming a finished export.
    out.commit();
    s.ui().timedNotice(std::string(kGenInvExported), std::chrono::seconds(2));
}

void rpInvGen(core::Session& session) {
    GeneralInventoryScreen screen(session);
    session.screens().show(screen);
}

void registerGeneralInventoryModules(core::Modules& modules) {
    modules.add("rpInvGen", [](core::Session& session, const std::vector<Value>&) {
        rpInvGen(session);
    });
}

// --- the layout ----------------------------------------------------------------------------

void registerGeneralInventoryLayouts(platform::ReportCatalog& catalog) {
    const auto count = [](const char* caption, const char* field) {
        return platform::fieldColumn(caption, field, 44);
    };
    platform::ReportLayout layout;
    layout.name = std::string(kLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = std::string(kGenInvTitle)},
                    platform::TextLine{.compute = [](const platform::ReportValues& values) {
                        // The title line is computed from the values of each run, as the dates are
                        // unknown when the layout is registered. A value that is missing or not a
                        // date prints as nothing, leaving "From  To " around the gap.
                        const auto date = [&values](const char* name) {
                            const auto found = values.find(name);
                            return found == values.end() || !found->second.isDate()
                                       ? std::string()
                                       : found->second.date().toMdy();
                        };
                        return "From " + date("begdate") + " To " + date("enddate");
                    }}};
    // The printed columns differ from those of the text file: `recvqty` and `phyvarqty` appear
    // here alone, `possku` in the file alone.
    layout.columns = {platform::fieldColumn("SKU", "sku", 90),
                      platform::fieldColumn("Description", "defaultdsc", 150),
                      count("On Hand", "onhand"),
                      count("Resvd", "reserved"),
                      count("B/O", "boqty"),
                      count("On Order", "onorder"),
                      count("Reorder", "reordlevel"),
                      platform::fieldColumn("Low", "lowlevel", 24),
                      count("Shipped", "shipqty"),
                      count("Restock", "restockqty"),
                      count("Defect", "defectqty"),
                      count("Recvd", "recvqty"),
                      count("Xfer", "xferqty"),
                      count("Phys Var", "phyvarqty")};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::reports::operations
