#pragma once

#include "maintenance/data_updates.h"
#include "platform/ui/qt/qt_screens.h"

namespace quorvane::maintenance {

/// "Data Evaluation / Updates Menu": one button per repair and the Exit picture.
class DataEvaluationMenuView : public platform::FormView {
public:
    explicit DataEvaluationMenuView(DataEvaluationMenu& model, QWidget* parent = nullptr);
    void refresh() override {}

private:
    DataEvaluationMenu& m_menu;
};

/// "Recalculate 'OnOrder' from Open P.O.'s": evaluate, export, update, Exit.
class OnOrderView : public platform::FormView {
public:
    explicit OnOrderView(OnOrderScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    OnOrderScreen& m_screen;
    QWidget* m_export = nullptr;
    QWidget* m_update = nullptr;
};

void registerDataUpdateViews(platform::QtScreens& screens);

}  // namespace quorvane::maintenance
