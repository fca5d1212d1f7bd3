/*
 * Runs the welcome screen and the setup wizard and registers both as modules. open() takes edit
 * copies of two settings rows and reads the shipping bands of one catalog into memory; most page
 * methods then change those, while card-batch settings go to their table at once through
 * writeCcbatch(). m_bands and m_bandBase stay parallel by index, and visibleBands() translates
 * grid rows into those indexes. finish() asks, opens a transaction and calls writeAll(), which
 * works on local copies of the bands, so a failed save leaves the edits as they were. open() has
 * to succeed before the wizard is shown.
 */
#include "config/setup_wizard.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

#include "config/settings.h"
#include "config/setup_wizard_values.h"
#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::config {
namespace {

using namespace wizard_detail;

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

constexpr std::chrono::milliseconds kPassingNotice{2000};
constexpr int kCompanyBoxLimit = 40;
constexpr int kCityBoxLimit = 30;
constexpr int64_t kMaxBatchSize = 99999;
const Decimal kMaxBandValue = Decimal::parseOrThrow("9999.99");
const Decimal kOneCent = Decimal::parseOrThrow("0.01");

// Both arrays are indexed by the value of BandColumn, so their order must follow that enum:
// Overnight is 5 and picks the last entry of each.
const char* const kBandFields[] = {"zonemin",  "zonemax",   "desc",
                                   "standard", "secondday", "overnight"};
const char* const kBandCaptions[] = {"Min$",     "Max $",   "Description",
                                     "Standard", "2nd day", "Overnight"};

// Adds a slash only where one is needed: "data" and "data/" both give "data/custom" for the name
// "custom", and an empty base gives the bare name.
std::string folderIn(const std::string& base, std::string_view name) {
    std::string folder = base;
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    return folder + std::string(name);
}

/// Makes a folder when it is missing; false when it could not be made.
bool ensureFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // create_directories() returns false for a folder that already exists, so the answer comes
    // from looking at the disk afterwards. The error_code overloads report file-system errors
    // without throwing.
    return std::filesystem::is_directory(folder, error);
}

}  // namespace

// --- the welcome screen ---------------------------------------------------------------------

SetupWizardIntro::SetupWizardIntro(core::Session& session)
    : m_showsTitle(!rowLogical(session, "cfg", "notitles")) {}

void setup_wizard_intro(core::Session& session) {
    (void)core::openedTable(session, "cfg", session.dataSet.originaldir);
    // The constructor reads notitles from cfg, so the table is opened before this line.
    SetupWizardIntro intro(session);
    session.screens().show(intro);
}

// --- the wizard: opening and frame ----------------------------------------------------------

SetupWizard::SetupWizard(core::Session& session)
    : m_session(session), m_tmpcfg(session, "cfg"), m_tmpdatacfg(session, "datacfg") {}

const std::vector<WizardPage>& SetupWizard::pages() {
    // Page n is entry n - 1, and showPage() and helpTopic() take their range and topic from this
    // list. nextEnabled() has its own limit of 7, which must follow any change in the number of
    // entries.
    static const std::vector<WizardPage> kPages = {
        {"1 - General", 31},
        {"2 - Credit Card Processing", 30},
        {"3 - Batch Printing ", 29},
        {"4 - Sales Tax", 32},
        {"5 - Shipping ", 33},
        {"6 - SKUs", 35},
        {"7 - Users", 9},
    };
    return kPages;
}

