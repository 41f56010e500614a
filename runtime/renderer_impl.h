#pragma once
// The renderer's insides, shared by renderer.cpp (set-up, batching, the helpers the passes
// draw with) and render_passes.cpp (the frame's passes). Not a public header.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "runtime/gpu_buffers.h"
#include "runtime/renderer.h"
#include "runtime/rig_pose.h"
#include "runtime/shader_program.h"
#include "runtime/ui_renderer.h"

namespace rr {

class Camera;
class Canvas;
class CharacterRig;
class Light;
class Mesh;
class MeshRenderer;
class RenderRegistry;
class RenderSettings;
class SpriteRenderer;
class World;

inline constexpr int kPrimitiveCount = 6;

// receivesShadows rides in the emission's alpha.
InstanceData MakeInstance(const glm::mat4& model, const Color& color, const Color& emission,
                          bool receivesShadows = true);

// The six planes of a view-projection's frustum (inside where dot(plane, (p, 1)) >= 0).
struct Frustum {
  std::array<glm::vec4, 6> planes;
  explicit Frustum(const glm::mat4& viewProj);
  bool SphereVisible(const Vector3& c, float r) const;
  bool BoxVisible(const Bounds& b) const;
};

// Instances to draw, one list per primitive, and those of custom meshes one by one.
struct InstanceBatches {
  std::array<std::vector<InstanceData>, kPrimitiveCount> primitives;
  std::vector<std::pair<const Mesh*, InstanceData>> meshes;
  void Clear();
};

// Uniform locations, looked up once when the program links.
struct LitUniforms {
  int viewProj, viewport, outline, flatColor, lightDir, lightColor, fillDir, fillColor, ambientSky, ambientEquator,
      ambientGround, cameraPos, fogMode, fogParams, fogColor, lightViewProj, shadowOffset, shadowMap, shadow;
  static LitUniforms Of(const ShaderProgram& p);
};
struct SkyUniforms {
  int invViewProj, cameraPos, top, horizon, bottom, toSun, sunColor, sunDisc, exposure, clouds, time;
  static SkyUniforms Of(const ShaderProgram& p);
};
struct ShadowUniforms {
  int lightViewProj;
  static ShadowUniforms Of(const ShaderProgram& p);
};
struct UnlitUniforms {
  int viewProj, texture, mode;
  static UnlitUniforms Of(const ShaderProgram& p);
};

// What one frame draws, gathered by the first pass from the world it was given.
// A mesh renderer as this frame sees it: its matrix and world box, worked out once.
struct FrameMesh {
  MeshRenderer* renderer;
  glm::mat4 model;
  Bounds bounds;
};

struct RenderFrame {
  World* world = nullptr;
  RenderViewport viewport;
  const Renderer::DebugView* debug = nullptr;
  const RenderRegistry* data = nullptr;
  RenderSettings* settings = nullptr;
  Camera* camera = nullptr;  // none: the frame is cleared and gets its screen canvases only
  Light* sun = nullptr;      // the settings' light, else the first directional light
  glm::mat4 viewProj{1.0f};
  Vector3 cameraPos{0.0f};
  bool drawSky = false;
  bool shadowed = false;     // the shadow pass drew this frame's map
  glm::mat4 lightViewProj{1.0f};
  float shadowTexel = 0;     // world units of one shadow map texel
  float shadowRadius = 0;    // metres from the map's centre to its edges
  bool meshesListed = false;  // Impl::meshes holds this frame's
  float dt = 0;              // since the last frame drawn, for the rigs' walk cycles
  float unscaledTime = 0;
};

struct Renderer::Impl {
  GlFlavour flavour = GlFlavour::DesktopCore;
  ShaderProgram lit, litPlain, sky, unlit, shadow;  // lit looks shadows up; litPlain does not
  LitUniforms litU{}, litPlainU{};
  SkyUniforms skyU{};
  UnlitUniforms unlitU{};
  ShadowUniforms shadowU{};
  const Renderer::Shadows* shadowSettings = nullptr;
  unsigned shadowFbo = 0, shadowTexture = 0;
  int shadowSize = 0;  // of the texture made
  std::vector<float> snowflakes;  // a snowfall's flakes: x, z, phase, drift, per flake
  UiRenderer ui;
  unsigned instanceBuffer = 0;
  std::size_t instanceCapacity = 0;
  std::array<GpuMesh, kPrimitiveCount> primitives;
  InstanceBatches batches;    // what the next DrawBatches draws
  InstanceBatches unshadowed;  // the opaque pass's instances no shadow reaches
  struct CustomMesh {
    std::weak_ptr<const Mesh> source;
    std::unique_ptr<GpuMesh> gpu;
  };
  std::map<const Mesh*, CustomMesh> customMeshes;
  unsigned emptyVao = 0;
  StreamBuffer stream;
  unsigned whiteTexture = 0, stripeTexture = 0;
  std::map<std::uint32_t, float> rigCycles;  // by object slot
  std::vector<RigPart> parts;
  std::vector<float> verts;
  std::vector<float> lineTriangles;  // one line's strip as triangles
  std::vector<FrameMesh> meshes;  // see FrameMeshes
  std::vector<SpriteRenderer*> sortedSprites;
  std::vector<std::pair<float, Canvas*>> facingCanvases;  // this frame's, by depth
  double lastTime = 0;
  // Screen pixels per world unit at one unit in front of the camera (for the rigs' detail).
  float pixelsPerUnit = 0;
  Vector3 cameraPos{0.0f};

