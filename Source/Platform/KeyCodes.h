// Key codes of the keys the game reads. They are the window library's (GLFW) key codes, so that
// the window device passes them straight through; letters and digits are their ASCII codes.
#pragma once

namespace Key
{
constexpr int Space = 32;
constexpr int Digit0 = 48; // '0' .. '9' are 48 .. 57
constexpr int Digit9 = 57;
constexpr int A = 65; // 'A' .. 'Z' are 65 .. 90
constexpr int D = 68;
constexpr int E = 69;
constexpr int P = 80;
constexpr int Q = 81;
constexpr int S = 83;
constexpr int W = 87;
constexpr int X = 88;
constexpr int Z = 90;
constexpr int Escape = 256;
constexpr int Enter = 257;
constexpr int Tab = 258;
constexpr int Right = 262;
constexpr int Left = 263;
constexpr int Down = 264;
constexpr int Up = 265;
constexpr int F1 = 290; // F1 .. F12 are 290 .. 301
constexpr int F12 = 301;
constexpr int F13 = 302;
constexpr int LeftShift = 340;
constexpr int LeftControl = 341;
constexpr int LeftAlt = 342;
} // namespace Key
