#pragma once

#include <array>

#include "customers/merge_screens.h"
#include "platform/ui/qt/qt_screens.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvane::customers {

/// "Customer Duplicate Consolidation": the two customers side by side, the values that
/// differ in cyan on both sides; no close box.
class CustomerMergeView : public platform::FormView {
public:
    CustomerMergeView(CustomerMergeScreen& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    /// The boxes of one column.
    struct Column {
        QLineEdit* custnum = nullptr;
        std::array<QLineEdit*, kMergeLineCount> lines{};
        QLineEdit* revised = nullptr;
        QLineEdit* entered = nullptr;
        QLineEdit* orders = nullptr;
        QLineEdit* orderShipTo = nullptr;
        QLineEdit* clubs = nullptr;
        QLineEdit* clubShipTo = nullptr;
    };
    QWidget* buildColumn(Column& column, const char* side, bool left);
    static void fill(Column& column, const MergeColumn& values);

    CustomerMergeScreen& m_model;
    Column m_left;
    Column m_right;
    QLineEdit* m_totalLeft = nullptr;
};

/// "Individual Merge": the two customer numbers; no close box.
class IndividualMergeEntryView : public platform::FormView {
public:
    IndividualMergeEntryView(IndividualMergeEntry& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    void take();

    IndividualMergeEntry& m_model;
    QLineEdit* m_customer1 = nullptr;
    QLineEdit* m_customer2 = nullptr;
};

}  // namespace quorvane::customers
