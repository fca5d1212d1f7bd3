/*
 * Lets the user add, edit, delete and page through vendors, and opens the SKU, export and
 * purchase-order screens for the vendor shown. Edits go into m_copy while m_loaded keeps the row
 * as last read; their difference decides whether there is anything to save and which fields an
 * update writes. VendorMemory lends m_copy to other screens while this one lives. In edit mode
 * m_recno names the row whose lock release() gives back, so moving to another vendor saves,
 * releases, locks and then loads, in that order. Button and menu commands run inside run(), and
 * the helpers they share are called directly.
 */
#include "purchasing/vendors.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include "purchasing/po_addresses.h"

#include "config/countries.h"
#include "core/audit_log.h"
#include "core/custom_code.h"
#include "core/next_numbers.h"
#include "core/record_locks.h"
#include "core/report_services.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "customers/city_lookup.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::purchasing {

using core::Session;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

constexpr std::chrono::milliseconds kSavedNoticeTime{1000};
// A lock request of this screen is one try of a few attempts, never a wait without end:
// the screen shows its own message when the second try is refused too.
constexpr platform::LockRetry kLockTry{.attempts = 25, .pause = std::chrono::milliseconds(4)};
// Used when a delete looks for another vendor to show. Every candidate held elsewhere costs this
// wait, so it is much shorter than kLockTry.
constexpr platform::LockRetry kNeighbourTry{.attempts = 3, .pause = std::chrono::milliseconds(2)};

// The boxes that start with the empty phone mask on a new vendor instead of being blank.
constexpr std::string_view kPhoneFields[] = {"phone", "c1phone", "c1fax", "c2phone", "c2fax"};

// Trailing blanks do not count, so "ACME" and "ACME  " are equal and padding from the table does
// not make a vendor look edited. Numbers are compared by their decimal value, whichever numeric
// form each side holds.
bool sameValue(const Value& a, const Value& b) {
    if (a.isText() && b.isText()) {
        return platform::rtrim(a.text()) == platform::rtrim(b.text());
    }
    if (a.isNumeric() && b.isNumeric()) {
        return a.decimal() == b.decimal();
    }
    return a == b;
}

/// The fields whose values differ between two copies of one table's row.
std::vector<std::string> changedFields(const Record& now, const Record& before) {
    // The names come from the schema of `now`, so `before` must be a row of the same table. The
    // result serves both as the test for unsaved edits and as the field list of an update.
    std::vector<std::string> changed;
    for (const platform::FieldDef& field : now.schema().fields()) {
        if (!sameValue(now.get(field.name), before.get(field.name))) {
            changed.push_back(field.name);
        }
    }
    return changed;
}

// A variable that is absent or holds something other than text reads as an empty string, so
// callers need no check of their own.
std::string textVar(const Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value != nullptr && value->isText() ? value->text() : std::string();
}

}  // namespace

// Callers get a reference and need no null check: a table that cannot be opened ends the command
// with an exception.
Table& vendorTable(Session& session, std::string_view tag) {
    Table* table = core::dataSetTable(session, "vendor", tag);
    if (table == nullptr) {
        throw std::runtime_error("the vendor table cannot be opened");
    }
    return *table;
}

// The number -1 marks a vendor that has none yet: vendorNumberText shows it as blank and
// hasPurchaseOrders answers false for it. saveSteps puts the real number in just before the row is
// appended.
Record blankVendor(Session& session) {
    Record copy(vendorTable(session, {}).schema());
    copy.set("vendornum", Value(int64_t{-1}));
    copy.set("activevend", Value(true));
    for (std::string_view field : kPhoneFields) {
        copy.set(field, Value(std::string(kEmptyPhone)));
    }
    return copy;
}

// The code is trimmed and put in upper case before the search, so " us " is looked up as "US". An
// empty result stands for an empty code, a country table that cannot be opened, or a code not
// found; leaveCountry treats the last two alike, as an invalid code.
std::string vendorCountryName(Session& session, std::string_view code) {
    const std::string wanted = platform::upper(platform::alltrim(code));
    if (wanted.empty()) {
        return {};
    }
    Table* country = core::openedTable(session, "country", session.dataSet.datadir);
    if (country == nullptr) {
        return {};
    }
    platform::KeptPlace kept(*country);
    if (country->setOrder("countrycd") && country->seek(Value(wanted), SeekMode::Exact)) {
        return platform::rtrim(country->get("countrynm").text());
    }
    return {};
}

