#include "platform/ui/qt/window_conventions.h"

#include <algorithm>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFocusFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::platform {
namespace {

constexpr const char* kConventionsName = "quorvaneWindowConventions";
/// The colours of the focus frame: one for light backgrounds, one for dark ones.
const QColor kFocusOnLight(0, 90, 200);
const QColor kFocusOnDark(255, 196, 0);
/// The drawn title strip and the rim around a window that has no decorations of the
/// window manager.
const QColor kTitleColour(47, 79, 127);
constexpr int kRim = 1;

/// Windows the conventions place and activate: top-level windows and dialogs, not menus,
/// tool tips or splash screens.
bool ordinaryWindow(const QWidget& widget) {
    if (!widget.isWindow()) {
        return false;
    }
    const Qt::WindowType type = widget.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

bool undecorated(const QWidget& window) {
    const Qt::WindowFlags flags = window.windowFlags();
    return flags.testFlag(Qt::FramelessWindowHint) ||
           (flags.testFlag(Qt::CustomizeWindowHint) && !flags.testFlag(Qt::WindowTitleHint));
}

QMargins marginsOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

/// The window manager's decorations a window will get: none for an undecorated window, its
/// own once it has been on the screen, else those of a decorated window already shown (the
/// window manager draws the same frame around each), else none known.
QMargins expectedFrameMargins(const QWidget& window) {
    if (undecorated(window)) {
        return {};
    }
    if (const QMargins own = marginsOf(window); !own.isNull()) {
        return own;
    }
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible() && ordinaryWindow(*other) &&
            !undecorated(*other)) {
            if (const QMargins margins = marginsOf(*other); !margins.isNull()) {
                return margins;
            }
        }
    }
    return {};
}

/// The frame around the widget that has the focus: a solid ring of two pixels (the style's
/// focus-frame margins) in a colour that stands out from the background behind it.
class FocusRing : public QFocusFrame {
public:
    FocusRing() { setObjectName("focusRing"); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QWidget* behind = parentWidget();
        const QColor background =
            behind != nullptr ? behind->palette().color(behind->backgroundRole()) : QColor();
        painter.fillRect(rect(), darkBackground(background) ? kFocusOnDark : kFocusOnLight);
    }
};

class TitleStrip : public QWidget {
public:
    TitleStrip(QWidget& window, bool movable, bool minimisable)
        : QWidget(&window), m_window(window), m_movable(movable) {
        setObjectName("titleStrip");
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
        m_height = fontMetrics().height() + 8;
        if (minimisable) {
            m_minimise = new QToolButton(this);
            m_minimise->setObjectName("cmdMinimise");
            m_minimise->setText("_");
            m_minimise->setAutoRaise(true);
            m_minimise->setFocusPolicy(Qt::NoFocus);
            connect(m_minimise, &QToolButton::clicked, &window, &QWidget::showMinimized);
        }
        const QMargins margins = window.contentsMargins();
        window.setContentsMargins(margins.left() + kRim, margins.top() + m_height,
                                  margins.right() + kRim, margins.bottom() + kRim);
        window.installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window) {
            if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
                follow();
            } else if (event->type() == QEvent::WindowTitleChange) {
                update();
            }
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect strip(0, 0, width(), m_height);
        painter.fillRect(strip, kTitleColour);
        painter.setPen(kTitleColour);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(Qt::white);
        const int reserved = m_minimise != nullptr ? m_height : 0;
        const QRect text = strip.adjusted(8 + reserved, 0, -8 - reserved, 0);
        painter.drawText(text, Qt::AlignCenter,
                         fontMetrics().elidedText(m_window.windowTitle(), Qt::ElideRight,
                                                  text.width()));
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_movable && m_window.windowHandle() != nullptr) {
            // The window manager moves the window, as it does by its own title bar.
            (void)m_window.windowHandle()->startSystemMove();
        }
    }

private:
    void follow() {
        setGeometry(m_window.rect());
        const QRegion inner(rect().adjusted(kRim, m_height, -kRim, -kRim));
        setMask(QRegion(rect()) - inner);
        if (m_minimise != nullptr) {
            m_minimise->setGeometry(width() - m_height - kRim, 0, m_height, m_height);
        }
        raise();
    }

    QWidget& m_window;
    bool m_movable;
    int m_height = 0;
    QToolButton* m_minimise = nullptr;
};

