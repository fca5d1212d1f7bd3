/*
 * Keeps the export events: a list screen, and an add/edit screen that writes one event together
 * with the rules picked for it. The list opens the editor and, once that returns, reads `events`
 * again. The editor works on copies in memory: open() fills them from `evopts`, `evdtflds`,
 * `events` and `evrules`, the setters and toggleRule() change them, and ok() writes them back.
 * open() has to run before the screen is shown, since ok() stores the event's rules from the list
 * that open() builds. Both screens are also registered as modules, so they can be started by name.
 */
#include "marketing/events.h"

#include <utility>

#include "core/next_numbers.h"
#include "core/work_selections.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"

namespace quorvane::marketing {

using platform::MessageKind;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr size_t kNumberWidth = 5;
constexpr size_t kNameWidth = 25;

std::string yesNo(bool yes) {
    return yes ? "Yes" : "No ";
}

}  // namespace

std::string eventLine(int64_t eventnum, std::string_view eventname, bool active) {
    return platform::padLeft(std::to_string(eventnum), kNumberWidth) + std::string(7, ' ') +
           platform::padRight(eventname, kNameWidth) + "  " + yesNo(active);
}

void EventsList::load() {
    m_rows.clear();
    Table& table = core::storedTable(m_session, "events");
    (void)table.setOrder("eventnum");
    for (const Record& row : table.readAll()) {
        m_rows.push_back({row.get("eventnum").integer(),
                          eventLine(row.get("eventnum").integer(), row.get("eventname").text(),
                                    row.get("active").logical())});
    }
}

void EventsList::choose(size_t row) {
    if (row >= m_rows.size()) {
        return;
    }
    guarded([&] {
        // The number is passed by value, so load() may replace m_rows afterwards. The list is read
        // again after Cancel as well, since eventae() does not say whether anything was saved.
        eventae(m_session, "EDIT", m_rows[row].eventnum);
        load();
    });
}

void EventsList::add() {
    guarded([&] {
        eventae(m_session, "ADD", 0);
        load();
    });
}

void EventsList::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

void EventAddEdit::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

std::string EventRuleRow::line() const {
    return optname + "   " + yesNo(selected);
}

void EventAddEdit::open() {
    // 1: the rules, every one "No ", in number order; the date parameters.
    Table& evopts = core::storedTable(m_session, "evopts");
    Table& evdtflds = core::storedTable(m_session, "evdtflds");
    Table& evrules = core::storedTable(m_session, "evrules");
    m_rules.clear();
    (void)evopts.setOrder("optnum");
    for (const Record& row : evopts.readAll()) {
        m_rules.push_back(
            {row.get("optnum").integer(), platform::rtrim(row.get("optname").text()), false});
    }
    m_dateParameters.clear();
    (void)evdtflds.setOrder("");
    for (const Record& row : evdtflds.readAll()) {
        m_dateParameters.push_back(platform::rtrim(row.get("desc").text()));
    }
    m_dateParameter.clear();
    // ADD mode ends here with no rule picked, no date parameter and number 0; ok() draws the real
    // number.
    if (m_adding) {  // 2
        m_eventnum = 0;
        m_eventname.clear();
        m_active = true;
        return;
    }
    // 3
    Table& events = core::storedTable(m_session, "events");
    (void)events.setOrder("eventnum");
    // With no row for the number, the screen keeps its two lists and its number but gets no name
    // from the table. ok() then appends a row under that same number instead of replacing one.
    if (!events.seek(Value(m_eventnum), platform::SeekMode::Exact)) {
        return;
    }
    m_eventname = platform::rtrim(events.get("eventname").text());
    m_active = events.get("active").logical();
    const std::string datetable = platform::rtrim(events.get("datetable").text());
    const std::string datecolumn = platform::rtrim(events.get("datecolumn").text());
    // Half a pair, such as a table without a column, is treated as no date parameter and gives no
    // message.
    if (!platform::alltrim(datetable).empty() && !platform::alltrim(datecolumn).empty()) {
        const std::vector<Record> found =
            evdtflds.readAll({{"datetable", platform::Comparison::Equal, Value(datetable)},
                              {"datecolumn", platform::Comparison::Equal, Value(datecolumn)}});
        if (found.empty()) {
            // The date parameter stays blank after this message, and ok() refuses a blank one, so
            // the user has to choose again before the event can be saved.
            m_session.ui().message(MessageKind::Message, std::string(kNoEvdtfldsText));
        } else {
            m_dateParameter = platform::rtrim(found.front().get("desc").text());
        }
    }
    for (const Record& rule :
         evrules.readAll({{"eventnum", platform::Comparison::Equal, Value(m_eventnum)}})) {
        // Marks the rules stored for the event. A stored number with no `evopts` row matches no
        // line here, and as ok() rewrites the rules from these lines, it is not carried over when
        // the event is saved.
        for (EventRuleRow& row : m_rules) {
            if (row.optnum == rule.get("optnum").integer()) {
                row.selected = true;
            }
        }
    }
}

