// Fuzzes the readers of content files: texture-pack descriptions (property lists), skeleton
// JSON, skeleton atlases and PNG pictures. The first byte picks the reader. A damaged file must
// give an error, never a crash, a hang or a read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/TexturePack.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    switch (data[0] % 4) {
        case 0: {
            engine::TexturePack pack;
            engine::TexturePack::parse(input, pack, error);
            break;
        }
        case 1: {
            auto skeleton = std::make_shared<engine::SkeletonData>();
            if (!engine::SkeletonJson::read(input, 0.5f, *skeleton, error)) break;
            // Pose every animation at a few moments on two tracks.
            engine::Skeleton pose(skeleton);
            engine::AnimationState state(skeleton);
            for (const auto& [name, animation] : skeleton->animations) {
                state.setAnimation(0, name, true);
                state.addAnimation(1, name, false, 0.1f);
                for (int i = 0; i < 4; ++i) {
                    state.update(0.3f);
                    state.apply(pose);
                    pose.bounds();
                }
            }
            break;
        }
        case 2: {
            engine::SkeletonAtlas atlas;
            engine::SkeletonAtlas::parse(input, atlas, error);
            break;
        }
        default: {
            engine::Image image;
            engine::Image::decodePng(input, image);
            break;
        }
    }
    return 0;
}
