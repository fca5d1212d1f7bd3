#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/store/value.h"
#include "shell/login_screen.h"
#include "shell/password_forms.h"

namespace quorvane::shell {

/// The key name by which the session's key bindings know a typed character ("A", "7",
/// "SPACE").
inline std::string keyName(char c) {
    return c == ' ' ? std::string("SPACE") : platform::upper(std::string(1, c));
}

/// Types into the login screen's focused field, each key through the session's bindings.
inline void typeInto(LoginScreen& screen, const std::string& text) {
    for (char c : text) {
        EXPECT_TRUE(screen.pressKey(keyName(c), c)) << c;
    }
}

/// Types into one field of a password form the way the keys reach it: the field gets the
/// focus, each key goes through the session's bindings, the field is left.
inline void typeInto(PasswordForm& form, PasswordFormField field, const std::string& text) {
    form.enterField(field);
    for (char c : text) {
        EXPECT_TRUE(form.pressKey(keyName(c), c)) << c;
    }
    form.leaveField();
}

}  // namespace quorvane::shell
