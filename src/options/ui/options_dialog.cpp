/*
 * Builds the tabbed options sheet and keeps its controls in step with the form, which holds the
 * values and decides what is allowed. Each page method creates widgets, connects them to its page
 * object and adds a closure to shows_ that copies the page's values back into the widgets. Once a
 * control has called its page, refresh() runs all these closures, so a refused change vanishes
 * from view and a side effect on another control appears. The page methods must therefore have run
 * before the constructor's first refresh().
 */
#include "options/ui/options_dialog.hpp"

#include "model/key_chord.hpp"
#include "model/settings.hpp"
#include "options/options_help.hpp"
#include "platform/help.hpp"
#include "qt/app_icon.hpp"
#include "qt/dialog_fit.hpp"
#include "qt/qt_text.hpp"
#include "qt/whats_this.hpp"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <utility>

namespace tarvo {

namespace {

using Page = OptionsForm::Page;

// A label with "&" before the first `accelerator` in it, so that Alt and
// that letter reach the control; a label that has its own keeps it.
QString accelerated(std::string_view label, char accelerator) {
    QString text = toQString(label);
    // '\0' stands for no accelerator in the tables below.
    if (accelerator == '\0' || label.find('&') != std::string_view::npos) {
        return text;
    }
    // The search is case-sensitive: 'L' turns "One Line" into "One &Line", while 's' turns "Two
    // Lines" into "Two Line&s". A letter that is not in the label leaves the text as it was.
    const qsizetype at = text.indexOf(QLatin1Char(accelerator));
    if (at >= 0) {
        text.insert(at, QLatin1Char('&'));
    }
    return text;
}

QString withoutAccelerator(std::string_view label) {
    // Drops every ampersand, so "H&ide" becomes "Hide". Used for accessible names and for the
    // second help lookup in explain().
    return toQString(label).remove(QLatin1Char('&'));
}

// A spin whose number is shown, not typed: every change is a step of the
// arrows or the Up and Down keys, which the page takes or refuses.
class StepSpin final : public QSpinBox {
public:
    StepSpin(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
        // Set on the inner line edit, not on the spin box, because a read-only spin box would
        // refuse the arrows as well.
        lineEdit()->setReadOnly(true);
        // One past each end, so a step beyond the range reaches the page,
        // which refuses it with its sound.
        setRange(minimum - 1, maximum + 1);
    }
};

// A key editor for one chord: the first key pressed (with its modifiers)
// is the key, handed on at once rather than after the editor's pause for a
// second one. Tab and Shift+Tab alone move the focus on, as from any other
// control.
class ChordEdit final : public QKeySequenceEdit {
public:
    // `pressed` is called once for each completed chord, straight from the key handler and not
    // through a signal, so blocking this widget's signals does not silence it.
    ChordEdit(std::function<void(const QKeyCombination&)> pressed, QWidget* parent)
        : QKeySequenceEdit(parent), pressed_(std::move(pressed)) {}

protected:
    // Catches Tab before the base class can record it. Tab with Ctrl, Alt or Super does not match
    // and goes on as an ordinary chord.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(e);
            // The keypad flag says where the key sits, not that a modifier is held, so it must not
            // count as one here.
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if ((key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier) ||
                (key->key() == Qt::Key_Backtab &&
                 (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier))) {
                // Tab gives true and moves forward, Backtab gives false and moves back.
                focusNextPrevChild(key->key() == Qt::Key_Tab);
                return true;
            }
        }
        return QKeySequenceEdit::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        // The base class has to record the key first; keySequence() below then tells whether a
        // full chord has come in.
        QKeySequenceEdit::keyPressEvent(e);
        const QKeySequence recorded = keySequence();
        if (recorded.isEmpty()) {
            return; // a modifier alone, so far
        }
        // Only the first chord of the sequence counts, since the page's key is a single chord.
        const QKeyCombination first = recorded[0];
        {
            // Ends the recording; the page's key is shown next.
            const QSignalBlocker quiet(this);
            clear();
        }
        // Called after the clearing, because the callback refreshes the sheet: the editor is empty
        // by then and takes the page's key again, be it the new one or the old one after a
        // refusal.
        pressed_(first);
    }

private:
    std::function<void(const QKeyCombination&)> pressed_;
};

