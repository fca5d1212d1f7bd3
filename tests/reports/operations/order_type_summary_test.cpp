// Order Type Summary over the operations fixture and orders of its own: the eight rows per
// key, the refund sign and whole-unit rounding, the archived year, the pick lists, the
// spreadsheet's row order and the layout as laid out.
#include "reports/operations/order_type_summary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/session.h"
#include "maintenance/archive_years.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_page.h"
#include "platform/report/report_service.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "reports/operations/operations_fixture.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using platform::Date;
using platform::Value;
using reports::operations::OrderTypeScreen;
using Rows = std::vector<std::string>;

// Amounts go in as text and become decimals, so 12.40 is stored as written and not as the nearest
// binary fraction.
Value cash(const char* text) {
    return Value(platform::Decimal::parseOrThrow(text));
}

// Prints the first sheet one row per line, cells joined by "|". A float without a fraction loses
// its ".0", so 27.0 reads "27", and an empty cell shows as "-" so that it cannot be taken for an
// empty text.
constexpr const char* kSheetReader = R"(
import sys, openpyxl
book = openpyxl.load_workbook(open(sys.argv[1], "rb"), read_only=True)
def show(v):
    if v is None:
        return "-"
    if isinstance(v, float) and v == int(v):
        return str(int(v))
    return str(v).rstrip()
for r in book.worksheets[0].iter_rows(values_only=True):
    print("|".join(show(c) for c in r))
)";

