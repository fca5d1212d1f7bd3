/*
 * Checks the carrier exports from order selection through the written bytes to the messages shown
 * and the ship dates stamped afterwards. The plain TEST cases pin down text, errno and message
 * rules without a session. The TEST_P cases share a fixture whose open() has to run first, because
 * it clears the tables, opens the session and stores the folders and file names that the export
 * screen reads. Export cases queue the answers to the expected questions before they start the
 * export, then compare its output with golden files or literal text. Spacing, quoting and line
 * ends therefore count as part of the expected result.
 */
#include "shipping/carrier_files.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_rows_fixture.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"
#include "shipping/fedex_ground.h"
#include "shipping/powership.h"
#include "shipping/shipping_modules.h"
#include "shipping/ups_worldship.h"
#include "support/file_support.h"
#include "support/outside_tools.h"

namespace quorvane::shipping {
namespace {

namespace fs = std::filesystem;
using platform::Date;
using platform::Value;
using testing::Fields;
using Strings = std::vector<std::string>;

// The date the tests expect as the session's current day: stamped() looks for it, hold dates are
// set relative to it, and the default end date of the screen has to equal it. Changing it also
// changes dates inside the golden data.
const Date kToday(2024, 3, 5);
const fs::path kGoldens = QUORVANE_CARRIER_FILES_DATA;

/// Compares a written file with its golden file byte for byte; writes <case>.actual beside
/// the golden file on a mismatch.
void expectGolden(const fs::path& written, const std::string& golden) {
    // The golden text must not be empty, because an empty string is how a missing file is
    // recognised here. An output that is rightly zero bytes long has to be checked by its size
    // instead, as the FedEx file without orders is. The ASSERT leaves this helper only; the
    // calling test carries on after it.
    const std::string actual = testing::readFile(written);
    const std::string expected = testing::readFile(kGoldens / golden);
    ASSERT_FALSE(expected.empty()) << "golden file " << golden << " is missing";
    if (actual != expected) {
        // The .actual copy is written before the comparison below reports the failure, so the full
        // output can be inspected even where the printed difference of a binary .dbf is hard to
        // read.
        testing::writeFile(kGoldens / (golden + ".actual"), actual);
    }
    EXPECT_EQ(actual, expected) << "golden file " << golden << ", written " << written;
}

// --- the rules -------------------------------------------------------------------------------

TEST(CarrierFileRules, PhoneDigitsKeepEveryDigitInOrder) {
    // Letters are dropped, not turned into keypad digits, so "1-800-FLOWERS 9" gives "18009". The
    // digits of an extension run on behind the number, which makes the result longer than ten
    // digits, and a phone without digits gives an empty string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"(217) 555-0101", "2175550101"},
        {"217.555.0101 x12", "217555010112"},
        {"none", ""},
        {"", ""},
        {" 1-800-FLOWERS 9", "18009"},
    };
    for (const auto& [phone, digits] : cases) {
        EXPECT_EQ(fixphone(phone), digits) << phone;
    }
}

TEST(CarrierFileRules, WriteFailuresByErrno) {
    // Several errno values share one outcome because the outcome decides what the user is asked.
    // ENOENT and EIO both count as a drive that is not ready, EROFS and EACCES both as write
    // protection, and a code without a group, such as EINVAL, falls to Other.
    const std::vector<std::pair<int, ExportFailure>> cases = {
        {ENOENT, ExportFailure::NotReady},       {EIO, ExportFailure::NotReady},
        {ENOSPC, ExportFailure::DiskFull},       {EROFS, ExportFailure::WriteProtected},
        {EACCES, ExportFailure::WriteProtected}, {EBUSY, ExportFailure::InUse},
        {EINVAL, ExportFailure::Other},
    };
    for (const auto& [code, failure] : cases) {
        EXPECT_EQ(exportFailureOf(code), failure) << code;
    }
    // A drive letter is returned in upper case without its colon, whichever slash follows. A path
    // without a drive letter gives its folder instead, and that text then stands where the
    // messages name the drive.
    EXPECT_EQ(exportDrive("a:\\ship\\trans.in"), "A");
    EXPECT_EQ(exportDrive("C:/ship/trans.in"), "C");
    EXPECT_EQ(exportDrive("/srv/ship/trans.in"), "/srv/ship");
}

// Six is a minimum width, and the comma counts towards it: 1234 gets one leading blank and 12345
// fills the field exactly. A larger number is not cut, so 1234567 comes out nine characters wide.
// The leading blanks show up in the result messages of the FedEx exports.
TEST(CarrierFileRules, FedexCountIsSixWideWithThousands) {
    EXPECT_EQ(fedexCount(0), "     0");
    EXPECT_EQ(fedexCount(5), "     5");
    EXPECT_EQ(fedexCount(999), "   999");
    EXPECT_EQ(fedexCount(1234), " 1,234");
    EXPECT_EQ(fedexCount(12345), "12,345");
    EXPECT_EQ(fedexCount(1234567), "1,234,567");
}

TEST(CarrierFileRules, FedexGroundNameKeepsTheLastNameWhole) {
    struct Case {
        const char* first;
        const char* last;
        const char* name;
    };
    // The names are trimmed and put in upper case, and the result is held to 30 characters by
    // shortening the first name. "Featherstonehau" has 15 letters, so with the space 14 are left
    // and the first name ends at "BARTHOLOMEW JO". A last name of 28 letters leaves room for one
    // letter, and one of 29 leaves none, but the separating space stays. The same space leads "
    // NG" when there is no first name.
    const std::vector<Case> cases = {
        {"John", "Smith", "JOHN SMITH"},
        {" Ann ", " Lee ", "ANN LEE"},
        {"", "Ng", " NG"},
        {"Bartholomew Jon", "Featherstonehau", "BARTHOLOMEW JO FEATHERSTONEHAU"},
        {"Al", "Abcdefghijklmnopqrstuvwxyzabc", " ABCDEFGHIJKLMNOPQRSTUVWXYZABC"},
        {"Al", "Abcdefghijklmnopqrstuvwxyzab", "A ABCDEFGHIJKLMNOPQRSTUVWXYZAB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fedexGroundName(c.first, c.last), c.name) << c.first << "/" << c.last;
    }
}

TEST(CarrierFileRules, CarrierWordsCompareOverTheirOwnLetters) {
    struct Case {
        CarrierChoice choice;
        const char* word;
        bool matches;
    };
    // The comparison stops at the length of the carrier's own word, so a longer word such as
    // "UPSGRND" passes while a shorter one such as "FED" fails. Case is ignored for FedEx but
    // matters for UPS, so a method marked "ups" is not a UPS method. All accepts even an empty
    // word.
    const std::vector<Case> cases = {
        {CarrierChoice::FedExGround, "FEDEX", true},
        {CarrierChoice::FedExGround, "fedex", true},
        {CarrierChoice::FedExGround, "FedExGround", true},
        {CarrierChoice::FedExGround, "FED", false},
        {CarrierChoice::FedExGround, "UPS", false},
        {CarrierChoice::UpsWorldShip, "UPS", true},
        {CarrierChoice::UpsWorldShip, "UPSGRND", true},
        {CarrierChoice::UpsWorldShip, "ups", false},
        {CarrierChoice::UpsWorldShip, "US", false},
        {CarrierChoice::All, "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(carrierWordMatches(c.choice, c.word), c.matches)
            << carrierCaption(c.choice) << " " << c.word;
    }
}

TEST(CarrierFileRules, ResultMessagesByOutcome) {
    struct Case {
        CarrierChoice choice;
        bool chkcsvfile;
        bool lexport;
        bool lexport2;
        const char* text;
    };
    // The flags decide before the tick box does. With lexport set, UPS reads lexport2 to choose
    // between the two endings, and the box makes no difference to the text. With lexport clear,
    // the box decides whether the abort message speaks of one file or two. The FedEx carriers
    // ignore the box and lexport2.
    const std::vector<Case> cases = {
        {CarrierChoice::UpsWorldShip, true, true, true,
         "UPS WorldShip DBF & CSV files created. 3 order(s) were added. "},
        {CarrierChoice::UpsWorldShip, true, true, false,
         "UPS WorldShip DBF file created. 3 order(s) were added. \rCSV file aborted."},
        {CarrierChoice::UpsWorldShip, false, true, false,
         "UPS WorldShip DBF file created. 3 order(s) were added. \rCSV file aborted."},
        {CarrierChoice::FedExGround, true, true, true,
         "FedEx Ground (RPS) file created. 3 order(s) were added. "},
        {CarrierChoice::UpsWorldShip, true, false, false,
         "UPS WorldShip DBF & CSV export process aborted."},
        {CarrierChoice::UpsWorldShip, false, false, false,
         "UPS WorldShip DBF export process aborted."},
        {CarrierChoice::FedExPowerShip, true, false, true,
         "FedEx PowerShip DBF export process aborted."},
    };
    for (const Case& c : cases) {
        WriterResult result;
        // The count is handed over as ready text and appears in the message as it stands, which
        // lets a writer pass either "3" or a padded number.
        result.totalrecs = "3";
        result.flags = {c.lexport, c.lexport2};
        EXPECT_EQ(shipfilesResultText(c.choice, c.chkcsvfile, result), c.text);
    }
}

// --- on both engines ---------------------------------------------------------------------------

class CarrierFilesTest : public testing::OrderRowsTest {
protected:
    // The shipping modules are registered while the session is being prepared, before the tests
    // use it.
    void readySession(core::Session& session) override { registerShippingModules(session.modules); }

    // Puts the tables, folders and settings into a known state and returns the open session. Some
    // tests call it once per loop pass, so it has to remove the orders, log rows and ship dates
    // left by the pass before. The client number goes into versioncode, which selects the FedEx
    // layout; 0 stands for a client without a layout of its own.
    core::Session& open(int client = 0) {
        clearTables({"orders", "cust", "shipmeth", "upsship"});
        core::Session& s = openOrderSession();
        s.startup.versioncode = client;
        platform::Table* switches = core::openedTable(s, "switches", s.dataSet.originaldir);
        EXPECT_NE(switches, nullptr);
        switches->goTop();
        // Makes sure the table has a row, since the hold date test later stores its act_hld_dt
        // switch there.
        if (switches->eof()) {
            (void)switches->appendBlank();
        }
        // The two folders are kept apart so that a test can tell which setting a path came from,
        // and can count the files in one of them.
        m_ship = fs::path(s.dataSet.tempdir) / "ship";
        m_csv = fs::path(s.dataSet.tempdir) / "csv";
        fs::create_directories(m_ship);
        fs::create_directories(m_csv);
        // The slash appended below takes one more character, so the longest path let through makes
        // a value of 78 characters and still fits the field. A long temporary directory would
        // otherwise cause path mismatches that are hard to trace.
        EXPECT_LT(m_ship.string().size(), 78U) << "cfg.shipfiledr holds 80 characters";
        // Both folders end in a slash because the file name is appended directly. "fedexgnd" and
        // "upscopy" carry no extension on purpose: the screen is expected to add .TXT and .CSV,
        // while "ups.dbf" keeps the one it has.
        setRow("cfg", {{"shipfiledr", Value(m_ship.string() + "/")},
                       {"fdxgndfile", Value("fedexgnd")},
                       {"upsfilenam", Value("ups.dbf")},
                       {"csvfiledr", Value(m_csv.string() + "/")},
                       {"upscsvfile", Value("upscopy")}});
        return s;
    }

    // The carrier word decides which export takes an order sent by this method, and hcode is the
    // method code that ends up in the FedEx Ground rows.
    void method(int64_t smnum, const char* carrier, const char* hcode, const char* shipCode = "") {
        appendRow(data(), "shipmeth",
                  {{"smnum", Value(smnum)},
                   {"smname", Value(std::string("Method ") + std::to_string(smnum))},
                   {"hcarrier", Value(carrier)},
                   {"hcode", Value(hcode)},
                   {"ship_code", Value(shipCode)}});
    }

    // The fields are taken by value so that the customer number can be put in front without
    // changing the caller's list.
    void customer(int64_t custnum, Fields fields) {
        fields.insert(fields.begin(), {"custnum", Value(custnum)});
        appendRow(data(), "cust", fields);
    }

    /// A processed, printed, unshipped order of March 1st with these fields on top.
    void order(int64_t ordernum, int64_t custnum, int64_t shipvia, Fields more = {}) {
        Fields fields = {
            {"ordernum", Value(ordernum)},         {"custnum", Value(custnum)},
            {"shipvia", Value(shipvia)},           {"processed", Value(true)},
            {"odr_date", Value(Date(2024, 3, 1))}, {"psprtdate", Value(Date(2024, 3, 4))}};
        // The extra fields follow the defaults, so a field named in both is present twice. The
        // tests depend on the later value winning; for example, {"processed", false} has to turn
        // an otherwise acceptable order into one that is refused.
        fields.insert(fields.end(), more.begin(), more.end());
        appendRow(data(), "orders", fields);
    }

    /// The customers, methods and orders the golden files were written for.
    void goldenData() {
        // The carrier words split the methods among the exports: 1 and 3 go to FedEx Ground,
        // whatever their case, and 2 goes to UPS. Method 4 is neither and goes to PowerShip.
        // Method 5, in lower case, is taken by neither UPS nor PowerShip, so its order appears
        // under All alone.
        method(1, "FEDEX", "92");
        method(2, "UPS", "GND", "03");
        method(3, "fedex", "90");
        method(4, "USPS", "PRI");
        method(5, "ups", "LOW");
        // Customer 101 is the plain case with a second address line and an e-mail address.
        customer(101, {{"firstname", Value("John")},
                       {"lastname", Value("Smith")},
                       {"addr", Value("12 Elm Street")},
                       {"addr2", Value("Apt 4")},
                       {"city", Value("Springfield")},
                       {"state", Value("IL")},
                       {"zipcode", Value("62701")},
                       {"country", Value("USA")},
                       {"phone", Value("(217) 555-0101")},
                       {"email", Value("john@example.com")},
                       {"ok2email", Value(true)}});
        // Brings the awkward values together: a name too long for the FedEx field, a company with
        // quotation marks, state and country in lower case, and a phone with an extension.
        customer(102, {{"firstname", Value("Bartholomew Jon")},
                       {"lastname", Value("Featherstonehau")},
                       {"company", Value("Acme \"Widgets\" & Co")},
                       {"addr", Value("500 Industrial Parkway")},
                       {"city", Value("Northampton")},
                       {"state", Value("ma")},
                       {"zipcode", Value("01060")},
                       {"country", Value("usa")},
                       {"phone", Value("4135550199 x12")},
                       {"business", Value(true)}});
        // Has no first name and a phone without a single digit, which tests the leading space of
        // the name and the empty phone number.
        customer(103, {{"lastname", Value("Ng")},
                       {"addr", Value("1 Main St")},
                       {"city", Value("Austin")},
                       {"state", Value("TX")},
                       {"zipcode", Value("73301")},
                       {"country", Value("USA")},
                       {"phone", Value("none")}});
        // Serves as the ship-to customer of orders 1000004, 1000009 and 1000010, so output for
        // those orders must show this address and not the buyer's.
        customer(104, {{"firstname", Value("Rosa")},
                       {"lastname", Value("Diaz")},
                       {"addr", Value("9 Harbor Rd")},
                       {"city", Value("Portland")},
                       {"state", Value("ME")},
                       {"zipcode", Value("04101")},
                       {"country", Value("USA")},
                       {"phone", Value("207-555-0144")},
                       {"email", Value("rosa@example.org")}});
        customer(105, {{"firstname", Value("Omar")},
                       {"lastname", Value("Haddad")},
                       {"addr", Value("77 Lake Shore Dr")},
                       {"city", Value("Chicago")},
                       {"state", Value("IL")},
                       {"zipcode", Value("60611")},
                       {"country", Value("USA")},
                       {"phone", Value("(312) 555-0177")}});
        // Orders 1000001 to 1000005 belong to FedEx Ground, 1000006, 1000008 and 1000009 to UPS,
        // and 1000007 and 1000010 to PowerShip. Order 1000005 names ship-to customer 999, who does
        // not exist. Order 1000010 is completed, which PowerShip accepts and All does not. The
        // counts and stamped lists in the tests follow from this split, so a new order here
        // changes them as well.
        order(1000001, 101, 1);
        order(1000002, 102, 3);
        order(1000003, 103, 1);
        order(1000004, 101, 1, {{"shiptocust", Value(104)}});
        order(1000005, 105, 1, {{"shiptocust", Value(999)}});
        order(1000006, 101, 2);
        order(1000007, 102, 4, {{"overnight", Value(true)}});
        order(1000008, 102, 2);
        order(1000009, 101, 2, {{"shiptocust", Value(104)}});
        order(1000010, 101, 4, {{"shiptocust", Value(104)}, {"completed", Value(true)}});
        order(1000011, 101, 5);
    }

    /// The orders whose ship date is set, in number order.
    std::vector<int64_t> stamped() {
        std::vector<int64_t> out;
        // The table is opened a second time under its own name, so reading it does not move the
        // record position of the session's orders table. The ordernum order makes the result
        // comparable with an ascending list.
        auto orders = core::openDataSetApart(session(), "orders", "_check", "ordernum");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            const Value& date = orders->get("ship_date");
            // The type is tested before the date is read, and a ship date on another day is left
            // out, so an order shipped earlier does not pass for one stamped by the run.
            if (date.isDate() && date.date() == kToday) {
                out.push_back(platform::integerOf(orders->get("ordernum")));
            }
        }
        return out;
    }

    // Keeps the sequence in which the selection returns the orders, so the tests that compare
    // these lists also require ascending order numbers.
    std::vector<int64_t> selectedNumbers(CarrierChoice choice, SelectionScope scope = {}) {
        std::vector<int64_t> out;
        for (const SelectedOrder& o : selectCarrierOrders(session(), choice, scope)) {
            out.push_back(o.ordernum);
        }
        return out;
    }

    /// Runs Export on the screen with the carrier chosen, answering the export question.
    void runExport(ShipFilesScreen& screen) {
        // The question is built from the caption the screen holds at this moment, so the carrier
        // has to be chosen before this call. Exports that ask a further question queue their
        // answers themselves.
        ui().expectYesNo("Export " + screen.state().shipcomp + " Names?", true);
        screen.exportNames();
    }

    // Both paths are empty until open() sets them; a test must not build a file name from them
    // earlier.
    fs::path m_ship;
    fs::path m_csv;
};

TEST_P(CarrierFilesTest, TheSelectionTakesTheCommonConditionsAndEachCarriersOwn) {
    open();
    method(1, "FEDEX", "92");
    method(2, "UPS", "GND");
    method(3, "ups", "LOW");
    method(4, "DHL", "X");
    customer(1, {{"lastname", Value("Lee")}});
    // Order 1 passes every condition, and the orders after it mostly change one thing at a time,
    // so a wrong result points at the rule concerned.
    order(1, 1, 1);
    order(2, 1, 1, {{"processed", Value(false)}});
    order(3, 1, 1, {{"odr_status", Value("D")}});
    order(4, 1, 1, {{"odr_type", Value("R")}});
    // A hold date of tomorrow keeps the order back, while yesterday's has run out and lets it
    // through. The case of today depends on a switch and has its own test.
    order(5, 1, 1, {{"holduntil", Value(kToday.addDays(1))}});
    order(6, 1, 1, {{"holduntil", Value(kToday.addDays(-1))}});
    // A tracking number normally marks an order as dealt with. Order 8 still passes because its
    // text is "FUTURE HOLD" together with the shphold mark. Order 9 has the mark but a
    // real-looking number, and it is completed too.
    order(7, 1, 1, {{"shiptrack", Value("1Z")}});
    order(8, 1, 1, {{"shiptrack", Value("FUTURE HOLD")}, {"shphold", Value(true)}});
    order(9, 1, 1,
          {{"shiptrack", Value("1Z")}, {"shphold", Value(true)}, {"completed", Value(true)}});
    order(10, 1, 1, {{"psprtdate", Value(Date())}});
    order(11, 1, 1, {{"completed", Value(true)}});
    order(12, 1, 1, {{"historical", Value(true)}});
    order(13, 2, 1);  // no such customer
    order(14, 1, 0);
    order(15, 1, 77);  // no such method
    // Orders 16 to 20 separate the carriers. The lower-case "ups" of order 17 fails the UPS
    // comparison. Orders 18 and 20 are completed, which a carrier's own rule may allow although
    // All refuses them.
    order(16, 1, 2);
    order(17, 1, 3);
    order(18, 1, 4, {{"completed", Value(true)}});
    order(19, 1, 4);
    order(20, 1, 2, {{"completed", Value(true)}, {"historical", Value(true)}});
    // Lies in February and was never printed, so the default selection skips it and a date range
    // can reach it.
    order(21, 1, 1, {{"odr_date", Value(Date(2024, 2, 10))}, {"psprtdate", Value(Date())}});
    // An earlier ship date does not exclude an order, which is why running the same export twice
    // takes the same orders again.
    order(22, 1, 1, {{"ship_date", Value(Date(2024, 3, 2))}});

    using V = std::vector<int64_t>;
    // FedEx Ground refuses completed and historical orders, UPS takes order 20 although it is
    // both, and PowerShip takes the completed order 18. Order 17 turns up under All alone.
    EXPECT_EQ(selectedNumbers(CarrierChoice::FedExGround), (V{1, 6, 8, 22}));
    EXPECT_EQ(selectedNumbers(CarrierChoice::All), (V{1, 6, 8, 16, 17, 19, 22}));
    EXPECT_EQ(selectedNumbers(CarrierChoice::UpsWorldShip), (V{16, 20}));
    EXPECT_EQ(selectedNumbers(CarrierChoice::FedExPowerShip), (V{18, 19}));
    // A date range takes printed and unprinted orders alike, by order date only.
    EXPECT_EQ(
        selectedNumbers(CarrierChoice::FedExGround, {false, Date(2024, 2, 1), Date(2024, 2, 29)}),
        (V{21}));
    // The wide range adds 10 and 21, the unprinted orders, to the default result. Nothing else is
    // relaxed: the tracked order 7, the completed order 11 and the historical order 12 stay out.
    EXPECT_EQ(selectedNumbers(CarrierChoice::FedExGround, {false, Date(2024, 1, 1), kToday}),
              (V{1, 6, 8, 10, 21, 22}));
}

// With act_hld_dt off, the hold date has to lie before today, so order 1 waits one more day. With
// it on, the hold date may also be today and both orders are selected. Order 2 has no hold date
// and shows that the switch leaves other orders alone.
TEST_P(CarrierFilesTest, AHoldDateOfTodayPassesOnlyWithTheSwitch) {
    for (const bool todayPasses : {false, true}) {
        SCOPED_TRACE(todayPasses);
        open();
        setRow("switches", {{"act_hld_dt", Value(todayPasses)}});
        method(1, "FEDEX", "92");
        customer(1, {{"lastname", Value("Lee")}});
        order(1, 1, 1, {{"holduntil", Value(kToday)}});
        order(2, 1, 1);
        EXPECT_EQ(selectedNumbers(CarrierChoice::FedExGround),
                  todayPasses ? std::vector<int64_t>({1, 2}) : std::vector<int64_t>({2}));
    }
}

TEST_P(CarrierFilesTest, FedexGroundFileMatchesItsGoldenFileAndStampsTheShipDates) {
    // Runs the same orders through both layouts. The call to open() in each pass clears the first
    // run's ship dates, so the stamped list below proves that this pass did the stamping.
    for (const int client : {0, kFedexOwnLayoutClient}) {
        SCOPED_TRACE(client);
        open(client);
        goldenData();
        ShipFilesScreen screen(session());
        screen.chooseCarrier(CarrierChoice::FedExGround);
        EXPECT_EQ(screen.state().expfilename, m_ship.string() + "/fedexgnd.TXT");
        runExport(screen);
        expectGolden(m_ship / "fedexgnd.TXT",
                     client == 0 ? "fedex_ground.txt" : "fedex_ground_33.txt");
        // The missing ship-to customer of order 1000005 gives a warning but does not drop the
        // order: it is counted, written and stamped with the other four. The warning comes first
        // because rows are built before the result is announced.
        EXPECT_EQ(messages(),
                  (Strings{" Warning!  Ship To Customer not found ! Custnum =        999",
                           "FedEx Ground (RPS) file created.      5 order(s) were added. "}));
        EXPECT_EQ(stamped(), (std::vector<int64_t>{1000001, 1000002, 1000003, 1000004, 1000005}));
        // The work table of the run stays.
        platform::Table* shiptemp = session().area("shiptemp");
        ASSERT_NE(shiptemp, nullptr);
        EXPECT_EQ(shiptemp->recordCount(), 5);
        finish();
    }
}

// Without a carrier choice the screen stands at All, which writes to the FedEx Ground file. Ten of
// the eleven orders qualify; the completed one is left out.
TEST_P(CarrierFilesTest, AllWritesEveryCarriersOrdersInTheFedexGroundLayout) {
    open();
    goldenData();
    ShipFilesScreen screen(session());
    runExport(screen);
    const std::string file = testing::readFile(m_ship / "fedexgnd.TXT");
    // Each method's own code as value 12; the completed PowerShip order is not taken.
    EXPECT_NE(file.find("\"1000006\",\"JOHN SMITH\""), std::string::npos);
    EXPECT_NE(file.find("\"GND\",1,\"\"\r\n"), std::string::npos);
    // This is the order of the lower-case "ups" method, which neither UPS nor PowerShip would
    // export.
    EXPECT_NE(file.find("\"1000011\""), std::string::npos);
    EXPECT_EQ(file.find("\"1000010\""), std::string::npos);
    // The last message alone is compared, because the warning about customer 999 comes before it.
    EXPECT_EQ(messages().back(), "All file created.     10 order(s) were added. ");
    finish();
}

TEST_P(CarrierFilesTest, TheMethodCodeKeeps17CharactersOr18WithADateRange) {
    open();
    method(1, "FEDEX", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    customer(1, {{"lastname", Value("Lee")}, {"phone", Value("555 0101")}});
    order(1, 1, 1);
    const std::vector<SelectedOrder> selected =
        selectCarrierOrders(session(), CarrierChoice::FedExGround, {});
    ASSERT_EQ(selected.size(), 1U);
    // Both calls get the same selected order, so the flag alone moves the cut: the code ends at Q,
    // the 17th letter, without a date range and at R, the 18th, with one.
    EXPECT_EQ(fedexGroundRows(session(), selected, false).at(0).fxshipvia, "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(fedexGroundRows(session(), selected, true).at(0).fxshipvia, "ABCDEFGHIJKLMNOPQR");
    finish();
}

TEST_P(CarrierFilesTest, AMissingShipToCustomerWarnsOnceAndShipsToTheBuyer) {
    open();
    goldenData();
    const std::string warning = " Warning!  Ship To Customer not found ! Custnum =        999";
    // PowerShip and UPS orders with a ship-to number that names no customer.
    order(1000012, 105, 4, {{"shiptocust", Value(999)}});
    order(1000013, 105, 2, {{"shiptocust", Value(999)}});
    const std::vector<PowerShipRow> power =
        powerShipRows(session(), selectCarrierOrders(session(), CarrierChoice::FedExPowerShip, {}));
    // The third row is the added order 1000012, after 1000007 and 1000010. Its address falls back
    // to the buyer, yet shiptocust keeps the 999 from the order, so the number in the row need not
    // match the address beside it.
    ASSERT_EQ(power.size(), 3U);
    EXPECT_EQ(power[2].address.lastname, "Haddad");
    EXPECT_EQ(power[2].shiptocust, 999);
    const std::vector<UpsRow> ups =
        upsRows(session(), selectCarrierOrders(session(), CarrierChoice::UpsWorldShip, {}));
    // The added order 1000013 comes fourth, after the three UPS orders of the common data, and
    // attention is built from the buyer's names as well.
    ASSERT_EQ(ups.size(), 4U);
    EXPECT_EQ(ups[3].attention, "Omar Haddad");
    EXPECT_EQ(ups[3].address.addr, "77 Lake Shore Dr");
    // One warning from each row builder, two in all. The selection itself does not warn, so
    // building rows twice from one selection would repeat the message.
    EXPECT_EQ(messages(), (Strings{warning, warning}));
    finish();
}

TEST_P(CarrierFilesTest, FedexTestFilesBothLayouts) {
    for (const bool formatted : {false, true}) {
        SCOPED_TRACE(formatted);
        open();
        goldenData();
        ShipFilesScreen screen(session());
        screen.chooseCarrier(CarrierChoice::FedExGround);
        screen.setMakeTestFile(true);
        // The two questions come in this order, and the answer to the second picks the test file:
        // no writes the old one, yes writes the fixed-width one. Both land in the temporary
        // directory and not in the carrier's folder.
        ui().expectYesNo("Export FedEx Ground (RPS) Names?", true);
        ui().expectYesNo(std::string(kFedexTestQuestion), formatted);
        screen.exportNames();
        const fs::path work(session().dataSet.tempdir);
        if (!formatted) {
            expectGolden(work / kFedexOldTestFile, "fdxgndtest.txt");
        } else {
            // The layout of the staging table: each field at its declared width, text to the
            // left and numbers to the right with their decimals.
            const auto layout = session().store().registry().layout("shipinfo");
            // Both helpers need a value no longer than its field, since the padding is the
            // unsigned difference of the two lengths. Reading the widths from the registered
            // layout keeps the expected text in step with the table definition.
            const auto text = [&](const char* field, const std::string& value) {
                const size_t width = static_cast<size_t>(layout->field(field)->width);
                return value + std::string(width - value.size(), ' ');
            };
            const auto number = [&](const char* field, const std::string& value) {
                const size_t width = static_cast<size_t>(layout->field(field)->width);
                return std::string(width - value.size(), ' ') + value;
            };
            std::string expected;
            // The five lines differ in the order number alone; the weight and the amounts are the
            // same for every order. The pieces have to follow the field order of the table, gaps
            // included, because a fixed-width line has no separators to show a shift.
            for (int64_t n = 1000001; n <= 1000005; ++n) {
                expected += text("fg_shpdate", "20240305") + text("fg_gap1", "") +
                            text("fg_odrnum", std::to_string(n)) + text("fg_gap2", "") +
                            number("fg_weight", "160.00") + text("fg_gap3", "") +
                            number("fg_total", "150.23") + text("fg_gap4", "") +
                            number("fg_shpcst", "11.95") + number("fg_reschg", "4.23") +
                            text("fg_gap5", "") + number("fg_hdlgchg", "1.00") +
                            number("fg_ref1", "1.01") + "TEST" + std::string(19, ' ') +
                            text("fg_gap6", "") + number("fg_ref2", "2.02") + "\r\n";
            }
            EXPECT_EQ(testing::readFile(work / kFedexFormatTestFile), expected);
        }
        // Making a test file must not change the real export, so the carrier file is compared with
        // the same golden file in both passes.
        expectGolden(m_ship / "fedexgnd.TXT", "fedex_ground.txt");
        finish();
    }
}

TEST_P(CarrierFilesTest, PowerShipTransactionFileAndItsTestFile) {
    open();
    goldenData();
    ShipFilesScreen screen(session());
    // The file name is always TRANS.IN here; only its folder comes from the settings. One question
    // is enough, because the PowerShip test file is made without asking about a layout.
    screen.chooseCarrier(CarrierChoice::FedExPowerShip);
    EXPECT_EQ(screen.state().expfilename, m_ship.string() + "/TRANS.IN");
    screen.setMakeTestFile(true);
    runExport(screen);
    expectGolden(m_ship / "TRANS.IN", "trans.in");
    expectGolden(fs::path(session().dataSet.tempdir) / kPowerShipTestFile, "fedxtest.txt");
    EXPECT_EQ(messages(), (Strings{"FedEx PowerShip file created.      2 order(s) were added. "}));
    // The completed order 1000010 is exported and stamped as well, since PowerShip accepts
    // completed orders.
    EXPECT_EQ(stamped(), (std::vector<int64_t>{1000007, 1000010}));
    finish();
}

/// The `upsship` rows: order, right-aligned order, attention, names, address and phone.
Strings upsshipRows(core::Session& s) {
    Strings out;
    // No order is asked for here, so the comparison also depends on the log rows being met in the
    // sequence in which the export added them.
    auto log = core::openDataSetApart(s, "upsship", "_check");
    for (log->goTop(); !log->eof(); log->skip()) {
        std::string line = std::to_string(platform::integerOf(log->get("ordernum")));
        for (const char* field :
             {"ordernumch", "attention", "shfirstnam", "shlastname", "shcompany", "shaddr",
              "shaddr2", "shcity", "shstate", "shzipcode", "shphone", "groupfile"}) {
            // An empty field still adds its bar, so a missing company shows as "||" and the empty
            // groupfile as a bar at the end of the line.
            line += "|" + platform::textOf(log->get(field));
        }
        out.push_back(line);
    }
    return out;
}

TEST_P(CarrierFilesTest, UpsTableFileCsvCopyLogAndTestFile) {
    open();
    goldenData();
    ShipFilesScreen screen(session());
    screen.chooseCarrier(CarrierChoice::UpsWorldShip);
    EXPECT_EQ(screen.state().expfilename, m_ship.string() + "/ups.dbf");
    EXPECT_EQ(screen.state().expcsvfile, m_csv.string() + "/upscopy.CSV");
    screen.setMakeTestFile(true);
    // The export question comes before the CSV question, and the answers have to be queued in that
    // sequence.
    ui().expectYesNo("Export UPS WorldShip Names?", true);
    ui().expectYesNo(std::string(kUpsCsvQuestion), true);
    screen.exportNames();
    expectGolden(m_ship / "ups.dbf", "ups.dbf");
    expectGolden(m_csv / "upscopy.CSV", "ups.csv");
    // Unlike the FedEx test files, this one is written beside the carrier file in the ship folder.
    expectGolden(m_ship / kUpsTestFile, "Demo_UPS2DVP_file.csv");
    EXPECT_EQ(messages(),
              (Strings{"UPS WorldShip DBF & CSV files created. 3 order(s) were added. "}));
    EXPECT_EQ(stamped(), (std::vector<int64_t>{1000006, 1000008, 1000009}));
    // The log keeps the customer's text unconverted: the state stays "ma" and the phones keep
    // their punctuation and extension. Order 1000009 is logged with the ship-to customer Rosa
    // Diaz, not with the buyer John Smith.
    EXPECT_EQ(upsshipRows(session()),
              (Strings{"1000006|         1000006|John Smith|John|Smith||12 Elm Street|Apt 4|"
                       "Springfield|IL|62701|(217) 555-0101|",
                       "1000008|         1000008|Bartholomew Jon Featherstonehau|Bartholomew Jon|"
                       "Featherstonehau|Acme \"Widgets\" & Co|500 Industrial Parkway||Northampton|"
                       "ma|01060|4135550199 x12|",
                       "1000009|         1000009|Rosa Diaz|Rosa|Diaz||9 Harbor Rd||Portland|ME|"
                       "04101|207-555-0144|"}));
    finish();
}

TEST_P(CarrierFilesTest, UpsWithADataSetCodeAndWithoutTheCsvCopy) {
    open();
    goldenData();
    setRow("datacfg", {{"data_code", Value("MAIN DATA")}});
    ShipFilesScreen screen(session());
    screen.chooseCarrier(CarrierChoice::UpsWorldShip);
    screen.setMakeTestFile(true);
    ui().expectYesNo("Export UPS WorldShip Names?", true);
    ui().expectYesNo(std::string(kUpsCsvQuestion), false);
    screen.exportNames();
    // ordernum keeps the whole reference; ordernum2 is cut at 14; the test file keeps "*".
    expectGolden(m_ship / "ups.dbf", "ups_code.dbf");
    expectGolden(m_ship / kUpsTestFile, "Demo_UPS2DVP_file.csv");
    // Declining the copy leaves no file at all, not an empty one. The table file still counts as
    // exported, so the three orders are stamped below just as with a copy.
    EXPECT_FALSE(fs::exists(m_csv / "upscopy.CSV"));
    EXPECT_EQ(messages(), (Strings{"UPS WorldShip DBF file created. 3 order(s) were added. \r"
                                   "CSV file aborted."}));
    EXPECT_EQ(stamped(), (std::vector<int64_t>{1000006, 1000008, 1000009}));
    finish();

    // Unticked: no question, the same ending.
    ui().clear();
    // With the box unticked a single question is queued, so the CSV question must not appear. The
    // result text still ends with the aborted copy, as if the user had declined it.
    screen.setCreateCsv(false);
    EXPECT_FALSE(screen.saveCsvEnabled());
    ui().expectYesNo("Export UPS WorldShip Names?", true);
    screen.exportNames();
    EXPECT_EQ(messages().back(),
              "UPS WorldShip DBF file created. 3 order(s) were added. \rCSV file aborted.");
    // Each export appends its rows.
    EXPECT_EQ(upsshipRows(session()).size(), 6U);
    finish();
}

TEST_P(CarrierFilesTest, NoOrderQualifiesStillWritesTheFiles) {
    open();
    method(2, "UPS", "GND");
    ShipFilesScreen screen(session());
    screen.chooseCarrier(CarrierChoice::UpsWorldShip);
    ui().expectYesNo("Export UPS WorldShip Names?", true);
    ui().expectYesNo(std::string(kUpsCsvQuestion), true);
    screen.exportNames();
    // The UPS files are not empty without orders, since they still have their own golden files to
    // match, while the FedEx Ground file has zero bytes and is checked by size. It is created all
    // the same, so a run without orders replaces an older file.
    expectGolden(m_ship / "ups.dbf", "ups_empty.dbf");
    expectGolden(m_csv / "upscopy.CSV", "ups_empty.csv");
    EXPECT_TRUE(upsshipRows(session()).empty());
    screen.chooseCarrier(CarrierChoice::FedExGround);
    runExport(screen);
    EXPECT_TRUE(fs::exists(m_ship / "fedexgnd.TXT"));
    EXPECT_EQ(fs::file_size(m_ship / "fedexgnd.TXT"), 0U);
    // The UPS count is a bare "0", while the FedEx count is padded to six characters, hence the
    // wide gap in the second message.
    EXPECT_EQ(messages(),
              (Strings{"UPS WorldShip DBF & CSV files created. 0 order(s) were added. ",
                       "FedEx Ground (RPS) file created.      0 order(s) were added. "}));
    EXPECT_TRUE(stamped().empty());
    finish();
}

TEST_P(CarrierFilesTest, TheUpsFilesReadBackWithOtherReaders) {
    QUORVANE_REQUIRE_PYTHON();
    open();
    goldenData();
    ShipFilesScreen screen(session());
    screen.chooseCarrier(CarrierChoice::UpsWorldShip);
    ui().expectYesNo("Export UPS WorldShip Names?", true);
    ui().expectYesNo(std::string(kUpsCsvQuestion), true);
    screen.exportNames();
    // Reads the table with two independent DBF libraries and the copy with Python's csv module,
    // then requires the same order number, name, status and residential mark from all three. The
    // CSV must have 18 columns and four rows, a header and three orders. Its status is text and
    // needs int() before it can equal the number from the table. The names are printed after the
    // assertions, so output means that the three readers agreed.
    const std::string script =
        "import csv, sys, dbf, dbfread\n"
        "t = dbf.Table(sys.argv[1]); t.open()\n"
        "a = [(r.ordernum.strip(), r.name.strip(), r.csz_status, r.residentl) for r in t]\n"
        "b = [(r['ORDERNUM'], r['NAME'], r['CSZ_STATUS'], r['RESIDENTL'])"
        " for r in dbfread.DBF(sys.argv[1], encoding='cp1252')]\n"
        "c = list(csv.reader(open(sys.argv[2], newline='')))\n"
        "assert len(c) == 4 and len(c[0]) == 18, c\n"
        "d = [(r[6], r[10], int(r[9]), r[15]) for r in c[1:]]\n"
        "assert a == b == d, (a, b, d)\n"
        "print('|'.join(x[1] for x in a))\n";
    const fs::path py = fs::path(session().dataSet.tempdir) / "read_ups.py";
    testing::writeFile(py, script);
    // The script expects the table file as its first argument and the CSV as its second. The paths
    // are quoted for the shell, as a temporary directory may contain blanks.
    const std::optional<std::string> out = testing::commandOutput(
        std::string(testing::kPython) + " " + testing::shellQuoted(py.string()) + " " +
        testing::shellQuoted((m_ship / "ups.dbf").string()) + " " +
        testing::shellQuoted((m_csv / "upscopy.CSV").string()));
    ASSERT_TRUE(out.has_value());
    // The company takes the place of the person's name for order 1000008, and its quotation marks
    // survive both formats. The third name is the ship-to customer's.
    EXPECT_EQ(*out, "John Smith|Acme \"Widgets\" & Co|Rosa Diaz\n");
    finish();
}

// --- the screen ----------------------------------------------------------------------------------

TEST_P(CarrierFilesTest, TheScreenEnablesTheCsvAndDateControlsByChoice) {
    open();
    ShipFilesScreen screen(session());
    // All shares the FedEx Ground file name and has no CSV path. The default range runs from the
    // first of the current month, March 1st, to today.
    EXPECT_EQ(screen.state().shipcomp, "All");
    EXPECT_EQ(screen.state().expfilename, m_ship.string() + "/fedexgnd.TXT");
    EXPECT_EQ(screen.state().expcsvfile, "");
    EXPECT_FALSE(screen.createCsvEnabled());
    EXPECT_FALSE(screen.saveCsvEnabled());
    EXPECT_FALSE(screen.dateControlsEnabled());
    EXPECT_EQ(screen.state().startdate, Date(2024, 3, 1));
    EXPECT_EQ(screen.state().enddate, kToday);

    screen.chooseCarrier(CarrierChoice::UpsWorldShip);
    EXPECT_TRUE(screen.createCsvEnabled());
    EXPECT_TRUE(screen.saveCsvEnabled());
    // The button for the CSV path follows the tick box, while the box itself follows the carrier.
    screen.setCreateCsv(false);
    EXPECT_FALSE(screen.saveCsvEnabled());
    screen.setCreateCsv(true);
    EXPECT_TRUE(screen.saveCsvEnabled());
    screen.chooseCarrier(CarrierChoice::FedExPowerShip);
    // Changing to another carrier disables the box and empties the path but keeps the tick, so the
    // choice is still there when UPS is chosen again.
    EXPECT_FALSE(screen.createCsvEnabled());
    EXPECT_FALSE(screen.saveCsvEnabled());
    EXPECT_EQ(screen.state().expcsvfile, "");
    EXPECT_TRUE(screen.state().chkcsvfile);
    // The CSV button does nothing under another carrier.
    screen.saveCsvAs();

    // The date controls depend on this setting and not on the carrier. The "All" range is an
    // ordinary range with a very early start, 1980-01-01, and today as its end.
    screen.setExportAll(false);
    EXPECT_TRUE(screen.dateControlsEnabled());
    screen.chooseDateRange("All");
    EXPECT_EQ(screen.state().startdate, Date(1980, 1, 1));
    EXPECT_EQ(screen.state().enddate, kToday);
    EXPECT_EQ(screen.state().daterange, "All");
    // Typing a date by hand turns the named range into "Custom", so the name does not go on
    // describing dates that no longer fit it. Month 13 with day 45 is refused, which the return
    // value reports.
    EXPECT_TRUE(screen.typeStartDate("02/10/2024"));
    EXPECT_EQ(screen.state().daterange, "Custom");
    EXPECT_FALSE(screen.typeEndDate("13/45/2024"));
    ui().expectChooseDate(Date(2024, 2, 20));
    screen.pickEndDate();
    EXPECT_EQ(screen.state().enddate, Date(2024, 2, 20));
    finish();
}

TEST_P(CarrierFilesTest, TheUpsDialogsStoreTheirPathsAtOnceAndCancelKeepsThem) {
    open();
    ShipFilesScreen screen(session());
    screen.chooseCarrier(CarrierChoice::UpsWorldShip);
    // An empty answer stands for a cancelled dialog, after which the path must be the same as
    // before.
    ui().expectSaveFile(std::nullopt, "UPS DBF File:");
    screen.saveDbfAs();
    EXPECT_EQ(screen.state().expfilename, m_ship.string() + "/ups.dbf");
    const std::string other = (m_csv / "worldship.dbf").string();
    ui().expectSaveFile(other, "UPS DBF File:");
    screen.saveDbfAs();
    EXPECT_EQ(screen.state().expfilename, other);
    // The chosen path is split for storage: the file name goes to upsfilenam and the folder, with
    // its closing slash, to shipfiledr. This happens when the dialog closes, without an export
    // having to run.
    EXPECT_EQ(platform::textOf(firstRowValue(store().installation(), "cfg", "upsfilenam")),
              "worldship.dbf");
    EXPECT_EQ(platform::textOf(firstRowValue(store().installation(), "cfg", "shipfiledr")),
              m_csv.string() + "/");
    // That folder now serves every carrier.
    screen.chooseCarrier(CarrierChoice::FedExPowerShip);
    // Choosing a carrier builds the path anew from the stored settings, so the folder picked for
    // the UPS file now applies to TRANS.IN too.
    EXPECT_EQ(screen.state().expfilename, m_csv.string() + "/TRANS.IN");
    screen.chooseCarrier(CarrierChoice::UpsWorldShip);
    ui().expectSaveFile((m_ship / "copy.csv").string(), "UPS CSV File:");
    screen.saveCsvAs();
    EXPECT_EQ(platform::textOf(firstRowValue(store().installation(), "cfg", "upscsvfile")),
              "copy.csv");
    // FedEx: the path only, nothing stored.
    screen.chooseCarrier(CarrierChoice::FedExGround);
    ui().expectSaveFile((m_ship / "mine.txt").string(), "Delimited file:");
    screen.saveDbfAs();
    // The path picked for FedEx lives in the screen's state alone. Since the setting still says
    // "fedexgnd", choosing a carrier again would bring the configured name back.
    EXPECT_EQ(screen.state().expfilename, (m_ship / "mine.txt").string());
    EXPECT_EQ(platform::textOf(firstRowValue(store().installation(), "cfg", "fdxgndfile")),
              "fedexgnd");
    finish();
}

TEST_P(CarrierFilesTest, TheFolderCheckProbesWithoutTouchingTheCarrierFile) {
    open();
    goldenData();
    // A file already waiting in the folder must survive the check, because the carrier's program
    // may not have read it yet. The check therefore has to try the folder with something other
    // than this name.
    testing::writeFile(m_ship / "TRANS.IN", "not yet read by the carrier");
    ShipFilesState state;
    state.shipcomp = std::string(kFedExPowerShipCaption);
    state.expfilename = (m_ship / "TRANS.IN").string();
    EXPECT_TRUE(chkpath(session(), state));
    EXPECT_EQ(testing::readFile(m_ship / "TRANS.IN"), "not yet read by the carrier");
    // Nothing of the probe is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_ship), fs::directory_iterator()), 1);

    state.expfilename = (m_ship / "gone" / "TRANS.IN").string();
    EXPECT_FALSE(chkpath(session(), state));
    // UPS has two folders to check. The table's folder is fine here, so the failure comes from the
    // CSV path, and clearing chkcsvfile takes that path out of the check.
    state.shipcomp = std::string(kUpsWorldShipCaption);
    state.expfilename = (m_ship / "ups.dbf").string();
    state.expcsvfile = (m_ship / "gone" / "ups.csv").string();
    EXPECT_FALSE(chkpath(session(), state));
    state.chkcsvfile = false;
    EXPECT_TRUE(chkpath(session(), state));
    // A drive letter changes the end of the message: instead of asking for another folder it asks
    // for a diskette and names the drive in upper case.
    setRow("cfg", {{"shipfiledr", Value("a:\\ship\\")}});
    state.shipcomp = std::string(kFedExGroundCaption);
    state.expfilename = "a:\\ship\\fedexgnd.TXT";
    EXPECT_FALSE(chkpath(session(), state));
    // Five checks give three messages, as the two that pass stay silent.
    EXPECT_EQ(messages(),
              (Strings{"Invalid FedEx PowerShip DBF path\r\rCannot locate export directory. "
                       "Please select another.",
                       "Invalid UPS WorldShip  CSV path\r\rCannot locate export directory. "
                       "Please select another.",
                       "Invalid FedEx Ground (RPS) DBF path\r\rCannot locate export directory. "
                       "Please check to make sure a diskette is in drive A"}));
    finish();
}

TEST_P(CarrierFilesTest, AnAbandonedExportStampsNothingAndKeepsTheOldFile) {
    open();
    goldenData();
    ShipFilesState state;
    state.shipcomp = std::string(kFedExGroundCaption);
    // The folder does not exist, so the write fails with ENOENT and counts as a drive that is not
    // ready. The question names the folder because the path has no drive letter.
    state.expfilename = (m_ship / "gone" / "fedexgnd.TXT").string();
    const std::string question = "Please check to make sure a diskette is in drive " +
                                 (m_ship / "gone").string() + "\r\rRetry Export?";
    // Yes tries the write again, which fails the same way and asks again; No ends the export. The
    // return value is then 0 and no order is stamped, since ship dates must not be set for a file
    // that was never written.
    ui().expectYesNo(question, true);
    ui().expectYesNo(question, false);
    EXPECT_EQ(shipfilesProgram(session(), state), 0);
    EXPECT_EQ(messages().back(), "FedEx Ground (RPS) DBF export process aborted.");
    EXPECT_TRUE(stamped().empty());
    finish();
}

TEST_P(CarrierFilesTest, TheRetryRuleRepeatsOnYesAndGivesUpAFileInUse) {
    open();
    // A fresh ExportFlags starts with both flags set, and failures clear them. That is why the
    // flags are reset between the cases below.
    ExportFlags flags;
    int calls = 0;
    ui().expectYesNo("The disk in drive A is full.\rPlease use another.\rRetry Export?", true);
    // The writer returns an errno value, or 0 for success. The first call reports a full disk, the
    // scripted Yes repeats it, and the second succeeds, so two calls leave the flag set.
    EXPECT_TRUE(writeWithRetry(session(), "A:\\x.txt", false, flags,
                               [&] { return ++calls == 1 ? ENOSPC : 0; }));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(flags.lexport);
    // In use: no question; the carrier file clears both flags, the CSV copy only its own.
    EXPECT_FALSE(writeWithRetry(session(), "A:\\x.csv", true, flags, [] { return EBUSY; }));
    EXPECT_TRUE(flags.lexport);
    EXPECT_FALSE(flags.lexport2);
    flags = {};
    EXPECT_FALSE(writeWithRetry(session(), "A:\\x.dbf", false, flags, [] { return EBUSY; }));
    EXPECT_FALSE(flags.lexport);
    EXPECT_FALSE(flags.lexport2);
    // Declining the retry clears lexport but leaves lexport2 set, unlike a file in use, which
    // clears both. The drive is shown as C although the path has a small c.
    ui().expectYesNo("Please make sure the disk in drive C is not write protected.\rRetry Export?",
                     false);
    flags = {};
    EXPECT_FALSE(writeWithRetry(session(), "c:\\x.dbf", false, flags, [] { return EROFS; }));
    EXPECT_FALSE(flags.lexport);
    EXPECT_TRUE(flags.lexport2);
    // A code outside the known groups is neither asked about nor turned into a flag; it is thrown,
    // so a caller has to expect an exception besides the false result.
    EXPECT_THROW((void)writeWithRetry(session(), "c:\\x.dbf", false, flags, [] { return EINVAL; }),
                 std::runtime_error);
    finish();
}

TEST_P(CarrierFilesTest, AnOrderGoneBeforeTheStampIsReportedAndTheOthersStamped) {
    open();
    goldenData();
    // The number without an order is reported and passed over, and the return value counts the
    // orders really stamped: 2 of the 3 given.
    EXPECT_EQ(stampShipDates(session(), {1000001, 424242, 1000003}), 2);
    EXPECT_EQ(messages(), (Strings{" Error 324 - Order not found! "}));
    EXPECT_EQ(stamped(), (std::vector<int64_t>{1000001, 1000003}));
    finish();
}

TEST_P(CarrierFilesTest, TheShipDatesLandTogetherOrNotAtAll) {
    open();
    goldenData();
    // Another workstation holds one of the exported orders.
    testing::SessionRig& other = newDataSetSession();
    // The lock has to come from a second session to stand for another workstation. The order must
    // be set before the seek, which looks the number up through it, and the lock then applies to
    // the record found.
    platform::Table* held =
        core::openedTable(*other.session, "orders", other.session->dataSet.datadir);
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->setOrder("ordernum"));
    ASSERT_TRUE(held->seek(Value(int64_t{1000003}), platform::SeekMode::Exact));
    ASSERT_TRUE(held->lock());
    // The locked order is the second of three, so an order before it and one after it are both
    // free, and still none is stamped. This differs from a missing order, which is skipped while
    // the others go ahead.
    EXPECT_EQ(stampShipDates(session(), {1000001, 1000003, 1000004}), 0);
    EXPECT_TRUE(stamped().empty());
    EXPECT_EQ(messages().size(), 1U);
    held->unlock();
    // The refused attempt leaves nothing behind that would block a repeat: once the lock is gone
    // the same list is stamped in full.
    EXPECT_EQ(stampShipDates(session(), {1000001, 1000003, 1000004}), 3);
    EXPECT_EQ(stamped(), (std::vector<int64_t>{1000001, 1000003, 1000004}));
    finish();
}

TEST_P(CarrierFilesTest, AFileLockedByAnotherProgramIsInUse) {
    open();
    const fs::path file = m_ship / "TRANS.IN";
    testing::writeFile(file, "old");
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The braces zero the start and length, and a length of 0 covers the whole file. An
    // F_OFD_SETLK lock belongs to the open file description, not to the process, so it conflicts
    // with a second open in this same process. An ordinary record lock would not.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    EXPECT_EQ(writeExportFile(file, "new"), EBUSY);
    ::close(fd);
    // The refused write must not have shortened the file, so the lock has to be noticed before any
    // old content is given up. Closing the descriptor released the lock, and the next write
    // replaces the text.
    EXPECT_EQ(testing::readFile(file), "old");
    EXPECT_EQ(writeExportFile(file, "new"), 0);
    EXPECT_EQ(testing::readFile(file), "new");
    // A missing folder is reported and not created, which is what leads to the retry question in
    // an export.
    EXPECT_EQ(writeExportFile(m_ship / "gone" / "TRANS.IN", "x"), ENOENT);
    finish();
}

// The TEST_P bodies above run through this instantiation alone, with the engine as their
// parameter, so each behaviour is checked on both storage engines.
QUORVANE_INSTANTIATE_ENGINES(CarrierFilesTest);

}  // namespace
}  // namespace quorvane::shipping
