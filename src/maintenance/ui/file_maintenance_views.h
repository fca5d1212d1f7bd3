#pragma once

#include "maintenance/file_maintenance.h"
#include "platform/ui/qt/qt_screens.h"

class QLineEdit;
class QLabel;
class QListWidget;
class QTimer;

namespace quorvane::maintenance {

/// The folder screen `filemtdr`: the year list, the selected folder and its buttons.
class FileMaintenanceDirectoryView : public platform::FormView {
public:
    explicit FileMaintenanceDirectoryView(FileMaintenanceDirectory& model,
                                          QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override {}  // no close box: the exit button is the way out

private:
    FileMaintenanceDirectory& m_model;
    QListWidget* m_years = nullptr;
    QLineEdit* m_folder = nullptr;
};

/// The table-list screen `filemt`.
class FileMaintenanceListView : public platform::FormView {
public:
    explicit FileMaintenanceListView(FileMaintenanceList& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override {}  // no close box: the exit button is the way out

private:
    FileMaintenanceList& m_model;
    QListWidget* m_tables = nullptr;
};

/// The waiting screen `delay`: a one-second timer shows the clock and lets the model start
/// the run; Escape and F8 ask whether to cancel.
class FileMaintenanceDelayView : public platform::FormView {
public:
    explicit FileMaintenanceDelayView(FileMaintenanceDelay& model, QWidget* parent = nullptr);
    void refresh() override;
    QTimer* timer() const { return m_timer; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override {}  // Escape is Canceled's; there is no close box

private:
    FileMaintenanceDelay& m_model;
    QTimer* m_timer = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_time = nullptr;
};

/// Registers the views of `filemtdr`, `filemt` and `delay`.
void registerFileMaintenanceViews(platform::QtScreens& screens);

}  // namespace quorvane::maintenance
