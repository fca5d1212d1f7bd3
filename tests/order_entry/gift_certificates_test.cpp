/*
 * Checks how gift certificate numbers are drawn from a counter, edited in a dialog and stored on
 * an order line. The fixture's helpers set up and read three places: the counter row in recnos,
 * the gclost rows for numbers given up, and the row on which the lines table stands. The counter
 * and the line have to be in place before a dialog opens, because opening can draw a number and
 * saving writes to that line. Later tests call the drawing function, the check for numbers in use
 * and the screen route directly.
 */
#include "order_entry/gift_certificates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/next_numbers.h"
#include "core/session.h"
#include "order_entry/order_state.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {
namespace {

using order_entry::GiftCertificateDialog;
using order_entry::OrderState;
using platform::Table;
using platform::Value;

// CancelYes and CancelNo script the answer to the confirmation before cancelling. CancelUnasked
// scripts none, for a cancel that is expected to close without a question.
enum class Act { Type, Save, CancelYes, CancelNo, CancelUnasked };

struct Step {
    Act act;
    // Read only for Act::Type, so the other steps can be written with the act alone.
    std::string text = {};
};

class GiftCertificatesTest : public InstallationTest {
protected:
    // The installation has to exist before a session is opened on its data set. m_rig only points
    // at the rig that newDataSetSession returns, so nothing is deleted here.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        m_rig = &newDataSetSession();
        session().login.lastid = "JOE";
    }

    core::Session& session() { return *m_rig->session; }
    platform::ScriptedUi& ui() { return m_rig->ui; }
    platform::Database& data() { return *store().dataSet("maindata"); }
    platform::Database& numbers() { return store().recnos("maindata"); }

    // Appends a row and never updates one. Calling it twice without clear() in between would leave
    // two counter rows, and lastnum() would report the first.
    void setLastnum(int64_t lastnum) {
        appendRow(numbers(), "recnos",
                  {{"tablename", Value("giftcert")},
                   {"fieldname", Value("gc_gcnum")},
                   {"lastnum", Value(lastnum)}});
    }
    /// lastnum of the gift-certificate row; nullopt when there is none.
    std::optional<int64_t> lastnum() {
        auto recnos = numbers().open(*m_registry.find("recnos"), "recnos");
        for (recnos->goTop(); !recnos->eof(); recnos->skip()) {
            // The stored name may be padded or in another case, so both are evened out before
            // comparing. The field name is not compared: the first row for this table is the one
            // reported.
            if (platform::upper(platform::rtrim(recnos->get("tablename").text())) == "GIFTCERT") {
                return platform::integerOf(recnos->get("lastnum"));
            }
        }
        return std::nullopt;
    }
    // Returns the text exactly as stored, in table order. Leading blanks count in the comparisons,
    // so "        42" and "42" are different results.
    std::vector<std::string> gclost() {
        std::vector<std::string> numbers;
        auto table = data().open(*m_registry.find("gclost"), "gclost");
        for (table->goTop(); !table->eof(); table->skip()) {
            numbers.push_back(table->get("gcnum").text());
        }
        return numbers;
    }
    /// Empties the tables a case writes, and the working lines.
    void clear() {
        for (auto [db, name] : {std::pair{&numbers(), "recnos"}, std::pair{&data(), "gclost"},
                                std::pair{&data(), "giftcert"}}) {
            auto table = db->open(*m_registry.find(name), name);
            for (table->goTop(); !table->eof(); table->skip()) {
                table->deleteRecord();
            }
        }
        // The lines belong to the session and not to a dialog. Left open, they would carry the
        // previous case's line into the next one.
        order_entry::closeOrderWorkTables(session());
    }
    /// A working line; the lines table is left standing on it.
    void addLine(const std::string& item, int64_t itemnum, const std::string& number) {
        Table& lines = order_entry::lineTable(session());
        platform::Record row(lines.schema());
        row.set("item", Value(item));
        row.set("itemnum", Value(itemnum));
        row.set("it_gcnum", Value(number));
        (void)lines.append(row);
    }
    // Reads whichever row the table stands on, so it depends on the position that addLine() left.
    std::string lineNumber() { return order_entry::lineTable(session()).get("it_gcnum").text(); }

