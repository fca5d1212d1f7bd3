#pragma once

#include <array>
#include <map>
#include <string>

#include "customers/demographics.h"
#include "platform/ui/qt/qt_screens.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace quorvane::customers {

/// "Demographic Options": the labels and choices of lists 1 to 4.
class DemographicOptionsView : public platform::FormView {
public:
    DemographicOptionsView(DemographicOptions& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    DemographicOptions& m_model;
    std::array<QLineEdit*, kEditedDemographicLists> m_captions{};
    std::array<QLineEdit*, kEditedDemographicLists> m_lists{};
};

/// "Demographics_more": the placeholder text; no close box.
class DemographicOptionMoreView : public platform::FormView {
public:
    DemographicOptionMoreView(DemographicOptionMore& model, QWidget* parent = nullptr);

protected:
    void reject() override;

private:
    DemographicOptionMore& m_model;
};

/// "Demographics" ("Customer Demographics"): up to six pick lists, the contact flag and the
/// notes.
class DemographicsView : public platform::FormView {
public:
    DemographicsView(Demographics& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    Demographics& m_model;
    QLineEdit* m_custnum = nullptr;
    std::array<QLabel*, kDemographicLists> m_labels{};
    std::array<QComboBox*, kDemographicLists> m_lists{};
    QCheckBox* m_contact = nullptr;
    QPlainTextEdit* m_notes = nullptr;
};

/// The questionnaire "Demographics" ("Customer Demographics") of client code 34; no close
/// box.
class DemografView : public platform::FormView {
public:
    DemografView(Demograf& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    Demograf& m_model;
    QLineEdit* m_custnum = nullptr;
    std::map<std::string, QLineEdit*> m_texts;
    std::map<std::string, QPlainTextEdit*> m_memos;
    std::map<std::string, QCheckBox*> m_flags;
    std::map<std::string, QButtonGroup*> m_choices;
    QLineEdit* m_cds = nullptr;
    QLineEdit* m_birth = nullptr;
};

/// Registers the four views.
void registerDemographicViews(platform::QtScreens& screens);

}  // namespace quorvane::customers
