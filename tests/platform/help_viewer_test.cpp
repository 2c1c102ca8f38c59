// The help window over the compiled-in topics, and the popup help of dialogs,
// offscreen.

#include "options/options_help.hpp"
#include "options/options_sheet.hpp"
#include "platform/linux/help_viewer.hpp"
#include "qt/whats_this.hpp"
#include "state/commands.hpp"
#include "view/button_search.hpp"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <QtTest>

using tarvo::helpContext;
using tarvo::HelpViewer;

namespace {

// Every context number the program opens help with: the Help buttons of the
// dialogs and the commands that have a topic.
const QList<std::pair<const char*, int>>& contexts() {
    // The numbers go through helpContext because a bare command number is not a topic: 32782 alone
    // opens the contents, as a later test checks. The texts become the names of the data rows. A
    // new entry needs a page and a title of its own, or contextNumbersOpenDifferentTopics fails.
    static const QList<std::pair<const char*, int>> table = {
        {"button layout", helpContext(32782)},
        {"button properties", helpContext(32804)},
        {"set icons", helpContext(32881)},
        {"organize categories", helpContext(32867)},
        {"organize favorites", helpContext(32826)},
        {"alarms", helpContext(32865)},
        {"show schedule", helpContext(32817)},
        {"default sounds", helpContext(235)},
        {"download data", helpContext(236)},
        {"add installed applications", helpContext(33100)},
        {"settings", helpContext(32888)},
        {"create configuration", helpContext(32905)},
        {"save configuration", helpContext(32912)},
        {"save configuration as", helpContext(32889)},
        {"backup configuration", helpContext(32897)},
        {"load configuration", helpContext(32890)},
        {"rename configuration", helpContext(32900)},
        {"delete configuration", helpContext(32903)},
        {"help topics", helpContext(57670)},
        {"about", helpContext(57664)},
    };
    return table;
}

// Lists the pages from the compiled-in resources, subfolders included, so a newly added page is
// tested without being named here. Sorting keeps the order of the test rows steady.
QStringList topicFiles() {
    QStringList files;
    QDirIterator it(QStringLiteral(":/help"), {QStringLiteral("*.html")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << it.next();
    }
    files.sort();
    return files;
}

// Resource paths and URLs spell the same file differently: ":/help/index.html" becomes
// "qrc:/help/index.html". The URL form is needed to resolve relative links.
QUrl urlOf(const QString& resource) {
    return QUrl(QStringLiteral("qrc") + resource);
}

// The way back from urlOf. Only the path is kept, so "qrc:/help/settings-misc.html#toggle-key"
// gives ":/help/settings-misc.html", a name QFile can open.
QString resourceOf(const QUrl& url) {
    return QLatin1Char(':') + url.path();
}

// A page as the browser shows it, with the links and pictures it offers.
struct Page {
    QString title;
    QString plainText;
    // Targets as written in the page, still relative and with their fragment; callers resolve them
    // against the page's own URL. A link whose text changes format on the way is listed once for
    // each piece.
    QStringList links;
    QStringList pictures;
    // Names that a fragment such as #toggle-key can point to.
    QSet<QString> anchors;
};

// Lets QTextDocument parse the HTML, the same engine that QTextBrowser displays with, and collects
// links, pictures and anchors from the character formats of the text. What that engine drops from
// a page is therefore missing here too.
Page load(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        // A page that cannot be opened gives an empty Page, so callers notice it by the empty
        // title or the missing links, not by an error.
        return {};
    }
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    Page page;
    page.title = document.metaInformation(QTextDocument::DocumentTitle);
    page.plainText = document.toPlainText();
    // Formats belong to fragments, runs of text with one format, and fragments belong to blocks,
    // so both levels have to be walked.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            for (const QString& name : format.anchorNames()) {
                page.anchors.insert(name);
            }
            // A named anchor also counts as an anchor but leads nowhere, so the target has to be
            // checked as well.
            if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                page.links << format.anchorHref();
            }
            if (format.isImageFormat()) {
                page.pictures << format.toImageFormat().name();
            }
        }
    }
    return page;
}

