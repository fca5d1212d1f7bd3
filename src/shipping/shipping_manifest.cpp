/*
 * Exports orders to a manifest file and imports a returned file, both steered by the format named
 * in the first row of `settings_shipping`. An export selects the rows, picks the columns for the
 * format, writes the file and passes the rows on to offerExportList(). An import reads the file
 * into a staging table, asks the user and hands over to starship_import(); the staging table is
 * closed on every path once it has been filled. The rest reads and writes the settings and
 * prepares the field listings and layout rows.
 */
#include "shipping/shipping_manifest.h"

#include <system_error>

#include "config/settings.h"
#include "core/folders.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"
#include "shipping/ship_file_layouts.h"

namespace quorvane::shipping {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kSettingsTable = "settings_shipping";

// The first row holds the settings. An empty table gets a blank row, so even a read can add one,
// and the row stays current for the caller to read or replace.
Table* settingsRow(core::Session& session) {
    Table* settings = core::dataSetTable(session, kSettingsTable);
    if (settings == nullptr) {
        return nullptr;
    }
    settings->goTop();
    if (settings->eof()) {
        (void)settings->appendBlank();
    }
    return settings;
}

// Empty when the settings table is missing, the field is blank or its text matches no caption;
// callers have to test for that.
std::optional<ManifestFormat> storedFormat(core::Session& session) {
    return manifestFormatOf(readManifestSettings(session).fileformat);
}

const std::vector<std::string>& fiveColumns() {
    // Static, so the returned reference stays valid. The Endicia, Stamps and WindowBook imports
    // all read by this list.
    static const std::vector<std::string> fields = {"ordernum", "trackingno", "weight", "shipcost",
                                                    "shipdate"};
    return fields;
}

/// The listing of a table's fields: one line per field with its type, width and decimals.
std::string fieldListing(const platform::TableSchema& schema) {
    std::string text;
    for (const platform::FieldDef& field : schema.fields()) {
        // A field `weight` of type N, width 8 and 2 decimals gives "weight      N 8,2"; without
        // decimals the comma part is left out.
        text += platform::padRight(field.name, 12) + std::string(1, field.type) + " " +
                std::to_string(field.width) +
                (field.decimals > 0 ? "," + std::to_string(field.decimals) : std::string()) +
                "\r\n";
    }
    return text;
}

}  // namespace

// The caption is more than display text: it is compared with the stored setting and, in capitals,
// serves as the layout key. Changing one would cut off settings and layout rows already stored.
std::string_view manifestFormatCaption(ManifestFormat format) {
    switch (format) {
        case ManifestFormat::Endicia:
            return kEndiciaCaption;
        case ManifestFormat::Stamps:
            return kStampsCaption;
        case ManifestFormat::WindowBook:
            return kWindowBookCaption;
        case ManifestFormat::Generic:
            return kGenericCaption;
    }
    // Reached only by a value outside the enumerators.
    return kGenericCaption;
}

std::optional<ManifestFormat> manifestFormatOf(std::string_view stored) {
    const std::string wanted = platform::upper(platform::alltrim(stored));
    for (ManifestFormat format : {ManifestFormat::Endicia, ManifestFormat::Stamps,
                                  ManifestFormat::WindowBook, ManifestFormat::Generic}) {
        // Compared in capitals and without outer blanks, so " generic " would match a caption
        // "Generic". An empty setting matches nothing.
        if (!wanted.empty() && wanted == platform::upper(manifestFormatCaption(format))) {
            return format;
        }
    }
    return std::nullopt;
}

std::string manifestLayoutKey(ManifestFormat format) {
    return platform::upper(manifestFormatCaption(format));
}

// Without the table the three texts stay empty, which storedFormat() then reports as no format.
ManifestSettings readManifestSettings(core::Session& session) {
    ManifestSettings settings;
    if (Table* row = settingsRow(session); row != nullptr) {
        settings.fileformat = platform::rtrim(row->get("fileformat").text());
        settings.expfname = platform::rtrim(row->get("expfname").text());
        settings.impfname = platform::rtrim(row->get("impfname").text());
    }
    return settings;
}

void writeManifestSetting(core::Session& session, std::string_view field, std::string_view value) {
    if (Table* row = settingsRow(session); row != nullptr) {
        row->replace(std::string(field), Value(std::string(value)));
    }
}

