// The skeleton runtime's per-frame costs: composing a fighter's skin from four pieces of gear
// (what each wear on the home screen and each battle start does), and one frame of the two
// battle fighters (advance, pose, world transforms, quads), bare and as scene components.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/render/DrawList.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonJson.h"
#include "platform/skeleton/SkeletonMesh.h"
#include "platform/skeleton/SkeletonRenderer.h"

namespace {

// The name is used both as the folder and as the file's stem, so "side_cap_leather" reads
// Bundle/Spine/side_cap_leather/side_cap_leather_SkeletonData.asset. A failed read throws, so no
// benchmark goes on to time a missing skeleton.
std::shared_ptr<const gd::SkeletonData> Load(const std::string& name) {
    auto r =
        gd::SkeletonJson::ReadContent("Bundle/Spine/" + name + "/" + name + "_SkeletonData.asset");
    if (!r) throw std::runtime_error(r.error);
    return r.data;
}

void BM_ComposeSkin(benchmark::State& state) {
    auto base = Load("side_spine_moster_1");
    // Loaded ahead of the timed loop, so file reading and parsing stay out of the figures. Each
    // key serves twice: it finds the asset here and names the skin looked up inside that asset.
    const std::map<std::string, std::shared_ptr<const gd::SkeletonData>> worn = {
        {"head", Load("side_cap_leather")},
        {"body", Load("side_apron_smith")},
        {"arm", Load("side_mitt_smith")},
        {"leg", Load("side_clog_wood")}};
    gd::Skeleton skeleton(base);
    gd::Skin working("newSkin");
    for (auto _ : state) {
        // One skin object is reused across iterations; without this the pieces added by the
        // previous iteration would still be in it.
        working.Clear();
        for (const char* part : {"head", "body", "arm", "leg"})
            working.AddSkin(*worn.at(part)->FindSkin(part));
        skeleton.SetSkin(&working);
        skeleton.UpdateCache();
        skeleton.SetSlotsToSetupPose();
        // Nothing else reads the result, so this keeps the compiler from discarding the work as
        // unused.
        benchmark::DoNotOptimize(skeleton.slots().data());
    }
}
BENCHMARK(BM_ComposeSkin);

void BM_TwoFightersOneFrame(benchmark::State& state) {
    auto player = Load("side_spine_moster_1"), monster = Load("side_spine_monster_1");
    gd::Skeleton a(player), b(monster);
    a.SetSkin("skin_1");
    b.SetSkin("skin_1");
    gd::AnimationState sa(player), sb(monster);
    // Both animations loop, so there is still motion to compute however many iterations the
    // library decides to run.
    sa.SetAnimation(0, "kick", true);
    sb.SetAnimation(0, "await", true);
    gd::DrawList list;
    const gd::Affine2D left = gd::Affine2D::TRS({200, 300}, 0, {0.6f, 0.6f});
    // The negative x scale mirrors the second fighter: a point at local x 10 lands at 520 - 6 =
    // 514, while the left one's lands at 200 + 6 = 206.
    const gd::Affine2D right = gd::Affine2D::TRS({520, 300}, 0, {-0.6f, 0.6f});
    for (auto _ : state) {
        list.Clear();
        // The tuples hold pointers, so the copies made by the loop still act on the states and
        // skeletons declared above.
        for (auto [s, sk, m] : {std::tuple{&sa, &a, &left}, std::tuple{&sb, &b, &right}}) {
            // The order matters: time moves on by a thirtieth of a second, the state poses the
            // bones, world transforms follow from that pose, and the quads are built from those
            // transforms.
            s->Update(1.0f / 30);
            s->Apply(*sk);
            sk->UpdateWorldTransform();
            gd::SkeletonMesh::Append(*sk, *m, gd::Color::white(), 0, list);
        }
        benchmark::DoNotOptimize(list.commands.data());
    }
}
BENCHMARK(BM_TwoFightersOneFrame);

// The same frame through the engine: two SkeletonAnimation components updated by the frame loop
// and collected into the draw list.
void BM_TwoFighterComponentsOneFrame(benchmark::State& state) {
    gd::Host host(true);
    auto player = gd::SkeletonDataAsset::FromData(Load("side_spine_moster_1"));
    auto monster = gd::SkeletonDataAsset::FromData(Load("side_spine_monster_1"));
    for (auto [name, asset, anim] :
         {std::tuple{"player", player, "kick"}, std::tuple{"monster", monster, "await"}}) {
        auto* c = gd::GameObject::Create(name)->AddComponent<gd::SkeletonAnimation>();
        c->AnimationName(anim);
        c->loop(true);
        c->skeletonDataAsset(asset);
    }
    gd::DrawList list;
    for (auto _ : state) {
        host.Step();
        // Emptied on each pass so that the list holds one frame's commands and its size does not
        // grow with the iteration count.
        list.Clear();
        gd::DrawSources::Collect(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
}
BENCHMARK(BM_TwoFighterComponentsOneFrame);

}  // namespace

BENCHMARK_MAIN();
