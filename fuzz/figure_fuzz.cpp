// The characters' figures file, read from a content folder as the window game reads it,
// and every figure that reads posed at rest, running, turning and with every trigger
// channel on (what the renderer does with a designer's figure each frame).

#include <vector>

#include "content/figure_reader.h"
#include "fuzz_support.h"
#include "platform/render/figure.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tilerush::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& dir = tilerush::fuzz::ScratchFolder();
  tilerush::fuzz::WriteInput(dir / tilerush::content::kFiguresFile, data, size);
  tilerush::content::Report report;
  static std::vector<engine::FigurePiece> pieces;
  for (const engine::FigureDesc& figure : tilerush::content::ReadFigureFile(dir, report)) {
    engine::FigureChannelTrack tracks[engine::kMaxFigureChannels] = {};
    float values[engine::kMaxFigureChannels] = {}, ages[engine::kMaxFigureChannels] = {};
    for (int frame = 0; frame < 4; ++frame) {
      engine::TrackFigureChannels(figure, nullptr, frame * 0.25, frame * 0.4f, frame * 90.0f - 120.0f, tracks,
                                  values, ages);
      if (frame == 3) {
        for (float& v : values) v = 1.0f;
        for (float& a : ages) a = 0.3f;
      }
      engine::FigureFrame pose;
      pose.height = 1.6f;
      pose.phase = frame * 0.37f;
      pose.time = frame * 0.25;
      pose.values = values;
      pose.ages = ages;
      pieces.clear();
      engine::PoseFigure(figure, pose, pieces);
    }
  }
  return 0;
}
