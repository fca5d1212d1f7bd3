#pragma once

#include "card_processors/hg_options.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;

namespace quorvane::card_processors {

/// The view of `hg_options`: centred, no close box, the question, the FTP box with its PGP
/// note, and the OK and Cancel picture buttons.
class HgOptionsView : public platform::FormView {
public:
    explicit HgOptionsView(HgOptions& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    HgOptions& m_options;
    QCheckBox* m_ftp = nullptr;
};

/// Registers the view of `hg_options`.
void registerHarrowgateViews(platform::QtScreens& screens);

}  // namespace quorvane::card_processors
