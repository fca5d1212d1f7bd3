#include "core/custom_code.h"

#include <cstdint>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/table.h"

namespace quorvane::core {

using platform::Table;
using platform::Value;

namespace {

constexpr const char* kMap = "custom_programs_map";

/// The program's name in a `progcall`: no folder, no extension, lower case. Only the name
/// counts, so an entry can never reach beyond the programs built in.
std::string programStem(std::string_view progcall) {
    std::string s = platform::alltrim(progcall);
    size_t slash = s.find_last_of("/\\");
    if (slash != std::string::npos) {
        s = s.substr(slash + 1);
    }
    size_t dot = s.rfind('.');
    if (dot != std::string::npos) {
        s = s.substr(0, dot);
    }
    return platform::lower(platform::alltrim(s));
}

/// xBase str(n, 10): right-aligned in ten characters, asterisks when it does not fit.
std::string str10(int64_t n) {
    std::string text = std::to_string(n);
    return text.size() > 10 ? std::string(10, '*') : platform::padLeft(text, 10);
}

/// Closes the map and makes the caller's work area current again, also when the client
/// program ends with an exception on its way to the error handler.
class MapGuard {
public:
    explicit MapGuard(Session& session) : m_session(session), m_selected(session.selected()) {}
    ~MapGuard() {
        m_session.closeArea(kMap);
        m_session.select(m_selected);
    }
    MapGuard(const MapGuard&) = delete;
    MapGuard& operator=(const MapGuard&) = delete;

    const std::string& selected() const { return m_selected; }

private:
    Session& m_session;
    std::string m_selected;
};

}  // namespace

void CustomPrograms::add(int clientCode, int hook, std::string_view name, Program program) {
    m_programs[{clientCode, hook, programStem(name)}] = std::move(program);
}

const CustomPrograms::Program* CustomPrograms::find(int clientCode, int hook,
                                                    std::string_view progcall) const {
    std::string stem = programStem(progcall);
    if (stem.empty()) {
        return nullptr;
    }
    auto it = m_programs.find(std::make_tuple(clientCode, hook, stem));
    return it == m_programs.end() ? nullptr : &it->second;
}

bool CustomPrograms::serves(int clientCode, int hook) const {
    auto it = m_programs.lower_bound(std::make_tuple(clientCode, hook, std::string()));
    return it != m_programs.end() && std::get<0>(it->first) == clientCode &&
           std::get<1>(it->first) == hook;
}

bool Check_For_Custom_Code(Session& session, int hook, int clientCode,
                           const std::vector<Value>& arguments) {
    if (arguments.size() > kMaxCustomArguments) {
        session.ui().message("Too many parameters passed to Check_For_Custom_Code");
        return false;
    }
    // Only a program built in can run: without one for this client and hook the map has
    // nothing to offer, and is not opened.
    if (!session.customPrograms.serves(clientCode, hook)) {
        return false;
    }
    MapGuard guard(session);
    if (Opendbf(session, kMap, session.dataSet.originaldir, ModeClause::SHARED, "clinum_id") != 0) {
        return false;
    }
    Table* map = session.area(kMap);
    if (map == nullptr ||
        !map->seek(Value(str10(clientCode) + str10(hook)), platform::SeekMode::Exact)) {
        return false;
    }
    // The key is exact, but a client code too wide for it would share the asterisks of
    // another: the entry must be this client's and this hook's.
    if (map->get("clinum").integer() != clientCode || map->get("custom_id").integer() != hook ||
        !map->get("active").logical()) {
        return false;
    }
    const CustomPrograms::Program* program =
        session.customPrograms.find(clientCode, hook, map->get("progcall").text());
    if (program == nullptr) {
        return false;
    }
    // A copy, so that a program that registers programs does not replace itself mid-run.
    CustomPrograms::Program run = *program;
    session.select(guard.selected());
    run(session, arguments);
    return true;
}

bool CustomCode(int /*programCode*/) {
    return false;
}

}  // namespace quorvane::core
