/*
 * Prints purchase order 12, sends it by e-mail or fax, and checks the resulting status, messages
 * and deliveries. Two ways in are compared: printAndSendPurchaseOrder, as the entry screen uses
 * it, tells the user about problems, while print_purchase_order, as the reorder run uses it, lists
 * them in a log table. PDF output is really written to disk and other output is recorded. Mail
 * goes to a test SMTP peer or a recording sender, and faxes go to a generated shell script. When
 * sending fails or is declined, the PO stays PRINTED, since printing comes before sending.
 */
#include "purchasing/po_sending.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/fax/fax_sender.h"
#include "platform/net/smtp_client.h"
#include "platform/report/print_job.h"
#include "platform/report/report_service.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "purchasing/purchase_orders.h"
#include "purchasing/report_layouts.h"
#include "printing/document_pdf.h"
#include "support/data_set_screen_fixture.h"
#include "support/file_support.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/smtp_peer.h"
#include "support/temp_dir.h"

namespace quorvane::purchasing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::ReportRequest;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;
using Strings = std::vector<std::string>;

constexpr int64_t kPo = 12;
constexpr int64_t kVendor = 20;
const Date kToday(2024, 3, 5);  // the fixture's clock

/// PDF runs go to their file; every other run is recorded (and answers as the recorder is
/// told), so a test sees what was printed and reads back what was written.
class PdfOrRecorded : public platform::ReportService {
public:
    // The recorder is held by reference and has to outlive this object; the PDF service is owned
    // here and works on the layout catalog passed in.
    PdfOrRecorded(const platform::ReportCatalog& catalog, platform::Ui& ui,
                  platform::RecordingReportService& recorded)
        : m_pdf(catalog, ui), m_recorded(recorded) {}
    platform::ReportOutcome run(const ReportRequest& request) override {
        // The output kind alone decides the way. A PDF run never shows up among the recorder's
        // requests, so tests look at the counter or at the file instead.
        if (request.output == ReportRequest::Output::Pdf) {
            ++pdfRuns;
            return m_pdf.run(request);
        }
        return m_recorded.run(request);
    }
    // Raised before the run starts, so it counts PDF runs that were asked for, including those
    // that fail.
    int pdfRuns = 0;

private:
    platform::PdfReportService m_pdf;
    platform::RecordingReportService& m_recorded;
};

