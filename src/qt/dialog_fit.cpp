#include "qt/dialog_fit.hpp"

#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QObject>
#include <QPalette>
#include <QString>
#include <algorithm>

namespace tarvo {

namespace {

// Sizes its dialog to the title at each show and title change.
class TitleFit final : public QObject {
public:
    explicit TitleFit(QDialog* dialog) : QObject(dialog), dialog_(dialog) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ &&
            (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange)) {
            fit();
        }
        return QObject::eventFilter(watched, event);
    }

    void fit() const {
        const int needed = titleBarWidth(dialog_, dialog_->windowTitle());
        if (dialog_->minimumWidth() < needed) {
            dialog_->setMinimumWidth(needed);
        }
        if (dialog_->width() < needed) {
            dialog_->resize(needed, dialog_->height());
        }
    }

private:
    QDialog* dialog_;
};

} // namespace

int titleBarWidth(const QWidget* window, const QString& title) {
    // Title bars draw their text bold in most themes; the bar is about the
    // text's height and a margin high, and holds the icon and three buttons
    // (close, maximize, minimize) of about that size each, and the margins
    // of a fifth.
    QFont font = window->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int bar = metrics.height() + 12;
    return metrics.horizontalAdvance(title) + 5 * bar;
}

void fitToTitle(QDialog* dialog) {
    auto* fit = new TitleFit(dialog);
    dialog->installEventFilter(fit);
}

void showReadOnly(QLineEdit* field) {
    field->setReadOnly(true);
    QPalette palette = field->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
    }
    field->setPalette(palette);
}

} // namespace tarvo
