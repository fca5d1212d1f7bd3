/*
 * Drives the customer export screen: it holds the user's choices, builds the list, writes it to a
 * file or sends it to label printing, and offers to tag the customers. Exporting and printing
 * labels both go through exportProgram, which keeps the built list in `m_list`; TagCustomer and
 * runLabels read that list afterwards, so they depend on its having run. Its return value is 0 on
 * every path, and `m_vnNumLabels` tells printLabels whether there is anything to print.
 */
#include "exports/lists/mailing_list_screen.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <utility>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "exports/lists/list_files.h"
#include "marketing/catalog_list.h"
#include "marketing/catalogs.h"
#include "printing/labels.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::exports {

using platform::Value;

namespace {

constexpr std::string_view kCountPicture = "9,999,999";
constexpr std::chrono::milliseconds kNoticeTime{1500};

// The `cfg` table is opened before its value is read.
int64_t defaultCatalog(core::Session& session) {
    (void)core::openedTable(session, "cfg", session.dataSet.originaldir, core::ModeClause::SHARED);
    return platform::integerOf(config::rowValue(session, "cfg", "dftcatnum"));
}

// The enum counts from 1 and the prompt and caption arrays from 0, so Table (3) gives 2. A value
// outside the three falls back to 0, the entry for Ascii.
size_t fileTypeIndex(ListFileType type) {
    const int index = static_cast<int>(type) - 1;
    return index >= 0 && index < 3 ? static_cast<size_t>(index) : 0;
}

}  // namespace

MailingListScreen::MailingListScreen(core::Session& session)
    : m_session(session),
      m_dates(session, core::ReportRange::MonthToDate, platform::Date(1980, 1, 1)) {
    // The catalog array belongs to the session and is built only while empty, so a later screen
    // reuses it.
    if (session.arrays.catarr.empty()) {
        marketing::buildCatarr(session);
    }
    for (const auto& row : session.arrays.catarr) {
        // Rows with fewer than two columns are skipped, because title and number are read from the
        // first two. A position in `m_catalogs` can therefore differ from the one in `catarr`.
        if (row.size() >= 2) {
            m_catalogs.push_back(
                {platform::rtrim(platform::textOf(row[0])), platform::integerOf(row[1])});
        }
    }
    // This must follow the loop: it picks the first catalog, or the configured default when the
    // list is empty.
    chooseCatalog(0);
}

void MailingListScreen::pickBegdate() {
    guarded([&] { m_dates.pickBegin(); });
}

void MailingListScreen::pickEnddate() {
    guarded([&] { m_dates.pickEnd(); });
}

// Switching on forces the settings the recipients' file depends on: it is written only for the Dbf
// type, and its rows come only from orders. Switching off leaves these settings as they are.
void MailingListScreen::setGiftList(bool on) {
    m_giftList = on;
    if (on) {
        m_fileType = ListFileType::Dbf;
        m_withOrders = true;
        m_received = CatalogReceived::Either;
        m_customerType = ListCustomerType::Neither;
    }
}

// `row` counts from 0. Any row outside the list sets the pointer to -1 and takes the default
// catalog from the configuration.
void MailingListScreen::chooseCatalog(int row) {
    if (row >= 0 && static_cast<size_t>(row) < m_catalogs.size()) {
        m_catptr = row;
        m_expcat = m_catalogs[static_cast<size_t>(row)].catnum;
        return;
    }
    m_catptr = -1;
    m_expcat = defaultCatalog(m_session);
}

