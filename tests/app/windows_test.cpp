// The windows of the program on a desktop: messages in front of the window that asked for
// them, the focus given back, Return on the focused button, the place of a window, Tab
// through a panel as it is laid out, the second click of a double-click, and the third
// copy's refusal on top of another program's window. Run under the offscreen platform and,
// through scripts/with_openbox, on an X server with a real window manager; screenshots of
// each case are saved in the folder QUORVANE_TEST_SCREENSHOTS names.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "app/schema_catalog.h"
#include "app/startup.h"
#include "core/session.h"
#include "platform/context.h"
#include "platform/store/store.h"
#include "platform/store/value.h"
#include "platform/ui/qt/qt_screens.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/scripted_ui.h"
#include "shell/sku_inventory_panel.h"
#include "shell/ui/button_panel_view.h"
#include "support/bare_session.h"
#include "support/qt_support.h"
#include "support/store_fixture.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using platform::FormView;
using platform::Value;
using shell::SkuInventoryPanel;

bool onX11() {
    return QGuiApplication::platformName() == "xcb";
}

/// The window ids a property of the root window holds, in its order.
std::vector<WId> rootWindowIds(const QString& property) {
    QProcess xprop;
    xprop.start("xprop", {"-root", property});
    xprop.waitForFinished(5000);
    std::vector<WId> ids;
    const QString out = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    QRegularExpressionMatchIterator it = QRegularExpression("0x[0-9a-f]+").globalMatch(out);
    while (it.hasNext()) {
        ids.push_back(static_cast<WId>(it.next().captured().toULongLong(nullptr, 16)));
    }
    return ids;
}

/// The X windows the window manager lists, bottom to top.
std::vector<WId> stackingOrder() {
    return rootWindowIds("_NET_CLIENT_LIST_STACKING");
}

/// The window the window manager holds active.
WId activeXWindow() {
    const std::vector<WId> ids = rootWindowIds("_NET_ACTIVE_WINDOW");
    return ids.empty() ? 0 : ids.front();
}

/// Waits until `window` is the active window with the focus inside it; on an X server also
/// until the window manager shows it on top of every window and holds it active.
::testing::AssertionResult inFront(QWidget& window) {
    const bool active = QTest::qWaitFor(
        [&] {
            QWidget* focus = QApplication::focusWidget();
            return QApplication::activeWindow() == &window && focus != nullptr &&
                   focus->window() == &window;
        },
        3000);
    if (!active) {
        const QWidget* other = QApplication::activeWindow();
        return ::testing::AssertionFailure()
               << window.objectName().toStdString() << " is not active with the focus; active: "
               << (other != nullptr ? other->objectName().toStdString() : "none");
    }
    if (onX11()) {
        const WId id = window.winId();
        const bool onTop = QTest::qWaitFor(
            [&] {
                const std::vector<WId> order = stackingOrder();
                return !order.empty() && order.back() == id && activeXWindow() == id;
            },
            3000);
        if (!onTop) {
            return ::testing::AssertionFailure() << window.objectName().toStdString()
                                                 << " is not the window manager's top window";
        }
    }
    return ::testing::AssertionSuccess();
}