// --- the screen ------------------------------------------------------------------------------

VendorScreen::VendorScreen(Session& session, std::string_view mode, Record loaded,
                           bool searchDefaults)
    : m_session(session),
      m_mode(mode),
      m_copy(std::move(loaded)),
      m_loaded(m_copy),
      m_recno(m_copy.recno()),
      m_searchDefaults(searchDefaults) {
    m_total = table().recordCount();
    VendorMemory& memory = m_session.part<VendorMemory>();
    // The pointer found here is put back by the destructor, so a vendor screen opened over another
    // one hands the memory copy back when it ends. This needs screens to be destroyed in the
    // reverse order of their creation.
    m_lentBefore = memory.vendor;
    memory.vendor = &m_copy;
}

// release() does nothing when exit_form has already released the record and set m_recno to 0. The
// lent pointer must be taken back here because it points into this object.
VendorScreen::~VendorScreen() {
    release();
    m_session.part<VendorMemory>().vendor = m_lentBefore;
}

void VendorScreen::run(const std::function<void()>& command) {
    guarded(command);
}

// Each call asks for the "company" tag, the order in which the screen moves between vendors and
// finds its first and last one.
Table& VendorScreen::table() {
    return vendorTable(m_session, "company");
}

void VendorScreen::open() {
    run([this] {
        (void)table().setOrder("company");
        if (m_mode == kAddMode) {
            new_vendor(m_searchDefaults);
        } else {
            m_countryName = vendorCountryName(m_session, m_copy.get("country").text());
        }
        // A purchase-order number left in VendorMemory by the caller takes the user straight to
        // that order. This comes after the copy is set up, because the order is looked up by the
        // copy's vendor number.
        if (m_session.part<VendorMemory>().po_number != 0) {
            go_direct_to_purchase_order();
        }
        m_focus = "company";
        set_navigation_buttons();
    });
}

// --- what the screen shows -------------------------------------------------------------------

std::string VendorScreen::text(std::string_view field) const {
    return platform::boxText(m_copy, field);
}

bool VendorScreen::logical(std::string_view field) const {
    return platform::logicalOf(m_copy.get(field));
}

// Numbers of 0 and below, such as the -1 of a new vendor, show as blank.
std::string VendorScreen::vendorNumberText() const {
    const int64_t number = platform::integerOf(m_copy.get("vendornum"));
    return number > 0 ? std::to_string(number) : std::string();
}

std::string VendorScreen::totalVendorsText() const {
    return platform::padLeft(core::withThousands(m_total), 7);
}

bool VendorScreen::rvkShown() const {
    return m_session.startup.versioncode == kRvkClientCode;
}

bool VendorScreen::dirty() const {
    return !changedFields(m_copy, m_loaded).empty();
}

// --- editing ---------------------------------------------------------------------------------

bool VendorScreen::setText(std::string_view field, std::string_view typed) {
    // An unknown field is refused, and so is the vendor number, which saveSteps assigns.
    const platform::FieldDef* def = m_copy.schema().field(field);
    if (def == nullptr || def->name == "vendornum") {
        return false;
    }
    const std::string shown =
        def->name == "export_prg" ? platform::upper(typed) : std::string(typed);
    // Text that does not convert to the field's type leaves the copy as it was; the caller learns
    // this from the false result.
    std::optional<Value> value = platform::typedFieldValue(*def, shown);
    if (!value) {
        return false;
    }
    m_copy.set(field, *value);
    return true;
}

void VendorScreen::setLogical(std::string_view field, bool value) {
    m_copy.set(field, Value(value));
}

void VendorScreen::setSendPo(std::string_view option) {
    m_copy.set("sendpo", Value(std::string(option)));
}

