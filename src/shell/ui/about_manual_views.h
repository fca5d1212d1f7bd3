#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "shell/about_manual.h"

class QKeyEvent;
class QListWidget;
class QTextBrowser;

namespace quorvane::shell {

/// The about box: product, client, version and build lines and OK.
class AboutView : public platform::FormView {
public:
    explicit AboutView(AboutBox& model, QWidget* parent = nullptr);

private:
    AboutBox& m_box;
};

/// The manual viewer: the heading, the column heading, the list of sections, Print and
/// Exit. It has no close box and Esc does not leave it: Exit closes it.
class ManualView : public platform::FormView {
public:
    explicit ManualView(ManualViewer& model, QWidget* parent = nullptr);
    void refresh() override;
    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseCurrent();

    ManualViewer& m_viewer;
    QListWidget* m_list = nullptr;
    bool m_refreshing = false;
};

/// The section viewer: the section's heading and its text in a text browser.
class ManualSectionView : public platform::FormView {
public:
    explicit ManualSectionView(ManualSection& model, QWidget* parent = nullptr);

private:
    ManualSection& m_section;
    QTextBrowser* m_browser = nullptr;
};

}  // namespace quorvane::shell
