/*
 * Builds the main window and the help page window over their model objects. Menu items and entry
 * clicks pass through command(), while key bindings and window activation call the model directly
 * and follow with afterCommand(); refresh() then paints what the model reports. The frame and
 * button arrays run parallel to kMainEntries, so a single index stands for an entry, its frame and
 * its button. The model also decides when the main window may go: reject() and closeEvent() hold
 * it open until closed() is true.
 */
#include "shell/ui/main_screen_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::shell {

using platform::qtText;

namespace {

// The number carries red in its lowest byte, then green, then blue: 0x0080FF gives red 255, green
// 128, blue 0. Higher bits are masked off.
QColor colourOf(int number) {
    return QColor(number & 0xff, (number >> 8) & 0xff, (number >> 16) & 0xff);
}

/// The highlight frame's object name: the entry's name with "shp" for "cmd".
QString frameName(std::string_view control) {
    // The prefix is cut by length and not compared, so the name needs at least three characters:
    // string_view::substr throws std::out_of_range when the start lies past the end.
    return "shp" + qtText(control.substr(3));
}

// The lambda holds its own copy of the action, so the item keeps working after the MainMenuActions
// it came from is gone. An empty function gives an item that can be picked and does nothing.
QAction* addItem(QMenu& pad, const char* text, const char* objectName,
                 const std::function<void()>& action) {
    QAction* item = pad.addAction(qtText(text));
    item->setObjectName(qtText(objectName));
    QObject::connect(item, &QAction::triggered, item, [action] {
        if (action) {
            action();
        }
    });
    return item;
}

}  // namespace

void mainscrnMenu(QMenuBar& bar, const MainMenuActions& actions) {
    bar.clear();
    QMenu* file = bar.addMenu("&File");
    file->setObjectName("padFile");
    addItem(*file, "E&xit", "itmExit", actions.exit);

    QMenu* system = bar.addMenu("&System");
    system->setObjectName("padSystem");
    addItem(*system, "&Data Set", "itmDataSet", actions.dataSet);

    QMenu* help = bar.addMenu("&Help");
    help->setObjectName("padHelp");
    addItem(*help, "Help File", "itmHelpFile", actions.helpFile);
    addItem(*help, "&About", "itmAbout", actions.about);
    addItem(*help, "User Manual (PDF)", "itmUserManual", actions.userManual);
}

std::string bindingKeyName(const QKeyEvent& event) {
    const int key = event.key();
    std::string name;
    // Relies on Qt numbering the function keys in one run: for F5 the difference to Key_F1 is 4,
    // plus 1 gives "F5".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        name = "F" + std::to_string(key - Qt::Key_F1 + 1);
    } else if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        // Qt's codes for these keys equal the ASCII characters, which makes the cast valid.
        // Letters come out as capitals with or without Shift; Shift shows in the prefix instead.
        name = std::string(1, static_cast<char>(key));
    } else if (key == Qt::Key_Space) {
        name = "SPACE";
    } else if (key == Qt::Key_Backspace) {
        name = "BACKSPACE";
    } else if (key == Qt::Key_Delete) {
        name = "DEL";
    } else {
        // Other keys end here before the modifiers are looked at, so pressing Ctrl alone gives ""
        // and not "CTRL+".
        return {};
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // The order of the prefixes is fixed, which gives a combination one spelling: Ctrl+Shift+F5
    // becomes "CTRL+SHIFT+F5", whichever modifier went down first.
    std::string prefix;
    if (modifiers & Qt::AltModifier) {
        prefix += "ALT+";
    }
    if (modifiers & Qt::ControlModifier) {
        prefix += "CTRL+";
    }
    if (modifiers & Qt::ShiftModifier) {
        prefix += "SHIFT+";
    }
    return prefix + name;
}

