#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/work_selections.h"
#include "import/import_fixture.h"
#include "import/run_importer.h"
#include "import/staging.h"
#include "platform/ui/scripted_ui.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/outside_tools.h"
#include "support/temp_dir.h"

namespace quorvane::importers::testing {

using platform::Value;

/// The folder of the importers' fixtures and golden files.
inline std::filesystem::path fixtureFolder() {
    return QUORVANE_IMPORTERS_TEST_DATA;
}

inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

/// A data set with import processes and an import folder of fixture files, and sessions
/// that run importers on a process row.
class ImporterTest : public import::testing::ImportTest {
protected:
    /// The import folder the fixtures are written into.
    const std::filesystem::path& importFolder() {
        if (m_importFolder.empty()) {
            m_importFolder = m_dir.path() / "import";
            std::filesystem::create_directories(m_importFolder);
        }
        return m_importFolder;
    }

    /// Writes the DBF tables of a fixture (`<name>.json` beside the tests) into `folder`
    /// with python3-dbf; false (with the test failed) when the script did not run.
    bool makeDbfFixture(const std::string& name, const std::filesystem::path& folder) {
        int status = 0;
        const std::string output = quorvane::testing::runCommand(
            std::string(quorvane::testing::kPython) + " " +
                quorvane::testing::shellQuoted((fixtureFolder() / "make_dbf.py").string()) + " " +
                quorvane::testing::shellQuoted((fixtureFolder() / (name + ".json")).string()) +
                " " + quorvane::testing::shellQuoted(folder.string()),
            status);
        EXPECT_EQ(status, 0) << output;
        return status == 0;
    }

    /// A session on the data set with process row `recno` current, as the batch window
    /// leaves it when it runs the process's program.
    core::Session& sessionOnProcess(int64_t recno) {
        core::Session& s = begin();
        platform::Table& programs = core::storedTable(s, "import_orders_programs");
        EXPECT_TRUE(programs.go(recno));
        return s;
    }

    /// Every field of every row of a staging table, deleted ones too, in record order: the
    /// table as stored, to compare before and after a refused run.
    std::string stagedTable(const std::string& table) {
        auto open = data().open(*m_registry.find(table), table + "_dump");
        open->setShowDeleted(true);
        std::string dump;
        for (open->goTop(); !open->eof(); open->skip()) {
            dump += std::to_string(open->recno()) + (open->deleted() ? "*" : " ");
            for (const platform::FieldDef& field : open->schema().fields()) {
                dump += "|" + open->get(field.name).display();
            }
            dump += "\n";
        }
        return dump;
    }
    std::string stagingSnapshot() {
        return stagedTable("import_orders") + "--\n" + stagedTable("import_items");
    }

    /// Some fields of the staged rows, one row a line, tab-separated under a heading line:
    /// the form of the golden files.
    std::string stagedFields(const std::string& table, const std::vector<std::string>& fields) {
        auto open = data().open(*m_registry.find(table), table + "_fields");
        std::string text;
        for (size_t i = 0; i < fields.size(); ++i) {
            text += (i == 0 ? "" : "\t") + fields[i];
        }
        text += "\n";
        for (open->goTop(); !open->eof(); open->skip()) {
            for (size_t i = 0; i < fields.size(); ++i) {
                text += (i == 0 ? "" : "\t") + open->get(fields[i]).display();
            }
            text += "\n";
        }
        return text;
    }

    /// The undeleted rows of a data-set table, each as the values of `fields` joined by "|",
    /// in natural order.
    std::vector<std::string> rows(const std::string& table,
                                  const std::vector<std::string>& fields) {
        auto open = data().open(*m_registry.find(table), table + "_rows");
        std::vector<std::string> lines;
        for (open->goTop(); !open->eof(); open->skip()) {
            std::string line;
            for (size_t i = 0; i < fields.size(); ++i) {
                line += (i == 0 ? "" : "|") + platform::rtrim(open->get(fields[i]).display());
            }
            lines.push_back(line);
        }
        return lines;
    }
    /// The orders of an import batch.
    int64_t ordersOfBatch(int64_t batch) {
        auto orders = data().open(*m_registry.find("orders"), "orders_of_batch");
        int64_t count = 0;
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            count += platform::integerOf(orders->get("impbatch")) == batch ? 1 : 0;
        }
        return count;
    }

    /// Compares a text with the golden file `<name>.expected`; on a mismatch writes
    /// `<name>.actual` beside it.
    void expectGolden(const std::string& name, const std::string& actual) {
        const std::filesystem::path expected = fixtureFolder() / (name + ".expected");
        const std::string golden = fileText(expected);
        EXPECT_EQ(actual, golden) << "golden file " << expected;
        if (actual != golden) {
            writeFile(fixtureFolder() / (name + ".actual"), actual);
        }
    }

    /// Stages two earlier orders, so a refused run can be seen to leave them.
    void stageEarlierRows() {
        addStaged({.ordernum = 77,
                   .date = platform::Date(2024, 2, 1),
                   .import = true,
                   .lines = {{"OLD1", 1}}});
        addStaged({.ordernum = 78,
                   .date = platform::Date(2024, 2, 1),
                   .pending = true,
                   .lines = {{"OLD2", 2}}});
    }

    /// A run of an importer on a process, as runImporter makes it before the data step.
    import::ImporterRun runOn(core::Session& s, const std::string& note) {
        import::ImporterRun run(s);
        run.progressNote = note;
        run.importdir = importFolder().string();
        s.setCurrentFolder(importFolder().string());
        return run;
    }

    /// The texts shown so far of one kind, in the order shown.
    std::vector<std::string> shownOf(platform::ShownKind kind) {
        std::vector<std::string> texts;
        for (const platform::ShownEntry& entry : ui().shown()) {
            if (entry.kind == kind) {
                texts.push_back(entry.text);
            }
        }
        return texts;
    }

    /// Which rows of the item MUG addMugCatalog writes besides the catalog's own.
    struct MugRows {
        bool sku = true;     // its `skus` row
        bool stock = true;   // its `skumast` row, 100 on hand
        bool listed = true;  // that row with a list price of 8.50
    };

    /// Catalog 1 "Main" (code MAIN) offering the item MUG ("Mug").
    void addMugCatalog(MugRows mug) {
        appendRow(data(), "catalogs",
                  {{"catnum", Value(int64_t{1})},
                   {"cattitle", Value(std::string("Main"))},
                   {"catcode", Value(std::string("MAIN"))}});
        if (mug.sku) {
            appendRow(data(), "skus",
                      {{"item", Value(std::string("MUG"))},
                       {"sku", Value(std::string("MUG"))},
                       {"active", Value(true)},
                       {"desc", Value(std::string("Mug"))}});
        }
        if (mug.stock) {
            std::vector<std::pair<std::string, Value>> stock = {
                {"sku", Value(std::string("MUG"))},
                {"active", Value(true)},
                {"defaultdsc", Value(std::string("Mug"))}};
            if (mug.listed) {
                stock.emplace_back("unlist", Value(platform::Decimal::parseOrThrow("8.50")));
            }
            stock.emplace_back("onhand", Value(int64_t{100}));
            appendRow(data(), "skumast", stock);
        }
        appendRow(data(), "catgskus",
                  {{"catnum", Value(int64_t{1})}, {"item", Value(std::string("MUG"))}});
    }

    quorvane::testing::TempDir m_dir;
    std::filesystem::path m_importFolder;
};

}  // namespace quorvane::importers::testing
