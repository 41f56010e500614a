/*
 * Draws a canvas by turning its widgets into quads and sending them in few GL draws. Init must
 * succeed first; it builds the two programs and the font texture. DrawCanvas walks the graphics in
 * draw order, AddQuad appends their vertices to vertices_, and EndRun closes each widget's span as
 * a run with its box in clip space. Batch then groups the runs into ordered_ and batches_, which
 * are uploaded and drawn. These buffers belong to one DrawCanvas call and are refilled by the next
 * that has something to draw.
 */
#include "runtime/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include <glm/common.hpp>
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

constexpr std::size_t kFloatsPerVertex = 15;  // position 3, uv 2, colour 4, shape 4, style 2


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
    // A rectangle without width or height maps to its left or bottom edge instead of dividing by
    // zero. Points outside the rectangle are carried on along the same edges, so overflowing text
    // still lands correctly.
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
  // The widget itself is tested before its parent, so a joystick inside another joystick is still
  // a base.
  if (HasComponentNamed(g.gameObject(), "FixedJoystick")) return JoystickPart::Base;
  const Transform* parent = g.transform()->parent();
  if (parent && HasComponentNamed(parent->gameObject(), "FixedJoystick")) return JoystickPart::Knob;
  return JoystickPart::None;
}

RectMap MapOf(const RectTransform& rt, float pulse) {
  const auto c = rt.GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
  RectMap m{c[0], c[3] - c[0], c[1] - c[0], rt.rect()};
  // Scales about the widget's own centre: an edge from 0 to 100 at a pulse of 1.06 runs from -3 to
  // 103. The rect keeps its unscaled units, so callers go on using the same local coordinates.
  // Children of a pulsing button each grow about their own centre, not the button's.
  if (pulse != 1) {
    const Vector3 centre = c[0] + (m.ax + m.ay) * 0.5f;
    m.origin = centre + (c[0] - centre) * pulse;
    m.ax *= pulse;
    m.ay *= pulse;
  }
  return m;
}

}  // namespace

// The GL context must still be current here.
UiRenderer::~UiRenderer() {
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
}

