/*
 * Tests the order source list without Qt widgets: SourceList and appendSource run against a real
 * data set while a ScriptedUi records messages and answers questions. The fixture tests call
 * start() first, since it creates the data set and the rig that ui() reads. Results are then
 * checked in the `source` table itself, with deleted rows included, because numbering depends on
 * them. Later tests add a second session that holds a lock, and two child processes that add at
 * the same time.
 */
#include "config/order_sources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/table_open.h"
#include "platform/context.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "support/child_processes.h"
#include "support/installation_fixture.h"

namespace quorvane::config {
namespace {

using platform::MessageKind;
using platform::Value;

class OrderSourcesTest : public testing::InstallationTest {
protected:
    core::Session& start() {
        createInstallation({"maindata"});
        m_rig = &newSession();
        m_rig->session->dataSet.datadir = folder("maindata");
        return *m_rig->session;
    }

    std::string folder(const std::string& code) {
        return store().config().home.string() + "/data/" + code;
    }

    platform::ScriptedUi& ui() { return m_rig->ui; }

    void addSource(int64_t number, const std::string& name) {
        appendRow(*store().dataSet("maindata"), "source",
                  {{"src_num", Value(number)}, {"src_name", Value(name)}});
    }

    // The defaulted comparison lets a test compare the whole table, deletion flags included, in
    // one EXPECT_EQ.
    struct Row {
        int64_t number;
        std::string name;
        bool deleted;
        friend bool operator==(const Row&, const Row&) = default;
    };
    /// Every row of `source`, deleted ones too, in insertion order.
    std::vector<Row> rows() {
        auto t = store().dataSet("maindata")->open(*m_registry.find("source"), "source_all");
        // Without this, a deleted row would drop out of the result, and the tests could not tell a
        // row marked as deleted from one that was never written.
        t->setShowDeleted(true);
        std::vector<Row> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back({t->get("src_num").integer(), platform::rtrim(t->get("src_name").text()),
                           t->deleted()});
        }
        return out;
    }

    // Borrowed from the fixture's sessions and null until start() sets it, so ui() must not be
    // called earlier.
    testing::SessionRig* m_rig = nullptr;
};

TEST(SourceLineTest, NumberInSixPlacesNineBlanksAndTheName) {
    // The number is right-aligned in six places and nine blanks follow, so the name starts at the
    // 16th character: 7 gets five leading blanks and 123456 none. Trailing blanks of the name are
    // cut.
    EXPECT_EQ(sourceLine(7, "YAHOO"), "     7         YAHOO");
    EXPECT_EQ(sourceLine(123456, "REPL CLUB"), "123456         REPL CLUB");
    EXPECT_EQ(sourceLine(12, "WEB  "), "    12         WEB");
}

TEST_P(OrderSourcesTest, ListsInNumberOrderAndShowsTheFirstRow) {
    core::Session& s = start();
    // The rows go in as 3, 1, 2, so a list in insertion order would fail.
    addSource(3, "STORE 20");
    addSource(1, "WEB");
    addSource(2, "PROXY");
    SourceList list(s);
    list.open();
    std::vector<std::string> texts;
    for (const SourceLine& line : list.lines()) {
        texts.push_back(line.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"     1         WEB", "     2         PROXY",
                                               "     3         STORE 20"}));
    EXPECT_EQ(list.current(), 0);
    EXPECT_EQ(list.number(), 1);
    EXPECT_EQ(list.name(), "WEB");
    list.highlight(2);
    EXPECT_EQ(list.number(), 3);
    EXPECT_EQ(list.name(), "STORE 20");
}

TEST_P(OrderSourcesTest, RefusalsWriteNothing) {
    core::Session& s = start();
    SourceList list(s);
    list.open();
    // The table is empty, so nothing is highlighted: add complains about the missing name, update
    // and del about the missing source.
    EXPECT_FALSE(list.add());
    EXPECT_FALSE(list.update());
    EXPECT_FALSE(list.del());
    // A blank name may stand in the box; it is add that refuses it.
    EXPECT_TRUE(list.setName("   "));
    EXPECT_FALSE(list.add());
    // Tab and line break are refused by setName itself, which leaves the box as it was and shows
    // no message. The four expected messages come from the two adds, the update and the delete.
    EXPECT_FALSE(list.setName("TAB\tNAME"));
    EXPECT_FALSE(list.setName("LINE\nBREAK"));
    EXPECT_EQ(list.name(), "   ");
    EXPECT_EQ(
        ui().messages(MessageKind::Message),
        (std::vector<std::string>{std::string(kNoSourceNameText), std::string(kNoSourceText),
                                  std::string(kNoSourceText), std::string(kNoSourceNameText)}));
    EXPECT_TRUE(rows().empty());
}

