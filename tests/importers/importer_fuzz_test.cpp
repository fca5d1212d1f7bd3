// Every importer's data step over its fixture files with random damage: bytes of a record
// changed, a record copied over another, a file cut short, and for text files lines
// replaced, cut, repeated or split. The step never crashes; when it refuses the files it
// names the file (and, for damage inside a record or line, that record or line), and the
// staging tables are exactly as they were.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/run_importer.h"
#include "import/staging.h"
#include "importers/import_dvp_orders.h"
#include "importers/import_fennick_orders.h"
#include "importers/import_orders_qx_standard.h"
#include "importers/import_orders_qx_standard_wdx.h"
#include "importers/import_proxy_orders.h"
#include "importers/import_store_orders.h"
#include "importers/import_velmont_orders.h"
#include "importers/import_from_alert.h"
#include "core/next_numbers.h"
#include "importers/import_web_orders.h"
#include "importers/import_yahoo_orders.h"
#include "importers/import_web_orders_lanthorn.h"
#include "importers/import_orders_kbt_importers.h"
#include "importers/import_orders_7thmoor_importers.h"
#include "importers/import_orders_hgt_importers.h"
#include "importers/import_overflow_orders.h"
#include "importers/import_tessaly_orders.h"
#include "importers/import_club_records_pvl.h"
#include "importers/import_from_donnelley.h"
#include "core/table_open.h"
#include "importers/import_orders_marrowby_pellow.h"
#include "importers/import_orders_marrowby_tv.h"
#include "importers/import_orders_marrowby_web.h"
#include "importers/import_orders_marrowby_web_cvv2.h"
#include "importers/importer_fixture.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;

/// How an importer's files are read.
enum class FileForm { Dbf, Text };

/// The layouts of the delimited fixtures of the common staging.
import::ColumnLayout delimitedOrdersLayout() {
    // The columns are matched by this order with the layout of `staged_orders.txt`, so a column
    // added to the fixture has to be added here in the same place. The key `ordernum` has the same
    // type and width as in delimitedItemsLayout(). Numbers carry their width and decimals: `total`
    // is 12 wide with 2 decimals.
    return import::ColumnLayout::delimited({{.name = "ordernum", .type = 'N', .width = 11},
                                            {.name = "refno", .type = 'C', .width = 50},
                                            {.name = "firstname", .type = 'C', .width = 40},
                                            {.name = "total", .type = 'N', .width = 12, .decimals = 2}});
}
import::ColumnLayout delimitedItemsLayout() {
    // `ext_cost` uses the same 12 and 2 as the `total` of the orders. The two layouts are passed
    // side by side to stageImportFiles, each followed by its own file, so swapping them would read
    // one file with the columns of the other.
    return import::ColumnLayout::delimited({{.name = "ordernum", .type = 'N', .width = 11},
                                            {.name = "sku", .type = 'C', .width = 18},
                                            {.name = "qty", .type = 'N', .width = 10},
                                            {.name = "ext_cost", .type = 'N', .width = 12, .decimals = 2}});
}

/// One importer under the fuzz: its fixture, the answers its dialogs need and its data step.
/// An importer is added to the fuzz by adding its entry to fuzzedImporters().
struct FuzzedImporter {
    // Goes into the trace of a failure and into the name of the importer's pristine folder. It
    // therefore has to be unique among the entries and usable in a folder name: two entries with
    // one name would share a folder, and fs::copy_file throws when its target exists.
    const char* name;
    // Chooses the damage: Dbf files go through damageDbf, which reads the table header to find
    // records, and Text files through damageText, which works on lines. An entry has one form for
    // all the files its fixture returns.
    FileForm form;
    /// Writes the fixture into the folder; the files its dialogs are answered with, in the
    /// order they ask.
    std::function<std::vector<fs::path>(ImporterTest&, const fs::path& folder)> fixture;
    /// Queues the answers of its dialogs for those files.
    std::function<void(platform::ScriptedUi&, const std::vector<fs::path>&)> answer;
    // Runs after the answers are queued, with the session's current folder and `importdir` set to
    // the import folder. The test accepts two results: 0 for files staged and -1 for files refused
    // with a message.
    std::function<int(import::ImporterRun&)> dataStep;
};

// The entries of fuzzedImporters() are plain lambdas, not members, so they can't reach the
// protected helpers of ImporterTest. This class makes makeDbfFixture public and adds
// makeVelmontTables beside it. The lambdas receive an ImporterTest& and cast it down to this
// class, which holds only while the running test derives from FuzzFixture.
class FuzzFixture : public ImporterTest {
public:
    using ImporterTest::makeDbfFixture;
    /// The Velmont client's work tables, which only its installations have.
    void makeVelmontTables() {
        // Both tables must be known to the registry, as the result of find() is dereferenced
        // unchecked.
        for (const char* table : {"velmont_web_orders", "velmont_web_items"}) {
            // The guard makes the call repeatable within one data set: a table that is already
            // there is left alone, rows included.
            if (!data().hasTable(*m_registry.find(table))) {
                data().createTable(*m_registry.find(table));
            }
        }
    }
};

