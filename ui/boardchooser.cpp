/*
 * Keeps a list of named boards beside the converter form and moves their values between the
 * settings store, the form and board files. `chosen_` holds a copy of the chosen board as it was
 * saved, and the form holds the values being edited; comparing the two decides whether the entry
 * is marked as changed. Handlers that change the choice set `chosen_` first and then call Refill,
 * which rebuilds the list and ends in ShowChanged. The settings store is opened anew for each
 * operation, and failures reach the user through Refuse.
 */
#include "ui/boardchooser.h"

#include "engine/board/boardprofilefile.h"
#include "texts/boardstore.h"
#include "texts/settings.h"
#include "ui/colourcorrectiondlg.h"
#include "ui/convertform.h"
#include "widgets/prompts.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

QString Caption() {
    return QStringLiteral("Clipvane");
}

QStringList JsonFilters() {
    return {BoardChooser::tr("보드 파일 (*.json)")};
}

} // namespace

BoardChooser::BoardChooser(QWidget* dialog, ConvertForm& form, Prompts& prompts)
    : QObject(dialog), dialog_(dialog), form_(form), prompts_(prompts) {
    // Dialog units of the window's template, above the frame rate and the geometry fields.
    label_ = new QLabel(tr("보드"), dialog);
    label_->setObjectName(QStringLiteral("boardLabel"));
    label_->setGeometry(252, 45, 26, 8);
    combo_ = new QComboBox(dialog);
    combo_->setObjectName(QStringLiteral("boardCombo"));
    combo_->setGeometry(280, 43, 88, 14);
    combo_->setAccessibleName(tr("보드"));
    combo_->setToolTip(tr("저장한 보드를 고르면 그 값이 칸에 들어갑니다"));
    combo_->setAccessibleDescription(combo_->toolTip());
    label_->setBuddy(combo_);
    // Each row holds a reference to the member pointer, so the loop below both makes the button
    // and fills in the member.
    const struct {
        QPushButton*& button;
        const char* name;
        QString text;
        QString description;
        QRect units;
        void (BoardChooser::*slot)();
    } buttons[] = {
        {saveButton_,
         "boardSaveButton",
         tr("저장..."),
         tr("지금 값을 이름 붙인 보드로 저장합니다"),
         {252, 133, 38, 13},
         &BoardChooser::OnSaveAs},
        {deleteButton_,
         "boardDeleteButton",
         tr("삭제"),
         tr("고른 보드를 지웁니다"),
         {292, 133, 37, 13},
         &BoardChooser::OnDelete},
        {colourButton_,
         "boardColourButton",
         tr("색..."),
         tr("이 보드의 색 보정"),
         {331, 133, 37, 13},
         &BoardChooser::OnColour},
        {importButton_,
         "boardImportButton",
         tr("가져오기..."),
         tr("보드 파일을 읽어 저장합니다"),
         {252, 149, 57, 13},
         &BoardChooser::OnImport},
        {exportButton_,
         "boardExportButton",
         tr("내보내기..."),
         tr("고른 보드를 보드 파일로 씁니다"),
         {311, 149, 57, 13},
         &BoardChooser::OnExport},
    };
    for (const auto& b : buttons) {
        b.button = new QPushButton(b.text, dialog);
        b.button->setObjectName(QLatin1String(b.name));
        b.button->setGeometry(b.units);
        // In a dialog a push button is auto-default unless told otherwise, and Enter could then
        // press it.
        b.button->setAutoDefault(false);
        b.button->setAccessibleName(b.text); // the caption, as read out
        b.button->setToolTip(b.description);
        b.button->setAccessibleDescription(b.description);
        connect(b.button, &QPushButton::clicked, this, b.slot);
    }
    // `activated` fires only when the user picks an entry, so setCurrentIndex in Refill does not
    // apply a board again.
    connect(combo_, &QComboBox::activated, this, &BoardChooser::OnActivated);
    // Comes after the buttons are made, because it ends in ShowChanged, which uses them.
    Refill(QString());
}

QString BoardChooser::Chosen() const {
    return chosen_ ? chosen_->name : QString();
}