bool SetupWizard::open() {
    const std::string& datadir = m_session.dataSet.datadir;
    m_session.setCurrentFolder(m_session.dataSet.tempdir);
    (void)core::openedTable(m_session, "cfg", m_session.dataSet.originaldir);
    (void)core::openedTable(m_session, "datacfg", datadir);
    // The copies are taken before the default catalog is appended, so a failure here leaves no new
    // catalog row behind.
    if (!m_tmpcfg.take() || !m_tmpdatacfg.take()) {
        return false;
    }

    // A default catalog on a data set that never had one; deleted rows count as rows here.
    Table* catalogs = core::openedTable(m_session, "catalogs", datadir);
    // Either table may be null. The steps below then pass over it, and without shipzone both band
    // lists stay empty.
    Table* shipzone = core::openedTable(m_session, "shipzone", datadir);
    if (catalogs != nullptr && catalogs->recordCount() == 0) {
        Record row(catalogs->schema());
        row.set("catnum", Value(1));
        row.set("cattitle", Value("Default Catalog"));
        row.set("active", Value(true));
        (void)catalogs->append(row);
        // The number of the row just added is used directly; shipzone is not searched on this
        // path.
        m_catalog = 1;
    } else if (shipzone != nullptr) {
        // The scan moves the table's own cursor, so its position is saved here and put back
        // afterwards.
        const Table::Position position = shipzone->position();
        for (shipzone->goTop(); !shipzone->eof(); shipzone->skip()) {
            // The highest catalog number that has a rate wins: rows for catalogs 1, 3 and 2 give
            // 3. With no rows m_catalog keeps its initial 0.
            m_catalog = std::max(m_catalog, shipzone->get("catnum").integer());
        }
        shipzone->restore(position);
    }

    m_bands.clear();
    m_bandBase.clear();
    m_percent[0] = m_percent[1] = m_percent[2] = Decimal(0);
    if (shipzone != nullptr) {
        const Table::Position position = shipzone->position();
        for (shipzone->goTop(); !shipzone->eof(); shipzone->skip()) {
            if (shipzone->get("catnum").integer() != m_catalog) {
                continue;
            }
            // Percentage rows are kept in m_bands as well. visibleBands() hides them from the
            // grid, and writeAll() looks among them for the row to update.
            m_bands.push_back(shipzone->record());
            if (logicalOf(shipzone->get("percentage"))) {
                m_percent[0] = decimalOf(shipzone->get("standard"));
                m_percent[1] = decimalOf(shipzone->get("secondday"));
                m_percent[2] = decimalOf(shipzone->get("overnight"));
            }
        }
        shipzone->restore(position);
        // From here on, whatever is added to one list is added to the other, because writeAll()
        // compares bands[i] with base[i].
        m_bandBase = m_bands;
        if (m_bands.empty()) {
            // With no rates stored, the grid gets one empty row to type in. If its minimum and
            // maximum both stay zero, Finish passes over it.
            Record blank(shipzone->schema());
            blank.set("catnum", Value(m_catalog));
            m_bands.push_back(blank);
            m_bandBase.push_back(blank);
        }
    }

    m_processors.clear();
    for (const auto& row : m_session.arrays.ccprocess_arr) {
        if (!row.empty()) {
            m_processors.push_back(platform::rtrim(row.front().display()));
        }
    }
    m_pickShown = true;
    m_slipChoice = PackingSlipChoice::PlainPaper;

    if (Table* tax = salestax(); tax != nullptr) {
        // The cursor may stand at the end of a filled table, so it goes to the top first; after
        // that, end of file means there are no rows, and page 4 shows No.
        tax->goTop();
        m_salesTaxYes = !tax->eof();
    }
    readSalesTax(0);
    readSkus();
    readLogins(0);
    m_page = 1;
    return true;
}

void SetupWizard::showPage(int page) {
    if (page < 1 || page > static_cast<int>(pages().size())) {
        return;
    }
    m_page = page;
    // Done on each arrival, since the request folder can be emptied again on page 2 itself.
    if (page == 2) {
        preparePage2();
    }
}

int SetupWizard::helpTopic(bool percentageGroup) const {
    // The percentage group is a part of page 5 with a topic of its own; on the other pages the
    // flag has no effect.
    if (m_page == 5 && percentageGroup) {
        return 34;
    }
    return pages()[static_cast<size_t>(m_page - 1)].helpTopic;
}

void SetupWizard::help(bool percentageGroup) {
    const int topic = helpTopic(percentageGroup);
    guarded([this, topic] { (void)m_session.modules.run(m_session, "manual", {Value(topic)}); });
}

bool SetupWizard::runSetup() const {
    return logicalOf(m_tmpcfg.get("run_setup"));
}

void SetupWizard::setRunSetup(bool on) {
    m_tmpcfg.set("run_setup", Value(on));
}

// --- page 1 ---------------------------------------------------------------------------------

