#include "runtime/renderer.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>
#include <map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/physics_debug_view.h"
#include "engine/render/camera.h"
#include "engine/render/character_rig.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "runtime/gl.h"
#include "runtime/gpu_buffers.h"
#include "runtime/primitive_meshes.h"
#include "runtime/renderer_shaders.h"
#include "runtime/rig_pose.h"
#include "runtime/ui_renderer.h"

namespace rr {
namespace {

constexpr int kPrimitiveCount = 6;
// Primitives wind (b - a) x (c - a) outwards in the engine's left-handed world; seen through
// its projection that is clockwise on screen.
constexpr unsigned kFrontFace = GL_CW;

void Set3(const ShaderProgram& p, const char* name, const Color& c) { glUniform3f(p.Uniform(name), c.r, c.g, c.b); }
void Set3(const ShaderProgram& p, const char* name, const Vector3& v) { glUniform3f(p.Uniform(name), v.x, v.y, v.z); }

void PushVertex(std::vector<float>& v, const Vector3& p, float u, float w, const Color& c) {
  v.insert(v.end(), {p.x, p.y, p.z, u, w, c.r, c.g, c.b, c.a});
}

InstanceData MakeInstance(const glm::mat4& m, const Color& c, const Color& e) {
  InstanceData d;
  std::memcpy(d.model, glm::value_ptr(m), sizeof d.model);
  d.color[0] = c.r, d.color[1] = c.g, d.color[2] = c.b, d.color[3] = c.a;
  d.emission[0] = e.r, d.emission[1] = e.g, d.emission[2] = e.b, d.emission[3] = 1;
  return d;
}

Color Lerp(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }

// The six planes of a view-projection's frustum (inside where dot(plane, (p, 1)) >= 0).
struct Frustum {
  std::array<glm::vec4, 6> planes;
  explicit Frustum(const glm::mat4& m) {
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : planes) p /= std::max(1e-8f, glm::length(glm::vec3(p)));
  }
  bool SphereVisible(const Vector3& c, float r) const {
    for (const auto& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
  bool BoxVisible(const Bounds& b) const {
    for (const auto& p : planes) {
      const glm::vec3 n(p);
      // The box corner furthest along the plane's normal.
      const Vector3 far = b.center + glm::vec3(n.x >= 0 ? b.extents.x : -b.extents.x,
                                               n.y >= 0 ? b.extents.y : -b.extents.y,
                                               n.z >= 0 ? b.extents.z : -b.extents.z);
      if (glm::dot(n, far) + p.w < 0) return false;
    }
    return true;
  }
};

}  // namespace

struct Renderer::Impl {
  GlFlavour flavour = GlFlavour::DesktopCore;
  ShaderProgram lit, sky, unlit;
  UiRenderer ui;
  unsigned instanceBuffer = 0;
  std::size_t instanceCapacity = 0;
  std::array<GpuMesh, kPrimitiveCount> primitives;
  std::array<std::vector<InstanceData>, kPrimitiveCount> batches;
  struct CustomMesh {
    std::weak_ptr<const Mesh> source;
    std::unique_ptr<GpuMesh> gpu;
  };
  std::map<const Mesh*, CustomMesh> customMeshes;
  std::vector<std::pair<const Mesh*, InstanceData>> customInstances;
  unsigned emptyVao = 0;
  StreamBuffer stream;
  unsigned whiteTexture = 0, stripeTexture = 0;
  std::map<std::uint32_t, float> rigCycles;  // by object slot
  std::vector<RigPart> parts;
  std::vector<float> verts;
  std::vector<float> lineTriangles;  // one line's strip as triangles
  double lastTime = 0;

  unsigned MakeTexture(int w, int h, const std::vector<std::uint8_t>& rgba, bool repeat) {
    unsigned t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
  }

