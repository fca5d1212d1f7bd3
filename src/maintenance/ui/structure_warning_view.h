#pragma once

#include "maintenance/structure_update.h"
#include "platform/ui/qt/qt_screens.h"

namespace quorvane::maintenance {

/// The warning after the structure check: the texts, the update program's path read-only,
/// the printer button, "Exit Dravik" and "Continue into Dravik".
class StructureWarningView : public platform::FormView {
public:
    explicit StructureWarningView(StructureWarning& model, QWidget* parent = nullptr);
    void refresh() override {}

private:
    StructureWarning& m_warning;
};

void registerStructureWarningView(platform::QtScreens& screens);

}  // namespace quorvane::maintenance
