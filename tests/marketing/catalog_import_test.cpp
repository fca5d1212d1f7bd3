/*
 * Checks the catalog import from the file it reads to the lists, messages and reports it leaves
 * behind. A test fills the item map `skus` and the importer's map entry, begins a session, opens
 * the two work tables of the add-SKUs screen and then imports a file. Imported items land in
 * `useditem`, their rows in `allitems` are hidden by a flag, and a SKU shared by several items
 * goes to a recorded report. The work tables must be open before the import, because the results
 * are read back from them.
 */
#include "marketing/catalog_import.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "marketing/catalogs.h"
#include "marketing/marketing_modules.h"
#include "marketing/report_layouts.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "support/data_set_screen_fixture.h"
#include "support/file_support.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

using marketing::ImportCatalog;
using platform::Table;
using platform::Value;

const std::filesystem::path kFixtures =
    std::filesystem::path(QUORVANE_MARKETING_TEST_DATA) / "catalog_import";

/// A `skus` row: item, SKU, description, active.
struct ItemRow {
    const char* item;
    const char* sku;
    const char* desc;
    // Defaults to true so that a row can leave it out; a row that passes false is there to be
    // passed over when SKUs are counted.
    bool active = true;
};

class CatalogImportTest : public DataSetScreenTest {
protected:
    // Registering the modules is what lets a test run the import by its module name as well as by
    // calling the function.
    void readySession(core::Session& s) override { marketing::registerMarketingModules(s.modules); }

    // Rows are stored in the order given, and that order matters: when an item has two rows, the
    // first one supplies its values.
    void addItems(const std::vector<ItemRow>& rows) {
        for (const ItemRow& row : rows) {
            appendRow(data(), "skus",
                      {{"item", Value(std::string(row.item))},
                       {"sku", Value(std::string(row.sku))},
                       {"desc", Value(std::string(row.desc))},
                       {"active", Value(row.active)}});
        }
    }
    /// The map entry that switches the client's catalog importer on.
    void addMapEntry(int clientCode, int hook, bool active, const std::string& progcall) {
        // The entry goes to the installation's database, whereas the item rows go to the data set,
        // so emptying `skus` between cases leaves it in place.
        appendRow(store().installation(), "custom_programs_map",
                  {{"clinum", Value(clientCode)},
                   {"custom_id", Value(hook)},
                   {"active", Value(active)},
                   {"progcall", Value(progcall)}});
    }
    // Client code 0 has to match the session's own code: an entry for 0 does nothing in a session
    // running as client 53.
    void switchImporterOn() { addMapEntry(0, marketing::kCatalogImportHook, true, "CustomCatImp"); }

    /// The add-SKUs screen's work tables, as it holds them open: the catalog's list empty,
    /// the available list with these items.
    void openWorkAreas(core::Session& s, const std::vector<std::string>& available) {
        // Cases that share a session call this again and again, so the tables of the case before
        // are closed first and each case starts from fresh lists.
        s.closeArea("useditem");
        s.closeArea("allitems");
        platform::Store& st = s.store();
        (void)s.addArea(
            platform::WorkTable::create(st.work(), st.registry().layout("useditem"), "useditem"));
        Table& all = s.addArea(
            platform::WorkTable::create(st.work(), st.registry().layout("allitems"), "allitems"));
        // `l_filter` is left unset, so each row starts out as shown and a true value found later
        // was put there by the import.
        for (const std::string& item : available) {
            platform::Record row(all.schema());
            row.set("item", Value(item));
            row.set("desc", Value("AVAILABLE " + item));
            row.set("descline", Value(marketing::catalogEntryLine(item, "AVAILABLE " + item)));
            (void)all.append(row);
        }
        // Selected last on purpose: expectCursorsClosed later checks that the import has put the
        // selection back here.
        s.select("allitems");
    }

