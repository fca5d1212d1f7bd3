#include "shell/ui/shell_views.h"

#include "core/ui/table_grid_view.h"
#include "shell/ui/about_manual_views.h"
#include "shell/ui/button_panel_view.h"
#include "shell/ui/login_editor_views.h"
#include "shell/ui/login_screen_view.h"
#include "shell/ui/look_and_feel_views.h"
#include "shell/ui/main_screen_view.h"
#include "shell/ui/password_form_view.h"
#include "shell/ui/user_rights_views.h"

namespace quorvane::shell {

void registerShellViews(platform::QtScreens& screens) {
    screens.addView<LoginScreen, LoginScreenView>("openning_screen_v2");
    registerPanelViews(screens);
    screens.addView<core::TableGrid, core::TableGridView>("revsion_history_browse");
    screens.addView<SupervisorCheck, SupervisorCheckView>("resetlog_supervisor");
    screens.addView<PasswordForm, PasswordFormView>("pswdae");
    screens.addView<PasswordForm, PasswordFormView>("pswdnew");
    screens.addView<MainScreen, MainScreenView>("main_screen_steel_background_v2");
    screens.addView<HelpViewer, HelpViewerView>("help_viewer");
    screens.addView<AboutBox, AboutView>("about");
    screens.addView<ManualViewer, ManualView>("manual");
    screens.addView<ManualSection, ManualSectionView>("mancmts");
    screens.addView<LoginsList, LoginsListView>("logins");
    screens.addView<LoggedInList, LoggedInListView>("logins_loggedin");
    screens.addView<LoginEditor, LoginEditorView>("loginae");
    screens.addView<SecuritySettings, SecuritySettingsView>("logins_security_settings");
    screens.addView<Preferences, PreferencesView>("logins_preferences");
    screens.addView<LookAndFeelForm, LookAndFeelView>("set_forms_look_and_feel");
    screens.addView<LookAndFeelBrowse, core::TableGridView>("look_and_feel_browse");
}

}  // namespace quorvane::shell