// The choice is kept in m_exportDataEnabled as well as in m_buttons, because
// set_navigation_buttons builds the buttons anew and takes this state from the member.
void VendorScreen::setSendDropShip(std::string_view option) {
    m_copy.set("senddropsh", Value(std::string(option)));
    m_exportDataEnabled = option == kSendExport;
    m_buttons.exportData = m_exportDataEnabled;
}

void VendorScreen::leaveZipcode() {
    run([this] {
        // An empty ZIP code fills nothing: the first row of `zipcodes` is no city of it.
        const std::string zipcode = platform::alltrim(m_copy.get("zipcode").text());
        // A city already entered is left alone; city and state are filled together, and just when
        // the city is blank.
        if (zipcode.empty() || !platform::alltrim(m_copy.get("city").text()).empty()) {
            return;
        }
        if (auto found = customers::firstCityOfZip(m_session, zipcode)) {
            m_copy.set("city", Value(found->first));
            m_copy.set("state", Value(found->second));
        }
    });
}

void VendorScreen::enterPhone() {
    m_focus = "phone";
    if (platform::alltrim(m_copy.get("phone").text()).empty()) {
        m_copy.set("phone", Value(std::string(kEmptyPhone)));
    }
}

// Arms F8 for the country field. countryLookup ignores the key unless this has run, and both the
// lookup and an accepted leaveCountry disarm it again.
void VendorScreen::enterCountry() {
    m_focus = "country";
    m_status = std::string(kCountryStatusText);
    m_f8Armed = true;
}

void VendorScreen::countryLookup() {
    run([this] {
        if (!m_f8Armed) {
            return;
        }
        // Disarmed before the lookup opens, so another F8 does nothing until the country field is
        // entered again.
        m_f8Armed = false;
        const std::string chosen = config::ctrylkup(m_session);
        // An empty choice means nothing was picked, and the country stays as it was.
        if (!chosen.empty()) {
            m_copy.set("country", Value(platform::upper(chosen)));
            m_countryName = vendorCountryName(m_session, chosen);
        }
        m_status.clear();
    });
}

bool VendorScreen::leaveCountry() {
    bool accepted = true;
    run([this, &accepted] {
        const std::string code = platform::upper(platform::alltrim(m_copy.get("country").text()));
        m_copy.set("country", Value(code));
        // An empty country is accepted and just clears the name; it must be sorted out before the
        // lookup, which returns an empty name for it too.
        if (code.empty()) {
            m_countryName.clear();
        } else {
            const std::string name = vendorCountryName(m_session, code);
            // A rejected code is erased and the focus goes back to the field. The early return
            // skips the two lines at the end, so the status text stays and F8 is still armed for
            // the next attempt.
            if (name.empty()) {
                m_session.ui().message(std::string(kInvalidCountryCodeText));
                m_copy.set("country", Value(std::string()));
                m_countryName.clear();
                m_focus = "country";
                accepted = false;
                return;
            }
            m_countryName = name;
        }
        m_status.clear();
        m_f8Armed = false;
    });
    return accepted;
}

// --- save ------------------------------------------------------------------------------------

bool VendorScreen::faxInstalled() {
    const VendorScreenLinks& links = m_session.part<VendorScreenLinks>();
    if (!links.installedPrinters) {
        return false;
    }
    for (const std::string& name : links.installedPrinters()) {
        if (platform::upper(platform::alltrim(name)) == "WINFAX") {
            return true;
        }
    }
    return false;
}

// Locks the row the table stands on, so callers position it first. A session set to retry until
// granted would hang the screen on a record held elsewhere, so that setting is replaced by
// kLockTry for this one request and then put back; a setting that already has a limit is used as
// it is.
bool VendorScreen::lockTry(Table& vendor) {
    const platform::LockRetry before = m_session.lockRetry;
    if (m_session.lockRetry.attempts == platform::LockRetry::kUntilGranted) {
        m_session.lockRetry = kLockTry;
    }
    const bool granted = core::LockRec(m_session, vendor);
    m_session.lockRetry = before;
    return granted;
}

