#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/store/schema.h"
#include "platform/store/store.h"

namespace quorvane::testing {

/// The connection string `uri` (a URI or key=value text) with its database replaced.
std::string databaseUri(const std::string& uri, const std::string& database);

/// The name of a template database holding what `contents` describes, made with the tables of
/// `registry` by this build of the program's libraries: equal names mean equal templates, so
/// every test program of one build shares one template of one kind on a server.
std::string templateName(const platform::SchemaRegistry& registry, std::string_view contents);

/// A database of its own for one test case on the server of `serverUri`, copied from a
/// template. When this goes, the database is left to no one, and dropped (connections and
/// all) as the next case's database is made or when the program ends.
class CaseDatabase {
public:
    /// Makes the template `templateName` first when the server does not hold it yet: `build`
    /// fills it through the store configuration it receives (its database, no schema prefix),
    /// under an advisory lock of the server's own database, so that programs asking at once
    /// make it once. Throws StoreError when the server refuses.
    CaseDatabase(const std::string& serverUri, const std::string& templateName,
                 const std::function<void(const platform::StoreConfig&)>& build);
    ~CaseDatabase();
    CaseDatabase(const CaseDatabase&) = delete;
    CaseDatabase& operator=(const CaseDatabase&) = delete;

    const std::string& name() const { return m_name; }
    /// The connection string of the case's database.
    std::string uri() const { return databaseUri(m_serverUri, m_name); }

private:
    std::string m_serverUri;
    std::string m_name;
};

}  // namespace quorvane::testing