TEST_P(OrderSourcesTest, AddUpdateAndDelete) {
    core::Session& s = start();
    SourceList list(s);
    list.open();
    ASSERT_TRUE(list.setName("WEB"));
    ASSERT_TRUE(list.add());
    // A successful add empties both boxes, and number 0 means that no source is shown.
    EXPECT_EQ(list.number(), 0);
    EXPECT_EQ(list.name(), "");
    // A name that is too long is cut to 50 characters and still accepted, so setName returns true
    // here.
    ASSERT_TRUE(list.setName(std::string(60, 'X')));
    EXPECT_EQ(list.name(), std::string(50, 'X'));
    ASSERT_TRUE(list.add());
    list.highlight(0);
    // Add takes the name in the box, also one shown from a highlighted source.
    ASSERT_TRUE(list.add());
    list.highlight(1);
    ASSERT_TRUE(list.setName("CALL CENTRE"));
    ASSERT_TRUE(list.update());
    EXPECT_EQ(list.number(), 0);
    list.highlight(0);
    // The answer has to be scripted before del() asks. After No the row stays highlighted, so the
    // second del() needs no new highlight.
    ui().expectYesNo(std::string(kDeleteSourceQuestion), false);
    EXPECT_FALSE(list.del());
    ui().expectYesNo(std::string(kDeleteSourceQuestion), true);
    EXPECT_TRUE(list.del());
    EXPECT_EQ(rows(),
              (std::vector<Row>{{1, "WEB", true}, {2, "CALL CENTRE", false}, {3, "WEB", false}}));
    EXPECT_TRUE(ui().remainingExpectations().empty());
    // The table holds three rows, but the deleted one has left the list.
    EXPECT_EQ(list.lines().size(), 2u);
}

TEST_P(OrderSourcesTest, ADeletedHighestNumberIsNotGivenAgain) {
    core::Session& s = start();
    addSource(1, "WEB");
    addSource(2, "OLD STORE");
    SourceList list(s);
    list.open();
    list.highlight(1);
    ui().expectYesNo(std::string(kDeleteSourceQuestion), true);
    // Number 2 was the highest and is now deleted, yet the next source gets 3. appendSource below
    // continues the same numbering with 4.
    ASSERT_TRUE(list.del());
    ASSERT_TRUE(list.setName("NEW STORE"));
    ASSERT_TRUE(list.add());
    EXPECT_EQ(rows(), (std::vector<Row>{
                          {1, "WEB", false}, {2, "OLD STORE", true}, {3, "NEW STORE", false}}));
    EXPECT_EQ(appendSource(s, "YAHOO"), 4);
}

