#pragma once

#include "customers/duplicate_check.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace quorvane::customers {

/// "Customer Duplication Check": the date-range list with its two date boxes and picker
/// buttons, the source-key filter, the automatic-merge box, Preferences, "Run dupe check"
/// and Exit; no close box.
class DuplicateCheckCriteriaView : public platform::FormView {
public:
    DuplicateCheckCriteriaView(DuplicateCheckCriteria& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    /// Hands a date box's text to the model; a text that is no date is put back.
    void typed(QLineEdit* box, bool begin);

    DuplicateCheckCriteria& m_model;
    QComboBox* m_range = nullptr;
    QLineEdit* m_begdate = nullptr;
    QLineEdit* m_enddate = nullptr;
    QLineEdit* m_sourceKey = nullptr;
    QCheckBox* m_autoMerge = nullptr;
};

/// "Preferences Set in the DATACFG table": the two address settings, "Use Credit Card
/// Number Only", Save and Exit.
class DuplicatePreferencesView : public platform::FormView {
public:
    DuplicatePreferencesView(DuplicatePreferencesScreen& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    DuplicatePreferencesScreen& m_model;
    QCheckBox* m_rmvAddr2 = nullptr;
    QSpinBox* m_substAddr = nullptr;
    QCheckBox* m_useCcOnly = nullptr;
};

/// Registers the two views.
void registerDuplicateCheckViews(platform::QtScreens& screens);

}  // namespace quorvane::customers