class PoSendingTest : public testing::DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        testing::ensureGuiApplication();
        // The folder name contains a blank and the setting below ends in a slash, so the tests
        // that keep this setting also cover both of these.
        m_docs = m_dir.path() / "po docs";
        std::filesystem::create_directories(m_docs);
        // There is no faxcmd among these settings: fax tests put in their own, and one test relies
        // on its absence.
        setDatacfg({{"co_name", Value("Harrow Goods")},
                    {"co_email", Value("buyer@harrow.test")},
                    {"co_fax", Value("(555) 111-2222")},
                    {"po_doc_dir", Value(m_docs.string() + "/")},
                    {"mailserver", Value("mail.harrow.test")},
                    {"mailsender", Value("orders@harrow.test")},
                    {"commport", Value("COM1")},
                    {"wfcover", Value("cover.cov")}});
        // The sendpo field picks the channel. It is Email here, and tests switch it to Print Only
        // or Fax. The c1 fields supply the mail address, the fax number and the name of the person
        // the fax is for.
        appendRow(data(), "vendor",
                  {{"vendornum", Value(kVendor)},
                   {"company", Value("Tea Traders")},
                   {"address", Value("1 Leaf Road")},
                   {"city", Value("Portland")},
                   {"state", Value("OR")},
                   {"zipcode", Value("97201")},
                   {"country", Value("USA")},
                   {"phone", Value("(503) 555-0100")},
                   {"sendpo", Value("Email")},
                   {"c1frstname", Value("Ann")},
                   {"c1lastname", Value("Lee")},
                   {"c1email", Value("sales@tea.test")},
                   {"c1fax", Value("(503) 555-0199")}});
        // The stored total is 37.50, while the lines below come to 25.00 and 12.51, or 37.51. The
        // mail test looks for 37.50 in the PDF, so the document shows the header's total and does
        // not add up the lines.
        appendRow(data(), "porders",
                  {{"po_number", Value(kPo)},
                   {"vendornum", Value(kVendor)},
                   {"po_date", Value(Date(2024, 3, 1))},
                   {"required", Value(Date(2024, 3, 20))},
                   {"shipvia", Value(int64_t{3})},
                   {"status", Value("ACTIVE")},
                   {"subtotal", Value(Decimal::parseOrThrow("37.50"))},
                   {"total", Value(Decimal::parseOrThrow("37.50"))},
                   {"comment", Value("Rush please")},
                   {"co_name", Value("Harrow Goods")},
                   {"co_addr", Value("9 Mill Lane")},
                   {"co_city", Value("Salem")},
                   {"co_state", Value("MA")},
                   {"co_zipcode", Value("01970")},
                   {"co_fax", Value("(555) 111-2222")},
                   {"ship_name", Value("Harrow Warehouse")},
                   {"ship_addr", Value("3 Dock Street")},
                   {"ship_city", Value("Salem")},
                   {"ship_state", Value("MA")},
                   {"ship_zip", Value("01970")}});
        addLine(101, "TEA", "Green tea", 10, "2.50");
        addLine(102, "CUP", "Tea cup", 3, "4.17");
        // Gives shipvia 3 its name. The print job test passes no name itself and gets UPS GROUND
        // by way of this row.
        appendRow(data(), "shipmeth",
                  {{"smnum", Value(int64_t{3})}, {"smname", Value("UPS GROUND")}});
        addLogin("ABC", "x");
    }

    // The layouts are registered before the service is built over their catalog, and the service
    // is then put into the context. The context is handed a bare pointer, so m_service has to stay
    // alive for as long as the session prints.
    void readySession(core::Session& s) override {
        s.login.lastid = "ABC";
        registerPurchasingLayouts(s.context().reportLayouts());
        m_service =
            std::make_unique<PdfOrRecorded>(s.context().reportLayouts(), m_rig->ui, m_rig->reports);
        s.context().setReports(m_service.get());
    }

    // Writes the item, its stock record and the order line under one name. The line total is
    // rounded to two places: 3 at 4.17 gives 12.51.
    void addLine(int64_t number, const std::string& item, const std::string& desc, int64_t qty,
                 const std::string& cost) {
        appendRow(data(), "skus",
                  {{"item", Value(item)}, {"sku", Value(item)}, {"desc", Value(desc)}});
        appendRow(
            data(), "skumast",
            {{"sku", Value(item)}, {"defaultdsc", Value(desc)}, {"possku", Value("V-" + item)}});
        const Decimal price = Decimal::parseOrThrow(cost);
        appendRow(data(), "poitems",
                  {{"po_itemnum", Value(number)},
                   {"po_number", Value(kPo)},
                   {"item", Value(item)},
                   {"possku", Value("V-" + item)},
                   {"qtyord", Value(qty)},
                   {"cost", Value(price)},
                   {"total", Value((price * Decimal(qty)).round(2))}});
    }

    // Changes the given fields and keeps the others, so a setting blanked for one case stays blank
    // in the next until it is filled again. The row is made here if the table has none.
    void setDatacfg(const Fields& fields) {
        auto t = data().open(*m_registry.find("datacfg"), "datacfg_set");
        t->goTop();
        if (t->eof()) {
            (void)t->appendBlank();
        }
        t->replace(fields);
    }
    // An ASSERT in a helper leaves the helper and not the test: if the vendor is not found, the
    // failure is reported and the test goes on with the old values. The same holds for setPo.
    void setVendor(const Fields& fields) {
        auto t = data().open(*m_registry.find("vendor"), "vendor_set");
        ASSERT_TRUE(t->setOrder("vendornum"));
        ASSERT_TRUE(t->seek(Value(kVendor), platform::SeekMode::Exact));
        t->replace(fields);
    }
    void setPo(const Fields& fields) {
        auto t = data().open(*m_registry.find("porders"), "porders_set");
        ASSERT_TRUE(t->setOrder("po_number"));
        ASSERT_TRUE(t->seek(Value(kPo), platform::SeekMode::Exact));
        t->replace(fields);
    }
    // A function that returns a value cannot use ASSERT, so a missing row comes back as a text
    // that no test expects and shows up in the comparison.
    Value stored(const std::string& field) {
        auto t = data().open(*m_registry.find("porders"), "porders_read");
        if (!t->setOrder("po_number") || !t->seek(Value(kPo), platform::SeekMode::Exact)) {
            return Value("<missing>");
        }
        return t->get(field);
    }
    std::string storedStatus() { return platform::rtrim(platform::textOf(stored("status"))); }

    /// The vendor as the vendor screen holds it.
    platform::Record vendorCopy() {
        auto t = data().open(*m_registry.find("vendor"), "vendor_copy");
        EXPECT_TRUE(t->setOrder("vendornum"));
        EXPECT_TRUE(t->seek(Value(kVendor), platform::SeekMode::Exact));
        return t->record();
    }

    /// The entry screen's Print on the stored PO, its lines put on screen first.
    std::string printFromScreen(core::Session& s, bool rvk = false) {
        (void)fillPoItemTemp(s, kPo);
        // The lines are printed from the work table filled above, so the filling has to come
        // first. What this returns is the new status of the PO.
        PoSendRequest request(vendorCopy());
        request.po_number = kPo;
        request.sendtorvk = rvk;
        request.shipViaName = "UPS GROUND";
        return printAndSendPurchaseOrder(s, request);
    }

    /// The rows of `autopo_error_log` as "po: problem".
    Strings errorLog(core::Session& s) {
        Strings out;
        // Without a log area nothing has been listed in this session, which reads the same as a
        // log with no rows.
        platform::Table* log = s.area(kAutoPoErrorLog);
        if (log == nullptr) {
            return out;
        }
        for (log->goTop(); !log->eof(); log->skip()) {
            out.push_back(std::to_string(log->get("po_number").integer()) + ": " +
                          platform::rtrim(log->get("problem").text()));
        }
        return out;
    }

    /// A fax command that writes its arguments to args.txt, one a line, and ends with `code`.
    std::string fakeFax(int code, const std::string& before = {}) {
        // The script name is fixed, so a second call replaces the first script. The script appends
        // to its output files, so a test that runs it again and compares the whole list must
        // remove them in between.
        const std::filesystem::path script = m_dir.path() / "fake-fax.sh";
        std::ofstream out(script);
        // The extra command runs ahead of everything else, so a sleep there holds back the
        // argument list. The empty loop leaves the final argument in its variable; that is the
        // document's path, and the script notes whether the file exists at that moment.
        out << "#!/bin/sh\n"
            << before << "\n"
            << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << faxArgsFile().string()
            << "'; done\n"
            << "for last; do :; done\n"
            << "[ -f \"$last\" ] && echo present >> '" << (m_dir.path() / "document.txt").string()
            << "'\n"
            << "exit " << code << "\n";
        // Closed before anything runs it: the text has to be written out, and the system may
        // refuse to start a script that is still open for writing.
        out.close();
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        return script.string();
    }
    std::filesystem::path faxArgsFile() const { return m_dir.path() / "fax-args.txt"; }
    // One entry for each argument, so an argument with blanks in it stays in one piece. If the
    // command never got as far as writing, the list is empty.
    Strings faxArgs() const {
        Strings lines;
        std::istringstream in(testing::readFile(faxArgsFile()));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // Names the layouts that went to the recorder, in order of printing; PDF runs are not among
    // them.
    std::vector<std::string> printedLayouts() const {
        std::vector<std::string> out;
        for (const auto& request : m_rig->reports.requests()) {
            out.push_back(request.layout);
        }
        return out;
    }

    testing::TempDir m_dir;
    std::filesystem::path m_docs;
    std::unique_ptr<PdfOrRecorded> m_service;
};