// Which widgets were asked to show their What's This text.
class WhatsThisRecorder final : public QObject {
public:
    // Notes the object name, which is how the tests identify a control, and lets the event pass,
    // so the help is shown as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WhatsThis) {
            shown << watched->objectName();
        }
        return false;
    }
    QStringList shown;
};

// Ends the context-menu requests that reach the dialog itself unanswered:
// the dialog's own What's This menu would wait for a choice.
class StopUnansweredMenus final : public QObject {
public:
    // Returning true ends the event here. Other events give false and go on to the dialog.
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::ContextMenu;
    }
};

// A dialog with the kinds of controls the program's dialogs have: a label
// sharing the text of its field, radio buttons sharing their group's text
// unless they have their own, and a button without help.
class NotesDialog {
public:
    // Builds the controls, lays them out and then installs the event filters. The order of that
    // last part matters, because Qt calls the filter installed last first.
    NotesDialog() {
        auto* nameLabel = make<QLabel>("nameLabel", &dialog_);
        nameLabel->setText(QStringLiteral("&Name"));
        auto* name = make<QLineEdit>("name", &dialog_);
        // A buddy lets the label's mnemonic move the focus to the field. The help text is still
        // given to both separately below.
        nameLabel->setBuddy(name);
        auto* mode = make<QGroupBox>("mode", &dialog_);
        // The radio buttons are children of the group box, which is what lets a button without a
        // text of its own fall back on the group's.
        auto* normal = make<QRadioButton>("normal", mode);
        auto* maximized = make<QRadioButton>("maximized", mode);
        auto* apply = make<QPushButton>("apply", &dialog_);
        auto* cancel = make<QPushButton>("cancel", &dialog_);
        normal->setText(QStringLiteral("Normal"));
        maximized->setText(QStringLiteral("Maximized"));
        apply->setText(QStringLiteral("Apply"));
        cancel->setText(QStringLiteral("Cancel"));

        auto* modes = new QVBoxLayout(mode);
        modes->addWidget(normal);
        modes->addWidget(maximized);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(apply);
        buttons->addWidget(cancel);
        auto* layout = new QVBoxLayout(&dialog_);
        // The wide margin leaves a strip without controls along the edge. The test that clicks at
        // (2, 2) depends on it.
        layout->setContentsMargins(20, 20, 20, 20);
        layout->addWidget(nameLabel);
        layout->addWidget(name);
        layout->addWidget(mode);
        layout->addLayout(buttons);

        // Installed first, so it runs after the filter under test.
        dialog_.installEventFilter(&stopper_);
        // The buttons normal and cancel are left out on purpose: the first has a group with a text
        // to fall back on, the second has nothing.
        tarvo::installWhatsThis(&dialog_, {{nameLabel, nameText()},
                                           {name, nameText()},
                                           {mode, modeText()},
                                           {maximized, maximizedText()},
                                           {apply, applyText()}});
        // Goes over the children only, not the dialog itself, so the recorder reports controls.
        // Installed last, it sees each What's This event before the other filters on that widget
        // can end it.
        for (QWidget* widget : dialog_.findChildren<QWidget*>()) {
            widget->installEventFilter(&recorder);
        }
    }

    static QString nameText() { return QStringLiteral("The name shown on the button."); }
    static QString modeText() { return QStringLiteral("How the window opens."); }
    static QString maximizedText() { return QStringLiteral("Opens the window full size."); }
    static QString applyText() { return QStringLiteral("Keeps the changes."); }

    QDialog& dialog() { return dialog_; }
    // Finds a control by the object name given in make, and gives null for a name that is not
    // there.
    QWidget* control(const QString& name) { return dialog_.findChild<QWidget*>(name); }

    // Declared before dialog_, like stopper_, and so destroyed after it: the filters outlive the
    // widgets they watch.
    WhatsThisRecorder recorder;

private:
    // The object name is set for each control because both control() and the recorder work with
    // it. The parent owns the widget, so nothing is deleted by hand.
    template <typename T> static T* make(const char* name, QWidget* parent) {
        auto* widget = new T(parent);
        widget->setObjectName(QString::fromUtf8(name));
        return widget;
    }

    StopUnansweredMenus stopper_;
    QDialog dialog_;
};

} // namespace

