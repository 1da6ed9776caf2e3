#pragma once

#include "platform/Prompts.h"

#include <QString>

#include <filesystem>
#include <optional>

namespace trv::fuzz {

// Prompts that keep nothing: what the program tells the operator is not under test, and a run of millions of
// inputs must not collect every message. A question gets its first button (what Enter would choose) unless
// `answer` says otherwise; an input box, a picker and the print dialog are cancelled. The last message is kept for
// a target that wants to see it.
class QuietPrompts final : public Prompts {
public:
    std::optional<Answer> answer;
    QString last;
    long long shown = 0;

    Answer message(const QString& text, Buttons buttons, Icon, const QString&, std::optional<Answer>) override {
        return told(text, buttons);
    }
    Answer messageWithoutTitle(const QString& text, Buttons buttons, Icon) override { return told(text, buttons); }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<std::filesystem::path> openFile(const QString&, const std::filesystem::path&,
                                                  const QString&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> saveFile(const QString&, const std::filesystem::path&,
                                                  const QString&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> chooseFolder(const QString&, const std::filesystem::path&) override {
        return std::nullopt;
    }
    bool printDialog(int&) override { return false; }

private:
    Answer told(const QString& text, Buttons buttons) {
        last = text;
        ++shown;
        return answer.value_or(firstButton(buttons));
    }
};

} // namespace trv::fuzz
