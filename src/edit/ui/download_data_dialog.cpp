/*
 * Shows the download notes of a form as labelled fields and hands every edit straight back to the
 * form. Typed text goes through form_.setText(), then refresh() asks the form which buttons may be
 * pressed, so the enabling rules live in the form and the widgets only mirror them. Save calls
 * form_.save() before closing with accept(), while Cancel closes with reject() and saves nothing.
 * The form is held by reference and the help object by pointer, so both must outlive the dialog.
 */
#include "edit/ui/download_data_dialog.hpp"

#include "platform/help.hpp"
#include "qt/app_icon.hpp"
#include "qt/dialog_fit.hpp"
#include "qt/elided_field.hpp"
#include "qt/line_fields.hpp"
#include "qt/qt_text.hpp"
#include "qt/whats_this.hpp"
#include "view/ui/icon_provider.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {
constexpr int largeIcon = 32;
} // namespace

CDownloadDataDlg::CDownloadDataDlg(DownloadDataForm& form, Help* help, QWidget* parent)
    : QDialog(parent), form_(form) {
    using Field = DownloadDataForm::Field;
    using Control = DownloadDataForm::Control;
    const auto text = [](Control control) {
        return toQString(DownloadDataForm::helpText(control));
    };
    setWindowTitle(toQString(DownloadDataForm::title));
    setWindowIcon(appIcon());
    fitToTitle(this);

    auto* targetLabel = new QLabel(toQString(DownloadDataForm::targetLabel), this);
    // A long path keeps its file name in sight.
    auto* target = new ElidedField(toQString(form_.target()), this);
    targetLabel->setBuddy(target);
    target->setAccessibleName(targetLabel->text());
    auto* icon = new QLabel(this);
    // A provider local to the constructor is enough here: the label keeps its own QPixmap, which
    // stays valid after the provider is gone.
    IconProvider icons;
    icon->setPixmap(icons.iconFor(form_.icon()).pixmap(largeIcon, largeIcon));
    icon->setAccessibleName(toQString(DownloadDataForm::iconName));

    auto* fields = new QGridLayout;
    fields->addWidget(targetLabel, 0, 0);
    fields->addWidget(target, 0, 1);
    fields->addWidget(icon, 0, 2, Qt::AlignCenter);
    installWhatsThis(this, {{targetLabel, text(Control::Target)},
                            {target, text(Control::Target)},
                            {icon, text(Control::Icon)}});

    // Made before the loop because the loop places them in the grid beside their address fields.
    // Both carry the same caption, so the accessible names are what tells them apart for a screen
    // reader.
    goAuthorUrl_ = new QPushButton(toQString(DownloadDataForm::goButton), this);
    goAuthorUrl_->setAccessibleName(toQString(DownloadDataForm::goAuthorUrlName));
    goDownloadUrl_ = new QPushButton(toQString(DownloadDataForm::goButton), this);
    goDownloadUrl_->setAccessibleName(toQString(DownloadDataForm::goDownloadUrlName));
    // Row 0 is taken by the target and its icon, so the editable fields start at row 1.
    int row = 1;
    for (const Field field : DownloadDataForm::fields) {
        auto* label = new QLabel(toQString(DownloadDataForm::label(field)), this);
        auto* edit = new QLineEdit(toQString(form_.text(field)), this);
        // The start of a long note in sight, the rest scrolled to.
        edit->setCursorPosition(0);
        takeNoControlCharacters(edit);
        label->setBuddy(edit);
        edit->setAccessibleName(label->text());
        fields->addWidget(label, row, 0);
        fields->addWidget(edit, row, 1);
        const QString help = text(DownloadDataForm::controlOf(field));
        installWhatsThis(this, {{label, help}, {edit, help}});
        // textEdited fires for the user's typing and not for setText(), so filling a field never
        // writes back to the form. The field is captured by value because the loop variable is
        // gone by the time the signal arrives.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& value) {
            form_.setText(field, toBytes(value));
            refresh();
        });
        if (field == Field::AuthorUrl) {
            fields->addWidget(goAuthorUrl_, row, 2);
        } else if (field == Field::DownloadUrl) {
            fields->addWidget(goDownloadUrl_, row, 2);
        }
        ++row;
    }
    // Only the middle column takes extra width, so the labels and the Go buttons keep their size
    // when the dialog is widened.
    fields->setColumnStretch(1, 1);

    save_ = new QPushButton(toQString(DownloadDataForm::saveButton), this);
    auto* helpButton = new QPushButton(toQString(DownloadDataForm::helpButton), this);
    auto* cancel = new QPushButton(toQString(DownloadDataForm::cancelButton), this);
    save_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {save_, helpButton, cancel}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // Must come after both layouts are filled, since the size hint is computed from them. A hint
    // of 400 pixels gives a minimum width of 600, which leaves room for long paths and addresses.
    setMinimumWidth(sizeHint().width() * 3 / 2);

    installWhatsThis(this, {{goAuthorUrl_, text(Control::GoAuthorUrl)},
                            {goDownloadUrl_, text(Control::GoDownloadUrl)},
                            {save_, text(Control::Save)},
                            {helpButton, text(Control::Help)},
                            {cancel, text(Control::Cancel)}});

    connect(goAuthorUrl_, &QPushButton::clicked, this, [this] { form_.goAuthorUrl(); });
    connect(goDownloadUrl_, &QPushButton::clicked, this, [this] { form_.goDownloadUrl(); });
    // The form saves first, so its data is already stored when accept() reports success to whoever
    // opened the dialog.
    connect(save_, &QPushButton::clicked, this, [this] {
        form_.save();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Without a help object the button stays enabled and a click does nothing.
    connect(helpButton, &QPushButton::clicked, this, [help] {
        if (help) {
            help->showTopic(helpContext(DownloadDataForm::helpId));
        }
    });
    // Sets the buttons for the text the form came with; until the first keystroke nothing else
    // would.
    refresh();
}

// Reads the three button members, which the constructor's body sets, so it may run only once all
// of them exist.
void CDownloadDataDlg::refresh() {
    const DownloadDataForm::Enabling e = form_.enabling();
    save_->setEnabled(e.save);
    goAuthorUrl_->setEnabled(e.goAuthorUrl);
    goDownloadUrl_->setEnabled(e.goDownloadUrl);
}

} // namespace tarvo
