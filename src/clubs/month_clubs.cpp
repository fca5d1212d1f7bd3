/*
 * Lists the clubs stored in `orvello` and lets a user add or edit one. The list screen starts the
 * editor through the module registry by name, then reads its lines again and finds its highlighted
 * club by number. The editor changes a private copy of the row and writes it back in one step
 * under the numbering lock, where the name is checked against the other clubs and a new number is
 * given. Look-ups, list and save each open the table for themselves, so they share no cursor or
 * filter.
 */
#include "clubs/month_clubs.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/field_input.h"
#include "core/modules.h"
#include "core/numbering_lock.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::clubs {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kOrvello = "orvello";
// The least number of digits in a list line; a longer number is shown whole.
constexpr size_t kNumberDigits = 3;

// The caller owns the table, and the order, filter and position it sets go away with it. The
// result is null when the table can't be opened, so callers test it before use.
std::unique_ptr<Table> apart(core::Session& session, std::string_view tag = {}) {
    return core::openDataSetApart(session, kOrvello, "_orvlans", tag);
}

std::string trimmedName(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

/// Names compared as people read them: blanks around them and case do not tell two apart.
bool sameName(std::string_view a, std::string_view b) {
    return platform::upper(platform::alltrim(a)) == platform::upper(platform::alltrim(b));
}

}  // namespace

// --- the shared look-ups --------------------------------------------------------------------

std::string clubListLine(const Record& club) {
    std::string number = std::to_string(platform::integerOf(club.get("orvlnum")));
    // Pads with zeros on the left: 7 becomes "007", while 1234 already has enough digits and is
    // left alone. The test also keeps the unsigned subtraction below from wrapping round.
    if (number.size() < kNumberDigits) {
        number.insert(0, kNumberDigits - number.size(), '0');
    }
    // The width is held at zero or more before the cast, because a negative int turned into size_t
    // would ask padRight for an enormous line.
    const size_t width = static_cast<size_t>(std::max(platform::recordWidth(club, "orvlname"), 0));
    return number + std::string(6, ' ') +
           platform::padRight(trimmedName(club.get("orvlname")), width) + std::string(7, ' ') +
           (platform::logicalOf(club.get("active")) ? "Yes" : "No");
}