    SessionRig* m_rig = nullptr;
};

// One run of the dialog. The counter starts at 41 in each case, so a lastnum of 42 means that
// opening drew a number and 41 means that it did not.
struct DialogCase {
    const char* name;
    const char* item;
    const char* atOpening;  // the line's number
    bool processed;
    const char* shown;  // the box once opened
    std::vector<Step> steps;
    bool closed;
    const char* line;                // the line's number afterwards
    std::vector<std::string> given;  // rows of gclost
    int64_t lastnum;
    // Has no value when the dialog was cancelled or is still open. An empty string is different:
    // the dialog was saved with the box cleared.
    std::optional<std::string> result;
};

// A number is given up when the line ends without it, but the counter is never wound back. Take
// A1000 typed over a drawn number: opening moves 41 to 42, saving puts A1000 on the line, "
// 42" goes to gclost and lastnum stays 42. Typing 18 over 17 and cancelling gives up neither,
// since 17 stays on the line and 18 was never saved.
TEST_P(GiftCertificatesTest, TheDialogDrawsShowsReplacesAndGivesUpNumbers) {
    const std::vector<DialogCase> rows = {
        {"drawn 42, cancelled: given up",
         "GC50",
         "",
         false,
         "        42",
         {{Act::CancelYes}},
         true,
         "",
         {"        42"},
         42,
         std::nullopt},
        {"drawn 42, saved unchanged: nothing given up",
         "GC50",
         "",
         false,
         "        42",
         {{Act::Save}},
         true,
         "        42",
         {},
         42,
         "        42"},
        {"drawn 42 replaced by A1000",
         "GC50",
         "",
         false,
         "        42",
         {{Act::Type, "A1000"}, {Act::Save}},
         true,
         "A1000",
         {"        42"},
         42,
         "A1000"},
        {"17 typed over with 18, cancelled",
         "GC50",
         "17",
         false,
         "17",
         {{Act::Type, "18"}, {Act::CancelYes}},
         true,
         "17",
         {},
         41,
         std::nullopt},
        {"17 typed over with 18, cancel refused",
         "GC50",
         "17",
         false,
         "17",
         {{Act::Type, "18"}, {Act::CancelNo}},
         false,
         "17",
         {},
         41,
         std::nullopt},
        {"17 opened and saved", "GC50", "17", false, "17", {{Act::Save}}, true, "17", {}, 41, "17"},
        {"17 cleared and saved: given up",
         "GC50",
         "17",
         false,
         "17",
         {{Act::Type, ""}, {Act::Save}},
         true,
         "",
         {"17"},
         41,
         ""},
        {"17 opened and cancelled without a change",
         "GC50",
         "17",
         false,
         "17",
         {{Act::CancelUnasked}},
         true,
         "17",
         {},
         41,
         std::nullopt},
        {"electronic certificate: no draw",
         "EGIFTCERT25",
         "",
         false,
         "",
         {{Act::CancelUnasked}},
         true,
         "",
         {},
         41,
         std::nullopt},
        {"electronic certificate typed",
         "EGIFTCERT25",
         "",
         false,
         "",
         {{Act::Type, "E-123"}, {Act::Save}},
         true,
         "E-123",
         {},
         41,
         "E-123"},
        {"processed order: the drawn number is stored as shown",
         "GC50",
         "",
         true,
         "        42",
         {{Act::Type, "99"}, {Act::Save}},
         true,
         "        42",
         {},
         42,
         "        42"},
        {"twelve characters typed, ten kept",
         "GC50",
         "",
         false,
         "        42",
         {{Act::Type, "ABCDEFGHIJKLMN"}, {Act::Save}},
         true,
         "ABCDEFGHIJ",
         {"        42"},
         42,
         "ABCDEFGHIJ"},
    };
    for (const DialogCase& r : rows) {
        clear();
        setLastnum(41);
        addLine(r.item, 51, r.atOpening);
        OrderState order(session());
        // Set before the dialog is built and opened, as it decides whether the box can be edited.
        order.set("processed", Value(r.processed));
        GiftCertificateDialog dialog(session(), order, r.atOpening);
        dialog.open();
        EXPECT_EQ(dialog.number(), r.shown) << r.name;
        EXPECT_EQ(dialog.numberEnabled(), !r.processed) << r.name;
        for (const Step& step : r.steps) {
            switch (step.act) {
                case Act::Type:
                    // On a processed order the call returns false and the text is dropped, which
                    // is why typing 99 still saves "        42".
                    EXPECT_EQ(dialog.setNumber(step.text), !r.processed) << r.name;
                    break;
                case Act::Save:
                    (void)dialog.save();
                    break;
                case Act::CancelYes:
                case Act::CancelNo:
                    // The answer has to be scripted first, because cancel() asks the question
                    // while it runs.
                    ui().expectYesNo("Cancel Changes?", step.act == Act::CancelYes);
                    (void)dialog.cancel();
                    break;
                case Act::CancelUnasked:
                    (void)dialog.cancel();
                    break;
            }
        }
        // An answer left over here means that the dialog closed without asking.
        EXPECT_TRUE(ui().remainingExpectations().empty()) << r.name;
        EXPECT_EQ(dialog.closed(), r.closed) << r.name;
        EXPECT_EQ(lineNumber(), r.line) << r.name;
        EXPECT_EQ(gclost(), r.given) << r.name;
        EXPECT_EQ(lastnum(), r.lastnum) << r.name;
        EXPECT_EQ(dialog.result(), r.result) << r.name;
    }
    // clear() does not touch the ui, so this one check covers the messages of all the cases
    // together.
    EXPECT_TRUE(ui().messages(platform::MessageKind::Message).empty());
}

