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

std::string PostStep::storedOrdinal(std::string_view alias) const {
    const std::string ordinal = std::string(alias) + "." + std::string(kOrdinalColumn);
    if (groupSpan == 0) {
        return ordinal;
    }
    return "(" + ordinal + " % " + std::to_string(groupSpan) + ")";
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

/// One term of a final order of work-table fields: the field and " DESC", " ASC" or "".
struct OrderTerm {
    const platform::FieldDef* field = nullptr;
    std::string direction;
};

/// The terms of `order` ("paymop, paycctype DESC"); a term that is not a field of `layout`
/// with an optional direction is a programming error.
std::vector<OrderTerm> orderTerms(const platform::TableSchema& layout, const std::string& order) {
    std::vector<OrderTerm> terms;
    std::string_view rest(order);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        std::string name = platform::alltrim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        std::string direction;
        if (const size_t space = name.find(' '); space != std::string::npos) {
            direction = platform::upper(platform::alltrim(name.substr(space)));
            name.resize(space);
        }
        const platform::FieldDef* field = layout.field(name);
        if (field == nullptr || (!direction.empty() && direction != "ASC" && direction != "DESC")) {
            throw std::logic_error("a final order numbered on insert names fields only: " + order);
        }
        terms.push_back(OrderTerm{field, direction.empty() ? "" : " " + direction});
    }
    return terms;
}

