/*
 * Declares the four windows used to choose orders for a batch and to set payment preferences,
 * along with their registration call. Each view holds a reference to its model and plain pointers
 * to the widgets that refresh must update. The two large screens swallow the dialog's reject,
 * while the two filter dialogs pass it on to their model.
 */
#pragma once

#include <array>

#include "card_batches/card_filters.h"
#include "card_batches/order_selection.h"
#include "card_batches/payment_preferences.h"
#include "platform/ui/qt/qt_screens.h"

// The members below are pointers, so these declarations are enough and files including this header
// need not pull in the widget headers.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace quorvane::card_batches {

/// The criteria screen `prosodrs`; no close box.
class SelectOrdersView : public platform::FormView {
public:
    explicit SelectOrdersView(SelectOrders& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    // The empty body stops Escape from closing the window; the exit button has to be used.
    void reject() override {}

private:
    // Held by reference and not owned, so the model must outlive the view.
    SelectOrders& m_select;
    QCheckBox* m_dateRange = nullptr;
    QLineEdit* m_dateText = nullptr;
    // Index i holds the button for the OrderKind value i + 1.
    std::array<QRadioButton*, 4> m_kinds{};
    QCheckBox* m_overnight = nullptr;
    QCheckBox* m_items = nullptr;
    QCheckBox* m_sourceKeyOnly = nullptr;
    QLineEdit* m_sourceKey = nullptr;
    QLineEdit* m_cardTypes = nullptr;
    // Kept as a member because refresh enables or disables it.
    QPushButton* m_processorButton = nullptr;
    QLineEdit* m_processor = nullptr;
};

/// The preferences screen `payment_processing_prefrences`; no close box.
class PaymentPreferencesView : public platform::FormView {
public:
    explicit PaymentPreferencesView(PaymentProcessingPreferences& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    // Empty for the same reason as in SelectOrdersView.
    void reject() override {}

private:
    PaymentProcessingPreferences& m_prefs;
    QCheckBox* m_applyPoa = nullptr;
    QSpinBox* m_batchSize = nullptr;
    QCheckBox* m_entireAddress = nullptr;
    QSpinBox* m_holdDays = nullptr;
    QCheckBox* m_nonCard = nullptr;
    QComboBox* m_processor = nullptr;
    // This group and m_pcCharge are shown or hidden as a whole by refresh.
    QGroupBox* m_icverify = nullptr;
    QCheckBox* m_addOrderNo = nullptr;
    QGroupBox* m_pcCharge = nullptr;
    QLineEdit* m_merchantId = nullptr;
    QComboBox* m_pcChargeProcessor = nullptr;
    QLineEdit* m_folder = nullptr;
};

/// The card-type dialog `filter_by_cc_type`.
class FilterByCardTypeView : public platform::FormView {
public:
    explicit FilterByCardTypeView(FilterByCardType& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    FilterByCardType& m_filter;
    QTableWidget* m_grid = nullptr;
};

/// The processor dialog `filter_by_cc_processor`.
class FilterByCcProcessorView : public platform::FormView {
public:
    explicit FilterByCcProcessorView(FilterByCcProcessor& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    FilterByCcProcessor& m_filter;
    QTableWidget* m_grid = nullptr;
};

/// Registers the views of the selection, the preferences and the two filters.
void registerSelectionViews(platform::QtScreens& screens);

}  // namespace quorvane::card_batches