/// Keys SP1, SP2, ASP and QQ1 besides the fixture's, a non-merchandise item N900, and
/// orders of February 2024 (amounts: shipping / tax; lines: item quantity x price):
///   3001 SP1 S A processed, sent 02/10  5.00 / 0.80  A100 1 x 12.40, N900 1 x 7.00 (no
///        merchandise), ZZZ9 1 x 3.00 (no SKU)
///   3002 SP1 B A processed              2.50 / 0.40  B200 2 x 5.00
///   3003 SP1 R A                        0.00 / -3.20 A100 -4 x 10.00
///   3004 SP1 Z A sent 02/12             4.00 / 0.00  A100 1 x 1.50
///   3005 SP1 S D (cancelled)            3.00 / 0.25  B200 1 x 5.00, line status D
///   3006 SP1 Q A                        9.00 / 0.00  no lines
///   3007 SP1 S E (empty parent)         1.00 / 1.00  A100 1 x 10.00
///   3008 SP1 S A 01/05/2024             0.00 / 0.00  B200 1 x 5.00
///   3010 SP2 S A processed, sent 02/20  0.00 / 0.00  A100 1 x 0.50
///   3020 QQ1 Q A                        2.00 / 0.00
/// and archived 2023: 2901 SP1 S A 06/01/2023 processed, sent 06/02  1.00 / 0.10  A100 2 x
/// 10.00.
class OrderTypeTest : public OperationsReportTest {
protected:
    // The base SetUp() goes first because data() and store() are used right after it. The live
    // orders and lines are written next, then the 2023 folder with its one order, so each test
    // starts from the same totals.
    void SetUp() override {
        OperationsReportTest::SetUp();
        platform::Database& db = data();
        for (const char* key : {"SP1", "SP2", "ASP", "QQ1"}) {
            appendRow(db, "adverts",
                      {{"advert", Value(key)}, {"addesc", Value(std::string("Key ") + key)},
                       {"admaildate", Value(Date(2024, 1, 15))}});
        }
        // Two rows make N900 non-merchandise: skus leads from the item to SKU-N, and skumast marks
        // that SKU. ZZZ9 gets no row in either table, so its lines have no SKU to lead to.
        appendRow(db, "skus", {{"item", Value("N900")}, {"sku", Value("SKU-N")}});
        appendRow(db, "skumast", {{"sku", Value("SKU-N")}, {"nonmerch", Value(true)}});
        // The braced rows below fill these fields by position, so a field moved or inserted here
        // shifts every value after it. An empty sent date means the order was not sent.
        struct O {
            int64_t num;
            const char* key;
            const char* type;
            const char* status;
            Date date;
            bool processed;
            Date sent;
            const char* shipping;
            const char* tax;
        };
        struct L {
            int64_t num;
            const char* item;
            int64_t quanto;
            const char* unlist;
            const char* status;
        };
        const Date feb(2024, 2, 15);
        const std::vector<O> orders = {
            {3001, "SP1", "S", "A", feb, true, Date(2024, 2, 10), "5.00", "0.80"},
            {3002, "SP1", "B", "A", feb, true, Date(), "2.50", "0.40"},
            {3003, "SP1", "R", "A", feb, false, Date(), "0.00", "-3.20"},
            {3004, "SP1", "Z", "A", feb, false, Date(2024, 2, 12), "4.00", "0.00"},
            {3005, "SP1", "S", "D", feb, false, Date(), "3.00", "0.25"},
            {3006, "SP1", "Q", "A", feb, false, Date(), "9.00", "0.00"},
            {3007, "SP1", "S", "E", feb, true, Date(2024, 2, 10), "1.00", "1.00"},
            {3008, "SP1", "S", "A", Date(2024, 1, 5), false, Date(), "0.00", "0.00"},
            {3010, "SP2", "S", "A", Date(2024, 2, 20), true, Date(2024, 2, 20), "0.00", "0.00"},
            {3020, "QQ1", "Q", "A", feb, false, Date(), "2.00", "0.00"},
        };
        // Orders 3006 and 3020 have no lines on purpose. The refund 3003 has a negative quantity
        // and a positive price, which makes its merchandise -40.00.
        const std::vector<L> lines = {
            {3001, "A100", 1, "12.40", ""}, {3001, "N900", 1, "7.00", ""},
            {3001, "ZZZ9", 1, "3.00", ""},  {3002, "B200", 2, "5.00", ""},
            {3003, "A100", -4, "10.00", ""}, {3004, "A100", 1, "1.50", ""},
            {3005, "B200", 1, "5.00", "D"}, {3007, "A100", 1, "10.00", ""},
            {3008, "B200", 1, "5.00", ""},  {3010, "A100", 1, "0.50", ""},
        };
        // The target database is a parameter so that live and archived orders are built the same
        // way.
        const auto addOrder = [this](platform::Database& to, const O& o) {
            appendRow(to, "orders",
                      {{"ordernum", Value(o.num)}, {"custnum", Value(int64_t{1})},
                       {"advert", Value(o.key)}, {"odr_type", Value(o.type)},
                       {"odr_status", Value(o.status)}, {"odr_date", Value(o.date)},
                       {"processed", Value(o.processed)}, {"senttopos", Value(o.sent)},
                       {"shipping", cash(o.shipping)}, {"tax", cash(o.tax)}});
        };
        const auto addLine = [this](platform::Database& to, const L& l) {
            appendRow(to, "items",
                      {{"ordernum", Value(l.num)}, {"item", Value(l.item)},
                       {"quanto", Value(l.quanto)}, {"it_unlist", cash(l.unlist)},
                       {"it_status", Value(l.status)}});
        };
        for (const O& o : orders) {
            addOrder(db, o);
        }
        for (const L& l : lines) {
            addLine(db, l);
        }
        // This row lists 2023 as an archived year and names its folder; the orders themselves go
        // into the separate database opened below.
        appendRow(db, "ordrhist", {{"year", Value(int64_t{2023})}, {"dirname", Value("2023")}});
        platform::Database& year = *store().yearFolder("maindata", 2023);
        // The tables must exist before the two appends below. payments is created too and stays
        // empty.
        for (const char* table : {"orders", "items", "payments"}) {
            year.createTable(store().registry().get(table));
        }
        addOrder(year, {2901, "SP1", "S", "A", Date(2023, 6, 1), true, Date(2023, 6, 2), "1.00",
                        "0.10"});
        addLine(year, {2901, "A100", 2, "10.00", ""});
    }