// --- printing -------------------------------------------------------------------------------

TEST_P(PoSendingTest, PrintOnlyPrintsWithTheDialogAndAsksNothing) {
    setVendor({{"sendpo", Value("Print Only")}});
    core::Session& s = begin();
    EXPECT_EQ(printFromScreen(s), "PRINTED");
    EXPECT_EQ(storedStatus(), "PRINTED");
    EXPECT_EQ(stored("printed").date(), kToday);
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    const auto& printed = m_rig->reports.requests().front();
    EXPECT_EQ(printed.layout, "purchase_order");
    EXPECT_EQ(printed.output, ReportRequest::Output::PrintDialog);
    EXPECT_EQ(printed.records.size(), 2u);
    EXPECT_EQ(platform::textOf(printed.values.at("lc_shipvia_description")), "UPS GROUND");
    // The block is made of lines joined by carriage returns, with city, state and zip code on one
    // line. The stored country, USA, is not in it.
    EXPECT_EQ(platform::textOf(printed.values.at("vendor_information")),
              "Tea Traders\r1 Leaf Road\rPortland, OR  97201\r(503) 555-0100");
    EXPECT_EQ(m_service->pdfRuns, 0);
    EXPECT_TRUE(messages().empty());
    finish();
}

TEST_P(PoSendingTest, TheStatusIsPrintedWhateverThePrinterDialogDid) {
    setVendor({{"sendpo", Value("Print Only")}});
    for (const auto outcome :
         {platform::ReportOutcome::Cancelled, platform::ReportOutcome::Failed}) {
        // Both fields are put back for each outcome; otherwise the second round could pass on the
        // status and date left by the first.
        setPo({{"status", Value("ACTIVE")}, {"printed", Value(Date())}});
        core::Session& s = begin();
        m_rig->reports.setOutcome(outcome);
        EXPECT_EQ(printFromScreen(s), "PRINTED");
        EXPECT_EQ(storedStatus(), "PRINTED");
        EXPECT_EQ(stored("printed").date(), kToday);
        finish();
    }
}

TEST_P(PoSendingTest, OnlyTheLinesWithAnItemArePrinted) {
    setVendor({{"sendpo", Value("Print Only")}});
    core::Session& s = begin();
    platform::Table& lines = fillPoItemTemp(s, kPo);
    (void)lines.appendBlank();  // the screen's empty new line
    // Built by hand to leave the shipping name unset, which prints as None. Three rows are in the
    // work table and two reach the report.
    PoSendRequest request(vendorCopy());
    request.po_number = kPo;
    (void)printAndSendPurchaseOrder(s, request);
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    EXPECT_EQ(m_rig->reports.requests().front().records.size(), 2u);
    EXPECT_EQ(
        platform::textOf(m_rig->reports.requests().front().values.at("lc_shipvia_description")),
        "None");
}

