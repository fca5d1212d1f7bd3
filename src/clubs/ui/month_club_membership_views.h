#pragma once

#include <map>
#include <string>

#include "clubs/month_club_membership.h"
#include "clubs/month_club_membership_view.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace quorvane::clubs {

/// "Order Entry" / "Club Membership": the membership's fields, the month and year boxes, the
/// hold, ship-to and payment, and the buttons; no close box.
class MonthClubMembershipView : public platform::FormView {
public:
    MonthClubMembershipView(MonthClubMembership& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// No close box: Escape does not leave the screen.
    void reject() override {}

private:
    QLineEdit* box(const char* name, const char* control, int characters, bool upperCase = false);
    void leaveBox(const std::string& control);
    void placeCursor();

    MonthClubMembership& m_model;
    std::map<std::string, QLineEdit*> m_boxes;   // by control
    std::map<std::string, QWidget*> m_controls;  // every control that opens and closes
    QLineEdit* m_ocnum = nullptr;
    QLineEdit* m_customer = nullptr;
    QLineEdit* m_count = nullptr;
    QLineEdit* m_status = nullptr;
    QLineEdit* m_enteredBy = nullptr;
    QLineEdit* m_cancelled = nullptr;
    QLineEdit* m_xferFrom = nullptr;
    QLineEdit* m_shipTo = nullptr;
    QComboBox* m_club = nullptr;
    QComboBox* m_payment = nullptr;
    QCheckBox* m_gift = nullptr;
    QCheckBox* m_forcecc = nullptr;
    QCheckBox* m_onhold = nullptr;
    bool m_filling = false;
};

/// "Order Entry" / "Club Memberships": the shown membership, read only, with the four moving
/// buttons and Exit; the close box leaves it as Exit does.
class MonthClubMembershipViewerView : public platform::FormView {
public:
    MonthClubMembershipViewerView(MonthClubMembershipViewer& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    MonthClubMembershipViewer& m_model;
    std::map<std::string, QLineEdit*> m_boxes;
    QCheckBox* m_onhold = nullptr;
    std::map<std::string, QPushButton*> m_buttons;
};

}  // namespace quorvane::clubs
