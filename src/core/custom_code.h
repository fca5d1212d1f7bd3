#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/store/value.h"

namespace quorvane::core {

class Session;

/// The client programs compiled into this program, each registered by the client code and
/// hook number it serves and by the name an entry of `custom_programs_map` gives in
/// `progcall`. Only these can run: a map entry naming anything else runs nothing.
class CustomPrograms {
public:
    /// A client program: the session and the further arguments of its hook, as values.
    using Program = std::function<void(Session&, const std::vector<platform::Value>&)>;

    /// Registers (or replaces) a program; `name` is the program's name without folder or
    /// extension, compared case-blind.
    void add(int clientCode, int hook, std::string_view name, Program program);
    /// The program registered for this client, hook and `progcall` (folder and extension
    /// are ignored); nullptr when none is.
    [[nodiscard]] const Program* find(int clientCode, int hook, std::string_view progcall) const;
    /// True when some program is registered for this client and hook (without one the hook
    /// can run nothing, whatever the map lists), so a batch run asks the map only then.
    [[nodiscard]] bool serves(int clientCode, int hook) const;

private:
    std::map<std::tuple<int, int, std::string>, Program, std::less<>> m_programs;
};

/// The most further arguments a hook passes to its client program.
inline constexpr size_t kMaxCustomArguments = 10;

/// The custom-code hook: runs the client program of the active `custom_programs_map` entry
/// of this client code and hook number, when that program is registered, with `arguments`
/// (at most ten; more are refused with a message). True when a program ran; the caller
/// then skips its standard step (a replacing hook) or goes on (an added step). The map is
/// closed and the caller's work area current again afterwards.
[[nodiscard]] bool Check_For_Custom_Code(Session& session, int hook, int clientCode,
                                         const std::vector<platform::Value>& arguments = {});

/// The older hook: no custom program ever runs through it, so always false.
[[nodiscard]] bool CustomCode(int programCode);

}  // namespace quorvane::core