// The key as Qt's key editor names it: Meta for Super, its short names.
QKeySequence editorKey(const std::string& text) {
    // Text that is no valid chord, such as an unset key, shows as an empty editor.
    const std::optional<KeyChord> chord = parseKeyChord(text);
    if (!chord) {
        return {};
    }
    QString shown;
    // Builds the text Qt can parse, modifiers first. A chord with Ctrl, Super and the key "PageUp"
    // becomes "Ctrl+Meta+PgUp".
    for (const auto& [modifier, name] :
         {std::pair{KeyChord::Ctrl, "Ctrl+"}, std::pair{KeyChord::Alt, "Alt+"},
          std::pair{KeyChord::Shift, "Shift+"}, std::pair{KeyChord::Super, "Meta+"}}) {
        if (chord->modifiers & modifier) {
            shown += QLatin1String(name);
        }
    }
    static const std::pair<std::string_view, const char*> shortNames[] = {
        {"PageUp", "PgUp"}, {"PageDown", "PgDown"}, {"Insert", "Ins"},
        {"Delete", "Del"},  {"Escape", "Esc"},
    };
    // Only the names in the table differ from Qt's; other keys keep the name they have.
    QString key = toQString(chord->key);
    for (const auto& [name, qtName] : shortNames) {
        if (chord->key == name) {
            key = QLatin1String(qtName);
        }
    }
    // Portable text does not depend on the user's language, so the English names above are
    // understood everywhere.
    return QKeySequence::fromString(shown + key, QKeySequence::PortableText);
}

// Hands back the group and, through `rows`, its layout. Radio buttons must be created with the
// group as parent: Qt makes those with the same parent exclude one another.
QGroupBox* radioGroup(QWidget* page, std::string_view title, QVBoxLayout*& rows) {
    auto* group = new QGroupBox(toQString(title), page);
    rows = new QVBoxLayout(group);
    return group;
}

} // namespace

// The callbacks and closures made here hold references to the form's pages, so the form must
// outlive the sheet. `help` may be null, and then the page topics do nothing.
COptions::COptions(OptionsForm& form, Help* help, QWidget* parent)
    : QDialog(parent), form_(form), help_(help), tabs_(new QTabWidget(this)) {
    setWindowTitle(toQString(OptionsForm::title));
    setWindowIcon(appIcon());
    // Where the window manager draws one: the caption's What's This button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    fitToTitle(this);
    // Every tab in sight: the sheet is as wide as its eight tabs.
    tabs_->setUsesScrollButtons(false);

    // The order is fixed by the form: a tab's position is the index used for tabTexts,
    // activePage() and setActivePage(). Moving a page here alone would give it another page's
    // title and help topic.
    QWidget* const pages[OptionsForm::pageCount] = {
        placementPage(), windowOptionsPage(), menuBarPage(),      soundsPage(),
        buttonsPage(),   dateAndTimePage(),   categoryNamePage(), miscellaneousPage(),
    };
    for (int index = 0; index < OptionsForm::pageCount; ++index) {
        const QString text = toQString(OptionsForm::tabTexts[static_cast<std::size_t>(index)]);
        tabs_->addTab(pages[index], text);
        pages[index]->setAccessibleName(text);
    }

    // Offers What's This inside the sheet too, since the caption button is there only if the
    // window manager draws it.
    auto* whatsThis = new QToolButton(this);
    whatsThis->setDefaultAction(QWhatsThis::createAction(whatsThis));
    whatsThis->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    apply_ = new QPushButton(QStringLiteral("&Apply"), this);
    auto* helpButton = new QPushButton(QStringLiteral("&Help"), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(whatsThis);
    buttons->addStretch();
    for (QPushButton* b : {ok, cancel, apply_, helpButton}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &COptions::accept);
    connect(cancel, &QPushButton::clicked, this, &COptions::reject);
    // The refresh afterwards sets the Apply button anew from the form and shows whatever applying
    // has changed.
    connect(apply_, &QPushButton::clicked, this, [this] {
        form_.apply();
        refresh();
    });
    connect(helpButton, &QPushButton::clicked, this, &COptions::showPageTopic);
    // F1 away from a control with help of its own: the page's topic.
    auto* topic = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(topic, &QShortcut::activated, this, &COptions::showPageTopic);

    // Set before the signal is connected, so restoring the page does not report it back to the
    // form as a change.
    tabs_->setCurrentIndex(form_.activePage());
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int index) { form_.setActivePage(index); });
    // Comes last: it needs the closures of all pages and the Apply button, and gives the controls
    // their first values.
    refresh();
}

