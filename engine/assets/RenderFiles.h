#pragma once
// Reading the files the renderer's assets come from: PNG pictures, sprite sidecars, materials,
// render textures and shader stages. Each reader names the file in the one-line error it logs
// and hands back plain values; the renderer turns them into GPU objects.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace pd {
struct PngImage;
}

namespace pd::assets {

// The whole file, as bytes; false if it cannot be read.
bool ReadTextFile(const std::filesystem::path& file, std::string* out);

// A PNG picture read when its pixels are needed (and again after it gave its memory back).
// A file that breaks after it was first seen (gone, changed size, corrupt) is reported once.
class PictureFile {
public:
    explicit PictureFile(std::filesystem::path file);
    // Only the header: its size. `error` names the file.
    static bool ReadSize(const std::filesystem::path& file, int* width, int* height, std::string* error);
    // The whole picture, RGBA8 rows from the top, if it is still `width` x `height`.
    bool Whole(int width, int height, std::vector<std::uint8_t>& rgbaTopDown) const;
    // The same rows handed on about `bandBytes` at a time as they are decoded; a sink saying
    // false stops it.
    using BandSink = std::function<bool(int firstRow, int rows, const std::uint8_t* rgbaTopDown)>;
    bool Bands(int width, int height, std::size_t bandBytes, const BandSink& sink) const;
    // The same decode a few rows a call (PngSlices): each call reads up to `rows` more rows
    // and returns More, Done or Failed. Null if the file cannot be opened.
    enum class Slice { More, Done, Failed };
    using SliceStep = std::function<Slice(int rows, std::vector<std::uint8_t>& rgbaTopDown)>;
    SliceStep Sliced(int width, int height) const;
    // All of it now, for work on its pixels; nothing is logged.
    static std::optional<PngImage> ReadNow(const std::filesystem::path& file);

private:
    void Report(const std::string& why) const;
    std::filesystem::path file_;
    std::shared_ptr<bool> failed_ = std::make_shared<bool>(false);
};

// <path>.sprite.json: {"ppu":32,"pivot":[0.5,0.5],"covers":true,"pieces":[[x,y,w,h],...]}. A
// field left out or wrong (logged) keeps the default.
struct SpriteSidecar {
    std::optional<float> ppu;
    std::optional<Vec2> pivot;
    bool covers = false;  // a large, mostly opaque picture that hides much of what lies behind it
    // The rectangles that hold all its visible pixels (picture pixels from the top left): a
    // frame's clear middle is then not drawn. Empty: the whole picture.
    std::vector<std::array<int, 4>> pieces;
};
SpriteSidecar ReadSpriteSidecar(const std::filesystem::path& file);

// <path>.json of a render texture: {"width":1280,"height":720,"depth":24}.
struct RenderTextureFile {
    int width = 0, height = 0, depth = 24;
};
std::optional<RenderTextureFile> ReadRenderTextureFile(const std::filesystem::path& file);

// <path>.json of a material:
//   {"shader":"S_Opacity","floats":{"_Opacity":1},"ints":{},"colors":{"_Color":"#FFFFFFFF"},
//    "vectors":{},"textures":{"_MainTex":"Art/Hand/skin0"}}
// Null when it cannot be read or names no shader; a wrong value is logged and left out.
struct MaterialFile {
    std::string shader;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, int>> ints;
    std::vector<std::pair<std::string, Color>> colors;
    std::vector<std::pair<std::string, Vec4>> vectors;
    std::vector<std::pair<std::string, std::string>> textures;  // resource paths
};
std::optional<MaterialFile> ReadMaterialFile(const std::filesystem::path& file);

// The two stages of a shader. A shader that brings only its fragment stage shares
// `sharedVertex` (the sprite one), or `fallbackVertex` if that cannot be read either. False,
// with the missing file logged, when a stage is missing.
bool ReadShaderStages(const std::filesystem::path& vertex, const std::filesystem::path& fragment,
                      const std::filesystem::path& sharedVertex, const char* fallbackVertex, std::string* vertexOut,
                      std::string* fragmentOut);

}  // namespace pd::assets
