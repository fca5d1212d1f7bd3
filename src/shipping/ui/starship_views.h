#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "shipping/starship_screen.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace quorvane::shipping {

/// The date-range part the StarShip and manifest views share.
class ShippingInterfaceView : public platform::FormView {
public:
    ShippingInterfaceView(ShippingInterfaceScreen& model, QWidget* parent);
    void refresh() override;

protected:
    /// Builds the file boxes, the date controls and the file buttons into `layout`.
    void buildCommon(QVBoxLayout& layout, std::string_view exportCaption,
                     std::string_view importCaption);

    ShippingInterfaceScreen& m_base;
    QLineEdit* m_exportName = nullptr;
    QLineEdit* m_importName = nullptr;
    QCheckBox* m_exportAll = nullptr;
    QComboBox* m_range = nullptr;
    QDateEdit* m_start = nullptr;
    QDateEdit* m_end = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_endButton = nullptr;
    QPushButton* m_saveAs = nullptr;
    bool m_filling = false;
};

/// "StarShip  Import/Export".
class StarShipView : public ShippingInterfaceView {
public:
    StarShipView(StarShipScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    StarShipScreen& m_model;
    QCheckBox* m_windowBook = nullptr;
    QCheckBox* m_multiple = nullptr;
};

/// " Ship Manifest Import/Export".
class ShipManifestView : public ShippingInterfaceView {
public:
    ShipManifestView(ShipManifestScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ShipManifestScreen& m_model;
    QRadioButton* m_formats[4] = {};
    QCheckBox* m_uspsOnly = nullptr;
    QPushButton* m_mapExport = nullptr;
    QPushButton* m_mapImport = nullptr;
};

/// "Map Fields": the layout row's carrier and its export or import column list; Save, Cancel
/// (and Esc) without writing.
class ManifestFieldsEditView : public platform::FormView {
public:
    ManifestFieldsEditView(ManifestFieldsEdit& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    ManifestFieldsEdit& m_model;
    QLineEdit* m_carrier = nullptr;
    QPlainTextEdit* m_fields = nullptr;
    bool m_filling = false;
};

/// "Settings - Starship".
class StarShipSettingsView : public platform::FormView {
public:
    StarShipSettingsView(StarShipSettings& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    StarShipSettings& m_model;
    QLineEdit* m_code = nullptr;
    QCheckBox* m_updtShvia = nullptr;
};

}  // namespace quorvane::shipping
