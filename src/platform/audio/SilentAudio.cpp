/*
 * Turns audio events into a bounded log of voices. VoiceStarted appends a record; VoiceStopped and
 * SourceChanged later find it by voice id and update it in place. Playing and OfClip return
 * copies, so their results do not follow later events.
 */
#include "platform/audio/SilentAudio.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

void SilentAudio::VoiceStarted(const AudioSource& source, const AudioVoice& voice) {
    Played p;
    p.voiceId = voice.id;
    p.clip = voice.clip ? voice.clip->name : std::string();
    p.object = source.gameObject() ? source.gameObject()->name : std::string();
    // Both begin equal; SourceChanged moves only lastVolume, so volume keeps the starting level.
    p.volume = p.lastVolume = source.EffectiveVolume(voice);
    p.pitch = source.pitch;
    p.spatialBlend = source.spatialBlend;
    p.minDistance = source.minDistance;
    p.loop = voice.loop;
    p.oneShot = voice.oneShot;
    p.position = source.gameObject() ? source.transform().position() : Vec3(0, 0, 0);
    p.startTime = voice.startTime;
    played_.push_back(std::move(p));
    // Trimmed after the push, so the newest voice pushes out the oldest and a capacity of 0 keeps
    // nothing.
    if (played_.size() > capacity_) played_.pop_front();
}

void SilentAudio::VoiceStopped(const AudioSource&, const AudioVoice& voice) {
    // No record is found once the voice was pushed out by newer ones or Clear ran; the event is
    // then dropped.
    if (Played* p = ById(voice.id)) p->stopTime = Time::realtimeAsDouble();
}

void SilentAudio::SourceChanged(const AudioSource& source) {
    auto update = [&](const AudioVoice& v) {
        if (Played* p = ById(v.id)) {
            p->lastVolume = source.EffectiveVolume(v);
            p->pitch = source.pitch;
        }
    };
    if (source.MainVoice()) update(*source.MainVoice());
    for (const AudioVoice& v : source.OneShots()) update(v);
}

std::vector<SilentAudio::Played> SilentAudio::Playing() const {
    std::vector<Played> out;
    for (const Played& p : played_)
        if (p.playing()) out.push_back(p);
    return out;
}

std::vector<SilentAudio::Played> SilentAudio::OfClip(const std::string& clipName) const {
    std::vector<Played> out;
    for (const Played& p : played_)
        if (p.clip == clipName) out.push_back(p);
    return out;
}

SilentAudio::Played* SilentAudio::ById(uint64_t voiceId) {
    // Recent voices are the ones that stop or change.
    for (auto it = played_.rbegin(); it != played_.rend(); ++it)
        if (it->voiceId == voiceId) return &*it;
    return nullptr;
}
