/*
 * Drives the StarShip and manifest screens, the window that edits a manifest field layout, and the
 * StarShip settings. A shared base holds the file names, the date range and the focus hint; its
 * buttons change those members and then call virtual hooks, through which the manifest screen
 * stores its names. An export passes through exportConfirmed() first and then hands the members to
 * the export functions, while an import starts directly. The two edit windows copy a table row
 * into members when built and write it back only on save, so a cancel needs no undo. The modules
 * registered at the end build a fresh screen for each opening.
 */
#include "shipping/starship_screen.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "config/settings.h"
#include "core/date_pickers.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"
#include "shipping/ship_file_layouts.h"

namespace quorvane::shipping {

using platform::Date;
using platform::Value;

namespace {

// Gives an empty string both for a variable that doesn't exist and for one that isn't text, so a
// caller that must tell a missing variable from a blank one has to test memvar() itself, as the
// constructor below does.
std::string memvarText(core::Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value != nullptr && value->isText() ? platform::alltrim(value->text()) : std::string();
}

// A variable of another type counts as missing and yields the fallback.
Date memvarDate(core::Session& session, std::string_view name, Date fallback) {
    const Value* value = session.memvar(name);
    return value != nullptr && value->isDate() ? value->date() : fallback;
}

const std::vector<platform::FileFilter> kTextFiles = {{"TXT", "*.TXT"}};
const std::vector<platform::FileFilter> kAllFiles = {{"All files", "*"}};

}  // namespace

// --- the shared part ------------------------------------------------------------------------

ShippingInterfaceScreen::ShippingInterfaceScreen(core::Session& session) : m_session(session) {
    // Read once, so that the month's start and the default end date rest on the same day.
    const Date today = session.clock().today();
    const core::DateRange month = core::presetRange(core::DatePreset::MonthToDate, today, {});
    // The session variable wins as soon as it exists, even when blank: an expfilename of spaces
    // gives an empty name and not the one in cfg.tocps. The import name follows the same rule with
    // cfg.fromcps.
    m_expfilename = session.memvar("expfilename") != nullptr
                        ? memvarText(session, "expfilename")
                        : platform::alltrim(config::rowText(session, "cfg", "tocps"));
    m_impfilename = session.memvar("impfilename") != nullptr
                        ? memvarText(session, "impfilename")
                        : platform::alltrim(config::rowText(session, "cfg", "fromcps"));
    // Each date falls back by itself: with only startdate set, the range runs from that date to
    // today.
    m_startdate = memvarDate(session, "startdate", month.begin);
    m_enddate = memvarDate(session, "enddate", today);
    // Only the caption is taken over here; the dates come from their own variables. A blank one
    // leaves the member's "Month To Date".
    if (const std::string range = memvarText(session, "daterange"); !range.empty()) {
        m_daterange = range;
    }
}

// A caption that matches no preset changes nothing, neither the dates nor the caption shown.
void ShippingInterfaceScreen::setDateRange(std::string_view caption) {
    const std::optional<core::DatePreset> preset = core::presetFromCaption(caption);
    if (!preset.has_value()) {
        return;
    }
    m_daterange = std::string(caption);
    // The dates in force go in as the third argument, so both members must still hold their old
    // values at this call.
    const core::DateRange range =
        core::presetRange(*preset, m_session.clock().today(), {m_startdate, m_enddate});
    m_startdate = range.begin;
    m_enddate = range.end;
}

// Typing a date breaks the tie to any preset, so the caption has to change with it; otherwise the
// list would name a range the dates no longer match.
void ShippingInterfaceScreen::setStartDate(Date date) {
    m_startdate = date;
    m_daterange = core::presetCaption(core::DatePreset::Custom);
}

void ShippingInterfaceScreen::setEndDate(Date date) {
    m_enddate = date;
    m_daterange = core::presetCaption(core::DatePreset::Custom);
}

// The picker works on a copy, so the new date enters through setStartDate() and the caption turns
// to Custom along with it.
void ShippingInterfaceScreen::pickStartDate() {
    Date date = m_startdate;
    core::dateselt(m_session, date);
    setStartDate(date);
}

void ShippingInterfaceScreen::pickEndDate() {
    Date date = m_enddate;
    core::dateselt(m_session, date);
    setEndDate(date);
}

void ShippingInterfaceScreen::saveExportAs() {
    const std::optional<std::string> chosen =
        m_session.ui().saveFile(std::string(kSaveExportPrompt), m_expfilename, kTextFiles);
    if (chosen.has_value() && !chosen->empty()) {
        m_expfilename = *chosen;
        // Called after the member is set. The base hook does nothing, so on the StarShip screen
        // the name lasts only as long as the screen, while the manifest screen writes it to its
        // settings.
        exportNameChosen(m_expfilename);
    }
}

void ShippingInterfaceScreen::chooseImportFile() {
    const std::string folder = core::GetFileDir(m_impfilename);
    // With an error_code the directory check doesn't throw; a path that can't be examined simply
    // counts as no directory.
    std::error_code error;
    std::string start = folder;
    // The check is made on the path shippingFilePath() resolves, whereas the dialog gets the
    // folder as it was written. A name without a folder skips the check and raises no notice.
    if (!folder.empty() && !std::filesystem::is_directory(
                               shippingFilePath(m_session, m_impfilename).parent_path(), error)) {
        m_session.ui().timedNotice(" Invalid directory: " + folder,
                                   std::chrono::milliseconds(kInvalidFolderNoticeMs));
        start.clear();
    }
    const std::optional<std::string> chosen = m_session.ui().openFile(
        std::string(kImportFileDialogTitle) + " - Import", start, kAllFiles);
    if (!chosen.has_value() || chosen->empty()) {
        return;
    }
    m_impfilename = *chosen;
    const std::string fromcps = platform::alltrim(config::rowText(m_session, "cfg", "fromcps"));
    // Case is ignored, so choosing IN.TXT when the default is in.txt asks nothing.
    if (platform::upper(m_impfilename) != platform::upper(fromcps)) {
        // The limit concerns only the default: a name of 81 characters is still used on this
        // screen but can't be stored, while one of 80 leads to the question.
        if (m_impfilename.size() > kFromcpsWidth) {
            m_session.ui().message(platform::MessageKind::Message,
                                   std::string(kFileNameTooLongText));
        } else if (m_session.ui().yesno(std::string(kMakeDefaultQuestion))) {
            // Writing needs a current row, so a closed or empty cfg leaves the default as it was.
            if (platform::Table* cfg = m_session.area("cfg"); cfg != nullptr && !cfg->eof()) {
                cfg->replace("fromcps", Value(m_impfilename));
            }
        }
    }
    // Reached whatever became of the default: declined, too long or already the same.
    importNameChosen(m_impfilename);
}

void ShippingInterfaceScreen::openSettings() {
    // The settings screen lives in this stack frame, so show() must not return while the screen is
    // still in use.
    StarShipSettings settings(m_session);
    m_session.screens().show(settings);
}

void ShippingInterfaceScreen::exit() {
    // The hook comes first, so that a derived screen can close its tables before the locks are
    // released and the screen goes away.
    closing();
    core::QX_Unlock_All(m_session);
    close();
}

// A bad file name ends here with the focus hint on the save button and no question asked. A valid
// name clears the hint even if the user then answers no.
bool ShippingInterfaceScreen::exportConfirmed(std::string_view question) {
    if (!validExportFileName(m_session, m_expfilename)) {
        m_session.ui().message(platform::MessageKind::MessBlue,
                               std::string(kInvalidExportFileText));
        m_focus = Focus::SaveExportAs;
        return false;
    }
    m_focus = Focus::None;
    return m_session.ui().yesno(std::string(question));
}

// The dates go along even when exportAll is set; the flag tells the export whether they count.
StarShipChoices ShippingInterfaceScreen::choices() const {
    StarShipChoices chosen;
    chosen.exportAll = m_exportAll;
    chosen.startdate = m_startdate;
    chosen.enddate = m_enddate;
    return chosen;
}

// --- StarShip -------------------------------------------------------------------------------

StarShipScreen::StarShipScreen(core::Session& session) : ShippingInterfaceScreen(session) {}

void StarShipScreen::setWindowBook(bool on) {
    if (!m_multiple) {
        m_windowBook = on;
    }
}

// Together with the guard in setWindowBook() this keeps the two options from being on at once.
// Switching this one off does not bring the WindowBook tick back.
void StarShipScreen::setMultipleDataSets(bool on) {
    m_multiple = on;
    if (on) {
        m_windowBook = false;
    }
}

// A result of 0 also stands for a rejected file name or a declined question.
int64_t StarShipScreen::exportToStarship() {
    if (!exportConfirmed(kExportToStarShipQuestion)) {
        return 0;
    }
    return export_to_starship(m_session, m_expfilename, choices(), m_windowBook);
}

bool StarShipScreen::importFromStarship() {
    return importFromStarShip(m_session, m_impfilename, m_windowBook, m_multiple);
}

// --- the manifest ---------------------------------------------------------------------------

ShipManifestScreen::ShipManifestScreen(core::Session& session) : ShippingInterfaceScreen(session) {
    m_session.setCurrentFolder(m_session.dataSet.tempdir);
    // The base constructor has already filled both names from session variables or cfg; the
    // manifest's own settings replace them here, while the dates and the range caption stay.
    const ManifestSettings settings = readManifestSettings(session);
    m_format = manifestFormatOf(settings.fileformat);
    m_expfilename = settings.expfname;
    m_impfilename = settings.impfname;
}

// Stores the caption, the same text that manifestFormatOf() turns back into a format when the
// screen is next opened.
void ShipManifestScreen::setFormat(ManifestFormat format) {
    m_format = format;
    writeManifestSetting(m_session, "fileformat", manifestFormatCaption(format));
}

bool ShipManifestScreen::mapFieldsVisible() const {
    return supportDebug(m_session);
}

int64_t ShipManifestScreen::createFile() {
    if (!exportConfirmed(kExportOrdersQuestion)) {
        return 0;
    }
    return exportManifest(m_session, m_expfilename, choices(), m_uspsOnly);
}

bool ShipManifestScreen::importShipping() {
    return importManifest(m_session, m_impfilename);
}

// Tests the permission again, so a call that doesn't come from the visible button has no effect.
// The listing is written first, and the edit window follows only if a layout row is found.
void ShipManifestScreen::mapFieldsFor(bool exportSide) {
    if (!mapFieldsVisible()) {
        return;
    }
    (void)mapFields(m_session, exportSide);
    if (const int64_t recno = mappedLayoutRow(m_session); recno > 0) {
        ManifestFieldsEdit edit(m_session, exportSide, recno);
        m_session.screens().show(edit);
    }
}

void ShipManifestScreen::setTextFileOpener(std::function<void(const std::filesystem::path&)> open) {
    // Kept in the session's ManifestState and not in the screen, so it outlives this screen.
    m_session.part<ManifestState>().openTextFile = std::move(open);
}

void ShipManifestScreen::exportNameChosen(const std::string& name) {
    writeManifestSetting(m_session, "expfname", name);
}

// Separate from the question about cfg.fromcps: the manifest's impfname is written even if the
// user declines the new default.
void ShipManifestScreen::importNameChosen(const std::string& name) {
    writeManifestSetting(m_session, "impfname", name);
}

void ShipManifestScreen::closing() {
    core::closedbf(m_session, kShipFilesFieldLayouts);
    (void)m_session.closeArea(kStarShipExportTable);
    m_session.setCurrentFolder(m_session.dataSet.tempdir);
}

// --- Map Fields -----------------------------------------------------------------------------

namespace {

// Equal to the width of `carrier` in Ship_files_field_layouts; the two have to change together.
constexpr size_t kLayoutCarrierWidth = 30;

/// The layout table standing on the row `recno`; nullptr when the row is gone.
platform::Table* layoutRow(core::Session& session, int64_t recno) {
    // Goes to the row by its number on each call, so no caller depends on where the table was left
    // standing.
    platform::Table* layouts = core::dataSetTable(session, kShipFilesFieldLayouts);
    return layouts != nullptr && layouts->go(recno) ? layouts : nullptr;
}

}  // namespace

ManifestFieldsEdit::ManifestFieldsEdit(core::Session& session, bool exportSide, int64_t recno)
    : m_session(session), m_exportSide(exportSide), m_recno(recno) {
    if (platform::Table* row = layoutRow(session, recno); row != nullptr) {
        // Character fields come padded to their full width; trimming on the right drops the
        // padding but keeps leading blanks.
        m_carrier = platform::rtrim(row->get("carrier").text());
        m_fields = platform::textOf(row->get(fieldName()));
    }
}

std::string_view ManifestFieldsEdit::fieldsCaption() const {
    return m_exportSide ? "Export Fields" : "Import Fields";
}

void ManifestFieldsEdit::setCarrier(std::string_view carrier) {
    m_carrier = std::string(carrier.substr(0, std::min(carrier.size(), kLayoutCarrierWidth)));
}

void ManifestFieldsEdit::save() {
    guarded([this] {
        // Looked up again because the row may have gone since the window opened. In that case the
        // window stays open after the message and the typed text is kept.
        platform::Table* row = layoutRow(m_session, m_recno);
        if (row == nullptr) {
            m_session.ui().message(platform::MessageKind::Message,
                                   "The layout row is no longer there; nothing was saved.");
            return;
        }
        row->replace({{"carrier", Value(m_carrier)}, {fieldName(), Value(m_fields)}});
        close();
    });
}

// --- Settings - Starship --------------------------------------------------------------------

StarShipSettings::StarShipSettings(core::Session& session) : m_session(session) {
    platform::Table* settings = core::dataSetTable(session, "settings_starship");
    if (settings != nullptr) {
        settings->goTop();
        // An empty table gets its one row now, because save() writes only to an existing row.
        if (settings->eof()) {
            (void)settings->appendBlank();
        }
        m_clientcode = platform::rtrim(settings->get("clientcode").text());
        m_hasUpdtShvia = core::Field_Exsists(session, "settings_starship", "updt_shvia");
        // The flag is tested first, so a table without the column is not asked for it.
        m_updtShvia = m_hasUpdtShvia && platform::logicalOf(settings->get("updt_shvia"));
    }
}

void StarShipSettings::setClientCode(std::string_view code) {
    // Cut first, then put in capitals: "abcd" becomes "ABC", and a shorter code stays short.
    m_clientcode = platform::upper(code.substr(0, std::min<size_t>(code.size(), 3)));
}

std::string_view StarShipSettings::updateShipViaTip() const {
    return m_hasUpdtShvia ? std::string_view() : kNoUpdtShviaTip;
}

void StarShipSettings::save() {
    platform::Table* settings = core::dataSetTable(m_session, "settings_starship");
    if (settings != nullptr && !settings->eof()) {
        // Written to the row the table stands on, which the constructor set to the first one.
        settings->replace("clientcode", Value(m_clientcode));
        if (m_hasUpdtShvia) {
            settings->replace("updt_shvia", Value(m_updtShvia));
        }
    }
    close();
}

// --- the modules ----------------------------------------------------------------------------

void registerStarShipModules(core::Modules& modules) {
    modules.add("Ship_Starship_interface", [](core::Session& session, const auto&) {
        // Built anew for each opening, so the ticks start from their defaults and the names and
        // dates are read again.
        StarShipScreen screen(session);
        session.screens().show(screen);
    });
    modules.add("shipping_manifest_interface", [](core::Session& session, const auto&) {
        ShipManifestScreen screen(session);
        session.screens().show(screen);
    });
}

}  // namespace quorvane::shipping
