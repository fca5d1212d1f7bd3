#pragma once

#include <array>

#include "exports/store_to_main_site/exp2dvp_settings.h"
#include "exports/store_to_main_site/store_export_screens.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;

namespace quorvane::exports {

/// "Export Orders for Fulfillment": the batch history, its date range and sort, a new
/// batch, the settings.
class Exp2dvpBatchesView : public platform::FormView {
public:
    Exp2dvpBatchesView(Exp2dvpBatches& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    Exp2dvpBatches& m_model;
    QTableWidget* m_grid = nullptr;
    QComboBox* m_range = nullptr;
    QLineEdit* m_begdate = nullptr;
    QLineEdit* m_enddate = nullptr;
    QRadioButton* m_byDate = nullptr;
    QRadioButton* m_byId = nullptr;
};

/// "Orders Available for Export": the candidates, their filter and sort, the folder, the
/// run options and the buttons of the run.
class Exp2dvpPickView : public platform::FormView {
public:
    Exp2dvpPickView(Exp2dvpPick& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    Exp2dvpPick& m_model;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_count = nullptr;
    QCheckBox* m_showAll = nullptr;
    QCheckBox* m_hideNotFitting = nullptr;
    std::array<QRadioButton*, 3> m_sorts{};
    QLineEdit* m_folder = nullptr;
    std::array<QCheckBox*, 4> m_options{};
};

/// "List of Orders Ready for Export": the run's orders to confirm or un-select.
class Exp2dvpOrdersToExportView : public platform::FormView {
public:
    Exp2dvpOrdersToExportView(Exp2dvpOrdersToExport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    Exp2dvpOrdersToExport& m_model;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_count = nullptr;
    std::array<QRadioButton*, 2> m_sorts{};
};

/// "Export Orders to DVP - Comments": the export comments, read-only.
class Exp2dvpExportCommentsView : public platform::FormView {
public:
    Exp2dvpExportCommentsView(Exp2dvpExportComments& model, QWidget* parent = nullptr);
};

/// "DVP Export Exceptions": the refusals, read-only.
class Exp2dvpExceptionsView : public platform::FormView {
public:
    Exp2dvpExceptionsView(Exp2dvpExceptions& model, QWidget* parent = nullptr);
};

/// "Export Orders to DVP - Settings": the sixteen criteria boxes in their three groups.
class Exp2dvpSettingsView : public platform::FormView {
public:
    Exp2dvpSettingsView(Exp2dvpSettings& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    Exp2dvpSettings& m_model;
    std::array<QCheckBox*, SettingsBoxes::kCount> m_boxes{};
};

/// Registers the views of the store-to-main-site export's forms.
void registerStoreExportViews(platform::QtScreens& screens);

}  // namespace quorvane::exports
