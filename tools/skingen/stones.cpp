/*
 * Paints three stone pictures pixel by pixel from noise and random grain, then draws carved
 * ornament over the finished marble and sandstone. Colours stay unrounded until opaque() clamps
 * them, so a chain of mixes and lifts may leave 0..255 on the way. Noise is sampled by fraction of
 * the picture, which keeps clouds and veins in place at either scale. Grain comes from one
 * generator read row by row, so the loop order and the number of draws per pixel shape the result.
 */
#include "stones.h"

#include "noise.h"
#include "ornament.h"
#include "paint.h"
#include "rng.h"

#include <cmath>
#include <numbers>

namespace kitvane::skingen {
namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// `low` and `high` must differ, as their difference is the divisor. With 0.3 and 0.75, an input of
// 0.525 gives 0.5.
double smoothstep(double low, double high, double t) {
    const double x = std::clamp((t - low) / (high - low), 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// A vein: near 1 where the wavy sine crosses zero, falling off fast on either side.
double vein(double phase, double sharpness) { return std::pow(1.0 - std::abs(std::sin(phase)), sharpness); }

// The plain marble stone, without ornament.
Rgb marble_stone(const Noise& cloud, const Noise& warp, const Noise& fine, Rng& grain, double u, double v) {
    const Rgb light = rgb(226, 231, 219);
    const Rgb shadow = rgb(197, 209, 194);
    const Rgb vein_colour = rgb(138, 156, 140);
    Rgb c = mix(light, shadow, smoothstep(0.3, 0.75, cloud.fractal(u, v, 5)));
    const double w = warp.turbulence(u, v, 6);
    // Whole-number factors on u and v advance the phase by full turns across the picture, so veins
    // meet at its edges; a factor of 2.3 would leave a seam. The warp bends them but repeats too.
    // Sharpness sets the width: where |sin| is 0.1, 14 leaves 0.23 of the strength and 24 just
    // 0.08.
    c = mix(c, vein_colour, 0.55 * vein(kTau * (2.0 * u + 1.0 * v) + 6.0 * w, 14.0));
    const double f = fine.turbulence(u, v, 5);
    c = mix(c, vein_colour, 0.3 * vein(kTau * (-3.0 * u + 2.0 * v) + 8.0 * f, 24.0));
    return lift(c, grain.between(-2.5, 2.5));
}

}  // namespace

QImage marble(int scale) {
    const int s = scale;
    const int width = 256 * s;
    const int height = 128 * s;
    const int band = 24 * s;  // height of each meander band
    QImage image = blank(width, height);
    const Noise cloud(101, 4, 2);
    const Noise warp(102, 4, 2);
    const Noise fine(103, 8, 4);
    Rng grain(104);
    const Rgb band_tint = rgb(180, 200, 184);
    const Rgb lattice_line = rgb(128, 150, 134);
    const Rgb stud = rgb(112, 138, 121);
    const Rgb tessera_green = rgb(202, 216, 200);
    const Rgb tessera_pale = rgb(232, 235, 226);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = (x + 0.5) / width;
            const double v = (y + 0.5) / height;
            Rgb c = marble_stone(cloud, warp, fine, grain, u, v);
            if (y < band || y >= height - band) {
                c = mix(c, band_tint, 0.35);
            } else {
                // The lattice is centred on the middle of the picture.
                const LatticePlace place = lattice_at(x + 8 * s, y - height / 2 + 8 * s, 16 * s, s);
                // The two offsets of 8 * s passed above add one whole spacing to x + y and nothing
                // to x - y, so they leave the lines in place and flip the parity.
                c = mix(c, place.parity == 0 ? tessera_green : tessera_pale, 0.3);
                if (place.line)
                    c = mix(c, lattice_line, 0.55);
                if (place.stud)
                    c = mix(c, stud, 0.75);
            }
            image.setPixel(x, y, opaque(c));
        }
    }
    const QColor rule = qcolor(rgb(112, 136, 120));
    const QColor highlight = qcolor(rgb(240, 243, 236));
    Meander meander{6 * s, 2 * s, rule, highlight, s};
    // Top band: rule, meander, rule; the bottom band is its mirror image.
    draw_rule(image, 1 * s, 2 * s, rule, highlight, s);
    // At scale 1 the meander is 2 * 6 + 2 = 14 rows high: rows 5 to 18, with its highlight
    // reaching row 19, short of the rule at 21.
    draw_meander(image, 5 * s, meander, 2 * s);
    draw_rule(image, 21 * s, 2 * s, rule, highlight, s);
    draw_rule(image, band, 1 * s, rule, highlight, s);
    // The rows are mirrored, but highlights still fall below their lines. At scale 1 this rule
    // takes row 102 and its highlight 103, just above the band at 104.
    draw_rule(image, height - band - 2 * s, 1 * s, rule, highlight, s);
    draw_rule(image, height - 23 * s, 2 * s, rule, highlight, s);
    draw_meander(image, height - 19 * s, meander, 2 * s);
    draw_rule(image, height - 3 * s, 2 * s, rule, highlight, s);
    return image;
}

