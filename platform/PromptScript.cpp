/*
 * Loads the script's answers into a queue when the responder is built, then hands out one per
 * message in file order, after logging the request. Input boxes and file pickers take nothing from
 * the queue and come back as cancelled.
 */
#include "PromptScript.h"

#include "Prompts.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <deque>

namespace {

// Returns 0 for a blank line or an unknown word, which the constructor skips. A number passes
// through as it stands, so "6" and "Yes" both give answerYes.
int answerFromWord(const QString& word) {
    const QString w = word.trimmed().toLower();
    if (w == u"yes") return answerYes;
    if (w == u"no") return answerNo;
    if (w == u"ok") return answerOK;
    if (w == u"cancel") return answerCancel;
    bool number = false;
    const int value = w.toInt(&number);
    return number ? value : 0;
}

class ScriptFileResponder final : public PromptResponder {
public:
    explicit ScriptFileResponder(const QString& script) : shownPath_(script + QStringLiteral(".shown")) {
        QFile file(script);
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (const int answer = answerFromWord(QString::fromUtf8(line)); answer != 0) answers_.push_back(answer);
    }

    int message(const MessageRequest& request) override {
        QFile shown(shownPath_);
        if (shown.open(QIODevice::Append)) {
            const QJsonObject record{{QStringLiteral("title"), request.title},
                                     {QStringLiteral("text"), request.text},
                                     {QStringLiteral("style"), request.style}};
            shown.write(QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n');
        }
        if (answers_.empty()) return DefaultMessageAnswer(request);
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    std::optional<QString> input(const InputRequest&) override { return std::nullopt; }
    QString file(const FileRequest&) override { return {}; }

private:
    QString shownPath_;
    std::deque<int> answers_;
};

}  // namespace

bool InstallPromptScriptFromEnvironment(const char* variable) {
    const QString script = qEnvironmentVariable(variable);
    if (script.isEmpty()) return false;
    // Static, because SetPromptResponder keeps just the pointer. The script is read on the first
    // call that gets here; a later call installs the same responder with what is left of its
    // queue.
    static ScriptFileResponder responder(script);
    SetPromptResponder(&responder);
    return true;
}
