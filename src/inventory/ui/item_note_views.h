#pragma once

#include "inventory/item_notes.h"
#include "platform/ui/qt/qt_screens.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace quorvane::inventory {

/// "Item Information": the figures, the kit's components, the not-in-stock block, the
/// notes and the picture of one item.
class ItemNoteView : public platform::FormView {
public:
    ItemNoteView(ItemNote& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ItemNote& m_model;
    QLabel* m_picture = nullptr;
    QPushButton* m_image = nullptr;
    QGroupBox* m_notInStock = nullptr;
    QGroupBox* m_components = nullptr;
    QLabel* m_kitLabel = nullptr;
};

}  // namespace quorvane::inventory
