/*
 * Builds the Shipping panel as data: the constructor fills in the window settings, the two groups
 * and a list of buttons, each carrying the action a click runs. Most actions start a module
 * directly, while the shipping interfaces go through openInterface, which first puts their session
 * globals in place. The launcher picks the full or compact form from the edition and shows the
 * panel, and registration makes that launcher reachable as a module.
 */
#include "shell/shipping_panel.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/date_pickers.h"
#include "core/modules.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "shell/panels.h"

namespace quorvane::shell {

namespace {

constexpr const char* kShippingGroup = "Shipping";
constexpr const char* kProcessingGroup = "Processing";

}  // namespace

// The edition is fixed here for the panel's lifetime: it picks the form name, which buttons exist,
// and whether the Harvey switch applies.
ShippingPanel::ShippingPanel(core::Session& session, bool compact)
    : ButtonPanel(session, std::string(compact ? kShippingCompactForm : kShippingForm), ""),
      m_compact(compact) {
    PanelWindow& window = windowSettings();
    window.caption.clear();
    // This panel keeps its title bar whatever `cfg.notitles` says.
    window.titleBar = true;
    window.closeBox = false;
    window.movable = false;
    window.toolTips = false;
    window.background = "dravik_default_background_steel.jpg";
    window.installsGenmenu = false;
    setGroups({kShippingGroup, kProcessingGroup});

    // Leaves caption empty, so the view falls back to the label for the button's text. The lambda
    // captures by reference but is called only inside this constructor; the action is moved into
    // the entry and stays with the button.
    const auto picture = [&](const char* name, const char* file, const char* label,
                             const char* group, std::function<void()> action) {
        PanelButton entry;
        entry.name = name;
        entry.picture = file;
        entry.label = label;
        entry.group = group;
        entry.action = std::move(action);
        add(std::move(entry));
    };

    if (!compact) {
        picture("cmdHarvey", "harvey.bmp", "Harvey CPS", kShippingGroup, starts("harvey"));
        picture("cmdPackStation", "pickstat.bmp", "Pack Station", kProcessingGroup,
                starts("pickstat"));
    }
    picture("cmdShippingFiles", "shipbtn.bmp", "Carrier Shipping Files", kShippingGroup,
            starts("shipfles"));
    picture("cmdImportFedex", "impfedex.bmp", "FedEx Import", kShippingGroup, starts("impfedex"));
    picture("cmdPrintBatches", "prtps.bmp", "Print Batches", kProcessingGroup,
            starts("Batch_Print_batches"));
    picture("cmdImportUps", "impups.bmp", "UPS Import", kShippingGroup, starts("impups"));
    if (!compact) {
        picture("cmdQuickMark", "quickmark.bmp", "Quick Mark as Shipped", kProcessingGroup,
                starts("Quick_Mark_Open"));
        picture("cmdStarShip", "starship.bmp", "StarShip", kShippingGroup,
                [this] { openInterface("Ship_Starship_interface"); });
    } else {
        PanelButton usps;
        usps.name = "cmdUsps";
        usps.caption = "Import / Export to USPS Systems";
        usps.picture = "usps logo.jpg";
        usps.group = kShippingGroup;
        usps.action = [this] { openInterface("shipping_manifest_interface"); };
        add(std::move(usps));
    }
    // An empty group puts Exit under no heading, in the frame the view lays out last.
    picture("cmdExit", "exit2.bmp", "Exit", "", [this] { close(); });

    // The model is right before any view shows it; each activation reads the switch again.
    applyHarveySwitch();
}

void ShippingPanel::refreshControls() {
    applyHarveySwitch();
}

void ShippingPanel::applyHarveySwitch() {
    // The compact panel has no cmdHarvey button, so the lookup must stay behind this test.
    if (!m_compact) {
        at("cmdHarvey").enabled = config::rowLogical(session(), "switches", "harvey");
    }
}

void ShippingPanel::openInterface(const char* module) {
    // The globals must be set before the module runs, since its screen binds to them.
    setShippingInterfaceGlobals(session());
    runModule(module);
}

void setShippingInterfaceGlobals(core::Session& session) {
    // The day is read once, so findate and the range agree even when midnight passes in between.
    // On 14 March, startdate is 1 March, and enddate and findate are both 14 March.
    const platform::Date today = session.clock().today();
    const core::DateRange month = core::presetRange(core::DatePreset::MonthToDate, today, {});
    session.setMemvar("daterange",
                      platform::Value(core::presetCaption(core::DatePreset::MonthToDate)));
    session.setMemvar("startdate", platform::Value(month.begin));
    session.setMemvar("findate", platform::Value(today));
    session.setMemvar("enddate", platform::Value(month.end));
    // Trimmed so that padding blanks in the settings field do not become part of the file name.
    session.setMemvar("expfilename",
                      platform::Value(platform::alltrim(config::rowText(session, "cfg", "tocps"))));
    session.setMemvar(
        "impfilename",
        platform::Value(platform::alltrim(config::rowText(session, "cfg", "fromcps"))));
    session.setMemvar("maketxtfile", platform::Value(false));
    session.setMemvar("exportall", platform::Value(true));
}

void shipbtns(core::Session& session) {
    // The button actions hold a pointer to this local panel, so it has to live until show returns.
    ShippingPanel panel(session, config::isCompactEdition(session));
    session.screens().show(panel);
}

void registerShippingPanel(core::Modules& modules) {
    // Arguments passed to the module are ignored.
    modules.add("shipbtns", [](core::Session& session, const std::vector<platform::Value>&) {
        shipbtns(session);
    });
}

}  // namespace quorvane::shell
