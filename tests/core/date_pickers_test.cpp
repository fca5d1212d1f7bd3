/*
 * Checks the date range rules and the dialogs that let a user pick a date or a range. The first
 * tests call the range functions directly with a given today. The rest open dialogs on a session
 * whose clock stands still and whose forms are answered by queued scripts: a test queues a script,
 * calls the dialog function, and the script runs when the form is shown. Results come back through
 * the session's memory variables and its cancelpressed flag, so the tests set these first and read
 * them afterwards.
 */
#include "core/date_pickers.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/context.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/ui/screens.h"
#include "platform/ui/scripted_ui.h"
#include "support/store_fixture.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using core::DatePreset;
using core::DateRange;
using core::DateRangeForm;
using core::DateRangeSelectionForm;
using core::DaterngeForm;
using core::DateseltForm;
using platform::Date;

// --- preset ranges ------------------------------------------------------------------------

struct PresetCase {
    const char* name;
    DatePreset preset;
    // Passed in rather than read from a clock, so month ends and leap years can be tested on any
    // day.
    Date today;
    // An empty date means that the range has no lower bound.
    Date begin;
    Date end;
};

class PresetRangeTest : public ::testing::TestWithParam<PresetCase> {};

TEST_P(PresetRangeTest, GivesTheRangeOfItsRule) {
    const PresetCase& c = GetParam();
    // A range that no rule would compute from the dates in the table. Custom must return it
    // unchanged, and any other preset that returned it would fail.
    const DateRange current{Date(2001, 2, 3), Date(2001, 4, 5)};
    EXPECT_EQ(core::presetRange(c.preset, c.today, current), (DateRange{c.begin, c.end}));
}

// Going back by months keeps the day and cuts it to the length of the target month. Three months
// back from May 31, 2024 is February 31, cut to February 29; in 2023 it is February 28. Six months
// back from March 31, 2024 crosses the year and gives September 30, 2023. Last Quarter takes the
// whole quarter before the current one, so on February 10, 2024 it runs from October 1 to December
// 31, 2023.
INSTANTIATE_TEST_SUITE_P(
    Presets, PresetRangeTest,
    ::testing::Values(PresetCase{"AllHasNoLowerBound", DatePreset::All, Date(2024, 3, 5), Date(),
                                 Date(2024, 3, 5)},
                      PresetCase{"Today", DatePreset::Today, Date(2024, 3, 5), Date(2024, 3, 5),
                                 Date(2024, 3, 5)},
                      PresetCase{"YesterdayOnNewYearsDay", DatePreset::Yesterday, Date(2024, 1, 1),
                                 Date(2023, 12, 31), Date(2023, 12, 31)},
                      PresetCase{"YesterdayOnMarchFirstOfALeapYear", DatePreset::Yesterday,
                                 Date(2024, 3, 1), Date(2024, 2, 29), Date(2024, 2, 29)},
                      PresetCase{"YesterdayOnAMondayIsSunday", DatePreset::Yesterday,
                                 Date(2024, 3, 4), Date(2024, 3, 3), Date(2024, 3, 3)},
                      PresetCase{"MonthToDate", DatePreset::MonthToDate, Date(2024, 3, 5),
                                 Date(2024, 3, 1), Date(2024, 3, 5)},
                      PresetCase{"MonthToDateOnTheFirst", DatePreset::MonthToDate, Date(2024, 3, 1),
                                 Date(2024, 3, 1), Date(2024, 3, 1)},
                      PresetCase{"LastMonthInJanuary", DatePreset::LastMonth, Date(2024, 1, 15),
                                 Date(2023, 12, 1), Date(2023, 12, 31)},
                      PresetCase{"LastMonthIsALeapFebruary", DatePreset::LastMonth,
                                 Date(2024, 3, 31), Date(2024, 2, 1), Date(2024, 2, 29)},
                      PresetCase{"LastMonthIsAPlainFebruary", DatePreset::LastMonth,
                                 Date(2023, 3, 1), Date(2023, 2, 1), Date(2023, 2, 28)},
                      PresetCase{"Last3MonthsOnMay31OfALeapYear", DatePreset::Last3Months,
                                 Date(2024, 5, 31), Date(2024, 2, 29), Date(2024, 5, 31)},
                      PresetCase{"Last3MonthsOnMay31", DatePreset::Last3Months, Date(2023, 5, 31),
                                 Date(2023, 2, 28), Date(2023, 5, 31)},
                      PresetCase{"Last3MonthsAcrossTheYearEnd", DatePreset::Last3Months,
                                 Date(2024, 2, 15), Date(2023, 11, 15), Date(2024, 2, 15)},
                      PresetCase{"Last6MonthsOnAugust31", DatePreset::Last6Months,
                                 Date(2024, 8, 31), Date(2024, 2, 29), Date(2024, 8, 31)},
                      PresetCase{"Last6MonthsOnMarch31", DatePreset::Last6Months, Date(2024, 3, 31),
                                 Date(2023, 9, 30), Date(2024, 3, 31)},
                      PresetCase{"ThisQuarter", DatePreset::ThisQuarter, Date(2024, 5, 31),
                                 Date(2024, 4, 1), Date(2024, 5, 31)},
                      PresetCase{"ThisQuarterOnItsLastDay", DatePreset::ThisQuarter,
                                 Date(2024, 12, 31), Date(2024, 10, 1), Date(2024, 12, 31)},
                      PresetCase{"LastQuarterInFebruary", DatePreset::LastQuarter,
                                 Date(2024, 2, 10), Date(2023, 10, 1), Date(2023, 12, 31)},
                      PresetCase{"LastQuarterInMay", DatePreset::LastQuarter, Date(2024, 5, 15),
                                 Date(2024, 1, 1), Date(2024, 3, 31)},
                      PresetCase{"LastQuarterOnTheFirstDayOfAQuarter", DatePreset::LastQuarter,
                                 Date(2024, 7, 1), Date(2024, 4, 1), Date(2024, 6, 30)},
                      PresetCase{"YearToDateOnNewYearsEve", DatePreset::YearToDate,
                                 Date(2024, 12, 31), Date(2024, 1, 1), Date(2024, 12, 31)},
                      PresetCase{"LastYearOnNewYearsDay", DatePreset::LastYear, Date(2025, 1, 1),
                                 Date(2024, 1, 1), Date(2024, 12, 31)},
                      PresetCase{"CustomKeepsTheRange", DatePreset::Custom, Date(2024, 3, 5),
                                 Date(2001, 2, 3), Date(2001, 4, 5)}),
    [](const ::testing::TestParamInfo<PresetCase>& info) { return std::string(info.param.name); });