std::vector<std::string> manifestExportColumns(core::Session& session, ManifestFormat format) {
    // WindowBook has a built-in list of its own; the other formats share one.
    const std::vector<std::string> columns =
        layoutOrBuiltIn(session, manifestLayoutKey(format), LayoutList::Export,
                        format == ManifestFormat::WindowBook ? windowBookExportBuiltInFields()
                                                             : manifestExportBuiltInFields());
    // A name the export rows lack is left out rather than written as a column of nothing.
    std::vector<std::string> known;
    // exportManifest() uses this one filtered list for both the header and the rows, which keeps
    // the two in step.
    for (const std::string& column : columns) {
        if (isStarShipColumn(column)) {
            known.push_back(column);
        }
    }
    return known;
}

std::string manifestHeader(const std::vector<std::string>& columns) {
    std::string line;
    // {"OrderNum ", "WEIGHT"} becomes "ordernum,weight" and a line end. The comma goes before each
    // name but the first, so none trails.
    for (size_t n = 0; n < columns.size(); ++n) {
        line += (n > 0 ? "," : "") + platform::lower(platform::alltrim(columns[n]));
    }
    return line + "\r\n";
}

int64_t exportManifest(core::Session& session, std::string_view fileName,
                       const StarShipChoices& choices, bool uspsOnly) {
    const std::optional<ManifestFormat> format = storedFormat(session);
    // A copy, because the carrier word and the reference choice are set here whatever the caller
    // passed; the other choices go through unchanged.
    StarShipChoices chosen = choices;
    chosen.carrierWord = uspsOnly ? "USPS" : "";
    chosen.noReference = true;
    const std::vector<StarShipRow> rows = selectStarShipRows(session, chosen);
    // Tested before the format, so with nothing to export the user is told that, even when the
    // format is unknown too.
    if (rows.empty()) {
        session.ui().message(platform::MessageKind::MessBlue, std::string(kNoOrdersToExportText));
        return 0;
    }
    if (!format.has_value()) {
        session.ui().message(platform::MessageKind::Message, std::string(kSwitchNotFoundText));
        return 0;
    }
    const std::vector<std::string> columns = manifestExportColumns(session, *format);
    if (!writeExportRows(session, fileName, manifestHeader(columns), rows, columns)) {
        return 0;
    }
    const std::filesystem::path path = shippingFilePath(session, fileName);
    // Only in support debugging: offers to open the file and writes a test return file from the
    // same rows. The opener can be unset, so it is tested before the call.
    if (supportDebug(session)) {
        if (session.ui().yesno(std::string(kOpenExportFileQuestion))) {
            if (const auto& open = session.part<ManifestState>().openTextFile; open) {
                open(path);
            }
        }
        (void)writeTestReturnFile(session, rows, "ship_test_import_file_", true);
    }
    // The result is whatever offerExportList() returns, so a written file alone does not decide
    // it; the early exits above give 0.
    return offerExportList(session, rows, std::string(kManifestExportedText) + "\r");
}

// The settings that fit the shared starship_import() to manifest files. The no-tracking text is
// the constant that staging also hands to completeStagedRow(), and the two uses have to stay the
// same.
ShipImportKind manifestImportKind() {
    ShipImportKind kind;
    kind.byOnum2 = false;
    kind.name = "Ship";
    kind.noTracking = std::string(kManifestNoTracking);
    kind.backupPrefix = "Ship_";
    kind.completedText = "Ship Import completed.";
    kind.fillers = true;
    kind.deleteQuestion = "Delete the Ship import file?";
    return kind;
}

