#pragma once

#include <QString>

#include "platform/ui/qt/qt_screens.h"
#include "shell/look_and_feel.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QStyle;

namespace quorvane::shell {

/// The look-and-feel form: the sample field, the two colour buttons (each through a
/// QColorDialog), the effect options, the three check boxes, Browse and Exit. The close box
/// leaves without storing the effect.
class LookAndFeelView : public platform::FormView {
public:
    explicit LookAndFeelView(LookAndFeelForm& model, QWidget* parent = nullptr);
    ~LookAndFeelView() override;
    void refresh() override;

private:
    void chooseColor(bool fore);
    void applyApplicationThemes(bool on);

    LookAndFeelForm& m_form;
    QLineEdit* m_sample = nullptr;
    QRadioButton* m_effects[3] = {};
    QCheckBox* m_themes = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_applicationThemes = nullptr;
    /// The classic, unthemed style the sample takes when the themes switch is off.
    QStyle* m_classicStyle = nullptr;
    /// The application style the "all product" switch goes back to.
    QString m_themedStyle;
    bool m_refreshing = false;
};

}  // namespace quorvane::shell
