#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "platform/ui/qt/qt_screens.h"
#include "printing/batch_print_settings.h"
#include "printing/group_selection_sz.h"
#include "printing/print_filters.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace quorvane::printing {

/// The two-list picker of the three filters; only the ship-method picker has a close box.
class FilterPickerView : public platform::FormView {
public:
    FilterPickerView(FilterPicker& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    FilterPicker& m_model;
    QListWidget* m_available = nullptr;
    QListWidget* m_chosen = nullptr;
    QPushButton* m_use = nullptr;
    QPushButton* m_dontUse = nullptr;
    QPushButton* m_removeAll = nullptr;
};

/// "Filters for Batch Printing".
class BatchPrintFiltersView : public platform::FormView {
public:
    BatchPrintFiltersView(BatchPrintFilters& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    BatchPrintFilters& m_model;
    QWidget* m_storeOptions = nullptr;
    std::vector<QRadioButton*> m_store;
};

/// "Settings - Batch Printing"; the close box cancels.
class SettingsBatchPrintingView : public platform::FormView {
public:
    SettingsBatchPrintingView(SettingsBatchPrinting& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    SettingsBatchPrinting& m_model;
    QCheckBox* m_simulPrnt = nullptr;
    QCheckBox* m_sepBatch = nullptr;
};

/// The client group selection's own controls (delivery dates, warehouse, single-SKU list),
/// for the screen that holds them beside the standard ones. `changed` runs after each edit,
/// so that screen can refresh the include boxes the single-SKU choice locks.
class GroupSelectionSzPartWidget : public QWidget {
public:
    GroupSelectionSzPartWidget(GroupSelectionSzPart& part, std::function<void()> changed,
                               QWidget* parent = nullptr);
    void refresh();

private:
    void edited();

    GroupSelectionSzPart& m_part;
    std::function<void()> m_changed;
    bool m_refreshing = false;
    QCheckBox* m_useDates = nullptr;
    QLineEdit* m_begdate = nullptr;
    QLineEdit* m_enddate = nullptr;
    QPushButton* m_startDate = nullptr;
    QPushButton* m_endDate = nullptr;
    QComboBox* m_range = nullptr;
    QComboBox* m_warehouse = nullptr;
    QCheckBox* m_singleSku = nullptr;
    QTableWidget* m_list = nullptr;
};

/// Registers the pickers', filters' and settings' views.
void registerPrintFiltersViews(platform::QtScreens& screens);

}  // namespace quorvane::printing
