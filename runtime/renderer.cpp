#include "runtime/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/character_rig.h"
#include "engine/render/mesh_renderer.h"
#include "runtime/gl.h"
#include "runtime/primitive_meshes.h"
#include "runtime/renderer_impl.h"
#include "runtime/renderer_shaders.h"

namespace rr {

InstanceData MakeInstance(const glm::mat4& m, const Color& c, const Color& e, bool receivesShadows) {
  InstanceData d;
  std::memcpy(d.model, glm::value_ptr(m), sizeof d.model);
  d.color[0] = c.r, d.color[1] = c.g, d.color[2] = c.b, d.color[3] = c.a;
  d.emission[0] = e.r, d.emission[1] = e.g, d.emission[2] = e.b, d.emission[3] = receivesShadows ? 1.0f : 0.0f;
  return d;
}

void InstanceBatches::Clear() {
  for (auto& b : primitives) b.clear();
  meshes.clear();
}

void Renderer::Impl::AddMeshRenderer(const MeshRenderer& r, const InstanceData& inst, InstanceBatches& into) {
  if (!r.mesh) {
    into.primitives[static_cast<std::size_t>(r.primitive)].push_back(inst);
    return;
  }
  auto& entry = customMeshes[r.mesh.get()];
  if (entry.source.expired() || !entry.gpu) {
    entry.source = r.mesh;
    entry.gpu = std::make_unique<GpuMesh>();
    if (r.mesh->IsValid()) entry.gpu->Upload(*r.mesh, instanceBuffer);
  }
  into.meshes.emplace_back(r.mesh.get(), inst);
}

// ---- Frustum ----

Frustum::Frustum(const glm::mat4& m) {
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
      r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (auto& p : planes) p /= std::max(1e-8f, glm::length(glm::vec3(p)));
}

bool Frustum::SphereVisible(const Vector3& c, float r) const {
  for (const auto& p : planes)
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  return true;
}

bool Frustum::BoxVisible(const Bounds& b) const {
  for (const auto& p : planes) {
    const glm::vec3 n(p);
    // The box corner furthest along the plane's normal.
    const Vector3 far = b.center + glm::vec3(n.x >= 0 ? b.extents.x : -b.extents.x, n.y >= 0 ? b.extents.y : -b.extents.y,
                                             n.z >= 0 ? b.extents.z : -b.extents.z);
    if (glm::dot(n, far) + p.w < 0) return false;
  }
  return true;
}

// ---- Uniforms ----

LitUniforms LitUniforms::Of(const ShaderProgram& p) {
  return {.viewProj = p.Uniform("uViewProj"),
          .viewport = p.Uniform("uViewport"),
          .outline = p.Uniform("uOutline"),
          .flatColor = p.Uniform("uFlatColor"),
          .lightDir = p.Uniform("uLightDir"),
          .lightColor = p.Uniform("uLightColor"),
          .fillDir = p.Uniform("uFillDir"),
          .fillColor = p.Uniform("uFillColor"),
          .ambientSky = p.Uniform("uAmbientSky"),
          .ambientEquator = p.Uniform("uAmbientEquator"),
          .ambientGround = p.Uniform("uAmbientGround"),
          .cameraPos = p.Uniform("uCameraPos"),
          .fogMode = p.Uniform("uFogMode"),
          .fogParams = p.Uniform("uFogParams"),
          .fogColor = p.Uniform("uFogColor"),
          .lightViewProj = p.Uniform("uLightViewProj"),
          .shadowOffset = p.Uniform("uShadowOffset"),
          .shadowMap = p.Uniform("uShadowMap"),
          .shadow = p.Uniform("uShadow")};
}

SkyUniforms SkyUniforms::Of(const ShaderProgram& p) {
  return {.invViewProj = p.Uniform("uInvViewProj"),
          .cameraPos = p.Uniform("uCameraPos"),
          .top = p.Uniform("uTop"),
          .horizon = p.Uniform("uHorizon"),
          .bottom = p.Uniform("uBottom"),
          .toSun = p.Uniform("uToSun"),
          .sunColor = p.Uniform("uSunColor"),
          .sunDisc = p.Uniform("uSunDisc"),
          .exposure = p.Uniform("uExposure"),
          .clouds = p.Uniform("uClouds"),
          .time = p.Uniform("uTime")};
}

ShadowUniforms ShadowUniforms::Of(const ShaderProgram& p) { return {.lightViewProj = p.Uniform("uLightViewProj")}; }

UnlitUniforms UnlitUniforms::Of(const ShaderProgram& p) {
  return {.viewProj = p.Uniform("uViewProj"), .texture = p.Uniform("uTexture"), .mode = p.Uniform("uMode")};
}

// ---- Set-up ----

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
  if (impl_->instanceBuffer) glDeleteBuffers(1, &impl_->instanceBuffer);
  if (impl_->emptyVao) glDeleteVertexArrays(1, &impl_->emptyVao);
  if (impl_->whiteTexture) glDeleteTextures(1, &impl_->whiteTexture);
  if (impl_->stripeTexture) glDeleteTextures(1, &impl_->stripeTexture);
  if (impl_->shadowTexture) glDeleteTextures(1, &impl_->shadowTexture);
  if (impl_->shadowFbo) glDeleteFramebuffers(1, &impl_->shadowFbo);
}