// Unlocks by record number, so it does not matter where the table stands now. It must be called
// while m_mode and m_recno still describe the old vendor: new_vendor therefore calls it before
// switching to add mode. m_recno is left alone, and callers that are finished with the record set
// it to 0.
void VendorScreen::release() {
    if (m_mode == kEditMode && m_recno > 0) {
        Table* vendor = m_session.area("vendor");
        if (vendor != nullptr) {
            m_session.locks().unlockRecord(vendor->lockTable(), m_recno);
        }
    }
}

// The one path by which the copy reaches the table. False means nothing was stored and the user
// has been told why; the edits are still in m_copy for another attempt. The buttons are not
// updated here, which is left to the callers.
bool VendorScreen::saveSteps() {
    m_focus = "cmdSave";
    Table& vendor = table();
    if (platform::alltrim(m_copy.get("company").text()).empty()) {
        m_session.ui().message(std::string(kCompanyRequiredText));
        return false;
    }
    const platform::Date today = m_session.clock().today();
    if (m_mode == kAddMode) {
        // The order is noted before GetRecNo works on the same table and set again afterwards, so
        // that the search for a number cannot leave the screen in another order.
        const std::string order = vendor.order();
        const int64_t number = core::GetRecNo(m_session, "vendor", "vendornum");
        (void)vendor.setOrder(order);
        if (number == -1) {
            m_session.ui().message(std::string(kNoVendorNumberText));
            return false;
        }
        m_copy.set("vendornum", Value(number));
        m_copy.set("entered", Value(today));
    } else {
        // The stamp counts as a changed field, so an update writes it with the edits unless the
        // vendor was already revised today.
        m_copy.set("revised", Value(today));
    }
    // A missing fax printer is just reported; the save goes on.
    if (platform::upper(platform::alltrim(m_copy.get("sendpo").text())) == "FAX" &&
        !faxInstalled()) {
        m_session.ui().message(std::string(kWinFaxMissingText));
    }
    if (m_mode == kAddMode) {
        int64_t recno = 0;
        {
            platform::Transaction tx(vendor.database().connection());
            recno = vendor.append(m_copy);
            tx.commit();
        }
        // The new row is made the current one and locked, so from here on the vendor is held like
        // one opened for editing.
        m_recno = recno;
        (void)vendor.go(recno);
        (void)lockTry(vendor);
        core::WriteToLog(m_session, "V");
    } else {
        // The table may stand anywhere by now, so the row is found again by its number; this fails
        // when the record is no longer there.
        if (!vendor.go(m_recno)) {
            m_session.ui().message(
                "Vendor number: " + std::to_string(platform::integerOf(m_copy.get("vendornum"))) +
                " not found.");
            return false;
        }
        // Only what was changed here is written: a field another procedure wrote since the
        // vendor was loaded (a receipt's delivery average) keeps its value.
        std::vector<std::pair<std::string, Value>> fields;
        for (const std::string& field : changedFields(m_copy, m_loaded)) {
            fields.emplace_back(field, m_copy.get(field));
        }
        const bool written = core::writeOrSayBusy(m_session, kVendorLockedText, [&] {
            platform::Transaction tx(vendor.database().connection());
            vendor.replace(fields);
            tx.commit();
        });
        // m_loaded has not been touched at this point, so the next save finds the same changed
        // fields and tries them again.
        if (!written) {
            return false;
        }
        vendor.refresh();
    }
    // The copy is taken back from the table, so it also shows fields written by others. With both
    // copies equal, dirty() is false, and edit mode makes the next save an update instead of a
    // second append.
    m_copy = vendor.record();
    m_loaded = m_copy;
    m_mode = std::string(kEditMode);
    return true;
}

bool VendorScreen::save_vendor() {
    bool saved = false;
    run([this, &saved] {
        saved = saveSteps();
        set_navigation_buttons();
    });
    return saved;
}

void VendorScreen::menuSave() {
    run([this] {
        if (saveSteps()) {
            m_session.ui().timedNotice(std::string(kRecordSavedText), kSavedNoticeTime);
        }
        set_navigation_buttons();
    });
}

