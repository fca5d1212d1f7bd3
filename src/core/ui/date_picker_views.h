#pragma once

#include "core/date_pickers.h"
#include "platform/ui/qt/qt_screens.h"

class QButtonGroup;
class QLineEdit;
class QSpinBox;

namespace quorvane::core {

/// Registers the views of the date picker ("dateselt") and the range dialogs ("daternge",
/// "date_range_selection").
void registerDatePickerViews(platform::QtScreens& screens);

/// The date picker: month, day and year spinners, the date box, the date in words and its
/// weekday; "+" and "-" step the date while it is open.
class DateseltView : public platform::FormView {
public:
    DateseltView(DateseltForm& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    DateseltForm& m_picker;
    QSpinBox* m_month = nullptr;
    QSpinBox* m_day = nullptr;
    QSpinBox* m_year = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_words = nullptr;
    QLineEdit* m_weekday = nullptr;
};

/// The range dialogs: twelve preset buttons, the custom range's two date boxes with their
/// picker buttons, and the picture buttons Save and Cancel.
class DateRangeView : public platform::FormView {
public:
    DateRangeView(DateRangeForm& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    /// Hands a date box's text to the model; a text that is no date is put back.
    void typed(QLineEdit* box, bool begin);

    DateRangeForm& m_range;
    QButtonGroup* m_presets = nullptr;
    QLineEdit* m_begdate = nullptr;
    QLineEdit* m_enddate = nullptr;
};

}  // namespace quorvane::core
