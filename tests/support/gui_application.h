#pragma once

#include <cstdlib>

#include <QCoreApplication>
#include <QGuiApplication>

namespace quorvane::testing {

/// The QGuiApplication the PDF writer needs for its fonts: one for the whole test program,
/// on the offscreen platform unless another is set, left alive to the end so that no
/// window-system object outlives it. Nothing when an application exists.
inline void ensureGuiApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    static int argc = 1;
    static char name[] = "quorvane_test";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

}  // namespace quorvane::testing
