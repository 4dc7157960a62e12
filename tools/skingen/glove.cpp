#include "glove.h"

#include <QLineF>
#include <QPoint>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <QTextStream>

#include <array>
#include <optional>
#include <vector>

namespace kitvane::skingen {
namespace {

// The classic palette's colours that the hand uses.
const QColor kBlack(0x00, 0x00, 0x00);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kNavy(0x00, 0x00, 0x80);

// The hand is laid out on a 32 x 32 grid and drawn from paths 8 times that size, so that the
// curves survive the joining of shapes (which flattens them to polygons). Each part is one
// outlined shape; they are listed from back to front.
constexpr double kUnit = 8.0;
constexpr double kDesign = 32.0 * kUnit;
enum Part { kOutside = 0, kHand = 1, kThumb = 2, kCuff = 3 };

QPainterPath scaled(const QPainterPath& grid_path) { return QTransform::fromScale(kUnit, kUnit).map(grid_path); }

// Every shape below is laid out for a hand two grid cells further left, then moved, so that the
// hand with its thumb stands in the middle of the picture.
constexpr double kShift = 2.0;

QPainterPath finger(double left, double right, double top, double bottom) {
    QPainterPath path;
    const double r = (right - left) / 2.0;
    path.addRoundedRect(QRectF(left, top, right - left, bottom - top), r, r);
    return scaled(path);
}

QPainterPath hand_shape() {
    QPainterPath palm;
    palm.addRoundedRect(QRectF(8.5 + kShift, 11.0, 16.5, 16.0), 4.0, 4.0);
    return scaled(palm)
        .united(finger(8.5 + kShift, 14.0 + kShift, 3.5, 15.0))
        .united(finger(14.0 + kShift, 19.5 + kShift, 1.5, 15.0))
        .united(finger(19.5 + kShift, 25.0 + kShift, 3.5, 15.0))
        .simplified();
}

QPainterPath thumb_shape() {
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-3.0, -10.0, 6.0, 13.0), 3.0, 3.0);
    QTransform placed;
    placed.translate(10.5 + kShift, 22.0);
    placed.rotate(-48.0);
    return scaled(placed.map(thumb));
}

QPainterPath cuff_shape() {
    QPainterPath cuff;
    cuff.addRoundedRect(QRectF(7.5 + kShift, 24.0, 18.5, 7.0), 2.0, 2.0);
    return scaled(cuff);
}

// A line drawn on a part, level or upright, on the 32 x 32 grid.
struct Mark {
    QLineF line;
    Part on;
    QColor colour;
    bool casts_shade;  // drawn like an outline, with the shaded side left of it
};

const QColor kGrey(0x80, 0x80, 0x80);

// The gaps between the fingers, the three seams on the back of the glove and the roll of the cuff.
const std::array<Mark, 6> kMarks = {
    Mark{QLineF(14.0 + kShift, 5.0, 14.0 + kShift, 12.0), kHand, kBlack, true},
    Mark{QLineF(19.5 + kShift, 5.0, 19.5 + kShift, 12.0), kHand, kBlack, true},
    Mark{QLineF(13.5 + kShift, 16.0, 13.5 + kShift, 20.0), kHand, kGrey, false},
    Mark{QLineF(17.5 + kShift, 16.0, 17.5 + kShift, 20.0), kHand, kGrey, false},
    Mark{QLineF(21.5 + kShift, 16.0, 21.5 + kShift, 20.0), kHand, kGrey, false},
    Mark{QLineF(8.0 + kShift, 26.5, 25.5 + kShift, 26.5), kCuff, kNavy, false},
};

// The pixels of the 32 x 32 picture that a mark covers.
std::vector<QPoint> mark_pixels(const Mark& mark) {
    std::vector<QPoint> pixels;
    const QLineF& l = mark.line;
    if (l.x1() == l.x2()) {
        for (int y = int(l.y1()); y <= int(l.y2()); ++y)
            pixels.emplace_back(int(l.x1()), y);
    } else {
        for (int x = int(l.x1()); x <= int(l.x2()); ++x)
            pixels.emplace_back(x, int(l.y1()));
    }
    return pixels;
}

const std::array<QPainterPath, 4>& shapes() {
    static const std::array<QPainterPath, 4> all = {QPainterPath(), hand_shape(), thumb_shape(), cuff_shape()};
    return all;
}

