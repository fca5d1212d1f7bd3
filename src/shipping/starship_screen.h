#pragma once

#include <string>
#include <string_view>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"
#include "shipping/shipping_manifest.h"

namespace quorvane::shipping {

/// The width of `cfg.fromcps`, which a chosen import file must fit to become the default.
inline constexpr size_t kFromcpsWidth = 80;
/// How long the notice of a missing import folder stays.
inline constexpr int kInvalidFolderNoticeMs = 2000;

/// The date controls and file names the StarShip and manifest screens share.
class ShippingInterfaceScreen : public platform::ScreenModel {
public:
    explicit ShippingInterfaceScreen(core::Session& session);

    const std::string& exportFileName() const { return m_expfilename; }
    const std::string& importFileName() const { return m_impfilename; }
    bool exportAll() const { return m_exportAll; }
    /// The start date, end date, their buttons and the range list follow "Export all".
    bool datesEnabled() const { return !m_exportAll; }
    const std::string& dateRange() const { return m_daterange; }
    platform::Date startDate() const { return m_startdate; }
    platform::Date endDate() const { return m_enddate; }

    void setExportAll(bool on) { m_exportAll = on; }
    /// A caption of the shared date-range list; sets start and end date.
    void setDateRange(std::string_view caption);
    /// A typed date: the list becomes "Custom".
    void setStartDate(platform::Date date);
    void setEndDate(platform::Date date);
    /// "Start Date" and "End Date": the date picker on that date.
    void pickStartDate();
    void pickEndDate();

    /// "Save Export As:": the save-file dialog; a cancelled dialog keeps the name.
    void saveExportAs();
    /// "Import File:": the open-file dialog from the import file's folder.
    void chooseImportFile();
    /// "Settings": the screen "Settings - Starship".
    void openSettings();
    /// The exit button: every record lock held is released and the screen closes.
    void exit();

    enum class Focus { None, SaveExportAs };
    Focus focus() const { return m_focus; }

protected:
    /// The export's file-name check and question; true when the export is to run.
    [[nodiscard]] bool exportConfirmed(std::string_view question);
    [[nodiscard]] StarShipChoices choices() const;
    virtual void exportNameChosen(const std::string& name) { (void)name; }
    virtual void importNameChosen(const std::string& name) { (void)name; }
    virtual void closing() {}

    core::Session& m_session;
    std::string m_expfilename;
    std::string m_impfilename;
    bool m_exportAll = true;
    std::string m_daterange = "Month To Date";
    platform::Date m_startdate;
    platform::Date m_enddate;
    Focus m_focus = Focus::None;
};

/// `ship_starship_interface`, "StarShip  Import/Export".
class StarShipScreen : public ShippingInterfaceScreen {
public:
    explicit StarShipScreen(core::Session& session);
    static constexpr std::string_view kFormName = "ship_starship_interface";
    std::string_view formName() const override { return kFormName; }

    bool windowBook() const { return m_windowBook; }
    bool windowBookEnabled() const { return !m_multiple; }
    bool multipleDataSets() const { return m_multiple; }
    void setWindowBook(bool on);
    /// "Update Multiple Datasets": ticked, "WindowBook Format" is unticked and disabled.
    void setMultipleDataSets(bool on);

    /// "Export to Starship". Returns the rows written.
    int64_t exportToStarship();
    /// "Import from Starship ".
    bool importFromStarship();

private:
    bool m_windowBook = false;
    bool m_multiple = false;
};

/// `shipping_manifest_interface`, " Ship Manifest Import/Export".
class ShipManifestScreen : public ShippingInterfaceScreen {
public:
    explicit ShipManifestScreen(core::Session& session);
    static constexpr std::string_view kFormName = "shipping_manifest_interface";
    std::string_view formName() const override { return kFormName; }

    /// The chosen format's option; none while `fileformat` is blank or another text.
    std::optional<ManifestFormat> format() const { return m_format; }
    /// Choosing an option stores it at once.
    void setFormat(ManifestFormat format);
    bool uspsOnly() const { return m_uspsOnly; }
    void setUspsOnly(bool on) { m_uspsOnly = on; }
    /// The two "Map Fields" buttons: the support login in debug mode only.
    bool mapFieldsVisible() const;

    /// "Create File for Shipping System". Returns the rows written.
    int64_t createFile();
    /// "Import Shipping information".
    bool importShipping();
    /// "Map Fields" by the export (true) or the import side: the field listing written and
    /// opened, then the edit window on the format's layout row when the layout table has
    /// rows.
    void mapFieldsFor(bool exportSide);
    /// How the desktop opens a text file (the view's own way); kept for the session.
    void setTextFileOpener(std::function<void(const std::filesystem::path&)> open);

private:
    void exportNameChosen(const std::string& name) override;
    void importNameChosen(const std::string& name) override;
    void closing() override;

    std::optional<ManifestFormat> m_format;
    bool m_uspsOnly = false;
};

/// The support login's Map Fields edit window: `carrier` and the export's `expfields` (or
/// the import's `impfields`) of one row of `Ship_files_field_layouts`. Save writes both;
/// Cancel leaves the row as it was.
class ManifestFieldsEdit : public platform::ScreenModel {
public:
    ManifestFieldsEdit(core::Session& session, bool exportSide, int64_t recno);
    static constexpr std::string_view kFormName = "ship_files_field_layouts_edit";
    std::string_view formName() const override { return kFormName; }

    bool exportSide() const { return m_exportSide; }
    /// "Export Fields" or "Import Fields".
    std::string_view fieldsCaption() const;
    const std::string& carrier() const { return m_carrier; }
    /// Cut to the field's 30 characters.
    void setCarrier(std::string_view carrier);
    /// The column names, separated by commas.
    const std::string& fields() const { return m_fields; }
    void setFields(std::string_view fields) { m_fields = std::string(fields); }

    void save();
    void cancel() { close(); }

private:
    const char* fieldName() const { return m_exportSide ? "expfields" : "impfields"; }

    core::Session& m_session;
    bool m_exportSide;
    int64_t m_recno;
    std::string m_carrier;
    std::string m_fields;
};

/// "Settings - Starship": the client code and the ship-method setting of `settings_starship`.
class StarShipSettings : public platform::ScreenModel {
public:
    explicit StarShipSettings(core::Session& session);
    static constexpr std::string_view kFormName = "settings_starship";
    std::string_view formName() const override { return kFormName; }

    const std::string& clientCode() const { return m_clientcode; }
    /// Three characters in capitals.
    void setClientCode(std::string_view code);
    bool updateShipVia() const { return m_updtShvia; }
    void setUpdateShipVia(bool on) { m_updtShvia = on; }
    /// False when the table lacks `updt_shvia`; the box is then disabled with its tip.
    bool updateShipViaEnabled() const { return m_hasUpdtShvia; }
    std::string_view updateShipViaTip() const;

    void save();
    void cancel() { close(); }

private:
    core::Session& m_session;
    std::string m_clientcode;
    bool m_updtShvia = false;
    bool m_hasUpdtShvia = false;
};

/// Registers `Ship_Starship_interface` and `shipping_manifest_interface`.
void registerStarShipModules(core::Modules& modules);

}  // namespace quorvane::shipping