    /// item|desc|descline|sc_rootsku of each `useditem` row, in stored order.
    static std::vector<std::string> usedRows(core::Session& s) {
        std::vector<std::string> rows;
        Table* used = s.area("useditem");
        // Walks the table's own cursor, which is left at the end, so a caller must not count on
        // the row that was current before.
        for (used->goTop(); !used->eof(); used->skip()) {
            rows.push_back(text(*used, "item") + "|" + text(*used, "desc") + "|" +
                           text(*used, "descline") + "|" + text(*used, "sc_rootsku"));
        }
        return rows;
    }
    /// The items of `allitems` still shown (l_filter false), in stored order.
    static std::vector<std::string> shownItems(core::Session& s) {
        std::vector<std::string> items;
        Table* all = s.area("allitems");
        for (all->goTop(); !all->eof(); all->skip()) {
            // A hidden item keeps its row and only has the flag set, so the rows have to be
            // filtered here rather than counted.
            if (!all->get("l_filter").logical()) {
                items.push_back(text(*all, "item"));
            }
        }
        return items;
    }
    static std::string text(const Table& table, const char* field) {
        // Only trailing spaces go, so a field's fill does not disturb the comparison while the
        // padding inside a `descline` stays.
        return platform::rtrim(table.get(field).text());
    }
    /// sku|item|Y or N of each row handed to a report.
    static std::vector<std::string> reportRows(const platform::RecordedReport& report) {
        std::vector<std::string> rows;
        for (const platform::Record& r : report.records) {
            rows.push_back(platform::rtrim(r.get("sku").text()) + "|" +
                           platform::rtrim(r.get("item").text()) + "|" +
                           (r.get("selected").logical() ? "Y" : "N"));
        }
        return rows;
    }
    // Holds after a refused file as well as a good one: the import's three working areas are gone
    // and `allitems` is selected again.
    void expectCursorsClosed(core::Session& s) {
        EXPECT_EQ(s.area("ImpCat"), nullptr);
        EXPECT_EQ(s.area("curMultiples"), nullptr);
        EXPECT_EQ(s.area("curReport"), nullptr);
        EXPECT_EQ(s.selected(), "allitems");
    }
};

// A1 and A2 show which description wins. The good file's A1 ends up as Widget one, not STORED ONE,
// while A2 takes WIDGET TWO from here. A4 has two SKUs but no SKU here has two items, so these
// rows alone never call for a report.
const std::vector<ItemRow> kCatalogItems = {
    {"A1", "S1", "STORED ONE"},
    {"A2", "S2", "WIDGET TWO"},
    {"A4", "S4", "WIDGET FOUR"},
    {"A4", "S4B", "LATER FOUR"},  // the item's second row: the first one counts
};

/// A file read through the compiled-in importer: what it shows and what it leaves in the
/// add-SKUs screen's lists. A refused file leaves both lists as they were.
struct FileCase {
    const char* name;
    const char* fixture;  // a file of tests/marketing/data/catalog_import, or null
    std::string bytes;    // the file written by the test when no fixture is named
    std::string message;  // "" for none; "{file}" stands for the file's path
    std::vector<std::string> used;
    // Compared only when no message is expected. A refused file is checked against the full
    // available list instead, so its empty list here does not mean that nothing is shown.
    std::vector<std::string> shown;
};

// The item must have at most 18 characters. The subtraction is unsigned, so a longer one would ask
// for a huge run of spaces instead of none. A1 gets 16 spaces, which puts the description at the
// 19th character.
std::string pad18(const std::string& item) {
    return item + std::string(18 - item.size(), ' ');
}

