/*
 * Decodes one SKU's picture, works out the frame that shows it, and lets the user change or clear
 * its path. The window holds the caller's SkuPictureValues by reference, so a new path is in the
 * caller's values at once. The decoded size is kept in m_picture, so a change of the path must be
 * followed by reload(), or the frame and its text would still describe the old picture.
 */
#include "inventory/sku_picture.h"

#include <algorithm>
#include <cstdint>

#include <QImageReader>
#include <QString>

#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

using platform::Value;

std::optional<PictureSize> readablePicture(const std::string& image) {
    const std::string path = platform::alltrim(image);
    if (path.empty()) {
        return std::nullopt;
    }
    QImageReader reader(QString::fromStdString(path));
    // The size alone can be read from a file whose data is cut short; only a picture that
    // decodes counts.
    const QImage decoded = reader.read();
    if (decoded.isNull()) {
        return std::nullopt;
    }
    return PictureSize{decoded.width(), decoded.height()};
}

SkuPicture::SkuPicture(core::Session& session, SkuPictureValues& values)
    : m_session(session), m_values(values) {
    reload();
}

std::string SkuPicture::missingPictureText() const {
    return m_picture ? std::string() : platform::alltrim(m_values.image);
}

void SkuPicture::reload() {
    m_picture = readablePicture(m_values.image);
}

PictureSize SkuPicture::frameSize() const {
    const PictureSize full{kPictureFrameWidth, kPictureFrameHeight};
    // A side of zero has to leave here, because the scaling below divides by w or h.
    if (m_chosen || !m_picture || m_picture->width <= 0 || m_picture->height <= 0) {
        return full;
    }
    // The wider side of the picture (against the frame's own proportions) fills the frame.
    const int64_t w = m_picture->width;
    const int64_t h = m_picture->height;
    // Comparing cross products avoids fractions, and 64 bits keep the products from overflowing an
    // int. A 1000 × 500 picture gives 432000 >= 320000 and so 640 × 320; a 500 × 1000 one gives
    // 216000 < 640000 and so 216 × 432. The lower bound of 1 matters for very thin pictures: 2000
    // × 1 would otherwise get a height of 0.
    if (w * full.height >= h * full.width) {
        return {full.width, static_cast<int>(std::max<int64_t>(1, h * full.width / w))};
    }
    return {static_cast<int>(std::max<int64_t>(1, w * full.height / h)), full.height};
}

void SkuPicture::chooseDisplay(PictureDisplay display) {
    m_display = display;
    m_chosen = true;
}

void SkuPicture::change() {
    guarded([&] {
        m_values.image = chooseSkuPicture(m_session, m_values.image);
        reload();
    });
}

void SkuPicture::remove() {
    guarded([&] {
        if (m_session.ui().yesno(std::string(kRemovePictureQuestion))) {
            m_values.image.clear();
            reload();
        }
        close();
    });
}

void SkuPicture::exitWindow() {
    close();
}

void sku_picture(core::Session& session, SkuPictureValues& values) {
    SkuPicture window(session, values);
    session.screens().show(window);
}

void registerSkuPictureModules(core::Modules& modules) {
    modules.add("sku_picture", [](core::Session& session, const std::vector<Value>& arguments) {
        SkuPictureValues& values = session.part<SkuPictureValues>();
        std::string* fields[] = {&values.image, &values.sku, &values.defaultdsc};
        // Arguments fill the fields by position. A missing or non-text one leaves the value the
        // session already holds, and those past the third are ignored.
        for (size_t i = 0; i < arguments.size() && i < 3; ++i) {
            if (arguments[i].isText()) {
                *fields[i] = arguments[i].text();
            }
        }
        sku_picture(session, values);
        // Callers that reach the window by name read the path back from the memory variable.
        session.setMemvar(kPictureResultMemvar, Value(values.image));
    });
}

}  // namespace quorvane::inventory