// Which part covers each pixel of a `size` x `size` picture: the part that covers most of the
// pixel's 8 x 8 sub-samples, outside when fewer than half are covered.
std::vector<int> part_map(int size) {
    constexpr int kSub = 8;
    QImage samples(size * kSub, size * kSub, QImage::Format_Grayscale8);
    samples.fill(kOutside);
    {
        QPainter painter(&samples);
        painter.scale(size * kSub / kDesign, size * kSub / kDesign);
        painter.setPen(Qt::NoPen);
        for (int part = kHand; part <= kCuff; ++part) {
            painter.setBrush(QColor(part, part, part));
            painter.drawPath(shapes()[std::size_t(part)]);
        }
    }
    std::vector<int> map(std::size_t(size * size), kOutside);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::array<int, 4> count{};
            for (int sy = 0; sy < kSub; ++sy) {
                const uchar* row = samples.constScanLine(y * kSub + sy);
                for (int sx = 0; sx < kSub; ++sx)
                    ++count[std::min<std::size_t>(row[x * kSub + sx], 3)];
            }
            int best = kOutside;
            for (int part = kHand; part <= kCuff; ++part)
                if (count[std::size_t(part)] > count[std::size_t(best)])
                    best = part;
            if (count[kOutside] * 2 > kSub * kSub)
                best = kOutside;
            map[std::size_t(y * size + x)] = best;
        }
    }
    return map;
}

}  // namespace

QImage glove_icon_32() {
    constexpr int kSize = 32;
    const std::vector<int> map = part_map(kSize);
    auto part_at = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize)
            return int(kOutside);
        return map[std::size_t(y * kSize + x)];
    };
    // Outline: a pixel of a part that touches the outside or a part behind it.
    std::vector<bool> line(map.size(), false);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int here = part_at(x, y);
            if (here == kOutside)
                continue;
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int there = part_at(x + dx, y + dy);
                if (there == kOutside || there < here)
                    line[std::size_t(y * kSize + x)] = true;
            }
        }
    }
    for (const Mark& mark : kMarks)
        if (mark.casts_shade)
            for (const QPoint& p : mark_pixels(mark))
                if (part_at(p.x(), p.y()) == mark.on)
                    line[std::size_t(p.y() * kSize + p.x())] = true;
    auto line_at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kSize && y < kSize && line[std::size_t(y * kSize + x)];
    };
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int here = part_at(x, y);
            if (here == kOutside)
                continue;
            QColor colour;
            if (line_at(x, y))
                colour = kBlack;
            else if (line_at(x + 1, y) || line_at(x, y + 1))
                colour = here == kCuff ? kNavy : kSilver;  // the shaded side, away from the light
            else
                colour = here == kCuff ? kBlue : kWhite;
            image.setPixelColor(x, y, colour);
        }
    }
    for (const Mark& mark : kMarks)
        if (!mark.casts_shade)
            for (const QPoint& p : mark_pixels(mark))
                if (part_at(p.x(), p.y()) == mark.on && !line_at(p.x(), p.y()))
                    image.setPixelColor(p, mark.colour);
    return image;
}

