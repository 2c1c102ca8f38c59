/*
 * Shows the help topics in a single window that is built on first use and kept afterwards. A
 * context number or file name is first turned into a resource address, with the contents page
 * standing in for whatever does not exist, and show() then loads that address and brings the
 * window forward.
 */
#include "platform/linux/help_viewer.hpp"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

// The topics are compiled into a static library, where nothing would refer to
// their resource initialiser and the linker would drop it. Global scope, as
// the initialiser's declaration inside the macro must be.
static void initHelpResources() {
    Q_INIT_RESOURCE(help);
}

namespace tarvo {

namespace {

// The static's initialiser runs once however often this is called; the comma expression only gives
// it a value to hold.
void ensureHelpResources() {
    static const bool registered = (initHelpResources(), true);
    (void)registered;
}

// One folder in two spellings: QFile wants the ":/" form, while the URLs given to the browser need
// the "qrc:" scheme.
const QString topicFolder = QStringLiteral(":/help/");
const QString topicAddress = QStringLiteral("qrc:/help/");
const QString topicSuffix = QStringLiteral(".html");

} // namespace

HelpViewer::HelpViewer() {
    ensureHelpResources();
}

HelpViewer::~HelpViewer() = default;

QUrl HelpViewer::contentsUrl() {
    return QUrl(topicAddress + QStringLiteral("index") + topicSuffix);
}

QUrl HelpViewer::topicUrl(int context) {
    // The existence check below finds topics only once the resources are registered; without this
    // a valid number could end at the contents page.
    ensureHelpResources();
    if (context <= 0) {
        return contentsUrl();
    }
    // Topic files are named by the context in lower-case hex: command 42 has context 0x1002a and
    // the file "1002a.html".
    const QString name = QString::number(context, 16) + topicSuffix;
    if (!QFile::exists(topicFolder + name)) {
        return contentsUrl();
    }
    return QUrl(topicAddress + name);
}

QUrl HelpViewer::namedTopicUrl(std::string_view file) {
    ensureHelpResources();
    const QString name = QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size()));
    // A plain file name of the topics' folder, nothing above or beside it.
    if (!name.endsWith(topicSuffix) || name.contains(QLatin1Char('/')) ||
        !QFile::exists(topicFolder + name)) {
        return contentsUrl();
    }
    return QUrl(topicAddress + name);
}

void HelpViewer::showContents() {
    show(contentsUrl());
}

void HelpViewer::showTopic(int context) {
    show(topicUrl(context));
}

void HelpViewer::showNamedTopic(std::string_view file) {
    show(namedTopicUrl(file));
}

void HelpViewer::show(const QUrl& page) {
    // Closing only hides the window, so later calls find it with its size and history. The
    // browser, buttons and shortcut are its children and go with it, which is why browser_ can be
    // a plain pointer.
    if (!window_) {
        window_ = std::make_unique<QWidget>();
        QWidget* window = window_.get();
        window->setWindowTitle(QStringLiteral("TARVO Help"));
        // An open help window must not keep the program running once the
        // main window has closed.
        window->setAttribute(Qt::WA_QuitOnClose, false);

        browser_ = new QTextBrowser(window);
        browser_->setOpenExternalLinks(false);

        auto* contents = new QPushButton(QStringLiteral("&Contents"), window);
        auto* back = new QPushButton(QStringLiteral("&Back"), window);
        auto* forward = new QPushButton(QStringLiteral("&Forward"), window);
        // There is no history yet; the browser's availability signals connected below switch the
        // two buttons from here on.
        back->setEnabled(false);
        forward->setEnabled(false);
        QObject::connect(contents, &QPushButton::clicked, browser_,
                         [browser = browser_] { browser->setSource(contentsUrl()); });
        QObject::connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
        QObject::connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
        QObject::connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
        QObject::connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);

        auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), window);
        QObject::connect(close, &QShortcut::activated, window, &QWidget::close);

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(contents);
        buttons->addWidget(back);
        buttons->addWidget(forward);
        buttons->addStretch();
        auto* layout = new QVBoxLayout(window);
        layout->addLayout(buttons);
        layout->addWidget(browser_);
        window->resize(640, 520);
    }

    browser_->setSource(page);
    // Clears only the minimized flag, so a maximized window comes back maximized. show() alone
    // would leave a minimized window minimized.
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace tarvo
