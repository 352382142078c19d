#pragma once

class AudioSource;
struct AudioVoice;

// What turns audio sources into sound (the desktop mixer, or the silent recorder).
// Events arrive on the main thread. Between events, a back end that mixes follows
// positions, spatial settings and the listener by walking AudioSystem::PlayingSources()
// once per frame; it never needs to search the scene.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // `voice` began on `source`, with the source's settings as they are now.
    virtual void VoiceStarted(const AudioSource& source, const AudioVoice& voice) = 0;
    // `voice` ended: stopped, replaced by Play, run to its end, or its source went away.
    virtual void VoiceStopped(const AudioSource& source, const AudioVoice& voice) = 0;
    // The source's volume, mute or pitch changed while it had voices; applies to all of them.
    virtual void SourceChanged(const AudioSource& source) = 0;
};