TEST_P(PoSendingTest, ACustomFormPrintsButTheAttachmentIsTheSystemReport) {
    QUORVANE_REQUIRE_PYTHON();
    testing::SmtpPeer peer;
    ASSERT_TRUE(peer.started());
    // The setting is a path, but the form is found by bare name: folder and extension are dropped
    // and case is ignored, which leads to the layout mypo.
    setDatacfg({{"mailserver", Value(peer.server())}, {"po_form", Value("C:\\Forms\\MyPO.FRX")}});
    core::Session& s = begin();
    platform::ReportLayout custom;
    custom.name = "mypo";
    custom.columns = {platform::fieldColumn("Item", "item", 90)};
    // Layouts are added after begin(), because the catalog belongs to the session that it opens.
    s.context().reportLayouts().add(std::move(custom));
    ui().expectYesNo("Email this purchase order to vendor?", true);
    EXPECT_EQ(printFromScreen(s), "EMAILED");
    // The recorder saw the custom form alone, as the attachment went past it as a PDF. That PDF
    // bears the title PURCHASE ORDER, which the one-column custom layout does not define.
    EXPECT_EQ(printedLayouts(), Strings{"mypo"});
    EXPECT_EQ(m_rig->reports.requests().front().output, ReportRequest::Output::PrintDialog);
    const auto mails = peer.mails();
    ASSERT_EQ(mails.size(), 1u);
    int status = 0;
    const std::string text = testing::pdfText(mails[0].folder / "PO#12.pdf", status);
    EXPECT_NE(text.find("PURCHASE ORDER"), std::string::npos) << text;
    finish();
}

TEST_P(PoSendingTest, ACustomFormIsPreviewedForSupportInDebugMode) {
    setVendor({{"sendpo", Value("Print Only")}});
    setDatacfg({{"po_form", Value("mypo")}});
    core::Session& s = begin();
    // Set after begin(), since readySession puts ABC there. With this login and debug mode on, the
    // form opens as a preview and not in the print dialog.
    s.login.lastid = "QX";
    s.login.debugmode = true;
    platform::ReportLayout custom;
    // Here the catalog name has the capitals and the setting has none. The match still holds, and
    // the request carries the spelling of the catalog.
    custom.name = "MyPO";
    custom.columns = {platform::fieldColumn("Item", "item", 90)};
    s.context().reportLayouts().add(std::move(custom));
    (void)printFromScreen(s);
    ASSERT_EQ(printedLayouts(), Strings{"MyPO"});
    EXPECT_EQ(m_rig->reports.requests().front().output, ReportRequest::Output::Preview);
}

TEST_P(PoSendingTest, AFormNamingNoLayoutPrintsTheSystemReport) {
    setVendor({{"sendpo", Value("Print Only")}});
    // Cut down to its bare name this is Gone, which no registered layout has, so the system report
    // takes its place and the print goes ahead.
    setDatacfg({{"po_form", Value("C:\\Forms\\Gone.frx")}});
    core::Session& s = begin();
    (void)printFromScreen(s);
    EXPECT_EQ(printedLayouts(), Strings{"purchase_order"});
}

// --- e-mail ---------------------------------------------------------------------------------

struct MailCase {
    const char* name;
    // Picks the recipient: false means the vendor's c1email, true the company's own co_email.
    bool rvk;
    const char* recipient;
};

TEST_P(PoSendingTest, TheMailGoesByTheRvkFlagWithItsAttachment) {
    QUORVANE_REQUIRE_PYTHON();
    QUORVANE_REQUIRE_PDFTOTEXT();
    testing::SmtpPeer peer;
    ASSERT_TRUE(peer.started());
    setDatacfg({{"mailserver", Value(peer.server())}});
    const MailCase cases[] = {{"Vendor", false, "sales@tea.test"},
                              {"Rvk", true, "buyer@harrow.test"}};
    // The peer lives through both cases and keeps what it received, so the expected count grows by
    // one each time and the newest mail is at the back.
    size_t seen = 0;
    for (const MailCase& c : cases) {
        SCOPED_TRACE(c.name);
        setPo({{"status", Value("ACTIVE")}});
        // The folder is made afresh, so that the count of one file further down speaks for this
        // case alone.
        std::filesystem::remove_all(m_docs);
        std::filesystem::create_directories(m_docs);
        core::Session& s = begin();
        ui().expectYesNo("Email this purchase order to vendor?", true);
        EXPECT_EQ(printFromScreen(s, c.rvk), "EMAILED");
        EXPECT_EQ(storedStatus(), "EMAILED");
        EXPECT_EQ(messages(), Strings{"Purchase Order sucessfully emailed."});
        const auto mails = peer.mails();
        ASSERT_EQ(mails.size(), ++seen);
        const auto& mail = mails.back();
        // The envelope has the bare sender address; the From header puts the company name in front
        // of it.
        EXPECT_EQ(mail.envelope,
                  std::string("MAIL FROM:<orders@harrow.test>\nRCPT TO:<") + c.recipient + ">\n");
        EXPECT_EQ(mail.from, "Harrow Goods <orders@harrow.test>");
        EXPECT_EQ(mail.subject, "Harrow Goods Purchase Order");
        EXPECT_EQ(mail.body, "Purchase Order #12 is attached to this email as PO#12.pdf\r\n");
        ASSERT_EQ(mail.attachments, Strings{"PO#12.pdf"});
        int status = 0;
        const std::string text = testing::pdfText(mail.folder / "PO#12.pdf", status);
        EXPECT_EQ(status, 0);
        testing::expectInOrder(text, {"PURCHASE ORDER", "Tea Traders", "TEA", "Green tea", "25.00",
                                      "CUP", "12.51", "Total: 37.50"});
        // The attachment stays in its folder, under its own name only.
        EXPECT_TRUE(std::filesystem::exists(m_docs / "PO#12.pdf"));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_docs),
                                std::filesystem::directory_iterator()),
                  1);
        finish();
    }
}

