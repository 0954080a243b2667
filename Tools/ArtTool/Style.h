// The one look of Orbrisk's pictures: a night-blue palette with "time" cyan and amber accents,
// thick ink outlines, top-lit gradients with a glossy highlight, and soft glows. Recipes draw
// through these helpers so that every picture, whoever adds it, belongs to the same game.
#pragma once

#include <string>

#include "Canvas.h"

namespace style
{
extern const Color kInk;       // outlines and the darkest shadows
extern const Color kNight;     // panel bodies
extern const Color kDusk;      // lit panel bodies
extern const Color kTimeBlue;  // the time mechanic: gauges, timer glow
extern const Color kGlow;      // highlights of time-blue parts
extern const Color kAmber;     // dash and action accents
extern const Color kEmber;     // pound and impact accents
extern const Color kViolet;    // the second colour scheme (late levels)
extern const Color kRose;      // accents of the second scheme
extern const Color kPaper;     // text and light symbols
extern const Color kRecord;    // the recording light

// Outline width, in pixels, of a picture about 256 pixels across; helpers scale from it.
constexpr float kInkWidth = 6.0f;

// A raised panel: drop shadow, ink outline, vertical gradient from a lit top to a darker
// bottom, a thin light rim and a gloss over the upper half. top and bottom bound the gradient.
void Badge(Canvas& canvas, const Shape& shape, const Color& body, float top, float bottom, float ink = kInkWidth);
// A symbol (arrow, bar, ...) in a light colour with an ink outline and a soft glow.
void Symbol(Canvas& canvas, const Shape& shape, const Color& fill, const Color& glow, float ink = kInkWidth);
// Text centred on (cx, cy), filled with a top-lit gradient of the colour, outlined in ink.
void Text(Canvas& canvas, const std::string& text, float cx, float cy, float height, const Color& fill,
          float ink = kInkWidth * 0.6f);
// Darkens and desaturates what is already drawn, by amount 0..1 (cooling-down icons).
void Dim(Canvas& canvas, const Shape& area, float amount);
}  // namespace style
