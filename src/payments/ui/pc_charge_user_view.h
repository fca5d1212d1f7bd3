#pragma once

#include "payments/pc_charge_user_entry.h"
#include "platform/ui/qt/qt_screens.h"

class QLineEdit;

namespace quorvane::payments {

/// The edit box for the workstation's PC Charge user name.
class PcChargeUserEntryView : public platform::FormView {
public:
    explicit PcChargeUserEntryView(PcChargeUserEntry& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    PcChargeUserEntry& m_entry;
    QLineEdit* m_name = nullptr;
};

}  // namespace quorvane::payments
