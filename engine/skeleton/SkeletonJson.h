#pragma once
// SkeletonJson: reads a skeleton's ".json" file (the documented subset of the widely used 2D
// skeleton format: bones, slots, region attachments of the default skin, rotate / translate /
// scale bone timelines with linear or stepped curves, slot attachment and colour timelines).
//
//   engine::SkeletonData data;
//   std::string error;
//   if (!engine::SkeletonJson::read(jsonText, 0.5f, data, error)) log("%s", error.c_str());
//
// `scale` multiplies every length (bone positions and lengths, attachment offsets and sizes,
// translate keys, the skeleton's size), so one file serves characters of several sizes.
// Unknown keys are ignored; attachments other than regions are skipped with a log line.
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

class SkeletonJson {
  public:
    static bool read(const std::string& json, float scale, SkeletonData& out, std::string& error);
};

}  // namespace engine
