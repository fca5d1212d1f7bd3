#include "reports/frame/report_frame.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "core/report_services.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/user_login.h"
#include "core/work_selections.h"
#include "maintenance/archive_years.h"
#include "platform/report/report_service.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::reports::frame {

using platform::Date;
using platform::Table;
using platform::Value;

namespace {

/// A date box's text: MM/DD/YYYY, or blanks and slashes only for the empty date.
std::optional<Date> typedDate(std::string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '/'; })) {
        return Date();
    }
    return Date::parseMdy(text);
}

/// Closes the work areas of a run however the run ends.
struct ClosesAreas {
    core::Session& session;
    std::vector<std::string> aliases;
    ~ClosesAreas() {
        for (const std::string& alias : aliases) {
            (void)session.closeArea(alias);
        }
    }
};

}  // namespace

std::string exportFileName(std::string_view name) {
    std::string out(name);
    if (out.size() >= 4) {
        std::string tail = out.substr(out.size() - 4);
        std::transform(tail.begin(), tail.end(), tail.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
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
      m_hasExportBox(exportBox),
      m_exporttoexcel(exportBox && core::userRpttoxls(session)) {}

void ReportScreen::chooseRange(core::ReportRange range) {
    m_dates.choose(range);
}

void ReportScreen::setBegdate(Date date) {
    m_dates.setBegin(date);
}

void ReportScreen::setEnddate(Date date) {
    m_dates.setEnd(date);
}

bool ReportScreen::typeBegdate(std::string_view text) {
    const std::optional<Date> date = typedDate(text);
    if (date) {
        m_dates.setBegin(*date);
    }
    return date.has_value();
}

bool ReportScreen::typeEnddate(std::string_view text) {
    const std::optional<Date> date = typedDate(text);
    if (date) {
        m_dates.setEnd(*date);
    }
    return date.has_value();
}

void ReportScreen::pickBegdate() {
    guarded([this] { m_dates.pickBegin(); });
}

void ReportScreen::pickEnddate() {
    guarded([this] { m_dates.pickEnd(); });
}

void ReportScreen::setExporttoexcel(bool on) {
    if (!m_hasExportBox) {
        return;
    }
    m_exporttoexcel = on;
    core::storeRpttoxls(m_session, on);
}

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

void ReportScreen::keepDates(Date begin, Date end) {
    // A date left as it stands keeps the range's name.
    if (begin != m_dates.begin()) {
        m_dates.setBegin(begin);
    }
    if (end != m_dates.end()) {
        m_dates.setEnd(end);
    }
}

void ReportScreen::runreport(Output output) {
    guarded([this, output] {
        m_lastRows = 0;
        m_focus = FrameFocus::Stay;
        std::optional<ReportRun> run = buildReport(output);
        if (!run) {
            return;
        }
        {
            ClosesAreas closes{m_session, run->alsoClose};
            closes.aliases.push_back(run->rowsAlias);
            Table* rows = m_session.area(run->rowsAlias);
            const int64_t count = rows == nullptr ? 0 : rows->count();
            if (count == 0) {
                m_session.ui().message(run->noRowsText);
            } else {
                m_lastRows = count;
                if (output == Output::File) {
                    platform::KeptPlace kept(*rows);
                    rows->goTop();
                    produceFile(*run, *rows);
                } else {
                    printRows(output, *run, *rows);
                }
                offerExport(*run, *rows);
            }
        }
        afterReport();
    });
}

void ReportScreen::printRows(Output output, const ReportRun& run, Table& rows) {
    platform::ReportService* reports = m_session.context().reports();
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
    request.output = output == Output::Print ? platform::ReportRequest::Output::PrintDialog
                                             : platform::ReportRequest::Output::PreviewPrintDialog;
    (void)reports->run(request);
}

void ReportScreen::offerExport(const ReportRun& run, Table& rows) {
    platform::Ui& ui = m_session.ui();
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
    if (!file || platform::alltrim(*file).empty()) {
        return;
    }
    Table* copied = &rows;
    std::string madeAlias;
    if (run.exportRows) {
        copied = &run.exportRows(m_session);
        madeAlias = copied->alias();
    } else if (!run.exportColumns.empty()) {
        platform::TableDef def{.name = std::string(kFrameExportRows),
                               .database = platform::DatabaseKind::Work};
        for (const std::string& column : run.exportColumns) {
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
        for (rows.goTop(); !rows.eof(); rows.skip()) {
            platform::Record row(copied->schema());
            for (const std::string& column : run.exportColumns) {
                row.set(column, rows.get(column));
            }
            out.push_back(std::move(row));
        }
        copied->appendAll(out);
        madeAlias = copied->alias();
    }
    ClosesAreas closes{m_session, {}};
    if (!madeAlias.empty() && madeAlias != rows.alias()) {
        closes.aliases.push_back(madeAlias);
    }
    const std::string selected = m_session.selected();
    m_session.select(copied->alias());
    copied->goTop();
    (void)core::Copy2XLS(m_session, Value(*file));
    m_session.select(selected);
}

// --- archived years ------------------------------------------------------------------------

ArchiveYearSpan archiveSpan(Date begin, Date end, bool withItems) {
    return ArchiveYearSpan{.fromYear = begin.isEmpty() ? 0 : begin.year(),
                           .toYear = end.isEmpty() ? 0 : end.year(),
                           .withItems = withItems};
}

bool forEachArchiveYear(core::Session& session, const ArchiveYearSpan& span,
                        const std::function<void(ArchiveYearTables&)>& each) {
    const std::optional<std::vector<maintenance::ArchiveYear>> years =
        maintenance::archiveYears(session);
    if (!years) {
        session.ui().message(std::string(maintenance::kOrdrhistMissingText));
        return false;
    }
    for (const maintenance::ArchiveYear& year : *years) {
        if ((span.fromYear != 0 && year.year < span.fromYear) ||
            (span.toYear != 0 && year.year > span.toYear)) {
            continue;
        }
        std::unique_ptr<Table> ohist = core::openApart(session, year.folder, "orders", "ohist");
        if (ohist == nullptr) {
            continue;
        }
        std::unique_ptr<Table> ihist;
        if (span.withItems) {
            ihist = core::openApart(session, year.folder, "items", "ihist");
        }
        ArchiveYearTables tables{.year = year.year, .ohist = *ohist, .ihist = ihist.get()};
        each(tables);
    }
    return true;
}

}  // namespace quorvane::reports::frame
