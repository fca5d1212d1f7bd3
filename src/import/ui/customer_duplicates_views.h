#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "import/customer_duplicates.h"
#include "platform/ui/qt/qt_screens.h"

namespace quorvane::import {

/// "Customer Duplicates": the candidates, the imported line, the comparison panel and the
/// two buttons.
class CustDupsView : public platform::FormView {
public:
    CustDupsView(CustDups& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CustDups& m_model;
    QListWidget* m_list = nullptr;
    std::vector<std::pair<QLabel*, QLabel*>> m_values;  // imported, existing
    QLabel* m_custnum = nullptr;
};

/// "SHIP TO Customer Duplicates": no caption and no close box.
class ShipDupsView : public platform::FormView {
public:
    ShipDupsView(ShipDups& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ShipDups& m_model;
    QListWidget* m_list = nullptr;
};

/// Registers both views (registerImportViews calls it with the other import views).
void registerCustomerDuplicatesViews(platform::QtScreens& screens);

}  // namespace quorvane::import
