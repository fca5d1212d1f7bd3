#pragma once

#include "clubs/club_batches.h"
#include "platform/ui/qt/qt_screens.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvane::clubs {

/// "Select Club Type": continuity, replenishment or Exit.
class ProcClubPickView : public platform::FormView {
public:
    explicit ProcClubPickView(ProcClubPick& model, QWidget* parent = nullptr);
};

/// "Replenishment Club Processing": the history of club runs.
class ClubListView : public platform::FormView {
public:
    explicit ClubListView(ClubList& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ClubList& m_model;
    QListWidget* m_list = nullptr;
};

/// "Club Batch Summary": one run's header, its details and its summary.
class ClubEditView : public platform::FormView {
public:
    explicit ClubEditView(ClubEdit& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ClubEdit& m_model;
    QLineEdit* m_batchNo = nullptr;
    QLineEdit* m_batchDate = nullptr;
    QLineEdit* m_batchTime = nullptr;
    QLineEdit* m_firstonum = nullptr;
    QLineEdit* m_lastonum = nullptr;
    QLineEdit* m_ordsadded = nullptr;
};

/// The club run pick list.
class ClubPickView : public platform::FormView {
public:
    explicit ClubPickView(ClubPick& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ClubPick& m_model;
    QListWidget* m_list = nullptr;
    QLabel* m_count = nullptr;
    QComboBox* m_sort = nullptr;
    QPushButton* m_addOrders = nullptr;
};

/// Registers the views of the club type dialog, the run list, the run review with its
/// details grid, and the pick list.
void registerClubBatchViews(platform::QtScreens& screens);

}  // namespace quorvane::clubs
