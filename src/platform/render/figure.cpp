#include "platform/render/figure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/animation/animator.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTau = 2.0f * kPi;
constexpr double kNever = -1e9;

/// An affine map: three columns and a translation (a figure's frames, composed cheaply).
struct Affine {
  Vector3 c0{1.0f, 0.0f, 0.0f}, c1{0.0f, 1.0f, 0.0f}, c2{0.0f, 0.0f, 1.0f}, t;

  Vector3 Dir(const Vector3& v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
  Vector3 Point(const Vector3& p) const { return Dir(p) + t; }
  Affine operator*(const Affine& b) const { return {Dir(b.c0), Dir(b.c1), Dir(b.c2), Point(b.t)}; }
  /// This map after a scale by `s` (scales first).
  Affine Scaled(const Vector3& s) const { return {c0 * s.x, c1 * s.y, c2 * s.z, t}; }
  /// This map after a move by `p` (moves first).
  Affine Moved(const Vector3& p) const { return {c0, c1, c2, Point(p)}; }

  static Affine Turn(const Quaternion& q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y,
                wz = q.w * q.z;
    return {{1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy)},
            {2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx)},
            {2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy)},
            {}};
  }
};

/// sin(2 pi c) for c in cycles: a polynomial good to about 1e-6, several times cheaper
/// than std::sin (a frame poses a few hundred waves).
/// The nearest whole number, without a call into the maths library (|c| stays far below 2^31 here).
[[gnu::always_inline]] inline float Nearest(float c) {
  return static_cast<float>(static_cast<int32_t>(c + (c >= 0.0f ? 0.5f : -0.5f)));
}

[[gnu::always_inline]] inline float SinCycles(float c) {
  c -= Nearest(c);              // [-0.5, 0.5]
  if (c > 0.25f) c = 0.5f - c;  // sin(pi - x) = sin(x)
  if (c < -0.25f) c = -0.5f - c;
  const float x = kTau * c, x2 = x * x;
  return x * (1.0f +
              x2 * (-1.0f / 6.0f + x2 * (1.0f / 120.0f + x2 * (-1.0f / 5040.0f + x2 * (1.0f / 362880.0f)))));
}
[[gnu::always_inline]] inline float CosCycles(float c) {
  return SinCycles(c + 0.25f);
}

/// A turn of `degrees` about x, y and z in Quaternion::Euler's order: z first, then x, then y.
Affine EulerTurn(const Vector3& degrees) {
  Affine r;
  if (degrees.y != 0.0f) {
    const float c = CosCycles(degrees.y / 360.0f), s = SinCycles(degrees.y / 360.0f);
    r = Affine{{c, 0.0f, -s}, {0.0f, 1.0f, 0.0f}, {s, 0.0f, c}, {}};
  }
  if (degrees.x != 0.0f) {
    const float c = CosCycles(degrees.x / 360.0f), s = SinCycles(degrees.x / 360.0f);
    r = r * Affine{{1.0f, 0.0f, 0.0f}, {0.0f, c, s}, {0.0f, -s, c}, {}};
  }
  if (degrees.z != 0.0f) {
    const float c = CosCycles(degrees.z / 360.0f), s = SinCycles(degrees.z / 360.0f);
    r = r * Affine{{c, s, 0.0f}, {-s, c, 0.0f}, {0.0f, 0.0f, 1.0f}, {}};
  }
  return r;
}

/// A turn of `degrees` (about x, y, z) about `pivot`, as a map.
Affine TurnAbout(const Vector3& degrees, const Vector3& pivot) {
  Affine r = EulerTurn(degrees);
  r.t = pivot - r.Dir(pivot);
  return r;
}

float Smooth(float s) {
  s = std::clamp(s, 0.0f, 1.0f);
  return s * s * (3.0f - 2.0f * s);
}

/// What a set of motions adds up to: a move, a scale (1 + this), a turn.
struct Motions {
  Vector3 move, scale, turn;
  bool turned = false;
};

