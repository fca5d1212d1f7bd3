#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "shipping/fedex_import.h"
#include "shipping/ups_import.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvane::shipping {

/// "Import Federal Express Shipping information": "Import File:" with the chosen path,
/// Evaluate, the count of staged rows, Browse, Import and the exit button. Esc exits.
class FedexImportView : public platform::FormView {
public:
    FedexImportView(FedexImport& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    FedexImport& m_model;
    QLineEdit* m_path = nullptr;
    QLineEdit* m_count = nullptr;
    QPushButton* m_evaluate = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_import = nullptr;
};

/// "Import UPS Shipping information": the file type (" Import File Type: " DBF or ASCII
/// CSV), "Import File:" with the path, Evaluate, the count, Browse, Import, Manual Update
/// and the exit button. Esc exits.
class UpsImportView : public platform::FormView {
public:
    UpsImportView(UpsImport& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    UpsImport& m_model;
    QRadioButton* m_dbf = nullptr;
    QRadioButton* m_csv = nullptr;
    QLineEdit* m_path = nullptr;
    QLineEdit* m_count = nullptr;
    QPushButton* m_evaluate = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_manual = nullptr;
};

}  // namespace quorvane::shipping
