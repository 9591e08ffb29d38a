#pragma once
// Figures: a character's look as a description that the renderer draws, and the
// posing that turns a description into round pieces every frame. The renderer knows
// parts and channels only; what they stand for (a head, feet, stars over a stunned
// one) is the game's, in its data.
//
// A figure stands in its object's box: feet at the bottom, y up, z the way it faces,
// and every length in box heights (a part at y 0.5 sits halfway up; a size of 0.3 is
// 0.3 of the box's height across).
//
//   FigureChannel   a pose channel, a value each frame:
//     Speed         the figure's own ground speed over the style's runSpeed, 0..1
//     Still         1 - Speed (idle breathing)
//     Turn          its turning rate over `full` degrees a second, -1..1 (+: to the right)
//     Trigger       while its animator's `trigger` plays: rises over `attack` seconds,
//                   holds `hold` seconds (negative: until `until` fires, or for good
//                   when there is none), falls over `release` seconds; 0..1
//   FigureMotion    how a channel moves a part, or the whole figure (FigureDesc::body,
//                   about the feet): by `amount` times the channel times its wave
//     Move          moves it by the amount
//     Scale         scales it by 1 + the amount, per axis
//     Turn          turns it by the amount (degrees about x, y, z) about its pivot
//     waves         Level (the channel itself); of the run cycle (cycles run so far):
//                   Stride (a sine), Lift (a sine's upper half), Bob (|sine|, twice as
//                   often); of time (seconds since a trigger channel started, game time
//                   for the others): Sine, Hop (|sine|), Blink (a pulse `width` of a
//                   cycle long), Orbit (a circle: the amount's x and z are its radii);
//                   Once (0, 1, 0 over 1 / rate seconds) and Rise (0 to 1 over as long)
//   FigurePart      a round piece: Sphere, Hemisphere (upper half), Tube (open ends) or
//                   Capsule (a tube with round caps, their diameter size.x)
//     follow        Body: moves with every body motion; Place: put where the body puts
//                   it, but upright and its own size (stars over a squashed head);
//                   Ground: left out of the body's motions (a puff on the floor)
//     colour        the owner's (the renderer's material colour) or a fixed one, then
//                   shaded: below 1 darker, above 1 towards white
//     rim           how much darker its outline is (0: none, no highlight either)
//     showWith      drawn only while that channel is above 0 (-1: always)
//
// Posing allocates nothing once the caller's piece list has grown to the figure.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace engine {

class Animator;

/// The unit meshes pieces are drawn with (frame_gather.h keeps one per level of detail).
enum class FigureMesh : uint8_t { Sphere, Hemisphere, Tube };
enum class FigureShape : uint8_t { Sphere, Hemisphere, Tube, Capsule };
enum class FigureSource : uint8_t { Speed, Still, Turn, Trigger };
enum class FigureMotionKind : uint8_t { Move, Scale, Turn };
enum class FigureWave : uint8_t { Level, Stride, Lift, Bob, Sine, Hop, Blink, Orbit, Once, Rise };
enum class FigureFollow : uint8_t { Body, Place, Ground };

inline constexpr int kMaxFigureChannels = 8;
inline constexpr int kMaxFigureParts = 40;
inline constexpr int kMaxFigureMotions = 12;  ///< per part, and for the body

struct FigureChannel {
  std::string name;
  FigureSource source = FigureSource::Speed;
  std::string trigger;  ///< Trigger: the animator trigger that starts it
  std::string until;    ///< Trigger: the one that ends a hold of -1 ("" none)
  float full = 360.0f;  ///< Turn: degrees a second that make 1
  float attack = 0.1f, hold = -1.0f, release = 0.2f;
};

struct FigureMotion {
  int channel = -1;  ///< index into the channels; -1: always 1
  FigureMotionKind kind = FigureMotionKind::Move;
  FigureWave wave = FigureWave::Level;
  Vector3 amount;
  float rate = 1.0f;    ///< cycles per run cycle or per second (Once, Rise: 1 / seconds)
  float offset = 0.0f;  ///< share of a cycle
  float width = 0.05f;  ///< Blink: share of a cycle the pulse lasts
};

struct FigurePart {
  std::string name;
  FigureShape shape = FigureShape::Sphere;
  Vector3 position;
  Vector3 size{0.2f, 0.2f, 0.2f};
  Vector3 turn;   ///< degrees, at rest
  Vector3 pivot;  ///< what its turns turn about, from its position
  FigureFollow follow = FigureFollow::Body;
  bool ownerColor = true;
  Color color = Color::White();  ///< when not the owner's
  float shade = 1.0f;
  float rim = 0.0f;
  int showWith = -1;
  std::vector<FigureMotion> motions;
};

struct FigureDesc {
  std::string name;
  float stride = 0.6f;  ///< box heights one run cycle covers
  std::vector<FigureChannel> channels;
  std::vector<FigureMotion> body;  ///< the whole figure's motions, about bodyPivot
  Vector3 bodyPivot;
  std::vector<FigurePart> parts;

  /// The index of a channel by name, or -1.
  int ChannelIndex(const std::string& channelName) const;
  /// What a renderer without a description of its own shows: a plain capsule filling its box.
  static const FigureDesc& Plain();
};

/// One drawn piece: a unit mesh placed by `model`.
struct FigurePiece {
  FigureMesh mesh = FigureMesh::Sphere;
  Matrix4x4 model;
  Color color;
  float rim = 0.0f;
};

/// What a trigger channel remembers between frames (see TrackFigureChannels).
struct FigureChannelTrack {
  double start = -1e9;  ///< game time its trigger last fired
  double end = -1e9;    ///< ... and its `until`
  int count = 0, untilCount = 0;
  int16_t param = -1, untilParam = -1;  ///< animator parameter indices, once found
  bool seen = false;
};

/// This frame's channel values (and seconds since each trigger channel started) for
/// `desc`, from what was measured and the animator's triggers (nullptr: none fire).
void TrackFigureChannels(const FigureDesc& desc, const Animator* animator, double now, float speedRatio,
                         float turnRatio, FigureChannelTrack* tracks, float* values, float* ages);

/// Where and how a figure stands this frame.
struct FigureFrame {
  Vector3 feet;                             ///< world point under the box's centre
  Quaternion yaw = Quaternion::Identity();  ///< the way it faces
  float height = 1.0f;                      ///< the box's height, world units
  float phase = 0.0f;                       ///< run cycles so far
  double time = 0.0;                        ///< game time (already offset per figure)
  Color owner = Color::White();
  const float* values = nullptr;  ///< per channel
  const float* ages = nullptr;    ///< per channel
};

/// Where the posed body is, for its shadow.
struct FigureStance {
  float lift = 0.0f;  ///< how far the body's motions lift its feet off the floor, world units
  Vector3 middle;     ///< the body's middle (the box's centre as posed), world
};

/// Appends the pieces of `desc` posed for `frame` to `out`.
FigureStance PoseFigure(const FigureDesc& desc, const FigureFrame& frame, std::vector<FigurePiece>& out);

}  // namespace engine
