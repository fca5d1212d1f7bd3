/*
 * Lets the user pick a SKU's picture file and keeps that picture's folder in datacfg for the next
 * pick. chooseSkuPicture gets the folder from skuPictureFolder, offers it to the file dialog, and
 * writes a folder back only when the resulting picture lies elsewhere. The path itself is just
 * returned, so storing it is up to the caller.
 */
#include "inventory/sku_pictures.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::inventory {

namespace {

constexpr const char* kFolderField = "skupicloc";

std::string folderOf(std::string_view path) {
    return std::filesystem::path(std::string(path)).parent_path().string();
}

}  // namespace

std::vector<platform::FileFilter> skuPictureFilters() {
    return {
        {"All Images", "*.bmp *.jpg *.jpeg *.gif"},
        {"BitMaps", "*.bmp"},
        {"JPEGs", "*.jpg *.jpeg"},
        {"Gifs", "*.gif"},
    };
}

std::string skuPictureFolder(core::Session& session) {
    platform::Table* datacfg = session.area("datacfg");
    // The field is looked up in the schema before it is read, so a datacfg without skupicloc
    // counts as having no remembered folder.
    if (datacfg == nullptr || datacfg->eof() || datacfg->schema().field(kFolderField) == nullptr) {
        return {};
    }
    const platform::Value& value = datacfg->get(kFolderField);
    return value.isText() ? platform::rtrim(value.text()) : std::string();
}

std::string chooseSkuPicture(core::Session& session, std::string_view current) {
    const std::string remembered = skuPictureFolder(session);
    std::error_code error;
    // The error_code overload answers false for a path that cannot be examined instead of
    // throwing; the dialog then gets an empty start folder.
    const std::string start =
        !remembered.empty() && std::filesystem::is_directory(remembered, error) ? remembered
                                                                                : std::string();
    const std::optional<std::string> chosen =
        session.ui().openFile(std::string(kSkuPictureDialogTitle), start, skuPictureFilters());
    // After a cancel the current picture goes through the steps below as well, so its folder can
    // become the remembered one.
    std::string picture = chosen ? *chosen : platform::rtrim(std::string(current));
    if (picture.empty()) {
        return picture;
    }
    // Linux folder names differ by case, so the folder is kept as chosen; the comparison
    // alone is case-blind, as the remembered folder has always been compared.
    const std::string folder = folderOf(picture);
    if (platform::upper(folder) == platform::upper(platform::alltrim(remembered))) {
        return picture;
    }
    platform::Table* datacfg = session.area("datacfg");
    const platform::FieldDef* field =
        datacfg != nullptr ? datacfg->schema().field(kFolderField) : nullptr;
    if (field != nullptr && !datacfg->eof() && folder.size() <= static_cast<size_t>(field->width)) {
        datacfg->replace(kFolderField, platform::Value(folder));
    }
    return picture;
}

}  // namespace quorvane::inventory