// Builds the list afresh on each call. The entries run in this order on one data set and one
// session, so what one fixture creates, such as the Velmont tables, is still there for the entries
// after it. To add an importer, give the files in the order of its dialogs, since the answers pick
// them by index.
std::vector<FuzzedImporter> fuzzedImporters() {
    return {
        {"import_proxy_orders", FileForm::Dbf,
         [](ImporterTest& test, const fs::path& folder) {
             // A script that fails is recorded as a test failure, and the lambda still returns its
             // paths, as EXPECT_TRUE doesn't leave the function. The cast is valid because
             // ImporterFuzzTest derives from FuzzFixture.
             EXPECT_TRUE(static_cast<FuzzFixture&>(test).makeDbfFixture("proxy", folder));
             // The items table is returned although no dialog asks for it: the list is also what
             // the test picks the damaged file from, so leaving it out would mean that it is never
             // damaged.
             return std::vector<fs::path>{folder / "ORDERS.O12", folder / "ORDERS.I12"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             // The items table beside the orders table is taken without a dialog.
             ui.expectOpenFile(files[0].string());
         },
         GetProxyData},
        {"import_web_orders", FileForm::Dbf,
         [](ImporterTest& test, const fs::path& folder) {
             EXPECT_TRUE(static_cast<FuzzFixture&>(test).makeDbfFixture("web", folder));
             // Orders first, items second, to match the two queued dialogs below. Either file may
             // be the one damaged.
             return std::vector<fs::path>{folder / "WEB0412.DBF", folder / "WEBITEMS.DBF"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             // Two answers for two dialogs. After the run the test requires that no answer is left
             // over, so the importer has to ask for both files even when the first one is damaged.
             ui.expectOpenFile(files[0].string());
             ui.expectOpenFile(files[1].string());
         },
         GetWebData},
        // Delimited text through the staging every importer shares.
        {"delimited text staging", FileForm::Text,
         [](ImporterTest&, const fs::path& folder) {
             // The names are kept on copying because the data step below opens the files by these
             // names in the import folder.
             for (const char* name : {"staged_orders.txt", "staged_items.txt"}) {
                 fs::copy_file(fixtureFolder() / name, folder / name);
             }
             return std::vector<fs::path>{folder / "staged_orders.txt",
                                          folder / "staged_items.txt"};
         },
         [](platform::ScriptedUi&, const std::vector<fs::path>&) {},
         [](import::ImporterRun& run) {
             // Calls the shared staging directly, without an importer around it, and so without
             // dialogs: the answer function above is empty. The items layout and file come before
             // those of the orders, the reverse of the order in which the fixture returns the
             // files.
             return import::stageImportFiles(
                 run, delimitedItemsLayout(), fs::path(run.importdir) / "staged_items.txt",
                 delimitedOrdersLayout(), fs::path(run.importdir) / "staged_orders.txt", {});
         }},
        // The standard format, as tables with a memo file and as comma-delimited text.
        {"import_orders_qx_standard DBF", FileForm::Dbf,
         [](ImporterTest&, const fs::path& folder) {
             for (const char* name :
                  {"qx_standard_orders.dbf", "qx_standard_orders.fpt", "qx_standard_items.dbf"}) {
                 // The memo file is copied with its table, and the test copies the whole folder
                 // for each seed, so the `.fpt` is present in every run.
                 fs::copy_file(fixtureFolder() / name, folder / name);
             }
             // The `.fpt` is left out of the list, so it is neither picked for damage nor offered
             // to a dialog. The damage falls on one of the two tables.
             return std::vector<fs::path>{folder / "qx_standard_orders.dbf",
                                          folder / "qx_standard_items.dbf"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
             ui.expectOpenFile(files[1].string());
         },
         [](import::ImporterRun& run) {
             // This flag is the difference between this entry and the text entry after it: both
             // call the same data step, once for tables and once for delimited text. It is set on
             // the run here because the test builds a plain ImporterRun for all importers alike.
             run.importDbf = true;
             return Get_Import_orders_ascii_Data(run);
         }},
        {"import_orders_qx_standard text", FileForm::Text,
         [](ImporterTest&, const fs::path& folder) {
             for (const char* name : {"qx_standard_orders.txt", "qx_standard_items.txt"}) {
                 fs::copy_file(fixtureFolder() / name, folder / name);
             }
             return std::vector<fs::path>{folder / "qx_standard_orders.txt",
                                          folder / "qx_standard_items.txt"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
             ui.expectOpenFile(files[1].string());
         },
         [](import::ImporterRun& run) {
             // Set explicitly, so the entry doesn't depend on the default that a new run has. It
             // must agree with FileForm::Text above, or the damage would be made for a format the
             // step isn't reading.
             run.importDbf = false;
             return Get_Import_orders_ascii_Data(run);
         }},
        // The store exports: the line table beside the order table, or always asked for.
        {"import_dvp_orders", FileForm::Dbf,
         [](ImporterTest& test, const fs::path& folder) {
             // This entry and the next make the same `store` fixture. Each writes into its own
             // pristine folder, so the script runs once for each and neither sees the other's
             // files.
             EXPECT_TRUE(static_cast<FuzzFixture&>(test).makeDbfFixture("store", folder));
             return std::vector<fs::path>{folder / "Export_Orders_From_Store_12.dbf",
                                          folder / "EXPORT_ITEMS_FROM_STORE_12.DBF"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             // One answer here against two in import_store_orders, for the same pair of files. A
             // second answer would remain in the queue and fail the check of the remaining
             // expectations.
             ui.expectOpenFile(files[0].string());
         },
         dvp_orders::GetSToreData},
        {"import_store_orders", FileForm::Dbf,
         [](ImporterTest& test, const fs::path& folder) {
             EXPECT_TRUE(static_cast<FuzzFixture&>(test).makeDbfFixture("store", folder));
             return std::vector<fs::path>{folder / "Export_Orders_From_Store_12.dbf",
                                          folder / "EXPORT_ITEMS_FROM_STORE_12.DBF"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
             ui.expectOpenFile(files[1].string());
         },
         store_orders::GetSToreData},
        // Client 65's standard format with the ship-to company, and client 33's call-centre
        // tables and web files.
        {"import_orders_qx_standard_wdx text", FileForm::Text,
         [](ImporterTest&, const fs::path& folder) {
             // Only the orders file is particular to this format; the items file is the one the
             // standard text entry uses. A change to `qx_standard_items.txt` therefore affects
             // both entries.
             for (const char* name : {"qx_wdx_orders.txt", "qx_standard_items.txt"}) {
                 fs::copy_file(fixtureFolder() / name, folder / name);
             }
             return std::vector<fs::path>{folder / "qx_wdx_orders.txt",
                                          folder / "qx_standard_items.txt"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
             ui.expectOpenFile(files[1].string());
         },
         [](import::ImporterRun& run) {
             run.importDbf = false;
             return Get_Import_orders_wdx_Data(run);
         }},
        {"import_proxy_orders_fennick", FileForm::Dbf,
         [](ImporterTest& test, const fs::path& folder) {
             // The proxy form again: two tables, of which the dialog is answered with the orders
             // table alone. `FEN.O15` and `FEN.I15` differ in a single letter, so a refusal has to
             // give the full name for the test to see which one it means.
             EXPECT_TRUE(static_cast<FuzzFixture&>(test).makeDbfFixture("fennick_proxy", folder));
             return std::vector<fs::path>{folder / "FEN.O15", folder / "FEN.I15"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
         },
         fennick::GetProxyData},
        {"import_web_orders_fennick", FileForm::Text,
         [](ImporterTest&, const fs::path& folder) {
             for (const char* name : {"fennick_web_orders.csv", "fennick_web_items.csv"}) {
                 fs::copy_file(fixtureFolder() / name, folder / name);
             }
             return std::vector<fs::path>{folder / "fennick_web_orders.csv",
                                          folder / "fennick_web_items.csv"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
             ui.expectOpenFile(files[1].string());
         },
         fennick::GetWebData},
        // The Velmont web store's text files and the Velmont call centre's tables.
        {"import_orders_velmont_from_web", FileForm::Text,
         [](ImporterTest& test, const fs::path& folder) {
             // The work tables have to exist before the data step runs. The fixture function is
             // called once for an importer, before its seeds, so the tables are made once and stay
             // for all of them.
             static_cast<FuzzFixture&>(test).makeVelmontTables();
             for (const char* name : {"velmont_orders.txt", "velmont_items.txt"}) {
                 fs::copy_file(fixtureFolder() / name, folder / name);
             }
             return std::vector<fs::path>{folder / "velmont_orders.txt",
                                          folder / "velmont_items.txt"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
             ui.expectOpenFile(files[1].string());
         },
         velmont::Get_Import_orders_ascii_Data},
        {"import_proxy_orders_velmont", FileForm::Dbf,
         [](ImporterTest& test, const fs::path& folder) {
             EXPECT_TRUE(static_cast<FuzzFixture&>(test).makeDbfFixture("velmont_proxy", folder));
             return std::vector<fs::path>{folder / "VEL.O01", folder / "VEL.I01"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
         },
         velmont::GetProxyData},
        // The Lanthorn web store's tables.
        {"import_web_orders_lanthorn", FileForm::Dbf,
         [](ImporterTest& test, const fs::path& folder) {
             EXPECT_TRUE(static_cast<FuzzFixture&>(test).makeDbfFixture("lanthorn", folder));
             return std::vector<fs::path>{folder / "LANORD.DBF", folder / "LANITEMS.DBF"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
             ui.expectOpenFile(files[1].string());
         },
         lanthorn::GetWebData},
        // Client 68's Access tables and Brannock text files.
        {"import_orders_access_data_kbt", FileForm::Dbf,
         [](ImporterTest& test, const fs::path& folder) {
             EXPECT_TRUE(static_cast<FuzzFixture&>(test).makeDbfFixture("kbt_access", folder));
             // The script also writes this table, but it isn't part of the pair under test.
             // Removing it from the pristine folder keeps it out of the import folder, into which
             // that whole folder is copied for each seed.
             fs::remove(folder / "ACCNOPRICE.DBF");
             return std::vector<fs::path>{folder / "ACCORD.DBF", folder / "ACCITEMS.DBF"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
             ui.expectOpenFile(files[1].string());
         },
         kbt::Get_Import_orders_dbf_FROM_ACCESS_Data},
        {"import_orders_kbt_brannock", FileForm::Text,
         [](ImporterTest&, const fs::path& folder) {
             for (const char* name : {"kbt_brannock_orders.txt", "kbt_brannock_items.txt"}) {
                 fs::copy_file(fixtureFolder() / name, folder / name);
             }
             return std::vector<fs::path>{folder / "kbt_brannock_orders.txt",
                                          folder / "kbt_brannock_items.txt"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
             ui.expectOpenFile(files[1].string());
         },
         kbt::Get_Import_orders_Data},
        // Client 34's Larkin and Peachtree CSV files.
        {"import_orders_7thmoor_larkin", FileForm::Text,
         [](ImporterTest&, const fs::path& folder) {
             // The copy gets a shorter name, and that is the name a refusal has to contain, since
             // the test looks for the name of the file in the import folder and not that of the
             // fixture. With one file in the list, the pick of the damaged file always gives this
             // one.
             fs::copy_file(fixtureFolder() / "seventhmoor_larkin.csv", folder / "larkin.csv");
             return std::vector<fs::path>{folder / "larkin.csv"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
         },
         seventhmoor::GetImportData},
        {"import_orders_7thmoor_peachtree_velloran", FileForm::Text,
         [](ImporterTest&, const fs::path& folder) {
             fs::copy_file(fixtureFolder() / "seventhmoor_peachtree.csv", folder / "peachtree.csv");
             return std::vector<fs::path>{folder / "peachtree.csv"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
         },
         seventhmoor::peachtreeOrderData},
        // Client 54's Lindwell file and Brackwood pair.
        {"import_orders_hgt_lindwell", FileForm::Text,
         [](ImporterTest&, const fs::path& folder) {
             fs::copy_file(fixtureFolder() / "hgt_lindwell.csv", folder / "lindwell.csv");
             return std::vector<fs::path>{folder / "lindwell.csv"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
         },
         hgt::lindwellOrderData},
        {"import_orders_hgt_brackwood", FileForm::Text,
         [](ImporterTest&, const fs::path& folder) {
             // Both files are renamed on copying. The answers follow the returned order, orders
             // and then items, so the two must be changed together.
             fs::copy_file(fixtureFolder() / "hgt_brackwood_orders.csv", folder / "orders.csv");
             fs::copy_file(fixtureFolder() / "hgt_brackwood_items.csv", folder / "items.csv");
             return std::vector<fs::path>{folder / "orders.csv", folder / "items.csv"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
             ui.expectOpenFile(files[1].string());
         },
         hgt::brackwoodOrderData},
        // The 800 Service and Tessaly overflow files, and client 55's club records.
        {"import_overflow(800_service)_orders", FileForm::Text,
         [](ImporterTest&, const fs::path& folder) {
             fs::copy_file(fixtureFolder() / "overflow_orders.txt", folder / "ORD0412.TXT");
             fs::copy_file(fixtureFolder() / "overflow_items.txt", folder / "ITM0412.TXT");
             return std::vector<fs::path>{folder / "ORD0412.TXT", folder / "ITM0412.TXT"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
             ui.expectOpenFile(files[1].string());
         },
         overflow::GetWebData},
        {"import_tessaly_orders", FileForm::Text,
         [](ImporterTest&, const fs::path& folder) {
             // The two copies share the stem `OVF0412` and differ in the extension. The test
             // searches the message for the whole file name, so a refusal that gives just the stem
             // fails.
             fs::copy_file(fixtureFolder() / "tessaly_orders.ord", folder / "OVF0412.ORD");
             fs::copy_file(fixtureFolder() / "tessaly_items.itm", folder / "OVF0412.ITM");
             return std::vector<fs::path>{folder / "OVF0412.ORD", folder / "OVF0412.ITM"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
             ui.expectOpenFile(files[1].string());
         },
         tessaly::GetOverflowData},
        {"import_club_records_from_web_pvl", FileForm::Text,
         [](ImporterTest&, const fs::path& folder) {
             for (const char* name : {"pvl_orders.txt", "pvl_items.txt"}) {
                 fs::copy_file(fixtureFolder() / name, folder / name);
             }
             return std::vector<fs::path>{folder / "pvl_orders.txt", folder / "pvl_items.txt"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
             ui.expectOpenFile(files[1].string());
         },
         pvl::GetWebData},
        // Client 64's TV, web, CVV2 web and Pellow files, one text file each.
        {"import_orders_marrowby_tv", FileForm::Text,
         [](ImporterTest&, const fs::path& folder) {
             fs::copy_file(fixtureFolder() / "marrowby_tv.txt", folder / "marrowby_tv.txt");
             return std::vector<fs::path>{folder / "marrowby_tv.txt"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
         },
         [](import::ImporterRun& run) {
             // The result of the importer is passed on unchanged, so it is held to the same 0 or
             // -1 as the others.
             return marrowby_tv::Get_Import_Orders_Marrowby_TV(run);
         }},
        {"import_orders_marrowby_web", FileForm::Text,
         [](ImporterTest&, const fs::path& folder) {
             fs::copy_file(fixtureFolder() / "marrowby_web.txt", folder / "marrowby_web.txt");
             return std::vector<fs::path>{folder / "marrowby_web.txt"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
         },
         marrowby_web::Get_Import_Orders_Marrowby_Web},
        {"import_orders_marrowby_web_cvv2", FileForm::Text,
         [](ImporterTest&, const fs::path& folder) {
             fs::copy_file(fixtureFolder() / "marrowby_web_cvv2.txt",
                           folder / "marrowby_web_cvv2.txt");
             return std::vector<fs::path>{folder / "marrowby_web_cvv2.txt"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
         },
         marrowby_web_cvv2::Get_Import_Orders_Marrowby_Web},
        {"import_orders_marrowby_pellow", FileForm::Text,
         [](ImporterTest&, const fs::path& folder) {
             fs::copy_file(fixtureFolder() / "marrowby_pellow.txt",
                           folder / "marrowby_pellow.txt");
             return std::vector<fs::path>{folder / "marrowby_pellow.txt"};
         },
         [](platform::ScriptedUi& ui, const std::vector<fs::path>& files) {
             ui.expectOpenFile(files[0].string());
         },
         [](import::ImporterRun& run) {
             return marrowby_pellow::Get_Import_Orders_Marrowby_Pellow(run);
         }},
    };
}

/// The damage done to one file.
struct Damage {
    // Text for the failure trace only; no check reads it. Records and lines are counted from 1
    // here, while the code that does the damage counts from 0.
    std::string what;
    // Set for damage placed at a record or a line. It stays false for a file cut short, where the
    // cut may fall in a header or between lines and there may be no record to name, so a refusal
    // then has to name just the file.
    bool insideARecord = false;  // the fault, when refused, names a record or line
};

// Reads four bytes, lowest first, whatever the byte order of the machine. Bytes 05 01 00 00 give 5
// + 1 * 256 = 261. The cast to unsigned char comes first because a plain char may be signed: 0x80
// would otherwise widen to a negative number and set all the higher bits. The caller must make
// sure that `at + 3` is inside the string.
uint32_t le32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

// The two-byte form of le32: bytes 61 01 (hex) give 0x0161 = 353. The `|` is done in int, so the
// result is cast back to 16 bits.
uint16_t le16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                 (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Printable means 0x20 to 0x7E, which can slip through as plausible field content; otherwise any
// of the 256 byte values may come, including zero bytes and line breaks. The distribution is over
// int because the standard doesn't allow uniform_int_distribution over char.
char randomByte(std::mt19937& random, bool printable) {
    return printable ? static_cast<char>(std::uniform_int_distribution<int>(0x20, 0x7E)(random))
                     : static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
}

// Changes the bytes in place and returns what was done. It takes its offsets from the header of
// the table, so it needs an undamaged file with at least one record: with zero records, `records -
// 1` would wrap round to a huge number. Three of the four kinds keep the file's size and its
// header; the last one shortens it.
Damage damageDbf(std::string& bytes, std::mt19937& random) {
    // In the DBF header the record count is at byte 4, the length of the header at byte 8 and the
    // length of a record at byte 10. Record r, counted from 0, begins at header + r * length. With
    // a header of 97 and records of 20 bytes, record 2 begins at 137, which is its deleted mark,
    // and its fields fill 138 to 156.
    const uint32_t records = le32(bytes, 4);
    const uint16_t header = le16(bytes, 8);
    const uint16_t length = le16(bytes, 10);
    const auto pick = [&random](size_t from, size_t to) {
        return std::uniform_int_distribution<size_t>(from, to)(random);
    };
    switch (pick(0, 3)) {
        case 0: {  // bytes of one record, skipping its deleted mark
            const size_t record = pick(0, records - 1);
            // One to four bytes, each at a position drawn anew, so two may fall on the same byte.
            // The choice between printable and arbitrary bytes is made once for the whole record.
            const size_t count = pick(1, 4);
            const bool printable = pick(0, 1) == 0;
            for (size_t i = 0; i < count; ++i) {
                bytes[header + record * length + pick(1, length - 1)] =
                    randomByte(random, printable);
            }
            return {"bytes of record " + std::to_string(record + 1), true};
        }
        case 1: {  // a record copied over another
            const size_t from = pick(0, records - 1);
            const size_t to = pick(0, records - 1);
            // substr makes a copy first, so source and target may be the same record. Both pieces
            // are `length` bytes long, so the records after the target don't move. When `from`
            // equals `to` the file is unchanged and the run may well be accepted, which the test
            // allows.
            bytes.replace(header + to * length, length,
                          bytes.substr(header + from * length, length));
            return {"record " + std::to_string(from + 1) + " over " + std::to_string(to + 1), true};
        }
        case 2: {  // the deleted mark of a record
            const size_t record = pick(0, records - 1);
            // The first byte of a record holds a space for a live record and `*` for a deleted
            // one. A printable byte is drawn, so either of these can come up as well as characters
            // that are neither.
            bytes[header + record * length] = randomByte(random, true);
            return {"deleted mark of record " + std::to_string(record + 1), true};
        }
        default: {  // cut short anywhere
            // The new size is at most one byte less than the old, so this case always removes
            // something. It can reach down to 0 and so leave an empty file or part of a header,
            // which is why insideARecord is false.
            const size_t size = pick(0, bytes.size() - 1);
            bytes.resize(size);
            return {"cut at " + std::to_string(size), false};
        }
    }
}

// Splits the text into lines, damages one of them or cuts the whole, and puts the text back
// together. Lines are split at the line feed alone and keep their endings, so the lines that
// aren't touched come back byte for byte. The heading line, where a file has one, can be picked
// like any other.
Damage damageText(std::string& bytes, std::mt19937& random) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        // A line runs up to and including its line feed, and the last one may have none: "a\r\nb"
        // gives "a\r\n" and "b". As `at` moves to `end`, which is past at least one byte, the loop
        // ends.
        end = end == std::string::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(at, end - at));
        at = end;
    }
    // An empty text still gets one empty line, so that `lines.size() - 1` below is 0 and doesn't
    // wrap round.
    if (lines.empty()) {
        lines.emplace_back();
    }
    const auto pick = [&random](size_t from, size_t to) {
        return std::uniform_int_distribution<size_t>(from, to)(random);
    };
    // Drawn before the kind of damage, also when the file is then cut short and the line plays no
    // part. Moving this draw would change the damage that a given seed stands for.
    const size_t line = pick(0, lines.size() - 1);
    Damage damage{"line " + std::to_string(line + 1), true};
    switch (pick(0, 4)) {
        case 0: {  // random bytes in place of the line
            std::string noise(pick(1, 80), ' ');
            for (char& c : noise) {
                // About three characters in four are printable and the rest can be any byte. A
                // line feed among them breaks the noise into more lines, and a quote can open a
                // field that runs on into the lines below.
                c = randomByte(random, pick(0, 3) != 0);
            }
            lines[line] = noise + "\r\n";
            damage.what += " replaced";
            break;
        }
        case 1:  // the line cut short
            // The length counts the line's own ending. For "12,AB\r\n", 7 bytes long, a cut at 3
            // gives "12,\r\n", a cut at 0 gives an empty line, and a cut at 7 keeps the line whole
            // and adds an empty one after it.
            lines[line] = lines[line].substr(0, pick(0, lines[line].size())) + "\r\n";
            damage.what += " cut";
            break;
        case 2:  // the line twice
            // The copy goes in directly before the original. Passing an element of the vector to
            // its own insert is allowed: the standard requires it to work even when the storage
            // moves.
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(line), lines[line]);
            damage.what += " repeated";
            break;
        case 3: {  // a separator, a quote or a line break inside the line
            static const char kBreaks[] = {',', '"', '\t', '\n', '\r'};
            // The position may be anywhere from before the first character to after the line's
            // ending. A character put after the ending becomes the first one of the next line, so
            // the effect may show one line further down.
            lines[line].insert(pick(0, lines[line].size()), 1, kBreaks[pick(0, 4)]);
            damage.what += " split";
            break;
        }
        default: {  // the file cut short
            std::string whole;
            for (const std::string& l : lines) {
                whole += l;
            }
            // Any length from nothing to the whole text. Returning here skips the joining of lines
            // below and drops the line number prepared above, as the cut isn't tied to a line.
            bytes = whole.substr(0, pick(0, whole.size()));
            return {"cut at " + std::to_string(bytes.size()), false};
        }
    }
    bytes.clear();
    for (const std::string& l : lines) {
        bytes += l;
    }
    return damage;
}

// Each seed is one damaged run. The tests require more than a quarter of them to be refused, which
// with 40 seeds is more than 10, so at least 11. A change of this number or of a fixture can move
// the count across that limit.
constexpr int kSeedsPerImporter = 40;

class ImporterFuzzTest : public FuzzFixture {};

// For each importer the fixture is made once, then each seed restores the files, damages one of
// them, runs the data step and checks the outcome. All importers share one session, one process
// row and one pair of staging tables, so a run has to leave the two earlier orders in place, by
// its own refusal or by the clean-up after an accepted run.
TEST_P(ImporterFuzzTest, DamagedFilesNeverCrashAndARefusalNamesItsLineAndStagesNothing) {
    stageEarlierRows();
    const int64_t process = addProcess("Fuzz", "fuzz", "FZZ", importFolder().string());
    core::Session& s = sessionOnProcess(process);
    for (const FuzzedImporter& importer : fuzzedImporters()) {
        const fs::path pristine = m_dir.path() / (std::string("pristine_") + importer.name);
        fs::create_directories(pristine);
        std::vector<fs::path> files = importer.fixture(*this, pristine);
        // The fixture returned paths in the pristine folder; from here on the list points to the
        // copies in the import folder, in the same order. Those copies are damaged and offered to
        // the dialogs, while the pristine files stay as they are for the next seed.
        for (fs::path& file : files) {
            file = importFolder() / file.filename();
        }
        int refused = 0;
        for (int seed = 1; seed <= kSeedsPerImporter; ++seed) {
            // The seed decides which file is damaged and how, so a failure can be repeated from
            // the number in its trace. This holds for one standard library: the generator is fixed
            // by the standard, but the way the distributions use it isn't.
            std::mt19937 random(static_cast<uint32_t>(seed));
            // The folder has to be emptied first: copy_file throws when the target exists, and an
            // importer may have left other files from the run before.
            for (const auto& entry : fs::directory_iterator(importFolder())) {
                fs::remove_all(entry.path());
            }
            for (const auto& entry : fs::directory_iterator(pristine)) {
                fs::copy_file(entry.path(), importFolder() / entry.path().filename());
            }
            const fs::path& damaged =
                files[std::uniform_int_distribution<size_t>(0, files.size() - 1)(random)];
            std::string bytes = fileText(damaged);
            const Damage damage = importer.form == FileForm::Dbf ? damageDbf(bytes, random)
                                                                 : damageText(bytes, random);
            writeFile(damaged, bytes);
            SCOPED_TRACE(std::string(importer.name) + " seed " + std::to_string(seed) + ": " +
                         damaged.filename().string() + " " + damage.what);

            // Taken for each seed and not once for the test, because an accepted run empties the
            // tables and stages the earlier rows again, and the dump includes record numbers and
            // deleted rows.
            const std::string before = stagingSnapshot();
            ui().clear();
            importer.answer(ui(), files);
            import::ImporterRun run(s);
            // The same set-up as runOn() does, without a progress note. The run and the session
            // are both given the folder.
            run.importdir = importFolder().string();
            s.setCurrentFolder(importFolder().string());
            const int result = importer.dataStep(run);
            import::CloseImportTables(s);
            // The first check catches dialogs the script didn't expect, the second answers that
            // nobody asked for. Together they hold the importer to exactly the dialogs its entry
            // lists, whether it accepts the files or refuses them.
            EXPECT_EQ(ui().failures(), std::vector<std::string>{});
            EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
            // An assertion, because with another result neither branch below fits and the tables
            // would be in an unknown state for the next seed. It ends the test, so the importers
            // further down the list aren't run.
            ASSERT_TRUE(result == 0 || result == -1) << result;
            if (result == -1) {
                ++refused;
                const std::string message = ui().lastMessage();
                // The message must name the file that was damaged and not just one of the pair: if
                // `WEBITEMS.DBF` was damaged, a message about `WEB0412.DBF` alone fails. The
                // search is case-sensitive.
                EXPECT_NE(message.find(damaged.filename().string()), std::string::npos) << message;
                if (damage.insideARecord) {
                    // Tables are reported by record and text files by line; either word satisfies
                    // the check. The number itself isn't compared, since damage in one line can
                    // surface in another, for instance through an open quote.
                    EXPECT_TRUE(message.find("Record ") != std::string::npos ||
                                message.find("Line ") != std::string::npos)
                        << message;
                }
                // Compares the two staging tables with all their fields, deleted rows included, so
                // rows that were added and then marked deleted would show up as a difference too.
                EXPECT_EQ(stagingSnapshot(), before);
            } else {
                // Staged whole: put the earlier rows back for the next seed.
                emptyTable("import_orders");
                // Items are emptied along with the orders, so that no lines of the accepted file
                // remain when the earlier orders are staged again.
                emptyTable("import_items");
                stageEarlierRows();
            }
        }
        // The damage is meant to be refused often, or the fuzz tests little.
        EXPECT_GT(refused, kSeedsPerImporter / 4) << importer.name;
    }
}

// A TEST_P body runs only for the parameters its suite is instantiated with, so each suite in this
// file needs a line like this after its test.
QUORVANE_INSTANTIATE_ENGINES(ImporterFuzzTest);

// --- the Yahoo store importer -----------------------------------------------------------------
// Its three files are damaged as the text files above are. A refusal names the damaged file,
// except the orders file cut down to its heading, which is refused as holding no order.

class YahooFuzzTest : public FuzzFixture {};

// The steps of the common fuzz for an importer with three files, of which only the orders file is
// asked for. The files come straight from the fixture folder for each seed, so no pristine folder
// is needed.
TEST_P(YahooFuzzTest, DamagedYahooFilesNeverCrashAndARefusalStagesNothing) {
    stageEarlierRows();
    const int64_t process = addProcess("Fuzz", "fuzz", "FZZ", importFolder().string());
    core::Session& s = sessionOnProcess(process);
    const std::vector<std::string> names{"ORDERS.CSV", "Items.CSV", "CustomFields.CSV"};
    int refused = 0;
    for (int seed = 1; seed <= kSeedsPerImporter; ++seed) {
        std::mt19937 random(static_cast<uint32_t>(seed));
        for (const auto& entry : fs::directory_iterator(importFolder())) {
            fs::remove_all(entry.path());
        }
        for (const std::string& name : names) {
            fs::copy_file(fixtureFolder() / "yahoo" / name, importFolder() / name);
        }
        // The upper bound 2 is the last index of `names` and has to follow if a file is added. The
        // path is built from the list's spelling, and a refusal is searched for that same
        // spelling.
        const fs::path damaged =
            importFolder() / names[std::uniform_int_distribution<size_t>(0, 2)(random)];
        std::string bytes = fileText(damaged);
        const Damage damage = damageText(bytes, random);
        writeFile(damaged, bytes);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + damaged.filename().string() + " " +
                     damage.what);

        const std::string before = stagingSnapshot();
        ui().clear();
        // The orders file is the single answer queued, also when the damage is in one of the other
        // two. A dialog for those would be unexpected and fail the check below.
        ui().expectOpenFile((importFolder() / "ORDERS.CSV").string());
        import::ImporterRun run(s);
        run.importdir = importFolder().string();
        s.setCurrentFolder(importFolder().string());
        const int result = GetYahooData(run);
        import::CloseImportTables(s);
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        ASSERT_TRUE(result == 0 || result == -1) << result;
        // The orders file is never rewritten.
        if (damaged.filename() != "ORDERS.CSV") {
            EXPECT_EQ(fileText(importFolder() / "ORDERS.CSV"),
                      fileText(fixtureFolder() / "yahoo" / "ORDERS.CSV"));
        }
        if (result == -1) {
            ++refused;
            const std::string message = ui().lastMessage();
            // This one text names no file, so it is compared as a whole and let through only when
            // the orders file was the one damaged. Any other refusal has to name the file, and the
            // line too where the damage was in a line.
            if (message != kYahooEmptyText) {
                EXPECT_NE(message.find(damaged.filename().string()), std::string::npos) << message;
                if (damage.insideARecord) {
                    EXPECT_NE(message.find("Line "), std::string::npos) << message;
                }
            } else {
                EXPECT_EQ(damaged.filename(), "ORDERS.CSV");
            }
            EXPECT_EQ(stagingSnapshot(), before);
        } else {
            emptyTable("import_orders");
            emptyTable("import_items");
            stageEarlierRows();
        }
    }
    EXPECT_GT(refused, kSeedsPerImporter / 4);
}

QUORVANE_INSTANTIATE_ENGINES(YahooFuzzTest);

// --- the ALERT call-centre importer ----------------------------------------------------------
// It writes customers, orders and payments itself, so a refused file must leave every table it
// writes as it was. A damaged file it accepts is run to its end (or to a question the fuzz
// does not answer) and its writes are cleared for the next seed.

class AlertFuzzTest : public FuzzFixture {
protected:
    // The tables compared before and after a refusal. Each name must be in the registry, since
    // stagedTable dereferences what find() returns. A table the importer newly writes has to be
    // added here, or a refusal that changes it would go unnoticed.
    const std::vector<const char*> m_written = {
        "orders", "items",    "payments", "cust",     "custcmts", "orders_to_check",
        "adverts", "AlertOdr", "skumast", "catgskus", "import_file_journal"};

    std::string writtenSnapshot() {
        std::string dump;
        for (const char* table : m_written) {
            dump += stagedTable(table) + "--\n";
        }
        return dump;
    }
};

// Unlike the staging tests, this one starts the whole import through runAlertImport, which returns
// counts along with its result. They are needed because a result of -1 doesn't by itself mean that
// nothing was written.
TEST_P(AlertFuzzTest, DamagedAlertFilesNeverCrashAndARefusalWritesNothing) {
    setInstallationRow("cfg", {{"importdir", platform::Value(importFolder().string())}});
    appendRow(data(), "skus",
              {{"item", platform::Value("MUG")}, {"sku", platform::Value("MUG")},
               {"active", platform::Value(true)}});
    appendRow(data(), "skumast",
              {{"sku", platform::Value("MUG")}, {"active", platform::Value(true)},
               {"onhand", platform::Value(int64_t{50})}});
    {
        // The counters exist, so debug mode asks nothing about them.
        core::Session& first = begin();
        for (const auto& [table, field] :
             {std::pair{"orders_to_check", "unique_id"}, std::pair{"cust", "custnum"},
              std::pair{"orders", "ordernum"}, std::pair{"items", "itemnum"},
              std::pair{"payments", "paynum"}}) {
            ASSERT_TRUE(core::SeedRecNo(first, table, field, 0));
        }
    }
    const std::string pristine = fileText(fixtureFolder() / "alert_orders.csv");
    const fs::path file = importFolder() / "alert_orders.csv";
    int refused = 0;
    for (int seed = 1; seed <= kSeedsPerImporter; ++seed) {
        std::mt19937 random(static_cast<uint32_t>(seed));
        for (const auto& entry : fs::directory_iterator(importFolder())) {
            fs::remove_all(entry.path());
        }
        std::string bytes = pristine;
        const Damage damage = damageText(bytes, random);
        writeFile(file, bytes);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + damage.what);

        // Dumped for each seed, after the clean-up of the one before, so rows still in the tables
        // from earlier seeds are on both sides of the comparison.
        const std::string before = writtenSnapshot();
        core::Session& s = begin();
        s.login.debugmode = true;  // no question about an item the damage made unknown
        ui().expectYesNo("Import data from ALERT?", true);
        ui().expectOpenFile(file.string());
        // Stays empty when the import throws. An empty optional equals neither 0 nor -1, so such a
        // run can't be taken for a refusal.
        std::optional<int> result;
        alert::AlertCounts counts;
        bool unanswered = false;
        try {
            const alert::AlertOutcome outcome = alert::runAlertImport(s);
            result = outcome.result;
            counts = outcome.counts;
        } catch (const std::exception&) {
            unanswered = true;  // accepted, and it asked what the fuzz does not answer
        }
        // Tells a refusal from an import that stopped part way. A result of -1 with, say, 3 orders
        // counted means the file was accepted and rows were written; that run goes to the clean-up
        // below and isn't counted as refused.
        const bool wroteNothing = counts.customers == 0 && counts.shipTos == 0 &&
                                  counts.orders == 0 && counts.items == 0;
        if (!unanswered && result == -1 && wroteNothing) {
            ++refused;
            const std::string message = ui().lastMessage();
            EXPECT_NE(message.find(file.filename().string()), std::string::npos) << message;
            if (damage.insideARecord) {
                EXPECT_NE(message.find("Line "), std::string::npos) << message;
            }
            EXPECT_EQ(writtenSnapshot(), before);
        } else {
            ASSERT_TRUE(unanswered || result == 0 || result == -1);
            // `skumast` isn't in this list, so the stock row for MUG set up at the start stays for
            // the following seeds. `AlertOdr` and `catgskus` aren't cleared either; this doesn't
            // upset later comparisons, as the snapshot is taken anew for each seed.
            for (const char* table : {"orders", "items", "payments", "cust", "custcmts",
                                      "orders_to_check", "adverts", "import_file_journal"}) {
                emptyTable(table);
            }
        }
    }
    EXPECT_GT(refused, kSeedsPerImporter / 4);
}

QUORVANE_INSTANTIATE_ENGINES(AlertFuzzTest);

// --- the Donnelley customer file ---------------------------------------------------------------
// It writes customers rather than staging them: a refusal names the damaged line and leaves
// every table it writes as it was.

class DonnelleyFuzzTest : public FuzzFixture {
protected:
    // The separators mark where one table ends and the next begins, so equal dumps mean equal
    // tables one by one. The file journal is included: a refused file must not be entered there
    // either.
    std::string writtenTables() {
        return stagedTable("cust") + "--\n" + stagedTable("custcmts") + "--\n" +
               stagedTable("DnlyCust") + "--\n" + stagedTable("import_file_journal");
    }
};

// The importer takes the path as an argument, so the only dialog answered is the yes/no question.
// It returns 0 for a refusal as well as for a finished import, so the outcome is read from the
// messages shown.
TEST_P(DonnelleyFuzzTest, DamagedCustomerFilesNeverCrashAndARefusalWritesNothing) {
    core::Session& s = begin();
    s.login.lastid = "ABC";
    core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
    const fs::path file = importFolder() / "donnelley_customers.csv";
    int refused = 0;
    for (int seed = 1; seed <= kSeedsPerImporter; ++seed) {
        std::mt19937 random(static_cast<uint32_t>(seed));
        std::string bytes = fileText(fixtureFolder() / "donnelley_customers.csv");
        const Damage damage = damageText(bytes, random);
        // The import folder isn't emptied here. Opening the file for writing truncates it, so a
        // refused file still lying there from the seed before is replaced completely.
        writeFile(file, bytes);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + damage.what);
        // Accepted files leave their customers in the tables, as nothing is emptied between seeds.
        // The comparison holds because it starts from the state just before this run.
        const std::string before = writtenTables();
        ui().clear();
        ui().expectYesNo("Import data from Donnelley?", true);
        const std::optional<int> result = donnelley::import_from_donnelley(s, file.string());
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        ASSERT_EQ(result, std::optional<int>(0));
        // The test takes a MessBig message as the sign of a completed import. Without one the run
        // counts as refused, and its last message must then name the file.
        if (ui().messages(platform::MessageKind::MessBig).empty()) {
            ++refused;
            const std::string message = ui().lastMessage();
            EXPECT_NE(message.find(file.filename().string()), std::string::npos) << message;
            if (damage.insideARecord) {
                EXPECT_NE(message.find("Line "), std::string::npos) << message;
            }
            EXPECT_EQ(writtenTables(), before);
            // A refused file must stay under its own name, so that it can be corrected and
            // imported again; an accepted one is moved to the backup name removed below.
            EXPECT_TRUE(fs::exists(file));
        } else {
            // Written whole: the file went to its backup name; take it away for the next seed.
            fs::remove(importFolder() / "DNLY0305.csv");
        }
    }
    EXPECT_GT(refused, kSeedsPerImporter / 4);
}

QUORVANE_INSTANTIATE_ENGINES(DonnelleyFuzzTest);

}  // namespace
}  // namespace quorvane::importers::testing