TEST_P(CatalogImportTest, ReadsGoodFilesWholeAndRefusesBadOnesByLine) {
    addItems(kCatalogItems);
    switchImporterOn();
    const std::vector<FileCase> cases = {
        {"GoodFileFillsEmptyFieldsFromTheItemMap",
         "good.csv",
         "",
         "",
         {"A1|Widget one|" + pad18("A1") + "Widget one|",
          "A2|WIDGET TWO|" + pad18("A2") + "WIDGET TWO|",
          "A3|Gadget, large|" + pad18("A3") + "Gadget, large|"},
         {"A4", "Q"}},
        {"HeadingLineInAnyCase",
         "heading.csv",
         "",
         "",
         {"A1|Widget one|" + pad18("A1") + "Widget one|"},
         {"A2", "A4", "Q"}},
        {"Windows1252",
         "cp1252.csv",
         "",
         "",
         {"A1|Caf\xc3\xa9 cr\xc3\xa8me|" + pad18("A1") + "Caf\xc3\xa9 cr\xc3\xa8me|"},
         {"A2", "A4", "Q"}},
        {"CrLfAndBlankLinesAndAnItemAlone",
         nullptr,
         "\xEF\xBB\xBF"
         "A4\r\n\r\nNEW9,Not stocked\r\nNEW8,\"12\"\" ruler\",R8\r\n",
         "",
         {"A4|WIDGET FOUR|" + pad18("A4") + "WIDGET FOUR|",
          "NEW9|Not stocked|" + pad18("NEW9") + "Not stocked|",
          "NEW8|12\" ruler|" + pad18("NEW8") + "12\" ruler|"},
         {"A1", "A2", "Q"}},
        {"LinesCountedAcrossCrLfAndBlankLines",
         nullptr,
         "A1\r\n\r\n\r\n,x\r\n",
         "Line 4: the item is empty ({file})",
         {},
         {}},
        {"EmptyItemOnLine3", "empty_item.csv", "", "Line 3: the item is empty ({file})", {}, {}},
        {"ItemOnLines2And5",
         "repeated_item.csv",
         "",
         "Line 5: the item A2 is also on line 2 ({file})",
         {},
         {}},
        {"FourFields",
         "four_fields.csv",
         "",
         "Line 2: the line has more than three fields ({file})",
         {},
         {}},
        {"OpenQuote",
         "open_quote.csv",
         "",
         "Line 2: a quote is not closed on the line ({file})",
         {},
         {}},
        {"TextAfterAClosingQuote",
         nullptr,
         "A1,One\n\"A2\"x,Two\n",
         "Line 2: text follows the closing quote of a value ({file})",
         {},
         {}},
        {"ItemOver18",
         nullptr,
         "A1\nA1234567890123456789\n",
         "Line 2: the item A1234567890123456789 is longer than 18 characters ({file})",
         {},
         {}},
        {"DescriptionOver50",
         nullptr,
         "A1," + std::string(51, 'D') + "\n",
         "Line 1: the description " + std::string(51, 'D') +
             " is longer than 50 characters ({file})",
         {},
         {}},
        {"NeitherUtf8NorWindows1252",
         nullptr,
         "A1,One\nA2,T\x81wo\n",
         "Line 2: field 2 is neither UTF-8 nor Windows-1252 text ({file})",
         {},
         {}},
        {"Utf16",
         nullptr,
         std::string("\xFF\xFE"
                     "A\0"
                     "1\0"
                     "\n\0",
                     8),
         "Line 1: field 1 is neither UTF-8 nor Windows-1252 text ({file})",
         {},
         {}},
        {"MissingFile", nullptr, "", "Line 1: the file cannot be read ({file})", {}, {}},
    };
    // All cases share this session, so whatever one leaves behind has to be reset inside the loop:
    // lists, messages and recorded reports.
    core::Session& s = begin();
    TempDir dir;
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        openWorkAreas(s, {"A1", "A2", "A4", "Q"});
        std::filesystem::path file;
        if (c.fixture != nullptr) {
            file = kFixtures / c.fixture;
        } else {
            file = dir.path() / (std::string(c.name) + ".csv");
            // A case with neither fixture nor bytes writes nothing, so its path names no file.
            // That is how the missing-file case comes about; an empty file cannot be expressed in
            // this table.
            if (!c.bytes.empty()) {
                writeFile(file, c.bytes);
            }
        }
        ui().clear();
        m_rig->reports.clear();
        ImportCatalog(s, file.string());
        std::string message = c.message;
        // The path is known only at run time, so it is put in here. The 6 is the length of the
        // placeholder, and a case that expects no message has none to replace.
        if (const size_t at = message.find("{file}"); at != std::string::npos) {
            message.replace(at, 6, file.string());
        }
        EXPECT_EQ(messages(),
                  message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message});
        EXPECT_EQ(usedRows(s), c.used);
        const std::vector<std::string> unchanged = {"A1", "A2", "A4", "Q"};
        // A refused file must hide nothing, even when good lines came before the bad one, so all
        // four items are expected.
        EXPECT_EQ(shownItems(s), c.message.empty() ? c.shown : unchanged);
        EXPECT_TRUE(m_rig->reports.requests().empty());
        expectCursorsClosed(s);
    }
    finish();
}

/// The report of SKUs sold under more than one item, as handed to CatImpItems.
struct MultiplesCase {
    const char* name;
    std::vector<ItemRow> items;
    std::string file;
    bool debugMode;
    std::vector<std::string> rows;  // sku|item|selected; none: no report runs
    // Print dialog unless a case says otherwise; only the debug-mode case expects a preview.
    platform::ReportRequest::Output output = platform::ReportRequest::Output::PrintDialog;
};

