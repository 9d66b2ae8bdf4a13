/*
 * Packs each prompt into a request and hands it to the installed responder, or to Qt dialogs when
 * none is installed. For message boxes, one table of answers per button style decides which
 * buttons appear, which is the default and how a click is turned back into an answer.
 * DefaultMessageAnswer reads the same table, so a responder that uses it agrees with the real
 * dialog. The responder and the parent window are shared state, read afresh at each prompt.
 */
#include "Prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <vector>

namespace {

// Not owned: an installed responder must outlive its use here, or be taken out with nullptr first.
PromptResponder* gResponder = nullptr;
// A QPointer turns null when its widget is destroyed, so later dialogs open without a parent
// instead of using a dead one.
QPointer<QWidget> gParent;

// "Description|pattern|…" → Qt's "Description (pattern);;…".
QString qtFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Takes the parts two at a time; a last description without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates patterns with blanks, so "Images|*.png;*.jpg" becomes "Images (*.png
        // *.jpg)".
        patterns.replace(u';', u' ');
        out << (parts[i].contains(u'(') ? parts[i] : parts[i] + QStringLiteral(" (") + patterns + u')');
    }
    return out.join(QStringLiteral(";;"));
}

// The answers of a message box's buttons, in their order; an unknown style has OK alone.
std::vector<int> buttonAnswers(const MessageRequest& request) {
    switch (request.buttons()) {
    case mbOKCancel: return {answerOK, answerCancel};
    case mbAbortRetryIgnore: return {answerAbort, answerRetry, answerIgnore};
    case mbYesNoCancel: return {answerYes, answerNo, answerCancel};
    case mbYesNo: return {answerYes, answerNo};
    case mbRetryCancel: return {answerRetry, answerCancel};
    default: return {answerOK};
    }
}

// Gives each MessageAnswer its own Qt button, which lets message() find the answer again by
// comparing buttons.
QMessageBox::StandardButton standardButtonOf(int answer) {
    switch (answer) {
    case answerCancel: return QMessageBox::Cancel;
    case answerAbort: return QMessageBox::Abort;
    case answerRetry: return QMessageBox::Retry;
    case answerIgnore: return QMessageBox::Ignore;
    case answerYes: return QMessageBox::Yes;
    case answerNo: return QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

class DialogResponder final : public PromptResponder {
public:
    int message(const MessageRequest& request) override {
        QMessageBox box(gParent);
        box.setWindowTitle(request.title.isEmpty() ? QApplication::applicationName() : request.title);
        box.setText(request.text);
        switch (request.icon()) {
        case mbCritical: box.setIcon(QMessageBox::Critical); break;
        case mbQuestion: box.setIcon(QMessageBox::Question); break;
        case mbExclamation: box.setIcon(QMessageBox::Warning); break;
        case mbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        const std::vector<int> answers = buttonAnswers(request);
        for (int answer : answers) box.addButton(standardButtonOf(answer));
        // Set after the buttons are added, because QMessageBox can only make a button it already
        // holds the default.
        box.setDefaultButton(standardButtonOf(DefaultMessageAnswer(request)));
        const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
        for (int answer : answers)
            if (standardButtonOf(answer) == clicked) return answer;
        // Closing the box answers Cancel where there is one, else the only button.
        for (int answer : answers)
            if (answer == answerCancel) return answerCancel;
        // Without a Cancel this is the last button of the style: No for Yes/No, Ignore for
        // Abort/Retry/Ignore.
        return answers.back();
    }

    std::optional<QString> input(const InputRequest& request) override {
        bool ok = false;
        const QString text = QInputDialog::getText(
            gParent, request.title.isEmpty() ? QApplication::applicationName() : request.title, request.prompt,
            request.password ? QLineEdit::Password : QLineEdit::Normal, request.defaultText, &ok);
        // The flag tells a cancelled box from an accepted empty text, which is returned as an
        // empty string.
        if (!ok) return std::nullopt;
        return text;
    }

    QString file(const FileRequest& request) override {
        switch (request.kind) {
        case FileDialogKind::Open:
            return QFileDialog::getOpenFileName(gParent, request.title, request.startPath, qtFilter(request.filter));
        case FileDialogKind::Save:
            return QFileDialog::getSaveFileName(
                gParent, request.title, request.startPath, qtFilter(request.filter), nullptr,
                request.overwritePrompt ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
        case FileDialogKind::Folder:
            return QFileDialog::getExistingDirectory(gParent, request.title, request.startPath);
        }
        return {};
    }
};

// Chooses at each call, so installing or removing a responder takes effect with the next prompt.
PromptResponder& responder() {
    static DialogResponder dialogs;
    return gResponder ? *gResponder : dialogs;
}

}  // namespace

void SetPromptResponder(PromptResponder* r) { gResponder = r; }
// Null while the real dialogs are in use; passing the result back to SetPromptResponder restores
// that state.
PromptResponder* CurrentPromptResponder() { return gResponder; }
void SetPromptParent(QWidget* parent) { gParent = parent; }

int ShowMessage(const QString& text, int style, const QString& title) {
    return responder().message(MessageRequest{text, style, title});
}

std::optional<QString> AskInput(const QString& prompt, const QString& title, const QString& defaultText,
                                bool password) {
    return responder().input(InputRequest{prompt, title, defaultText, password});
}

QString AskFile(const FileRequest& request) { return responder().file(request); }

int DefaultMessageAnswer(const MessageRequest& request) {
    const std::vector<int> answers = buttonAnswers(request);
    // The index is held to the last button. For mbYesNo | mbDefaultButton3 the style asks for
    // index 2, but there are two buttons, so index 1 is used and the answer is No.
    return answers[std::min<size_t>(request.defaultButton(), answers.size() - 1)];
}