void MailingListScreen::saveExportAs() {
    guarded([&] {
        const size_t index = fileTypeIndex(m_fileType);
        const std::string extension = m_fileType == ListFileType::Ascii ? "TXT" : "DBF";
        const std::optional<std::string> chosen =
            m_session.ui().saveFile(std::string(kSavePrompts[index]), m_expfilename,
                                    {{std::string(kFileTypeCaptions[index]), "*." + extension}});
        // Cancelling or entering blanks also discards a name chosen earlier, so exportList will
        // ask for one again.
        if (!chosen || platform::alltrim(*chosen).empty()) {
            m_expfilename.clear();
            return;
        }
        std::string path = platform::alltrim(*chosen);
        // An extension is added only when there is none: "list" becomes "list.DBF" for a table,
        // while "list.v2" stays, as ".v2" counts as one.
        if (std::filesystem::path(path).extension().empty()) {
            path += "." + extension;
        }
        m_expfilename = path;
    });
}

void MailingListScreen::exportList() {
    guarded([&] {
        if (platform::alltrim(m_expfilename).empty()) {
            m_session.ui().message(std::string(kNoFileText));
            return;
        }
        (void)exportProgram("EXPORT");
    });
}

void MailingListScreen::printLabels() {
    guarded([&] {
        (void)exportProgram("LABELS");
        // exportProgram sets the count to 0 at the start of a label run and to the number of rows
        // only after the file is written. A refusal, an empty list or an error thus prints
        // nothing.
        if (m_vnNumLabels > 0) {
            runLabels();
        }
        // The label run replaced the user's file name with its own, so it is cleared and a later
        // export needs a new choice.
        m_expfilename.clear();
    });
}

MailingListChoice MailingListScreen::choice() const {
    MailingListChoice made;
    made.startdate = begdate();
    made.enddate = enddate();
    made.withOrders = m_withOrders;
    made.customerType = m_customerType;
    made.received = m_received;
    made.activeOnly = m_activeOnly;
    made.includeNoRent = m_includeNoRent;
    made.sku = m_sku;
    made.sourceKey = m_sourceKey;
    made.catalog = m_expcat;
    made.tagCustomers = m_tagCustomers;
    made.giftList = m_giftList;
    return made;
}

// Reading the name also clears it, so a request to move the focus is served once.
std::string MailingListScreen::takeFocus() {
    return std::exchange(m_focus, std::string());
}

int MailingListScreen::exportProgram(std::string_view mode) {
    platform::Ui& ui = m_session.ui();
    const bool labels = platform::upper(platform::alltrim(mode)) == "LABELS";
    if (labels) {
        m_expfilename =
            (std::filesystem::path(m_session.dataSet.tempdir) / kLabelFileName).generic_string();
        // The Table type keeps a label run on the single file without "gl_" columns, even when the
        // gift list is switched on.
        m_fileType = ListFileType::Table;
        m_vnNumLabels = 0;
    }
    // Without orders and without a customer type neither pass of buildMailingList would select
    // anybody.
    if (!m_withOrders && m_customerType == ListCustomerType::Neither) {
        ui.message(std::string(kNoCustomerTypeText));
        m_focus = std::string(kOrdersBoxName);
        return 0;
    }
    std::filesystem::path file(platform::alltrim(m_expfilename));
    // A bare name such as "list.txt" is placed in the session's temporary folder.
    if (file.is_relative()) {
        file = std::filesystem::path(m_session.dataSet.tempdir) / file;
    }
    // With an error code the check does not throw; a folder that cannot be examined is reported
    // like a missing one.
    std::error_code ec;
    if (!std::filesystem::is_directory(file.parent_path(), ec)) {
        ui.message(std::string(kNoFolderText) + file.parent_path().generic_string());
        return 0;
    }

    MailingListChoice chosen = choice();
    // The previous list is released first. Assigning the new one directly would create its work
    // tables while the old ones of the same names were still held.
    m_list = MailingList{};
    {
        // The notice lasts only for this block, so it is gone before the question below appears.
        platform::WaitNotice wait(ui, std::string(kRunningQueryText));
        m_list = buildMailingList(m_session, chosen);
    }
    // The archive pass fills empty dates, and the screen shows them.
    if (begdate().isEmpty()) {
        m_dates.setBegin(chosen.startdate);
    }
    if (enddate().isEmpty()) {
        m_dates.setEnd(chosen.enddate);
    }

    const int64_t n = m_list.rows->count();
    const std::string found = marketing::pictureNumber(n, kCountPicture) + std::string(kNamesFound);
    if (n == 0) {
        ui.message(found);
        return 0;
    }
    if (!ui.yesno(found + "  Do you want to " + (labels ? "print labels?" : "export?"))) {
        return 0;
    }
    std::string error;
    const platform::Date today = m_session.clock().today();
    // Any value other than the two table types is written as delimited text.
    const ListFileType type = m_fileType == ListFileType::Dbf || m_fileType == ListFileType::Table
                                  ? m_fileType
                                  : ListFileType::Ascii;
    if (!writeMailingList(m_list, type, m_giftList, file, today, error)) {
        ui.message(std::string(kNotWrittenText) + error);
        return 0;
    }
    if (type == ListFileType::Table) {
        m_vnNumLabels = n;
    }
    if (!labels) {
        ui.message(std::string(kCompletedText));
        if (m_tagCustomers) {
            (void)TagCustomer();
        }
    }
    return 0;
}