void BoardChooser::SetEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             combo_, saveButton_, deleteButton_, importButton_, exportButton_, colourButton_}) {
        w->setEnabled(enabled);
    }
    // Enabling is narrowed again here: Delete and Export need a chosen board.
    if (enabled) {
        deleteButton_->setEnabled(chosen_.has_value());
        exportButton_->setEnabled(chosen_.has_value());
    }
}

// Rebuilds the list from the store and selects the board named `select`. It leaves `chosen_`
// alone, so the caller must have set that to match. Each board's name is also kept as item data,
// since the visible text may carry the changed mark.
void BoardChooser::Refill(const QString& select) {
    combo_->clear();
    combo_->addItem(tr("직접 입력"));
    const QStringList names = BoardNames(*OpenClipvaneSettings());
    for (const QString& name : names) {
        combo_->addItem(name, name);
    }
    // findData gives -1 when nothing matches, which the next line turns into entry 0, direct
    // input.
    const int index = combo_->findData(select);
    combo_->setCurrentIndex(std::max(index, 0));
    ShowChanged();
}

// Only the colour correction goes into the form here, not the board's other values, so the entry
// may show as changed at once. Without a remembered name, or when the board cannot be read,
// nothing happens and no message appears.
void BoardChooser::ChooseLastBoard() {
    const auto store = OpenClipvaneSettings();
    const QString last = ReadLastBoard(*store);
    if (last.isEmpty()) {
        return;
    }
    const BoardLookup board = ReadBoard(*store, last);
    if (board.outcome) {
        chosen_ = board.profile;
        form_.Job().correction = board.profile.correction;
        Refill(last);
    }
}

// The name is passed in so that a comparison with a saved board turns on the values alone.
BoardProfile BoardChooser::FormProfile(const QString& name) const {
    return BoardProfileOf(name, form_.Job(), form_.MovieFormat(), form_.StillFormat());
}

// Rewrites the text of the current entry only; its item data stays the plain name, so OnActivated
// and findData still work on a marked entry.
void BoardChooser::ShowChanged() {
    const int index = combo_->currentIndex();
    if (index > 0 && chosen_) {
        const bool changed = FormProfile(chosen_->name) != *chosen_;
        combo_->setItemText(index, changed ? tr("%1 (바뀜)").arg(chosen_->name) : chosen_->name);
    }
    deleteButton_->setEnabled(combo_->isEnabled() && chosen_.has_value());
    exportButton_->setEnabled(combo_->isEnabled() && chosen_.has_value());
}

// `chosen_` is set before the signal goes out, so a slot that calls Chosen or ShowChanged already
// sees the new board. ShowChanged runs last and compares the form as the slots left it.
void BoardChooser::Apply(const BoardProfile& profile) {
    ConvertParams& job = form_.Job();
    ApplyBoardProfile(profile, job);
    form_.SetFormatChoices(profile.movieFormat, profile.stillFormat);
    form_.SetSourceKind(form_.Still());
    chosen_ = profile;
    StoreLastBoard(*OpenClipvaneSettings(), profile.name);
    emit boardApplied();
    ShowChanged();
}

// Entry 0 has no item data, so an empty name means direct input: the choice and the remembered
// board are cleared, while the form keeps its values.
void BoardChooser::OnActivated(int index) {
    const QString name = combo_->itemData(index).toString();
    if (name.isEmpty()) {
        chosen_.reset();
        StoreLastBoard(*OpenClipvaneSettings(), QString());
        Refill(QString());
        return;
    }
    const BoardLookup board = ReadBoard(*OpenClipvaneSettings(), name);
    if (!board.outcome) {
        Refuse(tr("보드 \"%1\"을(를) 쓸 수 없습니다: %2").arg(name, board.outcome.detail));
        chosen_.reset();
        // The list is made again once the combo has finished with the choice.
        QMetaObject::invokeMethod(this, [this] { Refill(QString()); }, Qt::QueuedConnection);
        return;
    }
    Apply(board.profile);
}

