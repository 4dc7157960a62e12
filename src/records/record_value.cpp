/*
 * Converts a stored value to display text or to a 16-bit whole number. Both conversions branch on
 * kind(), which is the index of the alternative held in data_, so the std::get in a case matches
 * the type held.
 */
#include "records/record_value.h"

#include <QLocale>

#include <cmath>

namespace kitvane {

namespace {

std::optional<qint16> to_int16(double value) {
    // The range is tested before the cast, so no value is wrapped: 32767 passes, while 2.5 and
    // 32768 give nothing.
    if (!std::isfinite(value) || value != std::trunc(value) || value < -32768.0 || value > 32767.0)
        return std::nullopt;
    return qint16(value);
}

QString number_text(double value, bool whole) {
    // The bound keeps the cast well inside qint64. A value such as 2.5 takes the form below, with
    // at most 15 significant digits.
    if (whole && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

}  // namespace

std::optional<double> RecordValue::number_value() const {
    if (const auto* n = std::get_if<Number>(&data_))
        return n->value;
    return std::nullopt;
}

bool RecordValue::is_whole() const {
    const auto* n = std::get_if<Number>(&data_);
    return n && n->whole;
}

QString RecordValue::as_text() const {
    switch (kind()) {
    case Kind::Empty:
        return QString();
    case Kind::Text:
        return std::get<QString>(data_);
    case Kind::Number: {
        const auto& n = std::get<Number>(data_);
        return number_text(n.value, n.whole);
    }
    case Kind::Date:
        return QLocale::system().toString(std::get<QDate>(data_), QLocale::ShortFormat);
    }
    return QString();
}

std::optional<qint16> RecordValue::as_whole_number() const {
    switch (kind()) {
    case Kind::Empty:
        return qint16(0);
    case Kind::Number:
        return to_int16(std::get<Number>(data_).value);
    case Kind::Text: {
        // Stricter than for a number: the Text " 42 " gives 42, but "4.0" and an empty Text give
        // nothing.
        const QString trimmed = std::get<QString>(data_).trimmed();
        bool ok = false;
        const int value = trimmed.toInt(&ok, 10);
        if (!ok || value < -32768 || value > 32767)
            return std::nullopt;
        return qint16(value);
    }
    case Kind::Date:
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace kitvane
