#pragma once
// Every message box, input box and file or folder picker of the system goes
// through here. In the program they are Qt dialogs; a test installs a responder
// that answers them and records what was asked.
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// Buttons, icon and default button of a message box, combined with |.
enum MessageStyle : int {
    mbOKOnly = 0,
    mbOKCancel = 1,
    mbAbortRetryIgnore = 2,
    mbYesNoCancel = 3,
    mbYesNo = 4,
    mbRetryCancel = 5,
    mbCritical = 16,
    mbQuestion = 32,
    mbExclamation = 48,
    mbInformation = 64,
    mbDefaultButton2 = 256,
    mbDefaultButton3 = 512,
};

// The button the user chose.
enum MessageAnswer : int {
    answerOK = 1,
    answerCancel = 2,
    answerAbort = 3,
    answerRetry = 4,
    answerIgnore = 5,
    answerYes = 6,
    answerNo = 7,
};

struct MessageRequest {
    QString text;
    int style = mbOKOnly;
    QString title;
    int buttons() const { return style & 0x0F; }
    int icon() const { return style & 0x70; }
    int defaultButton() const { return (style & 0x300) >> 8; }  // 0 first, 1 second, 2 third
};

struct InputRequest {
    QString prompt;
    QString title;
    QString defaultText;
    bool password = false;
};

enum class FileDialogKind { Open, Save, Folder };

struct FileRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString startPath;
    QString filter;  // "Text (*.txt)|*.txt|All files (*.*)|*.*" pairs
    bool overwritePrompt = true;
};

class PromptResponder {
public:
    virtual ~PromptResponder() = default;
    virtual int message(const MessageRequest& request) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> input(const InputRequest& request) = 0;
    // The chosen path, or empty when cancelled.
    virtual QString file(const FileRequest& request) = 0;
};

// Installs the responder that answers every prompt (nullptr: the real dialogs).
void SetPromptResponder(PromptResponder* responder);
PromptResponder* CurrentPromptResponder();

// The window that owns dialogs shown from now on (may be null).
void SetPromptParent(QWidget* parent);

// The button a message box of this style answers when the user just presses Enter.
int DefaultMessageAnswer(const MessageRequest& request);

int ShowMessage(const QString& text, int style = mbOKOnly, const QString& title = {});
std::optional<QString> AskInput(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
                                bool password = false);
QString AskFile(const FileRequest& request);
