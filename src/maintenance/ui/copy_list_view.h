#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "maintenance/copy_list_screen.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QListWidget;
class QVBoxLayout;
class QWidget;

namespace quorvane::maintenance {

/// The view part the copy screens share: the table list under its headings and the row
/// "Set tables to copy:" with "All Full", "All Empty" and "View Included Only".
class CopyListView : public platform::FormView {
public:
    CopyListView(CopyListScreen& model, QWidget* parent);

protected:
    /// Adds the label `selectText`, the headings, the list `height` pixels high and the
    /// set row (with `extras` after "View Included Only") to `layout`, wired to the model.
    void addTableList(QVBoxLayout& layout, std::string_view selectText, int height,
                      std::initializer_list<QWidget*> extras = {});
    /// Copies the model's shown rows and "View Included Only" into the widgets.
    void refreshTableList();

private:
    CopyListScreen& m_listModel;
    QListWidget* m_tables = nullptr;
    QCheckBox* m_includedOnly = nullptr;
    std::vector<size_t> m_shown;
};

}  // namespace quorvane::maintenance