// Without a counter row the first draw looks at the stored certificates and goes one above the
// highest whole number, or starts at 1 when there are none. The draw also creates the row, so
// later draws only count on from it.
TEST_P(GiftCertificatesTest, AMissingRowIsSeededFromTheHighestStoredWholeNumber) {
    std::string number;
    EXPECT_EQ(order_entry::GetNewGCNum(session(), number), 0);
    EXPECT_EQ(number, "         1");
    EXPECT_EQ(lastnum(), 1);

    // The draw above created a counter row. It has to go, or the stored numbers below would not be
    // looked at.
    clear();
    // Only whole numbers count: "        42", "0017" as 17, and "41". A1000 is not taken as 1000,
    // "  9 9" not as 99 and "-50" not as 50, since any of these would push the result past 43.
    for (const char* stored : {"        42", "A1000", "0017", "", "  9 9", "-50", "41"}) {
        appendRow(data(), "giftcert",
                  {{"gc_itemnum", Value(int64_t{60})}, {"gc_gcnum", Value(stored)}});
    }
    EXPECT_EQ(order_entry::GetNewGCNum(session(), number), 0);
    EXPECT_EQ(number, "        43");
    // Once the row exists the stored numbers are not looked at again.
    appendRow(data(), "giftcert", {{"gc_itemnum", Value(int64_t{61})}, {"gc_gcnum", Value("900")}});
    EXPECT_EQ(order_entry::GetNewGCNum(session(), number), 0);
    EXPECT_EQ(number, "        44");
    EXPECT_EQ(lastnum(), 44);
    // Only the draw that is never checked takes the text key.
    EXPECT_EQ(core::GetRecNo(session(), "giftcert", "gc_gcnum"), -1);
    EXPECT_EQ(ui().lastMessage(),
              "Unable to get a unique number: the field gc_gcnum of the table giftcert is not a "
              "number.");
    // The refused call must not use up a number.
    EXPECT_EQ(lastnum(), 44);
}