int SetupWizard::companyWidth(std::string_view field) const {
    // City, state and zip code share the limit of 30, phone and fax get 20, and the rest 40. The
    // narrower of box and field wins: a phone field 14 wide would give min(20, 14) = 14.
    const bool cityLine = field == "co_city" || field == "co_state" || field == "co_zipcode";
    int limit = cityLine ? kCityBoxLimit : kCompanyBoxLimit;
    if (field == "co_phone" || field == "co_fax") {
        limit = 20;
    }
    // A box never takes more than its field keeps, so nothing typed is lost unseen.
    const platform::FieldDef* def = m_tmpdatacfg.values().schema().field(field);
    return def == nullptr ? 0 : std::min(limit, def->width);
}

void SetupWizard::setCompanyField(std::string_view field, std::string_view text) {
    const int width = companyWidth(field);
    // Width 0 also stands for a field the table lacks, for which set() would throw
    // std::out_of_range.
    if (width == 0) {
        return;
    }
    m_tmpdatacfg.set(field, Value(platform::cutToWidth(text, static_cast<size_t>(width))));
}

// --- page 2 ---------------------------------------------------------------------------------

Table* SetupWizard::ccbatch() const {
    Table* table = core::openedTable(m_session, "settings_ccbatch", m_session.dataSet.datadir);
    // A cursor left at the end is brought back to the first row. If the table is still at its end
    // after this, it has no row, which is what the callers test for.
    if (table != nullptr && table->eof()) {
        table->goTop();
    }
    return table;
}

// Stores one card-batch field immediately, outside the transaction of finish(), so the value stays
// even when the wizard is then closed without saving. Nothing happens when the table is not open.
void SetupWizard::writeCcbatch(std::string_view field, const Value& value) {
    Table* table = ccbatch();
    if (table == nullptr) {
        return;
    }
    // replace() needs a current row, so an empty table gets a blank one first.
    if (table->eof()) {
        (void)table->appendBlank();
    }
    (void)core::writeOrSayBusy(m_session, kSettingsRowInUse, [&] { table->replace(field, value); });
}

void SetupWizard::preparePage2() {
    // A folder already set is kept. Otherwise the default folder is made on disk at once, while
    // its path goes only into the copy and is stored by Finish.
    if (!platform::alltrim(requestFolder()).empty()) {
        return;
    }
    const std::string folder = folderIn(m_session.dataSet.originaldir, "cc_reqdir");
    (void)ensureFolder(folder);
    m_tmpdatacfg.set("icverdir", Value(folder));
}

bool SetupWizard::useCardSoftware() const {
    return logicalOf(m_tmpdatacfg.get("useccsoft"));
}

void SetupWizard::setUseCardSoftware(bool on) {
    m_tmpdatacfg.set("useccsoft", Value(on));
}

void SetupWizard::chooseProcessor(std::string_view name) {
    m_tmpdatacfg.set("ccprocess", Value(std::string(name)));
}

bool SetupWizard::icverifyGroupVisible() const {
    // Case and surrounding blanks do not matter: "Icverify" shows the group too.
    return platform::upper(platform::alltrim(processor())) == "ICVERIFY";
}

bool SetupWizard::pcChargeGroupVisible() const {
    return platform::upper(platform::alltrim(processor())) == "PC CHARGE";
}

bool SetupWizard::sendWholeAddress() const {
    return logicalOf(m_tmpdatacfg.get("cc_addrful"));
}

void SetupWizard::setSendWholeAddress(bool on) {
    m_tmpdatacfg.set("cc_addrful", Value(on));
}

bool SetupWizard::addThreeFields() const {
    Table* table = ccbatch();
    // A table without a row reads as false. Reading never adds the row; that is left to
    // writeCcbatch().
    return table != nullptr && !table->eof() && logicalOf(table->get("add_3_flds"));
}

void SetupWizard::setAddThreeFields(bool on) {
    writeCcbatch("add_3_flds", Value(on));
}

std::string SetupWizard::merchantId() const {
    Table* table = ccbatch();
    return table == nullptr || table->eof() ? std::string()
                                            : platform::rtrim(table->get("pcch_tid").display());
}

void SetupWizard::setMerchantId(std::string_view id) {
    writeCcbatch("pcch_tid", Value(std::string(id)));
}

