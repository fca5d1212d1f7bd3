#include "support/sqlite_templates.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <unistd.h>

#include "support/pg_test_databases.h"
#include "support/temp_dir.h"

namespace quorvane::testing {

namespace {

namespace fs = std::filesystem;

/// Every file and folder under `from`, copied to the same place under `to`.
void copyTree(const fs::path& from, const fs::path& to) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / entry.path().lexically_relative(from);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
        }
    }
}

/// The templates this test program has made, each a home folder under one temporary folder.
class SqliteTemplates {
public:
    ~SqliteTemplates() {
        if (getpid() != m_owner) {
            // A forked child that ends through exit(): the folder is the parent's.
            (void)m_root.release();
        }
    }

    /// The home folder of the template `name`, made by `build` when this program has not
    /// made it yet.
    const fs::path& home(const std::string& name, const platform::SchemaRegistry& registry,
                         const platform::StoreConfig& like,
                         const std::function<void(platform::Store&)>& build) {
        if (auto it = m_homes.find(name); it != m_homes.end()) {
            return it->second;
        }
        if (!m_root) {
            m_root = std::make_unique<TempDir>();
        }
        const fs::path folder = m_root->path() / name;
        platform::StoreConfig config = like;
        config.home = folder / "home";
        config.workstation = folder / "ws";
        try {
            // Closed before it is copied: its files whole, their journals gone.
            platform::Store s(registry, config);
            build(s);
        } catch (...) {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
            throw;
        }
        return m_homes.emplace(name, config.home).first->second;
    }

private:
    pid_t m_owner = getpid();
    std::unique_ptr<TempDir> m_root;
    std::map<std::string, fs::path> m_homes;
};

SqliteTemplates& sqliteTemplates() {
    static SqliteTemplates templates;
    return templates;
}

}  // namespace

std::unique_ptr<platform::Store> storeOnSqliteCopy(
    const platform::SchemaRegistry& registry, const platform::StoreConfig& config,
    const std::string& contents, const std::function<void(platform::Store&)>& build) {
    copyTree(sqliteTemplates().home(templateName(registry, contents), registry, config, build),
             config.home);
    return std::make_unique<platform::Store>(registry, config);
}

}  // namespace quorvane::testing