TEST_P(PoSendingTest, NoToTheMailQuestionLeavesItPrinted) {
    auto mail = std::make_unique<platform::RecordingMailSender>();
    // The session takes over the sender, and this pointer still leads to it. It is read before
    // finish(), while the session is sure to be there.
    auto* sent = mail.get();
    core::Session& s = begin();
    usePoMailSender(s, std::move(mail));
    ui().expectYesNo("Email this purchase order to vendor?", false);
    EXPECT_EQ(printFromScreen(s), "PRINTED");
    EXPECT_TRUE(sent->sent().empty());
    // No PDF was made, so the answer is awaited before the attachment is written.
    EXPECT_EQ(m_service->pdfRuns, 0);
    finish();
}

// One missing setting and the message it brings up. The two field lists hold what is blanked on
// top of a complete set; a filled vendor list marks the gap that the reorder run does not check.
struct GapCase {
    const char* name;
    Fields datacfg;
    Fields vendor;
    const char* message;
};

TEST_P(PoSendingTest, AMailGapIsToldOnTheScreenAndSkippedSilentlyByTheRun) {
    // The server case uses a single blank, not an empty text, as a setting made of blanks counts
    // as missing too.
    const GapCase cases[] = {{"NoFolder",
                              {{"po_doc_dir", Value("")}},
                              {},
                              "Email attachment directory has not been established."},
                             {"NoServer",
                              {{"mailserver", Value(" ")}},
                              {},
                              "Email server address has not been established."},
                             {"NoSender",
                              {{"mailsender", Value("")}},
                              {},
                              "Email sender address has not been established."},
                             {"NoVendorEmail",
                              {},
                              {{"c1email", Value("")}},
                              "Vendor primary contact email address has not been established."}};
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The full set is stored again first, because the blank from the case before is still in
        // the tables.
        setDatacfg({{"po_doc_dir", Value(m_docs.string())},
                    {"mailserver", Value("mail.harrow.test")},
                    {"mailsender", Value("orders@harrow.test")}});
        setVendor({{"c1email", Value("sales@tea.test")}});
        setDatacfg(c.datacfg);
        if (!c.vendor.empty()) {
            setVendor(c.vendor);
        }
        setPo({{"status", Value("ACTIVE")}});
        {
            auto mail = std::make_unique<platform::RecordingMailSender>();
            auto* sent = mail.get();
            core::Session& s = begin();
            usePoMailSender(s, std::move(mail));
            ui().expectYesNo("Email this purchase order to vendor?", true);
            EXPECT_EQ(printFromScreen(s), "PRINTED");
            EXPECT_EQ(messages(), Strings{c.message});
            EXPECT_TRUE(sent->sent().empty());
            // The gap is noticed before any attachment is written, so no file is left for a mail
            // that cannot go out.
            EXPECT_FALSE(std::filesystem::exists(m_docs / "PO#12.pdf"));
            finish();
        }
        // The reorder run checks the folder, server and sender only, without a message.
        setPo({{"status", Value("ACTIVE")}});
        auto mail = std::make_unique<platform::RecordingMailSender>();
        auto* sent = mail.get();
        core::Session& s = begin();
        usePoMailSender(s, std::move(mail));
        const bool vendorGap = !c.vendor.empty();
        // Without the vendor's address the run still hands over one mail and sets EMAILED. With
        // each of the other three gaps it sends nothing and stays at PRINTED. Neither outcome is
        // listed in the log.
        EXPECT_EQ(print_purchase_order(s, kPo, "UPS GROUND"), vendorGap ? "EMAILED" : "PRINTED");
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(sent->sent().size(), vendorGap ? 1u : 0u);
        EXPECT_EQ(errorLog(s), Strings{});
        // The run leaves no line work table open behind it.
        EXPECT_EQ(s.area(kPoItemTemp), nullptr);
        finish();
        // The vendor case has just written this file. A case added after it would otherwise find
        // it and fail the check that nothing was written.
        std::filesystem::remove(m_docs / "PO#12.pdf");
    }
}

TEST_P(PoSendingTest, AnAttachmentThatCannotBeWrittenIsToldAndListed) {
    // The folder is named but does not exist. It is not created on the way, so the PDF cannot be
    // written.
    setDatacfg({{"po_doc_dir", Value((m_dir.path() / "no such folder").string())}});
    auto mail = std::make_unique<platform::RecordingMailSender>();
    auto* sent = mail.get();
    {
        core::Session& s = begin();
        // Each session takes over its sender, so the one that is examined is kept back for the run
        // below.
        usePoMailSender(s, std::make_unique<platform::RecordingMailSender>());
        ui().expectYesNo("Email this purchase order to vendor?", true);
        EXPECT_EQ(printFromScreen(s), "PRINTED");
        // Just the last message is pinned down, since the PDF service has the user interface as
        // well and may tell something of its own first.
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back(), "Could not create attachment file.");
    }
    core::Session& s = begin();
    usePoMailSender(s, std::move(mail));
    EXPECT_EQ(print_purchase_order(s, kPo, "None"), "PRINTED");
    EXPECT_EQ(errorLog(s), Strings{"12: Could not create email attachment file."});
    EXPECT_TRUE(sent->sent().empty());
}

