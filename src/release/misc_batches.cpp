#include "release/misc_batches.h"

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>

#include "core/session.h"
#include "core/work_selections.h"
#include "order_entry/view_only_order.h"
#include "platform/report/report_service.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "release/list_flags.h"
#include "release/pending_orders.h"

namespace quorvane::release {

using platform::Table;
using platform::Value;

namespace {

bool isYes(const Value& selected) {
    return platform::rtrim(platform::textOf(selected)) == kYes;
}

/// Shows only the rows at "Yes" of a table for the time of a scope.
class OnlyChosenRows {
public:
    explicit OnlyChosenRows(Table& table) : m_table(table) {
        m_table.setFilter([](const platform::Record& row) { return isYes(row.get("selected")); });
        m_table.goTop();
    }
    ~OnlyChosenRows() { m_table.setFilter(std::function<bool(const platform::Record&)>()); }
    OnlyChosenRows(const OnlyChosenRows&) = delete;
    OnlyChosenRows& operator=(const OnlyChosenRows&) = delete;

private:
    Table& m_table;
};

}  // namespace

int64_t selectBatchLines(core::Session& session, const std::string& where,
                         const std::vector<Value>& params) {
    session.closeArea(kSrchtemp);
    Table& orders = core::storedTable(session, "orders");
    Table& items = core::storedTable(session, "items");
    Table& cust = core::storedTable(session, "cust");

    platform::TableDef def{.name = std::string(kSrchtemp),
                           .database = platform::DatabaseKind::Work};
    std::set<std::string> names;
    std::string select = "SELECT ";
    const auto add = [&](const Table& table, std::string_view shortName, std::string_view field) {
        def.fields.push_back(core::fieldOf(table, field));
        names.insert(std::string(field));
        select += (names.size() == 1 ? "" : ", ") + core::columnOf(table, shortName, field);
    };
    for (const platform::FieldDef& field : orders.schema().fields()) {
        add(orders, "o", field.name);
    }
    for (std::string_view field : kBatchLineColumns) {
        if (names.count(std::string(field)) == 0) {
            add(items, "i", field);
        }
    }
    for (std::string_view field : {"lastname", "firstname", "phone"}) {
        def.fields.push_back(core::fieldOf(cust, field));
        select += ", COALESCE(" + core::columnOf(cust, "c", field) + ", ?)";
    }
    def.fields.push_back(platform::FieldDef{"selected", 'C', 3, 0});
    def.fields.push_back(platform::FieldDef{"psprinted", 'C', 3, 0});
    def.tags = {{"ordernum", "ordernum"}};
    const std::string ordernum = core::columnOf(orders, "o", "ordernum");
    select += ", ?, CASE WHEN " + core::columnOf(orders, "o", "psprtdate") +
              " = ? THEN ? ELSE ? END FROM " + core::sqlSource(items) + " i JOIN " +
              core::sqlSource(orders) + " o ON " + ordernum + " = " +
              core::columnOf(items, "i", "ordernum") + " LEFT JOIN " + core::sqlSource(cust) +
              " c ON " + core::columnOf(cust, "c", "custnum") + " = " +
              core::columnOf(orders, "o", "custnum") + " WHERE " + where + " ORDER BY " + ordernum +
              ", " + core::columnOf(items, "i", "itemnum");
    // Stored text carries no trailing blanks: "No " is kept as "No".
    std::vector<Value> values = {Value(""),
                                 Value(""),
                                 Value(""),
                                 Value(std::string(kYes)),
                                 Value(platform::Date()),
                                 Value("No"),
                                 Value(std::string(kYes))};
    values.insert(values.end(), params.begin(), params.end());
    Table& srchtemp = core::selectIntoWorkTable(
        session, std::make_shared<const platform::TableSchema>(std::move(def)), select, values,
        "ordernum");
    return srchtemp.count();
}

// --- the pick list ------------------------------------------------------------------------

MiscPick::MiscPick(core::Session& session, std::string_view mode)
    : m_session(session), m_new(mode == kPickNew) {
    load();
}

Table& MiscPick::srchtemp() {
    Table* table = m_session.area(kSrchtemp);
    if (table == nullptr) {
        throw std::logic_error("the pick list srchtemp is not open");
    }
    return *table;
}

void MiscPick::load() {
    Table& table = srchtemp();
    const platform::KeptPlace kept(table);
    (void)table.setOrder("ordernum");
    m_rows.clear();
    m_numselected = 0;
    for (table.goTop(); !table.eof(); table.skip()) {
        MiscPickRow row;
        row.recno = table.recno();
        row.ordernum = platform::integerOf(table.get("ordernum"));
        row.custnum = platform::integerOf(table.get("custnum"));
        row.lastname = trimmedText(table, "lastname");
        row.firstname = trimmedText(table, "firstname");
        const Value& date = table.get("odr_date");
        row.date = date.isDate() && !date.date().isEmpty() ? date.date().toMdy() : std::string();
        row.total = platform::decimalOf(table.get("odr_total")).toString(2);
        row.phone = trimmedText(table, "phone");
        row.selected = isYes(table.get("selected"));
        m_numselected += row.selected ? 1 : 0;
        m_rows.push_back(std::move(row));
    }
}

std::string MiscPick::countLine() const {
    return std::string(kSelectedCaption) + " " + std::to_string(m_numselected) + " of " +
           std::to_string(totalrecs());
}

void MiscPick::setSelected(const std::vector<size_t>& rows, bool yes) {
    std::vector<int64_t> recnos;
    for (size_t at : rows) {
        if (m_rows[at].selected != yes) {
            m_rows[at].selected = yes;
            m_numselected += yes ? 1 : -1;
            recnos.push_back(m_rows[at].recno);
        }
    }
    if (!recnos.empty()) {
        srchtemp().replaceRows(recnos, {{"selected", Value(std::string(yes ? kYes : kNo))}});
    }
}

void MiscPick::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

void MiscPick::toggle(int row) {
    guarded([this, row] {
        if (row < 0 || row >= static_cast<int>(m_rows.size())) {
            return;
        }
        m_current = row;
        if (m_new) {
            const auto at = static_cast<size_t>(row);
            setSelected({at}, !m_rows[at].selected);
        }
    });
}

void MiscPick::allYes() {
    guarded([this] {
        if (m_new) {
            std::vector<size_t> every(m_rows.size());
            for (size_t i = 0; i < every.size(); ++i) {
                every[i] = i;
            }
            setSelected(every, true);
        }
    });
}

void MiscPick::allNo() {
    guarded([this] {
        if (m_new) {
            std::vector<size_t> every(m_rows.size());
            for (size_t i = 0; i < every.size(); ++i) {
                every[i] = i;
            }
            setSelected(every, false);
        }
    });
}

void MiscPick::viewOrder() {
    guarded([this] {
        if (m_rows.empty()) {
            return;
        }
        const MiscPickRow& row = m_rows[static_cast<size_t>(m_current)];
        (void)order_entry::viewOrderReadOnly(m_session, Value(row.custnum), row.ordernum);
    });
}

void MiscPick::process() {
    guarded([this] {
        if (!m_new || !m_session.ui().yesno(std::string(kProcessQuestion))) {
            return;
        }
        m_processed = true;
        close();
    });
}

void MiscPick::printReport() {
    guarded([this] {
        if (m_new) {
            return;
        }
        if (!m_session.ui().yesno(std::string(kPrintQuestion))) {
            m_session.ui().message(std::string(kPrintCancelled));
            return;
        }
        platform::ReportService* reports = m_session.context().reports();
        if (reports == nullptr) {
            return;
        }
        Table& table = srchtemp();
        const platform::KeptPlace kept(table);
        (void)table.setOrder("ordernum");
        const OnlyChosenRows chosen(table);
        platform::ReportRequest request;
        request.layout = std::string(kMiscPickLayout);
        request.rows = &table;
        request.output = platform::ReportRequest::Output::PrintDefault;
        (void)reports->run(request);
    });
}

void MiscPick::exportRows() {
    guarded([this] {
        if (m_new || !m_session.ui().yesno(std::string(kExportQuestion))) {
            return;
        }
        if (m_numselected == 0) {
            m_session.ui().message(std::string(kNothingToExport));
            return;
        }
        Table& table = srchtemp();
        const platform::KeptPlace kept(table);
        miscexpt(m_session);
    });
}

void MiscPick::exit() {
    m_session.setMemvar(kExitButtonPressed, Value(true));
    close();
}

bool miscpick(core::Session& session, std::string_view mode) {
    const bool isNew = mode == kPickNew;
    if (isNew) {
        session.setMemvar(kExitButtonPressed, Value(false));
    }
    MiscPick screen(session, mode);
    session.screens().show(screen);
    if (!isNew) {
        return false;
    }
    // Leaving by the close box abandons the batch as Exit does.
    if (!screen.processed()) {
        session.setMemvar(kExitButtonPressed, Value(true));
        return false;
    }
    const Value* pressed = session.memvar(kExitButtonPressed);
    return pressed == nullptr || !platform::logicalOf(*pressed);
}

// --- the batch program ----------------------------------------------------------------------

void miscbtch(core::Session& session) {
    session.ui().unavail();
}

void miscexpt(core::Session& session) {
    session.ui().unavail();
}

}  // namespace quorvane::release
