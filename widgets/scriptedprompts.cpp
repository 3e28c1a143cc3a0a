#include "widgets/scriptedprompts.h"

void ScriptedPrompts::ShowMessage(QWidget*, const QString& caption, const QString& text,
                                  MessageIcon icon) {
    messages_.append(Message{caption, text, icon});
    if (onMessage) {
        onMessage(messages_.back());
    }
}

bool ScriptedPrompts::ShowMessageWithAction(QWidget*, const QString& caption, const QString& text,
                                            MessageIcon icon, const QString& action) {
    messages_.append(Message{caption, text, icon, action});
    if (onMessage) {
        onMessage(messages_.back());
    }
    if (actionAnswers_.empty()) {
        return false;
    }
    const bool pressed = actionAnswers_.front();
    actionAnswers_.pop_front();
    return pressed;
}

QString ScriptedPrompts::AskOpenFileName(QWidget*, const FileRequest& request) {
    fileAsks_.append(FileAsk{false, request});
    return NextAnswer();
}

QString ScriptedPrompts::AskSaveFileName(QWidget*, const FileRequest& request) {
    fileAsks_.append(FileAsk{true, request});
    return NextAnswer();
}

QString ScriptedPrompts::AskFolder(QWidget*, const FileRequest& request) {
    fileAsks_.append(FileAsk{false, request, true});
    return NextAnswer();
}

QString ScriptedPrompts::NextAnswer() {
    if (answers_.empty()) {
        return {};
    }
    QString answer = answers_.front();
    answers_.pop_front();
    return answer;
}

bool ScriptedPrompts::AskYesNo(QWidget*, const QString& caption, const QString& text) {
    questions_.append(Message{caption, text, MessageIcon::Information});
    if (onQuestion) {
        onQuestion(questions_.back());
    }
    if (questionAnswers_.empty()) {
        return false;
    }
    const bool yes = questionAnswers_.front();
    questionAnswers_.pop_front();
    return yes;
}
