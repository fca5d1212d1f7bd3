#pragma once

#include "inventory/sku_picture.h"
#include "platform/ui/qt/qt_screens.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvane::inventory {

/// The picture window: the frame, "Item:" with the SKU and its description, the exit
/// button, "Change " and "Remove", and the three display choices.
class SkuPictureView : public platform::FormView {
public:
    SkuPictureView(SkuPicture& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    SkuPicture& m_model;
    QLabel* m_frame = nullptr;
    QLabel* m_missing = nullptr;
    QLineEdit* m_sku = nullptr;
    QLineEdit* m_description = nullptr;
    QRadioButton* m_choices[3] = {nullptr, nullptr, nullptr};
};

}  // namespace quorvane::inventory