namespace {

// The large drawing as a list of steps, so that the 256 pixel picture and the SVG drawing are
// the same drawing: each step fills a shape or draws its line with a pen, inside a clip shape
// or none.
struct Pen {
    QColor colour;
    double width;
    Qt::PenCapStyle cap;
};
struct Step {
    QPainterPath path;
    std::optional<QColor> fill;
    std::optional<Pen> pen;
    int clip = -1;  // the index of the clip shape, -1 for none
};
struct Drawing {
    std::vector<QPainterPath> clips;
    std::vector<Step> steps;
};

QPainterPath line_path(const QLineF& line) {
    QPainterPath path(line.p1());
    path.lineTo(line.p2());
    return path;
}

Drawing large_glove() {
    Drawing drawing;
    constexpr double kShade = 1.1 * kUnit;
    for (int part = kHand; part <= kCuff; ++part) {
        const QPainterPath& shape = shapes()[std::size_t(part)];
        const bool cuff = part == kCuff;
        drawing.steps.push_back({shape, cuff ? kBlue : kWhite, std::nullopt});
        // The shaded side, away from the light: what the shape leaves uncovered when it is
        // moved up and to the left.
        drawing.steps.push_back({shape.subtracted(shape.translated(-kShade, -kShade)), cuff ? kNavy : kSilver, std::nullopt});
        // The marks stay inside their part.
        const int clip = int(drawing.clips.size());
        drawing.clips.push_back(shape);
        for (const Mark& mark : kMarks) {
            if (mark.on != part)
                continue;
            const QLineF line(mark.line.p1() * kUnit, mark.line.p2() * kUnit);
            if (mark.casts_shade) {
                QPainterPath shade;
                shade.addRoundedRect(QRectF(line.x1() - kShade, line.y1(), kShade, line.length()), kShade / 2, kShade / 2);
                drawing.steps.push_back({shade, kSilver, std::nullopt, clip});
            }
            drawing.steps.push_back(
                {line_path(line), std::nullopt, Pen{mark.colour, kUnit, mark.casts_shade ? Qt::RoundCap : Qt::FlatCap}, clip});
        }
        drawing.steps.push_back({shape, std::nullopt, Pen{kBlack, kUnit, Qt::RoundCap}});
    }
    return drawing;
}

// A number in the SVG text: at most three decimals, without trailing zeros.
QString svg_number(double value) {
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString svg_point(double x, double y) { return svg_number(x) + QLatin1Char(' ') + svg_number(y); }

// The path as SVG path data. A figure that ends where it began is closed, as Qt's pen takes it.
QString svg_path_data(const QPainterPath& path) {
    QStringList parts;
    QPointF figure_start;
    QPointF last;
    auto close_figure = [&] {
        if (!parts.isEmpty() && last == figure_start)
            parts.append(QStringLiteral("Z"));
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            close_figure();
            parts.append(QStringLiteral("M") + svg_point(e.x, e.y));
            figure_start = e;
            break;
        case QPainterPath::LineToElement:
            parts.append(QStringLiteral("L") + svg_point(e.x, e.y));
            break;
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            parts.append(QStringLiteral("C") + svg_point(e.x, e.y) + QLatin1Char(' ') + svg_point(c2.x, c2.y) +
                         QLatin1Char(' ') + svg_point(end.x, end.y));
            i += 2;
            last = end;
            continue;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
        last = e;
    }
    close_figure();
    return parts.join(QLatin1Char(' '));
}

QString svg_rule(const QPainterPath& path) {
    return path.fillRule() == Qt::OddEvenFill ? QStringLiteral("evenodd") : QStringLiteral("nonzero");
}

QString svg_cap(Qt::PenCapStyle cap) {
    switch (cap) {
    case Qt::RoundCap:
        return QStringLiteral("round");
    case Qt::SquareCap:
        return QStringLiteral("square");
    default:
        return QStringLiteral("butt");
    }
}

}  // namespace

QImage glove_icon_drawn(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kDesign, size / kDesign);
    const Drawing drawing = large_glove();
    for (const Step& step : drawing.steps) {
        painter.save();
        if (step.clip >= 0)
            painter.setClipPath(drawing.clips[std::size_t(step.clip)]);
        painter.setPen(step.pen ? QPen(step.pen->colour, step.pen->width, Qt::SolidLine, step.pen->cap, Qt::RoundJoin)
                                : QPen(Qt::NoPen));
        painter.setBrush(step.fill ? QBrush(*step.fill) : QBrush(Qt::NoBrush));
        painter.drawPath(step.path);
        painter.restore();
    }
    return image;
}

QByteArray glove_icon_svg() {
    const Drawing drawing = large_glove();
    QString svg;
    QTextStream out(&svg);
    const QString size = svg_number(kDesign);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
        << "\" viewBox=\"0 0 " << size << ' ' << size << "\">\n"
        << "  <title>Kitvane</title>\n"
        << "  <defs>\n";
    for (std::size_t i = 0; i < drawing.clips.size(); ++i)
        out << "    <clipPath id=\"part" << i << "\"><path clip-rule=\"" << svg_rule(drawing.clips[i]) << "\" d=\""
            << svg_path_data(drawing.clips[i]) << "\"/></clipPath>\n";
    out << "  </defs>\n";
    for (const Step& step : drawing.steps) {
        out << "  <path";
        if (step.clip >= 0)
            out << " clip-path=\"url(#part" << step.clip << ")\"";
        if (step.fill)
            out << " fill=\"" << step.fill->name() << "\" fill-rule=\"" << svg_rule(step.path) << '"';
        else
            out << " fill=\"none\"";
        if (step.pen)
            out << " stroke=\"" << step.pen->colour.name() << "\" stroke-width=\"" << svg_number(step.pen->width)
                << "\" stroke-linecap=\"" << svg_cap(step.pen->cap) << "\" stroke-linejoin=\"round\"";
        out << " d=\"" << svg_path_data(step.path) << "\"/>\n";
    }
    out << "</svg>\n";
    out.flush();
    return svg.toUtf8();
}

QImage glove_charge(int size, const QColor& hand, const QColor& cuff, const QColor& lines) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / kDesign, size / kDesign);
    // One pixel of the picture, whatever its size.
    const QPen pen(lines, kDesign / size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (int part = kHand; part <= kCuff; ++part) {
        const QPainterPath& shape = shapes()[std::size_t(part)];
        painter.setPen(part == kHand ? QPen(Qt::NoPen) : pen);
        painter.setBrush(part == kCuff ? cuff : hand);
        painter.drawPath(shape);
        painter.setPen(pen);
        for (const Mark& mark : kMarks)
            if (mark.on == part && mark.casts_shade)
                painter.drawLine(QLineF(mark.line.p1() * kUnit, mark.line.p2() * kUnit));
    }
    return image;
}

}  // namespace kitvane::skingen
