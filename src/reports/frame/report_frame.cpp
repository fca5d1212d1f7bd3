/*
 * Carries a report screen from its dates to its output: the derived class builds a work table in
 * buildReport(), and runreport() previews, prints, graphs or files its rows, offers a spreadsheet
 * copy and then closes the work areas. Screens opened from FrameDates hand the range name and end
 * date on to the next screen through session variables, so their date changes end in shareDates().
 * The export works on the same open rows as the printing, so it has to come before the areas
 * close. Archived years stand apart from the screen: forEachArchiveYear() opens one year's tables
 * at a time and lends them to a callback.
 */
#include "reports/frame/report_frame.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "core/report_services.h"
#include "core/folders.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "core/work_selections.h"
#include "maintenance/archive_years.h"
#include "platform/report/report_service.h"
#include "platform/store/schema.h"
#include "platform/store/store_error.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "reports/frame/direct_spreadsheet.h"

namespace quorvane::reports::frame {

using platform::Date;
using platform::Table;
using platform::Value;

namespace {

/// A date box's text: MM/DD/YYYY, or blanks and slashes only for the empty date.
std::optional<Date> typedDate(std::string_view text) {
    // all_of() is true for no characters at all, so an empty string gives the empty date just as "
    // /  /    " does.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '/'; })) {
        return Date();
    }
    // nullopt means the text is no date and the caller must change nothing; an empty Date, by
    // contrast, is a valid entry that clears the box.
    return Date::parseMdy(text);
}

/// Closes the work areas of a run however the run ends.
struct ClosesAreas {
    core::Session& session;
    std::vector<std::string> aliases;
    // Runs on a normal return and on an exception alike. The session is held by reference and must
    // outlive this object.
    ~ClosesAreas() {
        for (const std::string& alias : aliases) {
            (void)session.closeArea(alias);
        }
    }
};

}  // namespace

