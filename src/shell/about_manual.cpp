/*
 * Provides the about box and the user manual: a list of sections, a viewer for one section and a
 * printed report. The manual functions share the session's open "manual" table, and its current
 * row is how they pass the chosen section along: the viewer moves the table and mancmts() shows
 * the row it stands on. Code that walks the table for another purpose therefore has to put it
 * back. A memory variable carries the position from one opening of the viewer to the next.
 */
#include "shell/about_manual.h"

#include <utility>

#include "config/settings.h"
#include "core/table_open.h"
#include "platform/report/report_service.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::shell {

using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kManualTable = "manual";
constexpr std::string_view kManualTag = "number";

// The result can be null, which the viewer's constructor checks. Opening on the "number" tag gives
// the rows the section order that the list relies on.
Table* manualTable(core::Session& session) {
    return core::openedTable(session, kManualTable, session.dataSet.originaldir,
                             core::ModeClause::SHARED, kManualTag, "MANUAL",
                             core::OpenOrder::OnTag);
}

int64_t numberOf(const Value& value) {
    return value.isNumeric() ? value.integer() : 0;
}

/// Where the remembered position puts `manual`; the first row when nothing is remembered
/// or the number is out of range.
void positionManual(core::Session& session, Table& table) {
    // Reverses positionOf(): 0 and -1 stand for the places before the first and after the last
    // row, other values are record numbers.
    const Value* remembered = session.memvar(kManualPositionVariable);
    if (remembered == nullptr || !remembered->isNumeric()) {
        table.goTop();
        return;
    }
    const int64_t position = remembered->integer();
    if (position == 0) {
        // There is no direct move to the place before the first row, so the table goes to the top
        // and steps back once; the next branch mirrors this at the bottom.
        table.goTop();
        table.skip(-1);
    } else if (position == -1) {
        table.goBottom();
        // The range is tested before go() is tried. With 12 records, a remembered 15 or -5 leads
        // to the first row without a move being attempted.
        table.skip(1);
    } else if (position < 1 || position > table.recordCount() || !table.go(position)) {
        // A row removed since the last closing: the first section, as on a first opening.
        table.goTop();
    }
}

// The start is tested first, so a table that reports both start and end gives 0.
int64_t positionOf(const Table& table) {
    if (table.bof()) {
        return 0;
    }
    if (table.eof()) {
        return -1;
    }
    return table.recno();
}

std::vector<ManualEntry> readEntries(Table& table) {
    std::vector<ManualEntry> entries;
    // The loop leaves the table at its end, so the caller's position is saved here and restored
    // afterwards.
    const Table::Position start = table.position();
    for (table.goTop(); !table.eof(); table.skip()) {
        ManualEntry entry;
        entry.recno = table.recno();
        entry.number = numberOf(table.get("number"));
        const Value& title = table.get("title");
        // A title that is not text becomes an empty string, so its section still gets a line in
        // the list.
        entry.title = title.isText() ? platform::rtrim(title.text()) : std::string();
        entry.line = manualLine(entry.number, entry.title);
        entries.push_back(std::move(entry));
    }
    table.restore(start);
    return entries;
}

platform::TextLine textLine(std::string text) {
    return platform::TextLine{.text = std::move(text)};
}

}  // namespace

// --- about box ------------------------------------------------------------------------------

AboutBox::AboutBox(const core::Session& session, std::string client)
    : m_client(std::move(client)),
      m_programVersion(session.startup.dvp_version),
      m_build(session.startup.gcversion),
      m_beta(session.startup.betaversion) {}

// The order matters: the table is opened, the client's row is selected, and then the name is read
// from the row that is current.
void about(core::Session& session) {
    (void)core::openedTable(session, "switches", session.dataSet.originaldir,
                            core::ModeClause::SHARED, "clinum", "ABOUT");
    (void)config::selectClientSwitches(session);
    AboutBox box(session, config::rowText(session, "switches", "client"));
    session.screens().show(box);
}

// --- manual viewer --------------------------------------------------------------------------

std::string manualLine(int64_t number, std::string_view title) {
    // Pads to two places: 7 gives "  7. Title" and 12 gives " 12. Title". A number of three digits
    // is not cut, so its title starts one place further right.
    std::string digits = std::to_string(number);
    if (digits.size() < 2) {
        digits.insert(0, 2 - digits.size(), ' ');
    }
    return " " + digits + ". " + std::string(title);
}