void BoardChooser::Refuse(const QString& text) {
    prompts_.ShowMessage(dialog_, Caption(), text, MessageIcon::Exclamation);
}

// Asks before replacing a board of the same name and passes the answer on to StoreBoard. A "no"
// returns false without a message; a failed save shows one. `chosen_` is left to the caller.
bool BoardChooser::Store(const BoardProfile& profile) {
    const auto store = OpenClipvaneSettings();
    bool replace = false;
    if (BoardNames(*store).contains(profile.name)) {
        replace = prompts_.AskYesNo(
            dialog_, Caption(), tr("보드 \"%1\"이(가) 이미 있습니다. 바꿀까요?").arg(profile.name));
        if (!replace) {
            return false;
        }
    }
    if (const Outcome stored = StoreBoard(*store, profile, replace); !stored) {
        Refuse(tr("보드를 저장하지 못했습니다: %1").arg(stored.detail));
        return false;
    }
    return true;
}

// An empty answer ends the action quietly. Saving under the chosen board's own name, which the
// prompt offers, still goes through the replace question in Store.
void BoardChooser::OnSaveAs() {
    const QString name = prompts_.AskText(dialog_, tr("보드 저장"),
                                          tr("보드 이름 (1-64자, / 와 \\ 없이):"), Chosen());
    if (name.isEmpty()) {
        return;
    }
    if (const Outcome named = CheckBoardName(name); !named) {
        Refuse(tr("보드 이름을 쓸 수 없습니다: %1").arg(named.detail));
        return;
    }
    const BoardProfile profile = FormProfile(name);
    if (!Store(profile)) {
        return;
    }
    chosen_ = profile;
    StoreLastBoard(*OpenClipvaneSettings(), name);
    Refill(name);
}

// Only the saved board goes; the form keeps its values and the chooser falls back to direct input.
void BoardChooser::OnDelete() {
    if (!chosen_ || !prompts_.AskYesNo(dialog_, Caption(),
                                       tr("보드 \"%1\"을(를) 지울까요?").arg(chosen_->name))) {
        return;
    }
    if (const Outcome removed = RemoveBoard(*OpenClipvaneSettings(), chosen_->name); !removed) {
        Refuse(removed.detail);
    }
    chosen_.reset();
    Refill(QString());
}

// An imported board is stored and listed but not applied: the form and the current choice stay as
// they are.
void BoardChooser::OnImport() {
    const FileRequest request{tr("보드 가져오기"), QDir::homePath(), QString(), JsonFilters()};
    const QString path = prompts_.AskOpenFileName(dialog_, request);
    if (path.isEmpty()) {
        return;
    }
    const BoardLookup board = LoadBoardProfileFile(path);
    if (!board.outcome) {
        Refuse(tr("보드 파일을 읽지 못했습니다: %1").arg(board.outcome.detail));
        return;
    }
    if (Store(board.profile)) {
        Refill(Chosen());
    }
}

// Writes `chosen_`, the board as saved, so edits in the form that are still marked as changed are
// not in the file.
void BoardChooser::OnExport() {
    if (!chosen_) {
        return;
    }
    FileRequest request{tr("보드 내보내기"), QDir::homePath(),
                        chosen_->name + QStringLiteral(".json"), JsonFilters()};
    // Adds the suffix when it is missing, in any letter case: "hall" becomes "hall.json",
    // "HALL.JSON" stays.
    request.finalName = [](const QString& chosen) {
        return chosen.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)
                   ? chosen
                   : chosen + QStringLiteral(".json");
    };
    const QString path = prompts_.AskSaveFileName(dialog_, request);
    if (path.isEmpty()) {
        return;
    }
    if (const Outcome saved = SaveBoardProfileFile(*chosen_, path); !saved) {
        Refuse(tr("보드 파일을 쓰지 못했습니다: %1").arg(saved.detail));
    }
}

void BoardChooser::OnColour() {
    ColourCorrectionDlg colour(form_.Job().correction, dialog_);
    if (colour.exec() == QDialog::Accepted) {
        form_.Job().correction = colour.Correction();
        ShowChanged();
    }
}
