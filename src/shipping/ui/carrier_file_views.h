#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "shipping/carrier_files.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvane::shipping {

/// "Create Shipping Files": the carrier choice, the carrier and CSV paths with their save
/// buttons, the order range, the test-file box, Export and the exit button; no caption, no
/// close box.
class ShipFilesView : public platform::FormView {
public:
    ShipFilesView(ShipFilesScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ShipFilesScreen& m_model;
    QRadioButton* m_fedexGround = nullptr;
    QRadioButton* m_ups = nullptr;
    QRadioButton* m_powerShip = nullptr;
    QRadioButton* m_all = nullptr;
    QLineEdit* m_expfilename = nullptr;
    QCheckBox* m_createCsv = nullptr;
    QPushButton* m_saveCsv = nullptr;
    QLineEdit* m_expcsvfile = nullptr;
    QCheckBox* m_exportAll = nullptr;
    QComboBox* m_dateRange = nullptr;
    QLineEdit* m_startdate = nullptr;
    QLineEdit* m_enddate = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_endButton = nullptr;
    QCheckBox* m_makeTest = nullptr;
    bool m_filling = false;
};

}  // namespace quorvane::shipping
