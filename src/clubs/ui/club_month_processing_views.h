/*
 * Declares the two forms for working a club month's batch and confirming its added orders, with
 * the function that registers them. Each form shows one model, which refresh() reads again.
 */
#pragma once

#include "clubs/club_month_processing.h"
#include "clubs/month_club_orders.h"
#include "platform/ui/qt/qt_screens.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvane::clubs {

/// "Process Club Memberships": one batch of a club month.
class ClubMonthProcessingView : public platform::FormView {
public:
    explicit ClubMonthProcessingView(ClubMonthProcessing& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    // Held by reference and not owned: the model must live longer than the view.
    ClubMonthProcessing& m_model;
    // The widgets are children of the form, which deletes them. They are null only until the
    // constructor creates them.
    QLabel* m_header = nullptr;
    QLineEdit* m_orders = nullptr;
    QLineEdit* m_cards = nullptr;
    QLineEdit* m_ups = nullptr;
    QLineEdit* m_airborne = nullptr;
    QPushButton* m_ccBatch = nullptr;
    QPushButton* m_auto = nullptr;
    QPushButton* m_shipFile = nullptr;
    QPushButton* m_printWo = nullptr;
    QComboBox* m_shipType = nullptr;
    QComboBox* m_output = nullptr;
};

/// "Add Orders?": the confirmation of Add Orders.
class OcValidView : public platform::FormView {
public:
    explicit OcValidView(OcValid& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    OcValid& m_model;
    // Its entries stand in the order of the model's states, so an index is valid for both.
    QComboBox* m_state = nullptr;
    QLineEdit* m_noTax = nullptr;
    QLineEdit* m_tax = nullptr;
    QLineEdit* m_inState = nullptr;
};

void registerClubMonthProcessingViews(platform::QtScreens& screens);

}  // namespace quorvane::clubs