struct PoseContext {
  const FigureDesc& desc;
  const FigureFrame& frame;
  float gameClock = static_cast<float>(std::fmod(frame.time, 3600.0));  ///< float-sized: waves stay smooth

  float Value(int channel) const {
    return channel < 0 ? 1.0f : channel < kMaxFigureChannels ? frame.values[channel] : 0.0f;
  }
  /// The clock of a time wave: seconds since a trigger channel started, else game time.
  float Clock(int channel) const {
    if (channel >= 0 && channel < static_cast<int>(desc.channels.size()) &&
        desc.channels[static_cast<size_t>(channel)].source == FigureSource::Trigger)
      return frame.ages[channel];
    return gameClock;
  }

  void Add(const std::vector<FigureMotion>& motions, Motions& out) const {
    for (const FigureMotion& m : motions) {
      const float v = Value(m.channel);
      if (v == 0.0f) continue;
      Vector3 amount = m.amount * v;
      const float runCycle = frame.phase * m.rate + m.offset;
      float w = 1.0f;
      switch (m.wave) {
        case FigureWave::Level:
          break;
        case FigureWave::Stride:
          w = SinCycles(runCycle);
          break;
        case FigureWave::Lift:
          w = std::max(0.0f, SinCycles(runCycle));
          break;
        case FigureWave::Bob:
          w = std::fabs(SinCycles(0.5f * runCycle));
          break;
        case FigureWave::Sine:
          w = SinCycles(Clock(m.channel) * m.rate + m.offset);
          break;
        case FigureWave::Hop:
          w = std::fabs(SinCycles(0.5f * (Clock(m.channel) * m.rate + m.offset)));
          break;
        case FigureWave::Blink: {
          const float c = Clock(m.channel) * m.rate + m.offset;
          float f = c - Nearest(c);
          if (f < 0.0f) f += 1.0f;
          w = f < m.width && m.width > 0.0f ? SinCycles(0.5f * f / m.width) : 0.0f;
          break;
        }
        case FigureWave::Orbit: {
          const float a = Clock(m.channel) * m.rate + m.offset;
          amount = {amount.x * CosCycles(a), amount.y, amount.z * SinCycles(a)};
          break;
        }
        case FigureWave::Once:
          w = SinCycles(0.5f * std::clamp(Clock(m.channel) * m.rate, 0.0f, 1.0f));
          break;
        case FigureWave::Rise: {
          const float s = 1.0f - std::clamp(Clock(m.channel) * m.rate, 0.0f, 1.0f);
          w = 1.0f - s * s;
          break;
        }
      }
      const Vector3 d = amount * w;
      switch (m.kind) {
        case FigureMotionKind::Move:
          out.move += d;
          break;
        case FigureMotionKind::Scale:
          out.scale += d;
          break;
        case FigureMotionKind::Turn:
          out.turn += d;
          out.turned = true;
          break;
      }
    }
  }
};

/// `m` after a move by `move`, then its turn (at rest and moved, about `pivot`).
Affine MovedAndTurned(const Affine& m, const Vector3& move, const Vector3& turn, const Vector3& pivot) {
  const Affine out = m.Moved(move);
  return turn != Vector3::Zero() ? out * TurnAbout(turn, pivot) : out;
}

/// 1 + a motions' scale, none below 0.
Vector3 Grown(const Motions& motions) {
  return {std::max(1.0f + motions.scale.x, 0.0f), std::max(1.0f + motions.scale.y, 0.0f),
          std::max(1.0f + motions.scale.z, 0.0f)};
}

Color Shaded(const Color& c, float shade) {
  if (shade <= 1.0f) return {c.r * shade, c.g * shade, c.b * shade, c.a};
  const float k = std::min(shade - 1.0f, 1.0f);
  return {c.r + (1.0f - c.r) * k, c.g + (1.0f - c.g) * k, c.b + (1.0f - c.b) * k, c.a};
}