TEST_P(PoSendingTest, AMailErrorIsToldWithItsTextAndListedByTheRun) {
    QUORVANE_REQUIRE_PYTHON();
    // The peer answers but turns down the recipient, so the error arises within the mail exchange
    // and not from a missing connection.
    testing::SmtpPeer peer("refuse-rcpt");
    ASSERT_TRUE(peer.started());
    setDatacfg({{"mailserver", Value(peer.server())}});
    {
        core::Session& s = begin();
        ui().expectYesNo("Email this purchase order to vendor?", true);
        EXPECT_EQ(printFromScreen(s), "PRINTED");
        ASSERT_EQ(messages().size(), 1u);
        const std::string told = messages().front();
        const std::string start = "The email was unsuccessful - the following error occurred:\r\r";
        // The fixed opening is compared in full; of the rest it is only checked that something
        // follows, as that text depends on the mail exchange.
        EXPECT_EQ(told.substr(0, start.size()), start) << told;
        EXPECT_GT(told.size(), start.size());
        finish();
    }
    core::Session& s = begin();
    EXPECT_EQ(print_purchase_order(s, kPo, "None"), "PRINTED");
    const Strings log = errorLog(s);
    ASSERT_EQ(log.size(), 1u);
    // The opening is 17 characters long including its closing blank. An entry longer than that
    // shows that the cause was listed along with it.
    EXPECT_EQ(log[0].substr(0, 17), "12: Email error: ") << log[0];
    EXPECT_GT(log[0].size(), 17u);
    EXPECT_EQ(storedStatus(), "PRINTED");
}

TEST_P(PoSendingTest, SettingsWithoutAUsableServerAreAMailError) {
    // The setting is not blank, so it passes the check for missing values, yet it cannot be a host
    // name. It is then told as a mail error with the setting quoted, and no peer has to be running
    // for it.
    setDatacfg({{"mailserver", Value("mail server with blanks")}});
    core::Session& s = begin();
    ui().expectYesNo("Email this purchase order to vendor?", true);
    EXPECT_EQ(printFromScreen(s), "PRINTED");
    EXPECT_EQ(messages(),
              Strings{"The email was unsuccessful - the following error occurred:\r\rThe mail "
                      "server \"mail server with blanks\" is not a usable server name."});
    finish();
}

// --- fax ------------------------------------------------------------------------------------

TEST_P(PoSendingTest, WithoutAFaxCommandTheScreenTellsAndTheRunLists) {
    setVendor({{"sendpo", Value("Fax")}});
    {
        // No yes or no is scripted here: without a faxcmd the user gets this message and is not
        // expected to be asked about faxing.
        core::Session& s = begin();
        EXPECT_EQ(printFromScreen(s), "PRINTED");
        EXPECT_EQ(messages(),
                  Strings{"WinFax Pro must be installed in order to send purchase order by fax."});
        finish();
    }
    core::Session& s = begin();
    EXPECT_EQ(print_purchase_order(s, kPo, "None"), "PRINTED");
    // The log has a shorter wording of its own and does not repeat the message from the screen.
    EXPECT_EQ(errorLog(s), Strings{"12: WinFax Pro not installed."});
    finish();
}

// The number is what remains when all but the digits is dropped: (503) 555-0199 becomes
// 5035550199. With rvk set it comes from the company's co_fax. With wfstatus set, the command gets
// --progress and the success message is left out.
struct FaxCase {
    const char* name;
    bool rvk;
    bool wfstatus;
    const char* number;
    Strings messages;
};

TEST_P(PoSendingTest, TheSendCommandGetsTheDocumentAndTheDigits) {
    const FaxCase cases[] = {
        {"Vendor", false, false, "5035550199", {"Purchase Order sucessfully sent to WinFax Pro."}},
        {"Rvk", true, false, "5551112222", {"Purchase Order sucessfully sent to WinFax Pro."}},
        {"CallProgressShown", false, true, "5035550199", {}}};
    // In capitals here and as Fax in other tests; the channel is matched without regard to case.
    setVendor({{"sendpo", Value("FAX")}});
    for (const FaxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The script appends, so what the case before wrote is removed; otherwise this list would
        // begin with the earlier arguments.
        std::filesystem::remove(faxArgsFile());
        std::filesystem::remove(m_dir.path() / "document.txt");
        setPo({{"status", Value("ACTIVE")}});
        // The script path is quoted and has no placeholders after it, so the options are added
        // behind it, with the document as the last argument.
        setDatacfg({{"faxcmd", Value("'" + fakeFax(0) + "'")}, {"wfstatus", Value(c.wfstatus)}});
        core::Session& s = begin();
        ui().expectYesNo("Fax this purchase order to vendor?", true);
        EXPECT_EQ(printFromScreen(s, c.rvk), "FAXED");
        EXPECT_EQ(storedStatus(), "FAXED");
        EXPECT_EQ(messages(), c.messages);
        // This copy goes into the session's temporary folder and not into po_doc_dir. Its name
        // contains a blank, which must not split it into two arguments.
        const std::string document =
            (std::filesystem::path(s.dataSet.tempdir) / "PO#12 fax.pdf").string();
        Strings expected = {"--number",  c.number,       "--subject", "Purchase Order #12",
                            "--company", "Harrow Goods", "--to",      "Ann Lee",
                            "--cover",   "cover.cov",    "--port",    "COM1"};
        if (c.wfstatus) {
            expected.push_back("--progress");
        }
        expected.push_back(document);
        EXPECT_EQ(faxArgs(), expected);
        // The document was there for the command, and is gone once it has been taken.
        EXPECT_EQ(testing::readFile(m_dir.path() / "document.txt"), "present\n");
        EXPECT_FALSE(std::filesystem::exists(document));
        // The count is 1 in each case because readySession makes a new service for each session.
        EXPECT_EQ(m_service->pdfRuns, 1);
        finish();
    }
}