// The form takes over the values before the dialog closes with its accepted result.
void COptions::accept() {
    form_.ok();
    QDialog::accept();
}

// QDialog also comes here on Escape and when the window is closed, so these cancel the form just
// as the button does.
void COptions::reject() {
    form_.cancel();
    QDialog::reject();
}

// Attaches the What's This text for a control, looked up by page and label. A label the help does
// not know leaves the control without one.
void COptions::explain(QWidget* control, int page, std::string_view label) {
    // The help knows a control by its text as the page shows it, or without
    // the accelerator this sheet gave it.
    std::string_view text = optionsHelpText(page, label);
    if (text.empty()) {
        // Labels that went through accelerated() carry an ampersand the help table may not have,
        // so the plain text gets a second try.
        text = optionsHelpText(page, toBytes(withoutAccelerator(label)));
    }
    if (!text.empty()) {
        installWhatsThis(this, {{control, toQString(text)}});
    }
}

// `index` is the page number for the help lookup, and `clicked` receives the new state of the box.
QCheckBox* COptions::box(QWidget* page, int index, std::string_view label,
                         std::function<void(bool)> clicked) {
    auto* box = new QCheckBox(toQString(label), page);
    explain(box, index, label);
    // Uses clicked, which only the user's action sends, and not toggled: the setChecked() calls of
    // refresh() would otherwise come back as changes. Qt has already flipped the box at this
    // point; the refresh flips it back if the page kept its old value.
    connect(box, &QCheckBox::clicked, this, [this, clicked = std::move(clicked)](bool on) {
        clicked(on);
        refresh();
    });
    return box;
}

QPushButton* COptions::button(QWidget* page, int index, std::string_view label,
                              std::function<void()> clicked) {
    auto* button = new QPushButton(toQString(label), page);
    // Push buttons in a dialog are auto-default, so a page button with the focus would take Enter
    // away from OK.
    button->setAutoDefault(false);
    explain(button, index, label);
    connect(button, &QPushButton::clicked, this, [this, clicked = std::move(clicked)] {
        clicked();
        refresh();
    });
    return button;
}

// Runs the closures of all pages, not only the visible one, as a change on one may show on
// another. A closure must not set off a setter: boxes and radios are safe through clicked, while
// the spins and the key editor block their signals.
void COptions::refresh() {
    for (const std::function<void()>& show : shows_) {
        show();
    }
    apply_->setEnabled(form_.applyEnabled());
}

void COptions::showPageTopic() {
    if (help_) {
        help_->showNamedTopic(optionsPageTopic(form_.activePage()));
    }
}

// --- the pages ---

