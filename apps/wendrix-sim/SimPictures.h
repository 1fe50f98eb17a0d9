#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The pictures a script takes: each frame drawn offscreen as a player's screen shows it (with the debug menu's
/// overlays: the SDK's banner placeholder, its ads; the display's insets in black), saved as PNG and kept small
/// for a contact sheet of the whole run.
class SimPictures {
public:
    /// Draws the current frame and saves it to `path`; false with `problem` set when it cannot.
    bool Take(const std::string& path, std::string& problem);
    /// Every picture taken so far, in order, shrunk to a third and laid out `columns` to a row on one PNG, with a
    /// text file beside it (same name, .txt) naming each tile. False with `problem` set when there is nothing to
    /// lay out or the files cannot be written.
    bool WriteContactSheet(const std::string& path, int columns, std::string& problem) const;

private:
    struct Thumbnail {
        std::string name;
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;  // top row first
    };
    std::vector<Thumbnail> thumbnails;
};
