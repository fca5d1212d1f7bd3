#pragma once

#include <functional>
#include <map>
#include <string>

#include "config/cfg_editor.h"
#include "config/version_code.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;
class QTableWidget;
class QPlainTextEdit;
class QTabWidget;

namespace quorvane::config {

/// The installation settings editor "cfg": no title bar, the heading and its line, the
/// pages "Company Info", "Shipping" and "Misc", and "Save and Exit", "Cancel and Exit" and
/// "Browse". Each field's object name is "txt" / "chk" / "edt" and its field name.
class CfgEditorView : public platform::FormView {
public:
    CfgEditorView(CfgEditor& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    QLineEdit* textField(const char* field, int width);
    QLineEdit* numberField(const char* field, const QString& pattern);
    QLineEdit* dateField(const char* field);
    QCheckBox* checkField(const char* field, const QString& caption);
    QPlainTextEdit* memoField(const char* field);

    CfgEditor& m_editor;
    QTabWidget* m_pages = nullptr;
    std::map<std::string, QLineEdit*> m_texts;
    std::map<std::string, QLineEdit*> m_numbers;
    std::map<std::string, QLineEdit*> m_dates;
    std::map<std::string, QCheckBox*> m_checks;
    std::map<std::string, QPlainTextEdit*> m_memos;
    bool m_refreshing = false;
};

/// The read-only look-up list ("Shipping Methods", "Catalogs"): number and name per row, and
/// "OK" to leave it on the row under the cursor.
class LookupListView : public platform::FormView {
public:
    LookupListView(LookupList& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    LookupList& m_list;
    QTableWidget* m_rows = nullptr;
};

/// The version-code screen "VersionCode": the grid of client codes, "Exit" and
/// "Browse Table".
class VersionCodeView : public platform::FormView {
public:
    VersionCodeView(VersionCodeScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    VersionCodeScreen& m_screen;
    QTableWidget* m_rows = nullptr;
    bool m_refreshing = false;
};

}  // namespace quorvane::config
