/*
 * Keeps one `adverts` row in memory while it is added or edited, and writes it to the table only
 * on a save. The constructor fills the row by mode, the setters refuse what does not fit, the
 * leave handlers look up key, catalog and category, and save() chooses between an append and an
 * overwrite. In edit mode the session's `adverts` area must already stand on the wanted row when
 * the screen is built. The commission screen works on the same row by reference, so its entries
 * reach the table with the main screen's next save. The module at the end turns arguments and
 * memory variables into that setup.
 */
#include "marketing/source_key_edit.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "marketing/ad_categories.h"
#include "marketing/source_key_list.h"
#include "marketing/source_keys.h"
#include "config/settings.h"
#include "core/date_pickers.h"
#include "core/field_input.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::marketing {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kAdverts = "adverts";
constexpr const char* kMarketTypes = "markettypes";

/// A table of the data set opened apart from the work areas, so that no lookup of this
/// screen moves the session's tables (the maintenance list stands on its key).
std::unique_ptr<Table> apart(core::Session& session, const char* name, const char* tag) {
    return core::openDataSetApart(session, name, "_advae", tag);
}

// Width is counted in characters, blanks included, so nothing accepted here has to be cut. A field
// of type 'M' has no limit, and a field the schema lacks takes nothing.
bool fits(const Record& row, std::string_view field, std::string_view typed) {
    const platform::FieldDef* def = row.schema().field(field);
    if (def == nullptr) {
        return false;
    }
    return def->type == 'M' || platform::charCount(typed) <= static_cast<size_t>(def->width);
}

/// A number typed into a box of `whole` digits and `decimals` decimals, as maskedNumber
/// takes it; a point typed last ("12.") is a number on its way to its decimals.
std::optional<platform::Decimal> typedNumber(std::string_view typed, int whole, int decimals) {
    std::string text = platform::alltrim(typed);
    // Only a single point at the very end is dropped: "12." goes on as "12", while "1.2." keeps
    // both points and is left to maskedNumber. A box without decimals keeps its point too.
    if (decimals > 0 && !text.empty() && text.back() == '.' && text.find('.') == text.size() - 1) {
        text.pop_back();
    }
    return core::maskedNumber(text, whole, decimals);
}