StagedFile stageManifestFile(core::Session& session, const std::filesystem::path& file,
                             bool& formatFound) {
    // Created before the format is tested, so the caller can close it in the same way whatever the
    // outcome.
    Table& staging = createImpfile(session);
    const std::optional<ManifestFormat> format = storedFormat(session);
    formatFound = format.has_value();
    StagedFile staged;
    if (!formatFound) {
        // An unknown format is reported through `formatFound`. Leaving `ok` true keeps
        // importManifest() from showing a read error on top of the format message.
        staged.ok = true;
        return staged;
    }
    const platform::Date today = session.clock().today();
    // The date is captured once, so a reading that runs past midnight still gives all its rows the
    // same day.
    const StagedRowFill complete = [today](Record& row) {
        completeStagedRow(row, today, true, kManifestNoTracking);
    };
    // Passed for Stamps and WindowBook, where a row needs an order number; Endicia passes no such
    // test.
    const auto withOrder = [](const Record& row) {
        return platform::integerOf(row.get("ordernum")) != 0;
    };
    ListReading reading;
    switch (*format) {
        case ManifestFormat::Endicia:
            reading = readFileByList(staging, file, fiveColumns(), {}, complete);
            break;
        case ManifestFormat::Stamps:
        case ManifestFormat::WindowBook:
            reading = readFileByList(staging, file, fiveColumns(), withOrder, complete);
            break;
        case ManifestFormat::Generic:
            // The columns come from the data set's own layout if it has one. A row counts with
            // either `ordernum` or `onum2`, and no completing step is passed, unlike for the other
            // formats.
            reading = readFileByList(staging, file,
                                     layoutOrBuiltIn(session, "GENERIC", LayoutList::Import,
                                                     genericImportBuiltInFields()),
                                     [](const Record& row) {
                                         return platform::integerOf(row.get("ordernum")) != 0 ||
                                                platform::integerOf(row.get("onum2")) != 0;
                                     });
            break;
    }
    staged.ok = reading.ok;
    staged.error = reading.error;
    staged.rows = reading.staged;
    staged.asked = reading.staged;
    return staged;
}

bool importManifest(core::Session& session, std::string_view fileName) {
    const std::filesystem::path file = shippingFilePath(session, fileName);
    std::error_code error;
    // The error_code form does not throw, so a path that cannot be examined is treated as a file
    // not found.
    if (platform::alltrim(fileName).empty() || !std::filesystem::is_regular_file(file, error)) {
        session.ui().message(platform::MessageKind::Message, std::string(kShipFileNotFoundText));
        return false;
    }
    bool formatFound = true;
    const StagedFile staged = stageManifestFile(session, file, formatFound);
    if (!formatFound) {
        session.ui().message(platform::MessageKind::Message, std::string(kFormatNotFoundText));
    }
    if (!staged.ok) {
        session.ui().message(platform::MessageKind::Message, staged.error);
        closeImpfile(session);
        return false;
    }
    bool imported = false;
    if (staged.rows > 0) {
        if (session.ui().yesno(std::to_string(staged.rows) + std::string(kShipRecordsFoundText) +
                               "\r\r" + std::string(kStarShipImportQuestion))) {
            // True means the user agreed to the import; the result of starship_import() is not
            // looked at.
            imported = true;
            (void)starship_import(session, file, manifestImportKind());
        }
    } else {
        session.ui().message(platform::MessageKind::Message, std::string(kNoShipRecordsText));
    }
    // Comes after starship_import() has run, and is also reached when the user says no or no rows
    // were staged.
    closeImpfile(session);
    return imported;
}

std::filesystem::path mapFields(core::Session& session, bool exportSide) {
    platform::Store& store = session.store();
    std::string listing;
    if (exportSide) {
        listing = fieldListing(*store.registry().layout(kStarShipExportTable));
    } else {
        // The import side has its staging table created so that its schema can be listed.
        Table& staging = createImpfile(session);
        listing = fieldListing(staging.schema());
    }
    const std::filesystem::path path =
        shippingFilePath(session, exportSide ? kExportFormatListing : kImportFormatListing);
    // Neither a folder that already exists nor a failure throws here; the path is returned either
    // way.
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    (void)writeWholeFile(path, listing);
    if (const auto& open = session.part<ManifestState>().openTextFile; open) {
        open(path);
    }
    return path;
}

int64_t mappedLayoutRow(core::Session& session) {
    const std::optional<ManifestFormat> format = storedFormat(session);
    Table* layouts = core::dataSetTable(session, kShipFilesFieldLayouts);
    // An empty layout table counts as none, and neither button creates one.
    if (!format.has_value() || layouts == nullptr || layouts->count() == 0) {
        return 0;
    }
    const std::string wanted = manifestLayoutKey(*format);
    // The carrier is compared in the same form as the layout key, capitals without outer blanks,
    // and the first match wins.
    for (layouts->goTop(); !layouts->eof(); layouts->skip()) {
        if (platform::upper(platform::alltrim(layouts->get("carrier").text())) == wanted) {
            return layouts->recno();
        }
    }
    // Stored as the caption itself; in capitals it equals the key, so the next call finds this row
    // instead of adding another.
    Record row(layouts->schema());
    row.set("carrier", Value(std::string(manifestFormatCaption(*format))));
    return layouts->append(row);
}

}  // namespace quorvane::shipping
