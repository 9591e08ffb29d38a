#pragma once
// The characters' figures from <data>/characters/figures.json: how each one looks
// and moves, as the renderer draws it (platform/render/figure.h says what the parts,
// channels and motions do).
//
//   ReadFigureFile(dataDir, report)   every figure that reads; a missing file or a bad
//                                     figure is a fault in `report` (file, JSON pointer,
//                                     reason), the figure left out: a character that
//                                     names it is drawn as a plain capsule
//
// A figure: "stride" (box heights a run cycle covers), "channels" (by name: "source"
// speed, still, turn or trigger; a trigger channel's "trigger", "until", "attack",
// "hold", "release"; a turn channel's "full"), "body" ("pivot", "motions": the whole
// figure's) and "parts" (each "name", "shape", "position", "size", "turn", "pivot",
// "follow", "color" ("owner" or a colour), "shade", "rim", "showWith", "motions").
// A motion names its "channel" (none: always), one of "move", "scale" or "turn" with
// its amount, and its "wave", "rate", "offset", "width". Triggers are those of a
// character's animator (kCharacterTriggers).

#include <filesystem>
#include <vector>

#include "content/report.h"
#include "platform/render/figure.h"

namespace tilerush::content {

inline constexpr const char* kFiguresFile = "characters/figures.json";

std::vector<engine::FigureDesc> ReadFigureFile(const std::filesystem::path& dataDir, Report& report);

}  // namespace tilerush::content
