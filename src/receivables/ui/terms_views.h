#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "receivables/terms.h"

class QLineEdit;
class QListWidget;

namespace quorvane::receivables {

/// "Terms": the list of terms, the description and days boxes, Add, Update, Delete and
/// Exit, with the general menu bar. The close box closes without rebuilding `termsarr`.
class TermsView : public platform::FormView {
public:
    TermsView(TermsScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    TermsScreen& m_model;
    QListWidget* m_list = nullptr;
    QLineEdit* m_desc = nullptr;
    QLineEdit* m_days = nullptr;
    bool m_filling = false;
};

}  // namespace quorvane::receivables
