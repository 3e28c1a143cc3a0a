#pragma once

#include "widgets/prompts.h"

#include <QList>

#include <deque>
#include <functional>

// Prompts for tests: records every message and file dialog and answers the file dialogs from a
// queue (an empty answer, or an empty queue, is a cancel).
class ScriptedPrompts final : public Prompts {
public:
    struct Message {
        QString caption;
        QString text;
        MessageIcon icon;
        QString action = {}; // the extra button's text; empty for a plain message
    };
    struct FileAsk {
        bool save;
        FileRequest request;
        QString finalName = {}; // a save's answer as the request's final name
        bool folder = false;    // a folder chooser (save is false)
    };

    // Answers the next file or folder dialog.
    void AnswerNextFileDialog(const QString& path) { answers_.push_back(path); }
    // Answers the next Open dialog for several files (an empty list, or none queued, cancels).
    void AnswerNextFilesDialog(const QStringList& paths) { filesAnswers_.push_back(paths); }
    // Answers the next question; an empty queue answers No.
    void AnswerNextQuestion(bool yes) { questionAnswers_.push_back(yes); }
    // Answers the next overwrite question of a Save dialog; an empty queue answers Yes (the
    // scripted answer is the operator's choice).
    void AnswerNextOverwrite(bool replace) { overwriteAnswers_.push_back(replace); }
    // Answers the next text question; an empty queue (or an empty answer) cancels it.
    void AnswerNextText(const QString& text) { textAnswers_.push_back(text); }
    // Whether the next message with an action button has that button pressed (else OK).
    void AnswerNextAction(bool pressed) { actionAnswers_.push_back(pressed); }

    const QList<Message>& Messages() const { return messages_; }
    const QList<FileAsk>& FileAsks() const { return fileAsks_; }
    const QList<Message>& Questions() const { return questions_; }
    // The files each overwrite question of a Save dialog named, in the order asked.
    const QList<QStringList>& Overwrites() const { return overwrites_; }
    void Clear() {
        messages_.clear();
        fileAsks_.clear();
        questions_.clear();
        overwrites_.clear();
        actionAnswers_.clear();
    }

    // Runs while a message is "shown", as the operator would act before pressing OK.
    std::function<void(const Message&)> onMessage;
    // Runs while a question is "shown", before it is answered.
    std::function<void(const Message&)> onQuestion;

    void ShowMessage(QWidget* owner, const QString& caption, const QString& text,
                     MessageIcon icon) override;
    bool ShowMessageWithAction(QWidget* owner, const QString& caption, const QString& text,
                               MessageIcon icon, const QString& action) override;
    QString AskOpenFileName(QWidget* owner, const FileRequest& request) override;
    QString AskSaveFileName(QWidget* owner, const FileRequest& request) override;
    QStringList AskOpenFileNames(QWidget* owner, const FileRequest& request) override;
    QString AskFolder(QWidget* owner, const FileRequest& request) override;
    bool AskYesNo(QWidget* owner, const QString& caption, const QString& text) override;
    // Recorded among the questions, with the label as its text.
    QString AskText(QWidget* owner, const QString& caption, const QString& label,
                    const QString& text) override;

private:
    QString NextAnswer();

    std::deque<QString> answers_;
    std::deque<QStringList> filesAnswers_;
    std::deque<bool> questionAnswers_;
    std::deque<QString> textAnswers_;
    QList<Message> questions_;
    std::deque<bool> actionAnswers_;
    std::deque<bool> overwriteAnswers_;
    QList<QStringList> overwrites_;
    QList<Message> messages_;
    QList<FileAsk> fileAsks_;
};
