/*
 * Reads a sky description over an existing material, passing each current value as the fallback,
 * so several descriptions can be layered.
 */
#include "scenes/common/sky_json.h"

namespace rr::layout {

void ReadSky(const Json& j, SkyboxMaterial& m) {
  m.topColor = Colour(j, "top", m.topColor);
  m.horizonColor = Colour(j, "horizon", m.horizonColor);
  m.bottomColor = Colour(j, "bottom", m.bottomColor);
  m.sunColor = Colour(j, "sun", m.sunColor);
  m.sunSize = Number(j, "sunSize", m.sunSize);
  m.sunDirection = Vec3(j, "sunDirection", m.sunDirection);
  m.exposure = Number(j, "exposure", m.exposure);
  // Fog is switched on whatever the data says; a sky can only tune its colour and density.
  m.fog = true;
  // Falls back to the horizon colour, not to the old fog colour. It must follow the horizon read
  // above, so that a sky naming just "horizon" gets matching fog.
  m.fogColor = Colour(j, "fog", m.horizonColor);
  m.fogDensity = Number(j, "fogDensity", m.fogDensity);
  m.clouds = Number(j, "clouds", m.clouds);
  m.snow = Number(j, "snow", m.snow);
  // Its light: an unnamed colour keeps the default (alpha 0: derived, or the sun's own).
  const Json& light = Member(j, "light");
  // This "sun" is the colour of the light cast, separate from the outer "sun" read into sunColor.
  m.sunLight = Colour(light, "sun", m.sunLight);
  m.sunIntensity = Number(light, "sunIntensity", m.sunIntensity);
  m.shadowStrength = Number(light, "shadowStrength", m.shadowStrength);
  m.ambientSky = Colour(light, "ambientSky", m.ambientSky);
  m.ambientEquator = Colour(light, "ambientEquator", m.ambientEquator);
  m.ambientGround = Colour(light, "ambientGround", m.ambientGround);
  m.fillLight = Colour(light, "fill", m.fillLight);
}

}  // namespace rr::layout
