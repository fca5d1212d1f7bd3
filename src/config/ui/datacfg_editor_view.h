#pragma once

#include <functional>
#include <vector>

#include "config/datacfg_editor.h"
#include "platform/ui/qt/qt_screens.h"

class QButtonGroup;
class QComboBox;
class QTabWidget;

namespace quorvane::config {

/// The data-set settings editor "datacfg": a frameless window with its heading, the eight
/// pages built from kDatacfgItems (object names: "txt", "chk", "edt", "cbo", "opg" and, for
/// folder buttons, "cmd" before the field name), and the buttons "cmdSave", "cmdCancel"
/// and "cmdBrowse".
class DatacfgEditorView : public platform::FormView {
public:
    explicit DatacfgEditorView(DatacfgEditor& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    QWidget* buildPage(std::string_view page);

    DatacfgEditor& m_editor;
    QTabWidget* m_pages = nullptr;
    QComboBox* m_case = nullptr;
    QButtonGroup* m_slipType = nullptr;
    /// Copies the model's value into each control.
    std::vector<std::function<void()>> m_refreshers;
    bool m_refreshing = false;
};

}  // namespace quorvane::config
