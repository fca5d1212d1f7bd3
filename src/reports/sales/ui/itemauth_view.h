#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/itemauth.h"

class QRadioButton;

namespace quorvane::reports::sales {

/// "Items Authorized Report": the frame without dates, with " Sort By: " "Bin Location"
/// (`optBinLocation`) and "SKU" (`optSku`).
class ItemauthView : public platform::FormView {
public:
    explicit ItemauthView(ItemauthScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ItemauthScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QRadioButton* m_byBin = nullptr;
    QRadioButton* m_bySku = nullptr;
};

void registerItemauthView(platform::QtScreens& screens);

}  // namespace quorvane::reports::sales
