/*
 * Builds the Qt windows for editing one schedule, picking a date, listing the entries and showing
 * an alarm that went off. The first three hold a reference to a form object with the rules: user
 * input goes to the form, and the widgets are then set again from what the form says, so the form
 * must outlive its window. The schedule dialog opens the date picker on a form of its own and
 * takes the date over only on OK. The list dialog also hooks the form's refill callback, which it
 * must release when it is destroyed. The alarm window has no form and deals instead with staying
 * on top without taking the keyboard.
 */
#include "schedule/ui/schedule_dialogs.hpp"

#include "platform/help.hpp"
#include "qt/app_icon.hpp"
#include "qt/dialog_fit.hpp"
#include "qt/line_fields.hpp"
#include "qt/qt_text.hpp"
#include "qt/whats_this.hpp"
#include "view/ui/icon_provider.hpp"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace tarvo {

namespace {

// Tries the names in the order given and takes the first one the desktop theme has; with none
// found, the program's own resource is used, so the order of the names is the order of preference.
QIcon themedOr(std::initializer_list<const char*> names, const QString& own) {
    for (const char* name : names) {
        const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
        if (!icon.isNull()) {
            return icon;
        }
    }
    return QIcon(own);
}

// Nothing here limits the text to digits: the field hands over whatever was typed, and the form
// decides on it when the user schedules.
QLineEdit* numberEdit(const QString& name, int width, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(12);
    takeNoControlCharacters(edit);
    edit->setFixedWidth(width);
    return edit;
}

QPushButton* pushButton(std::string_view text, QWidget* parent) {
    auto* button = new QPushButton(toQString(text), parent);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field
    // would then press one of them. With this off, Enter acts only where a dialog names a default
    // button.
    button->setAutoDefault(false);
    return button;
}

void showHelp(Help* help, int context) {
    // The help object is optional; without one the Help buttons do nothing.
    if (help) {
        help->showTopic(context);
    }
}

// Counted from 0 here, while the button ids and the form count from 1: index 0, "Sun", becomes
// weekday 1 and index 6, "Sat", weekday 7.
constexpr std::array<const char*, 7> weekdayLabels = {"Sun", "Mon", "Tue", "Wed",
                                                      "Thu", "Fri", "Sat"};

} // namespace

QIcon alarmIcon() {
    return themedOr({"alarm-clock", "alarm"}, QStringLiteral(":/icons/schedule/alarm.svg"));
}

QIcon calendarIcon() {
    return themedOr({"x-office-calendar", "office-calendar"},
                    QStringLiteral(":/icons/schedule/calendar.svg"));
}

// --- CScheduleDlg ---

