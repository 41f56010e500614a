#include "runtime/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "runtime/gl.h"
#include "runtime/name_match.h"
#include "runtime/renderer_shaders.h"

namespace rr {
namespace {


bool NameHas(std::string_view name, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words)
    if (NameContains(name, w)) return true;
  return false;
}

// The rectangle spanned by the widget's corners, as a point map: local (x, y) in the rect's
// own units to the canvas space.
struct RectMap {
  Vector3 origin, ax, ay;  // bottom-left, and the full width and height edges
  Rect rect;
  Vector3 At(float x, float y) const {
    const float u = rect.width != 0 ? (x - rect.x) / rect.width : 0;
    const float v = rect.height != 0 ? (y - rect.y) / rect.height : 0;
    return origin + ax * u + ay * v;
  }
};

bool HasComponentNamed(const GameObject* g, std::string_view type) {
  if (!g) return false;
  for (const auto& c : g->components())
    if (c->TypeName() == type) return true;
  return false;
}

// The on-screen joystick's look: a round, rimmed base with a round knob. The widget lives in
// the game's code; it is known here by its type name alone.
enum class JoystickPart { None, Base, Knob };
JoystickPart JoystickPartOf(const Graphic& g) {
  if (HasComponentNamed(g.gameObject(), "FixedJoystick")) return JoystickPart::Base;
  const Transform* parent = g.transform()->parent();
  if (parent && HasComponentNamed(parent->gameObject(), "FixedJoystick")) return JoystickPart::Knob;
  return JoystickPart::None;
}

RectMap MapOf(const RectTransform& rt, float pulse) {
  const auto c = rt.GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
  RectMap m{c[0], c[3] - c[0], c[1] - c[0], rt.rect()};
  if (pulse != 1) {
    const Vector3 centre = c[0] + (m.ax + m.ay) * 0.5f;
    m.origin = centre + (c[0] - centre) * pulse;
    m.ax *= pulse;
    m.ay *= pulse;
  }
  return m;
}

}  // namespace

UiRenderer::~UiRenderer() {
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
}

