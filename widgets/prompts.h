#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The icon of a message box.
enum class MessageIcon {
    Information,
    Exclamation,
    Error,
};

// What an Open or Save dialog starts with.
struct FileRequest {
    QString title;
    QString folder;          // initial folder
    QString fileName;        // suggested name; empty for none
    QStringList nameFilters; // Qt name filters; the first one is selected
    // Save only. The name that is written for a chosen one (unset: the chosen name itself); a
    // name it changes otherwise than by adding an extension is shown in the dialog again.
    std::function<QString(const QString& chosen)> finalName = {};
    // Save only. The files written beside the final name (a thumbnail), which the overwrite
    // question names too when they exist.
    std::function<QStringList(const QString& finalName)> alsoWritten = {};
};

// What a save of `finalName` would replace: it and the files of `request.alsoWritten` that
// exist, in that order.
QStringList FilesASaveReplaces(const FileRequest& request, const QString& finalName);

// Every message box and file dialog of the program goes through one of these, so that tests can
// script the operator's answers.
class Prompts {
public:
    virtual ~Prompts() = default;
    // A modal message box with an OK button.
    virtual void ShowMessage(QWidget* owner, const QString& caption, const QString& text,
                             MessageIcon icon) = 0;
    // A modal message box with OK and a button for `action`; true when that button was pressed.
    virtual bool ShowMessageWithAction(QWidget* owner, const QString& caption, const QString& text,
                                       MessageIcon icon, const QString& action) = 0;
    // The chosen path, or empty when the operator cancelled. The Open dialog accepts a name of a
    // file that does not exist; the Save dialog answers the request's final name and asks
    // before it replaces any file (FilesASaveReplaces).
    virtual QString AskOpenFileName(QWidget* owner, const FileRequest& request) = 0;
    virtual QString AskSaveFileName(QWidget* owner, const FileRequest& request) = 0;
    // The Open dialog for several existing files; empty when the operator cancelled.
    virtual QStringList AskOpenFileNames(QWidget* owner, const FileRequest& request) = 0;
    // The chosen existing folder (request.folder is where it starts, the name and filters are
    // not used), or empty when the operator cancelled.
    virtual QString AskFolder(QWidget* owner, const FileRequest& request) = 0;
    // A modal question with Yes and No buttons, No the default. True for Yes.
    virtual bool AskYesNo(QWidget* owner, const QString& caption, const QString& text) = 0;
    // A modal question for one line of text, starting with `text`; empty when cancelled.
    virtual QString AskText(QWidget* owner, const QString& caption, const QString& label,
                            const QString& text) = 0;
};

// Message boxes and file dialogs on the screen.
class WidgetPrompts final : public Prompts {
public:
    void ShowMessage(QWidget* owner, const QString& caption, const QString& text,
                     MessageIcon icon) override;
    bool ShowMessageWithAction(QWidget* owner, const QString& caption, const QString& text,
                               MessageIcon icon, const QString& action) override;
    QString AskOpenFileName(QWidget* owner, const FileRequest& request) override;
    QString AskSaveFileName(QWidget* owner, const FileRequest& request) override;
    QStringList AskOpenFileNames(QWidget* owner, const FileRequest& request) override;
    QString AskFolder(QWidget* owner, const FileRequest& request) override;
    bool AskYesNo(QWidget* owner, const QString& caption, const QString& text) override;
    QString AskText(QWidget* owner, const QString& caption, const QString& label,
                    const QString& text) override;
};

// "Description|patterns|Description|patterns|...|" as Qt name filters
// ("Description (pattern pattern)"); patterns are separated by ';' and empty ones dropped.
QStringList NameFiltersOf(const QString& filterString);
