#pragma once
// Answers the prompts of the code under test from a script and records each one,
// so a test can say "the user answers No" and then check what was shown.
#include "Prompts.h"

#include <deque>
#include <functional>
#include <vector>

class ScriptedPrompts final : public PromptResponder {
public:
    ScriptedPrompts() {
        previous_ = CurrentPromptResponder();
        SetPromptResponder(this);
    }
    ~ScriptedPrompts() override { SetPromptResponder(previous_); }

    // Answers queued in order; when none is left a message gets its default
    // button, an input box is cancelled and a file dialog is cancelled.
    void answerMessage(int answer) { messageAnswers_.push_back(answer); }
    void answerInput(const std::optional<QString>& text) {
        inputAnswers_.push_back({text.has_value(), text.value_or(QString())});
    }
    void answerFile(QString path) { fileAnswers_.push_back(std::move(path)); }

    std::vector<MessageRequest> messages;
    std::vector<InputRequest> inputs;
    std::vector<FileRequest> files;
    // Called as each message shows, before it is answered: the test can look at
    // the window while the box is up.
    std::function<void(const MessageRequest&)> onMessage;

    int message(const MessageRequest& request) override;
    std::optional<QString> input(const InputRequest& request) override;
    QString file(const FileRequest& request) override;

    // The default button of a message box of this style.
    static int defaultAnswer(const MessageRequest& request);

private:
    PromptResponder* previous_ = nullptr;
    std::deque<int> messageAnswers_;
    std::deque<std::pair<bool, QString>> inputAnswers_;  // (answered, text)
    std::deque<QString> fileAnswers_;
};
