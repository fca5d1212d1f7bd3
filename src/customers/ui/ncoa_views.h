#pragma once

#include "customers/ncoa_update.h"
#include "platform/ui/qt/qt_screens.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvane::customers {

/// "NCOA Customer Update": the file kind and file, Evaluate, Browse, Update, the counters,
/// Settings and the exit button.
class NcoaCustomerUpdateView : public platform::FormView {
public:
    NcoaCustomerUpdateView(NcoaCustomerUpdate& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    NcoaCustomerUpdate& m_model;
    QRadioButton* m_ascii = nullptr;
    QRadioButton* m_dbf = nullptr;
    QRadioButton* m_csv = nullptr;
    QLineEdit* m_file = nullptr;
    QLineEdit* m_total = nullptr;
    QPushButton* m_evaluate = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_update = nullptr;
    QLineEdit* m_processed = nullptr;
    QLineEdit* m_updated = nullptr;
};

/// "NCOA Update Settings": the program box, its picker, "Use Default" and the exit button.
class NcoaUpdateSettingsView : public platform::FormView {
public:
    NcoaUpdateSettingsView(NcoaUpdateSettings& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    NcoaUpdateSettings& m_model;
    QLineEdit* m_program = nullptr;
};

}  // namespace quorvane::customers
