#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "maintenance/maintenance_fixture.h"
#include "platform/store/store.h"
#include "support/file_support.h"
#include "support/installation_fixture.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

/// Every file under `folder` by its path relative to it, with its bytes.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.emplace(entry.path().lexically_relative(folder).string(), readFile(entry.path()));
        }
    }
    return files;
}

std::vector<std::string> namesOf(const std::map<std::string, std::string>& files) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) {
        names.push_back(name);
    }
    return names;
}

/// The files under `copied`, a case's folder whose tables were copied from the program's
/// template, against those under `inPlace`, where the same tables were made in place: the
/// same files of the same bytes, `dataSet`'s among them, none holding its own folder. Were
/// a folder written into a row, the copy would hold the template's and differ.
void expectSameFiles(const fs::path& copied, const fs::path& inPlace, const std::string& dataSet) {
    const auto copiedFiles = filesUnder(copied);
    const auto inPlaceFiles = filesUnder(inPlace);
    ASSERT_EQ(namesOf(copiedFiles), namesOf(inPlaceFiles));
    EXPECT_TRUE(copiedFiles.contains("home/install.db"));
    EXPECT_TRUE(copiedFiles.contains("home/data/" + dataSet + "/data.db"));
    EXPECT_TRUE(copiedFiles.contains("home/data/" + dataSet + "/recnos.db"));
    EXPECT_TRUE(copiedFiles.contains("ws/local.db"));
    for (const auto& [name, bytes] : copiedFiles) {
        EXPECT_TRUE(bytes == inPlaceFiles.at(name)) << name << " differs";
        EXPECT_EQ(bytes.find(copied.string()), std::string::npos) << name;
    }
    for (const auto& [name, bytes] : inPlaceFiles) {
        EXPECT_EQ(bytes.find(inPlace.string()), std::string::npos) << name;
    }
}

class InstallationTemplateTest : public InstallationTest {
protected:
    /// The installation made before the store (a copy) and after it (in place), each store
    /// closed before the files are read.
    void expectCopyIsMadeInPlace(const std::vector<std::string>& dataSets, int clientCode) {
        if (engine() != Engine::Sqlite) {
            GTEST_SKIP() << "a PostgreSQL installation is copied by the server";
        }
        createInstallation(dataSets, clientCode);
        ASSERT_NE(m_store->dataSet(dataSets.back()), nullptr);
        m_store.reset();

        TempDir other;
        m_config = testStoreConfig(Engine::Sqlite, other.path());
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        createInstallation(dataSets, clientCode);
        m_store.reset();
        expectSameFiles(m_dir.path(), other.path(), dataSets.back());
    }
};

TEST_P(InstallationTemplateTest, OneDataSetOfClientZero) {
    expectCopyIsMadeInPlace({"maindata"}, 0);
}

TEST_P(InstallationTemplateTest, TwoDataSetsOfAClientOfItsOwn) {
    expectCopyIsMadeInPlace({"maindata", "second"}, 68);
}

QUORVANE_INSTANTIATE_ENGINES(InstallationTemplateTest);

class MaintenanceTemplateTest : public MaintenanceTest {};

TEST_P(MaintenanceTemplateTest, TheMaintenanceTablesCopiedAreTheTablesMadeInPlace) {
    if (engine() != Engine::Sqlite) {
        GTEST_SKIP() << "the maintenance tables are copied on SQLite only";
    }
    createAllTables(68);
    ASSERT_NE(m_store->dataSet("testdata"), nullptr);
    m_store.reset();

    TempDir other;
    m_config = testStoreConfig(Engine::Sqlite, other.path());
    m_store = std::make_unique<platform::Store>(m_registry, m_config);
    createAllTables(68);
    m_store.reset();
    expectSameFiles(m_dir.path(), other.path(), "testdata");
}

QUORVANE_INSTANTIATE_ENGINES(MaintenanceTemplateTest);

}  // namespace
}  // namespace quorvane::testing