QImage sandstone(int scale) {
    const int s = scale;
    const int width = 200 * s;
    const int height = 142 * s;
    const int strip_top = 104 * s;  // the carved meander strip
    const int green_top = 124 * s;  // the dark green band, to the bottom
    QImage image = blank(width, height);
    const Noise mottle(201, 5, 4);
    const Noise blotch(202, 3, 2);
    const Noise strata(203, 2, 2);
    const Noise green_cloud(204, 6, 1);
    Rng grain(205);
    const Rgb sand_light = rgb(234, 212, 166);
    const Rgb sand_dark = rgb(200, 168, 120);
    const Rgb rust = rgb(182, 132, 88);
    const Rgb green = rgb(34, 78, 50);
    const Rgb green_light = rgb(62, 112, 78);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = (x + 0.5) / width;
            const double v = (y + 0.5) / height;
            Rgb c;
            if (y < green_top) {
                c = mix(sand_light, sand_dark, smoothstep(0.25, 0.8, mottle.fractal(u, v, 6, 0.6)));
                // Seven turns over the full height give layers that repeat about every 20 rows at
                // scale 1; the noise shifts them by up to 0.6 of a turn, so they waver.
                c = lift(c, 7.0 * std::sin(kTau * (7.0 * v + 0.6 * strata.fractal(u, v, 3))));
                c = mix(c, rust, 0.5 * smoothstep(0.62, 0.78, blotch.fractal(u, v, 5)));
                // One draw picks the kind of grain: about 5% dark specks, 3% light ones, and for
                // the rest a second draw sets a mild change. Moving a threshold therefore also
                // alters the grain of later pixels.
                const double speck = grain.unit();
                if (speck < 0.05)
                    c = lift(c, -22.0);
                else if (speck < 0.08)
                    c = lift(c, 14.0);
                else
                    c = lift(c, grain.between(-4.0, 4.0));
                if (y >= strip_top)
                    c = lift(c, -16.0);
            } else {
                const double t = green_cloud.turbulence(u, v, 5);
                // Apart from the turbulence that bends them, the phase depends on u alone, so
                // these veins run down the band.
                c = mix(green, green_light, 0.7 * vein(kTau * (3.0 * u) + 7.0 * t, 10.0));
                c = lift(c, grain.between(-4.0, 4.0));
            }
            image.setPixel(x, y, opaque(c));
        }
    }
    const QColor carve = qcolor(rgb(128, 92, 58));
    const QColor glint = qcolor(rgb(244, 226, 188));
    draw_rule(image, strip_top, s, carve, glint, s);
    // Pitch 4 makes this meander 10 rows high: rows 109 to 118 at scale 1, between the rules on
    // 104 and 120.
    draw_meander(image, strip_top + 5 * s, Meander{4 * s, 2 * s, carve, glint, s}, 4 * s);
    draw_rule(image, green_top - 4 * s, s, carve, glint, s);
    draw_rule(image, green_top, s, qcolor(rgb(20, 50, 30)), qcolor(rgb(96, 146, 108)), s);
    return image;
}

QImage tiles(int scale) {
    const int s = scale;
    const int size = 256 * s;
    const int tile = 32 * s;
    QImage image = blank(size, size);
    const Noise stone(301, 8, 8);
    const Noise cloud(302, 2, 2);
    Rng grain(303);
    const Rgb cream = rgb(234, 224, 198);
    const Rgb grout = rgb(170, 160, 140);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double u = (x + 0.5) / size;
            const double v = (y + 0.5) / size;
            const int tx = x % tile;
            const int ty = y % tile;
            Rgb c;
            // Grout is drawn just at the right and bottom of a tile, since its neighbours supply
            // the other two sides. At scale 1 the face keeps pixels 0 to 29, and the shaded edge
            // below is pixel 29 alone.
            if (tx >= tile - 2 * s || ty >= tile - 2 * s) {
                c = lift(grout, grain.between(-6.0, 6.0));
            } else {
                // Hashing the tile's index gives all pixels of a tile the same values without
                // storing them, at either scale. A tone of 0.75 lightens the tile by 3.5.
                const double tone = hash_unit(304, x / tile, y / tile);
                const double warmth = hash_unit(305, x / tile, y / tile);
                c = lift(cream, 14.0 * (tone - 0.5));
                c = mix(c, rgb(228, 212, 178), 0.5 * warmth);
                c = lift(c, 14.0 * (stone.fractal(u, v, 4) - 0.5) + 8.0 * (cloud.fractal(u, v, 3) - 0.5));
                // A lit edge at the top and left of each tile, a shaded one at its bottom and right.
                if (tx < s || ty < s)
                    c = lift(c, 12.0);
                else if (tx >= tile - 3 * s || ty >= tile - 3 * s)
                    c = lift(c, -12.0);
                if (grain.unit() < 0.015)
                    c = lift(c, -18.0);
                else
                    c = lift(c, grain.between(-2.0, 2.0));
            }
            image.setPixel(x, y, opaque(c));
        }
    }
    return image;
}

}  // namespace kitvane::skingen