/// `m` after a scale by `s`, as a piece.
void Emit(std::vector<FigurePiece>& out, FigureMesh mesh, const Affine& m, const Vector3& s, const Color& c,
          float rim) {
  FigurePiece& p = out.emplace_back();
  p.mesh = mesh;
  p.model.m = {m.c0.x * s.x, m.c0.y * s.x, m.c0.z * s.x, 0.0f,         m.c1.x * s.y, m.c1.y * s.y,
               m.c1.z * s.y, 0.0f,         m.c2.x * s.z, m.c2.y * s.z, m.c2.z * s.z, 0.0f,
               m.t.x,        m.t.y,        m.t.z,        1.0f};
  p.color = c;
  p.rim = rim;
}

/// A trigger's count, looking its parameter up once.
int FiredCount(const Animator& animator, const std::string& trigger, int16_t& param) {
  if (trigger.empty()) return 0;
  if (param < 0 || param >= animator.ParameterCount())
    param = static_cast<int16_t>(animator.ParameterIndex(trigger));
  return param >= 0 ? animator.ParameterAt(param).setCount : 0;
}

/// When `trigger` fired, now that its count moved: the animator's own time when it was the last one.
double FiredAt(const Animator& animator, const std::string& trigger, double now) {
  return animator.LastTrigger() == trigger ? animator.LastTriggerTime() : now;
}

}  // namespace

int FigureDesc::ChannelIndex(const std::string& channelName) const {
  for (size_t i = 0; i < channels.size(); ++i)
    if (channels[i].name == channelName) return static_cast<int>(i);
  return -1;
}

const FigureDesc& FigureDesc::Plain() {
  static const FigureDesc plain = [] {
    FigureDesc d;
    d.name = "plain";
    FigurePart body;
    body.name = "body";
    body.shape = FigureShape::Capsule;
    body.position = {0.0f, 0.5f, 0.0f};
    body.size = {0.44f, 1.0f, 0.44f};
    body.rim = 0.4f;
    d.parts.push_back(body);
    return d;
  }();
  return plain;
}

void TrackFigureChannels(const FigureDesc& desc, const Animator* animator, double now, float speedRatio,
                         float turnRate, FigureChannelTrack* tracks, float* values, float* ages) {
  const size_t count = std::min<size_t>(desc.channels.size(), kMaxFigureChannels);
  const float run = std::clamp(speedRatio, 0.0f, 1.0f);
  for (size_t i = 0; i < count; ++i) {
    const FigureChannel& ch = desc.channels[i];
    ages[i] = 0.0f;
    switch (ch.source) {
      case FigureSource::Speed:
        values[i] = run;
        continue;
      case FigureSource::Still:
        values[i] = 1.0f - run;
        continue;
      case FigureSource::Turn:
        values[i] = ch.full > 0.0f ? std::clamp(turnRate / ch.full, -1.0f, 1.0f) : 0.0f;
        continue;
      case FigureSource::Trigger:
        break;
    }
    FigureChannelTrack& t = tracks[i];
    if (animator != nullptr) {
      const int fired = FiredCount(*animator, ch.trigger, t.param);
      const int ended = FiredCount(*animator, ch.until, t.untilParam);
      if (!t.seen) {
        // Fired before the figure was first drawn: from its time when it was the last
        // trigger, else long ago (and ended, when its end fired too).
        t.seen = true;
        if (fired > 0)
          t.start = animator->LastTrigger() == ch.trigger ? animator->LastTriggerTime() : kNever / 2;
        if (ended > 0)
          t.end = animator->LastTrigger() == ch.until ? animator->LastTriggerTime() : t.start + 1e-3;
      } else {
        if (fired > t.count) t.start = FiredAt(*animator, ch.trigger, now);
        if (ended > t.untilCount) t.end = FiredAt(*animator, ch.until, now);
      }
      t.count = fired;
      t.untilCount = ended;
    }
    if (t.start <= kNever) {
      values[i] = 0.0f;
      continue;
    }
    const float age = static_cast<float>(now - t.start);
    ages[i] = std::max(age, 0.0f);
    double stop = 1e30;
    if (ch.hold >= 0.0f) stop = t.start + ch.hold;
    if (!ch.until.empty() && t.end >= t.start) stop = std::min(stop, t.end);
    const auto up = [&ch](float seconds) { return ch.attack > 0.0f ? Smooth(seconds / ch.attack) : 1.0f; };
    if (now < stop) {
      values[i] = age < 0.0f ? 0.0f : up(age);
    } else {
      const float peak = up(static_cast<float>(stop - t.start));
      const float since = static_cast<float>(now - stop);
      values[i] = ch.release > 0.0f ? peak * std::max(0.0f, 1.0f - since / ch.release) : 0.0f;
    }
  }
}