bool UiRenderer::Init(GlFlavour flavour, std::string* error) {
  const std::string shapes = std::string("#define TEXT 0\n") + shaders::kUiVertex,
                    text = std::string("#define TEXT 1\n") + shaders::kUiVertex;
  if (!shapes_.Build(flavour, "ui shapes", shapes.c_str(), shaders::kUiShapeFragment, error) ||
      !text_.Build(flavour, "ui text", text.c_str(), shaders::kUiTextFragment, error))
    return false;
  shapesViewProj_ = shapes_.Uniform("uViewProj");
  textViewProj_ = text_.Uniform("uViewProj");
  fontLocation_ = text_.Uniform("uFont");
  // Attribute number and float count, in the order AddQuad writes them. The counts add up to 3 + 2
  // + 4 + 4 + 2 = 15, which has to stay equal to kFloatsPerVertex.
  stream_.Init({{0, 3}, {1, 2}, {2, 4}, {3, 4}, {4, 2}});
  if (!font_.Load(FontAtlas::kDefaultFont, error)) return false;
  std::string boldError;
  bold_.Load(FontAtlas::kBoldFont, &boldError);  // without it, bold text is drawn regular
  std::vector<std::uint8_t> both = font_.pixels();
  // Both fonts share one texture of double height, regular in the first half and bold in the
  // second, so mixed text needs no texture change and can share a draw. Without a bold font its
  // half stays zero.
  both.resize(both.size() * 2, 0);
  if (bold_.loaded()) std::copy(bold_.pixels().begin(), bold_.pixels().end(), both.begin() + font_.pixels().size());
  // These halves must match the order in which the pixels were copied above.
  font_.SetTextureRows(0, 0.5f);
  bold_.SetTextureRows(0.5f, 0.5f);
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  // Pixels are single bytes in rows without padding, while GL by default expects rows aligned to 4
  // bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize * 2, 0, GL_RED, GL_UNSIGNED_BYTE,
               both.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

// Appends two triangles, 6 vertices of 15 floats. The last float tells the shader the style: 0 a
// filled shape, 1 text, 2 a ring.
void UiRenderer::AddQuad(const Vector3 c[4], Vector2 uv0, Vector2 uv1, const Color& col, float radius, bool text,
                         bool ring) {
  // c: bottom-left, bottom-right, top-right, top-left.
  const float hx = Magnitude(c[1] - c[0]) * 0.5f, hy = Magnitude(c[3] - c[0]) * 0.5f;
  // Each vertex carries its offset from the quad's centre, which GL interpolates, next to the half
  // sizes, so the shape can be worked out per pixel. The sizes come from the mapped corners and so
  // include the pulse.
  const float sx[4] = {-hx, hx, hx, -hx}, sy[4] = {-hy, -hy, hy, hy};
  // The first v goes to the top corners, as texture rows here run downwards while the canvas y
  // runs up.
  const Vector2 uv[4] = {{uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}, {uv0.x, uv0.y}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int k : order)
    vertices_.insert(vertices_.end(), {c[k].x, c[k].y, c[k].z, uv[k].x, uv[k].y, col.r, col.g, col.b, col.a, sx[k],
                                       sy[k], hx, hy, std::min({radius, hx, hy}), text ? 1.0f : ring ? 2.0f : 0.0f});
}

void UiRenderer::EndRun(std::size_t first, bool text, const glm::mat4& viewProj) {
  // A widget that added no quads leaves no run, so empty runs never reach Batch.
  if (vertices_.size() == first) return;
  Run run{text, first, vertices_.size(), {0, 0, 0, 0}};
  // The run's box in canvas space, then its eight corners in clip space.
  glm::vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  for (std::size_t i = first; i < run.end; i += kFloatsPerVertex) {
    const glm::vec3 p(vertices_[i], vertices_[i + 1], vertices_[i + 2]);
    lo = glm::min(lo, p), hi = glm::max(hi, p);
  }
  float box[4] = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  for (int k = 0; k < 8; ++k) {
    // The bits of k choose the corner: k = 5 takes the high x, low y and high z.
    const glm::vec4 c = viewProj * glm::vec4(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, 1);
    // A corner at or behind the eye cannot be divided by w. The box then becomes infinite and
    // overlaps everything, so the run keeps its place in the order at the cost of a possible extra
    // draw.
    if (c.w <= 1e-6f) {
      box[0] = box[1] = -std::numeric_limits<float>::infinity();
      box[2] = box[3] = std::numeric_limits<float>::infinity();
      break;
    }
    box[0] = std::min(box[0], c.x / c.w), box[1] = std::min(box[1], c.y / c.w);
    box[2] = std::max(box[2], c.x / c.w), box[3] = std::max(box[3], c.y / c.w);
  }
  std::copy(box, box + 4, run.box);
  runs_.push_back(run);
}

// Puts the runs into as few draws as keep the picture: a run joins the last draw of its program
// when nothing drawn after that one overlaps it, so the labels of a row of buttons are drawn
// together after their plates. Boxes that only touch count as overlapping.
void UiRenderer::Batch() {
  auto overlap = [](const float* a, const float* b) {
    return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
  };
  // Indexed by the run's text flag; -1 means that program has no draw yet.
  int lastOf[2] = {-1, -1};  // shapes, text
  int batches = 0;
  for (std::size_t r = 0; r < runs_.size(); ++r) {
    Run& run = runs_[r];
    const int last = lastOf[run.text];
    bool joins = last >= 0;
    // Joining moves a run ahead of those in later draws, so just these are checked. Take plate A,
    // label A, plate B, label B with the two buttons apart: plate A opens draw 0 and label A draw
    // 1, plate B joins 0 as label A does not touch it, and label B joins 1. Two draws replace
    // four.
    for (std::size_t q = 0; joins && q < r; ++q)
      if (runs_[q].batch > last && overlap(runs_[q].box, run.box)) joins = false;
    run.batch = joins ? last : batches++;
    lastOf[run.text] = run.batch;
  }
  ordered_.clear();
  batches_.clear();
  for (int b = 0; b < batches; ++b) {
    const std::size_t start = ordered_.size();
    bool text = false;
    // Runs are copied in their first order, so overlapping widgets within a draw still cover each
    // other as before.
    for (const Run& run : runs_)
      if (run.batch == b) {
        text = run.text;
        ordered_.insert(ordered_.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(run.first),
                        vertices_.begin() + static_cast<std::ptrdiff_t>(run.end));
      }
    batches_.push_back({text, static_cast<int>(start / kFloatsPerVertex),
                        static_cast<int>((ordered_.size() - start) / kFloatsPerVertex)});
  }
}

void UiRenderer::DrawCanvas(const Canvas& canvas, const glm::mat4& viewProj, float time, float alpha) {
  vertices_.clear();
  runs_.clear();
  // Layouts of dead texts are cleared once in 1024 calls, before this call takes a reference to a
  // layout.
  if (++draws_ % 1024 == 0) textLayouts_.DropDead();
  // Swings between 0.94 and 1.06, 1.2 times a second.
  const float pulse = 1.0f + 0.06f * std::sin(time * 2.0f * 3.14159265f * 1.2f);
  std::size_t runStart = 0;
  bool runText = false;  // whether the run since runStart is text; set where its quads are made
  for (Graphic* g : canvas.GraphicsInDrawOrder()) {
    // Closes the previous widget's run at the top of the loop, so the continue statements below
    // can leave at any point. The last widget's run is closed after the loop.
    EndRun(runStart, runText, viewProj);
    runStart = vertices_.size();
    RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    // A button with its attention flag pulses, and its children with it.
    float scale = 1;
    // The walk starts at the widget itself and stops at the first button found pulsing, so nested
    // ones do not multiply the scale.
    for (Transform* t = g->transform(); t; t = t->parent())
      if (auto* b = t->gameObject()->GetComponent<Button>(); b && b->attentionAnimation && b->isActiveAndEnabled()) {
        scale = pulse;
        break;
      }
    Color color = g->color;
    // The tint for a control's state goes to its target graphic alone; a label on the button keeps
    // its own colour.
    if (auto* s = g->gameObject()->GetComponent<Selectable>(); s && s->targetGraphic.get() == g) {
      const Color tint = s->CurrentTint();
      color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
    color.a *= alpha;
    // Clear widgets (a full-screen touch area) still take touches but would only cost shading.
    if (color.a <= 0.003f) continue;
    const RectMap map = MapOf(*rt, scale);
    if (auto* img = dynamic_cast<Image*>(g)) {
      runText = false;
      const Rect r = img->FilledRect();
      if (r.width <= 0 || r.height <= 0) continue;
      // The corners follow the filled part of the image, so a half-full bar is a shorter quad and
      // its corner radius is worked out from that shorter size.
      const Vector3 q[4] = {map.At(r.xMin(), r.yMin()), map.At(r.xMax(), r.yMin()), map.At(r.xMax(), r.yMax()),
                            map.At(r.xMin(), r.yMax())};
      float radius = 0;
      const JoystickPart joystick = JoystickPartOf(*img);
      if (joystick != JoystickPart::None) {
        // Half the shorter side as radius turns a square into a circle.
        const float r0 = std::min(Magnitude(q[1] - q[0]), Magnitude(q[3] - q[0])) * 0.5f;
        AddQuad(q, {0, 0}, {1, 1}, color, r0, false);
        // The base gets a second quad for its rim in a stronger alpha: 0.4 becomes 0.88, and the
        // result stops at 1.
        if (joystick == JoystickPart::Base)
          AddQuad(q, {0, 0}, {1, 1}, color.WithAlpha(std::min(1.0f, color.a * 2.2f)), r0, false, true);
        continue;
      }
      // Buttons and named pictures get rounded corners; plain images (fills, backdrops) stay square.
      if (!img->sprite.empty() || img->gameObject()->GetComponent<Selectable>()) {
        const float hx = Magnitude(q[1] - q[0]) * 0.5f, hy = Magnitude(q[3] - q[0]) * 0.5f;
        // Round names get half the shorter side, other pictures and controls 0.3 of that. A 200 x
        // 100 button has a radius of 15, while the test ad's 180 x 180 circle gets 90.
        radius = NameHas(img->sprite, {"circle", "knob", "dot", "handle", "ring"}) ? std::min(hx, hy)
                                                                                    : std::min(hx, hy) * 0.3f;
      }
      AddQuad(q, {0, 0}, {1, 1}, color, radius, false);
    } else if (auto* text = dynamic_cast<Text*>(g)) {
      runText = true;
      if (text->text.empty() || !font_.loaded()) continue;
      const bool boldStyle = text->fontStyle == FontStyle::Bold || text->fontStyle == FontStyle::BoldAndItalic;
      const FontAtlas& font = boldStyle ? boldFont() : font_;
      const Rect r = map.rect;
      // The layout uses the unpulsed rectangle, so a pulsing button does not lay its label out
      // again each frame; the map scales the finished glyphs.
      const TextLayoutCache::Layout& layout = textLayouts_.Get(*text, font, r.width, r.height);
      const float size = layout.size;
      const float lineStep = font.lineHeight(size) * text->lineSpacing;
      const float block = lineStep * static_cast<float>(layout.lines.size());
      const int a = static_cast<int>(text->alignment);
      // Alignment values run row by row from the upper left, so 4 gives 1 and 1, the middle
      // centre. Reordering that enum would break this.
      const int hAlign = a % 3, vAlign = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
      // The top edge of the whole block of lines. With 3 lines of step 40 centred on y = 0, the
      // block is 120 high and starts at 60. A block taller than the rectangle overflows on the
      // side away from its alignment, or evenly when centred.
      float top = vAlign == 0 ? r.yMax() : vAlign == 1 ? r.center().y + block * 0.5f : r.yMin() + block;
      for (const TextLayoutCache::Line& line : layout.lines) {
        const float w = line.width;
        const float x0 = hAlign == 0 ? r.xMin() : hAlign == 1 ? r.center().x - w * 0.5f : r.xMax() - w;
        // Extra line spacing is split above and below the line: a line height of 50 at spacing 1.2
        // steps by 60, so the text sits 5 lower.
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
  EndRun(runStart, runText, viewProj);
  if (runs_.empty()) return;
  Batch();
  stream_.Upload(ordered_);
  // A program keeps its uniforms while another is in use, so each program gets its matrix once per
  // canvas, at its first draw. The uniform calls act on the program in use, so Use has to come
  // before them.
  bool shapesReady = false, textReady = false;
  for (const Draw& d : batches_) {
    if (d.text) {
      text_.Use();
      if (!textReady) {
        glUniformMatrix4fv(textViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, fontTexture_);
        glUniform1i(fontLocation_, 0);
        textReady = true;
      }
    } else {
      shapes_.Use();
      if (!shapesReady) glUniformMatrix4fv(shapesViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
      shapesReady = true;
    }
    // The first vertex and the count are in vertices, not floats; Batch has already divided by
    // kFloatsPerVertex.
    glDrawArrays(GL_TRIANGLES, d.first, d.count);
  }
}

}  // namespace rr
