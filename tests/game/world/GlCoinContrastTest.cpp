// Coins drawn offscreen on every tube skin, in the game's own scene and light: each coin's outline must stand
// out from the stripes right behind it, or the player cannot see it coming.

#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "game/flow/Rotator.h"
#include "game/world/Coin.h"
#include "game/world/OffscreenWorldFixture.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace engine;

class GlCoinsOnSkins : public OffscreenWorldTest {
protected:
    static constexpr int W = 270, H = 480;
    static TubeController& Tube() { return *TubeController::Instance(); }

    // One frame of the test camera's picture, bottom row first.
    std::vector<std::uint8_t> Render(Camera& camera) {
        Graphics::renderFrame(W, H);
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(Graphics::device().readPixels(camera.targetTexture.get(), W, H, rgba));
        return rgba;
    }
    static glm::vec3 At(const std::vector<std::uint8_t>& rgba, int x, int y) {
        const auto i = static_cast<std::size_t>((y * W + x) * 4);
        return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.f;
    }

    // The faintest outline among the coins in view. A coin reads when its whole outline parts from the tube,
    // so each coin is judged by the faint quarter of its outline: the 25th percentile of the colour distance
    // between its outermost pixels and the same pixels without it (a coin half on a stripe of its own colour
    // scores low, however well its other half stands out).
    static float WeakestOutline(const Camera& camera, const std::vector<Transform*>& discs,
                                const std::vector<std::uint8_t>& behind, const std::vector<std::uint8_t>& shown,
                                const std::vector<std::uint8_t>& alone) {
        // Each silhouette pixel belongs to the coin whose centre is nearest on screen.
        std::vector<glm::vec2> centres;
        for (Transform* disc : discs) centres.push_back(glm::vec2(camera.worldToScreenPoint(disc->position(), W, H)));
        const auto isCoin = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= W || y >= H) return false;
            const glm::vec3 c = At(alone, x, y);
            return c.r + c.g + c.b > 0.06f;
        };
        std::vector<std::vector<float>> outline(discs.size());
        // Pixels at the picture's border have no tube beside them to be told from.
        for (int y = 2; y < H - 2; ++y)
            for (int x = 2; x < W - 2; ++x) {
                if (!isCoin(x, y)) continue;
                bool edge = false;
                for (int d = 1; d <= 2 && !edge; ++d)
                    edge = !isCoin(x - d, y) || !isCoin(x + d, y) || !isCoin(x, y - d) || !isCoin(x, y + d);
                if (!edge) continue;
                std::size_t nearest = 0;
                float best = std::numeric_limits<float>::max();
                for (std::size_t i = 0; i < centres.size(); ++i)
                    if (const float d = glm::distance(centres[i], glm::vec2(x, y)); d < best) {
                        best = d;
                        nearest = i;
                    }
                outline[nearest].push_back(glm::distance(At(shown, x, y), At(behind, x, y)));
            }
        int measured = 0;
        float weakest = std::numeric_limits<float>::max();
        for (std::vector<float>& distances : outline) {
            if (distances.size() < 20) continue;  // off the picture
            ++measured;
            const auto quarter = distances.begin() + static_cast<std::ptrdiff_t>(distances.size() / 4);
            std::nth_element(distances.begin(), quarter, distances.end());
            weakest = std::min(weakest, *quarter);
        }
        EXPECT_GE(measured, 12) << "most coins are in view";
        return weakest;
    }
};

TEST_F(GlCoinsOnSkins, EveryCoinsOutlineStandsOutFromTheStripesBehindIt) {
    LoadGame();
    // Only the tube and the coins under test: the level's own objects and the ball go.
    Level().gameObject().setActive(false);
    Player()._visualParent->gameObject().setActive(false);

    // The game camera's pose and lens, drawing into a texture so the screens' overlay stays out of the picture.
    GameObject& eye = GameObject::create("CoinCamera");
    eye.transform().setPosition({0.f, -WorldTemplates::TubeRadius + 3.1f, -8.f});
    eye.transform().setLocalEulerAngles({5.f, 0.f, 0.f});
    Camera& camera = eye.addComponent<Camera>();
    camera.fieldOfView = 62.f;
    camera.nearClip = 0.2f;
    camera.farClip = 160.f;
    camera.targetTexture = std::make_shared<RenderTexture>("coins", W, H);

    // Rings of still coins facing the camera, near, middling and far (10 to 22 units ahead of it), each ring
    // turned a little further, so that on every skin some lie on each colour of the stripes and in each light.
    GameObject& coins = GameObject::create("Coins");
    std::vector<Transform*> discs;
    for (int ring = 0; ring < 3; ++ring)
        for (int k = 0; k < 8; ++k) {
            Coin* coin = Instantiate(WorldTemplates::CoinTemplate(), &coins.transform());
            ASSERT_NE(coin, nullptr);
            coin->transform().setPosition({0.f, 0.f, 2.f + 6.f * static_cast<float>(ring)});
            coin->SetAngle(45.f * static_cast<float>(k) + 15.f * static_cast<float>(ring));
            Transform* disc = coin->Visual->transform().find("Disc");
            ASSERT_NE(disc, nullptr);
            disc->gameObject().getComponent<Rotator>()->Rotate = false;
            disc->setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
            discs.push_back(disc);
        }

    std::vector<MaterialPtr> skins{Tube().FirstLevelSkin, Tube().BonusLevelTubeSkin};
    skins.insert(skins.end(), Tube().RandomTubeSkins.begin(), Tube().RandomTubeSkins.end());
    const bool keep = std::getenv("WENDRIX_KEEP_SCREENSHOTS") != nullptr;
    for (const MaterialPtr& skin : skins) {
        SCOPED_TRACE(skin->name);
        Tube().ApplySkin(skin);
        float weakest = std::numeric_limits<float>::max();
        // The tube turned under the coins in steps, so each coin is seen over each band of the pattern.
        for (const float turn : {0.f, 9.f, 18.f, 27.f}) {
            Tube().transform().setLocalEulerAngles({0.f, 0.f, turn});
            camera.clearColor = glm::vec4(RenderSettings::current().fogColor, 1.f);
            coins.setActive(false);
            const std::vector<std::uint8_t> behind = Render(camera);
            coins.setActive(true);
            const std::vector<std::uint8_t> shown = Render(camera);
            // The coins alone on black give their silhouettes.
            Tube().gameObject().setActive(false);
            camera.clearColor = glm::vec4(0.f, 0.f, 0.f, 1.f);
            const std::vector<std::uint8_t> alone = Render(camera);
            Tube().gameObject().setActive(true);
            if (keep && turn == 0.f) {
                const auto path =
                    std::filesystem::temp_directory_path() / fmt::format("wendrix_coins_{}.png", skin->name);
                Graphics::writePng(path.string(), W, H, shown);
            }
            weakest = std::min(weakest, WeakestOutline(camera, discs, behind, shown, alone));
        }
        // Colour distance is RGB, 0..1.73; a gold coin without an outline scores about 0.16 on the gold stripes.
        EXPECT_GT(weakest, 0.3f) << "the faintest coin's outline differs from the tube behind it by " << weakest;
    }
}

}  // namespace