bool UiRenderer::Init(GlFlavour flavour, std::string* error) {
  if (!program_.Build(flavour, "ui", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
  viewProjLocation_ = program_.Uniform("uViewProj");
  fontLocation_ = program_.Uniform("uFont");
  stream_.Init({{0, 3}, {1, 2}, {2, 4}, {3, 4}, {4, 2}});
  if (!font_.Load(FontAtlas::kDefaultFont, error)) return false;
  std::string boldError;
  bold_.Load(FontAtlas::kBoldFont, &boldError);  // without it, bold text is drawn regular
  std::vector<std::uint8_t> both = font_.pixels();
  both.resize(both.size() * 2, 0);
  if (bold_.loaded()) std::copy(bold_.pixels().begin(), bold_.pixels().end(), both.begin() + font_.pixels().size());
  font_.SetTextureRows(0, 0.5f);
  bold_.SetTextureRows(0.5f, 0.5f);
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize * 2, 0, GL_RED, GL_UNSIGNED_BYTE,
               both.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

void UiRenderer::AddQuad(const Vector3 c[4], Vector2 uv0, Vector2 uv1, const Color& col, float radius, bool text,
                         bool ring) {
  // c: bottom-left, bottom-right, top-right, top-left.
  const float hx = Magnitude(c[1] - c[0]) * 0.5f, hy = Magnitude(c[3] - c[0]) * 0.5f;
  const float sx[4] = {-hx, hx, hx, -hx}, sy[4] = {-hy, -hy, hy, hy};
  const Vector2 uv[4] = {{uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}, {uv0.x, uv0.y}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int k : order)
    vertices_.insert(vertices_.end(), {c[k].x, c[k].y, c[k].z, uv[k].x, uv[k].y, col.r, col.g, col.b, col.a, sx[k],
                                       sy[k], hx, hy, std::min({radius, hx, hy}), text ? 1.0f : ring ? 2.0f : 0.0f});
}

void UiRenderer::DrawCanvas(const Canvas& canvas, const glm::mat4& viewProj, float time, float alpha) {
  vertices_.clear();
  if (++draws_ % 1024 == 0) textLayouts_.DropDead();
  const float pulse = 1.0f + 0.06f * std::sin(time * 2.0f * 3.14159265f * 1.2f);
  for (Graphic* g : canvas.GraphicsInDrawOrder()) {
    RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    // A button with its attention flag pulses, and its children with it.
    float scale = 1;
    for (Transform* t = g->transform(); t; t = t->parent())
      if (auto* b = t->gameObject()->GetComponent<Button>(); b && b->attentionAnimation && b->isActiveAndEnabled()) {
        scale = pulse;
        break;
      }
    Color color = g->color;
    if (auto* s = g->gameObject()->GetComponent<Selectable>(); s && s->targetGraphic.get() == g) {
      const Color tint = s->CurrentTint();
      color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
    color.a *= alpha;
    // Clear widgets (a full-screen touch area) still take touches but would only cost shading.
    if (color.a <= 0.003f) continue;
    const RectMap map = MapOf(*rt, scale);
    if (auto* img = dynamic_cast<Image*>(g)) {
      const Rect r = img->FilledRect();
      if (r.width <= 0 || r.height <= 0) continue;
      const Vector3 q[4] = {map.At(r.xMin(), r.yMin()), map.At(r.xMax(), r.yMin()), map.At(r.xMax(), r.yMax()),
                            map.At(r.xMin(), r.yMax())};
      float radius = 0;
      const JoystickPart joystick = JoystickPartOf(*img);
      if (joystick != JoystickPart::None) {
        const float r0 = std::min(Magnitude(q[1] - q[0]), Magnitude(q[3] - q[0])) * 0.5f;
        AddQuad(q, {0, 0}, {1, 1}, color, r0, false);
        if (joystick == JoystickPart::Base)
          AddQuad(q, {0, 0}, {1, 1}, color.WithAlpha(std::min(1.0f, color.a * 2.2f)), r0, false, true);
        continue;
      }
      // Buttons and named pictures get rounded corners; plain images (fills, backdrops) stay square.
      if (!img->sprite.empty() || img->gameObject()->GetComponent<Selectable>()) {
        const float hx = Magnitude(q[1] - q[0]) * 0.5f, hy = Magnitude(q[3] - q[0]) * 0.5f;
        radius = NameHas(img->sprite, {"circle", "knob", "dot", "handle", "ring"}) ? std::min(hx, hy)
                                                                                    : std::min(hx, hy) * 0.3f;
      }
      AddQuad(q, {0, 0}, {1, 1}, color, radius, false);
    } else if (auto* text = dynamic_cast<Text*>(g)) {
      if (text->text.empty() || !font_.loaded()) continue;
      const bool boldStyle = text->fontStyle == FontStyle::Bold || text->fontStyle == FontStyle::BoldAndItalic;
      const FontAtlas& font = boldStyle ? boldFont() : font_;
      const Rect r = map.rect;
      const TextLayoutCache::Layout& layout = textLayouts_.Get(*text, font, r.width, r.height);
      const float size = layout.size;
      const float lineStep = font.lineHeight(size) * text->lineSpacing;
      const float block = lineStep * static_cast<float>(layout.lines.size());
      const int a = static_cast<int>(text->alignment);
      const int hAlign = a % 3, vAlign = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
      float top = vAlign == 0 ? r.yMax() : vAlign == 1 ? r.center().y + block * 0.5f : r.yMin() + block;
      for (const TextLayoutCache::Line& line : layout.lines) {
        const float w = line.width;
        const float x0 = hAlign == 0 ? r.xMin() : hAlign == 1 ? r.center().x - w * 0.5f : r.xMax() - w;
        const float baseline = top - font.ascent(size) - (lineStep - font.lineHeight(size)) * 0.5f;
        for (std::uint32_t k = line.first; k < line.first + line.count; ++k) {
          const FontAtlas::Quad& gq = layout.quads[k];
          // Glyph boxes run y down from the baseline; the rect's y runs up.
          const Vector3 q[4] = {map.At(x0 + gq.min.x, baseline - gq.max.y), map.At(x0 + gq.max.x, baseline - gq.max.y),
                                map.At(x0 + gq.max.x, baseline - gq.min.y), map.At(x0 + gq.min.x, baseline - gq.min.y)};
          AddQuad(q, gq.uvMin, gq.uvMax, color, 0, true);
        }
        top -= lineStep;
      }
    }
  }
  if (vertices_.empty()) return;
  program_.Use();
  glUniformMatrix4fv(viewProjLocation_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glUniform1i(fontLocation_, 0);
  stream_.Upload(vertices_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / 15));
}

}  // namespace rr