MainScreenView::MainScreenView(MainScreen& model, QWidget* parent)
    : FormView(model, parent), m_screen(model) {
    // A panel without title bar or window buttons.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle("Quorvane");
    setMinimumSize(900, 560);

    // The data set's colour, and texts on it in the colour that reads there.
    QPalette palette = this->palette();
    platform::setBackground(palette, colourOf(model.backColor()));
    setPalette(palette);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    bar->setObjectName("menuBar");
    // A menu bar of the usual look, whatever colour the data set gives the screen.
    QPalette usual = QApplication::palette();
    // Every role counts as set, so none is taken from the screen's colours.
    usual.setResolveMask(~QPalette::ResolveMask(0));
    bar->setPalette(usual);
    bar->setAutoFillBackground(true);
    mainscrnMenu(*bar, MainMenuActions{
                           .exit = [this] { command([this] { m_screen.fileExit(); }); },
                           .dataSet = [this] { command([this] { m_screen.chooseDataSet(); }); },
                           .helpFile = [this] { command([this] { m_screen.helpFile(); }); },
                           .about = [this] { command([this] { m_screen.about(); }); },
                           .userManual = [this] { command([this] { m_screen.userManual(); }); },
                       });
    layout->setMenuBar(bar);

    auto* brand = new QLabel("Quorvane", this);
    brand->setObjectName("lblBrand");
    QFont brandFont = brand->font();
    brandFont.setPointSize(brandFont.pointSize() + 12);
    brandFont.setBold(true);
    brand->setFont(brandFont);
    auto* tagline = new QLabel("Order management for direct marketers", this);
    tagline->setObjectName("lblTagline");
    layout->addWidget(brand, 0, Qt::AlignHCenter);
    layout->addWidget(tagline, 0, Qt::AlignHCenter);
    layout->addSpacing(16);

    auto* grid = new QGridLayout;
    grid->setSpacing(18);
    // The index is captured by value in the click handler below, so a button keeps its own entry
    // number after the loop has moved on.
    for (size_t i = 0; i < kMainEntries.size(); ++i) {
        const MainEntry& entry = kMainEntries[i];
        auto* frame = new QFrame(this);
        frame->setObjectName(frameName(entry.control));
        auto* inner = new QVBoxLayout(frame);
        inner->setContentsMargins(8, 8, 8, 8);
        // The entry's picture is not shipped: its label stands on the button instead.
        QPushButton* button = platform::button(frame, qtText(entry.control), qtText(entry.label));
        button->setMinimumSize(170, 96);
        // Hover and focus events go to the button and not to this window; the filter is what lets
        // eventFilter() see them.
        button->installEventFilter(this);
        inner->addWidget(button);
        connect(button, &QPushButton::clicked, this,
                [this, i] { command([this, i] { m_screen.choose(i); }); });
        m_frames[i] = frame;
        m_buttons[i] = button;
        // Four entries to a row: index 5 lands in row 1, column 1.
        grid->addWidget(frame, static_cast<int>(i / 4), static_cast<int>(i % 4));
    }
    layout->addLayout(grid);
    layout->addStretch();

    auto* status = new QHBoxLayout;
    m_dataSet = new QLineEdit(this);
    m_dataSet->setObjectName("txtDataSet");
    m_dataSet->setReadOnly(true);
    // Without focus the read-only field stays out of the Tab round, which then runs through the
    // entry buttons.
    m_dataSet->setFocusPolicy(Qt::NoFocus);
    m_dataSet->setMinimumWidth(320);
    m_debugMode = new QLineEdit(kDebugModeText, this);
    m_debugMode->setObjectName("txtDebugMode");
    m_debugMode->setReadOnly(true);
    m_debugMode->setFocusPolicy(Qt::NoFocus);
    m_debugMode->setStyleSheet("color: red; font-weight: bold;");
    status->addWidget(m_dataSet);
    status->addStretch();
    status->addWidget(m_debugMode);
    layout->addLayout(status);

    // Starts at 1 because a step links a button to the one before it.
    for (size_t i = 1; i < m_buttons.size(); ++i) {
        setTabOrder(m_buttons[i - 1], m_buttons[i]);
    }
}