TEST_P(PoSendingTest, AFailedFaxIsToldAndListed) {
    setVendor({{"sendpo", Value("Fax")}});
    // With placeholders in the command, number and file are put in their places and no options
    // come before them, so the first argument is the digits. The exit code 1 is what makes the fax
    // a failure.
    setDatacfg({{"faxcmd", Value(fakeFax(1) + " {number} {file}")}});
    {
        core::Session& s = begin();
        ui().expectYesNo("Fax this purchase order to vendor?", true);
        EXPECT_EQ(printFromScreen(s), "PRINTED");
        ASSERT_EQ(messages().size(), 1u);
        // Searching backwards from position 0 asks whether the message begins with this sentence.
        // On the screen more may follow it, while the log entry below is the sentence alone.
        EXPECT_EQ(messages()[0].rfind(
                      "The fax was unsuccessful - please see the WinFax Message Manager.", 0),
                  0u)
            << messages()[0];
        EXPECT_EQ(faxArgs().at(0), "5035550199");
        finish();
    }
    core::Session& s = begin();
    // An answer is scripted for the run as well, since it asks before faxing; the mail tests
    // script none for it.
    ui().expectYesNo("Fax this purchase order to vendor?", true);
    EXPECT_EQ(print_purchase_order(s, kPo, "None"), "PRINTED");
    EXPECT_EQ(errorLog(s),
              Strings{"12: The fax was unsuccessful - please see the WinFax Message Manager."});
    finish();
}

TEST_P(PoSendingTest, AFaxCommandPastItsTimeLimitIsStoppedAndToldAsFailed) {
    setVendor({{"sendpo", Value("Fax")}});
    // The script sleeps for 30 seconds before it writes anything, against a limit of one second.
    // The empty argument list at the end shows that it was stopped and not waited for.
    setDatacfg({{"faxcmd", Value(fakeFax(0, "sleep 30"))}, {"faxtimeout", Value(int64_t{1})}});
    core::Session& s = begin();
    ui().expectYesNo("Fax this purchase order to vendor?", true);
    EXPECT_EQ(printFromScreen(s), "PRINTED");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("did not finish within 1 seconds"), std::string::npos)
        << messages()[0];
    EXPECT_TRUE(faxArgs().empty());
    finish();
}

TEST_P(PoSendingTest, NoToTheFaxQuestionOrAFaxGapSendsNothing) {
    setVendor({{"sendpo", Value("Fax")}});
    setDatacfg({{"faxcmd", Value(fakeFax(0))}});
    {
        core::Session& s = begin();
        ui().expectYesNo("Fax this purchase order to vendor?", false);
        EXPECT_EQ(printFromScreen(s), "PRINTED");
        finish();
    }
    // An empty phone mask has brackets and a dash but no digit, and so counts as no number at all.
    setVendor({{"c1fax", Value("(   )    -          ")}});
    core::Session& s = begin();
    ui().expectYesNo("Fax this purchase order to vendor?", true);
    EXPECT_EQ(printFromScreen(s), "PRINTED");
    EXPECT_EQ(messages(), Strings{"Vendor primary contact fax number has not been established."});
    // Speaks for both halves of the test, as the argument file is not removed between them.
    EXPECT_TRUE(faxArgs().empty());
    finish();
}

// --- the document ---------------------------------------------------------------------------

TEST_P(PoSendingTest, ThePurchaseOrderDocumentAgainstItsGoldenText) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    core::Session& s = begin();
    const std::filesystem::path pdf = m_dir.path() / "po.pdf";
    EXPECT_EQ(printPurchaseOrderDocument(s, kPo, ReportRequest::Output::Pdf, pdf.string()),
              PoDocumentResult::Printed);
    int status = 0;
    std::string text = testing::pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    const std::filesystem::path golden =
        std::filesystem::path(QUORVANE_PURCHASING_DATA) / "purchase_order.expected";
    const std::string expected = testing::readFile(golden);
    // On a mismatch the text found is written beside the expected one, so that the two can be
    // compared. The expected file itself is not touched.
    if (text != expected) {
        testing::writeFile(
            std::filesystem::path(QUORVANE_PURCHASING_DATA) / "purchase_order.actual", text);
    }
    EXPECT_EQ(text, expected);
}