FigureStance PoseFigure(const FigureDesc& desc, const FigureFrame& frame, std::vector<FigurePiece>& out) {
  const PoseContext context{desc, frame};
  // The ground frame: feet, facing, box heights as the unit.
  Affine ground = Affine::Turn(frame.yaw).Scaled(Vector3::One() * frame.height);
  ground.t = frame.feet;
  Motions bodyMotions;
  context.Add(desc.body, bodyMotions);
  const Affine body =
      MovedAndTurned(ground, bodyMotions.move, bodyMotions.turn, desc.bodyPivot).Scaled(Grown(bodyMotions));
  const size_t parts = std::min<size_t>(desc.parts.size(), kMaxFigureParts);
  for (size_t i = 0; i < parts; ++i) {
    const FigurePart& part = desc.parts[i];
    if (part.showWith >= 0 && !(context.Value(part.showWith) > 1e-4f)) continue;
    Motions motions;
    context.Add(part.motions, motions);
    const Vector3 grown = Grown(motions);
    if (!(grown.x > 1e-3f && grown.y > 1e-3f && grown.z > 1e-3f)) continue;  // shrunk away
    const Vector3 at = part.position + motions.move;
    const Vector3 turn = part.turn + motions.turn;
    Affine f;
    switch (part.follow) {
      case FigureFollow::Body:
        f = MovedAndTurned(body, at, turn, part.pivot);
        break;
      case FigureFollow::Place: {
        Affine upright = ground;
        upright.t = body.Point(at);
        f = MovedAndTurned(upright, Vector3::Zero(), turn, part.pivot);
        break;
      }
      case FigureFollow::Ground:
        f = MovedAndTurned(ground, at, turn, part.pivot);
        break;
    }
    const Vector3 size{part.size.x * grown.x, part.size.y * grown.y, part.size.z * grown.z};
    const Color& base = part.ownerColor ? frame.owner : part.color;
    const Color colour =
        Shaded({base.r, base.g, base.b, part.ownerColor ? base.a : base.a * frame.owner.a}, part.shade);
    switch (part.shape) {
      case FigureShape::Sphere:
        Emit(out, FigureMesh::Sphere, f, size, colour, part.rim);
        break;
      case FigureShape::Hemisphere:
        Emit(out, FigureMesh::Hemisphere, f, size, colour, part.rim);
        break;
      case FigureShape::Tube:
        Emit(out, FigureMesh::Tube, f, {size.x, size.y * 0.5f, size.z}, colour, part.rim);
        break;
      case FigureShape::Capsule: {
        // A tube between two half spheres (the halves inside it never show); the caps keep
        // their round shape (size.x across) however tall the capsule is.
        const float half = std::max(part.size.y - part.size.x, 0.0f) * 0.5f;
        const Vector3 cap{size.x, part.size.x * grown.y, size.z};
        if (half > 0.0f) Emit(out, FigureMesh::Tube, f, {size.x, half * grown.y, size.z}, colour, part.rim);
        Emit(out, FigureMesh::Hemisphere, f.Moved({0.0f, half * grown.y, 0.0f}), cap, colour, part.rim);
        Affine bottom = f.Moved({0.0f, -half * grown.y, 0.0f});
        bottom.c0 = -bottom.c0;  // upside down: turned half about z
        bottom.c1 = -bottom.c1;
        Emit(out, FigureMesh::Hemisphere, bottom, cap, colour, part.rim);
        break;
      }
    }
  }
  return {bodyMotions.move.y * frame.height, body.Point({0.0f, 0.5f, 0.0f})};
}

}  // namespace engine
