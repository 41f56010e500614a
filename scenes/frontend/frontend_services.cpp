/*
 * Sets up what a frontend scene needs before its own widgets: the sound effects manager and ads, a
 * music source and a camera with the audio listener. The builders are independent calls, and
 * sounds are routed through the mixer groups of SharedGameAudio.
 */
#include "scenes/frontend/frontend_services.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/foundation/synthesized_sfx.h"
#include "scenes/common/ad_service.h"
#include "scenes/common/game_audio.h"

namespace rr::frontend {

const layout::Json& MainMenuData() { return layout::File("main_menu.json"); }

void BuildServices() {
  // A second scene calling this finds the living manager and makes no other.
  if (!GameSfxManager::Instance) {
    auto* sfx = GameObject::Create("GameSfxManager")->AddComponent<GameSfxManager>();
    sfx->sfxMixerGroup = SharedGameAudio().sfx;
    SynthesizedSfx::AssignTo(*sfx);
  }
  BuildAdService(layout::Member(MainMenuData(), "ads"));
}

// Unlike the services, a new source is made on each call, so call it once per scene.
void BuildMusic(const AudioClipPtr& loop) {
  auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
  source->clip = loop;
  source->outputAudioMixerGroup = SharedGameAudio().music;
  source->loop = true;
  source->volume = 0.35f;
  source->playOnAwake = true;
}

void BuildCamera() {
  GameObject* camObject = GameObject::Create("Main Camera");
  camObject->tag = Camera::kMainCameraTag;
  auto* camera = camObject->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = kBackdrop;
  camera->fieldOfView = 40;
  camObject->transform()->SetPosition({0, 1.3f, -6});
  camObject->transform()->SetRotation(Euler(6, 0, 0));
  camObject->AddComponent<AudioListener>();
}

}  // namespace rr::frontend
