/*
 * Holds a set of shared clip references and presents each of them by name to a field visitor.
 */
#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Fields.h"

// The authored clips every screen can ask the sound manager for.
struct DefaultSounds {
    // Each pointer starts out null and stays so until something assigns it. Copying the struct
    // shares the clips and does not duplicate them.
    std::shared_ptr<AudioClip> buttonClickSound;
    std::shared_ptr<AudioClip> panelActiveSound;
    std::shared_ptr<AudioClip> checkpointSound;
    std::shared_ptr<AudioClip> speedTrapSound;
    std::shared_ptr<AudioClip> bgMenuMusic;
    std::shared_ptr<AudioClip> bgCharacterSelectionMusic;
    std::shared_ptr<AudioClip> bgLevelSelectionMusic;
    std::shared_ptr<AudioClip> bgLoading;
    std::shared_ptr<AudioClip> bgGamePlayMusic;
    std::shared_ptr<AudioClip> levelUpMusic;
    std::shared_ptr<AudioClip> levelFailMusic;

    // A visitor learns of a clip only through this list, so a new member needs a line here as
    // well. The strings are the names the visitor sees, and renaming a member does not change
    // them.
    void Fields(FieldVisitor& v) {
        v.Field("buttonClickSound", buttonClickSound);
        v.Field("panelActiveSound", panelActiveSound);
        v.Field("checkpointSound", checkpointSound);
        v.Field("speedTrapSound", speedTrapSound);
        v.Field("bgMenuMusic", bgMenuMusic);
        v.Field("bgCharacterSelectionMusic", bgCharacterSelectionMusic);
        v.Field("bgLevelSelectionMusic", bgLevelSelectionMusic);
        v.Field("bgLoading", bgLoading);
        v.Field("bgGamePlayMusic", bgGamePlayMusic);
        v.Field("levelUpMusic", levelUpMusic);
        v.Field("levelFailMusic", levelFailMusic);
    }
};