bool Renderer::Init(GlFlavour flavour, std::string* error) {
  Impl& m = *impl_;
  m.flavour = flavour;
  const std::string shadowed = "#define SHADOWED 1\n", plain = "#define SHADOWED 0\n";
  if (!m.lit.Build(flavour, "lit", (shadowed + shaders::kLitVertex).c_str(), (shadowed + shaders::kLitFragment).c_str(),
                   error) ||
      !m.litPlain.Build(flavour, "lit unshadowed", (plain + shaders::kLitVertex).c_str(), (plain + shaders::kLitFragment).c_str(),
                        error) ||
      !m.sky.Build(flavour, "sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
      !m.unlit.Build(flavour, "unlit", shaders::kUnlitVertex, shaders::kUnlitFragment, error) ||
      !m.shadow.Build(flavour, "shadow", shaders::kShadowVertex, shaders::kShadowFragment, error))
    return false;
  m.litU = LitUniforms::Of(m.lit);
  m.litPlainU = LitUniforms::Of(m.litPlain);
  m.skyU = SkyUniforms::Of(m.sky);
  m.unlitU = UnlitUniforms::Of(m.unlit);
  m.shadowU = ShadowUniforms::Of(m.shadow);
  m.shadowSettings = &shadows;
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

// A depth texture compared on look-up (for hardware filtering of the comparison) in a
// framebuffer of its own; made again when the size changes. False when GL will not have it.
bool Renderer::Impl::EnsureShadowMap(int size) {
  if (shadowTexture && shadowSize == size) return true;
  if (!shadowTexture) glGenTextures(1, &shadowTexture);
  if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  // Sixteen bits of depth over the sun's 300 m are steps of under 5 mm, far finer than the
  // offsets that keep faces from shadowing themselves; a software rasteriser filters them for
  // less than deeper formats.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  shadowSize = complete ? size : 0;
  return complete;
}

unsigned Renderer::Impl::MakeTexture(int w, int h, const std::vector<std::uint8_t>& rgba, bool repeat) {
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

// ---- Batches and rigs ----

void Renderer::Impl::UploadInstances(const std::vector<InstanceData>& data) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const std::size_t bytes = data.size() * sizeof(InstanceData);
  if (bytes > instanceCapacity) {
    instanceCapacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

void Renderer::Impl::ClearBatches() { batches.Clear(); }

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
      else if (p.name == "MovementSpeed" || p.name == "Speed") motion.movementSpeed = a->GetFloat(p.name);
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

void Renderer::Impl::AddRig(const CharacterRig& rig, float dt, RigDetail detail, InstanceBatches& into) {
  RigMotion motion = ReadMotion(rig);
  motion.cycle = AdvanceCycle(rig, motion, dt);
  parts.clear();
  PoseRig(rig, motion, detail, parts);
  const glm::mat4 world = rig.transform()->localToWorldMatrix();
  for (const RigPart& part : parts)
    into.primitives[static_cast<std::size_t>(part.primitive)].push_back(
        MakeInstance(world * part.local, part.color, Color::black()));
}

void Renderer::Impl::DrawBatches(const InstanceBatches& from, Counters& counters) {
  for (int i = 0; i < kPrimitiveCount; ++i) {
    const auto& batch = from.primitives[static_cast<std::size_t>(i)];
    if (batch.empty()) continue;
    UploadInstances(batch);
    primitives[static_cast<std::size_t>(i)].DrawInstanced(static_cast<int>(batch.size()));
    counters.instances += static_cast<int>(batch.size());
    ++counters.drawCalls;
  }
  for (const auto& [mesh, instance] : from.meshes) {
    auto it = customMeshes.find(mesh);
    if (it == customMeshes.end()) continue;
    UploadInstances({instance});
    it->second.gpu->DrawInstanced(1);
    ++counters.instances;
    ++counters.drawCalls;
  }
}

}  // namespace rr
