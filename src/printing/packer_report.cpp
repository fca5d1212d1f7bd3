/*
 * Counts the orders each chosen packer handled per order date, over the live table and the archive
 * years, and turns the counts into one row per date with a column per packer. The constructor
 * fills `m_rows` and its work table copy `packerlist`; the commands change `include` in both. A
 * run numbers the chosen rows, lets `countOrders` append one count row per packer and date to
 * `packerprd`, then folds these by date into `packerrpt` and `m_report`. The run relies on
 * `toggle` and `allYes` keeping the choice within `kMostPackers`, because its column numbers index
 * fixed arrays.
 */
#include "printing/packer_report.h"

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "maintenance/archive_years.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "printing/print_order_internal.h"

namespace quorvane::printing {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// `packerlist` stays open as long as the screen; the other three work areas are built inside `run`
// and closed there.
constexpr std::string_view kListTable = "packerlist";
constexpr std::string_view kCountTable = "packerprd";
constexpr std::string_view kYearCountTable = "cprodrev";
constexpr std::string_view kReportTable = "packerrpt";
constexpr const char* kYes = "Yes";
// The trailing blank makes this as wide as "Yes", so the ID column of `rowText` starts at the same
// place in every row.
constexpr const char* kNo = "No ";

// Stands in for an empty start date in `run`, and is handed to `reportRange` as its earliest day.
Date firstCountedDay() {
    return Date(1980, 1, 1);
}

/// Appends to `into` the number of orders per chosen packer and order date of `orders`: the
/// packer compared in capitals, the order date within the range, cancelled orders left out.
void countOrders(const Table& orders, const std::map<std::string, std::string>& selnumOf,
                 Date begin, Date end, Table& into) {
    const auto o = [&orders](std::string_view f) { return core::columnOf(orders, "o", f); };
    const std::string sql = "SELECT " + o("packer") + ", " + o("odr_date") + ", COUNT(*) FROM " +
                            core::sqlSource(orders) + " o WHERE " + o("odr_date") + " >= ? AND " +
                            o("odr_date") + " <= ? AND " + o("odr_status") + " <> ? GROUP BY " +
                            o("packer") + ", " + o("odr_date");
    std::unique_ptr<platform::Statement> st = orders.database().connection().prepare(sql);
    // The values follow the order of the question marks: both ends of the range, which are
    // inclusive, then the cancelled status.
    st->bindAll({Value(begin), Value(end), Value("D")});
    // Packers stored in other letter cases fall together.
    std::map<std::pair<std::string, Date>, int64_t> counts;
    while (st->step()) {
        const std::string packer = platform::upper(platform::alltrim(st->columnText(0)));
        // The query groups every packer in the table; those not chosen drop out here. The keys of
        // `selnumOf` must therefore be trimmed capitals too, as `run` builds them.
        if (selnumOf.count(packer) == 0) {
            continue;
        }
        const Value date = st->column(1, platform::ValueKind::Date);
        // The database groups by the stored spelling, so one packer and day can come back several
        // times: "ab" with 2 and "AB" with 3 add up to 5 here.
        counts[{packer, date.isDate() ? date.date() : Date()}] += st->columnInt(2);
    }
    for (const auto& [key, count] : counts) {
        Record row(into.schema());
        row.set("packcnt", Value(count));
        row.set("odr_date", Value(key.second));
        row.set("selnum", Value(selnumOf.at(key.first)));
        (void)into.append(row);
    }
}

}  // namespace

PackerProd::PackerProd(core::Session& session) : m_session(session) {
    // Both dates start at today to agree with `m_range`, which starts as `Today`.
    const Date today = session.clock().today();
    m_begin = today;
    m_end = today;
    loadPackers();
}

PackerProd::~PackerProd() {
    m_session.closeArea(kListTable);
}

void PackerProd::loadPackers() {
    // The list is built before `packer` is opened, so the work area exists, though empty, when the
    // opening fails.
    Table& list = detail::freshWorkTable(m_session, kListTable);
    Table* packers = core::openedTable(m_session, "packer", m_session.dataSet.datadir);
    if (packers == nullptr) {
        return;
    }
    // Pairs are compared, so repeated rows collapse, while one ID stored under two names gives two
    // list rows. The set also sorts by ID, which later fixes the column order of the report.
    std::set<std::pair<std::string, std::string>> distinct;
    const platform::KeptPlace kept(*packers);
    for (packers->goTop(); !packers->eof(); packers->skip()) {
        distinct.emplace(platform::alltrim(platform::textOf(packers->get("packer"))),
                         platform::alltrim(platform::textOf(packers->get("packname"))));
    }
    for (const auto& [packer, name] : distinct) {
        Record row(list.schema());
        row.set("packer", Value(packer));
        row.set("packname", Value(name));
        row.set("include", Value(kNo));
        // `m_recnos` and `m_rows` grow together; the same index must lead to the same packer in
        // both, as `storeRow` depends on it.
        m_recnos.push_back(list.append(row));
        m_rows.push_back(PackerRow{packer, name, false, {}});
    }
    (void)list.setOrder("packer");
}