TEST_P(OrderSourcesTest, AppendSourceFindsAnExistingNameOrAddsIt) {
    core::Session& s = start();
    addSource(5, "REPL CLUB");
    addSource(9, "WEB");
    addSource(6, "REPL CLUB");
    struct Case {
        const char* name;
        int64_t expected;
    };
    // The cases share one table and build on each other. The highest seeded number is 9, so the
    // first YAHOO is added as 10 and the second finds it; "yahoo" is a different name and becomes
    // 11. A result of -1 means that the name was blank or held a tab.
    const Case cases[] = {
        {"REPL CLUB", 5},  // the first of two of that name
        {"REPL CLUB  ", 5}, {"YAHOO", 10}, {"YAHOO", 10},
        {"yahoo", 11},  // names are compared exactly
        {"", -1},           {"  ", -1},    {"BAD\tNAME", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(appendSource(s, c.name), c.expected);
    }
    // Three seeded rows plus YAHOO and "yahoo": the refused names wrote nothing.
    EXPECT_EQ(rows().size(), 5u);
    // Unlike the screen's add, appendSource refuses a name without showing a message.
    EXPECT_TRUE(ui().shown().empty());
}

TEST_P(OrderSourcesTest, ARowLockedElsewhereIsReportedAndKept) {
    core::Session& s = start();
    addSource(1, "WEB");
    testing::SessionRig& other = newSession();
    other.session->dataSet.datadir = s.dataSet.datadir;
    core::OPENTABLE(*other.session, "source", other.session->dataSet.datadir);
    ASSERT_TRUE(other.session->area("source")->go(1));
    // The other session keeps this row lock to the end of the test, so both the update and the
    // delete run into it.
    ASSERT_TRUE(other.session->area("source")->lock());
    SourceList list(s);
    list.open();
    ASSERT_TRUE(list.setName("WEB STORE"));
    EXPECT_FALSE(list.update());
    ui().expectYesNo(std::string(kDeleteSourceQuestion), true);
    EXPECT_FALSE(list.del());
    EXPECT_EQ(ui().messages(MessageKind::Message),
              std::vector<std::string>(2, std::string(kSourceInUseText)));
    EXPECT_EQ(rows(), (std::vector<Row>{{1, "WEB", false}}));
    EXPECT_EQ(list.name(), "WEB STORE") << "the boxes keep what was typed";
}

TEST_P(OrderSourcesTest, TheListOfSourcesIsLeftAsTheOpeningBuiltIt) {
    core::Session& s = start();
    // One entry is put in by hand; it must still be the only one after the table has gained a
    // source.
    s.arrays.srcarr = {{Value("WEB"), Value(1)}};
    SourceList list(s);
    list.open();
    ASSERT_TRUE(list.setName("STORE 20"));
    ASSERT_TRUE(list.add());
    EXPECT_EQ(s.arrays.srcarr.size(), 1u);
}

TEST_P(OrderSourcesTest, TheModuleIsRegistered) {
    core::Session& s = start();
    addSource(1, "WEB");
    registerOrderSources(s.modules);
    // The form must be expected before run() opens it. The callback plays the user, and done()
    // confirms that the form was shown.
    m_rig->screens.expectForm<SourceList>([](SourceList& list) {
        EXPECT_EQ(list.name(), "WEB");
        list.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "source"));
    EXPECT_TRUE(m_rig->screens.done());
}

// Two processes, each with its own store and session on the same data set, add sources at
// the same time through the screen's Add.
TEST_P(OrderSourcesTest, TwoProcessesAddingAtOnceGetDistinctNumbers) {
    constexpr int kEach = 100;
    start();
    // The parent lets go of its sessions before the store they work on, and of both before the
    // children start. m_rig pointed into those sessions, so it is cleared too.
    m_sessions.clear();
    m_rig = nullptr;
    m_store.reset();
    // Built from m_config because folder() asks the store, which has just been released.
    const std::string datadir = m_config.home.string() + "/data/maindata";
    testing::runInChildProcesses(2, [&](int c) {
        platform::ScriptedUi ui;
        platform::FixedClock clock{platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9)};
        platform::Context context(std::make_unique<platform::Store>(m_registry, m_config), ui,
                                  clock);
        core::Session s(context);
        s.dataSet.datadir = datadir;
        SourceList list(s);
        list.open();
        for (int i = 0; i < kEach; ++i) {
            // The child's number is part of the name, so the two processes never add the same one.
            if (!list.setName("P" + std::to_string(c) + "-" + std::to_string(i)) || !list.add()) {
                return 3;
            }
        }
        // The result tells the failures apart: 3 is a refused name or add, 4 means that a message
        // was shown although all adds succeeded.
        return ui.shown().empty() ? 0 : 4;
    });
    // The registry is declared already: the store is made again on it as it stands.
    m_store = std::make_unique<platform::Store>(m_registry, m_config);
    // The set drops duplicates. With 200 rows, 200 distinct numbers, a lowest of 1 and a highest
    // of 200, each number from 1 to 200 was given exactly once.
    std::set<int64_t> numbers;
    const std::vector<Row> all = rows();
    for (const Row& r : all) {
        numbers.insert(r.number);
    }
    EXPECT_EQ(all.size(), 2u * kEach);
    EXPECT_EQ(numbers.size(), 2u * kEach);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 2 * kEach);
}

QUORVANE_INSTANTIATE_ENGINES(OrderSourcesTest);

}  // namespace
}  // namespace quorvane::config
