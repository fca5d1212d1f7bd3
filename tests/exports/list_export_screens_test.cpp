/*
 * Drives the mailing-list screen and the catalog item export screen through their public methods,
 * with a scripted user interface in place of a person. A test queues the answers to dialogs and
 * questions first, then calls the screen, then compares the messages, the files written, the print
 * requests and the stored rows. The mailing-list tests share the rig's one interface, so a loop
 * over cases has to clear it; the catalog tests start new sessions and read the interface of the
 * session at hand. Files that were written are read back with Python, independently of the code
 * that wrote them.
 */
#include "exports/lists/catalog_item_export_screen.h"
#include "exports/lists/mailing_list_screen.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "exports/lists_fixture.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "printing/labels.h"
#include "support/outside_tools.h"

namespace quorvane::exports {
namespace {

using platform::MessageKind;

/// The mailing-list screen over the fixture's customers, with two catalogs and a default.
class MailingListScreenTest : public MailingListTest {
protected:
    // The base has to set up its data before rows are added to it. The default catalog is 5, a
    // number neither catalog here has, so a 5 in a result can only come from the cfg row.
    void SetUp() override {
        MailingListTest::SetUp();
        appendRow(data(), "catalogs",
                  {{"catnum", Value(int64_t{7})},
                   {"cattitle", Value("Spring Book")},
                   {"reldate", Value(Date(2024, 2, 1))}});
        appendRow(data(), "catalogs",
                  {{"catnum", Value(int64_t{8})},
                   {"cattitle", Value("Summer Book")},
                   {"reldate", Value(Date(2024, 4, 1))}});
        setInstallationRow("cfg", {{"dftcatnum", Value(int64_t{5})}});
    }

    platform::ScriptedUi& ui() { return m_rig->ui; }

