#include "qt/line_fields.hpp"

#include <QLineEdit>
#include <QValidator>

namespace tarvo {

namespace {

bool breaksTheLine(QChar c) {
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

// Each change of the field passes here before the field takes it: the
// characters are dropped, the cursor keeps its place among the rest, and
// the text is always acceptable, so a paste is never refused whole.
class NoControlCharacters final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override {
        qsizetype kept = 0;
        int cursor = position;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (breaksTheLine(input[i])) {
                if (i < position) {
                    --cursor;
                }
                continue;
            }
            input[kept++] = input[i];
        }
        input.truncate(kept);
        position = cursor;
        return Acceptable;
    }
};

} // namespace

void takeNoControlCharacters(QLineEdit* field) {
    field->setValidator(new NoControlCharacters(field));
}

} // namespace tarvo