// Copies one row's choice into `packerlist`. The screen's own methods read `m_rows`, so when the
// area is closed or the record is not found, nothing is written and the choice still counts.
void PackerProd::storeRow(size_t at) {
    Table* list = m_session.area(kListTable);
    if (list != nullptr && list->go(m_recnos[at])) {
        list->replace({{"include", Value(m_rows[at].include ? kYes : kNo)},
                       {"selnum", Value(m_rows[at].selnum)}});
    }
}

void PackerProd::setBegdate(Date date) {
    m_begin = date;
    m_range = core::ReportRange::Custom;
}

void PackerProd::setEnddate(Date date) {
    m_end = date;
    m_range = core::ReportRange::Custom;
}

void PackerProd::chooseRange(core::ReportRange range) {
    m_range = range;
    const core::DateRange dates =
        core::reportRange(range, m_session.clock().today(), {m_begin, m_end}, firstCountedDay());
    // Assigned directly rather than through the setters, which would turn the chosen range into
    // `Custom`.
    m_begin = dates.begin;
    m_end = dates.end;
}

void PackerProd::pickBegdate() {
    guarded([this] {
        core::dateselt(m_session, m_begin);
        m_range = core::ReportRange::Custom;
    });
}

void PackerProd::pickEnddate() {
    guarded([this] {
        core::dateselt(m_session, m_end);
        m_range = core::ReportRange::Custom;
    });
}

std::vector<PackerRow> PackerProd::shownRows() const {
    std::vector<PackerRow> shown;
    for (const PackerRow& row : m_rows) {
        if (!m_onlySelected || row.include) {
            shown.push_back(row);
        }
    }
    return shown;
}

std::string PackerProd::rowText(const PackerRow& row) {
    return std::string(row.include ? kYes : kNo) + "   " + platform::padRight(row.packer, 4) +
           "   " + row.packname;
}

int PackerProd::chosen() const {
    int count = 0;
    for (const PackerRow& row : m_rows) {
        count += row.include ? 1 : 0;
    }
    return count;
}

void PackerProd::toggle(int shownRow) {
    guarded([this, shownRow] {
        m_focusList = false;
        int seen = -1;
        // `shownRow` counts only visible rows. With the box checked and rows No, Yes, No, Yes,
        // shown row 1 is index 3. A number beyond the last visible row changes nothing.
        for (size_t at = 0; at < m_rows.size(); ++at) {
            if (m_onlySelected && !m_rows[at].include) {
                continue;
            }
            if (++seen != shownRow) {
                continue;
            }
            m_rows[at].include = !m_rows[at].include;
            // The row is already switched when it is counted, so the sixteenth choice gives 16 and
            // is taken back; switching a row off needs no check.
            if (m_rows[at].include && chosen() > kMostPackers) {
                m_session.ui().message(std::string(kTooManyPackersText));
                m_rows[at].include = false;
            }
            storeRow(at);
            return;
        }
    });
}

void PackerProd::allYes() {
    guarded([this] {
        m_focusList = false;
        for (PackerRow& row : m_rows) {
            row.include = true;
        }
        // Too long a list ends with every row at No, including rows chosen before the command; no
        // partial choice is kept.
        if (chosen() > kMostPackers) {
            m_session.ui().message(std::string(kTooManyPackersText));
            for (PackerRow& row : m_rows) {
                row.include = false;
            }
        }
        for (size_t at = 0; at < m_rows.size(); ++at) {
            storeRow(at);
        }
    });
}

void PackerProd::allNo() {
    guarded([this] {
        m_focusList = false;
        for (size_t at = 0; at < m_rows.size(); ++at) {
            m_rows[at].include = false;
            storeRow(at);
        }
    });
}