    /// Chooses the keys in the order given, each through the match box.
    void choose(OrderTypeScreen& screen, const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            for (size_t n = 0; n < screen.availableLines().size(); ++n) {
                // The blank after the key stops a short key from matching a longer one that begins
                // with it. A key that is not in the list is passed over without a failure, so
                // tests that depend on the choice check chosenKeys() or the rows.
                if (screen.availableLines()[n].text.starts_with(key + " ")) {
                    screen.setAvailableCurrent(static_cast<int>(n));
                    screen.MoveAllItem();
                    // The move has changed the available list, so the index is stale and the
                    // search for the next key starts again from the top.
                    break;
                }
            }
        }
    }

    /// advert|ordertyp|quantity|merchdollr|shipdollr|taxdollr|odrtotal of a run's rows.
    Rows reported(size_t run) {
        Rows out;
        // at() throws when there was no such run, so a missing report fails the test instead of
        // reading past the end.
        for (const platform::Record& row : m_rig->reports.requests().at(run).records) {
            std::string text = platform::alltrim(platform::textOf(row.get("advert"))) + "|" +
                               platform::alltrim(platform::textOf(row.get("ordertyp")));
            for (const char* field :
                 {"quantity", "merchdollr", "shipdollr", "taxdollr", "odrtotal"}) {
                text += "|" + std::to_string(platform::integerOf(row.get(field)));
            }
            out.push_back(text);
        }
        return out;
    }

    // Works on the session's own logins table, so a session must be open. Only the row of JOE is
    // changed; with it on, preview() goes on to offer the spreadsheet.
    void setPreference(bool on) {
        platform::Table& logins = *m_rig->session->area("logins");
        for (logins.goTop(); !logins.eof(); logins.skip()) {
            if (platform::rtrim(platform::textOf(logins.get("sales_id"))) == "JOE") {
                logins.replace("rpttoxls", Value(on));
            }
        }
    }
};

// February 2024, the keys chosen SP2 then SP1.
const Rows kFebruary = {
    "SP1|Orders|2|27|11|1|6",           "SP1|Backorders|1|10|3|0|6",
    "SP1|Refunds|1|40|0|3|6",           "SP1|Zero Values|1|2|4|0|6",
    "SP1|Cancellations|1|5|3|0|6",      "SP1|Sales (Processed)|1|22|8|1|6",
    "SP1|Sales (sent to STS)|1|12|5|1|6", "SP1|NET|2|14|9|1|6",
    "SP2|Orders|1|1|0|0|1",             "SP2|Backorders|0|0|0|0|1",
    "SP2|Refunds|0|0|0|0|1",            "SP2|Zero Values|0|0|0|0|1",
    "SP2|Cancellations|0|0|0|0|1",      "SP2|Sales (Processed)|1|1|0|0|1",
    "SP2|Sales (sent to STS)|1|1|0|0|1", "SP2|NET|1|1|0|0|1",
};

// The input is in cents: 1250 is 12.50 and gives 13, and -1250 gives -13, so a refund rounds to
// the same size as a sale of that amount. 49 stays below half a unit and gives 0, while -50 gives
// -1.
TEST(OrderTypeRounding, WholeUnitsRoundHalfAwayFromZero) {
    const std::vector<std::pair<int64_t, int64_t>> cases = {
        {1240, 12}, {1250, 13}, {1249, 12}, {-1250, -13}, {-4000, -40}, {49, 0}, {-50, -1}, {0, 0}};
    for (const auto& [cents, units] : cases) {
        EXPECT_EQ(reports::operations::wholeUnitsOf(cents), units) << cents;
    }
}

