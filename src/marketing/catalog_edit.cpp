/*
 * Runs the dialog that adds or edits one catalog. The setters check typed text and put it into an
 * in-memory row, and nothing reaches `catalogs` until `store` writes that row in one serialized
 * write. `save` and `createNewSourceKey` both go through `store`, which also turns an add into an
 * edit, so a later store updates the same catalog. The circulation total is cached and has to be
 * recomputed after the mode or the source keys change. Tables opened through `apart` keep lookups
 * and writes off the session's own areas, whose place and selection are put back where a command
 * disturbs them.
 */
#include "marketing/catalog_edit.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "inventory/report_layouts.h"
#include "marketing/catalogs.h"
#include "marketing/source_key_edit.h"
#include "core/field_input.h"
#include "core/record_locks.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::marketing {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kCatalogs = "catalogs";
constexpr const char* kAdverts = "adverts";
// Names three things at once: the registered layout, the work table and the session area that
// holds it.
constexpr const char* kTempCatSkeys = "temp_cat_skeys";
/// The most the total circulation box shows ("9,999,999").
constexpr int64_t kCirculationMost = 9'999'999;

/// The fields the screen edits: what a save in "EDIT" mode writes over the stored row, so a
/// field another screen wrote meanwhile (the import file of the add-SKUs screen) is kept.
constexpr std::string_view kEditedFields[] = {"cattitle",  "reldate",  "mailed",    "catcode",
                                              "skey_code", "overhead", "spacecost", "cost_int",
                                              "cost_ext",  "active"};

/// A table of the data set opened apart from the work areas, so that no lookup or write of
/// this screen moves the list's tables.
std::unique_ptr<Table> apart(core::Session& session, const char* name, const char* tag) {
    return core::openDataSetApart(session, name, "_catlgae", tag);
}

// A catalog number that is not numeric reads as 0, which the callers treat as "no catalog yet": no
// circulation is summed and no stored row is sought.
int64_t catnumOf(const Record& row) {
    const Value& value = row.get("catnum");
    return value.isNumeric() ? value.integer() : 0;
}

// Both sides of a code comparison pass through here, so " ab1 " and "AB1" count as the same code.
// A value that is not text becomes the empty code.
std::string codeOf(const Value& value) {
    return value.isText() ? platform::upper(platform::alltrim(value.text())) : std::string();
}

/// A number typed into a box of `whole` digits and `decimals` decimals. With `commas` the
/// picture groups the whole digits by thousands: commas among them are the picture's own and
/// are passed over (so a number typed with its commas is taken as the user goes), never
/// among the decimals. A point typed last ("12.") is a number on its way to its decimals.
std::optional<platform::Decimal> typedNumber(std::string_view typed, int whole, int decimals,
                                             bool commas) {
    std::string text = platform::alltrim(typed);
    if (commas) {
        const size_t point = text.find('.');
        const std::string wholeText = text.substr(0, point);
        // ",500" is refused because no digit stands before the comma. An empty whole part, as in
        // ".50", goes on to the mask check.
        if (!wholeText.empty() && wholeText.front() == ',') {
            return std::nullopt;
        }
        // "1,234.50" gives the digits "1234" and then the text "1234.50". The position of the
        // commas is not checked, so "12,34" reads as 1234. Commas after the point stay in the text
        // and are left to `maskedNumber`.
        std::string digits;
        for (const char c : wholeText) {
            if (c != ',') {
                digits += c;
            }
        }
        text = digits + (point == std::string::npos ? std::string() : text.substr(point));
    }
    // "12." becomes "12", but "1.2." keeps its last point because it is not the first one found.
    // With no decimals allowed the point also stays, for the mask to judge.
    if (decimals > 0 && !text.empty() && text.back() == '.' && text.find('.') == text.size() - 1) {
        text.pop_back();
    }
    return core::maskedNumber(text, whole, decimals);
}