std::optional<Record> findClubByName(core::Session& session, std::string_view name) {
    const std::string wanted = platform::alltrim(name);
    // A blank name ends here, so it can't match a club stored without a name.
    if (wanted.empty()) {
        return std::nullopt;
    }
    std::unique_ptr<Table> table = apart(session, "orvlname");
    if (!table || !table->seek(Value(wanted), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return table->record();
}

std::optional<Record> findClubByNumber(core::Session& session, int64_t orvlnum) {
    std::unique_ptr<Table> table = apart(session, "orvlnum");
    if (!table || !table->seek(Value(orvlnum), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return table->record();
}

std::vector<std::string> activeClubNames(core::Session& session) {
    std::vector<std::string> names;
    std::unique_ptr<Table> table = apart(session, "orvlnum");
    if (!table) {
        return names;
    }
    table->setFilter(platform::TableFilter{{{"active", platform::Comparison::Equal, Value(true)}}});
    for (table->goTop(); !table->eof(); table->skip()) {
        names.push_back(trimmedName(table->get("orvlname")));
    }
    return names;
}

// --- the list --------------------------------------------------------------------------------

MonthClubList::MonthClubList(core::Session& session) : m_session(session) {
    reload(0);
}

void MonthClubList::reload(int64_t keep) {
    // The highlighted club's number must be read before the lines are cleared. A `keep` of 0 means
    // "whatever is highlighted now", and when nothing is highlighted the number searched for is 0.
    const int64_t previous =
        keep != 0 ? keep : (m_selected < m_lines.size() ? m_lines[m_selected].orvlnum : 0);
    m_lines.clear();
    if (std::unique_ptr<Table> table = apart(m_session, "orvlname")) {
        if (!m_showInactive) {
            table->setFilter(
                platform::TableFilter{{{"active", platform::Comparison::Equal, Value(true)}}});
        }
        for (table->goTop(); !table->eof(); table->skip()) {
            m_lines.push_back({platform::integerOf(table->get("orvlnum")),
                               platform::logicalOf(table->get("active")),
                               clubListLine(table->record())});
        }
    }
    // The club is found again by number because its row can change: a rename moves it in the name
    // order, and the filter can add or remove lines above it. When it is no longer listed the
    // highlight goes to the first line; in an empty list that index is already past the end.
    const auto same = std::find_if(m_lines.begin(), m_lines.end(),
                                   [&](const ClubListEntry& e) { return e.orvlnum == previous; });
    m_selected = same != m_lines.end() ? static_cast<size_t>(same - m_lines.begin()) : 0;
}

void MonthClubList::setShowInactive(bool on) {
    guarded([&] {
        m_showInactive = on;
        reload(0);
    });
}

void MonthClubList::select(size_t row) {
    if (row < m_lines.size()) {
        m_selected = row;
    }
}

void MonthClubList::activate(size_t row) {
    guarded([&] {
        if (row >= m_lines.size()) {
            return;
        }
        m_selected = row;
        // The number is copied out because reload() clears the lines, and the row index may belong
        // to another club once the editor has changed a name.
        const int64_t orvlnum = m_lines[row].orvlnum;
        (void)m_session.modules.run(m_session, "orvlae", {Value("EDIT"), Value(orvlnum)});
        reload(orvlnum);
    });
}

void MonthClubList::add() {
    guarded([&] {
        int64_t highest = 0;
        // Takes the highest number from the table and not from the lines shown, since inactive
        // clubs may be hidden from the list. An empty table gives 0, so any positive number counts
        // as new.
        if (std::unique_ptr<Table> table = apart(m_session, "orvlnum")) {
            table->goBottom();
            highest = table->eof() ? 0 : platform::integerOf(table->get("orvlnum"));
        }
        (void)m_session.modules.run(m_session, "orvlae", {Value("ADD")});
        // The club this save added is the highest number above those there were before,
        // among the lines shown; another workstation's club may have come between.
        reload(0);
        // With 12 as the highest number before, and 13 and 14 listed afterwards, 14 is
        // highlighted. When the editor was cancelled and no other club arrived, this stays 0 and
        // the highlight kept by the reload above stands.
        int64_t added = 0;
        for (const ClubListEntry& entry : m_lines) {
            if (entry.orvlnum > highest) {
                added = std::max(added, entry.orvlnum);
            }
        }
        if (added != 0) {
            reload(added);
        }
    });
}

void MonthClubList::exit() {
    guarded([&] { close(); });
}

void MonthClubList::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

// --- the editor ------------------------------------------------------------------------------

MonthClubEditor::MonthClubEditor(core::Session& session, ClubEditMode mode,
                                 const std::optional<Record>& club)
    : m_session(session), m_mode(mode), m_club(session.store().registry().get(kOrvello)) {
    // The copy is made field by field into a record of the registered layout, so a column the
    // stored row lacks keeps the blank record's value instead of failing.
    if (mode == ClubEditMode::Edit && club) {
        for (const platform::FieldDef& field : m_club.schema().fields()) {
            if (club->has(field.name)) {
                m_club.set(field.name, club->get(field.name));
            }
        }
    } else {
        // Edit mode without a club also ends up here and becomes Add, so store() never looks for a
        // row that was not given.
        m_mode = ClubEditMode::Add;
        m_club.set("active", Value(true));
        m_club.set("secondary", Value(false));
        m_club.set("forceship", Value(""));
    }
}

std::string MonthClubEditor::numberText() const {
    const int64_t number = platform::integerOf(m_club.get("orvlnum"));
    return number <= 0 ? std::string() : std::to_string(number);
}

std::string MonthClubEditor::name() const {
    // Only trailing blanks are cut, so leading ones stay visible while the name is edited; store()
    // trims both ends before writing.
    return platform::rtrim(platform::textOf(m_club.get("orvlname")));
}

int64_t MonthClubEditor::nummonths() const {
    return platform::integerOf(m_club.get("nummonths"));
}

bool MonthClubEditor::active() const {
    return platform::logicalOf(m_club.get("active"));
}

bool MonthClubEditor::secondary() const {
    return platform::logicalOf(m_club.get("secondary"));
}

std::string MonthClubEditor::forceship() const {
    return platform::alltrim(platform::textOf(m_club.get("forceship")));
}

std::vector<std::string> MonthClubEditor::forceshipChoices() const {
    std::vector<std::string> choices(std::begin(kForcedCarriers), std::end(kForcedCarriers));
    // A stored letter outside the usual carriers is offered too, so opening and saving a club does
    // not force a change. For "X" the choices are blank, "A", "U" and "X"; once another one is
    // set, "X" is no longer offered.
    if (std::find(choices.begin(), choices.end(), forceship()) == choices.end()) {
        choices.push_back(forceship());
    }
    return choices;
}

int MonthClubEditor::nameWidth() const {
    return platform::recordWidth(m_club, "orvlname");
}

bool MonthClubEditor::setName(std::string_view typed) {
    // The limit is counted in characters, not bytes, to match the width of the column.
    if (core::hasControlCharacter(typed) ||
        platform::charCount(typed) > static_cast<size_t>(nameWidth())) {
        return false;
    }
    m_club.set("orvlname", Value(std::string(typed)));
    return true;
}

bool MonthClubEditor::setNummonths(int64_t months) {
    const platform::FieldDef* field = m_club.schema().field("nummonths");
    // Builds the first number too wide for the column: a width of 3 gives 1000, so 0 to 999 are
    // accepted. The bound on `most` stops the multiplication before it can overflow, and a layout
    // without the field leaves 1, which accepts 0 alone.
    int64_t most = 1;
    for (int i = 0; field != nullptr && i < field->width && most < INT64_MAX / 10; ++i) {
        most *= 10;
    }
    if (months < 0 || months >= most) {
        return false;
    }
    m_club.set("nummonths", Value(months));
    return true;
}

void MonthClubEditor::setSecondary(bool on) {
    m_club.set("secondary", Value(on));
}

bool MonthClubEditor::setForceship(std::string_view letter) {
    const std::vector<std::string> choices = forceshipChoices();
    const std::string wanted = platform::upper(platform::alltrim(letter));
    if (std::find(choices.begin(), choices.end(), wanted) == choices.end()) {
        return false;
    }
    m_club.set("forceship", Value(wanted));
    return true;
}

// Writes the copy to the table and returns false when the table can't be opened, the lock is not
// obtained or the name is taken. In those cases `m_club` and the mode are unchanged, because the
// work is done on `written`, and the user can correct the entry and save again.
bool MonthClubEditor::store() {
    std::unique_ptr<Table> table = apart(m_session);
    if (!table) {
        return false;
    }
    const std::string wanted = platform::alltrim(platform::textOf(m_club.get("orvlname")));
    // The club's own number, used to leave its own row out of the name check, so saving an
    // unchanged name is not refused. A new club has no number yet and is compared with the stored
    // clubs.
    const int64_t shown = platform::integerOf(m_club.get("orvlnum"));
    bool taken = false;
    Record written = m_club;
    written.set("orvlname", Value(wanted));
    // Finding the highest number, checking the names and writing all happen inside this one call.
    // Deleted rows count towards `highest`, so the number of a deleted club is not given to a new
    // one.
    const bool ran = core::underNumberingLock(
        m_session, *table, "orvlnum", core::CountDeleted::Yes, kClubBusyText, [&](int64_t highest) {
            // The names are read under the lock, so a club of this name saved at another
            // workstation meanwhile is seen here.
            taken = false;
            (void)table->setOrder("");
            // Without a filter and in no index order, the scan also meets inactive clubs, whose
            // names are taken as well.
            table->setFilter(std::function<bool(const Record&)>());
            for (table->goTop(); !table->eof(); table->skip()) {
                if (platform::integerOf(table->get("orvlnum")) != shown &&
                    sameName(platform::textOf(table->get("orvlname")), wanted)) {
                    taken = true;
                    return;
                }
            }
            if (adding()) {
                // The number is set while the lock is still held: with 41 as the highest, this
                // club becomes 42, and a save waiting at another workstation then starts from 42.
                written.set("orvlnum", Value(highest + 1));
                (void)table->append(written);
                return;
            }
            // The scan above dropped the index order and ran to the end of the table, so the order
            // has to be set again before the club can be sought by number.
            if (!table->setOrder("orvlnum") ||
                !table->seek(Value(shown), platform::SeekMode::Exact)) {
                return;  // gone: the look-up below says so
            }
            table->gather(written);
        });
    if (!ran) {
        return false;
    }
    if (taken) {
        m_session.ui().message(std::string(kClubNameTakenText));
        return false;
    }
    // The editor takes over what was written, including a new number, and becomes an Edit. Another
    // save would then update this row instead of appending a second club.
    m_club = written;
    m_mode = ClubEditMode::Edit;
    // A club deleted in the meantime is not created again. The message tells the user, and the
    // result is still true, so save() closes the editor.
    if (!findClubByNumber(m_session, platform::integerOf(m_club.get("orvlnum")))) {
        m_session.ui().message(std::string(kClubNotFoundText));
    }
    return true;
}

bool MonthClubEditor::save() {
    bool saved = false;
    guarded([&] {
        // Checked before store(), so a blank name is refused without opening the table or taking
        // the lock.
        if (platform::alltrim(platform::textOf(m_club.get("orvlname"))).empty()) {
            m_session.ui().message(std::string(kClubNameBlankText));
            return;
        }
        saved = store();
        if (saved) {
            close();
        }
    });
    return saved;
}

void MonthClubEditor::cancel() {
    guarded([&] {
        if (m_session.ui().yesno(std::string(kClubCancelQuestion))) {
            close();
        }
    });
}

void MonthClubEditor::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

// --- the launchers and the modules ------------------------------------------------------------

void orvlans(core::Session& session) {
    MonthClubList screen(session);
    session.screens().show(screen);
}

bool orvlae(core::Session& session, ClubEditMode mode, int64_t orvlnum) {
    std::optional<Record> club;
    if (mode == ClubEditMode::Edit) {
        // The club is read again by number, so the editor starts from the row as stored now and
        // not from what a list showed earlier.
        club = findClubByNumber(session, orvlnum);
        if (!club) {
            return false;
        }
    }
    MonthClubEditor screen(session, mode, club);
    session.screens().show(screen);
    return true;
}

void registerMonthClubModules(core::Modules& modules) {
    modules.add("orvlans",
                [](core::Session& session, const std::vector<Value>&) { orvlans(session); });
    modules.add("orvlae", [](core::Session& session, const std::vector<Value>& arguments) {
        // Edit needs the text "EDIT" as first argument, in any case and with blanks around it
        // allowed. Anything else, including no arguments, opens a new club.
        const bool edit = !arguments.empty() && arguments[0].isText() &&
                          platform::upper(platform::alltrim(arguments[0].text())) == "EDIT";
        // A missing or non-numeric second argument becomes 0. With "EDIT" that opens nothing
        // unless a club numbered 0 is stored, since orvlae returns before it shows the editor.
        const int64_t orvlnum = arguments.size() > 1 && arguments[1].isNumeric()
                                    ? platform::integerOf(arguments[1])
                                    : 0;
        (void)orvlae(session, edit ? ClubEditMode::Edit : ClubEditMode::Add, orvlnum);
    });
}

}  // namespace quorvane::clubs
