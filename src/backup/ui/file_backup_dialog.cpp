/*
 * Lets the user back up a dropped file or folder, leaving the copying itself to the form. A drop,
 * or the form's start path, reaches backUp, which asks the form to start, locks the controls and
 * starts the poll timer. Each tick runs follow, which takes a view from the form, shows it and,
 * once the run has ended, stops the timer and unlocks the controls. The form is held by reference
 * and still used in the destructor, so it must outlive the dialog.
 */
#include "backup/ui/file_backup_dialog.hpp"

#include "qt/app_icon.hpp"
#include "qt/dialog_fit.hpp"
#include "qt/qt_text.hpp"
#include "qt/whats_this.hpp"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// How often the dialog looks at the run.
constexpr int pollMilliseconds = 50;
// A path given at the start is backed up this long after the dialog shows.
constexpr int startDelayMilliseconds = 500;

// The drop picture: a hoop with its net, drawn at any size.
class DropPicture final : public QWidget {
public:
    explicit DropPicture(QWidget* parent) : QWidget(parent) { setMinimumSize(160, 126); }
    QSize sizeHint() const override { return {200, 158}; }

protected:
    // Every position is a fraction of the drawing area, so the picture scales with the widget. The
    // area is inset by 4 pixels a side to leave room for the pen widths: at the size hint of 200
    // by 158 it is 192 by 150.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
        const qreal w = area.width();
        const qreal h = area.height();
        const QPointF o = area.topLeft();
        // The board.
        const QRectF board(o.x() + w * 0.15, o.y(), w * 0.7, h * 0.42);
        p.setPen(QPen(QColor(0x44, 0x44, 0x44), 2));
        p.setBrush(QColor(0xf4, 0xf4, 0xf0));
        p.drawRoundedRect(board, 4, 4);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xc8, 0x32, 0x1e), 2));
        p.drawRect(
            QRectF(board.center().x() - w * 0.12, board.bottom() - h * 0.2, w * 0.24, h * 0.15));
        // The net, hanging from the rim.
        const qreal rimY = board.bottom() - h * 0.03;
        const qreal left = o.x() + w * 0.3;
        const qreal right = o.x() + w * 0.7;
        const qreal bottomLeft = o.x() + w * 0.4;
        const qreal bottomRight = o.x() + w * 0.6;
        const qreal bottom = o.y() + h * 0.98;
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.2));
        constexpr int strands = 7;
        // The loop includes both ends, so 7 gaps give 8 strands. With t running from 0 to 1, the
        // first and last strands form the slanted sides of the net.
        for (int i = 0; i <= strands; ++i) {
            const qreal t = static_cast<qreal>(i) / strands;
            const QPointF top(left + (right - left) * t, rimY);
            const QPointF end(bottomLeft + (bottomRight - bottomLeft) * t, bottom);
            p.drawLine(top, end);
        }
        // Dividing by 4.5 rather than 4 keeps the lowest row, at t of about 0.89, above the strand
        // ends. Its ends are interpolated along the same slanted sides, so the rows meet the outer
        // strands.
        for (int row = 1; row <= 4; ++row) {
            const qreal t = row / 4.5;
            const qreal y = rimY + (bottom - rimY) * t;
            const qreal l = left + (bottomLeft - left) * t;
            const qreal r = right + (bottomRight - right) * t;
            p.drawLine(QPointF(l, y), QPointF(r, y));
        }
        // The rim.
        p.setPen(QPen(QColor(0xe0, 0x64, 0x14), 4));
        // Centred on rimY and drawn last, so that it covers the upper ends of the strands.
        p.drawEllipse(QRectF(left, rimY - h * 0.04, right - left, h * 0.08));
    }
};

// Looks at the first URL alone, because that is the one dropEvent uses. A web link in first place
// therefore refuses the drag even if local files follow it.
bool hasLocalFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) {
        return false;
    }
    const QList<QUrl> urls = data->urls();
    return !urls.isEmpty() && urls.first().isLocalFile();
}

} // namespace

