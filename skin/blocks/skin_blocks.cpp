// The 68 skin looks, made from a small table of hues and tones rather than
// written out one by one. Skin 2, the one the program uses, is a calm light
// blue-grey look that suits the panel's blue.

#include "skin_blocks.h"
#include "skin_outcome.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "skin_format.h"

namespace twostar::skin {

namespace {

struct Rgb {
  int r, g, b;
};

// Hue in degrees, saturation and lightness 0..255.
Rgb fromHsl(int hue, int saturation, int lightness) {
  const double h = hue / 360.0, s = saturation / 255.0, l = lightness / 255.0;
  if (s == 0) {
    const int v = static_cast<int>(std::lround(l * 255));
    return {v, v, v};
  }
  const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
  const double p = 2 * l - q;
  const auto channel = [&](double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    double v = p;
    if (t < 1.0 / 6) {
      v = p + (q - p) * 6 * t;
    } else if (t < 0.5) {
      v = q;
    } else if (t < 2.0 / 3) {
      v = p + (q - p) * (2.0 / 3 - t) * 6;
    }
    return std::clamp(static_cast<int>(std::lround(v * 255)), 0, 255);
  };
  return {channel(h + 1.0 / 3), channel(h), channel(h - 1.0 / 3)};
}

// The colour with its brightness divided by factor/100.
Rgb darker(Rgb c, int factor) {
  const auto scale = [factor](int v) { return std::clamp(v * 100 / factor, 0, 255); };
  return {scale(c.r), scale(c.g), scale(c.b)};
}

std::string name(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

struct Colours {
  Rgb window, base, button, text, border, hover, pressed, highlight, disabledText;
};

Colours coloursOf(int look) {
  if (look == 1) {  // skin 2
    return {{0xEC, 0xF1, 0xF7}, {255, 255, 255}, {0xF5, 0xF8, 0xFC}, {0x1E, 0x2A, 0x38}, {0x8C, 0xA6, 0xC4},
            {0xE2, 0xEE, 0xFA}, {0xC9, 0xDC, 0xF0}, {0x3D, 0x7F, 0xC9}, {0x8A, 0x96, 0xA4}};
  }
  // 17 hues times 4 tones, from very light to muted; text stays dark on all.
  const int hue = (200 + 360 * (look % 17) / 17) % 360;
  const int tone = look / 17;
  const int lightness[] = {244, 234, 222, 208};
  const int saturation[] = {60, 90, 110, 70};
  return {fromHsl(hue, saturation[tone], lightness[tone]),
          {255, 255, 255},
          fromHsl(hue, saturation[tone], std::min(250, lightness[tone] + 8)),
          fromHsl(hue, 40, 30),
          fromHsl(hue, 70, 150),
          fromHsl(hue, saturation[tone] + 30, std::min(248, lightness[tone] + 4)),
          fromHsl(hue, saturation[tone] + 40, lightness[tone] - 24),
          fromHsl(hue, 160, 110),
          fromHsl(hue, 20, 140)};
}

SkinLook lookOf(int look) {
  const Colours c = coloursOf(look);
  const auto entry = [](PaletteRole role, Rgb colour) {
    return PaletteEntry{role, static_cast<std::uint8_t>(colour.r), static_cast<std::uint8_t>(colour.g),
                        static_cast<std::uint8_t>(colour.b)};
  };
  SkinLook l;
  l.palette = {entry(kWindow, c.window),       entry(kBase, c.base),
               entry(kButton, c.button),       entry(kWindowText, c.text),
               entry(kText, c.text),           entry(kButtonText, c.text),
               entry(kHighlight, c.highlight), entry(kHighlightedText, {255, 255, 255}),
               entry(kMid, c.border),          entry(kDark, darker(c.border, 130))};
  // Only buttons, edit boxes and the tab frame are styled: check boxes, radio
  // buttons and group boxes keep the compact style's indicators and frames.
  l.styleSheet = "QPushButton { color: " + name(c.text) + "; background-color: " + name(c.button) +
                 "; border: 1px solid " + name(c.border) + "; border-radius: 3px; padding: 0px; }\n" +
                 "QPushButton:hover { background-color: " + name(c.hover) + "; }\n" +
                 "QPushButton:pressed { background-color: " + name(c.pressed) + "; }\n" +
                 "QPushButton:disabled { color: " + name(c.disabledText) + "; }\n" +
                 "QLineEdit, QPlainTextEdit { border: 1px solid " + name(c.border) + "; }\n" +
                 "QTabWidget::pane { border: 1px solid " + name(c.border) + "; }\n";
  return l;
}

}  // namespace

std::vector<unsigned char> skinBlock(int number) {
  if (number < 1 || number > 69) return {};
  // Numbers 9 and 36 name the same block; the others each have their own.
  const int look = number < 36 ? number - 1 : number == 36 ? 8 : number - 2;
  return encodeSkinBlock(lookOf(look));
}

}  // namespace twostar::skin

namespace twostar {

const char* describe(SkinOutcome outcome) {
  switch (outcome) {
    case SkinOutcome::OutOfRange: return "skin number out of range";
    case SkinOutcome::Applied: return "applied";
    case SkinOutcome::NoLibrary: return "the skin library could not be written";
    case SkinOutcome::LoadFailed: return "the skin library could not be loaded";
    case SkinOutcome::NoFunction: return "the skin library lacks SkinH_AttachRes";
    case SkinOutcome::OtherBuild: return "the skin library belongs to another build";
    case SkinOutcome::Refused: return "the skin library refused the skin block";
  }
  return "";
}

}  // namespace twostar
