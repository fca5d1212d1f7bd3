#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "release/bo_release_screens.h"

class QButtonGroup;
class QTableWidget;
class QTableWidgetItem;

namespace quorvane::platform {
class QtScreens;
}  // namespace quorvane::platform

namespace quorvane::release {

/// The options screen's view: the three texts, the two options and OK/Cancel; no close box,
/// Escape cancels.
class RelsOptsView : public platform::FormView {
public:
    explicit RelsOptsView(RelsOpts& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    RelsOpts& m_options;
    QButtonGroup* m_group = nullptr;
};

/// The SKU list's view: a grid whose SKU cells are keyed, checked as the cursor leaves them;
/// the down arrow moves down or adds a row. The close box closes without saving.
class BkOrlSkuView : public platform::FormView {
public:
    explicit BkOrlSkuView(BkOrlSku& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void skuEdited(QTableWidgetItem* item);
    void arrow(bool down, bool edited);

    BkOrlSku& m_list;
    QTableWidget* m_grid = nullptr;
    bool m_refused = false;  // the SKU last handed in was refused: the cursor stays on it
};

/// The release list's view: the lines (a double click switches one, a heading click sorts),
/// "All No", the report buttons, Save and Cancel; no close box, Escape is Cancel.
class BkOrlOrdView : public platform::FormView {
public:
    explicit BkOrlOrdView(BkOrlOrd& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    BkOrlOrd& m_lines;
    QTableWidget* m_grid = nullptr;
};

/// Adds this group's Qt views to the Qt host.
void addBoReleaseViews(platform::QtScreens& screens);

}  // namespace quorvane::release