/// Asks for the activation of a window. A platform without a window system to grant it
/// (offscreen, minimal) leaves windows opened over others inactive: it is granted here then.
void activate(QWidget& window) {
    window.activateWindow();
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal") {
        QTimer::singleShot(0, &window, [&window] {
            if (window.isVisible()) {
                QApplication::setActiveWindow(&window);
            }
        });
    }
}

class WindowConventions : public QObject {
public:
    explicit WindowConventions(QObject* parent) : QObject(parent) {
        setObjectName(kConventionsName);
    }

    void focusMoved(QWidget* now) {
        if (now == nullptr || now->isWindow() || now->parentWidget() == nullptr ||
            !ordinaryWindow(*now->window())) {
            if (m_ring) {
                m_ring->setWidget(nullptr);
            }
            return;
        }
        if (!m_ring) {
            // The ring lives among the focused widget's siblings and goes with them.
            m_ring = new FocusRing;
        }
        m_ring->setWidget(now);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::KeyPress:
                return pressFocusedButton(*widget, static_cast<QKeyEvent&>(*event));
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseButtonRelease:
                return swallowSecondClick(*widget, static_cast<QMouseEvent&>(*event));
            case QEvent::Show:
                if (!event->spontaneous() && ordinaryWindow(*widget)) {
                    shown(*widget);
                }
                break;
            case QEvent::Hide:
                if (!event->spontaneous() && ordinaryWindow(*widget)) {
                    hidden(*widget);
                }
                break;
            default:
                break;
        }
        return false;
    }

private:
    static bool pressFocusedButton(QWidget& widget, const QKeyEvent& key) {
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) {
            return false;
        }
        if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        auto* button = qobject_cast<QAbstractButton*>(&widget);
        // Check boxes and option buttons keep Space; Return there goes to the form.
        if (button == nullptr || qobject_cast<QCheckBox*>(button) != nullptr ||
            qobject_cast<QRadioButton*>(button) != nullptr || !button->hasFocus() ||
            !button->isEnabled()) {
            return false;
        }
        // A held key presses the button once.
        if (!key.isAutoRepeat()) {
            button->click();
        }
        return true;
    }

    bool swallowSecondClick(QWidget& widget, const QMouseEvent& mouse) {
        QWidget* window = widget.window();
        const quint64 time = mouse.timestamp();
        if (mouse.type() == QEvent::MouseButtonRelease) {
            if (m_swallowing && window == m_swallowed) {
                m_swallowing = false;
                return true;
            }
            return false;
        }
        if (m_swallowing && window == m_swallowed) {
            return true;
        }
        // A press that a child passed on to its parent arrives again: only the first counts.
        if (window == m_lastPressWindow && time == m_lastPressTime) {
            return false;
        }
        const bool openedMeanwhile =
            std::find(m_shownSincePress.begin(), m_shownSincePress.end(), window) !=
            m_shownSincePress.end();
        const auto interval =
            static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        if (m_lastPressWindow != nullptr && window != m_lastPressWindow && openedMeanwhile &&
            time >= m_lastPressTime && time - m_lastPressTime < interval) {
            // The second click of a double-click whose first opened this window.
            m_swallowing = true;
            m_swallowed = window;
            return true;
        }
        m_lastPressWindow = window;
        m_lastPressTime = time;
        m_shownSincePress.clear();
        return false;
    }

    void shown(QWidget& window) {
        m_shownSincePress.emplace_back(&window);
        // A window shown once keeps the place it had (or was moved to) when shown again.
        if (!window.testAttribute(Qt::WA_Moved)) {
            centreWindow(window);
        }
        if (!window.testAttribute(Qt::WA_ShowWithoutActivating)) {
            window.raise();
            activate(window);
        }
    }

    static void hidden(QWidget& window) {
        QWidget* owner = window.parentWidget() != nullptr ? window.parentWidget()->window()
                                                          : nullptr;
        if (owner == nullptr || !owner->isVisible()) {
            return;
        }
        if (window.isActiveWindow() || QApplication::activeWindow() == nullptr) {
            // The owner takes the focus back, on the widget that had it.
            activate(*owner);
        }
    }

    QPointer<FocusRing> m_ring;
    QPointer<QWidget> m_lastPressWindow;
    quint64 m_lastPressTime = 0;
    std::vector<QPointer<QWidget>> m_shownSincePress;
    bool m_swallowing = false;
    QPointer<QWidget> m_swallowed;
};

}  // namespace

