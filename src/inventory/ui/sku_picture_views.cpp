/*
 * Shows one SKU's picture in a frame sized by the model, with three radio buttons that choose
 * between stretching, fitting and clipping. The constructor builds the widgets, connects them and
 * then calls refresh(), which reads the picture file and redraws everything from the model. Clicks
 * go the other way: they run model calls through command() and draw nothing themselves. The
 * PictureDisplay values double as button ids and array indexes, so their order ties the parts
 * together.
 */
#include "inventory/ui/sku_picture_views.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::qtText;
using platform::showText;

namespace {

// Indexed together with kPictureDisplayCaptions and m_choices; the order has to follow the numeric
// values of PictureDisplay.
constexpr const char* kChoiceNames[] = {"optStandard", "optFit", "optClip"};

/// The picture drawn for the frame's size as the display choice says.
QPixmap framed(const QImage& image, PictureDisplay display, QSize frame) {
    switch (display) {
        case PictureDisplay::StandardSize:
            // Fills the frame exactly and lets proportions go: a 200x100 image in a 100x100 frame
            // becomes 100x100.
            return QPixmap::fromImage(
                image.scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        case PictureDisplay::FitToScreen:
            // Keeps proportions, so one side may fall short of the frame: 200x100 in a 100x100
            // frame becomes 100x50.
            return QPixmap::fromImage(
                image.scaled(frame, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        case PictureDisplay::ClipImage:
            // Cuts from the top left corner without scaling. The minimums keep the cut inside the
            // image, since QImage::copy pads whatever lies beyond it: 800x300 in a 400x400 frame
            // gives 400x300.
            return QPixmap::fromImage(image.copy(0, 0, std::min(image.width(), frame.width()),
                                                 std::min(image.height(), frame.height())));
    }
    // Reached only by a value outside the three cases; the null pixmap draws nothing.
    return {};
}

}  // namespace

SkuPictureView::SkuPictureView(SkuPicture& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    // The window has no title of its own.
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);

    m_frame = new QLabel(this);
    m_frame->setObjectName("imgPicture");
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_frame, 0, Qt::AlignCenter);
    m_missing = new QLabel(this);
    m_missing->setObjectName("lblPicturePath");
    m_missing->setWordWrap(true);
    layout->addWidget(m_missing);

    auto* item = new QHBoxLayout;
    auto* caption = new QLabel(qtText(kPictureItemCaption), this);
    caption->setObjectName("lblItem");
    m_sku = platform::displayBox(this, "txtSku");
    m_description = platform::displayBox(this, "txtDefaultdsc");
    item->addWidget(caption);
    item->addWidget(m_sku);
    item->addWidget(m_description, 1);
    layout->addLayout(item);

    auto* choices = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_choices[i] = new QRadioButton(qtText(kPictureDisplayCaptions[i]), this);
        m_choices[i]->setObjectName(kChoiceNames[i]);
        // The id is the index, which the idClicked handler casts straight back to a
        // PictureDisplay.
        group->addButton(m_choices[i], i);
        choices->addWidget(m_choices[i]);
    }
    choices->addStretch();
    layout->addLayout(choices);

    QPushButton* change =
        platform::button(this, QStringLiteral("cmdChange"), qtText(kPictureChangeCaption));
    QPushButton* remove =
        platform::button(this, QStringLiteral("cmdRemove"), qtText(kPictureRemoveCaption));
    QPushButton* exit = platform::iconButton(this, QStringLiteral("cmdExit"),
                                             QStyle::SP_DialogCloseButton, QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {change, remove, exit});

    // idClicked comes from user clicks and not from setChecked(), so the check set in refresh()
    // does not return to the model as a new choice.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        command([this, id] { m_model.chooseDisplay(static_cast<PictureDisplay>(id)); });
    });
    connect(change, &QPushButton::clicked, this, [this] { command([this] { m_model.change(); }); });
    connect(remove, &QPushButton::clicked, this, [this] { command([this] { m_model.remove(); }); });
    connect(exit, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exitWindow(); }); });
    refresh();
}

void SkuPictureView::refresh() {
    const PictureSize size = m_model.frameSize();
    const QSize frame(size.width, size.height);
    m_frame->setFixedSize(frame);
    QImage image;
    // With no picture the image stays null, the same state a failed read leaves, so one test below
    // clears the frame for both.
    if (m_model.picture()) {
        image = QImageReader(QString::fromStdString(platform::alltrim(m_model.image()))).read();
    }
    if (image.isNull()) {
        m_frame->clear();
    } else {
        m_frame->setPixmap(framed(image, m_model.display(), frame));
        // A clipped image smaller than the frame stays in the corner it was cut from; scaled ones
        // are centred.
        m_frame->setAlignment(m_model.display() == PictureDisplay::ClipImage
                                  ? Qt::AlignLeft | Qt::AlignTop
                                  : Qt::AlignCenter);
    }
    m_missing->setText(qtText(m_model.missingPictureText()));
    m_missing->setVisible(!m_model.missingPictureText().empty());
    showText(*m_sku, m_model.sku());
    showText(*m_description, m_model.description());
    // The display value is the index, so it must be 0 to 2. Checking one button unchecks the
    // others in the group.
    m_choices[static_cast<int>(m_model.display())]->setChecked(true);
    // Fits the window again, because the frame size and the visibility of the path label may both
    // have changed.
    adjustSize();
}

}  // namespace quorvane::inventory