  void UploadInstances(const std::vector<InstanceData>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t bytes = data.size() * sizeof(InstanceData);
    if (bytes > instanceCapacity) {
      instanceCapacity = bytes * 2;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
  }

  void ClearBatches() {
    for (auto& b : batches) b.clear();
    customInstances.clear();
  }

  void AddRig(const CharacterRig& rig, float dt, RigDetail detail = RigDetail::Full);
  static RigMotion ReadMotion(const CharacterRig& rig);
  // Moves the rig's walk cycle on by dt; returns the new phase.
  float AdvanceCycle(const CharacterRig& rig, const RigMotion& motion, float dt);
  void AdvanceCycle(const CharacterRig& rig, float dt);
  // Screen pixels per world unit at one unit in front of the camera (for the rigs' detail).
  float pixelsPerUnit = 0;
  Vector3 cameraPos{0.0f};
  RigDetail DetailFor(const CharacterRig& rig) const;
  void DrawBatches(Counters& counters);
  void DrawLines(const Camera& cam);
  void DrawParticlesAndSprites(const Camera& cam);
  void DrawDebug(World& world, const DebugView& debug);
  void DrawOutlines(const RenderViewport& vp, Counters& counters);
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
  if (impl_->instanceBuffer) glDeleteBuffers(1, &impl_->instanceBuffer);
  if (impl_->emptyVao) glDeleteVertexArrays(1, &impl_->emptyVao);
  if (impl_->whiteTexture) glDeleteTextures(1, &impl_->whiteTexture);
  if (impl_->stripeTexture) glDeleteTextures(1, &impl_->stripeTexture);
}

bool Renderer::Init(GlFlavour flavour, std::string* error) {
  Impl& m = *impl_;
  m.flavour = flavour;
  if (!m.lit.Build(flavour, "lit", shaders::kLitVertex, shaders::kLitFragment, error) ||
      !m.sky.Build(flavour, "sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
      !m.unlit.Build(flavour, "unlit", shaders::kUnlitVertex, shaders::kUnlitFragment, error))
    return false;
  if (!m.ui.Init(flavour, error)) return false;
  glGenBuffers(1, &m.instanceBuffer);
  for (int i = 0; i < kPrimitiveCount; ++i)
    m.primitives[static_cast<std::size_t>(i)].Upload(BuildPrimitiveMesh(static_cast<PrimitiveType>(i)),
                                                     m.instanceBuffer);
  glGenVertexArrays(1, &m.emptyVao);
  m.stream.Init({{0, 3}, {1, 2}, {2, 4}});
  m.whiteTexture = m.MakeTexture(1, 1, {255, 255, 255, 255}, true);
  // The repeating texture of path lines: a bright chevron band that fades at the edges.
  std::vector<std::uint8_t> stripe(64 * 16 * 4);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) {
      const float v = static_cast<float>(y) / 15.0f;
      const float chevron = std::fmod(static_cast<float>(x) / 64.0f + std::abs(v - 0.5f) * 0.6f, 1.0f);
      const bool on = chevron < 0.5f;
      const float edge = 1.0f - std::pow(std::abs(v - 0.5f) * 2.0f, 4.0f);
      std::uint8_t* p = &stripe[static_cast<std::size_t>(y * 64 + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(255 * edge * (on ? 1.0f : 0.35f));
    }
  m.stripeTexture = m.MakeTexture(64, 16, stripe, true);
  return true;
}

RigDetail Renderer::Impl::DetailFor(const CharacterRig& rig) const {
  const float distance = Distance(rig.transform()->position(), cameraPos);
  const float pixels = distance > 1e-3f ? rig.height * rig.transform()->lossyScale().y * pixelsPerUnit / distance : 1e9f;
  return pixels < kRigFarPixels ? RigDetail::Far : RigDetail::Full;
}

RigMotion Renderer::Impl::ReadMotion(const CharacterRig& rig) {
  RigMotion motion;
  if (const Animator* a = rig.GetComponent<Animator>(); a && a->runtimeAnimatorController()) {
    for (const auto& p : a->runtimeAnimatorController()->parameters()) {
      if (p.name == "MoveForward") motion.moveForward = a->GetFloat(p.name);
      else if (p.name == "MoveSide") motion.moveSide = a->GetFloat(p.name);
      else if (p.name == "MovementSpeed") motion.movementSpeed = a->GetFloat(p.name);
      else if (p.name == "HandUp") motion.handUp = a->GetBool(p.name);
    }
    if (a->layerCount() > 0) {
      const AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
      motion.baseState = s.name;
      motion.baseTime = s.normalizedTime;
    }
    if (a->layerCount() > 1) {
      motion.upperState = a->GetCurrentAnimatorStateInfo(1).name;
      motion.upperWeight = a->GetLayerWeight(1);
    }
  }
  return motion;
}

float Renderer::Impl::AdvanceCycle(const CharacterRig& rig, const RigMotion& motion, float dt) {
  float& cycle = rigCycles[rig.gameObject()->id().index];
  cycle = std::fmod(cycle + RigCycleRate(motion) * dt, 2 * 3.14159265f * 64);
  return cycle;
}

void Renderer::Impl::AdvanceCycle(const CharacterRig& rig, float dt) { AdvanceCycle(rig, ReadMotion(rig), dt); }

void Renderer::Impl::AddRig(const CharacterRig& rig, float dt, RigDetail detail) {
  RigMotion motion = ReadMotion(rig);
  motion.cycle = AdvanceCycle(rig, motion, dt);
  parts.clear();
  PoseRig(rig, motion, detail, parts);
  const glm::mat4 world = rig.transform()->localToWorldMatrix();
  for (const RigPart& part : parts)
    batches[static_cast<std::size_t>(part.primitive)].push_back(MakeInstance(world * part.local, part.color, Color::black()));
}

void Renderer::Impl::DrawBatches(Counters& counters) {
  for (int i = 0; i < kPrimitiveCount; ++i) {
    auto& batch = batches[static_cast<std::size_t>(i)];
    if (batch.empty()) continue;
    UploadInstances(batch);
    primitives[static_cast<std::size_t>(i)].DrawInstanced(static_cast<int>(batch.size()));
    counters.instances += static_cast<int>(batch.size());
    ++counters.drawCalls;
  }
  for (auto& [mesh, instance] : customInstances) {
    auto it = customMeshes.find(mesh);
    if (it == customMeshes.end()) continue;
    UploadInstances({instance});
    it->second.gpu->DrawInstanced(1);
    ++counters.instances;
    ++counters.drawCalls;
  }
}

void Renderer::Impl::DrawLines(const Camera& cam) {
  const Vector3 camPos = cam.transform()->position();
  for (LineRenderer* line : FindObjectsOfType<LineRenderer>()) {
    if (!line->enabled() || line->positionCount() < 2) continue;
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
      const Color c = Lerp(line->startColor, line->endColor, t);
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

void Renderer::Impl::DrawParticlesAndSprites(const Camera& cam) {
  const glm::mat4 view = cam.worldToCameraMatrix();
  const Vector3 right(view[0][0], view[1][0], view[2][0]);
  const Vector3 up(view[0][1], view[1][1], view[2][1]);
  // Sprites, by sorting order.
  std::vector<SpriteRenderer*> sprites = FindObjectsOfType<SpriteRenderer>();
  std::stable_sort(sprites.begin(), sprites.end(),
                   [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
  verts.clear();
  for (SpriteRenderer* s : sprites) {
    if (!s->enabled()) continue;
    const glm::mat4 m = s->transform()->localToWorldMatrix();
    const float hx = s->size.x * 0.5f, hy = s->size.y * 0.5f;
    auto P = [&](float x, float y) { return Vector3(m * glm::vec4(x, y, 0, 1)); };
    const float u0 = s->flipX ? 1.0f : 0.0f, u1 = 1 - u0, v0 = s->flipY ? 1.0f : 0.0f, v1 = 1 - v0;
    const Vector3 a = P(-hx, -hy), b = P(hx, -hy), c = P(hx, hy), d = P(-hx, hy);
    PushVertex(verts, a, u0, v0, s->color), PushVertex(verts, b, u1, v0, s->color), PushVertex(verts, c, u1, v1, s->color);
    PushVertex(verts, a, u0, v0, s->color), PushVertex(verts, c, u1, v1, s->color), PushVertex(verts, d, u0, v1, s->color);
  }
  if (!verts.empty()) {
    glUniform1i(unlit.Uniform("uMode"), 0);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    stream.Upload(verts);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 9));
  }
  // Particles as camera-facing soft dots.
  verts.clear();
  for (ParticleSystem* ps : FindObjectsOfType<ParticleSystem>()) {
    if (!ps->enabled() || ps->particleCount() == 0) continue;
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
    glUniform1i(unlit.Uniform("uMode"), 1);
    stream.Upload(verts);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 9));
    glUniform1i(unlit.Uniform("uMode"), 0);
  }
}

void Renderer::Impl::DrawDebug(World& world, const DebugView& debug) {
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
  if (debug.colliders) {
    for (const ColliderDebugShape& s : CollectColliderShapes(world)) {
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
  if (debug.navMesh) {
    const NavMeshDebugGeometry nav = NavMesh::DebugGeometry();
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

void Renderer::Impl::DrawOutlines(const RenderViewport& vp, Counters& counters) {
  for (Outline* o : FindObjectsOfType<Outline>()) {
    if (!o->enabled()) continue;
    lit.Use();
    ClearBatches();
    for (MeshRenderer* r : o->gameObject()->GetComponentsInChildren<MeshRenderer>())
      if (r->enabled() && !r->mesh)
        batches[static_cast<std::size_t>(r->primitive)].push_back(
            MakeInstance(r->transform()->localToWorldMatrix(), Color::white(), Color::black()));
    for (CharacterRig* rig : o->gameObject()->GetComponentsInChildren<CharacterRig>())
      if (rig->enabled()) AddRig(*rig, 0);
    // Mark the shape in the stencil, then draw it pushed outwards where the mark is not.
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    if (o->outlineMode == OutlineMode::OutlineAll) glDisable(GL_DEPTH_TEST);
    glUniform4f(lit.Uniform("uFlatColor"), 1, 1, 1, 1);
    glUniform1f(lit.Uniform("uOutline"), 0);
    DrawBatches(counters);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    if (o->outlineMode == OutlineMode::OutlineHidden) glDepthFunc(GL_GREATER);
    const Color c = o->outlineColor;
    glUniform4f(lit.Uniform("uFlatColor"), c.r, c.g, c.b, std::max(0.01f, c.a));
    glUniform1f(lit.Uniform("uOutline"),
                Mathf::Clamp(o->outlineWidth, 0.0f, 10.0f) * static_cast<float>(vp.height) / 720.0f);
    DrawBatches(counters);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glUniform4f(lit.Uniform("uFlatColor"), 0, 0, 0, 0);
    glUniform1f(lit.Uniform("uOutline"), 0);
  }
}


void Renderer::Render(World& world, const RenderViewport& vp) {
  Impl& m = *impl_;
  counters_ = {};
  world.MakeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, vp.framebuffer);
  glViewport(0, 0, vp.width, vp.height);
  // Back faces are never seen on the closed primitives; skipping them halves the shading.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(kFrontFace);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  const double now = world.time().time;
  const float dt = static_cast<float>(std::clamp(now - m.lastTime, 0.0, 0.25));
  m.lastTime = now;

  Camera* cam = Camera::main();
  if (!cam)
    for (Camera* c : FindObjectsOfType<Camera>())
      if (c->enabled()) {
        cam = c;
        break;
      }
  RenderSettings& settings = RenderSettings::Current();
  const SkyboxMaterial& sky = settings.skybox;

  if (cam) {
    const glm::mat4 view = cam->worldToCameraMatrix();
    const glm::mat4 viewProj = cam->projectionMatrix() * view;
    const Vector3 camPos = cam->transform()->position();
    const bool drawSky = cam->clearFlags != CameraClearFlags::SolidColor;
    const Color b = cam->backgroundColor;
    glClearColor(b.r, b.g, b.b, 1);
    glClear((drawSky ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // The sun: the settings' light, else the first directional light.
    Light* sun = settings.sun.get();
    if (!sun || !sun->isActiveAndEnabled())
      for (Light* l : FindObjectsOfType<Light>())
        if (l->enabled() && l->type == LightType::Directional) {
          sun = l;
          break;
        }
    m.lit.Use();
    glUniformMatrix4fv(m.lit.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform2f(m.lit.Uniform("uViewport"), static_cast<float>(vp.width), static_cast<float>(vp.height));
    glUniform1f(m.lit.Uniform("uOutline"), 0);
    glUniform4f(m.lit.Uniform("uFlatColor"), 0, 0, 0, 0);
    if (sun) {
      const Color lc = sun->color;
      Set3(m.lit, "uLightDir", Normalized(sun->direction()));
      Set3(m.lit, "uLightColor", Color(lc.r * sun->intensity, lc.g * sun->intensity, lc.b * sun->intensity));
    } else {
      Set3(m.lit, "uLightDir", Vector3(0, -1, 0));
      Set3(m.lit, "uLightColor", Color(0, 0, 0));
    }
    Color aSky = settings.ambientSkyColor(), aEq = settings.ambientEquatorColor(), aGround = settings.ambientGroundColor();
    if (aSky == Color(0, 0, 0, 1) && aEq == Color(0, 0, 0, 1) && aGround == Color(0, 0, 0, 1)) {
      aSky = Color::Lerp(Color::black(), sky.topColor, 0.5f);
      aEq = Color::Lerp(Color::black(), sky.horizonColor, 0.4f);
      aGround = Color::Lerp(Color::black(), sky.bottomColor, 0.3f);
    }
    const float ai = settings.ambientIntensity;
    Set3(m.lit, "uAmbientSky", Color(aSky.r * ai, aSky.g * ai, aSky.b * ai));
    Set3(m.lit, "uAmbientEquator", Color(aEq.r * ai, aEq.g * ai, aEq.b * ai));
    Set3(m.lit, "uAmbientGround", Color(aGround.r * ai, aGround.g * ai, aGround.b * ai));
    Set3(m.lit, "uCameraPos", camPos);
    glUniform1i(m.lit.Uniform("uFogMode"), !sky.fog ? 0 : sky.fogMode == FogMode::Linear ? 1 : 2);
    glUniform3f(m.lit.Uniform("uFogParams"), sky.fogDensity, sky.fogStart, sky.fogEnd);
    Set3(m.lit, "uFogColor", sky.fogColor);

    // Opaque geometry, one instanced draw per primitive.
    m.ClearBatches();
    const Frustum frustum(viewProj);
    for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
      if (!r->enabled() || !(cam->cullingMask & (1u << (r->gameObject()->layer & 31)))) continue;
      if (!frustum.BoxVisible(r->bounds())) continue;
      const InstanceData inst = MakeInstance(r->transform()->localToWorldMatrix(), r->color, r->emission);
      if (r->mesh) {
        auto& entry = m.customMeshes[r->mesh.get()];
        if (entry.source.expired() || !entry.gpu) {
          entry.source = r->mesh;
          entry.gpu = std::make_unique<GpuMesh>();
          if (r->mesh->IsValid()) entry.gpu->Upload(*r->mesh, m.instanceBuffer);
        }
        m.customInstances.emplace_back(r->mesh.get(), inst);
      } else {
        m.batches[static_cast<std::size_t>(r->primitive)].push_back(inst);
      }
    }
    m.cameraPos = camPos;
    m.pixelsPerUnit = static_cast<float>(vp.height) * 0.5f / std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
    for (CharacterRig* rig : FindObjectsOfType<CharacterRig>()) {
      if (!rig->enabled() || !(cam->cullingMask & (1u << (rig->gameObject()->layer & 31)))) continue;
      const Transform* t = rig->transform();
      const float h = rig->height * t->lossyScale().y;
      // Out of view a rig is not posed, but its walk keeps time so it is in step when it returns.
      if (!frustum.SphereVisible(t->position() + t->up() * (h * 0.5f), std::abs(h) * 0.75f)) {
        m.AdvanceCycle(*rig, dt);
        continue;
      }
      m.AddRig(*rig, dt, m.DetailFor(*rig));
    }
    m.DrawBatches(counters_);
    std::erase_if(m.customMeshes, [](const auto& e) { return e.second.source.expired(); });

    // The sky goes behind what is drawn: at the far plane, only where the depth is still clear,
    // so no pixel of it is shaded under the scene.
    if (drawSky) {
      glDepthMask(GL_FALSE);
      glDepthFunc(GL_LEQUAL);
      glDisable(GL_CULL_FACE);
      m.sky.Use();
      glUniformMatrix4fv(m.sky.Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
      Set3(m.sky, "uCameraPos", camPos);
      Set3(m.sky, "uTop", sky.topColor);
      Set3(m.sky, "uHorizon", sky.horizonColor);
      Set3(m.sky, "uBottom", sky.bottomColor);
      Vector3 sunDir = sky.sunDirection;
      if (Light* skySun = settings.sun.get()) sunDir = skySun->direction();
      Set3(m.sky, "uSunDir", SqrMagnitude(sunDir) > 0 ? sunDir : Vector3(0, -1, 0));
      Set3(m.sky, "uSunColor", sky.sunColor);
      glUniform1f(m.sky.Uniform("uSunSize"), sky.sunSize);
      glUniform1f(m.sky.Uniform("uExposure"), sky.exposure);
      glBindVertexArray(m.emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++counters_.drawCalls;
      glDepthFunc(GL_LESS);
      glDepthMask(GL_TRUE);
      glEnable(GL_CULL_FACE);
    }

    m.DrawOutlines(vp, counters_);

    // Blended things, seen from both sides: sprites, lines, particles, debug view, world-space
    // canvases.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    m.unlit.Use();
    glUniformMatrix4fv(m.unlit.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(m.unlit.Uniform("uTexture"), 0);
    glUniform1i(m.unlit.Uniform("uMode"), 0);
    glActiveTexture(GL_TEXTURE0);
    m.DrawParticlesAndSprites(*cam);
    m.DrawLines(*cam);
    if (debug.colliders || debug.navMesh) {
      glDisable(GL_DEPTH_TEST);
      m.DrawDebug(world, debug);
      glEnable(GL_DEPTH_TEST);
    }
    for (Canvas* c : Canvas::SortedCanvases())
      if (c->renderMode == RenderMode::WorldSpace) {
        Camera* wc = c->eventCamera();
        if (!wc || wc == cam) m.ui.DrawCanvas(*c, viewProj, static_cast<float>(world.time().unscaledTime));
      }
    glDepthMask(GL_TRUE);
  } else {
    glClearColor(0.08f, 0.08f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  // Screen canvases on top, in screen pixels with the origin at the bottom left.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(vp.width), 0.0f, static_cast<float>(vp.height), -1.0f, 1.0f);
  for (Canvas* c : Canvas::SortedCanvases())
    if (c->renderMode == RenderMode::ScreenSpaceOverlay) m.ui.DrawCanvas(*c, ortho, static_cast<float>(world.time().unscaledTime));
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

}  // namespace rr
