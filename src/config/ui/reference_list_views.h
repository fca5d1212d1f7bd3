#pragma once

#include <functional>

#include "config/countries.h"
#include "config/order_sources.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvane::config {

/// "Add/Edit Country Codes" (no window caption): the country list and its four edit boxes,
/// each written into the table as it is left.
class CountryListView : public platform::FormView {
public:
    CountryListView(CountryList& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    CountryList& m_list;
    QListWidget* m_lines = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_webCode = nullptr;
    QCheckBox* m_local = nullptr;
    bool m_filling = false;
};

/// The country look-up (no window caption): the codes and names, Select and Cancel.
class CountryLookupView : public platform::FormView {
public:
    CountryLookupView(CountryLookup& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    CountryLookup& m_lookup;
    QListWidget* m_lines = nullptr;
    bool m_filling = false;
};

/// "Order Source Maintenance": the sources, the number (read-only) and name boxes, Add,
/// Update and Delete.
class SourceListView : public platform::FormView {
public:
    SourceListView(SourceList& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    SourceList& m_list;
    QListWidget* m_lines = nullptr;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_name = nullptr;
    bool m_filling = false;
};

}  // namespace quorvane::config