std::string exportFileName(std::string_view name) {
    std::string out(name);
    // Guards the subtraction below: size() is unsigned, so for a three-letter name size() - 4
    // would wrap to a huge position and substr() would throw.
    if (out.size() >= 4) {
        std::string tail = out.substr(out.size() - 4);
        std::transform(tail.begin(), tail.end(), tail.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Only the lowered copy of the tail is compared, so the rest of the name keeps its case:
        // "Sales.XLS" becomes "Sales.xlsx". "Sales.xlsx" is left alone, since its last four
        // characters are "xlsx".
        if (tail == ".xls") {
            out.replace(out.size() - 4, 4, ".xlsx");
        }
    }
    return out;
}

// --- the screen ----------------------------------------------------------------------------

ReportScreen::ReportScreen(core::Session& session, core::ReportRange opening, Date allBegin,
                           bool exportBox)
    : m_session(session),
      m_dates(session, opening, allBegin),
      m_rangeRows(core::reportRangeRows(core::ReportRangeExtra::None)),
      m_hasExportBox(exportBox),
      m_exporttoexcel(exportBox && core::userRpttoxls(session)) {}

namespace {

/// The dates a launcher-style screen opens on: its own range, or the session's.
shipping::ReportDates openingDates(core::Session& session, const FrameDates& dates) {
    // An opening range given by the launcher wins outright; the session's values are then not
    // read.
    if (dates.opening) {
        shipping::ReportDates made(session, *dates.opening, dates.all);
        // The first object serves to work out the range's end date; the second keeps that end but
        // starts with an empty begin.
        if (dates.emptyBegin) {
            return shipping::ReportDates(session, *dates.opening, dates.all, Date(), made.end());
        }
        return made;
    }
    // A variable that is missing, holds no text or names no known range leaves `range` empty, and
    // the screen opens on Today.
    const Value* name = session.memvar(kSessionDaterange);
    const std::optional<core::ReportRange> range =
        name != nullptr && name->isText() ? core::reportRangeFromCaption(platform::alltrim(name->text()))
                                          : std::nullopt;
    const Value* end = session.memvar(kSessionEnddate);
    const Date today = session.clock().today();
    const core::ReportRange shown = range.value_or(core::ReportRange::Today);
    core::DateRange made = core::reportRange(shown, today, {Date(), today}, dates.all);
    // Only the end date is shared between screens, so "Custom" has no begin to restore. After a
    // screen that left "Custom" and 03/31/2024, this one opens with an empty begin and that end.
    if (shown == core::ReportRange::Custom) {
        made.begin = Date();
    }
    // The stored end counts only together with a recognised range name; otherwise the fallback
    // Today could show another day's end date.
    if (range && end != nullptr && end->isDate()) {
        made.end = end->date();
    }
    if (dates.emptyBegin) {
        made.begin = Date();
    }
    return shipping::ReportDates(session, shown, dates.all, made.begin, made.end);
}

}  // namespace

// The order matters: openingDates() reads the session's values during initialisation, and the body
// then writes back what the screen really opened on. m_sharesDates must be set before the body
// runs, or shareDates() would return without writing.
ReportScreen::ReportScreen(core::Session& session, const FrameDates& dates, bool exportBox)
    : m_session(session),
      m_dates(openingDates(session, dates)),
      m_rangeRows(core::reportRangeRows(dates.extra)),
      m_sharesDates(true),
      m_hasExportBox(exportBox),
      m_exporttoexcel(exportBox && core::userRpttoxls(session)) {
    shareDates();
}

// Screens made by the other constructor leave m_sharesDates false, so their dates stay out of the
// session. The begin date is not written for either kind.
void ReportScreen::shareDates() {
    if (!m_sharesDates) {
        return;
    }
    m_session.setMemvar(kSessionDaterange, Value(std::string(core::reportRangeCaption(range()))));
    m_session.setMemvar(kSessionEnddate, Value(enddate()));
}

void ReportScreen::chooseRange(core::ReportRange range) {
    m_dates.choose(range);
    shareDates();
}

void ReportScreen::setBegdate(Date date) {
    m_dates.setBegin(date);
    shareDates();
}

void ReportScreen::setEnddate(Date date) {
    m_dates.setEnd(date);
    shareDates();
}

bool ReportScreen::typeBegdate(std::string_view text) {
    const std::optional<Date> date = typedDate(text);
    if (date) {
        setBegdate(*date);
    }
    return date.has_value();
}

bool ReportScreen::typeEnddate(std::string_view text) {
    const std::optional<Date> date = typedDate(text);
    if (date) {
        setEnddate(*date);
    }
    return date.has_value();
}

void ReportScreen::pickBegdate() {
    guarded([this] {
        // Screen style goes through setBegdate(), which shares the dates itself; the launcher path
        // changes m_dates directly and has to call shareDates() afterwards.
        if (m_pickerStyle == PickerStyle::Screen) {
            setBegdate(pickedDate(begdate()));
            return;
        }
        m_dates.pickBegin();
        shareDates();
    });
}

void ReportScreen::pickEnddate() {
    guarded([this] {
        if (m_pickerStyle == PickerStyle::Screen) {
            setEnddate(pickedDate(enddate()));
            return;
        }
        m_dates.pickEnd();
        shareDates();
    });
}

// The variable is emptied first so that a date left by an earlier pick cannot pass for this one.
// If no date is in it after the picker, the result is the empty date, and the caller stores that
// in the box.
Date ReportScreen::pickedDate(Date date) {
    m_session.setMemvar("selectdate", Value(Date()));
    const Date& shown = date;
    core::dateselt(m_session, shown);
    const Value* last = m_session.memvar("selectdate");
    return last != nullptr && last->isDate() ? last->date() : Date();
}

// The setting is stored at once because offerExport() reads the user's stored value, not
// m_exporttoexcel; a change kept in the member alone would not affect the next run.
void ReportScreen::setExporttoexcel(bool on) {
    if (!m_hasExportBox) {
        return;
    }
    m_exporttoexcel = on;
    core::storeRpttoxls(m_session, on);
}

// Meant for buildReport(): runreport() resets the focus before calling it, so the focus set here
// is still there after the refusal. The check does not stop the run by itself; buildReport() has
// to return nullopt when it gets false.
bool ReportScreen::requireBegdate() {
    if (!m_dates.begin().isEmpty()) {
        return true;
    }
    m_session.ui().message(std::string(kFrameNoBeginDate));
    m_focus = FrameFocus::BeginDate;
    return false;
}

bool ReportScreen::requireEnddate() {
    if (!m_dates.end().isEmpty()) {
        return true;
    }
    m_session.ui().message(std::string(kFrameNoEndDate));
    m_focus = FrameFocus::EndDate;
    return false;
}

// The text is computed when the line is printed, so the closure owns its `lead` and takes the
// dates from the values passed then. A missing or non-date value prints as nothing: lead "Sales"
// with a begin of 01/05/2024 and no end gives "Sales 01/05/2024 - ".
platform::TextLine datesTitleLine(std::string lead) {
    return platform::TextLine{.compute = [lead = std::move(lead)](
                                             const platform::ReportValues& values) {
        const auto date = [&values](const char* name) {
            const auto found = values.find(name);
            return found == values.end() || !found->second.isDate() ? std::string()
                                                                    : found->second.date().toMdy();
        };
        return lead + " " + date("begdate") + " - " + date("enddate");
    }};
}

void ReportScreen::keepDates(Date begin, Date end) {
    // Dates a report's own rule sets: the range keeps its name.
    m_dates.fill(begin, end);
    shareDates();
}

void ReportScreen::runreport(Output output) {
    guarded([this, output] {
        // Cleared before the build, so a refused or failed run does not show the previous run's
        // row count or focus.
        m_lastRows = 0;
        m_focus = FrameFocus::Stay;
        std::optional<ReportRun> run = buildReport(output);
        // A refusal leaves before the closing guard exists and skips afterReport(), so work areas
        // that buildReport() opened before refusing are its own to close.
        if (!run) {
            return;
        }
        {
            // The inner block ends this guard's life before afterReport() is called, which is how
            // that hook finds the areas closed. The extra areas close first, the rows last.
            ClosesAreas closes{m_session, run->alsoClose};
            closes.aliases.push_back(run->rowsAlias);
            Table* rows = m_session.area(run->rowsAlias);
            // An area that is not open counts as an empty selection: the message appears and no
            // export is offered.
            const int64_t count = rows == nullptr ? 0 : rows->count();
            if (count == 0) {
                m_session.ui().message(run->noRowsText);
            } else {
                m_lastRows = count;
                if (output == Output::File) {
                    platform::KeptPlace kept(*rows);
                    rows->goTop();
                    produceFile(*run, *rows);
                } else if (output == Output::Graph) {
                    // A run without a graph draws nothing here but still reaches the export offer.
                    if (run->graph) {
                        platform::KeptPlace kept(*rows);
                        (void)l_Display_Graph(m_session, *rows, *run->graph, begdate(),
                                              enddate());
                    }
                } else {
                    // Done before the hook and the layout so that both find the rows already
                    // marked; File and Graph runs are not marked.
                    if (run->summaryOnly) {
                        markSummary(*rows);
                    }
                    // The && keeps an empty std::function from being called, which would throw. A
                    // hook that returns false has declined, and the layout prints as usual.
                    const bool replaced = run->replacesPrinting && [&] {
                        platform::KeptPlace kept(*rows);
                        rows->goTop();
                        return run->replacesPrinting(output, *rows);
                    }();
                    if (!replaced) {
                        printRows(output, *run, *rows);
                    }
                }
                // Offered after every kind of output, File and Graph included, but not for an
                // empty selection.
                offerExport(*run, *rows);
            }
        }
        afterReport();
    });
}

// One statement without a WHERE marks the whole table. The schema is checked first because SQL
// naming an absent column would fail, and many reports may have no such column.
void ReportScreen::markSummary(Table& rows) {
    if (rows.schema().field("summdet") == nullptr) {
        return;
    }
    platform::Database& work = m_session.store().work();
    auto st = work.connection().prepare("UPDATE " + work.qualified(rows.physicalName()) +
                                        " SET summdet = ?");
    st->bind(1, Value(std::string("SUMMARY")));
    st->step();
}

Table& ReportScreen::fillWorkTable(const ReportDeclaration& declaration) {
    Table& rows = runDeclaration(m_session, declaration, m_dates);
    // Running the declaration can fill in empty dates, so the session is brought up to date
    // afterwards.
    shareDates();
    return rows;
}

void ReportScreen::printRows(Output output, const ReportRun& run, Table& rows) {
    platform::ReportService* reports = m_session.context().reports();
    // Without a layout or a report service nothing prints, yet the run goes on to the export
    // offer.
    if (run.layout.empty() || reports == nullptr) {
        return;
    }
    platform::KeptPlace kept(rows);
    rows.goTop();
    platform::ReportRequest request;
    request.layout = run.layout;
    request.rows = &rows;
    request.values = run.values;
    request.values.try_emplace("begdate", Value(m_dates.begin()));
    request.values.try_emplace("enddate", Value(m_dates.end()));
    request.summaryOnly = run.summaryOnly;
    // runreport() comes here for Preview and Print alone, so "not Print" means Preview.
    // printWithoutDialog matters just for Print: set, it selects the default printer; unset, the
    // dialog.
    request.output = output != Output::Print ? platform::ReportRequest::Output::PreviewPrintDialog
                     : run.printWithoutDialog ? platform::ReportRequest::Output::PrintDefault
                                              : platform::ReportRequest::Output::PrintDialog;
    (void)reports->run(request);
}

namespace {

/// A column a spreadsheet copy never holds: the card vault's (the masked number stays).
bool isVaultColumn(std::string_view name) {
    return name.ends_with("_enc") || name.ends_with("_hmac");
}

}  // namespace

std::vector<std::string> ReportScreen::exportedColumns(const ReportRun& run, const Table& rows) {
    std::vector<std::string> columns;
    // With no columns named, the schema's order is used; otherwise the order and spelling of the
    // run's own list are kept.
    if (run.exportColumns.empty()) {
        for (const platform::FieldDef& field : rows.schema().fields()) {
            if (!isVaultColumn(field.name) && field.name != kOrdinalColumn) {
                columns.push_back(field.name);
            }
        }
    } else {
        for (const std::string& column : run.exportColumns) {
            // The suffix test is case-sensitive, so a listed "CARD_ENC" is lowered for the test
            // and dropped like "card_enc".
            if (!isVaultColumn(platform::lower(column))) {
                columns.push_back(column);
            }
        }
    }
    return columns;
}

void ReportScreen::offerExport(const ReportRun& run, Table& rows) {
    platform::Ui& ui = m_session.ui();
    // The question stands last in the condition, so the user is asked only when the screen has the
    // box and the stored setting is on.
    if (!m_hasExportBox || !core::userRpttoxls(m_session) ||
        !ui.yesno(std::string(kFrameExportQuestion), true)) {
        return;
    }
    if (run.exportStep) {
        platform::KeptPlace kept(rows);
        rows.goTop();
        run.exportStep(rows);
        return;
    }
    const std::optional<std::string> file = ui.saveFile(
        std::string(kFrameExportPrompt), exportFileName(run.exportFile), {{"XLS", "*.xlsx"}});
    // A cancelled dialog and a blank name both end the offer without a copy.
    if (!file || platform::alltrim(*file).empty()) {
        return;
    }
    // Three sources are possible: the table exportRows builds, a narrowed copy in a work table, or
    // the rows themselves when no column has to go.
    Table* copied = &rows;
    std::string madeAlias;
    const std::vector<std::string> columns = exportedColumns(run, rows);
    if (run.exportRows) {
        copied = &run.exportRows(m_session);
        // The column list is not applied to this table; its builder decides what it holds.
        madeAlias = copied->alias();
    } else if (!run.exportColumns.empty() || columns.size() != rows.schema().fields().size()) {
        platform::TableDef def{.name = std::string(kFrameExportRows),
                               .database = platform::DatabaseKind::Work};
        for (const std::string& column : columns) {
            def.fields.push_back(core::fieldOf(rows, column));
        }
        (void)m_session.closeArea(kFrameExportRows);
        platform::Store& store = m_session.store();
        copied = &m_session.addArea(platform::WorkTable::create(
            store.work(), std::make_shared<const platform::TableSchema>(std::move(def)),
            std::string(kFrameExportRows)));
        // The copy keeps the report's order.
        std::vector<platform::Record> out;
        platform::KeptPlace kept(rows);
        // The records are gathered in memory and appended in one call after the walk, so the whole
        // copy is held in memory for a time.
        for (rows.goTop(); !rows.eof(); rows.skip()) {
            platform::Record row(copied->schema());
            for (const std::string& column : columns) {
                row.set(column, rows.get(column));
            }
            out.push_back(std::move(row));
        }
        copied->appendAll(out);
        madeAlias = copied->alias();
    }
    ClosesAreas closes{m_session, {}};
    // exportRows may return the report's own rows; those are left open here because runreport()
    // still holds them and closes them itself.
    if (!madeAlias.empty() && madeAlias != rows.alias()) {
        closes.aliases.push_back(madeAlias);
    }
    // Copy2XLS is given no table, just the file name, so the table to copy has to be the selected
    // area. The earlier selection is put back before the temporary area closes.
    const std::string selected = m_session.selected();
    m_session.select(copied->alias());
    copied->goTop();
    if (run.directWrite) {
        (void)writeDirectSpreadsheet(m_session, *copied, *file);
    } else {
        (void)core::Copy2XLS(m_session, Value(*file));
    }
    m_session.select(selected);
}

// --- archived years ------------------------------------------------------------------------

namespace {

/// One archived year's tables as forEachArchiveYear opened them.
struct YearTables {
    // The pointers own the open tables, so a year's tables go when this object does, at the end of
    // its turn in the loop.
    std::unique_ptr<Table> ohist;
    std::unique_ptr<Table> ihist;
    std::unique_ptr<Table> phist;

    // A table that was not asked for does not count: with withItems set and withPayments unset,
    // orders and items are enough.
    bool complete(const ArchiveYearSpan& span) const {
        return ohist != nullptr && (!span.withItems || ihist != nullptr) &&
               (!span.withPayments || phist != nullptr);
    }
    /// The first table asked for that is missing.
    std::string missing(const ArchiveYearSpan& span) const {
        if (ohist == nullptr) {
            return "orders";
        }
        if (span.withItems && ihist == nullptr) {
            return "items";
        }
        // Reached by elimination, so the answer means something only when complete() is false.
        // With several tables missing, just the first is named, in the order orders, items,
        // payments.
        return "payments";
    }
};

// openApart() reports a missing table as a null pointer, so the error and the open request that
// the recovery handler works from are put together here.
core::RecoveryAction recoverYear(core::Session& session, const maintenance::ArchiveYear& year,
                                 const std::string& table) {
    const platform::StoreError error(platform::StoreErrorCode::FileNotFound,
                                     "File '" + core::joinFolder(year.folder, table + ".dbf") +
                                         "' does not exist.");
    core::OpenRequest request;
    request.name = table;
    request.folder = year.folder;
    request.mode = core::ModeClause::SHARED;
    request.alias = table == "orders" ? "OHIST" : table == "items" ? "IHIST" : "PHIST";
    request.program = "LOADARCHDATA";
    return core::OPDBFErrorHandler(session, error, request);
}

}  // namespace

// Whole years are taken: 11/15/2021 to 02/03/2024 gives 2021 through 2024, and the report must
// still filter by day. Payments and the opener's recovery stay off unless the caller sets them on
// the result.
ArchiveYearSpan archiveSpan(Date begin, Date end, bool withItems) {
    return ArchiveYearSpan{.fromYear = begin.isEmpty() ? 0 : begin.year(),
                           .toYear = end.isEmpty() ? 0 : end.year(),
                           .withItems = withItems};
}

bool forEachArchiveYear(core::Session& session, const ArchiveYearSpan& span,
                        const std::function<void(ArchiveYearTables&)>& each) {
    const std::optional<std::vector<maintenance::ArchiveYear>> years =
        maintenance::archiveYears(session);
    // No list at all is the failure; an empty list simply runs no callback and returns true.
    if (!years) {
        session.ui().message(std::string(maintenance::kOrdrhistMissingText));
        return false;
    }
    for (const maintenance::ArchiveYear& year : *years) {
        // Tested before anything is opened, so years outside the span cost no file access. With
        // fromYear 2019 and toYear 0, 2018 is passed over and 2023 is read.
        if ((span.fromYear != 0 && year.year < span.fromYear) ||
            (span.toYear != 0 && year.year > span.toYear)) {
            continue;
        }
        const auto open = [&] {
            YearTables made;
            made.ohist = core::openApart(session, year.folder, "orders", "ohist");
            if (span.withItems) {
                made.ihist = core::openApart(session, year.folder, "items", "ihist");
            }
            if (span.withPayments) {
                made.phist = core::openApart(session, year.folder, "payments", "phist");
            }
            return made;
        };
        YearTables tables = open();
        if (!tables.complete(span) && span.openerRecovery) {
            // The opener's recovery, once for the year: a Retry opens again, anything
            // else (but ending the session) passes the year over.
            if (recoverYear(session, year, tables.missing(span)) == core::RecoveryAction::Retry) {
                // The new set replaces the first one whole, including tables that had opened the
                // first time. There is no loop, so a second failure falls through to the check
                // below.
                tables = open();
            }
        }
        // This check also guards the dereference of ohist below, which is null when the orders did
        // not open.
        if (!tables.complete(span)) {
            continue;
        }
        // Only lent to the callback: `tables` keeps ownership, so a reference or pointer kept
        // after `each` returns would dangle.
        ArchiveYearTables opened{.year = year.year,
                                 .ohist = *tables.ohist,
                                 .ihist = tables.ihist.get(),
                                 .phist = tables.phist.get()};
        each(opened);
    }
    return true;
}

}  // namespace quorvane::reports::frame
