#include "inventory/item_import.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "inventory/inventory_modules.h"
#include "inventory/inventory_screen_fixture.h"
#include "inventory/item_import_screen.h"
#include "platform/files/delimited_file.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "support/file_support.h"
#include "support/outside_tools.h"

namespace quorvane::inventory {
namespace {

using platform::Value;
using Strings = std::vector<std::string>;

/// One file read through "Import SKUs": what is chosen, the file, and either the rows of
/// `sku_import_temp` (the fields of `show`, joined by "|") or the refusal.
struct ReadCase {
    std::string name;
    std::string file;  // the file's name; its bytes are `text`
    std::string text;
    std::string option = std::string(kAsciiFileOption);
    bool catalog = false;
    bool header = false;
    int client = 0;
    Strings show;
    Strings rows;
    std::string refusal;  // the message, the file's path standing for "<file>"
};

const Strings kStandardShow = {"lineno",     "sku",      "defaultdsc", "upc",      "unlist",
                               "uncost",     "onhand",   "taxable",    "dept",     "onorder",
                               "itemlots",   "vendor",   "vendornum",  "dropship", "shipalone",
                               "sku_weight", "selected", "item"};
const Strings kCatalogShow = {"lineno",     "catnum",    "cattitle", "item",       "sku",
                              "defaultdsc", "onhand",    "unlist",   "expectdate", "bkodrcmts",
                              "reserved",   "safetystk", "nla",      "outofstk",   "sc_rootsku",
                              "exported",   "selected",  "uncost"};

const std::string kStandardLine =
    "\"A1\",\"Red shirt\",\"0123\",12.5,3.25,10,T,\"TOYS\",4,\"BIN1\",\"Acme\",77,F,Y,1.5";
const std::string kStandardRow =
    "1|A1|Red shirt|0123|12.50|3.25|10|T|TOYS|4|BIN1|Acme|77|F|T|1.50|T|";

std::vector<ReadCase> readCases() {
    const std::string longText(60, 'x');
    return {
        {.name = "fifteen standard columns leave the item empty",
         .file = "skus.csv",
         .text = kStandardLine + "\r\n",
         .show = kStandardShow,
         .rows = {kStandardRow}},
        {.name = "seventeen columns after a skipped header, logicals in every form",
         .file = "skus.txt",
         .text = "sku,defaultdsc,upc,unlist,uncost,onhand,taxable,dept,onorder,itemlots,vendor,"
                 "vendornum,dropship,shipalone,sku_weight,selected,item\r\n" +
                 kStandardLine + ",F,\"IT1\"\r\n" +
                 "\"B2\",\"Blue\",\"\",1,2,3,.T.,\"\",0,\"\",\"\",0,TRUE,1,0,N,\"IT2\"\r\n"
                 "\"C3\",\"Green\",,,,,y,,,,,,false,.f.,,0,\r\n",
         .header = true,
         .show = kStandardShow,
         .rows = {"2|A1|Red shirt|0123|12.50|3.25|10|T|TOYS|4|BIN1|Acme|77|F|T|1.50|T|IT1",
                  "3|B2|Blue||1.00|2.00|3|T||0|||0|T|T|0.00|T|IT2",
                  "4|C3|Green||0.00|0.00|0|T||0|||0|F|F|0.00|T|"}},
        {.name = "long text is cut, surplus fields are ignored, short lines end empty",
         .file = "skus.csv",
         .text = "\"L1\",\"" + longText +
                 "\",\"U\",1,1,1,F,\"D\",1,\"L\",\"V\",1,F,F,1,T,\"I\",9,9\n"
                 "\"L2\",\"Short\"\n",
         .show = {"lineno", "sku", "defaultdsc", "unlist", "item"},
         .rows = {"1|L1|" + std::string(50, 'x') + "|1.00|I", "2|L2|Short|0.00|"}},
        {.name = "a catalog export file reads back field by field",
         .file = "catalog.txt",
         .text = "12345,\"Spring Book\",\"IT9\",\"S9\",\"Garden hose\",15,19.99,\"04/30/2025\","
                 "\"Due in May\",2,5,T,F,\"ROOT1\",T\r\n"
                 "7,\"Fall\",\"IT8\",\"S8\",\"Rake\",0,5,\"\",\"\",0,0,F,T,\"\",F\r\n",
         .catalog = true,
         .show = kCatalogShow,
         .rows = {"1|12345|Spring Book|IT9|S9|Garden hose|15|19.99|04/30/2025|Due in May|2|5|T|F|"
                  "ROOT1|T|T|0.00",
                  "2|7|Fall|IT8|S8|Rake|0|5.00|||0|0|F|T||F|T|0.00"}},
        {.name = "client 68 reads fourteen columns without on order and item",
         .file = "kbt.csv",
         .text = "\"K1\",\"Kite\",\"999\",9.5,4,6,T,\"TOYS\",\"SHELF\",\"Kiteco\",12,F,T,2.25,"
                 "\"more\"\r\n",
         .client = 68,
         .show = kStandardShow,
         .rows = {"1|K1|Kite|999|9.50|4.00|6|T|TOYS|0|SHELF|Kiteco|12|F|T|2.25|T|"}},
        {.name = "a header line read as data is refused at line 1",
         .file = "skus.csv",
         .text = "sku,defaultdsc,upc,unlist\r\n" + kStandardLine + "\r\n",
         .refusal = "Line 1 of <file>: field 4 (unlist): \"unlist\" is not a number"},
        {.name = "an unbalanced quote on the first line",
         .file = "skus.csv",
         .text = "\"A1\",\"Red shirt,\"0123\",1\r\n" + kStandardLine + "\r\n",
         .refusal = "Line 1 of <file>: the quotes on the line are not balanced"},
        {.name = "a number that is none on a middle line",
         .file = "skus.csv",
         .text = kStandardLine + "\r\n\"A2\",\"Two\",\"\",12x,1\r\n" + kStandardLine + "\r\n",
         .refusal = "Line 2 of <file>: field 4 (unlist): \"12x\" is not a number"},
        {.name = "a number too wide for its field",
         .file = "skus.csv",
         .text = kStandardLine + "\r\n\"A2\",\"Two\",\"\",1,1,123456789\r\n",
         .refusal = "Line 2 of <file>: field 6 (onhand): \"123456789\" does not fit in 8 digits "
                    "with 0 decimals"},
        {.name = "a logical the codec does not know",
         .file = "skus.csv",
         .text = kStandardLine + "\r\n\"A2\",\"Two\",\"\",1,1,1,X\r\n",
         .refusal = "Line 2 of <file>: field 7 (taxable): \"X\" is not a logical value (T or F)"},
        {.name = "a date the codec does not know on the last line",
         .file = "catalog.txt",
         .text = "1,\"C\",\"I1\",\"S1\",\"D\",1,1,\"04/30/2025\"\r\n"
                 "1,\"C\",\"I2\",\"S2\",\"D\",1,1,\"2025-04-30\"\r\n",
         .catalog = true,
         .refusal = "Line 2 of <file>: field 8 (expectdate): \"2025-04-30\" is not a date "
                    "(MM/DD/YYYY)"},
        {.name = "an empty SKU on the last line",
         .file = "skus.csv",
         .text = kStandardLine + "\r\n" + kStandardLine + "\r\n\"  \",\"No sku\"\r\n",
         .refusal = "Line 3 of <file>: the SKU is empty"},
        {.name = "a quote left open at the end of the file",
         .file = "skus.csv",
         .text = kStandardLine + "\r\n\"A2\",\"Two\r\n",
         .refusal = "Line 2 of <file>: the quotes on the line are not balanced"},
    };
}

class ItemImportTest : public testing::InventoryScreenTest {
protected:
    std::filesystem::path folder() const { return m_dir.path() / "imports"; }

