#pragma once

#include <array>
#include <string_view>

#include "shell/button_panel.h"

namespace quorvane::core {
class Session;
}

namespace quorvane::shell {

/// The form names of the Shipping panel, full and compact.
inline constexpr std::string_view kShippingForm = "shipbtns";
inline constexpr std::string_view kShippingCompactForm = "shipbtns_express";

/// The Shipping panel: print batches, the pack station, carrier shipping files and the
/// carriers' confirmation imports, quick marking as shipped, and the shipping interfaces
/// (Harvey CPS and StarShip on the full panel, the USPS systems on the compact one). Picture
/// buttons on the steel background; always a title bar, no close box, not movable.
class ShippingPanel : public ButtonPanel {
public:
    ShippingPanel(core::Session& session, bool compact);
    static constexpr std::array<std::string_view, 2> kFormNames{kShippingForm,
                                                                kShippingCompactForm};

    bool compact() const { return m_compact; }

protected:
    /// The Harvey CPS button follows `switches.harvey` each time the panel is shown.
    void refreshControls() override;

private:
    void applyHarveySwitch();
    /// Gives the shipping-interface globals their starting values and opens the interface.
    void openInterface(const char* module);

    bool m_compact;
};

/// Gives the session globals a shipping interface binds to their starting values:
/// `expfilename` and `impfilename` the trimmed `cfg.tocps` and `cfg.fromcps`, `exportall`
/// true, `maketxtfile` false, `daterange` "Month To Date" from the first of the month
/// (`startdate`) to today (`enddate`, `findate`). They stay defined for the session.
void setShippingInterfaceGlobals(core::Session& session);

/// The launcher: shows the compact panel in the compact edition, the full one otherwise,
/// and returns when it is left.
void shipbtns(core::Session& session);

}  // namespace quorvane::shell
