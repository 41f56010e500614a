// The frame, pass by pass. Renderer::Render runs kPasses in order over one RenderFrame: the
// first pass reads the camera, sun and settings from the world it was given, and each later
// pass draws one kind of thing. A pass sets the GL state it needs; a new pass (shadows, say)
// goes into the table where its output is needed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/world.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/physics_debug_view.h"
#include "engine/render/camera.h"
#include "engine/render/character_rig.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_box.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "runtime/gl.h"
#include "runtime/renderer_impl.h"

namespace rr {
namespace {

// Primitives wind (b - a) x (c - a) outwards in the engine's left-handed world; seen through
// its projection that is clockwise on screen.
constexpr unsigned kFrontFace = GL_CW;

void Set3(int location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }
void Set3(int location, const Vector3& v) { glUniform3f(location, v.x, v.y, v.z); }

// visit(T&) for each T on g and its active descendants, depth first, as GetComponentsInChildren
// lists them, without making the list.
template <class T, class Visit>
void ForEachInChildren(const GameObject& g, Visit&& visit) {
  if (!g.activeInHierarchy()) return;
  for (const auto& c : g.components())
    if (auto* t = dynamic_cast<T*>(c.get())) visit(*t);
  for (Transform* child : g.transform()->children()) ForEachInChildren<T>(*child->gameObject(), visit);
}

void PushVertex(std::vector<float>& v, const Vector3& p, float u, float w, const Color& c) {
  v.insert(v.end(), {p.x, p.y, p.z, u, w, c.r, c.g, c.b, c.a});
}

Color Scaled(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k); }

bool InCullingMask(const Camera& cam, const Component& c) {
  return (cam.cullingMask & (1u << (c.gameObject()->layer & 31))) != 0;
}

// Premultiplied-style blending for everything drawn over the opaque scene.
void BlendOver() {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

const Renderer::Impl::Pass Renderer::Impl::kPasses[] = {
    {"Begin", &Impl::BeginPass, false},
    {"Shadows", &Impl::ShadowPass, true},
    {"Target", &Impl::TargetPass, false},
    {"Lighting", &Impl::LightingPass, true},
    {"Opaque", &Impl::OpaquePass, true},
    {"Sky", &Impl::SkyPass, true},
    {"Outlines", &Impl::OutlinePass, true},
    {"Effects", &Impl::EffectsPass, true},
    {"WorldCanvases", &Impl::WorldCanvasPass, true},
    {"ScreenCanvases", &Impl::ScreenCanvasPass, false},
};

void Renderer::Render(World& world, const RenderViewport& viewport) {
  counters_ = {};
  RenderFrame frame;
  frame.world = &world;
  frame.viewport = viewport;
  frame.debug = &debug;
  for (const Impl::Pass& pass : Impl::kPasses)
    if (frame.camera || !pass.needsCamera) (impl_.get()->*pass.run)(frame, counters_);
}

// The GL defaults every frame starts from, the camera and the sun.
void Renderer::Impl::BeginPass(RenderFrame& f, Counters&) {
  World& world = *f.world;
  // Back faces are never seen on the closed primitives; skipping them halves the shading.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(kFrontFace);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  const double now = world.time().time;
  f.dt = static_cast<float>(std::clamp(now - lastTime, 0.0, 0.25));
  lastTime = now;
  f.unscaledTime = static_cast<float>(world.time().unscaledTime);

  const RenderRegistry& data = world.System<RenderRegistry>();
  f.data = &data;
  f.settings = &world.System<RenderSettings>();
  f.camera = data.mainCamera();
  if (!f.camera && !data.cameras().empty()) f.camera = data.cameras().front();
  if (!f.camera) return;
  const Camera& cam = *f.camera;
  f.viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
  f.cameraPos = cam.transform()->position();
  f.drawSky = cam.clearFlags != CameraClearFlags::SolidColor;

  f.sun = f.settings->sun.get();
  if (!f.sun || !f.sun->isActiveAndEnabled())
    for (Light* l : data.lights())
      if (l->type == LightType::Directional) {
        f.sun = l;
        break;
      }
}

// The sun's depth over the region ahead of the camera, from every caster in it whose shadow can
// fall on something in view: mesh renderers that cast shadows, and the rigs. Back faces go into
// the map (front faces culled) and are pushed back a little more, so lit faces never shadow
// themselves.
void Renderer::Impl::ShadowPass(RenderFrame& f, Counters& counters) {
  f.shadowed = false;
  const Renderer::Shadows& settings = *shadowSettings;
  const Light* sun = f.sun;
  if (!settings.enabled || !sun || sun->shadows == LightShadows::None || sun->shadowStrength <= 0) return;
  if (!EnsureShadowMap(std::clamp(settings.mapSize, 64, 4096))) return;
  const float radius = std::max(1.0f, settings.radius);
  f.shadowRadius = radius;
  f.lightViewProj = SunView(f, radius, shadowSize);
  f.shadowTexel = 2 * radius / static_cast<float>(shadowSize);

  // A shadow ends on the lowest receiver in view. A caster whose sphere, swept along the
  // sunlight down to that height, lies wholly outside one plane of the view casts on nothing
  // the camera sees.
  const Camera& cam = *f.camera;
  const Frustum view(f.viewProj);
  float lowest = std::numeric_limits<float>::infinity();
  const std::vector<FrameMesh>& all = FrameMeshes(f);
  for (const FrameMesh& m : all) {
    if (!m.renderer->receiveShadows || !InCullingMask(cam, *m.renderer)) continue;
    const Bounds& b = m.bounds;
    if (b.center.y - b.extents.y < lowest && view.BoxVisible(b)) lowest = b.center.y - b.extents.y;
  }
  for (CharacterRig* rig : f.data->rigs()) {
    const Transform* t = rig->transform();
    const float h = std::abs(rig->height * t->lossyScale().y);
    lowest = std::min(lowest, t->position().y - h);
  }
  const Vector3 d = Normalized(sun->direction());
  auto castsInView = [&](const Vector3& c, float r) {
    if (d.y > -0.01f || !std::isfinite(lowest)) return true;
    const Vector3 end = c + d * (std::max(0.0f, c.y + r - lowest) / -d.y);
    for (const glm::vec4& p : view.planes) {
      const glm::vec3 n(p);
      if (glm::dot(n, glm::vec3(c)) + p.w < -r && glm::dot(n, glm::vec3(end)) + p.w < -r) return false;
    }
    return true;
  };

  ClearBatches();
  for (const FrameMesh& m : all) {
    const MeshRenderer& r = *m.renderer;
    if (!r.castShadows || r.color.a < 0.99f) continue;  // see-through things cast none
    const Bounds& b = m.bounds;
    // Nor do bits smaller than the map can show (eyes, buttons): they would only cost shapes.
    const float reach = Magnitude(b.extents);
    if (reach < f.shadowTexel * 1.5f || !InShadowMap(f, b.center, reach) || !castsInView(b.center, reach)) continue;
    AddMeshRenderer(r, MakeInstance(m.model, r.color, r.emission));
  }
  for (CharacterRig* rig : f.data->rigs()) {
    const Transform* t = rig->transform();
    const float h = rig->height * t->lossyScale().y;
    const Vector3 centre = t->position() + t->up() * (h * 0.5f);
    // Posed as last drawn: the opaque pass moves the walk on.
    if (InShadowMap(f, centre, std::abs(h) * 0.75f) && castsInView(centre, std::abs(h) * 0.75f))
      AddRig(*rig, 0, DetailFor(*rig));
  }

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowSize, shadowSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  shadow.Use();
  glUniformMatrix4fv(shadowU.lightViewProj, 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
  DrawBatches(counters);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  f.shadowed = true;
}

// One walk up each renderer's hierarchy for its matrix, and the world box from that matrix.
const std::vector<FrameMesh>& Renderer::Impl::FrameMeshes(RenderFrame& f) {
  if (f.meshesListed) return meshes;
  f.meshesListed = true;
  meshes.clear();
  for (MeshRenderer* r : f.data->meshRenderers()) {
    const glm::mat4 m = r->transform()->localToWorldMatrix();
    meshes.push_back({r, m, WorldBox(m, r->localBounds())});
  }
  return meshes;
}

bool Renderer::Impl::InShadowMap(const RenderFrame& f, const Vector3& centre, float radius) const {
  const glm::vec4 p = f.lightViewProj * glm::vec4(centre, 1);  // orthographic: w is 1
  const float reach = 1 + radius / f.shadowRadius;
  return std::abs(p.x) <= reach && std::abs(p.y) <= reach;
}

// Looking along the sunlight at a point ahead of the camera (most of what the player sees lies
// there, down to the ground), radius metres each way, snapped to whole texels so the map does
// not swim as the camera moves.
glm::mat4 Renderer::Impl::SunView(const RenderFrame& f, float radius, int size) const {
  constexpr float kBack = 150;  // metres from the sun's side of the region to its centre
  const Vector3 d = Normalized(f.sun->direction());
  const glm::mat4 view = f.camera->worldToCameraMatrix();
  const Vector3 forward(view[0][2], view[1][2], view[2][2]);
  const Vector3 focus = f.cameraPos + forward * (radius * 0.55f);
  const Vector3 up = std::abs(d.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  glm::mat4 sunView = glm::lookAtLH(glm::vec3(focus - d * kBack), glm::vec3(focus), glm::vec3(up));
  const float texel = 2 * radius / static_cast<float>(size);
  const glm::vec4 origin = sunView * glm::vec4(0, 0, 0, 1);
  sunView = glm::translate(glm::mat4(1.0f), glm::vec3(std::round(origin.x / texel) * texel - origin.x,
                                                      std::round(origin.y / texel) * texel - origin.y, 0)) *
            sunView;
  return glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, kBack * 2) * sunView;
}

// The frame's own target, cleared whole once the shadow map is drawn: a software rasteriser
// then starts the frame from a clear instead of reading back what was there.
void Renderer::Impl::TargetPass(RenderFrame& f, Counters&) {
  const RenderViewport& vp = f.viewport;
  glBindFramebuffer(GL_FRAMEBUFFER, vp.framebuffer);
  glViewport(0, 0, vp.width, vp.height);
  const Color b = f.camera ? f.camera->backgroundColor : Color(0.08f, 0.08f, 0.1f, 1);
  glClearColor(b.r, b.g, b.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// The lit programs' frame: camera, sun, ambient light (from the sky when the settings have
// none) and fog.
void Renderer::Impl::LightingPass(RenderFrame& f, Counters&) {
  lit.Use();
  SetLighting(f, litU);
  litPlain.Use();
  SetLighting(f, litPlainU);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glActiveTexture(GL_TEXTURE0);
}

// Into the program in use.
void Renderer::Impl::SetLighting(const RenderFrame& f, const LitUniforms& u) const {
  const RenderSettings& settings = *f.settings;
  const SkyboxMaterial& sky = settings.skybox;
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
  glUniform2f(u.viewport, static_cast<float>(f.viewport.width), static_cast<float>(f.viewport.height));
  glUniform1f(u.outline, 0);
  glUniform4f(u.flatColor, 0, 0, 0, 0);
  if (const Light* sun = f.sun) {
    Set3(u.lightDir, Normalized(sun->direction()));
    Set3(u.lightColor, Scaled(sun->color, sun->intensity));
  } else {
    Set3(u.lightDir, Vector3(0, -1, 0));
    Set3(u.lightColor, Color(0, 0, 0));
  }
  Color aSky = settings.ambientSkyColor(), aEq = settings.ambientEquatorColor(), aGround = settings.ambientGroundColor();
  if (aSky == Color(0, 0, 0, 1) && aEq == Color(0, 0, 0, 1) && aGround == Color(0, 0, 0, 1)) {
    aSky = Color::Lerp(Color::black(), sky.topColor, 0.5f);
    aEq = Color::Lerp(Color::black(), sky.horizonColor, 0.4f);
    aGround = Color::Lerp(Color::black(), sky.bottomColor, 0.3f);
  }
  // The fill light comes from the side away from the sun, a little from above.
  const Vector3 sunDir = f.sun ? Normalized(f.sun->direction()) : Vector3(0, -1, 0);
  Set3(u.fillDir, Normalized(Vector3(-sunDir.x, -0.35f, -sunDir.z)));
  Set3(u.fillColor, settings.fillLightColor());
  glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
  glUniform1f(u.shadowOffset, f.shadowTexel * 1.5f);
  glUniform1i(u.shadowMap, 1);
  const float texel = shadowSize ? 1.0f / static_cast<float>(shadowSize) : 0;
  glUniform3f(u.shadow, f.shadowed ? f.sun->shadowStrength : 0.0f, texel, 0.06f);
  const float ai = settings.ambientIntensity;
  Set3(u.ambientSky, Scaled(aSky, ai));
  Set3(u.ambientEquator, Scaled(aEq, ai));
  Set3(u.ambientGround, Scaled(aGround, ai));
  Set3(u.cameraPos, f.cameraPos);
  glUniform1i(u.fogMode, !sky.fog ? 0 : sky.fogMode == FogMode::Linear ? 1 : 2);
  glUniform3f(u.fogParams, sky.fogDensity, sky.fogStart, sky.fogEnd);
  Set3(u.fogColor, sky.fogColor);
}

// Mesh renderers and posed rigs in view, one instanced draw per primitive and program: what a
// shadow can reach with the shadowed program, the rest (beyond the map, taking no shadows)
// without the look-up.
void Renderer::Impl::OpaquePass(RenderFrame& f, Counters& counters) {
  const Camera& cam = *f.camera;
  ClearBatches();
  unshadowed.Clear();
  const Frustum frustum(f.viewProj);
  for (const FrameMesh& m : FrameMeshes(f)) {
    const MeshRenderer& r = *m.renderer;
    if (!InCullingMask(cam, r)) continue;
    const Bounds& b = m.bounds;
    if (!frustum.BoxVisible(b)) continue;
    const bool shadowed = f.shadowed && r.receiveShadows && InShadowMap(f, b.center, Magnitude(b.extents));
    AddMeshRenderer(r, MakeInstance(m.model, r.color, r.emission, r.receiveShadows), shadowed ? batches : unshadowed);
  }
  cameraPos = f.cameraPos;
  pixelsPerUnit = static_cast<float>(f.viewport.height) * 0.5f / std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
  for (CharacterRig* rig : f.data->rigs()) {
    if (!InCullingMask(cam, *rig)) continue;
    const Transform* t = rig->transform();
    const float h = rig->height * t->lossyScale().y;
    // Out of view a rig is not posed, but its walk keeps time so it is in step when it returns.
    if (!frustum.SphereVisible(t->position() + t->up() * (h * 0.5f), std::abs(h) * 0.75f)) {
      AdvanceCycle(*rig, f.dt);
      continue;
    }
    const bool shadowed = f.shadowed && InShadowMap(f, t->position() + t->up() * (h * 0.5f), std::abs(h) * 0.75f);
    AddRig(*rig, f.dt, DetailFor(*rig), shadowed ? batches : unshadowed);
  }
  // The shadowed part lies nearer the camera: drawn first, it hides more of the rest.
  lit.Use();
  DrawBatches(counters);
  litPlain.Use();
  DrawBatches(unshadowed, counters);
  std::erase_if(customMeshes, [](const auto& e) { return e.second.source.expired(); });
}

// The sky goes behind what is drawn: at the far plane, only where the depth is still clear, so
// no pixel of it is shaded under the scene.
void Renderer::Impl::SkyPass(RenderFrame& f, Counters& counters) {
  if (!f.drawSky) return;
  const SkyUniforms& u = skyU;
  const SkyboxMaterial& skybox = f.settings->skybox;
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  sky.Use();
  glUniformMatrix4fv(u.invViewProj, 1, GL_FALSE, glm::value_ptr(glm::inverse(f.viewProj)));
  Set3(u.cameraPos, f.cameraPos);
  Set3(u.top, skybox.topColor);
  Set3(u.horizon, skybox.horizonColor);
  Set3(u.bottom, skybox.bottomColor);
  Vector3 sunDir = skybox.sunDirection;
  if (Light* skySun = f.settings->sun.get()) sunDir = skySun->direction();
  Set3(u.toSun, SqrMagnitude(sunDir) > 0 ? -Normalized(sunDir) : Vector3(0, 1, 0));
  Set3(u.sunColor, skybox.sunColor);
  glUniform2f(u.sunDisc, std::cos(skybox.sunSize), std::cos(skybox.sunSize * 0.8f));
  glUniform1f(u.exposure, skybox.exposure);
  glUniform1f(u.clouds, Mathf::Clamp01(skybox.clouds));
  glUniform1f(u.time, f.unscaledTime);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++counters.drawCalls;
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

// Each enabled outline: its shape marked in the stencil, then drawn pushed outwards where the
// mark is not.
void Renderer::Impl::OutlinePass(RenderFrame& f, Counters& counters) {
  const LitUniforms& u = litPlainU;  // flat colour: no light, no shadow
  for (Outline* o : f.data->outlines()) {
    litPlain.Use();
    ClearBatches();
    ForEachInChildren<MeshRenderer>(*o->gameObject(), [&](MeshRenderer& r) {
      if (r.enabled() && !r.mesh)
        batches.primitives[static_cast<std::size_t>(r.primitive)].push_back(
            MakeInstance(r.transform()->localToWorldMatrix(), Color::white(), Color::black()));
    });
    ForEachInChildren<CharacterRig>(*o->gameObject(), [&](CharacterRig& rig) {
      if (rig.enabled()) AddRig(rig, 0);
    });
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    if (o->outlineMode == OutlineMode::OutlineAll) glDisable(GL_DEPTH_TEST);
    glUniform4f(u.flatColor, 1, 1, 1, 1);
    glUniform1f(u.outline, 0);
    DrawBatches(counters);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    if (o->outlineMode == OutlineMode::OutlineHidden) glDepthFunc(GL_GREATER);
    const Color c = o->outlineColor;
    glUniform4f(u.flatColor, c.r, c.g, c.b, std::max(0.01f, c.a));
    glUniform1f(u.outline, Mathf::Clamp(o->outlineWidth, 0.0f, 10.0f) * static_cast<float>(f.viewport.height) / 720.0f);
    DrawBatches(counters);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glUniform4f(u.flatColor, 0, 0, 0, 0);
    glUniform1f(u.outline, 0);
  }
}

// Blended things, seen from both sides, that test depth but do not write it: sprites,
// particles, lines and the debug view.
void Renderer::Impl::EffectsPass(RenderFrame& f, Counters&) {
  glDisable(GL_CULL_FACE);
  BlendOver();
  glDepthMask(GL_FALSE);
  unlit.Use();
  glUniformMatrix4fv(unlitU.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
  glUniform1i(unlitU.texture, 0);
  glUniform1i(unlitU.mode, 0);
  glActiveTexture(GL_TEXTURE0);
  DrawSpritesAndParticles(f);
  DrawSnow(f);
  DrawLines(f);
  if (f.debug->colliders || f.debug->navMesh) {
    glDisable(GL_DEPTH_TEST);
    DrawDebug(f);
    glEnable(GL_DEPTH_TEST);
  }
}

// World-space canvases seen by this camera (their own, or the main camera when they name none).
void Renderer::Impl::WorldCanvasPass(RenderFrame& f, Counters&) {
  EventSystem* events = f.world->FindSystem<EventSystem>();
  if (!events) return;
  glDisable(GL_CULL_FACE);
  BlendOver();
  glDepthMask(GL_FALSE);
  // Floating labels go last, the farthest first, so where two overlap the nearer reads whole.
  facingCanvases.clear();
  const glm::mat4 view = f.camera->worldToCameraMatrix();
  for (Canvas* c : events->SortedCanvases()) {
    if (c->renderMode != RenderMode::WorldSpace) continue;
    Camera* seenBy = c->worldCamera ? c->worldCamera.get() : f.data->mainCamera();
    if (seenBy && seenBy != f.camera) continue;
    if (!c->facing.faceCamera) {
      ui.DrawCanvas(*c, f.viewProj, f.unscaledTime);
      continue;
    }
    facingCanvases.emplace_back((view * glm::vec4(c->transform()->position(), 1)).z, c);
  }
  std::sort(facingCanvases.begin(), facingCanvases.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [depth, c] : facingCanvases) {
    glm::mat4 place;
    float alpha = 1;
    if (FacingPlacement(f, *c, place, alpha)) ui.DrawCanvas(*c, f.viewProj * place, f.unscaledTime, alpha);
  }
  glDepthMask(GL_TRUE);
}

// A facing canvas: the map from where its widgets are to where they are drawn (turned square to
// the view and scaled about the canvas's position) and how opaque it is at this distance. False
// when it is not drawn at all (behind the camera, faded out).
bool Renderer::Impl::FacingPlacement(const RenderFrame& f, const Canvas& canvas, glm::mat4& place, float& alpha) const {
  const Canvas::Facing& style = canvas.facing;
  const Transform* t = canvas.transform();
  const glm::mat4 local = t->localToWorldMatrix();
  const Vector3 at(local[3]);
  const glm::mat4 view = f.camera->worldToCameraMatrix();
  const Vector3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]),
      forward(view[0][2], view[1][2], view[2][2]);
  const float depth = Dot(at - f.cameraPos, forward);
  if (depth <= f.camera->nearClipPlane) return false;

  const float distance = Distance(at, f.cameraPos);
  alpha = 1;
  if (style.fadeEnd > 0 && distance > style.fadeStart)
    alpha = 1 - Mathf::Clamp01((distance - style.fadeStart) / std::max(1e-3f, style.fadeEnd - style.fadeStart));
  if (style.hideNearer > 0) alpha *= Mathf::Clamp01(distance - style.hideNearer);
  if (alpha <= 0.003f) return false;

  const Vector3 scale(glm::length(glm::vec3(local[0])), glm::length(glm::vec3(local[1])), glm::length(glm::vec3(local[2])));
  const RectTransform* rt = canvas.rectTransform();
  const float height = (rt ? rt->rect().height : 0) * scale.y;
  float k = 1;
  if (height > 0) {
    const float pixels = height * pixelsPerUnit / depth;
    const float perView = static_cast<float>(f.viewport.height) / 720.0f;
    float want = pixels;
    if (style.maxPixelHeight > 0) want = std::min(want, style.maxPixelHeight * perView);
    if (style.minPixelHeight > 0) want = std::max(want, style.minPixelHeight * perView);
    k = want / pixels;
  }
  // Canvas space (unscaled, unrotated) laid on the camera's axes at the canvas's position.
  glm::mat4 facing(1.0f);
  facing[0] = glm::vec4(glm::vec3(right) * (scale.x * k), 0);
  facing[1] = glm::vec4(glm::vec3(up) * (scale.y * k), 0);
  facing[2] = glm::vec4(glm::vec3(forward) * (scale.z * k), 0);
  facing[3] = glm::vec4(glm::vec3(at), 1);
  place = facing * glm::inverse(local);
  return true;
}

// Screen canvases on top, in screen pixels with the origin at the bottom left.
void Renderer::Impl::ScreenCanvasPass(RenderFrame& f, Counters&) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // a frame without a camera comes straight from the begin pass
  BlendOver();
  if (EventSystem* events = f.world->FindSystem<EventSystem>()) {
    const glm::mat4 ortho =
        glm::ortho(0.0f, static_cast<float>(f.viewport.width), 0.0f, static_cast<float>(f.viewport.height), -1.0f, 1.0f);
    for (Canvas* c : events->SortedCanvases())
      if (c->renderMode == RenderMode::ScreenSpaceOverlay) ui.DrawCanvas(*c, ortho, f.unscaledTime);
  }
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

// ---- What the effects pass draws ----

void Renderer::Impl::DrawSpritesAndParticles(const RenderFrame& f) {
  const glm::mat4 view = f.camera->worldToCameraMatrix();
  const Vector3 right(view[0][0], view[1][0], view[2][0]);
  const Vector3 up(view[0][1], view[1][1], view[2][1]);
  // Sprites, by sorting order.
  sortedSprites.assign(f.data->sprites().begin(), f.data->sprites().end());
  std::stable_sort(sortedSprites.begin(), sortedSprites.end(),
                   [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
  verts.clear();
  for (SpriteRenderer* s : sortedSprites) {
    const glm::mat4 m = s->transform()->localToWorldMatrix();
    const float hx = s->size.x * 0.5f, hy = s->size.y * 0.5f;
    auto P = [&](float x, float y) { return Vector3(m * glm::vec4(x, y, 0, 1)); };
    const float u0 = s->flipX ? 1.0f : 0.0f, u1 = 1 - u0, v0 = s->flipY ? 1.0f : 0.0f, v1 = 1 - v0;
    const Vector3 a = P(-hx, -hy), b = P(hx, -hy), c = P(hx, hy), d = P(-hx, hy);
    PushVertex(verts, a, u0, v0, s->color), PushVertex(verts, b, u1, v0, s->color), PushVertex(verts, c, u1, v1, s->color);
    PushVertex(verts, a, u0, v0, s->color), PushVertex(verts, c, u1, v1, s->color), PushVertex(verts, d, u0, v1, s->color);
  }
  if (!verts.empty()) {
    glUniform1i(unlitU.mode, 0);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    stream.Upload(verts);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 9));
  }
  // Particles as camera-facing soft dots.
  verts.clear();
  for (ParticleSystem* ps : f.data->particleSystems()) {
    if (ps->particleCount() == 0) continue;
    const bool local = ps->simulationSpace == ParticleSimulationSpace::Local;
    const glm::mat4 m = ps->transform()->localToWorldMatrix();
    for (const Particle& p : ps->particles()) {
      const Vector3 c = local ? Vector3(m * glm::vec4(p.position, 1)) : p.position;
      const Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
      PushVertex(verts, c - r - u, 0, 0, p.color), PushVertex(verts, c + r - u, 1, 0, p.color);
      PushVertex(verts, c + r + u, 1, 1, p.color), PushVertex(verts, c - r - u, 0, 0, p.color);
      PushVertex(verts, c + r + u, 1, 1, p.color), PushVertex(verts, c - r + u, 0, 1, p.color);
    }
  }
  if (!verts.empty()) {
    glUniform1i(unlitU.mode, 1);
    stream.Upload(verts);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 9));
    glUniform1i(unlitU.mode, 0);
  }
}

// A snowfall around the camera: flakes fixed in the world in a box that wraps round the camera
// as it moves, falling and swaying; soft dots like particles.
void Renderer::Impl::DrawSnow(const RenderFrame& f) {
  const float amount = Mathf::Clamp01(f.settings->skybox.snow);
  if (amount <= 0) return;
  constexpr int kMostFlakes = 2400;
  constexpr float kWide = 26, kTall = 14, kFall = 1.3f, kSize = 0.05f, kClear = 2.5f;
  if (snowflakes.empty()) {
    // Fixed seeds: the same fall every run.
    std::uint32_t h = 0x9E3779B9u;
    auto next = [&h] {
      h ^= h << 13, h ^= h >> 17, h ^= h << 5;
      return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
    };
    snowflakes.resize(kMostFlakes * 4);
    for (float& v : snowflakes) v = next();
  }
  const glm::mat4 view = f.camera->worldToCameraMatrix();
  const Vector3 right = Vector3(view[0][0], view[1][0], view[2][0]) * (kSize * 0.5f);
  const Vector3 up = Vector3(view[0][1], view[1][1], view[2][1]) * (kSize * 0.5f);
  const Vector3 c = f.cameraPos;
  const float t = f.unscaledTime;
  auto wrap = [](float v, float size) { return v - size * std::floor(v / size); };
  verts.clear();
  const int flakes = static_cast<int>(static_cast<float>(kMostFlakes) * amount);
  for (int i = 0; i < flakes; ++i) {
    const float* s = &snowflakes[static_cast<std::size_t>(i) * 4];
    const float sway = std::sin(t * (0.8f + s[3]) + s[2] * 6.2831853f) * 0.35f;
    const Vector3 p(c.x - kWide * 0.5f + wrap(s[0] * kWide + sway - c.x, kWide),
                    c.y - kTall * 0.5f + wrap(s[2] * kTall - t * kFall * (0.7f + 0.6f * s[3]) - c.y, kTall),
                    c.z - kWide * 0.5f + wrap(s[1] * kWide - c.z, kWide));
    // Flakes brushing the lens would be blots: they thin out near the camera.
    const float near = SqrMagnitude(p - c);
    if (near < 0.8f) continue;
    const Color white(1, 1, 1, 0.85f * Mathf::Clamp01(std::sqrt(near) / kClear));
    PushVertex(verts, p - right - up, 0, 0, white), PushVertex(verts, p + right - up, 1, 0, white);
    PushVertex(verts, p + right + up, 1, 1, white), PushVertex(verts, p - right - up, 0, 0, white);
    PushVertex(verts, p + right + up, 1, 1, white), PushVertex(verts, p - right + up, 0, 1, white);
  }
  if (verts.empty()) return;
  glUniform1i(unlitU.mode, 1);
  stream.Upload(verts);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 9));
  glUniform1i(unlitU.mode, 0);
}

void Renderer::Impl::DrawLines(const RenderFrame& f) {
  const Vector3 camPos = f.cameraPos;
  for (LineRenderer* line : f.data->lines()) {
    if (line->positionCount() < 2) continue;
    std::vector<Vector3> pts = line->WorldPositions();
    if (line->loop) pts.push_back(pts.front());
    const float length = std::max(1e-4f, line->Length());
    const bool tile = line->textureMode == LineTextureMode::Tile;
    verts.clear();
    float along = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const Vector3 prev = pts[i == 0 ? 0 : i - 1], next = pts[std::min(i + 1, pts.size() - 1)];
      if (i > 0) along += Distance(pts[i - 1], pts[i]);
      const float t = along / length;
      const Vector3 tangent = Normalized(next - prev);
      Vector3 side = Normalized(Cross(tangent, Normalized(camPos - pts[i])));
      if (SqrMagnitude(side) == 0) side = Vector3(1, 0, 0);
      const float half = 0.5f * line->widthMultiplier * Mathf::Lerp(line->startWidth, line->endWidth, t);
      const float u = tile ? t * line->textureScale.x : t;
      const Color c = Color::Lerp(line->startColor, line->endColor, t);
      PushVertex(verts, pts[i] - side * half, u, 0, c);
      PushVertex(verts, pts[i] + side * half, u, 1, c);
    }
    // Strip to triangles.
    std::vector<float>& tris = lineTriangles;
    tris.clear();
    const int n = static_cast<int>(verts.size() / 9);
    for (int i = 0; i + 3 < n + 1 && i + 2 < n; i += 2) {
      const int idx[6] = {i, i + 1, i + 2, i + 1, i + 3, i + 2};
      for (int k : idx) tris.insert(tris.end(), verts.begin() + k * 9, verts.begin() + k * 9 + 9);
    }
    if (tris.empty()) continue;
    glBindTexture(GL_TEXTURE_2D, line->textureName.empty() ? whiteTexture : stripeTexture);
    stream.Upload(tris);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(tris.size() / 9));
  }
}