    void fakeModules(core::Session& s) {
        for (std::string_view name :
             {kSkuReviewModule, kInventoryUpdateModule, kInventoryUpdateModule68}) {
            s.modules.add(name, [this, name](core::Session&, const std::vector<Value>& args) {
                std::string call(name);
                for (const Value& v : args) {
                    call += " " + v.display();
                }
                m_calls.push_back(call);
            });
        }
    }

    /// Runs stsskus on the file as a user would: the option, the file, the boxes, Import SKUs.
    void importFile(core::Session& s, const ReadCase& c, const std::filesystem::path& file,
                    const std::string& answeredYes = {}) {
        ui().expectOpenFile(file.string(), std::string(kSkuFileCaption));
        if (!answeredYes.empty()) {
            ui().expectYesNo(answeredYes, true);
        }
        screens().expectForm<Stsskus>([&](Stsskus& m) {
            m.setImpSel(c.option);
            m.getSkuFile();
            m.setUseCatalogFormat(c.catalog);
            m.setRemoveDescriptor2(c.header);
            m.importSkus();
        });
        EXPECT_TRUE(stsskus(s));
    }

    Strings workRows(core::Session& s, const Strings& show) {
        Strings out;
        platform::Table* work = s.area("sku_import_temp");
        if (work == nullptr) {
            return out;
        }
        for (work->goTop(); !work->eof(); work->skip()) {
            std::string line;
            for (const std::string& field : show) {
                const Value& v = work->get(field);
                line += (line.empty() && &field == &show.front() ? "" : "|");
                if (v.isLogical()) {
                    line += v.logical() ? "T" : "F";
                } else if (v.isText()) {
                    line += platform::rtrim(v.text());
                } else {
                    const platform::FieldDef* def = work->schema().field(field);
                    line += ItemTextCodec::writeValue(v, *def);
                }
            }
            out.push_back(line);
        }
        return out;
    }

