/*
 * Plays a dialogue one line at a time. OnStart shows the first line, and both the next button and
 * the input button lead to Next, which either shows the following line or calls End. The position
 * in `current_` and the flag `finished_` are all the state, and once finished, Next does nothing.
 */
#include "platform/dialogue/DialogueUI.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

SNIPER_COMPONENT(DialogueUI)

void DialogueUI::Fields(FieldVisitor& v) {
    v.Field("lines", lines);
    v.Field("txtSpeaker", txtSpeaker);
    v.Field("txtLine", txtLine);
    v.Field("btnNext", btnNext);
    v.Field("advanceButton", advanceButton);
    v.Field("onEnd", onEnd);
}

const HandlerTable& DialogueUI::Handlers() {
    static const HandlerTable table{
        {"Next", &DialogueUI::Next},
    };
    return table;
}

void DialogueUI::OnCreate() {
    // The listener stays registered while the window is disabled, which is why Next checks the
    // enabled state itself.
    if (btnNext) btnNext->AddListener(this, [this] { Next(); });
}

void DialogueUI::OnStart() {
    current_ = 0;
    if (lines.empty())
        End();
    else
        Show();
}

void DialogueUI::OnUpdate() {
    if (!advanceButton.empty() && Input::GetButtonDown(advanceButton)) Next();
}

void DialogueUI::Next() {
    if (finished_ || !isActiveAndEnabled()) return;
    // With three lines the index goes 0, 1, 2, and the next advance makes it 3 and ends the
    // dialogue.
    current_ += 1;
    if (current_ < lines.size())
        Show();
    else
        End();
}

void DialogueUI::Show() {
    // Needs `current_` below lines.size(); OnStart and Next both check this first.
    const DialogueLine& line = lines[current_];
    if (txtSpeaker) txtSpeaker->text = line.speaker;
    if (txtLine) txtLine->text = line.text;
}

void DialogueUI::End() {
    // Set before the handlers run, so a handler that calls Next cannot end the dialogue twice.
    finished_ = true;
    current_ = lines.size();
    for (const ClickBinding& handler : onEnd) handler.Invoke(*gameObject());
    ended.Notify();
}