TEST_P(CatalogImportTest, ReportsSkusSoldUnderMoreThanOneItemSelectedFirst) {
    // Rows come out by SKU, then with the file's items first, then as stored: V before X, L before
    // K because the file names L, and B before A although the file lists A first. With F stored
    // under W and the file giving new item G the same SKU, W is reported, but only F is listed as
    // G has no row in `skus`. An inactive row or a blank SKU makes no multiple, so D and E sharing
    // Z, or H and J with none, run no report.
    const std::vector<MultiplesCase> cases = {
        {"SkuSoldUnderAAndBWithTheFileNamingA",
         {{"B", "X", "BEE"}, {"A", "X", "AY"}, {"C", "Y", "SEE"}},
         "A\nC\n",
         false,
         {"X|A|Y", "X|B|N"}},
        {"PreviewedInDebugMode",
         {{"B", "X", "BEE"}, {"A", "X", "AY"}},
         "A\n",
         true,
         {"X|A|Y", "X|B|N"},
         platform::ReportRequest::Output::Preview},
        {"InactiveItemRowsDoNotCount",
         {{"D", "Z", "DEE"}, {"E", "Z", "EE", false}, {"C", "Y", "SEE"}},
         "D\nC\n",
         false,
         {}},
        {"ASkuTheFileNamesTwice", {{"F", "W", "EFF"}}, "F\nG,New item,W\n", false, {"W|F|Y"}},
        {"EntriesWithoutASkuAreNoMultiples",
         {{"H", "", "AITCH"}, {"J", "", "JAY"}},
         "H\nN1\nN2\n",
         false,
         {}},
        {"SeveralSkusInSkuOrder",
         {{"B", "X", "BEE"}, {"A", "X", "AY"}, {"K", "V", "KAY"}, {"L", "V", "ELL"}},
         "A\nB\nL\n",
         false,
         {"V|L|Y", "V|K|N", "X|B|Y", "X|A|Y"}},
    };
    switchImporterOn();
    TempDir dir;
    for (const MultiplesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own item map, since rows left from the case before could add items
        // to a SKU such as X.
        emptyTable("skus");
        addItems(c.items);
        core::Session& s = begin();
        // Set before the import, which picks the report's output by it: preview when true, print
        // dialog when false.
        s.login.debugmode = c.debugMode;
        // The available list may be empty: items that it does not hold are still imported and
        // reported.
        openWorkAreas(s, {});
        const std::filesystem::path file = dir.path() / (std::string(c.name) + ".csv");
        writeFile(file, c.file);
        ImportCatalog(s, file.string());
        EXPECT_EQ(messages(), std::vector<std::string>{});
        const auto& requests = m_rig->reports.requests();
        if (c.rows.empty()) {
            EXPECT_TRUE(requests.empty());
        } else if (requests.size() != 1) {
            // ADD_FAILURE lets the loop go on to finish and to the other cases, where an ASSERT
            // would leave the whole test. This branch also keeps the code below from indexing a
            // list of the wrong size.
            ADD_FAILURE() << requests.size() << " reports ran";
        } else {
            EXPECT_EQ(requests[0].layout, "CatImpItems");
            EXPECT_EQ(requests[0].output, c.output);
            EXPECT_EQ(reportRows(requests[0]), c.rows);
        }
        expectCursorsClosed(s);
        finish();
    }
}

// With the item tables on a SQL server the session reads its local copy of `skus`: the
// data set's own table (here empty) is not consulted.
TEST_P(CatalogImportTest, SqlModeReadsTheLocalCopyOfTheItemMap) {
    switchImporterOn();
    core::Session& s = begin();
    s.sql.glsql = true;
    platform::Store& st = s.store();
    // The copy has to be open under the name `skus` before the import starts, as that is where the
    // item map is looked up in this mode.
    Table& copy =
        s.addArea(platform::WorkTable::create(st.work(), st.registry().layout("skus"), "skus"));
    for (const ItemRow& row : std::vector<ItemRow>{{"B", "X", "BEE"}, {"A", "X", "AY"}}) {
        platform::Record r(copy.schema());
        r.set("item", Value(std::string(row.item)));
        r.set("sku", Value(std::string(row.sku)));
        r.set("desc", Value(std::string(row.desc)));
        r.set("active", Value(true));
        (void)copy.append(r);
    }
    // Comes after the copy is opened, so `allitems` is the selected area when the import begins.
    openWorkAreas(s, {"A", "B"});
    TempDir dir;
    const std::filesystem::path file = dir.path() / "catalog.csv";
    // Both the description and the SKU are empty, so AY and X can only have come from the local
    // copy. The report lists B too, which shows that the search for shared SKUs reads the same
    // copy.
    writeFile(file, "A,,\n");
    ImportCatalog(s, file.string());
    EXPECT_EQ(usedRows(s), (std::vector<std::string>{"A|AY|" + pad18("A") + "AY|"}));
    EXPECT_EQ(shownItems(s), (std::vector<std::string>{"B"}));
    const auto& requests = m_rig->reports.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(reportRows(requests[0]), (std::vector<std::string>{"X|A|Y", "X|B|N"}));
    expectCursorsClosed(s);
    finish();
}