std::string SetupWizard::pcChargeProcessor() const {
    Table* table = ccbatch();
    return table == nullptr || table->eof() ? std::string()
                                            : platform::rtrim(table->get("pcch_procs").display());
}

void SetupWizard::setPcChargeProcessor(std::string_view code) {
    writeCcbatch("pcch_procs", Value(std::string(code)));
}

bool SetupWizard::applyPoa() const {
    return logicalOf(m_tmpdatacfg.get("apply_poa"));
}

void SetupWizard::setApplyPoa(bool on) {
    m_tmpdatacfg.set("apply_poa", Value(on));
}

int64_t SetupWizard::holdDays() const {
    Table* table = ccbatch();
    if (table == nullptr || table->eof()) {
        return 0;
    }
    const Value& days = table->get("holdccdecl");
    return days.isNumeric() ? days.integer() : 0;
}

void SetupWizard::setHoldDays(int64_t days) {
    // Out-of-range numbers are moved to the nearest limit and not refused: -5 is stored as 0, and
    // 1000000 as 999999.
    writeCcbatch("holdccdecl", Value(std::clamp<int64_t>(days, 0, kMaxHoldDays)));
}

bool SetupWizard::fitsField(std::string_view field, const std::string& path) {
    const platform::FieldDef* def = m_tmpdatacfg.values().schema().field(field);
    // set() would cut a longer path to the field's width and leave one that leads elsewhere, so
    // the dialog methods test here first. A path of exactly the width fits, and a field the table
    // lacks sets no limit.
    if (def == nullptr || path.size() <= static_cast<size_t>(def->width)) {
        return true;
    }
    m_session.ui().message(std::string(kPathTooLongText) + std::to_string(def->width) +
                           " characters: " + path);
    return false;
}

void SetupWizard::setRequestFolder(std::string_view folder) {
    m_tmpdatacfg.set("icverdir", Value(std::string(folder)));
}

void SetupWizard::selectRequestFolder() {
    const std::string current = platform::alltrim(requestFolder());
    std::error_code error;
    // The dialog starts in the current folder only while that folder exists. A failed lookup
    // counts as a missing folder and does not throw.
    const std::string start =
        !current.empty() && std::filesystem::is_directory(current, error) ? current : "";
    const std::optional<std::string> chosen =
        m_session.ui().chooseFolder("CC Request File Location:", start);
    const std::string folder = chosen.value_or(std::string());
    // A path that is too long leaves the earlier setting in place.
    if (!fitsField("icverdir", folder)) {
        return;
    }
    m_tmpdatacfg.set("icverdir", Value(folder));
}

// --- page 3 ---------------------------------------------------------------------------------

void SetupWizard::choosePickingTickets(bool pick) {
    m_pickShown = pick;
    m_tmpdatacfg.set("pckslptype", Value(pick ? "PICK" : "PACK"));
}

bool SetupWizard::useBarcodes() const {
    return logicalOf(m_tmpcfg.get("usebcodes"));
}

void SetupWizard::setUseBarcodes(bool on) {
    m_tmpcfg.set("usebcodes", Value(on));
    if (on) {
        m_session.ui().messblue(std::string(kBarcodeFontText));
    }
}

int64_t SetupWizard::printBatchSize() const {
    const Value& size = m_tmpcfg.get("psbatchsiz");
    return size.isNumeric() ? size.integer() : 0;
}

void SetupWizard::setPrintBatchSize(int64_t size) {
    m_tmpcfg.set("psbatchsiz", Value(std::clamp<int64_t>(size, 0, kMaxBatchSize)));
}

void SetupWizard::choosePackingSlip(PackingSlipChoice choice) {
    m_slipChoice = choice;
    switch (choice) {
        case PackingSlipChoice::PlainPaper:
            m_tmpdatacfg.set("packslipfm", Value(kPlainPaperForm));
            break;
        case PackingSlipChoice::Preprinted:
            m_tmpdatacfg.set("packslipfm", Value(kPreprintedForm));
            break;
        case PackingSlipChoice::Custom: {
            const std::string folder = folderIn(m_session.dataSet.originaldir, "custom");
            (void)ensureFolder(folder);
            const std::string form =
                m_session.ui()
                    .openFile("Packing Slip Form:", folder, {{"Report layouts", "*.frx"}})
                    .value_or(std::string());
            // A cancelled dialog and a path that is too long both end in an empty form name here,
            // unlike selectForm(), which keeps the form set before.
            m_tmpdatacfg.set("packslipfm", Value(fitsField("packslipfm", form) ? form : ""));
            break;
        }
    }
}