TEST_P(OrderTypeTest, EightRowsPerKeyThenPrinterAndSpreadsheetInWrittenOrder) {
    QUORVANE_REQUIRE_PYTHON();
    core::Session& s = open();
    setPreference(true);
    OrderTypeScreen screen(s);
    EXPECT_EQ(screen.range(), core::ReportRange::Today);
    EXPECT_EQ(screen.begdate(), Date(2024, 3, 5));
    screen.setBegdate(Date(2024, 2, 1));
    screen.setEnddate(Date(2024, 2, 29));
    // Chosen against key order on purpose: the report sorts SP1 first, while the spreadsheet
    // starts with SP2, so the two orders can be told apart.
    choose(screen, {"SP2", "SP1"});
    EXPECT_EQ(screen.chosenKeys(), (Rows{"SP2", "SP1"}));
    TempDir folder;
    const std::filesystem::path file = folder.path() / "types.xlsx";
    // The answers are queued in the order preview() asks for them: printer, export, then the file
    // name.
    ui().expectYesNo("Send to printer?", true);
    ui().expectYesNo("Export report contents to Excel?", true);
    ui().expectSaveFile(file.string(), "Export to:");
    screen.preview();
    // Yes to the printer question makes a second run, with the same rows as the preview but sent
    // to the print dialog.
    ASSERT_EQ(m_rig->reports.requests().size(), 2U);
    EXPECT_EQ(m_rig->reports.requests()[0].layout, "ordrtype");
    EXPECT_EQ(m_rig->reports.requests()[0].output, platform::ReportRequest::Output::Preview);
    EXPECT_EQ(m_rig->reports.requests()[1].output, platform::ReportRequest::Output::PrintDialog);
    // SP1 "Orders" adds 3001, 3002 and 3005: 12.40 + 10.00 + 5.00 = 27.40, shown as 27, with
    // shipping 10.50 shown as 11. N900 and ZZZ9 add nothing, and the backorder brings money but no
    // quantity, hence 2. "Refunds" turns -40.00 and -3.20 into 40 and 3. "NET" equals the sent
    // sales plus the zero-value order: 12.40 + 1.50 = 13.90, shown as 14.
    EXPECT_EQ(reported(0), kFebruary);
    EXPECT_EQ(reported(1), kFebruary);
    // Only the "Orders" row carries the mail date and the list line.
    const platform::Record& first = m_rig->reports.requests()[0].records.at(0);
    EXPECT_EQ(first.get("admaildate").date(), Date(2024, 1, 15));
    EXPECT_TRUE(platform::textOf(first.get("descline")).starts_with("SP1       Key SP1"));
    EXPECT_TRUE(m_rig->reports.requests()[0].records.at(1).get("admaildate").date().isEmpty());
    // The spreadsheet: the "Orders" rows in the order chosen, then the rest key by key.
    int status = 0;
    const std::string sheet = runCommand(std::string(kPython) + " -c " +
                                             shellQuoted(kSheetReader) + " " +
                                             shellQuoted(file.string()),
                                         status);
    ASSERT_EQ(status, 0) << sheet;
    Rows lines;
    std::istringstream in(sheet);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // One heading row and eight rows for each of the two keys.
    ASSERT_EQ(lines.size(), 17U);
    EXPECT_EQ(lines[0], "advert|addesc|ordertyp|quantity|merchdollr|shipdollr|taxdollr");
    EXPECT_EQ(lines[1], "SP2|Key SP2|Orders|1|1|0|0");
    EXPECT_EQ(lines[2], "SP1|Key SP1|Orders|2|27|11|1");
    EXPECT_EQ(lines[3], "SP1|Key SP1|Backorders|1|10|3|0");
    EXPECT_EQ(lines[9], "SP1|Key SP1|NET|2|14|9|1");
    EXPECT_EQ(lines[10], "SP2|Key SP2|Backorders|0|0|0|0");
    EXPECT_EQ(lines[16], "SP2|Key SP2|NET|1|1|0|0");
    finish();
}

TEST_P(OrderTypeTest, AllReadsTheArchivedYearFrom1980) {
    core::Session& s = open();
    OrderTypeScreen screen(s);
    screen.chooseRange(core::ReportRange::All);
    // All leaves the first date empty on the screen; print() then fills in 1980 and today's date,
    // as checked below.
    EXPECT_TRUE(screen.begdate().isEmpty());
    choose(screen, {"SP1"});
    screen.print();
    EXPECT_EQ(screen.begdate(), Date(1980, 1, 1));
    EXPECT_EQ(screen.enddate(), Date(2024, 3, 5));
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    EXPECT_EQ(m_rig->reports.requests()[0].output, platform::ReportRequest::Output::PrintDialog);
    // 3008 of January and the archived 2901 join February's orders.
    const Rows rows = reported(0);
    ASSERT_EQ(rows.size(), 8U);
    // Merchandise is 27.40 + 5.00 + 20.00 = 52.40. Tax is 1.45 + 0.10 = 1.55, shown as 2; rounded
    // order by order it would come to 1, so the sum is rounded and not its parts.
    EXPECT_EQ(rows[0], "SP1|Orders|4|52|12|2|8");
    EXPECT_EQ(rows[5], "SP1|Sales (Processed)|2|42|9|1|8");
    // 2901 was sent and raises the net to 33.90, shown as 34. 3008 was never sent and stays out,
    // which is why the quantity is 3 and not 4.
    EXPECT_EQ(rows[7], "SP1|NET|3|34|10|1|8");
    finish();
}

