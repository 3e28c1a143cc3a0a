#pragma once

#include "ui/convertform.h"

#include <QObject>

class Prompts;
class QLineEdit;
class QWidget;

// The form's fields bound to a window's edits (and their arrows) by object name: shows the
// values, takes what is typed when a field is committed (Enter, the focus leaving it, a step
// of its arrows) and marks and reports what does not pass.
class FieldBinding final : public QObject {
    Q_OBJECT
public:
    FieldBinding(QWidget* window, ConvertForm& form, Prompts& prompts);

    // No commits while locked (a job runs).
    void SetLocked(bool locked) { locked_ = locked; }
    // Shows the values (`cropOnly`: the crop fields'), past a field marked invalid or being
    // typed in.
    void Write(bool cropOnly);
    // Takes every field that counts as Convert needs them; the first invalid one is reported
    // and focused.
    bool TakeAll();
    // Takes the field of `edit` when it passes (`commit`: with the commit's caps); otherwise
    // marks it, and with `report` reports it and keeps the focus in it.
    bool Take(QLineEdit* edit, bool report, bool commit);
    void MarkInvalid(QLineEdit* edit, bool invalid);
    QLineEdit* EditOf(const FormField& field) const;

signals:
    // A field was committed and taken: what depends on it is to be shown.
    void committed(const FormField& field);

private:
    void Commit(QLineEdit* edit);
    void Report(const QString& text);

    QWidget* window_;
    ConvertForm& form_;
    Prompts& prompts_;
    bool locked_ = false;
    bool writing_ = false;   // the fields are being written, not committed
    bool reporting_ = false; // a field's message is shown
};
