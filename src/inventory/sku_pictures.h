#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/ui/ui.h"

namespace quorvane::inventory {

/// The title of the file dialog that picks a SKU's picture.
inline constexpr std::string_view kSkuPictureDialogTitle = "Select SKU Image File:";
/// The question of the picture page's Remove button.
inline constexpr std::string_view kRemovePictureQuestion = "Remove this picture from this SKU?";
/// The question of an Image button for a SKU without a picture, in two lines.
inline constexpr std::string_view kNoImageQuestion =
    "An image has not been selected for this sku.\rSelect one now?";
/// Shown for a picture whose path is longer than a stock record holds; it is not taken.
inline constexpr std::string_view kImagePathTooLongText =
    "The path of this picture is longer than a SKU can hold. The picture was not taken.";

/// The four filters of the picture dialog: "All Images", "BitMaps", "JPEGs", "Gifs".
[[nodiscard]] std::vector<platform::FileFilter> skuPictureFilters();

/// The data set's remembered picture folder (`datacfg.skupicloc`), trailing blanks removed;
/// empty when `datacfg` is not open.
[[nodiscard]] std::string skuPictureFolder(core::Session& session);

/// The "Change " choice of a SKU's picture: the file dialog starts in the remembered folder
/// when that is an existing folder. Returns the picture path afterwards: the chosen file, or
/// `current` when the dialog was cancelled. When the SKU then has a picture whose folder
/// differs from the remembered one (compared case-blind), that folder is remembered as it
/// was chosen; a folder longer than `skupicloc` holds is not remembered (never cut).
[[nodiscard]] std::string chooseSkuPicture(core::Session& session, std::string_view current);

}  // namespace quorvane::inventory
