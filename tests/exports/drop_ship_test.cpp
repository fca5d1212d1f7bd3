/*
 * Runs the drop-ship export screen and the by-vendor report against a small seeded data set. The
 * fixture stores vendors, customers, SKUs and settings; each test adds orders and lines, opens a
 * session, queues the answers to expected prompts and then runs the screen. Results are read back
 * from the shown messages, the log table and the export date stamped on the order. Mail goes to a
 * local SMTP peer and faxes to a generated shell script, so both the success and the failure paths
 * run for real. Settings and orders are stored before the screen is built, because its vendor list
 * is filled from them.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "exports/drop_ship/drop_ship_by_vendor.h"
#include "exports/drop_ship/drop_ship_files.h"
#include "exports/report_layouts.h"
#include "platform/report/report_service.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "printing/document_pdf.h"
#include "support/data_set_screen_fixture.h"
#include "support/file_support.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/smtp_peer.h"
#include "support/temp_dir.h"

namespace quorvane::exports {
namespace {

using platform::Date;
using platform::ReportRequest;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;
using Strings = std::vector<std::string>;

const Date kToday(2024, 3, 5);  // the fixture's clock

/// PDF runs go to their file; every other run is recorded.
class PdfOrRecorded : public platform::ReportService {
public:
    // Only the PDF service is owned here. The recorder is held by reference and must outlive this
    // object, since the tests read its requests afterwards.
    PdfOrRecorded(const platform::ReportCatalog& catalog, platform::Ui& ui,
                  platform::RecordingReportService& recorded)
        : m_pdf(catalog, ui), m_recorded(recorded) {}
    // The split lets the mail test read the text of a real PDF, while the report test inspects the
    // layout, values and records of a preview that was never drawn.
    platform::ReportOutcome run(const ReportRequest& request) override {
        if (request.output == ReportRequest::Output::Pdf) {
            return m_pdf.run(request);
        }
        return m_recorded.run(request);
    }

private:
    platform::PdfReportService m_pdf;
    platform::RecordingReportService& m_recorded;
};

// Builds the closing message from two counts and derives the third. For completed(1, 2) the lines
// show 1 exported, 2 - 1 = 1 not exported and 2 attempted, each padded on the left to seven
// characters. Carriage returns separate the lines.
std::string completed(int64_t exported, int64_t attempted) {
    const auto n = [](int64_t v) { return platform::padLeft(std::to_string(v), 7); };
    return "Export has been completed.\r\rOrders Exported:      " + n(exported) +
           "\rOrders Not Exported:  " + n(attempted - exported) +
           "\rTotal Attempted:      " + n(attempted);
}

// Shared data for both screens: vendor 20 is served by e-mail and vendor 30 by fax, so the choice
// of SKU on a line decides which way an order is sent.
class DropShipTest : public testing::DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        testing::ensureGuiApplication();
        m_docs = m_dir.path() / "drop ship";
        std::filesystem::create_directories(m_docs);
        // These are the settings a run needs to get past its opening checks. Single tests
        // overwrite one of them, such as the mail server or the export folder, and leave the rest
        // in place.
        setDatacfg({{"co_name", Value("Harrow Goods")},
                    {"co_fax", Value("(555) 111-2222")},
                    {"dropshpdir", Value(m_docs.string())},
                    {"mailserver", Value("mail.harrow.test")},
                    {"mailsender", Value("orders@harrow.test")},
                    {"commport", Value("COM1")}});
        // The screens sort by company name, not by number, so vendor 30 comes before vendor 20
        // whenever both are listed.
        addVendor(20, "Tea Traders", "Email");
        addVendor(30, "Bean Brokers", "Fax");
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{500})},
                   {"firstname", Value("Mary")},
                   {"lastname", Value("Buyer")},
                   {"addr", Value("1 Main St")},
                   {"city", Value("Salem")},
                   {"state", Value("MA")},
                   {"zipcode", Value("01970")}});
        appendRow(data(), "cust",
                  {{"custnum", Value(int64_t{501})},
                   {"firstname", Value("Tom")},
                   {"lastname", Value("Gift")},
                   {"addr", Value("2 Elm St")},
                   {"city", Value("Boston")},
                   {"state", Value("MA")},
                   {"zipcode", Value("02101")}});
        addSku("TEA", "Green tea", 20, true);
        addSku("BEAN", "Coffee beans", 30, true);
        // This SKU belongs to vendor 20 but isn't flagged for drop shipping. The export list still
        // takes it, whereas the report leaves it out.
        addSku("CUP", "Tea cup", 20, false);
        addLogin("ABC", "x");
    }

    // Prepares the session for these screens. The switches table has to be open before the
    // client's row is selected, and the layouts have to be registered in the catalog that the PDF
    // service draws from.
    void readySession(core::Session& s) override {
        // This matches the login added in SetUp and comes back as the sales_id at the end of each
        // log row.
        s.login.lastid = "ABC";
        // The login opens the client's feature row.
        if (s.area("switches") == nullptr) {
            core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        }
        ASSERT_TRUE(config::selectClientSwitches(s));
        registerDropShipLayouts(s.context().reportLayouts());
        // The session is given a plain pointer, so the fixture member keeps the service alive
        // after this function returns.
        m_service =
            std::make_unique<PdfOrRecorded>(s.context().reportLayouts(), m_rig->ui, m_rig->reports);
        s.context().setReports(m_service.get());
    }

    // The vendor number is worked into the mail name and the last digits of the fax number, so a
    // log row shows whose contact was used. Vendor 30, for example, gets a fax number ending in
    // 0130. That pattern expects a two-digit number.
    void addVendor(int64_t number, const std::string& company, const std::string& method) {
        appendRow(data(), "vendor",
                  {{"vendornum", Value(number)},
                   {"company", Value(company)},
                   {"address", Value("1 Leaf Road")},
                   {"city", Value("Portland")},
                   {"state", Value("OR")},
                   {"zipcode", Value("97201")},
                   {"country", Value("USA")},
                   {"senddropsh", Value(method)},
                   {"c1frstname", Value("Ann")},
                   {"c1lastname", Value("Lee")},
                   {"c1email", Value("sales" + std::to_string(number) + "@vendor.test")},
                   {"c1fax", Value("(503) 555-01" + std::to_string(number))}});
    }
    // A SKU needs a row in two tables: both carry the description, but the vendor and the
    // drop-ship flag are stored only in skumast.
    void addSku(const std::string& item, const std::string& desc, int64_t vendor, bool dropship) {
        appendRow(data(), "skus",
                  {{"item", Value(item)}, {"sku", Value(item)}, {"desc", Value(desc)}});
        appendRow(data(), "skumast",
                  {{"sku", Value(item)},
                   {"defaultdsc", Value(desc)},
                   {"vendornum", Value(vendor)},
                   {"dropship", Value(dropship)}});
    }
    // The defaults describe an order that is ready to export, so a test names only the field that
    // should make a difference. A ship-to of 0 leaves customer 500 as the recipient.
    void addOrder(int64_t ordernum, const Fields& changes = {}, int64_t shipto = 0) {
        Fields fields = {{"ordernum", Value(ordernum)},
                         {"custnum", Value(int64_t{500})},
                         {"shiptocust", Value(shipto)},
                         {"odr_type", Value("S")},
                         {"odr_date", Value(Date(2024, 3, 1))},
                         {"dropship", Value(true)},
                         {"processed", Value(true)}};
        for (const auto& change : changes) {
            // A change to a default field replaces its value, as with processed set to false. A
            // field that isn't among the defaults, such as holduntil, is appended. Either way it
            // appears once in the row.
            bool replaced = false;
            for (auto& field : fields) {
                if (field.first == change.first) {
                    field.second = change.second;
                    replaced = true;
                }
            }
            if (!replaced) {
                fields.push_back(change);
            }
        }
        appendRow(data(), "orders", fields);
    }
    // An empty status or "A" counts as a waiting line in the export list, while "D" marks an
    // inactive one.
    void addLine(int64_t ordernum, const std::string& item, int64_t qty,
                 const std::string& status = "") {
        appendRow(data(), "items",
                  {{"ordernum", Value(ordernum)},
                   {"item", Value(item)},
                   {"quanto", Value(qty)},
                   {"it_status", Value(status)}});
    }
    // Writes to the first row and creates it if the table is empty. Fields that aren't named keep
    // their values, so a test can change one setting without repeating those from SetUp.
    void setDatacfg(const Fields& fields) {
        auto t = data().open(*m_registry.find("datacfg"), "datacfg_set");
        t->goTop();
        if (t->eof()) {
            (void)t->appendBlank();
        }
        t->replace(fields);
    }
    // Changes an existing vendor, found by its exact number. A failed assertion here ends only
    // this helper, not the test that called it.
    void setVendor(int64_t number, const Fields& fields) {
        auto t = data().open(*m_registry.find("vendor"), "vendor_set");
        ASSERT_TRUE(t->setOrder("vendornum"));
        ASSERT_TRUE(t->seek(Value(number), platform::SeekMode::Exact));
        t->replace(fields);
    }
    void setSwitch(const std::string& field, const Value& value) {
        setInstallationRow("switches", {{field, value}});
    }
    // Gives three distinct answers: the stamped date, an empty text for an order not yet exported,
    // and "<missing>" if the order can't be found. A lost order therefore can't pass as an unsent
    // one.
    std::string sentDate(int64_t ordernum) {
        auto t = data().open(*m_registry.find("orders"), "orders_read");
        if (!t->setOrder("ordernum") || !t->seek(Value(ordernum), platform::SeekMode::Exact)) {
            return "<missing>";
        }
        const Value v = t->get("expdropshp");
        return v.isDate() && !v.date().isEmpty() ? v.date().toMdy() : "";
    }
    // Joins the chosen columns with bars, so an unused one shows as nothing between two bars. The
    // comments column is left out because it can hold text from the server or the fax command;
    // logComments() reads it separately.
    Strings logRows() {
        return boxRows("Drop_Shipment_Log", {"ordernum", "vendornum", "sent_via", "sent_ok", "fax",
                                             "email", "sales_id"});
    }
    std::vector<std::string> logComments() {
        auto t = data().open(*m_registry.find("Drop_Shipment_Log"), "log_read");
        std::vector<std::string> out;
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(platform::textOf(t->get("comments")));
        }
        return out;
    }
    /// The order numbers of `tmpvs`, in its order.
    Strings listedOrders(core::Session& s) {
        Strings out;
        // The list exists only once buildshiptemp() has run in this session, so call that first.
        platform::Table* t = s.area("tmpvs");
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(std::to_string(t->get("ordernum").integer()) + ":" +
                          platform::alltrim(platform::textOf(t->get("item"))));
        }
        return out;
    }

    /// A fax command whose n-th call ends with the n-th of `codes`, writing its arguments.
    std::string fakeFax(const std::vector<int>& codes) {
        const std::filesystem::path script = m_dir.path() / "fake-fax.sh";
        // Each fax starts a new process, so the call number has to be kept in a file. A missing
        // file counts as 0, which makes the first call number 1.
        const std::filesystem::path count = m_dir.path() / "fax-count";
        std::ofstream out(script);
        out << "#!/bin/sh\n"
            << "n=$(cat '" << count.string() << "' 2>/dev/null || echo 0)\n"
            << "n=$((n+1)); echo $n > '" << count.string() << "'\n"
            << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << faxArgs().string() << "'; done\n"
            << "case $n in\n";
        // The shell cases count from 1 while the vector counts from 0. With codes {0, 3} the first
        // call exits with 0 and the second with 3; a further call would match no case and end with
        // 0.
        for (size_t i = 0; i < codes.size(); ++i) {
            // The error text is written for code 0 as well, which lets a test check that a
            // successful fax leaves it out of the log.
            out << "  " << (i + 1) << ") echo 'line busy' >&2; exit " << codes[i] << ";;\n";
        }
        out << "esac\nexit 0\n";
        // The script must be complete on disk and no longer open for writing before anything tries
        // to run it.
        out.close();
        // A newly written file isn't executable, so the owner's execute right has to be added.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        return script.string();
    }
    // Holds one argument per line, appended call after call, so the first lines belong to the
    // first fax.
    std::filesystem::path faxArgs() const { return m_dir.path() / "fax-args.txt"; }

    testing::TempDir m_dir;
    std::filesystem::path m_docs;
    std::unique_ptr<PdfOrRecorded> m_service;
};

// --- the list ---------------------------------------------------------------------------------

TEST_P(DropShipTest, TheListTakesTheWaitingLinesOfDropShipOrders) {
    addOrder(1000001);
    addLine(1000001, "TEA", 2);
    addLine(1000001, "CUP", 1);        // not a drop-ship SKU but its vendor is named: listed
    addLine(1000001, "BEAN", 1, "D");  // an inactive line
    // Held until the clock's own day: this order is listed only when act_hld_dt is true. The next
    // one, held until the day before, is listed either way.
    addOrder(1000002, {{"holduntil", Value(kToday)}});
    addLine(1000002, "TEA", 1);
    addOrder(1000003, {{"holduntil", Value(Date(2024, 3, 4))}});
    addLine(1000003, "TEA", 1);
    // From here to 1000009 each order differs from the defaults in one field, and that alone keeps
    // it out of all four expected lists.
    addOrder(1000004, {{"fxshipdate", Value(Date(2024, 3, 2))}});
    addLine(1000004, "TEA", 1);
    addOrder(1000005, {{"shiptrack", Value("1Z999")}});
    addLine(1000005, "TEA", 1);
    addOrder(1000006, {{"odr_type", Value("R")}});
    addLine(1000006, "TEA", 1);
    addOrder(1000007, {{"odr_status", Value("D")}});
    addLine(1000007, "TEA", 1);
    addOrder(1000008, {{"processed", Value(false)}});
    addLine(1000008, "TEA", 1);
    addOrder(1000009, {{"dropship", Value(false)}});
    addLine(1000009, "TEA", 1);
    // Already exported, so it appears only when includeExported is set.
    addOrder(1000010, {{"expdropshp", Value(Date(2024, 3, 3))}});
    addLine(1000010, "TEA", 1);
    // An old order date doesn't matter until a date range is given; only the DateRange case drops
    // this order.
    addOrder(1000011, {{"odr_date", Value(Date(2023, 1, 1))}});
    addLine(1000011, "BEAN", 3, "A");
    addOrder(1000012);
    addLine(1000012, "BEAN", 1, "D");  // only inactive lines: its vendor does not appear

    struct Case {
        const char* name;
        bool holdToday;
        DropShipCriteria criteria;
        Strings orders;
    };
    // The range in the last case begins on 1 March, the default order date, and still returns
    // those orders, so the first day is included.
    const Case cases[] = {
        {"HoldTodayPassed",
         true,
         {},
         {"1000001:TEA", "1000001:CUP", "1000002:TEA", "1000003:TEA", "1000011:BEAN"}},
        {"AtStart", false, {}, {"1000001:TEA", "1000001:CUP", "1000003:TEA", "1000011:BEAN"}},
        {"WithExported",
         false,
         {.includeExported = true},
         {"1000001:TEA", "1000001:CUP", "1000003:TEA", "1000010:TEA", "1000011:BEAN"}},
        {"DateRange",
         false,
         {.exportAll = false, .begdate = Date(2024, 3, 1), .enddate = Date(2024, 3, 5)},
         {"1000001:TEA", "1000001:CUP", "1000003:TEA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The switch is stored before begin(), so the session that builds the list starts with the
        // value of this case.
        setSwitch("act_hld_dt", Value(c.holdToday));
        core::Session& s = begin();
        (void)buildshiptemp(s, c.criteria);
        EXPECT_EQ(listedOrders(s), c.orders);
    }
    // The vendor list: by company name, the distinct orders counted, every vendor included.
    setSwitch("act_hld_dt", Value(false));
    core::Session& s = begin();
    DropShipFilesScreen screen(s);
    ASSERT_EQ(screen.vendors().size(), 2u);
    EXPECT_EQ(screen.vendors()[0].company, "Bean Brokers");
    // Orders are counted, not lines: 1000001 has two lines for this vendor and counts once,
    // 1000003 is the second, and 1000002 is still held because the switch is off.
    EXPECT_EQ(screen.vendors()[1].ordercnt, 2);
    // The row has fixed columns: 50 for the name, 6 blanks, the count in 5, 2 blanks and the 5
    // letters of the method make 68. Another 12 blanks fill it to 80 before the "Yes" column.
    EXPECT_EQ(screen.vendors()[1].text, platform::padRight("Tea Traders", 50) +
                                            std::string(6, ' ') + "    2  Email" +
                                            std::string(80 - 50 - 6 - 5 - 2 - 5, ' ') + "  Yes");
    screen.toggle(1);
    EXPECT_FALSE(screen.vendors()[1].include);
    screen.chooseRange(core::ReportRange::Today);  // a rebuild sets every vendor back
    EXPECT_TRUE(screen.vendors()[1].include);
    EXPECT_EQ(screen.begdate(), kToday);
}

// --- e-mail -----------------------------------------------------------------------------------

TEST_P(DropShipTest, EachOrderGoesOnceByMailWithItsPackingSlip) {
    QUORVANE_REQUIRE_PYTHON();
    QUORVANE_REQUIRE_PDFTOTEXT();
    testing::SmtpPeer peer;
    ASSERT_TRUE(peer.started());
    // Replaces the mail host from SetUp with the local peer, whose address is known only once it
    // has started.
    setDatacfg({{"mailserver", Value(peer.server())}});
    addOrder(1000001, {}, 501);
    addLine(1000001, "TEA", 2);
    addLine(1000001, "CUP", 1);
    addOrder(1000002);
    addLine(1000002, "TEA", 4);
    core::Session& s = begin();
    DropShipFilesScreen screen(s);
    screen.allNo();
    screen.toggle(0);  // Tea Traders alone has orders
    // The answer has to be queued before exportOrders(), which asks the question while it runs.
    ui().expectYesNo("Export selected orders?", true);
    screen.exportOrders();
    screen.rethrowPending();
    EXPECT_EQ(messages(), Strings{completed(2, 2)});
    const auto mails = peer.mails();
    // Three lines on two orders give two mails, because the slip and the mail are made per order.
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].envelope, "MAIL FROM:<orders@harrow.test>\nRCPT TO:<sales20@vendor.test>\n");
    EXPECT_EQ(mails[0].subject, "Harrow Goods:  Drop Shipment Order");
    EXPECT_EQ(mails[0].body,
              "Drop Shipment Order #1000001 is attached to this email as "
              "Drop_Ship_Order#1000001.PDF\r\n");
    ASSERT_EQ(mails[0].attachments, Strings{"Drop_Ship_Order#1000001.PDF"});
    int status = 0;
    const std::string text =
        testing::pdfText(mails[0].folder / "Drop_Ship_Order#1000001.PDF", status);
    EXPECT_EQ(status, 0);
    // The order of the names matters: customer 501, the ship-to, is printed before customer 500,
    // who placed the order.
    testing::expectInOrder(text, {"Harrow Goods", "DROP SHIPMENT ORDER", "Tea Traders", "Attn:",
                                  "Ann Lee", "Tom Gift", "Mary Buyer", "TEA", "Green tea"});
    // The slip also remains in the export folder after it has been mailed.
    EXPECT_TRUE(std::filesystem::exists(m_docs / "Drop_Ship_Order#1000002.PDF"));
    EXPECT_EQ(sentDate(1000001), kToday.toMdy());
    EXPECT_EQ(sentDate(1000002), kToday.toMdy());
    // There is one log row per order, not per line. The fax column stays empty for a mail, and "T"
    // records that it was sent.
    EXPECT_EQ(logRows(), (Strings{"1000001|20|EMAIL|T||sales20@vendor.test|ABC",
                                  "1000002|20|EMAIL|T||sales20@vendor.test|ABC"}));
    // Sent orders leave the list.
    EXPECT_TRUE(screen.vendors().empty());
    finish();
}

TEST_P(DropShipTest, ARefusedMailIsAFailureWithTheServersText) {
    QUORVANE_REQUIRE_PYTHON();
    // The peer accepts the connection but refuses the recipient, so the failure arises during the
    // mail dialogue and not while connecting.
    testing::SmtpPeer peer("refuse-rcpt");
    ASSERT_TRUE(peer.started());
    setDatacfg({{"mailserver", Value(peer.server())}});
    addOrder(1000001);
    addLine(1000001, "TEA", 2);
    core::Session& s = begin();
    DropShipFilesScreen screen(s);
    ui().expectYesNo("Export selected orders?", true);
    screen.exportOrders();
    screen.rethrowPending();
    const Strings shown = messages();
    ASSERT_EQ(shown.size(), 2u);
    // Searching from position 0 and expecting 0 tests how the text begins; the rest depends on the
    // server's reply.
    EXPECT_EQ(shown[0].rfind("The email was unsuccessful - the following error occurred:\r\r", 0),
              0u);
    EXPECT_EQ(shown[1], completed(0, 1));
    // A failed order gets no export date, and that is what keeps it in the list checked at the
    // end.
    EXPECT_EQ(sentDate(1000001), "");
    EXPECT_EQ(logRows(), Strings{"1000001|20|EMAIL|F||sales20@vendor.test|ABC"});
    const auto comments = logComments();
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0].rfind("The email was unsuccessful.  ", 0), 0u);
    // The server's reply code must reach the log comment, so the cause can still be read after the
    // message is closed.
    EXPECT_NE(comments[0].find("550"), std::string::npos) << comments[0];
    EXPECT_EQ(screen.vendors().size(), 1u);  // still waiting
    finish();
}

TEST_P(DropShipTest, AMissingSettingIsToldForEachOrderAndLogsNothing) {
    // The vendor's method is still Email, so the run gets as far as each order before it finds
    // that there is no address.
    setVendor(20, {{"c1email", Value("")}});
    addOrder(1000001);
    addLine(1000001, "TEA", 2);
    addOrder(1000002);
    addLine(1000002, "TEA", 1);
    core::Session& s = begin();
    DropShipFilesScreen screen(s);
    ui().expectYesNo("Export selected orders?", true);
    screen.exportOrders();
    screen.rethrowPending();
    // The notice appears once per order and both orders count as attempted. As no mail was tried,
    // nothing is logged, unlike a mail that the server refused.
    EXPECT_EQ(messages(),
              (Strings{std::string(kNoVendorEmail), std::string(kNoVendorEmail), completed(0, 2)}));
    EXPECT_EQ(logRows(), Strings{});
    finish();
}

// --- fax --------------------------------------------------------------------------------------

TEST_P(DropShipTest, FaxesFollowTheCommandsExitStatus) {
    // The command is a template whose placeholders are filled in for each fax. The script path is
    // in quotes so that the shell takes it as one word.
    setDatacfg({{"faxcmd", Value("'" + fakeFax({0, 3}) + "' {number} {subject} {file}")}});
    // With this flag the number dialled comes from co_fax in the settings and not from the
    // vendor's contact.
    setVendor(30, {{"sendtorvk", Value(true)}});
    addOrder(1000001);
    addLine(1000001, "BEAN", 2);
    addOrder(1000002);
    addLine(1000002, "BEAN", 1);
    core::Session& s = begin();
    DropShipFilesScreen screen(s);
    screen.toggle(1);  // Tea Traders has no orders of these; Bean Brokers stays in
    ui().expectYesNo("Export selected orders?", true);
    screen.exportOrders();
    screen.rethrowPending();
    const Strings shown = messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rfind(std::string(kFaxFailedText), 0), 0u);
    // The first call ended with 0 and the second with 3, so one of two orders was exported. The
    // failure of one fax doesn't undo the other.
    EXPECT_EQ(shown[1], completed(1, 2));
    EXPECT_EQ(sentDate(1000001), kToday.toMdy());
    EXPECT_EQ(sentDate(1000002), "");
    // The data set's own number is dialled; the log keeps the contact's.
    std::istringstream args(testing::readFile(faxArgs()));
    std::string first;
    std::getline(args, first);
    // Only the digits of the stored number are passed on: (555) 111-2222 becomes 5551112222.
    EXPECT_EQ(first, "5551112222");
    std::string subject;
    std::getline(args, subject);
    EXPECT_EQ(subject, "Drop Shipment Order #1000001");
    EXPECT_EQ(logRows(), (Strings{"1000001|30|FAX|T|(503) 555-0130||ABC",
                                  "1000002|30|FAX|F|(503) 555-0130||ABC"}));
    const auto comments = logComments();
    ASSERT_EQ(comments.size(), 2u);
    // The script wrote its error text on this call too, but with exit status 0 the comment stays
    // empty.
    EXPECT_EQ(comments[0], "");
    EXPECT_EQ(comments[1].rfind("Fax was unsuccessful.  ", 0), 0u);
    EXPECT_NE(comments[1].find("line busy"), std::string::npos) << comments[1];
    finish();
}

TEST_P(DropShipTest, WithoutAFaxCommandEachFaxIsLoggedAsFailed) {
    addOrder(1000001);
    addLine(1000001, "BEAN", 2);
    core::Session& s = begin();
    DropShipFilesScreen screen(s);
    ui().expectYesNo("Export selected orders?", true);
    screen.exportOrders();
    screen.rethrowPending();
    EXPECT_EQ(messages(), (Strings{std::string(kNoFaxText), completed(0, 1)}));
    // A missing fax command still produces a log row marked "F", whereas a missing mail address
    // produces none.
    EXPECT_EQ(logRows(), Strings{"1000001|30|FAX|F|(503) 555-0130||ABC"});
    EXPECT_EQ(logComments(), Strings{"Fax was unsuccessful.  WinFax Pro was not installed."});
    finish();
}

// --- vendor programs and refusals -------------------------------------------------------------

TEST_P(DropShipTest, AVendorProgramGetsItsOrdersAndCounts) {
    // The program name is stored here in small letters and registered below in capitals, so the
    // lookup must not depend on case.
    setVendor(30, {{"senddropsh", Value("EXPORT")}, {"export_prg", Value("bean_feed")}});
    std::vector<std::string> handed;
    registerVendorProgram("BEAN_FEED", [&handed](core::Session& session, int64_t vendornum,
                                                 VendorProgramCounts& counts) {
        // The vendor's rows are handed over in a work area named after its number, here
        // TEMP_VENDOR_30. The program receives only the number and has to open the area by that
        // name.
        platform::Table* table = session.area("TEMP_VENDOR_" + std::to_string(vendornum));
        ASSERT_NE(table, nullptr);
        for (table->goTop(); !table->eof(); table->skip()) {
            handed.push_back(std::to_string(table->get("ordernum").integer()));
        }
        // The program reports its own results. The total ends at 3, the two orders plus the one
        // added here, and with 1 exported the closing message shows 2 not exported.
        counts.vn_export_count = 1;
        counts.vn_total_count += 1;
    });
    addOrder(1000001);
    addLine(1000001, "BEAN", 2);
    addOrder(1000002);
    addLine(1000002, "BEAN", 1);
    core::Session& s = begin();
    DropShipFilesScreen screen(s);
    ui().expectYesNo("Export selected orders?", true);
    screen.exportOrders();
    screen.rethrowPending();
    EXPECT_EQ(handed, (Strings{"1000001", "1000002"}));
    EXPECT_EQ(messages(), Strings{completed(1, 3)});
    // Orders handed to a program get neither a log row nor an export date from the screen.
    EXPECT_EQ(logRows(), Strings{});
    EXPECT_EQ(sentDate(1000001), "");
    finish();
}

TEST_P(DropShipTest, TheRefusalsBeforeTheRun) {
    addOrder(1000001);
    addLine(1000001, "BEAN", 2);
    {
        // The only vendor with orders has no send method, so the run stops before the usual
        // confirmation; no answer is queued for it.
        setVendor(30, {{"senddropsh", Value("")}});
        core::Session& s = begin();
        DropShipFilesScreen screen(s);
        screen.exportOrders();
        screen.rethrowPending();
        screen.rethrowPending();
        EXPECT_EQ(messages(), Strings{std::string(kNoSendMethodsText)});
        finish();
    }
    {
        // The method is Export but no program is named, which brings up a question instead of a
        // plain message. After "yes" the run ends without a closing count, so nothing was
        // exported.
        setVendor(30, {{"senddropsh", Value("Export")}});
        addOrder(1000002);
        addLine(1000002, "TEA", 1);
        core::Session& s = begin();
        DropShipFilesScreen screen(s);
        ui().expectYesNo("there is no EXPORT program", true);
        screen.exportOrders();
        screen.rethrowPending();
        screen.rethrowPending();
        EXPECT_EQ(messages(), Strings{});
        finish();
    }
    {
        core::Session& s = begin();
        DropShipFilesScreen screen(s);
        // Vendor 30 still lacks its program from the block above, but with every vendor set to No
        // that question isn't reached.
        screen.allNo();
        screen.exportOrders();
        screen.rethrowPending();
        screen.rethrowPending();
        EXPECT_EQ(messages(), Strings{std::string(kNoOrdersText)});
        finish();
    }
    {
        setDatacfg({{"dropshpdir", Value("")}});
        core::Session& s = begin();
        DropShipFilesScreen screen(s);
        // An empty answer stands for a cancelled folder choice. The screen then shows two
        // messages, one about the missing directory and one about giving up.
        ui().expectChooseFolder(std::nullopt, "Export Directory:");
        screen.exportOrders();
        screen.rethrowPending();
        screen.rethrowPending();
        EXPECT_EQ(messages(),
                  (Strings{std::string(kNoDirectoryText), std::string(kNoDirectoryAbortText)}));
        finish();
    }
}

// --- the report -------------------------------------------------------------------------------

TEST_P(DropShipTest, TheReportListsDropShipLinesByVendorWithTheShipTo) {
    addOrder(1000001, {}, 501);
    addLine(1000001, "TEA", 2);
    addLine(1000001, "CUP", 1);  // not a drop-ship SKU
    // The report doesn't look at status or type: this returned order with status "D" and an
    // inactive line is still expected in it, though the export list would refuse it.
    addOrder(1000002, {{"odr_status", Value("D")}, {"odr_type", Value("R")}});
    addLine(1000002, "BEAN", 3, "D");
    addOrder(1000003, {{"odr_date", Value(Date(2024, 2, 1))}});
    addLine(1000003, "TEA", 1);
    core::Session& s = begin();
    DropShipByVendorReport screen(s);
    // The two vendors come first, sorted by company, and an added "All" row stands last.
    ASSERT_EQ(screen.vendors().size(), 3u);
    EXPECT_EQ(screen.vendors()[0].company, "Bean Brokers");
    EXPECT_EQ(screen.vendors()[2].company, "All");
    EXPECT_EQ(screen.vendorRow(), 1u);
    EXPECT_EQ(screen.begdate(), kToday);

    // Choosing the whole range leaves no begin date, which the report requires, so this preview
    // ends with a message and sends no request.
    screen.chooseRange(core::ReportRange::All);
    screen.preview();
    EXPECT_EQ(messages(), Strings{std::string(reports::frame::kFrameNoBeginDate)});

    screen.setBegdate(Date(2024, 3, 1));
    // Rows are chosen counting from 1 while vendors() is indexed from 0, so 3 means the "All" row.
    screen.chooseVendor(3);
    screen.preview();
    // Exactly one request also proves that the refused preview above never reached the report
    // service.
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    const auto& report = m_rig->reports.requests().front();
    EXPECT_EQ(report.layout, "drop_ship_by_vendor");
    EXPECT_EQ(platform::textOf(report.values.at("vc_vendor_name")), "All Vendors");
    Strings rows;
    for (const auto& row : report.records) {
        rows.push_back(std::to_string(row.get("ordernum").integer()) + "|" +
                       platform::alltrim(platform::textOf(row.get("company"))) + "|" +
                       platform::alltrim(platform::textOf(row.get("item"))) + "|" +
                       platform::alltrim(platform::textOf(row.get("desc"))) + "|" +
                       std::to_string(row.get("quanto").integer()) + "|" +
                       platform::alltrim(platform::textOf(row.get("custname"))) + "|" +
                       platform::alltrim(platform::textOf(row.get("zipcode"))));
    }
    // Rows follow the company name, which puts order 1000002 first. CUP is missing because its SKU
    // isn't flagged, and 1000003 because it is dated before the begin date. The name and zip code
    // are the ship-to's where one is set, otherwise the buyer's.
    EXPECT_EQ(rows, (Strings{"1000002|Bean Brokers|BEAN|Coffee beans|3|Mary Buyer|01970",
                             "1000001|Tea Traders|TEA|Green tea|2|Tom Gift|02101"}));

    screen.chooseVendor(2);
    screen.preview();
    ASSERT_EQ(m_rig->reports.requests().size(), 2u);
    EXPECT_EQ(platform::textOf(m_rig->reports.requests().back().values.at("vc_vendor_name")),
              "Tea Traders");
    EXPECT_EQ(m_rig->reports.requests().back().records.size(), 1u);

    // No order is dated in this range, so the preview has nothing to print and must say so.
    screen.setBegdate(Date(2025, 1, 1));
    screen.setEnddate(Date(2025, 1, 2));
    // Drops the earlier message about the begin date, so that only the text from the next preview
    // is compared.
    ui().clear();
    screen.preview();
    EXPECT_EQ(messages(), Strings{std::string(kDropShipNoRowsText)});
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(DropShipTest);

}  // namespace
}  // namespace quorvane::exports
