#pragma once

#include <string>
#include <vector>

namespace quorvane::platform {

/// The names of the programs running now, outermost first: the modules run by name and the
/// forms shown. Each stays on the stack for the time of the scope that runs it.
class ProgramStack {
public:
    /// A name on the stack until the frame goes, whichever way its scope is left.
    class Frame {
    public:
        Frame(ProgramStack& stack, std::string name);
        ~Frame();
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;

    private:
        ProgramStack& m_stack;
        size_t m_depth;
    };

    const std::vector<std::string>& names() const { return m_names; }

private:
    std::vector<std::string> m_names;
};

}  // namespace quorvane::platform
