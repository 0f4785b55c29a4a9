// One frame's update of a busy scene: 1,000 nodes, each running a sequence of actions (a hop,
// a scale with an ease, a fade, a wait and a call-back, repeated for ever), plus a timer.
#include <benchmark/benchmark.h>

#include "engine/ActionComposite.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessApp.h"

namespace {

using namespace engine;

void BM_FrameUpdate(benchmark::State& state) {
    const int nodeCount = static_cast<int>(state.range(0));
    HeadlessApp app;
    Director& director = Director::shared();
    director.setRenderer(nullptr);  // the update alone
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    int calls = 0;
    for (int i = 0; i < nodeCount; ++i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 40) * 30.0f, static_cast<float>(i / 40) * 30.0f);
        node->runAction(RepeatForever::create(Sequence::create(
            JumpBy::create(0.5, {0.0f, 0.0f}, 15.0f, 1),
            EaseBackOut::create(ScaleTo::create(0.25, 1.2f)), FadeTo::create(0.25, 128),
            DelayTime::create(0.1 + 0.001 * (i % 100)), CallFunc::create([&calls] { ++calls; }),
            EaseSineOut::create(ScaleTo::create(0.25, 1.0f)), FadeIn::create(0.25))));
        layer->addChild(node, i % 3);
    }
    director.runWithScene(scene);
    app.step();
    for (auto _ : state) app.step();
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * nodeCount);
}
BENCHMARK(BM_FrameUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