// --- add, delete, move -----------------------------------------------------------------------

bool VendorScreen::offerSave() {
    if (!dirty()) {
        return true;
    }
    if (!m_session.ui().yesno(std::string(kSaveChangesQuestion))) {
        return true;
    }
    return saveSteps();
}

void VendorScreen::add() {
    run([this] {
        if (!offerSave()) {
            set_navigation_buttons();
            return;
        }
        new_vendor(false);
    });
}

void VendorScreen::new_vendor(bool searchDefaults) {
    // Must come first: release() acts in edit mode on m_recno, and both are overwritten below.
    release();
    m_mode = std::string(kAddMode);
    m_copy = blankVendor(m_session);
    m_recno = 0;
    m_countryName.clear();
    // Both flags are needed. The screen may have been opened with search values, but add() and the
    // fallback after a delete pass false, so those later vendors start blank.
    if (searchDefaults && m_searchDefaults) {
        m_copy.set("c1lastname", Value(textVar(m_session, "vendor_search_contact_last_name")));
        m_copy.set("company", Value(textVar(m_session, "vendor_search_company_name")));
        m_copy.set("zipcode", Value(textVar(m_session, "vendor_search_zipcode")));
        const std::string phone = textVar(m_session, "vendor_search_phone_number");
        // A blank search phone leaves the empty phone mask from blankVendor in place.
        if (!platform::alltrim(phone).empty()) {
            m_copy.set("phone", Value(phone));
        }
    }
    // Taken after the search values are filled in, so they do not count as edits and an untouched
    // new vendor raises no save question.
    m_loaded = m_copy;
    m_focus = "company";
    set_navigation_buttons();
}

bool VendorScreen::hasPurchaseOrders() const {
    const int64_t number = platform::integerOf(m_copy.get("vendornum"));
    // A vendor without a number cannot have orders, so the table is not searched for -1.
    if (number <= 0) {
        return false;
    }
    Table* porders = core::dataSetTable(m_session, "porders", "vendornum");
    if (porders == nullptr) {
        return false;
    }
    platform::KeptPlace kept(*porders);
    return porders->seek(Value(number), SeekMode::Exact);
}

// Takes over the row the table stands on. The callers lock that row first, since release() will
// later unlock the number stored here.
void VendorScreen::load(Table& vendor) {
    m_copy = vendor.record();
    m_loaded = m_copy;
    m_recno = vendor.recno();
    m_mode = std::string(kEditMode);
    m_countryName = vendorCountryName(m_session, m_copy.get("country").text());
}

void VendorScreen::delete_vendor() {
    run([this] {
        if (m_mode != kEditMode) {
            return;
        }
        if (hasPurchaseOrders()) {
            m_session.ui().message(std::string(kHasPurchaseOrdersText));
            return;
        }
        if (!m_session.ui().yesno(std::string(kDeleteVendorQuestion))) {
            return;
        }
        Table& vendor = table();
        // The neighbour before the vendor goes, in company order.
        int64_t previous = 0;
        // On the first vendor the step back runs off the top and `previous` stays 0, which means
        // there is none.
        if (vendor.go(m_recno)) {
            vendor.skip(-1);
            if (!vendor.bof() && !vendor.eof()) {
                previous = vendor.recno();
            }
        }
        // The step back moved the table, so the vendor has to be made current again before
        // deleteRecord.
        if (!vendor.go(m_recno)) {
            return;
        }
        {
            platform::Transaction tx(vendor.database().connection());
            vendor.deleteRecord();
            tx.commit();
        }
        // The lock is given back once the delete is committed. With m_recno at 0, a later
        // release(), such as the one in new_vendor, has nothing to unlock.
        release();
        m_recno = 0;
        // The first vendor that can be locked is shown: the previous one, else the others
        // from the top. The deleted vendor's copy is written nowhere; with none lockable
        // the screen starts a new vendor.
        std::vector<int64_t> candidates;
        if (previous != 0) {
            candidates.push_back(previous);
        }
        for (vendor.goTop(); !vendor.eof(); vendor.skip()) {
            // The previous vendor is already at the head of the list and must not be tried twice.
            // With A, B, C and D in company order and C deleted, the candidates are B, A, D.
            if (vendor.recno() != previous) {
                candidates.push_back(vendor.recno());
            }
        }
        for (int64_t candidate : candidates) {
            if (vendor.go(candidate) && vendor.lock(kNeighbourTry)) {
                load(vendor);
                m_focus = "company";
                set_navigation_buttons();
                return;
            }
        }
        new_vendor(false);
    });
}