void installWindowConventions() {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (application == nullptr ||
        application->findChild<QObject*>(kConventionsName, Qt::FindDirectChildrenOnly) !=
            nullptr) {
        return;
    }
    auto* conventions = new WindowConventions(application);
    application->installEventFilter(conventions);
    QObject::connect(application, &QApplication::focusChanged, conventions,
                     [conventions](QWidget*, QWidget* now) { conventions->focusMoved(now); });
}

QWidget* activeOwner() {
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr) {
        return modal;
    }
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active->isVisible() &&
        !active->testAttribute(Qt::WA_ShowWithoutActivating)) {
        return active;
    }
    return nullptr;
}

void centreWindow(QWidget& window) {
    QWidget* owner = window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
    QScreen* screen = owner != nullptr ? owner->screen() : window.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect free = screen->availableGeometry();
    // A maximised owner may not have its full size yet (the window manager grants it later):
    // the screen's free area is where it will stand.
    QRect anchor = free;
    if (owner != nullptr && owner->isVisible() &&
        !(owner->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        anchor = owner->frameGeometry();
    }
    const QMargins margins = expectedFrameMargins(window);
    const QSize size = window.size().grownBy(margins);
    int x = anchor.x() + (anchor.width() - size.width()) / 2;
    int y = anchor.y() + (anchor.height() - size.height()) / 2;
    x = std::max(free.left(), std::min(x, free.left() + free.width() - size.width()));
    y = std::max(free.top(), std::min(y, free.top() + free.height() - size.height()));
    window.move(x, y);
}

void useTitleStripWithoutCloseBox(QWidget& window, bool movable, bool minimisable) {
    // Some window managers draw a close box on every title bar they draw, whatever the
    // window asks: the window manager draws none here, and the strip stands for it.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (minimisable) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    window.setWindowFlags(flags);
    new TitleStrip(window, movable, minimisable);
}

void paintNow(QWidget& window) {
    QElapsedTimer clock;
    clock.start();
    // Long enough for a window manager to map a new window, short enough not to be seen.
    constexpr qint64 kMostMilliseconds = 300;
    while (window.isVisible() && window.windowHandle() != nullptr &&
           !window.windowHandle()->isExposed() && clock.elapsed() < kMostMilliseconds) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QCoreApplication::processEvents();
    if (window.isVisible()) {
        window.repaint();
    }
}

void sortTabOrderByPosition(QWidget& window) {
    if (QLayout* layout = window.layout(); layout != nullptr) {
        layout->activate();
    }
    struct Placed {
        QWidget* widget;
        QRect rect;
    };
    std::vector<Placed> placed;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->window() == &window && widget->isVisibleTo(&window) &&
            (widget->focusPolicy() & Qt::TabFocus) && widget->focusProxy() == nullptr) {
            placed.push_back({widget, QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size())});
        }
    }
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.rect.top() < b.rect.top(); });
    // Widgets whose tops lie within half the height of a row's first widget stand in that row.
    for (size_t start = 0; start < placed.size();) {
        size_t end = start + 1;
        const int limit = placed[start].rect.top() + placed[start].rect.height() / 2;
        while (end < placed.size() && placed[end].rect.top() <= limit) {
            ++end;
        }
        std::sort(placed.begin() + static_cast<std::ptrdiff_t>(start),
                  placed.begin() + static_cast<std::ptrdiff_t>(end),
                  [](const Placed& a, const Placed& b) { return a.rect.left() < b.rect.left(); });
        start = end;
    }
    for (size_t i = 1; i < placed.size(); ++i) {
        QWidget::setTabOrder(placed[i - 1].widget, placed[i].widget);
    }
}

}  // namespace quorvane::platform