// Qt Test runs the private slots and takes the rows for a test from the slot of the same name with
// _data added. Renaming one of such a pair means renaming the other, or the test loses its rows.
class HelpViewerTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test and each data row. A What's This popup left open would otherwise still
    // be there when the next one starts.
    void cleanup() { QWhatsThis::hideText(); }

    void everyContextNumberOpensItsOwnTopic_data() {
        QTest::addColumn<int>("context");
        for (const auto& [what, context] : contexts()) {
            QTest::newRow(what) << context;
        }
    }
    void everyContextNumberOpensItsOwnTopic() {
        QFETCH(int, context);
        HelpViewer viewer;
        viewer.showTopic(context);

        QTextBrowser* browser = viewer.browser();
        QVERIFY(browser != nullptr);
        QVERIFY(viewer.window()->isVisible());
        QCOMPARE(viewer.window()->windowTitle(), QStringLiteral("TARVO Help"));
        // The contents page is what an unknown number opens, so landing there would mean that the
        // number has no topic.
        QVERIFY(browser->source() != HelpViewer::contentsUrl());
        QVERIFY(QFile::exists(resourceOf(browser->source())));
        QVERIFY(!browser->documentTitle().isEmpty());
        // Guards against a topic page that was copied from the contents and kept its title.
        QVERIFY(browser->documentTitle() != load(QStringLiteral(":/help/index.html")).title);
        QVERIFY(!browser->toPlainText().trimmed().isEmpty());
    }

    void contextNumbersOpenDifferentTopics() {
        QSet<QUrl> pages;
        QSet<QString> titles;
        // One viewer serves the whole loop, so this also covers going from one topic to the next
        // in an open window.
        HelpViewer viewer;
        for (const auto& [what, context] : contexts()) {
            viewer.showTopic(context);
            pages.insert(viewer.browser()->source());
            titles.insert(viewer.browser()->documentTitle());
        }
        // Sets drop duplicates. Two numbers leading to one page, or two pages sharing a title,
        // would make the count smaller than the table.
        QCOMPARE(pages.size(), contexts().size());
        QCOMPARE(titles.size(), contexts().size());
    }

    void unknownContextNumberOpensContents_data() {
        QTest::addColumn<int>("context");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -1;
        // Valid as a command and listed in contexts(), but there it goes through helpContext
        // first. Without that step it must not be taken for a topic.
        QTest::newRow("a bare command identifier") << 32782;
        QTest::newRow("no command") << helpContext(0);
        // One above the number of the button layout topic, so a lookup that settles for the
        // nearest entry would be caught.
        QTest::newRow("next to a topic") << helpContext(32783);
        QTest::newRow("a category command") << helpContext(32771);
        QTest::newRow("far above") << 0x7fffffff;
    }
    void unknownContextNumberOpensContents() {
        QFETCH(int, context);
        HelpViewer viewer;
        // From a topic, so staying on the page shown before is caught too.
        viewer.showTopic(helpContext(32804));
        viewer.showTopic(context);
        QCOMPARE(viewer.browser()->source(), HelpViewer::contentsUrl());
        QVERIFY(viewer.window()->isVisible());
    }

    // The settings sheet's pages open their topics by name, one each; a name
    // that is not a topic of the help, or reaches outside its folder, opens
    // the contents.
    void eachSettingsPageOpensItsOwnTopic() {
        HelpViewer viewer;
        QSet<QUrl> pages;
        // Runs up to the form's own page count, so a page added to the settings sheet needs a
        // topic before this test passes again.
        for (int page = 0; page < tarvo::OptionsForm::pageCount; ++page) {
            viewer.showNamedTopic(tarvo::optionsPageTopic(page));
            const QUrl shown = viewer.browser()->source();
            QVERIFY(shown != HelpViewer::contentsUrl());
            QVERIFY(QFile::exists(resourceOf(shown)));
            pages.insert(shown);
        }
        QCOMPARE(pages.size(), tarvo::OptionsForm::pageCount);
        // An index outside the sheet gives the topic of the settings command as a whole, not the
        // contents.
        QCOMPARE(HelpViewer::namedTopicUrl(tarvo::optionsPageTopic(-1)),
                 HelpViewer::topicUrl(helpContext(tarvo::command::settings)));
        // Covers a file that does not exist, a way out of the folder and back in, a name lacking
        // its ending and an absolute path. The last three resemble real pages, so the name has to
        // match exactly and not merely lead to a file.
        for (const char* name : {"nothing.html", "../help/index.html", "settings-misc",
                                 "/help/settings-misc.html", ""}) {
            QCOMPARE(HelpViewer::namedTopicUrl(name), HelpViewer::contentsUrl());
        }
    }

    void contentsOpensTheContentsPage() {
        HelpViewer viewer;
        // Starts on a topic, so that the contents page shown afterwards is the work of
        // showContents.
        viewer.showTopic(helpContext(32905));
        viewer.showContents();
        QCOMPARE(viewer.browser()->source(), HelpViewer::contentsUrl());
        QCOMPARE(viewer.browser()->documentTitle(),
                 load(QStringLiteral(":/help/index.html")).title);
    }

    void oneWindowServesEveryCall() {
        HelpViewer viewer;
        // The window is made by the first call that shows something, so callers have to expect
        // null before that.
        QVERIFY(viewer.window() == nullptr);
        viewer.showContents();
        QWidget* window = viewer.window();
        QVERIFY(window != nullptr);
        // Closing only hides the window. The same pointer has to be valid and visible again after
        // the next call.
        window->close();
        QVERIFY(!window->isVisible());

        viewer.showTopic(helpContext(32912));
        QCOMPARE(viewer.window(), window);
        QVERIFY(window->isVisible());
        int helpWindows = 0;
        // The list of top-level widgets includes hidden ones, so a second window that was made and
        // not shown would be counted too.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            helpWindows += widget->windowTitle() == QStringLiteral("TARVO Help") ? 1 : 0;
        }
        QCOMPARE(helpWindows, 1);
    }

    void contentsButtonReturnsToTheContents() {
        HelpViewer viewer;
        viewer.showTopic(helpContext(32890));
        QPushButton* contents = nullptr;
        for (QPushButton* button : viewer.window()->findChildren<QPushButton*>()) {
            // The button is found by its label, where the ampersand marks the mnemonic and is part
            // of the text.
            if (button->text() == QStringLiteral("&Contents")) {
                contents = button;
            }
        }
        QVERIFY(contents != nullptr);
        contents->click();
        QCOMPARE(viewer.browser()->source(), HelpViewer::contentsUrl());
    }

    void everyLinkOfEveryPageResolves_data() {
        QTest::addColumn<QString>("resource");
        const QStringList files = topicFiles();
        // Without this check, help pages missing from the program would leave no rows, and there
        // would be nothing to fail.
        QVERIFY(files.contains(QStringLiteral(":/help/index.html")));
        for (const QString& file : files) {
            QTest::newRow(file.toUtf8().constData()) << file;
        }
    }
    void everyLinkOfEveryPageResolves() {
        QFETCH(QString, resource);
        const Page page = load(resource);
        QVERIFY2(!page.title.isEmpty(), "every page has a title");
        QVERIFY(!page.plainText.trimmed().isEmpty());

        const QUrl base = urlOf(resource);
        for (const QString& reference : page.links + page.pictures) {
            // Resolves the way the browser does: "command-line.html" on the page
            // qrc:/help/settings-misc.html gives qrc:/help/command-line.html, and a bare fragment
            // stays on the same page.
            const QUrl target = base.resolved(QUrl(reference));
            // Kept in a variable because the checks below take a plain pointer into it, which has
            // to stay valid for as long as they use it.
            const QByteArray where = (resource + QStringLiteral(" -> ") + reference).toUtf8();
            // Topics stay inside the program: no external pages or pictures.
            QVERIFY2(target.scheme() == QStringLiteral("qrc"), where.constData());
            QVERIFY2(QFile::exists(resourceOf(target)), where.constData());
            // An existing page is not enough for a link with a fragment. The browser would open it
            // at the top if the anchor were missing, so the target page is loaded and its anchors
            // are searched.
            if (target.hasFragment()) {
                QVERIFY2(load(resourceOf(target)).anchors.contains(target.fragment()),
                         where.constData());
            }
        }
    }

    // The topics speak of this program on this desktop: the contents lead to
    // each, and each says what the user needs to know there.
    void topicsFitTheProgram_data() {
        QTest::addColumn<QString>("file");
        // Texts the page has to contain, and in the next column texts it must not contain. Both
        // are compared with the case respected.
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<QStringList>("never");
        // Turns the literals of a row into the QStringList that the column expects, since the type
        // streamed in has to match the declared one.
        const auto words = [](std::initializer_list<const char*> list) {
            QStringList out;
            for (const char* word : list) {
                out << QString::fromUtf8(word);
            }
            return out;
        };
        QTest::newRow("e-mail utility")
            << "1801c.html" << words({"E-Mail", "Popup Text", "Button Properties", "Apply"})
            << QStringList();
        QTest::newRow("button properties")
            << "18024.html" << words({"desktop entry", "Control Panel", "E-Mail"})
            << words({"My Computer"});
        QTest::newRow("auto-hide")
            << "autohide.html" << words({"rolls up", "push-pin"}) << QStringList();
        QTest::newRow("docking") << "docking.html" << words({"top", "left", "bottom", "right"})
                                 << QStringList();
        QTest::newRow("settings") << "18078.html"
                                  << words({"Window Placement", "Window Options", "Menu Bar",
                                            "Sounds", "Button Properties", "Date and Time",
                                            "Cat. Name Format", "Miscellaneous", "Apply", "Ctrl+S"})
                                  << QStringList();
        // The banned word "Windows" does not rule out "Window Options" or "windows", as the
        // comparison looks for that exact run of letters.
        QTest::newRow("settings: miscellaneous")
            << "settings-misc.html"
            << words({"Start Tarvo when I log in", "autostart", "tarvo-start", "XDG_CONFIG_HOME"})
            << words({"Windows", "StartUp"});
        QTest::newRow("tray") << "tray.html" << words({"click", "right click", "Exit"})
                              << QStringList();
        // The expected folders are written with their variables, so the page has to name the
        // variable and not one user's expanded path.
        QTest::newRow("special buttons")
            << "special-buttons.html"
            << words({"file manager", "All of the Above", "92", "Text on Buttons",
                      "$XDG_CONFIG_HOME/autostart", "$XDG_DATA_HOME/applications",
                      "/usr/share/applications", "adds no button"})
            << words({"Explorer.exe", "CSIDL", "registry"});
        QTest::newRow("starter categories")
            << "starter-categories.html"
            << words({"Want Some Buttons?", "Games", "Editors", "Folders", "System Tools",
                      "Utilities", "desktop entry", "$XDG_DATA_DIRS"})
            << words({"Solitaire.exe", "NotePad", "ScanDisk", "MSPaint"});
        QTest::newRow("installed applications")
            << "1814c.html"
            << words({"Add Installed Applications...", "$XDG_DATA_HOME/applications",
                      "$XDG_DATA_DIRS", "NoDisplay", "OnlyShowIn", "$XDG_CURRENT_DESKTOP", "Ctrl",
                      "the category is full", "Undo Last Change"})
            << words({"Start Menu", "registry"});
        QTest::newRow("find by typing")
            << "find-by-typing.html"
            << words({"popup text", "button text", "target", "begins a word", "launched more often",
                      "Up", "Down", "Page Up", "Enter", "Alt+Enter", "Esc", "tarvo --search",
                      "docked"})
            << QStringList();
        QTest::newRow("command line")
            << "command-line.html"
            << words({"--show", "--hide", "--toggle", "--search [TEXT]", "--category NAME",
                      "--help", "hidden in the tray", "GNOME", "KDE Plasma", "Xfce", "Wayland",
                      "Custom Shortcuts", "Application Shortcuts"})
            << QStringList();
        // Bans only the two words together, so the page may still speak of Windows itself.
        QTest::newRow("consolidate icons")
            << "180be.html" << words({"Icons", ".exe", ".ico", ".dll", ".icl", "Undo Changes"})
            << words({"Windows folder"});
    }
    void topicsFitTheProgram() {
        QFETCH(QString, file);
        QFETCH(QStringList, says);
        QFETCH(QStringList, never);
        // The contents page has to link to the file by exactly this name. A link with a fragment
        // added would not match.
        QVERIFY(load(QStringLiteral(":/help/index.html")).links.contains(file));
        const Page page = load(QStringLiteral(":/help/") + file);
        for (const QString& text : says) {
            // Searches the plain text, so markup inside a phrase, such as a bold word, does not
            // hide it. The message shows the text that was missing.
            QVERIFY2(page.plainText.contains(text), qPrintable(text));
        }
        for (const QString& text : never) {
            QVERIFY2(!page.plainText.contains(text), qPrintable(text));
        }
    }

    // Topics lead to each other where the user needs the other: the key of
    // the Miscellaneous page to the command line and back, and the search
    // field's popup help names its topic.
    void topicsLeadWhereTheyBelong() {
        const struct {
            const char* from;
            const char* to;
        } links[] = {
            {"settings-misc.html", "command-line.html"},
            {"command-line.html", "settings-misc.html#toggle-key"},
            {"command-line.html", "find-by-typing.html"},
            {"find-by-typing.html", "command-line.html"},
        };
        // Compares links as written, fragment included. Pointing "settings-misc.html#toggle-key"
        // at the page alone would fail here, although the page would still open.
        for (const auto& link : links) {
            QVERIFY2(load(QStringLiteral(":/help/") + QString::fromUtf8(link.from))
                         .links.contains(QString::fromUtf8(link.to)),
                     qPrintable(QString::fromUtf8(link.from) + QStringLiteral(" -> ") +
                                QString::fromUtf8(link.to)));
        }
        const QString title = load(QStringLiteral(":/help/find-by-typing.html")).title;
        // Needed before the next check, because every string contains the empty one and a page
        // without a title would pass.
        QVERIFY(!title.isEmpty());
        // Built from pointer and length, so the text does not have to end in a zero character.
        QVERIFY(QString::fromUtf8(tarvo::searchFieldHelp.data(),
                                  static_cast<qsizetype>(tarvo::searchFieldHelp.size()))
                    .contains(title));
    }

    void everyPageIsReachableFromTheContents() {
        // Follows the links from the contents page by page, taking the oldest pending one first,
        // and then compares what was reached with the files that exist.
        QSet<QString> reached;
        QStringList pending = {QStringLiteral(":/help/index.html")};
        while (!pending.isEmpty()) {
            const QString resource = pending.takeFirst();
            // Topics link back to each other, so without this check the walk would go round for
            // ever.
            if (reached.contains(resource)) {
                continue;
            }
            reached.insert(resource);
            for (const QString& link : load(resource).links) {
                // Dropping the fragment makes links to different places of one page count as that
                // one page.
                const QUrl target =
                    urlOf(resource).resolved(QUrl(link)).adjusted(QUrl::RemoveFragment);
                pending << resourceOf(target);
            }
        }
        for (const QString& file : topicFiles()) {
            QVERIFY2(reached.contains(file), file.toUtf8().constData());
        }
    }

    void installWhatsThisGivesEachControlItsText() {
        NotesDialog notes;
        QCOMPARE(notes.control(QStringLiteral("nameLabel"))->whatsThis(), NotesDialog::nameText());
        QCOMPARE(notes.control(QStringLiteral("name"))->whatsThis(), NotesDialog::nameText());
        QCOMPARE(notes.control(QStringLiteral("mode"))->whatsThis(), NotesDialog::modeText());
        QCOMPARE(notes.control(QStringLiteral("maximized"))->whatsThis(),
                 NotesDialog::maximizedText());
        QCOMPARE(notes.control(QStringLiteral("apply"))->whatsThis(), NotesDialog::applyText());
        // The radio button's own text stays empty even though its group has one. The group's text
        // is found when help is asked for, not copied at installation.
        QVERIFY(notes.control(QStringLiteral("normal"))->whatsThis().isEmpty());
        QVERIFY(notes.control(QStringLiteral("cancel"))->whatsThis().isEmpty());
    }

    void f1ShowsTheNoteOfTheFocusedControl_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("dialogShortcut");
        QTest::newRow("an edit") << "name"
                                 << "name" << false;
        QTest::newRow("a button") << "apply"
                                  << "apply" << false;
        QTest::newRow("a radio button of its own") << "maximized"
                                                   << "maximized" << false;
        // The recorder names the widget that shows the text, so the group box is expected although
        // the radio button has the focus.
        QTest::newRow("a radio button of its group") << "normal"
                                                     << "mode" << false;
        // F1 then still reaches the dialog, whose shortcut may open its topic.
        QTest::newRow("a control without a note") << "cancel"
                                                  << "" << true;
    }
    void f1ShowsTheNoteOfTheFocusedControl() {
        QFETCH(QString, focus);
        QFETCH(QString, shown);
        QFETCH(bool, dialogShortcut);
        NotesDialog notes;
        bool shortcutUsed = false;
        // Stands in for a dialog that opens its own help topic with F1. It shows whether the key
        // was used up by the control's note or passed on.
        auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &notes.dialog());
        connect(f1, &QShortcut::activated, this, [&shortcutUsed] { shortcutUsed = true; });
        notes.dialog().show();
        notes.dialog().activateWindow();
        // Key events and shortcuts depend on the active window, so the test has to wait until the
        // dialog is one.
        QVERIFY(QTest::qWaitForWindowActive(&notes.dialog()));
        QWidget* control = notes.control(focus);
        control->setFocus();
        // Makes sure that the control accepted the focus; otherwise a wrong result below could
        // come from the test's own set-up.
        QCOMPARE(notes.dialog().focusWidget(), control);

        QTest::keyClick(control, Qt::Key_F1);

        // Compares the whole list, so a note shown twice, or by the control and its group both,
        // fails as well.
        QCOMPARE(notes.recorder.shown, shown.isEmpty() ? QStringList() : QStringList{shown});
        QCOMPARE(shortcutUsed, dialogShortcut);
    }

    void contextMenuShowsTheNoteOfItsControl_data() {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        QTest::newRow("key on a button") << true << "apply"
                                         << "apply";
        QTest::newRow("key on a radio button of its group") << true << "normal"
                                                            << "mode";
        QTest::newRow("key on a control without a note") << true << "cancel"
                                                         << "";
        // A label takes no focus by default, so its note is tested with the mouse only.
        QTest::newRow("click on a label") << false << "nameLabel"
                                          << "nameLabel";
        QTest::newRow("click on a radio button of its own") << false << "maximized"
                                                            << "maximized";
        QTest::newRow("click on a radio button of its group") << false << "normal"
                                                              << "mode";
        QTest::newRow("click on a control without a note") << false << "cancel"
                                                           << "";
    }
    void contextMenuShowsTheNoteOfItsControl() {
        QFETCH(bool, byKey);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        NotesDialog notes;
        notes.dialog().show();
        QVERIFY(QTest::qWaitForWindowExposed(&notes.dialog()));
        QWidget* target = notes.control(control);
        if (byKey) {
            target->setFocus();
        }
        // A request by key is about the focused control, wherever the pointer is.
        const QPoint at =
            byKey ? target->mapFrom(&notes.dialog(), QPoint(2, 2)) : target->rect().center();
        // The local and the global position describe the same point. For a key request that point
        // lies near the dialog's corner, away from the control, so choosing by position would find
        // the wrong widget.
        QContextMenuEvent request(byKey ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse,
                                  at, target->mapToGlobal(at));
        // Delivered at once, so the recorder is filled when the call returns. A request that
        // nobody answers travels up to the dialog, where the stopper ends it.
        QApplication::sendEvent(target, &request);

        QCOMPARE(notes.recorder.shown, shown.isEmpty() ? QStringList() : QStringList{shown});
    }

    void clickOnTheDialogOutsideTheControlsShowsNothing() {
        NotesDialog notes;
        notes.dialog().show();
        QVERIFY(QTest::qWaitForWindowExposed(&notes.dialog()));
        const QPoint corner(2, 2);
        // Confirms that the point lies in the margin. With a control there, the test would say
        // nothing about the dialog's own area.
        QVERIFY(notes.dialog().childAt(corner) == nullptr);
        QContextMenuEvent request(QContextMenuEvent::Mouse, corner,
                                  notes.dialog().mapToGlobal(corner));
        QApplication::sendEvent(&notes.dialog(), &request);
        // A click beside the controls must not be credited to a neighbour or to the control that
        // has the focus.
        QVERIFY(notes.recorder.shown.isEmpty());
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file has to be included after
// it because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(HelpViewerTest)
#include "help_viewer_test.moc"