// Goes through the module's registered name with the path as its argument. The available items are
// stored out of order, so the result Q, A4 shows that hiding leaves the stored order as it was.
TEST_P(CatalogImportTest, ModuleHidesTheImportedItemsInTheAvailableList) {
    addItems(kCatalogItems);
    switchImporterOn();
    core::Session& s = begin();
    openWorkAreas(s, {"Q", "A2", "A1", "A4"});
    ASSERT_TRUE(s.modules.run(s, "ImportCatalog", {Value((kFixtures / "good.csv").string())}));
    EXPECT_EQ(shownItems(s), (std::vector<std::string>{"Q", "A4"}));
    EXPECT_EQ(usedRows(s).size(), 3u);
    EXPECT_TRUE(m_rig->reports.requests().empty());
    finish();
}

/// Which importer runs, by the map entries of the installation.
struct SwitchCase {
    const char* name;
    int clientCode;  // the session's
    // -1 means that no map entry is written at all, and the other entry fields are then ignored.
    int entryClient;
    int entryHook;
    bool entryActive;
    const char* progcall;
    bool standIn;  // the client's CustomCatImp is registered without a format
    std::string message;
    // The number of rows expected in `useditem`; 0 also means that the available list must be
    // untouched.
    size_t used;
};

TEST_P(CatalogImportTest, OnlyAnActiveMapEntryNamingCustomCatImpSwitchesTheImporterOn) {
    const int hook = marketing::kCatalogImportHook;
    const std::vector<SwitchCase> cases = {
        {"NoEntry", 0, -1, 0, false, "", false, "StandardCatImp is not available", 0},
        {"InactiveEntry", 0, 0, hook, false, "CustomCatImp", false,
         "StandardCatImp is not available", 0},
        {"EntryOfAnotherClient", 53, 0, hook, true, "CustomCatImp", false,
         "StandardCatImp is not available", 0},
        {"EntryOfAnotherHook", 0, 0, 9, true, "CustomCatImp", false,
         "StandardCatImp is not available", 0},
        {"EntryNamingAnotherProgram", 0, 0, hook, true, "OtherCatImp", false,
         "StandardCatImp is not available", 0},
        {"EntryWithFolderAndExtension", 0, 0, hook, true, "CstmFile\\CustomCatImp.fxp", false, "",
         3},
        {"ClientCode53", 53, 53, hook, true, "CustomCatImp", false, "", 3},
        {"StandInWithoutAFormat", 0, 0, hook, true, "CustomCatImp", true,
         " Catalog SKU Import needs to be setup before it can be used. ", 0},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("skus");
        addItems(kCatalogItems);
        {
            // Entries of the case before must go, or they would decide the next one: the active
            // entry for client 0 from EntryOfAnotherClient would switch the importer on in
            // EntryOfAnotherHook, whose session runs as client 0.
            platform::Database& install = store().installation();
            install.connection().exec(
                "DELETE FROM " +
                install.qualified(install.physicalName(*m_registry.find("custom_programs_map")) +
                                  "__all"));
        }
        if (c.entryClient >= 0) {
            addMapEntry(c.entryClient, c.entryHook, c.entryActive, c.progcall);
        }
        core::Session& s = begin();
        // Must be set before the import, because the entry is matched against this code.
        s.startup.versioncode = c.clientCode;
        // Registered ahead of the import so that this importer is the one found, and under the
        // session's own client code so that it matches.
        if (c.standIn) {
            marketing::registerCustomCatImp(s.customPrograms, c.clientCode,
                                            marketing::CatalogImportFormat::None);
        }
        openWorkAreas(s, {"A1", "Q"});
        ImportCatalog(s, (kFixtures / "good.csv").string());
        EXPECT_EQ(messages(), c.message.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{c.message});
        EXPECT_EQ(usedRows(s).size(), c.used);
        const std::vector<std::string> unchanged = {"A1", "Q"};
        const std::vector<std::string> hidden = {"Q"};
        // With good.csv imported, A1 is the only listed item that the file names, so Q alone stays
        // visible.
        EXPECT_EQ(shownItems(s), c.used == 0 ? unchanged : hidden);
        expectCursorsClosed(s);
        finish();
    }
}