void SetupWizard::selectForm() {
    if (!selectFormEnabled()) {
        return;
    }
    const std::string folder = folderIn(m_session.dataSet.originaldir, "custom");
    (void)ensureFolder(folder);
    const std::optional<std::string> form =
        m_session.ui().openFile("Packing Slip Form:", folder, {{"Report layouts", "*.frx"}});
    // fitsField() comes last because it shows a message; a cancelled or empty answer ends quietly
    // before it.
    if (form && !form->empty() && fitsField("packslipfm", *form)) {
        m_tmpdatacfg.set("packslipfm", Value(*form));
    }
}

// --- page 5 ---------------------------------------------------------------------------------

std::vector<size_t> SetupWizard::visibleBands() const {
    // Maps grid rows to indexes in m_bands. For a plain band, a percentage row, a deleted band and
    // another plain band the result is 0 and 3, so grid row 1 is m_bands[3].
    std::vector<size_t> rows;
    for (size_t i = 0; i < m_bands.size(); ++i) {
        if (!m_bands[i].deleted() && !logicalOf(m_bands[i].get("percentage"))) {
            rows.push_back(i);
        }
    }
    return rows;
}

const Record& SetupWizard::band(size_t row) const {
    // Both at() calls check their index, so a row outside the grid throws std::out_of_range, where
    // bandCell() returns empty text.
    return m_bands.at(visibleBands().at(row));
}

std::string SetupWizard::bandCell(size_t row, BandColumn column) const {
    const std::vector<size_t> rows = visibleBands();
    if (row >= rows.size()) {
        return {};
    }
    const Value& value = m_bands[rows[row]].get(kBandFields[static_cast<int>(column)]);
    if (column == BandColumn::Description) {
        return platform::rtrim(value.display());
    }
    return decimalOf(value).toString(2);
}

bool SetupWizard::setBandCell(size_t row, BandColumn column, std::string_view text) {
    const std::vector<size_t> rows = visibleBands();
    if (row >= rows.size()) {
        return false;
    }
    Record& band = m_bands[rows[row]];
    const int index = static_cast<int>(column);
    const char* field = kBandFields[index];
    const platform::FieldDef& def = *band.schema().field(field);
    if (column == BandColumn::Description) {
        band.set(field, Record::normalise(def, Value(std::string(text))));
        return true;
    }
    const std::optional<Decimal> amount = amountOf(text);
    const bool range = column == BandColumn::Min || column == BandColumn::Max;
    // Text that is not a number is caught first, so the later tests can read the amount. The limit
    // applies to the amount before rounding: 9999.994 is refused as a maximum. The three rate
    // columns have no upper limit here.
    if (!amount || *amount < Decimal(0) || (range && *amount > kMaxBandValue)) {
        m_session.ui().message(std::string(kBadValueText) + kBandCaptions[index]);
        // The focus request brings the user back to the refused cell; the next amount accepted
        // clears it.
        m_bandFocus = std::make_pair(row, column);
        return false;
    }
    // The maximum is compared as rounded to cents: with a minimum of 10.00, an entry of 9.996
    // counts as 10.00 and passes, while 9.99 is refused.
    if (column == BandColumn::Max && amount->round(2) < decimalOf(band.get("zonemin"))) {
        m_session.ui().message(std::string(kMaxBelowMinText));
        m_bandFocus = std::make_pair(row, column);
        return false;
    }
    band.set(field, Record::normalise(def, Value(*amount)));
    m_bandFocus.reset();
    return true;
}