ManualViewer::ManualViewer(core::Session& session) : m_session(session) {
    Table* table = manualTable(session);
    // Without the table the list stays empty, and select() and choose() then reject every index.
    if (table == nullptr) {
        return;
    }
    // The list is read first: reading it moves the table, the position is set after.
    m_entries = readEntries(*table);
    positionManual(session, *table);
}

std::optional<size_t> ManualViewer::currentIndex() const {
    Table* table = m_session.area(kManualTable);
    if (table == nullptr || table->bof() || table->eof()) {
        return std::nullopt;
    }
    const int64_t recno = table->recno();
    // Matches by record number, since the list follows the tag order and not the record order. A
    // row that is not in the list read at opening gives no index.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].recno == recno) {
            return i;
        }
    }
    return std::nullopt;
}

void ManualViewer::select(size_t index) {
    Table* table = m_session.area(kManualTable);
    if (table == nullptr || index >= m_entries.size()) {
        return;
    }
    (void)table->go(m_entries[index].recno);
}

void ManualViewer::choose(size_t index) {
    // The check cannot be left to select(), which would just return; mancmts() would then show
    // whatever row was current before.
    if (index >= m_entries.size()) {
        return;
    }
    guarded([this, index] {
        select(index);
        mancmts(m_session);
    });
}

void ManualViewer::print() {
    guarded([this] {
        Table* table = m_session.area(kManualTable);
        platform::ReportService* reports = m_session.context().reports();
        if (table == nullptr || reports == nullptr) {
            return;
        }
        platform::ReportCatalog& catalog = m_session.context().reportLayouts();
        // The layout is added on the first print and found in the catalog by later ones.
        if (!catalog.contains(kManualReport)) {
            catalog.add(manualReportLayout());
        }
        platform::ReportRequest request;
        request.layout = kManualReport;
        request.rows = table;
        request.output = platform::ReportRequest::Output::PrintDefault;
        for (const auto& [name, value] : m_session.userReportValues()) {
            request.values[name] = value;
        }
        // The report runs the table from its top; the viewer's row stays current.
        const Table::Position position = table->position();
        (void)reports->run(request);
        // Puts the table back on the row it had before the run, so currentIndex() still gives the
        // same entry.
        table->restore(position);
    });
}

void ManualViewer::exit() {
    if (Table* table = m_session.area(kManualTable); table != nullptr) {
        // Saved before close(), while the table's position can still be read. If the table is not
        // open, the earlier remembered value stays.
        m_session.setMemvar(kManualPositionVariable, Value(positionOf(*table)));
    }
    close();
}

// --- section viewer -------------------------------------------------------------------------

ManualSection::ManualSection(int64_t number, std::string title, std::string text)
    : m_number(number), m_title(std::move(title)), m_text(std::move(text)) {}

// Dropping one character removes the leading blank but not the padding: section 12 gives "12.
// Title", section 7 still starts with a blank.
std::string ManualSection::heading() const {
    return manualLine(m_number, m_title).substr(1);
}

void mancmts(core::Session& session) {
    Table* table = session.area(kManualTable);
    if (table == nullptr || table->bof() || table->eof()) {
        return;
    }
    const Value& title = table->get("title");
    std::string text = config::rowText(session, kManualTable, kManualTextField);
    // The section receives its own number, title and text, so the viewer does not read the table
    // again while it is shown.
    ManualSection section(numberOf(table->get("number")),
                          title.isText() ? platform::rtrim(title.text()) : std::string(),
                          std::move(text));
    session.screens().show(section);
}

platform::ReportLayout manualReportLayout() {
    platform::ReportLayout layout;
    layout.name = kManualReport;
    layout.title = {textLine("Quorvane - User Manual")};
    // The field names must match those of the "manual" table, which print() hands over as the
    // rows. Zero decimals print the section number as a whole number.
    layout.columns = {
        platform::ReportColumn{.caption = "No:",
                               .field = "number",
                               .width = 36.0,
                               .format = platform::ValueFormat{.decimals = 0}},
        platform::ReportColumn{.caption = "Section", .field = "title", .width = 180.0},
        platform::ReportColumn{.caption = "Text", .field = kManualTextField, .width = 324.0},
    };
    return layout;
}

void registerAboutAndManual(core::Modules& modules) {
    // Both modules ignore the argument list they are called with.
    modules.add("about", [](core::Session& session, const std::vector<Value>&) { about(session); });
    modules.add("manual",
                [](core::Session& session, const std::vector<Value>&) { manual(session); });
}

void manual(core::Session& session) {
    // The viewer lives on the stack, so it has to stay in scope until show() returns.
    ManualViewer viewer(session);
    session.screens().show(viewer);
}

}  // namespace quorvane::shell