QWidget* COptions::placementPage() {
    auto* page = new QWidget(this);
    // The lambdas capture `p` by reference, which binds them to the page object inside the form
    // and not to this local name, so they stay valid after the method returns.
    WindowPlacementPage& p = form_.placement();
    using Button = WindowPlacementPage::Button;
    const auto press = [&](std::string_view label, Button b) {
        return button(page, Page::WindowPlacement, label, [&p, b] { p.press(b); });
    };
    // The four buttons form a cross in a three by three grid, each on the side it stands for, with
    // the middle cell left empty.
    auto* docking = new QGridLayout;
    docking->addWidget(press("&Top", Button::Top), 0, 1);
    docking->addWidget(press("&Left", Button::Left), 1, 0);
    docking->addWidget(press("&Right", Button::Right), 1, 2);
    docking->addWidget(press("&Bottom", Button::Bottom), 2, 1);
    QPushButton* centerH = press("Ce&nter Horizontally in Screen", Button::CenterHorizontally);
    QPushButton* centerV = press("Center &Vertically in Screen", Button::CenterVertically);
    QPushButton* width = press("Set &Width to Screen Width", Button::WidthToScreen);
    QPushButton* height = press("Set H&eight to Screen Height", Button::HeightToScreen);
    QPushButton* customize =
        button(page, Page::WindowPlacement, "&Customize...", [&p] { p.customize(); });
    QCheckBox* lock = box(page, Page::WindowPlacement, "Lock &Position",
                          [&p](bool on) { p.setLockPosition(on); });

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(docking);
    for (QWidget* w : std::initializer_list<QWidget*>{centerH, centerV, width, height}) {
        layout->addWidget(w);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(customize);
    bottom->addStretch();
    bottom->addWidget(lock);
    layout->addLayout(bottom);
    layout->addStretch();

    // The four docking buttons and Customize are not listed here, so they stay enabled whatever
    // the page reports.
    shows_.push_back([&p, centerH, centerV, width, height, lock] {
        const WindowPlacementPage::Enabling e = p.enabling();
        centerH->setEnabled(e.centerHorizontally);
        centerV->setEnabled(e.centerVertically);
        width->setEnabled(e.widthToScreen);
        height->setEnabled(e.heightToScreen);
        lock->setChecked(p.lockPosition());
    });
    return page;
}

QWidget* COptions::windowOptionsPage() {
    auto* page = new QWidget(this);
    WindowOptionsPage& p = form_.windowOptions();
    constexpr int index = Page::WindowOptions;
    QCheckBox* autoHide = box(page, index, "A&uto-Hide", [&p](bool on) { p.setAutoHide(on); });
    QCheckBox* captionBar = box(page, index, "Show Caption &Bar on Auto-Hide",
                                [&p](bool on) { p.setCaptionBarOnAutoHide(on); });
    QCheckBox* invisible = box(page, index, "Make &Invisible on Auto-Hide",
                               [&p](bool on) { p.setInvisibleOnAutoHide(on); });
    QCheckBox* top = box(page, index, "&Keep on Top", [&p](bool on) { p.setKeepOnTop(on); });
    auto* layout = new QVBoxLayout(page);
    for (QCheckBox* b : {autoHide, captionBar, invisible, top}) {
        layout->addWidget(b);
    }
    layout->addStretch();
    // All four are read back after any click, so a setter that also changes one of the others is
    // shown correctly.
    shows_.push_back([&p, autoHide, captionBar, invisible, top] {
        autoHide->setChecked(p.autoHide());
        captionBar->setChecked(p.captionBarOnAutoHide());
        invisible->setChecked(p.invisibleOnAutoHide());
        top->setChecked(p.keepOnTop());
    });
    return page;
}

QWidget* COptions::menuBarPage() {
    auto* page = new QWidget(this);
    MenuBarPage& p = form_.menuBar();
    using Boxes = MenuBarPage::Boxes;
    // Ties a label to the member of Boxes it edits, so one loop can build, connect and show every
    // row. A new box needs a new row here and, if it is no picture, a place in the test below.
    struct Row {
        std::string_view label;
        bool Boxes::*value;
    };
    static constexpr Row rows[] = {
        {"H&ide", &Boxes::hide},
        {"&Short (Abbreviated) Captions", &Boxes::shortCaptions},
        {"C&olor Graphics", &Boxes::colourGraphics},
        {"&Push-Pin for Auto-Hide Control", &Boxes::pushpin},
        {"&Lock Window Position", &Boxes::lock},
        {"Ho&me (category on start-up)", &Boxes::home},
        {"3.5\" &Diskette Drive", &Boxes::aDrive},
        {"Screen Sa&ver", &Boxes::screenSaver},
        {"Category &Up-Down Controls", &Boxes::categoryUpDown},
    };
    auto* layout = new QVBoxLayout(page);
    auto* pictures = new QGroupBox(toQString(MenuBarPage::buttonsLabel), page);
    auto* pictureRows = new QVBoxLayout(pictures);
    std::vector<std::pair<QCheckBox*, bool Boxes::*>> boxes;
    QCheckBox* screenSaver = nullptr;
    for (const Row& row : rows) {
        QCheckBox* b = box(page, Page::MenuBar, row.label, [&p, value = row.value](bool on) {
            // The page takes the boxes as a whole, so the current set is read at the moment of the
            // click and only this member changed. A copy kept from building the page would undo
            // later clicks on other boxes.
            Boxes next = p.boxes();
            next.*value = on;
            p.setBoxes(next);
        });
        // The first three rows are plain boxes above the group; the other six stand for pictures
        // on the menu bar and go inside it.
        const bool picture = row.value != &Boxes::hide && row.value != &Boxes::shortCaptions &&
                             row.value != &Boxes::colourGraphics;
        if (picture) {
            // box() made the check box a child of the page, so it has to move to the group.
            b->setParent(pictures);
            pictureRows->addWidget(b);
        } else {
            layout->addWidget(b);
        }
        // Remembered apart from the others because it is the only box here that can be disabled.
        if (row.value == &Boxes::screenSaver) {
            screenSaver = b;
        }
        boxes.emplace_back(b, row.value);
    }
    layout->addWidget(pictures);
    layout->addStretch();
    shows_.push_back([&p, boxes, screenSaver] {
        for (const auto& [b, value] : boxes) {
            b->setChecked(p.boxes().*value);
        }
        screenSaver->setEnabled(p.screenSaverEnabled());
    });
    return page;
}

QWidget* COptions::soundsPage() {
    auto* page = new QWidget(this);
    SoundsPage& p = form_.sounds();
    constexpr int index = Page::Sounds;
    QCheckBox* sounds =
        box(page, index, "Play Actio&n Sounds", [&p](bool on) { p.setActionSounds(on); });
    QCheckBox* chimes = box(page, index, "Play &Chimes", [&p](bool on) { p.setChimes(on); });
    QPushButton* set = button(page, index, "&Set Sounds...", [&p] { p.setSounds(); });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(sounds);
    layout->addWidget(chimes);
    auto* row = new QHBoxLayout;
    row->addWidget(set);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    // Set Sounds has no value to show and is not touched, so it works with both boxes off.
    shows_.push_back([&p, sounds, chimes] {
        sounds->setChecked(p.actionSounds());
        chimes->setChecked(p.chimes());
    });
    return page;
}

QWidget* COptions::buttonsPage() {
    auto* page = new QWidget(this);
    ButtonPropertiesPage& p = form_.buttons();
    constexpr int index = Page::ButtonProperties;
    using Step = bool (ButtonPropertiesPage::*)(int);
    using Value = int (ButtonPropertiesPage::*)() const;
    // `step` takes a signed difference and `value` reads the number the page holds. Pointers to
    // members let the three rows share the code below.
    struct SpinRow {
        std::string_view label;
        int minimum;
        int maximum;
        Step step;
        Value value;
    };
    static constexpr SpinRow spinRows[] = {
        {"Button &Width", ButtonPropertiesPage::minimumSize, ButtonPropertiesPage::maximumSize,
         &ButtonPropertiesPage::stepWidth, &ButtonPropertiesPage::width},
        {"Button H&eight", ButtonPropertiesPage::minimumSize, ButtonPropertiesPage::maximumSize,
         &ButtonPropertiesPage::stepHeight, &ButtonPropertiesPage::height},
        {"S&pacing Between Buttons", ButtonPropertiesPage::minimumSpacing,
         ButtonPropertiesPage::maximumSpacing, &ButtonPropertiesPage::stepSpacing,
         &ButtonPropertiesPage::spacing},
    };
    auto* layout = new QVBoxLayout(page);
    auto* sizes = new QGridLayout;
    int line = 0;
    for (const SpinRow& row : spinRows) {
        auto* spin = new StepSpin(row.minimum, row.maximum, page);
        auto* label = new QLabel(toQString(row.label), page);
        // The accelerator sits in the label, and the buddy link is what makes it move the focus to
        // the spin.
        label->setBuddy(spin);
        spin->setAccessibleName(withoutAccelerator(row.label));
        explain(label, index, row.label);
        explain(spin, index, row.label);
        sizes->addWidget(label, line, 0);
        sizes->addWidget(spin, line, 1);
        ++line;
        connect(spin, &QSpinBox::valueChanged, this, [this, &p, spin, row](int shown) {
            // The spin has already moved, but the page still holds the old number, and the
            // difference is the step. With 40 in the page, the up arrow shows 41 and asks for a
            // step of 1; if that is refused, the refresh puts 40 back.
            const int now = (p.*row.value)();
            if (shown != now) {
                (p.*row.step)(shown - now);
                refresh();
            }
        });
        shows_.push_back([&p, spin, row] {
            // Without the blocker, setValue() would send valueChanged and run the handler above in
            // the middle of a refresh.
            const QSignalBlocker quiet(spin);
            spin->setValue((p.*row.value)());
        });
    }
    // The spins as wide as their numbers, not the page.
    sizes->setColumnStretch(2, 1);
    layout->addLayout(sizes);

    QVBoxLayout* lineRows = nullptr;
    QGroupBox* lines = radioGroup(page, "Text on Buttons", lineRows);
    explain(lines, index, "Text on Buttons");
    // The position in this table is the number of text lines passed to setTextLines(), from 0 for
    // "None" to 2.
    constexpr std::pair<std::string_view, char> lineLabels[] = {
        {"None", 'o'}, {"One Line", 'L'}, {"Two Lines", 's'}};
    std::vector<QRadioButton*> radios;
    for (int count = 0; count < 3; ++count) {
        const auto& [label, accelerator] = lineLabels[count];
        auto* radio = new QRadioButton(accelerated(label, accelerator), lines);
        lineRows->addWidget(radio);
        radios.push_back(radio);
        connect(radio, &QRadioButton::clicked, this, [this, &p, count] {
            p.setTextLines(count);
            refresh();
        });
    }
    layout->addWidget(lines);
    QCheckBox* popup = box(page, index, "Display Popup &Text when Cursor is on a Button",
                           [&p](bool on) { p.setPopupText(on); });
    layout->addWidget(popup);
    QPushButton* defaults = button(page, index, "Use &Defaults", [&p] { p.useDefaults(); });
    auto* row = new QHBoxLayout;
    row->addWidget(defaults);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    shows_.push_back([&p, radios, popup] {
        for (std::size_t count = 0; count < radios.size(); ++count) {
            // Qt ignores setChecked(false) on the checked radio of an exclusive group; checking
            // the one that matches is what moves the mark.
            radios[count]->setChecked(p.textLines() == static_cast<int>(count));
        }
        popup->setChecked(p.popupText());
    });
    return page;
}

QWidget* COptions::dateAndTimePage() {
    auto* page = new QWidget(this);
    DateAndTimePage& p = form_.dateAndTime();
    constexpr int index = Page::DateAndTime;
    auto* preview = new QLineEdit(page);
    preview->setReadOnly(true);
    showReadOnly(preview);
    preview->setAccessibleName(toQString(DateAndTimePage::previewName));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(preview);
    auto* groups = new QHBoxLayout;
    layout->addLayout(groups);
    layout->addStretch();

    // Each group's radios in the order shown, with the value each stands for.
    struct Radio {
        std::string_view label;
        char accelerator;
        int value;
    };
    // Builds one group of radios. `set` is the page's setter and `get` the member of its Choice
    // that the group shows. The inner lambdas copy both, along with the value, since they run long
    // after this one has ended.
    const auto group = [&](std::string_view title, std::vector<Radio> radios, auto set, auto get) {
        QVBoxLayout* rows = nullptr;
        QGroupBox* box = radioGroup(page, title, rows);
        explain(box, index, title);
        groups->addWidget(box);
        std::vector<std::pair<QRadioButton*, int>> shown;
        for (const Radio& r : radios) {
            auto* radio = new QRadioButton(accelerated(r.label, r.accelerator), box);
            rows->addWidget(radio);
            shown.emplace_back(radio, r.value);
            connect(radio, &QRadioButton::clicked, this, [this, &p, set, value = r.value] {
                (p.*set)(value);
                refresh();
            });
        }
        rows->addStretch();
        shows_.push_back([&p, shown, get] {
            for (const auto& [radio, value] : shown) {
                // Compares stored values, not positions, so "none" can stand last in a group
                // although its value is 0.
                radio->setChecked((p.choice().*get) == value);
            }
        });
    };
    using Labels = DateAndTimePage;
    group("Weekday",
          {{Labels::weekdayLabels[1], 'F', 1},
           {Labels::weekdayLabels[2], 'b', 2},
           {Labels::noneLabel, 'o', 0}},
          &DateAndTimePage::setWeekday, &DateAndTimePage::Choice::weekday);
    // Indexed by the format's value, with entry 0 for the "none" radio added after the loop. The
    // loop runs to the end of dateFormatLabels, so a new format there needs a letter here.
    constexpr char dateAccelerators[] = {'n', 'S', 'p', 'm', 't', '8', '9'};
    std::vector<Radio> dates;
    for (int value = 1; value < static_cast<int>(dateFormatLabels.size()); ++value) {
        dates.push_back(
            {dateFormatLabels[static_cast<std::size_t>(value)], dateAccelerators[value], value});
    }
    dates.push_back({Labels::noneLabel, dateAccelerators[0], 0});
    group("Date", dates, &DateAndTimePage::setDate, &DateAndTimePage::Choice::date);
    // The "none" radio has the same label in all three groups but another letter in each, 'o', 'n'
    // and 'e', so that Alt reaches each one directly.
    group("Time",
          {{Labels::timeLabels[1], '1', 1},
           {Labels::timeLabels[2], '2', 2},
           {Labels::noneLabel, 'e', 0}},
          &DateAndTimePage::setTime, &DateAndTimePage::Choice::time);
    // Added after the groups and run on each refresh, so the sample follows every choice at once.
    shows_.push_back([&p, preview] { preview->setText(toQString(p.preview())); });
    return page;
}

QWidget* COptions::categoryNamePage() {
    auto* page = new QWidget(this);
    CategoryNameFormatPage& p = form_.categoryNameFormat();
    constexpr int index = Page::CategoryNameFormat;
    auto* layout = new QVBoxLayout(page);
    QVBoxLayout* rows = nullptr;
    QGroupBox* formats = radioGroup(page, "Category Name Format", rows);
    explain(formats, index, "Category Name Format");
    // Indexed by format number. Formats start at 1, so the first entry only fills the place of 0,
    // and each format in categoryNameFormatLabels needs its letter here.
    constexpr char accelerators[] = {'\0', 'C', 'g', 'T', 'x', 'n', 'o'};
    std::vector<QRadioButton*> radios;
    for (int format = 1; format < static_cast<int>(categoryNameFormatLabels.size()); ++format) {
        auto* radio =
            new QRadioButton(accelerated(categoryNameFormatLabels[static_cast<std::size_t>(format)],
                                         accelerators[format]),
                             formats);
        rows->addWidget(radio);
        radios.push_back(radio);
        connect(radio, &QRadioButton::clicked, this, [this, &p, format] {
            p.setFormat(format);
            refresh();
        });
    }
    layout->addWidget(formats);
    QCheckBox* configuration = box(page, index, "Show Con&figuration Name",
                                   [&p](bool on) { p.setShowConfigurationName(on); });
    QCheckBox* category =
        box(page, index, "Show Category Na&me", [&p](bool on) { p.setShowCategoryName(on); });
    layout->addWidget(configuration);
    layout->addWidget(category);
    layout->addStretch();
    shows_.push_back([&p, radios, configuration, category] {
        for (std::size_t i = 0; i < radios.size(); ++i) {
            // The radios count from 0 and the formats from 1: format 3 is radios[2].
            radios[i]->setChecked(p.format() == static_cast<int>(i) + 1);
        }
        configuration->setChecked(p.showConfigurationName());
        category->setChecked(p.showCategoryName());
    });
    return page;
}

QWidget* COptions::miscellaneousPage() {
    auto* page = new QWidget(this);
    MiscellaneousPage& p = form_.miscellaneous();
    // Kept in a local because box() takes only a view of the text; the string must last until the
    // check box has its copy.
    const std::string startText = toBytes(accelerated(MiscellaneousPage::startBox, 'S'));
    QCheckBox* start =
        box(page, Page::Miscellaneous, startText, [&p](bool on) { p.setStartWithSession(on); });
    const std::string toggleText = toBytes(accelerated(MiscellaneousPage::toggleBox, 'w'));
    QCheckBox* toggle =
        box(page, Page::Miscellaneous, toggleText, [&p](bool on) { p.setToggleKeyOn(on); });

    // The page takes or refuses the key pressed; the editor then shows
    // what the page holds.
    auto* editor = new ChordEdit(
        [this, &p](const QKeyCombination& chord) {
            // The page receives Qt's own spelling, for instance "Meta+PgUp"; editorKey() covers
            // the way back, when the page's key is shown.
            p.setToggleKey(toBytes(QKeySequence(chord).toString(QKeySequence::PortableText)));
            refresh();
        },
        page);
    editor->setAccessibleName(toQString(MiscellaneousPage::keyName));
    // Looked up by the bare label; the colon and the accelerator are added only to the visible
    // text below.
    explain(editor, Page::Miscellaneous, MiscellaneousPage::keyLabel);
    auto* label =
        new QLabel(accelerated(MiscellaneousPage::keyLabel, 'K') + QLatin1Char(':'), page);
    label->setBuddy(editor);
    QPushButton* clear =
        button(page, Page::Miscellaneous, toBytes(accelerated(MiscellaneousPage::clearButton, 'l')),
               [&p, editor] {
                   // An empty text removes the key. The focus then goes to the editor, so the next
                   // key pressed is taken as the new one without another click.
                   p.setToggleKey({});
                   editor->setFocus(Qt::OtherFocusReason);
               });
    auto* note = new QLabel(toQString(MiscellaneousPage::noGrabNote), page);
    note->setWordWrap(true);

    auto* keyRow = new QHBoxLayout;
    // The indent places the key row under the box it depends on.
    keyRow->addSpacing(20);
    keyRow->addWidget(label);
    keyRow->addWidget(editor, 1);
    keyRow->addWidget(clear);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(start);
    layout->addWidget(toggle);
    layout->addLayout(keyRow);
    layout->addWidget(note);
    layout->addStretch();
    shows_.push_back([&p, start, toggle, label, editor, clear, note] {
        start->setChecked(p.startWithSession());
        // Two levels: when the key cannot be used at all, everything for it is disabled and the
        // note appears. When it can, the box is enabled, and the label, editor and Clear button
        // follow its check mark.
        const bool enabled = p.toggleKeyEnabled();
        toggle->setEnabled(enabled);
        toggle->setChecked(p.toggleKeyOn());
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(editor),
                           static_cast<QWidget*>(clear)}) {
            w->setEnabled(enabled && p.toggleKeyOn());
        }
        const QKeySequence shown = editorKey(p.toggleKey());
        // After a key press the editor has cleared itself, so it differs from any key the page
        // holds and is filled again. When nothing has changed, the editor is left alone.
        if (editor->keySequence() != shown) {
            const QSignalBlocker quiet(editor);
            editor->setKeySequence(shown);
        }
        note->setVisible(!enabled);
    });
    return page;
}

} // namespace tarvo