void SetupWizard::addBand() {
    if (m_bands.empty() && m_bandBase.empty()) {
        return;  // no shipzone table to copy a layout from
    }
    Decimal highest(0);
    bool any = false;
    // Only bands shown in the grid count towards the highest maximum, so deleted bands and
    // percentage rows do not raise it.
    for (size_t index : visibleBands()) {
        const Decimal max = decimalOf(m_bands[index].get("zonemax"));
        highest = any ? std::max(highest, max) : max;
        any = true;
    }
    Record band(m_bands.empty() ? m_bandBase.front().schema() : m_bands.front().schema());
    band.set("catnum", Value(m_catalog));
    m_bands.push_back(band);
    // The base gets the same record to keep the two lists equally long. As the band has no zonenum
    // yet, Finish appends it and does not compare it with this entry.
    m_bandBase.push_back(band);
    if (m_session.ui().yesno(std::string(kAutoMinimumQuestion))) {
        // With a highest maximum of 50.00 the new band starts at 50.01; with no other band shown
        // it starts at 0.01.
        m_bands.back().set("zonemin", Value(highest + kOneCent));
    }
    // The new band was pushed last and is visible, so its grid row is the count less one.
    m_bandFocus = std::make_pair(bandCount() - 1, BandColumn::Min);
}

void SetupWizard::deleteBand(size_t row) {
    const std::vector<size_t> rows = visibleBands();
    if (row >= rows.size() || !m_session.ui().yesno(std::string(kDeleteBandQuestion))) {
        return;
    }
    // The band is marked and not erased: erasing would shift the indexes shared with m_bandBase,
    // and writeAll() still needs its zonenum to delete the stored row.
    m_bands[rows[row]].setDeleted(true);
    // The rows below move up in the grid, so a remembered row number could now mean another band.
    m_bandFocus.reset();
}

void SetupWizard::setPercentages(Decimal standard, Decimal secondDay, Decimal overnight) {
    m_percent[0] = standard;
    m_percent[1] = secondDay;
    m_percent[2] = overnight;
}

// --- Finish ---------------------------------------------------------------------------------