/// The narrow tables of a run numbered on insert: the rows' final-order columns as the passes
/// read them, each under its stored ordinal as record number (`keys`), and each distinct set
/// of those columns once under its place in the final order as record number (the groups).
std::shared_ptr<const platform::TableSchema> ordinalsLayout(const std::string& workTable,
                                                            const std::vector<OrderTerm>& terms,
                                                            bool keys) {
    platform::TableDef def;
    def.name = workTable + (keys ? "_keys" : "_groups");
    def.database = platform::DatabaseKind::Work;
    for (const OrderTerm& term : terms) {
        def.fields.push_back(*term.field);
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

    // Numbered on insert, each pass first reads its rows' keys into a narrow table, and the
    // rows go in once every pass's keys are numbered.
    const bool onInsert = declaration.numberOnInsert && !declaration.finalOrder.empty();
    if (onInsert && (declaration.afterLive || declaration.afterYear || declaration.readApart)) {
        throw std::logic_error("a declaration numbered on insert has steps between its passes");
    }
    std::vector<OrderTerm> terms;
    std::unique_ptr<platform::WorkTable> keys;
    std::unique_ptr<platform::WorkTable> groups;
    std::string keysTable;
    std::string groupsTable;
    // Numbered on insert, a row's final ordinal is its group's place times the span plus its
    // stored ordinal: the final order with ties in stored order, and the stored ordinal is
    // the final one modulo the span (more than the highest stored ordinal).
    int64_t groupSpan = 0;
    // Numbered on insert, the rows are read in their final order by an index made after the
    // run (a table kept from an earlier run may still have it: the inserts keep none up).
    const std::string finalIndex = rows.physicalName() + "__final";
    if (onInsert) {
        connection.exec(dialect.dropIndexSql(dialect.workSchema(), finalIndex));
        terms = orderTerms(*layout, declaration.finalOrder);
        keys = platform::WorkTable::create(work, ordinalsLayout(declaration.workTable, terms, true));
        groups =
            platform::WorkTable::create(work, ordinalsLayout(declaration.workTable, terms, false));
        keysTable = work.qualified(keys->physicalName());
        groupsTable = work.qualified(groups->physicalName());
    }
    // A pass's insert held until the numbers can be made: its selection, columns and first
    // stored ordinal; whether one of them inserts the rows without a number too.
    struct HeldPass {
        Selection selection;
        std::string into;
        int64_t base = 0;
    };
    std::vector<HeldPass> held;
    bool unnumbered = false;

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
            : onInsert
                ? connection.queryInt("SELECT COALESCE(MAX(_recno), 0) FROM " + keysTable)
                      .value_or(0)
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
        if (onInsert) {
            if (selection.ordinal.empty()) {
                throw std::logic_error("a selection numbered on insert gives its ordinal");
            }
            const std::string named = "WITH w (" + into + ") AS (" + select + ") ";
            std::string keyColumns;
            for (const OrderTerm& term : terms) {
                keyColumns += ", " + term.field->column();
            }
            auto st = connection.prepare(named + "INSERT INTO " + keysTable + " (_recno" +
                                         keyColumns + ") SELECT " + std::string(kOrdinalColumn) +
                                         keyColumns + " FROM w");
            st->bindAll(selection.params);
            st->step();
            unnumbered = unnumbered || selection.joinsEnd > selection.from.size();
            held.push_back(HeldPass{selection, into, base});
        } else if (declaration.readApart) {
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
            step(PostStep{session, dialect, target, source, groupSpan});
        }
    };
    // The held passes' rows with their final ordinals: the distinct keys numbered in the final
    // order as groups, then each pass's rows inserted with their group's number times the
    // span plus their stored ordinal.
    const auto insertNumbered = [&] {
        if (!onInsert) {
            return;
        }
        std::string order;
        std::string columns;
        std::string same;
        for (const OrderTerm& term : terms) {
            const std::string column = term.field->column();
            order += (order.empty() ? "" : ", ") + column + term.direction;
            columns += ", " + column;
            same += " AND rg." + column + " = rk." + column;
        }
        connection.exec("INSERT INTO " + groupsTable + " (_recno" + columns +
                        ") SELECT ROW_NUMBER() OVER (ORDER BY " + order + ")" + columns +
                        " FROM (SELECT DISTINCT " + columns.substr(2) + " FROM " + keysTable +
                        ") d");
        groupSpan =
            connection.queryInt("SELECT COALESCE(MAX(_recno), 0) + 1 FROM " + keysTable)
                .value_or(1);
        // The bound values stay in the insert's own select list, where PostgreSQL types them
        // by the work table's columns. A row the keys did not see (written by another user in
        // between) has no number: the join leaves it out, the look-up gives it 0 for the
        // delete after the inserts.
        // The keys and groups go by names no selection takes for its own tables.
        const std::string groupOf = " JOIN " + groupsTable + " rg ON" + same.substr(4);
        const std::string number = "rg._recno * " + std::to_string(groupSpan) + " + rk._recno";
        for (const HeldPass& pass : held) {
            const Selection& selection = pass.selection;
            const std::string stored = std::to_string(pass.base) + " + " + selection.ordinal;
            const std::string keyOf =
                " JOIN " + keysTable + " rk ON rk._recno = " + stored + groupOf;
            std::string from = selection.from;
            std::string numbered = number;
            if (selection.joinsEnd <= from.size()) {
                from.insert(selection.joinsEnd, keyOf);
            } else {
                numbered = "COALESCE((SELECT " + number + " FROM " + keysTable + " rk" + groupOf +
                           " WHERE rk._recno = " + stored + "), 0)";
            }
            auto st = connection.prepare("INSERT INTO " + target + " (" + pass.into +
                                         ") SELECT " + selection.select + ", " + numbered + " " +
                                         from);
            st->bindAll(selection.params);
            st->step();
        }
        // Rows that came in after the keys were read are left out, as the keys left them. The
        // counts alone cannot tell: a row that went away in between hides one that came.
        if (unnumbered) {
            connection.exec("DELETE FROM " + target + " WHERE " + std::string(kOrdinalColumn) +
                            " = 0");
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
        if (declaration.archive == ArchiveVisit::None) {
            insertNumbered();
        }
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
        insertNumbered();
    }
    post(declaration.afterAll, last);
    if (onInsert) {
        connection.exec(dialect.createIndexSql(dialect.workSchema(), finalIndex,
                                               rows.physicalName(),
                                               std::string(kOrdinalColumn) + ", _recno", false));
    }
    if (!declaration.finalOrder.empty() && !onInsert) {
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