  unsigned MakeTexture(int w, int h, const std::vector<std::uint8_t>& rgba, bool repeat);
  void UploadInstances(const std::vector<InstanceData>& data);
  void ClearBatches();
  // Into its primitive's batch, or its own mesh's list (uploading the mesh when it is new).
  void AddMeshRenderer(const MeshRenderer& r, const InstanceData& inst, InstanceBatches& into);
  void AddMeshRenderer(const MeshRenderer& r, const InstanceData& inst) { AddMeshRenderer(r, inst, batches); }
  void AddRig(const CharacterRig& rig, float dt, RigDetail detail, InstanceBatches& into);
  void AddRig(const CharacterRig& rig, float dt, RigDetail detail = RigDetail::Full) { AddRig(rig, dt, detail, batches); }
  static RigMotion ReadMotion(const CharacterRig& rig);
  // Moves the rig's walk cycle on by dt; returns the new phase.
  float AdvanceCycle(const CharacterRig& rig, const RigMotion& motion, float dt);
  void AdvanceCycle(const CharacterRig& rig, float dt);
  RigDetail DetailFor(const CharacterRig& rig) const;
  void DrawBatches(Counters& counters) { DrawBatches(batches, counters); }
  void DrawBatches(const InstanceBatches& from, Counters& counters);

  // The frame's passes in the order they run; one that needs a camera is skipped on a frame
  // without one.
  struct Pass {
    const char* name;
    void (Impl::*run)(RenderFrame&, Counters&);
    bool needsCamera;
  };
  static const Pass kPasses[];  // render_passes.cpp
  void BeginPass(RenderFrame& f, Counters& counters);
  void ShadowPass(RenderFrame& f, Counters& counters);
  void TargetPass(RenderFrame& f, Counters& counters);
  void LightingPass(RenderFrame& f, Counters& counters);
  void OpaquePass(RenderFrame& f, Counters& counters);
  void SkyPass(RenderFrame& f, Counters& counters);
  void OutlinePass(RenderFrame& f, Counters& counters);
  void EffectsPass(RenderFrame& f, Counters& counters);
  void WorldCanvasPass(RenderFrame& f, Counters& counters);
  void ScreenCanvasPass(RenderFrame& f, Counters& counters);

  // What the effects pass draws with the unlit program.
  void DrawSpritesAndParticles(const RenderFrame& f);
  void DrawLines(const RenderFrame& f);
  void DrawSnow(const RenderFrame& f);
  // The frame's mesh renderers with their matrices and boxes, listed on the first call.
  const std::vector<FrameMesh>& FrameMeshes(RenderFrame& f);
  bool EnsureShadowMap(int size);
  // Whether a sphere can reach into this frame's shadow map, as seen along the sunlight.
  bool InShadowMap(const RenderFrame& f, const Vector3& centre, float radius) const;
  void SetLighting(const RenderFrame& f, const LitUniforms& u) const;
  // The shadow map's view of the sun over the region ahead of the camera.
  glm::mat4 SunView(const RenderFrame& f, float radius, int size) const;
  void DrawDebug(const RenderFrame& f);
  bool FacingPlacement(const RenderFrame& f, const Canvas& canvas, glm::mat4& place, float& alpha) const;
};

}  // namespace rr
