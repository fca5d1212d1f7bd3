#pragma once

#include "clubs/club_member_list.h"
#include "clubs/club_month_items.h"
#include "clubs/club_months.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace quorvane::clubs {

/// "Process Clubs": the active month clubs with their last month.
class ClubProcessListView : public platform::FormView {
public:
    explicit ClubProcessListView(ClubProcessList& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ClubProcessList& m_model;
    QListWidget* m_list = nullptr;
};

/// "Process New Club Month": a month name and a year.
class NewClubMonthView : public platform::FormView {
public:
    explicit NewClubMonthView(NewClubMonth& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    NewClubMonth& m_model;
    QComboBox* m_month = nullptr;
    QSpinBox* m_year = nullptr;
};

/// "Create Club Monthly Order": a club month's items, batches and member lists.
class ClubMonthItemsView : public platform::FormView {
public:
    explicit ClubMonthItemsView(ClubMonthItems& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ClubMonthItems& m_model;
    QLineEdit* m_heading = nullptr;
    QListWidget* m_list = nullptr;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_quanto = nullptr;
    QLineEdit* m_desc = nullptr;
    QLineEdit* m_price = nullptr;
    QLineEdit* m_total = nullptr;
    QLineEdit* m_taxable = nullptr;
    QLineEdit* m_ocordernum = nullptr;
    QComboBox* m_batch = nullptr;
    QLineEdit* m_batchCount = nullptr;
    QLineEdit* m_subtotal = nullptr;
    QComboBox* m_shipVia = nullptr;
    QCheckBox* m_zeroValue = nullptr;
    QPushButton* m_first = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_last = nullptr;
};

/// " Club Customer List": the members of a club month or the customers of a batch.
class ClubMemberListView : public platform::FormView {
public:
    explicit ClubMemberListView(ClubMemberList& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ClubMemberList& m_model;
    QListWidget* m_list = nullptr;
    QLineEdit* m_total = nullptr;
    QLineEdit* m_hold = nullptr;
    QLineEdit* m_active = nullptr;
};

/// Registers the views of the club list, the new-month dialog, the club-month screen and the
/// member list.
void registerClubMonthViews(platform::QtScreens& screens);

}  // namespace quorvane::clubs
