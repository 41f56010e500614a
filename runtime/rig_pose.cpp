/*
 * Turns a character's proportions and motion state into a list of coloured primitives, each with
 * its own matrix. The walk-cycle rate and the pose both derive from one gait value, so stride
 * speed and stride width change together. The caller integrates the rate into a phase, which comes
 * back as the motion's cycle. Posing then chains joint frames outwards from body to hips to limbs,
 * so a lean, fall or bob set at the root carries every part with it.
 */
#include "runtime/rig_pose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/character_rig.h"
#include "runtime/name_match.h"

namespace rr {
namespace {

constexpr float kDeg = 3.14159265f / 180.0f;

// Gait from 0 (standing) to 1 (full run), whichever scale the speed uses.
float Gait(const RigMotion& m) {
  // Stick input alone reaches at most half gait. Speeds above 1 are divided by 6 and others are
  // taken as a fraction already, so 3 and 0.5 both give 0.5.
  const float stick = std::min(1.0f, std::sqrt(m.moveForward * m.moveForward + m.moveSide * m.moveSide));
  const float speed = m.movementSpeed > 1.0f ? std::min(1.0f, m.movementSpeed / 6.0f) : m.movementSpeed;
  return std::clamp(std::max(speed, stick * 0.5f), 0.0f, 1.0f);
}

// A limb's joint frame: rotated about x (swing, + forward) and z (spread, + outward).
glm::mat4 Limb(const glm::mat4& parent, glm::vec3 joint, float swingDeg, float spreadDeg) {
  // A limb hangs along -y and forward is +z, hence the negated swing angle. Positive spread turns
  // towards +x, so callers multiply it by the side to mirror it.
  glm::mat4 m = glm::translate(parent, joint);
  m = glm::rotate(m, spreadDeg * kDeg, glm::vec3(0, 0, 1));
  return glm::rotate(m, -swingDeg * kDeg, glm::vec3(1, 0, 0));
}

// Hangs a piece of length len from the joint by centring it half a length below. The result
// contains the scale, so child joints must be built from the joint frame, never from this matrix.
glm::mat4 Segment(const glm::mat4& joint, float t, float len) {
  glm::mat4 m = glm::translate(joint, glm::vec3(0, -len * 0.5f, 0));
  return glm::scale(m, glm::vec3(t, len, t));
}

}  // namespace

float RigCycleRate(const RigMotion& m) {
  const float g = Gait(m);
  return g <= 0.01f ? 0.0f : 2 * 3.14159265f * (1.2f + 1.4f * g);
}

// Appends to out without clearing it. Matrices are relative to the rig's origin on the ground
// between the feet, with y up and +z forward.
void PoseRig(const CharacterRig& rig, const RigMotion& m, RigDetail detail, std::vector<RigPart>& out) {
  const bool full = detail == RigDetail::Full;
  // The same ranges CharacterRig::Sanitize keeps, without changing the component.
  auto frac = [](float v, float fallback) { return std::isfinite(v) ? std::clamp(v, 0.01f, 1.0f) : fallback; };
  // Proportions are fractions of the height, so with the fallbacks a 1.8 tall rig has legs of
  // 0.846. NaN and infinite values take the fallback, because clamp would let a NaN through into
  // every matrix.
  const float h = std::isfinite(rig.height) && rig.height > 0.05f ? rig.height : 1.8f;
  const float legLen = frac(rig.legLength, 0.47f) * h, torsoLen = frac(rig.torsoLength, 0.32f) * h;
  const float armLen = frac(rig.armLength, 0.38f) * h;
  const float legT = frac(rig.legThickness, 0.08f) * h, armT = frac(rig.armThickness, 0.06f) * h;
  const float shoulder = frac(rig.shoulderWidth, 0.26f) * h, depth = frac(rig.torsoDepth, 0.12f) * h;
  const float head = frac(rig.headSize, 0.14f) * h;
  const float g = Gait(m);

  // Whole-body pose: lying on the back, getting up, or upright with a lean into the run.
  glm::mat4 body(1.0f);
  float bodyPitch = g * 8.0f;  // leaning forward, degrees
  float lift = 0;
  const bool attacking = NameContains(m.baseState, "attack");
  const bool hit = NameContains(m.baseState, "hit");
  const bool lying = NameContains(m.baseState, "lie") || NameContains(m.baseState, "down") ||
                     NameContains(m.baseState, "knock") || NameContains(m.baseState, "fall");
  const bool standing = NameContains(m.baseState, "stand") || NameContains(m.baseState, "getup");
  if (lying || standing) {
    // Getting up wins when a name matches both groups. Halfway, at baseTime 0.5, the body is
    // pitched back 45 degrees and raised by a quarter of its depth.
    const float t = standing ? std::clamp(m.baseTime, 0.0f, 1.0f) : 0.0f;
    bodyPitch = -90.0f * (1 - t);
    lift = depth * 0.5f * (1 - t);
  } else if (hit) {
    // Replaces the running lean with a backward flinch that peaks at half time and returns to
    // upright at 1.
    bodyPitch = -18.0f * std::sin(std::clamp(m.baseTime, 0.0f, 1.0f) * 3.14159265f);
  }
  // Translating before rotating keeps the lift vertical whatever the pitch; it holds a lying
  // body's back at ground level instead of half sunk.
  body = glm::translate(body, glm::vec3(0, lift, 0));
  body = glm::rotate(body, bodyPitch * kDeg, glm::vec3(1, 0, 0));

  const bool moving = !(lying || standing) && g > 0.01f;
  const float swing = moving ? std::sin(m.cycle) * (25.0f + 30.0f * g) : 0.0f;
  // Highest as the legs pass each other and lowest at full stride, so it rises twice per cycle.
  const float bob = moving ? std::abs(std::cos(m.cycle)) * 0.03f * h * g : 0.0f;
  const glm::mat4 hips = glm::translate(body, glm::vec3(0, legLen + bob, 0));

  // Legs: thigh and shin with the knee bending on the back swing.
  for (int side = -1; side <= 1; side += 2) {
    const float s = side < 0 ? swing : -swing;
    // Half a cycle apart, each knee bends only while its own leg is behind. At a full run with
    // cycle at a quarter turn, the left leg (side -1) is 55 degrees forward and straight, the
    // right 55 back with its knee bent 50.
    const float knee = moving ? std::max(0.0f, -std::sin(m.cycle * 1.0f + (side < 0 ? 0 : 3.14159265f))) * 50 * g : 0;
    const glm::mat4 hip = Limb(hips, glm::vec3(side * shoulder * 0.28f, 0, 0), s, 0);
    out.push_back({PrimitiveType::Box, Segment(hip, legT, legLen * 0.5f), rig.pantsColor});
    const glm::mat4 kneeJoint = Limb(hip, glm::vec3(0, -legLen * 0.5f, 0), -knee, 0);
    out.push_back({PrimitiveType::Box, Segment(kneeJoint, legT * 0.9f, legLen * 0.5f), rig.pantsColor});
    if (!full) continue;
    // Raised by half the foot's height, so the sole ends level with the shin's lower end, which is
    // the ground when standing.
    glm::mat4 foot = glm::translate(kneeJoint, glm::vec3(0, -legLen * 0.5f + legT * 0.3f, legT * 0.35f));
    out.push_back({PrimitiveType::Box, glm::scale(foot, glm::vec3(legT * 1.1f, legT * 0.6f, legT * 1.8f)),
                   rig.shoeColor});
  }

  // Torso and belt.
  const float stocky = rig.build == RigBuild::Stocky ? 1.25f : rig.build == RigBuild::Slim ? 0.85f : 1.0f;
  // Build scales the torso, belt and shoulder joints, but not limb thickness or hip spacing.
  glm::mat4 torso = glm::translate(hips, glm::vec3(0, torsoLen * 0.5f, 0));
  out.push_back({PrimitiveType::Box, glm::scale(torso, glm::vec3(shoulder * stocky, torsoLen, depth * stocky)),
                 rig.shirtColor});
  // Slightly wider and deeper than the torso, so its faces stand proud instead of coinciding with
  // the shirt's.
  glm::mat4 belt = glm::translate(hips, glm::vec3(0, torsoLen * 0.06f, 0));
  if (full) out.push_back({PrimitiveType::Box,
                 glm::scale(belt, glm::vec3(shoulder * stocky * 1.02f, torsoLen * 0.1f, depth * stocky * 1.05f)),
                 rig.accentColor});

  // Arms: swing against the legs; the attack, carry and aim poses override the right arm or
  // both, blended by layer 1's weight.
  const float upper = std::clamp(m.upperWeight, 0.0f, 1.0f);
  const bool aiming =
      NameContains(m.upperState, "fire") || NameContains(m.upperState, "aim") || NameContains(m.upperState, "gun");
  // Carrying lifts the load overhead; holding keeps it in front of the chest.
  const bool holding = NameContains(m.upperState, "hold");
  const bool carrying = NameContains(m.upperState, "carry") || m.handUp;
  // Without a matching state or a raised hand the weight is ignored; equally, handUp shows nothing
  // while the weight is 0.
  const float upperPose = aiming || carrying || holding ? upper : 0.0f;
  const glm::mat4 shoulders = glm::translate(hips, glm::vec3(0, torsoLen * 0.95f, 0));
  for (int side = -1; side <= 1; side += 2) {
    float armSwing = side < 0 ? -swing * 0.8f : swing * 0.8f;
    float spread = 6;
    float elbow = moving ? 15 + 20 * g : 8;
    if (hit) {
      armSwing = 40;
      spread = 30;
    }
    if (attacking && side > 0) {
      // Wind up behind the head, then swing through and down.
      const float t = std::clamp(m.baseTime, 0.0f, 1.0f);
      // Rises to 160 degrees by t = 0.3, passes 50 at 0.525, reaches -60 at 0.75 and holds there.
      armSwing = t < 0.3f ? 160.0f * (t / 0.3f) : 160.0f - 220.0f * std::min(1.0f, (t - 0.3f) / 0.45f);
      elbow = 10;
    }
    if (upperPose > 0 && !(lying || standing)) {
      // Aiming takes precedence over carrying, and carrying over holding. The blend starts from
      // whatever the walk, hit or attack left: a hit arm at 40 carrying at weight 0.5 goes to
      // 102.5.
      const float target = aiming ? (side > 0 ? 90.0f : 75.0f) : holding && !carrying ? 70.0f : 165.0f;
      armSwing = armSwing + (target - armSwing) * upperPose;
      spread = spread + ((aiming ? 4.0f : 10.0f) - spread) * upperPose;
      elbow = elbow * (1 - upperPose);
    }
    const glm::mat4 sh = Limb(shoulders, glm::vec3(side * (shoulder * stocky * 0.5f + armT * 0.5f), 0, 0),
                              armSwing, side * spread);
    out.push_back({PrimitiveType::Box, Segment(sh, armT, armLen * 0.5f), rig.shirtColor});
    const glm::mat4 el = Limb(sh, glm::vec3(0, -armLen * 0.5f, 0), elbow, 0);
    out.push_back({PrimitiveType::Box, Segment(el, armT * 0.9f, armLen * 0.5f), rig.skinColor});
  }

  // Head, hair and headwear.
  const float headSize = rig.build == RigBuild::Creature ? head * 1.4f : head;
  glm::mat4 neck = glm::translate(hips, glm::vec3(0, torsoLen + headSize * 0.55f, 0));
  // Reduced detail ends here with 11 parts, all boxes, having skipped feet and belt. Hair and
  // headwear share one slab, coloured by whichever is on top.
  if (!full) {
    // A few pixels tall: a head and a hair colour are all that read.
    out.push_back({PrimitiveType::Box, glm::scale(neck, glm::vec3(headSize * 0.85f)), rig.skinColor});
    glm::mat4 top = glm::translate(neck, glm::vec3(0, headSize * 0.4f, 0));
    out.push_back({PrimitiveType::Box, glm::scale(top, glm::vec3(headSize * 0.9f, headSize * 0.2f, headSize * 0.9f)),
                   rig.headwear.empty() ? rig.hairColor : rig.accentColor});
    return;
  }
  out.push_back({PrimitiveType::Sphere, glm::scale(neck, glm::vec3(headSize)), rig.skinColor});
  // Wider than the head but flatter, and shifted up and back so the face stays uncovered.
  glm::mat4 hair = glm::translate(neck, glm::vec3(0, headSize * 0.2f, -headSize * 0.05f));
  out.push_back({PrimitiveType::Sphere, glm::scale(hair, glm::vec3(headSize * 1.04f, headSize * 0.7f, headSize * 1.04f)),
                 rig.hairColor});
  if (!rig.headwear.empty()) {
    glm::mat4 hat = glm::translate(neck, glm::vec3(0, headSize * 0.42f, 0));
    // Names are compared exactly, and any other non-empty one gets the cone. Headwear is added
    // over the hair, not in place of it.
    if (rig.headwear == "cap") {
      out.push_back({PrimitiveType::Cylinder, glm::scale(hat, glm::vec3(headSize * 1.05f, headSize * 0.12f, headSize * 1.05f)),
                     rig.accentColor});
      glm::mat4 brim = glm::translate(hat, glm::vec3(0, -headSize * 0.08f, headSize * 0.45f));
      out.push_back({PrimitiveType::Box, glm::scale(brim, glm::vec3(headSize * 0.8f, headSize * 0.05f, headSize * 0.5f)),
                     rig.accentColor});
    } else if (rig.headwear == "helmet") {
      out.push_back({PrimitiveType::Sphere, glm::scale(hat, glm::vec3(headSize * 1.15f, headSize * 0.75f, headSize * 1.15f)),
                     rig.accentColor});
    } else {
      out.push_back({PrimitiveType::Cone, glm::scale(hat, glm::vec3(headSize * 1.1f, headSize * 0.9f, headSize * 1.1f)),
                     rig.accentColor});
    }
  }
  // Eyes, so the facing reads at a glance.
  for (int side = -1; side <= 1; side += 2) {
    // The head's surface here is about 0.464 head sizes forward, so a cube centred at 0.46 sits
    // half sunk and stays visible.
    glm::mat4 eye = glm::translate(neck, glm::vec3(side * headSize * 0.18f, headSize * 0.05f, headSize * 0.46f));
    out.push_back({PrimitiveType::Box, glm::scale(eye, glm::vec3(headSize * 0.1f)), Color::FromHex(0x151515)});
  }
}

}  // namespace rr
