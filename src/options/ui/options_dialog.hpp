#pragma once

#include "options/options_sheet.hpp"

#include <QDialog>
#include <array>
#include <functional>
#include <string_view>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace tarvo {

class Help;

// " Tarvo Settings": the eight pages of the settings sheet over their form.
// Every control writes to the form at once; the sheet then shows the form's
// values and enabling again, so a control that acts at once (a placement
// button, the Button Properties page) and its effect on another page (the
// Menu Bar page's "Hide") show right away.
class COptions final : public QDialog {
    Q_OBJECT
public:
    COptions(OptionsForm& form, Help* help, QWidget* parent);

    QTabWidget* tabs() const { return tabs_; }

public Q_SLOTS:
    void accept() override;
    void reject() override;

private:
    QWidget* placementPage();
    QWidget* windowOptionsPage();
    QWidget* menuBarPage();
    QWidget* soundsPage();
    QWidget* buttonsPage();
    QWidget* dateAndTimePage();
    QWidget* categoryNamePage();
    QWidget* miscellaneousPage();

    // A check box with its label (its accelerator marked), its popup help
    // and what a click does.
    QCheckBox* box(QWidget* page, int index, std::string_view label,
                   std::function<void(bool)> clicked);
    QPushButton* button(QWidget* page, int index, std::string_view label,
                        std::function<void()> clicked);
    void explain(QWidget* control, int page, std::string_view label);
    // After every change: the controls from the form, Apply by its rule.
    void refresh();
    void showPageTopic();

    OptionsForm& form_;
    Help* help_;
    QTabWidget* tabs_;
    QPushButton* apply_ = nullptr;
    // What shows each page's values; run by refresh().
    std::vector<std::function<void()>> shows_;
};

} // namespace tarvo