CFileBackupDlg::CFileBackupDlg(FileBackupForm& form, std::function<void()> exitProgram,
                               QWidget* parent)
    : QDialog(parent), form_(form), exitProgram_(std::move(exitProgram)),
      counter_(new QLabel(this)), source_(new QLineEdit(this)), destination_(new QLineEdit(this)),
      copyFiles_(new QCheckBox(QStringLiteral("Copy Files"), this)),
      subFolders_(new QCheckBox(QStringLiteral("Copy Everything in Sub Folders"), this)),
      progress_(new QProgressBar(this)), enable_(new QPushButton(this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)), poll_(new QTimer(this)) {
    setWindowTitle(toQString(FileBackupForm::title));
    setWindowIcon(appIcon());
    setAcceptDrops(true);

    auto* menuBar = new QMenuBar(this);
    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    setRoot_ = file->addAction(QStringLiteral("&Set Root Folder"));
    showRoot_ = file->addAction(QStringLiteral("Show &Root Folder"));
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("E&xit"));

    auto* picture = new DropPicture(this);
    picture->setAccessibleName(QStringLiteral("Drop files here"));
    counter_->setAlignment(Qt::AlignCenter);
    counter_->setAccessibleName(QStringLiteral("Files handled"));
    auto* copying = new QLabel(QStringLiteral("Copying"), this);
    auto* to = new QLabel(QStringLiteral("To"), this);
    copying->setBuddy(source_);
    to->setBuddy(destination_);
    source_->setAccessibleName(copying->text());
    destination_->setAccessibleName(to->text());
    // A line edit takes drops by default. With that switched off, a drag over these fields passes
    // up to the dialog and is handled like one anywhere else.
    for (QLineEdit* field : {source_, destination_}) {
        field->setReadOnly(true);
        field->setAcceptDrops(false);
        field->setMinimumWidth(360);
    }
    copyFiles_->setChecked(true);
    subFolders_->setChecked(true);
    progress_->setAccessibleName(QStringLiteral("Backup progress"));
    progress_->hide();
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    enable_->setText(toQString(form_.enableButtonText()));

    auto* options = new QHBoxLayout;
    options->addWidget(copyFiles_);
    options->addWidget(subFolders_);
    options->addWidget(progress_, 1);
    options->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(enable_);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(cancel_);
    auto* fields = new QVBoxLayout;
    fields->addWidget(counter_);
    fields->addWidget(copying);
    fields->addWidget(source_);
    fields->addWidget(to);
    fields->addWidget(destination_);
    fields->addLayout(options);
    fields->addStretch();
    fields->addLayout(buttons);
    auto* body = new QHBoxLayout;
    body->addWidget(picture);
    body->addLayout(fields, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(body);
    fitToTitle(this);

    using Control = FileBackupForm::Control;
    const auto text = [](Control control) {
        return toQString(FileBackupForm::controlHelp(control));
    };
    // Each label shares the help text of the field it names, so asking about either gives the same
    // answer.
    installWhatsThis(this, {{picture, text(Control::Picture)},
                            {counter_, text(Control::Counter)},
                            {copying, text(Control::Source)},
                            {source_, text(Control::Source)},
                            {to, text(Control::Destination)},
                            {destination_, text(Control::Destination)},
                            {copyFiles_, text(Control::CopyFiles)},
                            {subFolders_, text(Control::SubFolders)},
                            {progress_, text(Control::Progress)},
                            {enable_, text(Control::Enable)},
                            {help, text(Control::Help)},
                            {cancel_, text(Control::Cancel)}});

    connect(setRoot_, &QAction::triggered, this, [this] { form_.setRootFolder(); });
    connect(showRoot_, &QAction::triggered, this, [this] { form_.showRootFolder(); });
    connect(exit, &QAction::triggered, this, [this] {
        // The timer below takes this local copy by move, so the member keeps its function. The
        // virtual reject then cancels a run and waits for it before the exit function is queued.
        std::function<void()> exitProgram = exitProgram_;
        reject();
        if (exitProgram) {
            // From the event loop, once this dialog's own has ended.
            QTimer::singleShot(0, parentWidget() ? parentWidget() : nullptr,
                               std::move(exitProgram));
        }
    });
    connect(enable_, &QPushButton::clicked, this, [this] {
        form_.toggleEnabled();
        enable_->setText(toQString(form_.enableButtonText()));
    });
    connect(help, &QPushButton::clicked, this, [this] { form_.showHelp(); });
    // During a run the button asks for a stop and leaves the dialog open; a later tick of follow
    // then shows the end. With no run there is nothing to wait for, so the base class closes the
    // dialog directly.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (form_.running()) {
            form_.cancel();
        } else {
            QDialog::reject();
        }
    });
    poll_->setInterval(pollMilliseconds);
    connect(poll_, &QTimer::timeout, this, &CFileBackupDlg::follow);

    // With a start path, the form also decides whether the dialog closes itself after that run.
    // The flag is set before the timer starts because backUp and follow both read it.
    if (!form_.startPath().empty()) {
        closeAfterRun_ = form_.closeWhenDone();
        // The dialog is the timer's context object, so the call is dropped if the dialog is
        // destroyed within the delay.
        QTimer::singleShot(startDelayMilliseconds, this, [this] { backUp(form_.startPath()); });
    }
}

