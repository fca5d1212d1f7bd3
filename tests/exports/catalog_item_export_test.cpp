/*
 * Checks the SKU export from its status texts and file names down to the bytes on disk. The engine
 * tests take the item rows from the fixture's rows(), in some cases reduce them with
 * buildTessalyRows, write them with writeSkuExportFile, and then compare the file with literal
 * text or let Python read it. The last test goes through sku2prxy instead and checks its messages.
 * Tests that call the writer directly pass a fixed date, which keeps the expected bytes stable.
 */
#include "exports/lists/catalog_item_export.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/files/delimited_file.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "exports/lists_fixture.h"
#include "support/outside_tools.h"

namespace quorvane::exports {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;

// One row of the status decision table. The cases use positional initialisation, so reordering
// these fields means reordering every row below. A default Date() means that no date is known.
struct StatusCase {
    bool backordered;
    std::string comments;
    Date expected;
    bool outOfStock;
    bool nla;
    std::string status;
};

TEST(TessalyStatus, BackOrderWinsThenOutOfStockThenNoLongerAvailable) {
    // Rows with several conditions set pin the precedence. In the third, a back-ordered item with
    // a comment, a date and both flags yields the trimmed comment, "Due in May". In the fifth, the
    // same kind of input without the back order ignores comment and date and yields "Out of
    // Stock".
    const std::vector<StatusCase> cases = {
        {true, "", Date(), false, false, "Backordered"},
        {true, "", Date(2005, 3, 3), false, false, "Expected 03/03/2005"},
        {true, "  Due in May  ", Date(2005, 3, 3), true, true, "Due in May"},
        {true, "", Date(), true, false, "Backordered"},
        {false, "ignored", Date(2005, 3, 3), true, true, "Out of Stock"},
        {false, "", Date(), false, true, "No longer available"},
        {false, "", Date(), false, false, ""},
    };
    for (const StatusCase& c : cases) {
        EXPECT_EQ(tessalyStatus(c.backordered, c.comments, c.expected, c.outOfStock, c.nla),
                  c.status);
    }
}

TEST(SkuExportNames, StemAndExtensionByClientAndFormat) {
    // Ascii and FixedWidth share the TXT extension, so for one client both formats name the same
    // file in a directory.
    EXPECT_EQ(skuExportFileName(0, SkuExportFormat::Dbf), "Skuexp.DBF");
    EXPECT_EQ(skuExportFileName(0, SkuExportFormat::Ascii), "Skuexp.TXT");
    EXPECT_EQ(skuExportFileName(0, SkuExportFormat::FixedWidth), "Skuexp.TXT");
    EXPECT_EQ(skuExportFileName(42, SkuExportFormat::Excel), "Tessaly_Skus.xlsx");
    EXPECT_EQ(skuExportFileName(42, SkuExportFormat::FixedWidth), "Tessaly_Skus.TXT");
}

// EXPECT is used because the fatal ASSERT macros need a function returning void. After a failed
// read the caller still gets a string and its own comparison reports the difference.
std::string fileBytes(const std::filesystem::path& path) {
    std::string bytes;
    EXPECT_TRUE(platform::readFileBytes(path, bytes)) << path;
    return bytes;
}

TEST_P(CatalogItemExportTest, ItemsOnceInItemOrderThenSizeColourChildren) {
    auto table = rows();
    std::vector<std::string> got;
    for (table->goTop(); !table->eof(); table->skip()) {
        got.push_back(platform::textOf(table->get("item")) + "|" +
                      std::to_string(platform::integerOf(table->get("catnum"))) + "|" +
                      platform::textOf(table->get("cattitle")));
    }
    // The order is two runs, A200 B100 and then A200 C300, each in item order. A200 is therefore
    // expected twice, and removing duplicates over the whole table would break this. The later
    // tests rely on B100 being the second row.
    EXPECT_EQ(got, (std::vector<std::string>{"A200|2|Summer", "B100|1|Spring", "A200|2|Summer",
                                             "C300|2|Summer"}));
}

TEST_P(CatalogItemExportTest, DelimitedFileLeavesTheMemoOutAndPutsTextOnOneLine) {
    auto table = rows();
    std::string error;
    const auto file = m_out / skuExportFileName(0, SkuExportFormat::Ascii);
    ASSERT_TRUE(writeSkuExportFile(*table, SkuExportFormat::Ascii, false, file,
                                   Date(2024, 3, 5), error))
        << error;
    // Text is quoted even when empty, while numbers, dates and T/F flags are bare. A missing date
    // leaves nothing between its commas, as in the B100 line. The last column is the date passed
    // to the writer, here 20240305.
    const std::string golden =
        "2,\"Summer\",\"A200\",\"SKU-A\",\"Apron\",5,7.00,20050303,4,2,F,T,\"RT1\",20240305\r\n"
        "1,\"Spring\",\"B100\",\"SKU-B\",\"Blue mug  large\",5,12.50,,3,2,F,F,\"\",20240305\r\n"
        "2,\"Summer\",\"A200\",\"SKU-A\",\"Apron\",5,7.00,20050303,4,2,F,T,\"RT1\",20240305\r\n"
        "2,\"Summer\",\"C300\",\"SKU-C\",\"Cap\",0,3.25,,0,0,T,F,\"RT1\",20240305\r\n";
    EXPECT_EQ(fileBytes(file), golden);
}

TEST_P(CatalogItemExportTest, TessalyLinesAreSixtyFiveCharacters) {
    auto table = rows();
    // The reduced rows keep the order of the source table. They are written with the flag set to
    // true, whereas the full rows are written with false.
    auto tessaly = buildTessalyRows(store(), *table);
    std::string error;
    const auto file = m_out / skuExportFileName(42, SkuExportFormat::FixedWidth);
    ASSERT_TRUE(writeSkuExportFile(*tessaly, SkuExportFormat::FixedWidth, true, file,
                                   Date(2024, 3, 5), error))
        << error;
    // A200: on hand 5 < 4 + 2 reserved and safety: back-ordered, no comments, expected date.
    // B100: 5 = 3 + 2: not back-ordered. C300: no longer available only.
    const std::string golden =
        "A200                   5Expected 03/03/2005                     T\r\n"
        "B100                   5                                        F\r\n"
        "A200                   5Expected 03/03/2005                     T\r\n"
        "C300                   0No longer available                     F\r\n";
    EXPECT_EQ(fileBytes(file), golden);
    // A line is 65 characters plus CR and LF, hence the step of 67. The first line end must be
    // found at 65, the second at 67 + 65 = 132.
    for (size_t start = 0; start < golden.size(); start += 67) {
        EXPECT_EQ(golden.find("\r\n", start), start + 65);
    }

    // This is the same path as the fixed-width file above, so that one has to be read first. The
    // exact match below also shows that the second write replaces the old content and does not
    // append to it.
    const auto ascii = m_out / skuExportFileName(42, SkuExportFormat::Ascii);
    ASSERT_TRUE(writeSkuExportFile(*tessaly, SkuExportFormat::Ascii, true, ascii,
                                   Date(2024, 3, 5), error))
        << error;
    EXPECT_EQ(fileBytes(ascii), "\"A200\",5,\"Expected 03/03/2005\",T\r\n"
                                "\"B100\",5,\"\",F\r\n"
                                "\"A200\",5,\"Expected 03/03/2005\",T\r\n"
                                "\"C300\",0,\"No longer available\",F\r\n");
}

TEST_P(CatalogItemExportTest, StandardFixedWidthColumnsAtFullWidth) {
    auto table = rows();
    std::string error;
    const auto file = m_out / skuExportFileName(0, SkuExportFormat::FixedWidth);
    ASSERT_TRUE(writeSkuExportFile(*table, SkuExportFormat::FixedWidth, false, file,
                                   Date(2024, 3, 5), error))
        << error;
    // The text must not be longer than the width: the subtraction is unsigned and would wrap to a
    // huge count, making the string constructor throw. The same holds for the helper below.
    auto left = [](const std::string& text, size_t width) {
        return text + std::string(width - text.size(), ' ');
    };
    auto right = [](const std::string& text, size_t width) {
        return std::string(width - text.size(), ' ') + text;
    };
    // The B100 line built column by column. The eight literal blanks are its missing expected
    // date, and the seven-wide empty column is its empty text field. With the two flags, the
    // eight-digit run date and the line end, the widths add up to 282.
    const std::string second = right("1", 5) + left("Spring", 80) + left("B100", 18) +
                               left("SKU-B", 18) + left("Blue mug  large", 100) + right("5", 8) +
                               right("12.50", 8) + "        " + right("3", 8) + right("2", 10) +
                               "FF" + left("", 7) + "20240305\r\n";
    const std::string bytes = fileBytes(file);
    // This check is fatal because substr throws when its start lies past the end of a short file.
    // Four lines of equal width put the B100 line at offset 282.
    ASSERT_EQ(bytes.size(), 4 * second.size());
    EXPECT_EQ(bytes.substr(second.size(), second.size()), second);
    EXPECT_EQ(second.size(), 282U);
}

// Reading the files with independent Python libraries keeps a mistake in the writer from being
// hidden by a matching mistake in a reader of our own.
TEST_P(CatalogItemExportTest, SpreadsheetAndTablesReadBackByOutsideReaders) {
    QUORVANE_REQUIRE_PYTHON();
    auto table = rows();
    std::string error;
    const auto xlsx = m_out / skuExportFileName(0, SkuExportFormat::Excel);
    ASSERT_TRUE(
        writeSkuExportFile(*table, SkuExportFormat::Excel, false, xlsx, Date(2024, 3, 5), error))
        << error;
    // Row 0 is the header, so the script prints the row count less one. Column 2 is the item, and
    // rows[2][6] is the price in the second data row, B100, which reads back as the number 12.5
    // and not as the text 12.50.
    const auto sheet = testing::commandOutput(
        std::string(testing::kPython) + " -c " +
        testing::shellQuoted("import openpyxl,sys\n"
                             "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                             "rows=list(ws.iter_rows(values_only=True))\n"
                             "print(rows[0])\n"
                             "print(len(rows)-1, [r[2] for r in rows[1:]], rows[2][6])\n") +
        " " + testing::shellQuoted(xlsx.string()));
    ASSERT_TRUE(sheet);
    EXPECT_NE(sheet->find("'catnum', 'cattitle', 'item', 'sku', 'defaultdsc', 'onhand'"),
              std::string::npos)
        << *sheet;
    // The memo column is left out of the spreadsheet, whereas the full DBF table checked at the
    // end of this test keeps it.
    EXPECT_EQ(sheet->find("bkodrcmts"), std::string::npos) << *sheet;
    EXPECT_NE(sheet->find("4 ['A200', 'B100', 'A200', 'C300'] 12.5"), std::string::npos) << *sheet;

    auto tessaly = buildTessalyRows(store(), *table);
    const auto dbf3 = m_out / skuExportFileName(42, SkuExportFormat::Dbf);
    ASSERT_TRUE(
        writeSkuExportFile(*tessaly, SkuExportFormat::Dbf, true, dbf3, Date(2024, 3, 5), error))
        << error;
    const auto dbase = m_out / skuExportFileName(0, SkuExportFormat::Dbf);
    ASSERT_TRUE(
        writeSkuExportFile(*table, SkuExportFormat::Dbf, false, dbase, Date(2024, 3, 5), error))
        << error;
    // One script run prints both tables into one string, so the searches below cover the two
    // together. Character fields come back padded to their width, which is why the script strips
    // trailing blanks.
    const auto read = testing::commandOutput(
        std::string(testing::kPython) + " -c " +
        testing::shellQuoted(
            "import dbf,sys\n"
            "for path in sys.argv[1:]:\n"
            "    t=dbf.Table(path); t.open()\n"
            "    print(t.field_names)\n"
            "    for r in t: print([str(v).rstrip() if isinstance(v,str) else v for v in r])\n"
            "    t.close()\n") +
        " " + testing::shellQuoted(dbf3.string()) + " " + testing::shellQuoted(dbase.string()));
    ASSERT_TRUE(read);
    EXPECT_NE(read->find("['sku', 'qty', 'message', 'backorder']"), std::string::npos) << *read;
    EXPECT_NE(read->find("['A200', 5, 'Expected 03/03/2005', True]"), std::string::npos) << *read;
    EXPECT_NE(read->find("['C300', 0, 'No longer available', False]"), std::string::npos)
        << *read;
    // The reduced table has just four fields, none of them this one, so a match must come from the
    // full table.
    EXPECT_NE(read->find("'bkodrcmts'"), std::string::npos) << *read;
}

TEST_P(CatalogItemExportTest, TheRunRefusesInOrderThenReportsTheFileAndCount) {
    testing::SessionRig& rig = newDataSetSession("maindata");
    core::Session& s = *rig.session;
    // Each of these three calls has a single bad input: an empty directory, a directory that does
    // not exist, and an empty catalog list. The messages they leave are compared further down.
    EXPECT_FALSE(sku2prxy(s, "", 0, {1}, SkuExportFormat::Ascii));
    EXPECT_FALSE(sku2prxy(s, (m_out / "missing").string(), 0, {1}, SkuExportFormat::Ascii));
    EXPECT_FALSE(sku2prxy(s, m_out.string(), 0, {}, SkuExportFormat::Ascii));
    ASSERT_TRUE(sku2prxy(s, m_out.string(), 42, {1, 2}, SkuExportFormat::FixedWidth));
    // Catalog 3 holds one item; catalog 99 none.
    ASSERT_TRUE(sku2prxy(s, m_out.string(), 0, {3, 99}, SkuExportFormat::Ascii));
    // Messages accumulate over all five calls, so one comparison checks their wording, their order
    // and that no extra one appeared. Catalog 99 adds nothing to the count and does not stop the
    // run.
    EXPECT_EQ(rig.ui.messages(platform::MessageKind::Message),
              (std::vector<std::string>{
                  "You must select a valid directory first.",
                  "You have selected an invalid directory.",
                  "You must select a catalog to export.",
                  " SKU Export complete.\n\nFile created is: " + m_out.string() +
                      "/Tessaly_Skus.TXT\n\n4 SKU's exported.",
                  " SKU Export complete.\n\nFile created is: " + m_out.string() +
                      "/Skuexp.TXT\n\n1 SKU's exported."}));
    // Ties the reported count to the file: 4 lines of 67 bytes make 268.
    EXPECT_EQ(fileBytes(m_out / "Tessaly_Skus.TXT").size(), 4U * 67U);
}

// The TEST_P cases run once for each engine through this line. The two plain TEST cases do not
// depend on it.
QUORVANE_INSTANTIATE_ENGINES(CatalogItemExportTest);

}  // namespace
}  // namespace quorvane::exports