CScheduleDlg::CScheduleDlg(ScheduleForm& form, IconProvider* icons, Help* help, QWidget* parent)
    : QDialog(parent), form_(form), name_(new QLineEdit(this)), picture_(new QToolButton(this)),
      scheduledMark_(new QCheckBox(toQString(form.scheduledMark()), this)),
      kinds_(new QButtonGroup(this)), oneTimeGroup_(new QGroupBox(this)),
      month_(numberEdit(QStringLiteral("month"), 40, oneTimeGroup_)),
      day_(numberEdit(QStringLiteral("day"), 40, oneTimeGroup_)),
      year_(numberEdit(QStringLiteral("year"), 56, oneTimeGroup_)),
      calendar_(new QToolButton(oneTimeGroup_)), today_(pushButton("&Today", oneTimeGroup_)),
      weeklyGroup_(new QGroupBox(this)), weekdays_(new QButtonGroup(this)),
      monthlyGroup_(new QGroupBox(this)),
      monthDayLabel_(new QLabel(QStringLiteral("Day"), monthlyGroup_)),
      monthDay_(numberEdit(QStringLiteral("monthDay"), 40, monthlyGroup_)),
      lastDay_(new QCheckBox(QStringLiteral("Last Day of Month"), monthlyGroup_)),
      hour_(numberEdit(QStringLiteral("hour"), 40, this)),
      minute_(numberEdit(QStringLiteral("minute"), 40, this)),
      am_(new QRadioButton(QStringLiteral("a.m."), this)),
      pm_(new QRadioButton(QStringLiteral("p.m."), this)), now_(pushButton("&Now", this)),
      scheduleButton_(pushButton(form.scheduleButton(), this)),
      cancelButton_(pushButton(form.cancelButton(), this)) {
    setWindowTitle(toQString(form_.title()));
    setWindowIcon(appIcon());
    fitToTitle(this);
    name_->setObjectName(QStringLiteral("name"));
    takeNoControlCharacters(name_);
    scheduledMark_->setObjectName(QStringLiteral("scheduled"));
    scheduleButton_->setObjectName(QStringLiteral("schedule"));
    cancelButton_->setObjectName(QStringLiteral("cancelEntry"));
    calendar_->setObjectName(QStringLiteral("calendar"));
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setIconSize(QSize(32, 32));
    // Keeps the picture out of the tab order, so the keyboard goes from field to field.
    picture_->setFocusPolicy(Qt::NoFocus);
    picture_->setAutoRaise(true);
    const LaunchButton* button = form_.button();
    // The tests run from left to right, so iconFor is reached only with both an icon provider and
    // a button at hand; in every other case the alarm clock stands in.
    picture_->setIcon(form_.mode() == ScheduleMode::Alarm || !icons || !button
                          ? alarmIcon()
                          : icons->iconFor(button->icon()));
    calendar_->setIcon(calendarIcon());

    // The name, the picture and the mark.
    auto* nameLabel = new QLabel(toQString(form_.nameLabel()), this);
    nameLabel->setBuddy(name_);
    auto* top = new QGridLayout;
    top->addWidget(nameLabel, 0, 0);
    top->addWidget(name_, 1, 0);
    top->addWidget(picture_, 0, 1, 2, 1);
    top->addWidget(scheduledMark_, 1, 2);
    top->setColumnStretch(0, 1);

    // The kinds, each above its group: the radio carries the name, so a
    // kind whose group is greyed still reads as one to choose.
    auto* oneTime = new QRadioButton(QStringLiteral("One-Time"), this);
    auto* daily = new QRadioButton(QStringLiteral("Daily"), this);
    auto* weekly = new QRadioButton(QStringLiteral("Weekly"), this);
    auto* monthly = new QRadioButton(QStringLiteral("Monthly"), this);
    oneTime->setObjectName(QStringLiteral("oneTime"));
    daily->setObjectName(QStringLiteral("daily"));
    weekly->setObjectName(QStringLiteral("weekly"));
    monthly->setObjectName(QStringLiteral("monthly"));
    // The enum values serve as button ids, so a clicked id can be cast straight back to a kind and
    // load can find the radio button for the form's kind.
    kinds_->addButton(oneTime, static_cast<int>(ScheduleKind::One_Time));
    kinds_->addButton(daily, static_cast<int>(ScheduleKind::Daily));
    kinds_->addButton(weekly, static_cast<int>(ScheduleKind::Weekly));
    kinds_->addButton(monthly, static_cast<int>(ScheduleKind::Monthly));

    auto* monthLabel = new QLabel(QStringLiteral("Month"), oneTimeGroup_);
    auto* dayLabel = new QLabel(QStringLiteral("Day"), oneTimeGroup_);
    auto* yearLabel = new QLabel(QStringLiteral("Year"), oneTimeGroup_);
    monthLabel->setBuddy(month_);
    dayLabel->setBuddy(day_);
    yearLabel->setBuddy(year_);
    auto* date = new QGridLayout(oneTimeGroup_);
    date->addWidget(monthLabel, 0, 0);
    date->addWidget(dayLabel, 0, 1);
    date->addWidget(yearLabel, 0, 2);
    date->addWidget(month_, 1, 0);
    date->addWidget(day_, 1, 1);
    date->addWidget(year_, 1, 2);
    date->addWidget(calendar_, 1, 3);
    date->addWidget(today_, 1, 4);
    date->setColumnStretch(5, 1);

    auto* days = new QHBoxLayout(weeklyGroup_);
    for (int d = 0; d < 7; ++d) {
        auto* radio = new QRadioButton(
            QString::fromLatin1(weekdayLabels[static_cast<std::size_t>(d)]), weeklyGroup_);
        radio->setObjectName(QString::fromLatin1(weekdayLabels[static_cast<std::size_t>(d)]));
        // Ids start at 1 to match the form's weekdays, so load can look a button up without
        // converting.
        weekdays_->addButton(radio, d + 1);
        days->addWidget(radio);
    }

    monthDayLabel_->setBuddy(monthDay_);
    auto* monthPart = new QHBoxLayout(monthlyGroup_);
    monthPart->addWidget(monthDayLabel_);
    monthPart->addWidget(monthDay_);
    monthPart->addSpacing(12);
    monthPart->addWidget(lastDay_);
    monthPart->addStretch();
    lastDay_->setObjectName(QStringLiteral("lastDay"));

    auto* kindsLayout = new QGridLayout;
    // The radio buttons span both columns and the groups sit in the second only, which leaves the
    // 16 pixels of the first column as their indent. Daily has no details to set and so no group
    // below it.
    kindsLayout->addWidget(oneTime, 0, 0, 1, 2);
    kindsLayout->addWidget(oneTimeGroup_, 1, 1);
    kindsLayout->addWidget(daily, 2, 0, 1, 2);
    kindsLayout->addWidget(weekly, 3, 0, 1, 2);
    kindsLayout->addWidget(weeklyGroup_, 4, 1);
    kindsLayout->addWidget(monthly, 5, 0, 1, 2);
    kindsLayout->addWidget(monthlyGroup_, 6, 1);
    kindsLayout->setColumnMinimumWidth(0, 16);
    kindsLayout->setColumnStretch(1, 1);

    // The time.
    auto* timeGroup = new QGroupBox(QStringLiteral("Time"), this);
    auto* hourLabel = new QLabel(QStringLiteral("Hour"), timeGroup);
    auto* minuteLabel = new QLabel(QStringLiteral("Minute"), timeGroup);
    hourLabel->setBuddy(hour_);
    minuteLabel->setBuddy(minute_);
    am_->setObjectName(QStringLiteral("am"));
    pm_->setObjectName(QStringLiteral("pm"));
    // A group of their own makes the two exclude each other, independent of the radio buttons for
    // the kinds.
    auto* amPm = new QButtonGroup(this);
    amPm->addButton(am_);
    amPm->addButton(pm_);
    // The layout belongs to timeGroup, so adding the fields and buttons that were created on the
    // dialog moves them into the group box.
    auto* time = new QGridLayout(timeGroup);
    time->addWidget(hourLabel, 0, 0);
    time->addWidget(minuteLabel, 0, 1);
    time->addWidget(hour_, 1, 0);
    time->addWidget(minute_, 1, 1);
    time->addWidget(am_, 0, 2);
    time->addWidget(pm_, 1, 2);
    time->addWidget(now_, 1, 3);
    time->setColumnStretch(4, 1);

    auto* helpButton = pushButton("&Help", this);
    auto* exit = pushButton("E&xit", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(scheduleButton_);
    buttons->addWidget(cancelButton_);
    buttons->addStretch();
    buttons->addWidget(helpButton);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(kindsLayout);
    layout->addWidget(timeGroup);
    layout->addLayout(buttons);

    using Control = ScheduleForm::Control;
    const auto text = [this](Control control) { return toQString(form_.helpText(control)); };
    // The texts are fetched once, here, and do not follow later changes in the form.
    installWhatsThis(this, {{nameLabel, text(Control::Name)},
                            {name_, text(Control::Name)},
                            {picture_, text(Control::Picture)},
                            {scheduledMark_, text(Control::ScheduledMark)},
                            {oneTime, text(Control::OneTime)},
                            {oneTimeGroup_, text(Control::DateFields)},
                            {calendar_, text(Control::Calendar)},
                            {today_, text(Control::Today)},
                            {daily, text(Control::Daily)},
                            {weekly, text(Control::Weekly)},
                            {weeklyGroup_, text(Control::Weekdays)},
                            {monthly, text(Control::Monthly)},
                            {monthDayLabel_, text(Control::MonthDay)},
                            {monthDay_, text(Control::MonthDay)},
                            {lastDay_, text(Control::LastDay)},
                            {timeGroup, text(Control::Time)},
                            {am_, text(Control::AmPm)},
                            {pm_, text(Control::AmPm)},
                            {now_, text(Control::Now)},
                            {scheduleButton_, text(Control::Schedule)},
                            {cancelButton_, text(Control::Cancel)},
                            {helpButton, text(Control::Help)},
                            {exit, text(Control::Exit)}});

    // What the user types goes to the form as it is typed.
    const auto follow = [this](QLineEdit* edit, std::string ScheduleForm::Fields::*field) {
        // textEdited fires for typing but not for setText, so load can fill the fields without
        // writing back into the form. Typing does not call load either: setText would throw the
        // cursor to the end after each key.
        connect(edit, &QLineEdit::textEdited, this,
                [this, field](const QString& typed) { form_.fields().*field = toBytes(typed); });
    };
    follow(name_, &ScheduleForm::Fields::name);
    follow(month_, &ScheduleForm::Fields::month);
    follow(day_, &ScheduleForm::Fields::day);
    follow(year_, &ScheduleForm::Fields::year);
    follow(monthDay_, &ScheduleForm::Fields::monthDay);
    follow(hour_, &ScheduleForm::Fields::hour);
    follow(minute_, &ScheduleForm::Fields::minute);

    // idClicked comes only from the user, not from the setChecked calls in load, so the two cannot
    // chase each other. The reload is needed because another kind can change which groups and
    // fields are enabled.
    connect(kinds_, &QButtonGroup::idClicked, this, [this](int kind) {
        form_.selectKind(static_cast<ScheduleKind>(kind));
        load();
    });
    connect(weekdays_, &QButtonGroup::idClicked, this, [this](int weekday) {
        form_.selectWeekday(weekday);
        load();
    });
    connect(am_, &QRadioButton::clicked, this, [this] {
        form_.selectAm(true);
        load();
    });
    connect(pm_, &QRadioButton::clicked, this, [this] {
        form_.selectAm(false);
        load();
    });
    // The form is told first and the widgets are then drawn from it, so what the box shows in the
    // end is what the form accepted.
    connect(lastDay_, &QCheckBox::clicked, this, [this](bool checked) {
        form_.setLastDay(checked);
        load();
    });
    // The mark only shows; a click puts it back.
    connect(scheduledMark_, &QCheckBox::clicked, this, [this] { load(); });
    connect(today_, &QPushButton::clicked, this, [this] {
        form_.today();
        load();
    });
    connect(now_, &QPushButton::clicked, this, [this] {
        form_.now();
        load();
    });
    connect(calendar_, &QToolButton::clicked, this, &CScheduleDlg::pickDate);
    connect(scheduleButton_, &QPushButton::clicked, this, &CScheduleDlg::schedule);
    // Cancelling an entry leaves the dialog open; the reload shows the form's new state, including
    // which buttons still apply.
    connect(cancelButton_, &QPushButton::clicked, this, [this] {
        form_.cancelEntry();
        load();
    });
    // The lambda keeps the bare help pointer, so a help object that is passed in must live as long
    // as the dialog.
    connect(helpButton, &QPushButton::clicked, this,
            [this, help] { showHelp(help, form_.helpContext()); });
    connect(exit, &QPushButton::clicked, this, &CScheduleDlg::reject);

    // Fills the widgets for the first time, so all of them must exist by now. It also comes before
    // the selection below, since setText would clear that again.
    load();
    if (form_.selectNameAtStart()) {
        name_->selectAll();
        name_->setFocus();
    }
}

// Sets every widget from the form, the texts and choices first and then what may be used. It is
// the one way back from form to window, so each handler that changes the form through a method
// calls it afterwards.
void CScheduleDlg::load() {
    const ScheduleForm::Fields& f = form_.fields();
    const ScheduleForm::Enabling e = form_.enabling();
    name_->setText(toQString(f.name));
    name_->setReadOnly(e.nameReadOnly);
    month_->setText(toQString(f.month));
    day_->setText(toQString(f.day));
    year_->setText(toQString(f.year));
    monthDay_->setText(toQString(f.monthDay));
    hour_->setText(toQString(f.hour));
    minute_->setText(toQString(f.minute));
    if (QAbstractButton* kind = kinds_->button(static_cast<int>(f.kind))) {
        kind->setChecked(true);
    }
    // An id that no button has gives null, and the choice already shown then stays as it is.
    if (QAbstractButton* weekday = weekdays_->button(f.weekday)) {
        weekday->setChecked(true);
    }
    (f.isAm ? am_ : pm_)->setChecked(true);
    lastDay_->setChecked(f.lastDay);

    scheduledMark_->setChecked(e.scheduled);
    scheduleButton_->setEnabled(e.scheduleButton);
    cancelButton_->setEnabled(e.cancelButton);
    oneTimeGroup_->setEnabled(e.oneTimeGroup);
    // findChildren also returns the calendar and Today buttons, which have a rule of their own.
    // The two lines that set them must therefore stay after this loop, or it would overwrite them.
    for (QWidget* w : oneTimeGroup_->findChildren<QWidget*>()) {
        w->setEnabled(e.dateFields);
    }
    calendar_->setEnabled(e.todayAndCalendar);
    today_->setEnabled(e.todayAndCalendar);
    // The seven radio buttons are not touched one by one; they follow their group box, which is
    // enabled only if both conditions hold.
    weeklyGroup_->setEnabled(e.weeklyGroup && e.weekdays);
    monthlyGroup_->setEnabled(e.monthlyGroup);
    lastDay_->setEnabled(e.lastDay);
    // The day field and its label go together and apart from the Last Day box, so the box can stay
    // usable while the day is greyed.
    monthDay_->setEnabled(e.monthDay);
    monthDayLabel_->setEnabled(e.monthDay);
    // Read-only rather than disabled, so the text can still be selected and copied. The name is
    // missing here because it has its own flag above.
    for (QLineEdit* edit : {month_, day_, year_, monthDay_, hour_, minute_}) {
        edit->setReadOnly(e.editsReadOnly);
    }
    now_->setEnabled(e.now);
}

// Maps the field a form refused to its widget; None gives null, which the caller takes as nothing
// to point at.
QLineEdit* CScheduleDlg::edit(ScheduleForm::Field field) const {
    switch (field) {
    case ScheduleForm::Field::Name:
        return name_;
    case ScheduleForm::Field::Hour:
        return hour_;
    case ScheduleForm::Field::Minute:
        return minute_;
    case ScheduleForm::Field::Month:
        return month_;
    case ScheduleForm::Field::Day:
        return day_;
    case ScheduleForm::Field::Year:
        return year_;
    case ScheduleForm::Field::MonthDay:
        return monthDay_;
    case ScheduleForm::Field::None:
        break;
    }
    return nullptr;
}

void CScheduleDlg::schedule() {
    const ScheduleForm::Field refused = form_.schedule();
    // Reloads whether or not the entry was accepted, and before the focus is set: filling the
    // fields afterwards would drop the selection that lets the user type over the refused value.
    // The dialog stays open in both cases.
    load();
    if (QLineEdit* field = edit(refused)) {
        field->setFocus();
        field->selectAll();
    }
}

void CScheduleDlg::pickDate() {
    // The picker works on its own form, started from the date the schedule form offers. It is
    // declared before the dialog because the dialog keeps a reference to it and must be destroyed
    // first.
    SelectDateForm picker(form_.clock(), form_.calendarDate());
    CSelectDateDlg dialog(picker, this);
    dialog.setWindowModality(Qt::WindowModal);
    // Leaving the picker any other way than by OK skips this block, so the date fields keep what
    // they had.
    if (dialog.exec() == QDialog::Accepted) {
        form_.takeCalendarDate(picker.accept());
        load();
    }
}

// --- CSelectDateDlg ---

CSelectDateDlg::CSelectDateDlg(SelectDateForm& form, QWidget* parent)
    : QDialog(parent), form_(form), calendar_(new QCalendarWidget(this)) {
    setWindowTitle(toQString(SelectDateForm::title));
    setWindowIcon(appIcon());
    fitToTitle(this);
    calendar_->setObjectName(QStringLiteral("calendar"));
    // Set before the first date is shown, so that the calendar already covers the years a schedule
    // may have.
    calendar_->setDateRange(QDate(firstScheduleYear, 1, 1), QDate(lastScheduleYear, 12, 31));
    calendar_->setGridVisible(true);
    // Copies the form's date into the calendar. The first call comes before selectionChanged is
    // connected; later ones do trigger it, but it only hands the same date back to the form and
    // ends there.
    const auto showForm = [this] {
        const CalendarDate& d = form_.shown();
        calendar_->setSelectedDate(QDate(d.year, d.month, d.day));
    };
    showForm();

    auto* today = pushButton("&Today", this);
    auto* ok = pushButton("&OK", this);
    auto* cancel = pushButton("&Cancel", this);
    // The buttons made by pushButton are not auto-default, so Enter confirms the date only because
    // OK is named here.
    ok->setDefault(true);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(today);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(calendar_, 1);
    layout->addLayout(buttons);

    using Control = SelectDateForm::Control;
    const auto text = [](Control control) { return toQString(SelectDateForm::helpText(control)); };
    installWhatsThis(this, {{calendar_, text(Control::Calendar)},
                            {today, text(Control::Today)},
                            {ok, text(Control::Ok)},
                            {cancel, text(Control::Cancel)}});

    // The form follows every change of the selection, by mouse or by keyboard, so at OK it already
    // holds the date to be taken.
    connect(calendar_, &QCalendarWidget::selectionChanged, this, [this] {
        const QDate d = calendar_->selectedDate();
        form_.show(CalendarDate{d.year(), d.month(), d.day()});
    });
    // showForm is a local of the constructor and is captured by value, since the click comes long
    // after the constructor has returned.
    connect(today, &QPushButton::clicked, this, [this, showForm] {
        form_.today();
        showForm();
    });
    connect(ok, &QPushButton::clicked, this, &CSelectDateDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSelectDateDlg::reject);
}

// --- CScheduleListDlg ---

CScheduleListDlg::CScheduleListDlg(ScheduleListForm& form, Help* help, QWidget* parent)
    : QDialog(parent), form_(form), list_(new QTreeWidget(this)),
      first_(pushButton(form.buttons().first, this)), note_(new QLabel(this)),
      clear_(pushButton("&Clear", this)) {
    setWindowTitle(toQString(form_.title()));
    setWindowIcon(appIcon());
    fitToTitle(this);
    list_->setObjectName(QStringLiteral("entries"));
    first_->setObjectName(QStringLiteral("first"));
    note_->setObjectName(QStringLiteral("note"));
    // Keeps Qt from guessing at rich text, so the note appears exactly as the form words it.
    note_->setTextFormat(Qt::PlainText);
    // The list has one level, so the space for expander arrows is not needed.
    list_->setRootIsDecorated(false);
    // Lets the view measure one row and use its height for all, which holds because the rows
    // differ only in their text.
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setColumnCount(static_cast<int>(form_.columns().size()));
    QStringList titles;
    for (std::string_view title : form_.columns()) {
        titles.push_back(toQString(title));
    }
    list_->setHeaderLabels(titles);
    for (std::size_t c = 0; c < ScheduleListForm::columnWidths.size(); ++c) {
        list_->setColumnWidth(static_cast<int>(c), ScheduleListForm::columnWidths[c]);
    }
    // The header of the minutes column is aligned like its cells, which showRows aligns for each
    // item.
    list_->headerItem()->setTextAlignment(ScheduleListForm::rightAlignedColumn,
                                          Qt::AlignRight | Qt::AlignVCenter);
    list_->setMinimumWidth(540);

    auto* helpButton = pushButton("&Help", this);
    auto* exit = pushButton("E&xit", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(first_);
    buttons->addWidget(clear_);
    buttons->addStretch();
    buttons->addWidget(helpButton);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(note_);
    layout->addLayout(buttons);

    using Control = ScheduleListForm::Control;
    const auto text = [this](Control control) { return toQString(form_.helpText(control)); };
    installWhatsThis(this, {{list_, text(Control::List)},
                            {first_, text(Control::First)},
                            {note_, text(Control::Note)},
                            {clear_, text(Control::Clear)},
                            {helpButton, text(Control::Help)},
                            {exit, text(Control::Exit)}});

    // The form can be refilled from outside this dialog too, so the rows are drawn from this
    // callback and not by the handlers below. It captures the dialog and is taken back in the
    // destructor.
    form_.refilled = [this] { showRows(); };
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Opened once the click is over: the dialog's refills replace the items.
        const int row = list_->indexOfTopLevelItem(item);
        QTimer::singleShot(0, this, [this, row] { openRow(row); });
    });
    connect(first_, &QPushButton::clicked, this, [this] {
        form_.firstButton();
        // A refill redraws the rows but not the buttons, so each handler sets these itself. After
        // a toggle this is what changes the caption from "Disable" to "Enable" and swaps the note.
        showButtons();
    });
    connect(clear_, &QPushButton::clicked, this, [this] {
        form_.clear();
        showButtons();
        closeIfAsked();
    });
    connect(helpButton, &QPushButton::clicked, this,
            [this, help] { showHelp(help, form_.helpContext()); });
    connect(exit, &QPushButton::clicked, this, &CScheduleListDlg::reject);

    // The form was filled when it was made, before the callback was in place, so the first rows
    // have to be drawn by hand.
    showRows();
    showButtons();
}

