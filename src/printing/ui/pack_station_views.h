#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "printing/pack_station.h"
#include "printing/packer_report.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace quorvane::printing {

/// The order-number entry: the number field (selected on entry, Enter is "Continue") and
/// the buttons "Continue", "Exit" and "Settings".
class PickstatView : public platform::FormView {
public:
    explicit PickstatView(Pickstat& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void proceed();

    Pickstat& m_entry;
    QLineEdit* m_number = nullptr;
};

/// The selected order: its read-only fields, the out-of-stock and print buttons, the gift
/// message choice and "Exit".
class OosorderView : public platform::FormView {
public:
    explicit OosorderView(Oosorder& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    Oosorder& m_order;
    QRadioButton* m_places[3] = {nullptr, nullptr, nullptr};
};

/// The pack station's settings: one check box, save and cancel pictures.
class SettingsPackStationView : public platform::FormView {
public:
    explicit SettingsPackStationView(SettingsPackStation& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    SettingsPackStation& m_settings;
    QCheckBox* m_markShipped = nullptr;
};

/// The packer productivity screen: the range, the packer list (a double click or Enter
/// switches a row), "All Yes", "All No", the selected-only box and the report pictures.
class PackerProdView : public platform::FormView {
public:
    explicit PackerProdView(PackerProd& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PackerProd& m_report;
    QLineEdit* m_begin = nullptr;
    QLineEdit* m_end = nullptr;
    QComboBox* m_range = nullptr;
    QListWidget* m_list = nullptr;
    QCheckBox* m_onlySelected = nullptr;
};

/// Adds the views of the pack station and the packer productivity screen.
void addPackStationViews(platform::QtScreens& screens);

}  // namespace quorvane::printing
