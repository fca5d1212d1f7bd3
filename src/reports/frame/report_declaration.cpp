#include "reports/frame/report_declaration.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/folders.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/files/atomic_file.h"
#include "platform/store/bulk_writer.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_frame.h"
#include "shipping/report_dates.h"

namespace quorvane::reports::frame {

using platform::Date;
using platform::Table;
using platform::Value;

int64_t PostStep::exec(const std::string& sql, const std::vector<Value>& params) const {
    auto st = session.store().work().connection().prepare(sql);
    st->bindAll(params);
    st->step();
    return st->changes();
}

namespace {

/// A bound value as the debug copy shows it.
std::string shownValue(const Value& value) {
    if (value.isDate()) {
        return value.date().isEmpty() ? std::string("{  /  /    }") : "{" + value.date().toMdy() + "}";
    }
    if (value.isText()) {
        std::string out = "'";
        for (char c : value.text()) {
            out += c;
            if (c == '\'') {
                out += '\'';
            }
        }
        return out + "'";
    }
    if (value.isLogical()) {
        return value.logical() ? ".T." : ".F.";
    }
    return platform::textOf(value);
}

/// The work table's layout with the ordinal column added. With `keyedTags` it keeps only
/// those of the tags on expressions; its tags on one field are left to `fieldTags`, which
/// orders by the field without keeping an index up through the inserts.
std::shared_ptr<const platform::TableSchema> workLayout(
    core::Session& session, const std::string& name,
    const std::optional<std::vector<std::string>>& keyedTags,
    std::vector<platform::TagDef>& fieldTags) {
    platform::TableDef def = session.store().registry().layout(name)->def();
    def.name = name;
    def.database = platform::DatabaseKind::Work;
    def.fields.push_back(platform::FieldDef{std::string(kOrdinalColumn), 'N', 12, 0});
    if (keyedTags) {
        const platform::TableSchema plain(def);
        std::erase_if(def.tags, [&](const platform::TagDef& tag) {
            if (plain.field(tag.expression) != nullptr) {
                fieldTags.push_back(tag);
                return true;
            }
            return std::ranges::find(*keyedTags, tag.name) == keyedTags->end();
        });
    }
    return std::make_shared<const platform::TableSchema>(std::move(def));
}

}  // namespace

Table& runDeclaration(core::Session& session, const ReportDeclaration& declaration,
                      shipping::ReportDates& dates) {
    platform::Store& store = session.store();
    platform::Database& work = store.work();
    platform::Connection& connection = work.connection();
    const platform::Dialect& dialect = connection.dialect();

    (void)session.closeArea(declaration.workTable);
    std::vector<platform::TagDef> fieldTags;
    auto layout = workLayout(session, declaration.workTable, declaration.keyedTags, fieldTags);
    Table& rows = session.addArea(
        platform::WorkTable::create(work, layout, declaration.workTable));
    for (const platform::TagDef& tag : fieldTags) {
        rows.addFieldTag(tag.name, tag.expression, tag.descending);
    }
    rows.addFieldTag(kOrdinalTag, kOrdinalColumn, false);
    const std::string target = work.qualified(rows.physicalName());

    std::vector<std::string> statements;
    std::vector<std::vector<Value>> statementParams;
    bool firstPass = true;
    const auto runPass = [&](const SelectionSource& source) {
        const Selection selection = declaration.select(source);
        std::string columns;
        if (selection.columns.empty()) {
            for (const platform::FieldDef& field : layout->fields()) {
                if (field.name != kOrdinalColumn) {
                    columns += (columns.empty() ? "" : ", ") + field.column();
                }
            }
        } else {
            for (const std::string& name : selection.columns) {
                const platform::FieldDef* field = layout->field(name);
                columns += (columns.empty() ? "" : ", ") +
                           (field != nullptr ? field->column() : name);
            }
        }
        // The first pass writes to the table just made, empty.
        const int64_t base =
            firstPass ? 0
                      : connection
                            .queryInt("SELECT COALESCE(MAX(" + std::string(kOrdinalColumn) +
                                      "), 0) FROM " + target)
                            .value_or(0);
        firstPass = false;
        const std::string ordinal =
            !selection.ordinal.empty()
                ? selection.ordinal
                : "ROW_NUMBER() OVER (" +
                      (selection.order.empty() ? std::string() : "ORDER BY " + selection.order) +
                      ")";
        const std::string select = "SELECT " + selection.select + ", " + std::to_string(base) +
                                   " + " + ordinal + " " + selection.from;
        const std::string into = columns + ", " + std::string(kOrdinalColumn);
        if (declaration.readApart) {
            (void)platform::appendSelected(connection, target, into, select, selection.params);
        } else {
            auto st = connection.prepare("INSERT INTO " + target + " (" + into + ") " + select);
            st->bindAll(selection.params);
            st->step();
        }
        statements.push_back("SELECT " + selection.select + " " + selection.from);
        statementParams.push_back(selection.params);
    };
    const auto post = [&](const std::function<void(const PostStep&)>& step,
                          const SelectionSource& source) {
        if (step) {
            step(PostStep{session, dialect, target, source});
        }
    };

    SelectionSource live;
    live.orders = core::sqlSource(core::storedTable(session, "orders"));
    live.items = declaration.withItems ? core::sqlSource(core::storedTable(session, "items")) : "";
    live.payments =
        declaration.withPayments ? core::sqlSource(core::storedTable(session, "payments")) : "";
    live.begdate = dates.begin();
    live.enddate = dates.end();
    {
        platform::WaitNotice wait(session.ui(), declaration.waitText);
        runPass(live);
        post(declaration.afterLive, live);
    }

    SelectionSource last = live;
    if (declaration.archive != ArchiveVisit::None) {
        platform::WaitNotice wait(session.ui(), declaration.archiveWaitText);
        const Date begin = dates.begin().isEmpty() ? Date(1980, 1, 1) : dates.begin();
        const Date end = dates.end().isEmpty() ? session.clock().today() : dates.end();
        dates.fill(begin, end);
        ArchiveYearSpan span = declaration.archive == ArchiveVisit::EveryYear
                                   ? ArchiveYearSpan{}
                                   : archiveSpan(begin, end);
        span.withItems = declaration.withItems;
        span.withPayments = declaration.withPayments;
        span.openerRecovery = true;
        (void)forEachArchiveYear(session, span, [&](ArchiveYearTables& year) {
            SelectionSource source;
            source.year = year.year;
            source.orders = core::sqlSource(year.ohist);
            source.items = year.ihist != nullptr ? core::sqlSource(*year.ihist) : "";
            source.payments = year.phist != nullptr ? core::sqlSource(*year.phist) : "";
            source.begdate = begin;
            source.enddate = end;
            runPass(source);
            post(declaration.afterYear, source);
            last = source;
        });
    }
    post(declaration.afterAll, last);
    if (!declaration.finalOrder.empty()) {
        const std::string ordinal(kOrdinalColumn);
        connection.exec("UPDATE " + target + " AS w SET " + ordinal + " = r.n FROM (SELECT " +
                        ordinal + " AS o, ROW_NUMBER() OVER (ORDER BY " +
                        declaration.finalOrder + ", " + ordinal + ") AS n FROM " + target +
                        ") r WHERE w." + ordinal + " = r.o");
    }

    // Tags on expressions keep hidden key columns, which SQL inserts leave blank.
    bool hidden = false;
    for (const platform::CompiledTag& tag : layout->tags()) {
        hidden = hidden || tag.hiddenColumn;
    }
    if (hidden) {
        work.reindex(*layout);
    }
    if (!declaration.debugName.empty() && session.login.debugmode) {
        writeLastSql(session, declaration.debugName, statements, statementParams);
    }
    (void)rows.setOrder(declaration.order.empty() ? std::string(kOrdinalTag) : declaration.order);
    rows.goTop();
    return rows;
}

std::string lastSqlText(std::string_view reportName, const platform::DateTime& when,
                        const std::vector<std::string>& statements,
                        const std::vector<std::vector<Value>>& params) {
    std::string out = "\r\n";
    out += " Last SQL run from " + std::string(reportName) + " on: " + when.date().toMdy() + "  " +
           when.timeText() + "\r\n";
    out += " \r\n \r\n";
    for (size_t i = 0; i < statements.size(); ++i) {
        out += statements[i] + "\r\n";
        const std::vector<Value>& values = i < params.size() ? params[i] : std::vector<Value>{};
        if (!values.empty()) {
            std::string line = "  Values:";
            for (size_t n = 0; n < values.size(); ++n) {
                line += " ?" + std::to_string(n + 1) + " = " + shownValue(values[n]) +
                        (n + 1 < values.size() ? "," : "");
            }
            out += line + "\r\n";
        }
    }
    return out;
}

void writeLastSql(core::Session& session, std::string_view reportName,
                  const std::vector<std::string>& statements,
                  const std::vector<std::vector<Value>>& params) {
    const std::string text =
        lastSqlText(reportName, session.clock().now(), statements, params);
    try {
        platform::AtomicFile file(
            core::joinFolder(core::localFolder(session, session.dataSet.tempdir), "lastsql.txt"));
        file.write(text);
        file.commit();
    } catch (const std::runtime_error&) {
        // A debug copy that cannot be written leaves the report to go on.
    }
}

}  // namespace quorvane::reports::frame
