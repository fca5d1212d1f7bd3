#pragma once

#include <string>
#include <string_view>

#include "platform/ui/screens.h"

namespace quorvane::payments {

/// The edit box for the workstation's PC Charge user name (`local_cfg.pcch_uname`, 15
/// characters): OK keeps the name typed, Cancel or the close box none.
class PcChargeUserEntry : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "pcch_uname_entry";
    static constexpr int kWidth = 15;
    explicit PcChargeUserEntry(std::string name) : m_name(std::move(name)) {}
    std::string_view formName() const override { return kFormName; }

    const std::string& name() const { return m_name; }
    /// Typing: the text cut to the field's width.
    void setName(std::string_view name);
    void ok();
    void cancel();
    /// True when OK closed the box.
    bool accepted() const { return m_accepted; }

private:
    std::string m_name;
    bool m_accepted = false;
};

}  // namespace quorvane::payments
