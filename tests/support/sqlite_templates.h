#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/store/schema.h"
#include "platform/store/store.h"

namespace quorvane::testing {

/// A store on `config`, a SQLite configuration whose home holds nothing yet, on a copy of
/// the files of the template that `contents` names with the tables of `registry`. The
/// template is made by `build`, through a store of its own closed before it is copied, the
/// first time this test program asks for it, in a temporary folder of the program's own
/// that the program removes as it ends (a forked child leaves it). The copy is the same
/// bytes as what `build` would make on `config` in place.
std::unique_ptr<platform::Store> storeOnSqliteCopy(
    const platform::SchemaRegistry& registry, const platform::StoreConfig& config,
    const std::string& contents, const std::function<void(platform::Store&)>& build);

}  // namespace quorvane::testing