CFileBackupDlg::~CFileBackupDlg() {
    // A run still going stops before the form that holds it goes.
    form_.cancel();
    // The wait follows the cancel request; in the other order the destructor would sit through the
    // rest of the copy.
    form_.waitForRun();
}

// Escape and the window's close button arrive here too. A run is cancelled and waited for before
// closing, which blocks the interface until the run has stopped.
void CFileBackupDlg::reject() {
    if (form_.running()) {
        form_.cancel();
        form_.waitForRun();
        // Polls at once instead of waiting for the next tick, so the end of the run can be handled
        // before the dialog closes.
        follow();
    }
    QDialog::reject();
}

// Qt sends the later move and drop events of a drag only if this one is accepted.
void CFileBackupDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (hasLocalFile(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void CFileBackupDlg::dragMoveEvent(QDragMoveEvent* event) {
    if (hasLocalFile(event->mimeData())) {
        event->acceptProposedAction();
    }
}

// The drop is accepted only after a path has been obtained from the URL, so one that gives no path
// is left unaccepted and starts nothing.
void CFileBackupDlg::dropEvent(QDropEvent* event) {
    if (!hasLocalFile(event->mimeData())) {
        return;
    }
    // The first of the dropped paths.
    const std::optional<std::string> path = droppedPath(event->mimeData()->urls().first());
    if (!path) {
        return;
    }
    event->acceptProposedAction();
    backUp(*path);
}

// Starts a backup with the options as they are ticked now. If the form refuses, no timer is
// started and follow will never close the dialog, so a dialog meant to close after its run has to
// be closed here.
void CFileBackupDlg::backUp(const std::string& path) {
    const bool copy = copyFiles_->isChecked();
    if (!form_.drop(path, copy, subFolders_->isChecked())) {
        if (closeAfterRun_) {
            QDialog::accept();
        }
        return;
    }
    setRunning(true);
    // Shows the first view at once; the timer's first tick comes 50 milliseconds later.
    showView(form_.poll());
    poll_->start();
}

// The last view is shown before the controls are unlocked, so the final figures stay visible. The
// close flag is cleared before accept, which makes the automatic close happen once.
void CFileBackupDlg::follow() {
    bool ended = false;
    const FileBackupForm::View view = form_.poll(&ended);
    showView(view);
    if (ended) {
        poll_->stop();
        setRunning(false);
        if (closeAfterRun_) {
            closeAfterRun_ = false;
            QDialog::accept();
        }
    }
}

void CFileBackupDlg::showView(const FileBackupForm::View& view) {
    counter_->setText(toQString(view.counter));
    source_->setText(toQString(view.source));
    destination_->setText(toQString(view.destination));
    // The range goes before the value because a progress bar ignores a value outside its current
    // range. A maximum of 0 makes Qt show a busy bar.
    progress_->setRange(0, view.progressMaximum);
    progress_->setValue(view.progressValue);
    // The bar and the two check boxes share one row of the layout and take turns in it.
    const bool progress = view.progressShown;
    progress_->setVisible(progress);
    copyFiles_->setVisible(!progress);
    subFolders_->setVisible(!progress);
}

// Cancel, Help and Exit are left out on purpose of the locking: Cancel has to work during a run to
// stop it.
void CFileBackupDlg::setRunning(bool running) {
    enable_->setEnabled(!running);
    setRoot_->setEnabled(!running);
    showRoot_->setEnabled(!running);
    copyFiles_->setEnabled(!running);
    subFolders_->setEnabled(!running);
}

} // namespace tarvo
