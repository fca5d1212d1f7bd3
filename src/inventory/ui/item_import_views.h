#pragma once

#include "inventory/item_import_screen.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace quorvane::inventory {

/// "Update SKU Information": the on-hand section and the SKU section, each with its two
/// format options, the file name, "Get File" and its boxes and buttons, and Exit.
class StsskusView : public platform::FormView {
public:
    StsskusView(Stsskus& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    Stsskus& m_model;
    QRadioButton* m_invAscii = nullptr;
    QRadioButton* m_invDbf = nullptr;
    QLineEdit* m_invFile = nullptr;
    QCheckBox* m_expectDate = nullptr;
    QCheckBox* m_removeDescriptor1 = nullptr;
    QRadioButton* m_impAscii = nullptr;
    QRadioButton* m_impDbf = nullptr;
    QLineEdit* m_skuFile = nullptr;
    QCheckBox* m_catalogFormat = nullptr;
    QCheckBox* m_removeDescriptor2 = nullptr;
};

/// "Inventory Adjustment Exceptions": the rows read-only, the last one current.
class InvadjExceptionsBrowseView : public platform::FormView {
public:
    InvadjExceptionsBrowseView(InvadjExceptionsBrowse& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    InvadjExceptionsBrowse& m_model;
    QTableWidget* m_grid = nullptr;
};

}  // namespace quorvane::inventory
