/*
 * Gathers the registration of the configuration modules into one call: the same module table goes
 * to seven functions in turn, and each adds its own entries to it.
 */
#include "config/config_modules.h"

#include "config/company_setup.h"
#include "config/countries.h"
#include "config/datacfg_editor.h"
#include "config/opening_message.h"
#include "config/order_sources.h"
#include "config/sales_tax.h"
#include "config/setup_wizard.h"

namespace quorvane::config {

void registerConfigModules(core::Modules& modules) {
    registerCompanySetup(modules);
    registerDatacfg(modules);
    registerOpeningMessageAndSetup(modules);
    registerSetupWizard(modules);
    registerSalesTax(modules);
    registerCountries(modules);
    registerOrderSources(modules);
}

}  // namespace quorvane::config
