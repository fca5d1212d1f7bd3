#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QMessageBox>

#include "app/main_window.h"
#include "app/schema_catalog.h"
#include "app/startup.h"
#include "config/config_modules.h"
#include "config/ui/config_views.h"
#include "core/report_layouts.h"
#include "core/session.h"
#include "core/ui/core_views.h"
#include "card_batches/batch_reports.h"
#include "card_batches/card_batches_modules.h"
#include "card_batches/ui/card_batches_views.h"
#include "clubs/club_analysis_report.h"
#include "clubs/club_batches.h"
#include "clubs/club_membership.h"
#include "clubs/club_member_list.h"
#include "clubs/club_months.h"
#include "clubs/club_options.h"
#include "clubs/club_run_reports.h"
#include "clubs/month_club_membership.h"
#include "clubs/month_clubs.h"
#include "clubs/club_month_processing.h"
#include "clubs/month_club_ship_files.h"
#include "clubs/ui/club_analysis_report_views.h"
#include "clubs/ui/club_batch_views.h"
#include "clubs/ui/club_membership_views.h"
#include "clubs/ui/club_options_views.h"
#include "clubs/ui/club_month_views.h"
#include "clubs/ui/month_club_views.h"
#include "clubs/ui/club_month_processing_views.h"
#include "customers/customer_modules.h"
#include "customers/customer_print.h"
#include "customers/ui/customer_views.h"
#include "import/import_modules.h"
#include "import/importer_registry.h"
#include "import/ui/import_views.h"
#include "importers/import_dvp_orders.h"
#include "importers/import_orders_qx_standard.h"
#include "importers/import_orders_qx_standard_wdx.h"
#include "importers/import_fennick_orders.h"
#include "importers/import_from_donnelley.h"
#include "importers/import_overflow_orders.h"
#include "importers/import_tessaly_orders.h"
#include "importers/import_club_records_pvl.h"
#include "importers/import_proxy_orders.h"
#include "importers/import_store_orders.h"
#include "importers/import_velmont_orders.h"
#include "importers/import_web_orders.h"
#include "importers/import_yahoo_orders.h"
#include "importers/import_wizard_data.h"
#include "importers/ui/import_wizard_data_view.h"
#include "importers/import_web_orders_lanthorn.h"
#include "importers/import_orders_kbt_importers.h"
#include "importers/import_orders_7thmoor_importers.h"
#include "importers/import_orders_hgt_importers.h"
#include "importers/import_from_alert.h"
#include "importers/import_orders_marrowby_pellow.h"
#include "importers/import_orders_marrowby_tv.h"
#include "importers/import_orders_marrowby_web.h"
#include "importers/import_orders_marrowby_web_cvv2.h"
#include "inventory/inventory_modules.h"
#include "inventory/report_layouts.h"
#include "inventory/ui/inventory_views.h"
#include "purchasing/po_sending.h"
#include "purchasing/reorder_purchase_orders.h"
#include "purchasing/ui/reorder_selection_views.h"
#include "marketing/marketing_modules.h"
#include "marketing/report_layouts.h"
#include "marketing/ui/marketing_views.h"
#include "order_dialogs/order_dialogs_modules.h"
#include "order_dialogs/order_status_report.h"
#include "order_dialogs/ui/order_dialogs_views.h"
#include "order_entry/order_entry_modules.h"
#include "order_entry/order_printing.h"
#include "order_entry/ui/order_entry_views.h"
#include "payments/payments_modules.h"
#include "payments/processing_history.h"
#include "payments/ui/payments_views.h"
#include "printing/printing_modules.h"
#include "purchasing/purchasing_modules.h"
#include "purchasing/report_layouts.h"
#include "purchasing/ui/po_print_batches_views.h"
#include "purchasing/ui/po_address_views.h"
#include "purchasing/ui/receive_views.h"
#include "purchasing/ui/vendor_views.h"
#include "exports/exports_modules.h"
#include "exports/report_layouts.h"
#include "exports/ui/exports_views.h"
#include "receivables/receivables_modules.h"
#include "receivables/report_layouts.h"
#include "receivables/ui/receivables_views.h"
#include "release/release_modules.h"
#include "printing/report_layouts.h"
#include "printing/ui/printing_views.h"
#include "purchasing/ui/po_entry_view.h"
#include "purchasing/ui/vendor_picker_views.h"
#include "purchasing/vendor_pickers.h"
#include "release/report_layouts.h"
#include "release/ui/release_views.h"
#include "shell/about_manual.h"
#include "shell/login_screen.h"
#include "shell/look_and_feel.h"
#include "shell/panels.h"
#include "shell/ui/shell_views.h"
#include "shell/user_rights.h"
#include "platform/context.h"
#include "platform/net/desktop_mail.h"
#include "platform/report/qt/qt_report_printer.h"
#include "platform/report/report_service.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/store_error.h"
#include "platform/ui/qt/qt_screens.h"
#include "platform/ui/qt/qt_ui.h"
#include "shipping/report_layouts.h"
#include "shipping/shipping_modules.h"
#include "shipping/ui/shipping_views.h"
#include "reports/reports_modules.h"
#include "reports/operations/report_layouts.h"
#include "reports/sales/report_layouts.h"
#include "reports/ui/reports_views.h"
#include "maintenance/data_dictionary.h"
#include "maintenance/maintenance_modules.h"
#include "maintenance/ui/maintenance_views.h"
#include "platform/report/qt/chart_view.h"

