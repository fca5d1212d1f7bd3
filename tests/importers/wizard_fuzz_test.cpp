// The Wizard conversion over randomly damaged copies of its files: a line cut, bytes changed,
// a value added or a quote lost in one of the four text files, bytes of a record changed or the
// file cut short in the customer table. Nothing crashes; a refused run names the file and the
// line (or record), and every table a run writes is exactly as it was.

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "importers/import_wizard_run.h"
#include "importers/wizard_fixture.h"
#include "platform/store/work_table.h"

namespace quorvane::importers::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kWrittenTables = {
    "import_orders", "import_items", "import_custs", "import_skus", "cust",
    "orders",        "items",        "skus",         "skumast",     "import_orders_batches"};

/// One damaged copy of a text file: line `line` (counted from 1, the heading passed over)
/// changed by one of four kinds of damage.
std::string damagedText(const std::string& text, std::mt19937& random) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        end = end == std::string::npos ? text.size() : end;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    const size_t line = 1 + random() % (lines.size() - 1);
    std::string& l = lines[line];
    switch (random() % 4) {
        case 0:
            l = l.substr(0, random() % std::max<size_t>(1, l.size()));
            break;
        case 1:
            for (int i = 0; i < 3; ++i) {
                l[random() % l.size()] = static_cast<char>(random() % 256);
            }
            break;
        case 2:
            l.insert(random() % l.size(), ",9");
            break;
        default:
            if (const size_t quote = l.find('"'); quote != std::string::npos) {
                l.erase(quote, 1);
            } else {
                l += ",x";
            }
    }
    std::string out;
    for (const std::string& each : lines) {
        out += each + "\r\n";
    }
    return out;
}

std::string damagedTable(const std::string& bytes, std::mt19937& random) {
    std::string out = bytes;
    if (random() % 3 == 0) {
        return out.substr(0, out.size() - 1 - random() % (out.size() / 3));
    }
    // The records start after the header; change bytes among them.
    const size_t from = out.size() / 2;
    for (int i = 0; i < 4; ++i) {
        out[from + random() % (out.size() - from - 1)] = static_cast<char>('0' + random() % 75);
    }
    return out;
}

class WizardFuzzTest : public WizardTest {
protected:
    std::string snapshot() {
        std::string all;
        for (const std::string& table : kWrittenTables) {
            all += stagedTable(table) + "--\n";
        }
        return all;
    }
};

TEST_P(WizardFuzzTest, DamagedFilesAreRefusedWholeWithTheirLine) {
    const std::vector<std::string> files = {"wizard_billto.asc", "wizard_orders.asc",
                                            "wizard_items.asc", "CUST_ALL.DBF"};
    int refused = 0;
    int cases = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        const std::string& file = files[seed % files.size()];
        SCOPED_TRACE("seed " + std::to_string(seed) + " damaging " + file);
        std::mt19937 random(seed);
        writeInputs(false, wizardMailingList());
        const fs::path path = importFolder() / file;
        const std::string original = fileText(path);
        writeFile(path, file == "CUST_ALL.DBF" ? damagedTable(original, random)
                                               : damagedText(original, random));
        ++cases;
        // Whether the damaged file is refused, as its own reading tells.
        core::Session& probe = begin();
        bool refusedAlone = false;
        if (file == "CUST_ALL.DBF") {
            wizard::WizardRun run(probe);
            ui().expectYesNo("does not have a recognizable format", false);
            refusedAlone = !wizard::readCustomerTable(run, path);
            (void)ui().remainingExpectations();
        } else {
            const wizard::WizardFile kind = file == "wizard_billto.asc" ? wizard::WizardFile::BillTo
                                            : file == "wizard_orders.asc"
                                                ? wizard::WizardFile::Orders
                                                : wizard::WizardFile::Items;
            refusedAlone = wizard::readWizardFile(probe, kind, path, "probe") == nullptr;
        }
        if (!refusedAlone) {
            continue;
        }
        ++refused;
        const std::string before = snapshot();
        core::Session& s = begin();
        expectNewRun(false);
        if (file == "wizard_orders.asc") {
            ui().expectYesNo("Append from another items file?", false);
        }
        if (file == "CUST_ALL.DBF") {
            // A header damaged into a table of neither layout asks first.
            const std::string text = fileText(path);
            if (text.find("FIRST_NAME") == std::string::npos &&
                text.find("first_name") == std::string::npos) {
                ui().expectYesNo("does not have a recognizable format", false);
            }
        }
        import_wizard_data(s, false, false, false, false);
        ASSERT_FALSE(messages().empty());
        const std::string message = messages().back();
        const std::string named = file == "CUST_ALL.DBF" ? file : "Line ";
        EXPECT_NE(message.find(named), std::string::npos) << message;
        if (file != "CUST_ALL.DBF") {
            EXPECT_NE(message.find(" of " + file + ": "), std::string::npos) << message;
        }
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_GT(refused, cases / 3) << "too little of the damage was refused to test anything";
}

QUORVANE_INSTANTIATE_ENGINES(WizardFuzzTest);

}  // namespace
}  // namespace quorvane::importers::testing
