/*
 * Renders the current frame into a PNG, keeps a small copy in memory, and later lays those copies
 * out as one sheet with a text index. Pixel buffers from the device and those handed to the PNG
 * writer have the bottom row first, but the small copies are stored top row first, so rows are
 * flipped once when shrinking and once when placing.
 */
#include "SimPictures.h"

#include "engine/platform/Application.h"
#include "engine/platform/DebugMenu.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderDevice.h"
#include "engine/storage/Files.h"
#include "engine/ui/SafeArea.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace {

constexpr int Shrink = 3;  // a tile is a third of the picture each way
// Background pixels between tiles and along the sheet's edges.
constexpr int Gap = 8;

// What the display itself keeps (a notch, a home bar, rounded corners): black, as the phone shows it.
void paintInsets(std::vector<std::uint8_t>& rgba, int width, int height, const engine::EdgeInsets& insets) {
    for (int y = 0; y < height; ++y)  // bottom row first
        for (int x = 0; x < width; ++x) {
            const bool kept =
                x < insets.left || x >= width - insets.right || y < insets.bottom || y >= height - insets.top;
            if (!kept) continue;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = p[1] = p[2] = 0;
            p[3] = 255;
        }
}

}  // namespace

// A picture joins the contact sheet only after its PNG has been saved, so a failed call leaves the
// sheet as it was.
bool SimPictures::Take(const std::string& path, std::string& problem) {
    const glm::ivec2 size = engine::Application::drawableSize();
    if (engine::Application::mode() != engine::RunMode::Offscreen || size.x <= 0 || size.y <= 0) {
        problem = "nothing is drawn in this run (pictures need the offscreen mode)";
        return false;
    }
    engine::Graphics::renderFrame(size.x, size.y);
    // The debug menu draws last, as in the game: the SDK's banner placeholder and ad overlays, and the menu
    // itself when a tester has opened it.
    if (engine::DebugMenu::initialized()) {
        engine::DebugMenu::newFrame();
        engine::DebugMenu::render();
    }
    std::vector<std::uint8_t> rgba;
    if (!engine::Graphics::device().readPixels(nullptr, size.x, size.y, rgba)) {
        problem = "cannot read the frame back";
        return false;
    }
    // Done before saving and shrinking, so the PNG and its tile both show the covered edges.
    paintInsets(rgba, size.x, size.y, engine::SafeArea::platformInsets());
    if (!engine::Graphics::writePng(path, size.x, size.y, rgba)) {
        problem = "cannot save " + path;
        return false;
    }
    // A box-filtered third, top row first like the PNG.
    Thumbnail t{std::filesystem::path(path).filename().string(), size.x / Shrink, size.y / Shrink, {}};
    t.rgba.resize(static_cast<std::size_t>(t.width) * t.height * 4);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            for (int c = 0; c < 4; ++c) {
                // Averages a block of nine pixels per channel; nine times 255 divided by 9 is 255,
                // so the cast cannot overflow. The integer size drops leftover pixels: a width of
                // 100 gives 33 tiles' pixels, and the last column is not read.
                int sum = 0;
                for (int dy = 0; dy < Shrink; ++dy)
                    for (int dx = 0; dx < Shrink; ++dx) {
                        // Row 0 of the tile is the top of the picture, which is the last row in
                        // the buffer.
                        const int sy = size.y - 1 - (y * Shrink + dy);
                        sum += rgba[(static_cast<std::size_t>(sy) * size.x + x * Shrink + dx) * 4 + c];
                    }
                t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4 + c] =
                    static_cast<std::uint8_t>(sum / (Shrink * Shrink));
            }
    thumbnails.push_back(std::move(t));
    return true;
}

bool SimPictures::WriteContactSheet(const std::string& path, int columns, std::string& problem) const {
    if (thumbnails.empty()) {
        problem = "no picture has been taken yet";
        return false;
    }
    // Cells take the largest width and height, so pictures of different sizes fit without
    // overlapping.
    int cellW = 0, cellH = 0;
    for (const Thumbnail& t : thumbnails) {
        cellW = std::max(cellW, t.width);
        cellH = std::max(cellH, t.height);
    }
    // The clamp needs at least one picture, which the test above ensures, and it keeps the later
    // divisions from dividing by zero. Rows round up: 7 pictures in 3 columns need (7 + 2) / 3 = 3
    // rows.
    columns = std::clamp(columns, 1, static_cast<int>(thumbnails.size()));
    const int rows = (static_cast<int>(thumbnails.size()) + columns - 1) / columns;
    const int width = Gap + columns * (cellW + Gap), height = Gap + rows * (cellH + Gap);
    // writePng takes the bottom row first, as devices read it.
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width) * height * 4, 0);
    for (std::size_t i = 0; i < sheet.size(); i += 4) {
        sheet[i] = 24, sheet[i + 1] = 26, sheet[i + 2] = 34, sheet[i + 3] = 255;
    }
    std::string index;
    for (std::size_t n = 0; n < thumbnails.size(); ++n) {
        const Thumbnail& t = thumbnails[n];
        // Tiles fill row by row. With 3 columns, picture n = 4 goes to column 1 and row 1 counted
        // from zero, which the index lists as row 2 column 2.
        const int left = Gap + static_cast<int>(n % columns) * (cellW + Gap);
        const int top = Gap + static_cast<int>(n / columns) * (cellH + Gap);
        for (int y = 0; y < t.height; ++y) {
            const int row = height - 1 - (top + y);
            std::copy_n(&t.rgba[static_cast<std::size_t>(y) * t.width * 4], static_cast<std::size_t>(t.width) * 4,
                        &sheet[(static_cast<std::size_t>(row) * width + left) * 4]);
        }
        index += fmt::format("row {} column {}: {}\n", n / columns + 1, n % columns + 1, t.name);
    }
    if (!engine::Graphics::writePng(path, width, height, sheet)) {
        problem = "cannot save " + path;
        return false;
    }
    // The index sits beside the sheet under the same name with a .txt ending. It is written last,
    // so a failure here leaves the sheet already saved.
    const std::string list = std::filesystem::path(path).replace_extension(".txt").string();
    if (!engine::WriteTextFileAtomic(list, index)) {
        problem = "cannot write " + list;
        return false;
    }
    return true;
}