using namespace quorvane;

namespace {

/// Shows why the program cannot go on. Without a screen to answer a box (a smoke run, the
/// offscreen platform) the text goes to the error output only, so nothing waits forever.
int fail(bool interactive, const std::string& text) {
    std::cerr << "quorvane: " << text << '\n';
    if (interactive) {
        QMessageBox::critical(nullptr, "Quorvane", QString::fromStdString(text));
    }
    return 1;
}

/// What the maintainer asked of the program instead of a session: the dictionary builder,
/// over the registry or over a reference data set's tables.
struct MaintainerRun {
    bool updateDictionary = false;
    std::string referenceDataSet;
};

int runProgram(bool smoke, bool untilLogin, const std::vector<std::string>& commandLine,
               const MaintainerRun& maintainer) {
    platform::SchemaRegistry registry;
    app::registerAllTables(registry);
    // The month clubs' ship files take their columns' widths from the carrier log tables.
    for (const std::string& problem : clubs::checkShipTextLayouts(registry)) {
        std::cerr << "Ship file layout: " << problem << '\n';
        return 1;
    }
    auto store =
        std::make_unique<platform::Store>(registry, platform::StoreConfig::fromEnvironment());

    app::MainWindow window(*store);
    if (smoke) {
        window.show();
        QCoreApplication::processEvents();
        std::cout << app::storeSummary(*store) << '\n';
        return 0;
    }

    platform::QtUi ui(&window);
    platform::QtScreens screens(&window);
    core::registerCoreViews(screens);
    shell::registerShellViews(screens);
    config::registerConfigViews(screens);
    customers::registerCustomerViews(screens);
    clubs::registerClubViews(screens);
    clubs::registerClubReportViews(screens);
    clubs::registerClubOptionsViews(screens);
    clubs::registerClubBatchViews(screens);
    clubs::registerClubMonthViews(screens);
    clubs::registerMonthClubViews(screens);
    clubs::registerClubMonthProcessingViews(screens);
    inventory::registerInventoryViews(screens);
    purchasing::registerReorderSelectionViews(screens);
    marketing::registerMarketingViews(screens);
    order_entry::registerOrderEntryViews(screens);
    order_dialogs::registerOrderDialogViews(screens);
    payments::registerPaymentsViews(screens);
    card_batches::registerCardBatchViews(screens);
    receivables::registerReceivablesViews(screens);
    exports::registerExportsViews(screens);
    printing::registerPrintingViews(screens);
    purchasing::registerPoBatchViews(screens);
    purchasing::registerVendorPickerViews(screens);
    release::registerReleaseViews(screens);
    purchasing::registerPurchaseOrderEntryViews(screens);
    shipping::registerShippingViews(screens);
    purchasing::registerVendorViews(screens);
    purchasing::registerReceivingViews(screens);
    purchasing::registerPoAddressViews(screens);
    import::registerImportViews(screens);
    quorvane::importers::registerWizardViews(screens);
    reports::registerReportsViews(screens);
    maintenance::registerMaintenanceViews(screens);
    platform::SystemClock clock;
    platform::Context context(std::move(store), ui, clock);
    core::registerCoreLayouts(context.reportLayouts());
    customers::registerCustomerLayouts(context.reportLayouts());
    // The reports of the item master.
    inventory::registerInventoryLayouts(context.reportLayouts());
    purchasing::registerReorderLayouts(context.reportLayouts());
    marketing::registerMarketingLayouts(context.reportLayouts());
    order_entry::registerOrderPrintingLayouts(context.reportLayouts());
    order_dialogs::registerOrderStatusLayouts(context.reportLayouts());
    payments::registerPaymentLayouts(context.reportLayouts());
    card_batches::registerCardBatchLayouts(context.reportLayouts());
    printing::registerPrintingLayouts(context.reportLayouts());
    release::registerReleaseLayouts(context.reportLayouts());
    shipping::registerShippingLayouts(context.reportLayouts());
    purchasing::registerPurchasingLayouts(context.reportLayouts());
    import::registerImportLayouts(context.reportLayouts());
    quorvane::importers::alert::registerAlertLayouts(context.reportLayouts());
    clubs::registerClubReportLayouts(context.reportLayouts());
    clubs::registerClubRunLayouts(context.reportLayouts());
    clubs::registerClubMemberLayouts(context.reportLayouts());
    receivables::registerReceivablesLayouts(context.reportLayouts());
    exports::registerExportsLayouts(context.reportLayouts());
    reports::sales::registerSalesLayouts(context.reportLayouts());
    reports::operations::registerOperationsLayouts(context.reportLayouts());
    maintenance::registerMaintenanceLayouts(context.reportLayouts());
    platform::QtReportPrinter printer(&window);
    platform::PdfReportService reports(context.reportLayouts(), ui, &printer);
    context.setReports(&reports);
    platform::QtChartViewer charts(&window);
    context.setCharts(&charts);
    context.setScreens(&screens);
    platform::DesktopMailHandler mailHandler;
    context.setMailHandler(&mailHandler);
    if (untilLogin) {
        // A benchmark of the start: leave as soon as the login window is on the screen.
        // Nothing has been written since the login began, and the store's files are
        // consistent after every commit, so ending the process here loses nothing.
        screens.onShown = [](platform::FormView& view) {
            if (view.model().formName() == shell::LoginScreen::kFormName) {
                std::cout << "login window shown" << std::endl;
                std::_Exit(0);
            }
        };
    }

    // The importer programs a process row can name; a name not registered runs nothing.
    import::ImporterRegistry importers;
    importers.add("import_proxy_orders",
                  [](core::Session& s) { (void)quorvane::importers::import_proxy_orders(s); });
    importers.add("import_web_orders",
                  [](core::Session& s) { (void)quorvane::importers::import_web_orders(s); });
    quorvane::importers::registerQxStandardImporter(importers);
    quorvane::importers::registerDvpOrdersImporter(importers);
    quorvane::importers::registerStoreOrdersImporter(importers);
    quorvane::importers::registerYahooImporter(importers);
    quorvane::importers::registerQxStandardWdxImporter(importers);
    quorvane::importers::registerFennickImporters(importers);
    quorvane::importers::velmont::registerVelmontImporters(importers);
    quorvane::importers::lanthorn::registerLanthornImporter(importers);
    quorvane::importers::kbt::registerKbtImporters(importers);
    quorvane::importers::seventhmoor::registerSeventhmoorImporters(importers);
    quorvane::importers::hgt::registerHgtImporters(importers);
    quorvane::importers::alert::registerAlertImporter(importers);
    quorvane::importers::overflow::registerOverflowImporter(importers);
    quorvane::importers::tessaly::registerTessalyImporter(importers);
    quorvane::importers::pvl::registerPvlImporter(importers);
    quorvane::importers::marrowby_tv::registerMarrowbyTvImporter(importers);
    quorvane::importers::marrowby_web::registerMarrowbyWebImporter(importers);
    quorvane::importers::marrowby_web_cvv2::registerMarrowbyWebCvv2Importer(importers);
    quorvane::importers::marrowby_pellow::registerMarrowbyPellowImporter(importers);
    core::Session session(context);
    // The modules built into this program; every other name shows "not available".
    shell::registerAboutAndManual(session.modules);
    shell::registerUserRights(session.modules);
    shell::registerLookAndFeel(session.modules);
    shell::registerPanels(session.modules);
    config::registerConfigModules(session.modules);
    customers::registerCustomerModules(session.modules);
    clubs::registerClubMembershipModules(session.modules);
    clubs::registerClubReportModules(session.modules);
    clubs::registerClubOptionsModules(session.modules);
    clubs::registerClubBatchModules(session.modules);
    clubs::registerClubMonthModules(session.modules);
    clubs::registerMonthClubModules(session.modules);
    clubs::registerMonthClubMembershipModules(session.modules);
    clubs::registerClubMonthProcessingModules(session.modules);
    inventory::registerInventoryModules(session.modules);
    purchasing::registerReorderSelectionModule(
        session.modules, [](core::Session& s, int64_t po, std::string_view shipVia) {
            (void)purchasing::print_purchase_order(s, po, shipVia);
        });
    marketing::registerMarketingModules(session.modules);
    order_entry::registerOrderEntryModules(session.modules);
    order_dialogs::registerOrderDialogModules(session.modules);
    payments::registerPaymentsModules(session.modules);
    card_batches::registerCardBatchModules(session.modules);
    receivables::registerReceivablesModules(session.modules);
    exports::registerExportsModules(session.modules);
    release::registerReleaseModules(session.modules);
    printing::registerPrintingModules(session.modules);
    purchasing::registerVendorPickerModules(session.modules);
    shipping::registerShippingModules(session.modules);
    purchasing::registerPurchasingModules(session.modules);
    purchasing::installPrinterList(session);
    import::registerImportModules(session.modules, importers);
    quorvane::importers::registerWizardModules(session.modules);
    quorvane::importers::donnelley::registerDonnelleyModule(session.modules);
    reports::registerReportsModules(session.modules);
    maintenance::registerMaintenanceModules(session.modules);
    if (maintainer.updateDictionary) {
        const int done = maintainer.referenceDataSet.empty()
                             ? maintenance::update_data_dictionary(session)
                             : maintenance::update_data_dictionary(session,
                                                                   maintainer.referenceDataSet);
        return done == 0 ? 0 : 1;
    }
    window.show();
    app::mainline(session, commandLine);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Quorvane");

    QCommandLineParser parser;
    parser.setApplicationDescription("Order management for direct marketers");
    parser.addHelpOption();
    const QCommandLineOption smokeOption(
        "smoke", "Open the store and the main window, then exit (a start-up check).");
    parser.addOption(smokeOption);
    const QCommandLineOption untilLoginOption(
        "until-login", "Start up to the login window, then exit (a benchmark of the start).");
    parser.addOption(untilLoginOption);
    const QCommandLineOption dictionaryOption(
        "update-data-dictionary",
        "Fill the data dictionary from the program's table declarations, then exit.");
    parser.addOption(dictionaryOption);
    const QCommandLineOption referenceOption(
        "reference-data-set",
        "With --update-data-dictionary: read the tables of this data set (data/<code>), then "
        "the installation's and the workstation's, instead of the declarations.",
        "folder");
    parser.addOption(referenceOption);
    parser.addPositionalArgument("user", "Login ID to remember for the login (optional).");
    parser.addPositionalArgument("password", "Its password; \"*\" for none (optional).");
    parser.addPositionalArgument("debug", "\"ON\" for debug mode (optional).");
    parser.process(application);

    std::vector<std::string> commandLine;
    for (const QString& value : parser.positionalArguments()) {
        commandLine.push_back(value.toStdString());
    }
    const bool smoke = parser.isSet(smokeOption);
    const bool interactive = !smoke && QGuiApplication::platformName() != "offscreen";
    try {
        MaintainerRun maintainer{parser.isSet(dictionaryOption),
                                 parser.value(referenceOption).toStdString()};
        return runProgram(smoke, parser.isSet(untilLoginOption), commandLine, maintainer);
    } catch (const core::SessionEnd& end) {
        // The orderly close is the normal way out; an immediate end has shown its own
        // message already, so it only leaves its reason on the error output.
        if (!end.orderly()) {
            std::cerr << "quorvane: " << end.what() << '\n';
        }
        return 0;
    } catch (const platform::StoreError& error) {
        return fail(interactive, "Error " + std::to_string(error.number()) + ": " + error.what());
    } catch (const std::exception& error) {
        return fail(interactive, error.what());
    }
}