void VendorScreen::change_record_position(std::string_view where) {
    run([this, where = std::string(where)] {
        if (m_mode != kEditMode) {
            return;
        }
        // Moving saves without asking, even when nothing was edited. If the save fails, the screen
        // stays on this vendor with its lock and edits.
        if (!saveSteps()) {
            set_navigation_buttons();
            return;
        }
        Table& vendor = table();
        // Kept for the way back: when the target cannot be locked, the screen returns to this
        // record.
        const int64_t remembered = m_recno;
        release();
        (void)vendor.setOrder("company");
        // If the record has vanished, the move starts from the first vendor instead.
        if (!vendor.go(remembered)) {
            vendor.goTop();
        }
        if (where == "TOP") {
            vendor.goTop();
        } else if (where == "BACK") {
            vendor.skip(-1);
            // Stepping back from the first vendor stays on the first one, and NEXT below stays on
            // the last in the same way. A value other than TOP, BACK or NEXT goes to the bottom.
            if (vendor.bof() || vendor.eof()) {
                vendor.goTop();
            }
        } else if (where == "NEXT") {
            vendor.skip(1);
            if (vendor.eof()) {
                vendor.goBottom();
            }
        } else {
            vendor.goBottom();
        }
        // Two tries are made before the user is told. The eof test comes first, so no lock is
        // asked for when the table has no row to stand on.
        const bool locked = !vendor.eof() && (lockTry(vendor) || lockTry(vendor));
        if (!locked) {
            m_session.ui().message(std::string(kVendorLockedText));
            // The old vendor was released above, so it is locked again. m_copy still holds it as
            // just saved, so nothing has to be loaded.
            if (vendor.go(remembered)) {
                (void)lockTry(vendor);
            }
            m_recno = remembered;
        } else {
            load(vendor);
        }
        m_focus = "company";
        set_navigation_buttons();
    });
}

void VendorScreen::exit_form(std::string_view how) {
    run([this, how = std::string(how)] {
        if (how == "SAVE") {
            // The screen closes after a successful save; on failure it stays open with the edits.
            if (saveSteps()) {
                m_session.ui().timedNotice(std::string(kRecordSavedText), kSavedNoticeTime);
                release();
                m_recno = 0;
                close();
            } else {
                set_navigation_buttons();
            }
            return;
        }
        // A new vendor is always asked about, even if nothing was typed. It has no row and no
        // lock, so there is nothing to release.
        if (m_mode == kAddMode) {
            if (m_session.ui().yesno(std::string(kCancelNewVendorQuestion))) {
                close();
            }
            return;
        }
        m_focus = "cmdExit";
        // The question appears just when there are edits; any answer but Yes keeps the screen open
        // and returns to the company box.
        if (dirty() && !m_session.ui().yesno(std::string(kCancelChangesQuestion))) {
            m_focus = "company";
            return;
        }
        release();
        m_recno = 0;
        close();
    });
}

// --- the screens opened from here ------------------------------------------------------------

std::optional<int64_t> VendorScreen::savedVendorNumber() {
    if (m_mode == kAddMode) {
        // A new vendor has no number yet: the screens below need it saved first.
        if (!m_session.ui().yesno(std::string(kSaveChangesQuestion))) {
            m_session.ui().message(std::string(kSaveVendorFirstText));
            return std::nullopt;
        }
        if (!saveSteps()) {
            return std::nullopt;
        }
    } else if (!offerSave()) {
        return std::nullopt;
    }
    return platform::integerOf(m_copy.get("vendornum"));
}