/// `skey_code` and title of the catalog of a number; nullopt when there is none.
std::optional<std::pair<std::string, std::string>> catalogOf(core::Session& session,
                                                             int64_t catnum) {
    // A new row holds catalog number 0, so this answers without opening the table.
    if (catnum <= 0) {
        return std::nullopt;
    }
    std::unique_ptr<Table> catalogs = apart(session, "catalogs", "catnum");
    if (catalogs == nullptr || !catalogs->seek(Value(catnum), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return std::make_pair(platform::rtrim(catalogs->get("skey_code").text()),
                          platform::rtrim(catalogs->get("cattitle").text()));
}

}  // namespace

// Case and outer blanks do not matter. An unknown name gives nullopt, and the caller chooses the
// fallback; the module at the end takes Add.
std::optional<SourceKeyEditMode> sourceKeyEditMode(std::string_view name) {
    const std::string mode = platform::upper(platform::alltrim(name));
    if (mode == kAddModeName) {
        return SourceKeyEditMode::Add;
    }
    if (mode == kEditModeName) {
        return SourceKeyEditMode::Edit;
    }
    if (mode == kPopulateModeName) {
        return SourceKeyEditMode::PopulateAndAdd;
    }
    if (mode == kCatalogsModeName) {
        return SourceKeyEditMode::CalledFromCatalogs;
    }
    return std::nullopt;
}

// nullopt means the table is missing or could not be opened, which the screen reports; that is
// different from an empty list. Positions in the list are what setMarketType takes and
// marketTypeIndex returns, so the order must stay as loaded.
std::optional<std::vector<MarketType>> loadMarketTypes(core::Session& session) {
    platform::Database* db = core::folderDatabase(session, session.dataSet.datadir);
    const platform::TableSchema* schema = session.store().registry().find(kMarketTypes);
    if (db == nullptr || schema == nullptr || !db->hasTable(*schema)) {
        return std::nullopt;
    }
    std::unique_ptr<Table> table = apart(session, kMarketTypes, "");
    if (table == nullptr) {
        return std::nullopt;
    }
    // This first count keeps a filled table out of the serial write altogether.
    if (table->count() == 0) {
        // Counted again inside the write: two workstations opening at once add one row.
        (void)platform::runSerialWrite(*table, [&] {
            if (table->count() == 0) {
                (void)table->appendBlank();
            }
        });
    }
    std::vector<MarketType> types;
    for (table->goTop(); !table->eof(); table->skip()) {
        types.push_back({platform::rtrim(table->get("marketdesc").text()),
                         platform::rtrim(table->get("marketcode").text())});
    }
    return types;
}

// --- the add/edit screen ------------------------------------------------------------------

SourceKeyEdit::SourceKeyEdit(core::Session& session, SourceKeyEditMode mode,
                             std::string_view keyPrefix, int64_t callerCatnum)
    : m_session(session),
      m_openedMode(mode),
      m_mode(mode),
      m_callerCatnum(mode == SourceKeyEditMode::CalledFromCatalogs ? callerCatnum : 0),
      m_row(session.store().registry().get(kAdverts)) {
    // Edit works on a copy of the area's current row and remembers its record number, by which
    // saveEdited finds the row again. Without a current row, the blank record stays and no number
    // is taken.
    if (mode == SourceKeyEditMode::Edit) {
        Table* adverts = m_session.area(kAdverts);
        if (adverts != nullptr && !adverts->eof() && !adverts->bof()) {
            m_row = adverts->record();
            m_editRecno = adverts->recno();
        }
        // The prefix comes from the row's own catalog here; the `keyPrefix` argument counts only
        // in the other modes.
        if (const auto catalog = catalogOf(m_session, m_row.get("ad_catnum").integer())) {
            m_keyPrefix = catalog->first;
        }
    } else {
        m_keyPrefix = std::string(keyPrefix);
        m_row.set("active", Value(true));
        // This is the caller's catalog only in CalledFromCatalogs mode; in the other adding modes
        // the member was set to 0, whatever number was passed.
        m_row.set("ad_catnum", Value(m_callerCatnum));
    }
    if (mode == SourceKeyEditMode::PopulateAndAdd) {
        const Value* typed = m_session.memvar("curadvert");
        if (typed != nullptr && typed->isText()) {
            // A key wider than the field is not cut to another key: the box stays empty.
            (void)setKey(platform::alltrim(typed->text()));
        }
    }
    // A missing market type or category table brings a message but does not stop the screen: the
    // market list is then empty and the category entry is switched off.
    m_marketTypes = loadMarketTypes(m_session);
    if (!m_marketTypes) {
        m_session.ui().message(std::string(kNoMarketTypesText));
    }
    m_categoriesShown = adCategoriesPresent(m_session);
    if (!m_categoriesShown) {
        m_session.ui().message(std::string(kNoAdCategoriesText));
    }
    m_commissionShown = config::rowLogical(m_session, "switches", "adv_commis");
    // Both lines read the finished row, and the second also needs m_categoriesShown, so they come
    // last.
    showCatalogTitle();
    showCategoryDescription();
}

std::string SourceKeyEdit::text(std::string_view field) const {
    return platform::boxText(m_row, field);
}

int SourceKeyEdit::width(std::string_view field) const {
    return platform::recordWidth(m_row, field);
}

std::vector<MarketType> SourceKeyEdit::marketTypes() const {
    return m_marketTypes.value_or(std::vector<MarketType>{});
}

// Gives the position of the first type with the row's code, or -1 when no type has it. Where two
// types share a code, choosing the second one shows the first.
int SourceKeyEdit::marketTypeIndex() const {
    const std::vector<MarketType> types = marketTypes();
    const std::string code = text("marketcode");
    const auto it = std::find_if(types.begin(), types.end(),
                                 [&](const MarketType& type) { return type.code == code; });
    return it == types.end() ? -1 : static_cast<int>(it - types.begin());
}

// A refusal leaves the row as it was, so the last accepted text stands. The other text setters of
// this screen, except the promotion's, come through here.
bool SourceKeyEdit::setTextField(std::string_view field, std::string_view typed, bool upperCase) {
    if (!fits(m_row, field, typed)) {
        return false;
    }
    m_row.set(field, Value(upperCase ? platform::upper(typed) : std::string(typed)));
    return true;
}

bool SourceKeyEdit::setDateField(std::string_view field, std::string_view typed) {
    const std::optional<platform::Date> date = platform::Date::parseMdy(typed);
    if (!date) {
        return false;
    }
    m_row.set(field, Value(*date));
    return true;
}

bool SourceKeyEdit::setNumberField(std::string_view field, std::string_view typed, int whole,
                                   int decimals) {
    const std::optional<platform::Decimal> number = typedNumber(typed, whole, decimals);
    if (!number) {
        return false;
    }
    // A box without decimals stores an integer value, one with decimals stores the decimal itself.
    if (decimals == 0) {
        m_row.set(field, Value(number->wholePart()));
    } else {
        m_row.set(field, Value(*number));
    }
    return true;
}

bool SourceKeyEdit::setKey(std::string_view typed) {
    // keyEditable() is asked first, so a locked key is refused before the row is touched.
    return keyEditable() && setTextField("advert", typed, true);
}

bool SourceKeyEdit::setDescription(std::string_view typed) {
    return setTextField("addesc", typed, false);
}

bool SourceKeyEdit::setMailingDate(std::string_view typed) {
    return setDateField("admaildate", typed);
}

bool SourceKeyEdit::setMailingQty(std::string_view typed) {
    // The digit limit is the field's own width, so it follows the schema instead of a number kept
    // here.
    return setNumberField("admailqty", typed, width("admailqty"), 0);
}

bool SourceKeyEdit::setDiscount(std::string_view typed) {
    return setNumberField("discpct", typed, 3, 2);
}

void SourceKeyEdit::setPromotion(std::string_view typed) {
    m_row.set("promomsg", Value(std::string(typed)));
}

bool SourceKeyEdit::setStartDate(std::string_view typed) {
    return setDateField("start_date", typed);
}

bool SourceKeyEdit::setStopDate(std::string_view typed) {
    return setDateField("stop_date", typed);
}

bool SourceKeyEdit::setCatalogNo(std::string_view typed) {
    // Changes the number only; the title beside it stays the old one until leaveCatalogNo looks it
    // up.
    return setNumberField("ad_catnum", typed, width("ad_catnum"), 0);
}

bool SourceKeyEdit::setCategory(std::string_view typed) {
    return m_categoriesShown && setTextField("adcategory", typed, true);
}

bool SourceKeyEdit::setFlag(std::string_view field, bool on) {
    // The field name comes from the caller, so this list decides which logical fields may be
    // written. A new check box needs its field added here, or its clicks return false.
    static constexpr std::array<std::string_view, 5> kFlags = {"wholesale", "dropship", "active",
                                                               "no_code", "nodedupe"};
    if (std::find(kFlags.begin(), kFlags.end(), field) == kFlags.end()) {
        return false;
    }
    m_row.set(field, Value(on));
    return true;
}

bool SourceKeyEdit::setAdType(std::string_view caption) {
    if (caption != kHouseAdType && caption != kExternalAdType) {
        return false;
    }
    m_row.set("ad_type", Value(std::string(caption)));
    return true;
}

bool SourceKeyEdit::setMarketType(int index) {
    const std::vector<MarketType> types = marketTypes();
    // -1, which marketTypeIndex gives for no match, must be stopped before the cast to size_t,
    // where it would become a huge index.
    if (index < 0 || index >= static_cast<int>(types.size())) {
        return false;
    }
    m_row.set("marketcode", Value(types[static_cast<size_t>(index)].code));
    return true;
}

bool SourceKeyEdit::keyOnFile(const std::string& key) const {
    return findSourceKey(m_session, key).has_value();
}

// True means the key may stand: it is free, or still empty, which save() refuses later. A key on
// file brings the message and sends the focus back to the key box.
bool SourceKeyEdit::duplicateTest() {
    const std::string key = platform::alltrim(text("advert"));
    if (key.empty() || !keyOnFile(key)) {
        return true;
    }
    m_session.ui().message(std::string(kSourceKeyExistsText));
    m_focus = SourceKeyFocus::Key;
    return false;
}

bool SourceKeyEdit::leaveKey() {
    // Stays true when no test is made, as in edit mode.
    bool free = true;
    guarded([&] {
        m_focus = SourceKeyFocus::None;
        // Only an added key is tested: an edited row's key is normally on file as that very row
        // and would be reported as its own duplicate.
        if (adding()) {
            free = duplicateTest();
        }
    });
    return free;
}

void SourceKeyEdit::leaveCatalogNo() {
    guarded([&] {
        m_focus = SourceKeyFocus::None;
        if (adding()) {
            (void)duplicateTest();
        }
        // The title is refreshed even when the key test failed, because the number has changed
        // either way.
        showCatalogTitle();
    });
}

void SourceKeyEdit::showCatalogTitle() {
    const int64_t catnum = m_row.get("ad_catnum").integer();
    // Zero or less shows a blank title; a positive number without a catalog shows the "not found"
    // text, so the two cases look different on the screen.
    if (catnum <= 0) {
        m_catalogTitle.clear();
        return;
    }
    const auto catalog = catalogOf(m_session, catnum);
    m_catalogTitle = catalog ? catalog->second : std::string(kNoCatalogFoundText);
}

void SourceKeyEdit::showCategoryDescription() {
    m_categoryDesc = m_categoriesShown
                         ? adCategoryDescription(m_session, text("adcategory")).value_or("")
                         : std::string();
}

void SourceKeyEdit::leaveCategory() {
    guarded([&] {
        if (!m_categoriesShown) {
            return;
        }
        const std::string category = platform::alltrim(text("adcategory"));
        // An empty or known category is left alone; only an unknown code opens the category
        // screen.
        if (!category.empty() && !adCategoryDescription(m_session, category)) {
            // The code the category screen holds when it closes is the key's category; it
            // takes no code wider than the key's field.
            m_row.set("adcategory", Value(adcatae(m_session, category, width("adcategory"))));
        }
        showCategoryDescription();
    });
}

void SourceKeyEdit::pickStartDate() {
    guarded([&] {
        // The picker works on a copy, and the row takes whatever date that copy holds afterwards;
        // an untouched copy puts the same date back.
        platform::Date date = m_row.get("start_date").date();
        core::dateselt(m_session, date);
        m_row.set("start_date", Value(date));
    });
}

void SourceKeyEdit::pickStopDate() {
    guarded([&] {
        platform::Date date = m_row.get("stop_date").date();
        core::dateselt(m_session, date);
        m_row.set("stop_date", Value(date));
    });
}

void SourceKeyEdit::commissionInformation() {
    guarded([&] {
        if (!m_commissionShown) {
            return;
        }
        // The screen edits m_row directly. finish() trims the entries once the screen has been
        // shown, however it was closed, and nothing is written to the table here.
        CommissionInformation screen(m_row);
        m_session.screens().show(screen);
        screen.finish();
    });
}

void SourceKeyEdit::shippingRates() {
    guarded([&] {
        (void)m_session.modules.run(m_session, "shippingrates_ae",
                                    {Value(m_row.get("ad_catnum").integer())});
    });
}

// Adds the row under the trimmed key. False leaves m_row as typed, so the user can correct it and
// save again.
bool SourceKeyEdit::saveNew(const std::string& key) {
    std::unique_ptr<Table> adverts = apart(m_session, kAdverts, "advert");
    if (adverts == nullptr) {
        return false;
    }
    // The stamped values go into a copy, which replaces m_row only after the append.
    Record row = m_row;
    row.set("advert", Value(key));
    // A new key is stored as active even if the box was cleared on the screen; saveEdited keeps
    // the flag as it stands.
    row.set("active", Value(true));
    row.set("addate", Value(m_session.clock().today()));
    // The box's test may be long past, or skipped by a hot key: the key is looked up again
    // in the same write as the append, which no other workstation's add can come between.
    bool onFile = false;
    const bool ran = platform::runSerialWrite(*adverts, [&] {
        onFile = keyOnFile(key);
        if (!onFile) {
            (void)adverts->append(row);
        }
    });
    // `onFile` means something only if the write ran, so the busy case is dealt with first.
    if (!ran) {
        m_session.ui().message(std::string(kSourceKeysBusyText));
        return false;
    }
    if (onFile) {
        m_session.ui().message(std::string(kSourceKeyExistsText));
        m_focus = SourceKeyFocus::Key;
        return false;
    }
    m_row = row;
    return true;
}

bool SourceKeyEdit::saveEdited(const std::string& key) {
    // Opened without an index tag, because the row is reached by record number; that way the key
    // itself can be changed.
    std::unique_ptr<Table> adverts = apart(m_session, kAdverts, "");
    if (adverts == nullptr) {
        return false;
    }
    // The row may have been deleted at another workstation while the screen was open. A record
    // number of 0, meaning no row was copied, ends here as well.
    if (m_editRecno <= 0 || !adverts->go(m_editRecno) || adverts->deleted()) {
        m_session.ui().message(std::string(kSourceKeyGoneText));
        return false;
    }
    Record row = m_row;
    row.set("advert", Value(key));
    if (!core::writeOrSayBusy(m_session, kSourceKeyRowInUseText, [&] { adverts->gather(row); })) {
        return false;
    }
    // The session's area is re-read only if it still stands on the edited row; otherwise it is
    // neither moved nor refreshed.
    if (Table* shown = m_session.area(kAdverts);
        shown != nullptr && shown->recno() == m_editRecno) {
        shown->refresh();
    }
    return true;
}

// Tests run from cheap to costly: an empty key, then an unknown category, then the write with its
// own refusals. m_focus tells the caller which box to return to.
bool SourceKeyEdit::save() {
    m_focus = SourceKeyFocus::None;
    const std::string key = platform::alltrim(text("advert"));
    if (key.empty()) {
        m_session.ui().message(std::string(kSourceKeyEmptyText));
        m_focus = SourceKeyFocus::Key;
        return false;
    }
    const std::string category = platform::alltrim(text("adcategory"));
    // An empty category passes, and without a category table the code is not tested at all.
    if (!category.empty() && adCategoriesPresent(m_session) &&
        !adCategoryDescription(m_session, category)) {
        m_session.ui().message(std::string(kUnknownAdCategoryText));
        m_focus = SourceKeyFocus::Category;
        return false;
    }
    if (!(adding() ? saveNew(key) : saveEdited(key))) {
        return false;
    }
    // advae() returns this count, so it rises only after a write that succeeded.
    ++m_savedCount;
    return true;
}

bool SourceKeyEdit::saveAndContinue() {
    bool saved = false;
    guarded([&] {
        if (!save()) {
            // Every failure except an unknown category puts the focus on the key, including a busy
            // table, for which save() sets no focus.
            if (m_focus != SourceKeyFocus::Category) {
                m_focus = SourceKeyFocus::Key;
            }
            return;
        }
        saved = true;
        // Only these fields and the ones reset below start afresh. Dates, category, market type,
        // ad type, the other flags and the commission entries carry over to the next key.
        for (const char* field : {"advert", "addesc", "promomsg"}) {
            m_row.set(field, Value(std::string()));
        }
        m_row.set("discpct", Value(platform::Decimal()));
        m_row.set("admailqty", Value(int64_t{0}));
        m_row.set("active", Value(true));
        m_row.set("ad_catnum", Value(m_callerCatnum));
        // The next entry is a new key: a further save must not write over the edited one.
        m_mode = m_openedMode == SourceKeyEditMode::Edit ? SourceKeyEditMode::Add : m_mode;
        // Both record numbers go back to 0, so nothing ties the next entry to the row just saved.
        m_editRecno = 0;
        m_row.setRecno(0);
        // The catalog number was just put back to the caller's, so the title has to follow. The
        // category did not change and needs no new lookup.
        showCatalogTitle();
        m_focus = SourceKeyFocus::Key;
    });
    return saved;
}

bool SourceKeyEdit::saveAndExit() {
    bool saved = false;
    guarded([&] {
        saved = save();
        // After a refused save the screen stays open with the entries and the focus that save()
        // set.
        if (saved) {
            close();
        }
    });
    return saved;
}

void SourceKeyEdit::cancel() {
    guarded([&] {
        // Closing drops only the copy in memory. Keys already written by saveAndContinue stay in
        // the table.
        if (m_session.ui().yesno(std::string(kSourceKeyCancelQuestion))) {
            close();
        }
    });
}

void SourceKeyEdit::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

int advae(core::Session& session, SourceKeyEditMode mode, std::string_view keyPrefix,
          int64_t callerCatnum) {
    SourceKeyEdit screen(session, mode, keyPrefix, callerCatnum);
    session.screens().show(screen);
    // Counts saves, not the way the screen was left: two keys saved with saveAndContinue and then
    // a cancel give 2.
    return screen.savedCount();
}

// --- the commission screen ----------------------------------------------------------------

namespace {

// The fields setText may write. Phone, fax, rate and the `pro` flag have setters of their own with
// other checks, and are refused there.
constexpr std::array<std::string_view, 9> kCommissionTexts = {
    "a_firstnam", "a_lastname", "a_company", "a_addr",  "a_addr2",
    "a_city",     "a_state",    "a_zipcode", "comments"};
/// The entries kept without blanks around them.
constexpr std::array<std::string_view, 7> kTrimmedTexts = {
    "a_firstnam", "a_lastname", "a_company", "a_addr", "a_addr2", "a_city", "a_zipcode"};

/// The mask (999) 999-9999 with blanks for its digits.
constexpr std::string_view kPhoneFrame = "(   )    -    ";

}  // namespace

// Accepts text that follows the phone frame, with an optional extension, and returns it as typed
// without trailing blanks. "(555) 555-0100 12" is kept whole; "5555550100" is refused at its first
// character, where the frame has a bracket. nullopt means refused, an empty string means an empty
// box.
std::optional<std::string> maskedPhone(std::string_view typed) {
    const std::string text = platform::rtrim(typed);
    bool anything = false;
    for (size_t i = 0; i < kPhoneFrame.size(); ++i) {
        // Positions not typed yet are read from the frame, so "(555" passes while the user is
        // still typing and comes back as "(555", not padded.
        const char c = i < text.size() ? text[i] : kPhoneFrame[i];
        // Blanks in the frame stand for digits, except position 5, the fixed blank after the
        // closing bracket; a digit there is refused.
        if (kPhoneFrame[i] == ' ' && i != 5) {
            if (c != ' ' && (c < '0' || c > '9')) {
                return std::nullopt;
            }
            anything = anything || c != ' ';
        } else if (c != kPhoneFrame[i]) {
            return std::nullopt;
        }
    }
    // The frame is 14 characters long. What follows must be a blank and at most five characters of
    // any kind, so an accepted entry has no more than 20.
    if (text.size() > kPhoneFrame.size()) {
        const std::string_view extension = std::string_view(text).substr(kPhoneFrame.size());
        if (extension.front() != ' ' || platform::charCount(extension.substr(1)) > 5) {
            return std::nullopt;
        }
        // Trailing blanks were cut above, so an extension ends in a visible character and counts
        // as an entry even when the digits are blank.
        anything = true;
    }
    return anything ? text : std::string();
}

// Keeps a reference, so the record must outlive this screen. Each accepted entry is in the
// caller's row at once, and there is no copy to go back to.
CommissionInformation::CommissionInformation(Record& row) : m_row(row) {}

std::string CommissionInformation::text(std::string_view field) const {
    return platform::boxText(m_row, field);
}

int CommissionInformation::width(std::string_view field) const {
    return platform::recordWidth(m_row, field);
}

bool CommissionInformation::setText(std::string_view field, std::string_view typed) {
    if (std::find(kCommissionTexts.begin(), kCommissionTexts.end(), field) ==
            kCommissionTexts.end() ||
        !fits(m_row, field, typed)) {
        return false;
    }
    m_row.set(field, Value(field == "a_state" ? platform::upper(typed) : std::string(typed)));
    return true;
}

bool CommissionInformation::setPhone(std::string_view field, std::string_view typed) {
    if (field != "a_phone" && field != "a_fax") {
        return false;
    }
    const std::optional<std::string> phone = maskedPhone(typed);
    // The width test covers the extension too, so a number that suits the mask can still be
    // refused by a narrower field.
    if (!phone || !fits(m_row, field, *phone)) {
        return false;
    }
    m_row.set(field, Value(*phone));
    return true;
}

bool CommissionInformation::setRate(std::string_view typed) {
    const std::optional<platform::Decimal> rate = typedNumber(typed, 3, 2);
    if (!rate) {
        return false;
    }
    m_row.set("comm_rate", Value(*rate));
    return true;
}

void CommissionInformation::setPro(bool on) {
    m_row.set("pro", Value(on));
}

// There is nothing to write here: the setters have already changed the shared row, and the main
// screen's save stores it.
void CommissionInformation::save() {
    close();
}

// Trimming waits until the screen is done, so blanks between words are not lost during typing.
// `a_state` and `comments` stay as entered.
void CommissionInformation::finish() {
    for (std::string_view field : kTrimmedTexts) {
        m_row.set(field, Value(platform::alltrim(text(field))));
    }
}

// --- the module ---------------------------------------------------------------------------

void registerSourceKeyEditModules(core::Modules& modules) {
    // Arguments are the mode name, then the key or key prefix, then the catalog number. Each may
    // be left out, and one of the wrong type counts as left out.
    modules.add("advae", [](core::Session& session, const std::vector<Value>& arguments) {
        const auto textAt = [&](size_t i) {
            return i < arguments.size() && arguments[i].isText() ? arguments[i].text()
                                                                 : std::string();
        };
        const SourceKeyEditMode mode =
            sourceKeyEditMode(textAt(0)).value_or(SourceKeyEditMode::Add);
        // The third argument wins over the `catnum` variable, and 0 stands when neither is a
        // number. The screen uses the result only in CalledFromCatalogs mode.
        int64_t catnum = 0;
        if (arguments.size() > 2 && arguments[2].isNumeric()) {
            catnum = arguments[2].integer();
        } else if (const Value* held = session.memvar("catnum");
                   held != nullptr && held->isNumeric()) {
            catnum = held->integer();
        }
        // The maintenance list names the key it edits: the row the screen copies.
        const std::string editKey = platform::alltrim(textAt(1));
        // This moves the session's own `adverts` area on purpose, since the constructor copies
        // that area's current row. With an empty key, the row it already stands on is edited.
        if (mode == SourceKeyEditMode::Edit && !editKey.empty()) {
            Table* adverts = core::openedTable(session, kAdverts, session.dataSet.datadir,
                                               core::ModeClause::SHARED);
            if (adverts != nullptr && adverts->setOrder("advert")) {
                (void)adverts->seek(Value(editKey), platform::SeekMode::Exact);
            }
        }
        // Callers of "POPULATE_ADVERT_AND_ADD" may hand the key over as the argument instead
        // of in `curadvert`; it stands in that variable for this screen only.
        std::string prefix = textAt(1);
        // Declared in the scope of the advae() call, so the variable set below is still there when
        // the constructor reads `curadvert`.
        core::PrivateMemvars privates(session);
        if (mode == SourceKeyEditMode::PopulateAndAdd && !platform::alltrim(prefix).empty()) {
            privates.set("curadvert", Value(prefix));
            // The text was a whole key, not a prefix, so it must not reach the screen as both.
            prefix.clear();
        } else if (mode == SourceKeyEditMode::Edit) {
            prefix.clear();
        }
        (void)advae(session, mode, prefix, catnum);
    });
}

}  // namespace quorvane::marketing
