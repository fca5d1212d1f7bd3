/*
 * Lists the archived years of the current data set from its ordrhist rows and opens single tables
 * inside one year's folder. The ArchiveYear entries that archiveYears returns carry the folder and
 * year that openArchiveTable needs.
 */
#include "maintenance/archive_years.h"

#include <algorithm>

#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/store.h"

namespace quorvane::maintenance {

std::optional<std::vector<ArchiveYear>> archiveYears(core::Session& session) {
    platform::Database* data = core::folderDatabase(session, session.dataSet.datadir);
    const platform::TableSchema* schema = session.store().registry().find("ordrhist");
    // The table is checked for before it is opened, so a data set without one gives nullopt, while
    // an ordrhist without rows gives an empty list.
    if (data == nullptr || schema == nullptr || !data->hasTable(*schema)) {
        return std::nullopt;
    }
    std::unique_ptr<platform::Table> ordrhist = data->open(*schema, "ordrhist");
    std::vector<ArchiveYear> years;
    for (ordrhist->goTop(); !ordrhist->eof(); ordrhist->skip()) {
        ArchiveYear year;
        year.year = static_cast<int>(ordrhist->get("year").integer());
        year.dirname = platform::alltrim(ordrhist->get("dirname").text());
        year.folder = session.dataSet.datadir + "/" + year.dirname;
        years.push_back(std::move(year));
    }
    // Newest first; rows of one year keep their stored order.
    std::stable_sort(years.begin(), years.end(),
                     [](const ArchiveYear& a, const ArchiveYear& b) { return a.year > b.year; });
    return years;
}

std::unique_ptr<platform::Table> openArchiveTable(core::Session& session, const ArchiveYear& year,
                                                  std::string_view name, std::string_view tag) {
    // The year is part of the name: orders of 2019 opens as y2019_orders, apart from y2020_orders.
    return core::openApart(session, year.folder, name,
                           "y" + std::to_string(year.year) + "_" + std::string(name), tag);
}

}  // namespace quorvane::maintenance