void PackerProd::run() {
    guarded([this] {
        platform::Ui& ui = m_session.ui();
        m_focusList = false;
        if (chosen() == 0) {
            ui.message(std::string(kNoPackerText));
            m_focusList = true;
            return;
        }
        const Date today = m_session.clock().today();
        // The filled-in dates stay in the members, so the screen's dates change with them. The
        // range is not checked for order: a start after the end matches no order and ends in the
        // no-matching message.
        if (m_begin.isEmpty()) {
            m_begin = firstCountedDay();
        }
        if (m_end.isEmpty()) {
            m_end = today;
        }

        // The chosen packers numbered in ID order, the list's own order.
        std::map<std::string, std::string> selnumOf;
        std::map<std::string, size_t> columnOf;
        m_titles = {};
        int number = 0;
        for (size_t at = 0; at < m_rows.size(); ++at) {
            PackerRow& row = m_rows[at];
            row.selnum.clear();
            if (row.include) {
                // Names count from 1 and array places from 0: the third chosen packer is "packer3"
                // but uses column and title 2.
                row.selnum = "packer" + std::to_string(number + 1);
                selnumOf[platform::upper(row.packer)] = row.selnum;
                columnOf[row.selnum] = static_cast<size_t>(number);
                m_titles[static_cast<size_t>(number)] = row.packname + " (" + row.packer + ")";
                ++number;
            }
            storeRow(at);
        }

        Table& counts = detail::freshWorkTable(m_session, kCountTable);
        countOrders(core::storedTable(m_session, "orders"), selnumOf, m_begin, m_end, counts);
        {
            const platform::WaitNotice wait(ui, std::string(kLoadingArchivedText));
            const auto years = maintenance::archiveYears(m_session);
            // Without the list of archive years the run goes on with the live counts alone.
            if (!years) {
                ui.message(std::string(maintenance::kOrdrhistMissingText));
            } else {
                for (const maintenance::ArchiveYear& year : *years) {
                    // Skips opening archives outside the range's years; the exact days are still
                    // tested by `countOrders`.
                    if (year.year < m_begin.year() || year.year > m_end.year()) {
                        continue;
                    }
                    std::unique_ptr<Table> ohist =
                        maintenance::openArchiveTable(m_session, year, "orders");
                    if (ohist == nullptr) {
                        continue;
                    }
                    Table& yearCounts = detail::freshWorkTable(m_session, kYearCountTable);
                    countOrders(*ohist, selnumOf, m_begin, m_end, yearCounts);
                    for (yearCounts.goTop(); !yearCounts.eof(); yearCounts.skip()) {
                        (void)counts.append(yearCounts.record());
                    }
                    m_session.closeArea(kYearCountTable);
                }
            }
        }

        m_report.clear();
        if (counts.count() == 0) {
            ui.message(std::string(kNoMatchingText));
            m_session.closeArea(kCountTable);
            return;
        }
        std::map<Date, PackerReportRow> byDate;
        for (counts.goTop(); !counts.eof(); counts.skip()) {
            const Value date = counts.get("odr_date");
            const Date day = date.isDate() ? date.date() : Date();
            PackerReportRow& row = byDate[day];
            row.packdate = day;
            const auto column =
                columnOf.find(platform::alltrim(platform::textOf(counts.get("selnum"))));
            if (column != columnOf.end()) {
                // Added rather than assigned, since live and archived orders of one day arrive as
                // separate rows: 3 live and 4 archived for "packer2" make 7 in `counts[1]`.
                row.counts[column->second] += platform::integerOf(counts.get("packcnt"));
            }
        }
        Table& report = detail::freshWorkTable(m_session, kReportTable);
        for (const auto& [day, row] : byDate) {
            Record stored(report.schema());
            stored.set("packdate", Value(day));
            // All fifteen columns are written, with 0 for those no packer uses.
            for (size_t n = 0; n < row.counts.size(); ++n) {
                stored.set("packer" + std::to_string(n + 1), Value(row.counts[n]));
            }
            (void)report.append(stored);
        }
        (void)report.setOrder("packdate");
        for (report.goTop(); !report.eof(); report.skip()) {
            PackerReportRow row;
            const Value date = report.get("packdate");
            row.packdate = date.isDate() ? date.date() : Date();
            for (size_t n = 0; n < row.counts.size(); ++n) {
                row.counts[n] = platform::integerOf(report.get("packer" + std::to_string(n + 1)));
            }
            m_report.push_back(row);
        }

        // No layout over the counts exists yet: the run ends with its notice.
        ui.timedNotice(std::string(kReportNotCompleteText), std::chrono::seconds(6));
        // `m_report` holds its own copy of the rows, so `lastReport` still answers after the work
        // tables are closed.
        m_session.closeArea(kCountTable);
        m_session.closeArea(kReportTable);
    });
}

void packerprod(core::Session& session) {
    // The screen is a local object, so its destructor closes `packerlist` once `show` returns.
    PackerProd screen(session);
    session.screens().show(screen);
}

}  // namespace quorvane::printing