TEST_P(OrderTypeTest, NothingCountedEndsTheRun) {
    core::Session& s = open();
    OrderTypeScreen screen(s);
    screen.setBegdate(Date(2024, 2, 1));
    screen.setEnddate(Date(2024, 2, 29));
    screen.preview();  // no key chosen
    // The only order of QQ1 has type Q, which none of the eight rows counts, so choosing this key
    // ends like choosing none.
    choose(screen, {"QQ1"});  // orders of another type only
    screen.preview();
    EXPECT_EQ(messages(), (Rows{std::string(reports::operations::kOrderTypeNothing),
                                std::string(reports::operations::kOrderTypeNothing)}));
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

TEST_P(OrderTypeTest, PickListsMoveByHighlightMatchAndRemoveAll) {
    core::Session& s = open();
    OrderTypeScreen screen(s);
    // Every key of adverts, whatever its kind, in key order.
    ASSERT_EQ(screen.availableLines().size(), 7U);
    EXPECT_TRUE(screen.availableLines()[0].text.starts_with("ASP       Key ASP           "
                                                            "01/15/2024"));
    EXPECT_TRUE(screen.addEnabled());
    EXPECT_FALSE(screen.removeEnabled());
    EXPECT_FALSE(screen.removeAllEnabled());
    screen.setMatch("  ");
    // A match text of blanks moves nothing, puts the focus back on the match box and gives the one
    // message checked at the end.
    screen.MoveMatching();
    EXPECT_TRUE(screen.focusOnMatch());
    screen.setMatch("sp");
    EXPECT_EQ(screen.match(), "SP");
    // The match looks at the start of the key: SP1 and SP2 move, while ASP stays although it
    // contains SP.
    screen.MoveMatching();
    EXPECT_EQ(screen.chosenKeys(), (Rows{"SP1", "SP2"}));
    EXPECT_TRUE(screen.removeEnabled());
    EXPECT_TRUE(screen.removeAllEnabled());
    ASSERT_EQ(screen.availableLines().size(), 5U);
    EXPECT_TRUE(screen.availableLines()[0].text.starts_with("ASP "));
    // SP1 removed and chosen again goes to the end of the choice order.
    screen.chooseSelected(0);
    EXPECT_EQ(screen.chosenKeys(), Rows{"SP2"});
    EXPECT_TRUE(screen.removeAllEnabled());  // stays as it was until the screen is active again
    // Activating the screen does not switch the button off here, as SP2 is still chosen;
    // removeAll() below does.
    screen.activate();
    EXPECT_TRUE(screen.removeAllEnabled());
    choose(screen, {"SP1"});
    EXPECT_EQ(screen.chosenKeys(), (Rows{"SP2", "SP1"}));
    screen.removeAll();
    EXPECT_TRUE(screen.chosenKeys().empty());
    EXPECT_EQ(screen.availableLines().size(), 7U);
    EXPECT_FALSE(screen.removeEnabled());
    EXPECT_FALSE(screen.removeAllEnabled());
    // Exit asks first.
    ui().expectYesNo("Exit?", false);
    screen.exit();
    EXPECT_FALSE(screen.closed());
    ui().expectYesNo("Exit?", true);
    screen.exit();
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(messages(), Rows{std::string(reports::operations::kOrderTypeNoMatch)});
    finish();
}

TEST_P(OrderTypeTest, WithoutTheYearListEachLoaderSaysSoAndTheLiveOrdersCount) {
    // Builds a second data set that lacks ordrhist. Its SP1 has a single order, so a count of 1
    // below shows that the rows come from here and not from the orders of SetUp().
    platform::Database& bare = fullDataSet("noyears", {"ordrhist"});
    appendRow(bare, "adverts", {{"advert", Value("SP1")}, {"addesc", Value("Key SP1")}});
    appendRow(bare, "orders",
              {{"ordernum", Value(int64_t{4001})}, {"advert", Value("SP1")},
               {"odr_type", Value("S")}, {"odr_status", Value("A")},
               {"odr_date", Value(Date(2024, 2, 15))}, {"shipping", cash("5.00")}});
    // reported(), messages and the report requests are read through the rig, so it has to be
    // switched before anything runs. open() is not used in this test, which is why the login name
    // is set by hand.
    m_rig = &newDataSetSession("noyears");
    core::Session& s = *m_rig->session;
    s.login.lastid = "JOE";
    OrderTypeScreen screen(s);
    screen.setBegdate(Date(2024, 2, 1));
    screen.setEnddate(Date(2024, 2, 29));
    choose(screen, {"SP1"});
    screen.print();
    const std::string missing(maintenance::kOrdrhistMissingText);
    // The same text comes twice, once from each loader, and neither stops the report.
    EXPECT_EQ(messages(), (Rows{missing, missing}));
    ASSERT_EQ(m_rig->reports.requests().size(), 1U);
    // An order without lines still counts: quantity 1, no merchandise, 5.00 of shipping.
    EXPECT_EQ(reported(0).at(0), "SP1|Orders|1|0|5|0|1");
    finish();
}

/// Lays each run out through the program's layouts and keeps its page texts.
class LayingOut : public platform::ReportService {
public:
    LayingOut(const platform::ReportCatalog& catalog, platform::Ui& ui) : m_pdf(catalog, ui) {}
    // Only builds the pages in memory and gathers their texts, so a test can read the finished
    // layout without a file or printer. When the layout cannot be built it reports failure and
    // leaves the text as it was.
    platform::ReportOutcome run(const platform::ReportRequest& request) override {
        platform::ReportDocument document;
        if (!m_pdf.build(request, document)) {
            return platform::ReportOutcome::Failed;
        }
        for (const platform::Page& page : document.pages) {
            for (const platform::TextItem& item : page.texts) {
                // The line break after each item lets a search for "\nNET\n" find a whole text and
                // not part of a longer one.
                text += item.text + "\n";
            }
        }
        return platform::ReportOutcome::Done;
    }
    // Grows with each run and is never cleared, so one object should serve one report.
    std::string text;

private:
    platform::PdfReportService m_pdf;
};

TEST_P(OrderTypeTest, TheLayoutPrintsAGroupPerKey) {
    core::Session& s = open();
    platform::ReportCatalog catalog;
    reports::operations::registerOrderTypeLayouts(catalog);
    LayingOut laid(catalog, ui());
    // Takes the place of the recording service for this run, so print() ends in run() above.
    s.context().setReports(&laid);
    OrderTypeScreen screen(s);
    screen.setBegdate(Date(2024, 2, 1));
    screen.setEnddate(Date(2024, 2, 29));
    choose(screen, {"SP1"});
    screen.print();
    // Puts the fixture's service back before laid goes out of scope; otherwise the context would
    // keep a pointer to a destroyed object.
    s.context().setReports(&m_rig->reports);
    EXPECT_NE(laid.text.find("Order Type Summary By Source Key and Order Date"), std::string::npos);
    EXPECT_NE(laid.text.find("SP1  Key SP1   (6 orders in range)"), std::string::npos);
    // The key's rows in the order written: "Orders" first, "NET" last.
    size_t at = laid.text.find("(6 orders in range)");
    for (std::string_view label : reports::operations::kOrderTypeRows) {
        const size_t found = laid.text.find("\n" + std::string(label) + "\n", at);
        ASSERT_NE(found, std::string::npos) << label;
        // Moves on by one character only. The line break that ends this label stays ahead of the
        // search, where it can also serve as the one before the next label.
        at = found + 1;
    }
    finish();
}

// Runs each TEST_P above once per engine; OrderTypeRounding is a plain TEST and does not need it.
QUORVANE_INSTANTIATE_ENGINES(OrderTypeTest);

}  // namespace
}  // namespace quorvane::testing
