#pragma once

#include <string>
#include <string_view>

#include <QMainWindow>

#include "platform/store/store.h"

namespace quorvane::app {

/// Lines that tell which engine, folders and server a store opened; a PostgreSQL server is
/// shown without its user name, password or options.
std::string storeSummary(platform::Store& store);
/// A PostgreSQL connection URI or keyword string reduced to host, port and database.
std::string serverDisplayText(std::string_view connection);

/// The program's main window.
class MainWindow : public QMainWindow {
public:
    explicit MainWindow(platform::Store& store, QWidget* parent = nullptr);
};

}  // namespace quorvane::app
