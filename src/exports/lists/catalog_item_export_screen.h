#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exports/lists/catalog_item_export.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::exports {

/// The "Export Catalogs SKUs" screen (`Export_Catalog_Skus`): the list of every catalog
/// (`cattemp`, kept as the model's rows) whose rows a click ticks for the export, the export folder
/// `cfg.skuexploc`, the format, "Create Export File" and the print of the export rows.
class ExportCatalogSkus : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "export_catalog_skus";
    static constexpr std::string_view kCaption = "Export Catalogs SKUs";
    static constexpr std::string_view kFolderCaption = "Export File Location:";
    static constexpr std::string_view kFormatCaption = "Export File Format:";
    static constexpr std::string_view kFormatCaptions[] = {"DBF", "ASCII", "Excel", "Fixed Width"};
    static constexpr std::string_view kFolderPrompt = "Place export file:";
    static constexpr std::string_view kPrintTip = "Print Exported SKU's Report";
    static constexpr std::string_view kNoRowsText = "No records found to report.";
    /// The layout the print button runs over `SkuExpTemp`.
    static constexpr std::string_view kLayout = "illmskus";

    explicit ExportCatalogSkus(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    /// One catalog of the list.
    struct CatalogRow {
        int64_t catnum = 0;
        bool useinexp = false;
        /// Title (30), a blank, number (10, right), two blanks, mailing date MM/DD/YYYY,
        /// five blanks, code (2), seven blanks, "No " or "Yes ".
        std::string descline;
    };
    const std::vector<CatalogRow>& rows() const { return m_rows; }
    /// A click on a row: switches its tick.
    void toggle(size_t row);
    /// The ticked catalogs' numbers.
    std::set<int64_t> ticked() const;

    /// `cfg.skuexploc` as shown.
    const std::string& folder() const { return m_folder; }
    /// "Select Directory": a chosen folder is stored in `cfg.skuexploc` at once.
    void selectDirectory();
    SkuExportFormat format() const { return m_format; }
    void setFormat(SkuExportFormat format) { m_format = format; }

    /// "Create Export File": the refusals in order, then the export run.
    void createExportFile();
    /// The print button: the export rows of the ticked catalogs in the preview, printed
    /// through the printer dialog; "No records found to report." without rows.
    void print();
    void exit() { close(); }
    /// A Help item of the menu bar: the module of its name.
    void help(std::string_view module);

    /// The list line of a catalog row.
    static std::string descline(std::string_view title, int64_t catnum, platform::Date reldate,
                                std::string_view catcode, bool useinexp);

private:
    core::Session& m_session;
    std::vector<CatalogRow> m_rows;
    std::string m_folder;
    SkuExportFormat m_format = SkuExportFormat::Dbf;
};

/// The launcher `sku2prxy` (the Import / Export panel's item-export button).
void sku2prxy(core::Session& session);

}  // namespace quorvane::exports