// Numbers are compared without their outer blanks, so "55" and " 55 " both meet the stored "
// 55". Both the stored certificates and the other working lines of the order are searched, but the
// row stored for the line itself is left out.
TEST_P(GiftCertificatesTest, ANumberAnotherLineHoldsIsRefused) {
    appendRow(data(), "giftcert",
              {{"gc_itemnum", Value(int64_t{900})}, {"gc_gcnum", Value("        55")}});
    // Carries the same itemnum as the line being edited, which makes 77 that line's own number and
    // lets it be saved again.
    appendRow(data(), "giftcert", {{"gc_itemnum", Value(int64_t{51})}, {"gc_gcnum", Value("77")}});
    setLastnum(41);
    addLine("GC50", 52, "        60");
    addLine("GC50", 51, "");
    OrderState order(session());
    GiftCertificateDialog dialog(session(), order, "");
    dialog.open();
    ASSERT_EQ(dialog.number(), "        42");
    struct Typed {
        const char* name;
        const char* number;
        bool refused;
    };
    const Typed rows[] = {
        {"another order's stored line", "55", true},
        {"the same number with blanks", " 55 ", true},
        {"another line of this order", "60", true},
        {"the line's own stored row", "77", false},
    };
    for (const Typed& r : rows) {
        // Drops the message of the previous row, so that the accepted number can be checked for
        // raising none.
        ui().clear();
        dialog.reopen();
        ASSERT_TRUE(dialog.setNumber(r.number));
        EXPECT_EQ(dialog.save(), !r.refused) << r.name;
        if (r.refused) {
            EXPECT_EQ(ui().lastMessage(), std::string("This gift certificate number is already in "
                                                      "use:  ") +
                                              platform::alltrim(r.number))
                << r.name;
            EXPECT_EQ(lineNumber(), "") << r.name;
        } else {
            EXPECT_TRUE(ui().messages(platform::MessageKind::Message).empty()) << r.name;
            EXPECT_EQ(lineNumber(), r.number) << r.name;
        }
    }
    // The three refused saves gave nothing up. Only the accepted 77 replaced the drawn 42, so
    // there is a single row.
    EXPECT_EQ(gclost(), (std::vector<std::string>{"        42"}));
    // A new line (no stored row of its own) is refused a stored number too.
    EXPECT_TRUE(order_entry::giftCertificateNumberHeld(session(), "77", 0));
    EXPECT_FALSE(order_entry::giftCertificateNumberHeld(session(), "78", 0));
    // A number of blanks only is not treated as held, so lines that have no number yet do not
    // clash with each other.
    EXPECT_FALSE(order_entry::giftCertificateNumberHeld(session(), "  ", 0));
}

// When the counter cannot be locked, opening reports it and leaves the box empty instead of
// failing. Nothing was drawn or typed, so the cancel needs no confirmation and has no number to
// give up.
TEST_P(GiftCertificatesTest, ARefusedDrawLeavesTheBoxEmptyForTyping) {
    setLastnum(41);
    addLine("GC50", 51, "");
    // Stays open until the end of the test, so the lock is still held when the dialog tries to
    // draw.
    platform::Transaction theirs(numbers().connection());
    // Setting lastnum to itself changes no value but still takes the write lock. The counter row
    // was added beforehand so that there is something to lock.
    numbers().connection().exec("UPDATE " + numbers().qualified("recnos__all") +
                                " SET lastnum = lastnum");
    OrderState order(session());
    GiftCertificateDialog dialog(session(), order, "");
    dialog.open();
    EXPECT_EQ(dialog.number(), "");
    EXPECT_EQ(
        ui().messages(platform::MessageKind::Message),
        (std::vector<std::string>{"Unable to lock record in RECNOS table for giftcert / gc_gcnum.",
                                  "ERROR: Unable to get a unique gift certificate number."}));
    EXPECT_TRUE(dialog.cancel());
    EXPECT_TRUE(gclost().empty());
}

TEST_P(GiftCertificatesTest, TheDialogIsShownThroughTheSessionsScreens) {
    setLastnum(41);
    addLine("GC50", 51, "");
    // The handler runs while giftcert() is showing the form, so it is registered before that call.
    // Its save is what gives giftcert() the number it returns.
    m_rig->screens.expectForm<GiftCertificateDialog>([](GiftCertificateDialog& dialog) {
        EXPECT_EQ(dialog.drawn(), "        42");
        (void)dialog.save();
    });
    OrderState order(session());
    EXPECT_EQ(order_entry::giftcert(session(), order, ""), "        42");
    EXPECT_EQ(m_rig->screens.shown, (std::vector<std::string>{"giftcert"}));
    EXPECT_EQ(lineNumber(), "        42");
}

// The TEST_P cases above run only when the suite is instantiated.
QUORVANE_INSTANTIATE_ENGINES(GiftCertificatesTest);

}  // namespace
}  // namespace quorvane::testing
