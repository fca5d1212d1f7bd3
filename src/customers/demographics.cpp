/*
 * Sets up the demographic pick lists and records each customer's answers to them. The options
 * screen edits captions and comma-separated choices in one settings row; the standard screen reads
 * that row when it opens and builds its drop-downs from it, while one client code gets a fixed
 * questionnaire instead. Setters change only the screen's memory copy, and save() writes it and
 * closes the screen only once the write has succeeded. Both customer screens need open() before
 * they are shown, because their constructors read no answers and a save would then write blank
 * ones. Their saves share one helper that finds or adds the customer's row under a lock.
 */
#include "customers/demographics.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "core/record_locks.h"
#include "customers/customer_screen.h"
#include "core/numbering_lock.h"
#include "core/table_open.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/ui/ui.h"

namespace quorvane::customers {

using platform::Table;
using platform::Value;
using platform::ValueKind;

namespace {

// The first table is used as a single settings row, read from its top; the other two are searched
// by customer number.
constexpr const char* kOptionsTable = "demographic_options";
constexpr const char* kAnswersTable = "demographics";
constexpr const char* kQuestionnaireTable = "demograf";

// Field names count from 1, so numbered("list", 3) gives "list3", while the arrays holding the
// same data are indexed from 0.
std::string numbered(const char* name, int list) {
    return name + std::to_string(list);
}

// Guards the `list - 1` index into the arrays. The setters of the options screen pass the smaller
// limit, so list 5 can be read there but not changed.
bool validList(int list, int lists = kDemographicLists) {
    return list >= 1 && list <= lists;
}

// Gives 0 when the table or the field is not registered; callers pass the result straight on as
// the width to cut to.
int fieldWidth(core::Session& session, const char* table, std::string_view field) {
    const platform::TableSchema* schema = session.store().registry().find(table);
    const platform::FieldDef* def = schema == nullptr ? nullptr : schema->field(field);
    return def == nullptr ? 0 : def->width;
}

using platform::textOf;

/// "Customer No:" in its six-digit box; a longer number is shown whole.
std::string sixDigits(int64_t custnum) {
    // The width asked for grows with the number: 42 is padded to six characters, while 1234567
    // asks for seven and so keeps all its digits.
    return platform::padLeft(std::to_string(custnum),
                             std::max<size_t>(6, std::to_string(custnum).size()));
}

/// Writes a customer's row of an answers table, adding it when there is none, under the
/// table's numbering lock so that two workstations saving a new customer's answers at once
/// add one row, not two (the last save wins). False after a message when the table stayed
/// locked; another session holding the row's lock is a message too.
bool writeCustomerRow(core::Session& session, const char* tableName, int64_t custnum,
                      const platform::Record& values) {
    std::unique_ptr<Table> table = core::openDataSetApart(session, tableName, "_save", "custnum");
    // The false result keeps the caller's screen open with the typed answers still in it.
    if (table == nullptr) {
        return false;
    }
    try {
        // The number handed to the callback is ignored because the customer's number is already
        // known; the call is used here for its lock.
        return core::underNumberingLock(
            session, *table, "custnum", core::CountDeleted::No, kDemographicsBusyText,
            [&](int64_t) {
                // Working on a copy leaves the caller's values alone. Setting custnum here ties
                // the row written to the row sought below, and Demographics::save relies on it
                // because it fills in no customer number itself.
                platform::Record row = values;
                row.set("custnum", Value(custnum));
                // This search has to run while the lock is held. Done earlier, it could miss a row
                // that another workstation adds in the meantime, and the append would then make a
                // second row for the customer.
                if (table->seek(Value(custnum), platform::SeekMode::Exact)) {
                    table->gather(row);
                } else {
                    (void)table->append(row);
                }
            });
    } catch (const platform::StoreError& error) {
        // Only a locked record is an expected result of normal work and becomes a message; every
        // other store error travels on to the caller.
        if (error.code() != platform::StoreErrorCode::RecordLocked) {
            throw;
        }
        session.ui().message(std::string(kDemographicsBusyText));
        return false;
    }
}

/// The customer's row of an answers table, or nullopt when there is none.
std::optional<platform::Record> customerRow(core::Session& session, const char* tableName,
                                            int64_t custnum) {
    std::unique_ptr<Table> table = core::openDataSetApart(session, tableName, "_read", "custnum");
    // A table that could not be opened gives the same result as a customer without a row, so
    // open() shows blank answers in both cases.
    if (table == nullptr || !table->seek(Value(custnum), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return table->record();
}

}  // namespace

// For " Red, ,Blue," the outer blanks go first, leaving 11 characters. The pieces are then "Red",
// a blank one that is dropped, "Blue", and an empty one after the last comma that is dropped too,
// so the result is Red, Blue.
std::vector<std::string> demographicChoices(std::string_view list) {
    std::vector<std::string> choices;
    const std::string all = platform::alltrim(list);
    size_t start = 0;
    // The test is <= because a list ending in a comma leaves start equal to the size, where substr
    // is still valid and gives an empty piece. After the last piece start is size + 1, which ends
    // the loop.
    while (start <= all.size()) {
        size_t comma = all.find(',', start);
        if (comma == std::string::npos) {
            comma = all.size();
        }
        std::string choice = platform::alltrim(std::string_view(all).substr(start, comma - start));
        if (!choice.empty()) {
            choices.push_back(std::move(choice));
        }
        start = comma + 1;
    }
    return choices;
}

// --- the options screen -------------------------------------------------------------------

DemographicOptions::DemographicOptions(core::Session& session) : m_session(session) {
    // With no table or no row, a field that has no working value simply stays blank.
    std::unique_ptr<Table> stored = core::openDataSetApart(session, kOptionsTable, "_read");
    if (stored != nullptr) {
        stored->goTop();
    }
    for (int list = 1; list <= kDemographicLists; ++list) {
        const size_t at = static_cast<size_t>(list - 1);
        // The source is chosen field by field, so a working caption can stand beside a stored list
        // of choices. All six lists are loaded although only the first four can be edited.
        for (auto [name, target] :
             {std::pair{"caption", &m_captions[at]}, std::pair{"list", &m_lists[at]}}) {
            const std::string field = numbered(name, list);
            // The working fields the settings panel loaded come first; run from elsewhere the
            // screen starts from the stored row.
            if (const Value* working = session.memvar(field)) {
                *target = textOf(*working);
            } else if (stored != nullptr && !stored->eof()) {
                *target = textOf(stored->get(field));
            }
        }
    }
}

const std::string& DemographicOptions::caption(int list) const {
    // The function returns a reference, so an out-of-range list needs an empty string that
    // outlives the call.
    static const std::string none;
    return validList(list) ? m_captions[static_cast<size_t>(list - 1)] : none;
}

const std::string& DemographicOptions::choices(int list) const {
    static const std::string none;
    return validList(list) ? m_lists[static_cast<size_t>(list - 1)] : none;
}

int DemographicOptions::captionWidth() const {
    // The width of the first list's field serves for every list that setCaption edits;
    // choicesWidth works the same way.
    return fieldWidth(m_session, kOptionsTable, "caption1");
}

int DemographicOptions::choicesWidth() const {
    return fieldWidth(m_session, kOptionsTable, "list1");
}

void DemographicOptions::setCaption(int list, std::string_view typed) {
    if (validList(list, kEditedDemographicLists)) {
        // Only trailing blanks are removed here. Leading ones are stored as typed and disappear
        // when the demographics screen trims the label and the choices.
        m_captions[static_cast<size_t>(list - 1)] =
            platform::cutToWidth(platform::rtrim(typed), static_cast<size_t>(captionWidth()));
    }
}

void DemographicOptions::setChoices(int list, std::string_view typed) {
    if (validList(list, kEditedDemographicLists)) {
        m_lists[static_cast<size_t>(list - 1)] =
            platform::cutToWidth(platform::rtrim(typed), static_cast<size_t>(choicesWidth()));
    }
}

bool DemographicOptions::save() {
    // Set to true only after the write, so each early return inside the block reports false and
    // leaves the screen open.
    bool saved = false;
    guarded([&] {
        std::unique_ptr<Table> table = core::openDataSetApart(m_session, kOptionsTable, "_save");
        if (table == nullptr) {
            return;
        }
        // Collected once because both branches below need the same eight fields, caption1 and
        // list1 up to caption4 and list4.
        std::vector<std::pair<std::string, Value>> fields;
        for (int list = 1; list <= kEditedDemographicLists; ++list) {
            const size_t at = static_cast<size_t>(list - 1);
            fields.emplace_back(numbered("caption", list), Value(m_captions[at]));
            fields.emplace_back(numbered("list", list), Value(m_lists[at]));
        }
        if (!core::writeOrSayBusy(m_session, kDemographicOptionsInUseText, [&] {
                // The commit is the last step, so an error thrown by the append or the replace
                // leaves this block before anything is committed.
                platform::Transaction tx(table->database().connection());
                table->goTop();
                // The first row is taken as the settings row, and one is appended only when the
                // table has none, which keeps it to a single row.
                if (table->eof()) {
                    platform::Record row(table->schema());
                    for (const auto& [name, value] : fields) {
                        row.set(name, value);
                    }
                    (void)table->append(row);
                } else {
                    // Lists 5 and 6 are not on this screen: what is stored for them stays.
                    table->replace(fields);
                }
                tx.commit();
            })) {
            return;
        }
        saved = true;
        close();
    });
    return saved;
}

void DemographicOptions::moreOptions() {
    // The screen is reached by its module name, so it depends on registerDemographicModules having
    // added that name.
    guarded([&] { (void)m_session.modules.run(m_session, "demographic_option_more"); });
}

// --- the demographics screen --------------------------------------------------------------

Demographics::Demographics(core::Session& session, int64_t custnum)
    : m_session(session), m_custnum(custnum) {}

void Demographics::open() {
    std::unique_ptr<Table> options = core::openDataSetApart(m_session, kOptionsTable, "_read");
    if (options != nullptr) {
        options->goTop();
    }
    for (int list = 1; list <= kDemographicLists; ++list) {
        DemographicList& shown = m_listsShown[static_cast<size_t>(list - 1)];
        // Everything is reset before it is read, so a second open() keeps nothing from the first,
        // neither lists nor answers.
        shown = {};
        if (options == nullptr || options->eof()) {
            continue;
        }
        shown.label = platform::alltrim(textOf(options->get(numbered("caption", list))));
        // A caption made only of blanks trims to an empty label, which hides the list and leaves
        // its choices unread.
        shown.visible = !shown.label.empty();
        if (shown.visible) {
            shown.choices = demographicChoices(textOf(options->get(numbered("list", list))));
        }
    }
    m_options = {};
    m_contact = false;
    m_notes.clear();
    if (std::optional<platform::Record> row = customerRow(m_session, kAnswersTable, m_custnum)) {
        // Answers are read for hidden lists as well, so that save() can write them back unchanged.
        for (int list = 1; list <= kDemographicLists; ++list) {
            m_options[static_cast<size_t>(list - 1)] = textOf(row->get(numbered("option", list)));
        }
        m_contact = platform::logicalOf(row->get("contact"));
        m_notes = row->get("notes").text();
    }
}

std::string Demographics::custnumText() const {
    return sixDigits(m_custnum);
}

const DemographicList& Demographics::list(int list) const {
    static const DemographicList none;
    return validList(list) ? m_listsShown[static_cast<size_t>(list - 1)] : none;
}

const std::string& Demographics::option(int list) const {
    static const std::string none;
    return validList(list) ? m_options[static_cast<size_t>(list - 1)] : none;
}

std::vector<std::string> Demographics::pickItems(int list) const {
    // With choices Red and Blue and the answer Green, the items are blank, Red, Blue, Green. The
    // extra item follows the current answer, so Green is no longer offered once another choice is
    // set. An out-of-range list offers just the blank.
    std::vector<std::string> items{std::string()};
    const DemographicList& shown = this->list(list);
    items.insert(items.end(), shown.choices.begin(), shown.choices.end());
    const std::string& answer = option(list);
    if (!answer.empty() && std::find(items.begin(), items.end(), answer) == items.end()) {
        items.push_back(answer);
    }
    return items;
}

bool Demographics::setOption(int list, std::string_view choice) {
    if (!validList(list)) {
        return false;
    }
    const std::vector<std::string> items = pickItems(list);
    const std::string wanted = platform::rtrim(choice);
    // The match is exact, including upper and lower case; only trailing blanks of the given text
    // are ignored.
    if (std::find(items.begin(), items.end(), wanted) == items.end()) {
        return false;
    }
    // A choice may be longer than the answer field. If "Independent Label" met a width of 11,
    // "Independent" would be kept, and pickItems would then list it beside the full choice because
    // the two texts differ.
    const int width = fieldWidth(m_session, kAnswersTable, numbered("option", list));
    m_options[static_cast<size_t>(list - 1)] =
        platform::cutToWidth(wanted, static_cast<size_t>(width));
    return true;
}

bool Demographics::save() {
    bool saved = false;
    guarded([&] {
        // The table has to be in the registry, since its schema is used here without a test. The
        // customer number is left to writeCustomerRow.
        platform::Record row(*m_session.store().registry().find(kAnswersTable));
        // All six answers are written, the hidden lists included, so clearing a caption in the
        // options does not erase what customers answered.
        for (int list = 1; list <= kDemographicLists; ++list) {
            row.set(numbered("option", list), Value(m_options[static_cast<size_t>(list - 1)]));
        }
        row.set("contact", Value(m_contact));
        row.set("notes", Value(m_notes));
        if (!writeCustomerRow(m_session, kAnswersTable, m_custnum, row)) {
            return;
        }
        saved = true;
        close();
    });
    return saved;
}

// --- the questionnaire --------------------------------------------------------------------

const std::vector<QuestionnaireChoices>& questionnaireChoices() {
    // A row stores the button's position, not its text: "Direct Mail" under "from" is stored as 2.
    // Reordering or removing captions would change the meaning of stored rows, so new ones belong
    // at the end of their group.
    static const std::vector<QuestionnaireChoices> groups = {
        {"rating", "Album Rating:", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {"from", "Where Purchased:", {"Record Store", "Direct Mail", "Internet", "Other"}},
        {"sex", "Sex", {"Male", "Female"}},
        {"sell", "Sell", {"Yes", "No"}},
    };
    return groups;
}

const std::vector<QuestionnaireFlag>& questionnaireInfluences() {
    // Each flag has a field of its own, so unlike the choice groups the order here can change
    // without altering stored answers. A new entry needs a logical field of that name in the
    // table, or setFlag refuses it.
    static const std::vector<QuestionnaireFlag> flags = {
        {"radio", "Heard on radio"}, {"word", "Word of mouth"}, {"instore", "Instore play/display"},
        {"live", "Live show"},       {"fan", "Longtime fan"},   {"price", "Price"},
        {"mail", "Direct Mail"},     {"internet", "Internet"},  {"article", "Review/article"},
        {"add", "Radio/print ad"},
    };
    return flags;
}

const std::vector<QuestionnaireFlag>& questionnaireGenres() {
    static const std::vector<QuestionnaireFlag> flags = {
        {"newage", "New Age"},
        {"classical", "Classical"},
        {"blues", "Rhythm & Blues"},
        {"world", "World Music"},
        {"altrnative", "Alternative Rock"},
        {"celtic", "Celtic"},
        {"flamenco", "New Flamenco"},
        {"jazz", "Jazz"},
        {"smooth", "Smooth Jazz"},
        {"other", "Other"},
    };
    return flags;
}

Demograf::Demograf(core::Session& session, int64_t custnum)
    : m_session(session),
      m_custnum(custnum),
      m_values(*session.store().registry().find(kQuestionnaireTable)) {
    m_values.set("custnum", Value(custnum));
}

void Demograf::open() {
    // Clearing first gives a customer without a row a blank form, even when the screen was filled
    // before.
    m_values.clear();
    if (std::optional<platform::Record> row =
            customerRow(m_session, kQuestionnaireTable, m_custnum)) {
        // Every field of the table is copied, including those no setter reaches, because save()
        // writes the whole record back.
        for (const platform::FieldDef& def : m_values.schema().fields()) {
            m_values.set(def.name, row->get(def.name));
        }
    }
    // The customer's number stays the customer screen's, whatever the row held.
    m_values.set("custnum", Value(m_custnum));
}

std::string Demograf::custnumText() const {
    return sixDigits(m_custnum);
}

const platform::FieldDef* Demograf::field(std::string_view name, ValueKind kind) const {
    const platform::FieldDef* def = m_values.schema().field(name);
    // This check stands in front of the text, memo and flag setters. It refuses unknown names,
    // fields of another kind, and the customer number in any letter case, so none of them can move
    // the answers to another customer.
    if (def == nullptr || def->kind() != kind || platform::lower(def->name) == "custnum") {
        return nullptr;
    }
    return def;
}

int Demograf::width(std::string_view name) const {
    const platform::FieldDef* def = m_values.schema().field(name);
    // Memo fields share the text kind with character fields, so the type letter has to tell them
    // apart; a memo gets 0 here.
    return def == nullptr || def->type != 'C' ? 0 : def->width;
}

bool Demograf::setText(std::string_view name, std::string_view typed) {
    const platform::FieldDef* def = field(name, ValueKind::Text);
    if (def == nullptr || def->type != 'C') {
        return false;
    }
    // Trimming comes before cutting, so leading blanks do not use up the field's width.
    m_values.set(def->name, Value(platform::cutToWidth(platform::alltrim(typed),
                                                       static_cast<size_t>(def->width))));
    return true;
}

bool Demograf::setMemo(std::string_view name, std::string text) {
    const platform::FieldDef* def = field(name, ValueKind::Text);
    if (def == nullptr || def->type != 'M') {
        return false;
    }
    // Memo text is neither trimmed nor cut, so its blanks and line breaks stay as given.
    m_values.set(def->name, Value(std::move(text)));
    return true;
}

bool Demograf::setFlag(std::string_view name, bool on) {
    const platform::FieldDef* def = field(name, ValueKind::Logical);
    if (def == nullptr) {
        return false;
    }
    m_values.set(def->name, Value(on));
    return true;
}

bool Demograf::setChoice(std::string_view name, int button) {
    for (const QuestionnaireChoices& group : questionnaireChoices()) {
        if (group.field == name) {
            // The upper limit is the number of buttons, and 0 clears the choice: "sell" has two
            // buttons and takes 0, 1 and 2 but refuses 3.
            if (button < 0 || button > static_cast<int>(group.buttons.size())) {
                return false;
            }
            m_values.set(name, Value(button));
            return true;
        }
    }
    return false;
}

bool Demograf::setCds(std::string_view typed) {
    const std::string digits = platform::alltrim(typed);
    // Checking length and digits first means stoll below gets at most 999999 and cannot throw.
    // "-5" and "1.5" are refused, "007" becomes 7, and blank text passes the digit test as empty
    // and is stored as 0.
    if (digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    m_values.set("cds",
                 Value(digits.empty() ? int64_t{0} : static_cast<int64_t>(std::stoll(digits))));
    return true;
}

bool Demograf::setBirth(std::string_view typed) {
    const std::string text = platform::alltrim(typed);
    // The box's mask leaves its slashes in an empty date.
    if (text.empty() || text == "/  /" || text == "//") {
        m_values.set("birth", Value(platform::Date()));
        return true;
    }
    const std::optional<platform::Date> date = platform::Date::parseMdy(text);
    // Ten characters force two-digit months and days and a four-digit year: "01/02/1980" has ten,
    // while "1/2/1980" and "01/02/80" have eight and are refused. A refusal leaves the earlier
    // date in place.
    if (!date || text.size() != 10) {
        return false;
    }
    m_values.set("birth", Value(*date));
    return true;
}

bool Demograf::save() {
    bool saved = false;
    guarded([&] {
        if (!writeCustomerRow(m_session, kQuestionnaireTable, m_custnum, m_values)) {
            return;
        }
        saved = true;
        close();
    });
    return saved;
}

// --- the modules --------------------------------------------------------------------------

std::optional<int64_t> demographicsCustomer(core::Session& session,
                                            const std::vector<Value>& arguments) {
    // Any numeric argument wins over the customer screen, even 0; an argument of another kind is
    // ignored and the screen is asked instead.
    if (!arguments.empty() && arguments[0].isNumeric()) {
        return platform::integerOf(arguments[0]);
    }
    if (CustomerScreen* screen = CustomerScreen::active(session)) {
        return platform::integerOf(screen->value("custnum"));
    }
    return std::nullopt;
}

void showDemographics(core::Session& session, int64_t custnum) {
    // This also catches the 0 that the modules pass when no customer number was found.
    if (custnum < 1) {
        session.ui().message(std::string(kDemographicsNoCustomerText));
        return;
    }
    if (session.startup.versioncode == kQuestionnaireClient) {
        // The screen object is local and so exists only until this function returns. open() comes
        // before show() so that the stored answers are loaded when the form appears.
        Demograf questionnaire(session, custnum);
        questionnaire.open();
        session.screens().show(questionnaire);
        return;
    }
    Demographics demographics(session, custnum);
    demographics.open();
    session.screens().show(demographics);
}

void registerDemographicModules(core::Modules& modules) {
    modules.add("demographic_options", [](core::Session& session, const std::vector<Value>&) {
        DemographicOptions options(session);
        session.screens().show(options);
    });
    modules.add("demographic_option_more", [](core::Session& session, const std::vector<Value>&) {
        DemographicOptionMore more;
        session.screens().show(more);
    });
    // The details screen runs one or the other by the client code; either shows the screen
    // of the session's client code.
    for (const char* name : {"demographics", "demograf"}) {
        modules.add(name, [](core::Session& session, const std::vector<Value>& arguments) {
            const std::optional<int64_t> custnum = demographicsCustomer(session, arguments);
            // Having no customer becomes 0, which showDemographics answers with its message
            // instead of a screen.
            showDemographics(session, custnum.value_or(0));
        });
    }
}

}  // namespace quorvane::customers