void EventAddEdit::toggleRule(size_t row) {
    if (row < m_rules.size()) {
        m_rules[row].selected = !m_rules[row].selected;
    }
}

bool EventAddEdit::ok() {
    // Set only after the commit, so each refusal below returns false.
    bool saved = false;
    guarded([&] {
        m_focus = EventFocus::None;
        if (platform::alltrim(m_eventname).empty()) {  // 1
            m_session.ui().message(MessageKind::Message, std::string(kNoEventNameText));
            m_focus = EventFocus::Name;
            return;
        }
        Table& evdtflds = core::storedTable(m_session, "evdtflds");  // 2
        std::string datetable;
        std::string datecolumn;
        bool found = false;
        if (!m_dateParameter.empty()) {
            for (const Record& row : evdtflds.readAll()) {
                // Compares the text trimmed the way open() trimmed it for the list. When two rows
                // share a description, the first one read supplies the table and column.
                if (platform::rtrim(row.get("desc").text()) == m_dateParameter) {
                    datetable = platform::rtrim(row.get("datetable").text());  // 3
                    datecolumn = platform::rtrim(row.get("datecolumn").text());
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            m_session.ui().message(MessageKind::Message, std::string(kNoDateParameterText));
            m_focus = EventFocus::DateParameter;
            return;
        }
        Table& events = core::storedTable(m_session, "events");
        Table& evrules = core::storedTable(m_session, "evrules");
        int64_t eventnum = m_eventnum;
        if (m_adding) {  // 4: the number is drawn (and kept) before anything is written
            eventnum = core::GetRecNo(m_session, "events", "eventnum");
            if (eventnum < 0) {
                m_session.ui().message(MessageKind::Message, std::string(kNoEventNumberText));
                return;
            }
        }
        // 5, 6: the event and its rules land together or not at all.
        platform::Transaction transaction(events.database().connection());
        (void)events.setOrder("eventnum");
        // The seek runs only in EDIT mode, and it also places the table on the row that replace()
        // below overwrites. An ADD, or an EDIT whose row is gone, first appends a row holding just
        // the number.
        if (m_adding || !events.seek(Value(eventnum), platform::SeekMode::Exact)) {
            Record blank(events.schema());
            blank.set("eventnum", Value(eventnum));
            (void)events.append(blank);
        }
        events.replace({{"eventnum", Value(eventnum)},
                        {"eventname", Value(m_eventname)},
                        {"active", Value(m_active)},
                        {"datetable", Value(datetable)},
                        {"datecolumn", Value(datecolumn)}});
        // The rules are replaced as a whole: with 2 and 5 stored and 2 and 7 picked, both old rows
        // are deleted and 2 and 7 appended. The old rows are collected before the first deletion,
        // so the deletions do not disturb the read.
        const std::vector<Record> old =
            evrules.readAll({{"eventnum", platform::Comparison::Equal, Value(eventnum)}});
        for (const Record& row : old) {
            if (evrules.go(row.recno())) {
                evrules.deleteRecord();
            }
        }
        for (const EventRuleRow& rule : m_rules) {  // m_rules is in optnum order
            if (rule.selected) {
                Record row(evrules.schema());
                row.set("eventnum", Value(eventnum));
                row.set("optnum", Value(rule.optnum));
                (void)evrules.append(row);
            }
        }
        transaction.commit();
        m_eventnum = eventnum;
        saved = true;
        close();  // 7
    });
    return saved;
}

void events(core::Session& session) {
    EventsList screen(session);
    screen.load();
    session.screens().show(screen);
}

void eventae(core::Session& session, std::string_view mode, int64_t eventnum) {
    // Only the exact text "EDIT" edits; other text, "edit" included, adds, and the constructor
    // then ignores the event number.
    EventAddEdit screen(session, mode != "EDIT", eventnum);
    screen.open();
    session.screens().show(screen);
}

void registerEventModules(core::Modules& modules) {
    modules.add("events", [](core::Session& session, const std::vector<Value>& /*arguments*/) {
        events(session);
    });
    modules.add("eventae", [](core::Session& session, const std::vector<Value>& arguments) {
        // Makes the mode fit the exact comparison in eventae(): " edit " becomes "EDIT". A missing
        // or non-text mode means ADD, and a missing or non-numeric event number becomes 0.
        const std::string mode = !arguments.empty() && arguments[0].isText()
                                     ? platform::upper(platform::alltrim(arguments[0].text()))
                                     : std::string("ADD");
        const int64_t eventnum =
            arguments.size() > 1 && arguments[1].isNumeric() ? arguments[1].integer() : 0;
        eventae(session, mode, eventnum);
    });
}

}  // namespace quorvane::marketing