/// Where a window stands on the screen. On an X server the window system is asked: Qt's own
/// idea of a window's place can lag behind the window manager's.
QRect onScreen(QWidget& window) {
    if (!onX11()) {
        return window.frameGeometry();
    }
    QProcess xwininfo;
    xwininfo.start("xwininfo", {"-id", QString::number(window.winId())});
    xwininfo.waitForFinished(5000);
    const QString out = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
    auto value = [&out](const char* label) {
        const QRegularExpressionMatch match =
            QRegularExpression(QString(label) + R"(:\s*(-?\d+))").match(out);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    return {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
            value("Height")};
}

/// Saves the screen as it is now as `<name>.png` in the screenshot folder.
void screenshot(const std::string& name) {
    const char* folder = std::getenv("QUORVANE_TEST_SCREENSHOTS");
    fs::path dir = folder != nullptr ? fs::path(folder) : fs::current_path() / "screenshots";
    dir /= QGuiApplication::platformName().toStdString();
    fs::create_directories(dir);
    QTest::qWait(50);
    const fs::path file = dir / (name + ".png");
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    if (!shot.save(QString::fromStdString(file.string()))) {
        ADD_FAILURE() << "could not save " << file;
        return;
    }
    std::cout << "screenshot: " << file.string() << '\n';
}

/// The visible dialog other than `besides` (a box that opened over it).
QDialog* boxOver(const QWidget& besides) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog != nullptr && dialog != &besides && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

/// The program's pieces over an empty store: the main window, the Qt Ui and the forms'
/// host with the panels' view.
class WindowsTest : public QtTestApplication, public ::testing::Test {
protected:
    WindowsTest() {
        shell::registerPanelViews(m_screens);
        m_main.setObjectName("mainWindow");
        m_main.showMaximized();
        (void)QTest::qWaitForWindowExposed(&m_main);
    }

    core::Session& session() { return m_bare.session(); }

    /// Shows the SKU panel; `act` drives it once it is up.
    void showPanel(const std::function<void(FormView&)>& act) {
        m_screens.onShown = [&act](FormView& view) { act(view); };
        SkuInventoryPanel panel(session(), false);
        m_screens.show(panel);
        m_screens.onShown = nullptr;
    }

    static QPushButton& button(QWidget& view, const char* name) {
        return child<QPushButton>(view, name);
    }

    /// Gives a button the focus as the Tab key would, once its window is active.
    static void focusButton(QWidget& view, const char* name) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &view; }, 3000));
        button(view, name).setFocus(Qt::TabFocusReason);
    }

    QMainWindow m_main;
    platform::QtUi m_ui{&m_main};
    platform::QtScreens m_screens{&m_main};
    BareSession m_bare{m_ui, m_screens};
};

// --- messages in front ------------------------------------------------------------------

struct FrontCase {
    const char* name;
    std::function<void(platform::Ui&)> ask;
};

class MessageInFrontTest : public WindowsTest, public ::testing::WithParamInterface<FrontCase> {};

TEST_P(MessageInFrontTest, StandsInFrontOfThePanelAndGivesTheFocusBack) {
    const FrontCase& c = GetParam();
    bool asked = false;
    session().modules.add("csitemae", [&](core::Session& s, const std::vector<Value>&) {
        asked = true;
        c.ask(s.ui());
    });
    bool focusBack = false;
    showPanel([&](FormView& panel) {
        focusButton(panel, "cmdCrossSell");
        QTimer::singleShot(0, &panel, [&] {
            QDialog* box = boxOver(panel);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->parentWidget(), &panel);
            EXPECT_TRUE(inFront(*box));
            screenshot(std::string("message_") + c.name);
            // Return answers the box on the button that holds its focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(box->isVisible());
        });
        // Return presses the panel's focused button, which asks.
        QTest::keyClick(&button(panel, "cmdCrossSell"), Qt::Key_Return);
        EXPECT_TRUE(asked);
        focusBack = QTest::qWaitFor(
            [&] { return QApplication::focusWidget() == &button(panel, "cmdCrossSell"); }, 3000);
        EXPECT_TRUE(inFront(panel));
        QTest::mouseClick(&button(panel, "cmdExit"), Qt::LeftButton);
    });
    EXPECT_TRUE(focusBack);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageInFrontTest,
    ::testing::Values(
        FrontCase{"Message", [](platform::Ui& ui) { ui.message("Batch has been cancelled."); }},
        FrontCase{"MessBlue", [](platform::Ui& ui) { ui.messblue("Update complete."); }},
        FrontCase{"Unavail", [](platform::Ui& ui) { ui.unavail(); }},
        FrontCase{"YesNo", [](platform::Ui& ui) { EXPECT_TRUE(ui.yesno("Cancel Changes?")); }}),
    [](const ::testing::TestParamInfo<FrontCase>& info) { return std::string(info.param.name); });

// --- Return on the focused button --------------------------------------------------------

struct ReturnCase {
    const char* name;
    bool defaultYes;
    int tabs;  // Tab presses before Return
    bool answer;
};