int MailingListScreen::TagCustomer() {
    platform::Ui& ui = m_session.ui();
    // There are no rows until a list has been built, and the pointer is tested before the question
    // is asked.
    if (m_list.rows == nullptr || !ui.yesno(std::string(kTagQuestion))) {
        return 0;
    }
    {
        const std::unique_ptr<platform::Progress> progress =
            ui.progress(std::string(kTaggingTitle), m_list.rows->count(), false);
        (void)tagCustomers(m_session, *m_list.rows, m_expcat,
                           [&progress](int64_t done) { (void)progress->update(done); });
    }
    ui.timedNotice(std::string(kTagCompletedText), kNoticeTime);
    return 0;
}

// Copies the list into a session area named `srchtemp`, prints from it and removes it again.
// `m_list.rows` must exist, which printLabels ensures by checking the label count.
void MailingListScreen::runLabels() {
    platform::Table& rows = *m_list.rows;
    // `srchtemp`: the label file's columns and `selected` "Yes" in every row.
    std::vector<platform::FieldDef> fields = exportFields(rows.schema(), "gl_");
    fields.push_back({"selected", 'C', 3, 0});
    // `fields` is copied into the definition, not moved, because the loop below still reads it.
    platform::TableDef def{
        .name = "srchtemp", .database = platform::DatabaseKind::Work, .fields = fields};
    // The selected area is remembered so that it can be selected again after printing, and an area
    // left under the same name is closed before the new table is created.
    const std::string selected = m_session.selected();
    m_session.closeArea("srchtemp");
    auto srchtemp = platform::WorkTable::create(
        m_session.store().work(), std::make_shared<const platform::TableSchema>(std::move(def)),
        "srchtemp");
    std::vector<platform::Record> copied;
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        platform::Record row(srchtemp->schema());
        for (const platform::FieldDef& field : fields) {
            // The list has no `selected` column to copy from; its value is set after the loop.
            if (field.name != "selected") {
                row.set(field.name, rows.get(field.name));
            }
        }
        row.set("selected", Value("Yes"));
        copied.push_back(std::move(row));
    }
    srchtemp->appendAll(copied);
    srchtemp->goTop();
    // Ownership passes to the session here, so `srchtemp` must not be used afterwards; closeArea
    // below ends the area by name.
    m_session.addArea(std::move(srchtemp));
    m_session.setMemvar("notes", Value(""));
    m_session.setMemvar("prospectsororders",
                        Value(m_withOrders ? std::string(printing::kOrdersMode) : "Prospects"));
    (void)printing::prtlabs(m_session);
    m_session.closeArea("srchtemp");
    m_session.select(selected);
}

void exportCustomers(core::Session& session) {
    MailingListScreen screen(session);
    session.screens().show(screen);
}

}  // namespace quorvane::exports
