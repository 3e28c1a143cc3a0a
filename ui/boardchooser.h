#pragma once

#include "engine/board/boardprofile.h"

#include <QObject>
#include <QString>

#include <optional>

class ConvertForm;
class Prompts;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

// The converter window's saved boards: a chooser above the geometry fields ("직접 입력" first,
// then the boards of the settings store) with Save as..., Delete, Import..., Export... and
// Colour.... Choosing a board puts its values into the form; once a value differs from the
// board's, the chooser shows it as "NAME (changed)" until it is saved or another is chosen.
class BoardChooser final : public QObject {
    Q_OBJECT
public:
    // Makes the controls as children of `dialog`, placed in its template's dialog units.
    BoardChooser(QWidget* dialog, ConvertForm& form, Prompts& prompts);

    // The board used last, when it is still saved: chosen, its correction in the form.
    void ChooseLastBoard();
    // After any value of the form changed.
    void ShowChanged();
    // The chosen board's name; empty for "직접 입력".
    QString Chosen() const;
    void SetEnabled(bool enabled);

signals:
    // The form holds a board's values: the window shows them.
    void boardApplied();

private:
    void Refill(const QString& select);
    void OnActivated(int index);
    void OnSaveAs();
    void OnDelete();
    void OnImport();
    void OnExport();
    void OnColour();
    // Saves `profile`, asking first when a board of its name exists; false when not saved.
    bool Store(const BoardProfile& profile);
    BoardProfile FormProfile(const QString& name) const;
    void Apply(const BoardProfile& profile);
    void Refuse(const QString& text);

    QWidget* dialog_;
    ConvertForm& form_;
    Prompts& prompts_;
    QLabel* label_ = nullptr;
    QComboBox* combo_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* importButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* colourButton_ = nullptr;
    std::optional<BoardProfile> chosen_;
};
