#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "printing/print_confirmation.h"

class QLineEdit;

namespace quorvane::printing {

/// The print confirmation's view: the three lines, the order-number box and the three
/// buttons; no caption and no close box, so Escape does nothing.
class PrtPsChkView : public platform::FormView {
public:
    explicit PrtPsChkView(PrtPsChk& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    PrtPsChk& m_screen;
    QLineEdit* m_lastPrinted = nullptr;
};

/// Registers the print confirmation's view with the Qt host.
void addPrintConfirmationViews(platform::QtScreens& screens);

}  // namespace quorvane::printing