bool SetupWizard::writeAll(std::vector<std::string>& notices) {
    Table* shipzone = core::openedTable(m_session, "shipzone", m_session.dataSet.datadir);
    // The percentage row and shipcalcmx set below go into these local copies. If the save fails,
    // the wizard's own lists have gained nothing, and a second Finish starts from the same state.
    std::vector<Record> bands = m_bands;
    std::vector<Record> base = m_bandBase;
    SettingsCopy datacfg = m_tmpdatacfg;

    // A new percentage row borrows its schema from the first band, hence the test for an empty
    // list.
    if (!m_percent[0].isZero() && !bands.empty()) {
        Decimal highest(0);
        for (const Record& band : bands) {
            if (!band.deleted()) {
                highest = std::max(highest, decimalOf(band.get("zonemax")));
            }
        }
        // The percentages take over one cent above the highest maximum: bands reaching 100.00 give
        // 100.01, which is stored both as the row's zonemin and as shipcalcmx.
        const Decimal limit = highest + kOneCent;
        auto percentage = std::find_if(bands.begin(), bands.end(), [](const Record& band) {
            return !band.deleted() && logicalOf(band.get("percentage"));
        });
        if (percentage == bands.end()) {
            Record row(bands.front().schema());
            row.set("catnum", Value(m_catalog));
            row.set("percentage", Value(true));
            // base grows together with bands to keep the indexes matched. The row has no zonenum,
            // so the loop below appends it as a new one.
            base.push_back(row);
            bands.push_back(row);
            // push_back() may move the vector's storage, so the iterator is taken again from the
            // new end.
            percentage = bands.end() - 1;
        }
        const platform::TableSchema& schema = percentage->schema();
        percentage->set("zonemin", Record::normalise(*schema.field("zonemin"), Value(limit)));
        percentage->set("standard", Record::normalise(*schema.field("standard"), m_percent[0]));
        percentage->set("secondday", Record::normalise(*schema.field("secondday"), m_percent[1]));
        percentage->set("overnight", Record::normalise(*schema.field("overnight"), m_percent[2]));
        datacfg.set("shipcalcmx", Value(limit));
    }

    // The settings go first, so a locked settings row ends the save before any band is touched.
    // The false result keeps finish() from committing, even if datacfg was already written.
    if (!datacfg.write() || !m_tmpcfg.write()) {
        return false;
    }
    if (shipzone == nullptr) {
        return true;
    }
    (void)shipzone->setOrder("zonenum");
    for (size_t i = 0; i < bands.size(); ++i) {
        const Record& band = bands[i];
        const int64_t zonenum = band.get("zonenum").integer();
        // A positive zonenum marks a band read from the table, which is looked up by that number.
        // Bands added in the wizard have none and are handled after this block.
        if (zonenum > 0) {
            if (!shipzone->seek(Value(zonenum), platform::SeekMode::Exact)) {
                // The row may have been removed since open(). That is worth a notice only if the
                // user kept the band; for a deleted one there is nothing left to do.
                if (!band.deleted()) {
                    notices.push_back(std::string(kZoneNotFoundText) +
                                      platform::padLeft(std::to_string(zonenum), 10));
                }
                continue;
            }
            if (band.deleted()) {
                shipzone->deleteRecord();
                continue;
            }
            // Only what the wizard changed: another user's edit of a field left alone stays.
            std::vector<std::pair<std::string, Value>> changed;
            for (int f = 0; f < band.size(); ++f) {
                if (!(band.at(f) == base[i].at(f))) {
                    changed.emplace_back(band.schema().fields()[static_cast<size_t>(f)].name,
                                         band.at(f));
                }
            }
            if (!changed.empty()) {
                shipzone->replace(changed);
            }
            continue;
        }
        // A new band that was deleted again, or whose minimum and maximum are both zero, such as
        // the untouched blank row from open(), is not stored and uses up no number.
        if (band.deleted() ||
            (decimalOf(band.get("zonemin")).isZero() && decimalOf(band.get("zonemax")).isZero())) {
            continue;
        }
        // A negative answer means no number was given and ends the save. Bands written earlier in
        // this loop belong to the same uncommitted transaction.
        const int64_t number = core::GetRecNo(m_session, "shipzone", "zonenum");
        if (number < 0) {
            m_session.ui().message(std::string(kBandNumberText));
            return false;
        }
        // The number goes into this separate row and not into m_bands, so after a failed Finish
        // the band still counts as new and asks for a number again.
        Record row = band;
        row.set("zonenum", Value(number));
        row.set("catnum", Value(m_catalog));
        (void)shipzone->append(row);
    }
    return true;
}

bool SetupWizard::finish() {
    guarded([this] {
        if (!m_session.ui().yesno(std::string(kSaveChangesQuestion))) {
            close();
            return;
        }
        // Notices are collected during the save and shown after the commit, so none holds the
        // transaction open and none appears for a save that failed.
        std::vector<std::string> notices;
        try {
            // cfg, datacfg and shipzone live on the session's main connection: one
            // transaction lands all of it or none.
            platform::Transaction transaction(m_session.store().connection());
            // Returning here skips both commit() and close(), so the wizard stays open with its
            // edits.
            if (!writeAll(notices)) {
                return;
            }
            transaction.commit();
        } catch (const platform::StoreError& error) {
            // A locked row is the one store error answered here; others are passed on to
            // guarded(). The transaction object has already been destroyed when this handler runs,
            // so it does not stay open behind the message.
            if (error.code() != platform::StoreErrorCode::RecordLocked) {
                throw;
            }
            m_session.ui().message(std::string(kRowLockedText));
            return;
        }
        for (const std::string& notice : notices) {
            m_session.ui().timedNotice(notice, kPassingNotice);
        }
        close();
    });
    // close() runs only after a No or a commit, so a failed save gives false.
    return closed();
}

// --- the modules ----------------------------------------------------------------------------

void setup_wizard(core::Session& session) {
    SetupWizard wizard(session);
    if (!wizard.open()) {
        return;
    }
    session.screens().show(wizard);
}

void registerSetupWizard(core::Modules& modules) {
    // Neither module takes parameters, so the argument list is ignored in both.
    modules.add("setup_wizard_intro", [](core::Session& session, const std::vector<Value>&) {
        setup_wizard_intro(session);
    });
    modules.add("setup_wizard",
                [](core::Session& session, const std::vector<Value>&) { setup_wizard(session); });
}

}  // namespace quorvane::config