// Called after a purchase-order screen returns, so that changes it made to the vendor show up.
// Edits still unsaved in m_copy are overwritten by the row from the table. Without a record number
// just the order, focus and buttons are set.
void VendorScreen::reload() {
    Table& vendor = table();
    if (m_recno > 0 && vendor.go(m_recno)) {
        vendor.refresh();
        m_copy = vendor.record();
        m_loaded = m_copy;
        m_countryName = vendorCountryName(m_session, m_copy.get("country").text());
    }
    (void)vendor.setOrder("company");
    m_focus = "company";
    set_navigation_buttons();
}

void VendorScreen::skusList() {
    run([this] {
        const std::optional<int64_t> number = savedVendorNumber();
        // Done before the result is checked, because the save may have turned a new vendor into an
        // existing one, which changes the buttons.
        set_navigation_buttons();
        if (!number) {
            return;
        }
        const VendorScreenLinks& links = m_session.part<VendorScreenLinks>();
        // A linked function goes first; without one the module is run by name. The other screens
        // opened from here are chosen the same way.
        if (links.vendorSkus) {
            links.vendorSkus(m_session, *number);
        } else {
            (void)m_session.modules.run(m_session, "vendor_skus", {Value(*number)});
        }
        m_focus = "company";
    });
}

// No save is needed first: the dialog edits the memory copy, so its changes count as unsaved edits
// and reach the table with the next save.
void VendorScreen::exportData() {
    run([this] {
        const VendorScreenLinks& links = m_session.part<VendorScreenLinks>();
        if (links.exportData) {
            links.exportData(m_session);
        } else {
            (void)m_session.modules.run(m_session, "vendor_export_data");
        }
    });
}

// Leaves a fresh purchase-order record in VendorMemory, with the vendor number and the company and
// shipping addresses filled in. It must run before the order or history screen is opened. newPo
// passes true to carry over `sendtorvk`; the other two callers pass false.
void VendorScreen::preparePurchaseOrderCopy(bool keepSendtorvk) {
    Table* porders = core::dataSetTable(m_session, "porders");
    if (porders == nullptr) {
        throw std::runtime_error("the purchase-order table cannot be opened");
    }
    Record po(porders->schema());
    po.set("vendornum", m_copy.get("vendornum"));
    if (keepSendtorvk) {
        po.set("sendtorvk", m_copy.get("sendtorvk"));
    }
    // A `datacfg` area that is already open is used at the row where it stands; otherwise the
    // table is opened. With no row available, the addresses are left blank.
    Table* datacfg = m_session.area("datacfg");
    if (datacfg == nullptr) {
        datacfg = core::dataSetTable(m_session, "datacfg");
    }
    if (datacfg != nullptr && !datacfg->eof()) {
        for (std::string_view field :
             {"co_name", "co_addr", "co_addr2", "co_city", "co_state", "co_phone", "co_fax",
              "co_zipcode", "ship_name", "ship_addr", "ship_addr2", "ship_city", "ship_state",
              "ship_phone", "ship_fax", "ship_zip"}) {
            // A field is copied just when both tables have it, so a data set lacking one of them
            // is no error.
            if (datacfg->record().has(field) && po.has(field)) {
                po.set(field, datacfg->get(field));
            }
        }
    }
    m_session.part<VendorMemory>().purchaseOrder = std::move(po);
}

void VendorScreen::newPo() {
    run([this] {
        const std::optional<int64_t> number = savedVendorNumber();
        set_navigation_buttons();
        if (!number) {
            return;
        }
        preparePurchaseOrderCopy(true);
        const bool custom =
            core::Check_For_Custom_Code(m_session, kNewPoHook, m_session.startup.versioncode,
                                        {Value(*number), Value(std::string(kAddMode))});
        // When the custom hook reports that it handled the order, the standard screen is not
        // opened.
        if (!custom) {
            const VendorScreenLinks& links = m_session.part<VendorScreenLinks>();
            if (links.purchaseOrder) {
                links.purchaseOrder(m_session, *number, kAddMode);
            } else {
                (void)m_session.modules.run(m_session, "purchase_order",
                                            {Value(*number), Value(std::string(kAddMode))});
            }
        }
        reload();
    });
}

