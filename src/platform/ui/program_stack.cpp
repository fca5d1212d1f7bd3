#include "platform/ui/program_stack.h"

#include <utility>

namespace quorvane::platform {

ProgramStack::Frame::Frame(ProgramStack& stack, std::string name)
    : m_stack(stack), m_depth(stack.m_names.size()) {
    m_stack.m_names.push_back(std::move(name));
}

ProgramStack::Frame::~Frame() {
    // Frames end in the reverse order of their making; cutting back to the depth this one
    // began at also drops any left by a frame that was not ended properly.
    m_stack.m_names.resize(m_depth);
}

}  // namespace quorvane::platform
