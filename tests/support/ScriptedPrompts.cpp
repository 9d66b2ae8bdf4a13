/*
 * Records each request before answering it, then takes the oldest queued answer of that kind. The
 * three queues are independent, so order counts only within one kind.
 */
#include "ScriptedPrompts.h"

int ScriptedPrompts::defaultAnswer(const MessageRequest& request) { return DefaultMessageAnswer(request); }

int ScriptedPrompts::message(const MessageRequest& request) {
    messages.push_back(request);
    if (onMessage) onMessage(request);
    // Looked at after onMessage, so the callback can still queue the answer to this very message.
    if (messageAnswers_.empty()) return defaultAnswer(request);
    const int answer = messageAnswers_.front();
    messageAnswers_.pop_front();
    return answer;
}

std::optional<QString> ScriptedPrompts::input(const InputRequest& request) {
    inputs.push_back(request);
    if (inputAnswers_.empty()) return std::nullopt;
    const auto [answered, text] = inputAnswers_.front();
    inputAnswers_.pop_front();
    // A queued cancel uses up its place in the script; a queued empty text is still an answer.
    if (!answered) return std::nullopt;
    return text;
}

QString ScriptedPrompts::file(const FileRequest& request) {
    files.push_back(request);
    if (fileAnswers_.empty()) return {};
    QString answer = fileAnswers_.front();
    fileAnswers_.pop_front();
    return answer;
}