    int64_t storedRows(const char* table) {
        auto t = data().open(*m_registry.find(table), std::string(table) + "_count");
        return t->count();
    }

    Strings m_calls;
};

TEST_P(ItemImportTest, FilesAreReadWholeIntoTheWorkTableOrRefusedWithTheirLine) {
    std::filesystem::create_directories(folder());
    for (const ReadCase& c : readCases()) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        fakeModules(s);
        m_calls.clear();
        // A first good import, which a refused file must leave as it was.
        const std::filesystem::path good = folder() / "good.csv";
        testing::writeFile(good, kStandardLine + "\r\n");
        importFile(s, ReadCase{.show = kStandardShow}, good);
        ASSERT_EQ(workRows(s, kStandardShow), Strings{kStandardRow});
        const int64_t skumast = storedRows("skumast");
        const int64_t skus = storedRows("skus");

        s.startup.versioncode = c.client;
        const std::filesystem::path file = folder() / c.file;
        testing::writeFile(file, c.text);
        m_calls.clear();
        importFile(s, c, file);
        if (c.refusal.empty()) {
            EXPECT_EQ(workRows(s, c.show), c.rows);
            EXPECT_EQ(m_calls, Strings{"sku_add_update"});
            EXPECT_EQ(messages(), Strings{});
        } else {
            std::string expected = c.refusal;
            expected.replace(expected.find("<file>"), 6, file.string());
            EXPECT_EQ(messages(), Strings{expected});
            EXPECT_EQ(m_calls, Strings{});
            EXPECT_EQ(workRows(s, kStandardShow), Strings{kStandardRow});
        }
        EXPECT_EQ(storedRows("skumast"), skumast);
        EXPECT_EQ(storedRows("skus"), skus);
        finish();
    }
}

TEST_P(ItemImportTest, ATableFileIsReadByColumnNameAndABadRecordIsNamed) {
    QUORVANE_REQUIRE_PYTHON();
    std::filesystem::create_directories(folder());
    const std::filesystem::path file = folder() / "items.dbf";
    const std::string script =
        "import dbf, datetime, sys\n"
        "t = dbf.Table(sys.argv[1], 'extra C(5); sku C(18); defaultdsc C(60); unlist N(8,2); "
        "onhand N(8,0); taxable L; expectdate D; item C(18)', dbf_type='db3')\n"
        "t.open(dbf.READ_WRITE)\n"
        "t.append(('zz', 'D1', 'Desk ' + 'y' * 50, 12.5, 7, True, datetime.date(2025, 4, 30), "
        "'IT1'))\n"
        "t.append(('zz', 'D2', 'Chair', 0, -3, False, None, ''))\n"
        "t.close()\n";
    int status = 0;
    testing::runCommand(std::string(testing::kPython) + " -c " + testing::shellQuoted(script) +
                            " " + testing::shellQuoted(file.string()) + " 2>&1",
                        status);
    ASSERT_EQ(status, 0);

    core::Session& s = begin();
    fakeModules(s);
    const Strings show = {"lineno", "sku",     "defaultdsc", "unlist",
                          "onhand", "taxable", "item",       "upc"};
    importFile(s, ReadCase{.option = std::string(kDbfFileOption)}, file);
    EXPECT_EQ(workRows(s, show), (Strings{"1|D1|Desk " + std::string(45, 'y') + "|12.50|7|T|IT1|",
                                          "2|D2|Chair|0.00|-3|F||"}));
    EXPECT_EQ(m_calls, Strings{"sku_add_update"});
    finish();

    // A file cut inside its records is refused, and the work table stays as it was.
    const std::string bytes = testing::readFile(file);
    const std::filesystem::path cut = folder() / "cut.dbf";
    testing::writeFile(cut, bytes.substr(0, bytes.size() - 40));
    m_calls.clear();
    importFile(s, ReadCase{.option = std::string(kDbfFileOption)}, cut);
    ASSERT_EQ(messages().size(), 1U);
    EXPECT_EQ(messages()[0].rfind("Record 2 of " + cut.string() +
                                      ": the file ends inside this "
                                      "record",
                                  0),
              0U)
        << messages()[0];
    EXPECT_EQ(m_calls, Strings{});
    EXPECT_EQ(workRows(s, {"sku"}), (Strings{"D1", "D2"}));
    finish();

    // A text file taken as a table file, once the question is answered Yes, is refused too.
    const std::filesystem::path text = folder() / "items.csv";
    testing::writeFile(text, "\"T1\",\"Text\"\r\n");
    importFile(s, ReadCase{.option = std::string(kDbfFileOption)}, text,
               std::string(kDbfButNotDbfQuestion));
    ASSERT_EQ(messages().size(), 2U);
    EXPECT_EQ(messages()[1].rfind(text.string() + ": ", 0), 0U) << messages()[1];
    EXPECT_EQ(m_calls, Strings{});
    EXPECT_EQ(workRows(s, {"sku"}), (Strings{"D1", "D2"}));
    finish();
}

TEST_P(ItemImportTest, TheScreenRefusesWhatItCannotImportAndKeepsTheSettings) {
    std::filesystem::create_directories(folder());
    const std::filesystem::path dbfName = folder() / "items.DBF";
    testing::writeFile(dbfName, "");
    core::Session& s = begin();
    s.startup.versioncode = 68;
    fakeModules(s);
    ui().expectOpenFile(dbfName.string(), std::string(kInventoryFileCaption));
    ui().expectYesNo(std::string(kUpdateInventoryQuestion), true);
    ui().expectOpenFile(std::nullopt, std::string(kSkuFileCaption));
    ui().expectOpenFile((folder() / "gone" / "x.csv").string(), std::string(kSkuFileCaption));
    ui().expectOpenFile(dbfName.string(), std::string(kSkuFileCaption));
    ui().expectYesNo(std::string(kAsciiButDbfQuestion), false);
    screens().expectForm<Stsskus>([&](Stsskus& m) {
        m.importSkus();  // no format
        m.setImpSel(kAsciiFileOption);
        m.setRemoveDescriptor2(true);
        EXPECT_TRUE(m.state().lremovedescriptor2);
        m.setImpSel(kDbfFileOption);
        EXPECT_FALSE(m.state().lremovedescriptor2);
        EXPECT_FALSE(m.removeDescriptor2Enabled());
        m.setImpSel(kAsciiFileOption);
        m.updateInventory();  // no file
        m.setInvSel(kDbfFileOption);
        m.getInventoryFile();
        m.updateInventory();
        m.getSkuFile();  // cancelled
        EXPECT_EQ(m.skuFile(), "");
        m.importSkus();
        m.getSkuFile();
        m.importSkus();  // folder missing
        m.getSkuFile();
        m.importSkus();  // ASCII chosen, DBF extension: No
        m.exit();
    });
    EXPECT_TRUE(stsskus(s));
    EXPECT_EQ(messages(),
              (Strings{std::string(kSelectFormatText), std::string(kSelectImportFileText),
                       std::string(kSelectImportFileText), std::string(kInvalidImportFolderText)}));
    EXPECT_EQ(m_calls, Strings{"inventory_update_from_external_file_kbt Import from DBF file"});
    finish();

    // The settings were stored as chosen and are shown at the next opening, boxes cleared.
    screens().expectForm<Stsskus>([&](Stsskus& m) {
        EXPECT_EQ(m.invFile(), dbfName.string());
        EXPECT_EQ(m.skuFile(), dbfName.string());
        EXPECT_EQ(m.state().invSel, kDbfFileOption);
        EXPECT_EQ(m.state().impSel, kAsciiFileOption);
        EXPECT_EQ(m.state().invfiledir, folder().string() + "/");
        EXPECT_FALSE(m.state().lremovedescriptor2);
        m.exit();
    });
    EXPECT_TRUE(stsskus(s));
    finish();
    EXPECT_EQ(s.area("sku_import_cfg"), nullptr);
}

TEST_P(ItemImportTest, ASecondWorkstationIsRefusedWhileTheSettingsAreOpen) {
    core::Session& first = begin();
    testing::SessionRig* firstRig = m_rig;
    core::Session& second = begin();
    testing::SessionRig* secondRig = m_rig;
    m_rig = firstRig;
    bool refused = false;
    screens().expectForm<Stsskus>([&](Stsskus& m) {
        refused = !stsskus(second);
        m.exit();
    });
    EXPECT_TRUE(stsskus(first));
    EXPECT_TRUE(refused);
    EXPECT_EQ(secondRig->ui.messages(platform::MessageKind::Message),
              Strings{std::string(kItemImportInUseText)});
    EXPECT_TRUE(secondRig->screens.done());
    finish();

    // Once the first has closed the screen, the second opens it.
    m_rig = secondRig;
    screens().expectForm<Stsskus>([&](Stsskus& m) { m.exit(); });
    EXPECT_TRUE(stsskus(second));
    finish();
}

TEST_P(ItemImportTest, TheExceptionsAreBrowsedOnTheirLastRow) {
    core::Session& s = begin();
    platform::Database& db = data();
    const platform::TableSchema& schema = *m_registry.find("invadj_import_exceptions");
    if (!db.hasTable(schema)) {
        db.createTable(schema);
    }
    auto table = db.open(schema, "exceptions_fill");
    for (const char* sku : {"E1", "E2", "E3"}) {
        platform::Record row(table->schema());
        row.set("sku", Value(sku));
        (void)table->append(row);
    }
    table.reset();
    screens().expectForm<Stsskus>([&](Stsskus& m) { m.browseExceptions(); });
    screens().expectForm<InvadjExceptionsBrowse>([&](InvadjExceptionsBrowse& grid) {
        ASSERT_EQ(grid.rowCount(), 3U);
        EXPECT_EQ(grid.currentRow(), 2U);
        size_t column = 0;
        while (grid.fields()[column] != "sku") {
            ++column;
        }
        EXPECT_EQ(grid.cell(2, column), "E3");
        grid.exit();
    });
    EXPECT_TRUE(stsskus(s));
    EXPECT_EQ(messages(), Strings{});
    finish();
}

TEST_P(ItemImportTest, AnOlderDataSetGetsItsSettingsRowAndHasNoExceptions) {
    fullDataSet("olddata", {"sku_import_cfg", "invadj_import_exceptions"});
    testing::SessionRig& rig = newDataSetSession("olddata");
    core::Session& s = *rig.session;
    registerInventoryModules(s.modules);
    rig.screens.expectForm<Stsskus>([&](Stsskus& m) {
        EXPECT_EQ(m.invFile(), "");
        m.setInvSel(kAsciiFileOption);
        m.browseExceptions();
        m.exit();
    });
    EXPECT_TRUE(stsskus(s));
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              Strings{std::string(kNoExceptionsText)});
    EXPECT_TRUE(rig.screens.done());
    platform::Database& db = *store().dataSet("olddata");
    auto cfg = db.open(*m_registry.find("sku_import_cfg"), "cfg_read");
    EXPECT_EQ(cfg->count(), 1);
    cfg->goTop();
    EXPECT_EQ(platform::rtrim(cfg->get("inv_sel").text()), kAsciiFileOption);
}

