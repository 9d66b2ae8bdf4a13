#include "Prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <vector>

namespace {

PromptResponder* gResponder = nullptr;
QPointer<QWidget> gParent;

// "Description|pattern|…" → Qt's "Description (pattern);;…".
QString qtFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        out << (parts[i].contains(u'(') ? parts[i] : parts[i] + QStringLiteral(" (") + patterns + u')');
    }
    return out.join(QStringLiteral(";;"));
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
        std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
        switch (request.buttons()) {
        case mbOKCancel: buttons = {{QMessageBox::Ok, answerOK}, {QMessageBox::Cancel, answerCancel}}; break;
        case mbAbortRetryIgnore:
            buttons = {{QMessageBox::Abort, answerAbort}, {QMessageBox::Retry, answerRetry}, {QMessageBox::Ignore, answerIgnore}};
            break;
        case mbYesNoCancel:
            buttons = {{QMessageBox::Yes, answerYes}, {QMessageBox::No, answerNo}, {QMessageBox::Cancel, answerCancel}};
            break;
        case mbYesNo: buttons = {{QMessageBox::Yes, answerYes}, {QMessageBox::No, answerNo}}; break;
        case mbRetryCancel: buttons = {{QMessageBox::Retry, answerRetry}, {QMessageBox::Cancel, answerCancel}}; break;
        default: buttons = {{QMessageBox::Ok, answerOK}}; break;
        }
        for (const auto& b : buttons) box.addButton(b.first);
        const size_t defaultIndex = std::min<size_t>(request.defaultButton(), buttons.size() - 1);
        box.setDefaultButton(buttons[defaultIndex].first);
        const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
        for (const auto& b : buttons)
            if (b.first == clicked) return b.second;
        // Closing the box answers Cancel where there is one, else the only button.
        for (const auto& b : buttons)
            if (b.second == answerCancel) return answerCancel;
        return buttons.back().second;
    }

    std::optional<QString> input(const InputRequest& request) override {
        bool ok = false;
        const QString text = QInputDialog::getText(gParent, request.title.isEmpty() ? QApplication::applicationName() : request.title,
                                                    request.prompt, request.password ? QLineEdit::Password : QLineEdit::Normal,
                                                    request.defaultText, &ok);
        if (!ok) return std::nullopt;
        return text;
    }

    QString file(const FileRequest& request) override {
        switch (request.kind) {
        case FileDialogKind::Open:
            return QFileDialog::getOpenFileName(gParent, request.title, request.startPath, qtFilter(request.filter));
        case FileDialogKind::Save:
            return QFileDialog::getSaveFileName(gParent, request.title, request.startPath, qtFilter(request.filter), nullptr,
                                                request.overwritePrompt ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
        case FileDialogKind::Folder:
            return QFileDialog::getExistingDirectory(gParent, request.title, request.startPath);
        }
        return {};
    }
};

PromptResponder& responder() {
    static DialogResponder dialogs;
    return gResponder ? *gResponder : dialogs;
}

}  // namespace

void SetPromptResponder(PromptResponder* r) { gResponder = r; }
PromptResponder* CurrentPromptResponder() { return gResponder; }
void SetPromptParent(QWidget* parent) { gParent = parent; }

int ShowMessage(const QString& text, int style, const QString& title) {
    return responder().message(MessageRequest{text, style, title});
}

std::optional<QString> AskInput(const QString& prompt, const QString& title, const QString& defaultText, bool password) {
    return responder().input(InputRequest{prompt, title, defaultText, password});
}

QString AskFile(const FileRequest& request) { return responder().file(request); }

int DefaultMessageAnswer(const MessageRequest& request) {
    static const std::vector<std::vector<int>> buttons = {{answerOK},
                                                          {answerOK, answerCancel},
                                                          {answerAbort, answerRetry, answerIgnore},
                                                          {answerYes, answerNo, answerCancel},
                                                          {answerYes, answerNo},
                                                          {answerRetry, answerCancel}};
    const auto& set = buttons[std::min<size_t>(request.buttons(), buttons.size() - 1)];
    return set[std::min<size_t>(request.defaultButton(), set.size() - 1)];
}