void MainScreenView::refresh() {
    for (size_t i = 0; i < kMainEntries.size(); ++i) {
        m_buttons[i]->setEnabled(m_screen.entryEnabled(i));
        const QColor colour = colourOf(m_screen.frameColor(i));
        const QString border = m_screen.frameBorder(i) ? "2px solid white" : "none";
        // The selector carries the frame's object name, which keeps the background and border from
        // spreading to other frames.
        const QString sheet = QString(
                                  "QFrame#%1 { background-color: %2; border: %3; "
                                  "border-radius: 14px; }")
                                  .arg(m_frames[i]->objectName(), colour.name(), border);
        // Setting a style sheet makes Qt work out the styling of the frame and its children again,
        // even for the same text. As refresh() runs on each focus change of an entry, unchanged
        // sheets are skipped.
        if (m_frames[i]->styleSheet() != sheet) {
            m_frames[i]->setStyleSheet(sheet);
        }
    }
    m_dataSet->setText(qtText(m_screen.dataSetName()));
    m_debugMode->setText(kDebugModeText);
    m_debugMode->setVisible(m_screen.debugIndicatorVisible());
}

bool MainScreenView::event(QEvent* event) {
    // The closed() test keeps an activation that arrives late from reaching a model that has
    // already ended. The event goes on to the base class in either case.
    if (event->type() == QEvent::WindowActivate && !m_screen.closed()) {
        // Activation, also after a dialog opened from here closed.
        m_screen.activate();
        afterCommand();
    }
    return FormView::event(event);
}

// Watches the entry buttons to keep the model's idea of the focused entry in step with Qt's. The
// event is passed on afterwards, so the button still reacts to it as usual.
bool MainScreenView::eventFilter(QObject* watched, QEvent* event) {
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (watched != m_buttons[i]) {
            continue;
        }
        if (event->type() == QEvent::Enter && m_screen.hoverTakesFocus(i)) {
            // Taking the focus sends a FocusIn to the same button, which comes back through this
            // filter into the branch below. Hover therefore reaches entryFocused() by the same
            // path as Tab; a button that already has the focus sends nothing new.
            m_buttons[i]->setFocus(Qt::MouseFocusReason);
        } else if (event->type() == QEvent::FocusIn) {
            m_screen.entryFocused(i);
            refresh();
        }
        break;
    }
    return FormView::eventFilter(watched, event);
}

// Receives the keys that the focused child did not use. A key the model takes is accepted and
// stops here; an unnamed or refused key gets the base class's treatment.
void MainScreenView::keyPressEvent(QKeyEvent* event) {
    const std::string key = bindingKeyName(*event);
    if (!key.empty() && m_screen.pressKey(key)) {
        event->accept();
        afterCommand();
        return;
    }
    FormView::keyPressEvent(event);
}

void MainScreenView::reject() {
    // Escape does not leave the main screen: only an entry or File > Exit end its wait.
    if (m_screen.closed()) {
        FormView::reject();
    }
}

// A close request from the window manager, such as Alt+F4, is ignored while the model is still
// open, so the window cannot vanish under a running screen.
void MainScreenView::closeEvent(QCloseEvent* event) {
    if (m_screen.closed()) {
        event->accept();
    } else {
        event->ignore();
    }
}

// --- help pages ---------------------------------------------------------------------------

HelpViewerView::HelpViewerView(HelpViewer& model, QWidget* parent)
    : FormView(model, parent), m_viewer(model) {
    setWindowTitle("Help");
    auto* layout = new QVBoxLayout(this);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("txtHelp");
    m_browser->setOpenExternalLinks(false);
    // Relative links and pictures in a page are looked up in the model's folder.
    m_browser->setSearchPaths({qtText(model.folder().string())});
    m_browser->setMinimumSize(640, 480);
    const std::filesystem::path page = model.page();
    // An empty path leaves the browser blank instead of asking it to load a URL made from nothing.
    if (!page.empty()) {
        m_browser->setSource(QUrl::fromLocalFile(qtText(page.string())));
    }
    layout->addWidget(m_browser, 1);

    (void)addCloseButton(*layout, "&Close", [this] { m_viewer.exit(); });
}

}  // namespace quorvane::shell
