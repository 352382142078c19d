#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogue/DialogueLine.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/ui/ClickBinding.h"

class Button;
class Text;

// A dialogue window: its lines are shown one at a time from its first frame, and the
// player advances them with the window's next button (or the input button named
// advanceButton). Advancing past the last line ends the dialogue: first the authored
// handlers of onEnd (a tutorial's start, say), then the code listeners of ended. A
// dialogue without lines ends on its first frame. Switched off (disabled), it ignores
// its button and input.
class DialogueUI : public Component {
public:
    std::vector<DialogueLine> lines;
    Ref<Text> txtSpeaker;  // optional
    Ref<Text> txtLine;
    Ref<Button> btnNext;
    std::string advanceButton;  // an input button that also advances; empty: none
    std::vector<ClickBinding> onEnd;
    Signal<> ended;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    static const HandlerTable& Handlers();

    // Shows the next line, or ends the dialogue after the last one.
    void Next();

    // Index of the line shown; lines.size() once the dialogue has ended.
    size_t currentLine() const { return current_; }
    bool finished() const { return finished_; }

private:
    void Show();
    void End();

    size_t current_ = 0;
    bool finished_ = false;
};
