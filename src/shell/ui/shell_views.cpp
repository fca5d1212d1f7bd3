/*
 * Ties the shell's models to the Qt views that show them, by filling the QtScreens object it is
 * given. A pairing goes by type, model first and view second. The revision history and the
 * look-and-feel list need no view of their own and share the general table grid, while the panel
 * views are added by a separate function.
 */
#include "shell/ui/shell_views.h"

#include "core/ui/table_grid_view.h"
#include "shell/settings_panel.h"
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
    screens.addView<LoginScreen, LoginScreenView>();
    registerPanelViews(screens);
    screens.addView<RevisionHistoryBrowse, core::TableGridView>();
    screens.addView<SupervisorCheck, SupervisorCheckView>();
    // One model type and one view class serve both password forms; the argument tells the two
    // registrations apart, and the view adapts itself through the model's kind().
    screens.addView<PasswordForm, PasswordFormView>(PasswordForm::kEnterPasswordForm);
    screens.addView<PasswordForm, PasswordFormView>(PasswordForm::kNewPasswordForm);
    screens.addView<MainScreen, MainScreenView>();
    screens.addView<HelpViewer, HelpViewerView>();
    screens.addView<AboutBox, AboutView>();
    screens.addView<ManualViewer, ManualView>();
    screens.addView<ManualSection, ManualSectionView>();
    screens.addView<LoginsList, LoginsListView>();
    screens.addView<LoggedInList, LoggedInListView>();
    screens.addView<LoginEditor, LoginEditorView>();
    screens.addView<SecuritySettings, SecuritySettingsView>();
    screens.addView<Preferences, PreferencesView>();
    screens.addView<LookAndFeelForm, LookAndFeelView>();
    screens.addView<LookAndFeelBrowse, core::TableGridView>();
}

}  // namespace quorvane::shell