    /// The customers' catalog stamps, "number:catalog" for each tagged one.
    std::vector<std::string> stamps() {
        // The walk follows the table, so the result is in table order and not in the order of an
        // export. Customers whose expcat is 0 are left out: an empty result means that nobody is
        // tagged.
        auto cust = data().open(*m_registry.find("cust"), "cust_stamps");
        std::vector<std::string> out;
        for (cust->goTop(); !cust->eof(); cust->skip()) {
            if (platform::integerOf(cust->get("expcat")) != 0) {
                out.push_back(std::to_string(platform::integerOf(cust->get("custnum"))) + ":" +
                              std::to_string(platform::integerOf(cust->get("expcat"))));
            }
        }
        return out;
    }
};

/// The screen's choices in one line, as the selection receives them.
std::string described(const MailingListScreen& screen) {
    // The enumerations are printed as numbers, so reordering their values changes the expected
    // lines. The last entry is 1 only while all three controls are enabled; a 0 means at least one
    // is disabled, without telling which.
    const MailingListChoice c = screen.choice();
    return std::string(core::reportRangeCaption(screen.range())) + " " + c.startdate.toMdy() + "-" +
           c.enddate.toMdy() + " orders=" + (c.withOrders ? "1" : "0") +
           " type=" + std::to_string(static_cast<int>(c.customerType)) +
           " rcvd=" + std::to_string(static_cast<int>(c.received)) +
           " active=" + (c.activeOnly ? "1" : "0") + " norent=" + (c.includeNoRent ? "1" : "0") +
           " sku=" + c.sku + " key=" + c.sourceKey + " cat=" + std::to_string(c.catalog) +
           " tag=" + (c.tagCustomers ? "1" : "0") + " gift=" + (c.giftList ? "1" : "0") +
           " file=" + std::to_string(static_cast<int>(screen.fileType())) + " enabled=" +
           (screen.fileTypeEnabled() && screen.customerTypeEnabled() && screen.withOrdersEnabled()
                ? "1"
                : "0");
}

// The screen opens on the first catalog row, Summer Book with number 8, and not on the
// installation's default 5. The list runs opposite to the order in which SetUp added the rows, and
// ends with a None row numbered 0.
TEST_P(MailingListScreenTest, OpensWithTheStartValuesAndTheCatalogList) {
    MailingListScreen screen(session());
    EXPECT_EQ(described(screen),
              "Month To Date 03/01/2024-03/05/2024 orders=0 type=1 rcvd=2 active=1 norent=0 sku= "
              "key= cat=8 tag=0 gift=0 file=2 enabled=1");
    std::vector<std::string> titles;
    for (const auto& entry : screen.catalogs()) {
        titles.push_back(entry.title + "=" + std::to_string(entry.catnum));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Summer Book=8", "Spring Book=7", "None=0"}));
    EXPECT_EQ(screen.expfilename(), "");
    // Rows count from 0, so row 2 is None and gives catalog 0, which is a choice of its own and
    // does not fall back to the default.
    screen.chooseCatalog(2);
    EXPECT_EQ(screen.expcat(), 0);
    // A row past the list: the installation's default catalog.
    screen.chooseCatalog(3);
    EXPECT_EQ(screen.expcat(), 5);
    EXPECT_EQ(screen.catalogRow(), -1);
}

// One change to a newly opened screen and the whole line expected after it, so a side effect on a
// choice the case does not mention fails as well.
struct ChoiceCase {
    std::string name;
    std::function<void(MailingListScreen&)> act;
    std::string expected;
};

TEST_P(MailingListScreenTest, ControlsGiveTheSelectionItsChoices) {
    // The session's date is 03/05/2024, which the ranges are worked out from: Last Month becomes
    // 02/01 to 02/29, because 2024 is a leap year, and Month To Date starts on 03/01.
    const std::vector<ChoiceCase> cases = {
        {"gift list forces its choices and disables three controls",
         [](MailingListScreen& s) {
             // These three are set before the gift list is turned on, so the expected type=4,
             // rcvd=3 and file=2 show that it overrides earlier choices. The next case reaches the
             // same values from the opening ones.
             s.setCustomerType(ListCustomerType::Both);
             s.setReceived(CatalogReceived::Received);
             s.setFileType(ListFileType::Ascii);
             s.setGiftList(true);
         },
         "Month To Date 03/01/2024-03/05/2024 orders=1 type=4 rcvd=3 active=1 norent=0 sku= key= "
         "cat=8 tag=0 gift=1 file=2 enabled=0"},
        {"gift list cleared keeps the forced values",
         [](MailingListScreen& s) {
             s.setGiftList(true);
             // Clearing enables the controls again but restores nothing: orders, type and rcvd
             // stay at 1, 4 and 3 and do not return to the opening 0, 1 and 2.
             s.setGiftList(false);
         },
         "Month To Date 03/01/2024-03/05/2024 orders=1 type=4 rcvd=3 active=1 norent=0 sku= key= "
         "cat=8 tag=0 gift=0 file=2 enabled=1"},
        {"entries and boxes pass as set",
         [](MailingListScreen& s) {
             s.setWithOrders(true);
             // The comma and the lower case must come through unchanged; the screen hands the text
             // on without splitting it.
             s.setSku("mu, x");
             s.setSourceKey("SPR");
             s.setActiveOnly(false);
             s.setIncludeNoRent(true);
             s.setTagCustomers(true);
             s.chooseCatalog(1);
         },
         "Month To Date 03/01/2024-03/05/2024 orders=1 type=1 rcvd=2 active=0 norent=1 "
         "sku=mu, x key=SPR cat=7 tag=1 gift=0 file=2 enabled=1"},
        {"a range row sets both dates",
         [](MailingListScreen& s) { s.chooseRange(core::ReportRange::LastMonth); },
         "Last Month 02/01/2024-02/29/2024 orders=0 type=1 rcvd=2 active=1 norent=0 sku= key= "
         "cat=8 tag=0 gift=0 file=2 enabled=1"},
        {"All begins in 1980 on this screen",
         [](MailingListScreen& s) { s.chooseRange(core::ReportRange::All); },
         "All 01/01/1980-03/05/2024 orders=0 type=1 rcvd=2 active=1 norent=0 sku= key= cat=8 "
         "tag=0 gift=0 file=2 enabled=1"},
        {"a typed date turns the list to Custom",
         [](MailingListScreen& s) { s.setEnddate(Date(2024, 3, 3)); },
         "Custom 03/01/2024-03/03/2024 orders=0 type=1 rcvd=2 active=1 norent=0 sku= key= cat=8 "
         "tag=0 gift=0 file=2 enabled=1"},
    };
    for (const ChoiceCase& c : cases) {
        // A screen per case keeps the choices of one case out of the next.
        MailingListScreen screen(session());
        c.act(screen);
        EXPECT_EQ(described(screen), c.expected) << c.name;
    }
}

TEST_P(MailingListScreenTest, PickingAStartDateTurnsTheListToCustomEvenOnCancel) {
    MailingListScreen screen(session());
    // The form is answered with a cancel, so the date stays 03/01/2024. The range still turns to
    // Custom, which shows that the switch does not depend on a new date being picked.
    m_rig->screens.expectForm<core::DateseltForm>([](core::DateseltForm& d) { d.cancel(); });
    screen.pickBegdate();
    EXPECT_EQ(screen.range(), core::ReportRange::Custom);
    EXPECT_EQ(screen.begdate(), Date(2024, 3, 1));
}

// Each case spoils one condition and leaves the others good. The empty fields steer the loop
// below: without a file the save dialog is never opened, and without a question none may be asked.
struct RefusalCase {
    std::string name;
    std::function<void(MailingListScreen&)> act;
    /// The file the save dialog answers; empty: the dialog is not used.
    std::string file;
    /// The question asked and its answer; empty: none is asked.
    std::string question;
    // Counts only when the case has a question.
    bool answer = false;
    /// The messages shown, each given by its beginning.
    std::vector<std::string> messages;
};

TEST_P(MailingListScreenTest, ExportRefusesBadInputWithItsMessageAndWritesNothing) {
    const std::string folder = m_out.generic_string();
    // The folder /proc exists on Linux but takes no new files. The last case therefore gets past
    // the folder check and the question, and fails only when the file is written.
    const std::vector<RefusalCase> cases = {
        {"no file chosen",
         [](MailingListScreen&) {},
         "",
         "",
         false,
         {std::string(MailingListScreen::kNoFileText)}},
        {"no customer source",
         [](MailingListScreen& s) { s.setCustomerType(ListCustomerType::Neither); },
         folder + "/a.DBF",
         "",
         false,
         {std::string(MailingListScreen::kNoCustomerTypeText)}},
        {"the file's folder is missing",
         [](MailingListScreen&) {},
         folder + "/nope/b.DBF",
         "",
         false,
         {std::string(MailingListScreen::kNoFolderText) + folder + "/nope"}},
        {"nothing found: the count alone",
         [](MailingListScreen& s) {
             // Yesterday is 03/04/2024, and no ship-to falls in that range. A count of 0 is shown
             // as a message and the question is skipped.
             s.setCustomerType(ListCustomerType::ShipTos);
             s.chooseRange(core::ReportRange::Yesterday);
         },
         folder + "/c.DBF",
         "",
         false,
         {"        0 names found."}},
        {"the question answered No",
         [](MailingListScreen&) {},
         folder + "/d.DBF",
         "        1 names found.  Do you want to export?",
         false,
         {}},
        {"a folder that takes no file",
         [](MailingListScreen&) {},
         "/proc/e.DBF",
         "1 names found.  Do you want to export?",
         true,
         {std::string(MailingListScreen::kNotWrittenText)}},
    };
    for (const RefusalCase& c : cases) {
        // All cases share this interface; without the clear, messages of earlier cases would be
        // counted again.
        ui().clear();
        MailingListScreen screen(session());
        c.act(screen);
        if (!c.file.empty()) {
            // The dialog's title goes with the file type in force; the delimited type asks for
            // "ASCII Delimited file:" instead.
            ui().expectSaveFile(c.file, "DBF (2.6) file:");
            screen.saveExportAs();
            EXPECT_EQ(screen.expfilename(), c.file) << c.name;
        }
        if (!c.question.empty()) {
            ui().expectYesNo(c.question, c.answer);
        }
        screen.exportList();
        const std::vector<std::string> shown = ui().messages(MessageKind::Message);
        // The loop below indexes the expected messages by the number shown, so the sizes must
        // agree first. A failure here ends the whole test, later cases included.
        ASSERT_EQ(shown.size(), c.messages.size()) << c.name;
        for (size_t i = 0; i < shown.size(); ++i) {
            // rfind with position 0 can match only at the start, which makes this a test of the
            // beginning; what follows the expected text is free.
            EXPECT_EQ(shown[i].rfind(c.messages[i], 0), 0U) << c.name << ": " << shown[i];
        }
        // Catches a dialog or question that was queued but never raised.
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{}) << c.name;
        // This refusal also names the control to go to. The case is found by its name, so renaming
        // it above would silently drop this check.
        if (c.name == "no customer source") {
            EXPECT_EQ(screen.takeFocus(), MailingListScreen::kOrdersBoxName);
        }
    }
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    // Only the files that could have been created in m_out are looked for; b.DBF has no folder and
    // e.DBF lies under /proc.
    for (const char* name : {"a.DBF", "c.DBF", "d.DBF"}) {
        EXPECT_FALSE(std::filesystem::exists(m_out / name)) << name;
    }
}

TEST_P(MailingListScreenTest, ExportWritesTheDelimitedFileAndTagsTheCustomers) {
    QUORVANE_REQUIRE_PYTHON();
    MailingListScreen screen(session());
    screen.setWithOrders(true);
    // Neither is accepted here because setWithOrders supplies a source of customers; the same
    // choice without orders is refused in the test above.
    screen.setCustomerType(ListCustomerType::Neither);
    screen.setReceived(CatalogReceived::Either);
    screen.setFileType(ListFileType::Ascii);
    screen.setTagCustomers(true);
    screen.chooseCatalog(1);
    // The name typed without an extension gets the file type's.
    ui().expectSaveFile((m_out / "list").generic_string(), "ASCII Delimited file:");
    screen.saveExportAs();
    ASSERT_EQ(screen.expfilename(), (m_out / "list.TXT").generic_string());
    // The two questions come in this order: the export with its count first, then the tagging,
    // which is asked because setTagCustomers is on.
    ui().expectYesNo("        2 names found.  Do you want to export?", true);
    ui().expectYesNo(std::string(MailingListScreen::kTagQuestion), true);
    screen.exportList();
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    EXPECT_EQ(ui().messages(MessageKind::Message),
              std::vector<std::string>{std::string(MailingListScreen::kCompletedText)});
    // The shown entries mix several kinds, so each flag is gathered over the whole list and one
    // match is enough.
    bool progress = false;
    bool notice = false;
    for (const platform::ShownEntry& entry : ui().shown()) {
        progress |= entry.kind == platform::ShownKind::Progress &&
                    entry.text == MailingListScreen::kTaggingTitle;
        notice |= entry.kind == platform::ShownKind::TimedNotice &&
                  entry.text == MailingListScreen::kTagCompletedText;
    }
    EXPECT_TRUE(progress);
    EXPECT_TRUE(notice);

    // Prints the number of columns and three of them for each row. adams comes before Zeller, an
    // order that neither a plain byte comparison of the names nor rising customer numbers would
    // give.
    const std::string read = python(
        "import csv,sys\n"
        "for r in csv.reader(open(sys.argv[1],newline='')): print(len(r), r[0], r[3], r[29])\n",
        screen.expfilename());
    EXPECT_EQ(read, "45 2 adams Spring Book\n45 1 Zeller Spring Book\n");
    // Both exported customers carry the chosen catalog 7, listed here in table order and so the
    // other way round from the file.
    EXPECT_EQ(stamps(), (std::vector<std::string>{"1:7", "2:7"}));
}

TEST_P(MailingListScreenTest, LabelsPrintTheLabelFileRowsAndNeverTag) {
    QUORVANE_REQUIRE_PYTHON();
    MailingListScreen screen(session());
    // Tagging is switched on, yet no tagging question is queued below and the stamps must stay
    // empty: printing labels ignores this choice.
    screen.setTagCustomers(true);
    ui().expectYesNo("        1 names found.  Do you want to print labels?", true);
    m_rig->screens.expectForm<printing::SkipLabs>([](printing::SkipLabs& d) { d.print(); });
    ui().expectYesNo(std::string(printing::kSendLabelsQuestion), true);
    screen.printLabels();
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    EXPECT_EQ(ui().messages(MessageKind::Message), std::vector<std::string>{});
    // The label file has a fixed name of its own, so printing leaves the export name empty and the
    // file type as it was.
    EXPECT_EQ(screen.expfilename(), "");
    EXPECT_EQ(screen.fileType(), ListFileType::Table);
    EXPECT_EQ(screen.labelCount(), 1);
    EXPECT_EQ(stamps(), std::vector<std::string>{});
    const platform::Value* mode = session().memvar("prospectsororders");
    // memvar gives a pointer that may be null, so it is tested before it is read.
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(platform::textOf(*mode), "Prospects");
    // The working area must be closed again once the labels are done.
    EXPECT_EQ(session().area("srchtemp"), nullptr);

    // The label file is the table file of the selection; the labels print its customer.
    const std::string read = python(
        "import dbf,sys\n"
        "t=dbf.Table(sys.argv[1]); t.open()\n"
        "print(len(t), 'gl_custnum' in t.field_names, t[0].lastname.rstrip())\n",
        (m_out / MailingListScreen::kLabelFileName).string());
    EXPECT_EQ(read, "1 False Baker\n");
    const auto& printed = m_rig->reports.requests();
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back().layout, "odr5164");
    ASSERT_EQ(printed.back().records.size(), 1U);
    EXPECT_EQ(platform::textOf(printed.back().records[0].get("lastname")), "Baker");
}

// The TEST_P bodies run only for an instantiated suite, so each suite in this file needs its own
// line of this kind.
QUORVANE_INSTANTIATE_ENGINES(MailingListScreenTest);

/// The catalog item export screen over the fixture's catalogs.
class ExportCatalogSkusTest : public CatalogItemExportTest {
protected:
    // Every call starts another session. Screens therefore share no state between calls, while
    // settings saved in the store are seen by the next one. The session is held by the rig, not by
    // the caller.
    core::Session& freshSession() { return *newDataSetSession("maindata").session; }
    platform::ScriptedUi& uiOf(core::Session& s) {
        // A cast to a reference throws std::bad_cast if the session has another kind of interface,
        // so a wrong setup fails at once.
        return dynamic_cast<platform::ScriptedUi&>(s.ui());
    }
};

TEST_P(ExportCatalogSkusTest, TheListShowsEveryCatalogAndAClickSwitchesItsTick) {
    ExportCatalogSkus screen(freshSession());
    ASSERT_EQ(screen.rows().size(), 3U);
    // Title in 30, a blank, the number right-aligned in 10, two blanks, the mailing date,
    // five blanks, the code in 2, seven blanks and the tick.
    EXPECT_EQ(screen.rows()[0].descline, "Spring" + std::string(24, ' ') + " " +
                                             std::string(9, ' ') + "1" + "  03/01/2024" +
                                             std::string(5 + 2 + 7, ' ') + "No ");
    EXPECT_EQ(screen.rows()[1].descline,
              ExportCatalogSkus::descline("Summer", 2, Date(), "", false));
    // The date starts at 30 + 1 + 10 + 2 = 43 and is 10 wide; an empty date keeps its slashes, so
    // the columns after it do not move.
    EXPECT_EQ(screen.rows()[1].descline.substr(43, 10), "  /  /    ");
    screen.toggle(1);
    // The tick starts at 43 + 10 + 5 + 2 + 7 = 67.
    EXPECT_EQ(screen.rows()[1].descline.substr(67), "Yes ");
    // toggle takes a row index but ticked holds catalog numbers: row 1 is catalog 2.
    EXPECT_EQ(screen.ticked(), (std::set<int64_t>{2}));
    screen.toggle(1);
    EXPECT_EQ(screen.rows()[1].descline,
              ExportCatalogSkus::descline("Summer", 2, Date(), "", false));
    EXPECT_EQ(screen.format(), SkuExportFormat::Dbf);
}

TEST_P(ExportCatalogSkusTest, TheChosenFolderIsStoredAtOnceAndACancelChangesNothing) {
    core::Session& s = freshSession();
    ExportCatalogSkus screen(s);
    EXPECT_EQ(screen.folder(), "");
    uiOf(s).expectChooseFolder(m_out.string(), "Place export file:");
    screen.selectDirectory();
    // nullopt stands for a cancelled dialog; the folder from the first choice must survive it.
    uiOf(s).expectChooseFolder(std::nullopt);
    screen.selectDirectory();
    EXPECT_EQ(screen.folder(), m_out.string());
    // No export has run yet, so the value in cfg was stored by the choice itself.
    EXPECT_EQ(platform::textOf(firstRowValue(store().installation(), "cfg", "skuexploc")),
              m_out.string());
    // A later start reads the stored folder.
    EXPECT_EQ(ExportCatalogSkus(freshSession()).folder(), m_out.string());
}

// ticks holds row indexes, as toggle takes them, not catalog numbers.
struct CatalogRefusal {
    std::string name;
    std::string folder;
    std::vector<size_t> ticks;
    std::string message;
};

TEST_P(ExportCatalogSkusTest, CreateRefusesInOrderThenWritesTheTickedCatalogs) {
    QUORVANE_REQUIRE_PYTHON();
    const std::vector<CatalogRefusal> cases = {
        {"no folder", "", {0}, "You must select a valid directory first."},
        {"a folder that does not exist",
         (m_out / "gone").string(),
         {0},
         "You have selected an invalid directory."},
        {"nothing ticked", m_out.string(), {}, "You must select a catalog to export."},
    };
    for (const CatalogRefusal& c : cases) {
        // The screen reads the stored folder when it is built, so the row has to be written before
        // that.
        setInstallationRow("cfg", {{"skuexploc", Value(c.folder)}});
        // With a new session the message list starts empty and can be compared as a whole with the
        // one message expected.
        core::Session& s = freshSession();
        ExportCatalogSkus screen(s);
        for (size_t row : c.ticks) {
            screen.toggle(row);
        }
        screen.createExportFile();
        EXPECT_EQ(uiOf(s).messages(MessageKind::Message), std::vector<std::string>{c.message})
            << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(m_out / "Skuexp.TXT"));

    core::Session& s = freshSession();
    ExportCatalogSkus screen(s);
    // The last refusal case left m_out in cfg, so this screen has a valid folder without a choice
    // being made.
    screen.toggle(0);
    screen.toggle(1);
    screen.setFormat(SkuExportFormat::Ascii);
    screen.createExportFile();
    // The count is of rows written, not of distinct items: A200 appears twice in the file below,
    // giving 4 for three different items.
    EXPECT_EQ(uiOf(s).messages(MessageKind::Message),
              std::vector<std::string>{" SKU Export complete.\n\nFile created is: " +
                                       m_out.string() + "/Skuexp.TXT\n\n4 SKU's exported."});
    const std::string read = pythonOutput(
        "import csv,sys\n"
        "print([r[2] for r in csv.reader(open(sys.argv[1],newline=''))])\n",
        (m_out / "Skuexp.TXT").string());
    EXPECT_EQ(read, "['A200', 'B100', 'A200', 'C300']\n");
}

TEST_P(ExportCatalogSkusTest, PrintShowsTheExportRowsOrSaysThereAreNone) {
    // The rig itself is kept here, not only its session, because the print requests are read from
    // it.
    testing::SessionRig& rig = newDataSetSession("maindata");
    ExportCatalogSkus screen(*rig.session);
    // With no row ticked there is nothing to print, so the screen answers with a message and sends
    // no request. No folder has been chosen either; printing does not ask for one.
    screen.print();
    EXPECT_EQ(rig.ui.messages(MessageKind::Message),
              std::vector<std::string>{std::string(ExportCatalogSkus::kNoRowsText)});
    EXPECT_TRUE(rig.reports.requests().empty());
    screen.toggle(2);
    screen.print();
    ASSERT_EQ(rig.reports.requests().size(), 1U);
    const platform::RecordedReport& printed = rig.reports.requests()[0];
    EXPECT_EQ(printed.layout, ExportCatalogSkus::kLayout);
    EXPECT_EQ(printed.output, platform::ReportRequest::Output::PreviewPrintDialog);
    ASSERT_EQ(printed.records.size(), 1U);
    EXPECT_EQ(platform::textOf(printed.records[0].get("item")), "Z900");
}

QUORVANE_INSTANTIATE_ENGINES(ExportCatalogSkusTest);

}  // namespace
}  // namespace quorvane::exports
