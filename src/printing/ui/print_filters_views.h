#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "platform/ui/qt/qt_screens.h"
#include "printing/ui/print_batches_views.h"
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
/// for the screen that holds them beside the standard ones. Each edit runs through
/// `command`, which runs it as the screen's command and brings the screen up to date.
class GroupSelectionSzPartWidget : public QWidget {
public:
    using Command = std::function<void(const std::function<void()>&)>;
    GroupSelectionSzPartWidget(GroupSelectionSzPart& part, Command command,
                               QWidget* parent = nullptr);
    void refresh();

private:
    void edit(const std::function<void()>& change);

    GroupSelectionSzPart& m_part;
    Command m_command;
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

/// The client group selection: the standard screen with the client's controls below it.
class BatchPrintGroupSelectionSzView : public BatchPrintGroupSelectionView {
public:
    explicit BatchPrintGroupSelectionSzView(BatchPrintGroupSelectionSz& model,
                                            QWidget* parent = nullptr);
    void refresh() override;

private:
    BatchPrintGroupSelectionSz& m_sz;
    GroupSelectionSzPartWidget* m_part = nullptr;
};

/// Registers the pickers', filters', settings' and client group selection's views.
void registerPrintFiltersViews(platform::QtScreens& screens);

}  // namespace quorvane::printing
