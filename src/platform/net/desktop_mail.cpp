#include "platform/net/desktop_mail.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace quorvane::platform {

bool DesktopMailHandler::open(const std::string& mailtoUrl) {
    // The address is percent-encoded already; the URL is taken as it stands.
    const QUrl url(QString::fromUtf8(mailtoUrl.data(), static_cast<qsizetype>(mailtoUrl.size())),
                   QUrl::StrictMode);
    if (!url.isValid()) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool RecordingMailHandler::open(const std::string& mailtoUrl) {
    m_opened.push_back(mailtoUrl);
    return m_succeeds;
}

}  // namespace quorvane::platform