TEST(PresetCaptionTest, AreTheTwelveButtonsInOrder) {
    std::vector<std::string> captions;
    for (DatePreset preset : core::kDatePresets) {
        captions.emplace_back(core::presetCaption(preset));
        // Each caption must lead back to its own preset, which also proves that no two presets
        // share a caption.
        EXPECT_EQ(core::presetFromCaption(core::presetCaption(preset)), preset);
    }
    // Pins the order of kDatePresets as well as the wording, because the captions were gathered in
    // that order.
    EXPECT_EQ(captions,
              (std::vector<std::string>{"All", "Today", "Yesterday", "Month To Date", "Last Month",
                                        "Last 3 months", "Last 6 months", "This Quarter",
                                        "Last Quarter", "Year To Date", "Last Year", "Custom"}));
    // Captions match exactly. The button says "months" in lower case, and a trailing blank is not
    // trimmed either.
    EXPECT_EQ(core::presetFromCaption("Last 3 Months"), std::nullopt);
    EXPECT_EQ(core::presetFromCaption("All "), std::nullopt);
}

// --- the report screens' ranges ---------------------------------------------------------------

struct ReportRangeCase {
    const char* name;
    core::ReportRange range;
    Date today;
    // The begin date that All takes over. Months18Plus does not use it: its cases pass an empty
    // date here and still expect a begin of January 1, 1980.
    Date allBegin;
    Date begin;
    Date end;
};

class ReportRangeTest : public ::testing::TestWithParam<ReportRangeCase> {};

TEST_P(ReportRangeTest, GivesTheRangeOfItsRule) {
    const ReportRangeCase& c = GetParam();
    // Again a range unrelated to the rules, which only Custom may hand back.
    const DateRange current{Date(2001, 2, 3), Date(2001, 4, 5)};
    EXPECT_EQ(core::reportRange(c.range, c.today, current, c.allBegin),
              (DateRange{c.begin, c.end}));
}

using core::ReportRange;
// Used as the begin passed in for All and as the fixed begin expected from Months18Plus.
const Date k1980(1980, 1, 1);

