#include "core/session.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/memvars.h"

namespace quorvane::core {
namespace {

std::string areaKey(std::string_view alias) {
    return platform::upper(platform::alltrim(alias));
}

/// The key of a memory variable in `values`: its name trimmed and in lower case. Memory
/// variables are read and set many times a screen, and the code names them in lower case
/// already: such a name is its own key and is looked up as it is. Another is made into its
/// key in a buffer kept for it, valid until the next call, rather than in a new string.
std::string_view memvarKey(std::string_view name) {
    const bool isKey = name.empty() || (name.front() != ' ' && name.back() != ' ' &&
                                        std::none_of(name.begin(), name.end(),
                                                     [](char c) { return c >= 'A' && c <= 'Z'; }));
    if (isKey) {
        return name;
    }
    thread_local std::string key;
    const size_t begin = name.find_first_not_of(' ');
    if (begin == std::string_view::npos) {
        key.clear();
        return key;
    }
    key.assign(name.substr(begin, name.find_last_not_of(' ') - begin + 1));
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

}  // namespace

Session::Session(platform::Context& context) : m_context(context) {}

Session::~Session() {
    // Tables hold record and open locks in the store's lock manager; they must go before
    // the context (and its store) does.
    closeAll();
}

platform::Table* Session::area(std::string_view alias) {
    auto it = m_areas.find(areaKey(alias));
    return it == m_areas.end() ? nullptr : it->second.get();
}

platform::Table& Session::addArea(std::unique_ptr<platform::Table> table) {
    if (!table) {
        throw std::logic_error("addArea without a table");
    }
    std::string key = areaKey(table->alias());
    if (key.empty()) {
        throw std::logic_error("addArea: a table without an alias");
    }
    if (m_areas.contains(key)) {
        // The openers look for an open alias first; two tables under one alias would leave
        // one of them unreachable.
        throw std::logic_error("alias " + table->alias() + " is already in use");
    }
    auto [it, inserted] = m_areas.emplace(std::move(key), std::move(table));
    (void)inserted;
    return *it->second;
}

bool Session::closeArea(std::string_view alias) {
    std::string key = areaKey(alias);
    auto it = m_areas.find(key);
    if (it == m_areas.end()) {
        return false;
    }
    m_areas.erase(it);  // the table's destructor releases its record and open locks
    if (areaKey(m_selected) == key) {
        m_selected.clear();
    }
    return true;
}

void Session::closeAll() {
    m_areas.clear();
    m_selected.clear();
}

std::vector<std::string> Session::openAliases() const {
    std::vector<std::string> out;
    out.reserve(m_areas.size());
    for (const auto& [key, table] : m_areas) {
        out.push_back(table->alias());
    }
    return out;
}

void Session::armGlobalHandler() {
    armedHandler = isSupportLogin() && login.debugmode ? ArmedHandler::None : ArmedHandler::Global;
}

bool Session::isSupportLogin() const {
    return areaKey(login.lastid) == "QX";
}

namespace {

/// Names of memory variables that hold secrets (passwords, keys, card data), which the
/// error log's dump shows masked.
bool secretName(std::string_view lowerName) {
    static constexpr std::string_view kParts[] = {"pass",    "pswd", "psswd",   "ccnum",
                                                  "cardnum", "cvv",  "trnskey", "secret"};
    for (std::string_view part : kParts) {
        if (lowerName.find(part) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

constexpr std::string_view kPublic = "public";

/// The slot of a memory variable for a write, made when there is none (`made` tells):
/// the scope "public", marked secret when asked or when its name is a secret's. The name is
/// looked at once, when its slot is made: slots are made only here (PrivateMemvars puts
/// back copies of them) and a mark is never taken off, so a slot found carries its name's.
SessionValue& writtenSlot(decltype(Session::values)& values, std::string_view name, bool secret,
                          bool& made) {
    const std::string_view key = memvarKey(name);
    auto it = values.lower_bound(key);
    made = it == values.end() || it->first != key;
    if (made) {
        it = values.emplace_hint(it, std::string(key), SessionValue{});
        it->second.secret = secretName(key);
    }
    SessionValue& slot = it->second;
    if (std::string_view(slot.scope) != kPublic) {
        slot.scope = kPublic;
    }
    slot.secret = slot.secret || secret;
    return slot;
}

}  // namespace

void Session::setMemvar(std::string_view name, platform::Value value, bool secret) {
    bool made = false;
    writtenSlot(values, name, secret, made).value = std::move(value);
}

std::optional<platform::Value> exchangeMemvar(Session& session, std::string_view name,
                                              platform::Value value, bool secret) {
    bool made = false;
    SessionValue& slot = writtenSlot(session.values, name, secret, made);
    std::optional<platform::Value> before;
    if (!made) {
        before = std::exchange(slot.value, std::move(value));
    } else {
        slot.value = std::move(value);
    }
    return before;
}

const platform::Value* Session::memvar(std::string_view name) const {
    auto it = values.find(memvarKey(name));
    return it == values.end() ? nullptr : &it->second.value;
}

void Session::releaseMemvar(std::string_view name) {
    if (auto it = values.find(memvarKey(name)); it != values.end()) {
        values.erase(it);
    }
}

PrivateMemvars::PrivateMemvars(Session& session,
                               std::vector<std::pair<std::string, platform::Value>> variables)
    : m_session(session) {
    for (auto& [name, value] : variables) {
        set(name, std::move(value));
    }
}

PrivateMemvars::~PrivateMemvars() {
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->second) {
            m_session.values[it->first] = *it->second;
        } else {
            m_session.releaseMemvar(it->first);
        }
    }
}

void PrivateMemvars::set(std::string_view name, platform::Value value) {
    const std::string key = platform::lower(platform::alltrim(name));
    const bool saved = std::any_of(m_saved.begin(), m_saved.end(),
                                   [&](const auto& entry) { return entry.first == key; });
    if (!saved) {
        auto earlier = m_session.values.find(key);
        m_saved.emplace_back(key, earlier == m_session.values.end()
                                      ? std::nullopt
                                      : std::optional<SessionValue>(earlier->second));
    }
    m_session.setMemvar(key, std::move(value));
}

std::map<std::string, platform::Value> Session::userReportValues() {
    std::map<std::string, platform::Value> values;
    values["salesname"] = platform::Value(std::string());
    values["icvernum"] = platform::Value(std::string());
    if (platform::Table* logins = area("logins"); logins != nullptr && !logins->eof()) {
        const platform::Record& row = logins->record();
        for (int i = 0; i < row.size(); ++i) {
            values[platform::lower(row.schema().fields()[static_cast<size_t>(i)].name)] = row.at(i);
        }
    }
    return values;
}

}  // namespace quorvane::core
