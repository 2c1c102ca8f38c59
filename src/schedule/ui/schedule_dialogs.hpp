#pragma once

#include "schedule/alarm_message.hpp"
#include "schedule/schedule_form.hpp"
#include "schedule/schedule_list_form.hpp"

#include <QDialog>
#include <array>

class QButtonGroup;
class QCalendarWidget;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;

namespace tarvo {

class Help;
class IconProvider;

// The alarm's and the calendar button's pictures.
QIcon alarmIcon();
QIcon calendarIcon();

// " Schedule an Application Launch" / " Set an Alarm": one entry's kind,
// date or day, and time, with Schedule and Cancel.
class CScheduleDlg final : public QDialog {
    Q_OBJECT
public:
    CScheduleDlg(ScheduleForm& form, IconProvider* icons, Help* help, QWidget* parent);

private:
    // The form's fields and enabling onto the controls.
    void load();
    QLineEdit* edit(ScheduleForm::Field field) const;
    void schedule();
    void pickDate();

    ScheduleForm& form_;
    QLineEdit* name_;
    QToolButton* picture_;
    QCheckBox* scheduledMark_;
    QButtonGroup* kinds_;
    QGroupBox* oneTimeGroup_;
    QLineEdit* month_;
    QLineEdit* day_;
    QLineEdit* year_;
    QToolButton* calendar_;
    QPushButton* today_;
    QGroupBox* weeklyGroup_;
    QButtonGroup* weekdays_;
    QGroupBox* monthlyGroup_;
    QLabel* monthDayLabel_;
    QLineEdit* monthDay_;
    QCheckBox* lastDay_;
    QLineEdit* hour_;
    QLineEdit* minute_;
    QRadioButton* am_;
    QRadioButton* pm_;
    QPushButton* now_;
    QPushButton* scheduleButton_;
    QPushButton* cancelButton_;
};

// The calendar that picks a one-time entry's date.
class CSelectDateDlg final : public QDialog {
    Q_OBJECT
public:
    CSelectDateDlg(SelectDateForm& form, QWidget* parent);

private:
    SelectDateForm& form_;
    QCalendarWidget* calendar_;
};

// " Schedule of Applications to Launch" / " Schedule of Alarms": the
// entries by time to go; a click opens the schedule dialog on one.
class CScheduleListDlg final : public QDialog {
    Q_OBJECT
public:
    CScheduleListDlg(ScheduleListForm& form, Help* help, QWidget* parent);
    ~CScheduleListDlg() override;

private:
    void showRows();
    void showButtons();
    // After anything that may have emptied the list of launches.
    void closeIfAsked();
    void openRow(int row);

    ScheduleListForm& form_;
    QTreeWidget* list_;
    QPushButton* first_;
    QLabel* note_;
    QPushButton* clear_;
};

// Shows a raised alarm until the user dismisses it.
void runAlarmMessage(const AlarmMessage& message);

// " TARVO Alarm Message": a raised alarm. It comes up above the other
// windows and asks for attention, but leaves the keyboard where it was.
class CAlarmMessageDlg final : public QDialog {
    Q_OBJECT
public:
    CAlarmMessageDlg(const AlarmMessage& message, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    // A click on the window gives it the keyboard.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool alerted_ = false;
};

} // namespace tarvo
