/*
 * Draws a skeleton's animations offscreen and saves each as a PNG grid of three columns and five
 * rows. The skeleton and the worn pieces are loaded first, then one software SDL renderer and its
 * surface serve the whole run. For each animation, fifteen posed skeletons go into a single draw
 * list, which is drawn once and saved from the surface. The surface must outlive the SDL renderer,
 * and that must outlive the gd::Renderer built on it.
 */
#include "Sheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <iostream>
#include <map>

#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonDataAsset.h"
#include "platform/skeleton/SkeletonMesh.h"

namespace skeletongen {

bool WriteSheets(const std::string& address, const std::string& outDir, const std::string& skin,
                 const std::vector<std::string>& worn) {
    auto asset = gd::SkeletonDataAsset::Load(address);
    if (!asset->valid()) {
        std::cerr << asset->error() << "\n";
        return false;
    }
    const auto& data = *asset->GetSkeletonData();
    // The costume's composition: each part from the piece worn there, else from the base.
    gd::Skin dressed("newSkin");
    std::map<std::string, std::shared_ptr<const gd::SkeletonData>> pieces;
    for (const auto& w : worn) {
        auto piece = gd::SkeletonDataAsset::Load(w);
        if (!piece->valid() || piece->GetSkeletonData()->skins.empty()) {
            std::cerr << w << ": not a gear skeleton\n";
            return false;
        }
        // Filed under its first skin's name, so when two worn pieces share a part the later one in
        // `worn` replaces the earlier.
        pieces[piece->GetSkeletonData()->skins.front()->name()] = piece->GetSkeletonData();
    }
    for (const char* part : {"head", "body", "arm", "leg"}) {
        auto it = pieces.find(part);
        const gd::SkeletonData& from = it != pieces.end() ? *it->second : data;
        if (const gd::Skin* s = from.FindSkin(part)) dressed.AddSkin(*s);
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        std::cerr << "no offscreen renderer: " << SDL_GetError() << "\n";
        return false;
    }
    std::filesystem::create_directories(outDir);
    {
        gd::Renderer renderer(sdl);
        const float cellW = 240, cellH = 256;
        // The tighter of width and height decides: a 300 by 600 skeleton gets min(0.8, 0.427) *
        // 0.8, about 0.34. The max with 1 keeps a zero size from dividing by zero.
        const float scale =
            std::min(cellW / std::max(1.0f, data.size.x), cellH / std::max(1.0f, data.size.y)) *
            0.8f;
        for (const auto& anim : data.animations) {
            gd::DrawList list;
            list.clearColor = {0.55f, 0.6f, 0.65f, 1};
            for (int i = 0; i < 15; ++i) {
                // Each frame starts from a new skeleton and state, so nothing of the previous
                // frame's pose carries over.
                gd::Skeleton sk(asset->GetSkeletonData());
                if (!worn.empty())
                    sk.SetSkin(&dressed);
                else if (!skin.empty())
                    sk.SetSkin(skin);
                else if (!data.skins.empty())
                    sk.SetSkin(data.skins.front().get());
                sk.SetSlotsToSetupPose();
                gd::AnimationState state(asset->GetSkeletonData());
                state.SetAnimation(0, anim->name(), false);
                // Dividing by 14 puts frame 0 at time 0 and frame 14 at the full duration.
                state.Update(anim->duration() * i / 14.0f);
                state.Apply(sk);
                sk.UpdateWorldTransform();
                // Frame 4 is column 1, row 1: cx = 240 + 120 = 360 and by = 1280 - 512 + 24 = 792.
                const float cx = (i % 3) * cellW + cellW / 2, by = 1280 - (i / 3 + 1) * cellH + 24;
                const bool centred = data.bones.size() < 4;  // props are centred on their root
                gd::SkeletonMesh::Append(
                    sk, gd::Affine2D::TRS({cx, centred ? by + cellH / 2 : by}, 0, {scale, scale}),
                    gd::Color::white(), 0, list);
            }
            renderer.Draw(list);
            const std::string file = outDir + "/" + anim->name() + ".png";
            if (IMG_SavePNG(surface, file.c_str()) != 0)
                std::cerr << file << ": " << IMG_GetError() << "\n";
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace skeletongen
