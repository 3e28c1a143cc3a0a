/*
 * Stands in for the operator in tests: each call is recorded first, then answered from the front
 * of a queue belonging to that kind of question, without showing anything. Answers are used up in
 * the order they were queued, so a test must queue them in the order the code under test asks. The
 * message and question hooks run between the recording and the answer.
 */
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
    // The hook runs before the queue is read, so it can still queue the answer to this very
    // message.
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

// The answer stands for the name the operator confirmed in the dialog: it becomes the final
// name, and what that replaces is asked about as the Save dialog does.
QString ScriptedPrompts::AskSaveFileName(QWidget*, const FileRequest& request) {
    fileAsks_.append(FileAsk{true, request});
    const QString chosen = NextAnswer();
    if (chosen.isEmpty()) {
        return {};
    }
    const QString finalName = request.finalName ? request.finalName(chosen) : chosen;
    // Stored before the overwrite answer, so the record keeps the final name even when replacing
    // is declined; a cancelled dialog leaves it empty.
    fileAsks_.back().finalName = finalName;
    const QStringList replaced = FilesASaveReplaces(request, finalName);
    if (replaced.isEmpty()) {
        return finalName;
    }
    // Kept apart from the yes/no questions: neither their hook nor their answers are used here.
    overwrites_.append(replaced);
    bool replace = true;
    if (!overwriteAnswers_.empty()) {
        replace = overwriteAnswers_.front();
        overwriteAnswers_.pop_front();
    }
    // Declining ends the call as a cancel instead of asking for another name.
    return replace ? finalName : QString();
}

QStringList ScriptedPrompts::AskOpenFileNames(QWidget*, const FileRequest& request) {
    fileAsks_.append(FileAsk{false, request});
    if (filesAnswers_.empty()) {
        return {};
    }
    QStringList answer = filesAnswers_.front();
    filesAnswers_.pop_front();
    return answer;
}

QString ScriptedPrompts::AskFolder(QWidget*, const FileRequest& request) {
    // Takes its answer from the same queue as the single-file dialogs, so the two kinds must be
    // queued in their common order.
    fileAsks_.append(FileAsk{false, request, {}, true});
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

QString ScriptedPrompts::AskText(QWidget*, const QString& caption, const QString& label,
                                 const QString&) {
    questions_.append(Message{caption, label, MessageIcon::Information});
    if (onQuestion) {
        onQuestion(questions_.back());
    }
    // The proposed text is ignored: without a queued answer the result is empty, not the proposal.
    if (textAnswers_.empty()) {
        return {};
    }
    const QString text = textAnswers_.front();
    textAnswers_.pop_front();
    return text;
}
