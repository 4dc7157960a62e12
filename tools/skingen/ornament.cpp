/*
 * Draws meanders and horizontal rules into a picture and works out where a pixel falls in a
 * diagonal lattice. Both drawing functions lay the highlight first and the line over it, so just
 * the shifted edge stays visible. Floor division keeps the repeat unbroken for negative phases and
 * coordinates.
 */
#include "ornament.h"

#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace kitvane::skingen {
namespace {

// One period of the meander, in half-pitches: up the left, over, down into the hook, back,
// down and along the bottom into the next period.
constexpr std::array<QPoint, 7> kPeriod = {
    QPoint{0, 4}, QPoint{0, 0}, QPoint{4, 0}, QPoint{4, 2}, QPoint{2, 2}, QPoint{2, 4}, QPoint{6, 4}};

// Each leg is lengthened by the stroke width, so neighbouring legs overlap in a full corner
// square. `pitch` has to be even: with 6, a half is 3 and the last point lands at 18, exactly
// period(), where the next copy begins.
void stroke_path(QPainter& painter, int left, int top, const Meander& m, const QColor& colour) {
    const int half = m.pitch / 2;
    for (std::size_t i = 0; i + 1 < kPeriod.size(); ++i) {
        const QPoint a(left + kPeriod[i].x() * half, top + kPeriod[i].y() * half);
        const QPoint b(left + kPeriod[i + 1].x() * half, top + kPeriod[i + 1].y() * half);
        const int x = std::min(a.x(), b.x());
        const int y = std::min(a.y(), b.y());
        painter.fillRect(x, y, std::abs(a.x() - b.x()) + m.stroke, std::abs(a.y() - b.y()) + m.stroke, colour);
    }
}

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int floor_mod(int a, int b) { return a - floor_div(a, b) * b; }

}  // namespace

void draw_meander(QImage& image, int top, const Meander& meander, int phase) {
    QPainter painter(&image);
    const int period = meander.period();
    // Always left of the edge, by one period at most: phase 2 with period 18 gives -16.
    const int first = floor_mod(phase, period) - period;
    for (int left = first; left < image.width(); left += period)
        stroke_path(painter, left + meander.shift, top + meander.shift, meander, meander.highlight);
    for (int left = first; left < image.width(); left += period)
        stroke_path(painter, left, top, meander, meander.line);
}

void draw_rule(QImage& image, int top, int rows, const QColor& line, const QColor& highlight, int shift) {
    QPainter painter(&image);
    painter.fillRect(0, top + shift, image.width(), rows, highlight);
    painter.fillRect(0, top, image.width(), rows, line);
}

LatticePlace lattice_at(int x, int y, int spacing, int scale) {
    const int a = x + y;
    const int b = x - y;
    const int ra = floor_mod(a, spacing);
    const int rb = floor_mod(b, spacing);
    LatticePlace place;
    place.line = ra < scale || rb < scale;
    const int da = std::min(ra, spacing - ra);
    const int db = std::min(rb, spacing - rb);
    const int stud = 2 * scale;
    // da + db is twice the larger of the horizontal and vertical distances to the crossing, so
    // this accepts an upright square reaching `scale` pixels each way.
    place.stud = da <= stud && db <= stud && da + db <= stud;
    place.parity = floor_mod(floor_div(a, spacing) + floor_div(b, spacing), 2);
    return place;
}

}  // namespace kitvane::skingen