CScheduleListDlg::~CScheduleListDlg() {
    // The form outlives the dialog and can still be refilled, which would otherwise call into a
    // destroyed window.
    form_.refilled = nullptr;
}

void CScheduleListDlg::showRows() {
    // Deletes the old items, so no pointer to one may be kept across a refill. The new ones are
    // added in the form's order and the view does not sort, which keeps a row's position equal to
    // its index in rows().
    list_->clear();
    for (const ScheduleListForm::Row& row : form_.rows()) {
        QStringList texts;
        for (const std::string& text : row.columns) {
            texts.push_back(toQString(text));
        }
        auto* item = new QTreeWidgetItem(texts);
        item->setData(0, Qt::UserRole, row.itemData);
        item->setTextAlignment(ScheduleListForm::rightAlignedColumn,
                               Qt::AlignRight | Qt::AlignVCenter);
        // A long name or message shows whole in its tip.
        item->setToolTip(0, texts.front());
        // The tree takes ownership of the item here and deletes it at the next clear.
        list_->addTopLevelItem(item);
    }
}

void CScheduleListDlg::showButtons() {
    const ScheduleListForm::Buttons b = form_.buttons();
    first_->setText(toQString(b.first));
    first_->setEnabled(b.firstEnabled);
    note_->setText(toQString(b.note));
    clear_->setEnabled(b.clearEnabled);
}

