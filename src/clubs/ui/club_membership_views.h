#pragma once

#include <map>
#include <string>

#include "clubs/club_membership.h"
#include "clubs/club_membership_dialogs.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace quorvane::clubs {

/// "Add / Edit Membership": the membership's fields, the lines grid, the totals and the
/// buttons; no close box.
class ClubMembershipView : public platform::FormView {
public:
    ClubMembershipView(ClubMembership& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// No close box: Escape does not leave the screen.
    void reject() override {}

private:
    QLineEdit* box(const char* name, const char* field, int characters, bool upperCase = false);
    void leaveBox(const std::string& field);
    void gridEdited(int row, int column);
    int currentRow() const;

    ClubMembership& m_model;
    std::map<std::string, QLineEdit*> m_boxes;     // by field
    std::map<std::string, std::string> m_entered;  // what a box held as the cursor entered it
    QLabel* m_banner = nullptr;
    QLineEdit* m_ocnum = nullptr;
    QLineEdit* m_customer = nullptr;
    QLineEdit* m_count = nullptr;
    QLineEdit* m_status = nullptr;
    QLineEdit* m_shipToName = nullptr;
    QLineEdit* m_arp = nullptr;
    QLineEdit* m_tax = nullptr;
    QLineEdit* m_total = nullptr;
    QComboBox* m_payment = nullptr;
    QComboBox* m_unit = nullptr;
    QComboBox* m_shipVia = nullptr;
    QCheckBox* m_forcecc = nullptr;
    QTableWidget* m_grid = nullptr;
    std::map<std::string, QPushButton*> m_buttons;
    bool m_filling = false;
};

/// "Hold Details for Replenishment Club Membership ": code, reason, Pending Hold, Clear Hold,
/// Save and Cancel; no close box.
class ClubMembershipHoldView : public platform::FormView {
public:
    ClubMembershipHoldView(ClubMembershipHold& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override {}

private:
    ClubMembershipHold& m_model;
    QLineEdit* m_code = nullptr;
    QPlainTextEdit* m_reason = nullptr;
    QCheckBox* m_pending = nullptr;
    bool m_filling = false;
};

/// "Replenishment Club Membership Details": comments, the basis of the next due date, the
/// secondary frequency, Exit and, for the support login in debug mode, Browse Settings. The
/// close box stores the basis as Exit does.
class ClubMembershipDetailsView : public platform::FormView {
public:
    ClubMembershipDetailsView(ClubMembershipDetails& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    ClubMembershipDetails& m_model;
    QPlainTextEdit* m_comments = nullptr;
    QRadioButton* m_order = nullptr;
    QRadioButton* m_print = nullptr;
    QRadioButton* m_ship = nullptr;
    QCheckBox* m_secondary = nullptr;
    QLineEdit* m_secondFrequency = nullptr;
    bool m_filling = false;
};

/// Adds the views of the club forms.
void registerClubViews(platform::QtScreens& screens);

}  // namespace quorvane::clubs
