#include "platform/ui/qt/qt_screens.h"

#include <stdexcept>
#include <utility>

#include <QApplication>
#include <QBoxLayout>
#include <QMainWindow>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::platform {

FormView::FormView(ScreenModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
    installWindowConventions();
    setObjectName(qtText(model.formName()));
    setModal(true);
}

void FormView::afterCommand() {
    if (m_model.closed()) {
        accept();
    } else {
        refresh();
    }
}

void FormView::connectCommand(QPushButton* pushed, std::function<void()> run) {
    connect(pushed, &QPushButton::clicked, this, [this, run = std::move(run)] { command(run); });
}

QPushButton* FormView::addCloseButton(QBoxLayout& layout, const QString& caption,
                                      std::function<void()> command, bool autoDefault) {
    QPushButton* close = button(this, "cmdClose", caption);
    close->setAutoDefault(autoDefault);
    addButtonRow(layout, {close});
    connect(close, &QPushButton::clicked, this, [this, command = std::move(command)] {
        command();
        afterCommand();
    });
    return close;
}

QPushButton* FormView::addReportButtons(QBoxLayout& layout, std::function<void()> preview,
                                        std::function<void()> print, std::function<void()> exit,
                                        const ReportButtonTips& tips) {
    const struct {
        const char* name;
        QStyle::StandardPixmap icon;
        const QString& tip;
        std::function<void()> action;
    } pictures[] = {
        {"cmdPreview", QStyle::SP_FileDialogContentsView, tips.preview, std::move(preview)},
        {"cmdPrint", QStyle::SP_DialogSaveButton, tips.print, std::move(print)},
        {"cmdExit", QStyle::SP_DialogCloseButton, tips.exit, std::move(exit)},
    };
    std::vector<QPushButton*> buttons;
    for (const auto& picture : pictures) {
        QPushButton* made = iconButton(this, picture.name, picture.icon, picture.tip);
        connect(made, &QPushButton::clicked, this, [this, action = picture.action] {
            action();
            afterCommand();
        });
        buttons.push_back(made);
    }
    addButtonRow(layout, {buttons[0], buttons[1], buttons[2]});
    return buttons[0];
}

QtScreens::QtScreens(QMainWindow* mainWindow) : m_mainWindow(mainWindow) {
    installWindowConventions();
}

void QtScreens::add(std::string formName, Factory factory) {
    m_factories[std::move(formName)] = std::move(factory);
}

bool QtScreens::has(std::string_view formName) const {
    return m_factories.find(formName) != m_factories.end();
}

void QtScreens::showForm(ScreenModel& model) {
    auto it = m_factories.find(model.formName());
    if (it == m_factories.end()) {
        throw std::logic_error("no view for the form " + std::string(model.formName()));
    }
    model.reopen();
    // A form opened from another form stands over it (and takes the activation from it);
    // the first stands over the main window.
    QWidget* parent = QApplication::activeModalWidget();
    if (parent == nullptr) {
        parent = m_mainWindow.data();
    }
    std::unique_ptr<FormView> view = it->second(model, parent);
    view->refresh();
    if (onShown) {
        // Run the hook once the dialog is on the screen and its event loop is waiting.
        FormView* shown = view.get();
        QTimer::singleShot(0, shown, [this, shown] {
            if (onShown) {
                onShown(*shown);
            }
        });
    }
    view->exec();
    view.reset();
    // The window the form stood over takes the keys again at once, on platforms that leave
    // no window active when a dialog closes too: keys typed ahead of the next window manager
    // event reach the field the cursor was sent to.
    if (parent != nullptr && parent->isVisible() && !parent->isActiveWindow()) {
        parent->activateWindow();
    }
    // The user closing the window otherwise (a close box, the window manager) ends the
    // form as well.
    model.close();
    model.rethrowPending();
}

void QtScreens::setMainWindow(const MainWindowLook& look) {
    Screens::setMainWindow(look);
    if (m_mainWindow.isNull()) {
        return;
    }
    m_mainWindow->setWindowTitle(qtText(look.title));
    QPalette palette = m_mainWindow->palette();
    const int color = look.backColor;
    setBackground(palette, QColor(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff));
    m_mainWindow->setPalette(palette);
    m_mainWindow->setAutoFillBackground(true);
    const bool wasShown = m_mainWindow->isVisible();
    if (look.maximised && !m_mainWindow->isMaximized()) {
        m_mainWindow->showMaximized();
    } else if (!wasShown) {
        m_mainWindow->show();
    }
    if (!wasShown) {
        // The start goes on with long work: the window shows its colour, not a blank.
        paintNow(*m_mainWindow);
    }
}

}  // namespace quorvane::platform
