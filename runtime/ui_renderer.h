#pragma once
// Draws canvases: images as rounded panels (by sprite name), filled images, selectables tinted
// for their pressed and disabled looks, the attention pulse, the joystick's round look, and text. Builds one vertex
// stream per canvas in the canvas's own space: screen pixels for overlays, world units for
// world-space canvases.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math/color.h"
#include "runtime/font_atlas.h"
#include "runtime/gpu_buffers.h"
#include "runtime/shader_program.h"
#include "runtime/text_layout_cache.h"

namespace rr {

class Canvas;

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  bool Init(GlFlavour flavour, std::string* error);
  // viewProj maps the canvas's space to clip space. time drives the attention pulse; alpha
  // fades the whole canvas.
  void DrawCanvas(const Canvas& canvas, const glm::mat4& viewProj, float time, float alpha = 1);
  const FontAtlas& font() const { return font_; }
  const FontAtlas& boldFont() const { return bold_.loaded() ? bold_ : font_; }

 private:
  void AddQuad(const Vector3 corners[4], Vector2 uvMin, Vector2 uvMax, const Color& c, float radius, bool text,
               bool ring = false);
  // One widget's quads, all drawn by one program, and where they land in clip space.
  struct Run {
    bool text;
    std::size_t first, end;  // floats in vertices_
    float box[4];            // x and y, min and max; the whole screen when any corner is behind the eye
    int batch = -1;
  };
  void EndRun(std::size_t first, bool text, const glm::mat4& viewProj);
  void Batch();
  ShaderProgram shapes_, text_;
  StreamBuffer stream_;
  unsigned fontTexture_ = 0;
  FontAtlas font_, bold_;  // one texture: regular on top, bold below
  std::vector<float> vertices_, ordered_;
  std::vector<Run> runs_;
  struct Draw {
    bool text;
    int first, count;  // vertices in ordered_
  };
  std::vector<Draw> batches_;
  TextLayoutCache textLayouts_;
  std::uint64_t draws_ = 0;  // canvases drawn, to forget gone texts' layouts now and then
  int shapesViewProj_ = -1, textViewProj_ = -1, fontLocation_ = -1;
};

}  // namespace rr