void Renderer::Impl::DrawDebug(const RenderFrame& f) {
  verts.clear();
  auto line = [&](const Vector3& a, const Vector3& b, const Color& c) {
    PushVertex(verts, a, 0, 0, c);
    PushVertex(verts, b, 0, 0, c);
  };
  auto circle = [&](const Vector3& centre, const Vector3& ax, const Vector3& ay, float r, const Color& c) {
    for (int i = 0; i < 24; ++i) {
      const float a0 = 2 * 3.14159265f * static_cast<float>(i) / 24, a1 = 2 * 3.14159265f * static_cast<float>(i + 1) / 24;
      line(centre + (ax * std::cos(a0) + ay * std::sin(a0)) * r, centre + (ax * std::cos(a1) + ay * std::sin(a1)) * r, c);
    }
  };
  if (f.debug->colliders) {
    for (const ColliderDebugShape& s : CollectColliderShapes(*f.world)) {
      const Color c = s.isTrigger ? Color(1, 0.8f, 0.1f, 1) : s.isStatic ? Color(0.2f, 1, 0.3f, 1) : Color(0.3f, 0.7f, 1, 1);
      const ColliderGeometry& g = s.geometry;
      const Vector3 X = g.rotation * Vector3(1, 0, 0), Y = g.rotation * Vector3(0, 1, 0), Z = g.rotation * Vector3(0, 0, 1);
      if (g.shape == ColliderShape::Box) {
        const Vector3 e = g.halfExtents;
        Vector3 corner[8];
        for (int i = 0; i < 8; ++i)
          corner[i] = g.center + X * (i & 1 ? e.x : -e.x) + Y * (i & 2 ? e.y : -e.y) + Z * (i & 4 ? e.z : -e.z);
        const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (const auto& ed : edges) line(corner[ed[0]], corner[ed[1]], c);
      } else if (g.shape == ColliderShape::Sphere) {
        circle(g.center, X, Y, g.radius, c), circle(g.center, Y, Z, g.radius, c), circle(g.center, X, Z, g.radius, c);
      } else {
        const Vector3 axis = Normalized(g.pointB - g.pointA);
        Vector3 side = Normalized(Cross(axis, std::abs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0)));
        const Vector3 side2 = Cross(axis, side);
        for (const Vector3& end : {g.pointA, g.pointB}) circle(end, side, side2, g.radius, c);
        for (const Vector3& off : {side, -side, side2, -side2}) line(g.pointA + off * g.radius, g.pointB + off * g.radius, c);
        circle(g.pointA, axis, side, g.radius, c), circle(g.pointB, axis, side, g.radius, c);
      }
    }
  }
  if (f.debug->navMesh)
    if (const NavigationSystem* navigation = f.world->FindSystem<NavigationSystem>()) {
      const NavMeshDebugGeometry nav = navigation->DebugGeometry();
      const Color c(0.2f, 0.6f, 1.0f, 0.9f);
      const Vector3 lift(0, 0.03f, 0);
      for (std::size_t i = 0; i + 2 < nav.triangles.size(); i += 3) {
        const Vector3 a = nav.triangles[i] + lift, b = nav.triangles[i + 1] + lift, d = nav.triangles[i + 2] + lift;
        line(a, b, c), line(b, d, c), line(d, a, c);
      }
      for (const auto& o : nav.obstacles) {
        const Color oc = o.carving ? Color(1, 0.3f, 0.3f, 1) : Color(1, 0.6f, 0.6f, 1);
        circle(o.center, Vector3(1, 0, 0), Vector3(0, 0, 1), std::max(o.radius, Magnitude(o.halfExtents)), oc);
      }
    }
  if (verts.empty()) return;
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  stream.Upload(verts);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(verts.size() / 9));
}

}  // namespace rr
