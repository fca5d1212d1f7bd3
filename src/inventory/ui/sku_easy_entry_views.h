#pragma once

#include <map>
#include <string>

#include "inventory/sku_easy_entry.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorvane::inventory {

/// "Add SKU (Item)": the boxes of the SKU under " Inventory Information: ", the department
/// list, the check boxes, the Image box with its button, the item notes with "Edit", and
/// Save and Cancel.
class SkuEasyEntryView : public platform::FormView {
public:
    SkuEasyEntryView(SkuEasyEntry& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    SkuEasyEntry& m_model;
    std::map<std::string, QLineEdit*> m_boxes;
    std::map<std::string, QCheckBox*> m_flags;
    QComboBox* m_department = nullptr;
    QLineEdit* m_image = nullptr;
    QPushButton* m_imageButton = nullptr;
    QPlainTextEdit* m_notes = nullptr;
};

}  // namespace quorvane::inventory
