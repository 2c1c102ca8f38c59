/*
 * Keeps the whole text in full_ and gives the line edit only a cut copy, made anew from the whole
 * when the text, width, font or style changes. So text() can hold the shortened form, while
 * fullText() holds the whole.
 */
#include "qt/elided_field.hpp"

#include "qt/dialog_fit.hpp"

#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>

namespace tarvo {

ElidedField::ElidedField(const QString& text, QWidget* parent) : QLineEdit(parent) {
    showReadOnly(this);
    setFullText(text);
}

void ElidedField::setFullText(const QString& text) {
    full_ = text;
    setToolTip(text);
    elide();
}

void ElidedField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    elide();
}

void ElidedField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        elide();
    }
}

void ElidedField::elide() {
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The style decides how much its frame takes; 200 pixels left here, without text margins, give
    // the text 196.
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    // The field keeps two pixels of its own on either side of the text.
    const int room = contents.width() - margins.left() - margins.right() - 4;
    const QString shown = fontMetrics().elidedText(full_, Qt::ElideMiddle, room);
    if (shown != text()) {
        setText(shown);
    }
    // setText leaves the cursor at the end.
    setCursorPosition(0);
}

} // namespace tarvo