// The ranges of past months begin a number of months back and end the day before a nearer point.
// For 4 to 6 months on March 5, 2024, six months back is September 5, 2023, and three months back
// is December 5, less one day December 4. The month step comes first and the day is taken off
// after it: for 18 plus on July 31, 2024, seventeen months back is February 28, 2023, and the day
// before is February 27.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ReportRangeTest,
    ::testing::Values(
        ReportRangeCase{"AllFromAnEmptyBegin", ReportRange::All, Date(2024, 3, 5), Date(), Date(),
                        Date(2024, 3, 5)},
        ReportRangeCase{"AllFrom1980", ReportRange::All, Date(2024, 3, 5), k1980, k1980,
                        Date(2024, 3, 5)},
        ReportRangeCase{"Today", ReportRange::Today, Date(2024, 3, 5), k1980, Date(2024, 3, 5),
                        Date(2024, 3, 5)},
        ReportRangeCase{"YesterdayOnMarchFirstOfALeapYear", ReportRange::Yesterday,
                        Date(2024, 3, 1), k1980, Date(2024, 2, 29), Date(2024, 2, 29)},
        ReportRangeCase{"MonthToDate", ReportRange::MonthToDate, Date(2024, 3, 5), k1980,
                        Date(2024, 3, 1), Date(2024, 3, 5)},
        ReportRangeCase{"LastMonthInJanuary", ReportRange::LastMonth, Date(2024, 1, 15), k1980,
                        Date(2023, 12, 1), Date(2023, 12, 31)},
        ReportRangeCase{"Last3MonthsOnMay31", ReportRange::Last3Months, Date(2023, 5, 31), k1980,
                        Date(2023, 2, 28), Date(2023, 5, 31)},
        ReportRangeCase{"Last6MonthsOnAugust31", ReportRange::Last6Months, Date(2024, 8, 31), k1980,
                        Date(2024, 2, 29), Date(2024, 8, 31)},
        ReportRangeCase{"Months4To6", ReportRange::Months4To6, Date(2024, 3, 5), k1980,
                        Date(2023, 9, 5), Date(2023, 12, 4)},
        // Three months back from May 31 is February 29; the day before, February 28.
        ReportRangeCase{"Months4To6OnMay31", ReportRange::Months4To6, Date(2024, 5, 31), k1980,
                        Date(2023, 11, 30), Date(2024, 2, 28)},
        ReportRangeCase{"Months7To9", ReportRange::Months7To9, Date(2024, 3, 5), k1980,
                        Date(2023, 6, 5), Date(2023, 9, 4)},
        ReportRangeCase{"Months7To12", ReportRange::Months7To12, Date(2024, 3, 5), k1980,
                        Date(2023, 3, 5), Date(2023, 9, 4)},
        ReportRangeCase{"Months13To18", ReportRange::Months13To18, Date(2024, 3, 5), k1980,
                        Date(2022, 9, 5), Date(2023, 3, 4)},
        ReportRangeCase{"Months13To18OnAugust31", ReportRange::Months13To18, Date(2024, 8, 31),
                        k1980, Date(2023, 2, 28), Date(2023, 8, 30)},
        ReportRangeCase{"Months18PlusEndsSeventeenMonthsBack", ReportRange::Months18Plus,
                        Date(2024, 3, 5), Date(), k1980, Date(2022, 10, 4)},
        ReportRangeCase{"Months18PlusOnJuly31", ReportRange::Months18Plus, Date(2024, 7, 31),
                        Date(), k1980, Date(2023, 2, 27)},
        ReportRangeCase{"YearToDate", ReportRange::YearToDate, Date(2024, 12, 31), k1980,
                        Date(2024, 1, 1), Date(2024, 12, 31)},
        ReportRangeCase{"LastYear", ReportRange::LastYear, Date(2025, 1, 1), k1980,
                        Date(2024, 1, 1), Date(2024, 12, 31)},
        ReportRangeCase{"CustomKeepsTheRange", ReportRange::Custom, Date(2024, 3, 5), k1980,
                        Date(2001, 2, 3), Date(2001, 4, 5)}),
    [](const ::testing::TestParamInfo<ReportRangeCase>& info) {
        // GoogleTest builds the test name from this text and accepts letters, digits and
        // underscores, so the case names have no blanks and must differ within the suite.
        return std::string(info.param.name);
    });

TEST(ReportRangeCaptionTest, AreTheFifteenNamesInOrder) {
    std::vector<std::string> captions;
    for (ReportRange range : core::kReportRanges) {
        captions.emplace_back(core::reportRangeCaption(range));
        // The way back from the caption must give the same range, so the fifteen captions are all
        // different.
        EXPECT_EQ(core::reportRangeFromCaption(core::reportRangeCaption(range)), range);
    }
    EXPECT_EQ(captions,
              (std::vector<std::string>{"All", "Today", "Yesterday", "Month To Date", "Last Month",
                                        "Last 3 months", "Last 6 months", "4 to 6 months",
                                        "7 to 9 months", "7 to 12 months", "13 to 18 months",
                                        "18 plus months", "Year To Date", "Last Year", "Custom"}));
    // Upper and lower case count here too; the real caption is "18 plus months".
    EXPECT_EQ(core::reportRangeFromCaption("18 Plus Months"), std::nullopt);
}