// A client's own importer, registered before the first import, is the one that runs: it is
// handed the path and fills `ImpCat` in a format of its own.
TEST_P(CatalogImportTest, AClientsOwnImporterRegisteredFirstRunsInstead) {
    switchImporterOn();
    core::Session& s = begin();
    std::vector<std::string> paths;
    // Uses the same client, hook and program name as the map entry, so the entry leads to this
    // function rather than to the compiled-in reader.
    s.customPrograms.add(0, marketing::kCatalogImportHook, "CustomCatImp",
                         [&paths](core::Session& session, const std::vector<Value>& arguments) {
                             paths.push_back(arguments.at(0).text());
                             // `ImpCat` is already open when the importer is called; the importer
                             // only adds rows, and the import moves them on to the lists
                             // afterwards.
                             Table* impcat = session.area("ImpCat");
                             platform::Record row(impcat->schema());
                             row.set("item", Value("Z1"));
                             row.set("desc", Value("ZED"));
                             // Written with a single space and found unchanged in `useditem`, so
                             // the importer supplies the finished line and the import does not
                             // rebuild it with padding.
                             row.set("descline", Value("Z1 ZED"));
                             row.set("sku", Value("ZS"));
                             (void)impcat->append(row);
                         });
    openWorkAreas(s, {"Z1", "Q"});
    // No such file is needed, as this importer only records the path. The single entry in `paths`
    // shows that it ran exactly once.
    ImportCatalog(s, "/nowhere/client.dat");
    EXPECT_EQ(paths, (std::vector<std::string>{"/nowhere/client.dat"}));
    EXPECT_EQ(usedRows(s), (std::vector<std::string>{"Z1|ZED|Z1 ZED|"}));
    EXPECT_EQ(shownItems(s), (std::vector<std::string>{"Q"}));
    expectCursorsClosed(s);
    finish();
}

// The report through the real layout reads back from its PDF.
TEST_P(CatalogImportTest, TheReportReadsBackFromItsPdf) {
    ensureGuiApplication();
    // B is stored ahead of A, so stored order alone would print BEE WIDGET first; the file names
    // A, which is what moves AY WIDGET up.
    addItems({{"B", "X", "BEE WIDGET"}, {"A", "X", "AY WIDGET"}});
    switchImporterOn();
    core::Session& s = begin();
    platform::ReportCatalog& catalog = m_rig->context->reportLayouts();
    // The catalog of layouts may already hold this one, so the layouts are added only when it is
    // absent.
    if (!catalog.contains("CatImpItems")) {
        marketing::registerMarketingLayouts(catalog);
    }
    openWorkAreas(s, {});
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "catimpitems.pdf";
    const std::filesystem::path file = dir.path() / "catalog.csv";
    writeFile(file, "A\n");
    PdfInstead service(catalog, m_rig->ui, pdf.string());
    // The context holds a plain pointer to a local object. The recording service is put back right
    // after the import and before the first ASSERT, so an early return cannot leave the context
    // pointing at a service that has gone.
    m_rig->context->setReports(&service);
    ImportCatalog(s, file.string());
    m_rig->context->setReports(&m_rig->reports);
    // Checked before the text tool is called for, and a failure prints the last message shown,
    // which may tell why no PDF was written.
    ASSERT_TRUE(std::filesystem::exists(pdf)) << m_rig->ui.lastMessage();
    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    for (const char* expected : {"Catalog Import: SKUs Sold Under More Than One Item", "SKU: X",
                                 "AY WIDGET", "BEE WIDGET", "Yes", "Items of SKU X"}) {
        // The whole extracted text is printed on failure, since a missing phrase may only be
        // broken up by the way the page was read.
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // The selected item comes first within its SKU.
    EXPECT_LT(text.find("AY WIDGET"), text.find("BEE WIDGET")) << text;
    finish();
}

// A TEST_P suite runs nothing until it is instantiated; this supplies the engines that each test
// above is repeated for.
QUORVANE_INSTANTIATE_ENGINES(CatalogImportTest);

}  // namespace
}  // namespace quorvane::testing