TEST_P(PoSendingTest, TheDocumentMakesItsAddressesFromTheRecordValuesWhenNotGiven) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    core::Session& s = begin();
    platform::Table& lines = fillPoItemTemp(s, kPo);
    auto porders = data().open(*m_registry.find("porders"), "porders_doc");
    ASSERT_TRUE(porders->setOrder("po_number"));
    ASSERT_TRUE(porders->seek(Value(kPo), platform::SeekMode::Exact));
    const platform::Record vendor = vendorCopy();
    ReportRequest request;
    request.layout = "purchase_order";
    request.rows = &lines;
    request.values = purchaseOrderValues(s, porders->record(), &vendor, "UPS GROUND");
    // Each erase must report 1. If one of these keys were no longer among the values, the test
    // could pass without having taken anything away.
    for (const char* given : {"vendor_information", "bill_to_address", "ship_to_address"}) {
        ASSERT_EQ(request.values.erase(given), 1u);
    }
    request.output = ReportRequest::Output::Pdf;
    request.pdfPath = (m_dir.path() / "made.pdf").string();
    // Run straight on the service with the shortened values, past the functions that would supply
    // the address blocks, so the layout has to make them from the record fields.
    ASSERT_EQ(s.context().reports()->run(request), platform::ReportOutcome::Done);
    int status = 0;
    const std::string text = testing::pdfText(m_dir.path() / "made.pdf", status);
    testing::expectInOrder(
        text, {"Vendor:", "Tea Traders", "1 Leaf Road", "Portland, OR", "(503) 555-0100",
               "Bill To:", "9 Mill Lane", "Ship To:", "Harrow Warehouse", "3 Dock Street"});
}

TEST_P(PoSendingTest, APrintJobTakesTheDocumentOfAStoredPoWithItsVendor) {
    core::Session& s = begin();
    auto job = m_rig->reports.startJob({});
    EXPECT_EQ(addPurchaseOrderDocument(s, *job, kPo), PoDocumentResult::Printed);
    // PO 999 has no header, and vendor 77, set next, has no record. Each gets its own result and
    // adds nothing, so the job still holds one document.
    EXPECT_EQ(addPurchaseOrderDocument(s, *job, 999), PoDocumentResult::NoPurchaseOrder);
    setPo({{"vendornum", Value(int64_t{77})}});
    EXPECT_EQ(addPurchaseOrderDocument(s, *job, kPo), PoDocumentResult::NoVendor);
    EXPECT_EQ(job->size(), 1);
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    const auto& added = m_rig->reports.requests().front();
    EXPECT_EQ(added.layout, "purchase_order");
    EXPECT_EQ(added.records.size(), 2u);
    EXPECT_EQ(platform::textOf(added.values.at("lc_shipvia_description")), "UPS GROUND");
    EXPECT_EQ(platform::textOf(added.values.at("vendor.company")), "Tea Traders");
    // Adding a document to a job does not mark the PO as printed, unlike the two functions that
    // print and send.
    EXPECT_EQ(storedStatus(), "ACTIVE");

    // Lines the caller gathered itself are printed as they stand.
    setPo({{"vendornum", Value(kVendor)}});
    platform::Table& lines = fillPoItemTemp(s, kPo);
    lines.goTop();
    // The changed text exists in the work table alone, so it can reach the report only if AsFilled
    // keeps the lines from being read from the store again.
    lines.replace("descrip", Value("Catalog green tea"));
    // Cleared so that the single request looked at below comes from the second job.
    m_rig->reports.clear();
    auto second = m_rig->reports.startJob({});
    EXPECT_EQ(addPurchaseOrderDocument(s, *second, kPo, PoLines::AsFilled),
              PoDocumentResult::Printed);
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    EXPECT_EQ(platform::rtrim(platform::textOf(
                  m_rig->reports.requests().front().records.front().get("descrip"))),
              "Catalog green tea");
}

// --- the attachment's name ------------------------------------------------------------------

TEST(PoAttachmentPathTest, TheFolderIsJoinedAsAFolder) {
    EXPECT_EQ(poAttachmentPath("/srv/po docs", 12),
              std::filesystem::path("/srv/po docs/PO#12.pdf"));
    EXPECT_EQ(poAttachmentPath("/srv/po docs/", 12),
              std::filesystem::path("/srv/po docs/PO#12.pdf"));
    // Blanks at both ends and a closing backslash are cut off before the file name is joined.
    EXPECT_EQ(poAttachmentPath(" /srv/docs\\ ", 7), std::filesystem::path("/srv/docs/PO#7.pdf"));
    // The root folder keeps its slash; without it the result would be a relative path.
    EXPECT_EQ(poAttachmentPath("/", 3), std::filesystem::path("/PO#3.pdf"));
}

// PoAttachmentPathTest is a plain TEST that uses no data set, so it runs without an entry here.
QUORVANE_INSTANTIATE_ENGINES(PoSendingTest);

}  // namespace
}  // namespace quorvane::purchasing