void VendorScreen::poHistory() {
    run([this] {
        // A new vendor has no history, so the command does nothing in add mode.
        if (m_mode != kEditMode) {
            return;
        }
        const std::optional<int64_t> number = savedVendorNumber();
        if (!number) {
            set_navigation_buttons();
            return;
        }
        preparePurchaseOrderCopy(false);
        m_session.setMemvar("lc_list_box_header", Value(std::string(kPoHistoryHeader)));
        const VendorScreenLinks& links = m_session.part<VendorScreenLinks>();
        if (links.purchaseOrderHistory) {
            links.purchaseOrderHistory(m_session, *number);
        } else {
            (void)m_session.modules.run(m_session, "purchase_order_history", {Value(*number)});
        }
        reload();
    });
}

// Runs inside the run() of open(), so it has none of its own.
void VendorScreen::go_direct_to_purchase_order() {
    VendorMemory& memory = m_session.part<VendorMemory>();
    const int64_t wanted = memory.po_number;
    const int64_t number = platform::integerOf(m_copy.get("vendornum"));
    preparePurchaseOrderCopy(false);
    // Relies on the call above, which has just filled purchaseOrder.
    memory.purchaseOrder->set("po_number", Value(wanted));

    Table* porders = core::dataSetTable(m_session, "porders");
    if (porders == nullptr) {
        return;
    }
    Table& history = get_vendor_purchase_orders(m_session, number);
    (void)history.setOrder("po_number");
    // If the wanted order is not in the cursor built for this vendor, no screen opens, but the
    // cursor is still closed and the request cleared.
    if (history.seek(Value(wanted), SeekMode::Exact)) {
        const VendorScreenLinks& links = m_session.part<VendorScreenLinks>();
        if (links.purchaseOrder) {
            links.purchaseOrder(m_session, number, kEditMode);
        } else {
            (void)m_session.modules.run(m_session, "purchase_order",
                                        {Value(number), Value(std::string(kEditMode))});
        }
    }
    m_session.closeArea("purchase_order_history");
    // Cleared so that the next vendor screen opens normally instead of jumping to this order
    // again.
    memory.po_number = 0;
    reload();
}

void VendorScreen::help(std::string_view module) {
    run([this, module = std::string(module)] { (void)m_session.modules.run(m_session, module); });
}

// --- enabling --------------------------------------------------------------------------------

void VendorScreen::set_navigation_buttons() {
    VendorButtons b;
    // The buttons are built from a fresh set, so this state has to be carried over from the member
    // or it would be lost.
    b.exportData = m_exportDataEnabled;
    if (m_mode == kEditMode) {
        Table& vendor = table();
        // The calls below move the table to both ends, so its place is kept first.
        platform::KeptPlace kept(vendor);
        (void)vendor.setOrder("company");
        vendor.goTop();
        const bool first = !vendor.eof() && vendor.recno() == m_recno;
        vendor.goBottom();
        const bool last = !vendor.eof() && vendor.recno() == m_recno;
        // With three vendors and the first one shown, top and back are off while next and end are
        // on; on the middle one all four are on.
        b.top = b.back = !first;
        b.next = b.end = !last;
        b.add = b.del = true;
        b.poHistory = hasPurchaseOrders();
        if (vendor.recordCount() < 2) {
            b.top = b.back = b.next = b.end = false;
        }
    }
    m_buttons = b;
}

// --- opening ---------------------------------------------------------------------------------

void showVendorScreen(Session& session, std::string_view mode) {
    // Edit mode takes the row on which the vendor table stands, so the caller must have positioned
    // it on the wanted vendor.
    Record loaded = mode == kEditMode ? vendorTable(session, {}).record() : blankVendor(session);
    VendorScreen screen(session, mode, std::move(loaded));
    screen.open();
    // open() can already run a whole purchase-order screen, so the vendor screen is shown just
    // when it has not been closed by then. rethrowPending() is called on both paths.
    if (!screen.closed()) {
        session.screens().show(screen);
    }
    screen.rethrowPending();
}

}  // namespace quorvane::purchasing
