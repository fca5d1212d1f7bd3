#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "release/misc_batches.h"
#include "release/nla_items.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace quorvane::platform {
class QtScreens;
}  // namespace quorvane::platform

namespace quorvane::release {

/// The batch history: the batches under their two-line headings (a double click or Enter
/// opens one), the kind of a new batch, "Process New Batch" and "Exit".
class MiscBatchHistoryView : public platform::FormView {
public:
    explicit MiscBatchHistoryView(MiscBatchHistory& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    MiscBatchHistory& m_history;
    QTableWidget* m_grid = nullptr;
    QRadioButton* m_outOfStock = nullptr;
    QRadioButton* m_nla = nullptr;
};

/// The pick list: the order lines (with "NEW" a click or Enter flips a row), the count
/// line, and the buttons enabled by the mode.
class MiscPickView : public platform::FormView {
public:
    explicit MiscPickView(MiscPick& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    MiscPick& m_pick;
    QTableWidget* m_grid = nullptr;
    QLabel* m_count = nullptr;
};

/// The export screen, without a close box: folder, file name, format, Browse, Export, Exit.
class MiscExportView : public platform::FormView {
public:
    explicit MiscExportView(MiscExport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void takeTyping();

    MiscExport& m_export;
    QLineEdit* m_directory = nullptr;
    QLineEdit* m_fileName = nullptr;
    QRadioButton* m_dbf = nullptr;
    QRadioButton* m_txt = nullptr;
};

/// "No Longer Available SKU's": the item field (checked on leaving it), "Select Item", its
/// description, "Process" and "Exit".
class NlaItemsView : public platform::FormView {
public:
    explicit NlaItemsView(NlaItems& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Hands the typed item to the model; false when it was refused.
    bool leaveItem();

    NlaItems& m_nla;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_description = nullptr;
};

/// Adds this group's Qt views to the Qt host.
void addMiscBatchesViews(platform::QtScreens& screens);

}  // namespace quorvane::release