// --- a session with scripted forms --------------------------------------------------------

/// A session over an empty SQLite store (nothing here touches a table), its forms answered
/// by the script, the clock standing at 03/05/2024 14:07:09 (a Tuesday).
class DatePickersTest : public ::testing::Test {
protected:
    // The context receives the scripted UI, the fixed clock and, through setScreens, the scripted
    // forms. All of this must be in place before a test opens a dialog on the session.
    DatePickersTest() {
        m_context = std::make_unique<platform::Context>(
            std::make_unique<platform::Store>(m_registry,
                                              testStoreConfig(Engine::Sqlite, m_dir.path())),
            m_ui, m_clock);
        m_context->setScreens(&m_screens);
        m_session = std::make_unique<core::Session>(*m_context);
    }

    void TearDown() override {
        // A script that is still queued means that a dialog never opened. Checking it here lets
        // the tests put expectations inside their scripts without proving separately that the
        // scripts ran.
        EXPECT_TRUE(m_screens.done()) << "forms not shown: " << m_screens.pending().size();
    }

    core::Session& session() { return *m_session; }

    Date memvarDate(const char* name) {
        const platform::Value* value = m_session->memvar(name);
        // An unset variable is reported here and not dereferenced. The empty date returned
        // afterwards cannot pass for a real one, because the failure is already recorded.
        // ADD_FAILURE is used since the fatal ASSERT macros need a function that returns void.
        if (value == nullptr) {
            ADD_FAILURE() << name << " was never set";
            return Date();
        }
        return value->date();
    }
    std::string memvarText(const char* name) {
        const platform::Value* value = m_session->memvar(name);
        // Unset gives a marker text, so it cannot be confused with a variable that holds an empty
        // text.
        return value == nullptr ? std::string("(unset)") : value->text();
    }

    // Puts the session in the state a caller leaves before opening a range dialog. The default
    // text makes it visible whether the dialog rewrote daterange.
    void setRange(Date begin, Date end, std::string range = "Year To Date") {
        m_session->setMemvar("begdate", begin);
        m_session->setMemvar("enddate", end);
        m_session->setMemvar("daterange", std::move(range));
        // Cleared so that a true value after the dialog can only have been set since.
        m_session->mainLoop.cancelpressed = false;
    }

    // Members are destroyed in reverse order of declaration: first the session, then the context
    // it was built on, then the clock, forms, UI, registry and folder. Keep new members that the
    // context uses above m_context.
    TempDir m_dir;
    platform::SchemaRegistry m_registry;
    platform::ScriptedUi m_ui;
    platform::ScriptedScreens m_screens;
    // This is the today of every picker and preset opened on the session.
    platform::FixedClock m_clock{platform::DateTime(Date(2024, 3, 5), 14, 7, 9)};
    std::unique_ptr<platform::Context> m_context;
    std::unique_ptr<core::Session> m_session;
};

// --- the date picker's model --------------------------------------------------------------

TEST_F(DatePickersTest, PickerOnAnEmptyDateStartsAtToday) {
    // The model is tested directly, without showing a form, so no script is queued.
    DateseltForm picker(session(), Date());
    EXPECT_EQ(picker.workingDate(), Date(2024, 3, 5));
    EXPECT_EQ(picker.month(), 3);
    EXPECT_EQ(picker.day(), 5);
    EXPECT_EQ(picker.year(), 2024);
    EXPECT_EQ(picker.dateInWords(), "March 5, 2024");
    EXPECT_EQ(picker.weekdayName(), "Tuesday");
}

TEST_F(DatePickersTest, PlusOnTheLastDayOfAMonthMovesTheMonthSpinner) {
    DateseltForm picker(session(), Date(2024, 2, 29));
    picker.plusKey();
    EXPECT_EQ(picker.workingDate(), Date(2024, 3, 1));
    EXPECT_EQ(picker.month(), 3);
    EXPECT_EQ(picker.day(), 1);
    EXPECT_EQ(picker.dateInWords(), "March 1, 2024");
    EXPECT_EQ(picker.weekdayName(), "Friday");
}

TEST_F(DatePickersTest, MinusOnNewYearsDayMovesAllThreeSpinners) {
    DateseltForm picker(session(), Date(2024, 1, 1));
    picker.minusKey();
    EXPECT_EQ(picker.workingDate(), Date(2023, 12, 31));
    EXPECT_EQ(picker.month(), 12);
    EXPECT_EQ(picker.day(), 31);
    EXPECT_EQ(picker.year(), 2023);
    EXPECT_EQ(picker.weekdayName(), "Sunday");
}