/// Every column of the catalog export layout written through the codec as the export writes
/// it, and read back by the import into the same values.
TEST_P(ItemImportTest, WhatTheCodecWritesReadsBackIntoTheSameValues) {
    core::Session& s = begin();
    const platform::TableSchema& layout = *s.store().registry().find("sku_import_temp");
    const Strings texts = {"12345",  "Title, with \"quotes\"",
                           "IT1",    "S1",
                           "Desc",   "-7",
                           "19.99",  "",
                           "Notes",  "3",
                           "4",      "T",
                           "F",      "ROOT",
                           "T",      "F",
                           "UPC",    "2.5",
                           "T",      "DEPT",
                           "8",      "LOT",
                           "Vendor", "99",
                           "F",      "T",
                           "1.25"};
    platform::Record written(layout);
    const std::vector<std::string_view>& columns = itemFileColumns(ItemFileLayout::CatalogExport);
    ASSERT_EQ(columns.size(), texts.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        Value value;
        std::string why;
        ASSERT_TRUE(ItemTextCodec::readValue(texts[i], *layout.field(columns[i]), value, why))
            << columns[i] << ": " << why;
        written.set(columns[i], value);
    }
    const std::filesystem::path file = folder() / "export.txt";
    std::filesystem::create_directories(folder());
    for (const platform::Date date : {platform::Date(2025, 1, 2), platform::Date()}) {
        SCOPED_TRACE(date.toIso());
        written.set("expectdate", Value(date));
        platform::DelimitedWriter writer(file, ItemTextCodec::textFormat());
        ASSERT_TRUE(writer.open());
        std::vector<Value> values;
        for (std::string_view column : columns) {
            values.push_back(written.get(column));
        }
        writer.setFormatter([&](const Value& value, size_t field) {
            return ItemTextCodec::writeValue(value, *layout.field(columns[field]));
        });
        ASSERT_TRUE(writer.writeValues(values)) << writer.error();
        ASSERT_TRUE(writer.commit()) << writer.error();
        std::vector<ItemFileRow> rows;
        std::string error;
        ASSERT_TRUE(
            readItemFile(file, {.layout = ItemFileLayout::CatalogExport}, layout, rows, error))
            << error;
        ASSERT_EQ(rows.size(), 1U);
        EXPECT_EQ(rows[0].line, 1);
        for (std::string_view column : columns) {
            EXPECT_EQ(rows[0].record.get(column), written.get(column)) << column;
        }
    }
    EXPECT_EQ(ItemTextCodec::writeDate(platform::Date(2025, 1, 2)), "01/02/2025");
    EXPECT_EQ(ItemTextCodec::writeDate(platform::Date()), "");
    EXPECT_EQ(ItemTextCodec::writeLogical(true), "T");
    EXPECT_EQ(ItemTextCodec::writeLogical(false), "F");
}

QUORVANE_INSTANTIATE_ENGINES(ItemImportTest);

}  // namespace
}  // namespace quorvane::inventory
