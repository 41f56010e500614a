/*
 * Builds a minimal menu: a camera, a full-screen background, a title, the coin balance and one
 * button that loads the raid. It needs no manager component, since the button's listener calls
 * SceneManager directly.
 */
#include "scenes/frontend/main_menu_placeholder_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/button_key_shortcut.h"
#include "game/foundation/pref_manager.h"
#include "scenes/common/scene_names.h"
#include "scenes/common/scene_widgets.h"

namespace rr {

void BuildMainMenuPlaceholderScene() {
  GameObject* camObject = GameObject::Create("Main Camera");
  camObject->tag = Camera::kMainCameraTag;
  auto* camera = camObject->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  // The same colour as the canvas background below; change both together to keep them matched.
  camera->backgroundColor = Color::FromHex(0x1B2233);

  Canvas* canvas = widgets::ScreenCanvas("Menu");
  Transform* top = canvas->transform();
  auto* background = widgets::FullScreen("Background", top)->gameObject()->AddComponent<Image>();
  background->color = Color::FromHex(0x1B2233);
  widgets::Label("Title", top, {{0.5f, 0.5f}, {0, 300}, {2000, 260}}, "ROT RAID", 200, Color::FromHex(0xF2C230));
  // The balance is read once, while the scene is built, so this text does not follow later
  // changes.
  widgets::Label("CashText", top, {{0.5f, 0.5f}, {0, 90}, {1200, 120}},
                 "Coins: " + PrefManager::FormatCoins(PrefManager::Coins()), 72, Color::white());

  Button* play = widgets::MakeButton("PlayBtn", top, {{0.5f, 0.5f}, {0, -200}, {720, 220}}, "PLAY RAID",
                                     Color::FromHex(0x3FA34D), 96);
  // Loading by name keeps this scene free of the raid builder's header; the name must match the
  // build list.
  play->onClick.AddPersistentListener([] { SceneManager::LoadScene(kCollectRotsSceneName); });
  auto* shortcut = play->gameObject()->AddComponent<ButtonKeyShortcut>();
  shortcut->key = "Return";
  // The Return key is tied to the same button, so key and click share one listener.
  shortcut->buttons = {play};
}

}  // namespace rr