// April 31 does not exist, so the working date becomes empty, together with the words and the
// weekday. The spinners still stand at 4 and 31, which is why setting the day to 30 is enough to
// get April 30.
TEST_F(DatePickersTest, NoCalendarDateEmptiesTheWorkingDateUntilOneIsChosen) {
    DateseltForm picker(session(), Date(2024, 3, 31));
    picker.setMonth(4);
    EXPECT_EQ(picker.workingDate(), Date());
    EXPECT_EQ(picker.dateInWords(), "");
    EXPECT_EQ(picker.weekdayName(), "");
    // Plus has no date to count from. The picker stays empty and does not start again from today.
    picker.plusKey();
    EXPECT_EQ(picker.workingDate(), Date());
    picker.setDay(30);
    EXPECT_EQ(picker.workingDate(), Date(2024, 4, 30));
    EXPECT_EQ(picker.dateInWords(), "April 30, 2024");
}

TEST_F(DatePickersTest, February29IsADateOnlyInALeapYear) {
    DateseltForm picker(session(), Date(2024, 2, 29));
    picker.setYear(2023);
    EXPECT_EQ(picker.workingDate(), Date());
    // Year alone brings the date back, because month and day stayed at February 29 while 2023 had
    // no such day.
    picker.setYear(2028);
    EXPECT_EQ(picker.workingDate(), Date(2028, 2, 29));
}

// A value outside a spinner's range goes to the nearest limit: month 13 becomes 12, day 0 becomes
// 1 and year 3000 becomes 2999. The working date is then built from the limited values.
TEST_F(DatePickersTest, SpinnersKeepToTheirRanges) {
    DateseltForm picker(session(), Date(2024, 3, 5));
    picker.setMonth(13);
    picker.setDay(0);
    picker.setYear(3000);
    EXPECT_EQ(picker.month(), 12);
    EXPECT_EQ(picker.day(), 1);
    EXPECT_EQ(picker.year(), 2999);
    EXPECT_EQ(picker.workingDate(), Date(2999, 12, 1));
}

TEST_F(DatePickersTest, TypingADateSetsTheSpinners) {
    DateseltForm picker(session(), Date(2024, 3, 5));
    // Text is read as month, day and year.
    EXPECT_TRUE(picker.typeDate("12/25/2023"));
    EXPECT_EQ(picker.workingDate(), Date(2023, 12, 25));
    EXPECT_EQ(picker.month(), 12);
    EXPECT_EQ(picker.day(), 25);
    EXPECT_EQ(picker.year(), 2023);
    EXPECT_EQ(picker.dateInWords(), "December 25, 2023");
    EXPECT_EQ(picker.weekdayName(), "Monday");
    // A refused text leaves the last good date and the spinners as they were.
    EXPECT_FALSE(picker.typeDate("02/30/2023"));
    EXPECT_EQ(picker.workingDate(), Date(2023, 12, 25));
}

// --- dateselt -----------------------------------------------------------------------------

TEST_F(DatePickersTest, OkWritesTheChosenDateIntoTheVariable) {
    // Queued before the call, since dateselt shows the form and returns after it closes. Two steps
    // from February 28, 2024 pass through the leap day to March 1.
    m_screens.expectForm<DateseltForm>([](DateseltForm& picker) {
        picker.plusKey();
        picker.plusKey();
        picker.ok();
    });
    Date variable(2024, 2, 28);
    core::dateselt(session(), variable);
    // The result goes to two places: the caller's variable and the memory variable selectdate.
    EXPECT_EQ(variable, Date(2024, 3, 1));
    EXPECT_EQ(memvarDate("selectdate"), Date(2024, 3, 1));
}

TEST_F(DatePickersTest, CancelLeavesTheVariableAndPutsItsValueInSelectdate) {
    // An old value that must be gone afterwards: cancelling writes the caller's unchanged date to
    // selectdate and does not leave the variable alone.
    session().setMemvar("selectdate", Date(1999, 1, 1));
    m_screens.expectForm<DateseltForm>([](DateseltForm& picker) {
        picker.plusKey();
        picker.cancel();
    });
    Date variable(2024, 2, 28);
    core::dateselt(session(), variable);
    EXPECT_EQ(variable, Date(2024, 2, 28));
    EXPECT_EQ(memvarDate("selectdate"), Date(2024, 2, 28));
}

// The picker opens on today for display, but cancelling gives back the empty date that was passed,
// not the one shown.
TEST_F(DatePickersTest, CancelOnAnEmptyDateLeavesSelectdateEmpty) {
    Date opened;
    m_screens.expectForm<DateseltForm>([&](DateseltForm& picker) {
        opened = picker.workingDate();
        picker.cancel();
    });
    core::dateselt(session(), Date());
    EXPECT_EQ(opened, Date(2024, 3, 5));
    EXPECT_EQ(memvarDate("selectdate"), Date());
}