class ReturnTest : public WindowsTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnTest, PressesTheFocusedButtonNotTheDefaultOne) {
    const ReturnCase& c = GetParam();
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(inFront(*box));
        for (int i = 0; i < c.tabs; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(m_ui.yesno("Delete highlighted Login?", c.defaultYes), c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    YesNo, ReturnTest,
    ::testing::Values(ReturnCase{"OnYes", true, 0, true}, ReturnCase{"TabToNo", true, 1, false},
                      ReturnCase{"OnDefaultNo", false, 0, false},
                      ReturnCase{"TabBackToYes", false, 1, true}),
    [](const ::testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });

// --- the panel's place, Tab order and the second click ----------------------------------

TEST_F(WindowsTest, APanelOpensCentredAndKeepsItsPlace) {
    session().modules.add("csitemae", [](core::Session& s, const std::vector<Value>&) {
        s.ui().message("Batch has been cancelled.");
    });
    session().modules.add("skus", [](core::Session&, const std::vector<Value>&) {});
    std::vector<QPoint> places;
    QPoint centre;
    QPoint screenCentre;
    showPanel([&](FormView& panel) {
        (void)QTest::qWaitForWindowExposed(&panel);
        // The window manager may report the place a moment after the window shows.
        QTest::qWait(200);
        centre = onScreen(panel).center();
        screenCentre = panel.screen()->availableGeometry().center();
        places.push_back(onScreen(panel).topLeft());
        for (int i = 0; i < 2; ++i) {
            QTimer::singleShot(0, &panel, [&] {
                if (QDialog* box = boxOver(panel); box != nullptr) {
                    box->accept();
                }
            });
            QTest::mouseClick(&button(panel, "cmdCrossSell"), Qt::LeftButton);
            QTest::qWait(100);
            places.push_back(onScreen(panel).topLeft());
        }
        // The panel hides while this module runs and comes back where it was.
        QTest::mouseClick(&button(panel, "cmdSkus"), Qt::LeftButton);
        QTest::qWait(100);
        places.push_back(onScreen(panel).topLeft());
        screenshot("panel_kept_its_place");
        QTest::mouseClick(&button(panel, "cmdExit"), Qt::LeftButton);
    });
    // The main window is maximised: the panel stands in the middle of the screen.
    EXPECT_LE(std::abs(centre.x() - screenCentre.x()), 2) << centre.x();
    EXPECT_LE(std::abs(centre.y() - screenCentre.y()), 2) << centre.y();
    ASSERT_EQ(places.size(), 4u);
    EXPECT_EQ(std::count(places.begin(), places.end(), places.front()), 4);
}

TEST_F(WindowsTest, TabGoesThroughThePanelRowByRow) {
    std::vector<std::string> order;
    showPanel([&](FormView& panel) {
        focusButton(panel, "cmdSkus");
        for (int i = 0; i < 6; ++i) {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            order.push_back(QApplication::focusWidget()->objectName().toStdString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QTest::mouseClick(&button(panel, "cmdExit"), Qt::LeftButton);
    });
    // The buttons stand in rows of three in their groups; greyed ones take no focus.
    EXPECT_EQ(order, (std::vector<std::string>{"cmdSkus", "cmdCrossSell", "cmdSizeColor",
                                               "cmdInventoryAdjustments", "cmdOutOfStock",
                                               "cmdWarehouseReceiving"}));
}

TEST_F(WindowsTest, TheSecondClickOfADoubleClickIsNotTakenByTheWindowItOpened) {
    std::vector<std::string> started;
    for (const char* module : {"skus", "csitemae"}) {
        session().modules.add(module, [&started, module](core::Session&, const std::vector<Value>&) {
            started.emplace_back(module);
        });
    }
    QDialog opener(&m_main);
    opener.setObjectName("opener");
    auto* open = new QPushButton("Open", &opener);
    open->setObjectName("cmdOpen");
    bool secondClickTaken = true;
    QObject::connect(open, &QPushButton::clicked, &opener, [&] {
        showPanel([&](FormView& panel) {
            (void)QTest::qWaitForWindowExposed(&panel);
            QAbstractButton& under = button(panel, "cmdCrossSell");
            const ulong first = 1'000'000;
            // The second press comes within the double-click time of the first.
            for (const auto& [type, time] : {std::pair{QEvent::MouseButtonPress, first + 150},
                                             std::pair{QEvent::MouseButtonRelease, first + 200}}) {
                QMouseEvent event(type, QPointF(5, 5), under.mapToGlobal(QPointF(5, 5)),
                                  Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                  Qt::NoModifier);
                event.setTimestamp(time);
                QApplication::sendEvent(&under, &event);
            }
            secondClickTaken = !started.empty();
            // A click of its own afterwards is taken.
            QTest::mouseClick(&under, Qt::LeftButton);
            QTest::mouseClick(&button(panel, "cmdExit"), Qt::LeftButton);
        });
        opener.accept();
    });
    QTimer::singleShot(0, &opener, [&] {
        for (const auto& [type, time] : {std::pair{QEvent::MouseButtonPress, 1'000'000UL},
                                         std::pair{QEvent::MouseButtonRelease, 1'000'050UL}}) {
            QMouseEvent event(type, QPointF(5, 5), open->mapToGlobal(QPointF(5, 5)),
                              Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            event.setTimestamp(time);
            QApplication::sendEvent(open, &event);
        }
    });
    opener.exec();
    EXPECT_FALSE(secondClickTaken);
    EXPECT_EQ(started, std::vector<std::string>{"csitemae"});
}

TEST(MainWindowTest, TheStoreLinesStandAtTheFootAndLongOnesAreCutWithTheirTip) {
    int argc = 1;
    char name[] = "windows_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    TempDir dir;
    platform::SchemaRegistry registry;
    app::registerAllTables(registry);
    platform::Store store(registry, testStoreConfig(Engine::Sqlite, dir.path()));
    app::MainWindow window(store);
    window.resize(220, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto& summary = child<QLabel>(window, "storeSummary");
    const QString full = QString::fromStdString(app::storeSummary(store));
    EXPECT_EQ(summary.toolTip(), full);
    EXPECT_TRUE(summary.alignment().testFlag(Qt::AlignBottom));
    const QStringList shown = summary.text().split('\n');
    ASSERT_EQ(shown.size(), full.split('\n').size());
    // The folder lines are longer than the window is wide: each is cut in its middle.
    for (const QString& line : shown.mid(1)) {
        EXPECT_TRUE(line.contains(QChar(0x2026))) << line.toStdString();
        EXPECT_LE(summary.fontMetrics().horizontalAdvance(line), summary.contentsRect().width());
    }
}

// --- the third copy ----------------------------------------------------------------------

/// One copy of the program on a shared workstation folder.
struct Copy {
    Copy(platform::SchemaRegistry& registry, const fs::path& folder, platform::Ui& ui)
        : context(std::make_unique<platform::Store>(registry, testStoreConfig(Engine::Sqlite, folder)),
                  ui, clock),
          session(context) {
        context.setScreens(&screens);
        app::connectSession(session);
        const platform::StoreConfig& config = session.store().config();
        session.dataSet.originaldir = config.home.string();
        session.dataSet.tempdir = (config.workstation / "temp").string();
    }

    platform::FixedClock clock{platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9)};
    platform::ScriptedScreens screens;
    platform::Context context;
    core::Session session;
};

TEST(ThirdCopyTest, TheRefusalStandsOnTopOfEveryWindow) {
    int argc = 1;
    char name[] = "windows_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    TempDir dir;
    platform::SchemaRegistry registry;
    app::registerAllTables(registry);
    platform::ScriptedUi firstUi;
    platform::ScriptedUi secondUi;
    Copy first(registry, dir.path(), firstUi);
    app::takeSessionRow(first.session);
    Copy second(registry, dir.path(), secondUi);
    app::takeSessionRow(second.session);

    // The third copy has no window of its own on the screen yet.
    platform::QtUi ui;
    Copy third(registry, dir.path(), ui);
    std::string shown;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), nullptr);
        EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(inFront(*box));
        shown = child<QLabel>(*box, "txtMessage").text().toStdString();
        screenshot("third_copy_refused");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_THROW(app::takeSessionRow(third.session), core::SessionEnd);
    EXPECT_EQ(shown, platform::alltrim(app::kTwoSessionsText));
}

}  // namespace
}  // namespace quorvane::testing
