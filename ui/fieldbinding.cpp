/*
 * Carries values both ways between the form and the window's edits. A finished edit or an arrow
 * step goes through Commit to Take, which checks the text, stores a passing value in the form and
 * sets or clears the field's invalid mark; Write brings the form's values back into the edits.
 * Three flags hold Commit off while fields are written, a message is shown or a job runs.
 */
#include "ui/fieldbinding.h"

#include "ui/updowncontrol.h"
#include "widgets/prompts.h"

#include <QLineEdit>
#include <QWidget>

#include <utility>

FieldBinding::FieldBinding(QWidget* window, ConvertForm& form, Prompts& prompts)
    : QObject(window), window_(window), form_(form), prompts_(prompts) {
    // Each field's edit, and its arrows where it names them, must already exist in the window, as
    // the lookups' results are used straight away.
    for (const FormField& field : ConvertForm::Fields()) {
        QLineEdit* edit = EditOf(field);
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { Commit(edit); });
        if (field.spinName) {
            auto* spin = window_->findChild<UpDownControl*>(QLatin1String(field.spinName));
            spin->SetBuddy(edit);
            spin->SetRange(int(field.lower), int(field.upper));
            connect(spin, &UpDownControl::stepped, this, [this, edit] { Commit(edit); });
        }
    }
}

QLineEdit* FieldBinding::EditOf(const FormField& field) const {
    return window_->findChild<QLineEdit*>(QLatin1String(field.objectName));
}

void FieldBinding::Write(bool cropOnly) {
    // The earlier value is put back at the end, so a nested call does not lift the guard of the
    // outer one.
    const bool wasWriting = std::exchange(writing_, true);
    for (const FormField& field : ConvertForm::Fields()) {
        QLineEdit* edit = EditOf(field);
        const QString text = form_.ValueText(field);
        const bool typing = edit->hasFocus() && edit->isModified();
        if ((!cropOnly || IsCropEffect(field.effect)) && edit->text() != text &&
            !edit->property("invalid").toBool() && !typing) {
            edit->setText(text);
        }
    }
    writing_ = wasWriting;
}

bool FieldBinding::TakeAll() {
    for (const FormField& field : ConvertForm::Fields()) {
        // Fields before the failing one have already been stored in the form by then.
        if (form_.Counts(field) && !Take(EditOf(field), true, false)) {
            return false;
        }
    }
    return true;
}

bool FieldBinding::Take(QLineEdit* edit, bool report, bool commit) {
    const FormField* field = ConvertForm::Field(edit->objectName());
    const FieldCheck check = form_.Check(*field, edit->text(), commit);
    if (!check.taken) {
        MarkInvalid(edit, true);
        if (report) {
            Report(check.message);
            edit->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    // A text can pass and still have a message; its value is stored all the same.
    if (check.report && report) {
        Report(check.message);
    }
    form_.Take(*field, check.value);
    edit->setModified(false); // taken: what is written back now shows the value
    MarkInvalid(edit, false);
    return true;
}

void FieldBinding::MarkInvalid(QLineEdit* edit, bool invalid) {
    if (edit->property("invalid").toBool() == invalid) {
        return;
    }
    edit->setProperty("invalid", invalid);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base,
                     invalid ? QColor(255, 214, 214) : QPalette().color(QPalette::Base));
    edit->setPalette(palette);
}

void FieldBinding::Commit(QLineEdit* edit) {
    // The message takes the focus from the edit, which makes it emit editingFinished again;
    // reporting_ keeps that from opening a second message.
    if (writing_ || reporting_ || locked_) {
        return;
    }
    const FormField* field = ConvertForm::Field(edit->objectName());
    // A field that still shows its value has nothing to commit (a valid one stays unmarked).
    if (edit->text() == form_.ValueText(*field) && !edit->property("invalid").toBool()) {
        return;
    }
    if (Take(edit, true, true)) {
        emit committed(*field);
    }
}

void FieldBinding::Report(const QString& text) {
    reporting_ = true;
    prompts_.ShowMessage(window_, QStringLiteral("Clipvane"), text, MessageIcon::Exclamation);
    reporting_ = false;
}