TEST_F(DatePickersTest, AValueIsNotWrittenBackButLeftInSelectdate) {
    m_screens.expectForm<DateseltForm>([](DateseltForm& picker) {
        picker.setDay(20);
        picker.ok();
    });
    // Being const, this date cannot be written back, so the caller has to fetch the choice from
    // selectdate.
    const Date property(2024, 6, 1);
    core::dateselt(session(), property);
    EXPECT_EQ(property, Date(2024, 6, 1));
    EXPECT_EQ(memvarDate("selectdate"), Date(2024, 6, 20));
}

TEST_F(DatePickersTest, APickerClosedOtherwiseAnswersAsCancel) {
    // The script ends without ok or cancel, as when the window is closed. The day added by plusKey
    // is dropped.
    m_screens.expectForm<DateseltForm>([](DateseltForm& picker) { picker.plusKey(); });
    Date variable(2024, 2, 28);
    core::dateselt(session(), variable);
    EXPECT_EQ(variable, Date(2024, 2, 28));
    EXPECT_EQ(memvarDate("selectdate"), Date(2024, 2, 28));
}

// --- daternge -----------------------------------------------------------------------------

struct DialogPresetCase {
    const char* name;
    DatePreset preset;
    Date begin;
    Date end;
};

// DatePickersTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DaterngePresetTest : public DatePickersTest,
                           public ::testing::WithParamInterface<DialogPresetCase> {};

TEST_P(DaterngePresetTest, SetsTheRangeAndClosesAsSave) {
    const DialogPresetCase& c = GetParam();
    setRange(Date(2001, 2, 3), Date(2001, 4, 5));
    // The script takes the common base form, so the same calls can drive both range dialogs.
    m_screens.expectForm<DaterngeForm>([&](DateRangeForm& dialog) {
        dialog.choosePreset(c.preset);
        // A preset needs no separate save: choosing it sets the dates and closes the dialog.
        EXPECT_TRUE(dialog.closed());
    });
    core::daternge(session());
    EXPECT_EQ(memvarDate("begdate"), c.begin);
    EXPECT_EQ(memvarDate("enddate"), c.end);
    // A preset changes the two dates but not the daterange text, which keeps the value set before
    // the call.
    EXPECT_EQ(memvarText("daterange"), "Year To Date");
    EXPECT_FALSE(session().mainLoop.cancelpressed);
    EXPECT_TRUE(m_ui.shown().empty());
}