/// The title of the first catalog in number order, other than `catnum`, whose source key
/// code is `code` (trimmed, any case); nullopt for none or an empty code.
std::optional<std::string> catalogHoldingCode(Table& catalogs, const std::string& code,
                                              int64_t catnum) {
    // Without this test a blank code would equal the blank code of any other catalog and be
    // reported as already used.
    if (code.empty()) {
        return std::nullopt;
    }
    (void)catalogs.setOrder("catnum");
    // The scan compares normalized codes row by row and moves the table's position, so a caller
    // that writes afterwards must seek its row again, as `store` does.
    for (catalogs.goTop(); !catalogs.eof(); catalogs.skip()) {
        if (catnumOf(catalogs.record()) != catnum && codeOf(catalogs.get("skey_code")) == code) {
            return platform::rtrim(catalogs.get("cattitle").text());
        }
    }
    return std::nullopt;
}

/// The catalog "EDIT" works on, as stored now: the number of the catalog screens' working
/// copy, or of the current row of the session's `catalogs`.
std::optional<Record> catalogToEdit(core::Session& session) {
    std::optional<int64_t> catnum;
    // The held working copy wins whenever it has a `catnum` field. If that number is 0 the result
    // is nullopt; the list's current row is not tried instead.
    if (const std::optional<Record>& held = catalogScreens(session).catalog;
        held && held->has("catnum")) {
        catnum = catnumOf(*held);
    } else if (Table* shown = session.area(kCatalogs);
               shown != nullptr && !shown->eof() && !shown->bof()) {
        catnum = catnumOf(shown->record());
    }
    if (!catnum || *catnum <= 0) {
        return std::nullopt;
    }
    std::unique_ptr<Table> catalogs = apart(session, kCatalogs, "catnum");
    if (catalogs == nullptr || !catalogs->seek(Value(*catnum), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    // The optional takes its own copy of the record, because the table opened here closes on
    // return.
    return catalogs->record();
}

}  // namespace

int64_t totalCirculation(core::Session& session, int64_t catnum) {
    if (catnum <= 0) {
        return 0;
    }
    std::unique_ptr<Table> adverts = apart(session, kAdverts, "");
    if (adverts == nullptr) {
        return 0;
    }
    const platform::TableSchema& schema = adverts->schema();
    platform::Database& db = adverts->database();
    // The database does the summing. SUM over no rows is NULL, which COALESCE turns into 0, and
    // the cast makes the result a 64-bit integer whatever type SUM yields.
    return db.connection()
        .queryInt("SELECT CAST(COALESCE(SUM(" + schema.field("admailqty")->column() +
                      "), 0) AS BIGINT) FROM " + db.qualified(adverts->physicalName()) + " WHERE " +
                      schema.field("ad_catnum")->column() + " = ?",
                  {Value(catnum)})
        .value_or(0);
}

// --- the screen ---------------------------------------------------------------------------

CatalogEdit::CatalogEdit(core::Session& session, CatalogEditMode mode,
                         const std::optional<Record>& editing)
    : m_session(session), m_mode(mode), m_row(session.store().registry().get(kCatalogs)) {
    if (mode == CatalogEditMode::Edit && editing) {
        copyShared(*editing, m_row);
    } else {
        m_row.set("active", Value(true));
    }
    // Comes last because it depends on the mode and on the catalog number just copied into the
    // row.
    recompute();
}

std::string CatalogEdit::text(std::string_view field) const {
    return platform::boxText(m_row, field);
}

int CatalogEdit::width(std::string_view field) const {
    return platform::recordWidth(m_row, field);
}

std::string_view CatalogEdit::mailedCaption() const {
    return m_session.startup.versioncode == kCatalogEditPrintedClient ? kCatalogEditPrintedLabel
                                                                      : kCatalogEditMailedLabel;
}

std::string CatalogEdit::totalCirculationText() const {
    // "9,999,999" is nine characters wide, so 10,000,000 shows as nine asterisks, and so does a
    // negative total.
    if (m_circulation > kCirculationMost || m_circulation < 0) {
        return std::string(9, '*');
    }
    return core::withThousands(m_circulation);
}

std::string CatalogEdit::banner() const {
    // The quantity is read from the working copy on each call, so a newly typed number counts at
    // once, while the circulation is the cached one. A quantity that is not numeric counts as 0,
    // so a new catalog without one shows no banner.
    const Value& mailed = m_row.get("mailed");
    const int64_t quantity = mailed.isNumeric() ? mailed.integer() : 0;
    return quantity == m_circulation ? std::string() : std::string(kCatalogEditBanner);
}

void CatalogEdit::recompute() {
    // The namespace has to be spelled out, since the member `totalCirculation()` hides the free
    // function of the same name. An unsaved catalog can have no source keys, so it gets 0 without
    // a query.
    m_circulation = adding() ? 0 : marketing::totalCirculation(m_session, catnumOf(m_row));
}

bool CatalogEdit::setText(std::string_view field, std::string_view typed) {
    // The width is compared in characters, not bytes, so accented letters do not use up extra
    // room. Blanks are kept as typed; `codeOf` trims them when codes are compared.
    if (core::hasControlCharacter(typed) ||
        platform::charCount(typed) > static_cast<size_t>(width(field))) {
        return false;
    }
    m_row.set(field, Value(platform::upper(typed)));
    return true;
}

bool CatalogEdit::setNumber(std::string_view field, std::string_view typed, int whole, int decimals,
                            bool commas) {
    const std::optional<platform::Decimal> number = typedNumber(typed, whole, decimals, commas);
    if (!number) {
        return false;
    }
    // A box without decimals stores an integer value, any other a decimal.
    if (decimals == 0) {
        m_row.set(field, Value(number->wholePart()));
    } else {
        m_row.set(field, Value(*number));
    }
    return true;
}

bool CatalogEdit::setTitle(std::string_view typed) {
    return setText("cattitle", typed);
}

bool CatalogEdit::setMailingDate(std::string_view typed) {
    const std::optional<platform::Date> date = platform::Date::parseMdy(typed);
    if (!date) {
        return false;
    }
    m_row.set("reldate", Value(*date));
    return true;
}

bool CatalogEdit::setMailed(std::string_view typed) {
    return setNumber("mailed", typed, width("mailed"), 0, false);
}

bool CatalogEdit::setCatalogCode(std::string_view typed) {
    return setText("catcode", typed);
}

bool CatalogEdit::setSkeyCode(std::string_view typed) {
    return setText("skey_code", typed);
}

bool CatalogEdit::setOverhead(std::string_view typed) {
    return setNumber("overhead", typed, width("overhead"), 0, false);
}

bool CatalogEdit::setSpaceCost(std::string_view typed) {
    // The field's width holds the point and its two decimals.
    return setNumber("spacecost", typed, width("spacecost") - 3, 2, false);
}

bool CatalogEdit::setCostInternal(std::string_view typed) {
    // The four whole digits come from the picture, not from the field's width: "1,250.75" is
    // stored as 1250.75 and "12345" has a digit too many.
    return setNumber("cost_int", typed, 4, 2, true);
}

bool CatalogEdit::setCostExternal(std::string_view typed) {
    return setNumber("cost_ext", typed, 4, 2, true);
}

void CatalogEdit::setActive(bool on) {
    m_row.set("active", Value(on));
}

void CatalogEdit::leaveMailed() {
    guarded([&] { recompute(); });
}

std::optional<std::string> CatalogEdit::codeHolder() {
    std::unique_ptr<Table> catalogs = apart(m_session, kCatalogs, "catnum");
    // When the table cannot be opened, no holder is reported and the user may leave the box;
    // `store` opens it again and stores nothing if that fails too.
    if (catalogs == nullptr) {
        return std::nullopt;
    }
    return catalogHoldingCode(*catalogs, codeOf(m_row.get("skey_code")), catnumOf(m_row));
}

bool CatalogEdit::leaveSkeyCode() {
    bool free = true;
    guarded([&] {
        // Clears the focus a previous refusal may have left, so that a corrected code releases the
        // box.
        m_focus = CatalogEditFocus::None;
        if (const std::optional<std::string> holder = codeHolder()) {
            m_session.ui().message(std::string(kCatalogEditCodeUsedText) + *holder);
            m_focus = CatalogEditFocus::SkeyCode;
            free = false;
        }
    });
    return free;
}

bool CatalogEdit::store() {
    m_focus = CatalogEditFocus::None;
    if (platform::alltrim(text("cattitle")).empty()) {
        m_session.ui().message(std::string(kCatalogEditTitleBlankText));
        m_focus = CatalogEditFocus::Title;
        return false;
    }
    std::unique_ptr<Table> catalogs = apart(m_session, kCatalogs, "catnum");
    if (catalogs == nullptr) {
        return false;
    }
    const int64_t catnum = catnumOf(m_row);
    const std::string code = codeOf(m_row.get("skey_code"));
    // The write below just records its outcome in these variables. Messages wait until it has
    // ended, so that no lock is held while a message box waits for the user.
    std::optional<std::string> holder;
    bool gone = false;
    bool numbered = true;
    bool wasActive = false;
    Record stored = m_row;
    // The code's test of the box may be long past: it is made again in the same write as
    // the store, which no other workstation's save of the same code can come between.
    bool ran = false;
    // GetRecNo leaves the numbered table open in the session without its order: the list's
    // `catalogs` keeps its own.
    Table* shown = m_session.area(kCatalogs);
    std::optional<platform::KeptPlace> kept;
    if (shown != nullptr) {
        kept.emplace(*shown);
    }
    const bool unlocked = core::writeOrSayBusy(m_session, kCatalogEditBusyText, [&] {
        ran = platform::runSerialWrite(*catalogs, [&] {
            // Tested before a number is drawn, so an add refused for its code uses up no catalog
            // number.
            holder = catalogHoldingCode(*catalogs, code, catnum);
            if (holder) {
                return;
            }
            if (adding()) {
                const int64_t number = nextCatalogNumber(m_session);
                if (number <= 0) {
                    numbered = false;
                    return;
                }
                // The number goes into a copy. If the write fails, the working copy still has no
                // number and the dialog stays in add mode.
                Record row = m_row;
                row.set("catnum", Value(number));
                row.set("active", Value(true));
                (void)catalogs->append(row);
            } else {
                (void)catalogs->setOrder("catnum");
                // The code scan above has moved the table, so the row must be found again before
                // `replace`, which writes to the current row.
                if (catnum <= 0 || !catalogs->seek(Value(catnum), platform::SeekMode::Exact)) {
                    gone = true;
                    return;
                }
                // Taken from the stored row inside the write, not from the values the dialog
                // opened with, so the later question reflects the change this save really made.
                wasActive = platform::logicalOf(catalogs->get("active"));
                std::vector<std::pair<std::string, Value>> fields;
                for (std::string_view field : kEditedFields) {
                    fields.emplace_back(std::string(field), m_row.get(field));
                }
                catalogs->replace(fields);
            }
            // Read back after the write, so it carries the new number, or the fields that others
            // wrote and this save left alone.
            stored = catalogs->record();
        });
    });
    // Must end before the `go` further down on the same table, or restoring the kept place would
    // undo that move.
    kept.reset();
    if (!unlocked) {
        return false;
    }
    if (!ran) {
        m_session.ui().message(std::string(kCatalogEditBusyText));
        return false;
    }
    // At most one of these three outcomes is set, because the write returns as soon as it meets
    // one.
    if (holder) {
        m_session.ui().message(std::string(kCatalogEditCodeUsedText) + *holder);
        m_focus = CatalogEditFocus::SkeyCode;
        return false;
    }
    if (!numbered) {
        return false;
    }
    if (gone) {
        m_session.ui().message(std::string(kCatalogEditGoneText));
        return false;
    }
    // Must be read before the mode changes. A new catalog has `wasActive` false and is stored
    // active, so without this flag the keys' question would appear after every add.
    const bool wasAdding = adding();
    copyShared(stored, m_row);
    // From here on the dialog edits the stored catalog; a second store updates it instead of
    // appending another.
    m_mode = CatalogEditMode::Edit;
    catalogScreens(m_session).catalog = stored;
    // The list refreshes the line of the catalog current in the session's `catalogs`.
    if (shown != nullptr) {
        (void)shown->go(stored.recno());
    }
    const bool active = platform::logicalOf(stored.get("active"));
    if (!wasAdding && active != wasActive) {
        offerKeysUpdate(active);
    }
    // Runs after the mode change, since in add mode it would set the total to 0.
    recompute();
    return true;
}

// Runs after the catalog's own write has ended, so a No or a busy answer leaves the catalog stored
// with its new `active`.
void CatalogEdit::offerKeysUpdate(bool active) {
    const std::string_view question =
        active ? kCatalogEditActivateQuestion : kCatalogEditDeactivateQuestion;
    if (!m_session.ui().yesno(std::string(question))) {
        return;
    }
    if (!setCatalogSourceKeysActive(m_session, catnumOf(m_row), active)) {
        m_session.ui().message(std::string(kCatalogEditKeysBusyText));
    }
}

bool CatalogEdit::save() {
    bool saved = false;
    guarded([&] {
        saved = store();
        // A refused store leaves the dialog open with the typed values and the focus `store`
        // chose.
        if (saved) {
            close();
        }
    });
    return saved;
}

void CatalogEdit::cancel() {
    guarded([&] {
        if (m_session.ui().yesno(std::string(kCatalogEditCancelQuestion))) {
            close();
        }
    });
}

void CatalogEdit::createNewSourceKey() {
    guarded([&] {
        // The store comes first because it gives a new catalog the number passed to `advae` below.
        // The dialog stays open afterwards.
        if (!store()) {
            return;
        }
        (void)m_session.modules.run(m_session, "advae",
                                    {Value(std::string(kCatalogsModeName)),
                                     Value(text("skey_code")), Value(catnumOf(m_row))});
        recompute();
    });
}

void CatalogEdit::sourceKeyList() {
    guarded([&] {
        if (!sourceKeyListEnabled()) {
            return;
        }
        std::unique_ptr<Table> adverts = apart(m_session, kAdverts, "");
        if (adverts == nullptr) {
            return;
        }
        platform::Store& store = m_session.store();
        auto layout = store.registry().layout(kTempCatSkeys);
        std::string columns;
        // The columns are selected in the order of the work layout's fields, so that the query's
        // result lines up with the work table. Each field of that layout must therefore exist in
        // `adverts` under the same name.
        for (const platform::FieldDef& field : layout->fields()) {
            columns +=
                (columns.empty() ? "" : ", ") + adverts->schema().field(field.name)->column();
        }
        // `_recno` breaks ties, so source keys with equal `advert` values come out in a fixed
        // order.
        const std::string sql = "SELECT " + columns + " FROM " +
                                adverts->database().qualified(adverts->physicalName()) + " WHERE " +
                                adverts->schema().field("ad_catnum")->column() + " = ? ORDER BY " +
                                adverts->schema().field("advert")->column() + ", _recno";
        // Noted before the work area is replaced and selected again afterwards, so the caller's
        // current area does not change.
        const std::string selected = m_session.selected();
        // An area of this name left open earlier has to go before the new one takes its place.
        m_session.closeArea(kTempCatSkeys);
        Table& work = m_session.addArea(platform::WorkTable::fromQuery(
            store.work(), layout, sql, {Value(catnumOf(m_row))}, kTempCatSkeys));
        m_session.select(selected);
        (void)work.setOrder("advert");
        work.goTop();
        if (work.eof()) {
            m_session.closeArea(kTempCatSkeys);
            m_session.ui().message(std::string(kCatalogEditNoKeysText));
            return;
        }
        if (platform::ReportService* reports = m_session.context().reports()) {
            platform::ReportRequest request;
            request.layout = std::string(kSourceKeysByCatalogLayout);
            // The request points at the work table without owning it, so the area must stay open
            // until both runs are done.
            request.rows = &work;
            request.values = {{"catnum", Value(catnumOf(m_row))},
                              {"cattitle", Value(text("cattitle"))}};
            request.output = platform::ReportRequest::Output::Preview;
            (void)reports->run(request);
            if (m_session.ui().yesno(std::string(kCatalogEditPrintQuestion))) {
                // The preview may have moved the table off its first row, so it is rewound before
                // printing.
                work.goTop();
                request.output = platform::ReportRequest::Output::PrintDialog;
                (void)reports->run(request);
            }
        }
        m_session.closeArea(kTempCatSkeys);
    });
}

void CatalogEdit::shippingRates() {
    guarded([&] {
        // The command tests this itself, so calling it for an unsaved catalog does nothing. The
        // title passed on is the one in the box, even when it is not saved yet.
        if (!shippingRatesEnabled()) {
            return;
        }
        (void)m_session.modules.run(m_session, "shippingrates_ae",
                                    {Value(catnumOf(m_row)), Value(text("cattitle"))});
    });
}

void CatalogEdit::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

// --- the launcher and the module ----------------------------------------------------------

bool catlgae(core::Session& session, CatalogEditMode mode) {
    std::optional<Record> editing;
    if (mode == CatalogEditMode::Edit) {
        // Fetched before the screen is built, so that a missing catalog ends here with a message.
        editing = catalogToEdit(session);
        if (!editing) {
            session.ui().message(std::string(kCatalogEditMissingText));
            return false;
        }
    }
    CatalogEdit screen(session, mode, editing);
    session.screens().show(screen);
    return true;
}

void registerCatalogEditModules(core::Modules& modules) {
    modules.add("catlgae", [](core::Session& session, const std::vector<Value>& arguments) {
        // The argument is trimmed and compared in upper case, so " edit " also selects edit mode.
        const bool edit =
            !arguments.empty() && arguments[0].isText() &&
            platform::upper(platform::alltrim(arguments[0].text())) == kCatalogEditModeName;
        (void)catlgae(session, edit ? CatalogEditMode::Edit : CatalogEditMode::Add);
    });
}

// --- the source-key report ----------------------------------------------------------------

void registerCatalogEditLayouts(platform::ReportCatalog& catalog) {
    const auto column = inventory::reportColumn;
    // Builds a column with grouped thousands: with 0 decimals 12500 prints as 12,500.
    const auto number = [&](std::string caption, std::string field, double width, int decimals) {
        platform::ReportColumn made = column(std::move(caption), std::move(field), width);
        made.format = {.decimals = decimals, .thousands = true};
        return made;
    };
    // Built apart from the list below because its true and false texts must be set before it is
    // copied in.
    platform::ReportColumn active = column("Active", "active", 40);
    active.format.trueText = "Yes";
    active.format.falseText = "No";

    platform::ReportLayout layout;
    layout.name = std::string(kSourceKeysByCatalogLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {platform::TextLine{.text = "Source Keys by Catalog"}};
    // The names in braces must match the keys of `request.values` in `sourceKeyList`, which
    // supplies them.
    layout.pageHeader = {platform::TextLine{.text = "Catalog {catnum}: {cattitle}"}};
    layout.columns = {
        column("Source Key", "advert", 62),
        column("Description", "addesc", 190),
        column("Date Mailed", "admaildate", 62),
        number("Qty Mailed", "admailqty", 66, 0),
        column("Start Date", "start_date", 62),
        column("Stop Date", "stop_date", 62),
        number("Discount %", "discpct", 52, 2),
        column("Type", "ad_type", 60),
        active,
    };
    // The report holds the same rows that `totalCirculation` sums, so this total agrees with the
    // dialog's figure as long as the keys have not changed in between.
    layout.totals = {{.column = "admailqty"}};
    layout.totalsLabel = "Total Circulation";
    catalog.add(std::move(layout));
}

}  // namespace quorvane::marketing