void CScheduleListDlg::closeIfAsked() {
    // The form only notes the wish to close; the window acts on it after the form's method has
    // returned and the buttons are up to date.
    if (form_.closeRequested()) {
        accept();
    }
}

void CScheduleListDlg::openRow(int row) {
    // May run a whole schedule dialog before it returns, during which the rows can be replaced
    // several times. A position that no longer exists is ignored by the form.
    form_.clickRow(row);
    showButtons();
    closeIfAsked();
}

// --- CAlarmMessageDlg ---

void runAlarmMessage(const AlarmMessage& message) {
    // A window of its own, not one attached to the main window: window
    // managers keep only such a window above every other. It holds the
    // program's windows until it is dismissed.
    CAlarmMessageDlg dialog(message, nullptr);
    dialog.setWindowModality(Qt::ApplicationModal);
    // Blocks the caller until the message is dismissed, while events go on being handled; the
    // dialog can therefore live on the stack.
    dialog.exec();
}

CAlarmMessageDlg::CAlarmMessageDlg(const AlarmMessage& message, QWidget* parent) : QDialog(parent) {
    setWindowTitle(toQString(AlarmMessage::title));
    setWindowIcon(appIcon());
    fitToTitle(this);
    // Above the other windows, but the keyboard stays with what the user is
    // typing into.
    // Window managers that keep no record of the user's last input still
    // focus a new window unless it declines the focus; it takes it once
    // clicked.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Window flags are set before the first show, since changing them on a visible widget hides
    // it.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Holds only until the first click, when eventFilter takes the flag away again.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);

    auto* picture = new QToolButton(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setIcon(alarmIcon());
    picture->setIconSize(QSize(32, 32));
    picture->setAutoRaise(true);
    picture->setFocusPolicy(Qt::NoFocus);
    auto* dateLine = new QLabel(toQString(message.dateLine), this);
    dateLine->setObjectName(QStringLiteral("dateLine"));
    // The line is shown letter for letter, even if it contains something that looks like markup.
    dateLine->setTextFormat(Qt::PlainText);
    // A read-only text field instead of a label, so a long message can be scrolled and its text
    // copied.
    auto* text = new QPlainTextEdit(toQString(message.message), this);
    text->setObjectName(QStringLiteral("message"));
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(dateLine, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(text, 1);
    layout->addLayout(buttons);
    // Only the starting size; the message takes the extra room when the user enlarges the window.
    resize(360, 220);

    const auto help = [](AlarmMessageControl control) {
        return toQString(alarmMessageHelp(control));
    };
    installWhatsThis(this, {{picture, help(AlarmMessageControl::Picture)},
                            {dateLine, help(AlarmMessageControl::DateLine)},
                            {text, help(AlarmMessageControl::Message)},
                            {ok, help(AlarmMessageControl::Ok)}});
    connect(ok, &QPushButton::clicked, this, &CAlarmMessageDlg::accept);
}

// Watches the native window rather than the widgets, so a press is seen wherever in the dialog it
// lands. Nothing is swallowed: each event goes on to the base class, and a first click on OK gives
// the window the focus and still presses the button.
bool CAlarmMessageDlg::eventFilter(QObject* watched, QEvent* event) {
    QWindow* window = windowHandle();
    if (watched == window && window) {
        // The flag doubles as the memory of whether the window was clicked before: once it is
        // cleared, later presses skip this branch.
        if (event->type() == QEvent::MouseButtonPress &&
            window->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
            // Changed on the QWindow, because setWindowFlag on the widget would hide the dialog in
            // the middle of the click. The flag has to go before activation is requested, or the
            // window would still decline the focus.
            window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
            activateWindow();
        } else if (event->type() == QEvent::Expose && window->isExposed() && !alerted_) {
            // Asked once the window manager has the window: a request for a
            // window it has not yet taken on is lost.
            alerted_ = true;
            raise();
            // Marks the window as wanting attention without moving the keyboard focus to it;
            // alerted_ limits this to the first exposure, so uncovering the window later does not
            // repeat it.
            QApplication::alert(this);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CAlarmMessageDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The native window does not exist when the constructor runs, so the filter can only be put on
    // here, once the dialog is being shown.
    if (QWindow* window = windowHandle()) {
        // This runs at every show; removing the filter first keeps it registered just once.
        window->removeEventFilter(this);
        window->installEventFilter(this);
    }
}

} // namespace tarvo
