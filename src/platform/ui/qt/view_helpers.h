#pragma once

#include <string_view>

#include <QPushButton>
#include <QString>
#include <QWidget>

namespace quorvane::platform {

/// A text of the program (UTF-8) as Qt shows it.
inline QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// A picture button whose picture is not shipped: its caption stands on it instead, the
/// picture's name kept as the property "picture".
inline QPushButton* pictureButton(QWidget* parent, const char* name, const char* caption,
                                  const char* picture) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setProperty("picture", QString::fromLatin1(picture));
    button->setAutoDefault(false);
    return button;
}

}  // namespace quorvane::platform
