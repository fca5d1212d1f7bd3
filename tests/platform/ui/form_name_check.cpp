// Compiled (not run) by the tests form_name_check_N: FORM_NAME_CASE 0 names only forms the
// models declare and must build; every other case names a form its model does not declare
// and must stop the build in the FormNameOf check.
#include <array>
#include <string_view>

#include "platform/ui/screens.h"

namespace {

using quorvane::platform::FormNameOf;

struct OneForm {
    static constexpr std::string_view kFormName = "osnotes";
};

struct TwoForms {
    static constexpr std::string_view kFirstForm = "pswdae";
    static constexpr std::string_view kSecondForm = "pswdnew";
    static constexpr std::array<std::string_view, 2> kFormNames{kFirstForm, kSecondForm};
};

/// Takes a form name as the view registrations do.
template <typename Model>
constexpr std::string_view registered(FormNameOf<Model> formName) {
    return formName.name();
}

static_assert(registered<OneForm>(OneForm::kFormName) == "osnotes");
static_assert(registered<TwoForms>(TwoForms::kFirstForm) == "pswdae");
static_assert(registered<TwoForms>(TwoForms::kSecondForm) == "pswdnew");

#if FORM_NAME_CASE == 1
constexpr std::string_view misspelt = registered<OneForm>(std::string_view("osnote"));
#elif FORM_NAME_CASE == 2
constexpr std::string_view misspelt = registered<TwoForms>(std::string_view("pswdnwe"));
#elif FORM_NAME_CASE == 3
constexpr std::string_view misspelt = registered<TwoForms>(OneForm::kFormName);
#endif

}  // namespace
