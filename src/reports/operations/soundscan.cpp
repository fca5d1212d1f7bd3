/*
 * Gathers shipped order lines into a detail work table, sums them into a second one, and turns
 * that summary into a fixed-width text file, with a printed report on request. buildReport does
 * the two database steps and returns a run that names the summary; produceFile then takes the open
 * rows to the report service and to soundscanFileText. The chosen source keys and the export
 * folder are state of the screen and must be settled before a run. The file is opened only once
 * its whole text exists, so a refused count writes nothing.
 */
#include "reports/operations/soundscan.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "core/two_list_picker.h"
#include "core/work_selections.h"
#include "platform/files/atomic_file.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_sql.h"
#include "reports/frame/source_key_picker.h"

namespace quorvane::reports::operations {

using platform::Date;
using platform::Table;
using platform::Value;

namespace {

// Each name is both the alias of the area and the key of its layout in the schema registry, so it
// has to match a registered table.
constexpr std::string_view kSales = "soundscan_sales";
constexpr std::string_view kSummary = "soundscan_summary";

std::string trimmedText(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

/// `text` cut or filled with blanks on the right to `width`.
std::string leftIn(std::string text, size_t width) {
    // resize cuts as well as pads: in width 5, 90210-1234 becomes 90210 and 902 gains two blanks.
    text.resize(width, ' ');
    return text;
}

/// `number` right-aligned in `width`.
std::string rightIn(int64_t number, size_t width) {
    std::string text = std::to_string(number);
    // The number must fit, since width - text.size() is unsigned and wraps round for a longer
    // text. The trailer passes a count of at most 99,999 in 5 places and, in 7 places, a sales
    // figure that cannot exceed that count.
    return std::string(width - text.size(), ' ') + text;
}

// Keeps the last two digits and fills with a zero: 2005 gives 05 and 4 gives 04. A negative n
// would fall outside the digits.
std::string twoDigits(int n) {
    return std::string(1, static_cast<char>('0' + n / 10 % 10)) +
           static_cast<char>('0' + n % 10);
}

}  // namespace

core::DateRange soundscanWeek(Date today) {
    // The shift runs from 6 days on a Sunday to 12 on a Saturday, so the range begins on a Monday
    // and ends on the latest Sunday that is not after today.
    const Date begin = today.addDays(-(5 + today.dayOfWeek()));
    return {begin, begin.addDays(6)};
}

// Totals the units in SQL, refuses too many, and only then walks the rows and builds the text in
// memory. The walk moves the table's record pointer and leaves it at the end.
std::optional<std::string> soundscanFileText(Table& summary, Date enddate) {
    const std::string target =
        summary.database().qualified(summary.physicalName());
    // Both totals ignore the sign, as the loop below does, so the trailer's count equals the
    // detail records written. A row of 2 units of another type and a row of 1 unit of type R give
    // 3 records and 2 sales. COALESCE gives 0 for an empty table.
    auto st = summary.database().connection().prepare(
        "SELECT COALESCE(SUM(ABS(quanto)), 0), COALESCE(SUM(CASE WHEN odr_type <> ? THEN "
        "ABS(quanto) ELSE 0 END), 0) FROM " + target);
    st->bindAll({Value("R")});
    (void)st->step();
    const int64_t records = st->columnInt(0);
    const int64_t sales = st->columnInt(1);
    // 99,999 still passes; 100,000 would need a sixth place, which rightIn cannot give.
    if (records > kSoundScanMostRecords) {
        return std::nullopt;
    }
    // The adjacent literals join into one before the date is added. An end date of 10 April 2005
    // adds 050410, and five blanks follow.
    std::string text = "924000" "00100" + twoDigits(enddate.year()) + twoDigits(enddate.month()) +
                       twoDigits(enddate.day()) + std::string(5, ' ');
    for (summary.goTop(); !summary.eof(); summary.skip()) {
        // Built once per row, since the units of a row share the same record. The fixed widths
        // keep the fields in their columns: 2 + 13 + 5 + 1 + 1 makes 22 characters.
        const std::string record = "53" + leftIn(trimmedText(summary.get("upc")), 13) +
                                   leftIn(trimmedText(summary.get("zipcode")), 5) +
                                   leftIn(trimmedText(summary.get("odr_type")), 1) + " ";
        // A quantity of 3 or -3 writes three equal records, and 0 writes none. The line break goes
        // before the record, so the text does not end with one.
        for (int64_t n = std::llabs(platform::integerOf(summary.get("quanto"))); n > 0; --n) {
            text += "\r\n" + record;
        }
    }
    text += "\r\n94" + rightIn(records, 5) + rightIn(sales, 7) + std::string(6, ' ');
    return text;
}

// --- the screen ----------------------------------------------------------------------------

SoundScanScreen::SoundScanScreen(core::Session& session)
    : ReportScreen(session, core::ReportRange::Custom, frame::kAllFromEmpty, false),
      m_picker(frame::BuildSKeyPickTables(session)) {
    setPickerStyle(frame::PickerStyle::Screen);
    const core::DateRange week = soundscanWeek(session.clock().today());
    keepDates(week.begin, week.end);
    Table& datacfg = core::storedTable(session, "datacfg");
    datacfg.goTop();
    // An empty datacfg leaves the folder empty, and buildReport refuses to run until one is
    // chosen.
    if (!datacfg.eof()) {
        m_folder = trimmedText(datacfg.get("soundscan"));
    }
}

// Defined here, where TwoListPicker is a complete type: the header only declares the class, and
// unique_ptr needs the full type to delete it.
SoundScanScreen::~SoundScanScreen() = default;

void SoundScanScreen::selectDirectory() {
    const std::optional<std::string> chosen =
        session().ui().chooseFolder(std::string(kSoundScanFolderPrompt), m_folder);
    // The choice is trimmed, so a folder name of blanks counts as none and the next run is
    // refused, as after Cancel.
    m_folder = chosen ? platform::alltrim(*chosen) : std::string();
}

void SoundScanScreen::setAllKeys(bool on) {
    // Set before the call below, because selectSourceKeys returns at once while all keys are on.
    m_allKeys = on;
    if (!on) {
        selectSourceKeys();
    }
}

void SoundScanScreen::selectSourceKeys() {
    if (m_allKeys) {
        return;
    }
    guarded([this] { frame::selskeys(session(), *m_picker); });
}

// Gives the run's advert value, which the printed title shows after Source Keys. It reads the
// picker at the moment of the call, so the selection must be settled by then.
std::string SoundScanScreen::banner() {
    if (m_allKeys) {
        return "ALL";
    }
    std::string text = "(ASSORTED) - ";
    for (const std::string& key : frame::chosenSourceKeys(*m_picker)) {
        text += ", " + key;
    }
    return text;
}

// Refuses a run without an end date or a folder, then fills two work tables in turn:
// soundscan_sales with a row per reported line or set component, and soundscan_summary with their
// totals. The begin date is not demanded here. When no line qualifies, it shows a message and
// returns nullopt, so no report or file follows.
std::optional<frame::ReportRun> SoundScanScreen::buildReport(Output) {
    // Cleared first, so that a refusal for the date does not send the focus to the folder because
    // of an earlier run.
    m_focusDirectory = false;
    if (!requireEnddate()) {
        return std::nullopt;
    }
    if (m_folder.empty()) {
        session().ui().message(std::string(kSoundScanNoFolder));
        m_focusDirectory = true;
        return std::nullopt;
    }
    // With every key moved to the selected list, the same subquery serves both settings. The keys
    // stay selected after the run, so unticking All Source Keys later starts from the full list.
    if (m_allKeys) {
        m_picker->moveAll();
    }
    core::Session& s = session();
    const platform::Dialect& dialect = s.store().work().connection().dialect();
    const std::string items = core::sqlSource(core::storedTable(s, "items"));
    const std::string orders = core::sqlSource(core::storedTable(s, "orders"));
    const std::string cust = core::sqlSource(core::storedTable(s, "cust"));
    const std::string skus = core::sqlSource(core::storedTable(s, "skus"));
    const std::string skumast = core::sqlSource(core::storedTable(s, "skumast"));
    const std::string bom = core::sqlSource(core::storedTable(s, "bom"));
    const std::string useditem = core::sqlSource(m_picker->selectedTable());

    platform::WaitNotice wait(s.ui(), "Retrieving Soundscan sales transactions ...");
    frame::SqlConditions where;
    where.add("o.processed AND o.odr_status <> ? AND TRIM(i.it_status) = ?",
              {Value("D"), Value("")});
    frame::addDateTest(where, "o.fxshipdate", begdate(), enddate());
    // With all keys on, a second test on the trimmed advert is joined to the key list by OR and
    // binds one value. The key list alone binds none, so the text and the parameters below must
    // switch together.
    const std::string keyIn = "o.advert IN (SELECT u.advert FROM " + useditem + " u)";
    where.add(m_allKeys ? "(TRIM(o.advert) = ? OR " + keyIn + ")" : keyIn,
              m_allKeys ? std::vector<Value>{Value("")} : std::vector<Value>{});
    // Returns the condition that drops SKUs whose possku begins with MERCH and tests the UPC. It
    // also appends the two values the text needs, pattern first, so it must be called just when
    // the parameters before it are already in the list.
    const auto reported = [&](const std::string& m, std::vector<Value>& params) {
        params.emplace_back(platform::likePattern("MERCH", platform::LikeMatch::Prefix));
        params.emplace_back("");
        return "NOT (" + dialect.likeCondition(m + ".possku") + ") AND TRIM(" + m + ".upc) <> ?";
    };
    // The lines of plain SKUs, then each set line's components that are reported.
    std::vector<Value> params;
    // All joins are inner: a line without its order, customer, SKU or master record drops out.
    // Both halves of the query share this text and its aliases.
    const std::string joins = " FROM " + items + " i JOIN " + orders +
                              " o ON o.ordernum = i.ordernum JOIN " + cust +
                              " c ON c.custnum = o.custnum JOIN " + skus +
                              " s ON s.item = i.item JOIN " + skumast + " m ON m.sku = s.sku";
    // The last three columns, ord, line and part, exist only for sorting. A plain line has part 0,
    // while a set component carries its bom record number there.
    std::string plain = "SELECT i.quanto AS quanto, c.zipcode AS zipcode, o.odr_date AS odr_date, "
                        "o.odr_type AS odr_type, m.sku AS sku, SUBSTR(m.upc, 1, 13) AS upc, "
                        "m.setsku AS setsku, i.ordernum AS ord, i._recno AS line, 0 AS part" +
                        joins + where.where() + " AND NOT m.setsku AND ";
    // Values are bound by position, so the shared conditions come first and those of reported
    // follow, as in the SQL text.
    params.insert(params.end(), where.params().begin(), where.params().end());
    plain += reported("m", params);
    // Multiplies the component's quantity by the line's: a line of 3 sets with 2 of a component
    // counts 6 units. The columns match the plain query by position, as UNION ALL requires. Sets
    // are opened one level deep; a component that is itself a set is not split further.
    std::string sets = "SELECT " + dialect.integerOf("b.qty") + " * " +
                       dialect.integerOf("i.quanto") +
                       ", c.zipcode, o.odr_date, o.odr_type, cm.sku, SUBSTR(cm.upc, 1, 13), "
                       "cm.setsku, i.ordernum, i._recno, b._recno" +
                       joins + " JOIN " + bom + " b ON b.parentsku = m.sku JOIN " + skumast +
                       " cm ON cm.sku = b.compsku" + where.where() + " AND m.setsku AND ";
    // The shared conditions appear a second time in the text, so their values are bound a second
    // time.
    params.insert(params.end(), where.params().begin(), where.params().end());
    // Set and component must both qualify. C++ does not fix which of the two calls runs first, but
    // both append the same pair of values, so the bindings come out right either way.
    sets += reported("m", params) + " AND " + reported("cm", params);
    // The outer query sorts by ord, line and part and then leaves them out, so seven columns
    // remain, in the field order of the soundscan_sales layout. UNION ALL keeps equal rows, which
    // matters because each stands for units sold.
    const std::string select =
        "SELECT q.quanto, q.zipcode, q.odr_date, q.odr_type, q.sku, q.upc, q.setsku FROM (" +
        plain + " UNION ALL " + sets +
        ") q ORDER BY q.sku, q.ord, q.line, q.part";
    (void)s.closeArea(kSales);
    // The area left by an earlier run is closed just before, so the alias is free for the new
    // table.
    Table& sales = s.addArea(platform::WorkTable::fromQuery(
        s.store().work(), s.store().registry().layout(kSales), select, params));
    wait.clear();
    if (sales.recordCount() == 0) {
        s.ui().message(std::string(kSoundScanNoRows));
        (void)s.closeArea(kSales);
        return std::nullopt;
    }

    platform::WaitNotice summing(s.ui(), "Summarizing transactions for printed report ...");
    const std::string salesSql = s.store().work().qualified(sales.physicalName());
    (void)s.closeArea(kSummary);
    // Rows of 2 and 1 for the same SKU, ZIP code, type and set flag become one row of 3. The order
    // type is part of the grouping, so refunds are not netted against sales. Date and UPC are not
    // grouped, hence MIN picks one for each group. The list follows the layout's field order.
    s.addArea(platform::WorkTable::fromQuery(
        s.store().work(), s.store().registry().layout(kSummary),
        "SELECT SUM(quanto), zipcode, MIN(odr_date), odr_type, sku, MIN(upc), setsku FROM " +
            salesSql + " GROUP BY sku, zipcode, odr_type, setsku ORDER BY sku, zipcode, odr_type",
        {}));
    summing.clear();
    frame::ReportRun run;
    run.rowsAlias = std::string(kSummary);
    // The detail table is listed here because rowsAlias names only the summary.
    run.alsoClose = {std::string(kSales)};
    run.noRowsText = std::string(kSoundScanNoRows);
    run.values["advert"] = Value(banner());
    return run;
}

// Offers the printed summary first and exports the file whatever the answer. It needs the summary
// still open and positioned anywhere, since soundscanFileText goes to the top itself.
void SoundScanScreen::produceFile(const frame::ReportRun& run, Table& rows) {
    core::Session& s = session();
    if (s.ui().yesno(std::string(kSoundScanPrintQuestion), true)) {
        // Without a report service the printout is skipped and the export goes on.
        if (platform::ReportService* reports = s.context().reports()) {
            platform::ReportRequest request;
            request.layout = "soundscan_report";
            request.rows = &rows;
            request.values = run.values;
            // Added as date values because the title prints nothing for an entry that is not a
            // date.
            request.values["begdate"] = Value(begdate());
            request.values["enddate"] = Value(enddate());
            request.output = platform::ReportRequest::Output::PrintDialog;
            (void)reports->run(request);
        }
    }
    platform::WaitNotice wait(s.ui(), "Exporting Soundscan sales transactions ...");
    const std::optional<std::string> text = soundscanFileText(rows, enddate());
    wait.clear();
    // Returns before the file object exists, so nothing is written to the folder.
    if (!text) {
        s.ui().message(std::string(kSoundScanTooMany));
        return;
    }
    // The whole text is written and committed before the message of success appears.
    platform::AtomicFile file(std::filesystem::path(m_folder) / std::string(kSoundScanFileName));
    file.write(*text);
    file.commit();
    s.ui().message(std::string(kSoundScanDone));
}

// --- module and layout -------------------------------------------------------------------------

void SoundScan_Report(core::Session& session) {
    SoundScanScreen screen(session);
    session.screens().show(screen);
}

void registerSoundScanModules(core::Modules& modules) {
    modules.add("SoundScan_Report", [](core::Session& session, const std::vector<Value>&) {
        SoundScan_Report(session);
    });
}

void registerSoundScanLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    platform::ReportLayout layout;
    layout.name = "soundscan_report";
    layout.title = {platform::TextLine{.text = "SoundScan Summary Report"},
                    platform::TextLine{.compute = [](const platform::ReportValues& values) {
                        // A missing value prints as empty text, so the title can be built from an
                        // incomplete set.
                        const auto text = [&values](const char* name) {
                            const auto found = values.find(name);
                            return found == values.end() ? std::string()
                                                         : platform::textOf(found->second);
                        };
                        // Tests isDate before calling date(), so an empty or non-date entry also
                        // prints as nothing.
                        const auto date = [&values](const char* name) {
                            const auto found = values.find(name);
                            return found == values.end() || !found->second.isDate()
                                       ? std::string()
                                       : found->second.date().toMdy();
                        };
                        // With all keys on, the line starts with Source Keys: ALL, taken from the
                        // text banner returned.
                        return "Source Keys: " + text("advert") + "   Shipped " + date("begdate") +
                               " - " + date("enddate");
                    }}};
    // Shows five of the summary's seven fields; the order date and the set flag are not printed.
    layout.columns = {column("SKU", "sku", 110), column("UPC", "upc", 100),
                      column("ZIP Code", "zipcode", 80), column("Type", "odr_type", 40),
                      column("Quantity", "quanto", 60)};
    layout.totals = {{"quanto", platform::Aggregate::Sum}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::reports::operations
