#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "inventory/sku_master.h"
#include "inventory/sku_pictures.h"
#include "platform/ui/screens.h"

namespace quorvane::inventory {

inline constexpr std::string_view kPictureItemCaption = "Item:";
inline constexpr std::string_view kPictureChangeCaption = "Change ";
inline constexpr std::string_view kPictureRemoveCaption = "Remove";

/// The captions of the display choice, in the order of PictureDisplay (sku_master.h, shared
/// with the picture page of the master screen): stretched to fill the frame, scaled inside
/// it keeping its proportions, or at its own size cut at the frame's edges.
inline constexpr std::string_view kPictureDisplayCaptions[] = {"Standard Size", "Fit to Screen",
                                                               "Clip Image"};

/// The size of the frame after a display choice, in pixels.
inline constexpr int kPictureFrameWidth = 640;
inline constexpr int kPictureFrameHeight = 432;

struct PictureSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

/// The picture path `image` of a file that can be read as a picture: its size; nullopt
/// for an empty path, a missing file or one that is not a readable picture.
[[nodiscard]] std::optional<PictureSize> readablePicture(const std::string& image);

/// The working values the picture window works on, set by its caller: the picture path
/// `image`, the SKU `sku` and its description `defaultdsc`. Only `image` is changed. The
/// module `sku_picture` works on the session's own (Session::part<SkuPictureValues>()).
struct SkuPictureValues {
    std::string image;
    std::string sku;
    std::string defaultdsc;
};

/// The picture window `sku_picture`: the picture of one SKU in a frame, its code and
/// description, "Change " (the picture choice of the master screen), "Remove" and the
/// display choice. It writes no table itself apart from the remembered picture folder; the
/// caller stores the path. A path naming a file that cannot be read shows an empty frame
/// with the path under it.
class SkuPicture : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "sku_picture";
    std::string_view formName() const override { return kFormName; }

    SkuPicture(core::Session& session, SkuPictureValues& values);

    const std::string& image() const { return m_values.image; }
    const std::string& sku() const { return m_values.sku; }
    const std::string& description() const { return m_values.defaultdsc; }

    /// The picture's size when the path names a readable picture; nullopt otherwise (the
    /// frame stays empty and shows the path).
    const std::optional<PictureSize>& picture() const { return m_picture; }
    /// What the frame shows in place of a picture: the path when it names no readable
    /// picture, empty when there is a picture or no path.
    std::string missingPictureText() const;

    PictureDisplay display() const { return m_display; }
    /// The frame's size: 640 × 432 after any display choice; before one, the picture
    /// scaled to fit 640 × 432 keeping its proportions (640 × 432 without a picture).
    PictureSize frameSize() const;
    /// A display choice: the frame is set to 640 × 432 whatever was chosen before.
    void chooseDisplay(PictureDisplay display);

    /// "Change ": the picture choice of the master screen (chooseSkuPicture: the dialog in
    /// the remembered folder, cancel keeps the old path, the folder follows the picture);
    /// the frame shows the new picture.
    void change();
    /// "Remove": asks kRemovePictureQuestion; yes clears the path. The window closes after
    /// the question whatever the answer.
    void remove();
    /// The exit button.
    void exitWindow();

    /// Reads the picture again after its path changed.
    void reload();

private:
    core::Session& m_session;
    SkuPictureValues& m_values;
    std::optional<PictureSize> m_picture;
    PictureDisplay m_display = PictureDisplay::StandardSize;
    bool m_chosen = false;
};

/// Shows the picture window modally on `values` and returns when it closes; the changed or
/// cleared path stays in `values.image`.
void sku_picture(core::Session& session, SkuPictureValues& values);

/// The memory variable in which the module "sku_picture" leaves the picture path.
inline constexpr std::string_view kPictureResultMemvar = "image";

/// Registers the module "sku_picture": up to three arguments (picture path, SKU,
/// description) are put into the session's SkuPictureValues first; the window then works
/// on them, and the path afterwards stays there and in the memory variable `image`
/// (kPictureResultMemvar), for callers that reach the window by name.
void registerSkuPictureModules(core::Modules& modules);

}  // namespace quorvane::inventory
