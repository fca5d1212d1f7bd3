/*
 * Declares the tabbed Qt form that edits a SkuMasterAddEdit. Private helpers make the pages and
 * their boxes, and refresh() is the entry point for showing the model's state again. The two maps
 * and the named pointers let later code reach widgets that were made page by page.
 */
#pragma once

#include <map>
#include <string>

#include "inventory/sku_master.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace quorvane::inventory {

/// "Add/Edit SKUs": the six pages of one master SKU, Save and Cancel (pictures without
/// captions).
class SkuMasterAddEditView : public platform::FormView {
public:
    SkuMasterAddEditView(SkuMasterAddEdit& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    /// Leaving the notice text asks whether to mark the notice active.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* textBox(QWidget* page, const char* name, const char* field);
    QLineEdit* numberBox(QWidget* page, const char* name, const char* field);
    QCheckBox* flagBox(QWidget* page, const char* name, const char* caption, const char* field);
    QWidget* mainPage();
    QWidget* notesPage();
    QWidget* picturePage();
    QWidget* backOrderPage();
    QWidget* miscPage();
    QWidget* noticePage();

    // Held by reference, so the model has to outlive the view. The widget pointers below start
    // null and are usable only once their pages exist.
    SkuMasterAddEdit& m_model;
    QTabWidget* m_pages = nullptr;
    std::map<std::string, QLineEdit*> m_texts;
    std::map<std::string, QCheckBox*> m_flags;
    QLineEdit* m_retailProfit = nullptr;
    QLineEdit* m_wholesaleProfit = nullptr;
    QLineEdit* m_binLocation = nullptr;
    QComboBox* m_department = nullptr;
    QPlainTextEdit* m_itemNotes = nullptr;
    QPlainTextEdit* m_backOrderComments = nullptr;
    QPlainTextEdit* m_noticeText = nullptr;
    QCheckBox* m_noticeActive = nullptr;
    QLineEdit* m_noticeStart = nullptr;
    QLineEdit* m_noticeStop = nullptr;
    QLabel* m_picture = nullptr;
};

}  // namespace quorvane::inventory
