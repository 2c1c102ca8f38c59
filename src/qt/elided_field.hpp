#pragma once

#include <QLineEdit>
#include <QString>

namespace tarvo {

// A read-only field for a path that may be longer than the field: it shows
// the start and the end with "…" between them, so the file's name stays in
// sight, and the whole path as its tip.
class ElidedField final : public QLineEdit {
public:
    explicit ElidedField(const QString& text, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString full_;
};

} // namespace tarvo
