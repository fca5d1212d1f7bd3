#include "app/main_window.h"

#include <sstream>

#include <algorithm>

#include <QLabel>
#include <QResizeEvent>
#include <QStringList>
#include <QUrl>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::app {


namespace {

constexpr std::string_view kShownKeywords[] = {"host", "hostaddr", "port", "dbname"};

bool shownKeyword(std::string_view item) {
    const auto equals = item.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    for (const auto keyword : kShownKeywords) {
        if (item.substr(0, equals) == keyword) {
            return true;
        }
    }
    return false;
}

std::string decoded(std::string_view text) {
    const QByteArray encoded(text.data(), static_cast<qsizetype>(text.size()));
    return platform::stdText(QUrl::fromPercentEncoding(encoded));
}

/// The store's lines at the foot of the main window, below the forms that stand over its
/// middle. They take the window's text colour, which reads on the data set's colour, and a
/// line too long for the window is cut short with "..." (the whole text is its tool tip).
class SummaryLabel : public QLabel {
public:
    SummaryLabel(const QString& text, QWidget* parent) : QLabel(parent), m_full(text) {
        setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setToolTip(text);
        setText(text);
        // Its width follows the window, never the other way round.
        setMinimumWidth(1);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        const int width = contentsRect().width() - 2 * margin();
        QStringList lines = m_full.split('\n');
        for (QString& line : lines) {
            line = fontMetrics().elidedText(line, Qt::ElideMiddle, std::max(width, 1));
        }
        const QString shown = lines.join('\n');
        if (shown != text()) {
            setText(shown);
        }
    }

private:
    QString m_full;
};

}  // namespace

std::string serverDisplayText(std::string_view connection) {
    std::string text;
    const auto scheme = connection.find("://");
    if (scheme == std::string_view::npos) {
        std::istringstream in{std::string(connection)};
        std::string item;
        while (in >> item) {
            if (shownKeyword(item)) {
                text += (text.empty() ? "" : " ") + item;
            }
        }
        return text;
    }
    // The user information and most options may carry a user name or a password: only the
    // server's address and the database are shown.
    std::string_view rest = connection.substr(scheme + 3);
    const auto question = rest.find('?');
    std::string_view query = question == std::string_view::npos ? "" : rest.substr(question + 1);
    rest = rest.substr(0, question);
    // As libpq reads it: user information ends at the first '@' before any '/'.
    if (const auto end = rest.find_first_of("@/");
        end != std::string_view::npos && rest[end] == '@') {
        rest = rest.substr(end + 1);
    }
    text = decoded(rest);
    std::string shown;
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        if (shownKeyword(item)) {
            shown += (shown.empty() ? "?" : "&") + decoded(item);
        }
        query = amp == std::string_view::npos ? "" : query.substr(amp + 1);
    }
    return text + shown;
}

std::string storeSummary(platform::Store& store) {
    std::string text;
    if (store.engine() == platform::Engine::Postgres) {
        text = "Engine: PostgreSQL, server " + serverDisplayText(store.config().postgresUri);
    } else {
        text = "Engine: SQLite";
    }
    text += "\nInstallation folder: " + store.installation().folder();
    text += "\nWorkstation folder: " + store.workstation().folder();
    return text;
}

MainWindow::MainWindow(platform::Store& store, QWidget* parent) : QMainWindow(parent) {
    setObjectName("mainWindow");
    setWindowTitle("Quorvane");
    auto* summary = new SummaryLabel(platform::qtText(storeSummary(store)), this);
    summary->setObjectName("storeSummary");
    summary->setMargin(12);
    setCentralWidget(summary);
    resize(640, 200);
}

}  // namespace quorvane::app