// On March 5, 2024, Last 6 months begins on September 5, 2023, and Last Quarter is the fourth
// quarter of 2023. Custom closes with the dates the dialog was opened on.
INSTANTIATE_TEST_SUITE_P(
    Presets, DaterngePresetTest,
    ::testing::Values(
        DialogPresetCase{"All", DatePreset::All, Date(), Date(2024, 3, 5)},
        DialogPresetCase{"Yesterday", DatePreset::Yesterday, Date(2024, 3, 4), Date(2024, 3, 4)},
        DialogPresetCase{"LastMonth", DatePreset::LastMonth, Date(2024, 2, 1), Date(2024, 2, 29)},
        DialogPresetCase{"Last6Months", DatePreset::Last6Months, Date(2023, 9, 5),
                         Date(2024, 3, 5)},
        DialogPresetCase{"LastQuarter", DatePreset::LastQuarter, Date(2023, 10, 1),
                         Date(2023, 12, 31)},
        DialogPresetCase{"LastYear", DatePreset::LastYear, Date(2023, 1, 1), Date(2023, 12, 31)},
        DialogPresetCase{"Custom", DatePreset::Custom, Date(2001, 2, 3), Date(2001, 4, 5)}),
    [](const ::testing::TestParamInfo<DialogPresetCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(DatePickersTest, DaterngeOpensWithAllSelected) {
    setRange(Date(), Date());
    std::optional<DatePreset> selected;
    m_screens.expectForm<DaterngeForm>([&](DateRangeForm& dialog) {
        selected = dialog.selectedPreset();
        dialog.save();
    });
    core::daternge(session());
    EXPECT_EQ(selected, DatePreset::All);
    // All is marked when the dialog opens but is not applied. Saving keeps the empty end date,
    // whereas choosing All would have set it to today.
    EXPECT_EQ(memvarDate("begdate"), Date());
    EXPECT_EQ(memvarDate("enddate"), Date());
}

// Changing a date by hand sets the daterange text to Custom and leaves the dialog open. Choosing
// Custom then closes it and keeps the dates just entered.
TEST_F(DatePickersTest, TypedDatesMakeTheRangeCustomAndCustomClosesWithThem) {
    setRange(Date(2024, 1, 1), Date(2024, 3, 5));
    bool openAfterTyping = false;
    m_screens.expectForm<DaterngeForm>([&](DateRangeForm& dialog) {
        EXPECT_TRUE(dialog.typeBegdate("02/10/2024"));
        dialog.setEnddate(Date(2024, 2, 20));
        // Noted inside the script, because the form is not available to the test once daternge has
        // returned.
        openAfterTyping = !dialog.closed();
        dialog.choosePreset(DatePreset::Custom);
    });
    core::daternge(session());
    EXPECT_TRUE(openAfterTyping);
    EXPECT_EQ(memvarDate("begdate"), Date(2024, 2, 10));
    EXPECT_EQ(memvarDate("enddate"), Date(2024, 2, 20));
    EXPECT_EQ(memvarText("daterange"), "Custom");
    EXPECT_FALSE(session().mainLoop.cancelpressed);
}

TEST_F(DatePickersTest, TextThatIsNoDateChangesNothing) {
    setRange(Date(2024, 1, 1), Date(2024, 3, 5));
    m_screens.expectForm<DaterngeForm>([&](DateRangeForm& dialog) {
        // Month 13 and February 30 are both refused. A refused text must not turn the range into a
        // custom one, so the daterange text is checked as well.
        EXPECT_FALSE(dialog.typeBegdate("13/01/2024"));
        EXPECT_FALSE(dialog.typeEnddate("02/30/2024"));
        dialog.save();
    });
    core::daternge(session());
    EXPECT_EQ(memvarDate("begdate"), Date(2024, 1, 1));
    EXPECT_EQ(memvarDate("enddate"), Date(2024, 3, 5));
    EXPECT_EQ(memvarText("daterange"), "Year To Date");
}

// A date entered in the dialog goes to the memory variable and is not rolled back by cancel.
// Callers have to look at cancelpressed and cannot tell from the dates that the user gave up.
TEST_F(DatePickersTest, CancelAfterTypingKeepsTheTypedDateAndRaisesCancelpressed) {
    setRange(Date(2024, 1, 1), Date(2024, 3, 5));
    m_screens.expectForm<DaterngeForm>([](DateRangeForm& dialog) {
        dialog.setBegdate(Date(2024, 2, 1));
        dialog.cancel();
    });
    core::daternge(session());
    EXPECT_EQ(memvarDate("begdate"), Date(2024, 2, 1));
    EXPECT_EQ(memvarDate("enddate"), Date(2024, 3, 5));
    EXPECT_TRUE(session().mainLoop.cancelpressed);
}

TEST_F(DatePickersTest, TheCloseBoxLeavesAsCancel) {
    setRange(Date(2024, 1, 1), Date(2024, 3, 5));
    // The script does nothing, so the form closes without save or cancel and must count as
    // cancelled.
    m_screens.expectForm<DaterngeForm>([](DateRangeForm&) {});
    core::daternge(session());
    EXPECT_TRUE(session().mainLoop.cancelpressed);
    EXPECT_EQ(memvarDate("begdate"), Date(2024, 1, 1));
}

// Two forms are nested here: startDate shows the picker while the script of the range dialog is
// still running. The scripts are queued in the order the forms open, the outer one first.
TEST_F(DatePickersTest, StartDateOpensThePickerOnTheBeginDate) {
    setRange(Date(2024, 1, 31), Date(2024, 3, 5));
    Date pickerOpenedOn;
    bool openAfterPicking = false;
    m_screens.expectForm<DaterngeForm>([&](DateRangeForm& dialog) {
        dialog.startDate();
        openAfterPicking = !dialog.closed();
        dialog.save();
    });
    m_screens.expectForm<DateseltForm>([&](DateseltForm& picker) {
        pickerOpenedOn = picker.workingDate();
        // One day after January 31 is February 1, so the picked date also changes the month.
        picker.plusKey();
        picker.ok();
    });
    core::daternge(session());
    EXPECT_EQ(pickerOpenedOn, Date(2024, 1, 31));
    // Accepting the picker closes the picker alone; the range dialog waits for its own save.
    EXPECT_TRUE(openAfterPicking);
    EXPECT_EQ(memvarDate("begdate"), Date(2024, 2, 1));
    EXPECT_EQ(memvarDate("enddate"), Date(2024, 3, 5));
    EXPECT_EQ(memvarText("daterange"), "Custom");
    EXPECT_EQ(m_screens.shown, (std::vector<std::string>{"daternge", "dateselt"}));
}

// Day 9 is thrown away with the cancelled picker and the end date stays. The daterange text still
// becomes Custom, because opening the picker from the dialog is enough for that.
TEST_F(DatePickersTest, EndDatePickerCancelledKeepsTheEndDate) {
    setRange(Date(2024, 1, 1), Date(2024, 3, 5));
    m_screens.expectForm<DaterngeForm>([](DateRangeForm& dialog) {
        dialog.endDate();
        dialog.save();
    });
    m_screens.expectForm<DateseltForm>([](DateseltForm& picker) {
        picker.setDay(9);
        picker.cancel();
    });
    core::daternge(session());
    EXPECT_EQ(memvarDate("enddate"), Date(2024, 3, 5));
    EXPECT_EQ(memvarText("daterange"), "Custom");
    // Cancelling the inner picker does not raise cancelpressed, which follows how the range dialog
    // itself was left.
    EXPECT_FALSE(session().mainLoop.cancelpressed);
}

// --- date_range_selection -----------------------------------------------------------------

struct SelectionCase {
    const char* name;
    const char* rangeText;
    Date begdate;
    Date enddate;
    // Holds nothing when no button should be marked.
    std::optional<DatePreset> selected;
};

class DateRangeSelectionTest : public DatePickersTest,
                               public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(DateRangeSelectionTest, ShowsTheNamedPresetSelected) {
    const SelectionCase& c = GetParam();
    setRange(c.begdate, c.enddate);
    // Starts at a preset that no case expects, so a selection that was never read would fail the
    // comparison.
    std::optional<DatePreset> selected = DatePreset::Today;
    m_screens.expectForm<DateRangeSelectionForm>([&](DateRangeForm& dialog) {
        selected = dialog.selectedPreset();
        dialog.save();
    });
    // The 1990 dates differ from the memory variables in every case, so they would show up below
    // if the dialog used them.
    core::date_range_selection(session(), c.rangeText, Date(1990, 1, 1), Date(1990, 12, 31));
    EXPECT_EQ(selected, c.selected);
    // The dialog works on the memory variables, not on the dates passed.
    EXPECT_EQ(memvarDate("begdate"), c.begdate);
    EXPECT_EQ(memvarDate("enddate"), c.enddate);
}

// A text selects a preset when it equals the caption exactly: "Last Month" does, while "last
// month" and "Fiscal Year" mark nothing. With an empty text the dates decide: two empty dates mark
// All, and a filled pair marks Custom. The last case keeps Custom although its dates are those of
// last month.
INSTANTIATE_TEST_SUITE_P(
    Ranges, DateRangeSelectionTest,
    ::testing::Values(SelectionCase{"LastMonth", "Last Month", Date(2024, 2, 1), Date(2024, 2, 29),
                                    DatePreset::LastMonth},
                      SelectionCase{"Last3Months", "Last 3 months", Date(2023, 12, 5),
                                    Date(2024, 3, 5), DatePreset::Last3Months},
                      SelectionCase{"CaptionOfAnotherCase", "last month", Date(2024, 2, 1),
                                    Date(2024, 2, 29), std::nullopt},
                      SelectionCase{"UnknownRange", "Fiscal Year", Date(2024, 2, 1),
                                    Date(2024, 2, 29), std::nullopt},
                      SelectionCase{"NoTextAndNoDates", "", Date(), Date(), DatePreset::All},
                      SelectionCase{"NoTextAndAPair", "", Date(2024, 2, 1), Date(2024, 2, 29),
                                    DatePreset::Custom}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) {
        return std::string(info.param.name);
    });

// Runs two dialogs on one session. The first takes Month To Date, which gives March 1 to March 5
// under the fixed clock, and the second starts from what the first left behind.
TEST_F(DatePickersTest, DateRangeSelectionPresetAndCancel) {
    setRange(Date(2024, 1, 1), Date(2024, 3, 5), "Year To Date");
    m_screens.expectForm<DateRangeSelectionForm>(
        [](DateRangeForm& dialog) { dialog.choosePreset(DatePreset::MonthToDate); });
    core::date_range_selection(session(), "Year To Date", Date(), Date());
    EXPECT_EQ(memvarDate("begdate"), Date(2024, 3, 1));
    EXPECT_EQ(memvarDate("enddate"), Date(2024, 3, 5));
    EXPECT_FALSE(session().mainLoop.cancelpressed);

    // The flag was still false after the first dialog, so the true value below comes from this
    // cancel. The begin date stays at March 1 from the first choice.
    m_screens.expectForm<DateRangeSelectionForm>([](DateRangeForm& dialog) { dialog.cancel(); });
    core::date_range_selection(session(), "Month To Date", Date(), Date());
    EXPECT_TRUE(session().mainLoop.cancelpressed);
    EXPECT_EQ(memvarDate("begdate"), Date(2024, 3, 1));
}

}  // namespace
}  // namespace quorvane::testing
